// Online backups.
#include "test-support.h"

// Copies one real database file to another through the backup API and checks the result from
// outside with sqlite3_shell. The fixture opens a source and a destination in a temporary folder
// for each test, and fill gives the source a table of known size. The tests count "stepped"
// signals against pages, then cover attached databases, asynchronous and cancelled runs, locked
// files and writes made during a copy. Asynchronous tests pass a Done struct to the callback and
// wait until its flag is set.
class BackupTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    src = open_db (dir.path ("src.db"));
    dst = open_db (dir.path ("dst.db"));
  }
  // Runs before the fixture's members are destroyed, so both references are dropped while the
  // temporary folder still exists.
  void
  TearDown () override
  {
    g_object_unref (src);
    g_object_unref (dst);
  }
  // Each row carries 3000 random bytes. With SQLite's default pages of 4096 bytes two such rows do
  // not fit on one page, so the page count grows at least with the number of rows.
  void
  fill (int blobs)
  {
    GError *err = NULL;
    jaskel_queryable_run (JASKEL_QUERYABLE (src), "CREATE TABLE t (x);", &err, NULL);
    for (int i = 0; i < blobs; i++)
      jaskel_queryable_run (JASKEL_QUERYABLE (src), "INSERT INTO t VALUES (randomblob(3000));", &err, NULL);
    ASSERT_EQ (err, nullptr);
  }
  TempDir dir;
  JaskelDatabase *src = nullptr, *dst = nullptr;
};

TEST_F (BackupTest, OnePageOneStep)
{
  GError *err = NULL;
  JaskelBackup *b = jaskel_backup_new (src, dst, &err);
  ASSERT_NE (b, nullptr);
  // SQLite fills in the page counts during a step, so they are still 0 before the first one.
  EXPECT_EQ (jaskel_backup_get_total_pages (b), 0);
  int steps = 0;
  // The unary plus turns the lambda into a plain function pointer that G_CALLBACK can cast. The
  // swapped connection passes &steps as the first argument.
  g_signal_connect_swapped (b, "stepped", G_CALLBACK (+[] (int *n) { (*n)++; }), &steps);
  jaskel_backup_execute (b, &err);
  EXPECT_EQ (err, nullptr);
  EXPECT_EQ (steps, 1);
  g_object_unref (b);
}

TEST_F (BackupTest, EveryPageSignalled)
{
  fill (10);
  int pages = jaskel_database_get_page_count (src);
  // Guards the comparison below: with a single page, one signal for the whole copy would pass as
  // well.
  ASSERT_GT (pages, 5);
  GError *err = NULL;
  JaskelBackup *b = jaskel_backup_new (src, dst, &err);
  int steps = 0;
  g_signal_connect_swapped (b, "stepped", G_CALLBACK (+[] (int *n) { (*n)++; }), &steps);
  jaskel_backup_execute (b, &err);
  EXPECT_EQ (err, nullptr);
  EXPECT_EQ (steps, pages);
  EXPECT_EQ (jaskel_backup_get_remaining_pages (b), 0);
  EXPECT_EQ (jaskel_backup_get_total_pages (b), pages);
  g_object_unref (b);
  EXPECT_EQ (sqlite3_shell (dir.path ("dst.db"), "SELECT count(*) FROM t;"), "10\n");
}

// A NULL source name is accepted and read back as NULL. The rows must arrive in the attached file,
// which is why other.db is queried and not dst.db.
TEST_F (BackupTest, AttachedDestinationByName)
{
  fill (1);
  GError *err = NULL;
  std::string other = dir.path ("other.db");
  std::string sql = "ATTACH DATABASE '" + other + "' AS other;";
  JaskelQueryResult *r = jaskel_queryable_execute (JASKEL_QUERYABLE (dst), sql.c_str (), &err, NULL);
  ASSERT_NE (r, nullptr);
  g_object_unref (r);
  JaskelBackup *b = jaskel_backup_new_with_db_names (src, NULL, dst, "other", &err);
  ASSERT_NE (b, nullptr);
  EXPECT_EQ (jaskel_backup_get_source_db_name (b), nullptr);
  jaskel_backup_execute (b, &err);
  EXPECT_EQ (err, nullptr);
  g_object_unref (b);
  EXPECT_EQ (sqlite3_shell (other, "SELECT count(*) FROM t;"), "1\n");
  // An unknown database name already fails when the backup is created, not when it is executed.
  b = jaskel_backup_new_with_db_names (src, NULL, dst, "nowhere", &err);
  EXPECT_EQ (b, nullptr);
  EXPECT_NE (err, nullptr);
  g_clear_error (&err);
}

// Lives on the test's stack, so the test has to wait for the callback before it leaves the scope.
struct Done {
  bool done = false;
  GError *error = NULL;
};

// The flag is set last, so a test that sees done also finds the error filled in.
static void
backup_done (GObject *src, GAsyncResult *res, gpointer data)
{
  Done *d = (Done *) data;
  jaskel_backup_execute_finish (JASKEL_BACKUP (src), res, &d->error);
  d->done = true;
}

TEST_F (BackupTest, AsyncAndCancelled)
{
  fill (5);
  GError *err = NULL;
  JaskelBackup *b = jaskel_backup_new (src, dst, &err);
  Done d;
  int steps = 0;
  g_signal_connect_swapped (b, "stepped", G_CALLBACK (+[] (int *n) { (*n)++; }), &steps);
  jaskel_backup_execute_async (b, NULL, backup_done, &d);
  // Nothing may be signalled before the asynchronous call has returned.
  EXPECT_EQ (steps, 0);
  ASSERT_TRUE (run_until (d.done));
  EXPECT_EQ (d.error, nullptr);
  EXPECT_EQ (steps, jaskel_database_get_page_count (src));
  g_object_unref (b);

  // A fresh destination, so the cancelled run does not depend on what the first copy left behind.
  JaskelDatabase *third = open_db (dir.path ("third.db"));
  b = jaskel_backup_new (src, third, &err);
  GCancellable *c = g_cancellable_new ();
  // Cancelled before the start, so the operation must end with an error and without a single step.
  g_cancellable_cancel (c);
  Done d2;
  steps = 0;
  g_signal_connect_swapped (b, "stepped", G_CALLBACK (+[] (int *n) { (*n)++; }), &steps);
  jaskel_backup_execute_async (b, c, backup_done, &d2);
  ASSERT_TRUE (run_until (d2.done));
  ASSERT_NE (d2.error, nullptr);
  EXPECT_EQ (d2.error->code, JASKEL_ERROR_INTERRUPTED);
  EXPECT_STREQ (d2.error->message, "Operation interrupted");
  g_clear_error (&d2.error);
  EXPECT_EQ (steps, 0);
  g_object_unref (c);
  g_object_unref (b);
  g_object_unref (third);
}

TEST_F (BackupTest, LockedDestinationReportsBusy)
{
  fill (3);
  /* Another connection holds the destination's write lock. */
  sqlite3 *other = NULL;
  ASSERT_EQ (sqlite3_open (dir.path ("dst.db").c_str (), &other), SQLITE_OK);
  // BEGIN EXCLUSIVE keeps the file locked until the COMMIT at the end of the test.
  ASSERT_EQ (sqlite3_exec (
                 other, "CREATE TABLE x (y); BEGIN EXCLUSIVE; INSERT INTO x VALUES (1);", NULL, NULL, NULL),
      SQLITE_OK);
  // With no busy timeout SQLite reports the lock at once instead of waiting for it.
  sqlite3_busy_timeout (jaskel_database_get_sqlite_db (dst), 0);
  GError *err = NULL;
  JaskelBackup *b = jaskel_backup_new (src, dst, &err);
  // Creating the backup succeeds despite the lock; only executing it runs into the error.
  ASSERT_NE (b, nullptr);
  jaskel_backup_execute (b, &err);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->code, JASKEL_ERROR_DATABASE_LOCKED);
  g_clear_error (&err);
  g_object_unref (b);
  sqlite3_exec (other, "COMMIT;", NULL, NULL, NULL);
  sqlite3_close (other);
}

TEST_F (BackupTest, DatabaseBackupOfLiveDatabase)
{
  fill (4);
  GError *err = NULL;
  // The test does not create the "copies" folder itself; the backup is expected to do so.
  std::string copy = dir.path ("copies/copy.db");
  jaskel_database_backup (src, copy.c_str (), &err);
  EXPECT_EQ (err, nullptr);
  EXPECT_EQ (sqlite3_shell (copy, "SELECT count(*) FROM t;"), "4\n");
  Done d;
  std::string copy2 = dir.path ("copy2.db");
  jaskel_database_backup_async (
      src, copy2.c_str (),
      +[] (GObject *s, GAsyncResult *res, gpointer data) {
        Done *dd = (Done *) data;
        jaskel_database_backup_finish (JASKEL_DATABASE (s), res, &dd->error);
        dd->done = true;
      },
      &d);
  /* The source stays usable while the copy runs. */
  jaskel_queryable_run (JASKEL_QUERYABLE (src), "INSERT INTO t VALUES (1);", &err, NULL);
  ASSERT_TRUE (run_until (d.done));
  EXPECT_EQ (d.error, nullptr);
  std::string n = sqlite3_shell (copy2, "SELECT count(*) FROM t;");
  // The row inserted meanwhile may or may not make it into the copy, so 4 and 4 + 1 = 5 are both
  // right.
  EXPECT_TRUE (n == "4\n" || n == "5\n") << n;
}

/* Writes to the source between the steps of a backup, through the source's
 * own connection or another one, end up in the copy, which is a whole
 * database; uncommitted work of an open transaction on the source never
 * reaches a copy: the backup reports the source busy instead. */
TEST_F (BackupTest, SourceWrittenWhileCopying)
{
  // Forty rows need at least forty pages, so steps 3 and 6 fall well inside the copy.
  fill (40);
  GError *err = NULL;
  JaskelBackup *b = jaskel_backup_new (src, dst, &err);
  ASSERT_NE (b, nullptr);
  int steps = 0;
  while (jaskel_backup_step (b, &err))
    {
      steps++;
      // SQLite carries a write on the source's own connection over into a running backup, while a
      // write from another connection makes the backup start again. Both ways are exercised.
      if (steps == 3)
        jaskel_queryable_run (JASKEL_QUERYABLE (src), "INSERT INTO t VALUES ('own');", &err, NULL);
      if (steps == 6)
        sqlite3_shell (dir.path ("src.db"), "INSERT INTO t VALUES ('other');");
      // Since a backup can restart, this limit keeps a copy that never finishes from hanging the
      // test.
      ASSERT_LT (steps, 100000);
    }
  EXPECT_EQ (err, nullptr);
  g_object_unref (b);
  // A comparison yields 1 or 0 in SQLite, so each sum counts matching rows: 40 blobs, one 'own'
  // and one 'other' make 42.
  EXPECT_EQ (sqlite3_shell (dir.path ("dst.db"),
                 "PRAGMA integrity_check; SELECT count(*), sum(x = 'own'), sum(x = 'other') FROM t;"),
      "ok\n42|1|1\n");

  JaskelTransaction *t = jaskel_transaction_new (JASKEL_QUERYABLE (src), &err);
  jaskel_queryable_run (JASKEL_QUERYABLE (t), "INSERT INTO t VALUES ('uncommitted');", &err, NULL);
  ASSERT_EQ (err, nullptr);
  std::string copy = dir.path ("copy.db");
  jaskel_database_backup (src, copy.c_str (), &err);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->code, JASKEL_ERROR_DATABASE_LOCKED);
  g_clear_error (&err);
  jaskel_transaction_rollback (t, &err);
  g_object_unref (t);
  // The same target path works once the transaction is rolled back, so the failed attempt left
  // nothing that blocks it.
  jaskel_database_backup (src, copy.c_str (), &err);
  EXPECT_EQ (err, nullptr);
  EXPECT_EQ (sqlite3_shell (copy, "SELECT count(*), sum(x = 'uncommitted') FROM t;"), "42|0\n");
}
