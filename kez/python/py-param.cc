/* kez.Parameter: settings of the debugger written in Python, and the
   conversion of any setting's value to Python.  */
#include "python-internal.h"
#include "utils.h"
#include "ui-file.h"
#include "language.h"
#include "kezarch.h"
#include "cli/cli-decode.h"

#include <climits>

/* The parameter kinds scripts may use: the debugger's own variable kinds,
   less the two unsigned-with-unlimited ones.  */
static const struct
{
  // The table serves two ends: py_param_types_init publishes its entries as module constants, and
  // parmpy_init accepts just the kinds found here. A new entry also needs a case in
  // py_parameter_value and in parmpy_set_value, or its value can be neither read nor set.
  const char *name;
  int kind;
} param_constants[] = {
  { "PARAM_BOOLEAN", var_boolean },
  { "PARAM_AUTO_BOOLEAN", var_auto_boolean },
  { "PARAM_UINTEGER", var_uinteger },
  { "PARAM_INTEGER", var_integer },
  { "PARAM_STRING", var_string },
  { "PARAM_STRING_NOESCAPE", var_string_noescape },
  { "PARAM_OPTIONAL_FILENAME", var_optional_filename },
  { "PARAM_FILENAME", var_filename },
  { "PARAM_ZINTEGER", var_zinteger },
  { "PARAM_ENUM", var_enum },
};

/* The storage of a setting's value.  */
union parmpy_variable
{
  // The type field of parmpy_object decides which member is live; this one serves var_boolean,
  // var_integer and var_zinteger.
  int intval;
  enum auto_boolean autoboolval;
  unsigned int uintval;
  // Released when a new string is stored. Null means no string, which scripts read as an empty
  // one.
  char *stringval;
  // Points at one of the strings in the enumeration, so it must not be freed by itself.
  const char *enumval;
};

struct parmpy_object
{
  PyObject_HEAD enum setshow_var_kind type;
  union parmpy_variable value;
  // Null-terminated array of owned strings, filled for var_enum alone. The installer of the
  // commands is given this same array.
  const char **enumeration;
};

static PyTypeObject parmpy_object_type;

// VAR points either at the value of a kez.Parameter or at the variable behind another setting's
// command, and is read as the C type that KIND implies, so the two must match. Unlimited and
// automatic settings come back as None.
PyObject *
py_parameter_value (enum setshow_var_kind kind, void *var)
{
  switch (kind)
    {
    case var_string:
    case var_string_noescape:
    case var_optional_filename:
    case var_filename:
    case var_enum:
      {
	const char *text = *(const char **) var;
	return py_host_string (text != nullptr ? text : "");
      }
    case var_boolean:
      return PyBool_FromLong (*(int *) var);
    case var_auto_boolean:
      {
	enum auto_boolean ab = *(enum auto_boolean *) var;
	if (ab == AUTO_BOOLEAN_TRUE)
	  Py_RETURN_TRUE;
	if (ab == AUTO_BOOLEAN_FALSE)
	  Py_RETURN_FALSE;
	Py_RETURN_NONE;
      }
    case var_integer:
      // INT_MAX stands for unlimited in this kind. In var_zinteger the same number is an ordinary
      // value, hence the separate case.
      if (*(int *) var == INT_MAX)
	Py_RETURN_NONE;
      return PyLong_FromLong (*(int *) var);
    case var_zinteger:
      return PyLong_FromLong (*(int *) var);
    case var_uinteger:
      {
	unsigned int val = *(unsigned int *) var;
	if (val == UINT_MAX)
	  Py_RETURN_NONE;
	return PyLong_FromUnsignedLong (val);
      }
    default:
      break;
    }
  PyErr_SetString (PyExc_RuntimeError, "Programmer error: unhandled type.");
  return nullptr;
}

PyObject *
py_parameter (PyObject *, PyObject *args)
{
  const char *name;
  if (!PyArg_ParseTuple (args, "s", &name))
    return nullptr;
  // The name is resolved as a show command: "print elements" is looked up as "show print
  // elements".
  std::string path = std::string ("show ") + name;
  struct cmd_list_element *alias, *prefix, *cmd;
  int found = 0;
  if (!py_guarded ([&] () {
	found = resolve_cmd_path (path.c_str (), &alias, &prefix, &cmd);
      }))
    return nullptr;
  if (!found && cmd != nullptr && cmd->prefixlist != nullptr)
    {
      /* The look-up stops at a prefix named last: that is the setting's
	 command, without a value of its own.  */
      std::string last = path;
      // Reduces the path to its last word: "show print " first loses the trailing blank, then
      // everything up to the last remaining one, which leaves "print".
      last.erase (last.find_last_not_of (" \t") + 1);
      size_t space = last.find_last_of (" \t");
      last = last.substr (space + 1);
      // The word may be an abbreviation, so it need only match the start of the command's name;
      // "pri" is enough for "print".
      found = !last.empty ()
	      && strncmp (cmd->name, last.c_str (), last.size ()) == 0;
    }
  if (!found)
    return PyErr_Format (PyExc_RuntimeError, "Could not find parameter `%s'.",
			 name);
  if (cmd->var == nullptr)
    return PyErr_Format (PyExc_RuntimeError, "`%s' is not a parameter.", name);
  return py_parameter_value ((enum setshow_var_kind) cmd->var_type, cmd->var);
}

static PyObject *
parmpy_get_value (PyObject *self, void *)
{
  struct parmpy_object *obj = (struct parmpy_object *) self;
  return py_parameter_value (obj->type, &obj->value);
}

/* Store VALUE in OBJ after the checks of its kind; -1 with the Python
   error set when it does not fit.  */
static int
parmpy_set_value (PyObject *self, PyObject *value, void *)
{
  struct parmpy_object *obj = (struct parmpy_object *) self;
  if (value == nullptr)
    {
      PyErr_SetString (PyExc_RuntimeError,
		       "Cannot delete a parameter's value.");
      return -1;
    }
  switch (obj->type)
    {
    case var_string:
    case var_string_noescape:
    case var_optional_filename:
    case var_filename:
      {
	// None is accepted for the string kinds apart from var_filename. It becomes an empty string
	// for var_optional_filename and a null pointer for the other two.
	if (!py_text_check (value)
	    && (obj->type == var_filename || value != Py_None))
	  {
	    PyErr_SetString (PyExc_RuntimeError,
			     "String required for filename.");
	    return -1;
	  }
	char *text;
	if (value == Py_None)
	  text
	    = obj->type == var_optional_filename ? mem_strdup ("") : nullptr;
	else
	  {
	    text = py_object_to_host_string (value);
	    if (text == nullptr)
	      return -1;
	  }
	// The old string goes only after the conversion has succeeded, so a failed assignment leaves
	// the setting as it was.
	mem_free (obj->value.stringval);
	obj->value.stringval = text;
	return 0;
      }
    case var_enum:
      {
	if (!py_text_check (value))
	  {
	    PyErr_SetString (PyExc_RuntimeError,
			     "ENUM arguments must be a string.");
	    return -1;
	  }
	char *text = py_object_to_host_string (value);
	if (text == nullptr)
	  return -1;
	// The match is the enumeration's own pointer, not the converted copy, because the copy is
	// freed next and the value must outlive this call. Among equal entries the last one is taken.
	const char *match = nullptr;
	for (int i = 0; obj->enumeration[i] != nullptr; i++)
	  if (strcmp (obj->enumeration[i], text) == 0)
	    match = obj->enumeration[i];
	mem_free (text);
	if (match == nullptr)
	  {
	    PyErr_SetString (PyExc_RuntimeError,
			     "The value must be member of an enumeration.");
	    return -1;
	  }
	obj->value.enumval = match;
	return 0;
      }
    case var_boolean:
      if (!PyBool_Check (value))
	{
	  PyErr_SetString (PyExc_RuntimeError,
			   "A boolean argument is required.");
	  return -1;
	}
      obj->value.intval = value == Py_True;
      return 0;
    case var_auto_boolean:
      if (!PyBool_Check (value) && value != Py_None)
	{
	  PyErr_SetString (PyExc_RuntimeError,
			   "A boolean or None is required");
	  return -1;
	}
      obj->value.autoboolval = value == Py_None	  ? AUTO_BOOLEAN_AUTO
			       : value == Py_True ? AUTO_BOOLEAN_TRUE
						  : AUTO_BOOLEAN_FALSE;
      return 0;
    case var_integer:
    case var_zinteger:
    case var_uinteger:
      {
	// Python's bool is a subclass of int, so without the second test True would be stored as 1.
	if (!PyLong_Check (value) || PyBool_Check (value))
	  {
	    PyErr_SetString (PyExc_RuntimeError, "The value must be integer.");
	    return -1;
	  }
	long l;
	if (!py_to_int32 (value, &l))
	  return -1;
	if (obj->type == var_uinteger)
	  {
	    if (l < 0)
	      {
		PyErr_SetString (PyExc_RuntimeError, "Range exceeded.");
		return -1;
	      }
	    // Zero means unlimited here and for var_integer. Assigning 0 stores UINT_MAX, and
	    // py_parameter_value then gives back None, while a var_zinteger keeps 0 as 0.
	    obj->value.uintval = l == 0 ? UINT_MAX : (unsigned int) l;
	  }
	else if (obj->type == var_integer)
	  obj->value.intval = l == 0 ? INT_MAX : (int) l;
	else
	  obj->value.intval = (int) l;
	return 0;
      }
    default:
      break;
    }
  PyErr_SetString (PyExc_RuntimeError, "Unhandled type in parameter value.");
  return -1;
}

/* Print the text METHOD of OBJ returns (called with ARG when not null), or
   FALLBACK; errors are reported.  */
static void
parmpy_print_text (PyObject *obj, const char *method, PyObject *arg,
		   struct ui_file *stream, const char *fallback_doc,
		   const char *fallback_value)
{
  // The method is optional. Without it the doc line is printed, followed by the value if one was
  // passed, as in "Limit of frobs. 5".
  if (!PyObject_HasAttrString (obj, method))
    {
      if (fallback_value != nullptr)
	stream_printf (stream, "%s %s\n", fallback_doc, fallback_value);
      else
	stream_printf (stream, "%s\n", fallback_doc);
      return;
    }
  PyObject *result = arg != nullptr
		       ? PyObject_CallMethod (obj, method, "O", arg)
		       : PyObject_CallMethod (obj, method, nullptr);
  char *text = nullptr;
  if (result != nullptr)
    {
      if (py_text_check (result))
	text = py_object_to_host_string (result);
      else
	PyErr_SetString (PyExc_RuntimeError,
			 "Parameter must return a string value.");
      Py_DECREF (result);
    }
  // A null text means that a Python error is pending, from the call, the type check or the
  // conversion. It is reported here and goes no further, so callers have nothing to check.
  if (text == nullptr)
    {
      py_report_error ();
      return;
    }
  stream_printf (stream, "%s\n", text);
  mem_free (text);
}

/* The set doc and show doc of a parameter's commands, without the help
   text that the commands' installer appends.  */
static std::string
first_line (const char *doc)
{
  const char *newline = strchr (doc, '\n');
  return newline != nullptr ? std::string (doc, newline - doc)
			    : std::string (doc);
}

static void
parmpy_set (char *, int, struct cmd_list_element *c)
{
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  // The context is the Parameter object that parmpy_init attached to the command, which lets one C
  // function serve many settings.
  PyObject *obj = (PyObject *) cmd_context (c);
  parmpy_print_text (obj, "get_set_string", nullptr, stdout_stream,
		     first_line (c->doc).c_str (), nullptr);
  cleanup_run_to (mark);
}

static void
parmpy_show (struct ui_file *stream, int, struct cmd_list_element *c,
	     const char *value)
{
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  PyObject *obj = (PyObject *) cmd_context (c);
  PyObject *value_obj = py_host_string (value);
  if (value_obj == nullptr)
    py_report_error ();
  else
    {
      parmpy_print_text (obj, "get_show_string", value_obj, stream,
			 first_line (c->doc).c_str (), value);
      Py_DECREF (value_obj);
    }
  cleanup_run_to (mark);
}

/* Fill OBJ's enumeration from the sequence ENUM_VALUES.  */
static int
parmpy_compute_enum (struct parmpy_object *obj, PyObject *enum_values)
{
  if (!PySequence_Check (enum_values))
    {
      PyErr_SetString (PyExc_RuntimeError,
		       "The enumeration is not a sequence.");
      return -1;
    }
  Py_ssize_t size = PySequence_Size (enum_values);
  if (size < 0)
    return -1;
  if (size == 0)
    {
      PyErr_SetString (PyExc_RuntimeError, "The enumeration is empty.");
      return -1;
    }
  // One entry more than the sequence holds: the zeroed last one is the terminator at which the
  // search in parmpy_set_value stops.
  const char **entries
    = (const char **) mem_zalloc_checked ((size + 1) * sizeof (char *));
  for (Py_ssize_t i = 0; i < size; i++)
    {
      PyObject *item = PySequence_GetItem (enum_values, i);
      char *text = nullptr;
      if (item != nullptr && !py_text_check (item))
	PyErr_SetString (PyExc_RuntimeError,
			 "The enumeration item not a string.");
      else if (item != nullptr)
	text = py_object_to_host_string (item);
      Py_XDECREF (item);
      // A null text covers a failed fetch, a non-string item and a failed conversion alike. A
      // failure at item 2 frees entries 0 and 1, then the array, and leaves the object's
      // enumeration untouched.
      if (text == nullptr)
	{
	  for (Py_ssize_t j = 0; j < i; j++)
	    mem_free ((void *) entries[j]);
	  mem_free (entries);
	  return -1;
	}
      entries[i] = text;
    }
  obj->enumeration = entries;
  return 0;
}

/* The command named WORD in LIST.  */
static struct cmd_list_element *
find_exact (struct cmd_list_element *list, const char *word)
{
  for (struct cmd_list_element *c = list; c != nullptr; c = c->next)
    if (strcmp (c->name, word) == 0)
      return c;
  return nullptr;
}

static int
parmpy_init (PyObject *self, PyObject *args, PyObject *)
{
  struct parmpy_object *obj = (struct parmpy_object *) self;
  const char *name;
  int command_class, param_kind;
  PyObject *enum_values = nullptr;
  if (!PyArg_ParseTuple (args, "sii|O", &name, &command_class, &param_kind,
			 &enum_values))
    return -1;
  /* Settings take the command classes of commands, less the user's.  */
  if (!cmdpy_valid_class (command_class) || command_class == COMMAND_USER)
    {
      PyErr_SetString (PyExc_RuntimeError, "Invalid command class argument.");
      return -1;
    }
  bool known = false;
  for (const auto &p : param_constants)
    known = known || p.kind == param_kind;
  if (!known)
    {
      PyErr_SetString (PyExc_RuntimeError,
		       "Invalid parameter class argument.");
      return -1;
    }
  if (enum_values != nullptr && param_kind != var_enum)
    {
      PyErr_SetString (PyExc_RuntimeError,
		       "Only PARAM_ENUM accepts a fourth argument.");
      return -1;
    }
  if (param_kind == var_enum)
    {
      if (enum_values == nullptr)
	{
	  PyErr_SetString (PyExc_RuntimeError,
			   "An enumeration is required for PARAM_ENUM.");
	  return -1;
	}
      if (parmpy_compute_enum (obj, enum_values) < 0)
	return -1;
    }
  // The installer and the value accessors go by the kind, so it is set before the commands exist.
  // Zeroing the value makes a boolean start as False, a number as 0 and a string as null.
  obj->type = (enum setshow_var_kind) param_kind;
  memset (&obj->value, 0, sizeof obj->value);

  struct cmd_list_element **set_list, **show_list;
  // The name is parsed twice because the set and show halves live in different lists. The first
  // copy of the last word is not needed and is freed; the second names both commands.
  char *set_word = cmdpy_parse_name (name, &set_list, &set_commands);
  if (set_word == nullptr)
    return -1;
  mem_free (set_word);
  char *word = cmdpy_parse_name (name, &show_list, &show_commands);
  if (word == nullptr)
    return -1;

  char *set_doc
    = py_object_doc (self, "set_doc", "This command is not documented.");
  char *show_doc
    = set_doc != nullptr
	? py_object_doc (self, "show_doc", "This command is not documented.")
	: nullptr;
  char *doc
    = show_doc != nullptr
	? py_object_doc (self, "__doc__", "This command is not documented.")
	: nullptr;
  // A fetch is skipped once an earlier one has failed, so a null DOC reveals a failure in any of
  // the three. The texts are then replaced together and the parameter is still created.
  if (doc == nullptr)
    {
      py_report_error ();
      mem_free (set_doc);
      mem_free (show_doc);
      set_doc = mem_strdup ("This command is not documented.");
      show_doc = mem_strdup ("This command is not documented.");
      doc = mem_strdup ("This command is not documented.");
    }

  // This reference belongs to the commands, which keep SELF as their context and a pointer to its
  // value. Without it, a script that drops the object would leave them pointing at freed memory.
  Py_INCREF (self);
  struct exception_record rec;
  // A debugger error or a quit must not jump across the Python frames that called this function,
  // so it is caught here and turned into a Python exception below.
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    void *var = &obj->value;
    if (obj->type == var_enum)
      {
	install_setshow_enum_cmd (
	  word, command_class, obj->enumeration, &obj->value.enumval, set_doc,
	  show_doc, doc, parmpy_set, parmpy_show, set_list, show_list);
	// The zeroed value is null, so an enum needs a first value: with ("off", "on") it starts as
	// "off".
	obj->value.enumval = obj->enumeration[0];
      }
    else
      install_setshow_pair (word, command_class, obj->type, var, set_doc,
			    show_doc, doc, parmpy_set, parmpy_show, set_list,
			    show_list, nullptr, nullptr);
    // The two commands are looked up again, by full name, so that the object can be attached to
    // them.
    struct cmd_list_element *set = find_exact (*set_list, word);
    struct cmd_list_element *show = find_exact (*show_list, word);
    kez_assert (set != nullptr && show != nullptr);
    cmd_set_context (set, self);
    cmd_set_context (show, self);
  });
  mem_free (set_doc);
  mem_free (show_doc);
  mem_free (doc);
  if (rec.reason < 0)
    {
      mem_free (word);
      Py_DECREF (self);
      if (rec.reason == EXC_REASON_QUIT)
	PyErr_Format (PyExc_KeyboardInterrupt, "%s", rec.message);
      else
	PyErr_Format (PyExc_RuntimeError, "%s", rec.message);
      return -1;
    }
  /* WORD stays as the commands' name.  */
  return 0;
}

static PyGetSetDef parmpy_getset[] = {
  { "value", parmpy_get_value, parmpy_set_value, "The value of the parameter.",
    nullptr },
  { nullptr, nullptr, nullptr, nullptr, nullptr },
};

int
py_param_types_init (void)
{
  for (const auto &p : param_constants)
    if (PyModule_AddIntConstant (py_kez_module, p.name, p.kind) < 0)
      return -1;
  py_type_init (&parmpy_object_type, "kez.Parameter",
		sizeof (struct parmpy_object));
  PyTypeObject *t = &parmpy_object_type;
  // BASETYPE lets scripts derive a class of their own, which is where get_set_string,
  // get_show_string and the doc attributes can be defined.
  t->tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  t->tp_doc = "KEZ parameter object";
  t->tp_getset = parmpy_getset;
  t->tp_init = parmpy_init;
  t->tp_new = PyType_GenericNew;
  return py_type_register (t, "Parameter");
}
