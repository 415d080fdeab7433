/*
 * Checks the in-memory records that describe a schema type: type names mapped to GTypes, table and
 * column naming, the list of extended types, generated GParamSpecs, and copying from one record to
 * another. The tests build a LostraveCoreSchemaTypeAttr by hand and register properties through
 * add_property, so no database or schema text is needed. Order matters here: static SQL is built
 * before fields are validated, and param specs are built once the property list is filled. Where a
 * warning is expected, a LibraryLog is created before the call so that the message can be checked
 * afterwards.
 */
#include <gtest/gtest.h>

#include "lostrave_core_schema.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
// Registers the property twice: in the hash for lookup by name and in the list for its order. Both
// hold the same key pointer, so it can be freed just once; prop->name is a separate copy. Without
// a field argument g_strdup returns NULL and the field stays unset.
LostraveCoreSchemaTypePropertyAttr *
add_property (LostraveCoreSchemaTypeAttr *type, const char *name, const char *field = nullptr)
{
  auto *prop = lostrave_core_schema_type_property_attr_new ();
  prop->name = g_strdup (name);
  prop->field = g_strdup (field);
  gchar *key = g_strdup (name);
  g_hash_table_insert (type->prophash, key, prop);
  type->_properties_list = g_slist_append (type->_properties_list, key);
  return prop;
}
} // namespace

TEST (SchemaType, TypeNames)
{
  // Names are matched exactly and by case, so "String" and "int" give G_TYPE_NONE, as does NULL.
  // "double" shares G_TYPE_FLOAT with "float".
  struct {
    const char *name;
    GType type;
  } cases[] = { { "string", G_TYPE_STRING }, { "integer", G_TYPE_INT }, { "unsigned integer", G_TYPE_UINT },
    { "float", G_TYPE_FLOAT }, { "double", G_TYPE_FLOAT }, { "bool", G_TYPE_BOOLEAN },
    { "boolean", G_TYPE_BOOLEAN }, { "datetime", LOSTRAVE_TYPE_TIMESTAMP },
    { "text", LOSTRAVE_TYPE_LONGTEXT }, { "longtext", LOSTRAVE_TYPE_LONGTEXT },
    { "guid", LOSTRAVE_TYPE_GUID }, { "String", G_TYPE_NONE }, { "int", G_TYPE_NONE },
    { NULL, G_TYPE_NONE } };
  for (auto &c : cases)
    EXPECT_EQ (lostrave_core_schema_gtype_from_string (c.name), c.type) << (c.name ? c.name : "(null)");
}

TEST (SchemaType, TablesAndColumns)
{
  auto *type = lostrave_core_schema_type_attr_new ();
  type->name = g_strdup ("article");
  lostrave_core_schema_type_set_table (type, "article");
  // The first table set wins: this second call leaves "article" in place.
  lostrave_core_schema_type_set_table (type, "other");
  EXPECT_STREQ (type->table, "article");
  lostrave_core_schema_type_add_table (type, "article");
  EXPECT_STREQ (type->tables, "article");
  lostrave_core_schema_type_add_table (type, "extra");
  // The set holds "article" and "extra"; "other" from the refused call did not slip in.
  EXPECT_EQ (g_hash_table_size (type->tableshash), 2u);

  auto *up = add_property (type, "up", "Up_Field");
  // An upfield takes precedence over the field and is lowered in case: "Up_Field" gives way to
  // "upcol", made from "UpCol".
  up->upfield = g_strdup ("UpCol");
  add_property (type, "title", "Title");
  lostrave_core_schema_type_build_static_sql (type);
  EXPECT_STREQ (up->field, "upcol");
  EXPECT_STREQ (up->tablefield, "article.upcol");
  EXPECT_TRUE (lostrave_core_schema_type_validate_fields (type));

  // Columns differing in letter case collide.
  auto *clash = add_property (type, "heading", "TITLE");
  // This property arrives after the static SQL was built, so its tablefield is set by hand.
  // "TITLE" ends up as article.title, which the title property already occupies.
  lostrave_core_schema_type_property_set_tablefield (clash, "article", clash->field);
  LibraryLog log;
  EXPECT_FALSE (lostrave_core_schema_type_validate_fields (type));
  EXPECT_TRUE (log.has ("Field article.title redefined for title and heading"));
  EXPECT_TRUE (log.has ("Table columns collision"));
  lostrave_core_schema_type_attr_free (type);
}

TEST (SchemaType, ExtendsList)
{
  auto *type = lostrave_core_schema_type_attr_new ();
  // Starting from 7 proves that the count is written even when nothing is extended.
  guint n = 7;
  EXPECT_EQ (lostrave_core_schema_type_list_extends (type, &n), nullptr);
  EXPECT_EQ (n, 0u);
  // Blanks around the commas and at both ends must not reach the names.
  type->extends = g_strdup (" a , b,c ");
  gchar **list = lostrave_core_schema_type_list_extends (type, &n);
  ASSERT_EQ (n, 3u);
  EXPECT_STREQ (list[0], "a");
  EXPECT_STREQ (list[1], "b");
  EXPECT_STREQ (list[2], "c");
  g_strfreev (list);
  lostrave_core_schema_type_attr_free (type);
}

TEST (SchemaType, ParamSpecs)
{
  auto *type = lostrave_core_schema_type_attr_new ();
  type->name = g_strdup ("t");
  struct {
    const char *name;
    const char *type;
    GType spec;
  } props[] = { { "a", "unsigned integer", G_TYPE_PARAM_UINT }, { "b", "datetime", G_TYPE_PARAM_BOXED },
    { "c", "float", G_TYPE_PARAM_FLOAT }, { "d", "guid", G_TYPE_PARAM_STRING },
    { "e", "boolean", G_TYPE_PARAM_BOOLEAN } };
  for (auto &p : props)
    lostrave_core_schema_type_property_set_gtype (add_property (type, p.name), p.type);
  lostrave_core_schema_type_initialize_paramspec (type);
  ASSERT_EQ (type->num_properties, 5u);
  for (guint i = 0; i < 5; i++)
    {
      // The specs follow the order in which the properties were added, so index i means the same
      // property in both arrays.
      EXPECT_EQ (G_PARAM_SPEC_TYPE (type->params[i]), props[i].spec) << props[i].name;
      // No class took these specs over, so the test sinks the floating reference and drops it.
      g_param_spec_unref (g_param_spec_ref_sink (type->params[i]));
    }

  // A name on the list without a record ends the building there.
  auto *partial = lostrave_core_schema_type_attr_new ();
  partial->name = g_strdup ("p");
  add_property (partial, "x");
  partial->_properties_list = g_slist_append (partial->_properties_list, (gpointer) "missing");
  add_property (partial, "y");
  LibraryLog log;
  lostrave_core_schema_type_initialize_paramspec (partial);
  // Only x is counted: y stands after the missing name and is never reached.
  EXPECT_EQ (partial->num_properties, 1u);
  EXPECT_TRUE (log.has ("Missed property information (property: p.missing)"));
  g_param_spec_unref (g_param_spec_ref_sink (partial->params[0]));
  partial->_properties_list = g_slist_remove (partial->_properties_list, "missing");
  lostrave_core_schema_type_attr_free (partial);
  lostrave_core_schema_type_attr_free (type);
}

TEST (SchemaType, CopyAndExtend)
{
  auto *src = lostrave_core_schema_type_attr_new ();
  auto *prop = add_property (src, "name", "name");
  // Set on the source to show that a copied property does not stay private, while its link and
  // user values do carry over.
  prop->is_private = TRUE;
  prop->link = g_strdup ("other");
  g_hash_table_insert (prop->user_values, g_strdup ("k"), g_strdup ("v"));
  src->primary = g_strdup ("id");
  src->children = g_slist_append (src->children, g_strdup ("kid"));
  src->metadata_class_name = g_strdup ("LostraveMetadata");

  auto *dst = lostrave_core_schema_type_attr_new ();
  dst->primary = g_strdup ("guid");
  dst->parent = g_strdup ("keep");
  lostrave_core_schema_type_property_copy (prop, dst);
  auto *copy = lostrave_core_schema_type_property_lookup (dst, "name");
  ASSERT_NE (copy, nullptr);
  EXPECT_NE (copy, prop);
  EXPECT_STREQ (copy->link, "other");
  EXPECT_FALSE (copy->is_private);
  EXPECT_STREQ ((const char *) g_hash_table_lookup (copy->user_values, "k"), "v");

  lostrave_core_schema_type_attr_extend (src, dst);
  // A value present in the source replaces the one in the target ("guid" becomes "id"), whereas
  // parent, unset in the source, keeps what the target had.
  EXPECT_STREQ (dst->primary, "id");
  EXPECT_STREQ (dst->parent, "keep");
  EXPECT_EQ (g_slist_length (dst->children), 1u);
  EXPECT_STREQ (dst->metadata_class_name, "LostraveMetadata");
  lostrave_core_schema_type_attr_free (src);
  lostrave_core_schema_type_attr_free (dst);
}
