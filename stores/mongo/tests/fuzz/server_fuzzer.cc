/* libFuzzer harness of the server side of the wire protocol: the input is
   what one client sends to a server on a loopback port, after which the
   client ends its half of the connection and reads whatever the server
   answers (queries are denied, other requests only read) until the server
   closes.  Every request the server decodes is also saved again, and a
   critical warning of the library is a fault.  */
#include <xedalun/xedalun.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void
on_critical (const gchar *, GLogLevelFlags, const gchar *message, gpointer)
{
  fprintf (stderr, "critical: %s\n", message);
  abort ();
}

gboolean
save_again (MongoServer *, MongoClientContext *, MongoMessage *message, gpointer)
{
  gsize length = 0;
  g_free (mongo_message_save_to_data (message, &length));
  return FALSE;
}

struct Fixture {
  MongoServer *server;
  guint16 port;
};

Fixture *
start ()
{
  g_log_set_handler ("mongo", G_LOG_LEVEL_CRITICAL, on_critical, nullptr);
  auto *f = new Fixture ();
  f->server = mongo_server_new ();
  GInetAddress *loopback = g_inet_address_new_loopback (G_SOCKET_FAMILY_IPV4);
  GSocketAddress *address = g_inet_socket_address_new (loopback, 0);
  GSocketAddress *effective = nullptr;
  if (!g_socket_listener_add_address (G_SOCKET_LISTENER (f->server), address, G_SOCKET_TYPE_STREAM,
          G_SOCKET_PROTOCOL_TCP, nullptr, &effective, nullptr))
    abort ();
  f->port = g_inet_socket_address_get_port (G_INET_SOCKET_ADDRESS (effective));
  g_object_unref (effective);
  g_object_unref (address);
  g_object_unref (loopback);
  g_signal_connect (f->server, "request-read", G_CALLBACK (save_again), nullptr);
  g_socket_service_start (G_SOCKET_SERVICE (f->server));
  return f;
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  static Fixture *f = start ();
  /* Each input comes from another loopback address: the connections the
     server ended wait out their closing state on its side, and from one
     address they would use up the local ports within a minute of
     fuzzing.  */
  static guint32 next_source = 0;
  int s = socket (AF_INET, SOCK_STREAM, 0);
  sockaddr_in from = {};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = htonl ((127u << 24) | (2 + next_source++ % 0xfff0u));
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
  a.sin_port = htons (f->port);
  if (bind (s, (sockaddr *) &from, sizeof from) != 0)
    {
      perror ("binding the client");
      abort ();
    }
  /* The fuzzer's timer signal may interrupt the connect, which then goes
     on by itself: wait for it to end.  */
  int connected = connect (s, (sockaddr *) &a, sizeof a);
  while (connected != 0 && (errno == EINTR || errno == EALREADY))
    {
      struct pollfd p = { s, POLLOUT, 0 };
      poll (&p, 1, 100);
      connected = connect (s, (sockaddr *) &a, sizeof a);
      if (connected != 0 && errno == EISCONN)
        connected = 0;
    }
  if (connected != 0)
    {
      perror ("connecting to the server");
      abort ();
    }
  for (size_t done = 0; done < size;)
    {
      ssize_t n = send (s, data + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0)
        done += (size_t) n;
      else
        g_main_context_iteration (nullptr, FALSE);
    }
  shutdown (s, SHUT_WR);
  /* The server closes at the end of what came, complete or not. */
  for (;;)
    {
      while (g_main_context_iteration (nullptr, FALSE))
        ;
      struct pollfd p = { s, POLLIN, 0 };
      if (poll (&p, 1, 1) > 0)
        {
          char sink[4096];
          ssize_t n = recv (s, sink, sizeof sink, MSG_DONTWAIT);
          if (n <= 0)
            break;
        }
    }
  close (s);
  return 0;
}
