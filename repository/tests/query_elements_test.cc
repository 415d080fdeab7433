// Query elements: storages, holders, properties, constraints and groups.
#define GLIB_VERSION_MIN_REQUIRED GLIB_VERSION_2_30
#include <gtest/gtest.h>

#include <glib/gstdio.h>
#include <locale.h>

#include "lostrave_core_query.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
// Registers the qe_item class on the first call and returns its name on each call. Tests pass the
// result straight to lostrave_query_storage_new, so the class is known before the lookup whichever
// test runs first.
const char *
element_class ()
{
  // Kept for the whole process, so the schema is written and read once even though several tests
  // call this.
  static bool loaded = false;
  if (!loaded)
    {
      lostrave_init ();
      std::string share = make_temp_dir ("share");
      g_mkdir ((share + "/schema").c_str (), 0755);
      // The type gets one property with no declared type, title, and one integer property, count.
      // The tests below use these names, so renaming one here means changing them as well.
      write_file (share + "/schema/qe.xml",
          std::string ("<?xml version=\"1.0\"?><Schema xmlns=\"") + LOSTRAVE_SCHEMA_NAMESPACE + R"(">
<type name="qe_item" table="qe_item">
  <property name="title"/>
  <property name="count" type="integer"/>
</type></Schema>)");
      // The schema object is needed only while the directory is read. The tests rely on qe_item
      // staying registered after this reference is dropped.
      LostraveSchema *schema = LOSTRAVE_SCHEMA (g_object_new (LOSTRAVE_TYPE_SCHEMA, NULL));
      lostrave_schema_read_dir (schema, share.c_str ());
      g_object_unref (schema);
      loaded = true;
    }
  return "qe_item";
}

// Turns a NULL result into an empty string and frees the C string, so callers can compare by
// value. An expected "" therefore covers both no SQL at all and empty SQL.
std::string
rendered (GdaConnection *cnc, const GValue *v)
{
  gchar *sql = lostrave_core_query_holder_value_to_sql (cnc, v);
  std::string s = sql != nullptr ? sql : "";
  g_free (sql);
  return s;
}
} // namespace

TEST (QueryElements, StorageAndProperty)
{
  LostraveQueryStorage *storage = lostrave_query_storage_new (element_class ());
  ASSERT_NE (storage, nullptr);
  EXPECT_STREQ (lostrave_core_query_storage_get_table (storage), "qe_item");
  // g_object_get hands back a copy of a string property, which the caller has to free.
  gchar *dbclass = nullptr;
  g_object_get (storage, "dbclass", &dbclass, NULL);
  EXPECT_STREQ (dbclass, "qe_item");
  g_free (dbclass);
  EXPECT_TRUE (lostrave_validable_validate (LOSTRAVE_VALIDABLE (storage), NULL));
  {
    LibraryLog log;
    EXPECT_EQ (lostrave_query_storage_new ("qe_missing"), nullptr);
    EXPECT_TRUE (log.has ("Class qe_missing is not registered in GType system"));
  }

  GError *error = nullptr;
  // The same name is tried twice: bound to a storage it must exist in the class and fails here,
  // while free_prop below has no storage to be checked against and passes.
  LostraveQueryProperty *bound = lostrave_query_property_new ("metadata.created", storage);
  EXPECT_FALSE (lostrave_validable_validate (LOSTRAVE_VALIDABLE (bound), &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, 0);
  EXPECT_STREQ (error->message, "Property 'metadata.created' is not registered for 'qe_item' class.");
  // Besides freeing the error this sets the pointer back to NULL, which a GError argument must be
  // before it is passed to the next call.
  g_clear_error (&error);
  LostraveQueryProperty *free_prop = lostrave_query_property_new ("metadata.created", NULL);
  EXPECT_TRUE (lostrave_validable_validate (LOSTRAVE_VALIDABLE (free_prop), &error));
  LostraveQueryProperty *title = lostrave_query_property_new ("title", storage);
  EXPECT_TRUE (lostrave_validable_validate (LOSTRAVE_VALIDABLE (title), &error));
  EXPECT_TRUE (lostrave_validable_is_valid (LOSTRAVE_VALIDABLE (title)));
  // The value goes in without a type and the getter gives it one. g_value_unset returns it to that
  // blank state, which is why the same variable can hold a string here and an unsigned integer
  // further down.
  GValue v = G_VALUE_INIT;
  lostrave_query_holder_get_value (LOSTRAVE_QUERY_HOLDER (title), &v);
  EXPECT_STREQ (g_value_get_string (&v), "title");
  g_value_unset (&v);

  // A query value that was never given anything reads as the unsigned integer 0, not as an unset
  // GValue.
  LostraveQueryValue *zero = lostrave_query_value_new ();
  lostrave_query_holder_get_value (LOSTRAVE_QUERY_HOLDER (zero), &v);
  EXPECT_TRUE (G_VALUE_HOLDS_UINT (&v));
  EXPECT_EQ (g_value_get_uint (&v), 0u);
  g_value_unset (&v);
  g_object_unref (zero);
  g_object_unref (title);
  g_object_unref (free_prop);
  g_object_unref (bound);
  g_object_unref (storage);
}

TEST (QueryElements, ConstraintsAndOperators)
{
  LostraveQueryStorage *storage = lostrave_query_storage_new (element_class ());
  // A second storage of the same class: only the pointer tells the two apart, so the checks below
  // show which object the constraint returns.
  LostraveQueryStorage *other = lostrave_query_storage_new (element_class ());
  LostraveQueryProperty *prop = lostrave_query_property_new ("count", storage);
  LostraveQueryValue *value = lostrave_query_value_new ();
  {
    LibraryLog log;
    // Operators are matched with case: "like" is refused and yields no object, while "LIKE" is
    // accepted just below.
    EXPECT_EQ (lostrave_query_constraint_new (prop, "like", LOSTRAVE_QUERY_HOLDER (value), NULL), nullptr);
    EXPECT_TRUE (log.has ("Invalid comparison operator like"));
  }
  LostraveQueryConstraint *c
      = lostrave_query_constraint_new (prop, "LIKE", LOSTRAVE_QUERY_HOLDER (value), NULL);
  ASSERT_NE (c, nullptr);
  // The storage comes from the property until one is set.
  EXPECT_EQ (lostrave_query_constraint_get_storage (c), storage);
  lostrave_query_constraint_set_storage (c, other);
  // This property belongs to the first storage. Assigning it must not displace the storage that
  // was set explicitly.
  LostraveQueryProperty *prop2 = lostrave_query_property_new ("title", storage);
  lostrave_query_constraint_set_property (c, prop2);
  EXPECT_EQ (lostrave_query_constraint_get_storage (c), other);
  {
    LibraryLog log;
    EXPECT_FALSE (lostrave_query_constraint_set_operator (c, "=="));
  }
  // A refused operator leaves the earlier one in place.
  EXPECT_STREQ (lostrave_query_constraint_get_operator (c), "LIKE");
  EXPECT_TRUE (lostrave_query_constraint_set_operator (c, "NOT IN"));
  EXPECT_EQ (lostrave_core_query_constraint_get_operator_type (c), GDA_SQL_OPERATOR_TYPE_NOTIN);
  EXPECT_TRUE (lostrave_validable_validate (LOSTRAVE_VALIDABLE (c), NULL));
  // A marker value: a plain constraint has no list to give, returns NULL and leaves the count
  // untouched. Callers must therefore set the count themselves before they read it.
  guint n = 99;
  EXPECT_EQ (
      lostrave_query_constraint_simple_list_constraints (LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (c), &n), nullptr);
  EXPECT_EQ (n, 99u);

  // Groups: types are matched without case and kept as given.
  LostraveQueryConstraintGroup *group
      = lostrave_query_constraint_group_new_valist ("Or", LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (c), NULL);
  ASSERT_NE (group, nullptr);
  EXPECT_STREQ (lostrave_query_constraint_group_get_group_type (group), "Or");
  EXPECT_EQ (lostrave_core_query_constraint_group_get_type_code (group), 1);
  // An unknown group type gives no group at all, and on an existing group the setter returns
  // FALSE.
  EXPECT_EQ (lostrave_query_constraint_group_new_valist ("XOR", NULL, NULL), nullptr);
  EXPECT_FALSE (lostrave_query_constraint_group_set_group_type (group, "nand"));
  EXPECT_TRUE (lostrave_validable_validate (LOSTRAVE_VALIDABLE (group), NULL));

  // A group with no members can be created but does not validate; the group above passes with a
  // single constraint.
  LostraveQueryConstraintGroup *empty = lostrave_query_constraint_group_new ();
  GError *error = nullptr;
  EXPECT_FALSE (lostrave_validable_validate (LOSTRAVE_VALIDABLE (empty), &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, 2);
  g_clear_error (&error);
  // The second element is no constraint: the first stays added.
  LostraveQueryConstraintSimple *items[]
      = { LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (c), (LostraveQueryConstraintSimple *) value };
  {
    LibraryLog log;
    // The value reached the array through a plain C cast, because the checking macro would
    // complain before the call under test was made.
    EXPECT_FALSE (lostrave_query_constraint_group_add_constraints (empty, items, 2));
  }
  // The count still holds 99 from above, so it is reset to make the 1 below come from this call.
  n = 0;
  LostraveQueryConstraintSimple **list
      = lostrave_query_constraint_simple_list_constraints (LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (empty), &n);
  EXPECT_EQ (n, 1u);
  ASSERT_NE (list, nullptr);
  EXPECT_EQ (list[0], LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (c));
  // Only the array is freed. Its element is the same object as c, which is released once below.
  g_free (list);

  g_object_unref (empty);
  g_object_unref (group);
  g_object_unref (c);
  g_object_unref (prop2);
  g_object_unref (value);
  g_object_unref (prop);
  g_object_unref (other);
  g_object_unref (storage);
}

namespace {
// The UTF-8 locale NAME in force for CATEGORY while in scope, compiled from
// the system's locale sources into a folder of its own.
class CompiledLocale {
public:
  // Compiles the locale, points the C library at it and switches the category. Success is reported
  // through active, since a constructor has no return value.
  CompiledLocale (const char *name, int category) : category_ (category), dir_ (make_temp_dir ("locale"))
  {
    std::string locale = std::string (name) + ".UTF-8";
    // The slash in the path makes localedef write a directory there instead of adding to the
    // system's locale archive.
    std::string target = dir_ + "/" + locale;
    const gchar *argv[] = { "localedef", "-i", name, "-f", "UTF-8", target.c_str (), nullptr };
    // The outcome of the run is not looked at here: if localedef is absent or fails, setlocale
    // below finds no such locale and active stays false.
    g_spawn_sync (nullptr, const_cast<gchar **> (argv), nullptr,
        (GSpawnFlags) (G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Must come before setlocale, which consults LOCPATH when it looks the name up.
    g_setenv ("LOCPATH", dir_.c_str (), TRUE);
    active = setlocale (category_, locale.c_str ()) != nullptr;
  }
  ~CompiledLocale ()
  {
    // Goes back to "C" rather than to a saved locale, so code running afterwards formats numbers
    // with a point.
    setlocale (category_, "C");
    g_unsetenv ("LOCPATH");
  }
  // A copy's destructor would reset the locale while the first object was still in scope.
  CompiledLocale (const CompiledLocale &) = delete;
  CompiledLocale &operator= (const CompiledLocale &) = delete;

  bool active = false;

private:
  int category_;
  std::string dir_;
};
} // namespace

// A float operand keeps its decimal point where the locale writes numbers
// with a comma: "1,5000" would be two values of an IN list, or a syntax
// error in a view's condition.
TEST (QueryElements, FloatOperandIgnoresTheLocale)
{
  // Has to live until the end of the test; its destructor also restores the locale when an ASSERT
  // returns early.
  CompiledLocale locale ("de_DE", LC_NUMERIC);
  ASSERT_TRUE (locale.active) << "no locale with a decimal comma";
  char text[16];
  // Confirms that the comma is really in force. Without this check the expectations below could
  // pass under a locale that uses a point.
  g_snprintf (text, sizeof text, "%.1f", 0.5);
  ASSERT_STREQ (text, "0,5");

  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_FLOAT);
  g_value_set_float (&v, 1.5f);
  // A float is rendered without a connection and with four decimals, so 1.5 becomes 1.5000.
  EXPECT_EQ (rendered (nullptr, &v), "1.5000");
  g_value_unset (&v);

  GValueArray *array = g_value_array_new (2);
  for (float f : { 0.25f, -2.5f })
    {
      GValue item = G_VALUE_INIT;
      g_value_init (&item, G_TYPE_FLOAT);
      g_value_set_float (&item, f);
      g_value_array_append (array, &item);
      // The array keeps its own copy of the item, so the local one is released in each round.
      g_value_unset (&item);
    }
  g_value_init (&v, G_TYPE_VALUE_ARRAY);
  // Ownership of the array passes to v, and the g_value_unset below frees it together with its
  // items.
  g_value_take_boxed (&v, array);
  EXPECT_EQ (rendered (nullptr, &v), "0.2500, -2.5000");
  g_value_unset (&v);
}

TEST (QueryElements, RightOperandText)
{
  const Server &s = server ("SQLite");
  LostraveConfig *config = config_for (s);
  LostraveConnection *lorq = lostrave_connection_new ();
  ASSERT_TRUE (lostrave_connection_open_config (lorq, config)) << lorq->error_text;
  // Borrowed from lorq, so it is used only until lorq is released at the end.
  GdaConnection *cnc = lorq->priv->connection;
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  g_value_set_string (&v, "it's; DROP TABLE x");
  // The quote inside the text is doubled, so the semicolon stays within the literal and does not
  // end the statement.
  EXPECT_EQ (rendered (cnc, &v), "'it''s; DROP TABLE x'");
  g_value_unset (&v);
  g_value_init (&v, G_TYPE_DOUBLE);
  g_value_set_double (&v, 1.5);
  // A double gives no text, while the same number held as a float gives 1.5000 below. The GType
  // decides, not the number.
  EXPECT_EQ (rendered (cnc, &v), "");
  g_value_unset (&v);
  g_value_init (&v, G_TYPE_FLOAT);
  g_value_set_float (&v, 1.5f);
  EXPECT_EQ (rendered (cnc, &v), "1.5000");
  g_value_unset (&v);
  g_value_init (&v, G_TYPE_BOOLEAN);
  g_value_set_boolean (&v, TRUE);
  EXPECT_EQ (rendered (cnc, &v), "1");
  g_value_unset (&v);

  GValueArray *array = g_value_array_new (3);
  for (int i = 1; i <= 3; i++)
    {
      GValue item = G_VALUE_INIT;
      g_value_init (&item, G_TYPE_INT);
      g_value_set_int (&item, i);
      g_value_array_append (array, &item);
      g_value_unset (&item);
    }
  g_value_init (&v, G_TYPE_VALUE_ARRAY);
  g_value_take_boxed (&v, array);
  // Items are joined by a comma and a space, with no brackets around them.
  EXPECT_EQ (rendered (cnc, &v), "1, 2, 3");
  g_value_unset (&v);
  g_object_unref (lorq);
  g_object_unref (config);
}

namespace {
// Adds nothing to the fixture; it gives these tests a suite name of their own to instantiate with
// providers.
class RightOperandOn : public ProviderTest {};
} // namespace

// A text operand rendered for the database reads back as the same text
// there, whatever quotes and backslashes it holds.
TEST_P (RightOperandOn, TextReadsBackUnchanged)
{
  // A skip or a fatal failure inside a helper returns only from that helper, so the test checks
  // for both before it uses the connection.
  open_repository ();
  if (IsSkipped () || HasFatalFailure ())
    return;
  // The escapes are those of C++: the fourth text holds two backslashes, two quotes, a space, a
  // backslash and the letter n, not a line break. The third and fourth contain a backslash
  // directly before a quote, so SQLite runs the other three.
  for (const char *text : { "it's", "back\\slash", "a\\' OR '1'='1' -- ", "\\\\'' \\n", "ünï ✓" })
    {
      SCOPED_TRACE (text);
      // The statement parser takes a backslash before a quote for an
      // escape, which SQLite's literals do not have: such a statement is
      // refused before it reaches the database.
      if (std::string (GetParam ()) == "SQLite" && strstr (text, "\\'") != nullptr)
        continue;
      GValue v = G_VALUE_INIT;
      g_value_init (&v, G_TYPE_STRING);
      g_value_set_string (&v, text);
      std::string literal = rendered (lorq->priv->connection, &v);
      g_value_unset (&v);
      GdaDataModel *model = lostrave_core_query_get_model (lorq, ("SELECT " + literal).c_str ());
      ASSERT_NE (model, nullptr) << literal;
      // The cell belongs to the model, which is why the model is released only after the
      // comparison.
      const GValue *cell = gda_data_model_get_value_at (model, 0, 0, nullptr);
      ASSERT_NE (cell, nullptr);
      // Checked first because g_value_get_string is valid only on a value that holds a string.
      ASSERT_TRUE (G_VALUE_HOLDS_STRING (cell)) << G_VALUE_TYPE_NAME (cell);
      EXPECT_STREQ (g_value_get_string (cell), text) << literal;
      g_object_unref (model);
    }
}

// The test compares its parameter with "SQLite", so that spelling must stay the same in both
// places.
INSTANTIATE_TEST_SUITE_P (Providers, RightOperandOn, testing::Values ("SQLite", "PostgreSQL", "MySQL"));
