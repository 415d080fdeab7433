/* kez.Breakpoint: the debugger's breakpoints and watchpoints as seen from
   Python, and the stop methods that decide whether a hit stops.  */
#include "python-internal.h"
#include "utils.h"
#include "ui-file.h"
#include "ui-out.h"
#include "breakpoint.h"
#include "observers.h"
#include "thread.h"
#include "top.h"
#include "language.h"
#include "kezarch.h"
#include "cli/cli-script.h"
#include "frame.h"
#include "symbol.h"
#include "symtab.h"
#include "value.h"
#include "regcache.h"
#include "inferior.h"
#include "target.h"
#include "keztypes.h"
#include "common/print-utils.h"

#include <vector>

#include <map>
#include <string>

// Ties debugger breakpoints to Python objects through bp_objects, a map that the created and
// deleted observers keep up to date. A Python constructor puts its object in bp_object_pending and
// then creates the breakpoint; the created observer claims that object, or allocates one for a
// breakpoint made elsewhere. Deletion nulls the object's bp pointer and drops the map's reference,
// after which accessors that need the breakpoint raise RuntimeError. At a hit,
// py_breakpoint_stop_check runs the object's stop method, with extra steps around it for finish
// breakpoints. Stop and exit observers delete finish breakpoints whose frame is gone.
struct breakpoint_object
{
  // Stays set after deletion so that error messages can still name the breakpoint; -1 until one
  // has been created.
  PyObject_HEAD int number;
  // Null before creation and after deletion, which makes it the validity mark. The breakpoint is
  // not owned by this object.
  struct breakpoint *bp;
  /* Set for kez.FinishBreakpoint objects, which carry the fields below.  */
  int is_finish_bp;
};

/* A kez.FinishBreakpoint.  */
struct finish_breakpoint_object
{
  // Has to come first: the code casts freely between this struct, breakpoint_object and PyObject.
  struct breakpoint_object base;
  /* The kez.Type of what the finishing function returns (so that the
     type outlives its object file); null when nothing is captured.  */
  PyObject *return_type;
  /* The captured return value, None when it could not be read, or null
     before the stop.  */
  PyObject *return_value;
};

static PyTypeObject breakpoint_object_type;
static PyTypeObject finish_breakpoint_object_type;

/* The object of each breakpoint that has one; each holds a reference.  */
static std::map<struct breakpoint *, struct breakpoint_object *> bp_objects;
// Goes up and down together with the entries of bp_objects; py_breakpoints uses it for its early
// exit.
int bp_objects_live;
/* The object whose __init__ is creating a breakpoint right now.  */
static struct breakpoint_object *bp_object_pending;

static void bpfinishpy_pre_stop_hook (PyObject *obj);
static void bpfinishpy_post_stop_hook (PyObject *obj);

// Values for the wp_class argument, also exported to Python. bppy_init defaults to WP_WRITE.
static const int WP_READ = 1, WP_WRITE = 0, WP_ACCESS = 2;

// Returns a borrowed reference. A caller that may run Python code or delete the breakpoint must
// take its own reference first.
PyObject *
py_breakpoint_object_of (struct breakpoint *b)
{
  auto it = bp_objects.find (b);
  return it != bp_objects.end () ? (PyObject *) it->second : nullptr;
}

// Kinds that get a Python object. The created observer ignores other kinds, so they do not enter
// bp_objects.
static bool
bp_kind_supported (enum bptype type)
{
  return type == bp_breakpoint || type == bp_watchpoint
	 || type == bp_hardware_watchpoint || type == bp_read_watchpoint
	 || type == bp_access_watchpoint;
}

/* The breakpoint of SELF, or null with RuntimeError set.  */
static struct breakpoint *
bp_require_valid (PyObject *self)
{
  struct breakpoint_object *obj = (struct breakpoint_object *) self;
  // After breakpoint 3 is deleted the message still reads "Breakpoint 3 is invalid.", because
  // number is kept.
  if (obj->bp == nullptr)
    PyErr_Format (PyExc_RuntimeError, "Breakpoint %d is invalid.",
		  obj->number);
  return obj->bp;
}

/* Setters refuse deletion with this error.  */
static bool
bp_refuse_delete (PyObject *value, const char *name)
{
  // Python calls a setter with a null value for a del statement, as in "del bp.enabled". Checking
  // this early also keeps the type checks that follow from seeing null.
  if (value != nullptr)
    return false;
  PyErr_Format (PyExc_TypeError, "Cannot delete `%s' attribute.", name);
  return true;
}

/* Run the command TEXT quietly, with errors raised into Python.  */
static bool
bp_run_quietly (const std::string &text)
{
  return py_guarded ([&] () {
    // The command runner is given a pointer to writable text, so it works on a private copy and
    // TEXT stays unchanged.
    std::string copy = text;
    command_run_to_string (&copy[0], 0);
  });
}

static PyObject *
bppy_get_enabled (PyObject *self, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr)
    return nullptr;
  return PyBool_FromLong (b->enable_state == bp_enabled);
}

static int
bppy_set_enabled (PyObject *self, PyObject *value, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr || bp_refuse_delete (value, "enabled"))
    return -1;
  if (!PyBool_Check (value))
    {
      PyErr_SetString (PyExc_TypeError,
		       "The value of `enabled' must be a boolean.");
      return -1;
    }
  // Only a real bool gets this far, so comparing with Py_True is enough. The change itself goes
  // through py_guarded, which turns a debugger error into a Python one.
  bool on = value == Py_True;
  return py_guarded ([&] () {
    if (on)
      breakpoint_enable (b);
    else
      breakpoint_disable (b);
  })
	   ? 0
	   : -1;
}

static PyObject *
bppy_get_silent (PyObject *self, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr)
    return nullptr;
  return PyBool_FromLong (b->silent);
}

static int
bppy_set_silent (PyObject *self, PyObject *value, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr || bp_refuse_delete (value, "silent"))
    return -1;
  if (!PyBool_Check (value))
    {
      PyErr_SetString (PyExc_TypeError,
		       "The value of `silent' must be a boolean.");
      return -1;
    }
  b->silent = value == Py_True;
  // The field is written directly, so observers have to be told here; the thread, task and
  // hit_count setters do the same.
  observer_notify_breakpoint_modified (b);
  return 0;
}

static PyObject *
bppy_get_thread (PyObject *self, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr)
    return nullptr;
  // Inside the debugger -1 means not tied to a thread, which Python sees as None; bppy_set_thread
  // maps it back.
  if (b->thread == -1)
    Py_RETURN_NONE;
  return PyLong_FromLong (b->thread);
}

static int
bppy_set_thread (PyObject *self, PyObject *value, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr || bp_refuse_delete (value, "thread"))
    return -1;
  int id;
  if (value == Py_None)
    id = -1;
  else if (PyLong_Check (value))
    {
      long l;
      // Rejects a number outside 32 bits before the narrowing cast, which could otherwise name a
      // different thread.
      if (!py_to_int32 (value, &l))
	return -1;
      id = (int) l;
      // The thread must exist at the time of assignment; an unknown number raises and leaves
      // b->thread as it was.
      if (thread_by_number (id) == nullptr)
	{
	  PyErr_SetString (PyExc_RuntimeError, "Invalid thread ID.");
	  return -1;
	}
    }
  else
    {
      PyErr_SetString (PyExc_TypeError,
		       "The value of `thread' must be an integer or None.");
      return -1;
    }
  b->thread = id;
  observer_notify_breakpoint_modified (b);
  return 0;
}

static PyObject *
bppy_get_task (PyObject *self, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr)
    return nullptr;
  // Here 0, not -1 as for threads, stands for no task.
  if (b->task == 0)
    Py_RETURN_NONE;
  return PyLong_FromLong (b->task);
}

static int
bppy_set_task (PyObject *self, PyObject *value, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr || bp_refuse_delete (value, "task"))
    return -1;
  if (value == Py_None)
    {
      b->task = 0;
      observer_notify_breakpoint_modified (b);
      return 0;
    }
  if (!PyLong_Check (value))
    {
      PyErr_SetString (PyExc_TypeError,
		       "The value of `task' must be an integer or None.");
      return -1;
    }
  /* No Ada tasks are known to this debugger.  */
  PyErr_SetString (PyExc_RuntimeError, "Invalid task ID.");
  return -1;
}

static PyObject *
bppy_get_ignore_count (PyObject *self, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr)
    return nullptr;
  return PyLong_FromLong (b->ignore_count);
}

static int
bppy_set_ignore_count (PyObject *self, PyObject *value, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr || bp_refuse_delete (value, "ignore_count"))
    return -1;
  if (!PyLong_Check (value))
    {
      PyErr_SetString (PyExc_TypeError,
		       "The value of `ignore_count' must be an integer.");
      return -1;
    }
  long l;
  if (!py_to_int32 (value, &l))
    return -1;
  // A negative count is taken as zero, so assigning -5 has the same effect as assigning 0.
  if (l < 0)
    l = 0;
  // The count is set by breakpoint number and not through the pointer, so the number is read
  // before the guarded call.
  int number = b->number;
  return py_guarded (
	   [&] () { breakpoint_ignore_count_set (number, (int) l, 0); })
	   ? 0
	   : -1;
}

static PyObject *
bppy_get_hit_count (PyObject *self, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr)
    return nullptr;
  return PyLong_FromLong (b->hit_count);
}

static int
bppy_set_hit_count (PyObject *self, PyObject *value, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr || bp_refuse_delete (value, "hit_count"))
    return -1;
  /* Only zero is accepted; any other number, however large, is refused
     with the same message.  */
  int is_zero = PyLong_Check (value) && _PyLong_Sign (value) == 0;
  // Looking at the sign avoids a conversion to a C integer, so 2**100 gets this message and not an
  // overflow error. False passes as well, since bool is a subclass of int.
  if (!is_zero)
    {
      PyErr_SetString (PyExc_AttributeError,
		       "The value of `hit_count' must be zero.");
      return -1;
    }
  b->hit_count = 0;
  observer_notify_breakpoint_modified (b);
  return 0;
}

static PyObject *
bppy_get_location (PyObject *self, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr)
    return nullptr;
  // Watchpoints have an expression and no location; bppy_get_expression is the counterpart and
  // gives None for a plain breakpoint.
  if (b->type != bp_breakpoint)
    Py_RETURN_NONE;
  return py_host_string (b->location_text != nullptr ? b->location_text : "");
}

static PyObject *
bppy_get_expression (PyObject *self, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr)
    return nullptr;
  if (b->type == bp_breakpoint || !bp_kind_supported (b->type))
    Py_RETURN_NONE;
  const char *text = watchpoint_exp_text (b);
  return py_host_string (text != nullptr ? text : "");
}

static PyObject *
bppy_get_condition (PyObject *self, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr)
    return nullptr;
  if (b->condition_text == nullptr)
    Py_RETURN_NONE;
  return py_host_string (b->condition_text);
}

static int
bppy_set_condition (PyObject *self, PyObject *value, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr || bp_refuse_delete (value, "condition"))
    return -1;
  // Goes through the command so that the text is handled just as if it had been typed. For
  // breakpoint 3, "x > 5" becomes "condition 3 x > 5", while None leaves "condition 3" with no
  // expression.
  std::string command = "condition " + std::to_string (b->number);
  if (value != Py_None)
    {
      char *text = py_object_to_host_string (value);
      if (text == nullptr)
	return -1;
      command += std::string (" ") + text;
      // The host string belongs to this function and has been copied into command by now.
      mem_free (text);
    }
  return bp_run_quietly (command) ? 0 : -1;
}

static PyObject *
bppy_get_commands (PyObject *self, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr)
    return nullptr;
  if (b->commands == nullptr)
    Py_RETURN_NONE;
  // The commands are printed into a memory stream by redirecting current_uiout for a moment, then
  // read back as one string.
  struct ui_file *stream = membuf_stream_new ();
  char *text = nullptr;
  bool ok = py_guarded ([&] () {
    if (out_redirect (current_uiout, stream) < 0)
      raise_error ("Cannot collect the breakpoint's commands.");
    struct cleanup *pop = cleanup_push_out_redirect_pop (current_uiout);
    print_command_block (current_uiout, b->commands->commands, 0);
    // Puts the normal output back before the text is collected, so the redirection does not
    // outlast this function.
    cleanup_run_to (pop);
    text = stream_collect_text (stream, nullptr);
  });
  // Reached on success and on failure alike, since py_guarded returns in both cases; an early
  // return before this would leak the stream.
  stream_delete (stream);
  if (!ok)
    return nullptr;
  PyObject *result = py_host_string (text != nullptr ? text : "");
  mem_free (text);
  return result;
}

static PyObject *
bppy_get_type (PyObject *self, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr)
    return nullptr;
  return PyLong_FromLong (b->type);
}

static PyObject *
bppy_get_visibility (PyObject *self, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr)
    return nullptr;
  // Internal breakpoints have negative numbers, so the sign alone decides: -4 is hidden, 4 is
  // visible.
  return PyBool_FromLong (b->number >= 0);
}

static PyObject *
bppy_get_temporary (PyObject *self, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr)
    return nullptr;
  // Both dispositions lead to deletion, so a temporary breakpoint still reads as True while it
  // waits for the next stop.
  return PyBool_FromLong (b->disposition == disp_del
			  || b->disposition == disp_del_at_next_stop);
}

static PyObject *
bppy_get_number (PyObject *self, void *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr)
    return nullptr;
  return PyLong_FromLong (((struct breakpoint_object *) self)->number);
}

static PyObject *
bppy_is_valid (PyObject *self, PyObject *)
{
  // Reads the pointer directly, because bp_require_valid would raise for a deleted breakpoint
  // where False is wanted.
  return PyBool_FromLong (((struct breakpoint_object *) self)->bp != nullptr);
}

static PyObject *
bppy_delete (PyObject *self, PyObject *)
{
  struct breakpoint *b = bp_require_valid (self);
  if (b == nullptr)
    return nullptr;
  // Deletion comes back through bppy_breakpoint_deleted, which clears this object's bp. B must not
  // be used afterwards.
  if (!py_guarded ([&] () { delete_breakpoint (b); }))
    return nullptr;
  Py_RETURN_NONE;
}

static int
bppy_init (PyObject *self, PyObject *args, PyObject *kw)
{
  static const char *keywords[]
    = { "spec", "type", "wp_class", "internal", "temporary", nullptr };
  const char *spec;
  int type = bp_breakpoint, access_type = WP_WRITE;
  PyObject *internal = nullptr, *temporary = nullptr;
  if (!PyArg_ParseTupleAndKeywords (args, kw, "s|iiOO", (char **) keywords,
				    &spec, &type, &access_type, &internal,
				    &temporary))
    return -1;
  int internal_bp = 0, temporary_bp = 0;
  // PyObject_IsTrue accepts objects of any type and gives -1 when the truth test itself raises;
  // that exception is passed on.
  if (internal != nullptr && (internal_bp = PyObject_IsTrue (internal)) < 0)
    return -1;
  if (temporary != nullptr && (temporary_bp = PyObject_IsTrue (temporary)) < 0)
    return -1;

  struct breakpoint_object *obj = (struct breakpoint_object *) self;
  // Set before creation so that a failure leaves an object that is plainly invalid, with number -1
  // and no breakpoint.
  obj->number = -1;
  obj->bp = nullptr;
  // Tells bppy_breakpoint_created to use this object instead of allocating a second one for the
  // same breakpoint.
  bp_object_pending = obj;

  // A copy of the specification that lasts for the whole guarded call.
  std::string copy = spec;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    if (type == bp_breakpoint)
      create_breakpoint_from_text (copy.c_str (), temporary_bp, 0,
				   internal_bp);
    else if (type == bp_watchpoint)
      {
	// For a watchpoint the kind comes from wp_class, so Python passes BP_WATCHPOINT as the type
	// and, say, WP_READ for a read watchpoint. Passing one of the hardware, read or access types
	// as the type is refused below.
	enum bptype kind;
	if (access_type == WP_WRITE)
	  kind = bp_hardware_watchpoint;
	else if (access_type == WP_READ)
	  kind = bp_read_watchpoint;
	else if (access_type == WP_ACCESS)
	  kind = bp_access_watchpoint;
	else
	  raise_error ("Cannot understand watchpoint access type.");
	watchpoint_create (copy.c_str (), kind, internal_bp);
      }
    else
      raise_error ("Do not understand breakpoint type to set.");
  });
  // Cleared on failure too, or the next breakpoint made elsewhere would be given to this object.
  bp_object_pending = nullptr;
  if (rec.reason < 0)
    {
      // A user interrupt becomes KeyboardInterrupt, so that a script's "except RuntimeError" does
      // not swallow it.
      if (rec.reason == EXC_REASON_QUIT)
	PyErr_Format (PyExc_KeyboardInterrupt, "%s", rec.message);
      else
	PyErr_Format (PyExc_RuntimeError, "%s", rec.message);
      return -1;
    }
  // Creation raised no error, yet the observer did not attach a breakpoint to this object, so the
  // constructor must not report success.
  if (obj->bp == nullptr)
    {
      PyErr_Format (PyExc_RuntimeError, "Breakpoint %d is invalid.",
		    obj->number);
      return -1;
    }
  return 0;
}

/* Assigning "stop" checks that no other stop condition is there.  */
static int
bppy_setattro (PyObject *self, PyObject *name, PyObject *value)
{
  struct breakpoint_object *obj = (struct breakpoint_object *) self;
  // Other attribute names, and objects without a live breakpoint, go straight to the generic
  // setter. This covers a subclass that assigns self.stop before calling the base __init__, when
  // bp is still null.
  if (PyUnicode_Check (name)
      && PyUnicode_CompareWithASCIIString (name, "stop") == 0
      && obj->bp != nullptr)
    {
      const struct extension_language_defn *other = nullptr;
      // A condition typed by the user already decides whether to stop, and a stop method would
      // compete with it. Without one, the other extension languages are asked.
      if (obj->bp->condition_text != nullptr)
	other = get_ext_lang_defn (EXT_LANG_KEZ);
      else
	other = ext_lang_with_bp_condition (obj->bp, EXT_LANG_PYTHON);
      if (other != nullptr)
	{
	  PyErr_Format (PyExc_RuntimeError,
			"Only one stop condition allowed.  There is currently "
			"a %s stop condition defined for this breakpoint.",
			ext_lang_capital_name (other));
	  return -1;
	}
    }
  return PyObject_GenericSetAttr (self, name, value);
}

static void
bppy_breakpoint_created (struct breakpoint *b)
{
  if (!py_initialized)
    return;
  // Internal breakpoints are skipped unless a Python constructor is making this one. With an
  // unsupported kind the pending object stays unclaimed, and its constructor then fails on the
  // null bp.
  if ((b->number < 0 && bp_object_pending == nullptr)
      || !bp_kind_supported (b->type))
    return;
  struct cleanup *mark = py_env_enter (
    b->arch != nullptr ? b->arch : current_arch (), current_language);
  struct breakpoint_object *obj = bp_object_pending;
  if (obj != nullptr)
    {
      // Cleared as soon as it is claimed, so another breakpoint created before the constructor
      // returns gets an object of its own.
      bp_object_pending = nullptr;
      // The constructor's caller owns one reference and the map needs another. In the other branch
      // the reference from PyObject_New is the one the map keeps.
      Py_INCREF (obj);
    }
  else
    {
      obj = PyObject_New (struct breakpoint_object, &breakpoint_object_type);
      if (obj == nullptr)
	{
	  PyErr_SetString (PyExc_RuntimeError,
			   "Error while creating breakpoint from KEZ.");
	  py_report_error ();
	  cleanup_run_to (mark);
	  return;
	}
    }
  obj->number = b->number;
  obj->bp = b;
  // A finish breakpoint has set this flag to 1 in its own __init__. Objects from PyObject_New hold
  // uninitialized memory here, so the flag must be written.
  if (!PyObject_TypeCheck ((PyObject *) obj, &finish_breakpoint_object_type))
    obj->is_finish_bp = 0;
  bp_objects[b] = obj;
  ++bp_objects_live;
  cleanup_run_to (mark);
}

static void
bppy_breakpoint_deleted (struct breakpoint *b)
{
  auto it = bp_objects.find (b);
  // Breakpoints without an object, such as internal ones made by the debugger, have nothing to
  // undo.
  if (it == bp_objects.end () || !py_initialized)
    return;
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  struct breakpoint_object *obj = it->second;
  // The map entry and the bp pointer go first, because dropping the reference may free the object.
  // If Python still holds it, it lives on as an invalid breakpoint.
  bp_objects.erase (it);
  obj->bp = nullptr;
  --bp_objects_live;
  Py_DECREF (obj);
  cleanup_run_to (mark);
}

// Tells whether the object has a "stop" attribute, from a subclass or set on the instance. A
// breakpoint without an object gives 0.
int
py_breakpoint_has_stop (const struct extension_language_defn *,
			struct breakpoint *b)
{
  PyObject *obj = py_breakpoint_object_of (b);
  if (obj == nullptr)
    return 0;
  struct cleanup *mark = py_env_enter (
    b->arch != nullptr ? b->arch : current_arch (), current_language);
  int has = PyObject_HasAttrString (obj, "stop");
  cleanup_run_to (mark);
  return has;
}

// Gives UNSET when there is no stop method to ask, NO when the method returns a false value, and
// YES otherwise.
enum ext_lang_bp_stop
py_breakpoint_stop_check (const struct extension_language_defn *,
			  struct breakpoint *b)
{
  PyObject *obj = py_breakpoint_object_of (b);
  if (obj == nullptr)
    return EXT_LANG_BP_STOP_UNSET;
  struct cleanup *mark = py_env_enter (
    b->arch != nullptr ? b->arch : current_arch (), current_language);
  /* The stop method may delete the breakpoint, which then drops its
     reference to OBJ.  */
  Py_INCREF (obj);
  enum ext_lang_bp_stop verdict = EXT_LANG_BP_STOP_UNSET;
  // Read before any Python code runs, so the choice of hooks does not depend on what the stop
  // method does.
  bool finish = ((struct breakpoint_object *) obj)->is_finish_bp != 0;
  // Runs before the method so that stop can already read self.return_value.
  if (finish)
    bpfinishpy_pre_stop_hook (obj);
  if (PyObject_HasAttrString (obj, "stop"))
    {
      PyObject *result = PyObject_CallMethod (obj, "stop", nullptr);
      // Stopping is the default once a method exists: if it raises, or its result cannot be tested
      // for truth, the error is printed and the verdict stays YES. A method that ends without a
      // return statement gives None, which is false, so the verdict is NO.
      verdict = EXT_LANG_BP_STOP_YES;
      if (result != nullptr)
	{
	  int truth = PyObject_IsTrue (result);
	  Py_DECREF (result);
	  if (truth < 0)
	    py_report_error ();
	  else if (!truth)
	    verdict = EXT_LANG_BP_STOP_NO;
	}
      else
	py_report_error ();
    }
  // Runs whatever the verdict was, and copes with a stop method that has deleted the breakpoint.
  if (finish)
    bpfinishpy_post_stop_hook (obj);
  Py_DECREF (obj);
  cleanup_run_to (mark);
  return verdict;
}

/* kez.FinishBreakpoint.  */

/* The value FUNCTION_TYPE's function just returned, read from the current
   registers; null when the convention does not say where it is.  */
static struct value *
finish_return_value (struct type *value_type)
{
  struct regcache *regs = current_thread_regcache ();
  struct kezarch *arch = regcache_arch_of (regs);
  if (!kezarch_return_value_p (arch))
    return nullptr;
  // This first call has no registers and no buffer and serves to learn the convention. The second
  // call, made for the three readable cases, copies the bytes into the new value.
  switch (kezarch_return_value (arch, nullptr, value_type, nullptr, nullptr,
				nullptr))
    {
    case RETURN_VALUE_REGISTER_CONVENTION:
    case RETURN_VALUE_ABI_RETURNS_ADDRESS:
    case RETURN_VALUE_ABI_PRESERVES_ADDRESS:
      {
	struct value *value = value_new (value_type);
	kezarch_return_value (arch, nullptr, value_type, regs,
			      value_contents_raw_ptr (value), nullptr);
	return value;
      }
    default:
      return nullptr;
    }
}

static void
bpfinishpy_pre_stop_hook (PyObject *obj)
{
  struct finish_breakpoint_object *self
    = (struct finish_breakpoint_object *) obj;
  // A return value is captured at most once; bpfinishpy_post_stop_hook disables the breakpoint
  // after its first hit to keep this true.
  kez_assert (self->return_value == nullptr);
  struct type *return_type = self->return_type != nullptr
			       ? py_type_unwrap (self->return_type)
			       : nullptr;
  // With no known type, as for a void function, return_value stays null and Python reads it as
  // None.
  if (return_type == nullptr)
    return;
  PyObject *result = nullptr;
  if (!py_guarded ([&] () {
	struct value *value = finish_return_value (return_type);
	if (value == nullptr)
	  {
	    // The function returned something but its place is unknown. None is stored with a
	    // reference of its own, because the dealloc releases this field like any other value.
	    result = Py_None;
	    Py_INCREF (result);
	  }
	else
	  result = value_to_py_value (value);
      }))
    {
      py_report_error ();
      return;
    }
  if (result == nullptr)
    py_report_error ();
  // Null if the conversion failed; the error has been reported and the attribute then reads as
  // None.
  self->return_value = result;
}

static void
bpfinishpy_post_stop_hook (PyObject *obj)
{
  struct breakpoint *b = ((struct breakpoint_object *) obj)->bp;
  // The stop method may have deleted the breakpoint already, leaving nothing to disable.
  if (b == nullptr)
    return;
  if (!py_guarded ([&] () {
	breakpoint_disable (b);
	// bpfinishpy_init creates the breakpoint as temporary, so its disposition must still be the
	// deleting one.
	kez_assert (b->disposition == disp_del);
      }))
    py_report_error ();
}

static int
bpfinishpy_init (PyObject *self, PyObject *args, PyObject *kw)
{
  static const char *keywords[] = { "frame", "internal", nullptr };
  PyObject *frame_obj = nullptr, *internal = nullptr;
  if (!PyArg_ParseTupleAndKeywords (args, kw, "|OO", (char **) keywords,
				    &frame_obj, &internal))
    return -1;
  struct finish_breakpoint_object *obj
    = (struct finish_breakpoint_object *) self;

  struct stack_frame *frame = nullptr, *prev = nullptr;
  struct frame_id frame_id = null_frame_id;
  // The checks record their complaint here, and the ValueError is raised after the guarded block
  // has ended.
  const char *problem = nullptr;
  if (!py_guarded ([&] () {
	if (frame_obj != nullptr && frame_obj != Py_None)
	  {
	    frame = py_frame_find (frame_obj);
	    if (frame == nullptr)
	      {
		problem = "Invalid ID for the `frame' object.";
		return;
	      }
	  }
	else
	  frame = frame_current ();
	// The breakpoint goes in the caller, at the address where execution resumes once FRAME
	// returns, so a caller must exist.
	prev = get_prev_frame (frame);
	if (prev == nullptr)
	  problem = "\"FinishBreakpoint\" not meaningful in the outermost "
		    "frame.";
	else if (frame_kind_of (prev) == DUMMY_FRAME)
	  problem = "\"FinishBreakpoint\" cannot be set on a dummy frame.";
	else
	  {
	    frame_id = get_frame_id (prev);
	    // The identifier is needed later: bpfinishpy_detect_out_scope looks the caller's frame up
	    // by it to see whether it still exists.
	    if (frame_id_eq (frame_id, null_frame_id))
	      problem = "Invalid ID for the `frame' object.";
	  }
      }))
    return -1;
  if (problem != nullptr)
    {
      // An exception already raised while finding the frame is kept, since it says more than the
      // general message.
      if (!PyErr_Occurred ())
	PyErr_SetString (PyExc_ValueError, problem);
      return -1;
    }
  if (inferior_ptid.pid == 0 || thread_number_for_ptid (inferior_ptid) == 0)
    {
      PyErr_SetString (PyExc_ValueError, "No thread currently selected.");
      return -1;
    }
  int thread = thread_number_for_ptid (inferior_ptid);
  int internal_bp = 0;
  if (internal != nullptr && (internal_bp = PyObject_IsTrue (internal)) < 0)
    {
      PyErr_SetString (PyExc_ValueError,
		       "The value of `internal' must be a boolean.");
      return -1;
    }

  /* What the function returns, when it returns something.  */
  Py_CLEAR (obj->return_type);
  struct type *return_type = nullptr;
  {
    // Caught separately because the type is optional. If the lookup fails, the breakpoint is still
    // created and simply captures no value.
    struct exception_record rec;
    catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
      struct symbol *function = function_symbol_at_pc (get_frame_pc (frame));
      if (function == nullptr)
	return;
      struct type *ftype = check_typedef (SYMBOL_TYPE (function));
      // The target type of a function type is its return type. Typedefs are stripped before the
      // void test, so a typedef of void also counts as returning nothing.
      struct type *rtype = TYPE_TARGET_TYPE (ftype);
      if (rtype != nullptr
	  && TYPE_CODE (check_typedef (rtype)) != TYPE_CODE_VOID)
	return_type = check_typedef (rtype);
    });
    if (rec.reason < 0)
      return_type = nullptr;
  }
  if (return_type != nullptr)
    {
      obj->return_type = type_to_py_type (return_type);
      // The exception must not stay set, because Python treats a successful return with a pending
      // exception as an error.
      if (obj->return_type == nullptr)
	PyErr_Clear ();
    }

  // Set before creation, since the created observer fills in number and bp and leaves is_finish_bp
  // alone for this type. bppy_init is not called, so its setup is repeated here.
  obj->base.number = -1;
  obj->base.bp = nullptr;
  obj->base.is_finish_bp = 1;
  bp_object_pending = &obj->base;
  CORE_ADDR pc = get_frame_pc (prev);
  bool ok = py_guarded ([&] () {
    std::string location = std::string ("*") + hex_text (pc);
    // The 1 asks for a temporary breakpoint, which bpfinishpy_post_stop_hook later asserts.
    create_breakpoint_from_text (location.c_str (), 1, 0, internal_bp);
    struct breakpoint *b = obj->base.bp;
    // Null when the created observer did not claim the pending object; raising here turns that
    // into a Python error.
    if (b == nullptr)
      raise_error ("Breakpoint %d is invalid.", obj->base.number);
    // Ties the breakpoint to the selected thread and to the caller's frame, so a deeper recursive
    // call passing the same address has a different frame. The program space is used for the scope
    // check.
    b->thread = thread;
    b->frame_id = frame_id;
    b->pspace = current_program_space;
  });
  bp_object_pending = nullptr;
  return ok ? 0 : -1;
}

static void
bpfinishpy_dealloc (PyObject *self)
{
  // Either field may be null, hence the X forms. The map's reference keeps the object alive while
  // its breakpoint exists, so this runs after deletion.
  Py_XDECREF (((struct finish_breakpoint_object *) self)->return_value);
  Py_XDECREF (((struct finish_breakpoint_object *) self)->return_type);
  Py_TYPE (self)->tp_free (self);
}

static PyObject *
bpfinishpy_get_returnvalue (PyObject *self, void *)
{
  PyObject *value = ((struct finish_breakpoint_object *) self)->return_value;
  // Covers both a breakpoint not hit yet and a function without a captured value; Python sees None
  // for each.
  if (value == nullptr)
    Py_RETURN_NONE;
  Py_INCREF (value);
  return value;
}

/* Tell each finish breakpoint other than STOPPING whose frame is gone
   that it is out of scope, and delete it.  */
static void
bpfinishpy_detect_out_scope (struct breakpoint *stopping)
{
  // Collected first because deleting a breakpoint erases its entry from bp_objects, which would
  // break a loop over the map itself.
  std::vector<struct breakpoint *> gone;
  for (const auto &entry : bp_objects)
    if (entry.second->is_finish_bp && entry.first != stopping)
      gone.push_back (entry.first);
  for (struct breakpoint *b : gone)
    {
      // Looked up again because an earlier out_of_scope call may have deleted this breakpoint too.
      // The pointer is not followed until the map confirms it.
      PyObject *obj = py_breakpoint_object_of (b);
      if (obj == nullptr)
	continue;
      // Keeps the object alive through out_of_scope and the deletion, which drops the map's
      // reference.
      Py_INCREF (obj);
      if (!py_guarded ([&] () {
	    // Frames of another program space cannot be judged from here, so such a breakpoint is left
	    // in place.
	    if (b->pspace != current_program_space)
	      return;
	    // The breakpoint stays while its frame can still be found. Without registers, as after the
	    // process exits, there are no frames and it counts as out of scope.
	    if (target_any_has_registers ()
		&& frame_find_by_ident (b->frame_id) != nullptr)
	      return;
	    // One that has been hit was disabled by the post-stop hook, so it is deleted without the
	    // out_of_scope call.
	    if (b->enable_state == bp_enabled
		&& PyObject_HasAttrString (obj, "out_of_scope"))
	      {
		PyObject *result
		  = PyObject_CallMethod (obj, "out_of_scope", nullptr);
		if (result == nullptr)
		  py_report_error ();
		// The result is ignored, and null after an exception, hence the X form.
		Py_XDECREF (result);
	      }
	    // The out_of_scope method may have deleted the breakpoint itself; deleting it again would
	    // use a stale pointer.
	    if (((struct breakpoint_object *) obj)->bp != nullptr)
	      delete_breakpoint (b);
	  }))
	py_report_error ();
      Py_DECREF (obj);
    }
}

static void
bpfinishpy_handle_stop (struct bpstat *chain, int)
{
  if (!py_initialized || bp_objects.empty ())
    return;
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  // The breakpoint at the head of the chain is spared, since it is the one just reported; with no
  // chain none is spared.
  bpfinishpy_detect_out_scope (chain != nullptr ? chain->breakpoint_at
						: nullptr);
  cleanup_run_to (mark);
}

static void
bpfinishpy_handle_exit (struct inferior *)
{
  if (!py_initialized || bp_objects.empty ())
    return;
  struct cleanup *mark = py_env_enter (target_kezarch (), current_language);
  // Nothing is stopping at this point, so no finish breakpoint is exempt from the check.
  bpfinishpy_detect_out_scope (nullptr);
  cleanup_run_to (mark);
}

static PyGetSetDef finish_breakpoint_object_getset[] = {
  { "return_value", bpfinishpy_get_returnvalue, nullptr,
    "kez.Value object representing the return value, if any. None "
    "otherwise.",
    nullptr },
  { nullptr, nullptr, nullptr, nullptr, nullptr },
};

// Returns a tuple, or None instead of an empty tuple when no breakpoint has an object.
PyObject *
py_breakpoints (PyObject *, PyObject *)
{
  if (bp_objects_live == 0)
    Py_RETURN_NONE;
  PyObject *list = PyList_New (0);
  if (list == nullptr)
    return nullptr;
  // Walks the debugger's own list because the map is ordered by pointer value, which would give an
  // arbitrary order.
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    {
      PyObject *obj = py_breakpoint_object_of (b);
      // The looked-up reference is borrowed and PyList_Append takes its own, so nothing is
      // released here on success.
      if (obj != nullptr && PyList_Append (list, obj) < 0)
	{
	  Py_DECREF (list);
	  return nullptr;
	}
    }
  PyObject *tuple = PyList_AsTuple (list);
  Py_DECREF (list);
  return tuple;
}

static PyMethodDef breakpoint_object_methods[] = {
  { "is_valid", bppy_is_valid, METH_NOARGS,
    "Return true if this breakpoint is valid, false if not." },
  { "delete", bppy_delete, METH_NOARGS,
    "Delete the underlying KEZ breakpoint." },
  { nullptr, nullptr, 0, nullptr },
};

static PyGetSetDef breakpoint_object_getset[] = {
  { "enabled", bppy_get_enabled, bppy_set_enabled,
    "Boolean telling whether the breakpoint is enabled.", nullptr },
  { "silent", bppy_get_silent, bppy_set_silent,
    "Boolean telling whether the breakpoint is silent.", nullptr },
  { "thread", bppy_get_thread, bppy_set_thread,
    "Thread ID for the breakpoint.\nIf the value is a thread ID (integer), "
    "then this is a thread-specific breakpoint.\nIf the value is None, then "
    "this breakpoint is not thread-specific.\nNo other type of value can be "
    "used.",
    nullptr },
  { "task", bppy_get_task, bppy_set_task,
    "Thread ID for the breakpoint.\nIf the value is a task ID (integer), "
    "then this is an Ada task-specific breakpoint.\nIf the value is None, "
    "then this breakpoint is not task-specific.\nNo other type of value can "
    "be used.",
    nullptr },
  { "ignore_count", bppy_get_ignore_count, bppy_set_ignore_count,
    "Number of times this breakpoint should be automatically continued.",
    nullptr },
  { "number", bppy_get_number, nullptr, "Breakpoint's number assigned by KEZ.",
    nullptr },
  { "hit_count", bppy_get_hit_count, bppy_set_hit_count,
    "Number of times the breakpoint has been hit.\nCan be set to zero to "
    "clear the count. No other value is valid\nwhen setting this property.",
    nullptr },
  { "location", bppy_get_location, nullptr,
    "Location of the breakpoint, as specified by the user.", nullptr },
  { "expression", bppy_get_expression, nullptr,
    "Expression of the breakpoint, as specified by the user.", nullptr },
  { "condition", bppy_get_condition, bppy_set_condition,
    "Condition of the breakpoint, as specified by the user,or None if no "
    "condition set.",
    nullptr },
  { "commands", bppy_get_commands, nullptr,
    "Commands of the breakpoint, as specified by the user.", nullptr },
  { "type", bppy_get_type, nullptr, "Type of breakpoint.", nullptr },
  { "visible", bppy_get_visibility, nullptr,
    "Whether the breakpoint is visible to the user.", nullptr },
  { "temporary", bppy_get_temporary, nullptr,
    "Whether this breakpoint is a temporary breakpoint.", nullptr },
  { nullptr, nullptr, nullptr, nullptr, nullptr },
};

int
py_breakpoint_types_init (void)
{
  // Exported as module constants, so scripts can compare them with the type attribute and pass
  // them to the constructor.
  static const struct
  {
    const char *name;
    int value;
  } constants[] = {
    { "BP_NONE", bp_none },
    { "BP_BREAKPOINT", bp_breakpoint },
    { "BP_WATCHPOINT", bp_watchpoint },
    { "BP_HARDWARE_WATCHPOINT", bp_hardware_watchpoint },
    { "BP_READ_WATCHPOINT", bp_read_watchpoint },
    { "BP_ACCESS_WATCHPOINT", bp_access_watchpoint },
    { "WP_READ", WP_READ },
    { "WP_WRITE", WP_WRITE },
    { "WP_ACCESS", WP_ACCESS },
  };
  for (const auto &c : constants)
    if (PyModule_AddIntConstant (py_kez_module, c.name, c.value) < 0)
      return -1;

  py_type_init (&breakpoint_object_type, "kez.Breakpoint",
		sizeof (struct breakpoint_object));
  PyTypeObject *t = &breakpoint_object_type;
  // BASETYPE lets Python code subclass the type, which is the usual way to supply a stop method.
  t->tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  t->tp_doc = "KEZ breakpoint object";
  t->tp_methods = breakpoint_object_methods;
  t->tp_getset = breakpoint_object_getset;
  t->tp_init = bppy_init;
  t->tp_new = PyType_GenericNew;
  // Routes assignments through the check for competing stop conditions; FinishBreakpoint sets no
  // slot of its own and inherits this one.
  t->tp_setattro = bppy_setattro;
  if (py_type_register (t, "Breakpoint") < 0)
    return -1;

  py_type_init (&finish_breakpoint_object_type, "kez.FinishBreakpoint",
		sizeof (struct finish_breakpoint_object));
  t = &finish_breakpoint_object_type;
  t->tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  t->tp_doc = "KEZ finish breakpoint object";
  // The base type has to be registered by now. Through it a finish breakpoint gets the common
  // attributes and methods and adds return_value.
  t->tp_base = &breakpoint_object_type;
  t->tp_getset = finish_breakpoint_object_getset;
  t->tp_init = bpfinishpy_init;
  t->tp_new = PyType_GenericNew;
  t->tp_dealloc = bpfinishpy_dealloc;
  if (py_type_register (t, "FinishBreakpoint") < 0)
    return -1;
  return 0;
}

// From here on the observers keep bp_objects in step; breakpoints made earlier are picked up by
// py_breakpoints_adopt.
void
py_breakpoint_hooks_install (void)
{
  observer_attach_breakpoint_created (bppy_breakpoint_created);
  observer_attach_breakpoint_deleted (bppy_breakpoint_deleted);
  observer_attach_normal_stop (bpfinishpy_handle_stop);
  observer_attach_inferior_exit (bpfinishpy_handle_exit);
}

void
py_breakpoints_adopt (void)
{
  // Needs py_initialized to be set, or the hook returns at once. Internal breakpoints are left out
  // by their negative numbers. The breakpoints must not have objects yet, because the hook stores
  // a new one without looking for an old one.
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (b->number > 0)
      bppy_breakpoint_created (b);
}
