// The document-database module: the documents its layout makes, and its
// appender against a real server in memory on loopback.
#include "capture.h"
#include "couch-server.h"

#include <xekamber/xeltor-couchdb.h>

#include <gtest/gtest.h>

#include <gmodule.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "log-guard.h"

namespace {

// The module's own functions, looked up in the module the core loaded.
template <typename F>
F
module_function (const char *name)
{
  // Creating a layout object first makes the core load the module, so the open below finds it
  // already in the process. A failed open or lookup is recorded as a test failure and a null
  // pointer is returned.
  make_object ("XeltorCouchdbLayout");
  GModule *module = g_module_open (XEKAMBER_MODULE, G_MODULE_BIND_LOCAL);
  EXPECT_NE (module, nullptr) << g_module_error ();
  gpointer symbol = nullptr;
  if (module)
    {
      EXPECT_TRUE (g_module_symbol (module, name, &symbol)) << name;
    }
  // The module stays loaded: the core loaded it first and it is never
  // unmapped.
  return reinterpret_cast<F> (symbol);
}

// Runs the module's own document writer on an event. The result is the caller's to unref, and it
// can be null when the writer refuses the layout, so callers check it before they read it.
CouchdbDocument *
format_document (XeltorLayout *layout, XeltorLoggingEvent *event)
{
  // The symbol is looked up on the first call and the address is kept for the rest of the run,
  // which works because the module stays mapped.
  static auto function = module_function<CouchdbDocument *(*) (XeltorLayout *, XeltorLoggingEvent *)> (
      "xeltor_couchdb_layout_format_document");
  return function (layout, event);
}

// Compares by registered type name, because the type belongs to the loaded module. The module must
// therefore have been loaded before this is called.
bool
is_couchdb_layout (gpointer object)
{
  return G_TYPE_CHECK_INSTANCE_TYPE (object, g_type_from_name ("XeltorCouchdbLayout"));
}

using Fields = std::map<std::string, std::string>;

// The document's members in order, and its string members by name; the
// "mdc" object is written as "key=value;..." in key order.
struct Parsed {
  // Holds the name of every member, also of those whose value has no place in the map below, so
  // that order and presence can be checked apart from the values.
  std::vector<std::string> order;
  Fields fields;
};

// Flattens a JSON object into strings that are copies, so the result outlives the object. A
// number, null or array leaves its name in the order list but no entry in the fields; comparing
// the fields therefore also proves that values such as the line and the time stamp are JSON
// strings.
Parsed
parse (JsonObject *object)
{
  Parsed r;
  // The list belongs to this function but the names in it belong to the object, hence the plain
  // g_list_free at the end and no freeing of the names.
  GList *members = json_object_get_members (object);
  for (GList *l = members; l; l = l->next)
    {
      const char *name = static_cast<const char *> (l->data);
      r.order.push_back (name);
      JsonNode *node = json_object_get_member (object, name);
      if (JSON_NODE_HOLDS_OBJECT (node))
        {
          // The inner std::map sorts by key, so the text does not depend on the order in the
          // document: {"user":"alice"} becomes "user=alice;", and an empty object becomes an empty
          // string. Members of the inner object are read as strings.
          Fields inner;
          JsonObject *sub = json_node_get_object (node);
          GList *keys = json_object_get_members (sub);
          for (GList *k = keys; k; k = k->next)
            inner[static_cast<const char *> (k->data)]
                = json_object_get_string_member (sub, static_cast<const char *> (k->data));
          g_list_free (keys);
          std::string text;
          for (const auto &[k, v] : inner)
            text += k + "=" + v + ";";
          r.fields[name] = text;
        }
      else if (JSON_NODE_HOLDS_VALUE (node) && json_node_get_value_type (node) == G_TYPE_STRING)
        {
          r.fields[name] = json_node_get_string (node);
        }
    }
  g_list_free (members);
  return r;
}

// Parses JSON text into the same form as a document object, so the two can be compared directly.
// Text that is no JSON object gives an empty result, which then fails the caller's comparison.
Parsed
parse_text (const char *text)
{
  JsonParser *parser = json_parser_new ();
  EXPECT_TRUE (json_parser_load_from_data (parser, text, -1, nullptr)) << text;
  Parsed r;
  JsonNode *root = json_parser_get_root (parser);
  if (root && JSON_NODE_HOLDS_OBJECT (root))
    r = parse (json_node_get_object (root));
  // The root node belongs to the parser, so the parser is released after the members have been
  // copied out.
  g_object_unref (parser);
  return r;
}

XeltorLoggingEvent *
event_at (const char *logger, XeltorLevel *level, const char *function, const char *file, const char *line,
    const char *message)
{
  // The argument list is empty, so the message must not contain a conversion: nothing is there to
  // fill it.
  va_list none{};
  return xeltor_logging_event_new (logger, level, function, file, line, message, none);
}

// One row of the table: the input of an event, the contexts to set around it and the members its
// document must have. A null pointer means that the input is left out.
struct DocumentCase {
  const char *name;
  const char *logger;
  // The table keeps the function that returns the level, not the level itself, and the loop calls
  // it when the row runs. Null stands for an event without a level.
  XeltorLevel *(*level) ();
  const char *function, *file, *line;
  const char *mdc_key, *mdc_value;
  const char *ndc;
  Fields expected; // besides record type, version, timestamp and thread
};

TEST (CouchdbLayout, DocumentFields)
{
  XeltorLayout *layout = XELTOR_LAYOUT (make_object ("XeltorCouchdbLayout"));
  ASSERT_NE (layout, nullptr);
  xeltor_thread_set_name ("worker");
  // Missing inputs are treated in two ways. A null function, file or line is written as "?", while
  // a null level or logger and an unset context leave their member out of the document.
  const DocumentCase cases[] = {
    { "info on a logger", "app", xeltor_level_INFO, "func", "file.c", "42", nullptr, nullptr, nullptr,
        { { "message", "hello" }, { "level", "INFO" }, { "logger", "app" }, { "function", "func" },
            { "file", "file.c" }, { "line", "42" } } },
    { "no call site", "app", xeltor_level_WARN, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        { { "message", "hello" }, { "level", "WARN" }, { "logger", "app" }, { "function", "?" },
            { "file", "?" }, { "line", "?" } } },
    { "no level, no logger", nullptr, nullptr, "f", "g.c", "1", nullptr, nullptr, nullptr,
        { { "message", "hello" }, { "function", "f" }, { "file", "g.c" }, { "line", "1" } } },
    { "with MDC and NDC", "db", xeltor_level_ERROR, "f", "g.c", "7", "user", "alice", "request 9",
        { { "message", "hello" }, { "level", "ERROR" }, { "logger", "db" }, { "mdc", "user=alice;" },
            { "ndc", "request 9" }, { "function", "f" }, { "file", "g.c" }, { "line", "7" } } },
  };
  for (const auto &c : cases)
    {
      // Names the row in the message of a failing check, since the rows share the same lines of
      // code.
      SCOPED_TRACE (c.name);
      if (c.mdc_key)
        xeltor_mdc_put (c.mdc_key, "%s", c.mdc_value);
      if (c.ndc)
        xeltor_ndc_push ("%s", c.ndc);
      XeltorLoggingEvent *event
          = event_at (c.logger, c.level ? c.level () : nullptr, c.function, c.file, c.line, "hello");
      CouchdbDocument *document = format_document (layout, event);
      ASSERT_NE (document, nullptr);
      Parsed p = parse (couchdb_document_get_json_object (document));
      // The parsed copy no longer needs the document, so it can go before the checks; a failing
      // check then leaves nothing behind from it.
      g_object_unref (document);

      Fields expected = c.expected;
      expected["record_type"] = XELTOR_COUCHDB_RECORD_TYPE;
      expected["record_type_version"] = "1.0";
      expected["thread"] = "worker";
      const struct timeval *tv = xeltor_logging_event_get_time_stamp (event);
      // The time stamp is in milliseconds since the epoch: 5 seconds and 123456 microseconds give
      // 5123. The cast comes before the multiplication so that the product is computed in 64 bits
      // whatever the width of time_t.
      expected["timestamp"] = std::to_string (static_cast<gint64> (tv->tv_sec) * 1000 + tv->tv_usec / 1000);
      EXPECT_EQ (p.fields, expected);
      // The members come in a fixed order, absent ones left out.
      std::vector<std::string> order;
      // Builds the expected order by going through the full sequence and keeping the names this
      // row expects. The row without level and logger gives record_type, record_type_version,
      // message, timestamp, thread, function, file, line.
      for (const char *name : { "record_type", "record_type_version", "message", "level", "logger", "mdc",
               "ndc", "timestamp", "thread", "function", "file", "line" })
        if (expected.count (name))
          order.push_back (name);
      EXPECT_EQ (p.order, order);

      // The text form is the same document.
      const char *text = xeltor_layout_format (layout, event);
      ASSERT_NE (text, nullptr);
      EXPECT_EQ (parse_text (text).fields, expected);
      g_object_unref (event);
      // The contexts outlive the event, so what the row set is taken back here; otherwise it would
      // turn up in documents made later on this thread.
      if (c.mdc_key)
        xeltor_mdc_remove (c.mdc_key);
      if (c.ndc)
        xeltor_ndc_clear ();
    }
  g_object_unref (layout);
}

TEST (CouchdbLayout, RefusesOtherLayoutsAndAPlainWriterPrintsJson)
{
  // Expected: another layout is handed to the document writer on purpose.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_CRITICAL, "XELTOR_IS_COUCHDB_LAYOUT");
  GObject *simple = make_object ("XeltorSimpleLayout");
  XeltorLoggingEvent *event = make_event ("app", xeltor_level_INFO (), "hi");
  // The capture surrounds this one call, so the critical message that comes with the null result
  // can be checked by its text.
  testing::internal::CaptureStderr ();
  EXPECT_EQ (format_document (XELTOR_LAYOUT (simple), event), nullptr);
  std::string err = testing::internal::GetCapturedStderr ();
  EXPECT_NE (err.find ("XELTOR_IS_COUCHDB_LAYOUT"), std::string::npos) << err;
  g_object_unref (simple);

  // Any appender can use the layout; each event becomes one JSON text.
  XeltorAppender *capture = capture_appender_new ("json");
  GObject *layout = make_object ("XeltorCouchdbLayout");
  xeltor_appender_set_layout (capture, XELTOR_LAYOUT (layout));
  // The test gives up its own reference here, and the append below relies on the appender keeping
  // the layout alive.
  g_object_unref (layout);
  xeltor_appender_do_append (capture, event);
  // Stops the test on a wrong count, because the next line reads element 0.
  ASSERT_EQ (capture_lines (capture).size (), 1u);
  EXPECT_EQ (parse_text (capture_lines (capture)[0].c_str ()).fields["message"], "hi");
  g_object_unref (capture);
  g_object_unref (event);
}

TEST (CouchdbModule, LoadedByNameFromTheModuleDirectory)
{
  GObject *appender = make_object ("XeltorCouchdbAppender");
  ASSERT_NE (appender, nullptr) << "module not loaded";
  // GLib returns a plug-in for types that a module registered dynamically and null for static
  // ones. The assertion below must pass before the plug-in is cast to read its name.
  GTypePlugin *plugin = g_type_get_plugin (g_type_from_name ("XeltorCouchdbAppender"));
  ASSERT_TRUE (G_IS_TYPE_MODULE (plugin));
  EXPECT_STREQ (G_TYPE_MODULE (plugin)->name, "couchdb");
  // The same plug-in for both types shows that one module supplies the appender and the layout.
  EXPECT_EQ (g_type_get_plugin (g_type_from_name ("XeltorCouchdbLayout")), plugin);
  // A new appender comes with the document layout and needs none.
  XeltorLayout *layout = xeltor_appender_get_layout (XELTOR_APPENDER (appender));
  EXPECT_TRUE (is_couchdb_layout (layout));
  EXPECT_FALSE (xeltor_appender_requires_layout (XELTOR_APPENDER (appender)));
  g_object_unref (appender);
}

// A new appender with the given properties (and a name).
XeltorAppender *
new_appender (const char *name, const char *first_property = nullptr, ...)
{
  // Fetching the repository comes first because the appender's type is found by name, which works
  // only once the module has registered it.
  xeltor_log_manager_get_logger_repository ();
  va_list ap;
  va_start (ap, first_property);
  // Properties are given as name and value pairs and a null name ends the list, so a caller that
  // passes a property must close with nullptr. With no property the first name is null and the
  // list is not read. The caller owns the appender returned.
  GObject *object = g_object_new_valist (g_type_from_name ("XeltorCouchdbAppender"), first_property, ap);
  va_end (ap);
  XeltorAppender *appender = XELTOR_APPENDER (object);
  xeltor_appender_set_name (appender, name);
  return appender;
}

// Appends one INFO event and returns what was written to standard error meanwhile; an empty string
// means that nothing was reported. GoogleTest allows a single capture of a stream at a time, so a
// caller must have ended its own capture of standard error first.
std::string
append_one (XeltorAppender *appender)
{
  XeltorLoggingEvent *event = make_event ("app", xeltor_level_INFO (), "x");
  testing::internal::CaptureStderr ();
  xeltor_appender_do_append (appender, event);
  g_object_unref (event);
  return testing::internal::GetCapturedStderr ();
}

TEST (CouchdbAppender, FailuresAreDiagnosticsAndDropTheEvent)
{
  // Before activation there is no session.
  XeltorAppender *a = new_appender ("early");
  // The whole text is compared, with the appender's name in it, so a second report or an extra
  // line would fail as well.
  EXPECT_EQ (append_one (a), "xeltor:ERROR attempted to append to a disconnected CouchDB appender "
                             "named [early]\n");
  // Every failed event is reported.
  EXPECT_EQ (append_one (a), "xeltor:ERROR attempted to append to a disconnected CouchDB appender "
                             "named [early]\n");
  g_object_unref (a);

  // Without a database name activation warns and nothing is stored.
  const std::string nowhere = "http://127.0.0.1:" + std::to_string (test_support::free_port ());
  // The first nullptr is the value of database-name, the second ends the property list.
  a = new_appender ("nodb", "uri", nowhere.c_str (), "database-name", nullptr, nullptr);
  testing::internal::CaptureStderr ();
  xeltor_appender_activate_options (a);
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
      "xeltor:WARN database not set for CouchDB connection at " + nowhere + "\n");
  EXPECT_EQ (append_one (a), "xeltor:ERROR attempted to append to a CouchDB appender named [nodb] "
                             "without specifying a database\n");
  g_object_unref (a);

  // A server that does not answer: each store fails, the caller goes on.
  a = new_appender ("down", "uri", nowhere.c_str (), nullptr);
  testing::internal::CaptureStderr ();
  xeltor_appender_activate_options (a);
  // Activation stays silent although nothing answers at the address; the failure shows up with the
  // append.
  EXPECT_EQ (testing::internal::GetCapturedStderr (), "");
  std::string err = append_one (a);
  // Searching backwards from position 0 can match at the start alone, so this is a test for a
  // prefix. The reason after the colon comes from the failed request and is left open. The
  // database name is the default, as this appender was given none.
  EXPECT_EQ (err.rfind ("xeltor:ERROR failed to store document in database "
                        "xeltor_messages: ",
                 0),
      0u)
      << err;
  err = append_one (a);
  EXPECT_EQ (err.rfind ("xeltor:ERROR failed to store document in database "
                        "xeltor_messages: ",
                 0),
      0u)
      << err;
  g_object_unref (a);
}

TEST (CouchdbAppender, CredentialsAnswerTheServer)
{
  test_support::CouchPeer peer;
  ASSERT_EQ (peer.start (PYTHON3, COUCH_PEER), "");
  // The peer asks for credentials below /basic.
  const std::string uri = peer.uri () + "/basic";
  // The appender without credentials goes first and shows that the server really refuses; without
  // this the silent append further down would prove little.
  XeltorAppender *plain = new_appender ("plain", "uri", uri.c_str (), "database-name", "db", nullptr);
  xeltor_appender_activate_options (plain);
  std::string err = append_one (plain);
  EXPECT_NE (err.find ("failed to store document in database db: "), std::string::npos) << err;
  g_object_unref (plain);

  // Credentials set on a connected appender apply at once.
  XeltorAppender *a = new_appender ("auth", "uri", uri.c_str (), "database-name", "db", nullptr);
  xeltor_appender_activate_options (a);
  CouchdbCredentials *credentials = couchdb_credentials_new_with_username_and_password ("user", "secret");
  // The credentials are set after activation on purpose, so the append has to pick them up on a
  // session that already exists. The test's own reference is dropped right after.
  g_object_set (a, "credentials", credentials, nullptr);
  g_object_unref (credentials);
  EXPECT_EQ (append_one (a), "");
  g_object_unref (a);
  bool stored = false;
  // One logged request must hold both the POST method and the credentials. Requests that match one
  // of the two, such as those of the appender without credentials, do not count, and a single
  // match is enough.
  for (const std::string &line : peer.requests ())
    stored |= line.find ("\"method\": \"POST\"") != std::string::npos
              && line.find ("\"Basic dXNlcjpzZWNyZXQ=\"") != std::string::npos;
  EXPECT_TRUE (stored);
  peer.stop ();
}

// The server is shared by the whole suite, while the client session is made anew for each test.
// The session is separate from the appender's, so the checks read what the server holds and not
// what the appender believes it sent.
class CouchdbServer : public ::testing::Test {
protected:
  static void
  SetUpTestSuite ()
  {
    // The outcome is kept as text, empty on success, because the start happens once but has to be
    // judged in each test.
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
  }
  void
  TearDown () override
  {
    // GoogleTest runs this also when the set-up stopped at its assertion. The session is still
    // null then, which g_clear_object accepts.
    g_clear_object (&session);
  }
  // Reads back a whole database as parsed copies, so the list and the database object can be freed
  // before the return. The members include those the database adds, such as _id.
  std::vector<Parsed>
  documents (const char *name)
  {
    CouchdbDatabase *db = couchdb_database_new (session, name);
    GError *error = nullptr;
    GSList *list = couchdb_database_get_all_documents (db, &error);
    // The streamed part of the check is evaluated on failure alone, so the message is not read
    // while the error is null.
    EXPECT_EQ (error, nullptr) << error->message;
    g_clear_error (&error);
    std::vector<Parsed> r;
    for (GSList *l = list; l; l = l->next)
      r.push_back (parse (couchdb_document_get_json_object (COUCHDB_DOCUMENT (l->data))));
    couchdb_database_free_document_list (list);
    g_object_unref (db);
    return r;
  }

  static test_support::CouchServer server;
  static std::string start_failure;
  CouchdbSession *session = nullptr;
};
test_support::CouchServer CouchdbServer::server;
std::string CouchdbServer::start_failure;

TEST_F (CouchdbServer, StoresOneDocumentPerEvent)
{
  GError *error = nullptr;
  // The test creates the database itself, because the appender does not do so. A new database is
  // also what makes the activation report 0 documents.
  ASSERT_TRUE (couchdb_session_create_database (session, "events", &error));
  XeltorAppender *a
      = new_appender ("couch", "uri", server.uri ().c_str (), "database-name", "events", nullptr);
  // The connection report is debug output on standard output, so debugging is on during activation
  // and off again before events are appended.
  xeltor_set_internal_debugging (TRUE);
  testing::internal::CaptureStdout ();
  xeltor_appender_activate_options (a);
  EXPECT_EQ (testing::internal::GetCapturedStdout (),
      "xeltor: connected to CouchDB at " + server.uri () + "\nxeltor: events: 0 documents\n");
  xeltor_set_internal_debugging (FALSE);
  // Quotes, back-slashes, control characters and braces in the values
  // arrive as they were logged: each value is a JSON string of its own.
  xeltor_mdc_put ("user", "bob \"o'neil\"");
  // The four messages cover plain text, quotes with a back-slash, control characters followed by
  // text that would close a JSON object, and multi-byte UTF-8.
  const char *messages[] = { "first", "say \"hi\", it's \\ fine", "line\nbreak\ttab\x01 } ] {\"x\":1}",
    "\xc3\xbcml\xc3\xa4ut \xe2\x9c\x93" };
  for (const char *m : messages)
    {
      // The message is passed as an argument of "%s", so nothing in it can be taken for a
      // conversion.
      XeltorLoggingEvent *event = make_event ("app.db", xeltor_level_WARN (), "%s", m);
      testing::internal::CaptureStderr ();
      xeltor_appender_do_append (a, event);
      EXPECT_EQ (testing::internal::GetCapturedStderr (), "");
      g_object_unref (event);
    }
  xeltor_mdc_remove ("user");

  CouchdbDatabaseInfo *info = couchdb_session_get_database_info (session, "events", &error);
  ASSERT_NE (info, nullptr);
  EXPECT_EQ (couchdb_database_info_get_documents_count (info), 4);
  couchdb_database_info_unref (info);
  std::vector<std::string> seen;
  for (const Parsed &p : documents ("events"))
    {
      // A copy is needed because operator[] adds missing names. A member the document lacks then
      // reads as an empty string and fails its comparison.
      Fields f = p.fields;
      seen.push_back (f["message"]);
      EXPECT_EQ (f["record_type"], XELTOR_COUCHDB_RECORD_TYPE);
      EXPECT_EQ (f["level"], "WARN");
      EXPECT_EQ (f["logger"], "app.db");
      EXPECT_EQ (f["mdc"], "user=bob \"o'neil\";");
      EXPECT_EQ (f["file"], "file.c");
      EXPECT_FALSE (f["_id"].empty ());
    }
  // The listing need not follow the order of logging, so both sides are sorted. Duplicates survive
  // sorting, which means a document stored twice still fails.
  std::sort (seen.begin (), seen.end ());
  std::vector<std::string> logged (std::begin (messages), std::end (messages));
  std::sort (logged.begin (), logged.end ());
  EXPECT_EQ (seen, logged);

  // After close the base class refuses events.
  xeltor_appender_close (a);
  std::string err = append_one (a);
  EXPECT_NE (err.find ("attempted to append to closed appender named [couch]"), std::string::npos) << err;
  g_object_unref (a);
  EXPECT_TRUE (couchdb_session_delete_database (session, "events", &error));
}

TEST_F (CouchdbServer, MissingDatabaseIsNotCreated)
{
  XeltorAppender *a
      = new_appender ("absent", "uri", server.uri ().c_str (), "database-name", "absent", nullptr);
  xeltor_set_internal_debugging (TRUE);
  testing::internal::CaptureStderr ();
  testing::internal::CaptureStdout ();
  xeltor_appender_activate_options (a);
  const std::string debug = testing::internal::GetCapturedStdout ();
  EXPECT_EQ (testing::internal::GetCapturedStderr (), "");
  xeltor_set_internal_debugging (FALSE);
  // The start and the end of the debug text are checked separately, since the reason the database
  // could not be read stands between them and is not fixed here. Whether a database exists is
  // decided by the lookup at the end.
  EXPECT_EQ (debug.rfind ("xeltor: connected to CouchDB at " + server.uri () + "\nxeltor: absent: ", 0), 0u)
      << debug;
  EXPECT_TRUE (g_str_has_suffix (debug.c_str (), "\nxeltor: absent: created new database\n")) << debug;
  std::string err = append_one (a);
  EXPECT_EQ (err.rfind ("xeltor:ERROR failed to store document in database absent: ", 0), 0u) << err;
  GError *error = nullptr;
  // A null result is the success here, and the lookup then sets an error that has to be cleared.
  EXPECT_EQ (couchdb_session_get_database_info (session, "absent", &error), nullptr);
  g_clear_error (&error);
  g_object_unref (a);
}

// A password given in the server's address stays out of the diagnostics,
// which still name the server and the user.
TEST_F (CouchdbServer, DiagnosticsLeaveTheAddressPasswordOut)
{
  const std::string uri = server.uri ();
  ASSERT_EQ (uri.rfind ("http://", 0), 0u) << uri;
  const std::string with_login = "http://user:secret@" + uri.substr (7);
  XeltorAppender *a = new_appender ("login", "uri", with_login.c_str (), nullptr);
  xeltor_set_internal_debugging (TRUE);
  // Both streams are captured, as the password must show up in neither the debug text nor the
  // errors.
  testing::internal::CaptureStderr ();
  testing::internal::CaptureStdout ();
  xeltor_appender_activate_options (a);
  const std::string debug = testing::internal::GetCapturedStdout ();
  const std::string err = testing::internal::GetCapturedStderr ();
  xeltor_set_internal_debugging (FALSE);
  EXPECT_EQ (debug.rfind ("xeltor: connected to CouchDB at http://user@" + uri.substr (7), 0), 0u) << debug;
  EXPECT_EQ (debug.find ("secret"), std::string::npos) << debug;
  EXPECT_EQ (err.find ("secret"), std::string::npos) << err;
  g_object_unref (a);
}

} // namespace
