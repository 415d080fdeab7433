#include <gtest/gtest.h>

#include <glib/gstdio.h>

#include "lostrave_core_query.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
class Records : public ProviderTest {
protected:
  void
  SetUp () override
  {
    open_repository ();
    if (IsSkipped () || HasFatalFailure ())
      return;
    std::string id = database ().provider == "SQLite"       ? "id INTEGER PRIMARY KEY"
                     : database ().provider == "PostgreSQL" ? "id SERIAL PRIMARY KEY"
                                                            : "id INT AUTO_INCREMENT PRIMARY KEY";
    lostrave_core_query_execute (lorq, "DROP TABLE IF EXISTS qt_item", TRUE);
    // Statements that report no row count give -2; only -1 is a failure.
    ASSERT_NE (lostrave_core_query_execute (lorq,
                   ("CREATE TABLE qt_item (" + id
                       + ", guid VARCHAR(80), title VARCHAR(255), count INTEGER, deleted INTEGER DEFAULT 0)")
                       .c_str (),
                   FALSE),
        -1);
    std::string share = make_temp_dir ("share");
    g_mkdir ((share + "/schema").c_str (), 0755);
    write_file (share + "/schema/q.xml",
        std::string ("<?xml version=\"1.0\"?><Schema xmlns=\"") + LOSTRAVE_SCHEMA_NAMESPACE + R"(">
<type name="qt_item" table="qt_item" metadata="false">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="title"/>
  <property name="count" type="integer"/>
  <property name="deleted" type="unsigned integer"/>
</type></Schema>)");
    LostraveSchema *schema = LOSTRAVE_SCHEMA (g_object_new (LOSTRAVE_TYPE_SCHEMA, NULL));
    lostrave_schema_read_dir (schema, share.c_str ());
    g_object_unref (schema);
    klass = g_type_class_peek (g_type_from_name ("qt_item"));
    ASSERT_NE (klass, nullptr);
  }
  void
  TearDown () override
  {
    ProviderTest::TearDown ();
  }
  LostraveDBObject *
  new_item (const char *guid, const char *title, int count)
  {
    auto *obj = LOSTRAVE_DBOBJECT (g_object_new (G_TYPE_FROM_CLASS (klass), "connection", lorq, NULL));
    obj->dbpriv->guid = g_strdup (guid);
    g_object_set (obj, "title", title, "count", count, NULL);
    return obj;
  }
  gpointer klass = nullptr;
};
} // namespace

TEST_P (Records, CreateUpdateAndRead)
{
  // Quotes and semicolons in a GUID or a value stay data.
  const char *guid = "ab'c;d--";
  LostraveDBObject *obj = new_item (guid, "it's; DROP TABLE qt_item", 3);
  ASSERT_TRUE (lostrave_core_query_create_dbobject_record (obj));
  guint id = lostrave_core_query_get_id (lorq, "qt_item", guid);
  EXPECT_GT (id, 0u);

  GValue title = G_VALUE_INIT;
  g_value_init (&title, G_TYPE_STRING);
  ASSERT_TRUE (lostrave_core_query_get_object_value (obj, "title", &title));
  EXPECT_STREQ (g_value_get_string (&title), "it's; DROP TABLE qt_item");
  g_value_unset (&title);

  g_object_set (obj, "title", "second", "count", 4, NULL);
  GError *error = NULL;
  EXPECT_EQ (lostrave_core_query_update_dbobject_record (obj, &error), 1);
  EXPECT_EQ (error, nullptr);
  gchar *where = lostrave_core_query_where_guid ("qt_item", guid);
  GValue *count = lostrave_core_query_get_field_value (lorq, "count", "qt_item", where);
  ASSERT_NE (count, nullptr);
  GValue as_int = G_VALUE_INIT;
  g_value_init (&as_int, G_TYPE_INT);
  g_value_transform (count, &as_int);
  EXPECT_EQ (g_value_get_int (&as_int), 4);
  g_value_unset (count);
  g_free (count);

  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_INT);
  g_value_set_int (&v, 9);
  ASSERT_TRUE (lostrave_core_query_update_object_fields (obj, "count", &v, NULL));
  count = lostrave_core_query_get_field_value (lorq, "count", "qt_item", where);
  g_value_transform (count, &as_int);
  EXPECT_EQ (g_value_get_int (&as_int), 9);
  g_value_unset (count);
  g_free (count);
  g_value_unset (&v);
  g_value_unset (&as_int);

  // The class's rows by bound conditions.
  ((LostraveDBObjectClass *) klass)->dbpriv->set_static_sql_select (lorq, klass);
  LostraveCoreQueryCondition cond;
  cond.column = "title";
  cond.value = G_VALUE_INIT;
  g_value_init (&cond.value, G_TYPE_STRING);
  g_value_set_string (&cond.value, "second");
  GdaDataModel *model = lostrave_core_query_get_dbobject_model (lorq, klass, 1, &cond);
  ASSERT_NE (model, nullptr);
  EXPECT_EQ (gda_data_model_get_n_rows (model), 1);
  g_object_unref (model);
  g_value_unset (&cond.value);

  // An object that is not stored has nothing to update.
  LostraveDBObject *ghost = new_item ("missing-guid", "x", 1);
  gint r = lostrave_core_query_update_dbobject_record (ghost, &error);
  if (std::string (GetParam ()) == "MySQL")
    EXPECT_LE (r, 1);
  else
    {
      EXPECT_EQ (r, 0);
      ASSERT_NE (error, nullptr);
      EXPECT_EQ (error->code, LORQ_ERR_NOT_EXISTS);
      EXPECT_STREQ (error->message, "Nothing to update.");
    }
  g_clear_error (&error);
  g_object_unref (ghost);
  g_free (where);
  g_object_unref (obj);
}

TEST_P (Records, StatementsWithParameters)
{
  EXPECT_EQ (lostrave_core_query_execute_statement (lorq,
                 "INSERT INTO qt_item (guid, title, count) VALUES (##g::string, ##t::string, ##c::gint)",
                 FALSE, "g", "g1", "t", "a'b;c", "c", "12", NULL),
      1);
  GdaDataModel *model = lostrave_core_query_get_model (lorq, "SELECT title, count FROM qt_item");
  ASSERT_NE (model, nullptr);
  EXPECT_STREQ (g_value_get_string (gda_data_model_get_value_at (model, 0, 0, NULL)), "a'b;c");
  g_object_unref (model);
  EXPECT_EQ (lostrave_core_query_get_model (lorq, "SELECT title FROM qt_item WHERE count = 99"), nullptr);
  LibraryLog log;
  EXPECT_LE (lostrave_core_query_execute (lorq, "NOT SQL AT ALL", FALSE), 0);
  EXPECT_TRUE (log.has ("Error executing 'NOT SQL AT ALL'"));

  GSList *cols = g_slist_append (NULL, (gpointer) "title");
  GValue *val = gda_value_new (G_TYPE_STRING);
  GSList *vals = g_slist_append (NULL, val);
  EXPECT_EQ (lostrave_core_query_insert_records (lorq, "qt_item", cols, vals, 0, "count = 12"), 1);
  GValue *t = lostrave_core_query_get_field_value (lorq, "title", "qt_item", "count = 12");
  ASSERT_NE (t, nullptr);
  // MySQL answers an empty text as an absent one.
  EXPECT_EQ (std::string (g_value_get_string (t) != nullptr ? g_value_get_string (t) : ""), "");
  g_value_unset (t);
  g_free (t);
  GSList *two = g_slist_append (g_slist_copy (cols), (gpointer) "count");
  EXPECT_EQ (lostrave_core_query_insert_records (lorq, "qt_item", two, vals, 0, "1=1"), -1);
  g_slist_free (two);
  g_slist_free (cols);
  g_slist_free (vals);
  gda_value_free (val);
}

INSTANTIATE_TEST_SUITE_P (Databases, Records, testing::Values ("SQLite", "PostgreSQL", "MySQL"));

TEST (QueryText, Helpers)
{
  gchar *w = lostrave_core_query_where_guid ("t", "a'b");
  EXPECT_STREQ (w, "t.guid = 'a''b' ");
  g_free (w);
  struct {
    const char *in;
    const char *out;
  } cases[] = { { "it''s", "it's" }, { "a\\\\b", "a\\b" }, { "a\\'b", "a'b" }, { "a\\nb", "a\\nb" },
    { "end\\", "end\\" } };
  for (auto &c : cases)
    {
      gchar *u = lostrave_core_query_unescape_string (NULL, c.in);
      EXPECT_STREQ (u, c.out) << c.in;
      g_free (u);
    }
  EXPECT_EQ (lostrave_core_query_unescape_string (NULL, NULL), nullptr);
  GValue *blob = gda_value_new_binary ((const guchar *) "bytes", 5);
  gchar *s = lostrave_core_query_binary_stringify (blob);
  EXPECT_STREQ (s, "bytes");
  g_free (s);
  gda_value_free (blob);
  LostraveDBJoin *j = lostrave_core_dbjoin_new ();
  j->table = g_strdup ("x");
  lostrave_core_dbjoin_free (j);
}
