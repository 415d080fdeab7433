/*
 * Opens, closes, copies and refuses LostraveConnection objects, then checks the parsing of
 * authentication types and the loading of the core schema classes. The Providers tests run against
 * each database server that the support code offers, while the plain tests use SQLite files or
 * connections that are meant to fail. Failures are observed in up to three places that need not
 * agree: the connection's error_code and error_text, the caller's GError, and the number of
 * "error" signals. Registered GObject types last as long as the process, so the schema test has to
 * allow for connections opened by earlier tests.
 */
#include <gtest/gtest.h>

#include <glib/gstdio.h>

#include "lostrave_core_dbobject.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
// The swapped connection passes the counter as the callback's first argument, so a plain function
// of one int pointer is enough. The counter must outlive the connection, because dropping the last
// reference can still emit "disconnected".
int
count_signal (LostraveConnection *lorq, const char *name, int *counter)
{
  return (int) g_signal_connect_swapped (lorq, name, G_CALLBACK (+[] (int *n) { (*n)++; }), counter);
}

// The parameter is the database type name. A server with a skip reason skips the test, while one
// that should work but did not start fails it; in both cases the test body does not run.
class Providers : public testing::TestWithParam<const char *> {
protected:
  void
  SetUp () override
  {
    const Server &s = server (GetParam ());
    if (!s.skip_reason.empty ())
      GTEST_SKIP () << s.skip_reason;
    ASSERT_TRUE (s.failure.empty ()) << s.failure;
    // This keeps the address of the object that server() returns by reference, so that object has
    // to stay alive for the whole test.
    srv = &s;
  }
  const Server *srv = nullptr;
};
} // namespace

TEST_P (Providers, OpenCloseReopen)
{
  LostraveConfig *config = config_for (*srv);
  LostraveConnection *lorq = lostrave_connection_new ();
  int connected = 0, disconnected = 0;
  count_signal (lorq, "connected", &connected);
  count_signal (lorq, "disconnected", &disconnected);
  ASSERT_TRUE (lostrave_connection_open_config (lorq, config)) << lorq->error_text;
  EXPECT_TRUE (lostrave_connection_is_connected (lorq));
  EXPECT_EQ (connected, 1);
  // Reopening does not emit "connected": the count is 1 here and goes to 2 only with the second
  // open below.
  EXPECT_TRUE (lostrave_connection_reopen (lorq));

  lostrave_connection_close (lorq);
  EXPECT_FALSE (lostrave_connection_is_connected (lorq));
  EXPECT_EQ (disconnected, 1);

  // The same configuration again reopens the provider connection.
  ASSERT_TRUE (lostrave_connection_open_config (lorq, config));
  EXPECT_TRUE (lostrave_connection_is_connected (lorq));
  EXPECT_EQ (connected, 2);
  EXPECT_TRUE (lostrave_connection_reopen (lorq));

  // Another database is refused.
  LostraveConfig *other = config_for (*srv);
  lostrave_config_set_database_name (other, "another");
  EXPECT_FALSE (lostrave_connection_open_config (lorq, other));
  EXPECT_EQ (lorq->error_code, -14);
  EXPECT_STREQ (
      lorq->error_text, "Critical internal error.Lostrave connection already associated with configuration");
  g_object_unref (other);

  guint n = 0;
  gchar **types = lostrave_connection_list_auth_types (lorq, &n);
  // The array has n entries plus a terminating NULL, hence the look at index 3 for a count of
  // three. The array alone is freed; the strings are not the caller's.
  ASSERT_EQ (n, 3u);
  EXPECT_STREQ (types[0], "Plaintext");
  EXPECT_EQ (types[3], nullptr);
  g_free (types);
  EXPECT_EQ (lostrave_core_auth_type_id_from_name (lorq, "Plaintext"), 1);
  // Names are matched with their case, and 0 means that the type is unknown.
  EXPECT_EQ (lostrave_core_auth_type_id_from_name (lorq, "plaintext"), 0);

  // A copy shares the provider connection.
  LostraveConnection *copy = lostrave_connection_copy (lorq);
  EXPECT_EQ (copy->priv->connection, lorq->priv->connection);
  // The error handler flag is set on the copy and not on the original, although both use the same
  // provider connection.
  EXPECT_TRUE (copy->priv->error_handler_connected);
  EXPECT_FALSE (lorq->priv->error_handler_connected);
  g_object_unref (copy);

  g_object_unref (lorq);
  // One emission came from the explicit close and the other from the final unref. The refused open
  // and the release of the copy added none.
  EXPECT_EQ (disconnected, 2);
  g_object_unref (config);
}

// The "config" property gives out a config with blank user name and password but the real database
// name. Two reads return the same object, each with its own reference, so both are dropped.
TEST_P (Providers, ConfigPropertyHidesCredentials)
{
  LostraveConfig *config = config_for (*srv);
  LostraveConnection *lorq = lostrave_connection_new ();
  ASSERT_TRUE (lostrave_connection_open_config (lorq, config));
  LostraveConfig *a = NULL, *b = NULL;
  g_object_get (lorq, "config", &a, NULL);
  g_object_get (lorq, "config", &b, NULL);
  ASSERT_NE (a, nullptr);
  EXPECT_EQ (a, b);
  EXPECT_STREQ (a->dbuser, "");
  EXPECT_STREQ (a->dbpass, "");
  EXPECT_STREQ (a->database, srv->database.c_str ());
  g_object_unref (a);
  g_object_unref (b);
  g_object_unref (lorq);
  g_object_unref (config);
}

// Runs each Providers test three times, once for each database type name.
INSTANTIATE_TEST_SUITE_P (Databases, Providers, testing::Values ("SQLite", "PostgreSQL", "MySQL"));

TEST (Connection, SqliteDefaultDirectory)
{
  LostraveConfig *config = lostrave_config_new ();
  lostrave_config_set_database_type (config, "SQLite");
  lostrave_config_set_database_name (config, "test");
  g_object_set (config, "sharedir", share_dir ().c_str (), NULL);
  LostraveConnection *lorq = lostrave_connection_new ();
  ASSERT_TRUE (lostrave_connection_open_config (lorq, config)) << lorq->error_text;
  // With no "dbdir" set, the database file is created under the user's home, and the name "test"
  // gets the .db extension.
  EXPECT_TRUE (g_file_test ((home_dir () + "/.lostrave2/data/test.db").c_str (), G_FILE_TEST_IS_REGULAR));
  g_object_unref (lorq);
  g_object_unref (config);
}

// A directory or database name with the connection string's separators
// or escapes names that file and nothing else.
TEST (Connection, SqliteNamesWithSeparatorsStayNames)
{
  // If the path were taken as connection string text, the semicolon would end the value and %41
  // would be decoded to A.
  std::string dir = make_temp_dir ("sqlite-names") + "/a;b%41c";
  ASSERT_EQ (g_mkdir (dir.c_str (), 0700), 0);
  LostraveConfig *config = lostrave_config_new ();
  lostrave_config_set_database_type (config, "SQLite");
  // Spliced in unescaped, this name would end at "x" and switch the .db extension off. The
  // expected file carries the whole text as its name and still ends in .db.
  lostrave_config_set_database_name (config, "x;APPEND_DB_EXTENSION=FALSE");
  g_object_set (config, "dbdir", dir.c_str (), "sharedir", share_dir ().c_str (), NULL);
  LostraveConnection *lorq = lostrave_connection_new ();
  ASSERT_TRUE (lostrave_connection_open_config (lorq, config)) << lorq->error_text;
  EXPECT_TRUE (g_file_test ((dir + "/x;APPEND_DB_EXTENSION=FALSE.db").c_str (), G_FILE_TEST_IS_REGULAR));
  g_object_unref (lorq);
  g_object_unref (config);
}

TEST (Connection, FailedOpenReportsWithoutPassword)
{
  LostraveConfig *config = lostrave_config_new ();
  lostrave_config_set_database_type (config, "PostgreSQL");
  lostrave_config_set_database_host (config, "127.0.0.1");
  // Nothing is expected to listen on port 1, so the open fails quickly and without a real server.
  lostrave_config_set_database_port (config, 1);
  lostrave_config_set_database_name (config, "x");
  lostrave_config_set_database_username (config, "u");
  lostrave_config_set_database_password (config, "hidden-pass");
  g_object_set (config, "sharedir", share_dir ().c_str (), NULL);
  LostraveConnection *lorq = lostrave_connection_new ();
  int errors = 0;
  count_signal (lorq, "error", &errors);
  EXPECT_FALSE (lostrave_connection_open_config (lorq, config));
  EXPECT_EQ (lorq->error_code, -10);
  EXPECT_TRUE (g_str_has_prefix (lorq->error_text, "Not connected to the Lostrave database. "
                                                   "Database [HOST=127.0.0.1;PORT=1;DB_NAME=x]. "))
      << lorq->error_text;
  // The message shows host, port and database name to help the user, but the password must not
  // appear in it.
  EXPECT_EQ (strstr (lorq->error_text, "hidden-pass"), nullptr);
  // One failed open_config emits "error" twice. Opening by name, in OpenByNameTwice, adds two
  // more.
  EXPECT_EQ (errors, 2);
  g_object_unref (lorq);
  g_object_unref (config);
}

// A server database without a password is refused with the same code as a failed connection, -10,
// so the text is what tells the two apart.
TEST (Connection, ServerDatabaseNeedsPassword)
{
  LostraveConfig *config = lostrave_config_new ();
  lostrave_config_set_database_type (config, "MySQL");
  lostrave_config_set_database_host (config, "127.0.0.1");
  g_object_set (config, "sharedir", share_dir ().c_str (), NULL);
  LostraveConnection *lorq = lostrave_connection_new ();
  EXPECT_FALSE (lostrave_connection_open_config (lorq, config));
  EXPECT_EQ (lorq->error_code, -10);
  EXPECT_NE (strstr (lorq->error_text, "No database password configured"), nullptr);
  g_object_unref (lorq);
  g_object_unref (config);
}

TEST (Connection, OpenByNameTwice)
{
  const Server &s = server ("SQLite");
  std::string dir = g_getenv ("LOSTRAVE_ENV_GLOBAL_CONFDIR");
  // The file names its own database and shared directories, because opening by name leaves no
  // chance to set them on a config object first.
  write_file (dir + "/one", "[LostraveDatabase]\nType=SQLite\nName=one\nDatabaseDir=" + s.dbdir
                                + "\n[LostraveDir]\nShareDir=" + share_dir () + "\n");
  LostraveConnection *lorq = lostrave_connection_new ();
  int errors = 0;
  count_signal (lorq, "error", &errors);
  GError *error = NULL;
  ASSERT_TRUE (lostrave_connection_open (lorq, "one", &error));
  // Opening by name associates a config with the connection, so a second open by name is refused
  // even for the same name. The caller's error has code -14 while the connection itself records
  // -20.
  EXPECT_FALSE (lostrave_connection_open (lorq, "one", &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, -14);
  EXPECT_EQ (lorq->error_code, -20);
  EXPECT_STREQ (lorq->error_text, "LostraveConfig already associated with LostraveConnection");
  g_clear_error (&error);
  // Through a file, the same refusal fills the error too.
  EXPECT_FALSE (lostrave_connection_open_from_file (lorq, (dir + "/one").c_str (), &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, -14);
  EXPECT_STREQ (error->message, "LostraveConfig already associated with LostraveConnection");
  EXPECT_EQ (lorq->error_code, -20);
  g_clear_error (&error);
  g_object_unref (lorq);

  // A failing open through a name: the caller's error carries the reason.
  write_file (dir + "/bad", "[LostraveDatabase]\nType=PostgreSQL\nHost=127.0.0.1\nPort=1\n"
                            "Password=x\n[LostraveDir]\nShareDir="
                                + share_dir () + "\n");
  lorq = lostrave_connection_new ();
  errors = 0;
  count_signal (lorq, "error", &errors);
  EXPECT_FALSE (lostrave_connection_open (lorq, "bad", &error));
  ASSERT_NE (error, nullptr);
  // Here the detail goes to the caller's error and the connection keeps just the general sentence.
  // With open_config, which takes no GError, both parts are joined in error_text.
  EXPECT_TRUE (g_str_has_prefix (error->message, "Database [")) << error->message;
  EXPECT_STREQ (lorq->error_text, "Not connected to the Lostrave database.");
  EXPECT_EQ (errors, 4);
  g_clear_error (&error);
  g_object_unref (lorq);
}

// The switches work on a connection that was never opened, and setting two of them leaves the
// other two off.
TEST (Connection, Switches)
{
  LostraveConnection *lorq = lostrave_connection_new ();
  lostrave_connection_enable_quota (lorq, TRUE);
  lostrave_connection_enable_dbus (lorq, TRUE);
  EXPECT_TRUE (lostrave_connection_is_enabled_quota (lorq));
  EXPECT_TRUE (lostrave_connection_is_enabled_dbus (lorq));
  EXPECT_FALSE (lostrave_connection_is_enabled_replication (lorq));
  EXPECT_FALSE (lostrave_connection_is_enabled_workspace (lorq));
  g_object_unref (lorq);
}

namespace {
// An empty xml means that no file is written at all. The message is looked for in the log, also
// when the load is expected to succeed.
struct AuthCase {
  const char *name;
  std::string xml;
  bool ok;
  const char *message;
};

// The namespace declaration the root element must carry; the "no namespace" case is refused for
// lack of it.
const char *const NS = "xmlns=\"http://example.org/lostrave/authentication/types\"";

// Loads the given types file into a connection that is never opened. The caller must unref the
// connection in out, which is set after a refused load too.
bool
load_auth (const std::string &xml, LostraveConnection **out)
{
  std::string dir = make_temp_dir ("auth");
  if (!xml.empty ())
    write_file (dir + "/lostrave_auth_types.xml", xml);
  LostraveConnection *lorq = lostrave_connection_new ();
  // The config is put straight into the private field, and its reference is left to the
  // connection. Its shared directory is a new temporary folder, so no installed types file can be
  // picked up.
  lorq->priv->config = lostrave_config_new ();
  g_object_set (lorq->priv->config, "sharedir", dir.c_str (), NULL);
  GError *error = NULL;
  bool ok = lostrave_core_connection_initialize_auth_types (lorq, &error);
  // A refusal always comes with its error.
  EXPECT_EQ (ok, error == NULL);
  g_clear_error (&error);
  *out = lorq;
  return ok;
}
} // namespace

TEST (AuthTypes, FileFaults)
{
  std::string ns = NS;
  AuthCase cases[] = {
    { "missing", "", false, "authentication types file not found" },
    { "malformed", "<Authentication", false, "Malformed authentication type file" },
    { "wrong root", "<Auth " + ns + "/>", false, "Invalid authentication types file" },
    { "no namespace", "<Authentication/>", false, "Invalid authentication types file" },
    { "duplicate id",
        "<Authentication " + ns
            + "><type name=\"A\"><id>1</id></type><type name=\"B\"><id>1</id></type></Authentication>",
        false, "Invalid, duplicated 1 authentication id" },
    { "duplicate name",
        "<Authentication " + ns
            + "><type name=\"A\"><id>1</id></type><type name=\"A\"><id>2</id></type></Authentication>",
        false, "Invalid, duplicated A authentication type" },
    { "bad id",
        "<Authentication " + ns
            + ">\n<type name=\"Plaintext\"><id>abc</id></type>\n<type "
              "name=\"B\"><id>2</id></type></Authentication>",
        true, "Invalid authentication type id on line 2" },
    { "no name",
        "<Authentication " + ns
            + ">\n\n<type><id>3</id></type><type name=\"B\"><id>2</id><id>5</id></type></Authentication>",
        true, "Invalid authentication type name on line 3" },
  };
  for (const AuthCase &c : cases)
    {
      LibraryLog log;
      LostraveConnection *lorq = NULL;
      EXPECT_EQ (load_auth (c.xml, &lorq), c.ok) << c.name;
      EXPECT_TRUE (log.has (c.message)) << c.name;
      // A bad file is the caller's error, not a programming error.
      EXPECT_FALSE (log.any_at (G_LOG_LEVEL_CRITICAL)) << c.name;
      if (c.ok)
        {
          // The good entry after the dropped one must still be registered, and the Plaintext entry
          // with the id "abc" must not.
          EXPECT_TRUE (lostrave_core_connection_auth_type_by_name (lorq, "B")) << c.name;
          EXPECT_EQ (lostrave_core_connection_auth_type_by_name (lorq, "Plaintext"), FALSE);
        }
      g_object_unref (lorq);
    }
  LostraveConnection *lorq = NULL;
  // When a type has several id elements, the last one counts: 5 is known and 2 is not.
  load_auth (
      "<Authentication " + ns + "><type name=\"B\"><id>2</id><id>5</id></type></Authentication>", &lorq);
  EXPECT_TRUE (lostrave_core_connection_auth_type_by_id (lorq, 5));
  EXPECT_FALSE (lostrave_core_connection_auth_type_by_id (lorq, 2));
  g_object_unref (lorq);
}

TEST (Connection, FirstOpenLoadsCoreSchemaOnce)
{
  // Only a process's first connection reads the schema.
  bool fresh = g_type_from_name ("lostrave_quota") == 0;
  const Server &s = server ("SQLite");
  LostraveConfig *config = config_for (s);
  LostraveConnection *first = lostrave_connection_new ();
  ASSERT_TRUE (lostrave_connection_open_config (first, config)) << first->error_text;
  EXPECT_EQ (first->priv->schema != nullptr, fresh);
  struct {
    const char *classname;
    const char *table;
    std::vector<const char *> properties;
  } classes[] = {
    { "lostrave_quota", "quota",
        { "typename", "limitsgsize", "sgsize", "limittypesize", "typesize", "typerecords" } },
    { "lostrave_person", "person", { "firstname", "lastname" } },
    { "lostrave_parameter", "record_extension", { "domain", "name", "value", "parentguid" } },
    { "lostrave_attachment", "blobs", { "name", "title", "mimetype", "location", "parentguid" } },
  };
  for (auto &c : classes)
    {
      GType t = g_type_from_name (c.classname);
      ASSERT_NE (t, 0u) << c.classname;
      // Peeking does not create a class, it returns NULL unless the class is already in use. The
      // test thus also checks that opening a connection leaves these classes initialized.
      gpointer klass = g_type_class_peek (t);
      ASSERT_NE (klass, nullptr) << c.classname;
      EXPECT_STREQ (lostrave_core_class_get_table (klass), c.table);
      for (const char *p : c.properties)
        EXPECT_NE (g_object_class_find_property (G_OBJECT_CLASS (klass), p), nullptr)
            << c.classname << "." << p;
    }
  // A property name and its column name can differ: "parentguid" is stored in the column
  // "parent_guid".
  EXPECT_STREQ (lostrave_core_class_get_property_colname (
                    g_type_class_peek (g_type_from_name ("lostrave_parameter")), "parentguid"),
      "parent_guid");
  // The C accessor must return the type that the schema registered, not a second one of its own.
  EXPECT_EQ (lostrave_attachment_get_type (), g_type_from_name ("lostrave_attachment"));

  LostraveConnection *second = lostrave_connection_new ();
  ASSERT_TRUE (lostrave_connection_open_config (second, config));
  EXPECT_EQ (second->priv->schema, nullptr);
  g_object_unref (second);
  g_object_unref (first);
  g_object_unref (config);
}
