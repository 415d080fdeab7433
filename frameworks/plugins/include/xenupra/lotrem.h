/* Plug-in framework: a registry of plug-ins described by XML descriptors,
 * whose code modules are opened on demand, with extension points,
 * extensions and a signal bus that carries signals to the host's thread.  */
#ifndef XENUPRA_LOTREM_H
#define XENUPRA_LOTREM_H

#include <glib-object.h>
#include <gio/gio.h>

G_BEGIN_DECLS

/* ---- Errors ---------------------------------------------------------- */

/* Error reporting.  Calls that fail return FALSE, NULL or 0 and leave a
   code (and often a message) in one error slot shared by the whole process
   and all its threads; nothing clears it on success, so clear it before a
   call whose failure is to be told apart.  Calls that do not say they set
   an error may also fail silently.  */
typedef enum /*< skip >*/ {
  LOTREM_ERROR_NONE = 0,
  LOTREM_ERROR_NO_MEMORY,
  LOTREM_ERROR_NO_FILE,
  LOTREM_ERROR_OPEN_FILE,
  LOTREM_ERROR_INVALID_FILE,
  LOTREM_ERROR_INVALID_ID,
  LOTREM_ERROR_NO_OBJECT,
  LOTREM_ERROR_INVALID_OBJECT,
  LOTREM_ERROR_INVALID_STATE,
  LOTREM_ERROR_INVALID_RETURN,
  LOTREM_ERROR_NO_PLUGIN,
  LOTREM_ERROR_NO_EXTPOINT,
  LOTREM_ERROR_NO_EXTENSION,
  LOTREM_ERROR_CONFLICT,
  LOTREM_ERROR_NO_TYPE,
  LOTREM_ERROR_INVALID_TYPE,
  LOTREM_ERROR_LOAD,
  LOTREM_ERROR_UNLOAD,
  LOTREM_ERROR_NO_SYMBOL,
  LOTREM_ERROR_INVALID_SYMBOL,
  LOTREM_ERROR_NO_ATTRIBUTE,
  LOTREM_ERROR_INVALID_ATTRIBUTE
} LotremError;

/**
 * lotrem_set_error_full: (skip)
 * @code: the error code to set
 * @format: (nullable): the printf format of the message, or NULL
 * @...: the arguments of @format
 *
 * Set the shared error: the code and, when FORMAT is given, a message
 * formatted from it.  Without a message the previous message stays in
 * place.  With tracing on, each error is also logged as a warning.
 */
void lotrem_set_error_full (LotremError code, const char *format, ...) G_GNUC_PRINTF (2, 3);
/**
 * lotrem_set_error:
 * @code: the error code to set; the previous message stays in place
 *
 * Sets the shared error's code only, as lotrem_set_error_full() without a format.
 */
void lotrem_set_error (LotremError code);
/**
 * lotrem_set_error_string:
 * @code: the error code to set
 * @text: (nullable): the message, or NULL
 *
 * Sets the code and a copy of TEXT as the message (NULL clears it).
 */
void lotrem_set_error_string (LotremError code, const char *text);
/* The current code; LOTREM_ERROR_NONE when no error has been set.  */
LotremError lotrem_get_error (void);
/* Resets the code to LOTREM_ERROR_NONE and drops the message.  */
void lotrem_clear_error (void);
/**
 * lotrem_dup_error_string:
 *
 * A copy of the message, or of the code's name when there is none;
 * the caller frees it with g_free.  NULL when neither exists.
 *
 * Returns: (transfer full) (nullable): a copy of the message
 */
char *lotrem_dup_error_string (void);
/**
 * lotrem_error_to_string:
 * @code: the error code
 *
 * The (translated) name of CODE, a static string; NULL for an unknown code.
 *
 * Returns: (transfer none) (nullable): the string
 */
const char *lotrem_error_to_string (LotremError code);
/**
 * lotrem_trace_error:
 * @on: (nullable): non-NULL to turn tracing on
 *
 * Turns warning-logging of every error on (ON non-NULL) or off; returns ON.
 *
 * Returns: (transfer none) (nullable): @on
 */
gpointer lotrem_trace_error (gpointer on);

/* Handle of the framework library, taken when it is loaded (NULL when it
   could not be found); owned by the library, never closed.  */
extern void *lotrem_dll;

/* ---- Helpers ----------------------------------------------------------- */

/* Object arrays: a GPtrArray of GObjects, boxed (copying takes a
   reference to the same array) for use in construct properties.  */
typedef GPtrArray LotremObjectArray;
#define LOTREM_TYPE_OBJECT_ARRAY (lotrem_object_array_get_type ())
GType lotrem_object_array_get_type (void);

/* Internal helpers, shared by the library's sources.
   _lotrem_clone_object_array: a new array holding new references to the
   elements of SOURCE (NULL for NULL), ATTACH called on each; stops with a
   critical at an element that is not exactly ELEMENT_TYPE.
   _lotrem_gtree_string_compare: strcmp that orders NULL first.
   _lotrem_parse_extension_id: splits FULL_ID at its last dot; returns the
   plug-in part (caller frees) and points *LOCAL_ID into FULL_ID at the rest;
   without a dot returns NULL and *LOCAL_ID is FULL_ID.
   _lotrem_symbol_from_type_name: the get_type function's name for a type
   name ("LotremPlugin" gives "lotrem_plugin_get_type"); caller frees.  */
typedef void (*LotremAttachFunc) (gpointer element, gpointer user_data);
/**
 * _lotrem_clone_object_array:
 * @source: (nullable): the array to copy, or NULL
 * @element_type: the exact type every element must have
 * @attach: (scope call): called on each element
 * @user_data: (closure): the data handed to @attach
 *
 * Returns: (transfer full) (nullable): a new array
 */
GPtrArray *_lotrem_clone_object_array (
    GPtrArray *source, GType element_type, LotremAttachFunc attach, gpointer user_data);
/**
 * lotrem_safe_cast:
 * @object: (transfer full) (nullable): the object, or NULL
 * @type: the type @object must be an instance of
 *
 * Returns OBJECT when it is an instance of TYPE.  Otherwise drops the
 * caller's reference to OBJECT (it takes ownership), sets
 * LOTREM_ERROR_INVALID_OBJECT and returns NULL; NULL gives NULL without an
 * error.
 *
 * Returns: (transfer full) (nullable): @object
 */
gpointer lotrem_safe_cast (gpointer object, GType type);
/**
 * _lotrem_gtree_string_compare:
 * @a: (nullable): a string, or NULL
 * @b: (nullable): a string, or NULL
 */
int _lotrem_gtree_string_compare (const char *a, const char *b);
/**
 * _lotrem_parse_extension_id:
 * @full_id: (nullable): the full id
 * @local_id: (out) (optional) (transfer none): where the local id is put
 *
 * Returns: (transfer full) (nullable): the plug-in id
 */
char *_lotrem_parse_extension_id (const char *full_id, const char **local_id);
/**
 * _lotrem_symbol_from_type_name:
 * @type_name: the type's name in CamelCase, such as "LotremPlugin"
 *
 * Returns: (transfer full): the name of the get_type function
 */
char *_lotrem_symbol_from_type_name (const char *type_name);
/**
 * lotrem_resolve_type_lazily:
 * @type_name: the type's name in CamelCase
 *
 * Finds a type by name in the running program by calling its get_type
 * function (named as _lotrem_symbol_from_type_name says), registering it on
 * first use; G_TYPE_INVALID when there is no such function.  No error is set.
 */
GType lotrem_resolve_type_lazily (const char *type_name);

/**
 * _lotrem_marshal_VOID__OBJECT_ENUM_ENUM:
 * @closure: the closure of the handler
 * @return_value: unused: the signal returns nothing
 * @n_param_values: the number of @param_values, 4
 * @param_values: the instance, an object and two enums
 * @invocation_hint: (nullable): the hint of the emission
 * @marshal_data: (nullable): the callback to call instead of the closure's, or NULL
 *
 * Signal marshallers of the library's own signals.
 */
void _lotrem_marshal_VOID__OBJECT_ENUM_ENUM (GClosure *closure, GValue *return_value, guint n_param_values,
    const GValue *param_values, gpointer invocation_hint, gpointer marshal_data);
/**
 * _lotrem_marshal_BOOLEAN__VOID:
 * @closure: the closure of the handler
 * @return_value: where the handler's boolean is put
 * @n_param_values: the number of @param_values, 1
 * @param_values: the instance
 * @invocation_hint: (nullable): the hint of the emission
 * @marshal_data: (nullable): the callback to call instead of the closure's, or NULL
 */
void _lotrem_marshal_BOOLEAN__VOID (GClosure *closure, GValue *return_value, guint n_param_values,
    const GValue *param_values, gpointer invocation_hint, gpointer marshal_data);
/**
 * _lotrem_marshal_OBJECT__VOID:
 * @closure: the closure of the handler
 * @return_value: where the object the handler returns is put; the value takes over the handler's
 *   reference
 * @n_param_values: the number of @param_values, 1
 * @param_values: the instance
 * @invocation_hint: (nullable): the hint of the emission
 * @marshal_data: (nullable): the callback to call instead of the closure's, or NULL
 */
void _lotrem_marshal_OBJECT__VOID (GClosure *closure, GValue *return_value, guint n_param_values,
    const GValue *param_values, gpointer invocation_hint, gpointer marshal_data);

/* ---- Data store -------------------------------------------------------- */

#define LOTREM_TYPE_DATASTORE (lotrem_data_store_get_type ())
G_DECLARE_FINAL_TYPE (LotremDataStore, lotrem_data_store, LOTREM, DATASTORE, GObject)

/* Data store: named values kept sorted by key (a NULL key is allowed).
   The store copies what is set (strings duplicated, objects referenced);
   getters return the store's own value, valid until the key is set again
   or the store goes, and NULL for a missing key.  Setting a NULL value
   removes the key.  The typed getters return NULL when the value is of
   another type.  foreach visits the entries in key order and stops when
   FUNC returns TRUE.  new returns an object the caller owns.  */
typedef gboolean (*LotremDataStoreFunc) (const char *key, const GValue *value, gpointer user_data);
/**
 * lotrem_data_store_new:
 *
 * Returns: (transfer full): a new data store
 */
LotremDataStore *lotrem_data_store_new (void);
/**
 * lotrem_data_store_set:
 * @self: a #LotremDataStore
 * @key: (nullable): the key, or NULL
 * @value: (nullable): the value, or NULL
 */
void lotrem_data_store_set (LotremDataStore *self, const char *key, const GValue *value);
/**
 * lotrem_data_store_get:
 * @self: a #LotremDataStore
 * @key: the key
 *
 * Returns: (transfer none) (nullable): the value
 */
const GValue *lotrem_data_store_get (LotremDataStore *self, const char *key);
/**
 * lotrem_data_store_foreach:
 * @self: a #LotremDataStore
 * @func: (scope call): called with each entry
 * @user_data: (closure): the data handed to @func
 */
void lotrem_data_store_foreach (LotremDataStore *self, LotremDataStoreFunc func, gpointer user_data);
/**
 * lotrem_data_store_set_string:
 * @self: a #LotremDataStore
 * @key: the key
 * @value: (nullable): the value, or NULL
 */
void lotrem_data_store_set_string (LotremDataStore *self, const char *key, const char *value);
/**
 * lotrem_data_store_set_object:
 * @self: a #LotremDataStore
 * @key: the key
 * @value: (nullable): the value, or NULL
 */
void lotrem_data_store_set_object (LotremDataStore *self, const char *key, GObject *value);
/**
 * lotrem_data_store_get_string:
 * @self: a #LotremDataStore
 * @key: the key
 *
 * Returns: (transfer none) (nullable): the string
 */
const char *lotrem_data_store_get_string (LotremDataStore *self, const char *key);
/**
 * lotrem_data_store_get_object:
 * @self: a #LotremDataStore
 * @key: the key
 *
 * Returns: (transfer none) (nullable): the object
 */
GObject *lotrem_data_store_get_object (LotremDataStore *self, const char *key);

/* ---- Bindings ---------------------------------------------------------- */

/**
 * lotrem_bind:
 * @object: the object the binding is attached to
 * @name: the binding's name
 * @value: (nullable): the value, or NULL
 *
 * Bindings: named values attached to any GObject, kept until the object
 * goes.  They follow the data store's rules: values are copied in, a NULL
 * value removes the name, lookups return the binding's own value (NULL when
 * missing or, for the typed lookups, of another type).  Binding is
 * thread-safe; a lookup racing a rebinding of the same name is not.
 */
void lotrem_bind (GObject *object, const char *name, const GValue *value);
/**
 * lotrem_bind_string:
 * @object: the object the binding is attached to
 * @name: the binding's name
 * @value: (nullable): the value, or NULL
 */
void lotrem_bind_string (GObject *object, const char *name, const char *value);
/**
 * lotrem_bind_object:
 * @object: the object the binding is attached to
 * @name: the binding's name
 * @value: (nullable): the value, or NULL
 */
void lotrem_bind_object (GObject *object, const char *name, GObject *value);
/**
 * lotrem_lookup:
 * @object: the object the binding is attached to
 * @name: the binding's name
 *
 * Returns: (transfer none) (nullable): the GValue
 */
const GValue *lotrem_lookup (GObject *object, const char *name);
/**
 * lotrem_lookup_string:
 * @object: the object the binding is attached to
 * @name: the binding's name
 *
 * Returns: (transfer none) (nullable): the string
 */
const char *lotrem_lookup_string (GObject *object, const char *name);
/**
 * lotrem_lookup_object:
 * @object: the object the binding is attached to
 * @name: the binding's name
 *
 * Returns: (transfer none) (nullable): the object
 */
GObject *lotrem_lookup_object (GObject *object, const char *name);

/* ---- Runnable ---------------------------------------------------------- */

/* The runnable type; its class's run slot handles the "run" signal. */
#define LOTREM_TYPE_RUNNABLE (lotrem_runnable_get_type ())
G_DECLARE_DERIVABLE_TYPE (LotremRunnable, lotrem_runnable, LOTREM, RUNNABLE, GObject)
struct _LotremRunnableClass {
  GObjectClass parent_class;
  void (*run) (LotremRunnable *self);
};

/**
 * lotrem_runnable_new:
 *
 * Runnable: an object with a "run" signal whose class handler is the
 * run virtual method.  new returns an object the caller owns; run emits
 * "run" in the calling thread.
 *
 * Returns: (transfer full): a new runnable
 */
LotremRunnable *lotrem_runnable_new (void);
/**
 * lotrem_runnable_run:
 * @self: a #LotremRunnable
 *
 * Emits "run" in the calling thread.
 */
void lotrem_runnable_run (LotremRunnable *self);

/* ---- Loaders, factories, loadables, modules -------------------------- */

/* The factory type; its class's make slot handles the "make" signal. */
#define LOTREM_TYPE_FACTORY (lotrem_factory_get_type ())
G_DECLARE_DERIVABLE_TYPE (LotremFactory, lotrem_factory, LOTREM, FACTORY, GObject)
struct _LotremFactoryClass {
  GObjectClass parent_class;
  GObject *(*make) (LotremFactory *self);
};
/* Factory: makes objects for a loader.  make emits "make" (class handler:
   the make virtual method); when that returns no object it calls FUNC with
   USER_DATA, given at creation (the factory does not own USER_DATA).  Both
   must return a new reference, which make hands to the caller; NULL when
   neither makes an object.  new returns an object the caller owns.  */
/**
 * LotremFactory::make:
 * @self: the factory
 *
 * Makes an object for the factory's loader.
 *
 * Returns: (transfer full) (nullable): a new object, or NULL
 */
/**
 * LotremFactoryFunc:
 * @user_data: (closure): the data given with the function
 *
 * Makes an object when the factory's "make" signal made none.
 *
 * Returns: (transfer full) (nullable): a new object, or NULL
 */
typedef GObject *(*LotremFactoryFunc) (gpointer user_data);
/**
 * lotrem_factory_new:
 * @func: (nullable) (scope notified): the function that makes objects, or NULL
 * @user_data: (closure): the data handed to @func
 *
 * Returns: (transfer full): a new factory
 */
LotremFactory *lotrem_factory_new (LotremFactoryFunc func, gpointer user_data);
/**
 * lotrem_factory_make:
 * @self: a #LotremFactory
 *
 * Returns: (transfer full) (nullable): the GObject
 */
GObject *lotrem_factory_make (LotremFactory *self);

/* The loadable interface: load and unload, as below. */
#define LOTREM_TYPE_LOADABLE (lotrem_loadable_get_type ())
G_DECLARE_INTERFACE (LotremLoadable, lotrem_loadable, LOTREM, LOADABLE, GObject)
struct _LotremLoadableInterface {
  GTypeInterface parent_iface;
  gboolean (*load) (LotremLoadable *self, const char *file_name);
  gboolean (*unload) (LotremLoadable *self);
};
/**
 * lotrem_loadable_load:
 * @self: a #LotremLoadable
 * @file_name: the file to fill the object from
 *
 * Loadable: an object that fills itself from a file.  load and unload call
 * the implementation and return its result; FALSE when it has none.  How
 * errors are reported is up to the implementation; the library's own set
 * the shared error.
 */
gboolean lotrem_loadable_load (LotremLoadable *self, const char *file_name);
/**
 * lotrem_loadable_unload:
 * @self: a #LotremLoadable
 *
 * Calls the implementation's unload; FALSE when it has none.
 *
 * Returns: the implementation's result
 */
gboolean lotrem_loadable_unload (LotremLoadable *self);

/* The module interface: a code module to resolve symbols from (below). */
#define LOTREM_TYPE_MODULE (lotrem_module_get_type ())
G_DECLARE_INTERFACE (LotremModule, lotrem_module, LOTREM, MODULE, GObject)
struct _LotremModuleInterface {
  GTypeInterface parent_iface;
  gboolean (*open) (LotremModule *self, const char *file_name);
  gboolean (*close) (LotremModule *self);
  const char *(*get_name) (LotremModule *self);
  GObject *(*resolve) (LotremModule *self, const char *symbol, GObject *object);
};
/**
 * lotrem_module_open:
 * @self: a #LotremModule
 * @file_name: the file of the code module
 *
 * Module: a code module that plug-ins' entry functions and symbols are
 * resolved from.  Each call goes to the implementation; without one, open
 * and close return FALSE and get_name and resolve NULL.  get_name returns
 * the module's own string.  resolve looks up SYMBOL, calls it as
 * GObject *(*) (GObject *OBJECT) and returns what it returns (a new
 * reference the caller owns).
 */
gboolean lotrem_module_open (LotremModule *self, const char *file_name);
/**
 * lotrem_module_close:
 * @self: a #LotremModule
 *
 * Calls the implementation's close; FALSE when it has none.
 *
 * Returns: the implementation's result
 */
gboolean lotrem_module_close (LotremModule *self);
/**
 * lotrem_module_get_name:
 * @self: a #LotremModule
 *
 * Returns: (transfer none) (nullable): the name
 */
const char *lotrem_module_get_name (LotremModule *self);
/**
 * lotrem_module_resolve:
 * @self: a #LotremModule
 * @symbol: the name of the function to look up
 * @object: the object the function is called with
 *
 * Returns: (transfer full) (nullable): the object the symbol returns
 */
GObject *lotrem_module_resolve (LotremModule *self, const char *symbol, GObject *object);

#define LOTREM_TYPE_DLMODULE (lotrem_dlmodule_get_type ())
G_DECLARE_FINAL_TYPE (LotremDlmodule, lotrem_dlmodule, LOTREM, DLMODULE, GObject)
/**
 * lotrem_dlmodule_new:
 *
 * Dynamic module: a shared library opened with lazy binding, which stays
 * loaded for the life of the process.  open fails with
 * LOTREM_ERROR_CONFLICT when a library is already open and with
 * LOTREM_ERROR_LOAD (message: the file and the loader's reason) when the
 * file cannot be opened; load is the same as open.  close never unloads:
 * it returns TRUE only when nothing was opened, FALSE otherwise.  get_name
 * is the library's path as opened.  resolve returns NULL when nothing is
 * open or SYMBOL is NULL, and sets LOTREM_ERROR_NO_SYMBOL when the symbol
 * is missing.  new returns an object the caller owns.
 *
 * Returns: (transfer full): a new module
 */
LotremDlmodule *lotrem_dlmodule_new (void);
/**
 * _lotrem_dlmodule_get_gmodule:
 * @self: a #LotremDlmodule
 *
 * The GModule opened, owned by the dynamic module; NULL before open.
 *
 * Returns: (transfer none) (nullable): the GModule
 */
gpointer _lotrem_dlmodule_get_gmodule (LotremDlmodule *self);

#define LOTREM_TYPE_LOADER (lotrem_loader_get_type ())
G_DECLARE_FINAL_TYPE (LotremLoader, lotrem_loader, LOTREM, LOADER, GObject)
/**
 * lotrem_loader_new:
 *
 * Loader: turns a file into an object by the file's suffix (the text after
 * its last dot).  new returns a loader the caller owns; new_cached one that
 * also keeps each object it loads, by file name, and hands it out again
 * (the "cache" property).  All calls are thread-safe.
 *
 * Returns: (transfer full): a new loader
 */
LotremLoader *lotrem_loader_new (void);
/**
 * lotrem_loader_new_cached:
 *
 * Returns: (transfer full): a new loader
 */
LotremLoader *lotrem_loader_new_cached (void);
/**
 * lotrem_loader_add_paths:
 * @self: a #LotremLoader
 * @paths: (nullable): the paths, or NULL
 *
 * Adds the folders in PATHS, separated by ';' (empty parts skipped), to
 * those searched for relative file names; the latest added is searched
 * first.  NULL adds the installation's lib/lotrem-plugins-1.0 folder
 * (silently nothing when the library's location cannot be found).
 */
void lotrem_loader_add_paths (LotremLoader *self, const char *paths);
/**
 * lotrem_loader_remove_paths:
 * @self: a #LotremLoader
 * @paths: the ';'-separated folders to remove
 *
 * Removes one entry of each ';'-separated folder in PATHS; unknown ones
 * are ignored.
 */
void lotrem_loader_remove_paths (LotremLoader *self, const char *paths);
/**
 * lotrem_loader_dup_paths:
 * @self: a #LotremLoader
 *
 * A new array of copies of the search folders, latest added first, that
 * the caller unrefs (it frees the strings); NULL when there are none.
 *
 * Returns: (transfer full) (nullable) (element-type utf8): a new array of the folders
 */
GPtrArray *lotrem_loader_dup_paths (LotremLoader *self);
/**
 * lotrem_loader_register:
 * @self: a #LotremLoader
 * @suffix: (nullable): the suffix, or NULL for the fallback
 * @factory: the factory
 *
 * Uses FACTORY (a reference is taken) for files ending in ".SUFFIX";
 * a NULL SUFFIX registers a fallback tried after all suffixed factories.
 * FALSE, with no error set, when SUFFIX already has a factory.
 */
gboolean lotrem_loader_register (LotremLoader *self, const char *suffix, LotremFactory *factory);
/**
 * lotrem_loader_unregister:
 * @self: a #LotremLoader
 * @suffix: (nullable): the suffix, or NULL for the fallback
 *
 * Drops the factory of SUFFIX (NULL: the fallback), if any.
 */
void lotrem_loader_unregister (LotremLoader *self, const char *suffix);
/**
 * lotrem_loader_load:
 * @self: a #LotremLoader
 * @file_name: (nullable): the file name, or NULL
 *
 * Loads FILE_NAME: the first factory matching its suffix (else the
 * fallback) makes a loadable object and loads the file into it.  A relative
 * name that fails as given is tried in each search folder in turn.  Returns
 * a new reference the caller owns (for a cached loader, to the cached
 * object when there is one), or NULL: with no error set when no factory
 * fits, LOTREM_ERROR_NO_FILE for a missing file, LOTREM_ERROR_INVALID_OBJECT
 * when a factory makes something not loadable (the next is tried), or the
 * loadable's own error when loading fails (a failed load is not retried
 * with another factory).
 *
 * Returns: (transfer full) (nullable): the GObject
 */
GObject *lotrem_loader_load (LotremLoader *self, const char *file_name);
/**
 * lotrem_loader_query_cached:
 * @self: a #LotremLoader
 *
 * A new array holding new references to the cached objects, in file-name
 * order, that the caller unrefs; NULL when the loader keeps none.
 *
 * Returns: (transfer container) (nullable) (element-type GObject): a new array of the cached objects
 */
GPtrArray *lotrem_loader_query_cached (LotremLoader *self);

/* ---- Descriptions ------------------------------------------------------ */

typedef struct _LotremPlugin LotremPlugin;

/* Descriptions: what a plug-in descriptor declares.  All are immutable
   after construction.  Constructors copy their strings and take new
   references to the elements of the arrays given (into arrays of their
   own, so the caller keeps its arrays); they return objects the caller
   owns.  Getters return strings, objects and arrays that the description
   owns, NULL when not set.  */

/* Requirement: another plug-in, by id and version, that a plug-in needs
   resolved before its own module counts as resolved.  The version is kept
   but not checked; optional is recorded but not yet acted on (every
   requirement must be met).  */
#define LOTREM_TYPE_REQUIRE (lotrem_require_get_type ())
G_DECLARE_FINAL_TYPE (LotremRequire, lotrem_require, LOTREM, REQUIRE, GObject)
/**
 * lotrem_require_new:
 * @plugin_id: (nullable): the id of the plug-in required, or NULL
 * @version: (nullable): the version, or NULL
 * @optional: whether the requirement is optional (recorded only)
 *
 * Returns: (transfer full): a new requirement
 */
LotremRequire *lotrem_require_new (const char *plugin_id, const char *version, gboolean optional);
/**
 * lotrem_require_get_plugin_id:
 * @self: a #LotremRequire
 *
 * Returns: (transfer none) (nullable): the id of the plug-in required
 */
const char *lotrem_require_get_plugin_id (LotremRequire *self);
/**
 * lotrem_require_get_version:
 * @self: a #LotremRequire
 *
 * Returns: (transfer none) (nullable): the version
 */
const char *lotrem_require_get_version (LotremRequire *self);
/**
 * lotrem_require_is_optional:
 * @self: a #LotremRequire
 *
 * Returns: whether the requirement was made optional (every requirement must be met all the same)
 */
gboolean lotrem_require_is_optional (LotremRequire *self);

#define LOTREM_TYPE_EXTPOINT (lotrem_ext_point_get_type ())
G_DECLARE_FINAL_TYPE (LotremExtPoint, lotrem_ext_point, LOTREM, EXTPOINT, GObject)
/* Extension point: a named place in a plug-in that others extend.
   get_id is the full id "PLUGIN-ID.LOCAL-ID", set while a plug-in holds
   the point (NULL before).  query_plugin returns a new reference to that
   plug-in (the caller unrefs it), or NULL.  */
/**
 * lotrem_ext_point_new:
 * @local_id: (nullable): the local id, or NULL
 * @name: (nullable): the name, or NULL
 *
 * Returns: (transfer full): a new extension point
 */
LotremExtPoint *lotrem_ext_point_new (const char *local_id, const char *name);
/**
 * lotrem_ext_point_get_local_id:
 * @self: a #LotremExtPoint
 *
 * Returns: (transfer none) (nullable): the local id
 */
const char *lotrem_ext_point_get_local_id (LotremExtPoint *self);
/**
 * lotrem_ext_point_get_id:
 * @self: a #LotremExtPoint
 *
 * Returns: (transfer none) (nullable): the id
 */
const char *lotrem_ext_point_get_id (LotremExtPoint *self);
/**
 * lotrem_ext_point_get_name:
 * @self: a #LotremExtPoint
 *
 * Returns: (transfer none) (nullable): the name
 */
const char *lotrem_ext_point_get_name (LotremExtPoint *self);
/**
 * lotrem_ext_point_query_plugin:
 * @self: a #LotremExtPoint
 *
 * Returns: (transfer full) (nullable): the plug-in that holds the point
 */
LotremPlugin *lotrem_ext_point_query_plugin (LotremExtPoint *self);

#define LOTREM_TYPE_EXTCONFIG (lotrem_ext_config_get_type ())
G_DECLARE_FINAL_TYPE (LotremExtConfig, lotrem_ext_config, LOTREM, EXTCONFIG, GObject)
/* Configuration: a named value with child configurations, a tree read
   from an extension's descriptor.  Children are kept sorted by name.
   get_config follows PATH, child names joined by dots ("a.b.c"), from the
   children down; NULL when a step is missing.  */
/**
 * lotrem_ext_config_new:
 * @name: (nullable): the name, or NULL
 * @value: (nullable): the value, or NULL
 * @configs: (nullable) (element-type LotremExtConfig): the child configurations, or NULL
 *
 * Returns: (transfer full): a new configuration
 */
LotremExtConfig *lotrem_ext_config_new (const char *name, const char *value, GPtrArray *configs);
/**
 * lotrem_ext_config_get_name:
 * @self: a #LotremExtConfig
 *
 * Returns: (transfer none) (nullable): the name
 */
const char *lotrem_ext_config_get_name (LotremExtConfig *self);
/**
 * lotrem_ext_config_get_value:
 * @self: a #LotremExtConfig
 *
 * Returns: (transfer none) (nullable): the value
 */
const char *lotrem_ext_config_get_value (LotremExtConfig *self);
/**
 * lotrem_ext_config_get_configs:
 * @self: a #LotremExtConfig
 *
 * Returns: (transfer none) (nullable) (element-type LotremExtConfig): the child configurations
 */
GPtrArray *lotrem_ext_config_get_configs (LotremExtConfig *self);
/**
 * lotrem_ext_config_get_config:
 * @self: a #LotremExtConfig
 * @path: (nullable): the dot-separated path, or NULL
 *
 * Returns: (transfer none) (nullable): the configuration
 */
LotremExtConfig *lotrem_ext_config_get_config (LotremExtConfig *self, const char *path);

#define LOTREM_TYPE_EXTENSION (lotrem_extension_get_type ())
G_DECLARE_FINAL_TYPE (LotremExtension, lotrem_extension, LOTREM, EXTENSION, GObject)
/* Extension: a plug-in's contribution to the extension point whose full
   id is POINT (get_extpoint_id returns it as given).  get_id is
   "PLUGIN-ID.LOCAL-ID" while a plug-in holds it, NULL before.
   get_config, get_config_value and get_configs follow a dotted PATH as the
   configuration's get_config does; get_configs with a NULL PATH returns the
   top-level configurations.  query_plugin returns a new reference to the
   holding plug-in, or NULL.  */
/**
 * lotrem_extension_new:
 * @local_id: (nullable): the local id, or NULL
 * @name: (nullable): the name, or NULL
 * @point: (nullable): the id of the extension point, or NULL
 * @configs: (nullable) (element-type LotremExtConfig): the configurations, or NULL
 *
 * Returns: (transfer full): a new extension
 */
LotremExtension *lotrem_extension_new (
    const char *local_id, const char *name, const char *point, GPtrArray *configs);
/**
 * lotrem_extension_get_local_id:
 * @self: a #LotremExtension
 *
 * Returns: (transfer none) (nullable): the local id
 */
const char *lotrem_extension_get_local_id (LotremExtension *self);
/**
 * lotrem_extension_get_id:
 * @self: a #LotremExtension
 *
 * Returns: (transfer none) (nullable): the id
 */
const char *lotrem_extension_get_id (LotremExtension *self);
/**
 * lotrem_extension_get_name:
 * @self: a #LotremExtension
 *
 * Returns: (transfer none) (nullable): the name
 */
const char *lotrem_extension_get_name (LotremExtension *self);
/**
 * lotrem_extension_get_extpoint_id:
 * @self: a #LotremExtension
 *
 * Returns: (transfer none) (nullable): the id of the extension point
 */
const char *lotrem_extension_get_extpoint_id (LotremExtension *self);
/**
 * lotrem_extension_get_config:
 * @self: a #LotremExtension
 * @path: (nullable): the dot-separated path, or NULL
 *
 * Returns: (transfer none) (nullable): the configuration
 */
LotremExtConfig *lotrem_extension_get_config (LotremExtension *self, const char *path);
/**
 * lotrem_extension_get_config_value:
 * @self: a #LotremExtension
 * @path: (nullable): the dot-separated path, or NULL
 *
 * Returns: (transfer none) (nullable): the value of the configuration
 */
const char *lotrem_extension_get_config_value (LotremExtension *self, const char *path);
/**
 * lotrem_extension_get_configs:
 * @self: a #LotremExtension
 * @path: (nullable): the dot-separated path, or NULL for the top-level ones
 *
 * Returns: (transfer none) (nullable) (element-type LotremExtConfig): the configurations
 */
GPtrArray *lotrem_extension_get_configs (LotremExtension *self, const char *path);
/**
 * lotrem_extension_query_plugin:
 * @self: a #LotremExtension
 *
 * Returns: (transfer full) (nullable): the plug-in that holds the extension
 */
LotremPlugin *lotrem_extension_query_plugin (LotremExtension *self);

/**
 * _lotrem_ext_point_setup:
 * @self: a #LotremExtPoint, not yet attached
 * @plugin: the plug-in that holds the point; its id makes the point's full id
 *
 * Internal: attach a point or extension to the plug-in that holds it
 * (once only; the plug-in is not referenced) and detach it again, and
 * the orderings the plug-in's sorted arrays are sorted and searched by
 * (by local id; configurations by name).
 */
void _lotrem_ext_point_setup (LotremExtPoint *self, LotremPlugin *plugin);
/**
 * _lotrem_ext_point_teardown:
 * @self: a #LotremExtPoint
 * @plugin: the plug-in the point is detached from
 */
void _lotrem_ext_point_teardown (LotremExtPoint *self, LotremPlugin *plugin);
/**
 * _lotrem_extension_setup:
 * @self: a #LotremExtension, not yet attached
 * @plugin: the plug-in that holds the extension; its id makes the extension's full id
 */
void _lotrem_extension_setup (LotremExtension *self, LotremPlugin *plugin);
/**
 * _lotrem_extension_teardown:
 * @self: a #LotremExtension
 * @plugin: the plug-in the extension is detached from
 */
void _lotrem_extension_teardown (LotremExtension *self, LotremPlugin *plugin);
/**
 * _lotrem_ext_point_sort_by_id:
 * @a: a pointer to a #LotremExtPoint pointer of the array
 * @b: a pointer to another #LotremExtPoint pointer of the array
 */
int _lotrem_ext_point_sort_by_id (gconstpointer a, gconstpointer b);
/**
 * _lotrem_ext_point_search_by_id:
 * @key: the local id looked for, a string
 * @slot: a pointer to a #LotremExtPoint pointer of the array
 */
int _lotrem_ext_point_search_by_id (gconstpointer key, gconstpointer slot);
/**
 * _lotrem_extension_sort_by_id:
 * @a: a pointer to a #LotremExtension pointer of the array
 * @b: a pointer to another #LotremExtension pointer of the array
 */
int _lotrem_extension_sort_by_id (gconstpointer a, gconstpointer b);
/**
 * _lotrem_extension_search_by_id:
 * @key: the local id looked for, a string
 * @slot: a pointer to a #LotremExtension pointer of the array
 */
int _lotrem_extension_search_by_id (gconstpointer key, gconstpointer slot);
/**
 * _lotrem_ext_config_sort_by_name:
 * @a: a pointer to a #LotremExtConfig pointer of the array
 * @b: a pointer to another #LotremExtConfig pointer of the array
 */
int _lotrem_ext_config_sort_by_name (gconstpointer a, gconstpointer b);
/**
 * _lotrem_ext_config_search_by_name:
 * @key: the name looked for, a string
 * @slot: a pointer to a #LotremExtConfig pointer of the array
 */
int _lotrem_ext_config_search_by_name (gconstpointer key, gconstpointer slot);

/* ---- Archives ---------------------------------------------------------- */

/* The archive type; a subclass reads and saves it (slots below). */
#define LOTREM_TYPE_ARCHIVE (lotrem_archive_get_type ())
G_DECLARE_DERIVABLE_TYPE (LotremArchive, lotrem_archive, LOTREM, ARCHIVE, GObject)
struct _LotremArchiveClass {
  GObjectClass parent_class;
  gboolean (*read) (LotremArchive *self, const char *file_name);
  gboolean (*save) (LotremArchive *self, const char *file_name);
};
/**
 * lotrem_archive_new:
 *
 * Archive: objects stored under string keys, kept in key order; thread-safe.
 * read and save call the class's methods and return their result (FALSE
 * when the class has none; the base class has neither).  add_object takes
 * a new reference to OBJECT; with a NULL KEY it makes one, "<N>" with N the
 * number of objects held; it returns FALSE, with no error set, when the key
 * is taken.  remove_object drops the object of KEY, if any.  query_object
 * returns a new reference the caller unrefs, or NULL; query_objects a new
 * array of new references, in key order, or NULL when the archive is
 * empty.  new returns an object the caller owns.
 *
 * Returns: (transfer full): a new archive
 */
LotremArchive *lotrem_archive_new (void);
/**
 * lotrem_archive_read:
 * @self: a #LotremArchive
 * @file_name: the file to read the objects from
 */
gboolean lotrem_archive_read (LotremArchive *self, const char *file_name);
/**
 * lotrem_archive_save:
 * @self: a #LotremArchive
 * @file_name: the file to save the objects in
 */
gboolean lotrem_archive_save (LotremArchive *self, const char *file_name);
/**
 * lotrem_archive_add_object:
 * @self: a #LotremArchive
 * @key: (nullable): the key, or NULL
 * @object: the object to store; a new reference is taken
 */
gboolean lotrem_archive_add_object (LotremArchive *self, const char *key, GObject *object);
/**
 * lotrem_archive_remove_object:
 * @self: a #LotremArchive
 * @key: the key of the object to drop
 */
void lotrem_archive_remove_object (LotremArchive *self, const char *key);
/**
 * lotrem_archive_query_object:
 * @self: a #LotremArchive
 * @key: the key of the object
 *
 * Returns: (transfer full) (nullable): the object
 */
GObject *lotrem_archive_query_object (LotremArchive *self, const char *key);
/**
 * lotrem_archive_query_objects:
 * @self: a #LotremArchive
 *
 * Returns: (transfer container) (nullable) (element-type GObject): a new array of the objects
 */
GPtrArray *lotrem_archive_query_objects (LotremArchive *self);

#define LOTREM_TYPE_XMLARCHIVE (lotrem_xmlarchive_get_type ())
G_DECLARE_FINAL_TYPE (LotremXmlArchive, lotrem_xmlarchive, LOTREM, XMLARCHIVE, LotremArchive)
/**
 * lotrem_xmlarchive_new:
 *
 * XML archive: reads an <archive version="1.0"> document whose <object
 * class="TYPE" id="KEY"> elements are built into objects of GObject types
 * found by name (also through the loadable interface).  Elements with an
 * unknown class, property or type, or for a property that cannot be written
 * or whose objects are of an abstract type, are skipped with all they hold,
 * with a warning only.
 * read returns FALSE with LOTREM_ERROR_OPEN_FILE when the file cannot be
 * opened, LOTREM_ERROR_LOAD (message: the parser's reason and line) on
 * malformed XML, LOTREM_ERROR_INVALID_ATTRIBUTE or LOTREM_ERROR_NO_ATTRIBUTE
 * for a wrong root, version or element, and with no error of its own when
 * two objects share a key; objects read before a failure stay in the
 * archive.  save is not supported and always returns FALSE.  new returns an
 * object the caller owns.
 *
 * Returns: (transfer full): a new archive
 */
LotremXmlArchive *lotrem_xmlarchive_new (void);

/**
 * lotrem_xmlarchive_plugin:
 * @plugin: the #LotremPlugin of the XML archive
 *
 * Entry of the built-in XML archive plug-in: connects to PLUGIN's "start",
 * which registers XML archives for ".xml" with the context's archive
 * loader; returns a new reference to PLUGIN (NULL for a non-plug-in).
 *
 * Returns: (transfer full): @plugin
 */
GObject *lotrem_xmlarchive_plugin (GObject *plugin);

/* ---- Context and plug-ins ---------------------------------------------- */

/* Life cycle of a plug-in: installed in a context, resolved once its
   module (and those of its requirements) are loaded and its entry ran,
   active once started.  */
typedef enum {
  LOTREM_PLUGIN_UNINSTALLED = 0, /*< nick=UNINSTALLED >*/
  LOTREM_PLUGIN_INSTALLED = 1,   /*< nick=INSTALLED >*/
  LOTREM_PLUGIN_RESOLVED = 2,    /*< nick=RESOLVED >*/
  LOTREM_PLUGIN_STARTING = 3,    /*< nick=STARTING >*/
  LOTREM_PLUGIN_STOPPING = 4,    /*< nick=STOPPING >*/
  LOTREM_PLUGIN_ACTIVE = 5       /*< nick=ACTIVE >*/
} LotremPluginState;
#define LOTREM_TYPE_PLUGIN_STATE (lotrem_plugin_state_get_type ())
GType lotrem_plugin_state_get_type (void);

/* Context: the registry of installed plug-ins.  Signals (RUN_FIRST, class
   handlers as in the class structure): "state-changed" on each plug-in
   state change; "async-run" asks the host to run a runnable in its own
   thread (the library has no handler: a host that uses signal buses must
   connect one); "call-gc" and "destroy" are notices to the host.  */
#define LOTREM_TYPE_CONTEXT (lotrem_context_get_type ())
G_DECLARE_DERIVABLE_TYPE (LotremContext, lotrem_context, LOTREM, CONTEXT, GObject)
struct _LotremContextClass {
  GObjectClass parent_class;
  void (*state_changed) (
      LotremContext *self, LotremPlugin *plugin, LotremPluginState old_state, LotremPluginState new_state);
  void (*async_run) (LotremContext *self, LotremRunnable *runnable);
  void (*call_gc) (LotremContext *self, gboolean full);
  void (*destroy) (LotremContext *self);
};

/* Plug-in: a runnable with the "start" (returns whether it started),
   "stop", "save" and "restore" signals, whose class handlers are the
   virtual methods below.  */
#define LOTREM_TYPE_PLUGIN (lotrem_plugin_get_type ())
GType lotrem_plugin_get_type (void);
#define LOTREM_PLUGIN(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOTREM_TYPE_PLUGIN, LotremPlugin))
#define LOTREM_IS_PLUGIN(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOTREM_TYPE_PLUGIN))
#define LOTREM_PLUGIN_GET_CLASS(o) (G_TYPE_INSTANCE_GET_CLASS ((o), LOTREM_TYPE_PLUGIN, LotremPluginClass))
typedef struct _LotremPluginClass LotremPluginClass;
struct _LotremPluginClass {
  LotremRunnableClass parent_class;
  gboolean (*start) (LotremPlugin *self);
  void (*stop) (LotremPlugin *self);
  void (*save) (LotremPlugin *self, LotremDataStore *store);
  void (*restore) (LotremPlugin *self, LotremDataStore *store);
};

/**
 * lotrem_context_new:
 *
 * A new context the caller owns, with the built-in loader plug-in
 * (extension points "org.lotrem.core.loader.archive" and
 * "org.lotrem.core.loader.module") and the XML archive plug-in installed
 * and started.
 *
 * Returns: (transfer full): a new context
 */
LotremContext *lotrem_context_new (void);
/**
 * lotrem_context_install_plugin:
 * @self: a #LotremContext
 * @directory: (nullable): the directory relative paths are taken from, or NULL
 * @plugin: the plug-in to install; a reference is taken
 *
 * Installs PLUGIN, taking a reference; the plug-in's path (its module's
 * folder), when relative or unset, is taken relative to DIRECTORY (which
 * may be NULL).  Emits
 * "state-changed".  FALSE with LOTREM_ERROR_INVALID_ID for a missing id,
 * LOTREM_ERROR_CONFLICT when the id is taken, LOTREM_ERROR_INVALID_STATE
 * when the plug-in is in a context already.
 */
gboolean lotrem_context_install_plugin (LotremContext *self, const char *directory, LotremPlugin *plugin);
/**
 * lotrem_context_uninstall_plugin:
 * @self: a #LotremContext
 * @id: (nullable): the id, or NULL
 *
 * Removes the plug-in ID (unknown ids are ignored), drops its module and
 * emits "state-changed"; it does not stop the plug-in first.
 */
void lotrem_context_uninstall_plugin (LotremContext *self, const char *id);
/**
 * lotrem_context_query_plugin:
 * @self: a #LotremContext
 * @id: (nullable): the id, or NULL
 *
 * Look-ups.  query_plugin and query_extpoint return a new reference the
 * caller unrefs, or NULL with LOTREM_ERROR_NO_PLUGIN or
 * LOTREM_ERROR_NO_EXTPOINT (query_extpoint sets none for an ID without a
 * dot).  query_plugins (all plug-ins, by id) and query_extensions (all
 * installed extensions of the point EXTPOINT_ID) return a new array of new
 * references that the caller unrefs, NULL when there are none.
 * resolve_extpoint returns the object the point's plug-in provides for it,
 * as lotrem_plugin_resolve with the point's local id (a new reference), or
 * NULL with the error of the step that failed.
 *
 * Returns: (transfer full) (nullable): the plug-in
 */
LotremPlugin *lotrem_context_query_plugin (LotremContext *self, const char *id);
/**
 * lotrem_context_query_plugins:
 * @self: a #LotremContext
 *
 * Returns: (transfer container) (nullable) (element-type LotremPlugin): a new array of the plug-ins
 */
GPtrArray *lotrem_context_query_plugins (LotremContext *self);
/**
 * lotrem_context_query_extpoint:
 * @self: a #LotremContext
 * @id: the full id of the extension point, "PLUGIN-ID.LOCAL-ID"
 *
 * Returns: (transfer full) (nullable): the extension point
 */
LotremExtPoint *lotrem_context_query_extpoint (LotremContext *self, const char *id);
/**
 * lotrem_context_query_extensions:
 * @self: a #LotremContext
 * @extpoint_id: the full id of the extension point
 *
 * Returns: (transfer container) (nullable) (element-type LotremExtension): a new array of the extensions
 */
GPtrArray *lotrem_context_query_extensions (LotremContext *self, const char *extpoint_id);
/**
 * lotrem_context_resolve_extpoint:
 * @self: a #LotremContext
 * @id: the full id of the extension point
 *
 * Returns: (transfer full) (nullable): the object the point's plug-in provides
 */
GObject *lotrem_context_resolve_extpoint (LotremContext *self, const char *id);
/**
 * lotrem_context_add_paths:
 * @self: a #LotremContext
 * @paths: (nullable): the paths, or NULL
 *
 * Adds the ';'-separated folders in PATHS to those searched by
 * lotrem_context_load_plugin and by both built-in loaders.
 */
void lotrem_context_add_paths (LotremContext *self, const char *paths);
/**
 * lotrem_context_load_plugin:
 * @self: a #LotremContext
 * @file: the descriptor archive or the folder of archives
 * @recursive: whether the sub-folders of a folder are scanned too
 * @cancellable: (nullable): the cancellable, or NULL
 * @plugins: (inout) (optional) (transfer full) (element-type LotremPlugin): the array the installed plug-ins are appended to, made when *@plugins is NULL
 *
 * Installs the plug-ins described in FILE, a descriptor archive, or in
 * every archive in the folder FILE (and its sub-folders when RECURSIVE; a
 * scan stops early when CANCELLABLE is cancelled).  A relative FILE not
 * found as given is looked for in the context's folders.  Returns how many
 * plug-ins were installed; when PLUGINS is given, they are appended to
 * *PLUGINS (created on first use; the caller unrefs it).  Sets
 * LOTREM_ERROR_NO_FILE when FILE is not found and LOTREM_ERROR_INVALID_FILE
 * when it is neither a file nor a folder or a folder cannot be read; files
 * that are no archive, and plug-ins that fail to install, are skipped
 * (each leaving its own error).
 */
int lotrem_context_load_plugin (LotremContext *self, const char *file, gboolean recursive,
    GCancellable *cancellable, GPtrArray **plugins);
/**
 * lotrem_context_run_plugins:
 * @self: a #LotremContext
 *
 * Runs ("run" signal) every installed plug-in in the calling thread.
 */
void lotrem_context_run_plugins (LotremContext *self);
/**
 * lotrem_context_async_run:
 * @self: a #LotremContext
 * @runnable: the runnable the host is asked to run
 *
 * Emits "async-run" for RUNNABLE; call_gc emits "call-gc".
 */
void lotrem_context_async_run (LotremContext *self, LotremRunnable *runnable);
/**
 * lotrem_context_call_gc:
 * @self: a #LotremContext
 * @full: whether the host is asked for a full collection, passed on with the signal
 *
 * Emits "call-gc".
 */
void lotrem_context_call_gc (LotremContext *self, gboolean full);
/**
 * lotrem_context_save:
 * @self: a #LotremContext
 * @store: the data store the plug-ins' stores are set in
 *
 * save gives each plug-in a new data store to fill ("save") and sets it in
 * STORE under the plug-in's id; restore hands each data store found in
 * STORE to the installed plug-in of that key ("restore"), skipping other
 * values and unknown ids.
 */
void lotrem_context_save (LotremContext *self, LotremDataStore *store);
/**
 * lotrem_context_restore:
 * @self: a #LotremContext
 * @store: the data store whose plug-in stores are handed out
 */
void lotrem_context_restore (LotremContext *self, LotremDataStore *store);
/* Emits "destroy" (signal buses of the context let go of it), stops every
   plug-in and asks each cached module to unload.  The context stays usable
   and is freed by its last unref.  */
/**
 * lotrem_context_destroy: (skip)
 * @self: a #LotremContext
 *
 * C only: Python releases the records it holds itself.
 */
void lotrem_context_destroy (LotremContext *self);
/**
 * _lotrem_context_plugin_state_changed:
 * @self: a #LotremContext
 * @plugin: the plug-in whose state changed
 * @old_state: its state before
 * @new_state: its state now
 *
 * Internal: emits "state-changed".
 */
void _lotrem_context_plugin_state_changed (
    LotremContext *self, LotremPlugin *plugin, LotremPluginState old_state, LotremPluginState new_state);

/**
 * lotrem_plugin_new:
 * @id: (nullable): the id, or NULL
 * @name: (nullable): the name, or NULL
 * @version: (nullable): the version, or NULL
 * @provider: (nullable): the provider, or NULL
 * @path: (nullable): the path, or NULL
 * @module: (nullable): the module, or NULL
 * @symbol: (nullable): the symbol, or NULL
 * @required: (nullable) (element-type LotremRequire): the required, or NULL
 * @extpoints: (nullable) (element-type LotremExtPoint): the extpoints, or NULL
 * @extensions: (nullable) (element-type LotremExtension): the extensions, or NULL
 *
 * A new plug-in the caller owns; strings are copied and the arrays'
 * elements referenced into arrays of its own.  Extension points and
 * extensions are attached to the new plug-in (each may belong to one
 * plug-in only).  MODULE is the code module's file, PATH its folder and
 * SYMBOL the entry function called when the module is resolved.
 *
 * Returns: (transfer full): a new plugin
 */
LotremPlugin *lotrem_plugin_new (const char *id, const char *name, const char *version, const char *provider,
    const char *path, const char *module, const char *symbol, GPtrArray *required, GPtrArray *extpoints,
    GPtrArray *extensions);
/**
 * lotrem_plugin_get_id:
 * @self: a #LotremPlugin
 *
 * Getters: strings and arrays the plug-in owns, NULL when not set.  After
 * installation get_path is the folder resolved against the installing
 * directory.  get_extpoint and get_extension find one of the plug-in's own
 * by local id and return the plug-in's object (no reference), or NULL.
 *
 * Returns: (transfer none) (nullable): the id
 */
const char *lotrem_plugin_get_id (LotremPlugin *self);
/**
 * lotrem_plugin_get_name:
 * @self: a #LotremPlugin
 *
 * Returns: (transfer none) (nullable): the name
 */
const char *lotrem_plugin_get_name (LotremPlugin *self);
/**
 * lotrem_plugin_get_version:
 * @self: a #LotremPlugin
 *
 * Returns: (transfer none) (nullable): the version
 */
const char *lotrem_plugin_get_version (LotremPlugin *self);
/**
 * lotrem_plugin_get_provider:
 * @self: a #LotremPlugin
 *
 * Returns: (transfer none) (nullable): the provider
 */
const char *lotrem_plugin_get_provider (LotremPlugin *self);
/**
 * lotrem_plugin_get_path:
 * @self: a #LotremPlugin
 *
 * Returns: (transfer none) (nullable): the path
 */
const char *lotrem_plugin_get_path (LotremPlugin *self);
/**
 * lotrem_plugin_get_module:
 * @self: a #LotremPlugin
 *
 * Returns: (transfer none) (nullable): the module
 */
const char *lotrem_plugin_get_module (LotremPlugin *self);
/**
 * lotrem_plugin_get_symbol:
 * @self: a #LotremPlugin
 *
 * Returns: (transfer none) (nullable): the symbol
 */
const char *lotrem_plugin_get_symbol (LotremPlugin *self);
/**
 * lotrem_plugin_get_requires:
 * @self: a #LotremPlugin
 *
 * Returns: (transfer none) (nullable) (element-type LotremRequire): the requires
 */
GPtrArray *lotrem_plugin_get_requires (LotremPlugin *self);
/**
 * lotrem_plugin_get_extpoints:
 * @self: a #LotremPlugin
 *
 * Returns: (transfer none) (nullable) (element-type LotremExtPoint): the extpoints
 */
GPtrArray *lotrem_plugin_get_extpoints (LotremPlugin *self);
/**
 * lotrem_plugin_get_extensions:
 * @self: a #LotremPlugin
 *
 * Returns: (transfer none) (nullable) (element-type LotremExtension): the extensions
 */
GPtrArray *lotrem_plugin_get_extensions (LotremPlugin *self);
/**
 * lotrem_plugin_get_extpoint:
 * @self: a #LotremPlugin
 * @local_id: the extension point's local id
 *
 * Returns: (transfer none) (nullable): the extension point
 */
LotremExtPoint *lotrem_plugin_get_extpoint (LotremPlugin *self, const char *local_id);
/**
 * lotrem_plugin_get_extension:
 * @self: a #LotremPlugin
 * @local_id: the extension's local id
 *
 * Returns: (transfer none) (nullable): the extension
 */
LotremExtension *lotrem_plugin_get_extension (LotremPlugin *self, const char *local_id);
/**
 * lotrem_plugin_query_extensions:
 * @self: a #LotremPlugin
 * @extpoint_id: the full id of the extension point
 *
 * A new array of new references to this plug-in's extensions of the point
 * EXTPOINT_ID, which the caller unrefs; NULL when there are none.
 *
 * Returns: (transfer container) (nullable) (element-type LotremExtension): a new array of the extensions
 */
GPtrArray *lotrem_plugin_query_extensions (LotremPlugin *self, const char *extpoint_id);
/**
 * lotrem_plugin_query_context:
 * @self: a #LotremPlugin
 *
 * A new reference to the context the plug-in is installed in, or NULL.
 *
 * Returns: (transfer full) (nullable): the context
 */
LotremContext *lotrem_plugin_query_context (LotremPlugin *self);
/**
 * lotrem_plugin_get_state:
 * @self: a #LotremPlugin
 *
 * Returns: the plug-in's state in its life cycle
 */
LotremPluginState lotrem_plugin_get_state (LotremPlugin *self);
/**
 * lotrem_plugin_define_object:
 * @self: a #LotremPlugin
 * @name: the object's name
 * @object: (nullable): the object, or NULL to remove it
 *
 * Named objects and strings of the plug-in, kept as bindings (see
 * lotrem_bind): define copies or references the value (NULL removes it);
 * get returns the plug-in's own value, or NULL.
 */
void lotrem_plugin_define_object (LotremPlugin *self, const char *name, GObject *object);
/**
 * lotrem_plugin_define_string:
 * @self: a #LotremPlugin
 * @name: the string's name
 * @value: (nullable): the string, or NULL to remove it
 */
void lotrem_plugin_define_string (LotremPlugin *self, const char *name, const char *value);
/**
 * lotrem_plugin_get_object:
 * @self: a #LotremPlugin
 * @name: the object's name
 *
 * Returns: (transfer none) (nullable): the object
 */
GObject *lotrem_plugin_get_object (LotremPlugin *self, const char *name);
/**
 * lotrem_plugin_get_string:
 * @self: a #LotremPlugin
 * @name: the string's name
 *
 * Returns: (transfer none) (nullable): the string
 */
const char *lotrem_plugin_get_string (LotremPlugin *self, const char *name);
/**
 * lotrem_plugin_resolve:
 * @self: a #LotremPlugin
 * @name: the name of the object, or of the module symbol that makes it
 *
 * The object the plug-in provides under NAME: a defined object of that
 * name, else the result of the module symbol named by the defined string
 * NAME (or NAME itself), called with the plug-in; the module is resolved
 * first when needed.  Returns a new reference the caller unrefs, or NULL
 * with the module's or the resolution's error (LOTREM_ERROR_NO_SYMBOL,
 * LOTREM_ERROR_LOAD, ...).
 *
 * Returns: (transfer full) (nullable): the GObject
 */
GObject *lotrem_plugin_resolve (LotremPlugin *self, const char *name);
/**
 * lotrem_plugin_start:
 * @self: a #LotremPlugin
 * @loader: (nullable): the module loader, or NULL for the context's
 *
 * start resolves the plug-in's module through LOADER (NULL: the context's
 * module loader), then emits "start"; TRUE once the plug-in is active (at
 * once when it already is), FALSE when resolution fails (with its error)
 * or a "start" handler returns FALSE (no error set).  stop emits "stop" on
 * an active plug-in and puts it back to resolved; otherwise it does
 * nothing.  save and restore emit "save" and "restore" with STORE.
 */
gboolean lotrem_plugin_start (LotremPlugin *self, LotremLoader *loader);
/**
 * lotrem_plugin_stop:
 * @self: a #LotremPlugin
 *
 * Emits "stop" on an active plug-in and puts it back to resolved; otherwise does nothing.
 */
void lotrem_plugin_stop (LotremPlugin *self);
/**
 * lotrem_plugin_save:
 * @self: a #LotremPlugin
 * @store: the data store handed to the "save" handlers to fill
 */
void lotrem_plugin_save (LotremPlugin *self, LotremDataStore *store);
/**
 * lotrem_plugin_restore:
 * @self: a #LotremPlugin
 * @store: the data store handed to the "restore" handlers
 */
void lotrem_plugin_restore (LotremPlugin *self, LotremDataStore *store);
/**
 * _lotrem_plugin_install:
 * @self: a #LotremPlugin
 * @context: the context the plug-in is installed in; not referenced
 * @directory: (nullable): the installing directory, or NULL
 *
 * Internal.  install and uninstall record the context (not referenced) and
 * the state; uninstall drops the module.  query_module returns a new
 * reference to the plug-in's module, loading it (when LOAD) through LOADER
 * or the context's module loader, calling its entry symbol and resolving
 * each required plug-in's module; NULL with LOTREM_ERROR_LOAD,
 * LOTREM_ERROR_NO_OBJECT (no context) or a requirement's error.
 */
void _lotrem_plugin_install (LotremPlugin *self, LotremContext *context, const char *directory);
/**
 * _lotrem_plugin_uninstall:
 * @self: a #LotremPlugin
 */
void _lotrem_plugin_uninstall (LotremPlugin *self);
/**
 * _lotrem_plugin_query_module:
 * @self: a #LotremPlugin
 * @loader: (nullable): the loader, or NULL
 * @load: whether a module not yet loaded is loaded; when FALSE only a loaded one is returned
 *
 * Returns: (transfer full) (nullable): the module
 */
LotremModule *_lotrem_plugin_query_module (LotremPlugin *self, LotremLoader *loader, gboolean load);

/* ---- Signal bus -------------------------------------------------------- */

/* Signal bus: a subclass declares the signals it carries; at construction
   (properties "context" and "object") it connects to the signals of the
   same names on the source object (warning for each one the source lacks).
   An emission in any thread is queued, with copies of its arguments, and
   the context's "async-run" is emitted so that the host runs the bus in its
   own thread, which re-emits the queued signals on the bus.  Emissions
   beyond the capacity (default 2048), or after the context is destroyed,
   are dropped (with a warning when full).  The bus references the context
   until the context's "destroy"; it does not reference the source.  */
#define LOTREM_TYPE_SIGNAL_BUS (lotrem_signal_bus_get_type ())
G_DECLARE_DERIVABLE_TYPE (LotremSignalBus, lotrem_signal_bus, LOTREM, SIGNAL_BUS, LotremRunnable)
struct _LotremSignalBusClass {
  LotremRunnableClass parent_class;
};
/**
 * lotrem_signal_bus_set_capacity:
 * @self: a #LotremSignalBus
 * @capacity: the number of emissions that may wait
 *
 * Sets how many emissions may wait before new ones are dropped.
 */
void lotrem_signal_bus_set_capacity (LotremSignalBus *self, int capacity);
/**
 * _lotrem_signal_bus_reset:
 * @context: the context being destroyed
 * @self: the bus that lets go of @context
 *
 * Internal: the bus's "destroy" handler, which lets go of the context, and
 * the marshaller of its forwarding closures.
 */
void _lotrem_signal_bus_reset (LotremContext *context, LotremSignalBus *self);
/**
 * _lotrem_signal_bus_marshal:
 * @closure: the forwarding closure of the bus
 * @return_value: (nullable): NULL: forwarded signals return nothing
 * @n_param_values: the number of @param_values
 * @param_values: the source's emission: the source object, then the signal's arguments, which are
 *   copied
 * @invocation_hint: (nullable): the hint of the emission
 * @marshal_data: (nullable): NULL
 */
void _lotrem_signal_bus_marshal (GClosure *closure, GValue *return_value, guint n_param_values,
    const GValue *param_values, gpointer invocation_hint, gpointer marshal_data);

G_END_DECLS

#endif
