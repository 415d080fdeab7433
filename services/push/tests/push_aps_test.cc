// The APS client against a gateway and a feedback service run on loopback
// by the test: TLS servers (on their own thread) with a certificate from a
// test authority that the client trusts explicitly, which read notification
// frames byte for byte and answer error-response frames or feedback records.
#include "push-private.h"

#include <gtest/gtest.h>

#include "test-tls.h"

#include <atomic>
#include <functional>
#include <mutex>
#include "log-guard.h"

namespace {

using test_support::Certificates;
using test_support::LogCapture;
using test_support::run_until;
using test_support::spin;

// Built on the first call and kept until the program ends, so the peers and the clients of a run
// share one authority and the same client certificate, which TlsPeer compares against.
const Certificates &
certificates ()
{
  static Certificates c;
  return c;
}

/* ---- Payloads ---- */

struct PayloadCase {
  const char *name;
  std::function<void (PushApsMessage *)> build;
  const char *json;
};

void
PrintTo (const PayloadCase &c, std::ostream *os)
{
  *os << c.name;
}

class Payloads : public ::testing::TestWithParam<PayloadCase> {};

TEST_P (Payloads, MessageGivesThePayload)
{
  PushApsMessage *message = push_aps_message_new ();
  GetParam ().build (message);
  EXPECT_STREQ (push_aps_message_get_json (message), GetParam ().json);
  gchar *json = nullptr;
  g_object_get (message, "json", &json, nullptr);
  EXPECT_STREQ (json, GetParam ().json);
  g_free (json);
  g_object_unref (message);
}

// The strings are compared whole, so member order counts: extras come before "aps", and inside it
// alert, badge and sound keep that order though the "all" case sets them in reverse. A badge of 0
// appears when it was set or when "aps" would otherwise be empty: an alert alone gives no badge,
// no content at all gives {"badge":0}.
INSTANTIATE_TEST_SUITE_P (Cases, Payloads,
    ::testing::Values (PayloadCase{ "empty", [] (PushApsMessage *) {}, "{\"aps\":{\"badge\":0}}" },
        PayloadCase{ "alert", [] (PushApsMessage *m) { push_aps_message_set_alert (m, "Hi"); },
            "{\"aps\":{\"alert\":\"Hi\"}}" },
        PayloadCase{ "sound", [] (PushApsMessage *m) { push_aps_message_set_sound (m, "bell"); },
            "{\"aps\":{\"sound\":\"bell\"}}" },
        PayloadCase{ "badge_zero_with_alert",
            [] (PushApsMessage *m) {
              push_aps_message_set_alert (m, "Hi");
              push_aps_message_set_badge (m, 0);
            },
            "{\"aps\":{\"alert\":\"Hi\",\"badge\":0}}" },
        PayloadCase{ "all",
            [] (PushApsMessage *m) { g_object_set (m, "sound", "s", "badge", 3u, "alert", "a", nullptr); },
            "{\"aps\":{\"alert\":\"a\",\"badge\":3,\"sound\":\"s\"}}" },
        PayloadCase{ "extra",
            [] (PushApsMessage *m) {
              push_aps_message_add_extra_string (m, "k", "old");
              push_aps_message_add_extra_string (m, "k", "v");
              push_aps_message_set_alert (m, "x");
            },
            "{\"k\":\"v\",\"aps\":{\"alert\":\"x\"}}" },
        PayloadCase{ "expiry_not_in_payload",
            [] (PushApsMessage *m) {
              // The expiry travels in the frame's header, so setting it changes neither the
              // payload nor the rule that an empty "aps" gets a zero badge.
              GDateTime *t = g_date_time_new_from_unix_utc (1000);
              push_aps_message_set_expires_at (m, t);
              g_date_time_unref (t);
            },
            "{\"aps\":{\"badge\":0}}" }),
    [] (const auto &info) { return std::string (info.param.name); });

TEST (ApsMessage, CachedPayloadFollowsChanges)
{
  PushApsMessage *message = push_aps_message_new ();
  const char *first = push_aps_message_get_json (message);
  // EXPECT_EQ on two C strings compares addresses: an unchanged message must return the very same
  // buffer, not an equal one built again. After the next change FIRST may dangle, so it is not
  // read again.
  EXPECT_EQ (push_aps_message_get_json (message), first);
  push_aps_message_set_alert (message, "now");
  EXPECT_STREQ (push_aps_message_get_json (message), "{\"aps\":{\"alert\":\"now\"}}");
  JsonNode *node = json_node_new (JSON_NODE_VALUE);
  json_node_set_int (node, 5);
  push_aps_message_add_extra (message, "n", node);
  json_node_set_int (node, 6); // the message keeps its own copy
  json_node_unref (node);
  EXPECT_STREQ (push_aps_message_get_json (message), "{\"n\":5,\"aps\":{\"alert\":\"now\"}}");
  g_object_unref (message);
}

TEST (ApsMessage, FromJsonTakesKnownMembersOfTheRightTypeAndKeepsTheRestAsExtras)
{
  JsonParser *parser = json_parser_new ();
  ASSERT_TRUE (json_parser_load_from_data (
      parser, "{\"alert\":\"hello\",\"badge\":4,\"sound\":7,\"custom\":[1,2]}", -1, nullptr));
  PushApsMessage *message
      = push_aps_message_new_from_json (json_node_get_object (json_parser_get_root (parser)));
  EXPECT_STREQ (push_aps_message_get_alert (message), "hello");
  EXPECT_EQ (push_aps_message_get_badge (message), 4u);
  // The 7 is no string, so the sound stays unset, and the member is dropped altogether: the
  // payload below has only "custom" as an extra.
  EXPECT_EQ (push_aps_message_get_sound (message), nullptr);
  EXPECT_STREQ (
      push_aps_message_get_json (message), "{\"custom\":[1,2],\"aps\":{\"alert\":\"hello\",\"badge\":4}}");
  g_object_unref (message);
  g_object_unref (parser);

  message = push_aps_message_new_from_json (nullptr);
  EXPECT_STREQ (push_aps_message_get_json (message), "{\"aps\":{\"badge\":0}}");
  g_object_unref (message);
}

TEST (ApsMessage, ExtrasNamedApsOrWithoutKeyOrValueAreRefused)
{
  // A refused call logs the text of its failed precondition, which the checks look for, and leaves
  // the message as it was: the payload is still that of an empty message.
  LogCapture log ("push");
  PushApsMessage *message = push_aps_message_new ();
  push_aps_message_add_extra_string (message, "aps", "x");
  EXPECT_TRUE (log.has ("!g_str_equal(key, \"aps\")"));
  push_aps_message_add_extra (message, "k", nullptr);
  EXPECT_TRUE (log.has ("value"));
  push_aps_message_add_extra_string (message, nullptr, "x");
  EXPECT_TRUE (log.has ("key"));
  EXPECT_STREQ (push_aps_message_get_json (message), "{\"aps\":{\"badge\":0}}");
  push_aps_message_get_alert (nullptr);
  EXPECT_TRUE (log.has ("PUSH_IS_APS_MESSAGE(message)"));
  g_object_unref (message);
}

/* ---- The peers ---- */

struct Frame {
  guint8 command = 0;
  guint32 id = 0;
  guint32 expiry = 0;
  std::vector<guint8> token;
  std::string payload;
};

// Reads of the peers end when the peer is stopped (STOP).
bool
read_exactly (GInputStream *in, void *buffer, gsize size, GCancellable *stop)
{
  // g_input_stream_read_all also returns TRUE when the stream ends early, so the count is compared
  // too; otherwise a frame cut short by a closing client would pass as complete.
  gsize got = 0;
  return g_input_stream_read_all (in, buffer, size, &got, stop, nullptr) && got == size;
}

bool
read_frame (GInputStream *in, Frame &f, GCancellable *stop)
{
  // Eleven bytes are fixed: one of command, four of id, four of expiry and two of token length.
  // The token follows, then two bytes of payload length and the payload. For the payload
  // {"aps":{"alert":"Hello"}}, 25 bytes long, the length bytes are 00 19.
  guint8 head[11];
  if (!read_exactly (in, head, sizeof head, stop))
    return false;
  f.command = head[0];
  // Numbers are big-endian: 00 00 01 02 gives 258. The casts come before the shifts because a
  // guint8 is promoted to int, and a first byte of 0x80 or more shifted by 24 would not fit there.
  f.id = guint32 (head[1]) << 24 | guint32 (head[2]) << 16 | guint32 (head[3]) << 8 | head[4];
  f.expiry = guint32 (head[5]) << 24 | guint32 (head[6]) << 16 | guint32 (head[7]) << 8 | head[8];
  guint16 n = guint16 (head[9] << 8 | head[10]);
  f.token.resize (n);
  guint8 len[2];
  if ((n && !read_exactly (in, f.token.data (), n, stop)) || !read_exactly (in, len, 2, stop))
    return false;
  f.payload.resize (guint16 (len[0] << 8 | len[1]));
  return f.payload.empty () || read_exactly (in, f.payload.data (), f.payload.size (), stop);
}

void
write_bytes (GIOStream *conn, const std::vector<guint8> &bytes)
{
  g_output_stream_write_all (
      g_io_stream_get_output_stream (conn), bytes.data (), bytes.size (), nullptr, nullptr, nullptr);
}

// A TLS server on a loopback port, serving each accepted and handshaken
// connection with SCRIPT on its own thread.
class TlsPeer {
public:
  using Script = std::function<void (TlsPeer &, GIOStream *, int index)>;
  explicit TlsPeer (Script s) : script (std::move (s))
  {
    certificate = certificates ().load ("server");
    client_certificate = certificates ().load ("client");
    listener = g_socket_listener_new ();
    port = g_socket_listener_add_any_inet_port (listener, nullptr, nullptr);
    stop = g_cancellable_new ();
    // Started last, because the thread reads the members set above without a lock.
    thread = g_thread_new ("tls-peer", run, this);
  }
  ~TlsPeer ()
  {
    // Cancelling ends a blocked accept, handshake or read, so the join returns; the objects are
    // released only after it because the thread uses them until then.
    g_cancellable_cancel (stop);
    g_thread_join (thread);
    g_socket_listener_close (listener);
    g_object_unref (listener);
    g_object_unref (stop);
    g_object_unref (certificate);
    g_object_unref (client_certificate);
  }
  std::string
  host () const
  {
    return "localhost:" + std::to_string (port);
  }
  std::vector<Frame>
  frames ()
  {
    // Returns a copy taken under the lock, because the peer's thread may append a frame while the
    // test looks at the result.
    std::lock_guard<std::mutex> lock (mutex);
    return frames_;
  }
  void
  add (const Frame &f)
  {
    std::lock_guard<std::mutex> lock (mutex);
    frames_.push_back (f);
  }

  // Counted before the handshake, and HANDSHAKES only after a successful one, so a client that
  // refuses the certificate shows as accepted connections without handshakes.
  std::atomic<int> accepted{ 0 };
  std::atomic<int> handshakes{ 0 };
  // Set before the script runs, so it can be relied on once a frame of that connection has been
  // recorded.
  std::atomic<bool> client_certificate_seen{ false };
  GCancellable *stop;

private:
  static gpointer
  run (gpointer data)
  {
    auto *self = static_cast<TlsPeer *> (data);
    // Connections are served one after another: a second one waits in the listen queue until the
    // current script returns.
    while (!g_cancellable_is_cancelled (self->stop))
      {
        GSocketConnection *raw = g_socket_listener_accept (self->listener, nullptr, self->stop, nullptr);
        if (!raw)
          break;
        int index = self->accepted++;
        GIOStream *tls = g_tls_server_connection_new (G_IO_STREAM (raw), self->certificate, nullptr);
        // Requested, not required: a client without a certificate still gets through, and
        // client_certificate_seen tells the two cases apart.
        g_object_set (tls, "authentication-mode", G_TLS_AUTHENTICATION_REQUESTED, nullptr);
        // Lets a client certificate through that fails verification, since this side has no
        // authority set to check it against; what counts is the comparison with client_certificate
        // after the handshake.
        g_signal_connect (tls, "accept-certificate",
            G_CALLBACK (+[] (GTlsConnection *, GTlsCertificate *, GTlsCertificateFlags,
                             gpointer) -> gboolean { return TRUE; }),
            nullptr);
        if (g_tls_connection_handshake (G_TLS_CONNECTION (tls), self->stop, nullptr))
          {
            self->handshakes++;
            GTlsCertificate *peer = g_tls_connection_get_peer_certificate (G_TLS_CONNECTION (tls));
            if (peer && g_tls_certificate_is_same (peer, self->client_certificate))
              self->client_certificate_seen = true;
            self->script (*self, tls, index);
          }
        g_io_stream_close (tls, nullptr, nullptr);
        g_object_unref (tls);
        g_object_unref (raw);
      }
    return nullptr;
  }
  Script script;
  GTlsCertificate *certificate;
  GTlsCertificate *client_certificate;
  GSocketListener *listener;
  guint16 port;
  GThread *thread;
  std::mutex mutex;
  std::vector<Frame> frames_;
};

// Reads frames until the client goes; answers the frame whose token's first
// byte is ERROR_TOKEN with an error response of STATUS.
TlsPeer::Script
gateway_script (int error_token = -1, guint8 status = 8, int close_after = -1)
{
  // Captures by copy, since the closure outlives this call. N is local to one connection. With the
  // defaults of -1 neither condition can hold: ERROR_TOKEN is tested for being non-negative, and N
  // is at least 1 when compared.
  return [=] (TlsPeer &peer, GIOStream *conn, int) {
    GInputStream *in = g_io_stream_get_input_stream (conn);
    int n = 0;
    Frame f;
    while (read_frame (in, f, peer.stop))
      {
        peer.add (f);
        n++;
        // The response is six bytes: command 8, the status and the id in big-endian order. Status
        // 8 for id 258 gives 8, 8, 0, 0, 1, 2. The frame is recorded before the answer, so a test
        // that saw the client's reaction also finds the frame.
        if (error_token >= 0 && !f.token.empty () && f.token[0] == error_token)
          write_bytes (conn,
              { 8, status, guint8 (f.id >> 24), guint8 (f.id >> 16), guint8 (f.id >> 8), guint8 (f.id) });
        if (n == close_after)
          return;
        f = Frame ();
      }
  };
}

/* ---- The client ---- */

struct Delivery {
  bool done = false;
  gboolean ok = FALSE;
  GError *error = nullptr;
  ~Delivery ()
  {
    g_clear_error (&error);
  }
};

// Holds the client and a record of each delivery made through deliver. A test's own peers are
// locals and are gone before TearDown runs, so deliveries still open by then have to settle
// without a peer.
class Aps : public ::testing::Test {
protected:
  void
  TearDown () override
  {
    // Every delivery answers, at the latest when its timer fires.
    EXPECT_TRUE (run_until ([this] {
      for (const auto &d : deliveries)
        if (!d->done)
          return false;
      return true;
    }));
    // Only after the wait, so the callbacks still find the client and the Delivery records alive.
    if (client)
      g_object_unref (client);
  }
  void
  make_client (TlsPeer *gateway, TlsPeer *feedback = nullptr, bool trust = true, guint feedback_ms = 0)
  {
    GTlsCertificate *cert = certificates ().load ("client");
    client = PUSH_APS_CLIENT (g_object_new (
        PUSH_TYPE_APS_CLIENT, "tls-certificate", cert, "mode", PUSH_APS_CLIENT_SANDBOX, nullptr));
    g_object_unref (cert);
    // Without trust the database is null, which stands for the system's authorities; these do not
    // know the test authority, so the handshake fails on the client's side.
    GTlsDatabase *db = trust ? certificates ().authority () : nullptr;
    // A missing peer becomes port 1, where no test listens. host () returns a temporary that lives
    // until the call ends, which suffices because the function copies both strings.
    push_aps_client_set_peers (client, gateway ? gateway->host ().c_str () : "localhost:1",
        feedback ? feedback->host ().c_str () : "localhost:1", db, feedback_ms);
    if (db)
      g_object_unref (db);
    connect_removed ();
  }
  void
  connect_removed ()
  {
    // Handlers run in the order of connection, so this one writes its event before a handler that
    // a test adds after make_client. Tests that build the client themselves record no events.
    g_signal_connect (client, "identity-removed",
        G_CALLBACK (+[] (PushApsClient *, PushApsIdentity *id, gpointer data) {
          static_cast<Aps *> (data)->events.push_back (
              std::string ("removed ") + push_aps_identity_get_device_token (id));
        }),
        this);
  }
  Delivery *
  deliver (const char *token, PushApsMessage *message = nullptr, GCancellable *cancellable = nullptr)
  {
    auto *d = new Delivery;
    // The vector owns the record through a pointer, so D, which the callback writes to, keeps its
    // address when the vector grows.
    deliveries.emplace_back (d);
    PushApsIdentity *identity = push_aps_identity_new (token);
    PushApsMessage *m = message ? PUSH_APS_MESSAGE (g_object_ref (message)) : push_aps_message_new ();
    push_aps_client_deliver_async (
        client, identity, m, cancellable,
        [] (GObject *source, GAsyncResult *res, gpointer data) {
          auto *d = static_cast<Delivery *> (data);
          d->ok = push_aps_client_deliver_finish (PUSH_APS_CLIENT (source), res, &d->error);
          d->done = true;
        },
        d);
    g_object_unref (m);
    g_object_unref (identity);
    return d;
  }

public:
  // Opens the gateway connection with a first delivery, so that error
  // responses to later ones arrive well within their second.
  void
  connect_first (TlsPeer &gateway)
  {
    size_t before = gateway.frames ().size ();
    deliver ("0000");
    ASSERT_TRUE (run_until ([&] { return gateway.frames ().size () > before; }));
  }
  // Public because signal handlers in the tests reach these members through an Aps pointer; C++
  // grants a derived test class no protected access by way of the base type.
  PushApsClient *client = nullptr;
  std::vector<std::unique_ptr<Delivery>> deliveries;
  std::vector<std::string> events;
};

TEST_F (Aps, FramesCarryIdExpiryTokenAndPayloadByteForByte)
{
  TlsPeer gateway (gateway_script ());
  make_client (&gateway);
  PushApsMessage *message = push_aps_message_new ();
  push_aps_message_set_alert (message, "Hello");
  GDateTime *expiry = g_date_time_new_from_unix_utc (1700000000);
  push_aps_message_set_expires_at (message, expiry);
  g_date_time_unref (expiry);
  // Queued before the connection opens, written once it does.
  Delivery *first = deliver ("0a1B", message);
  Delivery *second = deliver ("ff00");
  g_object_unref (message);
  ASSERT_TRUE (run_until ([&] { return gateway.frames ().size () == 2; }));
  auto frames = gateway.frames ();
  EXPECT_TRUE (gateway.client_certificate_seen);
  EXPECT_EQ (frames[0].command, 1);
  EXPECT_EQ (frames[0].expiry, 1700000000u);
  EXPECT_EQ (frames[0].token, (std::vector<guint8>{ 0x0a, 0x10 }));
  EXPECT_EQ (frames[0].payload, "{\"aps\":{\"alert\":\"Hello\"}}");
  // The first id is left open; what is fixed is the step of one from frame to frame.
  EXPECT_EQ (frames[1].id, frames[0].id + 1);
  EXPECT_EQ (frames[1].expiry, 0u);
  EXPECT_EQ (frames[1].token, (std::vector<guint8>{ 0xff, 0x00 }));
  EXPECT_EQ (frames[1].payload, "{\"aps\":{\"badge\":0}}");
  // No error response names them: both count as delivered.
  ASSERT_TRUE (run_until ([&] { return first->done && second->done; }));
  EXPECT_TRUE (first->ok);
  EXPECT_TRUE (second->ok);
  // Once connected, frames go out at once.
  deliver ("0102");
  ASSERT_TRUE (run_until ([&] { return gateway.frames ().size () == 3; }));
  EXPECT_EQ (gateway.frames ()[2].id, frames[0].id + 2);
  EXPECT_EQ (gateway.accepted, 1);
}

TEST_F (Aps, InvalidTokenResponseRemovesTheIdentityThenFailsThatDeliveryOnly)
{
  // 0xab is the first byte of the token "abcd" and of neither "0000" nor "0102".
  TlsPeer gateway (gateway_script (0xab, 8));
  make_client (&gateway);
  g_signal_connect (client, "identity-removed",
      G_CALLBACK (+[] (PushApsClient *, PushApsIdentity *, gpointer data) {
        auto *self = static_cast<Aps *> (data);
        // Index 2 is BAD: connect_first made delivery 0 and GOOD is 1. If the delivery completed
        // before the signal, this would record "late".
        self->events.push_back (self->deliveries[2]->done ? "late" : "before completion");
      }),
      this);
  connect_first (gateway);
  Delivery *good = deliver ("0102");
  Delivery *bad = deliver ("abcd");
  ASSERT_TRUE (run_until ([&] { return bad->done; }));
  EXPECT_FALSE (bad->ok);
  ASSERT_NE (bad->error, nullptr);
  EXPECT_EQ (bad->error->domain, PUSH_APS_CLIENT_ERROR);
  EXPECT_EQ (bad->error->code, 8);
  EXPECT_STREQ (bad->error->message, "Invalid Token");
  EXPECT_EQ (events, (std::vector<std::string>{ "removed abcd", "before completion" }));
  ASSERT_TRUE (run_until ([&] { return good->done; }));
  EXPECT_TRUE (good->ok);
}

struct StatusCase {
  guint8 status;
  const char *message;
};

void
PrintTo (const StatusCase &c, std::ostream *os)
{
  *os << int (c.status);
}

class ApsStatuses : public Aps, public ::testing::WithParamInterface<StatusCase> {};

TEST_P (ApsStatuses, ErrorResponseStatusBecomesTheCode)
{
  // The answer goes to "0102", whose first byte is 0x01; the opening delivery "0000" does not
  // match.
  TlsPeer gateway (gateway_script (0x01, GetParam ().status));
  make_client (&gateway);
  connect_first (gateway);
  Delivery *d = deliver ("0102");
  ASSERT_TRUE (run_until ([&] { return d->done; }));
  ASSERT_NE (d->error, nullptr);
  EXPECT_EQ (d->error->code, GetParam ().status);
  EXPECT_STREQ (d->error->message, GetParam ().message);
  EXPECT_TRUE (events.empty ());
}

// 0, 42 and 255 share the fallback message, yet each keeps its own number as the code. The message
// is compared byte for byte, spelling included.
INSTANTIATE_TEST_SUITE_P (Statuses, ApsStatuses,
    ::testing::Values (StatusCase{ 1, "Processing Error" }, StatusCase{ 2, "Missing Device Token" },
        StatusCase{ 3, "Missing Topic" }, StatusCase{ 4, "Missing Payload" },
        StatusCase{ 5, "Invalid Token Size" }, StatusCase{ 6, "Invalid Topic Size" },
        StatusCase{ 7, "Invalid Payload Size" }, StatusCase{ 0, "An unknown error ocurred during delivery." },
        StatusCase{ 255, "An unknown error ocurred during delivery." },
        StatusCase{ 42, "An unknown error ocurred during delivery." }),
    [] (const auto &info) { return "status" + std::to_string (info.param.status); });

TEST_F (Aps, GatewayClosingCompletesEveryPendingDeliveryOnceWithSuccess)
{
  TlsPeer gateway (gateway_script (-1, 0, 2));
  make_client (&gateway);
  int calls = 0;
  for (const char *token : { "0101", "0202" })
    {
      PushApsIdentity *identity = push_aps_identity_new (token);
      PushApsMessage *message = push_aps_message_new ();
      // Does not use deliver () because a Delivery only has a flag, while the counter also shows a
      // callback that runs twice.
      push_aps_client_deliver_async (
          client, identity, message, nullptr,
          [] (GObject *source, GAsyncResult *res, gpointer data) {
            EXPECT_TRUE (push_aps_client_deliver_finish (PUSH_APS_CLIENT (source), res, nullptr));
            ++*static_cast<int *> (data);
          },
          &calls);
      g_object_unref (message);
      g_object_unref (identity);
    }
  ASSERT_TRUE (run_until ([&] { return calls == 2; }));
  spin (1500); // past the requests' own timers
  EXPECT_EQ (calls, 2);
}

TEST_F (Aps, ShortOrForeignFramesFromTheGatewayDoNotStopTheClient)
{
  TlsPeer gateway ([] (TlsPeer &peer, GIOStream *conn, int) {
    Frame f;
    if (!read_frame (g_io_stream_get_input_stream (conn), f, peer.stop))
      return;
    peer.add (f);
    // A frame of another command naming the request, then three stray bytes.
    write_bytes (
        conn, { 7, 8, guint8 (f.id >> 24), guint8 (f.id >> 16), guint8 (f.id >> 8), guint8 (f.id), 1, 2, 3 });
  });
  make_client (&gateway);
  Delivery *d = deliver ("0102");
  ASSERT_TRUE (run_until ([&] { return d->done; }));
  // Had the client acted on command 7 as it does on 8, the status 8 would have failed the delivery
  // and removed the identity.
  EXPECT_TRUE (d->ok);
  EXPECT_TRUE (events.empty ());
}

TEST_F (Aps, FeedbackRecordsRemoveIdentitiesUntilARecordIsMalformed)
{
  // Expected: the feedback peer refuses some connections.
  // It may come while the fixture tears down too: the expectation lasts for
  // the rest of the program, which runs this test alone.
  static test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "Failed to connect to APS feedback");
  TlsPeer gateway (gateway_script ());
  TlsPeer feedback ([] (TlsPeer &, GIOStream *conn, int index) {
    // Later connections end without records, so the events come from the first one alone.
    if (index != 0)
      return;
    std::vector<guint8> records;
    // A record is four leading bytes, two of length in big-endian order and the token. LENGTH only
    // goes into the header: 32 token bytes follow in any case, which makes 38 bytes per record.
    auto record = [&] (guint16 length, guint8 fill) {
      for (guint8 b : { 0x50, 0x00, 0x00, 0x01 })
        records.push_back (b);
      records.push_back (guint8 (length >> 8));
      records.push_back (guint8 (length));
      for (int i = 0; i < 32; i++)
        records.push_back (guint8 (fill + i));
    };
    record (32, 0xa0);
    record (32, 0x00);
    // Its header says 31, which makes it malformed; the well-formed record after it must be
    // ignored along with it.
    record (31, 0x10);
    record (32, 0x20);
    write_bytes (conn, records);
  });
  make_client (&gateway, &feedback, true, 50);
  deliver ("0102");
  // Waiting for three connections shows that the client keeps polling after the malformed record;
  // it also leaves time for a wrongly accepted fourth record to show up in the events.
  ASSERT_TRUE (run_until ([&] { return events.size () >= 2 && feedback.accepted >= 3; }));
  auto hex = [] (guint8 fill) {
    std::string s;
    char b[3];
    for (int i = 0; i < 32; i++)
      {
        g_snprintf (b, sizeof b, "%02x", guint8 (fill + i));
        s += b;
      }
    return "removed " + s;
  };
  EXPECT_EQ (events, (std::vector<std::string>{ hex (0xa0), hex (0x00) }));
}

TEST_F (Aps, UntrustedGatewayIsNeverSentAFrame)
{
  TlsPeer gateway (gateway_script ());
  make_client (&gateway, nullptr, false);
  Delivery *d = deliver ("0102");
  ASSERT_TRUE (run_until ([&] { return d->done && gateway.accepted > 0; }));
  // Never written: it fails once its second is over.
  EXPECT_FALSE (d->ok);
  ASSERT_NE (d->error, nullptr);
  EXPECT_TRUE (g_error_matches (d->error, G_IO_ERROR, G_IO_ERROR_NOT_CONNECTED));
  EXPECT_STREQ (d->error->message, "Notification not sent to the gateway: no connection");
  EXPECT_EQ (gateway.handshakes, 0);
  EXPECT_TRUE (gateway.frames ().empty ());
}

TEST_F (Aps, FailedCertificateLoadFailsEveryDeliveryWithTheLoaderError)
{
  TlsPeer gateway (gateway_script ());
  std::string missing = certificates ().path ("missing.pem");
  GError *expected = nullptr;
  // The same load is done here first, so the client's error is compared with what the library
  // reports on this system instead of a fixed text.
  ASSERT_EQ (g_tls_certificate_new_from_files (missing.c_str (), missing.c_str (), &expected), nullptr);
  LogCapture log ("push");
  client = PUSH_APS_CLIENT (g_object_new (
      PUSH_TYPE_APS_CLIENT, "ssl-cert-file", missing.c_str (), "ssl-key-file", missing.c_str (), nullptr));
  EXPECT_TRUE (log.has (std::string ("TLS Certificate Error: ") + expected->message));
  GTlsDatabase *db = certificates ().authority ();
  push_aps_client_set_peers (client, gateway.host ().c_str (), gateway.host ().c_str (), db, 0);
  g_object_unref (db);
  Delivery *d = deliver ("0102");
  ASSERT_TRUE (run_until ([&] { return d->done; }));
  ASSERT_NE (d->error, nullptr);
  EXPECT_EQ (d->error->domain, expected->domain);
  EXPECT_EQ (d->error->code, expected->code);
  EXPECT_STREQ (d->error->message, expected->message);
  g_error_free (expected);
  spin (100);
  EXPECT_EQ (gateway.accepted, 0);
}

TEST_F (Aps, CertificateFilesBecomeTheClientCertificate)
{
  TlsPeer gateway (gateway_script ());
  client = PUSH_APS_CLIENT (
      g_object_new (PUSH_TYPE_APS_CLIENT, "ssl-cert-file", certificates ().path ("client.pem").c_str (),
          "ssl-key-file", certificates ().path ("client.key").c_str (), "feedback-interval", 3u, nullptr));
  ASSERT_NE (push_aps_client_get_tls_certificate (client), nullptr);
  EXPECT_EQ (push_aps_client_get_feedback_interval (client), 3u);
  EXPECT_EQ (push_aps_client_get_mode (client), PUSH_APS_CLIENT_PRODUCTION);
  GTlsDatabase *db = certificates ().authority ();
  push_aps_client_set_peers (client, gateway.host ().c_str (), gateway.host ().c_str (), db, 0);
  g_object_unref (db);
  deliver ("0102");
  ASSERT_TRUE (run_until ([&] { return gateway.frames ().size () == 1; }));
  EXPECT_TRUE (gateway.client_certificate_seen);
}

TEST_F (Aps, DisposeFailsPendingDeliveriesAsShutDown)
{
  make_client (nullptr); // nobody listens: the connection never opens
  Delivery *d = deliver ("0102");
  spin (20);
  // Runs dispose while the fixture still holds its reference, so the client pointer stays valid;
  // the unref in TearDown makes dispose run a second time, which the client must bear.
  g_object_run_dispose (G_OBJECT (client));
  ASSERT_TRUE (run_until ([&] { return d->done; }));
  ASSERT_NE (d->error, nullptr);
  EXPECT_EQ (d->error->domain, PUSH_APS_CLIENT_ERROR);
  EXPECT_EQ (d->error->code, 259);
  EXPECT_STREQ (d->error->message, "Request was cancelled due to shutting down.");
  spin (1200); // the request's timer finds the table gone
}

TEST_F (Aps, CancelledDeliveryFailsWithTheCancellation)
{
  TlsPeer gateway (gateway_script ());
  make_client (&gateway);
  GCancellable *cancellable = g_cancellable_new ();
  // Cancelled before the delivery starts, so the outcome does not depend on how fast the gateway
  // answers.
  g_cancellable_cancel (cancellable);
  Delivery *d = deliver ("0102", nullptr, cancellable);
  g_object_unref (cancellable);
  ASSERT_TRUE (run_until ([&] { return d->done; }));
  ASSERT_NE (d->error, nullptr);
  EXPECT_TRUE (g_error_matches (d->error, G_IO_ERROR, G_IO_ERROR_CANCELLED));
}

TEST_F (Aps, BadTokensAndArgumentsAreRefusedWithoutSendingAnything)
{
  // Expected: an identity is handed over where a message belongs.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "invalid cast");
  TlsPeer gateway (gateway_script ());
  make_client (&gateway);
  LogCapture log ("push");
  // Three hex digits make no whole number of bytes, and a null token has none; both deliveries
  // still answer through the callback, with an invalid size as the error.
  Delivery *odd = deliver ("abc");
  Delivery *none = deliver (nullptr);
  ASSERT_TRUE (run_until ([&] { return odd->done && none->done; }));
  EXPECT_TRUE (log.has ("device_token"));
  for (Delivery *d : { odd, none })
    {
      ASSERT_NE (d->error, nullptr);
      EXPECT_EQ (d->error->code, PUSH_APS_CLIENT_ERROR_INVALID_TOKEN_SIZE);
    }
  PushApsMessage *big = push_aps_message_new ();
  // The frame has two bytes for the payload length, 65535 at most, so 70000 characters cannot be
  // sent.
  push_aps_message_set_alert (big, std::string (70000, 'x').c_str ());
  Delivery *too_big = deliver ("0102", big);
  g_object_unref (big);
  ASSERT_TRUE (run_until ([&] { return too_big->done; }));
  ASSERT_NE (too_big->error, nullptr);
  EXPECT_EQ (too_big->error->code, PUSH_APS_CLIENT_ERROR_INVALID_PAYLOAD_SIZE);

  PushApsIdentity *identity = push_aps_identity_new ("0102");
  PushApsMessage *message = push_aps_message_new ();
  push_aps_client_deliver_async (client, identity, message, nullptr, nullptr, nullptr);
  EXPECT_TRUE (log.has ("callback"));
  // The cast macro warns and hands the pointer on unchanged, so the call reaches the client's own
  // check of the message's type.
  push_aps_client_deliver_async (
      client, identity, PUSH_APS_MESSAGE (identity), nullptr, [] (GObject *, GAsyncResult *, gpointer) {},
      nullptr);
  EXPECT_TRUE (log.has ("PUSH_IS_APS_MESSAGE(message)"));
  g_object_unref (message);
  g_object_unref (identity);
  spin (100);
  EXPECT_TRUE (gateway.frames ().empty ());
}

TEST_F (Aps, InvalidConstructionValuesAreRefused)
{
  LogCapture glib ("GLib-GObject");
  // 3 lies past SANDBOX, which is 2, and 0 is refused as an interval; GObject warns and the
  // properties end at their defaults, PRODUCTION and 10.
  client = PUSH_APS_CLIENT (g_object_new (PUSH_TYPE_APS_CLIENT, "mode", 3, "feedback-interval", 0u, nullptr));
  EXPECT_EQ (push_aps_client_get_mode (client), PUSH_APS_CLIENT_PRODUCTION);
  EXPECT_EQ (push_aps_client_get_feedback_interval (client), 10u);
  EXPECT_FALSE (glib.lines.empty ());
  GEnumClass *modes = G_ENUM_CLASS (g_type_class_ref (PUSH_TYPE_APS_CLIENT_MODE));
  EXPECT_STREQ (g_enum_get_value (modes, 2)->value_nick, "SANDBOX");
  EXPECT_STREQ (g_type_name (PUSH_TYPE_APS_CLIENT_MODE), "PushApsClientMode");
  g_type_class_unref (modes);
}

} // namespace
