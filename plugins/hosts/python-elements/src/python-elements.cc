/* The media framework's plug-in "python": it starts Python and PyGObject in
 * the process, then registers every element that a Python file of the
 * Python plug-in folders declares in its "__gstelementfactory__" tuple.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <pygobject.h>

#include <gmodule.h>
#include <gst/gst.h>

G_BEGIN_DECLS

/* Published for the Python side of the framework's bindings. */
G_MODULE_EXPORT extern PyObject *_PyGstElement_Type;
PyObject *_PyGstElement_Type = NULL;

G_END_DECLS

GST_DEBUG_CATEGORY_STATIC (pyplugindebug);
#define GST_CAT_DEFAULT pyplugindebug

#ifndef PYTHON_PLUGIN_DIR
#error "PYTHON_PLUGIN_DIR names the installed Python element folder"
#endif

namespace {

/* Prints the pending Python error, if any, and clears it. */
static void
print_python_error (void)
{
  if (PyErr_Occurred ())
    PyErr_Print ();
  PyErr_Clear ();
}

/* Imports the module @name and registers the element class that its
 * "__gstelementfactory__" names.  A failing file is logged and skipped. */
void
load_python_file (GstPlugin *plugin, const gchar *name)
{
  GST_DEBUG ("loading plugin %s", name);

  PyObject *main_module = PyImport_AddModule ("__main__");
  if (main_module == NULL)
    {
      GST_WARNING ("Could not get __main__, ignoring plugin %s", name);
      print_python_error ();
      return;
    }

  PyObject *main_locals = PyModule_GetDict (main_module);
  PyObject *module = PyImport_ImportModuleLevel (name, main_locals, main_locals, NULL, 0);
  if (module == NULL)
    {
      GST_DEBUG ("Could not load module, ignoring plugin %s", name);
      print_python_error ();
      return;
    }

  PyObject *factory = PyObject_GetAttrString (module, "__gstelementfactory__");
  if (factory == NULL)
    {
      GST_DEBUG ("python file doesn't contain __gstelementfactory__");
      PyErr_Clear ();
      Py_DECREF (module); /* the module stays in sys.modules */
      return;
    }

  /* Gives the file up once its factory is read. */
  auto give_up = [&] () {
    print_python_error ();
    Py_DECREF (factory);
    Py_DECREF (module);
  };

  const gchar *element_name = NULL;
  unsigned int rank = 0;
  PyObject *klass = NULL;
  if (!PyArg_ParseTuple (factory, "sIO", &element_name, &rank, &klass))
    {
      GST_WARNING ("__gstelementfactory__ isn't correctly formatted");
      give_up ();
      return;
    }

  if (!PyType_Check (klass) || !PyObject_IsSubclass (klass, (PyObject *) &PyGObject_Type))
    {
      GST_WARNING ("the class provided isn't a subclass of GObject.Object");
      give_up ();
      return;
    }

  GType gtype = pyg_type_from_object (klass);
  if (!g_type_is_a (gtype, GST_TYPE_ELEMENT))
    {
      GST_WARNING ("the class provided isn't a subclass of Gst.Element");
      give_up ();
      return;
    }

  GST_INFO ("Valid plugin");
  gst_element_register (plugin, element_name, rank, gtype);
  Py_DECREF (factory);
  Py_DECREF (module);
}

/* Loads every "*.py" file of @path; FALSE when the folder cannot be read. */
gboolean
load_python_dir (GstPlugin *plugin, const gchar *path)
{
  GError *error = NULL;
  GDir *dir = g_dir_open (path, 0, &error);
  if (dir == NULL)
    {
      GST_DEBUG ("Couldn't open Python plugin dir: %s", error->message);
      g_clear_error (&error);
      return FALSE;
    }

  const gchar *file;
  while ((file = g_dir_read_name (dir)) != NULL)
    {
      if (!g_str_has_suffix (file, ".py"))
        continue;
      gsize len = strlen (file) - 3;
      if (len == 0)
        continue;
      gchar *module_name = g_strndup (file, len);
      load_python_file (plugin, module_name);
      g_free (module_name);
    }
  g_dir_close (dir);
  return TRUE;
}

/* Puts @path first on sys.path, then loads its Python files. */
void
load_python_path (GstPlugin *plugin, const gchar *path)
{
  PyObject *sys_path = PySys_GetObject ("path"); /* borrowed */
  PyObject *entry = PyUnicode_FromString (path);
  if (sys_path != NULL && entry != NULL)
    PyList_Insert (sys_path, 0, entry);
  Py_XDECREF (entry);
  PyErr_Clear ();
  load_python_dir (plugin, path);
}

/* Loads the "python" folder below every element of the search path @list. */
void
load_search_path (GstPlugin *plugin, const gchar *list)
{
  gchar **parts = g_strsplit (list, G_SEARCHPATH_SEPARATOR_S, 0);
  for (gchar **p = parts; *p != NULL; p++)
    {
      if (**p == '\0')
        continue;
      gchar *dir = g_build_filename (*p, "python", NULL);
      load_python_path (plugin, dir);
      g_free (dir);
    }
  g_strfreev (parts);
}

/* Makes sure libpython's symbols are visible to the Python extension
 * modules that PyGObject loads: the framework opens plug-ins with local
 * binding, so the library this plug-in links is not enough. */
gboolean
ensure_libpython (void)
{
  GST_LOG ("Checking to see if libpython is already loaded");
  gpointer none = NULL;
  GModule *self = g_module_open (NULL, G_MODULE_BIND_LOCAL);
  if (self != NULL)
    {
      if (!g_module_symbol (self, "_Py_NoneStruct", &none))
        none = NULL;
      g_module_close (self);
    }
  if (none != NULL)
    {
      GST_LOG ("libpython is already loaded");
      return TRUE;
    }

  GST_LOG ("loading libpython");
  GModule *libpython = g_module_open (PYTHON_LIBRARY_NAME, (GModuleFlags) 0);
  if (libpython == NULL)
    {
      g_critical ("Couldn't g_module_open libpython. Reason: %s", g_module_error ());
      return FALSE;
    }
  g_module_make_resident (libpython);
  return TRUE;
}

/* Publishes Gst.Element and the plug-in object on the bindings' module;
 * only when this plug-in started Python. */
gboolean
publish_plugin (PyObject *gst, GstPlugin *plugin)
{
  PyObject *dict = PyModule_GetDict (gst); /* borrowed */
  if (dict == NULL)
    {
      g_critical ("gi.repository.Gst is no dict");
      return FALSE;
    }

  PyObject *introspection = PyObject_GetAttrString (gst, "_introspection_module");
  PyObject *idict = introspection ? PyObject_GetAttrString (introspection, "__dict__") : NULL;
  PyObject *element = idict ? PyMapping_GetItemString (idict, "Element") : NULL;
  Py_XDECREF (idict);
  Py_XDECREF (introspection);
  if (element == NULL)
    {
      PyErr_Clear ();
      g_critical ("Could not get Gst.Element");
      return FALSE;
    }
  Py_XDECREF (_PyGstElement_Type);
  _PyGstElement_Type = element;

  PyObject *wrapped = pygobject_new (G_OBJECT (plugin));
  if (wrapped == NULL || PyModule_AddObject (gst, "__plugin__", wrapped) != 0)
    {
      Py_XDECREF (wrapped);
      PyErr_Clear ();
      g_critical ("Couldn't set __plugin__ attribute");
      return FALSE;
    }
  return TRUE;
}

/* Prints and clears the pending Python error, and reports @what as critical:
 * the set-up cannot go on.  */
static gboolean
init_failed (const char *what)
{
  print_python_error ();
  g_critical ("%s", what);
  return FALSE;
}

/* Imports PyGObject and the framework's bindings; the interpreter lock is
 * held. */
gboolean
set_up_python (GstPlugin *plugin, gboolean we_initialized)
{
  GST_LOG ("initializing pygobject");
  PyObject *gobject = pygobject_init (3, 0, 0);
  if (gobject == NULL)
    return init_failed ("pygobject initialization failed");
  Py_DECREF (gobject);

  PyObject *gi = PyImport_ImportModule ("gi");
  if (gi == NULL)
    return init_failed ("can't find gi");
  PyObject *result = PyObject_CallMethod (gi, "require_version", "ss", "Gst", "1.0");
  Py_XDECREF (result);
  Py_DECREF (gi);
  PyErr_Clear ();

  PyObject *gst = PyImport_ImportModule ("gi.repository.Gst");
  if (gst == NULL)
    return init_failed ("can't find gi.repository.Gst");

  gboolean ok = !we_initialized || publish_plugin (gst, plugin);
  Py_DECREF (gst);
  if (!ok)
    return FALSE;

  const gchar *plugin_path = g_getenv ("GST_PLUGIN_PATH");
  if (plugin_path != NULL)
    {
      GST_DEBUG ("GST_PLUGIN_PATH set to %s", plugin_path);
      load_search_path (plugin, plugin_path);
    }
  const gchar *system_path = g_getenv ("GST_PLUGIN_SYSTEM_PATH");
  if (system_path != NULL)
    {
      GST_DEBUG ("GST_PLUGIN_SYSTEM_PATH set to %s", system_path);
      load_search_path (plugin, system_path);
    }
  else
    {
      GST_DEBUG ("GST_PLUGIN_SYSTEM_PATH not set");
      gchar *home = g_build_filename (g_get_home_dir (), ".gstreamer-1.0", "plugins", "python", NULL);
      load_python_path (plugin, home);
      g_free (home);
      load_python_path (plugin, PYTHON_PLUGIN_DIR);
    }
  return TRUE;
}

gboolean
plugin_init (GstPlugin *plugin)
{
  GST_DEBUG_CATEGORY_INIT (pyplugindebug, "pyplugin", 0, "Python plugin loader");

  gst_plugin_add_dependency_simple (plugin,
      "HOME/.gstreamer-1.0/plugins/python:"
      "GST_PLUGIN_SYSTEM_PATH/python:GST_PLUGIN_PATH/python",
      PYTHON_PLUGIN_DIR ":HOME/.gstreamer-1.0/plugins/python:"
                        "GST_PLUGIN_SYSTEM_PATH/python:GST_PLUGIN_PATH/python",
      NULL, GST_PLUGIN_DEPENDENCY_FLAG_NONE);

  if (!ensure_libpython ())
    return FALSE;

  gboolean we_initialized = FALSE;
  PyGILState_STATE state = PyGILState_LOCKED;
  if (Py_IsInitialized ())
    {
      GST_LOG ("python was already initialized");
      state = PyGILState_Ensure ();
    }
  else
    {
      GST_LOG ("python wasn't initialized");
      Py_Initialize ();
      we_initialized = TRUE;
    }

  gboolean ok = set_up_python (plugin, we_initialized);

  /* The lock goes back on every path, so that a failed set-up does not
   * leave the host's other threads locked out of Python. */
  if (we_initialized)
    PyEval_SaveThread ();
  else
    PyGILState_Release (state);
  return ok;
}

} // namespace

/* The descriptor the framework reads from the plug-in file. */
G_BEGIN_DECLS
GST_PLUGIN_EXPORT extern const GstPluginDesc gst_plugin_desc;
const GstPluginDesc gst_plugin_desc = {
  1,
  12,
  "python",
  "loader for plugins written in python",
  plugin_init,
  "1.12.0",
  "LGPL",
  "python-element-loader",
  "Python element loader",
  "kez-system",
  NULL,
  GST_PADDING_INIT,
};
G_END_DECLS
