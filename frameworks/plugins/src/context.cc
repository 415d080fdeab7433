// The plug-in registry: contexts and the plug-in life cycle.
#include <xenupra/lotrem.h>

#include <cstring>

#define PROVIDER "lotrem.org"
#define LOADER_PLUGIN_ID "org.lotrem.core.loader"
#define ARCHIVE_EXTPOINT "org.lotrem.core.loader.archive"
#define MODULE_EXTPOINT "org.lotrem.core.loader.module"

// ---- Plug-in ----------------------------------------------------------------------

struct _LotremPlugin {
  LotremRunnable parent_instance;
  char *id;
  char *name;
  char *version;
  char *provider;
  char *path;
  char *module_name;
  char *symbol;
  GPtrArray *required;
  GPtrArray *extpoints;
  GPtrArray *extensions;
  LotremContext *context;
  LotremModule *module;
  LotremPluginState state;
};

G_DEFINE_TYPE (LotremPlugin, lotrem_plugin, LOTREM_TYPE_RUNNABLE)

static GMutex plugin_lock;

enum {
  PLUGIN_PROP_0,
  PLUGIN_PROP_ID,
  PLUGIN_PROP_NAME,
  PLUGIN_PROP_VERSION,
  PLUGIN_PROP_PROVIDER,
  PLUGIN_PROP_PATH,
  PLUGIN_PROP_MODULE,
  PLUGIN_PROP_SYMBOL,
  PLUGIN_PROP_REQUIRES,
  PLUGIN_PROP_EXTPOINTS,
  PLUGIN_PROP_EXTENSIONS,
};

enum {
  PLUGIN_START,
  PLUGIN_STOP,
  PLUGIN_SAVE,
  PLUGIN_RESTORE,
  PLUGIN_N_SIGNALS
};
static guint plugin_signals[PLUGIN_N_SIGNALS];

static void
plugin_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  auto *self = LOTREM_PLUGIN (object);
  auto set = [value] (char **field) {
    g_free (*field);
    *field = g_value_dup_string (value);
  };
  switch (id)
    {
    case PLUGIN_PROP_ID:
      set (&self->id);
      break;
    case PLUGIN_PROP_NAME:
      set (&self->name);
      break;
    case PLUGIN_PROP_VERSION:
      set (&self->version);
      break;
    case PLUGIN_PROP_PROVIDER:
      set (&self->provider);
      break;
    case PLUGIN_PROP_PATH:
      set (&self->path);
      break;
    case PLUGIN_PROP_MODULE:
      set (&self->module_name);
      break;
    case PLUGIN_PROP_SYMBOL:
      set (&self->symbol);
      break;
    case PLUGIN_PROP_REQUIRES:
      self->required = _lotrem_clone_object_array (
          static_cast<GPtrArray *> (g_value_get_boxed (value)), LOTREM_TYPE_REQUIRE, nullptr, nullptr);
      break;
    case PLUGIN_PROP_EXTPOINTS:
      self->extpoints = _lotrem_clone_object_array (
          static_cast<GPtrArray *> (g_value_get_boxed (value)), LOTREM_TYPE_EXTPOINT,
          [] (gpointer e, gpointer p) { _lotrem_ext_point_setup (LOTREM_EXTPOINT (e), LOTREM_PLUGIN (p)); },
          self);
      if (self->extpoints)
        g_ptr_array_sort (self->extpoints, _lotrem_ext_point_sort_by_id);
      break;
    case PLUGIN_PROP_EXTENSIONS:
      self->extensions = _lotrem_clone_object_array (
          static_cast<GPtrArray *> (g_value_get_boxed (value)), LOTREM_TYPE_EXTENSION,
          [] (gpointer e, gpointer p) { _lotrem_extension_setup (LOTREM_EXTENSION (e), LOTREM_PLUGIN (p)); },
          self);
      if (self->extensions)
        g_ptr_array_sort (self->extensions, _lotrem_extension_sort_by_id);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
plugin_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  auto *self = LOTREM_PLUGIN (object);
  switch (id)
    {
    case PLUGIN_PROP_ID:
      g_value_set_string (value, self->id);
      break;
    case PLUGIN_PROP_NAME:
      g_value_set_string (value, self->name);
      break;
    case PLUGIN_PROP_VERSION:
      g_value_set_string (value, self->version);
      break;
    case PLUGIN_PROP_PROVIDER:
      g_value_set_string (value, self->provider);
      break;
    case PLUGIN_PROP_PATH:
      g_value_set_string (value, self->path);
      break;
    case PLUGIN_PROP_MODULE:
      g_value_set_string (value, self->module_name);
      break;
    case PLUGIN_PROP_SYMBOL:
      g_value_set_string (value, self->symbol);
      break;
    case PLUGIN_PROP_REQUIRES:
      g_value_set_boxed (value, self->required);
      break;
    case PLUGIN_PROP_EXTPOINTS:
      g_value_set_boxed (value, self->extpoints);
      break;
    case PLUGIN_PROP_EXTENSIONS:
      g_value_set_boxed (value, self->extensions);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
plugin_finalize (GObject *object)
{
  auto *self = LOTREM_PLUGIN (object);
  g_warn_if_fail (self->context == nullptr);
  g_warn_if_fail (self->module == nullptr);
  g_clear_object (&self->module);
  if (self->extpoints)
    {
      for (guint i = 0; i < self->extpoints->len; i++)
        _lotrem_ext_point_teardown (LOTREM_EXTPOINT (g_ptr_array_index (self->extpoints, i)), self);
      g_ptr_array_unref (self->extpoints);
    }
  if (self->extensions)
    {
      for (guint i = 0; i < self->extensions->len; i++)
        _lotrem_extension_teardown (LOTREM_EXTENSION (g_ptr_array_index (self->extensions, i)), self);
      g_ptr_array_unref (self->extensions);
    }
  if (self->required)
    g_ptr_array_unref (self->required);
  g_free (self->id);
  g_free (self->name);
  g_free (self->version);
  g_free (self->provider);
  g_free (self->path);
  g_free (self->module_name);
  g_free (self->symbol);
  G_OBJECT_CLASS (lotrem_plugin_parent_class)->finalize (object);
}

static void
lotrem_plugin_class_init (LotremPluginClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = plugin_set_property;
  oc->get_property = plugin_get_property;
  oc->finalize = plugin_finalize;
  const GParamFlags flags
      = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  const struct {
    guint id;
    const char *name;
  } strings[] = {
    { PLUGIN_PROP_ID, "id" },
    { PLUGIN_PROP_NAME, "name" },
    { PLUGIN_PROP_VERSION, "version" },
    { PLUGIN_PROP_PROVIDER, "provider" },
    { PLUGIN_PROP_PATH, "path" },
    { PLUGIN_PROP_MODULE, "module" },
    { PLUGIN_PROP_SYMBOL, "symbol" },
  };
  for (const auto &s : strings)
    g_object_class_install_property (oc, s.id, g_param_spec_string (s.name, s.name, s.name, nullptr, flags));
  g_object_class_install_property (oc, PLUGIN_PROP_REQUIRES,
      g_param_spec_boxed ("requires", "requires", "Required plug-ins", LOTREM_TYPE_OBJECT_ARRAY, flags));
  g_object_class_install_property (oc, PLUGIN_PROP_EXTPOINTS,
      g_param_spec_boxed ("extpoints", "extpoints", "Extension points", LOTREM_TYPE_OBJECT_ARRAY, flags));
  g_object_class_install_property (oc, PLUGIN_PROP_EXTENSIONS,
      g_param_spec_boxed ("extensions", "extensions", "Extensions", LOTREM_TYPE_OBJECT_ARRAY, flags));

  GType type = G_TYPE_FROM_CLASS (klass);
  plugin_signals[PLUGIN_START]
      = g_signal_new ("start", type, G_SIGNAL_RUN_LAST, G_STRUCT_OFFSET (LotremPluginClass, start), nullptr,
          nullptr, _lotrem_marshal_BOOLEAN__VOID, G_TYPE_BOOLEAN, 0);
  plugin_signals[PLUGIN_STOP]
      = g_signal_new ("stop", type, G_SIGNAL_RUN_LAST, G_STRUCT_OFFSET (LotremPluginClass, stop), nullptr,
          nullptr, g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
  plugin_signals[PLUGIN_SAVE]
      = g_signal_new ("save", type, G_SIGNAL_RUN_LAST, G_STRUCT_OFFSET (LotremPluginClass, save), nullptr,
          nullptr, g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, LOTREM_TYPE_DATASTORE);
  plugin_signals[PLUGIN_RESTORE]
      = g_signal_new ("restore", type, G_SIGNAL_RUN_LAST, G_STRUCT_OFFSET (LotremPluginClass, restore),
          nullptr, nullptr, g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, LOTREM_TYPE_DATASTORE);
}

static void
lotrem_plugin_init (LotremPlugin *self)
{
  self->state = LOTREM_PLUGIN_UNINSTALLED;
}

LotremPlugin *
lotrem_plugin_new (const char *id, const char *name, const char *version, const char *provider,
    const char *path, const char *module, const char *symbol, GPtrArray *required, GPtrArray *extpoints,
    GPtrArray *extensions)
{
  return LOTREM_PLUGIN (g_object_new (LOTREM_TYPE_PLUGIN, "id", id, "name", name, "version", version,
      "provider", provider, "path", path, "module", module, "symbol", symbol, "requires", required,
      "extpoints", extpoints, "extensions", extensions, nullptr));
}

#define PLUGIN_GETTER(field, fn)                             \
  const char *fn (LotremPlugin *self)                        \
  {                                                          \
    g_return_val_if_fail (LOTREM_IS_PLUGIN (self), nullptr); \
    return self->field;                                      \
  }
PLUGIN_GETTER (id, lotrem_plugin_get_id)
PLUGIN_GETTER (name, lotrem_plugin_get_name)
PLUGIN_GETTER (version, lotrem_plugin_get_version)
PLUGIN_GETTER (provider, lotrem_plugin_get_provider)
PLUGIN_GETTER (path, lotrem_plugin_get_path)
PLUGIN_GETTER (module_name, lotrem_plugin_get_module)
PLUGIN_GETTER (symbol, lotrem_plugin_get_symbol)

GPtrArray *
lotrem_plugin_get_requires (LotremPlugin *self)
{
  g_return_val_if_fail (LOTREM_IS_PLUGIN (self), nullptr);
  return self->required;
}

GPtrArray *
lotrem_plugin_get_extpoints (LotremPlugin *self)
{
  g_return_val_if_fail (LOTREM_IS_PLUGIN (self), nullptr);
  return self->extpoints;
}

GPtrArray *
lotrem_plugin_get_extensions (LotremPlugin *self)
{
  g_return_val_if_fail (LOTREM_IS_PLUGIN (self), nullptr);
  return self->extensions;
}

static gpointer
search_array (GPtrArray *array, const char *key, GCompareFunc compare)
{
  if (!array || array->len == 0 || !key)
    return nullptr;
  auto *found = static_cast<gpointer *> (bsearch (key, array->pdata, array->len, sizeof (gpointer), compare));
  return found ? *found : nullptr;
}

LotremExtPoint *
lotrem_plugin_get_extpoint (LotremPlugin *self, const char *local_id)
{
  g_return_val_if_fail (LOTREM_IS_PLUGIN (self), nullptr);
  return static_cast<LotremExtPoint *> (
      search_array (self->extpoints, local_id, _lotrem_ext_point_search_by_id));
}

LotremExtension *
lotrem_plugin_get_extension (LotremPlugin *self, const char *local_id)
{
  g_return_val_if_fail (LOTREM_IS_PLUGIN (self), nullptr);
  return static_cast<LotremExtension *> (
      search_array (self->extensions, local_id, _lotrem_extension_search_by_id));
}

// Appends to *RESULT (created on first use) this plug-in's extensions of
// the extension point EXTPOINT_ID.
static void
collect_extensions (LotremPlugin *self, const char *extpoint_id, GPtrArray **result)
{
  if (!self->extensions || !extpoint_id)
    return;
  for (guint i = 0; i < self->extensions->len; i++)
    {
      auto *ext = LOTREM_EXTENSION (g_ptr_array_index (self->extensions, i));
      if (g_strcmp0 (lotrem_extension_get_extpoint_id (ext), extpoint_id) != 0)
        continue;
      if (!*result)
        *result = g_ptr_array_new_with_free_func (g_object_unref);
      g_ptr_array_add (*result, g_object_ref (ext));
    }
}

GPtrArray *
lotrem_plugin_query_extensions (LotremPlugin *self, const char *extpoint_id)
{
  g_return_val_if_fail (LOTREM_IS_PLUGIN (self), nullptr);
  GPtrArray *result = nullptr;
  collect_extensions (self, extpoint_id, &result);
  return result;
}

LotremContext *
lotrem_plugin_query_context (LotremPlugin *self)
{
  g_return_val_if_fail (LOTREM_IS_PLUGIN (self), nullptr);
  g_mutex_lock (&plugin_lock);
  LotremContext *context = self->context ? LOTREM_CONTEXT (g_object_ref (self->context)) : nullptr;
  g_mutex_unlock (&plugin_lock);
  return context;
}

LotremPluginState
lotrem_plugin_get_state (LotremPlugin *self)
{
  g_return_val_if_fail (LOTREM_IS_PLUGIN (self), LOTREM_PLUGIN_UNINSTALLED);
  return self->state;
}

void
lotrem_plugin_define_object (LotremPlugin *self, const char *name, GObject *object)
{
  g_return_if_fail (LOTREM_IS_PLUGIN (self));
  lotrem_bind_object (G_OBJECT (self), name, object);
}

void
lotrem_plugin_define_string (LotremPlugin *self, const char *name, const char *value)
{
  g_return_if_fail (LOTREM_IS_PLUGIN (self));
  lotrem_bind_string (G_OBJECT (self), name, value);
}

GObject *
lotrem_plugin_get_object (LotremPlugin *self, const char *name)
{
  g_return_val_if_fail (LOTREM_IS_PLUGIN (self), nullptr);
  return lotrem_lookup_object (G_OBJECT (self), name);
}

const char *
lotrem_plugin_get_string (LotremPlugin *self, const char *name)
{
  g_return_val_if_fail (LOTREM_IS_PLUGIN (self), nullptr);
  return lotrem_lookup_string (G_OBJECT (self), name);
}

void
_lotrem_plugin_install (LotremPlugin *self, LotremContext *context, const char *directory)
{
  g_return_if_fail (LOTREM_IS_PLUGIN (self));
  g_mutex_lock (&plugin_lock);
  self->context = context;
  self->state = LOTREM_PLUGIN_INSTALLED;
  // An absolute path in a descriptor already names the module's folder.
  if (directory && !(self->path && g_path_is_absolute (self->path)))
    {
      char *path = self->path ? g_build_filename (directory, self->path, nullptr) : g_strdup (directory);
      g_free (self->path);
      self->path = path;
    }
  g_mutex_unlock (&plugin_lock);
}

void
_lotrem_plugin_uninstall (LotremPlugin *self)
{
  g_return_if_fail (LOTREM_IS_PLUGIN (self));
  g_mutex_lock (&plugin_lock);
  g_clear_object (&self->module);
  self->context = nullptr;
  self->state = LOTREM_PLUGIN_UNINSTALLED;
  g_mutex_unlock (&plugin_lock);
}

static LotremModule *
resolve_failed (LotremPlugin *self)
{
  lotrem_set_error_full (LOTREM_ERROR_LOAD, "LotremPlugin load module error: %s: %s",
      self->module_name ? self->module_name : "(null)", self->symbol ? self->symbol : "(null)");
  return nullptr;
}

LotremModule *
_lotrem_plugin_query_module (LotremPlugin *self, LotremLoader *loader, gboolean load)
{
  g_return_val_if_fail (LOTREM_IS_PLUGIN (self), nullptr);
  g_mutex_lock (&plugin_lock);
  if (self->module)
    {
      auto *module = LOTREM_MODULE (g_object_ref (self->module));
      g_mutex_unlock (&plugin_lock);
      return module;
    }
  g_mutex_unlock (&plugin_lock);
  if (!load)
    return nullptr;
  LotremContext *context = lotrem_plugin_query_context (self);
  if (!context)
    {
      lotrem_set_error (LOTREM_ERROR_NO_OBJECT);
      return nullptr;
    }
  GObject *loader_object = loader ? G_OBJECT (g_object_ref (loader))
                                  : lotrem_context_resolve_extpoint (context, MODULE_EXTPOINT);
  if (loader_object && !LOTREM_IS_LOADER (loader_object))
    g_clear_object (&loader_object);
  if (!loader_object)
    {
      g_object_unref (context);
      return resolve_failed (self);
    }
  LotremLoader *use = LOTREM_LOADER (loader_object);
  GObject *loaded = nullptr;
  if (self->path && self->module_name)
    {
      char *file = g_build_filename (self->path, self->module_name, nullptr);
      loaded = lotrem_loader_load (use, file);
      g_free (file);
    }
  if (!loaded)
    loaded = lotrem_loader_load (use, self->module_name);
  g_object_unref (use);
  loaded = static_cast<GObject *> (lotrem_safe_cast (loaded, LOTREM_TYPE_MODULE));
  if (!loaded)
    {
      g_object_unref (context);
      return resolve_failed (self);
    }
  bool fresh = false;
  g_mutex_lock (&plugin_lock);
  if (self->module)
    g_object_unref (loaded);
  else
    {
      self->module = LOTREM_MODULE (loaded);
      fresh = true;
    }
  g_mutex_unlock (&plugin_lock);
  if (fresh && self->symbol)
    {
      GObject *entry = lotrem_module_resolve (LOTREM_MODULE (loaded), self->symbol, G_OBJECT (self));
      if (!entry)
        {
          /* A plug-in whose entry failed is not resolved: detach the module
             so that the next resolution runs the entry again instead of
             handing out the module as if it had succeeded.  */
          g_mutex_lock (&plugin_lock);
          if (self->module == LOTREM_MODULE (loaded))
            g_clear_object (&self->module);
          g_mutex_unlock (&plugin_lock);
          g_object_unref (context);
          return resolve_failed (self);
        }
      g_object_unref (entry);
    }
  g_mutex_lock (&plugin_lock);
  LotremModule *result = self->module ? LOTREM_MODULE (g_object_ref (self->module)) : nullptr;
  LotremPluginState old_state = self->state;
  if (result)
    self->state = LOTREM_PLUGIN_RESOLVED;
  g_mutex_unlock (&plugin_lock);
  if (!result)
    {
      g_object_unref (context);
      return resolve_failed (self);
    }
  for (guint i = 0; self->required && i < self->required->len; i++)
    {
      auto *req = LOTREM_REQUIRE (g_ptr_array_index (self->required, i));
      LotremPlugin *required = lotrem_context_query_plugin (context, lotrem_require_get_plugin_id (req));
      LotremModule *module = required ? _lotrem_plugin_query_module (required, loader, load) : nullptr;
      g_clear_object (&required);
      if (!module)
        {
          g_mutex_lock (&plugin_lock);
          g_clear_object (&result);
          g_clear_object (&self->module);
          self->state = LOTREM_PLUGIN_INSTALLED;
          g_mutex_unlock (&plugin_lock);
          g_object_unref (context);
          return nullptr;
        }
      g_object_unref (module);
    }
  if (old_state == LOTREM_PLUGIN_INSTALLED)
    _lotrem_context_plugin_state_changed (context, self, LOTREM_PLUGIN_INSTALLED, LOTREM_PLUGIN_RESOLVED);
  g_object_unref (context);
  return result;
}

GObject *
lotrem_plugin_resolve (LotremPlugin *self, const char *name)
{
  g_return_val_if_fail (LOTREM_IS_PLUGIN (self), nullptr);
  g_return_val_if_fail (name != nullptr, nullptr);
  GObject *bound = lotrem_lookup_object (G_OBJECT (self), name);
  if (bound)
    return G_OBJECT (g_object_ref (bound));
  LotremModule *module = _lotrem_plugin_query_module (self, nullptr, TRUE);
  if (!module)
    return nullptr;
  const char *symbol = lotrem_lookup_string (G_OBJECT (self), name);
  GObject *result = lotrem_module_resolve (module, symbol ? symbol : name, G_OBJECT (self));
  g_object_unref (module);
  return result;
}

gboolean
lotrem_plugin_start (LotremPlugin *self, LotremLoader *loader)
{
  g_return_val_if_fail (LOTREM_IS_PLUGIN (self), FALSE);
  if (self->state == LOTREM_PLUGIN_ACTIVE)
    return TRUE;
  LotremModule *module = _lotrem_plugin_query_module (self, loader, TRUE);
  if (!module)
    return FALSE;
  gboolean started = TRUE;
  if (g_signal_has_handler_pending (self, plugin_signals[PLUGIN_START], 0, FALSE)
      || LOTREM_PLUGIN_GET_CLASS (self)->start)
    g_signal_emit (self, plugin_signals[PLUGIN_START], 0, &started);
  g_object_unref (module);
  if (!started)
    return FALSE;
  self->state = LOTREM_PLUGIN_ACTIVE;
  return TRUE;
}

void
lotrem_plugin_stop (LotremPlugin *self)
{
  g_return_if_fail (LOTREM_IS_PLUGIN (self));
  if (self->state != LOTREM_PLUGIN_STARTING && self->state != LOTREM_PLUGIN_ACTIVE)
    return;
  LotremModule *module = _lotrem_plugin_query_module (self, nullptr, FALSE);
  if (!module)
    return;
  g_signal_emit (self, plugin_signals[PLUGIN_STOP], 0);
  g_object_unref (module);
  self->state = LOTREM_PLUGIN_RESOLVED;
}

void
lotrem_plugin_save (LotremPlugin *self, LotremDataStore *store)
{
  g_return_if_fail (LOTREM_IS_PLUGIN (self));
  g_signal_emit (self, plugin_signals[PLUGIN_SAVE], 0, store);
}

void
lotrem_plugin_restore (LotremPlugin *self, LotremDataStore *store)
{
  g_return_if_fail (LOTREM_IS_PLUGIN (self));
  g_signal_emit (self, plugin_signals[PLUGIN_RESTORE], 0, store);
}

// ---- Context ------------------------------------------------------------------------

struct ContextPath {
  char *path;
  int refs;
};

typedef struct {
  GTree *plugins;
  GList *paths;
  GMutex lock;
} LotremContextPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LotremContext, lotrem_context, G_TYPE_OBJECT)

enum {
  CTX_STATE_CHANGED,
  CTX_ASYNC_RUN,
  CTX_CALL_GC,
  CTX_DESTROY,
  CTX_N_SIGNALS
};
static guint context_signals[CTX_N_SIGNALS];

static LotremContextPrivate *
ctx_priv (LotremContext *self)
{
  return static_cast<LotremContextPrivate *> (lotrem_context_get_instance_private (self));
}

static void
context_path_unref (gpointer data)
{
  auto *record = static_cast<ContextPath *> (data);
  if (g_atomic_int_dec_and_test (&record->refs))
    {
      g_free (record->path);
      g_free (record);
    }
}

static void
plugin_entry_free (gpointer data)
{
  _lotrem_plugin_uninstall (LOTREM_PLUGIN (data));
  g_object_unref (data);
}

static GObject *
make_dlmodule (gpointer)
{
  return G_OBJECT (lotrem_dlmodule_new ());
}

static void
lotrem_context_constructed (GObject *object)
{
  G_OBJECT_CLASS (lotrem_context_parent_class)->constructed (object);
  auto *self = LOTREM_CONTEXT (object);

  GPtrArray *points = g_ptr_array_new_with_free_func (g_object_unref);
  g_ptr_array_add (points, lotrem_ext_point_new ("archive", "Object Archive Loader"));
  g_ptr_array_add (points, lotrem_ext_point_new ("module", "Dynamic Module Loader"));
  LotremPlugin *loader_plugin = lotrem_plugin_new (
      LOADER_PLUGIN_ID, "File Loader", "1.0", PROVIDER, nullptr, nullptr, nullptr, nullptr, points, nullptr);
  g_ptr_array_unref (points);

  LotremLoader *archive_loader = lotrem_loader_new ();
  lotrem_plugin_define_object (loader_plugin, "archive", G_OBJECT (archive_loader));
  g_object_unref (archive_loader);
  LotremLoader *module_loader = lotrem_loader_new_cached ();
  LotremFactory *factory = lotrem_factory_new (make_dlmodule, nullptr);
  lotrem_loader_register (module_loader, nullptr, factory);
  g_object_unref (factory);
  lotrem_plugin_define_object (loader_plugin, "module", G_OBJECT (module_loader));

  lotrem_context_install_plugin (self, nullptr, loader_plugin);
  lotrem_plugin_start (loader_plugin, module_loader);
  g_object_unref (loader_plugin);

  GPtrArray *extensions = g_ptr_array_new_with_free_func (g_object_unref);
  g_ptr_array_add (
      extensions, lotrem_extension_new ("loader", "XML Archive Loader", ARCHIVE_EXTPOINT, nullptr));
  LotremPlugin *xml_plugin = lotrem_plugin_new ("org.lotrem.core.xml.archive", "XML Archive Plugin", "1.0",
      PROVIDER, nullptr, nullptr, "lotrem_xmlarchive_plugin", nullptr, nullptr, extensions);
  g_ptr_array_unref (extensions);
  lotrem_context_install_plugin (self, nullptr, xml_plugin);
  lotrem_plugin_start (xml_plugin, module_loader);
  g_object_unref (xml_plugin);
  g_object_unref (module_loader);
}

static void
lotrem_context_finalize (GObject *object)
{
  auto *self = LOTREM_CONTEXT (object);
  auto *priv = ctx_priv (self);
  // The module loader must outlive the plug-ins whose modules it cached.
  GObject *module_loader = lotrem_context_resolve_extpoint (self, MODULE_EXTPOINT);
  g_tree_destroy (priv->plugins);
  g_list_free_full (priv->paths, context_path_unref);
  g_mutex_clear (&priv->lock);
  g_clear_object (&module_loader);
  G_OBJECT_CLASS (lotrem_context_parent_class)->finalize (object);
}

static void
lotrem_context_class_init (LotremContextClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->constructed = lotrem_context_constructed;
  oc->finalize = lotrem_context_finalize;
  GType type = G_TYPE_FROM_CLASS (klass);
  context_signals[CTX_STATE_CHANGED] = g_signal_new ("state-changed", type, G_SIGNAL_RUN_FIRST,
      G_STRUCT_OFFSET (LotremContextClass, state_changed), nullptr, nullptr,
      _lotrem_marshal_VOID__OBJECT_ENUM_ENUM, G_TYPE_NONE, 3, LOTREM_TYPE_PLUGIN, LOTREM_TYPE_PLUGIN_STATE,
      LOTREM_TYPE_PLUGIN_STATE);
  context_signals[CTX_ASYNC_RUN]
      = g_signal_new ("async-run", type, G_SIGNAL_RUN_FIRST, G_STRUCT_OFFSET (LotremContextClass, async_run),
          nullptr, nullptr, g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, LOTREM_TYPE_RUNNABLE);
  context_signals[CTX_CALL_GC]
      = g_signal_new ("call-gc", type, G_SIGNAL_RUN_FIRST, G_STRUCT_OFFSET (LotremContextClass, call_gc),
          nullptr, nullptr, g_cclosure_marshal_VOID__BOOLEAN, G_TYPE_NONE, 1, G_TYPE_BOOLEAN);
  context_signals[CTX_DESTROY]
      = g_signal_new ("destroy", type, G_SIGNAL_RUN_FIRST, G_STRUCT_OFFSET (LotremContextClass, destroy),
          nullptr, nullptr, g_cclosure_marshal_VOID__VOID, G_TYPE_NONE, 0);
}

static void
lotrem_context_init (LotremContext *self)
{
  auto *priv = ctx_priv (self);
  priv->plugins = g_tree_new_full (
      [] (gconstpointer a, gconstpointer b, gpointer) {
        return _lotrem_gtree_string_compare (static_cast<const char *> (a), static_cast<const char *> (b));
      },
      nullptr, nullptr, plugin_entry_free);
  g_mutex_init (&priv->lock);
}

LotremContext *
lotrem_context_new (void)
{
  return LOTREM_CONTEXT (g_object_new (LOTREM_TYPE_CONTEXT, nullptr));
}

void
_lotrem_context_plugin_state_changed (
    LotremContext *self, LotremPlugin *plugin, LotremPluginState old_state, LotremPluginState new_state)
{
  g_return_if_fail (LOTREM_IS_CONTEXT (self));
  g_signal_emit (self, context_signals[CTX_STATE_CHANGED], 0, plugin, old_state, new_state);
}

gboolean
lotrem_context_install_plugin (LotremContext *self, const char *directory, LotremPlugin *plugin)
{
  g_return_val_if_fail (LOTREM_IS_CONTEXT (self), FALSE);
  g_return_val_if_fail (LOTREM_IS_PLUGIN (plugin), FALSE);
  const char *id = plugin->id;
  if (!id || !*id)
    {
      lotrem_set_error (LOTREM_ERROR_INVALID_ID);
      return FALSE;
    }
  auto *priv = ctx_priv (self);
  g_mutex_lock (&priv->lock);
  if (g_tree_lookup (priv->plugins, id))
    {
      g_mutex_unlock (&priv->lock);
      lotrem_set_error (LOTREM_ERROR_CONFLICT);
      return FALSE;
    }
  if (plugin->context)
    {
      // A plug-in lives in one context at a time.
      g_mutex_unlock (&priv->lock);
      lotrem_set_error (LOTREM_ERROR_INVALID_STATE);
      return FALSE;
    }
  g_tree_insert (priv->plugins, plugin->id, g_object_ref (plugin));
  _lotrem_plugin_install (plugin, self, directory);
  g_mutex_unlock (&priv->lock);
  _lotrem_context_plugin_state_changed (self, plugin, LOTREM_PLUGIN_UNINSTALLED, LOTREM_PLUGIN_INSTALLED);
  return TRUE;
}

void
lotrem_context_uninstall_plugin (LotremContext *self, const char *id)
{
  g_return_if_fail (LOTREM_IS_CONTEXT (self));
  if (!id || !*id)
    return;
  auto *priv = ctx_priv (self);
  g_mutex_lock (&priv->lock);
  auto *plugin = static_cast<LotremPlugin *> (g_tree_lookup (priv->plugins, id));
  if (!plugin)
    {
      g_mutex_unlock (&priv->lock);
      return;
    }
  g_object_ref (plugin);
  g_tree_remove (priv->plugins, id);
  g_mutex_unlock (&priv->lock);
  _lotrem_context_plugin_state_changed (self, plugin, LOTREM_PLUGIN_INSTALLED, LOTREM_PLUGIN_UNINSTALLED);
  g_object_unref (plugin);
}

LotremPlugin *
lotrem_context_query_plugin (LotremContext *self, const char *id)
{
  g_return_val_if_fail (LOTREM_IS_CONTEXT (self), nullptr);
  auto *priv = ctx_priv (self);
  g_mutex_lock (&priv->lock);
  auto *plugin = static_cast<LotremPlugin *> (g_tree_lookup (priv->plugins, id));
  if (plugin)
    g_object_ref (plugin);
  g_mutex_unlock (&priv->lock);
  if (!plugin)
    lotrem_set_error_full (
        LOTREM_ERROR_NO_PLUGIN, "LotremContext query plugin failed: %s", id ? id : "(null)");
  return plugin;
}

GPtrArray *
lotrem_context_query_plugins (LotremContext *self)
{
  g_return_val_if_fail (LOTREM_IS_CONTEXT (self), nullptr);
  auto *priv = ctx_priv (self);
  g_mutex_lock (&priv->lock);
  GPtrArray *result = nullptr;
  if (g_tree_nnodes (priv->plugins) > 0)
    {
      result = g_ptr_array_new_with_free_func (g_object_unref);
      g_tree_foreach (
          priv->plugins,
          [] (gpointer, gpointer value, gpointer data) -> gboolean {
            g_ptr_array_add (static_cast<GPtrArray *> (data), g_object_ref (value));
            return FALSE;
          },
          result);
    }
  g_mutex_unlock (&priv->lock);
  return result;
}

LotremExtPoint *
lotrem_context_query_extpoint (LotremContext *self, const char *id)
{
  g_return_val_if_fail (LOTREM_IS_CONTEXT (self), nullptr);
  const char *local_id = nullptr;
  char *plugin_id = _lotrem_parse_extension_id (id, &local_id);
  if (!plugin_id)
    return nullptr;
  LotremPlugin *plugin = lotrem_context_query_plugin (self, plugin_id);
  LotremExtPoint *point = nullptr;
  if (plugin)
    {
      point = lotrem_plugin_get_extpoint (plugin, local_id);
      if (point)
        g_object_ref (point);
      else
        lotrem_set_error_full (
            LOTREM_ERROR_NO_EXTPOINT, "LotremContext query extpoint failed: %s: %s", plugin_id, local_id);
      g_object_unref (plugin);
    }
  g_free (plugin_id);
  return point;
}

GPtrArray *
lotrem_context_query_extensions (LotremContext *self, const char *extpoint_id)
{
  g_return_val_if_fail (LOTREM_IS_CONTEXT (self), nullptr);
  auto *priv = ctx_priv (self);
  struct Walk {
    const char *id;
    GPtrArray *result;
  } walk = { extpoint_id, nullptr };
  g_mutex_lock (&priv->lock);
  g_tree_foreach (
      priv->plugins,
      [] (gpointer, gpointer value, gpointer data) -> gboolean {
        auto *w = static_cast<Walk *> (data);
        collect_extensions (LOTREM_PLUGIN (value), w->id, &w->result);
        return FALSE;
      },
      &walk);
  g_mutex_unlock (&priv->lock);
  return walk.result;
}

GObject *
lotrem_context_resolve_extpoint (LotremContext *self, const char *id)
{
  g_return_val_if_fail (LOTREM_IS_CONTEXT (self), nullptr);
  LotremExtPoint *point = lotrem_context_query_extpoint (self, id);
  if (!point)
    return nullptr;
  LotremPlugin *plugin = lotrem_ext_point_query_plugin (point);
  GObject *result = plugin ? lotrem_plugin_resolve (plugin, lotrem_ext_point_get_local_id (point)) : nullptr;
  g_clear_object (&plugin);
  g_object_unref (point);
  return result;
}

static LotremLoader *
resolve_loader (LotremContext *self, const char *id)
{
  GObject *object = lotrem_context_resolve_extpoint (self, id);
  if (object && !LOTREM_IS_LOADER (object))
    g_clear_object (&object);
  return object ? LOTREM_LOADER (object) : nullptr;
}

void
lotrem_context_add_paths (LotremContext *self, const char *paths)
{
  g_return_if_fail (LOTREM_IS_CONTEXT (self));
  if (!paths)
    return;
  LotremLoader *archive_loader = resolve_loader (self, ARCHIVE_EXTPOINT);
  LotremLoader *module_loader = resolve_loader (self, MODULE_EXTPOINT);
  if (archive_loader && module_loader)
    {
      auto *priv = ctx_priv (self);
      char **parts = g_strsplit (paths, ";", -1);
      g_mutex_lock (&priv->lock);
      for (char **p = parts; *p; p++)
        {
          if (!**p)
            continue;
          auto *record = g_new0 (ContextPath, 1);
          record->path = g_strdup (*p);
          record->refs = 1;
          priv->paths = g_list_prepend (priv->paths, record);
        }
      g_mutex_unlock (&priv->lock);
      g_strfreev (parts);
      lotrem_loader_add_paths (archive_loader, paths);
      lotrem_loader_add_paths (module_loader, paths);
    }
  g_clear_object (&archive_loader);
  g_clear_object (&module_loader);
}

// Reads one descriptor archive and installs its plug-ins.
static int
load_archive (LotremContext *self, LotremLoader *archive_loader, const char *file, const char *directory,
    GPtrArray **plugins)
{
  GObject *loaded = lotrem_loader_load (archive_loader, file);
  if (!loaded)
    return 0;
  if (!LOTREM_IS_ARCHIVE (loaded))
    {
      g_object_unref (loaded);
      return 0;
    }
  int count = 0;
  GPtrArray *objects = lotrem_archive_query_objects (LOTREM_ARCHIVE (loaded));
  for (guint i = 0; objects && i < objects->len; i++)
    {
      gpointer object = g_ptr_array_index (objects, i);
      if (!LOTREM_IS_PLUGIN (object))
        continue;
      if (!lotrem_context_install_plugin (self, directory, LOTREM_PLUGIN (object)))
        continue;
      if (plugins)
        {
          if (!*plugins)
            *plugins = g_ptr_array_new_with_free_func (g_object_unref);
          g_ptr_array_add (*plugins, g_object_ref (object));
        }
      count++;
    }
  if (objects)
    g_ptr_array_unref (objects);
  g_object_unref (loaded);
  return count;
}

static int
scan_directory (LotremContext *self, LotremLoader *archive_loader, GFile *dir, gboolean recursive,
    GCancellable *cancellable, GPtrArray **plugins)
{
  char *dir_path = g_file_get_path (dir);
  GError *error = nullptr;
  GFileEnumerator *children = g_file_enumerate_children (
      dir, "standard::*", G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, cancellable, &error);
  int count = 0;
  if (!children)
    {
      lotrem_set_error_full (
          LOTREM_ERROR_INVALID_FILE, "LotremContext enumerate dir error: %s: %s", dir_path, error->message);
      g_error_free (error);
      g_free (dir_path);
      return 0;
    }
  for (;;)
    {
      if (g_cancellable_is_cancelled (cancellable))
        break;
      GFileInfo *info = g_file_enumerator_next_file (children, cancellable, &error);
      if (!info)
        {
          if (error)
            {
              if (!g_error_matches (error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
                lotrem_set_error_full (LOTREM_ERROR_INVALID_FILE, "LotremContext enumerate dir error: %s: %s",
                    dir_path, error->message);
              g_clear_error (&error);
            }
          break;
        }
      GFile *child = g_file_get_child (dir, g_file_info_get_name (info));
      char *child_path = g_file_get_path (child);
      GFileType type = g_file_info_get_file_type (info);
      if (type == G_FILE_TYPE_REGULAR)
        count += load_archive (self, archive_loader, child_path, dir_path, plugins);
      else if (type == G_FILE_TYPE_DIRECTORY && recursive)
        count += scan_directory (self, archive_loader, child, recursive, cancellable, plugins);
      g_free (child_path);
      g_object_unref (child);
      g_object_unref (info);
    }
  g_object_unref (children);
  g_free (dir_path);
  return count;
}

int
lotrem_context_load_plugin (
    LotremContext *self, const char *file, gboolean recursive, GCancellable *cancellable, GPtrArray **plugins)
{
  g_return_val_if_fail (LOTREM_IS_CONTEXT (self), 0);
  g_return_val_if_fail (file != nullptr, 0);
  auto *priv = ctx_priv (self);
  char *found = nullptr;
  if (g_file_test (file, G_FILE_TEST_EXISTS))
    found = g_strdup (file);
  else if (!g_path_is_absolute (file))
    {
      g_mutex_lock (&priv->lock);
      for (GList *l = priv->paths; l && !found; l = l->next)
        {
          char *joined = g_build_filename (static_cast<ContextPath *> (l->data)->path, file, nullptr);
          if (g_file_test (joined, G_FILE_TEST_EXISTS))
            found = joined;
          else
            g_free (joined);
        }
      g_mutex_unlock (&priv->lock);
    }
  if (!found)
    {
      lotrem_set_error_full (LOTREM_ERROR_NO_FILE, "LotremContext plugin not exist: %s", file);
      return 0;
    }
  LotremLoader *archive_loader = resolve_loader (self, ARCHIVE_EXTPOINT);
  LotremLoader *module_loader = resolve_loader (self, MODULE_EXTPOINT);
  int count = 0;
  if (archive_loader && module_loader)
    {
      if (g_file_test (found, G_FILE_TEST_IS_REGULAR))
        {
          char *directory = g_path_get_dirname (found);
          count = load_archive (self, archive_loader, found, directory, plugins);
          g_free (directory);
        }
      else if (g_file_test (found, G_FILE_TEST_IS_DIR))
        {
          GFile *dir = g_file_new_for_path (found);
          count = scan_directory (self, archive_loader, dir, recursive, cancellable, plugins);
          g_object_unref (dir);
        }
      else
        lotrem_set_error (LOTREM_ERROR_INVALID_FILE);
    }
  g_clear_object (&archive_loader);
  g_clear_object (&module_loader);
  g_free (found);
  return count;
}

void
lotrem_context_run_plugins (LotremContext *self)
{
  g_return_if_fail (LOTREM_IS_CONTEXT (self));
  GPtrArray *plugins = lotrem_context_query_plugins (self);
  for (guint i = 0; plugins && i < plugins->len; i++)
    lotrem_runnable_run (LOTREM_RUNNABLE (g_ptr_array_index (plugins, i)));
  if (plugins)
    g_ptr_array_unref (plugins);
}

void
lotrem_context_async_run (LotremContext *self, LotremRunnable *runnable)
{
  g_return_if_fail (LOTREM_IS_CONTEXT (self));
  g_return_if_fail (LOTREM_IS_RUNNABLE (runnable));
  g_signal_emit (self, context_signals[CTX_ASYNC_RUN], 0, runnable);
}

void
lotrem_context_call_gc (LotremContext *self, gboolean full)
{
  g_return_if_fail (LOTREM_IS_CONTEXT (self));
  g_signal_emit (self, context_signals[CTX_CALL_GC], 0, full);
}

void
lotrem_context_save (LotremContext *self, LotremDataStore *store)
{
  g_return_if_fail (LOTREM_IS_CONTEXT (self));
  g_return_if_fail (LOTREM_IS_DATASTORE (store));
  GPtrArray *plugins = lotrem_context_query_plugins (self);
  for (guint i = 0; plugins && i < plugins->len; i++)
    {
      auto *plugin = LOTREM_PLUGIN (g_ptr_array_index (plugins, i));
      LotremDataStore *own = lotrem_data_store_new ();
      lotrem_plugin_save (plugin, own);
      lotrem_data_store_set_object (store, plugin->id, G_OBJECT (own));
      g_object_unref (own);
    }
  if (plugins)
    g_ptr_array_unref (plugins);
}

void
lotrem_context_restore (LotremContext *self, LotremDataStore *store)
{
  g_return_if_fail (LOTREM_IS_CONTEXT (self));
  g_return_if_fail (LOTREM_IS_DATASTORE (store));
  lotrem_data_store_foreach (
      store,
      [] (const char *key, const GValue *value, gpointer data) -> gboolean {
        if (!G_VALUE_HOLDS_OBJECT (value) || !LOTREM_IS_DATASTORE (g_value_get_object (value)))
          return FALSE;
        LotremPlugin *plugin = lotrem_context_query_plugin (LOTREM_CONTEXT (data), key);
        if (plugin)
          {
            lotrem_plugin_restore (plugin, LOTREM_DATASTORE (g_value_get_object (value)));
            g_object_unref (plugin);
          }
        return FALSE;
      },
      self);
}

void
lotrem_context_destroy (LotremContext *self)
{
  g_return_if_fail (LOTREM_IS_CONTEXT (self));
  g_signal_emit (self, context_signals[CTX_DESTROY], 0);
  GPtrArray *plugins = lotrem_context_query_plugins (self);
  for (guint i = 0; plugins && i < plugins->len; i++)
    lotrem_plugin_stop (LOTREM_PLUGIN (g_ptr_array_index (plugins, i)));
  if (plugins)
    g_ptr_array_unref (plugins);
  LotremLoader *module_loader = resolve_loader (self, MODULE_EXTPOINT);
  if (module_loader)
    {
      GPtrArray *cached = lotrem_loader_query_cached (module_loader);
      for (guint i = 0; cached && i < cached->len; i++)
        {
          gpointer module = g_ptr_array_index (cached, i);
          if (LOTREM_IS_LOADABLE (module))
            lotrem_loadable_unload (LOTREM_LOADABLE (module));
        }
      if (cached)
        g_ptr_array_unref (cached);
      g_object_unref (module_loader);
    }
}
