/* The result side of queries that select chosen columns: a selector that
   yields a result, a result of columns and rows, a row that yields values
   and a column that names what it selects.  The library defines the
   interfaces only: the classes that implement them say what their calls
   do, and in which thread.  The calls take no locks and report failures
   as NULL with *ERROR set. */
#ifndef XEVOSTRA_LOSTRAVE_QUERY_RESULT_H
#define XEVOSTRA_LOSTRAVE_QUERY_RESULT_H

#include <xevostra/lostrave_connection.h>
#include <xevostra/lostrave_query.h>

G_BEGIN_DECLS

/* The four interfaces.  */
#define LOSTRAVE_TYPE_QUERY_SELECTOR (lostrave_query_selector_get_type ())
G_DECLARE_INTERFACE (LostraveQuerySelector, lostrave_query_selector, LOSTRAVE, QUERY_SELECTOR, GObject)
#define LOSTRAVE_TYPE_QUERY_RESULT (lostrave_query_result_get_type ())
G_DECLARE_INTERFACE (LostraveQueryResult, lostrave_query_result, LOSTRAVE, QUERY_RESULT, GObject)
#define LOSTRAVE_TYPE_QUERY_ROW (lostrave_query_row_get_type ())
G_DECLARE_INTERFACE (LostraveQueryRow, lostrave_query_row, LOSTRAVE, QUERY_ROW, GObject)
#define LOSTRAVE_TYPE_QUERY_COLUMN (lostrave_query_column_get_type ())
G_DECLARE_INTERFACE (LostraveQueryColumn, lostrave_query_column, LOSTRAVE, QUERY_COLUMN, GObject)
/* Their vtables, one entry per call below. */
struct _LostraveQuerySelectorInterface {
  GTypeInterface parent;
  LostraveQueryResult *(*get_query_result) (LostraveQuerySelector *self, GError **error);
  LostraveConnection *(*get_connection) (LostraveQuerySelector *self);
  const gchar *(*get_query_string) (LostraveQuerySelector *self);
};
/**
 * LostraveQueryResultInterface::get_objects:
 * @self: a #LostraveQueryResult
 * @n_objects: (out) (optional): where the count is put, or NULL
 * @error: return location for a #GError, or NULL
 *
 * See lostrave_query_result_get_objects().
 *
 * Returns: (transfer full) (nullable) (array length=n_objects): the objects, or NULL with @error set
 */
/**
 * LostraveQueryResultInterface::get_columns:
 * @self: a #LostraveQueryResult
 * @n_col: (out) (optional): where the count is put, or NULL
 * @error: return location for a #GError, or NULL
 *
 * See lostrave_query_result_get_columns().
 *
 * Returns: (transfer full) (nullable) (array length=n_col): the columns, or NULL with @error set
 */
/**
 * LostraveQueryResultInterface::get_rows:
 * @self: a #LostraveQueryResult
 * @n_row: (out) (optional): where the count is put, or NULL
 * @error: return location for a #GError, or NULL
 *
 * See lostrave_query_result_get_rows().
 *
 * Returns: (transfer full) (nullable) (array length=n_row): the rows, or NULL with @error set
 */
struct _LostraveQueryResultInterface {
  GTypeInterface parent;
  GObject **(*get_objects) (LostraveQueryResult *self, guint *n_objects, GError **error);
  LostraveQueryColumn **(*get_columns) (LostraveQueryResult *self, guint *n_col, GError **error);
  LostraveQueryRow **(*get_rows) (LostraveQueryResult *self, guint *n_row, GError **error);
  const gchar **(*get_column_names) (LostraveQueryResult *self, guint *n_col, GError **error);
};
struct _LostraveQueryRowInterface {
  GTypeInterface parent;
  const GValue *(*get_value) (LostraveQueryRow *self, const gchar *column_name, GError **error);
  GValueArray *(*get_values) (LostraveQueryRow *self, GError **error);
  GObject *(*get_object) (LostraveQueryRow *self, const gchar *column_name, GError **error);
};
struct _LostraveQueryColumnInterface {
  GTypeInterface parent;
  LostraveQueryProperty *(*get_query_property) (LostraveQueryColumn *self, GError **error);
  const gchar *(*get_name) (LostraveQueryColumn *self, GError **error);
  const gchar *(*get_qualifier) (LostraveQueryColumn *self, GError **error);
};

/**
 * lostrave_query_selector_get_query_result:
 * @self: a #LostraveQuerySelector
 * @error: return location for a #GError, or NULL
 *
 * Each call goes to the implementation of the instance's class.  Returned
 * results, columns, rows, arrays and connections are new (the caller
 * releases them); texts and single values stay the implementation's.
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
LostraveQueryResult *lostrave_query_selector_get_query_result (LostraveQuerySelector *self, GError **error);
/**
 * lostrave_query_selector_get_connection:
 * @self: a #LostraveQuerySelector
 *
 * The selector's connection, a new reference.
 *
 * Returns: (transfer full) (nullable): the connection, or NULL
 */
LostraveConnection *lostrave_query_selector_get_connection (LostraveQuerySelector *self);
/**
 * lostrave_query_selector_get_query_string:
 * @self: a #LostraveQuerySelector
 *
 * The text of the selector's statement, owned by the implementation.
 *
 * Returns: (transfer none) (nullable): the statement text, or NULL
 */
const gchar *lostrave_query_selector_get_query_string (LostraveQuerySelector *self);

/**
 * lostrave_query_result_get_objects:
 * @self: a #LostraveQueryResult
 * @n_objects: (out) (optional): where the count is put, or NULL
 * @error: return location for a #GError, or NULL
 *
 * A result's objects, columns, rows (arrays of *N_ entries) and column
 * names.
 *
 * Returns: (transfer full) (nullable) (array length=n_objects): the array, or NULL with @error set
 */
GObject **lostrave_query_result_get_objects (LostraveQueryResult *self, guint *n_objects, GError **error);
/**
 * lostrave_query_result_get_columns:
 * @self: a #LostraveQueryResult
 * @n_col: (out) (optional): where the count is put, or NULL
 * @error: return location for a #GError, or NULL
 *
 * The result's columns, in a new array of new references.
 *
 * Returns: (transfer full) (nullable) (array length=n_col): the array, or NULL with @error set
 */
LostraveQueryColumn **lostrave_query_result_get_columns (
    LostraveQueryResult *self, guint *n_col, GError **error);
/**
 * lostrave_query_result_get_rows:
 * @self: a #LostraveQueryResult
 * @n_row: (out) (optional): where the count is put, or NULL
 * @error: return location for a #GError, or NULL
 *
 * The result's rows, in a new array of new references.
 *
 * Returns: (transfer full) (nullable) (array length=n_row): the array, or NULL with @error set
 */
LostraveQueryRow **lostrave_query_result_get_rows (LostraveQueryResult *self, guint *n_row, GError **error);
/**
 * lostrave_query_result_get_column_names:
 * @self: a #LostraveQueryResult
 * @n_col: (out) (optional): where the count is put, or NULL
 * @error: return location for a #GError, or NULL
 *
 * The names of the result's columns, in a new array; the names stay the implementation's.
 *
 * Returns: (transfer container) (nullable) (array length=n_col): the names, or NULL with @error set
 */
const gchar **lostrave_query_result_get_column_names (
    LostraveQueryResult *self, guint *n_col, GError **error);

/**
 * lostrave_query_row_get_value:
 * @self: a #LostraveQueryRow
 * @column_name: the name of the column
 * @error: return location for a #GError, or NULL
 *
 * A row's value or object in column COLUMN_NAME, and all its values.
 *
 * Returns: (transfer none) (nullable): the value, or NULL with @error set
 */
const GValue *lostrave_query_row_get_value (LostraveQueryRow *self, const gchar *column_name, GError **error);
/**
 * lostrave_query_row_get_values:
 * @self: a #LostraveQueryRow
 * @error: return location for a #GError, or NULL
 *
 * All the row's values, in a new array.
 *
 * Returns: (transfer full) (nullable): the values
 */
GValueArray *lostrave_query_row_get_values (LostraveQueryRow *self, GError **error);
/**
 * lostrave_query_row_get_object:
 * @self: a #LostraveQueryRow
 * @column_name: the name of the column
 * @error: return location for a #GError, or NULL
 *
 * The object the row's column @column_name holds, a new reference.
 *
 * Returns: (transfer full) (nullable): the object, or NULL
 */
GObject *lostrave_query_row_get_object (LostraveQueryRow *self, const gchar *column_name, GError **error);

/**
 * lostrave_query_column_get_query_property:
 * @self: a #LostraveQueryColumn
 * @error: return location for a #GError, or NULL
 *
 * What a column selects: the query property, its name and its
 * qualifier.
 *
 * Returns: (transfer full) (nullable): the query property, or NULL
 */
LostraveQueryProperty *lostrave_query_column_get_query_property (LostraveQueryColumn *self, GError **error);
/**
 * lostrave_query_column_get_name:
 * @self: a #LostraveQueryColumn
 * @error: return location for a #GError, or NULL
 *
 * The column's name, owned by the implementation.
 *
 * Returns: (transfer none): the name
 */
const gchar *lostrave_query_column_get_name (LostraveQueryColumn *self, GError **error);
/**
 * lostrave_query_column_get_qualifier:
 * @self: a #LostraveQueryColumn
 * @error: return location for a #GError, or NULL
 *
 * The table alias the column is read under, owned by the implementation.
 *
 * Returns: (transfer none) (nullable): the qualifier, or NULL
 */
const gchar *lostrave_query_column_get_qualifier (LostraveQueryColumn *self, GError **error);

G_END_DECLS

#endif
