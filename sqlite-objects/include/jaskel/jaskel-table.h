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

JaskelTable *jaskel_table_new (JaskelQueryable *queryable, const gchar *name);
const gchar *jaskel_table_get_name (JaskelTable *self);
JaskelQueryable *jaskel_table_get_queryable (JaskelTable *self);
gint jaskel_table_get_field_count (JaskelTable *self);
gint jaskel_table_get_foreign_key_count (JaskelTable *self);
gchar *jaskel_table_field_name (JaskelTable *self, gint field, GError **error);
gint jaskel_table_field_index (JaskelTable *self, const gchar *field, GError **error);
gchar *jaskel_table_field_affinity (JaskelTable *self, gint field, GError **error);
GType jaskel_table_field_affinity_type (JaskelTable *self, gint field, GError **error);
gint jaskel_table_foreign_key_index (JaskelTable *self, const gchar *field, GError **error);
gchar *jaskel_table_foreign_key_table_name (JaskelTable *self, gint foreign_key, GError **error);
gchar *jaskel_table_foreign_key_from (JaskelTable *self, gint foreign_key, GError **error);
gchar *jaskel_table_foreign_key_to (JaskelTable *self, gint foreign_key, GError **error);
JaskelTable *jaskel_table_foreign_key_table (JaskelTable *self, gint foreign_key, GError **error);
JaskelRow *jaskel_table_get (JaskelTable *self, gint64 id);
JaskelTableCursor *jaskel_table_iterator (JaskelTable *self);
void jaskel_table_register_row (JaskelTable *self, JaskelRow *row);
void jaskel_table_unregister_row (JaskelTable *self, JaskelRow *row);
void jaskel_table_register_notify_triggers (JaskelTable *self, GError **error);
gint jaskel_table_compare (JaskelTable *a, JaskelTable *b);
gint jaskel_table_direct_compare (JaskelTable *a, JaskelTable *b);

#define JASKEL_TYPE_ROW (jaskel_row_get_type ())
G_DECLARE_FINAL_TYPE (JaskelRow, jaskel_row, JASKEL, ROW, GObject)

JaskelRow *jaskel_row_new (JaskelTable *table, gint64 id);
JaskelTable *jaskel_row_get_table (JaskelRow *self);
gint64 jaskel_row_get_id (JaskelRow *self);
gboolean jaskel_row_get_auto_save (JaskelRow *self);
void jaskel_row_set_auto_save (JaskelRow *self, gboolean value);
gboolean jaskel_row_get_enable_cache (JaskelRow *self);
void jaskel_row_set_enable_cache (JaskelRow *self, gboolean value);
void jaskel_row_update_cache (JaskelRow *self, GError **error);
void jaskel_row_on_delete (JaskelRow *self);
gint jaskel_row_compare (JaskelRow *a, JaskelRow *b);
gint jaskel_row_direct_compare (JaskelRow *a, JaskelRow *b);

#define JASKEL_TYPE_TABLE_CURSOR (jaskel_table_cursor_get_type ())
G_DECLARE_FINAL_TYPE (JaskelTableCursor, jaskel_table_cursor, JASKEL, TABLE_CURSOR, GObject)

JaskelTableCursor *jaskel_table_cursor_new (JaskelTable *table);
JaskelTable *jaskel_table_cursor_get_table (JaskelTableCursor *self);
gint64 jaskel_table_cursor_get_offset (JaskelTableCursor *self);
JaskelSortOrder jaskel_table_cursor_get_sort_order (JaskelTableCursor *self);
void jaskel_table_cursor_set_sort_order (JaskelTableCursor *self, JaskelSortOrder value);
const gchar *jaskel_table_cursor_get_sort_column (JaskelTableCursor *self);
void jaskel_table_cursor_set_sort_column (JaskelTableCursor *self, const gchar *value);
gint jaskel_table_cursor_get_field_count (JaskelTableCursor *self);

G_END_DECLS

#endif
