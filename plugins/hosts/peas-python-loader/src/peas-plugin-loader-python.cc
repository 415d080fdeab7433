/* The plug-in library's loader for plug-ins written in Python.  The native
 * half starts Python and PyGObject and keeps the interpreter lock rules; the
 * policy (finding, importing and caching modules and classes) lives in the
 * internal script, whose hooks it calls by name.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <pygobject.h>

#include <gmodule.h>
#include <libpeas/peas.h>

#include "peas-plugin-loader-abi.h"

// Connects the plug-in library's loader vtable to Python. Initialisation starts or joins the
// interpreter, runs the embedded script in a fresh module and keeps the script's hooks object; the
// load, unload, extension and collection entries then take the interpreter lock and go through
// run_hook. A loaded module is kept in the plug-in record's loader_data slot, which the extension
// calls read and unload clears. Finalisation runs the exit hook, drops the module and shuts Python
// down only if this loader started it.
#define INTERNAL_SCRIPT_NAME "peas-python-internal.py"
#define INTERNAL_SCRIPT_PATH \
  "/org/vevoz/libpeas/loaders/python" G_STRINGIFY (PYTHON_MAJOR_DIGIT) "/internal.py"

extern "C" GResource *peas_python_get_resource (void);

G_BEGIN_DECLS

typedef struct {
  PeasPluginLoader parent;
} PeasPluginLoaderPython;

typedef struct {
  PeasPluginLoaderClass parent_class;
} PeasPluginLoaderPythonClass;

GType peas_plugin_loader_python_get_type (void);
G_MODULE_EXPORT void peas_register_types (PeasObjectModule *module);

G_END_DECLS

namespace {

// The first flag tells finalize that the script's hooks are not there to call; the second that
// this loader started the interpreter and so has to end it.
enum {
  FLAG_INIT_FAILED = 1 << 0,
  FLAG_MUST_FINALIZE_PYTHON = 1 << 1,
};

struct PeasPluginLoaderPythonPrivate {
  // Set only when this loader started Python and initialisation succeeded; it is the thread state
  // that finalize needs to take the lock back.
  PyThreadState *py_thread_state;
  int n_loaded_plugins;
  unsigned int flags;
};

/* The internal module and what the loader takes from it; one per process,
 * like the interpreter. */
PyObject *internal_module = NULL;
// Both are references of their own, taken after the script has run and dropped by
// destroy_internal_module.
PyObject *internal_hooks = NULL;
PyObject *FailedError = NULL;

} // namespace

// The macro declares static init and class_init functions at global scope, so their definitions
// stand after the unnamed namespace is closed; inside it they would be different functions. It
// also generates the private-data accessor that get_priv uses.
G_DEFINE_TYPE_WITH_PRIVATE (PeasPluginLoaderPython, peas_plugin_loader_python, PEAS_TYPE_PLUGIN_LOADER)

namespace {

PeasPluginLoaderPythonPrivate *
get_priv (PeasPluginLoader *loader)
{
  return static_cast<PeasPluginLoaderPythonPrivate *> (
      peas_plugin_loader_python_get_instance_private ((PeasPluginLoaderPython *) loader));
}

/* The head of the plug-in record, or NULL when the library lays it out
 * differently from what this loader was built for. */
PeasPluginInfoHead *
info_head (PeasPluginInfo *info)
{
  PeasPluginInfoHead *head = reinterpret_cast<PeasPluginInfoHead *> (info);
  // The public getter serves as the reference: if the field at the assumed offset does not hold
  // the same pointer, the layout differs. Callers then give up before touching loader_data.
  if (head->module_dir != peas_plugin_info_get_module_dir (info))
    {
      g_critical ("The plug-in record of this plug-in library is not laid out as the Python loader expects");
      return NULL;
    }
  return head;
}

/* hooks.failed: reports @message and raises FailedError, so that the
 * native side knows the failure has been reported already. */
PyObject *
failed_fn (PyObject *, PyObject *args)
{
  const char *message;
  if (!PyArg_ParseTuple (args, "s:Hooks.failed", &message))
    return NULL;

  // The message belongs to the Python string, so trailing white space is cut from a copy: "no
  // module\n" is logged and raised as "no module".
  gchar *clean = g_strchomp (g_strdup (message));
  g_warning ("%s", clean);
  PyErr_SetString (FailedError, clean);
  g_free (clean);
  return NULL;
}

// Has to be static, since the function object made from it in run_internal_script keeps a pointer
// to it.
PyMethodDef failed_method_def = {
  "failed",
  (PyCFunction) failed_fn,
  METH_VARARGS | METH_STATIC,
  "Prints warning and raises an Exception",
};

/* Calls hooks.call (@name, args, @return_type); NULL for None and for
 * failures, which are reported here or were reported by the script. */
PyObject *
run_hook (const gchar *name, PyTypeObject *return_type, const gchar *format, ...)
{
  PyObject *args;
  if (format == NULL)
    args = PyTuple_New (0);
  else
    {
      va_list ap;
      va_start (ap, format);
      args = Py_VaBuildValue (format, ap);
      va_end (ap);
    }

  PyObject *result = NULL;
  if (args != NULL)
    {
      // A hook with no expected type is one that should return None, so NoneType is passed on.
      if (return_type == NULL)
        return_type = Py_TYPE (Py_None);
      result = PyObject_CallMethod (internal_hooks, "call", "(sOO)", name, args, (PyObject *) return_type);
      Py_DECREF (args);
    }

  // Also covers arguments that could not be built, since that leaves an exception pending too.
  // FailedError means that failed_fn has already logged the message, so it is only cleared;
  // anything else is logged and printed here. Either way no exception is left pending for the next
  // Python call.
  if (PyErr_Occurred ())
    {
      if (FailedError != NULL && PyErr_ExceptionMatches (FailedError))
        PyErr_Clear ();
      else
        {
          g_warning ("Failed to run internal Python hook 'call'");
          PyErr_Print ();
        }
      Py_CLEAR (result);
    }

  // None arrives as a reference like any other result and has to be released before it is turned
  // into NULL.
  if (result == Py_None)
    Py_CLEAR (result);
  return result;
}

// Also used on a half-finished set-up, so each pointer may still be NULL. The caller holds the
// interpreter lock.
void
destroy_internal_module (void)
{
  Py_CLEAR (internal_hooks);
  Py_CLEAR (FailedError);
  if (internal_module != NULL)
    {
      // Functions defined by the script refer to this dictionary as their globals, and it refers
      // to them; emptying it breaks those cycles, which dropping the module alone would not.
      PyObject *dict = PyModule_GetDict (internal_module);
      if (dict != NULL)
        PyDict_Clear (dict);
      Py_CLEAR (internal_module);
    }
}

/* Adds @value (a new reference, which is consumed) to @dict as @key. */
gboolean
add_attribute (PyObject *dict, const char *key, PyObject *value)
{
  // Takes NULL so that a failed conversion can be passed straight in and shows up as an ordinary
  // failure.
  if (value == NULL)
    return FALSE;
  int rc = PyDict_SetItemString (dict, key, value);
  Py_DECREF (value);
  return rc == 0;
}

// Needs a label named fail in the calling function. The condition's text goes into the warning,
// which therefore shows the step that failed.
#define SETUP_CHECK(cond)                                                      \
  G_STMT_START                                                                 \
  {                                                                            \
    if (!(cond))                                                               \
      {                                                                        \
        g_warning ("Setting up the internal Python module failed: %s", #cond); \
        goto fail;                                                             \
      }                                                                        \
  }                                                                            \
  G_STMT_END

/* Builds "libpeas-internal", runs the internal script in it and keeps its
 * hooks and FailedError. */
gboolean
run_internal_script (gboolean already_initialized)
{
  // Declared and set to NULL up front, because C++ does not let a goto jump over an initialisation
  // and the shared clean-up tests each of them.
  PyObject *builtins = NULL;
  GBytes *script = NULL;
  PyObject *code = NULL;
  PyObject *dict = NULL;
  PyObject *result = NULL;
  PyObject *failed = NULL;
  const gchar *prgname = g_get_prgname ();
  gboolean ok = FALSE;

  builtins = PyImport_ImportModule ("builtins");
  SETUP_CHECK (builtins != NULL);

  script = g_resource_lookup_data (
      peas_python_get_resource (), INTERNAL_SCRIPT_PATH, G_RESOURCE_LOOKUP_FLAGS_NONE, NULL);
  SETUP_CHECK (script != NULL);

  /* Resource data ends in a NUL byte. */
  code = Py_CompileStringExFlags (
      (const char *) g_bytes_get_data (script, NULL), INTERNAL_SCRIPT_NAME, Py_file_input, NULL, -1);
  SETUP_CHECK (code != NULL);

  internal_module = PyModule_New ("libpeas-internal");
  SETUP_CHECK (internal_module != NULL);
  dict = PyModule_GetDict (internal_module);
  SETUP_CHECK (dict != NULL);

  // The script runs with this dictionary as its globals, so all the names it may read have to be
  // in place before it is evaluated.
  SETUP_CHECK (add_attribute (dict, "__file__", PyUnicode_FromString (INTERNAL_SCRIPT_NAME)));
  // add_attribute consumes one reference and the clean-up below drops another, so a second one is
  // needed.
  Py_INCREF (builtins);
  SETUP_CHECK (add_attribute (dict, "__builtins__", builtins));
  SETUP_CHECK (add_attribute (dict, "ALREADY_INITIALIZED", PyBool_FromLong (already_initialized)));
  SETUP_CHECK (add_attribute (dict, "PRGNAME", PyUnicode_FromString (prgname != NULL ? prgname : "")));
  SETUP_CHECK (add_attribute (dict, "PEAS_PYEXECDIR", PyUnicode_FromString (PEAS_PYEXECDIR)));
  SETUP_CHECK (add_attribute (dict, "GETTEXT_PACKAGE", PyUnicode_FromString ("libpeas")));
  SETUP_CHECK (add_attribute (dict, "PEAS_LOCALEDIR", PyUnicode_FromString (PEAS_LOCALEDIR)));

  result = PyEval_EvalCode (code, dict, dict);
  if (result == NULL)
    {
      g_warning ("Failed to run internal Python code");
      goto fail;
    }

  // The lookup gives a borrowed reference; it becomes the loader's own only after the check, and
  // clean-up before that point finds NULL.
  internal_hooks = PyDict_GetItemString (dict, "hooks");
  SETUP_CHECK (internal_hooks != NULL);
  Py_INCREF (internal_hooks);

  FailedError = PyDict_GetItemString (dict, "FailedError");
  SETUP_CHECK (FailedError != NULL);
  Py_INCREF (FailedError);

  // Added after the script has run, because the hooks object does not exist earlier. The script
  // reports failures through this method.
  failed = PyCFunction_NewEx (&failed_method_def, internal_module, NULL);
  SETUP_CHECK (failed != NULL);
  SETUP_CHECK (PyObject_SetAttrString (internal_hooks, "failed", failed) == 0);

  ok = TRUE;

// Success passes through here as well: the temporaries go in both cases, the module and its hooks
// only on failure.
fail:
  if (!ok)
    destroy_internal_module ();
  Py_XDECREF (failed);
  Py_XDECREF (result);
  Py_XDECREF (code);
  if (script != NULL)
    g_bytes_unref (script);
  Py_XDECREF (builtins);
  return ok;
}

gboolean
python_version_is_supported (void)
{
  PyObject *hexversion = PySys_GetObject ("hexversion"); /* borrowed */
  if (hexversion == NULL || !PyLong_Check (hexversion))
    return FALSE;
  long version = PyLong_AsLong (hexversion);
#if PYTHON_MAJOR_DIGIT >= 3
  // The major version is the top byte of hexversion, so every 2.x value is at most 0x2FFFFFF,
  // while Python 3.11.4, for example, gives 0x030B04F0 and passes.
  return version > 0x2FFFFFF;
#else
  return version <= 0x2FFFFFF;
#endif
}

// Leaves the interpreter lock released on success, so that later entries can take it from
// whichever thread they run on. On failure with an interpreter started here, the lock stays with
// this thread, and finalize relies on that.
gboolean
peas_plugin_loader_python_initialize (PeasPluginLoader *loader)
{
  PeasPluginLoaderPythonPrivate *priv = get_priv (loader);
  PyGILState_STATE state = PyGILState_LOCKED;
  // Has to be read before Python is started below, as it decides who owns the interpreter and how
  // the lock is given back.
  gboolean already_initialized = Py_IsInitialized ();

  if (already_initialized)
    state = PyGILState_Ensure ();
  else
    {
      // The zero argument keeps Python from installing its signal handlers, so the host program's
      // own stay in force.
      Py_InitializeEx (0);
      priv->flags |= FLAG_MUST_FINALIZE_PYTHON;
    }

  if (!python_version_is_supported ())
    {
      g_critical ("Attempting to mix incompatible Python versions");
      goto python_init_error;
    }

  {
    // Fills in the function table behind the pyg_ calls, so none of them may come before it. The
    // block keeps the variable's initialisation out of the path of the jumps to the error label.
    PyObject *gobject = pygobject_init (3, 2, 0);
    if (gobject == NULL || PyErr_Occurred ())
      {
        Py_XDECREF (gobject);
        g_warning ("Error initializing Python Plugin Loader: PyGObject initialization failed");
        goto python_init_error;
      }
    Py_DECREF (gobject);
  }

  /* Python 3.7 and later set up their thread support at start-up. */
#if PY_VERSION_HEX < 0x03070000
  PyEval_InitThreads ();
#endif
  if (already_initialized)
    pyg_disable_warning_redirections ();

  if (!run_internal_script (already_initialized))
    goto python_init_error;

  // Starting Python left this thread holding the lock. Saving the thread state releases it and
  // keeps what finalize needs; in a joined interpreter the matching release is enough.
  if (priv->flags & FLAG_MUST_FINALIZE_PYTHON)
    priv->py_thread_state = PyEval_SaveThread ();
  else
    PyGILState_Release (state);
  return TRUE;

python_init_error:
  if (PyErr_Occurred ())
    PyErr_Print ();
  g_warning (
      "Please check the installation of all the Python related packages required by libpeas and try again");
  if (already_initialized)
    PyGILState_Release (state);
  priv->flags |= FLAG_INIT_FAILED;
  return FALSE;
}

// The module reference returned by the hook moves into loader_data, and unload drops it. Only
// successful loads are counted, so unload must be called just for those.
gboolean
peas_plugin_loader_python_load (PeasPluginLoader *loader, PeasPluginInfo *info)
{
  PeasPluginLoaderPythonPrivate *priv = get_priv (loader);
  PeasPluginInfoHead *head = info_head (info);
  if (head == NULL)
    return FALSE;

  PyGILState_STATE state = PyGILState_Ensure ();
  PyObject *module = run_hook ("load", &PyModule_Type, "(sss)", head->filename,
      peas_plugin_info_get_module_dir (info), peas_plugin_info_get_module_name (info));
  if (module != NULL)
    {
      head->loader_data = module;
      priv->n_loaded_plugins++;
    }
  PyGILState_Release (state);
  return module != NULL;
}

void
peas_plugin_loader_python_unload (PeasPluginLoader *loader, PeasPluginInfo *info)
{
  PeasPluginLoaderPythonPrivate *priv = get_priv (loader);
  PeasPluginInfoHead *head = info_head (info);
  if (head == NULL)
    return;

  PyGILState_STATE state = PyGILState_Ensure ();
  // With two plug-ins loaded the count goes from 2 to 1 without a call, then from 1 to 0, which
  // runs the hook. The last module is still referenced at that point, as its slot is cleared
  // afterwards.
  if (--priv->n_loaded_plugins == 0)
    {
      PyObject *result = run_hook ("all_plugins_unloaded", NULL, NULL);
      Py_XDECREF (result);
    }
  Py_CLEAR (*reinterpret_cast<PyObject **> (&head->loader_data));
  PyGILState_Release (state);
}

/* The Python class of the plug-in's module that implements @exten_type;
 * the caller holds the interpreter lock. */
GType
find_python_extension_type (GType exten_type, PyObject *module)
{
  // The "N" in the format hands the new type wrapper's reference over to the tuple, while "O"
  // leaves the module's reference with the plug-in record.
  PyObject *py_type
      = run_hook ("find_extension_type", &PyType_Type, "(NO)", pyg_type_wrapper_new (exten_type), module);
  if (py_type == NULL)
    return G_TYPE_INVALID;

  GType the_type = pyg_type_from_object (py_type);
  Py_DECREF (py_type);
  // A conversion that failed may leave an exception behind; it is dropped here and the type check
  // below reports the failure instead.
  PyErr_Clear ();

  g_return_val_if_fail (g_type_is_a (the_type, exten_type), G_TYPE_INVALID);
  return the_type;
}

gboolean
peas_plugin_loader_python_provides_extension (PeasPluginLoader *, PeasPluginInfo *info, GType exten_type)
{
  PeasPluginInfoHead *head = info_head (info);
  // An empty slot means that no module is loaded, so there is nothing to search.
  if (head == NULL || head->loader_data == NULL)
    return FALSE;

  PyGILState_STATE state = PyGILState_Ensure ();
  GType the_type = find_python_extension_type (exten_type, (PyObject *) head->loader_data);
  PyGILState_Release (state);
  return the_type != G_TYPE_INVALID;
}

PeasExtension *
peas_plugin_loader_python_create_extension (PeasPluginLoader *, PeasPluginInfo *info, GType exten_type,
    guint n_parameters, PeasLoaderParameter *parameters)
{
  PeasPluginInfoHead *head = info_head (info);
  if (head == NULL || head->loader_data == NULL)
    return NULL;

  PyGILState_STATE state = PyGILState_Ensure ();
  GObject *object = NULL;
  GType the_type = find_python_extension_type (exten_type, (PyObject *) head->loader_data);
  if (the_type != G_TYPE_INVALID)
    {
      // One element more than needed, so that neither stack array has size zero when there are no
      // parameters.
      const char **names = g_newa (const char *, n_parameters + 1);
      GValue *values = g_newa (GValue, n_parameters + 1);
      for (guint i = 0; i < n_parameters; i++)
        {
          names[i] = parameters[i].name;
          // A plain structure copy: the contents still belong to the caller's parameters, so the
          // copies are not unset here.
          values[i] = parameters[i].value;
        }
      object = g_object_new_with_properties (the_type, n_parameters, names, values);
    }

  if (object != NULL)
    {
      /* The extension owns a wrapper of its own; its Python side may need
       * the plug-in record. */
      g_object_set_qdata (
          object, g_quark_from_static_string ("peas-extension-type"), GSIZE_TO_POINTER (exten_type));

      PyObject *pyobject = pygobject_new (object);
      // The two TRUE arguments make the wrapper copy the record and own that copy, so it does not
      // depend on the caller's pointer.
      PyObject *pyinfo = pyg_boxed_new (PEAS_TYPE_PLUGIN_INFO, info, TRUE, TRUE);
      if (pyobject == NULL || pyinfo == NULL || PyObject_SetAttrString (pyobject, "plugin_info", pyinfo) != 0)
        {
          g_warning ("Failed to set 'plugin_info' for '%s'", g_type_name (the_type));
          if (PyErr_Occurred ())
            PyErr_Print ();
          // An extension without plugin_info is not handed out; clearing the pointer makes the
          // function return NULL.
          g_clear_object (&object);
        }
      Py_XDECREF (pyinfo);
      Py_XDECREF (pyobject);
    }

  PyGILState_Release (state);
  return object;
}

void
peas_plugin_loader_python_garbage_collect (PeasPluginLoader *)
{
  PyGILState_STATE state = PyGILState_Ensure ();
  PyObject *result = run_hook ("garbage_collect", NULL, NULL);
  Py_XDECREF (result);
  PyGILState_Release (state);
}

// The order matters: the exit hook and the module's removal need a running interpreter, and the
// original thread state must be back before Python is shut down.
void
peas_plugin_loader_python_finalize (GObject *object)
{
  PeasPluginLoaderPythonPrivate *priv = get_priv ((PeasPluginLoader *) object);

  // If the interpreter has already been shut down, no Python call may be made any more and only
  // the parent's finalize is left to run.
  if (Py_IsInitialized ())
    {
      g_warn_if_fail (priv->n_loaded_plugins == 0);

      // After a failed initialisation there are no hooks to call, as run_internal_script removes
      // whatever it had built.
      if (!(priv->flags & FLAG_INIT_FAILED))
        {
          PyGILState_STATE state = PyGILState_Ensure ();
          PyObject *result = run_hook ("exit", NULL, NULL);
          Py_XDECREF (result);
          destroy_internal_module ();
          PyGILState_Release (state);
        }

      if (priv->py_thread_state != NULL)
        {
          // Takes back the lock that initialize gave up, since Py_Finalize has to be called with
          // it held. After a failed start the pointer is NULL because the lock was never released.
          PyEval_RestoreThread (priv->py_thread_state);
          priv->py_thread_state = NULL;
        }

      // An interpreter that was already running belongs to the host and is left running.
      if (priv->flags & FLAG_MUST_FINALIZE_PYTHON)
        {
          if (!(priv->flags & FLAG_INIT_FAILED))
            PyGILState_Ensure ();
          Py_Finalize ();
        }
    }

  G_OBJECT_CLASS (peas_plugin_loader_python_parent_class)->finalize (object);
}

} // namespace

// Nothing to set: GObject hands out private data filled with zeros, which here means no saved
// thread state, no loaded plug-ins and no flags.
static void
peas_plugin_loader_python_init (PeasPluginLoaderPython *)
{
}

static void
peas_plugin_loader_python_class_init (PeasPluginLoaderPythonClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  PeasPluginLoaderClass *loader_class = (PeasPluginLoaderClass *) klass;

  object_class->finalize = peas_plugin_loader_python_finalize;

  GTypeQuery query;
  g_type_query (PEAS_TYPE_PLUGIN_LOADER, &query);
  // Writing the members below into a class of another size could overwrite foreign memory, so on a
  // mismatch the inherited ones stay in place.
  if (query.class_size != sizeof (PeasPluginLoaderClass))
    {
      g_critical ("The plug-in library's loader class is not laid out as the Python loader expects");
      return;
    }

  // The is_global member is not set here and keeps the value inherited from the base class.
  loader_class->initialize = peas_plugin_loader_python_initialize;
  loader_class->load = peas_plugin_loader_python_load;
  loader_class->unload = peas_plugin_loader_python_unload;
  loader_class->provides_extension = peas_plugin_loader_python_provides_extension;
  loader_class->create_extension = peas_plugin_loader_python_create_extension;
  loader_class->garbage_collect = peas_plugin_loader_python_garbage_collect;
}

void
peas_register_types (PeasObjectModule *module)
{
  /* The loader type is registered for good: the module stays loaded. */
  GModule *library = peas_object_module_get_library (module);
  if (library != NULL)
    g_module_make_resident (library);
  // Registers the Python loader as the implementation of the loader base type, which is how the
  // library finds it in this module.
  peas_object_module_register_extension_type (
      module, PEAS_TYPE_PLUGIN_LOADER, peas_plugin_loader_python_get_type ());
}
