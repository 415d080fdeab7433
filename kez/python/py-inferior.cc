/* kez.Inferior, kez.InferiorThread and kez.Membuf: debugged processes,
   their threads and raw access to their memory.  */
#include "python-internal.h"
#include "utils.h"
#include "inferior.h"
#include "thread.h"
#include "corefile.h"
#include "target.h"
#include "kezarch.h"
#include "language.h"
#include "common/print-utils.h"
#include "observers.h"

#include <vector>

struct thread_object
{
  PyObject_HEAD
    /* Null once the thread has exited.  */
    struct thread_record *thread;
  /* The thread's number, to tell a new record at the same address from
     the thread's own.  */
  int num;
  PyObject *inf_obj;
};

/* One entry of an inferior object's list of threads.  */
struct threadlist_entry
{
  struct thread_object *thread_obj;
  struct threadlist_entry *next;
};

struct inferior_object
{
  PyObject_HEAD struct inferior *inferior;
  /* The objects of the inferior's threads, newest first.  */
  struct threadlist_entry *threads;
  int nthreads;
};

struct membuf_object
{
  PyObject_HEAD void *buffer;
  CORE_ADDR addr;
  CORE_ADDR length;
};

static PyTypeObject inferior_object_type;

static PyTypeObject thread_object_type;

static PyTypeObject membuf_object_type;

static const struct inferior_slot_key *infpy_inf_data_key;

static void
py_free_inferior (struct inferior *, void *datum)
{
  if (!py_initialized || datum == nullptr)
    return;
  struct cleanup *mark = py_env_enter (py_current_arch, current_language);
  struct inferior_object *obj = (struct inferior_object *) datum;
  obj->inferior = nullptr;
  struct threadlist_entry *entry = obj->threads;
  while (entry != nullptr)
    {
      struct threadlist_entry *next = entry->next;
      Py_DECREF (entry->thread_obj);
      mem_free (entry);
      entry = next;
    }
  obj->threads = nullptr;
  obj->nthreads = 0;
  Py_DECREF (obj);
  cleanup_run_to (mark);
}

PyObject *
inferior_to_py_inferior (struct inferior *inferior)
{
  struct inferior_object *obj = (struct inferior_object *) inferior_slot_get (
    inferior, infpy_inf_data_key);
  if (obj == nullptr)
    {
      obj = PyObject_New (struct inferior_object, &inferior_object_type);
      if (obj == nullptr)
	return nullptr;
      obj->inferior = inferior;
      obj->threads = nullptr;
      obj->nthreads = 0;
      inferior_slot_set (inferior, infpy_inf_data_key, obj);
    }
  Py_INCREF (obj);
  return (PyObject *) obj;
}

static void
infpy_dealloc (PyObject *o)
{
  struct inferior_object *obj = (struct inferior_object *) o;
  if (obj->inferior != nullptr)
    inferior_slot_set (obj->inferior, infpy_inf_data_key, nullptr);
  Py_TYPE (o)->tp_free (o);
}

static struct thread_record *thread_of (PyObject *self);

/* The thread object of PTID, searched in the list of its inferior's
   object; a new reference, or null.  */
PyObject *
py_thread_for_ptid (struct ptid ptid)
{
  if (ptid.pid == 0)
    return nullptr;
  struct inferior *inf = find_inferior_pid (ptid.pid);
  if (inf == nullptr)
    return nullptr;
  struct inferior_object *inf_obj
    = (struct inferior_object *) inferior_to_py_inferior (inf);
  if (inf_obj == nullptr)
    return nullptr;
  PyObject *found = nullptr;
  for (struct threadlist_entry *entry = inf_obj->threads; entry != nullptr;
       entry = entry->next)
    {
      struct thread_record *tp = thread_of ((PyObject *) entry->thread_obj);
      if (tp != nullptr && tp->ptid.pid == ptid.pid && tp->ptid.lwp == ptid.lwp
	  && tp->ptid.tid == ptid.tid)
	{
	  found = (PyObject *) entry->thread_obj;
	  Py_INCREF (found);
	  break;
	}
    }
  Py_DECREF (inf_obj);
  return found;
}

static void
add_thread_object (struct thread_record *tp)
{
  if (!py_initialized)
    return;
  struct cleanup *mark = py_env_enter (py_current_arch, current_language);
  struct inferior *inf = find_inferior_pid (tp->ptid.pid);
  PyObject *inf_obj = inf != nullptr ? inferior_to_py_inferior (inf) : nullptr;
  if (inf_obj == nullptr)
    {
      PyErr_Clear ();
      cleanup_run_to (mark);
      return;
    }
  struct thread_object *thread
    = PyObject_New (struct thread_object, &thread_object_type);
  if (thread == nullptr)
    {
      py_report_error ();
      Py_DECREF (inf_obj);
      cleanup_run_to (mark);
      return;
    }
  thread->thread = tp;
  thread->num = tp->num;
  thread->inf_obj = inf_obj;
  struct inferior_object *owner = (struct inferior_object *) inf_obj;
  struct threadlist_entry *entry
    = (struct threadlist_entry *) mem_alloc_checked (sizeof *entry);
  entry->thread_obj = thread;
  entry->next = owner->threads;
  owner->threads = entry;
  owner->nthreads++;
  cleanup_run_to (mark);
}

static void
delete_thread_object (struct thread_record *tp, int)
{
  if (!py_initialized)
    return;
  struct inferior *inf = find_inferior_pid (tp->ptid.pid);
  if (inf == nullptr)
    return;
  struct cleanup *mark = py_env_enter (py_current_arch, current_language);
  struct inferior_object *owner
    = (struct inferior_object *) inferior_to_py_inferior (inf);
  if (owner == nullptr)
    {
      PyErr_Clear ();
      cleanup_run_to (mark);
      return;
    }
  for (struct threadlist_entry **link = &owner->threads; *link != nullptr;
       link = &(*link)->next)
    if ((*link)->thread_obj->thread == tp)
      {
	struct threadlist_entry *entry = *link;
	entry->thread_obj->thread = nullptr;
	*link = entry->next;
	owner->nthreads--;
	Py_DECREF (entry->thread_obj);
	mem_free (entry);
	break;
      }
  Py_DECREF (owner);
  cleanup_run_to (mark);
}

static struct inferior *
valid_inferior (PyObject *self)
{
  struct inferior *inf = ((struct inferior_object *) self)->inferior;
  if (inf == nullptr)
    PyErr_SetString (PyExc_RuntimeError, "Inferior no longer exists.");
  return inf;
}

static PyObject *
infpy_get_num (PyObject *self, void *)
{
  struct inferior *inf = valid_inferior (self);
  return inf != nullptr ? PyLong_FromLong (inf->num) : nullptr;
}

static PyObject *
infpy_get_pid (PyObject *self, void *)
{
  struct inferior *inf = valid_inferior (self);
  return inf != nullptr ? PyLong_FromLong (inf->pid) : nullptr;
}

static PyObject *
infpy_get_was_attached (PyObject *self, void *)
{
  struct inferior *inf = valid_inferior (self);
  return inf != nullptr ? PyBool_FromLong (inf->attach_flag) : nullptr;
}

static PyObject *
infpy_is_valid (PyObject *self, PyObject *)
{
  return PyBool_FromLong (((struct inferior_object *) self)->inferior
			  != nullptr);
}

static PyObject *
infpy_threads (PyObject *self, PyObject *)
{
  struct inferior_object *obj = (struct inferior_object *) self;
  if (valid_inferior (self) == nullptr)
    return nullptr;
  if (!py_guarded ([] () { thread_list_update (); }))
    return nullptr;
  /* Forget the threads that went without an exit notification.  */
  for (struct threadlist_entry **link = &obj->threads; *link != nullptr;)
    if (thread_of ((PyObject *) (*link)->thread_obj) == nullptr)
      {
	struct threadlist_entry *entry = *link;
	*link = entry->next;
	obj->nthreads--;
	Py_DECREF (entry->thread_obj);
	mem_free (entry);
      }
    else
      link = &(*link)->next;
  PyObject *tuple = PyTuple_New (obj->nthreads);
  if (tuple == nullptr)
    return nullptr;
  int i = 0;
  for (struct threadlist_entry *entry = obj->threads;
       entry != nullptr && i < obj->nthreads; entry = entry->next, i++)
    {
      Py_INCREF (entry->thread_obj);
      PyTuple_SET_ITEM (tuple, i, (PyObject *) entry->thread_obj);
    }
  return tuple;
}

static PyObject *
infpy_read_memory (PyObject *self, PyObject *args, PyObject *kw)
{
  static const char *keywords[] = { "address", "length", nullptr };
  PyObject *addr_obj, *length_obj;
  if (!PyArg_ParseTupleAndKeywords (args, kw, "OO", (char **) keywords,
				    &addr_obj, &length_obj))
    return nullptr;
  (void) self;
  CORE_ADDR addr, length;
  if (py_object_to_address (addr_obj, &addr) < 0
      || py_object_to_address (length_obj, &length) < 0)
    return nullptr;
  /* The length is the script's, a pointer passed by mistake as often as
     not: a buffer that cannot be had is the script's error, never the
     debugger's end.  */
  void *buffer = nullptr;
  if (length <= (CORE_ADDR) PY_SSIZE_T_MAX)
    buffer = malloc (length > 0 ? length : 1);
  if (buffer == nullptr)
    {
      PyErr_Format (PyExc_MemoryError,
		    "Cannot allocate %llu bytes for the memory read.",
		    (unsigned long long) length);
      return nullptr;
    }
  if (!py_guarded (
	[&] () { memory_read_checked (addr, (kez_byte *) buffer, length); }))
    {
      mem_free (buffer);
      return nullptr;
    }
  struct membuf_object *membuf
    = PyObject_New (struct membuf_object, &membuf_object_type);
  if (membuf == nullptr)
    {
      mem_free (buffer);
      return nullptr;
    }
  membuf->buffer = buffer;
  membuf->addr = addr;
  membuf->length = length;
  PyObject *result = PyMemoryView_FromObject ((PyObject *) membuf);
  Py_DECREF (membuf);
  return result;
}

static PyObject *
infpy_write_memory (PyObject *, PyObject *args, PyObject *kw)
{
  static const char *keywords[] = { "address", "buffer", "length", nullptr };
  PyObject *addr_obj, *length_obj = nullptr;
  Py_buffer pybuf;
  if (!PyArg_ParseTupleAndKeywords (args, kw, "Os*|O", (char **) keywords,
				    &addr_obj, &pybuf, &length_obj))
    return nullptr;
  CORE_ADDR addr, length = pybuf.len;
  bool ok = py_object_to_address (addr_obj, &addr) == 0
	    && (length_obj == nullptr
		|| py_object_to_address (length_obj, &length) == 0);
  if (ok && length > (CORE_ADDR) pybuf.len)
    {
      PyErr_SetString (PyExc_ValueError,
		       "The length is larger than the buffer.");
      ok = false;
    }
  if (ok)
    ok = py_guarded ([&] () {
      memory_write_notify (addr, (const kez_byte *) pybuf.buf, length);
    });
  PyBuffer_Release (&pybuf);
  if (!ok)
    return nullptr;
  Py_RETURN_NONE;
}

static PyObject *
infpy_search_memory (PyObject *, PyObject *args, PyObject *kw)
{
  static const char *keywords[] = { "address", "length", "pattern", nullptr };
  PyObject *start_obj, *length_obj, *pattern;
  if (!PyArg_ParseTupleAndKeywords (args, kw, "OOO", (char **) keywords,
				    &start_obj, &length_obj, &pattern))
    return nullptr;
  if (!PyObject_CheckBuffer (pattern))
    {
      PyErr_SetString (PyExc_RuntimeError,
		       "The pattern is not a Python buffer.");
      return nullptr;
    }
  CORE_ADDR start, length;
  if (py_object_to_address (start_obj, &start) < 0
      || py_object_to_address (length_obj, &length) < 0)
    return nullptr;
  if (length == 0)
    {
      PyErr_SetString (PyExc_ValueError, "Search range is empty.");
      return nullptr;
    }
  if (start + length - 1 < start)
    {
      PyErr_SetString (PyExc_ValueError, "The search range is too large.");
      return nullptr;
    }
  Py_buffer pybuf;
  if (PyObject_GetBuffer (pattern, &pybuf, PyBUF_SIMPLE) < 0)
    return nullptr;
  int found = 0;
  CORE_ADDR found_addr = 0;
  bool ok = py_guarded ([&] () {
    found = target_search_memory (start, length, (const kez_byte *) pybuf.buf,
				  pybuf.len, &found_addr);
  });
  PyBuffer_Release (&pybuf);
  if (!ok)
    return nullptr;
  if (found <= 0)
    Py_RETURN_NONE;
  return py_from_uint64 (found_addr);
}

/* ------------------------------------------------------------------ */
/* Threads.  */

static void
thpy_dealloc (PyObject *o)
{
  Py_XDECREF (((struct thread_object *) o)->inf_obj);
  Py_TYPE (o)->tp_free (o);
}

/* The record of the thread of SELF, or null once it has exited.  The
   thread list can be emptied without exit notifications (when the
   program is killed), so the record is looked for in the list.  */
static struct thread_record *
thread_of (PyObject *self)
{
  struct thread_object *obj = (struct thread_object *) self;
  if (obj->thread == nullptr)
    return nullptr;
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if (tp == obj->thread && tp->num == obj->num && tp->state != THREAD_EXITED)
      return tp;
  obj->thread = nullptr;
  return nullptr;
}

static struct thread_record *
valid_thread (PyObject *self)
{
  struct thread_record *tp = thread_of (self);
  if (tp == nullptr)
    PyErr_SetString (PyExc_RuntimeError, "Thread no longer exists.");
  return tp;
}

static PyObject *
thpy_get_name (PyObject *self, void *)
{
  struct thread_record *tp = valid_thread (self);
  if (tp == nullptr)
    return nullptr;
  if (tp->name == nullptr)
    Py_RETURN_NONE;
  return py_host_string (tp->name);
}

static int
thpy_set_name (PyObject *self, PyObject *value, void *)
{
  struct thread_record *tp = valid_thread (self);
  if (tp == nullptr)
    return -1;
  if (value == nullptr)
    {
      PyErr_SetString (PyExc_TypeError, "Cannot delete `name' attribute.");
      return -1;
    }
  char *name = nullptr;
  if (value != Py_None)
    {
      if (!py_text_check (value))
	{
	  PyErr_SetString (PyExc_TypeError,
			   "The value of `name' must be a string.");
	  return -1;
	}
      name = py_object_to_host_string (value);
      if (name == nullptr)
	return -1;
    }
  mem_free (tp->name);
  tp->name = name;
  return 0;
}

static PyObject *
thpy_get_num (PyObject *self, void *)
{
  struct thread_record *tp = valid_thread (self);
  return tp != nullptr ? PyLong_FromLong (tp->num) : nullptr;
}

static PyObject *
thpy_get_ptid (PyObject *self, void *)
{
  struct thread_record *tp = valid_thread (self);
  if (tp == nullptr)
    return nullptr;
  return Py_BuildValue ("(iii)", (int) tp->ptid.pid, (int) tp->ptid.lwp,
			(int) tp->ptid.tid);
}

static PyObject *
thpy_switch (PyObject *self, PyObject *)
{
  struct thread_record *tp = valid_thread (self);
  if (tp == nullptr)
    return nullptr;
  struct ptid ptid = tp->ptid;
  if (!py_guarded ([&] () { switch_to_thread (ptid); }))
    return nullptr;
  Py_RETURN_NONE;
}

static PyObject *
thpy_state_test (PyObject *self, int (*test) (struct ptid))
{
  struct thread_record *tp = valid_thread (self);
  if (tp == nullptr)
    return nullptr;
  return PyBool_FromLong (test (tp->ptid));
}

static PyObject *
thpy_is_stopped (PyObject *self, PyObject *)
{
  return thpy_state_test (self, is_stopped);
}

static PyObject *
thpy_is_running (PyObject *self, PyObject *)
{
  return thpy_state_test (self, is_running);
}

static PyObject *
thpy_is_exited (PyObject *self, PyObject *)
{
  return thpy_state_test (self, is_exited);
}

static PyObject *
thpy_is_valid (PyObject *self, PyObject *)
{
  return PyBool_FromLong (thread_of (self) != nullptr);
}

/* ------------------------------------------------------------------ */
/* Memory buffers.  */

static void
mbpy_dealloc (PyObject *o)
{
  mem_free (((struct membuf_object *) o)->buffer);
  Py_TYPE (o)->tp_free (o);
}

static PyObject *
mbpy_str (PyObject *self)
{
  struct membuf_object *membuf = (struct membuf_object *) self;
  std::string text
    = string_printf ("Memory buffer for address %s, which is %llu bytes long.",
		     format_target_address (py_current_arch, membuf->addr),
		     (unsigned long long) membuf->length);
  return PyUnicode_FromString (text.c_str ());
}

static int
mbpy_getbuffer (PyObject *self, Py_buffer *view, int flags)
{
  struct membuf_object *membuf = (struct membuf_object *) self;
  return PyBuffer_FillInfo (view, self, membuf->buffer, membuf->length, 0,
			    flags);
}

static PyBufferProcs membuf_buffer_procs = {
  mbpy_getbuffer,
  nullptr,
};

/* ------------------------------------------------------------------ */
/* Module functions.  */

PyObject *
py_inferiors (PyObject *, PyObject *)
{
  PyObject *list = PyList_New (0);
  if (list == nullptr)
    return nullptr;
  for (struct inferior *inf = inferior_list; inf != nullptr; inf = inf->next)
    {
      PyObject *obj = inferior_to_py_inferior (inf);
      if (obj == nullptr || PyList_Append (list, obj) < 0)
	{
	  Py_XDECREF (obj);
	  Py_DECREF (list);
	  return nullptr;
	}
      Py_DECREF (obj);
    }
  PyObject *tuple = PyList_AsTuple (list);
  Py_DECREF (list);
  return tuple;
}

PyObject *
py_selected_inferior (PyObject *, PyObject *)
{
  return inferior_to_py_inferior (inferior_current ());
}

PyObject *
py_selected_thread (PyObject *, PyObject *)
{
  PyObject *thread = py_thread_for_ptid (inferior_ptid);
  if (thread == nullptr && !PyErr_Occurred ())
    Py_RETURN_NONE;
  return thread;
}

static PyGetSetDef inferior_object_getset[] = {
  { "num", infpy_get_num, nullptr, "ID of inferior, as assigned by KEZ.",
    nullptr },
  { "pid", infpy_get_pid, nullptr, "PID of inferior, as assigned by the OS.",
    nullptr },
  { "was_attached", infpy_get_was_attached, nullptr,
    "True if the inferior was created using 'attach'.", nullptr },
  { nullptr, nullptr, nullptr, nullptr, nullptr },
};

static PyMethodDef inferior_object_methods[] = {
  { "is_valid", infpy_is_valid, METH_NOARGS,
    "is_valid () -> Boolean.\n"
    "Return true if this inferior is valid, false if not." },
  { "threads", infpy_threads, METH_NOARGS,
    "Return all the threads of this inferior." },
  { "read_memory", PY_KW_FUNCTION (infpy_read_memory),
    METH_VARARGS | METH_KEYWORDS,
    "read_memory (address, length) -> buffer\n"
    "Return a buffer object for reading from the inferior's memory." },
  { "write_memory", PY_KW_FUNCTION (infpy_write_memory),
    METH_VARARGS | METH_KEYWORDS,
    "write_memory (address, buffer [, length])\n"
    "Write the given buffer object to the inferior's memory." },
  { "search_memory", PY_KW_FUNCTION (infpy_search_memory),
    METH_VARARGS | METH_KEYWORDS,
    "search_memory (address, length, pattern) -> long\n"
    "Return a long with the address of a match, or None." },
  { nullptr, nullptr, 0, nullptr },
};

static PyGetSetDef thread_object_getset[] = {
  { "name", thpy_get_name, thpy_set_name,
    "The name of the thread, as set by the user or the OS.", nullptr },
  { "num", thpy_get_num, nullptr, "ID of the thread, as assigned by KEZ.",
    nullptr },
  { "ptid", thpy_get_ptid, nullptr, "ID of the thread, as assigned by the OS.",
    nullptr },
  { nullptr, nullptr, nullptr, nullptr, nullptr },
};

static PyMethodDef thread_object_methods[] = {
  { "is_valid", thpy_is_valid, METH_NOARGS,
    "is_valid () -> Boolean.\n"
    "Return true if this inferior thread is valid, false if not." },
  { "switch", thpy_switch, METH_NOARGS,
    "switch ()\nMakes this the KEZ selected thread." },
  { "is_stopped", thpy_is_stopped, METH_NOARGS,
    "is_stopped () -> Boolean\n"
    "Return whether the thread is stopped." },
  { "is_running", thpy_is_running, METH_NOARGS,
    "is_running () -> Boolean\n"
    "Return whether the thread is running." },
  { "is_exited", thpy_is_exited, METH_NOARGS,
    "is_exited () -> Boolean\n"
    "Return whether the thread is exited." },
  { nullptr, nullptr, 0, nullptr },
};

void
py_inferior_hooks_install (void)
{
  infpy_inf_data_key = inferior_slot_register (nullptr, py_free_inferior);
  observer_attach_new_thread (add_thread_object);
  observer_attach_thread_exit (delete_thread_object);
}

void
py_inferior_threads_adopt (void)
{
  /* The list is newest first; each thread is told in the order it came.  */
  std::vector<struct thread_record *> live;
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if (tp->state != THREAD_EXITED)
      live.push_back (tp);
  for (auto it = live.rbegin (); it != live.rend (); ++it)
    add_thread_object (*it);
}

int
py_inferior_types_init (void)
{
  py_type_init (&thread_object_type, "kez.InferiorThread",
		sizeof (struct thread_object));
  PyTypeObject *t = &thread_object_type;
  t->tp_dealloc = thpy_dealloc;
  t->tp_flags = Py_TPFLAGS_DEFAULT;
  t->tp_doc = "KEZ thread object";
  t->tp_getset = thread_object_getset;
  t->tp_methods = thread_object_methods;
  if (py_type_register (t, "InferiorThread") < 0)
    return -1;

  py_type_init (&inferior_object_type, "kez.Inferior",
		sizeof (struct inferior_object));

  PyTypeObject *i = &inferior_object_type;
  i->tp_dealloc = infpy_dealloc;
  i->tp_flags = Py_TPFLAGS_DEFAULT;
  i->tp_doc = "KEZ inferior object";
  i->tp_getset = inferior_object_getset;
  i->tp_methods = inferior_object_methods;
  if (py_type_register (i, "Inferior") < 0)
    return -1;

  py_type_init (&membuf_object_type, "kez.Membuf",
		sizeof (struct membuf_object));

  PyTypeObject *m = &membuf_object_type;
  m->tp_dealloc = mbpy_dealloc;
  m->tp_str = mbpy_str;
  m->tp_as_buffer = &membuf_buffer_procs;
  m->tp_flags = Py_TPFLAGS_DEFAULT;
  m->tp_doc = "KEZ memory buffer object";
  m->tp_new = PyType_GenericNew;
  return py_type_register (m, "Membuf");
}
