/* Conversions between Python objects and the debugger's strings,
   integers and addresses, and the mapping of debugger errors to Python
   exceptions.  */
#include "python-internal.h"
#include "pager.h"
#include "utils.h"
#include "charset.h"
#include "cleanups.h"
#include "value.h"

#include <climits>

// Converts text, numbers and errors between Python and the debugger, and supplies the guard under
// which Python-facing code calls the debugger. Text goes through py_text_to_unicode first and is
// then encoded in the target or host character set; the char * results are heap copies that the
// caller frees. Failure shows as a null, -1, 0 or false return with a Python exception set.
// Debugger errors caught by py_guarded become Python exceptions through py_raise_from_exception,
// while py_raise_script_error carries a Python error the other way.
int
py_text_check (PyObject *obj)
{
  return PyUnicode_Check (obj);
}

// Success returns a new reference even when the object is passed through unchanged, so callers can
// drop the result without caring where it came from.
PyObject *
py_text_to_unicode (PyObject *obj)
{
  if (PyUnicode_Check (obj))
    {
      Py_INCREF (obj);
      return obj;
    }
  PyErr_SetString (PyExc_TypeError, "Expected a string or unicode object.");
  return nullptr;
}

char *
py_unicode_encode_copy (PyObject *unicode, const char *charset)
{
  PyObject *bytes = PyUnicode_AsEncodedString (unicode, charset, nullptr);
  if (bytes == nullptr)
    return nullptr;
  // The bytes object owns the buffer, so the text must be copied before the reference is dropped.
  char *result = mem_strdup (PyBytes_AsString (bytes));
  Py_DECREF (bytes);
  return result;
}

char *
py_text_to_target_copy (PyObject *obj)
{
  PyObject *unicode = py_text_to_unicode (obj);
  if (unicode == nullptr)
    return nullptr;
  char *result = py_unicode_encode_copy (
    unicode, current_target_charset (py_current_arch));
  Py_DECREF (unicode);
  return result;
}

// A bytes object carries its own length, so embedded NUL characters survive here, unlike in the
// char * copy.
PyObject *
py_text_to_target_bytes (PyObject *obj)
{
  PyObject *unicode = py_text_to_unicode (obj);
  if (unicode == nullptr)
    return nullptr;
  PyObject *result = PyUnicode_AsEncodedString (
    unicode, current_target_charset (py_current_arch), nullptr);
  Py_DECREF (unicode);
  return result;
}

char *
py_object_to_host_string (PyObject *obj)
{
  PyObject *unicode = py_text_to_unicode (obj);
  if (unicode == nullptr)
    return nullptr;
  char *result = py_unicode_encode_copy (unicode, current_host_charset ());
  Py_DECREF (unicode);
  return result;
}

char *
py_str_copy (PyObject *obj)
{
  PyObject *text = PyObject_Str (obj);
  if (text == nullptr)
    return nullptr;
  char *result = py_object_to_host_string (text);
  Py_DECREF (text);
  return result;
}

char *
py_error_text (PyObject *type, PyObject *value)
{
  // An exception without a value is described by its type instead, so a bare ValueError yields the
  // text of the class.
  if (value != nullptr && value != Py_None)
    return py_str_copy (value);
  return py_str_copy (type);
}

/* Text from the debugger, decoded with the host character set.  */
PyObject *
py_host_string (const char *text)
{
  return PyUnicode_Decode (text, strlen (text), current_host_charset (),
			   nullptr);
}

// Quit is tested first and becomes KeyboardInterrupt, so a script sees an interrupt rather than an
// ordinary error. The "%s" format keeps a percent sign in the message from being read as a
// directive.
void
py_raise_from_exception (const struct exception_record &rec)
{
  const char *message = rec.message != nullptr ? rec.message : "";
  if (rec.reason == EXC_REASON_QUIT)
    PyErr_SetString (PyExc_KeyboardInterrupt, message);
  else if (rec.error == ERR_MEMORY)
    PyErr_Format (py_exc_memory_error, "%s", message);
  else
    PyErr_Format (py_exc_error, "%s", message);
}

// Returns 0 and stores the address, or returns -1 with an exception set and leaves *addr
// untouched.
int
py_object_to_address (PyObject *obj, CORE_ADDR *addr)
{
  if (py_value_check (obj))
    {
      struct value *value = py_value_unwrap (obj);
      CORE_ADDR result = 0;
      if (!py_guarded ([&] () { result = value_to_address (value); }))
	return -1;
      *addr = result;
      return 0;
    }
  PyObject *num = PyNumber_Long (obj);
  if (num == nullptr)
    return -1;
  unsigned long long val = PyLong_AsUnsignedLongLong (num);
  Py_DECREF (num);
  // The failure result of the conversion is also a valid address (all bits set), so only the
  // pending exception tells them apart. A negative number ends here with OverflowError.
  if (PyErr_Occurred ())
    return -1;
  *addr = val;
  return 0;
}

PyObject *
py_from_int64 (LONGEST l)
{
  return PyLong_FromLongLong (l);
}

PyObject *
py_from_uint64 (ULONGEST l)
{
  return PyLong_FromUnsignedLongLong (l);
}

int
py_to_int32 (PyObject *obj, long *result)
{
  *result = PyLong_AsLong (obj);
  // PyLong_AsLong returns -1 both for the number -1 and for failure; the pending exception
  // decides.
  if (*result == -1 && PyErr_Occurred ())
    return 0;
  /* The callers store the number in an int.  */
  if (*result < INT_MIN || *result > INT_MAX)
    {
      PyErr_SetString (PyExc_OverflowError,
		       "Python int too large to convert to C int");
      return 0;
    }
  return 1;
}

PyObject *
py_instance_dict_get (PyObject *self, void *closure)
{
  PyTypeObject *type = (PyTypeObject *) closure;
  // CLOSURE is the type itself, whose tp_dictoffset locates the dictionary slot inside the
  // instance. The dictionary is created on first access and stays owned by the instance.
  PyObject **dict = (PyObject **) ((char *) self + type->tp_dictoffset);
  if (*dict == nullptr)
    *dict = PyDict_New ();
  Py_XINCREF (*dict);
  return *dict;
}

int
py_module_add (PyObject *module, const char *name, PyObject *object)
{
  // PyModule_AddObject takes over a reference only when it succeeds. The extra one is therefore
  // given to the module or dropped on failure, and the caller's own reference is unaffected either
  // way.
  Py_INCREF (object);
  int result = PyModule_AddObject (module, name, object);
  if (result < 0)
    Py_DECREF (object);
  return result;
}

void
py_type_init (PyTypeObject *type, const char *name, Py_ssize_t size)
{
  // The type objects are static and start zeroed, so the count is set by hand before PyType_Ready
  // sees them.
  Py_SET_REFCNT (type, 1);
  type->tp_name = name;
  type->tp_basicsize = size;
}

int
py_type_register (PyTypeObject *type, const char *name)
{
  if (PyType_Ready (type) < 0)
    return -1;
  return py_module_add (py_kez_module, name, (PyObject *) type);
}

static void
py_decref_cleanup (void *obj)
{
  Py_DECREF ((PyObject *) obj);
}

static void
py_xdecref_cleanup (void *obj)
{
  Py_XDECREF ((PyObject *) obj);
}

struct cleanup *
cleanup_push_py_decref (PyObject *obj)
{
  return cleanup_push (py_decref_cleanup, obj);
}

struct cleanup *
cleanup_push_py_xdecref (PyObject *obj)
{
  return cleanup_push (py_xdecref_cleanup, obj);
}

// A true result means only that no debugger error was raised. BODY may still have stopped early
// with a Python exception pending, which callers must track themselves.
bool
py_guarded (function_view<void ()> body)
{
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    // Values that BODY creates are freed back to this mark, so one that must outlive the call has
    // to be wrapped or released inside BODY.
    struct value *mark = value_chain_mark ();
    struct cleanup *cleanups = cleanup_push_value_free_to_mark (mark);
    body ();
    cleanup_run_to (cleanups);
  });
  if (rec.reason < 0)
    {
      py_raise_from_exception (rec);
      return false;
    }
  return true;
}

/* Report a Python error raised by a script's method and turn it into a
   debugger error; WHAT names the kind of script ("command", "convenience
   function").  */
void
py_raise_script_error (const char *what)
{
  PyObject *type, *value, *traceback;
  // Fetching clears the error indicator and hands over the three references; each path below
  // either restores or drops them.
  PyErr_Fetch (&type, &value, &traceback);
  char *message = py_error_text (type, value);
  if (message == nullptr)
    {
      PyErr_Clear ();
      stdout_printf_paged ("An error occurred in a Python %s\nand then "
			   "another occurred computing the error message.\n",
			   what);
      // The failure to build the message was cleared above, so the script's original error is the
      // one reported.
      PyErr_Restore (type, value, traceback);
      py_report_error ();
      raise_error ("Error occurred in Python %s.", what);
    }
  // The raise_error calls below leave this function without returning, so the message is freed by
  // a cleanup.
  cleanup_push (mem_free, message);
  // A script raises this exception to show the user a plain message, so no Python report is
  // printed. With empty text it falls through to the general report.
  if (PyErr_GivenExceptionMatches (type, py_exc_kez_error) && *message != '\0')
    {
      Py_XDECREF (type);
      Py_XDECREF (value);
      Py_XDECREF (traceback);
      raise_error ("%s", message);
    }
  PyErr_Restore (type, value, traceback);
  py_report_error ();
  if (*message == '\0')
    raise_error ("Error occurred in Python %s.", what);
  raise_error ("Error occurred in Python %s: %s", what, message);
}
