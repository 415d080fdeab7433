/* kez.Value: the debugger's values seen from Python, and the conversion
   of Python objects into values.  */
#include "python-internal.h"
#include "utils.h"
#include "cleanups.h"
#include "value.h"
#include "valprint.h"
#include "keztypes.h"
#include "overload-ranking.h"
#include "language.h"
#include "expression.h"
#include "inferior.h"
#include "cp-abi.h"
#include "dfp.h"
#include "byte-order.h"
#include "ui-file.h"
#include "charset.h"
#include "kezarch.h"

#include <vector>

// Wraps debugger values as Python objects, implements their attributes, methods and operators, and
// converts Python objects into values. An operation typically unwraps its operand, calls the
// debugger inside py_guarded and wraps the result with value_to_py_value, which keeps the value
// alive after the guard frees its temporaries. Operands that may be plain Python objects pass
// through convert_value_from_python first. Wrappers are linked in values_in_python from creation
// to deallocation so that py_values_preserve can reach them. py_value_types_init must fill the
// type's slots before the type is registered.
struct value_object
{
  // The links make the list doubly linked, so deallocation can unlink an object without a search.
  PyObject_HEAD struct value_object *next;
  struct value_object *prev;
  struct value *value;
  // The address, type and dynamic type are computed on first request and kept as owned references;
  // null means not asked for yet.
  PyObject *address;
  PyObject *type;
  PyObject *dynamic_type;
};

/* Every live Value object, newest first, so that their types survive the
   object files they came from.  */
static struct value_object *values_in_python;

static void
valpy_dealloc (PyObject *obj)
{
  struct value_object *self = (struct value_object *) obj;
  // An object without a predecessor must be the list head, which the assertion checks. Unlinking
  // comes before the value is freed, so a walk of the list cannot meet a dead value.
  if (self->prev != nullptr)
    self->prev->next = self->next;
  else
    {
      kez_assert (values_in_python == self);
      values_in_python = self->next;
    }
  if (self->next != nullptr)
    self->next->prev = self->prev;
  // Gives up the hold taken by value_release_or_add_ref when the object was created.
  value_free (self->value);
  Py_XDECREF (self->address);
  Py_XDECREF (self->type);
  Py_XDECREF (self->dynamic_type);
  // Freeing goes through the object's actual type, since scripts may subclass Value.
  Py_TYPE (self)->tp_free (self);
}

// An object must be linked exactly once, after its value is set, because py_values_preserve reads
// the value of each list entry.
static void
note_value (struct value_object *self)
{
  self->next = values_in_python;
  if (self->next != nullptr)
    self->next->prev = self;
  self->prev = nullptr;
  values_in_python = self;
}

// Returns a new reference, or null with a Python exception if allocation fails. Callers often run
// this inside py_guarded, where VALUE would otherwise be freed when the body ends.
PyObject *
value_to_py_value (struct value *value)
{
  struct value_object *self
    = PyObject_New (struct value_object, &value_object_type);
  if (self == nullptr)
    return nullptr;
  self->value = value;
  // Takes a hold on the value, so it outlives the temporaries freed at the caller's mark.
  // valpy_dealloc gives it back.
  value_release_or_add_ref (value);
  self->address = nullptr;
  self->type = nullptr;
  self->dynamic_type = nullptr;
  note_value (self);
  return (PyObject *) self;
}

int
py_value_check (PyObject *obj)
{
  return PyObject_TypeCheck (obj, &value_object_type);
}

// The result is borrowed from the Python object and valid only while that object lives. Null means
// OBJ is not a Value, and no Python exception is set.
struct value *
py_value_unwrap (PyObject *obj)
{
  if (!py_value_check (obj))
    return nullptr;
  return ((struct value_object *) obj)->value;
}

void
py_values_preserve (struct objfile *objfile, struct htab *copied_types)
{
  for (struct value_object *iter = values_in_python; iter != nullptr;
       iter = iter->next)
    value_preserve_types (iter->value, objfile, copied_types);
}

static PyObject *
valpy_new (PyTypeObject *subtype, PyObject *args, PyObject *)
{
  // Only positional arguments are counted; keywords are ignored.
  if (PyTuple_Size (args) != 1)
    {
      PyErr_SetString (PyExc_TypeError,
		       "Value object creation takes only 1 argument");
      return nullptr;
    }
  struct value_object *self
    = (struct value_object *) subtype->tp_alloc (subtype, 1);
  if (self == nullptr)
    {
      PyErr_SetString (PyExc_MemoryError,
		       "Could not allocate memory to create Value object.");
      return nullptr;
    }
  struct value *value = convert_value_from_python (PyTuple_GetItem (args, 0));
  if (value == nullptr)
    {
      // The object is not in the list yet, so it is freed directly; going through valpy_dealloc
      // would trip the list-head assertion. The exception set by the conversion stays pending.
      subtype->tp_free (self);
      return nullptr;
    }
  self->value = value;
  value_release_or_add_ref (value);
  self->address = nullptr;
  self->type = nullptr;
  self->dynamic_type = nullptr;
  note_value (self);
  return (PyObject *) self;
}

/* Run BODY, which makes a value, guarded, and wrap its result.  */
static PyObject *
valpy_make (function_view<struct value *()> body)
{
  // Wrapping happens inside the guard because the new value would be freed at the guard's mark
  // before it could be wrapped afterwards. If wrapping itself fails, the result stays null with
  // the Python error pending.
  PyObject *result = nullptr;
  if (!py_guarded ([&] () { result = value_to_py_value (body ()); }))
    return nullptr;
  return result;
}

/* ------------------------------------------------------------------ */
/* Attributes.  */

static PyObject *
valpy_get_address (PyObject *obj, void *)
{
  struct value_object *self = (struct value_object *) obj;
  // A value without an address, such as a computed result, gives None instead of an exception.
  // That is why this getter catches errors itself rather than using py_guarded, which would turn
  // them into Python exceptions. The None is cached too, so the lookup is not repeated.
  if (self->address == nullptr)
    {
      struct exception_record rec;
      PyObject *address = nullptr;
      catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
	struct value *mark = value_chain_mark ();
	struct value *addr = value_address_of (self->value);
	address = value_to_py_value (addr);
	// The wrapper already holds ADDR, so freeing back to the mark discards only the temporaries.
	value_free_to_mark (mark);
      });
      if (rec.reason < 0 || address == nullptr)
	{
	  PyErr_Clear ();
	  Py_XDECREF (address);
	  Py_INCREF (Py_None);
	  address = Py_None;
	}
      self->address = address;
    }
  // The cached object belongs to the wrapper, and the caller receives a reference of its own.
  Py_INCREF (self->address);
  return self->address;
}

static PyObject *
valpy_get_type (PyObject *obj, void *)
{
  struct value_object *self = (struct value_object *) obj;
  if (self->type == nullptr)
    {
      // A failed conversion leaves the cache null, so the next access tries again.
      self->type = type_to_py_type (value_type (self->value));
      if (self->type == nullptr)
	return nullptr;
    }
  Py_INCREF (self->type);
  return self->type;
}

static PyObject *
valpy_get_dynamic_type (PyObject *obj, void *)
{
  struct value_object *self = (struct value_object *) obj;
  if (self->dynamic_type != nullptr)
    {
      Py_INCREF (self->dynamic_type);
      return self->dynamic_type;
    }
  struct type *found = nullptr;
  if (!py_guarded ([&] () {
	struct value *val = self->value;
	struct type *type = check_typedef (value_type (val));
	enum type_code code = TYPE_CODE (type);
	// For a pointer or reference to a struct, the run-time type is looked up on the target and
	// then wrapped again in the same kind. A Base * that points at a Derived object therefore
	// reports Derived *, not Derived.
	if ((code == TYPE_CODE_PTR || code == TYPE_CODE_REF)
	    && TYPE_CODE (check_typedef (TYPE_TARGET_TYPE (type)))
		 == TYPE_CODE_STRUCT)
	  {
	    struct value *target = code == TYPE_CODE_PTR
				     ? value_dereference (val)
				     : value_deref_reference (val);
	    struct type *rtti
	      = cxx_value_rtti_type (target, nullptr, nullptr, nullptr);
	    if (rtti != nullptr)
	      found = code == TYPE_CODE_PTR ? pointer_type_to (rtti)
					    : reference_type_to (rtti);
	  }
	else if (code == TYPE_CODE_STRUCT)
	  found = cxx_value_rtti_type (val, nullptr, nullptr, nullptr);
      }))
    return nullptr;
  // Null means no run-time type was found, or the value is not class-like; the static type then
  // serves. valpy_get_type returns a new reference, which the cache takes over.
  if (found == nullptr)
    self->dynamic_type = valpy_get_type (obj, nullptr);
  else
    self->dynamic_type = type_to_py_type (found);
  if (self->dynamic_type == nullptr)
    return nullptr;
  Py_INCREF (self->dynamic_type);
  return self->dynamic_type;
}

static PyObject *
valpy_get_is_optimized_out (PyObject *obj, void *)
{
  // The check is guarded because it can raise a debugger error, unlike the plain flag read in
  // valpy_get_is_lazy.
  int opt = 0;
  if (!py_guarded (
	[&] () { opt = value_optimized_out (py_value_unwrap (obj)); }))
    return nullptr;
  return PyBool_FromLong (opt);
}

static PyObject *
valpy_get_is_lazy (PyObject *obj, void *)
{
  // Reads the flag without fetching, so asking does not change the answer.
  return PyBool_FromLong (value_lazy (py_value_unwrap (obj)));
}

/* ------------------------------------------------------------------ */
/* Methods.  */

enum valpy_cast_kind
{
  VALPY_CAST,
  VALPY_DYNAMIC_CAST,
  VALPY_REINTERPRET_CAST,
};

// Shared body of the three cast methods: it accepts exactly one argument, which must be a type
// object, and KIND selects the debugger's cast.
static PyObject *
valpy_do_cast (PyObject *self, PyObject *args, enum valpy_cast_kind kind)
{
  PyObject *type_obj;
  if (!PyArg_ParseTuple (args, "O", &type_obj))
    return nullptr;
  struct type *type = py_type_unwrap (type_obj);
  if (type == nullptr)
    {
      PyErr_SetString (PyExc_RuntimeError, "Argument must be a type.");
      return nullptr;
    }
  // SELF keeps this borrowed value alive for the whole call, so the closure can use it without
  // taking a hold.
  struct value *val = py_value_unwrap (self);
  return valpy_make ([&] () {
    switch (kind)
      {
      case VALPY_DYNAMIC_CAST:
	return value_dynamic_cast_to (type, val);
      case VALPY_REINTERPRET_CAST:
	return value_reinterpret_as (type, val);
      default:
	return value_cast (type, val);
      }
  });
}

static PyObject *
valpy_cast (PyObject *self, PyObject *args)
{
  return valpy_do_cast (self, args, VALPY_CAST);
}

static PyObject *
valpy_dynamic_cast (PyObject *self, PyObject *args)
{
  return valpy_do_cast (self, args, VALPY_DYNAMIC_CAST);
}

static PyObject *
valpy_reinterpret_cast (PyObject *self, PyObject *args)
{
  return valpy_do_cast (self, args, VALPY_REINTERPRET_CAST);
}

// Applies the debugger's dereference without looking at the type first; valpy_referenced_value is
// the variant that also follows references.
static PyObject *
valpy_dereference (PyObject *self, PyObject *)
{
  struct value *val = py_value_unwrap (self);
  return valpy_make ([&] () { return value_dereference (val); });
}

static PyObject *
valpy_referenced_value (PyObject *self, PyObject *)
{
  struct value *val = py_value_unwrap (self);
  return valpy_make ([&] () {
    // Typedefs are stripped first, so a typedef name for a pointer type is treated as a pointer.
    // The two kinds need different debugger calls.
    switch (TYPE_CODE (check_typedef (value_type (val))))
      {
      case TYPE_CODE_PTR:
	return value_dereference (val);
      case TYPE_CODE_REF:
	return value_deref_reference (val);
      default:
	raise_error ("Trying to get the referenced value from a value "
		     "which is neither a pointer nor a reference.");
      }
  });
}

static PyObject *
valpy_fetch_lazy (PyObject *self, PyObject *)
{
  struct value *val = py_value_unwrap (self);
  if (!py_guarded ([&] () {
	// A value already fetched is left alone, so repeated calls do not read it again.
	if (value_lazy (val))
	  value_fetch_lazy (val);
      }))
    return nullptr;
  Py_RETURN_NONE;
}

static PyObject *
valpy_lazy_string (PyObject *self, PyObject *args, PyObject *kw)
{
  static const char *keywords[] = { "encoding", "length", nullptr };
  const char *encoding = nullptr;
  // The default of -1 stands for a length the script did not give and is passed on unchanged.
  long long length = -1;
  if (!PyArg_ParseTupleAndKeywords (args, kw, "|sL", (char **) keywords,
				    &encoding, &length))
    return nullptr;
  struct value *val = py_value_unwrap (self);
  CORE_ADDR address = 0;
  struct type *type = nullptr;
  if (!py_guarded ([&] () {
	struct value *target = val;
	// A pointer gives the address it points to, together with its target type; any other value,
	// such as an array, gives its own location. A char * holding 0x1000 thus yields a string at
	// 0x1000, not at the address of the pointer variable.
	if (TYPE_CODE (value_type (val)) == TYPE_CODE_PTR)
	  target = value_dereference (val);
	address = value_location_address (target);
	type = value_type (target);
      }))
    return nullptr;
  return py_lazy_string_new (address, (long) length, encoding, type);
}

static PyObject *
valpy_string (PyObject *self, PyObject *args, PyObject *kw)
{
  static const char *keywords[] = { "encoding", "errors", "length", nullptr };
  const char *user_encoding = nullptr, *errors = nullptr;
  // Carries the requested length into get_string and the number of characters fetched back out.
  int length = -1;
  if (!PyArg_ParseTupleAndKeywords (args, kw, "|ssi", (char **) keywords,
				    &user_encoding, &errors, &length))
    return nullptr;
  struct value *val = py_value_unwrap (self);
  kez_byte *buffer = nullptr;
  struct type *char_type = nullptr;
  const char *la_encoding = nullptr;
  if (!py_guarded ([&] () {
	current_language->get_string (val, &buffer, &length, &char_type,
				      &la_encoding);
      }))
    return nullptr;
  // An encoding from the script wins over the one the language reports; an empty string counts as
  // not given.
  const char *encoding = (user_encoding != nullptr && *user_encoding != '\0')
			   ? user_encoding
			   : la_encoding;
  // The length counts characters while the decoder wants bytes, so it is scaled by the character
  // width: 5 characters of 4 bytes each decode 20 bytes.
  PyObject *result = PyUnicode_Decode (
    (const char *) buffer, (Py_ssize_t) length * TYPE_LENGTH (char_type),
    encoding, errors);
  // The decoder has made its own copy, so the buffer is freed whether or not decoding succeeded.
  mem_free (buffer);
  return result;
}

/* ------------------------------------------------------------------ */
/* Protocols.  */

static PyObject *
valpy_str (PyObject *self)
{
  struct value_print_options opts;
  print_options_user (&opts);
  // Starts from the user's print settings but turns this option off whatever they say.
  opts.deref_refs = 0;
  char *text = nullptr;
  struct value *val = py_value_unwrap (self);
  if (!py_guarded ([&] () {
	struct ui_file *stream = membuf_stream_new ();
	struct cleanup *mark = cleanup_push_stream_delete (stream);
	// The language current for Python takes precedence over the debugger's own, the same choice
	// convert_value_from_python makes.
	value_print_with_language (val, stream, 0, &opts,
				   py_current_language != nullptr
				     ? py_current_language
				     : current_language);
	// The text is collected before the cleanup deletes the stream that held it.
	text = stream_collect_text (stream, nullptr);
	cleanup_run_to (mark);
      }))
    return nullptr;
  PyObject *result = py_host_string (text);
  mem_free (text);
  return result;
}

static Py_hash_t
valpy_hash (PyObject *self)
{
  // Hashes by object identity, so no memory is read and a lazy value stays lazy.
  return (Py_hash_t) (intptr_t) self;
}

// Returning -1 with an exception set is how a length slot reports failure. Truth tests do not
// reach it, since Python consults nb_bool first.
static Py_ssize_t
valpy_length (PyObject *)
{
  PyErr_SetString (PyExc_NotImplementedError,
		   "Invalid operation on kez.Value.");
  return -1;
}

// Looks up a member or element. KEY may be a name, a field object or anything convertible to an
// integer index. The first part reads the key into FIELD, BITPOS with FIELD_TYPE, or
// BASE_CLASS_TYPE; the guarded part then acts on whichever was set. If none was, the key is an
// index.
static PyObject *
valpy_getitem (PyObject *self, PyObject *key)
{
  struct value *val = py_value_unwrap (self);
  char *field = nullptr;
  struct type *base_class_type = nullptr, *field_type = nullptr;
  // Stays -1 unless a nameless field supplies a position, since 0 is a valid bit position.
  long bitpos = -1;

  if (py_text_check (key))
    {
      field = py_object_to_host_string (key);
      if (field == nullptr)
	return nullptr;
    }
  else if (py_field_check (key))
    {
      PyObject *parent = PyObject_GetAttrString (key, "parent_type");
      if (parent == nullptr)
	return nullptr;
      struct type *parent_type = py_type_unwrap (parent);
      Py_DECREF (parent);
      if (parent_type == nullptr)
	{
	  PyErr_SetString (PyExc_TypeError,
			   "'parent_type' attribute of kez.Field object is "
			   "not akez.Type object.");
	  return nullptr;
	}
      int matches = 0;
      if (!py_guarded ([&] () {
	    // A field object is accepted only if its parent type matches this value's struct or union,
	    // after one pointer or reference is followed. Otherwise a field of one struct could be
	    // applied to an unrelated one.
	    struct type *t = check_typedef (value_type (val));
	    if (TYPE_CODE (t) == TYPE_CODE_PTR
		|| TYPE_CODE (t) == TYPE_CODE_REF)
	      t = check_typedef (TYPE_TARGET_TYPE (t));
	    matches = (TYPE_CODE (t) == TYPE_CODE_STRUCT
		       || TYPE_CODE (t) == TYPE_CODE_UNION)
		      && types_match (t, parent_type);
	  }))
	return nullptr;
      if (!matches)
	{
	  PyErr_SetString (PyExc_TypeError,
			   "Invalid lookup for a field not contained in the "
			   "value.");
	  return nullptr;
	}
      PyObject *is_base = PyObject_GetAttrString (key, "is_base_class");
      if (is_base == nullptr)
	return nullptr;
      // PyObject_IsTrue has three outcomes: 1, 0, and -1 when the truth test itself raised an
      // exception.
      int base = PyObject_IsTrue (is_base);
      Py_DECREF (is_base);
      if (base < 0)
	return nullptr;
      if (base)
	{
	  PyObject *type_obj = PyObject_GetAttrString (key, "type");
	  if (type_obj == nullptr)
	    return nullptr;
	  base_class_type = py_type_unwrap (type_obj);
	  Py_DECREF (type_obj);
	  if (base_class_type == nullptr)
	    {
	      PyErr_SetString (PyExc_TypeError,
			       "'type' attribute of kez.Field object is not a "
			       "kez.Type object.");
	      return nullptr;
	    }
	}
      else
	{
	  PyObject *name = PyObject_GetAttrString (key, "name");
	  if (name == nullptr)
	    return nullptr;
	  if (name != Py_None)
	    field = py_object_to_host_string (name);
	  Py_DECREF (name);
	  // NAME is only compared as a pointer here, so having dropped its reference is harmless. A
	  // null FIELD with a real name means the conversion failed and an exception is pending.
	  if (name != Py_None && field == nullptr)
	    return nullptr;
	  if (field == nullptr)
	    {
	      // A nameless field, such as an anonymous union member, can only be found by its bit
	      // position together with its type.
	      if (!PyObject_HasAttrString (key, "bitpos"))
		{
		  PyErr_SetString (PyExc_AttributeError,
				   "kez.Field object has no name and no "
				   "'bitpos' attribute.");
		  return nullptr;
		}
	      PyObject *pos = PyObject_GetAttrString (key, "bitpos");
	      if (pos == nullptr)
		return nullptr;
	      int ok = py_to_int32 (pos, &bitpos);
	      Py_DECREF (pos);
	      if (!ok)
		return nullptr;
	      PyObject *type_obj = PyObject_GetAttrString (key, "type");
	      if (type_obj == nullptr)
		return nullptr;
	      field_type = py_type_unwrap (type_obj);
	      Py_DECREF (type_obj);
	      if (field_type == nullptr)
		{
		  PyErr_SetString (PyExc_TypeError,
				   "'type' attribute of kez.Field object is "
				   "not a kez.Type object.");
		  return nullptr;
		}
	    }
	}
    }

  PyObject *result = nullptr;
  bool ok = py_guarded ([&] () {
    struct value *tmp = val, *res;
    if (field != nullptr)
      res = value_struct_member (&tmp, nullptr, field, nullptr,
				 "struct/class/union");
    else if (bitpos >= 0)
      res = value_struct_member_at_bitpos (&tmp, (int) bitpos, field_type,
					   "struct/class/union");
    else if (base_class_type != nullptr)
      {
	// The cast keeps the form of the operand: a Derived * indexed by its Base field gives a Base
	// *, a reference gives a reference, and an object gives a Base object.
	enum type_code code = TYPE_CODE (check_typedef (value_type (tmp)));
	if (code == TYPE_CODE_PTR)
	  res = value_cast (pointer_type_to (base_class_type), tmp);
	else if (code == TYPE_CODE_REF)
	  res = value_cast (reference_type_to (base_class_type), tmp);
	else
	  res = value_cast (base_class_type, tmp);
      }
    else
      {
	struct value *index = convert_value_from_python (key);
	// Leaves with RESULT null and the conversion's Python error pending. The guard still reports
	// success, so the final return passes that null on.
	if (index == nullptr)
	  return;
	// A reference to an array or pointer is followed first, so it can be indexed like its target.
	tmp = value_deref_reference (tmp);
	enum type_code code = TYPE_CODE (check_typedef (value_type (tmp)));
	// Rejects structs and scalars before subscripting; an integer key makes sense only for an
	// array or a pointer.
	if (code != TYPE_CODE_ARRAY && code != TYPE_CODE_PTR)
	  raise_error ("Cannot subscript requested type.");
	res = value_subscript_checked (tmp, value_to_long (index));
      }
    result = value_to_py_value (res);
  });
  // FIELD is a heap copy when the key had a name, and it must be released on success and failure
  // alike.
  mem_free (field);
  if (!ok)
    {
      Py_XDECREF (result);
      return nullptr;
    }
  return result;
}

static int
valpy_setitem (PyObject *, PyObject *, PyObject *)
{
  PyErr_SetString (PyExc_NotImplementedError,
		   "Setting of struct elements is not currently supported.");
  return -1;
}

static PyObject *
valpy_call (PyObject *self, PyObject *args, PyObject *)
{
  struct value *function = py_value_unwrap (self);
  struct type *ftype = nullptr;
  // Stripping typedefs can raise a debugger error, so even this type lookup is guarded.
  if (!py_guarded ([&] () { ftype = check_typedef (value_type (function)); }))
    return nullptr;
  if (TYPE_CODE (ftype) != TYPE_CODE_FUNC)
    {
      PyErr_SetString (PyExc_RuntimeError,
		       "Value is not callable (not TYPE_CODE_FUNC).");
      return nullptr;
    }
  if (!PyTuple_Check (args))
    {
      PyErr_SetString (PyExc_TypeError,
		       "Inferior arguments must be provided in a tuple.");
      return nullptr;
    }
  Py_ssize_t nargs = PyTuple_Size (args);
  PyObject *result = nullptr;
  // Marks a failed argument conversion, which sets a Python exception but raises no debugger
  // error, so py_guarded alone would report success.
  bool failed = false;
  if (!py_guarded ([&] () {
	// The converted arguments are temporaries that live until the guard ends, which covers the
	// call. They are converted in order, and the first failure stops before the function runs.
	std::vector<struct value *> argv (nargs);
	for (Py_ssize_t i = 0; i < nargs; i++)
	  {
	    argv[i] = convert_value_from_python (PyTuple_GetItem (args, i));
	    if (argv[i] == nullptr)
	      {
		failed = true;
		return;
	      }
	  }
	struct value *ret
	  = call_function_by_hand (function, (int) nargs, argv.data ());
	result = value_to_py_value (ret);
      })
      || failed)
    return nullptr;
  return result;
}

/* The Python operators and the debugger's expression operators.  */
enum valpy_opcode
{
  VALPY_ADD,
  VALPY_SUB,
  VALPY_MUL,
  VALPY_DIV,
  VALPY_REM,
  VALPY_POW,
  VALPY_LSH,
  VALPY_RSH,
  VALPY_BITAND,
  VALPY_BITOR,
  VALPY_BITXOR,
};

// Shared body of the binary operators. Pointer addition and subtraction are handled directly; the
// rest maps to a debugger operator that is evaluated at the end.
static PyObject *
valpy_binop (enum valpy_opcode opcode, PyObject *self, PyObject *other)
{
  PyObject *result = nullptr;
  bool failed = false;
  if (!py_guarded ([&] () {
	// Both operands are converted because Python also calls this slot when only the right one is a
	// Value: in 1 + v, SELF is the integer 1.
	struct value *arg1 = convert_value_from_python (self);
	struct value *arg2
	  = arg1 != nullptr ? convert_value_from_python (other) : nullptr;
	if (arg2 == nullptr)
	  {
	    failed = true;
	    return;
	  }
	struct value *res = nullptr;
	int op = 0;
	switch (opcode)
	  {
	  case VALPY_ADD:
	    {
	      struct type *ltype = check_typedef (value_type (arg1));
	      struct type *rtype = check_typedef (value_type (arg2));
	      // References are stripped from the local types only, to choose the case; the operands
	      // are passed on as they are.
	      if (TYPE_CODE (ltype) == TYPE_CODE_REF)
		ltype = check_typedef (TYPE_TARGET_TYPE (ltype));
	      if (TYPE_CODE (rtype) == TYPE_CODE_REF)
		rtype = check_typedef (TYPE_TARGET_TYPE (rtype));
	      // Addition works in either order, so p + 3 and 3 + p both become value_pointer_add with
	      // p and 3. Two pointers match neither test and go to BINOP_ADD.
	      if (TYPE_CODE (ltype) == TYPE_CODE_PTR
		  && is_integral_type (rtype))
		res = value_pointer_add (arg1, value_to_long (arg2));
	      else if (TYPE_CODE (rtype) == TYPE_CODE_PTR
		       && is_integral_type (ltype))
		res = value_pointer_add (arg2, value_to_long (arg1));
	      else
		op = BINOP_ADD;
	    }
	    break;
	  case VALPY_SUB:
	    {
	      struct type *ltype = check_typedef (value_type (arg1));
	      struct type *rtype = check_typedef (value_type (arg2));
	      if (TYPE_CODE (ltype) == TYPE_CODE_REF)
		ltype = check_typedef (TYPE_TARGET_TYPE (ltype));
	      if (TYPE_CODE (rtype) == TYPE_CODE_REF)
		rtype = check_typedef (TYPE_TARGET_TYPE (rtype));
	      // The difference of two pointers is a number, not a pointer, and is given the
	      // architecture's long type.
	      if (TYPE_CODE (ltype) == TYPE_CODE_PTR
		  && TYPE_CODE (rtype) == TYPE_CODE_PTR)
		res = value_from_integer (
		  builtin_type (py_current_arch != nullptr ? py_current_arch
							   : current_arch ())
		    ->long_type,
		  value_ptrdiff (arg1, arg2));
	      else if (TYPE_CODE (ltype) == TYPE_CODE_PTR
		       && is_integral_type (rtype))
		res = value_pointer_add (arg1, -value_to_long (arg2));
	      else
		op = BINOP_SUB;
	    }
	    break;
	  case VALPY_MUL:
	    op = BINOP_MUL;
	    break;
	  case VALPY_DIV:
	    op = BINOP_DIV;
	    break;
	  case VALPY_REM:
	    op = BINOP_REM;
	    break;
	  case VALPY_POW:
	    op = BINOP_EXP;
	    break;
	  case VALPY_LSH:
	    op = BINOP_LSH;
	    break;
	  case VALPY_RSH:
	    op = BINOP_RSH;
	    break;
	  case VALPY_BITAND:
	    op = BINOP_BITWISE_AND;
	    break;
	  case VALPY_BITOR:
	    op = BINOP_BITWISE_IOR;
	    break;
	  case VALPY_BITXOR:
	    op = BINOP_BITWISE_XOR;
	    break;
	  }
	// A result already set means pointer arithmetic was done and OP was never chosen. Otherwise
	// operands that need a user-defined operator take the overload route and the rest use plain
	// scalar arithmetic.
	if (res == nullptr)
	  {
	    if (binop_needs_user_operator_values (op, arg1, arg2))
	      res = value_x_binop (arg1, arg2, op, 0, eval_normal);
	    else
	      res = value_scalar_binop (arg1, arg2, op);
	  }
	result = value_to_py_value (res);
      })
      || failed)
    {
      Py_XDECREF (result);
      return nullptr;
    }
  return result;
}

#define VALPY_BINOP(name, code)                                               \
  static PyObject *name (PyObject *self, PyObject *other)                     \
  {                                                                           \
    return valpy_binop (code, self, other);                                   \
  }
// A number slot receives just the two operands, so each operator needs its own function to supply
// the opcode.
VALPY_BINOP (valpy_add, VALPY_ADD)
VALPY_BINOP (valpy_subtract, VALPY_SUB)
VALPY_BINOP (valpy_multiply, VALPY_MUL)
VALPY_BINOP (valpy_divide, VALPY_DIV)
VALPY_BINOP (valpy_remainder, VALPY_REM)
VALPY_BINOP (valpy_lsh, VALPY_LSH)
VALPY_BINOP (valpy_rsh, VALPY_RSH)
VALPY_BINOP (valpy_and, VALPY_BITAND)
VALPY_BINOP (valpy_or, VALPY_BITOR)
VALPY_BINOP (valpy_xor, VALPY_BITXOR)
#undef VALPY_BINOP

static PyObject *
valpy_power (PyObject *self, PyObject *other, PyObject *unused)
{
  // Python passes None as the third argument for v ** n and two-argument pow; a modulus is not
  // supported.
  if (unused != Py_None)
    {
      PyErr_SetString (PyExc_NotImplementedError,
		       "Invalid operation on kez.Value.");
      return nullptr;
    }
  return valpy_binop (VALPY_POW, self, other);
}

static PyObject *
valpy_negative (PyObject *self)
{
  struct value *val = py_value_unwrap (self);
  return valpy_make ([&] () { return value_negate (val); });
}

static PyObject *
valpy_positive (PyObject *self)
{
  // Makes a second wrapper around the same debugger value rather than a copy; each wrapper takes
  // its own hold.
  return value_to_py_value (py_value_unwrap (self));
}

static PyObject *
valpy_absolute (PyObject *self)
{
  struct value *val = py_value_unwrap (self);
  int negative = 0;
  if (!py_guarded ([&] () {
	// Compares against a zero of the value's own type, so the test follows that type's rules. A
	// negative value is then negated, and any other is wrapped again as it is.
	negative = value_less_than (
	  val, value_zero_of_type (value_type (val), not_lval));
      }))
    return nullptr;
  return negative ? valpy_negative (self) : valpy_positive (self);
}

static PyObject *
valpy_invert (PyObject *self)
{
  struct value *val = py_value_unwrap (self);
  return valpy_make ([&] () { return value_bitwise_complement (val); });
}

static int
valpy_nonzero (PyObject *self)
{
  struct value *val = py_value_unwrap (self);
  // Types not tested below, such as structs and arrays, keep this default and count as true.
  int nonzero = 1;
  if (!py_guarded ([&] () {
	struct type *type = check_typedef (value_type (val));
	if (is_integral_type (type) || TYPE_CODE (type) == TYPE_CODE_PTR)
	  nonzero = value_to_long (val) != 0;
	else if (TYPE_CODE (type) == TYPE_CODE_FLT)
	  nonzero = value_to_double (val) != 0;
	else if (TYPE_CODE (type) == TYPE_CODE_DECFLOAT)
	  nonzero = !decimal_is_zero_value (value_contents_fetched (val),
					    TYPE_LENGTH (type),
					    type_byte_order (type));
      }))
    return -1;
  return nonzero;
}

static PyObject *
valpy_richcompare (PyObject *self, PyObject *other, int op)
{
  // None cannot be converted to a value, so it is answered here and treated as smaller than any
  // value: v > None and v != None are true, while v < None and v == None are false.
  if (other == Py_None)
    {
      switch (op)
	{
	case Py_LT:
	case Py_LE:
	case Py_EQ:
	  Py_RETURN_FALSE;
	default:
	  Py_RETURN_TRUE;
	}
    }
  int result = 0;
  // Tells a failed conversion, where a Python error is pending, from a comparison that came out
  // false.
  bool failed = false;
  if (!py_guarded ([&] () {
	struct value *a = py_value_unwrap (self);
	struct value *b = convert_value_from_python (other);
	if (b == nullptr)
	  {
	    failed = true;
	    return;
	  }
	// Six operators are built from less-than and equals: a > b is computed as b < a, and a >= b as
	// b < a or a equals b.
	switch (op)
	  {
	  case Py_LT:
	    result = value_less_than (a, b);
	    break;
	  case Py_LE:
	    result = value_less_than (a, b) || value_equals (a, b);
	    break;
	  case Py_EQ:
	    result = value_equals (a, b);
	    break;
	  case Py_NE:
	    result = !value_equals (a, b);
	    break;
	  case Py_GT:
	    result = value_less_than (b, a);
	    break;
	  case Py_GE:
	    result = value_less_than (b, a) || value_equals (a, b);
	    break;
	  }
      })
      || failed)
    return nullptr;
  return PyBool_FromLong (result);
}

static PyObject *
valpy_long (PyObject *self)
{
  struct value *val = py_value_unwrap (self);
  LONGEST l = 0;
  bool is_unsigned = false;
  if (!py_guarded ([&] () {
	struct type *type = check_typedef (value_type (val));
	if (!is_integral_type (type) && TYPE_CODE (type) != TYPE_CODE_PTR)
	  raise_error ("Cannot convert value to long.");
	// Signedness decides how the bits are read back. A pointer with all 64 bits set must come out
	// as 18446744073709551615, not -1.
	is_unsigned
	  = TYPE_UNSIGNED (type) || TYPE_CODE (type) == TYPE_CODE_PTR;
	l = value_to_long (val);
      }))
    return nullptr;
  if (is_unsigned)
    return py_from_uint64 ((ULONGEST) l);
  return py_from_int64 (l);
}

static PyObject *
valpy_float (PyObject *self)
{
  struct value *val = py_value_unwrap (self);
  double d = 0;
  if (!py_guarded ([&] () {
	struct type *type = check_typedef (value_type (val));
	// Only binary floating-point values are accepted; integers and decimal floats raise an error.
	if (TYPE_CODE (type) != TYPE_CODE_FLT)
	  raise_error ("Cannot convert value to float.");
	d = value_to_double (val);
      }))
    return nullptr;
  return PyFloat_FromDouble (d);
}

/* ------------------------------------------------------------------ */
/* Conversion of Python objects into values.  */

struct value *
convert_value_from_python (PyObject *obj)
{
  // Returns a value, or null with a Python exception set, and lets no debugger error escape. It
  // does not use py_guarded, because that would free the new value at its mark before the caller
  // could use it. The value remains a temporary of the caller unless wrapped or released.
  kez_assert_as (obj != nullptr, __func__, "obj != NULL");
  struct value *value = nullptr;
  struct kezarch *arch
    = py_current_arch != nullptr ? py_current_arch : current_arch ();
  const struct language_descriptor *lang
    = py_current_language != nullptr ? py_current_language : current_language;
  // Declared outside the guarded body so that both can be released below even if a debugger error
  // cuts the body short.
  PyObject *lazy_value = nullptr;
  char *text = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    if (PyBool_Check (obj))
      {
	// Must come before the integer test, because Python's bool is a subclass of int and True would
	// otherwise become a long long.
	int cmp = PyObject_IsTrue (obj);
	if (cmp >= 0)
	  value = value_from_integer (language_bool_type_of (lang, arch), cmp);
      }
    else if (PyLong_Check (obj))
      {
	LONGEST l = PyLong_AsLongLong (obj);
	if (PyErr_Occurred ())
	  {
	    // A positive number too big for long long gets a second try as unsigned: 2**63 overflows
	    // the first conversion but fits the second. A negative one, or 2**64, keeps OverflowError
	    // pending and returns null.
	    if (PyErr_ExceptionMatches (PyExc_OverflowError)
		&& _PyLong_Sign (obj) > 0)
	      {
		PyErr_Clear ();
		ULONGEST ul = PyLong_AsUnsignedLongLong (obj);
		if (!PyErr_Occurred ())
		  value = value_from_unsigned (
		    builtin_type (arch)->unsigned_long_long_type, ul);
	      }
	  }
	else
	  value = value_from_integer (builtin_type (arch)->long_long_type, l);
      }
    else if (PyFloat_Check (obj))
      {
	double d = PyFloat_AsDouble (obj);
	if (!PyErr_Occurred ())
	  value = value_from_float (builtin_type (arch)->double_type, d);
      }
    else if (py_text_check (obj))
      {
	text = py_text_to_target_copy (obj);
	// The length comes from strlen, so the array holds the characters without a terminating NUL.
	if (text != nullptr)
	  value = value_from_char_array (
	    text, strlen (text), language_string_char_type_of (lang, arch));
      }
    else if (py_value_check (obj))
      value = value_duplicate (py_value_unwrap (obj));
    else if (py_lazy_string_check (obj))
      {
	// The lazy string's own value method does the work; its result is copied because LAZY_VALUE is
	// dropped below.
	lazy_value = PyObject_CallMethod (obj, "value", nullptr);
	if (lazy_value != nullptr && py_value_check (lazy_value))
	  value = value_duplicate (py_value_unwrap (lazy_value));
      }
    else
      {
	char *desc = py_str_copy (obj);
	// If describing the object failed, the exception from that attempt is already pending and is
	// left in place.
	if (desc != nullptr)
	  PyErr_Format (PyExc_TypeError,
			"Could not convert Python object: %s.", desc);
	mem_free (desc);
      }
  });
  mem_free (text);
  Py_XDECREF (lazy_value);
  if (rec.reason < 0)
    {
      // Other debugger errors become RuntimeError here, unlike in py_guarded, which raises the
      // debugger's own exception types. A quit is KeyboardInterrupt in both.
      PyErr_Format (rec.reason == EXC_REASON_QUIT ? PyExc_KeyboardInterrupt
						  : PyExc_RuntimeError,
		    "%s", rec.message != nullptr ? rec.message : "");
      return nullptr;
    }
  return value;
}

/* ------------------------------------------------------------------ */
/* Module functions.  */

PyObject *
py_history (PyObject *, PyObject *args)
{
  int i;
  if (!PyArg_ParseTuple (args, "i", &i))
    return nullptr;
  // The index is passed on unchanged, and a debugger error from the lookup reaches the script as a
  // Python exception.
  return valpy_make ([&] () { return value_history_get (i); });
}

PyObject *
py_parse_and_eval (PyObject *, PyObject *args)
{
  const char *expr;
  if (!PyArg_ParseTuple (args, "s", &expr))
    return nullptr;
  // EXPR points into the argument string, which stays alive while ARGS is held for the call.
  return valpy_make ([&] () { return parse_and_eval (expr); });
}

/* ------------------------------------------------------------------ */
/* The type.  */

static PyGetSetDef value_object_getset[] = {
  { "address", valpy_get_address, nullptr, "The address of the value.",
    nullptr },
  { "is_optimized_out", valpy_get_is_optimized_out, nullptr,
    "Boolean telling whether the value is optimized out (i.e., not "
    "available).",
    nullptr },
  { "type", valpy_get_type, nullptr, "Type of the value.", nullptr },
  { "dynamic_type", valpy_get_dynamic_type, nullptr,
    "Dynamic type of the value.", nullptr },
  { "is_lazy", valpy_get_is_lazy, nullptr,
    "Boolean telling whether the value is lazy (not fetched yet\n"
    "from the inferior).  A lazy value is fetched when needed, or when\n"
    "the \"fetch_lazy()\" method is called.",
    nullptr },
  { nullptr, nullptr, nullptr, nullptr, nullptr },
};

// The METH flags must agree with each function's signature: lazy_string and string take keywords,
// and the METH_NOARGS methods receive an unused second argument.
static PyMethodDef value_object_methods[] = {
  { "cast", valpy_cast, METH_VARARGS, "Cast the value to the supplied type." },
  { "dynamic_cast", valpy_dynamic_cast, METH_VARARGS,
    "dynamic_cast (kez.Type) -> kez.Value\n"
    "Cast the value to the supplied type, as if by the C++ dynamic_cast "
    "operator." },
  { "reinterpret_cast", valpy_reinterpret_cast, METH_VARARGS,
    "reinterpret_cast (kez.Type) -> kez.Value\n"
    "Cast the value to the supplied type, as if by the C++\n"
    "reinterpret_cast operator." },
  { "dereference", valpy_dereference, METH_NOARGS, "Dereferences the value." },
  { "referenced_value", valpy_referenced_value, METH_NOARGS,
    "Return the value referenced by a TYPE_CODE_REF or TYPE_CODE_PTR "
    "value." },
  { "lazy_string", PY_KW_FUNCTION (valpy_lazy_string),
    METH_VARARGS | METH_KEYWORDS,
    "lazy_string ([encoding]  [, length]) -> lazy_string\n"
    "Return a lazy string representation of the value." },
  { "string", PY_KW_FUNCTION (valpy_string), METH_VARARGS | METH_KEYWORDS,
    "string ([encoding] [, errors] [, length]) -> string\n"
    "Return Unicode string representation of the value." },
  { "fetch_lazy", valpy_fetch_lazy, METH_NOARGS,
    "Fetches the value from the inferior, if it was lazy." },
  { nullptr, nullptr, 0, nullptr },
};

// Zeroed static storage filled in at initialization; slots left null are operations Python treats
// as unsupported.
static PyNumberMethods value_object_as_number;

static PyMappingMethods value_object_as_mapping = {
  valpy_length,
  valpy_getitem,
  valpy_setitem,
};

PyTypeObject value_object_type;

int
py_value_types_init (void)
{
  // Sets the name, size and reference count first. The slots must all be filled before
  // py_type_register, since PyType_Ready builds the type's special methods from them.
  py_type_init (&value_object_type, "kez.Value", sizeof (struct value_object));
  PyTypeObject *t = &value_object_type;
  t->tp_dealloc = valpy_dealloc;
  PyNumberMethods *n = &value_object_as_number;
  n->nb_add = valpy_add;
  n->nb_subtract = valpy_subtract;
  n->nb_multiply = valpy_multiply;
  n->nb_remainder = valpy_remainder;
  n->nb_power = valpy_power;
  n->nb_negative = valpy_negative;
  n->nb_positive = valpy_positive;
  n->nb_absolute = valpy_absolute;
  n->nb_bool = valpy_nonzero;
  n->nb_invert = valpy_invert;
  n->nb_lshift = valpy_lsh;
  n->nb_rshift = valpy_rsh;
  n->nb_and = valpy_and;
  n->nb_xor = valpy_xor;
  n->nb_or = valpy_or;
  n->nb_int = valpy_long;
  n->nb_float = valpy_float;
  // Python 3 calls this slot for the / operator, which is mapped to the debugger's own division.
  n->nb_true_divide = valpy_divide;
  t->tp_as_number = n;
  t->tp_as_mapping = &value_object_as_mapping;
  t->tp_hash = valpy_hash;
  t->tp_call = valpy_call;
  t->tp_str = valpy_str;
  // The base-type flag lets scripts derive from Value, which is why creation and freeing go
  // through the object's actual type.
  t->tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  t->tp_doc = "KEZ value object";
  t->tp_richcompare = valpy_richcompare;
  t->tp_methods = value_object_methods;
  t->tp_getset = value_object_getset;
  t->tp_new = valpy_new;
  return py_type_register (t, "Value");
}
