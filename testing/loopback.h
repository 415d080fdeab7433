// Loopback helpers for tests that start a server of their own.
#ifndef TESTING_LOOPBACK_H
#define TESTING_LOOPBACK_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>

namespace test_support {

/* PORT of the IPv4 loopback address, to connect or bind a socket to. */
inline sockaddr_in
loopback_address (int port)
{
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons (port);
  a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
  return a;
}

/* Whether PORT of the loopback address can be bound right now. */
inline bool
port_free (int port)
{
  int s = socket (AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = loopback_address (port);
  const bool ok = bind (s, reinterpret_cast<sockaddr *> (&a), sizeof a) == 0;
  close (s);
  return ok;
}

/* A TCP port on the loopback address that nothing listens on right now.
   It is drawn at random below the range the system hands out for port 0
   and for outgoing connections (32768 and up here), so that between this
   call and the server's bind no other test's server or client is given it
   by the system; only another test drawing the same port can take it. */
inline int
free_port ()
{
  thread_local std::mt19937 random (std::random_device{}());
  std::uniform_int_distribution<int> pick (10000, 32000);
  for (int tries = 0; tries < 1000; tries++)
    {
      const int port = pick (random);
      if (port_free (port))
        return port;
    }
  int s = socket (AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
  bind (s, reinterpret_cast<sockaddr *> (&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname (s, reinterpret_cast<sockaddr *> (&a), &len);
  close (s);
  return ntohs (a.sin_port);
}

/* Whether something accepts connections on PORT of the loopback address
   HOST (127.0.0.1 by default). */
inline bool
port_open (int port, const char *host = "127.0.0.1")
{
  int s = socket (AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons (port);
  inet_pton (AF_INET, host, &a.sin_addr);
  const bool ok = connect (s, reinterpret_cast<sockaddr *> (&a), sizeof a) == 0;
  close (s);
  return ok;
}

} // namespace test_support

#endif
