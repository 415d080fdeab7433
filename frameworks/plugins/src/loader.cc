// Loaders, factories, loadable objects and dynamic modules.
#include <xenupra/lotrem.h>

#include <gmodule.h>

#include <cstring>
#include <dlfcn.h>

// ---- Factory --------------------------------------------------------------

typedef struct {
  LotremFactoryFunc func;
  gpointer user_data;
} LotremFactoryPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LotremFactory, lotrem_factory, G_TYPE_OBJECT)

static guint factory_make_signal;

static void
lotrem_factory_class_init (LotremFactoryClass *klass)
{
  factory_make_signal = g_signal_new ("make", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST,
      G_STRUCT_OFFSET (LotremFactoryClass, make), nullptr, nullptr, _lotrem_marshal_OBJECT__VOID,
      G_TYPE_OBJECT, 0);
}

static void
lotrem_factory_init (LotremFactory *)
{
}

LotremFactory *
lotrem_factory_new (LotremFactoryFunc func, gpointer user_data)
{
  auto *self = LOTREM_FACTORY (g_object_new (LOTREM_TYPE_FACTORY, nullptr));
  auto *priv = static_cast<LotremFactoryPrivate *> (lotrem_factory_get_instance_private (self));
  priv->func = func;
  priv->user_data = user_data;
  return self;
}

GObject *
lotrem_factory_make (LotremFactory *self)
{
  g_return_val_if_fail (LOTREM_IS_FACTORY (self), nullptr);
  GObject *result = nullptr;
  g_signal_emit (self, factory_make_signal, 0, &result);
  if (result)
    return result;
  auto *priv = static_cast<LotremFactoryPrivate *> (lotrem_factory_get_instance_private (self));
  return priv->func ? priv->func (priv->user_data) : nullptr;
}

// ---- Interfaces ---------------------------------------------------------------

G_DEFINE_INTERFACE (LotremLoadable, lotrem_loadable, G_TYPE_OBJECT)

static void
lotrem_loadable_default_init (LotremLoadableInterface *)
{
}

gboolean
lotrem_loadable_load (LotremLoadable *self, const char *file_name)
{
  g_return_val_if_fail (LOTREM_IS_LOADABLE (self), FALSE);
  auto *iface = LOTREM_LOADABLE_GET_IFACE (self);
  return iface->load ? iface->load (self, file_name) : FALSE;
}

gboolean
lotrem_loadable_unload (LotremLoadable *self)
{
  g_return_val_if_fail (LOTREM_IS_LOADABLE (self), FALSE);
  auto *iface = LOTREM_LOADABLE_GET_IFACE (self);
  return iface->unload ? iface->unload (self) : FALSE;
}

G_DEFINE_INTERFACE (LotremModule, lotrem_module, G_TYPE_OBJECT)

static void
lotrem_module_default_init (LotremModuleInterface *)
{
}

gboolean
lotrem_module_open (LotremModule *self, const char *file_name)
{
  g_return_val_if_fail (LOTREM_IS_MODULE (self), FALSE);
  auto *iface = LOTREM_MODULE_GET_IFACE (self);
  return iface->open ? iface->open (self, file_name) : FALSE;
}

gboolean
lotrem_module_close (LotremModule *self)
{
  g_return_val_if_fail (LOTREM_IS_MODULE (self), FALSE);
  auto *iface = LOTREM_MODULE_GET_IFACE (self);
  return iface->close ? iface->close (self) : FALSE;
}

const char *
lotrem_module_get_name (LotremModule *self)
{
  g_return_val_if_fail (LOTREM_IS_MODULE (self), nullptr);
  auto *iface = LOTREM_MODULE_GET_IFACE (self);
  return iface->get_name ? iface->get_name (self) : nullptr;
}

GObject *
lotrem_module_resolve (LotremModule *self, const char *symbol, GObject *object)
{
  g_return_val_if_fail (LOTREM_IS_MODULE (self), nullptr);
  auto *iface = LOTREM_MODULE_GET_IFACE (self);
  return iface->resolve ? iface->resolve (self, symbol, object) : nullptr;
}

// ---- Dynamic module -------------------------------------------------------------

struct _LotremDlmodule {
  GObject parent_instance;
  GModule *module;
};

static void dlmodule_loadable_init (LotremLoadableInterface *iface);
static void dlmodule_module_init (LotremModuleInterface *iface);

G_DEFINE_TYPE_WITH_CODE (LotremDlmodule, lotrem_dlmodule, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (LOTREM_TYPE_LOADABLE, dlmodule_loadable_init)
        G_IMPLEMENT_INTERFACE (LOTREM_TYPE_MODULE, dlmodule_module_init))

static gboolean
dlmodule_open (LotremModule *base, const char *file_name)
{
  auto *self = LOTREM_DLMODULE (base);
  if (self->module)
    {
      lotrem_set_error (LOTREM_ERROR_CONFLICT);
      return FALSE;
    }
  self->module = g_module_open (file_name, G_MODULE_BIND_LAZY);
  if (!self->module)
    {
      lotrem_set_error_full (LOTREM_ERROR_LOAD, "Dlmodule: open module error: %s: %s",
          file_name ? file_name : "(null)", g_module_error ());
      return FALSE;
    }
  // Libraries stay loaded for the life of the process: the types and code
  // they registered must stay valid.
  g_module_make_resident (self->module);
  return TRUE;
}

static gboolean
dlmodule_close (LotremModule *base)
{
  return LOTREM_DLMODULE (base)->module == nullptr;
}

static const char *
dlmodule_get_name (LotremModule *base)
{
  auto *self = LOTREM_DLMODULE (base);
  return self->module ? g_module_name (self->module) : nullptr;
}

static GObject *
dlmodule_resolve (LotremModule *base, const char *symbol, GObject *object)
{
  auto *self = LOTREM_DLMODULE (base);
  if (!self->module || !symbol)
    return nullptr;
  gpointer address = nullptr;
  if (!g_module_symbol (self->module, symbol, &address))
    {
      lotrem_set_error (LOTREM_ERROR_NO_SYMBOL);
      return nullptr;
    }
  if (!address)
    return nullptr;
  return reinterpret_cast<GObject *(*) (GObject *)> (address) (object);
}

static gboolean
dlmodule_load (LotremLoadable *base, const char *file_name)
{
  return dlmodule_open (LOTREM_MODULE (base), file_name);
}

static gboolean
dlmodule_unload (LotremLoadable *base)
{
  return dlmodule_close (LOTREM_MODULE (base));
}

static void
dlmodule_loadable_init (LotremLoadableInterface *iface)
{
  iface->load = dlmodule_load;
  iface->unload = dlmodule_unload;
}

static void
dlmodule_module_init (LotremModuleInterface *iface)
{
  iface->open = dlmodule_open;
  iface->close = dlmodule_close;
  iface->get_name = dlmodule_get_name;
  iface->resolve = dlmodule_resolve;
}

static void
lotrem_dlmodule_finalize (GObject *object)
{
  dlmodule_close (LOTREM_MODULE (object));
  G_OBJECT_CLASS (lotrem_dlmodule_parent_class)->finalize (object);
}

static void
lotrem_dlmodule_class_init (LotremDlmoduleClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = lotrem_dlmodule_finalize;
}

static void
lotrem_dlmodule_init (LotremDlmodule *)
{
}

LotremDlmodule *
lotrem_dlmodule_new (void)
{
  return LOTREM_DLMODULE (g_object_new (LOTREM_TYPE_DLMODULE, nullptr));
}

gpointer
_lotrem_dlmodule_get_gmodule (LotremDlmodule *self)
{
  g_return_val_if_fail (LOTREM_IS_DLMODULE (self), nullptr);
  return self->module;
}

// ---- Loader -----------------------------------------------------------------------

struct PathRecord {
  char *path;
  int refs;
};

struct FactoryRecord {
  char *suffix;
  LotremFactory *factory;
  int refs;
};

struct _LotremLoader {
  GObject parent_instance;
  GList *paths;
  GList *entries;
  GTree *cache;
  GList *cache_list;
  GMutex lock;
};

enum {
  LOADER_PROP_0,
  LOADER_PROP_CACHE
};

G_DEFINE_TYPE (LotremLoader, lotrem_loader, G_TYPE_OBJECT)

static void
path_record_unref (gpointer data)
{
  auto *record = static_cast<PathRecord *> (data);
  if (g_atomic_int_dec_and_test (&record->refs))
    {
      g_free (record->path);
      g_free (record);
    }
}

static gpointer
path_record_ref (gconstpointer data, gpointer)
{
  auto *record = static_cast<PathRecord *> (const_cast<gpointer> (data));
  g_atomic_int_inc (&record->refs);
  return record;
}

static void
factory_record_unref (gpointer data)
{
  auto *record = static_cast<FactoryRecord *> (data);
  if (g_atomic_int_dec_and_test (&record->refs))
    {
      g_free (record->suffix);
      g_object_unref (record->factory);
      g_free (record);
    }
}

static gpointer
factory_record_ref (gconstpointer data, gpointer)
{
  auto *record = static_cast<FactoryRecord *> (const_cast<gpointer> (data));
  g_atomic_int_inc (&record->refs);
  return record;
}

static int
string_compare_data (gconstpointer a, gconstpointer b, gpointer)
{
  return _lotrem_gtree_string_compare (static_cast<const char *> (a), static_cast<const char *> (b));
}

static void
lotrem_loader_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  auto *self = LOTREM_LOADER (object);
  if (id == LOADER_PROP_CACHE)
    {
      if (g_value_get_boolean (value) && !self->cache)
        self->cache = g_tree_new_full (string_compare_data, nullptr, g_free, nullptr);
    }
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
lotrem_loader_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  auto *self = LOTREM_LOADER (object);
  if (id == LOADER_PROP_CACHE)
    g_value_set_boolean (value, self->cache != nullptr);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
lotrem_loader_finalize (GObject *object)
{
  auto *self = LOTREM_LOADER (object);
  g_list_free_full (self->cache_list, g_object_unref);
  if (self->cache)
    g_tree_destroy (self->cache);
  g_list_free_full (self->entries, factory_record_unref);
  g_list_free_full (self->paths, path_record_unref);
  g_mutex_clear (&self->lock);
  G_OBJECT_CLASS (lotrem_loader_parent_class)->finalize (object);
}

static void
lotrem_loader_class_init (LotremLoaderClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = lotrem_loader_set_property;
  object_class->get_property = lotrem_loader_get_property;
  object_class->finalize = lotrem_loader_finalize;
  g_object_class_install_property (object_class, LOADER_PROP_CACHE,
      g_param_spec_boolean ("cache", "Cache", "Whether loaded objects are cached", FALSE,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
}

static void
lotrem_loader_init (LotremLoader *self)
{
  g_mutex_init (&self->lock);
}

LotremLoader *
lotrem_loader_new (void)
{
  return LOTREM_LOADER (g_object_new (LOTREM_TYPE_LOADER, nullptr));
}

LotremLoader *
lotrem_loader_new_cached (void)
{
  return LOTREM_LOADER (g_object_new (LOTREM_TYPE_LOADER, "cache", TRUE, nullptr));
}

// The folder the framework library lives in, or its parent when that
// folder is named "bin" or "lib": the installation prefix.
static char *
installation_directory ()
{
  Dl_info info;
  if (!dladdr (reinterpret_cast<void *> (&lotrem_loader_new), &info) || !info.dli_fname)
    return nullptr;
  char *dir = g_path_get_dirname (info.dli_fname);
  char *base = g_path_get_basename (dir);
  if (strcmp (base, "bin") == 0 || strcmp (base, "lib") == 0 || strcmp (base, "lib64") == 0)
    {
      char *parent = g_path_get_dirname (dir);
      g_free (dir);
      dir = parent;
    }
  g_free (base);
  return dir;
}

void
lotrem_loader_add_paths (LotremLoader *self, const char *paths)
{
  g_return_if_fail (LOTREM_IS_LOADER (self));
  char *owned = nullptr;
  if (!paths)
    {
      char *install = installation_directory ();
      if (!install)
        return;
      owned = g_build_filename (install, "lib", "lotrem-plugins-1.0", nullptr);
      g_free (install);
      paths = owned;
    }
  char **parts = g_strsplit (paths, ";", -1);
  g_mutex_lock (&self->lock);
  for (char **p = parts; *p; p++)
    {
      if (!**p)
        continue;
      auto *record = g_new0 (PathRecord, 1);
      record->path = g_strdup (*p);
      record->refs = 1;
      self->paths = g_list_prepend (self->paths, record);
    }
  g_mutex_unlock (&self->lock);
  g_strfreev (parts);
  g_free (owned);
}

void
lotrem_loader_remove_paths (LotremLoader *self, const char *paths)
{
  g_return_if_fail (LOTREM_IS_LOADER (self));
  g_return_if_fail (paths != nullptr);
  char **parts = g_strsplit (paths, ";", -1);
  g_mutex_lock (&self->lock);
  for (char **p = parts; *p; p++)
    for (GList *l = self->paths; l; l = l->next)
      if (strcmp (static_cast<PathRecord *> (l->data)->path, *p) == 0)
        {
          path_record_unref (l->data);
          self->paths = g_list_delete_link (self->paths, l);
          break;
        }
  g_mutex_unlock (&self->lock);
  g_strfreev (parts);
}

GPtrArray *
lotrem_loader_dup_paths (LotremLoader *self)
{
  g_return_val_if_fail (LOTREM_IS_LOADER (self), nullptr);
  g_mutex_lock (&self->lock);
  GPtrArray *result = nullptr;
  if (self->paths)
    {
      result = g_ptr_array_new_with_free_func (g_free);
      for (GList *l = self->paths; l; l = l->next)
        g_ptr_array_add (result, g_strdup (static_cast<PathRecord *> (l->data)->path));
    }
  g_mutex_unlock (&self->lock);
  return result;
}

static GList *
find_entry (LotremLoader *self, const char *suffix)
{
  for (GList *l = self->entries; l; l = l->next)
    if (_lotrem_gtree_string_compare (static_cast<FactoryRecord *> (l->data)->suffix, suffix) == 0)
      return l;
  return nullptr;
}

gboolean
lotrem_loader_register (LotremLoader *self, const char *suffix, LotremFactory *factory)
{
  g_return_val_if_fail (LOTREM_IS_LOADER (self), FALSE);
  g_return_val_if_fail (LOTREM_IS_FACTORY (factory), FALSE);
  g_mutex_lock (&self->lock);
  gboolean added = FALSE;
  if (!find_entry (self, suffix))
    {
      auto *record = g_new0 (FactoryRecord, 1);
      record->suffix = g_strdup (suffix);
      record->factory = LOTREM_FACTORY (g_object_ref (factory));
      record->refs = 1;
      if (suffix)
        self->entries = g_list_prepend (self->entries, record);
      else
        self->entries = g_list_append (self->entries, record);
      added = TRUE;
    }
  g_mutex_unlock (&self->lock);
  return added;
}

void
lotrem_loader_unregister (LotremLoader *self, const char *suffix)
{
  g_return_if_fail (LOTREM_IS_LOADER (self));
  g_mutex_lock (&self->lock);
  GList *link = find_entry (self, suffix);
  if (link)
    {
      factory_record_unref (link->data);
      self->entries = g_list_delete_link (self->entries, link);
    }
  g_mutex_unlock (&self->lock);
}

static const char *
file_suffix (const char *file_name)
{
  if (!file_name)
    return nullptr;
  const char *dot = strrchr (file_name, '.');
  return dot ? dot + 1 : nullptr;
}

static GObject *
try_file (GList *entries, const char *file_name)
{
  if (file_name && !g_file_test (file_name, G_FILE_TEST_EXISTS))
    {
      lotrem_set_error_full (LOTREM_ERROR_NO_FILE, "LotremLoader file not exist: %s", file_name);
      return nullptr;
    }
  const char *suffix = file_suffix (file_name);
  for (GList *l = entries; l; l = l->next)
    {
      auto *record = static_cast<FactoryRecord *> (l->data);
      if (record->suffix && g_strcmp0 (record->suffix, suffix) != 0)
        continue;
      auto *object = static_cast<GObject *> (
          lotrem_safe_cast (lotrem_factory_make (record->factory), LOTREM_TYPE_LOADABLE));
      if (!object)
        continue;
      if (lotrem_loadable_load (LOTREM_LOADABLE (object), file_name))
        return object;
      g_object_unref (object);
      return nullptr;
    }
  return nullptr;
}

GObject *
lotrem_loader_load (LotremLoader *self, const char *file_name)
{
  g_return_val_if_fail (LOTREM_IS_LOADER (self), nullptr);
  g_mutex_lock (&self->lock);
  const char *suffix = file_suffix (file_name);
  if (!find_entry (self, suffix) && !find_entry (self, nullptr))
    {
      g_mutex_unlock (&self->lock);
      return nullptr;
    }
  if (self->cache)
    {
      auto *cached = static_cast<GObject *> (g_tree_lookup (self->cache, file_name));
      if (cached)
        {
          g_object_ref (cached);
          g_mutex_unlock (&self->lock);
          return cached;
        }
    }
  GList *entries = g_list_copy_deep (self->entries, factory_record_ref, nullptr);
  g_mutex_unlock (&self->lock);

  GObject *result = try_file (entries, file_name);
  if (!result && file_name && !g_path_is_absolute (file_name))
    {
      g_mutex_lock (&self->lock);
      GList *paths = g_list_copy_deep (self->paths, path_record_ref, nullptr);
      g_mutex_unlock (&self->lock);
      for (GList *l = paths; l && !result; l = l->next)
        {
          char *joined = g_build_filename (static_cast<PathRecord *> (l->data)->path, file_name, nullptr);
          result = try_file (entries, joined);
          g_free (joined);
        }
      g_list_free_full (paths, path_record_unref);
    }
  g_list_free_full (entries, factory_record_unref);

  if (result && self->cache)
    {
      g_mutex_lock (&self->lock);
      auto *cached = static_cast<GObject *> (g_tree_lookup (self->cache, file_name));
      if (cached)
        {
          g_object_unref (result);
          result = G_OBJECT (g_object_ref (cached));
        }
      else
        {
          g_tree_insert (self->cache, g_strdup (file_name), result);
          self->cache_list = g_list_prepend (self->cache_list, g_object_ref (result));
        }
      g_mutex_unlock (&self->lock);
    }
  return result;
}

GPtrArray *
lotrem_loader_query_cached (LotremLoader *self)
{
  g_return_val_if_fail (LOTREM_IS_LOADER (self), nullptr);
  g_mutex_lock (&self->lock);
  GPtrArray *result = nullptr;
  if (self->cache && g_tree_nnodes (self->cache) > 0)
    {
      result = g_ptr_array_new_with_free_func (g_object_unref);
      g_tree_foreach (
          self->cache,
          [] (gpointer, gpointer value, gpointer data) -> gboolean {
            g_ptr_array_add (static_cast<GPtrArray *> (data), g_object_ref (value));
            return FALSE;
          },
          result);
    }
  g_mutex_unlock (&self->lock);
  return result;
}
