// The document-database client against a small HTTP peer (exact requests,
// OAuth signatures, error replies) and a real server in memory on loopback.
#include <xegalip/xegalip.h>

#include <gtest/gtest.h>

#include "address-limit.h"
#include "couch-server.h"
#include "private.h"
#include "loopback.h"
#include "log-capture.h"
#include "main-loop.h"

#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using test_support::free_port;
using test_support::port_open;

// Evaluates a Python expression in a fresh interpreter, with d bound to the parsed JSON line, and
// returns what it prints. With the expression d['method']+' '+d['path'] a recorded request comes
// back as "POST /db/_compact"; a Python boolean comes back as "True".
std::string
python_eval (const std::string &json_line, const std::string &expr)
{
  // The JSON line travels as argv[1] and so needs no quoting, while the expression is pasted into
  // the program text and must be valid Python. The empty end keeps print from adding a newline,
  // which would upset the exact comparisons.
  std::string code = "import json,sys;d=json.loads(sys.argv[1]);print(" + expr + ",end='')";
  const char *argv[] = { PYTHON3, "-c", code.c_str (), json_line.c_str (), nullptr };
  gchar *out = nullptr;
  // The result and exit status are not looked at: a program that cannot start or that raises an
  // exception prints nothing, so the caller gets an empty string and its own comparison reports
  // the mismatch. There is no search of PATH here, so PYTHON3 has to be a path.
  g_spawn_sync (nullptr, const_cast<gchar **> (argv), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out,
      nullptr, nullptr, nullptr);
  std::string r = out ? out : "";
  g_free (out);
  return r;
}

/* Collects warnings of the library's log domain. */
struct Warnings : LogCapture {
  // Critical warnings are in the mask because a failed g_return_if_fail check is logged at that
  // level, and saw_failed_check looks for those. Messages of lower levels in the same domain are
  // not collected.
  Warnings ()
      : LogCapture ("Loquabe", static_cast<GLogLevelFlags> (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL))
  {
  }
};

// Gives each test a peer and a session of its own. A test makes client calls through the session
// and then reads back what the peer recorded, in order of arrival; the exact request counts in the
// tests rest on the peer being new for each of them.
class Peer : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    // An empty string means the peer is up. Otherwise the assertion leaves SetUp with its text as
    // the message, the test body is skipped, and TearDown still runs with a null session, which
    // g_clear_object accepts.
    const std::string failure = peer.start (PYTHON3, COUCH_PEER);
    ASSERT_EQ (failure, "");
    base = peer.uri ();
    session = couchdb_session_new (base.c_str ());
  }
  void
  TearDown () override
  {
    g_clear_object (&session);
    peer.stop ();
  }
  std::vector<std::string>
  requests ()
  {
    return peer.requests ();
  }
  // Plain concatenation, so the path has to bring its own leading slash, as in url
  // ("/status/201").
  std::string
  url (const char *path)
  {
    return base + path;
  }

  test_support::CouchPeer peer;
  std::string base;
  CouchdbSession *session = nullptr;
};

TEST (CouchdbSessionBasics, DefaultUriAndHelpers)
{
  CouchdbSession *s = couchdb_session_new (nullptr);
  // A null address selects the server's usual port on loopback. Nothing is sent by creating a
  // session, so no server is needed here.
  EXPECT_STREQ (couchdb_session_get_uri (s), "http://127.0.0.1:5984");
  EXPECT_FALSE (couchdb_session_is_authentication_enabled (s));
  g_object_unref (s);
  EXPECT_STREQ (g_quark_to_string (COUCHDB_ERROR), "loquabe");
  // This encoding is stricter than the usual one for URIs: the hyphen and the underscore are
  // escaped as well, to %2D and %5F. The document paths checked further down are encoded
  // differently and keep both characters.
  gchar *enc = couchdb_uri_encode ("a b&c;d_e$f(g)h+i-j/k");
  EXPECT_STREQ (enc, "a%20b%26c%3Bd%5Fe%24f%28g%29h%2Bi%2Dj%2Fk");
  g_free (enc);
  gchar *u1 = generate_uuid (), *u2 = generate_uuid ();
  // Thirty-two hexadecimal digits and four hyphens make 36 characters, and the first group of
  // eight digits puts a hyphen at index 8.
  EXPECT_EQ (strlen (u1), 36u);
  EXPECT_EQ (u1[8], '-');
  EXPECT_STRNE (u1, u2);
  g_free (u1);
  g_free (u2);
}

// The query-options property takes a copy of the table given: one that
// frees nothing of its own (a language binding's) and is emptied and
// dropped afterwards leaves the query's options whole.
TEST (CouchdbSessionBasics, QueryOptionsPropertyCopiesTheTable)
{
  CouchdbQuery *query = couchdb_query_new ();
  // A table made this way has no destroy functions, so it can hold the two stack arrays below
  // without trying to free them.
  GHashTable *given = g_hash_table_new (g_str_hash, g_str_equal);
  gchar name[] = "limit", value[] = "10";
  g_hash_table_insert (given, name, value);
  g_object_set (query, "query-options", given, NULL);
  // Emptying the table catches a property that merely took a reference to it. Overwriting the
  // first letters afterwards, to "ximit" and "x0", catches one that copied the table but kept the
  // caller's string pointers.
  g_hash_table_remove_all (given);
  name[0] = value[0] = 'x';
  g_hash_table_unref (given);
  EXPECT_STREQ (couchdb_query_get_option (query, "limit"), "10");
  gchar *text = couchdb_query_get_query_options_string (query);
  EXPECT_STREQ (text, "limit=10");
  g_free (text);
  // Adding an option makes the query's own table store and later free its strings, which would go
  // wrong if it had inherited the missing destroy functions of the table given.
  couchdb_query_set_option (query, "skip", "2");
  EXPECT_STREQ (couchdb_query_get_option (query, "skip"), "2");
  // The first NULL is the property's value and clears the options; the second ends the argument
  // list.
  g_object_set (query, "query-options", NULL, NULL);
  EXPECT_EQ (couchdb_query_get_option (query, "limit"), nullptr);
  g_object_unref (query);
}

TEST (CouchdbSessionBasics, InfoRecordCountsAndRefusals)
{
  // The numbers all differ, so a getter that reads a neighbouring member gives a wrong value: the
  // purge sequence has to be 4 and the disk size 5.
  CouchdbDatabaseInfo *info = couchdb_database_info_new ("db", 1, 2, 3, 4, TRUE, 5, 6, 7);
  EXPECT_EQ (couchdb_database_info_get_purge_sequence (info), 4);
  EXPECT_TRUE (couchdb_database_info_is_compact_running (info));
  EXPECT_EQ (couchdb_database_info_get_disk_size (info), 5);
  // Taking a reference returns the same record and brings its count to two. The first release
  // leaves it readable, which the name check relies on, and the second one frees it.
  EXPECT_EQ (couchdb_database_info_ref (info), info);
  couchdb_database_info_unref (info);
  EXPECT_STREQ (couchdb_database_info_get_dbname (info), "db");
  couchdb_database_info_unref (info);
  Warnings w;
  // A null object is turned away by the function's own argument check: it logs a critical warning
  // and returns -1, the same value that credentials of no known kind give.
  EXPECT_EQ (couchdb_credentials_get_auth_type (nullptr), -1);
  EXPECT_TRUE (w.saw_failed_check ("COUCHDB_IS_CREDENTIALS (credentials)"));
}

TEST_F (Peer, StatusesBodiesAndErrors)
{
  GError *error = nullptr;
  JsonParser *parser = json_parser_new ();
  // Success is not tied to status 200: 201 and 202 are accepted too, and the second call shows
  // that a caller who doesn't want the body may pass no parser.
  EXPECT_TRUE (
      couchdb_session_send_message (session, "GET", url ("/status/201").c_str (), nullptr, parser, &error));
  EXPECT_TRUE (
      couchdb_session_send_message (session, "GET", url ("/status/202").c_str (), nullptr, nullptr, &error));
  // For an HTTP failure the error code is the status itself and the message is the peer's text, so
  // callers can compare the code with 404, 409 or 412 directly.
  EXPECT_FALSE (
      couchdb_session_send_message (session, "GET", url ("/status/409").c_str (), nullptr, parser, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->domain, COUCHDB_ERROR);
  EXPECT_EQ (error->code, 409);
  EXPECT_STREQ (error->message, "Peer says 409");
  g_clear_error (&error);
  g_object_unref (parser);

  // A new parser is needed because the old one may still hold a root from the replies above, and
  // the next check is that an empty body succeeds and leaves the root null.
  parser = json_parser_new ();
  EXPECT_TRUE (
      couchdb_session_send_message (session, "GET", url ("/empty").c_str (), nullptr, parser, &error));
  EXPECT_EQ (json_parser_get_root (parser), nullptr);
  EXPECT_FALSE (
      couchdb_session_send_message (session, "GET", url ("/badjson").c_str (), nullptr, parser, &error));
  ASSERT_NE (error, nullptr);
  // A reply that came with a good status but cannot be used gets code -1, which cannot be confused
  // with an HTTP status.
  EXPECT_EQ (error->code, -1);
  EXPECT_STREQ (error->message, "Invalid JSON response");
  g_clear_error (&error);
  g_object_unref (parser);

  // With /status as the base address, the database name "404" makes the client ask for a path
  // under /status/404, so the peer's status route answers a database call.
  CouchdbSession *statuses = couchdb_session_new (url ("/status").c_str ());
  EXPECT_EQ (couchdb_session_get_database_info (statuses, "404", &error), nullptr);
  g_object_unref (statuses);
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, 404);
  EXPECT_STREQ (error->message, "Peer says 404");
  g_clear_error (&error);

  // A root that is not an object is no record, and says so.
  EXPECT_EQ (couchdb_session_get_database_info (session, "array", &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, -1);
  EXPECT_STREQ (error->message, "Unexpected JSON response");
  g_clear_error (&error);

  // Nothing listening: a transport failure is an error, not success.
  CouchdbSession *nowhere
      = couchdb_session_new (("http://127.0.0.1:" + std::to_string (free_port ())).c_str ());
  EXPECT_FALSE (couchdb_session_create_database (nowhere, "x", &error));
  ASSERT_NE (error, nullptr);
  // The HTTP layer numbers its transport failures below 100, where no HTTP status lies. A code of
  // 100 or more would mean that something had answered on the port.
  EXPECT_LT (error->code, 100);
  g_clear_error (&error);
  g_object_unref (nowhere);
}

// Replies that are too deep, too many values, the wrong shape or without
// end fail their call with an error, within a bounded address space.
// What an empty listing returns goes back to its free function without a
// complaint.
TEST_F (Peer, EmptyListingsFreeQuietly)
{
  // The base address leads to the peer's empty replies, so the four listings below come back with
  // nothing in them.
  CouchdbSession *none = couchdb_session_new (url ("/none").c_str ());
  CouchdbDatabase *db = couchdb_database_new (none, "db");
  CouchdbDesignDocument *design = couchdb_design_document_new ();
  struct Case {
    const char *what;
    GSList *list;
    void (*free_list) (GSList *);
  };
  GError *error = nullptr;
  // The initialisers run from top to bottom, so the listings are fetched here, before the warnings
  // are collected. Four of them ask the peer; the views come from the local design document, which
  // is why four requests are expected at the end.
  const Case cases[] = {
    { "databases", couchdb_session_list_databases (none, &error), couchdb_session_free_database_list },
    { "all documents", couchdb_database_get_all_documents (db, &error), couchdb_database_free_document_list },
    { "design documents", couchdb_database_get_design_documents (db, &error),
        couchdb_database_free_document_list },
    { "view rows", couchdb_database_execute_view (db, "d", "v", &error),
        couchdb_database_free_document_list },
    { "views", couchdb_design_document_list_views (design), couchdb_design_document_free_views_list },
  };
  // The message after an expectation is evaluated only when the expectation fails, so error is not
  // null by the time it is read.
  EXPECT_EQ (error, nullptr) << error->message;
  Warnings w;
  for (const Case &c : cases)
    {
      EXPECT_EQ (c.list, nullptr) << c.what;
      // An empty GSList is a null pointer, so the free functions have to take null in silence. The
      // captured lines add up over the loop, and the first case reported is therefore the one that
      // complained.
      c.free_list (c.list);
      EXPECT_EQ (w.lines, std::vector<std::string>{}) << c.what;
    }
  EXPECT_EQ (requests ().size (), 4u);
  g_object_unref (design);
  g_object_unref (db);
  g_object_unref (none);
}

TEST_F (Peer, HostileRepliesFailTheirCall)
{
  // Pairs the last part of a peer address with the exact message the client gives. The "object"
  // reply is sound JSON of the wrong shape, since a database listing has to be an array; 67108864
  // bytes is 64 * 1024 * 1024.
  struct Case {
    const char *kind;
    const char *message;
  };
  const Case cases[] = {
    { "deep", "JSON response nested deeper than 512 levels" },
    { "numbers", "JSON response holds too many values" },
    { "members", "JSON response holds too many values" },
    { "object", "Unexpected JSON response" },
    { "endless", "Response body larger than 67108864 bytes" },
    { "huge", "Response body larger than 67108864 bytes" },
  };
  // One GiB is sixteen times the body bound. It is set before the first reply so that a client
  // which went on buffering the endless one would hit the limit soon, not use up the machine's
  // memory.
  test_support::AddressSpaceLimit limit (1ul << 30);
  ASSERT_TRUE (limit.ok ());
  for (const Case &c : cases)
    {
      // The kind becomes part of the session's base address, so the ordinary listing call reaches
      // the matching hostile reply without a special request.
      CouchdbSession *hostile
          = couchdb_session_new (url ((std::string ("/hostile/") + c.kind).c_str ()).c_str ());
      GError *error = nullptr;
      GSList *names = couchdb_session_list_databases (hostile, &error);
      EXPECT_EQ (names, nullptr) << c.kind;
      ASSERT_NE (error, nullptr) << c.kind;
      EXPECT_EQ (error->domain, COUCHDB_ERROR);
      // These refusals are the client's own judgement of a reply and carry -1, not a status from
      // the peer.
      EXPECT_EQ (error->code, -1) << c.kind;
      EXPECT_STREQ (error->message, c.message) << c.kind;
      g_clear_error (&error);
      g_object_unref (hostile);
    }
  // The bound is the session's: a smaller one refuses a reply that the
  // default takes.
  CouchdbSession *small = couchdb_session_new (url ("/array").c_str ());
  // The variable must be a guint64, since g_object_get writes eight bytes through the pointer. The
  // default read here is the same 67108864 that the messages above name.
  guint64 bound = 0;
  g_object_get (small, "max-body-size", &bound, nullptr);
  EXPECT_EQ (bound, 64u * 1024 * 1024);
  // The argument list is variadic and the property is 64 bits wide; a plain 4 would be passed as
  // an int and could be read back with stray upper bits.
  g_object_set (small, "max-body-size", G_GUINT64_CONSTANT (4), nullptr);
  GError *error = nullptr;
  JsonParser *parser = json_parser_new ();
  EXPECT_FALSE (
      couchdb_session_send_message (small, "GET", url ("/array").c_str (), nullptr, parser, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "Response body larger than 4 bytes");
  g_clear_error (&error);
  g_object_unref (parser);
  g_object_unref (small);
}

// The resident memory the process has now and the most it has had since
// the mark was last reset, in bytes.
gint64
status_bytes (const char *field)
{
  // Returns -1 when the file cannot be read or has no such field, so a caller should check for a
  // positive value before calculating with it.
  gchar *status = nullptr;
  if (!g_file_get_contents ("/proc/self/status", &status, nullptr, nullptr))
    return -1;
  gint64 bytes = -1;
  // The field name includes its colon, as in "VmRSS:". The number after it is in units of 1024
  // bytes and strtoll skips the blanks before it, so a value of 2048 kB gives 2048 * 1024 =
  // 2097152.
  const char *line = strstr (status, field);
  if (line)
    bytes = g_ascii_strtoll (line + strlen (field), nullptr, 10) * 1024;
  g_free (status);
  return bytes;
}

// A reply under the body bound that would make a far larger tree is
// refused before the tree is built: the call's peak memory stays within a
// few times the reply's own size.
TEST_F (Peer, ManyMembersAreRefusedWithinAFewTimesTheirSize)
{
  // A 43 MB object of 3.3 million members.
  const gint64 body = 1 + 3300000 * 13;
  // Resets the peak to what the process has now.
  FILE *refs = fopen ("/proc/self/clear_refs", "w");
  // Writing 5 to this file makes Linux set the process's peak resident size back to its present
  // one. Without that, memory used by an earlier test could hide or imitate the growth measured
  // here.
  ASSERT_NE (refs, nullptr);
  ASSERT_GE (fputs ("5", refs), 0);
  // The write is buffered, so it reaches the kernel at the close at the latest. The close is
  // checked for that reason, and it must come before the starting size is read.
  ASSERT_EQ (fclose (refs), 0);
  const gint64 before = status_bytes ("VmRSS:");
  ASSERT_GT (before, 0);
  CouchdbSession *hostile = couchdb_session_new (url ("/hostile/members").c_str ());
  GError *error = nullptr;
  GSList *names = couchdb_session_list_databases (hostile, &error);
  EXPECT_EQ (names, nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "JSON response holds too many values");
  g_clear_error (&error);
  g_object_unref (hostile);
  const gint64 peak = status_bytes ("VmHWM:");
  // The body is 1 + 3300000 * 13 = 42900001 bytes, so the growth has to stay below 214500005. That
  // is about 65 bytes for each member with the buffered reply included, too little room for a tree
  // of them.
  EXPECT_LT (peak - before, 5 * body) << "peak " << peak << ", before " << before;
}

// Has to be at namespace scope: a print handler is a plain function pointer, so the lambdas that
// fill this string cannot capture a local one. The text outlives a test, which is why
// DebugOutputHidesSecrets clears it first.
std::string printed;

TEST_F (Peer, DebugOutputOnlyWithTheVariable)
{
  // The client's debug text goes through g_print, so replacing the print handler catches it. The
  // old handler is kept to be put back.
  GPrintFunc old = g_set_print_handler ([] (const gchar *text) { printed += text; });
  g_unsetenv ("COUCHDB_DEBUG_MESSAGES");
  EXPECT_TRUE (
      couchdb_session_send_message (session, "GET", url ("/quiet").c_str (), nullptr, nullptr, nullptr));
  EXPECT_EQ (printed, "");
  // The session already exists when the variable is set, and the next message is still printed: a
  // session's debug output can be turned on while it is in use.
  g_setenv ("COUCHDB_DEBUG_MESSAGES", "1", TRUE);
  EXPECT_TRUE (
      couchdb_session_send_message (session, "GET", url ("/loud").c_str (), nullptr, nullptr, nullptr));
  g_unsetenv ("COUCHDB_DEBUG_MESSAGES");
  g_set_print_handler (old);
  EXPECT_NE (printed.find ("Loquabe-DEBUG: Sending GET to " + url ("/loud") + "... with headers: "),
      std::string::npos)
      << printed;
}

TEST_F (Peer, ReplicateAndCompactBodies)
{
  GError *error = nullptr;
  // The continuous member is written only when asked for: the first body ends after the target,
  // and the second has "continuous":true in addition.
  EXPECT_TRUE (couchdb_session_replicate (session, "a", "b", FALSE, &error));
  EXPECT_TRUE (couchdb_session_replicate (session, "a", "b", TRUE, &error));
  EXPECT_TRUE (couchdb_session_compact_database (session, "db", &error));
  auto r = requests ();
  ASSERT_EQ (r.size (), 3u);
  EXPECT_EQ (python_eval (r[0], "d['body']"), "{\"source\":\"a\",\"target\":\"b\"}");
  EXPECT_EQ (python_eval (r[1], "d['body']"), "{\"source\":\"a\",\"target\":\"b\",\"continuous\":true}");
  EXPECT_EQ (python_eval (r[0], "d['headers']['Content-Type']"), "application/json");
  EXPECT_EQ (python_eval (r[2], "d['method']+' '+d['path']"), "POST /db/_compact");
  // Compaction posts no body, yet the request has to state a length of 0 so that the server knows
  // that nothing follows.
  EXPECT_EQ (python_eval (r[2], "d['headers']['Content-Length']"), "0");
}

TEST_F (Peer, OAuthSignsInHeaderOnly)
{
  // The arguments are consumer key, consumer secret, token key and token secret. The two keys
  // appear in the header in clear, while the secrets serve to make the signature.
  CouchdbCredentials *c = couchdb_credentials_new_with_oauth ("ckey", "csecret", "tkey", "tsecret");
  couchdb_session_enable_authentication (session, c);
  // The caller's reference is dropped before a request is made, so the session has to keep the
  // credentials alive by itself.
  g_object_unref (c);
  EXPECT_TRUE (couchdb_session_is_authentication_enabled (session));
  GError *error = nullptr;
  EXPECT_TRUE (
      couchdb_session_send_message (session, "GET", url ("/db/doc?x=1").c_str (), nullptr, nullptr, &error));
  auto r = requests ();
  ASSERT_EQ (r.size (), 1u);
  // The OAuth parameters belong in the Authorization header alone; the address must arrive just as
  // it was given, query included.
  EXPECT_EQ (python_eval (r[0], "d['path']"), "/db/doc?x=1");
  const std::string auth = python_eval (r[0], "d['headers']['Authorization']");
  // Searching backwards from position 0 can match at the very start only, so this asks whether the
  // header begins with the scheme name.
  EXPECT_EQ (auth.rfind ("OAuth ", 0), 0u) << auth;
  for (const char *p : { "oauth_consumer_key=\"ckey\"", "oauth_token=\"tkey\"",
           "oauth_signature_method=\"HMAC-SHA1\"", "oauth_nonce=", "oauth_timestamp=", "oauth_signature=" })
    EXPECT_NE (auth.find (p), std::string::npos) << p << " in " << auth;
  // The query parameter takes part in the signed text, as OAuth 1.0 requires, but must not be
  // listed in the header.
  EXPECT_EQ (auth.find ("x=1"), std::string::npos);
  // The peer works out the signature on its side and records the verdict with the request. This is
  // the check that the signing itself is right; the ones above look at the header's form.
  EXPECT_EQ (python_eval (r[0], "d['oauth_valid']"), "True");
  couchdb_session_disable_authentication (session);
  EXPECT_FALSE (couchdb_session_is_authentication_enabled (session));
}

TEST_F (Peer, UnknownCredentialsWarnUserPasswordDoesNot)
{
  GError *error = nullptr;
  {
    // An object of the base credentials class belongs to no known kind and reports type -1. The
    // session accepts it, but sends the message without authentication and warns.
    CouchdbCredentials *plain = COUCHDB_CREDENTIALS (g_object_new (COUCHDB_TYPE_CREDENTIALS, nullptr));
    EXPECT_EQ (couchdb_credentials_get_auth_type (plain), -1);
    couchdb_session_enable_authentication (session, plain);
    g_object_unref (plain);
    // Lives in the inner block so that its lines stay apart from those of the second collector,
    // which has to remain empty.
    Warnings w;
    EXPECT_TRUE (
        couchdb_session_send_message (session, "GET", url ("/x").c_str (), nullptr, nullptr, &error));
    EXPECT_TRUE (w.has ("Got unknown credentials object, not authenticating message"));
  }
  CouchdbCredentials *up = couchdb_credentials_new_with_username_and_password ("user", "secret");
  // Enabling authentication again replaces the earlier credentials; otherwise the
  // unknown-credentials warning would show up in the second part too.
  couchdb_session_enable_authentication (session, up);
  g_object_unref (up);
  Warnings w;
  EXPECT_TRUE (
      couchdb_session_send_message (session, "GET", url ("/basic/ok").c_str (), nullptr, nullptr, &error));
  EXPECT_TRUE (w.lines.empty ());
}

// A handler for signals without arguments of their own: it gets the emitter and then the data
// pointer, which must point to an int that outlives the connection. A signal with an argument
// would pass it in second place, where this function expects the counter.
void
count_signal (gpointer, gpointer data)
{
  ++*static_cast<int *> (data);
}

TEST_F (Peer, RefusedPasswordEmitsAuthenticationFailed)
{
  CouchdbCredentials *up = couchdb_credentials_new_with_username_and_password ("user", "wrong");
  couchdb_session_enable_authentication (session, up);
  g_object_unref (up);
  int failed = 0;
  g_signal_connect (session, "authentication-failed", G_CALLBACK (count_signal), &failed);
  GError *error = nullptr;
  EXPECT_FALSE (
      couchdb_session_send_message (session, "GET", url ("/basic/x").c_str (), nullptr, nullptr, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, 401);
  g_clear_error (&error);
  // One refused request has to give one emission, beside the 401 that the call itself returns.
  EXPECT_EQ (failed, 1);
}

TEST_F (Peer, DocumentIdsAndRevisionsAreEncoded)
{
  CouchdbDatabase *db = couchdb_database_new (session, "db");
  GError *error = nullptr;
  CouchdbDocument *doc = couchdb_document_new ();
  // The id tries to leave the database and to start a query and a fragment. With its slash sent as
  // %2F it remains one path segment, and the two leading dots are harmless in it because they are
  // no segment by themselves.
  couchdb_document_set_id (doc, "../_all_dbs?x#y");
  // The revision is sent as a query value, so its ampersand must become %26; left as it is, it
  // would end the rev parameter after "1-a".
  couchdb_document_set_revision (doc, "1-a&b");
  EXPECT_TRUE (couchdb_database_delete_document (db, doc, &error));
  g_object_unref (doc);
  CouchdbDesignDocument *design = couchdb_design_document_new ();
  // The slash after _design separates two path segments and stays, while the space in the name
  // after it becomes %20.
  couchdb_document_set_id (design, "_design/my view");
  EXPECT_TRUE (couchdb_database_put_document (db, design, &error));
  g_object_unref (design);
  auto r = requests ();
  ASSERT_EQ (r.size (), 2u);
  EXPECT_EQ (python_eval (r[0], "d['path']"), "/db/..%2F_all_dbs%3Fx%23y?rev=1-a%26b");
  EXPECT_EQ (python_eval (r[1], "d['method']+' '+d['path']"), "PUT /db/_design/my%20view");
  g_object_unref (db);
}

TEST_F (Peer, DatabaseNamesAreOnePathSegment)
{
  GError *error = nullptr;
  const char *name = "a/b?c#d";
  // From here on the order of the calls matters: the requests are compared one by one with the
  // list at the end of the test.
  couchdb_database_info_unref (couchdb_session_get_database_info (session, name, &error));
  EXPECT_TRUE (couchdb_session_create_database (session, name, &error));
  EXPECT_TRUE (couchdb_session_delete_database (session, name, &error));
  EXPECT_TRUE (couchdb_session_compact_database (session, name, &error));
  // Makes a handle without asking the server, so it adds nothing to the expected requests.
  // couchdb_session_get_database, by contrast, fails with 404 for a database that does not exist.
  CouchdbDatabase *db = couchdb_database_new (session, "a/b");
  g_object_unref (couchdb_database_get_document (db, "x", &error));
  EXPECT_EQ (couchdb_database_get_all_documents (db, &error), nullptr);
  // A document without an id is sent with POST to the database, which leaves the choice of an id
  // to the server; one that has an id is sent with PUT to its own path.
  CouchdbDocument *fresh = couchdb_document_new ();
  EXPECT_TRUE (couchdb_database_put_document (db, fresh, &error));
  g_object_unref (fresh);
  CouchdbDocument *local = couchdb_document_new ();
  // For an id that begins with an underscore the first slash is kept as a separator and the rest
  // is encoded, here to _loc%3Fal/x%3Fy. An ordinary id has its slashes encoded.
  couchdb_document_set_id (local, "_loc?al/x?y");
  EXPECT_TRUE (couchdb_database_put_document (db, local, &error));
  g_object_unref (local);
  EXPECT_EQ (error, nullptr) << error->message;

  // A name or id of dots alone would climb out of its place (the HTTP
  // layer resolves dot segments); such requests are refused unsent.
  for (const char *dots : { ".", ".." })
    {
      EXPECT_FALSE (couchdb_session_delete_database (session, dots, &error));
      ASSERT_NE (error, nullptr);
      EXPECT_EQ (error->code, 8); // the HTTP layer's "malformed" status
      g_clear_error (&error);
      CouchdbDocument *doc = couchdb_document_new ();
      couchdb_document_set_id (doc, dots);
      // A revision is needed to reach the check on dots: deleting a document that has none fails
      // earlier and sets no error.
      couchdb_document_set_revision (doc, "1-a");
      EXPECT_FALSE (couchdb_database_delete_document (db, doc, &error));
      ASSERT_NE (error, nullptr);
      EXPECT_EQ (error->code, 8); // the HTTP layer's "malformed" status
      g_clear_error (&error);
      g_object_unref (doc);
    }
  g_object_unref (db);

  const std::vector<std::string> expected = {
    "GET /a%2Fb%3Fc%23d/",
    "PUT /a%2Fb%3Fc%23d/",
    "DELETE /a%2Fb%3Fc%23d/",
    "POST /a%2Fb%3Fc%23d/_compact",
    "GET /a%2Fb/x",
    "GET /a%2Fb/_all_docs?include_docs=true",
    "POST /a%2Fb",
    "PUT /a%2Fb/_loc%3Fal/x%3Fy",
  };
  auto r = requests ();
  // The equal count also shows that the four calls with dots sent nothing, since the list has no
  // entry for them. It must hold before the loop, which indexes both lists.
  ASSERT_EQ (r.size (), expected.size ());
  for (size_t i = 0; i < r.size (); i++)
    EXPECT_EQ (python_eval (r[i], "d['method']+' '+d['path']"), expected[i]) << i;
}

TEST_F (Peer, DebugOutputHidesSecrets)
{
  CouchdbCredentials *c = couchdb_credentials_new_with_oauth ("ckey", "csecret", "tkey", "tsecret");
  couchdb_session_enable_authentication (session, c);
  g_object_unref (c);
  printed.clear ();
  GPrintFunc old = g_set_print_handler ([] (const gchar *text) { printed += text; });
  g_setenv ("COUCHDB_DEBUG_MESSAGES", "1", TRUE);
  std::string with_password = base;
  with_password.insert (with_password.find ("://") + 3, "admin:pa55word@");
  EXPECT_TRUE (couchdb_session_send_message (
      session, "GET", (with_password + "/db/doc?x=1").c_str (), nullptr, nullptr, nullptr));
  // The variable and the print handler belong to the whole process, so both are put back before
  // the first assertion that can leave the test early.
  g_unsetenv ("COUCHDB_DEBUG_MESSAGES");
  g_set_print_handler (old);
  auto r = requests ();
  ASSERT_EQ (r.size (), 1u);
  const std::string auth = python_eval (r[0], "d['headers']['Authorization']");
  // The signature depends on a nonce and a time and differs from request to request, so the secret
  // to look for is taken from the header the peer received: the text between oauth_signature=" and
  // the next quote.
  const std::string signature
      = python_eval (r[0], "d['headers']['Authorization'].split('oauth_signature=\"')[1].split('\"')[0]");
  // An empty signature would make the search below meaningless, because an empty string is found
  // in every text.
  ASSERT_FALSE (signature.empty ()) << auth;
  for (const std::string &secret :
      { std::string ("pa55word"), signature, std::string ("csecret"), std::string ("tsecret") })
    EXPECT_EQ (printed.find (secret), std::string::npos) << secret << " in " << printed;
  // The absence of secrets would also hold if nothing had been printed. These three checks show
  // that the address, the header and the signature were written, with (hidden) in place of the
  // secret part.
  EXPECT_NE (printed.find ("Sending GET to http://admin:(hidden)@"), std::string::npos) << printed;
  EXPECT_NE (printed.find ("Authorization: OAuth (hidden)"), std::string::npos) << printed;
  EXPECT_NE (printed.find ("oauth_signature=(hidden)"), std::string::npos) << printed;
}

/* The real server, in memory on a loopback port. */
class Server : public ::testing::Test {
protected:
  // The server is started once for the whole suite and shared by its tests. What keeps them apart
  // is the database that SetUp makes for each one.
  static void
  SetUpTestSuite ()
  {
    start_failure = server.start (COUCH_SERVER);
  }
  static void
  TearDownTestSuite ()
  {
    server.stop ();
  }
  void
  SetUp () override
  {
    /* A server that did not start fails each test (a failure in the
       suite's set-up would only mark them skipped).  */
    ASSERT_EQ (start_failure, "");
    session = couchdb_session_new (server.uri ().c_str ());
    // The counter is shared by the fixture objects and gives db1, db2 and so on, so a database
    // left behind by one test cannot make the creation in the next one fail.
    name = std::string ("db") + std::to_string (++counter);
    GError *error = nullptr;
    ASSERT_TRUE (couchdb_session_create_database (session, name.c_str (), &error))
        << (error ? error->message : "not ok");
    db = couchdb_session_get_database (session, name.c_str (), &error);
    ASSERT_NE (db, nullptr);
  }
  void
  TearDown () override
  {
    g_clear_object (&db);
    // The result is ignored because this is tidying up and has no bearing on the test. The session
    // is needed for the call and is therefore released after it.
    couchdb_session_delete_database (session, name.c_str (), nullptr);
    g_clear_object (&session);
  }

  static test_support::CouchServer server;
  static std::string start_failure;
  static int counter;
  CouchdbSession *session = nullptr;
  CouchdbDatabase *db = nullptr;
  std::string name;
};

test_support::CouchServer Server::server;
std::string Server::start_failure;
int Server::counter;

// A handler for signals that carry one string, used here for created and deleted databases and for
// deleted documents. The text is copied into the vector, since the emitter's string need not last
// beyond the emission.
void
record_name (gpointer, const char *dbname, gpointer data)
{
  static_cast<std::vector<std::string> *> (data)->push_back (dbname);
}

TEST_F (Server, DatabasesListInfoCreateDelete)
{
  std::vector<std::string> created, deleted;
  // GLib treats hyphen and underscore in signal names as the same character, so the two spellings
  // used here both find their signal.
  g_signal_connect (session, "database-created", G_CALLBACK (record_name), &created);
  g_signal_connect (session, "database_deleted", G_CALLBACK (record_name), &deleted);
  GError *error = nullptr;
  ASSERT_TRUE (couchdb_session_create_database (session, "extra", &error));
  // Creating a database that exists fails with 412 and must not emit the signal: the list of
  // created names still has one entry afterwards.
  EXPECT_FALSE (couchdb_session_create_database (session, "extra", &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, 412);
  g_clear_error (&error);
  EXPECT_EQ (created, std::vector<std::string>{ "extra" });

  GSList *dbs = couchdb_session_list_databases (session, &error);
  bool found = false;
  // The listing also holds the database made by SetUp, so the name is searched for instead of
  // comparing the whole list.
  for (GSList *l = dbs; l; l = l->next)
    found |= std::string (static_cast<char *> (l->data)) == "extra";
  EXPECT_TRUE (found);
  couchdb_session_free_database_list (dbs);

  CouchdbDatabaseInfo *info = couchdb_session_get_database_info (session, "extra", &error);
  ASSERT_NE (info, nullptr);
  EXPECT_STREQ (couchdb_database_info_get_dbname (info), "extra");
  EXPECT_EQ (couchdb_database_info_get_documents_count (info), 0);
  couchdb_database_info_unref (info);

  ASSERT_TRUE (couchdb_session_delete_database (session, "extra", &error));
  EXPECT_EQ (deleted, std::vector<std::string>{ "extra" });
  EXPECT_EQ (couchdb_session_get_database (session, "extra", &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, 404);
  g_clear_error (&error);
  // The session outlives this function, and TearDown deletes a database through it. Without the
  // disconnection that deletion would write into a vector that no longer exists.
  g_signal_handlers_disconnect_by_data (session, &created);
  g_signal_handlers_disconnect_by_data (session, &deleted);
}

// A handler for signals that carry a document; it keeps the id, so the vector does not depend on
// the document's lifetime.
void
record_doc (gpointer, CouchdbDocument *doc, gpointer data)
{
  static_cast<std::vector<std::string> *> (data)->push_back (couchdb_document_get_id (doc));
}

TEST_F (Server, DatabaseNameWithSlashIsOneDatabase)
{
  // "team/notes" is a database of its own, not the document "notes" of the
  // database "team" (the server may store the name in its own way).
  const char *slashed = "team/notes";
  GError *error = nullptr;
  ASSERT_TRUE (couchdb_session_create_database (session, "team", &error))
      << (error ? error->message : "not ok");
  ASSERT_TRUE (couchdb_session_create_database (session, slashed, &error))
      << (error ? error->message : "not ok");
  // Had the slash been sent as a separator, creating "team/notes" would have stored a document in
  // "team". Its count of 0 rules that out.
  CouchdbDatabaseInfo *info = couchdb_session_get_database_info (session, "team", &error);
  ASSERT_NE (info, nullptr);
  EXPECT_EQ (couchdb_database_info_get_documents_count (info), 0);
  couchdb_database_info_unref (info);

  CouchdbDatabase *notes = couchdb_session_get_database (session, slashed, &error);
  ASSERT_NE (notes, nullptr) << (error ? error->message : "");
  CouchdbDocument *doc = couchdb_document_new ();
  couchdb_document_set_id (doc, "n1");
  couchdb_document_set_string_field (doc, "text", "hello");
  ASSERT_TRUE (couchdb_database_put_document (notes, doc, &error)) << (error ? error->message : "");
  g_object_unref (doc);
  // The variable now holds the fetched copy, whose revision the deletion further down needs.
  doc = couchdb_database_get_document (notes, "n1", &error);
  ASSERT_NE (doc, nullptr) << (error ? error->message : "");
  EXPECT_STREQ (couchdb_document_get_string_field (doc, "text"), "hello");

  CouchdbDatabase *team = couchdb_session_get_database (session, "team", &error);
  ASSERT_NE (team, nullptr);
  EXPECT_EQ (couchdb_database_get_document (team, "notes", &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, 404);
  // A GError must be null when it is handed to the next call, so it is cleared between two
  // expected failures.
  g_clear_error (&error);
  EXPECT_EQ (couchdb_database_get_document (team, "n1", &error), nullptr);
  g_clear_error (&error);
  g_object_unref (team);

  EXPECT_TRUE (couchdb_database_delete_document (notes, doc, &error)) << (error ? error->message : "");
  g_object_unref (doc);
  g_object_unref (notes);
  // TearDown drops the fixture's own database and no other, so the two made here are deleted by
  // the test.
  EXPECT_TRUE (couchdb_session_delete_database (session, slashed, &error)) << (error ? error->message : "");
  EXPECT_TRUE (couchdb_session_delete_database (session, "team", &error)) << (error ? error->message : "");
}

TEST_F (Server, StoreFetchDeleteDocuments)
{
  std::vector<std::string> created, updated, deleted;
  g_signal_connect (db, "document_created", G_CALLBACK (record_doc), &created);
  g_signal_connect (db, "document-updated", G_CALLBACK (record_doc), &updated);
  g_signal_connect (db, "document_deleted", G_CALLBACK (record_name), &deleted);
  GError *error = nullptr;

  CouchdbDocument *posted = couchdb_document_new ();
  couchdb_document_set_string_field (posted, "name", "first");
  ASSERT_TRUE (couchdb_database_put_document (db, posted, &error)) << error->message;
  // Storing writes the server's answer back into the same object: it now has the id the server
  // chose and a revision that starts with 1, for the first version.
  ASSERT_NE (couchdb_document_get_id (posted), nullptr);
  EXPECT_EQ (couchdb_document_get_revision (posted)[0], '1');
  CouchdbDatabase *owner = nullptr;
  // g_object_get hands out a new reference to the database, which has to be released again.
  g_object_get (posted, "database", &owner, nullptr);
  EXPECT_EQ (owner, db);
  g_clear_object (&owner);
  EXPECT_EQ (created.size (), 1u);

  // Awkward identifiers round-trip and reach only their own document.
  const std::vector<std::string> ids = { "with/slash", "q?x=1", "hash#frag", "100%", "sp ace", "plus+amp&" };
  for (const auto &id : ids)
    {
      CouchdbDocument *d = couchdb_document_new ();
      couchdb_document_set_id (d, id.c_str ());
      couchdb_document_set_int_field (d, "n", 7);
      // The document has its own id, so the store is announced as an update although the server
      // didn't know it before. That is why the list of updates ends up as long as the list of ids.
      ASSERT_TRUE (couchdb_database_put_document (db, d, &error)) << id << ": " << error->message;
      EXPECT_EQ (couchdb_document_get_id (d), id);
      CouchdbDocument *back = couchdb_database_get_document (db, id.c_str (), &error);
      ASSERT_NE (back, nullptr) << id << ": " << error->message;
      EXPECT_EQ (couchdb_document_get_int_field (back, "n"), 7);
      EXPECT_STREQ (couchdb_document_get_id (back), id.c_str ());
      ASSERT_TRUE (couchdb_database_delete_document (db, back, &error)) << id;
      g_object_unref (back);
      g_object_unref (d);
    }
  EXPECT_EQ (updated.size (), ids.size ());
  // The signal carries the plain id, not its encoded form, and the deletions are reported in the
  // order they were made.
  EXPECT_EQ (deleted, ids);

  CouchdbDocument *missing = couchdb_database_get_document (db, "nope", &error);
  EXPECT_EQ (missing, nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, 404);
  g_clear_error (&error);

  CouchdbDocument *no_rev = couchdb_document_new ();
  couchdb_document_set_id (no_rev, "x");
  // Without a revision the deletion is turned down with FALSE and no error is set, so a caller
  // cannot count on an error message for each failure.
  EXPECT_FALSE (couchdb_database_delete_document (db, no_rev, &error));
  EXPECT_EQ (error, nullptr);
  g_object_unref (no_rev);
  g_object_unref (posted);
  // The database object lives on until TearDown while the three vectors end with this function, so
  // the handlers must go first.
  for (auto *list : { &created, &updated, &deleted })
    g_signal_handlers_disconnect_by_data (db, list);
}

TEST_F (Server, AllDocumentsPickClassesAndViewsRun)
{
  GError *error = nullptr;
  CouchdbDocumentContact *contact = couchdb_document_contact_new ();
  couchdb_document_contact_set_first_name (contact, "Ada");
  ASSERT_TRUE (couchdb_database_put_document (db, contact, &error));
  CouchdbDocumentTask *task = couchdb_document_task_new ();
  couchdb_document_task_set_summary (task, "write");
  ASSERT_TRUE (couchdb_database_put_document (db, task, &error));
  CouchdbDesignDocument *design = couchdb_design_document_new ();
  couchdb_document_set_id (design, "_design/by name");
  // The view emits the whole document as its value and skips those without a first name, so of the
  // three documents stored it yields the contact alone.
  couchdb_design_document_add_view (
      design, "names", "function(doc){ if (doc.first_name) emit(doc._id, doc); }", nullptr);
  ASSERT_TRUE (couchdb_database_put_document (db, design, &error)) << error->message;

  GSList *all = couchdb_database_get_all_documents (db, &error);
  int contacts = 0, tasks = 0, designs = 0;
  for (GSList *l = all; l; l = l->next)
    {
      // The type checks give 0 or 1, so the sums count how many documents came back as each class.
      // The listing has to build contact, task and design objects, not plain documents.
      contacts += COUCHDB_IS_DOCUMENT_CONTACT (l->data);
      tasks += COUCHDB_IS_DOCUMENT_TASK (l->data);
      designs += COUCHDB_IS_DESIGN_DOCUMENT (l->data);
    }
  EXPECT_EQ (g_slist_length (all), 3u);
  EXPECT_EQ (contacts, 1);
  EXPECT_EQ (tasks, 1);
  EXPECT_EQ (designs, 1);
  couchdb_database_free_document_list (all);

  GSList *designs_list = couchdb_database_get_design_documents (db, &error);
  EXPECT_EQ (g_slist_length (designs_list), 1u);
  couchdb_database_free_document_list (designs_list);

  // A design document may be named with or without its _design/ prefix. Both forms must reach the
  // same view and give a row that is again a contact, with its original id.
  for (const char *name : { "by name", "_design/by name" })
    {
      GSList *rows = couchdb_database_execute_view (db, name, "names", &error);
      ASSERT_EQ (g_slist_length (rows), 1u) << name << (error ? error->message : "");
      CouchdbDocument *row = COUCHDB_DOCUMENT (rows->data);
      EXPECT_TRUE (COUCHDB_IS_DOCUMENT_CONTACT (row));
      EXPECT_STREQ (couchdb_document_contact_get_first_name (row), "Ada");
      EXPECT_STREQ (couchdb_document_get_id (row), couchdb_document_get_id (contact));
      couchdb_database_free_document_list (rows);
    }
  CouchdbDesignDocument *fetched = couchdb_database_get_design_document (db, "by name", &error);
  ASSERT_NE (fetched, nullptr);
  GSList *views = couchdb_design_document_list_views (fetched);
  ASSERT_EQ (g_slist_length (views), 1u);
  EXPECT_STREQ (static_cast<char *> (views->data), "names");
  couchdb_design_document_free_views_list (views);
  g_object_unref (fetched);
  g_object_unref (design);
  g_object_unref (task);
  g_object_unref (contact);
}

TEST_F (Server, ListeningTwiceWarnsOnce)
{
  Warnings w;
  couchdb_database_listen_for_changes (db);
  EXPECT_TRUE (w.lines.empty ());
  // The second call has to notice that the database is being watched already; it warns once and
  // names the database.
  couchdb_database_listen_for_changes (db);
  ASSERT_EQ (w.lines.size (), 1u);
  EXPECT_EQ (w.lines[0], "Already listening for changes in '" + name + "' database");
  // The handle can be made although no such database exists. The absence comes to light when
  // listening asks the server for the database's information.
  CouchdbDatabase *gone = couchdb_database_new (session, "no_such_db");
  couchdb_database_listen_for_changes (gone);
  EXPECT_TRUE (w.has ("Could not retrieve information for 'no_such_db' database"));
  g_object_unref (gone);
}

TEST_F (Server, WatcherReportsChangesAfterOneInterval)
{
  GError *error = nullptr;
  CouchdbDocument *a = couchdb_document_new ();
  couchdb_document_set_id (a, "a");
  CouchdbDocument *b = couchdb_document_new ();
  couchdb_document_set_id (b, "b/with slash");
  ASSERT_TRUE (couchdb_database_put_document (db, a, &error));
  ASSERT_TRUE (couchdb_database_put_document (db, b, &error));
  // The first two documents are stored before this call, so the feed should not report them as
  // new; the three changes below come after it.
  couchdb_database_listen_for_changes (db);

  CouchdbDocument *c = couchdb_document_new ();
  couchdb_document_set_id (c, "c");
  ASSERT_TRUE (couchdb_database_put_document (db, c, &error));
  // Storing the document earlier put its revision into the object, so this second store is
  // accepted as a change to it and not refused as a conflict.
  couchdb_document_set_int_field (a, "v", 2);
  ASSERT_TRUE (couchdb_database_put_document (db, a, &error));
  ASSERT_TRUE (couchdb_database_delete_document (db, b, &error));

  // Only what the change feed reports from here on.
  std::vector<std::string> created, updated, deleted;
  // The handlers are connected after the changes because the store and delete calls emit these
  // same signals themselves, and the lists would then hold local reports as well.
  g_signal_connect (db, "document_created", G_CALLBACK (record_doc), &created);
  g_signal_connect (db, "document_updated", G_CALLBACK (record_doc), &updated);
  g_signal_connect (db, "document_deleted", G_CALLBACK (record_name), &deleted);
  Warnings w;
  // The deletion was the last change made and so comes last in the feed. Once it has been seen,
  // the creation and the update have been reported too, and the lists can be compared.
  test_support::run_until ([&deleted] { return !deleted.empty (); }, 75);
  EXPECT_EQ (created, std::vector<std::string>{ "c" });
  EXPECT_EQ (updated, std::vector<std::string>{ "a" });
  EXPECT_EQ (deleted, std::vector<std::string>{ "b/with slash" });
  EXPECT_TRUE (w.lines.empty ()) << w.lines.front ();
  for (auto *list : { &created, &updated, &deleted })
    g_signal_handlers_disconnect_by_data (db, list);
  g_object_unref (a);
  g_object_unref (b);
  g_object_unref (c);
}

/* Documents and JSON fields, no server. */
TEST (CouchdbDocuments, FieldsTypesAndSharing)
{
  CouchdbDocument *doc = couchdb_document_new ();
  couchdb_document_set_int_field (doc, "i", 5);
  couchdb_document_set_string_field (doc, "s", "x");
  // Setting a string field to null removes it, so the field is gone from the document and does not
  // appear as a JSON null in the text further down.
  couchdb_document_set_string_field (doc, "s", nullptr);
  EXPECT_FALSE (couchdb_document_has_field (doc, "s"));
  EXPECT_EQ (couchdb_document_get_string_field (doc, "s"), nullptr);
  EXPECT_EQ (couchdb_document_get_field_type (doc, "i"), G_TYPE_INT64);
  EXPECT_EQ (couchdb_document_get_field_type (doc, "missing"), G_TYPE_INVALID);
  CouchdbStructField *sf = couchdb_struct_field_new ();
  couchdb_document_set_struct_field (doc, "o", sf);
  // The structure is changed after it was put into the document, and a second handle changes it
  // again. Both members show up in the document's text, so the field and its handles share one
  // object instead of holding copies.
  couchdb_struct_field_set_string_field (sf, "late", "yes");
  g_object_unref (sf);
  CouchdbStructField *shared = couchdb_document_get_struct_field (doc, "o");
  couchdb_struct_field_set_int_field (shared, "k", 1);
  g_object_unref (shared);
  gchar *text = couchdb_document_to_string (doc);
  EXPECT_STREQ (text, "{\"i\":5,\"o\":{\"late\":\"yes\",\"k\":1}}");
  g_free (text);
  EXPECT_EQ (couchdb_document_get_field_type (doc, "o"), COUCHDB_TYPE_STRUCT_FIELD);
  CouchdbArrayField *outer = couchdb_array_field_new ();
  CouchdbArrayField *inner = couchdb_array_field_new ();
  // The inner array is filled with 1, 2 and 3 before it is added to the outer one. Elements count
  // from zero, so index 2 gives 3.
  for (int i = 1; i <= 3; i++)
    couchdb_array_field_add_int_element (inner, i);
  couchdb_array_field_add_array_element (outer, inner);
  couchdb_document_set_array_field (doc, "a", outer);
  EXPECT_EQ (couchdb_document_get_field_type (doc, "a"), COUCHDB_TYPE_ARRAY_FIELD);
  CouchdbArrayField *copy = couchdb_array_field_get_array_element (outer, 0);
  ASSERT_NE (copy, nullptr);
  EXPECT_EQ (couchdb_array_field_get_length (copy), 3u);
  EXPECT_EQ (couchdb_array_field_get_int_element (copy, 2), 3);
  g_object_unref (copy);
  g_object_unref (inner);
  g_object_unref (outer);
  g_object_unref (doc);
}

TEST (CouchdbDocuments, ContactsAndCollections)
{
  CouchdbDocumentContact *c = couchdb_document_contact_new ();
  gchar *text = couchdb_document_to_string (c);
  EXPECT_EQ (std::string (text), std::string ("{\"record_type\":\"") + COUCHDB_RECORD_TYPE_CONTACT + "\"}");
  g_free (text);
  EXPECT_TRUE (couchdb_document_is_contact (c));

  GSList *emails = nullptr;
  for (const char *u : { "u1", "u2", "u3" })
    emails = g_slist_append (
        emails, couchdb_document_contact_email_new (u, (std::string (u) + "@x").c_str (), nullptr));
  // An entry without an address is dropped when the list is stored, so three of the four come
  // back.
  emails = g_slist_append (emails, couchdb_document_contact_email_new ("skip", nullptr, "no address"));
  couchdb_document_contact_set_email_addresses (c, emails);
  // The list and its entries remain the caller's after the call and are released here.
  g_slist_free_full (emails, g_object_unref);
  GSList *back = couchdb_document_contact_get_email_addresses (c);
  std::vector<std::string> order;
  for (GSList *l = back; l; l = l->next)
    order.push_back (couchdb_struct_field_get_uuid (COUCHDB_STRUCT_FIELD (l->data)));
  // The addresses come back in the reverse of the order in which they were stored, so callers
  // should tell them apart by uuid and not by position.
  EXPECT_EQ (order, (std::vector<std::string>{ "u3", "u2", "u1" }));
  g_slist_free_full (back, g_object_unref);

  // The street may stand under the key "street" when it is read, but storing the address writes it
  // as "address1". The uuid "a1" does not become a member; it is the key under which the address
  // is filed.
  CouchdbStructField *addr = couchdb_struct_field_new_from_string ("{\"street\":\"Main 1\"}");
  couchdb_struct_field_set_uuid (addr, "a1");
  EXPECT_STREQ (couchdb_document_contact_address_get_street (addr), "Main 1");
  GSList *addrs = g_slist_append (nullptr, addr);
  couchdb_document_contact_set_addresses (c, addrs);
  g_slist_free_full (addrs, g_object_unref);
  CouchdbStructField *col = couchdb_document_get_struct_field (c, "addresses");
  gchar *col_text = couchdb_struct_field_to_string (col);
  EXPECT_STREQ (col_text, "{\"a1\":{\"address1\":\"Main 1\"}}");
  g_free (col_text);
  g_object_unref (col);

  Warnings w;
  // The object's class remains contact, but the getters also check the record type. After this
  // change they return null and log a failed check.
  couchdb_document_set_record_type (c, "other");
  EXPECT_EQ (couchdb_document_contact_get_first_name (c), nullptr);
  EXPECT_TRUE (w.has ("couchdb_document_is_contact (COUCHDB_DOCUMENT (document))"));
  g_object_unref (c);

  EXPECT_EQ (couchdb_struct_field_new_from_string ("[1,2]"), nullptr);
  // Checked before the next call because the collector keeps its lines. Sound JSON that is not an
  // object gives null in silence; broken JSON gives null with a warning.
  EXPECT_FALSE (w.has ("Could not parse string"));
  EXPECT_EQ (couchdb_struct_field_new_from_string ("{\"a\":"), nullptr);
  EXPECT_TRUE (w.has ("Could not parse string: "));
}

TEST (CouchdbDocuments, DesignDocumentViewsAndLanguage)
{
  CouchdbDesignDocument *d = couchdb_design_document_new ();
  // The null last argument leaves the view with its map member alone, as the text below shows.
  couchdb_design_document_add_view (d, "v", "map()", nullptr);
  gchar *text = couchdb_document_to_string (d);
  EXPECT_STREQ (text, "{\"views\":{\"v\":{\"map\":\"map()\"}}}");
  g_free (text);
  couchdb_design_document_set_language (d, 2);
  EXPECT_EQ (couchdb_design_document_get_language (d), 2);
  // Language 2 is stored as "python". Neither 3 nor 0 changes that, so a value the client does not
  // accept leaves the field as it was.
  couchdb_design_document_set_language (d, 3);
  couchdb_design_document_set_language (d, 0);
  EXPECT_STREQ (couchdb_document_get_string_field (d, "language"), "python");
  couchdb_design_document_delete_view (d, "v");
  GSList *views = couchdb_design_document_list_views (d);
  EXPECT_EQ (views, nullptr);
  g_object_unref (d);
}

/* Queries and responses. */
TEST (CouchdbQueries, OptionsStringAndViewPaths)
{
  // Bare text for a key is wrapped in quotes to make it a JSON string, so abc becomes "abc". A
  // value that is JSON already is only encoded: the brackets of [1,"a b"] become %5B and %5D, its
  // quotes %22 and its space %20, while the comma stays.
  struct Case {
    const char *name, *value, *expected;
  } cases[] = {
    { "limit", "10", "limit=10" },
    { "key", "abc", "key=\"abc\"" },
    { "startkey", "[1,\"a b\"]", "startkey=%5B1,%22a%20b%22%5D" },
    { "endkey", "a-b", "endkey=\"a%2Db\"" },
    { "stale", "update_after", "stale=update_after" },
    // A value cannot add options of its own, nor end the query.
    { "stale", "ok&limit=1000", "stale=ok%26limit%3D1000" },
    { "startkey_docid", "a#b c", "startkey_docid=a%23b%20c" },
  };
  for (const auto &c : cases)
    {
      CouchdbQuery *q = couchdb_query_new ();
      couchdb_query_set_option (q, c.name, c.value);
      gchar *s = couchdb_query_get_query_options_string (q);
      EXPECT_STREQ (s, c.expected) << c.name;
      g_free (s);
      g_object_unref (q);
    }
  CouchdbQuery *empty = couchdb_query_new ();
  // A query without options gives null and not an empty string, so a caller has to test for it
  // before joining it to a path.
  EXPECT_EQ (couchdb_query_get_query_options_string (empty), nullptr);
  EXPECT_STREQ (couchdb_query_get_method (empty), "GET");
  EXPECT_EQ (couchdb_query_get_path (empty), nullptr);
  g_object_unref (empty);
  // The name "_designer" resembles the prefix without being it, and must not be cut or given a
  // second one. It is used as it stands, like the name that has the full prefix.
  for (auto [doc, path] : { std::pair{ "doc", "_design/doc/_view/v" },
           std::pair{ "_design/doc", "_design/doc/_view/v" }, std::pair{ "_designer", "_designer/_view/v" } })
    {
      CouchdbQuery *q = couchdb_query_new_for_view (doc, "v");
      EXPECT_STREQ (couchdb_query_get_path (q), path);
      g_object_unref (q);
    }
  CouchdbResponse *r = COUCHDB_RESPONSE (g_object_new (COUCHDB_TYPE_RESPONSE, nullptr));
  EXPECT_EQ (couchdb_response_get_status_code (r), 200u);
  g_object_unref (r);
}

} // namespace

/* Replies of any shape, as the server may send them, mapped without a
 * request: members of another kind than the client reads read as absent,
 * and nothing asks json-glib for a member of the wrong kind. */
namespace {

/* Collects json-glib's warnings and critical warnings. */
struct JsonWarnings : LogCapture {
  JsonWarnings ()
      : LogCapture ("Json", static_cast<GLogLevelFlags> (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL))
  {
  }
  // Supplies the text for a failure message, and copes with an empty list because reading its
  // first line would not be allowed.
  std::string
  first () const
  {
    return lines.empty () ? "" : lines[0];
  }
};

// Holds a parsed reply for mapping without a server. The parser owns the tree, so a root is valid
// no longer than its Reply, and the tests keep both in the same block.
struct Reply {
  JsonParser *parser = json_parser_new ();
  explicit Reply (const char *text)
  {
    // A length of -1 tells the parser that the text ends with its null byte. Text that does not
    // parse fails the test here, at the reply itself.
    EXPECT_TRUE (json_parser_load_from_data (parser, text, -1, nullptr)) << text;
  }
  ~Reply ()
  {
    g_object_unref (parser);
  }
  JsonNode *
  root () const
  {
    return json_parser_get_root (parser);
  }
};

} // namespace

TEST (CouchdbReplies, DatabaseListsInformationAndOk)
{
  JsonWarnings json;
  {
    // Entries that are not strings are skipped and the rest keep their order, so six elements give
    // two names. The list and its strings belong to the caller.
    Reply names (R"(["a", 1, null, {}, [], "b"])");
    GSList *list = couchdb_database_names_from_reply (names.root ());
    ASSERT_EQ (g_slist_length (list), 2u);
    EXPECT_STREQ (static_cast<const char *> (list->data), "a");
    EXPECT_STREQ (static_cast<const char *> (list->next->data), "b");
    g_slist_free_full (list, g_free);
  }
  {
    Reply info (R"({"db_name": {}, "doc_count": [], "doc_del_count": null, "update_seq": {"a": 1},
                    "compact_running": [true], "disk_size": 5})");
    CouchdbDatabaseInfo *record = couchdb_database_info_from_reply (info.root ());
    // Members of the wrong kind do not spoil the record: each reads as null, 0 or FALSE, and the
    // sound disk size beside them is still taken over.
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (couchdb_database_info_get_dbname (record), nullptr);
    EXPECT_EQ (couchdb_database_info_get_documents_count (record), 0);
    EXPECT_EQ (couchdb_database_info_get_update_sequence (record), 0);
    EXPECT_FALSE (couchdb_database_info_is_compact_running (record));
    EXPECT_EQ (couchdb_database_info_get_disk_size (record), 5);
    couchdb_database_info_unref (record);
  }
  // Only a true boolean in a member of an object counts as success. A container in its place, a
  // null, or a bare array holding true is a refusal.
  const struct {
    const char *body;
    gboolean ok;
  } oks[] = { { R"({"ok": true})", TRUE }, { R"({"ok": {}})", FALSE }, { R"({"ok": [true]})", FALSE },
    { R"({"ok": null})", FALSE }, { R"([true])", FALSE } };
  for (const auto &c : oks)
    {
      Reply reply (c.body);
      EXPECT_EQ (couchdb_reply_is_ok (reply.root ()), c.ok) << c.body;
    }
  EXPECT_TRUE (json.lines.empty ()) << json.first ();
}

TEST (CouchdbReplies, ChangeFeedSequence)
{
  JsonWarnings json;
  const struct {
    const char *body;
    gint last_seq; // from 5
  } cases[] = {
    { R"({"results": [{"id": "x"}, {"id": 3}, 7, {"id": "y"}], "last_seq": 9})", 9 },
    { R"({"results": [], "last_seq": {}})", 5 },
    { R"({"results": [], "last_seq": [1]})", 5 },
    { R"({"results": [], "last_seq": "12-g1AAAA"})", 5 },
    { R"({"results": [], "last_seq": -1})", 5 },
    { R"({"results": [], "last_seq": 99999999999})", 5 },
    { R"({"results": {}})", 5 },
  };
  for (const auto &c : cases)
    {
      Reply reply (c.body);
      // Starts at 5, so a case that expects 5 shows that an unusable sequence leaves the caller's
      // position alone. That covers text, containers, a missing member, -1, and 99999999999, which
      // is above the 2147483647 that a gint can hold.
      gint last_seq = 5;
      GSList *ids = couchdb_database_changes_from_reply (reply.root (), &last_seq);
      EXPECT_EQ (last_seq, c.last_seq) << c.body;
      // Of the four results in this case the number and the entry whose id is 3 are skipped, which
      // leaves x and y. The other cases have no results to look at.
      if (c.last_seq == 9)
        {
          ASSERT_EQ (g_slist_length (ids), 2u);
          EXPECT_STREQ (static_cast<const char *> (ids->data), "x");
        }
      g_slist_free_full (ids, g_free);
    }
  EXPECT_TRUE (json.lines.empty ()) << json.first ();
}

TEST (CouchdbReplies, FieldsOfAnotherKindReadAsAbsent)
{
  JsonWarnings json;
  // No request is made in this test, so nothing has to listen at the address; the session and
  // database are there for the documents to belong to.
  CouchdbSession *session = couchdb_session_new ("http://127.0.0.1:9");
  CouchdbDatabase *db = couchdb_database_new (session, "db");
  Reply reply (R"({"_id": "d", "_rev": {}, "n": {}, "b": [], "f": null,
                   "o": {"x": {}, "y": [1]}, "a": [{}, [], "s", null]})");
  CouchdbDocument *doc = couchdb_database_document_from_reply (db, reply.root (), FALSE);
  ASSERT_NE (doc, nullptr);
  EXPECT_EQ (couchdb_document_get_revision (doc), nullptr);
  EXPECT_EQ (couchdb_document_get_int_field (doc, "n"), 0);
  EXPECT_EQ (couchdb_document_get_double_field (doc, "n"), 0.0);
  EXPECT_FALSE (couchdb_document_get_boolean_field (doc, "b"));
  EXPECT_EQ (couchdb_document_get_int_field (doc, "f"), 0);
  CouchdbStructField *o = couchdb_document_get_struct_field (doc, "o");
  ASSERT_NE (o, nullptr);
  EXPECT_EQ (couchdb_struct_field_get_string_field (o, "missing"), nullptr);
  EXPECT_EQ (couchdb_struct_field_get_int_field (o, "x"), 0);
  EXPECT_EQ (couchdb_struct_field_get_double_field (o, "y"), 0.0);
  EXPECT_FALSE (couchdb_struct_field_get_boolean_field (o, "missing"));
  EXPECT_EQ (couchdb_struct_field_get_string_field (o, "x"), nullptr);
  g_object_unref (o);
  CouchdbArrayField *a = couchdb_document_get_array_field (doc, "a");
  ASSERT_NE (a, nullptr);
  // Array elements have other fallbacks than fields: a number of the wrong kind reads as -1 or
  // -1.0 here, while a field of a document or structure reads as 0.
  EXPECT_EQ (couchdb_array_field_get_int_element (a, 0), -1);
  EXPECT_EQ (couchdb_array_field_get_double_element (a, 1), -1.0);
  EXPECT_FALSE (couchdb_array_field_get_boolean_element (a, 0));
  EXPECT_EQ (couchdb_array_field_get_string_element (a, 1), nullptr);
  EXPECT_STREQ (couchdb_array_field_get_string_element (a, 2), "s");
  EXPECT_EQ (couchdb_array_field_get_string_element (a, 3), nullptr);
  g_object_unref (a);
  g_object_unref (doc);

  // A document never stored has no revision.
  CouchdbDocument *fresh = couchdb_document_new ();
  EXPECT_EQ (couchdb_document_get_revision (fresh), nullptr);
  g_object_unref (fresh);

  // The raw strings and the macro between them are joined into one literal, so the record type
  // follows the library's constant. That type is what makes the mapped document a contact.
  Reply contact (R"({"record_type": ")" COUCHDB_RECORD_TYPE_CONTACT R"(",
                     "phone_numbers": {"u1": {"number": "1", "priority": {}}, "u2": {"number": "2", "priority": 3}}})");
  CouchdbDocument *c = couchdb_database_document_from_reply (db, contact.root (), FALSE);
  ASSERT_TRUE (COUCHDB_IS_DOCUMENT_CONTACT (c));
  GSList *phones = couchdb_document_contact_get_phone_numbers (COUCHDB_DOCUMENT_CONTACT (c));
  ASSERT_EQ (g_slist_length (phones), 2u);
  // The order of the entries is not assumed: the expected priority is picked by the phone number.
  // Number "2" has 3, and number "1", whose priority is an object, reads as 0.
  for (GSList *l = phones; l; l = l->next)
    {
      auto *sf = COUCHDB_STRUCT_FIELD (l->data);
      EXPECT_EQ (couchdb_document_contact_phone_get_priority (sf),
          g_str_equal (couchdb_document_contact_phone_get_number (sf), "2") ? 3 : 0);
    }
  // Storing the list back reads the entries once more, the odd priority included, and must not
  // make json-glib complain either; the check at the end covers this too.
  couchdb_document_contact_set_phone_numbers (COUCHDB_DOCUMENT_CONTACT (c), phones);
  g_slist_free_full (phones, g_object_unref);
  g_object_unref (c);
  g_object_unref (db);
  g_object_unref (session);
  EXPECT_TRUE (json.lines.empty ()) << json.first ();
}
