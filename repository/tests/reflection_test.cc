#include <gtest/gtest.h>

#include <glib/gstdio.h>

#include "log-guard.h"
#include "lostrave_core_dbobject.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
class Reflection : public testing::Test {
protected:
  static void
  SetUpTestSuite ()
  {
    std::string share = make_temp_dir ("share");
    g_mkdir ((share + "/schema").c_str (), 0755);
    write_file (share + "/schema/r.xml",
        std::string ("<?xml version=\"1.0\"?><Schema xmlns=\"") + LOSTRAVE_SCHEMA_NAMESPACE + "\">" + R"(
<type name="rf_folder" table="rf_folder">
  <property name="name" unique="yes"/>
  <property name="up" type="unsigned integer" upfield="up" link="rf_folder:id"/>
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <user_values><icon>folder.png</icon></user_values>
</type>
<type name="rf_page" table="rf_page" parent="rf_folder" metadata="false">
  <property name="title"><description>Page title</description><size>80</size></property>
  <property name="folder" type="unsigned integer" parentfield="folder" link="rf_folder:id"/>
  <property name="secret" private="yes"/>
  <property name="count" type="integer" default=""/>
  <property name="weight" type="integer" default="3"/>
</type>
<type name="rf_iface" abstract="interface"><property name="code" unique="yes"/></type>
<type name="rf_mixin" abstract="mixin"/>
<type name="rf_plain" table="rf_plain"><property name="x"/></type>
</Schema>)");
    schema = LOSTRAVE_SCHEMA (g_object_new (LOSTRAVE_TYPE_SCHEMA, NULL));
    // Expected: a default that is no integer is warned of and left out.
    test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "Can not set default integer value");
    ASSERT_TRUE (lostrave_schema_read_dir (schema, share.c_str ()));
    ASSERT_FALSE (lostrave_schema_failed (schema));
  }
  static LostraveSchema *schema;
};
LostraveSchema *Reflection::schema = nullptr;
} // namespace

TEST_F (Reflection, ClassLevelAnswers)
{
  EXPECT_STREQ (lostrave_reflector_object_get_property_primary ("rf_folder"), "id");
  EXPECT_STREQ (lostrave_reflector_object_get_property_primary ("rf_plain"), "guid");
  EXPECT_STREQ (lostrave_reflector_object_get_property_up ("rf_folder"), "up");
  EXPECT_STREQ (lostrave_reflector_object_get_property_parent ("rf_page"), "folder");
  EXPECT_STREQ (lostrave_reflector_object_get_property_unique ("rf_folder"), "name");
  EXPECT_STREQ (lostrave_reflector_object_get_schema_value ("rf_folder", "icon"), "folder.png");
  EXPECT_TRUE (lostrave_reflector_object_has_metadata_class ("rf_folder"));
  EXPECT_FALSE (lostrave_reflector_object_has_metadata_class ("rf_page"));
  guint n = 0;
  gchar **kids = lostrave_reflector_object_list_children ("rf_folder", &n);
  ASSERT_EQ (n, 1u);
  EXPECT_STREQ (kids[0], "rf_page");
  g_free (kids);
  EXPECT_TRUE (lostrave_reflector_object_is_interface ("rf_iface"));
  EXPECT_FALSE (lostrave_reflector_object_is_mixin ("rf_iface"));
  EXPECT_TRUE (lostrave_reflector_object_is_mixin ("rf_mixin"));
  EXPECT_FALSE (lostrave_reflector_object_is_abstract ("nothing"));
  // An interface answers from its own description.
  EXPECT_STREQ (lostrave_reflector_object_get_property_unique ("rf_iface"), "code");
  gchar **props = lostrave_reflector_object_list_defined_properties ("rf_iface", &n);
  ASSERT_EQ (n, 1u);
  EXPECT_STREQ (props[0], "code");
  g_strfreev (props);
  LibraryLog log;
  EXPECT_EQ (lostrave_reflector_object_get_property_primary ("nothing"), nullptr);
  EXPECT_TRUE (log.has ("Invalid 'nothing' class name "));
}

TEST_F (Reflection, PropertyAnswers)
{
  gpointer page = g_type_class_peek (g_type_from_name ("rf_page"));
  LostraveReflectionProperty *rp = lostrave_reflection_property_new ((LostraveDBObjectClass *) page);
  EXPECT_TRUE (lostrave_reflection_property_is_link (rp, "folder"));
  EXPECT_FALSE (lostrave_reflection_property_is_link (rp, "title"));
  EXPECT_STREQ (lostrave_reflection_property_get_link_name (rp, "folder"), "rf_folder");
  EXPECT_STREQ (lostrave_reflection_property_get_link_target (rp, "folder"), "id");
  EXPECT_EQ ((gpointer) lostrave_reflection_property_get_link_class (rp, "folder"),
      g_type_class_peek (g_type_from_name ("rf_folder")));
  EXPECT_EQ (lostrave_reflection_property_get_link_class (rp, "title"), nullptr);
  EXPECT_STREQ (lostrave_reflection_property_description (rp, "title"), "Page title");
  EXPECT_STREQ (lostrave_reflection_property_get_user_value (rp, "title", "size"), "80");
  EXPECT_TRUE (lostrave_reflection_property_is_private (rp, "secret"));
  EXPECT_EQ (lostrave_reflection_property_get_lostrave_type (rp, "count"), G_TYPE_INT);
  EXPECT_EQ (lostrave_reflection_property_get_lostrave_type (rp, "missing"), G_TYPE_NONE);
  g_object_unref (rp);

  LostraveReflectorProperty *folder = lostrave_reflector_property_new ("rf_folder");
  ASSERT_NE (folder, nullptr);
  EXPECT_TRUE (lostrave_reflector_property_is_linked (folder, "id"));
  EXPECT_TRUE (lostrave_reflector_property_is_primary (folder, "id"));
  EXPECT_TRUE (lostrave_reflector_property_is_unique (folder, "name"));
  g_object_unref (folder);

  LostraveReflectorProperty *pr = lostrave_reflector_property_new ("rf_page");
  EXPECT_FALSE (lostrave_reflector_property_has_default_value (pr, "count"));
  EXPECT_EQ (lostrave_reflector_property_get_default_value (pr, "count"), nullptr);
  GValue *w = lostrave_reflector_property_get_default_value (pr, "weight");
  ASSERT_NE (w, nullptr);
  EXPECT_EQ (g_value_get_int (w), 3);
  g_value_unset (w);
  g_free (w);
  g_object_unref (pr);
  EXPECT_EQ (lostrave_reflector_property_new ("never_registered_class"), nullptr);
}

// A new object of a schema class carries its class's default values, and a
// class with metadata gives each new object its metadata object, whichever
// class of a schema's hierarchy it is made from.
TEST_F (Reflection, NewObjectsCarryDefaultsAndMetadata)
{
  GObject *page = G_OBJECT (g_object_new (g_type_from_name ("rf_page"), NULL));
  ASSERT_NE (page, nullptr);
  gint weight = 0;
  g_object_get (page, "weight", &weight, NULL);
  EXPECT_EQ (weight, 3);
  GObject *metadata = nullptr;
  g_object_get (page, "metadata", &metadata, NULL);
  EXPECT_EQ (metadata, nullptr);
  g_object_unref (page);

  GObject *folder = G_OBJECT (g_object_new (g_type_from_name ("rf_folder"), NULL));
  ASSERT_NE (folder, nullptr);
  g_object_get (folder, "metadata", &metadata, NULL);
  EXPECT_NE (metadata, nullptr);
  g_clear_object (&metadata);
  g_object_unref (folder);
}
