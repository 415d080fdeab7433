// Versioned databases and profiling.
#include "test-support.h"
#include <atomic>
#include <glib/gstdio.h>
#include <thread>

// Opens versioned databases over schema directories written by the tests, and checks that executed
// statements are recorded in a profiling database. Fixture tests write Create.sql and
// Update-to-N.sql files, then construct the database, which runs the scripts. Most scripts add
// their step name to a table called log, so its contents show what ran and in which order. Results
// are read from the file with the sqlite3 shell, apart from the library's own connection. Scripts
// can be rewritten between two opens to play a schema that grows or is mended.
class VersionedTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    schema = dir.path ("schema");
    // The directory has to exist before script can write into it; v.db is only named here and
    // comes into being at the first open.
    g_mkdir (schema.c_str (), 0700);
    file = dir.path ("v.db");
  }
  void
  script (const std::string &name, const std::string &text)
  {
    // Replaces the whole file, so a second call with the same name swaps the script.
    g_file_set_contents ((schema + "/" + name).c_str (), text.c_str (), -1, NULL);
  }
  int
  open_version (LogCapture *log = nullptr)
  {
    (void) log;
    // The scripts run inside this constructor. With NULL for the error, failures show only in the
    // log and in the version returned.
    JaskelVersionedDatabase *db = jaskel_versioned_database_new (file.c_str (), schema.c_str (), NULL);
    int v = jaskel_database_get_user_version (JASKEL_DATABASE (db));
    // Drops the only reference held here before the caller inspects the file with the shell.
    g_object_unref (db);
    return v;
  }
  std::string
  log_of ()
  {
    // The shell ends its output with a newline, so steps create and 2 read "create,2\n"; an empty
    // table gives a NULL and thus a bare "\n".
    return sqlite3_shell (file, "SELECT group_concat(step) FROM log;");
  }
  TempDir dir;
  std::string schema, file;
};

TEST_F (VersionedTest, CreatesAndUpgradesInOrder)
{
  script ("Create.sql", "CREATE TABLE log (step TEXT);\nINSERT INTO log VALUES ('create');\n");
  script ("Update-to-2.sql", "INSERT INTO log VALUES ('2');\n");
  script ("Update-to-3.sql", "INSERT INTO log VALUES ('3');\n");
  EXPECT_EQ (open_version (), 3);
  EXPECT_EQ (log_of (), "create,2,3\n");
  // At version 3 no script is left to run, so the log must not grow.
  EXPECT_EQ (open_version (), 3);
  EXPECT_EQ (log_of (), "create,2,3\n");
  script ("Update-to-4.sql", "INSERT INTO log VALUES ('4');\n");
  // Only the step from 3 to 4 runs; the earlier rows appear once.
  EXPECT_EQ (open_version (), 4);
  EXPECT_EQ (log_of (), "create,2,3,4\n");
  JaskelVersionedDatabase *db = jaskel_versioned_database_new (file.c_str (), schema.c_str (), NULL);
  EXPECT_STREQ (jaskel_versioned_database_get_schema (db), schema.c_str ());
  g_object_unref (db);
}

TEST_F (VersionedTest, MissingCreationScriptAndGaps)
{
  // With no Create.sql, this update has to make the log table itself.
  script ("Update-to-2.sql", "CREATE TABLE log (step TEXT); INSERT INTO log VALUES ('2');\n");
  script ("Update-to-4.sql", "INSERT INTO log VALUES ('4');\n");
  LogCapture log;
  // The absent creation script is logged but does not stop the update to 2. The upgrade then ends
  // at the gap: without a script for 3, the one for 4 is not run.
  EXPECT_EQ (open_version (), 2);
  EXPECT_TRUE (log.contains ("Unable to run creation script `"));
  EXPECT_EQ (log_of (), "2\n");
}

/* A creation script that fails leaves nothing of itself and the version
 * at 0, and no update runs on the empty database; once the script is
 * mended, the next open creates and upgrades it. */
TEST_F (VersionedTest, FailingCreationScriptRunsAgainAtTheNextOpen)
{
  // The first statement succeeds and the second fails, so the log table has to be undone as well.
  script ("Create.sql", "CREATE TABLE log (step TEXT);\nINSERT INTO nowhere VALUES ('create');\n");
  script ("Update-to-2.sql", "INSERT INTO log VALUES ('2');\n");
  {
    LogCapture log;
    EXPECT_EQ (open_version (), 0);
    EXPECT_TRUE (log.contains ("Unable to run creation script `"));
    EXPECT_FALSE (log.contains ("Unable to run update script `"));
  }
  // No row in sqlite_master means that no table survived.
  EXPECT_EQ (sqlite3_shell (file, "SELECT count(*) FROM sqlite_master;"), "0\n");
  script ("Create.sql", "CREATE TABLE log (step TEXT);\nINSERT INTO log VALUES ('create');\n");
  EXPECT_EQ (open_version (), 2);
  EXPECT_EQ (log_of (), "create,2\n");
}

// The first failure of the construction also comes back in the error; the
// database comes back all the same, at the version it reached.
TEST_F (VersionedTest, FailuresComeBackInTheError)
{
  // A creation failure stays at version 0, an update failure at 1, the version Create.sql gave; a
  // null message_start means no error is expected.
  const struct {
    const char *name;
    const char *create, *update;
    int version;
    const char *message_start;
  } cases[] = {
    { "fine", "CREATE TABLE log (step TEXT);\n", "INSERT INTO log VALUES ('2');\n", 2, nullptr },
    { "creation fails", "INSERT INTO nowhere VALUES (1);\n", "INSERT INTO log VALUES ('2');\n", 0,
        "SQL error" },
    { "update fails", "CREATE TABLE log (step TEXT);\n", "INSERT INTO nowhere VALUES (1);\n", 1,
        "SQL error" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.name);
      // Each case needs a new database: a file left at version 2 by the first case would have no
      // script to run.
      g_remove (file.c_str ());
      script ("Create.sql", c.create);
      script ("Update-to-2.sql", c.update);
      LogCapture log;
      GError *err = NULL;
      JaskelVersionedDatabase *db = jaskel_versioned_database_new (file.c_str (), schema.c_str (), &err);
      ASSERT_NE (db, nullptr);
      EXPECT_EQ (jaskel_database_get_user_version (JASKEL_DATABASE (db)), c.version);
      if (c.message_start == nullptr)
        EXPECT_EQ (err, nullptr);
      else
        {
          ASSERT_NE (err, nullptr);
          EXPECT_EQ (err->domain, JASKEL_ERROR);
          EXPECT_NE (strstr (err->message, c.message_start), nullptr) << err->message;
        }
      g_clear_error (&err);
      g_object_unref (db);
    }
}

TEST_F (VersionedTest, FailingUpdateRollsBackTheWholeUpgrade)
{
  script ("Create.sql", "CREATE TABLE log (step TEXT);\n");
  script ("Update-to-2.sql", "INSERT INTO log VALUES ('2');\n");
  script ("Update-to-3.sql", "INSERT INTO nowhere VALUES ('3');\n");
  LogCapture log;
  // The update to 2 succeeded but is undone with the failing one to 3, so the version falls back
  // to 1 and the log is empty.
  EXPECT_EQ (open_version (), 1);
  EXPECT_TRUE (log.contains ("Unable to run update script `"));
  EXPECT_EQ (log_of (), "\n");
  script ("Update-to-3.sql", "INSERT INTO log VALUES ('3');\n");
  // Both updates run this time, and step 2 appears once because its first row was rolled back.
  EXPECT_EQ (open_version (), 3);
  EXPECT_EQ (log_of (), "2,3\n");
}

/* An update script whose error makes SQLite roll back the whole upgrade
 * leaves the database at its committed version, and the database stays
 * usable: what is written to it afterwards reaches the file. */
TEST_F (VersionedTest, UpdateAbortedBySQLiteLeavesDatabaseUsable)
{
  // ON CONFLICT ROLLBACK makes a duplicate end the whole transaction inside SQLite, not just the
  // failing statement.
  script ("Create.sql",
      "CREATE TABLE log (step TEXT); CREATE TABLE u (a INTEGER UNIQUE ON CONFLICT ROLLBACK);\n");
  script ("Update-to-2.sql", "INSERT INTO log VALUES ('2');\n");
  // The second insert of 1 triggers that rollback, so neither the row of version 2 nor the first 1
  // may survive.
  script ("Update-to-3.sql",
      "INSERT INTO u VALUES (1);\nINSERT INTO u VALUES (1);\nINSERT INTO log VALUES ('3');\n");
  LogCapture log;
  JaskelVersionedDatabase *vdb = jaskel_versioned_database_new (file.c_str (), schema.c_str (), NULL);
  JaskelDatabase *db = JASKEL_DATABASE (vdb);
  EXPECT_TRUE (log.contains ("Unable to run update script `"));
  EXPECT_EQ (jaskel_database_get_user_version (db), 1);
  /* Another thread gets the database: the upgrade left no one holding it. */
  std::atomic<bool> done (false);
  GError *err = NULL;
  // The write runs in its own thread so that a lock still held blocks that thread and not the
  // test, which polls done.
  std::thread writer ([&] {
    jaskel_queryable_run (JASKEL_QUERYABLE (db), "INSERT INTO log VALUES ('later');", &err, NULL);
    done = true;
  });
  // Waits at most 1000 times 10 ms, about 10 seconds.
  for (int i = 0; i < 1000 && !done; i++)
    g_usleep (10000);
  if (!done)
    {
      ADD_FAILURE () << "the database stayed locked after the failed upgrade";
      // Destroying a thread that is still joinable would terminate the process.
      writer.detach ();
      return;
    }
  // Joining first makes the thread's write to err visible here.
  writer.join ();
  EXPECT_EQ (err, nullptr);
  // Version 1, the late row alone in log, and nothing in u.
  EXPECT_EQ (sqlite3_shell (
                 file, "PRAGMA user_version; SELECT group_concat(step) FROM log; SELECT count(*) FROM u;"),
      "1\nlater\n0\n");
  g_object_unref (vdb);
}

TEST (Profiling, RecordsExecutedStatements)
{
  TempDir dir;
  std::string prof = dir.path ("prof.db");
  GError *err = NULL;
  JaskelProfilingDatabase *p = jaskel_profiling_database_new (prof.c_str (), &err);
  ASSERT_NE (p, nullptr) << (err ? err->message : "");
  JaskelDatabase *db = open_db (dir.path ("d.db"));
  // Handing over a profiling database also switches profiling on.
  jaskel_database_set_profiling_data (db, p);
  EXPECT_TRUE (jaskel_database_get_enable_profiling (db));
  JaskelQueryResult *r = jaskel_queryable_execute (JASKEL_QUERYABLE (db), "SELECT 42;", &err, NULL);
  g_object_unref (r);
  // The profiling database is itself queryable; a count of 1 means the statement was recorded
  // exactly once.
  r = jaskel_queryable_execute (
      JASKEL_QUERYABLE (p), "SELECT count(*), max(sql) FROM queries WHERE sql = 'SELECT 42;'", &err, NULL);
  ASSERT_NE (r, nullptr);
  EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (r), 0, &err), 1);
  g_object_unref (r);
  // Switching profiling off also lets go of the profiling database.
  jaskel_database_set_enable_profiling (db, FALSE);
  EXPECT_EQ (jaskel_database_get_profiling_data (db), nullptr);
  g_object_unref (db);
  /* Recording left nothing that keeps the profiling database alive. */
  gpointer alive = p;
  // GObject sets alive to NULL when p goes away, so any leftover reference would keep it non-NULL
  // after the unref.
  g_object_add_weak_pointer (G_OBJECT (p), &alive);
  g_object_unref (p);
  EXPECT_EQ (alive, nullptr);
  EXPECT_EQ (sqlite3_shell (prof, "SELECT count(*) FROM queries WHERE sql = 'SELECT 42;';"), "1\n");
}

TEST (Profiling, EnvironmentAndPrivateDatabase)
{
  TempDir dir;
  std::string prof = dir.path ("env-prof.db");
  g_setenv ("JASKEL_PROFILING_DATA", prof.c_str (), TRUE);
  JaskelDatabase *db = open_db (dir.path ("d.db"));
  // The variable matters only while the database opens; unsetting it keeps it from reaching db2
  // below.
  g_unsetenv ("JASKEL_PROFILING_DATA");
  ASSERT_NE (jaskel_database_get_profiling_data (db), nullptr);
  GError *err = NULL;
  g_object_unref (jaskel_queryable_execute (JASKEL_QUERYABLE (db), "SELECT 7;", &err, NULL));
  g_object_unref (db);
  EXPECT_EQ (sqlite3_shell (prof, "SELECT count(*) FROM queries WHERE sql = 'SELECT 7;';"), "1\n");
  JaskelDatabase *db2 = open_db (":memory:");
  // With no profiling database given and the variable unset, enabling must supply one of its own.
  jaskel_database_set_enable_profiling (db2, TRUE);
  EXPECT_NE (jaskel_database_get_profiling_data (db2), nullptr);
  g_object_unref (db2);
}

TEST_F (VersionedTest, UnopenableFileIsLoggedNotFatal)
{
  script ("Create.sql", "CREATE TABLE log (step TEXT);\n");
  std::string blocker = dir.path ("blocker");
  g_file_set_contents (blocker.c_str (), "x", -1, NULL);
  // blocker is a regular file, so the parent directory blocker/sub cannot be created.
  std::string bad = blocker + "/sub/v.db";
  LogCapture log;
  GError *err = NULL;
  JaskelVersionedDatabase *db = jaskel_versioned_database_new (bad.c_str (), schema.c_str (), &err);
  ASSERT_NE (db, nullptr);
  EXPECT_TRUE (log.contains ("Unable to initialize versioned database: Unable to create parent directory: "));
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->code, JASKEL_ERROR_CANNOT_OPEN);
  g_clear_error (&err);
  g_object_unref (db);
  // For the same path this constructor returns NULL, whereas the versioned one returns an object
  // along with the error.
  JaskelProfilingDatabase *p = jaskel_profiling_database_new (bad.c_str (), &err);
  EXPECT_EQ (p, nullptr);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->code, JASKEL_ERROR_CANNOT_OPEN);
  g_clear_error (&err);
}
