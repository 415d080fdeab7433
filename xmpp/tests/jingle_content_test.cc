// Jingle contents, their transports and RTP descriptions, each seen from
// a client whose peer the test plays.
#include "jingle-fixture.h"

namespace {

const char *const BOB = "bob@xmpp.test/desk";
// PEER isn't a client of the router, so what Bob sends there ends up in router.outside, where the
// test reads and answers it by hand.
const char *const PEER = "peer@xmpp.test/r";

// Bob is a client with the library behind him, and the test plays the peer. send delivers one
// request and picks out its reply; collect returns what Bob said besides; acknowledge_all answers
// it. The three share sent and pending_iqs, so nothing that arrives while send waits for its reply
// is lost.
class JinglePeer : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    bob = &router.add (BOB);
    events.watch_factory (bob->factory);
  }

  /* Bob's Google candidates for two components go out as one message
   * per component, each candidate written whole. */
  void candidates_sent_per_component ();

  void
  TearDown () override
  {
    // Sessions are ended here, while the router still reads, and the short settle lets the
    // resulting stanzas go out before the members are destroyed.
    for (auto *s : events.sessions)
      muvex_jingle_session_terminate (s, MUVEX_JINGLE_REASON_UNKNOWN, nullptr, nullptr);
    router.settle (50);
  }

  // The peer sends @jingle to Bob; Bob's reply, or nullptr.
  MuvexStanza *
  send (const std::string &jingle, const std::string &id = "p")
  {
    // The id ties the reply to the request: another stanza that comes first is put aside, its text
    // in sent and its id in pending_iqs. A test sending more than one request should pick a new id
    // for each, so that an old reply isn't taken for the new one.
    router.deliver (BOB, "<iq type='set' id='" + id + "' from='" + std::string (PEER) + "' to='" + BOB + "'>"
                             + jingle + "</iq>");
    for (;;)
      {
        MuvexStanza *s = router.next_outside ();
        // No stanza came within next_outside's five seconds. The limit applies to each wait, so
        // stanzas that keep coming extend it.
        if (s == nullptr)
          return nullptr;
        const gchar *sid = muvex_node_get_attribute (muvex_stanza_get_top_node (s), "id");
        if (sid != nullptr && id == sid)
          return s;
        sent.push_back (stanza_xml (s));
        pending_iqs.push_back (sid != nullptr ? sid : "");
        g_object_unref (s);
      }
  }

  // Everything Bob sends the peer within @ms, as text.
  std::vector<std::string>
  collect (int ms = 200)
  {
    // What send had put aside comes first, then the stanzas still waiting, in the order they
    // arrived. Reading empties both, so a second call returns what is new since. The ids stay in
    // pending_iqs and can still be acknowledged afterwards.
    router.settle (ms);
    std::vector<std::string> out = sent;
    sent.clear ();
    while (!router.outside.empty ())
      {
        MuvexStanza *s = router.outside.front ();
        router.outside.pop_front ();
        out.push_back (stanza_xml (s));
        const gchar *id = muvex_node_get_attribute (muvex_stanza_get_top_node (s), "id");
        pending_iqs.push_back (id != nullptr ? id : "");
        g_object_unref (s);
      }
    return out;
  }

  // The peer answers every request Bob made so far with an empty result.
  void
  acknowledge_all ()
  {
    // collect is called for its record of ids and the texts are thrown away, so a test that wants
    // to look at them must call collect itself beforehand.
    collect (50);
    for (auto &id : pending_iqs)
      if (!id.empty ())
        router.deliver (
            BOB, "<iq type='result' id='" + id + "' from='" + std::string (PEER) + "' to='" + BOB + "'/>");
    pending_iqs.clear ();
    router.settle (50);
  }

  // The peer offers @contents in the standard dialect, or the whole
  // session element @session when given.
  MuvexJingleSession *
  offered (const std::string &contents, const std::string &ns = MUVEX_NS_JINGLE)
  {
    // The session id is fixed at s1, which later messages of a test must name. The offer has to be
    // accepted: reply_error must be empty. The session returned is borrowed from events, which
    // holds the reference.
    MuvexStanza *reply = send ("<jingle xmlns='" + ns
                                   + "' action="
                                     "'session-initiate' sid='s1' initiator='"
                                   + PEER + "'>" + contents + "</jingle>",
        "init");
    EXPECT_EQ ("", reply_error (reply));
    g_clear_object (&reply);
    return events.sessions.empty () ? nullptr : events.sessions.back ();
  }

  MuvexJingleSession *
  offered_google (const std::string &children)
  {
    // The older form: a session element with type and id in place of jingle with action and sid,
    // and the description directly inside it without a content.
    MuvexStanza *reply
        = send ("<session xmlns='" MUVEX_NS_GOOGLE_SESSION "' type='initiate' id='g1' initiator='"
                    + std::string (PEER) + "'>" + children + "</session>",
            "init");
    EXPECT_EQ ("", reply_error (reply));
    g_clear_object (&reply);
    return events.sessions.empty () ? nullptr : events.sessions.back ();
  }

  // Bob's own call to the peer with one audio content, offered.
  MuvexJingleContent *
  local_offer (MuvexJingleDialect dialect, const char *transport_ns,
      MuvexJingleContentSenders senders = MUVEX_JINGLE_CONTENT_SENDERS_BOTH)
  {
    // The content gets its description and a candidate before accept, and the offer goes out as
    // one session-initiate once all three steps are done. The session is kept in local, as the
    // function returns the content.
    local = muvex_jingle_factory_create_session (bob->factory, PEER, dialect, FALSE);
    MuvexJingleContent *c = muvex_jingle_session_add_content (
        local, MUVEX_JINGLE_MEDIA_TYPE_AUDIO, senders, "voice", MUVEX_NS_JINGLE_RTP, transport_ns);
    jingle_media_rtp_set_local_media_description (
        MUVEX_JINGLE_MEDIA_RTP (c), audio_description (), TRUE, nullptr);
    muvex_jingle_content_add_candidates (c, host_candidates ("u", 1));
    muvex_jingle_session_accept (local);
    return c;
  }

  MuvexJingleContent *
  only_content (MuvexJingleSession *s)
  {
    // Returns the first content, or nullptr when there is none. The list is freed but not its
    // elements, so the pointer is good as long as the session keeps the content.
    GList *l = muvex_jingle_session_get_contents (s);
    MuvexJingleContent *c = l != nullptr ? MUVEX_JINGLE_CONTENT (l->data) : nullptr;
    g_list_free (l);
    return c;
  }

  // Members go in reverse order, so events drops its session references before the router stops
  // the factory and closes the connections.
  JingleRouter router;
  JingleRouter::Client *bob;
  JingleEvents events;
  MuvexJingleSession *local = nullptr;
  std::vector<std::string> sent;
  std::vector<std::string> pending_iqs;
};

// A node tree from XML text, kept until the end of the test.
class Xml {
public:
  // The reader yields whole stanzas, so the text is wrapped in an iq and node returns the first
  // child. That node belongs to the stanza and is valid while this object lives.
  explicit Xml (const std::string &text)
  {
    stanza_ = parse_stanza ("<iq type='set'>" + text + "</iq>");
  }
  ~Xml ()
  {
    g_clear_object (&stanza_);
  }
  MuvexNode *
  node () const
  {
    return muvex_node_get_first_child (muvex_stanza_get_top_node (stanza_));
  }

private:
  MuvexStanza *stanza_;
};

// Counts the strings that contain needle, not the occurrences: two in one stanza count as 1.
int
count (const std::vector<std::string> &v, const std::string &needle)
{
  int n = 0;
  for (auto &x : v)
    n += contains (x, needle);
  return n;
}

// The peer's offer has one codec and a transport with neither candidates nor credentials, so a
// test adds its own where it needs them. The initiator, here the peer, is the creator.
const std::string ICE_AUDIO = "<content name='voice' creator='initiator'>"
                              "<description xmlns='urn:xmpp:jingle:apps:rtp:1' media='audio'>"
                              "<payload-type id='0' name='PCMU' clockrate='8000'/></description>"
                              "<transport xmlns='urn:xmpp:jingle:transports:ice-udp:1'/></content>";

// Unlike the legacy offer in the next test, this one has a transport element, which names the
// Google P2P namespace.
const std::string GOOGLE_P2P_AUDIO = "<description xmlns='" MUVEX_NS_GOOGLE_SESSION_PHONE "'>"
                                     "<payload-type id='0' name='PCMU' clockrate='8000'/></description>"
                                     "<transport xmlns='" MUVEX_NS_GOOGLE_TRANSPORT_P2P "'/>";

/* Contents. */

TEST_F (JinglePeer, LegacyGoogleOfferGetsTheEmptyTransport)
{
  MuvexJingleSession *s = offered_google (
      "<description xmlns='" MUVEX_NS_GOOGLE_SESSION_PHONE
      "'><payload-type xmlns='" MUVEX_NS_GOOGLE_SESSION_PHONE "' id='0' name='PCMU'/></description>");
  ASSERT_NE (nullptr, s);
  // No transport element in the offer marks the legacy dialect. The transport namespace is then
  // empty while the transport type is still Google P2P, and the content is called gtalk although
  // the offer names none.
  EXPECT_EQ (MUVEX_JINGLE_DIALECT_GTALK_LEGACY, muvex_jingle_session_get_dialect (s));
  MuvexJingleContent *c = only_content (s);
  EXPECT_STREQ ("gtalk", muvex_jingle_content_get_name (c));
  EXPECT_STREQ ("", muvex_jingle_content_get_transport_ns (c));
  EXPECT_EQ (MUVEX_JINGLE_TRANSPORT_GOOGLE_P2P, muvex_jingle_content_get_transport_type (c));
  EXPECT_EQ (guint (MUVEX_JINGLE_CONTENT_STATE_NEW), content_state (c));
  EXPECT_STREQ ("session", muvex_jingle_content_get_disposition (c));
}

TEST_F (JinglePeer, CreatorMayBeOmittedOnlyByQuirkyPeers)
{
  // query-cap answers TRUE for these two names. Each begins with \a, the BEL control character,
  // which is part of the string compared.
  events.quirks = { "\agoogle-webmail-client", "\aomits-content-creators" };
  MuvexJingleSession *s = offered ("<content name='voice'>"
                                   "<description xmlns='urn:xmpp:jingle:apps:rtp:1' media='audio'/>"
                                   "<transport xmlns='urn:xmpp:jingle:transports:ice-udp:1'/></content>");
  ASSERT_NE (nullptr, s);
  MuvexJingleContent *c = only_content (s);
  ASSERT_NE (nullptr, c);
  EXPECT_TRUE (muvex_jingle_content_creator_is_initiator (c));
  /* Found again without a creator. */
  MuvexStanza *reply = send ("<jingle xmlns='urn:xmpp:jingle:1' action="
                             "'transport-info' sid='s1'><content name='voice'><transport xmlns="
                             "'urn:xmpp:jingle:transports:ice-udp:1' ufrag='a' pwd='b'><candidate "
                             "foundation='1' component='1' generation='0' ip='10.0.0.1' "
                             "network='0' port='9' priority='5' protocol='udp' type='prflx'/>"
                             "</transport></content></jingle>",
      "t");
  EXPECT_EQ ("", reply_error (reply));
  g_clear_object (&reply);
  // The length is asserted before the first element is read. A candidate of type prflx is stored
  // as STUN.
  ASSERT_EQ (1u, g_list_length (muvex_jingle_content_get_remote_candidates (c)));
  EXPECT_EQ (MUVEX_JINGLE_CANDIDATE_TYPE_STUN,
      static_cast<MuvexJingleCandidate *> (muvex_jingle_content_get_remote_candidates (c)->data)->type);
}

TEST_F (JinglePeer, SendersModifiedAndDescriptionInfoChecked)
{
  MuvexJingleSession *s = offered (ICE_AUDIO);
  MuvexJingleContent *c = only_content (s);
  // An empty error means that the message is accepted. senders is the value after the message; the
  // cases run in order on one content, so the first sets it to initiator and the five after it,
  // refused or not, must leave it there.
  struct Case {
    const char *jingle;
    const char *error;
    guint senders;
  } cases[] = {
    { "<jingle xmlns='urn:xmpp:jingle:1' action='content-modify' sid='s1'>"
      "<content name='voice' creator='initiator' senders='initiator'/>"
      "</jingle>",
        "", MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR },
    { "<jingle xmlns='urn:xmpp:jingle:1' action='content-modify' sid='s1'>"
      "<content name='voice' creator='initiator' senders='none'/></jingle>",
        "invalid content senders in stream", MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR },
    { "<jingle xmlns='urn:xmpp:jingle:1' action='content-modify' sid='s1'>"
      "<content name='voice' creator='responder' senders='both'/></jingle>",
        "Content 'voice' (created by responder) does not exist", MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR },
    { "<jingle xmlns='urn:xmpp:jingle:1' action='description-info' "
      "sid='s1'><content name='voice' creator='initiator'/></jingle>",
        "invalid description-info action", MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR },
    { "<jingle xmlns='urn:xmpp:jingle:1' action='description-info' "
      "sid='s1'><content name='voice' creator='initiator'><description "
      "xmlns='urn:xmpp:jingle:apps:rtp:1' media='audio'><payload-type "
      "id='9' name='G722' clockrate='8000'/></description></content>"
      "</jingle>",
        "Codec with id 9 ('G722') unknown", MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR },
    { "<jingle xmlns='urn:xmpp:jingle:1' action='description-info' "
      "sid='s1'><content name='voice' creator='initiator'><description "
      "xmlns='urn:xmpp:jingle:apps:rtp:1' media='audio'><payload-type "
      "id='0' name='pcmu' clockrate='8000'><parameter name='ptime' "
      "value='20'/></payload-type></description></content></jingle>",
        "", MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR },
  };
  int n = 0;
  for (const auto &k : cases)
    {
      SCOPED_TRACE (k.jingle);
      MuvexStanza *reply = send (k.jingle, "m" + std::to_string (n++));
      std::string err = reply_error (reply);
      if (k.error[0] == '\0')
        EXPECT_EQ ("", err);
      else
        EXPECT_TRUE (contains (err, k.error)) << err;
      g_clear_object (&reply);
      guint senders;
      g_object_get (c, "senders", &senders, NULL);
      EXPECT_EQ (k.senders, senders);
    }
  /* The accepted update changed the parameters of the known codec. */
  auto *md = muvex_jingle_media_rtp_get_remote_media_description (MUVEX_JINGLE_MEDIA_RTP (c));
  // The offer had a single codec, so the first entry is PCMU. The update wrote it as pcmu, which
  // shows that names are compared without regard to case.
  auto *pcmu = static_cast<JingleMediaRtpCodec *> (md->codecs->data);
  EXPECT_STREQ ("20", static_cast<const gchar *> (g_hash_table_lookup (pcmu->params, "ptime")));
}

TEST_F (JinglePeer, RemovingLocalContents)
{
  /* Never offered: gone at once, without a word to the peer. */
  MuvexJingleSession *s
      = muvex_jingle_factory_create_session (bob->factory, PEER, MUVEX_JINGLE_DIALECT_STANDARD, FALSE);
  // Bob created the session, so senders initiator means that he sends and doesn't receive.
  MuvexJingleContent *c = muvex_jingle_session_add_content (s, MUVEX_JINGLE_MEDIA_TYPE_AUDIO,
      MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR, nullptr, MUVEX_NS_JINGLE_RTP, MUVEX_NS_JINGLE_TRANSPORT_ICEUDP);
  int removed = 0;
  g_signal_connect (c, "removed",
      G_CALLBACK (+[] (MuvexJingleContent *, gpointer d) { ++*static_cast<int *> (d); }), &removed);
  EXPECT_TRUE (muvex_jingle_content_sending (c));
  EXPECT_FALSE (muvex_jingle_content_receiving (c));
  /* Stopping the only direction removes the content. */
  muvex_jingle_content_set_sending (c, FALSE);
  EXPECT_EQ (1, removed);
  // The session had no other content, so it ends with it.
  EXPECT_EQ (guint (MUVEX_JINGLE_STATE_ENDED), session_state (s));
  EXPECT_TRUE (collect ().empty ());

  /* Offered: one content-remove however often it is asked for, and gone
   * when the peer answers. */
  c = local_offer (MUVEX_JINGLE_DIALECT_STANDARD, MUVEX_NS_JINGLE_TRANSPORT_ICEUDP);
  // Answers the session-initiate and clears its id, so that the later acknowledge_all answers the
  // removal and nothing older.
  acknowledge_all ();
  removed = 0;
  g_signal_connect (c, "removed",
      G_CALLBACK (+[] (MuvexJingleContent *, gpointer d) { ++*static_cast<int *> (d); }), &removed);
  // The extra reference keeps c valid through its own removal, and is given back at the end.
  g_object_ref (c);
  muvex_jingle_content_remove (c, TRUE);
  muvex_jingle_content_remove (c, TRUE);
  // Both calls are made before the peer answers. The content then waits in REMOVING, and the
  // removed signal comes with the reply.
  EXPECT_EQ (guint (MUVEX_JINGLE_CONTENT_STATE_REMOVING), content_state (c));
  auto out = collect ();
  EXPECT_EQ (1, count (out, "action=\"content-remove\"")) << out.size ();
  EXPECT_EQ (0, removed);
  acknowledge_all ();
  EXPECT_EQ (1, removed);
  g_object_unref (c);
}

TEST_F (JinglePeer, DirectionsOfEachSide)
{
  MuvexJingleContent *mine = local_offer (MUVEX_JINGLE_DIALECT_STANDARD, MUVEX_NS_JINGLE_TRANSPORT_ICEUDP);
  MuvexJingleContent *theirs = only_content (offered (ICE_AUDIO));
  // The columns give the initiator's view, which is Bob's for mine. For theirs the peer is the
  // initiator, so the same two values are swapped: with senders initiator, mine sends and theirs
  // receives.
  struct Case {
    MuvexJingleContentSenders senders;
    bool send_as_initiator, recv_as_initiator;
  } cases[] = {
    { MUVEX_JINGLE_CONTENT_SENDERS_BOTH, true, true },
    { MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR, true, false },
    { MUVEX_JINGLE_CONTENT_SENDERS_RESPONDER, false, true },
    { MUVEX_JINGLE_CONTENT_SENDERS_NONE, false, false },
  };
  for (const auto &k : cases)
    {
      SCOPED_TRACE (k.senders);
      g_object_set (mine, "senders", guint (k.senders), NULL);
      g_object_set (theirs, "senders", guint (k.senders), NULL);
      EXPECT_EQ (k.send_as_initiator, bool (muvex_jingle_content_sending (mine)));
      EXPECT_EQ (k.recv_as_initiator, bool (muvex_jingle_content_receiving (mine)));
      /* The responder sees the same stream from the other end. */
      EXPECT_EQ (k.recv_as_initiator, bool (muvex_jingle_content_sending (theirs)));
      EXPECT_EQ (k.send_as_initiator, bool (muvex_jingle_content_receiving (theirs)));
    }

  /* Asking to receive on a content that only we send makes it both ways
   * and tells the peer. */
  collect ();
  // Setting the property sends nothing by itself: the single content-modify expected below comes
  // from request_receiving, which goes from initiator to both.
  g_object_set (mine, "senders", guint (MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR), NULL);
  muvex_jingle_content_request_receiving (mine, TRUE);
  guint senders;
  g_object_get (mine, "senders", &senders, NULL);
  EXPECT_EQ (guint (MUVEX_JINGLE_CONTENT_SENDERS_BOTH), senders);
  auto out = collect ();
  ASSERT_EQ (1, count (out, "action=\"content-modify\""));
  for (auto &x : out)
    {
      if (contains (x, "content-modify"))
        {
          EXPECT_TRUE (contains (x, "<content name=\"voice\" "
                                    "senders=\"both\" creator=\"initiator\"/>"))
              << x;
        }
    }
}

TEST_F (JinglePeer, GoogleDirectionChangesCannotBeSignalled)
{
  MuvexJingleContent *c = only_content (offered_google (GOOGLE_P2P_AUDIO));
  collect ();
  // A change that can't be signalled still takes effect locally: the call for initiator returns
  // FALSE, yet the property reads initiator afterwards and no stanza to the peer mentions senders.
  EXPECT_TRUE (muvex_jingle_content_change_direction (c, MUVEX_JINGLE_CONTENT_SENDERS_BOTH));
  EXPECT_FALSE (muvex_jingle_content_change_direction (c, MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR));
  guint senders;
  g_object_get (c, "senders", &senders, NULL);
  EXPECT_EQ (guint (MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR), senders);
  EXPECT_EQ (0, count (collect (), "senders"));
}

/* Transports. */

TEST_F (JinglePeer, GoogleCandidatesParsed)
{
  MuvexJingleContent *c = only_content (offered_google (GOOGLE_P2P_AUDIO));
  std::vector<guint> announced;
  // One entry for each emission, holding the number of candidates in it. A signal with an empty
  // list is recorded as 0, which differs from no signal at all.
  g_signal_connect (c, "new-candidates", G_CALLBACK (+[] (MuvexJingleContent *, GList *l, gpointer d) {
    static_cast<std::vector<guint> *> (d)->push_back (g_list_length (l));
  }),
      &announced);
  // Builds a candidate that lacks just its generation, which extra supplies; an empty extra makes
  // an invalid one.
  auto cand = [] (const std::string &extra, const std::string &proto = "udp",
                  const std::string &port = "1000", const std::string &name = "rtp") {
    return "<candidate name='" + name + "' address='10.0.0.1' port='" + port
           + "' preference='0.5' username='u' protocol='" + proto + "' password='p' type='local' network='0' "
           + extra + "/>";
  };
  // parsed is the number announced for this transport element. Among the protocols, ssltcp is
  // taken on port 443 and refused on 80, and plain tcp on 443 is refused. An unknown component
  // name isn't an error: the candidate is skipped and an empty list announced. One invalid
  // candidate rejects the whole element, so the two good ones before it aren't stored.
  struct Case {
    const char *what;
    std::string candidates;
    bool ok;
    guint parsed;
  } cases[] = {
    { "udp", cand ("generation='0'"), true, 1 },
    { "tcp on 443", cand ("generation='0'", "tcp", "443"), false, 0 },
    { "ssltcp on 80", cand ("generation='0'", "ssltcp", "80"), false, 0 },
    { "ssltcp on 443", cand ("generation='0'", "ssltcp", "443"), true, 1 },
    { "unknown component name", cand ("generation='0'", "udp", "1", "chat"), true, 0 },
    { "last of three lacks generation",
        cand ("generation='0'") + cand ("generation='0'", "udp", "1001", "rtcp") + cand (""), false, 0 },
  };
  // The content keeps its candidates from case to case, so the expected length is a running sum: 1
  // after the first case, still 1 after the two refused ones, 2 after ssltcp on 443 and 2 to the
  // end.
  guint total = 0;
  for (const auto &k : cases)
    {
      SCOPED_TRACE (k.what);
      Xml t ("<transport xmlns='" MUVEX_NS_GOOGLE_TRANSPORT_P2P "'>" + k.candidates + "</transport>");
      announced.clear ();
      GError *error = nullptr;
      muvex_jingle_content_parse_transport_info (c, t.node (), &error);
      if (k.ok)
        {
          EXPECT_EQ (nullptr, error);
          ASSERT_EQ (1u, announced.size ());
          EXPECT_EQ (k.parsed, announced[0]);
          total += k.parsed;
        }
      else
        {
          ASSERT_NE (nullptr, error);
          EXPECT_STREQ ("invalid candidate", error->message);
          EXPECT_TRUE (announced.empty ());
        }
      g_clear_error (&error);
      EXPECT_EQ (total, g_list_length (muvex_jingle_content_get_remote_candidates (c)));
    }
  auto *first = static_cast<MuvexJingleCandidate *> (muvex_jingle_content_get_remote_candidates (c)->data);
  // The preference 0.5 is scaled by 65536, giving 32768. The component name rtp becomes number 1.
  EXPECT_EQ (32768, first->preference);
  EXPECT_EQ (1, first->component);
  EXPECT_EQ (MUVEX_JINGLE_TRANSPORT_PROTOCOL_UDP, first->protocol);
}

TEST_F (JinglePeer, GoogleCandidatesSentPerComponent)
{
  candidates_sent_per_component ();
}

/* A candidate's preference is written with a decimal point also where the
 * locale writes numbers with a comma: the peer reads it with a point. */
TEST_F (JinglePeer, GoogleCandidatesSentInALocaleWithADecimalComma)
{
  CompiledLocale locale ("de_DE", LC_NUMERIC);
  ASSERT_TRUE (locale.active) << "no locale with a decimal comma";
  char text[16];
  g_snprintf (text, sizeof text, "%.1f", 0.5);
  // Makes sure the locale really is in force. If printf still wrote 0.5, the test would pass
  // without showing anything.
  ASSERT_STREQ ("0,5", text);
  candidates_sent_per_component ();
}

void
JinglePeer::candidates_sent_per_component ()
{
  MuvexJingleContent *c = only_content (offered_google (GOOGLE_P2P_AUDIO));
  collect ();
  // Three candidates: f0 on port 7000 and f2 on 7002 for component 1, f1 on 7001 for component 2.
  // The first one's preference is lowered from 65536 to 32768 so that it is written as 0.500000.
  // This has to be done before add_candidates, which sends them.
  GList *l = host_candidates ("u", 3, 7000);
  static_cast<MuvexJingleCandidate *> (l->data)->preference = 32768;
  muvex_jingle_content_add_candidates (c, l);
  auto out = collect ();
  std::vector<std::string> infos;
  for (auto &x : out)
    if (contains (x, "type=\"transport-info\""))
      infos.push_back (x);
  // One message for each of the two components, component 2 (rtcp) first and then component 1
  // (rtp).
  ASSERT_EQ (2u, infos.size ());
  EXPECT_TRUE (contains (infos[0], "name=\"rtcp\"")) << infos[0];
  EXPECT_FALSE (contains (infos[0], "name=\"rtp\"")) << infos[0];
  /* Component 1: the later candidate first. */
  size_t p7002 = infos[1].find ("port=\"7002\"");
  size_t p7000 = infos[1].find ("port=\"7000\"");
  ASSERT_NE (std::string::npos, p7000) << infos[1];
  ASSERT_NE (std::string::npos, p7002) << infos[1];
  EXPECT_LT (p7002, p7000);
  EXPECT_TRUE (contains (infos[1], "<candidate address=\"127.0.0.1\" "
                                   "port=\"7000\" username=\"u\" password=\"pw\" preference=\"0.500000\" "
                                   "protocol=\"udp\" type=\"local\" component=\"1\" network=\"0\" "
                                   "generation=\"0\" name=\"rtp\"/>"))
      << infos[1];
  EXPECT_TRUE (contains (infos[1], "<transport xmlns=\"" MUVEX_NS_GOOGLE_TRANSPORT_P2P "\">")) << infos[1];
}

TEST_F (JinglePeer, IceCandidatesSentPerUfrag)
{
  MuvexJingleContent *c = only_content (offered (ICE_AUDIO));
  collect ();
  GList *l = nullptr;
  const char *ufrags[] = { "A", "A", "B", "A" };
  // Ports 6000 to 6003 and priorities 100 to 103 tell the four candidates apart; the foundation fd
  // and the password are the same for all.
  for (int i = 0; i < 4; i++)
    l = g_list_append (
        l, muvex_jingle_candidate_new (MUVEX_JINGLE_TRANSPORT_PROTOCOL_UDP, MUVEX_JINGLE_CANDIDATE_TYPE_LOCAL,
               "fd", 1, "10.0.0.2", 6000 + i, 0, 100 + i, ufrags[i], "pw", 0));
  muvex_jingle_content_add_candidates (c, l);
  auto out = collect ();
  std::vector<std::string> infos;
  for (auto &x : out)
    if (contains (x, "action=\"transport-info\""))
      infos.push_back (x);
  // A message covers a run of neighbours with the same ufrag: 6000 and 6001 under A, 6002 under B,
  // 6003 under A again. The last isn't merged into the first group, which makes three messages
  // rather than two.
  ASSERT_EQ (3u, infos.size ());
  EXPECT_TRUE (contains (infos[0], "ufrag=\"A\"")) << infos[0];
  EXPECT_TRUE (contains (infos[0], "port=\"6001\"")) << infos[0];
  EXPECT_TRUE (contains (infos[1], "ufrag=\"B\"")) << infos[1];
  EXPECT_TRUE (contains (infos[2], "ufrag=\"A\"")) << infos[2];
  EXPECT_TRUE (contains (infos[2], "<candidate ip=\"10.0.0.2\" port=\"6003\" "
                                   "priority=\"103\" protocol=\"udp\" type=\"host\" component=\"1\" "
                                   "foundation=\"fd\" id=\"4\" network=\"0\" generation=\"0\"/>"))
      << infos[2];
}

TEST_F (JinglePeer, IceAndRawUdpParsing)
{
  MuvexJingleContent *ice = only_content (offered (ICE_AUDIO));
  // Here total is the length of the list after the case, zero until the last one. In contrast to
  // the Google parser, a bad candidate is skipped: the error comes just when candidates were given
  // and none could be used. That is so for tcp alone and for missing ufrag and pwd; the last
  // case's second candidate has no generation, network or priority and leaves one.
  struct Case {
    const char *what;
    const char *transport;
    const char *error;
    guint total;
  } cases[] = {
    { "no candidates",
        "<transport xmlns='urn:xmpp:jingle:transports:"
        "ice-udp:1'/>",
        nullptr, 0 },
    { "only tcp",
        "<transport xmlns='urn:xmpp:jingle:transports:ice-udp:1' "
        "ufrag='a' pwd='b'><candidate foundation='1' component='1' "
        "generation='0' ip='10.0.0.1' network='0' port='9' priority='5' "
        "protocol='tcp' type='host'/></transport>",
        "could not parse any of the given candidates", 0 },
    { "no credentials",
        "<transport xmlns='urn:xmpp:jingle:transports:"
        "ice-udp:1'><candidate foundation='1' component='1' generation='0' "
        "ip='10.0.0.1' network='0' port='9' priority='5' protocol='udp' "
        "type='host'/></transport>",
        "could not parse any of the given candidates", 0 },
    { "one good of two",
        "<transport xmlns='urn:xmpp:jingle:transports:"
        "ice-udp:1' ufrag='a' pwd='b'><candidate foundation='1' component='1' "
        "generation='0' ip='10.0.0.1' network='0' port='9' priority='5' "
        "protocol='udp' type='relay'/><candidate foundation='2' "
        "component='1' ip='10.0.0.1' port='9' protocol='udp' type='host'/>"
        "</transport>",
        nullptr, 1 },
  };
  for (const auto &k : cases)
    {
      SCOPED_TRACE (k.what);
      Xml t (k.transport);
      GError *error = nullptr;
      muvex_jingle_content_parse_transport_info (ice, t.node (), &error);
      if (k.error == nullptr)
        EXPECT_EQ (nullptr, error);
      else
        {
          ASSERT_NE (nullptr, error);
          EXPECT_STREQ (k.error, error->message);
        }
      g_clear_error (&error);
      EXPECT_EQ (k.total, g_list_length (muvex_jingle_content_get_remote_candidates (ice)));
    }

  /* Raw UDP: the first list of candidates is the only one. */
  MuvexJingleContent *raw
      = muvex_jingle_session_add_content (events.sessions.back (), MUVEX_JINGLE_MEDIA_TYPE_AUDIO,
          MUVEX_JINGLE_CONTENT_SENDERS_BOTH, "raw", MUVEX_NS_JINGLE_RTP, MUVEX_NS_JINGLE_TRANSPORT_RAWUDP);
  // Lacks a generation, so it is refused. It is parsed before the other two, and the list after it
  // is still taken as the first.
  Xml bad ("<transport xmlns='urn:xmpp:jingle:transports:raw-udp:1'>"
           "<candidate id='a' ip='10.0.0.1' port='1'/></transport>");
  // Candidate a names no component and is kept; b is for component 3 and is left out, so one
  // remains.
  Xml first ("<transport xmlns='urn:xmpp:jingle:transports:raw-udp:1'>"
             "<candidate id='a' ip='10.0.0.1' port='1' generation='0'/>"
             "<candidate id='b' ip='10.0.0.1' port='2' generation='0' "
             "component='3'/></transport>");
  Xml second ("<transport xmlns='urn:xmpp:jingle:transports:raw-udp:1'>"
              "<candidate id='c' ip='10.0.0.9' port='3' generation='0'/>"
              "</transport>");
  GError *error = nullptr;
  muvex_jingle_content_parse_transport_info (raw, bad.node (), &error);
  ASSERT_NE (nullptr, error);
  EXPECT_STREQ ("invalid candidate", error->message);
  g_clear_error (&error);
  muvex_jingle_content_parse_transport_info (raw, first.node (), &error);
  EXPECT_EQ (nullptr, error);
  // The later list raises no error but adds nothing, so a is still the sole candidate.
  muvex_jingle_content_parse_transport_info (raw, second.node (), &error);
  EXPECT_EQ (nullptr, error);
  GList *remote = muvex_jingle_content_get_remote_candidates (raw);
  ASSERT_EQ (1u, g_list_length (remote));
  EXPECT_STREQ ("a", static_cast<MuvexJingleCandidate *> (remote->data)->id);
}

TEST_F (JinglePeer, NoTransportAcceptsWhileConnecting)
{
  MuvexJingleContent *c = only_content (offered (ICE_AUDIO));
  struct {
    GType type;
    const char *ns;
  } kinds[] = {
    { MUVEX_TYPE_JINGLE_TRANSPORT_GOOGLE, MUVEX_NS_GOOGLE_TRANSPORT_P2P },
    { MUVEX_TYPE_JINGLE_TRANSPORT_ICEUDP, MUVEX_NS_JINGLE_TRANSPORT_ICEUDP },
    { MUVEX_TYPE_JINGLE_TRANSPORT_RAWUDP, MUVEX_NS_JINGLE_TRANSPORT_RAWUDP },
  };
  for (const auto &k : kinds)
    {
      SCOPED_TRACE (k.ns);
      MuvexJingleTransportIface *t = muvex_jingle_transport_iface_new (k.type, c, k.ns);
      ASSERT_NE (nullptr, t);
      // The candidates stay the same for both checks below, so the state alone decides between
      // FALSE and TRUE.
      muvex_jingle_transport_iface_new_local_candidates (t, host_candidates ("u", 1));
      g_object_set (t, "state", guint (MUVEX_JINGLE_TRANSPORT_STATE_CONNECTING), NULL);
      EXPECT_FALSE (muvex_jingle_transport_iface_can_accept (t));
      g_object_set (t, "state", guint (MUVEX_JINGLE_TRANSPORT_STATE_CONNECTED), NULL);
      EXPECT_TRUE (muvex_jingle_transport_iface_can_accept (t));
      g_object_unref (t);
    }
  /* Only classes of the interface make transports. */
  MuvexLog capture;
  // A plain GObject doesn't have the interface: the call returns nullptr and logs a message that
  // names it. capture is declared first so that it is there when the message is logged.
  EXPECT_EQ (nullptr, muvex_jingle_transport_iface_new (G_TYPE_OBJECT, c, "x"));
  EXPECT_TRUE (capture.has ("MUVEX_TYPE_JINGLE_TRANSPORT_IFACE"));
}

/* RTP descriptions. */

TEST_F (JinglePeer, PeerDescriptionsParsed)
{
  // check runs on the parsed description of an accepted offer; rows with an error leave it null.
  struct Case {
    const char *what;
    std::string payload; // children of the description
    const char *error;   // nullptr: accepted
    std::function<void (MuvexJingleMediaDescription *)> check;
  } cases[] = {
    { "id keeps its low byte", "<payload-type id='356' name='x'/>", nullptr,
        [] (MuvexJingleMediaDescription *md) {
          // 356 is 256 + 100, and the low byte is 100.
          EXPECT_EQ (100u, static_cast<JingleMediaRtpCodec *> (md->codecs->data)->id);
        } },
    { "payload type without id", "<payload-type name='x'/>", "invalid description", nullptr },
    { "codec feedback without type is ignored",
        "<payload-type id='1'>"
        "<rtcp-fb xmlns='urn:xmpp:jingle:apps:rtp:rtcp-fb:0'/><rtcp-fb "
        "xmlns='urn:xmpp:jingle:apps:rtp:rtcp-fb:0' type='nack' subtype='pli'/>"
        "</payload-type>",
        nullptr,
        [] (MuvexJingleMediaDescription *md) {
          auto *c = static_cast<JingleMediaRtpCodec *> (md->codecs->data);
          ASSERT_EQ (1u, g_list_length (c->feedback_msgs));
          auto *fb = static_cast<MuvexJingleFeedbackMessage *> (c->feedback_msgs->data);
          EXPECT_STREQ ("nack", fb->type);
          EXPECT_STREQ ("pli", fb->subtype);
          /* Feedback in use without a description trr-int gives 0. */
          EXPECT_EQ (0u, md->trr_int);
        } },
    { "description feedback without type", "<rtcp-fb xmlns='urn:xmpp:jingle:apps:rtp:rtcp-fb:0'/>",
        "invalid description", nullptr },
    { "codec trr-int only",
        "<payload-type id='1'><rtcp-fb-trr-int xmlns="
        "'urn:xmpp:jingle:apps:rtp:rtcp-fb:0' value='100'/></payload-type>",
        nullptr,
        [] (MuvexJingleMediaDescription *md) {
          // The interval of a codec isn't copied up to the description, which reports 0.
          EXPECT_EQ (100u, static_cast<JingleMediaRtpCodec *> (md->codecs->data)->trr_int);
          EXPECT_EQ (0u, md->trr_int);
        } },
    { "header extension 4096 and 256",
        "<rtp-hdrext xmlns='urn:xmpp:jingle:"
        "apps:rtp:rtp-hdrext:0' id='4096' uri='urn:a'/><rtp-hdrext xmlns="
        "'urn:xmpp:jingle:apps:rtp:rtp-hdrext:0' id='256' uri='urn:b' "
        "senders='Initiator'/>",
        nullptr,
        [] (MuvexJingleMediaDescription *md) {
          // Both 256 and 4096 are accepted as ids while 0 and 300 below are refused. The capital
          // in Initiator makes no difference.
          ASSERT_EQ (2u, g_list_length (md->hdrexts));
          auto *h = static_cast<MuvexJingleRtpHeaderExtension *> (md->hdrexts->next->data);
          EXPECT_EQ (256u, h->id);
          EXPECT_EQ (MUVEX_JINGLE_CONTENT_SENDERS_INITIATOR, h->senders);
        } },
    { "header extension 300",
        "<rtp-hdrext xmlns='urn:xmpp:jingle:apps:rtp:"
        "rtp-hdrext:0' id='300' uri='urn:a'/>",
        "invalid description", nullptr },
    { "header extension 0",
        "<rtp-hdrext xmlns='urn:xmpp:jingle:apps:rtp:"
        "rtp-hdrext:0' id='0' uri='urn:a'/>",
        "invalid description", nullptr },
    { "header extension in another namespace", "<rtp-hdrext id='0'/>", nullptr,
        [] (MuvexJingleMediaDescription *md) { EXPECT_EQ (nullptr, md->hdrexts); } },
  };
  int n = 0;
  for (const auto &k : cases)
    {
      SCOPED_TRACE (k.what);
      // Each case opens a session of its own; accepted ones stay until TearDown, so the sid, also
      // used as the stanza id, must differ.
      std::string sid = "d" + std::to_string (n++);
      std::string jingle = "<jingle xmlns='urn:xmpp:jingle:1' action="
                           "'session-initiate' sid='"
                           + sid + "' initiator='" + PEER
                           + "'>"
                             "<content name='c' creator='initiator'><description xmlns="
                             "'urn:xmpp:jingle:apps:rtp:1' media='audio'>"
                           + k.payload
                           + "</description><transport xmlns='urn:xmpp:jingle:transports:"
                             "ice-udp:1'/></content></jingle>";
      size_t before = events.sessions.size ();
      MuvexStanza *reply = send (jingle, sid);
      std::string err = reply_error (reply);
      g_clear_object (&reply);
      if (k.error != nullptr)
        {
          // A refused offer must not be announced, so the number of sessions stays. There is no
          // description to check, hence the continue.
          EXPECT_TRUE (contains (err, k.error)) << err;
          EXPECT_EQ (before, events.sessions.size ());
          continue;
        }
      EXPECT_EQ ("", err);
      ASSERT_EQ (before + 1, events.sessions.size ());
      auto *md = muvex_jingle_media_rtp_get_remote_media_description (
          MUVEX_JINGLE_MEDIA_RTP (only_content (events.sessions.back ())));
      ASSERT_NE (nullptr, md);
      k.check (md);
    }
}

TEST_F (JinglePeer, LocalDescriptionUpdates)
{
  // With these two names query-cap answers TRUE, so the peer counts as one that supports feedback
  // and header extensions.
  events.quirks = { MUVEX_NS_JINGLE_RTCP_FB, MUVEX_NS_JINGLE_RTP_HDREXT };
  MuvexJingleContent *c = local_offer (MUVEX_JINGLE_DIALECT_STANDARD, MUVEX_NS_JINGLE_TRANSPORT_ICEUDP);
  auto out = collect ();
  ASSERT_EQ (1, count (out, "action=\"session-initiate\""));
  auto *rtp = MUVEX_JINGLE_MEDIA_RTP (c);

  /* A new clock rate is refused and sends nothing. */
  GError *error = nullptr;
  // The offer had 8000 for PCMU. The refused update also leaves the stored description alone, as
  // the 8000 one sent next counts as unchanged.
  EXPECT_FALSE (jingle_media_rtp_set_local_media_description (rtp, audio_description (16000), FALSE, &error));
  ASSERT_NE (nullptr, error);
  EXPECT_STREQ ("tried to change codec 0 (PCMU)'s clockrate from 8000 to "
                "16000",
      error->message);
  g_clear_error (&error);
  EXPECT_TRUE (collect (50).empty ());

  /* The same description again: nothing to say. */
  EXPECT_TRUE (jingle_media_rtp_set_local_media_description (rtp, audio_description (), FALSE, nullptr));
  EXPECT_TRUE (collect (50).empty ());

  /* A changed parameter goes out alone, with feedback and extensions the
   * peer can take. */
  MuvexJingleMediaDescription *md = audio_description ();
  auto *speex = static_cast<JingleMediaRtpCodec *> (md->codecs->next->data);
  g_hash_table_insert (speex->params, g_strdup ("vbr"), g_strdup ("on"));
  // The empty subtype is left out when written, as the expected rtcp-fb element below has just
  // type and xmlns.
  speex->feedback_msgs = g_list_append (nullptr, muvex_jingle_feedback_message_new ("nack", ""));
  md->hdrexts = g_list_append (
      nullptr, muvex_jingle_rtp_header_extension_new (3, MUVEX_JINGLE_CONTENT_SENDERS_RESPONDER, "urn:x"));
  md->trr_int = 200;
  EXPECT_TRUE (jingle_media_rtp_set_local_media_description (rtp, md, FALSE, nullptr));
  out = collect ();
  // All the changes travel in one message: the changed codec, the feedback, the extension and the
  // interval. PCMU, which is the same, isn't repeated.
  ASSERT_EQ (1u, out.size ());
  std::string &x = out[0];
  EXPECT_TRUE (contains (x, "action=\"description-info\"")) << x;
  EXPECT_TRUE (contains (x, "name=\"speex\"")) << x;
  EXPECT_FALSE (contains (x, "name=\"PCMU\"")) << x;
  EXPECT_FALSE (contains (x, "<transport")) << x;
  EXPECT_TRUE (contains (x, "<parameter name=\"vbr\" value=\"on\"/>")) << x;
  EXPECT_TRUE (contains (x, "<rtcp-fb type=\"nack\" xmlns=\"" MUVEX_NS_JINGLE_RTCP_FB "\"/>")) << x;
  EXPECT_TRUE (contains (x, "id=\"3\" uri=\"urn:x\" senders=\"responder\"")) << x;
  EXPECT_TRUE (contains (x, "<rtcp-fb-trr-int value=\"200\" xmlns=\"" MUVEX_NS_JINGLE_RTCP_FB "\"/>")) << x;
  /* What went out parses back as a description. */
  MuvexStanza *echo = parse_stanza (x);
  ASSERT_NE (nullptr, echo);
  MuvexNode *desc = muvex_node_get_child (
      muvex_node_get_child (muvex_node_get_first_child (muvex_stanza_get_top_node (echo)), "content"),
      "description");
  ASSERT_NE (nullptr, desc);
  EXPECT_NE (nullptr, muvex_node_get_child_ns (desc, "rtp-hdrext", MUVEX_NS_JINGLE_RTP_HDREXT));
  EXPECT_NE (nullptr, muvex_node_get_child_ns (desc, "rtcp-fb-trr-int", MUVEX_NS_JINGLE_RTCP_FB));
  g_object_unref (echo);
}

TEST (JingleCodecs, Comparison)
{
  // Each row is id, name, clock rate, channels and the value of a parameter p, or nullptr for
  // none. The caller frees the list with jingle_media_rtp_free_codecs.
  auto codecs = [] (std::initializer_list<std::tuple<guint, const char *, guint, guint, const char *>> rows) {
    GList *l = nullptr;
    for (auto &[id, name, rate, channels, param] : rows)
      {
        JingleMediaRtpCodec *c = jingle_media_rtp_codec_new (id, name, rate, channels, nullptr);
        if (param != nullptr)
          g_hash_table_insert (c->params, g_strdup ("p"), g_strdup (param));
        l = g_list_append (l, c);
      }
    return l;
  };
  GList *old = codecs ({ { 0, "PCMU", 8000, 1, nullptr }, { 8, "PCMA", 8000, 0, "x" } });
  // Entries are matched by id, whatever their order. A name in other case is no change. In the
  // second row PCMA's channels go from 0 to 2 without an error, and both parameters differ, which
  // gives 2 changed. Going from 1 to 2 channels for PCMU is refused, so 0 counts as not given.
  struct Case {
    GList *update;
    const char *error;
    guint changed;
  } cases[] = {
    { codecs ({ { 0, "pcmu", 8000, 1, nullptr } }), nullptr, 0 },
    { codecs ({ { 8, "PCMA", 8000, 2, "y" }, { 0, "PCMU", 8000, 1, "z" } }), nullptr, 2 },
    { codecs ({ { 9, "G722", 8000, 1, nullptr } }), "Codec with id 9 ('G722') unknown", 0 },
    { codecs ({ { 0, "GSM", 8000, 1, nullptr } }), "tried to change codec 0's name from PCMU to GSM", 0 },
    { codecs ({ { 0, "PCMU", 8000, 2, nullptr } }), "tried to change codec 0 (PCMU)'s channels from 1 to 2",
        0 },
  };
  for (auto &k : cases)
    {
      SCOPED_TRACE (k.error != nullptr ? k.error : "ok");
      GList *changed = nullptr;
      GError *error = nullptr;
      gboolean ok = jingle_media_rtp_compare_codecs (old, k.update, &changed, &error);
      EXPECT_EQ (k.error == nullptr, bool (ok));
      if (k.error != nullptr)
        {
          ASSERT_NE (nullptr, error);
          EXPECT_STREQ (k.error, error->message);
          EXPECT_EQ (nullptr, changed);
        }
      EXPECT_EQ (k.changed, g_list_length (changed));
      g_list_free (changed);
      g_clear_error (&error);
      jingle_media_rtp_free_codecs (k.update);
    }
  jingle_media_rtp_free_codecs (old);
}

TEST (JingleCodecs, SimplifyMovesWhatAllShare)
{
  MuvexJingleMediaDescription *md = muvex_jingle_media_description_new ();
  // Codecs 96, 97 and 98 all have nack/pli and an interval of 50, but ccm/fir is in the first two
  // alone, so it can't move up.
  for (int i = 0; i < 3; i++)
    {
      JingleMediaRtpCodec *c = jingle_media_rtp_codec_new (96 + i, "x", 90000, 0, nullptr);
      c->feedback_msgs = g_list_append (c->feedback_msgs, muvex_jingle_feedback_message_new ("nack", "pli"));
      if (i < 2)
        c->feedback_msgs = g_list_append (c->feedback_msgs, muvex_jingle_feedback_message_new ("ccm", "fir"));
      c->trr_int = 50;
      md->codecs = g_list_append (md->codecs, c);
    }
  MuvexJingleMediaDescription *copy = muvex_jingle_media_description_copy (md);
  muvex_jingle_media_description_simplify (md);
  ASSERT_EQ (1u, g_list_length (md->feedback_msgs));
  EXPECT_STREQ ("nack", static_cast<MuvexJingleFeedbackMessage *> (md->feedback_msgs->data)->type);
  EXPECT_EQ (50u, md->trr_int);
  int i = 0;
  for (GList *l = md->codecs; l != nullptr; l = l->next, i++)
    {
      auto *c = static_cast<JingleMediaRtpCodec *> (l->data);
      // The shared interval now stands in the description, and G_MAXUINT marks a codec without one
      // of its own.
      EXPECT_EQ (G_MAXUINT, c->trr_int);
      ASSERT_EQ (i < 2 ? 1u : 0u, g_list_length (c->feedback_msgs));
      if (i < 2)
        {
          EXPECT_STREQ ("ccm", static_cast<MuvexJingleFeedbackMessage *> (c->feedback_msgs->data)->type);
        }
    }
  /* The copy shares parameters but not feedback. */
  auto *c0 = static_cast<JingleMediaRtpCodec *> (copy->codecs->data);
  // The same table, by pointer. The copy's feedback list is empty though the source had two
  // entries for this codec, and its interval of 50 isn't touched by simplify.
  EXPECT_EQ (static_cast<JingleMediaRtpCodec *> (md->codecs->data)->params, c0->params);
  EXPECT_EQ (nullptr, c0->feedback_msgs);
  EXPECT_EQ (50u, c0->trr_int);
  // Both descriptions are freed although their codecs share parameter tables, so each must hold
  // its own reference.
  muvex_jingle_media_description_free (copy);
  muvex_jingle_media_description_free (md);
}

} // namespace
