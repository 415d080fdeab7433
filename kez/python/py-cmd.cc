/* kez.Command: commands of the debugger's command tree written in
   Python.  */
#include "python-internal.h"
#include "utils.h"
#include "top.h"
#include "language.h"
#include "kezarch.h"
#include "completer.h"
#include "cli/cli-decode.h"

#include <cctype>

// Lets Python scripts define debugger commands by subclassing one type. A script's __init__ call
// splits the command name, finds the list it belongs to, installs a command there and stores the
// Python object as its context. From then on the command tree drives the object: running the
// command calls its invoke method, completion calls its complete method or a built-in completer,
// and deleting the command drops the reference that the tree held. py_cmd_types_init must run
// first, since it creates the method names and the type that the other functions use.
struct cmdpy_object
{
  // Null until __init__ has installed the command, and null again once cmdpy_destroy has run.
  // __init__ takes a non-null value to mean that the object is already in use.
  PyObject_HEAD struct cmd_list_element *command;
  // Head of the subcommand list of a prefix command. The tree is given the address of this field,
  // so the object has to live as long as the command does; the reference taken in cmdpy_init sees
  // to that.
  struct cmd_list_element *sub_list;
};

static PyTypeObject cmdpy_object_type;

// Attribute names made once by py_cmd_types_init and kept, so that lookups need not build a string
// each time.
static PyObject *invoke_cst;
static PyObject *complete_cst;

/* The completers of the COMPLETE_ constants, by value.  */
static completer_ftype *const completers[] = {
  no_completer,		  file_name_completer, location_name_completer,
  command_name_completer, symbol_completer,    expression_completer,
};
static const int completer_count = sizeof completers / sizeof completers[0];

/* The strings that __init__ allocated for a command, freed with it.  */
struct cmdpy_strings
{
  char *name;
  char *doc;
  char *prefix_name;
};

static void
cmdpy_invoke (struct cmd_list_element *c, char *args, int from_tty)
{
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  // The context is the Python object that cmdpy_init stored with cmd_set_context.
  PyObject *obj = (PyObject *) cmd_context (c);
  if (obj == nullptr)
    raise_error ("Invalid invocation of Python command object.");
  if (!PyObject_HasAttr (obj, invoke_cst))
    {
      // A prefix command may lack invoke, as it can exist just to group subcommands. Running it
      // alone then does nothing; for an ordinary command the same lack is an error.
      if (c->prefixlist != nullptr)
	{
	  cleanup_run_to (mark);
	  return;
	}
      raise_error ("Python command object missing 'invoke' method.");
    }

  // A command typed without arguments arrives with null args, and the script then gets an empty
  // string instead of None.
  PyObject *argument = py_host_string (args != nullptr ? args : "");
  if (argument == nullptr)
    {
      py_report_error ();
      raise_error ("Could not convert arguments to Python string.");
    }
  cleanup_push_py_decref (argument);
  PyObject *result = PyObject_CallMethodObjArgs (
    obj, invoke_cst, argument, from_tty ? Py_True : Py_False, nullptr);
  if (result == nullptr)
    py_raise_script_error ("command");
  Py_DECREF (result);
  cleanup_run_to (mark);
}

/* Append TEXT to the null-ended list *LIST of *COUNT entries.  */
static void
completion_append (char ***list, int *count, char *text)
{
  *list
    = (char **) mem_realloc_checked (*list, (*count + 2) * sizeof (char *));
  (*list)[(*count)++] = text;
  (*list)[*count] = nullptr;
}

static char **
cmdpy_complete (struct cmd_list_element *c, const char *text, const char *word)
{
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  PyObject *obj = (PyObject *) cmd_context (c);
  if (obj == nullptr)
    raise_error ("Invalid invocation of Python command object.");
  // Without a complete method there are no candidates, which is no error.
  if (!PyObject_HasAttr (obj, complete_cst))
    {
      cleanup_run_to (mark);
      return nullptr;
    }

  PyObject *text_obj = py_host_string (text);
  PyObject *word_obj = text_obj != nullptr ? py_host_string (word) : nullptr;
  if (word_obj == nullptr)
    {
      Py_XDECREF (text_obj);
      raise_error ("Could not convert argument to Python string.");
    }
  PyObject *result = PyObject_CallMethodObjArgs (obj, complete_cst, text_obj,
						 word_obj, nullptr);
  // The call keeps no claim on these two references, so they are dropped before the result is
  // tested and both outcomes are covered.
  Py_DECREF (text_obj);
  Py_DECREF (word_obj);
  // An exception raised by complete is discarded and yields no candidates, so a script error does
  // not break into the user's typing.
  if (result == nullptr)
    {
      PyErr_Clear ();
      cleanup_run_to (mark);
      return nullptr;
    }
  cleanup_push_py_decref (result);

  char **list = nullptr;
  int count = 0;
  // An integer result picks a built-in completer; other results are treated as an iterable of
  // strings.
  if (PyLong_Check (result))
    {
      // A result of 2 runs location_name_completer, while -1 or 6 leaves the list null. An integer
      // too large for long comes back as -1 with an error set; the range test rejects it and
      // PyErr_Clear removes the error.
      long which = PyLong_AsLong (result);
      if (which >= 0 && which < completer_count)
	list = completers[which](c, text, word);
      PyErr_Clear ();
    }
  else
    {
      PyObject *iter = PyObject_GetIter (result);
      if (iter != nullptr)
	{
	  PyObject *item;
	  while ((item = PyIter_Next (iter)) != nullptr)
	    {
	      // Items that are not strings are skipped. The list takes over each converted string and
	      // grows by one slot at a time, with one more for the closing null: the first append
	      // allocates two slots.
	      if (py_text_check (item))
		{
		  char *entry = py_object_to_host_string (item);
		  if (entry == nullptr)
		    PyErr_Clear ();
		  else
		    completion_append (&list, &count, entry);
		}
	      Py_DECREF (item);
	    }
	  Py_DECREF (iter);
	}
      // Covers both a result that cannot be iterated and an exception in mid-iteration. Candidates
      // gathered before the exception are still returned.
      PyErr_Clear ();
    }
  cleanup_run_to (mark);
  return list;
}

// Undoes cmdpy_init when the tree deletes the command: releases the object and frees the strings
// allocated for it.
static void
cmdpy_destroy (struct cmd_list_element *c, void *context)
{
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  struct cmdpy_object *obj = (struct cmdpy_object *) context;
  if (obj != nullptr)
    {
      // Must come before Py_DECREF, which may free the object. If the script still holds it, the
      // null lets __init__ be called on it again.
      obj->command = nullptr;
      Py_DECREF (obj);
    }
  mem_free ((void *) c->name);
  mem_free ((void *) c->doc);
  mem_free ((void *) c->prefix_name);
  c->name = nullptr;
  c->doc = nullptr;
  c->prefix_name = nullptr;
  cleanup_run_to (mark);
}

// Splits NAME from its end into the last word, returned as a new string the caller frees, and the
// prefix before it, which is looked up from *START_LIST. *BASE_LIST is set just on success; on
// failure the result is null with a Python error set. For "info  foo " the word is "foo" and the
// prefix "info".
char *
cmdpy_parse_name (const char *name, struct cmd_list_element ***base_list,
		  struct cmd_list_element **start_list)
{
  int len = strlen (name);
  int i;
  for (i = len - 1; i >= 0 && (name[i] == ' ' || name[i] == '\t'); --i)
    ;
  if (i < 0)
    {
      PyErr_SetString (PyExc_RuntimeError, "No command name found.");
      return nullptr;
    }
  int last = i;
  for (; i >= 0
	 && (isalnum ((unsigned char) name[i]) || name[i] == '-'
	     || name[i] == '_');
       --i)
    ;
  // The scan stopped one before the word. In "info  foo " last is 8 and i is 5, so 3 characters
  // are copied from index 6.
  char *word = mem_strdup (std::string (name + i + 1, last - i).c_str ());

  for (; i >= 0 && (name[i] == ' ' || name[i] == '\t'); --i)
    ;
  // Nothing precedes the word, so the command belongs in the starting list itself.
  if (i < 0)
    {
      *base_list = start_list;
      return word;
    }

  std::string prefix (name, i + 1);
  // The lookup takes the cursor by address and may move it, so the messages below print prefix.
  const char *cursor = prefix.c_str ();
  struct cmd_list_element *found
    = find_cmd_in_list (&cursor, *start_list, nullptr, 1);
  if (found == nullptr || found == CMD_LIST_AMBIGUOUS)
    {
      PyErr_Format (PyExc_RuntimeError, "Could not find command prefix %s.",
		    prefix.c_str ());
      mem_free (word);
      return nullptr;
    }
  if (found->prefixlist == nullptr)
    {
      PyErr_Format (PyExc_RuntimeError, "'%s' is not a prefix command.",
		    prefix.c_str ());
      mem_free (word);
      return nullptr;
    }
  *base_list = found->prefixlist;
  return word;
}

/* Whether CLASS is a command class that scripts may use.  */
bool
cmdpy_valid_class (int command_class)
{
  // The range test relies on the order of the enumerators between COMMAND_RUNNING and
  // COMMAND_TRACEPOINTS.
  return command_class == COMMAND_NONE
	 || (command_class >= COMMAND_RUNNING
	     && command_class <= COMMAND_TRACEPOINTS)
	 || command_class == COMMAND_OBSCURE
	 || command_class == COMMAND_MAINTENANCE
	 || command_class == COMMAND_USER;
}

/* The documentation of OBJ as a new host string, or DEFAULT_DOC; null with
   the Python error set when converting fails.  */
char *
py_object_doc (PyObject *obj, const char *attribute, const char *default_doc)
{
  if (PyObject_HasAttrString (obj, attribute))
    {
      PyObject *doc = PyObject_GetAttrString (obj, attribute);
      if (doc == nullptr)
	return nullptr;
      char *text = nullptr;
      bool is_text = py_text_check (doc);
      // An attribute that is not a string, such as a None docstring, falls through to the default.
      // A string that fails to convert returns null instead, so the caller sees the Python error.
      if (is_text)
	text = py_object_to_host_string (doc);
      Py_DECREF (doc);
      if (is_text)
	return text;
    }
  return mem_strdup (default_doc);
}

static int
cmdpy_init (PyObject *self, PyObject *args, PyObject *kw)
{
  struct cmdpy_object *obj = (struct cmdpy_object *) self;
  if (obj->command != nullptr)
    {
      PyErr_SetString (PyExc_RuntimeError,
		       "Command object already initialized.");
      return -1;
    }

  const char *name;
  int command_class;
  // -1 stands for an omitted argument and selects cmdpy_complete, so the range check below accepts
  // -1 to 5.
  int completer_class = -1;
  PyObject *prefix_obj = nullptr;
  static const char *keywords[]
    = { "name", "command_class", "completer_class", "prefix", nullptr };
  if (!PyArg_ParseTupleAndKeywords (args, kw, "si|iO", (char **) keywords,
				    &name, &command_class, &completer_class,
				    &prefix_obj))
    return -1;
  if (!cmdpy_valid_class (command_class))
    {
      PyErr_SetString (PyExc_RuntimeError, "Invalid command class argument.");
      return -1;
    }
  if (completer_class < -1 || completer_class >= completer_count)
    {
      PyErr_SetString (PyExc_RuntimeError,
		       "Invalid completion type argument.");
      return -1;
    }

  struct cmd_list_element **list;
  char *word = cmdpy_parse_name (name, &list, &top_commands);
  if (word == nullptr)
    return -1;

  char *prefix_name = nullptr;
  if (prefix_obj != nullptr)
    {
      int truth = PyObject_IsTrue (prefix_obj);
      if (truth < 0)
	{
	  mem_free (word);
	  return -1;
	}
      if (truth)
	{
	  /* The words of the full name, each followed by one blank.  */
	  std::string collapsed;
	  // Blanks at either end are dropped and inner runs shrink to one, so "info  foo" becomes
	  // "info foo ".
	  for (const char *p = name; *p != '\0';)
	    {
	      while (*p == ' ' || *p == '\t')
		p++;
	      const char *start = p;
	      while (*p != '\0' && *p != ' ' && *p != '\t')
		p++;
	      if (p > start)
		collapsed.append (start, p - start).append (" ");
	    }
	  prefix_name = mem_strdup (collapsed.c_str ());
	}
    }

  char *doc
    = py_object_doc (self, "__doc__", "This command is not documented.");
  if (doc == nullptr)
    {
      mem_free (word);
      mem_free (prefix_name);
      return -1;
    }

  // This reference belongs to the command tree. cmdpy_destroy releases it, or the failure branch
  // below does.
  Py_INCREF (self);
  struct exception_record rec;
  // Python called this function, so a debugger exception must not unwind through the interpreter's
  // frames. It is caught here and turned into a Python one.
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    struct cmd_list_element *c;
    if (prefix_name != nullptr)
      c = install_prefix_cmd (word, command_class, nullptr, doc,
			      &obj->sub_list, prefix_name,
			      PyObject_HasAttr (self, invoke_cst), list);
    else
      c = install_cmd (word, command_class, nullptr, doc, list);
    c->dispatch = cmdpy_invoke;
    c->destroyer = cmdpy_destroy;
    cmd_set_context (c, self);
    cmd_set_completer (c, completer_class == -1 ? cmdpy_complete
						: completers[completer_class]);
    // Set last, so that an exception in an earlier step leaves it null and __init__ can be tried
    // again.
    obj->command = c;
  });
  if (rec.reason < 0)
    {
      mem_free (word);
      mem_free (doc);
      mem_free (prefix_name);
      Py_DECREF (self);
      // An interrupt by the user stays distinguishable from an ordinary error in the script.
      if (rec.reason == EXC_REASON_QUIT)
	PyErr_Format (PyExc_KeyboardInterrupt, "%s", rec.message);
      else
	PyErr_Format (PyExc_RuntimeError, "%s", rec.message);
      return -1;
    }
  return 0;
}

static PyObject *
cmdpy_dont_repeat (PyObject *, PyObject *)
{
  command_no_repeat ();
  Py_RETURN_NONE;
}

static PyMethodDef cmdpy_object_methods[] = {
  { "dont_repeat", cmdpy_dont_repeat, METH_NOARGS,
    "Prevent command repetition when user enters empty line." },
  { nullptr, nullptr, 0, nullptr },
};

int
py_cmd_types_init (void)
{
  // The COMPLETE_ values are indexes into completers, so the two tables have to change together.
  static const struct
  {
    const char *name;
    int value;
  } constants[] = {
    { "COMMAND_NONE", COMMAND_NONE },
    { "COMMAND_RUNNING", COMMAND_RUNNING },
    { "COMMAND_DATA", COMMAND_DATA },
    { "COMMAND_STACK", COMMAND_STACK },
    { "COMMAND_FILES", COMMAND_FILES },
    { "COMMAND_SUPPORT", COMMAND_SUPPORT },
    { "COMMAND_STATUS", COMMAND_STATUS },
    { "COMMAND_BREAKPOINTS", COMMAND_BREAKPOINTS },
    { "COMMAND_TRACEPOINTS", COMMAND_TRACEPOINTS },
    { "COMMAND_OBSCURE", COMMAND_OBSCURE },
    { "COMMAND_MAINTENANCE", COMMAND_MAINTENANCE },
    { "COMMAND_USER", COMMAND_USER },
    { "COMPLETE_NONE", 0 },
    { "COMPLETE_FILENAME", 1 },
    { "COMPLETE_LOCATION", 2 },
    { "COMPLETE_COMMAND", 3 },
    { "COMPLETE_SYMBOL", 4 },
    { "COMPLETE_EXPRESSION", 5 },
  };
  for (const auto &c : constants)
    if (PyModule_AddIntConstant (py_kez_module, c.name, c.value) < 0)
      return -1;

  invoke_cst = PyUnicode_InternFromString ("invoke");
  complete_cst = PyUnicode_InternFromString ("complete");
  if (invoke_cst == nullptr || complete_cst == nullptr)
    return -1;

  py_type_init (&cmdpy_object_type, "kez.Command",
		sizeof (struct cmdpy_object));
  PyTypeObject *t = &cmdpy_object_type;
  // Scripts must be able to subclass the type, as that is how invoke and complete are supplied.
  t->tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  t->tp_doc = "KEZ command object";
  t->tp_methods = cmdpy_object_methods;
  t->tp_init = cmdpy_init;
  // PyType_GenericNew zero-fills the object, so command is null when __init__ first tests it.
  t->tp_new = PyType_GenericNew;
  return py_type_register (t, "Command");
}
