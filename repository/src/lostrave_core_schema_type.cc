// Class and property descriptions: tables, columns, specifications.
#include "lostrave_core_schema.h"

#include <float.h>
#include <string.h>

namespace {
GHashTable *
new_user_values ()
{
  return g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);
}

void
free_value (GValue *value)
{
  if (value == NULL)
    return;
  if (G_IS_VALUE (value))
    g_value_unset (value);
  g_free (value);
}

GValue *
copy_value (const GValue *value)
{
  if (value == NULL)
    return NULL;
  GValue *copy = g_new0 (GValue, 1);
  g_value_init (copy, G_VALUE_TYPE (value));
  g_value_copy (value, copy);
  return copy;
}

void
replace (gchar **member, const gchar *value)
{
  gchar *copy = g_strdup (value);
  g_free (*member);
  *member = copy;
}

void
rebuild_table_list (LostraveCoreSchemaTypeAttr *type)
{
  GString *list = g_string_new (NULL);
  GHashTableIter iter;
  gpointer key;
  g_hash_table_iter_init (&iter, type->tableshash);
  while (g_hash_table_iter_next (&iter, &key, NULL))
    {
      if (list->len > 0)
        g_string_append (list, ", ");
      g_string_append (list, (const gchar *) key);
    }
  g_free (type->tables);
  type->tables = g_string_free (list, FALSE);
}
} // namespace

LostraveCoreSchemaTypeAttr *
lostrave_core_schema_type_attr_new (void)
{
  LostraveCoreSchemaTypeAttr *type = g_new0 (LostraveCoreSchemaTypeAttr, 1);
  type->prophash = g_hash_table_new (g_str_hash, g_str_equal);
  type->tableshash = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
  type->user_values = new_user_values ();
  return type;
}

void
_destroy_property_hash (gpointer key, gpointer value, gpointer)
{
  lostrave_core_schema_type_property_attr_free ((LostraveCoreSchemaTypePropertyAttr *) value);
  g_free (key);
}

void
lostrave_core_schema_type_attr_free (LostraveCoreSchemaTypeAttr *type)
{
  g_return_if_fail (type != NULL);
  gchar **texts[] = { &type->name, &type->tables, &type->table, &type->view_table, &type->parent,
    &type->primary, &type->property_up, &type->property_parent, &type->parentfield, &type->upfield,
    &type->primaryfield, &type->sql_select_full, &type->unique_name, &type->extends, &type->sql_create_view,
    &type->metadata_class_name };
  for (gchar **t : texts)
    g_clear_pointer (t, g_free);
  g_hash_table_destroy (type->tableshash);
  // The property list shares its names with the table's keys.
  g_hash_table_foreach (type->prophash, _destroy_property_hash, NULL);
  g_hash_table_destroy (type->prophash);
  g_slist_free (type->_properties_list);
  g_slist_free_full (type->children, g_free);
  g_slist_free (type->joins);
  g_slist_free (type->constraints);
  g_hash_table_destroy (type->user_values);
  g_free (type->params);
  g_free (type);
}

LostraveCoreSchemaTypePropertyAttr *
lostrave_core_schema_type_property_attr_new_empty (void)
{
  LostraveCoreSchemaTypePropertyAttr *prop = g_new0 (LostraveCoreSchemaTypePropertyAttr, 1);
  prop->gtype = G_TYPE_NONE;
  return prop;
}

LostraveCoreSchemaTypePropertyAttr *
lostrave_core_schema_type_property_attr_new (void)
{
  LostraveCoreSchemaTypePropertyAttr *prop = lostrave_core_schema_type_property_attr_new_empty ();
  prop->gtype = G_TYPE_STRING;
  prop->type = g_strdup ("string");
  prop->description = g_strdup ("");
  prop->user_values = new_user_values ();
  return prop;
}

void
lostrave_core_schema_type_property_attr_free (LostraveCoreSchemaTypePropertyAttr *prop)
{
  g_return_if_fail (prop != NULL);
  free_value (prop->default_value);
  gchar **texts[] = { &prop->type, &prop->name, &prop->dbtype, &prop->field, &prop->table, &prop->tablefield,
    &prop->upfield, &prop->parentfield, &prop->primaryfield, &prop->link, &prop->link_target,
    &prop->description };
  for (gchar **t : texts)
    g_free (*t);
  if (prop->user_values != NULL)
    g_hash_table_destroy (prop->user_values);
  g_free (prop);
}

void
lostrave_core_schema_type_property_copy (
    LostraveCoreSchemaTypePropertyAttr *prop, LostraveCoreSchemaTypeAttr *dest)
{
  g_return_if_fail (prop != NULL);
  g_return_if_fail (dest != NULL);
  LostraveCoreSchemaTypePropertyAttr *c = lostrave_core_schema_type_property_attr_new ();
  c->gtype = prop->gtype;
  replace (&c->type, prop->type);
  c->name = g_strdup (prop->name);
  c->default_value = copy_value (prop->default_value);
  c->dbtype = g_strdup (prop->dbtype);
  c->field = g_strdup (prop->field);
  c->dbindex = prop->dbindex;
  c->table = g_strdup (prop->table);
  c->tablefield = g_strdup (prop->tablefield);
  c->upfield = g_strdup (prop->upfield);
  c->parentfield = g_strdup (prop->parentfield);
  c->primaryfield = g_strdup (prop->primaryfield);
  c->link = g_strdup (prop->link);
  c->link_target = g_strdup (prop->link_target);
  c->is_primary = prop->is_primary;
  c->is_reverse = prop->is_reverse;
  c->is_link = prop->is_link;
  c->is_linked = prop->is_linked;
  replace (&c->description, prop->description);
  if (prop->user_values != NULL)
    {
      GHashTableIter iter;
      gpointer k, v;
      g_hash_table_iter_init (&iter, prop->user_values);
      while (g_hash_table_iter_next (&iter, &k, &v))
        g_hash_table_insert (c->user_values, g_strdup ((const gchar *) k), g_strdup ((const gchar *) v));
    }
  // A property of the same name is replaced, never leaked.
  gpointer old_key = NULL, old_value = NULL;
  if (g_hash_table_lookup_extended (dest->prophash, prop->name, &old_key, &old_value))
    {
      g_hash_table_steal (dest->prophash, prop->name);
      for (GSList *l = dest->_properties_list; l != NULL; l = l->next)
        if (l->data == old_key)
          l->data = g_strdup ((const gchar *) old_key);
      _destroy_property_hash (old_key, old_value, NULL);
    }
  g_hash_table_insert (dest->prophash, g_strdup (prop->name), c);
}

LostraveCoreSchemaTypePropertyAttr *
lostrave_core_schema_type_property_lookup (LostraveCoreSchemaTypeAttr *type, const gchar *name)
{
  g_return_val_if_fail (type != NULL, NULL);
  g_return_val_if_fail (name != NULL, NULL);
  return (LostraveCoreSchemaTypePropertyAttr *) g_hash_table_lookup (type->prophash, name);
}

GType
lostrave_core_schema_gtype_from_string (const gchar *type)
{
  if (type == NULL)
    return G_TYPE_NONE;
  if (g_str_equal (type, "string"))
    return G_TYPE_STRING;
  if (g_str_equal (type, "integer"))
    return G_TYPE_INT;
  if (g_str_equal (type, "unsigned integer"))
    return G_TYPE_UINT;
  if (g_str_equal (type, "float") || g_str_equal (type, "double"))
    return G_TYPE_FLOAT;
  if (g_str_equal (type, "boolean") || g_str_equal (type, "bool"))
    return G_TYPE_BOOLEAN;
  if (g_str_equal (type, "datetime"))
    return LOSTRAVE_TYPE_TIMESTAMP;
  if (g_str_equal (type, "longtext") || g_str_equal (type, "text"))
    return LOSTRAVE_TYPE_LONGTEXT;
  if (g_str_equal (type, "guid"))
    return LOSTRAVE_TYPE_GUID;
  return G_TYPE_NONE;
}

void
lostrave_core_schema_type_property_set_gtype (LostraveCoreSchemaTypePropertyAttr *prop, const gchar *type)
{
  g_return_if_fail (prop != NULL);
  g_return_if_fail (type != NULL);
  replace (&prop->type, type);
  prop->gtype = lostrave_core_schema_gtype_from_string (type);
}

gchar **
lostrave_core_schema_type_list_extends (LostraveCoreSchemaTypeAttr *type, guint *n_extends)
{
  g_return_val_if_fail (type != NULL, NULL);
  if (n_extends != NULL)
    *n_extends = 0;
  if (type->extends == NULL)
    return NULL;
  gchar **list = g_strsplit (type->extends, ",", -1);
  for (gchar **p = list; *p != NULL; p++)
    g_strstrip (*p);
  if (n_extends != NULL)
    *n_extends = g_strv_length (list);
  return list;
}

void
lostrave_core_schema_type_attr_extend (LostraveCoreSchemaTypeAttr *src, LostraveCoreSchemaTypeAttr *dst)
{
  g_return_if_fail (src != NULL);
  g_return_if_fail (dst != NULL);
  struct {
    gchar **to;
    const gchar *from;
  } fields[] = { { &dst->parentfield, src->parentfield }, { &dst->upfield, src->upfield },
    { &dst->parent, src->parent }, { &dst->primary, src->primary }, { &dst->primaryfield, src->primaryfield },
    { &dst->property_up, src->property_up }, { &dst->property_parent, src->property_parent },
    { &dst->unique_name, src->unique_name } };
  for (auto &f : fields)
    if (f.from != NULL)
      replace (f.to, f.from);
  for (GSList *l = src->children; l != NULL; l = l->next)
    dst->children = g_slist_append (dst->children, g_strdup ((const gchar *) l->data));
  if (src->metadata_class_name != NULL)
    {
      replace (&dst->metadata_class_name, src->metadata_class_name);
      dst->metadata_class_ptr = src->metadata_class_ptr;
    }
}

void
lostrave_core_schema_type_set_table (LostraveCoreSchemaTypeAttr *type, const gchar *table)
{
  g_return_if_fail (type != NULL);
  g_return_if_fail (table != NULL);
  if (type->table != NULL)
    return;
  type->table = g_strdup (table);
  lostrave_core_schema_type_add_table (type, table);
}

void
lostrave_core_schema_type_add_table (LostraveCoreSchemaTypeAttr *type, const gchar *table)
{
  g_return_if_fail (type != NULL);
  g_return_if_fail (table != NULL);
  if (!g_hash_table_contains (type->tableshash, table))
    g_hash_table_insert (type->tableshash, g_strdup (table), NULL);
  rebuild_table_list (type);
}

void
lostrave_core_schema_type_property_set_table (LostraveCoreSchemaTypePropertyAttr *prop, const gchar *table)
{
  g_return_if_fail (prop != NULL);
  if (prop->table == NULL)
    prop->table = g_strdup (table);
}

void
lostrave_core_schema_type_property_set_tablefield (
    LostraveCoreSchemaTypePropertyAttr *prop, const gchar *table, const gchar *field)
{
  g_return_if_fail (prop != NULL);
  g_return_if_fail (table != NULL);
  g_return_if_fail (field != NULL);
  replace (&prop->table, table);
  gchar *lower = g_ascii_strdown (field, -1);
  g_free (prop->field);
  prop->field = lower;
  g_free (prop->tablefield);
  prop->tablefield = g_strconcat (table, ".", lower, NULL);
}

void
lostrave_core_schema_type_build_static_sql (LostraveCoreSchemaTypeAttr *type)
{
  g_return_if_fail (type != NULL);
  if (type->prophash == NULL || type->table == NULL)
    return;
  GHashTableIter iter;
  gpointer value;
  g_hash_table_iter_init (&iter, type->prophash);
  while (g_hash_table_iter_next (&iter, NULL, &value))
    {
      auto *prop = (LostraveCoreSchemaTypePropertyAttr *) value;
      if (prop->table == NULL)
        {
          gchar *column = g_strdup (prop->field != NULL ? prop->field : prop->name);
          lostrave_core_schema_type_property_set_tablefield (prop, type->table, column);
          g_free (column);
        }
      if (prop->upfield != NULL)
        {
          gchar *table = g_strdup (prop->table);
          lostrave_core_schema_type_property_set_tablefield (prop, table, prop->upfield);
          g_free (table);
        }
      if (prop->parentfield != NULL)
        {
          gchar *table = g_strdup (prop->table);
          lostrave_core_schema_type_property_set_tablefield (prop, table, prop->parentfield);
          g_free (table);
        }
    }
}

void
lostrave_core_schema_type_initialize_paramspec (LostraveCoreSchemaTypeAttr *type)
{
  g_return_if_fail (type != NULL);
  if (type->prophash == NULL)
    return;
  guint n = g_hash_table_size (type->prophash);
  if (n == 0)
    {
      g_debug ("Initializing '%s' type without properties", type->name);
      return;
    }
  g_free (type->params);
  type->params = g_new0 (GParamSpec *, n + 1);
  type->num_properties = 0;
  const GParamFlags flags = G_PARAM_READWRITE;
  for (GSList *l = type->_properties_list; l != NULL; l = l->next)
    {
      const gchar *name = (const gchar *) l->data;
      auto *prop = lostrave_core_schema_type_property_lookup (type, name);
      if (prop == NULL)
        {
          g_warning ("Missed property information (property: %s.%s)", type->name, name);
          return;
        }
      const gchar *blurb = prop->description;
      GParamSpec *spec;
      GType t = prop->gtype;
      if (t == LOSTRAVE_TYPE_TIMESTAMP)
        spec = g_param_spec_boxed (name, "", blurb, t, flags);
      else if (t == G_TYPE_UINT)
        spec = g_param_spec_uint (name, "", blurb, 0, G_MAXUINT32, 0, flags);
      else if (t == G_TYPE_INT)
        spec = g_param_spec_int (name, "", blurb, G_MININT32, G_MAXINT32, 0, flags);
      else if (t == G_TYPE_FLOAT)
        spec = g_param_spec_float (name, "", blurb, -FLT_MAX, FLT_MAX, 0, flags);
      else if (t == G_TYPE_BOOLEAN)
        spec = g_param_spec_boolean (name, "", blurb, FALSE, flags);
      else
        spec = g_param_spec_string (name, "", blurb, "", flags);
      type->params[type->num_properties++] = spec;
    }
}

gboolean
lostrave_core_schema_type_validate_fields (LostraveCoreSchemaTypeAttr *type)
{
  g_return_val_if_fail (type != NULL, FALSE);
  if (type->table == NULL)
    return TRUE;
  GHashTable *seen = g_hash_table_new (g_str_hash, g_str_equal);
  gboolean ok = TRUE;
  for (GSList *l = type->_properties_list; l != NULL && ok; l = l->next)
    {
      auto *prop = lostrave_core_schema_type_property_lookup (type, (const gchar *) l->data);
      if (prop == NULL || prop->tablefield == NULL)
        continue;
      auto *other = (LostraveCoreSchemaTypePropertyAttr *) g_hash_table_lookup (seen, prop->tablefield);
      if (other != NULL && !g_str_equal (other->name, prop->name))
        {
          g_warning ("Field %s redefined for %s and %s", prop->tablefield, other->name, prop->name);
          g_critical ("Table columns collision");
          ok = FALSE;
        }
      g_hash_table_insert (seen, prop->tablefield, prop);
    }
  g_hash_table_destroy (seen);
  return ok;
}
