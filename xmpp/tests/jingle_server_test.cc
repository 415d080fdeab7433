// A Jingle call between two accounts on the tests' private server.
#include "jingle-fixture.h"
#include "server-session.h"

namespace {

// One logged-in user of the private server with its own Jingle factory and recorded events. The
// destructor takes things down in the reverse order of their use, and copes with an account whose
// setup stopped halfway, where factory is still null.
struct Account {
  MuvexSession *session = nullptr;
  MuvexJingleFactory *factory = nullptr;
  JingleEvents events;

  ~Account ()
  {
    for (auto *s : events.sessions)
      muvex_jingle_session_terminate (s, MUVEX_JINGLE_REASON_UNKNOWN, nullptr, nullptr);
    // Runs the main loop for 100 ms so that the terminate messages can leave while the connection
    // is still open.
    poll_until ([] { return false; }, 100);
    if (factory != nullptr)
      g_object_unref (factory);
    server_session_close (session);
  }

  MuvexPorter *
  porter ()
  {
    return muvex_session_get_porter (session);
  }
  const char *
  jid ()
  {
    return muvex_porter_get_full_jid (porter ());
  }
};

// Returns null when no content has the name; if several had it, the last in the list would be
// returned. The result is not referenced, so it is good only while the session keeps the content.
MuvexJingleContent *
contents_first (MuvexJingleSession *s, const char *name)
{
  GList *l = muvex_jingle_session_get_contents (s);
  MuvexJingleContent *found = nullptr;
  for (GList *i = l; i != nullptr; i = i->next)
    if (!g_strcmp0 (name, muvex_jingle_content_get_name (MUVEX_JINGLE_CONTENT (i->data))))
      found = MUVEX_JINGLE_CONTENT (i->data);
  g_list_free (l);
  return found;
}

guint
n_contents (MuvexJingleSession *s)
{
  GList *l = muvex_jingle_session_get_contents (s);
  guint n = g_list_length (l);
  g_list_free (l);
  return n;
}

// Gives a content what it needs to go ahead: a description, two candidates and a connected
// transport, which is reported by hand since no media flows. A failed ASSERT in here leaves only
// this function, not the calling test.
void
make_ready (MuvexJingleContent *c, const char *ufrag)
{
  ASSERT_TRUE (jingle_media_rtp_set_local_media_description (
      MUVEX_JINGLE_MEDIA_RTP (c), audio_description (), TRUE, nullptr));
  muvex_jingle_content_add_candidates (c, host_candidates (ufrag, 2));
  muvex_jingle_content_set_transport_state (c, MUVEX_JINGLE_TRANSPORT_STATE_CONNECTED);
}

TEST (JingleOnServer, CallWithContentChangesAndRefusals)
{
  Prosody server;
  ASSERT_TRUE (server.up);
  // Declared after the server and therefore destroyed before it, because the destructors still
  // talk to it.
  Account alice, bob;
  alice.session = server_session (server, "alice");
  bob.session = server_session (server, "bob");
  ASSERT_NE (nullptr, alice.session);
  ASSERT_NE (nullptr, bob.session);
  alice.factory = muvex_jingle_factory_new (alice.session);
  bob.factory = muvex_jingle_factory_new (bob.session);
  // Watching starts before the first call, so that no session signal is missed.
  alice.events.watch_factory (alice.factory);
  bob.events.watch_factory (bob.factory);

  /* Alice calls Bob; he rings, answers, and both are in the call. */
  MuvexJingleSession *call
      = muvex_jingle_factory_create_session (alice.factory, bob.jid (), MUVEX_JINGLE_DIALECT_STANDARD, FALSE);
  MuvexJingleContent *voice = muvex_jingle_session_add_content (call, MUVEX_JINGLE_MEDIA_TYPE_AUDIO,
      MUVEX_JINGLE_CONTENT_SENDERS_BOTH, "voice", MUVEX_NS_JINGLE_RTP, MUVEX_NS_JINGLE_TRANSPORT_ICEUDP);
  make_ready (voice, "alice");
  // For the side that created the session, accept sends the offer. The content is described first
  // so that it is part of that offer.
  muvex_jingle_session_accept (call);
  ASSERT_TRUE (poll_until ([&] { return !bob.events.sessions.empty (); }, 10000));
  MuvexJingleSession *answer = bob.events.sessions[0];
  EXPECT_STREQ (alice.jid (), muvex_jingle_session_get_peer_jid (answer));
  ASSERT_TRUE (poll_until ([&] { return muvex_jingle_session_get_remote_ringing (call); }, 10000));
  MuvexJingleContent *their_voice = contents_first (answer, "voice");
  ASSERT_NE (nullptr, their_voice);
  make_ready (their_voice, "bob");
  muvex_jingle_session_accept (answer);
  ASSERT_TRUE (poll_until (
      [&] {
        return session_state (call) == MUVEX_JINGLE_STATE_ACTIVE
               && session_state (answer) == MUVEX_JINGLE_STATE_ACTIVE;
      },
      10000));
  /* Bob's client says the call is active: no longer ringing. */
  EXPECT_TRUE (poll_until ([&] { return !muvex_jingle_session_get_remote_ringing (call); }, 10000));

  /* Candidates found later travel as transport-info. */
  ASSERT_TRUE (poll_until (
      [&] { return g_list_length (muvex_jingle_content_get_remote_candidates (their_voice)) == 2; }, 10000));
  GList *more = nullptr;
  more = g_list_append (
      more, muvex_jingle_candidate_new (MUVEX_JINGLE_TRANSPORT_PROTOCOL_UDP, MUVEX_JINGLE_CANDIDATE_TYPE_STUN,
                "s1", 1, "192.0.2.1", 7000, 0, 10, "alice", "pw", 0));
  // The list and its candidate are handed over. Bob already has the two from make_ready, so the
  // new one makes three and comes last.
  muvex_jingle_content_add_candidates (voice, more);
  ASSERT_TRUE (poll_until (
      [&] { return g_list_length (muvex_jingle_content_get_remote_candidates (their_voice)) == 3; }, 10000));
  auto *last = static_cast<MuvexJingleCandidate *> (
      g_list_last (muvex_jingle_content_get_remote_candidates (their_voice))->data);
  EXPECT_STREQ ("192.0.2.1", last->address);
  EXPECT_EQ (MUVEX_JINGLE_CANDIDATE_TYPE_STUN, last->type);

  /* Bob adds video, Alice takes it; then Bob drops it again. */
  MuvexJingleContent *video = muvex_jingle_session_add_content (answer, MUVEX_JINGLE_MEDIA_TYPE_VIDEO,
      MUVEX_JINGLE_CONTENT_SENDERS_BOTH, nullptr, MUVEX_NS_JINGLE_RTP, MUVEX_NS_JINGLE_TRANSPORT_ICEUDP);
  make_ready (video, "bobv");
  ASSERT_TRUE (poll_until ([&] { return n_contents (call) == 2; }, 10000));
  // Bob gave no name, so the content was called "Video" after its media type. He is the responder,
  // which is why the creator is not the initiator.
  MuvexJingleContent *their_video = contents_first (call, "Video");
  ASSERT_NE (nullptr, their_video);
  EXPECT_FALSE (muvex_jingle_content_creator_is_initiator (their_video));
  make_ready (their_video, "alicev");
  // Alice makes no separate accept call: in an active session, describing the content and having
  // its transport connected is enough for it to be accepted.
  ASSERT_TRUE (
      poll_until ([&] { return content_state (video) == MUVEX_JINGLE_CONTENT_STATE_ACCEPTED; }, 10000));
  muvex_jingle_session_remove_content (answer, video);
  ASSERT_TRUE (poll_until ([&] { return n_contents (call) == 1 && n_contents (answer) == 1; }, 10000));

  /* The state machine's refusals reach the sender through the server. */
  struct Case {
    std::string action;
    std::string sid;
    const char *error;
  } cases[] = {
    { "session-accept", muvex_jingle_session_get_sid (call),
        "unexpected-request/urn:xmpp:jingle:errors:1:0: action "
        "'session-accept' not allowed in current state" },
    { "session-info", "404404",
        "item-not-found/urn:xmpp:jingle:errors:1:2: session 404404 is "
        "unknown" },
  };
  // The requests are built by hand and sent through Alice's porter, past her own session object,
  // so her side of the call does not change. The first one uses the real session id and fails on
  // state alone; the second uses an id Bob does not have.
  for (auto &k : cases)
    {
      SCOPED_TRACE (k.action);
      MuvexStanza *iq = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_SET, nullptr,
          bob.jid (), '(', "jingle", ':', MUVEX_NS_JINGLE, '@', "action", k.action.c_str (), '@', "sid",
          k.sid.c_str (), ')', 0);
      Pending p;
      muvex_porter_send_iq_async (alice.porter (), iq, nullptr, on_done, &p);
      g_object_unref (iq);
      ASSERT_TRUE (p.wait (10000));
      MuvexStanza *reply = muvex_porter_send_iq_finish (alice.porter (), p.res, nullptr);
      // The expected text reads condition, slash, Jingle error namespace, colon and message, so it
      // checks all parts of the error at once.
      EXPECT_TRUE (contains (reply_error (reply), k.error)) << reply_error (reply);
      g_clear_object (&reply);
    }
  // The refused accept must not have disturbed the running call.
  EXPECT_EQ (guint (MUVEX_JINGLE_STATE_ACTIVE), session_state (answer));

  /* Bob hangs up; Alice hears why. */
  muvex_jingle_session_terminate (answer, MUVEX_JINGLE_REASON_BUSY, "later", nullptr);
  ASSERT_TRUE (poll_until ([&] { return alice.events.terminated == 1; }, 10000));
  EXPECT_FALSE (alice.events.terminated_locally);
  EXPECT_EQ (guint (MUVEX_JINGLE_REASON_BUSY), alice.events.terminated_reason);
  EXPECT_EQ ("later", alice.events.terminated_text);
  // Bob's own side reports the end once as well, although he started it.
  EXPECT_EQ (1, bob.events.terminated);
}

} // namespace
