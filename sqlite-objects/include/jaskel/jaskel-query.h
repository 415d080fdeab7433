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

/**
 * jaskel_query_new:
 * @queryable: the #JaskelQueryable (a database or a transaction) the statement runs on
 * @sql: the SQL text; only its first statement is prepared
 * @error: where the error is put, or NULL
 *
 * Prepares the first statement of @sql on @queryable. Returns a new reference, or NULL with @error
 * set when SQLite rejects the text.
 *
 * Returns: (transfer full) (nullable): the query, or NULL with @error set
 */
JaskelQuery *jaskel_query_new (JaskelQueryable *queryable, const gchar *sql, GError **error);
/**
 * jaskel_query_construct: (skip)
 * @object_type: the #GType to make, #JASKEL_TYPE_QUERY or a subtype
 * @queryable: the #JaskelQueryable the statement runs on
 * @sql: the SQL text; only its first statement is prepared
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the query, or NULL with @error set
 */
JaskelQuery *jaskel_query_construct (
    GType object_type, JaskelQueryable *queryable, const gchar *sql, GError **error);
/**
 * jaskel_query_new_full:
 * @queryable: the #JaskelQueryable (a database or a transaction) the statement runs on
 * @sql: the SQL text
 * @sql_length: the number of bytes of @sql to read, -1 to read up to its NUL
 * @tail: (out) (optional) (transfer none): where the text after the statement begins
 * @error: where the error is put, or NULL
 *
 * Like jaskel_query_new() for the first @sql_length bytes (-1: up to the NUL); *@tail points past
 * the statement in @sql. NULL with @error set (JASKEL_ERROR_NO_SQL when the text holds no
 * statement).
 *
 * Returns: (transfer full) (nullable): the query, or NULL with @error set
 */
JaskelQuery *jaskel_query_new_full (
    JaskelQueryable *queryable, const gchar *sql, gint sql_length, const gchar **tail, GError **error);
/**
 * jaskel_query_construct_full: (skip)
 * @object_type: the #GType to make, #JASKEL_TYPE_QUERY or a subtype
 * @queryable: the #JaskelQueryable the statement runs on
 * @sql: the SQL text
 * @sql_length: the number of bytes of @sql to read, -1 to read up to its NUL
 * @tail: (out) (optional) (transfer none): where the text after the statement begins
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the query, or NULL with @error set
 */
JaskelQuery *jaskel_query_construct_full (GType object_type, JaskelQueryable *queryable, const gchar *sql,
    gint sql_length, const gchar **tail, GError **error);
/**
 * jaskel_query_init:
 * @self: a #JaskelQuery, not yet prepared
 * @cancellable: (nullable): a cancellable, or NULL
 * @error: where the error is put, or NULL
 *
 * Prepares the statement; called by the constructors.  FALSE with @error set.
 */
gboolean jaskel_query_init (JaskelQuery *self, GCancellable *cancellable, GError **error);

/* Accessors; strings and objects returned are owned by the query. */
/**
 * jaskel_query_get_queryable:
 * @self: a #JaskelQuery
 *
 * The query's queryable.
 *
 * Returns: (transfer none): the queryable
 */
JaskelQueryable *jaskel_query_get_queryable (JaskelQuery *self);
/**
 * jaskel_query_get_sql:
 * @self: a #JaskelQuery
 *
 * The query's sql.
 *
 * Returns: (transfer none): the SQL
 */
const gchar *jaskel_query_get_sql (JaskelQuery *self);
/**
 * jaskel_query_get_sql_length:
 * @self: a #JaskelQuery
 *
 * The number of bytes of the SQL text the query was made from, -1 when it was read up to its NUL.
 */
gint jaskel_query_get_sql_length (JaskelQuery *self);
/**
 * jaskel_query_get_auto_clear:
 * @self: a #JaskelQuery
 *
 * Whether the bindings are reset to NULL each time a run of the query ends.
 */
gboolean jaskel_query_get_auto_clear (JaskelQuery *self);
/**
 * jaskel_query_set_auto_clear:
 * @self: a #JaskelQuery
 * @value: TRUE to reset the bindings to NULL each time a run of the query ends
 *
 * Sets whether the bindings are reset once a run ends.
 */
void jaskel_query_set_auto_clear (JaskelQuery *self, gboolean value);
/**
 * jaskel_query_get_parameter_count:
 * @self: a #JaskelQuery
 *
 * The number of parameters of the statement.
 */
gint jaskel_query_get_parameter_count (JaskelQuery *self);
/**
 * jaskel_query_get_bindings:
 * @self: a #JaskelQuery
 *
 * Returns a new reference to the bound values (unref it), or NULL.
 *
 * Returns: (transfer full) (nullable): the bound values, or NULL
 */
JaskelValueArray *jaskel_query_get_bindings (JaskelQuery *self);

/**
 * jaskel_query_try_to_steal_stmt:
 * @self: a #JaskelQuery
 *
 * Lends the prepared statement to one result at a time: NULL when it is
 * already lent.  Owned by the query; hand it back with jaskel_query_return_stmt().
 *
 * Returns: (transfer none) (nullable): the statement, NULL when it is lent
 */
sqlite3_stmt *jaskel_query_try_to_steal_stmt (JaskelQuery *self);
/**
 * jaskel_query_return_stmt:
 * @self: a #JaskelQuery
 *
 * Hands back the statement lent by jaskel_query_try_to_steal_stmt(), for the next result to take.
 */
void jaskel_query_return_stmt (JaskelQuery *self);

/**
 * jaskel_query_parameter_index:
 * @self: a #JaskelQuery
 * @name: the parameter's name, with or without its ":" or "@"
 * @error: where the error is put, or NULL
 *
 * Returns the 0-based index of parameter @name (":name", "@name" or bare),
 * or sets @error when there is none.
 */
gint jaskel_query_parameter_index (JaskelQuery *self, const gchar *name, GError **error);
/**
 * jaskel_query_parameter_name:
 * @self: a #JaskelQuery
 * @parameter: the position of the parameter, counted from 1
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
 * @self: a #JaskelQuery
 * @index: the position of the parameter, counted from 0
 * @value: the value, copied; its type must be one the library stores
 * @error: where the error is put, or NULL
 */
void jaskel_query_bind (JaskelQuery *self, gint index, const GValue *value, GError **error);
/**
 * jaskel_query_bind_int:
 * @self: a #JaskelQuery
 * @index: the position of the parameter, counted from 0
 * @value: the integer to bind
 * @error: where the error is put, or NULL
 */
void jaskel_query_bind_int (JaskelQuery *self, gint index, gint value, GError **error);
/**
 * jaskel_query_bind_int64:
 * @self: a #JaskelQuery
 * @index: the position of the parameter, counted from 0
 * @value: the 64-bit integer to bind
 * @error: where the error is put, or NULL
 */
void jaskel_query_bind_int64 (JaskelQuery *self, gint index, gint64 value, GError **error);
/**
 * jaskel_query_bind_double:
 * @self: a #JaskelQuery
 * @index: the position of the parameter, counted from 0
 * @value: the floating-point number to bind
 * @error: where the error is put, or NULL
 */
void jaskel_query_bind_double (JaskelQuery *self, gint index, gdouble value, GError **error);
/**
 * jaskel_query_bind_string:
 * @self: a #JaskelQuery
 * @index: the position of the parameter, counted from 0
 * @value: (nullable): the string, NULL binds SQL NULL
 * @error: where the error is put, or NULL
 */
void jaskel_query_bind_string (JaskelQuery *self, gint index, const gchar *value, GError **error);
/**
 * jaskel_query_bind_null:
 * @self: a #JaskelQuery
 * @index: the position of the parameter, counted from 0
 * @error: where the error is put, or NULL
 */
void jaskel_query_bind_null (JaskelQuery *self, gint index, GError **error);
/**
 * jaskel_query_bind_byte_array:
 * @self: a #JaskelQuery
 * @index: the position of the parameter, counted from 0
 * @value: the bytes
 * @error: where the error is put, or NULL
 */
void jaskel_query_bind_byte_array (JaskelQuery *self, gint index, GByteArray *value, GError **error);
/**
 * jaskel_query_bind_blob:
 * @self: a #JaskelQuery
 * @index: the position of the parameter, counted from 0
 * @value: (nullable) (array length=length): the bytes
 * @length: the number of bytes of @value; 0 or less (or a NULL @value) binds an empty blob
 * @error: where the error is put, or NULL
 */
void jaskel_query_bind_blob (JaskelQuery *self, gint index, const guint8 *value, gint length, GError **error);
/* Binds a copy of @value to the parameter called @name; the set_* variants
 * do the same.  Errors (unknown name, unsupported type) through @error. */
/**
 * jaskel_query_set:
 * @self: a #JaskelQuery
 * @name: the parameter's name, with or without its ":" or "@"
 * @value: the value, copied; its type must be one the library stores
 * @error: where the error is put, or NULL
 */
void jaskel_query_set (JaskelQuery *self, const gchar *name, const GValue *value, GError **error);
/**
 * jaskel_query_set_int:
 * @self: a #JaskelQuery
 * @field: the parameter's name, with or without its ":" or "@"
 * @value: the integer to bind
 * @error: where the error is put, or NULL
 *
 * Binds the int to the parameter called @field.
 */
void jaskel_query_set_int (JaskelQuery *self, const gchar *field, gint value, GError **error);
/**
 * jaskel_query_set_int64:
 * @self: a #JaskelQuery
 * @field: the parameter's name, with or without its ":" or "@"
 * @value: the 64-bit integer to bind
 * @error: where the error is put, or NULL
 *
 * Binds the int64 to the parameter called @field.
 */
void jaskel_query_set_int64 (JaskelQuery *self, const gchar *field, gint64 value, GError **error);
/**
 * jaskel_query_set_double:
 * @self: a #JaskelQuery
 * @field: the parameter's name, with or without its ":" or "@"
 * @value: the floating-point number to bind
 * @error: where the error is put, or NULL
 *
 * Binds the double to the parameter called @field.
 */
void jaskel_query_set_double (JaskelQuery *self, const gchar *field, gdouble value, GError **error);
/**
 * jaskel_query_set_string:
 * @self: a #JaskelQuery
 * @field: the parameter's name, with or without its ":" or "@"
 * @value: (nullable): the string, NULL binds SQL NULL
 * @error: where the error is put, or NULL
 *
 * Binds the string to the parameter called @field.
 */
void jaskel_query_set_string (JaskelQuery *self, const gchar *field, const gchar *value, GError **error);
/**
 * jaskel_query_set_null:
 * @self: a #JaskelQuery
 * @field: the parameter's name, with or without its ":" or "@"
 * @error: where the error is put, or NULL
 *
 * Binds the null to the parameter called @field.
 */
void jaskel_query_set_null (JaskelQuery *self, const gchar *field, GError **error);
/**
 * jaskel_query_set_byte_array:
 * @self: a #JaskelQuery
 * @field: the parameter's name, with or without its ":" or "@"
 * @value: the bytes, copied into the binding
 * @error: where the error is put, or NULL
 *
 * Binds the byte array to the parameter called @field.
 */
void jaskel_query_set_byte_array (JaskelQuery *self, const gchar *field, GByteArray *value, GError **error);
/**
 * jaskel_query_set_blob:
 * @self: a #JaskelQuery
 * @field: the parameter's name, with or without its ":" or "@"
 * @value: (nullable) (array length=length): the bytes
 * @length: the number of bytes of @value; 0 or less (or a NULL @value) binds an empty blob
 * @error: where the error is put, or NULL
 *
 * Binds the blob to the parameter called @field.
 */
void jaskel_query_set_blob (
    JaskelQuery *self, const gchar *field, const guint8 *value, gint length, GError **error);
/**
 * jaskel_query_set_list: (skip)
 * @self: a #JaskelQuery
 * @first_name_given: TRUE when @first_name holds the first name, FALSE to read it from @list
 * @first_name: (nullable): the first name, when @first_name_given
 * @list: the rest of the triples, ending with a NULL name
 * @error: where the error is put, or NULL
 *
 * Binds a NULL-terminated list of name, GType, value triples (G_TYPE_STRING,
 * INT, INT64, DOUBLE/FLOAT, BYTE_ARRAY; G_TYPE_POINTER with no value for
 * NULL).  Stops at the first error, which comes back through @error.
 */
void jaskel_query_set_list (
    JaskelQuery *self, gboolean first_name_given, const gchar *first_name, va_list list, GError **error);
/**
 * jaskel_query_clear:
 * @self: a #JaskelQuery
 *
 * Resets every binding to NULL.
 */
void jaskel_query_clear (JaskelQuery *self);

/**
 * jaskel_query_execute: (skip)
 * @self: a #JaskelQuery
 * @first_parameter_name: (nullable): the first name of the list, or NULL
 * @error: where the error is put, or NULL
 * @...: the type and value of the first parameter, then further name, type, value triples, ending
 *   with NULL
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
 * @self: a #JaskelQuery
 * @first_parameter_name: (nullable): the first name of the list, or NULL
 * @error: where the error is put, or NULL
 * @...: the type and value of the first parameter, then further name, type, value triples, ending
 *   with NULL
 *
 * Binds the optional name, GType, value list, runs the statement to the end
 * and returns the last inserted row id; 0 with @error set on failure.
 */
gint64 jaskel_query_execute_insert (
    JaskelQuery *self, const gchar *first_parameter_name, GError **error, ...);
/**
 * jaskel_query_execute_async:
 * @self: a #JaskelQuery
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 *
 * Runs the first step in a worker thread; _finish returns a new reference, or NULL with @error set.
 */
void jaskel_query_execute_async (
    JaskelQuery *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * jaskel_query_execute_finish:
 * @self: a #JaskelQuery
 * @result: the #GAsyncResult given to the callback of jaskel_query_execute_async()
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with jaskel_query_execute_async().
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
JaskelQueryResult *jaskel_query_execute_finish (JaskelQuery *self, GAsyncResult *result, GError **error);
/**
 * jaskel_query_execute_insert_async:
 * @self: a #JaskelQuery
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 *
 * Runs the statement in a worker thread; _finish returns the last inserted row id, or 0 with @error
 * set.
 */
void jaskel_query_execute_insert_async (
    JaskelQuery *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * jaskel_query_execute_insert_finish:
 * @self: a #JaskelQuery
 * @result: the #GAsyncResult given to the callback of jaskel_query_execute_insert_async()
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with jaskel_query_execute_insert_async().
 */
gint64 jaskel_query_execute_insert_finish (JaskelQuery *self, GAsyncResult *result, GError **error);
/**
 * jaskel_query_get_table:
 * @self: a #JaskelQuery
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
 * @self: a #JaskelQuery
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

/**
 * jaskel_query_result_new:
 * @query: the #JaskelQuery to run
 * @error: where the error is put, or NULL
 *
 * Runs the first step of @query under the queryable and step locks. Returns a new reference, or
 * NULL with @error set.
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
JaskelQueryResult *jaskel_query_result_new (JaskelQuery *query, GError **error);
/**
 * jaskel_query_result_construct: (skip)
 * @object_type: the #GType to make, #JASKEL_TYPE_QUERY_RESULT or a subtype
 * @query: the #JaskelQuery to run
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
JaskelQueryResult *jaskel_query_result_construct (GType object_type, JaskelQuery *query, GError **error);
/**
 * jaskel_query_result_new_no_lock:
 * @query: the #JaskelQuery to run; the caller holds its queryable's lock and the step lock
 * @error: where the error is put, or NULL
 *
 * Like jaskel_query_result_new() for callers that already hold the locks.
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
JaskelQueryResult *jaskel_query_result_new_no_lock (JaskelQuery *query, GError **error);
/**
 * jaskel_query_result_construct_no_lock: (skip)
 * @object_type: the #GType to make, #JASKEL_TYPE_QUERY_RESULT or a subtype
 * @query: the #JaskelQuery to run; the caller holds its queryable's lock and the step lock
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
JaskelQueryResult *jaskel_query_result_construct_no_lock (
    GType object_type, JaskelQuery *query, GError **error);
/**
 * jaskel_query_result_new_insert:
 * @query: the #JaskelQuery to run to its end
 * @insert_id: (out) (optional): the last inserted row id
 * @error: where the error is put, or NULL
 *
 * Runs @query to the end and stores the last inserted row id in *@insert_id (0 on failure). Returns
 * a new reference, or NULL with @error set.
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
JaskelQueryResult *jaskel_query_result_new_insert (JaskelQuery *query, gint64 *insert_id, GError **error);
/**
 * jaskel_query_result_construct_insert: (skip)
 * @object_type: the #GType to make, #JASKEL_TYPE_QUERY_RESULT or a subtype
 * @query: the #JaskelQuery to run to its end
 * @insert_id: (out) (optional): the last inserted row id
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
JaskelQueryResult *jaskel_query_result_construct_insert (
    GType object_type, JaskelQuery *query, gint64 *insert_id, GError **error);
/**
 * jaskel_query_result_new_no_exec:
 * @query: the #JaskelQuery the result will step
 *
 * Returns a new reference to a result that has not stepped yet; never NULL.
 *
 * Returns: (transfer full): the result
 */
JaskelQueryResult *jaskel_query_result_new_no_exec (JaskelQuery *query);
/**
 * jaskel_query_result_construct_no_exec: (skip)
 * @object_type: the #GType to make, #JASKEL_TYPE_QUERY_RESULT or a subtype
 * @query: the #JaskelQuery the result will step
 *
 * Returns: (transfer full): the result
 */
JaskelQueryResult *jaskel_query_result_construct_no_exec (GType object_type, JaskelQuery *query);

/**
 * jaskel_query_result_next_internal:
 * @self: a #JaskelQueryResult
 * @error: where the error is put, or NULL
 *
 * Steps once without taking locks; FALSE when finished or on error (@error set).
 */
gboolean jaskel_query_result_next_internal (JaskelQueryResult *self, GError **error);
/**
 * jaskel_query_result_complete:
 * @self: a #JaskelQueryResult
 * @error: where the error is put, or NULL
 *
 * Steps the statement to its end; errors come back through @error.
 */
void jaskel_query_result_complete (JaskelQueryResult *self, GError **error);
/**
 * jaskel_query_result_next_internal_async:
 * @self: a #JaskelQueryResult
 * @cancellable: (nullable): a cancellable, or NULL
 * @steps: the number of steps to run at most: 0 runs none, a negative number runs to the end
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 *
 * Runs up to @steps steps in a worker thread. _finish returns whether a row is ready and the last
 * insert id; FALSE with @error set on failure.
 */
void jaskel_query_result_next_internal_async (JaskelQueryResult *self, GCancellable *cancellable, gint steps,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * jaskel_query_result_next_internal_finish:
 * @self: a #JaskelQueryResult
 * @result: the #GAsyncResult given to the callback of jaskel_query_result_next_internal_async()
 * @last_insert_id: (out) (optional): the last insert id
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with jaskel_query_result_next_internal_async().
 */
gboolean jaskel_query_result_next_internal_finish (
    JaskelQueryResult *self, GAsyncResult *result, gint64 *last_insert_id, GError **error);
/**
 * jaskel_query_result_next_async:
 * @self: a #JaskelQueryResult
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 *
 * Asynchronous jaskel_record_set_next(); _finish returns TRUE when a row is ready, FALSE when
 * finished or with @error set.
 */
void jaskel_query_result_next_async (
    JaskelQueryResult *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * jaskel_query_result_next_finish:
 * @self: a #JaskelQueryResult
 * @result: the #GAsyncResult given to the callback of jaskel_query_result_next_async()
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with jaskel_query_result_next_async().
 */
gboolean jaskel_query_result_next_finish (JaskelQueryResult *self, GAsyncResult *result, GError **error);
/**
 * jaskel_query_result_complete_async:
 * @self: a #JaskelQueryResult
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 *
 * Asynchronous jaskel_query_result_complete(); errors through _finish's @error.
 */
void jaskel_query_result_complete_async (
    JaskelQueryResult *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * jaskel_query_result_complete_finish:
 * @self: a #JaskelQueryResult
 * @result: the #GAsyncResult given to the callback of jaskel_query_result_complete_async()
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
 * @self: a #JaskelQueryResult
 * @field: the position of the result column, counted from 0
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the name, or NULL
 */
gchar *jaskel_query_result_field_origin_table_name (JaskelQueryResult *self, gint field, GError **error);
/**
 * jaskel_query_result_field_origin_name:
 * @self: a #JaskelQueryResult
 * @field: the position of the result column, counted from 0
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the name, or NULL
 */
gchar *jaskel_query_result_field_origin_name (JaskelQueryResult *self, gint field, GError **error);
/**
 * jaskel_query_result_field_origin_table:
 * @self: a #JaskelQueryResult
 * @field: the position of the result column, counted from 0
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
 * @self: a #JaskelQueryResult
 *
 * The query result's query.
 *
 * Returns: (transfer none): the query
 */
JaskelQuery *jaskel_query_result_get_query (JaskelQueryResult *self);
/**
 * jaskel_query_result_get_bindings:
 * @self: a #JaskelQueryResult
 *
 * The query result's bindings.
 *
 * Returns: (transfer none) (nullable): the bound values
 */
JaskelValueArray *jaskel_query_result_get_bindings (JaskelQueryResult *self);
/* Statement statistics, execution time in seconds, and whether the
 * statement has finished. */
/**
 * jaskel_query_result_get_full_scan_steps:
 * @self: a #JaskelQueryResult
 *
 * The number of steps the statement took in full table scans.
 */
gint jaskel_query_result_get_full_scan_steps (JaskelQueryResult *self);
/**
 * jaskel_query_result_get_sort_operations:
 * @self: a #JaskelQueryResult
 *
 * The number of sorts the statement ran.
 */
gint jaskel_query_result_get_sort_operations (JaskelQueryResult *self);
/**
 * jaskel_query_result_get_execution_time:
 * @self: a #JaskelQueryResult
 *
 * The time the statement took to run, in seconds.
 */
gdouble jaskel_query_result_get_execution_time (JaskelQueryResult *self);
/**
 * jaskel_query_result_get_finished:
 * @self: a #JaskelQueryResult
 *
 * Whether the statement has stepped to its end.
 */
gboolean jaskel_query_result_get_finished (JaskelQueryResult *self);

G_END_DECLS

#endif
