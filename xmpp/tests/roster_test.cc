// The roster against a scripted server (pushes) and a real one (fetch and
// edits, merged while one is in flight).
#include "connection-pair.h"
#include "prosody-fixture.h"
#include "server-session.h"

#include <string>
#include <vector>

namespace {

// Addresses are copied into strings, so they stay readable after a contact object is gone. Repeats
// are kept, which means that comparing a list with a one-element vector also proves the signal
// fired exactly once.
struct Signals {
  std::vector<std::string> added, removed;
};

// The handlers hold the bare pointer s and nothing here disconnects them, so s has to live as long
// as the roster can still emit. Connect before the session starts or a request goes out, or early
// signals are lost.
void
connect_signals (MuvexRoster *roster, Signals *s)
{
  // The unary plus turns the lambda into a plain function pointer, which the G_CALLBACK cast
  // needs. That works only without captures, so the state comes in through the user data argument,
  // which hides the outer s.
  g_signal_connect (roster, "added", G_CALLBACK (+[] (MuvexRoster *, GObject *c, Signals *s) {
    s->added.push_back (muvex_bare_contact_get_jid (MUVEX_BARE_CONTACT (c)));
  }),
      s);
  g_signal_connect (roster, "removed", G_CALLBACK (+[] (MuvexRoster *, GObject *c, Signals *s) {
    s->removed.push_back (muvex_bare_contact_get_jid (MUVEX_BARE_CONTACT (c)));
  }),
      s);
}

class RosterPush : public ConnectionPair {};

// The client session runs on connection a while the test plays the server, writing raw XML to
// stream_b and reading the client's answers from b.
TEST_F (RosterPush, PushesFromTheServerOnly)
{
  open_both ();
  MuvexSession *session = muvex_session_new_with_connection (a, "me@example.com/desk");
  MuvexRoster *roster = muvex_roster_new (session);
  Signals s;
  connect_signals (roster, &s);
  muvex_session_start (session);

  // A push counts as the server's own when it has no sender, as in the first and third, or when it
  // comes from the account's bare address, as in the second. The first mixes one good item with
  // one whose address has a resource and one without a subscription; the push is still answered
  // with a result and the good item still applied.
  const struct {
    const char *xml;
    const char *reply_type;
  } pushes[] = {
    { "<iq type='set' id='1'><query xmlns='jabber:iq:roster'>"
      "<item jid='bob@example.com' name='Bob' subscription='both'>"
      "<group>Friends</group></item>"
      "<item jid='bad@example.com/res' subscription='both'/>"
      "<item jid='nosub@example.com'/></query></iq>",
        "result" },
    { "<iq type='set' id='2' from='me@example.com'><query "
      "xmlns='jabber:iq:roster'><item jid='unknown@example.com' "
      "subscription='remove'/></query></iq>",
        "result" },
    { "<iq type='set' id='3'><query xmlns='jabber:iq:roster'>"
      "<item jid='bob@example.com' subscription='remove'/></query></iq>",
        "result" },
  };
  for (const auto &p : pushes)
    {
      raw_write (stream_b, p.xml);
      // Waiting for the answer is also the synchronisation: the roster is inspected only after the
      // client has dealt with the push.
      MuvexStanza *reply = recv (b);
      ASSERT_NE (nullptr, reply);
      EXPECT_STREQ (p.reply_type, muvex_node_get_attribute (muvex_stanza_get_top_node (reply), "type"));
      g_object_unref (reply);
      // Checked after the first push alone, because the third one removes bob again. The address
      // comparison works since p is a reference into the array.
      if (&p == &pushes[0])
        {
          MuvexBareContact *bob = muvex_roster_get_contact (roster, "bob@example.com");
          ASSERT_NE (nullptr, bob);
          EXPECT_STREQ ("Bob", muvex_bare_contact_get_name (bob));
          EXPECT_TRUE (muvex_bare_contact_in_group (bob, "Friends"));
          EXPECT_EQ (nullptr, muvex_roster_get_contact (roster, "nosub@example.com"));
        }
    }
  EXPECT_EQ (std::vector<std::string> ({ "bob@example.com" }), s.added);
  EXPECT_EQ (std::vector<std::string> ({ "bob@example.com" }), s.removed);

  /* A push from someone else is no push: it is answered as unhandled. */
  raw_write (stream_b, "<iq type='set' id='4' from='eve@evil.example/x'>"
                       "<query xmlns='jabber:iq:roster'><item jid='eve@evil.example' "
                       "subscription='both'/></query></iq>");
  MuvexStanza *reply = recv (b);
  ASSERT_NE (nullptr, reply);
  EXPECT_STREQ ("error", muvex_node_get_attribute (muvex_stanza_get_top_node (reply), "type"));
  g_object_unref (reply);
  EXPECT_EQ (nullptr, muvex_roster_get_contact (roster, "eve@evil.example"));

  g_object_unref (roster);
  Pending p;
  // The porter is reached through the session, so the session is released only after the close has
  // completed. The wait also keeps p alive until its callback has run.
  muvex_porter_force_close_async (muvex_session_get_porter (session), nullptr, on_done, &p);
  p.wait ();
  g_object_unref (session);
}

/* A fetch answered with an error fails with the stanza error, also when
 * the error reply carries the request's query back, even one holding
 * items; a result fills the roster. */
TEST_F (RosterPush, FetchAnsweredWithAnError)
{
  open_both ();
  MuvexSession *session = muvex_session_new_with_connection (a, "me@example.com/desk");
  MuvexRoster *roster = muvex_roster_new (session);
  muvex_session_start (session);

  // The code is the expected stanza error, or -1 for a fetch that must succeed. The success comes
  // last on purpose: the same roster object has to be able to fetch again after three failures in
  // a row.
  const struct {
    const char *payload;
    const char *type;
    gint code;
  } replies[] = {
    { "<error type='cancel'><service-unavailable "
      "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error>",
        "error", MUVEX_XMPP_ERROR_SERVICE_UNAVAILABLE },
    { "<query xmlns='jabber:iq:roster'/><error type='wait'>"
      "<internal-server-error xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/>"
      "</error>",
        "error", MUVEX_XMPP_ERROR_INTERNAL_SERVER_ERROR },
    { "<query xmlns='jabber:iq:roster'><item jid='eve@example.com' "
      "subscription='both'/></query><error type='auth'><forbidden "
      "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error>",
        "error", MUVEX_XMPP_ERROR_FORBIDDEN },
    { "<query xmlns='jabber:iq:roster'><item jid='bob@example.com' "
      "subscription='both'/></query>",
        "result", -1 },
  };
  for (const auto &r : replies)
    {
      SCOPED_TRACE (r.payload);
      Pending fetched;
      muvex_roster_fetch_roster_async (roster, nullptr, on_done, &fetched);
      // The request has to be read before it can be answered, because the reply must carry the id
      // that the client chose.
      MuvexStanza *iq = recv (b);
      ASSERT_NE (nullptr, iq);
      // Starting from a std::string makes the whole chain a string concatenation. It also copies
      // the id out of iq, which is released right afterwards.
      raw_write (stream_b, std::string ("<iq type='") + r.type + "' id='"
                               + muvex_node_get_attribute (muvex_stanza_get_top_node (iq), "id") + "'>"
                               + r.payload + "</iq>");
      g_object_unref (iq);
      ASSERT_TRUE (fetched.wait ());
      GError *error = nullptr;
      gboolean ok = muvex_roster_fetch_roster_finish (roster, fetched.res, &error);
      if (r.code < 0)
        {
          EXPECT_TRUE (ok);
          EXPECT_EQ (nullptr, error);
        }
      else
        {
          EXPECT_FALSE (ok);
          EXPECT_TRUE (g_error_matches (error, MUVEX_XMPP_ERROR, r.code))
              << (error != nullptr ? error->message : "no error");
        }
      // Does nothing when error is still null, so it serves the successful row as well.
      g_clear_error (&error);
    }
  // Eve was a well-formed item, but she came inside an error reply, so she must not have been
  // stored. Bob came in the result and shows that the same kind of item is otherwise accepted.
  EXPECT_EQ (nullptr, muvex_roster_get_contact (roster, "eve@example.com"));
  EXPECT_NE (nullptr, muvex_roster_get_contact (roster, "bob@example.com"));

  g_object_unref (roster);
  Pending p;
  muvex_porter_force_close_async (muvex_session_get_porter (session), nullptr, on_done, &p);
  p.wait ();
  g_object_unref (session);
}

/* An edit made from the callback of an edit that was merged into one in
 * flight and turned out to need no IQ of its own is an edit like any
 * other: it is sent, and completes with the server's answer to it. */
TEST_F (RosterPush, EditFromTheCallbackOfAMergedEdit)
{
  open_both ();
  MuvexSession *session = muvex_session_new_with_connection (a, "me@example.com/desk");
  MuvexRoster *roster = muvex_roster_new (session);
  muvex_session_start (session);

  // A push is the shortest way to get a contact into the roster. Its acknowledgement has to be
  // read here, or the next recv would return it in place of the first edit's IQ.
  raw_write (stream_b, "<iq type='set' id='push'><query "
                       "xmlns='jabber:iq:roster'><item jid='bob@example.com' name='Bob' "
                       "subscription='both'/></query></iq>");
  MuvexStanza *ack = recv (b);
  ASSERT_NE (nullptr, ack);
  g_object_unref (ack);
  MuvexBareContact *bob = muvex_roster_get_contact (roster, "bob@example.com");
  ASSERT_NE (nullptr, bob);

  // The callback below cannot capture, so all it needs travels behind one pointer. The object is
  // on the stack, which is fine only because the test waits for the third edit before it returns.
  struct Later {
    MuvexRoster *roster;
    MuvexBareContact *bob;
    Pending second, third;
  } later;
  later.roster = roster;
  later.bob = bob;
  Pending first;
  muvex_roster_change_contact_name_async (roster, bob, "B1", nullptr, on_done, &first);
  // Once this IQ has been read, the first edit is known to be sent and unanswered, so the next
  // change is certain to find it in flight.
  MuvexStanza *iq = recv (b);
  ASSERT_NE (nullptr, iq);
  /* Merged while the first is in flight; back to the current name, so
   * once the first is answered (and no push came) nothing is left to
   * send for it. */
  muvex_roster_change_contact_name_async (
      roster, bob, "Bob", nullptr,
      +[] (GObject *source, GAsyncResult *res, gpointer data) {
        Later *l = static_cast<Later *> (data);
        // The second edit is recorded as done first, then the third is started from inside the
        // same callback, while the roster may still be busy completing the merged edits. That
        // nesting is the case under test.
        on_done (source, res, &l->second);
        muvex_roster_change_contact_name_async (l->roster, l->bob, "B3", nullptr, on_done, &l->third);
      },
      &later);
  // A bare result without a push leaves the stored name at "Bob". The first edit wanted "B1", the
  // merged one wants "Bob", which already holds, so both complete on this single answer.
  raw_write (stream_b, std::string ("<iq type='result' id='")
                           + muvex_node_get_attribute (muvex_stanza_get_top_node (iq), "id") + "'/>");
  g_object_unref (iq);
  ASSERT_TRUE (first.wait ());
  ASSERT_TRUE (later.second.wait ());
  EXPECT_TRUE (muvex_roster_change_contact_name_finish (roster, first.res, nullptr));
  EXPECT_TRUE (muvex_roster_change_contact_name_finish (roster, later.second.res, nullptr));
  test_support::drain ();
  // By now the third edit has been requested but no answer to it has been written. If it were done
  // already, it would have been swept up with the merged edit.
  ASSERT_FALSE (later.third.done) << "completed without being sent";

  // This must be the very next stanza. An unneeded IQ for the merged edit would turn up here with
  // the name "Bob" and fail the check below.
  iq = recv (b);
  ASSERT_NE (nullptr, iq);
  MuvexNode *item = muvex_node_get_child (
      muvex_node_get_child_ns (muvex_stanza_get_top_node (iq), "query", "jabber:iq:roster"), "item");
  ASSERT_NE (nullptr, item);
  EXPECT_STREQ ("B3", muvex_node_get_attribute (item, "name"));
  // Refusing the edit tells the two outcomes apart: a success taken over from the earlier answer
  // would not carry this error.
  raw_write (stream_b, std::string ("<iq type='error' id='")
                           + muvex_node_get_attribute (muvex_stanza_get_top_node (iq), "id")
                           + "'><error type='cancel'><not-allowed "
                             "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></iq>");
  g_object_unref (iq);
  ASSERT_TRUE (later.third.wait ());
  GError *error = nullptr;
  EXPECT_FALSE (muvex_roster_change_contact_name_finish (roster, later.third.res, &error));
  EXPECT_TRUE (g_error_matches (error, MUVEX_XMPP_ERROR, MUVEX_XMPP_ERROR_NOT_ALLOWED));
  g_clear_error (&error);

  g_object_unref (roster);
  Pending p;
  muvex_porter_force_close_async (muvex_session_get_porter (session), nullptr, on_done, &p);
  p.wait ();
  g_object_unref (session);
}

TEST (RosterOnServer, FetchAndMergedEdits)
{
  Prosody server;
  ASSERT_TRUE (server.up);
  MuvexTLSHandler *h = muvex_tls_handler_new (FALSE);
  muvex_tls_handler_forget_cas (h);
  muvex_tls_handler_add_ca (h, server.ca.ca ().c_str ());
  MuvexConnector *c = muvex_connector_new ("rosa@xmpp.test", "pw", "desk", nullptr, h);
  g_object_unref (h);
  // The connector is given the loopback address and port directly, as xmpp.test is a name reserved
  // for testing. The guint conversion matters because a variadic call does not adapt its arguments
  // to the property's type.
  g_object_set (c, "xmpp-server", "127.0.0.1", "xmpp-port", guint (server.c2s_port), NULL);
  Pending login;
  muvex_connector_register_async (c, nullptr, on_done, &login);
  ASSERT_TRUE (login.wait (20000));
  gchar *jid = nullptr;
  MuvexXmppConnection *conn = muvex_connector_register_finish (c, login.res, &jid, nullptr, nullptr);
  ASSERT_NE (nullptr, conn);
  MuvexSession *session = muvex_session_new_with_connection (conn, jid);
  g_free (jid);
  g_object_unref (c);
  MuvexRoster *roster = muvex_roster_new (session);
  Signals s;
  connect_signals (roster, &s);
  muvex_session_start (session);

  // Folds the three outcomes into one string, so that a failed comparison prints the reason:
  // "<pending>" on timeout, "ok", or the error message. A finish function passed in must set the
  // error whenever it returns false, since the message is read straight away.
  auto wait_ok = [&] (Pending &p, gboolean (*fin) (MuvexRoster *, GAsyncResult *, GError **)) {
    if (!p.wait (10000))
      return std::string ("<pending>");
    GError *error = nullptr;
    if (fin (roster, p.res, &error))
      return std::string ("ok");
    std::string m = error->message;
    g_error_free (error);
    return m;
  };

  // Both fetches start before the main loop runs again, so the second is bound to find the first
  // outstanding. It is refused at once, and the first must still complete normally.
  Pending f1, f2;
  muvex_roster_fetch_roster_async (roster, nullptr, on_done, &f1);
  muvex_roster_fetch_roster_async (roster, nullptr, on_done, &f2);
  EXPECT_EQ ("Another fetch operation is pending", wait_ok (f2, muvex_roster_fetch_roster_finish));
  EXPECT_EQ ("ok", wait_ok (f1, muvex_roster_fetch_roster_finish));
  EXPECT_EQ (nullptr, muvex_roster_get_all_contacts (roster));

  const gchar *groups[] = { "Work", nullptr };
  Pending add;
  muvex_roster_add_contact_async (roster, "tom@xmpp.test", "Tom", groups, nullptr, on_done, &add);
  EXPECT_EQ ("ok", wait_ok (add, muvex_roster_add_contact_finish));
  // The answer to the add and the push that brings the contact are separate stanzas, so the signal
  // is polled for and not assumed to have fired already.
  ASSERT_TRUE (poll_until ([&] { return !s.added.empty (); }));
  MuvexBareContact *tom = muvex_roster_get_contact (roster, "tom@xmpp.test");
  ASSERT_NE (nullptr, tom);
  EXPECT_STREQ ("Tom", muvex_bare_contact_get_name (tom));

  /* Two renames and a group added and taken back, while in flight. */
  Pending r1, r2, g1, g2;
  // All four are issued without returning to the main loop, so the later three are queued before
  // the first can be answered. The net change is the name "Tommy" and no new group, yet each call
  // must still get its own completion.
  muvex_roster_change_contact_name_async (roster, tom, "Thomas", nullptr, on_done, &r1);
  muvex_roster_change_contact_name_async (roster, tom, "Tommy", nullptr, on_done, &r2);
  muvex_roster_contact_add_group_async (roster, tom, "Gym", nullptr, on_done, &g1);
  muvex_roster_contact_remove_group_async (roster, tom, "Gym", nullptr, on_done, &g2);
  EXPECT_EQ ("ok", wait_ok (r1, muvex_roster_change_contact_name_finish));
  EXPECT_EQ ("ok", wait_ok (r2, muvex_roster_change_contact_name_finish));
  EXPECT_EQ ("ok", wait_ok (g1, muvex_roster_contact_add_group_finish));
  EXPECT_EQ ("ok", wait_ok (g2, muvex_roster_contact_remove_group_finish));
  // The stored name follows the server's push, hence the polling. muvex_strdiff reports a
  // difference, so its negation means that the names are equal.
  ASSERT_TRUE (poll_until ([&] { return !muvex_strdiff ("Tommy", muvex_bare_contact_get_name (tom)); }));
  EXPECT_FALSE (muvex_bare_contact_in_group (tom, "Gym"));
  // A roster set replaces the whole item on the server, so an edit that failed to send the
  // existing groups along would lose "Work".
  EXPECT_TRUE (muvex_bare_contact_in_group (tom, "Work"));

  /* Already so: nothing to send. */
  Pending same;
  muvex_roster_change_contact_name_async (roster, tom, "Tommy", nullptr, on_done, &same);
  EXPECT_EQ ("ok", wait_ok (same, muvex_roster_change_contact_name_finish));

  // This contact is created by the test and not handed out by the roster, so the test releases it
  // itself, unlike tom.
  MuvexBareContact *stranger = muvex_bare_contact_new ("zed@xmpp.test");
  Pending nr;
  muvex_roster_change_contact_name_async (roster, stranger, "Z", nullptr, on_done, &nr);
  EXPECT_EQ (
      "Contact zed@xmpp.test is not in the roster", wait_ok (nr, muvex_roster_change_contact_name_finish));
  g_object_unref (stranger);

  Pending rm;
  muvex_roster_remove_contact_async (roster, tom, nullptr, on_done, &rm);
  EXPECT_EQ ("ok", wait_ok (rm, muvex_roster_remove_contact_finish));
  ASSERT_TRUE (poll_until ([&] { return !s.removed.empty (); }));
  // Looked up by address, because the tom pointer should not be relied on once the roster has let
  // go of the contact.
  EXPECT_EQ (nullptr, muvex_roster_get_contact (roster, "tom@xmpp.test"));

  g_object_unref (roster);
  Pending closed;
  muvex_porter_close_async (muvex_session_get_porter (session), nullptr, on_done, &closed);
  closed.wait (10000);
  g_object_unref (session);
}

/* Subscriptions granted and withdrawn through presences reach both rosters
 * as the server's pushes, and a removal takes the contact out again. */
TEST (RosterOnServer, SubscriptionFlowThroughPushes)
{
  Prosody server;
  ASSERT_TRUE (server.up);
  // The signal handlers keep a pointer to s inside each Side, so alice and bob have to stay where
  // they are until their rosters are released at the end.
  struct Side {
    MuvexSession *session = nullptr;
    MuvexRoster *roster = nullptr;
    Signals s;
    MuvexPorter *
    porter ()
    {
      return muvex_session_get_porter (session);
    }
    // With a null address the presence is a broadcast, which brings the side online; with an
    // address it asks for, grants or withdraws a subscription.
    void
    presence (MuvexStanzaSubType type, const char *to)
    {
      MuvexStanza *p = muvex_stanza_build (MUVEX_STANZA_TYPE_PRESENCE, type, nullptr, to, 0);
      muvex_porter_send (porter (), p);
      g_object_unref (p);
    }
    // A missing contact gives -1, which equals none of the states compared below. Being absent
    // from the roster therefore cannot pass for being present without a subscription.
    MuvexRosterSubscriptionFlags
    subscription (const char *jid)
    {
      MuvexBareContact *c = muvex_roster_get_contact (roster, jid);
      return c != nullptr ? muvex_bare_contact_get_subscription (c) : MuvexRosterSubscriptionFlags (-1);
    }
  } alice, bob;
  for (Side *side : { &alice, &bob })
    {
      // The roster is created in the callback, so the fetch below relies on the callback having
      // run by the time server_session returns.
      side->session
          = server_session (server, side == &alice ? "alice" : "bob", [side] (MuvexSession *session) {
              side->roster = muvex_roster_new (session);
              connect_signals (side->roster, &side->s);
            });
      ASSERT_NE (nullptr, side->session);
      Pending fetched;
      // Both steps are needed before the flow starts. An XMPP server sends roster pushes to
      // resources that have requested the roster, and delivers subscription requests to those that
      // have announced their presence.
      muvex_roster_fetch_roster_async (side->roster, nullptr, on_done, &fetched);
      ASSERT_TRUE (fetched.wait (10000));
      EXPECT_TRUE (muvex_roster_fetch_roster_finish (side->roster, fetched.res, nullptr));
      side->presence (MUVEX_STANZA_SUB_TYPE_NONE, nullptr);
    }

  /* Bob is told of Alice's request; Alice's roster holds him, not yet
   * subscribed. */
  bool asked = false;
  // Registered before Alice asks, so that the request cannot arrive unnoticed. The flag is passed
  // as user data because the lambda cannot capture it.
  muvex_porter_register_handler_from_anyone (
      bob.porter (), MUVEX_STANZA_TYPE_PRESENCE, MUVEX_STANZA_SUB_TYPE_SUBSCRIBE,
      MUVEX_PORTER_HANDLER_PRIORITY_NORMAL,
      +[] (MuvexPorter *, MuvexStanza *, gpointer asked) {
        *static_cast<bool *> (asked) = true;
        // In C++ the TRUE macro yields a bool, so the conversion is what gives the lambda the
        // gboolean return type that the handler signature expects.
        return gboolean (TRUE);
      },
      &asked, 0);
  alice.presence (MUVEX_STANZA_SUB_TYPE_SUBSCRIBE, "bob@xmpp.test");
  // The request reaches Bob and the push reaches Alice over two connections in no fixed order, so
  // both are awaited together.
  ASSERT_TRUE (poll_until ([&] { return asked && !alice.s.added.empty (); }, 10000));
  EXPECT_EQ (std::vector<std::string>{ "bob@xmpp.test" }, alice.s.added);
  EXPECT_EQ (MUVEX_ROSTER_SUBSCRIPTION_TYPE_NONE, alice.subscription ("bob@xmpp.test"));

  /* Bob grants it: Alice now sees him, he is seen by her. */
  bob.presence (MUVEX_STANZA_SUB_TYPE_SUBSCRIBED, "alice@xmpp.test");
  ASSERT_TRUE (poll_until (
      [&] {
        return alice.subscription ("bob@xmpp.test") == MUVEX_ROSTER_SUBSCRIPTION_TYPE_TO
               && bob.subscription ("alice@xmpp.test") == MUVEX_ROSTER_SUBSCRIPTION_TYPE_FROM;
      },
      10000));
  EXPECT_EQ (std::vector<std::string>{ "alice@xmpp.test" }, bob.s.added);

  /* Alice withdraws it. */
  alice.presence (MUVEX_STANZA_SUB_TYPE_UNSUBSCRIBE, "bob@xmpp.test");
  ASSERT_TRUE (poll_until (
      [&] {
        // Both contacts must still be listed, only without a subscription: a vanished entry would
        // read as -1 and the poll would time out.
        return alice.subscription ("bob@xmpp.test") == MUVEX_ROSTER_SUBSCRIPTION_TYPE_NONE
               && bob.subscription ("alice@xmpp.test") == MUVEX_ROSTER_SUBSCRIPTION_TYPE_NONE;
      },
      10000));

  /* Bob removes Alice: the push takes her out of his roster. */
  Pending removed;
  // The contact passed here is not null, since the poll above has just read her subscription from
  // Bob's roster.
  muvex_roster_remove_contact_async (
      bob.roster, muvex_roster_get_contact (bob.roster, "alice@xmpp.test"), nullptr, on_done, &removed);
  ASSERT_TRUE (removed.wait (10000));
  EXPECT_TRUE (muvex_roster_remove_contact_finish (bob.roster, removed.res, nullptr));
  ASSERT_TRUE (poll_until ([&] { return !bob.s.removed.empty (); }, 10000));
  EXPECT_EQ (std::vector<std::string>{ "alice@xmpp.test" }, bob.s.removed);
  EXPECT_EQ (nullptr, muvex_roster_get_contact (bob.roster, "alice@xmpp.test"));
  // Going from none to "to" and back were updates of an existing contact, so Bob was announced to
  // Alice only once.
  EXPECT_EQ (1u, alice.s.added.size ());

  // Each roster is released before its session is closed, while the Signals it reports to are
  // still in scope.
  for (Side *side : { &alice, &bob })
    {
      g_object_unref (side->roster);
      server_session_close (side->session);
    }
}

} // namespace
