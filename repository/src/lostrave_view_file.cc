// View definition files: the "view" elements of files in the views
// directory, each registered as a view class with its properties, joins
// and constraints.
#include "lostrave_core_view.h"

#include "lostrave_core_query_builder.h"
#include <libxml/parser.h>
#include <xevostra/lostrave_metadata.h>
#include <xevostra/lostrave_schema.h>

#include <string>
#include <vector>

namespace {
// A view definition error ends view reading for the rest of the process.
bool views_fatal = false;
std::string current_file;

// The printf attribute makes the compiler check arguments against the format. It sits on a
// separate declaration because GCC does not take it after the declarator of a definition.
void view_error (xmlNodePtr node, const gchar *format, ...) G_GNUC_PRINTF (2, 3);

void
view_error (xmlNodePtr node, const gchar *format, ...)
{
  va_list args;
  va_start (args, format);
  gchar *msg = g_strdup_vprintf (format, args);
  va_end (args);
  // The message is already expanded and may hold text from the XML, so it goes through "%s"; a
  // percent sign in it would otherwise be read as a format.
  g_warning ("%s", msg);
  g_free (msg);
  g_critical ("Failed to parse %s view (line %ld)", current_file.c_str (),
      node != NULL ? (long) xmlGetLineNo (node) : 0L);
  views_fatal = true;
}

// Returns a GLib copy to be released with g_free, since the string from libxml2 has to go back
// through xmlFree. A missing attribute gives NULL, while one that is present but blank gives "".
gchar *
attribute (xmlNodePtr node, const gchar *name)
{
  xmlChar *v = xmlGetProp (node, BAD_CAST name);
  if (v == NULL)
    return NULL;
  gchar *s = g_strdup ((const gchar *) v);
  xmlFree (v);
  return s;
}

bool
empty (const gchar *text)
{
  return text == NULL || *text == '\0';
}

// A registered, initialised class of the DB-object family, or NULL.
gpointer
class_named (const gchar *name)
{
  // Finds names already registered with GType only, so the code defining a class must have
  // registered it before the view files are read.
  GType type = name != NULL ? g_type_from_name (name) : 0;
  if (type == 0 || !g_type_is_a (type, LOSTRAVE_TYPE_DBOBJECT))
    return NULL;
  // Peeking takes no reference, so callers have nothing to release. It gives NULL for a type whose
  // class has not been initialised yet.
  return g_type_class_peek (type);
}

guint
n_parts (gchar **parts)
{
  return parts != NULL ? g_strv_length (parts) : 0;
}

// Resolves "use", such as "Book:title" or "Book:metadata.created", to a registered property and
// adds a renamed copy of it to the view. The conditions of the chain also assign parts, klass and
// src for the branches below them, so their order matters.
bool
read_property (LostraveCoreSchemaTypeAttr *view, xmlNodePtr node)
{
  gchar *name = attribute (node, "name"), *use = attribute (node, "use");
  gchar **parts = NULL;
  bool ok = false;
  gpointer klass = NULL;
  LostraveCoreSchemaTypePropertyAttr *src = NULL;
  if (empty (name))
    view_error (node, "Can not register view with empty property");
  else if (empty (use))
    view_error (node, "Referenced class:property can not be empty");
  else if (n_parts (parts = g_strsplit_set (use, ":.", -1)) < 2 || empty (parts[1]))
    view_error (node, "Referenced property can not be empty");
  else if ((klass = class_named (parts[0])) == NULL)
    view_error (node, "Defined '%s' class is not registered as lostrave_object derived one", parts[0]);
  else if (lostrave_core_class_get_table (klass) == NULL)
    view_error (node, "Can not create proper view. Defined '%s' class has NULL storage", parts[0]);
  else if (n_parts (parts) > 2)
    {
      // With three parts the middle one must be "metadata". "Book:metadata.created" splits into
      // "Book", "metadata" and "created", and "created" is looked up in the metadata class of
      // Book, not in Book itself.
      LostraveCoreSchemaTypeAttr *cattr = lostrave_core_class_get_type_attr (klass);
      gpointer mklass = cattr->metadata_class_ptr;
      // The metadata class may be recorded by name alone, in which case it is resolved here
      // through the type system.
      if (mklass == NULL && cattr->metadata_class_name != NULL)
        mklass = class_named (cattr->metadata_class_name);
      if (!g_str_equal (parts[1], "metadata"))
        view_error (node, "%s not allowed in view configuration", parts[1]);
      else if (mklass == NULL)
        view_error (node, "No metadata registered for %s class", parts[0]);
      else if ((src = lostrave_core_class_get_property_attr (mklass, parts[2])) == NULL)
        view_error (node, "%s not found. Not registered for %s.metadata ?", parts[2], parts[0]);
      else
        ok = true;
    }
  else if ((src = lostrave_core_class_get_property_attr (klass, parts[1])) == NULL)
    view_error (node, "%s not found. Not registered for %s ?", parts[1], parts[0]);
  else if (src->is_private)
    view_error (node, "Private property %s.%s can not be added to view.", parts[0], parts[1]);
  else
    ok = true;
  if (ok)
    {
      // The copy is made aside: views may take properties of the same
      // name from several classes.
      LostraveCoreSchemaTypeAttr *scratch = lostrave_core_schema_type_attr_new ();
      lostrave_core_schema_type_property_copy (src, scratch);
      gpointer key = NULL, value = NULL;
      // Stealing takes the copy out of the scratch table without destroying it, so freeing scratch
      // afterwards leaves it alive. The key is released by hand because the copy will be stored
      // under the view's own name.
      g_hash_table_lookup_extended (scratch->prophash, src->name, &key, &value);
      g_hash_table_steal (scratch->prophash, src->name);
      g_free (key);
      lostrave_core_schema_type_attr_free (scratch);
      auto *copy = (LostraveCoreSchemaTypePropertyAttr *) value;
      copy->property_source = src;
      // Name, field and tablefield all take the name given in the view, while the table stays that
      // of the source. With name "label" and a source in table "book", tablefield becomes
      // "book.label".
      g_free (copy->name);
      copy->name = g_strdup (name);
      g_free (copy->field);
      copy->field = g_strdup (name);
      // For a metadata property this falls back to the table of the class named in "use", not of
      // its metadata class.
      if (copy->table == NULL)
        copy->table = g_strdup (lostrave_core_class_get_table (klass));
      g_free (copy->tablefield);
      copy->tablefield = g_strconcat (copy->table, ".", name, NULL);
      gpointer old_key = NULL, old_value = NULL;
      // A repeated name replaces the earlier property. The old record is freed and its key used
      // again, so _properties_list, which points at the same key, stays valid and gets no second
      // entry.
      if (g_hash_table_lookup_extended (view->prophash, name, &old_key, &old_value))
        {
          lostrave_core_schema_type_property_attr_free ((LostraveCoreSchemaTypePropertyAttr *) old_value);
          g_hash_table_insert (view->prophash, old_key, copy);
        }
      else
        {
          // One string serves as both hash key and list entry, so it must be freed only once.
          // Appending keeps the properties in the order they are first declared.
          gchar *k = g_strdup (name);
          g_hash_table_insert (view->prophash, k, copy);
          view->_properties_list = g_slist_append (view->_properties_list, k);
        }
    }
  g_strfreev (parts);
  g_free (name);
  g_free (use);
  return ok;
}

// Matched exactly and in lower case; read_join stores the accepted type in upper case, so "inner
// left" becomes "INNER LEFT".
const gchar *const join_types[] = { "left", "right", "inner", "inner left", "inner right", "outer", NULL };

// One side of a join condition: class, table, column and property.
bool
read_side (xmlNodePtr node, const gchar *text, const gchar *side, gpointer *klass, gchar **table,
    gchar **column, LostraveCoreSchemaTypePropertyAttr **prop)
{
  // Accepts "Class:property" or "Class:metadata.property". On success the caller owns the table
  // and column strings. A side whose class is itself a view uses the class name as its table;
  // other classes use their storage table.
  gchar **parts = g_strsplit_set (text, ":.", -1);
  bool ok = false;
  if (n_parts (parts) < 2)
    view_error (node, "Condition %s problem", side);
  else if ((*klass = class_named (parts[0])) == NULL)
    view_error (node, "Class %s not registered", parts[0]);
  else if (g_str_equal (parts[1], "metadata"))
    {
      // The property is looked up in the general metadata class here, whereas read_property uses
      // the metadata class recorded for the named class. The table still comes from the named
      // class.
      gpointer mklass = g_type_class_peek (LOSTRAVE_TYPE_METADATA);
      if (n_parts (parts) < 3 || empty (parts[2]))
        view_error (node, "Metadata defined without property name");
      else if (mklass == NULL || (*prop = lostrave_core_class_get_property_attr (mklass, parts[2])) == NULL)
        view_error (node, "Property %s not registered for metadata class", parts[2]);
      else
        {
          *table = g_strdup (lostrave_core_class_get_table (*klass));
          ok = true;
        }
    }
  else if ((*prop = lostrave_core_class_get_property_attr (*klass, parts[1])) == NULL)
    view_error (node, "Property %s not registered for %s", parts[1], parts[0]);
  else
    {
      *table = g_strdup (g_type_is_a (G_TYPE_FROM_CLASS (*klass), LOSTRAVE_TYPE_VIEW)
                             ? G_OBJECT_CLASS_NAME (*klass)
                             : lostrave_core_class_get_table (*klass));
      ok = true;
    }
  // The column is the field of the property, or its name when no field is set. A failed side
  // leaves both strings unset.
  if (ok)
    *column = g_strdup ((*prop)->field != NULL ? (*prop)->field : (*prop)->name);
  g_strfreev (parts);
  return ok;
}

// Checks the type and class, then resolves both ends of the condition, and appends a join to the
// view only when both succeed. The joined table is the storage table of the class.
bool
read_join (LostraveCoreSchemaTypeAttr *view, xmlNodePtr node)
{
  gchar *type = attribute (node, "type"), *cls = attribute (node, "class"),
        *table = attribute (node, "table");
  gchar *left = NULL, *right = NULL;
  gpointer klass = NULL;
  bool ok = false;
  // The first "condition" child counts; later ones are not looked at.
  xmlNodePtr condition = lostrave_core_xml_get_node_by_name (node->children, "condition");
  if (empty (type))
    view_error (node, "Can not create join with empty type");
  else if (!lostrave_core_xml_attribute_is_allowed (join_types, type))
    view_error (node, "%s join type is not allowed", type);
  else if (empty (cls) && empty (table))
    view_error (node, "Can not create join. Empty, not defined class or table");
  else if ((klass = class_named (cls)) == NULL)
    {
      g_warning ("%s is not registered in GType system", cls != NULL ? cls : "(null)");
      view_error (node, "Invalid classname for defined join");
    }
  else if (condition == NULL || (left = attribute (condition, "left")) == NULL)
    view_error (condition != NULL ? condition : node, "Condition left is missing");
  else if ((right = attribute (condition, "right")) == NULL)
    view_error (condition, "Condition right is missing");
  else
    {
      // Zeroed memory matters: when a side fails, the strings not yet filled are NULL and g_free
      // accepts them.
      auto *join = g_new0 (LostraveCoreViewJoin, 1);
      // The right side is not read when the left one fails, so one bad condition gives one error
      // report.
      ok = read_side (condition, left, "left", &join->left_class, &join->left_table, &join->left_column,
               &join->left_property)
           && read_side (condition, right, "right", &join->right_class, &join->right_table,
               &join->right_column, &join->right_property);
      if (ok)
        {
          join->type = g_ascii_strup (type, -1);
          join->table = g_strdup (lostrave_core_class_get_table (klass));
          view->joins = g_slist_append (view->joins, join);
        }
      else
        {
          g_free (join->left_table);
          g_free (join->left_column);
          g_free (join->right_table);
          g_free (join->right_column);
          g_free (join);
        }
    }
  g_free (type);
  g_free (cls);
  g_free (table);
  g_free (left);
  g_free (right);
  return ok;
}

// Turns the property, operator, value type and value into a query constraint on the view. Each
// attribute must be present and not blank, and the value text must convert to the named type.
bool
read_constraint (LostraveCoreSchemaTypeAttr *view, xmlNodePtr node)
{
  gchar *property = attribute (node, "property"), *op = attribute (node, "operator");
  gchar *value_type = attribute (node, "value_type"), *text = attribute (node, "value");
  gchar **parts = NULL;
  gpointer klass = NULL;
  // Stays NULL until the class is resolved, then holds a constraint owned here. Whatever it still
  // holds at the end is released, which covers each failure after its creation.
  LostraveCoreQueryConstraint *c = NULL;
  GType type = G_TYPE_NONE;
  bool ok = false;
  if (empty (property))
    view_error (node, "Can not add constraint with empty property");
  else if (n_parts (parts = g_strsplit (property, ":", 2)) < 2 || empty (parts[0]) || empty (parts[1]))
    view_error (node, "Constraint property misconfigured");
  else if ((klass = class_named (parts[0])) == NULL)
    view_error (node, "Class %s not registered", parts[0]);
  else if (!lostrave_core_query_constraint_parse_property (
               &(c = lostrave_core_query_constraint_new ()), klass, parts[1]))
    view_error (node, "Can not parse %s constraint property", parts[1]);
  else if (empty (op))
    view_error (node, "Can not add constraint with empty operator");
  else if (!lostrave_core_query_constraint_add_operator (c, op))
    view_error (node, "Invalid operator");
  else if (empty (value_type))
    view_error (node, "Can not add constraint with empty value_type");
  else if ((type = lostrave_core_schema_gtype_from_string (value_type)) == G_TYPE_NONE)
    view_error (node, "Invalid %s value_type", value_type);
  else if (empty (text))
    view_error (node, "Can not add constraint with empty value");
  else
    {
      GValue *value = gda_value_new_from_string (text, type);
      // When libgda cannot build the value from text, GLib's own string transformations get a
      // second try. Only if both fail is the value rejected.
      if (value == NULL)
        {
          GValue s = G_VALUE_INIT;
          g_value_init (&s, G_TYPE_STRING);
          g_value_set_string (&s, text);
          value = g_new0 (GValue, 1);
          g_value_init (value, type);
          if (!g_value_transform (&s, value))
            {
              g_value_unset (value);
              g_free (value);
              value = NULL;
            }
          g_value_unset (&s);
        }
      if (value == NULL)
        view_error (node, "Invalid %s value_type", value_type);
      else
        {
          ok = lostrave_core_query_constraint_add_value (c, value);
          gda_value_free (value);
          if (!ok)
            view_error (node, "Invalid %s value_type", value_type);
          else
            {
              view->constraints = g_slist_append (view->constraints, c);
              // The view's list now owns the constraint; clearing the pointer keeps the cleanup
              // below from dropping that reference.
              c = NULL;
            }
        }
    }
  if (c != NULL)
    g_object_unref (c);
  g_strfreev (parts);
  g_free (property);
  g_free (op);
  g_free (value_type);
  g_free (text);
  return ok;
}

// Frees the record of a view that is not registered, with its joins and
// constraints.
void
free_view (LostraveCoreSchemaTypeAttr *view)
{
  for (GSList *l = view->joins; l != NULL; l = l->next)
    {
      auto *join = (LostraveCoreViewJoin *) l->data;
      g_free (join->type);
      g_free (join->table);
      g_free (join->left_table);
      g_free (join->left_column);
      g_free (join->right_table);
      g_free (join->right_column);
      g_free (join);
    }
  g_slist_free_full (view->constraints, g_object_unref);
  // Cleared before the record itself is freed, so nothing in it still points at the lists released
  // above.
  view->joins = NULL;
  view->constraints = NULL;
  // These specs may still be floating. Sinking takes over such a reference and the unref then
  // releases it. There is no params array if the specs were never built.
  for (guint i = 0; view->params != NULL && i < view->num_properties; i++)
    g_param_spec_unref (g_param_spec_ref_sink (view->params[i]));
  lostrave_core_schema_type_attr_free (view);
}

// Builds an unregistered view record from one "view" element, or returns NULL after an error has
// been reported. The caller owns the record and passes it to register_view or free_view.
LostraveCoreSchemaTypeAttr *
read_view (xmlNodePtr node)
{
  gchar *name = attribute (node, "name");
  if (name == NULL)
    {
      view_error (node, "Empty view name. Can not define any type.");
      return NULL;
    }
  LostraveCoreSchemaTypeAttr *view = lostrave_core_schema_type_attr_new ();
  // The record takes over the name string, so it is not freed here as table and cls are.
  view->name = name;
  view->is_view = TRUE;
  gchar *table = attribute (node, "table"), *cls = attribute (node, "class");
  bool ok = true;
  // "table" wins when both attributes are given; "class" is used only without it and must name a
  // class that has a table.
  if (table != NULL)
    lostrave_core_schema_type_set_table (view, table);
  else if (cls != NULL)
    {
      gpointer klass = class_named (cls);
      const gchar *main = klass != NULL ? lostrave_core_class_get_table (klass) : NULL;
      if (main == NULL)
        {
          view_error (node, "NULL table for %s class", cls);
          ok = false;
        }
      else
        lostrave_core_schema_type_set_table (view, main);
    }
  else
    {
      view_error (node, "'table' or 'class' attribute not found");
      ok = false;
    }
  g_free (table);
  g_free (cls);
  const char *kinds[] = { "property", "join", "constraint" };
  // Runs one pass per kind, so properties are read before joins and joins before constraints
  // whatever their order in the file. The first failure ends both loops.
  for (const char *kind : kinds)
    for (xmlNodePtr c = node->children; ok && c != NULL; c = c->next)
      {
        if (c->type != XML_ELEMENT_NODE || !xmlStrEqual (c->name, BAD_CAST kind))
          continue;
        if (g_str_equal (kind, "property"))
          ok = read_property (view, c);
        else if (g_str_equal (kind, "join"))
          ok = read_join (view, c);
        else
          ok = read_constraint (view, c);
      }
  if (!ok)
    {
      free_view (view);
      return NULL;
    }
  // Built last, once the properties, joins and constraints it can draw on are all in the record.
  lostrave_core_schema_type_build_static_sql (view);
  return view;
}

// Turns a record into a GType. On FALSE the caller still owns the record and must free it; on TRUE
// it stays alive for the registered type. A name already taken by any GType is refused.
bool
register_view (LostraveCoreSchemaTypeAttr *view)
{
  if (g_type_from_name (view->name) != 0)
    return false;
  lostrave_core_schema_type_initialize_paramspec (view);
  if (view->params == NULL || view->num_properties == 0)
    {
      g_warning ("No parameters found for %s schema type. Not registering.", view->name);
      return false;
    }
  if (!lostrave_core_schema_type_validate_fields (view))
    {
      // A failed field check counts as a definition error: views later in the same file are freed
      // unregistered, and no more files are read. Views registered before it stay.
      views_fatal = true;
      return false;
    }
  GType type = lostrave_core_view_type_register (view, LOSTRAVE_TYPE_VIEW);
  if (type == 0)
    return false;
  // Creating and dropping one instance forces the class to be initialised; without that the peek
  // below would return NULL.
  g_object_unref (g_object_new (type, NULL));
  guint n = 0;
  // Only the count is wanted, so the returned array is freed at once.
  g_free (g_object_class_list_properties (G_OBJECT_CLASS (g_type_class_peek (type)), &n));
  view->class_nprops = n;
  // The main table must be saved in view_table before table is overwritten. A view "BookView" over
  // "book" ends with view_table "book" and table "BookView".
  g_free (view->view_table);
  view->view_table = g_strdup (view->table);
  g_hash_table_remove_all (view->tableshash);
  g_clear_pointer (&view->tables, g_free);
  g_free (view->table);
  view->table = g_strdup (view->name);
  return true;
}
} // namespace

// Searches the given node and the siblings after it, not their descendants. To look inside an
// element, pass its children, as read_join does.
xmlNodePtr
lostrave_core_xml_get_node_by_name (xmlNodePtr node, const gchar *name)
{
  g_return_val_if_fail (name != NULL, NULL);
  for (xmlNodePtr n = node; n != NULL; n = n->next)
    {
      if (n->type != XML_ELEMENT_NODE)
        continue;
      g_warning ("EL: %s ?= %s", (const gchar *) n->name, name);
      if (xmlStrEqual (n->name, BAD_CAST name))
        return n;
    }
  return NULL;
}

// The text includes that of nested elements. The caller frees it with g_free; a NULL node gives
// NULL.
gchar *
lostrave_core_xml_get_attribute_content (xmlNodePtr node)
{
  if (node == NULL)
    return NULL;
  xmlChar *v = xmlNodeGetContent (node);
  if (v == NULL)
    return NULL;
  gchar *s = g_strdup ((const gchar *) v);
  xmlFree (v);
  return s;
}

// Only the first child with the given name is examined: if it lacks the attribute the result is
// NULL, even when a later child has it.
gchar *
lostrave_core_xml_get_child_attribute_content_by_name (xmlNodePtr node, const gchar *child, const gchar *name)
{
  g_return_val_if_fail (child != NULL && name != NULL, NULL);
  for (xmlNodePtr c = node != NULL ? node->children : NULL; c != NULL; c = c->next)
    if (c->type == XML_ELEMENT_NODE && xmlStrEqual (c->name, BAD_CAST child))
      return attribute (c, name);
  return NULL;
}

// The list must end with NULL. The comparison is exact, case included, and NULL text is not
// allowed.
gboolean
lostrave_core_xml_attribute_is_allowed (const gchar *const *allowed, const gchar *text)
{
  g_return_val_if_fail (allowed != NULL, FALSE);
  for (guint i = 0; text != NULL && allowed[i] != NULL; i++)
    if (g_str_equal (allowed[i], text))
      return TRUE;
  return FALSE;
}

// Works in two phases: all views of the file are read first, then registered. A view can therefore
// not refer to another of the same file. A malformed file or wrong root is skipped with a warning
// and does not stop later files.
void
lostrave_core_views_read_file (const gchar *path)
{
  g_return_if_fail (path != NULL);
  if (views_fatal)
    return;
  // Set before any element is read, as view_error takes the file name from here.
  current_file = path;
  xmlDocPtr doc = xmlReadFile (path, NULL, XML_PARSE_NOWARNING | XML_PARSE_NOERROR | XML_PARSE_NONET);
  if (doc == NULL)
    {
      g_warning ("Skipping malformed lostrave_view schema file %s", path);
      return;
    }
  xmlNodePtr root = xmlDocGetRootElement (doc);
  // The root must be "Schema" and lie in the expected namespace; the same element without a
  // namespace is refused.
  if (root == NULL || !xmlStrEqual (root->name, BAD_CAST "Schema") || root->ns == NULL
      || !xmlStrEqual (root->ns->href, BAD_CAST LOSTRAVE_SCHEMA_NAMESPACE))
    {
      g_warning ("Skipping invalid lostrave_view schema file %s", path);
      xmlFreeDoc (doc);
      return;
    }
  std::vector<LostraveCoreSchemaTypeAttr *> views;
  bool any = false;
  for (xmlNodePtr c = root->children; c != NULL && !views_fatal; c = c->next)
    {
      if (c->type != XML_ELEMENT_NODE || !xmlStrEqual (c->name, BAD_CAST "view"))
        continue;
      // Set before the view is read, so a broken view is not also reported as a file without
      // views.
      any = true;
      LostraveCoreSchemaTypeAttr *view = read_view (c);
      if (view != NULL)
        views.push_back (view);
    }
  xmlFreeDoc (doc);
  if (!any)
    g_warning ("Can not find any view defined in %s xml view schema file.", path);
  // An error found while reading frees all the views of the file, including those read correctly
  // before it.
  for (LostraveCoreSchemaTypeAttr *view : views)
    if (views_fatal || !register_view (view))
      free_view (view);
}

// Reads the regular ".xml" files directly in the directory, without descending, in whatever order
// GLib returns them. It stops once a definition error has set views_fatal.
void
lostrave_core_views_read_dir (const gchar *path)
{
  g_return_if_fail (path != NULL);
  GError *error = NULL;
  GDir *dir = g_dir_open (path, 0, &error);
  if (dir == NULL)
    {
      g_warning ("Failed to read '%s' directory. %s", path,
          error != NULL && error->message != NULL ? error->message : "Error message not available");
      g_clear_error (&error);
      return;
    }
  const gchar *entry;
  while ((entry = g_dir_read_name (dir)) != NULL && !views_fatal)
    {
      gchar *full = g_build_filename (path, entry, NULL);
      if (!g_file_test (full, G_FILE_TEST_IS_DIR) && g_file_test (full, G_FILE_TEST_IS_REGULAR)
          && g_str_has_suffix (entry, ".xml"))
        {
          // Names starting with "." or "#" are passed over with a warning even though their suffix
          // fits.
          if (entry[0] == '.' || entry[0] == '#')
            g_warning ("File %s ignored!", entry);
          else
            lostrave_core_views_read_file (full);
        }
      g_free (full);
    }
  g_dir_close (dir);
}
