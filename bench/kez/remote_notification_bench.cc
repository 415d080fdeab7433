/* Microseconds per notification when a stub sends many distinct ones
   before a reply: each is framed, read and checked against those already
   waiting (a resent one is dropped), so the cost of one must not grow
   with the number waiting.

   Anchor: the same texts put into a hash set of strings one by one, the
   floor of keeping distinct texts without the protocol.  The two sides
   alternate for BENCH_ROUNDS rounds (7 by default); best and median of
   each are printed with the ratio of ours to the anchor.

   Usage: kez_remote_notification_bench  */
#include "defs.h"
#include "remote.h"
#include "remote-internal.h"
#include "serial.h"
#include "cli/cli-cmds.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>
#include <vector>

#include "rounds.h"

static std::string
notification_text (int i)
{
  char text[64];
  std::snprintf (text, sizeof text, "Stop:T05thread:%x;", i);
  return text;
}

static std::string
frame (const std::string &text, char start)
{
  unsigned char sum = 0;
  for (unsigned char c : text)
    sum += c;
  char tail[4];
  std::snprintf (tail, sizeof tail, "#%02x", sum);
  return start + text + tail;
}

/* Receives COUNT distinct notifications and a reply.  */
static double
microseconds_per_notification (int count)
{
  std::string stream;
  for (int i = 0; i < count; i++)
    stream += frame (notification_text (i), '%');
  stream += frame ("OK", '$');
  int fds[2];
  if (socketpair (AF_UNIX, SOCK_STREAM, 0, fds) != 0)
    return 0;
  struct serial_device *dev
    = serial_adopt_fd_with_kind (fds[0], &hardwire_ops);
  remote_connection_reset ();
  remote_connection_attach_device (dev);
  remote_connection_set_noack (1);
  remote_timeout = 10;
  auto start = std::chrono::steady_clock::now ();
  std::thread writer ([&] {
    size_t off = 0;
    while (off < stream.size ())
      {
	ssize_t n = write (fds[1], stream.data () + off, stream.size () - off);
	if (n <= 0)
	  break;
	off += n;
      }
  });
  int n = packet_receive (0);
  std::chrono::duration<double, std::micro> spent
    = std::chrono::steady_clock::now () - start;
  writer.join ();
  if (n != 2 || remote_pending_notification_count () != count)
    std::fprintf (stderr, "%d of %d notifications waiting\n",
		  remote_pending_notification_count (), count);
  remote_connection_detach_device ();
  remote_connection_reset ();
  serial_close_device (dev);
  close (fds[1]);
  return spent.count () / count;
}

static double
set_microseconds_per_text (int count)
{
  auto start = std::chrono::steady_clock::now ();
  std::unordered_set<std::string> texts;
  for (int i = 0; i < count; i++)
    texts.insert (notification_text (i));
  std::chrono::duration<double, std::micro> spent
    = std::chrono::steady_clock::now () - start;
  return spent.count () / count;
}

int
main ()
{
  const int rounds = bench_rounds (BENCH_DEFAULT_ROUNDS);
  std::printf ("%d rounds; anchor: the texts put into a hash set\n", rounds);
  bench_print_header (stdout, "us per notification");
  for (int count : { 1000, 8000, 64000 })
    {
      BenchSamples ours = BENCH_SAMPLES_INIT;
      BenchSamples anchor = BENCH_SAMPLES_INIT;
      for (int r = 0; r < rounds; r++)
	{
	  bench_samples_add (&ours, microseconds_per_notification (count));
	  bench_samples_add (&anchor, set_microseconds_per_text (count));
	}
      char what[64];
      std::snprintf (what, sizeof what, "%d distinct notifications", count);
      bench_print_row (stdout, what, &ours, &anchor, BENCH_LOWER_IS_BETTER);
    }
  return 0;
}
