/* kez.Symtab and kez.Symtab_and_line: source files of object files and
   source positions.  */
#include "python-internal.h"
#include "utils.h"
#include "symtab.h"
#include "source.h"
#include "block.h"
#include "objfiles.h"

struct symtab_object
{
  PyObject_HEAD struct symtab *symtab;
  struct symtab_object *prev;
  struct symtab_object *next;
};

struct sal_object
{
  PyObject_HEAD PyObject *symtab;
  struct symtab_and_line *sal;
  struct sal_object *prev;
  struct sal_object *next;
};

PyTypeObject symtab_object_type;

static PyTypeObject sal_object_type;

static const struct objfile_registry_key *stpy_objfile_data_key;
static const struct objfile_registry_key *salpy_objfile_data_key;

/* Link OBJ at the head of the list of KEY in OBJFILE; PREV and NEXT are
   the object's link fields.  */
template <typename T>
static void
list_push (struct objfile *objfile, const struct objfile_registry_key *key,
	   T *obj)
{
  obj->prev = nullptr;
  obj->next = (T *) objfile_registry_get (objfile, key);
  if (obj->next != nullptr)
    obj->next->prev = obj;
  objfile_registry_set (objfile, key, obj);
}

template <typename T>
static void
list_unlink (struct objfile *objfile, const struct objfile_registry_key *key,
	     T *obj)
{
  if (obj->prev != nullptr)
    obj->prev->next = obj->next;
  else if (objfile != nullptr)
    objfile_registry_set (objfile, key, obj->next);
  if (obj->next != nullptr)
    obj->next->prev = obj->prev;
  obj->prev = nullptr;
  obj->next = nullptr;
}

PyObject *
symtab_to_py_symtab (struct symtab *symtab)
{
  struct symtab_object *obj
    = PyObject_New (struct symtab_object, &symtab_object_type);
  if (obj == nullptr)
    return nullptr;
  obj->symtab = symtab;
  obj->prev = obj->next = nullptr;
  if (symtab != nullptr && symtab->objfile != nullptr)
    list_push (symtab->objfile, stpy_objfile_data_key, obj);
  return (PyObject *) obj;
}

struct symtab *
py_symtab_unwrap (PyObject *obj)
{
  if (!PyObject_TypeCheck (obj, &symtab_object_type))
    return nullptr;
  return ((struct symtab_object *) obj)->symtab;
}

static void
stpy_dealloc (PyObject *o)
{
  struct symtab_object *obj = (struct symtab_object *) o;
  if (obj->symtab != nullptr)
    list_unlink (obj->symtab->objfile, stpy_objfile_data_key, obj);
  Py_TYPE (obj)->tp_free (obj);
}

static void
del_objfile_symtab (struct objfile *, void *datum)
{
  struct symtab_object *obj = (struct symtab_object *) datum;
  while (obj != nullptr)
    {
      struct symtab_object *next = obj->next;
      obj->symtab = nullptr;
      obj->next = obj->prev = nullptr;
      obj = next;
    }
}

static struct symtab *
valid_symtab (PyObject *self)
{
  struct symtab *symtab = py_symtab_unwrap (self);
  if (symtab == nullptr)
    PyErr_SetString (PyExc_RuntimeError, "Symbol Table is invalid.");
  return symtab;
}

static PyObject *
stpy_str (PyObject *self)
{
  struct symtab *symtab = valid_symtab (self);
  if (symtab == nullptr)
    return nullptr;
  return py_host_string (symtab_display_filename (symtab));
}

static PyObject *
stpy_get_filename (PyObject *self, void *)
{
  return stpy_str (self);
}

static PyObject *
stpy_get_objfile (PyObject *self, void *)
{
  struct symtab *symtab = valid_symtab (self);
  if (symtab == nullptr)
    return nullptr;
  PyObject *result = objfile_to_py_objfile (symtab->objfile);
  Py_XINCREF (result);
  return result;
}

static PyObject *
stpy_fullname (PyObject *self, PyObject *)
{
  struct symtab *symtab = valid_symtab (self);
  if (symtab == nullptr)
    return nullptr;
  const char *fullname = nullptr;
  if (!py_guarded ([&] () { fullname = symtab_full_path (symtab); }))
    return nullptr;
  return py_host_string (fullname);
}

static PyObject *
stpy_is_valid (PyObject *self, PyObject *)
{
  return PyBool_FromLong (py_symtab_unwrap (self) != nullptr);
}

static PyObject *
stpy_block (PyObject *self, int which)
{
  struct symtab *symtab = valid_symtab (self);
  if (symtab == nullptr)
    return nullptr;
  const struct blockvector *bv = symtab->blockvector;
  if (bv == nullptr)
    Py_RETURN_NONE;
  return block_to_block_object (BLOCKVECTOR_BLOCK (bv, which),
				symtab->objfile);
}

static PyObject *
stpy_global_block (PyObject *self, PyObject *)
{
  return stpy_block (self, BV_GLOBAL);
}

static PyObject *
stpy_static_block (PyObject *self, PyObject *)
{
  return stpy_block (self, BV_STATIC);
}

static PyObject *
stpy_linetable (PyObject *self, PyObject *)
{
  if (valid_symtab (self) == nullptr)
    return nullptr;
  return symtab_to_linetable_object (self);
}

/* ------------------------------------------------------------------ */
/* Source positions.  */

PyObject *
sal_to_py_sal (struct symtab_and_line sal)
{
  struct sal_object *obj = PyObject_New (struct sal_object, &sal_object_type);
  if (obj == nullptr)
    return nullptr;
  obj->prev = obj->next = nullptr;
  obj->sal = nullptr;
  obj->symtab = nullptr;
  if (sal.symtab != nullptr)
    {
      obj->symtab = symtab_to_py_symtab (sal.symtab);
      if (obj->symtab == nullptr)
	{
	  Py_DECREF (obj);
	  return nullptr;
	}
    }
  else
    {
      obj->symtab = Py_None;
      Py_INCREF (Py_None);
    }
  obj->sal = (struct symtab_and_line *) mem_alloc_checked (sizeof sal);
  *obj->sal = sal;
  if (sal.symtab != nullptr && sal.symtab->objfile != nullptr)
    list_push (sal.symtab->objfile, salpy_objfile_data_key, obj);
  return (PyObject *) obj;
}

static void
salpy_dealloc (PyObject *o)
{
  struct sal_object *obj = (struct sal_object *) o;
  if (obj->sal != nullptr && obj->sal->symtab != nullptr)
    list_unlink (obj->sal->symtab->objfile, salpy_objfile_data_key, obj);
  Py_XDECREF (obj->symtab);
  mem_free (obj->sal);
  Py_TYPE (obj)->tp_free (obj);
}

static void
del_objfile_sal (struct objfile *, void *datum)
{
  struct sal_object *obj = (struct sal_object *) datum;
  while (obj != nullptr)
    {
      struct sal_object *next = obj->next;
      Py_XDECREF (obj->symtab);
      obj->symtab = Py_None;
      Py_INCREF (Py_None);
      mem_free (obj->sal);
      obj->sal = nullptr;
      obj->next = obj->prev = nullptr;
      obj = next;
    }
}

static struct symtab_and_line *
valid_sal (PyObject *self)
{
  struct symtab_and_line *sal = ((struct sal_object *) self)->sal;
  if (sal == nullptr)
    PyErr_SetString (PyExc_RuntimeError, "Symbol Table and Line is invalid.");
  return sal;
}

static PyObject *
salpy_str (PyObject *self)
{
  struct symtab_and_line *sal = valid_sal (self);
  if (sal == nullptr)
    return nullptr;
  const char *filename = sal->symtab != nullptr
			   ? symtab_display_filename (sal->symtab)
			   : "<unknown>";
  return PyUnicode_FromFormat ("symbol and line for %s, line %d", filename,
			       sal->line);
}

static PyObject *
salpy_get_symtab (PyObject *self, void *)
{
  if (valid_sal (self) == nullptr)
    return nullptr;
  PyObject *symtab = ((struct sal_object *) self)->symtab;
  Py_INCREF (symtab);
  return symtab;
}

static PyObject *
salpy_get_pc (PyObject *self, void *)
{
  struct symtab_and_line *sal = valid_sal (self);
  if (sal == nullptr)
    return nullptr;
  return py_from_uint64 (sal->pc);
}

static PyObject *
salpy_get_last (PyObject *self, void *)
{
  struct symtab_and_line *sal = valid_sal (self);
  if (sal == nullptr)
    return nullptr;
  if (sal->end == 0)
    Py_RETURN_NONE;
  return py_from_uint64 (sal->end - 1);
}

static PyObject *
salpy_get_line (PyObject *self, void *)
{
  struct symtab_and_line *sal = valid_sal (self);
  if (sal == nullptr)
    return nullptr;
  return PyLong_FromLong (sal->line);
}

static PyObject *
salpy_is_valid (PyObject *self, PyObject *)
{
  return PyBool_FromLong (((struct sal_object *) self)->sal != nullptr);
}

PyObject *
py_find_pc_line (PyObject *, PyObject *args)
{
  unsigned long long pc;
  if (!PyArg_ParseTuple (args, "K", &pc))
    return nullptr;
  PyObject *result = nullptr;
  if (!py_guarded ([&] () { result = sal_to_py_sal (find_pc_line (pc, 0)); }))
    {
      Py_XDECREF (result);
      return nullptr;
    }
  return result;
}

static PyGetSetDef symtab_object_getset[] = {
  { "filename", stpy_get_filename, nullptr,
    "The symbol table's source filename.", nullptr },
  { "objfile", stpy_get_objfile, nullptr, "The symtab's objfile.", nullptr },
  { nullptr, nullptr, nullptr, nullptr, nullptr },
};

static PyMethodDef symtab_object_methods[] = {
  { "is_valid", stpy_is_valid, METH_NOARGS,
    "is_valid () -> Boolean.\n"
    "Return true if this symbol table is valid, false if not." },
  { "fullname", stpy_fullname, METH_NOARGS,
    "fullname () -> String.\n"
    "Return the symtab's full source filename." },
  { "global_block", stpy_global_block, METH_NOARGS,
    "global_block () -> kez.Block.\n"
    "Return the global block of the symbol table." },
  { "static_block", stpy_static_block, METH_NOARGS,
    "static_block () -> kez.Block.\n"
    "Return the static block of the symbol table." },
  { "linetable", stpy_linetable, METH_NOARGS,
    "linetable () -> kez.LineTable.\n"
    "Return the LineTable associated with this symbol table" },
  { nullptr, nullptr, 0, nullptr },
};

static PyGetSetDef sal_object_getset[] = {
  { "symtab", salpy_get_symtab, nullptr, "Symtab object.", nullptr },
  { "pc", salpy_get_pc, nullptr, "Return the symtab_and_line's pc.", nullptr },
  { "last", salpy_get_last, nullptr,
    "Return the symtab_and_line's last address.", nullptr },
  { "line", salpy_get_line, nullptr, "Return the symtab_and_line's line.",
    nullptr },
  { nullptr, nullptr, nullptr, nullptr, nullptr },
};

static PyMethodDef sal_object_methods[] = {
  { "is_valid", salpy_is_valid, METH_NOARGS,
    "is_valid () -> Boolean.\n"
    "Return true if this symbol table and line is valid, false if not." },
  { nullptr, nullptr, 0, nullptr },
};

void
py_symtab_hooks_install (void)
{
  stpy_objfile_data_key
    = objfile_registry_key_new (nullptr, del_objfile_symtab);
  salpy_objfile_data_key = objfile_registry_key_new (nullptr, del_objfile_sal);
}

int
py_symtab_types_init (void)
{
  py_type_init (&symtab_object_type, "kez.Symtab",
		sizeof (struct symtab_object));
  PyTypeObject *t = &symtab_object_type;
  t->tp_dealloc = stpy_dealloc;
  t->tp_str = stpy_str;
  t->tp_flags = Py_TPFLAGS_DEFAULT;
  t->tp_doc = "KEZ symtab object";
  t->tp_methods = symtab_object_methods;
  t->tp_getset = symtab_object_getset;
  if (py_type_register (t, "Symtab") < 0)
    return -1;
  py_type_init (&sal_object_type, "kez.Symtab_and_line",
		sizeof (struct sal_object));
  PyTypeObject *s = &sal_object_type;
  s->tp_dealloc = salpy_dealloc;
  s->tp_str = salpy_str;
  s->tp_flags = Py_TPFLAGS_DEFAULT;
  s->tp_doc = "KEZ symtab_and_line object";
  s->tp_methods = sal_object_methods;
  s->tp_getset = sal_object_getset;
  return py_type_register (s, "Symtab_and_line");
}
