// The result interfaces of column selects: each call dispatches to the
// implementation of the instance's class.
//
// Row values come as GValueArray, as callers built against GLib 2.30
// expect; this file targets that version.
#define GLIB_VERSION_MIN_REQUIRED GLIB_VERSION_2_30
#include <xevostra/lostrave_query_result.h>

// The interfaces need nothing but GObject as a prerequisite, so any object class can take them up.
// Their default_init functions stay empty since there are no signals, properties or fallback
// methods to install; a slot that a class does not fill is NULL, and the wrappers below test for
// exactly that.
G_DEFINE_INTERFACE (LostraveQuerySelector, lostrave_query_selector, G_TYPE_OBJECT)
G_DEFINE_INTERFACE (LostraveQueryResult, lostrave_query_result, G_TYPE_OBJECT)
G_DEFINE_INTERFACE (LostraveQueryRow, lostrave_query_row, G_TYPE_OBJECT)
G_DEFINE_INTERFACE (LostraveQueryColumn, lostrave_query_column, G_TYPE_OBJECT)

static void
lostrave_query_selector_default_init (LostraveQuerySelectorInterface *)
{
}

static void
lostrave_query_result_default_init (LostraveQueryResultInterface *)
{
}

static void
lostrave_query_row_default_init (LostraveQueryRowInterface *)
{
}

static void
lostrave_query_column_default_init (LostraveQueryColumnInterface *)
{
}

// A class that leaves the slot empty gets a critical warning and a NULL result rather than a call
// through a null pointer. ERROR is not set on that path, so NULL together with an unset error is
// possible. The other wrappers follow the same pattern.
LostraveQueryResult *
lostrave_query_selector_get_query_result (LostraveQuerySelector *self, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_QUERY_SELECTOR_GET_IFACE (self)->get_query_result != NULL, NULL);
  return LOSTRAVE_QUERY_SELECTOR_GET_IFACE (self)->get_query_result (self, error);
}

// Has no GError, so a NULL result carries no reason with it.
LostraveConnection *
lostrave_query_selector_get_connection (LostraveQuerySelector *self)
{
  g_return_val_if_fail (LOSTRAVE_QUERY_SELECTOR_GET_IFACE (self)->get_connection != NULL, NULL);
  return LOSTRAVE_QUERY_SELECTOR_GET_IFACE (self)->get_connection (self);
}

const gchar *
lostrave_query_selector_get_query_string (LostraveQuerySelector *self)
{
  g_return_val_if_fail (LOSTRAVE_QUERY_SELECTOR_GET_IFACE (self)->get_query_string != NULL, NULL);
  return LOSTRAVE_QUERY_SELECTOR_GET_IFACE (self)->get_query_string (self);
}

// N_OBJECTS goes to the implementation as given and is not written when the slot is empty. A
// caller that reads the count after a NULL result must therefore set it to 0 beforehand.
GObject **
lostrave_query_result_get_objects (LostraveQueryResult *self, guint *n_objects, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_QUERY_RESULT_GET_IFACE (self)->get_objects != NULL, NULL);
  return LOSTRAVE_QUERY_RESULT_GET_IFACE (self)->get_objects (self, n_objects, error);
}

LostraveQueryColumn **
lostrave_query_result_get_columns (LostraveQueryResult *self, guint *n_col, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_QUERY_RESULT_GET_IFACE (self)->get_columns != NULL, NULL);
  return LOSTRAVE_QUERY_RESULT_GET_IFACE (self)->get_columns (self, n_col, error);
}

LostraveQueryRow **
lostrave_query_result_get_rows (LostraveQueryResult *self, guint *n_row, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_QUERY_RESULT_GET_IFACE (self)->get_rows != NULL, NULL);
  return LOSTRAVE_QUERY_RESULT_GET_IFACE (self)->get_rows (self, n_row, error);
}

// Same contract for N_COL as for the counts above: the implementation alone writes it.
const gchar **
lostrave_query_result_get_column_names (LostraveQueryResult *self, guint *n_col, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_QUERY_RESULT_GET_IFACE (self)->get_column_names != NULL, NULL);
  return LOSTRAVE_QUERY_RESULT_GET_IFACE (self)->get_column_names (self, n_col, error);
}

// COLUMN_NAME is passed on unchecked, so the answer to an unknown or NULL name is the implementing
// class's own. The const result is not the caller's to change or unset.
const GValue *
lostrave_query_row_get_value (LostraveQueryRow *self, const gchar *column_name, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_QUERY_ROW_GET_IFACE (self)->get_value != NULL, NULL);
  return LOSTRAVE_QUERY_ROW_GET_IFACE (self)->get_value (self, column_name, error);
}

// Hands out the slot's result without a copy or an extra reference, so who frees the array is
// settled by the implementation.
GValueArray *
lostrave_query_row_get_values (LostraveQueryRow *self, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_QUERY_ROW_GET_IFACE (self)->get_values != NULL, NULL);
  return LOSTRAVE_QUERY_ROW_GET_IFACE (self)->get_values (self, error);
}

GObject *
lostrave_query_row_get_object (LostraveQueryRow *self, const gchar *column_name, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_QUERY_ROW_GET_IFACE (self)->get_object != NULL, NULL);
  return LOSTRAVE_QUERY_ROW_GET_IFACE (self)->get_object (self, column_name, error);
}

LostraveQueryProperty *
lostrave_query_column_get_query_property (LostraveQueryColumn *self, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_QUERY_COLUMN_GET_IFACE (self)->get_query_property != NULL, NULL);
  return LOSTRAVE_QUERY_COLUMN_GET_IFACE (self)->get_query_property (self, error);
}

// The name is const and must not be freed by the caller.
const gchar *
lostrave_query_column_get_name (LostraveQueryColumn *self, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_QUERY_COLUMN_GET_IFACE (self)->get_name != NULL, NULL);
  return LOSTRAVE_QUERY_COLUMN_GET_IFACE (self)->get_name (self, error);
}

const gchar *
lostrave_query_column_get_qualifier (LostraveQueryColumn *self, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_QUERY_COLUMN_GET_IFACE (self)->get_qualifier != NULL, NULL);
  return LOSTRAVE_QUERY_COLUMN_GET_IFACE (self)->get_qualifier (self, error);
}
