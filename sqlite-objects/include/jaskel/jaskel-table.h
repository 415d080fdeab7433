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
 *
 * The table's name.
 *
 * Returns: (transfer none): the name
 */
const gchar *jaskel_table_get_name (JaskelTable *self);
/**
 * jaskel_table_get_queryable:
 *
 * The table's queryable.
 *
 * Returns: (transfer none): the queryable
 */
JaskelQueryable *jaskel_table_get_queryable (JaskelTable *self);
/* Number of columns or foreign keys; -1 when the schema cannot be read. */
gint jaskel_table_get_field_count (JaskelTable *self);
gint jaskel_table_get_foreign_key_count (JaskelTable *self);
/**
 * jaskel_table_field_name:
 * @error: where the error is put, or NULL
 *
 * Column name or declared affinity: newly allocated, free with g_free().
 * NULL with @error set when @field is out of range.
 *
 * Returns: (transfer full) (nullable): a new string, or NULL with @error set
 */
gchar *jaskel_table_field_name (JaskelTable *self, gint field, GError **error);
/* Index of column @field; 0 with @error set when there is none. */
/**
 * jaskel_table_field_index:
 * @error: where the error is put, or NULL
 */
gint jaskel_table_field_index (JaskelTable *self, const gchar *field, GError **error);
/**
 * jaskel_table_field_affinity:
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): a new string, or NULL with @error set
 */
gchar *jaskel_table_field_affinity (JaskelTable *self, gint field, GError **error);
/**
 * jaskel_table_field_affinity_type:
 * @error: where the error is put, or NULL
 *
 * GType for the column's affinity; G_TYPE_INVALID with @error set.
 */
GType jaskel_table_field_affinity_type (JaskelTable *self, gint field, GError **error);
/**
 * jaskel_table_foreign_key_index:
 * @error: where the error is put, or NULL
 *
 * Index of the foreign key on column @field; 0 with @error set when none.
 */
gint jaskel_table_foreign_key_index (JaskelTable *self, const gchar *field, GError **error);
/* Referenced table, local column and referenced column of @foreign_key:
 * newly allocated, free with g_free(); NULL with @error set when out of range. */
/**
 * jaskel_table_foreign_key_table_name:
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): a new string, or NULL with @error set
 */
gchar *jaskel_table_foreign_key_table_name (JaskelTable *self, gint foreign_key, GError **error);
/**
 * jaskel_table_foreign_key_from:
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): a new string, or NULL with @error set
 */
gchar *jaskel_table_foreign_key_from (JaskelTable *self, gint foreign_key, GError **error);
/**
 * jaskel_table_foreign_key_to:
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): a new string, or NULL with @error set
 */
gchar *jaskel_table_foreign_key_to (JaskelTable *self, gint foreign_key, GError **error);
/**
 * jaskel_table_foreign_key_table:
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
 *
 * Returns a new JaskelRow for row @id (unref it); the id is not checked.
 *
 * Returns: (transfer full): the row
 */
JaskelRow *jaskel_table_get (JaskelTable *self, gint64 id);
/**
 * jaskel_table_iterator:
 *
 * Returns a new cursor over the table's rows (unref it).
 *
 * Returns: (transfer full): the cursor
 */
JaskelTableCursor *jaskel_table_iterator (JaskelTable *self);
/* Called by rows so changes reach every row object; no reference is taken. */
/**
 * jaskel_table_register_row:
 * @row: (transfer none): the row, kept without a reference
 */
void jaskel_table_register_row (JaskelTable *self, JaskelRow *row);
/**
 * jaskel_table_unregister_row:
 */
void jaskel_table_unregister_row (JaskelTable *self, JaskelRow *row);
/**
 * jaskel_table_register_notify_triggers:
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
 *
 * The row's table, owned by the row.
 *
 * Returns: (transfer none): the table
 */
JaskelTable *jaskel_row_get_table (JaskelRow *self);
gint64 jaskel_row_get_id (JaskelRow *self);
gboolean jaskel_row_get_auto_save (JaskelRow *self);
void jaskel_row_set_auto_save (JaskelRow *self, gboolean value);
gboolean jaskel_row_get_enable_cache (JaskelRow *self);
void jaskel_row_set_enable_cache (JaskelRow *self, gboolean value);
/**
 * jaskel_row_update_cache:
 * @error: where the error is put, or NULL
 *
 * Reloads the cached values when caching is on; errors through @error.
 */
void jaskel_row_update_cache (JaskelRow *self, GError **error);
/* Marks the row deleted (its id becomes 0) and emits "deleted". */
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
 *
 * The table cursor's table.
 *
 * Returns: (transfer none): the table
 */
JaskelTable *jaskel_table_cursor_get_table (JaskelTableCursor *self);
gint64 jaskel_table_cursor_get_offset (JaskelTableCursor *self);
JaskelSortOrder jaskel_table_cursor_get_sort_order (JaskelTableCursor *self);
void jaskel_table_cursor_set_sort_order (JaskelTableCursor *self, JaskelSortOrder value);
/**
 * jaskel_table_cursor_get_sort_column:
 *
 * The table cursor's sort column.
 *
 * Returns: (transfer none): the sort column
 */
const gchar *jaskel_table_cursor_get_sort_column (JaskelTableCursor *self);
/**
 * jaskel_table_cursor_set_sort_column:
 * @value: (nullable): the column, copied; NULL for "ROWID"
 *
 * Sets the table cursor's sort column.
 */
void jaskel_table_cursor_set_sort_column (JaskelTableCursor *self, const gchar *value);
gint jaskel_table_cursor_get_field_count (JaskelTableCursor *self);

G_END_DECLS

#endif
