/* kez.Function: convenience functions written in Python.  */
#include "python-internal.h"
#include "utils.h"
#include "value.h"

static PyTypeObject function_object_type;

/* Call the instance COOKIE's invoke with ARGV and return its result as a
   debugger value.  */
static struct value *
fnpy_call (struct kezarch *arch, const struct language_descriptor *language,
	   void *cookie, int argc, struct value **argv)
{
  PyObject *callable = (PyObject *) cookie;
  struct cleanup *mark = py_env_enter (arch, language);

  PyObject *args = PyTuple_New (argc);
  for (int i = 0; args != nullptr && i < argc; i++)
    {
      PyObject *value = value_to_py_value (argv[i]);
      if (value == nullptr)
	Py_CLEAR (args);
      else
	PyTuple_SET_ITEM (args, i, value);
    }
  cleanup_push_py_xdecref (args);

  PyObject *result = nullptr;
  if (args != nullptr)
    {
      if (!PyObject_HasAttrString (callable, "invoke"))
	raise_error ("No method named 'invoke' in object.");
      PyObject *invoke = PyObject_GetAttrString (callable, "invoke");
      if (invoke != nullptr)
	{
	  result = PyObject_Call (invoke, args, nullptr);
	  Py_DECREF (invoke);
	}
    }

  if (result == nullptr)
    py_raise_script_error ("convenience function");

  cleanup_push_py_decref (result);
  struct value *converted = convert_value_from_python (result);
  if (converted == nullptr)
    {
      py_report_error ();
      raise_error ("Error while executing Python code.");
    }
  cleanup_run_to (mark);
  return converted;
}

static int
fnpy_init (PyObject *self, PyObject *args, PyObject *)
{
  const char *name;
  if (!PyArg_ParseTuple (args, "s", &name))
    return -1;

  char *doc = nullptr;
  if (PyObject_HasAttrString (self, "__doc__"))
    {
      PyObject *doc_obj = PyObject_GetAttrString (self, "__doc__");
      if (doc_obj == nullptr)
	return -1;
      if (py_text_check (doc_obj))
	{
	  doc = py_object_to_host_string (doc_obj);
	  if (doc == nullptr)
	    {
	      Py_DECREF (doc_obj);
	      return -1;
	    }
	}
      Py_DECREF (doc_obj);
    }
  if (doc == nullptr)
    doc = mem_strdup ("This function is not documented.");

  /* The registration keeps the instance for the debugger's lifetime.  */
  Py_INCREF (self);
  bool added = py_guarded (
    [&] () { internal_function_add (name, doc, fnpy_call, self); });
  mem_free (doc);
  if (!added)
    {
      Py_DECREF (self);
      return -1;
    }
  return 0;
}

int
py_function_types_init (void)
{
  py_type_init (&function_object_type, "kez.Function", sizeof (PyObject));
  PyTypeObject *t = &function_object_type;
  t->tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  t->tp_doc = "KEZ function object";
  t->tp_init = fnpy_init;
  t->tp_new = PyType_GenericNew;
  return py_type_register (t, "Function");
}
