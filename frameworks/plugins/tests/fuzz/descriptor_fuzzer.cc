/* libFuzzer harness of the descriptor reader: the input is written as the
   one descriptor of a private plug-in folder and read twice, by an XML
   archive (every object read is visited: its readable properties and, for
   plug-ins and their descriptions, every getter and look-up) and by a new
   context that scans the folder and installs the plug-ins described there
   (each installed plug-in is visited and looked up again through the
   context).  Nothing is started: that would open the modules a descriptor
   names.  Besides the framework's own classes, descriptors may name
   XenupraFuzzSample, a class of the kind a host describes in its archives,
   with a property of each kind of value.  */
#include <xenupra/lotrem.h>

#include <glib/gstdio.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" {

typedef struct {
  GObject parent_instance;
  GValue *values; // one per property, indexed by its id
} XenupraFuzzSample;
typedef struct {
  GObjectClass parent_class;
} XenupraFuzzSampleClass;

GType xenupra_fuzz_sample_get_type (void);

} // extern "C"

G_DEFINE_TYPE (XenupraFuzzSample, xenupra_fuzz_sample, G_TYPE_OBJECT)

namespace {

enum {
  SAMPLE_0,
  SAMPLE_CHAR,
  SAMPLE_UCHAR,
  SAMPLE_FLAG,
  SAMPLE_INT,
  SAMPLE_UINT,
  SAMPLE_LONG,
  SAMPLE_ULONG,
  SAMPLE_INT64,
  SAMPLE_UINT64,
  SAMPLE_FLOAT,
  SAMPLE_DOUBLE,
  SAMPLE_STATE,
  SAMPLE_FLAGS,
  SAMPLE_LABEL,
  SAMPLE_OBJECT,
  SAMPLE_PLUGIN,
  SAMPLE_STREAM,
  SAMPLE_LOADABLE,
  SAMPLE_ITEMS,
  SAMPLE_WORDS,
  SAMPLE_VARIANT,
  SAMPLE_KIND,
  SAMPLE_POINTER,
  SAMPLE_SERIAL,
  SAMPLE_N
};

void
sample_set_property (GObject *object, guint id, const GValue *value, GParamSpec *)
{
  GValue *slot = &reinterpret_cast<XenupraFuzzSample *> (object)->values[id];
  if (G_IS_VALUE (slot))
    g_value_unset (slot);
  g_value_init (slot, G_VALUE_TYPE (value));
  g_value_copy (value, slot);
}

void
sample_get_property (GObject *object, guint id, GValue *value, GParamSpec *)
{
  GValue *slot = &reinterpret_cast<XenupraFuzzSample *> (object)->values[id];
  if (G_IS_VALUE (slot))
    g_value_copy (slot, value);
}

void
sample_finalize (GObject *object)
{
  auto *self = reinterpret_cast<XenupraFuzzSample *> (object);
  for (guint i = 0; i < SAMPLE_N; i++)
    if (G_IS_VALUE (&self->values[i]))
      g_value_unset (&self->values[i]);
  g_free (self->values);
  G_OBJECT_CLASS (xenupra_fuzz_sample_parent_class)->finalize (object);
}

} // namespace

static void
xenupra_fuzz_sample_class_init (XenupraFuzzSampleClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = sample_set_property;
  oc->get_property = sample_get_property;
  oc->finalize = sample_finalize;
  auto rw = G_PARAM_READWRITE;
  auto co = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY);
  GParamSpec *specs[] = {
    nullptr,
    g_param_spec_char ("char", "", "", G_MININT8, G_MAXINT8, 0, rw),
    g_param_spec_uchar ("uchar", "", "", 0, G_MAXUINT8, 0, rw),
    g_param_spec_boolean ("flag", "", "", FALSE, co),
    g_param_spec_int ("int", "", "", G_MININT, G_MAXINT, 0, rw),
    g_param_spec_uint ("uint", "", "", 0, 100, 0, rw),
    g_param_spec_long ("long", "", "", G_MINLONG, G_MAXLONG, 0, rw),
    g_param_spec_ulong ("ulong", "", "", 0, G_MAXULONG, 0, rw),
    g_param_spec_int64 ("int64", "", "", G_MININT64, G_MAXINT64, 0, rw),
    g_param_spec_uint64 ("uint64", "", "", 0, G_MAXUINT64, 0, rw),
    g_param_spec_float ("float", "", "", -1e6, 1e6, 0, rw),
    g_param_spec_double ("double", "", "", -G_MAXDOUBLE, G_MAXDOUBLE, 0, rw),
    g_param_spec_enum ("state", "", "", LOTREM_TYPE_PLUGIN_STATE, LOTREM_PLUGIN_INSTALLED, rw),
    g_param_spec_flags ("flags", "", "", G_TYPE_BINDING_FLAGS, 0, rw),
    g_param_spec_string ("label", "", "", nullptr, co),
    g_param_spec_object ("object", "", "", G_TYPE_OBJECT, rw),
    g_param_spec_object ("plugin", "", "", LOTREM_TYPE_PLUGIN, co),
    g_param_spec_object ("stream", "", "", G_TYPE_INPUT_STREAM, rw),
    g_param_spec_object ("loadable", "", "", LOTREM_TYPE_LOADABLE, rw),
    g_param_spec_boxed ("items", "", "", LOTREM_TYPE_OBJECT_ARRAY, rw),
    g_param_spec_boxed ("words", "", "", G_TYPE_STRV, rw),
    g_param_spec_variant ("variant", "", "", G_VARIANT_TYPE_ANY, nullptr, rw),
    g_param_spec_gtype ("kind", "", "", G_TYPE_NONE, rw),
    g_param_spec_pointer ("pointer", "", "", rw),
    g_param_spec_int ("serial", "", "", 0, G_MAXINT, 0, G_PARAM_READABLE),
  };
  static_assert (G_N_ELEMENTS (specs) == SAMPLE_N);
  for (guint i = 1; i < SAMPLE_N; i++)
    g_object_class_install_property (oc, i, specs[i]);
}

static void
xenupra_fuzz_sample_init (XenupraFuzzSample *self)
{
  self->values = g_new0 (GValue, SAMPLE_N);
}

namespace {

std::string directory;
std::string descriptor;

void
visit_configs (LotremExtension *extension, GPtrArray *configs, const std::string &prefix, int depth)
{
  for (guint i = 0; configs && i < configs->len; i++)
    {
      auto *config = LOTREM_EXTCONFIG (g_ptr_array_index (configs, i));
      const char *name = lotrem_ext_config_get_name (config);
      lotrem_ext_config_get_value (config);
      if (!name)
        continue;
      std::string path = prefix.empty () ? name : prefix + "." + name;
      if (extension)
        {
          lotrem_extension_get_config (extension, path.c_str ());
          lotrem_extension_get_config_value (extension, path.c_str ());
          lotrem_extension_get_configs (extension, path.c_str ());
        }
      lotrem_ext_config_get_config (config, name);
      if (depth < 64)
        visit_configs (extension, lotrem_ext_config_get_configs (config), path, depth + 1);
    }
}

void
visit_extpoint (LotremExtPoint *point)
{
  lotrem_ext_point_get_local_id (point);
  lotrem_ext_point_get_id (point);
  lotrem_ext_point_get_name (point);
  LotremPlugin *owner = lotrem_ext_point_query_plugin (point);
  g_clear_object (&owner);
}

void
visit_extension (LotremExtension *extension)
{
  lotrem_extension_get_local_id (extension);
  lotrem_extension_get_id (extension);
  lotrem_extension_get_name (extension);
  lotrem_extension_get_extpoint_id (extension);
  LotremPlugin *owner = lotrem_extension_query_plugin (extension);
  g_clear_object (&owner);
  visit_configs (extension, lotrem_extension_get_configs (extension, nullptr), "", 0);
}

void
visit_plugin (LotremPlugin *plugin)
{
  lotrem_plugin_get_id (plugin);
  lotrem_plugin_get_name (plugin);
  lotrem_plugin_get_version (plugin);
  lotrem_plugin_get_provider (plugin);
  lotrem_plugin_get_path (plugin);
  lotrem_plugin_get_module (plugin);
  lotrem_plugin_get_symbol (plugin);
  lotrem_plugin_get_state (plugin);
  GPtrArray *requires_ = lotrem_plugin_get_requires (plugin);
  for (guint i = 0; requires_ && i < requires_->len; i++)
    {
      auto *req = LOTREM_REQUIRE (g_ptr_array_index (requires_, i));
      lotrem_require_get_plugin_id (req);
      lotrem_require_get_version (req);
      lotrem_require_is_optional (req);
    }
  GPtrArray *points = lotrem_plugin_get_extpoints (plugin);
  for (guint i = 0; points && i < points->len; i++)
    {
      auto *point = LOTREM_EXTPOINT (g_ptr_array_index (points, i));
      visit_extpoint (point);
      lotrem_plugin_get_extpoint (plugin, lotrem_ext_point_get_local_id (point));
      if (GPtrArray *found = lotrem_plugin_query_extensions (plugin, lotrem_ext_point_get_id (point)))
        g_ptr_array_unref (found);
    }
  GPtrArray *extensions = lotrem_plugin_get_extensions (plugin);
  for (guint i = 0; extensions && i < extensions->len; i++)
    {
      auto *extension = LOTREM_EXTENSION (g_ptr_array_index (extensions, i));
      visit_extension (extension);
      lotrem_plugin_get_extension (plugin, lotrem_extension_get_local_id (extension));
      if (GPtrArray *found
          = lotrem_plugin_query_extensions (plugin, lotrem_extension_get_extpoint_id (extension)))
        g_ptr_array_unref (found);
    }
}

// Reads every readable property of OBJECT, then what its type offers.
void
visit_object (GObject *object)
{
  guint n = 0;
  GParamSpec **specs = g_object_class_list_properties (G_OBJECT_GET_CLASS (object), &n);
  for (guint i = 0; i < n; i++)
    {
      if (!(specs[i]->flags & G_PARAM_READABLE))
        continue;
      GValue value = G_VALUE_INIT;
      g_value_init (&value, specs[i]->value_type);
      g_object_get_property (object, specs[i]->name, &value);
      g_free (g_strdup_value_contents (&value));
      g_value_unset (&value);
    }
  g_free (specs);
  if (LOTREM_IS_PLUGIN (object))
    visit_plugin (LOTREM_PLUGIN (object));
  else if (LOTREM_IS_EXTENSION (object))
    visit_extension (LOTREM_EXTENSION (object));
  else if (LOTREM_IS_EXTPOINT (object))
    visit_extpoint (LOTREM_EXTPOINT (object));
  else if (LOTREM_IS_EXTCONFIG (object))
    {
      GPtrArray *one = g_ptr_array_new ();
      g_ptr_array_add (one, object);
      visit_configs (nullptr, one, "", 0);
      g_ptr_array_unref (one);
    }
}

void
read_archive ()
{
  LotremXmlArchive *archive = lotrem_xmlarchive_new ();
  lotrem_archive_read (LOTREM_ARCHIVE (archive), descriptor.c_str ());
  GPtrArray *objects = lotrem_archive_query_objects (LOTREM_ARCHIVE (archive));
  for (guint i = 0; objects && i < objects->len; i++)
    visit_object (G_OBJECT (g_ptr_array_index (objects, i)));
  if (objects)
    g_ptr_array_unref (objects);
  g_object_unref (archive);
  lotrem_clear_error ();
}

void
install_folder ()
{
  LotremContext *context = lotrem_context_new ();
  GPtrArray *plugins = nullptr;
  lotrem_context_load_plugin (context, directory.c_str (), FALSE, nullptr, &plugins);
  for (guint i = 0; plugins && i < plugins->len; i++)
    {
      auto *plugin = LOTREM_PLUGIN (g_ptr_array_index (plugins, i));
      visit_plugin (plugin);
      LotremPlugin *again = lotrem_context_query_plugin (context, lotrem_plugin_get_id (plugin));
      g_clear_object (&again);
      GPtrArray *points = lotrem_plugin_get_extpoints (plugin);
      for (guint j = 0; points && j < points->len; j++)
        {
          const char *id = lotrem_ext_point_get_id (LOTREM_EXTPOINT (g_ptr_array_index (points, j)));
          LotremExtPoint *point = lotrem_context_query_extpoint (context, id);
          g_clear_object (&point);
          if (GPtrArray *found = lotrem_context_query_extensions (context, id))
            g_ptr_array_unref (found);
        }
    }
  if (plugins)
    g_ptr_array_unref (plugins);
  lotrem_context_destroy (context);
  g_object_unref (context);
  lotrem_clear_error ();
}

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  // Only the local file system: no modules of the system's GIO.
  g_setenv ("GIO_USE_VFS", "local", TRUE);
  g_setenv ("GIO_MODULE_DIR", "/nonexistent", TRUE);
  // Registered before any input names it.
  g_type_ensure (xenupra_fuzz_sample_get_type ());
  // The reader warns of every element it skips.
  g_log_set_handler (
      "Lotrem", G_LOG_LEVEL_WARNING, [] (const char *, GLogLevelFlags, const char *, gpointer) {}, nullptr);
  // A critical of GLib's own is a call the input led the library to make
  // wrongly: a fault, as a crash is.  Fatal messages would end the process
  // with a breakpoint trap, which the fuzzer does not catch: abort first.
  g_log_set_writer_func (
      [] (GLogLevelFlags level, const GLogField *fields, gsize n, gpointer) -> GLogWriterOutput {
        g_log_writer_default (level, fields, n, nullptr);
        bool glib = false;
        for (gsize i = 0; i < n; i++)
          if (strcmp (fields[i].key, "GLIB_DOMAIN") == 0 && fields[i].value
              && g_str_has_prefix (static_cast<const char *> (fields[i].value), "GLib"))
            glib = true;
        if ((level & (G_LOG_FLAG_FATAL | G_LOG_LEVEL_ERROR)) || (glib && (level & G_LOG_LEVEL_CRITICAL)))
          abort ();
        return G_LOG_WRITER_HANDLED;
      },
      nullptr, nullptr);
  char *made = g_dir_make_tmp ("xenupra-descriptor-fuzz-XXXXXX", nullptr);
  if (!made || g_rmdir (made) != 0)
    abort ();
  directory = made;
  g_free (made);
  descriptor = directory + "/descriptor.xml";
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  // The folder is there only while an input is read, so that nothing is
  // left behind when the fuzzer stops between two inputs.  It keeps its
  // name: the libraries keep something for every folder name they see,
  // and with a new name for every input the fuzzer's leak check would run
  // after each one, which makes the harness twenty times slower.
  if (g_mkdir (directory.c_str (), 0700) != 0)
    abort ();
  FILE *f = fopen (descriptor.c_str (), "wb");
  if (!f)
    abort ();
  fwrite (data, 1, size, f);
  fclose (f);
  read_archive ();
  install_folder ();
  g_remove (descriptor.c_str ());
  g_rmdir (directory.c_str ());
  return 0;
}
