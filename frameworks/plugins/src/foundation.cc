// Errors, object arrays, helpers, data stores, bindings and runnables.
#include <xenupra/lotrem.h>

#include <gmodule.h>

#include <cstdarg>
#include <cstring>
#include <dlfcn.h>

// ---- Errors ---------------------------------------------------------------

static volatile int error_code;
static char *error_message;
static gpointer volatile error_trace;
static GMutex error_lock;

static const char *const error_names[] = {
  "LOTREM_ERROR_NONE",
  "LOTREM_ERROR_NO_MEMORY",
  "LOTREM_ERROR_NO_FILE",
  "LOTREM_ERROR_OPEN_FILE",
  "LOTREM_ERROR_INVALID_FILE",
  "LOTREM_ERROR_INVALID_ID",
  "LOTREM_ERROR_NO_OBJECT",
  "LOTREM_ERROR_INVALID_OBJECT",
  "LOTREM_ERROR_INVALID_STATE",
  "LOTREM_ERROR_INVALID_RETURN",
  "LOTREM_ERROR_NO_PLUGIN",
  "LOTREM_ERROR_NO_EXTPOINT",
  "LOTREM_ERROR_NO_EXTENSION",
  "LOTREM_ERROR_CONFLICT",
  "LOTREM_ERROR_NO_TYPE",
  "LOTREM_ERROR_INVALID_TYPE",
  "LOTREM_ERROR_LOAD",
  "LOTREM_ERROR_UNLOAD",
  "LOTREM_ERROR_NO_SYMBOL",
  "LOTREM_ERROR_INVALID_SYMBOL",
  "LOTREM_ERROR_NO_ATTRIBUTE",
  "LOTREM_ERROR_INVALID_ATTRIBUTE",
};

const char *
lotrem_error_to_string (LotremError code)
{
  int c = code;
  if (c < 0 || c >= (int) G_N_ELEMENTS (error_names))
    return nullptr;
  return g_dgettext ("lotrem10", error_names[c]);
}

static void
trace (int code)
{
  if (!error_trace)
    return;
  g_mutex_lock (&error_lock);
  const char *text = error_message ? error_message : lotrem_error_to_string ((LotremError) code);
  g_warning ("LotremError: %d: %s", code, text ? text : "");
  g_mutex_unlock (&error_lock);
}

void
lotrem_set_error_full (LotremError code, const char *format, ...)
{
  error_code = code;
  if (format)
    {
      va_list args;
      va_start (args, format);
      char *text = g_strdup_vprintf (format, args);
      va_end (args);
      g_mutex_lock (&error_lock);
      g_free (error_message);
      error_message = text;
      g_mutex_unlock (&error_lock);
      if (error_trace)
        {
          g_mutex_lock (&error_lock);
          g_warning ("LotremError: %d: %s", (int) code, error_message);
          g_mutex_unlock (&error_lock);
        }
      return;
    }
  if (error_trace)
    g_warning ("LotremError: %d: %s", (int) code, lotrem_error_to_string (code));
}

void
lotrem_set_error (LotremError code)
{
  lotrem_set_error_full (code, nullptr);
}

void
lotrem_set_error_string (LotremError code, const char *text)
{
  error_code = code;
  g_mutex_lock (&error_lock);
  g_free (error_message);
  error_message = g_strdup (text);
  g_mutex_unlock (&error_lock);
  trace (code);
}

LotremError
lotrem_get_error (void)
{
  return (LotremError) error_code;
}

void
lotrem_clear_error (void)
{
  error_code = 0;
  g_mutex_lock (&error_lock);
  g_clear_pointer (&error_message, g_free);
  g_mutex_unlock (&error_lock);
}

char *
lotrem_dup_error_string (void)
{
  g_mutex_lock (&error_lock);
  char *text = g_strdup (error_message);
  g_mutex_unlock (&error_lock);
  if (!text)
    text = g_strdup (lotrem_error_to_string ((LotremError) error_code));
  return text;
}

gpointer
lotrem_trace_error (gpointer on)
{
  error_trace = on;
  return on;
}

// ---- Library handle ---------------------------------------------------------

void *lotrem_dll;

__attribute__ ((constructor)) static void
take_library_handle ()
{
  Dl_info info;
  if (dladdr (reinterpret_cast<void *> (&lotrem_get_error), &info) && info.dli_fname)
    lotrem_dll = dlopen (info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
}

// ---- Helpers ----------------------------------------------------------------

G_DEFINE_BOXED_TYPE (LotremObjectArray, lotrem_object_array, g_ptr_array_ref, g_ptr_array_unref)

GPtrArray *
_lotrem_clone_object_array (
    GPtrArray *source, GType element_type, LotremAttachFunc attach, gpointer user_data)
{
  if (!source)
    return nullptr;
  GPtrArray *copy = g_ptr_array_new_full (source->len, g_object_unref);
  for (guint i = 0; i < source->len; i++)
    {
      gpointer element = g_ptr_array_index (source, i);
      g_return_val_if_fail (element && G_OBJECT_TYPE (element) == element_type, copy);
      g_ptr_array_add (copy, g_object_ref (element));
      if (attach)
        attach (element, user_data);
    }
  return copy;
}

gpointer
lotrem_safe_cast (gpointer object, GType type)
{
  if (!object)
    return nullptr;
  if (G_TYPE_CHECK_INSTANCE_TYPE (object, type))
    return object;
  g_object_unref (object);
  lotrem_set_error (LOTREM_ERROR_INVALID_OBJECT);
  return nullptr;
}

int
_lotrem_gtree_string_compare (const char *a, const char *b)
{
  if (!a)
    return b ? -1 : 0;
  if (!b)
    return 1;
  return strcmp (a, b);
}

char *
_lotrem_parse_extension_id (const char *full_id, const char **local_id)
{
  const char *dot = full_id ? strrchr (full_id, '.') : nullptr;
  if (!dot)
    {
      if (local_id)
        *local_id = full_id;
      return nullptr;
    }
  if (local_id)
    *local_id = dot + 1;
  return g_strndup (full_id, dot - full_id);
}

static bool
upper (char c)
{
  return g_ascii_toupper (c) == c;
}

char *
_lotrem_symbol_from_type_name (const char *type_name)
{
  g_return_val_if_fail (type_name != nullptr, nullptr);
  GString *out = g_string_new (nullptr);
  for (size_t i = 0; type_name[i]; i++)
    {
      char c = type_name[i];
      if (i > 0 && upper (c))
        {
          // A one-letter prefix stands apart too: GObject is g_object.
          if (!upper (type_name[i - 1]) || i == 1
              || (i > 2 && upper (type_name[i - 1]) && upper (type_name[i - 2])))
            g_string_append_c (out, '_');
        }
      g_string_append_c (out, g_ascii_tolower (c));
    }
  g_string_append (out, "_get_type");
  return g_string_free (out, FALSE);
}

GType
lotrem_resolve_type_lazily (const char *type_name)
{
  g_return_val_if_fail (type_name != nullptr, G_TYPE_INVALID);
  static GModule *self_module;
  if (g_once_init_enter (&self_module))
    g_once_init_leave (&self_module, g_module_open (nullptr, (GModuleFlags) 0));
  if (!self_module)
    return G_TYPE_INVALID;
  char *symbol = _lotrem_symbol_from_type_name (type_name);
  gpointer address = nullptr;
  GType type = G_TYPE_INVALID;
  if (g_module_symbol (self_module, symbol, &address) && address)
    type = reinterpret_cast<GType (*) ()> (address) ();
  g_free (symbol);
  return type;
}

// ---- Marshallers ------------------------------------------------------------

static void
closure_targets (GClosure *closure, const GValue *instance_value, gpointer *data1, gpointer *data2,
    gpointer marshal_data, GCallback *callback)
{
  if (G_CCLOSURE_SWAP_DATA (closure))
    {
      *data1 = closure->data;
      *data2 = g_value_peek_pointer (instance_value);
    }
  else
    {
      *data1 = g_value_peek_pointer (instance_value);
      *data2 = closure->data;
    }
  *callback = reinterpret_cast<GCallback> (
      marshal_data ? marshal_data : reinterpret_cast<GCClosure *> (closure)->callback);
}

void
_lotrem_marshal_VOID__OBJECT_ENUM_ENUM (GClosure *closure, GValue *, guint n_param_values,
    const GValue *param_values, gpointer, gpointer marshal_data)
{
  g_return_if_fail (n_param_values == 4);
  gpointer data1, data2;
  GCallback callback;
  closure_targets (closure, param_values, &data1, &data2, marshal_data, &callback);
  typedef void (*Func) (gpointer, gpointer, int, int, gpointer);
  reinterpret_cast<Func> (callback) (data1, g_value_get_object (param_values + 1),
      g_value_get_enum (param_values + 2), g_value_get_enum (param_values + 3), data2);
}

void
_lotrem_marshal_BOOLEAN__VOID (GClosure *closure, GValue *return_value, guint n_param_values,
    const GValue *param_values, gpointer, gpointer marshal_data)
{
  g_return_if_fail (return_value != nullptr && n_param_values == 1);
  gpointer data1, data2;
  GCallback callback;
  closure_targets (closure, param_values, &data1, &data2, marshal_data, &callback);
  typedef gboolean (*Func) (gpointer, gpointer);
  g_value_set_boolean (return_value, reinterpret_cast<Func> (callback) (data1, data2));
}

void
_lotrem_marshal_OBJECT__VOID (GClosure *closure, GValue *return_value, guint n_param_values,
    const GValue *param_values, gpointer, gpointer marshal_data)
{
  g_return_if_fail (return_value != nullptr && n_param_values == 1);
  gpointer data1, data2;
  GCallback callback;
  closure_targets (closure, param_values, &data1, &data2, marshal_data, &callback);
  typedef GObject *(*Func) (gpointer, gpointer);
  g_value_take_object (return_value, reinterpret_cast<Func> (callback) (data1, data2));
}

// ---- Typed value copies -----------------------------------------------------

static GValue *
value_dup (const GValue *value)
{
  GValue *copy = g_new0 (GValue, 1);
  g_value_init (copy, G_VALUE_TYPE (value));
  g_value_copy (value, copy);
  return copy;
}

static void
value_free (gpointer value)
{
  g_value_unset (static_cast<GValue *> (value));
  g_free (value);
}

// ---- Data store ---------------------------------------------------------------

struct StoreEntry {
  GValue value;
  char key[1];
};

struct _LotremDataStore {
  GObject parent_instance;
  GTree *entries;
};

G_DEFINE_TYPE (LotremDataStore, lotrem_data_store, G_TYPE_OBJECT)

static void
store_entry_free (gpointer data)
{
  auto *entry = static_cast<StoreEntry *> (data);
  g_value_unset (&entry->value);
  g_free (entry);
}

static void
lotrem_data_store_finalize (GObject *object)
{
  g_tree_destroy (LOTREM_DATASTORE (object)->entries);
  G_OBJECT_CLASS (lotrem_data_store_parent_class)->finalize (object);
}

static void
lotrem_data_store_class_init (LotremDataStoreClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = lotrem_data_store_finalize;
}

static void
lotrem_data_store_init (LotremDataStore *self)
{
  self->entries = g_tree_new_full (
      reinterpret_cast<GCompareDataFunc> (
          +[] (const char *a, const char *b, gpointer) { return _lotrem_gtree_string_compare (a, b); }),
      nullptr, nullptr, store_entry_free);
}

LotremDataStore *
lotrem_data_store_new (void)
{
  return LOTREM_DATASTORE (g_object_new (LOTREM_TYPE_DATASTORE, nullptr));
}

void
lotrem_data_store_set (LotremDataStore *self, const char *key, const GValue *value)
{
  g_return_if_fail (LOTREM_IS_DATASTORE (self));
  if (!value)
    {
      g_tree_remove (self->entries, key);
      return;
    }
  size_t len = key ? strlen (key) : 0;
  auto *entry = static_cast<StoreEntry *> (g_malloc0 (sizeof (StoreEntry) + len));
  g_value_init (&entry->value, G_VALUE_TYPE (value));
  g_value_copy (value, &entry->value);
  if (key)
    memcpy (entry->key, key, len + 1);
  g_tree_replace (self->entries, key ? entry->key : nullptr, entry);
}

const GValue *
lotrem_data_store_get (LotremDataStore *self, const char *key)
{
  g_return_val_if_fail (LOTREM_IS_DATASTORE (self), nullptr);
  auto *entry = static_cast<StoreEntry *> (g_tree_lookup (self->entries, key));
  return entry ? &entry->value : nullptr;
}

struct StoreWalk {
  LotremDataStoreFunc func;
  gpointer user_data;
};

void
lotrem_data_store_foreach (LotremDataStore *self, LotremDataStoreFunc func, gpointer user_data)
{
  g_return_if_fail (LOTREM_IS_DATASTORE (self));
  g_return_if_fail (func != nullptr);
  StoreWalk walk = { func, user_data };
  g_tree_foreach (
      self->entries,
      [] (gpointer key, gpointer value, gpointer data) -> gboolean {
        auto *w = static_cast<StoreWalk *> (data);
        return w->func (
            static_cast<const char *> (key), &static_cast<StoreEntry *> (value)->value, w->user_data);
      },
      &walk);
}

void
lotrem_data_store_set_string (LotremDataStore *self, const char *key, const char *value)
{
  g_return_if_fail (LOTREM_IS_DATASTORE (self));
  if (!value)
    {
      lotrem_data_store_set (self, key, nullptr);
      return;
    }
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  g_value_set_string (&v, value);
  lotrem_data_store_set (self, key, &v);
  g_value_unset (&v);
}

void
lotrem_data_store_set_object (LotremDataStore *self, const char *key, GObject *value)
{
  g_return_if_fail (LOTREM_IS_DATASTORE (self));
  if (!value)
    {
      lotrem_data_store_set (self, key, nullptr);
      return;
    }
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_OBJECT);
  g_value_set_object (&v, value);
  lotrem_data_store_set (self, key, &v);
  g_value_unset (&v);
}

const char *
lotrem_data_store_get_string (LotremDataStore *self, const char *key)
{
  const GValue *v = lotrem_data_store_get (self, key);
  return v && G_VALUE_HOLDS_STRING (v) ? g_value_get_string (v) : nullptr;
}

GObject *
lotrem_data_store_get_object (LotremDataStore *self, const char *key)
{
  const GValue *v = lotrem_data_store_get (self, key);
  return v && G_VALUE_HOLDS_OBJECT (v) ? G_OBJECT (g_value_get_object (v)) : nullptr;
}

// ---- Bindings -----------------------------------------------------------------

struct BindLocation {
  GData *data;
};

static GMutex bind_lock;

static void
bind_location_free (gpointer data)
{
  auto *location = static_cast<BindLocation *> (data);
  g_datalist_clear (&location->data);
  g_free (location);
}

void
lotrem_bind (GObject *object, const char *name, const GValue *value)
{
  g_return_if_fail (G_IS_OBJECT (object));
  g_return_if_fail (name != nullptr);
  g_mutex_lock (&bind_lock);
  auto *location = static_cast<BindLocation *> (g_object_get_data (object, "lotrem_bind_location"));
  if (value)
    {
      if (!location)
        {
          location = g_new0 (BindLocation, 1);
          g_datalist_init (&location->data);
          g_object_set_data_full (object, "lotrem_bind_location", location, bind_location_free);
        }
      g_datalist_id_set_data_full (
          &location->data, g_quark_from_string (name), value_dup (value), value_free);
    }
  else if (location)
    {
      GQuark quark = g_quark_try_string (name);
      if (quark)
        g_datalist_id_remove_data (&location->data, quark);
    }
  g_mutex_unlock (&bind_lock);
}

void
lotrem_bind_string (GObject *object, const char *name, const char *value)
{
  if (!value)
    {
      lotrem_bind (object, name, nullptr);
      return;
    }
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  g_value_set_string (&v, value);
  lotrem_bind (object, name, &v);
  g_value_unset (&v);
}

void
lotrem_bind_object (GObject *object, const char *name, GObject *value)
{
  if (!value)
    {
      lotrem_bind (object, name, nullptr);
      return;
    }
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_OBJECT);
  g_value_set_object (&v, value);
  lotrem_bind (object, name, &v);
  g_value_unset (&v);
}

const GValue *
lotrem_lookup (GObject *object, const char *name)
{
  g_return_val_if_fail (G_IS_OBJECT (object), nullptr);
  g_return_val_if_fail (name != nullptr, nullptr);
  auto *location = static_cast<BindLocation *> (g_object_get_data (object, "lotrem_bind_location"));
  GQuark quark = g_quark_try_string (name);
  if (!location || !quark)
    return nullptr;
  return static_cast<const GValue *> (g_datalist_id_get_data (&location->data, quark));
}

const char *
lotrem_lookup_string (GObject *object, const char *name)
{
  const GValue *v = lotrem_lookup (object, name);
  return v && G_VALUE_HOLDS_STRING (v) ? g_value_get_string (v) : nullptr;
}

GObject *
lotrem_lookup_object (GObject *object, const char *name)
{
  const GValue *v = lotrem_lookup (object, name);
  return v && G_VALUE_HOLDS_OBJECT (v) ? G_OBJECT (g_value_get_object (v)) : nullptr;
}

// ---- Runnable -----------------------------------------------------------------

G_DEFINE_TYPE (LotremRunnable, lotrem_runnable, G_TYPE_OBJECT)

static void
lotrem_runnable_class_init (LotremRunnableClass *klass)
{
  g_signal_new ("run", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST,
      G_STRUCT_OFFSET (LotremRunnableClass, run), nullptr, nullptr, g_cclosure_marshal_VOID__VOID,
      G_TYPE_NONE, 0);
}

static void
lotrem_runnable_init (LotremRunnable *)
{
}

LotremRunnable *
lotrem_runnable_new (void)
{
  return LOTREM_RUNNABLE (g_object_new (LOTREM_TYPE_RUNNABLE, nullptr));
}

void
lotrem_runnable_run (LotremRunnable *self)
{
  g_return_if_fail (LOTREM_IS_RUNNABLE (self));
  g_signal_emit_by_name (self, "run");
}
