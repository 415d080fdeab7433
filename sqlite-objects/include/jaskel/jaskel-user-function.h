/* User-defined and built-in SQL functions. */
#ifndef JASKEL_USER_FUNCTION_H
#define JASKEL_USER_FUNCTION_H

#include <gio/gio.h>
#include <sqlite3.h>
#include <jaskel/jaskel-types.h>

G_BEGIN_DECLS

/* An SQL function body: returns a newly allocated GValue (g_new0, which the
 * library unsets and frees) or NULL for SQL NULL; an error set in @error
 * becomes the SQL error.  The finalize function ends an aggregate group. */
typedef GValue *(*JaskelUserFunctionUserFunc) (
    JaskelUserFunctionContext *ctx, GValueArray *args, gpointer user_data, GError **error);
typedef void (*JaskelUserFunctionFinalizeFunc) (JaskelUserFunctionContext *ctx, gpointer user_data);

#define JASKEL_TYPE_USER_FUNCTION_USER_FUNC_DATA (jaskel_user_function_user_func_data_get_type ())
#define JASKEL_USER_FUNCTION_USER_FUNC_DATA(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST (                  \
      (obj), JASKEL_TYPE_USER_FUNCTION_USER_FUNC_DATA, JaskelUserFunctionUserFuncData))
#define JASKEL_IS_USER_FUNCTION_USER_FUNC_DATA(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), JASKEL_TYPE_USER_FUNCTION_USER_FUNC_DATA))

/* A function record: its fields are public.  @argc is the number of
 * arguments (-1: any), @is_scalar tells a scalar function from an
 * aggregate, whose @final_func ends each group.  The class adds nothing;
 * the GType is a plain GObject type. */
typedef struct _JaskelUserFunctionUserFuncDataClass JaskelUserFunctionUserFuncDataClass;
struct _JaskelUserFunctionUserFuncData {
  GObject parent_instance;
  JaskelDatabase *db;
  gchar *name;
  gint argc;
  gboolean is_scalar;
  JaskelUserFunctionUserFunc func;
  gpointer func_target;
  GDestroyNotify func_target_destroy_notify;
  JaskelUserFunctionFinalizeFunc final_func;
  gpointer final_func_target;
  GDestroyNotify final_func_target_destroy_notify;
};
struct _JaskelUserFunctionUserFuncDataClass {
  GObjectClass parent_class;
};
GType jaskel_user_function_user_func_data_get_type (void);
/* Function records kept by the database's registry; new references.  The
 * record borrows @db and the targets (nothing is freed with it). */
/**
 * jaskel_user_function_user_func_data_new:
 *
 * A new, empty function record.
 *
 * Returns: (transfer full): the record
 */
JaskelUserFunctionUserFuncData *jaskel_user_function_user_func_data_new (void);
/**
 * jaskel_user_function_user_func_data_construct: (skip)
 * @object_type: the #GType to make, #JASKEL_TYPE_USER_FUNCTION_USER_FUNC_DATA or a subtype
 *
 * Returns: (transfer full): the record
 */
JaskelUserFunctionUserFuncData *jaskel_user_function_user_func_data_construct (GType object_type);
/**
 * jaskel_user_function_user_func_data_new_scalar:
 * @db: (transfer none): the database, borrowed
 * @name: the SQL name of the function, copied
 * @argc: the number of arguments it takes, -1 for any number
 * @func: (scope notified) (closure func_target): the function body
 * @func_target: (nullable): data for @func, borrowed
 *
 * A new scalar function record.
 *
 * Returns: (transfer full): the record
 */
JaskelUserFunctionUserFuncData *jaskel_user_function_user_func_data_new_scalar (
    JaskelDatabase *db, const gchar *name, gint argc, JaskelUserFunctionUserFunc func, gpointer func_target);
/**
 * jaskel_user_function_user_func_data_construct_scalar: (skip)
 * @object_type: the #GType to make, #JASKEL_TYPE_USER_FUNCTION_USER_FUNC_DATA or a subtype
 * @db: (transfer none): the database, borrowed
 * @name: the SQL name of the function, copied
 * @argc: the number of arguments it takes, -1 for any number
 * @func: (scope notified) (closure func_target): the function body
 * @func_target: (nullable): data for @func, borrowed
 *
 * Returns: (transfer full): the record
 */
JaskelUserFunctionUserFuncData *jaskel_user_function_user_func_data_construct_scalar (GType object_type,
    JaskelDatabase *db, const gchar *name, gint argc, JaskelUserFunctionUserFunc func, gpointer func_target);
/**
 * jaskel_user_function_user_func_data_new_aggregate:
 * @db: (transfer none): the database, borrowed
 * @name: the SQL name of the aggregate, copied
 * @argc: the number of arguments it takes, -1 for any number
 * @func: (scope notified) (closure func_target): the per-row function
 * @func_target: (nullable): data for @func, borrowed
 * @final_func: (scope notified) (closure final_func_target): the per-group function
 * @final_func_target: (nullable): data for @final_func, borrowed
 *
 * A new aggregate function record.
 *
 * Returns: (transfer full): the record
 */
JaskelUserFunctionUserFuncData *jaskel_user_function_user_func_data_new_aggregate (JaskelDatabase *db,
    const gchar *name, gint argc, JaskelUserFunctionUserFunc func, gpointer func_target,
    JaskelUserFunctionFinalizeFunc final_func, gpointer final_func_target);
/**
 * jaskel_user_function_user_func_data_construct_aggregate: (skip)
 * @object_type: the #GType to make, #JASKEL_TYPE_USER_FUNCTION_USER_FUNC_DATA or a subtype
 * @db: (transfer none): the database, borrowed
 * @name: the SQL name of the aggregate, copied
 * @argc: the number of arguments it takes, -1 for any number
 * @func: (scope notified) (closure func_target): the per-row function
 * @func_target: (nullable): data for @func, borrowed
 * @final_func: (scope notified) (closure final_func_target): the per-group function
 * @final_func_target: (nullable): data for @final_func, borrowed
 *
 * Returns: (transfer full): the record
 */
JaskelUserFunctionUserFuncData *jaskel_user_function_user_func_data_construct_aggregate (GType object_type,
    JaskelDatabase *db, const gchar *name, gint argc, JaskelUserFunctionUserFunc func, gpointer func_target,
    JaskelUserFunctionFinalizeFunc final_func, gpointer final_func_target);

/* SQLite callbacks installed for registered functions: they wrap the call
 * in a context, run the record's function and set the SQL result. */
/**
 * jaskel_user_function_on_user_function_called:
 * @context: the SQLite call context, whose user data is the function record
 * @argc: the number of arguments in @args
 * @args: the SQLite arguments of the call
 */
void jaskel_user_function_on_user_function_called (sqlite3_context *context, int argc, sqlite3_value **args);
/**
 * jaskel_user_function_on_user_finalize_called:
 * @context: the SQLite call context of the aggregate group that ends
 *
 * Runs the aggregate's final function for the group that ends.
 */
void jaskel_user_function_on_user_finalize_called (sqlite3_context *context);

#define JASKEL_TYPE_USER_FUNCTION_CONTEXT (jaskel_user_function_context_get_type ())
#define JASKEL_USER_FUNCTION_CONTEXT(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), JASKEL_TYPE_USER_FUNCTION_CONTEXT, JaskelUserFunctionContext))
#define JASKEL_IS_USER_FUNCTION_CONTEXT(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), JASKEL_TYPE_USER_FUNCTION_CONTEXT))

/* The context of one call of a registered function, a reference-counted
 * fundamental type (not a GObject): ref and unref it with the calls below,
 * which are atomic.  It lives no longer than the SQLite call it wraps and
 * is used on the thread that runs the statement.  The class's finalize
 * runs when the last reference goes. */
typedef struct _JaskelUserFunctionContextClass JaskelUserFunctionContextClass;
typedef struct _JaskelUserFunctionContextPrivate JaskelUserFunctionContextPrivate;
struct _JaskelUserFunctionContext {
  GTypeInstance parent_instance;
  volatile int ref_count;
  JaskelUserFunctionContextPrivate *priv;
};
struct _JaskelUserFunctionContextClass {
  GTypeClass parent_class;
  void (*finalize) (JaskelUserFunctionContext *self);
};
GType jaskel_user_function_context_get_type (void);
/* Returns a call context wrapping @ctx, with one reference; release it with
 * jaskel_user_function_context_unref(). */
/**
 * jaskel_user_function_context_new:
 * @ctx: the SQLite call context
 *
 * A new call context wrapping @ctx.
 *
 * Returns: (transfer full): the context
 */
JaskelUserFunctionContext *jaskel_user_function_context_new (sqlite3_context *ctx);
/**
 * jaskel_user_function_context_construct: (skip)
 * @object_type: the #GType to make, #JASKEL_TYPE_USER_FUNCTION_CONTEXT or a subtype
 * @ctx: the SQLite call context
 *
 * Returns: (transfer full): the context
 */
JaskelUserFunctionContext *jaskel_user_function_context_construct (GType object_type, sqlite3_context *ctx);
/**
 * jaskel_user_function_context_ref: (skip)
 * @instance: a call context
 *
 * Returns: (transfer full): @instance
 */
gpointer jaskel_user_function_context_ref (gpointer instance);
/**
 * jaskel_user_function_context_unref: (skip)
 * @instance: (transfer full): a call context
 */
void jaskel_user_function_context_unref (gpointer instance);
/**
 * jaskel_user_function_context_call_user_func:
 * @self: a #JaskelUserFunctionContext
 * @argc: the number of arguments in @args
 * @args: (array length=argc): the SQLite arguments
 *
 * Runs the record's function on the arguments and sets the SQL result; a
 * GError from it becomes an SQL error.
 */
void jaskel_user_function_context_call_user_func (
    JaskelUserFunctionContext *self, int argc, sqlite3_value **args);
/**
 * jaskel_user_function_context_call_finalize_func:
 * @self: a #JaskelUserFunctionContext
 *
 * Runs an aggregate's final function and drops its per-group user data.
 */
void jaskel_user_function_context_call_finalize_func (JaskelUserFunctionContext *self);
/**
 * jaskel_user_function_context_handle_result:
 * @self: a #JaskelUserFunctionContext
 * @value: (nullable): the result, NULL for SQL NULL
 *
 * Sets the SQL result from @value (NULL: SQL NULL); the value is copied.
 */
void jaskel_user_function_context_handle_result (JaskelUserFunctionContext *self, const GValue *value);
/**
 * jaskel_user_function_context_set_user_data:
 * @self: a #JaskelUserFunctionContext
 * @key: the name to store the value under, copied
 * @value: the value, copied
 *
 * Stores a copy of @value under @key, per group for aggregates and per
 * call site for scalar functions.
 */
void jaskel_user_function_context_set_user_data (
    JaskelUserFunctionContext *self, const gchar *key, const GValue *value);
/**
 * jaskel_user_function_context_get_user_data:
 * @self: a #JaskelUserFunctionContext
 * @key: the name the value was stored under
 *
 * Returns the value stored under @key, owned by the context, or NULL.
 *
 * Returns: (transfer none) (nullable): the value, or NULL
 */
GValue *jaskel_user_function_context_get_user_data (JaskelUserFunctionContext *self, const gchar *key);
/**
 * jaskel_user_function_g_boxed_value_free: (skip)
 * @value: (nullable) (transfer full): the value, or NULL
 *
 * Unsets and frees a GValue allocated with g_new0(); NULL is allowed.
 */
void jaskel_user_function_g_boxed_value_free (GValue *value);

/* GValue and GParamSpec support for the context type; set takes a new
 * reference, take steals the caller's, get returns a borrowed pointer. */
/**
 * jaskel_user_function_value_set_context: (skip)
 * @value: a #GValue initialized to #JASKEL_TYPE_USER_FUNCTION_CONTEXT
 * @v_object: (nullable) (transfer none): the context, referenced; or NULL
 *
 * Sets the context held by @value, taking a new reference.
 */
void jaskel_user_function_value_set_context (GValue *value, gpointer v_object);
/**
 * jaskel_user_function_value_take_context: (skip)
 * @value: a #GValue initialized to #JASKEL_TYPE_USER_FUNCTION_CONTEXT
 * @v_object: (nullable) (transfer full): the context, or NULL
 *
 * Sets the context held by @value, taking over the caller's reference.
 */
void jaskel_user_function_value_take_context (GValue *value, gpointer v_object);
/**
 * jaskel_user_function_value_get_context: (skip)
 * @value: a #GValue initialized to #JASKEL_TYPE_USER_FUNCTION_CONTEXT
 *
 * The context held by @value, borrowed.
 *
 * Returns: (transfer none) (nullable): the context, or NULL
 */
gpointer jaskel_user_function_value_get_context (const GValue *value);
/**
 * jaskel_user_function_param_spec_context:
 * @name: the property's canonical name
 * @nick: the property's nickname
 * @blurb: the property's description
 * @object_type: #JASKEL_TYPE_USER_FUNCTION_CONTEXT or a subtype, the type of the values
 * @flags: the flags of the property
 *
 * A new #GParamSpec for a property holding a call context.
 *
 * Returns: (transfer floating): the #GParamSpec
 */
GParamSpec *jaskel_user_function_param_spec_context (
    const gchar *name, const gchar *nick, const gchar *blurb, GType object_type, GParamFlags flags);

/* Built-in SQL functions.  Each returns a newly allocated GValue (freed with
 * jaskel_user_function_g_boxed_value_free()), or NULL with @error set
 * (JASKEL_ERROR_TYPE_MISMATCH for arguments of the wrong type). */
/**
 * jaskel_common_function_regex:
 * @ctx: the call context, in which the compiled patterns are kept per pattern
 * @args: the SQL arguments
 * @user_data: (nullable): unused
 * @error: where the error is put, or NULL
 *
 * REGEXP: whether the text of the second argument matches the pattern of the first.
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
GValue *jaskel_common_function_regex (
    JaskelUserFunctionContext *ctx, GValueArray *args, gpointer user_data, GError **error);
/**
 * jaskel_common_function_md5:
 * @ctx: the call context
 * @args: the SQL arguments
 * @user_data: (nullable): unused
 * @error: where the error is put, or NULL
 *
 * MD5: the hex digest of the string or blob of the first argument.
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
GValue *jaskel_common_function_md5 (
    JaskelUserFunctionContext *ctx, GValueArray *args, gpointer user_data, GError **error);
/**
 * jaskel_common_function_sha1:
 * @ctx: the call context
 * @args: the SQL arguments
 * @user_data: (nullable): unused
 * @error: where the error is put, or NULL
 *
 * SHA1: the hex digest of the string or blob of the first argument.
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
GValue *jaskel_common_function_sha1 (
    JaskelUserFunctionContext *ctx, GValueArray *args, gpointer user_data, GError **error);
/**
 * jaskel_common_function_sha256:
 * @ctx: the call context
 * @args: the SQL arguments
 * @user_data: (nullable): unused
 * @error: where the error is put, or NULL
 *
 * SHA256: the hex digest of the string or blob of the first argument.
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
GValue *jaskel_common_function_sha256 (
    JaskelUserFunctionContext *ctx, GValueArray *args, gpointer user_data, GError **error);
/**
 * jaskel_common_function_compress:
 * @ctx: the call context
 * @args: the SQL arguments
 * @user_data: (nullable): unused
 * @error: where the error is put, or NULL
 *
 * COMPRESS: the string or blob of the first argument, compressed with raw deflate.
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
GValue *jaskel_common_function_compress (
    JaskelUserFunctionContext *ctx, GValueArray *args, gpointer user_data, GError **error);
/**
 * jaskel_common_function_decompress:
 * @ctx: the call context
 * @args: the SQL arguments
 * @user_data: (nullable): unused
 * @error: where the error is put, or NULL
 *
 * DECOMPRESS: the blob of the first argument, inflated from raw deflate.
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
GValue *jaskel_common_function_decompress (
    JaskelUserFunctionContext *ctx, GValueArray *args, gpointer user_data, GError **error);
/**
 * jaskel_common_function_checksum:
 * @type: the checksum to compute
 * @ctx: the call context
 * @args: the SQL arguments
 * @error: where the error is put, or NULL
 *
 * The hex digest of the string or blob of the first argument of @args.
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
GValue *jaskel_common_function_checksum (
    GChecksumType type, JaskelUserFunctionContext *ctx, GValueArray *args, GError **error);
/**
 * jaskel_common_function_convert_blob:
 * @converter: the #GConverter to run the first argument of @args through
 * @ctx: the call context
 * @args: the SQL arguments
 * @error: where the error is put, or NULL
 *
 * The string or blob of the first argument of @args, run through @converter, as a blob.
 *
 * Returns: (transfer full) (nullable): the result, or NULL with @error set
 */
GValue *jaskel_common_function_convert_blob (
    GConverter *converter, JaskelUserFunctionContext *ctx, GValueArray *args, GError **error);

G_END_DECLS

#endif
