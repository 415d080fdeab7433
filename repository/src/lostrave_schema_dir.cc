// The schema directory and the steps that complete a read schema:
// inheritance, GParamSpecs, columns, registration and link checks.
#include "lostrave_core_dbobject.h"
#include "lostrave_core_view.h"

#include <string.h>

namespace {
void fatal (LostraveSchema *schema, const gchar *format, ...) G_GNUC_PRINTF (2, 3);

void
fatal (LostraveSchema *schema, const gchar *format, ...)
{
  va_list args;
  va_start (args, format);
  gchar *msg = g_strdup_vprintf (format, args);
  va_end (args);
  g_critical ("%s", msg);
  g_free (msg);
  schema->fatal = TRUE;
}

bool
list_has_name (GSList *list, const gchar *name)
{
  for (GSList *l = list; l != NULL; l = l->next)
    if (g_ascii_strcasecmp ((const gchar *) l->data, name) == 0)
      return true;
  return false;
}

void extend_type (LostraveSchema *schema, LostraveCoreSchemaTypeAttr *type, GHashTable *done);

// The definition NAME stands for: a type of this schema, or the one a type
// an earlier schema registered was made from (NULL when there is none).  An
// interface registered already is what it was registered as, whatever this
// schema says of it, so its classes take over its registered definition.
LostraveCoreSchemaTypeAttr *
definition_of (LostraveSchema *schema, const gchar *name)
{
  GType t = g_type_from_name (name);
  if (t != 0 && G_TYPE_IS_INTERFACE (t))
    {
      LostraveCoreSchemaTypeAttr *registered = lostrave_core_type_get_type_attr (t);
      if (registered != NULL)
        return registered;
    }
  LostraveCoreSchemaTypeAttr *def = lostrave_schema_lookup_type (schema, name);
  if (def != NULL)
    return def;
  if (t != 0 && g_type_is_a (t, LOSTRAVE_TYPE_DBOBJECT))
    return lostrave_core_class_get_type_attr (g_type_class_peek (t));
  return t != 0 ? lostrave_core_type_get_type_attr (t) : NULL;
}

void
extend_from (LostraveSchema *schema, LostraveCoreSchemaTypeAttr *type, LostraveCoreSchemaTypeAttr *src,
    GHashTable *done)
{
  extend_type (schema, src, done);
  lostrave_core_schema_type_attr_extend (src, type);
  if (type->table == NULL && src->table != NULL)
    type->table = g_strdup (src->table);
  if (type->tables == NULL && src->tables != NULL)
    type->tables = g_strdup (src->tables);
  for (GSList *l = src->_properties_list; l != NULL; l = l->next)
    {
      const gchar *name = (const gchar *) l->data;
      if (list_has_name (type->_properties_list, name))
        continue;
      auto *prop = lostrave_core_schema_type_property_lookup (src, name);
      if (prop == NULL || g_hash_table_contains (type->prophash, name))
        continue;
      lostrave_core_schema_type_property_copy (prop, type);
      gpointer key = NULL;
      g_hash_table_lookup_extended (type->prophash, name, &key, NULL);
      type->_properties_list = g_slist_prepend (type->_properties_list, key);
    }
}

void
extend_type (LostraveSchema *schema, LostraveCoreSchemaTypeAttr *type, GHashTable *done)
{
  if (schema->fatal || type->extends == NULL || g_hash_table_contains (done, type))
    return;
  g_hash_table_add (done, type);
  guint n = 0;
  gchar **list = lostrave_core_schema_type_list_extends (type, &n);
  for (guint i = 0; i < n && !schema->fatal; i++)
    {
      LostraveCoreSchemaTypeAttr *src = definition_of (schema, list[i]);
      if (src == NULL)
        {
          // A registered abstract type without a definition gives nothing to
          // take over; the classes after it in the list still do (the class
          // implements every interface of the list).
          GType t = g_type_from_name (list[i]);
          if (t == G_TYPE_NONE || (t != 0 && G_TYPE_IS_ABSTRACT (t)))
            continue;
          fatal (schema, "Type information for %s (%s's parent) not found", list[i], type->name);
          break;
        }
      if (src != type)
        extend_from (schema, type, src, done);
    }
  g_strfreev (list);
}

void
property_mismatch (LostraveSchema *schema, LostraveCoreSchemaTypeAttr *type, const gchar *name,
    GType declared, const gchar *interface)
{
  auto *own = lostrave_core_schema_type_property_lookup (type, name);
  if (own != NULL && own->gtype != declared)
    fatal (schema, "Type '%s', property '%s' is of type '%s', but interface '%s' declares it as '%s'",
        type->name, name, g_type_name (own->gtype), interface, g_type_name (declared));
}

// An interface registered already is checked against the properties it
// was registered with (a later definition of the same name does not change
// them), one not registered yet against its definition.
void
check_against_interface (
    LostraveSchema *schema, LostraveCoreSchemaTypeAttr *type, LostraveCoreSchemaTypeAttr *src)
{
  GType registered = g_type_from_name (src->name);
  if (registered != 0 && G_TYPE_IS_INTERFACE (registered))
    {
      gpointer vtable = g_type_default_interface_ref (registered);
      guint n = 0;
      GParamSpec **specs = g_object_interface_list_properties (vtable, &n);
      for (guint i = 0; i < n && !schema->fatal; i++)
        property_mismatch (schema, type, specs[i]->name, specs[i]->value_type, src->name);
      g_free (specs);
      g_type_default_interface_unref (vtable);
      return;
    }
  for (GSList *l = src->_properties_list; l != NULL && !schema->fatal; l = l->next)
    {
      const gchar *name = (const gchar *) l->data;
      auto *declared = lostrave_core_schema_type_property_lookup (src, name);
      if (declared != NULL)
        property_mismatch (schema, type, name, declared->gtype, src->name);
    }
}

// A class implements every interface it extends, directly or through the
// types it extends, and the type system wants each property an interface
// declares to be of the same type in the class.  The class's own property
// of that name (or one it took over from another type it extends) being of
// another type is fatal.
void
check_interface_properties (LostraveSchema *schema, LostraveCoreSchemaTypeAttr *type,
    LostraveCoreSchemaTypeAttr *from, GHashTable *seen)
{
  if (from->extends == NULL || g_hash_table_contains (seen, from))
    return;
  g_hash_table_add (seen, from);
  guint n = 0;
  gchar **list = lostrave_core_schema_type_list_extends (from, &n);
  for (guint i = 0; i < n && !schema->fatal; i++)
    {
      LostraveCoreSchemaTypeAttr *src = definition_of (schema, list[i]);
      if (src == NULL || src == type)
        continue;
      if (src->is_iface || src->is_mixin)
        check_against_interface (schema, type, src);
      check_interface_properties (schema, type, src, seen);
    }
  g_strfreev (list);
}

// Whether NAME can name a registered class: three characters at least, a
// letter or '_' first, then letters, digits and "-_+".
bool
valid_class_name (const gchar *name)
{
  if (strlen (name) < 3 || !(g_ascii_isalpha (name[0]) || name[0] == '_'))
    return false;
  for (const gchar *p = name + 1; *p != '\0'; p++)
    if (!g_ascii_isalnum (*p) && strchr ("-_+", *p) == NULL)
      return false;
  return true;
}

// A class not registered yet is registered under its name, with one
// GParamSpec named after each of its properties: a name the
// type system refuses is fatal.  A class registered already (by an earlier
// schema of the process) stays as it is, and so must be of the kind its
// definition here says: an interface, or a class of the stored family.
void
check_names (LostraveSchema *schema, LostraveCoreSchemaTypeAttr *type)
{
  GType existing = g_type_from_name (type->name);
  if (existing != 0)
    {
      bool same_kind = type->is_iface || type->is_mixin
                           ? G_TYPE_IS_INTERFACE (existing)
                           : G_TYPE_IS_CLASSED (existing)
                                 && (g_type_is_a (existing, LOSTRAVE_TYPE_DBOBJECT)
                                     || g_type_is_a (existing, LOSTRAVE_TYPE_BASE_ABSTRACT));
      if (!same_kind)
        {
          fatal (schema, "'%s' is registered already as another kind of type", type->name);
          return;
        }
    }
  else if (!valid_class_name (type->name))
    {
      fatal (schema, "'%s' can not name a class", type->name);
      return;
    }
  // A type registered already is checked too: the classes that extend it
  // take over the properties this schema gives it.
  for (GSList *l = type->_properties_list; l != NULL; l = l->next)
    if (!g_param_spec_is_valid_name ((const gchar *) l->data))
      {
        fatal (schema, "'%s' can not name a property of %s", (const gchar *) l->data, type->name);
        return;
      }
}

GList *
all_types (LostraveSchema *schema)
{
  // Distinct records, in a stable order.
  GList *types = NULL;
  GHashTableIter iter;
  gpointer value;
  g_hash_table_iter_init (&iter, schema->types);
  while (g_hash_table_iter_next (&iter, NULL, &value))
    if (g_list_find (types, value) == NULL)
      types = g_list_prepend (types, value);
  return g_list_reverse (types);
}

void
register_one (LostraveCoreSchemaTypeAttr *type)
{
  GType t = lostrave_core_schema_register_type (type);
  if (t == G_TYPE_INVALID || type->is_iface || type->is_mixin)
    return;
  if (!type->is_abstract && g_type_is_a (t, LOSTRAVE_TYPE_BASE_ABSTRACT))
    {
      g_warning ("Can not register '%s' type, which is derived from '%s' abstract template", type->name,
          g_type_name (g_type_parent (t)));
      return;
    }
  if (!G_TYPE_IS_ABSTRACT (t))
    g_object_unref (g_object_new (t, NULL));
  gpointer klass = g_type_class_ref (t);
  guint n = 0;
  g_free (g_object_class_list_properties (G_OBJECT_CLASS (klass), &n));
  type->class_nprops = n;
}

bool
check_link (LostraveSchema *schema, const gchar *classname, GObjectClass *klass,
    LostraveCoreSchemaTypePropertyAttr *prop)
{
  GType lt = prop->link != NULL ? g_type_from_name (prop->link) : 0;
  gpointer link_class = lt != 0 ? g_type_class_peek (lt) : NULL;
  if (link_class == NULL)
    {
      fatal (schema, "Can not get link class for %s.%s", classname, prop->name);
      return false;
    }
  if (prop->link_target == NULL)
    {
      fatal (schema, "Can not get link for %s.%s", classname, prop->name);
      return false;
    }
  auto *target = lostrave_core_class_get_property_attr (link_class, prop->link_target);
  if (target != NULL)
    target->is_linked = TRUE;
  else
    g_warning ("Couldn't find property attribute for %s.%s", prop->link, prop->link_target);
  GParamSpec *own = g_object_class_find_property (klass, prop->name);
  GParamSpec *other = g_object_class_find_property (G_OBJECT_CLASS (link_class), prop->link_target);
  GType own_type = prop->gtype;
  GType other_type = target != NULL ? target->gtype : (other != NULL ? other->value_type : G_TYPE_NONE);
  (void) own;
  if (own_type != other_type)
    {
      fatal (schema, "Mismatched references' types: %s.%s type != %s.%s type", classname, prop->name,
          prop->link, prop->link_target);
      return false;
    }
  return true;
}

void
check_links (LostraveSchema *schema, LostraveCoreSchemaTypeAttr *type)
{
  GType t = g_type_from_name (type->name);
  if (t == 0 || g_type_parent (t) != LOSTRAVE_TYPE_OBJECT || g_hash_table_size (type->prophash) == 0)
    return;
  GObjectClass *klass = G_OBJECT_CLASS (g_type_class_peek (t));
  if (klass == NULL)
    return;
  for (GSList *l = type->_properties_list; l != NULL && !schema->fatal; l = l->next)
    {
      auto *prop = lostrave_core_schema_type_property_lookup (type, (const gchar *) l->data);
      if (prop != NULL && prop->is_link)
        check_link (schema, type->name, klass, prop);
    }
  if (schema->fatal || type->parent == NULL)
    return;
  GType pt = g_type_from_name (type->parent);
  if (pt == 0 || g_type_class_peek (pt) == NULL)
    {
      fatal (schema, "Parent %s for %s class is not registered in GType system", type->parent, type->name);
      return;
    }
  struct {
    const gchar *name;
    const char *message;
  } tree[] = { { type->property_parent, "Parent property %s of class %s is not defined as link" },
    { type->property_up, "Up property %s of class %s is not defined as link" } };
  for (auto &p : tree)
    {
      if (p.name == NULL || schema->fatal)
        continue;
      auto *prop = lostrave_core_schema_type_property_lookup (type, p.name);
      if (prop == NULL || !prop->is_link)
        {
          fatal (schema, p.message, p.name, type->name);
          return;
        }
      check_link (schema, type->name, klass, prop);
    }
}
} // namespace

gboolean
lostrave_schema_read_dir (LostraveSchema *self, const gchar *sharedir)
{
  g_assert (self != NULL);
  gchar *dir = lostrave_core_config_build_schemadir_path (sharedir);
  if (dir == NULL)
    return FALSE;
  GDir *d = g_dir_open (dir, 0, NULL);
  if (d == NULL)
    {
      g_free (dir);
      return FALSE;
    }
  const gchar *entry;
  while ((entry = g_dir_read_name (d)) != NULL)
    {
      gchar *full = g_build_filename (dir, entry, NULL);
      if (!g_file_test (full, G_FILE_TEST_IS_DIR) && g_str_has_suffix (entry, ".xml"))
        {
          if (entry[0] == '#' || entry[0] == '.')
            g_warning ("File %s ignored!", full);
          else
            lostrave_schema_read_file (self, full);
        }
      g_free (full);
    }
  g_dir_close (d);
  g_free (dir);

  if (self->fatal)
    return TRUE;
  GList *types = all_types (self);
  for (GList *l = types; l != NULL && !self->fatal; l = l->next)
    check_names (self, (LostraveCoreSchemaTypeAttr *) l->data);
  GHashTable *done = g_hash_table_new (g_direct_hash, g_direct_equal);
  for (GList *l = types; l != NULL && !self->fatal; l = l->next)
    extend_type (self, (LostraveCoreSchemaTypeAttr *) l->data, done);
  g_hash_table_destroy (done);
  for (GList *l = types; l != NULL && !self->fatal; l = l->next)
    {
      auto *type = (LostraveCoreSchemaTypeAttr *) l->data;
      if (g_type_from_name (type->name) == 0)
        lostrave_core_schema_type_initialize_paramspec (type);
    }
  for (GList *l = types; l != NULL && !self->fatal; l = l->next)
    {
      auto *type = (LostraveCoreSchemaTypeAttr *) l->data;
      if (g_type_from_name (type->name) != 0)
        continue;
      GHashTable *seen = g_hash_table_new (g_direct_hash, g_direct_equal);
      check_interface_properties (self, type, type, seen);
      g_hash_table_destroy (seen);
    }
  for (GList *l = types; l != NULL && !self->fatal; l = l->next)
    lostrave_core_schema_type_build_static_sql ((LostraveCoreSchemaTypeAttr *) l->data);
  for (GList *l = types; l != NULL && !self->fatal; l = l->next)
    if (!lostrave_core_schema_type_validate_fields ((LostraveCoreSchemaTypeAttr *) l->data))
      self->fatal = TRUE;
  for (GList *l = types; l != NULL && !self->fatal; l = l->next)
    {
      auto *type = (LostraveCoreSchemaTypeAttr *) l->data;
      if (type->is_iface || type->is_mixin)
        register_one (type);
    }
  for (GList *l = types; l != NULL && !self->fatal; l = l->next)
    register_one ((LostraveCoreSchemaTypeAttr *) l->data);
  for (GList *l = types; l != NULL && !self->fatal; l = l->next)
    check_links (self, (LostraveCoreSchemaTypeAttr *) l->data);
  g_list_free (types);
  if (!self->fatal)
    {
      gchar *views = lostrave_core_config_build_viewdir_path (sharedir);
      if (views != NULL)
        lostrave_core_views_read_dir (views);
      g_free (views);
    }
  return TRUE;
}
