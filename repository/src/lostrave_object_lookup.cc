// The reading side of schema objects: making them by class name, loading
// them by id or GUID, their parents and dependents, and small accessors.
#include <xevostra/lostrave_object.h>

#include "lostrave_core_dbus.h"
#include "lostrave_core_metadata.h"
#include "lostrave_core_object_parameter.h"
#include "lostrave_core_query.h"
#include "lostrave_core_workspace.h"
#include "lostrave_private.h"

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

const gchar *
detail (const GError *error)
{
  return error != NULL && error->message != NULL ? error->message : "Unknown reason";
}

LostraveObject *
empty_object (LostraveConnection *lorq, GType type)
{
  return LOSTRAVE_OBJECT (g_object_new (type, "connection", lorq, NULL));
}

// Loads the one record of the object's class whose NAME equals VALUE.
gboolean
load_into (LostraveObject *self, const gchar *name, const GValue *value)
{
  LostraveConnection *lorq = LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
  LostraveDBObject *target = LOSTRAVE_DBOBJECT (self);
  GError *error = NULL;
  if (!lostrave_core_query_get_object (
          lorq, G_OBJECT_TYPE_NAME (self), &target, FALSE, &error, name, value, NULL))
    {
      report (lorq, LORQ_ERR_NOT_EXISTS, detail (error));
      g_clear_error (&error);
      return FALSE;
    }
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  lostrave_core_dbus_notify (G_OBJECT (self), "get");
  return TRUE;
}

// The integer or GUID VALUE of a link, loaded into a new object of TYPE.
LostraveObject *
load_link (LostraveConnection *lorq, GType type, const GValue *value)
{
  LostraveObject *linked = empty_object (lorq, type);
  gboolean ok = FALSE;
  if (G_VALUE_HOLDS_UINT (value))
    ok = lostrave_object_get_by_id (linked, g_value_get_uint (value));
  else if (G_VALUE_HOLDS_INT (value))
    ok = lostrave_object_get_by_id (linked, (guint) MAX (g_value_get_int (value), 0));
  else if (G_VALUE_HOLDS_STRING (value) && g_value_get_string (value) != NULL)
    ok = lostrave_object_get_by_guid (linked, g_value_get_string (value));
  else
    ok = lostrave_object_get_by_id (linked, 0);
  if (!ok)
    g_clear_object (&linked);
  return linked;
}

gboolean
link_value_is_set (const GValue *v)
{
  if (G_VALUE_HOLDS_UINT (v))
    return g_value_get_uint (v) != 0;
  if (G_VALUE_HOLDS_INT (v))
    return g_value_get_int (v) != 0;
  if (G_VALUE_HOLDS_STRING (v))
    return g_value_get_string (v) != NULL;
  return FALSE;
}
} // namespace

LostraveObject *
lostrave_object_new (LostraveConnection *lorq, const gchar *classname, const GValue *value)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (classname != NULL, NULL);
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  GType type = g_type_from_name (classname);
  if (type == 0 || !g_type_is_a (type, LOSTRAVE_TYPE_OBJECT) || G_TYPE_IS_ABSTRACT (type))
    return NULL;
  if (value == NULL || G_VALUE_TYPE (value) == G_TYPE_NONE || !G_IS_VALUE (value))
    return empty_object (lorq, type);
  const gchar *property = NULL;
  const gchar *invalid = "Invalid value. Expected NULL, valid guid or valid, positive integer";
  if (G_VALUE_HOLDS_UINT (value))
    {
      if (g_value_get_uint (value) == 0)
        return empty_object (lorq, type);
      property = "id";
    }
  else if (G_VALUE_HOLDS_INT (value))
    {
      gint n = g_value_get_int (value);
      if (n == 0)
        return empty_object (lorq, type);
      if (n < 0)
        {
          report (lorq, LORQ_ERR_INVALID_PROPERTY_VALUE, invalid);
          return NULL;
        }
      property = "id";
    }
  else if (G_VALUE_HOLDS_STRING (value))
    {
      const gchar *text = g_value_get_string (value);
      if (text == NULL || *text == '\0')
        return empty_object (lorq, type);
      if (!lostrave_is_guid (text))
        {
          report (lorq, LORQ_ERR_INVALID_PROPERTY_VALUE, invalid);
          return NULL;
        }
      property = "guid";
    }
  else
    {
      g_warning ("Expected value of string or integer type");
      return NULL;
    }
  LostraveDBObject *found = NULL;
  GError *error = NULL;
  if (!lostrave_core_query_get_object (lorq, classname, &found, FALSE, &error, property, value, NULL))
    {
      report (lorq, LORQ_ERR_INTERNAL, detail (error));
      g_clear_error (&error);
      return NULL;
    }
  if (found == NULL)
    {
      report (lorq, LORQ_ERR_NOT_EXISTS, NULL);
      return NULL;
    }
  lostrave_core_dbus_notify (G_OBJECT (found), "get");
  return LOSTRAVE_OBJECT (found);
}

LostraveObject *
lostrave_object_factory (LostraveConnection *lorq, const gchar *classname, const GValue *value)
{
  return lostrave_object_new (lorq, classname, value);
}

gboolean
lostrave_object_get_by_id (LostraveObject *self, guint id)
{
  g_return_val_if_fail (self != NULL, FALSE);
  LostraveConnection *lorq = LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
  g_return_val_if_fail (lorq != NULL, FALSE);
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  GParamSpec *spec = g_object_class_find_property (G_OBJECT_GET_CLASS (self), "id");
  if (spec == NULL)
    {
      report (lorq, LORQ_ERR_INTERNAL, NULL);
      g_warning ("Primary property id not found for object's klass '%s'", G_OBJECT_TYPE_NAME (self));
      return FALSE;
    }
  g_return_val_if_fail (spec->value_type == G_TYPE_UINT, FALSE);
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_UINT);
  g_value_set_uint (&v, id);
  gboolean ok = load_into (self, "id", &v);
  g_value_unset (&v);
  return ok;
}

gboolean
lostrave_object_get_by_guid (LostraveObject *self, const gchar *guid)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (guid != NULL, FALSE);
  LostraveConnection *lorq = LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
  g_return_val_if_fail (lorq != NULL, FALSE);
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  gpointer klass = G_OBJECT_GET_CLASS (self);
  if (lostrave_core_class_get_type_attr (klass) == NULL || lostrave_core_class_get_table (klass) == NULL)
    {
      g_warning ("Object '%s' has no table or storage defined!", G_OBJECT_TYPE_NAME (self));
      return report (lorq, LORQ_ERR_NOT_EXISTS, NULL);
    }
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  g_value_set_string (&v, guid);
  gboolean ok = load_into (self, "guid", &v);
  g_value_unset (&v);
  return ok;
}

LostraveObject *
lostrave_object_get_parent (LostraveObject *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  LostraveConnection *lorq = LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
  g_return_val_if_fail (lorq != NULL, NULL);
  gpointer klass = G_OBJECT_GET_CLASS (self);
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (klass);
  if (attr == NULL)
    return NULL;
  const gchar *up = attr->property_up;
  GParamSpec *uspec = up != NULL ? g_object_class_find_property (G_OBJECT_CLASS (klass), up) : NULL;
  if (uspec != NULL)
    {
      LostraveCoreSchemaTypePropertyAttr *prop = lostrave_core_class_get_property_attr (klass, up);
      if (prop == NULL || !prop->is_link || prop->link == NULL)
        return NULL;
      GType linked = g_type_from_name (prop->link);
      if (linked == 0)
        return NULL;
      GValue v = G_VALUE_INIT;
      g_value_init (&v, uspec->value_type);
      lostrave_core_object_read_property (G_OBJECT (self), up, &v);
      LostraveObject *parent = NULL;
      gboolean set = link_value_is_set (&v);
      if (set)
        parent = load_link (lorq, linked, &v);
      g_value_unset (&v);
      if (set)
        return parent;
    }
  const gchar *parent_prop = attr->property_parent;
  GParamSpec *pspec
      = parent_prop != NULL ? g_object_class_find_property (G_OBJECT_CLASS (klass), parent_prop) : NULL;
  GType parent_type = attr->parent != NULL ? g_type_from_name (attr->parent) : 0;
  if (pspec == NULL || parent_type == 0)
    return NULL;
  GValue v = G_VALUE_INIT;
  g_value_init (&v, pspec->value_type);
  lostrave_core_object_read_property (G_OBJECT (self), parent_prop, &v);
  LostraveObject *parent = load_link (lorq, parent_type, &v);
  g_value_unset (&v);
  return parent;
}

gboolean
lostrave_object_has_dependents (LostraveObject *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  if (lostrave_core_object_has_dependents (G_OBJECT (self), G_OBJECT_TYPE_NAME (self)))
    return TRUE;
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (G_OBJECT_GET_CLASS (self));
  for (GSList *l = attr != NULL ? attr->children : NULL; l != NULL; l = l->next)
    if (lostrave_core_object_has_dependents (G_OBJECT (self), (const gchar *) l->data))
      return TRUE;
  // Parameters and attachments of the object.
  LostraveConnection *lorq = LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
  const gchar *guid = LOSTRAVE_DBOBJECT (self)->dbpriv->guid;
  if (lorq == NULL || guid == NULL)
    return FALSE;
  for (const gchar *owned : { "lostrave_parameter", "lostrave_attachment" })
    {
      GType type = g_type_from_name (owned);
      gpointer klass = type != 0 ? g_type_class_peek (type) : NULL;
      const gchar *table = klass != NULL ? lostrave_core_class_get_table (klass) : NULL;
      if (table == NULL || !lostrave_core_table_exists (lorq, table))
        continue;
      if (lostrave_core_object_has_parameters (lorq, owned, guid))
        return TRUE;
    }
  return FALSE;
}

void
lostrave_object_set_connection (LostraveObject *self, LostraveConnection *lorq)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (lorq != NULL);
  if (LOSTRAVE_DBOBJECT (self)->dbpriv->lorq == NULL)
    lostrave_core_object_class_set_lostrave (lorq, G_OBJECT (self));
}

LostraveConnection *
lostrave_object_get_connection (LostraveObject *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  LostraveDBObjectClass *klass = LOSTRAVE_DBOBJECT_GET_CLASS (self);
  return klass->get_connection != NULL ? klass->get_connection (LOSTRAVE_DBOBJECT (self)) : NULL;
}

LostraveWorkspace *
lostrave_object_get_workspace (LostraveObject *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  LostraveConnection *lorq = LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
  guint id = self->priv->ws_id;
  if (id == 0 || lorq == NULL || lorq->priv->workspace_model == NULL)
    return NULL;
  gint row = -1;
  if (lostrave_core_workspace_get_value_by_id (lorq, LOSTRAVE_WS_COL_ID, id, &row) == NULL || row < 0)
    return NULL;
  LostraveWorkspace *ws = lostrave_workspace_new ();
  LostraveCoreDBObjectPrivate *rec = LOSTRAVE_DBOBJECT_GET_CLASS (ws)->dbpriv;
  rec->set_from_row (G_OBJECT (ws), lorq->priv->workspace_model, row);
  return ws;
}

GValue *
lostrave_object_get_schema_property (LostraveObject *self, const gchar *name)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (name != NULL, NULL);
  GParamSpec *spec = g_object_class_find_property (G_OBJECT_GET_CLASS (self), name);
  if (spec == NULL)
    return NULL;
  GValue *v = g_new0 (GValue, 1);
  g_value_init (v, spec->value_type);
  g_object_get_property (G_OBJECT (self), name, v);
  return v;
}

void
lostrave_object_set_schema_property (LostraveObject *self, const gchar *name, const GValue *value)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (name != NULL);
  g_return_if_fail (value != NULL);
  g_object_set_property (G_OBJECT (self), name, value);
}

void
_object_copy_properties (GObject *src, GObject *dest)
{
  g_return_if_fail (src != NULL);
  g_return_if_fail (dest != NULL);
  if (LOSTRAVE_IS_OBJECT (src) && LOSTRAVE_IS_OBJECT (dest))
    {
      LostraveDBObjectPrivate *d = LOSTRAVE_DBOBJECT (dest)->dbpriv;
      g_free (d->guid);
      d->guid = g_strdup (LOSTRAVE_DBOBJECT (src)->dbpriv->guid);
    }
  guint n = 0;
  GParamSpec **specs = g_object_class_list_properties (G_OBJECT_GET_CLASS (src), &n);
  for (guint i = 0; i < n; i++)
    {
      GParamSpec *spec = specs[i];
      if (g_str_equal (spec->name, "connection") || g_str_equal (spec->name, "guid")
          || !(spec->flags & G_PARAM_READABLE))
        continue;
      GValue v = G_VALUE_INIT;
      g_value_init (&v, spec->value_type);
      lostrave_core_object_read_property (src, spec->name, &v);
      if (G_VALUE_HOLDS_OBJECT (&v))
        {
          auto *value = (GObject *) g_value_get_object (&v);
          GObject *dest_md = LOSTRAVE_IS_DBOBJECT (dest) ? LOSTRAVE_DBOBJECT (dest)->dbpriv->metadata : NULL;
          if (value != NULL && LOSTRAVE_IS_METADATA (value) && LOSTRAVE_IS_DBOBJECT (src)
              && value == LOSTRAVE_DBOBJECT (src)->dbpriv->metadata && dest_md != NULL)
            lostrave_core_metadata_copy_properties (LOSTRAVE_METADATA (value), LOSTRAVE_METADATA (dest_md));
        }
      else if ((spec->flags & G_PARAM_WRITABLE) && !(spec->flags & G_PARAM_CONSTRUCT_ONLY)
               && g_object_class_find_property (G_OBJECT_GET_CLASS (dest), spec->name) != NULL)
        lostrave_core_object_write_property (dest, spec->name, &v);
      g_value_unset (&v);
    }
  g_free (specs);
}
