// Savepoint transactions.
#include "log-guard.h"
#include "test-support.h"
#include <atomic>
#include <thread>

// Gives each test a new file with an empty table t and one connection to it. Tests look at the
// rows in two ways: count reads through the connection and sees uncommitted work, while
// sqlite3_shell reads the file from another process and sees only what was committed.
class TransactionTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    file = dir.path ("t.db");
    db = open_db (file);
    ASSERT_NE (db, nullptr);
    GError *err = NULL;
    jaskel_queryable_run (Q (), "CREATE TABLE t (a INTEGER);", &err, NULL);
    ASSERT_EQ (err, nullptr);
  }
  void
  TearDown () override
  {
    // TearDown runs before the members are destroyed, so this reference is dropped before dir
    // deletes the folder with the database file.
    g_object_unref (db);
  }
  JaskelQueryable *
  Q ()
  {
    return JASKEL_QUERYABLE (db);
  }
  // A failed ASSERT leaves only this helper, not the test that called it: the test goes on and its
  // later row counts fail as well.
  static void
  insert (JaskelQueryable *q, int v)
  {
    GError *err = NULL;
    jaskel_queryable_execute_insert (q, "INSERT INTO t (a) VALUES (:a);", &err, ":a", G_TYPE_INT, v, NULL);
    ASSERT_EQ (err, nullptr);
  }
  // Reads through q on the fixture's connection, so rows of a still open transaction are counted
  // too.
  static int
  count (JaskelQueryable *q)
  {
    GError *err = NULL;
    JaskelQueryResult *r = jaskel_queryable_execute (q, "SELECT count(*) FROM t", &err, NULL);
    int n = jaskel_record_fetch_int (JASKEL_RECORD (r), 0, &err);
    g_object_unref (r);
    return n;
  }
  TempDir dir;
  std::string file;
  JaskelDatabase *db = nullptr;
};

static void
collect_sql (JaskelDatabase *, const gchar *sql, gpointer data)
{
  ((std::vector<std::string> *) data)->push_back (sql);
}

// Appends instead of overwriting, so that a test can check both the status and how often the
// signal came.
static void
on_resolved (JaskelTransaction *, JaskelTransactionStatus st, gpointer data)
{
  ((std::vector<int> *) data)->push_back (st);
}

TEST_F (TransactionTest, CommitIssuesSavepointAndRelease)
{
  std::vector<std::string> sql;
  std::vector<int> resolved;
  g_signal_connect (db, "sql-executed", G_CALLBACK (collect_sql), &sql);
  GError *err = NULL;
  JaskelTransaction *t = jaskel_queryable_begin_transaction (Q (), &err);
  ASSERT_NE (t, nullptr);
  g_signal_connect (t, "resolved", G_CALLBACK (on_resolved), &resolved);
  insert (JASKEL_QUERYABLE (t), 1);
  jaskel_transaction_commit (t, &err);
  EXPECT_EQ (err, nullptr);
  EXPECT_EQ (jaskel_transaction_get_status (t), JASKEL_TRANSACTION_STATUS_COMMITTED);
  EXPECT_EQ (resolved, std::vector<int> ({ JASKEL_TRANSACTION_STATUS_COMMITTED }));
  // At least the savepoint, the insert and the release are expected. The closing statement must be
  // the whole opening one with RELEASE in front, which ties it to the same savepoint name.
  ASSERT_GE (sql.size (), 3u);
  std::string open = sql.front (), close = sql.back ();
  EXPECT_TRUE (g_str_has_prefix (open.c_str (), "SAVEPOINT 'Jaskel-0x"));
  EXPECT_EQ ("RELEASE " + open, close);
  // A second commit must fail without side effects: the status stays committed and the resolved
  // list keeps its single entry.
  jaskel_transaction_commit (t, &err);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->code, JASKEL_ERROR_TRANSACTION);
  EXPECT_STREQ (err->message, "Refusing to resolve an already resolved transaction.");
  g_clear_error (&err);
  EXPECT_EQ (jaskel_transaction_get_status (t), JASKEL_TRANSACTION_STATUS_COMMITTED);
  EXPECT_EQ (resolved.size (), 1u);
  g_object_unref (t);
  // The row is looked up from another process, because the connection itself would show it even if
  // the release had never taken effect.
  EXPECT_EQ (sqlite3_shell (file, "SELECT count(*) FROM t;"), "1\n");
}

TEST_F (TransactionTest, RollbackRemovesRows)
{
  GError *err = NULL;
  JaskelTransaction *t = jaskel_transaction_new (Q (), &err);
  insert (JASKEL_QUERYABLE (t), 1);
  EXPECT_EQ (count (JASKEL_QUERYABLE (t)), 1);
  jaskel_transaction_rollback (t, &err);
  EXPECT_EQ (err, nullptr);
  EXPECT_EQ (jaskel_transaction_get_status (t), JASKEL_TRANSACTION_STATUS_ROLLED_BACK);
  g_object_unref (t);
  EXPECT_EQ (count (Q ()), 0);
}

TEST_F (TransactionTest, NestedInnerRollbackAndOuterCommit)
{
  GError *err = NULL;
  JaskelTransaction *outer = jaskel_transaction_new (Q (), &err);
  insert (JASKEL_QUERYABLE (outer), 1);
  JaskelTransaction *inner = jaskel_transaction_new (JASKEL_QUERYABLE (outer), &err);
  insert (JASKEL_QUERYABLE (inner), 2);
  EXPECT_EQ (count (JASKEL_QUERYABLE (inner)), 2);
  // Only the work since the inner savepoint is undone: row 2 goes, row 1 of the outer transaction
  // stays, and the count falls from 2 to 1. The outer transaction remains open and can nest
  // another one.
  jaskel_transaction_rollback (inner, &err);
  EXPECT_EQ (count (JASKEL_QUERYABLE (outer)), 1);
  JaskelTransaction *inner2 = jaskel_transaction_new (JASKEL_QUERYABLE (outer), &err);
  insert (JASKEL_QUERYABLE (inner2), 3);
  jaskel_transaction_commit (inner2, &err);
  EXPECT_EQ (count (JASKEL_QUERYABLE (outer)), 2);
  EXPECT_EQ (jaskel_transaction_get_status (outer), JASKEL_TRANSACTION_STATUS_UNRESOLVED);
  // Releasing inner2 only merged row 3 into the outer transaction. This release of the outermost
  // savepoint is what writes rows 1 and 3 to the file.
  jaskel_transaction_commit (outer, &err);
  EXPECT_EQ (err, nullptr);
  g_object_unref (inner);
  g_object_unref (inner2);
  g_object_unref (outer);
  EXPECT_EQ (sqlite3_shell (file, "SELECT group_concat(a) FROM t;"), "1,3\n");
}

TEST_F (TransactionTest, OuterRollbackUndoesCommittedInner)
{
  GError *err = NULL;
  JaskelTransaction *outer = jaskel_transaction_new (Q (), &err);
  JaskelTransaction *inner = jaskel_transaction_new (JASKEL_QUERYABLE (outer), &err);
  insert (JASKEL_QUERYABLE (inner), 1);
  // A nested commit is provisional: the row becomes part of the outer transaction, counts as 1
  // there, and disappears again when the outer one is rolled back.
  jaskel_transaction_commit (inner, &err);
  EXPECT_EQ (count (JASKEL_QUERYABLE (outer)), 1);
  jaskel_transaction_rollback (outer, &err);
  g_object_unref (inner);
  g_object_unref (outer);
  EXPECT_EQ (count (Q ()), 0);
}

TEST_F (TransactionTest, DistinctNamesAndDropRollsBack)
{
  std::vector<std::string> sql;
  g_signal_connect (db, "sql-executed", G_CALLBACK (collect_sql), &sql);
  GError *err = NULL;
  JaskelTransaction *a = jaskel_transaction_new (Q (), &err);
  JaskelTransaction *b = jaskel_transaction_new (JASKEL_QUERYABLE (a), &err);
  ASSERT_EQ (sql.size (), 2u);
  // SQLite resolves a savepoint name to the most recent one that matches, so two open transactions
  // with the same name could not be told apart when the outer one is resolved.
  EXPECT_NE (sql[0], sql[1]);
  insert (JASKEL_QUERYABLE (b), 5);
  // Dropping the last reference of an unresolved transaction rolls it back, so row 5 is gone while
  // a stays open and can still insert.
  g_object_unref (b);
  EXPECT_EQ (count (JASKEL_QUERYABLE (a)), 0);
  insert (JASKEL_QUERYABLE (a), 6);
  bool other_ran = false;
  std::thread waiter ([&] {
    jaskel_queryable_lock (Q ());
    other_ran = true;
    jaskel_queryable_unlock (Q ());
  });
  // The 20 milliseconds give the waiter time to reach the lock. It has to stay blocked there,
  // since the open transaction a holds the database's lock until its last reference is dropped
  // below.
  g_usleep (20000);
  EXPECT_FALSE (other_ran);
  g_object_unref (a);
  waiter.join ();
  EXPECT_TRUE (other_ran);
  EXPECT_EQ (count (Q ()), 0);
}

// Expects data to point to an error pointer with a bool directly behind it, which err + 1 reaches.
// The flag is set last, after the error is stored, so the test finds the result complete once its
// loop ends. Both the commit and the rollback calls below use it.
static void
resolve_done (GObject *src, GAsyncResult *res, gpointer data)
{
  GError **err = (GError **) data;
  jaskel_transaction_commit_finish (JASKEL_TRANSACTION (src), res, err);
  *(bool *) (err + 1) = true;
}

TEST_F (TransactionTest, AsyncCommitAndRollback)
{
  GError *err = NULL;
  JaskelTransaction *t = jaskel_transaction_new (Q (), &err);
  insert (JASKEL_QUERYABLE (t), 1);
  // The order of the two members matters: resolve_done gets only the address of the struct and
  // finds done by stepping over err.
  struct {
    GError *err;
    bool done;
  } s = { NULL, false };
  jaskel_transaction_commit_async (t, resolve_done, &s);
  ASSERT_TRUE (run_until (s.done));
  EXPECT_EQ (s.err, nullptr);
  EXPECT_EQ (jaskel_transaction_get_status (t), JASKEL_TRANSACTION_STATUS_COMMITTED);
  // The flag must be cleared before the struct is used again, or run_until would return at once on
  // the true left by the commit. The rollback that follows comes too late, so it has to report an
  // error and leave the committed row in the file.
  s = { NULL, false };
  jaskel_transaction_rollback_async (t, resolve_done, &s);
  ASSERT_TRUE (run_until (s.done));
  ASSERT_NE (s.err, nullptr);
  EXPECT_EQ (s.err->code, JASKEL_ERROR_TRANSACTION);
  g_clear_error (&s.err);
  g_object_unref (t);
  EXPECT_EQ (sqlite3_shell (file, "SELECT count(*) FROM t;"), "1\n");

  JaskelTransaction *r = jaskel_transaction_new (Q (), &err);
  insert (JASKEL_QUERYABLE (r), 2);
  s = { NULL, false };
  jaskel_transaction_rollback_async (r, resolve_done, &s);
  ASSERT_TRUE (run_until (s.done));
  EXPECT_EQ (s.err, nullptr);
  EXPECT_EQ (jaskel_transaction_get_status (r), JASKEL_TRANSACTION_STATUS_ROLLED_BACK);
  g_object_unref (r);
  // Only row 1 of the first transaction is left; row 2 went with the asynchronous rollback.
  EXPECT_EQ (count (Q ()), 1);
}

TEST_F (TransactionTest, QueuedQueryRunsAtUnlock)
{
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (Q (), "INSERT INTO t (a) VALUES (9);", &err);
  jaskel_queryable_lock (Q ());
  jaskel_queryable_queue (Q (), q);
  // The insert waits while the lock is held, so the other process still counts 0 rows. The unlock
  // below runs it.
  EXPECT_EQ (sqlite3_shell (file, "SELECT count(*) FROM t;"), "0\n");
  jaskel_queryable_unlock (Q ());
  EXPECT_EQ (count (Q ()), 1);
  g_object_unref (q);
  /* A failing queued query stays at the head of the queue. */
  JaskelQuery *dup = jaskel_query_new (Q (), "INSERT INTO missing VALUES (1);", &err);
  // A statement on a missing table already fails when it is prepared, so it can never get into the
  // queue. A query that fails only when run needs valid SQL, hence the UNIQUE column of u, which
  // already holds 1.
  EXPECT_EQ (dup, nullptr);
  g_clear_error (&err);
  jaskel_queryable_run (Q (), "CREATE TABLE u (x UNIQUE); INSERT INTO u VALUES (1);", &err, NULL);
  JaskelQuery *bad = jaskel_query_new (Q (), "INSERT INTO u VALUES (1);", &err);
  JaskelQuery *good = jaskel_query_new (Q (), "INSERT INTO t (a) VALUES (10);", &err);
  LogCapture log;
  jaskel_queryable_lock (Q ());
  jaskel_queryable_queue (Q (), bad);
  jaskel_queryable_queue (Q (), good);
  jaskel_queryable_unlock (Q ());
  // The log is checked before the next count, because that statement lets go of the lock too and
  // may try the failing query again, adding another message.
  EXPECT_EQ (log.count ("Unable to execute queued query: Abort due to constraint violation"), 1);
  // Still 1, the row 9 from above: good would succeed, but it has to wait behind bad.
  EXPECT_EQ (count (Q ()), 1);
  // With u emptied, the conflict is gone. When this statement lets go of the lock, bad runs first
  // and then good, so t holds 9 and 10.
  jaskel_queryable_run (Q (), "DELETE FROM u;", &err, NULL);
  EXPECT_EQ (count (Q ()), 2);
  g_object_unref (bad);
  g_object_unref (good);
}

/* A query queued on a database or a transaction that no one holds runs
 * when the next statement executed on it lets go of the lock, before that
 * statement's rows are read. */
TEST_F (TransactionTest, QueuedQueryRunsWhenAStatementLetsGo)
{
  GError *err = NULL;
  JaskelTransaction *trans = jaskel_queryable_begin_transaction (Q (), &err);
  ASSERT_NE (trans, nullptr);
  // Carries on across both passes, as they insert into the same table: 1 after the database, 2
  // after the transaction.
  int expected = 0;
  for (JaskelQueryable *q : { Q (), JASKEL_QUERYABLE (trans) })
    {
      SCOPED_TRACE (q == Q () ? "database" : "transaction");
      JaskelQuery *queued = jaskel_query_new (q, "INSERT INTO t (a) VALUES (1);", &err);
      ASSERT_NE (queued, nullptr);
      jaskel_queryable_queue (q, queued);
      // The queued query still runs after this, so the queue must keep a reference of its own.
      g_object_unref (queued);
      JaskelQuery *select = jaskel_query_new (q, "SELECT 1", &err);
      ASSERT_NE (select, nullptr);
      // The select is executed twice, but the queued insert may run only once: the count has to
      // rise by exactly one in each pass.
      for (int i = 0; i < 2; i++)
        g_object_unref (jaskel_query_execute (select, NULL, &err));
      g_object_unref (select);
      EXPECT_EQ (count (q), ++expected);
    }
  EXPECT_EQ (err, nullptr);
  jaskel_transaction_commit (trans, &err);
  EXPECT_EQ (err, nullptr);
  g_object_unref (trans);
}

/* The same for a query queued while a result's rows are read: the next
 * step of the result lets go of the lock and runs it, on a database and on
 * a transaction alike. */
TEST_F (TransactionTest, QueuedQueryRunsAtTheNextRowOfAResult)
{
  GError *err = NULL;
  jaskel_queryable_run (
      Q (), "CREATE TABLE rows (v INTEGER); INSERT INTO rows VALUES (1), (2), (3);", &err, NULL);
  ASSERT_EQ (err, nullptr);
  JaskelTransaction *trans = jaskel_queryable_begin_transaction (Q (), &err);
  ASSERT_NE (trans, nullptr);
  int expected = 0;
  for (JaskelQueryable *q : { Q (), JASKEL_QUERYABLE (trans) })
    {
      SCOPED_TRACE (q == Q () ? "database" : "transaction");
      JaskelQuery *select = jaskel_query_new (q, "SELECT v FROM rows ORDER BY v", &err);
      ASSERT_NE (select, nullptr);
      JaskelQueryResult *r = jaskel_query_execute (select, NULL, &err);
      ASSERT_NE (r, nullptr);
      // Stops at the second of the three rows, so that each step has a row to move to and must
      // return true. With one insert for each step, expected is 2 after the database and 4 after
      // the transaction.
      for (int row = 1; row <= 2; row++)
        {
          JaskelQuery *queued = jaskel_query_new (q, "INSERT INTO t (a) VALUES (1);", &err);
          ASSERT_NE (queued, nullptr);
          jaskel_queryable_queue (q, queued);
          g_object_unref (queued);
          // Queueing must not disturb the open result: it still gives the value of the current
          // row, 1 and then 2.
          EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (r), 0, &err), row);
          EXPECT_TRUE (jaskel_record_set_next (JASKEL_RECORD_SET (r), &err));
          // This runs another statement on the connection while r is in the middle of its rows,
          // and the next turn of the loop relies on r having kept its place.
          EXPECT_EQ (count (q), ++expected);
        }
      g_object_unref (r);
      g_object_unref (select);
    }
  EXPECT_EQ (err, nullptr);
  jaskel_transaction_commit (trans, &err);
  EXPECT_EQ (err, nullptr);
  g_object_unref (trans);
}

TEST_F (TransactionTest, QueueFromAnotherThreadRunsBeforeNextLock)
{
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (Q (), "INSERT INTO t (a) VALUES (1);", &err);
  jaskel_queryable_lock (Q ());
  bool queued = false;
  // Queueing must not wait for the lock. This thread holds it until after the join, so a queue
  // call that needed it would never return and the test would hang.
  std::thread queuer ([&] {
    jaskel_queryable_queue (Q (), q);
    queued = true;
  });
  queuer.join ();
  EXPECT_TRUE (queued);
  int seen = -1;
  // Waits for the lock with the insert already queued. The unlock has to run the queue before the
  // next holder reads, so the count must be 1 and not 0.
  std::thread locker ([&] {
    jaskel_queryable_lock (Q ());
    seen = count (Q ());
    jaskel_queryable_unlock (Q ());
  });
  // Gives the locker time to arrive at the lock; seen keeps its starting value of -1 as long as it
  // is shut out.
  g_usleep (20000);
  EXPECT_EQ (seen, -1);
  jaskel_queryable_unlock (Q ());
  locker.join ();
  EXPECT_EQ (seen, 1);
  g_object_unref (q);
}

/* The lock of a transaction and of a database is recursive for its holder
 * and keeps every other thread out until the holder let go as often as it
 * took it. */
static void
check_lock_recursive_and_exclusive (JaskelQueryable *q)
{
  jaskel_queryable_lock (q);
  jaskel_queryable_lock (q);
  std::atomic<bool> other_holds (false);
  std::thread other ([&] {
    jaskel_queryable_lock (q);
    other_holds = true;
    jaskel_queryable_unlock (q);
  });
  // Two locks and one unlock leave one level held, so the other thread must stay outside. Only the
  // second unlock lets it in, and the join would hang if that never happened.
  jaskel_queryable_unlock (q);
  EXPECT_FALSE (other_holds);
  jaskel_queryable_unlock (q);
  other.join ();
  EXPECT_TRUE (other_holds);
}

TEST_F (TransactionTest, LockIsRecursiveAndExclusive)
{
  GError *err = NULL;
  JaskelTransaction *trans = jaskel_queryable_begin_transaction (Q (), &err);
  ASSERT_NE (trans, nullptr);
  // The transaction is resolved before the database is checked, so each check begins on a lock
  // that no one else holds.
  check_lock_recursive_and_exclusive (JASKEL_QUERYABLE (trans));
  /* An open transaction holds its database's lock: check it afterwards. */
  jaskel_transaction_commit (trans, &err);
  EXPECT_EQ (err, nullptr);
  g_object_unref (trans);
  check_lock_recursive_and_exclusive (Q ());
}

/* Threads that take the lock of one database at once, free-running, each
 * time nested, keep out of each other: a count that only holders change
 * loses no step, and every thread that waited gets the lock in the end. */
TEST_F (TransactionTest, ThreadsTakingTheLockAtOnceKeepOutOfEachOther)
{
  const int threads = 8, rounds = 20000;
  // Plain numbers, unlike overlapped: nothing but the lock orders access to them. If two threads
  // were inside together, holders could be 2 or an increment of steps could get lost, and one of
  // the checks at the end would notice.
  long holders = 0, steps = 0;
  std::atomic<bool> overlapped (false);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; t++)
    workers.emplace_back ([&] {
      for (int i = 0; i < rounds; i++)
        {
          jaskel_queryable_lock (Q ());
          jaskel_queryable_lock (Q ());
          // A thread that is alone finds 0 and raises it to 1. It goes back to 0 before the
          // unlocks, while the thread is still inside.
          if (++holders != 1)
            overlapped = true;
          steps++;
          holders--;
          jaskel_queryable_unlock (Q ());
          jaskel_queryable_unlock (Q ());
        }
    });
  for (std::thread &w : workers)
    w.join ();
  EXPECT_FALSE (overlapped);
  // 8 threads with 20000 rounds each make 160000 steps.
  EXPECT_EQ (steps, (long) threads * rounds);
}

/* Threads that insert through the same database at once, each with its own
 * prepared query, lose no row. */
TEST_F (TransactionTest, ThreadsInsertingAtOnce)
{
  const int threads = 4, rows = 50;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; t++)
    workers.emplace_back ([&, t] {
      // Error, query and result belong to one thread each; the threads share only the database.
      GError *err = NULL;
      JaskelQuery *q = jaskel_query_new (Q (), "INSERT INTO t (a) VALUES (:a);", &err);
      for (int i = 0; i < rows && q != NULL; i++)
        {
          // Parameters are numbered from 0 here. The values of the threads do not overlap: thread
          // 0 inserts 0 to 49, thread 3 inserts 150 to 199, which makes 200 rows.
          jaskel_query_bind_int (q, 0, t * rows + i, &err);
          JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
          if (r)
            g_object_unref (r);
        }
      EXPECT_EQ (err, nullptr);
      if (q)
        g_object_unref (q);
    });
  for (std::thread &w : workers)
    w.join ();
  EXPECT_EQ (count (Q ()), threads * rows);
}

/* A commit that SQLite refuses, or whose savepoint an error already rolled
 * back with everything around it, is reported to the caller and leaves the
 * transaction rolled back; the refused statement does not stay queued on
 * the database, where it would hold back the resolving statements of every
 * later transaction, so that their work would never reach the file. */
TEST_F (TransactionTest, RefusedCommitIsReportedAndLaterWorkCommits)
{
  // Expected: one schema is two statements, which execute warns of.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_CRITICAL, "Executing multiple statements");
  // With ON CONFLICT ROLLBACK, the second insert of 1 ends the whole transaction and drops every
  // savepoint, so the later release finds none. In the foreign key case the insert of 7 succeeds
  // although p has no such row; the check is deferred until the outermost savepoint is released,
  // which then fails. Unused places in work are NULL.
  struct Case {
    const char *what;
    const char *schema;
    const char *work[2];
    bool nested;
  } cases[] = {
    { "error rolled back the whole transaction", "CREATE TABLE u (a INTEGER UNIQUE ON CONFLICT ROLLBACK);",
        { "INSERT INTO u VALUES (1);", "INSERT INTO u VALUES (1);" }, false },
    { "same, inside a nested transaction", "CREATE TABLE u (a INTEGER UNIQUE ON CONFLICT ROLLBACK);",
        { "INSERT INTO u VALUES (1);", "INSERT INTO u VALUES (1);" }, true },
    { "deferred foreign key checked at the release",
        "PRAGMA foreign_keys = 1; CREATE TABLE p (id INTEGER PRIMARY KEY);"
        "CREATE TABLE u (a INTEGER REFERENCES p (id) DEFERRABLE INITIALLY DEFERRED);",
        { "INSERT INTO u VALUES (7);", NULL }, false },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      GError *err = NULL;
      // Removes what the case before left behind. Table t has to be empty too, since every case
      // ends by expecting exactly the rows 5 and 6.
      jaskel_queryable_run (
          Q (), "DROP TABLE IF EXISTS u; DROP TABLE IF EXISTS p; DELETE FROM t;", &err, NULL);
      ASSERT_EQ (err, nullptr);
      JaskelQueryResult *r = jaskel_queryable_execute (Q (), c.schema, &err, NULL);
      g_clear_object (&r);
      ASSERT_EQ (err, nullptr);
      LogCapture log;
      JaskelTransaction *outer = jaskel_transaction_new (Q (), &err);
      ASSERT_NE (outer, nullptr);
      JaskelTransaction *inner = c.nested ? jaskel_transaction_new (JASKEL_QUERYABLE (outer), &err) : NULL;
      // The work runs in the innermost transaction, so that in the nested case an error there has
      // to reach the outer one as well.
      JaskelTransaction *worker = inner ? inner : outer;
      std::vector<int> resolved;
      g_signal_connect (outer, "resolved", G_CALLBACK (on_resolved), &resolved);
      for (const char *sql : c.work)
        {
          if (sql == NULL)
            continue;
          r = jaskel_queryable_execute (JASKEL_QUERYABLE (worker), sql, &err, NULL);
          g_clear_object (&r);
          // The second insert of 1 is meant to fail, so the error is not checked. It must be
          // cleared, because GLib expects an empty error at the start of each call.
          g_clear_error (&err);
        }
      if (inner)
        {
          // The rollback took the inner savepoint and the outer one with it, so both commits must
          // fail, the inner first and then the outer.
          jaskel_transaction_commit (inner, &err);
          EXPECT_NE (err, nullptr);
          EXPECT_EQ (jaskel_transaction_get_status (inner), JASKEL_TRANSACTION_STATUS_ROLLED_BACK);
          g_clear_error (&err);
          g_object_unref (inner);
        }
      jaskel_transaction_commit (outer, &err);
      EXPECT_NE (err, nullptr) << "a commit that did not happen was reported as done";
      g_clear_error (&err);
      EXPECT_EQ (jaskel_transaction_get_status (outer), JASKEL_TRANSACTION_STATUS_ROLLED_BACK);
      // The signal tells what happened, not what was asked for: a single entry, rolled back,
      // although commit was called.
      EXPECT_EQ (resolved, std::vector<int> ({ JASKEL_TRANSACTION_STATUS_ROLLED_BACK }));
      g_object_unref (outer);
      // SQLite returns nonzero here when no transaction is open on the connection.
      EXPECT_NE (sqlite3_get_autocommit (jaskel_database_get_sqlite_db (db)), 0)
          << "connection left inside a transaction";

      /* Work of the next transactions reaches the file. */
      JaskelTransaction *later = jaskel_transaction_new (Q (), &err);
      // Row 5 goes through a new transaction and row 6 directly. If a savepoint or a refused
      // release were left over, neither would be visible to the other process.
      insert (JASKEL_QUERYABLE (later), 5);
      jaskel_transaction_commit (later, &err);
      EXPECT_EQ (err, nullptr);
      g_object_unref (later);
      jaskel_queryable_run (Q (), "INSERT INTO t (a) VALUES (6);", &err, NULL);
      EXPECT_EQ (err, nullptr);
      // The shell prints one line for each statement: 5,6 from t, then 0 from u, whose rows were
      // all undone.
      EXPECT_EQ (sqlite3_shell (file, "SELECT group_concat(a) FROM t; SELECT count(*) FROM u;"), "5,6\n0\n");
    }
}

/* Rolling back a transaction whose savepoint SQLite already dropped leaves
 * the database usable, whether the rollback is asked for or comes with the
 * last reference. */
TEST_F (TransactionTest, RollbackAfterSQLiteRolledBack)
{
  GError *err = NULL;
  jaskel_queryable_run (Q (), "CREATE TABLE u (a INTEGER UNIQUE ON CONFLICT ROLLBACK);", &err, NULL);
  ASSERT_EQ (err, nullptr);
  for (bool explicit_rollback : { true, false })
    {
      SCOPED_TRACE (explicit_rollback ? "rollback" : "last reference dropped");
      LogCapture log;
      JaskelTransaction *t = jaskel_transaction_new (Q (), &err);
      // The first insert succeeds. The second breaks the UNIQUE rule, and SQLite rolls back
      // everything, the savepoint of t included, so err is set after the loop.
      for (int i = 0; i < 2; i++)
        {
          JaskelQueryResult *r
              = jaskel_queryable_execute (JASKEL_QUERYABLE (t), "INSERT INTO u VALUES (1);", &err, NULL);
          g_clear_object (&r);
        }
      EXPECT_NE (err, nullptr);
      g_clear_error (&err);
      if (explicit_rollback)
        {
          // An error is accepted here, as the savepoint is already gone; what counts is that the
          // transaction ends up as rolled back.
          jaskel_transaction_rollback (t, &err);
          g_clear_error (&err);
          EXPECT_EQ (jaskel_transaction_get_status (t), JASKEL_TRANSACTION_STATUS_ROLLED_BACK);
        }
      // In the second pass the transaction is still unresolved at this point, so dropping the
      // reference has to do the rollback.
      g_object_unref (t);
      // Reaches the file only if the connection is outside any transaction. The other process must
      // then count 1 row in t and 0 in u.
      jaskel_queryable_run (Q (), "INSERT INTO t (a) VALUES (3);", &err, NULL);
      EXPECT_EQ (err, nullptr);
      EXPECT_EQ (sqlite3_shell (file, "SELECT count(*) FROM t; SELECT count(*) FROM u;"), "1\n0\n");
      jaskel_queryable_run (Q (), "DELETE FROM t;", &err, NULL);
    }
}

/* A query that another thread queued on the database while a transaction
 * held it, and that fails when the transaction resolves, stays queued; the
 * commit or rollback still takes place, so that what the call reports is
 * what the file holds and the connection leaves the savepoint. */
TEST_F (TransactionTest, ResolveRunsBehindAFailedQueuedQuery)
{
  GError *err = NULL;
  jaskel_queryable_run (Q (), "CREATE TABLE u (x UNIQUE); INSERT INTO u VALUES (1);", &err, NULL);
  ASSERT_EQ (err, nullptr);
  for (bool commit : { true, false })
    {
      SCOPED_TRACE (commit ? "commit" : "rollback");
      jaskel_queryable_run (Q (), "DELETE FROM t;", &err, NULL);
      LogCapture log;
      JaskelTransaction *t = jaskel_transaction_new (Q (), &err);
      ASSERT_NE (t, nullptr);
      insert (JASKEL_QUERYABLE (t), 1);
      JaskelQuery *bad = jaskel_query_new (Q (), "INSERT INTO u VALUES (1);", &err);
      JaskelQuery *good = jaskel_query_new (Q (), "INSERT INTO t (a) VALUES (2);", &err);
      ASSERT_EQ (err, nullptr);
      // The open transaction holds the database's lock, so both queries wait in the queue until it
      // resolves. bad is queued first and blocks good, because u already contains 1.
      std::thread other ([&] {
        jaskel_queryable_queue (Q (), bad);
        jaskel_queryable_queue (Q (), good);
      });
      other.join ();
      if (commit)
        jaskel_transaction_commit (t, &err);
      else
        jaskel_transaction_rollback (t, &err);
      EXPECT_EQ (err, nullptr);
      g_clear_error (&err);
      // At least one message, not exactly one: a failing query stays queued and may be tried again
      // at each unlock.
      EXPECT_GE (log.count ("Unable to execute queued query: Abort due to constraint violation"), 1);
      EXPECT_NE (sqlite3_get_autocommit (jaskel_database_get_sqlite_db (db)), 0)
          << "connection left inside a savepoint";
      // Row 2 must not be there yet, as good is stuck behind bad. After a rollback the table is
      // empty; group_concat then gives NULL, which the shell prints as an empty line.
      EXPECT_EQ (sqlite3_shell (file, "SELECT group_concat(a) FROM t;"), commit ? "1\n" : "\n");
      g_object_unref (t);
      /* The failed query and the one behind it wait for the next unlock. */
      jaskel_queryable_run (Q (), "DELETE FROM u;", &err, NULL);
      EXPECT_EQ (err, nullptr);
      // Emptying u let bad and then good run, which adds row 2 to t. It also leaves 1 in u again,
      // and that makes bad fail in the second pass too.
      EXPECT_EQ (sqlite3_shell (file, "SELECT group_concat(a) FROM t; SELECT count(*) FROM u;"),
          commit ? "1,2\n1\n" : "2\n1\n");
      g_object_unref (bad);
      g_object_unref (good);
    }
}

/* An outer transaction resolved while a transaction nested in it is still
 * open decides for both: the inner one's own commit or rollback afterwards
 * is reported as failed (its savepoint is gone), never as done, and the
 * connection is back outside any transaction. */
TEST_F (TransactionTest, OuterResolvedBeforeInner)
{
  // The expected content depends on outer_commit alone: both rows or none, whatever the inner
  // transaction asks for.
  struct Case {
    bool outer_commit, inner_commit;
    const char *file;
  } cases[] = {
    { true, true, "1,2\n" },
    { true, false, "1,2\n" },
    { false, true, "\n" },
    { false, false, "\n" },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (std::string (c.outer_commit ? "outer commit" : "outer rollback") + ", then "
                    + (c.inner_commit ? "inner commit" : "inner rollback"));
      GError *err = NULL;
      jaskel_queryable_run (Q (), "DELETE FROM t;", &err, NULL);
      LogCapture log;
      JaskelTransaction *outer = jaskel_transaction_new (Q (), &err);
      insert (JASKEL_QUERYABLE (outer), 1);
      JaskelTransaction *inner = jaskel_transaction_new (JASKEL_QUERYABLE (outer), &err);
      insert (JASKEL_QUERYABLE (inner), 2);
      ASSERT_EQ (err, nullptr);
      // Resolving the outer savepoint also ends the one nested in it. A commit therefore writes
      // rows 1 and 2 although the inner transaction was never committed, and a rollback removes
      // both.
      if (c.outer_commit)
        jaskel_transaction_commit (outer, &err);
      else
        jaskel_transaction_rollback (outer, &err);
      EXPECT_EQ (err, nullptr);
      g_clear_error (&err);
      if (c.inner_commit)
        jaskel_transaction_commit (inner, &err);
      else
        jaskel_transaction_rollback (inner, &err);
      // Even an inner rollback after an outer rollback must fail, though the rows are gone as
      // asked: there is no savepoint left that it could act on.
      EXPECT_NE (err, nullptr) << "resolving a savepoint that is gone was reported as done";
      g_clear_error (&err);
      g_object_unref (inner);
      g_object_unref (outer);
      EXPECT_NE (sqlite3_get_autocommit (jaskel_database_get_sqlite_db (db)), 0);
      EXPECT_EQ (sqlite3_shell (file, "SELECT group_concat(a) FROM t;"), c.file);
      jaskel_queryable_run (Q (), "INSERT INTO t (a) VALUES (3);", &err, NULL);
      EXPECT_EQ (err, nullptr);
      // Counts only the new row, so the same answer fits all cases, whether rows 1 and 2 were kept
      // or not.
      EXPECT_EQ (sqlite3_shell (file, "SELECT count(*) FROM t WHERE a = 3;"), "1\n");
    }
}
