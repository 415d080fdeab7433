// Schema definition files: reading, includes and class descriptions.
#include "lostrave_core_dbobject.h"

#include <errno.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <stdlib.h>
#include <string.h>

namespace {
// The two lists serve the warnings in check_element_name and check_attributes. A name missing from
// them is reported and parsing goes on, so a new element or attribute needs an entry here besides
// its handling code.
const char *const known_elements[] = { "type", "property", "Schema", "description", "include", "copy",
  "extends", "abstract", "user_values" };
const char *const known_attributes[] = {
  "type",
  "name",
  "table",
  "extends",
  "copy",
  "metadata",
  "abstract",
  "parent",
  "parentfield",
  "link",
  "upfield",
  "field",
  "reverse",
  "primaryfield",
  "dbtype",
  "index",
  "default",
  "unique",
  "multilang",
  "private",
};

// Set in schema_class_init and needed in schema_finalize to chain up to GObject.
gpointer parent_class = NULL;

// State of one lostrave_schema_read_file call. The seen table owns the documents and docs merely
// lists them in order, so docs must not free them. current is borrowed, and names the file in
// messages while types are parsed.
struct Reader {
  LostraveSchema *schema;
  GHashTable *seen;    // canonical path -> document
  GHashTable *folders; // canonical paths of the directories read
  GPtrArray *order;    // paths as named, in reading order
  GPtrArray *docs;     // their documents
  const gchar *current;
};

// The one name of the file or directory at PATH, however it is reached
// ("dir/./a.xml", "dir/sub/../a.xml", a link): what tells that an include
// names something already read, so that includes that lead back to their
// own file or folder end.
gchar *
canonical_path (const gchar *path)
{
  char *real = realpath (path, NULL);
  // A path that cannot be resolved is tidied by its text alone, without following links.
  if (real == NULL)
    return g_canonicalize_filename (path, NULL);
  // realpath allocates with malloc, while the tables holding these keys release them with g_free,
  // hence the copy.
  gchar *copy = g_strdup (real);
  free (real);
  return copy;
}

// Elements of the same name in another namespace, or in none, do not count as schema elements.
bool
in_namespace (xmlNodePtr node)
{
  return node->ns != NULL && node->ns->href != NULL
         && xmlStrEqual (node->ns->href, BAD_CAST LOSTRAVE_SCHEMA_NAMESPACE);
}

// Returns a copy to be freed with g_free, or NULL when the attribute is absent. An attribute that
// is present but empty gives "", and several callers depend on that difference.
gchar *
attr (xmlNodePtr node, const char *name)
{
  xmlChar *v = xmlGetProp (node, BAD_CAST name);
  if (v == NULL)
    return NULL;
  gchar *s = g_strdup ((const gchar *) v);
  xmlFree (v);
  return s;
}

// Unlike attr, gives "" and not NULL when there is no content, so the result can go straight into
// a table.
gchar *
content (xmlNodePtr node)
{
  xmlChar *v = xmlNodeGetContent (node);
  gchar *s = g_strdup (v != NULL ? (const gchar *) v : "");
  xmlFree (v);
  return s;
}

// The comparison is exact: "yes" and "true" count, while "Yes", "1" and an absent attribute do
// not.
bool
yes_or_true (const gchar *v)
{
  return v != NULL && (g_str_equal (v, "yes") || g_str_equal (v, "true"));
}

// The line number is that of the element, and the file is r->current, so r->current must be kept
// in step with the document being parsed.
void
element_report (Reader *r, xmlNodePtr node, const gchar *msg)
{
  gchar *name = attr (node, "name");
  g_warning ("%s ( %s:%s, %s on line %ld )", msg, (const gchar *) node->name, name != NULL ? name : "",
      r->current, (long) xmlGetLineNo (node));
  g_free (name);
}

// A fatal schema error: logged, and nothing more of this schema is processed.
void fatal (Reader *r, const gchar *format, ...) G_GNUC_PRINTF (2, 3);

// Sets the flag but does not unwind: the caller must free what it holds and return. The loops over
// elements and files test the flag and stop there.
void
fatal (Reader *r, const gchar *format, ...)
{
  va_list args;
  va_start (args, format);
  gchar *msg = g_strdup_vprintf (format, args);
  va_end (args);
  g_critical ("%s", msg);
  g_free (msg);
  r->schema->fatal = TRUE;
}

void
check_element_name (Reader *r, xmlNodePtr node)
{
  for (const char *k : known_elements)
    if (xmlStrEqual (node->name, BAD_CAST k))
      return;
  g_warning ("Wrong node name '%s' in '%s' on line %ld", (const gchar *) node->name, r->current,
      (long) xmlGetLineNo (node));
}

void
check_attributes (Reader *r, xmlNodePtr node)
{
  for (xmlAttrPtr a = node->properties; a != NULL; a = a->next)
    {
      bool known = false;
      for (const char *k : known_attributes)
        known = known || xmlStrEqual (a->name, BAD_CAST k);
      if (!known)
        g_warning ("Wrong attribute '%s' in '%s' on line %ld", (const gchar *) a->name, r->current,
            (long) xmlGetLineNo (node));
    }
}

// Links may be held as a numeric id, a guid or plain text. A property whose type is missing or
// unknown is therefore refused as a link, unless its initial gtype is one of these.
bool
valid_link_type (GType t)
{
  return t == G_TYPE_UINT || t == LOSTRAVE_TYPE_GUID || t == G_TYPE_STRING;
}

// Builds the default as a GValue that matches the property's gtype, so the type must be known
// first. Text that does not fit is reported, and the property is left without a default; it is not
// a fatal error.
void
set_default (Reader *r, xmlNodePtr node, LostraveCoreSchemaTypePropertyAttr *prop, const gchar *text)
{
  GType t = prop->gtype;
  GValue *v = g_new0 (GValue, 1);
  const gchar *empty_msg = NULL;
  if (t == G_TYPE_STRING || t == LOSTRAVE_TYPE_LONGTEXT)
    {
      // Long text has its own schema type, but its default is held as an ordinary string.
      g_value_init (v, G_TYPE_STRING);
      g_value_set_string (v, text);
    }
  else if (t == G_TYPE_INT || t == G_TYPE_UINT)
    {
      if (*text == '\0')
        empty_msg = "Can not set default integer value from empty string";
      else if (t == G_TYPE_INT)
        {
          g_value_init (v, G_TYPE_INT);
          g_value_set_int (v, (gint) strtol (text, NULL, 10));
        }
      else
        {
          g_value_init (v, G_TYPE_UINT);
          g_value_set_uint (v, (guint) strtol (text, NULL, 10));
        }
    }
  else if (t == G_TYPE_FLOAT)
    {
      if (*text == '\0')
        empty_msg = "Can not set default float value from empty string";
      else
        {
          g_value_init (v, G_TYPE_FLOAT);
          // g_ascii_strtod ignores the locale, so "1.5" reads the same where a comma is the
          // decimal mark.
          g_value_set_float (v, (gfloat) g_ascii_strtod (text, NULL));
        }
    }
  else if (t == LOSTRAVE_TYPE_TIMESTAMP)
    {
      if (*text == '\0')
        empty_msg = "Can not set default timestamp value from empty string";
      else
        {
          GValue s = G_VALUE_INIT;
          g_value_init (&s, G_TYPE_STRING);
          g_value_set_string (&s, text);
          g_value_init (v, LOSTRAVE_TYPE_TIMESTAMP);
          // The text is parsed by the string to timestamp transform registered with GValue.
          g_value_transform (&s, v);
          g_value_unset (&s);
        }
    }
  else if (t == G_TYPE_BOOLEAN)
    {
      if (*text == '\0')
        empty_msg = "Can not set default boolean value from empty string";
      else
        {
          g_value_init (v, G_TYPE_BOOLEAN);
          g_value_set_boolean (v, strtol (text, NULL, 10) != 0);
        }
    }
  else if (t == LOSTRAVE_TYPE_GUID)
    {
      if (*text == '\0')
        empty_msg = "Can not set default guid value from empty string";
      else if (!lostrave_is_guid (text))
        empty_msg = "Given string (default value) is not guid";
      else
        {
          // A guid default is held as a string value, once its form has been checked.
          g_value_init (v, G_TYPE_STRING);
          g_value_set_string (v, text);
        }
    }
  else
    empty_msg = "Do not know how to set default value for unknown type";
  if (empty_msg != NULL)
    {
      // v has not been initialised on the paths that set a message, so g_free is enough and
      // g_value_unset is not needed.
      element_report (r, node, empty_msg);
      g_free (v);
      return;
    }
  prop->default_value = v;
}

// Logs reserved column names and leaves the decision to the caller. With fatal_reserved set, the
// exact names "metadata_" and "group" get no second message here, because parse_property then
// reports them itself and stops the schema.
void
reserved_column_warnings (Reader *r, xmlNodePtr node, const gchar *column, bool fatal_reserved)
{
  (void) r;
  (void) node;
  if (g_str_has_prefix (column, "metadata_"))
    g_critical ("Column names prefixed with 'metadata_' are reserved ones");
  if (!fatal_reserved && (g_str_equal (column, "metadata_") || g_str_equal (column, "group")))
    g_critical ("'%s' is reserved column name", column);
}

// Turns one property element into a record of the type. The record joins the type at the very end,
// so an early return after a fatal error has to free it here. Values noted on the type along the
// way are copies, so they outlive a freed property.
void
parse_property (Reader *r, LostraveCoreSchemaTypeAttr *type, xmlNodePtr node)
{
  gchar *name = attr (node, "name");
  if (name == NULL)
    {
      element_report (r, node, "Property name not defined");
      fatal (r, "Property without a name in %s", type->name);
      return;
    }
  // An underscore in the name, or the name "guid", is logged as critical, but the property is
  // still added.
  if (strchr (name, '_') != NULL)
    g_critical ("Type '%s', property '%s'. Underscore not allowed in property names!", type->name, name);
  if (g_str_equal (name, "guid"))
    g_critical ("Type '%s'.Property name 'guid' is reserved!", type->name);
  // The same name twice in one type is fatal, as the second record would otherwise replace the
  // first in prophash.
  if (g_hash_table_contains (type->prophash, name))
    {
      element_report (r, node, "Invalid property");
      fatal (r, "Property '%s' already added to %s", name, type->name);
      g_free (name);
      return;
    }
  auto *prop = lostrave_core_schema_type_property_attr_new ();
  // The record takes over the string, so name must not be freed from here on.
  prop->name = name;

  gchar *v = attr (node, "type");
  if (v != NULL)
    {
      // An unknown type name is reported and the property keeps the gtype its record was created
      // with.
      if (lostrave_core_schema_gtype_from_string (v) != G_TYPE_NONE)
        lostrave_core_schema_type_property_set_gtype (prop, v);
      else
        element_report (r, node, "Unknown type");
    }
  g_free (v);

  // Read after "type", because set_default picks the conversion by gtype.
  v = attr (node, "default");
  if (v != NULL)
    set_default (r, node, prop, v);
  g_free (v);

  check_attributes (r, node);
  v = attr (node, "unique");
  // Here "yes" alone counts, unlike the attributes that go through yes_or_true. If several
  // properties of a type are unique, the last one gives the type its unique_name.
  if (v != NULL && g_str_equal (v, "yes"))
    {
      g_free (type->unique_name);
      type->unique_name = g_strdup (prop->name);
      prop->is_unique = TRUE;
      if (prop->gtype != G_TYPE_STRING)
        element_report (r, node, "Unique name must be declared as string type");
    }
  g_free (v);

  // A description child fills the property's own field, and other child elements are kept as user
  // values under their element name. The text is handed over in both cases, so it is not freed
  // here. A repeated element replaces the earlier one.
  for (xmlNodePtr c = node->children; c != NULL; c = c->next)
    {
      if (c->type != XML_ELEMENT_NODE)
        continue;
      gchar *text = content (c);
      if (xmlStrEqual (c->name, BAD_CAST "description"))
        {
          g_free (prop->description);
          prop->description = text;
        }
      else
        g_hash_table_insert (prop->user_values, g_strdup ((const gchar *) c->name), text);
    }

  prop->dbtype = attr (node, "dbtype");

  v = attr (node, "field");
  if (v != NULL)
    {
      reserved_column_warnings (r, node, v, true);
      if (g_str_equal (v, "metadata_") || g_str_equal (v, "group"))
        {
          element_report (r, node, "Invalid (reserved) column name defined");
          fatal (r, "Invalid column name");
          g_free (v);
          lostrave_core_schema_type_property_attr_free (prop);
          return;
        }
      // Column names are held in lower case, whether they were given or derived.
      prop->field = g_ascii_strdown (v, -1);
    }
  else
    {
      // Without a "field" attribute the column comes from the property name, with hyphens turned
      // into underscores because a hyphen would need quoting in SQL: "First-Name" becomes
      // "first_name".
      prop->field = g_ascii_strdown (prop->name, -1);
      g_strdelimit (prop->field, "-", '_');
    }
  g_free (v);

  prop->dbindex = yes_or_true (v = attr (node, "index"));
  g_free (v);

  // "upfield" and "parentfield" follow the same rules, so one loop serves both. Each row points at
  // the two fields of the type and the one of the property that it fills.
  struct {
    const char *attribute;
    gchar **class_property;
    gchar **class_column;
    gchar **own;
    const char *invalid;
    const char *redefined;
  } tree_links[] = {
    { "upfield", &type->property_up, &type->upfield, &prop->upfield, "Invalid type for up property.",
        "Upfield redefined!" },
    { "parentfield", &type->property_parent, &type->parentfield, &prop->parentfield,
        "Invalid type for parent property.", "Parentfield redefined!" },
  };
  for (auto &l : tree_links)
    {
      v = attr (node, l.attribute);
      if (v == NULL)
        continue;
      // A reserved name is logged but does not stop the schema, unlike in the "field" attribute.
      reserved_column_warnings (r, node, v, false);
      // The first property to name the link sets it for the type. A later one is reported and
      // leaves the type unchanged, though it still gets the column in its own record.
      if (*l.class_property == NULL)
        {
          if (!valid_link_type (prop->gtype))
            {
              element_report (r, node, l.invalid);
              fatal (r, "Wrong schema attribute");
              g_free (v);
              lostrave_core_schema_type_property_attr_free (prop);
              return;
            }
          *l.class_property = g_strdup (prop->name);
          *l.class_column = g_strdup (v);
        }
      else
        element_report (r, node, l.redefined);
      *l.own = v;
    }
  // Up and parent must be different columns. With upfield="up" already on the type, a property
  // giving parentfield="up" stops the schema.
  if (prop->parentfield != NULL && type->upfield != NULL && type->parentfield != NULL
      && g_str_equal (type->upfield, type->parentfield))
    {
      element_report (r, node, "Parentfield and upfield is the same property");
      fatal (r, "Wrong schema attribute");
      lostrave_core_schema_type_property_attr_free (prop);
      return;
    }

  v = attr (node, "primaryfield");
  if (v != NULL)
    {
      reserved_column_warnings (r, node, v, false);
      prop->primaryfield = g_strdup (v);
      prop->is_primary = TRUE;
      g_free (type->primary);
      type->primary = g_strdup (prop->name);
      g_free (type->primaryfield);
      // The type takes over v here, so this block has no g_free for it. A second primaryfield in
      // the same type replaces the first.
      type->primaryfield = v;
    }

  prop->is_reverse = yes_or_true (v = attr (node, "reverse"));
  g_free (v);

  v = attr (node, "link");
  if (v != NULL)
    {
      if (!valid_link_type (prop->gtype))
        {
          element_report (r, node, "Invalid type for link property.");
          fatal (r, "Wrong schema attribute");
          g_free (v);
          lostrave_core_schema_type_property_attr_free (prop);
          return;
        }
      // The text is split at the first colon into class and target property: "lostrave_person:id"
      // links to id of lostrave_person, while "lostrave_person" alone links to its guid.
      gchar **parts = g_strsplit (v, ":", 2);
      prop->link = g_strdup (parts[0]);
      prop->link_target = g_strdup (parts[1] != NULL ? parts[1] : "guid");
      prop->is_link = TRUE;
      g_strfreev (parts);
      g_free (v);
    }

  prop->is_private = yes_or_true (v = attr (node, "private"));
  g_free (v);

  // This just tells the user; the change of type itself is made in derive, once the files have
  // been read.
  if (prop->is_primary && prop->gtype != G_TYPE_UINT)
    g_message (
        " %s - type for primaryfield not defined as 'unsigned integer'. Forcing uint type", type->name);

  // One allocated key serves both the table and the list, so it must be freed once. The list keeps
  // the order of the file, which the hash table does not.
  gchar *key = g_strdup (prop->name);
  g_hash_table_insert (type->prophash, key, prop);
  type->_properties_list = g_slist_append (type->_properties_list, key);
}

// Reads one type element into a record of the schema. The record goes into the table as soon as
// its name has been accepted, so a fatal error further down leaves it there for schema_finalize to
// release.
void
parse_type (Reader *r, xmlNodePtr node)
{
  gchar *name = attr (node, "name");
  if (name == NULL)
    {
      element_report (r, node, "Invalid type name");
      fatal (r, "Type without a name in %s", r->current);
      return;
    }
  if (g_str_equal (name, "lostrave_view") || g_str_equal (name, "lostrave_user"))
    {
      element_report (r, node, "Invalid type name");
      fatal (r, "'%s' is reserved type name", name);
      g_free (name);
      return;
    }
  // Type names are unique across all the files of a schema, and a type cannot be extended by
  // declaring it again.
  if (g_hash_table_contains (r->schema->types, name))
    {
      element_report (r, node, "Invalid type name");
      fatal (r, "%s:%s already added to schema!", (const gchar *) node->name, name);
      g_free (name);
      return;
    }
  auto *type = lostrave_core_schema_type_attr_new ();
  type->name = name;
  type->schema = r->schema;
  type->metadata_class_name = g_strdup ("LostraveMetadata");
  // The key is the record's own name string, not a copy, so the record must outlive its entry in
  // the table.
  g_hash_table_insert (r->schema->types, type->name, type);

  check_attributes (r, node);
  gchar *v = attr (node, "table");
  if (v != NULL)
    {
      // These two table names are reserved, and a type that asks for one stops the schema.
      if (g_str_equal (v, "lokanter") || g_str_equal (v, "lostrave_user"))
        {
          fatal (r, "'%s' is reserved table name", v);
          g_free (v);
          return;
        }
      lostrave_core_schema_type_set_table (type, v);
      g_free (v);
    }
  v = attr (node, "abstract");
  if (v != NULL)
    {
      // "true" or "yes" makes the type abstract, "interface" an interface, and "mixin" both a
      // mixin and an interface. Other text, "false" and "no" included, is fatal, so a concrete
      // type has to leave the attribute out.
      if (g_str_equal (v, "true") || g_str_equal (v, "yes"))
        type->is_abstract = TRUE;
      else if (g_str_equal (v, "interface"))
        type->is_iface = TRUE;
      else if (g_str_equal (v, "mixin"))
        type->is_mixin = type->is_iface = TRUE;
      else
        {
          element_report (r, node, "Invalid abstract type");
          fatal (r, "Invalid abstract type");
          g_free (v);
          return;
        }
      g_free (v);
    }
  type->parent = attr (node, "parent");
  type->extends = attr (node, "extends");
  v = attr (node, "copy");
  if (v != NULL)
    element_report (r, node, "'copy' attribute is obsolete");
  g_free (v);
  v = attr (node, "metadata");
  if (v != NULL)
    {
      // Replaces the default "LostraveMetadata" set above. The value "false" leaves the name NULL;
      // another value is taken as a class name, and the class pointer is filled in if that type is
      // already registered.
      g_free (type->metadata_class_name);
      type->metadata_class_name = NULL;
      if (!g_str_equal (v, "false"))
        {
          type->metadata_class_name = g_strdup (v);
          GType mt = g_type_from_name (v);
          if (mt != 0 && G_TYPE_IS_OBJECT (mt))
            type->metadata_class_ptr = (GObjectClass *) g_type_class_peek (mt);
        }
      g_free (v);
    }

  // Direct children are checked against the known names, but property elements are the ones acted
  // on. The loop ends at the first fatal error.
  for (xmlNodePtr c = node->children; c != NULL && !r->schema->fatal; c = c->next)
    {
      if (c->type != XML_ELEMENT_NODE)
        continue;
      check_element_name (r, c);
      if (xmlStrEqual (c->name, BAD_CAST "property"))
        parse_property (r, type, c);
    }
  // A second pass gathers user_values. Their children are free-form, so the names are not checked,
  // and a repeated name replaces the earlier value.
  for (xmlNodePtr c = node->children; c != NULL && !r->schema->fatal; c = c->next)
    if (c->type == XML_ELEMENT_NODE && xmlStrEqual (c->name, BAD_CAST "user_values"))
      for (xmlNodePtr u = c->children; u != NULL; u = u->next)
        if (u->type == XML_ELEMENT_NODE)
          g_hash_table_insert (type->user_values, g_strdup ((const gchar *) u->name), content (u));
}

// Declared ahead because reading is recursive: a directory or an include leads back to read_path.
void read_path (Reader *r, const gchar *path);

void
read_directory (Reader *r, const gchar *path)
{
  gchar *key = canonical_path (path);
  // The set takes over key whether or not it was there already, so key is not freed here. A folder
  // met a second time is skipped silently, which ends loops made by links.
  if (!g_hash_table_add (r->folders, key))
    return;
  GError *error = NULL;
  GDir *dir = g_dir_open (path, 0, &error);
  if (dir == NULL)
    {
      g_warning ("g_dir_open: %s", error->message);
      g_clear_error (&error);
      return;
    }
  const gchar *entry;
  while ((entry = g_dir_read_name (dir)) != NULL)
    {
      // Leaves out hidden files and names starting with "#".
      if (entry[0] == '.' || entry[0] == '#')
        continue;
      gchar *full = g_build_filename (path, entry, NULL);
      // Subdirectories are followed whatever their name, while files need the .xml suffix.
      // g_dir_read_name gives entries in no fixed order, so types must not depend on which file is
      // read first.
      if (g_file_test (full, G_FILE_TEST_IS_DIR) || g_str_has_suffix (entry, ".xml"))
        read_path (r, full);
      g_free (full);
    }
  g_dir_close (dir);
}

// Loads and checks one file, queues it, then follows its includes, so a file comes before the
// files it includes. A file that cannot be used is skipped with a warning and does not fail the
// schema. No types are parsed yet.
void
read_one_file (Reader *r, const gchar *path)
{
  gchar *key = canonical_path (path);
  if (g_hash_table_contains (r->seen, key))
    {
      g_warning ("Skipping already seen schema file %s", path);
      g_free (key);
      return;
    }
  // XML_PARSE_NONET keeps libxml2 from fetching over the network. Its own messages are switched
  // off, since the warning below names the file.
  xmlDocPtr doc = xmlReadFile (path, NULL, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == NULL)
    {
      g_warning ("Skipping malformed schema file %s", path);
      g_free (key);
      return;
    }
  xmlNodePtr root = xmlDocGetRootElement (doc);
  if (root == NULL || !xmlStrEqual (root->name, BAD_CAST "Schema") || !in_namespace (root))
    {
      g_warning ("Skipping invalid schema file %s", path);
      xmlFreeDoc (doc);
      g_free (key);
      return;
    }
  // Must come before the includes are followed: when a.xml includes b.xml and b.xml includes
  // a.xml, the second visit to a.xml finds its key here and stops. From now on the table owns both
  // key and doc.
  g_hash_table_insert (r->seen, key, doc);
  g_ptr_array_add (r->order, g_strdup (path));
  g_ptr_array_add (r->docs, doc);
  gchar *dir = g_path_get_dirname (path);
  for (xmlNodePtr c = root->children; c != NULL; c = c->next)
    {
      if (c->type != XML_ELEMENT_NODE || !xmlStrEqual (c->name, BAD_CAST "include") || !in_namespace (c))
        continue;
      gchar *name = attr (c, "name");
      if (name == NULL)
        continue;
      GError *error = NULL;
      gchar *fname = g_filename_from_utf8 (name, -1, NULL, NULL, &error);
      if (fname == NULL)
        {
          g_warning ("g_filename_from_utf8: %s", error->message);
          g_clear_error (&error);
        }
      else
        {
          // A relative include is taken from the directory of the including file, not from the
          // working directory: "sub/b.xml" in "/etc/s/a.xml" means "/etc/s/sub/b.xml".
          gchar *full = g_path_is_absolute (fname) ? g_strdup (fname) : g_build_filename (dir, fname, NULL);
          read_path (r, full);
          g_free (full);
          g_free (fname);
        }
      g_free (name);
    }
  g_free (dir);
}

void
read_path (Reader *r, const gchar *path)
{
  if (g_file_test (path, G_FILE_TEST_IS_DIR))
    read_directory (r, path);
  else if (g_file_test (path, G_FILE_TEST_EXISTS))
    read_one_file (r, path);
  else
    g_warning ("Schema path %s not found", path);
}

// Completes the records after the files are parsed, when types can refer to one another whatever
// their order. The first pass fills in columns and primary keys, the second lists each type under
// its parent. It covers the whole types table, so it meets earlier types again on a later read.
void
derive (LostraveSchema *schema)
{
  GHashTableIter iter;
  gpointer value;
  g_hash_table_iter_init (&iter, schema->types);
  while (g_hash_table_iter_next (&iter, NULL, &value))
    {
      auto *type = (LostraveCoreSchemaTypeAttr *) value;
      // Types already registered with GObject are left as they are, and a type without a table or
      // without properties has no columns to work out.
      if (g_type_from_name (type->name) != 0 || type->table == NULL
          || g_hash_table_size (type->prophash) == 0)
        continue;
      GHashTableIter piter;
      gpointer pvalue;
      g_hash_table_iter_init (&piter, type->prophash);
      while (g_hash_table_iter_next (&piter, NULL, &pvalue))
        {
          auto *prop = (LostraveCoreSchemaTypePropertyAttr *) pvalue;
          if (prop->table != NULL)
            {
              gchar *table = g_strdup (prop->table);
              gchar *field = g_strdup (prop->field != NULL ? prop->field : prop->name);
              lostrave_core_schema_type_property_set_tablefield (prop, table, field);
              lostrave_core_schema_type_add_table (type, table);
              for (gchar *f : { prop->primaryfield, prop->upfield, prop->parentfield })
                if (f != NULL)
                  {
                    gchar *copy = g_strdup (f);
                    lostrave_core_schema_type_property_set_tablefield (prop, table, copy);
                    g_free (copy);
                  }
              g_free (field);
              g_free (table);
            }
          if (prop->field == NULL)
            prop->field = g_ascii_strdown (prop->name, -1);
          // Carries out the change announced by the message in parse_property.
          if (prop->is_primary && prop->gtype != G_TYPE_UINT)
            lostrave_core_schema_type_property_set_gtype (prop, "unsigned integer");
        }
      // Without a declared primary property, the guid identifies the type's rows.
      if (type->primaryfield == NULL)
        type->primaryfield = g_strdup ("guid");
      if (type->primary == NULL)
        type->primary = g_strdup ("guid");
    }
  g_hash_table_iter_init (&iter, schema->types);
  while (g_hash_table_iter_next (&iter, NULL, &value))
    {
      auto *type = (LostraveCoreSchemaTypeAttr *) value;
      if (type->parent == NULL)
        continue;
      auto *parent = (LostraveCoreSchemaTypeAttr *) g_hash_table_lookup (schema->types, type->parent);
      // A parent that is not in this schema is passed over without a message.
      if (parent == NULL)
        continue;
      // Repeated reads run this pass again over the same types, so the name is looked for first
      // and appended once.
      bool listed = false;
      for (GSList *l = parent->children; l != NULL; l = l->next)
        listed = listed || g_str_equal ((const gchar *) l->data, type->name);
      if (!listed)
        parent->children = g_slist_append (parent->children, g_strdup (type->name));
    }
}

void
schema_finalize (GObject *object)
{
  LostraveSchema *self = LOSTRAVE_SCHEMA (object);
  // A record listed under two names is freed once.
  GHashTable *distinct = g_hash_table_new (g_direct_hash, g_direct_equal);
  GHashTableIter iter;
  gpointer value;
  g_hash_table_iter_init (&iter, self->types);
  while (g_hash_table_iter_next (&iter, NULL, &value))
    g_hash_table_add (distinct, value);
  // The keys are strings inside the records, so the table goes before the records are freed.
  g_hash_table_destroy (self->types);
  // A registered class keeps its description for the life of the process.
  g_hash_table_foreach (
      distinct,
      [] (gpointer k, gpointer, gpointer) {
        auto *attr = (LostraveCoreSchemaTypeAttr *) k;
        GType t = attr->name != NULL ? g_type_from_name (attr->name) : 0;
        if (t != 0 && lostrave_core_type_get_type_attr (t) == attr)
          {
            // The record outlives this schema, so its pointer back must not be left dangling.
            attr->schema = NULL;
            return;
          }
        lostrave_core_schema_type_attr_free (attr);
      },
      NULL);
  g_hash_table_destroy (distinct);
  G_OBJECT_CLASS (parent_class)->finalize (object);
}

void
schema_class_init (gpointer klass, gpointer)
{
  parent_class = g_type_class_peek_parent (klass);
  G_OBJECT_CLASS (klass)->finalize = schema_finalize;
}

void
schema_instance_init (GTypeInstance *instance, gpointer)
{
  LostraveSchema *self = LOSTRAVE_SCHEMA (instance);
  // There are no destroy functions, because keys belong to the records and schema_finalize decides
  // which records may be freed.
  self->types = g_hash_table_new (g_str_hash, g_str_equal);
}
} // namespace

GType
lostrave_schema_get_type (void)
{
  // g_once_init_enter lets one thread register the type while others wait, and later calls just
  // return the stored id.
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveSchemaClass), NULL, NULL, schema_class_init, NULL, NULL,
        sizeof (LostraveSchema), 0, schema_instance_init, NULL };
      GType t = g_type_register_static (G_TYPE_OBJECT, "LostraveSchema", &info, (GTypeFlags) 0);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

// Works in two phases: read_path first collects the file or directory and what it includes, then
// the queued documents are parsed in reading order. After a fatal error, here or in an earlier
// call, no more types are parsed and derive is skipped.
void
lostrave_schema_read_file (LostraveSchema *self, const gchar *filename)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (filename != NULL);
  if (self->fatal)
    return;
  Reader r;
  r.schema = self;
  // These tables last for one call. Reading the same file in a second call is not caught here, and
  // its types then fail as already added.
  r.seen = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, (GDestroyNotify) xmlFreeDoc);
  r.folders = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
  r.order = g_ptr_array_new_with_free_func (g_free);
  r.docs = g_ptr_array_new ();
  r.current = filename;
  read_path (&r, filename);
  for (guint i = 0; i < r.order->len && !self->fatal; i++)
    {
      r.current = (const gchar *) g_ptr_array_index (r.order, i);
      xmlDocPtr doc = (xmlDocPtr) g_ptr_array_index (r.docs, i);
      xmlNodePtr root = xmlDocGetRootElement (doc);
      for (xmlNodePtr c = root->children; c != NULL && !self->fatal; c = c->next)
        {
          if (c->type != XML_ELEMENT_NODE)
            continue;
          check_element_name (&r, c);
          if (xmlStrEqual (c->name, BAD_CAST "type"))
            parse_type (&r, c);
        }
    }
  // Runs after the last document, since a parent may be declared in a later file than its child.
  if (!self->fatal)
    derive (self);
  // The documents are released with seen, after parsing has finished with their nodes. docs itself
  // has no free function, so they are not freed twice.
  g_ptr_array_free (r.docs, TRUE);
  g_ptr_array_free (r.order, TRUE);
  g_hash_table_destroy (r.folders);
  g_hash_table_destroy (r.seen);
}

void
lostrave_schema_init (LostraveSchema *self, const gchar *path)
{
  g_return_if_fail (self != NULL);
  gchar *file = NULL;
  if (path != NULL)
    file = g_strdup (path);
  else
    {
      for (const gchar *const *d = g_get_system_data_dirs (); *d != NULL; d++)
        {
          g_free (file);
          file = g_build_filename (*d, "lostrave2", "LostraveObjects.xml", NULL);
        }
      const gchar *env = g_getenv ("LOSTRAVE_ENV_GLOBAL_SCHEMA");
      // The environment variable overrides the path built from the data directories, but has no
      // say when the caller passed a path.
      if (env != NULL)
        {
          g_free (file);
          file = g_strdup (env);
        }
    }
  if (file == NULL)
    return;
  // The common schema must be a single file, so a directory is refused here although
  // lostrave_schema_read_file accepts one. A missing file is a warning and does not mark the
  // schema as failed.
  if (g_file_test (file, G_FILE_TEST_IS_DIR))
    g_warning ("Common LostraveObjects.xml path is a directory");
  else if (g_file_test (file, G_FILE_TEST_EXISTS))
    lostrave_schema_read_file (self, file);
  else
    g_warning ("Common LostraveObjects.xml file (%s) doesn't exist.", file);
  g_free (file);
}

// The flag is not reset in this code, so a schema that failed once stays failed. A NULL schema
// counts as failed too.
gboolean
lostrave_schema_failed (LostraveSchema *self)
{
  g_return_val_if_fail (self != NULL, TRUE);
  return self->fatal;
}

// The record is borrowed from the schema and must not be freed. NULL means that this schema has no
// such type, even if GObject knows a class of that name.
LostraveCoreSchemaTypeAttr *
lostrave_schema_lookup_type (LostraveSchema *self, const gchar *classname)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (classname != NULL, NULL);
  return (LostraveCoreSchemaTypeAttr *) g_hash_table_lookup (self->types, classname);
}

// Looks the member up by property name, not by column name, and an unknown type gives NULL just
// like an unknown property.
LostraveCoreSchemaTypePropertyAttr *
lostrave_schema_lookup_type_member (LostraveSchema *self, const gchar *classname, const gchar *property)
{
  g_return_val_if_fail (property != NULL, NULL);
  LostraveCoreSchemaTypeAttr *type = lostrave_schema_lookup_type (self, classname);
  if (type == NULL)
    return NULL;
  return (LostraveCoreSchemaTypePropertyAttr *) g_hash_table_lookup (type->prophash, property);
}

gboolean
lostrave_schema_type_exists (LostraveSchema *self, const gchar *classname)
{
  return lostrave_schema_lookup_type (self, classname) != NULL;
}

// Has the signature g_hash_table_foreach expects, with the target schema as user data. A type the
// target already has is kept. Key and record go in as the same pointers, so both tables then refer
// to one record.
void
_copy_schemas (gpointer key, gpointer value, gpointer userdata)
{
  LostraveSchema *target = LOSTRAVE_SCHEMA (userdata);
  if (value == NULL || g_hash_table_contains (target->types, key))
    return;
  g_hash_table_insert (target->types, key, value);
}

// A destroy callback for values that are a single g_malloc block; nothing inside the value is
// released.
void
_destroy_query_hash (gpointer value)
{
  if (value != NULL)
    g_free (value);
}
