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

/* Returns a new reference (unref it) to table @name on @queryable; the
 * schema is read lazily, so a missing table shows up on first use. */
JaskelTable *jaskel_table_new (JaskelQueryable *queryable, const gchar *name);
/* Accessors; the name and queryable are owned by the table. */
const gchar *jaskel_table_get_name (JaskelTable *self);
JaskelQueryable *jaskel_table_get_queryable (JaskelTable *self);
/* Number of columns or foreign keys; -1 when the schema cannot be read. */
gint jaskel_table_get_field_count (JaskelTable *self);
gint jaskel_table_get_foreign_key_count (JaskelTable *self);
/* Column name or declared affinity: newly allocated, free with g_free().
 * NULL with @error set when @field is out of range. */
gchar *jaskel_table_field_name (JaskelTable *self, gint field, GError **error);
/* Index of column @field; 0 with @error set when there is none. */
gint jaskel_table_field_index (JaskelTable *self, const gchar *field, GError **error);
gchar *jaskel_table_field_affinity (JaskelTable *self, gint field, GError **error);
/* GType for the column's affinity; G_TYPE_INVALID with @error set. */
GType jaskel_table_field_affinity_type (JaskelTable *self, gint field, GError **error);
/* Index of the foreign key on column @field; 0 with @error set when none. */
gint jaskel_table_foreign_key_index (JaskelTable *self, const gchar *field, GError **error);
/* Referenced table, local column and referenced column of @foreign_key:
 * newly allocated, free with g_free(); NULL with @error set when out of range. */
gchar *jaskel_table_foreign_key_table_name (JaskelTable *self, gint foreign_key, GError **error);
gchar *jaskel_table_foreign_key_from (JaskelTable *self, gint foreign_key, GError **error);
gchar *jaskel_table_foreign_key_to (JaskelTable *self, gint foreign_key, GError **error);
/* Returns a new JaskelTable (unref it) for the referenced table, or NULL
 * with @error set. */
JaskelTable *jaskel_table_foreign_key_table (JaskelTable *self, gint foreign_key, GError **error);
/* Returns a new JaskelRow for row @id (unref it); the id is not checked. */
JaskelRow *jaskel_table_get (JaskelTable *self, gint64 id);
/* Returns a new cursor over the table's rows (unref it). */
JaskelTableCursor *jaskel_table_iterator (JaskelTable *self);
/* Called by rows so changes reach every row object; no reference is taken. */
void jaskel_table_register_row (JaskelTable *self, JaskelRow *row);
void jaskel_table_unregister_row (JaskelTable *self, JaskelRow *row);
/* Creates the temporary triggers reporting row updates; errors through @error. */
void jaskel_table_register_notify_triggers (JaskelTable *self, GError **error);
/* Orders by database then address (compare) or by address (direct_compare). */
gint jaskel_table_compare (JaskelTable *a, JaskelTable *b);
gint jaskel_table_direct_compare (JaskelTable *a, JaskelTable *b);

#define JASKEL_TYPE_ROW (jaskel_row_get_type ())
G_DECLARE_FINAL_TYPE (JaskelRow, jaskel_row, JASKEL, ROW, GObject)

/* Returns a new reference to the row object for @id in @table (unref it). */
JaskelRow *jaskel_row_new (JaskelTable *table, gint64 id);
/* Accessors; the table is owned by the row. */
JaskelTable *jaskel_row_get_table (JaskelRow *self);
gint64 jaskel_row_get_id (JaskelRow *self);
gboolean jaskel_row_get_auto_save (JaskelRow *self);
void jaskel_row_set_auto_save (JaskelRow *self, gboolean value);
gboolean jaskel_row_get_enable_cache (JaskelRow *self);
void jaskel_row_set_enable_cache (JaskelRow *self, gboolean value);
/* Reloads the cached values when caching is on; errors through @error. */
void jaskel_row_update_cache (JaskelRow *self, GError **error);
/* Marks the row deleted (its id becomes 0) and emits "deleted". */
void jaskel_row_on_delete (JaskelRow *self);
/* Orders by table then id (compare) or by address (direct_compare). */
gint jaskel_row_compare (JaskelRow *a, JaskelRow *b);
gint jaskel_row_direct_compare (JaskelRow *a, JaskelRow *b);

#define JASKEL_TYPE_TABLE_CURSOR (jaskel_table_cursor_get_type ())
G_DECLARE_FINAL_TYPE (JaskelTableCursor, jaskel_table_cursor, JASKEL, TABLE_CURSOR, GObject)

/* Returns a new cursor over @table's rows (unref it), before the first row. */
JaskelTableCursor *jaskel_table_cursor_new (JaskelTable *table);
/* Accessors; the table and sort column are owned by the cursor. */
JaskelTable *jaskel_table_cursor_get_table (JaskelTableCursor *self);
gint64 jaskel_table_cursor_get_offset (JaskelTableCursor *self);
JaskelSortOrder jaskel_table_cursor_get_sort_order (JaskelTableCursor *self);
void jaskel_table_cursor_set_sort_order (JaskelTableCursor *self, JaskelSortOrder value);
const gchar *jaskel_table_cursor_get_sort_column (JaskelTableCursor *self);
void jaskel_table_cursor_set_sort_column (JaskelTableCursor *self, const gchar *value);
gint jaskel_table_cursor_get_field_count (JaskelTableCursor *self);

G_END_DECLS

#endif
