/*
 * Writes small XML schema documents into temporary directories, has the library read them, and
 * checks the resulting types, properties, failure state and log messages. Each test creates its
 * schema object, loads it by an explicit path or through an environment variable, queries it by
 * name, and then unrefs it. Where messages matter, a LibraryLog is created before the call being
 * checked and queried after it. Faults are table-driven: fatal ones must stop the schema, while
 * the others must leave the type usable.
 */
#include <gtest/gtest.h>

#include <glib/gstdio.h>
#include <unistd.h>

#include "lostrave_core_schema.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
// Wraps a body in the XML declaration and a Schema root carrying the library's namespace. The body
// is pasted in verbatim, so callers must supply it already escaped, as with "red &amp; blue"
// below.
std::string
schema_doc (const std::string &body)
{
  // The namespace macro is joined to its neighbours as adjacent string literals, so it must itself
  // expand to a literal. Adding the std::string body then makes the whole expression a
  // std::string.
  return "<?xml version=\"1.0\"?>\n<Schema xmlns=\"" LOSTRAVE_SCHEMA_NAMESPACE "\">\n" + body
         + "\n</Schema>\n";
}

// Gives the caller a reference to release with g_object_unref.
LostraveSchema *
new_schema ()
{
  return LOSTRAVE_SCHEMA (g_object_new (LOSTRAVE_TYPE_SCHEMA, NULL));
}
} // namespace

TEST (SchemaFile, ReadsClassesAndProperties)
{
  std::string dir = make_temp_dir ("schema");
  // The article names xev_topic as parent and link target before that type appears in the file, so
  // the order of declaration must not matter. The raw string ends at the first closing parenthesis
  // followed by a quote, so the XML must not contain that pair.
  write_file (dir + "/a.xml", schema_doc (R"(
<type name="xev_article" table="xev_article" parent="xev_topic">
  <property name="title" type="string" unique="yes"><description>The title</description><hint>short</hint></property>
  <property name="my-prop"/>
  <property name="Heading" type="text"/>
  <property name="ratio" type="double" default="2.5"/>
  <property name="flag" type="boolean" default="1"/>
  <property name="flag2" type="boolean" default="true"/>
  <property name="up" type="unsigned integer" upfield="up" link="xev_article:id"/>
  <property name="topic" type="unsigned integer" parentfield="topic" link="xev_topic"/>
  <property name="id" type="integer" primaryfield="id"/>
  <property name="notunique" unique="true"/>
  <user_values><color>red &amp; blue</color></user_values>
</type>
<type name="xev_topic" table="xev_topic" metadata="false">
  <property name="name"/>
</type>)"));
  LostraveSchema *schema = new_schema ();
  lostrave_schema_read_file (schema, (dir + "/a.xml").c_str ());
  // Stop here on failure, because the lookups below are dereferenced without further checks.
  ASSERT_FALSE (lostrave_schema_failed (schema));
  auto *type = lostrave_schema_lookup_type (schema, "xev_article");
  ASSERT_NE (type, nullptr);
  // Two properties carry a unique attribute, but "yes" is the value that counts: title becomes the
  // unique name, while notunique with "true" stays non-unique.
  EXPECT_STREQ (type->unique_name, "title");
  EXPECT_STREQ (type->property_up, "up");
  EXPECT_STREQ (type->upfield, "up");
  EXPECT_STREQ (type->property_parent, "topic");
  EXPECT_STREQ (type->primary, "id");
  EXPECT_STREQ (type->primaryfield, "id");
  // With no metadata attribute the type gets the default class name; metadata="false" on xev_topic
  // leaves it null instead.
  EXPECT_STREQ (type->metadata_class_name, "LostraveMetadata");
  // Child elements of user_values become entries keyed by element name, with the entity already
  // decoded in the value.
  EXPECT_STREQ ((const char *) g_hash_table_lookup (type->user_values, "color"), "red & blue");

  auto *title = lostrave_schema_lookup_type_member (schema, "xev_article", "title");
  EXPECT_STREQ (title->description, "The title");
  // An element such as hint, placed directly inside a property, lands in that property's own
  // user_values without a wrapper.
  EXPECT_STREQ ((const char *) g_hash_table_lookup (title->user_values, "hint"), "short");
  EXPECT_TRUE (title->is_unique);
  EXPECT_FALSE (lostrave_schema_lookup_type_member (schema, "xev_article", "notunique")->is_unique);
  // Without a field attribute the column name is derived from the property name: the dash in
  // my-prop becomes an underscore, and Heading is lowercased to heading.
  EXPECT_STREQ (lostrave_schema_lookup_type_member (schema, "xev_article", "my-prop")->field, "my_prop");
  auto *heading = lostrave_schema_lookup_type_member (schema, "xev_article", "Heading");
  EXPECT_STREQ (heading->field, "heading");
  EXPECT_EQ (heading->gtype, LOSTRAVE_TYPE_LONGTEXT);
  auto *ratio = lostrave_schema_lookup_type_member (schema, "xev_article", "ratio");
  // A declared "double" is stored as a float, so the default must be read with the float getter.
  EXPECT_EQ (ratio->gtype, G_TYPE_FLOAT);
  EXPECT_FLOAT_EQ (g_value_get_float (ratio->default_value), 2.5f);
  // A boolean default is true for "1", yet the word "true" gives FALSE, as flag2 shows.
  EXPECT_TRUE (g_value_get_boolean (
      lostrave_schema_lookup_type_member (schema, "xev_article", "flag")->default_value));
  EXPECT_FALSE (g_value_get_boolean (
      lostrave_schema_lookup_type_member (schema, "xev_article", "flag2")->default_value));
  auto *up = lostrave_schema_lookup_type_member (schema, "xev_article", "up");
  // The link splits at the colon: "xev_article:id" yields the type xev_article and the target id.
  // The topic link has no colon, so its target falls back to guid.
  EXPECT_STREQ (up->link, "xev_article");
  EXPECT_STREQ (up->link_target, "id");
  EXPECT_STREQ (lostrave_schema_lookup_type_member (schema, "xev_article", "topic")->link_target, "guid");
  // The primary property is forced to an unsigned integer.
  EXPECT_EQ (lostrave_schema_lookup_type_member (schema, "xev_article", "id")->gtype, G_TYPE_UINT);

  auto *topic = lostrave_schema_lookup_type (schema, "xev_topic");
  EXPECT_EQ (topic->metadata_class_name, nullptr);
  // The parent's child list is filled from the parent attribute of xev_article. This has to be an
  // assertion, since an empty GSList is NULL and the next line reads its data.
  ASSERT_EQ (g_slist_length (topic->children), 1u);
  EXPECT_STREQ ((const char *) topic->children->data, "xev_article");
  EXPECT_STREQ (topic->primary, "guid");
  EXPECT_TRUE (lostrave_schema_type_exists (schema, "xev_topic"));
  EXPECT_FALSE (lostrave_schema_type_exists (schema, "nothing"));
  g_object_unref (schema);
}

TEST (SchemaFile, Includes)
{
  // The include "more" names a directory, and three.xml sits one level below it, so xev_three
  // appears only if the reader descends into subdirectories. Including one.xml twice must define
  // its type once and log the repeat.
  std::string dir = make_temp_dir ("schema");
  g_mkdir_with_parents ((dir + "/more/deeper").c_str (), 0755);
  write_file (dir + "/main.xml",
      schema_doc ("<include name=\"more\"/><include name=\"one.xml\"/><include name=\"one.xml\"/>"
                  "<type name=\"xev_main\" table=\"m\"/>"));
  write_file (dir + "/one.xml", schema_doc ("<type name=\"xev_one\" table=\"o\"/>"));
  write_file (dir + "/more/two.xml", schema_doc ("<type name=\"xev_two\" table=\"t\"/>"));
  write_file (dir + "/more/deeper/three.xml", schema_doc ("<type name=\"xev_three\" table=\"t3\"/>"));
  write_file (dir + "/more/skip.txt", "not xml");
  // This file is not well-formed XML, whereas other.xml parses but has the wrong root. They
  // produce different messages, and neither may keep the good types from loading.
  write_file (dir + "/more/bad.xml", "<Schema");
  write_file (dir + "/more/other.xml", "<Other/>");
  LibraryLog log;
  LostraveSchema *schema = new_schema ();
  lostrave_schema_read_file (schema, (dir + "/main.xml").c_str ());
  for (const char *name : { "xev_main", "xev_one", "xev_two", "xev_three" })
    EXPECT_TRUE (lostrave_schema_type_exists (schema, name)) << name;
  EXPECT_TRUE (log.has ("Skipping already seen schema file " + dir + "/one.xml"));
  EXPECT_TRUE (log.has ("Skipping malformed schema file " + dir + "/more/bad.xml"));
  EXPECT_TRUE (log.has ("Skipping invalid schema file " + dir + "/more/other.xml"));
  // A second read on the same schema, this time of a path that does not exist, must be reported
  // with the full path.
  lostrave_schema_read_file (schema, (dir + "/missing.xml").c_str ());
  EXPECT_TRUE (log.has ("Schema path " + dir + "/missing.xml not found"));
  g_object_unref (schema);
}

// An include that names a file or folder already read, however it is
// written, reads nothing more: each file is parsed once (a second parse
// would define its classes again, which is fatal) and the reading ends.
TEST (SchemaFile, IncludesThatLeadBack)
{
  // Three entries name the directory itself and three name main.xml. The sub directory must exist
  // for "sub/.." to resolve on disk.
  const char *const includes[] = { ".", "./main.xml", "sub/../main.xml", "sub/..", "loop", "loop/main.xml" };
  for (const char *include : includes)
    {
      std::string dir = make_temp_dir ("schema");
      g_mkdir ((dir + "/sub").c_str (), 0755);
      // The link target is relative to the link's own directory, so loop leads back to the
      // directory holding it and loop/loop/main.xml is again main.xml. Comparing path text alone
      // would not reveal that.
      ASSERT_EQ (symlink (".", (dir + "/loop").c_str ()), 0);
      write_file (dir + "/main.xml", schema_doc (std::string ("<include name=\"") + include
                                                 + "\"/><type name=\"xev_back\" table=\"b\"/>"));
      LibraryLog log;
      LostraveSchema *schema = new_schema ();
      lostrave_schema_read_file (schema, (dir + "/main.xml").c_str ());
      EXPECT_FALSE (lostrave_schema_failed (schema)) << include;
      EXPECT_TRUE (lostrave_schema_type_exists (schema, "xev_back")) << include;
      // Just the fixed start of the message is checked, since the same text has to serve for all
      // the include spellings.
      EXPECT_TRUE (log.has ("Skipping already seen schema file")) << include;
      g_object_unref (schema);
    }
}

namespace {
// One row of the fault table. The body is the content of the Schema root; rows that are not fatal
// must define a type called x, because the test looks for it afterwards.
struct FaultCase {
  // Printed when an expectation fails, to tell which row was running.
  const char *name;
  const char *body;
  // The expected result of lostrave_schema_failed, which also picks the follow-up check in Faults.
  bool fatal;
  // A piece of the expected log text, not necessarily all of it: "Unknown type ( property:a, "
  // breaks off in mid-message.
  const char *message;
};

// One fault per document; fatal ones stop the schema, the others are
// warnings or critical warnings that keep, ignore or default the item.
const FaultCase fault_cases[] = {
  { "reserved type", "<type name=\"lostrave_user\"/>", true, "'lostrave_user' is reserved type name" },
  { "duplicate type", "<type name=\"x\"/><type name=\"x\"/>", true, "type:x already added to schema!" },
  { "reserved table", "<type name=\"x\" table=\"lokanter\"/>", true, "'lokanter' is reserved table name" },
  { "bad abstract", "<type name=\"x\" abstract=\"maybe\"/>", true, "Invalid abstract type" },
  { "duplicate property", "<type name=\"x\"><property name=\"a\"/><property name=\"a\"/></type>", true,
      "Property 'a' already added to x" },
  { "reserved column", "<type name=\"x\"><property name=\"a\" field=\"group\"/></type>", true,
      "Invalid column name" },
  { "bad link type", "<type name=\"x\"><property name=\"a\" type=\"float\" link=\"y\"/></type>", true,
      "Invalid type for link property." },
  { "bad up type", "<type name=\"x\"><property name=\"a\" type=\"boolean\" upfield=\"a\"/></type>", true,
      "Invalid type for up property." },
  { "up equals parent",
      "<type name=\"x\"><property name=\"a\" upfield=\"c\"/><property name=\"b\" parentfield=\"c\"/></type>",
      true, "Parentfield and upfield is the same property" },
  { "underscore", "<type name=\"x\"><property name=\"a_b\"/></type>", false,
      "Type 'x', property 'a_b'. Underscore not allowed in property names!" },
  { "guid name", "<type name=\"x\"><property name=\"guid\"/></type>", false,
      "Type 'x'.Property name 'guid' is reserved!" },
  { "metadata column", "<type name=\"x\"><property name=\"a\" field=\"metadata_x\"/></type>", false,
      "Column names prefixed with 'metadata_' are reserved ones" },
  { "unknown type", "<type name=\"x\"><property name=\"a\" type=\"int\"/></type>", false,
      "Unknown type ( property:a, " },
  { "empty integer default", "<type name=\"x\"><property name=\"a\" type=\"integer\" default=\"\"/></type>",
      false, "Can not set default integer value from empty string" },
  { "bad guid default", "<type name=\"x\"><property name=\"a\" type=\"guid\" default=\"xyz\"/></type>", false,
      "Given string (default value) is not guid" },
  { "unknown element", "<type name=\"x\"><widget/></type>", false, "Wrong node name 'widget' in '" },
  { "unknown attribute", "<type name=\"x\" colour=\"red\"/>", false, "Wrong attribute 'colour' in '" },
  { "unique not string", "<type name=\"x\"><property name=\"a\" type=\"integer\" unique=\"yes\"/></type>",
      false, "Unique name must be declared as string type" },
  { "upfield redefined",
      "<type name=\"x\"><property name=\"a\" upfield=\"u1\"/><property name=\"b\" upfield=\"u2\"/></type>",
      false, "Upfield redefined!" },
};
} // namespace

TEST (SchemaFile, Faults)
{
  for (const FaultCase &c : fault_cases)
    {
      std::string dir = make_temp_dir ("fault");
      write_file (dir + "/f.xml", schema_doc (c.body));
      // A new log per row keeps a message from an earlier row from satisfying this one. The schema
      // is new too, because a fatal error persists in it.
      LibraryLog log;
      LostraveSchema *schema = new_schema ();
      lostrave_schema_read_file (schema, (dir + "/f.xml").c_str ());
      // This compares a gboolean with a bool, so a fatal row needs exactly TRUE, not just any
      // nonzero value.
      EXPECT_EQ (lostrave_schema_failed (schema), c.fatal) << c.name;
      EXPECT_TRUE (log.has (c.message)) << c.name;
      if (c.fatal)
        {
          // Nothing more is read once a fatal error stopped the schema.
          write_file (dir + "/g.xml", schema_doc ("<type name=\"later\"/>"));
          // The document is valid by itself, so the type can be absent only because the schema has
          // already stopped.
          lostrave_schema_read_file (schema, (dir + "/g.xml").c_str ());
          EXPECT_FALSE (lostrave_schema_type_exists (schema, "later")) << c.name;
        }
      else
        EXPECT_TRUE (lostrave_schema_type_exists (schema, "x")) << c.name;
      g_object_unref (schema);
    }
}

TEST (SchemaFile, DefaultCoreFileFromEnvironment)
{
  std::string dir = make_temp_dir ("core");
  write_file (dir + "/LostraveObjects.xml", schema_doc ("<type name=\"xev_core\" table=\"c\"/>"));
  // TRUE overwrites any value inherited from the caller's environment, so the test does not depend
  // on how it is launched.
  g_setenv ("LOSTRAVE_ENV_GLOBAL_SCHEMA", (dir + "/LostraveObjects.xml").c_str (), TRUE);
  LostraveSchema *schema = new_schema ();
  // No path is passed, so the core file has to be found through the variable.
  lostrave_schema_init (schema, NULL);
  EXPECT_TRUE (lostrave_schema_type_exists (schema, "xev_core"));
  g_object_unref (schema);
  // Now the variable names the directory rather than the file inside it, which must be reported.
  g_setenv ("LOSTRAVE_ENV_GLOBAL_SCHEMA", dir.c_str (), TRUE);
  LibraryLog log;
  schema = new_schema ();
  lostrave_schema_init (schema, NULL);
  EXPECT_TRUE (log.has ("Common LostraveObjects.xml path is a directory"));
  g_object_unref (schema);
  // The environment is shared by the whole process; left set, the variable would point later
  // schema initialisation at this directory.
  g_unsetenv ("LOSTRAVE_ENV_GLOBAL_SCHEMA");
}
