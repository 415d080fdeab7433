// Databases: opening, pragma properties, hooks and registries.
#include "test-support.h"
#include <glib/gstdio.h>

// The setters of the construct-only file name and mode store the value and
// notify it.
TEST (Database, FileNameAndModeSetters)
{
  GError *err = NULL;
  JaskelDatabase *db
      = jaskel_database_new (NULL, (JaskelFileMode) (JASKEL_FILE_MODE_READ | JASKEL_FILE_MODE_WRITE), &err);
  ASSERT_NE (db, nullptr);
  int notified = 0;
  // Connected without a property name, so every property counts: two file name changes and one
  // mode change give the 3 expected below.
  g_signal_connect_swapped (db, "notify", G_CALLBACK (+[] (int *n) { ++*n; }), &notified);
  jaskel_database_set_filename (db, "other.db");
  EXPECT_STREQ (jaskel_database_get_filename (db), "other.db");
  // NULL stands for the in-memory database, as it does when opening.
  jaskel_database_set_filename (db, NULL);
  EXPECT_STREQ (jaskel_database_get_filename (db), ":memory:");
  jaskel_database_set_mode (db, JASKEL_FILE_MODE_READ);
  EXPECT_EQ (jaskel_database_get_mode (db), JASKEL_FILE_MODE_READ);
  EXPECT_EQ (notified, 3);
  g_object_unref (db);
}

TEST (Database, OpensMemoryAndCreatesFolders)
{
  GError *err = NULL;
  JaskelDatabase *mem
      = jaskel_database_new (NULL, (JaskelFileMode) (JASKEL_FILE_MODE_READ | JASKEL_FILE_MODE_WRITE), &err);
  ASSERT_NE (mem, nullptr);
  EXPECT_STREQ (jaskel_database_get_filename (mem), ":memory:");
  g_object_unref (mem);
  TempDir dir;
  // None of the three folders exists yet. The second open of the same path below covers the case
  // where they do.
  std::string nested = dir.path ("a/b/c/x.db");
  JaskelDatabase *db = open_db (nested, &err);
  ASSERT_NE (db, nullptr) << err->message;
  EXPECT_TRUE (g_file_test (dir.path ("a/b/c").c_str (), G_FILE_TEST_IS_DIR));
  g_object_unref (db);
  db = open_db (nested, &err);
  ASSERT_NE (db, nullptr);
  g_object_unref (db);
  // Read mode alone must not create a missing file, so opening fails.
  db = jaskel_database_new (dir.path ("missing.db").c_str (), JASKEL_FILE_MODE_READ, &err);
  EXPECT_EQ (db, nullptr);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->code, JASKEL_ERROR_CANNOT_OPEN);
  EXPECT_STREQ (err->message, "Unable to open the database file");
  g_clear_error (&err);
  // A regular file sits where a folder is needed, so the failure comes from creating the parent
  // folder, and the message differs from the one above.
  g_file_set_contents (dir.path ("file").c_str (), "x", -1, NULL);
  db = open_db (dir.path ("file/sub/x.db"), &err);
  EXPECT_EQ (db, nullptr);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->code, JASKEL_ERROR_CANNOT_OPEN);
  EXPECT_TRUE (g_str_has_prefix (err->message, "Unable to create parent directory: "));
  g_clear_error (&err);
}

TEST (Database, PragmaProperties)
{
  TempDir dir;
  JaskelDatabase *db = open_db (dir.path ("p.db"));
  ASSERT_NE (db, nullptr);
  // Comes first on purpose: SQLite can switch auto-vacuum on directly only while the database has
  // no tables.
  jaskel_database_set_auto_vacuum (db, JASKEL_AUTO_VACUUM_INCREMENTAL);
  EXPECT_EQ (jaskel_database_get_auto_vacuum (db), JASKEL_AUTO_VACUUM_INCREMENTAL);
  jaskel_database_set_user_version (db, 7);
  EXPECT_EQ (jaskel_database_get_user_version (db), 7);
  // Read through the shell to show that the value went into the file and is not just remembered by
  // the object.
  EXPECT_EQ (sqlite3_shell (dir.path ("p.db"), "PRAGMA user_version;"), "7\n");
  jaskel_database_set_foreign_keys (db, TRUE);
  EXPECT_TRUE (jaskel_database_get_foreign_keys (db));
  jaskel_database_set_synchronous (db, JASKEL_SYNCHRONOUS_MODE_NORMAL);
  EXPECT_EQ (jaskel_database_get_synchronous (db), JASKEL_SYNCHRONOUS_MODE_NORMAL);
  jaskel_database_set_temp_store (db, JASKEL_TEMP_STORE_MODE_MEMORY);
  EXPECT_EQ (jaskel_database_get_temp_store (db), JASKEL_TEMP_STORE_MODE_MEMORY);
  jaskel_database_set_journal_mode (db, JASKEL_JOURNAL_MODE_TRUNCATE);
  EXPECT_EQ (jaskel_database_get_journal_mode (db), JASKEL_JOURNAL_MODE_TRUNCATE);
  jaskel_database_set_locking_mode (db, JASKEL_LOCKING_MODE_NORMAL);
  EXPECT_EQ (jaskel_database_get_locking_mode (db), JASKEL_LOCKING_MODE_NORMAL);
  EXPECT_EQ (jaskel_database_get_encoding (db), JASKEL_ENCODING_UTF_8);
  jaskel_database_set_cache_size (db, 1234);
  EXPECT_EQ (jaskel_database_get_cache_size (db), 1234);
  EXPECT_GT (jaskel_database_get_page_size (db), 0);
  {
    LogCapture log;
    // 3000 lies between 2048 and 4096 and is no power of two, so the setter must log its
    // complaint.
    jaskel_database_set_page_size (db, 3000);
    EXPECT_TRUE (log.contains ("Page size must be a power of two."));
  }
  /* The directory travels as a string literal: quotes stay text. */
  std::string tmp = dir.path ("it's");
  // The folder has to exist, because SQLite rejects a temporary directory it cannot write to.
  g_mkdir (tmp.c_str (), 0700);
  jaskel_database_set_temp_store_directory (db, tmp.c_str ());
  // This getter returns a newly allocated string, unlike the file name getter, whose result is not
  // freed.
  gchar *got = jaskel_database_get_temp_store_directory (db);
  EXPECT_STREQ (got, tmp.c_str ());
  g_free (got);
  gint v = 0;
  // The same value must be reachable through the generic GObject property.
  g_object_get (db, "user-version", &v, NULL);
  EXPECT_EQ (v, 7);
  g_object_unref (db);
}

static void
count_notify (GObject *, GParamSpec *, gpointer data)
{
  (*(int *) data)++;
}

// Records the log size reported at each commit, so the last element belongs to the latest one.
static void
on_wal (JaskelDatabase *, const gchar *, gint pages, gpointer data)
{
  ((std::vector<int> *) data)->push_back (pages);
}

TEST (Database, WalModeAndAutoCheckpoint)
{
  TempDir dir;
  std::string file = dir.path ("w.db");
  JaskelDatabase *db = open_db (file);
  int notified = 0;
  // The detail after "::" limits the handler to this one property, so other changes do not count.
  g_signal_connect (db, "notify::journal-mode", G_CALLBACK (count_notify), &notified);
  std::vector<int> pages;
  g_signal_connect (db, "wal-committed", G_CALLBACK (on_wal), &pages);
  jaskel_database_set_journal_mode (db, JASKEL_JOURNAL_MODE_WAL);
  EXPECT_EQ (notified, 1);
  EXPECT_EQ (jaskel_database_get_journal_mode (db), JASKEL_JOURNAL_MODE_WAL);
  // Zero turns automatic checkpoints off, so each commit adds to the log.
  jaskel_database_set_wal_auto_checkpoint (db, 0);
  GError *err = NULL;
  // A blob of 20000 bytes fills almost five pages of 4096 bytes, hence the expectation of more
  // than 3 pages in the log.
  jaskel_queryable_run (
      JASKEL_QUERYABLE (db), "CREATE TABLE t (x); INSERT INTO t VALUES (randomblob(20000));", &err, NULL);
  ASSERT_EQ (err, nullptr);
  ASSERT_FALSE (pages.empty ());
  int before = pages.back ();
  EXPECT_GT (before, 3);
  /* No checkpoint: the log keeps growing. */
  jaskel_queryable_run (JASKEL_QUERYABLE (db), "INSERT INTO t VALUES (1);", &err, NULL);
  EXPECT_GT (pages.back (), before);
  // The log is already longer than 2 pages, so the next commit triggers a checkpoint. That commit
  // still reports the long log; only the one after it can start over, which is why two inserts
  // follow.
  jaskel_database_set_wal_auto_checkpoint (db, 2);
  jaskel_queryable_run (JASKEL_QUERYABLE (db), "INSERT INTO t VALUES (2);", &err, NULL);
  /* Checkpointed: the next commit starts the log from the front. */
  jaskel_queryable_run (JASKEL_QUERYABLE (db), "INSERT INTO t VALUES (3);", &err, NULL);
  EXPECT_LT (pages.back (), before);
  jaskel_database_wal_checkpoint (db, NULL, &err);
  EXPECT_EQ (err, nullptr);
  g_object_unref (db);
  // The blob row plus the values 1, 2 and 3, counted after the database has been released.
  EXPECT_EQ (sqlite3_shell (file, "SELECT count(*) FROM t;"), "4\n");
}

// Appends row ids in the order of the signals, so a test can compare whole sequences.
static void
on_row_signal (JaskelTable *, gint64 id, gpointer data)
{
  ((std::vector<gint64> *) data)->push_back (id);
}

TEST (Database, TablesAndUpdateHook)
{
  TempDir dir;
  JaskelDatabase *db = open_db (dir.path ("h.db"));
  GError *err = NULL;
  jaskel_queryable_run (JASKEL_QUERYABLE (db),
      "CREATE TABLE a (x); CREATE TABLE b (y); CREATE INDEX ia ON a (x); CREATE TABLE c (z INTEGER PRIMARY "
      "KEY AUTOINCREMENT);",
      &err, NULL);
  GHashTable *tables = jaskel_database_get_tables (db, &err);
  ASSERT_NE (tables, nullptr);
  // Only a, b and c count. The index and sqlite_sequence, which SQLite creates for AUTOINCREMENT,
  // must stay out of the map.
  EXPECT_EQ (g_hash_table_size (tables), 3u);
  EXPECT_TRUE (g_hash_table_contains (tables, "a"));
  EXPECT_FALSE (g_hash_table_contains (tables, "ia"));
  EXPECT_FALSE (g_hash_table_contains (tables, "sqlite_sequence"));
  // The lookup must give the very object held in the map, not a second one for the same table.
  JaskelTable *a1 = jaskel_database_get_table (db, "a", &err);
  EXPECT_EQ (a1, (JaskelTable *) g_hash_table_lookup (tables, "a"));
  // A separately created object for the same table compares as different, yet must receive the
  // same row signals.
  JaskelTable *a2 = jaskel_table_new (JASKEL_QUERYABLE (db), "a");
  EXPECT_NE (jaskel_table_compare (a1, a2), 0);
  std::vector<gint64> ins1, mod1, mod2, del1, other;
  g_signal_connect (a1, "row-inserted", G_CALLBACK (on_row_signal), &ins1);
  g_signal_connect (a1, "row-modified", G_CALLBACK (on_row_signal), &mod1);
  g_signal_connect (a2, "row-modified", G_CALLBACK (on_row_signal), &mod2);
  g_signal_connect (a1, "row-deleted", G_CALLBACK (on_row_signal), &del1);
  JaskelTable *b = (JaskelTable *) g_hash_table_lookup (tables, "b");
  g_signal_connect (b, "row-inserted", G_CALLBACK (on_row_signal), &other);
  // The first row of an empty table gets row id 1, and the update and delete hit that same row, so
  // each list holds a single 1.
  jaskel_queryable_run (JASKEL_QUERYABLE (db),
      "INSERT INTO a VALUES (1); UPDATE a SET x = 2; DELETE FROM a WHERE x = 2;", &err, NULL);
  EXPECT_EQ (ins1, std::vector<gint64> ({ 1 }));
  EXPECT_EQ (mod1, std::vector<gint64> ({ 1 }));
  EXPECT_EQ (mod2, std::vector<gint64> ({ 1 }));
  EXPECT_EQ (del1, std::vector<gint64> ({ 1 }));
  EXPECT_TRUE (other.empty ());
  // After a2 is released only a1 may hear of the next update: mod1 grows to 2 entries while mod2
  // stays at 1.
  g_object_unref (a2);
  jaskel_queryable_run (JASKEL_QUERYABLE (db), "INSERT INTO a VALUES (1); UPDATE a SET x = 3;", &err, NULL);
  EXPECT_EQ (mod1.size (), 2u);
  EXPECT_EQ (mod2.size (), 1u);
  // a1 carries a reference of its own besides the one in the map, so both are dropped.
  g_object_unref (a1);
  g_hash_table_unref (tables);
  g_object_unref (db);
}

// The text is copied into a std::string, so it stays valid after the signal has ended.
static void
collect_sql (JaskelDatabase *, const gchar *sql, gpointer data)
{
  ((std::vector<std::string> *) data)->push_back (sql);
}

/* Every statement started after a handler was connected is told of, on a
 * connection that ran statements before, and also those started on the
 * SQLite connection that the database hands out. */
TEST (Database, SqlExecutedReachesLateListeners)
{
  TempDir dir;
  // The SQLite connection is handed out once before and once after the handler is connected,
  // because the order must not matter.
  for (bool handle_first : { false, true })
    {
      SCOPED_TRACE (
          handle_first ? "connection taken before connecting" : "connection taken after connecting");
      JaskelDatabase *db = open_db (dir.path (handle_first ? "l1.db" : "l2.db"));
      ASSERT_NE (db, nullptr);
      GError *err = NULL;
      // Runs a statement before anyone listens, so the handler really is a late one.
      jaskel_queryable_run (JASKEL_QUERYABLE (db), "CREATE TABLE t (x);", &err, NULL);
      ASSERT_EQ (err, nullptr);
      sqlite3 *handle = handle_first ? jaskel_database_get_sqlite_db (db) : NULL;
      std::vector<std::string> sql;
      g_signal_connect (db, "sql-executed", G_CALLBACK (collect_sql), &sql);
      if (!handle_first)
        handle = jaskel_database_get_sqlite_db (db);
      // Goes straight to SQLite, past the library's own calls, and must still be reported.
      ASSERT_EQ (sqlite3_exec (handle, "INSERT INTO t VALUES (1)", NULL, NULL, NULL), SQLITE_OK);
      jaskel_queryable_run (JASKEL_QUERYABLE (db), "INSERT INTO t VALUES (2);", &err, NULL);
      ASSERT_EQ (err, nullptr);
      /* run() wraps its statements in a savepoint of its own. */
      std::vector<std::string> inserts;
      // Searching backwards from position 0 can match only at the start, so this keeps statements
      // that begin with INSERT.
      for (const std::string &s : sql)
        if (s.rfind ("INSERT", 0) == 0)
          inserts.push_back (s);
      // Order and exact text are both checked: the first statement was passed without a semicolon,
      // the second with one.
      EXPECT_EQ (
          inserts, (std::vector<std::string>{ "INSERT INTO t VALUES (1)", "INSERT INTO t VALUES (2);" }));
      g_object_unref (db);
    }
}

// Returns a newly allocated value that this function does not free. The number travels inside the
// data pointer itself, so nothing has to be kept alive for it.
static GValue *
const_function (JaskelUserFunctionContext *, GValueArray *, gpointer data, GError **)
{
  GValue *v = g_new0 (GValue, 1);
  g_value_init (v, G_TYPE_INT);
  g_value_set_int (v, GPOINTER_TO_INT (data));
  return v;
}

// Registering the same name again replaces the function, so F() gives 2 and not 1.
TEST (Database, FunctionRegistry)
{
  JaskelDatabase *db = open_db (":memory:");
  jaskel_database_register_scalar_function (db, "F", 0, const_function, GINT_TO_POINTER (1));
  jaskel_database_register_scalar_function (db, "F", 0, const_function, GINT_TO_POINTER (2));
  GError *err = NULL;
  JaskelQueryResult *r = jaskel_queryable_execute (JASKEL_QUERYABLE (db), "SELECT F()", &err, NULL);
  ASSERT_NE (r, nullptr);
  EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (r), 0, &err), 2);
  // The result is released first, because SQLite refuses to delete a function while a statement is
  // still running.
  g_object_unref (r);
  jaskel_database_unregister_function (db, "F");
  // With the function gone, the same SQL must fail with an error and no result.
  r = jaskel_queryable_execute (JASKEL_QUERYABLE (db), "SELECT F()", &err, NULL);
  EXPECT_EQ (r, nullptr);
  EXPECT_NE (err, nullptr);
  g_clear_error (&err);
  g_object_unref (db);
}

// NULL sorts before any database, and a database equals itself.
TEST (Database, Ordering)
{
  JaskelDatabase *a = open_db (":memory:");
  JaskelDatabase *b = open_db (":memory:");
  EXPECT_EQ (jaskel_database_compare (a, a), 0);
  EXPECT_EQ (jaskel_database_compare (NULL, a), -1);
  EXPECT_EQ (jaskel_database_compare (a, NULL), 1);
  // Two databases are ordered by address, so the expected sign depends on where they were
  // allocated.
  EXPECT_EQ (jaskel_database_compare (a, b), a < b ? -1 : 1);
  g_object_unref (a);
  g_object_unref (b);
}

TEST (Database, EnvironmentModes)
{
  TempDir dir;
  g_setenv ("JASKEL_JOURNAL_MODE", "truncate", TRUE);
  g_setenv ("JASKEL_SYNCHRONOUS_MODE", "off", TRUE);
  JaskelDatabase *db = open_db (dir.path ("e.db"));
  // Unset right after opening, so the modes checked below must have been taken over during the
  // open, and later tests do not inherit them.
  g_unsetenv ("JASKEL_JOURNAL_MODE");
  g_unsetenv ("JASKEL_SYNCHRONOUS_MODE");
  EXPECT_EQ (jaskel_database_get_journal_mode (db), JASKEL_JOURNAL_MODE_TRUNCATE);
  EXPECT_EQ (jaskel_database_get_synchronous (db), JASKEL_SYNCHRONOUS_MODE_OFF);
  g_object_unref (db);
}

TEST (Database, IncrementalVacuumAndLastInsertId)
{
  JaskelDatabase *db = open_db (":memory:");
  GError *err = NULL;
  jaskel_queryable_run (JASKEL_QUERYABLE (db),
      "CREATE TABLE t (x); INSERT INTO t VALUES (1); INSERT INTO t VALUES (2);", &err, NULL);
  // Row ids in a new table start at 1, so the second insert reports 2.
  EXPECT_EQ (jaskel_database_get_last_insert_id (db), 2);
  // No page is free to give back here; the call must still finish without an error.
  jaskel_database_incremental_vacuum (db, 1, &err);
  EXPECT_EQ (err, nullptr);
  g_object_unref (db);
}
