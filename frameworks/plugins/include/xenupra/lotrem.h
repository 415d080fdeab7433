/* Plug-in framework: a registry of plug-ins described by XML descriptors,
 * whose code modules are opened on demand, with extension points,
 * extensions and a signal bus that carries signals to the host's thread.  */
#ifndef XENUPRA_LOTREM_H
#define XENUPRA_LOTREM_H

#include <glib-object.h>
#include <gio/gio.h>

G_BEGIN_DECLS

/* ---- Errors ---------------------------------------------------------- */

typedef enum {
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

void lotrem_set_error_full (LotremError code, const char *format, ...) G_GNUC_PRINTF (2, 3);
void lotrem_set_error (LotremError code);
void lotrem_set_error_string (LotremError code, const char *text);
LotremError lotrem_get_error (void);
void lotrem_clear_error (void);
char *lotrem_dup_error_string (void);
const char *lotrem_error_to_string (LotremError code);
gpointer lotrem_trace_error (gpointer on);

/* Handle of the framework library, taken when it is loaded.  */
extern void *lotrem_dll;

/* ---- Helpers ----------------------------------------------------------- */

typedef GPtrArray LotremObjectArray;
#define LOTREM_TYPE_OBJECT_ARRAY (lotrem_object_array_get_type ())
GType lotrem_object_array_get_type (void);

typedef void (*LotremAttachFunc) (gpointer element, gpointer user_data);
GPtrArray *_lotrem_clone_object_array (GPtrArray *source, GType element_type,
                                       LotremAttachFunc attach, gpointer user_data);
gpointer lotrem_safe_cast (gpointer object, GType type);
int _lotrem_gtree_string_compare (const char *a, const char *b);
char *_lotrem_parse_extension_id (const char *full_id, const char **local_id);
char *_lotrem_symbol_from_type_name (const char *type_name);
GType lotrem_resolve_type_lazily (const char *type_name);

void _lotrem_marshal_VOID__OBJECT_ENUM_ENUM (GClosure *closure, GValue *return_value,
                                             guint n_param_values, const GValue *param_values,
                                             gpointer invocation_hint, gpointer marshal_data);
void _lotrem_marshal_BOOLEAN__VOID (GClosure *closure, GValue *return_value,
                                    guint n_param_values, const GValue *param_values,
                                    gpointer invocation_hint, gpointer marshal_data);
void _lotrem_marshal_OBJECT__VOID (GClosure *closure, GValue *return_value,
                                   guint n_param_values, const GValue *param_values,
                                   gpointer invocation_hint, gpointer marshal_data);

/* ---- Data store -------------------------------------------------------- */

#define LOTREM_TYPE_DATASTORE (lotrem_data_store_get_type ())
G_DECLARE_FINAL_TYPE (LotremDataStore, lotrem_data_store, LOTREM, DATASTORE, GObject)

typedef gboolean (*LotremDataStoreFunc) (const char *key, const GValue *value, gpointer user_data);

LotremDataStore *lotrem_data_store_new (void);
void lotrem_data_store_set (LotremDataStore *self, const char *key, const GValue *value);
const GValue *lotrem_data_store_get (LotremDataStore *self, const char *key);
void lotrem_data_store_foreach (LotremDataStore *self, LotremDataStoreFunc func, gpointer user_data);
void lotrem_data_store_set_string (LotremDataStore *self, const char *key, const char *value);
void lotrem_data_store_set_object (LotremDataStore *self, const char *key, GObject *value);
const char *lotrem_data_store_get_string (LotremDataStore *self, const char *key);
GObject *lotrem_data_store_get_object (LotremDataStore *self, const char *key);

/* ---- Bindings ---------------------------------------------------------- */

void lotrem_bind (GObject *object, const char *name, const GValue *value);
void lotrem_bind_string (GObject *object, const char *name, const char *value);
void lotrem_bind_object (GObject *object, const char *name, GObject *value);
const GValue *lotrem_lookup (GObject *object, const char *name);
const char *lotrem_lookup_string (GObject *object, const char *name);
GObject *lotrem_lookup_object (GObject *object, const char *name);

/* ---- Runnable ---------------------------------------------------------- */

#define LOTREM_TYPE_RUNNABLE (lotrem_runnable_get_type ())
G_DECLARE_DERIVABLE_TYPE (LotremRunnable, lotrem_runnable, LOTREM, RUNNABLE, GObject)

struct _LotremRunnableClass {
  GObjectClass parent_class;
  void (*run) (LotremRunnable *self);
};

LotremRunnable *lotrem_runnable_new (void);
void lotrem_runnable_run (LotremRunnable *self);

/* ---- Loaders, factories, loadables, modules -------------------------- */

#define LOTREM_TYPE_FACTORY (lotrem_factory_get_type ())
G_DECLARE_DERIVABLE_TYPE (LotremFactory, lotrem_factory, LOTREM, FACTORY, GObject)
struct _LotremFactoryClass {
  GObjectClass parent_class;
  GObject *(*make) (LotremFactory *self);
};
typedef GObject *(*LotremFactoryFunc) (gpointer user_data);
LotremFactory *lotrem_factory_new (LotremFactoryFunc func, gpointer user_data);
GObject *lotrem_factory_make (LotremFactory *self);

#define LOTREM_TYPE_LOADABLE (lotrem_loadable_get_type ())
G_DECLARE_INTERFACE (LotremLoadable, lotrem_loadable, LOTREM, LOADABLE, GObject)
struct _LotremLoadableInterface {
  GTypeInterface parent_iface;
  gboolean (*load) (LotremLoadable *self, const char *file_name);
  gboolean (*unload) (LotremLoadable *self);
};
gboolean lotrem_loadable_load (LotremLoadable *self, const char *file_name);
gboolean lotrem_loadable_unload (LotremLoadable *self);

#define LOTREM_TYPE_MODULE (lotrem_module_get_type ())
G_DECLARE_INTERFACE (LotremModule, lotrem_module, LOTREM, MODULE, GObject)
struct _LotremModuleInterface {
  GTypeInterface parent_iface;
  gboolean (*open) (LotremModule *self, const char *file_name);
  gboolean (*close) (LotremModule *self);
  const char *(*get_name) (LotremModule *self);
  GObject *(*resolve) (LotremModule *self, const char *symbol, GObject *object);
};
gboolean lotrem_module_open (LotremModule *self, const char *file_name);
gboolean lotrem_module_close (LotremModule *self);
const char *lotrem_module_get_name (LotremModule *self);
GObject *lotrem_module_resolve (LotremModule *self, const char *symbol, GObject *object);

#define LOTREM_TYPE_DLMODULE (lotrem_dlmodule_get_type ())
G_DECLARE_FINAL_TYPE (LotremDlmodule, lotrem_dlmodule, LOTREM, DLMODULE, GObject)
LotremDlmodule *lotrem_dlmodule_new (void);
gpointer _lotrem_dlmodule_get_gmodule (LotremDlmodule *self);

#define LOTREM_TYPE_LOADER (lotrem_loader_get_type ())
G_DECLARE_FINAL_TYPE (LotremLoader, lotrem_loader, LOTREM, LOADER, GObject)
LotremLoader *lotrem_loader_new (void);
LotremLoader *lotrem_loader_new_cached (void);
void lotrem_loader_add_paths (LotremLoader *self, const char *paths);
void lotrem_loader_remove_paths (LotremLoader *self, const char *paths);
GPtrArray *lotrem_loader_dup_paths (LotremLoader *self);
gboolean lotrem_loader_register (LotremLoader *self, const char *suffix, LotremFactory *factory);
void lotrem_loader_unregister (LotremLoader *self, const char *suffix);
GObject *lotrem_loader_load (LotremLoader *self, const char *file_name);
GPtrArray *lotrem_loader_query_cached (LotremLoader *self);

/* ---- Descriptions ------------------------------------------------------ */

typedef struct _LotremPlugin LotremPlugin;

#define LOTREM_TYPE_REQUIRE (lotrem_require_get_type ())
G_DECLARE_FINAL_TYPE (LotremRequire, lotrem_require, LOTREM, REQUIRE, GObject)
LotremRequire *lotrem_require_new (const char *plugin_id, const char *version, gboolean optional);
const char *lotrem_require_get_plugin_id (LotremRequire *self);
const char *lotrem_require_get_version (LotremRequire *self);
gboolean lotrem_require_is_optional (LotremRequire *self);

#define LOTREM_TYPE_EXTPOINT (lotrem_ext_point_get_type ())
G_DECLARE_FINAL_TYPE (LotremExtPoint, lotrem_ext_point, LOTREM, EXTPOINT, GObject)
LotremExtPoint *lotrem_ext_point_new (const char *local_id, const char *name);
const char *lotrem_ext_point_get_local_id (LotremExtPoint *self);
const char *lotrem_ext_point_get_id (LotremExtPoint *self);
const char *lotrem_ext_point_get_name (LotremExtPoint *self);
LotremPlugin *lotrem_ext_point_query_plugin (LotremExtPoint *self);

#define LOTREM_TYPE_EXTCONFIG (lotrem_ext_config_get_type ())
G_DECLARE_FINAL_TYPE (LotremExtConfig, lotrem_ext_config, LOTREM, EXTCONFIG, GObject)
LotremExtConfig *lotrem_ext_config_new (const char *name, const char *value, GPtrArray *configs);
const char *lotrem_ext_config_get_name (LotremExtConfig *self);
const char *lotrem_ext_config_get_value (LotremExtConfig *self);
GPtrArray *lotrem_ext_config_get_configs (LotremExtConfig *self);
LotremExtConfig *lotrem_ext_config_get_config (LotremExtConfig *self, const char *path);

#define LOTREM_TYPE_EXTENSION (lotrem_extension_get_type ())
G_DECLARE_FINAL_TYPE (LotremExtension, lotrem_extension, LOTREM, EXTENSION, GObject)
LotremExtension *lotrem_extension_new (const char *local_id, const char *name,
                                       const char *point, GPtrArray *configs);
const char *lotrem_extension_get_local_id (LotremExtension *self);
const char *lotrem_extension_get_id (LotremExtension *self);
const char *lotrem_extension_get_name (LotremExtension *self);
const char *lotrem_extension_get_extpoint_id (LotremExtension *self);
LotremExtConfig *lotrem_extension_get_config (LotremExtension *self, const char *path);
const char *lotrem_extension_get_config_value (LotremExtension *self, const char *path);
GPtrArray *lotrem_extension_get_configs (LotremExtension *self, const char *path);
LotremPlugin *lotrem_extension_query_plugin (LotremExtension *self);

void _lotrem_ext_point_setup (LotremExtPoint *self, LotremPlugin *plugin);
void _lotrem_ext_point_teardown (LotremExtPoint *self, LotremPlugin *plugin);
void _lotrem_extension_setup (LotremExtension *self, LotremPlugin *plugin);
void _lotrem_extension_teardown (LotremExtension *self, LotremPlugin *plugin);
int _lotrem_ext_point_sort_by_id (gconstpointer a, gconstpointer b);
int _lotrem_ext_point_search_by_id (gconstpointer key, gconstpointer slot);
int _lotrem_extension_sort_by_id (gconstpointer a, gconstpointer b);
int _lotrem_extension_search_by_id (gconstpointer key, gconstpointer slot);
int _lotrem_ext_config_sort_by_name (gconstpointer a, gconstpointer b);
int _lotrem_ext_config_search_by_name (gconstpointer key, gconstpointer slot);

/* ---- Archives ---------------------------------------------------------- */

#define LOTREM_TYPE_ARCHIVE (lotrem_archive_get_type ())
G_DECLARE_DERIVABLE_TYPE (LotremArchive, lotrem_archive, LOTREM, ARCHIVE, GObject)
struct _LotremArchiveClass {
  GObjectClass parent_class;
  gboolean (*read) (LotremArchive *self, const char *file_name);
  gboolean (*save) (LotremArchive *self, const char *file_name);
};
LotremArchive *lotrem_archive_new (void);
gboolean lotrem_archive_read (LotremArchive *self, const char *file_name);
gboolean lotrem_archive_save (LotremArchive *self, const char *file_name);
gboolean lotrem_archive_add_object (LotremArchive *self, const char *key, GObject *object);
void lotrem_archive_remove_object (LotremArchive *self, const char *key);
GObject *lotrem_archive_query_object (LotremArchive *self, const char *key);
GPtrArray *lotrem_archive_query_objects (LotremArchive *self);

#define LOTREM_TYPE_XMLARCHIVE (lotrem_xmlarchive_get_type ())
G_DECLARE_FINAL_TYPE (LotremXmlArchive, lotrem_xmlarchive, LOTREM, XMLARCHIVE, LotremArchive)
LotremXmlArchive *lotrem_xmlarchive_new (void);

/* Entry of the built-in XML archive plug-in.  */
GObject *lotrem_xmlarchive_plugin (GObject *plugin);

/* ---- Context and plug-ins ---------------------------------------------- */

typedef enum {
  LOTREM_PLUGIN_UNINSTALLED = 0,
  LOTREM_PLUGIN_INSTALLED = 1,
  LOTREM_PLUGIN_RESOLVED = 2,
  LOTREM_PLUGIN_STARTING = 3,
  LOTREM_PLUGIN_STOPPING = 4,
  LOTREM_PLUGIN_ACTIVE = 5
} LotremPluginState;
#define LOTREM_TYPE_PLUGIN_STATE (lotrem_plugin_state_get_type ())
GType lotrem_plugin_state_get_type (void);

#define LOTREM_TYPE_CONTEXT (lotrem_context_get_type ())
G_DECLARE_DERIVABLE_TYPE (LotremContext, lotrem_context, LOTREM, CONTEXT, GObject)
struct _LotremContextClass {
  GObjectClass parent_class;
  void (*state_changed) (LotremContext *self, LotremPlugin *plugin,
                         LotremPluginState old_state, LotremPluginState new_state);
  void (*async_run) (LotremContext *self, LotremRunnable *runnable);
  void (*call_gc) (LotremContext *self, gboolean full);
  void (*destroy) (LotremContext *self);
};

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

LotremContext *lotrem_context_new (void);
gboolean lotrem_context_install_plugin (LotremContext *self, const char *directory, LotremPlugin *plugin);
void lotrem_context_uninstall_plugin (LotremContext *self, const char *id);
LotremPlugin *lotrem_context_query_plugin (LotremContext *self, const char *id);
GPtrArray *lotrem_context_query_plugins (LotremContext *self);
LotremExtPoint *lotrem_context_query_extpoint (LotremContext *self, const char *id);
GPtrArray *lotrem_context_query_extensions (LotremContext *self, const char *extpoint_id);
GObject *lotrem_context_resolve_extpoint (LotremContext *self, const char *id);
void lotrem_context_add_paths (LotremContext *self, const char *paths);
int lotrem_context_load_plugin (LotremContext *self, const char *file, gboolean recursive,
                                GCancellable *cancellable, GPtrArray **plugins);
void lotrem_context_run_plugins (LotremContext *self);
void lotrem_context_async_run (LotremContext *self, LotremRunnable *runnable);
void lotrem_context_call_gc (LotremContext *self, gboolean full);
void lotrem_context_save (LotremContext *self, LotremDataStore *store);
void lotrem_context_restore (LotremContext *self, LotremDataStore *store);
void lotrem_context_destroy (LotremContext *self);
void _lotrem_context_plugin_state_changed (LotremContext *self, LotremPlugin *plugin,
                                           LotremPluginState old_state, LotremPluginState new_state);

LotremPlugin *lotrem_plugin_new (const char *id, const char *name, const char *version,
                                 const char *provider, const char *path, const char *module,
                                 const char *symbol, GPtrArray *required, GPtrArray *extpoints,
                                 GPtrArray *extensions);
const char *lotrem_plugin_get_id (LotremPlugin *self);
const char *lotrem_plugin_get_name (LotremPlugin *self);
const char *lotrem_plugin_get_version (LotremPlugin *self);
const char *lotrem_plugin_get_provider (LotremPlugin *self);
const char *lotrem_plugin_get_path (LotremPlugin *self);
const char *lotrem_plugin_get_module (LotremPlugin *self);
const char *lotrem_plugin_get_symbol (LotremPlugin *self);
GPtrArray *lotrem_plugin_get_requires (LotremPlugin *self);
GPtrArray *lotrem_plugin_get_extpoints (LotremPlugin *self);
GPtrArray *lotrem_plugin_get_extensions (LotremPlugin *self);
LotremExtPoint *lotrem_plugin_get_extpoint (LotremPlugin *self, const char *local_id);
LotremExtension *lotrem_plugin_get_extension (LotremPlugin *self, const char *local_id);
GPtrArray *lotrem_plugin_query_extensions (LotremPlugin *self, const char *extpoint_id);
LotremContext *lotrem_plugin_query_context (LotremPlugin *self);
LotremPluginState lotrem_plugin_get_state (LotremPlugin *self);
void lotrem_plugin_define_object (LotremPlugin *self, const char *name, GObject *object);
void lotrem_plugin_define_string (LotremPlugin *self, const char *name, const char *value);
GObject *lotrem_plugin_get_object (LotremPlugin *self, const char *name);
const char *lotrem_plugin_get_string (LotremPlugin *self, const char *name);
GObject *lotrem_plugin_resolve (LotremPlugin *self, const char *name);
gboolean lotrem_plugin_start (LotremPlugin *self, LotremLoader *loader);
void lotrem_plugin_stop (LotremPlugin *self);
void lotrem_plugin_save (LotremPlugin *self, LotremDataStore *store);
void lotrem_plugin_restore (LotremPlugin *self, LotremDataStore *store);
void _lotrem_plugin_install (LotremPlugin *self, LotremContext *context, const char *directory);
void _lotrem_plugin_uninstall (LotremPlugin *self);
LotremModule *_lotrem_plugin_query_module (LotremPlugin *self, LotremLoader *loader, gboolean load);

/* ---- Signal bus -------------------------------------------------------- */

#define LOTREM_TYPE_SIGNAL_BUS (lotrem_signal_bus_get_type ())
G_DECLARE_DERIVABLE_TYPE (LotremSignalBus, lotrem_signal_bus, LOTREM, SIGNAL_BUS, LotremRunnable)
struct _LotremSignalBusClass {
  LotremRunnableClass parent_class;
};
void lotrem_signal_bus_set_capacity (LotremSignalBus *self, int capacity);
void _lotrem_signal_bus_reset (LotremContext *context, LotremSignalBus *self);
void _lotrem_signal_bus_marshal (GClosure *closure, GValue *return_value,
                                 guint n_param_values, const GValue *param_values,
                                 gpointer invocation_hint, gpointer marshal_data);

G_END_DECLS

#endif
