// User-defined and built-in SQL functions.
#include "test-support.h"

// Runs SQL functions, both the library's own and callbacks registered by the tests, and compares
// their results as text. The fixture opens a database and registers the common functions before
// each test; eval executes a statement and turns its first value or its error into a string.
// Scalar callbacks return a newly allocated GValue or NULL, while aggregates keep their state as
// named data of the context and deliver the answer in a final callback. A function has to be
// registered before a statement that names it is executed.
class FunctionTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    // An in-memory database starts empty and vanishes with its connection, so tables made by one
    // test do not meet those of another.
    db = open_db (":memory:");
    jaskel_database_register_common_functions (db);
  }
  void
  TearDown () override
  {
    g_object_unref (db);
  }
  /* The first column of the first row as text, or the error's code. */
  std::string
  eval (const char *sql, int *code = nullptr)
  {
    // The error is consumed here and only its code passed on. *code is written on failure alone,
    // so after a success it keeps what the caller put in.
    GError *err = NULL;
    JaskelQueryResult *r = jaskel_queryable_execute (JASKEL_QUERYABLE (db), sql, &err, NULL);
    if (err)
      {
        if (code)
          *code = err->code;
        g_error_free (err);
        return "<error>";
      }
    gchar *s = jaskel_record_fetch_string (JASKEL_RECORD (r), 0, &err);
    // An SQL NULL arrives as a NULL pointer, from which a std::string must not be built.
    std::string out = s ? s : "<null>";
    g_free (s);
    g_object_unref (r);
    return out;
  }
  JaskelDatabase *db = nullptr;
};

TEST_F (FunctionTest, Regexp)
{
  struct Case {
    const char *sql;
    const char *want;
  };
  // The pattern is searched for anywhere in the text unless it is anchored, so 'b' matches 'abc'
  // and '^b' does not. In the last case the text ends in a real newline, and '$' does not match in
  // front of it.
  const Case cases[] = {
    { "SELECT 'abc' REGEXP '^a.c$'", "1" },
    { "SELECT 'abc' REGEXP 'b'", "1" },
    { "SELECT 'abc' REGEXP '^b'", "0" },
    { "SELECT 'abc\n' REGEXP 'c$'", "0" },
  };
  for (const Case &c : cases)
    EXPECT_EQ (eval (c.sql), c.want) << c.sql;
  int code = -1;
  // An unterminated bracket is a pattern that cannot be compiled and gives an SQL error. A NULL
  // operand is a different failure, a type mismatch, and not the NULL that SQL operators usually
  // return.
  EXPECT_EQ (eval ("SELECT 'abc' REGEXP '['", &code), "<error>");
  EXPECT_EQ (code, JASKEL_ERROR_SQL);
  EXPECT_EQ (eval ("SELECT NULL REGEXP 'a'", &code), "<error>");
  EXPECT_EQ (code, JASKEL_ERROR_TYPE_MISMATCH);
  GError *err = NULL;
  jaskel_queryable_run (JASKEL_QUERYABLE (db),
      "CREATE TABLE w (s); INSERT INTO w VALUES ('apple'); INSERT INTO w VALUES ('banana');"
      "INSERT INTO w VALUES ('avocado');",
      &err, NULL);
  // One constant pattern is applied to three rows within a single statement, and only 'banana' is
  // dropped.
  EXPECT_EQ (eval ("SELECT group_concat(s) FROM w WHERE s REGEXP '^a'"), "apple,avocado");
}

TEST_F (FunctionTest, Checksums)
{
  // Empty text is hashed as zero bytes, not refused like NULL further down. The digests are
  // written in lower-case hex.
  EXPECT_EQ (eval ("SELECT MD5('')"), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ (eval ("SELECT SHA1('abc')"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ (
      eval ("SELECT SHA256('abc')"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Text and blob with the same bytes give the same digest, so the storage class does not enter
  // into it.
  EXPECT_EQ (eval ("SELECT MD5('abc') = MD5(CAST('abc' AS BLOB))"), "1");
  int code = -1;
  // Numbers are refused too; they are not turned into text first.
  for (const char *bad : { "SELECT MD5(NULL)", "SELECT MD5(1)" })
    {
      EXPECT_EQ (eval (bad, &code), "<error>");
      EXPECT_EQ (code, JASKEL_ERROR_TYPE_MISMATCH);
    }
}

TEST_F (FunctionTest, CompressRoundTrip)
{
  // 255, 256 and 257 surround the limit of one byte and 70000 lies beyond that of two bytes, where
  // a length or a buffer size would first go wrong.
  for (int n : { 0, 1, 255, 256, 257, 4096, 5000, 70000 })
    {
      for (const char *kind : { "text", "blob" })
        {
          GError *err = NULL;
          // hex(zeroblob(n)) gives 2n zeros, replace makes 4n characters of them and substr cuts
          // these to n. For n = 1 that is '00', then 'abab', then 'a'.
          std::string src = strcmp (kind, "text") == 0
                                ? "substr(replace(hex(zeroblob(:n)), '0', 'ab'), 1, :n)"
                                : "randomblob(:n)";
          // The cast is needed because SQLite never treats a text and a blob as equal. For n = 0
          // the OR makes the column 1 even if the comparison gives 0 or NULL, so that size only
          // shows that the calls succeed.
          std::string q = "WITH v(x) AS (SELECT " + src
                          + ") SELECT DECOMPRESS(COMPRESS(x)) = CAST(x AS BLOB) OR (:n = 0), "
                            "length(DECOMPRESS(COMPRESS(x))) FROM v";
          JaskelQueryResult *r
              = jaskel_queryable_execute (JASKEL_QUERYABLE (db), q.c_str (), &err, ":n", G_TYPE_INT, n, NULL);
          ASSERT_NE (r, nullptr) << n << " " << kind << " " << (err ? err->message : "");
          EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (r), 0, &err), 1) << n << " " << kind;
          g_object_unref (r);
        }
    }
  // Empty input still compresses to two bytes, not to an empty blob.
  EXPECT_EQ (eval ("SELECT hex(COMPRESS(''))"), "0300");
  int code = -1;
  EXPECT_EQ (eval ("SELECT DECOMPRESS(x'0102030405')", &code), "<error>");
  EXPECT_EQ (eval ("SELECT COMPRESS(NULL)", &code), "<error>");
  EXPECT_EQ (code, JASKEL_ERROR_TYPE_MISMATCH);
}

// Picks its outcome from the argument, so one SQL function reaches the different result paths. The
// GValue passes to the caller on return, and the branches that return NULL free it first. NULL
// without an error means SQL NULL; NULL with an error set makes the statement fail.
static GValue *
returns_kind (JaskelUserFunctionContext *, GValueArray *args, gpointer, GError **error)
{
  const gchar *kind = g_value_get_string (g_value_array_get_nth (args, 0));
  GValue *v = g_new0 (GValue, 1);
  if (strcmp (kind, "none") == 0)
    {
      g_free (v);
      return NULL;
    }
  if (strcmp (kind, "bool") == 0)
    {
      g_value_init (v, G_TYPE_BOOLEAN);
      g_value_set_boolean (v, TRUE);
    }
  else if (strcmp (kind, "float") == 0)
    {
      g_value_init (v, G_TYPE_FLOAT);
      g_value_set_float (v, 1.5f);
    }
  else if (strcmp (kind, "int64") == 0)
    {
      g_value_init (v, G_TYPE_INT64);
      // 2 to the power of 40 does not fit in 32 bits, so a result cut to an int would show.
      g_value_set_int64 (v, G_GINT64_CONSTANT (1) << 40);
    }
  else if (strcmp (kind, "fail") == 0)
    {
      g_free (v);
      g_set_error_literal (error, JASKEL_ERROR, JASKEL_ERROR_SQL, "failed on purpose");
      return NULL;
    }
  else
    {
      g_value_init (v, G_TYPE_STRING);
      g_value_set_string (v, kind);
    }
  return v;
}

TEST_F (FunctionTest, ScalarResults)
{
  jaskel_database_register_scalar_function (db, "kind", 1, returns_kind, NULL);
  EXPECT_EQ (eval ("SELECT kind('none') IS NULL"), "1");
  EXPECT_EQ (eval ("SELECT kind('bool')"), "1");
  EXPECT_EQ (eval ("SELECT kind('int64')"), "1099511627776");
  EXPECT_EQ (eval ("SELECT kind('word')"), "word");
  {
    LogCapture log;
    // A GValue type that cannot be converted does not fail the statement: the result is NULL and
    // the type is named in the log.
    EXPECT_EQ (eval ("SELECT kind('float') IS NULL"), "1");
    EXPECT_TRUE (log.contains ("Unknown return type (gfloat)."));
  }
  int code = -1;
  EXPECT_EQ (eval ("SELECT kind('fail')", &code), "<error>");
  EXPECT_EQ (code, JASKEL_ERROR_SQL);
}

// The first row of a group finds no "count" and stores 1; each later row reads the value and
// stores one more. The local v is unset right after being stored and is still read back on the
// next row, so the context keeps a copy.
static GValue *
count_step (JaskelUserFunctionContext *ctx, GValueArray *, gpointer, GError **)
{
  GValue *old = jaskel_user_function_context_get_user_data (ctx, "count");
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_INT);
  g_value_set_int (&v, old ? g_value_get_int (old) + 1 : 1);
  jaskel_user_function_context_set_user_data (ctx, "count", &v);
  g_value_unset (&v);
  return NULL;
}

// Without any row no step has run and "count" is missing, which has to give 0. An aggregate
// answers through handle_result, not by a return value.
static void
count_final (JaskelUserFunctionContext *ctx, gpointer)
{
  GValue *c = jaskel_user_function_context_get_user_data (ctx, "count");
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_INT);
  g_value_set_int (&v, c ? g_value_get_int (c) : 0);
  jaskel_user_function_context_handle_result (ctx, &v);
  g_value_unset (&v);
}

TEST_F (FunctionTest, AggregateKeepsStatePerGroup)
{
  jaskel_database_register_aggregate_function (db, "mycount", 1, count_step, NULL, count_final, NULL);
  GError *err = NULL;
  jaskel_queryable_run (JASKEL_QUERYABLE (db),
      "CREATE TABLE g (k, v); INSERT INTO g VALUES (1, 'a'); INSERT INTO g VALUES (1, 'b');"
      "INSERT INTO g VALUES (2, 'c'); INSERT INTO g VALUES (1, 'd');",
      &err, NULL);
  // Group 1 holds a, b and d, group 2 only c. A count carried over from one group to the next
  // would not give 3,1.
  EXPECT_EQ (
      eval ("SELECT group_concat(c) FROM (SELECT mycount(v) AS c FROM g GROUP BY k ORDER BY k)"), "3,1");
  // An aggregate without GROUP BY yields one row even when no row matches, so only the final
  // callback contributes here.
  EXPECT_EQ (eval ("SELECT mycount(v) FROM g WHERE 0"), "0");
}

// Stores the second argument on the first call and answers with the stored value from then on. The
// pointer seen is fetched before storing, so the first call takes its answer from the arguments
// and is not counted as a hit.
static GValue *
remember_first (JaskelUserFunctionContext *ctx, GValueArray *args, gpointer data, GError **)
{
  GValue *seen = jaskel_user_function_context_get_user_data (ctx, "first");
  if (seen == NULL)
    jaskel_user_function_context_set_user_data (ctx, "first", g_value_array_get_nth (args, 1));
  else
    (*(int *) data)++;
  GValue *v = g_new0 (GValue, 1);
  g_value_init (v, G_TYPE_INT64);
  g_value_set_int64 (
      v, seen ? g_value_get_int64 (seen) : g_value_get_int64 (g_value_array_get_nth (args, 1)));
  return v;
}

TEST_F (FunctionTest, ScalarUserDataFollowsConstantArgument)
{
  int hits = 0;
  jaskel_database_register_scalar_function (db, "first", 2, remember_first, &hits);
  // The first argument 'k' stays constant, so the data set for x = 1 lasts through all ten calls:
  // ten times 1 is 10, with nine hits. If the data were lost between calls, the sum would be 55
  // and the hits 0.
  EXPECT_EQ (eval ("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 10) "
                   "SELECT sum(first('k', x)) FROM c"),
      "10");
  EXPECT_EQ (hits, 9);
}

// Returns the text it was registered with, so a result shows which registration answered.
static GValue *
returns_target (JaskelUserFunctionContext *, GValueArray *, gpointer target, GError **)
{
  GValue *v = g_new0 (GValue, 1);
  g_value_init (v, G_TYPE_STRING);
  g_value_set_string (v, (const gchar *) target);
  return v;
}

static void
final_nothing (JaskelUserFunctionContext *ctx, gpointer)
{
  jaskel_user_function_context_handle_result (ctx, NULL);
}

/* SQLite refuses to replace a function while a statement of the connection
 * runs; the function it keeps goes on working, before and after that
 * statement ends, and replacing it later takes effect. */
TEST_F (FunctionTest, ReplacingWhileAStatementRuns)
{
  // The second pass starts with "third" still registered from the first. No statement runs at that
  // point, so "first" can replace it.
  for (bool aggregate : { false, true })
    {
      SCOPED_TRACE (aggregate ? "aggregate replacement" : "scalar replacement");
      jaskel_database_register_scalar_function (db, "which", 1, returns_target, (gpointer) "first");
      GError *err = NULL;
      // Executing stops at the first of three rows, which keeps the statement active during the
      // registration below.
      JaskelQueryResult *running = jaskel_queryable_execute (JASKEL_QUERYABLE (db),
          "WITH RECURSIVE c (x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3) "
          "SELECT which (x) FROM c",
          &err, NULL);
      ASSERT_NE (running, nullptr);
      {
        LogCapture log;
        if (aggregate)
          jaskel_database_register_aggregate_function (
              db, "which", 1, returns_target, (gpointer) "second", final_nothing, NULL);
        else
          jaskel_database_register_scalar_function (db, "which", 1, returns_target, (gpointer) "second");
        EXPECT_TRUE (log.contains ("Unable to register function `which'"));
      }
      int rows = 0;
      // The result already stands on its first row, so the row is read before stepping: three
      // reads, two successful steps.
      do
        {
          gchar *s = jaskel_record_fetch_string (JASKEL_RECORD (running), 0, &err);
          EXPECT_STREQ (s, "first");
          g_free (s);
          rows++;
        }
      while (jaskel_record_set_next (JASKEL_RECORD_SET (running), &err));
      EXPECT_EQ (err, nullptr);
      EXPECT_EQ (rows, 3);
      // Releasing the result ends the statement; only after this can "third" be registered.
      g_object_unref (running);
      EXPECT_EQ (eval ("SELECT which (1)"), "first");
      jaskel_database_register_scalar_function (db, "which", 1, returns_target, (gpointer) "third");
      EXPECT_EQ (eval ("SELECT which (1)"), "third");
    }
}
