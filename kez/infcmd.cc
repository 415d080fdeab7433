/* The execution commands (run, start, continue, the step commands,
   until, advance, jump, finish, signal, kill, attach, detach, interrupt,
   info program), the program's arguments and environment, and the
   listing commands of the stopped program's registers.  */

#include "defs.h"
#include "pager.h"
#include "init.h"
#include "infcmd.h"
#include "breakpoint.h"
#include "arch-utils.h"
#include "expression.h"
#include "findvar.h"
#include "frame-values.h"
#include "frame.h"
#include "inferior.h"
#include "infrun.h"
#include "continuations.h"
#include "kezarch.h"
#include "keztypes.h"
#include "minsyms.h"
#include "objfiles.h"
#include "observers.h"
#include "program-environment.h"
#include "regcache.h"
#include "reggroups.h"
#include "source.h"
#include "symbol.h"
#include "symfile.h"
#include "symtab.h"
#include "target.h"
#include "target-descriptions.h"
#include "thread.h"
#include "tracepoint.h"
#include "top-access.h"
#include "ui-file.h"
#include "ui-out.h"
#include "user-regs.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"
#include "cli/cli-args.h"
#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"
#include "common/signals.h"
#include "common/thread-identity.h"
#include "language.h"
#include "solib.h"
#include "target-threads.h"
#include "exec.h"
#include "break-catch.h"

#include <cctype>
#include <cstring>
#include <string>

// Implements the commands that start, resume, stop and release a program, and those that show its
// registers and set up its next run. Most resuming commands follow one path: check for a stopped
// live thread, split off a trailing "&", clear the previous proceed state, fill in the thread's
// stepping fields or set momentary breakpoints, then call proceed. In the foreground the clean-up
// runs when proceed returns; in the background it travels in a continuation attached to the
// thread. Arguments, terminal and environment are kept per inferior and read when a run begins.
// The final function registers the commands.
static struct cmd_list_element *kill_commands;
static struct cmd_list_element *detach_commands;

/* "unset" alone.  */
static void
unset_command (char *, int)
{
  stdout_printf ("\"unset\" must be followed by the name of an unset "
		 "subcommand.\n");
  print_cmd_help_list (unset_commands, "unset ", COMMAND_NONE, stdout_stream);
}

/* "info float": the architecture's own printer, else every register of
   the float group.  */
static void
float_info_command (char *args, int)
{
  // This check comes before get_selected_frame because a frame can be read only from a target that
  // has registers.
  if (!target_any_has_registers ())
    raise_error ("The program has no registers now.");
  struct stack_frame *frame = get_selected_frame (nullptr);
  struct kezarch *arch = frame_get_arch (frame);

  // An architecture with its own printer takes over completely and is the sole user of ARGS; the
  // group walk below ignores the argument.
  if (kezarch_print_float_info_p (arch))
    {
      kezarch_print_float_info (arch, stdout_stream, frame, args);
      return;
    }

  int printed = 0;
  // Pseudo registers are numbered directly after the raw ones, so a single loop from 0 to the sum
  // of both counts visits both kinds.
  int total = kezarch_num_regs (arch) + kezarch_num_pseudo_regs (arch);
  for (int regnum = 0; regnum < total; regnum++)
    if (register_in_group (arch, regnum, float_reggroup))
      {
	printed = 1;
	registers_info_print (arch, stdout_stream, frame, regnum, 1);
      }
  // The message appears only when no register belonged to the group, which is what the flag
  // records; a register that was found but has no readable value still counts as printed.
  if (!printed)
    stdout_printf_paged ("No floating-point info available for this "
			 "processor.\n");
}

/* "info vector": every register of the vector group.  */
static void
vector_info_command (char *, int)
{
  if (!target_any_has_registers ())
    raise_error ("The program has no registers now.");
  struct stack_frame *frame = get_selected_frame (nullptr);
  struct kezarch *arch = frame_get_arch (frame);
  int printed = 0;
  // The same numbering as in "info float": raw registers first, then pseudo registers, tested one
  // by one for membership of the vector group.
  int total = kezarch_num_regs (arch) + kezarch_num_pseudo_regs (arch);
  for (int regnum = 0; regnum < total; regnum++)
    if (register_in_group (arch, regnum, vector_reggroup))
      {
	printed = 1;
	registers_info_print (arch, stdout_stream, frame, regnum, 1);
      }
  if (!printed)
    stdout_printf_paged ("No vector information\n");
}

/* "info proc" and its subcommands: what the target, else the
   architecture, knows of a process.  */
enum info_proc_what
{
  // These values reach the target as a plain int, from IP_MINIMAL as 0 to IP_ALL as 7. Inserting
  // an entry in the middle renumbers those after it, so the code that receives the request must be
  // changed along with it.
  IP_MINIMAL,
  IP_MAPPINGS,
  IP_STATUS,
  IP_STAT,
  IP_CMDLINE,
  IP_EXE,
  IP_CWD,
  IP_ALL
};

static struct cmd_list_element *info_proc_commands;

// Common end of the "info proc" family. ARGS goes to the target unparsed, and a zero result from
// target_info_proc, meaning that nobody handled the request, becomes the error.
static void
info_proc_cmd_1 (const char *args, int what)
{
  if (!target_info_proc (args, what))
    raise_error ("Not supported on this target.");
}

static void
info_proc_cmd (char *args, int)
{
  info_proc_cmd_1 (args, IP_MINIMAL);
}

static void
info_proc_cmd_mappings (char *args, int)
{
  info_proc_cmd_1 (args, IP_MAPPINGS);
}

static void
info_proc_cmd_stat (char *args, int)
{
  info_proc_cmd_1 (args, IP_STAT);
}

static void
info_proc_cmd_status (char *args, int)
{
  info_proc_cmd_1 (args, IP_STATUS);
}

static void
info_proc_cmd_cwd (char *args, int)
{
  info_proc_cmd_1 (args, IP_CWD);
}

static void
info_proc_cmd_cmdline (char *args, int)
{
  info_proc_cmd_1 (args, IP_CMDLINE);
}

static void
info_proc_cmd_exe (char *args, int)
{
  info_proc_cmd_1 (args, IP_EXE);
}

static void
info_proc_cmd_all (char *args, int)
{
  info_proc_cmd_1 (args, IP_ALL);
}

/* ------------------------------------------------------------------ */
/* Arguments, environment and terminal of the next run.  */

static char *inferior_args_scratch = nullptr;
// This scratch string and the one for the arguments are only where the "set" machinery stores its
// text. The set hooks copy them into the current inferior, and the show hooks read the inferior,
// so the scratch may hold text that was meant for another inferior.
static char *inferior_io_terminal_scratch = nullptr;
/* Start programs through the shell ("startup-with-shell").  */
static int startup_with_shell = 1;

/* Quote one argument for a command line run through the shell.  */
static std::string
shell_quoted (const char *arg)
{
  // Characters that make an argument need quotes. An argument with none of them is returned
  // unchanged, so simple command lines stay readable.
  static const char special[] = "\"!&*|[]{}<>?`~^=;, \t\n";
  // An empty argument must be written as a pair of quotes, or it would vanish between two
  // separating spaces and shift the arguments after it.
  if (*arg == '\0')
    return "\"\"";
  if (strpbrk (arg, special) == nullptr)
    return arg;
  std::string out = "\"";
  for (const char *p = arg; *p != '\0'; p++)
    {
      // A double quote inside the text gets a backslash so that it does not end the quoting: the
      // five characters a "b become "a \"b".
      if (*p == '"')
	out += "\\\"";
      else if (*p == '\n')
	out += "\"\n\"";
      else
	out += *p;
    }
  out += "\"";
  return out;
}

// Joins an argument vector into one command line, with a single space between words. With the
// shell in use, the two words {a b} and {c} give "a b" c, so the shell splits them back into the
// same two.
static std::string
inferior_args_from_vector (int argc, char **argv)
{
  std::string text;
  for (int i = 0; i < argc; i++)
    {
      if (i > 0)
	text += " ";
      if (startup_with_shell)
	text += shell_quoted (argv[i]);
      else
	{
	  // Without the shell no quoting is applied, so a blank inside a word could not be told from a
	  // separator; such an argument is refused rather than silently split.
	  if (strpbrk (argv[i], " \t\n") != nullptr)
	    raise_error ("can't handle command-line argument containing "
			 "whitespace");
	  text += argv[i];
	}
    }
  return text;
}

// Returns the arguments as one string, never null. A vector left by inferior_args_set_vector is
// turned into text here, on first use, so the value of "startup-with-shell" at this moment decides
// the quoting. The result belongs to the inferior and is valid until its arguments are next
// replaced.
const char *
inferior_args_get (void)
{
  struct inferior *inf = inferior_current ();
  if (inf->argc != 0)
    {
      // The text is built before the old string is freed, so an error raised for an argument with
      // whitespace leaves the inferior's arguments as they were.
      std::string text = inferior_args_from_vector (inf->argc, inf->argv);
      mem_free (inf->args);
      inf->args = mem_strdup (text.c_str ());
      // A zero count marks the vector as consumed; from here on inf->args is the valid form, and
      // later calls return it directly.
      inf->argc = 0;
      inf->argv = nullptr;
    }
  return inf->args != nullptr ? inf->args : "";
}

// Replaces the arguments with a copy of TEXT, null meaning none, and drops a vector still waiting
// to be joined, which would otherwise win over the new text. TEXT must not point into the current
// inf->args, since that string is freed before the copy is made.
void
inferior_args_set (const char *text)
{
  struct inferior *inf = inferior_current ();
  mem_free (inf->args);
  inf->args = text != nullptr ? mem_strdup (text) : nullptr;
  inf->argc = 0;
  inf->argv = nullptr;
}

// Keeps the pointers without copying, so WORDS and its strings must stay alive until
// inferior_args_get has joined them or inferior_args_set has dropped them. While the count is
// nonzero, this vector takes precedence over inf->args.
void
inferior_args_set_vector (int count, char **words)
{
  struct inferior *inf = inferior_current ();
  inf->argc = count;
  inf->argv = words;
}

// Stores a private copy of the terminal name, or null for none. As with the arguments, TERMINAL
// must not be the inferior's current string, which is freed first.
void
current_inferior_tty_set (const char *terminal)
{
  struct inferior *inf = inferior_current ();
  mem_free (inf->terminal);
  inf->terminal = terminal != nullptr ? mem_strdup (terminal) : nullptr;
}

// The environment is filled from the debugger's own on first use and then belongs to the inferior,
// so "set environment" changes neither the debugger nor another inferior. A null pointer means
// "not filled yet", which is different from an empty environment.
struct environment_vector *
inferior_environment (void)
{
  struct inferior *inf = inferior_current ();
  if (inf->environment == nullptr)
    {
      inf->environment = environment_new ();
      environment_from_host (inf->environment);
    }
  return inf->environment;
}

static void
set_args_command (char *, int, struct cmd_list_element *)
{
  // The set machinery has already put the new text in the scratch variable when this hook runs;
  // this copies it into the current inferior.
  inferior_args_set (inferior_args_scratch);
}

static void
show_args_command (struct ui_file *file, int from_tty,
		   struct cmd_list_element *c, const char *)
{
  // The string the caller passes is ignored, since it cannot reflect the current inferior or a
  // vector not yet joined; inferior_args_get supplies the real value.
  show_value_default (file, from_tty, c, inferior_args_get ());
}

static void
set_inferior_tty_command (char *, int, struct cmd_list_element *)
{
  // A scratch that was never filled is stored as an empty name, so the inferior's terminal is not
  // null after this command.
  current_inferior_tty_set (inferior_io_terminal_scratch != nullptr
			      ? inferior_io_terminal_scratch
			      : "");
}

static void
show_inferior_tty_command (struct ui_file *file, int,
			   struct cmd_list_element *, const char *)
{
  const char *terminal = inferior_current ()->terminal;
  stream_printf (file,
		 "Terminal for future runs of program being debugged "
		 "is \"%s\".\n",
		 terminal != nullptr ? terminal : "");
}

/* "tty": "set inferior-tty" under a short name.  */
static void
tty_command (char *args, int from_tty)
{
  std::string line = "set inferior-tty";
  if (args != nullptr)
    line += std::string (" ") + args;
  // The command runner takes a writable buffer, hence &line[0] and not c_str. "tty /dev/pts/3" is
  // run as "set inferior-tty /dev/pts/3", which gives both spellings the same path.
  top_level->run_command_line (&line[0], from_tty);
}

static void
environment_info (char *var, int)
{
  struct environment_vector *env = inferior_environment ();
  // An argument made of blanks counts as none, and the whole environment is then listed.
  if (var != nullptr && *skip_blanks (var) != '\0')
    {
      const char *value = environ_get_value (env, var);
      if (value != nullptr)
	stdout_printf_paged ("%s = %s\n", var, value);
      else
	stdout_printf_paged ("Environment variable \"%s\" not defined.\n",
			     var);
      return;
    }
  for (char **p = environment_strings (env); *p != nullptr; p++)
    stdout_printf_paged ("%s\n", *p);
}

// Accepts "VAR=VALUE", "VAR VALUE", "VAR = VALUE" and "VAR" alone. P ends up at the separator that
// closes the name, and VAL at the first character of the value; most of the code decides whether
// the first "=" or the first space is that separator.
static void
set_environment_command (char *arg, int)
{
  if (arg == nullptr)
    error_argument_required ("environment variable and value");
  const char *p = strchr (arg, '=');
  const char *val = strchr (arg, ' ');
  if (p != nullptr && val != nullptr)
    {
      /* "VAR VALUE=X": a space before the "=" ends the name when a
	 non-space follows it before the "=".  */
      if (val < p)
	{
	  // With "FOO bar=baz" VAL moves on to the "b" of bar, still before the "=", so the space is
	  // the separator and the value is "bar=baz". With "FOO = bar" it moves on to the "=" itself,
	  // so the "=" stays the separator.
	  while (*val == ' ')
	    val++;
	  if (val < p)
	    p = strchr (arg, ' ');
	}
      else
	val = nullptr;
    }
  else if (val != nullptr && p == nullptr)
    p = val;
  // The separator is the first character, as in "=x", so there is no name to set.
  if (p == arg)
    error_argument_required ("environment variable to set");

  // Set when no value follows: "FOO" has no separator at all, and "FOO=" has nothing after it.
  // Both define the variable with an empty value, which is not the same as unsetting it.
  int nullset = 0;
  if (p == nullptr || p[1] == '\0')
    {
      nullset = 1;
      // Without a separator the name runs to the end of the text, so P is put there for the common
      // trimming and copying below.
      if (p == nullptr)
	p = arg + strlen (arg);
    }
  else
    {
      // Blanks after the separator are dropped, but those inside or at the end of the value are
      // kept: "FOO=  a b" gives "a b".
      val = p + 1;
      while (*val == ' ' || *val == '\t')
	val++;
    }
  /* "VAR = VALUE": the blanks before the separator are not part of the
     name.  */
  while (p != arg && (p[-1] == ' ' || p[-1] == '\t'))
    p--;
  std::string name (arg, p - arg);
  if (nullset)
    {
      stdout_printf ("Setting environment variable \"%s\" to null value.\n",
		     name.c_str ());
      environment_set (inferior_environment (), name.c_str (), "");
    }
  else
    environment_set (inferior_environment (), name.c_str (), val);
}

static void
unset_environment_command (char *var, int from_tty)
{
  if (var == nullptr)
    {
      // Losing the whole environment is confirmed with an interactive user; a script is not asked.
      if (!from_tty || ask_user ("Delete all environment variables? "))
	{
	  struct inferior *inf = inferior_current ();
	  environment_free (inf->environment);
	  // A new empty environment is installed, not a null pointer: with null, inferior_environment
	  // would fill it again from the host at the next use and undo the deletion.
	  inf->environment = environment_new ();
	}
      return;
    }
  environment_unset (inferior_environment (), var);
}

static void
path_info (char *, int)
{
  const char *path = environ_get_value (inferior_environment (), "PATH");
  stdout_printf_paged ("Executable and object file path: %s\n",
		       path != nullptr ? path : "");
}

// Puts DIRNAME in front of the inferior's PATH. The current inferior's environment is what
// changes, so the directories are in effect for its next run.
static void
path_command (char *dirname, int from_tty)
{
  if (dirname == nullptr)
    error_argument_required ("directory name");
  const char *old = environ_get_value (inferior_environment (), "PATH");
  // The path is worked on as a separate heap copy, because search_path_prepend may replace the
  // string through the pointer it is given, while OLD belongs to the environment.
  char *path = mem_strdup (old != nullptr ? old : "");
  search_path_prepend (dirname, &path);
  environment_set (inferior_environment (), "PATH", path);
  mem_free (path);
  if (from_tty)
    path_info (nullptr, from_tty);
}

/* ------------------------------------------------------------------ */
/* Common checks of the execution commands.  */

static void
error_no_process_running (void)
{
  // Both tests are needed: a target may report execution while no thread is selected, and a null
  // thread cannot be resumed.
  if (!target_any_has_execution_for (inferior_ptid)
      || thread_id_equal (inferior_ptid, null_ptid))
    raise_error ("The program is not being run.");
}

// Preconditions of the commands that resume the selected thread. The test for a process comes
// first because the later ones ask about inferior_ptid, which must name a thread by then.
static void
execution_checks (void)
{
  error_no_process_running ();
  /* The registers and memory shown are the trace frame's, not the
     program's.  */
  if (current_traceframe_number () != -1)
    raise_error ("Cannot execute this command while looking at trace "
		 "frames.");
  if (is_exited (inferior_ptid))
    raise_error ("Cannot execute this command without a live selected "
		 "thread.");
  if (is_executing (inferior_ptid))
    raise_error ("Cannot execute this command while the selected thread "
		 "is running.");
}

/* Strip a final "&" from ARGS; returns whether the command runs in the
   background.  ARGS may become empty (null).  */
static int
background_suffix_strip (std::string *args)
{
  // The marker counts only when the first "&" is also the last character. "3 &" becomes "3" and
  // returns 1, while "prog 2>&1" is left alone and runs in the foreground.
  size_t amp = args->find ('&');
  if (amp == std::string::npos || amp != args->size () - 1)
    return 0;
  args->erase (amp);
  // Blanks before the marker go too, so that "&" or " &" leaves an empty string, which callers
  // treat as no argument.
  while (!args->empty () && (args->back () == ' ' || args->back () == '\t'))
    args->pop_back ();
  return 1;
}

// Records for proceed whether the command runs in the background. It is stored for foreground
// commands as well, so a 1 left by an earlier command does not carry over.
static void
execution_prepare (int background)
{
  if (background && !target_can_async_p ())
    raise_error ("Asynchronous execution not supported on this target.");
  execution_background = background;
}

/* The argument text after the background marker, or null when empty.  */
static const char *
command_argument (char *args, std::string *storage, int *background)
{
  *storage = args != nullptr ? args : "";
  *background = background_suffix_strip (storage);
  // This can raise an error, so callers that parse their argument here learn of an unsupported "&"
  // before they resume anything.
  execution_prepare (*background);
  if (storage->empty ())
    return nullptr;
  // The pointer refers to the characters of *STORAGE, so the caller must keep that string alive
  // and unchanged for as long as it uses the argument.
  return storage->c_str ();
}

/* ------------------------------------------------------------------ */
/* run and start.  */

void
created_program_setup (struct target_vector *target, int from_tty)
{
  // The terminal is taken back first, so that output and questions during the set-up go through
  // the debugger's settings, not the program's.
  target_terminal_ours ();
  // Zero stands until the pc has been read, and remains if the target cannot supply one.
  stop_pc = 0;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [] () {
    stop_pc = regcache_read_pc (current_thread_regcache ());
  });
  // A pc that is merely unavailable is accepted, because the process exists and can still be
  // worked with; other errors are passed on to the caller.
  if (rec.reason != 0 && rec.error != ERR_NOT_AVAILABLE)
    exception_raise (rec);
  // Breakpoint locations are refreshed before the observers are told, so that they find the table
  // already matching the new process.
  update_global_location_list (0);
  observer_notify_inferior_created (target, from_tty);
}

// Common body of "run" and "start". The order matters: an old process is killed and its leftovers
// reset first, then the arguments and symbols are checked, and only then is a process created, set
// up and resumed.
static void
run_command_1 (char *args, int from_tty, int tbreak_at_main)
{
  // An empty input line must not repeat the command, since a repeat would kill the process and
  // start it over.
  command_no_repeat ();
  if (target_any_has_execution_for (inferior_ptid)
      && !thread_id_equal (inferior_ptid, null_ptid))
    {
      // Asked before the question and the kill, so a target that cannot start programs refuses
      // while the present process is still alive.
      target_check_can_run ();
      if (from_tty
	  && !ask_user ("The program being debugged has been started "
			"already.\nStart it from the beginning? "))
	raise_error ("Program not restarted.");
      target_kill ();
    }
  // The last wait status and the hit counts describe the previous process; cleared here, they
  // cannot be mistaken for events of the new one.
  wait_state_reset ();
  breakpoint_set_hit_counts_clear ();
  /* The libraries, memory regions and description of the last run go:
     the new process loads its libraries at addresses of its own.  */
  target_reset_for_new_inferior (from_tty);

  std::string storage;
  int background;
  const char *arg = command_argument (args, &storage, &background);
  struct target_vector *run_target = target_for_run ();
  if (non_stop && !run_target->to_supports_non_stop (run_target))
    raise_error ("The target does not support running in non-stop mode.");

  // "start" puts a temporary breakpoint at the main function before the process exists. Finding
  // that function needs symbols, and minimal, full or partial ones will each do.
  if (tbreak_at_main)
    {
      if (!any_objfile_has_minimal_symbols ()
	  && !any_objfile_has_full_symbols ()
	  && !any_objfile_has_partial_symbols ())
	raise_error ("No symbol table loaded.  Use the \"file\" command.");
      create_breakpoint_from_text (main_function_name (), 1, 0);
    }
  // Without an argument the stored ones stay in place, which is why a plain "run" starts the
  // program again with the arguments given before.
  if (arg != nullptr)
    inferior_args_set (arg);

  const char *exec_file = current_program_space->exec_filename;
  if (from_tty)
    {
      struct ui_out *uiout = current_uiout;
      out_field_string (uiout, nullptr, "Starting program");
      out_text (uiout, ": ");
      if (exec_file != nullptr)
	out_field_string (uiout, "execfile", exec_file);
      out_spaces (uiout, 1);
      out_field_string (uiout, "infargs", inferior_args_get ());
      out_text (uiout, "\n");
      out_flush (uiout);
    }
  // Tested after the announcement, which therefore has to cope with a null file name itself.
  if (exec_file == nullptr)
    raise_error ("No executable file specified.\nUse the \"file\" or "
		 "\"exec-file\" command.");

  // The arguments are fetched through inferior_args_get, so a waiting vector is joined by now, and
  // the environment is the inferior's own, with the user's changes.
  run_target->to_create_inferior (
    run_target, exec_file, inferior_args_get (),
    environment_strings (inferior_environment ()), from_tty);
  created_program_setup (run_target, 0);
  // Resumes from the pc where the new process stands after creation, with signal 0, so no signal
  // is delivered.
  proceed (regcache_read_pc (current_thread_regcache ()), 0, 0);
}

static void
run_command (char *args, int from_tty)
{
  run_command_1 (args, from_tty, 0);
}

/* "R" (xdb): the next run starts the program without arguments.  */
static void
run_no_args_command (char *, int)
{
  // Stores an empty text, and does not start the program itself; the next "run" without an
  // argument uses it.
  inferior_args_set ("");
}

static void
start_command (char *args, int from_tty)
{
  run_command_1 (args, from_tty, 1);
}

/* ------------------------------------------------------------------ */
/* continue.  */

/* "continue -a" in non-stop mode: every stopped thread (of process
   PID, or of every process when PID is -1) runs on; a foreground command
   then waits for the first stop.  */
void
continue_all_stopped_threads (int background, int pid)
{
  {
    // The braces end the restorer's life before the wait below, so the user's thread is selected
    // again by the time a foreground command waits.
    current_thread_restorer restore;
    for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
      {
	// Threads already executing are left alone; resuming one a second time would upset its run
	// state.
	if (tp->state != THREAD_STATE_STOPPED || tp->executing)
	  continue;
	if (pid != -1 && tp->ptid.pid != pid)
	  continue;
	switch_to_thread (tp->ptid);
	proceed_status_clear ();
	// Each thread is resumed in the background when the target allows it, so that proceed does not
	// wait for one thread before the next has been started. The single wait for a foreground
	// command follows after the loop.
	execution_background = target_can_async_p ();
	proceed ((CORE_ADDR) -1, KEZ_SIGNAL_DEFAULT_SIGNAL, 0);
      }
  }
  execution_background = 0;
  if (!background && target_can_async_p () && threads_any_running ())
    execution_wait_foreground ();
}

static void
continue_command (char *args, int from_tty)
{
  error_no_process_running ();
  std::string storage;
  int background;
  const char *arg = command_argument (args, &storage, &background);
  int all_threads = 0;
  // "-a" is recognised at the start only, and what follows it becomes the new argument: "-a 5"
  // leaves "5", which is refused further down because a count cannot apply to several threads.
  if (arg != nullptr && strncmp (arg, "-a", 2) == 0)
    {
      all_threads = 1;
      arg = *skip_blanks_const (arg + 2) != '\0' ? skip_blanks_const (arg + 2)
						 : nullptr;
      if (!non_stop)
	raise_error ("`-a' is meaningless in all-stop mode.");
    }
  if (arg != nullptr)
    {
      if (all_threads)
	raise_error ("Can't resume all threads and specify proceed count "
		     "simultaneously.");
      // In all-stop mode the breakpoint meant by the count is the one of the last reported event,
      // even if the user has since selected another thread. In non-stop mode it is that of the
      // selected thread.
      struct ptid last;
      struct target_waitstatus ws;
      last_wait_status_get (&last, &ws);
      struct thread_record *tp
	= thread_by_ptid (non_stop ? inferior_ptid : last);
      struct bpstat *bs
	= tp != nullptr ? thread_control (tp)->stop_chain : nullptr;
      int num, stat, stopped = 0;
      // bpstat_num moves BS along the chain and returns 0 at its end, so a local pointer is used
      // and the thread's own chain is untouched. A negative result stands for a breakpoint since
      // deleted, which has no ignore count to set.
      while ((stat = bpstat_num (&bs, &num)) != 0)
	if (stat > 0)
	  {
	    // "continue 3" sets an ignore count of 2: two further hits pass and the third stops the
	    // program. Every live breakpoint in the stop chain gets the same count.
	    breakpoint_ignore_count_set (
	      num, (int) eval_string_to_long (arg) - 1, from_tty);
	    if (from_tty)
	      stdout_printf ("  ");
	    stopped = 1;
	  }
      if (!stopped && from_tty)
	stdout_printf ("Not stopped at any breakpoint; argument ignored.\n");
    }
  if (from_tty)
    stdout_printf ("Continuing.\n");
  // This branch comes before execution_checks on purpose: with "-a" the selected thread may itself
  // be running or gone while others are stopped and can be continued.
  if (non_stop && all_threads)
    {
      continue_all_stopped_threads (background, -1);
      return;
    }
  execution_checks ();
  // State of the previous command, such as a step range, must be cleared before the thread runs
  // again, or it would be stopped by a condition that no longer applies.
  proceed_status_clear ();
  proceed ((CORE_ADDR) -1, KEZ_SIGNAL_DEFAULT_SIGNAL, 0);
}

/* ------------------------------------------------------------------ */
/* The step commands.  */

/* The non-local jump breakpoints of THREAD live as long as the command
   that armed them, however it ends.  */
struct longjmp_breakpoints_guard
{
  // Number of the thread to clean up after. Zero disarms the guard, which "finish" uses when a
  // continuation takes over the clean-up.
  int thread;
  // Runs on a normal return and during an exception alike, so the breakpoints do not outlive a
  // foreground command that fails halfway.
  ~longjmp_breakpoints_guard ()
  {
    if (thread > 0)
      delete_longjmp_breakpoints_of_thread (thread);
  }
};

static void background_steps_free (void *arg);

/* A step command with a count run in the background: the steps after
   the first are taken as each one ends.  */
struct background_steps
{
  int skip_calls;
  int single_inst;
  // Steps still to take, including the one under way when the record is attached. With "step 3 &"
  // the records carry 3, 2 and 1 in turn.
  int count;
};

// Called when a background step has ended. It either finishes the command or attaches a
// continuation for the next step and starts it, so a count is worked off one stop at a time
// without a loop that waits.
static void
background_step_next (void *arg, int err)
{
  struct background_steps *steps = (struct background_steps *) arg;
  // After an error or the end of the process there may be no current thread, so nothing below may
  // be reached.
  if (err || thread_id_equal (inferior_ptid, null_ptid)
      || !target_any_has_execution_for (inferior_ptid))
    return;
  struct thread_record *tp = inferior_thread ();
  struct thread_run_control *tc = thread_control (tp);
  // Another reason for the stop, such as a breakpoint, ends the whole command, as does the last
  // step, for which multi_step is already 0.
  if (!tc->stopped_by_step || !tc->multi_step)
    {
      tc->multi_step = 0;
      delete_longjmp_breakpoints_of_thread (tp->num);
      return;
    }
  int count = steps->count - 1;
  // The step about to start is the last, so the flag is cleared now and the next stop takes the
  // branch above.
  if (count == 1)
    tc->multi_step = 0;
  // The continuation is added before the step starts, since the thread may stop again before
  // step_command_once returns. It gets a record of its own, which background_steps_free releases.
  thread_continuation_add (
    tp, background_step_next,
    new background_steps{ steps->skip_calls, steps->single_inst, count },
    background_steps_free);
  execution_background = 1;
  step_command_once (steps->skip_calls, steps->single_inst, count);
}

static void
background_steps_free (void *arg)
{
  delete (struct background_steps *) arg;
}

// Common body of the four step commands: SKIP_CALLS steps over calls, SINGLE_INST steps by
// instruction and not by line. The count defaults to 1, and a count of zero or less resumes
// nothing.
static void
step_1 (int skip_calls, int single_inst, char *args)
{
  execution_checks ();
  std::string storage;
  int background;
  const char *arg = command_argument (args, &storage, &background);
  int count = arg != nullptr ? (int) eval_string_to_long (arg) : 1;
  if (background && count > 0)
    {
      /* The remaining steps and the clean-up follow the stops.  */
      struct thread_record *tp = inferior_thread ();
      // Attached before the first step for the same reason as in background_step_next: the stop
      // may arrive while the step is still being started.
      thread_continuation_add (
	tp, background_step_next,
	new background_steps{ skip_calls, single_inst, count },
	background_steps_free);
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
	step_command_once (skip_calls, single_inst, count);
      });
      if (rec.reason != 0)
	{
	  // The step did not start, so no stop will come to run the continuation; it is discarded, or
	  // it would fire at the end of some unrelated command.
	  discard_thread_intermediate_continuations (tp);
	  exception_raise (rec);
	}
      return;
    }
  // Covers the whole loop, so the non-local jump breakpoints stay in place between the steps of
  // one command and go when it ends, with or without an error.
  longjmp_breakpoints_guard guard{ inferior_thread ()->num };
  while (count > 0)
    {
      step_command_once (skip_calls, single_inst, count);
      // The program may have exited during the step, and then there is no thread whose state could
      // be examined.
      if (!target_any_has_execution_for (inferior_ptid)
	  || thread_id_equal (inferior_ptid, null_ptid))
	break;
      struct thread_run_control *tc = thread_control (inferior_thread ());
      // Stops early when something other than the step stopped the thread. With a count of 3,
      // COUNT goes 3, 2, 1; multi_step is cleared on reaching 1, so after the third step this test
      // ends the loop.
      if (!tc->stopped_by_step || !tc->multi_step)
	{
	  tc->multi_step = 0;
	  break;
	}
      count--;
      if (count == 1)
	tc->multi_step = 0;
    }
}

static void
step_command (char *args, int)
{
  step_1 (0, 0, args);
}

static void
next_command (char *args, int)
{
  step_1 (1, 0, args);
}

static void
stepi_command (char *args, int)
{
  step_1 (0, 1, args);
}

static void
nexti_command (char *args, int)
{
  step_1 (1, 1, args);
}

/* ------------------------------------------------------------------ */
/* until, advance and jump.  */

/* The end of an "until" without argument run in the background: its
   non-local jump breakpoints go with the stop.  */
static void
until_next_end (void *arg, int)
{
  delete_longjmp_breakpoints_of_thread (*(int *) arg);
}

static void
until_next_free (void *arg)
{
  delete (int *) arg;
}

// "until" without an argument: a step over calls whose range reaches back to the start of the
// function. At the end of a loop the jump back to its top stays inside that range, so the program
// runs on until it gets past the current line or leaves the function.
static void
until_next_command (int background)
{
  proceed_status_clear ();
  struct thread_record *tp = inferior_thread ();
  struct thread_run_control *tc = thread_control (tp);
  /* Like a step, it goes on from the innermost frame.  */
  struct stack_frame *frame = frame_current ();
  frame_select (frame);
  CORE_ADDR pc = 0;
  get_frame_pc_if_available (frame, &pc);
  CORE_ADDR start;
  // Without function bounds the nearest minimal symbol below the pc serves as the start, and the
  // range ends just after the current pc.
  if (!pc_function_bounds (pc, nullptr, &start, nullptr))
    {
      struct bound_minimal_symbol msym = minsym_lookup_by_pc (pc);
      if (msym.minsym == nullptr)
	raise_error ("Execution is not within a known function.");
      tp->step_range_start = bound_minsym_address (msym);
      tp->step_range_end = pc + 1;
    }
  else
    {
      struct symtab_and_line sal = find_pc_line (pc, 0);
      tp->step_range_start = start;
      // For a function at 0x1000 with the current line ending at 0x1040 the range is 0x1000 up to
      // but not including 0x1040, so a jump back to 0x1010 does not stop. Without line information
      // the end is one past the pc.
      tp->step_range_end = sal.end != 0 ? sal.end : pc + 1;
    }
  // The frame identities tell run control which activation is being stepped, so the same addresses
  // reached in a recursive call are not taken for this one.
  tc->step_origin_frame = get_frame_id (frame);
  tc->step_origin_stack_frame = frame_stack_ident (frame);
  struct symtab_and_line sal = find_pc_line (pc, 0);
  tc->step_symtab = sal.symtab;
  tc->step_line = sal.line;
  tc->range_step_ok = 1;
  tc->call_stepping = CALLS_STEP_OVER;
  tc->multi_step = 0;
  tc->step_over_backward_jumps = 1;
  arm_longjmp_breakpoints (tp->num, frame_stack_ident (frame));
  if (background)
    {
      int num = tp->num;
      // The thread number is copied to the heap because this function returns before the thread
      // stops; until_next_free releases the copy.
      push_thread_continuation (tp, until_next_end, new int (num),
				until_next_free);
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ALL, [] () {
	proceed ((CORE_ADDR) -1, KEZ_SIGNAL_DEFAULT_SIGNAL, 1);
      });
      if (rec.reason != 0)
	{
	  // A failed start brings no stop, so the clean-up the continuation would have done is done
	  // here and the continuation is dropped before the error is passed on.
	  delete_longjmp_breakpoints_of_thread (num);
	  discard_thread_continuations (tp);
	  exception_raise (rec);
	}
      return;
    }
  longjmp_breakpoints_guard guard{ tp->num };
  proceed ((CORE_ADDR) -1, KEZ_SIGNAL_DEFAULT_SIGNAL, 1);
}

/* The momentary breakpoints of "until" and "advance", taken out when
   the thread stops.  */
struct until_breakpoints
{
  struct breakpoint *location;
  // Null when the frame has no caller, so each user has to test it, unlike the location's
  // breakpoint.
  struct breakpoint *caller;
};

static void
until_breakpoints_delete (void *arg, int)
{
  struct until_breakpoints *bps = (struct until_breakpoints *) arg;
  delete_breakpoint (bps->location);
  if (bps->caller != nullptr)
    delete_breakpoint (bps->caller);
}

// Releases only the record. The breakpoints themselves belong to until_breakpoints_delete, so
// discarding the continuation and then deleting them directly does not delete them twice.
static void
until_breakpoints_free (void *arg)
{
  delete (struct until_breakpoints *) arg;
}

/* Run to the location of ARG, or until the selected frame returns
   (ANYWHERE: the location may be reached in any frame).  */
static void
until_break_command (const char *arg, int anywhere)
{
  struct symtab_and_line sal = decode_location_one (&arg, 1);
  // The location parser advances ARG past what it understood; anything but blanks after that is
  // refused, before any state has been changed.
  if (*skip_blanks_const (arg) != '\0')
    raise_error ("Junk at end of arguments.");
  proceed_status_clear ();
  /* Where the selected frame's function returns, past inlined and
     tail-called frames; all taken before a breakpoint is made.  */
  struct stack_frame *frame = get_selected_frame (nullptr);
  struct kezarch *arch = frame_get_arch (frame);
  struct frame_id stack_id = frame_stack_ident (frame);
  struct frame_id caller_id = caller_id_of_frame (frame);
  struct kezarch *caller_arch = nullptr;
  CORE_ADDR caller_pc = 0;
  // The outermost frame has no caller; its identity is then invalid, and only the location's
  // breakpoint is made.
  if (frame_id_p (caller_id))
    {
      caller_arch = caller_arch_of_frame (frame);
      caller_pc = caller_pc_of_frame (frame);
    }
  // For "until" the breakpoint is tied to the selected activation, so a deeper recursive call
  // passing the same address does not end the command. "advance" gives the null identity and stops
  // there in whichever frame arrives.
  struct breakpoint *location_bp = momentary_breakpoint_set (
    arch, sal.pc, anywhere ? null_frame_id : stack_id, bp_until);
  struct breakpoint *caller_bp = nullptr;
  if (caller_arch != nullptr)
    caller_bp
      = momentary_breakpoint_set (caller_arch, caller_pc, caller_id, bp_until);
  struct until_breakpoints bps
  {
    location_bp, caller_bp
  };
  int background = execution_background;
  // The continuation gets a heap copy, since the local record is gone by the time the thread
  // stops. It is pushed before the program resumes so that an early stop finds it.
  if (background)
    push_thread_continuation (inferior_thread (), until_breakpoints_delete,
			      new until_breakpoints (bps),
			      until_breakpoints_free);
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [] () {
    proceed ((CORE_ADDR) -1, KEZ_SIGNAL_DEFAULT_SIGNAL, 0);
  });
  if (background && rec.reason == 0)
    return;
  // Reached when a background start failed: the continuation is dropped first, then the
  // breakpoints are removed here, just as after a foreground stop.
  if (background)
    discard_thread_continuations (inferior_thread ());
  until_breakpoints_delete (&bps, 0);
  if (rec.reason != 0)
    exception_raise (rec);
}

static void
until_command (char *args, int)
{
  execution_checks ();
  std::string storage;
  int background;
  const char *arg = command_argument (args, &storage, &background);
  if (arg != nullptr)
    until_break_command (arg, 0);
  else
    until_next_command (background && execution_background);
}

static void
advance_command (char *args, int)
{
  execution_checks ();
  // Tested before and after the marker is stripped, because "advance &" has an argument but no
  // location.
  if (args == nullptr)
    error_argument_required ("a location");
  std::string storage;
  int background;
  const char *arg = command_argument (args, &storage, &background);
  if (arg == nullptr)
    error_argument_required ("a location");
  until_break_command (arg, 1);
}

// Resumes the innermost frame at another address. Everything that can fail or be refused by the
// user comes before proceed_status_clear, so a jump that is turned down leaves the thread's state
// as it was.
static void
jump_command (char *args, int from_tty)
{
  execution_checks ();
  std::string storage;
  int background;
  const char *arg = command_argument (args, &storage, &background);
  if (arg == nullptr)
    error_argument_required ("starting address");
  struct symtab_and_line sal = decode_location_one (&arg, 1);
  if (*skip_blanks_const (arg) != '\0')
    raise_error ("Unreasonable jump request");
  if (sal.symtab == nullptr && sal.pc == 0)
    raise_error ("No source file has been specified.");

  /* The jump moves the innermost frame, whichever frame is selected.  */
  struct stack_frame *frame = frame_current ();
  CORE_ADDR pc = 0;
  get_frame_pc_if_available (frame, &pc);
  CORE_ADDR here_start = 0, there_start = 0;
  const char *here_name = nullptr;
  // The functions are compared by start address. The question is asked when the target lies in
  // another function or in none that is known; it is not asked when the present pc is itself
  // outside the known functions.
  int here = pc_function_bounds (pc, &here_name, &here_start, nullptr);
  int there = pc_function_bounds (sal.pc, nullptr, &there_start, nullptr);
  if (here && (!there || here_start != there_start)
      && !ask_user ("Line %d is not in `%s'.  Jump anyway? ", sal.line,
		    here_name != nullptr ? here_name : "??"))
    raise_error ("Not confirmed.");
  if (from_tty)
    stdout_printf ("Continuing at %s.\n", hex_text (sal.pc));
  proceed_status_clear ();
  // The signal argument 0 means that a signal the program had stopped with is not delivered at the
  // new place.
  proceed (sal.pc, 0, 0);
}

/* "go LOCATION" (xdb): a temporary breakpoint at the location, and a
   jump there.  */
static void
go_command (char *args, int from_tty)
{
  if (args == nullptr || *args == '\0')
    {
      stdout_printf_paged ("Usage: go <location>\n");
      return;
    }
  create_breakpoint_from_text (args, 1, from_tty);
  jump_command (args, from_tty);
}

/* ------------------------------------------------------------------ */
/* signal.  */

static void
signal_command (char *args, int from_tty)
{
  execution_checks ();
  std::string storage;
  int background;
  const char *arg = command_argument (args, &storage, &background);
  if (arg == nullptr)
    error_argument_required ("signal number");
  // Names are tried first; other text is evaluated as a number. A number 0 is kept as 0, meaning
  // no signal, and does not go through signal_from_command.
  int sig = signal_by_name (arg);
  if (sig == KEZ_SIGNAL_UNKNOWN)
    {
      LONGEST num = eval_string_to_long (arg);
      sig = num == 0 ? 0 : signal_from_command (num);
    }
  if (from_tty)
    {
      if (sig == 0)
	stdout_printf ("Continuing with no signal.\n");
      else
	stdout_printf ("Continuing with signal %s.\n", signal_name (sig));
    }
  // Comes after the signal has been worked out, so a bad name or expression leaves the previous
  // proceed state untouched.
  proceed_status_clear ();
  proceed ((CORE_ADDR) -1, sig, 0);
}

/* ------------------------------------------------------------------ */
/* finish.  */

static void
finish_value_print (struct symbol *function)
{
  struct type *ftype = check_typedef (SYMBOL_TYPE (function));
  struct type *value_type = TYPE_TARGET_TYPE (ftype);
  if (value_type == nullptr)
    raise_internal_error (__FILE__, __LINE__,
			  "finish_command: function has no target type");
  value_type = check_typedef (value_type);
  // A function returning void leaves no value, so nothing is printed and the history does not
  // grow.
  if (TYPE_CODE (value_type) == TYPE_CODE_VOID)
    return;
  // Registers saved for the finish are preferred when there are any; otherwise the thread's
  // present ones are read.
  struct regcache *regs = finish_registers != nullptr
			    ? finish_registers
			    : current_thread_regcache ();
  struct kezarch *arch = regcache_arch_of (regs);
  struct value *value = nullptr;
  if (kezarch_return_value_p (arch))
    switch (kezarch_return_value (arch, nullptr, value_type, nullptr, nullptr,
				  nullptr))
      {
      case RETURN_VALUE_REGISTER_CONVENTION:
      case RETURN_VALUE_ABI_RETURNS_ADDRESS:
      case RETURN_VALUE_ABI_PRESERVES_ADDRESS:
	value = value_new (value_type);
	kezarch_return_value (arch, nullptr, value_type, regs,
			      value_contents_raw_ptr (value), nullptr);
	break;
      case RETURN_VALUE_STRUCT_CONVENTION:
	// The value was returned in memory whose address can no longer be found from the registers, so
	// VALUE stays null and only the type is shown.
	break;
      }
  struct ui_out *uiout = current_uiout;
  if (value == nullptr)
    {
      out_text (uiout, "Value returned has type: ");
      out_field_string (uiout, "return-type", TYPE_NAME (value_type));
      out_text (uiout, ".");
      out_text (uiout, " Cannot determine contents\n");
      return;
    }
  // Recorded before printing, because the output names the history entry: a third entry is shown
  // as "$3 = ...".
  int histindex = value_history_record (value);
  out_text (uiout, "Value returned is ");
  out_field_printf (uiout, "kez-result-var", "$%d", histindex);
  out_text (uiout, " = ");
  struct ui_file *mem = membuf_stream_new ();
  struct value_print_options opts;
  // Pretty printing is turned off, and the value is built in a memory stream first, so that it
  // goes out as a single field.
  print_options_no_pretty (&opts);
  {
    scoped_wrap_points_off wrap_off;
    value_print_top (value, mem, &opts);
  }
  out_field_stream (uiout, "return-value", mem);
  stream_delete (mem);
  out_text (uiout, "\n");
}

/* What "finish" does once the program stopped: print the value when the
   stop is the return, and take its breakpoints out.  */
struct finish_state
{
  struct breakpoint *breakpoint;
  struct symbol *function;
  /* The thread whose non-local jump breakpoints go too, 0 for none.  */
  int thread;
};

// Ends a "finish" after its stop, or after a failure when ERR is set. It is called directly in the
// foreground and through finish_continuation in the background. The breakpoint is deleted last,
// because the test for a normal return looks it up in the stop chain.
static void
finish_end (struct finish_state *state, int err)
{
  // The value is printed only if the thread is alive and stopped at this command's own breakpoint.
  // If another breakpoint inside the function stopped it first, the function has not returned and
  // there is no value yet.
  if (!err && state->function != nullptr
      && target_any_has_execution_for (inferior_ptid)
      && !thread_id_equal (inferior_ptid, null_ptid)
      && !is_exited (inferior_ptid)
      && bpstat_find_breakpoint (
	   thread_control (inferior_thread ())->stop_chain, state->breakpoint)
	   != nullptr)
    catch_errors_call (
      [] (void *data) -> int {
	finish_value_print ((struct symbol *) data);
	return 0;
      },
      state->function, "", EXC_MASK_ALL);
  // The observers are told after the value was printed, so the result is already in the history
  // when they report the stop.
  if (!err && target_any_has_execution_for (inferior_ptid)
      && !thread_id_equal (inferior_ptid, null_ptid)
      && !is_exited (inferior_ptid))
    {
      struct thread_run_control *tc = thread_control (inferior_thread ());
      if (finish_reports_stop (tc))
	observer_notify_normal_stop (tc->stop_chain, stop_frame_printing);
    }
  delete_breakpoint (state->breakpoint);
  if (state->thread > 0)
    delete_longjmp_breakpoints_of_thread (state->thread);
}

static void
finish_continuation (void *arg, int err)
{
  finish_end ((struct finish_state *) arg, err);
}

static void
finish_state_free (void *arg)
{
  delete (struct finish_state *) arg;
}

static void
finish_command (char *args, int from_tty)
{
  execution_checks ();
  std::string storage;
  int background;
  const char *arg = command_argument (args, &storage, &background);
  // Even a number is refused; "finish &" passes because the marker has been stripped by now.
  if (arg != nullptr)
    raise_error ("The \"finish\" command does not take any arguments.");
  struct stack_frame *selected = frame_selected_if_any ();
  if (selected == nullptr)
    selected = get_selected_frame ("No selected frame.");
  // The first check of the caller only establishes that one exists. Tail-call frames are skipped
  // later, as an inlined function needs the immediate caller.
  struct stack_frame *caller = get_prev_frame (selected);
  if (caller == nullptr)
    raise_error ("\"finish\" not meaningful in the outermost frame.");
  proceed_status_clear ();

  if (frame_kind_of (selected) == INLINE_FRAME)
    {
      /* No call to return from: step in the caller until the inlined
	 code is left.  */
      struct thread_record *tp = inferior_thread ();
      struct thread_run_control *tc = thread_control (tp);
      CORE_ADDR pc = 0;
      get_frame_pc_if_available (caller, &pc);
      // Start and end are the same, so the range is empty: the stepping goes by the caller's frame
      // identity set below, not by a line of source.
      tp->step_range_start = tp->step_range_end = pc;
      tc->step_origin_frame = get_frame_id (caller);
      tc->step_origin_stack_frame = frame_stack_ident (caller);
      tc->step_symtab = nullptr;
      tc->step_line = 0;
      tc->call_stepping = CALLS_STEP_OVER;
      if (from_tty)
	{
	  stdout_printf ("Run till exit from ");
	  frame_print_for_stop (selected, 1, 0);
	}
      proceed ((CORE_ADDR) -1, KEZ_SIGNAL_DEFAULT_SIGNAL, 1);
      // No breakpoint was set and no value is printed on this path, so there is nothing to clean
      // up.
      return;
    }

  /* The functions of tail-call frames jumped to their callees and get no
     control back: the selected function returns to the first real
     caller.  */
  while (caller != nullptr && frame_kind_of (caller) == TAILCALL_FRAME)
    caller = get_prev_frame (caller);
  if (caller == nullptr)
    raise_error ("\"finish\" not meaningful in the outermost frame.");

  struct symbol *function = frame_function_symbol (selected);
  if (from_tty)
    {
      stdout_printf ("Run till exit from ");
      frame_print_for_stop (selected, 1, 0);
    }
  CORE_ADDR caller_pc = 0;
  get_frame_pc_if_available (caller, &caller_pc);
  // The breakpoint is tied to the caller's frame. In a recursive function many activations return
  // to the same address, and only the return to this caller may end the command.
  struct breakpoint *finish_bp = momentary_breakpoint_set (
    frame_get_arch (caller), caller_pc, frame_stack_ident (caller), bp_finish);
  struct thread_run_control *tc = thread_control (inferior_thread ());
  tc->finish_pending = 1;
  /* A jump or exception that leaves the function ends the command where
     it lands in the caller or above.  */
  arm_longjmp_breakpoints (inferior_thread ()->num,
			   frame_stack_ident (caller));
  // Removes the jump breakpoints armed just above when this function is left. STATE below
  // therefore has thread 0 in the foreground, so that finish_end does not do the same work.
  longjmp_breakpoints_guard guard{ inferior_thread ()->num };
  struct finish_state state
  {
    finish_bp, function, 0
  };
  if (background)
    {
      /* The stop ends the command later.  */
      push_thread_continuation (
	inferior_thread (), finish_continuation,
	new finish_state{ finish_bp, function, inferior_thread ()->num },
	finish_state_free);
      // The continuation's record carries the thread number, so the guard is disarmed; otherwise
      // the jump breakpoints would vanish on return, while the program is still running.
      guard.thread = 0;
    }
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [] () {
    proceed ((CORE_ADDR) -1, KEZ_SIGNAL_DEFAULT_SIGNAL, 0);
  });
  if (background && rec.reason == 0)
    return;
  if (background)
    {
      discard_thread_continuations (inferior_thread ());
      // The start failed and the continuation is gone, so the guard takes the clean-up back, and
      // finish_end below deletes the breakpoint.
      guard.thread = inferior_thread ()->num;
    }
  // In the foreground the program has stopped by now, and the value is printed here. With an error
  // the second argument skips the printing and only the breakpoint is removed, before the error is
  // passed on.
  finish_end (&state, rec.reason != 0);
  if (rec.reason != 0)
    exception_raise (rec);
}

/* ------------------------------------------------------------------ */
/* kill, detach, interrupt, info program.  */

static void
kill_command (char *, int from_tty)
{
  error_no_process_running ();
  if (!ask_user ("Kill the program being debugged? "))
    raise_error ("Not confirmed.");
  target_kill ();
  // Other inferiors may still be alive; the thread list and the selected thread are cleared only
  // when none is left.
  if (!inferiors_any_live ())
    {
      thread_list_clear ();
      inferior_ptid = null_ptid;
      // A target remaining on the stack after the kill may still have frames to show. The selected
      // one is printed so the user sees what is being looked at now.
      if (target_any_has_stack ())
	{
	  stdout_printf ("In %s,\n", target_stack->to_longname);
	  frame_print_selected_guarded ();
	}
    }
  (void) from_tty;
}

void
detach_command_run (const char *args, int from_tty)
{
  command_no_repeat ();
  if (thread_id_equal (inferior_ptid, null_ptid))
    raise_error ("The program is not being run.");
  // The question about a running trace comes before the detach, so that the user can still back
  // out with the process attached.
  query_disconnect_tracing (from_tty);
  target_detach (args, from_tty);
  // As after a kill, the thread list is kept while another inferior lives.
  if (!inferiors_any_live ())
    {
      thread_list_clear ();
      inferior_ptid = null_ptid;
    }
}

static void
detach_command (char *args, int from_tty)
{
  detach_command_run (args, from_tty);
}

static void
disconnect_command (char *args, int from_tty)
{
  command_no_repeat ();
  query_disconnect_tracing (from_tty);
  target_disconnect (args, from_tty);
  // The whole target goes, not one process, so libraries, threads and the selected thread are
  // dropped without asking whether an inferior is live.
  solib_discard_all ();
  thread_list_clear ();
  inferior_ptid = null_ptid;
}

/* Without a program file, the file the target names as the executable
   of process PID becomes the program file, and its symbols are read.  */
static void
attached_program_file_load (int pid, int from_tty)
{
  // A program file chosen by the user is never replaced by the one the target names.
  if (current_program_space->exec_filename != nullptr)
    return;
  const char *name = current_target.to_pid_to_exec_file (&current_target, pid);
  if (name == nullptr || *name == '\0')
    return;
  // Copied before the file is opened, so the name holds through both calls below even if the
  // target reuses its storage.
  std::string file = name;
  exec_file_attach (file.c_str (), from_tty);
  main_symbol_file_add (file.c_str (), from_tty);
}

static void
attach_command (char *args, int from_tty)
{
  process_attach_cmd (args, from_tty);
}

// Attaches and brings the new process to a state the commands can work with: kill an old one,
// attach, get the first stop, load the program file, run the common set-up, then resume or show
// the stop as requested. Each stage depends on inferior_ptid as set by the attach.
void
process_attach_cmd (const char *args, int from_tty)
{
  command_no_repeat ();
  if (target_any_has_execution_for (inferior_ptid)
      && !thread_id_equal (inferior_ptid, null_ptid))
    {
      if (!ask_user ("A program is being debugged already.  Kill it? "))
	raise_error ("Not killed.");
      target_kill ();
    }
  target_reset_for_new_inferior (from_tty);
  std::string storage = args != nullptr ? args : "";
  int background = background_suffix_strip (&storage);
  struct target_vector *attach_target = target_for_attach ();
  // The checks for background and non-stop support come before to_attach, so an unsupported
  // request fails without touching the process.
  execution_prepare (background);
  if (non_stop && !attach_target->to_supports_non_stop (attach_target))
    raise_error ("Cannot attach to this target in non-stop mode");
  attach_target->to_attach (
    attach_target, storage.empty () ? nullptr : storage.c_str (), from_tty);
  wait_state_reset ();
  proceed_status_clear ();
  /* In non-stop mode the target may leave the process running: stop the
     current thread for a background attach, every thread otherwise.  */
  struct ptid process = { inferior_ptid.pid, 0, 0 };
  // The stop is requested before the wait below, which would otherwise have no event to wait for
  // if the target left the process running.
  if (non_stop)
    target_stop (background ? inferior_ptid : process);
  if (!attach_target->to_attach_without_wait)
    {
      // Marks the coming stop as one caused by the attach itself, so that run control takes it
      // quietly. It is reset to STOP_SOON_NONE below, whichever way the stop was obtained.
      inferior_current ()->stop_soon = STOP_SOON_QUIETLY_NO_SIGSTOP;
      wait_for_inferior ();
    }
  else
    /* The target waited for the attached process itself: the attach is
       complete, and its stop is shown as run control shows it after its
       own wait.  */
    attach_stop_record (inferior_ptid);
  inferior_current ()->stop_soon = STOP_SOON_NONE;
  // Symbols are loaded before created_program_setup, which refreshes breakpoint locations and can
  // then place them by the program's own symbols.
  attached_program_file_load (inferior_ptid.pid, from_tty);
  current_target.to_post_attach (&current_target, inferior_ptid.pid);
  created_program_setup (attach_target, from_tty);
  if (background && non_stop)
    {
      /* Every stopped thread of the process runs on.  */
      current_thread_restorer restore;
      for (struct thread_record *tp = thread_list; tp != nullptr;
	   tp = tp->next)
	{
	  // Left stopped are threads of other processes, those already executing or exited, those the
	  // user asked to stop, and those holding a signal that has not been dealt with.
	  if (tp->ptid.pid != process.pid || tp->executing
	      || tp->state == THREAD_EXITED || tp->stop_requested
	      || (tp->control != nullptr && tp->control->thread_signal != 0))
	    continue;
	  switch_to_thread (tp->ptid);
	  proceed_status_clear ();
	  proceed ((CORE_ADDR) -1, KEZ_SIGNAL_DEFAULT_SIGNAL, 0);
	}
    }
  else if (background)
    proceed ((CORE_ADDR) -1, KEZ_SIGNAL_DEFAULT_SIGNAL, 0);
  else
    {
      // A foreground attach in non-stop mode has waited for one stop only; this asks the rest of
      // the process to stop too before the stop is shown.
      if (non_stop)
	target_stop (process);
      normal_stop ();
    }
}

static void
interrupt_command (char *args, int)
{
  // On a target without asynchronous execution the command does nothing and gives no error.
  if (!target_can_async_p ())
    return;
  command_no_repeat ();
  int all_threads
    = args != nullptr && strncmp (skip_blanks (args), "-a", 2) == 0;
  if (all_threads && !non_stop)
    raise_error ("-a is meaningless in all-stop mode.");
  static const struct ptid all = { -1, 0, 0 };
  // The pid -1 stands for every thread. It is used in all-stop mode, where threads stop together,
  // and for "-a"; a plain "interrupt" in non-stop mode names the selected thread only.
  struct ptid ptid = !non_stop || all_threads ? all : inferior_ptid;
  // The request is noted before the target is told to stop, so the mark is in place when the stop
  // event arrives.
  if (non_stop)
    set_stop_requested (ptid, 1);
  target_stop (ptid);
}

static void
program_info (char *, int from_tty)
{
  if (!target_any_has_execution_for (inferior_ptid)
      || thread_id_equal (inferior_ptid, null_ptid))
    {
      stdout_printf ("The program being debugged is not being run.\n");
      return;
    }
  struct ptid ptid;
  struct target_waitstatus ws;
  last_wait_status_get (&ptid, &ws);
  // In all-stop mode the thread of the last event is described, which need not be the one now
  // selected; in non-stop mode it is the selected one.
  struct thread_record *tp = thread_by_ptid (non_stop ? inferior_ptid : ptid);
  if (tp == nullptr || tp->state == THREAD_EXITED)
    raise_error ("Invalid selected thread.");
  if (tp->state == THREAD_STATE_RUNNING)
    raise_error ("Selected thread is running.");
  struct thread_run_control *tc = thread_control (tp);
  target_stack->to_files_info (target_stack);
  stdout_printf ("Program stopped at %s.\n", hex_text (stop_pc));
  if (tc->stopped_by_step)
    stdout_printf ("It stopped after being stepped.\n");
  else
    {
      // The local pointer is advanced by bpstat_num, which leaves the thread's chain intact. A
      // thread may have stopped at several breakpoints at once, and each gets its own line.
      struct bpstat *bs = tc->stop_chain;
      int num, stat, any = 0;
      while ((stat = bpstat_num (&bs, &num)) != 0)
	{
	  any = 1;
	  if (stat < 0)
	    stdout_printf ("It stopped at a breakpoint that has since been "
			   "deleted.\n");
	  else
	    stdout_printf ("It stopped at breakpoint %d.\n", num);
	}
      // The signal is given as the reason only when no breakpoint explains the stop.
      if (!any && tc->thread_signal != 0)
	stdout_printf ("It stopped with signal %s, %s.\n",
		       signal_name (tc->thread_signal),
		       signal_description (tc->thread_signal));
    }
  if (!from_tty)
    stdout_printf ("Type \"info stack\" or \"info registers\" for more "
		   "information.\n");
}

/* ------------------------------------------------------------------ */
/* Registers.  */

static void register_line_print (struct ui_file *file, const char *name,
				 struct value *val);

// Prints the default set without arguments, ALL choosing between the general group and the full
// one. Otherwise each word is looked up as a register, then as a register group. Words are handled
// in turn, so those before a bad one have been printed when the error is raised.
static void
registers_info_1 (char *args, int all)
{
  if (!target_any_has_registers ())
    raise_error ("The program has no registers now.");
  struct stack_frame *frame = get_selected_frame (nullptr);
  struct kezarch *arch = frame_get_arch (frame);
  if (args == nullptr || *skip_blanks (args) == '\0')
    {
      registers_info_print (arch, stdout_stream, frame, -1, all);
      return;
    }
  const char *p = skip_blanks (args);
  while (*p != '\0')
    {
      const char *start = p;
      while (*p != '\0' && !isspace ((unsigned char) *p))
	p++;
      const char *word = start;
      if (*word == '$')
	word++;
      int len = (int) (p - word);
      // Only a lone "$" gives an empty word here, since the loop does not start a word on a blank.
      if (len == 0)
	raise_error ("Missing register name");
      int regnum = register_number_by_name (arch, word, len);
      // Numbers past the raw and pseudo registers denote user registers, which no architecture
      // printer knows; they are evaluated in the frame instead. A negative number means the word
      // names no register.
      if (regnum >= kezarch_num_regs (arch) + kezarch_num_pseudo_regs (arch))
	{
	  /* A user register ($pc, $sp, ...): a line like the registers'
	     own.  */
	  std::string name (word, len);
	  register_line_print (stdout_stream, name.c_str (),
			       value_of_user_reg (regnum, frame));
	}
      else if (regnum >= 0)
	registers_info_print (arch, stdout_stream, frame, regnum, 1);
      else
	{
	  struct reggroup *group = nullptr;
	  for (struct reggroup *g = reggroup_next (arch, nullptr);
	       g != nullptr; g = reggroup_next (arch, g))
	    if (strncmp (word, reggroup_name_of (g), len) == 0)
	      {
		group = g;
		break;
	      }
	  if (group == nullptr)
	    raise_error ("Invalid register `%.*s'", len, word);
	  int total = kezarch_num_regs (arch) + kezarch_num_pseudo_regs (arch);
	  for (int r = 0; r < total; r++)
	    if (register_in_group (arch, r, group))
	      registers_info_print (arch, stdout_stream, frame, r, 1);
	}
      p = skip_blanks_const (p);
    }
}

static void
registers_info (char *args, int)
{
  registers_info_1 (args, 0);
}

static void
all_registers_info (char *args, int)
{
  registers_info_1 (args, 1);
}

/* One register line: the name padded to column 15, then the value.  */
static void
register_line_print (struct ui_file *file, const char *name, struct value *val)
{
  stream_puts (name, file);
  // "rax" is followed by twelve blanks, so its value starts in the same column as that of a longer
  // name.
  for (int col = (int) strlen (name); col < 15; col++)
    stream_puts (" ", file);
  struct type *type = check_typedef (value_type (val));
  /* Printed as a value inside others are, so that a register whose type
     is a pointer (a description's "code_ptr") gets no type prefix.  */
  struct value_print_options opts;
  print_options_user (&opts);
  // Floating-point registers are shown as a number with their raw bytes; the others in hexadecimal
  // first, then in their natural form, as in 0x10 and 16.
  if (TYPE_CODE (type) == TYPE_CODE_FLT
      || TYPE_CODE (type) == TYPE_CODE_DECFLOAT)
    {
      value_print_with_language (val, file, 0, &opts, current_language);
      // The raw bytes are read only when the whole value is available and was not optimized out;
      // the value printer above has already shown the reason if not.
      if (value_bytes_available (val, 0, TYPE_LENGTH (type))
	  && !value_optimized_out (val))
	{
	  stream_puts ("\t(raw 0x", file);
	  const kez_byte *bytes = value_contents_for_printing_const (val);
	  // The bytes are printed in the order in which the value holds them, so on a little-endian
	  // target the lowest byte comes first.
	  for (uint32_t i = 0; i < TYPE_LENGTH (type); i++)
	    stream_printf (file, "%02x", bytes[i]);
	  stream_puts (")", file);
	}
    }
  else
    {
      struct value_print_options hex = opts;
      print_options_formatted (&hex, 'x');
      value_print_with_language (val, file, 0, &hex, current_language);
      // Arrays and vectors get the hexadecimal form alone, which already covers their elements; a
      // second copy would make the line very long.
      if (value_bytes_available (val, 0, TYPE_LENGTH (type))
	  && TYPE_CODE (type) != TYPE_CODE_ARRAY && !TYPE_VECTOR (type))
	{
	  stream_puts ("\t", file);
	  value_print_with_language (val, file, 0, &opts, current_language);
	}
    }
  stream_puts ("\n", file);
}

// Printing for architectures without a method of their own. REGNUM -1 selects a whole group by
// ALL; any other number selects that single register, and ALL is then ignored.
void
registers_info_print_default (struct kezarch *arch, struct ui_file *file,
			      struct stack_frame *frame, int regnum, int all)
{
  int total = kezarch_num_regs (arch) + kezarch_num_pseudo_regs (arch);
  for (int r = 0; r < total; r++)
    {
      if (regnum == -1)
	{
	  if (!register_in_group (arch, r,
				  all ? all_reggroup : general_reggroup))
	    continue;
	}
      else if (r != regnum)
	continue;
      const char *name = kezarch_register_name (arch, r);
      // Some register numbers have no name in a given architecture; they are skipped, even when
      // asked for by number.
      if (name == nullptr || *name == '\0')
	continue;
      register_line_print (file, name, frame_register_value (frame, r));
    }
}

// The common entry for register output. It lets the architecture replace the default layout, so
// callers here use it and do not call the default directly.
void
registers_info_print (struct kezarch *arch, struct ui_file *file,
		      struct stack_frame *frame, int regnum, int all)
{
  if (kezarch_print_registers_info_p (arch))
    kezarch_print_registers_info (arch, file, frame, regnum, all);
  else
    registers_info_print_default (arch, file, frame, regnum, all);
}

// Registers the commands with their help text and aliases. The setting xdb_mode is read at this
// moment, so it must have its final value by now: changing it later neither adds nor removes the
// commands that depend on it.
void
_initialize_infcmd (void)
{
  install_prefix_cmd ("unset", COMMAND_SUPPORT, unset_command,
		      "Remove settings made by some \"set\" commands.",
		      &unset_commands, "unset ", 0, &top_commands);
  install_info_cmd ("float", float_info_command,
		    "Print the status of the floating-point unit.\n"
		    "The argument, when given, is handed to the "
		    "architecture's printer.");
  install_prefix_cmd ("proc", COMMAND_NONE, info_proc_cmd,
		      "Show /proc process information about any running "
		      "process.\nSpecify any process id, or use the program "
		      "being debugged by default.",
		      &info_proc_commands, "info proc ", 1, &info_commands);
  install_cmd ("mappings", COMMAND_NONE, info_proc_cmd_mappings,
	       "List of mapped memory regions.", &info_proc_commands);
  install_cmd ("stat", COMMAND_NONE, info_proc_cmd_stat,
	       "List process info from /proc/PID/stat.", &info_proc_commands);
  install_cmd ("status", COMMAND_NONE, info_proc_cmd_status,
	       "List process info from /proc/PID/status.",
	       &info_proc_commands);
  install_cmd ("cwd", COMMAND_NONE, info_proc_cmd_cwd,
	       "List current working directory of the process.",
	       &info_proc_commands);
  install_cmd ("cmdline", COMMAND_NONE, info_proc_cmd_cmdline,
	       "List command line arguments of the process.",
	       &info_proc_commands);
  install_cmd ("exe", COMMAND_NONE, info_proc_cmd_exe,
	       "List absolute filename for executable of the process.",
	       &info_proc_commands);
  install_cmd ("all", COMMAND_NONE, info_proc_cmd_all,
	       "List all available /proc info.", &info_proc_commands);
  install_info_cmd ("vector", vector_info_command,
		    "Print the status of the vector unit.");
  // The setting writes to the scratch string, and the two hooks connect it to the current
  // inferior. Without them all inferiors would share one argument list, and "run" would not see
  // the text.
  install_setshow_string_noescape_cmd (
    "args", COMMAND_RUNNING, &inferior_args_scratch,
    "Set argument list to give program being debugged when it is started.",
    "Show argument list to give program being debugged when it is "
    "started.",
    "Follow this command with any number of args, to be passed to the "
    "program.",
    set_args_command, show_args_command, &set_commands, &show_commands);
  install_setshow_filename_cmd (
    "inferior-tty", COMMAND_RUNNING, &inferior_io_terminal_scratch,
    "Set terminal for future runs of program being debugged.",
    "Show terminal for future runs of program being debugged.",
    "Usage: set inferior-tty /dev/pts/1", set_inferior_tty_command,
    show_inferior_tty_command, &set_commands, &show_commands);
  // "set tty" and the separate top-level "tty" below both lead to the same "inferior-tty" setting.
  add_alias_cmd ("tty", "inferior-tty", COMMAND_RUNNING, 0, &set_commands);
  install_top_cmd ("tty", COMMAND_ALIASES, tty_command,
		   "Set terminal for future runs of program being debugged.\n"
		   "Usage: set inferior-tty /dev/pts/1");
  // Has no hooks because the flag is read directly when an argument vector is joined; a change
  // therefore affects vectors not yet turned into text.
  install_setshow_boolean_cmd (
    "startup-with-shell", COMMAND_SUPPORT, &startup_with_shell,
    "Set use of shell to start subprocesses.  The default is on.",
    "Show use of shell to start subprocesses.", nullptr, nullptr, nullptr,
    &set_commands, &show_commands);
  // The name "environment" is registered three times, in the show, set and unset lists, each with
  // its own handler; all three work on the current inferior's environment.
  install_cmd ("environment", COMMAND_RUNNING, environment_info,
	       "The environment to give the program, or one variable's "
	       "value.\nWith an argument VAR, prints the value of "
	       "environment variable VAR to\ngive the program being "
	       "debugged.  With no arguments, prints the entire\n"
	       "environment to be given to the program.",
	       &show_commands);
  install_cmd ("environment", COMMAND_RUNNING, set_environment_command,
	       "Set environment variable value to give the program.\n"
	       "Arguments are VAR VALUE where VAR is variable name and VALUE "
	       "is value.\nVALUES of environment variables are uninterpreted "
	       "strings.\nThis does not affect the program until the next "
	       "\"run\" command.",
	       &set_commands);
  install_cmd ("environment", COMMAND_RUNNING, unset_environment_command,
	       "Cancel environment variable VAR for the program.\nThis does "
	       "not affect the program until the next \"run\" command.",
	       &unset_commands);
  install_top_cmd ("path", COMMAND_FILES, path_command,
		   "Add directory DIR(s) to beginning of search path for "
		   "object files.");
  install_cmd ("paths", COMMAND_FILES, path_info,
	       "Current search path for finding object files.",
	       &show_commands);

  install_top_cmd ("run", COMMAND_RUNNING, run_command,
		   "Start debugged program.  You may specify arguments to "
		   "give it.\nArgs may include \"*\", or \"[...]\"; they "
		   "are expanded using \"sh\".");
  install_top_alias ("r", "run", COMMAND_RUNNING, 1);
  install_top_cmd ("start", COMMAND_RUNNING, start_command,
		   "Run the debugged program until the beginning of the main "
		   "procedure.\nYou may specify arguments to give to your "
		   "program, just as with the\n\"run\" command.");
  install_top_cmd ("continue", COMMAND_RUNNING, continue_command,
		   "Continue program being debugged, after signal or "
		   "breakpoint.\nUsage: continue [N]\nIf proceeding from "
		   "breakpoint, a number N may be used as an argument,\nwhich "
		   "means to set the ignore count of that breakpoint to N - 1 "
		   "(so that\nthe breakpoint won't break until the Nth time "
		   "it is reached).");
  install_top_alias ("c", "continue", COMMAND_RUNNING, 1);
  install_top_alias ("fg", "continue", COMMAND_RUNNING, 1);
  install_top_cmd ("step", COMMAND_RUNNING, step_command,
		   "Step program until it reaches a different source line.\n"
		   "Usage: step [N]\nArgument N means step N times (or till "
		   "program stops for another reason).");
  install_top_alias ("s", "step", COMMAND_RUNNING, 1);
  install_top_cmd ("next", COMMAND_RUNNING, next_command,
		   "Step program, proceeding through subroutine calls.\n"
		   "Usage: next [N]\nUnlike \"step\", if the current source "
		   "line calls a subroutine,\nthis command does not enter the "
		   "subroutine, but instead steps over\nthe call, in effect "
		   "treating it as a single source line.");
  install_top_alias ("n", "next", COMMAND_RUNNING, 1);
  if (xdb_mode)
    install_top_alias ("S", "next", COMMAND_RUNNING, 1);
  install_top_cmd ("stepi", COMMAND_RUNNING, stepi_command,
		   "Step one instruction exactly.\nUsage: stepi [N]\n"
		   "Argument N means step N times (or till program stops for "
		   "another reason).");
  install_top_alias ("si", "stepi", COMMAND_RUNNING, 0);
  install_top_cmd ("nexti", COMMAND_RUNNING, nexti_command,
		   "Step one instruction, but proceed through subroutine "
		   "calls.\nUsage: nexti [N]\nArgument N means step N times "
		   "(or till program stops for another reason).");
  install_top_alias ("ni", "nexti", COMMAND_RUNNING, 0);
  install_top_cmd ("until", COMMAND_RUNNING, until_command,
		   "Execute until the program reaches a source line greater "
		   "than the current\nor a specified location (same args as "
		   "break command) within the current frame.");
  install_top_alias ("u", "until", COMMAND_RUNNING, 1);
  install_top_cmd ("advance", COMMAND_RUNNING, advance_command,
		   "Continue the program up to the given location (same form "
		   "as args for break command).\nExecution will also stop "
		   "upon exit from the current stack frame.");
  install_top_cmd ("jump", COMMAND_RUNNING, jump_command,
		   "Continue program being debugged at specified line or "
		   "address.\nGive as argument either LINENUM or *ADDR, where "
		   "ADDR is an expression\nfor an address to start at.");
  install_top_alias ("j", "jump", COMMAND_RUNNING, 1);
  if (xdb_mode)
    {
      install_top_cmd ("go", COMMAND_RUNNING, go_command,
		       "Usage: go <location>\nContinue program being "
		       "debugged, stopping at specified line or \naddress.\n"
		       "Give as argument either LINENUM or *ADDR, where ADDR "
		       "is an \nexpression for an address to start at.\nThis "
		       "command is a combination of tbreak and jump.");
      install_top_alias ("g", "go", COMMAND_RUNNING, 1);
      install_top_cmd ("R", COMMAND_RUNNING, run_no_args_command,
		       "Start debugged program with no arguments.");
    }
  install_top_cmd ("finish", COMMAND_RUNNING, finish_command,
		   "Execute until selected stack frame returns.\nUsage: "
		   "finish\nUpon return, the value returned is printed and "
		   "put in the value history.");
  install_top_alias ("fin", "finish", COMMAND_RUNNING, 1);
  install_top_cmd ("signal", COMMAND_RUNNING, signal_command,
		   "Continue program with the specified signal.\nUsage: "
		   "signal SIGNAL\nThe SIGNAL argument is processed the same "
		   "as the handle command.\n\nAn argument of \"0\" means "
		   "continue the program without sending it a signal.");
  // "kill" and "detach" are prefixes that also act on their own, so that subcommands can be added
  // to their lists without changing the plain commands.
  install_prefix_cmd ("kill", COMMAND_RUNNING, kill_command,
		      "Kill execution of program being debugged.",
		      &kill_commands, "kill ", 0, &top_commands);
  install_top_cmd ("attach", COMMAND_RUNNING, attach_command,
		   "Attach to a process or file outside of kez.\nThis "
		   "command attaches to another target, of the same type as "
		   "your last\n\"target\" command (\"info files\" will show "
		   "your target stack).\nThe command may take as argument a "
		   "process id or a device file.");
  install_prefix_cmd ("detach", COMMAND_RUNNING, detach_command,
		      "Detach a process or file previously attached.\nIf a "
		      "process, it is no longer traced, and it continues its "
		      "execution.  If\nyou were debugging a file, the file is "
		      "closed and kez no longer accesses it.",
		      &detach_commands, "detach ", 0, &top_commands);
  install_top_cmd ("disconnect", COMMAND_RUNNING, disconnect_command,
		   "Disconnect from a target.\nThe target will wait for "
		   "another debugger to connect.  Not available for\nall "
		   "targets.");
  install_top_cmd ("interrupt", COMMAND_RUNNING, interrupt_command,
		   "Interrupt the execution of the debugged program.\nIf "
		   "non-stop mode is enabled, interrupt only the current "
		   "thread,\notherwise all the threads in the program are "
		   "stopped.  To\ninterrupt all running threads in non-stop "
		   "mode, use the -a option.");
  install_info_cmd ("program", program_info,
		    "Execution status of the program.");
  install_info_cmd ("registers", registers_info,
		    "List of integer registers and their contents, for "
		    "selected stack frame.\nRegister name as argument means "
		    "describe only that register.");
  install_info_alias ("r", "registers", 1);
  if (xdb_mode)
    install_top_cmd ("lr", COMMAND_NONE, registers_info,
		     "List of integer registers and their contents, for "
		     "selected stack frame.\nRegister name as argument means "
		     "describe only that register.");
  install_info_cmd ("all-registers", all_registers_info,
		    "List of all registers and their contents, for selected "
		    "stack frame.\nRegister name as argument means describe "
		    "only that register.");
}
