/* Prepared queries and their results. */
#ifndef JASKEL_QUERY_H
#define JASKEL_QUERY_H

#include <stdio.h>
#include <stdarg.h>
#include <gio/gio.h>
#include <sqlite3.h>
#include <jaskel/jaskel-types.h>
#include <jaskel/jaskel-value.h>

G_BEGIN_DECLS

#define JASKEL_TYPE_QUERY (jaskel_query_get_type ())
G_DECLARE_DERIVABLE_TYPE (JaskelQuery, jaskel_query, JASKEL, QUERY, GObject)

struct _JaskelQueryClass {
  GObjectClass parent_class;
  gboolean (*init) (JaskelQuery *self, GCancellable *cancellable, GError **error);
};

JaskelQuery *jaskel_query_new (JaskelQueryable *queryable, const gchar *sql, GError **error);
JaskelQuery *jaskel_query_construct (GType object_type, JaskelQueryable *queryable, const gchar *sql, GError **error);
JaskelQuery *jaskel_query_new_full (JaskelQueryable *queryable, const gchar *sql, gint sql_length,
                                    const gchar **tail, GError **error);
JaskelQuery *jaskel_query_construct_full (GType object_type, JaskelQueryable *queryable, const gchar *sql,
                                          gint sql_length, const gchar **tail, GError **error);
gboolean jaskel_query_init (JaskelQuery *self, GCancellable *cancellable, GError **error);

JaskelQueryable *jaskel_query_get_queryable (JaskelQuery *self);
const gchar *jaskel_query_get_sql (JaskelQuery *self);
gint jaskel_query_get_sql_length (JaskelQuery *self);
gboolean jaskel_query_get_auto_clear (JaskelQuery *self);
void jaskel_query_set_auto_clear (JaskelQuery *self, gboolean value);
gint jaskel_query_get_parameter_count (JaskelQuery *self);
JaskelValueArray *jaskel_query_get_bindings (JaskelQuery *self);

sqlite3_stmt *jaskel_query_try_to_steal_stmt (JaskelQuery *self);
void jaskel_query_return_stmt (JaskelQuery *self);

gint jaskel_query_parameter_index (JaskelQuery *self, const gchar *name, GError **error);
const gchar *jaskel_query_parameter_name (JaskelQuery *self, gint parameter, GError **error);

void jaskel_query_bind (JaskelQuery *self, gint index, const GValue *value, GError **error);
void jaskel_query_bind_int (JaskelQuery *self, gint index, gint value, GError **error);
void jaskel_query_bind_int64 (JaskelQuery *self, gint index, gint64 value, GError **error);
void jaskel_query_bind_double (JaskelQuery *self, gint index, gdouble value, GError **error);
void jaskel_query_bind_string (JaskelQuery *self, gint index, const gchar *value, GError **error);
void jaskel_query_bind_null (JaskelQuery *self, gint index, GError **error);
void jaskel_query_bind_byte_array (JaskelQuery *self, gint index, GByteArray *value, GError **error);
void jaskel_query_bind_blob (JaskelQuery *self, gint index, const guint8 *value, gint length, GError **error);
void jaskel_query_set (JaskelQuery *self, const gchar *name, const GValue *value, GError **error);
void jaskel_query_set_int (JaskelQuery *self, const gchar *field, gint value, GError **error);
void jaskel_query_set_int64 (JaskelQuery *self, const gchar *field, gint64 value, GError **error);
void jaskel_query_set_double (JaskelQuery *self, const gchar *field, gdouble value, GError **error);
void jaskel_query_set_string (JaskelQuery *self, const gchar *field, const gchar *value, GError **error);
void jaskel_query_set_null (JaskelQuery *self, const gchar *field, GError **error);
void jaskel_query_set_byte_array (JaskelQuery *self, const gchar *field, GByteArray *value, GError **error);
void jaskel_query_set_blob (JaskelQuery *self, const gchar *field, const guint8 *value, gint length, GError **error);
void jaskel_query_set_list (JaskelQuery *self, gboolean first_name_given, const gchar *first_name,
                            va_list list, GError **error);
void jaskel_query_clear (JaskelQuery *self);

JaskelQueryResult *jaskel_query_execute (JaskelQuery *self, const gchar *first_parameter_name, GError **error, ...);
gint64 jaskel_query_execute_insert (JaskelQuery *self, const gchar *first_parameter_name, GError **error, ...);
void jaskel_query_execute_async (JaskelQuery *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
JaskelQueryResult *jaskel_query_execute_finish (JaskelQuery *self, GAsyncResult *result, GError **error);
void jaskel_query_execute_insert_async (JaskelQuery *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
gint64 jaskel_query_execute_insert_finish (JaskelQuery *self, GAsyncResult *result, GError **error);
GPtrArray *jaskel_query_get_table (JaskelQuery *self, GError **error);
void jaskel_query_print_table (JaskelQuery *self, FILE *fd, GError **error);

#define JASKEL_TYPE_QUERY_RESULT (jaskel_query_result_get_type ())
G_DECLARE_DERIVABLE_TYPE (JaskelQueryResult, jaskel_query_result, JASKEL, QUERY_RESULT, GObject)

struct _JaskelQueryResultClass {
  GObjectClass parent_class;
};

JaskelQueryResult *jaskel_query_result_new (JaskelQuery *query, GError **error);
JaskelQueryResult *jaskel_query_result_construct (GType object_type, JaskelQuery *query, GError **error);
JaskelQueryResult *jaskel_query_result_new_no_lock (JaskelQuery *query, GError **error);
JaskelQueryResult *jaskel_query_result_construct_no_lock (GType object_type, JaskelQuery *query, GError **error);
JaskelQueryResult *jaskel_query_result_new_insert (JaskelQuery *query, gint64 *insert_id, GError **error);
JaskelQueryResult *jaskel_query_result_construct_insert (GType object_type, JaskelQuery *query, gint64 *insert_id, GError **error);
JaskelQueryResult *jaskel_query_result_new_no_exec (JaskelQuery *query);
JaskelQueryResult *jaskel_query_result_construct_no_exec (GType object_type, JaskelQuery *query);

gboolean jaskel_query_result_next_internal (JaskelQueryResult *self, GError **error);
void jaskel_query_result_complete (JaskelQueryResult *self, GError **error);
void jaskel_query_result_next_internal_async (JaskelQueryResult *self, GCancellable *cancellable, gint steps,
                                              GAsyncReadyCallback callback, gpointer user_data);
gboolean jaskel_query_result_next_internal_finish (JaskelQueryResult *self, GAsyncResult *result,
                                                   gint64 *last_insert_id, GError **error);
void jaskel_query_result_next_async (JaskelQueryResult *self, GCancellable *cancellable,
                                     GAsyncReadyCallback callback, gpointer user_data);
gboolean jaskel_query_result_next_finish (JaskelQueryResult *self, GAsyncResult *result, GError **error);
void jaskel_query_result_complete_async (JaskelQueryResult *self, GCancellable *cancellable,
                                         GAsyncReadyCallback callback, gpointer user_data);
void jaskel_query_result_complete_finish (JaskelQueryResult *self, GAsyncResult *result, GError **error);

gchar *jaskel_query_result_field_origin_table_name (JaskelQueryResult *self, gint field, GError **error);
gchar *jaskel_query_result_field_origin_name (JaskelQueryResult *self, gint field, GError **error);
JaskelTable *jaskel_query_result_field_origin_table (JaskelQueryResult *self, gint field, GError **error);

JaskelQuery *jaskel_query_result_get_query (JaskelQueryResult *self);
JaskelValueArray *jaskel_query_result_get_bindings (JaskelQueryResult *self);
gint jaskel_query_result_get_full_scan_steps (JaskelQueryResult *self);
gint jaskel_query_result_get_sort_operations (JaskelQueryResult *self);
gdouble jaskel_query_result_get_execution_time (JaskelQueryResult *self);
gboolean jaskel_query_result_get_finished (JaskelQueryResult *self);

G_END_DECLS

#endif
