// A pair of XMPP connections over a socket pair, for tests that play both
// ends of a stream.
#pragma once

#include "test-common.h"

#include <sys/socket.h>
#include <string>

/* Holds the result of one asynchronous call until the test finishes it. */
struct Pending {
  bool done = false;
  // A reference owned by this struct. It is dropped in the destructor, so a test may return early
  // without leaking it.
  GAsyncResult *res = nullptr;
  ~Pending ()
  {
    g_clear_object (&res);
  }
  bool
  wait (int timeout_ms = 5000)
  {
    // Returns false if the callback has not come within the time limit; res is then still null.
    return poll_until ([this] { return done; }, timeout_ms);
  }
};

// Expects a Pending as user data, which must stay in place until the callback has run. It takes
// its own reference, since the caller's may end with the callback, and sets done last.
inline void
on_done (GObject *, GAsyncResult *res, gpointer data)
{
  Pending *p = static_cast<Pending *> (data);
  p->res = G_ASYNC_RESULT (g_object_ref (res));
  p->done = true;
}

inline GIOStream *
socket_stream (int fd)
{
  // The GSocket takes over the descriptor, and the connection made from it holds its own
  // reference, so the local one can go.
  GSocket *socket = g_socket_new_from_fd (fd, nullptr);
  GIOStream *stream = G_IO_STREAM (g_socket_connection_factory_create_connection (socket));
  g_object_unref (socket);
  return stream;
}

class ConnectionPair : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    int fds[2];
    ASSERT_EQ (0, socketpair (AF_UNIX, SOCK_STREAM, 0, fds));
    stream_a = socket_stream (fds[0]);
    stream_b = socket_stream (fds[1]);
    a = muvex_xmpp_connection_new (stream_a);
    b = muvex_xmpp_connection_new (stream_b);
  }

  void
  TearDown () override
  {
    // Lets callbacks that are still queued run while the connections and streams exist.
    test_support::drain ();
    g_object_unref (a);
    g_object_unref (b);
    g_object_unref (stream_a);
    g_object_unref (stream_b);
  }

  void
  send_open (MuvexXmppConnection *c)
  {
    Pending p;
    muvex_xmpp_connection_send_open_async (c, "peer", "me", "1.0", "en", "sid", nullptr, on_done, &p);
    ASSERT_TRUE (p.wait ());
    ASSERT_TRUE (muvex_xmpp_connection_send_open_finish (c, p.res, nullptr));
  }

  void
  recv_open (MuvexXmppConnection *c)
  {
    Pending p;
    muvex_xmpp_connection_recv_open_async (c, nullptr, on_done, &p);
    ASSERT_TRUE (p.wait ());
    ASSERT_TRUE (muvex_xmpp_connection_recv_open_finish (
        c, p.res, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  }

  void
  open_both ()
  {
    // Each receive follows the matching send, so the header is already on its way when the reader
    // starts.
    send_open (a);
    recv_open (b);
    send_open (b);
    recv_open (a);
  }

  void
  send (MuvexXmppConnection *c, MuvexStanza *s)
  {
    Pending p;
    muvex_xmpp_connection_send_stanza_async (c, s, nullptr, on_done, &p);
    ASSERT_TRUE (p.wait ());
    GError *error = nullptr;
    // The message is only evaluated when the assertion fails, when error is set.
    ASSERT_TRUE (muvex_xmpp_connection_send_stanza_finish (c, p.res, &error)) << error->message;
  }

  MuvexStanza *
  recv (MuvexXmppConnection *c, GError **error = nullptr)
  {
    // Null means either a timeout, with error untouched, or a failed receive, with error set.
    Pending p;
    muvex_xmpp_connection_recv_stanza_async (c, nullptr, on_done, &p);
    if (!p.wait ())
      return nullptr;
    return muvex_xmpp_connection_recv_stanza_finish (c, p.res, error);
  }

  void
  raw_write (GIOStream *s, const std::string &text)
  {
    // Goes round the connection object, so a test can send malformed XML or pack several elements
    // into one write.
    ASSERT_TRUE (g_output_stream_write_all (
        g_io_stream_get_output_stream (s), text.data (), text.size (), nullptr, nullptr, nullptr));
  }

  GIOStream *stream_a, *stream_b;
  MuvexXmppConnection *a, *b;
};
