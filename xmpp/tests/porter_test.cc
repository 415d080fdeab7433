// The client-to-server porter: ordered sending, handler order and sender
// rules, IQ reply matching, unhandled IQs, power saving and closing,
// against a scripted peer; then ping and close against a real server.
#include "connection-pair.h"
#include "prosody-fixture.h"
#include "main-loop.h"

#include <string>
#include <vector>

namespace {

#define ME "me@example.com/desk"

// Puts a started porter on side a of the pair and leaves side b to the test as the peer. Tests
// that loop over several endings call TearDown and SetUp themselves to get a fresh pair for each
// round.
class Porter : public ConnectionPair {
protected:
  void
  SetUp () override
  {
    ConnectionPair::SetUp ();
    // The streams are opened on both sides first, because the porter takes over a connection on
    // which stanzas can already flow.
    open_both ();
    porter = muvex_c2s_porter_new (a, ME);
    muvex_porter_start (porter);
  }

  void
  TearDown () override
  {
    // A test that has finished with its porter sets the field to NULL, and there is nothing left
    // to shut down. Otherwise the porter is forced shut before the connections under it go away.
    if (porter != nullptr)
      {
        Pending p;
        muvex_porter_force_close_async (porter, nullptr, on_done, &p);
        // The completion writes into p, which lives on the stack, so it is awaited before p goes
        // out of scope.
        p.wait ();
        g_object_unref (porter);
      }
    ConnectionPair::TearDown ();
  }

  /* The peer sends a stanza given as text inside the open stream. */
  void
  peer_send (const std::string &xml)
  {
    // The text goes out as it is, without a check or an added sender. Tests can therefore forge a
    // "from", leave it out, or send the end of the stream.
    raw_write (stream_b, xml);
  }

  MuvexPorter *porter = nullptr;
};

// What record () keeps and what it answers. With answer left at false the handler only watches,
// and the stanza goes on to the next one.
struct Calls {
  std::vector<std::string> seen;
  bool answer = false;
};

gboolean
record (MuvexPorter *, MuvexStanza *stanza, gpointer data)
{
  (void) stanza;
  Calls *c = static_cast<Calls *> (data);
  // Only the number of entries matters to the tests, so the text is a mere marker.
  c->seen.push_back ("x");
  return c->answer;
}

// One handler's identity. Several of them share a log, which makes the order in which they ran
// visible, and result says whether the handler takes the stanza.
struct Named {
  std::vector<std::string> *log;
  const char *name;
  gboolean result;
};

gboolean
named (MuvexPorter *, MuvexStanza *, gpointer data)
{
  Named *n = static_cast<Named *> (data);
  n->log->push_back (n->name);
  return n->result;
}

TEST_F (Porter, HandlerOrderAndSenderRules)
{
  // Handlers run by falling priority, and among equals the one registered last runs first. That
  // puts "second" before "first", both at 10, then those at 5, and "low" at the end.
  std::vector<std::string> log;
  Named low = { &log, "low", FALSE };
  Named first = { &log, "first", FALSE };
  Named second = { &log, "second", FALSE };
  Named bare = { &log, "bare", FALSE };
  Named full = { &log, "full-r1", FALSE };
  Named server = { &log, "server", FALSE };
  muvex_porter_register_handler_from_anyone (
      porter, MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_NONE, 1, named, &low, 0);
  muvex_porter_register_handler_from_anyone (
      porter, MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_NONE, 10, named, &first, 0);
  muvex_porter_register_handler_from_anyone (
      porter, MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_NONE, 10, named, &second, 0);
  muvex_porter_register_handler_from (
      porter, MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_NONE, "bob@example.com", 5, named, &bare, 0);
  muvex_porter_register_handler_from (porter, MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_NONE,
      "bob@example.com/r1", 5, named, &full, 0);
  muvex_c2s_porter_register_handler_from_server (
      MUVEX_C2S_PORTER (porter), MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_NONE, 5, named, &server, 0);
  {
    // Catches the warnings the two refused calls give, and only for this block. The first has a
    // pattern but no stanza type, the second names no sender; both return 0, which is no handler's
    // id.
    MuvexLog capture;
    EXPECT_EQ (0u, muvex_porter_register_handler_from_anyone (porter, MUVEX_STANZA_TYPE_NONE,
                       MUVEX_STANZA_SUB_TYPE_NONE, 1, named, &low, '(', "body", ')', 0));
    EXPECT_EQ (0u, muvex_porter_register_handler_from (porter, MUVEX_STANZA_TYPE_MESSAGE,
                       MUVEX_STANZA_SUB_TYPE_NONE, nullptr, 1, named, &low, 0));
  }

  // A handler for a bare JID also hears each resource of it, one for a full JID only that
  // resource. For bob's r1 both match at priority 5, and the full one, registered later, comes
  // first. The server's handler hears example.com, the domain of ME.
  struct {
    const char *from;
    const char *expected;
  } cases[] = {
    { "bob@example.com/r2", "second first bare low" },
    { "bob@example.com/r1", "second first full-r1 bare low" },
    { "example.com", "second first server low" },
    { "eve@example.com/r1", "second first low" },
  };
  for (const auto &c : cases)
    {
      log.clear ();
      peer_send (std::string ("<message from='") + c.from + "'><body>hi</body></message>");
      // Three entries are the least any case expects. Draining then lets the remaining handlers
      // run, so that a missing or a surplus entry shows in the comparison.
      ASSERT_TRUE (poll_until ([&] { return log.size () >= 3; }));
      test_support::drain ();
      std::string got;
      for (const auto &s : log)
        got += (got.empty () ? "" : " ") + s;
      EXPECT_EQ (c.expected, got) << c.from;
    }

  /* A handler that takes the stanza stops the walk. */
  log.clear ();
  // "second" is the first to run, so taking the stanza there leaves the log with a single entry.
  second.result = TRUE;
  peer_send ("<message from='x@y'/>");
  ASSERT_TRUE (poll_until ([&] { return !log.empty (); }));
  test_support::drain ();
  EXPECT_EQ (std::vector<std::string> ({ "second" }), log);
}

TEST_F (Porter, UnhandledRequestsGetServiceUnavailable)
{
  // No handler is registered in this test, so it is the porter itself that answers, with the id of
  // the request for the peer to match.
  peer_send ("<iq type='get' id='q1' from='bob@example.com/r'>"
             "<query xmlns='urn:example'/></iq>");
  MuvexStanza *reply = recv (b);
  ASSERT_NE (nullptr, reply);
  std::string xml = node_xml (muvex_stanza_get_top_node (reply));
  EXPECT_NE (std::string::npos, xml.find ("type=\"error\"")) << xml;
  EXPECT_NE (std::string::npos, xml.find ("id=\"q1\"")) << xml;
  EXPECT_NE (std::string::npos, xml.find ("service-unavailable")) << xml;
  g_object_unref (reply);
}

TEST_F (Porter, IqRepliesMatchIdAndSender)
{
  MuvexStanza *iq = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_GET, nullptr,
      "bob@example.com/r", '(', "ping", ':', "urn:xmpp:ping", ')', 0);
  Pending p;
  muvex_porter_send_iq_async (porter, iq, nullptr, on_done, &p);
  MuvexStanza *sent = recv (b);
  ASSERT_NE (nullptr, sent);
  // The stanza was built without an id, so the one it went out with is read at the peer. The copy
  // into a string lets it outlive the stanza released next.
  std::string id = muvex_node_get_attribute (muvex_stanza_get_top_node (sent), "id");
  g_object_unref (sent);

  /* A forged reply from a third party is no reply: it goes on to the
   * other handlers and the request stays pending. */
  Calls others;
  // Watches at a low priority and returns FALSE, so it sees the forged reply without claiming it.
  muvex_porter_register_handler_from_anyone (
      porter, MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_NONE, 1, record, &others, 0);
  peer_send ("<iq type='result' id='" + id + "' from='eve@example.com/x'/>");
  ASSERT_TRUE (poll_until ([&] { return !others.seen.empty (); }));
  // The id was right and only the sender wrong, which must not be enough to complete the request.
  EXPECT_FALSE (p.done);

  peer_send ("<iq type='error' id='" + id
             + "' from='bob@example.com/r'>"
               "<error type='cancel'><item-not-found "
               "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></iq>");
  ASSERT_TRUE (p.wait ());
  GError *error = nullptr;
  // An error reply is still a reply: finish returns the stanza and sets no GError. The caller has
  // to look at the sub type to learn that the request was refused.
  MuvexStanza *reply = muvex_porter_send_iq_finish (porter, p.res, &error);
  ASSERT_NE (nullptr, reply);
  EXPECT_EQ (nullptr, error);
  MuvexStanzaSubType sub;
  muvex_stanza_get_type_info (reply, nullptr, &sub);
  EXPECT_EQ (MUVEX_STANZA_SUB_TYPE_ERROR, sub);
  g_object_unref (reply);
  g_object_unref (iq);

  /* Not a request. */
  MuvexStanza *msg = muvex_stanza_build (
      MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT, nullptr, "bob@example.com", 0);
  Pending q;
  muvex_porter_send_iq_async (porter, msg, nullptr, on_done, &q);
  ASSERT_TRUE (q.wait ());
  // Sending a message as a request is refused through the callback like other failures, so the
  // caller needs no second path for it.
  EXPECT_EQ (nullptr, muvex_porter_send_iq_finish (porter, q.res, &error));
  EXPECT_TRUE (g_error_matches (error, MUVEX_PORTER_ERROR, MUVEX_PORTER_ERROR_NOT_IQ));
  g_clear_error (&error);
  g_object_unref (msg);
}

/* Which senders may answer a request: the entity it went to, in any
 * spelling that normalises alike; for a request to no one, or to the
 * user's own account, the server and the user's own addresses.  A reply
 * from anyone else leaves the request pending and goes on to the other
 * handlers. */
TEST_F (Porter, IqReplySendersByRecipient)
{
  const struct {
    const char *to;
    const char *from;
    bool accepted;
  } cases[] = {
    { nullptr, nullptr, true },
    { nullptr, "example.com", true },
    { nullptr, "Me@Example.com", true },
    { nullptr, ME, true },
    { nullptr, "me@example.com/other", false },
    { nullptr, "other.example", false },
    { "example.com", nullptr, true },
    { "me@example.com", nullptr, true },
    { ME, nullptr, true },
    { "bob@example.com", nullptr, false },
    { "Bob@Example.COM/Res", "bob@example.com/Res", true },
    { "bob@example.com/res", "bob@example.com/Res", false },
    { "bob@example.com", "bob@example.com/res", false },
    { "bob@example.com/res", "bob@example.com", false },
    { "me@example.com", ME, true },
    { ME, "me@example.com/desk", true },
    { "me@example.com/other", ME, false },
    { "not a jid", "not a jid", true },
    { "bob@example.com", "not a jid", false },
  };

  // Registered once for the whole loop, which is why its list is emptied before each reply.
  Calls others;
  muvex_porter_register_handler_from_anyone (
      porter, MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_RESULT, 1, record, &others, 0);
  for (const auto &c : cases)
    {
      SCOPED_TRACE (std::string (c.to != nullptr ? c.to : "(no to)") + " <- "
                    + (c.from != nullptr ? c.from : "(no from)"));
      MuvexStanza *iq = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_GET, nullptr, c.to,
          '(', "ping", ':', "urn:xmpp:ping", ')', 0);
      Pending p;
      muvex_porter_send_iq_async (porter, iq, nullptr, on_done, &p);
      g_object_unref (iq);
      MuvexStanza *sent = recv (b);
      ASSERT_NE (nullptr, sent);
      std::string id = muvex_node_get_attribute (muvex_stanza_get_top_node (sent), "id");
      g_object_unref (sent);

      // Has to happen before the reply is sent, or an entry from the previous case would end the
      // wait below at once.
      others.seen.clear ();
      std::string from = c.from != nullptr ? std::string (" from='") + c.from + "'" : "";
      peer_send ("<iq type='result' id='" + id + "'" + from + "/>");
      // Waits for either result. The two checks after it demand that exactly one came about: the
      // reply completes the request, or it goes on to the other handlers.
      ASSERT_TRUE (poll_until ([&] { return p.done || !others.seen.empty (); }));
      EXPECT_EQ (c.accepted, p.done);
      EXPECT_EQ (!c.accepted, !others.seen.empty ());
      if (!c.accepted)
        {
          /* The real answer still completes it. */
          std::string real = c.to != nullptr ? std::string (" from='") + c.to + "'" : "";
          // Answers as the address the request went to, or without a sender if it went to no one.
          // This shows that the refused reply left the request usable, and it completes p before p
          // leaves its scope.
          peer_send ("<iq type='result' id='" + id + "'" + real + "/>");
          ASSERT_TRUE (p.wait ());
        }
      MuvexStanza *reply = muvex_porter_send_iq_finish (porter, p.res, nullptr);
      EXPECT_NE (nullptr, reply);
      g_clear_object (&reply);
    }
}

/* When the peer goes away with requests outstanding, they fail once with
 * the peer's error, also when the application forces the porter shut as
 * soon as it hears of it and the stream ends once more afterwards. */
TEST_F (Porter, OutstandingRequestsFailOnceWhenThePeerGoes)
{
  // The first ending is a plain end of the stream and is heard as "remote-closed". The second
  // carries a stream error first and is heard as "remote-error".
  const char *endings[] = {
    "</stream:stream>",
    "<stream:error><conflict xmlns='urn:ietf:params:xml:ns:xmpp-streams'/>"
    "</stream:error></stream:stream>",
  };
  for (const char *ending : endings)
    {
      // An ending uses up the connection, so each round starts with a new pair and a new porter.
      TearDown ();
      SetUp ();
      // The plus turns the lambda into a plain function pointer, which is what G_CALLBACK can
      // cast. It works only for lambdas that capture nothing.
      auto force = +[] (MuvexPorter *porter, Pending *forced) {
        muvex_porter_force_close_async (porter, nullptr, on_done, forced);
      };
      Pending forced;
      g_signal_connect (porter, "remote-closed", G_CALLBACK (force), &forced);
      // This signal passes three more arguments before the user data, so the handler above cannot
      // serve for it: it would take the first of them for the pointer to forced.
      g_signal_connect (porter, "remote-error",
          G_CALLBACK (+[] (MuvexPorter *porter, guint, gint, const gchar *, Pending *forced) {
            muvex_porter_force_close_async (porter, nullptr, on_done, forced);
          }),
          &forced);

      struct Outcome {
        int calls = 0;
        GError *error = nullptr;
      } outcomes[2];
      for (Outcome &o : outcomes)
        {
          MuvexStanza *iq = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_GET, nullptr,
              "example.com", '(', "ping", ':', "urn:xmpp:ping", ')', 0);
          muvex_porter_send_iq_async (
              porter, iq, nullptr,
              +[] (GObject *source, GAsyncResult *res, gpointer data) {
                Outcome *o = static_cast<Outcome *> (data);
                o->calls++;
                // The callback may run more than once if the porter errs, so calls is counted and
                // the error kept for checking after the loop has settled.
                EXPECT_EQ (nullptr, muvex_porter_send_iq_finish (MUVEX_PORTER (source), res, &o->error));
              },
              &o);
          g_object_unref (iq);
          // Reading each request at the peer makes sure that it was written. What fails later is
          // then the wait for the reply and not the write.
          MuvexStanza *sent = recv (b);
          ASSERT_NE (nullptr, sent);
          g_object_unref (sent);
        }
      peer_send (ending);
      ASSERT_TRUE (forced.wait ());
      ASSERT_TRUE (poll_until ([&] { return outcomes[0].calls > 0 && outcomes[1].calls > 0; }));
      // Gives a second completion the chance to arrive before the count is compared with one.
      test_support::drain ();
      for (Outcome &o : outcomes)
        {
          EXPECT_EQ (1, o.calls) << ending;
          ASSERT_NE (nullptr, o.error) << ending;
          // The peer's end came first and is what the requests have to report, although the forced
          // close follows while they are being failed.
          EXPECT_NE (MUVEX_PORTER_ERROR_FORCIBLY_CLOSED, o.error->code) << o.error->message;
          g_clear_error (&o.error);
        }
      EXPECT_TRUE (muvex_porter_force_close_finish (porter, forced.res, nullptr));
      // The porter is already shut, and with the field at NULL the TearDown of the next round, or
      // of the fixture, leaves it alone.
      g_clear_object (&porter);
    }
}

/* What a request whose callback lets go of the porter saw. */
struct DroppingOutcome {
  // Points at the fixture's own field, so that dropping the porter through it also tells TearDown
  // that there is none left.
  MuvexPorter **porter;
  int calls = 0;
  GError *error = nullptr;
};

/* Sends a ping whose callback records its outcome and then drops the
 * application's porter, as an application done with it does. */
static void
send_ping_then_drop_porter (MuvexPorter **porter, GCancellable *cancellable, DroppingOutcome *o)
{
  MuvexStanza *iq = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_GET, nullptr,
      "example.com", '(', "ping", ':', "urn:xmpp:ping", ')', 0);
  muvex_porter_send_iq_async (
      *porter, iq, cancellable,
      +[] (GObject *source, GAsyncResult *res, gpointer data) {
        DroppingOutcome *o = static_cast<DroppingOutcome *> (data);
        o->calls++;
        EXPECT_EQ (nullptr, muvex_porter_send_iq_finish (MUVEX_PORTER (source), res, &o->error));
        // Comes after finish, which still needs the porter. It sets the field to NULL, so a second
        // run of the callback would release nothing more and show only in calls.
        g_clear_object (o->porter);
      },
      o);
  g_object_unref (iq);
}

/* A request's callback may let go of the porter: when the request fails
 * because the peer went away or because the porter was forced shut, the
 * porter stays alive until it has forgotten the request.  Under the
 * sanitizers this caught the porter being read after it was freed. */
TEST_F (Porter, RequestCallbackMayDropThePorter)
{
  enum {
    PEER_GOES,
    FORCED_SHUT
  };
  for (int how : { PEER_GOES, FORCED_SHUT })
    {
      TearDown ();
      SetUp ();
      // Only the pointer is given; the count and the error start from their defaults.
      DroppingOutcome o = { &porter };
      send_ping_then_drop_porter (&porter, nullptr, &o);
      // The request has reached the peer, and draining lets its write complete. Only the missing
      // reply is then outstanding when the porter ends.
      MuvexStanza *sent = recv (b);
      ASSERT_NE (nullptr, sent);
      g_object_unref (sent);
      test_support::drain ();

      Pending forced;
      if (how == PEER_GOES)
        peer_send ("</stream:stream>");
      else
        muvex_porter_force_close_async (porter, nullptr, on_done, &forced);
      ASSERT_TRUE (poll_until ([&] { return o.calls > 0; }));
      if (how == FORCED_SHUT)
        {
          // The forced close reports into a local, so it is awaited. Its finish is not called,
          // since the request's callback has already set porter to NULL.
          ASSERT_TRUE (forced.wait ());
        }
      test_support::drain ();
      EXPECT_EQ (1, o.calls);
      EXPECT_EQ (nullptr, porter);
      // The error names the cause: the peer's end of the stream comes from the connection's error
      // domain, the forced close from the porter's own.
      if (how == PEER_GOES)
        EXPECT_TRUE (g_error_matches (
            o.error, MUVEX_XMPP_CONNECTION_ERROR, MUVEX_XMPP_CONNECTION_ERROR_STREAM_CLOSED));
      else
        EXPECT_TRUE (g_error_matches (o.error, MUVEX_PORTER_ERROR, MUVEX_PORTER_ERROR_FORCIBLY_CLOSED));
      g_clear_error (&o.error);
    }
}

/* A request whose write is failed by a forced close made in the same
 * main loop iteration is failed twice over: by its write, and by the
 * forced close from the main loop.  When the write's failure comes first
 * and its callback lets go of the porter, the porter stays until the
 * other one has run.  Under the leak checker this caught that one reading
 * the freed porter. */
TEST_F (Porter, RequestFailedByItsWriteBeforeTheForcedClose)
{
  enum {
    FORCED_SHUT,
    CANCELLED
  };
  // Unlike the test above, nothing runs the main loop between the send and the forced close, so
  // the request's write is still under way when the porter is shut.
  for (int how : { FORCED_SHUT, CANCELLED })
    {
      TearDown ();
      SetUp ();
      DroppingOutcome o = { &porter };
      GCancellable *cancellable = g_cancellable_new ();
      send_ping_then_drop_porter (&porter, cancellable, &o);
      // Here the write has a cancellation pending as well when the forced close arrives.
      if (how == CANCELLED)
        g_cancellable_cancel (cancellable);
      gpointer watch = porter;
      // The field becomes NULL as soon as the callback drops its reference, which says nothing
      // about the object. The weak pointer is cleared only when the porter itself goes, and watch,
      // being a local, has to stay in scope until then.
      g_object_add_weak_pointer (G_OBJECT (porter), &watch);
      int forced = 0;
      muvex_porter_force_close_async (
          porter, nullptr,
          +[] (GObject *source, GAsyncResult *res, gpointer data) {
            // Uses the source object, as the field may already be NULL when this runs.
            muvex_porter_force_close_finish (MUVEX_PORTER (source), res, nullptr);
            ++*static_cast<int *> (data);
          },
          &forced);

      ASSERT_TRUE (poll_until ([&] { return o.calls > 0 && forced > 0; }));
      // Proves that the porter does go in the end: the references that kept it for the second
      // failure must not keep it for good.
      ASSERT_TRUE (poll_until ([&] { return watch == nullptr; }));
      test_support::drain ();
      EXPECT_EQ (1, o.calls);
      EXPECT_EQ (nullptr, porter);
      // Several failures compete here, so the test asks that there is an error and not which one
      // it is.
      EXPECT_NE (nullptr, o.error);
      g_clear_error (&o.error);
      g_object_unref (cancellable);
    }
}

/* A queued send whose cancellable fires is withdrawn from the main loop;
 * before that runs the request may be failed by a forced close, or reach
 * the head of the queue.  It completes once with the cancellation or the
 * forced close, nothing touches it after, and the sends behind it are
 * still written. */
TEST_F (Porter, CancelledSendOvertakenByItsEnd)
{
  enum {
    FORCED_SHUT,
    REACHES_THE_HEAD,
    BEHIND_A_KEEP_ALIVE
  };
  for (int how : { FORCED_SHUT, REACHES_THE_HEAD, BEHIND_A_KEEP_ALIVE })
    {
      TearDown ();
      SetUp ();
      Pending ping;
      // Takes the place of the first message at the head of the queue, so that the cancelled send
      // waits behind something that is no stanza.
      if (how == BEHIND_A_KEEP_ALIVE)
        muvex_c2s_porter_send_whitespace_ping_async (MUVEX_C2S_PORTER (porter), nullptr, on_done, &ping);
      struct Outcome {
        int calls = 0;
        gboolean ok = FALSE;
        GError *error = nullptr;
      } outcomes[3];
      auto cb = +[] (GObject *source, GAsyncResult *res, gpointer data) {
        Outcome *o = static_cast<Outcome *> (data);
        o->calls++;
        o->ok = muvex_porter_send_finish (MUVEX_PORTER (source), res, &o->error);
      };
      MuvexStanza *m = muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT, nullptr,
          "bob@example.com", '(', "body", '$', "hi", ')', 0);
      GCancellable *cancellable = g_cancellable_new ();
      // The queue is then made of a first send that is being written, the one to cancel, and one
      // behind it that must still go out.
      if (how != BEHIND_A_KEEP_ALIVE)
        muvex_porter_send_async (porter, m, nullptr, cb, &outcomes[0]);
      muvex_porter_send_async (porter, m, cancellable, cb, &outcomes[1]);
      muvex_porter_send_async (porter, m, nullptr, cb, &outcomes[2]);
      // Takes the send out of the queue only later, from the main loop. The three cases differ in
      // what gets to it before that.
      g_cancellable_cancel (cancellable);
      Pending forced;
      if (how == BEHIND_A_KEEP_ALIVE)
        {
          /* Queued behind the keep-alive, and withdrawn when it is the
           * one to write next. */
          ASSERT_TRUE (poll_until ([&] { return outcomes[1].calls > 0; }));
          ASSERT_TRUE (ping.wait ());
          EXPECT_TRUE (
              muvex_c2s_porter_send_whitespace_ping_finish (MUVEX_C2S_PORTER (porter), ping.res, nullptr));
          // No first message was sent in this case. Its outcome is filled in so that the checks
          // shared by the three cases hold for it.
          outcomes[0].calls = 1;
          outcomes[0].ok = TRUE;
        }
      else if (how == FORCED_SHUT)
        muvex_porter_force_close_async (porter, nullptr, on_done, &forced);
      else
        {
          /* The first write completes before the main loop gets to the
           * withdrawal, which runs at idle priority. */
          ASSERT_TRUE (test_support::run_until ([&] { return outcomes[0].calls != 0; }));
        }
      ASSERT_TRUE (poll_until ([&] { return outcomes[1].calls > 0 && outcomes[2].calls > 0; }));
      if (how == FORCED_SHUT)
        {
          ASSERT_TRUE (forced.wait ());
        }
      test_support::drain ();
      for (Outcome &o : outcomes)
        EXPECT_EQ (1, o.calls);
      // The forced close comes before the withdrawal, so the cancelled send too reports the forced
      // close and not its cancellation. In the other two cases the cancellation is what it
      // reports, and its neighbours succeed.
      if (how == FORCED_SHUT)
        for (Outcome &o : outcomes)
          EXPECT_TRUE (g_error_matches (o.error, MUVEX_PORTER_ERROR, MUVEX_PORTER_ERROR_FORCIBLY_CLOSED));
      else
        {
          EXPECT_TRUE (outcomes[0].ok);
          EXPECT_TRUE (g_error_matches (outcomes[1].error, G_IO_ERROR, G_IO_ERROR_CANCELLED));
          EXPECT_TRUE (outcomes[2].ok) << (outcomes[2].error ? outcomes[2].error->message : "");
          /* The peer gets the first and the third. */
          for (int i = how == BEHIND_A_KEEP_ALIVE ? 1 : 0; i < 2; i++)
            {
              MuvexStanza *got = recv (b);
              ASSERT_NE (nullptr, got);
              g_object_unref (got);
            }
        }
      for (Outcome &o : outcomes)
        g_clear_error (&o.error);
      g_object_unref (cancellable);
      // The same stanza was passed to each of the sends, and this drops the one reference the test
      // holds.
      g_object_unref (m);
    }
}

/* The next stanzas are often sent from the completion of the one before:
 * from a send's callback, and from a keep-alive's.  Each is written once,
 * in order, and each completes with its own outcome. */
TEST_F (Porter, SendFromACompletion)
{
  enum {
    AFTER_A_SEND,
    AFTER_A_KEEP_ALIVE
  };
  for (int how : { AFTER_A_SEND, AFTER_A_KEEP_ALIVE })
    {
      TearDown ();
      SetUp ();
      // Shared by the callbacks of one round. It keeps the porter and the two stanzas to send
      // next, counts completions and failures, and lists the bodies in the order in which the
      // porter announced them.
      struct Ctx {
        MuvexPorter *porter = nullptr;
        MuvexStanza *next[2] = { nullptr, nullptr };
        int done = 0;
        int failed = 0;
        std::vector<std::string> sending;
      } ctx;
      ctx.porter = porter;
      for (int i = 0; i < 2; i++)
        ctx.next[i] = muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT, nullptr,
            "bob@example.com", '(', "body", '$', i == 0 ? "two" : "three", ')', 0);
      g_signal_connect (porter, "sending", G_CALLBACK (+[] (MuvexPorter *, MuvexStanza *stanza, Ctx *c) {
        // There is no body to read when the signal comes without a stanza, so that case is left
        // out of the list.
        if (stanza != nullptr)
          c->sending.push_back (
              muvex_node_get_content_from_child (muvex_stanza_get_top_node (stanza), "body"));
      }),
          &ctx);
      auto later_done = +[] (GObject *source, GAsyncResult *res, gpointer data) {
        Ctx *c = static_cast<Ctx *> (data);
        GError *error = nullptr;
        if (!muvex_porter_send_finish (MUVEX_PORTER (source), res, &error))
          {
            c->failed++;
            ADD_FAILURE () << error->message;
            g_error_free (error);
          }
        c->done++;
      };
      // Hands later_done on to first_done, which cannot capture it and still be a plain function
      // pointer.
      struct Chain {
        Ctx *ctx;
        GAsyncReadyCallback then;
      } chain = { &ctx, later_done };
      auto first_done = +[] (GObject *source, GAsyncResult *res, gpointer data) {
        Chain *ch = static_cast<Chain *> (data);
        GError *error = nullptr;
        // One callback serves two ways of starting, and each has its own finish. The tag in the
        // result, the address of the function that began the operation, tells which one applies.
        gboolean ok
            = g_async_result_is_tagged (
                  res, reinterpret_cast<gpointer> (&muvex_c2s_porter_send_whitespace_ping_async))
                  ? muvex_c2s_porter_send_whitespace_ping_finish (MUVEX_C2S_PORTER (source), res, &error)
                  : muvex_porter_send_finish (MUVEX_PORTER (source), res, &error);
        EXPECT_TRUE (ok);
        g_clear_error (&error);
        // Both are sent before the callback returns, while the porter is still ending the write
        // before them. A porter that started the queue here and again afterwards would write one
        // of them twice.
        for (MuvexStanza *next : ch->ctx->next)
          muvex_porter_send_async (ch->ctx->porter, next, nullptr, ch->then, ch->ctx);
      };
      MuvexStanza *m = muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT, nullptr,
          "bob@example.com", '(', "body", '$', "one", ')', 0);
      if (how == AFTER_A_SEND)
        muvex_porter_send_async (porter, m, nullptr, first_done, &chain);
      else
        muvex_c2s_porter_send_whitespace_ping_async (MUVEX_C2S_PORTER (porter), nullptr, first_done, &chain);
      ASSERT_TRUE (poll_until ([&] { return ctx.done == 2; }));
      // A stanza completed twice would raise the count above two, and this gives it the time to do
      // so.
      test_support::drain ();
      EXPECT_EQ (2, ctx.done);
      EXPECT_EQ (0, ctx.failed);
      std::vector<std::string> want = { "two", "three" };
      // After a send there are three messages, "one", "two" and "three". After a keep-alive there
      // are only the last two, as it carries no message.
      if (how == AFTER_A_SEND)
        want.insert (want.begin (), "one");
      EXPECT_EQ (want, ctx.sending);
      std::vector<std::string> bodies;
      for (size_t i = 0; i < want.size (); i++)
        {
          MuvexStanza *got = recv (b);
          ASSERT_NE (nullptr, got);
          bodies.push_back (muvex_node_get_content_from_child (muvex_stanza_get_top_node (got), "body"));
          g_object_unref (got);
        }
      // The list above came from the porter's signal, this one from what arrived. Both are
      // compared, because a stanza could be announced once and written twice.
      EXPECT_EQ (want, bodies);
      g_object_unref (m);
      for (MuvexStanza *next : ctx.next)
        g_object_unref (next);
    }
}

TEST_F (Porter, SendsInOrderAndPowerSaving)
{
  std::vector<int> done;
  // Gives each send a number of its own, so that the shared callback can record which one
  // completed.
  struct Ctx {
    std::vector<int> *done;
    int n;
  } c1 = { &done, 1 }, c2 = { &done, 2 };
  auto cb = [] (GObject *src, GAsyncResult *res, gpointer data) {
    Ctx *c = static_cast<Ctx *> (data);
    EXPECT_TRUE (muvex_porter_send_finish (MUVEX_PORTER (src), res, nullptr));
    c->done->push_back (c->n);
  };
  MuvexStanza *m1 = muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT, nullptr,
      "bob@example.com", '(', "body", '$', "one", ')', 0);
  MuvexStanza *m2 = muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT, nullptr,
      "bob@example.com", '(', "body", '$', "two", ')', 0);
  muvex_porter_send_async (porter, m1, nullptr, cb, &c1);
  muvex_porter_send_async (porter, m2, nullptr, cb, &c2);
  // The second send was queued without waiting for the first, and the peer has to see them in the
  // order of the calls.
  for (const char *want : { "one", "two" })
    {
      MuvexStanza *got = recv (b);
      ASSERT_NE (nullptr, got);
      EXPECT_STREQ (want, muvex_node_get_content_from_child (muvex_stanza_get_top_node (got), "body"));
      g_object_unref (got);
    }
  ASSERT_TRUE (poll_until ([&] { return done.size () == 2; }));
  EXPECT_EQ (std::vector<int> ({ 1, 2 }), done);
  g_object_unref (m1);
  g_object_unref (m2);

  std::vector<std::string> log;
  Named presence = { &log, "presence", TRUE };
  Named message = { &log, "message", TRUE };
  muvex_porter_register_handler_from_anyone (
      porter, MUVEX_STANZA_TYPE_PRESENCE, MUVEX_STANZA_SUB_TYPE_NONE, 1, named, &presence, 0);
  muvex_porter_register_handler_from_anyone (
      porter, MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_NONE, 1, named, &message, 0);
  // From here on the porter holds back presence, which can wait, until something comes in that
  // cannot.
  muvex_c2s_porter_enable_power_saving_mode (MUVEX_C2S_PORTER (porter), TRUE);
  peer_send ("<presence from='bob@example.com/r'/>");
  test_support::drain ();
  // The condition never holds, so this simply runs the main loop for 200 milliseconds. A presence
  // that was not held back would reach its handler in that time.
  poll_until ([] { return false; }, 200);
  EXPECT_TRUE (log.empty ());
  peer_send ("<message type='chat' from='bob@example.com/r'/>");
  // The chat message is delivered at once and brings the held presence with it. The presence goes
  // first, so the handlers see the stanzas in the order they arrived.
  ASSERT_TRUE (poll_until ([&] { return log.size () == 2; }));
  EXPECT_EQ (std::vector<std::string> ({ "presence", "message" }), log);
}

TEST_F (Porter, CloseWaitsForThePeer)
{
  bool closing = false, closed_remote = false;
  // The swapped form passes the user data first, so the handler can take the flag and leave out
  // the porter.
  g_signal_connect_swapped (porter, "closing", G_CALLBACK (+[] (bool *flag) { *flag = true; }), &closing);
  g_signal_connect_swapped (
      porter, "remote-closed", G_CALLBACK (+[] (bool *flag) { *flag = true; }), &closed_remote);
  Pending p;
  muvex_porter_close_async (porter, nullptr, on_done, &p);
  // Checked without running the main loop: the signal comes from within the call that asks for the
  // close.
  EXPECT_TRUE (closing);
  /* The peer sees our end of stream, then ends its own. */
  GError *error = nullptr;
  // The end of a stream is not a stanza, so recv gives NULL with an error. Here that is the
  // expected result.
  EXPECT_EQ (nullptr, recv (b, &error));
  g_clear_error (&error);
  // Our end is out but the peer's has not come, so the close must still be waiting.
  EXPECT_FALSE (p.done);
  raw_write (stream_b, "</stream:stream>");
  ASSERT_TRUE (p.wait ());
  EXPECT_TRUE (muvex_porter_close_finish (porter, p.res, nullptr));
  EXPECT_TRUE (closed_remote);

  Pending again;
  // A porter closes once. A further close is refused through its callback with the error for a
  // closed porter.
  muvex_porter_close_async (porter, nullptr, on_done, &again);
  ASSERT_TRUE (again.wait ());
  EXPECT_FALSE (muvex_porter_close_finish (porter, again.res, &error));
  EXPECT_TRUE (g_error_matches (error, MUVEX_PORTER_ERROR, MUVEX_PORTER_ERROR_CLOSED));
  g_clear_error (&error);
  // Sets the field to NULL, so TearDown does not try to shut a porter that is closed already.
  g_clear_object (&porter);
}

/* A forced close overtakes a close that waits for the peer: the close
 * fails from the main loop, after the forced close has been recorded, so
 * that a forced close asked for from the close's callback is refused
 * instead of running a second time over the first. */
TEST_F (Porter, ForcedCloseOvertakesAClose)
{
  int closing = 0;
  g_signal_connect_swapped (porter, "closing", G_CALLBACK (+[] (int *n) { (*n)++; }), &closing);
  // Holds the result of the first close and that of the forced close its callback asks for. Both
  // are written from the main loop, so the test waits for both before this goes out of scope.
  struct Ctx {
    MuvexPorter *porter;
    Pending closed, again;
  } ctx;
  ctx.porter = porter;
  muvex_porter_close_async (
      porter, nullptr,
      +[] (GObject *source, GAsyncResult *res, gpointer data) {
        Ctx *c = static_cast<Ctx *> (data);
        // Records the close as on_done would by itself, and then asks for the forced close while
        // still inside the callback of the failed one.
        on_done (source, res, &c->closed);
        muvex_porter_force_close_async (c->porter, nullptr, on_done, &c->again);
      },
      &ctx);
  GError *error = nullptr;
  // The peer has our end of the stream and does not send its own, which leaves the close waiting.
  EXPECT_EQ (nullptr, recv (b, &error));
  g_clear_error (&error);
  EXPECT_FALSE (ctx.closed.done);
  /* Asked for from the main loop, as an application does. */
  struct Force {
    MuvexPorter *porter;
    Pending forced;
    bool close_done_at_once = false;
    bool *close_done;
  } force;
  force.porter = porter;
  force.close_done = &ctx.closed.done;
  g_idle_add (
      +[] (gpointer data) -> gboolean {
        Force *f = static_cast<Force *> (data);
        muvex_porter_force_close_async (f->porter, nullptr, on_done, &f->forced);
        // Taken right after the call returns, before the main loop runs again. It would be true if
        // the forced close had failed the waiting close from inside the call.
        f->close_done_at_once = *f->close_done;
        return G_SOURCE_REMOVE;
      },
      &force);
  Pending &forced = force.forced;
  ASSERT_TRUE (forced.wait ());
  // The order matters to the callback: had it run from inside the call, its own request for a
  // forced close would have come before the first was recorded.
  EXPECT_FALSE (force.close_done_at_once);
  ASSERT_TRUE (ctx.closed.wait ());
  ASSERT_TRUE (ctx.again.wait ());
  EXPECT_TRUE (muvex_porter_force_close_finish (porter, forced.res, nullptr));
  EXPECT_FALSE (muvex_porter_close_finish (porter, ctx.closed.res, &error));
  // The close that was waiting learns why it failed: it was overtaken, not answered by the peer.
  EXPECT_TRUE (g_error_matches (error, MUVEX_PORTER_ERROR, MUVEX_PORTER_ERROR_FORCIBLY_CLOSED));
  g_clear_error (&error);
  EXPECT_FALSE (muvex_porter_force_close_finish (porter, ctx.again.res, &error));
  /* Refused: still under way, or done by then. */
  EXPECT_TRUE (g_error_matches (error, G_IO_ERROR, G_IO_ERROR_PENDING)
               || g_error_matches (error, MUVEX_PORTER_ERROR, MUVEX_PORTER_ERROR_CLOSED))
      << (error != nullptr ? error->message : "no error");
  g_clear_error (&error);
  // Three closes were asked for, but the application is told only once that the porter is closing.
  EXPECT_EQ (1, closing);
  g_clear_object (&porter);
}

TEST (PorterOnServer, PingAndClose)
{
  Prosody server;
  ASSERT_TRUE (server.up);
  MuvexTLSHandler *h = muvex_tls_handler_new (FALSE);
  // Empties the handler's list first, so that the CA of the test server is the one it is left
  // with.
  muvex_tls_handler_forget_cas (h);
  muvex_tls_handler_add_ca (h, server.ca.ca ().c_str ());
  MuvexConnector *c = muvex_connector_new ("pat@xmpp.test", "pw", "desk", nullptr, h);
  g_object_unref (h);
  g_object_set (c, "xmpp-server", "127.0.0.1", "xmpp-port", guint (server.c2s_port), NULL);
  Pending login;
  muvex_connector_register_async (c, nullptr, on_done, &login);
  // Allows more time than the tests on a local pair, as this covers the connection, TLS, the
  // registration and the login.
  ASSERT_TRUE (login.wait (20000));
  gchar *jid = nullptr;
  MuvexXmppConnection *conn = muvex_connector_register_finish (c, login.res, &jid, nullptr, nullptr);
  ASSERT_NE (nullptr, conn);
  // Made before the connector is released, because the connection belongs to the connector until
  // the porter holds it as well.
  MuvexPorter *porter = muvex_c2s_porter_new (conn, jid);
  g_object_unref (c);
  g_free (jid);
  muvex_porter_start (porter);

  MuvexStanza *ping = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_GET, nullptr,
      "xmpp.test", '(', "ping", ':', "urn:xmpp:ping", ')', 0);
  Pending p;
  muvex_porter_send_iq_async (porter, ping, nullptr, on_done, &p);
  ASSERT_TRUE (p.wait ());
  MuvexStanza *reply = muvex_porter_send_iq_finish (porter, p.res, nullptr);
  ASSERT_NE (nullptr, reply);
  MuvexStanzaSubType sub;
  muvex_stanza_get_type_info (reply, nullptr, &sub);
  // The ping goes to the server's own domain, so the server answers it itself. A result, and not
  // an error, shows that request and reply were matched over a real stream.
  EXPECT_EQ (MUVEX_STANZA_SUB_TYPE_RESULT, sub);
  g_object_unref (reply);
  g_object_unref (ping);

  Pending ka;
  muvex_c2s_porter_send_whitespace_ping_async (MUVEX_C2S_PORTER (porter), nullptr, on_done, &ka);
  ASSERT_TRUE (ka.wait ());
  // White space gets no answer, so success means that it was written and not that the server took
  // notice.
  EXPECT_TRUE (muvex_c2s_porter_send_whitespace_ping_finish (MUVEX_C2S_PORTER (porter), ka.res, nullptr));

  Pending closed;
  muvex_porter_close_async (porter, nullptr, on_done, &closed);
  // The server has to end its side of the stream too before this completes.
  ASSERT_TRUE (closed.wait (10000));
  EXPECT_TRUE (muvex_porter_close_finish (porter, closed.res, nullptr));
  g_object_unref (porter);
}

/* Signs pat in to the private server with the resource "desk", creating
 * the account on the first call. */
MuvexPorter *
sign_in (Prosody &server, bool create)
{
  MuvexTLSHandler *h = muvex_tls_handler_new (FALSE);
  muvex_tls_handler_forget_cas (h);
  muvex_tls_handler_add_ca (h, server.ca.ca ().c_str ());
  MuvexConnector *c = muvex_connector_new ("pat@xmpp.test", "pw", "desk", nullptr, h);
  g_object_unref (h);
  g_object_set (c, "xmpp-server", "127.0.0.1", "xmpp-port", guint (server.c2s_port), NULL);
  Pending login;
  // An account can be created only once per server, so later calls sign in to the one that exists.
  if (create)
    muvex_connector_register_async (c, nullptr, on_done, &login);
  else
    muvex_connector_connect_async (c, nullptr, on_done, &login);
  EXPECT_TRUE (login.wait (20000));
  gchar *jid = nullptr;
  GError *error = nullptr;
  // If the wait ran out there is no result to finish. The connection then stays NULL and the error
  // too, which is why the message below has an empty text to fall back on.
  MuvexXmppConnection *conn = login.res == nullptr ? nullptr
                              : create ? muvex_connector_register_finish (c, login.res, &jid, nullptr, &error)
                                       : muvex_connector_connect_finish (c, login.res, &jid, nullptr, &error);
  EXPECT_NE (nullptr, conn) << (error != nullptr ? error->message : "");
  g_clear_error (&error);
  /* The connection is the connector's: the porter takes its own. */
  MuvexPorter *porter = conn != nullptr ? muvex_c2s_porter_new (conn, jid) : nullptr;
  g_object_unref (c);
  g_free (jid);
  if (porter == nullptr)
    return nullptr;
  muvex_porter_start (porter);
  return porter;
}

/* A second sign-in with the same resource makes the server end the first
 * session with a conflict stream error, which its porter reports as such. */
TEST (PorterOnServer, ReplacedSessionEndsWithItsStreamError)
{
  Prosody server;
  ASSERT_TRUE (server.up);
  MuvexPorter *first = sign_in (server, true);
  ASSERT_NE (nullptr, first);

  // Both counters are kept because the test is about which of the two signals comes. Until then
  // the domain is 0, which is no quark of a string, and the code is -1.
  struct Seen {
    int remote_errors = 0, remote_closed = 0;
    GQuark domain = 0;
    gint code = -1;
    std::string message;
  } seen;
  g_signal_connect (first, "remote-error",
      G_CALLBACK (+[] (MuvexPorter *, guint domain, gint code, const gchar *message, Seen *seen) {
        seen->remote_errors++;
        seen->domain = domain;
        seen->code = code;
        seen->message = message != nullptr ? message : "";
      }),
      &seen);
  g_signal_connect (
      first, "remote-closed", G_CALLBACK (+[] (MuvexPorter *, Seen *seen) { seen->remote_closed++; }), &seen);

  // Uses the same account and the resource "desk" again, which is what sets the two sessions
  // against each other.
  MuvexPorter *second = sign_in (server, false);
  ASSERT_NE (nullptr, second);
  // Either signal ends the wait, so a porter that reports the wrong one fails the checks below at
  // once instead of running into the timeout.
  ASSERT_TRUE (poll_until ([&] { return seen.remote_errors > 0 || seen.remote_closed > 0; }, 10000));
  EXPECT_EQ (1, seen.remote_errors);
  // The stream error takes the place of the plain end: an application hears one signal for one
  // ending.
  EXPECT_EQ (0, seen.remote_closed);
  EXPECT_EQ (MUVEX_XMPP_STREAM_ERROR, seen.domain);
  EXPECT_EQ (MUVEX_XMPP_STREAM_ERROR_CONFLICT, seen.code);

  /* A request made after the end fails at the latest with the forced close
   * that follows it, instead of waiting for a reply that cannot come. */
  MuvexStanza *ping = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_GET, nullptr,
      "xmpp.test", '(', "ping", ':', "urn:xmpp:ping", ')', 0);
  Pending late;
  muvex_porter_send_iq_async (first, ping, nullptr, on_done, &late);
  Pending forced;
  muvex_porter_force_close_async (first, nullptr, on_done, &forced);
  ASSERT_TRUE (forced.wait ());
  muvex_porter_force_close_finish (first, forced.res, nullptr);
  ASSERT_TRUE (late.wait ());
  GError *error = nullptr;
  EXPECT_EQ (nullptr, muvex_porter_send_iq_finish (first, late.res, &error));
  // It may fail on its own or through the forced close, so only the presence of an error is
  // checked.
  EXPECT_NE (nullptr, error);
  g_clear_error (&error);

  /* The new session goes on. */
  Pending q;
  // Sends the same ping that failed on the first session, so the different outcome is down to the
  // session alone. That is why ping is released only after this.
  muvex_porter_send_iq_async (second, ping, nullptr, on_done, &q);
  ASSERT_TRUE (q.wait ());
  MuvexStanza *reply = muvex_porter_send_iq_finish (second, q.res, nullptr);
  ASSERT_NE (nullptr, reply);
  MuvexStanzaSubType sub;
  muvex_stanza_get_type_info (reply, nullptr, &sub);
  EXPECT_EQ (MUVEX_STANZA_SUB_TYPE_RESULT, sub);
  g_object_unref (reply);
  g_object_unref (ping);

  Pending closed;
  muvex_porter_close_async (second, nullptr, on_done, &closed);
  ASSERT_TRUE (closed.wait (10000));
  EXPECT_TRUE (muvex_porter_close_finish (second, closed.res, nullptr));
  g_object_unref (first);
  g_object_unref (second);
}

/* A message whose text holds a control character that XML does not allow
 * reaches the server as text it can read: written as it was, the server
 * ended the stream on it while the send reported success. */
TEST (PorterOnServer, MessageWithACharacterXmlDoesNotAllow)
{
  Prosody server;
  ASSERT_TRUE (server.up);
  MuvexPorter *porter = sign_in (server, true);
  ASSERT_NE (nullptr, porter);

  // Collects the message and both kinds of ending, so that the test can tell a delivery from a
  // stream that the server ended.
  struct Seen {
    std::string body;
    int messages = 0, remote_errors = 0, remote_closed = 0;
  } seen;
  g_signal_connect (porter, "remote-error",
      G_CALLBACK (+[] (MuvexPorter *, guint, gint, const gchar *, Seen *seen) { seen->remote_errors++; }),
      &seen);
  g_signal_connect (porter, "remote-closed",
      G_CALLBACK (+[] (MuvexPorter *, Seen *seen) { seen->remote_closed++; }), &seen);
  // The id is kept so that the handler can be taken out again: it writes into seen, which lives on
  // the stack.
  guint handler = muvex_porter_register_handler_from_anyone (
      porter, MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_NONE, MUVEX_PORTER_HANDLER_PRIORITY_NORMAL,
      +[] (MuvexPorter *, MuvexStanza *stanza, gpointer data) -> gboolean {
        Seen *seen = static_cast<Seen *> (data);
        const gchar *body = muvex_node_get_content_from_child (muvex_stanza_get_top_node (stanza), "body");
        seen->body = body != nullptr ? body : "";
        seen->messages++;
        // The message is dealt with here and need not go to other handlers.
        return TRUE;
      },
      &seen, 0);

  // Addressed to the porter's own full JID, so the server sends it back to this session and the
  // test can read what it made of the text. The escape ends at "h", which is no hexadecimal digit.
  MuvexStanza *message = muvex_stanza_build (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT, nullptr,
      muvex_porter_get_full_jid (porter), '(', "body", '$', "bell\x07here", ')', 0);
  Pending sent;
  muvex_porter_send_async (porter, message, nullptr, on_done, &sent);
  ASSERT_TRUE (sent.wait ());
  // Says only that the message was written. Whether the server could read it shows in what comes
  // back.
  EXPECT_TRUE (muvex_porter_send_finish (porter, sent.res, nullptr));
  g_object_unref (message);

  // An end of the stream also stops the wait, so a refused message fails at once in the counts
  // below.
  ASSERT_TRUE (poll_until (
      [&] { return seen.messages > 0 || seen.remote_errors > 0 || seen.remote_closed > 0; }, 10000));
  EXPECT_EQ (0, seen.remote_errors);
  EXPECT_EQ (0, seen.remote_closed);
  EXPECT_EQ (1, seen.messages);
  // The control character arrives as U+FFFD, and the text on both sides of it is unchanged.
  EXPECT_EQ ("bell\xef\xbf\xbdhere", seen.body);

  // Done before the close, so nothing that still comes in is counted.
  muvex_porter_unregister_handler (porter, handler);
  Pending closed;
  muvex_porter_close_async (porter, nullptr, on_done, &closed);
  ASSERT_TRUE (closed.wait (10000));
  EXPECT_TRUE (muvex_porter_close_finish (porter, closed.res, nullptr));
  g_object_unref (porter);
}

} // namespace
