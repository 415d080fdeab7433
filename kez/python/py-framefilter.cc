/* Backtraces through the frame filters of kez.frames: each frame
   decorator is printed through the structured output layer.  */
#include "python-internal.h"
#include "utils.h"
#include "ui-file.h"
#include "ui-out.h"
#include "frame.h"
#include "stack.h"
#include "symtab.h"
#include "symbol.h"
#include "findvar.h"
#include "minsyms.h"
#include "value.h"
#include "valprint.h"
#include "language.h"
#include "keztypes.h"
#include "kezarch.h"
#include "typeprint.h"
#include "annotate.h"
#include "source.h"

#include <set>

/* A Python call on a decorator; null with the error set on failure, or
   Py_None (new reference) when DECORATOR lacks METHOD.  */
static PyObject *
call_optional (PyObject *decorator, const char *method, bool *present)
{
  *present = PyObject_HasAttrString (decorator, method);
  if (!*present)
    Py_RETURN_NONE;
  return PyObject_CallMethod (decorator, method, nullptr);
}

/* The full name of the source file FILE_NAME that a decorator of FRAME
   gave: the frame's own file when it is that one, else the file of that
   name the symbol tables know, else the name as given.  */
static std::string
frame_file_full_name (struct stack_frame *frame, const char *file_name)
{
  std::string full = file_name;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    struct symtab_and_line sal = find_frame_sal (frame);
    struct symtab *symtab = sal.symtab;
    if (symtab == nullptr || strcmp (symtab->filename, file_name) != 0)
      symtab = lookup_symtab (file_name);
    if (symtab != nullptr)
      full = symtab_full_path (symtab);
  });
  return full;
}

/* Print VALUE into the field "value" the way MODE asks.  */
static void
print_value_field (struct ui_out *out, struct value *value,
		   const struct value_print_options *options, int mode,
		   int recurse, const struct language_descriptor *language)
{
  if (mode == NO_VALUES)
    return;
  if (mode == MI_PRINT_SIMPLE_VALUES)
    {
      struct type *type = check_typedef (value_type (value));
      if (TYPE_CODE (type) == TYPE_CODE_ARRAY
	  || TYPE_CODE (type) == TYPE_CODE_STRUCT
	  || TYPE_CODE (type) == TYPE_CODE_UNION)
	return;
    }
  struct ui_file *stream = membuf_stream_new ();
  struct cleanup *mark = cleanup_push_stream_delete (stream);
  value_print_with_language (value, stream, recurse, options, language);
  out_field_stream (out, "value", stream);
  cleanup_run_to (mark);
}

/* The name and value of the argument or local ITEM (a null value: read
   the symbol's from FRAME): false with the Python error set on
   failure.  */
static bool
extract_sym_value (PyObject *item, std::string *name, struct symbol **symbol,
		   struct value **value)
{
  *symbol = nullptr;
  *value = nullptr;
  PyObject *sym_obj = PyObject_CallMethod (item, "symbol", nullptr);
  if (sym_obj == nullptr)
    return false;
  if (py_text_check (sym_obj))
    {
      char *text = py_object_to_host_string (sym_obj);
      Py_DECREF (sym_obj);
      if (text == nullptr)
	return false;
      *name = text;
      mem_free (text);
    }
  else
    {
      *symbol = py_symbol_unwrap (sym_obj);
      Py_DECREF (sym_obj);
      if (*symbol == nullptr)
	{
	  PyErr_SetString (PyExc_RuntimeError,
			   "Unexpected value.  Expecting a kez.Symbol or a "
			   "Python string.");
	  return false;
	}
      *name = symbol_print_name (*symbol);
    }

  if (PyObject_HasAttrString (item, "value"))
    {
      PyObject *val_obj = PyObject_CallMethod (item, "value", nullptr);
      if (val_obj == nullptr)
	return false;
      if (val_obj != Py_None)
	{
	  *value = convert_value_from_python (val_obj);
	  Py_DECREF (val_obj);
	  if (*value == nullptr)
	    return false;
	  return true;
	}
      Py_DECREF (val_obj);
    }
  /* The value is read from the frame where it is printed.  */
  if (*symbol == nullptr)
    {
      PyErr_SetString (PyExc_RuntimeError, "No symbol or value provided.");
      return false;
    }
  return true;
}

/* Whether the machine interface lists SYMBOL among the arguments
   (IS_LOCALS false) or the locals of a frame: symbols of the classes
   that name storage, and of the kind asked for.  */
static bool
mi_lists_symbol (struct symbol *symbol, bool is_locals)
{
  switch (SYMBOL_CLASS (symbol))
    {
    case LOC_STATIC:
    case LOC_REGISTER:
    case LOC_ARG:
    case LOC_REF_ARG:
    case LOC_REGPARM_ADDR:
    case LOC_LOCAL:
    case LOC_COMPUTED:
      break;
    default:
      return false;
    }
  return (SYMBOL_IS_ARGUMENT (symbol) != 0) != is_locals;
}

/* The field "type": VALUE's type, typedefs stripped.  */
static void
print_type_field (struct ui_out *out, struct value *value)
{
  char *text = type_to_text (check_typedef (value_type (value)));
  out_field_string (out, "type", text != nullptr ? text : "");
  mem_free (text);
}

/* One argument of a frame line: NAME, and VALUE or the text of ERROR
   (ERROR null: none), as MODE asks; with MARKER the field "arg" says it
   is an argument.  */
static void
print_one_arg (struct ui_out *out, const std::string &name,
	       struct value *value, const std::string *error,
	       const struct value_print_options *options, int mode,
	       bool marker, const struct language_descriptor *language)
{
  bool mi = ui_out_is_mi_like_p (out);
  struct cleanup *tuple = nullptr;
  if (mi && (marker || mode != NO_VALUES))
    tuple = out_tuple_begin_scoped (out, nullptr);
  annotate_arg_begin ();
  out_field_string (out, "name", name.c_str ());
  annotate_arg_name_end ();
  out_text (out, "=");
  if (marker)
    out_field_int (out, "arg", 1);
  if (mode == MI_PRINT_SIMPLE_VALUES && value != nullptr)
    print_type_field (out, value);
  if (value != nullptr)
    annotate_arg_value (value_type (value));
  if (!mi || mode != NO_VALUES)
    {
      if (mode == NO_VALUES)
	out_field_string (out, "value", "...");
      else if (error != nullptr)
	out_field_string (
	  out, "value",
	  string_printf ("<error reading variable: %s>", error->c_str ())
	    .c_str ());
      else
	print_value_field (out, value, options, mode, 2, language);
    }
  if (tuple != nullptr)
    cleanup_run_to (tuple);
}

/* One argument that FRAME_ARG read from the frame.  */
static void
print_frame_arg (struct ui_out *out, const struct frame_argument &arg,
		 const struct value_print_options *options, int mode,
		 bool marker, const struct language_descriptor *language)
{
  print_one_arg (out, arg.display_name (), arg.val,
		 arg.has_error ? &arg.error : nullptr, options, mode, marker,
		 language);
}

/* Print the arguments (IS_LOCALS false) or locals of ITER; with MARKER
   (the machine interface's variable listing) each is a tuple, and
   arguments say they are.  */
static bool
enumerate_vars (PyObject *iter, struct ui_out *out, int mode, bool is_locals,
		int indent, bool marker, struct stack_frame *frame,
		const struct value_print_options *base_options)
{
  struct value_print_options options = *base_options;
  options.deref_refs = 1;
  if (mode == CLI_SCALAR_VALUES && !is_locals)
    options.summary = 1;
  bool mi = ui_out_is_mi_like_p (out);
  bool first = true;
  PyObject *item;
  while ((item = PyIter_Next (iter)) != nullptr)
    {
      std::string name;
      struct symbol *symbol;
      struct value *value;
      bool ok = extract_sym_value (item, &name, &symbol, &value);
      Py_DECREF (item);
      if (!ok)
	return false;
      if (mi && symbol != nullptr && !mi_lists_symbol (symbol, is_locals))
	continue;
      const struct language_descriptor *language
	= symbol != nullptr ? language_definition (SYMBOL_LANGUAGE (symbol))
			    : py_current_language;
      if (!py_guarded ([&] () {
	    if (!is_locals)
	      {
		if (!first)
		  out_text (out, ", ");
		if (value != nullptr)
		  print_one_arg (out, name, value, nullptr, &options, mode,
				 marker, language);
		else
		  {
		    /* The current value and, as "print entry-values"
			 asks, the value at entry.  */
		    struct frame_argument arg, entry;
		    arg.sym = entry.sym = symbol;
		    read_frame_arg (symbol, frame, &arg, &entry);
		    if (!arg.has_entry_kind_only ())
		      print_frame_arg (out, arg, &options, mode, marker,
				       language);
		    if (!entry.has_entry_kind_no ())
		      {
			if (!arg.has_entry_kind_only ())
			  {
			    out_text (out, ", ");
			    out_wrap_hint (out, "    ");
			  }
			print_frame_arg (out, entry, &options, mode, marker,
					 language);
		      }
		  }
		annotate_arg_end ();
		return;
	      }
	    if (value == nullptr)
	      value = read_var_value (symbol, frame);
	    struct cleanup *tuple = nullptr;
	    if (mi && (marker || mode != NO_VALUES))
	      tuple = out_tuple_begin_scoped (out, nullptr);
	    if (!mi)
	      out_spaces (out, 8 + 8 * indent);
	    out_field_string (out, "name", name.c_str ());
	    out_text (out, " = ");
	    if (mode == MI_PRINT_SIMPLE_VALUES)
	      print_type_field (out, value);
	    print_value_field (out, value, &options, mode,
			       mi ? 0 : 4 + 4 * indent, language);
	    out_text (out, "\n");
	    if (tuple != nullptr)
	      cleanup_run_to (tuple);
	  }))
	return false;
      first = false;
    }
  return !PyErr_Occurred ();
}

/* The iterator of what METHOD of DECORATOR gives, Py_None when there is
   nothing, or null on failure.  */
static PyObject *
get_iterator (PyObject *decorator, const char *method)
{
  bool present;
  PyObject *result = call_optional (decorator, method, &present);
  if (result == nullptr || result == Py_None)
    return result;
  PyObject *iter = PyObject_GetIter (result);
  Py_DECREF (result);
  return iter;
}

static enum ext_lang_bt_status
py_print_frame (PyObject *decorator, int flags, int mode, struct ui_out *out,
		int indent, std::set<void *> *levels)
{
  PyObject *frame_obj
    = PyObject_CallMethod (decorator, "inferior_frame", nullptr);
  if (frame_obj == nullptr)
    return EXT_LANG_BT_ERROR;
  struct stack_frame *frame = py_frame_find (frame_obj);
  Py_DECREF (frame_obj);
  if (frame == nullptr)
    {
      if (!PyErr_Occurred ())
	PyErr_SetString (PyExc_RuntimeError,
			 "FrameDecorator.inferior_frame: expecting a "
			 "kez.Frame.");
      return EXT_LANG_BT_ERROR;
    }
  struct value_print_options options;
  print_options_user (&options);
  struct kezarch *arch = nullptr;
  if (!py_guarded ([&] () { arch = frame_get_arch (frame); }))
    return EXT_LANG_BT_ERROR;

  /* The machine interface's listing of all variables: the arguments,
     then the locals, each saying whether it is an argument.  */
  if ((flags & PRINT_ARGS) && (flags & PRINT_LOCALS)
      && !(flags & PRINT_FRAME_INFO))
    {
      struct cleanup *list = out_list_begin_scoped (out, "variables");
      bool listed = true;
      for (int locals = 0; listed && locals < 2; locals++)
	{
	  PyObject *vars
	    = get_iterator (decorator, locals ? "frame_locals" : "frame_args");
	  if (vars == nullptr)
	    listed = false;
	  else
	    {
	      if (vars != Py_None)
		listed = enumerate_vars (vars, out, mode, locals, locals, true,
					 frame, &options);
	      Py_DECREF (vars);
	    }
	}
      cleanup_run_to (list);
      return listed ? EXT_LANG_BT_COMPLETED : EXT_LANG_BT_ERROR;
    }

  bool ok = true;
  struct cleanup *outer = nullptr;
  if ((flags & PRINT_FRAME_INFO)
      || ((flags & PRINT_ARGS) && !(flags & PRINT_LOCALS)))
    outer = out_tuple_begin_scoped (out, "frame");

  bool has_address = false;
  CORE_ADDR address = 0;
  if (flags & PRINT_FRAME_INFO)
    {
      if (indent > 0)
	out_spaces (out, 4 * indent);
      bool present;
      PyObject *addr = call_optional (decorator, "address", &present);
      if (addr == nullptr)
	ok = false;
      else if (addr != Py_None)
	{
	  address = PyLong_AsUnsignedLongLong (addr);
	  has_address = !PyErr_Occurred ();
	  ok = has_address;
	}
      Py_XDECREF (addr);
    }

  if (ok && (flags & PRINT_LEVEL) && (flags & (PRINT_FRAME_INFO | PRINT_ARGS)))
    {
      if (levels->count (frame) != 0)
	out_field_skip (out, "level");
      else
	{
	  levels->insert (frame);
	  int level = frame_level_of (frame);
	  out_text (out, "#");
	  out_field_int_aligned (out, 2, OUT_ALIGN_LEFT, "level", level);
	}
    }

  if (ok && (flags & PRINT_FRAME_INFO))
    {
      if (options.address_print && has_address)
	{
	  out_field_address (out, "addr", arch, address);
	  out_text (out, " in ");
	}
      bool present;
      PyObject *func = call_optional (decorator, "function", &present);
      std::string name;
      bool has_name = false;
      if (func == nullptr)
	ok = false;
      else if (py_text_check (func))
	{
	  char *text = py_object_to_host_string (func);
	  ok = text != nullptr;
	  if (ok)
	    {
	      name = text;
	      has_name = true;
	      mem_free (text);
	    }
	}
      else if (PyLong_Check (func))
	{
	  CORE_ADDR pc = PyLong_AsUnsignedLongLong (func);
	  struct bound_minimal_symbol msym = minsym_lookup_by_pc (pc);
	  if (msym.minsym != nullptr)
	    {
	      name = minsym_print_name (msym.minsym);
	      has_name = true;
	    }
	}
      else if (func != Py_None)
	{
	  PyErr_SetString (PyExc_RuntimeError,
			   "FrameDecorator.function: expecting a String, "
			   "integer or None.");
	  ok = false;
	}
      Py_XDECREF (func);
      if (ok)
	{
	  if (has_name)
	    out_field_string (out, "func", name.c_str ());
	  else
	    out_field_skip (out, "func");
	}
    }

  if (ok && (flags & PRINT_ARGS))
    {
      PyObject *args = get_iterator (decorator, "frame_args");
      if (args == nullptr)
	ok = false;
      else
	{
	  struct cleanup *list = out_list_begin_scoped (out, "args");
	  out_text (out, " (");
	  if (args != Py_None)
	    ok = enumerate_vars (args, out, mode, false, 0, false, frame,
				 &options);
	  out_text (out, ")");
	  cleanup_run_to (list);
	  Py_DECREF (args);
	}
    }

  if (ok && (flags & PRINT_FRAME_INFO))
    {
      bool present;
      PyObject *file = call_optional (decorator, "filename", &present);
      if (file == nullptr)
	ok = false;
      else if (file != Py_None)
	{
	  char *text = py_object_to_host_string (file);
	  ok = text != nullptr;
	  if (ok)
	    {
	      out_wrap_hint (out, "   ");
	      out_text (out, " at ");
	      out_field_string (out, "file", text);
	      if (ui_out_is_mi_like_p (out))
		out_field_string (out, "fullname",
				  frame_file_full_name (frame, text).c_str ());
	      mem_free (text);
	    }
	}
      Py_XDECREF (file);
      PyObject *line
	= ok ? call_optional (decorator, "line", &present) : nullptr;
      if (ok && line == nullptr)
	ok = false;
      else if (line != nullptr && line != Py_None)
	{
	  long number = PyLong_AsLong (line);
	  ok = !PyErr_Occurred ();
	  if (ok)
	    {
	      out_text (out, ":");
	      out_field_int (out, "line", (int) number);
	    }
	}
      Py_XDECREF (line);
    }

  if (ok && !ui_out_is_mi_like_p (out))
    out_text (out, "\n");

  if (ok && (flags & PRINT_LOCALS))
    {
      PyObject *locals = get_iterator (decorator, "frame_locals");
      if (locals == nullptr)
	ok = false;
      else
	{
	  struct cleanup *list = out_list_begin_scoped (out, "locals");
	  if (locals != Py_None)
	    ok = enumerate_vars (locals, out, mode, true, indent, false, frame,
				 &options);
	  cleanup_run_to (list);
	  Py_DECREF (locals);
	}
    }

  if (ok)
    {
      PyObject *elided = get_iterator (decorator, "elided");
      if (elided == nullptr)
	ok = false;
      else if (elided != Py_None)
	{
	  struct cleanup *list = out_list_begin_scoped (out, "children");
	  PyObject *child;
	  int child_indent = ui_out_is_mi_like_p (out) ? indent : indent + 1;
	  while (ok && (child = PyIter_Next (elided)) != nullptr)
	    {
	      ok = py_print_frame (child, flags, mode, out, child_indent,
				   levels)
		   != EXT_LANG_BT_ERROR;
	      Py_DECREF (child);
	    }
	  if (PyErr_Occurred ())
	    ok = false;
	  cleanup_run_to (list);
	  Py_DECREF (elided);
	}
      else
	Py_DECREF (elided);
    }

  if (outer != nullptr)
    cleanup_run_to (outer);
  return ok ? EXT_LANG_BT_COMPLETED : EXT_LANG_BT_ERROR;
}

enum ext_lang_bt_status
py_frame_filter_backtrace (const struct extension_language_defn *,
			   struct stack_frame *frame, int flags, int mode,
			   struct ui_out *out, int frame_low, int frame_high)
{
  if (!py_initialized)
    return EXT_LANG_BT_NO_FILTERS;
  struct kezarch *arch = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL,
			[&] () { arch = frame_get_arch (frame); });
  if (rec.reason < 0)
    return EXT_LANG_BT_NO_FILTERS;

  struct cleanup *mark = py_env_enter (arch, current_language);
  PyObject *iterable = nullptr;
  PyObject *frame_obj = frame_to_py_frame (frame);
  PyObject *module
    = frame_obj != nullptr ? PyImport_ImportModule ("kez.frames") : nullptr;
  PyObject *function
    = module != nullptr
	? PyObject_GetAttrString (module, "execute_frame_filters")
	: nullptr;
  if (function != nullptr)
    iterable = PyObject_CallFunction (function, "Oii", frame_obj, frame_low,
				      frame_high);
  Py_XDECREF (function);
  Py_XDECREF (module);
  Py_XDECREF (frame_obj);
  if (iterable == nullptr)
    {
      py_report_error ();
      cleanup_run_to (mark);
      return EXT_LANG_BT_NO_FILTERS;
    }
  if (iterable == Py_None)
    {
      Py_DECREF (iterable);
      cleanup_run_to (mark);
      return EXT_LANG_BT_NO_FILTERS;
    }
  PyObject *iter = PyObject_GetIter (iterable);
  Py_DECREF (iterable);
  if (iter == nullptr)
    {
      py_report_error ();
      cleanup_run_to (mark);
      return EXT_LANG_BT_NO_FILTERS;
    }
  cleanup_push_py_decref (iter);

  std::set<void *> levels;
  enum ext_lang_bt_status result = EXT_LANG_BT_ERROR;
  PyObject *item;
  while ((item = PyIter_Next (iter)) != nullptr)
    {
      result = py_print_frame (item, flags, mode, out, 0, &levels);
      Py_DECREF (item);
      if (result == EXT_LANG_BT_ERROR)
	py_report_error ();
    }
  if (PyErr_Occurred ())
    {
      py_report_error ();
      result = EXT_LANG_BT_ERROR;
    }
  cleanup_run_to (mark);
  return result;
}
