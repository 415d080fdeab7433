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

/* A prepared statement of a queryable; the class's init prepares it (the
 * constructors call it, as GInitable). */
#define JASKEL_TYPE_QUERY (jaskel_query_get_type ())
G_DECLARE_DERIVABLE_TYPE (JaskelQuery, jaskel_query, JASKEL, QUERY, GObject)

struct _JaskelQueryClass {
  GObjectClass parent_class;
  gboolean (*init) (JaskelQuery *self, GCancellable *cancellable, GError **error);
};

/* Prepares the first statement of @sql on @queryable.  Returns a new
 * reference, or NULL with @error set when SQLite rejects the text. */
/**
 * jaskel_query_new:
 * @error: where the error is put, or NULL
 *
 * A new query.
 *
 * Returns: (transfer full) (nullable): the query, or NULL with @error set
 */
JaskelQuery *jaskel_query_new (JaskelQueryable *queryable, const gchar *sql, GError **error);
/**
 * jaskel_query_construct: (skip)
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the query, or NULL with @error set
 */
JaskelQuery *jaskel_query_construct (
    GType object_type, JaskelQueryable *queryable, const gchar *sql, GError **error);
/* Like jaskel_query_new() for the first @sql_length bytes (-1: up to the
 * NUL); *@tail points past the statement in @sql.  NULL with @error set
 * (JASKEL_ERROR_NO_SQL when the text holds no statement). */
/**
 * jaskel_query_new_full:
 * @tail: (out) (optional) (transfer none): where the text after the statement begins
 * @error: where the error is put, or NULL
 *
 * A new query from the first @sql_length bytes of @sql.
 *
 * Returns: (transfer full) (nullable): the query, or NULL with @error set
 */
JaskelQuery *jaskel_query_new_full (
    JaskelQueryable *queryable, const gchar *sql, gint sql_length, const gchar **tail, GError **error);
/**
 * jaskel_query_construct_full: (skip)
 * @tail: (out) (optional) (transfer none): where the text after the statement begins
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the query, or NULL with @error set
 */
JaskelQuery *jaskel_query_construct_full (GType object_type, JaskelQueryable *queryable, const gchar *sql,
    gint sql_length, const gchar **tail, GError **error);
/**
 * jaskel_query_init:
 * @cancellable: (nullable): a cancellable, or NULL
 * @error: where the error is put, or NULL
 *
 * Prepares the statement; called by the constructors.  FALSE with @error set.
 */
gboolean jaskel_query_init (JaskelQuery *self, GCancellable *cancellable, GError **error);

/* Accessors; strings and objects returned are owned by the query. */
/**
 * jaskel_query_get_queryable:
 *
 * The query's queryable.
 *
 * Returns: (transfer none): the queryable
 */
JaskelQueryable *jaskel_query_get_queryable (JaskelQuery *self);
/**
 * jaskel_query_get_sql:
 *
 * The query's sql.
 *
 * Returns: (transfer none): the SQL
 */
const gchar *jaskel_query_get_sql (JaskelQuery *self);
gint jaskel_query_get_sql_length (JaskelQuery *self);
gboolean jaskel_query_get_auto_clear (JaskelQuery *self);
void jaskel_query_set_auto_clear (JaskelQuery *self, gboolean value);
gint jaskel_query_get_parameter_count (JaskelQuery *self);
/**
 * jaskel_query_get_bindings:
 *
 * Returns a new reference to the bound values (unref it), or NULL.
 *
 * Returns: (transfer full) (nullable): the bound values, or NULL
 */
JaskelValueArray *jaskel_query_get_bindings (JaskelQuery *self);

/**
 * jaskel_query_try_to_steal_stmt:
 *
 * Lends the prepared statement to one result at a time: NULL when it is
 * already lent.  Owned by the query; hand it back with jaskel_query_return_stmt().
 *
 * Returns: (transfer none) (nullable): the statement, NULL when it is lent
 */
sqlite3_stmt *jaskel_query_try_to_steal_stmt (JaskelQuery *self);
void jaskel_query_return_stmt (JaskelQuery *self);

/**
 * jaskel_query_parameter_index:
 * @error: where the error is put, or NULL
 *
 * Returns the 0-based index of parameter @name (":name", "@name" or bare),
 * or sets @error when there is none.
 */
gint jaskel_query_parameter_index (JaskelQuery *self, const gchar *name, GError **error);
/**
 * jaskel_query_parameter_name:
 * @error: where the error is put, or NULL
 *
 * Returns the name of 1-based @parameter, owned by the statement; NULL for
 * nameless ones, or NULL with @error set when out of range.
 *
 * Returns: (transfer none) (nullable): the name, or NULL
 */
const gchar *jaskel_query_parameter_name (JaskelQuery *self, gint parameter, GError **error);

/* Binds a copy of @value to 0-based @index.  Errors (index out of range,
 * unsupported type) come back through @error; the bind_* variants do the same. */
/**
 * jaskel_query_bind:
 * @error: where the error is put, or NULL
 */
void jaskel_query_bind (JaskelQuery *self, gint index, const GValue *value, GError **error);
/**
 * jaskel_query_bind_int:
 * @error: where the error is put, or NULL
 */
void jaskel_query_bind_int (JaskelQuery *self, gint index, gint value, GError **error);
/**
 * jaskel_query_bind_int64:
 * @error: where the error is put, or NULL
 */
void jaskel_query_bind_int64 (JaskelQuery *self, gint index, gint64 value, GError **error);
/**
 * jaskel_query_bind_double:
 * @error: where the error is put, or NULL
 */
void jaskel_query_bind_double (JaskelQuery *self, gint index, gdouble value, GError **error);
/**
 * jaskel_query_bind_string:
 * @value: (nullable): the string, NULL binds SQL NULL
 * @error: where the error is put, or NULL
 */
void jaskel_query_bind_string (JaskelQuery *self, gint index, const gchar *value, GError **error);
/**
 * jaskel_query_bind_null:
 * @error: where the error is put, or NULL
 */
void jaskel_query_bind_null (JaskelQuery *self, gint index, GError **error);
/**
 * jaskel_query_bind_byte_array:
 * @value: the bytes
 * @error: where the error is put, or NULL
 */
void jaskel_query_bind_byte_array (JaskelQuery *self, gint index, GByteArray *value, GError **error);
/**
 * jaskel_query_bind_blob:
 * @value: (nullable) (array length=length): the bytes
 * @error: where the error is put, or NULL
 */
void jaskel_query_bind_blob (JaskelQuery *self, gint index, const guint8 *value, gint length, GError **error);
/* Binds a copy of @value to the parameter called @name; the set_* variants
 * do the same.  Errors (unknown name, unsupported type) through @error. */
/**
 * jaskel_query_set:
 * @error: where the error is put, or NULL
 */
void jaskel_query_set (JaskelQuery *self, const gchar *name, const GValue *value, GError **error);
/**
 * jaskel_query_set_int:
 * @error: where the error is put, or NULL
 *
 * Binds the int to the parameter called @field.
 */
void jaskel_query_set_int (JaskelQuery *self, const gchar *field, gint value, GError **error);
/**
 * jaskel_query_set_int64:
 * @error: where the error is put, or NULL
 *
 * Binds the int64 to the parameter called @field.
 */
void jaskel_query_set_int64 (JaskelQuery *self, const gchar *field, gint64 value, GError **error);
/**
 * jaskel_query_set_double:
 * @error: where the error is put, or NULL
 *
 * Binds the double to the parameter called @field.
 */
void jaskel_query_set_double (JaskelQuery *self, const gchar *field, gdouble value, GError **error);
/**
 * jaskel_query_set_string:
 * @value: (nullable): the string, NULL binds SQL NULL
 * @error: where the error is put, or NULL
 *
 * Binds the string to the parameter called @field.
 */
void jaskel_query_set_string (JaskelQuery *self, const gchar *field, const gchar *value, GError **error);
/**
 * jaskel_query_set_null:
 * @error: where the error is put, or NULL
 *
 * Binds the null to the parameter called @field.
 */
void jaskel_query_set_null (JaskelQuery *self, const gchar *field, GError **error);
/**
 * jaskel_query_set_byte_array:
 * @error: where the error is put, or NULL
 *
 * Binds the byte array to the parameter called @field.
 */
void jaskel_query_set_byte_array (JaskelQuery *self, const gchar *field, GByteArray *value, GError **error);
/**
 * jaskel_query_set_blob:
 * @value: (nullable) (array length=length): the bytes
 * @error: where the error is put, or NULL
 *
 * Binds the blob to the parameter called @field.
 */
void jaskel_query_set_blob (
    JaskelQuery *self, const gchar *field, const guint8 *value, gint length, GError **error);
/**
 * jaskel_query_set_list: (skip)
 * @first_name: (nullable): the first name, when @first_name_given
 * @error: where the error is put, or NULL
 *
 * Binds a NULL-terminated list of name, GType, value triples (G_TYPE_STRING,
 * INT, INT64, DOUBLE/FLOAT, BYTE_ARRAY; G_TYPE_POINTER with no value for
 * NULL).  Stops at the first error, which comes back through @error.
 */
void jaskel_query_set_list (
    JaskelQuery *self, gboolean first_name_given, const gchar *first_name, va_list list, GError **error);
/* Resets every binding to NULL. */
void jaskel_query_clear (JaskelQuery *self);

/**
 * jaskel_query_execute: (skip)
 * @first_parameter_name: (nullable): the first name of the list, or NULL
 * @error: where the error is put, or NULL
 *
 * Binds the optional NULL-terminated name, GType, value list (as in
 * jaskel_query_set_list()) and runs the first step.  Returns a new
 * reference (unref it), or NULL with @error set.
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
JaskelQueryResult *jaskel_query_execute (
    JaskelQuery *self, const gchar *first_parameter_name, GError **error, ...);
/**
 * jaskel_query_execute_insert: (skip)
 * @first_parameter_name: (nullable): the first name of the list, or NULL
 * @error: where the error is put, or NULL
 *
 * Binds the optional name, GType, value list, runs the statement to the end
 * and returns the last inserted row id; 0 with @error set on failure.
 */
gint64 jaskel_query_execute_insert (
    JaskelQuery *self, const gchar *first_parameter_name, GError **error, ...);
/* Runs the first step in a worker thread; _finish returns a new reference,
 * or NULL with @error set. */
/**
 * jaskel_query_execute_async:
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 */
void jaskel_query_execute_async (
    JaskelQuery *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * jaskel_query_execute_finish:
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with jaskel_query_execute_async().
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
JaskelQueryResult *jaskel_query_execute_finish (JaskelQuery *self, GAsyncResult *result, GError **error);
/* Runs the statement in a worker thread; _finish returns the last inserted
 * row id, or 0 with @error set. */
/**
 * jaskel_query_execute_insert_async:
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 */
void jaskel_query_execute_insert_async (
    JaskelQuery *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * jaskel_query_execute_insert_finish:
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with jaskel_query_execute_insert_async().
 */
gint64 jaskel_query_execute_insert_finish (JaskelQuery *self, GAsyncResult *result, GError **error);
/**
 * jaskel_query_get_table:
 * @error: where the error is put, or NULL
 *
 * Runs the statement and returns all rows: a GPtrArray of rows, each a
 * GPtrArray of GValue *.  The caller frees it with g_ptr_array_unref().
 * NULL with @error set on failure.
 *
 * Returns: (transfer full) (element-type GPtrArray) (nullable): the rows, or
 *   NULL with @error set
 */
GPtrArray *jaskel_query_get_table (JaskelQuery *self, GError **error);
/**
 * jaskel_query_print_table:
 * @fd: (nullable): the stream, NULL for stderr
 * @error: where the error is put, or NULL
 *
 * Runs the statement and prints its rows as a table to @fd (stderr when
 * NULL).  Errors come back through @error.
 */
void jaskel_query_print_table (JaskelQuery *self, FILE *fd, GError **error);

/* The rows a run of a query steps through: a record and a record set
 * whose current record is the row of the last step. */
#define JASKEL_TYPE_QUERY_RESULT (jaskel_query_result_get_type ())
G_DECLARE_DERIVABLE_TYPE (JaskelQueryResult, jaskel_query_result, JASKEL, QUERY_RESULT, GObject)

struct _JaskelQueryResultClass {
  GObjectClass parent_class;
};

/* Runs the first step of @query under the queryable and step locks.
 * Returns a new reference, or NULL with @error set. */
/**
 * jaskel_query_result_new:
 * @error: where the error is put, or NULL
 *
 * A new query result.
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
JaskelQueryResult *jaskel_query_result_new (JaskelQuery *query, GError **error);
/**
 * jaskel_query_result_construct: (skip)
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
JaskelQueryResult *jaskel_query_result_construct (GType object_type, JaskelQuery *query, GError **error);
/* Like jaskel_query_result_new() for callers that already hold the locks. */
/**
 * jaskel_query_result_new_no_lock:
 * @error: where the error is put, or NULL
 *
 * A new query result, for callers that hold the locks already.
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
JaskelQueryResult *jaskel_query_result_new_no_lock (JaskelQuery *query, GError **error);
/**
 * jaskel_query_result_construct_no_lock: (skip)
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
JaskelQueryResult *jaskel_query_result_construct_no_lock (
    GType object_type, JaskelQuery *query, GError **error);
/* Runs @query to the end and stores the last inserted row id in *@insert_id
 * (0 on failure).  Returns a new reference, or NULL with @error set. */
/**
 * jaskel_query_result_new_insert:
 * @insert_id: (out) (optional): the last inserted row id
 * @error: where the error is put, or NULL
 *
 * A new query result of @query run to its end.
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
JaskelQueryResult *jaskel_query_result_new_insert (JaskelQuery *query, gint64 *insert_id, GError **error);
/**
 * jaskel_query_result_construct_insert: (skip)
 * @insert_id: (out) (optional): the last inserted row id
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
JaskelQueryResult *jaskel_query_result_construct_insert (
    GType object_type, JaskelQuery *query, gint64 *insert_id, GError **error);
/* Returns a new reference to a result that has not stepped yet; never NULL. */
/**
 * jaskel_query_result_new_no_exec:
 *
 * A new query result that has not stepped yet.
 *
 * Returns: (transfer full): the result
 */
JaskelQueryResult *jaskel_query_result_new_no_exec (JaskelQuery *query);
/**
 * jaskel_query_result_construct_no_exec: (skip)
 *
 * Returns: (transfer full): the result
 */
JaskelQueryResult *jaskel_query_result_construct_no_exec (GType object_type, JaskelQuery *query);

/**
 * jaskel_query_result_next_internal:
 * @error: where the error is put, or NULL
 *
 * Steps once without taking locks; FALSE when finished or on error (@error set).
 */
gboolean jaskel_query_result_next_internal (JaskelQueryResult *self, GError **error);
/**
 * jaskel_query_result_complete:
 * @error: where the error is put, or NULL
 *
 * Steps the statement to its end; errors come back through @error.
 */
void jaskel_query_result_complete (JaskelQueryResult *self, GError **error);
/* Runs up to @steps steps in a worker thread.  _finish returns whether a row
 * is ready and the last insert id; FALSE with @error set on failure. */
/**
 * jaskel_query_result_next_internal_async:
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 */
void jaskel_query_result_next_internal_async (JaskelQueryResult *self, GCancellable *cancellable, gint steps,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * jaskel_query_result_next_internal_finish:
 * @last_insert_id: (out) (optional): the last insert id
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with jaskel_query_result_next_internal_async().
 */
gboolean jaskel_query_result_next_internal_finish (
    JaskelQueryResult *self, GAsyncResult *result, gint64 *last_insert_id, GError **error);
/* Asynchronous jaskel_record_set_next(); _finish returns TRUE when a row is
 * ready, FALSE when finished or with @error set. */
/**
 * jaskel_query_result_next_async:
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 */
void jaskel_query_result_next_async (
    JaskelQueryResult *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * jaskel_query_result_next_finish:
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with jaskel_query_result_next_async().
 */
gboolean jaskel_query_result_next_finish (JaskelQueryResult *self, GAsyncResult *result, GError **error);
/* Asynchronous jaskel_query_result_complete(); errors through _finish's @error. */
/**
 * jaskel_query_result_complete_async:
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 */
void jaskel_query_result_complete_async (
    JaskelQueryResult *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * jaskel_query_result_complete_finish:
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with jaskel_query_result_complete_async().
 */
void jaskel_query_result_complete_finish (JaskelQueryResult *self, GAsyncResult *result, GError **error);

/* Name of the table (or column) a result column comes from: newly allocated,
 * free with g_free(); NULL for expressions, or NULL with @error set when
 * @field is out of range. */
/**
 * jaskel_query_result_field_origin_table_name:
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the name, or NULL
 */
gchar *jaskel_query_result_field_origin_table_name (JaskelQueryResult *self, gint field, GError **error);
/**
 * jaskel_query_result_field_origin_name:
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the name, or NULL
 */
gchar *jaskel_query_result_field_origin_name (JaskelQueryResult *self, gint field, GError **error);
/**
 * jaskel_query_result_field_origin_table:
 * @error: where the error is put, or NULL
 *
 * Returns a new JaskelTable (unref it) for the table @field comes from, or
 * NULL with @error set when it has none.
 *
 * Returns: (transfer full) (nullable): the table, or NULL with @error set
 */
JaskelTable *jaskel_query_result_field_origin_table (JaskelQueryResult *self, gint field, GError **error);

/* Accessors; the query and bindings returned are owned by the result. */
/**
 * jaskel_query_result_get_query:
 *
 * The query result's query.
 *
 * Returns: (transfer none): the query
 */
JaskelQuery *jaskel_query_result_get_query (JaskelQueryResult *self);
/**
 * jaskel_query_result_get_bindings:
 *
 * The query result's bindings.
 *
 * Returns: (transfer none) (nullable): the bound values
 */
JaskelValueArray *jaskel_query_result_get_bindings (JaskelQueryResult *self);
/* Statement statistics, execution time in seconds, and whether the
 * statement has finished. */
gint jaskel_query_result_get_full_scan_steps (JaskelQueryResult *self);
gint jaskel_query_result_get_sort_operations (JaskelQueryResult *self);
gdouble jaskel_query_result_get_execution_time (JaskelQueryResult *self);
gboolean jaskel_query_result_get_finished (JaskelQueryResult *self);

G_END_DECLS

#endif
