/* kez.LazyString: a string in the program's memory described by address,
   length, encoding and type, read only when printed.  */
#include "python-internal.h"
#include "utils.h"
#include "value.h"

struct lazy_string_object
{
  PyObject_HEAD CORE_ADDR address;
  char *encoding;
  long length;
  /* A kez.Type rather than the bare type, so that the type is copied
     with the other types of Python when its object file goes.  */
  PyObject *type;
};

PyTypeObject lazy_string_object_type;

PyObject *
py_lazy_string_new (CORE_ADDR address, long length, const char *encoding,
		    struct type *type)
{
  if (address == 0 && length != 0)
    {
      PyErr_SetString (py_exc_memory_error,
		       "Cannot create a lazy string with address 0x0, and a "
		       "non-zero length.");
      return nullptr;
    }
  if (type == nullptr)
    {
      PyErr_SetString (PyExc_RuntimeError,
		       "A lazy string's type cannot be NULL.");
      return nullptr;
    }
  struct lazy_string_object *obj
    = PyObject_New (struct lazy_string_object, &lazy_string_object_type);
  if (obj == nullptr)
    return nullptr;
  obj->type = type_to_py_type (type);
  if (obj->type == nullptr)
    {
      obj->encoding = nullptr;
      Py_DECREF (obj);
      return nullptr;
    }
  obj->address = address;
  obj->length = length;
  obj->encoding = (encoding != nullptr && *encoding != '\0')
		    ? mem_strdup (encoding)
		    : nullptr;
  return (PyObject *) obj;
}

int
py_lazy_string_check (PyObject *obj)
{
  return PyObject_TypeCheck (obj, &lazy_string_object_type);
}

void
py_lazy_string_extract (PyObject *obj, CORE_ADDR *address, struct type **type,
			long *length, char **encoding)
{
  kez_assert (py_lazy_string_check (obj));
  struct lazy_string_object *lazy = (struct lazy_string_object *) obj;
  *address = lazy->address;
  *type = py_type_unwrap (lazy->type);
  *length = lazy->length;
  *encoding
    = lazy->encoding != nullptr ? mem_strdup (lazy->encoding) : nullptr;
}

static void
stpy_dealloc (PyObject *self)
{
  struct lazy_string_object *obj = (struct lazy_string_object *) self;
  mem_free (obj->encoding);
  Py_XDECREF (obj->type);
  Py_TYPE (self)->tp_free (self);
}

static PyObject *
stpy_get_address (PyObject *self, void *)
{
  return py_from_uint64 (((struct lazy_string_object *) self)->address);
}

static PyObject *
stpy_get_length (PyObject *self, void *)
{
  return PyLong_FromLong (((struct lazy_string_object *) self)->length);
}

static PyObject *
stpy_get_encoding (PyObject *self, void *)
{
  const char *encoding = ((struct lazy_string_object *) self)->encoding;
  if (encoding == nullptr)
    Py_RETURN_NONE;
  return PyUnicode_FromString (encoding);
}

static PyObject *
stpy_get_type (PyObject *self, void *)
{
  return type_to_py_type (
    py_type_unwrap (((struct lazy_string_object *) self)->type));
}

static PyObject *
stpy_convert_to_value (PyObject *self, PyObject *)
{
  struct lazy_string_object *obj = (struct lazy_string_object *) self;
  if (obj->address == 0)
    {
      PyErr_SetString (py_exc_memory_error,
		       "Cannot create a value from NULL.");
      return nullptr;
    }
  PyObject *result = nullptr;
  if (!py_guarded ([&] () {
	struct type *type = py_type_unwrap (obj->type);
	result
	  = value_to_py_value (value_at_address_lazy (type, obj->address));
      }))
    return nullptr;
  return result;
}

static PyMethodDef lazy_string_object_methods[] = {
  { "value", stpy_convert_to_value, METH_NOARGS,
    "Create a (lazy) value that contains a pointer to the string." },
  { nullptr, nullptr, 0, nullptr },
};

static PyGetSetDef lazy_string_object_getset[] = {
  { "address", stpy_get_address, nullptr, "Address of the string.", nullptr },
  { "encoding", stpy_get_encoding, nullptr, "Encoding of the string.",
    nullptr },
  { "length", stpy_get_length, nullptr, "Length of the string.", nullptr },
  { "type", stpy_get_type, nullptr, "Type associated with the string.",
    nullptr },
  { nullptr, nullptr, nullptr, nullptr, nullptr },
};

int
py_lazy_string_types_init (void)
{
  py_type_init (&lazy_string_object_type, "kez.LazyString",
		sizeof (struct lazy_string_object));
  PyTypeObject *t = &lazy_string_object_type;
  t->tp_dealloc = stpy_dealloc;
  t->tp_flags = Py_TPFLAGS_DEFAULT;
  t->tp_doc = "KEZ lazy string object";
  t->tp_methods = lazy_string_object_methods;
  t->tp_getset = lazy_string_object_getset;
  return py_type_register (t, "LazyString");
}
