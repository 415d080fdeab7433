/* The interface designer's support for widget catalogues written in Python:
 * a catalogue names this module's glade_python_init as its init function,
 * which starts Python and PyGObject once and then imports the Python module
 * named after the catalogue, so that its widget classes exist.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <pygobject.h>

#include <gladeui/glade.h>
#include <gmodule.h>

#define PYGOBJECT_REQUIRED_MAJOR 3
#define PYGOBJECT_REQUIRED_MINOR 8
#define PYGOBJECT_REQUIRED_MICRO 0

G_BEGIN_DECLS

G_MODULE_EXPORT void glade_python_init (const gchar *name);

G_END_DECLS

namespace {

/* Set once the interpreter is ready; a failed set-up leaves it unset, so
 * that the next call tries again. */
GMutex setup_lock;
gboolean setup_done = FALSE;

/* Starts Python without its signal handlers, as "glade", with the
 * program's name as its only argument. */
gboolean
start_python (void)
{
  PyConfig config;
  PyConfig_InitPythonConfig (&config);
  config.install_signal_handlers = 0;
  config.parse_argv = 0;

  const gchar *prgname = g_get_prgname ();
  char *argv[] = { const_cast<char *> (prgname != NULL ? prgname : "") };
  PyStatus status = PyConfig_SetString (&config, &config.program_name, L"glade");
  if (!PyStatus_Exception (status))
    status = PyConfig_SetBytesArgv (&config, 1, argv);
  if (!PyStatus_Exception (status))
    status = Py_InitializeFromConfig (&config);
  PyConfig_Clear (&config);

  if (PyStatus_Exception (status))
    {
      g_warning ("Error initializing Python interpreter: %s", status.err_msg != NULL ? status.err_msg : "");
      return FALSE;
    }
  return TRUE;
}

/* Appends @dir to sys.path. */
void
append_to_path (const gchar *dir)
{
  PyObject *path = PySys_GetObject ("path"); /* borrowed */
  PyObject *entry = PyUnicode_FromString (dir);
  if (path != NULL && entry != NULL)
    PyList_Append (path, entry);
  Py_XDECREF (entry);
  PyErr_Clear ();
}

/* Imports PyGObject; the interpreter lock is held.  FALSE with the reason
 * logged. */
gboolean
import_pygobject (void)
{
  PyErr_Clear ();

  PyObject *gobject
      = pygobject_init (PYGOBJECT_REQUIRED_MAJOR, PYGOBJECT_REQUIRED_MINOR, PYGOBJECT_REQUIRED_MICRO);
  if (gobject == NULL || PyErr_Occurred ())
    g_warning ("Error initializing Python interpreter: could not import pygobject");
  else
    {
      PyObject *gi = PyImport_ImportModule ("gi");
      if (gi == NULL)
        g_warning ("Error initializing Python interpreter: could not import gi");
      else
        {
          PyObject *repository = PyImport_ImportModule ("gi.repository.GObject");
          if (repository == NULL)
            g_warning ("Error initializing Python interpreter: could not import gobject");
          Py_XDECREF (repository);
        }
      Py_XDECREF (gi);
    }
  Py_XDECREF (gobject);

  if (!PyErr_Occurred ())
    return TRUE;

  PyObject *type, *value, *traceback;
  PyErr_Fetch (&type, &value, &traceback);
  PyObject *text = value != NULL ? PyObject_Str (value) : NULL;
  const char *message = text != NULL ? PyUnicode_AsUTF8 (text) : NULL;
  g_warning ("Unable to load pygobject module >= %d.%d.%d, "
             "please make sure it is in python's path (sys.path). "
             "(use PYTHONPATH env variable to specify non default paths)\n%s",
      PYGOBJECT_REQUIRED_MAJOR, PYGOBJECT_REQUIRED_MINOR, PYGOBJECT_REQUIRED_MICRO,
      message != NULL ? message : "");
  Py_XDECREF (text);
  Py_XDECREF (type);
  Py_XDECREF (value);
  Py_XDECREF (traceback);
  PyErr_Clear ();
  return FALSE;
}

/* The first call's work; the caller holds setup_lock. */
gboolean
set_up_python (void)
{
  gboolean started_here = FALSE;
  if (!Py_IsInitialized ())
    {
      if (!start_python ())
        return FALSE;
      started_here = TRUE;
    }

  PyGILState_STATE state = PyGILState_Ensure ();
  if (!import_pygobject ())
    {
      /* Only an interpreter started here goes: the host's own stays. */
      if (started_here)
        Py_Finalize ();
      else
        PyGILState_Release (state);
      return FALSE;
    }

  pyg_disable_warning_redirections ();

  const gchar *search_path = g_getenv (GLADE_ENV_MODULE_PATH);
  if (search_path != NULL)
    append_to_path (search_path);
  const gchar *modules_dir = glade_app_get_modules_dir ();
  if (modules_dir != NULL)
    append_to_path (modules_dir);

  PyGILState_Release (state);
  return TRUE;
}

} // namespace

void
glade_python_init (const gchar *name)
{
  g_return_if_fail (name != NULL);

  g_mutex_lock (&setup_lock);
  if (!setup_done)
    setup_done = set_up_python ();
  gboolean ready = setup_done;
  g_mutex_unlock (&setup_lock);
  if (!ready)
    return;

  PyGILState_STATE state = PyGILState_Ensure ();
  PyObject *module = PyImport_ImportModule (name);
  if (module == NULL)
    PyErr_Print ();
  Py_XDECREF (module);
  PyGILState_Release (state);
}
