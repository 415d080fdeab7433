// Query results: stepping, fields, statements and asynchronous steps.
#include "test-support.h"
#include "main-loop.h"
#include <atomic>
#include <thread>
#include <vector>

// Checks query results against a database that SetUp opens anew for each test, from plain stepping
// and field access to reuse, release order, threads and asynchronous steps. The fixture supplies
// the open database, an empty table n and fill to put numbered rows into it. A result from an
// execute call already stands on its first row, while one made with new_no_exec has not stepped
// yet, and many expected counts below rest on that difference. The small callbacks write into a
// struct on the test's stack, which the test reads once the release, the join or the main loop run
// that triggers them is over.
class ResultTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    db = open_db (dir.path ("r.db"));
    ASSERT_NE (db, nullptr);
    GError *err = NULL;
    // UNIQUE on v is what the constraint tests run into. SQLite treats NULLs as distinct under
    // UNIQUE, so inserts that give only s can be repeated as often as a test likes.
    jaskel_queryable_run (Q (), "CREATE TABLE n (v INTEGER UNIQUE, s TEXT, b BLOB);", &err, NULL);
    ASSERT_EQ (err, nullptr);
  }
  void
  TearDown () override
  {
    // The member dir is destroyed with the fixture, after TearDown, so this reference to the
    // database goes before the directory object does.
    g_object_unref (db);
  }
  JaskelQueryable *
  Q ()
  {
    return JASKEL_QUERYABLE (db);
  }
  // Adds rows counted up by a recursive query: fill (3) gives (1, 'r1'), (2, 'r2') and (3, 'r3'),
  // with b left NULL. The seed row is produced before the limit is tested, so n below 1 still
  // inserts one row. A second call in the same test would repeat v = 1 and fail on the UNIQUE
  // column.
  void
  fill (int n)
  {
    GError *err = NULL;
    // Parameters follow the error pointer as name, GType and value, and the closing NULL ends the
    // list.
    jaskel_queryable_run (Q (),
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < :n) "
        "INSERT INTO n (v, s) SELECT x, 'r' || x FROM c;",
        &err, ":n", G_TYPE_INT, n, NULL);
    ASSERT_EQ (err, nullptr);
  }
  TempDir dir;
  JaskelDatabase *db = nullptr;
};

TEST_F (ResultTest, EmptySelectIsFinished)
{
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (Q (), "SELECT v FROM n", &err);
  JaskelQueryResult *r = jaskel_query_result_new (q, &err);
  ASSERT_NE (r, nullptr);
  // Making the result already took the first step, so an empty select is finished before anyone
  // calls next. The call below then returns false without an error, since the end of the rows is
  // not a failure.
  EXPECT_TRUE (jaskel_query_result_get_finished (r));
  EXPECT_FALSE (jaskel_record_set_next (JASKEL_RECORD_SET (r), &err));
  EXPECT_EQ (err, nullptr);
  g_object_unref (r);
  g_object_unref (q);
}

TEST_F (ResultTest, FieldsByIndexAndName)
{
  GError *err = NULL;
  JaskelQueryResult *r = jaskel_queryable_execute (
      Q (), "SELECT 1 AS x, 2 AS x, 'a' AS y, NULL AS z, x'00ff' AS w", &err, NULL);
  ASSERT_NE (r, nullptr);
  JaskelRecord *rec = JASKEL_RECORD (r);
  EXPECT_EQ (jaskel_record_get_field_count (rec), 5);
  // Columns 0 and 1 are both called x, and the lookup by name answers with the later one.
  EXPECT_EQ (jaskel_record_field_index (rec, "x", &err), 1);
  jaskel_record_field_index (rec, "nope", &err);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->code, JASKEL_ERROR_OUT_OF_RANGE);
  g_clear_error (&err);
  // The row has fields 0 to 4, so these are the nearest indexes outside the range on either side.
  for (int bad : { -1, 5 })
    {
      EXPECT_EQ (jaskel_record_fetch_string (rec, bad, &err), nullptr);
      ASSERT_NE (err, nullptr);
      EXPECT_EQ (err->code, JASKEL_ERROR_OUT_OF_RANGE);
      EXPECT_STREQ (err->message, "Parameter out of range");
      // A GError pointer has to be NULL when it is handed to the next call, so each expected error
      // is cleared before going on.
      g_clear_error (&err);
    }
  gchar *s = jaskel_record_get_string (rec, "y", &err);
  EXPECT_STREQ (s, "a");
  g_free (s);
  // An SQL NULL reads as a null string, and its type is reported as G_TYPE_POINTER. The integer
  // literal in column 0 reports G_TYPE_INT64.
  EXPECT_EQ (jaskel_record_fetch_string (rec, 3, &err), nullptr);
  EXPECT_EQ (jaskel_record_field_type (rec, 3, &err), G_TYPE_POINTER);
  EXPECT_EQ (jaskel_record_field_type (rec, 0, &err), G_TYPE_INT64);
  gint len = 0;
  guint8 *blob = jaskel_record_fetch_blob (rec, 4, &len, &err);
  // The blob starts with a zero byte, so its size can only come from len, not from a terminator.
  // The length is asserted because the next line reads the second byte.
  ASSERT_EQ (len, 2);
  EXPECT_EQ (blob[1], 0xff);
  g_free (blob);
  GValue v = G_VALUE_INIT;
  // The fetch initialises the zeroed GValue with the requested type and converts into it: the
  // integer 1 becomes the string "1". The value must be unset before it can be filled again.
  jaskel_record_fetch_with_type (rec, G_TYPE_STRING, 0, &v, &err);
  EXPECT_STREQ (g_value_get_string (&v), "1");
  g_value_unset (&v);
  // Column 2 holds text, and a string has no transformation to GObject, so this fails with a data
  // type error that names both types.
  jaskel_record_fetch_with_type (rec, G_TYPE_OBJECT, 2, &v, &err);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->code, JASKEL_ERROR_DATA_TYPE);
  EXPECT_STREQ (err->message, "Unable to transform gchararray to GObject.");
  g_clear_error (&err);
  gint n = 0;
  gchar **names = jaskel_record_field_names (rec, &n);
  EXPECT_EQ (n, 5);
  EXPECT_STREQ (names[2], "y");
  // The array has one entry more than the count: names[5] is the terminating NULL that g_strfreev
  // relies on.
  EXPECT_EQ (names[5], nullptr);
  g_strfreev (names);
  GValueArray *row = jaskel_record_fetch_row (rec, &err);
  ASSERT_NE (row, nullptr);
  EXPECT_EQ (row->n_values, 5u);
  g_value_array_free (row);
  g_object_unref (r);
}

/* One call site of each interface cast, for every object the test hands
 * it, so that the cast sees them one after the other. */
static JaskelRecord *
as_record (gpointer object)
{
  return JASKEL_RECORD (object);
}

static JaskelRecordSet *
as_record_set (gpointer object)
{
  return JASKEL_RECORD_SET (object);
}

/* A cast that passed once for one type of object still checks every other
 * type: an object that does not implement the interface is reported each
 * time, before and after objects that do. */
TEST_F (ResultTest, InterfaceCastsCheckEveryObject)
{
  GError *err = NULL;
  JaskelQueryResult *r = jaskel_queryable_execute (Q (), "SELECT 7", &err, NULL);
  ASSERT_NE (r, nullptr);
  LogCapture log;
  EXPECT_EQ (as_record (NULL), nullptr);
  EXPECT_EQ (as_record_set (NULL), nullptr);
  for (int round = 0; round < 3; round++)
    {
      // A failed interface cast logs a warning and still returns the pointer it was given, so the
      // comparison holds for the database too. The captured messages are what tell the two kinds
      // of object apart.
      EXPECT_EQ ((gpointer) as_record (db), (gpointer) db);
      EXPECT_EQ ((gpointer) as_record_set (db), (gpointer) db);
      EXPECT_EQ ((gpointer) as_record (r), (gpointer) r);
      EXPECT_EQ ((gpointer) as_record_set (r), (gpointer) r);
      EXPECT_EQ (jaskel_record_fetch_int64 (as_record (r), 0, &err), 7);
    }
  EXPECT_EQ (log.count ("invalid cast from 'JaskelDatabase' to 'JaskelRecord'"), 3);
  EXPECT_EQ (log.count ("invalid cast from 'JaskelDatabase' to 'JaskelRecordSet'"), 3);
  // Three rounds with two failing casts each make 6 messages. The casts of NULL and of the result
  // must add none.
  EXPECT_EQ (log.messages.size (), 6u);
  g_object_unref (r);
}

TEST_F (ResultTest, TwoResultsOfOneQuery)
{
  fill (3);
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (Q (), "SELECT v FROM n ORDER BY v", &err);
  JaskelQueryResult *a = jaskel_query_execute (q, NULL, &err);
  // The first result is still alive and stands on its own row, so the second needs a separate
  // position: stepping a to row 2 must leave b on row 1.
  JaskelQueryResult *b = jaskel_query_execute (q, NULL, &err);
  ASSERT_NE (b, nullptr);
  jaskel_record_set_next (JASKEL_RECORD_SET (a), &err);
  EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (a), 0, &err), 2);
  EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (b), 0, &err), 1);
  g_object_unref (b);
  g_object_unref (a);
  /* The statement was given back: a new result starts from the top. */
  JaskelQueryResult *c = jaskel_query_execute (q, NULL, &err);
  EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (c), 0, &err), 1);
  g_object_unref (c);
  g_object_unref (q);
}

// Tally handed to the callbacks as user data. The fields serve more than their names: count_notify
// adds property notifications to released, and count_executed adds announced executions to rows.
// They are plain integers, so a test that lets another thread count must join it before reading.
struct Counts {
  int rows = 0;
  int released = 0;
};

static void
count_release (gpointer data)
{
  ((Counts *) data)->released++;
}

// Called while the object is being disposed of, so it leaves the object pointer alone and touches
// only the counter.
static void
count_weak_release (gpointer data, GObject *)
{
  ((Counts *) data)->released++;
}

static void
count_row (JaskelQueryResult *, gpointer data)
{
  ((Counts *) data)->rows++;
}

/* A released result may serve the query's next execution: whatever was
 * attached to it is let go when it is released, and nothing of it reaches
 * the next execution. */
TEST_F (ResultTest, ReleasedResultLeavesNothingBehind)
{
  fill (3);
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (Q (), "SELECT v FROM n ORDER BY v", &err);
  ASSERT_NE (q, nullptr);
  struct Case {
    const char *what;
    void (*attach) (JaskelQueryResult *r, Counts *counts);
    // The two numbers are what Counts must hold once the result is released: how many attachments
    // were let go, and how many rows the attached handler heard.
    int released;
    int rows;
  } cases[] = {
    { "data",
        [] (JaskelQueryResult *r, Counts *c) {
          g_object_set_data_full (G_OBJECT (r), "mark", c, count_release);
        },
        1, 0 },
    { "weak reference",
        [] (JaskelQueryResult *r, Counts *c) { g_object_weak_ref (G_OBJECT (r), count_weak_release, c); }, 1,
        0 },
    { "handler",
        [] (JaskelQueryResult *r, Counts *c) {
          g_signal_connect_data (r, "received-row", G_CALLBACK (count_row), c,
              (GClosureNotify) (void (*) (void)) count_release, (GConnectFlags) 0);
        },
        1, 1 },
    { "nothing", [] (JaskelQueryResult *, Counts *) {}, 0, 0 },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      Counts counts;
      JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
      ASSERT_NE (r, nullptr);
      c.attach (r, &counts);
      // The execution stood on row 1 before anything was attached, so this single step to row 2 is
      // the one emission that the "handler" case expects.
      jaskel_record_set_next (JASKEL_RECORD_SET (r), &err);
      g_object_unref (r);
      EXPECT_EQ (counts.released, c.released);
      EXPECT_EQ (counts.rows, c.rows);
      /* The next execution starts afresh: first row, not finished, nothing
     * attached, nobody told of its rows. */
      JaskelQueryResult *next = jaskel_query_execute (q, NULL, &err);
      ASSERT_NE (next, nullptr);
      EXPECT_EQ (g_object_get_data (G_OBJECT (next), "mark"), nullptr);
      EXPECT_FALSE (jaskel_query_result_get_finished (next));
      EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (next), 0, &err), 1);
      // Stepping through to the end gives a handler left over from the previous use every chance
      // to fire. The counters are compared again afterwards and must not have moved.
      while (jaskel_record_set_next (JASKEL_RECORD_SET (next), &err))
        ;
      EXPECT_EQ (err, nullptr);
      EXPECT_TRUE (jaskel_query_result_get_finished (next));
      g_object_unref (next);
      EXPECT_EQ (counts.rows, c.rows);
      EXPECT_EQ (counts.released, c.released);
    }
  g_object_unref (q);
}

// Has the signature of a notify handler and counts each notification in released.
static void
count_notify (GObject *, GParamSpec *, gpointer data)
{
  ((Counts *) data)->released++;
}

/* Every row stepped after a caller got the result is announced, and so is
 * the end: a result made without executing announces its first row too. */
TEST_F (ResultTest, RowsAndEndAnnouncedToListeners)
{
  fill (4);
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (Q (), "SELECT v FROM n ORDER BY v", &err);
  for (bool executed : { true, false })
    {
      SCOPED_TRACE (executed ? "executed" : "not executed");
      JaskelQueryResult *r
          = executed ? jaskel_query_execute (q, NULL, &err) : jaskel_query_result_new_no_exec (q);
      ASSERT_NE (r, nullptr);
      Counts rows, ends;
      g_signal_connect (r, "received-row", G_CALLBACK (count_row), &rows);
      g_signal_connect (r, "notify::finished", G_CALLBACK (count_notify), &ends);
      while (jaskel_record_set_next (JASKEL_RECORD_SET (r), &err))
        ;
      EXPECT_EQ (err, nullptr);
      // With four rows, the executed result was on row 1 before the handler was connected and
      // announces rows 2, 3 and 4. The one that was not executed announces row 1 as well.
      EXPECT_EQ (rows.rows, executed ? 3 : 4);
      EXPECT_EQ (ends.released, 1);
      g_object_unref (r);
    }
  g_object_unref (q);
}

/* A result handed out again by its query tells of its end at once to a
 * handler connected after it was handed out, and as late as the caller
 * asks when the caller holds notifications back itself. */
TEST_F (ResultTest, ReusedResultNotifiesItsEnd)
{
  fill (2);
  GError *err = NULL;
  for (bool caller_holds : { false, true })
    {
      SCOPED_TRACE (caller_holds ? "caller holds notifications" : "caller does not hold notifications");
      JaskelQuery *q = jaskel_query_new (Q (), "SELECT v FROM n ORDER BY v", &err);
      ASSERT_NE (q, nullptr);
      /* Executions nobody listened to, so that the result comes back used. */
      JaskelQueryResult *used = jaskel_query_execute (q, NULL, &err);
      g_object_unref (used);
      for (int i = 0; i < 2; i++)
        g_object_unref (jaskel_query_execute (q, NULL, &err));
      JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
      ASSERT_NE (r, nullptr);
      // Getting the same address back shows that the query kept the released object and handed it
      // out again. Without this the rest would test a fresh result and prove nothing about reuse.
      EXPECT_EQ (r, used);
      Counts ends;
      g_signal_connect (r, "notify::finished", G_CALLBACK (count_notify), &ends);
      // While frozen, GObject queues property notifications and delivers them on the thaw. That is
      // why the count is still 0 after the last step and becomes 1 only after
      // g_object_thaw_notify.
      if (caller_holds)
        g_object_freeze_notify (G_OBJECT (r));
      while (jaskel_record_set_next (JASKEL_RECORD_SET (r), &err))
        ;
      EXPECT_EQ (err, nullptr);
      EXPECT_EQ (ends.released, caller_holds ? 0 : 1);
      if (caller_holds)
        {
          g_object_thaw_notify (G_OBJECT (r));
          EXPECT_EQ (ends.released, 1);
        }
      g_object_unref (r);
      /* The handler went with the release. */
      r = jaskel_query_execute (q, NULL, &err);
      while (jaskel_record_set_next (JASKEL_RECORD_SET (r), &err))
        ;
      g_object_unref (r);
      EXPECT_EQ (ends.released, 1);
      g_object_unref (q);
    }
}

/* Threads executing one query at once each get a result of their own, with
 * the query's statement or a copy, and every execution runs. */
TEST_F (ResultTest, ThreadsExecutingOneQuery)
{
  GError *err = NULL;
  // The statement leaves v NULL, so 1200 inserts of the same text do not collide on the UNIQUE
  // column.
  JaskelQuery *insert = jaskel_query_new (Q (), "INSERT INTO n (s) VALUES ('t')", &err);
  JaskelQuery *count = jaskel_query_new (Q (), "SELECT count(*) FROM n WHERE s = 't'", &err);
  ASSERT_NE (insert, nullptr);
  ASSERT_NE (count, nullptr);
  constexpr int threads = 4, each = 300;
  std::vector<std::thread> workers;
  // The workers update these together, so they are atomic. They are compared with the expected
  // totals only after the threads are joined.
  std::atomic<int> failures{ 0 }, counted{ 0 };
  for (int t = 0; t < threads; t++)
    workers.emplace_back ([&] {
      for (int i = 0; i < each; i++)
        {
          GError *e = NULL;
          JaskelQueryResult *r = jaskel_query_execute (insert, NULL, &e);
          if (r == NULL || e != NULL)
            failures++;
          g_clear_error (&e);
          if (r)
            g_object_unref (r);
          r = jaskel_query_execute (count, NULL, &e);
          // Each thread counts after an insert of its own, so the count is at least 1 from the
          // first pass on. A zero, a missing result or an error leaves counted below 4 * 300 =
          // 1200.
          if (r != NULL && jaskel_record_fetch_int (JASKEL_RECORD (r), 0, &e) > 0)
            counted++;
          g_clear_error (&e);
          if (r)
            g_object_unref (r);
        }
    });
  for (std::thread &w : workers)
    w.join ();
  EXPECT_EQ (failures.load (), 0);
  EXPECT_EQ (counted.load (), threads * each);
  JaskelQueryResult *r = jaskel_query_execute (count, NULL, &err);
  ASSERT_NE (r, nullptr);
  EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (r), 0, &err), threads * each);
  g_object_unref (r);
  g_object_unref (insert);
  g_object_unref (count);
}

/* A result may outlive its query, and a query may be dropped while it keeps
 * a released result. */
TEST_F (ResultTest, ResultsAndQueriesReleasedInAnyOrder)
{
  fill (2);
  GError *err = NULL;
  for (bool query_first : { true, false })
    {
      SCOPED_TRACE (query_first ? "query first" : "result first");
      JaskelQuery *q = jaskel_query_new (Q (), "SELECT v FROM n ORDER BY v", &err);
      // Executed and released at once, so that the query already has a used result before the one
      // under test is taken.
      g_object_unref (jaskel_query_execute (q, NULL, &err));
      JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
      ASSERT_NE (r, nullptr);
      Counts query_gone;
      g_object_weak_ref (G_OBJECT (q), count_weak_release, &query_gone);
      if (query_first)
        {
          g_object_unref (q);
          // The result holds a reference to its query, so dropping the caller's one does not end
          // the query. The row can still be read, and the release of the result two lines on is
          // what lets the query go.
          EXPECT_EQ (query_gone.released, 0);
          EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (r), 0, &err), 1);
          g_object_unref (r);
        }
      else
        {
          g_object_unref (r);
          g_object_unref (q);
        }
      EXPECT_EQ (query_gone.released, 1);
    }
}

// Walks the connection's list of prepared statements: sqlite3_next_stmt starts at the first when
// given NULL and returns NULL after the last. It counts statements whoever prepared them, so
// callers compare with a number taken earlier and not with zero.
static int
count_statements (sqlite3 *conn)
{
  int n = 0;
  for (sqlite3_stmt *s = sqlite3_next_stmt (conn, NULL); s != NULL; s = sqlite3_next_stmt (conn, s))
    n++;
  return n;
}

// Reads the SQL of the query it is told about, so the query must still be usable when the signal
// is emitted. In the test below that happens during the release that also ends the query.
static void
count_executed (JaskelQueryable *, JaskelQuery *query, gpointer data)
{
  EXPECT_NE (query, nullptr);
  EXPECT_EQ (jaskel_query_get_sql (query) != NULL, true);
  ((Counts *) data)->rows++;
}

/* A query dropped while a result holds its statement lasts until the
 * result is released, on this thread or another, and then goes with its
 * statement, having announced the execution. */
TEST_F (ResultTest, QueryDroppedWhileItsStatementIsOut)
{
  fill (2);
  GError *err = NULL;
  sqlite3 *conn = jaskel_database_get_sqlite_db (db);
  const int statements = count_statements (conn);
  for (bool elsewhere : { false, true })
    {
      SCOPED_TRACE (elsewhere ? "released on another thread" : "released here");
      JaskelQuery *q = jaskel_query_new (Q (), "SELECT v FROM n ORDER BY v", &err);
      ASSERT_NE (q, nullptr);
      JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
      ASSERT_NE (r, nullptr);
      Counts executed, query_gone;
      // Connected after the query was executed, yet expected to fire once, because an execution is
      // announced when its result is released and not when it starts.
      gulong id = g_signal_connect (db, "query-executed", G_CALLBACK (count_executed), &executed);
      g_object_weak_ref (G_OBJECT (q), count_weak_release, &query_gone);
      g_object_unref (q);
      EXPECT_EQ (query_gone.released, 0);
      EXPECT_EQ (jaskel_query_result_get_query (r), q);
      EXPECT_STREQ (jaskel_query_get_sql (jaskel_query_result_get_query (r)), "SELECT v FROM n ORDER BY v");
      EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (r), 0, &err), 1);
      EXPECT_TRUE (jaskel_record_set_next (JASKEL_RECORD_SET (r), &err));
      EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (r), 0, &err), 2);
      if (elsewhere)
        std::thread ([r] { g_object_unref (r); }).join ();
      else
        g_object_unref (r);
      EXPECT_EQ (executed.rows, 1);
      EXPECT_EQ (query_gone.released, 1);
      // Back to the number taken before the loop: the statement was finalized along with the
      // query, and no copy stays behind.
      EXPECT_EQ (count_statements (conn), statements);
      // The database lives on into the next round while executed goes out of scope here, so the
      // handler must not stay connected.
      g_signal_handler_disconnect (db, id);
    }
  EXPECT_EQ (err, nullptr);
}

/* Whatever a result goes through before its last reference goes (a
 * handler of the execution that takes and drops it, a disposal by hand, a
 * toggle reference of the caller's own) ends in one announced execution,
 * and the query's next execution starts from the first row. */
struct Reentry {
  // Set only by the case whose handler takes the result. While it is null, the handler just
  // counts.
  JaskelQueryResult *result = nullptr;
  int executed = 0;
};

static void
take_and_drop_result (JaskelQueryable *, JaskelQuery *, gpointer data)
{
  Reentry *r = (Reentry *) data;
  r->executed++;
  // Runs inside the release of the result. The reference taken and dropped here brings the count
  // down a second time while the first release is still under way, and that must not announce the
  // execution again.
  if (r->result)
    g_object_unref (g_object_ref (r->result));
}

// GLib tells a toggle reference of changes only while it is the sole toggle reference on the
// object. The test expects no call, so being reached at all is a failure.
static void
never_toggled (gpointer, GObject *, gboolean)
{
  ADD_FAILURE () << "a toggle reference beside another was told of a change";
}

TEST_F (ResultTest, ReleaseAfterReentryDisposalOrToggleReference)
{
  fill (2);
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (Q (), "SELECT v FROM n ORDER BY v", &err);
  ASSERT_NE (q, nullptr);
  struct Case {
    const char *what;
    /* Drops the caller's reference to the result, in its own way. */
    void (*release) (JaskelQueryResult *r, Reentry *re, Counts *gone);
    // The count expected in gone. Only the case disposed by hand attaches a weak reference to it,
    // so the other two expect 0.
    int finalized;
  } cases[] = {
    { "handler takes and drops the result",
        [] (JaskelQueryResult *r, Reentry *re, Counts *) {
          // Must be set before the unref, as the handler runs within it. It is cleared afterwards
          // so that the later release of next, heard by the same handler, does not touch this
          // pointer.
          re->result = r;
          g_object_unref (r);
          re->result = nullptr;
        },
        0 },
    { "disposed by hand",
        [] (JaskelQueryResult *r, Reentry *, Counts *gone) {
          g_object_run_dispose (G_OBJECT (r));
          // Attached after the disposal by hand, because disposing already fires and drops the
          // weak references present at that time. It then fires when the object really goes, which
          // shows that a disposed result is not kept for reuse.
          g_object_weak_ref (G_OBJECT (r), count_weak_release, gone);
          g_object_unref (r);
        },
        1 },
    { "toggle reference of the caller's own",
        [] (JaskelQueryResult *r, Reentry *re, Counts *) {
          g_object_add_toggle_ref (G_OBJECT (r), never_toggled, NULL);
          g_object_unref (r);
          // The caller's toggle reference still keeps the result in use, so nothing is announced
          // yet. Removing that reference is the actual release.
          EXPECT_EQ (re->executed, 0);
          g_object_remove_toggle_ref (G_OBJECT (r), never_toggled, NULL);
        },
        0 },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      /* A result used once before, as the query hands out again. */
      g_object_unref (jaskel_query_execute (q, NULL, &err));
      Reentry re;
      Counts gone;
      gulong id = g_signal_connect (db, "query-executed", G_CALLBACK (take_and_drop_result), &re);
      JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
      ASSERT_NE (r, nullptr);
      // Moves to row 2, so that the check for value 1 in the next execution shows a true restart.
      EXPECT_TRUE (jaskel_record_set_next (JASKEL_RECORD_SET (r), &err));
      c.release (r, &re, &gone);
      EXPECT_EQ (re.executed, 1);
      EXPECT_EQ (gone.released, c.finalized);
      JaskelQueryResult *next = jaskel_query_execute (q, NULL, &err);
      ASSERT_NE (next, nullptr);
      EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (next), 0, &err), 1);
      g_object_unref (next);
      // The first announcement came from r and the second from next. The warm-up execution was
      // released before the handler was connected and is not counted.
      EXPECT_EQ (re.executed, 2);
      g_signal_handler_disconnect (db, id);
    }
  EXPECT_EQ (err, nullptr);
  g_object_unref (q);
}

// Keeps the order of the calls and not just their number: true when the toggle reference has
// become the last one, false when another has joined it.
static void
record_toggle (gpointer data, GObject *, gboolean is_last_ref)
{
  ((std::vector<bool> *) data)->push_back (is_last_ref != FALSE);
}

/* A query that someone holds only through a toggle reference is told each
 * time a result takes a reference to it and each time the result gives it
 * back, whether the result is made or reused, and by either way of
 * executing. */
TEST_F (ResultTest, QueryHeldThroughToggleReferenceHearsItsResults)
{
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (Q (), "INSERT INTO n (s) VALUES ('x');", &err);
  ASSERT_NE (q, nullptr);
  std::vector<bool> toggles;
  g_object_add_toggle_ref (G_OBJECT (q), record_toggle, &toggles);
  // Drops the ordinary reference and leaves only the toggle reference, which gives the single true
  // expected below.
  g_object_unref (q);
  EXPECT_EQ (toggles, std::vector<bool> ({ true }));
  // The first round has a result made for it and later rounds can reuse it. The sequence of
  // toggles must be the same each time.
  for (int i = 0; i < 3; i++)
    {
      SCOPED_TRACE (i);
      toggles.clear ();
      JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
      ASSERT_NE (r, nullptr);
      EXPECT_EQ (toggles, std::vector<bool> ({ false }));
      g_object_unref (r);
      EXPECT_EQ (toggles, std::vector<bool> ({ false, true }));
      toggles.clear ();
      // The reference is taken and given back within this one call, so both changes are recorded
      // by the time it returns. The value returned is the new row's id, hence above 0.
      EXPECT_GT (jaskel_query_execute_insert (q, NULL, &err), 0);
      EXPECT_EQ (toggles, std::vector<bool> ({ false, true }));
    }
  EXPECT_EQ (err, nullptr);
  g_object_remove_toggle_ref (G_OBJECT (q), record_toggle, &toggles);
}

/* The query's last reference and the release of the result that holds
 * its statement may come at once from two threads. */
TEST_F (ResultTest, QueryAndResultReleasedAtOnce)
{
  fill (1);
  GError *err = NULL;
  sqlite3 *conn = jaskel_database_get_sqlite_db (db);
  const int statements = count_statements (conn);
  std::atomic<int> gone{ 0 };
  constexpr int rounds = 300;
  for (int i = 0; i < rounds; i++)
    {
      JaskelQuery *q = jaskel_query_new (Q (), "SELECT v FROM n", &err);
      ASSERT_NE (q, nullptr);
      JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
      ASSERT_NE (r, nullptr);
      // The last reference may go on either thread, so the weak notification adds to an atomic
      // counter.
      g_object_weak_ref (
          G_OBJECT (q), [] (gpointer data, GObject *) { ((std::atomic<int> *) data)->fetch_add (1); }, &gone);
      // Both threads spin on this flag, so the two releases start as close together as possible.
      // Joining them within the round keeps the flag and the pointers they capture alive for long
      // enough.
      std::atomic<bool> go{ false };
      std::thread a ([&] {
        while (!go.load ())
          ;
        g_object_unref (q);
      });
      std::thread b ([&] {
        while (!go.load ())
          ;
        g_object_unref (r);
      });
      go = true;
      a.join ();
      b.join ();
    }
  EXPECT_EQ (gone.load (), rounds);
  EXPECT_EQ (count_statements (conn), statements);
  EXPECT_EQ (err, nullptr);
}

TEST_F (ResultTest, ConstraintViolationLeavesQueryableUnlocked)
{
  GError *err = NULL;
  jaskel_queryable_run (Q (), "INSERT INTO n (v) VALUES (1);", &err, NULL);
  // The failed execution returns no result, so the caller has nothing whose release could unlock
  // the queryable. The lock has to be given back inside the call.
  JaskelQueryResult *r = jaskel_queryable_execute (Q (), "INSERT INTO n (v) VALUES (1);", &err, NULL);
  EXPECT_EQ (r, nullptr);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->domain, JASKEL_ERROR);
  EXPECT_EQ (err->code, JASKEL_ERROR_CONSTRAINT);
  EXPECT_STREQ (err->message, "Abort due to constraint violation");
  g_clear_error (&err);
  bool locked = false;
  // A lock left behind would belong to this thread, so a different one has to try to take it. If
  // it were still held, the join below would not return.
  std::thread other ([&] {
    jaskel_queryable_lock (Q ());
    locked = true;
    jaskel_queryable_unlock (Q ());
  });
  other.join ();
  EXPECT_TRUE (locked);
}

TEST_F (ResultTest, ExecutionTimeGrowsOnlyWhileStepping)
{
  fill (50);
  GError *err = NULL;
  JaskelQueryResult *r = jaskel_queryable_execute (Q (), "SELECT v FROM n", &err, NULL);
  double t1 = jaskel_query_result_get_execution_time (r);
  // Time spent between steps must not count, so the reading after this pause has to equal t1
  // exactly.
  g_usleep (20000);
  EXPECT_EQ (jaskel_query_result_get_execution_time (r), t1);
  EXPECT_LT (t1, 0.02);
  // Steps through the rest of the 50 rows in one call. After it the time may have grown but must
  // not have shrunk.
  jaskel_query_result_complete (r, &err);
  EXPECT_TRUE (jaskel_query_result_get_finished (r));
  EXPECT_GE (jaskel_query_result_get_execution_time (r), t1);
  g_object_unref (r);
}

// What a completion callback leaves for the test. It lives on the test's stack, so the test must
// wait for done before leaving the scope. The callbacks set done last, when the other fields are
// filled in. Which of row, id and result is used depends on the operation.
struct AsyncState {
  bool done = false;
  bool row = false;
  gint64 id = 0;
  GError *error = NULL;
  JaskelQueryResult *result = NULL;
  GThread *thread = NULL;
};

// The finish call yields both the outcome and the error. A false row alone could mean the end of
// the rows or a failure, so the tests look at error as well.
static void
next_done (GObject *src, GAsyncResult *res, gpointer data)
{
  AsyncState *s = (AsyncState *) data;
  s->row = jaskel_query_result_next_finish (JASKEL_QUERY_RESULT (src), res, &s->error);
  s->thread = g_thread_self ();
  s->done = true;
}

static void
complete_done (GObject *src, GAsyncResult *res, gpointer data)
{
  AsyncState *s = (AsyncState *) data;
  jaskel_query_result_complete_finish (JASKEL_QUERY_RESULT (src), res, &s->error);
  s->thread = g_thread_self ();
  s->done = true;
}

TEST_F (ResultTest, AsyncStepsOnMainLoop)
{
  fill (1000);
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (Q (), "SELECT v FROM n ORDER BY v", &err);
  JaskelQueryResult *r = jaskel_query_result_new_no_exec (q);
  AsyncState s;
  jaskel_query_result_next_async (r, NULL, next_done, &s);
  // The callback does not run inside the starting call. It comes through the main loop, on this
  // same thread, as the thread check below confirms.
  EXPECT_FALSE (s.done);
  ASSERT_TRUE (run_until (s.done));
  EXPECT_EQ (s.error, nullptr);
  EXPECT_TRUE (s.row);
  EXPECT_EQ (s.thread, g_thread_self ());
  EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (r), 0, &err), 1);
  AsyncState c;
  // Goes on from row 1 and steps through the other 999 rows before its single callback.
  jaskel_query_result_complete_async (r, NULL, complete_done, &c);
  ASSERT_TRUE (run_until (c.done));
  EXPECT_EQ (c.error, nullptr);
  EXPECT_TRUE (jaskel_query_result_get_finished (r));
  g_object_unref (r);
  g_object_unref (q);
}

// The result from the finish call belongs to the state afterwards, and the test releases it.
static void
execute_done (GObject *src, GAsyncResult *res, gpointer data)
{
  AsyncState *s = (AsyncState *) data;
  s->result = jaskel_query_execute_finish (JASKEL_QUERY (src), res, &s->error);
  s->done = true;
}

static void
insert_done (GObject *src, GAsyncResult *res, gpointer data)
{
  AsyncState *s = (AsyncState *) data;
  s->id = jaskel_query_execute_insert_finish (JASKEL_QUERY (src), res, &s->error);
  s->done = true;
}

TEST_F (ResultTest, AsyncExecuteAndInsert)
{
  GError *err = NULL;
  JaskelQuery *ins = jaskel_query_new (Q (), "INSERT INTO n (v) VALUES (:v)", &err);
  // The parameter is named without its colon here, while another test passes ":v". Both forms are
  // accepted.
  jaskel_query_set_int (ins, "v", 42, &err);
  AsyncState a;
  jaskel_query_execute_insert_async (ins, NULL, insert_done, &a);
  ASSERT_TRUE (run_until (a.done));
  EXPECT_EQ (a.error, nullptr);
  EXPECT_EQ (a.id, 1);
  // The same query runs again with 42 still bound, so the UNIQUE column rejects it. The id is then
  // 0, which is not a row id that the first insert could be confused with.
  AsyncState dup;
  jaskel_query_execute_insert_async (ins, NULL, insert_done, &dup);
  ASSERT_TRUE (run_until (dup.done));
  ASSERT_NE (dup.error, nullptr);
  EXPECT_EQ (dup.error->code, JASKEL_ERROR_CONSTRAINT);
  EXPECT_EQ (dup.id, 0);
  g_clear_error (&dup.error);
  g_object_unref (ins);
  JaskelQuery *sel = jaskel_query_new (Q (), "SELECT v FROM n", &err);
  AsyncState e;
  jaskel_query_execute_async (sel, NULL, execute_done, &e);
  ASSERT_TRUE (run_until (e.done));
  ASSERT_NE (e.result, nullptr);
  EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (e.result), 0, &err), 42);
  g_object_unref (e.result);
  g_object_unref (sel);
}

TEST_F (ResultTest, CancelWhileWaitingForLockCompletesAtOnce)
{
  fill (5);
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (Q (), "SELECT v FROM n", &err);
  JaskelQueryResult *r = jaskel_query_result_new_no_exec (q);
  GCancellable *c = g_cancellable_new ();
  /* Another thread holds the database, so the worker waits for it. */
  GMutex m;
  GCond cond;
  g_mutex_init (&m);
  g_cond_init (&cond);
  bool holding = false, release = false;
  std::thread holder ([&] {
    jaskel_queryable_lock (Q ());
    g_mutex_lock (&m);
    holding = true;
    g_cond_signal (&cond);
    while (!release)
      g_cond_wait (&cond, &m);
    g_mutex_unlock (&m);
    jaskel_queryable_unlock (Q ());
  });
  // Waits until the other thread really has the database lock. Starting the step earlier could let
  // the worker get the lock first and finish normally.
  g_mutex_lock (&m);
  while (!holding)
    g_cond_wait (&cond, &m);
  g_mutex_unlock (&m);
  AsyncState s;
  jaskel_query_result_next_async (r, c, next_done, &s);
  // Gives the worker time to reach the wait for the lock, so that the cancellation arrives during
  // that wait.
  g_usleep (50000);
  g_cancellable_cancel (c);
  // The holder still has the lock at this point, so completion within the limit shows that the
  // callback does not wait for the database.
  ASSERT_TRUE (run_until (s.done, 5000));
  ASSERT_NE (s.error, nullptr);
  EXPECT_EQ (s.error->code, JASKEL_ERROR_INTERRUPTED);
  EXPECT_STREQ (s.error->message, "Operation interrupted");
  g_clear_error (&s.error);
  g_mutex_lock (&m);
  release = true;
  g_cond_signal (&cond);
  g_mutex_unlock (&m);
  holder.join ();
  /* Let the worker stand down before the objects go. */
  g_usleep (50000);
  test_support::drain ();
  // The cancelled step did not run the statement to its end, so the result is still unfinished.
  EXPECT_FALSE (jaskel_query_result_get_finished (r));
  g_object_unref (c);
  g_object_unref (r);
  g_object_unref (q);
  g_mutex_clear (&m);
  g_cond_clear (&cond);
}

// Raises the flag passed as user data, so the test can tell that a step is under way, and then
// takes at least a millisecond. The GValue is allocated here and handed over to the caller.
static GValue *
slow_function (JaskelUserFunctionContext *, GValueArray *, gpointer data, GError **)
{
  g_atomic_int_set ((gint *) data, 1);
  g_usleep (1000);
  GValue *v = g_new0 (GValue, 1);
  g_value_init (v, G_TYPE_INT);
  return v;
}

TEST_F (ResultTest, CancelDuringStepInterrupts)
{
  gint started = 0;
  jaskel_database_register_scalar_function (db, "slow", 1, slow_function, &started);
  GError *err = NULL;
  // The sum yields its only row after all 100000 calls of slow, so one step lasts at least 100
  // seconds unless it is interrupted.
  JaskelQuery *q = jaskel_query_new (Q (),
      "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) SELECT sum(slow(x)) "
      "FROM c",
      &err);
  ASSERT_NE (q, nullptr);
  JaskelQueryResult *r = jaskel_query_result_new_no_exec (q);
  GCancellable *c = g_cancellable_new ();
  AsyncState s;
  jaskel_query_result_next_async (r, c, next_done, &s);
  // Waits up to about 10 seconds for the first call of the function. Cancelling before that would
  // test a step that had not begun.
  for (int i = 0; i < 10000 && !g_atomic_int_get (&started); i++)
    g_usleep (1000);
  ASSERT_TRUE (g_atomic_int_get (&started));
  g_cancellable_cancel (c);
  ASSERT_TRUE (run_until (s.done, 10000));
  ASSERT_NE (s.error, nullptr);
  EXPECT_EQ (s.error->code, JASKEL_ERROR_INTERRUPTED);
  g_clear_error (&s.error);
  g_object_unref (c);
  g_object_unref (r);
  g_object_unref (q);
}

struct LoopState {
  GMainLoop *loop;
  // The thread-default context in force while the callback ran, to be compared with the caller's.
  // It stays NULL if the callback is not reached.
  GMainContext *seen = NULL;
  gboolean row = FALSE;
};

static void
loop_next_done (GObject *src, GAsyncResult *res, gpointer data)
{
  LoopState *s = (LoopState *) data;
  s->row = jaskel_query_result_next_finish (JASKEL_QUERY_RESULT (src), res, NULL);
  s->seen = g_main_context_get_thread_default ();
  g_main_loop_quit (s->loop);
}

static gboolean
quit_on_timeout (gpointer data)
{
  g_main_loop_quit ((GMainLoop *) data);
  return G_SOURCE_REMOVE;
}

TEST_F (ResultTest, AsyncCompletesOnCallersContext)
{
  fill (3);
  GMainContext *ctx = g_main_context_new ();
  // Must come before the asynchronous call, which is to complete on the context that is the thread
  // default when it starts.
  g_main_context_push_thread_default (ctx);
  LoopState s;
  s.loop = g_main_loop_new (ctx, FALSE);
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (Q (), "SELECT v FROM n WHERE v = :v", &err);
  jaskel_query_set_int (q, ":v", 2, &err);
  JaskelQueryResult *r = jaskel_query_result_new_no_exec (q);
  jaskel_query_result_next_async (r, NULL, loop_next_done, &s);
  // Attached to ctx by hand, because g_timeout_add would use the global default context, which
  // this loop does not run. If the callback does not come, the timeout ends the loop and the
  // checks below fail instead of hanging.
  GSource *timeout = g_timeout_source_new (10000);
  g_source_set_callback (timeout, quit_on_timeout, s.loop, NULL);
  g_source_attach (timeout, ctx);
  g_main_loop_run (s.loop);
  g_source_destroy (timeout);
  g_source_unref (timeout);
  EXPECT_EQ (s.seen, ctx);
  EXPECT_TRUE (s.row);
  EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (r), 0, &err), 2);
  g_object_unref (r);
  g_object_unref (q);
  g_main_loop_unref (s.loop);
  // Popped on the thread that pushed it, and before the test gives up its own reference to the
  // context.
  g_main_context_pop_thread_default (ctx);
  g_main_context_unref (ctx);
}

static void
query_executed_async (GObject *src, GAsyncResult *res, gpointer data)
{
  AsyncState *s = (AsyncState *) data;
  s->result = jaskel_query_execute_finish (JASKEL_QUERY (src), res, &s->error);
  s->done = true;
}

static void
query_inserted_async (GObject *src, GAsyncResult *res, gpointer data)
{
  AsyncState *s = (AsyncState *) data;
  s->id = jaskel_query_execute_insert_finish (JASKEL_QUERY (src), res, &s->error);
  s->done = true;
}

/* The query's asynchronous executions report cancellation as the step
 * does: nothing stepped and no error when the cancellable was cancelled
 * before they started, the library's interrupted error when it is cancelled
 * while they wait for the database. */
TEST_F (ResultTest, CancelledAsyncExecutionsOfAQuery)
{
  fill (3);
  for (bool insert : { false, true })
    {
      for (bool while_waiting : { false, true })
        {
          SCOPED_TRACE (std::string (insert ? "execute_insert_async" : "execute_async")
                        + (while_waiting ? ", cancelled while waiting" : ", cancelled before"));
          GError *err = NULL;
          JaskelQuery *q = jaskel_query_new (
              Q (), insert ? "INSERT INTO n (v, s) VALUES (9, 'x')" : "SELECT v FROM n", &err);
          ASSERT_NE (q, nullptr);
          GCancellable *c = g_cancellable_new ();
          std::atomic<bool> holding (false), release (false);
          std::thread holder;
          if (while_waiting)
            {
              holder = std::thread ([&] {
                jaskel_queryable_lock (Q ());
                holding = true;
                while (!release)
                  g_usleep (1000);
                jaskel_queryable_unlock (Q ());
              });
              // The execution below must find the lock taken, so the test goes on only when the
              // holder reports that it has it.
              while (!holding)
                g_usleep (1000);
            }
          else
            {
              g_cancellable_cancel (c);
            }
          AsyncState s;
          if (insert)
            jaskel_query_execute_insert_async (q, c, query_inserted_async, &s);
          else
            jaskel_query_execute_async (q, c, query_executed_async, &s);
          // The operation has been started with a live cancellable and cannot step while the
          // holder keeps the lock, so this counts as cancelled while waiting.
          if (while_waiting)
            g_cancellable_cancel (c);
          ASSERT_TRUE (run_until (s.done));
          if (while_waiting)
            {
              ASSERT_NE (s.error, nullptr);
              EXPECT_EQ (s.error->domain, JASKEL_ERROR);
              EXPECT_EQ (s.error->code, JASKEL_ERROR_INTERRUPTED);
              EXPECT_EQ (s.result, nullptr);
              // Set only after the completion was seen, which shows that the cancelled execution
              // reported back without getting the lock.
              release = true;
              holder.join ();
            }
          else
            {
              // Cancelled before the start, the execution reports no error, and a select still
              // yields a result, one that has not been stepped. For an insert, the row count at
              // the end of the test shows that nothing was written.
              EXPECT_EQ (s.error, nullptr);
              if (!insert)
                {
                  ASSERT_NE (s.result, nullptr);
                  EXPECT_FALSE (jaskel_query_result_get_finished (s.result));
                }
            }
          // Both clearing calls accept NULL, so the same cleanup serves the four combinations,
          // whether they left an error, a result or neither.
          g_clear_error (&s.error);
          g_clear_object (&s.result);
          /* Let a worker that stands down finish before the objects go. */
          jaskel_queryable_lock (Q ());
          jaskel_queryable_unlock (Q ());
          test_support::drain ();
          g_object_unref (c);
          g_object_unref (q);
        }
    }
  /* No cancelled insert ran. */
  JaskelQueryResult *count = jaskel_queryable_execute (Q (), "SELECT count(*) FROM n", NULL, NULL);
  ASSERT_NE (count, nullptr);
  // Only the three rows from fill remain. An insert that ran in spite of its cancellation would
  // have added v = 9 and made it 4.
  EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (count), 0, NULL), 3);
  g_object_unref (count);
}
