// Queries, parameters and the queryable's statement runners.
#include "test-support.h"

// Takes queries from SQL text to rows: preparing, binding, executing, stepping and printing, as
// well as the runners that accept SQL directly. SetUp creates q.db with the table t in a temporary
// directory; being a file, it can also be read by path through sqlite3_shell, which shows what was
// really stored. A query holds the bindings, and executing it gives a result that already stands
// on its first row, so loops read first and then call jaskel_record_set_next. Tests that provoke
// an error clear it before they pass the same location on.
class QueryTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    GError *err = NULL;
    db = open_db (dir.path ("q.db"), &err);
    ASSERT_EQ (err, nullptr);
    run ("CREATE TABLE t (a INTEGER, b TEXT);");
  }
  void
  TearDown () override
  {
    // TearDown also runs when an assertion in SetUp has failed, and then there may be no database.
    if (db)
      g_object_unref (db);
  }
  void
  run (const char *sql)
  {
    GError *err = NULL;
    jaskel_queryable_run (Q (), sql, &err, NULL);
    // The message is evaluated only when the assertion fails, so a NULL err is not read. A failure
    // leaves this helper but not the test that called it.
    ASSERT_EQ (err, nullptr) << err->message;
  }
  JaskelQueryable *
  Q ()
  {
    return JASKEL_QUERYABLE (db);
  }
  std::string
  scalar (const char *sql)
  {
    GError *err = NULL;
    JaskelQueryResult *r = jaskel_queryable_execute (Q (), sql, &err, NULL);
    EXPECT_EQ (err, nullptr);
    if (!r)
      return "<none>";
    gchar *s = jaskel_record_fetch_string (JASKEL_RECORD (r), 0, &err);
    std::string out = s ? s : "<null>";
    g_free (s);
    g_object_unref (r);
    return out;
  }
  // The directory goes away with the fixture, after TearDown has released the database that lives
  // in it.
  TempDir dir;
  JaskelDatabase *db = nullptr;
};

/* A field of the current row as text, the copy released. */
static std::string
fetched (JaskelRecord *rec, gint field)
{
  gchar *s = jaskel_record_fetch_string (rec, field, NULL);
  std::string out = s ? s : "<null>";
  g_free (s);
  return out;
}

TEST_F (QueryTest, TextAndTail)
{
  const char *sql = "SELECT 1; SELECT 2";
  const char *tail = NULL;
  GError *err = NULL;
  // The length -1 means that the text runs to its terminator. The query keeps the first statement
  // with its semicolon, and tail receives the rest, including the leading blank.
  JaskelQuery *q = jaskel_query_new_full (Q (), sql, -1, &tail, &err);
  ASSERT_NE (q, nullptr);
  EXPECT_STREQ (jaskel_query_get_sql (q), "SELECT 1;");
  EXPECT_STREQ (tail, " SELECT 2");
  g_object_unref (q);
  // The short constructor takes the first statement as well, but offers no way to learn that more
  // text followed.
  q = jaskel_query_new (Q (), sql, &err);
  EXPECT_STREQ (jaskel_query_get_sql (q), "SELECT 1;");
  g_object_unref (q);
  // The full constructor refuses text without a statement, be it blanks or comments. The short one
  // below accepts it and returns a query that has nothing to run.
  for (const char *blank : { "   ", "-- only a comment\n", "/* c */" })
    {
      q = jaskel_query_new_full (Q (), blank, -1, NULL, &err);
      EXPECT_EQ (q, nullptr);
      ASSERT_NE (err, nullptr);
      EXPECT_EQ (err->code, JASKEL_ERROR_NO_SQL);
      EXPECT_STREQ (err->message, "No SQL was provided");
      g_clear_error (&err);
    }
  /* A query without a statement executes to nothing, without crashing. */
  q = jaskel_query_new (Q (), "  ", &err);
  ASSERT_NE (q, nullptr);
  JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
  ASSERT_NE (r, nullptr);
  EXPECT_TRUE (jaskel_query_result_get_finished (r));
  g_object_unref (r);
  g_object_unref (q);
}

TEST_F (QueryTest, BadSqlFails)
{
  GError *err = NULL;
  // The syntax error is reported when the query is created, before anything is executed.
  JaskelQuery *q = jaskel_query_new (Q (), "SELEKT nonsense", &err);
  EXPECT_EQ (q, nullptr);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->domain, JASKEL_ERROR);
  EXPECT_EQ (err->code, JASKEL_ERROR_SQL);
  g_error_free (err);
}

TEST_F (QueryTest, ParameterNamesAndIndices)
{
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (Q (), "SELECT :a, @b", &err);
  ASSERT_NE (q, nullptr);
  struct Case {
    const char *name;
    int index;
  };
  // A name is found with or without its prefix. The indices count from 0, one less than SQLite's
  // own parameter numbers.
  for (const Case &c : { Case{ "a", 0 }, Case{ ":a", 0 }, Case{ "b", 1 }, Case{ "@b", 1 } })
    {
      EXPECT_EQ (jaskel_query_parameter_index (q, c.name, &err), c.index) << c.name;
      EXPECT_EQ (err, nullptr);
    }
  // A prefix that is given has to be the right one: the statement has :a, so "@a" is not found
  // although "a" would be.
  for (const char *bad : { "@a", "x" })
    {
      jaskel_query_parameter_index (q, bad, &err);
      ASSERT_NE (err, nullptr);
      EXPECT_EQ (err->code, JASKEL_ERROR_OUT_OF_RANGE);
      EXPECT_EQ (std::string (err->message), std::string ("Could not find parameter '") + bad + "'.");
      g_clear_error (&err);
    }
  // Unlike the index lookup above and the bind calls below, this call counts from 1: 2 is the
  // second parameter, 3 is out of range, and 0 gives NULL without an error.
  EXPECT_STREQ (jaskel_query_parameter_name (q, 2, &err), "@b");
  EXPECT_EQ (jaskel_query_parameter_name (q, 0, &err), nullptr);
  EXPECT_EQ (err, nullptr);
  jaskel_query_parameter_name (q, 3, &err);
  ASSERT_NE (err, nullptr);
  EXPECT_STREQ (err->message, "Parameter out of range");
  g_clear_error (&err);
  // With two parameters the valid indices for binding are 0 and 1, so these are the nearest values
  // outside.
  for (int bad : { -1, 2 })
    {
      jaskel_query_bind_int (q, bad, 1, &err);
      ASSERT_NE (err, nullptr);
      EXPECT_EQ (err->code, JASKEL_ERROR_OUT_OF_RANGE);
      g_clear_error (&err);
    }
  g_object_unref (q);
}

TEST_F (QueryTest, BindingKinds)
{
  GError *err = NULL;
  // A name used twice is one parameter, so :a, :b and :c have the indices 0, 1 and 2 while the row
  // has five columns.
  JaskelQuery *q = jaskel_query_new (Q (), "SELECT typeof(:a), :a, typeof(:b), typeof(:c), :c", &err);
  ASSERT_NE (q, nullptr);
  // A NULL string is bound as SQL NULL, not as empty text.
  jaskel_query_bind_string (q, 0, NULL, &err);
  guint8 bytes[] = { 1, 2, 3 };
  jaskel_query_set_blob (q, "b", bytes, 3, &err);
  jaskel_query_set_double (q, ":c", 2.5, &err);
  ASSERT_EQ (err, nullptr);
  JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
  ASSERT_NE (r, nullptr);
  JaskelRecord *rec = JASKEL_RECORD (r);
  EXPECT_EQ (fetched (rec, 0), "null");
  EXPECT_EQ (fetched (rec, 2), "blob");
  EXPECT_EQ (fetched (rec, 3), "real");
  EXPECT_DOUBLE_EQ (jaskel_record_fetch_double (rec, 4, &err), 2.5);
  g_object_unref (r);
  GValue bad = G_VALUE_INIT;
  // Booleans are not converted to integers; the bind call itself refuses them.
  g_value_init (&bad, G_TYPE_BOOLEAN);
  jaskel_query_bind (q, 0, &bad, &err);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->code, JASKEL_ERROR_DATA_TYPE);
  g_clear_error (&err);
  g_object_unref (q);
}

TEST_F (QueryTest, SetListTriples)
{
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (Q (), "SELECT typeof(:a), :b", &err);
  // The first name stands before the error location and the rest of its triple after it.
  // G_TYPE_POINTER binds NULL and is not followed by a value, so the next name comes directly
  // after it. A NULL in place of a name ends the list.
  JaskelQueryResult *r = jaskel_query_execute (q, ":a", &err, G_TYPE_POINTER, ":b", G_TYPE_INT, 5, NULL);
  ASSERT_NE (r, nullptr);
  EXPECT_EQ (fetched (JASKEL_RECORD (r), 0), "null");
  EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (r), 1, &err), 5);
  g_object_unref (r);
  // The order matters: :b is handled first and gets 6, then :a fails on its type and nothing is
  // executed.
  r = jaskel_query_execute (q, ":b", &err, G_TYPE_INT, 6, ":a", G_TYPE_BOOLEAN, TRUE, NULL);
  EXPECT_EQ (r, nullptr);
  ASSERT_NE (err, nullptr);
  EXPECT_STREQ (err->message, "Data type `gboolean' unsupported.");
  g_clear_error (&err);
  /* The triple before the bad one stays bound. */
  JaskelValueArray *b = jaskel_query_get_bindings (q);
  EXPECT_EQ (g_value_get_int (jaskel_value_array_get (b, 1)), 6);
  g_object_unref (b);
  g_object_unref (q);
}

TEST_F (QueryTest, ExecuteInsertGivesRowIds)
{
  GError *err = NULL;
  // The cast is required. A variable argument is read with the width its GType announces, and a
  // plain 7 would be passed as an int.
  gint64 id = jaskel_queryable_execute_insert (Q (), "INSERT INTO t (a, b) VALUES (:a, :b);", &err, ":a",
      G_TYPE_INT64, (gint64) 7, ":b", G_TYPE_STRING, "seven", NULL);
  EXPECT_EQ (err, nullptr);
  EXPECT_EQ (id, 1);
  // A float is accepted in this list, while jaskel_queryable_execute refuses the same type further
  // down.
  id = jaskel_queryable_execute_insert (
      Q (), "INSERT INTO t (a) VALUES (:a);", &err, ":a", G_TYPE_FLOAT, 1.5, NULL);
  EXPECT_EQ (err, nullptr);
  EXPECT_EQ (id, 2);
  JaskelQuery *q = jaskel_query_new (Q (), "SELECT count(*) FROM t", &err);
  // A SELECT adds no row, and the answer is still 2, the same as the id of the insert before it.
  EXPECT_EQ (jaskel_query_execute_insert (q, NULL, &err), 2);
  g_object_unref (q);
  EXPECT_EQ (scalar ("SELECT b FROM t WHERE a = 7"), "seven");
  // The column is declared INTEGER, but SQLite converts a number to that only when nothing is
  // lost, so 1.5 stays a real.
  EXPECT_EQ (sqlite3_shell (dir.path ("q.db"), "SELECT a FROM t WHERE rowid = 2;"), "1.5\n");
}

TEST_F (QueryTest, ExecuteRunsEveryStatement)
{
  GError *err = NULL;
  LogCapture log;
  // Both statements run and the result belongs to the last one, hence 2. The notice about it
  // appears once for the call, not once per statement.
  JaskelQueryResult *r = jaskel_queryable_execute (Q (), "SELECT 1; SELECT 2;", &err, NULL);
  ASSERT_NE (r, nullptr);
  EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (r), 0, &err), 2);
  g_object_unref (r);
  EXPECT_EQ (
      log.count ("Executing multiple statements from Queryable.execute is deprecated. Use Queryable.run."),
      1);
  for (const char *empty : { "  \n ", "-- nothing here" })
    {
      // Text without a statement gives NULL and no error here, so a NULL result alone does not
      // mean failure; callers have to look at err.
      r = jaskel_queryable_execute (Q (), empty, &err, NULL);
      EXPECT_EQ (r, nullptr);
      EXPECT_EQ (err, nullptr);
    }
  r = jaskel_queryable_execute (Q (), "SELECT :x", &err, ":x", G_TYPE_FLOAT, 1.0, NULL);
  EXPECT_EQ (r, nullptr);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->code, JASKEL_ERROR_DATA_TYPE);
  EXPECT_STREQ (err->message, "Data type (`gfloat') unsupported.");
  g_clear_error (&err);
}

TEST_F (QueryTest, RunRollsBackOnUnboundParameter)
{
  GError *err = NULL;
  // The first insert has its parameter, the second does not. The count of 0 below shows that the
  // first is undone when the second cannot be bound.
  jaskel_queryable_run (
      Q (), "INSERT INTO t (a) VALUES (:a); INSERT INTO t (a) VALUES (:b);", &err, ":a", G_TYPE_INT, 1, NULL);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->code, JASKEL_ERROR_UNBOUND_PARAMETER);
  EXPECT_STREQ (err->message, "Parameter `:b' left unbound");
  g_clear_error (&err);
  EXPECT_EQ (scalar ("SELECT count(*) FROM t"), "0");
  // One triple serves both statements: with :a = 1 the rows get 1 and 2, which add up to 3.
  jaskel_queryable_run (Q (), "INSERT INTO t (a) VALUES (:a); INSERT INTO t (a) VALUES (:a + 1);", &err, ":a",
      G_TYPE_INT, 1, NULL);
  EXPECT_EQ (err, nullptr);
  EXPECT_EQ (scalar ("SELECT sum(a) FROM t"), "3");
  // Reading the file by path shows that the rows were committed and are not just visible to this
  // connection.
  EXPECT_EQ (sqlite3_shell (dir.path ("q.db"), "SELECT count(*) FROM t;"), "2\n");
}

TEST_F (QueryTest, RunScript)
{
  GError *err = NULL;
  jaskel_queryable_run_script (Q (), dir.path ("missing.sql").c_str (), &err);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->code, JASKEL_ERROR_IO);
  EXPECT_TRUE (g_str_has_prefix (err->message, "Unable to open script: "));
  g_clear_error (&err);
  std::string script = dir.path ("s.sql");
  // The file is replaced as a whole each time, so a later script does not contain the statements
  // of an earlier one. Empty lines after the last statement do no harm.
  g_file_set_contents (
      script.c_str (), "INSERT INTO t (a) VALUES (1);\nINSERT INTO t (a) VALUES (2);\n\n\n", -1, NULL);
  jaskel_queryable_run_script (Q (), script.c_str (), &err);
  EXPECT_EQ (err, nullptr);
  EXPECT_EQ (scalar ("SELECT count(*) FROM t"), "2");
  // A comment after the last statement is treated differently from blank lines: it counts as a
  // statement without SQL and fails the script.
  g_file_set_contents (script.c_str (), "INSERT INTO t (a) VALUES (3);\n-- trailing comment\n", -1, NULL);
  jaskel_queryable_run_script (Q (), script.c_str (), &err);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->code, JASKEL_ERROR_NO_SQL);
  g_clear_error (&err);
  g_file_set_contents (
      script.c_str (), "INSERT INTO t (a) VALUES (4);\nINSERT INTO nowhere VALUES (1);\n", -1, NULL);
  jaskel_queryable_run_script (Q (), script.c_str (), &err);
  ASSERT_NE (err, nullptr);
  g_clear_error (&err);
  // This covers both failing scripts: the rows 3 and 4 were inserted before the error and are
  // gone, leaving the two from the first script.
  EXPECT_EQ (scalar ("SELECT count(*) FROM t"), "2");
}

TEST_F (QueryTest, GetTableAndPrintTable)
{
  run ("INSERT INTO t VALUES (1, 'one'); INSERT INTO t VALUES (22, NULL);");
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (Q (), "SELECT a, b FROM t ORDER BY a", &err);
  GPtrArray *rows = jaskel_query_get_table (q, &err);
  ASSERT_NE (rows, nullptr);
  ASSERT_EQ (rows->len, 2u);
  GPtrArray *row1 = (GPtrArray *) g_ptr_array_index (rows, 1);
  EXPECT_EQ (g_value_get_int64 ((GValue *) g_ptr_array_index (row1, 0)), 22);
  // An SQL NULL is represented by a value of pointer type, so a caller has to check the type
  // before reading it as a string.
  EXPECT_TRUE (G_VALUE_HOLDS_POINTER ((GValue *) g_ptr_array_index (row1, 1)));
  // Only the outer array is released here; row1 was borrowed from it and must not be used
  // afterwards.
  g_ptr_array_unref (rows);
  std::string out = dir.path ("table.txt");
  FILE *f = fopen (out.c_str (), "w");
  // The query that filled the table above is run again as it is, without being prepared anew.
  jaskel_query_print_table (q, f, &err);
  // Closing flushes the buffered output, without which the file could be read back incomplete.
  fclose (f);
  gchar *text = NULL;
  g_file_get_contents (out.c_str (), &text, NULL, NULL);
  // Each column is as wide as its longest cell, 2 for "22" and 3 for "one". Headings and cells are
  // aligned to the right and NULL is left blank.
  EXPECT_STREQ (text, "+----+-----+\n"
                      "|  a |   b |\n"
                      "+----+-----+\n"
                      "|  1 | one |\n"
                      "+----+-----+\n"
                      "| 22 |     |\n"
                      "+----+-----+\n");
  g_free (text);
  g_object_unref (q);
  q = jaskel_query_new (Q (), "SELECT a FROM t WHERE 0", &err);
  f = fopen (out.c_str (), "w");
  jaskel_query_print_table (q, f, &err);
  fclose (f);
  g_file_get_contents (out.c_str (), &text, NULL, NULL);
  // Without rows the heading and its two rules are still printed.
  EXPECT_STREQ (text, "+---+\n| a |\n+---+\n");
  g_free (text);
  g_object_unref (q);
}

/* An emptied slot binds nothing, so the statement keeps the earlier text:
 * a short one the query holds for its statement, a long one the copy that
 * SQLite was given. */
TEST_F (QueryTest, AutoClearEmptiesBindings)
{
  for (const std::string &text : { std::string ("text"), std::string (3000, 'L') })
    {
      SCOPED_TRACE (text.size ());
      GError *err = NULL;
      JaskelQuery *q = jaskel_query_new (Q (), "SELECT :a", &err);
      // With auto clear the execution empties the slots of the bindings array once it has used
      // them, which is why slot 0 reads as NULL below.
      jaskel_query_set_auto_clear (q, TRUE);
      jaskel_query_set_string (q, "a", text.c_str (), &err);
      JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
      EXPECT_EQ (fetched (JASKEL_RECORD (r), 0), text);
      g_object_unref (r);
      JaskelValueArray *b = jaskel_query_get_bindings (q);
      EXPECT_EQ (jaskel_value_array_get (b, 0), nullptr);
      g_object_unref (b);
      // The capture begins after the first execution, so the single warning belongs to the second,
      // whose slot is empty. It is a warning only: the query still runs.
      LogCapture log;
      r = jaskel_query_execute (q, NULL, &err);
      EXPECT_EQ (log.count ("Incomplete bindings"), 1);
      EXPECT_EQ (fetched (JASKEL_RECORD (r), 0), text);
      g_object_unref (r);
      g_object_unref (q);
    }
}

/* Each execution binds the text that the query holds at that moment,
 * whatever was bound before: shorter, longer, past the length that is
 * bound without a copy, empty. */
TEST_F (QueryTest, EachExecutionBindsItsText)
{
  GError *err = NULL;
  // length(:a) is asked for as well, so a wrong byte count shows even where the text itself would
  // look right.
  JaskelQuery *q = jaskel_query_new (Q (), "SELECT :a, length(:a), :b", &err);
  ASSERT_NE (q, nullptr);
  // The lengths rise to 5000 and then drop to 1 and 0, so bytes left over from a longer text would
  // become visible.
  const std::string texts[] = { "a", "a longer text", std::string (1023, 'x'), std::string (1024, 'y'),
    std::string (5000, 'z'), "b", "" };
  for (const std::string &text : texts)
    {
      SCOPED_TRACE (text.size ());
      // The second parameter changes every round too, which shows that the two slots do not
      // disturb each other.
      std::string other = "other " + std::to_string (text.size ());
      jaskel_query_set_string (q, "a", text.c_str (), &err);
      jaskel_query_set_string (q, "b", other.c_str (), &err);
      ASSERT_EQ (err, nullptr);
      JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
      ASSERT_NE (r, nullptr);
      EXPECT_EQ (fetched (JASKEL_RECORD (r), 0), text);
      EXPECT_EQ (fetched (JASKEL_RECORD (r), 1), std::to_string (text.size ()));
      EXPECT_EQ (fetched (JASKEL_RECORD (r), 2), other);
      g_object_unref (r);
    }
  g_object_unref (q);
}

/* A second result of a query made while the first still runs binds the
 * texts of its own time, and the first keeps its own. */
TEST_F (QueryTest, ResultsAliveAtOnceKeepTheirTexts)
{
  run ("INSERT INTO t (a, b) VALUES (1, 'one'), (2, 'one'), (3, 'two'), (4, 'two');");
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (Q (), "SELECT a FROM t WHERE b = :b", &err);
  ASSERT_NE (q, nullptr);
  jaskel_query_bind_string (q, 0, "one", &err);
  JaskelQueryResult *first = jaskel_query_execute (q, NULL, &err);
  jaskel_query_bind_string (q, 0, "two", &err);
  // The first result has read only one of its two rows when :b changes. If both results shared one
  // running statement, the first could not go on to deliver 1 and 2.
  JaskelQueryResult *second = jaskel_query_execute (q, NULL, &err);
  ASSERT_NE (first, nullptr);
  ASSERT_NE (second, nullptr);
  std::vector<int> got_first, got_second;
  do
    got_first.push_back (jaskel_record_fetch_int (JASKEL_RECORD (first), 0, &err));
  while (jaskel_record_set_next (JASKEL_RECORD_SET (first), &err));
  do
    got_second.push_back (jaskel_record_fetch_int (JASKEL_RECORD (second), 0, &err));
  while (jaskel_record_set_next (JASKEL_RECORD_SET (second), &err));
  EXPECT_EQ (err, nullptr);
  EXPECT_EQ (got_first, std::vector<int> ({ 1, 2 }));
  EXPECT_EQ (got_second, std::vector<int> ({ 3, 4 }));
  g_object_unref (first);
  g_object_unref (second);
  g_object_unref (q);
}

// Counts the emissions in the int that is passed as data.
static void
on_executed (JaskelQueryable *, JaskelQuery *, gpointer data)
{
  (*(int *) data)++;
}

TEST_F (QueryTest, QueryExecutedOncePerResult)
{
  int count = 0;
  g_signal_connect (db, "query-executed", G_CALLBACK (on_executed), &count);
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (Q (), "SELECT 1", &err);
  // Each result is dropped at once, without being stepped to its end, and is still announced
  // exactly once.
  for (int i = 0; i < 3; i++)
    g_object_unref (jaskel_query_execute (q, NULL, &err));
  EXPECT_EQ (count, 3);
  g_object_unref (q);
}

/* A handler connected to a database or a transaction after many
 * executions that no one heard, each result reused by the next, hears the
 * next execution of either kind; one result kept meanwhile is heard when
 * it goes. */
TEST_F (QueryTest, QueryExecutedHeardByALateHandler)
{
  GError *err = NULL;
  JaskelTransaction *trans = jaskel_queryable_begin_transaction (Q (), &err);
  ASSERT_NE (trans, nullptr);
  // The loop covers both objects that can own a query. The transaction stays open throughout, and
  // the commit follows after both passes.
  for (JaskelQueryable *on : { Q (), JASKEL_QUERYABLE (trans) })
    {
      SCOPED_TRACE (on == Q () ? "database" : "transaction");
      JaskelQuery *q = jaskel_query_new (on, "INSERT INTO t (a) VALUES (1);", &err);
      ASSERT_NE (q, nullptr);
      // This result stays alive through the loop, so the executions that follow cannot take it
      // over and need another one.
      JaskelQueryResult *kept = jaskel_query_execute (q, NULL, &err);
      for (int i = 0; i < 100; i++)
        {
          g_object_unref (jaskel_query_execute (q, NULL, &err));
          jaskel_query_execute_insert (q, NULL, &err);
        }
      int count = 0;
      // The counter starts at 0 here: the 200 executions before this point are not announced
      // afterwards.
      gulong id = g_signal_connect (on, "query-executed", G_CALLBACK (on_executed), &count);
      g_object_unref (jaskel_query_execute (q, NULL, &err));
      EXPECT_EQ (count, 1);
      jaskel_query_execute_insert (q, NULL, &err);
      EXPECT_EQ (count, 2);
      // Releasing the kept result brings the third emission, although its execution came before
      // the handler was connected.
      g_object_unref (kept);
      EXPECT_EQ (count, 3);
      // The handler holds the address of count, which ends with this round, so it has to be
      // disconnected first.
      g_signal_handler_disconnect (on, id);
      g_object_unref (q);
    }
  EXPECT_EQ (err, nullptr);
  jaskel_transaction_commit (trans, &err);
  EXPECT_EQ (err, nullptr);
  g_object_unref (trans);
  // Each pass inserts 1 row for the kept result, 200 in the loop and 2 with the handler connected:
  // 203, and twice that is 406.
  EXPECT_EQ (scalar ("SELECT count(*) FROM t"), "406");
}

// Notes the index of the changed slot, so the order of the emissions can be compared as well as
// their number.
static void
on_value_changed (JaskelValueArray *, gint index, gpointer data)
{
  ((std::vector<int> *) data)->push_back (index);
}

/* Binding stores into the query's bindings array; whoever got hold of the
 * array, by whichever accessor, hears every change before and after. */
TEST_F (QueryTest, BindingChangesReachListenersOfTheBindings)
{
  // Each way has to return a reference of its own, because the loop releases the array at the end
  // whichever way it came.
  struct Way {
    const char *what;
    JaskelValueArray *(*get) (JaskelQuery *q, JaskelQueryResult *r);
  } ways[] = {
    { "query", [] (JaskelQuery *q, JaskelQueryResult *) { return jaskel_query_get_bindings (q); } },
    { "result",
        [] (JaskelQuery *, JaskelQueryResult *r) {
          // This accessor only lends the array, so a reference is added; the other two ways
          // already hand one over.
          return (JaskelValueArray *) g_object_ref (jaskel_query_result_get_bindings (r));
        } },
    { "property",
        [] (JaskelQuery *, JaskelQueryResult *r) {
          JaskelValueArray *a = NULL;
          g_object_get (r, "bindings", &a, NULL);
          return a;
        } },
  };
  for (const Way &way : ways)
    {
      SCOPED_TRACE (way.what);
      GError *err = NULL;
      JaskelQuery *q = jaskel_query_new (Q (), "SELECT :a, :b", &err);
      ASSERT_NE (q, nullptr);
      // These two bindings come before the handlers are connected and so do not appear in the
      // lists.
      jaskel_query_bind_int (q, 0, 1, &err);
      jaskel_query_bind_int (q, 1, 0, &err);
      JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
      ASSERT_NE (r, nullptr);
      JaskelValueArray *bindings = way.get (q, r);
      // The result may go before the changes are made: the array is held by the reference just
      // taken, and the listeners belong to the array.
      g_object_unref (r);
      std::vector<int> before, any;
      g_signal_connect (bindings, "value-changed::before", G_CALLBACK (on_value_changed), &before);
      g_signal_connect (bindings, "value-changed", G_CALLBACK (on_value_changed), &any);
      jaskel_query_bind_int (q, 0, 2, &err);
      jaskel_query_bind_string (q, 1, "x", &err);
      jaskel_query_bind_int64 (q, 1, 3, &err);
      EXPECT_EQ (err, nullptr);
      // Three bind calls touch the slots 0, 1 and 1, each with one emission before the change.
      // Replacing an int by a string and that by an int64 counts as a single change each.
      EXPECT_EQ (before, (std::vector<int>{ 0, 1, 1 }));
      /* A handler without detail hears the emissions before and after. */
      EXPECT_EQ (any, (std::vector<int>{ 0, 0, 1, 1, 1, 1 }));
      // Both handlers point to vectors local to this round and are removed before those go out of
      // scope.
      g_signal_handlers_disconnect_by_data (bindings, &before);
      g_signal_handlers_disconnect_by_data (bindings, &any);
      g_object_unref (bindings);
      g_object_unref (q);
    }
}

/* The statement keeps the values it was bound with while its result steps,
 * whatever happens to the bindings meanwhile. */
TEST_F (QueryTest, RunningStatementKeepsItsValues)
{
  run ("INSERT INTO t (a, b) VALUES (1, 'x'), (2, 'x'), (3, 'y');");
  GError *err = NULL;
  /* No sorting: the rows, and the comparison with :b, come step by step. */
  JaskelQuery *q = jaskel_query_new (Q (), "SELECT a FROM t WHERE b = :b", &err);
  ASSERT_NE (q, nullptr);
  struct Change {
    const char *what;
    void (*apply) (JaskelQuery *q);
  } changes[] = {
    { "shorter", [] (JaskelQuery *q) { jaskel_query_bind_string (q, 0, "", NULL); } },
    { "same length", [] (JaskelQuery *q) { jaskel_query_bind_string (q, 0, "y", NULL); } },
    { "longer", [] (JaskelQuery *q) { jaskel_query_bind_string (q, 0, "a much longer text than x", NULL); } },
    { "cleared", [] (JaskelQuery *q) { jaskel_query_clear (q); } },
  };
  for (const Change &c : changes)
    {
      SCOPED_TRACE (c.what);
      // The previous round has left another text or an empty slot, so "x" is bound anew before
      // executing.
      jaskel_query_bind_string (q, 0, "x", &err);
      JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
      ASSERT_NE (r, nullptr);
      EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (r), 0, &err), 1);
      // The change happens between the first row and the second, while the statement still has
      // comparisons to make.
      c.apply (q);
      EXPECT_TRUE (jaskel_record_set_next (JASKEL_RECORD_SET (r), &err));
      EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (r), 0, &err), 2);
      // FALSE without an error is the normal end of the rows; row 3 has 'y' and must not turn up.
      EXPECT_FALSE (jaskel_record_set_next (JASKEL_RECORD_SET (r), &err));
      EXPECT_EQ (err, nullptr);
      g_object_unref (r);
    }
  g_object_unref (q);
}

/* Empty texts and blobs reach SQLite as empty values of their kind. */
TEST_F (QueryTest, EmptyTextAndBlob)
{
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (Q (), "SELECT typeof(:t), length(:t), typeof(:b), length(:b)", &err);
  ASSERT_NE (q, nullptr);
  jaskel_query_set_string (q, "t", "", &err);
  // A NULL pointer with length 0 means an empty blob. It differs from the NULL string in
  // BindingKinds, which becomes SQL NULL.
  jaskel_query_set_blob (q, "b", NULL, 0, &err);
  ASSERT_EQ (err, nullptr);
  JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
  ASSERT_NE (r, nullptr);
  std::vector<std::string> got;
  for (int i = 0; i < 4; i++)
    got.push_back (fetched (JASKEL_RECORD (r), i));
  EXPECT_EQ (got, (std::vector<std::string>{ "text", "0", "blob", "0" }));
  g_object_unref (r);
  g_object_unref (q);
}

/* The bytes of a blob as SQLite gives them back, in hex. */
static std::string
hex_of (JaskelQuery *q)
{
  GError *err = NULL;
  JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
  EXPECT_EQ (err, nullptr);
  if (!r)
    return "<none>";
  // The text is copied before the result it was read from is released.
  std::string out = fetched (JASKEL_RECORD (r), 0);
  g_object_unref (r);
  return out;
}

// The length comes from the array, since a blob has no terminator and may contain zero bytes.
static std::string
bytes_of (GByteArray *a)
{
  return std::string ((const char *) a->data, a->len);
}

/* Each execution binds the bytes given last, longer or shorter than the
 * ones before; arrays that anyone else holds, the caller's own or one taken
 * from the bindings, keep their bytes whatever is bound after them. */
TEST_F (QueryTest, EachExecutionBindsItsBlob)
{
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (Q (), "SELECT hex(:b)", &err);
  ASSERT_NE (q, nullptr);
  // As with the texts, the sizes grow and then shrink sharply, so a reused buffer with a stale
  // length would show up in the hex.
  const std::string blobs[] = { "ab", "a longer blob", std::string (1023, 'x'), std::string (1024, 'y'),
    std::string (5000, 'z'), "c", "" };
  for (const std::string &blob : blobs)
    {
      SCOPED_TRACE (blob.size ());
      jaskel_query_bind_blob (q, 0, (const guint8 *) blob.data (), (gint) blob.size (), &err);
      ASSERT_EQ (err, nullptr);
      gchar *hex = g_strdup ("");
      // The bytes are taken as unsigned, since a negative char would print as more than two
      // digits. SQLite's hex() writes upper case, hence %02X.
      for (unsigned char c : blob)
        {
          gchar *next = g_strdup_printf ("%s%02X", hex, c);
          g_free (hex);
          hex = next;
        }
      EXPECT_EQ (hex_of (q), hex);
      g_free (hex);
    }

  /* The caller's array, bound as it is, is left alone by later blobs. */
  GByteArray *mine = g_byte_array_new ();
  g_byte_array_append (mine, (const guint8 *) "mine", 4);
  jaskel_query_bind_byte_array (q, 0, mine, &err);
  EXPECT_EQ (hex_of (q), "6D696E65");
  // "next" is exactly as long as "mine", so writing it into the bound array instead of a new one
  // would fit and silently change the caller's bytes.
  jaskel_query_bind_blob (q, 0, (const guint8 *) "next", 4, &err);
  EXPECT_EQ (hex_of (q), "6E657874");
  jaskel_query_bind_blob (q, 0, (const guint8 *) "again", 5, &err);
  EXPECT_EQ (hex_of (q), "616761696E");
  EXPECT_EQ (bytes_of (mine), "mine");
  g_byte_array_unref (mine);

  /* An array taken from the bindings keeps the bytes it had. */
  JaskelValueArray *bindings = jaskel_query_get_bindings (q);
  // Duplicating a boxed byte array only adds a reference, so held shares its bytes with the slot.
  // A later bind may not reuse that array while held exists.
  GByteArray *held = (GByteArray *) g_value_dup_boxed (jaskel_value_array_get (bindings, 0));
  ASSERT_NE (held, nullptr);
  jaskel_query_bind_blob (q, 0, (const guint8 *) "later", 5, &err);
  EXPECT_EQ (hex_of (q), "6C61746572");
  EXPECT_EQ (bytes_of (held), "again");
  // A second change checks that held is still left alone once the slot has moved on to another
  // array.
  jaskel_query_bind_blob (q, 0, (const guint8 *) "last", 4, &err);
  EXPECT_EQ (hex_of (q), "6C617374");
  EXPECT_EQ (bytes_of (held), "again");
  EXPECT_EQ (err, nullptr);
  g_byte_array_unref (held);
  g_object_unref (bindings);
  g_object_unref (q);
}

/* Rows inserted one after another through one prepared insert each keep
 * the blob they were given. */
TEST_F (QueryTest, InsertedRowsKeepTheirBlobs)
{
  run ("CREATE TABLE blobs (n INTEGER, b BLOB);");
  GError *err = NULL;
  JaskelQuery *ins = jaskel_query_new (Q (), "INSERT INTO blobs (n, b) VALUES (:n, :b)", &err);
  ASSERT_NE (ins, nullptr);
  // Short and long blobs alternate: i = 3, 10, 17 and so on give 2000 bytes, the others i bytes.
  // Row 0 is empty, row 3 has 2000 times 'd' and row 4 has 'eeee'.
  for (int i = 0; i < 50; i++)
    {
      std::string blob (i % 7 == 3 ? 2000 : i, (char) ('a' + i % 26));
      jaskel_query_bind_int (ins, 0, i, &err);
      jaskel_query_bind_blob (ins, 1, (const guint8 *) blob.data (), (gint) blob.size (), &err);
      EXPECT_GT (jaskel_query_execute_insert (ins, NULL, &err), 0);
      ASSERT_EQ (err, nullptr);
    }
  g_object_unref (ins);
  JaskelQueryResult *r
      = jaskel_queryable_execute (Q (), "SELECT n, hex(b) FROM blobs ORDER BY rowid", &err, NULL);
  ASSERT_NE (r, nullptr);
  int rows = 0;
  do
    {
      const int n = jaskel_record_fetch_int (JASKEL_RECORD (r), 0, &err);
      EXPECT_EQ (n, rows);
      // The expected hex is rebuilt from n by the same rule that made the blob. For n = 3 it is
      // "64", the code of 'd', repeated 2000 times.
      std::string want;
      for (int k = 0; k < (n % 7 == 3 ? 2000 : n); k++)
        {
          // Two hex digits and the terminator.
          gchar digits[3];
          g_snprintf (digits, sizeof digits, "%02X", 'a' + n % 26);
          want += digits;
        }
      EXPECT_EQ (fetched (JASKEL_RECORD (r), 1), want) << "row " << n;
      rows++;
    }
  while (jaskel_record_set_next (JASKEL_RECORD_SET (r), &err));
  EXPECT_EQ (err, nullptr);
  // Without this check a loop that ended early would pass, because the comparisons only cover rows
  // that were reached.
  EXPECT_EQ (rows, 50);
  g_object_unref (r);
}
