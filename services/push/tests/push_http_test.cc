// The C2DM and GCM clients against an HTTPS peer on loopback whose
// certificate comes from a test authority that the clients trust
// explicitly: the exact requests, every kind of answer, and the
// registrations the answers declare gone.
#include "push-private.h"

#include <gtest/gtest.h>

#include "test-http.h"
#include "test-tls.h"

#include <memory>

namespace {

using test_support::Certificates;
using test_support::HttpPeer;
using test_support::LogCapture;
using test_support::run_until;

// The function-local static is built on the first call and kept for the whole process, so the
// tests share one authority. The certificate the peer shows and the database the client trusts
// must come from this same object, or the handshakes would fail.
const Certificates &
certificates ()
{
  static Certificates c;
  return c;
}

// Collects what one test sees of its deliveries. The signal handlers and the finish callback both
// append to events, so the vector records their relative order as well as their number. The error
// is owned here and freed by the destructor, which copes with null.
struct Outcome {
  bool done = false;
  gboolean ok = FALSE;
  GError *error = nullptr;
  std::vector<std::string> events;
  ~Outcome ()
  {
    g_clear_error (&error);
  }
};

// Turns a form body into a sorted map that can be compared whole with ==, whatever order the
// fields were sent in. The strings belong to the hash table, so they are copied into the map
// before the table is released. A map holds one value per name, so a repeated field would show up
// once.
std::map<std::string, std::string>
decode_form (const std::string &body)
{
  std::map<std::string, std::string> fields;
  GHashTable *form = soup_form_decode (body.c_str ());
  GHashTableIter iter;
  gpointer k, v;
  g_hash_table_iter_init (&iter, form);
  while (g_hash_table_iter_next (&iter, &k, &v))
    fields[static_cast<char *> (k)] = static_cast<char *> (v);
  g_hash_table_unref (form);
  return fields;
}

/* ---- C2DM ---- */

class C2dm : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    GTlsCertificate *cert = certificates ().load ("server");
    peer = std::make_unique<HttpPeer> (cert);
    g_object_unref (cert);
    client = PUSH_C2DM_CLIENT (g_object_new (PUSH_TYPE_C2DM_CLIENT, "auth-token", "secret-token", nullptr));
    GTlsDatabase *db = certificates ().authority ();
    // The session now checks the peer against the test authority alone, which is what lets a
    // loopback certificate pass without switching verification off.
    g_object_set (client, SOUP_SESSION_TLS_DATABASE, db, nullptr);
    g_object_unref (db);
    push_c2dm_client_set_send_uri (client, peer->uri ("/c2dm/send").c_str ());
    // The unary plus turns the captureless lambda into a plain function pointer, which the
    // G_CALLBACK cast needs. The outcome is therefore handed over as user data rather than
    // captured.
    g_signal_connect (client, "identity-removed",
        G_CALLBACK (+[] (PushC2dmClient *, PushC2dmIdentity *id, gpointer data) {
          static_cast<Outcome *> (data)->events.push_back (
              std::string ("removed ") + push_c2dm_identity_get_registration_id (id));
        }),
        &outcome);
    identity = push_c2dm_identity_new ("device-1");
    message = push_c2dm_message_new ();
  }
  // Runs before the fixture's members are destroyed, so the test's reference to the client is
  // dropped while the peer and the outcome used by its handlers still exist.
  void
  TearDown () override
  {
    g_object_unref (message);
    g_object_unref (identity);
    g_object_unref (client);
  }
  // Makes the asynchronous call look synchronous: it starts the delivery, then waits in run_until
  // until the finish callback sets done. The outcome is not reset here, so this fixture serves one
  // delivery per test; with done still TRUE a second call would not wait for its answer.
  void
  deliver (GCancellable *cancellable = nullptr)
  {
    push_c2dm_client_deliver_async (
        client, identity, message, cancellable,
        [] (GObject *source, GAsyncResult *res, gpointer data) {
          auto *o = static_cast<Outcome *> (data);
          o->ok = push_c2dm_client_deliver_finish (PUSH_C2DM_CLIENT (source), res, &o->error);
          o->events.push_back ("done");
          // Set last, after the result, the error and the event are stored, because this flag is
          // what the waiting side looks at.
          o->done = true;
        },
        &outcome);
    ASSERT_TRUE (run_until ([this] { return outcome.done; }));
  }
  std::unique_ptr<HttpPeer> peer;
  PushC2dmClient *client;
  PushC2dmIdentity *identity;
  PushC2dmMessage *message;
  Outcome outcome;
};

TEST_F (C2dm, MinimalMessagePostsOnlyTheFlagTheRegistrationAndItsData)
{
  // The space and the ampersand have a meaning of their own in a form body. The text comes back
  // whole from decode_form only if the client escaped them; a bare "&" would split off a field
  // named "more".
  push_c2dm_message_add_param (message, "text", "hello world&more");
  push_c2dm_message_add_param (message, "empty", nullptr);
  peer->answer (200, "id=0:12345");
  deliver ();
  EXPECT_TRUE (outcome.ok);
  ASSERT_EQ (peer->requests.size (), 1u);
  const auto &r = peer->requests[0];
  EXPECT_EQ (r.method, "POST");
  EXPECT_EQ (r.path, "/c2dm/send");
  EXPECT_EQ (r.headers.at ("Authorization"), "GoogleLogin auth=secret-token");
  EXPECT_EQ (r.headers.at ("Content-Type"), "application/x-www-form-urlencoded");
  // The whole map is compared, so an extra field fails the test too. A flag that is off is still
  // sent, with an empty value, and a parameter added with a null value arrives as an empty string
  // under its "data." name.
  std::map<std::string, std::string> expected = {
    { "delay_while_idle", "" },
    { "registration_id", "device-1" },
    { "data.text", "hello world&more" },
    { "data.empty", "" },
  };
  EXPECT_EQ (decode_form (r.body), expected);
}

TEST_F (C2dm, CollapseKeyAndFlagAreSent)
{
  push_c2dm_message_set_collapse_key (message, "news");
  push_c2dm_message_set_delay_while_idle (message, TRUE);
  push_c2dm_message_add_param (message, "a", "1");
  // The same key again: the later value replaces the earlier one, so "data.a" is expected to be
  // "2".
  push_c2dm_message_add_param (message, "a", "2");
  peer->answer (200, "id=x");
  deliver ();
  EXPECT_TRUE (outcome.ok);
  std::map<std::string, std::string> expected = {
    { "collapse_key", "news" },
    { "delay_while_idle", "1" },
    { "registration_id", "device-1" },
    { "data.a", "2" },
  };
  EXPECT_EQ (decode_form (peer->requests.at (0).body), expected);
}

TEST_F (C2dm, BuildParamsGivesACopyTheCallerOwns)
{
  push_c2dm_message_add_param (message, "k", "v");
  GHashTable *first = push_c2dm_message_build_params (message);
  // Emptying the first table must leave the message untouched. If the table were the message's own
  // storage, the second build would no longer find "data.k".
  g_hash_table_remove_all (first);
  g_hash_table_unref (first);
  GHashTable *second = push_c2dm_message_build_params (message);
  EXPECT_STREQ (static_cast<char *> (g_hash_table_lookup (second, "data.k")), "v");
  // One parameter was added, yet there are two entries: the message contributes one of its own
  // besides "data.k". The registration id is not among the things set here, since it belongs to
  // the identity.
  EXPECT_EQ (g_hash_table_size (second), 2u);
  g_hash_table_unref (second);
}

struct AnswerCase {
  const char *body;
  int code; // -1: success
  // Compared only when code is not negative, so the success rows leave it null.
  const char *message;
  // Whether "identity-removed" is expected for the one identity, before the delivery finishes.
  bool removed;
};

// GoogleTest finds this overload through the parameter's namespace and uses it in failure output;
// without it the struct would be printed as raw bytes.
void
PrintTo (const AnswerCase &c, std::ostream *os)
{
  *os << c.body;
}

class C2dmAnswers : public C2dm, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P (C2dmAnswers, AnswerBodyDecidesTheOutcome)
{
  const AnswerCase &c = GetParam ();
  peer->answer (200, c.body);
  deliver ();
  if (c.code < 0)
    {
      EXPECT_TRUE (outcome.ok);
      EXPECT_EQ (outcome.error, nullptr);
    }
  else
    {
      EXPECT_FALSE (outcome.ok);
      ASSERT_NE (outcome.error, nullptr);
      EXPECT_EQ (outcome.error->domain, PUSH_C2DM_CLIENT_ERROR);
      EXPECT_EQ (outcome.error->code, c.code);
      EXPECT_STREQ (outcome.error->message, c.message);
    }
  // Builds the exact sequence expected: for a registration that is gone, "removed device-1" and
  // then "done". Comparing the vectors also catches a signal that comes twice or after the
  // callback.
  std::vector<std::string> events;
  if (c.removed)
    events.push_back ("removed device-1");
  events.push_back ("done");
  EXPECT_EQ (outcome.events, events);
}

// The answers all come with status 200, so the body alone decides. "id=" is enough for success
// even with nothing after it. Error names must match exactly: "Error=NotRegistered" removes the
// identity, while the same text with a newline is an unknown error with code 0 and removes
// nothing. The last body is not valid UTF-8 and is rejected with a message of its own, although it
// contains "id=". Tests are named by index, since the bodies hold characters a test name may not
// have; the newline row is case10.
INSTANTIATE_TEST_SUITE_P (Bodies, C2dmAnswers,
    ::testing::Values (AnswerCase{ "id=", -1, nullptr, false },
        AnswerCase{ "id=anything at all", -1, nullptr, false },
        AnswerCase{ "Error=QuotaExceeded", 1, "Quota exceeded.", false },
        AnswerCase{ "Error=DeviceQuotaExceeded", 2, "Device quota exceeded.", false },
        AnswerCase{ "Error=MissingRegistration", 3, "Missing registration.", true },
        AnswerCase{ "Error=InvalidRegistration", 4, "Invalid registration.", true },
        AnswerCase{ "Error=MismatchSenderId", 5, "Mismatch sender id.", false },
        AnswerCase{ "Error=NotRegistered", 6, "Not registered.", true },
        AnswerCase{ "Error=MessageTooBig", 7, "Message too big.", false },
        AnswerCase{ "Error=MissingCollapseKey", 8, "Missing collapse key.", false },
        AnswerCase{ "Error=NotRegistered\n", 0, "An unknown error occurred.", false },
        AnswerCase{ "", 0, "An unknown error occurred.", false },
        AnswerCase{ "\xff\xfe id=", 0, "Received invalid result from C2DM.", false }),
    [] (const auto &info) { return "case" + std::to_string (info.index); });

TEST_F (C2dm, CancelledDeliveryFailsWithTheCancellation)
{
  peer->answer (200, "id=1");
  GCancellable *cancellable = g_cancellable_new ();
  // Cancelled before the delivery starts, so the result does not depend on timing. The failure
  // still has to arrive through the callback, or deliver would never see done.
  g_cancellable_cancel (cancellable);
  deliver (cancellable);
  g_object_unref (cancellable);
  ASSERT_NE (outcome.error, nullptr);
  EXPECT_TRUE (g_error_matches (outcome.error, G_IO_ERROR, G_IO_ERROR_CANCELLED));
}

TEST_F (C2dm, UntrustedServiceCertificateIsRefusedBeforeAnythingIsSent)
{
  // Only the system's authorities: the test authority is unknown to them.
  g_object_set (client, SOUP_SESSION_SSL_USE_SYSTEM_CA_FILE, TRUE, nullptr);
  // A good answer is ready, so a failure can't be blamed on the reply. The empty request list then
  // shows that the authorization header never reached the peer.
  peer->answer (200, "id=1");
  deliver ();
  EXPECT_FALSE (outcome.ok);
  EXPECT_TRUE (peer->requests.empty ());
}

TEST_F (C2dm, PropertiesAndPreconditions)
{
  EXPECT_STREQ (push_c2dm_client_get_auth_token (client), "secret-token");
  push_c2dm_client_set_auth_token (client, "other");
  // g_object_get hands out a copy of a string property, which the test must free; the getter above
  // returns a pointer that it does not free.
  gchar *token = nullptr;
  g_object_get (client, "auth-token", &token, nullptr);
  EXPECT_STREQ (token, "other");
  g_free (token);
  EXPECT_TRUE (SOUP_IS_SESSION (client));

  // The calls below break a precondition on purpose. The texts looked for are pieces of the
  // checked expressions that end up in the log, so renaming a parameter such as callback changes
  // what has to be matched here.
  LogCapture log ("push");
  push_c2dm_message_add_param (message, nullptr, "x");
  EXPECT_TRUE (log.has ("param"));
  EXPECT_EQ (push_c2dm_identity_get_registration_id (nullptr), nullptr);
  EXPECT_TRUE (log.has ("PUSH_IS_C2DM_IDENTITY(identity)"));
  push_c2dm_client_deliver_async (client, identity, message, nullptr, nullptr, nullptr);
  EXPECT_TRUE (log.has ("callback"));
  EXPECT_TRUE (peer->requests.empty ());
}

/* ---- GCM ---- */

JsonNode *
parse (const std::string &text)
{
  JsonParser *parser = json_parser_new ();
  EXPECT_TRUE (json_parser_load_from_data (parser, text.c_str (), -1, nullptr)) << text;
  JsonNode *root = json_parser_get_root (parser);
  // The root belongs to the parser and goes away with it, so the caller gets a copy to release
  // with json_node_unref. Empty text has no root and gives null.
  root = root ? json_node_copy (root) : nullptr;
  g_object_unref (parser);
  return root;
}

class Gcm : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    GTlsCertificate *cert = certificates ().load ("server");
    peer = std::make_unique<HttpPeer> (cert);
    g_object_unref (cert);
    client = push_gcm_client_new ("api-key");
    GTlsDatabase *db = certificates ().authority ();
    g_object_set (client, SOUP_SESSION_TLS_DATABASE, db, nullptr);
    g_object_unref (db);
    push_gcm_client_set_send_uri (client, peer->uri ("/gcm/send").c_str ());
    // The fixture itself is the user data here, because the handler fills both removed and
    // outcome.
    g_signal_connect (client, "identity-removed",
        G_CALLBACK (+[] (PushGcmClient *, PushGcmIdentity *id, gpointer data) {
          auto *self = static_cast<Gcm *> (data);
          // Stored without taking a reference. The pointers serve to compare identity and stay
          // valid while the identities list holds the objects, which is until TearDown.
          self->removed.push_back (id);
          self->outcome.events.push_back (
              std::string ("removed ") + push_gcm_identity_get_registration_id (id));
        }),
        this);
    // The order matters: the service's results carry no registration id and are matched by
    // position, the first to "r1" and the second to "r2".
    for (const char *id : { "r1", "r2" })
      identities = g_list_append (identities, push_gcm_identity_new (id));
    message = PUSH_GCM_MESSAGE (g_object_new (PUSH_TYPE_GCM_MESSAGE, nullptr));
  }
  void
  TearDown () override
  {
    g_object_unref (message);
    g_list_free_full (identities, g_object_unref);
    g_object_unref (client);
  }
  void
  deliver ()
  {
    // Makes the helper reusable within a test. Without the reset the wait would end at once on the
    // old flag, and the finish call needs an error pointer that is null. Note that events and
    // removed are kept, so they add up over several deliveries.
    outcome.done = false;
    g_clear_error (&outcome.error);
    push_gcm_client_deliver_async (
        client, identities, message, nullptr,
        [] (GObject *source, GAsyncResult *res, gpointer data) {
          auto *o = static_cast<Outcome *> (data);
          o->ok = push_gcm_client_deliver_finish (PUSH_GCM_CLIENT (source), res, &o->error);
          o->events.push_back ("done");
          o->done = true;
        },
        &outcome);
    ASSERT_TRUE (run_until ([this] { return outcome.done; }));
  }
  JsonObject *
  sent_body (size_t i = 0)
  {
    JsonNode *root = parse (peer->requests.at (i).body);
    // The object belongs to the node, so it needs a reference of its own before the node is
    // released. The caller drops it with json_object_unref.
    JsonObject *object = json_object_ref (json_node_get_object (root));
    json_node_unref (root);
    return object;
  }
  std::unique_ptr<HttpPeer> peer;
  PushGcmClient *client;
  GList *identities = nullptr;
  PushGcmMessage *message;
  Outcome outcome;
  std::vector<PushGcmIdentity *> removed;
};

// A print handler takes no user data and its lambda can't capture, so the text is gathered in a
// global.
std::string printed_by_gcm;

TEST_F (Gcm, PlainMessageSendsRegistrationsAndTheTwoFlagsOnly)
{
  peer->answer (200, "{\"results\":[{\"message_id\":\"1\"},{\"message_id\":\"2\"}]}");
  // The request (registration ids) never goes to standard output.
  printed_by_gcm.clear ();
  GPrintFunc old_print = g_set_print_handler ([] (const gchar *text) { printed_by_gcm += text; });
  deliver ();
  g_set_print_handler (old_print);
  EXPECT_EQ (printed_by_gcm, "");
  EXPECT_TRUE (outcome.ok);
  const auto &r = peer->requests.at (0);
  EXPECT_EQ (r.method, "POST");
  EXPECT_EQ (r.path, "/gcm/send");
  EXPECT_EQ (r.headers.at ("Authorization"), "key=api-key");
  EXPECT_EQ (r.headers.at ("Accept"), "application/json");
  EXPECT_EQ (r.headers.at ("Content-Type"), "application/json");
  JsonObject *body = sent_body ();
  GList *members = json_object_get_members (body);
  // The ids and the two flags. The count shows that a collapse key, a time to live and data that
  // were never set are left out, not sent as null or zero.
  EXPECT_EQ (g_list_length (members), 3u);
  g_list_free (members);
  JsonArray *ids = json_object_get_array_member (body, "registration_ids");
  ASSERT_EQ (json_array_get_length (ids), 2u);
  EXPECT_STREQ (json_array_get_string_element (ids, 0), "r1");
  EXPECT_STREQ (json_array_get_string_element (ids, 1), "r2");
  EXPECT_FALSE (json_object_get_boolean_member (body, "delay_while_idle"));
  EXPECT_FALSE (json_object_get_boolean_member (body, "dry_run"));
  json_object_unref (body);
  // Written pretty-printed, two columns per level.
  EXPECT_NE (r.body.find ("\n  \"registration_ids\""), std::string::npos) << r.body;
  EXPECT_TRUE (outcome.events == std::vector<std::string>{ "done" });
}

TEST_F (Gcm, EveryOptionIsSentAndTheDataStaysWithTheMessage)
{
  push_gcm_message_set_collapse_key (message, "ck");
  push_gcm_message_set_delay_while_idle (message, TRUE);
  push_gcm_message_set_dry_run (message, TRUE);
  push_gcm_message_set_time_to_live (message, 3600);
  JsonObject *data = json_object_new ();
  json_object_set_string_member (data, "score", "4x8");
  push_gcm_message_set_data (message, data);
  // The test gives up its reference before delivering, so the message must hold its own for the
  // data to reach the requests below.
  json_object_unref (data);
  peer->answer (200, "{}");
  deliver ();
  // The second delivery of the same message is the point: if building the first request took the
  // data object away from the message, the second body would lack "score".
  deliver ();
  ASSERT_EQ (peer->requests.size (), 2u);
  for (size_t i = 0; i < 2; i++)
    {
      JsonObject *body = sent_body (i);
      EXPECT_STREQ (json_object_get_string_member (body, "collapse_key"), "ck");
      EXPECT_TRUE (json_object_get_boolean_member (body, "delay_while_idle"));
      EXPECT_TRUE (json_object_get_boolean_member (body, "dry_run"));
      EXPECT_EQ (json_object_get_int_member (body, "time_to_live"), 3600);
      EXPECT_STREQ (
          json_object_get_string_member (json_object_get_object_member (body, "data"), "score"), "4x8");
      json_object_unref (body);
    }
  ASSERT_NE (push_gcm_message_get_data (message), nullptr);
  EXPECT_STREQ (json_object_get_string_member (push_gcm_message_get_data (message), "score"), "4x8");
}

TEST_F (Gcm, ResultErrorsRemoveOnlyUnknownRegistrationsAndStillSucceed)
{
  // Three results for two identities. "r1" is NotRegistered and is signalled; "r2" has a sender
  // mismatch, which says nothing about the registration being gone; the third would count as
  // removed but has no identity to belong to. Errors in single results do not fail the delivery.
  peer->answer (200, "{\"results\":[{\"error\":\"NotRegistered\"},{\"error\":\"MismatchSenderId\"},"
                     "{\"error\":\"InvalidRegistration\"}]}");
  deliver ();
  EXPECT_TRUE (outcome.ok);
  EXPECT_EQ (outcome.events, (std::vector<std::string>{ "removed r1", "done" }));
  ASSERT_EQ (removed.size (), 1u);
  EXPECT_EQ (removed[0], identities->data); // the caller's own object
}

TEST_F (Gcm, MoreResultsThanIdentitiesSignalAtMostOncePerIdentity)
{
  // Status 400 with a body is still read for results and succeeds; the same status with an empty
  // body is a failure in the table further down. The third error has no identity left, so two
  // signals are expected.
  peer->answer (400, "{\"results\":[{\"error\":\"MissingRegistration\"},{\"error\":\"InvalidRegistration\"},"
                     "{\"error\":\"NotRegistered\"}]}");
  deliver ();
  EXPECT_TRUE (outcome.ok);
  EXPECT_EQ (outcome.events, (std::vector<std::string>{ "removed r1", "removed r2", "done" }));
}

struct GcmFailure {
  guint status;
  const char *body;
  // In the SOUP_HTTP_ERROR domain: the HTTP status itself for a refused request, or 7 when the
  // body was empty.
  int code;
  const char *message;
};

void
PrintTo (const GcmFailure &c, std::ostream *os)
{
  *os << c.status << " " << c.body;
}

class GcmFailures : public Gcm, public ::testing::WithParamInterface<GcmFailure> {};

TEST_P (GcmFailures, StatusAndBodyGiveTheError)
{
  const GcmFailure &c = GetParam ();
  peer->answer (c.status, c.body);
  deliver ();
  EXPECT_FALSE (outcome.ok);
  ASSERT_NE (outcome.error, nullptr);
  EXPECT_EQ (outcome.error->domain, SOUP_HTTP_ERROR);
  EXPECT_EQ (outcome.error->code, c.code);
  EXPECT_STREQ (outcome.error->message, c.message);
  EXPECT_TRUE (removed.empty ());
}

// The 401 and 503 rows carry a NotRegistered result on purpose: the status is judged first, so
// nobody may be removed on the word of such an answer. For 200 and 400 the empty body is the
// failure, while 500 with an empty body still reports its status.
INSTANTIATE_TEST_SUITE_P (Answers, GcmFailures,
    ::testing::Values (
        GcmFailure{ 401, "{\"results\":[{\"error\":\"NotRegistered\"}]}", 401, "GCM request unauthorized." },
        GcmFailure{ 200, "", 7, "No data was received from GCM." },
        GcmFailure{ 400, "", 7, "No data was received from GCM." },
        GcmFailure{ 503, "{\"results\":[{\"error\":\"NotRegistered\"}]}", 503, "Unknown failure occurred." },
        GcmFailure{ 500, "", 500, "Unknown failure occurred." }),
    [] (const auto &info) {
      // Gives names such as "status401_body" and "status200_empty". They must be unique and free
      // of punctuation, so the body only contributes whether it is empty.
      return "status" + std::to_string (info.param.status) + (*info.param.body ? "_body" : "_empty");
    });

// A body that is not JSON, or is nested far deeper than any answer (the
// parser would run out of stack on it), fails with a parser error.
TEST_F (Gcm, BodyThatIsNotJsonFailsWithTheParserError)
{
  // The second body has balanced brackets, so it is its depth of 200000 arrays and not broken
  // syntax that has to be refused.
  for (const std::string &body :
      { std::string ("Error=NotJSON"), std::string (200000, '[') + std::string (200000, ']') })
    {
      // Cut to 16 characters, or a failure would print 400000 brackets.
      SCOPED_TRACE (body.substr (0, 16));
      peer->answer (200, body);
      deliver ();
      EXPECT_FALSE (outcome.ok);
      ASSERT_NE (outcome.error, nullptr);
      EXPECT_EQ (outcome.error->domain, JSON_PARSER_ERROR);
    }
}

TEST_F (Gcm, UntrustedServiceCertificateIsRefusedBeforeAnythingIsSent)
{
  g_object_set (client, SOUP_SESSION_SSL_USE_SYSTEM_CA_FILE, TRUE, nullptr);
  peer->answer (200, "{}");
  deliver ();
  EXPECT_FALSE (outcome.ok);
  EXPECT_TRUE (peer->requests.empty ());
}

TEST_F (Gcm, MessageDefaultsAgreeWithTheProperties)
{
  // The default declared in the property's spec and the value a new object really starts with are
  // set separately, so they are compared with each other.
  GParamSpec *spec = g_object_class_find_property (G_OBJECT_GET_CLASS (message), "delay-while-idle");
  EXPECT_EQ (G_PARAM_SPEC_BOOLEAN (spec)->default_value, push_gcm_message_get_delay_while_idle (message));
  EXPECT_FALSE (push_gcm_message_get_dry_run (message));
  EXPECT_EQ (push_gcm_message_get_time_to_live (message), 0u);
  EXPECT_EQ (push_gcm_message_get_data (message), nullptr);
  JsonObject *data = json_object_new ();
  g_object_set (message, "data", data, "time-to-live", 7u, nullptr);
  // The same pointer is expected back: the message refers to the caller's object and does not copy
  // it.
  EXPECT_EQ (push_gcm_message_get_data (message), data);
  EXPECT_EQ (push_gcm_message_get_time_to_live (message), 7u);
  json_object_unref (data);
  push_gcm_message_set_data (message, nullptr);
  EXPECT_EQ (push_gcm_message_get_data (message), nullptr);
}

TEST_F (Gcm, Preconditions)
{
  LogCapture log ("push");
  // A message in place of an identity: each element's type has to be checked, not just that the
  // list is there.
  GList *bad = g_list_append (nullptr, message);
  push_gcm_client_deliver_async (
      client, bad, message, nullptr, [] (GObject *, GAsyncResult *, gpointer) {}, nullptr);
  g_list_free (bad);
  EXPECT_TRUE (log.has ("PUSH_IS_GCM_IDENTITY(iter->data)"));
  push_gcm_client_deliver_async (
      client, nullptr, message, nullptr, [] (GObject *, GAsyncResult *, gpointer) {}, nullptr);
  EXPECT_TRUE (log.has ("identities"));
  push_gcm_message_set_dry_run (nullptr, TRUE);
  EXPECT_TRUE (log.has ("PUSH_IS_GCM_MESSAGE(message)"));
  // Gives a request started by mistake the time to reach the peer; checked at once, the list would
  // be empty in any case.
  test_support::spin (50);
  EXPECT_TRUE (peer->requests.empty ());
}

/* ---- Both ---- */

// Every string setter, given the very string its object holds (the
// getter's own pointer), keeps the text.
TEST (HeldStrings, SettingTheHeldStringAgainKeepsIt)
{
  // Erases the types so that one loop can check all six classes. The lambdas capture nothing and
  // so convert to these plain function pointers.
  struct Case {
    const char *what;
    gpointer (*make) ();
    const gchar *(*get) (gpointer);
    void (*set) (gpointer, const gchar *);
  };
  const Case cases[] = {
    { "c2dm identity", [] () -> gpointer { return push_c2dm_identity_new ("held-text"); },
        [] (gpointer o) { return push_c2dm_identity_get_registration_id (PUSH_C2DM_IDENTITY (o)); },
        [] (gpointer o, const gchar *v) {
          push_c2dm_identity_set_registration_id (PUSH_C2DM_IDENTITY (o), v);
        } },
    { "c2dm message", [] () -> gpointer { return push_c2dm_message_new (); },
        [] (gpointer o) { return push_c2dm_message_get_collapse_key (PUSH_C2DM_MESSAGE (o)); },
        [] (gpointer o, const gchar *v) { push_c2dm_message_set_collapse_key (PUSH_C2DM_MESSAGE (o), v); } },
    { "c2dm client", [] () -> gpointer { return g_object_new (PUSH_TYPE_C2DM_CLIENT, nullptr); },
        [] (gpointer o) { return push_c2dm_client_get_auth_token (PUSH_C2DM_CLIENT (o)); },
        [] (gpointer o, const gchar *v) { push_c2dm_client_set_auth_token (PUSH_C2DM_CLIENT (o), v); } },
    { "gcm identity", [] () -> gpointer { return push_gcm_identity_new ("held-text"); },
        [] (gpointer o) { return push_gcm_identity_get_registration_id (PUSH_GCM_IDENTITY (o)); },
        [] (gpointer o, const gchar *v) {
          push_gcm_identity_set_registration_id (PUSH_GCM_IDENTITY (o), v);
        } },
    { "gcm message", [] () -> gpointer { return g_object_new (PUSH_TYPE_GCM_MESSAGE, nullptr); },
        [] (gpointer o) { return push_gcm_message_get_collapse_key (PUSH_GCM_MESSAGE (o)); },
        [] (gpointer o, const gchar *v) { push_gcm_message_set_collapse_key (PUSH_GCM_MESSAGE (o), v); } },
    { "gcm client", [] () -> gpointer { return push_gcm_client_new (nullptr); },
        [] (gpointer o) { return push_gcm_client_get_auth_token (PUSH_GCM_CLIENT (o)); },
        [] (gpointer o, const gchar *v) { push_gcm_client_set_auth_token (PUSH_GCM_CLIENT (o), v); } },
  };
  for (const Case &c : cases)
    {
      gpointer object = c.make ();
      // Some of the objects start without a text, so each is given one first.
      c.set (object, "held-text, long enough to be more than the allocator's links");
      // The argument points into the object's own storage. A setter that freed the old string
      // before copying the new one would read freed memory here, so it has to copy first or notice
      // that nothing changes.
      c.set (object, c.get (object));
      EXPECT_STREQ (c.get (object), "held-text, long enough to be more than the allocator's links") << c.what;
      g_object_unref (object);
    }
}

} // namespace
