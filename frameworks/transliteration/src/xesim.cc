// Transliterators by back-end and name; back-ends are loadable modules.
#include <xesimbar/xesim.h>

#include <dlfcn.h>
#include <gio/gio.h>
#include <gmodule.h>

#include <cstdio>
#include <cstring>

// Spelled out: the macro stringifies its first argument, and the code
// formatter puts spaces around the dashes of a bare token sequence.
GQuark
xesim_error_quark (void)
{
  // The quark table keeps the pointer without copying the string, which suits a literal.
  return g_quark_from_static_string ("xesim-error-quark");
}

// ---- Transliterator base --------------------------------------------------

typedef struct {
  // Owned copy of the "name" property, released in transliterator_finalize.
  char *name;
} XesimTransliteratorPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (XesimTransliterator, xesim_transliterator, G_TYPE_OBJECT)

enum {
  // GObject reserves property id 0, so real ids start at 1.
  PROP_0,
  PROP_NAME
};

// Gives the class slot a callable default; a back-end replaces it in its own class_init.
static char *
base_transliterate (XesimTransliterator *, const char *, guint *, GError **)
{
  return NULL;
}

static void
transliterator_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  auto *priv = static_cast<XesimTransliteratorPrivate *> (
      xesim_transliterator_get_instance_private (XESIM_TRANSLITERATOR (object)));
  if (id == PROP_NAME)
    {
      g_free (priv->name);
      priv->name = g_value_dup_string (value);
    }
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
transliterator_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  auto *priv = static_cast<XesimTransliteratorPrivate *> (
      xesim_transliterator_get_instance_private (XESIM_TRANSLITERATOR (object)));
  // g_value_set_string copies, so a reader such as the ICU back-end's init frees its own string
  // and never the private one.
  if (id == PROP_NAME)
    g_value_set_string (value, priv->name);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
transliterator_finalize (GObject *object)
{
  auto *priv = static_cast<XesimTransliteratorPrivate *> (
      xesim_transliterator_get_instance_private (XESIM_TRANSLITERATOR (object)));
  g_free (priv->name);
  G_OBJECT_CLASS (xesim_transliterator_parent_class)->finalize (object);
}

static void
xesim_transliterator_class_init (XesimTransliteratorClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = transliterator_set_property;
  object_class->get_property = transliterator_get_property;
  object_class->finalize = transliterator_finalize;
  klass->transliterate = base_transliterate;
  // Construct-only means the name is fixed before g_initable_new calls the back-end's init, which
  // depends on reading it, and cannot drift from the cache key later.
  g_object_class_install_property (object_class, PROP_NAME,
      g_param_spec_string ("name", "Name", "Identifier of the transliterator in its back-end", NULL,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
}

static void
xesim_transliterator_init (XesimTransliterator *)
{
}

// ---- Modules --------------------------------------------------------------

#define XESIM_TYPE_MODULE (xesim_module_get_type ())
G_DECLARE_FINAL_TYPE (XesimModule, xesim_module, XESIM, MODULE, GTypeModule)

struct _XesimModule {
  // One back-end library on disk. The file name is owned and set by find_backend before first use;
  // library and the two function pointers are only valid between module_load and module_unload.
  GTypeModule parent_instance;
  char *filename;
  GModule *library;
  gboolean loaded;
  XesimModuleFunc load;
  XesimModuleFunc unload;
};

G_DEFINE_FINAL_TYPE (XesimModule, xesim_module, G_TYPE_TYPE_MODULE)

static gboolean
module_load (GTypeModule *base)
{
  // GTypeModule calls this when the use count rises from zero; returning FALSE makes
  // g_type_module_use fail.
  XesimModule *module = XESIM_MODULE (base);
  g_return_val_if_fail (module->filename, FALSE);
  // Every back-end exports the same two symbol names, so local binding keeps one module's symbols
  // from satisfying another's lookups.
  module->library = g_module_open (
      module->filename, static_cast<GModuleFlags> (G_MODULE_BIND_LAZY | G_MODULE_BIND_LOCAL));
  if (!module->library)
    {
      fprintf (stderr, "%s\n", g_module_error ());
      return FALSE;
    }
  gpointer load = NULL, unload = NULL;
  // Both entry points are required. If either is missing the library is closed again and the
  // pointer cleared, leaving the module as it was before the attempt.
  if (!g_module_symbol (module->library, "xesim_module_load", &load)
      || !g_module_symbol (module->library, "xesim_module_unload", &unload))
    {
      fprintf (stderr, "%s\n", g_module_error ());
      g_module_close (module->library);
      module->library = NULL;
      return FALSE;
    }
  module->load = reinterpret_cast<XesimModuleFunc> (load);
  module->unload = reinterpret_cast<XesimModuleFunc> (unload);
  // The hook registers the back-end's type and calls xesim_implement_transliterator, so the
  // registry is already filled when g_type_module_use returns.
  module->load (base);
  module->loaded = TRUE;
  return TRUE;
}

static void
module_unload (GTypeModule *base)
{
  XesimModule *module = XESIM_MODULE (base);
  // The hook's code lives inside the library, so it has to run before g_module_close; afterwards
  // the stored pointers would dangle and are cleared.
  if (module->unload)
    module->unload (base);
  if (module->library)
    g_module_close (module->library);
  module->library = NULL;
  module->loaded = FALSE;
  module->load = NULL;
  module->unload = NULL;
}

static void
module_finalize (GObject *object)
{
  g_free (XESIM_MODULE (object)->filename);
  G_OBJECT_CLASS (xesim_module_parent_class)->finalize (object);
}

static void
xesim_module_class_init (XesimModuleClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = module_finalize;
  G_TYPE_MODULE_CLASS (klass)->load = module_load;
  G_TYPE_MODULE_CLASS (klass)->unload = module_unload;
}

static void
xesim_module_init (XesimModule *)
{
}

// ---- Registry and cache ---------------------------------------------------

static GHashTable *
backends (void)
{
  // Maps back-end name to GType. Keys are owned copies; the values are type ids stored in the
  // pointer itself, hence no destroy function.
  static GHashTable *table;
  if (!table)
    table = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
  return table;
}

static GHashTable *
cache (void)
{
  // Maps "backend:name" to a transliterator. The table owns the key and one reference to the
  // object, which is why callers must not unref what they get.
  static GHashTable *table;
  if (!table)
    table = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_object_unref);
  return table;
}

void
xesim_implement_transliterator (const char *backend, GType type)
{
  g_return_if_fail (backend != NULL);
  g_return_if_fail (g_type_is_a (type, XESIM_TYPE_TRANSLITERATOR));
  // Replacing the type affects later creations only: transliterators already cached keep the type
  // they were made with.
  g_hash_table_replace (backends (), g_strdup (backend), GSIZE_TO_POINTER (type));
}

// The directory the library was installed in: the folder that holds it, or
// that folder's parent when it is named "bin" or "lib".
static char *
installation_directory (void)
{
  Dl_info info;
  // Looks up the shared object that contains this function's address, which gives the library's
  // own path wherever it was installed.
  if (!dladdr (reinterpret_cast<void *> (&xesim_transliterator_get), &info) || !info.dli_fname)
    return NULL;
  char *dir = g_path_get_dirname (info.dli_fname);
  char *base = g_path_get_basename (dir);
  // For /opt/x/lib/libfoo.so the folder is /opt/x/lib, so the result is /opt/x; for
  // /opt/x/libfoo.so it is /opt/x as it stands.
  if (strcmp (base, "bin") == 0 || strcmp (base, "lib") == 0)
    {
      char *parent = g_path_get_dirname (dir);
      g_free (dir);
      dir = parent;
    }
  g_free (base);
  return dir;
}

// Searches for the module file and loads it. There is no return value: success shows only as a new
// entry in backends(), which the caller looks up again.
static void
find_backend (const char *backend)
{
  if (!g_module_supported ())
    return;
  char **dirs;
  const char *path = g_getenv ("XESIM_MODULE_PATH");
  // The variable replaces the default directory rather than adding to it, and its entries are
  // separated by semicolons on every platform.
  if (path)
    dirs = g_strsplit (path, ";", -1);
  else
    {
      char *install = installation_directory ();
      // The second, zeroed slot ends the vector, so the loop and g_strfreev treat both branches
      // alike.
      dirs = g_new0 (char *, 2);
      dirs[0] = g_build_filename (install ? install : ".", "lib", "libxesim", "modules", NULL);
      g_free (install);
    }
  // Where the module suffix is "so", back-end "icu" gives libxesimicu.so; the entry must match
  // exactly.
  char *file = g_strdup_printf ("libxesim%s." G_MODULE_SUFFIX, backend);
  bool found = false;
  for (char **d = dirs; *d && !found; d++)
    {
      GDir *dir = g_dir_open (*d, 0, NULL);
      // A directory that cannot be opened ends the search; the ones listed after it are not
      // visited.
      if (!dir)
        break;
      for (const char *entry = g_dir_read_name (dir); entry && !found; entry = g_dir_read_name (dir))
        {
          if (strcmp (entry, file) != 0)
            continue;
          char *full = g_build_filename (*d, entry, NULL);
          XesimModule *module = XESIM_MODULE (g_object_new (XESIM_TYPE_MODULE, NULL));
          module->filename = g_strdup (full);
          g_type_module_set_name (G_TYPE_MODULE (module), full);
          if (g_type_module_use (G_TYPE_MODULE (module)))
            found = true; // stays loaded for the life of the process
          else
            fprintf (stderr, "Failed to load module: %s\n", full);
          // A type module that failed is kept: the type system may hold it.
          g_free (full);
        }
      g_dir_close (dir);
    }
  g_free (file);
  g_strfreev (dirs);
}

XesimTransliterator *
xesim_transliterator_get (const char *backend, const char *name, GError **error)
{
  g_return_val_if_fail (backend != NULL, NULL);
  g_return_val_if_fail (name != NULL, NULL);
  // For example "icu:Any-Latin". The key passes to the cache on success and is freed on every
  // other way out.
  char *key = g_strdup_printf ("%s:%s", backend, name);
  gpointer cached = g_hash_table_lookup (cache (), key);
  if (cached)
    {
      g_free (key);
      return XESIM_TRANSLITERATOR (cached);
    }
  if (!g_hash_table_contains (backends (), backend))
    find_backend (backend);
  gpointer type_ptr = NULL;
  // Checked again because the search may have registered the back-end. The extended lookup reports
  // presence separately from the stored value.
  if (!g_hash_table_lookup_extended (backends (), backend, NULL, &type_ptr))
    {
      g_set_error (error, XESIM_ERROR, XESIM_ERROR_NO_BACKEND, "no such backend %s", backend);
      g_free (key);
      return NULL;
    }
  GType type = GPOINTER_TO_SIZE (type_ptr);
  GObject *object;
  if (g_type_is_a (type, G_TYPE_INITABLE))
    {
      // On failure the back-end's error is already in place and nothing is cached, so a later call
      // with the same name tries again.
      object = G_OBJECT (g_initable_new (type, NULL, error, "name", name, NULL));
      if (!object)
        {
          g_free (key);
          return NULL;
        }
    }
  else
    object = G_OBJECT (g_object_new (type, "name", name, NULL));
  // The cache takes over both the key and the object's initial reference; the pointer returned is
  // borrowed from it.
  g_hash_table_insert (cache (), key, object);
  return XESIM_TRANSLITERATOR (object);
}

char *
xesim_transliterator_transliterate (
    XesimTransliterator *transliterator, const char *input, guint *end, GError **error)
{
  g_return_val_if_fail (XESIM_IS_TRANSLITERATOR (transliterator), NULL);
  // The NULL test comes first because g_utf8_validate needs a string. Back-ends can therefore rely
  // on valid input.
  if (!input || !g_utf8_validate (input, -1, NULL))
    {
      g_set_error_literal (error, XESIM_ERROR, XESIM_ERROR_INVALID_UTF8, "not a valid UTF-8 sequence");
      return NULL;
    }
  return XESIM_TRANSLITERATOR_GET_CLASS (transliterator)->transliterate (transliterator, input, end, error);
}
