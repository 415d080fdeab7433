// libFuzzer harness of the schema definition reader: the input is written as
// the one schema file of a private schema directory, which is read and
// completed as a connection does (inheritance, GParamSpecs of the properties,
// columns, registration of every class and the link checks).  Then every
// class the file defined is looked up and reflected as a user of the library
// would: its class-level answers, and for each of its defined properties
// every property question (for a stored class); an instance of each registered, instantiable
// class is made and asked for its tree's parent class.
//
// The core objects file that ships with the library is read and its classes
// registered once, before the first input, so that inputs may extend and
// link to them as application schemas do.
//
// What an input may reach outside the process is limited here, not in the
// library: an input with an "include" whose name is absolute or climbs out
// of the schema directory ("..") is not read (an include may name any file
// of the system, a device among them).  The check reads the document the way
// the reader does (same parser, same options).
//
// Registered classes stay registered for the life of the process, and so do
// their descriptions; the fuzzer's leak check sees them as reachable.
//
// A critical that reports a failed check of GLib or of the library (an
// "assertion ... failed" message) is a call the input led the library to make
// wrongly and ends the run like a sanitizer report, as does any warning or
// critical of GLib's own domains.  The reader's own diagnostics of a bad
// schema (warnings, critical warnings and fatal schema errors, which it logs
// at critical level) are its answer to the input and are dropped.
#include <xevostra/lostrave.h>
#include <xevostra/lostrave_dbobject.h>
#include <xevostra/lostrave_reflection.h>
#include <xevostra/lostrave_schema.h>
#include <xevostra/lostrave_schema_object_tree.h>

#include "lostrave_core_schema.h"

#include <glib/gstdio.h>
#include <libgda/libgda.h>
#include <sanitizer/lsan_interface.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
std::string share;
std::string schema_file;

bool
is_glib_domain (const char *domain)
{
  return domain != nullptr
         && (g_str_equal (domain, "GLib") || g_str_equal (domain, "GLib-GObject")
             || g_str_equal (domain, "GLib-GIO") || g_str_equal (domain, "GModule"));
}

// GLib's own abort on a fatal message is a breakpoint trap, which the
// fuzzer does not catch: abort here so that it reports the input.
GLogWriterOutput
writer (GLogLevelFlags level, const GLogField *fields, gsize n, gpointer)
{
  const char *domain = nullptr;
  const char *message = "";
  for (gsize i = 0; i < n; i++)
    if (g_str_equal (fields[i].key, "GLIB_DOMAIN"))
      domain = static_cast<const char *> (fields[i].value);
    else if (g_str_equal (fields[i].key, "MESSAGE"))
      message = static_cast<const char *> (fields[i].value);
  // A failed check reads "FUNCTION: assertion 'EXPRESSION' failed"; the
  // schema's own complaints may quote names that hold those words, but
  // they never end so.
  bool failed_check = strstr (message, ": assertion '") != nullptr && g_str_has_suffix (message, "' failed");
  bool fault = (level & (G_LOG_FLAG_FATAL | G_LOG_LEVEL_ERROR))
               || ((level & G_LOG_LEVEL_CRITICAL) && failed_check)
               || ((level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) && is_glib_domain (domain));
  if (fault)
    {
      g_log_writer_default (level, fields, n, nullptr);
      abort ();
    }
  return G_LOG_WRITER_HANDLED;
}

void
ignore_xml_error (void *, const char *, ...)
{
}

// Whether every include of the document at PATH stays inside its folder.
bool
acceptable_document (const char *path)
{
  xmlSetGenericErrorFunc (nullptr, ignore_xml_error);
  xmlDocPtr doc = xmlReadFile (path, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlSetGenericErrorFunc (nullptr, nullptr);
  if (doc == nullptr)
    return true; // the reader skips it too
  bool ok = true;
  xmlNodePtr root = xmlDocGetRootElement (doc);
  for (xmlNodePtr c = root != nullptr ? root->children : nullptr; c != nullptr && ok; c = c->next)
    {
      if (c->type != XML_ELEMENT_NODE || !xmlStrEqual (c->name, BAD_CAST "include"))
        continue;
      xmlChar *name = xmlGetProp (c, BAD_CAST "name");
      if (name != nullptr)
        {
          const char *n = reinterpret_cast<const char *> (name);
          ok = !g_path_is_absolute (n) && strstr (n, "..") == nullptr;
        }
      xmlFree (name);
    }
  xmlFreeDoc (doc);
  return ok;
}

void
reflect_property (LostraveReflectorProperty *reflector, const char *property)
{
  lostrave_reflector_property_get_lostrave_type (reflector, property);
  lostrave_reflector_property_is_link (reflector, property);
  lostrave_reflector_property_is_linked (reflector, property);
  lostrave_reflector_property_get_link_name (reflector, property);
  lostrave_reflector_property_get_link_target (reflector, property);
  lostrave_reflector_property_get_link_class (reflector, property);
  lostrave_reflector_property_description (reflector, property);
  lostrave_reflector_property_get_user_value (reflector, property, "description");
  lostrave_reflector_property_get_user_value (reflector, property, "hint");
  lostrave_reflector_property_is_private (reflector, property);
  lostrave_reflector_property_is_unique (reflector, property);
  lostrave_reflector_property_is_primary (reflector, property);
  if (lostrave_reflector_property_has_default_value (reflector, property))
    {
      GValue *value = lostrave_reflector_property_get_default_value (reflector, property);
      if (value != nullptr)
        {
          g_free (g_strdup_value_contents (value));
          g_value_unset (value);
          g_free (value);
        }
    }
}

void
reflect_class (const char *name)
{
  lostrave_reflector_object_get_property_primary (name);
  lostrave_reflector_object_get_property_up (name);
  lostrave_reflector_object_get_property_parent (name);
  lostrave_reflector_object_get_property_unique (name);
  guint n = 0;
  gchar **children = lostrave_reflector_object_list_children (name, &n);
  g_free (children);
  lostrave_reflector_object_has_metadata_class (name);
  lostrave_reflector_object_get_metadata_class (name);
  lostrave_reflector_object_get_schema_value (name, "color");
  lostrave_reflector_object_is_mixin (name);
  lostrave_reflector_object_is_interface (name);
  lostrave_reflector_object_is_abstract (name);

  // Property reflectors are for stored classes only; asking for one of
  // another class is the caller's mistake.
  GType type = g_type_from_name (name);
  bool stored = type != 0 && g_type_is_a (type, LOSTRAVE_TYPE_DBOBJECT);
  LostraveReflectorProperty *reflector = stored ? lostrave_reflector_property_new (name) : nullptr;
  n = 0;
  gchar **properties = lostrave_reflector_object_list_defined_properties (name, &n);
  for (guint i = 0; reflector != nullptr && properties != nullptr && i < n; i++)
    reflect_property (reflector, properties[i]);
  g_strfreev (properties);
  if (reflector != nullptr)
    {
      reflect_property (reflector, "guid");
      reflect_property (reflector, "no-such-property");
      g_object_unref (reflector);
    }

  if (type != 0 && g_type_is_a (type, LOSTRAVE_TYPE_OBJECT) && G_TYPE_IS_INSTANTIATABLE (type)
      && !G_TYPE_IS_ABSTRACT (type))
    {
      GObject *object = G_OBJECT (g_object_new (type, nullptr));
      lostrave_schema_object_tree_get_parent_name (LOSTRAVE_OBJECT (object));
      g_object_unref (object);
    }
}

std::string
make_share (const char *parent, const char *name)
{
  std::string dir = std::string (parent) + "/" + name;
  if (g_mkdir_with_parents ((dir + "/schema").c_str (), 0700) != 0)
    abort ();
  return dir;
}

char *folder;

void
remove_tree (const char *path)
{
  if (g_file_test (path, G_FILE_TEST_IS_DIR))
    {
      GDir *dir = g_dir_open (path, 0, nullptr);
      for (const char *n = dir ? g_dir_read_name (dir) : nullptr; n; n = g_dir_read_name (dir))
        {
          char *child = g_build_filename (path, n, nullptr);
          remove_tree (child);
          g_free (child);
        }
      if (dir)
        g_dir_close (dir);
      g_rmdir (path);
    }
  else
    g_remove (path);
}

void
remove_folder ()
{
  remove_tree (folder);
}

LostraveSchema *core_schema;
// The database library's start-up parses its DTDs and drops some of the
// names it made of them; it runs once per process, before the library's
// own start-up (which calls it again, to no effect).
void
start_library ()
{
  __lsan_disable ();
  gda_init ();
  __lsan_enable ();
  lostrave_init ();
}
} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  g_unsetenv ("LOSTRAVE_ENV_GLOBAL_SCHEMA");
  g_unsetenv ("LOSTRAVE_ENV_GLOBAL_SHAREDIR");
  g_log_set_writer_func (writer, nullptr, nullptr);
  start_library ();
  folder = g_dir_make_tmp ("xevostra-schema-fuzz-XXXXXX", nullptr);
  if (folder == nullptr)
    abort ();
  atexit (remove_folder);
  // The core classes, as the first connection of a process reads them.
  std::string core = make_share (folder, "core");
  core_schema = LOSTRAVE_SCHEMA (g_object_new (LOSTRAVE_TYPE_SCHEMA, nullptr));
  lostrave_schema_init (core_schema, XEVOSTRA_SOURCE_DATA "/LostraveObjects.xml");
  lostrave_schema_read_dir (core_schema, core.c_str ());
  if (lostrave_schema_failed (core_schema) || g_type_from_name ("lostrave_quota") == 0)
    abort ();
  share = make_share (folder, "share");
  schema_file = share + "/schema/input.xml";
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (!g_file_set_contents (
          schema_file.c_str (), reinterpret_cast<const char *> (data), static_cast<gssize> (size), nullptr))
    abort ();
  if (!acceptable_document (schema_file.c_str ()))
    return 0;
  LostraveSchema *schema = LOSTRAVE_SCHEMA (g_object_new (LOSTRAVE_TYPE_SCHEMA, nullptr));
  lostrave_schema_read_dir (schema, share.c_str ());
  // The names are copied first: the table is the schema's.
  std::vector<std::string> names;
  GHashTableIter iter;
  gpointer key;
  g_hash_table_iter_init (&iter, schema->types);
  while (g_hash_table_iter_next (&iter, &key, nullptr))
    names.emplace_back (static_cast<const char *> (key));
  for (const std::string &name : names)
    {
      lostrave_schema_type_exists (schema, name.c_str ());
      reflect_class (name.c_str ());
    }
  g_object_unref (schema);
  return 0;
}
