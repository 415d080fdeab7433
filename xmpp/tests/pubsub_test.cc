// Publish-subscribe: reply distilling, request building, event routing and
// PEP notifications against a scripted peer, and nodes on the real
// server's publish-subscribe component and personal eventing.
#include "server-session.h"

#include <string>
#include <vector>

namespace {

// Exercises the publish-subscribe client at three depths: parsed XML handed straight to the reply
// distiller, a session whose peer is played by the test, and two accounts on a running server.
// Asynchronous calls share one pattern: on_done completes a Pending, the test waits for it, and
// its result goes to the matching finish function. Signal handlers append short strings to a
// vector, so that one comparison covers content, number and order of the signals.
#define NS_PUBSUB "http://jabber.org/protocol/pubsub"
// Adjacent string literals are joined by the compiler, which is why these are macros: they can be
// dropped into the middle of an XML literal.
#define NS_EVENT NS_PUBSUB "#event"
#define NS_OWNER NS_PUBSUB "#owner"

// Lets a missing attribute be concatenated, since building a std::string from a null pointer is
// undefined.
std::string
str (const gchar *s)
{
  return s != nullptr ? s : "";
}

// Reads one complete stanza that has no surrounding stream. The stanza outlives the reader, and
// the caller releases it with g_object_unref.
MuvexStanza *
parse (const std::string &xml)
{
  MuvexXmppReader *reader = muvex_xmpp_reader_new_no_stream ();
  muvex_xmpp_reader_push (reader, reinterpret_cast<const guint8 *> (xml.data ()), xml.size ());
  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  g_object_unref (reader);
  return s;
}

TEST (PubsubDistill, RepliesWithAndWithoutTheExpectedChild)
{
  // One row per kind of reply. In the last row a pubsub element does exist, but in the owner
  // namespace, so it counts as missing.
  const struct {
    const char *xml;
    // Decides whether a missing child is an error: the second and third rows hold the same XML,
    // and only this flag turns the failure into success.
    gboolean optional;
    gboolean ok;
    const char *message; // error message, or nullptr
    // Separate from ok because an optional child may be absent from a reply that is accepted, as
    // in the third row.
    bool child;
  } cases[] = {
    { "<iq type='result'><pubsub xmlns='" NS_PUBSUB "'><create node='n'/>"
      "</pubsub></iq>",
        FALSE, TRUE, nullptr, true },
    { "<iq type='result'><pubsub xmlns='" NS_PUBSUB "'/></iq>", FALSE, FALSE,
        "Reply doesn't contain <create/> node", false },
    { "<iq type='result'><pubsub xmlns='" NS_PUBSUB "'/></iq>", TRUE, TRUE, nullptr, false },
    { "<iq type='result'/>", FALSE, FALSE, "Reply doesn't contain &lt;pubsub/&gt; node", false },
    { "<iq type='result'><pubsub xmlns='" NS_OWNER "'><create/></pubsub>"
      "</iq>",
        FALSE, FALSE, "Reply doesn't contain &lt;pubsub/&gt; node", false },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.xml);
      MuvexStanza *reply = parse (c.xml);
      ASSERT_NE (nullptr, reply);
      MuvexNodeTree *child = nullptr;
      GError *error = nullptr;
      EXPECT_EQ (c.ok, muvex_pubsub_distill_stanza (reply, NS_PUBSUB, "create", c.optional, &child, &error));
      EXPECT_EQ (c.child, child != nullptr);
      if (c.message != nullptr)
        {
          // ASSERT rather than EXPECT, because the next lines dereference error.
          ASSERT_NE (nullptr, error);
          EXPECT_EQ (MUVEX_PUBSUB_SERVICE_ERROR, error->domain);
          EXPECT_STREQ (c.message, error->message);
        }
      else
        EXPECT_EQ (nullptr, error);
      // Both clear calls accept null and reset the pointer, so they serve the rows that succeed as
      // well as those that fail.
      g_clear_error (&error);
      g_clear_object (&child);
      g_object_unref (reply);
    }
}

// Puts a session and a service for pubsub.example.com on connection a, while the test acts as the
// server on the other end, through b and stream_b.
class ScriptedService : public ConnectionPair {
protected:
  void
  SetUp () override
  {
    // The base class makes the connections and open_both opens them before the session takes a
    // over. Starting the session comes last, with the service already in place.
    ConnectionPair::SetUp ();
    open_both ();
    session = muvex_session_new_with_connection (a, "me@example.com/desk");
    service = muvex_pubsub_service_new (session, "pubsub.example.com");
    muvex_session_start (session);
  }

  void
  TearDown () override
  {
    g_object_unref (service);
    // The close is asynchronous and writes to p on this stack frame, so it must be waited for
    // before the function returns. The session is kept until then because the porter is obtained
    // from it.
    Pending p;
    muvex_porter_force_close_async (muvex_session_get_porter (session), nullptr, on_done, &p);
    p.wait ();
    g_object_unref (session);
    ConnectionPair::TearDown ();
  }

  MuvexSession *session = nullptr;
  MuvexPubsubService *service = nullptr;
};

TEST_F (ScriptedService, NodesSubscriptionsAndAffiliations)
{
  guint n = 0;
  // Only the number of mappings is of interest here; the returned table is ignored.
  _muvex_pubsub_node_get_event_mappings (&n);
  EXPECT_EQ (3u, n);

  // Each ensure call hands out a reference of its own, even for the same object, so again is
  // released separately. A lookup only borrows: its result is not released.
  MuvexPubsubNode *node = muvex_pubsub_service_ensure_node (service, "n1");
  MuvexPubsubNode *again = muvex_pubsub_service_ensure_node (service, "n1");
  EXPECT_EQ (node, again);
  g_object_unref (again);
  EXPECT_EQ (node, muvex_pubsub_service_lookup_node (service, "n1"));

  /* Subscription entries: the parent's node wins; bad ones are skipped. */
  MuvexStanza *s = parse ("<subscriptions node='n1'>"
                          "<subscription node='x' jid='a@b' subscription='subscribed' subid='1'/>"
                          "<subscription jid='c@d' subscription='bogus'/>"
                          "<subscription subscription='pending'/>"
                          "<subscription jid='e@f' subscription='pending'/></subscriptions>");
  GList *elements = nullptr;
  GList *subs = muvex_pubsub_service_parse_subscriptions (service, muvex_stanza_get_top_node (s), &elements);
  // Of the four entries, the second has an unknown state and the third has no jid, which leaves
  // the first and the last.
  ASSERT_EQ (2u, g_list_length (subs));
  EXPECT_EQ (2u, g_list_length (elements));
  auto *first = static_cast<MuvexPubsubSubscription *> (subs->data);
  // Comparing pointers shows that the entry was tied to the existing n1 object, although its own
  // attribute says x.
  EXPECT_EQ (node, first->node);
  EXPECT_STREQ ("1", first->subid);
  EXPECT_EQ (MUVEX_PUBSUB_SUBSCRIPTION_SUBSCRIBED, first->state);
  // The copy is read after the original list is freed, so it must hold its own strings and not
  // share them. Its second element is the last entry of the XML, e@f.
  GList *copy = muvex_pubsub_subscription_list_copy (subs);
  muvex_pubsub_subscription_list_free (subs);
  EXPECT_STREQ ("e@f", static_cast<MuvexPubsubSubscription *> (copy->next->data)->jid);
  muvex_pubsub_subscription_list_free (copy);
  // The nodes in elements belong to the stanza, so only the list cells are freed, and that before
  // the stanza goes.
  g_list_free (elements);
  g_object_unref (s);

  // The first three rows each leave out one required attribute, and the last one has all three but
  // an unknown state. No parent node is passed to the parser, so unlike above the entry must name
  // its node itself.
  const struct {
    const char *xml;
    const char *message;
  } bad[] = {
    { "<subscription jid='a@b' subscription='none'/>", "<subscription> missing node='' attribute" },
    { "<subscription node='n' subscription='none'/>", "<subscription> missing jid='' attribute" },
    { "<subscription node='n' jid='a@b'/>", "<subscription> missing subscription='' attribute" },
    { "<subscription node='n' jid='a@b' subscription='bogus'/>",
        "subscription='bogus' is not a valid state" },
  };
  for (const auto &b : bad)
    {
      MuvexStanza *st = parse (b.xml);
      GError *error = nullptr;
      EXPECT_EQ (nullptr,
          muvex_pubsub_service_parse_subscription (service, muvex_stanza_get_top_node (st), nullptr, &error));
      ASSERT_NE (nullptr, error);
      EXPECT_STREQ (b.message, error->message);
      g_error_free (error);
      g_object_unref (st);
    }

  /* Rejected affiliation entries leave empty children and a warning. */
  MuvexPubsubNode *other = muvex_pubsub_service_ensure_node (service, "n2");
  // The four entries are plain structs on the stack with literal strings, so the list is later
  // freed with g_list_free alone; freeing the entries too would hand stack memory and literals to
  // the allocator.
  MuvexPubsubAffiliation good = { node, const_cast<gchar *> ("ok@x"), MUVEX_PUBSUB_AFFILIATION_PUBLISHER };
  MuvexPubsubAffiliation wrong_node = { other, const_cast<gchar *> ("a@x"), MUVEX_PUBSUB_AFFILIATION_MEMBER };
  MuvexPubsubAffiliation no_jid = { node, nullptr, MUVEX_PUBSUB_AFFILIATION_MEMBER };
  MuvexPubsubAffiliation bad_state = { node, const_cast<gchar *> ("b@x"), MuvexPubsubAffiliationState (9) };
  GList *affs = nullptr;
  for (auto *a : { &good, &wrong_node, &no_jid, &bad_state })
    affs = g_list_append (affs, a);
  // Must exist before the stanza is built, as the warnings are raised during that call.
  MuvexLog log;
  // Points into req once the stanza is built, so it is read before req is released and never
  // released itself.
  MuvexNode *affiliations = nullptr;
  MuvexStanza *req = muvex_pubsub_node_make_modify_affiliates_stanza (node, affs, nullptr, &affiliations);
  g_list_free (affs);
  EXPECT_TRUE (log.has ("Tried to update affiliates for n1, passing a "
                        "MuvexPubsubAffiliation for n2"));
  EXPECT_TRUE (log.has ("Affiliate JID may not be NULL"));
  EXPECT_TRUE (log.has ("Invalid MuvexPubsubAffiliationState 9"));
  std::vector<std::string> children;
  MuvexNodeIter it;
  MuvexNode *child;
  muvex_node_iter_init (&it, affiliations, nullptr, nullptr);
  // Each child becomes "name jid affiliation" with missing attributes as empty text. An accepted
  // entry gives "affiliation ok@x publisher"; a rejected one gives "affiliation" followed by two
  // spaces.
  while (muvex_node_iter_next (&it, &child))
    children.push_back (child->name + std::string (" ") + str (muvex_node_get_attribute (child, "jid")) + " "
                        + str (muvex_node_get_attribute (child, "affiliation")));
  EXPECT_EQ (std::vector<std::string> (
                 { "affiliation ok@x publisher", "affiliation  ", "affiliation  ", "affiliation  " }),
      children);
  EXPECT_STREQ ("n1", muvex_node_get_attribute (affiliations, "node"));
  g_object_unref (req);

  /* Parsing the list back skips the malformed entries. */
  MuvexStanza *list = parse ("<affiliations><affiliation jid='a@b' "
                             "affiliation='owner'/><affiliation jid='c@d' affiliation='king'/>"
                             "<affiliation affiliation='member'/></affiliations>");
  GList *parsed = muvex_pubsub_node_parse_affiliations (node, muvex_stanza_get_top_node (list));
  // king is no known affiliation and the third entry has no jid, so only a@b remains.
  ASSERT_EQ (1u, g_list_length (parsed));
  EXPECT_EQ (MUVEX_PUBSUB_AFFILIATION_OWNER, static_cast<MuvexPubsubAffiliation *> (parsed->data)->state);
  muvex_pubsub_affiliation_list_free (parsed);
  g_object_unref (list);

  g_object_unref (other);
  g_object_unref (node);
  // The service does not keep nodes alive by itself. This holds only if every reference to n1
  // taken above, including those of the lists and the stanza, has been dropped.
  EXPECT_EQ (nullptr, muvex_pubsub_service_lookup_node (service, "n1"));
}

TEST_F (ScriptedService, EventsReachNodesAndTheService)
{
  std::vector<std::string> seen;
  // The leading + turns the captureless lambda into a plain function pointer, which G_CALLBACK can
  // cast. The vector arrives as the last argument, the user data of the signal.
  g_signal_connect (service, "event-received",
      G_CALLBACK (+[] (MuvexPubsubService *, MuvexPubsubNode *n, MuvexStanza *, MuvexNode *, MuvexNode *,
                       GList *items, std::vector<std::string> *v) {
        v->push_back (std::string ("items ") + muvex_pubsub_node_get_name (n) + " "
                      + std::to_string (g_list_length (items)));
      }),
      &seen);
  g_signal_connect (service, "subscription-state-changed",
      G_CALLBACK (+[] (MuvexPubsubService *, MuvexPubsubNode *n, MuvexStanza *, MuvexNode *, MuvexNode *,
                       MuvexPubsubSubscription *sub, std::vector<std::string> *v) {
        v->push_back (std::string ("subscription ") + muvex_pubsub_node_get_name (n) + " "
                      + muvex_enum_to_nick (MUVEX_TYPE_PUBSUB_SUBSCRIPTION_STATE, sub->state));
      }),
      &seen);
  g_signal_connect (service, "node-deleted",
      G_CALLBACK (+[] (MuvexPubsubService *, MuvexPubsubNode *n, MuvexStanza *, MuvexNode *, MuvexNode *,
                       std::vector<std::string> *v) {
        v->push_back (std::string ("deleted ") + muvex_pubsub_node_get_name (n));
      }),
      &seen);

  // Five events that give four signals, as the state odd is unknown and is dropped. The first list
  // holds three elements, but its retract is not counted among the items, hence "items a 2".
  const char *events[] = {
    "<items node='a'><item id='1'/><retract id='0'/><item id='2'/></items>",
    "<items node='a'/>",
    "<subscription node='b' jid='me@example.com' subscription='pending'/>",
    "<subscription node='b' jid='me@example.com' subscription='odd'/>",
    "<delete node='c'/>",
  };
  for (const char *e : events)
    raw_write (stream_b, (std::string ("<message from='pubsub.example.com'>"
                                       "<event xmlns='" NS_EVENT "'>")
                             + e + "</event></message>")
                             .c_str ());
  /* The same event from another sender is not the service's. */
  raw_write (stream_b,
      "<message from='evil.example.com'><event xmlns='" NS_EVENT "'><delete node='c'/></event></message>");
  ASSERT_TRUE (poll_until ([&] { return seen.size () >= 4; }));
  // Polling stops at the fourth entry. Draining afterwards gives a wrongly accepted event the
  // chance to add a fifth, which the exact comparison would then show.
  test_support::drain ();
  EXPECT_EQ (
      std::vector<std::string> ({ "items a 2", "items a 0", "subscription b pending", "deleted c" }), seen);
  /* Nobody held those nodes: they are gone again. */
  EXPECT_EQ (nullptr, muvex_pubsub_service_lookup_node (service, "a"));
}

TEST_F (ScriptedService, PepNotifications)
{
  MuvexPepService *pep = muvex_pep_service_new ("urn:x:mood", TRUE);

  /* Not started yet: the request fails after the call returns. */
  MuvexBareContact *bob = muvex_contact_factory_ensure_bare_contact (
      muvex_session_get_contact_factory (session), "bob@example.com");
  Pending early;
  muvex_pep_service_get_async (pep, bob, nullptr, on_done, &early);
  // Even an immediate failure is reported through the callback later and never from inside the
  // call.
  EXPECT_FALSE (early.done);
  ASSERT_TRUE (early.wait ());
  GError *error = nullptr;
  EXPECT_EQ (nullptr, muvex_pep_service_get_finish (pep, early.res, nullptr, &error));
  ASSERT_NE (nullptr, error);
  EXPECT_STREQ ("Service has not been started", error->message);
  g_clear_error (&error);

  muvex_pep_service_start (pep, session);
  std::vector<std::string> changed;
  g_signal_connect (pep, "changed",
      G_CALLBACK (+[] (MuvexPepService *, MuvexBareContact *c, MuvexStanza *, MuvexNode *item,
                       std::vector<std::string> *v) {
        // An empty items element still raises the signal, with a null item, which is recorded as
        // "-".
        v->push_back (std::string (muvex_bare_contact_get_jid (c)) + " "
                      + (item != nullptr ? muvex_node_get_attribute (item, "id") : "-"));
      }),
      &changed);

  // Two of the five count: the headline from bob, and the message from ann with no type and no
  // items. The others are ignored for their chat type, their missing sender and their different
  // node.
  const char *messages[] = {
    "<message from='bob@example.com' type='headline'><event xmlns='" NS_EVENT
    "'><items node='urn:x:mood'><item id='happy'/></items>"
    "</event></message>",
    "<message from='bob@example.com' type='chat'><event xmlns='" NS_EVENT
    "'><items node='urn:x:mood'><item id='chat'/></items></event>"
    "</message>",
    "<message><event xmlns='" NS_EVENT "'><items node='urn:x:mood'>"
    "<item id='nofrom'/></items></event></message>",
    "<message from='ann@example.com'><event xmlns='" NS_EVENT "'>"
    "<items node='urn:x:mood'/></event></message>",
    "<message from='ann@example.com'><event xmlns='" NS_EVENT "'>"
    "<items node='urn:x:other'><item id='x'/></items></event></message>",
  };
  for (const char *m : messages)
    raw_write (stream_b, m);
  ASSERT_TRUE (poll_until ([&] { return changed.size () >= 2; }));
  test_support::drain ();
  EXPECT_EQ (std::vector<std::string> ({ "bob@example.com happy", "ann@example.com -" }), changed);

  /* A get goes to the contact's bare JID; the reply is handed back. */
  Pending got;
  muvex_pep_service_get_async (pep, bob, nullptr, on_done, &got);
  // Takes the request off the peer's end; the test then has to answer it itself.
  MuvexStanza *iq = recv (b);
  ASSERT_NE (nullptr, iq);
  EXPECT_STREQ ("bob@example.com", muvex_stanza_get_to (iq));
  // Copied into a string because iq is released before the reply is written. The reply repeats
  // this id, and its sender is the address that was asked, so that it is matched to the pending
  // request.
  std::string id = muvex_node_get_attribute (muvex_stanza_get_top_node (iq), "id");
  g_object_unref (iq);
  raw_write (stream_b, ("<iq type='result' from='bob@example.com' id='" + id
                           + "'><pubsub xmlns='" NS_PUBSUB "'><items node='urn:x:mood'>"
                             "<item id='sad'/></items></pubsub></iq>")
                           .c_str ());
  ASSERT_TRUE (got.wait ());
  // The item lies inside the reply, so it is checked before the reply is released and gets no
  // release of its own.
  MuvexNode *item = nullptr;
  MuvexStanza *reply = muvex_pep_service_get_finish (pep, got.res, &item, nullptr);
  ASSERT_NE (nullptr, reply);
  ASSERT_NE (nullptr, item);
  EXPECT_STREQ ("sad", muvex_node_get_attribute (item, "id"));
  g_object_unref (reply);

  g_object_unref (bob);
  g_object_unref (pep);
}

/* ---- the real server ---- */

struct Waiter {
  Pending p;
  GAsyncResult *
  wait ()
  {
    // EXPECT, since the ASSERT macros return without a value and cannot be used in a function that
    // returns one. After a timeout the failure is recorded and the test goes on with whatever res
    // holds.
    EXPECT_TRUE (p.wait (10000));
    return p.res;
  }
};

// One long scenario whose steps build on each other: Alice owns the node news, Bob subscribes to
// it, and the events vector keeps growing, so its indices 0, 1 and 2 stand for publish, retract
// and delete.
TEST (PubsubOnServer, NodesSubscriptionsEventsAndPep)
{
  Prosody server;
  ASSERT_TRUE (server.up);
  MuvexSession *alice = server_session (server, "alice");
  MuvexSession *bob = server_session (server, "bob");
  ASSERT_NE (nullptr, alice);
  ASSERT_NE (nullptr, bob);
  /* Bob goes online, so that notifications to his bare JID reach him. */
  MuvexStanza *online
      = muvex_stanza_build (MUVEX_STANZA_TYPE_PRESENCE, MUVEX_STANZA_SUB_TYPE_NONE, nullptr, nullptr, 0);
  muvex_porter_send (muvex_session_get_porter (bob), online);
  g_object_unref (online);
  const char *svc = "pubsub.xmpp.test";
  MuvexPubsubService *as = muvex_pubsub_service_new (alice, svc);
  MuvexPubsubService *bs = muvex_pubsub_service_new (bob, svc);
  // Shared by the finish calls below. GLib expects it to be null on entry, hence the g_clear_error
  // after each check that does not end the test.
  GError *error = nullptr;

  Waiter dflt;
  muvex_pubsub_service_get_default_node_configuration_async (as, nullptr, on_done, &dflt.p);
  MuvexDataForm *form = muvex_pubsub_service_get_default_node_configuration_finish (as, dflt.wait (), &error);
  EXPECT_NE (nullptr, form) << (error ? error->message : "");
  g_clear_error (&error);
  // Needed because EXPECT does not stop the test when form is null.
  if (form != nullptr)
    g_object_unref (form);

  /* A named node and an instant node. */
  Waiter create;
  muvex_pubsub_service_create_node_async (as, "news", nullptr, nullptr, on_done, &create.p);
  MuvexPubsubNode *news = muvex_pubsub_service_create_node_finish (as, create.wait (), &error);
  ASSERT_NE (nullptr, news) << (error ? error->message : "");
  EXPECT_STREQ ("news", muvex_pubsub_node_get_name (news));
  Waiter instant;
  // Without a name the server chooses one, so the test can only require that it is not empty.
  muvex_pubsub_service_create_node_async (as, nullptr, nullptr, nullptr, on_done, &instant.p);
  MuvexPubsubNode *inst = muvex_pubsub_service_create_node_finish (as, instant.wait (), &error);
  ASSERT_NE (nullptr, inst) << (error ? error->message : "");
  EXPECT_STRNE ("", muvex_pubsub_node_get_name (inst));

  Waiter conf;
  muvex_pubsub_node_get_configuration_async (news, nullptr, on_done, &conf.p);
  form = muvex_pubsub_node_get_configuration_finish (news, conf.wait (), &error);
  EXPECT_NE (nullptr, form) << (error ? error->message : "");
  g_clear_error (&error);
  if (form != nullptr)
    g_object_unref (form);

  /* Bob subscribes; a node that does not exist gives the server's error. */
  std::string bob_bare = muvex_porter_get_bare_jid (muvex_session_get_porter (bob));
  // Bob's service has its own object for the node that Alice created. Later checks on his side
  // compare with bnews, not with news.
  MuvexPubsubNode *bnews = muvex_pubsub_service_ensure_node (bs, "news");
  Waiter sub;
  muvex_pubsub_node_subscribe_async (bnews, bob_bare.c_str (), nullptr, on_done, &sub.p);
  MuvexPubsubSubscription *s = muvex_pubsub_node_subscribe_finish (bnews, sub.wait (), &error);
  ASSERT_NE (nullptr, s) << (error ? error->message : "");
  EXPECT_EQ (MUVEX_PUBSUB_SUBSCRIPTION_SUBSCRIBED, s->state);
  EXPECT_EQ (bnews, s->node);
  muvex_pubsub_subscription_free (s);

  // ensure_node only makes the local object and asks the server nothing; the missing node shows
  // when the subscription is answered.
  MuvexPubsubNode *missing = muvex_pubsub_service_ensure_node (bs, "nope");
  Waiter nosub;
  muvex_pubsub_node_subscribe_async (missing, bob_bare.c_str (), nullptr, on_done, &nosub.p);
  EXPECT_EQ (nullptr, muvex_pubsub_node_subscribe_finish (missing, nosub.wait (), &error));
  ASSERT_NE (nullptr, error);
  EXPECT_EQ (MUVEX_XMPP_ERROR, error->domain);
  EXPECT_EQ (MUVEX_XMPP_ERROR_ITEM_NOT_FOUND, error->code);
  g_clear_error (&error);
  g_object_unref (missing);

  Waiter subs;
  muvex_pubsub_node_list_subscribers_async (news, nullptr, on_done, &subs.p);
  GList *list = nullptr;
  EXPECT_TRUE (muvex_pubsub_node_list_subscribers_finish (news, subs.wait (), &list, &error))
      << (error ? error->message : "");
  g_clear_error (&error);
  ASSERT_EQ (1u, g_list_length (list));
  EXPECT_EQ (bob_bare, static_cast<MuvexPubsubSubscription *> (list->data)->jid);
  muvex_pubsub_subscription_list_free (list);

  Waiter affs;
  muvex_pubsub_node_list_affiliates_async (news, nullptr, on_done, &affs.p);
  // list still holds the pointer freed above, so it is reset before it is used again.
  list = nullptr;
  EXPECT_TRUE (muvex_pubsub_node_list_affiliates_finish (news, affs.wait (), &list, &error))
      << (error ? error->message : "");
  g_clear_error (&error);
  // The list may hold other entries besides Alice, so her entry is searched for and its state
  // checked. Building a std::string makes the comparison one of text and not of pointers.
  bool alice_owner = false;
  for (GList *l = list; l != nullptr; l = l->next)
    {
      auto *a = static_cast<MuvexPubsubAffiliation *> (l->data);
      if (a->jid == std::string (muvex_porter_get_bare_jid (muvex_session_get_porter (alice))))
        alice_owner = a->state == MUVEX_PUBSUB_AFFILIATION_OWNER;
    }
  EXPECT_TRUE (alice_owner);
  muvex_pubsub_affiliation_list_free (list);

  /* Publishing reaches Bob as an event; so does a retraction. */
  std::vector<std::string> events;
  // Records the node name, then the id of each item, then a mark if something was retracted.
  // Publishing gives "news first"; the retraction brings no items and gives "news retracted".
  g_signal_connect (bs, "event-received",
      G_CALLBACK (+[] (MuvexPubsubService *, MuvexPubsubNode *n, MuvexStanza *, MuvexNode *, MuvexNode *items,
                       GList *list, std::vector<std::string> *v) {
        std::string e = muvex_pubsub_node_get_name (n);
        for (GList *l = list; l != nullptr; l = l->next)
          e += std::string (" ") + muvex_node_get_attribute (static_cast<MuvexNode *> (l->data), "id");
        if (muvex_node_get_child (items, "retract") != nullptr)
          e += " retracted";
        v->push_back (e);
      }),
      &events);
  g_signal_connect (bs, "node-deleted",
      G_CALLBACK (+[] (MuvexPubsubService *, MuvexPubsubNode *n, MuvexStanza *, MuvexNode *, MuvexNode *,
                       std::vector<std::string> *v) {
        v->push_back (std::string ("deleted ") + muvex_pubsub_node_get_name (n));
      }),
      &events);

  MuvexNode *item = nullptr;
  // item points into the new stanza and is filled in before sending. It is not valid after pub is
  // released, and the variable is used again further down.
  MuvexStanza *pub = muvex_pubsub_node_make_publish_stanza (news, nullptr, nullptr, &item);
  muvex_node_set_attribute (item, "id", "first");
  muvex_node_add_child_with_content_ns (item, "entry", "hello", "urn:x:t");
  Waiter published;
  muvex_porter_send_iq_async (muvex_session_get_porter (alice), pub, nullptr, on_done, &published.p);
  g_object_unref (pub);
  // The request went out through the porter and not through a node function, so the porter is also
  // the source object for the result.
  EXPECT_TRUE (muvex_pubsub_distill_void_iq_reply (
      G_OBJECT (muvex_session_get_porter (alice)), published.wait (), nullptr));
  // The reply goes to Alice and the event to Bob over separate connections, so the completed
  // publish does not mean that the event has arrived.
  ASSERT_TRUE (poll_until ([&] { return !events.empty (); }, 10000));
  EXPECT_EQ ("news first", events[0]);

  // In the argument list '(' opens a child element and ')' closes it, ':' sets its namespace, '@'
  // adds an attribute, and 0 ends the list. The notify attribute asks the server to tell
  // subscribers about the retraction.
  MuvexStanza *retract = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_SET, nullptr, svc,
      '(', "pubsub", ':', NS_PUBSUB, '(', "retract", '@', "node", "news", '@', "notify", "true", '(', "item",
      '@', "id", "first", ')', ')', ')', 0);
  Waiter retracted;
  muvex_porter_send_iq_async (muvex_session_get_porter (alice), retract, nullptr, on_done, &retracted.p);
  g_object_unref (retract);
  EXPECT_TRUE (muvex_pubsub_distill_void_iq_reply (
      G_OBJECT (muvex_session_get_porter (alice)), retracted.wait (), nullptr));
  ASSERT_TRUE (poll_until ([&] { return events.size () >= 2; }, 10000));
  EXPECT_EQ ("news retracted", events[1]);

  /* Bob's subscriptions, then unsubscribing and subscribing again. */
  Waiter mine;
  muvex_pubsub_service_retrieve_subscriptions_async (bs, nullptr, nullptr, on_done, &mine.p);
  list = nullptr;
  EXPECT_TRUE (muvex_pubsub_service_retrieve_subscriptions_finish (bs, mine.wait (), &list, &error))
      << (error ? error->message : "");
  g_clear_error (&error);
  ASSERT_EQ (1u, g_list_length (list));
  // The name in the reply leads back to the object Bob already holds, not to a second one for the
  // same node.
  EXPECT_EQ (bnews, static_cast<MuvexPubsubSubscription *> (list->data)->node);
  muvex_pubsub_subscription_list_free (list);

  Waiter unsub;
  muvex_pubsub_node_unsubscribe_async (bnews, bob_bare.c_str (), nullptr, nullptr, on_done, &unsub.p);
  EXPECT_TRUE (muvex_pubsub_node_unsubscribe_finish (bnews, unsub.wait (), &error))
      << (error ? error->message : "");
  g_clear_error (&error);
  Waiter resub;
  // Bob has to be a subscriber again here, or the deletion below would bring him no event.
  muvex_pubsub_node_subscribe_async (bnews, bob_bare.c_str (), nullptr, on_done, &resub.p);
  s = muvex_pubsub_node_subscribe_finish (bnews, resub.wait (), nullptr);
  ASSERT_NE (nullptr, s);
  muvex_pubsub_subscription_free (s);

  /* Deleting the node tells the subscriber. */
  Waiter del;
  muvex_pubsub_node_delete_async (news, nullptr, on_done, &del.p);
  EXPECT_TRUE (muvex_pubsub_node_delete_finish (news, del.wait (), &error)) << (error ? error->message : "");
  g_clear_error (&error);
  ASSERT_TRUE (poll_until ([&] { return events.size () >= 3; }, 10000));
  EXPECT_EQ ("deleted news", events[2]);

  /* Personal eventing: Alice publishes her mood and reads it back. */
  MuvexPepService *pep = muvex_pep_service_new ("urn:x:mood", TRUE);
  muvex_pep_service_start (pep, alice);
  // Replaces the old value of item with the element inside the new stanza, which is filled in
  // before sending as before.
  MuvexStanza *mood = muvex_pep_service_make_publish_stanza (pep, &item);
  muvex_node_set_attribute (item, "id", "current");
  muvex_node_add_child_ns (item, "happy", "urn:x:mood");
  Waiter moodp;
  muvex_porter_send_iq_async (muvex_session_get_porter (alice), mood, nullptr, on_done, &moodp.p);
  g_object_unref (mood);
  EXPECT_TRUE (
      muvex_pubsub_distill_void_iq_reply (G_OBJECT (muvex_session_get_porter (alice)), moodp.wait (), &error))
      << (error ? error->message : "");
  g_clear_error (&error);
  // Alice's own bare address serves as the contact, so the get reads back what she has just
  // published.
  MuvexBareContact *me = muvex_contact_factory_ensure_bare_contact (muvex_session_get_contact_factory (alice),
      muvex_porter_get_bare_jid (muvex_session_get_porter (alice)));
  Waiter got;
  muvex_pep_service_get_async (pep, me, nullptr, on_done, &got.p);
  // Cleared so that a value found afterwards can only come from the finish call.
  item = nullptr;
  MuvexStanza *reply = muvex_pep_service_get_finish (pep, got.wait (), &item, &error);
  ASSERT_NE (nullptr, reply) << (error ? error->message : "");
  ASSERT_NE (nullptr, item);
  EXPECT_STREQ ("current", muvex_node_get_attribute (item, "id"));
  EXPECT_NE (nullptr, muvex_node_get_child (item, "happy"));
  g_object_unref (reply);
  g_object_unref (me);
  g_object_unref (pep);

  // Nodes are released before their services, and the services before the sessions they were
  // created on.
  g_object_unref (bnews);
  g_object_unref (inst);
  g_object_unref (news);
  g_object_unref (as);
  g_object_unref (bs);
  server_session_close (alice);
  server_session_close (bob);
}

} // namespace
