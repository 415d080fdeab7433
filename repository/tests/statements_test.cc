/*
 * Checks the SQL statements and parameter sets that a class loaded from a schema offers for its
 * records. Each test writes a small schema to a temporary directory, loads it and reaches the
 * statement functions through the class's dbpriv. Statements are compared as text or by the ids of
 * their parameters, so no database is opened; connections are created just to switch workspaces
 * on. The types stay registered for the whole process, so each test uses its own type name.
 */
#include <gtest/gtest.h>

#include <glib/gstdio.h>

#include <set>

#include "lostrave_core_dbobject.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
gpointer
load_class (const char *name, const std::string &body)
{
  std::string share = make_temp_dir ("share");
  // The reader gets the share directory and finds the file in its "schema" subdirectory, so that
  // directory must exist before the file is written.
  g_mkdir ((share + "/schema").c_str (), 0755);
  write_file (share + "/schema/s.xml", std::string ("<?xml version=\"1.0\"?><Schema xmlns=\"")
                                           + LOSTRAVE_SCHEMA_NAMESPACE + "\">" + body + "</Schema>");
  LostraveSchema *schema = LOSTRAVE_SCHEMA (g_object_new (LOSTRAVE_TYPE_SCHEMA, NULL));
  EXPECT_TRUE (lostrave_schema_read_dir (schema, share.c_str ()));
  g_object_unref (schema);
  // Gives null if the type was not registered or its class not loaded; each test asserts this
  // before it uses the class.
  return g_type_class_peek (g_type_from_name (name));
}

std::set<std::string>
holders (GdaSet *set)
{
  std::set<std::string> ids;
  // A null set gives an empty result instead of a crash. The std::set makes the comparison
  // independent of the order of the holders.
  for (GSList *l = set != nullptr ? set->holders : nullptr; l != nullptr; l = l->next)
    ids.insert (gda_holder_get_id (GDA_HOLDER (l->data)));
  return ids;
}

std::string
sql_of (GdaStatement *stmt)
{
  // Rendered without connection or values, so parameters stay as names with a colon. A failed
  // rendering gives an empty string, which the callers' comparisons then report.
  gchar *sql
      = gda_statement_to_sql_extended (stmt, NULL, NULL, GDA_STATEMENT_SQL_PARAMS_AS_COLON, NULL, NULL);
  std::string s = sql != nullptr ? sql : "";
  g_free (sql);
  return s;
}
} // namespace

TEST (Statements, InsertUpdateDeleteForms)
{
  gpointer klass = load_class ("st_note",
      "<type name=\"st_note\" table=\"st_note\" metadata=\"false\">"
      "<property name=\"title\"/><property name=\"count\" type=\"integer\"/>"
      "<property name=\"deleted\" type=\"unsigned integer\" field=\"is_deleted\"/></type>");
  ASSERT_NE (klass, nullptr);
  LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) klass)->dbpriv;
  GdaStatement *ins = rec->get_statement_insert (klass, NULL);
  ASSERT_NE (ins, nullptr);
  // A second request returns the same pointer: the statement is built once and kept, so callers
  // must not free it.
  EXPECT_EQ (rec->get_statement_insert (klass, NULL), ins);
  std::string sql = sql_of (ins);
  EXPECT_EQ (sql.find ("INSERT INTO st_note ("), 0u) << sql;
  // A class without an id is keyed by its GUID, which its records keep.
  EXPECT_EQ (holders (rec->get_statement_insert_params (klass, NULL)),
      (std::set<std::string>{ "title", "count", "is_deleted", "guid" }));
  // Parameters are named by field, not by property: "deleted" appears as "is_deleted". The
  // schema's integer type must arrive as G_TYPE_INT.
  GdaSet *set = rec->get_statement_insert_params (klass, NULL);
  ASSERT_NE (set, nullptr);
  GdaHolder *h = gda_set_get_holder (set, "count");
  ASSERT_NE (h, nullptr);
  EXPECT_EQ (gda_holder_get_g_type (h), G_TYPE_INT);

  EXPECT_EQ (sql_of (rec->get_statement_update (klass, NULL)).find ("UPDATE st_note SET "), 0u);
  EXPECT_EQ (holders (rec->get_statement_update_params (klass, NULL)),
      (std::set<std::string>{ "title", "count", "is_deleted", "guid" }));
  // Deletion needs the mark and the key alone, because the class has a "deleted" property and the
  // record is flagged through it.
  EXPECT_EQ (holders (rec->get_statement_delete_params (klass, NULL)),
      (std::set<std::string>{ "is_deleted", "guid" }));
  h = gda_set_get_holder (rec->get_statement_delete_params (klass, NULL), "is_deleted");
  ASSERT_NE (h, nullptr);
  EXPECT_EQ (gda_holder_get_g_type (h), G_TYPE_UINT);

  // The workspace form is used only with a connection that has workspaces on.
  LostraveConnection *lorq = lostrave_connection_new ();
  // With workspaces off, a connection gives the same statement as no connection at all. Switching
  // them on selects a second statement with the workspace parameters.
  EXPECT_EQ (rec->get_statement_insert (klass, lorq), ins);
  lostrave_connection_enable_workspace (lorq, TRUE);
  GdaStatement *ins_ws = rec->get_statement_insert (klass, lorq);
  ASSERT_NE (ins_ws, nullptr);
  EXPECT_NE (ins_ws, ins);
  EXPECT_NE (gda_set_get_holder (rec->get_statement_insert_params (klass, lorq), "lostrave_ws_id"), nullptr);
  EXPECT_EQ (holders (rec->get_statement_update_params (klass, lorq)),
      (std::set<std::string>{
          "title", "count", "is_deleted", "guid", "lostrave_ws_id", "lostrave_ws_oid_id" }));
  g_object_unref (lorq);
}

TEST (Statements, SelectList)
{
  gpointer klass = load_class ("sl_item", "<type name=\"sl_item\" table=\"sl_item\">"
                                          "<property name=\"a\"/><property name=\"b\" type=\"integer\"/>"
                                          "<property name=\"order\" field=\"sort\"/></type>");
  ASSERT_NE (klass, nullptr);
  LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) klass)->dbpriv;
  // The select list has to be built by this call before sql_select_full is read below.
  rec->set_static_sql_select (NULL, klass);
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (klass);
  // "action" of the base class has no description and is left out, as are
  // "guid" and the metadata object.
  EXPECT_STREQ (attr->sql_select_full, " sl_item.a AS a, sl_item.b AS b, sl_item.sort AS \"order\"");
  // A class with metadata marks deletion in the metadata columns.
  EXPECT_STREQ (lostrave_core_object_get_deleted_field (klass), "metadata_deleted");
}

TEST (Statements, SelectFields)
{
  gpointer klass
      = load_class ("sf_item", "<type name=\"sf_item\" table=\"sf_item\" metadata=\"false\">"
                               "<property name=\"a\"/><property name=\"b\" field=\"bee\"/></type>");
  ASSERT_NE (klass, nullptr);
  LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) klass)->dbpriv;
  // Lets the class fill an empty select and returns each field as "alias=expression". The texts
  // are copied into strings before the statement that owns them is freed.
  auto fields = [&] (LostraveConnection *lorq) {
    GdaSqlStatement *st = gda_sql_statement_new (GDA_SQL_STATEMENT_SELECT);
    auto *select = (GdaSqlStatementSelect *) st->contents;
    rec->add_fields_to_select_statement (klass, lorq, select, "t0");
    std::vector<std::string> out;
    for (GSList *l = select->expr_list; l != NULL; l = l->next)
      {
        auto *f = (GdaSqlSelectField *) l->data;
        out.push_back (std::string (f->as) + "=" + g_value_get_string (f->expr->value));
      }
    gda_sql_statement_free (st);
    return out;
  };
  LostraveConnection *lorq = lostrave_connection_new ();
  // "guid" is added although the schema does not list it, and "b" reads from its field "bee".
  EXPECT_EQ (fields (lorq), (std::vector<std::string>{ "guid=t0.guid", "a=t0.a", "b=t0.bee" }));
  lostrave_connection_enable_workspace (lorq, TRUE);
  // The three fields above plus two more for the workspace.
  EXPECT_EQ (fields (lorq).size (), 5u);
  g_object_unref (lorq);
}
