// The interface designer's Python support module: loaded by the designer
// library's own catalogue machinery from a private module folder
// (GLADE_MODULE_SEARCH_PATH), or opened directly where the case is about the
// set-up itself.  Every case runs in a process of its own (CTest starts one
// per case), since the set-up happens once per process.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <gladeui/glade.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gmodule.h>
#include <gtest/gtest.h>
#include "temp-tree.h"
#include <gtk/gtk.h>
#include <unistd.h>

#include <string>

#include "log-capture.h"
#include "xvfb-display.h"

using test_support::make_temp_tree;
using test_support::remove_tree;

namespace {

// Its names tie the test together: "pywidgets" is also the Python module to import, "mudesa" leads
// to libmudesa.so, and the class name must equal __gtype_name__ in kWidgetModule.
const char *kCatalogue = R"(<?xml version="1.0" encoding="UTF-8"?>
<glade-catalog name="pywidgets" library="mudesa" depends="gtk+">
  <init-function>glade_python_init</init-function>
  <glade-widget-classes>
    <glade-widget-class name="PyWidgetsButton" generic-name="pybutton" title="Python button"/>
  </glade-widget-classes>
  <glade-widget-group name="pywidgets" title="Python widgets">
    <glade-widget-class-ref name="PyWidgetsButton"/>
  </glade-widget-group>
</glade-catalog>
)";

// __gtype_name__ fixes the name the type is registered under; PyGObject would otherwise make one
// up from the module and class names.
const char *kWidgetModule = R"(
import gi
gi.require_version('Gtk', '3.0')
from gi.repository import Gtk

class Button(Gtk.Button):
    __gtype_name__ = 'PyWidgetsButton'
)";

// Runs Python statements under the interpreter lock; true when they ran
// without an exception (an assert that fails is printed).
bool
python_ok (const std::string &code)
{
  // Ensure works whether or not this thread already holds the lock, and Release restores the
  // earlier state. The interpreter must be running.
  PyGILState_STATE state = PyGILState_Ensure ();
  bool ok = PyRun_SimpleString (code.c_str ()) == 0;
  PyGILState_Release (state);
  return ok;
}

// Writes a path as a Python string literal: it's becomes 'it\'s'. Only backslashes and single
// quotes are escaped, so the text must not contain line breaks.
std::string
py_string (const std::string &s)
{
  std::string out = "'";
  for (char c : s)
    {
      if (c == '\\' || c == '\'')
        out += '\\';
      out += c;
    }
  return out + "'";
}

using InitFunc = void (*) (const gchar *);

// Gives each case a display, a private folder tree and a cleaned environment. A case sets its own
// variables before the support module first runs, because PYTHONPATH is read when Python starts
// and the module search folder during set-up.
class DesignerPython : public ::testing::Test {
protected:
  std::string root;
  std::string modules; // Python modules and the support module's folder
  // Filled by open_support() and left open; stays null where the designer library loads the module
  // itself.
  GModule *support = nullptr;
  test_support::XvfbDisplay display; // the designer library needs one

  void
  SetUp () override
  {
    std::string why;
    ASSERT_TRUE (display.start (why)) << why;
    ASSERT_TRUE (gtk_init_check (nullptr, nullptr));

    root = make_temp_tree ("designer-python-XXXXXX");
    ASSERT_FALSE (root.empty ());
    modules = root + "/modules";
    ASSERT_EQ (g_mkdir (modules.c_str (), 0700), 0);
    // Inherited values would add folders to sys.path and upset the checks on its entries.
    g_unsetenv ("GLADE_MODULE_SEARCH_PATH");
    g_unsetenv ("PYTHONPATH");
    // The support module passes this name to Python as its only argument.
    g_set_prgname ("designer-python-test");
  }

  void
  TearDown () override
  {
    remove_tree (root);
    display.stop ();
  }

  void
  write_module (const std::string &name, const char *source)
  {
    // The name has no suffix, as in an import. A failed ASSERT leaves only this helper, not the
    // calling test.
    ASSERT_TRUE (g_file_set_contents ((modules + "/" + name + ".py").c_str (), source, -1, nullptr));
  }

  // The support module's entry point, opened as the designer library does.
  InitFunc
  open_support ()
  {
    glade_init ();
    support = g_module_open (SUPPORT_MODULE, G_MODULE_BIND_LAZY);
    // ASSERT cannot be used in a function that returns a value, so a failure is recorded and null
    // returned; callers must check for it.
    EXPECT_NE (support, nullptr) << g_module_error ();
    gpointer init = nullptr;
    if (support != nullptr)
      {
        EXPECT_TRUE (g_module_symbol (support, "glade_python_init", &init));
      }
    return reinterpret_cast<InitFunc> (init);
  }
};

TEST_F (DesignerPython, CatalogueImportsItsPythonWidgetModule)
{
  const std::string catalogues = root + "/catalogues";
  ASSERT_EQ (g_mkdir (catalogues.c_str (), 0700), 0);
  ASSERT_TRUE (g_file_set_contents ((catalogues + "/pywidgets.xml").c_str (), kCatalogue, -1, nullptr));
  write_module ("pywidgets", kWidgetModule);
  // The link gives the built module the file name that the catalogue's library attribute asks for,
  // inside the folder searched for modules.
  ASSERT_EQ (symlink (SUPPORT_MODULE, (modules + "/libmudesa.so").c_str ()), 0);
  g_setenv ("GLADE_CATALOG_SEARCH_PATH", catalogues.c_str (), TRUE);
  g_setenv ("GLADE_MODULE_SEARCH_PATH", modules.c_str (), TRUE);

  glade_init ();
  // As in the designer: its application object loads every catalogue.
  glade_app_get ();
  EXPECT_TRUE (glade_catalog_is_loaded ("pywidgets"));

  // The lookup finds only types already registered, so a hit proves that the class statement in
  // the Python module ran.
  GType type = g_type_from_name ("PyWidgetsButton");
  ASSERT_NE (type, G_TYPE_INVALID) << "the catalogue's Python module was not imported";
  EXPECT_TRUE (g_type_is_a (type, GTK_TYPE_BUTTON));
  GladeWidgetAdaptor *adaptor = glade_widget_adaptor_get_by_name ("PyWidgetsButton");
  ASSERT_NE (adaptor, nullptr);
  // The adaptor must stand for the very type that Python registered.
  EXPECT_EQ (glade_widget_adaptor_get_object_type (adaptor), type);

  // The module folders went last on sys.path, the search folder first;
  // Python's argv is the program's name.
  const char *modules_dir = glade_app_get_modules_dir ();
  ASSERT_NE (modules_dir, nullptr);
  EXPECT_TRUE (python_ok ("import sys\n"
                          "assert sys.path[-2:] == ["
                          + py_string (modules) + ", " + py_string (modules_dir)
                          + "], sys.path\n"
                            "assert sys.argv == ['designer-python-test'], sys.argv\n"));
}

TEST_F (DesignerPython, LaterCallsImportWithoutRepeatingTheSetUp)
{
  // Each module leaves a mark in builtins, where later statements can see it without importing the
  // module themselves, which would hide a missing import.
  write_module ("firstcat", "import builtins\nbuiltins.firstcat_imported = True\n");
  write_module ("secondcat", "import builtins\nbuiltins.secondcat_imported = True\n");
  // Used in place of the designer's search variable, so that the set-up has only one folder to
  // append.
  g_setenv ("PYTHONPATH", modules.c_str (), TRUE);
  InitFunc init = open_support ();
  ASSERT_NE (init, nullptr);

  init ("firstcat");
  // Running statements without an interpreter would bring the process down, so the test stops here
  // if there is none.
  ASSERT_TRUE (Py_IsInitialized ());
  EXPECT_TRUE (python_ok ("import sys, builtins\n"
                          "assert builtins.firstcat_imported\n"
                          "saved_path = list(sys.path)\n"));
  // saved_path lives in __main__ and survives between the calls. A repeated set-up would append
  // the module folder again and make the two lists differ.
  init ("secondcat");
  EXPECT_TRUE (python_ok ("import sys, builtins\n"
                          "assert builtins.secondcat_imported\n"
                          "assert sys.path == saved_path, sys.path\n"));

  // Without a search folder only the designer's module folder was added.
  const char *modules_dir = glade_app_get_modules_dir ();
  ASSERT_NE (modules_dir, nullptr);
  EXPECT_TRUE (python_ok ("import sys\n"
                          "assert sys.path[-1] == "
                          + py_string (modules_dir)
                          + ", sys.path\n"
                            "assert sys.path.count("
                          + py_string (modules_dir)
                          + ") == 1\n"
                            "assert '' not in sys.path and None not in sys.path, sys.path\n"));
}

TEST_F (DesignerPython, HostInterpreterIsKeptWithItsArgv)
{
  write_module ("hostcat", "import builtins\nbuiltins.hostcat_imported = True\n");
  // The interpreter already runs when the support module is called, so its set-up skips starting
  // one. The 0 leaves Python's signal handlers out.
  Py_InitializeEx (0);
  const std::string host_setup = "import sys\n"
                                 "sys.argv = ['host']\n"
                                 "sys.path.insert(0, "
                                 + py_string (modules)
                                 + ")\n"
                                   "import builtins\n"
                                   "builtins.host_marker = 'kept'\n";
  ASSERT_EQ (PyRun_SimpleString (host_setup.c_str ()), 0);
  // Gives up the interpreter lock, so the support module has to take it for itself.
  PyThreadState *host = PyEval_SaveThread ();

  InitFunc init = open_support ();
  ASSERT_NE (init, nullptr);
  init ("hostcat");

  // The direct PyRun_SimpleString below needs the lock held again.
  PyEval_RestoreThread (host);
  ASSERT_TRUE (Py_IsInitialized ());
  // The marker would be gone if the host's interpreter had been finalised and started anew.
  EXPECT_EQ (PyRun_SimpleString ("import sys, builtins\n"
                                 "assert sys.argv == ['host'], sys.argv\n"
                                 "assert builtins.host_marker == 'kept'\n"
                                 "assert builtins.hostcat_imported\n"),
      0);
}

TEST_F (DesignerPython, FailedSetUpFinalisesPythonAndIsTriedAgain)
{
  // A "gi" package that cannot be imported stands in for a missing PyGObject.
  const std::string fake = root + "/fake";
  ASSERT_EQ (g_mkdir_with_parents ((fake + "/gi").c_str (), 0700), 0);
  ASSERT_TRUE (g_file_set_contents (
      (fake + "/gi/__init__.py").c_str (), "raise ImportError('no bindings here')\n", -1, nullptr));
  write_module ("anycat", "import builtins\nbuiltins.anycat_imported = True\n");
  // The fake folder comes first, and PYTHONPATH goes ahead of the installed packages, so this "gi"
  // hides a real one.
  g_setenv ("PYTHONPATH", (fake + ":" + modules).c_str (), TRUE);
  InitFunc init = open_support ();
  ASSERT_NE (init, nullptr);

  // The second round shows that a failure is not remembered as done: init would otherwise skip the
  // set-up and log nothing.
  for (int attempt = 0; attempt < 2; attempt++)
    {
      // A new capture for each round, so that the first round's warnings cannot satisfy the
      // second.
      LogCapture log ("GladeUI-PYTHON", G_LOG_LEVEL_WARNING);
      init ("anycat");
      EXPECT_TRUE (log.has ("Error initializing Python interpreter: could not import pygobject")) << attempt;
      EXPECT_TRUE (
          log.has ("Unable to load pygobject module >= 3.8.0, please make sure it is in python's path "
                   "(sys.path). (use PYTHONPATH env variable to specify non default paths)\n"))
          << attempt;
      // The text of the Python exception is appended to the second warning.
      EXPECT_TRUE (log.has ("no bindings here")) << attempt;
      EXPECT_FALSE (Py_IsInitialized ()) << attempt;
    }
}

} // namespace
