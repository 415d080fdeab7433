// Jingle sessions between two clients and against peers the test plays:
// detection, routing, the state machine and the actions of each state.
#include "jingle-fixture.h"

#include <set>

namespace {

const char *const ALICE = "alice@xmpp.test/desk";
const char *const BOB = "bob@xmpp.test/desk";
const char *const PEER = "peer@xmpp.test/r";

// Two clients, alice and bob, share an in-memory router, and each factory's signals are recorded
// in a JingleEvents. Tests either run a call between the two with offer and answer, or play a
// third party, PEER, that writes raw XML to Bob with from_peer. PEER is not a client of the
// router, so what is sent to it comes out through next_outside.
class JingleCall : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    alice = &router.add (ALICE);
    bob = &router.add (BOB);
    a_events.watch_factory (alice->factory);
    b_events.watch_factory (bob->factory);
  }

  // Alice offers one audio content over @transport_ns in @dialect.
  MuvexJingleSession *
  offer (MuvexJingleDialect dialect, const char *transport_ns = MUVEX_NS_JINGLE_TRANSPORT_ICEUDP)
  {
    // The session is returned as the factory gave it, and the test adds no reference of its own.
    // It is also found in a_events.sessions, through which end_all ends it.
    MuvexJingleSession *s = muvex_jingle_factory_create_session (alice->factory, BOB, dialect, FALSE);
    MuvexJingleContent *c = muvex_jingle_session_add_content (s, MUVEX_JINGLE_MEDIA_TYPE_AUDIO,
        MUVEX_JINGLE_CONTENT_SENDERS_BOTH, nullptr,
        dialect == MUVEX_JINGLE_DIALECT_DRAFT ? MUVEX_NS_JINGLE_DRAFT_AUDIO : MUVEX_NS_JINGLE_RTP,
        transport_ns);
    EXPECT_TRUE (jingle_media_rtp_set_local_media_description (
        MUVEX_JINGLE_MEDIA_RTP (c), audio_description (), TRUE, nullptr));
    muvex_jingle_content_add_candidates (c, host_candidates ("ua", 2));
    // Accepting a session one has created sends the session-initiate; the state afterwards is
    // INITIATE_SENT. Description and candidates must be in place before this.
    muvex_jingle_session_accept (s);
    return s;
  }

  // Bob answers the call he was offered.
  MuvexJingleSession *
  answer (size_t known = 0)
  {
    // known is the number of sessions Bob had before the offer. The wait is for one more than
    // that, so a test that makes several calls does not pick up an old session.
    EXPECT_TRUE (poll_until ([&] { return b_events.sessions.size () > known; }));
    // EXPECT_TRUE does not leave the function, so a missing session has to be caught here before
    // back() is used.
    if (b_events.sessions.size () <= known)
      return nullptr;
    MuvexJingleSession *s = b_events.sessions.back ();
    GList *contents = muvex_jingle_session_get_contents (s);
    for (GList *l = contents; l != nullptr; l = l->next)
      {
        MuvexJingleContent *c = MUVEX_JINGLE_CONTENT (l->data);
        EXPECT_TRUE (jingle_media_rtp_set_local_media_description (
            MUVEX_JINGLE_MEDIA_RTP (c), audio_description (), TRUE, nullptr));
        // One candidate on port 5000 against Alice's two, so that tests can tell the sides apart
        // by count and address.
        muvex_jingle_content_add_candidates (c, host_candidates ("ub", 1, 5000));
        // No real transport runs here, so the connected state is reported by hand.
        muvex_jingle_content_set_transport_state (c, MUVEX_JINGLE_TRANSPORT_STATE_CONNECTED);
      }
    g_list_free (contents);
    muvex_jingle_session_accept (s);
    return s;
  }

  // Ends the sessions of both sides. Terminating one that has already ended does nothing and still
  // returns TRUE, so it does not matter which side ended first or whether the test had done so
  // itself. The settling lets the last messages pass while the router still exists.
  void
  end_all ()
  {
    for (auto *s : a_events.sessions)
      muvex_jingle_session_terminate (s, MUVEX_JINGLE_REASON_UNKNOWN, nullptr, nullptr);
    for (auto *s : b_events.sessions)
      muvex_jingle_session_terminate (s, MUVEX_JINGLE_REASON_UNKNOWN, nullptr, nullptr);
    router.settle (100);
  }

  void
  TearDown () override
  {
    end_all ();
  }

  // Sends @jingle (the session element) from the test's peer to Bob and
  // returns Bob's reply.
  MuvexStanza *
  from_peer (const std::string &jingle, const std::string &id = "j1", const std::string &from = PEER)
  {
    // The session element goes into the stanza verbatim. The reply is found by its id, so a test
    // can use an id again only after it has taken the earlier reply, as the loops over cases do.
    router.deliver (
        BOB, "<iq type='set' id='" + id + "' from='" + from + "' to='" + BOB + "'>" + jingle + "</iq>");
    return next_reply (id);
  }

  // Bob's next stanza to the test's peer with id @id (other ones are kept
  // in @seen).
  MuvexStanza *
  next_reply (const std::string &id)
  {
    // Bob also sends requests of his own to the peer, such as session-info, and they can come
    // before the reply. These are stored as text and released until the wanted id turns up. Null
    // means that nothing more came. The stanza returned belongs to the caller.
    for (;;)
      {
        MuvexStanza *s = router.next_outside ();
        if (s == nullptr)
          return nullptr;
        // A stanza may come without an id, and the std::string comparison must not be given null.
        const gchar *sid = muvex_node_get_attribute (muvex_stanza_get_top_node (s), "id");
        if (sid != nullptr && id == sid)
          return s;
        seen.push_back (stanza_xml (s));
        g_object_unref (s);
      }
  }

  JingleRouter router;
  // Both point to clients owned by the router and are set in SetUp.
  JingleRouter::Client *alice, *bob;
  JingleEvents a_events, b_events;
  // Filled only by next_reply, with the stanzas it passed over, in the order they came.
  std::vector<std::string> seen;
};

// The initiator is PEER whatever address the stanza is sent from. The contents are inserted as
// they are, so "" gives an offer without any.
std::string
initiate_xml (const std::string &sid, const std::string &contents, const std::string &ns = MUVEX_NS_JINGLE)
{
  return "<jingle xmlns='" + ns + "' action='session-initiate' sid='" + sid + "' initiator='" + PEER + "'>"
         + contents + "</jingle>";
}

// The smallest offer Bob accepts as it stands: one PCMU codec and a transport with credentials but
// no candidates. Tests refer to its content by the name "voice" and the creator "initiator".
const std::string AUDIO_CONTENT = "<content name='voice' creator='initiator' senders='both'>"
                                  "<description xmlns='urn:xmpp:jingle:apps:rtp:1' media='audio'>"
                                  "<payload-type id='0' name='PCMU' clockrate='8000'/></description>"
                                  "<transport xmlns='urn:xmpp:jingle:transports:ice-udp:1' ufrag='x' "
                                  "pwd='y'/></content>";

TEST_F (JingleCall, OfferAcceptTerminateInEachXepDialect)
{
  // Both rounds use the same clients, so session and event counts are compared with their values
  // at the start of the round, not with fixed numbers.
  for (MuvexJingleDialect dialect : { MUVEX_JINGLE_DIALECT_STANDARD, MUVEX_JINGLE_DIALECT_DRAFT })
    {
      SCOPED_TRACE (dialect);
      size_t a0 = a_events.sessions.size (), b0 = b_events.sessions.size ();
      MuvexJingleSession *caller = offer (dialect);
      EXPECT_EQ (guint (MUVEX_JINGLE_STATE_INITIATE_SENT), session_state (caller));
      EXPECT_STREQ (ALICE, muvex_jingle_session_get_initiator (caller));
      ASSERT_EQ (a0 + 1, a_events.sessions.size ());
      MuvexJingleSession *callee = answer (b0);
      ASSERT_NE (nullptr, callee);
      ASSERT_EQ (b0 + 1, b_events.sessions.size ());
      // Both sides name the call by the same session id, while each has its own session object
      // whose peer is the other one.
      EXPECT_STREQ (muvex_jingle_session_get_sid (caller), muvex_jingle_session_get_sid (callee));
      EXPECT_STREQ (ALICE, muvex_jingle_session_get_peer_jid (callee));
      EXPECT_STREQ ("desk", muvex_jingle_session_get_peer_resource (callee));
      EXPECT_EQ (dialect, muvex_jingle_session_get_dialect (callee));
      ASSERT_TRUE (poll_until ([&] {
        return session_state (caller) == MUVEX_JINGLE_STATE_ACTIVE
               && session_state (callee) == MUVEX_JINGLE_STATE_ACTIVE;
      }));

      /* Each side has the other's description and candidates. */
      GList *bc = muvex_jingle_session_get_contents (callee);
      ASSERT_EQ (1u, g_list_length (bc));
      // Only the list is freed on the next line; the content stays valid because the session still
      // holds it.
      MuvexJingleContent *content = MUVEX_JINGLE_CONTENT (bc->data);
      g_list_free (bc);
      // The offer gave no name, so the content is called after its media type.
      EXPECT_STREQ ("Audio", muvex_jingle_content_get_name (content));
      EXPECT_FALSE (muvex_jingle_content_is_created_by_us (content));
      EXPECT_TRUE (muvex_jingle_content_creator_is_initiator (content));
      MuvexJingleMediaDescription *remote
          = muvex_jingle_media_rtp_get_remote_media_description (MUVEX_JINGLE_MEDIA_RTP (content));
      ASSERT_NE (nullptr, remote);
      ASSERT_EQ (2u, g_list_length (remote->codecs));
      auto *pcmu = static_cast<JingleMediaRtpCodec *> (remote->codecs->data);
      // The codecs keep the order of the description, so the first is PCMU with id 0 and a rate of
      // 8000. The draft dialect writes that rate under another attribute name, and it must arrive
      // the same.
      EXPECT_EQ (0u, pcmu->id);
      EXPECT_STREQ ("PCMU", pcmu->name);
      EXPECT_EQ (8000u, pcmu->clockrate);
      // Over ICE-UDP the candidates need not be there yet when the call is active, so they are
      // waited for. RawUdpCallCarriesCandidatesInOfferAndAnswer can check them at once.
      ASSERT_TRUE (poll_until (
          [&] { return g_list_length (muvex_jingle_content_get_remote_candidates (content)) == 2; }));
      gchar *ufrag = nullptr, *pwd = nullptr;
      // On Bob's content these are the values that came with Alice's candidates: "ua" from offer,
      // not the "ub" he set for himself.
      ASSERT_TRUE (muvex_jingle_content_get_credentials (content, &ufrag, &pwd));
      EXPECT_STREQ ("ua", ufrag);
      EXPECT_STREQ ("pw", pwd);
      GList *ac = muvex_jingle_session_get_contents (caller);
      // answer adds one candidate per content, so Alice ends up with one while Bob has two.
      ASSERT_TRUE (poll_until ([&] {
        return g_list_length (muvex_jingle_content_get_remote_candidates (MUVEX_JINGLE_CONTENT (ac->data)))
               == 1;
      }));
      EXPECT_EQ (
          guint (MUVEX_JINGLE_CONTENT_STATE_ACCEPTED), content_state (MUVEX_JINGLE_CONTENT (ac->data)));
      g_list_free (ac);

      /* Alice hangs up: Bob learns the reason where the dialect has one. */
      int before = b_events.terminated;
      // The reason passed in is UNKNOWN, but for a call that was active it is reported as SUCCESS.
      // For a session that was never sent it becomes CANCEL, as
      // TerminatingWhatNeverWasSentSendsNothing shows.
      EXPECT_TRUE (muvex_jingle_session_terminate (caller, MUVEX_JINGLE_REASON_UNKNOWN, "bye", nullptr));
      // The local side is ended as soon as the call returns, without waiting for an answer from
      // the peer.
      EXPECT_EQ (guint (MUVEX_JINGLE_STATE_ENDED), session_state (caller));
      EXPECT_TRUE (a_events.terminated_locally);
      EXPECT_EQ (guint (MUVEX_JINGLE_REASON_SUCCESS), a_events.terminated_reason);
      ASSERT_TRUE (poll_until ([&] { return b_events.terminated > before; }));
      EXPECT_FALSE (b_events.terminated_locally);
      // The draft dialect carries no reason, so Bob sees UNKNOWN there and the text is not
      // compared.
      if (dialect == MUVEX_JINGLE_DIALECT_STANDARD)
        {
          EXPECT_EQ (guint (MUVEX_JINGLE_REASON_SUCCESS), b_events.terminated_reason);
          EXPECT_EQ ("bye", b_events.terminated_text);
        }
      else
        EXPECT_EQ (guint (MUVEX_JINGLE_REASON_UNKNOWN), b_events.terminated_reason);
    }
  // Both rounds are joined into one text, so each check below needs its fragment in at least one
  // message of either dialect.
  std::string all;
  for (auto &x : router.log)
    all += x + "\n";
  /* The responder said it rings, then that the call is active, in the
   * standard dialect only. */
  EXPECT_TRUE (contains (all, "<ringing xmlns=\"urn:xmpp:jingle:apps:rtp:info:1\"/>")) << all;
  EXPECT_TRUE (contains (all, "<active xmlns=\"urn:xmpp:jingle:apps:rtp:info:1\"/>")) << all;
  EXPECT_TRUE (contains (all, "<reason><success/><text>bye</text></reason>")) << all;
  EXPECT_TRUE (contains (all, "description xmlns=\"" MUVEX_NS_JINGLE_DRAFT_AUDIO "\"")) << all;
  // The draft description writes "rate" where the standard one has "clockrate".
  EXPECT_TRUE (contains (all, "rate=\"8000\"")) << all;
}

TEST_F (JingleCall, RawUdpCallCarriesCandidatesInOfferAndAnswer)
{
  MuvexJingleSession *caller = offer (MUVEX_JINGLE_DIALECT_STANDARD, MUVEX_NS_JINGLE_TRANSPORT_RAWUDP);
  MuvexJingleSession *callee = answer ();
  ASSERT_NE (nullptr, callee);
  ASSERT_TRUE (poll_until ([&] { return session_state (caller) == MUVEX_JINGLE_STATE_ACTIVE; }));
  GList *bc = muvex_jingle_session_get_contents (callee);
  GList *remote = muvex_jingle_content_get_remote_candidates (MUVEX_JINGLE_CONTENT (bc->data));
  // These are checked without waiting: in this transport the candidates are part of the offer
  // itself, so they are present once the session exists.
  ASSERT_EQ (2u, g_list_length (remote));
  auto *c = static_cast<MuvexJingleCandidate *> (remote->data);
  EXPECT_STREQ ("127.0.0.1", c->address);
  // The values are those host_candidates gives by default for its first candidate; offer passes no
  // port.
  EXPECT_EQ (4000, c->port);
  EXPECT_STREQ ("f0", c->id);
  EXPECT_EQ (1, c->preference);
  EXPECT_EQ (MUVEX_JINGLE_TRANSPORT_RAW_UDP,
      muvex_jingle_content_get_transport_type (MUVEX_JINGLE_CONTENT (bc->data)));
  g_list_free (bc);
  GList *ac = muvex_jingle_session_get_contents (caller);
  // The other direction works the same way: the one candidate from answer came inside the
  // session-accept.
  EXPECT_EQ (
      1u, g_list_length (muvex_jingle_content_get_remote_candidates (MUVEX_JINGLE_CONTENT (ac->data))));
  g_list_free (ac);
}

// Checks muvex_jingle_session_detect alone: it reads a stanza and needs neither client nor
// session.
TEST (JingleDetect, DialectsActionsAndIds)
{
  // A null sid means that the stanza must not be recognised at all. Among the Google offers the
  // transport child decides: with the p2p transport g1 is the p2p dialect, without it g2 is
  // legacy. For g3 the same child does not help, since "reject" still gives legacy. "reject" maps
  // to terminate and "candidates" to transport-info. An action nobody knows still yields its sid,
  // with the action UNKNOWN, so that it can be answered with an error.
  struct Case {
    const char *xml;
    const char *sid;
    MuvexJingleAction action;
    MuvexJingleDialect dialect;
  } cases[] = {
    { "<iq type='set' from='a@b/c' to='d@e/f'><jingle xmlns='urn:xmpp:"
      "jingle:1' action='session-initiate' sid='s1'/></iq>",
        "s1", MUVEX_JINGLE_ACTION_SESSION_INITIATE, MUVEX_JINGLE_DIALECT_STANDARD },
    { "<iq type='set' from='a@b/c' to='d@e/f'><jingle xmlns='" MUVEX_NS_JINGLE_DRAFT
      "' action='transport-info' sid='s2'/></iq>",
        "s2", MUVEX_JINGLE_ACTION_TRANSPORT_INFO, MUVEX_JINGLE_DIALECT_DRAFT },
    { "<iq type='set' from='a@b/c' to='d@e/f'><session xmlns='" MUVEX_NS_GOOGLE_SESSION
      "' type='initiate' id='g1'><description "
      "xmlns='" MUVEX_NS_GOOGLE_SESSION_PHONE "'/><transport xmlns='" MUVEX_NS_GOOGLE_TRANSPORT_P2P
      "'/></session></iq>",
        "g1", MUVEX_JINGLE_ACTION_SESSION_INITIATE, MUVEX_JINGLE_DIALECT_GTALK_P2P },
    { "<iq type='set' from='a@b/c' to='d@e/f'><session xmlns='" MUVEX_NS_GOOGLE_SESSION
      "' type='initiate' id='g2'><description "
      "xmlns='" MUVEX_NS_GOOGLE_SESSION_PHONE "'/></session></iq>",
        "g2", MUVEX_JINGLE_ACTION_SESSION_INITIATE, MUVEX_JINGLE_DIALECT_GTALK_LEGACY },
    { "<iq type='set' from='a@b/c' to='d@e/f'><session xmlns='" MUVEX_NS_GOOGLE_SESSION
      "' type='reject' id='g3'><description "
      "xmlns='" MUVEX_NS_GOOGLE_SESSION_VIDEO "'/><transport xmlns='" MUVEX_NS_GOOGLE_TRANSPORT_P2P
      "'/></session></iq>",
        "g3", MUVEX_JINGLE_ACTION_SESSION_TERMINATE, MUVEX_JINGLE_DIALECT_GTALK_LEGACY },
    { "<iq type='set' from='a@b/c' to='d@e/f'><session xmlns='" MUVEX_NS_GOOGLE_SESSION
      "' type='candidates' id='g4'/></iq>",
        "g4", MUVEX_JINGLE_ACTION_TRANSPORT_INFO, MUVEX_JINGLE_DIALECT_GTALK_LEGACY },
    { "<iq type='set' from='a@b/c' to='d@e/f'><jingle xmlns='urn:xmpp:"
      "jingle:1' action='dance' sid='s3'/></iq>",
        "s3", MUVEX_JINGLE_ACTION_UNKNOWN, MUVEX_JINGLE_DIALECT_STANDARD },
    /* Not Jingle set requests. */
    { "<iq type='get' from='a@b/c' to='d@e/f'><jingle xmlns='urn:xmpp:"
      "jingle:1' action='session-initiate' sid='s1'/></iq>",
        nullptr, MUVEX_JINGLE_ACTION_UNKNOWN, MUVEX_JINGLE_DIALECT_ERROR },
    { "<iq type='set' from='a@b/c'><jingle xmlns='urn:xmpp:jingle:1' "
      "action='session-initiate' sid='s1'/></iq>",
        nullptr, MUVEX_JINGLE_ACTION_UNKNOWN, MUVEX_JINGLE_DIALECT_ERROR },
    { "<iq type='set' from='a@b/c' to='d@e/f'><query xmlns='jabber:iq:"
      "roster'/></iq>",
        nullptr, MUVEX_JINGLE_ACTION_UNKNOWN, MUVEX_JINGLE_DIALECT_ERROR },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.xml);
      MuvexStanza *s = parse_stanza (c.xml);
      ASSERT_NE (nullptr, s);
      // Set to the values for failure first, so that a right answer below must have been written
      // by the detection.
      MuvexJingleAction action = MUVEX_JINGLE_ACTION_UNKNOWN;
      MuvexJingleDialect dialect = MUVEX_JINGLE_DIALECT_ERROR;
      // The sid is not freed, and it is compared before the stanza is released.
      const gchar *sid = muvex_jingle_session_detect (s, &action, &dialect);
      if (c.sid == nullptr)
        EXPECT_EQ (nullptr, sid);
      else
        {
          EXPECT_STREQ (c.sid, sid);
          EXPECT_EQ (c.action, action);
          EXPECT_EQ (c.dialect, dialect);
        }
      g_object_unref (s);
    }
}

// What the factory and the state machine answer to peers' requests.
TEST_F (JingleCall, RefusalsAndTheirErrorReplies)
{
  // Each case is a single request that must be refused. They range from sessions that do not
  // exist, through contents with one part missing or unsupported, to a sender that is no JID.
  // Apart from the flaw under test the offers are complete, so the message names that flaw and not
  // another.
  struct Case {
    const char *what;
    // Each offer has a session id of its own, so a session left behind by one case could not
    // change the result of the next.
    std::string jingle;
    std::string from;
    std::string expect; // substring of the error, "" for a result
  } cases[] = {
    { "action for an unknown session", "<jingle xmlns='urn:xmpp:jingle:1' action='session-info' sid='zz'/>",
        PEER, "item-not-found/urn:xmpp:jingle:errors:1:2: session zz is unknown" },
    { "unknown action for no session", "<jingle xmlns='urn:xmpp:jingle:1' action='session-dance' sid='u1'/>",
        PEER,
        "item-not-found/urn:xmpp:jingle:errors:1:2: session u1 is "
        "unknown" },
    { "content without creator",
        initiate_xml ("u2", "<content name='x'><description xmlns='urn:xmpp:"
                            "jingle:apps:rtp:1' media='audio'/><transport xmlns='urn:xmpp:"
                            "jingle:transports:ice-udp:1'/></content>"),
        PEER, "bad-request: 'creator' attribute missing" },
    { "content without name",
        initiate_xml ("u2b", "<content creator='initiator'><description "
                             "xmlns='urn:xmpp:jingle:apps:rtp:1' media='audio'/><transport "
                             "xmlns='urn:xmpp:jingle:transports:ice-udp:1'/></content>"),
        PEER, "bad-request: 'name' attribute unset" },
    { "content without transport",
        initiate_xml ("u2c", "<content name='x' creator='initiator'>"
                             "<description xmlns='urn:xmpp:jingle:apps:rtp:1' media='audio'/>"
                             "</content>"),
        PEER, "bad-request: missing required content attributes or elements" },
    { "unknown transport",
        initiate_xml ("u3", "<content name='x' creator='initiator'>"
                            "<description xmlns='urn:xmpp:jingle:apps:rtp:1' media='audio'/>"
                            "<transport xmlns='urn:example:pigeon'/></content>"),
        PEER, "bad-request: unsupported content transport" },
    { "unknown application before the call is set up",
        initiate_xml ("u4", "<content name='x' creator='initiator'>"
                            "<description xmlns='urn:example:unknown-media'/><transport "
                            "xmlns='urn:xmpp:jingle:transports:ice-udp:1'/></content>"),
        PEER, "bad-request: unsupported content type with ns urn:example:unknown-media" },
    { "senders none",
        initiate_xml ("u5", "<content name='x' creator='initiator' "
                            "senders='none'><description xmlns='urn:xmpp:jingle:apps:rtp:1' "
                            "media='audio'/><transport xmlns='urn:xmpp:jingle:transports:"
                            "ice-udp:1'/></content>"),
        PEER, "bad-request: invalid content senders" },
    { "media type missing",
        initiate_xml ("u6", "<content name='x' creator='initiator'>"
                            "<description xmlns='urn:xmpp:jingle:apps:rtp:1'/><transport "
                            "xmlns='urn:xmpp:jingle:transports:ice-udp:1'/></content>"),
        PEER, "bad-request: missing required media type attribute" },
    { "initiate without contents", initiate_xml ("u8", ""), PEER,
        "bad-request: session-initiate without contents" },
    { "sender that is no JID",
        "<jingle xmlns='urn:xmpp:jingle:1' action='session-initiate' "
        "sid='u7'/>",
        "@@bad", "Couldn't parse sender '@@bad': " },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.what);
      // The id "r" serves for all cases because each reply is taken before the next request goes
      // out.
      MuvexStanza *reply = from_peer (c.jingle, "r", c.from);
      ASSERT_NE (nullptr, reply);
      std::string err = reply_error (reply);
      // A substring is enough, since the JID error ends in a detail from the parser that the test
      // does not fix.
      EXPECT_TRUE (contains (err, c.expect)) << err;
      g_object_unref (reply);
    }
  /* The refused offers left no sessions behind and told nobody. */
  router.settle ();
  EXPECT_TRUE (b_events.sessions.empty ());
  for (auto &x : seen)
    EXPECT_FALSE (contains (x, "session-terminate")) << x;
}

TEST_F (JingleCall, StateMachineRefusesActionsOutOfOrder)
{
  MuvexStanza *reply = from_peer (initiate_xml ("o1", AUDIO_CONTENT));
  ASSERT_NE (nullptr, reply);
  // reply_error gives an empty string for a result, so this means that the offer was acknowledged.
  EXPECT_EQ ("", reply_error (reply));
  g_object_unref (reply);
  ASSERT_EQ (1u, b_events.sessions.size ());
  MuvexJingleSession *s = b_events.sessions[0];
  // Bob has not answered yet, so the session waits in INITIATED. The rest of the test checks that
  // none of the refused requests moves it from there.
  EXPECT_EQ (guint (MUVEX_JINGLE_STATE_INITIATED), session_state (s));

  /* A second initiate, and a content-add before the call is accepted. */
  for (const char *action : { "session-initiate", "content-add" })
    {
      SCOPED_TRACE (action);
      // Both requests carry a complete, valid content, so only the state of the session can be the
      // cause of the refusal.
      reply = from_peer (std::string ("<jingle xmlns='urn:xmpp:jingle:1' "
                                      "action='")
                         + action + "' sid='o1'>" + AUDIO_CONTENT + "</jingle>");
      std::string err = reply_error (reply);
      EXPECT_TRUE (contains (err, "unexpected-request/urn:xmpp:jingle:errors:1:0")) << err;
      EXPECT_TRUE (contains (err, std::string ("action '") + action + "' not allowed in current state"))
          << err;
      g_clear_object (&reply);
    }
  EXPECT_EQ (guint (MUVEX_JINGLE_STATE_INITIATED), session_state (s));

  /* An action the session does not know. */
  reply = from_peer ("<jingle xmlns='urn:xmpp:jingle:1' action="
                     "'session-dance' sid='o1'/>",
      "u");
  // For a known session an unknown action is a bad request. The same kind of action with an
  // unknown sid, case u1 in RefusalsAndTheirErrorReplies, gives item-not-found, because the
  // session is looked up first.
  EXPECT_TRUE (contains (reply_error (reply), "bad-request: unknown session action")) << reply_error (reply);
  g_clear_object (&reply);

  /* The same session id from someone else is not this session. */
  reply = from_peer ("<jingle xmlns='urn:xmpp:jingle:1' action="
                     "'session-terminate' sid='o1'/>",
      "x", "mallory@xmpp.test/r");
  ASSERT_NE (nullptr, reply);
  // The error goes back to the sender of the request, not to the peer of the session with that id.
  // Sessions are found by id and peer together, so a foreign terminate cannot reach this one.
  EXPECT_STREQ ("mallory@xmpp.test/r", muvex_stanza_get_to (reply));
  EXPECT_TRUE (contains (reply_error (reply), "session o1 is unknown"));
  g_clear_object (&reply);
  router.settle ();
  EXPECT_EQ (guint (MUVEX_JINGLE_STATE_INITIATED), session_state (s));
  EXPECT_EQ (0, b_events.terminated);

  /* A local session that sent nothing takes no accept. */
  MuvexJingleSession *fresh
      = muvex_jingle_factory_create_session (bob->factory, PEER, MUVEX_JINGLE_DIALECT_STANDARD, FALSE);
  // Built by hand with the sid of the fresh session and passed straight to the parser, since no
  // offer has told the peer this id.
  MuvexStanza *accept = parse_stanza (std::string ("<iq type='set' from='") + PEER + "' to='" + BOB
                                      + "'><jingle xmlns='urn:xmpp:jingle:1' "
                                        "action='session-accept' sid='"
                                      + muvex_jingle_session_get_sid (fresh) + "'/></iq>");
  GError *error = nullptr;
  // The session has sent no offer, so there is nothing to accept. The parser returns FALSE and
  // sets an out-of-order error, the kind that peers see as unexpected-request.
  EXPECT_FALSE (muvex_jingle_session_parse (fresh, MUVEX_JINGLE_ACTION_SESSION_ACCEPT, accept, &error));
  ASSERT_NE (nullptr, error);
  EXPECT_TRUE (g_error_matches (error, MUVEX_JINGLE_ERROR, MUVEX_JINGLE_ERROR_OUT_OF_ORDER));
  g_clear_error (&error);
  g_object_unref (accept);
}

TEST_F (JingleCall, DraftDialectHasNoSessionInfo)
{
  // A draft offer with one PCMA codec over raw UDP, which Bob takes like a standard one.
  MuvexStanza *reply = from_peer (initiate_xml ("d1",
      "<content name='x' "
      "creator='initiator'><description xmlns='" MUVEX_NS_JINGLE_DRAFT_AUDIO
      "'><payload-type id='8' name='PCMA' rate='8000'/></description>"
      "<transport xmlns='urn:xmpp:jingle:transports:raw-udp:1'/></content>",
      MUVEX_NS_JINGLE_DRAFT));
  EXPECT_EQ ("", reply_error (reply));
  g_clear_object (&reply);
  reply = from_peer ("<jingle xmlns='" MUVEX_NS_JINGLE_DRAFT "' action="
                     "'session-info' sid='d1'/>",
      "j2");
  // The session exists and the action is a known one; it is refused because of the dialect.
  // SessionInfoPayloads sends the same action in the standard dialect and gets a result.
  EXPECT_TRUE (contains (reply_error (reply), "bad-request: action 'session-info' unknown (using dialect 3)"))
      << reply_error (reply);
  g_clear_object (&reply);
  ASSERT_EQ (1u, b_events.contents.size ());
  auto *md
      = muvex_jingle_media_rtp_get_remote_media_description (MUVEX_JINGLE_MEDIA_RTP (b_events.contents[0]));
  ASSERT_NE (nullptr, md);
  // The offer wrote rate='8000', and it must end up in the same field as the standard clockrate.
  EXPECT_EQ (8000u, static_cast<JingleMediaRtpCodec *> (md->codecs->data)->clockrate);
}

TEST_F (JingleCall, SessionInfoPayloads)
{
  MuvexStanza *reply = from_peer (initiate_xml ("i1", AUDIO_CONTENT));
  g_clear_object (&reply);
  ASSERT_EQ (1u, b_events.sessions.size ());
  MuvexJingleSession *s = b_events.sessions[0];
  MuvexJingleContent *c = b_events.contents.at (0);

  // The cases run in order on one session, and each row's flags include what the rows before it
  // set, so rows cannot be moved freely. In the second row the known <ringing> takes effect
  // although the unknown <dance> beside it makes the reply an error. Muting "nosuch" fails and
  // leaves the mute of "voice" on. The last row shows that <active> clears ringing, hold and mute
  // together.
  struct Case {
    const char *payload;
    const char *error; // "" when accepted
    // How many times the remote state signal fires for this one request.
    int signals;
    gboolean ringing, hold, mute;
  } cases[] = {
    { "", "", 0, FALSE, FALSE, FALSE },
    { "<ringing xmlns='urn:xmpp:jingle:apps:rtp:info:1'/><dance xmlns="
      "'urn:xmpp:jingle:apps:rtp:info:1'/>",
        "<dance> is not known in namespace urn:xmpp:jingle:apps:rtp:info:1", 1, TRUE, FALSE, FALSE },
    { "<hold xmlns='urn:xmpp:jingle:apps:rtp:info:1'/>", "", 1, TRUE, TRUE, FALSE },
    { "<mute xmlns='urn:xmpp:jingle:apps:rtp:info:1' name='voice' "
      "creator='initiator'/>",
        "", 1, TRUE, TRUE, TRUE },
    { "<mute xmlns='urn:xmpp:jingle:apps:rtp:info:1' name='nosuch' "
      "creator='initiator'/>",
        "Content 'nosuch' (created by initiator) "
        "does not exist",
        0, TRUE, TRUE, TRUE },
    { "<other xmlns='urn:example'/>", "no recognized session-info payloads", 0, TRUE, TRUE, TRUE },
    { "<active xmlns='urn:xmpp:jingle:apps:rtp:info:1'/>", "", 1, FALSE, FALSE, FALSE },
  };
  int n = 0;
  for (const auto &k : cases)
    {
      SCOPED_TRACE (k.payload);
      // The counter runs through the whole test, so each case is measured by its difference.
      int before = b_events.remote_state_changed;
      reply = from_peer (std::string ("<jingle xmlns='urn:xmpp:jingle:1' "
                                      "action='session-info' sid='i1'>")
                             + k.payload + "</jingle>",
          "si" + std::to_string (n++));
      // Each case uses a new id, si0, si1 and so on, so a late reply to one cannot be taken for
      // the reply to another.
      ASSERT_NE (nullptr, reply);
      std::string err = reply_error (reply);
      if (k.error[0] == '\0')
        EXPECT_EQ ("", err);
      else
        EXPECT_TRUE (contains (err, k.error)) << err;
      g_object_unref (reply);
      EXPECT_EQ (k.signals, b_events.remote_state_changed - before);
      EXPECT_EQ (k.ringing, muvex_jingle_session_get_remote_ringing (s));
      EXPECT_EQ (k.hold, muvex_jingle_session_get_remote_hold (s));
      // Mute is a property of the content, while ringing and hold belong to the session, so it is
      // read from c.
      gboolean mute;
      g_object_get (c, "remote-mute", &mute, NULL);
      EXPECT_EQ (k.mute, mute);
    }
}

// Covers the race where the user answers just as the caller withdraws. The application still holds
// the session pointer and calls accept on it.
TEST_F (JingleCall, AnsweringACallThePeerEndedDoesNothing)
{
  MuvexStanza *reply = from_peer (initiate_xml ("late", AUDIO_CONTENT));
  g_clear_object (&reply);
  ASSERT_EQ (1u, b_events.sessions.size ());
  MuvexJingleSession *s = b_events.sessions[0];
  reply = from_peer ("<jingle xmlns='urn:xmpp:jingle:1' action="
                     "'content-remove' sid='late'><content name='voice' "
                     "creator='initiator'/></jingle>",
      "j2");
  EXPECT_EQ ("", reply_error (reply));
  g_clear_object (&reply);
  // The offer had a single content, so removing it ends the session without a session-terminate.
  EXPECT_EQ (guint (MUVEX_JINGLE_STATE_ENDED), session_state (s));
  // Accepting an ended session must be harmless: it neither fails nor brings the session back.
  muvex_jingle_session_accept (s);
  EXPECT_EQ (guint (MUVEX_JINGLE_STATE_ENDED), session_state (s));
  router.settle ();
  for (auto &x : seen)
    EXPECT_FALSE (contains (x, "session-accept")) << x;
}

// A session that exists only locally has no counterpart at the peer, so ending it must be visible
// to the application but not on the wire.
TEST_F (JingleCall, TerminatingWhatNeverWasSentSendsNothing)
{
  MuvexJingleSession *s
      = muvex_jingle_factory_create_session (alice->factory, PEER, MUVEX_JINGLE_DIALECT_STANDARD, FALSE);
  ASSERT_EQ (1u, a_events.sessions.size ());
  EXPECT_TRUE (muvex_jingle_session_terminate (s, MUVEX_JINGLE_REASON_UNKNOWN, "never mind", nullptr));
  EXPECT_EQ (1, a_events.terminated);
  EXPECT_TRUE (a_events.terminated_locally);
  // UNKNOWN becomes CANCEL here because the call was never set up; an active call gives SUCCESS
  // instead.
  EXPECT_EQ (guint (MUVEX_JINGLE_REASON_CANCEL), a_events.terminated_reason);
  EXPECT_EQ ("never mind", a_events.terminated_text);
  /* Terminating again changes nothing. */
  EXPECT_TRUE (muvex_jingle_session_terminate (s, MUVEX_JINGLE_REASON_BUSY, nullptr, nullptr));
  // The second call returned TRUE although it did nothing, and it raised no second signal. Its
  // BUSY comes too late to replace the first reason.
  EXPECT_EQ (1, a_events.terminated);
  // The session's peer is not a client of the router, so any stanza sent to it would come out
  // here.
  EXPECT_EQ (nullptr, router.next_outside (300));
}

// Names must be unique within a session, because peers refer to contents by them.
TEST_F (JingleCall, UnnamedContentsAreNumbered)
{
  MuvexJingleSession *s
      = muvex_jingle_factory_create_session (alice->factory, PEER, MUVEX_JINGLE_DIALECT_STANDARD, FALSE);
  std::vector<std::string> names;
  // The second round passes "" and the others null, which must be treated alike. The first audio
  // content is "Audio" and the next ones get _2 and _3. The video content starts from its own word
  // and needs no number.
  for (int i = 0; i < 3; i++)
    names.push_back (muvex_jingle_content_get_name (
        muvex_jingle_session_add_content (s, MUVEX_JINGLE_MEDIA_TYPE_AUDIO, MUVEX_JINGLE_CONTENT_SENDERS_BOTH,
            i == 1 ? "" : nullptr, MUVEX_NS_JINGLE_RTP, MUVEX_NS_JINGLE_TRANSPORT_ICEUDP)));
  names.push_back (muvex_jingle_content_get_name (
      muvex_jingle_session_add_content (s, MUVEX_JINGLE_MEDIA_TYPE_VIDEO, MUVEX_JINGLE_CONTENT_SENDERS_BOTH,
          nullptr, MUVEX_NS_JINGLE_RTP, MUVEX_NS_JINGLE_TRANSPORT_ICEUDP)));
  EXPECT_EQ ((std::vector<std::string>{ "Audio", "Audio_2", "Audio_3", "Video" }), names);
  // All four contents are RTP, audio and video alike, so the session has this one type.
  EXPECT_EQ (MUVEX_TYPE_JINGLE_MEDIA_RTP, muvex_jingle_session_get_content_type (s));
}

// Runs through the life of contents in an active call: one is added and accepted, removed by the
// other side, one of an unknown kind is rejected, and at last the only one left is removed.
TEST_F (JingleCall, ContentsAddedRemovedAndRejectedDuringTheCall)
{
  MuvexJingleSession *caller = offer (MUVEX_JINGLE_DIALECT_STANDARD);
  MuvexJingleSession *callee = answer ();
  ASSERT_TRUE (poll_until ([&] {
    return session_state (callee) == MUVEX_JINGLE_STATE_ACTIVE
           && session_state (caller) == MUVEX_JINGLE_STATE_ACTIVE;
  }));

  /* Alice adds video: Bob sees it offered and accepts it. */
  size_t known = b_events.contents.size ();
  // Until the content has a description and candidates it is not offered; the SENT state is
  // checked after both have been given.
  MuvexJingleContent *video = muvex_jingle_session_add_content (caller, MUVEX_JINGLE_MEDIA_TYPE_VIDEO,
      MUVEX_JINGLE_CONTENT_SENDERS_BOTH, nullptr, MUVEX_NS_JINGLE_RTP, MUVEX_NS_JINGLE_TRANSPORT_ICEUDP);
  MuvexJingleMediaDescription *md = muvex_jingle_media_description_new ();
  md->codecs = g_list_append (nullptr, jingle_media_rtp_codec_new (96, "H264", 90000, 0, nullptr));
  // The description is handed over here, so the variable can be used again for Bob's one below.
  ASSERT_TRUE (
      jingle_media_rtp_set_local_media_description (MUVEX_JINGLE_MEDIA_RTP (video), md, TRUE, nullptr));
  muvex_jingle_content_add_candidates (video, host_candidates ("uv", 1));
  EXPECT_EQ (guint (MUVEX_JINGLE_CONTENT_STATE_SENT), content_state (video));
  // Bob's list already holds the audio content of the call, so the wait is for one more than
  // before.
  ASSERT_TRUE (poll_until ([&] { return b_events.contents.size () > known; }));
  MuvexJingleContent *their_video = b_events.contents.back ();
  EXPECT_STREQ ("Video", muvex_jingle_content_get_name (their_video));
  guint media;
  // The property is written through a pointer to guint, so the variable must have exactly that
  // type.
  g_object_get (their_video, "media-type", &media, NULL);
  EXPECT_EQ (guint (MUVEX_JINGLE_MEDIA_TYPE_VIDEO), media);
  md = muvex_jingle_media_description_new ();
  md->codecs = g_list_append (nullptr, jingle_media_rtp_codec_new (96, "H264", 90000, 0, nullptr));
  jingle_media_rtp_set_local_media_description (MUVEX_JINGLE_MEDIA_RTP (their_video), md, TRUE, nullptr);
  // With a description set and the transport connected, Bob's side accepts the content by itself;
  // the test makes no accept call for it.
  muvex_jingle_content_set_transport_state (their_video, MUVEX_JINGLE_TRANSPORT_STATE_CONNECTED);
  ASSERT_TRUE (poll_until ([&] { return content_state (video) == MUVEX_JINGLE_CONTENT_STATE_ACCEPTED; }));

  /* Bob removes it again: it goes on both sides, the call stays. */
  g_object_ref (video);
  // The test took its own reference to Alice's content before this, so that the pointer stays
  // valid when her session drops it.
  muvex_jingle_session_remove_content (callee, their_video);
  // Only the number of contents is checked: the audio one has to remain on each side, because an
  // empty session would end.
  ASSERT_TRUE (poll_until ([&] {
    GList *l = muvex_jingle_session_get_contents (caller);
    guint n = g_list_length (l);
    g_list_free (l);
    return n == 1;
  }));
  g_object_unref (video);
  ASSERT_TRUE (poll_until ([&] {
    GList *l = muvex_jingle_session_get_contents (callee);
    guint n = g_list_length (l);
    g_list_free (l);
    return n == 1;
  }));
  GList *l;
  EXPECT_EQ (guint (MUVEX_JINGLE_STATE_ACTIVE), session_state (caller));

  /* Content Bob cannot handle is acknowledged, then rejected. */
  router.log.clear ();
  MuvexNode *sess_node;
  // The session builds the frame, so the message carries the right peer, sid and action. sess_node
  // points into it, and the content is added by hand. Alice's session does not list this content,
  // since add_content was not used.
  MuvexStanza *add = muvex_jingle_session_new_message (caller, MUVEX_JINGLE_ACTION_CONTENT_ADD, &sess_node);
  muvex_node_add_build (sess_node, '(', "content", '@', "name", "tele", '@', "creator", "initiator", '(',
      "description", ':', "urn:example:unknown-media", ')', ')', 0);
  Pending sent;
  // Sent through the porter with its own pending result, because the test wants to see the plain
  // reply as well as the later content-reject.
  muvex_porter_send_iq_async (muvex_session_get_porter (alice->session), add, nullptr, on_done, &sent);
  g_object_unref (add);
  ASSERT_TRUE (sent.wait ());
  MuvexStanza *result
      = muvex_porter_send_iq_finish (muvex_session_get_porter (alice->session), sent.res, nullptr);
  // The reply itself is a result. Before the call is set up, the same unknown description in an
  // offer is answered with an error, as case u4 shows; in a running call the refusal comes as a
  // message of its own.
  EXPECT_EQ ("", reply_error (result));
  g_clear_object (&result);
  ASSERT_TRUE (poll_until ([&] {
    for (auto &x : router.log)
      if (contains (x, "action=\"content-reject\""))
        return true;
    return false;
  }));
  for (auto &x : router.log)
    {
      // The rejection must name the content by name and creator, the pair that identifies it. The
      // creator is "initiator" because Alice started the call.
      if (contains (x, "action=\"content-reject\""))
        {
          EXPECT_TRUE (contains (x, "<content name=\"tele\" "
                                    "creator=\"initiator\"/>"))
              << x;
        }
    }

  /* Removing the last content ends the call. */
  l = muvex_jingle_session_get_contents (caller);
  // The list still holds the cells while its first content is read, so it is freed after the
  // removal.
  muvex_jingle_session_remove_content (caller, MUVEX_JINGLE_CONTENT (l->data));
  g_list_free (l);
  EXPECT_EQ (guint (MUVEX_JINGLE_STATE_ENDED), session_state (caller));
  // Alice's side ends at once, Bob's when her message has reached him.
  ASSERT_TRUE (poll_until ([&] { return session_state (callee) == MUVEX_JINGLE_STATE_ENDED; }));
}

TEST_F (JingleCall, PeerRejectsAContent)
{
  MuvexStanza *reply = from_peer (initiate_xml ("c1", AUDIO_CONTENT));
  g_clear_object (&reply);
  // at() throws when the offer made no session, so the test stops here instead of using a bad
  // element.
  MuvexJingleSession *s = b_events.sessions.at (0);
  MuvexJingleContent *c = b_events.contents.at (0);
  // The rejection removes the content from the session. The reference keeps the object alive, so
  // that comparing its pointer afterwards is meaningful.
  g_object_ref (c);
  reply = from_peer ("<jingle xmlns='urn:xmpp:jingle:1' action="
                     "'content-reject' sid='c1'><reason><busy/></reason><content "
                     "name='voice' creator='initiator'/></jingle>",
      "j2");
  EXPECT_EQ ("", reply_error (reply));
  g_clear_object (&reply);
  ASSERT_EQ (1u, b_events.rejected.size ());
  EXPECT_EQ (c, b_events.rejected[0].first);
  // The reason comes from the <busy/> element in the request and is passed on with the signal.
  EXPECT_EQ (guint (MUVEX_JINGLE_REASON_BUSY), b_events.rejected[0].second);
  g_object_unref (c);
  /* That was the only content: the call is over. */
  EXPECT_EQ (guint (MUVEX_JINGLE_STATE_ENDED), session_state (s));
}

// Alice's local hold must show up as the remote hold of Bob's session, and taking it back must
// clear it there.
TEST_F (JingleCall, HoldIsAnnouncedInTheStandardDialect)
{
  MuvexJingleSession *caller = offer (MUVEX_JINGLE_DIALECT_STANDARD);
  answer ();
  ASSERT_TRUE (poll_until ([&] { return session_state (caller) == MUVEX_JINGLE_STATE_ACTIVE; }));
  MuvexJingleSession *callee = b_events.sessions.at (0);
  // Messages during the setup may already have raised this counter, so it is read just before the
  // hold.
  int before = b_events.remote_state_changed;
  muvex_jingle_session_set_local_hold (caller, TRUE);
  ASSERT_TRUE (poll_until ([&] { return muvex_jingle_session_get_remote_hold (callee); }));
  EXPECT_GT (b_events.remote_state_changed, before);
  muvex_jingle_session_set_local_hold (caller, FALSE);
  ASSERT_TRUE (poll_until ([&] { return !muvex_jingle_session_get_remote_hold (callee); }));
}

// Session ids are chosen by the caller, so two callers may pick the same one. A session is
// therefore known by its id together with its peer.
TEST_F (JingleCall, SameSessionIdFromTwoPeersMakesTwoSessions)
{
  for (const char *from : { PEER, "other@xmpp.test/r" })
    {
      MuvexStanza *reply = from_peer (initiate_xml ("same", AUDIO_CONTENT), "t", from);
      EXPECT_EQ ("", reply_error (reply));
      g_clear_object (&reply);
    }
  ASSERT_EQ (2u, b_events.sessions.size ());
  EXPECT_NE (b_events.sessions[0], b_events.sessions[1]);
  EXPECT_STREQ ("other@xmpp.test/r", muvex_jingle_session_get_peer_jid (b_events.sessions[1]));
}

TEST_F (JingleCall, GeneratedSessionIdsAreDecimalAndUnique)
{
  // A set drops repeated values, so the size of 50 at the end means that no id came twice.
  std::set<std::string> ids;
  for (int i = 0; i < 50; i++)
    {
      // The sessions stay open until TearDown, so each new id is made while the earlier ones are
      // still in use with the same peer.
      MuvexJingleSession *s
          = muvex_jingle_factory_create_session (alice->factory, PEER, MUVEX_JINGLE_DIALECT_STANDARD, FALSE);
      std::string sid = muvex_jingle_session_get_sid (s);
      // The lengths follow from the range checked below: 1000000 has 7 digits, and the numbers
      // just under 2147483647 have 10.
      EXPECT_GE (sid.size (), 7u);
      EXPECT_LE (sid.size (), 10u);
      // This check comes before std::stoull, which would accept leading blanks or a sign and would
      // throw on text without a number.
      EXPECT_EQ (std::string::npos, sid.find_first_not_of ("0123456789"));
      EXPECT_GE (std::stoull (sid), 1000000ull);
      EXPECT_LT (std::stoull (sid), 2147483647ull);
      ids.insert (sid);
    }
  EXPECT_EQ (50u, ids.size ());
}

// The factory must take only Jingle requests from the porter. What it leaves alone is answered
// with service-unavailable, as for any request that nobody handles.
TEST_F (JingleCall, NonJingleSetsAreLeftToOthers)
{
  router.deliver (BOB, std::string ("<iq type='set' id='q1' from='") + PEER + "' to='" + BOB
                           + "'><query xmlns='urn:example:q'/></iq>");
  MuvexStanza *reply = next_reply ("q1");
  EXPECT_TRUE (contains (reply_error (reply), "service-unavailable")) << reply_error (reply);
  g_clear_object (&reply);
  /* Once stopped, the factory sees no Jingle at all. */
  muvex_jingle_factory_stop (bob->factory);
  // A valid offer now gets the same answer as the foreign query above, and no session is made for
  // it.
  reply = from_peer (initiate_xml ("st", AUDIO_CONTENT), "q2");
  EXPECT_TRUE (contains (reply_error (reply), "service-unavailable"));
  g_clear_object (&reply);
  EXPECT_TRUE (b_events.sessions.empty ());
}

// Google dialects: the legacy and p2p session protocols.
TEST_F (JingleCall, GoogleWebmailInitiateIsEchoed)
{
  // In place before the offer arrives, since the reply to that very offer is what the test looks
  // at.
  b_events.quirks.push_back ("\agoogle-webmail-client");
  // Kept in a variable because it is sent twice, the second time under another session id.
  std::string session = "<session xmlns='" MUVEX_NS_GOOGLE_SESSION "' "
                        "type='initiate' id='w1' initiator='"
                        + std::string (PEER)
                        + "'>"
                          "<description xmlns='" MUVEX_NS_GOOGLE_SESSION_PHONE "'>"
                          "<payload-type id='0' name='PCMU' clockrate='8000'/></description>"
                          "<transport xmlns='" MUVEX_NS_GOOGLE_TRANSPORT_P2P "'/></session>";
  MuvexStanza *reply = from_peer (session, "w");
  ASSERT_NE (nullptr, reply);
  std::string xml = stanza_xml (reply);
  EXPECT_TRUE (contains (xml, "type=\"result\"")) << xml;
  // The result is not empty: it contains the session element again, with its type, id and
  // initiator and the description inside.
  EXPECT_TRUE (
      contains (xml, "<session type=\"initiate\" id=\"w1\" "
                     "initiator=\"peer@xmpp.test/r\" xmlns=\"" MUVEX_NS_GOOGLE_SESSION "\"><description"))
      << xml;
  g_object_unref (reply);
  ASSERT_EQ (1u, b_events.sessions.size ());
  MuvexJingleSession *s = b_events.sessions[0];
  MuvexJingleContent *c = b_events.contents.at (0);
  // The p2p transport in the offer makes this the p2p dialect, which has no means to add or remove
  // contents during a call.
  EXPECT_EQ (MUVEX_JINGLE_DIALECT_GTALK_P2P, muvex_jingle_session_get_dialect (s));
  EXPECT_FALSE (muvex_jingle_session_can_modify_contents (s));
  /* An initiate without an id is taken but cannot be answered. */
  MuvexLog capture;
  // from_peer cannot be used, as it waits for a reply by id. The replace call changes session
  // itself from "w1" to "w0", so this offer opens a second session and does not hit the first.
  router.deliver (BOB, "<iq type='set' from='" + std::string (PEER) + "' to='" + BOB + "'>"
                           + session.replace (session.find ("w1"), 2, "w0") + "</iq>");
  ASSERT_TRUE (poll_until ([&] { return b_events.sessions.size () == 2; }));
  // Lines are expected to be absent; lines[0] is evaluated only when the check fails, and then
  // there is at least one.
  EXPECT_TRUE (capture.lines.empty ()) << capture.lines[0];

  /* In this dialect the transport is accepted in a message of its own. */
  MuvexStanza *ta = router.next_outside ();
  // The empty p2p transport in this message is the acceptance; it is not part of the reply to the
  // offer.
  ASSERT_NE (nullptr, ta);
  xml = stanza_xml (ta);
  EXPECT_TRUE (contains (xml, "type=\"transport-accept\"")) << xml;
  EXPECT_TRUE (contains (xml, "<transport xmlns=\"" MUVEX_NS_GOOGLE_TRANSPORT_P2P "\"/>")) << xml;
  g_object_unref (ta);

  /* "candidates" from a p2p peer means it speaks the legacy protocol. */
  EXPECT_STREQ ("gtalk", muvex_jingle_content_get_name (c));
  reply = from_peer ("<session xmlns='" MUVEX_NS_GOOGLE_SESSION "' "
                     "type='candidates' id='w1'><candidate name='rtp' address='10.0.0.1' "
                     "port='1000' preference='0.5' username='u' protocol='udp' "
                     "generation='0' password='p' type='local' network='0'/></session>",
      "w2");
  EXPECT_EQ ("", reply_error (reply));
  g_clear_object (&reply);
  // The session switches from p2p to legacy in the middle of the call because of the action the
  // peer used, and the candidate in that same message is still taken.
  EXPECT_EQ (MUVEX_JINGLE_DIALECT_GTALK_LEGACY, muvex_jingle_session_get_dialect (s));
  GList *remote = muvex_jingle_content_get_remote_candidates (c);
  ASSERT_EQ (1u, g_list_length (remote));
  // The Google protocols write the preference as a fraction, while the candidate holds an integer:
  // 0.5 becomes 32768, half of 65536.
  EXPECT_EQ (32768, static_cast<MuvexJingleCandidate *> (remote->data)->preference);

  /* "reject" ends the call like "terminate". */
  reply = from_peer ("<session xmlns='" MUVEX_NS_GOOGLE_SESSION "' "
                     "type='reject' id='w1'/>",
      "w3");
  EXPECT_EQ ("", reply_error (reply));
  g_clear_object (&reply);
  // The detection maps "reject" to the terminate action, so the session ends although it was never
  // accepted.
  EXPECT_EQ (guint (MUVEX_JINGLE_STATE_ENDED), session_state (s));
}

TEST_F (JingleCall, GoogleLegacyVideoCallHasTwoContents)
{
  // There is one description with codecs of two kinds. The ISAC payload has the phone namespace,
  // while the H264 one inherits the video namespace. This alone tells which content each codec
  // belongs to. There is no transport child, so the offer is in the legacy dialect.
  std::string session = "<session xmlns='" MUVEX_NS_GOOGLE_SESSION "' "
                        "type='initiate' id='v1' initiator='"
                        + std::string (PEER)
                        + "'>"
                          "<description xmlns='" MUVEX_NS_GOOGLE_SESSION_VIDEO "'>"
                          "<payload-type xmlns='" MUVEX_NS_GOOGLE_SESSION_PHONE "' id='103' "
                          "name='ISAC' clockrate='16000'/>"
                          "<payload-type id='97' name='H264' width='320' height='240'/>"
                          "</description></session>";
  MuvexStanza *reply = from_peer (session, "v");
  EXPECT_EQ ("", reply_error (reply));
  g_clear_object (&reply);
  ASSERT_EQ (1u, b_events.sessions.size ());
  ASSERT_EQ (2u, b_events.contents.size ());
  // Name and codec expected for each content. The offer names none, so both names are made on
  // Bob's side.
  struct {
    const char *name;
    const char *codec;
  } expect[] = { { "video", "H264" }, { "audio", "ISAC" } };
  for (int i = 0; i < 2; i++)
    {
      MuvexJingleContent *c = nullptr;
      // Contents are searched by name, so the test does not depend on the order in which the two
      // were announced.
      for (auto *k : b_events.contents)
        if (!g_strcmp0 (expect[i].name, muvex_jingle_content_get_name (k)))
          c = k;
      ASSERT_NE (nullptr, c) << expect[i].name;
      // The offer had no transport element. The namespace is then an empty string, not null, which
      // STREQ would tell apart.
      EXPECT_STREQ ("", muvex_jingle_content_get_transport_ns (c));
      auto *md = muvex_jingle_media_rtp_get_remote_media_description (MUVEX_JINGLE_MEDIA_RTP (c));
      // One codec in each content shows that neither received the payload of the other.
      ASSERT_EQ (1u, g_list_length (md->codecs));
      EXPECT_STREQ (expect[i].codec, static_cast<JingleMediaRtpCodec *> (md->codecs->data)->name);
    }
}

} // namespace
