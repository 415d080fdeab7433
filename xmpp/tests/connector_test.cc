// Logging in to a real server: STARTTLS and direct TLS, SCRAM-SHA-1 and
// PLAIN, the legacy login, in-band registration and removal, and the
// refusals.
#include "connection-pair.h"
#include "prosody-fixture.h"

#include <string>

namespace {

// One server process serves the whole suite, so accounts outlive a single test. Tests therefore
// use different users: alice is removed again by her own test, while bob stays registered.
class Login : public ::testing::Test {
protected:
  static void
  SetUpTestSuite ()
  {
    server = new Prosody ();
  }
  static void
  TearDownTestSuite ()
  {
    delete server;
    server = nullptr;
  }

  void
  SetUp () override
  {
    // A fatal failure here keeps the test body from running, and the server's log is printed as
    // the explanation.
    ASSERT_TRUE (server->up) << server->log ();
  }

  /* A handler that trusts the test CA only. */
  MuvexTLSHandler *
  handler (bool with_ca = true)
  {
    // After the CAs are forgotten, with_ca = false leaves nothing to verify against, so the
    // server's certificate has an unknown signer. The caller owns the handler until it passes it
    // to connector().
    MuvexTLSHandler *h = muvex_tls_handler_new (FALSE);
    muvex_tls_handler_forget_cas (h);
    if (with_ca)
      muvex_tls_handler_add_ca (h, server->ca.ca ().c_str ());
    return h;
  }

  // Takes over the reference to h, so each call needs a fresh handler(). A registry, in contrast,
  // stays the caller's to release. The resource is fixed to "desk", which is why the expected
  // identities end in it.
  MuvexConnector *
  connector (const char *jid, const char *password, MuvexTLSHandler *h, MuvexAuthRegistry *registry = nullptr,
      bool direct_tls = false)
  {
    MuvexConnector *c = muvex_connector_new (jid, password, "desk", registry, h);
    // The port and old-ssl change together: the direct port expects a TLS handshake at once, the
    // other one a plain stream that is upgraded later.
    g_object_set (c, "xmpp-server", "127.0.0.1", "xmpp-port",
        guint (direct_tls ? server->tls_port : server->c2s_port), "old-ssl", direct_tls, NULL);
    g_object_unref (h);
    return c;
  }

  enum Op {
    CONNECT,
    REGISTER,
    UNREGISTER
  };

  /* Runs an operation; "ok <identity>" or "<domain> <code>: <message>". */
  std::string
  run (MuvexConnector *c, Op op = CONNECT)
  {
    Pending p;
    if (op == CONNECT)
      muvex_connector_connect_async (c, nullptr, on_done, &p);
    else if (op == REGISTER)
      muvex_connector_register_async (c, nullptr, on_done, &p);
    else
      muvex_connector_unregister_async (c, nullptr, on_done, &p);
    if (!p.wait (20000))
      return "<pending>";
    GError *error = nullptr;
    gchar *jid = nullptr;
    std::string out;
    gboolean ok;
    if (op == CONNECT)
      ok = muvex_connector_connect_finish (c, p.res, &jid, nullptr, &error) != nullptr;
    else if (op == REGISTER)
      ok = muvex_connector_register_finish (c, p.res, &jid, nullptr, &error) != nullptr;
    else
      ok = muvex_connector_unregister_finish (c, p.res, &error);
    if (ok)
      out = std::string ("ok") + (jid != nullptr ? std::string (" ") + jid : std::string ());
    else
      {
        out = std::string (g_quark_to_string (error->domain)) + " " + std::to_string (error->code) + ": "
              + error->message;
        g_error_free (error);
      }
    g_free (jid);
    return out;
  }

  // Static because the suite-level set-up and tear-down run without a fixture object, while each
  // test gets a new one.
  static Prosody *server;
};

Prosody *Login::server = nullptr;

TEST_F (Login, RegisterLogInAndRemove)
{
  MuvexConnector *c = connector ("alice@xmpp.test", "wonder land", handler ());
  // Registration also logs the new account in, so it reports a full identity just as a connect
  // does.
  EXPECT_EQ ("ok alice@xmpp.test/desk", run (c, REGISTER));
  gboolean encrypted_plain;
  g_object_get (c, "encrypted-plain-auth-ok", &encrypted_plain, NULL);
  g_object_unref (c);

  /* STARTTLS and SCRAM-SHA-1 (PLAIN refused on this connector). */
  c = connector ("Alice@XMPP.test/phone", "wonder land", handler ());
  g_object_set (c, "encrypted-plain-auth-ok", FALSE, NULL);
  EXPECT_EQ ("ok alice@xmpp.test/desk", run (c));
  // g_object_get hands out a copy of the string, which the test has to free.
  gchar *sid = nullptr;
  g_object_get (c, "session-id", &sid, NULL);
  EXPECT_NE (nullptr, sid);
  g_free (sid);
  /* A connector logs in once. */
  EXPECT_EQ ("muvex-connector-error 1: Connection already established or "
             "in progress",
      run (c));
  g_object_unref (c);

  /* PLAIN over TLS through a handler of the caller's own. */
  MuvexAuthRegistry *registry = muvex_auth_registry_new ();
  MuvexSaslPlain *plain = muvex_sasl_plain_new ("alice", "wonder land");
  // The test drops its own references to the handler and then the registry before the login runs,
  // so it relies on the registry and the connector each keeping theirs.
  muvex_auth_registry_add_handler (registry, MUVEX_AUTH_HANDLER (plain));
  g_object_unref (plain);
  c = connector ("alice@xmpp.test", "wonder land", handler (), registry);
  g_object_unref (registry);
  EXPECT_EQ ("ok alice@xmpp.test/desk", run (c));
  g_object_unref (c);

  c = connector ("alice@xmpp.test", "wrong", handler ());
  EXPECT_EQ ("muvex_auth_error 6: Authentication failed: not-authorized", run (c));
  g_object_unref (c);

  c = connector ("alice@xmpp.test", "wonder land", handler ());
  EXPECT_EQ ("ok", run (c, UNREGISTER));
  g_object_unref (c);

  // The password that worked before now fails with the same error as a wrong one. That shows the
  // account is gone, and that callers cannot tell the two cases apart by code.
  c = connector ("alice@xmpp.test", "wonder land", handler ());
  EXPECT_EQ ("muvex_auth_error 6: Authentication failed: not-authorized", run (c));
  g_object_unref (c);
  // Searched last, so the log covers the registration, the logins over both mechanisms, the
  // refusals and the removal.
  EXPECT_EQ (std::string::npos, server->log ().find ("wonder land"));
}

TEST_F (Login, DirectTls)
{
  // The account is created over STARTTLS first, so a failure in the loop below concerns direct TLS
  // and not registration.
  MuvexConnector *c = connector ("bob@xmpp.test", "builder", handler ());
  ASSERT_EQ ("ok bob@xmpp.test/desk", run (c, REGISTER));
  g_object_unref (c);
  /* On the direct port the certificate must name the configured server. */
  const struct {
    const char *server;
    const char *expected;
  } cases[] = {
    { "localhost", "ok bob@xmpp.test/desk" },
    { "127.0.0.1", "muvex-tls-cert-error 2: SSL Certificate does not match "
                   "name '127.0.0.1'" },
  };
  for (const auto &k : cases)
    {
      c = connector ("bob@xmpp.test", "builder", handler (), nullptr, true);
      g_object_set (c, "xmpp-server", k.server, NULL);
      EXPECT_EQ (k.expected, run (c)) << k.server;
      g_object_unref (c);
    }
}

TEST_F (Login, UnknownCertificateAuthority)
{
  // carol is never registered. It does not matter, because the certificate is rejected before any
  // password is tried.
  MuvexConnector *c = connector ("carol@xmpp.test", "pw", handler (false));
  EXPECT_EQ ("muvex-tls-cert-error 4: SSL Certificate for xmpp.test is "
             "insecure (unknown signer)",
      run (c));
  g_object_unref (c);
}

TEST_F (Login, BadJids)
{
  // "dave@" has a node but no domain. The connector is used twice here: a rejected JID does not
  // count as a login in progress, so the second call gives error 2 again and not error 1.
  MuvexConnector *c = muvex_connector_new ("dave@", "pw", nullptr, nullptr, nullptr);
  EXPECT_EQ ("muvex-connector-error 2: Invalid JID dave@", run (c));
  /* The failure is delivered from within the start call. */
  Pending p;
  muvex_connector_connect_async (c, nullptr, on_done, &p);
  // Checked without waiting. Whatever a completion callback uses must thus be ready before the
  // connect call is made.
  ASSERT_TRUE (p.done);
  GError *error = nullptr;
  EXPECT_EQ (nullptr, muvex_connector_connect_finish (c, p.res, nullptr, nullptr, &error));
  ASSERT_NE (nullptr, error);
  EXPECT_TRUE (g_error_matches (error, MUVEX_CONNECTOR_ERROR, MUVEX_CONNECTOR_ERROR_BAD_JID));
  EXPECT_STREQ ("Invalid JID dave@", error->message);
  g_error_free (error);
  g_object_unref (c);
}

/* A domain the server does not serve: it answers the stream header with a
 * stream error, which ends the login unchanged. */
TEST_F (Login, UnservedDomainEndsWithTheServersStreamError)
{
  MuvexConnector *c = connector ("dave@elsewhere.test", "pw", handler ());
  std::string prefix
      = "urn:ietf:params:xml:ns:xmpp-streams " + std::to_string (MUVEX_XMPP_STREAM_ERROR_HOST_UNKNOWN) + ": ";
  std::string outcome = run (c);
  // The server's wording after the code is left open. substr stops at the end of a shorter
  // outcome, so "<pending>" shows up as a plain mismatch.
  EXPECT_EQ (prefix, outcome.substr (0, prefix.size ())) << outcome;
  g_object_unref (c);
}

/* A server that offers the old jabber:iq:auth login and no SASL: the
 * connector falls back to it, and a wrong password gets its own code. */
TEST (LegacyLogin, FallsBackWhenNoSaslIsOffered)
{
  // Needs a server with its own configuration, so it is a plain TEST and does not share the Login
  // suite's process.
  Prosody server ("legacyauth");
  ASSERT_TRUE (server.up) << server.log ();
  // Each attempt uses a new connector, since one connector logs in only once. With create set it
  // registers the account and reports the identity in the same form as a login.
  auto attempt = [&] (const char *password, bool create) {
    MuvexTLSHandler *h = muvex_tls_handler_new (FALSE);
    muvex_tls_handler_forget_cas (h);
    muvex_tls_handler_add_ca (h, server.ca.ca ().c_str ());
    MuvexConnector *c = muvex_connector_new ("lee@xmpp.test", password, "desk", nullptr, h);
    g_object_unref (h);
    g_object_set (c, "xmpp-server", "127.0.0.1", "xmpp-port", guint (server.c2s_port), NULL);
    Pending p;
    if (create)
      muvex_connector_register_async (c, nullptr, on_done, &p);
    else
      muvex_connector_connect_async (c, nullptr, on_done, &p);
    // Remains the result if the wait runs out, as nothing below assigns it then.
    std::string out = "<pending>";
    if (p.wait (20000))
      {
        GError *error = nullptr;
        gchar *jid = nullptr;
        MuvexXmppConnection *conn = create ? muvex_connector_register_finish (c, p.res, &jid, nullptr, &error)
                                           : muvex_connector_connect_finish (c, p.res, &jid, nullptr, &error);
        if (conn != nullptr)
          out = std::string ("ok ") + (jid != nullptr ? jid : "");
        else
          {
            out = std::string (g_quark_to_string (error->domain)) + " " + std::to_string (error->code) + ": "
                  + error->message;
            g_error_free (error);
          }
        g_free (jid);
      }
    g_object_unref (c);
    return out;
  };
  // The order matters: the first attempt creates the account that the second logs in to and that
  // the third tries with a wrong password.
  EXPECT_EQ ("ok lee@xmpp.test/desk", attempt ("pw", true));
  EXPECT_EQ ("ok lee@xmpp.test/desk", attempt ("pw", false));
  std::string refused = attempt ("wrong", false);
  // rfind with position 0 can match only at the start, which makes it a prefix test. The code is
  // 10 here, where the same mistake over SASL gives 6.
  EXPECT_EQ (0u, refused.rfind ("muvex_auth_error 10: Authentication "
                                "failed: ",
                     0))
      << refused;
}

} // namespace
