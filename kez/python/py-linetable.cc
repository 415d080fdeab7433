/* kez.LineTable: the line table of one symbol table, read through its
   kez.Symtab on every call.  */
#include "python-internal.h"
#include "symtab.h"

#include <set>

struct linetable_object
{
  PyObject_HEAD PyObject *symtab;
};

struct linetable_entry_object
{
  PyObject_HEAD int line;
  CORE_ADDR pc;
};

struct ltpy_iterator_object
{
  PyObject_HEAD int current_index;
  PyObject *source;
};

static PyTypeObject linetable_object_type;

static PyTypeObject linetable_entry_object_type;

static PyTypeObject ltpy_iterator_object_type;

/* The symtab behind a line table, or null with the error raised.  */
static struct symtab *
ltpy_symtab (PyObject *table)
{
  struct symtab *symtab
    = py_symtab_unwrap (((struct linetable_object *) table)->symtab);
  if (symtab == nullptr)
    PyErr_SetString (PyExc_RuntimeError,
		     "Symbol Table in line table is invalid.");
  return symtab;
}

static PyObject *
build_line_table_entry (int line, CORE_ADDR pc)
{
  struct linetable_entry_object *obj = PyObject_New (
    struct linetable_entry_object, &linetable_entry_object_type);
  if (obj != nullptr)
    {
      obj->line = line;
      obj->pc = pc;
    }
  return (PyObject *) obj;
}

PyObject *
symtab_to_linetable_object (PyObject *symtab)
{
  struct linetable_object *obj
    = PyObject_New (struct linetable_object, &linetable_object_type);
  if (obj != nullptr)
    {
      Py_INCREF (symtab);
      obj->symtab = symtab;
    }
  return (PyObject *) obj;
}

static void
ltpy_dealloc (PyObject *self)
{
  Py_DECREF (((struct linetable_object *) self)->symtab);
  Py_TYPE (self)->tp_free (self);
}

static PyObject *
ltpy_get_pcs_for_line (PyObject *self, PyObject *args)
{
  long long line;
  if (!PyArg_ParseTuple (args, "L", &line))
    return nullptr;
  struct symtab *symtab = ltpy_symtab (self);
  if (symtab == nullptr)
    return nullptr;
  std::vector<CORE_ADDR> pcs;
  if (!py_guarded ([&] () {
	const struct linetable_entry *best = nullptr;
	pcs = symtab_line_pcs (symtab, (int) line, &best);
      }))
    return nullptr;
  if (pcs.empty ())
    Py_RETURN_NONE;
  PyObject *tuple = PyTuple_New (pcs.size ());
  if (tuple == nullptr)
    return nullptr;
  for (size_t i = 0; i < pcs.size (); i++)
    {
      PyObject *entry = build_line_table_entry ((int) line, pcs[i]);
      if (entry == nullptr)
	{
	  Py_DECREF (tuple);
	  return nullptr;
	}
      PyTuple_SET_ITEM (tuple, i, entry);
    }
  return tuple;
}

/* The line table of the symtab of SELF, or null with the error raised
   when there is none.  */
static struct linetable *
ltpy_items (PyObject *self)
{
  struct symtab *symtab = ltpy_symtab (self);
  if (symtab == nullptr)
    return nullptr;
  if (symtab->linetable == nullptr)
    PyErr_SetString (PyExc_RuntimeError,
		     "Linetable information not found in symbol table");
  return symtab->linetable;
}

static PyObject *
ltpy_has_line (PyObject *self, PyObject *args)
{
  long long line;
  if (!PyArg_ParseTuple (args, "L", &line))
    return nullptr;
  struct linetable *table = ltpy_items (self);
  if (table == nullptr)
    return nullptr;
  for (int i = 0; i < table->nitems; i++)
    if (table->item[i].line == line)
      Py_RETURN_TRUE;
  Py_RETURN_FALSE;
}

static PyObject *
ltpy_get_all_source_lines (PyObject *self, PyObject *)
{
  struct linetable *table = ltpy_items (self);
  if (table == nullptr)
    return nullptr;
  std::set<int> seen;
  PyObject *list = PyList_New (0);
  if (list == nullptr)
    return nullptr;
  for (int i = 0; i < table->nitems; i++)
    {
      int line = table->item[i].line;
      if (line <= 0 || !seen.insert (line).second)
	continue;
      PyObject *num = PyLong_FromLong (line);
      if (num == nullptr || PyList_Append (list, num) < 0)
	{
	  Py_XDECREF (num);
	  Py_DECREF (list);
	  return nullptr;
	}
      Py_DECREF (num);
    }
  return list;
}

static PyObject *
ltpy_is_valid (PyObject *self, PyObject *)
{
  return PyBool_FromLong (
    py_symtab_unwrap (((struct linetable_object *) self)->symtab) != nullptr);
}

static PyObject *
ltpy_iter (PyObject *self)
{
  if (ltpy_symtab (self) == nullptr)
    return nullptr;
  struct ltpy_iterator_object *iter
    = PyObject_New (struct ltpy_iterator_object, &ltpy_iterator_object_type);
  if (iter == nullptr)
    return nullptr;
  iter->current_index = 0;
  Py_INCREF (self);
  iter->source = self;
  return (PyObject *) iter;
}

static void
ltpy_iterator_dealloc (PyObject *obj)
{
  Py_DECREF (((struct ltpy_iterator_object *) obj)->source);
  Py_TYPE (obj)->tp_free (obj);
}

static PyObject *
ltpy_iterator (PyObject *self)
{
  if (ltpy_symtab (((struct ltpy_iterator_object *) self)->source) == nullptr)
    return nullptr;
  Py_INCREF (self);
  return self;
}

static PyObject *
ltpy_iternext (PyObject *self)
{
  struct ltpy_iterator_object *iter = (struct ltpy_iterator_object *) self;
  struct symtab *symtab = ltpy_symtab (iter->source);
  if (symtab == nullptr)
    return nullptr;
  struct linetable *table = symtab->linetable;
  if (table == nullptr)
    {
      PyErr_SetNone (PyExc_StopIteration);
      return nullptr;
    }
  while (iter->current_index < table->nitems
	 && table->item[iter->current_index].line <= 0)
    iter->current_index++;
  if (iter->current_index >= table->nitems)
    {
      PyErr_SetNone (PyExc_StopIteration);
      return nullptr;
    }
  const struct linetable_entry &item = table->item[iter->current_index++];
  return build_line_table_entry (item.line, item.pc);
}

static PyObject *
ltpy_iter_is_valid (PyObject *self, PyObject *)
{
  return ltpy_is_valid (((struct ltpy_iterator_object *) self)->source,
			nullptr);
}

static PyObject *
ltpy_entry_get_line (PyObject *self, void *)
{
  return py_from_int64 (((struct linetable_entry_object *) self)->line);
}

static PyObject *
ltpy_entry_get_pc (PyObject *self, void *)
{
  return py_from_int64 (((struct linetable_entry_object *) self)->pc);
}

static PyMethodDef linetable_object_methods[] = {
  { "line", ltpy_get_pcs_for_line, METH_VARARGS,
    "line (lineno) -> Tuple\n"
    "Return executable locations for a given source line." },
  { "has_line", ltpy_has_line, METH_VARARGS,
    "has_line (lineno) -> Boolean\n"
    "Return TRUE if this line has executable information, FALSE if not." },
  { "source_lines", ltpy_get_all_source_lines, METH_NOARGS,
    "source_lines () -> List\n"
    "Return a list of all executable source lines." },
  { "is_valid", ltpy_is_valid, METH_NOARGS,
    "is_valid () -> Boolean.\n"
    "Return True if this LineTable is valid, False if not." },
  { nullptr, nullptr, 0, nullptr },
};

static PyMethodDef ltpy_iterator_methods[] = {
  { "is_valid", ltpy_iter_is_valid, METH_NOARGS,
    "is_valid () -> Boolean.\n"
    "Return True if this LineTable iterator is valid, False if not." },
  { nullptr, nullptr, 0, nullptr },
};

static PyGetSetDef linetable_entry_object_getset[] = {
  { "line", ltpy_entry_get_line, nullptr,
    "The line number in the source file.", nullptr },
  { "pc", ltpy_entry_get_pc, nullptr,
    "The memory address for this line number.", nullptr },
  { nullptr, nullptr, nullptr, nullptr, nullptr },
};

int
py_linetable_types_init (void)
{
  py_type_init (&linetable_object_type, "kez.LineTable",
		sizeof (struct linetable_object));
  PyTypeObject *t = &linetable_object_type;
  t->tp_dealloc = ltpy_dealloc;
  t->tp_flags = Py_TPFLAGS_DEFAULT;
  t->tp_doc = "KEZ line table object";
  t->tp_iter = ltpy_iter;
  t->tp_methods = linetable_object_methods;
  if (py_type_register (t, "LineTable") < 0)
    return -1;
  py_type_init (&linetable_entry_object_type, "kez.LineTableEntry",
		sizeof (struct linetable_entry_object));
  PyTypeObject *e = &linetable_entry_object_type;
  e->tp_flags = Py_TPFLAGS_DEFAULT;
  e->tp_doc = "KEZ line table entry object";
  e->tp_getset = linetable_entry_object_getset;
  if (py_type_register (e, "LineTableEntry") < 0)
    return -1;
  py_type_init (&ltpy_iterator_object_type, "kez.LineTableIterator",
		sizeof (struct ltpy_iterator_object));
  PyTypeObject *i = &ltpy_iterator_object_type;
  i->tp_dealloc = ltpy_iterator_dealloc;
  i->tp_flags = Py_TPFLAGS_DEFAULT;
  i->tp_doc = "KEZ line table iterator object";
  i->tp_iter = ltpy_iterator;
  i->tp_iternext = ltpy_iternext;
  i->tp_methods = ltpy_iterator_methods;
  return py_type_register (i, "LineTableIterator");
}
