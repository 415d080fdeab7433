// Link-local connections on 127.0.0.1: dialling a hand-made contact's
// addresses in order, and opening the stream both ways.
#include "connection-pair.h"
#include "ll-contact.h"

#include <string>

namespace {

/* A loopback listener that hands out the connections peers make. */
struct Listener {
  GSocketListener *listener = g_socket_listener_new ();
  guint16 port = 0;
  GSocketConnection *accepted = nullptr;

  Listener ()
  {
    GInetAddress *lo = g_inet_address_new_loopback (G_SOCKET_FAMILY_IPV4);
    GSocketAddress *any = g_inet_socket_address_new (lo, 0);
    GSocketAddress *bound = nullptr;
    g_socket_listener_add_address (
        listener, any, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr, &bound, nullptr);
    port = g_inet_socket_address_get_port (G_INET_SOCKET_ADDRESS (bound));
    g_object_unref (bound);
    g_object_unref (any);
    g_object_unref (lo);
    g_socket_listener_accept_async (
        listener, nullptr,
        +[] (GObject *src, GAsyncResult *res, gpointer d) {
          static_cast<Listener *> (d)->accepted
              = g_socket_listener_accept_finish (G_SOCKET_LISTENER (src), res, nullptr, nullptr);
        },
        this);
  }
  ~Listener ()
  {
    g_socket_listener_close (listener);
    test_support::drain ();
    g_clear_object (&accepted);
    g_object_unref (listener);
  }
};

/* A port on which nothing listens. */
guint16
closed_port ()
{
  Listener l;
  return l.port;
}

MuvexXmppConnection *
dial (MuvexLLContact *contact, GError **error)
{
  MuvexLLConnectionFactory *f = muvex_ll_connection_factory_new ();
  Pending p;
  muvex_ll_connection_factory_make_connection_async (f, contact, nullptr, on_done, &p);
  EXPECT_TRUE (p.wait ());
  MuvexXmppConnection *c = muvex_ll_connection_factory_make_connection_finish (f, p.res, error);
  g_object_unref (f);
  return c;
}

TEST (LLConnectionFactory, AddressesInOrder)
{
  GError *error = nullptr;
  MuvexLLContact *none = contact_with_ports ("none@host", {});
  EXPECT_EQ (nullptr, dial (none, &error));
  ASSERT_NE (nullptr, error);
  EXPECT_TRUE (g_error_matches (
      error, MUVEX_LL_CONNECTION_FACTORY_ERROR, MUVEX_LL_CONNECTION_FACTORY_ERROR_NO_CONTACT_ADDRESSES));
  g_clear_error (&error);
  g_object_unref (none);

  guint16 dead = closed_port ();
  MuvexLLContact *gone = contact_with_ports ("gone@host", { dead, dead });
  EXPECT_EQ (nullptr, dial (gone, &error));
  ASSERT_NE (nullptr, error);
  EXPECT_STREQ ("Failed to connect to any of the contact's addresses", error->message);
  g_clear_error (&error);
  g_object_unref (gone);

  Listener l;
  MuvexLLContact *second = contact_with_ports ("second@host", { dead, l.port });
  MuvexXmppConnection *c = dial (second, &error);
  EXPECT_EQ (nullptr, error);
  ASSERT_NE (nullptr, c);
  EXPECT_TRUE (poll_until ([&] { return l.accepted != nullptr; }));
  g_object_unref (c);
  g_object_unref (second);
}

struct Opened {
  Pending p;
  MuvexXmppConnection *conn = nullptr;
  gchar *from = nullptr;
  GError *error = nullptr;

  void
  finish ()
  {
    ASSERT_TRUE (p.wait ());
    GObject *connector = g_async_result_get_source_object (p.res);
    conn = muvex_ll_connector_finish (MUVEX_LL_CONNECTOR (connector), p.res, &from, &error);
    g_object_unref (connector);
  }
  ~Opened ()
  {
    g_clear_object (&conn);
    g_free (from);
    g_clear_error (&error);
  }
};

/* Dials a listener and runs an incoming connector on the accepted end. */
struct StreamPair {
  Listener l;
  MuvexXmppConnection *out = nullptr;
  Opened in;

  StreamPair ()
  {
    MuvexLLContact *c = contact_with_ports ("peer@host", { l.port });
    out = dial (c, nullptr);
    g_object_unref (c);
    EXPECT_NE (nullptr, out);
    EXPECT_TRUE (poll_until ([&] { return l.accepted != nullptr; }));
    if (l.accepted != nullptr)
      muvex_ll_connector_incoming_async (G_IO_STREAM (l.accepted), nullptr, on_done, &in.p);
  }
};

TEST (LLConnector, BothDirectionsOpenTheStream)
{
  StreamPair s;
  ASSERT_NE (nullptr, s.out);
  Opened out;
  muvex_ll_connector_outgoing_async (s.out, "me@here", "peer@host", nullptr, on_done, &out.p);
  out.finish ();
  s.in.finish ();
  ASSERT_NE (nullptr, out.conn) << out.error->message;
  ASSERT_NE (nullptr, s.in.conn) << s.in.error->message;
  EXPECT_STREQ ("me@here", s.in.from);

  /* Stanzas now flow from one end to the other. */
  MuvexStanza *msg = muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT, "me@here",
      "peer@host", '(', "body", '$', "hi", ')', 0);
  Pending sent, got;
  muvex_xmpp_connection_send_stanza_async (out.conn, msg, nullptr, on_done, &sent);
  g_object_unref (msg);
  muvex_xmpp_connection_recv_stanza_async (s.in.conn, nullptr, on_done, &got);
  ASSERT_TRUE (got.wait ());
  MuvexStanza *r = muvex_xmpp_connection_recv_stanza_finish (s.in.conn, got.res, nullptr);
  ASSERT_NE (nullptr, r);
  /* The first stanza read is the peer's features, then the message. */
  if (g_strcmp0 (muvex_stanza_get_top_node (r)->name, "features") == 0)
    {
      g_object_unref (r);
      Pending next;
      muvex_xmpp_connection_recv_stanza_async (s.in.conn, nullptr, on_done, &next);
      ASSERT_TRUE (next.wait ());
      r = muvex_xmpp_connection_recv_stanza_finish (s.in.conn, next.res, nullptr);
      ASSERT_NE (nullptr, r);
    }
  EXPECT_STREQ ("hi", muvex_node_get_content_from_child (muvex_stanza_get_top_node (r), "body"));
  g_object_unref (r);
  sent.wait ();
}

TEST (LLConnector, AnswerFromSomeoneElseIsRefused)
{
  Listener l;
  MuvexLLContact *c = contact_with_ports ("bob@host", { l.port });
  MuvexXmppConnection *conn = dial (c, nullptr);
  g_object_unref (c);
  ASSERT_NE (nullptr, conn);
  ASSERT_TRUE (poll_until ([&] { return l.accepted != nullptr; }));
  /* The listening end answers as eve. */
  MuvexXmppConnection *peer = muvex_xmpp_connection_new (G_IO_STREAM (l.accepted));
  Opened out;
  muvex_ll_connector_outgoing_async (conn, "me@here", "bob@host", nullptr, on_done, &out.p);
  Pending hdr, sent;
  muvex_xmpp_connection_recv_open_async (peer, nullptr, on_done, &hdr);
  ASSERT_TRUE (hdr.wait ());
  ASSERT_TRUE (muvex_xmpp_connection_recv_open_finish (
      peer, hdr.res, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  muvex_xmpp_connection_send_open_async (
      peer, "me@here", "eve@host", "1.0", nullptr, nullptr, nullptr, on_done, &sent);
  out.finish ();
  EXPECT_EQ (nullptr, out.conn);
  ASSERT_NE (nullptr, out.error);
  EXPECT_TRUE (g_error_matches (
      out.error, MUVEX_LL_CONNECTOR_ERROR, MUVEX_LL_CONNECTOR_ERROR_FAILED_TO_RECEIVE_STANZA));

  /* Our end closes the stream on eve. */
  Pending closed;
  muvex_xmpp_connection_recv_stanza_async (peer, nullptr, on_done, &closed);
  ASSERT_TRUE (closed.wait ());
  GError *error = nullptr;
  EXPECT_EQ (nullptr, muvex_xmpp_connection_recv_stanza_finish (peer, closed.res, &error));
  g_clear_error (&error);
  sent.wait ();
  g_object_unref (peer);
}

TEST (LLConnector, PeerClosingBeforeItsHeader)
{
  StreamPair s;
  ASSERT_NE (nullptr, s.out);
  Opened out;
  /* The incoming side is fed our header and answers; instead close the
   * accepted socket at once so the outgoing side reads nothing. */
  g_io_stream_close (G_IO_STREAM (s.l.accepted), nullptr, nullptr);
  muvex_ll_connector_outgoing_async (s.out, "me@here", "peer@host", nullptr, on_done, &out.p);
  out.finish ();
  EXPECT_EQ (nullptr, out.conn);
  ASSERT_NE (nullptr, out.error);
  EXPECT_EQ (MUVEX_LL_CONNECTOR_ERROR, out.error->domain);
  EXPECT_TRUE (g_str_has_prefix (out.error->message, "Failed to")) << out.error->message;
  s.in.p.wait ();
}

} // namespace
