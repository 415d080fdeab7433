/* kez.Frame: stack frames of the selected thread, found again by their
   identity on every use.  */
#include "python-internal.h"
#include "utils.h"
#include "cleanups.h"
#include "frame.h"
#include "stack-print.h"
#include "target.h"
#include "findvar.h"
#include "symtab.h"
#include "block.h"
#include "value.h"
#include "objfiles.h"
#include "ui-file.h"

struct frame_object
{
  PyObject_HEAD struct frame_id frame_id;
  struct kezarch *arch;
  /* The identity stored is that of the next (newer) frame.  */
  int frame_id_is_next;
};

PyTypeObject frame_object_type;

struct stack_frame *
py_frame_find (PyObject *obj)
{
  struct frame_object *self = (struct frame_object *) obj;
  /* Without a stack (the program was killed or exited) no frame can be
     found again: the frame is gone, which is no error of its own.  */
  if (!target_any_has_registers () || !target_any_has_stack ()
      || !target_any_has_memory ())
    return nullptr;
  struct stack_frame *frame = frame_find_by_ident (self->frame_id);
  if (frame == nullptr)
    return nullptr;
  if (self->frame_id_is_next)
    frame = get_prev_frame (frame);
  return frame;
}

/* The frame of SELF, raising "Frame is invalid." when it is gone.  */
static struct stack_frame *
frame_or_error (PyObject *self)
{
  struct stack_frame *frame = py_frame_find (self);
  if (frame == nullptr)
    raise_error ("Frame is invalid.");
  return frame;
}

PyObject *
frame_to_py_frame (struct stack_frame *frame)
{
  struct frame_object *self
    = PyObject_New (struct frame_object, &frame_object_type);
  if (self == nullptr)
    return nullptr;
  if (!py_guarded ([&] () {
	struct stack_frame *next;
	if (get_prev_frame (frame) == nullptr
	    && get_frame_unwind_stop_reason (frame) != UNWIND_NONE
	    && (next = frame_next_of (frame)) != nullptr)
	  {
	    self->frame_id = get_frame_id (next);
	    self->frame_id_is_next = 1;
	  }
	else
	  {
	    self->frame_id = get_frame_id (frame);
	    self->frame_id_is_next = 0;
	  }
	self->arch = frame_get_arch (frame);
      }))
    {
      Py_DECREF (self);
      return nullptr;
    }
  return (PyObject *) self;
}

/* Run BODY with the frame of SELF, guarded.  */
static bool
with_frame (PyObject *self, function_view<void (struct stack_frame *)> body)
{
  return py_guarded ([&] () { body (frame_or_error (self)); });
}

static PyObject *
frapy_is_valid (PyObject *self, PyObject *)
{
  struct stack_frame *frame = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL,
			[&] () { frame = py_frame_find (self); });
  if (rec.reason < 0)
    {
      py_raise_from_exception (rec);
      return nullptr;
    }
  return PyBool_FromLong (frame != nullptr);
}

static PyObject *
frapy_name (PyObject *self, PyObject *)
{
  char *name = nullptr;
  if (!with_frame (self, [&] (struct stack_frame *frame) {
	struct symbol *func;
	name = frame_function_name (frame, &func);
      }))
    return nullptr;
  if (name == nullptr)
    Py_RETURN_NONE;
  PyObject *result = py_host_string (name);
  mem_free (name);
  return result;
}

static PyObject *
frapy_type (PyObject *self, PyObject *)
{
  int kind = 0;
  if (!with_frame (self, [&] (struct stack_frame *frame) {
	kind = frame_kind_of (frame);
      }))
    return nullptr;
  return PyLong_FromLong (kind);
}

static PyObject *
frapy_architecture (PyObject *self, PyObject *)
{
  if (!with_frame (self, [] (struct stack_frame *) {}))
    return nullptr;
  return arch_to_arch_object (((struct frame_object *) self)->arch);
}

static PyObject *
frapy_unwind_stop_reason (PyObject *self, PyObject *)
{
  int reason = 0;
  if (!with_frame (self, [&] (struct stack_frame *frame) {
	reason = get_frame_unwind_stop_reason (frame);
      }))
    return nullptr;
  return PyLong_FromLong (reason);
}

static PyObject *
frapy_pc (PyObject *self, PyObject *)
{
  CORE_ADDR pc = 0;
  if (!with_frame (
	self, [&] (struct stack_frame *frame) { pc = get_frame_pc (frame); }))
    return nullptr;
  return py_from_uint64 (pc);
}

static PyObject *
frapy_block (PyObject *self, PyObject *)
{
  const struct block *block = nullptr, *fn_block;
  if (!with_frame (self, [&] (struct stack_frame *frame) {
	block = get_frame_block (frame, nullptr);
      }))
    return nullptr;
  for (fn_block = block;
       fn_block != nullptr && BLOCK_FUNCTION (fn_block) == nullptr;
       fn_block = BLOCK_SUPERBLOCK (fn_block))
    ;
  if (block == nullptr || fn_block == nullptr
      || BLOCK_FUNCTION (fn_block) == nullptr)
    {
      PyErr_SetString (PyExc_RuntimeError, "Cannot locate block for frame.");
      return nullptr;
    }
  struct symtab *symtab = symbol_symtab (BLOCK_FUNCTION (fn_block));
  return block_to_block_object (block,
				symtab != nullptr ? symtab->objfile : nullptr);
}

static PyObject *
frapy_function (PyObject *self, PyObject *)
{
  struct symbol *sym = nullptr;
  if (!with_frame (self, [&] (struct stack_frame *frame) {
	sym = function_symbol_at_pc (frame_pc_in_block (frame));
      }))
    return nullptr;
  if (sym == nullptr)
    Py_RETURN_NONE;
  return symbol_to_py_symbol (sym);
}

static PyObject *
frapy_older (PyObject *self, PyObject *)
{
  struct stack_frame *prev = nullptr;
  if (!with_frame (self, [&] (struct stack_frame *frame) {
	prev = get_prev_frame (frame);
      }))
    return nullptr;
  if (prev == nullptr)
    Py_RETURN_NONE;
  return frame_to_py_frame (prev);
}

static PyObject *
frapy_newer (PyObject *self, PyObject *)
{
  struct stack_frame *next = nullptr;
  if (!with_frame (self, [&] (struct stack_frame *frame) {
	next = frame_next_of (frame);
      }))
    return nullptr;
  if (next == nullptr)
    Py_RETURN_NONE;
  return frame_to_py_frame (next);
}

static PyObject *
frapy_find_sal (PyObject *self, PyObject *)
{
  PyObject *result = nullptr;
  if (!with_frame (self, [&] (struct stack_frame *frame) {
	result = sal_to_py_sal (find_frame_sal (frame));
      }))
    {
      Py_XDECREF (result);
      return nullptr;
    }
  return result;
}

static PyObject *
frapy_read_var (PyObject *self, PyObject *args)
{
  PyObject *sym_obj, *block_obj = nullptr;
  if (!PyArg_ParseTuple (args, "O|O", &sym_obj, &block_obj))
    return nullptr;

  struct symbol *var = py_symbol_unwrap (sym_obj);
  char *name = nullptr;
  const struct block *block = nullptr;
  if (var == nullptr)
    {
      if (!py_text_check (sym_obj))
	{
	  PyErr_SetString (PyExc_TypeError,
			   "Argument must be a symbol or string.");
	  return nullptr;
	}
      name = py_text_to_target_copy (sym_obj);
      if (name == nullptr)
	return nullptr;
      if (block_obj != nullptr)
	{
	  block = block_object_to_block (block_obj);
	  if (block == nullptr)
	    {
	      mem_free (name);
	      PyErr_SetString (PyExc_RuntimeError,
			       "Second argument must be block.");
	      return nullptr;
	    }
	}
    }

  PyObject *result = nullptr;
  bool not_found = false;
  bool ok = with_frame (self, [&] (struct stack_frame *frame) {
    if (var == nullptr)
      {
	if (block == nullptr)
	  block = get_frame_block (frame, nullptr);
	var = lookup_symbol (name, block, VAR_DOMAIN, nullptr);
	if (var == nullptr)
	  {
	    not_found = true;
	    return;
	  }
      }
    result = value_to_py_value (read_var_value (var, frame));
  });
  if (ok && not_found)
    PyErr_Format (PyExc_ValueError, "Variable '%s' not found.", name);
  mem_free (name);
  if (!ok || not_found)
    {
      Py_XDECREF (result);
      return nullptr;
    }
  return result;
}

static PyObject *
frapy_select (PyObject *self, PyObject *)
{
  if (!with_frame (self,
		   [] (struct stack_frame *frame) { frame_select (frame); }))
    return nullptr;
  Py_RETURN_NONE;
}

static PyObject *
frapy_str (PyObject *self)
{
  char *text = nullptr;
  if (!py_guarded ([&] () {
	struct ui_file *stream = membuf_stream_new ();
	struct cleanup *mark = cleanup_push_stream_delete (stream);
	frame_ident_print (stream, ((struct frame_object *) self)->frame_id);
	text = stream_collect_text (stream, nullptr);
	cleanup_run_to (mark);
      }))
    return nullptr;
  PyObject *result = py_host_string (text);
  mem_free (text);
  return result;
}

static PyObject *
frapy_richcompare (PyObject *self, PyObject *other, int op)
{
  if (!PyObject_TypeCheck (other, &frame_object_type)
      || (op != Py_EQ && op != Py_NE))
    Py_RETURN_NOTIMPLEMENTED;
  struct frame_object *a = (struct frame_object *) self;
  struct frame_object *b = (struct frame_object *) other;
  int equal = frame_id_eq (a->frame_id, b->frame_id);
  return PyBool_FromLong (op == Py_EQ ? equal : !equal);
}

PyObject *
py_newest_frame (PyObject *, PyObject *)
{
  struct stack_frame *frame = nullptr;
  if (!py_guarded ([&] () { frame = frame_current (); }))
    return nullptr;
  return frame_to_py_frame (frame);
}

PyObject *
py_selected_frame (PyObject *, PyObject *)
{
  struct stack_frame *frame = nullptr;
  if (!py_guarded ([&] () {
	frame = get_selected_frame ("No frame is currently selected.");
      }))
    return nullptr;
  return frame_to_py_frame (frame);
}

PyObject *
py_frame_stop_reason_string (PyObject *, PyObject *args)
{
  int reason;
  if (!PyArg_ParseTuple (args, "i", &reason))
    return nullptr;
  if (reason < UNWIND_NONE || reason > UNWIND_MEMORY_ERROR)
    {
      PyErr_SetString (PyExc_ValueError, "Invalid frame stop reason.");
      return nullptr;
    }
  return py_host_string (
    unwind_stop_reason_to_string ((enum unwind_stop_reason) reason));
}

static PyMethodDef frame_object_methods[] = {
  { "is_valid", frapy_is_valid, METH_NOARGS,
    "is_valid () -> Boolean.\n"
    "Return true if this frame is valid, false if not." },
  { "name", frapy_name, METH_NOARGS,
    "name () -> String.\nReturn the function name of the frame." },
  { "type", frapy_type, METH_NOARGS,
    "type () -> Integer.\nReturn the type of the frame." },
  { "architecture", frapy_architecture, METH_NOARGS,
    "architecture () -> kez.Architecture.\n"
    "Return the architecture of the frame." },
  { "unwind_stop_reason", frapy_unwind_stop_reason, METH_NOARGS,
    "unwind_stop_reason () -> Integer.\n"
    "Return the reason why it's not possible to find frames older than "
    "this." },
  { "pc", frapy_pc, METH_NOARGS,
    "pc () -> Long.\nReturn the frame's resume address." },
  { "block", frapy_block, METH_NOARGS,
    "block () -> kez.Block.\nReturn the frame's code block." },
  { "function", frapy_function, METH_NOARGS,
    "function () -> kez.Symbol.\n"
    "Returns the symbol for the function corresponding to this frame." },
  { "older", frapy_older, METH_NOARGS,
    "older () -> kez.Frame.\nReturn the frame that called this frame." },
  { "newer", frapy_newer, METH_NOARGS,
    "newer () -> kez.Frame.\nReturn the frame called by this frame." },
  { "find_sal", frapy_find_sal, METH_NOARGS,
    "find_sal () -> kez.Symtab_and_line.\n"
    "Return the frame's symtab and line." },
  { "read_var", frapy_read_var, METH_VARARGS,
    "read_var (variable) -> kez.Value.\n"
    "Return the value of the variable in this frame." },
  { "select", frapy_select, METH_NOARGS,
    "Select this frame as the user's current frame." },
  { nullptr, nullptr, 0, nullptr },
};

int
py_frame_types_init (void)
{
  static const struct
  {
    const char *name;
    int value;
  } constants[] = {
    { "NORMAL_FRAME", NORMAL_FRAME },
    { "DUMMY_FRAME", DUMMY_FRAME },
    { "INLINE_FRAME", INLINE_FRAME },
    { "TAILCALL_FRAME", TAILCALL_FRAME },
    { "SIGTRAMP_FRAME", SIGTRAMP_FRAME },
    { "ARCH_FRAME", ARCH_FRAME },
    { "SENTINEL_FRAME", SENTINEL_FRAME },
    { "FRAME_UNWIND_NO_REASON", UNWIND_NONE },
    { "FRAME_UNWIND_NULL_ID", UNWIND_NULL_ID },
    { "FRAME_UNWIND_OUTERMOST", UNWIND_OUTERMOST },
    { "FRAME_UNWIND_UNAVAILABLE", UNWIND_UNAVAILABLE },
    { "FRAME_UNWIND_INNER_ID", UNWIND_INNER_ID },
    { "FRAME_UNWIND_SAME_ID", UNWIND_SAME_ID },
    { "FRAME_UNWIND_NO_SAVED_PC", UNWIND_NO_SAVED_PC },
    { "FRAME_UNWIND_MEMORY_ERROR", UNWIND_MEMORY_ERROR },
  };
  for (const auto &c : constants)
    if (PyModule_AddIntConstant (py_kez_module, c.name, c.value) < 0)
      return -1;
  py_type_init (&frame_object_type, "kez.Frame", sizeof (struct frame_object));
  PyTypeObject *t = &frame_object_type;
  t->tp_flags = Py_TPFLAGS_DEFAULT;
  t->tp_doc = "KEZ frame object";
  t->tp_str = frapy_str;
  t->tp_richcompare = frapy_richcompare;
  t->tp_methods = frame_object_methods;
  t->tp_new = nullptr;
  return py_type_register (t, "Frame");
}
