// Round trips of one small query packet, acknowledged both ways as the
// protocol does outside no-ack mode, through a stub listening on loopback,
// against a bare echo server answering the same byte counts; interleaved
// rounds (BENCH_ROUNDS, 7 by default), best and median compared.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "loopback.h"
#include "rounds.h"

namespace {

const int trips = 20000;

using test_support::free_port;

int
dial (int port)
{
  for (int i = 0; i < 200; i++)
    {
      int s = socket (AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons (port);
      a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
      if (connect (s, reinterpret_cast<sockaddr *> (&a), sizeof a) == 0)
        {
          int on = 1;
          setsockopt (s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
          return s;
        }
      close (s);
      usleep (10000);
    }
  return -1;
}

/* Reads until the reply "+$...#xx" is complete.  */
bool
read_reply (int s)
{
  char buf[512];
  std::string got;
  for (;;)
    {
      ssize_t n = recv (s, buf, sizeof buf, 0);
      if (n <= 0)
        return false;
      got.append (buf, n);
      size_t hash = got.find ('#');
      if (hash != std::string::npos && got.size () >= hash + 3)
        return true;
    }
}

double
run (int s)
{
  const char packet[] = "$qC#b4";
  auto t0 = std::chrono::steady_clock::now ();
  for (int i = 0; i < trips; i++)
    {
      if (send (s, packet, sizeof packet - 1, 0) < 0 || !read_reply (s) || send (s, "+", 1, 0) < 0)
        return 0;
    }
  return trips / std::chrono::duration<double> (std::chrono::steady_clock::now () - t0).count ();
}

/* Answers each packet as the stub would: the acknowledgement and a short
   reply in one write, and reads the client's acknowledgement.  */
void
echo_server (int listener)
{
  int c = accept (listener, NULL, NULL);
  int on = 1;
  setsockopt (c, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  char buf[512];
  const char reply[] = "+$QC0#c4";
  for (;;)
    {
      ssize_t n = recv (c, buf, sizeof buf, 0);
      if (n <= 0)
        break;
      if (memchr (buf, '#', n) && send (c, reply, sizeof reply - 1, 0) < 0)
        break;
    }
  close (c);
}

} // namespace

int
main ()
{
  const int port = free_port ();
  pid_t stub = fork ();
  if (stub == 0)
    {
      if (!freopen ("/dev/null", "w", stderr))
        _exit (127);
      const std::string comm = "127.0.0.1:" + std::to_string (port);
      execl (KEZSTUB_PROGRAM, KEZSTUB_PROGRAM, "--multi", comm.c_str (), (char *) NULL);
      _exit (127);
    }
  int s = dial (port);

  int listener = socket (AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
  bind (listener, reinterpret_cast<sockaddr *> (&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname (listener, reinterpret_cast<sockaddr *> (&a), &len);
  listen (listener, 1);
  std::thread server (echo_server, listener);
  int e = dial (ntohs (a.sin_port));

  BenchSamples ours = BENCH_SAMPLES_INIT, bare = BENCH_SAMPLES_INIT;
  const int rounds = bench_rounds (BENCH_DEFAULT_ROUNDS);
  for (int r = 0; r < rounds; r++)
    {
      bench_samples_add (&ours, run (s));
      bench_samples_add (&bare, run (e));
    }
  std::printf ("%d round trips a round, %d rounds; anchor: a bare echo "
               "server\n",
      trips, rounds);
  bench_print_header (stdout, "round trips/s");
  bench_print_row (stdout, "stub", &ours, &bare, BENCH_HIGHER_IS_BETTER);
  close (e);
  server.join ();
  close (s);
  kill (stub, SIGTERM);
  waitpid (stub, NULL, 0);
  return 0;
}
