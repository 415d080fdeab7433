// The connector against a scripted server on loopback: servers that are
// not XMPP 1.0, refuse or lack STARTTLS, close early or redirect.
#include "connection-pair.h"

#include <string>

namespace {

#define STREAMS_NS "urn:ietf:params:xml:ns:xmpp-streams"
#define TLS_NS "urn:ietf:params:xml:ns:xmpp-tls"

/* A listening socket on loopback and the server end of one connection. */
struct ScriptedServer {
  // Binding here gives a free port before any connector is configured, and a client may connect
  // ahead of accept() because the listening socket queues it.
  ScriptedServer ()
  {
    listener = g_socket_listener_new ();
    port = g_socket_listener_add_any_inet_port (listener, nullptr, nullptr);
  }
  // Also runs when accept() never succeeded; g_clear_object skips pointers that are still null.
  ~ScriptedServer ()
  {
    g_clear_object (&conn);
    g_clear_object (&stream);
    g_socket_listener_close (listener);
    g_object_unref (listener);
  }

  // Returns true only once the client's stream header has been read as well. The reply is left to
  // open(), so each test picks the version it announces.
  bool
  accept ()
  {
    Pending p;
    g_socket_listener_accept_async (listener, nullptr, on_done, &p);
    if (!p.wait ())
      return false;
    stream = G_IO_STREAM (g_socket_listener_accept_finish (listener, p.res, nullptr, nullptr));
    if (stream == nullptr)
      return false;
    conn = muvex_xmpp_connection_new (stream);
    Pending o;
    muvex_xmpp_connection_recv_open_async (conn, nullptr, on_done, &o);
    return o.wait ()
           && muvex_xmpp_connection_recv_open_finish (
               conn, o.res, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  }

  void
  open (const char *version)
  {
    Pending p;
    muvex_xmpp_connection_send_open_async (
        conn, nullptr, "xmpp.test", version, nullptr, "sid-1", nullptr, on_done, &p);
    EXPECT_TRUE (p.wait () && muvex_xmpp_connection_send_open_finish (conn, p.res, nullptr));
  }

  // Consumes the caller's reference, so a freshly built stanza can be passed inline and must not
  // be used afterwards.
  void
  send (MuvexStanza *s)
  {
    Pending p;
    muvex_xmpp_connection_send_stanza_async (conn, s, nullptr, on_done, &p);
    EXPECT_TRUE (p.wait () && muvex_xmpp_connection_send_stanza_finish (conn, p.res, nullptr));
    g_object_unref (s);
  }

  void
  features (bool starttls)
  {
    MuvexStanza *f = muvex_stanza_new ("features", "http://etherx.jabber.org/streams");
    if (starttls)
      muvex_node_add_child_ns (muvex_stanza_get_top_node (f), "starttls", TLS_NS);
    send (f);
  }

  // The caller owns the returned stanza. A timeout and a failed read both give nullptr, and the
  // error detail is dropped.
  MuvexStanza *
  recv ()
  {
    Pending p;
    muvex_xmpp_connection_recv_stanza_async (conn, nullptr, on_done, &p);
    if (!p.wait ())
      return nullptr;
    return muvex_xmpp_connection_recv_stanza_finish (conn, p.res, nullptr);
  }

  void
  redirect (const std::string &to)
  {
    MuvexStanza *e = muvex_stanza_new ("error", "http://etherx.jabber.org/streams");
    muvex_node_add_child_with_content_ns (
        muvex_stanza_get_top_node (e), "see-other-host", to.c_str (), STREAMS_NS);
    send (e);
  }

  // Closes the transport underneath conn, so the client sees the connection end without a closing
  // stream tag.
  void
  close ()
  {
    g_io_stream_close (stream, nullptr, nullptr);
  }

  GSocketListener *listener;
  guint16 port;
  GIOStream *stream = nullptr;
  MuvexXmppConnection *conn = nullptr;
};

class Scripted : public ::testing::Test {
protected:
  // Only begins the login and returns, leaving the test body to play the server while the
  // connector waits. The completion lands in the member result, which outlives this call.
  void
  start (bool tls_required = true)
  {
    c = muvex_connector_new ("eve@xmpp.test", "pw", nullptr, nullptr, nullptr);
    // The address and port send the connection to the scripted server while the JID keeps the
    // domain xmpp.test.
    g_object_set (
        c, "xmpp-server", "127.0.0.1", "xmpp-port", guint (server.port), "tls-required", tls_required, NULL);
    muvex_connector_connect_async (c, nullptr, on_done, &result);
  }

  // Flattens the result to one comparable string: domain xyz, code 3 and message m become "xyz 3:
  // m". A login that never completes reads "<pending>", so the comparison fails with a readable
  // value.
  std::string
  outcome ()
  {
    if (!result.wait ())
      return "<pending>";
    GError *error = nullptr;
    if (muvex_connector_connect_finish (c, result.res, nullptr, nullptr, &error) != nullptr)
      return "ok";
    std::string out = std::string (g_quark_to_string (error->domain)) + " " + std::to_string (error->code)
                      + ": " + error->message;
    g_error_free (error);
    return out;
  }

  void
  TearDown () override
  {
    // A failed ASSERT leaves the test body early, perhaps with the login still running and holding
    // the address of result, so it is waited for before the connector is released.
    result.wait ();
    g_clear_object (&c);
  }

  ScriptedServer server;
  MuvexConnector *c = nullptr;
  Pending result;
};

TEST_F (Scripted, ServerNotXmpp1)
{
  start ();
  ASSERT_TRUE (server.accept ());
  // The version in the header is enough to end the login; no features are sent.
  server.open ("0.9");
  EXPECT_EQ ("muvex-connector-error 3: Server not XMPP 1.0 Compliant", outcome ());
}

TEST_F (Scripted, StartTlsRefused)
{
  start ();
  ASSERT_TRUE (server.accept ());
  server.open ("1.0");
  server.features (true);
  // The connector's answer to the offer has to be read before the refusal goes out. Only its
  // arrival is checked, not its name.
  MuvexStanza *s = server.recv ();
  ASSERT_NE (nullptr, s);
  g_object_unref (s);
  server.send (muvex_stanza_new ("failure", TLS_NS));
  EXPECT_EQ ("muvex-connector-error 6: STARTTLS refused by the server", outcome ());
}

TEST_F (Scripted, NoTlsOffered)
{
  start ();
  ASSERT_TRUE (server.accept ());
  server.open ("1.0");
  // start() left tls-required at true, so features without starttls must end the login rather than
  // continue in clear text.
  server.features (false);
  EXPECT_EQ ("muvex-connector-error 5: TLS requested but lack server "
             "support",
      outcome ());
}

TEST_F (Scripted, ClosedBeforeFeatures)
{
  start ();
  ASSERT_TRUE (server.accept ());
  server.open ("1.0");
  server.close ();
  std::string got = outcome ();
  // Only the fixed wording is matched; the domain, the code and the detail after the colon may
  // vary.
  EXPECT_NE (std::string::npos, got.find ("disconnected before XMPP features stanza: ")) << got;
}

TEST_F (Scripted, RedirectIsFollowedAndChecked)
{
  ScriptedServer second;
  start ();
  ASSERT_TRUE (server.accept ());
  server.open ("1.0");
  server.redirect ("127.0.0.1:" + std::to_string (second.port));
  ASSERT_TRUE (second.accept ()) << "the redirect was followed";
  second.open ("1.0");
  /* A redirected stream still requires TLS. */
  second.features (false);
  EXPECT_EQ ("muvex-connector-error 5: TLS requested but lack server "
             "support",
      outcome ());
}

TEST_F (Scripted, RedirectToSomethingElseThanAHost)
{
  start ();
  ASSERT_TRUE (server.accept ());
  server.open ("1.0");
  server.redirect ("http://evil/");
  std::string got = outcome ();
  // Position 0 makes this a prefix test: the server's own stream error must come out, with its
  // domain and code, and the message is left open.
  EXPECT_EQ (
      0u, got.find (std::string (STREAMS_NS) + " " + std::to_string (MUVEX_XMPP_STREAM_ERROR_SEE_OTHER_HOST)))
      << got;
}

} // namespace
