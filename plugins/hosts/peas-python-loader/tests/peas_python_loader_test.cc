// The Python loader inside the real plug-in library: the library finds the
// loader in a private loader folder (PEAS_PLUGIN_LOADERS_DIR) under the
// module name it looks the Python 3 loader up by, and the plug-ins in
// private search folders.  Every case runs in a process of its own (CTest
// starts one per case): the library keeps one loader, and so one
// interpreter, per process.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include "temp-tree.h"
#include <libpeas/peas.h>
#include <unistd.h>

#include <string>

#include "log-capture.h"

using test_support::make_temp_tree;
using test_support::remove_tree;

// The library's loader entry points, which it exports without a header.
extern "C" GType peas_plugin_loader_get_type (void);
extern "C" gboolean peas_plugin_loader_initialize (GObject *loader);

namespace {

// Activation adds the actions "activated" and "module-<module name>" (read
// from the plug-in record the loader hands over) to the group it extends.
const char *kActivator = R"(
import gi
gi.require_version('Peas', '1.0')
from gi.repository import GObject, Gio, Peas

class Activator(GObject.Object, Peas.Activatable):
    __gtype_name__ = 'ActivatorExtension'
    object = GObject.Property(type=GObject.Object)

    def do_activate(self):
        self.object.add_action(Gio.SimpleAction.new('activated', None))
        name = 'module-' + self.plugin_info.get_module_name()
        self.object.add_action(Gio.SimpleAction.new(name, None))

    def do_deactivate(self):
        self.object.remove_action('activated')

    def do_update_state(self):
        pass
)";

// Two classes implement the interface; "__all__" names the second only.
const char *kListed = R"(
from gi.repository import GObject, Peas

__all__ = ['Second']

class First(GObject.Object, Peas.Activatable):
    __gtype_name__ = 'ListedFirst'
    object = GObject.Property(type=GObject.Object)

class Second(GObject.Object, Peas.Activatable):
    __gtype_name__ = 'ListedSecond'
    object = GObject.Property(type=GObject.Object)
)";

// Counts its imports and the full collections of the collector.
const char *kCounted = R"(
import builtins, gc

builtins.counted_imports = getattr(builtins, 'counted_imports', 0) + 1
builtins.full_collections = 0

def on_collect(phase, info):
    if phase == 'start' and info['generation'] == 2:
        builtins.full_collections += 1

gc.callbacks.append(on_collect)
)";

const char *kBroken = R"(
def fail():
    raise ValueError('plug-in refuses to load')

fail()
)";

// Reads a Python expression of the builtins module as an integer, under
// the interpreter lock.
long
python_builtin (const char *name)
{
  PyGILState_STATE state = PyGILState_Ensure ();
  PyObject *builtins = PyImport_ImportModule ("builtins");
  PyObject *value = builtins ? PyObject_GetAttrString (builtins, name) : nullptr;
  long result = value ? PyLong_AsLong (value) : -1;
  Py_XDECREF (value);
  Py_XDECREF (builtins);
  PyErr_Clear ();
  PyGILState_Release (state);
  return result;
}

class PeasPythonLoader : public ::testing::Test {
protected:
  std::string root;
  PeasEngine *engine = nullptr;

  void
  SetUp () override
  {
    root = make_temp_tree ("peas-python-loader-XXXXXX");
    ASSERT_FALSE (root.empty ());
    // The library looks in a folder named after the loader below the
    // loader folder.
    const std::string loaders = root + "/loaders";
    ASSERT_EQ (g_mkdir_with_parents ((loaders + "/python3").c_str (), 0700), 0);
    ASSERT_EQ (symlink (LOADER_MODULE, (loaders + "/python3/libpython3loader.so").c_str ()), 0);
    g_setenv ("PEAS_PLUGIN_LOADERS_DIR", loaders.c_str (), TRUE);
    g_unsetenv ("PEAS_PYTHON_PROFILE");
    g_unsetenv ("PYTHONPATH");
  }

  void
  TearDown () override
  {
    g_clear_object (&engine);
    remove_tree (root);
  }

  // Writes plug-in @module into its own search folder.
  void
  add_plugin (const std::string &module, const char *source)
  {
    const std::string dir = root + "/plugins-" + module;
    ASSERT_EQ (g_mkdir (dir.c_str (), 0700), 0);
    const std::string desc = "[Plugin]\nModule=" + module + "\nLoader=python3\nName=" + module + "\n";
    ASSERT_TRUE (g_file_set_contents ((dir + "/" + module + ".plugin").c_str (), desc.c_str (), -1, nullptr));
    ASSERT_TRUE (g_file_set_contents ((dir + "/" + module + ".py").c_str (), source, -1, nullptr));
  }

  void
  start_engine ()
  {
    engine = peas_engine_new ();
    peas_engine_enable_loader (engine, "python3");
    GDir *dir = g_dir_open (root.c_str (), 0, nullptr);
    const gchar *name;
    while ((name = g_dir_read_name (dir)) != nullptr)
      if (g_str_has_prefix (name, "plugins-"))
        peas_engine_add_search_path (engine, (root + "/" + name).c_str (), nullptr);
    g_dir_close (dir);
  }

  PeasPluginInfo *
  info (const char *module)
  {
    return peas_engine_get_plugin_info (engine, module);
  }
};

TEST_F (PeasPythonLoader, PluginIsLoadedAndActivatedThroughItsExtensionPoint)
{
  add_plugin ("activator", kActivator);
  start_engine ();
  PeasPluginInfo *plugin = info ("activator");
  ASSERT_NE (plugin, nullptr);
  ASSERT_TRUE (peas_engine_load_plugin (engine, plugin));
  EXPECT_TRUE (peas_plugin_info_is_loaded (plugin));

  EXPECT_TRUE (peas_engine_provides_extension (engine, plugin, PEAS_TYPE_ACTIVATABLE));
  EXPECT_FALSE (peas_engine_provides_extension (engine, plugin, G_TYPE_LIST_MODEL));

  GSimpleActionGroup *group = g_simple_action_group_new ();
  PeasExtension *extension
      = peas_engine_create_extension (engine, plugin, PEAS_TYPE_ACTIVATABLE, "object", group, NULL);
  ASSERT_NE (extension, nullptr);
  EXPECT_STREQ (G_OBJECT_TYPE_NAME (extension), "ActivatorExtension");
  EXPECT_EQ (GPOINTER_TO_SIZE (
                 g_object_get_qdata (G_OBJECT (extension), g_quark_from_string ("peas-extension-type"))),
      (gsize) PEAS_TYPE_ACTIVATABLE);

  peas_activatable_activate (PEAS_ACTIVATABLE (extension));
  EXPECT_TRUE (g_action_group_has_action (G_ACTION_GROUP (group), "activated"));
  EXPECT_TRUE (g_action_group_has_action (G_ACTION_GROUP (group), "module-activator"));
  peas_activatable_deactivate (PEAS_ACTIVATABLE (extension));
  EXPECT_FALSE (g_action_group_has_action (G_ACTION_GROUP (group), "activated"));

  g_object_unref (extension);
  g_object_unref (group);

  // The loader started Python itself: the interrupt signal is the system's
  // again and the lock is free between calls.
  EXPECT_FALSE (PyGILState_Check ());
  PyGILState_STATE state = PyGILState_Ensure ();
  EXPECT_EQ (PyRun_SimpleString ("import signal\n"
                                 "assert signal.getsignal(signal.SIGINT) == signal.SIG_DFL\n"),
      0);
  PyGILState_Release (state);

  ASSERT_TRUE (peas_engine_unload_plugin (engine, plugin));
}

TEST_F (PeasPythonLoader, ModuleAllListsTheClassesSearched)
{
  add_plugin ("listed", kListed);
  start_engine ();
  PeasPluginInfo *plugin = info ("listed");
  ASSERT_TRUE (peas_engine_load_plugin (engine, plugin));

  GSimpleActionGroup *group = g_simple_action_group_new ();
  PeasExtension *extension
      = peas_engine_create_extension (engine, plugin, PEAS_TYPE_ACTIVATABLE, "object", group, NULL);
  ASSERT_NE (extension, nullptr);
  EXPECT_STREQ (G_OBJECT_TYPE_NAME (extension), "ListedSecond");
  g_object_unref (extension);
  g_object_unref (group);
  peas_engine_unload_plugin (engine, plugin);
}

TEST_F (PeasPythonLoader, FailedLoadsAreReported)
{
  struct Case {
    const char *module;
    const char *source;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
    // "signal" is imported already, by the loader itself.
    { "signal", "value = 1\n",
        { "Error loading plugin '", "signal.plugin': module name 'signal' has already been used" } },
    { "broken", kBroken,
        { "Error importing plugin 'broken':\n", "broken.py", "in fail",
            "ValueError: plug-in refuses to load" } },
  };
  for (const Case &c : cases)
    add_plugin (c.module, c.source);
  start_engine ();

  for (const Case &c : cases)
    {
      LogCapture log ("libpeas", G_LOG_LEVEL_WARNING);
      EXPECT_FALSE (peas_engine_load_plugin (engine, info (c.module))) << c.module;
      ASSERT_FALSE (log.lines.empty ()) << c.module;
      const std::string &report = log.lines.front ();
      for (const std::string &part : c.expected)
        EXPECT_NE (report.find (part), std::string::npos) << c.module << ": " << report;
      EXPECT_EQ (report.find ("peas-python-internal.py"), std::string::npos) << report;
      EXPECT_EQ (report.back () == '\n', false) << "trailing white space is removed";
    }
}

TEST_F (PeasPythonLoader, ReloadAnswersTheCachedModuleAndCollectsGarbage)
{
  add_plugin ("counted", kCounted);
  start_engine ();
  PeasPluginInfo *plugin = info ("counted");
  ASSERT_TRUE (peas_engine_load_plugin (engine, plugin));
  ASSERT_TRUE (peas_engine_unload_plugin (engine, plugin));
  ASSERT_TRUE (peas_engine_load_plugin (engine, plugin));
  EXPECT_EQ (python_builtin ("counted_imports"), 1);

  long before = python_builtin ("full_collections");
  peas_engine_garbage_collect (engine);
  EXPECT_GT (python_builtin ("full_collections"), before);
  peas_engine_unload_plugin (engine, plugin);
}

TEST_F (PeasPythonLoader, UnloadingTheLastPluginPrintsTheProfile)
{
  g_setenv ("PEAS_PYTHON_PROFILE", "cumulative;name", TRUE);
  add_plugin ("activator", kActivator);
  add_plugin ("counted", kCounted);
  start_engine ();
  ASSERT_TRUE (peas_engine_load_plugin (engine, info ("activator")));
  ASSERT_TRUE (peas_engine_load_plugin (engine, info ("counted")));

  const std::string out = root + "/stdout";
  fflush (stdout);
  int saved = dup (1);
  int fd = open (out.c_str (), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE (fd, 0);
  dup2 (fd, 1);
  close (fd);

  peas_engine_unload_plugin (engine, info ("activator"));
  gchar *after_first = nullptr;
  g_file_get_contents (out.c_str (), &after_first, nullptr, nullptr);
  peas_engine_unload_plugin (engine, info ("counted"));

  fflush (stdout);
  dup2 (saved, 1);
  close (saved);

  gchar *printed = nullptr;
  ASSERT_TRUE (g_file_get_contents (out.c_str (), &printed, nullptr, nullptr));
  EXPECT_STREQ (after_first, "") << "one plug-in is still loaded";
  EXPECT_NE (strstr (printed, "function calls"), nullptr) << printed;
  EXPECT_NE (strstr (printed, "Ordered by: cumulative time, function name"), nullptr) << printed;
  g_free (printed);
  g_free (after_first);
}

TEST_F (PeasPythonLoader, HostInterpreterKeepsItsInterruptHandler)
{
  Py_Initialize (); // with the host's own interrupt handler
  PyThreadState *host = PyEval_SaveThread ();

  add_plugin ("activator", kActivator);
  start_engine ();
  PeasPluginInfo *plugin = info ("activator");
  ASSERT_TRUE (peas_engine_load_plugin (engine, plugin));
  ASSERT_TRUE (peas_engine_unload_plugin (engine, plugin));
  g_clear_object (&engine);

  PyEval_RestoreThread (host);
  ASSERT_TRUE (Py_IsInitialized ());
  EXPECT_EQ (PyRun_SimpleString ("import signal\n"
                                 "assert signal.getsignal(signal.SIGINT) is signal.default_int_handler\n"),
      0);
}

// The engine keeps its loaders for the life of the process, so the loader's
// end is seen on a loader made directly through the library's module
// machinery, as the engine makes it.  Parameter: whether the host started
// Python first (one process per case, as Python starts once).
class PeasPythonLoaderEnd : public PeasPythonLoader, public ::testing::WithParamInterface<bool> {};

TEST_P (PeasPythonLoaderEnd, FinalisingTheLoaderEndsOnlyAnInterpreterItStarted)
{
  const bool host_python = GetParam ();
  if (host_python)
    {
      Py_Initialize ();
      PyEval_SaveThread ();
    }

  gchar *dir = g_path_get_dirname (LOADER_MODULE);
  PeasObjectModule *module = peas_object_module_new_full ("muyoka3", dir, TRUE, FALSE);
  g_free (dir);
  ASSERT_TRUE (g_type_module_use (G_TYPE_MODULE (module)));
  GObject *loader = peas_object_module_create_object (module, peas_plugin_loader_get_type (), 0, nullptr);
  ASSERT_NE (loader, nullptr);
  ASSERT_TRUE (peas_plugin_loader_initialize (loader));
  ASSERT_TRUE (Py_IsInitialized ());

  g_object_unref (loader);
  EXPECT_EQ (Py_IsInitialized (), host_python);
  if (host_python)
    {
      PyGILState_STATE state = PyGILState_Ensure ();
      EXPECT_EQ (
          PyRun_SimpleString ("import signal\n"
                              "assert signal.getsignal(signal.SIGINT) is signal.default_int_handler\n"),
          0);
      PyGILState_Release (state);
    }
  g_type_module_unuse (G_TYPE_MODULE (module));
}

INSTANTIATE_TEST_SUITE_P (Interpreter, PeasPythonLoaderEnd, ::testing::Values (false, true),
    [] (const ::testing::TestParamInfo<bool> &info) {
      return info.param ? "StartedByHost" : "StartedByLoader";
    });

} // namespace
