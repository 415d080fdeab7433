// Securing XMPP connections: STARTTLS and direct TLS against a scripted
// server that runs a TLS server session, and certificate judgements.
#include "connection-pair.h"
#include "tls-fixture.h"

#include <string>

namespace {

// Runs the client's TLS connector against a server scripted in the same process, and checks which
// connections it accepts and which errors it reports. A connection test starts the client with
// secure, plays the server's reply with server_answer if there is a STARTTLS exchange, runs the
// server's half with server_handshake and reads the verdict as a string from outcome. The client's
// call is asynchronous and lands in the shared member result, which must be reset before the
// fixture is used again. The CA and its certificates are made once for the suite.
#define TLS_NS "urn:ietf:params:xml:ns:xmpp-tls"

class TlsConnector : public ConnectionPair {
protected:
  static void
  SetUpTestSuite ()
  {
    ca = new TestCA ();
    ca->make_cert ("xmpp.test");
    ca->make_cert ("selfsigned.test", true);
  }

  static void
  TearDownTestSuite ()
  {
    delete ca;
    ca = nullptr;
  }

  void
  TearDown () override
  {
    // The base TearDown runs last, after the TLS objects built on its connection and stream are
    // released. g_clear_object also nulls each pointer, so a test can call TearDown by hand and
    // the framework can call it again.
    g_clear_object (&server_session);
    g_clear_object (&server_tls);
    g_clear_object (&connector);
    ConnectionPair::TearDown ();
  }

  /* Starts securing a; the handler trusts the test CA only. */
  void
  secure (bool ignore, const char *peer, bool direct = false)
  {
    MuvexTLSHandler *handler = muvex_tls_handler_new (ignore);
    muvex_tls_handler_forget_cas (handler);
    EXPECT_TRUE (muvex_tls_handler_add_ca (handler, ca->ca ().c_str ()));
    connector = muvex_tls_connector_new (handler);
    g_object_unref (handler);
    muvex_tls_connector_secure_async (connector, a, direct, peer, nullptr, nullptr, on_done, &result);
  }

  /* The server's side of the handshake with the certificate of name. */
  void
  server_handshake (const std::string &name)
  {
    server_session
        = muvex_tls_session_server_new (stream_b, 0, ca->key (name).c_str (), ca->cert (name).c_str ());
    // A handshake needs both ends to make progress, so this half is started without blocking and
    // then polled. result.done is awaited as well, because the client may still be judging the
    // certificate when the server's half has finished.
    Pending p;
    muvex_tls_session_handshake_async (server_session, G_PRIORITY_DEFAULT, nullptr, on_done, &p);
    ASSERT_TRUE (poll_until ([&] { return p.done && result.done; }));
    // No error is collected: server_tls may be null when the client refuses the certificate, and
    // those tests look at the client's verdict. A test that uses server_tls has to check it first.
    server_tls = muvex_tls_session_handshake_finish (server_session, p.res, nullptr);
  }

  // Turns the client's result into one string to compare: ok, a pending marker if the wait fails,
  // or the error's domain, code and message, such as "muvex-connector-error 6: STARTTLS refused by
  // the server". On success the connection passes to the caller through out, or is released here
  // when out is null.
  std::string
  outcome (MuvexXmppConnection **out = nullptr)
  {
    if (!result.wait ())
      return "<pending>";
    GError *error = nullptr;
    MuvexXmppConnection *c = muvex_tls_connector_secure_finish (connector, result.res, &error);
    if (c == nullptr)
      {
        std::string s = std::string (g_quark_to_string (error->domain)) + " " + std::to_string (error->code)
                        + ": " + error->message;
        g_error_free (error);
        return s;
      }
    if (out != nullptr)
      *out = c;
    else
      g_object_unref (c);
    return "ok";
  }

  void
  server_answer (const char *name)
  {
    MuvexStanza *s = recv (b);
    ASSERT_NE (nullptr, s);
    EXPECT_TRUE (muvex_node_matches (muvex_stanza_get_top_node (s), "starttls", TLS_NS));
    g_object_unref (s);
    MuvexStanza *reply = muvex_stanza_new (name, TLS_NS);
    send (b, reply);
    g_object_unref (reply);
  }

  static TestCA *ca;
  MuvexTLSConnector *connector = nullptr;
  MuvexTLSSession *server_session = nullptr;
  MuvexTLSConnection *server_tls = nullptr;
  Pending result;
};

TestCA *TlsConnector::ca = nullptr;

TEST_F (TlsConnector, StartTlsCarriesTheStream)
{
  open_both ();
  secure (false, "xmpp.test");
  server_answer ("proceed");
  server_handshake ("xmpp.test");
  MuvexXmppConnection *secured = nullptr;
  ASSERT_EQ ("ok", outcome (&secured));
  ASSERT_NE (nullptr, server_tls);

  /* A new stream over TLS, both ways. */
  MuvexXmppConnection *server = muvex_xmpp_connection_new (G_IO_STREAM (server_tls));
  send_open (secured);
  recv_open (server);
  MuvexStanza *msg = muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT, nullptr,
      "you@xmpp.test", '(', "body", '$', "over tls", ')', 0);
  send (secured, msg);
  MuvexStanza *got = recv (server);
  ASSERT_NE (nullptr, got);
  EXPECT_STREQ ("over tls", muvex_node_get_content_from_child (muvex_stanza_get_top_node (got), "body"));
  g_object_unref (got);
  g_object_unref (msg);
  g_object_unref (server);
  g_object_unref (secured);
}

TEST_F (TlsConnector, CertificateJudgements)
{
  // The expected strings pin code and text: 4 for a signer that the CA does not vouch for, 2 for a
  // wrong name. The ignore flag turns the first into success but leaves the name mismatch an
  // error.
  struct {
    const char *cert;
    bool ignore;
    const char *peer;
    const char *expected;
  } cases[] = {
    { "selfsigned.test", false, "selfsigned.test",
        "muvex-tls-cert-error 4: "
        "SSL Certificate for selfsigned.test is insecure (unknown signer)" },
    { "selfsigned.test", true, "selfsigned.test", "ok" },
    { "xmpp.test", false, "other.test",
        "muvex-tls-cert-error 2: "
        "SSL Certificate does not match name 'other.test'" },
    /* Ignoring recoverable errors never accepts another server's name. */
    { "xmpp.test", true, "other.test",
        "muvex-tls-cert-error 2: "
        "SSL Certificate does not match name 'other.test'" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (std::string (c.cert) + " " + c.peer);
      // The framework has already called SetUp, and a connection serves one handshake, so each row
      // discards the pair and builds another. With done still true from the row before, the polls
      // would end at once on the old outcome.
      TearDown ();
      SetUp ();
      result.done = false;
      g_clear_object (&result.res);
      open_both ();
      secure (c.ignore, c.peer);
      server_answer ("proceed");
      server_handshake (c.cert);
      EXPECT_EQ (c.expected, outcome ());
    }
}

TEST_F (TlsConnector, RevokedCertificateIsRefusedEvenWhenIgnoringErrors)
{
  std::string crl = ca->dir + "/revoked.crl";
  write_file (ca->dir, "crl.tmpl", "crl_next_update = 2\ncrl_number = 7\n");
  // The list is signed with the key of the CA that the handler trusts, and xmpp.test matches the
  // peer name, so revocation is the reason left to refuse.
  ASSERT_TRUE (run_tool ("certtool --generate-crl --load-ca-privkey " + ca->dir
                         + "/ca.key --load-ca-certificate " + ca->ca () + " --load-certificate "
                         + ca->cert ("xmpp.test") + " --template " + ca->dir + "/crl.tmpl --outfile " + crl));
  open_both ();
  MuvexTLSHandler *handler = muvex_tls_handler_new (TRUE);
  muvex_tls_handler_forget_cas (handler);
  muvex_tls_handler_add_ca (handler, ca->ca ().c_str ());
  muvex_tls_handler_add_crl (handler, crl.c_str ());
  connector = muvex_tls_connector_new (handler);
  g_object_unref (handler);
  muvex_tls_connector_secure_async (connector, a, FALSE, "xmpp.test", nullptr, nullptr, on_done, &result);
  server_answer ("proceed");
  server_handshake ("xmpp.test");
  EXPECT_EQ ("muvex-tls-cert-error 3: SSL Certificate for xmpp.test has "
             "been revoked",
      outcome ());
}

TEST_F (TlsConnector, DirectHandshake)
{
  // With direct set there is no stream opening and no starttls exchange, so the server goes
  // straight to the handshake.
  secure (false, "xmpp.test", true);
  server_handshake ("xmpp.test");
  EXPECT_EQ ("ok", outcome ());
}

TEST_F (TlsConnector, RefusalAndEarlyClose)
{
  open_both ();
  secure (false, "xmpp.test");
  server_answer ("failure");
  EXPECT_EQ ("muvex-connector-error 6: STARTTLS refused by the server", outcome ());

  TearDown ();
  SetUp ();
  result.done = false;
  g_clear_object (&result.res);
  open_both ();
  secure (false, "xmpp.test");
  // Reading the request first puts the close between request and reply. The check below compares
  // just the start of the message: find gives 0 for a prefix.
  MuvexStanza *s = recv (b);
  g_object_unref (s);
  g_io_stream_close (stream_b, nullptr, nullptr);
  std::string got = outcome ();
  EXPECT_EQ (0u, got.find ("muvex-connector-error 7: STARTTLS reply not "
                           "received: "))
      << got;
}

TEST (TlsHandler, PathLists)
{
  MuvexTLSHandler *handler = muvex_tls_handler_new (FALSE);
  muvex_tls_handler_forget_cas (handler);
  EXPECT_EQ (nullptr, muvex_tls_handler_get_cas (handler));
  EXPECT_TRUE (muvex_tls_handler_add_ca (handler, "certs/a.pem"));
  EXPECT_TRUE (muvex_tls_handler_add_ca (handler, "/b.pem"));
  // The list is newest first: /b.pem, added second, is at the head, and certs/a.pem follows as an
  // absolute path under the current directory.
  GList *cas = muvex_tls_handler_get_cas (handler);
  ASSERT_EQ (2u, g_list_length (cas));
  EXPECT_STREQ ("/b.pem", static_cast<char *> (cas->data));
  gchar *cwd = g_get_current_dir ();
  gchar *expected = g_build_filename (cwd, "certs", "a.pem", nullptr);
  EXPECT_STREQ (expected, static_cast<char *> (cas->next->data));
  g_free (expected);
  g_free (cwd);
  EXPECT_TRUE (muvex_tls_handler_add_crl (handler, "/c.crl"));
  EXPECT_EQ (1u, g_list_length (muvex_tls_handler_get_crl (handler)));
  g_object_unref (handler);
}

} // namespace
