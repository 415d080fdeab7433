// Multi-user chat rooms: against a scripted room (status codes, flags,
// message kinds, declined stanzas) and on the real server (join, occupants,
// roles, nick changes, messages seen by two clients).
#include "server-session.h"
#include "wiped-secrets.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Drives room objects and checks the signals they emit, which follow turns into entries of a
// RoomLog. The scripted tests write raw XML on one end of a connection pair while the room object
// listens on the other, and a counting catch-all handler shows which stanzas it declined. The
// tests against Prosody give each of two sessions its own room object and log, and poll the logs
// because the clients learn of a change at different times. A log is connected before the join and
// must outlive its room object, since handlers write through a raw pointer.
#define NS_MUC_USER "http://jabber.org/protocol/muc#user"

// What a room reported, as short strings in order.
struct RoomLog {
  // Emission order is kept, so a test can compare the whole vector, look at back (), or ask has ()
  // when order does not matter.
  std::vector<std::string> events;
  // The last_ fields keep the values of the latest signal that sets them. Clearing events does not
  // reset them, so check the expected event first; otherwise a value from an earlier stanza may be
  // read.
  guint last_codes = 0;
  std::string last_body, last_sender_nick, last_sender_jid, last_from;
  int last_type = -1, last_state = -2;
  bool last_stamp = false;
  gint64 last_unix = 0;
  std::string last_actor, last_reason, last_status;

  // Matches a whole entry, not a prefix: "presence" alone does not find "presence Bob".
  bool
  has (const std::string &e) const
  {
    for (const auto &x : events)
      if (x == e)
        return true;
    return false;
  }
};

// Building a std::string from a null pointer is undefined, so optional signal arguments pass
// through here. Null and empty text become the same in the log.
std::string
str (const gchar *s)
{
  return s != nullptr ? s : "";
}

// Connects one recorder per signal. The unary plus turns each captureless lambda into a plain
// function pointer, which G_CALLBACK can cast. That cast hides the parameter list from the
// compiler, so each lambda has to repeat its signal's arguments exactly, with the log last as user
// data.
void
follow (MuvexMuc *muc, RoomLog *log)
{
  g_signal_connect (muc, "joined", G_CALLBACK (+[] (MuvexMuc *, MuvexStanza *, guint codes, RoomLog *l) {
    l->events.push_back ("joined");
    l->last_codes = codes;
  }),
      log);
  g_signal_connect (muc, "own-presence",
      G_CALLBACK (+[] (MuvexMuc *, MuvexStanza *, guint codes, RoomLog *l) {
        l->events.push_back ("own-presence");
        l->last_codes = codes;
      }),
      log);
  g_signal_connect (muc, "nick-change",
      G_CALLBACK (+[] (MuvexMuc *m, MuvexStanza *, guint codes, RoomLog *l) {
        gchar *nick = nullptr;
        // The nickname is read back from the object during emission, so the entry also proves that
        // the room had already taken the new name when it signalled. g_object_get hands over a
        // copy, freed below.
        g_object_get (m, "nickname", &nick, NULL);
        l->events.push_back ("nick-change " + str (nick));
        g_free (nick);
        l->last_codes = codes;
      }),
      log);
  g_signal_connect (muc, "presence",
      G_CALLBACK (+[] (MuvexMuc *, MuvexStanza *, guint codes, MuvexMucMember *who, RoomLog *l) {
        l->events.push_back ("presence " + str (who->nick));
        l->last_codes = codes;
      }),
      log);
  g_signal_connect (muc, "left",
      G_CALLBACK (+[] (MuvexMuc *, MuvexStanza *, guint codes, MuvexMucMember *who, const gchar *actor,
                       const gchar *reason, const gchar *status, RoomLog *l) {
        l->events.push_back ("left " + str (who->nick));
        l->last_codes = codes;
        l->last_actor = str (actor);
        l->last_reason = str (reason);
        l->last_status = str (status);
      }),
      log);
  g_signal_connect (muc, "parted",
      G_CALLBACK (+[] (MuvexMuc *, MuvexStanza *, guint codes, const gchar *, const gchar *,
                       const gchar *status, RoomLog *l) {
        l->events.push_back ("parted");
        l->last_codes = codes;
        l->last_status = str (status);
      }),
      log);
  g_signal_connect (muc, "permissions",
      G_CALLBACK (+[] (MuvexMuc *m, MuvexStanza *, guint, const gchar *, const gchar *, RoomLog *l) {
        // The role comes from the room object, not from the signal's arguments, so an entry such
        // as "permissions moderator" shows that the stored role was updated before the signal went
        // out.
        l->events.push_back (
            std::string ("permissions ") + muvex_enum_to_nick (MUVEX_TYPE_MUC_ROLE, muvex_muc_role (m)));
      }),
      log);
  g_signal_connect (muc, "error",
      G_CALLBACK (+[] (MuvexMuc *, MuvexStanza *, MuvexXmppErrorType, GError *e, RoomLog *l) {
        // The entry ends in the error's message text, so tests match its prefix or connect a
        // second handler for the type and code.
        l->events.push_back ("error " + str (e != nullptr ? e->message : nullptr));
      }),
      log);
  g_signal_connect (muc, "message",
      G_CALLBACK (
          +[] (MuvexMuc *, MuvexStanza *, MuvexMucMsgType type, const gchar *, GDateTime *stamp,
               MuvexMucMember *who, const gchar *body, const gchar *, MuvexMucMsgState state, RoomLog *l) {
            l->events.push_back ("message " + str (body));
            l->last_type = type;
            l->last_state = state;
            l->last_body = str (body);
            l->last_stamp = stamp != nullptr;
            // An unstamped message writes 0 here, which replaces the time left by an earlier
            // stamped one.
            l->last_unix = stamp != nullptr ? g_date_time_to_unix (stamp) : 0;
            // Two cases stay apart: "<room>" means no sender record was passed at all, while an
            // empty string means there was a record without a nickname, as for an occupant the
            // room has not seen.
            l->last_sender_nick = who != nullptr ? str (who->nick) : "<room>";
            l->last_sender_jid = who != nullptr ? str (who->jid) : "";
            l->last_from = who != nullptr ? str (who->from) : "";
          }),
      log);
  g_signal_connect (muc, "message-error",
      G_CALLBACK (+[] (MuvexMuc *, MuvexStanza *, MuvexMucMsgType, const gchar *, GDateTime *,
                       MuvexMucMember *who, const gchar *, MuvexXmppErrorType, GError *, RoomLog *l) {
        // Only the kind of sender is recorded. None of the last_ fields change, so they still
        // describe the previous ordinary message.
        l->events.push_back (std::string ("message-error ") + (who != nullptr ? "member" : "room"));
      }),
      log);
}

// The caller owns the returned reference. The jid is the full occupant address, room plus
// nickname, while user is the real address of the client.
MuvexMuc *
new_room (MuvexPorter *porter, const char *jid, const char *user)
{
  return MUVEX_MUC (g_object_new (MUVEX_TYPE_MUC, "porter", porter, "jid", jid, "user", user, NULL));
}

/* ---- a scripted room ---- */

class ScriptedRoom : public ConnectionPair {
protected:
  // Leaves the room object with its join sent but not yet answered, so each test decides how the
  // room replies. The log and the catch-all are attached before the session starts, so no incoming
  // stanza can slip past them.
  void
  SetUp () override
  {
    ConnectionPair::SetUp ();
    open_both ();
    session = muvex_session_new_with_connection (a, "me@example.com/desk");
    porter = muvex_session_get_porter (session);
    muc = new_room (porter, "room@chat.example.com/me", "me@example.com/desk");
    follow (muc, &log);
    /* Whatever the room declines reaches this catch-all. */
    muvex_porter_register_handler_from_anyone (
        porter, MUVEX_STANZA_TYPE_NONE, MUVEX_STANZA_SUB_TYPE_NONE, 0,
        +[] (MuvexPorter *, MuvexStanza *, gpointer d) -> gboolean {
          // Returning TRUE claims the stanza, so each declined one adds exactly one to the
          // counter.
          ++*static_cast<int *> (d);
          return TRUE;
        },
        &declined, 0);
    muvex_session_start (session);
    muvex_muc_join (muc);
    // Takes the join off the scripted side and checks that it carries the MUC element, which tells
    // a room join from an ordinary directed presence.
    MuvexStanza *join = recv (b);
    EXPECT_NE (nullptr, join);
    if (join != nullptr)
      {
        EXPECT_NE (nullptr, muvex_node_get_child_ns (
                                muvex_stanza_get_top_node (join), "x", "http://jabber.org/protocol/muc"));
        g_object_unref (join);
      }
  }

  // The room object goes first, while its porter still exists. The close is asynchronous and
  // writes to p on this stack frame, so it has to finish before the session is released and the
  // frame ends.
  void
  TearDown () override
  {
    g_object_unref (muc);
    Pending p;
    muvex_porter_force_close_async (porter, nullptr, on_done, &p);
    p.wait ();
    g_object_unref (session);
    ConnectionPair::TearDown ();
  }

  /* Feeds one stanza and waits until the room or the catch-all saw it. */
  void
  feed (const std::string &xml)
  {
    // Both counters are sampled before writing, so a test may clear the log between stanzas
    // without upsetting the wait.
    size_t before = log.events.size ();
    int declined_before = declined;
    raw_write (stream_b, xml.c_str ());
    // The wait ends at the first change in either counter. A stanza that is taken silently, such
    // as an occupant's presence before the join completes, changes neither, and the call returns
    // only when the time limit runs out.
    poll_until ([&] { return log.events.size () != before || declined != declined_before; }, 2000);
    test_support::drain ();
  }

  MuvexSession *session = nullptr;
  MuvexPorter *porter = nullptr;
  MuvexMuc *muc = nullptr;
  // The addresses of log and declined are given to the signal handlers and to the catch-all, so
  // both must stay in place until TearDown has finished.
  RoomLog log;
  int declined = 0;
};

// Builds a room presence: the item text goes first inside the muc#user element, followed by one
// status element per code. With codes 110 and 201 two status elements follow the item; an empty
// type leaves the attribute out. Nothing is escaped, so arguments must already be valid XML
// without single quotes in the addresses.
std::string
presence (const std::string &from, const std::string &item, const std::vector<int> &codes,
    const std::string &type = "")
{
  // NS_MUC_USER has to be a macro for a literal here, because it is joined to its neighbours by
  // adjacent string literals.
  std::string x = "<presence from='" + from + "'" + (type.empty () ? "" : " type='" + type + "'")
                  + "><x xmlns='" NS_MUC_USER "'>" + item;
  for (int c : codes)
    x += "<status code='" + std::to_string (c) + "'/>";
  return x + "</x></presence>";
}

TEST_F (ScriptedRoom, PresencesCodesAndFlags)
{
  /* An occupant before the join completes: recorded, not reported. */
  feed (presence (
      "room@chat.example.com/ann", "<item affiliation='member' role='participant' jid='ann@x/y'/>", {}));
  EXPECT_TRUE (log.events.empty ());
  // The table is keyed by full occupant address, not by nickname. The returned reference is the
  // caller's to drop, and the record is read before that happens.
  GHashTable *members = muvex_muc_members (muc);
  MuvexMucMember *ann
      = static_cast<MuvexMucMember *> (g_hash_table_lookup (members, "room@chat.example.com/ann"));
  ASSERT_NE (nullptr, ann);
  EXPECT_STREQ ("ann", ann->nick);
  EXPECT_STREQ ("ann@x/y", ann->jid);
  EXPECT_EQ (MUVEX_MUC_AFFILIATION_MEMBER, ann->affiliation);
  g_hash_table_unref (members);

  /* Own presence with 110 and 201, and 172: joined, non-anonymous.  The
   * user's own presences are left for other handlers to see too. */
  feed (presence (
      "room@chat.example.com/me", "<item affiliation='owner' role='moderator'/>", { 110, 201, 172 }));
  EXPECT_TRUE (log.has ("joined"));
  EXPECT_TRUE (log.has ("permissions moderator"));
  // Three status codes arrive as one mask with three bits: 0x820 holds two of them and 0x100 the
  // third, 0x920 in all. The permissions handler leaves last_codes alone, so its signal cannot
  // disturb this value.
  EXPECT_EQ (guint (0x820 | 0x100), log.last_codes);
  EXPECT_EQ (MUVEX_MUC_JOINED, muvex_muc_get_state (muc));
  EXPECT_EQ (MUVEX_MUC_AFFILIATION_OWNER, muvex_muc_affiliation (muc));
  // g_object_get writes through an untyped pointer, so the variable must be a gulong to match the
  // width of the property.
  gulong flags = 0;
  g_object_get (muc, "muc-flags", &flags, NULL);
  EXPECT_EQ (gulong (MUVEX_MUC_NONANONYMOUS), flags);

  /* 174 clears both anonymity flags; 210 renames the user. */
  log.events.clear ();
  feed (presence ("room@chat.example.com/other", "<item nick='me2' affiliation='owner' role='moderator'/>",
      { 210, 174 }));
  // Comparing the whole vector fixes the order and rules out extra signals. The new nickname is
  // taken from the item's nick attribute, not from the sender address, which ends in "other" here.
  EXPECT_EQ (std::vector<std::string> ({ "nick-change me2", "own-presence" }), log.events);
  // The count covers the two presences of the user so far, the join and the rename. Ann's early
  // presence was claimed by the room and is not in it.
  EXPECT_EQ (2, declined);
  EXPECT_STREQ ("room@chat.example.com/me2", muvex_muc_jid (muc));
  g_object_get (muc, "muc-flags", &flags, NULL);
  EXPECT_EQ (0ul, flags);

  /* Occupants after the join are reported; unknown ones leaving are not. */
  log.events.clear ();
  feed (presence ("room@chat.example.com/bob", "<item role='visitor'/>", {}));
  // The ghost was never recorded, so its departure goes to the catch-all and raises the count from
  // 2 to 3.
  feed (presence ("room@chat.example.com/ghost", "", {}, "unavailable"));
  // Ann's arrival was never signalled, yet her departure is, because the record made before the
  // join is enough.
  feed (presence ("room@chat.example.com/ann", "<item role='none'/>", {}, "unavailable"));
  EXPECT_EQ (std::vector<std::string> ({ "presence bob", "left ann" }), log.events);
  EXPECT_EQ (3, declined);

  /* A presence without muc#user is left to others; an error one reported. */
  feed ("<presence from='room@chat.example.com/bob'/>");
  // Bob is a known occupant, but that does not matter without the muc#user element.
  EXPECT_EQ (4, declined);
  feed ("<presence from='room@chat.example.com/me2' type='error'><error "
        "type='cancel'><conflict xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'"
        "/></error></presence>");
  // An error presence is both signalled and passed on, so the log and the counter each grow.
  EXPECT_EQ (5, declined);
  // Only the prefix is compared, as the rest is the text of the error.
  EXPECT_EQ (std::string ("error"), log.events.back ().substr (0, 5));
  // An error that arrives after the join does not throw the user out of the room.
  EXPECT_EQ (MUVEX_MUC_JOINED, muvex_muc_get_state (muc));

  /* The user's own unavailable presence ends the room. */
  feed (presence ("room@chat.example.com/me2", "", { 110 }, "unavailable"));
  EXPECT_EQ ("parted", log.events.back ());
  EXPECT_EQ (MUVEX_MUC_ENDED, muvex_muc_get_state (muc));
}

/* The room password is overwritten when it is replaced and when the room
 * goes. */
TEST_F (ScriptedRoom, PasswordIsOverwrittenWhenReplacedOrDropped)
{
  // Created before either password is set, so it is in place for both overwrites.
  WipedSecrets wiped;
  MuvexMuc *room = new_room (porter, "locked@chat.example.com/me", "me@example.com/desk");
  g_object_set (room, "password", "first", NULL);
  g_object_set (room, "password", "second", NULL);
  EXPECT_TRUE (wiped.saw ("first"));
  // The second password is still held by the room at this point. This check shows that the
  // replacement wiped the old value and not the new one.
  EXPECT_FALSE (wiped.saw ("second"));
  g_object_unref (room);
  EXPECT_TRUE (wiped.saw ("second"));
}

TEST_F (ScriptedRoom, MessageKinds)
{
  // Completes the join, then introduces Ann. The rows below rely on her being a known occupant and
  // on "stranger" being unknown.
  feed (presence ("room@chat.example.com/me", "<item affiliation='owner' role='moderator'/>", { 110 }));
  feed (presence ("room@chat.example.com/ann", "<item role='participant' jid='ann@x/y'/>", {}));

  const struct {
    const char *xml;
    const char *event; // last event expected, or nullptr if declined
    // The fields from here on are compared only for rows that expect an ordinary message; declined
    // and message-error rows hold fillers.
    int type;
    // The body as the signal delivers it, with a leading "/me " taken off: "/me waves" becomes
    // "waves" of type ACTION, and a bare "/me" gives an ACTION with an empty body. A subject
    // without a body also logs as empty.
    const char *body;
    const char *sender; // nick of the sender record, "<room>" for none
    int state;
    // An unreadable stamp such as "yesterday" does not suppress the message; it arrives without a
    // time.
    bool stamp;
  } cases[] = {
    { "<message type='groupchat' from='room@chat.example.com/ann'>"
      "<body>hi</body><composing xmlns='http://jabber.org/protocol/"
      "chatstates'/></message>",
        "message hi", MUVEX_MUC_MSG_NORMAL, "hi", "ann", MUVEX_MUC_MSG_STATE_COMPOSING, false },
    { "<message type='groupchat' from='room@chat.example.com/ann'>"
      "<body>/me waves</body></message>",
        "message waves", MUVEX_MUC_MSG_ACTION, "waves", "ann", MUVEX_MUC_MSG_STATE_ACTIVE, false },
    { "<message type='groupchat' from='room@chat.example.com/ann'>"
      "<body>/me</body></message>",
        "message ", MUVEX_MUC_MSG_ACTION, "", "ann", 0, false },
    { "<message type='headline' from='room@chat.example.com'>"
      "<subject>s</subject></message>",
        "message ", MUVEX_MUC_MSG_NOTICE, "", "<room>", 0, false },
    { "<message type='groupchat' from='room@chat.example.com/stranger'>"
      "<body>old</body><x xmlns='jabber:x:delay' stamp='20021013T23:58:37'"
      "/></message>",
        "message old", MUVEX_MUC_MSG_NORMAL, "old", "", 0, true },
    { "<message type='groupchat' from='room@chat.example.com/ann'>"
      "<body>bad</body><x xmlns='jabber:x:delay' stamp='yesterday'/>"
      "</message>",
        "message bad", MUVEX_MUC_MSG_NORMAL, "bad", "ann", 0, false },
    { "<message type='groupchat' from='room@chat.example.com/me'>"
      "<body>mine</body></message>",
        "message mine", MUVEX_MUC_MSG_NORMAL, "mine", "me", 0, false },
    { "<message type='chat' from='room@chat.example.com/ann'>"
      "<body>private</body></message>",
        nullptr, 0, "", "", 0, false },
    { "<message type='error' from='room@chat.example.com/ann'><error "
      "type='cancel'><item-not-found xmlns='urn:ietf:params:xml:ns:xmpp-"
      "stanzas'/></error></message>",
        nullptr, 0, "", "", 0, false },
    { "<message type='error' from='room@chat.example.com'><error "
      "type='cancel'><item-not-found xmlns='urn:ietf:params:xml:ns:xmpp-"
      "stanzas'/></error></message>",
        "message-error room", 0, "", "", 0, false },
  };
  // The rows share one room object, so occupants carry over from row to row while the event list
  // starts afresh each time.
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.xml);
      log.events.clear ();
      int declined_before = declined;
      feed (c.xml);
      if (c.event == nullptr)
        {
          EXPECT_TRUE (log.events.empty ());
          // Exactly one more, so the stanza reached the catch-all once. A private chat message and
          // an error from a single occupant both end here, whereas an error from the room's own
          // address is signalled.
          EXPECT_EQ (declined_before + 1, declined);
          continue;
        }
      // ASSERT stops the test here, because back () on an empty vector is undefined.
      ASSERT_FALSE (log.events.empty ());
      EXPECT_EQ (c.event, log.events.back ());
      // True for entries that do not begin with "message " including the space. "message-error
      // room" has a hyphen in that position, so it is skipped, as its handler sets none of the
      // fields checked below.
      if (log.events.back ().rfind ("message ", 0) != 0)
        continue;
      EXPECT_EQ (c.type, log.last_type);
      EXPECT_EQ (c.body, log.last_body);
      EXPECT_EQ (c.sender, log.last_sender_nick);
      EXPECT_EQ (c.state, log.last_state);
      EXPECT_EQ (c.stamp, log.last_stamp);
    }
}

/* Room history is dated by the legacy stamp, which is UTC without saying
 * so, or else by the delay element, whose stamp names its time zone. */
TEST_F (ScriptedRoom, DelayStamps)
{
  const gint64 when = 1034553517; // 2002-10-13 23:58:37 UTC
  const struct {
    // Each row yields the same instant or none. With an offset, 01:58:37 on the 14th at +02:00 is
    // 23:58:37 UTC on the 13th, and a fraction of .250 vanishes in whole seconds. Where both
    // elements are present, the legacy stamp wins over the 2010 one.
    const char *delay;
    bool stamped;
    gint64 unix_time;
  } cases[] = {
    { "<x xmlns='jabber:x:delay' stamp='20021013T23:58:37'/>", true, when },
    { "<delay xmlns='urn:xmpp:delay' stamp='2002-10-13T23:58:37Z'/>", true, when },
    { "<delay xmlns='urn:xmpp:delay' stamp='2002-10-14T01:58:37+02:00'/>", true, when },
    { "<delay xmlns='urn:xmpp:delay' stamp='2002-10-13T23:58:37.250Z'/>", true, when },
    { "<x xmlns='jabber:x:delay' stamp='20021013T23:58:37'/>"
      "<delay xmlns='urn:xmpp:delay' stamp='2010-01-01T00:00:00Z'/>",
        true, when },
    { "<delay xmlns='urn:xmpp:delay' stamp='yesterday'/>", false, 0 },
    { "<delay xmlns='urn:xmpp:delay'/>", false, 0 },
    { "<delay xmlns='urn:example:other' stamp='2002-10-13T23:58:37Z'/>", false, 0 },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.delay);
      log.events.clear ();
      feed ((std::string ("<message type='groupchat' "
                          "from='room@chat.example.com/ann'><body>then</body>")
             + c.delay + "</message>")
                .c_str ());
      ASSERT_FALSE (log.events.empty ());
      EXPECT_EQ ("message then", log.events.back ());
      // The message handler rewrites both stamp fields on each message, so a stamped row cannot
      // make a later unstamped one pass.
      EXPECT_EQ (c.stamped, log.last_stamp);
      EXPECT_EQ (c.unix_time, log.last_unix);
    }
}

// ScriptedRoom joins during its setup, so discovery before the join needs a fixture that only
// supplies the connection pair.
class RoomDisco : public ConnectionPair {};

TEST_F (RoomDisco, FeaturesThenJoin)
{
  open_both ();
  MuvexSession *session = muvex_session_new_with_connection (a, "me@example.com/desk");
  MuvexPorter *porter = muvex_session_get_porter (session);
  muvex_session_start (session);
  MuvexMuc *muc = new_room (porter, "room@chat.example.com/me", "me@example.com/desk");
  RoomLog log;
  follow (muc, &log);

  // Runs one discovery round trip and returns "ok" or the error text. The request must be read
  // from the scripted side before waiting, because the reply has to repeat its id to be matched to
  // it.
  auto disco = [&] (const std::string &query) {
    Pending p;
    muvex_muc_disco_info_async (muc, on_done, nullptr, &p);
    MuvexStanza *iq = recv (b);
    EXPECT_NE (nullptr, iq);
    // Both return statements must have the same type for the lambda's return type to be deduced,
    // hence the explicit std::string.
    if (iq == nullptr)
      return std::string ("<no request>");
    // Discovery goes to the bare room address, although the object was created with the nickname
    // attached.
    EXPECT_STREQ ("room@chat.example.com", muvex_stanza_get_to (iq));
    // Copied into a std::string, as the attribute text belongs to the stanza released on the next
    // line.
    std::string id = muvex_node_get_attribute (muvex_stanza_get_top_node (iq), "id");
    g_object_unref (iq);
    raw_write (stream_b, ("<iq type='result' from='room@chat.example.com' "
                          "id='"
                             + id
                             + "'><query xmlns='http://jabber.org/protocol/"
                               "disco#info'>"
                             + query + "</query></iq>")
                             .c_str ());
    EXPECT_TRUE (p.wait ());
    GError *error = nullptr;
    // The error is read only when the finish call returns false. The text is copied into out, so
    // the error can then be cleared.
    std::string out = muvex_muc_disco_info_finish (muc, p.res, &error) ? "ok" : error->message;
    g_clear_error (&error);
    return out;
  };

  EXPECT_EQ ("Malformed IQ reply: No Identity", disco ("<feature var='muc_open'/>"));
  // Starts at 1 so that the comparison with 0 also proves that the property was written.
  gulong flags = 1;
  g_object_get (muc, "muc-flags", &flags, NULL);
  EXPECT_EQ (0ul, flags);
  // A reply without an identity is rejected as a whole: its muc_open feature sets no flag and the
  // state does not advance.
  EXPECT_EQ (MUVEX_MUC_CREATED, muvex_muc_get_state (muc));

  EXPECT_EQ ("ok", disco ("<identity category='conference' type='text' "
                          "name='Room'/><feature var='http://jabber.org/protocol/muc'/>"
                          "<feature var='muc_open'/><feature var='muc_open'/><feature "
                          "var='unknown'/><x xmlns='jabber:x:data' type='result'><field "
                          "var='muc#roominfo_description'><value>About us</value></field></x>"));
  gchar *name = nullptr, *desc = nullptr;
  g_object_get (muc, "muc-flags", &flags, "name", &name, "description", &desc, NULL);
  // The repeated muc_open sets the same bit again, and the unknown feature adds nothing.
  EXPECT_EQ (gulong (MUVEX_MUC_MODERN | MUVEX_MUC_OPEN), flags);
  EXPECT_STREQ ("Room", name);
  EXPECT_STREQ ("About us", desc);
  g_free (name);
  g_free (desc);
  EXPECT_EQ (MUVEX_MUC_INITIATED, muvex_muc_get_state (muc));

  /* Joining after discovery still follows the room. */
  muvex_muc_join (muc);
  MuvexStanza *join = recv (b);
  ASSERT_NE (nullptr, join);
  g_object_unref (join);
  raw_write (stream_b, presence ("room@chat.example.com/me", "<item role='participant'/>", { 110 }).c_str ());
  EXPECT_TRUE (poll_until ([&] { return log.has ("joined"); }));

  // Same order as the fixture's teardown: room object, porter, session. The local log is still
  // alive when the room object goes.
  g_object_unref (muc);
  Pending p;
  muvex_porter_force_close_async (porter, nullptr, on_done, &p);
  p.wait ();
  g_object_unref (session);
}

/* ---- the real server ---- */

struct Occupant {
  MuvexSession *session = nullptr;
  MuvexMuc *muc = nullptr;
  RoomLog log;

  MuvexPorter *
  porter ()
  {
    return muvex_session_get_porter (session);
  }
  // Takes over the caller's reference, which lets a stanza be built directly in the argument. A
  // stanza passed here must not be used afterwards.
  void
  send (MuvexStanza *s)
  {
    muvex_porter_send (porter (), s);
    g_object_unref (s);
  }
};

TEST (MucOnServer, TwoClientsInOneRoom)
{
  // Declared before the clients, so it is destroyed after them.
  Prosody server;
  ASSERT_TRUE (server.up);
  Occupant alice, bob;
  alice.session = server_session (server, "alice");
  bob.session = server_session (server, "bob");
  ASSERT_NE (nullptr, alice.session);
  ASSERT_NE (nullptr, bob.session);
  const char *room = "lounge@conference.xmpp.test";
  // The temporary string lives until the end of the full expression, so its c_str () remains valid
  // throughout the new_room call.
  alice.muc = new_room (
      alice.porter (), (std::string (room) + "/Alice").c_str (), muvex_porter_get_full_jid (alice.porter ()));
  bob.muc = new_room (
      bob.porter (), (std::string (room) + "/Bob").c_str (), muvex_porter_get_full_jid (bob.porter ()));
  follow (alice.muc, &alice.log);
  follow (bob.muc, &bob.log);

  /* The room does not exist yet: disco fails with the server's error. */
  Pending d0;
  muvex_muc_disco_info_async (alice.muc, on_done, nullptr, &d0);
  ASSERT_TRUE (d0.wait (10000));
  GError *error = nullptr;
  EXPECT_FALSE (muvex_muc_disco_info_finish (alice.muc, d0.res, &error));
  ASSERT_NE (nullptr, error);
  EXPECT_EQ (MUVEX_XMPP_ERROR, error->domain);
  g_clear_error (&error);

  /* Alice creates the room by joining it. */
  muvex_muc_join (alice.muc);
  ASSERT_TRUE (poll_until ([&] { return alice.log.has ("joined"); }, 10000));
  // Single bits are tested instead of the whole mask, so other codes sent by the server do not
  // matter.
  EXPECT_TRUE (alice.log.last_codes & MUVEX_MUC_CODE_OWN_PRESENCE);
  EXPECT_TRUE (alice.log.last_codes & MUVEX_MUC_CODE_NEW_ROOM);
  EXPECT_EQ (MUVEX_MUC_ROLE_MODERATOR, muvex_muc_role (alice.muc));
  EXPECT_EQ (MUVEX_MUC_AFFILIATION_OWNER, muvex_muc_affiliation (alice.muc));

  // The same object that failed discovery earlier is asked again, now that the room exists and has
  // been joined.
  Pending d1;
  muvex_muc_disco_info_async (alice.muc, on_done, nullptr, &d1);
  ASSERT_TRUE (d1.wait (10000));
  EXPECT_TRUE (muvex_muc_disco_info_finish (alice.muc, d1.res, nullptr));
  gchar *category = nullptr, *type = nullptr;
  gulong flags = 0;
  g_object_get (alice.muc, "category", &category, "type", &type, "muc-flags", &flags, NULL);
  EXPECT_STREQ ("conference", category);
  EXPECT_STREQ ("text", type);
  EXPECT_TRUE (flags & MUVEX_MUC_MODERN);
  g_free (category);
  g_free (type);

  /* Bob joins: he sees Alice's record, she sees his presence. */
  muvex_muc_join (bob.muc);
  // The two conditions arrive over different connections in no fixed order, so both are awaited
  // together.
  ASSERT_TRUE (poll_until ([&] { return bob.log.has ("joined") && alice.log.has ("presence Bob"); }, 10000));
  EXPECT_EQ (MUVEX_MUC_ROLE_PARTICIPANT, muvex_muc_role (bob.muc));
  GHashTable *members = muvex_muc_members (bob.muc);
  MuvexMucMember *a = static_cast<MuvexMucMember *> (
      g_hash_table_lookup (members, (std::string (room) + "/Alice").c_str ()));
  ASSERT_NE (nullptr, a);
  EXPECT_EQ (MUVEX_MUC_ROLE_MODERATOR, a->role);
  EXPECT_EQ (MUVEX_MUC_AFFILIATION_OWNER, a->affiliation);
  g_hash_table_unref (members);

  /* A room message reaches both clients with its sender record. */
  alice.send (muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_GROUPCHAT, nullptr, room,
      '(', "body", '$', "/me says hello", ')', 0));
  ASSERT_TRUE (poll_until (
      [&] { return bob.log.has ("message says hello") && alice.log.has ("message says hello"); }, 10000));
  EXPECT_EQ (MUVEX_MUC_MSG_ACTION, bob.log.last_type);
  EXPECT_EQ ("Alice", bob.log.last_sender_nick);
  // The room sends the message back to its author too, so Alice's own copy names her as sender.
  EXPECT_EQ ("Alice", alice.log.last_sender_nick);
  EXPECT_EQ (std::string (muvex_porter_get_full_jid (alice.porter ())), alice.log.last_sender_jid);

  /* Alice makes Bob a moderator: his permissions change. */
  MuvexStanza *admin = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_SET, nullptr, room,
      '(', "query", ':', "http://jabber.org/protocol/muc#admin", '(', "item", '@', "nick", "Bob", '@', "role",
      "moderator", ')', ')', 0);
  Pending granted;
  muvex_porter_send_iq_async (alice.porter (), admin, nullptr, on_done, &granted);
  g_object_unref (admin);
  ASSERT_TRUE (granted.wait (10000));
  MuvexStanza *reply = muvex_porter_send_iq_finish (alice.porter (), granted.res, nullptr);
  ASSERT_NE (nullptr, reply);
  g_object_unref (reply);
  // The IQ reply only tells Alice that the request was answered. Bob hears of his new role on his
  // own connection, possibly later, so it is polled for.
  ASSERT_TRUE (poll_until ([&] { return bob.log.has ("permissions moderator"); }, 10000));
  EXPECT_EQ (MUVEX_MUC_ROLE_MODERATOR, muvex_muc_role (bob.muc));

  /* Bob changes his nickname. */
  bob.send (muvex_stanza_build (MUVEX_STANZA_TYPE_PRESENCE, MUVEX_STANZA_SUB_TYPE_NONE, nullptr,
      (std::string (room) + "/Robert").c_str (), 0));
  ASSERT_TRUE (poll_until (
      [&] { return bob.log.has ("nick-change Robert") && alice.log.has ("presence Robert"); }, 10000));
  // For other occupants a rename looks like a departure and an arrival. The wait above covers only
  // "presence Robert", so this check also shows that "left Bob" came no later.
  EXPECT_TRUE (alice.log.has ("left Bob"));
  EXPECT_STREQ ((std::string (room) + "/Robert").c_str (), muvex_muc_jid (bob.muc));

  /* Bob leaves with a message. */
  bob.send (muvex_muc_create_presence (bob.muc, MUVEX_STANZA_SUB_TYPE_UNAVAILABLE, "bye"));
  // back () is valid here because Bob's log already holds entries from his join.
  ASSERT_TRUE (poll_until (
      [&] { return alice.log.has ("left Robert") && bob.log.events.back () == "parted"; }, 10000));
  EXPECT_EQ ("bye", alice.log.last_status);
  EXPECT_EQ (MUVEX_MUC_ENDED, muvex_muc_get_state (bob.muc));
  members = muvex_muc_members (alice.muc);
  // Both of Bob's names are gone, and Alice, who is still in the room, does not appear in her own
  // table.
  EXPECT_EQ (0u, g_hash_table_size (members));
  g_hash_table_unref (members);

  g_object_unref (alice.muc);
  g_object_unref (bob.muc);
  server_session_close (alice.session);
  server_session_close (bob.session);
}

/* A nickname already taken in the room is refused with the server's error
 * presence, which leaves the room unjoined; joining again under another
 * nickname then succeeds and brings the room's history with its stamps. */
TEST (MucOnServer, TakenNicknameThenHistory)
{
  Prosody server;
  ASSERT_TRUE (server.up);
  Occupant alice, bob;
  alice.session = server_session (server, "alice");
  bob.session = server_session (server, "bob");
  ASSERT_NE (nullptr, alice.session);
  ASSERT_NE (nullptr, bob.session);
  const std::string room = "den@conference.xmpp.test";
  alice.muc
      = new_room (alice.porter (), (room + "/Alice").c_str (), muvex_porter_get_full_jid (alice.porter ()));
  // Bob asks for Alice's nickname on purpose, to make his first join collide with hers.
  bob.muc = new_room (bob.porter (), (room + "/Alice").c_str (), muvex_porter_get_full_jid (bob.porter ()));
  follow (alice.muc, &alice.log);
  follow (bob.muc, &bob.log);
  // Records what RoomLog leaves out: the error's type, domain and code. The starting values differ
  // from the expected ones, so a handler that never ran cannot satisfy the checks.
  struct Refusal {
    int count = 0;
    MuvexXmppErrorType type = MUVEX_XMPP_ERROR_TYPE_CONTINUE;
    GQuark domain = 0;
    gint code = -1;
  } refusal;
  // A second handler on the same signal, next to the one follow connected. It copies the numbers
  // and does not keep the GError pointer beyond the emission.
  g_signal_connect (bob.muc, "error",
      G_CALLBACK (+[] (MuvexMuc *, MuvexStanza *, MuvexXmppErrorType type, GError *e, Refusal *r) {
        r->count++;
        r->type = type;
        if (e != nullptr)
          {
            r->domain = e->domain;
            r->code = e->code;
          }
      }),
      &refusal);

  muvex_muc_join (alice.muc);
  ASSERT_TRUE (poll_until ([&] { return alice.log.has ("joined"); }, 10000));
  alice.send (muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_GROUPCHAT, nullptr,
      room.c_str (), '(', "body", '$', "before you came", ')', 0));
  // Waiting for the echo makes sure the server has handled the message before Bob tries to join,
  // so that it can be part of the history he receives.
  ASSERT_TRUE (poll_until ([&] { return alice.log.has ("message before you came"); }, 10000));
  EXPECT_FALSE (alice.log.last_stamp);

  muvex_muc_join (bob.muc);
  ASSERT_TRUE (poll_until ([&] { return refusal.count > 0; }, 10000));
  EXPECT_EQ (1, refusal.count);
  EXPECT_EQ (MUVEX_XMPP_ERROR_TYPE_CANCEL, refusal.type);
  EXPECT_EQ (MUVEX_XMPP_ERROR, refusal.domain);
  EXPECT_EQ (MUVEX_XMPP_ERROR_CONFLICT, refusal.code);
  EXPECT_FALSE (bob.log.has ("joined"));
  // A refused join leaves the object in the state it had while joining, from which another join is
  // possible.
  EXPECT_EQ (MUVEX_MUC_INITIATED, muvex_muc_get_state (bob.muc));
  EXPECT_EQ (MUVEX_MUC_ROLE_NONE, muvex_muc_role (bob.muc));

  // Changing the jid on the same object keeps its signal handlers and log, so the entries of both
  // attempts end up together.
  g_object_set (bob.muc, "jid", (room + "/Bob").c_str (), NULL);
  muvex_muc_join (bob.muc);
  ASSERT_TRUE (
      poll_until ([&] { return bob.log.has ("joined") && bob.log.has ("message before you came"); }, 10000));
  // Only one message was ever sent to this room, so the last_ fields must describe it.
  EXPECT_EQ ("Alice", bob.log.last_sender_nick);
  EXPECT_TRUE (bob.log.last_stamp) << "history carries its delay stamp";
  EXPECT_STREQ ((room + "/Bob").c_str (), muvex_muc_jid (bob.muc));
  EXPECT_EQ (MUVEX_MUC_ROLE_PARTICIPANT, muvex_muc_role (bob.muc));

  g_object_unref (alice.muc);
  g_object_unref (bob.muc);
  server_session_close (alice.session);
  server_session_close (bob.session);
}

/* A room that its owner protects with a password refuses a join without it
 * with the server's not-authorized presence, and admits the same room object,
 * asked for its features first, once it carries the password. */
TEST (MucOnServer, PasswordProtectedRoom)
{
  Prosody server;
  ASSERT_TRUE (server.up);
  Occupant alice, bob;
  alice.session = server_session (server, "alice");
  bob.session = server_session (server, "bob");
  ASSERT_NE (nullptr, alice.session);
  ASSERT_NE (nullptr, bob.session);
  const std::string room = "vault@conference.xmpp.test";
  alice.muc
      = new_room (alice.porter (), (room + "/Alice").c_str (), muvex_porter_get_full_jid (alice.porter ()));
  bob.muc = new_room (bob.porter (), (room + "/Bob").c_str (), muvex_porter_get_full_jid (bob.porter ()));
  follow (alice.muc, &alice.log);
  follow (bob.muc, &bob.log);
  struct Refusal {
    int count = 0;
    MuvexXmppErrorType type = MUVEX_XMPP_ERROR_TYPE_CONTINUE;
    gint code = -1;
  } refusal;
  g_signal_connect (bob.muc, "error",
      G_CALLBACK (+[] (MuvexMuc *, MuvexStanza *, MuvexXmppErrorType type, GError *e, Refusal *r) {
        r->count++;
        r->type = type;
        // The code is kept only for errors of the XMPP domain and is -1 otherwise, which makes a
        // separate domain field unnecessary: a matching code implies the right domain.
        r->code = e != nullptr && e->domain == MUVEX_XMPP_ERROR ? e->code : -1;
      }),
      &refusal);

  muvex_muc_join (alice.muc);
  ASSERT_TRUE (poll_until ([&] { return alice.log.has ("joined"); }, 10000));
  // Submits the room's configuration form as its owner: one field names the form type, one
  // switches password protection on and one sets the password. That last value must equal the one
  // given to Bob's room object further down.
  MuvexStanza *config = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_SET, nullptr,
      room.c_str (), '(', "query", ':', "http://jabber.org/protocol/muc#owner", '(', "x", ':',
      "jabber:x:data", '@', "type", "submit", '(', "field", '@', "var", "FORM_TYPE", '(', "value", '$',
      "http://jabber.org/protocol/muc#roomconfig", ')', ')', '(', "field", '@', "var",
      "muc#roomconfig_passwordprotectedroom", '(', "value", '$', "1", ')', ')', '(', "field", '@', "var",
      "muc#roomconfig_roomsecret", '(', "value", '$', "s3cret", ')', ')', ')', ')', 0);
  Pending configured;
  muvex_porter_send_iq_async (alice.porter (), config, nullptr, on_done, &configured);
  g_object_unref (config);
  ASSERT_TRUE (configured.wait (10000));
  MuvexStanza *reply = muvex_porter_send_iq_finish (alice.porter (), configured.res, nullptr);
  ASSERT_NE (nullptr, reply);
  MuvexStanzaSubType sub;
  muvex_stanza_get_type_info (reply, nullptr, &sub);
  // A reply that is not null only shows that an answer came, so its subtype is checked to tell a
  // result from an error.
  EXPECT_EQ (MUVEX_STANZA_SUB_TYPE_RESULT, sub);
  g_object_unref (reply);

  /* Bob can tell before joining that the room wants a password. */
  Pending disco;
  muvex_muc_disco_info_async (bob.muc, on_done, nullptr, &disco);
  ASSERT_TRUE (disco.wait (10000));
  EXPECT_TRUE (muvex_muc_disco_info_finish (bob.muc, disco.res, nullptr));
  gulong flags = 0;
  g_object_get (bob.muc, "muc-flags", &flags, NULL);
  EXPECT_TRUE (flags & MUVEX_MUC_PASSWORDPROTECTED);
  EXPECT_FALSE (flags & MUVEX_MUC_UNSECURED);
  // Discovery alone moves the object on from its created state, before any join is sent.
  EXPECT_EQ (MUVEX_MUC_INITIATED, muvex_muc_get_state (bob.muc));

  muvex_muc_join (bob.muc);
  ASSERT_TRUE (poll_until ([&] { return refusal.count > 0; }, 10000));
  EXPECT_EQ (MUVEX_XMPP_ERROR_TYPE_AUTH, refusal.type);
  EXPECT_EQ (MUVEX_XMPP_ERROR_NOT_AUTHORIZED, refusal.code);
  EXPECT_FALSE (bob.log.has ("joined"));

  // The password is a property of the room object, so it has to be set before the join that needs
  // it.
  g_object_set (bob.muc, "password", "s3cret", NULL);
  muvex_muc_join (bob.muc);
  ASSERT_TRUE (poll_until ([&] { return bob.log.has ("joined"); }, 10000));
  // Still 1 from the first attempt, so the second join raised no further error.
  EXPECT_EQ (1, refusal.count);
  EXPECT_EQ (MUVEX_MUC_JOINED, muvex_muc_get_state (bob.muc));

  g_object_unref (alice.muc);
  g_object_unref (bob.muc);
  server_session_close (alice.session);
  server_session_close (bob.session);
}

} // namespace
