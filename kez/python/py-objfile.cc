/* kez.Objfile and kez.Progspace: object files and program spaces with the
   collections that Python code registers on them.  */
#include "python-internal.h"
#include "utils.h"
#include "objfiles.h"
#include "inferior.h"
#include "kezarch.h"
#include "language.h"

/* The record shared by both types.  */
struct space_object
{
  // The objfile or program_space that this object stands for, untyped because the record serves
  // both types. It is null in an object that a script builds by calling the type, and becomes null
  // when the debugger frees the owner, so code must test it before use.
  PyObject_HEAD void *owner;
  // The four collections are owned references and are non-null once space_initialize has
  // succeeded; space_get relies on that when it takes a reference without a test.
  PyObject *printers;
  PyObject *frame_filters;
  PyObject *type_printers;
  PyObject *xmethods;
};

static PyTypeObject objfile_object_type;

static PyTypeObject pspace_object_type;

// Keys under which an objfile or a program space keeps its Python object.
// py_progspace_hooks_install has to set them before the first conversion.
static const struct objfile_registry_key *objfpy_objfile_data_key;
static const struct pspace_slot_key *pspy_pspace_data_key;

// A collection may still be null here, when its allocation in space_initialize failed, hence the
// XDECREF forms. The owner is not released, because the object merely points at it.
static void
space_dealloc (PyObject *o)
{
  struct space_object *self = (struct space_object *) o;
  Py_XDECREF (self->printers);
  Py_XDECREF (self->frame_filters);
  Py_XDECREF (self->type_printers);
  Py_XDECREF (self->xmethods);
  Py_TYPE (self)->tp_free (self);
}

// Assigns the four collections before testing them, so that after a failure each is either null or
// an owned reference and the caller can simply drop the object. Objects from PyObject_New need
// this, as their fields start out undefined.
static int
space_initialize (struct space_object *self)
{
  self->owner = nullptr;
  self->printers = PyList_New (0);
  self->frame_filters = PyDict_New ();
  self->type_printers = PyList_New (0);
  self->xmethods = PyList_New (0);
  return (self->printers && self->frame_filters && self->type_printers
	  && self->xmethods)
	   ? 0
	   : -1;
}

// Runs when a script calls kez.Objfile () or kez.Progspace (). The result has collections but no
// owner, so its filename is None, and no registry knows of it.
static PyObject *
space_new (PyTypeObject *type, PyObject *, PyObject *)
{
  struct space_object *self = (struct space_object *) type->tp_alloc (type, 0);
  if (self != nullptr && space_initialize (self) < 0)
    {
      Py_DECREF (self);
      return nullptr;
    }
  return (PyObject *) self;
}

/* Field offsets of the collections, with their setters' messages.  */
struct space_attribute
{
  // Position of the collection's pointer inside struct space_object. space_get and space_set add
  // it to the object's address, which lets one pair of accessors serve three attributes on two
  // types.
  size_t offset;
  bool is_dict;
  // Index 0 holds the wording for kez.Objfile, index 1 the one for kez.Progspace.
  const char *delete_message[2];
  const char *type_message[2];
};

static const struct space_attribute printers_attr = {
  offsetof (struct space_object, printers),
  false,
  { "Cannot delete the pretty_printers attribute.",
    "cannot delete the pretty_printers attribute" },
  { "The pretty_printers attribute must be a list.",
    "the pretty_printers attribute must be a list" },
};

static const struct space_attribute frame_filters_attr = {
  offsetof (struct space_object, frame_filters),
  true,
  { "Cannot delete the frame filters attribute.",
    "cannot delete the frame filter attribute" },
  { "The frame_filters attribute must be a dictionary.",
    "the frame filter attribute must be a dictionary" },
};

static const struct space_attribute type_printers_attr = {
  offsetof (struct space_object, type_printers),
  false,
  { "Cannot delete the type_printers attribute.",
    "cannot delete the type_printers attribute" },
  { "The type_printers attribute must be a list.",
    "the type_printers attribute must be a list" },
};

// Hands out the collection itself, not a copy, so a script can change it in place, as in
// objfile.pretty_printers.append (f).
static PyObject *
space_get (PyObject *self, void *closure)
{
  const struct space_attribute *attr
    = (const struct space_attribute *) closure;
  PyObject *value = *(PyObject **) ((char *) self + attr->offset);
  Py_INCREF (value);
  return value;
}

static int
space_set (PyObject *self, PyObject *value, void *closure)
{
  const struct space_attribute *attr
    = (const struct space_attribute *) closure;
  int which = PyObject_TypeCheck (self, &pspace_object_type) ? 1 : 0;
  // Python passes a null value to a setter for a del statement.
  if (value == nullptr)
    {
      PyErr_SetString (PyExc_TypeError, attr->delete_message[which]);
      return -1;
    }
  if (attr->is_dict ? !PyDict_Check (value) : !PyList_Check (value))
    {
      PyErr_SetString (PyExc_TypeError, attr->type_message[which]);
      return -1;
    }
  PyObject **slot = (PyObject **) ((char *) self + attr->offset);
  PyObject *old = *slot;
  // The new reference is taken and stored before the old one is dropped. Assigning the same list
  // again must not free it, and a destructor started by the last DECREF must find a valid slot.
  Py_INCREF (value);
  *slot = value;
  Py_XDECREF (old);
  return 0;
}

// Neither type's table pairs this getter with a setter, so scripts can alter the list but not
// replace it.
static PyObject *
space_get_xmethods (PyObject *self, void *)
{
  PyObject *value = ((struct space_object *) self)->xmethods;
  Py_INCREF (value);
  return value;
}

/* ------------------------------------------------------------------ */
/* Object files.  */

static void
py_free_objfile (struct objfile *objfile, void *datum)
{
  // When Python is not up, the stored reference is left alone, since no Python call can be made.
  if (!py_initialized || datum == nullptr)
    return;
  struct cleanup *mark
    = py_env_enter (objfile_arch (objfile), current_language);
  struct space_object *obj = (struct space_object *) datum;
  // Scripts may hold further references, so the object can outlive the objfile. With the owner
  // cleared, is_valid gives False and filename None; the DECREF then gives up the registry's
  // reference.
  obj->owner = nullptr;
  Py_DECREF (obj);
  cleanup_run_to (mark);
}

// Returns a borrowed reference: the registry holds the one from PyObject_New until py_free_objfile
// drops it, and a caller that hands the object to Python must take its own. Later calls return the
// same object, which is why printers registered on it persist. Null means that creation failed.
PyObject *
objfile_to_py_objfile (struct objfile *objfile)
{
  struct space_object *obj = (struct space_object *) objfile_registry_get (
    objfile, objfpy_objfile_data_key);
  if (obj == nullptr)
    {
      obj = PyObject_New (struct space_object, &objfile_object_type);
      if (obj == nullptr)
	return nullptr;
      if (space_initialize (obj) < 0)
	{
	  Py_DECREF (obj);
	  return nullptr;
	}
      obj->owner = objfile;
      objfile_registry_set (objfile, objfpy_objfile_data_key, obj);
    }
  return (PyObject *) obj;
}

static PyObject *
objfpy_get_filename (PyObject *self, void *)
{
  struct objfile *objfile
    = (struct objfile *) ((struct space_object *) self)->owner;
  if (objfile == nullptr)
    Py_RETURN_NONE;
  return py_host_string (objfile_name (objfile));
}

static PyObject *
objfpy_is_valid (PyObject *self, PyObject *)
{
  return PyBool_FromLong (((struct space_object *) self)->owner != nullptr);
}

PyObject *
py_objfiles (PyObject *, PyObject *)
{
  PyObject *list = PyList_New (0);
  if (list == nullptr)
    return nullptr;
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      // The item is borrowed and PyList_Append takes its own reference, so nothing has to be
      // released here.
      PyObject *item = objfile_to_py_objfile (objfile);
      if (item == nullptr || PyList_Append (list, item) < 0)
	{
	  Py_DECREF (list);
	  return nullptr;
	}
    }
  return list;
}

PyObject *
py_current_objfile_get (PyObject *, PyObject *)
{
  if (py_current_objfile == nullptr)
    Py_RETURN_NONE;
  PyObject *result = objfile_to_py_objfile (py_current_objfile);
  // Python needs a new reference as the result; the X form lets a failed conversion pass through
  // as null.
  Py_XINCREF (result);
  return result;
}

/* ------------------------------------------------------------------ */
/* Program spaces.  */

static void
py_free_pspace (struct program_space *, void *datum)
{
  if (!py_initialized || datum == nullptr)
    return;
  struct cleanup *mark = py_env_enter (target_kezarch (), current_language);
  struct space_object *obj = (struct space_object *) datum;
  obj->owner = nullptr;
  Py_DECREF (obj);
  cleanup_run_to (mark);
}

// The counterpart of objfile_to_py_objfile, with the same borrowed result: the slot owns the
// reference until py_free_pspace runs.
PyObject *
pspace_to_py_pspace (struct program_space *pspace)
{
  struct space_object *obj
    = (struct space_object *) pspace_slot_get (pspace, pspy_pspace_data_key);
  if (obj == nullptr)
    {
      obj = PyObject_New (struct space_object, &pspace_object_type);
      if (obj == nullptr)
	return nullptr;
      if (space_initialize (obj) < 0)
	{
	  Py_DECREF (obj);
	  return nullptr;
	}
      obj->owner = pspace;
      pspace_slot_set (pspace, pspy_pspace_data_key, obj);
    }
  return (PyObject *) obj;
}

static PyObject *
pspy_get_filename (PyObject *self, void *)
{
  struct program_space *pspace
    = (struct program_space *) ((struct space_object *) self)->owner;
  if (pspace == nullptr)
    Py_RETURN_NONE;
  // A program space can exist without a main symbol file; None stands for that as well as for a
  // space already freed.
  struct objfile *objfile = symfile_objfile_of (pspace);
  if (objfile == nullptr)
    Py_RETURN_NONE;
  return py_host_string (objfile_name (objfile));
}

PyObject *
py_current_progspace (PyObject *, PyObject *)
{
  PyObject *result = pspace_to_py_pspace (current_program_space);
  Py_XINCREF (result);
  return result;
}

PyObject *
py_progspaces (PyObject *, PyObject *)
{
  PyObject *list = PyList_New (0);
  if (list == nullptr)
    return nullptr;
  for (struct program_space *ps = program_spaces; ps != nullptr; ps = ps->next)
    {
      PyObject *item = pspace_to_py_pspace (ps);
      if (item == nullptr || PyList_Append (list, item) < 0)
	{
	  Py_DECREF (list);
	  return nullptr;
	}
    }
  return list;
}

/* ------------------------------------------------------------------ */
/* The types.  */

static PyGetSetDef objfile_getset[] = {
  { "filename", objfpy_get_filename, nullptr,
    "The objfile's filename, or None.", nullptr },
  { "pretty_printers", space_get, space_set, "Pretty printers.",
    (void *) &printers_attr },
  { "frame_filters", space_get, space_set, "Frame Filters.",
    (void *) &frame_filters_attr },
  { "type_printers", space_get, space_set, "Type printers.",
    (void *) &type_printers_attr },
  { "xmethods", space_get_xmethods, nullptr, "Debug methods.", nullptr },
  { nullptr, nullptr, nullptr, nullptr, nullptr },
};

static PyMethodDef objfile_object_methods[] = {
  { "is_valid", objfpy_is_valid, METH_NOARGS,
    "is_valid () -> Boolean.\n"
    "Return true if this object file is valid, false if not." },
  { nullptr, nullptr, 0, nullptr },
};

static PyGetSetDef pspace_getset[] = {
  { "filename", pspy_get_filename, nullptr,
    "The progspace's main filename, or None.", nullptr },
  { "pretty_printers", space_get, space_set, "Pretty printers.",
    (void *) &printers_attr },
  { "frame_filters", space_get, space_set, "Frame filters.",
    (void *) &frame_filters_attr },
  { "type_printers", space_get, space_set, "Type printers.",
    (void *) &type_printers_attr },
  { "xmethods", space_get_xmethods, nullptr, "Debug methods.", nullptr },
  { nullptr, nullptr, nullptr, nullptr, nullptr },
};

void
py_progspace_hooks_install (void)
{
  pspy_pspace_data_key = pspace_slot_register (nullptr, py_free_pspace);
  objfpy_objfile_data_key
    = objfile_registry_key_new (nullptr, py_free_objfile);
}

int
py_progspace_types_init (void)
{
  py_type_init (&pspace_object_type, "kez.Progspace",
		sizeof (struct space_object));
  PyTypeObject *t = &pspace_object_type;
  t->tp_dealloc = space_dealloc;
  // Without Py_TPFLAGS_BASETYPE scripts cannot derive from the type.
  t->tp_flags = Py_TPFLAGS_DEFAULT;
  t->tp_doc = "KEZ progspace object";
  t->tp_getset = pspace_getset;
  t->tp_new = space_new;
  return py_type_register (t, "Progspace");
}

int
py_objfile_types_init (void)
{
  py_type_init (&objfile_object_type, "kez.Objfile",
		sizeof (struct space_object));
  PyTypeObject *t = &objfile_object_type;
  t->tp_dealloc = space_dealloc;
  t->tp_flags = Py_TPFLAGS_DEFAULT;
  t->tp_doc = "KEZ objfile object";
  t->tp_methods = objfile_object_methods;
  t->tp_getset = objfile_getset;
  t->tp_new = space_new;
  return py_type_register (t, "Objfile");
}
