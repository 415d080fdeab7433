// The collector: selected columns of one class's records in a domain,
// kept as key -> subkey -> value, read through an inner query builder.
#include <xevostra/lostrave_collector.h>

#include "lostrave_core_metadata.h"
#include "lostrave_core_query_builder.h"

struct _LostraveCollectorPrivate {
  gchar *type_name;
  GType type;
  gchar *domain;
  gchar *key;
  GValue *key_value;
  LostraveQueryBuilder *builder;
  gpointer klass;
  GSList *select; /* owned texts, the key expression first */
  GData *keys;    /* key -> GData of subkey -> GValue */
  LostraveConnection *lorq;
};

namespace {
gpointer parent_class = NULL;
const gchar *const KEY_COLUMN = "lostrave_collector_key";
const gchar *const NO_KEY = "Collector's key is not set. Call set_key_property method";

void
free_value (gpointer data)
{
  auto *v = (GValue *) data;
  if (G_IS_VALUE (v))
    g_value_unset (v);
  g_free (v);
}

void
free_subkeys (gpointer data)
{
  auto *list = (GData *) data;
  g_datalist_clear (&list);
}

GValue *
copy_value (const GValue *v)
{
  auto *c = g_new0 (GValue, 1);
  g_value_init (c, G_VALUE_TYPE (v));
  g_value_copy (v, c);
  return c;
}

gboolean
valid_subkey (LostraveCollectorPrivate *p, const gchar *subkey)
{
  if (subkey == NULL)
    return FALSE;
  if (g_object_class_find_property (G_OBJECT_CLASS (p->klass), subkey) != NULL
      && lostrave_core_class_get_property_tablefield (p->klass, subkey) != NULL)
    return TRUE;
  gpointer mk = g_type_class_peek (LOSTRAVE_TYPE_METADATA);
  return mk != NULL && g_object_class_find_property (G_OBJECT_CLASS (mk), subkey) != NULL;
}

// The table, column and owning class of a property path, through a scratch
// constraint bound to the inner builder; NULL when the path is unknown or
// the property is private.
gchar *
select_expression (LostraveCollector *self, const gchar *path, gboolean key)
{
  LostraveCollectorPrivate *p = self->priv;
  LostraveCoreQueryConstraint *c = lostrave_core_query_constraint_new ();
  lostrave_core_query_constraint_set_builder (c, p->builder);
  lostrave_core_query_constraint_set_class (c, p->klass);
  gchar *expr = NULL;
  if (lostrave_core_query_constraint_parse_property (&c, p->klass, path))
    {
      LostraveCoreQueryConstraintPrivate *cp = c->priv;
      LostraveCoreSchemaTypeAttr *owner
          = cp->klass != NULL ? lostrave_core_class_get_type_attr (cp->klass) : NULL;
      if (!lostrave_core_object_property_refuse_private (p->lorq, owner, NULL, cp->propname)
          && cp->left->table != NULL && cp->left->field != NULL)
        {
          GdaConnection *cnc = p->lorq->priv->connection;
          gchar *t = gda_sql_identifier_quote (cp->left->table, cnc, NULL, FALSE, FALSE);
          gchar *col = gda_sql_identifier_quote (cp->left->field, cnc, NULL, FALSE, FALSE);
          gchar *as = key ? g_strdup (KEY_COLUMN)
                          : gda_sql_identifier_quote (cp->propname, cnc, NULL, FALSE, FALSE);
          expr = g_strdup_printf ("%s.%s AS %s", t, col, as);
          g_free (t);
          g_free (col);
          g_free (as);
        }
    }
  g_object_unref (c);
  return expr;
}

// The value of a result cell as the collector keeps it.
GValue *
cell_value (LostraveCollectorPrivate *p, const GValue *cell, const gchar *title)
{
  auto *v = g_new0 (GValue, 1);
  GType t = G_VALUE_TYPE (cell);
  if (t == GDA_TYPE_TIMESTAMP)
    {
      g_value_init (v, LOSTRAVE_TYPE_TIMESTAMP);
      if (!g_value_transform (cell, v))
        {
          g_value_unset (v);
          g_value_init (v, G_TYPE_STRING);
          g_value_take_string (v, gda_value_stringify (cell));
        }
      return v;
    }
  if (t == GDA_TYPE_BLOB || t == GDA_TYPE_BINARY)
    {
      g_value_init (v, G_TYPE_STRING);
      g_value_take_string (v, lostrave_core_query_binary_stringify ((GValue *) cell));
      return v;
    }
  GParamSpec *spec = g_object_class_find_property (G_OBJECT_CLASS (p->klass), title);
  if (spec == NULL)
    {
      gpointer mk = g_type_class_peek (LOSTRAVE_TYPE_METADATA);
      spec = mk != NULL ? g_object_class_find_property (G_OBJECT_CLASS (mk), title) : NULL;
    }
  GType want = t == G_TYPE_STRING || spec == NULL ? G_TYPE_STRING : spec->value_type;
  g_value_init (v, want);
  if (t == want)
    g_value_copy (cell, v);
  else if (t == GDA_TYPE_NULL)
    {
      if (want == G_TYPE_STRING)
        g_value_set_string (v, "");
    }
  else if (!g_value_type_transformable (t, want) || !g_value_transform (cell, v))
    {
      g_value_unset (v);
      g_value_init (v, G_TYPE_STRING);
      g_value_take_string (v, gda_value_stringify (cell));
    }
  return v;
}

void
collector_finalize (GObject *object)
{
  LostraveCollectorPrivate *p = LOSTRAVE_COLLECTOR (object)->priv;
  g_free (p->type_name);
  g_free (p->domain);
  g_free (p->key);
  if (p->key_value != NULL)
    free_value (p->key_value);
  g_clear_object (&p->builder);
  g_slist_free_full (p->select, g_free);
  g_datalist_clear (&p->keys);
  if (p->lorq != NULL)
    lostrave_core_connection_forget (p->lorq, &p->lorq);
  g_free (p);
  G_OBJECT_CLASS (parent_class)->finalize (object);
}

void
collector_class_init (gpointer klass, gpointer)
{
  parent_class = g_type_class_peek_parent (klass);
  G_OBJECT_CLASS (klass)->finalize = collector_finalize;
  auto *cc = (LostraveCollectorClass *) klass;
  cc->set_key_property = lostrave_collector_set_key_property;
  cc->add_value_property = lostrave_collector_add_value_property;
  cc->set = lostrave_collector_set;
  cc->get = lostrave_collector_get;
  cc->get_subkey = lostrave_collector_get_subkey;
  cc->merge = lostrave_collector_merge;
  cc->list_keys = lostrave_collector_list_keys;
  cc->remove_key = lostrave_collector_remove_key;
  cc->add_constraint = lostrave_collector_add_constraint;
  cc->begin_group = lostrave_collector_begin_group;
  cc->end_group = lostrave_collector_end_group;
  cc->add_order = lostrave_collector_add_order;
  cc->set_offset = lostrave_collector_set_offset;
  cc->set_limit = lostrave_collector_set_limit;
  cc->count = lostrave_collector_count;
  cc->execute = lostrave_collector_execute;
}

void
collector_instance_init (GTypeInstance *instance, gpointer)
{
  auto *p = g_new0 (LostraveCollectorPrivate, 1);
  g_datalist_init (&p->keys);
  LOSTRAVE_COLLECTOR (instance)->priv = p;
}

LostraveQueryBuilderClass *
inner (LostraveCollector *self)
{
  return LOSTRAVE_QUERY_BUILDER_CLASS (G_OBJECT_GET_CLASS (self->priv->builder));
}
} // namespace

GType
lostrave_collector_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveCollectorClass), NULL, NULL, collector_class_init, NULL, NULL,
        sizeof (LostraveCollector), 0, collector_instance_init, NULL };
      GType t
          = g_type_register_static (LOSTRAVE_TYPE_QUERY_BUILDER, "LostraveCollector", &info, (GTypeFlags) 0);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

LostraveCollector *
lostrave_collector_new (LostraveConnection *lorq, const gchar *classname, const gchar *domain, GValue *value)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (classname != NULL, NULL);
  g_return_val_if_fail (domain != NULL, NULL);
  g_return_val_if_fail (value != NULL, NULL);
  auto *self = LOSTRAVE_COLLECTOR (g_object_new (LOSTRAVE_TYPE_COLLECTOR, NULL));
  LostraveCollectorPrivate *p = self->priv;
  GType type = g_type_from_name (classname);
  p->builder = lostrave_query_builder_new (lorq, classname);
  gboolean ok = p->builder != NULL;
  if (ok)
    {
      p->klass = g_type_class_peek (type);
      p->lorq = lorq;
      lostrave_core_connection_hold (lorq, &p->lorq);
      ok = lostrave_query_builder_add_constraint (p->builder, domain, "=", value);
    }
  if (ok)
    {
      LostraveCoreQueryConstraint *scratch = lostrave_core_query_constraint_new ();
      lostrave_core_query_constraint_set_builder (scratch, p->builder);
      lostrave_core_query_constraint_set_class (scratch, p->klass);
      ok = lostrave_core_query_constraint_parse_property (&scratch, p->klass, domain);
      g_object_unref (scratch);
    }
  if (G_IS_VALUE (value))
    g_value_unset (value);
  g_free (value);
  if (!ok)
    {
      g_object_unref (self);
      return NULL;
    }
  p->type_name = g_strdup (classname);
  p->type = type;
  p->domain = g_strdup (domain);
  return self;
}

gboolean
lostrave_collector_set_key_property (LostraveCollector *self, const gchar *key, GValue *value)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (key != NULL, FALSE);
  LostraveCollectorPrivate *p = self->priv;
  gchar *expr = select_expression (self, key, TRUE);
  if (expr == NULL)
    {
      if (value != NULL)
        free_value (value);
      return FALSE;
    }
  p->select = g_slist_prepend (p->select, expr);
  g_free (p->key);
  p->key = g_strdup (key);
  if (value != NULL)
    {
      lostrave_query_builder_add_constraint (p->builder, key, "=", value);
      if (p->key_value != NULL)
        free_value (p->key_value);
      p->key_value = value;
    }
  return TRUE;
}

gboolean
lostrave_collector_add_value_property (LostraveCollector *self, const gchar *value)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (value != NULL, FALSE);
  if (self->priv->key == NULL)
    {
      g_warning ("%s", NO_KEY);
      return FALSE;
    }
  gchar *expr = select_expression (self, value, FALSE);
  if (expr == NULL)
    return FALSE;
  self->priv->select = g_slist_append (self->priv->select, expr);
  return TRUE;
}

gboolean
lostrave_collector_set (LostraveCollector *self, const gchar *key, const gchar *subkey, GValue *value)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (key != NULL, FALSE);
  LostraveCollectorPrivate *p = self->priv;
  GQuark kq = g_quark_from_string (key);
  if (subkey == NULL)
    {
      GData *list = NULL;
      g_datalist_init (&list);
      auto *zero = g_new0 (GValue, 1);
      g_value_init (zero, G_TYPE_UINT);
      g_datalist_id_set_data_full (&list, g_quark_from_string ("0"), zero, free_value);
      g_datalist_id_set_data_full (&p->keys, kq, list, free_subkeys);
      if (value != NULL)
        free_value (value);
      return TRUE;
    }
  if (!valid_subkey (p, subkey))
    {
      if (value != NULL)
        free_value (value);
      return FALSE;
    }
  g_return_val_if_fail (value != NULL, FALSE);
  auto *list = (GData *) g_datalist_id_remove_no_notify (&p->keys, kq);
  if (list == NULL)
    g_datalist_init (&list);
  g_datalist_id_set_data_full (&list, g_quark_from_string (subkey), value, free_value);
  g_datalist_id_set_data_full (&p->keys, kq, list, free_subkeys);
  return TRUE;
}

GData *
lostrave_collector_get (LostraveCollector *self, const gchar *key)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (key != NULL, NULL);
  if (self->priv->key == NULL)
    {
      g_warning ("%s", NO_KEY);
      return NULL;
    }
  return (GData *) g_datalist_get_data (&self->priv->keys, key);
}

GValue *
lostrave_collector_get_subkey (LostraveCollector *self, const gchar *key, const gchar *subkey)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (key != NULL, NULL);
  g_return_val_if_fail (subkey != NULL, NULL);
  if (!valid_subkey (self->priv, subkey))
    return NULL;
  auto *list = (GData *) g_datalist_get_data (&self->priv->keys, key);
  if (list == NULL)
    {
      g_debug ("lostrave_collector: No subkeys associated with the given '%s' key", key);
      return NULL;
    }
  return (GValue *) g_datalist_get_data (&list, subkey);
}

gchar **
lostrave_collector_list_keys (LostraveCollector *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  GPtrArray *keys = g_ptr_array_new ();
  g_datalist_foreach (
      &self->priv->keys,
      [] (GQuark id, gpointer, gpointer data) {
        g_ptr_array_add ((GPtrArray *) data, (gpointer) g_quark_to_string (id));
      },
      keys);
  if (keys->len == 0)
    {
      g_ptr_array_free (keys, TRUE);
      return NULL;
    }
  g_ptr_array_add (keys, NULL);
  return (gchar **) g_ptr_array_free (keys, FALSE);
}

gboolean
lostrave_collector_remove_key (LostraveCollector *self, const gchar *key)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (key != NULL, FALSE);
  if (g_datalist_get_data (&self->priv->keys, key) == NULL)
    return FALSE;
  g_datalist_remove_data (&self->priv->keys, key);
  return TRUE;
}

gboolean
lostrave_collector_merge (LostraveCollector *self, LostraveCollector *other, gboolean overwrite)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (other != NULL, FALSE);
  if (!LOSTRAVE_IS_COLLECTOR (other))
    {
      g_warning ("Second argument is not an instance of lostrave_collector class!");
      return FALSE;
    }
  gchar **keys = lostrave_collector_list_keys (other);
  if (keys == NULL)
    return FALSE;
  for (gchar **k = keys; *k != NULL; k++)
    {
      GQuark kq = g_quark_from_string (*k);
      if (g_datalist_id_get_data (&self->priv->keys, kq) != NULL && !overwrite)
        continue;
      auto *list = (GData *) g_datalist_id_remove_no_notify (&self->priv->keys, kq);
      if (list == NULL)
        g_datalist_init (&list);
      auto *theirs = (GData *) g_datalist_id_get_data (&other->priv->keys, kq);
      g_datalist_foreach (
          &theirs,
          [] (GQuark id, gpointer data, gpointer target) {
            g_datalist_id_set_data_full (
                (GData **) target, id, copy_value ((const GValue *) data), free_value);
          },
          &list);
      g_datalist_id_set_data_full (&self->priv->keys, kq, list, free_subkeys);
    }
  g_free (keys);
  return TRUE;
}

gboolean
lostrave_collector_execute (LostraveCollector *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  LostraveCollectorPrivate *p = self->priv;
  if (p->key == NULL)
    {
      g_warning ("%s", NO_KEY);
      return FALSE;
    }
  if (p->select == NULL)
    return FALSE;
  GString *select = g_string_new (NULL);
  for (GSList *l = p->select; l != NULL; l = l->next)
    g_string_append_printf (select, "%s%s", l == p->select ? "" : ", ", (const gchar *) l->data);
  gchar *sql = lostrave_core_qb_get_sql (p->builder, 2, g_string_free (select, FALSE));
  GdaDataModel *model = sql != NULL ? lostrave_core_qb_run (p->builder, sql) : NULL;
  g_free (sql);
  if (model == NULL || gda_data_model_get_n_rows (model) <= 0)
    {
      g_clear_object (&model);
      return FALSE;
    }
  gint rows = gda_data_model_get_n_rows (model), columns = gda_data_model_get_n_columns (model);
  for (gint row = 0; row < rows; row++)
    {
      const GValue *k = gda_data_model_get_value_at (model, 0, row, NULL);
      gchar *key = k == NULL                  ? g_strdup ("")
                   : G_VALUE_HOLDS_STRING (k) ? g_value_dup_string (k)
                                              : gda_value_stringify (k);
      for (gint col = 1; col < columns; col++)
        {
          const GValue *cell = gda_data_model_get_value_at (model, col, row, NULL);
          const gchar *title = gda_data_model_get_column_title (model, col);
          if (cell == NULL || title == NULL)
            continue;
          lostrave_collector_set (self, key, title, cell_value (p, cell, title));
        }
      if (columns == 1)
        lostrave_collector_set (self, key, NULL, NULL);
      g_free (key);
    }
  g_object_unref (model);
  return TRUE;
}

gboolean
lostrave_collector_add_constraint (
    LostraveCollector *self, const gchar *name, const gchar *op, const GValue *value)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (self->priv->builder != NULL, FALSE);
  return inner (self)->add_constraint (self->priv->builder, name, op, value);
}

gboolean
lostrave_collector_add_constraint_with_property (
    LostraveCollector *self, const gchar *property_a, const gchar *op, const gchar *property_b)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (self->priv->builder != NULL, FALSE);
  return inner (self)->add_constraint_with_property (self->priv->builder, property_a, op, property_b);
}

gboolean
lostrave_collector_begin_group (LostraveCollector *self, const gchar *type)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (self->priv->builder != NULL, FALSE);
  return inner (self)->begin_group (self->priv->builder, type);
}

gboolean
lostrave_collector_end_group (LostraveCollector *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (self->priv->builder != NULL, FALSE);
  return inner (self)->end_group (self->priv->builder);
}

gboolean
lostrave_collector_add_order (LostraveCollector *self, const gchar *name, const gchar *dir)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (self->priv->builder != NULL, FALSE);
  return inner (self)->add_order (self->priv->builder, name, dir);
}

gboolean
lostrave_collector_set_offset (LostraveCollector *self, guint offset)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (self->priv->builder != NULL, FALSE);
  inner (self)->set_offset (self->priv->builder, offset);
  return TRUE;
}

gboolean
lostrave_collector_set_limit (LostraveCollector *self, guint limit)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (self->priv->builder != NULL, FALSE);
  inner (self)->set_limit (self->priv->builder, limit);
  return TRUE;
}

gboolean
lostrave_collector_include_deleted (LostraveCollector *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (self->priv->builder != NULL, FALSE);
  inner (self)->include_deleted (self->priv->builder);
  return TRUE;
}

guint
lostrave_collector_count (LostraveCollector *self)
{
  g_return_val_if_fail (self != NULL, 0);
  guint n = 0;
  g_datalist_foreach (
      &self->priv->keys, [] (GQuark, gpointer, gpointer data) { ++*(guint *) data; }, &n);
  return n;
}
