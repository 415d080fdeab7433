/* The embedded Python interpreter: start-up and shut-down, the built-in
   module _kez, the "python" and "python-interactive" commands, python
   control blocks, script files, error reporting under "set python
   print-stack", and Python's row of extension-language operations.  */
#include "python-internal.h"
#include "symtab.h"
#include "solib.h"
#include "linespec.h"
#include "auto-load.h"
#include "utils.h"
#include "cleanups.h"
#include "extension.h"
#include "init.h"
#include "top.h"
#include "ui-file.h"
#include "value.h"
#include "kezarch.h"
#include "language.h"
#include "objfiles.h"
#include "inferior.h"
#include "source.h"
#include "charset.h"
#include "keztypes.h"
#include "varobj.h"
#include "cli/cli-decode.h"
#include "cli/cli-script.h"
#include "command-execute.h"
#include "cli/cli-setshow.h"
#include "breakpoint.h"

#include <readline/tilde.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Runs Python inside the debugger and starts it on first demand. _initialize_python installs the
// commands, the settings and the hooks and marks a start as pending; the first call of
// py_available then has py_start bring up the interpreter, fill the module _kez and import the
// package kez if that is already due. Code that works with Python is bracketed by py_env_enter and
// the cleanup it pushes. Commands, control blocks and script files all run in the namespace of
// __main__, so names set by one are seen by the next.
int py_initialized;
PyObject *py_kez_module;
// Null until the package kez has been imported, and still null if that import fails. The type
// printers and the prompt hook therefore test it apart from py_initialized: the interpreter can be
// up with nothing but _kez.
PyObject *py_kez_package;
PyObject *py_exc_error;
PyObject *py_exc_memory_error;
PyObject *py_exc_kez_error;
// While Python code runs, this and py_current_language hold what was passed to the innermost
// py_env_enter; the cleanup puts the outer values back.
struct kezarch *py_current_arch;
const struct language_descriptor *py_current_language;
// Set by py_source_objfile_script while the script of an objfile runs, and null again afterwards.
struct objfile *py_current_objfile;

/* The attribute names the printing and command layers look up.  */
PyObject *py_name_to_string;
PyObject *py_name_children;
PyObject *py_name_display_hint;
static PyObject *py_name_doc;
PyObject *py_name_enabled;
static PyObject *py_name_value;

/* "set python print-stack".  */
static const char python_excp_none[] = "none";
static const char python_excp_full[] = "full";
static const char python_excp_message[] = "message";
// The null entry ends the list.
static const char *const python_excp_enums[] = {
  python_excp_none,
  python_excp_full,
  python_excp_message,
  nullptr,
};
// Compared by address in py_report_error, not by its text, so it must point at one of the three
// arrays above and not at an equal string elsewhere.
static const char *py_print_stack_mode = python_excp_message;

static struct cmd_list_element *set_python_commands;
static struct cmd_list_element *show_python_commands;

/* ------------------------------------------------------------------ */
/* Entering and leaving Python.  */

struct py_env
{
  // Handed back to ext_lang_restore_previous on leaving, so that nested entries unwind one level
  // at a time.
  struct active_ext_lang_state *previous_active;
  PyGILState_STATE state;
  // The architecture and language of the enclosing entry, not those passed to this one.
  struct kezarch *arch;
  const struct language_descriptor *language;
  // The Python error that was pending on entry, often all null. PyErr_Fetch hands its references
  // to this record and PyErr_Restore takes them back.
  PyObject *error_type, *error_value, *error_traceback;
};

// Undoes py_env_enter, and runs as a cleanup so that it also happens when a debugger error
// unwinds. An error that the bracketed code left pending is reported here first, because restoring
// the entry's error would discard it.
static void
py_env_leave (void *arg)
{
  struct py_env *env = (struct py_env *) arg;
  if (PyErr_Occurred ())
    {
      py_report_error ();
      emit_warning ("internal error: Unhandled Python exception");
    }
  PyErr_Restore (env->error_type, env->error_value, env->error_traceback);
  py_current_arch = env->arch;
  py_current_language = env->language;
  /* An interrupt that came while Python was active and that Python did
     not act on goes back to the debugger: Python's flag is not looked at
     once the interpreter lock is released.  The previous language is
     active again first, so that one coming meanwhile is not left in
     Python's flag for the next Python code to take.  */
  ext_lang_restore_previous (env->previous_active);
  bool interrupted = PyOS_InterruptOccurred () != 0;
  PyGILState_Release (env->state);
  if (interrupted)
    quit_flag_set ();
  mem_free (env);
}

// Brackets a use of Python: the caller ends it by running the cleanups back to the returned mark.
// Entries may nest, since each has its own record and PyGILState_Ensure can be called by a thread
// that already holds the lock. Raises a debugger error, with nothing allocated or changed by this
// call, when Python cannot be had.
struct cleanup *
py_env_enter (struct kezarch *arch, const struct language_descriptor *language)
{
  // Must come before the saving below: it may run py_start, which itself sets py_current_arch and
  // py_current_language.
  if (!py_available ())
    raise_error ("Python not initialized");
  struct py_env *env = (struct py_env *) mem_zalloc_checked (sizeof *env);
  env->previous_active
    = ext_lang_activate (get_ext_lang_defn (EXT_LANG_PYTHON));
  env->state = PyGILState_Ensure ();
  env->arch = py_current_arch;
  env->language = py_current_language;
  py_current_arch = arch;
  py_current_language = language;
  // Fetching also clears the error indicator, so the bracketed code begins with no error pending
  // and cannot mistake an older one for its own.
  PyErr_Fetch (&env->error_type, &env->error_value, &env->error_traceback);
  return cleanup_push (py_env_leave, env);
}

/* ------------------------------------------------------------------ */
/* Errors.  */

void
py_report_error (void)
{
  // In each mode the pending Python error is used up, so callers need not clear it. The
  // interpreter lock must be held.
  if (py_print_stack_mode == python_excp_none)
    {
      PyErr_Clear ();
      return;
    }
  if (py_print_stack_mode == python_excp_full)
    {
      PyErr_Print ();
      struct exception_record rec;
      // Output to the debugger's streams can raise a debugger error; it is caught and dropped so
      // that reporting one error does not throw another through the caller.
      catch_exceptions_run (&rec, EXC_MASK_ALL,
			    [] () { start_fresh_line (); });
      return;
    }

  PyObject *type, *value, *traceback;
  PyErr_Fetch (&type, &value, &traceback);
  // A fetched error may still have a bare value, such as a string, in place of an exception
  // object; normalising makes the value an instance of the type before its text is taken.
  PyErr_NormalizeException (&type, &value, &traceback);
  char *message = nullptr, *type_text = nullptr;
  if (type != nullptr)
    {
      // Both texts are made before any printing, so that the printing step below handles plain C
      // strings and calls no Python.
      message = py_error_text (type, value);
      type_text = py_str_copy (type);
    }
  // Working out the texts can fail and set an error of its own. The original error is held in the
  // three local variables, so this clears just such a second one.
  PyErr_Clear ();
  struct exception_record rec;
  // Caught here so that the strings and references below are released even if printing is cut
  // short. A null text, from a failed conversion or from there being no error at all, selects the
  // fixed message.
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    if (message == nullptr || type_text == nullptr)
      stream_printf_paged (stderr_stream,
			   "Error occurred computing Python errormessage.\n");
    else
      stream_printf_paged (stderr_stream, "Python Exception %s %s: \n",
			   type_text, message);
  });
  mem_free (message);
  mem_free (type_text);
  Py_XDECREF (type);
  Py_XDECREF (value);
  Py_XDECREF (traceback);
}

/* ------------------------------------------------------------------ */
/* Running code.  */

/* Run SOURCE (a string, or the open file STREAM named NAME) in the
   namespace of __main__; false with the Python error reported when it
   fails.  */
static bool
py_run_in_main (const char *source, FILE *stream, const char *name)
{
  // PyImport_AddModule and PyModule_GetDict return borrowed references, so neither is released
  // here.
  PyObject *main_module = PyImport_AddModule ("__main__");
  PyObject *dict
    = main_module != nullptr ? PyModule_GetDict (main_module) : nullptr;
  PyObject *result = nullptr;
  if (dict != nullptr)
    {
      if (stream != nullptr)
	{
	  // __file__ exists just while a script file runs. The name is decoded the way Python decodes
	  // file names, so that bytes outside the encoding still give a usable string.
	  PyObject *file_name = PyUnicode_DecodeFSDefault (name);
	  if (file_name != nullptr
	      && PyDict_SetItemString (dict, "__file__", file_name) == 0)
	    result = PyRun_FileExFlags (stream, name, Py_file_input, dict,
					dict, 0, nullptr);
	  Py_XDECREF (file_name);
	  // Looked up again rather than assumed, because the script shares this dictionary and may
	  // have deleted __file__ itself.
	  if (PyDict_GetItemString (dict, "__file__") != nullptr)
	    {
	      PyObject *type, *value, *traceback;
	      // The script's error is set aside while the dictionary is changed and put back
	      // afterwards, so that py_report_error below shows the failure of the script and not one
	      // from this tidying.
	      PyErr_Fetch (&type, &value, &traceback);
	      PyDict_DelItemString (dict, "__file__");
	      PyErr_Clear ();
	      PyErr_Restore (type, value, traceback);
	    }
	}
      else
	result
	  = PyRun_StringFlags (source, Py_file_input, dict, dict, nullptr);
    }
  // Also reached when __main__ or the file name could not be obtained, since result is then still
  // null.
  if (result == nullptr)
    {
      py_report_error ();
      return false;
    }
  // Code run as Py_file_input yields None on success, so the result says nothing beyond that there
  // was no error.
  Py_DECREF (result);
  return true;
}

void
py_run_file (const char *file)
{
  // The caller must already be inside py_env_enter. A file that cannot be opened raises a debugger
  // error, while a script that fails is reported by py_run_in_main and this function returns
  // normally.
  char *expanded = tilde_expand (file);
  struct cleanup *mark = cleanup_push_xfree (expanded);
  FILE *stream = fopen (expanded, "r");
  if (stream == nullptr)
    {
      // Builds the Python error from errno, so it must stay directly after the failed fopen:
      // another library call between them could change errno.
      PyErr_SetFromErrnoWithFilename (PyExc_OSError, expanded);
      py_report_error ();
      raise_error ("Error while opening file: %s", expanded);
    }
  // PyRun_FileExFlags is told not to close the stream, which leaves the closing to this cleanup,
  // whether the script succeeds or not.
  cleanup_push_file_close (stream);
  // Python is given the name as the caller wrote it, with any tilde, and so __file__ and
  // tracebacks show that form; the expanded name serves for opening.
  py_run_in_main (nullptr, stream, file);
  cleanup_run_to (mark);
}

// Turns a failure that py_run_in_main has already reported into a debugger error, so that the
// command as a whole fails. The caller's cleanups must undo its py_env_enter, as control does not
// come back to it.
static void
py_run_string_or_error (const char *code)
{
  if (!py_run_in_main (code, nullptr, nullptr))
    raise_error ("Error while executing Python code.");
}

// Accepts null and returns it, so callers test the result for both null and an empty string.
// Newlines are not skipped.
static char *
skip_blanks (char *arg)
{
  while (arg != nullptr && (*arg == ' ' || *arg == '\t'))
    arg++;
  return arg;
}

static void
python_command (char *arg, int)
{
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  arg = skip_blanks (arg);
  if (arg != nullptr && *arg != '\0')
    py_run_string_or_error (arg);
  else
    {
      // With no argument, a python control block is built and executed in place of a single line
      // of code.
      struct command_line *block = control_command_build (control_python, "");
      struct cleanup *lines = cleanup_push_free_command_lines (&block);
      control_command_run_untraced (block);
      cleanup_run_to (lines);
    }
  cleanup_run_to (mark);
}

// Joins the lines of a block into one source text and runs it as a whole, so that indented suites
// and definitions can span lines. The lines "if x:" and "  f()" become "if x:\n  f()\n".
static void
py_eval_control_command (const struct extension_language_defn *,
			 struct command_line *cmd)
{
  // Checked before Python is entered, so a malformed block does not start the interpreter.
  if (cmd->body_count != 1)
    raise_error ("Invalid \"python\" block structure.");
  std::string code;
  for (struct command_line *line = cmd->bodies[0]; line != nullptr;
       line = line->next)
    {
      // A line without text still adds its newline, which keeps the line numbers in Python's
      // messages in step with the block.
      code += line->text != nullptr ? line->text : "";
      code += "\n";
    }
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  py_run_string_or_error (code.c_str ());
  cleanup_run_to (mark);
}

// With an argument it runs one interactive statement, otherwise a prompt on standard input until
// end of file. Either way a failure ends in a debugger error.
static void
python_interactive_command (char *arg, int)
{
  arg = skip_blanks (arg);
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  int err;
  if (arg != nullptr && *arg != '\0')
    {
      // Py_single_input parses one statement as typed at a prompt, which is what prints the value
      // of an expression: "2 + 3" prints 5, where Py_file_input would print nothing. The added
      // newline ends the statement for the parser.
      std::string code = std::string (arg) + "\n";
      PyObject *main_module = PyImport_AddModule ("__main__");
      PyObject *dict
	= main_module != nullptr ? PyModule_GetDict (main_module) : nullptr;
      PyObject *result = nullptr;
      if (dict != nullptr)
	result = PyRun_StringFlags (code.c_str (), Py_single_input, dict, dict,
				    nullptr);
      // True as well when __main__ could not be reached, as nothing was run then.
      err = result == nullptr;
      Py_XDECREF (result);
    }
  else
    {
      err = PyRun_InteractiveLoop (stdin, "<stdin>");
      command_no_repeat ();
    }
  if (err)
    {
      py_report_error ();
      raise_error ("Error while executing Python code.");
    }
  cleanup_run_to (mark);
}

/* ------------------------------------------------------------------ */
/* The script operations.  */

static void
py_source_script (const struct extension_language_defn *, FILE *,
		  const char *file)
{
  // The stream passed in is not used: py_run_file opens the script again by its name.
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  py_run_file (file);
  cleanup_run_to (mark);
}

// The argument is ignored and null is stored, not an earlier objfile.
static void
py_clear_current_objfile (void *)
{
  py_current_objfile = nullptr;
}

static void
py_source_objfile_script (const struct extension_language_defn *,
			  struct objfile *objfile, FILE *, const char *file)
{
  // Python sees the objfile's own architecture during the script, which may differ from the
  // current one.
  struct cleanup *mark
    = py_env_enter (objfile_arch (objfile), current_language);
  py_current_objfile = objfile;
  // Pushed after the entry cleanup and so run before it: the objfile is cleared while Python is
  // still entered, also when py_run_file raises an error because the file cannot be opened.
  cleanup_push (py_clear_current_objfile, nullptr);
  py_run_file (file);
  cleanup_run_to (mark);
}

static int
py_auto_load_enabled (const struct extension_language_defn *)
{
  return auto_load_python_scripts;
}

// Filled by position, so the order must follow the members of ext_lang_script_ops.
const struct ext_lang_script_ops python_extension_script_ops = {
  py_source_script,
  py_source_objfile_script,
  py_auto_load_enabled,
};

/* ------------------------------------------------------------------ */
/* The extension-language operations.  */

static std::string
py_package_directory (void)
{
  // A data directory given explicitly wins over any search, and without a program path there is
  // nothing to search from.
  if (data_directory_given || program_path == nullptr)
    return std::string (data_directory) + "/python";
  std::string bindir = program_path;
  size_t slash = bindir.rfind ('/');
  // A program path without a slash gives ".", the current directory.
  bindir = slash == std::string::npos ? "." : bindir.substr (0, slash);
  const char *candidates[]
    = { "/python", "/../share/kez/python", "/../python" };
  // The first directory that holds kez/__init__.py is taken. For a program /opt/k/bin/kez these
  // are /opt/k/bin/python, then /opt/k/bin/../share/kez/python, then /opt/k/bin/../python; if none
  // fits, the data directory is used although it has not been checked.
  for (const char *c : candidates)
    {
      std::string dir = bindir + c;
      struct stat st;
      if (stat ((dir + "/kez/__init__.py").c_str (), &st) == 0)
	return dir;
    }
  return std::string (data_directory) + "/python";
}

/* Set by the module initialiser until the interpreter is started (or
   fails to start) at its first use; the package directory that the
   finishing step of start-up found, and whether it has been reached.  */
static bool py_start_pending;
static std::string py_pending_package_directory;
// Lets start-up finish in either order: if py_finish_init comes while the start is still pending,
// it sets this and py_start does the import; if the interpreter is already up, py_finish_init
// imports at once.
static bool py_package_due;

/* Put the package directory DIR first on Python's path and import the
   package kez into __main__.  */
static void
py_import_package (const std::string &dir)
{
  // Needs py_initialized to be set already, because py_env_enter raises an error when Python is
  // not available.
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  // import_failed means that the package itself would not load, which gets advice about the data
  // directory; failed covers the other steps, which get the internal-error warning.
  bool failed = false, import_failed = false;

  PyObject *sys_path = PySys_GetObject ("path");
  // A sys.path that is missing or is no list is replaced by an empty one, so that the insertion
  // below has a list to work on.
  if (sys_path == nullptr || !PyList_Check (sys_path))
    {
      PyObject *empty = PyList_New (0);
      if (empty != nullptr)
	PySys_SetObject ("path", empty);
      // PySys_SetObject keeps a reference of its own, so ours is dropped and the list is read back
      // as a borrowed one.
      Py_XDECREF (empty);
      sys_path = PySys_GetObject ("path");
    }
  PyObject *dir_text = nullptr;
  if (sys_path == nullptr
      || (dir_text = py_host_string (dir.c_str ())) == nullptr
      || PyList_Insert (sys_path, 0, dir_text) != 0)
    failed = true;
  Py_XDECREF (dir_text);

  PyObject *main_module = failed ? nullptr : PyImport_AddModule ("__main__");
  if (!failed && main_module == nullptr)
    failed = true;
  if (!failed)
    {
      // The path must be in place before this import, and the directory goes in at index 0 so that
      // a package named kez elsewhere on the path does not come first.
      py_kez_package = PyImport_ImportModule ("kez");
      if (py_kez_package == nullptr)
	import_failed = true;
      else if (py_module_add (main_module, "kez", py_kez_package) < 0)
	failed = true;
    }
  if (import_failed)
    {
      py_report_error ();
      emit_warning ("\nCould not load the Python kez module from `%s'.\n"
		    "Limited Python support is available from the _kez "
		    "module.\nSuggest passing "
		    "--data-directory=/path/to/kez/data-directory.\n",
		    dir.c_str ());
    }
  else if (failed)
    {
      py_report_error ();
      emit_warning ("internal error: Unhandled Python exception");
    }
  cleanup_run_to (mark);
}

// Has three outcomes. While the start is pending, the directory is worked out now and stored, so a
// later change of data_directory does not affect it. If the interpreter could not be started,
// nothing is done. If it is running, the package is imported here.
static void
py_finish_init (const struct extension_language_defn *)
{
  if (py_start_pending)
    {
      py_pending_package_directory = py_package_directory ();
      py_package_due = true;
      return;
    }
  if (!py_initialized)
    return;
  py_import_package (py_package_directory ());
}

/* Python counts as initialised from start-up on: it starts as soon as
   anything asks it for something.  */
static int
py_initialized_p (const struct extension_language_defn *)
{
  return py_initialized || py_start_pending;
}

// Tests py_initialized and not py_available, so printing a type does not start the interpreter. In
// that case printers is left as it was.
static void
py_start_type_printers (const struct extension_language_defn *,
			struct ext_lang_type_printers *printers)
{
  /* The recognizers live in the kez package.  */
  if (!py_initialized || py_kez_package == nullptr)
    return;
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  PyObject *module = PyImport_ImportModule ("kez.types");
  PyObject *result = nullptr;
  if (module != nullptr)
    {
      PyObject *fn = PyObject_GetAttrString (module, "get_type_recognizers");
      if (fn != nullptr)
	result = PyObject_CallNoArgs (fn);
      Py_XDECREF (fn);
      Py_DECREF (module);
    }
  if (result == nullptr)
    py_report_error ();
  // The reference passes to printers and is held until py_free_type_printers drops it. After a
  // failure null is stored, which the two functions below take to mean that there are no
  // recognizers.
  printers->py_type_printers = result;
  cleanup_run_to (mark);
}

// EXT_LANG_RC_OK is returned only together with a non-null string in *result_out; EXT_LANG_RC_NOP
// means that there were no recognizers to ask.
static enum ext_lang_rc
py_apply_type_printers (const struct extension_language_defn *,
			const struct ext_lang_type_printers *printers,
			struct type *type, char **result_out)
{
  if (printers == nullptr || printers->py_type_printers == nullptr
      || !py_initialized)
    return EXT_LANG_RC_NOP;
  PyObject *state = (PyObject *) printers->py_type_printers;
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  enum ext_lang_rc rc = EXT_LANG_RC_ERROR;
  // Each step is skipped once an earlier one has given null, so the single test of result below
  // catches a failure at any point and the releases at the end suit every path.
  PyObject *type_obj = type_to_py_type (type);
  PyObject *module = type_obj ? PyImport_ImportModule ("kez.types") : nullptr;
  PyObject *fn = module
		   ? PyObject_GetAttrString (module, "apply_type_recognizers")
		   : nullptr;
  PyObject *result
    = fn ? PyObject_CallFunctionObjArgs (fn, state, type_obj, nullptr)
	 : nullptr;
  if (result == nullptr)
    py_report_error ();
  else if (result != Py_None)
    {
      *result_out = py_object_to_host_string (result);
      if (*result_out == nullptr)
	py_report_error ();
      else
	rc = EXT_LANG_RC_OK;
    }
  Py_XDECREF (result);
  Py_XDECREF (fn);
  Py_XDECREF (module);
  Py_XDECREF (type_obj);
  cleanup_run_to (mark);
  return rc;
}

// Python must be entered even for this, since dropping the last reference can run Python code and
// needs the interpreter lock.
static void
py_free_type_printers (const struct extension_language_defn *,
		       struct ext_lang_type_printers *printers)
{
  if (printers == nullptr || printers->py_type_printers == nullptr
      || !py_initialized)
    return;
  PyObject *state = (PyObject *) printers->py_type_printers;
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  Py_DECREF (state);
  // Makes a second call on the same printers do nothing instead of dropping the reference twice.
  printers->py_type_printers = nullptr;
  cleanup_run_to (mark);
}

static void
py_preserve_values (const struct extension_language_defn *,
		    struct objfile *objfile, struct htab *copied_types)
{
  if (!py_initialized)
    return;
  py_values_preserve (objfile, copied_types);
}

/* Python's interrupt flag is only looked at while Python holds the
   thread (the interpreter lock), that is while Python is active.  */
static bool
py_may_touch_interrupt_flag (void)
{
  // The order matters: the lock is not asked about until start-up has set py_initialized, so the
  // flag is left alone while the interpreter is being started.
  return py_initialized && PyGILState_Check ();
}

static void
py_clear_quit_flag (const struct extension_language_defn *)
{
  // PyOS_InterruptOccurred clears the flag as it reads it, so calling it and ignoring the answer
  // is the clearing.
  if (py_may_touch_interrupt_flag ())
    PyOS_InterruptOccurred ();
}

// Makes Python behave as if SIGINT had arrived, without needing the interpreter lock, so there is
// no test of the lock as in the two functions beside it. The effect depends on Python's handler
// not being an ignored one, which py_take_interrupts sees to.
static void
py_set_quit_flag (const struct extension_language_defn *)
{
  PyErr_SetInterrupt ();
}

// Reading uses the request up: a caller that gets a nonzero answer has to act on it, as asking
// again gives 0 until the next interrupt.
static int
py_check_quit_flag (const struct extension_language_defn *)
{
  if (!py_may_touch_interrupt_flag ())
    return 0;
  return PyOS_InterruptOccurred ();
}

static enum ext_lang_rc
py_before_prompt_hook (const struct extension_language_defn *,
		       const char *current_prompt)
{
  if (!py_initialized)
    return EXT_LANG_RC_NOP;
  struct cleanup *mark = py_env_enter (current_arch (), current_language);
  // Stays EXT_LANG_RC_NOP when there is no hook, when prompt_hook is not callable or when the hook
  // returns None. EXT_LANG_RC_OK means that the prompt was replaced.
  enum ext_lang_rc rc = EXT_LANG_RC_NOP;
  if (py_kez_package != nullptr
      && PyObject_HasAttrString (py_kez_package, "prompt_hook"))
    {
      PyObject *hook = PyObject_GetAttrString (py_kez_package, "prompt_hook");
      if (hook == nullptr)
	{
	  py_report_error ();
	  rc = EXT_LANG_RC_ERROR;
	}
      else
	{
	  if (PyCallable_Check (hook))
	    {
	      // From here on a null result stands for failure with a Python error set. The later
	      // checks turn their own failures into that form with Py_CLEAR, so one place below
	      // reports them all.
	      PyObject *result = nullptr;
	      PyObject *prompt = py_host_string (current_prompt);
	      if (prompt != nullptr)
		result = PyObject_CallOneArg (hook, prompt);
	      Py_XDECREF (prompt);
	      char *text = nullptr;
	      if (result != nullptr && result != Py_None
		  && !PyUnicode_Check (result))
		{
		  // A hook that returns 5, for example, ends here: the error is set, the result is
		  // dropped, and the prompt stays as it is.
		  PyErr_SetString (PyExc_RuntimeError,
				   "Return from prompt_hook must be either a "
				   "Python string, or None");
		  Py_CLEAR (result);
		}
	      else if (result != nullptr && result != Py_None)
		{
		  text = py_object_to_host_string (result);
		  if (text == nullptr)
		    Py_CLEAR (result);
		}
	      if (result == nullptr)
		{
		  py_report_error ();
		  rc = EXT_LANG_RC_ERROR;
		}
	      else if (text != nullptr)
		{
		  prompt_set (text);
		  rc = EXT_LANG_RC_OK;
		}
	      mem_free (text);
	      Py_XDECREF (result);
	    }
	  Py_DECREF (hook);
	}
    }
  cleanup_run_to (mark);
  return rc;
}

// Also filled by position; its order must follow the members of ext_lang_ops.
const struct ext_lang_ops python_extension_ops = {
  py_finish_init,
  py_initialized_p,
  py_eval_control_command,
  py_start_type_printers,
  py_apply_type_printers,
  py_free_type_printers,
  py_value_pretty_print,
  py_frame_filter_backtrace,
  py_preserve_values,
  py_breakpoint_has_stop,
  py_breakpoint_stop_check,
  py_clear_quit_flag,
  py_set_quit_flag,
  py_check_quit_flag,
  py_before_prompt_hook,
  py_clone_xmethod_worker_data,
  py_free_xmethod_worker_data,
  py_get_matching_xmethod_workers,
  py_get_xmethod_arg_types,
  py_xmethod_invoke,
};

/* ------------------------------------------------------------------ */
/* Module functions that belong to no object type.  */

static PyObject *
py_execute (PyObject *, PyObject *args, PyObject *kw)
{
  const char *command;
  PyObject *from_tty_obj = nullptr, *to_string_obj = nullptr;
  static const char *keywords[]
    = { "command", "from_tty", "to_string", nullptr };
  // The two options must be real booleans: O! checks the type, so passing 1 for to_string raises
  // TypeError. The command pointer is borrowed from the argument and stays valid during the call.
  if (!PyArg_ParseTupleAndKeywords (args, kw, "s|O!O!", (char **) keywords,
				    &command, &PyBool_Type, &from_tty_obj,
				    &PyBool_Type, &to_string_obj))
    return nullptr;
  int from_tty = from_tty_obj != nullptr && PyObject_IsTrue (from_tty_obj);
  int to_string = to_string_obj != nullptr && PyObject_IsTrue (to_string_obj);
  char *output = nullptr;
  // Errors of the debugger must not pass through Python's own frames; py_guarded gives false
  // instead, and returning null then tells Python that the call failed.
  if (!py_guarded ([&] () {
	// The command functions get a writable copy, as the text behind command belongs to the Python
	// string and must not be changed.
	char *copy = mem_strdup (command);
	struct cleanup *mark = cleanup_push_xfree (copy);
	command_repeat_suppress ();
	if (to_string)
	  output = command_run_to_string (copy, from_tty);
	else
	  run_command_line (copy, from_tty);
	cleanup_run_to (mark);
	run_breakpoint_commands ();
      }))
    {
      // Output may already be there when a later step fails, for instance running the breakpoint
      // commands, so it is freed on this path too.
      mem_free (output);
      return nullptr;
    }
  // A command run with to_string that gave no output returns an empty string, so the caller gets a
  // string in both cases; without to_string the result is None.
  if (output == nullptr)
    {
      if (to_string)
	return PyUnicode_FromString ("");
      Py_RETURN_NONE;
    }
  PyObject *result = py_host_string (output);
  mem_free (output);
  return result;
}

// The numbers match the constants STDOUT, STDERR and STDLOG that py_add_constants defines. Any
// other value, 7 for instance, selects standard output and is not an error.
static struct ui_file *
py_stream (int stream)
{
  switch (stream)
    {
    case 1:
      return stderr_stream;
    case 2:
      return stdlog_stream;
    default:
      return stdout_stream;
    }
}

static PyObject *
py_write (PyObject *, PyObject *args, PyObject *kw)
{
  const char *text;
  int stream = 0;
  static const char *keywords[] = { "text", "stream", nullptr };
  if (!PyArg_ParseTupleAndKeywords (args, kw, "s|i", (char **) keywords, &text,
				    &stream))
    return nullptr;
  // The text goes through "%s" so that a percent sign in it is printed as it stands. Writing to a
  // paged stream can raise a debugger error, hence the guard.
  if (!py_guarded (
	[&] () { stream_printf_paged (py_stream (stream), "%s", text); }))
    return nullptr;
  Py_RETURN_NONE;
}

static PyObject *
py_flush (PyObject *, PyObject *args, PyObject *kw)
{
  int stream = 0;
  static const char *keywords[] = { "stream", nullptr };
  if (!PyArg_ParseTupleAndKeywords (args, kw, "|i", (char **) keywords,
				    &stream))
    return nullptr;
  stream_flush (py_stream (stream));
  Py_RETURN_NONE;
}

static PyObject *
py_target_charset (PyObject *, PyObject *)
{
  // Uses the architecture of the innermost py_env_enter, so a script of an objfile gets the answer
  // for that objfile's architecture.
  return py_host_string (current_target_charset (py_current_arch));
}

static PyObject *
py_target_wide_charset (PyObject *, PyObject *)
{
  return py_host_string (current_target_wide_charset (py_current_arch));
}

static PyObject *
py_string_to_argv (PyObject *, PyObject *args)
{
  const char *text;
  if (!PyArg_ParseTuple (args, "s", &text))
    return nullptr;
  PyObject *list = PyList_New (0);
  // An empty string gives an empty list without being split; a list that could not be made returns
  // null with its error set.
  if (list == nullptr || *text == '\0')
    return list;
  char **argv = nullptr;
  if (!py_guarded ([&] () { argv = split_args_checked (text); }))
    {
      Py_DECREF (list);
      return nullptr;
    }
  for (int i = 0; argv != nullptr && argv[i] != nullptr; i++)
    {
      PyObject *word = py_host_string (argv[i]);
      if (word == nullptr || PyList_Append (list, word) < 0)
	{
	  // Clearing the list makes the function return null, with the error already set. The break
	  // leaves the loop but not the function, so the words are still freed below.
	  Py_XDECREF (word);
	  Py_CLEAR (list);
	  break;
	}
      // PyList_Append takes its own reference, so the one from py_host_string is released here.
      Py_DECREF (word);
    }
  // Starts again from the first word, since the loop above may have stopped early.
  for (int i = 0; argv != nullptr && argv[i] != nullptr; i++)
    mem_free (argv[i]);
  mem_free (argv);
  return list;
}

static PyObject *
py_solib_name (PyObject *, PyObject *args)
{
  long long pc;
  if (!PyArg_ParseTuple (args, "L", &pc))
    return nullptr;
  // Tells two cases apart: a failed lookup returns null as an error, while an address for which no
  // name is found gives None.
  const char *name = nullptr;
  if (!py_guarded ([&] () {
	name = solib_name_at_address (current_program_space, (CORE_ADDR) pc);
      }))
    return nullptr;
  if (name == nullptr)
    Py_RETURN_NONE;
  return py_host_string (name);
}

static PyObject *
py_decode_line (PyObject *, PyObject *args)
{
  const char *arg = nullptr;
  if (!PyArg_ParseTuple (args, "|s", &arg))
    return nullptr;
  // Starts out empty so that the cleanup and the tests below are valid even if the guarded step
  // fails before filling it.
  struct symtabs_and_lines sals = { nullptr, 0 };
  // Declared outside the guarded step because rest points into it and is read after that step has
  // ended.
  std::string copy = arg != nullptr ? arg : "";
  const char *rest = nullptr;
  bool ok = py_guarded ([&] () {
    if (arg != nullptr)
      {
	const char *cursor = copy.c_str ();
	decode_line_with_default (&sals, &cursor, 0, nullptr, 0);
	rest = cursor;
      }
    else
      {
	// Without an argument the current source position is used: one zeroed entry is made and just
	// its program space, symtab and line are filled. rest stays null, so the first element of the
	// result is None.
	default_source_location_select ();
	struct source_location where = current_source_location ();
	sals.sals = (struct symtab_and_line *) mem_zalloc_checked (
	  sizeof (struct symtab_and_line));
	sals.sals[0].pspace = where.pspace;
	sals.sals[0].symtab = where.symtab;
	sals.sals[0].line = where.line;
	sals.nelts = 1;
      }
  });
  // Takes charge of the array from either branch, and also when the guarded step failed.
  struct cleanup *mark = cleanup_push (mem_free, sals.sals);
  PyObject *result = nullptr;
  PyObject *locations = nullptr;
  if (ok)
    {
      if (sals.nelts > 0)
	{
	  locations = PyTuple_New (sals.nelts);
	  for (int i = 0; locations != nullptr && i < sals.nelts; i++)
	    {
	      PyObject *sal = sal_to_py_sal (sals.sals[i]);
	      // Py_CLEAR also ends the loop through its condition. Slots not yet filled are null,
	      // which a tuple accepts when it is freed.
	      if (sal == nullptr)
		Py_CLEAR (locations);
	      else
		PyTuple_SET_ITEM (locations, i, sal);
	    }
	}
      else
	{
	  locations = Py_None;
	  Py_INCREF (locations);
	}
    }
  if (locations != nullptr)
    {
      PyObject *unparsed;
      // For a remainder "  if x > 1" the blanks are passed over and "if x > 1" is returned; a
      // remainder of blanks alone counts as fully parsed and gives None.
      while (rest != nullptr && (*rest == ' ' || *rest == '\t'))
	rest++;
      if (rest != nullptr && *rest != '\0')
	unparsed = py_host_string (rest);
      else
	{
	  unparsed = Py_None;
	  Py_INCREF (unparsed);
	}
      if (unparsed != nullptr)
	result = PyTuple_Pack (2, unparsed, locations);
      // PyTuple_Pack takes references of its own, unlike PyTuple_SET_ITEM above, so both parts are
      // released here.
      Py_XDECREF (unparsed);
      Py_DECREF (locations);
    }
  cleanup_run_to (mark);
  return result;
}

// The flags must agree with the signature of the function: the entries with METH_KEYWORDS take a
// third argument and go through PY_KW_FUNCTION to fit the table's type. The null entry ends the
// table.
static PyMethodDef py_kez_methods[] = {
  { "history", py_history, METH_VARARGS, "Get a value from history" },
  { "execute", PY_KW_FUNCTION (py_execute), METH_VARARGS | METH_KEYWORDS,
    "execute (command [, from_tty] [, to_string]) -> [String]\n"
    "Evaluate command, a string, as a kez CLI command.  Optionally returns\n"
    "a Python String containing the output of the command if to_string is\n"
    "set to True." },
  { "parameter", py_parameter, METH_VARARGS,
    "Return a kez parameter's value" },
  { "breakpoints", py_breakpoints, METH_NOARGS,
    "Return a tuple of all breakpoint objects" },
  { "current_progspace", py_current_progspace, METH_NOARGS,
    "Return the current Progspace." },
  { "progspaces", py_progspaces, METH_NOARGS,
    "Return a sequence of all progspaces." },
  { "current_objfile", py_current_objfile_get, METH_NOARGS,
    "Return the current Objfile being loaded, or None." },
  { "objfiles", py_objfiles, METH_NOARGS,
    "Return a sequence of all loaded objfiles." },
  { "newest_frame", py_newest_frame, METH_NOARGS,
    "newest_frame () -> kez.Frame.\nReturn the newest frame object." },
  { "selected_frame", py_selected_frame, METH_NOARGS,
    "selected_frame () -> kez.Frame.\nReturn the selected frame object." },
  { "frame_stop_reason_string", py_frame_stop_reason_string, METH_VARARGS,
    "stop_reason_string (Integer) -> String.\n"
    "Return a string explaining unwind stop reason." },
  { "lookup_type", PY_KW_FUNCTION (py_lookup_type),
    METH_VARARGS | METH_KEYWORDS,
    "lookup_type (name [, block]) -> type\n"
    "Return a Type corresponding to the given name." },
  { "lookup_symbol", PY_KW_FUNCTION (py_lookup_symbol),
    METH_VARARGS | METH_KEYWORDS,
    "lookup_symbol (name [, block] [, domain]) -> (symbol, is_field_of_this)\n"
    "Return a tuple with the symbol corresponding to the given name (or "
    "None) and\na boolean indicating if name is a field of the current "
    "implied argument\n`this' (when the current language is "
    "object-oriented)." },
  { "lookup_global_symbol", PY_KW_FUNCTION (py_lookup_global_symbol),
    METH_VARARGS | METH_KEYWORDS,
    "lookup_global_symbol (name [, domain]) -> symbol\n"
    "Return the symbol corresponding to the given name (or None)." },
  { "block_for_pc", py_block_for_pc, METH_VARARGS,
    "Return the block containing the given pc value, or None." },
  { "solib_name", py_solib_name, METH_VARARGS,
    "solib_name (Long) -> String.\n"
    "Return the name of the shared library holding a given address, or "
    "None." },
  { "decode_line", py_decode_line, METH_VARARGS,
    "decode_line (String) -> Tuple.  Decode a string argument the way\n"
    "that 'break' or 'edit' does.  Return a tuple containing two elements.\n"
    "The first element contains any unparsed portion of the String "
    "parameter\n(or None if the string was fully parsed).  The second "
    "element contains\na tuple that contains all the locations that match, "
    "represented as\nkez.Symtab_and_line objects (or None)." },
  { "parse_and_eval", py_parse_and_eval, METH_VARARGS,
    "parse_and_eval (String) -> Value.\n"
    "Parse String as an expression, evaluate it, and return the result as "
    "a Value." },
  { "find_pc_line", py_find_pc_line, METH_VARARGS,
    "find_pc_line (pc) -> Symtab_and_line.\n"
    "Return the kez.Symtab_and_line object corresponding to the pc value." },
  { "post_event", py_post_event, METH_VARARGS,
    "Post an event into kez's event loop." },
  { "target_charset", py_target_charset, METH_NOARGS,
    "target_charset () -> string.\n"
    "Return the name of the current target charset." },
  { "target_wide_charset", py_target_wide_charset, METH_NOARGS,
    "target_wide_charset () -> string.\n"
    "Return the name of the current target wide charset." },
  { "string_to_argv", py_string_to_argv, METH_VARARGS,
    "string_to_argv (String) -> Array.\n"
    "Parse String and return an argv-like array.\n"
    "Arguments are separate by spaces and may be quoted." },
  { "write", PY_KW_FUNCTION (py_write), METH_VARARGS | METH_KEYWORDS,
    "Write a string using kez's filtered stream." },
  { "flush", PY_KW_FUNCTION (py_flush), METH_VARARGS | METH_KEYWORDS,
    "Flush kez's filtered stdout stream." },
  { "selected_thread", py_selected_thread, METH_NOARGS,
    "selected_thread () -> kez.InferiorThread.\n"
    "Return the selected thread object." },
  { "selected_inferior", py_selected_inferior, METH_NOARGS,
    "selected_inferior () -> kez.Inferior.\n"
    "Return the selected inferior object." },
  { "default_visualizer", py_default_visualizer, METH_VARARGS,
    "Find the default visualizer for a Value." },
  { "inferiors", py_inferiors, METH_NOARGS,
    "inferiors () -> (kez.Inferior, ...).\n"
    "Return a tuple containing all inferiors." },
  { nullptr, nullptr, 0, nullptr },
};

// The size of -1 tells Python that the module keeps its state in C globals, as this one does, and
// so does not support sub-interpreters.
static struct PyModuleDef py_kez_module_def = {
  PyModuleDef_HEAD_INIT,
  "_kez",
  nullptr,
  -1,
  py_kez_methods,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
};

// Called by Python when _kez is first imported, because py_start_interpreter has entered it in the
// table of built-in modules. The import takes over the returned reference, so an extra one is made
// for py_kez_module. If creation fails, null is passed on with the error set.
static PyObject *
py_kez_module_init (void)
{
  py_kez_module = PyModule_Create2 (&py_kez_module_def, 1013);
  Py_XINCREF (py_kez_module);
  return py_kez_module;
}

/* ------------------------------------------------------------------ */
/* Commands and start-up.  */

static void
set_python (char *, int)
{
  print_cmd_help_list (set_python_commands, "set python ", COMMAND_NONE,
		       stdout_stream);
}

static void
show_python (char *, int from_tty)
{
  print_show_list (show_python_commands, from_tty, "");
}

// Does nothing if Python was never started, so a session that did not use it pays nothing at exit.
static void
py_finalize (void *)
{
  if (!py_initialized)
    return;
  struct active_ext_lang_state *previous
    = ext_lang_activate (get_ext_lang_defn (EXT_LANG_PYTHON));
  // Has no matching release, because Py_Finalize destroys the thread state that would be released.
  PyGILState_Ensure ();
  py_current_arch = target_kezarch ();
  py_current_language = current_language;
  // Cleared before Py_Finalize, which can run destructors: operations that test the flag then stay
  // out, and py_env_enter refuses to enter an interpreter that is being taken down.
  py_initialized = 0;
  Py_Finalize ();
  ext_lang_restore_previous (previous);
}

// Returns -1 with the Python error still set, for py_start to report.
static int
py_add_constants (void)
{
  static const struct
  {
    const char *name;
    const char *value;
  } strings[] = {
    { "VERSION", "7.8" },
    { "HOST_CONFIG", "x86_64-w64-mingw32" },
    { "TARGET_CONFIG", "x86_64-w64-mingw32" },
  };
  for (const auto &s : strings)
    if (PyModule_AddStringConstant (py_kez_module, s.name, s.value) < 0)
      return -1;
  // These values are what py_stream takes as its argument, so the two must be changed together.
  if (PyModule_AddIntConstant (py_kez_module, "STDOUT", 0) < 0
      || PyModule_AddIntConstant (py_kez_module, "STDERR", 1) < 0
      || PyModule_AddIntConstant (py_kez_module, "STDLOG", 2) < 0)
    return -1;

  py_exc_error = PyErr_NewException ("kez.error", PyExc_RuntimeError, nullptr);
  if (py_exc_error == nullptr
      || py_module_add (py_kez_module, "error", py_exc_error) < 0)
    return -1;
  // Must follow the creation of kez.error, which is its base: a Python handler for kez.error also
  // catches kez.MemoryError.
  py_exc_memory_error
    = PyErr_NewException ("kez.MemoryError", py_exc_error, nullptr);
  if (py_exc_memory_error == nullptr
      || py_module_add (py_kez_module, "MemoryError", py_exc_memory_error) < 0)
    return -1;
  // With no base given this derives from Exception, so a handler for kez.error does not catch it.
  py_exc_kez_error = PyErr_NewException ("kez.KezError", nullptr, nullptr);
  if (py_exc_kez_error == nullptr
      || py_module_add (py_kez_module, "KezError", py_exc_kez_error) < 0)
    return -1;
  return 0;
}

/* Python raises KeyboardInterrupt for the interrupt the debugger passes on
   (a quit request, SIGTERM's forced quit) only while its own handler of
   SIGINT is its default one: started with SIGINT ignored (a background job
   of a script, nohup), Python takes over that disposition and drops every
   such request, and a Python command that loops could not be stopped.  Its
   handler is made the default one whatever the disposition was; the
   process's own disposition is put back by the caller.  */
static void
py_take_interrupts (void)
{
  PyObject *module = PyImport_ImportModule ("signal");
  if (module == nullptr)
    {
      PyErr_Clear ();
      return;
    }
  PyObject *handler = PyObject_GetAttrString (module, "default_int_handler");
  PyObject *result = nullptr;
  if (handler != nullptr)
    result = PyObject_CallMethod (module, "signal", "iO", SIGINT, handler);
  // A failure here is not fatal to start-up, but its error must not stay pending, or the next
  // Python calls would run with it set.
  if (result == nullptr)
    PyErr_Clear ();
  Py_XDECREF (result);
  Py_XDECREF (handler);
  Py_DECREF (module);
}

static bool
py_start_interpreter (void)
{
  /* Python finds its libraries beside its own program.  */
  std::string program_name;
  // The last component of the library directory is replaced: /opt/py/lib gives /opt/py/bin/python.
  // When no directory is set the name stays empty, and Python works out its own location.
  if (python_library_directory != nullptr)
    {
      program_name = python_library_directory;
      size_t slash = program_name.rfind ('/');
      if (slash != std::string::npos)
	program_name.resize (slash);
      program_name += "/bin/python";
    }

  PyConfig config;
  PyConfig_InitPythonConfig (&config);
  // Python must install its own handler for the interrupt flag to have an effect; the process-wide
  // dispositions this changes are put back further down.
  config.install_signal_handlers = 1;
  // The debugger's command line is not Python's, so Python must not look for its own options
  // there.
  config.parse_argv = 0;
  PyStatus status = PyStatus_Ok ();
  if (!program_name.empty ())
    status = PyConfig_SetBytesString (&config, &config.program_name,
				      program_name.c_str ());
  if (PyStatus_Exception (status))
    {
      fprintf (stderr, "Could not convert python path to string\n");
      PyConfig_Clear (&config);
      return false;
    }

  // Has to be done before the interpreter is initialised, because the table of built-in modules
  // can no longer be extended afterwards.
  if (PyImport_AppendInittab ("_kez", py_kez_module_init) < 0)
    {
      PyConfig_Clear (&config);
      return false;
    }

  /* The debugger keeps its own signal dispositions, which the programs it
     starts inherit: Python's interrupt flag is set through the
     extension-language operations instead.  */
  static const int kept_signals[] = { SIGINT, SIGPIPE, SIGXFSZ };
  struct sigaction saved[3];
  for (size_t i = 0; i < 3; i++)
    sigaction (kept_signals[i], nullptr, &saved[i]);
  /* PYTHONUNBUFFERED makes Python turn off the buffering of the C
     streams, whose standard output is the debugger's: each piece of every
     listing would then cost a write.  Python's own streams write through
     the debugger's (kez/__init__.py), which flushes them where it must, so
     standard output gets back the buffering it had.  */
  const char *unbuffered = getenv ("PYTHONUNBUFFERED");
  // An empty value counts as not set, which is also how Python treats the variable.
  bool restore_stdout = unbuffered != nullptr && *unbuffered != '\0';
  status = Py_InitializeFromConfig (&config);
  if (!PyStatus_Exception (status))
    py_take_interrupts ();
  // Must come after py_take_interrupts, which sets SIGINT through Python, and is also done when
  // the start failed.
  for (size_t i = 0; i < 3; i++)
    sigaction (kept_signals[i], &saved[i], nullptr);
  if (restore_stdout)
    {
      /* A buffer of its own: the C library keeps the one-byte buffer of
	 an unbuffered stream otherwise.  */
      static char stdout_buffer[BUFSIZ];
      // The buffer is static because the stream goes on using it after this function returns. A
      // terminal gets line buffering, anything else full buffering.
      setvbuf (stdout, stdout_buffer,
	       isatty (fileno (stdout)) ? _IOLBF : _IOFBF,
	       sizeof stdout_buffer);
    }
  PyConfig_Clear (&config);
  return !PyStatus_Exception (status);
}

// Runs with the interpreter lock still held from initialisation, before py_initialized is set. The
// first failing step ends it, with no undoing of the steps before.
static bool
py_setup_module (void)
{
  PyObject *module = PyImport_ImportModule ("_kez");
  if (module == nullptr)
    return false;
  // The import has run py_kez_module_init, and py_kez_module holds a reference of its own, so this
  // one is not needed.
  Py_DECREF (module);
  // Comes after the import, because it adds to py_kez_module, and before the type initialisers, so
  // that the exception objects exist by then.
  if (py_add_constants () < 0)
    return false;
  if (!py_readline_block_install ())
    return false;

  static int (*const type_inits[]) (void) = {
    py_value_types_init,       py_frame_types_init,
    py_symbol_types_init,      py_symtab_types_init,
    py_block_types_init,       py_type_types_init,
    py_progspace_types_init,   py_objfile_types_init,
    py_lazy_string_types_init, py_linetable_types_init,
    py_inferior_types_init,    py_arch_types_init,
    py_function_types_init,    py_cmd_types_init,
    py_param_types_init,       py_breakpoint_types_init,
    py_event_types_init,
  };
  // Run in the order listed; a negative return stops the rest.
  for (auto init : type_inits)
    if (init () < 0)
      return false;

  struct
  {
    PyObject **slot;
    const char *name;
  } names[] = {
    { &py_name_to_string, "to_string" },
    { &py_name_children, "children" },
    { &py_name_display_hint, "display_hint" },
    { &py_name_doc, "__doc__" },
    { &py_name_enabled, "enabled" },
    { &py_name_value, "value" },
  };
  // The names are made once and kept, so that later attribute lookups need not build a string each
  // time.
  for (auto &n : names)
    if ((*n.slot = PyUnicode_InternFromString (n.name)) == nullptr)
      return false;
  return true;
}

void
_initialize_python (void)
{
  varobj_set_visualizer_ops (&py_varobj_visualizer_ops);
  install_top_cmd (
    "python-interactive", COMMAND_OBSCURE, python_interactive_command,
    "Start an interactive Python prompt.\n\n"
    "To return to KEZ, type the EOF character (e.g., Ctrl-D on "
    "an empty\nprompt).\n\n"
    "Alternatively, a single-line Python command can be given as "
    "an\nargument, and if the command is an expression, the result "
    "will be\nprinted.  For example:\n\n"
    "    (kez) python-interactive 2 + 3\n    5\n");
  install_top_alias ("pi", "python-interactive", COMMAND_OBSCURE, 1);
  install_top_cmd (
    "python", COMMAND_OBSCURE, python_command,
    "Evaluate a Python command.\n\n"
    "The command can be given as an argument, for instance:\n\n"
    "    python print 23\n\n"
    "If no argument is given, the following lines are read and "
    "used\nas the Python commands.  Type a line containing \"end\" "
    "to indicate\nthe end of the command.");
  install_top_alias ("py", "python", COMMAND_OBSCURE, 1);

  install_prefix_cmd ("python", COMMAND_NONE, show_python,
		      "Prefix command for python preference settings.",
		      &show_python_commands, "show python ", 0,
		      &show_commands);
  install_prefix_cmd ("python", COMMAND_NONE, set_python,
		      "Prefix command for python preference settings.",
		      &set_python_commands, "set python ", 0, &set_commands);
  // The value is stored through the pointer to py_print_stack_mode, and the choices are the very
  // pointers that py_report_error compares with.
  install_setshow_enum_cmd (
    "print-stack", COMMAND_NONE, python_excp_enums, &py_print_stack_mode,
    "Set mode for Python stack dump on error.",
    "Show the mode of Python stack printing on error.",
    "none  == no stack or message will be printed.\n"
    "full == a message and a stack will be printed.\n"
    "message == an error message without a stack will "
    "be printed.",
    nullptr, nullptr, &set_python_commands, &show_python_commands);

  /* The locale and the environment are set up as the interpreter wants
     them now, as the programs started meanwhile see them; the
     interpreter itself, its modules and their objects wait for the first
     use, which most sessions never make.  */
  PyPreConfig preconfig;
  PyPreConfig_InitPythonConfig (&preconfig);
  preconfig.parse_argv = 0;
  // If this fails the commands and settings stay installed, but no start is marked as pending:
  // py_available then gives false, and the python command raises "Python not initialized".
  if (PyStatus_Exception (Py_PreInitialize (&preconfig)))
    return;
  py_symbol_hooks_install ();
  py_symtab_hooks_install ();
  py_block_hooks_install ();
  py_type_hooks_install ();
  py_progspace_hooks_install ();
  py_inferior_hooks_install ();
  py_breakpoint_hooks_install ();
  py_event_hooks_install ();
  py_posted_events_init ();
  // Registered although the interpreter may never start; py_finalize checks for that.
  cleanup_push_final (py_finalize, nullptr);
  // Set last, so that nothing called above can start the interpreter through py_available before
  // the hooks are in place.
  py_start_pending = true;
}

static void
py_start (void)
{
  // Cleared first, for two reasons: a call of py_available during the start gives false instead of
  // starting again, and a start that failed is not tried a second time.
  py_start_pending = false;
  if (!py_start_interpreter ())
    return;
  if (!py_setup_module ())
    {
      py_report_error ();
      return;
    }

  py_current_arch = nullptr;
  py_current_language = current_language;
  // Initialisation leaves this thread holding the interpreter lock. It is released here so that
  // each py_env_enter takes it and its cleanup gives it back, and so that Python does not count as
  // active between uses.
  PyEval_SaveThread ();
  // Must be set before the calls below: py_import_package goes through py_env_enter, which would
  // otherwise raise an error.
  py_initialized = 1;
  py_inferior_threads_adopt ();
  py_breakpoints_adopt ();
  // False when py_finish_init has not been reached yet; that function then does the import itself.
  if (py_package_due)
    py_import_package (py_pending_package_directory);
}

bool
py_available (void)
{
  // Asking is what starts the interpreter, so code that should leave an unused Python alone tests
  // py_initialized instead. Once the start has been tried, this just reports whether Python is up.
  if (py_start_pending)
    py_start ();
  return py_initialized != 0;
}
