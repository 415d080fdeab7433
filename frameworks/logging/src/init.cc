// Start-up options, shut-down and the module loader.
#include <xehurst/xeltor-logger.h>

#include <dlfcn.h>
#include <gmodule.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <initializer_list>
#include <libintl.h>

// ---- Modules --------------------------------------------------------------

struct _XeltorModule {
  GTypeModule parent_instance;
  char *filename;
  GModule *library;
};
G_DEFINE_FINAL_TYPE (XeltorModule, xeltor_module, G_TYPE_TYPE_MODULE)

enum {
  MODULE_PROP_0,
  MODULE_PROP_FILENAME
};

static gboolean
module_load (GTypeModule *base)
{
  XeltorModule *self = XELTOR_MODULE (base);
  if (!self->filename)
    {
      xeltor_log_warn ("module filename not set");
      return FALSE;
    }
  self->library
      = g_module_open (self->filename, static_cast<GModuleFlags> (G_MODULE_BIND_LAZY | G_MODULE_BIND_LOCAL));
  if (!self->library)
    {
      xeltor_log_error ("%s: %s", self->filename, g_module_error ());
      return FALSE;
    }
  gpointer entry = nullptr;
  if (!g_module_symbol (self->library, "xeltor_module_load", &entry) || !entry)
    {
      xeltor_log_error ("%s: %s", self->filename, g_module_error ());
      g_module_close (self->library);
      self->library = nullptr;
      return FALSE;
    }
  reinterpret_cast<XeltorModuleLoadFunc> (entry) (base);
  return TRUE;
}
static void
module_unload (GTypeModule *base)
{
  XeltorModule *self = XELTOR_MODULE (base);
  if (self->library)
    g_module_close (self->library);
  self->library = nullptr;
}
static void
module_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  XeltorModule *self = XELTOR_MODULE (object);
  if (id == MODULE_PROP_FILENAME)
    {
      if (!self->filename)
        self->filename = g_value_dup_string (value);
    }
  else
    {
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}
static void
module_finalize (GObject *object)
{
  g_free (XELTOR_MODULE (object)->filename);
  G_OBJECT_CLASS (xeltor_module_parent_class)->finalize (object);
}
static void
xeltor_module_class_init (XeltorModuleClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = module_set_property;
  object_class->finalize = module_finalize;
  G_TYPE_MODULE_CLASS (klass)->load = module_load;
  G_TYPE_MODULE_CLASS (klass)->unload = module_unload;
  g_object_class_install_property (object_class, MODULE_PROP_FILENAME,
      g_param_spec_string ("filename", "Filename", "Filename of the module", nullptr,
          static_cast<GParamFlags> (G_PARAM_WRITABLE | G_PARAM_STATIC_STRINGS)));
}
static void
xeltor_module_init (XeltorModule *)
{
}

XeltorModule *
xeltor_module_new (const char *filename)
{
  g_return_val_if_fail (filename, nullptr);
  return XELTOR_MODULE (g_object_new (XELTOR_TYPE_MODULE, "filename", filename, nullptr));
}

// ---- Module loaders -------------------------------------------------------

G_DEFINE_INTERFACE (XeltorModuleLoader, xeltor_module_loader, G_TYPE_OBJECT)
static void
xeltor_module_loader_default_init (XeltorModuleLoaderInterface *)
{
}
void
xeltor_module_loader_load_modules (XeltorModuleLoader *self)
{
  g_return_if_fail (XELTOR_IS_MODULE_LOADER (self));
  g_return_if_fail (XELTOR_MODULE_LOADER_GET_IFACE (self)->load_modules != NULL);
  XELTOR_MODULE_LOADER_GET_IFACE (self)->load_modules (self);
}

struct _XeltorDefaultModuleLoader {
  GObject parent_instance;
  gboolean loaded;
  GSList *modules;
};

// The directory the core library was installed in: the folder that holds
// it, or that folder's parent when it is named "bin" or "lib".
static char *
installation_directory ()
{
  Dl_info info;
  if (!dladdr (reinterpret_cast<void *> (&xeltor_module_new), &info) || !info.dli_fname)
    return nullptr;
  char *dir = g_path_get_dirname (info.dli_fname);
  char *base = g_path_get_basename (dir);
  if (strcmp (base, "bin") == 0 || strcmp (base, "lib") == 0)
    {
      char *parent = g_path_get_dirname (dir);
      g_free (dir);
      dir = parent;
    }
  g_free (base);
  return dir;
}

static void
default_load_modules (XeltorModuleLoader *base)
{
  XeltorDefaultModuleLoader *self = XELTOR_DEFAULT_MODULE_LOADER (base);
  if (self->loaded)
    return;
  self->loaded = TRUE;
  char *install = installation_directory ();
  if (!install)
    return;
  char *path = g_build_filename (install, "lib", "xeltor-1.0", nullptr);
  g_free (install);
  char **dirs = g_strsplit (path, G_SEARCHPATH_SEPARATOR_S, -1);
  g_free (path);
  for (char **d = dirs; *d && g_module_supported (); d++)
    {
      GError *error = nullptr;
      GDir *dir = g_dir_open (*d, 0, &error);
      if (!dir)
        {
          xeltor_log_error ("%s: %s", *d, error->message);
          g_error_free (error);
          continue;
        }
      // Sorted so that loading does not depend on the directory's order.
      GPtrArray *names = g_ptr_array_new_with_free_func (g_free);
      for (const char *n = g_dir_read_name (dir); n; n = g_dir_read_name (dir))
        {
          if (g_str_has_suffix (n, "." G_MODULE_SUFFIX))
            g_ptr_array_add (names, g_strdup (n));
        }
      g_dir_close (dir);
      g_ptr_array_sort (names, [] (gconstpointer a, gconstpointer b) {
        return strcmp (*static_cast<char *const *> (a), *static_cast<char *const *> (b));
      });
      for (guint i = 0; i < names->len; i++)
        {
          char *file = g_build_filename (*d, static_cast<char *> (names->pdata[i]), nullptr);
          XeltorModule *module = xeltor_module_new (file);
          if (g_type_module_use (G_TYPE_MODULE (module)))
            {
              xeltor_log_debug ("loaded module: %s", G_TYPE_MODULE (module)->name);
              self->modules = g_slist_prepend (self->modules, module);
              g_type_module_unuse (G_TYPE_MODULE (module));
            }
          else
            {
              xeltor_log_error ("failed to load module: %s", file);
              // A type module is never finalised (the type system may refer to it).
            }
          g_free (file);
        }
      g_ptr_array_unref (names);
    }
  g_strfreev (dirs);
}

static void
default_loader_iface_init (XeltorModuleLoaderInterface *iface)
{
  iface->load_modules = default_load_modules;
}
G_DEFINE_FINAL_TYPE_WITH_CODE (XeltorDefaultModuleLoader, xeltor_default_module_loader, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (XELTOR_TYPE_MODULE_LOADER, default_loader_iface_init))
static void
xeltor_default_module_loader_class_init (XeltorDefaultModuleLoaderClass *)
{
}
static void
xeltor_default_module_loader_init (XeltorDefaultModuleLoader *)
{
}

XeltorModuleLoader *
xeltor_default_module_loader_new (void)
{
  return XELTOR_MODULE_LOADER (g_object_new (XELTOR_TYPE_DEFAULT_MODULE_LOADER, nullptr));
}

// ---- Start-up -------------------------------------------------------------

namespace {
struct StartupOptions {
  char *configuration = nullptr;
  guint flags = 0;
  char *main_thread = nullptr;
};
StartupOptions startup;
gboolean initialized;
gboolean prepared;

const GDebugKey debug_keys[] = { { "debug", 1 << 0 }, { "quiet", 1 << 1 } };
constexpr guint QUIET_FLAG = 1 << 1;

gboolean
option_configuration (const char *, const char *value, gpointer, GError **)
{
  g_free (startup.configuration);
  startup.configuration = g_strdup (value);
  return TRUE;
}
gboolean
option_flags (const char *, const char *value, gpointer, GError **)
{
  startup.flags |= g_parse_debug_string (value, debug_keys, G_N_ELEMENTS (debug_keys));
  return TRUE;
}
gboolean
option_main_thread (const char *, const char *value, gpointer, GError **)
{
  g_free (startup.main_thread);
  startup.main_thread = g_strdup (value);
  return TRUE;
}

gboolean
pre_parse (GOptionContext *, GOptionGroup *, gpointer, GError **)
{
  if (initialized)
    return TRUE;
  const char *debug = g_getenv ("XELTOR_DEBUG");
  if (debug)
    startup.flags |= g_parse_debug_string (debug, debug_keys, G_N_ELEMENTS (debug_keys));
  const char *configuration = g_getenv ("XELTOR_CONFIGURATION");
  if (configuration)
    {
      g_free (startup.configuration);
      startup.configuration = g_strdup (configuration);
    }
  return TRUE;
}

gboolean
post_parse (GOptionContext *, GOptionGroup *, gpointer, GError **)
{
  if (initialized)
    return TRUE;
  if (startup.flags & QUIET_FLAG)
    xeltor_set_quiet_mode (TRUE);
  xeltor_thread_set_name (startup.main_thread ? startup.main_thread : "main");
  gboolean configured = FALSE;
  if (startup.configuration)
    {
      GError *error = nullptr;
      configured = xeltor_dom_configurator_configure (startup.configuration, &error);
      if (!configured)
        {
          xeltor_log_warn ("%s: %s", startup.configuration, error ? error->message : "");
          xeltor_log_warn ("using basic configurator for configuration");
          g_clear_error (&error);
        }
    }
  if (!configured)
    xeltor_basic_configurator_configure (nullptr);
  initialized = TRUE;
  return TRUE;
}
} // namespace

GOptionGroup *
xeltor_get_option_group (void)
{
  if (!initialized && !prepared)
    {
      prepared = TRUE;
      if (!setlocale (LC_ALL, ""))
        xeltor_log_warn ("Locale not supported by C library.\n\tUsing the "
                         "fallback 'C' locale.\n");
      for (const char *domain : { "xeltor", "xeltor-properties" })
        {
          if (!bindtextdomain (domain, XELTOR_LOCALEDIR))
            xeltor_log_error ("bindtextdomain(): %s", g_strerror (errno));
        }
    }
  static const GOptionEntry entries[]
      = { { "xeltor-configuration", 0, G_OPTION_FLAG_FILENAME, G_OPTION_ARG_CALLBACK,
              reinterpret_cast<gpointer> (option_configuration), "Configuration file to load", "FILE.xml" },
          { "xeltor-flags", 0, 0, G_OPTION_ARG_CALLBACK, reinterpret_cast<gpointer> (option_flags),
              "Xeltor debugging flags to set", "FLAGS" },
          { "xeltor-main-thread", 0, 0, G_OPTION_ARG_CALLBACK,
              reinterpret_cast<gpointer> (option_main_thread), "Set the name of the main thread", "NAME" },
          { nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr } };
  GOptionGroup *group
      = g_option_group_new ("xeltor", "Xeltor Options", "Show Xeltor Options", nullptr, nullptr);
  g_option_group_add_entries (group, entries);
  g_option_group_set_translation_domain (group, "xeltor");
  g_option_group_set_parse_hooks (group, pre_parse, post_parse);
  return group;
}

void
xeltor_init (int *argc, char ***argv)
{
  if (initialized)
    return;
  GOptionContext *context = g_option_context_new (nullptr);
  g_option_context_set_help_enabled (context, FALSE);
  g_option_context_set_ignore_unknown_options (context, TRUE);
  g_option_context_set_main_group (context, xeltor_get_option_group ());
  GError *error = nullptr;
  int dummy_argc = 0;
  char **dummy_argv = nullptr;
  if (!g_option_context_parse (context, argc ? argc : &dummy_argc, argv ? argv : &dummy_argv, &error))
    {
      xeltor_log_warn ("%s", error->message);
      g_error_free (error);
    }
  g_option_context_free (context);
}

void
xeltor_finalize (void)
{
  xeltor_log_manager_shutdown ();
  xeltor_log_manager_remove_instance ();
}
