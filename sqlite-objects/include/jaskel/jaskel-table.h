/* Tables, rows and table cursors. */
#ifndef JASKEL_TABLE_H
#define JASKEL_TABLE_H

#include <gio/gio.h>
#include <jaskel/jaskel-types.h>
#include <jaskel/jaskel-error.h>
#include <jaskel/jaskel-record.h>

G_BEGIN_DECLS

#define JASKEL_TYPE_TABLE (jaskel_table_get_type ())
G_DECLARE_DERIVABLE_TYPE (JaskelTable, jaskel_table, JASKEL, TABLE, GObject)

struct _JaskelTableClass {
  GObjectClass parent_class;
  void (*row_modified) (JaskelTable *self, gint64 id);
};

/**
 * jaskel_table_new:
 * @queryable: the #JaskelQueryable (a database or a transaction) the table belongs to
 * @name: the table's name
 *
 * Returns a new reference (unref it) to table @name on @queryable; the
 * schema is read lazily, so a missing table shows up on first use.
 *
 * Returns: (transfer full): the table
 */
JaskelTable *jaskel_table_new (JaskelQueryable *queryable, const gchar *name);
/* Accessors; the name and queryable are owned by the table. */
/**
 * jaskel_table_get_name:
 * @self: a #JaskelTable
 *
 * The table's name.
 *
 * Returns: (transfer none): the name
 */
const gchar *jaskel_table_get_name (JaskelTable *self);
/**
 * jaskel_table_get_queryable:
 * @self: a #JaskelTable
 *
 * The table's queryable.
 *
 * Returns: (transfer none): the queryable
 */
JaskelQueryable *jaskel_table_get_queryable (JaskelTable *self);
/**
 * jaskel_table_get_field_count:
 * @self: a #JaskelTable
 *
 * Number of columns or foreign keys; -1 when the schema cannot be read.
 */
gint jaskel_table_get_field_count (JaskelTable *self);
/**
 * jaskel_table_get_foreign_key_count:
 * @self: a #JaskelTable
 *
 * The number of foreign keys of the table; -1 when its schema cannot be read.
 */
gint jaskel_table_get_foreign_key_count (JaskelTable *self);
/**
 * jaskel_table_field_name:
 * @self: a #JaskelTable
 * @field: the position of the column, counted from 0
 * @error: where the error is put, or NULL
 *
 * Column name or declared affinity: newly allocated, free with g_free().
 * NULL with @error set when @field is out of range.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL with @error set
 */
gchar *jaskel_table_field_name (JaskelTable *self, gint field, GError **error);
/**
 * jaskel_table_field_index:
 * @self: a #JaskelTable
 * @field: the name of the column
 * @error: where the error is put, or NULL
 *
 * Index of column @field; 0 with @error set when there is none.
 */
gint jaskel_table_field_index (JaskelTable *self, const gchar *field, GError **error);
/**
 * jaskel_table_field_affinity:
 * @self: a #JaskelTable
 * @field: the position of the column, counted from 0
 * @error: where the error is put, or NULL
 *
 * The type the column was declared with (its affinity): newly allocated, free with g_free(); NULL
 * with @error set when @field is out of range.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL with @error set
 */
gchar *jaskel_table_field_affinity (JaskelTable *self, gint field, GError **error);
/**
 * jaskel_table_field_affinity_type:
 * @self: a #JaskelTable
 * @field: the position of the column, counted from 0
 * @error: where the error is put, or NULL
 *
 * GType for the column's affinity; G_TYPE_INVALID with @error set.
 */
GType jaskel_table_field_affinity_type (JaskelTable *self, gint field, GError **error);
/**
 * jaskel_table_foreign_key_index:
 * @self: a #JaskelTable
 * @field: the name of the local column of the foreign key
 * @error: where the error is put, or NULL
 *
 * Index of the foreign key on column @field; 0 with @error set when none.
 */
gint jaskel_table_foreign_key_index (JaskelTable *self, const gchar *field, GError **error);
/* Referenced table, local column and referenced column of @foreign_key:
 * newly allocated, free with g_free(); NULL with @error set when out of range. */
/**
 * jaskel_table_foreign_key_table_name:
 * @self: a #JaskelTable
 * @foreign_key: the position of the foreign key, counted from 0
 * @error: where the error is put, or NULL
 *
 * The name of the table @foreign_key refers to.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL with @error set
 */
gchar *jaskel_table_foreign_key_table_name (JaskelTable *self, gint foreign_key, GError **error);
/**
 * jaskel_table_foreign_key_from:
 * @self: a #JaskelTable
 * @foreign_key: the position of the foreign key, counted from 0
 * @error: where the error is put, or NULL
 *
 * The local column of @foreign_key.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL with @error set
 */
gchar *jaskel_table_foreign_key_from (JaskelTable *self, gint foreign_key, GError **error);
/**
 * jaskel_table_foreign_key_to:
 * @self: a #JaskelTable
 * @foreign_key: the position of the foreign key, counted from 0
 * @error: where the error is put, or NULL
 *
 * The column of the referenced table @foreign_key points at.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL with @error set
 */
gchar *jaskel_table_foreign_key_to (JaskelTable *self, gint foreign_key, GError **error);
/**
 * jaskel_table_foreign_key_table:
 * @self: a #JaskelTable
 * @foreign_key: the position of the foreign key, counted from 0
 * @error: where the error is put, or NULL
 *
 * Returns a new JaskelTable (unref it) for the referenced table, or NULL
 * with @error set.
 *
 * Returns: (transfer full) (nullable): the table, or NULL with @error set
 */
JaskelTable *jaskel_table_foreign_key_table (JaskelTable *self, gint foreign_key, GError **error);
/**
 * jaskel_table_get:
 * @self: a #JaskelTable
 * @id: the ROWID of the row
 *
 * Returns a new JaskelRow for row @id (unref it); the id is not checked.
 *
 * Returns: (transfer full): the row
 */
JaskelRow *jaskel_table_get (JaskelTable *self, gint64 id);
/**
 * jaskel_table_iterator:
 * @self: a #JaskelTable
 *
 * Returns a new cursor over the table's rows (unref it).
 *
 * Returns: (transfer full): the cursor
 */
JaskelTableCursor *jaskel_table_iterator (JaskelTable *self);
/**
 * jaskel_table_register_row:
 * @self: a #JaskelTable
 * @row: (transfer none): the row, kept without a reference
 *
 * Called by rows so changes reach every row object; no reference is taken.
 */
void jaskel_table_register_row (JaskelTable *self, JaskelRow *row);
/**
 * jaskel_table_unregister_row:
 * @self: a #JaskelTable
 * @row: the row, registered before with jaskel_table_register_row()
 *
 * Forgets a row registered with jaskel_table_register_row(); rows call it when disposed.
 */
void jaskel_table_unregister_row (JaskelTable *self, JaskelRow *row);
/**
 * jaskel_table_register_notify_triggers:
 * @self: a #JaskelTable
 * @error: where the error is put, or NULL
 *
 * Creates the temporary triggers reporting row updates; errors through @error.
 */
void jaskel_table_register_notify_triggers (JaskelTable *self, GError **error);
/* Orders by database then address (compare) or by address (direct_compare). */
/**
 * jaskel_table_compare:
 * @a: (nullable): a table, or NULL
 * @b: (nullable): another table, or NULL
 */
gint jaskel_table_compare (JaskelTable *a, JaskelTable *b);
/**
 * jaskel_table_direct_compare:
 * @a: (nullable): a table, or NULL
 * @b: (nullable): another table, or NULL
 */
gint jaskel_table_direct_compare (JaskelTable *a, JaskelTable *b);

#define JASKEL_TYPE_ROW (jaskel_row_get_type ())
G_DECLARE_FINAL_TYPE (JaskelRow, jaskel_row, JASKEL, ROW, GObject)

/**
 * jaskel_row_new:
 * @table: the table
 * @id: the row's id
 *
 * Returns a new reference to the row object for @id in @table (unref it).
 *
 * Returns: (transfer full): the row
 */
JaskelRow *jaskel_row_new (JaskelTable *table, gint64 id);
/* Accessors; the table is owned by the row. */
/**
 * jaskel_row_get_table:
 * @self: a #JaskelRow
 *
 * The row's table, owned by the row.
 *
 * Returns: (transfer none): the table
 */
JaskelTable *jaskel_row_get_table (JaskelRow *self);
/**
 * jaskel_row_get_id:
 * @self: a #JaskelRow
 *
 * The ROWID of the row, 0 once it is deleted.
 */
gint64 jaskel_row_get_id (JaskelRow *self);
/**
 * jaskel_row_get_auto_save:
 * @self: a #JaskelRow
 *
 * Whether the row saves its changes when it is disposed.
 */
gboolean jaskel_row_get_auto_save (JaskelRow *self);
/**
 * jaskel_row_set_auto_save:
 * @self: a #JaskelRow
 * @value: TRUE to save the row's pending changes when it is disposed
 *
 * Sets whether the row saves its changes when it is disposed.
 */
void jaskel_row_set_auto_save (JaskelRow *self, gboolean value);
/**
 * jaskel_row_get_enable_cache:
 * @self: a #JaskelRow
 *
 * Whether the row keeps its values cached.
 */
gboolean jaskel_row_get_enable_cache (JaskelRow *self);
/**
 * jaskel_row_set_enable_cache:
 * @self: a #JaskelRow
 * @value: TRUE to keep the row's values in memory, refreshed when the table changes; FALSE to read
 *   the database on each access
 *
 * Turns the cache on or off; a failure to refresh the cache is logged as a warning.
 */
void jaskel_row_set_enable_cache (JaskelRow *self, gboolean value);
/**
 * jaskel_row_update_cache:
 * @self: a #JaskelRow
 * @error: where the error is put, or NULL
 *
 * Reloads the cached values when caching is on; errors through @error.
 */
void jaskel_row_update_cache (JaskelRow *self, GError **error);
/**
 * jaskel_row_on_delete:
 * @self: a #JaskelRow
 *
 * Marks the row deleted (its id becomes 0) and emits "deleted".
 */
void jaskel_row_on_delete (JaskelRow *self);
/* Orders by table then id (compare) or by address (direct_compare). */
/**
 * jaskel_row_compare:
 * @a: (nullable): a row, or NULL
 * @b: (nullable): another row, or NULL
 */
gint jaskel_row_compare (JaskelRow *a, JaskelRow *b);
/**
 * jaskel_row_direct_compare:
 * @a: (nullable): a row, or NULL
 * @b: (nullable): another row, or NULL
 */
gint jaskel_row_direct_compare (JaskelRow *a, JaskelRow *b);

#define JASKEL_TYPE_TABLE_CURSOR (jaskel_table_cursor_get_type ())
G_DECLARE_FINAL_TYPE (JaskelTableCursor, jaskel_table_cursor, JASKEL, TABLE_CURSOR, GObject)

/**
 * jaskel_table_cursor_new:
 * @table: the table
 *
 * Returns a new cursor over @table's rows (unref it), before the first row.
 *
 * Returns: (transfer full): the cursor
 */
JaskelTableCursor *jaskel_table_cursor_new (JaskelTable *table);
/* Accessors; the table and sort column are owned by the cursor. */
/**
 * jaskel_table_cursor_get_table:
 * @self: a #JaskelTableCursor
 *
 * The table cursor's table.
 *
 * Returns: (transfer none): the table
 */
JaskelTable *jaskel_table_cursor_get_table (JaskelTableCursor *self);
/**
 * jaskel_table_cursor_get_offset:
 * @self: a #JaskelTableCursor
 *
 * The position of the record under the cursor in its order, counted from 0.
 */
gint64 jaskel_table_cursor_get_offset (JaskelTableCursor *self);
/**
 * jaskel_table_cursor_get_sort_order:
 * @self: a #JaskelTableCursor
 *
 * Whether the cursor walks the rows in ascending or descending order of its sort column.
 */
JaskelSortOrder jaskel_table_cursor_get_sort_order (JaskelTableCursor *self);
/**
 * jaskel_table_cursor_set_sort_order:
 * @self: a #JaskelTableCursor
 * @value: the order the cursor walks the rows in, by its sort column
 *
 * Sets the order the cursor walks the rows in.
 */
void jaskel_table_cursor_set_sort_order (JaskelTableCursor *self, JaskelSortOrder value);
/**
 * jaskel_table_cursor_get_sort_column:
 * @self: a #JaskelTableCursor
 *
 * The table cursor's sort column.
 *
 * Returns: (transfer none): the sort column
 */
const gchar *jaskel_table_cursor_get_sort_column (JaskelTableCursor *self);
/**
 * jaskel_table_cursor_set_sort_column:
 * @self: a #JaskelTableCursor
 * @value: (nullable): the column, copied; NULL for "ROWID"
 *
 * Sets the table cursor's sort column.
 */
void jaskel_table_cursor_set_sort_column (JaskelTableCursor *self, const gchar *value);
/**
 * jaskel_table_cursor_get_field_count:
 * @self: a #JaskelTableCursor
 *
 * The number of columns of the cursor's table.
 */
gint jaskel_table_cursor_get_field_count (JaskelTableCursor *self);

G_END_DECLS

#endif
