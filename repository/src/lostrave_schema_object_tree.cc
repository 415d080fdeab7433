// Trees of schema objects through their up and parent links, and the
// factory that finds objects by GUID across classes, by a path of names,
// and undeletes them.  Every value reaches SQL as a bound parameter.
#include <xevostra/lostrave_object.h>
#include <xevostra/lostrave_schema_object_tree.h>

#include "lostrave_core_query_builder.h"

namespace {
gboolean
report (LostraveConnection *lorq, gint code, const gchar *text)
{
  if (text != NULL)
    lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, code, "%s", text);
  else
    lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, code, NULL);
  lostrave_core_connection_emit_error (lorq);
  return FALSE;
}

gchar *
quote (LostraveConnection *lorq, const gchar *id)
{
  return gda_sql_identifier_quote (id, lorq->priv->connection, NULL, FALSE, FALSE);
}

gboolean
to_uint (const GValue *v, guint *out)
{
  if (v == NULL)
    return FALSE;
  if (G_VALUE_HOLDS_UINT (v))
    *out = g_value_get_uint (v);
  else if (G_VALUE_HOLDS_INT (v))
    *out = (guint) MAX (g_value_get_int (v), 0);
  else if (G_VALUE_HOLDS_INT64 (v))
    *out = (guint) MAX (g_value_get_int64 (v), 0);
  else if (G_VALUE_HOLDS_UINT64 (v))
    *out = (guint) g_value_get_uint64 (v);
  else
    return FALSE;
  return TRUE;
}

// COLUMN of TABLE's row whose "id" is ID, as an unsigned number.
gboolean
column_of_id (LostraveConnection *lorq, const gchar *table, const gchar *column, guint id, guint *out)
{
  gchar *t = quote (lorq, table), *c = quote (lorq, column);
  gchar *sql = g_strdup_printf ("SELECT %s FROM %s WHERE id = ##id::guint", c, t);
  g_free (t);
  g_free (c);
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_UINT);
  g_value_set_uint (&v, id);
  const gchar *names[] = { "id", NULL };
  const GValue *values[] = { &v };
  GdaDataModel *model = lostrave_core_query_select_bound (lorq, sql, names, values);
  g_free (sql);
  g_value_unset (&v);
  gboolean ok = model != NULL && to_uint (gda_data_model_get_value_at (model, 0, 0, NULL), out);
  g_clear_object (&model);
  return ok;
}

LostraveCoreSchemaTypeAttr *
attr_of (gpointer klass)
{
  return klass != NULL ? lostrave_core_class_get_type_attr (klass) : NULL;
}

gpointer
class_named (const gchar *name)
{
  GType t = name != NULL ? g_type_from_name (name) : 0;
  return t != 0 && g_type_is_a (t, LOSTRAVE_TYPE_DBOBJECT) ? g_type_class_peek (t) : NULL;
}

const gchar *
column_of (gpointer klass, const gchar *property)
{
  return property != NULL ? lostrave_core_class_get_property_colname (klass, property) : NULL;
}

// The replication record of GUID: its class name and last action.
gboolean
lokanter_record (LostraveConnection *lorq, const gchar *guid, gchar **type, guint *action)
{
  if (!lostrave_core_table_exists (lorq, "lokanter"))
    return FALSE;
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  g_value_set_string (&v, guid);
  const gchar *names[] = { "guid", NULL };
  const GValue *values[] = { &v };
  GdaDataModel *model = lostrave_core_query_select_bound (
      lorq, "SELECT typename, object_action FROM lokanter WHERE guid = ##guid::string", names, values);
  g_value_unset (&v);
  if (model == NULL)
    return FALSE;
  const GValue *t = gda_data_model_get_value_at (model, 0, 0, NULL);
  *type = t != NULL && G_VALUE_HOLDS_STRING (t) ? g_value_dup_string (t) : NULL;
  *action = 0;
  to_uint (gda_data_model_get_value_at (model, 1, 0, NULL), action);
  g_object_unref (model);
  return TRUE;
}

// A new object of KLASS loaded through the link VALUE (an id or a GUID);
// NULL for an unset link or a failed load.
LostraveObject *
load_linked (LostraveConnection *lorq, gpointer klass, const GValue *value)
{
  guint id = 0;
  gboolean by_id = to_uint (value, &id);
  const gchar *guid = G_VALUE_HOLDS_STRING (value) ? g_value_get_string (value) : NULL;
  if ((by_id && id == 0) || (!by_id && guid == NULL))
    return NULL;
  LostraveObject *o = lostrave_object_new (lorq, G_OBJECT_CLASS_NAME (klass), NULL);
  if (o == NULL)
    return NULL;
  gboolean ok = by_id ? lostrave_object_get_by_id (o, id) : lostrave_object_get_by_guid (o, guid);
  if (!ok)
    g_clear_object (&o);
  return o;
}

LostraveObject **
objects_linking (LostraveConnection *lorq, const gchar *classname, const gchar *property, const GValue *value,
    guint *n_objects)
{
  GError *error = NULL;
  LostraveDBObject **found = lostrave_core_query_get_objects (lorq, classname, &error, property, value, NULL);
  if (found == NULL)
    {
      if (error != NULL)
        report (lorq, LORQ_ERR_INTERNAL, error->message != NULL ? error->message : "Unknown reason");
      g_clear_error (&error);
      return NULL;
    }
  guint n = 0;
  while (found[n] != NULL)
    n++;
  if (n == 0)
    {
      g_free (found);
      return NULL;
    }
  *n_objects = n;
  return (LostraveObject **) found;
}
} // namespace

GType
lostrave_schema_object_factory_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    g_once_init_leave (
        &type_id, g_type_register_static_simple (G_TYPE_OBJECT, "LostraveSchemaObjectFactory",
                      sizeof (GObjectClass), NULL, sizeof (GObject), NULL, G_TYPE_FLAG_ABSTRACT));
  return type_id;
}

GType
lostrave_schema_object_tree_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    g_once_init_leave (
        &type_id, g_type_register_static_simple (G_TYPE_OBJECT, "LostraveSchemaObjectTree",
                      sizeof (GObjectClass), NULL, sizeof (GObject), NULL, G_TYPE_FLAG_ABSTRACT));
  return type_id;
}

gboolean
_lostrave_tree_exists (
    LostraveConnection *lorq, const gchar *table, const gchar *upfield, guint rootid, guint id)
{
  g_return_val_if_fail (lorq != NULL && table != NULL && upfield != NULL, FALSE);
  if (id == 0)
    {
      g_warning ("tree_exists: expected id > 0");
      return FALSE;
    }
  // Each id once: a loop in the data ends the walk.
  GHashTable *seen = g_hash_table_new (NULL, NULL);
  gboolean found = FALSE;
  guint current = id;
  while (g_hash_table_add (seen, GUINT_TO_POINTER (current)))
    {
      guint up = 0;
      if (!column_of_id (lorq, table, upfield, current, &up))
        break;
      if (up == rootid)
        {
          found = TRUE;
          break;
        }
      if (up < 1)
        break;
      current = up;
    }
  g_hash_table_destroy (seen);
  return found;
}

void
lostrave_core_tree_get_id_list (
    LostraveConnection *lorq, const gchar *table, const gchar *upfield, guint id, GArray *list)
{
  g_return_if_fail (lorq != NULL && table != NULL && upfield != NULL && list != NULL);
  gchar *t = quote (lorq, table), *u = quote (lorq, upfield);
  gchar *sql = g_strdup_printf ("SELECT id FROM %s WHERE %s = ##up::guint", t, u);
  g_free (t);
  g_free (u);
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_UINT);
  g_value_set_uint (&v, id);
  const gchar *names[] = { "up", NULL };
  const GValue *values[] = { &v };
  GdaDataModel *model = lostrave_core_query_select_bound (lorq, sql, names, values);
  g_free (sql);
  g_value_unset (&v);
  for (gint row = 0; model != NULL && row < gda_data_model_get_n_rows (model); row++)
    {
      guint child = 0;
      if (!to_uint (gda_data_model_get_value_at (model, 0, row, NULL), &child) || child == 0)
        continue;
      gboolean known = FALSE;
      for (guint i = 0; i < list->len && !known; i++)
        known = g_array_index (list, gint, i) == (gint) child;
      if (known)
        continue; // looped data
      gint c = (gint) child;
      g_array_append_val (list, c);
      lostrave_core_tree_get_id_list (lorq, table, upfield, child, list);
    }
  g_clear_object (&model);
}

gint *
_lostrave_tree_ids (LostraveConnection *lorq, gpointer klass, guint id)
{
  g_return_val_if_fail (lorq != NULL && klass != NULL, NULL);
  LostraveCoreSchemaTypeAttr *attr = attr_of (klass);
  if (attr != NULL && attr->property_parent != NULL)
    {
      LostraveCoreSchemaTypePropertyAttr *prop
          = lostrave_core_class_get_property_attr (klass, attr->property_parent);
      gpointer linked = prop != NULL ? class_named (prop->link) : NULL;
      if (linked != NULL && linked != klass)
        return _lostrave_tree_ids (lorq, linked, id);
    }
  GArray *list = g_array_new (FALSE, FALSE, sizeof (gint));
  gint root = (gint) id;
  g_array_append_val (list, root);
  const gchar *up = attr != NULL ? column_of (klass, attr->property_up) : NULL;
  const gchar *table = lostrave_core_class_get_table (klass);
  if (up != NULL && table != NULL)
    lostrave_core_tree_get_id_list (lorq, table, up, id, list);
  gint end = -1;
  g_array_append_val (list, end);
  return (gint *) g_array_free (list, FALSE);
}

gint *
lostrave_core_query_get_tree_ids (LostraveConnection *lorq, gpointer klass, guint id)
{
  return _lostrave_tree_ids (lorq, klass, id);
}

const gchar *
lostrave_schema_object_tree_get_parent_name (LostraveObject *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  LostraveCoreSchemaTypeAttr *attr = attr_of (G_OBJECT_GET_CLASS (self));
  return attr != NULL ? attr->parent : NULL;
}

gboolean
lostrave_object_is_in_tree (LostraveObject *self, guint rootid, guint id)
{
  g_return_val_if_fail (self != NULL, FALSE);
  LostraveConnection *lorq = LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
  if (lorq == NULL)
    {
      g_warning ("Object has no connection pointer!");
      return FALSE;
    }
  gpointer klass = G_OBJECT_GET_CLASS (self);
  LostraveCoreSchemaTypeAttr *attr = attr_of (klass);
  const gchar *table = lostrave_core_class_get_table (klass);
  const gchar *up = attr != NULL ? column_of (klass, attr->property_up) : NULL;
  if (table == NULL || up == NULL)
    return FALSE;
  return _lostrave_tree_exists (lorq, table, up, rootid, id);
}

gboolean
lostrave_object_is_in_parent_tree (LostraveObject *self, guint rootid, guint id)
{
  g_return_val_if_fail (self != NULL, FALSE);
  LostraveConnection *lorq = LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
  if (lorq == NULL)
    {
      g_warning ("Object has no connection pointer!");
      return FALSE;
    }
  gpointer klass = G_OBJECT_GET_CLASS (self);
  LostraveCoreSchemaTypeAttr *attr = attr_of (klass);
  gpointer parent = attr != NULL ? class_named (attr->parent) : NULL;
  if (parent == NULL)
    return FALSE;
  const gchar *link
      = column_of (klass, attr->property_parent != NULL ? attr->property_parent : attr->property_up);
  guint parent_id = 0;
  if (link == NULL || !column_of_id (lorq, lostrave_core_class_get_table (klass), link, id, &parent_id))
    parent_id = 0;
  LostraveCoreSchemaTypeAttr *pattr = attr_of (parent);
  const gchar *ptable = lostrave_core_class_get_table (parent);
  const gchar *pup = pattr != NULL ? column_of (parent, pattr->property_up) : NULL;
  if (ptable == NULL || pup == NULL || parent_id == 0)
    return FALSE;
  return parent_id == rootid || _lostrave_tree_exists (lorq, ptable, pup, rootid, parent_id);
}

gboolean
lostrave_schema_object_tree_is_in_tree (LostraveObject *self, LostraveObject *parent)
{
  g_return_val_if_fail (self != NULL && parent != NULL, FALSE);
  guint id = 0, pid = 0;
  if (g_object_class_find_property (G_OBJECT_GET_CLASS (self), "id") == NULL
      || g_object_class_find_property (G_OBJECT_GET_CLASS (parent), "id") == NULL)
    return FALSE;
  g_object_get (self, "id", &id, NULL);
  g_object_get (parent, "id", &pid, NULL);
  if (id == 0)
    return FALSE;
  const gchar *parent_name = lostrave_schema_object_tree_get_parent_name (self);
  if (parent_name != NULL)
    {
      if (!g_str_equal (G_OBJECT_TYPE_NAME (parent), parent_name))
        return FALSE;
      return lostrave_object_is_in_parent_tree (self, pid, id);
    }
  return lostrave_object_is_in_tree (self, pid, id);
}

LostraveObject *
lostrave_schema_object_tree_get_parent_object (LostraveObject *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  LostraveConnection *lorq = LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
  g_return_val_if_fail (lorq != NULL, NULL);
  gpointer klass = G_OBJECT_GET_CLASS (self);
  LostraveCoreSchemaTypeAttr *attr = attr_of (klass);
  if (attr == NULL)
    return NULL;
  struct {
    const gchar *property;
    gpointer target;
  } links[2] = { { attr->property_up, NULL }, { attr->property_parent, class_named (attr->parent) } };
  if (links[0].property != NULL)
    {
      LostraveCoreSchemaTypePropertyAttr *prop
          = lostrave_core_class_get_property_attr (klass, links[0].property);
      if (prop == NULL || !prop->is_link)
        return NULL;
      links[0].target = class_named (prop->link);
    }
  for (auto &l : links)
    {
      GParamSpec *spec
          = l.property != NULL ? g_object_class_find_property (G_OBJECT_CLASS (klass), l.property) : NULL;
      if (spec == NULL || l.target == NULL)
        continue;
      GValue v = G_VALUE_INIT;
      g_value_init (&v, spec->value_type);
      lostrave_core_object_read_property (G_OBJECT (self), l.property, &v);
      LostraveObject *parent = load_linked (lorq, l.target, &v);
      g_value_unset (&v);
      if (parent != NULL)
        return parent;
    }
  return NULL;
}

LostraveObject **
lostrave_schema_object_tree_list_objects (LostraveObject *self, guint *n_objects)
{
  g_return_val_if_fail (self != NULL, NULL);
  LostraveConnection *lorq = LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
  g_return_val_if_fail (lorq != NULL, NULL);
  guint dummy = 0;
  if (n_objects == NULL)
    n_objects = &dummy;
  *n_objects = 0;
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  gpointer klass = G_OBJECT_GET_CLASS (self);
  LostraveCoreSchemaTypeAttr *attr = attr_of (klass);
  if (attr == NULL || attr->property_up == NULL || attr->primary == NULL)
    return NULL;
  GParamSpec *pspec = g_object_class_find_property (G_OBJECT_CLASS (klass), attr->primary);
  if (pspec == NULL)
    return NULL;
  GValue v = G_VALUE_INIT;
  g_value_init (&v, pspec->value_type);
  lostrave_core_object_read_property (G_OBJECT (self), attr->primary, &v);
  if ((G_VALUE_HOLDS_UINT (&v) && g_value_get_uint (&v) == 0)
      || g_object_class_find_property (G_OBJECT_CLASS (klass), attr->property_up) == NULL)
    {
      g_value_unset (&v);
      report (lorq, LORQ_ERR_NOT_EXISTS, NULL);
      return NULL;
    }
  LostraveObject **found
      = objects_linking (lorq, G_OBJECT_TYPE_NAME (self), attr->property_up, &v, n_objects);
  g_value_unset (&v);
  return found;
}

LostraveObject **
lostrave_schema_object_tree_list_children_objects (
    LostraveObject *self, const gchar *classname, guint *n_objects)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (classname != NULL, NULL);
  LostraveConnection *lorq = LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
  g_return_val_if_fail (lorq != NULL, NULL);
  guint dummy = 0;
  if (n_objects == NULL)
    n_objects = &dummy;
  *n_objects = 0;
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  gpointer klass = G_OBJECT_GET_CLASS (self);
  LostraveCoreSchemaTypeAttr *attr = attr_of (klass);
  if (attr == NULL || attr->children == NULL)
    {
      report (lorq, LORQ_ERR_NOT_EXISTS, NULL);
      return NULL;
    }
  if (g_slist_find_custom (attr->children, classname, (GCompareFunc) g_strcmp0) == NULL)
    {
      report (lorq, LORQ_ERR_NOT_EXISTS, NULL);
      g_debug ("Child type (%s) is not a child type of (%s)", classname, G_OBJECT_TYPE_NAME (self));
      return NULL;
    }
  gpointer child = class_named (classname);
  LostraveCoreSchemaTypeAttr *cattr = attr_of (child);
  if (cattr == NULL || cattr->property_parent == NULL)
    {
      report (lorq, LORQ_ERR_NOT_EXISTS, NULL);
      return NULL;
    }
  GParamSpec *pspec
      = attr->primary != NULL ? g_object_class_find_property (G_OBJECT_CLASS (klass), attr->primary) : NULL;
  if (pspec == NULL)
    return NULL;
  GValue v = G_VALUE_INIT;
  g_value_init (&v, pspec->value_type);
  lostrave_core_object_read_property (G_OBJECT (self), attr->primary, &v);
  LostraveObject **found = objects_linking (lorq, classname, cattr->property_parent, &v, n_objects);
  g_value_unset (&v);
  return found;
}

LostraveObject *
lostrave_schema_object_factory_get_object_by_guid (LostraveConnection *lorq, const gchar *guid)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (guid != NULL, NULL);
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  if (!lostrave_is_guid (guid))
    {
      report (lorq, LORQ_ERR_NOT_EXISTS, NULL);
      return NULL;
    }
  gchar *type = NULL;
  guint action = 0;
  if (!lokanter_record (lorq, guid, &type, &action))
    {
      report (lorq, LORQ_ERR_NOT_EXISTS, "Object doesn't exist");
      return NULL;
    }
  if (type == NULL || *type == '\0')
    {
      g_warning ("Database inconsistency!. Expected classname string in lokanter typename (%s)", guid);
      g_free (type);
      return NULL;
    }
  LostraveObject *o = NULL;
  if (action == LOSTRAVE_OBJECT_ACTION_DELETE)
    report (lorq, LORQ_ERR_OBJECT_DELETED, NULL);
  else if (action == LOSTRAVE_OBJECT_ACTION_PURGE)
    report (lorq, LORQ_ERR_OBJECT_PURGED, NULL);
  else
    {
      GValue v = G_VALUE_INIT;
      g_value_init (&v, G_TYPE_STRING);
      g_value_set_string (&v, guid);
      o = lostrave_object_new (lorq, type, &v);
      g_value_unset (&v);
      if (o == NULL)
        report (lorq, LORQ_ERR_NOT_EXISTS, NULL);
    }
  g_free (type);
  return o;
}

namespace {
// The id of the row of KLASS named NAME under PARENT_ID (through the
// parent link first, then the up link); 0 when there is none.
guint
id_by_name (LostraveConnection *lorq, gpointer klass, const gchar *name, guint parent_id)
{
  LostraveCoreSchemaTypeAttr *attr = attr_of (klass);
  const gchar *unique = column_of (klass, attr->unique_name != NULL ? attr->unique_name : "name");
  const gchar *table = lostrave_core_class_get_table (klass);
  const gchar *deleted = lostrave_core_object_get_deleted_field (klass);
  if (unique == NULL || table == NULL)
    return 0;
  for (const gchar *link : { attr->property_parent, attr->property_up })
    {
      const gchar *lcol = column_of (klass, link);
      if (lcol == NULL)
        continue;
      gchar *t = quote (lorq, table), *u = quote (lorq, unique), *l = quote (lorq, lcol);
      gchar *d = deleted != NULL ? quote (lorq, deleted) : NULL;
      gchar *sql
          = g_strdup_printf ("SELECT id FROM %s WHERE %s = ##name::string AND %s = ##parent::guint%s%s%s", t,
              u, l, d != NULL ? " AND " : "", d != NULL ? d : "", d != NULL ? " = FALSE" : "");
      g_free (t);
      g_free (u);
      g_free (l);
      g_free (d);
      GValue n = G_VALUE_INIT, p = G_VALUE_INIT;
      g_value_init (&n, G_TYPE_STRING);
      g_value_set_string (&n, name);
      g_value_init (&p, G_TYPE_UINT);
      g_value_set_uint (&p, parent_id);
      const gchar *names[] = { "name", "parent", NULL };
      const GValue *values[] = { &n, &p };
      GdaDataModel *model = lostrave_core_query_select_bound (lorq, sql, names, values);
      g_free (sql);
      g_value_unset (&n);
      g_value_unset (&p);
      guint id = 0;
      if (model != NULL)
        to_uint (gda_data_model_get_value_at (model, 0, 0, NULL), &id);
      g_clear_object (&model);
      if (id != 0)
        return id;
    }
  return 0;
}
} // namespace

LostraveObject *
lostrave_schema_object_factory_get_object_by_path (
    LostraveConnection *lorq, const gchar *classname, const gchar *path)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (classname != NULL, NULL);
  g_return_val_if_fail (path != NULL, NULL);
  gpointer named = class_named (classname);
  if (named == NULL)
    {
      g_warning ("Invalid '%s' classname. Expected LostraveDBObject derived one", classname);
      return NULL;
    }
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  if (g_str_has_prefix (path, "//"))
    g_warning ("Empty element in object's path '%s'", path);
  gchar *full = path[0] == '/' ? g_strdup (path) : g_strconcat ("/", path, NULL);
  gchar **parts = g_strsplit (full, "/", -1);
  g_free (full);
  // The class chain from the topmost parent class down to the named one;
  // bounded by the number of classes, so a loop in the schema ends.
  GPtrArray *chain = g_ptr_array_new ();
  for (gpointer k = named; k != NULL && chain->len < 64; k = class_named (attr_of (k)->parent))
    {
      if (g_ptr_array_find (chain, k, NULL))
        break;
      g_ptr_array_insert (chain, 0, k);
    }
  LostraveObject *result = NULL;
  guint parent_id = 0, level = 0;
  gchar **name = parts + 1;
  while (*name != NULL && level < chain->len)
    {
      gpointer k = chain->pdata[level];
      LostraveCoreSchemaTypeAttr *attr = attr_of (k);
      if (attr->property_parent == NULL && attr->property_up == NULL)
        {
          gchar *text = g_strdup_printf ("%s doesn't support tree functionality", G_OBJECT_CLASS_NAME (k));
          report (lorq, LORQ_ERR_INTERNAL, text);
          g_free (text);
          break;
        }
      if (g_object_class_find_property (G_OBJECT_CLASS (k), "name") == NULL
          || g_object_class_find_property (G_OBJECT_CLASS (k), "id") == NULL)
        {
          gchar *text
              = g_strdup_printf ("%s class has no 'name' or 'id' member registered", G_OBJECT_CLASS_NAME (k));
          report (lorq, LORQ_ERR_INTERNAL, text);
          g_free (text);
          break;
        }
      guint id = id_by_name (lorq, k, *name, parent_id);
      if (id != 0 && name[1] == NULL)
        {
          GValue v = G_VALUE_INIT;
          g_value_init (&v, G_TYPE_UINT);
          g_value_set_uint (&v, id);
          result = lostrave_object_new (lorq, G_OBJECT_CLASS_NAME (k), &v);
          g_value_unset (&v);
          break;
        }
      if (id != 0)
        {
          parent_id = id;
          name++;
          continue;
        }
      level++;
      if (level >= chain->len)
        report (lorq, LORQ_ERR_NOT_EXISTS, NULL);
    }
  g_ptr_array_free (chain, TRUE);
  g_strfreev (parts);
  return result;
}

gboolean
lostrave_schema_object_factory_object_undelete (LostraveConnection *lorq, const gchar *guid)
{
  g_return_val_if_fail (lorq != NULL, FALSE);
  g_return_val_if_fail (guid != NULL, FALSE);
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  gchar *type = NULL;
  guint action = 0;
  if (!lokanter_record (lorq, guid, &type, &action))
    return report (lorq, LORQ_ERR_NOT_EXISTS, "Object doesn't exist");
  gboolean ok = TRUE;
  if (action == LOSTRAVE_OBJECT_ACTION_DELETE)
    {
      gpointer klass = class_named (type);
      const gchar *deleted = klass != NULL ? lostrave_core_object_get_deleted_field (klass) : NULL;
      if (deleted == NULL)
        {
          gchar *text = g_strdup_printf (
              "Object identified by %s guid doesn't provide 'metadata' or 'deleted' property", guid);
          ok = report (lorq, LORQ_ERR_INVALID_PROPERTY, text);
          g_free (text);
        }
      else
        {
          gchar *t = quote (lorq, lostrave_core_class_get_table (klass)), *d = quote (lorq, deleted);
          gchar *sql
              = g_strdup_printf ("UPDATE %s SET %s = ##deleted::gboolean WHERE guid = ##guid::string", t, d);
          g_free (t);
          g_free (d);
          gint rows = lostrave_core_query_execute_statement (
              lorq, sql, FALSE, "deleted", "FALSE", "guid", guid, NULL);
          g_free (sql);
          gchar *now = lostrave_core_lokanter_now ();
          gint lrows
              = rows > 0 ? lostrave_core_query_execute_statement (lorq,
                    "UPDATE lokanter SET object_action = ##action::guint, " LOSTRAVE_LOKANTER_DATE_COLUMN
                    " = ##date::string WHERE guid = ##guid::string",
                    FALSE, "action", "4", "date", now, "guid", guid, NULL)
                         : 0;
          g_free (now);
          if (rows <= 0 || lrows <= 0)
            ok = report (lorq, LORQ_ERR_INTERNAL, NULL);
        }
    }
  else if (action == LOSTRAVE_OBJECT_ACTION_PURGE)
    ok = report (lorq, LORQ_ERR_OBJECT_PURGED, NULL);
  else if (action == LOSTRAVE_OBJECT_ACTION_NONE)
    {
      gchar *text = g_strdup_printf ("Object identified by %s guid is not deleted", guid);
      ok = report (lorq, LORQ_ERR_USER_MESSAGE, text);
      g_free (text);
    }
  g_free (type);
  return ok;
}

LostraveObject *
lostrave_schema_object_factory_create_object (
    LostraveConnection *lorq, const gchar *classname, const GValue *value)
{
  return lostrave_object_new (lorq, classname, value);
}

gboolean
lostrave_object_get_by_path (LostraveObject *self, const gchar *path)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (path != NULL, FALSE);
  LostraveConnection *lorq = LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
  g_return_val_if_fail (lorq != NULL, FALSE);
  LostraveObject *found
      = lostrave_schema_object_factory_get_object_by_path (lorq, G_OBJECT_TYPE_NAME (self), path);
  if (found == NULL)
    return FALSE;
  _object_copy_properties (G_OBJECT (found), G_OBJECT (self));
  LOSTRAVE_DBOBJECT (self)->dbpriv->is_in_storage = TRUE;
  g_object_unref (found);
  return TRUE;
}
