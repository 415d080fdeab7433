// The base class of stored objects: connection, GUID, held result row.
#include "lostrave_core_dbobject.h"

#include <libgda/providers-support/gda-data-select-priv.h>

namespace {
enum {
  PROP_0,
  PROP_CONNECTION
};

gpointer parent_class = NULL;
// The private part lives in the instance: one allocation per object, not
// two (objects are made one per row of a result).
gint private_offset = 0;
// The connection of the object lostrave_core_dbobject_new is making on
// this thread, taken by the object's instance initialisation.
thread_local LostraveConnection *connection_for_new = NULL;

// The class's own handlers are given its instances only: they cast without
// a type check (an object is made and released for every row of a
// result).
void
dbobject_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  auto *self = (LostraveDBObject *) object;
  if (id != PROP_CONNECTION)
    {
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      return;
    }
  // GObject gives a value of the property's type, the default NULL for
  // every object made without one: no check of the value's type.
  auto *obj = (GObject *) g_value_peek_pointer (value);
  if (obj == NULL || !LOSTRAVE_IS_CONNECTION (obj))
    return;
  // The connection clears the pointer when it goes away. Not a weak
  // reference: dropping one of those searches every weak reference of the
  // connection, which made releasing N objects cost N^2.
  lostrave_core_dbobject_hold_connection (self->dbpriv, (LostraveConnection *) obj);
}

void
dbobject_get_property (GObject *object, guint id, GValue *, GParamSpec *pspec)
{
  if (id != PROP_CONNECTION)
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

void
dbobject_dispose (GObject *object)
{
  LostraveDBObjectPrivate *priv = ((LostraveDBObject *) object)->dbpriv;
  g_clear_object (&priv->datamodel);
  priv->columns = NULL;
  priv->stored_row = NULL;
  priv->row = -1;
  g_clear_object (&priv->metadata);
  lostrave_core_dbobject_hold_connection (priv, NULL);
  ((GObjectClass *) parent_class)->dispose (object);
}

void
dbobject_finalize (GObject *object)
{
  g_free (((LostraveDBObject *) object)->dbpriv->guid);
  ((GObjectClass *) parent_class)->finalize (object);
}

LostraveConnection *
dbobject_get_connection (LostraveDBObject *self)
{
  g_assert (self != NULL);
  return self->dbpriv->lorq;
}

void
dbobject_class_init (gpointer klass, gpointer)
{
  parent_class = g_type_class_peek_parent (klass);
  g_type_class_adjust_private_offset (klass, &private_offset);
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = dbobject_set_property;
  oc->get_property = dbobject_get_property;
  oc->dispose = dbobject_dispose;
  oc->finalize = dbobject_finalize;
  LostraveDBObjectClass *dc = (LostraveDBObjectClass *) klass;
  dc->get_connection = dbobject_get_connection;
  LostraveCoreDBObjectPrivate *rec = lostrave_core_dbobject_private_new ();
  rec->set_from_data_model = _lostrave_dbobject_set_from_data_model;
  rec->get_property = _lostrave_dbobject_get_property;
  rec->set_property = _lostrave_dbobject_set_property;
  lostrave_core_dbobject_install_statement_getters (rec);
  rec->add_fields_to_select_statement = _add_fields_to_select_statement;
  dc->dbpriv = rec;
  g_object_class_install_property (oc, PROP_CONNECTION,
      g_param_spec_object ("connection", "", "", LOSTRAVE_TYPE_CONNECTION,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY)));
}

void
dbobject_instance_init (GTypeInstance *instance, gpointer klass)
{
  LostraveDBObject *self = (LostraveDBObject *) instance;
  self->dbpriv = (LostraveDBObjectPrivate *) G_STRUCT_MEMBER_P (instance, private_offset);
  self->dbpriv->row = -1;
  LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) klass)->dbpriv;
  self->dbpriv->storage_data = rec != NULL ? rec->storage_data : NULL;
  if (LostraveConnection *lorq = connection_for_new)
    {
      // Taken at once, so that objects the initialisation or construction
      // of this one makes do not take it too.
      connection_for_new = NULL;
      lostrave_core_dbobject_hold_connection (self->dbpriv, lorq);
    }
}

bool
is_gda_null (const GValue *v)
{
  return v == NULL || G_VALUE_TYPE (v) == GDA_TYPE_NULL || G_VALUE_TYPE (v) == 0;
}
} // namespace

GType
lostrave_dbobject_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveDBObjectClass), NULL, NULL, dbobject_class_init, NULL, NULL,
        sizeof (LostraveDBObject), 0, dbobject_instance_init, NULL };
      GType t = g_type_register_static (G_TYPE_OBJECT, "LostraveDBObject", &info, G_TYPE_FLAG_ABSTRACT);
      private_offset = g_type_add_instance_private (t, sizeof (LostraveDBObjectPrivate));
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

LostraveDBObject *
lostrave_core_dbobject_new (GType type, LostraveConnection *lorq)
{
  // The class is made first, so that objects its initialisation may make
  // do not take the connection.
  if (G_UNLIKELY (g_type_class_peek (type) == NULL))
    g_type_class_unref (g_type_class_ref (type));
  connection_for_new = lorq;
  auto *object = (LostraveDBObject *) g_object_new (type, NULL);
  connection_for_new = NULL;
  return object;
}

gboolean
lostrave_core_storage_call_ok (LostraveConnection *lorq, gpointer klass, const gchar *caller)
{
  if (lorq != NULL && klass != NULL)
    return TRUE;
  g_critical ("%s: connection and class are required", caller);
  return FALSE;
}

LostraveCoreDBObjectPrivate *
lostrave_core_dbobject_private_new (void)
{
  return g_new0 (LostraveCoreDBObjectPrivate, 1);
}

GParamSpec **
lostrave_core_dbobject_class_list_properties (gpointer klass, guint *n_props)
{
  g_return_val_if_fail (klass != NULL, NULL);
  LostraveCoreSchemaTypeAttr *type = lostrave_core_class_get_type_attr (klass);
  if (type == NULL)
    return NULL;
  guint n = g_slist_length (type->_properties_list);
  if (n_props != NULL)
    *n_props = n;
  if (type->params != NULL && type->num_properties == n)
    return type->params;
  g_free (type->params);
  type->params = g_new0 (GParamSpec *, n + 1);
  guint i = 0;
  for (GSList *l = type->_properties_list; l != NULL; l = l->next)
    type->params[i++] = g_object_class_find_property (G_OBJECT_CLASS (klass), (const gchar *) l->data);
  type->num_properties = n;
  return type->params;
}

void
_lostrave_dbobject_set_from_data_model (LostraveDBObject *self, GdaDataModel *model, gint row, guint column)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (model != NULL);
  g_return_if_fail (row > -1);
  guint n = 0;
  GParamSpec **specs = g_object_class_list_properties (G_OBJECT_GET_CLASS (self), &n);
  // The record's values reach the object whoever may read them.
  LostraveCoreStorageAccess access;
  for (guint i = 1; i < n; i++)
    {
      GParamSpec *spec = specs[i];
      if (!(spec->flags & G_PARAM_WRITABLE) || (spec->flags & G_PARAM_CONSTRUCT_ONLY))
        {
          g_debug ("Ignoring read only property %s \n", spec->name);
          continue;
        }
      gint col = gda_data_model_get_column_index (model, spec->name);
      if (col < 0)
        continue;
      GError *error = NULL;
      const GValue *v = gda_data_model_get_value_at (model, col, row, &error);
      if (v == NULL)
        {
          g_warning ("Failed to get '%s' property value: %s", spec->name,
              error != NULL ? error->message : "Unknown reason");
          g_clear_error (&error);
          continue;
        }
      if (is_gda_null (v) && spec->value_type == G_TYPE_STRING)
        g_object_set (self, spec->name, "", NULL);
      else if (G_VALUE_TYPE (v) == GDA_TYPE_BLOB && G_TYPE_FUNDAMENTAL (spec->value_type) == G_TYPE_STRING)
        {
          const GdaBinary *bin = (const GdaBinary *) gda_value_get_blob (v);
          gchar *text
              = bin != NULL ? g_strndup ((const gchar *) bin->data, bin->binary_length) : g_strdup ("");
          g_object_set (self, spec->name, text, NULL);
          g_free (text);
        }
      else if (!is_gda_null (v))
        {
          GValue dst = G_VALUE_INIT;
          g_value_init (&dst, spec->value_type);
          if (g_value_type_transformable (G_VALUE_TYPE (v), spec->value_type) && g_value_transform (v, &dst))
            lostrave_core_object_write_property (G_OBJECT (self), spec->name, &dst);
          g_value_unset (&dst);
        }
      column++;
    }
  g_free (specs);
  if (self->dbpriv->metadata != NULL && LOSTRAVE_IS_DBOBJECT (self->dbpriv->metadata))
    {
      LostraveCoreDBObjectPrivate *rec = LOSTRAVE_DBOBJECT_GET_CLASS (self->dbpriv->metadata)->dbpriv;
      if (rec != NULL && rec->set_from_data_model != NULL)
        rec->set_from_data_model (LOSTRAVE_DBOBJECT (self->dbpriv->metadata), model, row, column);
    }
}

namespace {
void free_column_cache (gpointer data);
} // namespace

// Every object listed from one result shares its model, and the model's
// columns never change: the indexes found are kept on the model, instead
// of comparing names column by column for each property of each object.
LostraveCoreModelColumns *
lostrave_core_model_column_cache (GdaDataModel *model)
{
  static GQuark quark = g_quark_from_static_string ("lostrave-column-index");
  auto *cache = (LostraveCoreModelColumns *) g_object_get_qdata ((GObject *) model, quark);
  if (cache == NULL)
    {
      cache = g_new0 (LostraveCoreModelColumns, 1);
      cache->by_name = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
      // The rows of a random-access select result that can not be written
      // are fetched once and kept as they are: a value is read from its
      // row, without the checks and look-ups of the data model's generic
      // call around it.
      if (GDA_IS_DATA_SELECT (model))
        {
          GdaDataModelAccessFlags flags = gda_data_model_get_access_flags (model);
          if ((flags & GDA_DATA_MODEL_ACCESS_RANDOM) && !(flags & GDA_DATA_MODEL_ACCESS_WRITE))
            cache->stored = (GdaDataSelect *) model;
        }
      g_object_set_qdata_full ((GObject *) model, quark, cache, free_column_cache);
    }
  return cache;
}

gint
lostrave_core_model_column (LostraveCoreModelColumns *columns, GdaDataModel *model, const gchar *name)
{
  gpointer found = NULL;
  if (g_hash_table_lookup_extended (columns->by_name, name, NULL, &found))
    return GPOINTER_TO_INT (found);
  gint col = gda_data_model_get_column_index (model, name);
  g_hash_table_insert (columns->by_name, g_strdup (name), GINT_TO_POINTER (col));
  return col;
}

GdaRow *
lostrave_core_model_stored_row (LostraveCoreModelColumns *columns, gint row)
{
  return columns->stored != NULL && row >= 0 ? gda_data_select_get_stored_row (columns->stored, row) : NULL;
}

const GValue *
lostrave_core_row_value (GdaRow *row, gint column)
{
  if (column < 0 || column >= gda_row_get_length (row))
    return NULL;
  GValue *v = gda_row_get_value (row, column);
  return gda_row_value_is_valid (row, v) ? v : NULL;
}

const GValue *
lostrave_core_model_value (LostraveCoreModelColumns *columns, GdaDataModel *model, gint column, gint row)
{
  // A row not fetched yet is fetched (and kept) by the model's call.
  GdaRow *r = column >= 0 ? lostrave_core_model_stored_row (columns, row) : NULL;
  if (r != NULL && column < gda_row_get_length (r))
    return lostrave_core_row_value (r, column);
  return gda_data_model_get_value_at (model, column, row, NULL);
}

namespace {
void
free_column_cache (gpointer data)
{
  auto *cache = (LostraveCoreModelColumns *) data;
  for (auto *known : cache->by_spec)
    g_free (known);
  g_hash_table_destroy (cache->by_name);
  g_free (cache);
}

// The column of NAME in the model the object is bound to.
gint
column_index (LostraveDBObjectPrivate *priv, const gchar *name)
{
  LostraveCoreModelColumns *cache
      = priv->columns != NULL ? priv->columns : lostrave_core_model_column_cache (priv->datamodel);
  return lostrave_core_model_column (cache, priv->datamodel, name);
}

// The column of PSPEC's property in the model the object is bound to.
gint
column_for_spec (LostraveDBObjectPrivate *priv, GParamSpec *pspec)
{
  LostraveCoreModelColumns *cache
      = priv->columns != NULL ? priv->columns : lostrave_core_model_column_cache (priv->datamodel);
  auto **slot = &cache->by_spec[(GPOINTER_TO_SIZE (pspec) >> 4) % G_N_ELEMENTS (cache->by_spec)];
  auto *known = (LostraveCoreModelColumns::LostraveCoreSpecColumn *) g_atomic_pointer_get (slot);
  if (known != NULL && known->pspec == pspec)
    return known->column;
  gint column = lostrave_core_model_column (cache, priv->datamodel, pspec->name);
  if (known == NULL)
    {
      auto *found = g_new (LostraveCoreModelColumns::LostraveCoreSpecColumn, 1);
      found->pspec = pspec;
      found->column = column;
      if (!g_atomic_pointer_compare_and_exchange (slot, NULL, found))
        g_free (found);
    }
  return column;
}

// VALUE from the stored value at COL of the object's row, as
// _lostrave_dbobject_get_property answers for property NAME.
gboolean
read_stored (LostraveDBObjectPrivate *priv, gint col, const gchar *name, GValue *value)
{
  if (col < 0)
    return FALSE;
  const GValue *v;
  if (priv->stored_row != NULL && col < gda_row_get_length (priv->stored_row))
    v = lostrave_core_row_value (priv->stored_row, col);
  else
    {
      LostraveCoreModelColumns *cache
          = priv->columns != NULL ? priv->columns : lostrave_core_model_column_cache (priv->datamodel);
      v = lostrave_core_model_value (cache, priv->datamodel, col, priv->row);
    }
  if (v == NULL)
    return FALSE;
  if (!is_gda_null (v))
    {
      if (G_VALUE_TYPE (v) == G_TYPE_STRING && G_VALUE_TYPE (value) == G_TYPE_STRING)
        {
          // Text, the most read: copied without the generic copy's look-ups.
          const gchar *text = g_value_get_string (v);
          g_value_set_string (value, text != NULL ? text : "");
          return TRUE;
        }
      if (G_VALUE_TYPE (v) == G_VALUE_TYPE (value))
        g_value_copy (v, value);
      else
        g_value_transform (v, value);
      if (G_VALUE_HOLDS_STRING (value) && g_value_get_string (value) == NULL)
        g_value_set_string (value, "");
      return TRUE;
    }
  if (G_VALUE_HOLDS_STRING (value))
    {
      g_value_set_string (value, "");
      return TRUE;
    }
  g_warning ("Can not find value for given '%s' property \n", name);
  return FALSE;
}
} // namespace

gboolean
lostrave_core_dbobject_read_stored (LostraveDBObject *self, GParamSpec *pspec, GValue *value)
{
  LostraveDBObjectPrivate *priv = self->dbpriv;
  if (priv->datamodel == NULL)
    return FALSE;
  return read_stored (priv, column_for_spec (priv, pspec), pspec->name, value);
}

gboolean
_lostrave_dbobject_get_property (LostraveDBObject *self, const gchar *name, GValue *value)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (name != NULL, FALSE);
  g_return_val_if_fail (G_IS_VALUE (value), FALSE);
  LostraveDBObjectPrivate *priv = self->dbpriv;
  if (priv->datamodel == NULL)
    return FALSE;
  return read_stored (priv, column_index (priv, name), name, value);
}

gboolean
_lostrave_dbobject_set_property (LostraveDBObject *self, const gchar *name, const GValue *value)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (name != NULL, FALSE);
  g_return_val_if_fail (G_IS_VALUE (value), FALSE);
  LostraveDBObjectPrivate *priv = self->dbpriv;
  if (priv->datamodel == NULL)
    return FALSE;
  gint col = column_index (priv, name);
  if (col < 0)
    return FALSE;
  return gda_data_model_set_value_at (priv->datamodel, col, priv->row, value, NULL);
}
