/* kez.Symbol and symbol look-up by name.  */
#include "python-internal.h"
#include "utils.h"
#include "symtab.h"
#include "findvar.h"
#include "frame.h"
#include "block.h"
#include "value.h"
#include "objfiles.h"

struct symbol_object
{
  PyObject_HEAD struct symbol *symbol;
  struct symbol_object *prev;
  struct symbol_object *next;
};

PyTypeObject symbol_object_type;

static const struct objfile_registry_key *sympy_objfile_data_key;

static struct objfile *
symbol_objfile_of (struct symbol *symbol)
{
  struct symtab *symtab = symbol_symtab (symbol);
  return symtab != nullptr ? symtab->objfile : nullptr;
}

static void
set_symbol (struct symbol_object *obj, struct symbol *symbol)
{
  obj->symbol = symbol;
  obj->prev = nullptr;
  obj->next = nullptr;
  struct objfile *objfile = symbol_objfile_of (symbol);
  if (objfile != nullptr)
    {
      obj->next = (struct symbol_object *) objfile_registry_get (
	objfile, sympy_objfile_data_key);
      if (obj->next != nullptr)
	obj->next->prev = obj;
      objfile_registry_set (objfile, sympy_objfile_data_key, obj);
    }
}

PyObject *
symbol_to_py_symbol (struct symbol *symbol)
{
  struct symbol_object *obj
    = PyObject_New (struct symbol_object, &symbol_object_type);
  if (obj != nullptr)
    set_symbol (obj, symbol);
  return (PyObject *) obj;
}

struct symbol *
py_symbol_unwrap (PyObject *obj)
{
  if (!PyObject_TypeCheck (obj, &symbol_object_type))
    return nullptr;
  return ((struct symbol_object *) obj)->symbol;
}

static void
sympy_dealloc (PyObject *o)
{
  struct symbol_object *obj = (struct symbol_object *) o;
  if (obj->prev != nullptr)
    obj->prev->next = obj->next;
  else if (obj->symbol != nullptr && symbol_objfile_of (obj->symbol))
    objfile_registry_set (symbol_objfile_of (obj->symbol),
			  sympy_objfile_data_key, obj->next);
  if (obj->next != nullptr)
    obj->next->prev = obj->prev;
  obj->symbol = nullptr;
  Py_TYPE (obj)->tp_free (obj);
}

static void
del_objfile_symbols (struct objfile *, void *datum)
{
  struct symbol_object *obj = (struct symbol_object *) datum;
  while (obj != nullptr)
    {
      struct symbol_object *next = obj->next;
      obj->symbol = nullptr;
      obj->next = nullptr;
      obj->prev = nullptr;
      obj = next;
    }
}

/* The symbol of SELF, or null with "Symbol is invalid." raised.  */
static struct symbol *
valid_symbol (PyObject *self)
{
  struct symbol *symbol = py_symbol_unwrap (self);
  if (symbol == nullptr)
    PyErr_SetString (PyExc_RuntimeError, "Symbol is invalid.");
  return symbol;
}

static PyObject *
sympy_str (PyObject *self)
{
  struct symbol *symbol = valid_symbol (self);
  if (symbol == nullptr)
    return nullptr;
  return py_host_string (symbol_print_name (symbol));
}

static PyObject *
sympy_get_type (PyObject *self, void *)
{
  struct symbol *symbol = valid_symbol (self);
  if (symbol == nullptr)
    return nullptr;
  if (symbol_type (symbol) == nullptr)
    Py_RETURN_NONE;
  return type_to_py_type (symbol_type (symbol));
}

static PyObject *
sympy_get_symtab (PyObject *self, void *)
{
  struct symbol *symbol = valid_symbol (self);
  if (symbol == nullptr)
    return nullptr;
  return symtab_to_py_symtab (symbol_symtab (symbol));
}

static PyObject *
sympy_get_name (PyObject *self, void *)
{
  struct symbol *symbol = valid_symbol (self);
  if (symbol == nullptr)
    return nullptr;
  return py_host_string (symbol_display_name (symbol));
}

static PyObject *
sympy_get_linkage_name (PyObject *self, void *)
{
  struct symbol *symbol = valid_symbol (self);
  if (symbol == nullptr)
    return nullptr;
  return py_host_string (symbol_linkage_name (symbol));
}

static PyObject *
sympy_get_print_name (PyObject *self, void *)
{
  return sympy_str (self);
}

static PyObject *
sympy_get_addr_class (PyObject *self, void *)
{
  struct symbol *symbol = valid_symbol (self);
  if (symbol == nullptr)
    return nullptr;
  return PyLong_FromLong (symbol_class (symbol));
}

static PyObject *
sympy_is_argument (PyObject *self, void *)
{
  struct symbol *symbol = valid_symbol (self);
  if (symbol == nullptr)
    return nullptr;
  return PyBool_FromLong (symbol_is_argument (symbol));
}

static PyObject *
sympy_is_constant (PyObject *self, void *)
{
  struct symbol *symbol = valid_symbol (self);
  if (symbol == nullptr)
    return nullptr;
  enum address_class c = symbol_class (symbol);
  return PyBool_FromLong (c == LOC_CONST || c == LOC_CONST_BYTES);
}

static PyObject *
sympy_is_function (PyObject *self, void *)
{
  struct symbol *symbol = valid_symbol (self);
  if (symbol == nullptr)
    return nullptr;
  return PyBool_FromLong (symbol_class (symbol) == LOC_BLOCK);
}

static PyObject *
sympy_is_variable (PyObject *self, void *)
{
  struct symbol *symbol = valid_symbol (self);
  if (symbol == nullptr)
    return nullptr;
  enum address_class c = symbol_class (symbol);
  return PyBool_FromLong (!symbol_is_argument (symbol)
			  && (c == LOC_LOCAL || c == LOC_REGISTER
			      || c == LOC_STATIC || c == LOC_COMPUTED
			      || c == LOC_OPTIMIZED_OUT));
}

static PyObject *
sympy_needs_frame (PyObject *self, void *)
{
  struct symbol *symbol = valid_symbol (self);
  if (symbol == nullptr)
    return nullptr;
  int result = 0;
  if (!py_guarded ([&] () { result = symbol_read_needs_frame (symbol); }))
    return nullptr;
  return PyBool_FromLong (result);
}

static PyObject *
sympy_line (PyObject *self, void *)
{
  struct symbol *symbol = valid_symbol (self);
  if (symbol == nullptr)
    return nullptr;
  return PyLong_FromLong (symbol_line (symbol));
}

static PyObject *
sympy_is_valid (PyObject *self, PyObject *)
{
  return PyBool_FromLong (py_symbol_unwrap (self) != nullptr);
}

static PyObject *
sympy_value (PyObject *self, PyObject *args)
{
  PyObject *frame_obj = nullptr;
  if (!PyArg_ParseTuple (args, "|O", &frame_obj))
    return nullptr;
  if (frame_obj != nullptr
      && !PyObject_TypeCheck (frame_obj, &frame_object_type))
    {
      PyErr_SetString (PyExc_TypeError, "argument is not a frame");
      return nullptr;
    }
  struct symbol *symbol = valid_symbol (self);
  if (symbol == nullptr)
    return nullptr;
  if (symbol_class (symbol) == LOC_TYPEDEF)
    {
      PyErr_SetString (PyExc_TypeError, "cannot get the value of a typedef");
      return nullptr;
    }
  PyObject *result = nullptr;
  if (!py_guarded ([&] () {
	struct stack_frame *frame = nullptr;
	if (frame_obj != nullptr)
	  {
	    frame = py_frame_find (frame_obj);
	    if (frame == nullptr)
	      raise_error ("invalid frame");
	  }
	if (symbol_read_needs_frame (symbol) && frame == nullptr)
	  raise_error ("symbol requires a frame to compute its value");
	result = value_to_py_value (read_var_value (symbol, frame));
      }))
    return nullptr;
  return result;
}

PyObject *
py_lookup_symbol (PyObject *, PyObject *args, PyObject *kw)
{
  static const char *keywords[] = { "name", "block", "domain", nullptr };
  const char *name;
  PyObject *block_obj = nullptr;
  int domain = VAR_DOMAIN;
  if (!PyArg_ParseTupleAndKeywords (args, kw, "s|O!i", (char **) keywords,
				    &name, &block_object_type, &block_obj,
				    &domain))
    return nullptr;
  const struct block *block = nullptr;
  if (block_obj != nullptr)
    {
      block = block_object_to_block (block_obj);
      if (block == nullptr)
	{
	  PyErr_SetString (PyExc_RuntimeError, "Block is invalid.");
	  return nullptr;
	}
    }
  struct symbol *symbol = nullptr;
  struct field_of_this_result is_a_field_of_this = {};
  if (!py_guarded ([&] () {
	if (block == nullptr)
	  block = get_frame_block (get_selected_frame ("No frame selected."),
				   nullptr);
	symbol = lookup_symbol (name, block, (enum domain_enum) domain,
				&is_a_field_of_this);
      }))
    return nullptr;
  PyObject *sym_obj;
  if (symbol != nullptr)
    {
      sym_obj = symbol_to_py_symbol (symbol);
      if (sym_obj == nullptr)
	return nullptr;
    }
  else
    {
      sym_obj = Py_None;
      Py_INCREF (sym_obj);
    }
  PyObject *is_field = PyBool_FromLong (is_a_field_of_this.type != nullptr);
  PyObject *result = PyTuple_Pack (2, sym_obj, is_field);
  Py_DECREF (sym_obj);
  Py_DECREF (is_field);
  return result;
}

PyObject *
py_lookup_global_symbol (PyObject *, PyObject *args, PyObject *kw)
{
  static const char *keywords[] = { "name", "domain", nullptr };
  const char *name;
  int domain = VAR_DOMAIN;
  if (!PyArg_ParseTupleAndKeywords (args, kw, "s|i", (char **) keywords, &name,
				    &domain))
    return nullptr;
  struct symbol *symbol = nullptr;
  if (!py_guarded ([&] () {
	symbol
	  = lookup_symbol_global (name, nullptr, (enum domain_enum) domain);
      }))
    return nullptr;
  if (symbol == nullptr)
    Py_RETURN_NONE;
  return symbol_to_py_symbol (symbol);
}

static PyGetSetDef symbol_object_getset[] = {
  { "type", sympy_get_type, nullptr, "Type of the symbol.", nullptr },
  { "symtab", sympy_get_symtab, nullptr,
    "Symbol table in which the symbol appears.", nullptr },
  { "name", sympy_get_name, nullptr,
    "Name of the symbol, as it appears in the source code.", nullptr },
  { "linkage_name", sympy_get_linkage_name, nullptr,
    "Name of the symbol, as used by the linker (i.e., may be mangled).",
    nullptr },
  { "print_name", sympy_get_print_name, nullptr,
    "Name of the symbol in a form suitable for output.\n"
    "This is either name or linkage_name, depending on whether the user "
    "asked KEZ\nto display demangled or mangled names.",
    nullptr },
  { "addr_class", sympy_get_addr_class, nullptr,
    "Address class of the symbol.", nullptr },
  { "is_argument", sympy_is_argument, nullptr,
    "True if the symbol is an argument of a function.", nullptr },
  { "is_constant", sympy_is_constant, nullptr,
    "True if the symbol is a constant.", nullptr },
  { "is_function", sympy_is_function, nullptr,
    "True if the symbol is a function or method.", nullptr },
  { "is_variable", sympy_is_variable, nullptr,
    "True if the symbol is a variable.", nullptr },
  { "needs_frame", sympy_needs_frame, nullptr,
    "True if the symbol requires a frame for evaluation.", nullptr },
  { "line", sympy_line, nullptr,
    "The source line number at which the symbol was defined.", nullptr },
  { nullptr, nullptr, nullptr, nullptr, nullptr },
};

static PyMethodDef symbol_object_methods[] = {
  { "is_valid", sympy_is_valid, METH_NOARGS,
    "is_valid () -> Boolean.\n"
    "Return true if this symbol is valid, false if not." },
  { "value", sympy_value, METH_VARARGS,
    "value ([frame]) -> kez.Value\n"
    "Return the value of the symbol." },
  { nullptr, nullptr, 0, nullptr },
};

void
py_symbol_hooks_install (void)
{
  sympy_objfile_data_key
    = objfile_registry_key_new (nullptr, del_objfile_symbols);
}

int
py_symbol_types_init (void)
{
  static const struct
  {
    const char *name;
    int value;
  } constants[] = {
    { "SYMBOL_LOC_UNDEF", LOC_UNDEF },
    { "SYMBOL_LOC_CONST", LOC_CONST },
    { "SYMBOL_LOC_STATIC", LOC_STATIC },
    { "SYMBOL_LOC_REGISTER", LOC_REGISTER },
    { "SYMBOL_LOC_ARG", LOC_ARG },
    { "SYMBOL_LOC_REF_ARG", LOC_REF_ARG },
    { "SYMBOL_LOC_REGPARM_ADDR", LOC_REGPARM_ADDR },
    { "SYMBOL_LOC_LOCAL", LOC_LOCAL },
    { "SYMBOL_LOC_TYPEDEF", LOC_TYPEDEF },
    { "SYMBOL_LOC_LABEL", LOC_LABEL },
    { "SYMBOL_LOC_BLOCK", LOC_BLOCK },
    { "SYMBOL_LOC_CONST_BYTES", LOC_CONST_BYTES },
    { "SYMBOL_LOC_UNRESOLVED", LOC_UNRESOLVED },
    { "SYMBOL_LOC_OPTIMIZED_OUT", LOC_OPTIMIZED_OUT },
    { "SYMBOL_LOC_COMPUTED", LOC_COMPUTED },
    { "SYMBOL_UNDEF_DOMAIN", UNDEF_DOMAIN },
    { "SYMBOL_VAR_DOMAIN", VAR_DOMAIN },
    { "SYMBOL_STRUCT_DOMAIN", STRUCT_DOMAIN },
    { "SYMBOL_LABEL_DOMAIN", LABEL_DOMAIN },
    { "SYMBOL_VARIABLES_DOMAIN", 0 },
    { "SYMBOL_FUNCTIONS_DOMAIN", 1 },
    { "SYMBOL_TYPES_DOMAIN", 2 },
  };
  for (const auto &c : constants)
    if (PyModule_AddIntConstant (py_kez_module, c.name, c.value) < 0)
      return -1;
  py_type_init (&symbol_object_type, "kez.Symbol",
		sizeof (struct symbol_object));
  PyTypeObject *t = &symbol_object_type;
  t->tp_dealloc = sympy_dealloc;
  t->tp_str = sympy_str;
  t->tp_flags = Py_TPFLAGS_DEFAULT;
  t->tp_doc = "KEZ symbol object";
  t->tp_methods = symbol_object_methods;
  t->tp_getset = symbol_object_getset;
  return py_type_register (t, "Symbol");
}
