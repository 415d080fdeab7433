// Logging a library client in to the tests' private server.
#pragma once

#include "connection-pair.h"
#include "prosody-fixture.h"

#include <string>

// Registers @user on @server and returns a started session (unref it after
// closing its porter), or nullptr.  Objects that want the first stanzas
// pass a @before_start callback.
inline MuvexSession *
server_session (const Prosody &server, const std::string &user,
    const std::function<void (MuvexSession *)> &before_start = nullptr)
{
  MuvexTLSHandler *h = muvex_tls_handler_new (FALSE);
  muvex_tls_handler_forget_cas (h);
  muvex_tls_handler_add_ca (h, server.ca.ca ().c_str ());
  MuvexConnector *c = muvex_connector_new ((user + "@xmpp.test").c_str (), "pw", "desk", nullptr, h);
  g_object_unref (h);
  g_object_set (c, "xmpp-server", "127.0.0.1", "xmpp-port", guint (server.c2s_port), NULL);
  Pending login;
  muvex_connector_register_async (c, nullptr, on_done, &login);
  MuvexXmppConnection *conn = nullptr;
  gchar *jid = nullptr;
  if (login.wait (20000))
    conn = muvex_connector_register_finish (c, login.res, &jid, nullptr, nullptr);
  /* The connection is the connector's until the session takes its own. */
  MuvexSession *session = conn != nullptr ? muvex_session_new_with_connection (conn, jid) : nullptr;
  g_object_unref (c);
  g_free (jid);
  if (session == nullptr)
    return nullptr;
  if (before_start)
    before_start (session);
  muvex_session_start (session);
  return session;
}

// Closes the session's stream and drops the session.
inline void
server_session_close (MuvexSession *session)
{
  if (session == nullptr)
    return;
  Pending closed;
  muvex_porter_close_async (muvex_session_get_porter (session), nullptr, on_done, &closed);
  closed.wait (10000);
  g_object_unref (session);
}
