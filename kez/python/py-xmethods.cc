/* Xmethods: Python replacements for C++ methods of the program, matched
   and invoked while expressions are evaluated.  */
#include "python-internal.h"
#include "utils.h"
#include "value.h"
#include "keztypes.h"
#include "overload-ranking.h"
#include "kezarch.h"
#include "language.h"
#include "objfiles.h"
#include "inferior.h"

#include <vector>

/* What the debugger's worker record holds for a Python worker.  */
struct py_xmethod_worker_data
{
  // Both fields are owned references and never null: a record takes its references when it is made
  // or cloned and gives them up in py_free_xmethod_worker_data.
  PyObject *worker;
  // The type object that the matcher was called with. It later supplies the type of the object
  // argument and the target of the cast in py_xmethod_invoke.
  PyObject *this_type;
};

static const struct extension_language_defn *
python_language (void)
{
  return get_ext_lang_defn (EXT_LANG_PYTHON);
}

// Takes its own references, so the caller still owns, and must drop, the ones it passed in. Must
// run with Python already entered, since it changes reference counts without entering itself.
static struct xmethod_worker *
new_python_xmethod_worker (PyObject *worker, PyObject *this_type)
{
  kez_assert (worker != nullptr && this_type != nullptr);
  auto *data = new py_xmethod_worker_data{ worker, this_type };
  Py_INCREF (worker);
  Py_INCREF (this_type);
  return xmethod_worker_create (python_language (), data);
}

void *
py_clone_xmethod_worker_data (const struct extension_language_defn *,
			      void *data)
{
  auto *old = (struct py_xmethod_worker_data *) data;
  kez_assert (old != nullptr && old->worker != nullptr
	      && old->this_type != nullptr);
  // Reference counts may change only while Python is entered, so the copy is made inside the
  // bracket. The clone shares both Python objects with the original but can be freed independently
  // of it.
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  auto *copy = new py_xmethod_worker_data{ old->worker, old->this_type };
  Py_INCREF (copy->worker);
  Py_INCREF (copy->this_type);
  cleanup_run_to (mark);
  return copy;
}

void
py_free_xmethod_worker_data (const struct extension_language_defn *,
			     void *data)
{
  auto *old = (struct py_xmethod_worker_data *) data;
  kez_assert (old != nullptr && old->worker != nullptr
	      && old->this_type != nullptr);
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  Py_DECREF (old->worker);
  Py_DECREF (old->this_type);
  delete old;
  cleanup_run_to (mark);
}

/* Append the matchers of LIST to MATCHERS; -1 on failure.  */
static int
append_matchers (PyObject *matchers, PyObject *list)
{
  // LIST is consumed on every path, and null counts as failure, so callers can pass the result of
  // PyObject_GetAttrString directly without checking or releasing it.
  if (list == nullptr)
    return -1;
  PyObject *iter = PyObject_GetIter (list);
  Py_DECREF (list);
  if (iter == nullptr)
    return -1;
  PyObject *item;
  while ((item = PyIter_Next (iter)) != nullptr)
    {
      int rc = PyList_Append (matchers, item);
      // PyList_Append takes a reference of its own, so the one from PyIter_Next is dropped whether
      // or not the append worked.
      Py_DECREF (item);
      if (rc < 0)
	{
	  Py_DECREF (iter);
	  return -1;
	}
    }
  Py_DECREF (iter);
  // PyIter_Next returns null both at the end and on an error raised by the iterator; only the
  // pending error tells them apart.
  return PyErr_Occurred () ? -1 : 0;
}

enum ext_lang_rc
py_get_matching_xmethod_workers (const struct extension_language_defn *,
				 struct type *obj_type,
				 const char *method_name,
				 VEC (xmethod_worker_ptr) * *workers)
{
  if (!py_initialized)
    return EXT_LANG_RC_NOP;
  kez_assert (obj_type != nullptr && method_name != nullptr);
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  enum ext_lang_rc rc = EXT_LANG_RC_ERROR;
  PyObject *type_obj = type_to_py_type (obj_type);
  PyObject *matchers = type_obj != nullptr ? PyList_New (0) : nullptr;
  bool ok = matchers != nullptr;

  struct program_space *pspace = current_program_space;
  /* A program space put together by hand, without data slots, carries no
     collections of Python objects.  */
  if (pspace != nullptr && pspace->slots.num_data == 0)
    pspace = nullptr;
  // The order of collection is object files, program space, then the kez package. Workers are
  // pushed in that same order, so changing it changes the order the caller sees.
  for (struct objfile *objfile
       = pspace != nullptr ? pspace->objfiles : nullptr;
       ok && objfile != nullptr; objfile = objfile->next)
    {
      PyObject *space = objfile_to_py_objfile (objfile);
      if (space == nullptr)
	{
	  // An object file whose Python object cannot be made is skipped with its error cleared, so
	  // that the error is not mistaken for a later one. The same failure for the program space
	  // ends the lookup.
	  PyErr_Clear ();
	  continue;
	}
      ok = append_matchers (matchers,
			    PyObject_GetAttrString (space, "xmethods"))
	   == 0;
    }
  if (ok && pspace != nullptr)
    {
      PyObject *space = pspace_to_py_pspace (pspace);
      ok = space != nullptr
	   && append_matchers (matchers,
			       PyObject_GetAttrString (space, "xmethods"))
		== 0;
    }
  if (ok && py_kez_package != nullptr
      && PyObject_HasAttrString (py_kez_package, "xmethods"))
    ok = append_matchers (matchers,
			  PyObject_GetAttrString (py_kez_package, "xmethods"))
	 == 0;

  for (Py_ssize_t i = 0; ok && i < PyList_Size (matchers); i++)
    {
      // A borrowed reference, kept alive by the matchers list, so it is not released here.
      PyObject *matcher = PyList_GetItem (matchers, i);
      PyObject *enabled = PyObject_GetAttrString (matcher, "enabled");
      // A missing "enabled" attribute and a failing truth test both give -1, which ends the whole
      // lookup with an error; 0 just skips this matcher.
      int truth = enabled != nullptr ? PyObject_IsTrue (enabled) : -1;
      Py_XDECREF (enabled);
      if (truth < 0)
	{
	  ok = false;
	  break;
	}
      if (!truth)
	continue;
      PyObject *result
	= PyObject_CallMethod (matcher, "match", "Os", type_obj, method_name);
      if (result == nullptr)
	{
	  ok = false;
	  break;
	}
      // None means no match, a sequence supplies one worker per item, and anything else is itself
      // the single worker. A worker object that supports the sequence protocol is therefore
      // iterated, not stored.
      if (result == Py_None)
	;
      else if (PySequence_Check (result))
	{
	  PyObject *iter = PyObject_GetIter (result);
	  PyObject *worker;
	  while (iter != nullptr && (worker = PyIter_Next (iter)) != nullptr)
	    {
	      VEC_safe_push (xmethod_worker_ptr, *workers,
			     new_python_xmethod_worker (worker, type_obj));
	      Py_DECREF (worker);
	    }
	  Py_XDECREF (iter);
	  // Catches both a failed PyObject_GetIter, where the loop never ran, and an error raised
	  // midway through the iteration.
	  ok = !PyErr_Occurred ();
	}
      else
	VEC_safe_push (xmethod_worker_ptr, *workers,
		       new_python_xmethod_worker (result, type_obj));
      Py_DECREF (result);
    }

  if (ok)
    rc = EXT_LANG_RC_OK;
  else
    py_report_error ();
  Py_XDECREF (matchers);
  Py_XDECREF (type_obj);
  cleanup_run_to (mark);
  return rc;
}

enum ext_lang_rc
py_get_xmethod_arg_types (const struct extension_language_defn *,
			  struct xmethod_worker *worker, int *nargs,
			  struct type ***arg_types)
{
  auto *data = (struct py_xmethod_worker_data *) worker->data;
  kez_assert (data != nullptr && data->worker != nullptr
	      && data->this_type != nullptr);
  *nargs = -1;
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  std::vector<struct type *> types;
  bool ok = true;
  PyObject *result
    = PyObject_CallMethod (data->worker, "get_arg_types", nullptr);
  // The method may return None for no arguments, a sequence of types, or one bare type. On failure
  // *nargs stays -1 and *arg_types is not written.
  if (result == nullptr)
    ok = false;
  else if (result == Py_None)
    ;
  else if (PySequence_Check (result))
    {
      PyObject *iter = PyObject_GetIter (result);
      PyObject *item;
      while (ok && iter != nullptr && (item = PyIter_Next (iter)) != nullptr)
	{
	  struct type *t = py_type_unwrap (item);
	  Py_DECREF (item);
	  if (t == nullptr)
	    {
	      PyErr_SetString (PyExc_TypeError,
			       "Arg type returned by the get_arg_types method "
			       "of a debug method worker object is not a "
			       "kez.Type object.");
	      ok = false;
	    }
	  else
	    types.push_back (t);
	}
      Py_XDECREF (iter);
      if (PyErr_Occurred ())
	ok = false;
    }
  else
    {
      struct type *t = py_type_unwrap (result);
      if (t == nullptr)
	{
	  PyErr_SetString (PyExc_TypeError,
			   "Arg type returned by the get_arg_types method of "
			   "an xmethod worker object is not a kez.Type "
			   "object.");
	  ok = false;
	}
      else
	types.push_back (t);
    }
  Py_XDECREF (result);
  if (!ok)
    {
      py_report_error ();
      cleanup_run_to (mark);
      return EXT_LANG_RC_ERROR;
    }

  // One slot more than the method reported, for the object itself: two types give an array of
  // three and *nargs of 3, and None gives 1. The array passes to the caller through *arg_types.
  struct type **array = (struct type **) mem_alloc_checked (
    (types.size () + 1) * sizeof (struct type *));
  struct type *this_type = py_type_unwrap (data->this_type);
  array[0] = make_cv_type (1, 0, pointer_type_to (this_type), nullptr);
  for (size_t i = 0; i < types.size (); i++)
    array[i + 1] = types[i];
  *nargs = (int) types.size () + 1;
  *arg_types = array;
  cleanup_run_to (mark);
  return EXT_LANG_RC_OK;
}

struct value *
py_xmethod_invoke (const struct extension_language_defn *,
		   struct xmethod_worker *worker, struct value *obj,
		   struct value **args, int nargs)
{
  auto *data = (struct py_xmethod_worker_data *) worker->data;
  kez_assert (data != nullptr && data->worker != nullptr
	      && data->this_type != nullptr);
  struct cleanup *mark = py_env_enter (current_arch (), current_language);

  struct type *obj_type = check_typedef (value_type (obj));
  struct type *this_type = check_typedef (py_type_unwrap (data->this_type));
  // The cast target follows the form of OBJ. If this_type is Base and OBJ is a Derived pointer,
  // the target is a pointer to Base; a plain Derived value is cast to Base.
  struct type *expected = this_type;
  if (TYPE_CODE (obj_type) == TYPE_CODE_PTR)
    expected = pointer_type_to (this_type);
  else if (TYPE_CODE (obj_type) == TYPE_CODE_REF)
    expected = reference_type_to (this_type);
  if (!types_match (obj_type, expected))
    obj = value_cast (expected, obj);

  // Here NARGS leaves out the object, unlike the count from py_get_xmethod_arg_types. With NARGS
  // of 2, slot 0 holds OBJ and slots 1 and 2 hold args[0] and args[1].
  PyObject *tuple = PyTuple_New (nargs + 1);
  bool ok = tuple != nullptr;
  for (int i = 0; ok && i <= nargs; i++)
    {
      // PyTuple_SET_ITEM takes over this reference, so the item is not released separately. If a
      // conversion fails, the remaining slots stay null, which releasing the tuple allows.
      PyObject *item = value_to_py_value (i == 0 ? obj : args[i - 1]);
      if (item == nullptr)
	ok = false;
      else
	PyTuple_SET_ITEM (tuple, i, item);
    }
  PyObject *result
    = ok ? PyObject_Call (data->worker, tuple, nullptr) : nullptr;
  Py_XDECREF (tuple);
  struct value *value = nullptr;
  // None becomes a value of type void, so null is left to mean that building the tuple, the call
  // or the conversion of its result failed.
  if (result == Py_None)
    value
      = value_new (builtin_type (py_current_arch != nullptr ? py_current_arch
							    : current_arch ())
		     ->void_type);
  else if (result != nullptr)
    value = convert_value_from_python (result);
  Py_XDECREF (result);
  if (value == nullptr)
    {
      // The Python error is reported first because the error raised next carries only a fixed
      // text.
      py_report_error ();
      raise_error ("Error while executing Python code.");
    }
  cleanup_run_to (mark);
  return value;
}
