// Logins per second against a private prosody on loopback (TCP, STARTTLS,
// SCRAM-SHA-1, bind), and IQ round trips per second over one logged-in
// stream (a ping to the server and its result).
//
// Usage: muvex-bench-login [logins] [round-trips]
#include "prosody-fixture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

struct Wait {
  GAsyncResult *res = nullptr;
};

void
done (GObject *, GAsyncResult *res, gpointer data)
{
  static_cast<Wait *> (data)->res = G_ASYNC_RESULT (g_object_ref (res));
}

GAsyncResult *
wait_result (Wait &w)
{
  while (w.res == nullptr)
    g_main_context_iteration (nullptr, TRUE);
  GAsyncResult *r = w.res;
  w.res = nullptr;
  return r;
}

MuvexConnector *
make_connector (Prosody &server, bool do_register,
    MuvexXmppConnection **out = nullptr)
{
  MuvexTLSHandler *h = muvex_tls_handler_new (FALSE);
  muvex_tls_handler_forget_cas (h);
  muvex_tls_handler_add_ca (h, server.ca.ca ().c_str ());
  MuvexConnector *c = muvex_connector_new ("bench@xmpp.test", "bench pw",
      "bench", nullptr, h);
  g_object_unref (h);
  g_object_set (c, "xmpp-server", "127.0.0.1", "xmpp-port",
      guint (server.c2s_port), NULL);
  Wait w;
  if (do_register)
    muvex_connector_register_async (c, nullptr, done, &w);
  else
    muvex_connector_connect_async (c, nullptr, done, &w);
  GAsyncResult *r = wait_result (w);
  GError *error = nullptr;
  MuvexXmppConnection *conn = do_register
      ? muvex_connector_register_finish (c, r, nullptr, nullptr, &error)
      : muvex_connector_connect_finish (c, r, nullptr, nullptr, &error);
  g_object_unref (r);
  if (conn == nullptr)
    {
      fprintf (stderr, "login failed: %s\n", error->message);
      exit (1);
    }
  if (out != nullptr)
    *out = conn;
  return c;
}

}  // namespace

int
main (int argc, char **argv)
{
  int logins = argc > 1 ? atoi (argv[1]) : 50;
  int trips = argc > 2 ? atoi (argv[2]) : 2000;
  muvex_init ();
  {
    Prosody server;
    if (!server.up)
      {
        fprintf (stderr, "prosody did not start\n");
        return 1;
      }
    g_object_unref (make_connector (server, true));

    auto t0 = std::chrono::steady_clock::now ();
    for (int i = 0; i < logins; i++)
      g_object_unref (make_connector (server, false));
    double s = std::chrono::duration<double> (
        std::chrono::steady_clock::now () - t0).count ();
    printf ("logins: %d in %.3f s, %.1f per second\n", logins, s,
        logins / s);

    MuvexXmppConnection *conn = nullptr;
    MuvexConnector *c = make_connector (server, false, &conn);
    t0 = std::chrono::steady_clock::now ();
    for (int i = 0; i < trips; i++)
      {
        gchar *id = muvex_xmpp_connection_new_id (conn);
        MuvexStanza *ping = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ,
            MUVEX_STANZA_SUB_TYPE_GET, nullptr, "xmpp.test", '@', "id", id,
            '(', "ping", ':', "urn:xmpp:ping", ')', 0);
        Wait w;
        muvex_xmpp_connection_send_stanza_async (conn, ping, nullptr, done,
            &w);
        GAsyncResult *r = wait_result (w);
        muvex_xmpp_connection_send_stanza_finish (conn, r, nullptr);
        g_object_unref (r);
        g_object_unref (ping);
        for (;;)
          {
            muvex_xmpp_connection_recv_stanza_async (conn, nullptr, done, &w);
            r = wait_result (w);
            MuvexStanza *reply = muvex_xmpp_connection_recv_stanza_finish (
                conn, r, nullptr);
            g_object_unref (r);
            if (reply == nullptr)
              {
                fprintf (stderr, "stream closed\n");
                return 1;
              }
            gboolean mine = !muvex_strdiff (id, muvex_node_get_attribute (
                muvex_stanza_get_top_node (reply), "id"));
            g_object_unref (reply);
            if (mine)
              break;
          }
        g_free (id);
      }
    s = std::chrono::duration<double> (
        std::chrono::steady_clock::now () - t0).count ();
    printf ("round trips: %d in %.3f s, %.1f per second\n", trips, s,
        trips / s);
    g_object_unref (c);
  }
  muvex_deinit ();
  return 0;
}
