/* Selects of chosen columns of class tables, and their results and rows. */
#ifndef XEVOSTRA_LOSTRAVE_SQL_QUERY_H
#define XEVOSTRA_LOSTRAVE_SQL_QUERY_H

#include <libgda/libgda.h>
#include <xevostra/lostrave_query_result.h>
#include <xevostra/lostrave_query_select.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_SQL_QUERY_COLUMN (lostrave_sql_query_column_get_type ())
G_DECLARE_FINAL_TYPE (LostraveSqlQueryColumn, lostrave_sql_query_column, LOSTRAVE, SQL_QUERY_COLUMN, GObject)
#define LOSTRAVE_TYPE_SQL_QUERY_CONSTRAINT (lostrave_sql_query_constraint_get_type ())
G_DECLARE_FINAL_TYPE (
    LostraveSqlQueryConstraint, lostrave_sql_query_constraint, LOSTRAVE, SQL_QUERY_CONSTRAINT, GObject)
#define LOSTRAVE_TYPE_SQL_QUERY_SELECT_DATA (lostrave_sql_query_select_data_get_type ())
G_DECLARE_FINAL_TYPE (LostraveSqlQuerySelectData, lostrave_sql_query_select_data, LOSTRAVE,
    SQL_QUERY_SELECT_DATA, LostraveQueryExecutor)
#define LOSTRAVE_TYPE_SQL_QUERY_RESULT (lostrave_sql_query_result_get_type ())
G_DECLARE_FINAL_TYPE (LostraveSqlQueryResult, lostrave_sql_query_result, LOSTRAVE, SQL_QUERY_RESULT, GObject)
#define LOSTRAVE_TYPE_SQL_QUERY_ROW (lostrave_sql_query_row_get_type ())
G_DECLARE_FINAL_TYPE (LostraveSqlQueryRow, lostrave_sql_query_row, LOSTRAVE, SQL_QUERY_ROW, GObject)

/**
 * lostrave_sql_query_column_new:
 * @property: the property the column reads, of its storage's class
 * @qualifier: the table alias the column is read under
 * @name: the column's name in results
 *
 * A new column (unref it): @property of its storage's class, read under
 * the table alias @qualifier and listed in results as @name.
 *
 * Returns: (transfer full): the new SQL query column
 */
LostraveSqlQueryColumn *lostrave_sql_query_column_new (
    LostraveQueryProperty *property, const gchar *qualifier, const gchar *name);

/**
 * lostrave_sql_query_constraint_new:
 * @column: the constrained column
 * @op: the comparison operator, such as "=" or "<>"
 * @holder: the holder of the value compared with
 *
 * A new constraint "@column @op @holder" (unref it); references taken.
 *
 * Returns: (transfer full): the new SQL query constraint
 */
LostraveSqlQueryConstraint *lostrave_sql_query_constraint_new (
    LostraveSqlQueryColumn *column, const gchar *op, LostraveQueryHolder *holder);
/**
 * lostrave_sql_query_constraint_get_column:
 * @self: a #LostraveSqlQueryConstraint
 *
 * Getters return a new reference; setters take one.
 *
 * Returns: (transfer full) (nullable): the column, or NULL
 */
LostraveSqlQueryColumn *lostrave_sql_query_constraint_get_column (LostraveSqlQueryConstraint *self);
/**
 * lostrave_sql_query_constraint_set_column:
 * @self: a #LostraveSqlQueryConstraint
 * @column: the new column; a reference is taken
 *
 * Sets the constrained column.
 */
void lostrave_sql_query_constraint_set_column (
    LostraveSqlQueryConstraint *self, LostraveSqlQueryColumn *column);
/**
 * lostrave_sql_query_constraint_get_holder:
 * @self: a #LostraveSqlQueryConstraint
 *
 * The holder of the value compared with, a new reference.
 *
 * Returns: (transfer full) (nullable): the holder, or NULL
 */
LostraveQueryHolder *lostrave_sql_query_constraint_get_holder (LostraveSqlQueryConstraint *self);
/**
 * lostrave_sql_query_constraint_set_holder:
 * @self: a #LostraveSqlQueryConstraint
 * @holder: the new holder; a reference is taken
 *
 * Sets the holder of the value compared with.
 */
void lostrave_sql_query_constraint_set_holder (LostraveSqlQueryConstraint *self, LostraveQueryHolder *holder);
/**
 * lostrave_sql_query_constraint_get_operator:
 * @self: a #LostraveSqlQueryConstraint
 *
 * The operator, owned by the constraint.
 *
 * Returns: (transfer none): the operator
 */
const gchar *lostrave_sql_query_constraint_get_operator (LostraveSqlQueryConstraint *self);
/**
 * lostrave_sql_query_constraint_set_operator:
 * @self: a #LostraveSqlQueryConstraint
 * @op: the comparison operator, such as "=" or "<>"
 * @error: return location for a #GError, or NULL
 *
 * FALSE with @error set (LOSTRAVE_VALIDATION_ERROR code 5) for an unknown
 * operator, which leaves the constraint as it was.
 */
gboolean lostrave_sql_query_constraint_set_operator (
    LostraveSqlQueryConstraint *self, const gchar *op, GError **error);

/**
 * lostrave_sql_query_select_data_new:
 * @lorq: the connection the select runs on
 *
 * A new select of columns (unref it).
 *
 * Returns: (transfer full): the new SQL query select data
 */
LostraveSqlQuerySelectData *lostrave_sql_query_select_data_new (LostraveConnection *lorq);
/**
 * lostrave_sql_query_select_data_add_column:
 * @self: a #LostraveSqlQuerySelectData
 * @column: the column to append
 *
 * Appends a column, taking a reference.
 */
gboolean lostrave_sql_query_select_data_add_column (
    LostraveSqlQuerySelectData *self, LostraveSqlQueryColumn *column);
/**
 * lostrave_sql_query_select_data_get_columns:
 * @self: a #LostraveSqlQuerySelectData
 * @n_columns: (out) (optional): where the count is put, or NULL
 *
 * The columns in the order added, in a new array (unref each, g_free()
 * the array); NULL and a count of 0 when there are none.
 *
 * Returns: (transfer full) (array length=n_columns) (nullable): the columns
 */
LostraveSqlQueryColumn **lostrave_sql_query_select_data_get_columns (
    LostraveSqlQuerySelectData *self, guint *n_columns);

/**
 * lostrave_sql_query_result_new:
 * @selector: the selector that ran the query
 * @model: the data model of the query's rows; a reference is taken
 *
 * A new result (unref it) over @model as produced by @selector.
 *
 * Returns: (transfer full): the new SQL query result
 */
LostraveSqlQueryResult *lostrave_sql_query_result_new (LostraveQuerySelector *selector, GdaDataModel *model);
/**
 * lostrave_sql_query_result_set_columns:
 * @self: a #LostraveSqlQueryResult
 * @columns: (array length=n_columns): the columns
 * @n_columns: the number of @columns
 * @error: return location for a #GError, or NULL
 *
 * Gives the result its columns (each referenced); FALSE with @error set
 * (LOSTRAVE_VALIDATION_ERROR code 9) when it has columns already.
 */
gboolean lostrave_sql_query_result_set_columns (
    LostraveSqlQueryResult *self, LostraveQueryColumn **columns, guint n_columns, GError **error);

/**
 * lostrave_sql_query_row_new:
 * @lorq: the connection of the query
 * @model: the data model of the query's rows; a reference is taken
 * @row: the row's index in @model, from 0
 *
 * A new row (unref it): row @row of @model.
 *
 * Returns: (transfer full): the new SQL query row
 */
LostraveSqlQueryRow *lostrave_sql_query_row_new (LostraveConnection *lorq, GdaDataModel *model, guint row);

G_END_DECLS

#endif
