/* Interpreters: the registry, switching, and running a command in a given
   interpreter.  */
#include "interps.h"
#include "init.h"
#include "utils.h"
#include "top.h"
#include "windows-nat.h"
#include "ui-out.h"
#include "cli/cli-decode.h"
#include "frame.h"

#include <string>
#include <vector>
#include <libiberty.h>

static struct interp *interpreter_list;
static struct interp *current_interpreter;
static struct interp *top_level_interpreter_ptr;

static struct interp *command_interp_current;

struct interp *
interp_new (const char *name, const struct interp_proc_table *procs)
{
  kez_assert (procs->command_loop_proc != NULL);
  struct interp *interp
    = (struct interp *) mem_zalloc_checked (sizeof (struct interp));
  interp->name = mem_strdup (name);
  interp->procs = procs;
  return interp;
}

void
interp_add (struct interp *interp)
{
  kez_assert (interp_lookup (interp->name) == NULL);
  interp->next = interpreter_list;
  interpreter_list = interp;
}

struct interp *
interp_lookup (const char *name)
{
  if (name == nullptr || *name == '\0')
    return nullptr;
  for (struct interp *i = interpreter_list; i != nullptr; i = i->next)
    if (strcmp (i->name, name) == 0)
      return i;
  return nullptr;
}

int
interp_set (struct interp *interp, int top_level)
{
  struct interp *old_interp = current_interpreter;
  int first_time = 0;

  if (!top_level)
    {
      if (current_interpreter != nullptr)
	{
	  out_flush (current_uiout);
	  if (current_interpreter->procs->suspend_proc != nullptr
	      && !current_interpreter->procs->suspend_proc (
		current_interpreter->data))
	    raise_error ("Could not suspend interpreter \"%s\".",
			 current_interpreter->name);
	}
      else
	first_time = 1;
    }
  else
    {
      kez_assert_as (current_interpreter == nullptr, __func__,
		     "!top_level || !current_interpreter");
      kez_assert_as (top_level_interpreter_ptr == nullptr, __func__,
		     "!top_level || !top_level_interpreter_ptr");
      first_time = 1;
    }

  current_interpreter = interp;
  if (top_level)
    top_level_interpreter_ptr = interp;

  if (interpreter_name != nullptr && strcmp (interpreter_name, interp->name))
    {
      mem_free (interpreter_name);
      interpreter_name = mem_strdup (interp->name);
    }

  if (!interp->initialised)
    {
      if (interp->procs->init_proc != nullptr)
	interp->data = interp->procs->init_proc (interp, top_level);
      interp->initialised = 1;
    }

  current_uiout = interp->procs->ui_out_proc (interp);

  interp_hooks_clear ();

  if (interp->procs->resume_proc != nullptr
      && !interp->procs->resume_proc (interp->data))
    {
      if (old_interp == nullptr || !interp_set (old_interp, 0))
	raise_internal_error (
	  __FILE__, __LINE__, "Failed to initialize new interp \"%s\" %s",
	  interp->name, "and could not restore old interp!\n");
      return 0;
    }

  if (!first_time && !interp_is_quiet (interp))
    {
      char buffer[64];
      xsnprintf (buffer, sizeof buffer,
		 "Switching to interpreter \"%.24s\".\n", interp->name);
      out_text (current_uiout, buffer);
    }
  return 1;
}

struct interp *
interp_switch_temporarily (const char *name)
{
  struct interp *old = current_interpreter;
  struct interp *interp = interp_lookup (name);
  if (interp != nullptr)
    current_interpreter = interp;
  return old;
}

struct exception_record
interp_exec (struct interp *interp, const char *command)
{
  kez_assert (interp->procs->exec_proc != NULL);
  struct interp *save = command_interp_current;
  command_interp_current = interp;
  struct exception_record result;
  try
    {
      result = interp->procs->exec_proc (interp->data, command);
    }
  catch (...)
    {
      command_interp_current = save;
      throw;
    }
  command_interp_current = save;
  return result;
}

void
current_interp_command_loop (void)
{
  kez_assert (current_interpreter != NULL);
  current_interpreter->procs->command_loop_proc (current_interpreter->data);
}

struct ui_out *
interp_output_object (struct interp *interp)
{
  if (interp == nullptr)
    interp = current_interpreter;
  return interp->procs->ui_out_proc (interp);
}

int
interp_logging_set (int start_log, struct ui_file *out,
		    struct ui_file *logfile)
{
  if (current_interpreter == nullptr
      || current_interpreter->procs->set_logging_proc == nullptr)
    return 0;
  return current_interpreter->procs->set_logging_proc (
    current_interpreter, start_log, out, logfile);
}

void *
interp_data_of (struct interp *interp)
{
  return interp->data;
}

const char *
interp_name_of (struct interp *interp)
{
  return interp->name;
}

int
interp_current_is (const char *name)
{
  return current_interpreter != nullptr
	 && strcmp (current_interpreter->name, name) == 0;
}

struct interp *
interp_for_command (void)
{
  return command_interp_current != nullptr ? command_interp_current
					   : current_interpreter;
}

int
interp_is_quiet (struct interp *interp)
{
  if (interp == nullptr)
    interp = current_interpreter;
  return interp != nullptr ? interp->quiet : 0;
}

struct interp *
interp_top_level (void)
{
  return top_level_interpreter_ptr;
}

struct ui_out *
top_level_output (void)
{
  struct interp *top = interp_top_level ();
  return top != nullptr ? interp_output_object (top) : nullptr;
}

void *
top_level_interpreter_data (void)
{
  kez_assert_as (top_level_interpreter_ptr != nullptr, __func__,
		 "top_level_interpreter_ptr");
  return top_level_interpreter_ptr->data;
}

void
interp_hooks_clear (void)
{
  late_ui_hook = nullptr;
  query_hook = nullptr;
  frame_list_hook = nullptr;
  register_changed_hook = nullptr;
}

static const char *const async_reason_names[] = {
  "breakpoint-hit",
  "watchpoint-trigger",
  "read-watchpoint-trigger",
  "access-watchpoint-trigger",
  "function-finished",
  "location-reached",
  "watchpoint-scope",
  "end-stepping-range",
  "exited-signalled",
  "exited",
  "exited-normally",
  "signal-received",
  "solib-event",
  "fork",
  "vfork",
  "syscall-entry",
  "syscall-return",
  "exec",
  "",
};

const char *
async_reason_name (int number)
{
  return async_reason_names[number];
}

char **
interp_name_completer (struct cmd_list_element *, const char *text,
		       const char *word)
{
  std::vector<char *> matches;
  size_t len = strlen (text);
  for (struct interp *i = interpreter_list; i != nullptr; i = i->next)
    {
      if (strncmp (i->name, text, len) != 0)
	continue;
      if (word == text)
	matches.push_back (mem_strdup (i->name));
      else if (word > text)
	matches.push_back (mem_strdup (i->name + (word - text)));
      else
	{
	  std::string s (word, text - word);
	  s += i->name;
	  matches.push_back (mem_strdup (s.c_str ()));
	}
    }
  if (matches.empty ())
    return nullptr;
  char **result
    = (char **) mem_alloc_checked ((matches.size () + 1) * sizeof (char *));
  for (size_t k = 0; k < matches.size (); k++)
    result[k] = matches[k];
  result[matches.size ()] = nullptr;
  return result;
}

/* "interpreter-exec".  */

static void
interpreter_exec_cmd (char *args, int)
{
  if (args == nullptr)
    error_argument_required ("interpreter-exec command");

  char **argv = split_args_checked (args);
  struct cleanup *mark = cleanup_push_argv_free (argv);
  int nrules = countargv (argv);
  if (nrules < 2)
    raise_error ("usage: interpreter-exec <interpreter> [ <command> ... ]");

  struct interp *interp_to_use = interp_lookup (argv[0]);
  if (interp_to_use == nullptr)
    raise_error ("Could not find interpreter \"%s\".", argv[0]);

  struct interp *old_interp = current_interpreter;
  int old_quiet = interp_is_quiet (old_interp);
  int use_quiet = interp_to_use->quiet;
  old_interp->quiet = 1;
  interp_to_use->quiet = 1;

  /* The quiet flags and the interpreter in use are put back before any
     error leaves this command, also one thrown by the switch or by the
     interpreter itself.  */
  auto restore_quiet = [&] () {
    old_interp->quiet = old_quiet;
    interp_to_use->quiet = use_quiet;
  };

  int switched;
  try
    {
      switched = interp_set (interp_to_use, 0);
    }
  catch (...)
    {
      restore_quiet ();
      throw;
    }
  if (!switched)
    {
      restore_quiet ();
      raise_error ("Could not switch to interpreter \"%s\".", argv[0]);
    }

  for (int i = 1; i < nrules; i++)
    {
      struct exception_record e;
      try
	{
	  e = interp_exec (interp_to_use, argv[i]);
	}
      catch (...)
	{
	  interp_set (old_interp, 0);
	  restore_quiet ();
	  throw;
	}
      if (e.reason < 0)
	{
	  interp_set (old_interp, 0);
	  restore_quiet ();
	  raise_error ("error in command: \"%s\".", argv[i]);
	}
    }

  interp_set (old_interp, 0);
  restore_quiet ();
  cleanup_run_to (mark);
}

void
_initialize_interps (void)
{
  struct cmd_list_element *c = install_top_cmd (
    "interpreter-exec", COMMAND_SUPPORT, interpreter_exec_cmd,
    "Execute a command in an interpreter.  It takes two "
    "arguments:\nThe first argument is the name of the "
    "interpreter to use.\nThe second argument is the "
    "command to execute.\n");
  cmd_set_completer (c, interp_name_completer);
}
