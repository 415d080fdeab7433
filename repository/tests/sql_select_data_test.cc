// Selects of chosen columns from two class tables: columns, joins,
// constraints, orders, limit and offset, validation and execution errors,
// and the result and row objects, on each database.
#define GLIB_VERSION_MIN_REQUIRED GLIB_VERSION_2_30
#include <gtest/gtest.h>

#include <functional>

#include <xevostra/lostrave_sql_query.h>

#include "lostrave_core_metadata.h"
#include "lostrave_core_query.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
// The quote and the semicolon would end a literal and start a second statement if this text were
// pasted into SQL. SetUp stores it as the title of book b4. Its lower-case "i" sorts after
// "Alpha", "Beta" and "Gamma" with or without regard to case, so it comes first in descending
// order and last in ascending order.
const char *const injected = "it's; DROP TABLE sqd_book; --";

void
register_classes ()
{
  // GObject types live as long as the process, while SetUp runs once per test and database, so the
  // schema is read the first time and later calls return at once.
  static bool done = false;
  if (done)
    return;
  done = true;
  lostrave_init ();
  // The property "title" is stored in the field "book_title", so a statement that used the
  // property name as a column name would fail. The link of "author" to sqd_author:id is what the
  // join tests follow.
  read_schema_types ("sqd", R"(<type name="sqd_author" table="sqd_author">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="name"/>
</type>
<type name="sqd_book" table="sqd_book">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="title" field="book_title"/>
  <property name="pages" type="integer"/>
  <property name="author" type="unsigned integer" link="sqd_author:id"/>
</type>)");
}

gpointer
klass_of (const char *name)
{
  // Peeking takes no reference and gives null for a class that is not loaded, which is why SetUp
  // asserts both results before it uses them.
  return g_type_class_peek (g_type_from_name (name));
}

using Rows = std::vector<std::vector<std::string>>;

// Turns a cell into text for comparison. A null pointer, an unset GValue and a database NULL all
// become "(null)", a value that has no transformation to a string becomes "(?)", and an integer
// 150 becomes "150".
std::string
text_of (const GValue *v)
{
  if (v == nullptr || !G_IS_VALUE (v) || G_VALUE_HOLDS (v, GDA_TYPE_NULL))
    return "(null)";
  GValue s = G_VALUE_INIT;
  g_value_init (&s, G_TYPE_STRING);
  // The text is copied into out here because g_value_unset on the next line frees the string held
  // by s.
  std::string out = g_value_transform (v, &s) ? g_value_get_string (&s) : "(?)";
  g_value_unset (&s);
  return out;
}

// Fixture with two authors and four books stored through the library, and a fresh select query on
// them. The helpers build columns, values and constraints and put them in owned, so a test can
// pass them around without releasing them.
class SelectData : public ProviderTest {
public:
  void
  SetUp () override
  {
    // The types have to be registered before klass_of looks them up.
    register_classes ();
    gpointer author = klass_of ("sqd_author"), book = klass_of ("sqd_book");
    ASSERT_NE (author, nullptr);
    ASSERT_NE (book, nullptr);
    open_repository ();
    // A skip or a fatal failure inside open_repository leaves just that function, so SetUp has to
    // ask for it and stop before it touches the connection.
    if (IsSkipped () || HasFatalFailure ())
      return;
    // Every test uses the same table names. create_storage leaves an existing table as it is, so
    // rows of an earlier test would stay and the counts of 4 would be wrong.
    lostrave_core_query_execute (lorq, "DROP TABLE IF EXISTS sqd_book", TRUE);
    lostrave_core_query_execute (lorq, "DROP TABLE IF EXISTS sqd_author", TRUE);
    ASSERT_TRUE (((LostraveDBObjectClass *) author)->dbpriv->create_storage (lorq, author));
    ASSERT_TRUE (((LostraveDBObjectClass *) book)->dbpriv->create_storage (lorq, book));
    // Authors are stored before books because each book row carries the database id of its author,
    // read back below by GUID.
    store (author, "a1", { { "name", "Ann" } });
    store (author, "a2", { { "name", "Bob" } });
    guint ann = lostrave_core_query_get_id (lorq, "sqd_author", "a1");
    guint bob = lostrave_core_query_get_id (lorq, "sqd_author", "a2");
    // With an author id of 0 a book would match no author, and the inner joins would silently lose
    // its row.
    ASSERT_NE (ann, 0u);
    ASSERT_NE (bob, 0u);
    // The page numbers are chosen for the constraints: "pages > 100" keeps 120, 300 and 150 and
    // drops Beta with 80. Ann wrote Alpha and Gamma, Bob wrote Beta and the book with the hostile
    // title.
    struct Book {
      const char *guid, *title;
      int pages;
      guint author;
    } books[] = { { "b1", "Alpha", 120, ann }, { "b2", "Beta", 80, bob }, { "b3", "Gamma", 300, ann },
      { "b4", injected, 150, bob } };
    for (const Book &b : books)
      {
        auto *obj = LOSTRAVE_DBOBJECT (g_object_new (G_TYPE_FROM_CLASS (book), "connection", lorq, NULL));
        obj->dbpriv->guid = g_strdup (b.guid);
        // The values travel as C varargs, so their C types must fit the properties: an int for the
        // integer "pages", a guint for the unsigned "author". NULL ends the list.
        g_object_set (obj, "title", b.title, "pages", b.pages, "author", b.author, NULL);
        g_signal_emit_by_name (obj, "action-create");
        ASSERT_TRUE (lostrave_core_query_create_dbobject_record (obj));
        g_object_unref (obj);
      }
    authors = lostrave_query_storage_new ("sqd_author");
    books_storage = lostrave_query_storage_new ("sqd_book");
    query = lostrave_sql_query_select_data_new (lorq);
    exec = LOSTRAVE_QUERY_EXECUTOR (query);
  }
  // Stores one record whose properties are given as strings. The books are stored separately in
  // SetUp because they also have numeric properties.
  void
  store (gpointer klass, const char *guid, std::vector<std::pair<const char *, const char *>> values)
  {
    auto *obj = LOSTRAVE_DBOBJECT (g_object_new (G_TYPE_FROM_CLASS (klass), "connection", lorq, NULL));
    obj->dbpriv->guid = g_strdup (guid);
    for (auto &v : values)
      g_object_set (obj, v.first, v.second, NULL);
    g_signal_emit_by_name (obj, "action-create");
    // A failed assertion returns from store alone; SetUp carries on with its next statement.
    ASSERT_TRUE (lostrave_core_query_create_dbobject_record (obj));
    g_object_unref (obj);
  }
  // Runs after a skipped or failed SetUp as well, when the pointers may still be null, hence the
  // checks. The base class is torn down last, after the objects made on its connection are
  // released.
  void
  TearDown () override
  {
    for (auto *c : owned)
      g_object_unref (c);
    if (query != nullptr)
      g_object_unref (query);
    if (authors != nullptr)
      g_object_unref (authors);
    if (books_storage != nullptr)
      g_object_unref (books_storage);
    ProviderTest::TearDown ();
  }
  // A column (kept until the test ends) of PROPERTY of STORAGE.
  LostraveSqlQueryColumn *
  column (LostraveQueryStorage *storage, const char *property, const char *qualifier, const char *name)
  {
    // The storage may be nullptr; the case "column without storage" relies on that to reach the
    // validation error.
    LostraveQueryProperty *p = lostrave_query_property_new (property, storage);
    LostraveSqlQueryColumn *c = lostrave_sql_query_column_new (p, qualifier, name);
    // The column is used long after this, so the test counts on it keeping its own reference to
    // the property.
    g_object_unref (p);
    owned.push_back (G_OBJECT (c));
    return c;
  }
  LostraveSqlQueryColumn *
  add (LostraveQueryStorage *storage, const char *property, const char *qualifier, const char *name)
  {
    // The order of the add calls is the order of the result's columns. A column made with column()
    // alone can serve in a join, a constraint or an order without appearing in the rows.
    LostraveSqlQueryColumn *c = column (storage, property, qualifier, name);
    lostrave_sql_query_select_data_add_column (query, c);
    return c;
  }
  LostraveQueryHolder *
  value (const GValue &v)
  {
    // Callers unset their GValue right after building a constraint and run the query later, so the
    // holder has to keep its own copy of the value.
    LostraveQueryValue *h = lostrave_query_value_create_with_value (&v);
    owned.push_back (G_OBJECT (h));
    return LOSTRAVE_QUERY_HOLDER (h);
  }
  LostraveSqlQueryConstraint *
  where (LostraveSqlQueryColumn *c, const char *op, const GValue &v)
  {
    // The operator is passed as plain text, such as ">" or "LIKE", and the operand as a holder, so
    // the two reach the library separately.
    LostraveSqlQueryConstraint *k = lostrave_sql_query_constraint_new (c, op, value (v));
    owned.push_back (G_OBJECT (k));
    return k;
  }
  // Runs the query and reads every row through the result objects, in the
  // result's column order.
  Rows
  run ()
  {
    GError *error = nullptr;
    if (!lostrave_executable_execute (LOSTRAVE_EXECUTABLE (query), &error))
      {
        std::string text = error != nullptr ? error->message : "(no error)";
        g_clear_error (&error);
        // A failed run comes back as a single row with the error text, so the EXPECT_EQ in the
        // test prints the reason instead of a bare mismatch.
        return { { "(failed)", text } };
      }
    LostraveQueryResult *result
        = lostrave_query_selector_get_query_result (LOSTRAVE_QUERY_SELECTOR (query), &error);
    EXPECT_NE (result, nullptr);
    // An empty Rows could equal an expected empty result, but the check above has already marked
    // the test as failed.
    if (result == nullptr)
      return {};
    guint n_names = 0;
    const gchar **names = lostrave_query_result_get_column_names (result, &n_names, nullptr);
    guint n_rows = 0;
    LostraveQueryRow **rows = lostrave_query_result_get_rows (result, &n_rows, nullptr);
    Rows out;
    for (guint r = 0; rows != nullptr && r < n_rows; r++)
      {
        std::vector<std::string> row;
        // Cells are fetched by column name, not by position, so the names given to add() must
        // differ within one query.
        for (guint c = 0; c < n_names; c++)
          row.push_back (text_of (lostrave_query_row_get_value (rows[r], names[c], nullptr)));
        out.push_back (row);
        // The caller owns a reference to each row as well as the array, which is freed after the
        // loop. Of the names just the array is freed.
        g_object_unref (rows[r]);
      }
    // The executor's count must agree with the rows read; for an empty result n_rows is set to 0,
    // so this holds there too.
    EXPECT_EQ (lostrave_query_executor_get_results_count (exec), n_rows);
    g_free (rows);
    g_free (names);
    g_object_unref (result);
    return out;
  }
  GError *
  failure ()
  {
    // The caller owns the returned error. It is null if the run unexpectedly succeeded, because
    // EXPECT_FALSE does not stop the test, so callers assert it before reading it.
    GError *error = nullptr;
    EXPECT_FALSE (lostrave_executable_execute (LOSTRAVE_EXECUTABLE (query), &error));
    return error;
  }
  LostraveQueryStorage *authors = nullptr, *books_storage = nullptr;
  LostraveSqlQuerySelectData *query = nullptr;
  // The same object as query under another type, without a reference of its own. A test that
  // replaces query must set exec again, or it points to a released object.
  LostraveQueryExecutor *exec = nullptr;
  // One reference per object, released in TearDown. Anything added here must not be unreferenced
  // by the test as well.
  std::vector<GObject *> owned;
};

TEST_P (SelectData, ColumnsOfTwoJoinedTablesWithConstraintOrderAndLimit)
{
  // The selected columns give rows of title, writer and pages. The two columns of the join
  // condition are made with column() and stay out of the result.
  LostraveSqlQueryColumn *title = add (books_storage, "title", "b", "book");
  add (authors, "name", "a", "writer");
  LostraveSqlQueryColumn *pages = add (books_storage, "pages", "b", "pages");
  LostraveSqlQueryColumn *link = column (books_storage, "author", "b", "author");
  LostraveSqlQueryColumn *id = column (authors, "id", "a", "id");
  ASSERT_TRUE (lostrave_query_executor_add_join (
      exec, "inner", LOSTRAVE_QUERY_HOLDER (link), LOSTRAVE_QUERY_HOLDER (id)));
  // Of the pages 120, 80, 300 and 150 the constraint drops 80, so Beta is missing from the
  // expected rows.
  GValue hundred = int_value (100);
  lostrave_query_executor_set_constraint (
      exec, LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (where (pages, ">", hundred)));
  ASSERT_TRUE (lostrave_query_executor_add_order (exec, LOSTRAVE_QUERY_HOLDER (title), "desc"));
  EXPECT_EQ (
      run (), Rows ({ { injected, "Bob", "150" }, { "Gamma", "Ann", "300" }, { "Alpha", "Ann", "120" } }));

  // The join reuses the target of the author table: one FROM entry each.
  const gchar *sql = lostrave_query_selector_get_query_string (LOSTRAVE_QUERY_SELECTOR (query));
  ASSERT_NE (sql, nullptr);
  std::string text (sql);
  EXPECT_NE (text.find ("book_title"), std::string::npos) << text;
  // Columns are written with the aliases a and b, so the table's own name belongs in FROM alone. A
  // second mention would make find and rfind return different positions.
  EXPECT_EQ (text.find ("sqd_author"), text.rfind ("sqd_author")) << text;

  // Three rows match. Offset 1 skips the hostile title and limit 2 takes Gamma and Alpha. The same
  // query object is run again, so a changed limit must reach the next statement.
  lostrave_query_executor_set_limit (exec, 2);
  lostrave_query_executor_set_offset (exec, 1);
  EXPECT_EQ (run (), Rows ({ { "Gamma", "Ann", "300" }, { "Alpha", "Ann", "120" } }));
  // An offset without a limit skips the first rows and reads the rest.
  lostrave_query_executor_set_limit (exec, -1);
  // The limit of -1 set above means no limit, unlike 0, which validation rejects. Offset 2 of the
  // three rows leaves Alpha.
  lostrave_query_executor_set_offset (exec, 2);
  EXPECT_EQ (run (), Rows ({ { "Alpha", "Ann", "120" } }));
  g_value_unset (&hundred);
}

TEST_P (SelectData, ConstraintsBindTheirValues)
{
  LostraveSqlQueryColumn *title = add (books_storage, "title", "b", "title");
  LostraveSqlQueryColumn *pages = column (books_storage, "pages", "b", "pages");
  // Builds "pages = x or pages = y" as one constraint. The variable argument list of the group
  // must end with NULL, and the group is put in owned like its two parts.
  auto either = [&] (const GValue &x, const GValue &y) {
    LostraveQueryConstraintGroup *g = lostrave_query_constraint_group_new_valist ("or",
        LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (where (pages, "=", x)),
        LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (where (pages, "=", y)), NULL);
    owned.push_back (G_OBJECT (g));
    return LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (g);
  };
  // "%a" matches the three titles that end in "a" and not the hostile one, which ends in "--". If
  // the quote in trick could close the literal, the condition '1'='1' would hold for every book
  // and return four rows instead of none.
  GValue like = string_value ("%a"), inj = string_value (injected), trick = string_value ("x' OR '1'='1"),
         p80 = int_value (80), p300 = int_value (300);
  struct Case {
    const char *what;
    LostraveQueryConstraintSimple *constraint;
    Rows expected;
  } cases[] = {
    { "like", LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (where (title, "LIKE", like)),
        { { "Alpha" }, { "Beta" }, { "Gamma" } } },
    { "quotes stay data", LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (where (title, "=", inj)), { { injected } } },
    { "no injection", LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (where (title, "=", trick)), {} },
    { "or group", either (p80, p300), { { "Beta" }, { "Gamma" } } },
  };
  // Rows compares in sequence, so the order is fixed once for all cases; without it a database may
  // return the matches in any order.
  lostrave_query_executor_add_order (exec, LOSTRAVE_QUERY_HOLDER (title), "ASC");
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      // Each call has to replace the constraint before it. If they added up, the second case would
      // ask for a title that ends in "a" and also equals the hostile text, and would find nothing.
      lostrave_query_executor_set_constraint (exec, c.constraint);
      EXPECT_EQ (run (), c.expected);
    }
  // The count is read with the database's own client, so it does not depend on the library under
  // test: the table still exists and has its four rows.
  EXPECT_EQ (lines (client (server (GetParam ()), "SELECT COUNT(*) FROM sqd_book")),
      std::vector<std::string> ({ "4" }));
  // The constraints hold their own copies, so these are the test's originals.
  for (GValue *v : { &like, &inj, &trick, &p80, &p300 })
    g_value_unset (v);
}

// Qualifiers and order holders are names: one that needs quoting works in
// every part of the statement, and hostile text stays a name.
TEST_P (SelectData, QualifiersAndOrderHoldersAreQuotedNames)
{
  const char *hostile = "b; DROP TABLE sqd_book; --";
  // The first alias has a space and, like "Writer" below, capital letters. PostgreSQL folds
  // unquoted names to lower case, so an alias quoted in one clause and bare in another would not
  // match.
  for (const char *books_alias : { "Book Shelf", hostile })
    {
      SCOPED_TRACE (books_alias);
      // A new query per alias, so that columns, joins and orders of the previous pass do not pile
      // up. exec is stale from here until it is set again two lines below.
      g_clear_object (&query);
      query = lostrave_sql_query_select_data_new (lorq);
      exec = LOSTRAVE_QUERY_EXECUTOR (query);
      LostraveSqlQueryColumn *title = add (books_storage, "title", books_alias, "title");
      add (authors, "name", "Writer", "writer");
      LostraveSqlQueryColumn *pages = column (books_storage, "pages", books_alias, "pages");
      LostraveSqlQueryColumn *link = column (books_storage, "author", books_alias, "author");
      LostraveSqlQueryColumn *id = column (authors, "id", "Writer", "id");
      ASSERT_TRUE (lostrave_query_executor_add_join (
          exec, "inner", LOSTRAVE_QUERY_HOLDER (link), LOSTRAVE_QUERY_HOLDER (id)));
      GValue hundred = int_value (100);
      lostrave_query_executor_set_constraint (
          exec, LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (where (pages, ">", hundred)));
      g_value_unset (&hundred);
      ASSERT_TRUE (lostrave_query_executor_add_order (exec, LOSTRAVE_QUERY_HOLDER (title), "asc"));
      // The alias has now gone through the column list, the join, the constraint and the order,
      // and the rows must be the usual three with more than 100 pages.
      EXPECT_EQ (run (), Rows ({ { "Alpha", "Ann" }, { "Gamma", "Ann" }, { injected, "Bob" } }));
    }
  // An order holder that is a value names a column; its text is no SQL.
  GValue order_text = string_value ("1; DROP TABLE sqd_book");
  g_clear_object (&query);
  query = lostrave_sql_query_select_data_new (lorq);
  exec = LOSTRAVE_QUERY_EXECUTOR (query);
  add (books_storage, "title", "b", "title");
  // Adding the order succeeds even for this holder; how the text is treated shows when the
  // statement is run.
  ASSERT_TRUE (lostrave_query_executor_add_order (exec, value (order_text), "asc"));
  g_value_unset (&order_text);
  // (SQLite reads an unknown quoted name as a text and runs the select.)
  GError *error = nullptr;
  // The outcome is deliberately not checked because it differs between databases. What counts is
  // that the table still has its rows afterwards.
  lostrave_executable_execute (LOSTRAVE_EXECUTABLE (query), &error);
  g_clear_error (&error);
  EXPECT_EQ (lines (client (server (GetParam ()), "SELECT COUNT(*) FROM sqd_book")),
      std::vector<std::string> ({ "4" }));
}

TEST_P (SelectData, ValidationAndExecutionErrors)
{
  GValue one = int_value (1);
  // Each case prepares a fresh query and names the error it must give. The validation cases fail
  // on checks of the query itself, the last two pass validation and fail during execution.
  struct Case {
    const char *what;
    std::function<void (SelectData &)> prepare;
    GQuark domain;
    int code;
    std::string message;
  } cases[] = {
    { "no columns", [] (SelectData &) {}, LOSTRAVE_VALIDATION_ERROR, 8,
        "No single column added to selector" },
    { "column without storage", [] (SelectData &t) { t.add (nullptr, "title", "b", "t"); },
        LOSTRAVE_VALIDATION_ERROR, 8, "No QueryStorage associated with QuerySelectData" },
    { "limit 0",
        [] (SelectData &t) {
          t.add (t.books_storage, "title", "b", "t");
          lostrave_query_executor_set_limit (t.exec, 0);
        },
        LOSTRAVE_VALIDATION_ERROR, 5, "Invalid limit value (0). Expected > 0" },
    { "order type",
        [] (SelectData &t) {
          LostraveSqlQueryColumn *c = t.add (t.books_storage, "title", "b", "t");
          // The bad order type is accepted here without a check of the return value; the expected
          // error comes from running the query.
          lostrave_query_executor_add_order (t.exec, LOSTRAVE_QUERY_HOLDER (c), "up");
        },
        LOSTRAVE_VALIDATION_ERROR, 5, "Invalid order type 'up'. Expected ASC or DESC" },
    { "plain constraint",
        [&one] (SelectData &t) {
          t.add (t.books_storage, "title", "b", "t");
          LostraveQueryProperty *p = lostrave_query_property_new ("pages", t.books_storage);
          // This is the general constraint class, not the SQL one that where() builds. It passes
          // the cast to the simple constraint type, so validation has to reject it by its class.
          LostraveQueryConstraint *k = lostrave_query_constraint_new (p, "=", t.value (one), t.books_storage);
          g_object_unref (p);
          t.owned.push_back (G_OBJECT (k));
          lostrave_query_executor_set_constraint (t.exec, LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (k));
        },
        LOSTRAVE_VALIDATION_ERROR, 3,
        "Invalid constraint type 'LostraveQueryConstraint'. Expected SqlQueryConstraint or "
        "SqlQueryConstraintGroup" },
    { "empty qualifier",
        [] (SelectData &t) {
          // The first column is valid, so the error must come from the second one and name it by
          // its alias "page count".
          t.add (t.books_storage, "title", "b", "t");
          t.add (t.books_storage, "pages", "", "page count");
        },
        LOSTRAVE_EXECUTION_ERROR, 2, "Expected non null qualifier for 'page count'" },
    { "unknown property", [] (SelectData &t) { t.add (t.books_storage, "colour", "b", "c"); },
        LOSTRAVE_EXECUTION_ERROR, 3, "'colour' is not a property of the column's class" },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      g_object_unref (query);
      query = lostrave_sql_query_select_data_new (lorq);
      exec = LOSTRAVE_QUERY_EXECUTOR (query);
      int ends = 0;
      // The swapped connection passes &ends as the handler's first argument. The plus sign turns
      // the lambda into a plain function pointer, which the G_CALLBACK cast needs.
      g_signal_connect_swapped (query, "execution-end", G_CALLBACK (+[] (int *n) { ++*n; }), &ends);
      c.prepare (*this);
      GError *error = failure ();
      ASSERT_NE (error, nullptr);
      EXPECT_EQ (error->domain, c.domain);
      EXPECT_EQ (error->code, c.code);
      EXPECT_EQ (error->message, c.message);
      g_clear_error (&error);
      // A run stopped before the statement is built announces no end.
      if (c.domain == LOSTRAVE_VALIDATION_ERROR || c.code == 2)
        {
          EXPECT_EQ (ends, 0);
        }
      // For a validation error the query must also report itself invalid. For an execution error
      // the second operand is false, so the check passes whatever is_valid answers.
      EXPECT_FALSE (
          lostrave_validable_is_valid (LOSTRAVE_VALIDABLE (query)) && c.domain == LOSTRAVE_VALIDATION_ERROR);
      // No result before a successful run.
      EXPECT_EQ (
          lostrave_query_selector_get_query_result (LOSTRAVE_QUERY_SELECTOR (query), nullptr), nullptr);
    }
  // The "plain constraint" case captures this value by reference, so it may be unset only after
  // the loop has run its cases.
  g_value_unset (&one);

  GError *error = nullptr;
  // Asynchronous execution is refused with a message that names the concrete class of the query.
  EXPECT_FALSE (lostrave_executable_execute_async (LOSTRAVE_EXECUTABLE (query), &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->message,
      std::string ("LostraveSqlQuerySelectData class doesn't implement execute_async() method"));
  g_clear_error (&error);
}

TEST_P (SelectData, ResultAndRows)
{
  LostraveSqlQueryColumn *title = add (books_storage, "title", "b", "title");
  add (books_storage, "pages", "b", "pages");
  lostrave_query_executor_add_order (exec, LOSTRAVE_QUERY_HOLDER (title), "asc");
  GValue like = string_value ("%a");
  lostrave_query_executor_set_constraint (
      exec, LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (where (title, "LIKE", like)));
  g_value_unset (&like);
  ASSERT_TRUE (lostrave_executable_execute (LOSTRAVE_EXECUTABLE (query), nullptr));
  LostraveQueryResult *result
      = lostrave_query_selector_get_query_result (LOSTRAVE_QUERY_SELECTOR (query), nullptr);
  ASSERT_NE (result, nullptr);
  // A select of columns has rows but no objects, so this list is null even after a successful run.
  EXPECT_EQ (lostrave_query_result_get_objects (result, nullptr, nullptr), nullptr);

  guint n = 0;
  LostraveQueryColumn **columns = lostrave_query_result_get_columns (result, &n, nullptr);
  ASSERT_EQ (n, 2u);
  EXPECT_STREQ (lostrave_query_column_get_name (columns[0], nullptr), "title");
  EXPECT_STREQ (lostrave_query_column_get_qualifier (columns[1], nullptr), "b");
  GValue held = G_VALUE_INIT;
  lostrave_query_holder_get_value (LOSTRAVE_QUERY_HOLDER (columns[0]), &held);
  // The column's value is the SQL name, alias plus the schema's field: property "title" with
  // qualifier "b" gives "b.book_title", while the column's name stays the alias "title".
  EXPECT_STREQ (g_value_get_string (&held), "b.book_title");
  g_value_unset (&held);
  for (guint i = 0; i < n; i++)
    g_object_unref (columns[i]);
  g_free (columns);

  GError *error = nullptr;
  LostraveQueryColumn *again[] = { LOSTRAVE_QUERY_COLUMN (title) };
  // The result got its columns when the query ran, and they can be set just once; a second call
  // fails and leaves an error.
  EXPECT_FALSE (lostrave_sql_query_result_set_columns (LOSTRAVE_SQL_QUERY_RESULT (result), again, 1, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, 9);
  EXPECT_STREQ (error->message, "QueryResult holds columns already");
  g_clear_error (&error);

  guint n_rows = 0;
  LostraveQueryRow **rows = lostrave_query_result_get_rows (result, &n_rows, nullptr);
  ASSERT_EQ (n_rows, 3u);
  // Asking twice gives the same row objects, but each call adds references and allocates its own
  // array, so both lists are released below.
  LostraveQueryRow **same = lostrave_query_result_get_rows (result, &n_rows, nullptr);
  for (guint i = 0; i < n_rows; i++)
    EXPECT_EQ (rows[i], same[i]);
  EXPECT_EQ (text_of (lostrave_query_row_get_value (rows[2], "title", nullptr)), "Gamma");
  EXPECT_EQ (text_of (lostrave_query_row_get_value (rows[1], "pages", nullptr)), "80");
  // An unknown column name gives null instead of a value, here with no error requested.
  EXPECT_EQ (lostrave_query_row_get_value (rows[0], "nothing", nullptr), nullptr);
  EXPECT_EQ (lostrave_query_row_get_object (rows[0], "title", nullptr), nullptr);
  GValueArray *values = lostrave_query_row_get_values (rows[0], nullptr);
  ASSERT_EQ (values->n_values, 2u);
  EXPECT_EQ (text_of (g_value_array_get_nth (values, 0)), "Alpha");
  EXPECT_EQ (text_of (g_value_array_get_nth (values, 1)), "120");
  g_value_array_free (values);
  for (guint i = 0; i < n_rows; i++)
    {
      g_object_unref (rows[i]);
      g_object_unref (same[i]);
    }
  g_free (rows);
  g_free (same);
  // The getter hands out a new reference, which is why owner is released although it is the
  // fixture's connection.
  LostraveConnection *owner = lostrave_query_selector_get_connection (LOSTRAVE_QUERY_SELECTOR (query));
  EXPECT_EQ (owner, lorq);
  g_object_unref (owner);
  g_object_unref (result);
}

TEST_P (SelectData, EmptyResultAndResultWithoutColumns)
{
  LostraveSqlQueryColumn *title = add (books_storage, "title", "b", "title");
  GValue none = string_value ("no such title");
  lostrave_query_executor_set_constraint (exec, LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (where (title, "=", none)));
  g_value_unset (&none);
  ASSERT_TRUE (lostrave_executable_execute (LOSTRAVE_EXECUTABLE (query), nullptr));
  EXPECT_EQ (lostrave_query_executor_get_results_count (exec), 0u);
  LostraveQueryResult *result
      = lostrave_query_selector_get_query_result (LOSTRAVE_QUERY_SELECTOR (query), nullptr);
  ASSERT_NE (result, nullptr);
  GError *error = nullptr;
  // A start value other than 0 shows that the call really writes the count.
  guint n = 7;
  // No rows is a successful run with a count of 0, yet asking for the rows gives null and an
  // error. Code that reads rows must be ready for both.
  EXPECT_EQ (lostrave_query_result_get_rows (result, &n, &error), nullptr);
  EXPECT_EQ (n, 0u);
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "QueryResult holds empty data model");
  g_clear_error (&error);
  // The names come from the selected columns, so they are there without any row. The array ends
  // with a null entry after the one name.
  const gchar **names = lostrave_query_result_get_column_names (result, &n, &error);
  ASSERT_NE (names, nullptr);
  EXPECT_EQ (n, 1u);
  EXPECT_STREQ (names[0], "title");
  EXPECT_EQ (names[1], nullptr);
  g_free (names);
  g_object_unref (result);

  // A result given no columns still counts the model's columns.
  GdaDataModel *model = lostrave_core_query_get_model (lorq, "SELECT guid, pages FROM sqd_book");
  ASSERT_NE (model, nullptr);
  // Built directly on a data model, so no query has passed its columns on. The count of 2 can come
  // only from the model's guid and pages.
  LostraveSqlQueryResult *bare = lostrave_sql_query_result_new (LOSTRAVE_QUERY_SELECTOR (query), model);
  g_object_unref (model);
  n = 0;
  EXPECT_EQ (lostrave_query_result_get_columns (LOSTRAVE_QUERY_RESULT (bare), &n, &error), nullptr);
  EXPECT_EQ (n, 2u);
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, 9);
  EXPECT_STREQ (
      error->message, "Columns should be propagated with temporary lostrave_sql_query_result_set_columns()");
  g_clear_error (&error);
  g_object_unref (bare);
}

// Runs each test once per database; open_repository may skip a database, and SetUp then returns
// early.
INSTANTIATE_TEST_SUITE_P (Providers, SelectData, testing::Values ("SQLite", "PostgreSQL", "MySQL"));
} // namespace
