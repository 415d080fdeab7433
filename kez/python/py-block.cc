/* kez.Block and kez.BlockIterator: lexical blocks of the symbol tables
   and the symbols they define.  */
#include "python-internal.h"
#include "utils.h"
#include "block.h"
#include "symtab.h"
#include "objfiles.h"

// Wraps symbol table blocks as Python objects that can turn invalid while Python still holds them.
// Wrappers made for one objfile sit on a doubly linked list whose head is kept in that objfile's
// registry slot, and del_objfile_blocks walks the list to null their block pointers. The getters
// go through valid_block first, so a dead wrapper raises RuntimeError instead of following a stale
// pointer. An iterator holds a reference to the wrapper it came from and checks it before each
// step. py_block_hooks_install creates the registry key, so it has to run before a wrapper with an
// objfile is made.
struct block_object
{
  // Null marks an invalid wrapper; block_object_to_block and the iterators both test this pointer.
  PyObject_HEAD const struct block *block;
  struct objfile *objfile;
  // A null prev together with a non-null objfile means this wrapper is the list head, which
  // blpy_dealloc relies on.
  struct block_object *prev;
  struct block_object *next;
};

struct block_syms_iterator_object
{
  // Copy of the source wrapper's block pointer. Invalidation does not clear it, so source->block
  // has to be tested before this one is used.
  PyObject_HEAD const struct block *block;
  struct block_iterator iter;
  // Zero until the first step has filled iter.
  int initialized_p;
  // Owned reference: it keeps the wrapper, and with it the validity mark, alive as long as the
  // iterator.
  struct block_object *source;
};

PyTypeObject block_object_type;

static PyTypeObject block_syms_iterator_object_type;

static const struct objfile_registry_key *blpy_objfile_data_key;

// Returns a new reference, or null when allocation fails. No existing wrapper is looked up, so two
// calls for the same block give two distinct objects; a null OBJFILE leaves the object off the
// lists.
PyObject *
block_to_block_object (const struct block *block, struct objfile *objfile)
{
  struct block_object *obj
    = PyObject_New (struct block_object, &block_object_type);
  if (obj == nullptr)
    return nullptr;
  obj->block = block;
  obj->objfile = objfile;
  obj->prev = nullptr;
  obj->next = nullptr;
  if (objfile != nullptr)
    {
      // Push at the front: with A as head, a new B gets B->next = A and A->prev = B, then B
      // becomes the head in the registry.
      obj->next = (struct block_object *) objfile_registry_get (
	objfile, blpy_objfile_data_key);
      if (obj->next != nullptr)
	obj->next->prev = obj;
      objfile_registry_set (objfile, blpy_objfile_data_key, obj);
    }
  return (PyObject *) obj;
}

const struct block *
block_object_to_block (PyObject *obj)
{
  // A wrong type gives null without a Python error, the same answer as an invalid block;
  // valid_block is the one that adds the error.
  if (!PyObject_TypeCheck (obj, &block_object_type))
    return nullptr;
  return ((struct block_object *) obj)->block;
}

static void
blpy_dealloc (PyObject *o)
{
  struct block_object *obj = (struct block_object *) o;
  // Removing the head moves the registry slot on to the next wrapper, or to null for the last one.
  // A wrapper already cleared by del_objfile_blocks has null prev, next and objfile, so it passes
  // through here without touching the old objfile.
  if (obj->prev != nullptr)
    obj->prev->next = obj->next;
  else if (obj->objfile != nullptr)
    objfile_registry_set (obj->objfile, blpy_objfile_data_key, obj->next);
  if (obj->next != nullptr)
    obj->next->prev = obj->prev;
  obj->block = nullptr;
  Py_TYPE (obj)->tp_free (obj);
}

static void
del_objfile_blocks (struct objfile *, void *datum)
{
  struct block_object *obj = (struct block_object *) datum;
  while (obj != nullptr)
    {
      // Saved first because the links are cleared below, which would otherwise end the walk after
      // one wrapper.
      struct block_object *next = obj->next;
      obj->block = nullptr;
      // Without this, a later blpy_dealloc would write to the registry of an objfile that is gone.
      // The wrappers are not freed here; their Python references still own them.
      obj->objfile = nullptr;
      obj->next = obj->prev = nullptr;
      obj = next;
    }
}

static const struct block *
valid_block (PyObject *self)
{
  const struct block *block = block_object_to_block (self);
  if (block == nullptr)
    PyErr_SetString (PyExc_RuntimeError, "Block is invalid.");
  return block;
}

static PyObject *
blpy_iter (PyObject *self)
{
  const struct block *block = valid_block (self);
  if (block == nullptr)
    return nullptr;
  struct block_syms_iterator_object *iter = PyObject_New (
    struct block_syms_iterator_object, &block_syms_iterator_object_type);
  if (iter == nullptr)
    return nullptr;
  iter->block = block;
  iter->initialized_p = 0;
  Py_INCREF (self);
  iter->source = (struct block_object *) self;
  return (PyObject *) iter;
}

static PyObject *
blpy_get_start (PyObject *self, void *)
{
  const struct block *block = valid_block (self);
  if (block == nullptr)
    return nullptr;
  return py_from_uint64 (BLOCK_START (block));
}

static PyObject *
blpy_get_end (PyObject *self, void *)
{
  const struct block *block = valid_block (self);
  if (block == nullptr)
    return nullptr;
  return py_from_uint64 (BLOCK_END (block));
}

static PyObject *
blpy_get_function (PyObject *self, void *)
{
  const struct block *block = valid_block (self);
  if (block == nullptr)
    return nullptr;
  // A block that no function symbol names gives None, not an error.
  if (BLOCK_FUNCTION (block) == nullptr)
    Py_RETURN_NONE;
  return symbol_to_py_symbol (BLOCK_FUNCTION (block));
}

// Wraps RELATED under the same objfile as SELF, so that both are invalidated together.
static PyObject *
blpy_related (PyObject *self, const struct block *related)
{
  if (related == nullptr)
    Py_RETURN_NONE;
  return block_to_block_object (related,
				((struct block_object *) self)->objfile);
}

static PyObject *
blpy_get_superblock (PyObject *self, void *)
{
  const struct block *block = valid_block (self);
  if (block == nullptr)
    return nullptr;
  return blpy_related (self, BLOCK_SUPERBLOCK (block));
}

static PyObject *
blpy_get_global_block (PyObject *self, void *)
{
  const struct block *block = valid_block (self);
  if (block == nullptr)
    return nullptr;
  return blpy_related (self, block_outermost_global (block));
}

static PyObject *
blpy_get_static_block (PyObject *self, void *)
{
  const struct block *block = valid_block (self);
  if (block == nullptr)
    return nullptr;
  // The global block is the root and lies outside the static block, so it has none to report.
  if (BLOCK_SUPERBLOCK (block) == nullptr)
    Py_RETURN_NONE;
  return blpy_related (self, block_enclosing_static (block));
}

static PyObject *
blpy_is_global (PyObject *self, void *)
{
  const struct block *block = valid_block (self);
  if (block == nullptr)
    return nullptr;
  return PyBool_FromLong (BLOCK_SUPERBLOCK (block) == nullptr);
}

static PyObject *
blpy_is_static (PyObject *self, void *)
{
  const struct block *block = valid_block (self);
  if (block == nullptr)
    return nullptr;
  // The static block sits exactly one level below the root. In the chain function, static, global,
  // the static block's superblock is global, whose own superblock is null. The first test keeps
  // the global block from being followed through a null pointer.
  return PyBool_FromLong (BLOCK_SUPERBLOCK (block) != nullptr
			  && BLOCK_SUPERBLOCK (BLOCK_SUPERBLOCK (block))
			       == nullptr);
}

static PyObject *
blpy_is_valid (PyObject *self, PyObject *)
{
  // Uses block_object_to_block and not valid_block, so a dead wrapper answers False instead of
  // raising.
  return PyBool_FromLong (block_object_to_block (self) != nullptr);
}

/* ------------------------------------------------------------------ */
/* Iterators.  */

static void
blpy_iter_dealloc (PyObject *obj)
{
  // This may drop the last reference to the wrapper, which then unlinks itself in blpy_dealloc.
  Py_XDECREF (((struct block_syms_iterator_object *) obj)->source);
  Py_TYPE (obj)->tp_free (obj);
}

static bool
blpy_iter_source_valid (PyObject *self)
{
  struct block_syms_iterator_object *iter
    = (struct block_syms_iterator_object *) self;
  if (iter->source->block == nullptr)
    {
      PyErr_SetString (PyExc_RuntimeError,
		       "Source block for iterator is invalid.");
      return false;
    }
  return true;
}

static PyObject *
blpy_block_syms_iter (PyObject *self)
{
  if (!blpy_iter_source_valid (self))
    return nullptr;
  // The caller receives a reference of its own, even though the iterator returns itself.
  Py_INCREF (self);
  return self;
}

static PyObject *
blpy_block_syms_iternext (PyObject *self)
{
  struct block_syms_iterator_object *iter
    = (struct block_syms_iterator_object *) self;
  if (!blpy_iter_source_valid (self))
    return nullptr;
  struct symbol *sym;
  if (!iter->initialized_p)
    {
      // Sets up iter->iter and yields the first symbol in one call; later steps carry on from that
      // state.
      sym = block_iter_first (iter->block, &iter->iter);
      iter->initialized_p = 1;
    }
  else
    sym = block_iter_next (&iter->iter);
  // End of the symbols. StopIteration ends a Python for loop quietly, and an empty block gets here
  // on its first step.
  if (sym == nullptr)
    {
      PyErr_SetString (PyExc_StopIteration, "Symbol is null.");
      return nullptr;
    }
  return symbol_to_py_symbol (sym);
}

static PyObject *
blpy_iter_is_valid (PyObject *self, PyObject *)
{
  struct block_syms_iterator_object *iter
    = (struct block_syms_iterator_object *) self;
  return PyBool_FromLong (iter->source->block != nullptr);
}

PyObject *
py_block_for_pc (PyObject *, PyObject *args)
{
  unsigned long long pc;
  if (!PyArg_ParseTuple (args, "K", &pc))
    return nullptr;
  const struct block *block = nullptr;
  struct objfile *objfile = nullptr;
  // Noted inside the guarded call and turned into a Python error after it, apart from errors that
  // py_guarded itself reports.
  bool no_objfile = false;
  if (!py_guarded ([&] () {
	struct obj_section *section = overlay_mapped_section_for_pc (pc);
	struct symtab *symtab = symtab_for_pc_section (pc, section);
	if (symtab == nullptr || symtab->objfile == nullptr)
	  {
	    no_objfile = true;
	    return;
	  }
	objfile = symtab->objfile;
	block = block_at_pc (pc);
      }))
    return nullptr;
  if (no_objfile)
    {
      PyErr_SetString (PyExc_RuntimeError,
		       "Cannot locate object file for block.");
      return nullptr;
    }
  // The PC has an object file but no block covers it, which gives None; a PC without a symtab has
  // already raised above.
  if (block == nullptr)
    Py_RETURN_NONE;
  return block_to_block_object (block, objfile);
}

static PyGetSetDef block_object_getset[] = {
  { "start", blpy_get_start, nullptr, "Start address of the block.", nullptr },
  { "end", blpy_get_end, nullptr, "End address of the block.", nullptr },
  { "function", blpy_get_function, nullptr,
    "Symbol that names the block, or None.", nullptr },
  { "superblock", blpy_get_superblock, nullptr,
    "Block containing the block, or None.", nullptr },
  { "global_block", blpy_get_global_block, nullptr,
    "Block containing the global block.", nullptr },
  { "static_block", blpy_get_static_block, nullptr,
    "Block containing the static block.", nullptr },
  { "is_static", blpy_is_static, nullptr,
    "Whether this block is a static block.", nullptr },
  { "is_global", blpy_is_global, nullptr,
    "Whether this block is a global block.", nullptr },
  { nullptr, nullptr, nullptr, nullptr, nullptr },
};

static PyMethodDef block_object_methods[] = {
  { "is_valid", blpy_is_valid, METH_NOARGS,
    "is_valid () -> Boolean.\n"
    "Return true if this block is valid, false if not." },
  { nullptr, nullptr, 0, nullptr },
};

static PyMethodDef block_iterator_object_methods[] = {
  { "is_valid", blpy_iter_is_valid, METH_NOARGS,
    "is_valid () -> Boolean.\n"
    "Return true if this block iterator is valid, false if not." },
  { nullptr, nullptr, 0, nullptr },
};

void
py_block_hooks_install (void)
{
  // The datum handed to del_objfile_blocks is the list head that block_to_block_object and
  // blpy_dealloc store under this key.
  blpy_objfile_data_key
    = objfile_registry_key_new (nullptr, del_objfile_blocks);
}

// Returns a negative value on failure. Both types are needed: blpy_iter allocates its result from
// the second one.
int
py_block_types_init (void)
{
  py_type_init (&block_object_type, "kez.Block", sizeof (struct block_object));
  PyTypeObject *t = &block_object_type;
  t->tp_dealloc = blpy_dealloc;
  t->tp_flags = Py_TPFLAGS_DEFAULT;
  t->tp_doc = "KEZ block object";
  t->tp_iter = blpy_iter;
  t->tp_methods = block_object_methods;
  t->tp_getset = block_object_getset;
  if (py_type_register (t, "Block") < 0)
    return -1;
  py_type_init (&block_syms_iterator_object_type, "kez.BlockIterator",
		sizeof (struct block_syms_iterator_object));
  PyTypeObject *i = &block_syms_iterator_object_type;
  i->tp_dealloc = blpy_iter_dealloc;
  i->tp_flags = Py_TPFLAGS_DEFAULT;
  i->tp_doc = "KEZ block syms iterator object";
  i->tp_iter = blpy_block_syms_iter;
  i->tp_iternext = blpy_block_syms_iternext;
  i->tp_methods = block_iterator_object_methods;
  return py_type_register (i, "BlockIterator");
}
