// STUN servers from the user, DNS and the server's jingleinfo, and relay
// allocations from an in-test HTTP relay host.
#include "jingle-fixture.h"
#include "wiped-secrets.h"

#include <libsoup/soup.h>

namespace {

/* A resolver that knows a few names of the test domain. */
typedef struct {
  // GObject needs the parent instance as the first member, so that a pointer to this struct can
  // also be used as a GResolver.
  GResolver parent;
} TestResolver;
typedef struct {
  GResolverClass parent_class;
} TestResolverClass;

GType test_resolver_get_type (void);
// The macro declares test_resolver_init and test_resolver_class_init and defines
// test_resolver_get_type, so the functions below must keep these names. The instance carries no
// state of its own; its answers come from the two global maps.
G_DEFINE_TYPE (TestResolver, test_resolver, G_TYPE_RESOLVER)

std::map<std::string, std::string> test_hosts;
// Maps a full SRV name to its target host and port. SetUp refills this map and test_hosts for each
// test of the fixture, so a test may clear or extend them without affecting the next one.
std::map<std::string, std::pair<std::string, guint16>> test_services;
// Names in the order they were asked for, with SRV and host lookups in one list. Both async
// methods append before they search, so lookups that fail are recorded too.
std::vector<std::string> looked_up;

void
test_resolver_init (TestResolver *)
{
}

// Answers from test_hosts through a GTask. A GTask that returns in the same main loop iteration it
// was created in defers its callback, so the caller is not called back from inside this function,
// just as with a real resolver.
void
by_name_async (GResolver *self, const gchar *hostname, GCancellable *c, GAsyncReadyCallback cb, gpointer data)
{
  looked_up.push_back (hostname);
  GTask *task = g_task_new (self, c, cb, data);
  auto it = test_hosts.find (hostname);
  // On success the task owns the list and its address until by_name_finish hands them on; the
  // destroy notify frees them if they are never collected.
  if (it == test_hosts.end ())
    g_task_return_new_error (task, G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, "no %s", hostname);
  else
    g_task_return_pointer (task,
        g_list_append (nullptr, g_inet_address_new_from_string (it->second.c_str ())),
        (GDestroyNotify) g_resolver_free_addresses);
  // The task keeps itself alive until its callback has run, so this drops only the reference held
  // here.
  g_object_unref (task);
}

GList *
by_name_finish (GResolver *, GAsyncResult *res, GError **error)
{
  // Passes ownership of the list to the caller. For a failed lookup it returns null and moves the
  // error into the caller's pointer.
  return static_cast<GList *> (g_task_propagate_pointer (G_TASK (res), error));
}

GList *
by_name (GResolver *, const gchar *, GCancellable *, GError **error)
{
  // The blocking variant fails for any name, so code that looked up a host synchronously would get
  // an error here instead of an address.
  g_set_error_literal (error, G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, "synchronous");
  return nullptr;
}

void
service_async (GResolver *self, const gchar *rrname, GCancellable *c, GAsyncReadyCallback cb, gpointer data)
{
  looked_up.push_back (rrname);
  GTask *task = g_task_new (self, c, cb, data);
  auto it = test_services.find (rrname);
  // With the default table, "_stun._udp.xmpp.test" gives the single target stun.xmpp.test:3478
  // with priority and weight 0. This is a host name, not an address, so a second lookup through
  // by_name_async has to follow.
  if (it == test_services.end ())
    g_task_return_new_error (task, G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, "no %s", rrname);
  else
    g_task_return_pointer (task,
        g_list_append (nullptr, g_srv_target_new (it->second.first.c_str (), it->second.second, 0, 0)),
        (GDestroyNotify) g_resolver_free_targets);
  g_object_unref (task);
}

GList *
service_finish (GResolver *, GAsyncResult *res, GError **error)
{
  return static_cast<GList *> (g_task_propagate_pointer (G_TASK (res), error));
}

void
test_resolver_class_init (TestResolverClass *klass)
{
  GResolverClass *r = G_RESOLVER_CLASS (klass);
  // The blocking lookup by name, the async one and the SRV pair are replaced. Other slots stay as
  // GResolverClass set them and do not read the tables.
  r->lookup_by_name = by_name;
  r->lookup_by_name_async = by_name_async;
  r->lookup_by_name_finish = by_name_finish;
  r->lookup_service_async = service_async;
  r->lookup_service_finish = service_finish;
}

// Puts one client, alice, on an in-memory router with the test resolver as the process default.
// The test plays her server through server_gets and server_replies, and each "stun-server-changed"
// signal lands in changes as "address:port".
class JingleInfoTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    // g_resolver_get_default returns a new reference. It is kept so that TearDown can put the same
    // resolver back.
    previous = g_resolver_get_default ();
    GResolver *r = G_RESOLVER (g_object_new (test_resolver_get_type (), NULL));
    // Installed before the client is added, so that lookups made from its creation on already go
    // to the tables.
    g_resolver_set_default (r);
    // The default resolver slot holds its own reference, so the one from g_object_new is no longer
    // needed.
    g_object_unref (r);
    test_hosts = { { "stun.xmpp.test", "127.0.0.5" }, { "stun2.xmpp.test", "127.0.0.6" },
      { "spare.xmpp.test", "127.0.0.7" } };
    test_services = { { "_stun._udp.xmpp.test", { "stun.xmpp.test", 3478 } } };
    // This list is global. Names left by an earlier test would break the exact comparison in
    // SrvRecordGivesTheStunServer.
    looked_up.clear ();
    alice = &router.add ("alice@xmpp.test/desk");
    info = muvex_jingle_factory_get_jingle_info (alice->factory);
    // The unary plus turns the captureless lambda into a plain function pointer, which G_CALLBACK
    // can cast. The fixture itself travels as the user data.
    g_signal_connect (info, "stun-server-changed",
        G_CALLBACK (+[] (MuvexJingleInfo *, const gchar *address, guint port, gpointer d) {
          static_cast<JingleInfoTest *> (d)->changes.push_back (
              std::string (address) + ":" + std::to_string (port));
        }),
        this);
  }

  void
  TearDown () override
  {
    // The default is process-wide, so it has to be restored before other tests run. Setting it
    // takes a new reference, after which the one from SetUp is dropped.
    g_resolver_set_default (previous);
    g_object_unref (previous);
  }

  std::string
  stun_servers ()
  {
    GList *l = muvex_jingle_info_get_stun_servers (info);
    std::string out;
    for (GList *i = l; i != nullptr; i = i->next)
      {
        auto *s = static_cast<MuvexStunServer *> (i->data);
        out += std::string (s->address) + ":" + std::to_string (s->port) + " ";
      }
    g_list_free (l);
    return out;
  }

  // The server's side: the next request the client sent it.
  MuvexStanza *
  server_gets ()
  {
    return router.next_outside ();
  }

  // Copies the id of the request into the reply, which is what ties the two together, and sends it
  // from the bare JID the query was addressed to. The payload goes in verbatim, so it must be
  // well-formed XML. The request stays the caller's to release.
  void
  server_replies (MuvexStanza *request, const std::string &payload, const std::string &type = "result")
  {
    router.deliver (alice->jid,
        "<iq type='" + type + "' id='" + muvex_node_get_attribute (muvex_stanza_get_top_node (request), "id")
            + "' from='alice@xmpp.test' to='alice@xmpp.test/desk'>" + payload + "</iq>");
  }

  GResolver *previous;
  JingleRouter router;
  JingleRouter::Client *alice;
  MuvexJingleInfo *info;
  std::vector<std::string> changes;
};

// Two STUN servers and one relay with its token. RelaySessionThroughTheAnnouncedHost searches this
// text for "relay.xmpp.test" and "8080" and replaces the first match, so both must stay in it and
// occur first in the relay part.
const std::string JINGLEINFO = "<query xmlns='google:jingleinfo'><stun><server host='stun2.xmpp.test' "
                               "udp='19302'/><server host='spare.xmpp.test' udp='1'/></stun><relay>"
                               "<token>tok1</token><server host='relay.xmpp.test' udp='3478' "
                               "tcp='443' tcpssl='443' mudrak-test-http-port='8080'/></relay></query>";

TEST_F (JingleInfoTest, SrvRecordGivesTheStunServer)
{
  // FALSE takes the DNS path here; the tests that expect a jingleinfo query pass TRUE.
  muvex_jingle_info_send_request (info, FALSE);
  ASSERT_TRUE (poll_until ([&] { return !changes.empty (); }));
  EXPECT_EQ (std::vector<std::string>{ "127.0.0.5:3478" }, changes);
  EXPECT_EQ ("127.0.0.5:3478 ", stun_servers ());
  // The order shows the two steps: first the SRV record, then the address of the host it names.
  // The signal and the list carry the resolved address, not the host name.
  EXPECT_EQ ((std::vector<std::string>{ "_stun._udp.xmpp.test", "stun.xmpp.test" }), looked_up);
}

TEST_F (JingleInfoTest, NoSrvRecordNoServer)
{
  test_services.clear ();
  muvex_jingle_info_send_request (info, FALSE);
  // There is no event to poll for when nothing should happen, so the router is given time to run
  // dry before the checks.
  router.settle ();
  EXPECT_TRUE (changes.empty ());
  EXPECT_EQ ("", stun_servers ());
}

TEST_F (JingleInfoTest, JingleinfoQueryAndPushes)
{
  muvex_jingle_info_send_request (info, TRUE);
  MuvexStanza *q = server_gets ();
  ASSERT_NE (nullptr, q);
  std::string xml = stanza_xml (q);
  EXPECT_TRUE (contains (xml, "type=\"get\" to=\"alice@xmpp.test\"")) << xml;
  EXPECT_TRUE (contains (xml, "<query xmlns=\"google:jingleinfo\"/>")) << xml;
  server_replies (q, JINGLEINFO);
  g_object_unref (q);
  ASSERT_TRUE (poll_until ([&] { return !changes.empty (); }));
  /* Only the first STUN server counts. */
  router.settle (100);
  EXPECT_EQ (std::vector<std::string>{ "127.0.0.6:19302" }, changes);
  EXPECT_STREQ ("tok1", muvex_jingle_info_get_google_relay_token (info));

  /* The server pushes a new token; the push is acknowledged. */
  router.deliver (alice->jid, "<iq type='set' id='push1' to='alice@xmpp.test/"
                              "desk'><query xmlns='google:jingleinfo'><relay><token>tok2</token>"
                              "</relay></query></iq>");
  // The push above has no from attribute and is taken, while push2 below names another user as its
  // sender and is refused.
  MuvexStanza *ack = server_gets ();
  ASSERT_NE (nullptr, ack);
  EXPECT_TRUE (contains (stanza_xml (ack), "type=\"result\" id=\"push1\"")) << stanza_xml (ack);
  g_object_unref (ack);
  EXPECT_STREQ ("tok2", muvex_jingle_info_get_google_relay_token (info));

  /* A push from anyone but the server is not taken. */
  router.deliver (alice->jid, "<iq type='set' id='push2' from='eve@xmpp.test/"
                              "x' to='alice@xmpp.test/desk'><query xmlns='google:jingleinfo'><relay>"
                              "<token>evil</token></relay></query></iq>");
  MuvexStanza *refusal = server_gets ();
  ASSERT_NE (nullptr, refusal);
  EXPECT_TRUE (contains (reply_error (refusal), "service-unavailable"));
  g_object_unref (refusal);
  EXPECT_STREQ ("tok2", muvex_jingle_info_get_google_relay_token (info));
}

TEST_F (JingleInfoTest, ErrorRepliesAreIgnored)
{
  muvex_jingle_info_send_request (info, TRUE);
  MuvexStanza *q = server_gets ();
  ASSERT_NE (nullptr, q);
  // The error reply repeats the complete jingleinfo payload. A handler that read the query without
  // looking at the stanza type would pick up tok1 and stun2.xmpp.test here.
  server_replies (q,
      JINGLEINFO
          + "<error type='cancel'><item-not-found "
            "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error>",
      "error");
  g_object_unref (q);
  router.settle ();
  EXPECT_TRUE (changes.empty ());
  EXPECT_EQ (nullptr, muvex_jingle_info_get_google_relay_token (info));
}

TEST_F (JingleInfoTest, UserServerWinsAndFallbackStaysQuiet)
{
  muvex_jingle_info_take_stun_server (info, g_strdup ("spare.xmpp.test"), 9, TRUE);
  router.settle (100);
  EXPECT_TRUE (changes.empty ());
  EXPECT_EQ ("127.0.0.7:9 ", stun_servers ());

  // A server given with FALSE replaces the fallback in the list and is announced.
  muvex_jingle_info_take_stun_server (info, g_strdup ("stun.xmpp.test"), 1, FALSE);
  ASSERT_TRUE (poll_until ([&] { return !changes.empty (); }));
  EXPECT_EQ ("127.0.0.5:1 ", stun_servers ());

  /* Later jingleinfo STUN entries are ignored; its relay is not. */
  muvex_jingle_info_send_request (info, TRUE);
  MuvexStanza *q = server_gets ();
  ASSERT_NE (nullptr, q);
  server_replies (q, JINGLEINFO);
  g_object_unref (q);
  // The token is what to wait for, because the STUN part of the same reply should cause no signal.
  // The settling afterwards leaves time for a wrong lookup to finish.
  ASSERT_TRUE (poll_until ([&] { return muvex_jingle_info_get_google_relay_token (info) != nullptr; }));
  router.settle (100);
  EXPECT_EQ (std::vector<std::string>{ "127.0.0.5:1" }, changes);
  EXPECT_EQ ("127.0.0.5:1 ", stun_servers ());

  /* A host that does not resolve changes nothing. */
  muvex_jingle_info_take_stun_server (info, g_strdup ("nowhere.xmpp.test"), 2, FALSE);
  // The lookup ends with G_RESOLVER_ERROR_NOT_FOUND, and the server resolved earlier stays in the
  // list.
  router.settle (100);
  EXPECT_EQ ("127.0.0.5:1 ", stun_servers ());
}

/* A relay host whose answers the test scripts, one per request. */
class RelayHost {
public:
  // With delay_ms 0 the answer leaves at once; otherwise the message is held back for that many
  // milliseconds.
  struct Answer {
    guint status;
    std::string body;
    guint delay_ms;
  };

  RelayHost ()
  {
    server = soup_server_new (nullptr, nullptr);
    soup_server_add_handler (server, "/create_session", handler, this, nullptr);
    GError *error = nullptr;
    EXPECT_TRUE (soup_server_listen_local (server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error));
    GSList *uris = soup_server_get_uris (server);
    // Port 0 was asked for, which lets the system choose a free one. The real port has to be read
    // back from the URI the server now listens on.
    port = guint16 (soup_uri_get_port (static_cast<SoupURI *> (uris->data)));
    g_slist_free_full (uris, (GDestroyNotify) soup_uri_free);
  }
  ~RelayHost ()
  {
    g_object_unref (server);
  }

  SoupServer *server;
  guint16 port;
  // Used from the front, one per request. When the queue is empty, a request is answered with an
  // empty 404.
  std::deque<Answer> answers;
  std::vector<std::string> tokens;
  int requests = 0;

private:
  // Holds plain pointers without references, so the host and the message must still exist when the
  // timer fires. The tests wait for the resolver's result, which needs the delayed answers, before
  // the host goes.
  struct Later {
    RelayHost *host;
    SoupMessage *msg;
  };

  static void
  handler (
      SoupServer *server, SoupMessage *msg, const char *, GHashTable *, SoupClientContext *, gpointer data)
  {
    RelayHost *self = static_cast<RelayHost *> (data);
    self->requests++;
    // Both header spellings are recorded as "first,second" with "-" for a missing one, so a
    // request that carries the token in both gives "secret,secret".
    const char *a = soup_message_headers_get_one (msg->request_headers, "X-Talk-Google-Relay-Auth");
    const char *b = soup_message_headers_get_one (msg->request_headers, "X-Google-Relay-Auth");
    self->tokens.push_back (std::string (a ? a : "-") + "," + (b ? b : "-"));
    // This is a copy, because pop_front below destroys the element in the queue.
    Answer answer = self->answers.empty () ? Answer{ 404, "", 0 } : self->answers.front ();
    if (!self->answers.empty ())
      self->answers.pop_front ();
    soup_message_set_status (msg, answer.status);
    // The body lives in a local variable that is gone when the handler returns, so libsoup must
    // take a copy.
    soup_message_set_response (msg, "text/plain", SOUP_MEMORY_COPY, answer.body.data (), answer.body.size ());
    if (answer.delay_ms > 0)
      {
        /* Answers leave in the order the test wants, not in the order
         * the requests came. */
        soup_server_pause_message (server, msg);
        // Fires once: the callback resumes the message, frees its Later and removes the source.
        g_timeout_add (
            answer.delay_ms,
            [] (gpointer d) -> gboolean {
              Later *l = static_cast<Later *> (d);
              soup_server_unpause_message (l->host->server, l->msg);
              delete l;
              return G_SOURCE_REMOVE;
            },
            new Later{ self, msg });
      }
  }
};

struct RelayResult {
  int calls = 0;
  std::vector<std::string> relays;

  static void
  cb (GPtrArray *relays, gpointer data)
  {
    RelayResult *self = static_cast<RelayResult *> (data);
    self->calls++;
    for (guint i = 0; i < relays->len; i++)
      {
        auto *r = static_cast<MuvexJingleRelay *> (relays->pdata[i]);
        self->relays.push_back (std::to_string (r->type) + " " + r->ip + ":" + std::to_string (r->port) + " "
                                + r->username + "/" + r->password + " c" + std::to_string (r->component));
      }
  }
};

TEST (JingleRelay, AnswersBecomeRelaysPerComponent)
{
  RelayHost host;
  // The number of answers is also the number of components asked for. The bodies are key=value
  // lines split at the first "=", so "password=p=q" gives "p=q". A later key replaces an earlier
  // one: "relay.udp_port=x" undoes the valid 1, and no UDP relay is made. Ports 0, -1 and 65536
  // give no relay, 65535 does. A 500 answer counts for nothing even with a usable body, while
  // components 2 and 3 still deliver theirs.
  struct Case {
    const char *what;
    std::vector<RelayHost::Answer> answers;
    std::vector<std::string> relays;
  } cases[] = {
    { "lines ending in CRLF, one good port",
        { { 200,
            "relay.ip=10.1.1.1\r\nusername=u\r\npassword=p\r\n"
            "relay.udp_port=3478\r\nrelay.tcp_port=0\r\nbogus\r\n=x\r\n",
            0 } },
        { "0 10.1.1.1:3478 u/p c1" } },
    { "every type, later keys win",
        { { 200,
            "relay.ip=10.0.0.1\nrelay.ip=10.1.1.2\nusername=u\n"
            "password=p=q\nrelay.udp_port=1\nrelay.tcp_port=2\n"
            "relay.ssltcp_port=65535\nrelay.udp_port=x\n",
            0 } },
        { "1 10.1.1.2:2 u/p=q c1", "2 10.1.1.2:65535 u/p=q c1" } },
    { "no password",
        { { 200,
            "relay.ip=10.1.1.1\nusername=u\n"
            "relay.udp_port=1\n",
            0 } },
        {} },
    { "port too big",
        { { 200,
            "relay.ip=10.1.1.1\nusername=u\npassword=p\n"
            "relay.udp_port=65536\nrelay.tcp_port=-1\n",
            0 } },
        {} },
    { "first of three fails",
        { { 500,
              "relay.ip=10.9.9.9\nusername=u\npassword=p\n"
              "relay.udp_port=1\n",
              0 },
            { 200,
                "relay.ip=10.1.1.2\nusername=u\npassword=p\n"
                "relay.udp_port=2\n",
                200 },
            { 200,
                "relay.ip=10.1.1.3\nusername=u\npassword=p\n"
                "relay.udp_port=3\n",
                600 } },
        { "0 10.1.1.2:2 u/p c2", "0 10.1.1.3:3 u/p c3" } },
  };
  for (auto &k : cases)
    {
      SCOPED_TRACE (k.what);
      // One host serves all cases, so its script and its recorded tokens are replaced for each.
      host.answers.assign (k.answers.begin (), k.answers.end ());
      host.tokens.clear ();
      MuvexGoogleRelayResolver *resolver = muvex_google_relay_resolver_new ();
      RelayResult result;
      muvex_google_relay_resolver_resolve (
          resolver, k.answers.size (), "127.0.0.1", host.port, "secret", RelayResult::cb, &result);
      ASSERT_TRUE (poll_until ([&] { return result.calls > 0; }, 10000));
      // The condition is never true; this only keeps the main loop running for 50 ms, so that a
      // second callback would be counted.
      poll_until ([] { return false; }, 50);
      EXPECT_EQ (1, result.calls);
      EXPECT_EQ (k.relays, result.relays);
      // Exactly one request per component, each with the token in both headers.
      EXPECT_EQ (std::vector<std::string> (k.answers.size (), "secret,secret"), host.tokens);
      muvex_google_relay_resolver_destroy (resolver);
    }
}

/* The credentials of a relay and of a candidate are overwritten when they
 * are freed. */
TEST (JingleRelay, CredentialsAreOverwrittenWhenFreed)
{
  // Must exist before the free calls it is to observe.
  WipedSecrets wiped;
  muvex_jingle_relay_free (
      muvex_jingle_relay_new (MUVEX_JINGLE_RELAY_TYPE_UDP, "127.0.0.1", 3478, "u", "relay-pw", 1));
  EXPECT_TRUE (wiped.saw ("relay-pw"));
  muvex_jingle_candidate_free (muvex_jingle_candidate_new (MUVEX_JINGLE_TRANSPORT_PROTOCOL_UDP,
      MUVEX_JINGLE_CANDIDATE_TYPE_LOCAL, "c1", 1, "127.0.0.1", 4000, 0, 100, "u", "candidate-pw", 0));
  EXPECT_TRUE (wiped.saw ("candidate-pw"));
}

TEST (JingleRelay, NothingToAskGivesAnEmptyAnswerLater)
{
  MuvexGoogleRelayResolver *resolver = muvex_google_relay_resolver_new ();
  // Each round leaves out one of the two things needed: first the token is null while the host is
  // given, then the host is null while the token is "t".
  for (const char *token : { (const char *) nullptr, "t" })
    {
      RelayResult result;
      muvex_google_relay_resolver_resolve (
          resolver, 2, token != nullptr ? nullptr : "127.0.0.1", 80, token, RelayResult::cb, &result);
      // Even with nothing to ask, the callback does not run inside the call but later from the
      // main loop, so a caller need not expect to be re-entered.
      EXPECT_EQ (0, result.calls);
      ASSERT_TRUE (poll_until ([&] { return result.calls > 0; }));
      poll_until ([] { return false; }, 50);
      EXPECT_EQ (1, result.calls);
      EXPECT_TRUE (result.relays.empty ());
    }
  muvex_google_relay_resolver_destroy (resolver);
}

TEST_F (JingleInfoTest, RelaySessionThroughTheAnnouncedHost)
{
  RelayHost host;
  host.answers = { { 200,
      "relay.ip=10.1.1.1\nusername=u\npassword=p\n"
      "relay.udp_port=3478\n",
      0 } };
  muvex_jingle_info_set_test_mode ();
  test_hosts["relay.xmpp.test"] = "127.0.0.1";
  muvex_jingle_info_send_request (info, TRUE);
  MuvexStanza *q = server_gets ();
  ASSERT_NE (nullptr, q);
  std::string payload = JINGLEINFO;
  // 15 and 4 are the lengths of "relay.xmpp.test" and "8080". After this the announced relay is
  // the in-test host on its real port.
  payload.replace (payload.find ("relay.xmpp.test"), 15, "127.0.0.1");
  payload.replace (payload.find ("8080"), 4, std::to_string (host.port));
  server_replies (q, payload);
  g_object_unref (q);
  // The relay session needs the token and host from the reply, so it is not asked for until they
  // have been taken in.
  ASSERT_TRUE (poll_until ([&] { return muvex_jingle_info_get_google_relay_token (info) != nullptr; }));
  RelayResult result;
  muvex_jingle_info_create_google_relay_session (info, 1, RelayResult::cb, &result);
  ASSERT_TRUE (poll_until ([&] { return result.calls > 0; }, 10000));
  EXPECT_EQ (std::vector<std::string>{ "0 10.1.1.1:3478 u/p c1" }, result.relays);
  EXPECT_EQ (std::vector<std::string>{ "tok1,tok1" }, host.tokens);
}

} // namespace
