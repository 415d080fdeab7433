// The Python element loader inside the real media framework: a private
// plug-in folder holds the loader and the core elements (fakesrc, fakesink),
// its "python" folder the element files, and a private registry file keeps
// the system's plug-ins out.  Every case runs in a process of its own (CTest
// starts one per case), since the framework and Python start once per
// process.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <glib.h>
#include <glib/gstdio.h>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include "temp-tree.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>
#include "log-guard.h"

using test_support::make_temp_tree;
using test_support::remove_tree;

namespace {

// The element the tests push buffers through: its chain function counts
// them in the "count" property and passes them on.
const char *kCounterElement = R"(
import gi
gi.require_version('Gst', '1.0')
from gi.repository import Gst, GObject

class Counter(Gst.Element):
    __gstmetadata__ = ('Counter', 'Filter', 'Counts buffers', 'Tests')
    __gsttemplates__ = (
        Gst.PadTemplate.new('sink', Gst.PadDirection.SINK, Gst.PadPresence.ALWAYS, Gst.Caps.new_any()),
        Gst.PadTemplate.new('src', Gst.PadDirection.SRC, Gst.PadPresence.ALWAYS, Gst.Caps.new_any()))
    count = GObject.Property(type=int, default=0)

    def __init__(self):
        Gst.Element.__init__(self)
        self.sinkpad = Gst.Pad.new_from_template(self.get_pad_template('sink'), 'sink')
        self.sinkpad.set_chain_function_full(self.chain, None)
        self.sinkpad.set_event_function_full(self.event, None)
        self.srcpad = Gst.Pad.new_from_template(self.get_pad_template('src'), 'src')
        self.add_pad(self.sinkpad)
        self.add_pad(self.srcpad)

    def chain(self, pad, parent, buf):
        self.count += 1
        return self.srcpad.push(buf)

    def event(self, pad, parent, event):
        return self.srcpad.push_event(event)

__gstelementfactory__ = ('pycounter', 0, Counter)
)";

// One element file that the loader must reject: source is written to "<module>.py", and message
// has to equal a whole log line, not just a part of it.
struct FaultyFile {
  const char *module;
  const char *source;
  const char *message; // what the loader logs after "loading plugin <module>"
};

// Each entry leaves load_python_file by a different exit. In "badrank" the string 'high' fails the
// unsigned integer conversion of "sIO"; "notelement" passes the GObject check and fails only at
// g_type_is_a; "notgobject" fails one check earlier; "broken" raises while it is being imported.
const FaultyFile kFaultyFiles[] = {
  { "nofactory", "value = 1\n", "python file doesn't contain __gstelementfactory__" },
  { "badrank",
      "from gi.repository import Gst\n"
      "class E(Gst.Element):\n    pass\n"
      "__gstelementfactory__ = ('pybadrank', 'high', E)\n",
      "__gstelementfactory__ isn't correctly formatted" },
  { "notelement",
      "from gi.repository import GObject\n"
      "class E(GObject.Object):\n    pass\n"
      "__gstelementfactory__ = ('pynotelement', 0, E)\n",
      "the class provided isn't a subclass of Gst.Element" },
  { "notgobject",
      "class E:\n    pass\n"
      "__gstelementfactory__ = ('pynotgobject', 0, E)\n",
      "the class provided isn't a subclass of GObject.Object" },
  { "broken", "raise RuntimeError('broken on purpose')\n", "Could not load module, ignoring plugin broken" },
};

// The loader's own debug messages, in the order it logged them.
std::mutex log_lock;
// Guarded by log_lock. It is not cleared between cases, which works because each case has its own
// process.
std::vector<std::string> loader_log;

// GStreamer may log from its streaming threads as well as from the test's thread, so the append
// happens under the lock.
void
record_log (GstDebugCategory *category, GstDebugLevel, const gchar *, const gchar *, gint, GObject *,
    GstDebugMessage *message, gpointer)
{
  if (g_strcmp0 (gst_debug_category_get_name (category), "pyplugin") != 0)
    return;
  std::lock_guard<std::mutex> hold (log_lock);
  // The text belongs to the message; push_back makes a std::string of its own, which stays valid
  // after this call.
  loader_log.push_back (gst_debug_message_get (message));
}

// A failed ASSERT returns from this helper only, so the calling test records the failure and
// carries on.
void
write_file (const std::string &path, const char *text)
{
  ASSERT_TRUE (g_file_set_contents (path.c_str (), text, -1, nullptr)) << path;
}

// The order matters: SetUp prepares folders and environment, the test then writes its element
// files, and start_framework comes last, because the folder is scanned during initialisation.
class PythonLoader : public ::testing::Test {
protected:
  std::string root;
  std::string plugins; // GST_PLUGIN_SYSTEM_PATH
  std::string python;  // its "python" folder

  void
  SetUp () override
  {
    root = make_temp_tree ("python-elements-XXXXXX");
    ASSERT_FALSE (root.empty ());
    plugins = root + "/plugins";
    python = plugins + "/python";
    ASSERT_EQ (g_mkdir_with_parents (python.c_str (), 0700), 0);
    ASSERT_EQ (symlink (CORE_ELEMENTS, (plugins + "/libgstcoreelements.so").c_str ()), 0);
    ASSERT_EQ (symlink (LOADER_MODULE, (plugins + "/libgstmuserp.so").c_str ()), 0);

    // With this variable set, set_up_python takes its system path branch and leaves out both the
    // home folder and PYTHON_PLUGIN_DIR, so element files installed on the machine do not mix in.
    g_setenv ("GST_PLUGIN_SYSTEM_PATH", plugins.c_str (), TRUE);
    g_unsetenv ("GST_PLUGIN_PATH");
    // The tree is new, so there is no cached registry and the framework has to scan the folder,
    // which runs plugin_init.
    g_setenv ("GST_REGISTRY", (root + "/registry.bin").c_str (), TRUE);
    // Scans in this process instead of a helper process. Otherwise the loader's messages from the
    // scan would not reach record_log here, and Python would not be started here by the scan.
    g_setenv ("GST_REGISTRY_FORK", "no", TRUE);
    // Threshold 7 admits the DEBUG messages (level 5) that the tests search for.
    g_setenv ("GST_DEBUG", "pyplugin:7", TRUE);
    // The versioned names take precedence in the framework.
    for (const char *name : { "GST_PLUGIN_SYSTEM_PATH_1_0", "GST_PLUGIN_PATH_1_0", "GST_REGISTRY_1_0" })
      g_unsetenv (name);
    g_unsetenv ("PYTHONPATH");
  }

  void
  TearDown () override
  {
    remove_tree (root);
  }

  // Starts the framework, which registers the plug-ins of the folder.
  void
  start_framework ()
  {
    // Both log calls come before gst_init_check, since the scan inside it already produces the
    // messages the tests examine.
    gst_debug_remove_log_function (gst_debug_log_default);
    gst_debug_add_log_function (record_log, nullptr, nullptr);
    ASSERT_TRUE (gst_init_check (nullptr, nullptr, nullptr));
  }

  static bool
  factory_exists (const char *name)
  {
    GstElementFactory *factory = gst_element_factory_find (name);
    if (factory == nullptr)
      return false;
    gst_object_unref (factory);
    return true;
  }

  // Copies under the lock, so that a test can walk the result while other threads may still append
  // to the original.
  static std::vector<std::string>
  log_copy ()
  {
    std::lock_guard<std::mutex> hold (log_lock);
    return loader_log;
  }
};

TEST_F (PythonLoader, PythonElementPassesBuffersThroughItsChainFunction)
{
  // Expected: GStreamer's check of a new element, which the Python bindings
  // hand over with its first reference already taken.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_CRITICAL, "should be floating");
  write_file (python + "/counter.py", kCounterElement);
  start_framework ();

  GstElementFactory *factory = gst_element_factory_find ("pycounter");
  ASSERT_NE (factory, nullptr);
  GstPlugin *plugin = gst_plugin_feature_get_plugin (GST_PLUGIN_FEATURE (factory));
  ASSERT_NE (plugin, nullptr);
  EXPECT_STREQ (gst_plugin_get_name (plugin), "python");
  EXPECT_STREQ (gst_plugin_get_description (plugin), "loader for plugins written in python");
  EXPECT_STREQ (gst_plugin_get_version (plugin), "1.12.0");
  gst_object_unref (plugin);
  gst_object_unref (factory);

  GError *error = nullptr;
  GstElement *pipeline
      = gst_parse_launch ("fakesrc num-buffers=7 ! pycounter name=counter ! fakesink name=sink", &error);
  ASSERT_NE (pipeline, nullptr) << (error ? error->message : "");
  GstElement *sink = gst_bin_get_by_name (GST_BIN (pipeline), "sink");
  g_object_set (sink, "signal-handoffs", TRUE, nullptr);
  int handoffs = 0;
  // The handler runs on a streaming thread, hence the atomic increment. The unary plus turns the
  // lambda into a plain function pointer, which G_CALLBACK can cast.
  g_signal_connect (sink, "handoff", G_CALLBACK (+[] (GstElement *, GstBuffer *, GstPad *, gpointer count) {
    g_atomic_int_inc (static_cast<int *> (count));
  }),
      &handoffs);

  // Only FAILURE is ruled out, because a pipeline with a sink normally answers ASYNC here.
  ASSERT_NE (gst_element_set_state (pipeline, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
  GstBus *bus = gst_element_get_bus (pipeline);
  // The wait has no time limit. After seven buffers fakesrc sends EOS, which reaches the sink only
  // because the Python event function pushes it on; an element error ends the wait too and then
  // fails the type check below.
  GstMessage *message = gst_bus_timed_pop_filtered (
      bus, GST_CLOCK_TIME_NONE, (GstMessageType) (GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  ASSERT_NE (message, nullptr);
  EXPECT_EQ (GST_MESSAGE_TYPE (message), GST_MESSAGE_EOS);
  gst_message_unref (message);
  gst_object_unref (bus);

  GstElement *counter = gst_bin_get_by_name (GST_BIN (pipeline), "counter");
  // Starts at -1 so that a property that was never read differs from a count of zero.
  int counted = -1;
  g_object_get (counter, "count", &counted, nullptr);
  EXPECT_EQ (counted, 7);
  EXPECT_EQ (g_atomic_int_get (&handoffs), 7);

  // GStreamer requires an element to be in the NULL state before its last reference goes.
  gst_element_set_state (pipeline, GST_STATE_NULL);
  gst_object_unref (counter);
  gst_object_unref (sink);
  gst_object_unref (pipeline);
}

TEST_F (PythonLoader, FaultyFilesAreSkippedWithTheirReason)
{
  write_file (python + "/counter.py", kCounterElement);
  for (const FaultyFile &f : kFaultyFiles)
    write_file (python + "/" + f.module + ".py", f.source);
  write_file (python + "/notes.txt", "not python\n");
  start_framework ();

  // One bad file does not stop the scan.
  EXPECT_TRUE (factory_exists ("pycounter"));
  // The other two faulty files, "nofactory" and "broken", declare no element name that could be
  // looked up.
  for (const char *name : { "pybadrank", "pynotelement", "pynotgobject" })
    EXPECT_FALSE (factory_exists (name)) << name;

  std::vector<std::string> log = log_copy ();
  for (const FaultyFile &f : kFaultyFiles)
    {
      const std::string loading = std::string ("loading plugin ") + f.module;
      auto start = std::find (log.begin (), log.end (), loading);
      ASSERT_NE (start, log.end ()) << f.module;
      // Folder order is unspecified, so each file's messages are taken as the stretch from its own
      // "loading plugin" line to the next one, or to the end of the log. For "broken" the stretch
      // must hold "Could not load module, ignoring plugin broken".
      auto next = std::find_if (
          start + 1, log.end (), [] (const std::string &l) { return l.rfind ("loading plugin ", 0) == 0; });
      EXPECT_NE (std::find (start + 1, next, f.message), next) << f.module << ": " << f.message;
      // "Valid plugin" is logged just before gst_element_register, so its absence shows that the
      // file was turned down earlier.
      EXPECT_EQ (std::find (start + 1, next, "Valid plugin"), next) << f.module;
    }
  EXPECT_EQ (std::find (log.begin (), log.end (), "loading plugin notes"), log.end ());

  // Nothing is left pending in Python.
  PyGILState_STATE state = PyGILState_Ensure ();
  EXPECT_EQ (PyErr_Occurred (), nullptr);
  PyGILState_Release (state);
}

TEST_F (PythonLoader, MissingFolderOfThePluginPathIsSkipped)
{
  const std::string missing = root + "/missing";
  g_setenv ("GST_PLUGIN_PATH", missing.c_str (), TRUE);
  write_file (python + "/counter.py", kCounterElement);
  start_framework ();

  EXPECT_TRUE (factory_exists ("pycounter"));
  std::vector<std::string> log = log_copy ();
  EXPECT_NE (std::find (log.begin (), log.end (), "GST_PLUGIN_PATH set to " + missing), log.end ());
  bool skipped = false;
  // Only the prefix and the path are compared, as the rest of the line is GLib's error text.
  for (const std::string &l : log)
    skipped
        = skipped
          || (l.rfind ("Couldn't open Python plugin dir: ", 0) == 0 && l.find (missing) != std::string::npos);
  EXPECT_TRUE (skipped);

  // The folder went first on sys.path before it was tried.
  PyGILState_STATE state = PyGILState_Ensure ();
  PyObject *entry = PyUnicode_FromString ((missing + "/python").c_str ());
  // The list from PySys_GetObject is borrowed, so only entry is released. The expected value is 1
  // because the call answers 0 for absent and -1 for an error.
  EXPECT_EQ (PySequence_Contains (PySys_GetObject ("path"), entry), 1);
  Py_DECREF (entry);
  PyGILState_Release (state);
}

// Python is not running yet, so plugin_init starts it, publish_plugin sets "__plugin__", and
// PyEval_SaveThread gives the lock back. No element file is needed for this.
TEST_F (PythonLoader, StartedInterpreterIsReleasedAndPublishesThePlugin)
{
  start_framework ();
  GstPlugin *plugin = gst_registry_find_plugin (gst_registry_get (), "python");
  ASSERT_NE (plugin, nullptr);
  ASSERT_TRUE (gst_plugin_is_loaded (plugin));
  gst_object_unref (plugin);

  ASSERT_TRUE (Py_IsInitialized ());
  EXPECT_FALSE (PyGILState_Check ()); // the lock was given back

  PyGILState_STATE state = PyGILState_Ensure ();
  PyObject *gst = PyImport_ImportModule ("gi.repository.Gst");
  ASSERT_NE (gst, nullptr);
  PyObject *published = PyObject_GetAttrString (gst, "__plugin__");
  ASSERT_NE (published, nullptr);
  PyObject *name = PyObject_CallMethod (published, "get_name", nullptr);
  ASSERT_NE (name, nullptr);
  // The UTF-8 buffer belongs to name, so it is compared before the reference is dropped.
  EXPECT_STREQ (PyUnicode_AsUTF8 (name), "python");
  Py_DECREF (name);
  Py_DECREF (published);
  Py_DECREF (gst);
  PyGILState_Release (state);
}

TEST_F (PythonLoader, HostInterpreterKeepsItsLockAndGetsNoPluginAttribute)
{
  write_file (python + "/counter.py", kCounterElement);
  // Has to precede start_framework, so that plugin_init finds Python running and uses the
  // PyGILState_Ensure and PyGILState_Release pair. This thread holds the lock from here on; the
  // argument 0 leaves Python's signal handlers uninstalled.
  Py_InitializeEx (0);
  start_framework ();

  EXPECT_TRUE (factory_exists ("pycounter"));
  EXPECT_TRUE (PyGILState_Check ()); // still the host's

  // No PyGILState_Ensure is needed, since this thread still holds the lock.
  PyObject *gst = PyImport_ImportModule ("gi.repository.Gst");
  ASSERT_NE (gst, nullptr);
  // publish_plugin is skipped when we_initialized is FALSE, so the module has no such attribute.
  EXPECT_FALSE (PyObject_HasAttrString (gst, "__plugin__"));
  Py_DECREF (gst);
}

} // namespace
