// Loopback helpers for tests that start a server of their own.
#ifndef STORES_TESTING_LOOPBACK_H
#define STORES_TESTING_LOOPBACK_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace stores_testing
{

/* A TCP port on the loopback address that nothing listens on right now. */
inline int
free_port ()
{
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

/* Whether something accepts connections on the loopback port. */
inline bool
port_open (int port)
{
  int s = socket (AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons (port);
  a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
  const bool ok = connect (s, reinterpret_cast<sockaddr *> (&a), sizeof a) == 0;
  close (s);
  return ok;
}

} // namespace stores_testing

#endif
