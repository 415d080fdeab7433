/*
 * Writes small schema documents into temporary share directories, reads them and checks the
 * GObject types, properties and messages that result. The path runs through load, which writes the
 * document, has the library read it and hands the schema to the test, which then asks the GLib
 * type system by name. Registered types belong to the process and outlast the schema object, so
 * the tests use type names of their own, and several load a second schema on top of a first to see
 * what the registered types do to it. Log captures have to exist before the load whose messages
 * they judge.
 */
#include <gtest/gtest.h>

#include <glib/gstdio.h>

#include <string>
#include <vector>

#include "lostrave_core_dbobject.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
// Puts the body as it stands between the tags of a Schema root in the library's namespace. Nothing
// is escaped, so the body has to be well-formed elements already.
std::string
schema_doc (const std::string &body)
{
  return "<?xml version=\"1.0\"?>\n<Schema xmlns=\"" LOSTRAVE_SCHEMA_NAMESPACE "\">\n" + body
         + "\n</Schema>\n";
}

// Reads a share directory holding one schema file; returns the schema.
LostraveSchema *
load (const std::string &body, const std::string &core = "")
{
  // The reader is given the share directory, while the documents lie in its schema subdirectory,
  // so that one has to exist before classes.xml can be written.
  std::string share = make_temp_dir ("share");
  g_mkdir ((share + "/schema").c_str (), 0755);
  write_file (share + "/schema/classes.xml", schema_doc (body));
  LostraveSchema *schema = LOSTRAVE_SCHEMA (g_object_new (LOSTRAVE_TYPE_SCHEMA, NULL));
  // A non-empty core document goes in through lostrave_schema_init before the directory is read,
  // so that its definitions are there when the other ones arrive. With the empty default the
  // schema goes to the reader just as g_object_new made it.
  if (!core.empty ())
    {
      write_file (share + "/LostraveObjects.xml", schema_doc (core));
      lostrave_schema_init (schema, (share + "/LostraveObjects.xml").c_str ());
    }
  // The read returns TRUE even for a schema whose definitions are at fault, since the fault tests
  // below load through here as well. Such faults show only in lostrave_schema_failed, which the
  // caller has to ask. The caller also owns the returned schema.
  EXPECT_TRUE (lostrave_schema_read_dir (schema, share.c_str ()));
  return schema;
}
} // namespace

TEST (Registration, ClassesInterfacesAndExtends)
{
  // The order of definitions does not matter: rg_article comes first and extends rg_named and
  // rg_base, which are defined after it, and rg_base in turn names the later rg_root. The links to
  // rg_topic:id are unsigned integers because a link must have the type of the property it points
  // to.
  LostraveSchema *schema = load (R"(
<type name="rg_article" table="rg_article" extends="rg_named, rg_base">
  <property name="title" default="untitled"/>
  <property name="score" type="integer" default="7"/>
  <property name="when" type="datetime"/>
  <property name="topic" type="unsigned integer" link="rg_topic:id"/>
</type>
<type name="rg_named" abstract="interface">
  <property name="label"/>
</type>
<type name="rg_base" table="rg_base" extends="rg_root">
  <property name="title" type="longtext"/>
  <property name="basevalue" type="integer"/>
</type>
<type name="rg_root" table="rg_root">
  <property name="rootvalue"/>
</type>
<type name="rg_topic" table="rg_topic">
  <property name="id" type="unsigned integer" primaryfield="id"/>
</type>
<type name="rg_mix" abstract="mixin"/>
<type name="rg_ref" table="rg_ref">
  <property name="target" type="unsigned integer" link="rg_topic:id"/>
</type>
<type name="rg_abs" abstract="true" extends="rg_named"/>
)");
  ASSERT_FALSE (lostrave_schema_failed (schema));
  GType article = g_type_from_name ("rg_article");
  ASSERT_NE (article, 0u);
  // The last object class among the extended ones is the parent.
  EXPECT_EQ (g_type_parent (article), g_type_from_name ("rg_base"));
  EXPECT_EQ (g_type_parent (g_type_from_name ("rg_base")), g_type_from_name ("rg_root"));
  GType named = g_type_from_name ("rg_named");
  EXPECT_TRUE (G_TYPE_IS_INTERFACE (named));
  EXPECT_TRUE (g_type_is_a (article, named));
  EXPECT_TRUE (g_type_is_a (article, LOSTRAVE_TYPE_BASE_INTERFACE));
  EXPECT_TRUE (g_type_is_a (g_type_from_name ("rg_mix"), LOSTRAVE_TYPE_BASE_MIXIN));
  // An abstract type that extends only an interface has no object class to take as its parent, so
  // it falls back to LOSTRAVE_TYPE_BASE_ABSTRACT and implements the interface beside it.
  GType abs = g_type_from_name ("rg_abs");
  EXPECT_TRUE (G_TYPE_IS_ABSTRACT (abs));
  EXPECT_EQ (g_type_parent (abs), LOSTRAVE_TYPE_BASE_ABSTRACT);
  EXPECT_TRUE (g_type_is_a (abs, named));

  // g_type_class_peek takes no reference and gives NULL for a class nobody has initialised. No
  // rg_article instance exists yet at this point, so this relies on the registration having
  // brought the class to life.
  GObjectClass *klass = G_OBJECT_CLASS (g_type_class_peek (article));
  // The first three names are not in the document and come from the library's base class.
  // "basevalue" arrives through rg_base, and "rootvalue" through two levels, rg_base and then
  // rg_root.
  for (const char *p :
      { "guid", "metadata", "action", "title", "score", "when", "topic", "basevalue", "rootvalue" })
    EXPECT_NE (g_object_class_find_property (klass, p), nullptr) << p;
  // The class's own "title" is kept; inherited ones come through extends.
  auto *title = lostrave_core_class_get_property_attr (klass, "title");
  // The property has no type attribute in the document, and a missing type means a string.
  EXPECT_EQ (title->gtype, G_TYPE_STRING);
  EXPECT_STREQ (lostrave_core_class_get_table (klass), "rg_article");
  EXPECT_STREQ (lostrave_core_class_get_property_colname (klass, "score"), "score");
  EXPECT_STREQ (lostrave_core_class_get_property_tablefield (klass, "guid"), "rg_article.guid");
  EXPECT_TRUE (lostrave_core_class_get_property_attr (g_type_class_peek (g_type_from_name ("rg_topic")), "id")
                   ->is_linked);

  // Created without any property set, so the values read below are the schema's defaults: the text
  // "7" has become the integer 7, and a datetime without a default reads as a timestamp in year 1
  // instead of NULL.
  GObject *obj = (GObject *) g_object_new (article, NULL);
  gchar *t = NULL;
  gint score = 0;
  LostraveTimestamp *when = NULL;
  g_object_get (obj, "title", &t, "score", &score, "when", &when, NULL);
  EXPECT_STREQ (t, "untitled");
  EXPECT_EQ (score, 7);
  ASSERT_NE (when, nullptr);
  EXPECT_EQ (when->year, 1);
  // g_object_get hands out copies, so each text is freed before the variable is used for the next
  // one.
  g_free (t);
  lostrave_timestamp_free (when);
  g_object_set (obj, "title", "changed", "action", "made", NULL);
  g_object_get (obj, "title", &t, NULL);
  EXPECT_STREQ (t, "changed");
  g_free (t);
  // A fresh object that was not stored has no GUID yet, and that reads as NULL, not as an empty
  // string.
  g_object_get (obj, "guid", &t, NULL);
  EXPECT_EQ (t, nullptr);
  g_object_get (obj, "action", &t, NULL);
  EXPECT_STREQ (t, "made");
  g_free (t);
  g_object_unref (obj);

  // Registering again gives the same type.
  EXPECT_EQ (
      lostrave_core_schema_register_type (lostrave_schema_lookup_type (schema, "rg_article")), article);
  g_object_unref (schema);
}

TEST (Registration, ReadsObjectFromRow)
{
  // The class goes without metadata, which fits the row built below: it has columns for guid, body
  // and count and none for metadata.
  LostraveSchema *schema
      = load ("<type name=\"rr_note\" table=\"rr_note\" metadata=\"false\">"
              "<property name=\"body\"/><property name=\"count\" type=\"integer\"/></type>");
  GType note = g_type_from_name ("rr_note");
  ASSERT_NE (note, 0u);
  GdaDataModel *model = gda_data_model_array_new_with_g_types (3, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_INT);
  gda_data_model_set_column_name (model, 0, "guid");
  gda_data_model_set_column_name (model, 1, "body");
  gda_data_model_set_column_name (model, 2, "count");
  GList *values = NULL;
  // One value of each kind that matters: a set string, an SQL null for "body" and an integer. The
  // null is the edge case, as it has to arrive as an empty string further down.
  GValue *g = gda_value_new (G_TYPE_STRING), *b = gda_value_new_null (), *c = gda_value_new (G_TYPE_INT);
  g_value_set_string (g, "abc123");
  g_value_set_int (c, 5);
  // The list has to follow the column order guid, body, count. The innermost call starts from
  // NULL, the empty list, so g comes first.
  values = g_list_append (g_list_append (g_list_append (NULL, g), b), c);
  // The call gives the number of the new row and a negative number on failure. This is the first
  // row, so 0 already means success.
  ASSERT_GE (gda_data_model_append_values (model, values, NULL), 0);
  GObject *obj = (GObject *) g_object_new (note, NULL);
  // The record functions hang on the class and not on the instance, which is why the way to
  // set_from_data_model leads through the object's class.
  LostraveCoreDBObjectPrivate *rec = LOSTRAVE_DBOBJECT_GET_CLASS (obj)->dbpriv;
  rec->set_from_data_model (LOSTRAVE_DBOBJECT (obj), model, 0, 0);
  gchar *guid = NULL, *body = NULL;
  gint count = 0;
  g_object_get (obj, "guid", &guid, "body", &body, "count", &count, NULL);
  EXPECT_STREQ (guid, "abc123");
  EXPECT_STREQ (body, "");
  EXPECT_EQ (count, 5);
  g_free (guid);
  g_free (body);
  g_object_unref (obj);
  // g_list_free releases only the links of the list, so the three values are freed one by one
  // after it.
  g_list_free (values);
  gda_value_free (g);
  gda_value_free (b);
  gda_value_free (c);
  g_object_unref (model);
  g_object_unref (schema);
}

namespace {
// One faulty schema: a label for the test output, the type definitions, and the text the library
// has to log for them.
struct LinkFault {
  const char *name;
  const char *body;
  const char *message;
};
// Every case uses type names of its own, as the process keeps whatever gets registered. In the
// mismatch case lf2.a has no type and so is a string, while a link naming only a class points to
// its guid. The collision case has columns "x" and "X", which count as one because case is
// ignored. GLib wants type names of at least three characters that start with a letter or an
// underscore, and allows no bracket in them, so "lf", "9lf" and "lf[7" all fail.
const LinkFault link_faults[] = {
  { "missing link class", "<type name=\"lf1\" table=\"lf1\"><property name=\"a\" link=\"nowhere\"/></type>",
      "Can not get link class for lf1.a" },
  { "type mismatch",
      "<type name=\"lf2t\" table=\"lf2t\"/><type name=\"lf2\" table=\"lf2\"><property name=\"a\" "
      "link=\"lf2t\"/></type>",
      "Mismatched references' types: lf2.a type != lf2t.guid type" },
  { "up not link",
      "<type name=\"lf3p\" table=\"lf3p\"/><type name=\"lf3\" table=\"lf3\" parent=\"lf3p\"><property "
      "name=\"up\" type=\"unsigned integer\" upfield=\"up\"/></type>",
      "Up property up of class lf3 is not defined as link" },
  { "missing extends", "<type name=\"lf4\" table=\"lf4\" extends=\"nothing_here\"/>",
      "Type information for nothing_here (lf4's parent) not found" },
  { "column collision",
      "<type name=\"lf5\" table=\"lf5\"><property name=\"a\" field=\"x\"/><property name=\"b\" "
      "field=\"X\"/></type>",
      "Table columns collision" },
  // Names the type system refuses for a class or a GParamSpec.
  { "short class name", "<type name=\"lf\" table=\"lf6\"/>", "'lf' can not name a class" },
  { "class name with a bracket", "<type name=\"lf[7\" table=\"lf7\"/>", "'lf[7' can not name a class" },
  { "class name with a digit first", "<type name=\"9lf\" table=\"lf9\"/>", "'9lf' can not name a class" },
  { "property name with a blank", "<type name=\"lf8\" table=\"lf8\"><property name=\"a b\"/></type>",
      "'a b' can not name a property of lf8" },
  { "property name with a digit first", "<type name=\"lf10\" table=\"lf10\"><property name=\"1st\"/></type>",
      "'1st' can not name a property of lf10" },
};
} // namespace

TEST (Registration, FatalLinkAndExtendsFaults)
{
  for (const LinkFault &f : link_faults)
    {
      // A new log for each case, made before the load, so that a message of an earlier case can
      // not satisfy the check of this one.
      LibraryLog log;
      LostraveSchema *schema = load (f.body);
      EXPECT_TRUE (lostrave_schema_failed (schema)) << f.name;
      EXPECT_TRUE (log.has (f.message)) << f.name;
      g_object_unref (schema);
    }
}

TEST (Registration, DirectoryEntries)
{
  // Builds the directory by hand instead of using load, because the file names are what is tested
  // here, and load writes a single fixed one.
  std::string share = make_temp_dir ("share");
  g_mkdir_with_parents ((share + "/schema/sub").c_str (), 0755);
  // A leading "#" or "." takes a file out of the schema. Each such file is reported as ignored,
  // and the log below is checked for the full path.
  write_file (share + "/schema/#draft.xml", schema_doc ("<type name=\"de_draft\"/>"));
  write_file (share + "/schema/.hidden.xml", schema_doc ("<type name=\"de_hidden\"/>"));
  write_file (share + "/schema/notes.txt", "x");
  // The reader does not go down into subdirectories, so de_inner must stay unknown to the schema
  // although its file is a valid document.
  write_file (share + "/schema/sub/inner.xml", schema_doc ("<type name=\"de_inner\"/>"));
  write_file (share + "/schema/ok.xml", schema_doc ("<type name=\"de_ok\" table=\"de_ok\"/>"));
  LibraryLog log;
  LostraveSchema *schema = LOSTRAVE_SCHEMA (g_object_new (LOSTRAVE_TYPE_SCHEMA, NULL));
  EXPECT_TRUE (lostrave_schema_read_dir (schema, share.c_str ()));
  EXPECT_TRUE (log.has ("File " + share + "/schema/#draft.xml ignored!"));
  EXPECT_TRUE (log.has ("File " + share + "/schema/.hidden.xml ignored!"));
  EXPECT_FALSE (lostrave_schema_type_exists (schema, "de_inner"));
  // Nothing here registers de_ok explicitly: reading the directory already does it for the types
  // it finds.
  EXPECT_NE (g_type_from_name ("de_ok"), 0u);
  g_object_unref (schema);
  LostraveSchema *none = LOSTRAVE_SCHEMA (g_object_new (LOSTRAVE_TYPE_SCHEMA, NULL));
  // A share directory that does not exist is the case where the read itself returns FALSE, unlike
  // a faulty definition.
  EXPECT_FALSE (lostrave_schema_read_dir (none, (share + "/missing").c_str ()));
  g_object_unref (none);
}

namespace {
// Collects the warnings and critical warnings of GLib's object system.
struct GObjectWarnings : test_support::LogCapture {
  // Empty lines after a load mean that GObject had nothing to complain of. The library's own
  // messages are not collected here but in LibraryLog.
  GObjectWarnings ()
      : test_support::LogCapture (
          "GLib-GObject", (GLogLevelFlags) (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL))
  {
  }
};

// Two schemas loaded one after the other. The first registers a name, and the second defines the
// same name as another kind of type.
struct KindChange {
  const char *name;
  const char *first;
  const char *second;
};
// In the last two cases the second schema also brings a new class that extends the redefined name.
// Taken by the new definition, kc_four would be an interface for kc_five, while the type system
// knows it as a class. Such a class must not be registered at all.
const KindChange kind_changes[] = {
  { "interface, then class", "<type name=\"kc_one\" abstract=\"interface\"/>",
      "<type name=\"kc_one\" table=\"kc_one\"><property name=\"a\"/></type>" },
  { "mixin, then class", "<type name=\"kc_two\" abstract=\"mixin\"/>",
      "<type name=\"kc_two\" table=\"kc_two\"/>" },
  { "class, then interface", "<type name=\"kc_three\" table=\"kc_three\"/>",
      "<type name=\"kc_three\" abstract=\"interface\"/>" },
  { "class, then a class extending it as an interface", "<type name=\"kc_four\" table=\"kc_four\"/>",
      "<type name=\"kc_four\" abstract=\"interface\"/><type name=\"kc_five\" table=\"kc_five\" "
      "extends=\"kc_four\"/>" },
  { "interface, then a class extending it as a class",
      "<type name=\"kc_six\" abstract=\"interface\"><property name=\"label\"/></type>",
      "<type name=\"kc_six\" table=\"kc_six\"><property name=\"label\"/></type>"
      "<type name=\"kc_seven\" table=\"kc_seven\" extends=\"kc_six\"/>" },
};
} // namespace

// A later schema that defines a registered name as another kind of type
// is a fatal schema error: the registered type stays as it is, and nothing
// of that schema asks the type system for what it refuses.
TEST (Registration, NameRegisteredAsAnotherKind)
{
  for (const KindChange &c : kind_changes)
    {
      // The first schema is loaded and dropped before the captures start, so only messages of the
      // second load are judged. Its type stays registered without it.
      g_object_unref (load (c.first));
      GObjectWarnings glib;
      LibraryLog log;
      LostraveSchema *schema = load (c.second);
      EXPECT_TRUE (lostrave_schema_failed (schema)) << c.name;
      // The schema is released before the warnings are looked at, so a complaint raised while it
      // is torn down would count too.
      g_object_unref (schema);
      EXPECT_TRUE (glib.lines.empty ()) << c.name << ": " << (glib.lines.empty () ? "" : glib.lines[0]);
      EXPECT_TRUE (log.has ("is registered already as another kind of type")) << c.name;
    }
  // Checked after all cases have run: the kinds are still those of the first schemas. A mixin such
  // as kc_two is an interface for GLib.
  EXPECT_TRUE (G_TYPE_IS_INTERFACE (g_type_from_name ("kc_one")));
  EXPECT_TRUE (G_TYPE_IS_INTERFACE (g_type_from_name ("kc_two")));
  EXPECT_TRUE (g_type_is_a (g_type_from_name ("kc_three"), LOSTRAVE_TYPE_OBJECT));
  EXPECT_TRUE (g_type_is_a (g_type_from_name ("kc_four"), LOSTRAVE_TYPE_OBJECT));
  // The extending classes got no type, as g_type_from_name gives 0, which is G_TYPE_INVALID, for
  // an unknown name.
  EXPECT_EQ (g_type_from_name ("kc_five"), G_TYPE_INVALID);
  EXPECT_EQ (g_type_from_name ("kc_seven"), G_TYPE_INVALID);
}

// A class extending an interface that an earlier schema of the process
// registered (or a registered abstract type before it in the list) takes
// over the properties the interface declares, as it does from an interface
// of its own schema, and so implements the interface.
TEST (Registration, ExtendsTypesOfAnEarlierSchema)
{
  // Registers the interface and the abstract type, then drops the schema. The cases below
  // therefore can learn the properties only from the registered types.
  g_object_unref (load ("<type name=\"ie_face\" abstract=\"interface\"><property name=\"label\"/>"
                        "<property name=\"size\" type=\"integer\"/></type>"
                        "<type name=\"ie_abstract\" abstract=\"true\"><property name=\"note\"/></type>"));
  // Each list names what the class must end up with: "label" and "size" from ie_face, "own" from
  // its own definition, and "note" only where ie_abstract is extended as well.
  const struct {
    const char *name;
    const char *extends;
    std::vector<const char *> properties;
  } cases[] = {
    { "ie_class", "ie_face", { "label", "size", "own" } },
    { "ie_after_abstract", "LostraveBaseAbstract, ie_face", { "label", "size", "own" } },
    { "ie_after_schema_abstract", "ie_abstract, ie_face", { "label", "size", "note", "own" } },
  };
  for (const auto &c : cases)
    {
      // GObject complains when a class implements an interface but lacks one of its properties, so
      // an empty capture shows that they were really taken over.
      GObjectWarnings glib;
      LostraveSchema *schema = load (std::string ("<type name=\"") + c.name + "\" table=\"" + c.name
                                     + "\" extends=\"" + c.extends + "\"><property name=\"own\"/></type>");
      EXPECT_FALSE (lostrave_schema_failed (schema)) << c.name;
      EXPECT_TRUE (glib.lines.empty ()) << c.name << ": " << (glib.lines.empty () ? "" : glib.lines[0]);
      GType t = g_type_from_name (c.name);
      ASSERT_NE (t, G_TYPE_INVALID) << c.name;
      EXPECT_TRUE (g_type_is_a (t, g_type_from_name ("ie_face"))) << c.name;
      // Holds a reference on the class while its properties are inspected; it is given back at the
      // end of the case.
      gpointer klass = g_type_class_ref (t);
      for (const char *name : c.properties)
        EXPECT_NE (g_object_class_find_property (G_OBJECT_CLASS (klass), name), nullptr)
            << c.name << "." << name;
      GParamSpec *size = g_object_class_find_property (G_OBJECT_CLASS (klass), "size");
      ASSERT_NE (size, nullptr) << c.name;
      // The type has to come along with the name. A property carried over without its type would
      // have become a string, the default.
      EXPECT_EQ (size->value_type, G_TYPE_INT) << c.name;
      g_type_class_unref (klass);
      g_object_unref (schema);
    }
}

// A later schema that gives a registered class a property no GObject
// property can be named fails as any schema naming one does: the classes
// that extend it would take the name over.
TEST (Registration, RegisteredClassGivenAnInvalidPropertyName)
{
  g_object_unref (load ("<type name=\"rp_base\" table=\"rp_base\"><property name=\"title\"/></type>"));
  GObjectWarnings glib;
  LibraryLog log;
  // A GParamSpec name has letters, digits, "-" and "_", so the "|" is refused. rp_base itself is
  // registered already and would not be made anew, but rp_child would inherit the bad name.
  LostraveSchema *schema = load ("<type name=\"rp_base\" table=\"rp_base\"><property name=\"tit|e\"/></type>"
                                 "<type name=\"rp_child\" table=\"rp_child\" extends=\"rp_base\"/>");
  EXPECT_TRUE (lostrave_schema_failed (schema));
  g_object_unref (schema);
  EXPECT_TRUE (glib.lines.empty ()) << (glib.lines.empty () ? "" : glib.lines[0]);
  EXPECT_TRUE (log.has ("'tit|e' can not name a property of rp_base"));
  // rp_child has no fault of its own and still gets no type, because a failed schema registers
  // nothing.
  EXPECT_EQ (g_type_from_name ("rp_child"), G_TYPE_INVALID);
}

// A property an interface declares is of the interface's type in every class
// that implements it; a class whose own property of that name, or one it
// takes over from another type it extends, is of another type makes the
// schema fail before anything is registered, instead of registering a class
// the type system complains of.
TEST (Registration, PropertyOfAnotherTypeThanTheInterfaces)
{
  // A property without a type is a string, shown as 'gchararray' in the messages. For ip_four the
  // first interface listed sets the type, integer, and the second, ip_fb, is the one reported. For
  // ip_five the conflict lies one step up: ip_sub makes "size" a string although ip_top, which it
  // extends, has an integer.
  const struct {
    const char *name;
    const char *body;
    const char *message;
  } cases[] = {
    { "own property against a mixin",
        "<type name=\"ip_mix\" abstract=\"mixin\"><property name=\"stamp\" "
        "type=\"datetime\"/></type>"
        "<type name=\"ip_one\" table=\"ip_one\" extends=\"ip_mix\"><property "
        "name=\"stamp\"/></type>",
        "Type 'ip_one', property 'stamp' is of type 'gchararray', but interface "
        "'ip_mix' declares it as 'LostraveTimestamp'" },
    { "own property against an interface",
        "<type name=\"ip_face\" abstract=\"interface\"><property name=\"size\" "
        "type=\"integer\"/></type>"
        "<type name=\"ip_two\" table=\"ip_two\" extends=\"ip_face\"><property "
        "name=\"size\"/></type>",
        "property 'size' is of type 'gchararray', but interface 'ip_face'" },
    { "parent class's property against an interface",
        "<type name=\"ip_base\" table=\"ip_base\"><property name=\"size\" "
        "type=\"integer\"/></type>"
        "<type name=\"ip_face3\" abstract=\"interface\"><property name=\"size\" "
        "type=\"longtext\"/></type>"
        "<type name=\"ip_three\" table=\"ip_three\" extends=\"ip_base, "
        "ip_face3\"/>",
        "property 'size' is of type 'gint', but interface 'ip_face3'" },
    { "two interfaces declaring one name differently",
        "<type name=\"ip_fa\" abstract=\"interface\"><property name=\"size\" "
        "type=\"integer\"/></type>"
        "<type name=\"ip_fb\" abstract=\"interface\"><property name=\"size\" "
        "type=\"float\"/></type>"
        "<type name=\"ip_four\" table=\"ip_four\" extends=\"ip_fa, ip_fb\"/>",
        "but interface 'ip_fb'" },
    { "an interface against the interface it extends",
        "<type name=\"ip_top\" abstract=\"interface\"><property name=\"size\" "
        "type=\"integer\"/></type>"
        "<type name=\"ip_sub\" abstract=\"interface\" "
        "extends=\"ip_top\"><property name=\"size\"/></type>"
        "<type name=\"ip_five\" table=\"ip_five\" extends=\"ip_sub\"/>",
        "but interface 'ip_top'" },
  };
  for (const auto &c : cases)
    {
      GObjectWarnings glib;
      LibraryLog log;
      LostraveSchema *schema = load (c.body);
      EXPECT_TRUE (lostrave_schema_failed (schema)) << c.name;
      g_object_unref (schema);
      EXPECT_TRUE (glib.lines.empty ()) << c.name << ": " << (glib.lines.empty () ? "" : glib.lines[0]);
      EXPECT_TRUE (log.has (c.message)) << c.name;
    }
  for (const char *name : { "ip_one", "ip_two", "ip_three", "ip_four", "ip_five" })
    EXPECT_EQ (g_type_from_name (name), G_TYPE_INVALID) << name;

  // An interface an earlier schema registered keeps the properties it was
  // registered with, whatever a later schema's definition of it says.
  g_object_unref (load ("<type name=\"ip_kept\" abstract=\"mixin\"><property name=\"stamp\" "
                        "type=\"datetime\"/></type>"));
  // Captures only the second load, after ip_kept has been registered with a datetime "stamp".
  GObjectWarnings glib;
  LibraryLog log;
  // The new definition of ip_kept says "stamo", so by the document alone the string "stamp" of
  // ip_six would clash with nothing. The failure expected below shows that the registered
  // interface is what gets compared.
  LostraveSchema *schema = load ("<type name=\"ip_kept\" abstract=\"mixin\"><property name=\"stamo\" "
                                 "type=\"datetime\"/></type>"
                                 "<type name=\"ip_six\" table=\"ip_six\" extends=\"ip_kept\"><property "
                                 "name=\"stamp\"/></type>");
  EXPECT_TRUE (lostrave_schema_failed (schema));
  g_object_unref (schema);
  EXPECT_TRUE (glib.lines.empty ()) << (glib.lines.empty () ? "" : glib.lines[0]);
  EXPECT_TRUE (log.has ("property 'stamp' is of type 'gchararray', but interface 'ip_kept'"));
  EXPECT_EQ (g_type_from_name ("ip_six"), G_TYPE_INVALID);

  // And a class extending it takes over those properties.
  g_object_unref (load ("<type name=\"ip_held\" abstract=\"interface\"><property name=\"label\"/></type>"));
  GObjectWarnings later;
  // Here the second definition of ip_held declares no property at all, and ip_seven still has to
  // get "label" from the registered interface.
  schema = load ("<type name=\"ip_held\" abstract=\"interface\"/>"
                 "<type name=\"ip_seven\" table=\"ip_seven\" extends=\"ip_held\"/>");
  EXPECT_FALSE (lostrave_schema_failed (schema));
  g_object_unref (schema);
  EXPECT_TRUE (later.lines.empty ()) << (later.lines.empty () ? "" : later.lines[0]);
  GType seven = g_type_from_name ("ip_seven");
  ASSERT_NE (seven, G_TYPE_INVALID);
  gpointer klass = g_type_class_ref (seven);
  EXPECT_NE (g_object_class_find_property (G_OBJECT_CLASS (klass), "label"), nullptr);
  g_type_class_unref (klass);
}
