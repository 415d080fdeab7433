/* kez.Type, kez.Field and kez.TypeIterator: the debugger's types seen
   from Python, and type look-up by name.  */
#include "python-internal.h"
#include "utils.h"
#include "cleanups.h"
#include "keztypes.h"
#include "objfiles.h"
#include "language.h"
#include "symtab.h"
#include "value.h"
#include "kezarch.h"
#include "typeprint.h"
#include "ui-file.h"
#include "cp-support.h"

#include <string>

struct type_object
{
  PyObject_HEAD struct type *type;
  /* Neighbours among the objects of types of the same object file.  */
  struct type_object *prev;
  struct type_object *next;
};

struct field_object
{
  PyObject_HEAD PyObject *dict;
};

enum kezpy_iter_kind
{
  iter_keys,
  iter_values,
  iter_items,
};

struct typy_iterator_object
{
  PyObject_HEAD int field;
  enum kezpy_iter_kind kind;
  struct type_object *source;
};

static PyTypeObject type_iterator_object_type;

static const struct objfile_registry_key *typy_objfile_data_key;

/* Before OBJFILE goes, copy the types its Type objects hold.  */
static void
save_objfile_types (struct objfile *objfile, void *datum)
{
  if (!py_initialized || datum == nullptr)
    return;
  struct cleanup *mark
    = py_env_enter (objfile_arch (objfile), current_language);
  /* The table goes with the object file's type storage.  */
  struct htab *copied = copied_types_table_new (objfile);
  struct type_object *obj = (struct type_object *) datum;
  while (obj != nullptr)
    {
      struct type_object *next = obj->next;
      obj->type = copy_type_recursive (objfile, obj->type, copied);
      obj->next = nullptr;
      obj->prev = nullptr;
      obj = next;
    }
  objfile_registry_set (objfile, typy_objfile_data_key, nullptr);
  cleanup_run_to (mark);
}

static void
set_type (struct type_object *obj, struct type *type)
{
  obj->type = type;
  obj->prev = nullptr;
  obj->next = nullptr;
  if (type != nullptr && TYPE_OBJFILE (type) != nullptr)
    {
      struct objfile *objfile = TYPE_OBJFILE (type);
      obj->next = (struct type_object *) objfile_registry_get (
	objfile, typy_objfile_data_key);
      if (obj->next != nullptr)
	obj->next->prev = obj;
      objfile_registry_set (objfile, typy_objfile_data_key, obj);
    }
}

static void
typy_dealloc (PyObject *o)
{
  struct type_object *obj = (struct type_object *) o;
  if (obj->prev != nullptr)
    obj->prev->next = obj->next;
  else if (obj->type != nullptr && TYPE_OBJFILE (obj->type) != nullptr)
    objfile_registry_set (TYPE_OBJFILE (obj->type), typy_objfile_data_key,
			  obj->next);
  if (obj->next != nullptr)
    obj->next->prev = obj->prev;
  Py_TYPE (obj)->tp_free (obj);
}

PyObject *
type_to_py_type (struct type *type)
{
  struct type_object *obj
    = PyObject_New (struct type_object, &type_object_type);
  if (obj != nullptr)
    set_type (obj, type);
  return (PyObject *) obj;
}

struct type *
py_type_unwrap (PyObject *obj)
{
  if (PyObject_TypeCheck (obj, &type_object_type))
    return ((struct type_object *) obj)->type;
  return nullptr;
}

int
py_field_check (PyObject *obj)
{
  return PyObject_TypeCheck (obj, &field_object_type);
}

/* ------------------------------------------------------------------ */
/* Fields.  */

static void
field_dealloc (PyObject *obj)
{
  struct field_object *f = (struct field_object *) obj;
  Py_XDECREF (f->dict);
  Py_TYPE (obj)->tp_free (obj);
}

static PyObject *
field_new (void)
{
  struct field_object *result
    = PyObject_New (struct field_object, &field_object_type);
  if (result != nullptr)
    {
      result->dict = PyDict_New ();
      if (result->dict == nullptr)
	{
	  Py_DECREF (result);
	  return nullptr;
	}
    }
  return (PyObject *) result;
}

static int
field_set (PyObject *field, const char *name, PyObject *value)
{
  if (value == nullptr)
    return -1;
  int rc = PyObject_SetAttrString (field, name, value);
  Py_DECREF (value);
  return rc;
}

static PyObject *
convert_field (struct type *type, int field)
{
  PyObject *result = field_new ();
  if (result == nullptr)
    return nullptr;
  PyObject *parent = type_to_py_type (type);
  if (field_set (result, "parent_type", parent) < 0)
    goto fail;

  if (!field_is_static_member (&TYPE_FIELD (type, field)))
    {
      const char *attr;
      PyObject *arg;
      if (TYPE_CODE (type) == TYPE_CODE_ENUM)
	{
	  arg = py_from_int64 (TYPE_FIELD_ENUMVAL (type, field));
	  attr = "enumval";
	}
      else
	{
	  arg = PyLong_FromLong (TYPE_FIELD_BITPOS (type, field));
	  attr = "bitpos";
	}
      if (field_set (result, attr, arg) < 0)
	goto fail;
    }

  {
    const char *name = TYPE_FIELD_NAME (type, field);
    PyObject *arg;
    if (name != nullptr && name[0] != '\0')
      arg = PyUnicode_FromString (name);
    else
      {
	arg = Py_None;
	Py_INCREF (arg);
      }
    if (field_set (result, "name", arg) < 0)
      goto fail;
  }

  if (field_set (result, "artificial",
		 PyBool_FromLong (TYPE_FIELD_ARTIFICIAL (type, field)))
      < 0)
    goto fail;
  if (field_set (result, "is_base_class",
		 PyBool_FromLong (TYPE_CODE (type) == TYPE_CODE_STRUCT
				  && field < TYPE_N_BASECLASSES (type)))
      < 0)
    goto fail;
  if (field_set (result, "bitsize",
		 PyLong_FromLong (TYPE_FIELD_BITSIZE (type, field)))
      < 0)
    goto fail;
  {
    PyObject *arg;
    if (TYPE_FIELD_TYPE (type, field) == nullptr)
      {
	arg = Py_None;
	Py_INCREF (arg);
      }
    else
      arg = type_to_py_type (TYPE_FIELD_TYPE (type, field));
    if (field_set (result, "type", arg) < 0)
      goto fail;
  }
  return result;

fail:
  Py_DECREF (result);
  return nullptr;
}

static PyObject *
field_name_object (struct type *type, int field)
{
  const char *name = TYPE_FIELD_NAME (type, field);
  if (name != nullptr && name[0] != '\0')
    return PyUnicode_FromString (name);
  Py_RETURN_NONE;
}

static PyObject *
make_fielditem (struct type *type, int i, enum kezpy_iter_kind kind)
{
  switch (kind)
    {
    case iter_items:
      {
	PyObject *key = field_name_object (type, i);
	PyObject *value = key != nullptr ? convert_field (type, i) : nullptr;
	PyObject *item
	  = value != nullptr ? PyTuple_Pack (2, key, value) : nullptr;
	Py_XDECREF (key);
	Py_XDECREF (value);
	return item;
      }
    case iter_keys:
      return field_name_object (type, i);
    case iter_values:
      return convert_field (type, i);
    }
  raise_internal_error (__FILE__, __LINE__, "invalid kezpy_iter_kind");
}

/* ------------------------------------------------------------------ */
/* Type attributes.  */

static PyObject *
typy_get_code (PyObject *self, void *)
{
  return PyLong_FromLong (TYPE_CODE (py_type_unwrap (self)));
}

static PyObject *
typy_get_sizeof (PyObject *self, void *)
{
  struct type *type = py_type_unwrap (self);
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () { check_typedef (type); });
  return PyLong_FromUnsignedLong (TYPE_LENGTH (type));
}

static PyObject *
typy_get_tag (PyObject *self, void *)
{
  struct type *type = py_type_unwrap (self);
  if (TYPE_TAG_NAME (type) == nullptr)
    Py_RETURN_NONE;
  return PyUnicode_FromString (TYPE_TAG_NAME (type));
}

static PyObject *
typy_get_name (PyObject *self, void *)
{
  struct type *type = py_type_unwrap (self);
  if (TYPE_NAME (type) == nullptr)
    Py_RETURN_NONE;
  return PyUnicode_FromString (TYPE_NAME (type));
}

/* ------------------------------------------------------------------ */
/* Fields of composite types.  */

/* The struct, union or enum behind TYPE through typedefs, pointers and
   references; null with TypeError set for anything else.  */
static struct type *
typy_get_composite (struct type *type)
{
  bool ok = py_guarded ([&] () {
    for (;;)
      {
	type = check_typedef (type);
	if (TYPE_CODE (type) != TYPE_CODE_PTR
	    && TYPE_CODE (type) != TYPE_CODE_REF)
	  break;
	type = TYPE_TARGET_TYPE (type);
      }
  });
  if (!ok)
    return nullptr;
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT
      && TYPE_CODE (type) != TYPE_CODE_UNION
      && TYPE_CODE (type) != TYPE_CODE_ENUM)
    {
      PyErr_SetString (PyExc_TypeError,
		       "Type is not a structure, union, or enum type.");
      return nullptr;
    }
  return type;
}

static PyObject *
typy_make_iter (PyObject *self, enum kezpy_iter_kind kind)
{
  if (typy_get_composite (py_type_unwrap (self)) == nullptr)
    return nullptr;
  struct typy_iterator_object *iter
    = PyObject_New (struct typy_iterator_object, &type_iterator_object_type);
  if (iter == nullptr)
    return nullptr;
  iter->field = 0;
  iter->kind = kind;
  Py_INCREF (self);
  iter->source = (struct type_object *) self;
  return (PyObject *) iter;
}

static PyObject *
typy_iter (PyObject *self)
{
  return typy_make_iter (self, iter_keys);
}

static PyObject *
typy_iterkeys (PyObject *self, PyObject *)
{
  return typy_make_iter (self, iter_keys);
}

static PyObject *
typy_itervalues (PyObject *self, PyObject *)
{
  return typy_make_iter (self, iter_values);
}

static PyObject *
typy_iteritems (PyObject *self, PyObject *)
{
  return typy_make_iter (self, iter_items);
}

/* A list of the items of KIND of the fields of SELF after typedefs.  */
static PyObject *
typy_fields_items (PyObject *self, enum kezpy_iter_kind kind)
{
  struct type *type = py_type_unwrap (self), *checked = type;
  if (!py_guarded ([&] () { checked = check_typedef (type); }))
    return nullptr;
  PyObject *source = self;
  PyObject *tmp = nullptr;
  if (checked != type)
    {
      tmp = type_to_py_type (checked);
      if (tmp == nullptr)
	return nullptr;
      source = tmp;
    }
  PyObject *iter = typy_make_iter (source, kind);
  Py_XDECREF (tmp);
  if (iter == nullptr)
    return nullptr;
  PyObject *list = PySequence_List (iter);
  Py_DECREF (iter);
  return list;
}

static PyObject *
typy_values (PyObject *self, PyObject *)
{
  return typy_fields_items (self, iter_values);
}

static PyObject *
typy_keys (PyObject *self, PyObject *)
{
  return typy_fields_items (self, iter_keys);
}

static PyObject *
typy_items (PyObject *self, PyObject *)
{
  return typy_fields_items (self, iter_items);
}

static PyObject *
typy_fields (PyObject *self, PyObject *args)
{
  struct type *type = py_type_unwrap (self);
  if (TYPE_CODE (type) != TYPE_CODE_ARRAY)
    return typy_values (self, args);
  PyObject *field = convert_field (type, 0);
  if (field == nullptr)
    return nullptr;
  PyObject *list = PyList_New (1);
  if (list == nullptr)
    {
      Py_DECREF (field);
      return nullptr;
    }
  PyList_SET_ITEM (list, 0, field);
  return list;
}

static Py_ssize_t
typy_length (PyObject *self)
{
  struct type *type = typy_get_composite (py_type_unwrap (self));
  if (type == nullptr)
    return -1;
  return TYPE_NFIELDS (type);
}

static int
typy_find_field (struct type *type, const char *name)
{
  for (int i = 0; i < TYPE_NFIELDS (type); i++)
    {
      const char *t_name = TYPE_FIELD_NAME (type, i);
      if (t_name != nullptr && names_equal_ignoring_space (t_name, name) == 0)
	return i;
    }
  return -1;
}

static PyObject *
typy_getitem (PyObject *self, PyObject *key)
{
  char *field = py_object_to_host_string (key);
  if (field == nullptr)
    return nullptr;
  struct type *type = typy_get_composite (py_type_unwrap (self));
  PyObject *result = nullptr;
  if (type != nullptr)
    {
      int i = typy_find_field (type, field);
      if (i >= 0)
	result = convert_field (type, i);
      else
	PyErr_SetObject (PyExc_KeyError, key);
    }
  mem_free (field);
  return result;
}

static PyObject *
typy_get (PyObject *self, PyObject *args)
{
  PyObject *key, *defval = Py_None;
  if (!PyArg_UnpackTuple (args, "get", 1, 2, &key, &defval))
    return nullptr;
  char *field = py_object_to_host_string (key);
  if (field == nullptr)
    return nullptr;
  struct type *type = typy_get_composite (py_type_unwrap (self));
  PyObject *result = nullptr;
  if (type != nullptr)
    {
      int i = typy_find_field (type, field);
      if (i >= 0)
	result = convert_field (type, i);
      else
	{
	  Py_INCREF (defval);
	  result = defval;
	}
    }
  mem_free (field);
  return result;
}

static PyObject *
typy_has_key (PyObject *self, PyObject *args)
{
  const char *field;
  if (!PyArg_ParseTuple (args, "s", &field))
    return nullptr;
  struct type *type = typy_get_composite (py_type_unwrap (self));
  if (type == nullptr)
    return nullptr;
  return PyBool_FromLong (typy_find_field (type, field) >= 0);
}

static int
typy_contains (PyObject *self, PyObject *key)
{
  char *field = py_object_to_host_string (key);
  if (field == nullptr)
    return -1;
  struct type *type = typy_get_composite (py_type_unwrap (self));
  int result = type == nullptr ? -1 : typy_find_field (type, field) >= 0;
  mem_free (field);
  return result;
}

static int
typy_nonzero (PyObject *)
{
  return 1;
}

/* ------------------------------------------------------------------ */
/* Derived types.  */

/* Wrap the type BODY makes under the guarded call.  */
static PyObject *
typy_make (function_view<struct type *()> body)
{
  struct type *result = nullptr;
  if (!py_guarded ([&] () { result = body (); }))
    return nullptr;
  return type_to_py_type (result);
}

static PyObject *
typy_array_1 (PyObject *self, PyObject *args, int is_vector)
{
  long n1;
  PyObject *n2_obj = nullptr;
  if (!PyArg_ParseTuple (args, "l|O", &n1, &n2_obj))
    return nullptr;
  long n2;
  if (n2_obj != nullptr)
    {
      if (!PyLong_Check (n2_obj))
	{
	  PyErr_SetString (PyExc_RuntimeError,
			   "Array bound must be an integer");
	  return nullptr;
	}
      if (!py_to_int32 (n2_obj, &n2))
	return nullptr;
    }
  else
    {
      n2 = n1;
      n1 = 0;
    }
  if (n2 < n1 - 1)
    {
      PyErr_SetString (PyExc_ValueError, "Array length must not be negative");
      return nullptr;
    }
  struct type *type = py_type_unwrap (self);
  return typy_make ([&] () {
    struct type *array = array_type_for_range (type, n1, n2);
    if (is_vector)
      type_mark_vector (array);
    return array;
  });
}

static PyObject *
typy_array (PyObject *self, PyObject *args)
{
  return typy_array_1 (self, args, 0);
}

static PyObject *
typy_vector (PyObject *self, PyObject *args)
{
  return typy_array_1 (self, args, 1);
}

static PyObject *
typy_pointer (PyObject *self, PyObject *)
{
  struct type *type = py_type_unwrap (self);
  return typy_make ([&] () { return pointer_type_to (type); });
}

static PyObject *
typy_reference (PyObject *self, PyObject *)
{
  struct type *type = py_type_unwrap (self);
  return typy_make ([&] () { return reference_type_to (type); });
}

static PyObject *
typy_const (PyObject *self, PyObject *)
{
  struct type *type = py_type_unwrap (self);
  return typy_make ([&] () { return make_cv_type (1, 0, type, nullptr); });
}

static PyObject *
typy_volatile (PyObject *self, PyObject *)
{
  struct type *type = py_type_unwrap (self);
  return typy_make ([&] () { return make_cv_type (0, 1, type, nullptr); });
}

static PyObject *
typy_unqualified (PyObject *self, PyObject *)
{
  struct type *type = py_type_unwrap (self);
  return typy_make ([&] () { return make_cv_type (0, 0, type, nullptr); });
}

static PyObject *
typy_strip_typedefs (PyObject *self, PyObject *)
{
  struct type *type = py_type_unwrap (self);
  return typy_make ([&] () { return check_typedef (type); });
}

static PyObject *
typy_target (PyObject *self, PyObject *)
{
  struct type *type = py_type_unwrap (self);
  if (TYPE_TARGET_TYPE (type) == nullptr)
    {
      PyErr_SetString (PyExc_RuntimeError, "Type does not have a target.");
      return nullptr;
    }
  return type_to_py_type (TYPE_TARGET_TYPE (type));
}

static PyObject *
typy_range (PyObject *self, PyObject *)
{
  struct type *type = py_type_unwrap (self);
  LONGEST low = 0, high = 0;
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_STRING:
      low = TYPE_LOW_BOUND (TYPE_INDEX_TYPE (type));
      high = TYPE_HIGH_BOUND (TYPE_INDEX_TYPE (type));
      break;
    case TYPE_CODE_RANGE:
      low = TYPE_LOW_BOUND (type);
      high = TYPE_HIGH_BOUND (type);
      break;
    default:
      PyErr_SetString (PyExc_RuntimeError, "This type does not have a range.");
      return nullptr;
    }
  PyObject *lo = py_from_int64 (low);
  PyObject *hi = py_from_int64 (high);
  PyObject *result = (lo && hi) ? PyTuple_Pack (2, lo, hi) : nullptr;
  Py_XDECREF (lo);
  Py_XDECREF (hi);
  return result;
}

/* ------------------------------------------------------------------ */
/* Look-up by name.  */

static struct type *
typy_lookup_typename (const char *name, const struct block *block)
{
  if (strncmp (name, "struct ", 7) == 0)
    return struct_type_lookup (name + 7, block);
  if (strncmp (name, "union ", 6) == 0)
    return union_type_lookup (name + 6, block);
  if (strncmp (name, "enum ", 5) == 0)
    return enum_type_lookup (name + 5, block);
  struct kezarch *arch
    = py_current_arch != nullptr ? py_current_arch : current_arch ();
  return type_lookup_by_name (
    py_current_language != nullptr ? py_current_language : current_language,
    arch, name, block, 0);
}

static struct type *
typy_lookup_type (struct demangle_component *demangled,
		  const struct block *block)
{
  enum demangle_component_type kind = demangled->type;
  if (kind == DEMANGLE_COMPONENT_POINTER
      || kind == DEMANGLE_COMPONENT_REFERENCE
      || kind == DEMANGLE_COMPONENT_CONST
      || kind == DEMANGLE_COMPONENT_VOLATILE)
    {
      struct type *type = typy_lookup_type (demangled->u.s_binary.left, block);
      switch (kind)
	{
	case DEMANGLE_COMPONENT_REFERENCE:
	  return reference_type_to (type);
	case DEMANGLE_COMPONENT_POINTER:
	  return pointer_type_to (type);
	case DEMANGLE_COMPONENT_CONST:
	  return make_cv_type (1, 0, type, nullptr);
	default:
	  return make_cv_type (0, 1, type, nullptr);
	}
    }
  char *name = demangle_tree_to_string (demangled, 10);
  struct cleanup *mark = cleanup_push_xfree (name);
  struct type *type = typy_lookup_typename (name, block);
  cleanup_run_to (mark);
  return type;
}

static PyObject *
typy_template_argument (PyObject *self, PyObject *args)
{
  int argno;
  PyObject *block_obj = nullptr;
  if (!PyArg_ParseTuple (args, "i|O", &argno, &block_obj))
    return nullptr;
  const struct block *block = nullptr;
  if (block_obj != nullptr)
    {
      block = block_object_to_block (block_obj);
      if (block == nullptr)
	{
	  PyErr_SetString (PyExc_RuntimeError,
			   "Second argument must be block.");
	  return nullptr;
	}
    }
  struct type *type = py_type_unwrap (self);
  if (!py_guarded ([&] () {
	type = check_typedef (type);
	if (TYPE_CODE (type) == TYPE_CODE_REF)
	  type = check_typedef (TYPE_TARGET_TYPE (type));
      }))
    return nullptr;

  if (TYPE_SPECIFIC_KIND (type) == TYPE_SPECIFIC_CPLUS_STUFF
      && TYPE_CPLUS_SPECIFIC (type)->n_template_arguments > 0)
    {
      struct type_cplus_part *cplus = TYPE_CPLUS_SPECIFIC (type);
      if (argno < 0 || argno >= cplus->n_template_arguments)
	{
	  PyErr_Format (PyExc_RuntimeError, "No argument %d in template.",
			argno);
	  return nullptr;
	}
      struct symbol *sym = cplus->template_arguments[argno];
      if (symbol_class (sym) == LOC_TYPEDEF)
	return type_to_py_type (symbol_type (sym));
      if (symbol_class (sym) == LOC_OPTIMIZED_OUT)
	{
	  PyErr_SetString (PyExc_RuntimeError,
			   "Template argument is optimized out");
	  return nullptr;
	}
      PyObject *result = nullptr;
      if (!py_guarded ([&] () {
	    result = value_to_py_value (variable_value_in_block (sym, block));
	  }))
	return nullptr;
      return result;
    }

  if (TYPE_NAME (type) == nullptr)
    {
      PyErr_SetString (PyExc_RuntimeError, "Null type name.");
      return nullptr;
    }
  const char *err = nullptr;
  struct demangle_parse_result *info
    = parse_demangled_name (TYPE_NAME (type), &err);
  if (info == nullptr)
    {
      PyErr_SetString (PyExc_RuntimeError, err != nullptr ? err : "");
      return nullptr;
    }
  struct demangle_component *demangled = info->tree;
  while (demangled->type == DEMANGLE_COMPONENT_QUAL_NAME
	 || demangled->type == DEMANGLE_COMPONENT_LOCAL_NAME)
    demangled = demangled->u.s_binary.right;
  if (demangled->type != DEMANGLE_COMPONENT_TEMPLATE)
    {
      free_demangled_name_parse (info);
      PyErr_SetString (PyExc_RuntimeError, "Type is not a template.");
      return nullptr;
    }
  demangled = demangled->u.s_binary.right;
  for (int i = argno; demangled != nullptr && i > 0; i--)
    demangled = demangled->u.s_binary.right;
  if (demangled == nullptr || argno < 0)
    {
      free_demangled_name_parse (info);
      PyErr_Format (PyExc_RuntimeError, "No argument %d in template.", argno);
      return nullptr;
    }
  struct type *argtype = nullptr;
  bool ok = py_guarded ([&] () {
    argtype = typy_lookup_type (demangled->u.s_binary.left, block);
  });
  free_demangled_name_parse (info);
  if (!ok)
    return nullptr;
  return type_to_py_type (argtype);
}

PyObject *
py_lookup_type (PyObject *, PyObject *args, PyObject *kw)
{
  static const char *keywords[] = { "name", "block", nullptr };
  const char *name;
  PyObject *block_obj = nullptr;
  if (!PyArg_ParseTupleAndKeywords (args, kw, "s|O", (char **) keywords, &name,
				    &block_obj))
    return nullptr;
  const struct block *block = nullptr;
  if (block_obj != nullptr)
    {
      block = block_object_to_block (block_obj);
      if (block == nullptr)
	{
	  PyErr_SetString (PyExc_RuntimeError,
			   "'block' argument must be a Block.");
	  return nullptr;
	}
    }
  return typy_make ([&] () { return typy_lookup_typename (name, block); });
}

/* ------------------------------------------------------------------ */
/* Protocols.  */

static PyObject *
typy_str (PyObject *self)
{
  struct type *type = py_type_unwrap (self);
  char *text = nullptr;
  if (!py_guarded ([&] () {
	struct ui_file *stream = membuf_stream_new ();
	struct cleanup *mark = cleanup_push_stream_delete (stream);
	const struct language_descriptor *lang = py_current_language != nullptr
						   ? py_current_language
						   : current_language;
	lang->print_type (type, "", stream, -1, 0, &raw_type_print_flags);
	text = stream_collect_text (stream, nullptr);
	cleanup_run_to (mark);
      }))
    return nullptr;
  PyObject *result = py_host_string (text);
  mem_free (text);
  return result;
}

static PyObject *
typy_richcompare (PyObject *self, PyObject *other, int op)
{
  struct type *type1 = py_type_unwrap (self);
  struct type *type2 = py_type_unwrap (other);
  if (type2 == nullptr || (op != Py_EQ && op != Py_NE))
    Py_RETURN_NOTIMPLEMENTED;
  int equal = 0;
  if (type1 == type2)
    equal = 1;
  else if (!py_guarded ([&] () { equal = types_deeply_equal (type1, type2); }))
    return nullptr;
  if (op == Py_NE)
    equal = !equal;
  return PyBool_FromLong (equal);
}

/* ------------------------------------------------------------------ */
/* Iterators.  */

static void
typy_iterator_dealloc (PyObject *obj)
{
  struct typy_iterator_object *iter = (struct typy_iterator_object *) obj;
  Py_DECREF (iter->source);
  Py_TYPE (obj)->tp_free (obj);
}

static PyObject *
typy_iterator_iter (PyObject *self)
{
  Py_INCREF (self);
  return self;
}

static PyObject *
typy_iterator_iternext (PyObject *self)
{
  struct typy_iterator_object *iter = (struct typy_iterator_object *) self;
  struct type *type = iter->source->type;
  if (iter->field < TYPE_NFIELDS (type))
    {
      PyObject *result = make_fielditem (type, iter->field, iter->kind);
      if (result != nullptr)
	iter->field++;
      return result;
    }
  return nullptr;
}

/* ------------------------------------------------------------------ */
/* The types.  */

static PyGetSetDef type_object_getset[] = {
  { "code", typy_get_code, nullptr, "The code for this type.", nullptr },
  { "name", typy_get_name, nullptr, "The name for this type, or None.",
    nullptr },
  { "sizeof", typy_get_sizeof, nullptr, "The size of this type, in bytes.",
    nullptr },
  { "tag", typy_get_tag, nullptr, "The tag name for this type, or None.",
    nullptr },
  { nullptr, nullptr, nullptr, nullptr, nullptr },
};

static PyMethodDef type_object_methods[] = {
  { "array", typy_array, METH_VARARGS,
    "array ([LOW_BOUND,] HIGH_BOUND) -> Type\n"
    "Return a type which represents an array of objects of this type.\n"
    "The bounds of the array are [LOW_BOUND, HIGH_BOUND] inclusive.\n"
    "If LOW_BOUND is omitted, a value of zero is used." },
  { "vector", typy_vector, METH_VARARGS,
    "vector ([LOW_BOUND,] HIGH_BOUND) -> Type\n"
    "Return a type which represents a vector of objects of this type.\n"
    "The bounds of the array are [LOW_BOUND, HIGH_BOUND] inclusive.\n"
    "If LOW_BOUND is omitted, a value of zero is used.\n"
    "Vectors differ from arrays in that if the current language has C-style\n"
    "arrays, vectors don't decay to a pointer to the first element.\n"
    "They are first class values." },
  { "__contains__", PY_KW_FUNCTION (typy_has_key), METH_VARARGS,
    "T.__contains__(k) -> True if T has a field named k, else False" },
  { "const", typy_const, METH_NOARGS,
    "const () -> Type\nReturn a const variant of this type." },
  { "fields", typy_fields, METH_NOARGS,
    "fields () -> list\n"
    "Return a list holding all the fields of this type.\n"
    "Each field is a kez.Field object." },
  { "get", typy_get, METH_VARARGS,
    "T.get(k[,default]) -> returns field named k in T, if it exists;\n"
    "otherwise returns default, if supplied, or None if not." },
  { "has_key", typy_has_key, METH_VARARGS,
    "T.has_key(k) -> True if T has a field named k, else False" },
  { "items", typy_items, METH_NOARGS,
    "items () -> list\n"
    "Return a list of (name, field) pairs of this type.\n"
    "Each field is a kez.Field object." },
  { "iteritems", typy_iteritems, METH_NOARGS,
    "iteritems () -> an iterator over the (name, field)\n"
    "pairs of this type.  Each field is a kez.Field object." },
  { "iterkeys", typy_iterkeys, METH_NOARGS,
    "iterkeys () -> an iterator over the field names of this type." },
  { "itervalues", typy_itervalues, METH_NOARGS,
    "itervalues () -> an iterator over the fields of this type.\n"
    "Each field is a kez.Field object." },
  { "keys", typy_keys, METH_NOARGS,
    "keys () -> list\nReturn a list holding all the fields names of this "
    "type." },
  { "pointer", typy_pointer, METH_NOARGS,
    "pointer () -> Type\nReturn a type of pointer to this type." },
  { "range", typy_range, METH_NOARGS,
    "range () -> tuple\nReturn a tuple containing the lower and upper range "
    "for this type." },
  { "reference", typy_reference, METH_NOARGS,
    "reference () -> Type\nReturn a type of reference to this type." },
  { "strip_typedefs", typy_strip_typedefs, METH_NOARGS,
    "strip_typedefs () -> Type\n"
    "Return a type formed by stripping this type of all typedefs." },
  { "target", typy_target, METH_NOARGS,
    "target () -> Type\n"
    "Return the target type of this type." },
  { "template_argument", typy_template_argument, METH_VARARGS,
    "template_argument (arg, [block]) -> Type\n"
    "Return the type of a template argument." },
  { "unqualified", typy_unqualified, METH_NOARGS,
    "unqualified () -> Type\n"
    "Return a variant of this type without const or volatile attributes." },
  { "values", typy_values, METH_NOARGS,
    "values () -> list\n"
    "Return a list holding all the fields of this type.\n"
    "Each field is a kez.Field object." },
  { "volatile", typy_volatile, METH_NOARGS,
    "volatile () -> Type\n"
    "Return a volatile variant of this type" },
  { nullptr, nullptr, 0, nullptr },
};

static PyNumberMethods type_object_as_number = {};
static PyMappingMethods type_object_as_mapping = {
  typy_length,
  typy_getitem,
  nullptr,
};
static PySequenceMethods type_object_as_sequence = {};

PyTypeObject type_object_type;

static PyGetSetDef field_object_getset[] = {
  { "__dict__", py_instance_dict_get, nullptr, "The __dict__ for this field.",
    &field_object_type },
  { nullptr, nullptr, nullptr, nullptr, nullptr },
};

PyTypeObject field_object_type;

void
py_type_hooks_install (void)
{
  typy_objfile_data_key
    = objfile_registry_key_new (save_objfile_types, nullptr);
}

int
py_type_types_init (void)
{
  static const struct
  {
    const char *name;
    int value;
  } codes[] = {
    { "TYPE_CODE_BITSTRING", TYPE_CODE_BITSTRING },
    { "TYPE_CODE_PTR", TYPE_CODE_PTR },
    { "TYPE_CODE_ARRAY", TYPE_CODE_ARRAY },
    { "TYPE_CODE_STRUCT", TYPE_CODE_STRUCT },
    { "TYPE_CODE_UNION", TYPE_CODE_UNION },
    { "TYPE_CODE_ENUM", TYPE_CODE_ENUM },
    { "TYPE_CODE_FLAGS", TYPE_CODE_FLAGS },
    { "TYPE_CODE_FUNC", TYPE_CODE_FUNC },
    { "TYPE_CODE_INT", TYPE_CODE_INT },
    { "TYPE_CODE_FLT", TYPE_CODE_FLT },
    { "TYPE_CODE_VOID", TYPE_CODE_VOID },
    { "TYPE_CODE_SET", TYPE_CODE_SET },
    { "TYPE_CODE_RANGE", TYPE_CODE_RANGE },
    { "TYPE_CODE_STRING", TYPE_CODE_STRING },
    { "TYPE_CODE_ERROR", TYPE_CODE_ERROR },
    { "TYPE_CODE_METHOD", TYPE_CODE_METHOD },
    { "TYPE_CODE_METHODPTR", TYPE_CODE_METHODPTR },
    { "TYPE_CODE_MEMBERPTR", TYPE_CODE_MEMBERPTR },
    { "TYPE_CODE_REF", TYPE_CODE_REF },
    { "TYPE_CODE_CHAR", TYPE_CODE_CHAR },
    { "TYPE_CODE_BOOL", TYPE_CODE_BOOL },
    { "TYPE_CODE_COMPLEX", TYPE_CODE_COMPLEX },
    { "TYPE_CODE_TYPEDEF", TYPE_CODE_TYPEDEF },
    { "TYPE_CODE_NAMESPACE", TYPE_CODE_NAMESPACE },
    { "TYPE_CODE_DECFLOAT", TYPE_CODE_DECFLOAT },
    { "TYPE_CODE_INTERNAL_FUNCTION", TYPE_CODE_INTERNAL_FUNCTION },
  };
  for (const auto &c : codes)
    if (PyModule_AddIntConstant (py_kez_module, c.name, c.value) < 0)
      return -1;

  py_type_init (&type_object_type, "kez.Type", sizeof (struct type_object));

  PyTypeObject *t = &type_object_type;
  t->tp_dealloc = typy_dealloc;
  t->tp_as_number = &type_object_as_number;
  type_object_as_number.nb_bool = typy_nonzero;
  t->tp_as_sequence = &type_object_as_sequence;
  type_object_as_sequence.sq_contains = typy_contains;
  t->tp_as_mapping = &type_object_as_mapping;
  t->tp_str = typy_str;
  t->tp_flags = Py_TPFLAGS_DEFAULT;
  t->tp_doc = "KEZ type object";
  t->tp_richcompare = typy_richcompare;
  t->tp_iter = typy_iter;
  t->tp_methods = type_object_methods;
  t->tp_getset = type_object_getset;
  if (py_type_register (t, "Type") < 0)
    return -1;

  py_type_init (&type_iterator_object_type, "kez.TypeIterator",
		sizeof (struct typy_iterator_object));

  PyTypeObject *it = &type_iterator_object_type;
  it->tp_dealloc = typy_iterator_dealloc;
  it->tp_flags = Py_TPFLAGS_DEFAULT;
  it->tp_doc = "KEZ type iterator object";
  it->tp_iter = typy_iterator_iter;
  it->tp_iternext = typy_iterator_iternext;
  if (py_type_register (it, "TypeIterator") < 0)
    return -1;

  py_type_init (&field_object_type, "kez.Field", sizeof (struct field_object));

  PyTypeObject *f = &field_object_type;
  f->tp_dealloc = field_dealloc;
  f->tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  f->tp_doc = "KEZ field object";
  f->tp_getset = field_object_getset;
  f->tp_dictoffset = offsetof (struct field_object, dict);
  f->tp_getattro = PyObject_GenericGetAttr;
  f->tp_setattro = PyObject_GenericSetAttr;
  return py_type_register (f, "Field");
}
