/* kez.Architecture: an architecture's name and its disassembler.  */
#include "python-internal.h"
#include "utils.h"
#include "cleanups.h"
#include "kezarch.h"
#include "disassembly.h"
#include "ui-file.h"
#include "kez_bfd.h"

#include <map>

// Wraps an architecture as a Python object that can report its printable name and disassemble
// memory into a list of dicts. Objects come from arch_to_arch_object, which keeps one per
// architecture in a map, so repeated requests yield the same Python object. Both methods first
// fetch the architecture through valid_arch and give up when it has set an exception.
// py_arch_types_init fills in the type object and registers it.
struct arch_object
{
  PyObject_HEAD struct kezarch *arch;
};

static PyTypeObject arch_object_type;

/* One object per architecture, made on first request with the
   interpreter lock held; architectures live as long as the process.  */
static std::map<struct kezarch *, PyObject *> arch_objects;

PyObject *
arch_to_arch_object (struct kezarch *arch)
{
  auto it = arch_objects.find (arch);
  if (it == arch_objects.end ())
    {
      struct arch_object *obj
	= PyObject_New (struct arch_object, &arch_object_type);
      if (obj == nullptr)
	return nullptr;
      obj->arch = arch;
      it = arch_objects.emplace (arch, (PyObject *) obj).first;
    }
  // The map keeps the reference made at creation, so a cached object outlives its users; the
  // caller gets a reference of its own to drop.
  Py_INCREF (it->second);
  return it->second;
}

// On null the Python exception is already set, so callers just return nullptr.
static struct kezarch *
valid_arch (PyObject *self)
{
  struct kezarch *arch = ((struct arch_object *) self)->arch;
  if (arch == nullptr)
    PyErr_SetString (PyExc_RuntimeError, "Architecture is invalid.");
  return arch;
}

static PyObject *
archpy_name (PyObject *self, PyObject *)
{
  struct kezarch *arch = valid_arch (self);
  if (arch == nullptr)
    return nullptr;
  return PyUnicode_FromString (kezarch_bfd_arch_info (arch)->printable_name);
}

static PyObject *
archpy_disassemble (PyObject *self, PyObject *args, PyObject *kw)
{
  static const char *keywords[] = { "start_pc", "end_pc", "count", nullptr };
  unsigned long long start;
  PyObject *end_obj = nullptr, *count_obj = nullptr;
  if (!PyArg_ParseTupleAndKeywords (args, kw, "K|OO", (char **) keywords,
				    &start, &end_obj, &count_obj))
    return nullptr;
  struct kezarch *arch = valid_arch (self);
  if (arch == nullptr)
    return nullptr;

  CORE_ADDR end = 0;
  if (end_obj != nullptr && end_obj != Py_None)
    {
      if (!PyLong_Check (end_obj))
	{
	  PyErr_SetString (PyExc_TypeError,
			   "Argument 'end_pc' should be a (long) integer.");
	  return nullptr;
	}
      end = PyLong_AsUnsignedLongLong (end_obj);
      // The returned value alone can't show failure, as its error value is also a valid address. A
      // negative or too large integer ends here with the exception Python set.
      if (PyErr_Occurred ())
	return nullptr;
      if (end < start)
	{
	  PyErr_SetString (PyExc_ValueError,
			   "Argument 'end_pc' should be greater than or "
			   "equal to the argument 'start_pc'.");
	  return nullptr;
	}
    }
  long count = 0;
  if (count_obj != nullptr && count_obj != Py_None)
    {
      // A non-integer becomes -1 and so shares the error path of negative counts. An integer too
      // large for a long raises an overflow error, which is cleared below and replaced by the same
      // TypeError.
      count = PyLong_Check (count_obj) ? PyLong_AsLong (count_obj) : -1;
      if (PyErr_Occurred () || count < 0)
	{
	  PyErr_Clear ();
	  PyErr_SetString (PyExc_TypeError,
			   "Argument 'count' should be an non-negative "
			   "integer.");
	  return nullptr;
	}
    }
  bool has_end = end_obj != nullptr && end_obj != Py_None;
  bool has_count = count_obj != nullptr && count_obj != Py_None;

  PyObject *list = PyList_New (0);
  if (list == nullptr)
    return nullptr;
  CORE_ADDR pc = start;
  long done = 0;
  // END is inclusive and compared with where an instruction starts: with 4-byte instructions,
  // 0x100 to 0x104 gives two entries. With both limits the first one reached stops the loop; with
  // neither, one instruction is decoded. A count of 0 gives an empty list.
  for (;;)
    {
      if (has_end)
	{
	  if (pc > end || (has_count && done >= count))
	    break;
	}
      else if (has_count)
	{
	  if (done >= count)
	    break;
	}
      else if (done >= 1)
	break;

      char *text = nullptr;
      int length = 0;
      if (!py_guarded ([&] () {
	    struct ui_file *stream = membuf_stream_new ();
	    struct cleanup *mark = cleanup_push_stream_delete (stream);
	    length = insn_print_one (arch, pc, stream, nullptr);
	    // The text must be taken before the cleanup deletes the stream.
	    text = stream_collect_text (stream, nullptr);
	    cleanup_run_to (mark);
	  }))
	{
	  Py_DECREF (list);
	  return nullptr;
	}
      PyObject *dict = Py_BuildValue (
	"{sKsssi}", "addr", (unsigned long long) pc, "asm",
	(text != nullptr && *text != '\0') ? text : "<unknown>", "length",
	length);
      // Py_BuildValue has copied the text into a Python string, so the buffer can go, even when
      // building the dict failed.
      mem_free (text);
      if (dict == nullptr || PyList_Append (list, dict) < 0)
	{
	  Py_XDECREF (dict);
	  Py_DECREF (list);
	  return nullptr;
	}
      // PyList_Append took its own reference.
      Py_DECREF (dict);
      pc += length;
      done++;
    }
  return list;
}

static PyMethodDef arch_object_methods[] = {
  { "name", archpy_name, METH_NOARGS,
    "name () -> String.\n"
    "Return the name of the architecture as a string value." },
  { "disassemble", PY_KW_FUNCTION (archpy_disassemble),
    METH_VARARGS | METH_KEYWORDS,
    "disassemble (start_pc [, end_pc [, count]]) -> List.\n"
    "Return a list of at most COUNT disassembled instructions from START_PC "
    "to\nEND_PC." },
  { nullptr, nullptr, 0, nullptr },
};

int
py_arch_types_init (void)
{
  py_type_init (&arch_object_type, "kez.Architecture",
		sizeof (struct arch_object));
  PyTypeObject *t = &arch_object_type;
  // Without Py_TPFLAGS_BASETYPE, Python code can't subclass the type.
  t->tp_flags = Py_TPFLAGS_DEFAULT;
  t->tp_doc = "KEZ architecture object";
  t->tp_methods = arch_object_methods;
  return py_type_register (t, "Architecture");
}
