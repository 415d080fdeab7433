/* kez.events: the registries scripts connect to, and the events the
   debugger sends them when the program resumes, stops or exits and when an
   object file is loaded.  */
#include "python-internal.h"
#include "utils.h"
#include "breakpoint.h"
#include "inferior.h"
#include "infrun.h"
#include "thread.h"
#include "objfiles.h"
#include "observers.h"
#include "language.h"
#include "kezarch.h"
#include "common/signals.h"
#include "serial.h"

// Turns debugger notifications into Python event objects and hands them to the callables that
// scripts have connected. An observer checks that Python is ready, enters the Python environment,
// builds an event, sets its attributes and passes it to py_emit_event, which consumes it.
// Registries hold the callables in Python lists and live in static variables filled by
// py_event_types_init. Separately, py_post_event queues callables, and a byte in a pipe wakes the
// event loop, which runs them in py_run_posted_events.
struct event_object
{
  // Holds the attributes of the event, such as stop_signal or exit_code. The types reach it
  // through tp_dictoffset, so one struct serves all event types.
  PyObject_HEAD PyObject *dict;
};

struct registry_object
{
  // A Python list in the order of connection. The same callable may be in it more than once and is
  // then called as often.
  PyObject_HEAD PyObject *callbacks;
};

static PyTypeObject registry_object_type;
static PyTypeObject event_object_type;
static PyTypeObject thread_event_object_type;
static PyTypeObject continue_event_object_type;
static PyTypeObject stop_event_object_type;
static PyTypeObject signal_event_object_type;
static PyTypeObject breakpoint_event_object_type;
static PyTypeObject exited_event_object_type;
static PyTypeObject new_objfile_event_object_type;

/* The registries of kez.events.  */
static struct registry_object *stop_registry;
static struct registry_object *cont_registry;
static struct registry_object *exited_registry;
static struct registry_object *new_objfile_registry;

static void
evpy_dealloc (PyObject *self)
{
  // The dictionary is null when its creation failed in py_event_new, hence the form that accepts
  // null.
  Py_XDECREF (((struct event_object *) self)->dict);
  Py_TYPE (self)->tp_free (self);
}

static PyObject *
py_event_new (PyTypeObject *type)
{
  struct event_object *event = PyObject_New (struct event_object, type);
  if (event == nullptr)
    return nullptr;
  event->dict = PyDict_New ();
  if (event->dict == nullptr)
    {
      Py_DECREF (event);
      return nullptr;
    }
  return (PyObject *) event;
}

/* Set NAME of EVENT to VALUE, consuming VALUE; -1 on failure.  */
static int
py_event_set_attribute (PyObject *event, const char *name, PyObject *value)
{
  // Accepting null lets callers pass the result of a conversion straight in: a failed conversion
  // and a failed assignment both arrive as -1 with the Python error set.
  if (value == nullptr)
    return -1;
  int rc = PyObject_SetAttrString (event, name, value);
  Py_DECREF (value);
  return rc;
}

// Makes an event with an inferior_thread attribute: the thread of inferior_ptid in non-stop mode,
// otherwise None, as the event then concerns all threads and not a single one.
static PyObject *
py_thread_event_new (PyTypeObject *type)
{
  PyObject *event = py_event_new (type);
  if (event == nullptr)
    return nullptr;
  PyObject *thread;
  if (non_stop)
    {
      thread = py_thread_for_ptid (inferior_ptid);
      if (thread == nullptr)
	{
	  PyErr_SetString (PyExc_RuntimeError, "Could not find event thread");
	  Py_DECREF (event);
	  return nullptr;
	}
    }
  else
    {
      thread = Py_None;
      Py_INCREF (thread);
    }
  if (py_event_set_attribute (event, "inferior_thread", thread) < 0)
    {
      Py_DECREF (event);
      return nullptr;
    }
  return event;
}

// Lets observers return before they build an event that has no listener. A null registry, as
// before py_event_types_init, counts as empty.
static bool
py_registry_is_empty (struct registry_object *registry)
{
  return registry == nullptr || PyList_Size (registry->callbacks) == 0;
}

/* Call every callable of REGISTRY with EVENT, whose reference this
   consumes.  */
static int
py_emit_event (PyObject *event, struct registry_object *registry)
{
  // The loop walks a copy because a callable may connect or disconnect others while it runs.
  // Walking the live list could then skip an entry. The copy also holds a reference to each
  // callable, so one that disconnects itself stays alive during its call.
  PyObject *snapshot = PyList_GetSlice (registry->callbacks, 0,
					PyList_Size (registry->callbacks));
  if (snapshot == nullptr)
    {
      Py_DECREF (event);
      py_report_error ();
      return -1;
    }
  for (Py_ssize_t i = 0; i < PyList_Size (snapshot); i++)
    {
      PyObject *result
	= PyObject_CallOneArg (PyList_GetItem (snapshot, i), event);
      // The error is reported and the loop goes on, so one failing callable does not keep the
      // event from the rest.
      if (result == nullptr)
	py_report_error ();
      Py_XDECREF (result);
    }
  Py_DECREF (snapshot);
  Py_DECREF (event);
  return 0;
}

// Picks the type of the stop event. A signal other than 0 or the trap signal gives a SignalEvent,
// even when breakpoints were hit too. Otherwise breakpoints with a Python object give a
// BreakpointEvent, and a stop with neither gives a plain StopEvent. Returns -1 if the event could
// not be built.
static int
py_emit_stop (struct bpstat *chain, int stop_signal)
{
  if (py_registry_is_empty (stop_registry))
    return 0;
  PyObject *list = nullptr;
  PyObject *first = nullptr;
  for (struct bpstat *bs = chain; bs != nullptr; bs = bs->next)
    {
      // Entries whose breakpoint is gone, or that did not ask for the stop, are left out.
      if (bs->breakpoint_at == nullptr || !bs->stop)
	continue;
      // A breakpoint without a Python object cannot be shown to scripts and is passed over.
      PyObject *obj = py_breakpoint_object_of (bs->breakpoint_at);
      if (obj == nullptr)
	continue;
      // The list is made when the first breakpoint is found, so a null list below means that there
      // was none.
      if (list == nullptr && (list = PyList_New (0)) == nullptr)
	return -1;
      if (PyList_Append (list, obj) < 0)
	{
	  Py_DECREF (list);
	  return -1;
	}
      // No reference is taken here; the list keeps the object alive until it is released after the
      // event has been built.
      if (first == nullptr)
	first = obj;
    }

  PyObject *event = nullptr;
  if (stop_signal != 0 && stop_signal != KEZ_SIGNAL_TRAP)
    {
      event = py_thread_event_new (&signal_event_object_type);
      if (event != nullptr
	  && py_event_set_attribute (
	       event, "stop_signal",
	       PyUnicode_FromString (signal_name (stop_signal)))
	       < 0)
	Py_CLEAR (event);
    }
  else if (list != nullptr)
    {
      event = py_thread_event_new (&breakpoint_event_object_type);
      if (event != nullptr)
	{
	  // py_event_set_attribute consumes what it is given. The extra reference to the list leaves
	  // one for the release below. If breakpoints 1 and 2 both stopped the program, breakpoint is
	  // 1 and breakpoints holds both.
	  Py_INCREF (first);
	  Py_INCREF (list);
	  if (py_event_set_attribute (event, "breakpoint", first) < 0
	      || py_event_set_attribute (event, "breakpoints", list) < 0)
	    Py_CLEAR (event);
	}
    }
  else
    event = py_thread_event_new (&stop_event_object_type);
  Py_XDECREF (list);
  if (event == nullptr)
    return -1;
  return py_emit_event (event, stop_registry);
}

/* Observers that turn the debugger's notifications into events.  */

static void
events_normal_stop (struct bpstat *chain, int)
{
  // Without Python, a process or a thread record there is nothing to describe, so no event is
  // sent.
  if (!py_initialized || inferior_ptid.pid == 0)
    return;
  struct thread_record *tp = thread_by_ptid (inferior_ptid);
  if (tp == nullptr)
    return;
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  if (py_emit_stop (chain, thread_control (tp)->thread_signal) < 0)
    py_report_error ();
  cleanup_run_to (mark);
}

static void events_target_resumed (struct ptid)
{
  // Tested before the environment is entered, so resuming costs little when no script listens.
  if (!py_initialized || py_registry_is_empty (cont_registry))
    return;
  struct cleanup *mark = py_env_enter (target_kezarch (), current_language);
  PyObject *event = py_thread_event_new (&continue_event_object_type);
  if (event == nullptr || py_emit_event (event, cont_registry) < 0)
    py_report_error ();
  cleanup_run_to (mark);
}

static void
events_inferior_exit (struct inferior *inf)
{
  if (!py_initialized || py_registry_is_empty (exited_registry))
    return;
  struct cleanup *mark = py_env_enter (target_kezarch (), current_language);
  PyObject *event = py_event_new (&exited_event_object_type);
  // exit_code is set just when the inferior has one. Scripts have to test for the attribute, as it
  // is absent otherwise, not None.
  if (event != nullptr && inf->has_exit_code
      && py_event_set_attribute (event, "exit_code",
				 PyLong_FromLongLong (inf->exit_code))
	   < 0)
    Py_CLEAR (event);
  if (event != nullptr
      && py_event_set_attribute (event, "inferior",
				 inferior_to_py_inferior (inf))
	   < 0)
    Py_CLEAR (event);
  // py_emit_event consumes the event, so there is nothing to release afterwards.
  if (event == nullptr || py_emit_event (event, exited_registry) < 0)
    py_report_error ();
  cleanup_run_to (mark);
}

static void
events_new_objfile (struct objfile *objfile)
{
  if (!py_initialized || objfile == nullptr
      || py_registry_is_empty (new_objfile_registry))
    return;
  // Uses the architecture of the object file being loaded, not that of the current frame or
  // target.
  struct cleanup *mark
    = py_env_enter (objfile_arch (objfile), current_language);
  PyObject *event = py_event_new (&new_objfile_event_object_type);
  PyObject *space = objfile_to_py_objfile (objfile);
  // Setting the attribute consumes a reference, so one is added first. The result may be null,
  // which py_event_set_attribute then reports as a failure.
  Py_XINCREF (space);
  if (event != nullptr
      && py_event_set_attribute (event, "new_objfile", space) < 0)
    Py_CLEAR (event);
  if (event == nullptr || py_emit_event (event, new_objfile_registry) < 0)
    py_report_error ();
  cleanup_run_to (mark);
}

/* kez.EventRegistry.  */

static void
evregpy_dealloc (PyObject *self)
{
  Py_XDECREF (((struct registry_object *) self)->callbacks);
  Py_TYPE (self)->tp_free (self);
}

static PyObject *
evregpy_connect (PyObject *self, PyObject *args)
{
  PyObject *function;
  if (!PyArg_ParseTuple (args, "O", &function))
    return nullptr;
  if (!PyCallable_Check (function))
    {
      PyErr_SetString (PyExc_RuntimeError, "Function is not callable");
      return nullptr;
    }
  // The append takes its own reference, which keeps the callable alive until it is disconnected.
  if (PyList_Append (((struct registry_object *) self)->callbacks, function)
      < 0)
    return nullptr;
  Py_RETURN_NONE;
}

static PyObject *
evregpy_disconnect (PyObject *self, PyObject *args)
{
  PyObject *function;
  if (!PyArg_ParseTuple (args, "O", &function))
    return nullptr;
  PyObject *callbacks = ((struct registry_object *) self)->callbacks;
  // The search compares by equality, so a bound method is found although Python makes a new object
  // each time it is looked up. Just the first match is removed: a callable connected twice stays
  // connected once.
  Py_ssize_t index = PySequence_Index (callbacks, function);
  if (index < 0)
    {
      // Disconnecting a callable that is not connected does nothing and is no error.
      PyErr_Clear ();
      Py_RETURN_NONE;
    }
  if (PySequence_DelItem (callbacks, index) < 0)
    return nullptr;
  Py_RETURN_NONE;
}

static PyMethodDef registry_object_methods[] = {
  { "connect", evregpy_connect, METH_VARARGS, "Add function" },
  { "disconnect", evregpy_disconnect, METH_VARARGS, "Remove function" },
  { nullptr, nullptr, 0, nullptr },
};

// Creates an empty registry and publishes it in MODULE under NAME. Returns null with the Python
// error set if a step fails.
static struct registry_object *
registry_new (PyObject *module, const char *name)
{
  struct registry_object *registry
    = PyObject_New (struct registry_object, &registry_object_type);
  if (registry == nullptr)
    return nullptr;
  registry->callbacks = PyList_New (0);
  if (registry->callbacks == nullptr)
    {
      Py_DECREF (registry);
      return nullptr;
    }
  if (py_module_add (module, name, (PyObject *) registry) < 0)
    {
      Py_DECREF (registry);
      return nullptr;
    }
  return registry;
}

// Installed on the root event type alone; the derived types inherit it.
static PyGetSetDef event_object_getset[] = {
  { "__dict__", py_instance_dict_get, nullptr, "The __dict__ for this event.",
    &event_object_type },
  { nullptr, nullptr, nullptr, nullptr, nullptr },
};

// Registers the types, then builds the events module and its registries. It needs py_kez_module to
// exist and the registry type to be ready before registry_new runs. Returns -1 at the first
// failure.
int
py_event_types_init (void)
{
  py_type_init (&registry_object_type, "kez.EventRegistry",
		sizeof (struct registry_object));
  registry_object_type.tp_dealloc = evregpy_dealloc;
  registry_object_type.tp_flags = Py_TPFLAGS_DEFAULT;
  registry_object_type.tp_doc = "KEZ event registry object";
  registry_object_type.tp_methods = registry_object_methods;
  if (py_type_register (&registry_object_type, "EventRegistry") < 0)
    return -1;

  // A base type stands before the types derived from it, so it is filled in and registered by the
  // time they refer to it.
  static const struct
  {
    PyTypeObject *type;
    PyTypeObject *base;
    const char *name;
    const char *short_name;
    const char *doc;
  } types[] = {
    { &event_object_type, nullptr, "kez.Event", "Event", "KEZ event object" },
    { &thread_event_object_type, &event_object_type, "kez.ThreadEvent",
      "ThreadEvent", "KEZ thread event object" },
    { &continue_event_object_type, &thread_event_object_type,
      "kez.ContinueEvent", "ContinueEvent", "KEZ continue event object" },
    { &stop_event_object_type, &thread_event_object_type, "kez.StopEvent",
      "StopEvent", "KEZ stop event object" },
    { &signal_event_object_type, &stop_event_object_type, "kez.SignalEvent",
      "SignalEvent", "KEZ signal event object" },
    { &breakpoint_event_object_type, &stop_event_object_type,
      "kez.BreakpointEvent", "BreakpointEvent",
      "KEZ breakpoint stop event object" },
    { &exited_event_object_type, &event_object_type, "kez.ExitedEvent",
      "ExitedEvent", "KEZ exited event object" },
    { &new_objfile_event_object_type, &event_object_type,
      "kez.NewObjFileEvent", "NewObjFileEvent",
      "KEZ new object file event object" },
  };
  for (const auto &t : types)
    {
      py_type_init (t.type, t.name, sizeof (struct event_object));
      t.type->tp_base = t.base;
      t.type->tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
      t.type->tp_doc = t.doc;
      t.type->tp_dealloc = evpy_dealloc;
      // Tells Python where the instance dictionary lies, which is what lets PyObject_SetAttrString
      // store new attributes on an event.
      t.type->tp_dictoffset = offsetof (struct event_object, dict);
      if (t.base == nullptr)
	t.type->tp_getset = event_object_getset;
      if (py_type_register (t.type, t.short_name) < 0)
	return -1;
    }

  PyObject *module = PyModule_New ("events");
  if (module == nullptr)
    return -1;
  if (py_module_add (py_kez_module, "events", module) < 0)
    return -1;
  stop_registry = registry_new (module, "stop");
  cont_registry = registry_new (module, "cont");
  exited_registry = registry_new (module, "exited");
  new_objfile_registry = registry_new (module, "new_objfile");
  if (stop_registry == nullptr || cont_registry == nullptr
      || exited_registry == nullptr || new_objfile_registry == nullptr)
    return -1;
  /* "import kez.events" finds the module too.  */
  PyObject *modules = PyImport_GetModuleDict ();
  if (PyDict_SetItemString (modules, "kez.events", module) < 0)
    return -1;
  return 0;
}

// The observers test py_initialized themselves, so a notification that comes before Python is
// ready is ignored.
void
py_event_hooks_install (void)
{
  observer_attach_normal_stop (events_normal_stop);
  observer_attach_target_resumed (events_target_resumed);
  observer_attach_inferior_exit (events_inferior_exit);
  observer_attach_new_objfile (events_new_objfile);
}

/* Callables posted with post_event, run later on the main thread from
   the event loop.  */

namespace
{
// One entry of the queue. It owns a reference to its callable, taken by py_post_event and dropped
// after the call.
struct posted_event
{
  PyObject *callable;
  struct posted_event *next;
};
}

static struct posted_event *py_event_queue;
// Address of the pointer that the next entry is stored in: the queue head when the queue is empty,
// else the next field of the last entry. Appending thus needs neither a walk nor a special case.
static struct posted_event **py_event_queue_tail = &py_event_queue;
/* The reading and writing ends of the pipe that wakes the event loop.  */
static struct serial_device *py_event_pipe[2];

static void
py_run_posted_events (struct serial_device *, void *)
{
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  // The pipe is emptied before the queue. In the reverse order, a callable posted between the two
  // steps would have its wake-up byte swallowed and would wait in the queue unnoticed.
  while (serial_read_char (py_event_pipe[0], 0) >= 0)
    ;
  while (py_event_queue != nullptr)
    {
      // The entry is unlinked before its callable runs, because that callable, or another thread
      // that gets the interpreter during the call, may post more. Such additions are picked up by
      // this same loop.
      struct posted_event *item = py_event_queue;
      py_event_queue = item->next;
      // The tail pointed into the entry just taken, which is about to be deleted, so it goes back
      // to the head.
      if (py_event_queue == nullptr)
	py_event_queue_tail = &py_event_queue;
      PyObject *result = PyObject_CallNoArgs (item->callable);
      // An exception in a posted callable is dropped without a report, and the next entry still
      // runs.
      if (result == nullptr)
	PyErr_Clear ();
      Py_XDECREF (result);
      Py_DECREF (item->callable);
      delete item;
    }
  cleanup_run_to (mark);
}

// May be called from any Python thread. The interpreter lock, held while Python runs this
// function, keeps the queue consistent.
PyObject *
py_post_event (PyObject *, PyObject *args)
{
  PyObject *callable;
  if (!PyArg_ParseTuple (args, "O", &callable))
    return nullptr;
  if (!PyCallable_Check (callable))
    {
      PyErr_SetString (PyExc_RuntimeError, "Posted event is not callable");
      return nullptr;
    }
  // The argument tuple only lends the callable, and the queue outlives this call.
  Py_INCREF (callable);
  // Read before the new entry is linked in. One byte is enough for a whole batch: of three
  // callables posted to an empty queue before the loop runs, just the first writes to the pipe.
  bool was_empty = py_event_queue == nullptr;
  *py_event_queue_tail = new posted_event{ callable, nullptr };
  py_event_queue_tail = &(*py_event_queue_tail)->next;
  if (was_empty && py_event_pipe[1] != nullptr
      && serial_write_bytes (py_event_pipe[1], "q", 1) != 0)
    return PyErr_SetFromErrno (PyExc_IOError);
  Py_RETURN_NONE;
}

void
py_posted_events_init (void)
{
  // If the pipe cannot be made, both ends are null, and py_post_event then queues without writing.
  if (serial_pipe_pair (py_event_pipe) == 0)
    serial_set_async_handler (py_event_pipe[0], py_run_posted_events, nullptr);
  else
    py_event_pipe[0] = py_event_pipe[1] = nullptr;
}
