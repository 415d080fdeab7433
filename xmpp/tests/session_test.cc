// Sessions, XMPP ping answers and the heartbeat clock.
#include "connection-pair.h"
#include "ll-session-rename.h"

#include <string>

namespace {

// Checks a session's porter, JID and contact factory both over a connection pair and without any
// connection, then the timing of the heartbeat source. The connected test plays the peer by hand:
// it writes raw XML on one side and reads the parsed reply there. The heartbeat test attaches its
// sources to the default main context, so beats come only while poll_until lets that context run.
class Session : public ConnectionPair {};

TEST_F (Session, PorterAndPingAnswers)
{
  open_both ();
  MuvexSession *session = muvex_session_new_with_connection (a, "me@example.com/desk");
  ASSERT_NE (nullptr, session);
  // Borrowed from the session, so it gets no unref here and must not be used once the session is
  // dropped.
  MuvexPorter *porter = muvex_session_get_porter (session);
  ASSERT_TRUE (MUVEX_IS_C2S_PORTER (porter));
  EXPECT_NE (nullptr, muvex_session_get_contact_factory (session));
  EXPECT_STREQ ("me@example.com/desk", muvex_session_get_jid (session));
  EXPECT_STREQ ("me@example.com", muvex_porter_get_bare_jid (porter));

  MuvexPing *ping = muvex_ping_new (MUVEX_C2S_PORTER (porter), 0);
  muvex_session_start (session);
  // The request uses single quotes while the checks below look for double ones, because the reply
  // is serialised afresh by node_xml. The id must come back as p1 for the sender to match the
  // answer.
  raw_write (stream_b, "<iq type='get' id='p1' from='anyone@else/r'>"
                       "<ping xmlns='urn:xmpp:ping'/></iq>");
  MuvexStanza *reply = recv (b);
  ASSERT_NE (nullptr, reply);
  std::string xml = node_xml (muvex_stanza_get_top_node (reply));
  EXPECT_NE (std::string::npos, xml.find ("type=\"result\"")) << xml;
  EXPECT_NE (std::string::npos, xml.find ("id=\"p1\"")) << xml;
  EXPECT_EQ (std::string::npos, xml.find ("<error")) << xml;
  g_object_unref (reply);

  g_object_unref (ping);
  Pending p;
  // The peer never closes its stream in this test, so the close is forced. Its callback writes to
  // p, which must therefore outlive the wait.
  muvex_porter_force_close_async (porter, nullptr, on_done, &p);
  p.wait ();
  g_object_unref (session);
}

// A link-local session has no connection and a meta porter for the
// session's JID, also for one that is known only later.
TEST (LinkLocalSession, MetaPorterForTheJid)
{
  MuvexSession *session = muvex_session_new_ll ("me@desk");
  ASSERT_NE (nullptr, session);
  MuvexXmppConnection *connection = nullptr;
  g_object_get (session, "connection", &connection, NULL);
  EXPECT_EQ (nullptr, connection);
  MuvexPorter *porter = muvex_session_get_porter (session);
  ASSERT_TRUE (MUVEX_IS_META_PORTER (porter));
  EXPECT_NE (nullptr, muvex_session_get_contact_factory (session));
  EXPECT_STREQ ("me@desk", muvex_session_get_jid (session));
  EXPECT_STREQ ("me@desk", muvex_porter_get_full_jid (porter));
  g_object_unref (session);

  session = muvex_session_new_ll (nullptr);
  ASSERT_NE (nullptr, session);
  porter = muvex_session_get_porter (session);
  ASSERT_TRUE (MUVEX_IS_META_PORTER (porter));
  EXPECT_EQ (nullptr, muvex_porter_get_full_jid (porter));
  // The porter was fetched before the JID was known, and the same object must report the new one
  // afterwards.
  muvex_session_set_jid (session, "later@desk");
  EXPECT_STREQ ("later@desk", muvex_session_get_jid (session));
  EXPECT_STREQ ("later@desk", muvex_porter_get_full_jid (porter));
  g_object_unref (session);
}

// A link-local session made with a JID renames its meta porter's user.
TEST (LinkLocalSession, RenameOfAJidReachesTheMetaPorter)
{
  expect_ll_session_renamed ();
}

TEST (Heartbeat, IntervalChangesWhileRunning)
{
  int beats = 0;
  GSource *source = muvex_heartbeat_source_new (0);
  g_source_set_callback (
      source,
      [] (gpointer data) -> gboolean {
        // FALSE would remove an ordinary GLib source after one call.
        ++*static_cast<int *> (data);
        return FALSE;
      },
      &beats, nullptr);
  g_source_attach (source, nullptr);

  /* Switched off: no beat. */
  poll_until ([] { return false; }, 300);
  EXPECT_EQ (0, beats);

  /* Switched on: the first beat one interval later, and the source stays
   * whatever the callback returns. */
  gint64 start = g_get_monotonic_time ();
  muvex_heartbeat_source_update_interval (source, 1);
  ASSERT_TRUE (poll_until ([&] { return beats == 1; }, 3000));
  // Monotonic time is in microseconds: a one-second interval is 1000000, and 900000 leaves a tenth
  // of a second of tolerance for an early beat.
  EXPECT_GE (g_get_monotonic_time () - start, 900000);
  ASSERT_TRUE (poll_until ([&] { return beats == 2; }, 3000));

  /* A longer interval moves the next beat later. */
  muvex_heartbeat_source_update_interval (source, 60);
  // 1300 ms outlasts the old one-second interval, so a beat still on the old schedule would make
  // the count 3.
  poll_until ([] { return false; }, 1300);
  EXPECT_EQ (2, beats);
  // The callback holds the address of the local counter, so the source must be detached before the
  // test returns.
  g_source_destroy (source);
  g_source_unref (source);

  MuvexLog capture;
  GSource *bare = muvex_heartbeat_source_new (1);
  guint id = g_source_attach (bare, nullptr);
  // The context keeps its own reference from the attach, so the source lives on and is followed by
  // id alone. With no callback it must log the message and remove itself, which ends the wait.
  g_source_unref (bare);
  poll_until ([&] { return g_main_context_find_source_by_id (nullptr, id) == nullptr; }, 3000);
  EXPECT_TRUE (capture.has ("No callback set for MuvexHeartbeatSource"));
}

} // namespace
