// User-defined SQL functions: records, call contexts and the built-in
// functions.
#include "jaskel-private.h"
#include <gobject/gvaluecollector.h>

/* ---- Function records ---- */

G_DEFINE_TYPE (JaskelUserFunctionUserFuncData, jaskel_user_function_user_func_data, G_TYPE_OBJECT)

static void
jaskel_user_function_user_func_data_init (JaskelUserFunctionUserFuncData *self)
{
  (void) self;
}

// Each target is passed to its destroy notify, if one is set, and the fields are cleared
// afterwards. The db pointer is left alone because the record never took a reference on it.
static void
jaskel_user_function_user_func_data_finalize (GObject *obj)
{
  JaskelUserFunctionUserFuncData *self = JASKEL_USER_FUNCTION_USER_FUNC_DATA (obj);
  g_free (self->name);
  if (self->func_target_destroy_notify)
    self->func_target_destroy_notify (self->func_target);
  self->func = NULL;
  self->func_target = NULL;
  self->func_target_destroy_notify = NULL;
  if (self->final_func_target_destroy_notify)
    self->final_func_target_destroy_notify (self->final_func_target);
  self->final_func = NULL;
  self->final_func_target = NULL;
  self->final_func_target_destroy_notify = NULL;
  G_OBJECT_CLASS (jaskel_user_function_user_func_data_parent_class)->finalize (obj);
}

static void
jaskel_user_function_user_func_data_class_init (JaskelUserFunctionUserFuncDataClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = jaskel_user_function_user_func_data_finalize;
}

JaskelUserFunctionUserFuncData *
jaskel_user_function_user_func_data_construct (GType object_type)
{
  return (JaskelUserFunctionUserFuncData *) g_object_new (object_type, NULL);
}

JaskelUserFunctionUserFuncData *
jaskel_user_function_user_func_data_new (void)
{
  return jaskel_user_function_user_func_data_construct (JASKEL_TYPE_USER_FUNCTION_USER_FUNC_DATA);
}

// Fills a record for a function that yields one result per row. The name is copied, while the
// database is stored without a reference. No destroy notify is set here, so func_target remains
// the caller's unless the caller fills in that field afterwards.
JaskelUserFunctionUserFuncData *
jaskel_user_function_user_func_data_construct_scalar (GType object_type, JaskelDatabase *db,
    const gchar *name, gint argc, JaskelUserFunctionUserFunc func, gpointer func_target)
{
  g_return_val_if_fail (db != NULL, NULL);
  g_return_val_if_fail (name != NULL, NULL);
  JaskelUserFunctionUserFuncData *self = jaskel_user_function_user_func_data_construct (object_type);
  self->db = db;
  self->name = g_strdup (name);
  self->argc = argc;
  self->is_scalar = TRUE;
  self->func = func;
  self->func_target = func_target;
  return self;
}

JaskelUserFunctionUserFuncData *
jaskel_user_function_user_func_data_new_scalar (
    JaskelDatabase *db, const gchar *name, gint argc, JaskelUserFunctionUserFunc func, gpointer func_target)
{
  return jaskel_user_function_user_func_data_construct_scalar (
      JASKEL_TYPE_USER_FUNCTION_USER_FUNC_DATA, db, name, argc, func, func_target);
}

// Like the scalar form, but is_scalar is FALSE. That flag makes the call context keep its data per
// group and makes the finalize callback run final_func. Here too both destroy notifies stay unset.
JaskelUserFunctionUserFuncData *
jaskel_user_function_user_func_data_construct_aggregate (GType object_type, JaskelDatabase *db,
    const gchar *name, gint argc, JaskelUserFunctionUserFunc func, gpointer func_target,
    JaskelUserFunctionFinalizeFunc final_func, gpointer final_func_target)
{
  g_return_val_if_fail (db != NULL, NULL);
  g_return_val_if_fail (name != NULL, NULL);
  JaskelUserFunctionUserFuncData *self = jaskel_user_function_user_func_data_construct (object_type);
  self->db = db;
  self->name = g_strdup (name);
  self->argc = argc;
  self->is_scalar = FALSE;
  self->func = func;
  self->func_target = func_target;
  self->final_func = final_func;
  self->final_func_target = final_func_target;
  return self;
}

JaskelUserFunctionUserFuncData *
jaskel_user_function_user_func_data_new_aggregate (JaskelDatabase *db, const gchar *name, gint argc,
    JaskelUserFunctionUserFunc func, gpointer func_target, JaskelUserFunctionFinalizeFunc final_func,
    gpointer final_func_target)
{
  return jaskel_user_function_user_func_data_construct_aggregate (JASKEL_TYPE_USER_FUNCTION_USER_FUNC_DATA,
      db, name, argc, func, func_target, final_func, final_func_target);
}

/* ---- Call contexts: a reference-counted fundamental type ---- */

struct _JaskelUserFunctionContextPrivate {
  // Belongs to SQLite and is valid just for the callback that delivered it, so a context object
  // that is kept longer must not be used to reach it.
  sqlite3_context *ctx;
  // Borrowed from SQLite's user data for the function.
  JaskelUserFunctionUserFuncData *record;
  // Borrowed as well: the table is owned by SQLite's auxiliary data or by the aggregate cell,
  // which lets it outlive this short-lived object.
  GHashTable *data;
  // Separate from data because a lookup may legitimately end in NULL, and that answer is
  // remembered too.
  gboolean data_looked_up;
};

static gpointer context_parent_class = NULL;
// First holds the size returned at registration; class initialisation turns it into the real
// offset of the private part.
static gint context_private_offset;

// Nothing to free: the private fields are all borrowed, and the instance memory is released by the
// unref function.
static void
context_finalize (JaskelUserFunctionContext *self)
{
  (void) self;
}

static void
context_class_init (gpointer klass, gpointer data)
{
  (void) data;
  context_parent_class = g_type_class_peek_parent (klass);
  ((JaskelUserFunctionContextClass *) klass)->finalize = context_finalize;
  g_type_class_adjust_private_offset (klass, &context_private_offset);
}

// The new instance starts with one reference, which belongs to its creator.
static void
context_instance_init (GTypeInstance *instance, gpointer klass)
{
  (void) klass;
  JaskelUserFunctionContext *self = (JaskelUserFunctionContext *) instance;
  self->priv = (JaskelUserFunctionContextPrivate *) G_STRUCT_MEMBER_P (self, context_private_offset);
  self->ref_count = 1;
}

static void
value_context_init (GValue *value)
{
  value->data[0].v_pointer = NULL;
}

static void
value_context_free_value (GValue *value)
{
  if (value->data[0].v_pointer)
    jaskel_user_function_context_unref (value->data[0].v_pointer);
}

// The copy gets a reference of its own, so source and destination can be freed in either order.
static void
value_context_copy_value (const GValue *src, GValue *dest)
{
  dest->data[0].v_pointer
      = src->data[0].v_pointer ? jaskel_user_function_context_ref (src->data[0].v_pointer) : NULL;
}

static gpointer
value_context_peek_pointer (const GValue *value)
{
  return value->data[0].v_pointer;
}

// Takes an object from a varargs list into the value, adding a reference. A non-NULL return is an
// error text for GObject, and NULL means success. The class pointer is checked first because
// reading the type of an instance without a class would dereference NULL.
static gchar *
value_context_collect_value (
    GValue *value, guint n_collect_values, GTypeCValue *collect_values, guint collect_flags)
{
  (void) n_collect_values;
  (void) collect_flags;
  if (collect_values[0].v_pointer)
    {
      JaskelUserFunctionContext *object = (JaskelUserFunctionContext *) collect_values[0].v_pointer;
      if (object->parent_instance.g_class == NULL)
        return g_strconcat (
            "invalid unclassed object pointer for value type `", G_VALUE_TYPE_NAME (value), "'", NULL);
      if (!g_value_type_compatible (G_TYPE_FROM_INSTANCE (object), G_VALUE_TYPE (value)))
        return g_strconcat ("invalid object type `", g_type_name (G_TYPE_FROM_INSTANCE (object)),
            "' for value type `", G_VALUE_TYPE_NAME (value), "'", NULL);
      value->data[0].v_pointer = jaskel_user_function_context_ref (object);
    }
  else
    {
      value->data[0].v_pointer = NULL;
    }
  return NULL;
}

// The opposite direction: writes the object to a caller's location. With G_VALUE_NOCOPY_CONTENTS
// the caller gets a borrowed pointer, otherwise a new reference that it must drop.
static gchar *
value_context_lcopy_value (
    const GValue *value, guint n_collect_values, GTypeCValue *collect_values, guint collect_flags)
{
  (void) n_collect_values;
  JaskelUserFunctionContext **object_p = (JaskelUserFunctionContext **) collect_values[0].v_pointer;
  if (!object_p)
    return g_strdup_printf ("value location for `%s' passed as NULL", G_VALUE_TYPE_NAME (value));
  if (!value->data[0].v_pointer)
    *object_p = NULL;
  else if (collect_flags & G_VALUE_NOCOPY_CONTENTS)
    *object_p = (JaskelUserFunctionContext *) value->data[0].v_pointer;
  else
    *object_p = (JaskelUserFunctionContext *) jaskel_user_function_context_ref (value->data[0].v_pointer);
  return NULL;
}

// Registers the type on first use; concurrent first callers wait at the once guard until the id is
// published.
GType
jaskel_user_function_context_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      static const GTypeValueTable value_table
          = { value_context_init, value_context_free_value, value_context_copy_value,
              value_context_peek_pointer, "p", value_context_collect_value, "p", value_context_lcopy_value };
      static const GTypeInfo info = { sizeof (JaskelUserFunctionContextClass), NULL, NULL, context_class_init,
        NULL, NULL, sizeof (JaskelUserFunctionContext), 0, context_instance_init, &value_table };
      static const GTypeFundamentalInfo finfo
          = { (GTypeFundamentalFlags) (G_TYPE_FLAG_CLASSED | G_TYPE_FLAG_INSTANTIATABLE
                                       | G_TYPE_FLAG_DERIVABLE | G_TYPE_FLAG_DEEP_DERIVABLE) };
      GType t = g_type_register_fundamental (
          g_type_fundamental_next (), "JaskelUserFunctionContext", &info, &finfo, (GTypeFlags) 0);
      // Must be stored before the id is published, since class initialisation reads the offset and
      // can start as soon as another thread sees the type.
      context_private_offset = g_type_add_instance_private (t, sizeof (JaskelUserFunctionContextPrivate));
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

gpointer
jaskel_user_function_context_ref (gpointer instance)
{
  JaskelUserFunctionContext *self = (JaskelUserFunctionContext *) instance;
  g_atomic_int_inc (&self->ref_count);
  return instance;
}

// The thread that drops the last reference runs finalize and then frees the instance.
void
jaskel_user_function_context_unref (gpointer instance)
{
  JaskelUserFunctionContext *self = (JaskelUserFunctionContext *) instance;
  if (g_atomic_int_dec_and_test (&self->ref_count))
    {
      ((JaskelUserFunctionContextClass *) self->parent_instance.g_class)->finalize (self);
      g_type_free_instance ((GTypeInstance *) self);
    }
}

// The new object is referenced before the old one is released. Setting the object that the value
// already holds therefore cannot free it in between.
void
jaskel_user_function_value_set_context (GValue *value, gpointer v_object)
{
  gpointer old = value->data[0].v_pointer;
  value->data[0].v_pointer = v_object ? jaskel_user_function_context_ref (v_object) : NULL;
  if (old)
    jaskel_user_function_context_unref (old);
}

// Like the setter, but the caller's reference moves into the value and none is added.
void
jaskel_user_function_value_take_context (GValue *value, gpointer v_object)
{
  gpointer old = value->data[0].v_pointer;
  value->data[0].v_pointer = v_object;
  if (old)
    jaskel_user_function_context_unref (old);
}

// Returns a borrowed pointer, valid while the value holds the object.
gpointer
jaskel_user_function_value_get_context (const GValue *value)
{
  return value->data[0].v_pointer;
}

// Describes a property of the context type or of a type derived from it; any other type is refused
// with NULL. The value type is narrowed to object_type after creation.
GParamSpec *
jaskel_user_function_param_spec_context (
    const gchar *name, const gchar *nick, const gchar *blurb, GType object_type, GParamFlags flags)
{
  g_return_val_if_fail (g_type_is_a (object_type, JASKEL_TYPE_USER_FUNCTION_CONTEXT), NULL);
  GParamSpec *spec = (GParamSpec *) g_param_spec_internal (G_TYPE_PARAM_OBJECT, name, nick, blurb, flags);
  G_PARAM_SPEC (spec)->value_type = object_type;
  return spec;
}

// Wraps one SQLite callback. The record comes from the user data that was given to SQLite when the
// function was registered, which is how a generic callback finds the right user function.
JaskelUserFunctionContext *
jaskel_user_function_context_construct (GType object_type, sqlite3_context *ctx)
{
  g_return_val_if_fail (ctx != NULL, NULL);
  JaskelUserFunctionContext *self = (JaskelUserFunctionContext *) g_type_create_instance (object_type);
  self->priv->ctx = ctx;
  self->priv->record = (JaskelUserFunctionUserFuncData *) sqlite3_user_data (ctx);
  return self;
}

JaskelUserFunctionContext *
jaskel_user_function_context_new (sqlite3_context *ctx)
{
  return jaskel_user_function_context_construct (JASKEL_TYPE_USER_FUNCTION_CONTEXT, ctx);
}

// For values allocated on the heap. A value on the stack is to be unset instead, because this also
// frees the structure itself.
void
jaskel_user_function_g_boxed_value_free (GValue *value)
{
  if (value)
    {
      g_value_unset (value);
      g_free (value);
    }
}

// Gives the unref the signature SQLite expects of a destructor for auxiliary data.
static void
destroy_table (void *p)
{
  g_hash_table_unref ((GHashTable *) p);
}

// Finds or creates the table that keeps user data between calls. An aggregate has one table per
// group, and a scalar function has one attached to its first argument. The result can be NULL when
// SQLite has no memory or does not keep the auxiliary data, so callers must be ready for that.
static GHashTable *
jaskel_user_function_context_get_data (JaskelUserFunctionContext *self)
{
  JaskelUserFunctionContextPrivate *p = self->priv;
  if (p->data_looked_up)
    return p->data;
  p->data_looked_up = TRUE;
  if (p->record && !p->record->is_scalar)
    {
      // SQLite returns the same zero-filled cell for every step of a group. A NULL content
      // therefore means the first use in the group, and later steps find the table made then.
      GHashTable **cell = (GHashTable **) sqlite3_aggregate_context (p->ctx, sizeof (GHashTable *));
      if (cell == NULL)
        return NULL;
      if (*cell == NULL)
        *cell = g_hash_table_new_full (
            g_str_hash, g_str_equal, g_free, (GDestroyNotify) jaskel_user_function_g_boxed_value_free);
      p->data = *cell;
    }
  else
    {
      // SQLite may keep this across rows while the first argument is a constant, and may drop it
      // at other times. The table is therefore a cache and not dependable storage.
      GHashTable *t = (GHashTable *) sqlite3_get_auxdata (p->ctx, 0);
      if (t == NULL)
        {
          t = g_hash_table_new_full (
              g_str_hash, g_str_equal, g_free, (GDestroyNotify) jaskel_user_function_g_boxed_value_free);
          sqlite3_set_auxdata (p->ctx, 0, t, destroy_table);
          // SQLite may call the destructor during the set call itself, for instance when memory is
          // short. Reading the slot again gives NULL in that case, where t would point to a freed
          // table.
          t = (GHashTable *) sqlite3_get_auxdata (p->ctx, 0);
        }
      p->data = t;
    }
  return p->data;
}

// Stores copies of the key and the value, so the caller keeps its own. An earlier entry under the
// same key is freed, and with it any pointer that the getter returned for it. Without a table the
// call does nothing.
void
jaskel_user_function_context_set_user_data (
    JaskelUserFunctionContext *self, const gchar *key, const GValue *value)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (key != NULL);
  g_return_if_fail (value != NULL);
  GHashTable *t = jaskel_user_function_context_get_data (self);
  if (t == NULL)
    return;
  GValue *copy = g_new0 (GValue, 1);
  g_value_init (copy, G_VALUE_TYPE (value));
  g_value_copy (value, copy);
  g_hash_table_replace (t, g_strdup (key), copy);
}

// The returned value is borrowed from the table: it must not be freed, and it lasts until its key
// is set again or the table goes away. NULL means no entry or no table.
GValue *
jaskel_user_function_context_get_user_data (JaskelUserFunctionContext *self, const gchar *key)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (key != NULL, NULL);
  GHashTable *t = jaskel_user_function_context_get_data (self);
  return t ? (GValue *) g_hash_table_lookup (t, key) : NULL;
}

// Translates a value into the SQL result. A NULL pointer, a NULL string, and a NULL or empty byte
// array all become SQL NULL, and a type without a mapping does too, with a critical message.
void
jaskel_user_function_context_handle_result (JaskelUserFunctionContext *self, const GValue *value)
{
  g_return_if_fail (self != NULL);
  sqlite3_context *ctx = self->priv->ctx;
  if (value == NULL)
    {
      sqlite3_result_null (ctx);
      return;
    }
  if (G_VALUE_HOLDS (value, G_TYPE_INT))
    {
      sqlite3_result_int (ctx, g_value_get_int (value));
    }
  else if (G_VALUE_HOLDS (value, G_TYPE_INT64))
    {
      sqlite3_result_int64 (ctx, g_value_get_int64 (value));
    }
  else if (G_VALUE_HOLDS (value, G_TYPE_DOUBLE))
    {
      sqlite3_result_double (ctx, g_value_get_double (value));
    }
  else if (G_VALUE_HOLDS (value, G_TYPE_STRING))
    {
      const gchar *s = g_value_get_string (value);
      if (s == NULL)
        sqlite3_result_null (ctx);
      else
        sqlite3_result_text (ctx, g_strdup (s), -1, g_free);
    }
  else if (G_VALUE_HOLDS (value, G_TYPE_BOOLEAN))
    {
      // SQLite has no boolean storage type, so TRUE is returned as the integer 1 and FALSE as 0.
      sqlite3_result_int (ctx, g_value_get_boolean (value) ? 1 : 0);
    }
  else if (G_VALUE_HOLDS (value, G_TYPE_BYTE_ARRAY))
    {
      GByteArray *a = (GByteArray *) g_value_get_boxed (value);
      if (a == NULL || a->len == 0)
        sqlite3_result_null (ctx);
      else
        sqlite3_result_blob (ctx, g_memdup2 (a->data, a->len), (int) a->len, g_free);
    }
  else
    {
      sqlite3_result_null (ctx);
      jaskel_critical ("Unknown return type (%s).", G_VALUE_TYPE_NAME (value));
    }
}

// Runs the user function for one row, or for one step of an aggregate. The arguments are converted
// for this call and freed right after it, so a function that needs one later has to copy it. The
// returned value is owned here and is freed on both the error path and the normal one.
void
jaskel_user_function_context_call_user_func (JaskelUserFunctionContext *self, int argc, sqlite3_value **args)
{
  g_return_if_fail (self != NULL);
  JaskelUserFunctionUserFuncData *rec = self->priv->record;
  g_return_if_fail (rec != NULL);
  GValueArray *values = jaskel_sqlite_value_array_to_g_value_array (args, argc);
  GError *err = NULL;
  GValue *result = rec->func ? rec->func (self, values, rec->func_target, &err) : NULL;
  g_value_array_free (values);
  if (err)
    {
      if (err->domain == JASKEL_ERROR)
        {
          sqlite3 *db = sqlite3_context_db_handle (self->priv->ctx);
          sqlite3_result_error (self->priv->ctx, sqlite3_errmsg (db), -1);
          // Has to follow the call that sets the message, because that call resets the code to the
          // generic SQLITE_ERROR.
          sqlite3_result_error_code (self->priv->ctx, jaskel_sqlite_code_from_error (err));
        }
      else
        {
          // An error from another domain is logged and no result is set, which SQLite treats as
          // NULL; the statement goes on.
          jaskel_log_unexpected (err);
        }
      g_error_free (err);
      if (result)
        jaskel_user_function_g_boxed_value_free (result);
      return;
    }
  jaskel_user_function_context_handle_result (self, result);
  if (result)
    jaskel_user_function_g_boxed_value_free (result);
}

// Ends one group of an aggregate. The final function runs first, since it reads what the steps
// stored and sets the result; after that the table is released.
void
jaskel_user_function_context_call_finalize_func (JaskelUserFunctionContext *self)
{
  g_return_if_fail (self != NULL);
  JaskelUserFunctionUserFuncData *rec = self->priv->record;
  if (rec && !rec->is_scalar && rec->final_func)
    rec->final_func (self, rec->final_func_target);
  if (rec && !rec->is_scalar)
    {
      // A size of zero asks for the existing cell without allocating one, so a group that stored
      // nothing gives NULL. The lookup comes after the final function, so a table first created
      // there is found as well.
      GHashTable **cell = (GHashTable **) sqlite3_aggregate_context (self->priv->ctx, 0);
      if (cell && *cell)
        {
          // SQLite frees the cell itself but knows nothing of the table it points to, so without
          // this unref each group would leak its table.
          g_hash_table_unref (*cell);
          *cell = NULL;
        }
      // The cached pointer is cleared as it would refer to the released table; a later lookup
      // through this context returns NULL.
      self->priv->data = NULL;
    }
}

// The entry point SQLite calls for scalar functions and aggregate steps. Each call gets a new
// context object, so state that must survive goes through the user data, not through the object.
void
jaskel_user_function_on_user_function_called (sqlite3_context *context, int argc, sqlite3_value **args)
{
  g_return_if_fail (context != NULL);
  JaskelUserFunctionContext *ctx = jaskel_user_function_context_new (context);
  jaskel_user_function_context_call_user_func (ctx, argc, args);
  jaskel_user_function_context_unref (ctx);
}

// The counterpart for the end of an aggregate group. It makes a new context as well and reaches
// the data of the steps through SQLite's cell.
void
jaskel_user_function_on_user_finalize_called (sqlite3_context *context)
{
  g_return_if_fail (context != NULL);
  JaskelUserFunctionContext *ctx = jaskel_user_function_context_new (context);
  jaskel_user_function_context_call_finalize_func (ctx);
  jaskel_user_function_context_unref (ctx);
}

/* ---- Built-in functions ---- */

static GValue *
new_value (GType t)
{
  GValue *v = g_new0 (GValue, 1);
  g_value_init (v, t);
  return v;
}

static void
set_mismatch (GError **error)
{
  g_set_error_literal (
      error, JASKEL_ERROR, JASKEL_ERROR_TYPE_MISMATCH, jaskel_sqlite_errstr (SQLITE_MISMATCH));
}

// Tests whether the second argument matches the pattern in the first and returns a boolean.
// Compiled patterns are kept in the user data, so a constant pattern need not be compiled again
// for every row. Fewer than two arguments, or a subject that is not a string, give a mismatch
// error.
GValue *
jaskel_common_function_regex (
    JaskelUserFunctionContext *ctx, GValueArray *args, gpointer user_data, GError **error)
{
  (void) user_data;
  g_return_val_if_fail (ctx != NULL, NULL);
  g_return_val_if_fail (args != NULL, NULL);
  if (args->n_values < 2)
    {
      set_mismatch (error);
      return NULL;
    }
  GValue *pv = g_value_array_get_nth (args, 0);
  const gchar *pattern = G_VALUE_HOLDS_STRING (pv) ? g_value_get_string (pv) : NULL;
  if (pattern == NULL)
    {
      /* Without a pattern text nothing can match. */
      GValue *r = new_value (G_TYPE_BOOLEAN);
      g_value_set_boolean (r, FALSE);
      return r;
    }
  GRegex *regex = NULL;
  // The pattern text is the key, so different patterns can share a table without being confused,
  // and a changed pattern is simply compiled as a new entry.
  GValue *cached = jaskel_user_function_context_get_user_data (ctx, pattern);
  // Takes a reference of its own, so that this path and the compiling one both own exactly one,
  // dropped at the end.
  if (cached && G_VALUE_HOLDS (cached, G_TYPE_REGEX))
    regex = g_regex_ref ((GRegex *) g_value_get_boxed (cached));
  if (regex == NULL)
    {
      GError *err = NULL;
      regex = g_regex_new (pattern, (GRegexCompileFlags) 0x2020, (GRegexMatchFlags) 0, &err);
      if (regex == NULL)
        {
          g_set_error (error, JASKEL_ERROR, JASKEL_ERROR_SQL, "Unable to compile regular expression: %s",
              err->message);
          g_error_free (err);
          return NULL;
        }
      GValue v = G_VALUE_INIT;
      g_value_init (&v, G_TYPE_REGEX);
      g_value_set_boxed (&v, regex);
      // The table copies the value and so gains its own reference to the regex; the unset below
      // drops the one held by the stack value. If there is no table, the match still works with
      // the local reference.
      jaskel_user_function_context_set_user_data (ctx, pattern, &v);
      g_value_unset (&v);
    }
  GValue *subject = g_value_array_get_nth (args, 1);
  GValue *r = NULL;
  if (!G_VALUE_HOLDS_STRING (subject))
    {
      set_mismatch (error);
    }
  else
    {
      r = new_value (G_TYPE_BOOLEAN);
      const gchar *s = g_value_get_string (subject);
      // A string value that holds NULL counts as no match and is never passed to the matcher.
      g_value_set_boolean (r, s != NULL && g_regex_match (regex, s, (GRegexMatchFlags) 0, NULL));
    }
  g_regex_unref (regex);
  return r;
}

// Shared body of the digest functions: hashes the first argument and returns the digest as
// hexadecimal text. Strings are hashed as their bytes without the terminator, byte arrays by their
// length. Anything else, including a string value that holds NULL, is a mismatch.
GValue *
jaskel_common_function_checksum (
    GChecksumType type, JaskelUserFunctionContext *ctx, GValueArray *args, GError **error)
{
  g_return_val_if_fail (ctx != NULL, NULL);
  g_return_val_if_fail (args != NULL, NULL);
  if (args->n_values < 1)
    {
      set_mismatch (error);
      return NULL;
    }
  GValue *a = g_value_array_get_nth (args, 0);
  gchar *digest = NULL;
  if (G_VALUE_HOLDS_STRING (a) && g_value_get_string (a) != NULL)
    {
      digest = g_compute_checksum_for_string (type, g_value_get_string (a), -1);
    }
  else if (G_VALUE_HOLDS (a, G_TYPE_BYTE_ARRAY))
    {
      GByteArray *b = (GByteArray *) g_value_get_boxed (a);
      // A NULL array is hashed as zero bytes, so it gives the digest of empty input and not an
      // error.
      digest = g_compute_checksum_for_data (type, b ? b->data : (const guchar *) "", b ? b->len : 0);
    }
  else
    {
      set_mismatch (error);
      return NULL;
    }
  GValue *r = new_value (G_TYPE_STRING);
  // The value takes over the digest string, so it is not freed here.
  g_value_take_string (r, digest);
  return r;
}

GValue *
jaskel_common_function_md5 (
    JaskelUserFunctionContext *ctx, GValueArray *args, gpointer user_data, GError **error)
{
  (void) user_data;
  return jaskel_common_function_checksum (G_CHECKSUM_MD5, ctx, args, error);
}

GValue *
jaskel_common_function_sha1 (
    JaskelUserFunctionContext *ctx, GValueArray *args, gpointer user_data, GError **error)
{
  (void) user_data;
  return jaskel_common_function_checksum (G_CHECKSUM_SHA1, ctx, args, error);
}

GValue *
jaskel_common_function_sha256 (
    JaskelUserFunctionContext *ctx, GValueArray *args, gpointer user_data, GError **error)
{
  (void) user_data;
  return jaskel_common_function_checksum (G_CHECKSUM_SHA256, ctx, args, error);
}

// Feeds the first argument through a converter and collects the output in a byte array. It accepts
// text or a byte array but always returns a byte array, so text that is compressed and then
// decompressed comes back as a blob. The converter remains the caller's and should be new, since
// it carries state from one round to the next.
GValue *
jaskel_common_function_convert_blob (
    GConverter *converter, JaskelUserFunctionContext *ctx, GValueArray *args, GError **error)
{
  g_return_val_if_fail (converter != NULL, NULL);
  g_return_val_if_fail (ctx != NULL, NULL);
  g_return_val_if_fail (args != NULL, NULL);
  if (args->n_values < 1)
    {
      set_mismatch (error);
      return NULL;
    }
  GValue *a = g_value_array_get_nth (args, 0);
  const guint8 *in = NULL;
  gsize in_len = 0;
  if (G_VALUE_HOLDS_STRING (a) && g_value_get_string (a) != NULL)
    {
      in = (const guint8 *) g_value_get_string (a);
      in_len = strlen ((const char *) in);
    }
  else if (G_VALUE_HOLDS (a, G_TYPE_BYTE_ARRAY))
    {
      GByteArray *b = (GByteArray *) g_value_get_boxed (a);
      in = b ? b->data : NULL;
      in_len = b ? b->len : 0;
    }
  else
    {
      set_mismatch (error);
      return NULL;
    }
  GByteArray *out = g_byte_array_new ();
  guint8 buffer[4096];
  gsize offset = 0;
  for (;;)
    {
      // Offset never exceeds in_len, because a round reads at most its chunk, so the subtraction
      // cannot wrap. For 600 bytes that are read completely each round, the chunks are 256, 256
      // and 88.
      gsize chunk = MIN ((gsize) 256, in_len - offset);
      // The end flag is set once the chunk reaches the last byte: with 600 bytes that is at offset
      // 512, as 512 + 88 is 600. Empty input has it in the first round, with a chunk of 0. Without
      // the flag a compressor would not finish its stream.
      GConverterFlags flags = offset + chunk >= in_len ? G_CONVERTER_INPUT_AT_END : G_CONVERTER_NO_FLAGS;
      gsize read = 0, written = 0;
      GError *err = NULL;
      GConverterResult res = g_converter_convert (converter, in ? in + offset : (const guint8 *) "", chunk,
          buffer, sizeof buffer, flags, &read, &written, &err);
      if (res == G_CONVERTER_ERROR)
        {
          // Converter errors become JASKEL_ERROR_FORMAT. The text goes through "%s" so that a
          // percent sign in it is not read as a format.
          g_set_error (error, JASKEL_ERROR, JASKEL_ERROR_FORMAT, "%s", err->message);
          g_error_free (err);
          g_byte_array_unref (out);
          return NULL;
        }
      g_byte_array_append (out, buffer, (guint) written);
      // Advances by what was really read, not by the chunk size; unread bytes are offered again.
      // When the output exceeds the 4096-byte buffer, further rounds drain it, even with an empty
      // chunk.
      offset += read;
      if (res == G_CONVERTER_FINISHED)
        break;
      // With all input used and no progress, another round would change nothing, so this check
      // keeps the loop from running forever.
      if (read == 0 && written == 0 && offset >= in_len)
        {
          /* The input ended before the stream did. */
          g_set_error_literal (error, JASKEL_ERROR, JASKEL_ERROR_FORMAT, "Unexpected end of compressed data");
          g_byte_array_unref (out);
          return NULL;
        }
    }
  GValue *r = new_value (G_TYPE_BYTE_ARRAY);
  // The value takes over the array. An empty array later becomes SQL NULL in the result handler,
  // so compressing '' and decompressing it again yields NULL.
  g_value_take_boxed (r, out);
  return r;
}

// Compresses to a raw deflate stream, without a zlib or gzip header, at the default level that -1
// selects. A new compressor is made for each call, so no state leaks from one row to the next.
GValue *
jaskel_common_function_compress (
    JaskelUserFunctionContext *ctx, GValueArray *args, gpointer user_data, GError **error)
{
  (void) user_data;
  GZlibCompressor *c = g_zlib_compressor_new (G_ZLIB_COMPRESSOR_FORMAT_RAW, -1);
  GValue *r = jaskel_common_function_convert_blob (G_CONVERTER (c), ctx, args, error);
  g_object_unref (c);
  return r;
}

GValue *
jaskel_common_function_decompress (
    JaskelUserFunctionContext *ctx, GValueArray *args, gpointer user_data, GError **error)
{
  (void) user_data;
  // The format has to match the one the compress function uses; a stream with a zlib or gzip
  // header is not accepted as raw data.
  GZlibDecompressor *c = g_zlib_decompressor_new (G_ZLIB_COMPRESSOR_FORMAT_RAW);
  GValue *r = jaskel_common_function_convert_blob (G_CONVERTER (c), ctx, args, error);
  g_object_unref (c);
  return r;
}
