// Results of column selects over a libgda data model, and their rows.
//
// Row values come as GValueArray, as the row interface declares; this file
// targets the GLib version of that interface.
#define GLIB_VERSION_MIN_REQUIRED GLIB_VERSION_2_30
#include <xevostra/lostrave_sql_query.h>

#include "lostrave_private.h"

struct _LostraveSqlQueryResult {
  GObject parent;
  LostraveQuerySelector *selector;
  GdaDataModel *model;
  LostraveSqlQueryRow **rows;
  guint n_rows;
  LostraveQueryColumn **columns;
  guint n_columns;
};

struct _LostraveSqlQueryRow {
  GObject parent;
  LostraveConnection *lorq;
  GdaDataModel *model;
  guint row;
};

namespace {
enum {
  RESULT_PROP_MODEL = 1,
  RESULT_PROP_SELECTOR
};

enum {
  ROW_PROP_MODEL = 1,
  ROW_PROP_ROW,
  ROW_PROP_CONNECTION
};

void result_iface_init (LostraveQueryResultInterface *iface);
void row_iface_init (LostraveQueryRowInterface *iface);
} // namespace

G_DEFINE_TYPE_WITH_CODE (LostraveSqlQueryResult, lostrave_sql_query_result, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_QUERY_RESULT, result_iface_init))
G_DEFINE_TYPE_WITH_CODE (LostraveSqlQueryRow, lostrave_sql_query_row, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_QUERY_ROW, row_iface_init))

namespace {
const char empty_model[] = "QueryResult holds empty data model";

GObject **
result_get_objects (LostraveQueryResult *, guint *, GError **)
{
  return NULL;
}

LostraveQueryColumn **
result_get_columns (LostraveQueryResult *result, guint *n_col, GError **error)
{
  auto *self = LOSTRAVE_SQL_QUERY_RESULT (result);
  if (n_col != NULL)
    *n_col = self->n_columns;
  if (self->model == NULL || self->n_columns == 0)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 9, empty_model);
      return NULL;
    }
  if (self->columns == NULL)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 9,
          "Columns should be propagated with temporary "
          "lostrave_sql_query_result_set_columns()");
      return NULL;
    }
  auto **columns = g_new0 (LostraveQueryColumn *, self->n_columns + 1);
  for (guint i = 0; i < self->n_columns; i++)
    columns[i] = self->columns[i] != NULL ? LOSTRAVE_QUERY_COLUMN (g_object_ref (self->columns[i])) : NULL;
  return columns;
}

LostraveQueryRow **
result_get_rows (LostraveQueryResult *result, guint *n_row, GError **error)
{
  auto *self = LOSTRAVE_SQL_QUERY_RESULT (result);
  if (n_row != NULL)
    *n_row = self->n_rows;
  if (self->model == NULL || self->n_rows == 0)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 9, empty_model);
      return NULL;
    }
  if (self->rows == NULL)
    {
      LostraveConnection *lorq
          = self->selector != NULL ? lostrave_query_selector_get_connection (self->selector) : NULL;
      self->rows = g_new0 (LostraveSqlQueryRow *, self->n_rows + 1);
      for (guint i = 0; i < self->n_rows; i++)
        self->rows[i] = lostrave_sql_query_row_new (lorq, self->model, i);
      g_clear_object (&lorq);
    }
  auto **rows = g_new0 (LostraveQueryRow *, self->n_rows + 1);
  for (guint i = 0; i < self->n_rows; i++)
    rows[i] = LOSTRAVE_QUERY_ROW (g_object_ref (self->rows[i]));
  return rows;
}

const gchar **
result_get_column_names (LostraveQueryResult *result, guint *n_col, GError **error)
{
  auto *self = LOSTRAVE_SQL_QUERY_RESULT (result);
  if (self->model == NULL || self->n_columns == 0)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 9, empty_model);
      return NULL;
    }
  gint n = gda_data_model_get_n_columns (self->model);
  if (n_col != NULL)
    *n_col = (guint) MAX (n, 0);
  auto **names = g_new0 (const gchar *, MAX (n, 0) + 1);
  for (gint i = 0; i < n; i++)
    names[i] = gda_data_model_get_column_name (self->model, i);
  return names;
}

void
result_iface_init (LostraveQueryResultInterface *iface)
{
  iface->get_objects = result_get_objects;
  iface->get_columns = result_get_columns;
  iface->get_rows = result_get_rows;
  iface->get_column_names = result_get_column_names;
}

void
result_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  auto *self = LOSTRAVE_SQL_QUERY_RESULT (object);
  switch (id)
    {
    case RESULT_PROP_MODEL:
      g_set_object (&self->model, (GdaDataModel *) g_value_get_object (value));
      self->n_columns = self->model != NULL ? (guint) MAX (gda_data_model_get_n_columns (self->model), 0) : 0;
      self->n_rows = self->model != NULL ? (guint) MAX (gda_data_model_get_n_rows (self->model), 0) : 0;
      break;
    case RESULT_PROP_SELECTOR:
      g_set_object (&self->selector, (LostraveQuerySelector *) g_value_get_object (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

void
result_dispose (GObject *object)
{
  auto *self = LOSTRAVE_SQL_QUERY_RESULT (object);
  g_clear_object (&self->model);
  g_clear_object (&self->selector);
  if (self->columns != NULL)
    {
      for (guint i = 0; i < self->n_columns; i++)
        g_clear_object (&self->columns[i]);
      g_clear_pointer (&self->columns, g_free);
    }
  if (self->rows != NULL)
    {
      for (guint i = 0; i < self->n_rows; i++)
        g_clear_object (&self->rows[i]);
      g_clear_pointer (&self->rows, g_free);
    }
  self->n_columns = 0;
  self->n_rows = 0;
  G_OBJECT_CLASS (lostrave_sql_query_result_parent_class)->dispose (object);
}
} // namespace

static void
lostrave_sql_query_result_class_init (LostraveSqlQueryResultClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = result_set_property;
  oc->dispose = result_dispose;
  auto flags = (GParamFlags) (G_PARAM_WRITABLE | G_PARAM_CONSTRUCT_ONLY);
  g_object_class_install_property (oc, RESULT_PROP_MODEL,
      g_param_spec_object (
          "model", "Data model's row", "Holds a reference to data model", GDA_TYPE_DATA_MODEL, flags));
  g_object_class_install_property (oc, RESULT_PROP_SELECTOR,
      g_param_spec_object (
          "selector", "QuerySelector", "SQL query select executor", LOSTRAVE_TYPE_QUERY_SELECTOR, flags));
}

static void
lostrave_sql_query_result_init (LostraveSqlQueryResult *)
{
}

LostraveSqlQueryResult *
lostrave_sql_query_result_new (LostraveQuerySelector *selector, GdaDataModel *model)
{
  g_return_val_if_fail (model != NULL, NULL);
  return LOSTRAVE_SQL_QUERY_RESULT (
      g_object_new (LOSTRAVE_TYPE_SQL_QUERY_RESULT, "selector", selector, "model", model, NULL));
}

gboolean
lostrave_sql_query_result_set_columns (
    LostraveSqlQueryResult *self, LostraveQueryColumn **columns, guint n_columns, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (columns != NULL, FALSE);
  g_return_val_if_fail (n_columns != 0, FALSE);
  if (self->columns != NULL)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 9, "QueryResult holds columns already");
      return FALSE;
    }
  self->columns = g_new0 (LostraveQueryColumn *, n_columns + 1);
  for (guint i = 0; i < n_columns; i++)
    self->columns[i] = columns[i] != NULL ? LOSTRAVE_QUERY_COLUMN (g_object_ref (columns[i])) : NULL;
  self->n_columns = n_columns;
  return TRUE;
}

// Rows.

namespace {
const GValue *
row_get_value (LostraveQueryRow *row, const gchar *column_name, GError **error)
{
  g_return_val_if_fail (row != NULL, NULL);
  g_return_val_if_fail (column_name != NULL, NULL);
  auto *self = LOSTRAVE_SQL_QUERY_ROW (row);
  g_return_val_if_fail (self->model != NULL, NULL);
  GdaDataModelAccessFlags flags = gda_data_model_get_access_flags (self->model);
  if ((flags & (GDA_DATA_MODEL_ACCESS_CURSOR_FORWARD | GDA_DATA_MODEL_ACCESS_CURSOR_BACKWARD)) == 0)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 9, "Expected data model iterator");
      return NULL;
    }
  gint column = gda_data_model_get_column_index (self->model, column_name);
  if (column < 0)
    return NULL;
  return gda_data_model_get_value_at (self->model, column, (gint) self->row, NULL);
}

GValueArray *
row_get_values (LostraveQueryRow *row, GError **)
{
  g_return_val_if_fail (row != NULL, NULL);
  auto *self = LOSTRAVE_SQL_QUERY_ROW (row);
  g_return_val_if_fail (self->model != NULL, NULL);
  gint n = gda_data_model_get_n_columns (self->model);
  GValueArray *values = g_value_array_new ((guint) MAX (n, 0));
  for (gint i = 0; i < n; i++)
    {
      const GValue *v = gda_data_model_get_value_at (self->model, i, (gint) self->row, NULL);
      if (v != NULL)
        g_value_array_append (values, v);
      else
        {
          GValue none = G_VALUE_INIT;
          g_value_array_append (values, &none);
        }
    }
  return values;
}

GObject *
row_get_object (LostraveQueryRow *row, const gchar *column_name, GError **error)
{
  row_get_value (row, column_name, error);
  return NULL;
}

void
row_iface_init (LostraveQueryRowInterface *iface)
{
  iface->get_value = row_get_value;
  iface->get_values = row_get_values;
  iface->get_object = row_get_object;
}

void
row_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  auto *self = LOSTRAVE_SQL_QUERY_ROW (object);
  switch (id)
    {
    case ROW_PROP_MODEL:
      g_set_object (&self->model, (GdaDataModel *) g_value_get_object (value));
      break;
    case ROW_PROP_ROW:
      self->row = g_value_get_uint (value);
      break;
    case ROW_PROP_CONNECTION:
      g_set_object (&self->lorq, (LostraveConnection *) g_value_get_object (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

void
row_dispose (GObject *object)
{
  auto *self = LOSTRAVE_SQL_QUERY_ROW (object);
  g_clear_object (&self->model);
  g_clear_object (&self->lorq);
  G_OBJECT_CLASS (lostrave_sql_query_row_parent_class)->dispose (object);
}
} // namespace

static void
lostrave_sql_query_row_class_init (LostraveSqlQueryRowClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = row_set_property;
  oc->dispose = row_dispose;
  auto flags = (GParamFlags) (G_PARAM_WRITABLE | G_PARAM_CONSTRUCT_ONLY);
  g_object_class_install_property (oc, ROW_PROP_MODEL,
      g_param_spec_object (
          "model", "Data model's row", "Holds a reference to data model", GDA_TYPE_DATA_MODEL, flags));
  g_object_class_install_property (oc, ROW_PROP_ROW,
      g_param_spec_uint ("row", "Rows' index", "Index of a row in a model", 0, G_MAXUINT, 0, flags));
  g_object_class_install_property (oc, ROW_PROP_CONNECTION,
      g_param_spec_object (
          "connection", "Connection", "Connection to underlying database", LOSTRAVE_TYPE_CONNECTION, flags));
}

static void
lostrave_sql_query_row_init (LostraveSqlQueryRow *)
{
}

LostraveSqlQueryRow *
lostrave_sql_query_row_new (LostraveConnection *lorq, GdaDataModel *model, guint row)
{
  g_return_val_if_fail (model != NULL, NULL);
  return LOSTRAVE_SQL_QUERY_ROW (
      g_object_new (LOSTRAVE_TYPE_SQL_QUERY_ROW, "connection", lorq, "model", model, "row", row, NULL));
}
