/* Printing values through the pretty-printers that Python code registers
   with object files, program spaces and the kez module.  */
#include "python-internal.h"
#include "utils.h"
#include "pager.h"
#include "ui-file.h"
#include "value.h"
#include "valprint.h"
#include "language.h"
#include "keztypes.h"
#include "kezarch.h"
#include "objfiles.h"
#include "inferior.h"
#include "extension.h"
#include "varobj.h"

/* What the string part of a printer printed.  */
enum string_repr_result
{
  // The printer has no to_string or it returned None. The opening brace of the children is then
  // printed without " = " before it.
  string_repr_none,
  // An error has been shown in place of the string, and the children are skipped.
  string_repr_error,
  string_repr_ok,
};

/* Search the look-up functions of LIST for one that takes VALUE.  Returns
   a new reference to the printer, None, or null with the error set.  */
static PyObject *
search_printer_list (PyObject *list, PyObject *value)
{
  // The kez module's pretty_printers has no setter here that checks its type, so something other
  // than a list counts as an empty one instead of an error.
  if (list == nullptr || !PyList_Check (list))
    Py_RETURN_NONE;
  Py_ssize_t count = PyList_Size (list);
  for (Py_ssize_t i = 0; i < count; i++)
    {
      PyObject *function = PyList_GetItem (list, i);
      if (function == nullptr)
	return nullptr;
      // A function without an enabled attribute counts as enabled; with one, a false value skips
      // it.
      if (PyObject_HasAttr (function, py_name_enabled))
	{
	  PyObject *enabled = PyObject_GetAttr (function, py_name_enabled);
	  if (enabled == nullptr)
	    return nullptr;
	  int truth = PyObject_IsTrue (enabled);
	  Py_DECREF (enabled);
	  if (truth < 0)
	    return nullptr;
	  if (!truth)
	    continue;
	}
      // The first result other than None wins, so the order of the list decides between functions
      // that take the same value. An exception ends the search instead of moving on to the next
      // function.
      PyObject *printer = PyObject_CallOneArg (function, value);
      if (printer == nullptr)
	return nullptr;
      if (printer != Py_None)
	return printer;
      Py_DECREF (printer);
    }
  Py_RETURN_NONE;
}

/* The pretty_printers list of a kez.Objfile or kez.Progspace object.  */
static PyObject *
space_printers (PyObject *space)
{
  return PyObject_GetAttrString (space, "pretty_printers");
}

// Searches the objfiles of the current program space in their list order, then the program space
// itself, then the kez module, and stops at the first printer. The result is a new reference to a
// printer or to None, or null with the Python error set.
PyObject *
py_printer_lookup (PyObject *value)
{
  struct program_space *pspace = current_program_space;
  /* A program space put together by hand, without data slots, carries no
     collections of Python objects: only the kez module's list applies.  */
  if (pspace != nullptr && pspace->slots.num_data == 0)
    pspace = nullptr;
  for (struct objfile *objfile
       = pspace != nullptr ? pspace->objfiles : nullptr;
       objfile != nullptr; objfile = objfile->next)
    {
      // This reference is borrowed from the objfile's registry and must not be released, while the
      // list fetched from it is a new one.
      PyObject *space = objfile_to_py_objfile (objfile);
      if (space == nullptr)
	{
	  // An objfile whose Python object cannot be made is passed over; a failing look-up function,
	  // by contrast, ends the search.
	  PyErr_Clear ();
	  continue;
	}
      PyObject *list = space_printers (space);
      if (list == nullptr)
	return nullptr;
      PyObject *printer = search_printer_list (list, value);
      Py_DECREF (list);
      // Null differs from None too, so this passes on an error as well as a printer.
      if (printer != Py_None)
	return printer;
      Py_DECREF (printer);
    }

  PyObject *space = pspace != nullptr ? pspace_to_py_pspace (pspace) : nullptr;
  if (space != nullptr)
    {
      PyObject *list = space_printers (space);
      if (list == nullptr)
	return nullptr;
      PyObject *printer = search_printer_list (list, value);
      Py_DECREF (list);
      if (printer != Py_None)
	return printer;
      Py_DECREF (printer);
    }
  else if (pspace != nullptr)
    PyErr_Clear ();

  if (py_kez_package == nullptr
      || !PyObject_HasAttrString (py_kez_package, "pretty_printers"))
    Py_RETURN_NONE;
  PyObject *list = PyObject_GetAttrString (py_kez_package, "pretty_printers");
  if (list == nullptr)
    return nullptr;
  PyObject *printer = search_printer_list (list, value);
  Py_DECREF (list);
  return printer;
}

/* Report the pending Python error into STREAM: a kez.MemoryError becomes
   the usual unreadable-value note, anything else goes to the error
   report.  */
static void
print_stack_unless_memory_error (struct ui_file *stream)
{
  if (!PyErr_ExceptionMatches (py_exc_memory_error))
    {
      py_report_error ();
      return;
    }
  PyObject *type, *value, *traceback;
  // Fetching takes the pending error away before py_str_copy calls into Python again. A further
  // error raised while making the text is dropped.
  PyErr_Fetch (&type, &value, &traceback);
  char *text = value != nullptr ? py_str_copy (value) : nullptr;
  if (text == nullptr)
    PyErr_Clear ();
  // The message "no access" gives "<error reading variable: no access>"; a missing or empty one
  // leaves out the colon and the text.
  if (text == nullptr || *text == '\0')
    stream_printf (stream, "<error reading variable>");
  else
    stream_printf (stream, "<error reading variable: %s>", text);
  mem_free (text);
  Py_XDECREF (type);
  Py_XDECREF (value);
  Py_XDECREF (traceback);
}

// The caller frees the returned text. Null covers an absent method, a result that is not text, and
// a failure, which is reported here instead of being left pending.
char *
py_printer_display_hint (PyObject *printer)
{
  if (printer == nullptr || !PyObject_HasAttr (printer, py_name_display_hint))
    return nullptr;
  PyObject *hint = PyObject_CallMethodNoArgs (printer, py_name_display_hint);
  char *result = nullptr;
  if (hint != nullptr)
    {
      if (py_text_check (hint))
	result = py_object_to_host_string (hint);
      Py_DECREF (hint);
    }
  if (result == nullptr && PyErr_Occurred ())
    py_report_error ();
  return result;
}

// A result leaves in one of two ways: text, a lazy string or None is returned as a new reference,
// and anything else is converted into OUT_VALUE with a null return. Null in both places means
// failure, so callers must look at the two together.
PyObject *
py_printer_string_form (PyObject *printer, struct value **out_value)
{
  *out_value = nullptr;
  if (!PyObject_HasAttr (printer, py_name_to_string))
    Py_RETURN_NONE;
  PyObject *result = PyObject_CallMethodNoArgs (printer, py_name_to_string);
  if (result == nullptr || result == Py_None || py_text_check (result)
      || py_lazy_string_check (result))
    return result;
  *out_value = convert_value_from_python (result);
  Py_DECREF (result);
  return nullptr;
}

/* Print the lazy string OBJ.  */
static void
print_lazy_string (PyObject *obj, struct ui_file *stream,
		   const struct value_print_options *options)
{
  CORE_ADDR address;
  struct type *type;
  long length;
  char *encoding;
  py_lazy_string_extract (obj, &address, &type, &length, &encoding);
  // Printing reads target memory and may throw, so the encoding is handed to a cleanup.
  struct cleanup *mark = cleanup_push (mem_free, encoding);
  print_string_from_memory (type, encoding, address, (int) length, stream,
			    options);
  cleanup_run_to (mark);
}

/* The string part of PRINTER.  */
static enum string_repr_result
print_string_repr (PyObject *printer, const char *hint, struct ui_file *stream,
		   int recurse, const struct value_print_options *options,
		   const struct language_descriptor *language,
		   struct kezarch *arch)
{
  struct value *replacement = nullptr;
  PyObject *result = py_printer_string_form (printer, &replacement);
  if (result == nullptr && replacement == nullptr)
    {
      print_stack_unless_memory_error (stream);
      return string_repr_error;
    }
  enum string_repr_result outcome = string_repr_ok;
  if (result == Py_None)
    outcome = string_repr_none;
  else if (result != nullptr && py_lazy_string_check (result))
    print_lazy_string (result, stream, options);
  else if (result != nullptr)
    {
      PyObject *bytes = py_text_to_target_bytes (result);
      if (bytes == nullptr)
	{
	  print_stack_unless_memory_error (stream);
	  outcome = string_repr_error;
	}
      else
	{
	  const char *text = PyBytes_AsString (bytes);
	  Py_ssize_t length = PyBytes_Size (bytes);
	  // The hint "string" has the language print the text as one of its own strings, which in C
	  // means quoted and escaped: "hello" instead of hello. Other text is written as it stands.
	  if (hint != nullptr && strcmp (hint, "string") == 0)
	    {
	      struct type *char_type = builtin_type (arch)->char_type;
	      language->print_string (
		stream, char_type, (const kez_byte *) text,
		(unsigned int) length, nullptr, 0, options);
	    }
	  else
	    stream_puts_paged (text, stream);
	  Py_DECREF (bytes);
	}
    }
  else
    value_print_with_language (replacement, stream, recurse, options,
			       language);
  Py_XDECREF (result);
  return outcome;
}

/* Print the children of PRINTER.  */
static void
print_children (PyObject *printer, const char *hint, struct ui_file *stream,
		int recurse, const struct value_print_options *options,
		const struct language_descriptor *language,
		bool string_printed_nothing)
{
  if (!PyObject_HasAttr (printer, py_name_children))
    return;
  // The children of a map alternate between keys at even positions and values at odd ones. The
  // texts a, 1, b, 2 print as {[a] = 1, [b] = 2} when pretty printing is off and to_string gave
  // nothing.
  bool is_map = hint != nullptr && strcmp (hint, "map") == 0;
  bool is_array = hint != nullptr && strcmp (hint, "array") == 0;

  PyObject *children = PyObject_CallMethodNoArgs (printer, py_name_children);
  if (children == nullptr)
    {
      print_stack_unless_memory_error (stream);
      return;
    }
  PyObject *iter = PyObject_GetIter (children);
  Py_DECREF (children);
  if (iter == nullptr)
    {
      print_stack_unless_memory_error (stream);
      return;
    }
  // A cleanup holds the iterator because printing a child can throw, and raise_error below leaves
  // the loop directly.
  struct cleanup *mark = cleanup_push_py_decref (iter);

  int pretty;
  if (is_array)
    pretty = options->pretty_arrays;
  else if (options->pretty_mode == 2)
    /* The mode is still undecided: the structure option decides.  */
    pretty = options->pretty_structs;
  else
    pretty = options->pretty_mode;

  // Set when the iterator ends by itself. It stays false when the loop stops at elements_limit, at
  // an iterator error or in summary mode, and the closing part then prints "..." before the brace.
  bool done = false;
  unsigned int i;
  for (i = 0; i < options->elements_limit; ++i)
    {
      PyObject *item = PyIter_Next (iter);
      if (item == nullptr)
	{
	  if (PyErr_Occurred ())
	    print_stack_unless_memory_error (stream);
	  else
	    done = true;
	  break;
	}
      // NAME and CHILD are borrowed from ITEM, so it has to live until the child is printed. Each
      // way of ending this pass normally runs the cleanup.
      struct cleanup *item_mark = cleanup_push_py_decref (item);

      const char *name;
      PyObject *child;
      if (!PyTuple_Check (item) || PyTuple_Size (item) != 2)
	{
	  PyErr_SetString (PyExc_TypeError,
			   "Result of children iterator not a tuple"
			   " of two elements.");
	  py_report_error ();
	  cleanup_run_to (item_mark);
	  continue;
	}
      if (!PyArg_ParseTuple (item, "sO", &name, &child))
	{
	  py_report_error ();
	  cleanup_run_to (item_mark);
	  continue;
	}

      // The brace waits for a child, so a printer whose iterator is empty prints no braces. In a
      // map the separator goes before a key, not between a key and its value.
      if (i == 0)
	stream_puts_paged (string_printed_nothing ? "{" : " = {", stream);
      else if (!is_map || i % 2 == 0)
	stream_puts_paged (pretty ? "," : ", ", stream);

      if (options->summary)
	{
	  /* Only show that there are children.  */
	  pretty = 0;
	  cleanup_run_to (item_mark);
	  ++i;
	  break;
	}

      if (!is_map || i % 2 == 0)
	{
	  // Children are indented one step deeper than the closing brace: at RECURSE 1 they get 4
	  // spaces and the brace gets 2. Without pretty printing this merely marks a place where the
	  // pager may break the line.
	  if (pretty)
	    {
	      stream_puts_paged ("\n", stream);
	      stream_put_spaces (2 + 2 * recurse, stream);
	    }
	  else
	    pager_wrap_point (spaces_text (2 + 2 * recurse));
	}

      if (is_map && i % 2 == 0)
	stream_puts_paged ("[", stream);
      else if (is_array)
	{
	  if (options->array_indexes)
	    stream_printf_paged (stream, "[%d] = ", i);
	}
      else if (!is_map)
	{
	  stream_puts_paged (name, stream);
	  stream_puts_paged (" = ", stream);
	}

      // A text child is printed without quotes, whatever the hint. Objects other than text and
      // lazy strings are converted to debugger values and printed one level deeper.
      if (py_lazy_string_check (child))
	print_lazy_string (child, stream, options);
      else if (py_text_check (child))
	{
	  char *text = py_object_to_host_string (child);
	  if (text == nullptr)
	    py_report_error ();
	  else
	    {
	      stream_puts_paged (text, stream);
	      mem_free (text);
	    }
	}
      else
	{
	  struct value *value = convert_value_from_python (child);
	  if (value == nullptr)
	    {
	      py_report_error ();
	      // Unlike a malformed item, which is reported and skipped, a child that cannot be
	      // converted abandons the whole print.
	      raise_error ("Error while executing Python code.");
	    }
	  value_print_with_language (value, stream, recurse + 1, options,
				     language);
	}

      if (is_map && i % 2 == 0)
	stream_puts_paged ("] = ", stream);
      cleanup_run_to (item_mark);
    }

  if (i > 0)
    {
      if (!done)
	{
	  if (pretty)
	    {
	      stream_puts_paged ("\n", stream);
	      stream_put_spaces (2 + 2 * recurse, stream);
	    }
	  stream_puts_paged ("...", stream);
	}
      if (pretty)
	{
	  stream_puts_paged ("\n", stream);
	  stream_put_spaces (2 * recurse, stream);
	}
      stream_puts_paged ("}", stream);
    }
  cleanup_run_to (mark);
}

// NOP means that nothing was printed and the value is left to the usual printing; ERROR means that
// wrapping the value or finding a printer failed. OK means that a printer was run and its output,
// error notes included, is already in STREAM, so the value should not be printed again.
enum ext_lang_rc
py_value_pretty_print (const struct extension_language_defn *,
		       struct type *type, const kez_byte *valaddr,
		       int embedded_offset, CORE_ADDR address,
		       struct ui_file *stream, int recurse,
		       const struct value *val,
		       const struct value_print_options *options,
		       const struct language_descriptor *language)
{
  if (!py_initialized)
    return EXT_LANG_RC_NOP;
  // A value with unavailable bits in its range is not offered to a printer. The range begins at
  // the embedded offset: with 8-bit bytes, offset 4 and an 8-byte type give bits 32 to 95.
  if (val != nullptr
      && !value_bits_available (
	val, (LONGEST) KEZ_TARGET_CHAR_BIT * embedded_offset,
	(LONGEST) KEZ_TARGET_CHAR_BIT * TYPE_LENGTH (type)))
    return EXT_LANG_RC_NOP;

  struct kezarch *arch = type_owner_arch (type);
  struct cleanup *mark = py_env_enter (arch, language);

  PyObject *value_obj = nullptr;
  if (!py_guarded ([&] () {
	// Wraps the piece at the embedded offset as a value of its own; for ADDRESS 0x1000 and offset
	// 8 it lies at 0x1008.
	struct value *copy = value_at_with_contents (
	  type, valaddr + embedded_offset, address + embedded_offset);
	if (val != nullptr)
	  set_value_component_location (copy, val);
	// Taking over VAL's location can change the address, so it is set again. The three kinds left
	// out do not live at a plain memory address.
	enum lval_type lval = value_lval_const (copy);
	if (lval != lval_internalvar && lval != lval_internalvar_component
	    && lval != lval_computed)
	  set_value_address (copy, address + embedded_offset);
	value_obj = value_to_py_value (copy);
      }))
    {
      py_report_error ();
      cleanup_run_to (mark);
      return EXT_LANG_RC_ERROR;
    }
  if (value_obj == nullptr)
    {
      py_report_error ();
      cleanup_run_to (mark);
      return EXT_LANG_RC_ERROR;
    }
  // The value, the printer and the hint are pushed after py_env_enter, so cleanup_run_to releases
  // them while Python is still entered and leaves it last.
  cleanup_push_py_decref (value_obj);

  PyObject *printer = py_printer_lookup (value_obj);
  if (printer == nullptr)
    {
      py_report_error ();
      cleanup_run_to (mark);
      return EXT_LANG_RC_ERROR;
    }
  cleanup_push_py_decref (printer);
  if (printer == Py_None)
    {
      cleanup_run_to (mark);
      return EXT_LANG_RC_NOP;
    }

  char *hint = py_printer_display_hint (printer);
  cleanup_push (mem_free, hint);

  enum string_repr_result outcome = print_string_repr (
    printer, hint, stream, recurse, options, language, arch);
  if (outcome != string_repr_error)
    print_children (printer, hint, stream, recurse, options, language,
		    outcome == string_repr_none);
  if (PyErr_Occurred ())
    print_stack_unless_memory_error (stream);
  cleanup_run_to (mark);
  return EXT_LANG_RC_OK;
}

PyObject *
py_default_visualizer (PyObject *, PyObject *args)
{
  PyObject *value;
  if (!PyArg_ParseTuple (args, "O", &value))
    return nullptr;
  if (!py_value_check (value))
    {
      PyErr_SetString (PyExc_TypeError, "Argument must be a kez.Value.");
      return nullptr;
    }
  return py_printer_lookup (value);
}

/* ------------------------------------------------------------------ */
/* Visualizers of variable objects.  */

/* Enter Python for a variable-object request; the mark to leave it.  */
static struct cleanup *
varobj_py_enter (void)
{
  return py_env_enter (current_arch (), current_language);
}

// Null without a pending error means that no printer takes the value; null with one means failure.
// Callers need PyErr_Occurred to tell the two apart.
PyObject *
py_pretty_printer_for_value (struct value *value)
{
  PyObject *value_obj = nullptr;
  if (!py_guarded ([&] () {
	// A lazy value is fetched in a duplicate, so the caller's value stays as it was.
	struct value *copy = value_duplicate (value);
	if (value_lazy (copy))
	  value_fetch_lazy (copy);
	value_obj = value_to_py_value (copy);
      })
      || value_obj == nullptr)
    return nullptr;
  PyObject *printer = py_printer_lookup (value_obj);
  Py_DECREF (value_obj);
  if (printer == Py_None)
    {
      Py_DECREF (printer);
      return nullptr;
    }
  return printer;
}

static void *
varobj_py_printer_for_value (struct value *value)
{
  if (!py_available ())
    return nullptr;
  struct cleanup *mark = varobj_py_enter ();
  PyObject *printer = py_pretty_printer_for_value (value);
  // Noted before py_report_error, which uses up the pending error. The debugger error is raised
  // only after Python has been left, because raise_error does not return.
  bool failed = printer == nullptr && PyErr_Occurred ();
  if (failed)
    py_report_error ();
  cleanup_run_to (mark);
  if (failed)
    raise_error ("Cannot instantiate printer for default visualizer");
  return printer;
}

static void *
varobj_py_evaluate_constructor (const char *text)
{
  if (!py_available ())
    return nullptr;
  struct cleanup *mark = varobj_py_enter ();
  // The module and its dictionary are borrowed references. Evaluating in __main__ lets the
  // expression use names that scripts define at top level. The result is a new reference, which
  // varobj_py_release can give back.
  PyObject *main_module = PyImport_AddModule ("__main__");
  PyObject *result = nullptr;
  if (main_module != nullptr)
    {
      PyObject *dict = PyModule_GetDict (main_module);
      result = PyRun_String (text, Py_eval_input, dict, dict);
    }
  if (result == nullptr)
    py_report_error ();
  cleanup_run_to (mark);
  if (result == nullptr)
    raise_error ("Could not evaluate visualizer expression: %s", text);
  return result;
}

// Returns null for a missing or None constructor, for a constructor that returns None, and for a
// failure. Unlike varobj_py_printer_for_value, it reports a Python failure without raising a
// debugger error.
static void *
varobj_py_construct (void *constructor, struct value *value)
{
  if (!py_initialized || constructor == nullptr || constructor == Py_None)
    return nullptr;
  struct cleanup *mark = varobj_py_enter ();
  PyObject *printer = nullptr;
  PyObject *value_obj = nullptr;
  if (py_guarded ([&] () {
	struct value *copy = value_duplicate (value);
	if (value_lazy (copy))
	  value_fetch_lazy (copy);
	value_obj = value_to_py_value (copy);
      })
      && value_obj != nullptr)
    {
      printer = PyObject_CallOneArg ((PyObject *) constructor, value_obj);
      Py_DECREF (value_obj);
    }
  if (printer == nullptr)
    py_report_error ();
  else if (printer == Py_None)
    {
      Py_DECREF (printer);
      printer = nullptr;
    }
  cleanup_run_to (mark);
  return printer;
}

/* The text of to_string's result TEXT under HINT: quoted as the
   language's string for the hint "string".  */
static std::string
varobj_py_text (const char *text, const std::string &hint,
		enum varobj_display_format format)
{
  if (hint != "string")
    return text;
  struct value *chars = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    struct type *char_type
      = language_string_char_type_of (current_language, current_arch ());
    chars = value_from_char_array (text, strlen (text), char_type);
  });
  // A failure to build the array costs the quotes, not the text.
  if (rec.reason < 0 || chars == nullptr)
    return text;
  return varobj_formatted_value_text (chars, format);
}

std::string
py_printer_string_form_for_varobj (PyObject *printer, struct value *value,
				   enum varobj_display_format format)
{
  // A printer with children is shown by this fixed text, and its to_string is not called.
  if (PyObject_HasAttr (printer, py_name_children))
    return "{...}";
  char *hint_text = py_printer_display_hint (printer);
  std::string hint = hint_text != nullptr ? hint_text : "";
  mem_free (hint_text);
  struct value *replacement = nullptr;
  PyObject *result = py_printer_string_form (printer, &replacement);
  // Stays empty when to_string is absent or returns None.
  std::string out;
  if (result != nullptr && py_text_check (result))
    {
      char *text = py_object_to_host_string (result);
      if (text != nullptr)
	out = varobj_py_text (text, hint, format);
      mem_free (text);
    }
  else if (result != nullptr && py_lazy_string_check (result))
    {
      struct ui_file *stb = membuf_stream_new ();
      struct value_print_options opts;
      print_options_formatted (&opts, 0);
      print_lazy_string (result, stb, &opts);
      char *text = stream_collect_text (stb, nullptr);
      stream_delete (stb);
      out = text;
      mem_free (text);
    }
  else if (replacement != nullptr)
    out = varobj_formatted_value_text (replacement, format);
  else if (result == nullptr)
    {
      /* to_string failed: show its error in place of the value.  */
      struct ui_file *stb = membuf_stream_new ();
      // A kez.MemoryError leaves its note in STB. Other errors go to the error report and leave
      // STB empty, in which case the value's own formatting is used below.
      print_stack_unless_memory_error (stb);
      char *text = stream_collect_text (stb, nullptr);
      stream_delete (stb);
      out = text;
      mem_free (text);
      if (out.empty ())
	out = varobj_formatted_value_text (value, format);
    }
  Py_XDECREF (result);
  return out;
}

static std::string
varobj_py_string_form (void *printer, struct value *value,
		       enum varobj_display_format format)
{
  struct cleanup *mark = varobj_py_enter ();
  std::string out
    = py_printer_string_form_for_varobj ((PyObject *) printer, value, format);
  cleanup_run_to (mark);
  return out;
}

static std::string
varobj_py_display_hint (void *printer)
{
  struct cleanup *mark = varobj_py_enter ();
  char *hint = py_printer_display_hint ((PyObject *) printer);
  cleanup_run_to (mark);
  // An empty string stands for no hint, since the result type has no null.
  std::string out = hint != nullptr ? hint : "";
  mem_free (hint);
  return out;
}

static int
varobj_py_has_children (void *printer)
{
  struct cleanup *mark = varobj_py_enter ();
  int has = PyObject_HasAttr ((PyObject *) printer, py_name_children);
  cleanup_run_to (mark);
  return has;
}

static void
varobj_py_children (void *printer, int limit,
		    std::vector<std::pair<std::string, struct value *>> *out)
{
  struct cleanup *mark = varobj_py_enter ();
  PyObject *children
    = PyObject_CallMethodNoArgs ((PyObject *) printer, py_name_children);
  PyObject *iter = children != nullptr ? PyObject_GetIter (children) : nullptr;
  Py_XDECREF (children);
  if (iter == nullptr)
    py_report_error ();
  // A negative LIMIT means no limit. Entries already in OUT count toward it, while malformed
  // items, which are skipped, do not.
  while (iter != nullptr && (limit < 0 || (int) out->size () < limit))
    {
      PyObject *item = PyIter_Next (iter);
      if (item == nullptr)
	{
	  if (PyErr_Occurred ())
	    {
	      /* A child that cannot be read ends the list.  */
	      py_report_error ();
	      // The number is the count of entries so far: after three children the entry is "<error
	      // at 3>", with no value.
	      out->emplace_back (
		string_printf ("<error at %d>", (int) out->size ()), nullptr);
	    }
	  break;
	}
      const char *name = nullptr;
      PyObject *obj = nullptr;
      if (!PyTuple_Check (item) || PyTuple_Size (item) != 2
	  || !PyArg_ParseTuple (item, "sO", &name, &obj))
	{
	  if (!PyErr_Occurred ())
	    PyErr_SetString (PyExc_TypeError,
			     "Invalid item from the child list");
	  py_report_error ();
	  Py_DECREF (item);
	  continue;
	}
      struct value *v = nullptr;
      struct exception_record rec;
      // A debugger error is caught so that the item is still released and the loop goes on. The
      // child then stays in the list with a null value.
      catch_exceptions_run (&rec, EXC_MASK_ERROR,
			    [&] () { v = convert_value_from_python (obj); });
      if (v == nullptr && PyErr_Occurred ())
	py_report_error ();
      // The name is copied into a std::string here, before the item that owns its characters is
      // dropped.
      out->emplace_back (name, v);
      Py_DECREF (item);
    }
  Py_XDECREF (iter);
  cleanup_run_to (mark);
}

static void
varobj_py_release (void *object)
{
  if (object == nullptr || !py_initialized)
    return;
  // Dropping a reference needs the interpreter lock but no architecture or language, so the full
  // py_env_enter is not used.
  PyGILState_STATE state = PyGILState_Ensure ();
  Py_DECREF ((PyObject *) object);
  PyGILState_Release (state);
}

// The entries are positional, so their order must follow the declaration of varobj_visualizer_ops.
const struct varobj_visualizer_ops py_varobj_visualizer_ops = {
  varobj_py_printer_for_value, varobj_py_evaluate_constructor,
  varobj_py_construct,	       varobj_py_string_form,
  varobj_py_display_hint,      varobj_py_has_children,
  varobj_py_children,	       varobj_py_release,
};
