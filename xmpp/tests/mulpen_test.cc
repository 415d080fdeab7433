// The link-local variant of the library: its own resource naming, no
// connection signal, and the CRL getter under its name.
#include "connection-pair.h"
#include "ll-session-rename.h"
#include "prosody-fixture.h"

#include <string>

namespace {

// Shared with connector (), which reads its CA and its port, so it has to be set before connector
// () is called and outlive the logins.
Prosody *server;

// Gives the bound JID on success, the error's message on failure and "<pending>" when nothing came
// within 20 seconds, so a failed comparison prints the reason.
std::string
login (MuvexConnector *c, bool reg)
{
  Pending p;
  if (reg)
    muvex_connector_register_async (c, nullptr, on_done, &p);
  else
    muvex_connector_connect_async (c, nullptr, on_done, &p);
  if (!p.wait (20000))
    return "<pending>";
  GError *error = nullptr;
  gchar *jid = nullptr;
  // The finish call has to belong to the call that started the operation, hence the second test of
  // reg.
  MuvexXmppConnection *conn = reg ? muvex_connector_register_finish (c, p.res, &jid, nullptr, &error)
                                  : muvex_connector_connect_finish (c, p.res, &jid, nullptr, &error);
  std::string out = conn != nullptr ? jid : error->message;
  g_clear_error (&error);
  g_free (jid);
  return out;
}

MuvexConnector *
connector ()
{
  MuvexTLSHandler *h = muvex_tls_handler_new (FALSE);
  /* This variant trusts nothing by itself. */
  EXPECT_EQ (nullptr, muvex_tls_handler_get_cas (h));
  EXPECT_EQ (nullptr, muvex_tls_handler_get_crls (h));
  muvex_tls_handler_add_ca (h, server->ca.ca ().c_str ());
  MuvexConnector *c = muvex_connector_new ("erin@xmpp.test", "secret", nullptr, nullptr, h);
  g_object_unref (h);
  g_object_set (c, "xmpp-server", "127.0.0.1", "xmpp-port", guint (server->c2s_port), NULL);
  return c;
}

// This variant's link-local session renames its meta porter's user too.
TEST (Mulpen, RenameOfALinkLocalSession)
{
  expect_ll_session_renamed ();
}

TEST (Mulpen, RandomResourceAndNoConnectionSignal)
{
  server = new Prosody ();
  ASSERT_TRUE (server->up);
  EXPECT_EQ (0u, g_signal_lookup ("connection-established", MUVEX_TYPE_CONNECTOR));
  MuvexConnector *c = connector ();
  std::string jid = login (c, true);
  g_object_unref (c);
  // Both ends are anchored: after the prefix at least one hexadecimal digit in lower case has to
  // follow, and nothing else.
  EXPECT_TRUE (g_regex_match_simple (
      "^erin@xmpp\\.test/Muvex_[0-9a-f]+$", jid.c_str (), GRegexCompileFlags (0), GRegexMatchFlags (0)))
      << jid;
  // The account exists since the first login, so this one connects instead of registering.
  c = connector ();
  std::string again = login (c, false);
  g_object_unref (c);
  EXPECT_TRUE (g_str_has_prefix (again.c_str (), "erin@xmpp.test/Muvex_")) << again;
  delete server;
}

} // namespace
