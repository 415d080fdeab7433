/* The machine-interface executor, the commands that describe the
   interface itself, and the execution, thread, inferior and data
   commands.  */
#include "mi/mi-main.h"
#include "mi/mi-cmds.h"
#include "mi/mi-out.h"
#include "breakpoint.h"
#include "expression.h"
#include "tracepoint.h"
#include "tracepoint-actions.h"
#include "ada-lang.h"
#include "init.h"
#include "interps.h"
#include "top.h"
#include "utils.h"
#include "ui-out.h"
#include "ui-file.h"
#include "inferior.h"
#include "infrun.h"
#include "thread.h"
#include "common/thread-identity.h"
#include "target.h"
#include "frame.h"
#include "stack.h"
#include "language.h"
#include "expression.h"
#include "value.h"
#include "valprint.h"
#include "kezarch.h"
#include "pager.h"
#include "regcache.h"
#include "findvar.h"
#include "disassembly.h"
#include "symtab.h"
#include "corefile.h"
#include "observers.h"
#include "extension.h"
#include "osdata.h"
#include "cli/cli-decode.h"
#include "cli/cli-cmds.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>
#include <unistd.h>
#include <sys/resource.h>

// Runs one line of machine-interface input at a time and holds the handlers for many of its
// commands. mi_execute_line parses the line, runs it under an exception guard and writes one
// result or error record to mi_raw_output. A parsed command goes through
// mi_execute_command_parsed, which applies the selection options and then calls a handler or a
// console command. Handlers return nothing: they add fields to current_uiout, which is flushed
// into the result record, and they report failure by raising an error. The globals below carry the
// state of the running command, so they are reset for each line.
char *mi_current_token;
// Non-zero once the running command's result record has gone out. mi_write_result_record then
// drops pending output instead of writing a second record. mi_execute_line clears it before each
// command.
int mi_result_record_printed;
int mi_command_proceeded;
// Set only while a handler or its console command runs, and null otherwise. Handlers that look at
// --all or --thread-group through it therefore test for null first.
struct mi_parsed_command *mi_current_command;
int mi_timings_enabled;
// The value in effect, which mi_async_in_effect reads. The set command writes mi_async_1 instead,
// and set_mi_async copies it here only when the change is allowed.
int mi_async;
std::atomic<int> mi_target_running;
// One-shot flag: mi_cmd_exec_interrupt consumes it and returns without interrupting a second time.
int mi_interrupt_delivered;
static int mi_async_1;
// Borrowed from the running command's start_time, not owned. It is null between commands and for a
// command that began with timings off, and mi_print_timing prints nothing then.
static struct mi_time_sample *mi_current_start_time;

/* Timing.  */

static void
mi_time_sample_take (struct mi_time_sample *sample)
{
  gettimeofday (&sample->wallclock, nullptr);
  // clock gives processor time as a single figure with no user and system split, so all of it is
  // booked as user time and the system part is zero in each sample. Scaling through double keeps
  // the multiplication by a million from overflowing an integer. For example, 2500000 microseconds
  // become tv_sec 2 and tv_usec 500000.
  clock_t ticks = clock ();
  long usec = (long) ((double) ticks * 1000000.0 / CLOCKS_PER_SEC);
  sample->utime.tv_sec = usec / 1000000;
  sample->utime.tv_usec = usec % 1000000;
  sample->stime.tv_sec = 0;
  sample->stime.tv_usec = 0;
}

static double
mi_elapsed (const struct timeval &end, const struct timeval &start)
{
  // Working in microseconds lets the tv_usec difference be negative without a borrow. From 10 s
  // 900000 us to 12 s 100000 us this is 2000000 - 800000 = 1200000, so 1.2 seconds.
  return ((end.tv_sec - start.tv_sec) * 1000000.0
	  + (end.tv_usec - start.tv_usec))
	 / 1000000.0;
}

void
mi_print_timing (void)
{
  // The second test matters for the command that turns timings on: the setting is already 1 when
  // its record is written, but no start sample was taken for it.
  if (!mi_timings_enabled || mi_current_start_time == nullptr)
    return;
  struct mi_time_sample now;
  mi_time_sample_take (&now);
  // The text starts with a comma because it continues a result record that mi_write_result_record
  // has begun, and it leaves the newline to that caller.
  stream_printf (mi_raw_output,
		 ",time={wallclock=\"%0.5f\",user=\"%0.5f\","
		 "system=\"%0.5f\"}",
		 mi_elapsed (now.wallclock, mi_current_start_time->wallclock),
		 mi_elapsed (now.utime, mi_current_start_time->utime),
		 mi_elapsed (now.stime, mi_current_start_time->stime));
}

/* Records.  */

void
mi_prompt_print (void)
{
  stream_puts ("(kez) \n", mi_raw_output);
  stream_flush (mi_raw_output);
}

// Writes a whole error record, from token to newline, and flushes it. A null token is left out and
// a null message is replaced by fixed text, so callers can hand over an exception's fields
// unchecked.
void
mi_print_error_record (const char *token, int error_code, const char *message)
{
  if (token != nullptr)
    stream_puts (token, mi_raw_output);
  stream_puts ("^error,msg=\"", mi_raw_output);
  // The message is put between double quotes, so quotes inside it have to be escaped or the record
  // would end early for whoever parses it.
  stream_put_escaped (message != nullptr ? message : "unknown error", '"',
		      mi_raw_output);
  stream_puts ("\"", mi_raw_output);
  // Only an undefined command gets a code field, which lets a front end tell it from other
  // failures without matching the message text.
  if (error_code == ERR_UNDEFINED_COMMAND)
    stream_puts (",code=\"undefined-command\"", mi_raw_output);
  stream_puts ("\n", mi_raw_output);
  stream_flush (mi_raw_output);
}

/* Running console commands.  */

void
mi_run_cli_command (const char *command, int append_args, const char *args)
{
  // With append_args set, a blank and ARGS are added, ARGS counting as empty when null. "run" with
  // "&" becomes "run &". With append_args zero, ARGS is ignored.
  std::string line = command;
  if (append_args)
    {
      line += " ";
      line += args != nullptr ? args : "";
    }
  // run_command_line gets a writable heap copy rather than the string's own buffer. The copy is on
  // the cleanup chain before the command runs, so an error raised by the command does not leak it
  // once the chain is unwound.
  char *copy = mem_strdup (line.c_str ());
  struct cleanup *mark = cleanup_push_xfree (copy);
  run_command_line (copy, 0);
  cleanup_run_to (mark);
}

int
mi_async_in_effect (void)
{
  // Both are needed: the user's setting and a target that can run asynchronously. Where either is
  // missing, execution commands run in the foreground without "&".
  return mi_async && target_can_async_p ();
}

void
mi_run_async_cli_command (const char *command, char **argv, int argc)
{
  // Builds the command line from the command and at most the first argument; later arguments are
  // not passed on. In asynchronous mode "step" with argument "3" becomes "step 3&", and with no
  // argument "step &". When ARGC is 0, ARGV is not read.
  std::string line = command;
  line += " ";
  line += argc > 0 ? argv[0] : "";
  if (mi_async_in_effect ())
    line += "&";
  char *copy = mem_strdup (line.c_str ());
  struct cleanup *mark = cleanup_push_xfree (copy);
  run_command_line (copy, 0);
  cleanup_run_to (mark);
}

/* Executing a line.  */

static void
mi_apply_options (struct mi_parsed_command *cmd)
{
  // An option that was not given holds -1. The four checks come before anything is switched, so a
  // bad combination leaves the selection as it was. As --frame needs --thread, and --thread
  // excludes --all and --thread-group, --frame cannot be combined with those two either.
  if (cmd->all && cmd->thread_group != -1)
    raise_error ("Cannot specify --thread-group together with --all");
  if (cmd->all && cmd->thread != -1)
    raise_error ("Cannot specify --thread together with --all");
  if (cmd->thread_group != -1 && cmd->thread != -1)
    raise_error ("Cannot specify --thread together with --thread-group");
  if (cmd->frame != -1 && cmd->thread == -1)
    raise_error ("Cannot specify --frame without --thread");

  if (cmd->thread_group != -1)
    {
      struct inferior *inf = find_inferior_by_number (cmd->thread_group);
      if (inf == nullptr)
	raise_error ("Invalid thread group for the --thread-group option");
      set_current_inferior (inf);
      // Inferior, thread and program space are switched together. A group with no process, or with
      // no live thread, is still a valid choice: the inferior becomes current with no thread
      // selected.
      struct thread_record *tp
	= inf->pid != 0 ? thread_live_of_pid (inf->pid) : nullptr;
      switch_to_thread (tp != nullptr ? tp->ptid : null_ptid);
      set_current_program_space (inf->pspace);
    }
  if (cmd->thread != -1)
    {
      struct thread_record *tp = thread_by_number (cmd->thread);
      if (tp == nullptr)
	raise_error ("Invalid thread id: %d", cmd->thread);
      // An exited thread can still be found by its number, so it has to be refused separately
      // before switching to it.
      if (is_exited (tp->ptid))
	raise_error ("Thread id: %d has terminated", cmd->thread);
      switch_to_thread (tp->ptid);
    }
  if (cmd->frame != -1)
    {
      // Frames are counted outwards from the current frame: --frame 0 takes frame_current itself
      // and --frame 2 goes two callers out. Running out of frames, or having none to begin with,
      // leaves fr null and is reported as an invalid frame.
      struct stack_frame *fr
	= frames_available () ? frame_current () : nullptr;
      for (int i = 0; fr != nullptr && i < cmd->frame; i++)
	fr = get_prev_frame (fr);
      if (fr == nullptr)
	raise_error ("Invalid frame id: %d", cmd->frame);
      frame_select (fr);
    }
}

static void
mi_execute_command_parsed (struct mi_parsed_command *cmd)
{
  // Everything pushed on the cleanup chain after this mark, the language restore included, is
  // undone by cleanup_run_to on both the normal and the error path.
  struct cleanup *mark = command_execution_prepare ();
  mi_apply_options (cmd);

  if (cmd->language != 0)
    {
      // The restore is pushed before the language is changed, so that --language lasts for this
      // one command only.
      cleanup_push_restore_language ();
      language_select ((enum language) cmd->language);
    }
  mi_current_command = cmd;
  // Some entries name a flag that is held at 1 while their command runs. The old value is saved
  // rather than assumed to be 0, so nested use puts back what the outer command had set.
  int *flag = cmd->entry->suppress_flag;
  int saved_flag = flag != nullptr ? *flag : 0;
  if (flag != nullptr)
    *flag = 1;

  // Run by hand on both ways out, as the flag and mi_current_command are not on the cleanup chain.
  // Without it an error would leave mi_current_command pointing at a command that mi_execute_line
  // later frees.
  auto restore = [&] () {
    if (flag != nullptr)
      *flag = saved_flag;
    mi_current_command = nullptr;
  };
  try
    {
      // A native handler takes precedence over a console command. An entry that has neither is
      // known by name only and ends in the error below.
      if (cmd->entry->handler != nullptr)
	cmd->entry->handler (cmd->command, cmd->argv, cmd->argc);
      else if (cmd->entry->cli_command != nullptr)
	mi_run_cli_command (cmd->entry->cli_command,
			    cmd->entry->cli_takes_args, cmd->args);
      else
	{
	  // The escaped name is copied into a std::string and its buffer freed before the error is
	  // raised, because raise_error does not come back here.
	  std::string text = "Undefined mi command: ";
	  struct ui_file *buf = membuf_stream_new ();
	  stream_put_escaped (cmd->command, '"', buf);
	  char *escaped = stream_collect_text (buf, nullptr);
	  stream_delete (buf);
	  text += escaped;
	  mem_free (escaped);
	  text += " (missing implementation)";
	  raise_error ("%s", text.c_str ());
	}
    }
  catch (...)
    {
      restore ();
      cleanup_run_to (mark);
      // The error goes on to mi_execute_line, which turns it into the error record. Swallowing it
      // here would let the command finish with a "^done".
      throw;
    }
  restore ();
  cleanup_run_to (mark);
}

static int
mi_interp_name_is_mi (void)
{
  // True when any of the four names under which the interface runs is current. It is asked after a
  // console command, which may itself have switched to another interpreter.
  return interp_current_is ("mi") || interp_current_is ("mi1")
	 || interp_current_is ("mi2") || interp_current_is ("mi3");
}

static void
mi_write_result_record (const char *token, const char *klass)
{
  struct ui_out *uiout = current_uiout;
  // Token, class, collected fields, timing and newline make up one record, in that order. If a
  // record was already written, the fields gathered since are cleared so that they do not turn up
  // in the next command's record.
  if (!mi_result_record_printed)
    {
      stream_puts (token, mi_raw_output);
      stream_puts (klass, mi_raw_output);
      if (ui_out_is_mi_like_p (uiout))
	mi_output_flush_to (uiout, mi_raw_output);
      mi_print_timing ();
      stream_puts ("\n", mi_raw_output);
      stream_flush (mi_raw_output);
    }
  else if (ui_out_is_mi_like_p (uiout))
    mi_output_clear (uiout);
}

void
mi_execute_line (const char *line, int from_tty)
{
  (void) from_tty;
  // A null line stands for the end of input and ends the debugger. The rest of the function relies
  // on not being reached in that case.
  if (line == nullptr)
    debugger_exit_forced (nullptr, 0);

  target_command_log (line);

  // The parser hands back the token through a separate pointer so that it is available even when
  // parsing fails and there is no command: the error record can then still be matched to its
  // request.
  char *token = nullptr;
  struct mi_parsed_command *cmd = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL,
			[&] () { cmd = mi_parse_line (line, &token); });
  if (rec.reason < 0)
    {
      mi_print_error_record (token != nullptr ? token : "", rec.error,
			     rec.message);
      mem_free (token);
      return;
    }
  // Once parsing has succeeded the command carries its own token, and the code below uses
  // cmd->token only.
  mem_free (token);

  // Taken before the command can switch threads, for the thread-selected check at the end.
  struct ptid previous_ptid = inferior_ptid;
  if (mi_timings_enabled)
    {
      // The sample hangs off the command rather than a static, so each command is measured from
      // its own start. It is taken after parsing, so parse time is not counted.
      cmd->start_time = (struct mi_time_sample *) mem_zalloc_checked (
	sizeof (mi_time_sample));
      mi_time_sample_take (cmd->start_time);
    }

  // Everything that can raise runs inside this guard, including the writing of the result record.
  // An error therefore ends the command but not the input loop, and is answered by the error
  // record below.
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    if (mi_timings_enabled)
      mi_current_start_time = cmd->start_time;
    mem_free (mi_current_token);
    // A copy of its own, so the token outlives the command, which is freed at the end of this
    // function. It is replaced only when the next command starts.
    mi_current_token = mem_strdup (cmd->token);
    mi_result_record_printed = 0;
    mi_command_proceeded = 0;
    if (cmd->kind == MI_COMMAND)
      {
	mi_execute_command_parsed (cmd);
	// target-select is the one command here that reports "^connected" instead of "^done". This
	// line is reached only if the command raised nothing.
	mi_write_result_record (cmd->token,
				strcmp (cmd->command, "target-select") == 0
				  ? "^connected"
				  : "^done");
      }
    else
      {
	stream_printf (stdlog_stream, "%s\n", cmd->command);
	stream_flush (stdlog_stream);
	// A line that is not a machine-interface command is logged and then run as if it had been
	// given to -interpreter-exec with the console interpreter.
	char *argv[3] = { (char *) "console", cmd->command, nullptr };
	mi_cmd_interpreter_exec ("interpreter-exec", argv, 2);
	// The console command may have changed the interpreter. A result record is written only if a
	// machine-interface interpreter is still current.
	if (mi_interp_name_is_mi ())
	  mi_write_result_record (cmd->token, "^done");
      }
  });
  if (rec.reason < 0)
    {
      mi_print_error_record (cmd->token, rec.error, rec.message);
      // Fields gathered before the failure are dropped, since the error record does not carry them
      // and they would otherwise be flushed with the next command.
      if (ui_out_is_mi_like_p (current_uiout))
	mi_output_clear (current_uiout);
    }
  // Cleared while cmd still exists, so that the borrowed pointer does not outlast it.
  mi_current_start_time = nullptr;

  /* The command's result record is out: an error of the breakpoint
     commands due after the last stop is only reported, on the error
     stream.  */
  catch_exceptions_run (&rec, EXC_MASK_ALL,
			[&] () { run_breakpoint_commands (); });
  if (rec.reason < 0)
    {
      exception_report (stderr_stream, rec);
      stream_flush (stderr_stream);
    }

  struct interp *top = interp_top_level ();
  // A selection change is announced only when the top-level interpreter is a machine interface and
  // there are threads. thread-select is left out, as there the front end asked for the change
  // itself.
  if (top != nullptr && ui_out_is_mi_like_p (interp_output_object (top))
      && thread_list != nullptr
      && !(cmd->kind == MI_COMMAND
	   && strcmp (cmd->command, "thread-select") == 0))
    {
      bool report = false;
      // Without --thread, a move from one real thread to another is reported; going to or from no
      // thread is not. With --thread, the thread given is the baseline: after --thread 2, ending
      // on thread 3 is reported, while ending on thread 2 is not, even if thread 1 was current
      // before the command.
      if (cmd->thread == -1)
	report = !thread_id_equal (previous_ptid, null_ptid)
		 && !thread_id_equal (previous_ptid, inferior_ptid)
		 && !thread_id_equal (inferior_ptid, null_ptid);
      else if (!thread_id_equal (inferior_ptid, null_ptid))
	report = inferior_thread ()->num != cmd->thread;
      struct mi_interp_data *mi = mi_top_level_data ();
      if (report && mi != nullptr)
	{
	  // The debugger takes the terminal back before writing, in case the program still holds it.
	  target_terminal_ours ();
	  stream_printf (mi->event_stream, "thread-selected,id=\"%d\"",
			 inferior_thread ()->num);
	  stream_flush (mi->event_stream);
	}
    }
  mi_parsed_command_free (cmd);
}

/* Commands that describe the interface.  */

int
mi_python_initialised (void)
{
  // Checks twice, because the language can be known to the debugger without having been
  // initialised.
  const struct extension_language_defn *python
    = get_ext_lang_defn (EXT_LANG_PYTHON);
  return python != nullptr && ext_lang_initialized_p (python);
}

void
mi_cmd_list_features (const char *, char **, int argc)
{
  if (argc != 0)
    raise_error ("-list-features should be passed no arguments");
  struct ui_out *uiout = current_uiout;
  struct cleanup *list = out_list_begin_scoped (uiout, "features");
  // These names are what front ends test for, so an entry should stay only as long as the
  // behaviour it names. "python" is added separately because it depends on the running debugger.
  static const char *const features[] = { "frozen-varobjs",
					  "pending-breakpoints",
					  "thread-info",
					  "data-read-memory-bytes",
					  "breakpoint-notifications",
					  "ada-task-info",
					  "language-option",
					  "info-kez-mi-command",
					  "undefined-command-error-code",
					  "exec-run-start-option" };
  for (const char *f : features)
    out_field_string (uiout, nullptr, f);
  if (mi_python_initialised ())
    out_field_string (uiout, nullptr, "python");
  cleanup_run_to (list);
}

void
mi_cmd_list_target_features (const char *, char **, int argc)
{
  if (argc != 0)
    raise_error ("-list-target-features should be passed no arguments");
  struct ui_out *uiout = current_uiout;
  struct cleanup *list = out_list_begin_scoped (uiout, "features");
  // Unlike -list-features, the answer depends on the current target and on the mi-async setting,
  // so it can change during a session.
  if (mi_async_in_effect ())
    out_field_string (uiout, nullptr, "async");
  if (current_target.to_can_execute_reverse (&current_target))
    out_field_string (uiout, nullptr, "reverse");
  cleanup_run_to (list);
}

void
mi_cmd_info_kez_mi_command (const char *, char **argv, int argc)
{
  if (argc != 1)
    raise_error ("Usage: -info-kez-mi-command MI_COMMAND_NAME");
  // One leading dash is dropped, as the lookup takes the bare name: "-exec-run" and "exec-run"
  // give the same answer. An unknown name is not an error but yields "false".
  const char *name = argv[0];
  if (*name == '-')
    name++;
  struct ui_out *uiout = current_uiout;
  struct cleanup *tuple = out_tuple_begin_scoped (uiout, "command");
  out_field_string (uiout, "exists",
		    mi_command_lookup (name) != nullptr ? "true" : "false");
  cleanup_run_to (tuple);
}

void
mi_cmd_enable_timings (const char *command, char **argv, int argc)
{
  // No argument counts as "yes". Anything else than a single "yes" or "no" is refused, and the
  // setting stays as it was.
  if (argc == 0 || (argc == 1 && strcmp (argv[0], "yes") == 0))
    mi_timings_enabled = 1;
  else if (argc == 1 && strcmp (argv[0], "no") == 0)
    mi_timings_enabled = 0;
  else
    raise_error ("-enable-timings: Usage: %s {yes|no}", command);
}

void
mi_cmd_kez_exit (const char *, char **, int)
{
  if (mi_current_token != nullptr)
    stream_puts (mi_current_token, mi_raw_output);
  // The record is written by hand and flushed here because the exit below does not return to
  // mi_execute_line, which writes the record for other commands.
  stream_puts ("^exit\n", mi_raw_output);
  if (ui_out_is_mi_like_p (current_uiout))
    mi_output_flush_to (current_uiout, mi_raw_output);
  stream_flush (mi_raw_output);
  debugger_exit_forced (nullptr, 0);
}

/* Execution commands.  */

static void
mi_step_command (const char *forward, const char *reverse, char **argv,
		 int argc)
{
  // "--reverse" is recognised only as the first argument. It selects the reverse command and is
  // removed, so "--reverse 2" for step becomes "reverse-step 2".
  if (argc > 0 && strcmp (argv[0], "--reverse") == 0)
    mi_run_async_cli_command (reverse, argv + 1, argc - 1);
  else
    mi_run_async_cli_command (forward, argv, argc);
}

void
mi_cmd_exec_next (const char *, char **argv, int argc)
{
  mi_step_command ("next", "reverse-next", argv, argc);
}

void
mi_cmd_exec_next_instruction (const char *, char **argv, int argc)
{
  mi_step_command ("nexti", "reverse-nexti", argv, argc);
}

void
mi_cmd_exec_step (const char *, char **argv, int argc)
{
  mi_step_command ("step", "reverse-step", argv, argc);
}

void
mi_cmd_exec_step_instruction (const char *, char **argv, int argc)
{
  mi_step_command ("stepi", "reverse-stepi", argv, argc);
}

void
mi_cmd_exec_finish (const char *, char **argv, int argc)
{
  mi_step_command ("finish", "reverse-finish", argv, argc);
}

void
mi_cmd_exec_jump (const char *, char **argv, int argc)
{
  mi_run_async_cli_command ("jump", argv, argc);
}

void
mi_cmd_exec_continue (const char *, char **argv, int argc)
{
  if (argc > 0 && strcmp (argv[0], "--reverse") == 0)
    {
      // Checked here so that the error names the target, before any reverse command is started.
      if (!current_target.to_can_execute_reverse (&current_target))
	raise_error ("Target %s does not support this command.",
		     target_shortname_current ());
      mi_run_async_cli_command ("reverse-continue", argv + 1, argc - 1);
      return;
    }
  if (argc > 0)
    raise_error ("Invalid argument: %s", argv[0]);
  // In non-stop mode threads are resumed one by one, so --all and --thread-group are handled by
  // continuing every matching stopped thread directly. A pid of -1 matches every process. In
  // all-stop mode --thread-group has already chosen the current inferior and the plain continue at
  // the end serves it.
  if (non_stop && mi_current_command != nullptr
      && (mi_current_command->all || mi_current_command->thread_group != -1))
    {
      /* Every stopped thread of every process, or of the group's.  */
      if (thread_id_equal (inferior_ptid, null_ptid))
	raise_error ("The program is not being run.");
      continue_all_stopped_threads (
	mi_async_in_effect (),
	mi_current_command->all ? -1 : inferior_current ()->pid);
      return;
    }
  if (mi_current_command != nullptr && mi_current_command->all && !non_stop)
    {
      /* Every thread of every inferior continues.  */
      int saved = mi_suppress_notification.cmd_param_changed;
      mi_suppress_notification.cmd_param_changed = 1;
      // The present setting is read from the text of the show command. It decides whether the
      // setting is switched off again below, so a user who had it on keeps it on.
      char *shown = command_run_to_string ("show schedule-multiple", 0);
      bool was_on = strstr (shown, " on.") != nullptr;
      mem_free (shown);
      struct exception_record rec;
      // Errors are caught so that the setting and the notification flag are put back first; the
      // error is then raised again and reaches the front end as usual.
      catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
	mi_run_cli_command ("set schedule-multiple on", 0, nullptr);
	// Count 0 means argv is not looked at, so nothing but the bare command is passed.
	mi_run_async_cli_command ("continue", argv, 0);
      });
      if (!was_on)
	mi_run_cli_command ("set schedule-multiple off", 0, nullptr);
      mi_suppress_notification.cmd_param_changed = saved;
      if (rec.reason < 0)
	exception_raise (rec);
      return;
    }
  mi_run_async_cli_command ("continue", argv, 0);
}

void
mi_cmd_exec_interrupt (const char *, char **, int)
{
  /* The input reader already interrupted the program while this command
     waited behind the running one.  */
  if (mi_interrupt_delivered)
    {
      mi_interrupt_delivered = 0;
      return;
    }
  if (!inferiors_any_live ())
    raise_error ("The program is not being run.");
  if (non_stop && mi_current_command != nullptr && mi_current_command->all)
    {
      mi_run_cli_command ("interrupt", 1, "-a");
      return;
    }
  if (non_stop && mi_current_command != nullptr
      && mi_current_command->thread_group != -1)
    {
      /* Every running thread of the group's process.  */
      if (thread_id_equal (inferior_ptid, null_ptid))
	raise_error ("The program is not being run.");
      // A ptid with only the process part filled in stands for the whole process. The stop request
      // is recorded before the target is asked to stop, so the mark is in place when the threads
      // report.
      struct ptid process = { inferior_current ()->pid, 0, 0 };
      set_stop_requested (process, 1);
      target_stop (process);
      return;
    }
  mi_run_cli_command ("interrupt", 0, nullptr);
}

void
mi_cmd_exec_run (const char *, char **argv, int argc)
{
  // The option table has one entry, so any result that is not negative means --start. Names are
  // listed with one dash because the other one is the option prefix.
  static const struct mi_option opts[]
    = { { "-start", 0, 0 }, { nullptr, 0, 0 } };
  int index = 0;
  char *arg;
  int start = 0;
  for (;;)
    {
      int opt = mi_getopt_strict ("-exec-run", argc, argv, opts, &index, &arg);
      if (opt < 0)
	break;
      start = 1;
    }
  if (index < argc)
    raise_error ("Invalid argument: %s", argv[index]);
  const char *command = start ? "start" : "run";
  if (mi_current_command == nullptr || !mi_current_command->all)
    {
      // "&" is appended only in asynchronous mode: the append flag is the mode itself, giving "run
      // &" or plain "run".
      mi_run_cli_command (command, mi_async_in_effect (), "&");
      return;
    }
  /* Every inferior: the ones with a process through one of their
     threads, the others as the current inferior without a thread.  */
  std::vector<struct inferior *> inferiors;
  // The inferiors are collected first and run afterwards, so that no program is started while the
  // list is being walked. The callback returns 0 to go on to the next one.
  inferiors_iterate (
    [] (struct inferior *inf, void *data) -> int {
      ((std::vector<struct inferior *> *) data)->push_back (inf);
      return 0;
    },
    &inferiors);
  // Remembers the program space and thread to return to. What becomes of it is decided after the
  // loop.
  struct cleanup *mark = cleanup_push_restore_space_and_thread ();
  for (struct inferior *inf : inferiors)
    {
      if (inf->pid != 0)
	{
	  // Switches only when the current thread belongs to another process, so a thread already
	  // selected in this inferior is kept.
	  if (thread_id_equal (inferior_ptid, null_ptid)
	      || inferior_ptid.pid != inf->pid)
	    {
	      struct thread_record *tp = thread_live_of_pid (inf->pid);
	      if (tp == nullptr)
		raise_error ("Inferior has no threads.");
	      switch_to_thread (tp->ptid);
	    }
	}
      else
	{
	  set_current_inferior (inf);
	  switch_to_thread (null_ptid);
	  set_current_program_space (inf->pspace);
	}
      mi_run_cli_command (command, mi_async_in_effect (), "&");
    }
  /* Run in the foreground, the programs have stopped by now, and the stop
     selected its thread, as after a run of one inferior.  */
  if (mi_async_in_effect ())
    cleanup_run_to (mark);
  else
    cleanup_discard_to (mark);
}

void
mi_cmd_exec_return (const char *, char **argv, int argc)
{
  mi_run_cli_command ("return", argc > 0, argc > 0 ? argv[0] : nullptr);
  // Fetched after the return command, so the frame shown is the one that became selected when the
  // old one was popped.
  frame_and_source_print (get_selected_frame (nullptr), 1, LOC_AND_ADDRESS, 0,
			  1);
}

void
mi_cmd_target_detach (const char *, char **argv, int argc)
{
  if (argc > 1)
    raise_error ("Usage: -target-detach [pid | thread-group]");
  if (argc == 1)
    {
      int pid;
      char *end;
      // An argument starting with "i" is a thread-group id, anything else a decimal process id.
      // "i2" looks up inferior 2 and takes its pid, while "1234" is used as the pid itself. In
      // both forms trailing characters are an error.
      if (argv[0][0] == 'i')
	{
	  unsigned long num = strtoul (argv[0] + 1, &end, 0);
	  if (*end != '\0')
	    raise_error ("Invalid syntax of thread-group id '%s'", argv[0]);
	  struct inferior *inf = find_inferior_by_number ((int) num);
	  if (inf == nullptr)
	    raise_error ("Non-existent thread-group id '%d'", (int) num);
	  pid = inf->pid;
	}
      else
	{
	  pid = (int) strtol (argv[0], &end, 10);
	  if (*end != '\0')
	    raise_error ("Invalid identifier '%s'", argv[0]);
	}
      struct thread_record *tp = thread_live_of_pid (pid);
      if (tp == nullptr)
	raise_error ("Thread group is empty");
      // The console detach acts on the current inferior, so a thread of the wanted process is
      // selected first. Without an argument the current selection is detached.
      switch_to_thread (tp->ptid);
    }
  mi_run_cli_command ("detach", 0, nullptr);
}

/* Threads and thread groups.  */

void
mi_cmd_thread_select (const char *, char **argv, int argc)
{
  if (argc != 1)
    raise_error ("-thread-select: USAGE: threadnum.");
  mi_run_cli_command ("thread", 1, argv[0]);
}

void
mi_cmd_thread_list_ids (const char *, char **, int argc)
{
  if (argc != 0)
    raise_error ("-thread-list-ids: No arguments required.");
  thread_list_update ();
  struct ui_out *uiout = current_uiout;
  // 0 stands for "current thread not found", in which case the current-thread-id field is left
  // out. The field is written after the tuple is closed, so it sits beside the list and not in it.
  int count = 0, current = 0;
  struct cleanup *tuple = out_tuple_begin_scoped (uiout, "thread-ids");
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    {
      if (tp->state == THREAD_EXITED)
	continue;
      if (thread_id_equal (tp->ptid, inferior_ptid))
	current = tp->num;
      count++;
      out_field_int (uiout, "thread-id", tp->num);
    }
  cleanup_run_to (tuple);
  if (current != 0)
    out_field_int (uiout, "current-thread-id", current);
  out_field_int (uiout, "number-of-threads", count);
}

/* The thread table: one tuple per thread selected by REQUESTED (-1 for
   all) of process PID (-1 for all); a plain listing (all threads of all
   processes) ends with the current thread's number.  The current thread
   and its selected frame are put back afterwards.  */
static void
mi_thread_table_print (struct ui_out *uiout, int requested, int pid)
{
  thread_list_update ();
  struct ptid current = inferior_ptid;
  int current_num = 0;
  {
    // Printing a stopped thread needs a switch to it. This scope ends before the final field is
    // written, so the selection is back by then, also when an error leaves the loop early.
    current_thread_restorer restore;
    struct cleanup *list = out_list_begin_scoped (uiout, "threads");
    for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
      {
	if (requested != -1 && tp->num != requested)
	  continue;
	// Only -1 means any process. Callers pass an inferior's pid as it is, and the 0 of an inferior
	// without a process is compared like any other pid instead of listing everything.
	if (pid != -1 && tp->ptid.pid != pid)
	  continue;
	bool is_current = thread_id_equal (tp->ptid, current);
	// Noted before exited threads are skipped, so a current thread that has exited has no tuple
	// but is still named in current-thread-id.
	if (is_current)
	  current_num = tp->num;
	if (tp->state == THREAD_EXITED)
	  continue;
	struct cleanup *tuple = out_tuple_begin_scoped (uiout, nullptr);
	if (is_current)
	  out_field_string (uiout, "current", "*");
	out_field_int (uiout, "id", tp->num);
	out_field_string (uiout, "target-id",
			  target_ptid_to_string (tp->ptid));
	const char *extra
	  = current_target.to_extra_thread_info (&current_target, tp);
	if (extra != nullptr)
	  out_field_string (uiout, "details", extra);
	// A name stored on the thread wins over the one the target supplies, and with neither the
	// field is left out.
	const char *name
	  = tp->name != nullptr
	      ? tp->name
	      : current_target.to_thread_name (&current_target, tp);
	if (name != nullptr)
	  out_field_string (uiout, "name", name);
	// Only a stopped thread has a frame to show. It must be made current first because the
	// selected frame is that of the current thread.
	if (tp->state == THREAD_STATE_RUNNING)
	  out_field_string (uiout, "state", "running");
	else
	  {
	    switch_to_thread (tp->ptid);
	    frame_print_guarded (get_selected_frame (nullptr), 1, LOCATION, 0);
	    out_field_string (uiout, "state", "stopped");
	  }
	int core = target_core_of_thread (tp->ptid);
	if (core != -1)
	  out_field_int (uiout, "core", core);
	cleanup_run_to (tuple);
      }
    cleanup_run_to (list);
  }
  if (requested == -1 && pid == -1 && current_num != 0)
    out_field_int (uiout, "current-thread-id", current_num);
}

void
mi_cmd_thread_info (const char *, char **argv, int argc)
{
  if (argc > 1)
    raise_error ("Invalid MI command");
  int requested = -1;
  if (argc == 1)
    requested = atoi (argv[0]);
  mi_thread_table_print (current_uiout, requested, -1);
}

void
mi_cmd_ada_task_info (const char *, char **argv, int argc)
{
  if (argc > 1)
    raise_error ("Invalid MI command");
  print_ada_task_info (current_uiout, argc == 1 ? argv[0] : nullptr,
		       inferior_current ());
}

/* The processes the target could debug, with their threads when
   RECURSE, limited to the process ids in IDS (sorted) unless empty.  */
static void
mi_list_available_groups (struct ui_out *uiout, const std::vector<int> &ids,
			  int recurse)
{
  struct osdata *processes = osdata_fetch ("processes");
  // The cleanup for the thread table is pushed later but above the same mark, so the single
  // cleanup_run_to (mark) at the end frees both tables.
  struct cleanup *mark = osdata_free_cleanup_push (processes);
  struct osdata *threads = nullptr;
  if (recurse)
    {
      threads = osdata_fetch ("threads");
      osdata_free_cleanup_push (threads);
    }
  struct cleanup *list = out_list_begin_scoped (uiout, "groups");
  for (const struct osdata_item &item : processes->items)
    {
      const char *pid = osdata_column_value (&item, "pid");
      // A row without a pid can be neither filtered nor named, so it is skipped. The other columns
      // are optional and only leave out their field.
      if (pid == nullptr)
	continue;
      if (!ids.empty ()
	  && !std::binary_search (ids.begin (), ids.end (), atoi (pid)))
	continue;
      struct cleanup *tuple = out_tuple_begin_scoped (uiout, nullptr);
      out_field_string (uiout, "id", pid);
      out_field_string (uiout, "type", "process");
      const char *command = osdata_column_value (&item, "command");
      if (command != nullptr)
	out_field_string (uiout, "description", command);
      const char *user = osdata_column_value (&item, "user");
      if (user != nullptr)
	out_field_string (uiout, "user", user);
      const char *cores = osdata_column_value (&item, "cores");
      if (cores != nullptr)
	{
	  struct cleanup *cores_list = out_list_begin_scoped (uiout, "cores");
	  std::string all = cores;
	  size_t start = 0;
	  // Splits the comma-separated text into list items: "0,2" gives "0" and "2". The last item
	  // has no comma, so the end of the string is used; start then becomes size + 1 and the loop
	  // ends. The test is <= so that text after a final comma, even if empty, still yields an
	  // item.
	  while (start <= all.size ())
	    {
	      size_t comma = all.find (',', start);
	      if (comma == std::string::npos)
		comma = all.size ();
	      out_field_string (uiout, nullptr,
				all.substr (start, comma - start).c_str ());
	      start = comma + 1;
	    }
	  cleanup_run_to (cores_list);
	}
      if (threads != nullptr)
	{
	  struct cleanup *tlist = out_list_begin_scoped (uiout, "threads");
	  for (const struct osdata_item &t : threads->items)
	    {
	      const char *tpid = osdata_column_value (&t, "pid");
	      // Threads are matched to their process by comparing the pid columns as text. The whole
	      // thread table is scanned for each process.
	      if (tpid == nullptr || strcmp (tpid, pid) != 0)
		continue;
	      struct cleanup *ttuple = out_tuple_begin_scoped (uiout, nullptr);
	      const char *tid = osdata_column_value (&t, "tid");
	      out_field_string (uiout, "id", tid != nullptr ? tid : "");
	      const char *core = osdata_column_value (&t, "core");
	      if (core != nullptr)
		out_field_string (uiout, "core", core);
	      cleanup_run_to (ttuple);
	    }
	  cleanup_run_to (tlist);
	}
      cleanup_run_to (tuple);
    }
  cleanup_run_to (list);
  cleanup_run_to (mark);
}

void
mi_cmd_list_thread_groups (const char *, char **argv, int argc)
{
  // The second member is the value mi_getopt_strict returns, 0 for --available and 1 for
  // --recurse; only --recurse takes an argument.
  static const struct mi_option opts[]
    = { { "-available", 0, 0 }, { "-recurse", 1, 1 }, { nullptr, 0, 0 } };
  int index = 0;
  char *arg;
  int available = 0, recurse = 0;
  for (;;)
    {
      int opt = mi_getopt_strict ("-list-thread-groups", argc, argv, opts,
				  &index, &arg);
      if (opt < 0)
	break;
      if (opt == 0)
	available = 1;
      else if (strcmp (arg, "0") == 0)
	recurse = 0;
      else if (strcmp (arg, "1") == 0)
	recurse = 1;
      else
	raise_error ("only '0' and '1' are valid values for the '--recurse' "
		     "option");
    }
  std::vector<int> ids;
  for (; index < argc; index++)
    {
      char *end;
      // Every id must start with "i". The number after it is an inferior number here, but with
      // --available it is compared with process ids, so "i1234" then selects process 1234.
      if (argv[index][0] != 'i')
	raise_error ("invalid syntax of group id '%s'", argv[index]);
      unsigned long n = strtoul (argv[index] + 1, &end, 0);
      if (*end != '\0')
	raise_error ("invalid syntax of group id '%s'", argv[index]);
      ids.push_back ((int) n);
    }
  // Both listings look ids up with binary_search, which needs sorted input.
  std::sort (ids.begin (), ids.end ());
  struct ui_out *uiout = current_uiout;
  if (available)
    {
      mi_list_available_groups (uiout, ids, recurse);
      return;
    }
  // Exactly one id changes the shape of the answer: the threads of that group are printed directly
  // instead of a list of groups. Only here is an unknown id an error; among several ids it just
  // matches nothing.
  if (ids.size () == 1)
    {
      struct inferior *inf = find_inferior_by_number (ids[0]);
      if (inf == nullptr)
	raise_error ("Non-existent thread group id '%d'", ids[0]);
      mi_thread_table_print (uiout, -1, inf->pid);
      return;
    }
  // The callback has no captures, since it must convert to a plain function pointer. The wanted
  // ids and the recurse flag travel through its data pointer.
  std::pair<std::vector<int> *, int> ctx (&ids, recurse);
  struct cleanup *list = out_list_begin_scoped (uiout, "groups");
  inferiors_iterate (
    [] (struct inferior *inf, void *data) -> int {
      auto *ctx = (std::pair<std::vector<int> *, int> *) data;
      std::vector<int> &wanted = *ctx->first;
      if (!wanted.empty ()
	  && !std::binary_search (wanted.begin (), wanted.end (), inf->num))
	return 0;
      struct ui_out *u = current_uiout;
      struct cleanup *tuple = out_tuple_begin_scoped (u, nullptr);
      out_field_printf (u, "id", "i%d", inf->num);
      out_field_string (u, "type", "process");
      if (inf->pid != 0)
	out_field_int (u, "pid", inf->pid);
      if (inf->pspace != nullptr && inf->pspace->exec_filename != nullptr)
	out_field_string (u, "executable", inf->pspace->exec_filename);
      // An inferior without a process has no threads to list, so recursion is skipped for it.
      if (ctx->second && inf->pid != 0)
	mi_thread_table_print (u, -1, inf->pid);
      cleanup_run_to (tuple);
      return 0;
    },
    &ctx);
  cleanup_run_to (list);
}

/* The highest inferior number.  */
static int
mi_highest_inferior_number (void)
{
  int highest = 0;
  inferiors_iterate (
    [] (struct inferior *inf, void *data) -> int {
      int *h = (int *) data;
      if (inf->num > *h)
	*h = inf->num;
      return 0;
    },
    &highest);
  return highest;
}

void
mi_cmd_add_inferior (const char *, char **, int argc)
{
  if (argc != 0)
    raise_error ("-add-inferior should be passed no arguments");
  mi_run_cli_command ("add-inferior", 0, nullptr);
  // The console command returns no number, so the new inferior is taken to be the one with the
  // highest number. That holds as long as new inferiors are numbered above the existing ones.
  out_field_printf (current_uiout, "inferior", "i%d",
		    mi_highest_inferior_number ());
}

void
mi_cmd_remove_inferior (const char *, char **argv, int argc)
{
  if (argc != 1)
    raise_error ("-remove-inferior should be passed a single argument");
  int id;
  if (sscanf (argv[0], "i%d", &id) != 1)
    raise_error ("the thread group id is syntactically invalid");
  struct inferior *inf = find_inferior_by_number (id);
  if (inf == nullptr)
    raise_error ("the specified thread group does not exist");
  if (inf->pid != 0)
    raise_error ("cannot remove an active inferior");
  // The current inferior cannot be removed while it is selected. The first other one found takes
  // its place, with its thread and program space, and if there is none the removal is refused.
  if (inf == inferior_current ())
    {
      struct inferior *other = nullptr;
      std::pair<struct inferior *, struct inferior **> search (inf, &other);
      inferiors_iterate (
	[] (struct inferior *i, void *data) -> int {
	  auto *ctx
	    = (std::pair<struct inferior *, struct inferior **> *) data;
	  if (i != ctx->first && *ctx->second == nullptr)
	    *ctx->second = i;
	  return 0;
	},
	&search);
      if (other == nullptr)
	raise_error ("Cannot remove last inferior");
      set_current_inferior (other);
      struct thread_record *tp
	= other->pid != 0 ? thread_first_of_pid (other->pid) : nullptr;
      switch_to_thread (tp != nullptr ? tp->ptid : null_ptid);
      set_current_program_space (other->pspace);
    }
  // The temporary string lives until the end of the full expression, so the pointer stays valid
  // for the whole call.
  mi_run_cli_command ("remove-inferiors", 1,
		      string_printf ("%d", id).c_str ());
}

void
mi_cmd_info_os (const char *, char **argv, int argc)
{
  if (argc > 1)
    raise_error ("Usage: -info-os [INFOTYPE]");
  osdata_info_command (argc == 1 ? argv[0] : nullptr, 0);
}

/* Remote file transfer, only on a remote target.  */

void
mi_cmd_target_file_put (const char *, char **argv, int argc)
{
  if (argc != 2)
    raise_error ("-target-file-put: Usage: LOCAL_FILE REMOTE_FILE");
  mi_run_cli_command ("remote put", 1,
		      string_printf ("%s %s", argv[0], argv[1]).c_str ());
}

void
mi_cmd_target_file_get (const char *, char **argv, int argc)
{
  if (argc != 2)
    raise_error ("-target-file-get: Usage: REMOTE_FILE LOCAL_FILE");
  mi_run_cli_command ("remote get", 1,
		      string_printf ("%s %s", argv[0], argv[1]).c_str ());
}

void
mi_cmd_target_file_delete (const char *, char **argv, int argc)
{
  if (argc != 1)
    raise_error ("-target-file-delete: Usage: REMOTE_FILE");
  mi_run_cli_command ("remote delete", 1, argv[0]);
}

/* Data commands.  */

static struct value_print_options
mi_print_options (char format)
{
  struct value_print_options opts;
  print_options_formatted (&opts, format);
  // References are followed to the value they refer to. mi_cmd_data_evaluate_expression builds its
  // own options instead, with this turned off.
  opts.deref_refs = 1;
  return opts;
}

void
mi_cmd_data_evaluate_expression (const char *, char **argv, int argc)
{
  if (argc != 1)
    raise_error ("-data-evaluate-expression: Usage: -data-evaluate-expression"
		 " expression");
  struct value *val = parse_and_eval (argv[0]);
  struct value_print_options opts;
  print_options_user (&opts);
  opts.deref_refs = 0;
  struct ui_file *stb = membuf_stream_new ();
  value_print_top (val, stb, &opts);
  // The collected text is a heap copy owned by the caller, so the stream can be deleted before the
  // text is used, and the text is freed afterwards.
  char *text = stream_collect_text (stb, nullptr);
  stream_delete (stb);
  out_field_string (current_uiout, "value", text);
  mem_free (text);
}

static CORE_ADDR
mi_eval_address (const char *text)
{
  return eval_string_to_address (text);
}

void
mi_cmd_data_read_memory_bytes (const char *, char **argv, int argc)
{
  static const struct mi_option opts[] = { { "o", 0, 1 }, { nullptr, 0, 0 } };
  int index = 0;
  char *arg;
  long offset = 0;
  for (;;)
    {
      int opt = mi_getopt_strict ("-data-read-memory-bytes", argc, argv, opts,
				  &index, &arg);
      if (opt < 0)
	break;
      offset = atol (arg);
    }
  argv += index;
  argc -= index;
  if (argc != 2)
    raise_error ("Usage: [ -o OFFSET ] ADDR LENGTH.");
  // The offset counts bytes and is applied before reading. The "offset" field below is relative to
  // this adjusted address: with -o 16 and address 0x1000 reading starts at 0x1010, and a block
  // beginning at 0x1018 reports offset 8.
  CORE_ADDR addr = mi_eval_address (argv[0]) + offset;
  long length = atol (argv[1]);
  // The result is a list of readable blocks, so a gap in the range shows up as separate tuples.
  // Only when nothing at all could be read is it an error, and the list is freed before that is
  // raised.
  struct memory_read_result_vector *results
    = read_memory_robust (&current_target, addr, length);
  if (results == nullptr || results->count == 0)
    {
      memory_read_results_free (results);
      raise_error ("Unable to read memory.");
    }
  struct ui_out *uiout = current_uiout;
  struct kezarch *arch = current_arch ();
  struct cleanup *list = out_list_begin_scoped (uiout, "memory");
  for (size_t i = 0; i < results->count; i++)
    {
      struct memory_read_result *r = &results->items[i];
      struct cleanup *tuple = out_tuple_begin_scoped (uiout, nullptr);
      out_field_address (uiout, "begin", arch, r->begin);
      out_field_address (uiout, "offset", arch, r->begin - addr);
      out_field_address (uiout, "end", arch, r->end);
      std::string hex;
      // The end address is exclusive, so end - begin is the byte count. Each byte gives two hex
      // digits, and the buffer has a third place for the terminating null.
      for (ULONGEST b = 0; b < r->end - r->begin; b++)
	{
	  char two[3];
	  xsnprintf (two, sizeof two, "%02x", r->data[b]);
	  hex += two;
	}
      out_field_string (uiout, "contents", hex.c_str ());
      cleanup_run_to (tuple);
    }
  cleanup_run_to (list);
  memory_read_results_free (results);
}

void
mi_cmd_data_read_memory (const char *, char **argv, int argc)
{
  static const struct mi_option opts[] = { { "o", 0, 1 }, { nullptr, 0, 0 } };
  int index = 0;
  char *arg;
  long offset = 0;
  for (;;)
    {
      int opt = mi_getopt_strict ("-data-read-memory", argc, argv, opts,
				  &index, &arg);
      if (opt < 0)
	break;
      offset = atol (arg);
    }
  argv += index;
  argc -= index;
  if (argc < 5 || argc > 6)
    raise_error ("-data-read-memory: Usage: ADDR WORD-FORMAT WORD-SIZE "
		 "NR-ROWS NR-COLS [ASCHAR].");
  CORE_ADDR addr = mi_eval_address (argv[0]) + offset;
  char word_format = argv[1][0];
  long word_size = atol (argv[2]);
  struct kezarch *arch = current_arch ();
  const struct builtin_type *builtins = builtin_type (arch);
  /* The type words are printed as: the size letter's integer.  */
  struct type *word_type;
  switch (word_size)
    {
    case 2:
      word_type = builtins->int16_type;
      break;
    case 4:
      word_type = builtins->int32_type;
      break;
    case 8:
      word_type = builtins->int64_type;
      break;
    default:
      word_type = builtins->int8_type;
      break;
    }
  long nr_rows = atol (argv[3]);
  if (nr_rows <= 0)
    raise_error ("-data-read-memory: invalid number of rows.");
  long nr_cols = atol (argv[4]);
  if (nr_cols <= 0)
    raise_error ("-data-read-memory: invalid number of columns.");
  char aschar = argc == 6 ? argv[5][0] : 0;
  long row_bytes, total;
  // Both products are checked for overflow, as all three factors come from the user. Word size 4
  // with 4 columns and 2 rows gives row_bytes 16 and total 32, which the address fields below use
  // as row and page steps.
  if (word_size <= 0 || __builtin_mul_overflow (word_size, nr_cols, &row_bytes)
      || __builtin_mul_overflow (row_bytes, nr_rows, &total))
    raise_error ("-data-read-memory: invalid word size.");
  /* The buffer holds what was read (and room for the last word's type),
     however much was asked for.  */
  std::vector<kez_byte> mbuf;
  long nr_bytes = 0;
  struct memory_read_result_vector *blocks
    = read_memory_robust (&current_target, addr, total);
  // Only the first block counts, and only if it starts exactly at ADDR; otherwise nr_bytes stays 0
  // and the command fails. Data beyond a gap is thus treated as unread.
  if (blocks != nullptr && blocks->count > 0 && blocks->items[0].begin == addr)
    {
      nr_bytes = (long) (blocks->items[0].end - blocks->items[0].begin);
      mbuf.assign (blocks->items[0].data, blocks->items[0].data + nr_bytes);
    }
  mbuf.resize (nr_bytes + TYPE_LENGTH (word_type), 0);
  memory_read_results_free (blocks);
  if (nr_bytes == 0)
    raise_error ("Unable to read memory.");
  /* The byte counts are reported as integers, and every word of the
     total gets a field.  */
  if (total > INT_MAX)
    raise_error ("-data-read-memory: invalid word size.");
  struct ui_out *uiout = current_uiout;
  out_field_address (uiout, "addr", arch, addr);
  out_field_int (uiout, "nr-bytes", (int) nr_bytes);
  out_field_int (uiout, "total-bytes", (int) total);
  out_field_address (uiout, "next-row", arch, addr + row_bytes);
  out_field_address (uiout, "prev-row", arch, addr - row_bytes);
  out_field_address (uiout, "next-page", arch, addr + total);
  out_field_address (uiout, "prev-page", arch, addr - total);
  struct value_print_options word_opts;
  print_options_formatted (&word_opts, word_format);
  struct cleanup *memory = out_list_begin_scoped (uiout, "memory");
  long byte = 0;
  for (long row = 0; row < nr_rows; row++)
    {
      struct cleanup *tuple = out_tuple_begin_scoped (uiout, nullptr);
      out_field_address (uiout, "addr", arch, addr + byte);
      long row_start = byte;
      struct cleanup *data = out_list_begin_scoped (uiout, "data");
      // The step is in the loop header so that the continue for an unread word still advances
      // byte, which runs on across the rows.
      for (long col = 0; col < nr_cols; col++, byte += word_size)
	{
	  // A word is shown only if all its bytes were read. With 4-byte words, 4 columns, 2 rows and
	  // 20 bytes read, the word at 16 is printed and those at 20, 24 and 28 are "N/A".
	  if (byte + word_size > nr_bytes)
	    {
	      out_field_string (uiout, nullptr, "N/A");
	      continue;
	    }
	  struct value *word = value_from_bytes (word_type, &mbuf[byte]);
	  struct ui_file *stb = membuf_stream_new ();
	  value_print_with_language (word, stb, 0, &word_opts,
				     current_language);
	  char *text = stream_collect_text (stb, nullptr);
	  stream_delete (stb);
	  out_field_string (uiout, nullptr, text);
	  mem_free (text);
	}
      cleanup_run_to (data);
      if (aschar)
	{
	  std::string ascii;
	  // The column covers the row byte by byte: 'X' for bytes that were not read, the character
	  // itself for printable ASCII, 32 to 126, and the user's ASCHAR for the rest.
	  for (long b = row_start; b < row_start + nr_cols * word_size; b++)
	    {
	      if (b >= nr_bytes)
		ascii += 'X';
	      else if (mbuf[b] >= 32 && mbuf[b] <= 126)
		ascii += (char) mbuf[b];
	      else
		ascii += aschar;
	    }
	  out_field_string (uiout, "ascii", ascii.c_str ());
	}
      cleanup_run_to (tuple);
    }
  cleanup_run_to (memory);
}

void
mi_cmd_data_write_memory (const char *, char **argv, int argc)
{
  static const struct mi_option opts[] = { { "o", 0, 1 }, { nullptr, 0, 0 } };
  int index = 0;
  char *arg;
  long offset = 0;
  for (;;)
    {
      int opt = mi_getopt_strict ("-data-write-memory", argc, argv, opts,
				  &index, &arg);
      if (opt < 0)
	break;
      offset = atol (arg);
    }
  argv += index;
  argc -= index;
  if (argc != 4)
    raise_error ("-data-write-memory: Usage: [-o COLUMN_OFFSET] ADDR FORMAT "
		 "WORD-SIZE VALUE.");
  CORE_ADDR addr = mi_eval_address (argv[0]);
  long word_size = atol (argv[2]);
  // The value is evaluated as an expression through the address evaluator. The FORMAT argument is
  // demanded by the syntax but not used.
  LONGEST value = (LONGEST) mi_eval_address (argv[3]);
  // The value has eight bytes, so the limit keeps the largest shift below at 56 bits.
  if (word_size <= 0 || word_size > 8)
    raise_error ("-data-write-memory: invalid word size.");
  std::vector<kez_byte> buf (word_size);
  bool big = kezarch_byte_order (current_arch ()) == BFD_ENDIAN_BIG;
  for (long i = 0; i < word_size; i++)
    {
      // Takes the value apart from its lowest byte up and stores it in the target's order. For
      // 0x1234 in two bytes, 0x34 goes to index 0 on a little-endian target and to index 1 on a
      // big-endian one.
      kez_byte b = (kez_byte) (value >> (8 * i));
      buf[big ? word_size - 1 - i : i] = b;
    }
  // Here the offset counts words, not bytes as in the read commands: -o 3 with word size 4 writes
  // at ADDR + 12.
  memory_write_notify (addr + offset * word_size, buf.data (), word_size);
}

void
mi_cmd_data_write_memory_bytes (const char *, char **argv, int argc)
{
  if (argc != 2 && argc != 3)
    raise_error ("Usage: ADDR DATA [COUNT].");
  CORE_ADDR addr = mi_eval_address (argv[0]);
  const char *cdata = argv[1];
  size_t len_hex = strlen (cdata);
  if (len_hex % 2 != 0)
    raise_error ("Hex-encoded '%s' must have an even number of characters.",
		 cdata);
  size_t len = len_hex / 2;
  std::vector<kez_byte> data (len);
  for (size_t i = 0; i < len; i++)
    {
      unsigned int x;
      char pair[3] = { cdata[2 * i], cdata[2 * i + 1], '\0' };
      // The digits are tested first because sscanf alone would take less: it skips leading blanks,
      // so a pair such as " a" would pass as one digit.
      if (!isxdigit ((unsigned char) pair[0])
	  || !isxdigit ((unsigned char) pair[1])
	  || sscanf (pair, "%02x", &x) != 1)
	raise_error ("Invalid argument");
      data[i] = (kez_byte) x;
    }
  // COUNT is the number of bytes to write, not of repetitions. "ab12" with COUNT 5 writes ab 12 ab
  // 12 ab, and a COUNT below the pattern length writes only its beginning.
  size_t count = len;
  if (argc == 3)
    count = strtoul (argv[2], nullptr, 10);
  /* Nothing to repeat: an empty pattern writes nothing.  */
  if (len == 0)
    return;
  /* The repeated pattern goes out a piece at a time, so that a COUNT
     larger than the memory it names fails on the first write that does
     not go through instead of on building the whole of it here.  */
  const size_t piece_max = 64 * 1024;
  std::vector<kez_byte> out (std::min (count, piece_max));
  for (size_t done = 0; done < count;)
    {
      size_t n = std::min (count - done, piece_max);
      for (size_t i = 0; i < n; i++)
	out[i] = data[(done + i) % len];
      memory_write_notify (addr + done, out.data (), (ssize_t) n);
      done += n;
    }
}

/* Registers.  */

static int
mi_num_registers (struct kezarch *arch)
{
  // Pseudo registers are numbered after the real ones, so this sum is the exclusive upper bound
  // for a register number.
  return kezarch_num_regs (arch) + kezarch_num_pseudo_regs (arch);
}

/* The register numbers named by ARGV (all with names when ARGC is 0).  */
static std::vector<int>
mi_register_numbers (struct kezarch *arch, char **argv, int argc)
{
  int numregs = mi_num_registers (arch);
  std::vector<int> regs;
  if (argc == 0)
    {
      for (int i = 0; i < numregs; i++)
	{
	  const char *name = kezarch_register_name (arch, i);
	  // A register without a name does not exist for the user on this architecture. It is left out
	  // of the full list, and naming it by number is an error below.
	  if (name != nullptr && *name != '\0')
	    regs.push_back (i);
	}
      return regs;
    }
  for (int i = 0; i < argc; i++)
    {
      int regnum = atoi (argv[i]);
      const char *name = regnum >= 0 && regnum < numregs
			   ? kezarch_register_name (arch, regnum)
			   : nullptr;
      if (name == nullptr || *name == '\0')
	raise_error ("bad register number");
      regs.push_back (regnum);
    }
  return regs;
}

void
mi_cmd_data_list_register_names (const char *, char **argv, int argc)
{
  struct kezarch *arch = current_arch ();
  int numregs = mi_num_registers (arch);
  struct ui_out *uiout = current_uiout;
  struct cleanup *list = out_list_begin_scoped (uiout, "register-names");
  if (argc == 0)
    {
      for (int i = 0; i < numregs; i++)
	{
	  const char *name = kezarch_register_name (arch, i);
	  // Unnamed registers are printed as empty strings rather than skipped, because a front end
	  // takes an item's position in the list as its register number.
	  out_field_string (uiout, nullptr, name != nullptr ? name : "");
	}
    }
  else
    for (int i = 0; i < argc; i++)
      {
	int regnum = atoi (argv[i]);
	if (regnum < 0 || regnum >= numregs)
	  raise_error ("bad register number");
	const char *name = kezarch_register_name (arch, regnum);
	out_field_string (uiout, nullptr, name != nullptr ? name : "");
      }
  cleanup_run_to (list);
}

/* The text of register REGNUM of FRAME in FORMAT.  */
static std::string
mi_register_text (struct stack_frame *frame, int regnum, char format)
{
  struct value *val = value_of_frame_register (regnum, frame);
  // Callers compare with this exact text to leave such registers out, so it must stay the same in
  // all places.
  if (val == nullptr)
    return "<unavailable>";
  if (format == 'r')
    {
      struct type *type = value_type (val);
      const kez_byte *bytes = value_contents_fetched (val);
      std::string hex = "0x";
      bool big = kezarch_byte_order (frame_get_arch (frame)) == BFD_ENDIAN_BIG;
      for (int i = 0; i < (int) TYPE_LENGTH (type); i++)
	{
	  // Digits are written most significant byte first whatever the target's order. Little-endian
	  // contents 78 56 34 12 are read from the last index down and give 0x12345678.
	  int idx = big ? i : (int) TYPE_LENGTH (type) - 1 - i;
	  char two[3];
	  xsnprintf (two, sizeof two, "%02x", bytes[idx]);
	  hex += two;
	}
      return hex;
    }
  struct value_print_options opts
    = mi_print_options (format == 'N' ? 0 : format);
  struct ui_file *stb = membuf_stream_new ();
  value_print_with_language (val, stb, 0, &opts, current_language);
  char *text = stream_collect_text (stb, nullptr);
  stream_delete (stb);
  std::string result = text;
  mem_free (text);
  return result;
}

void
mi_cmd_data_list_register_values (const char *, char **argv, int argc)
{
  static const struct mi_option opts[]
    = { { "-skip-unavailable", 0, 0 }, { nullptr, 0, 0 } };
  int index = 0;
  char *arg;
  int skip_unavailable = 0;
  for (;;)
    {
      int opt = mi_getopt_strict ("-data-list-register-values", argc, argv,
				  opts, &index, &arg);
      if (opt < 0)
	break;
      skip_unavailable = 1;
    }
  argv += index;
  argc -= index;
  if (argc < 1)
    raise_error ("-data-list-register-values: Usage: "
		 "-data-list-register-values [--skip-unavailable] <format>"
		 " [<regnum1>...<regnumN>]");
  char format = argv[0][0];
  // The frame is fetched with a message, so that with no registers the command fails here with
  // that text. The architecture comes from the frame, as it may differ between frames.
  struct stack_frame *frame = get_selected_frame ("No registers.");
  struct kezarch *arch = frame_get_arch (frame);
  std::vector<int> regs = mi_register_numbers (arch, argv + 1, argc - 1);
  struct ui_out *uiout = current_uiout;
  struct cleanup *list = out_list_begin_scoped (uiout, "register-values");
  for (int regnum : regs)
    {
      std::string text = mi_register_text (frame, regnum, format);
      if (skip_unavailable && text == "<unavailable>")
	continue;
      struct cleanup *tuple = out_tuple_begin_scoped (uiout, nullptr);
      out_field_int (uiout, "number", regnum);
      out_field_string (uiout, "value", text.c_str ());
      cleanup_run_to (tuple);
    }
  cleanup_run_to (list);
}

/* One collected expression TEXT of a trace frame, printed by VALUES:
   a tuple with its name, its type for simple values, and its value.  */
static void
mi_collected_expression (const char *text, enum print_values values)
{
  struct ui_out *uiout = current_uiout;
  struct value *val = nullptr;
  std::string error;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    struct expression *expr = expression_parse (text);
    // For simple values only the type is worked out at first. That is enough to tell an aggregate,
    // whose contents are then not fetched.
    struct cleanup *free_expr = cleanup_push_xfree (expr);
    val = values == PRINT_SIMPLE_VALUES ? expression_evaluate_type_only (expr)
					: expression_evaluate (expr);
    cleanup_run_to (free_expr);
  });
  if (rec.reason < 0)
    error = rec.message != nullptr ? rec.message : "";
  if (values == PRINT_NO_VALUES)
    return;
  struct cleanup *tuple = out_tuple_begin_scoped (uiout, nullptr);
  out_field_string (uiout, "name", text);
  // An expression that fails still gets a tuple with the error as its value, so one bad item does
  // not end the whole listing.
  if (val == nullptr)
    {
      out_field_string (
	uiout, "value",
	string_printf ("<error: %s>", error.c_str ()).c_str ());
      cleanup_run_to (tuple);
      return;
    }
  bool show_value = values == PRINT_ALL_VALUES;
  if (values == PRINT_SIMPLE_VALUES)
    {
      out_field_string (uiout, "type",
			mi_type_text (value_type (val)).c_str ());
      if (!mi_type_is_aggregate (value_type (val)))
	{
	  show_value = true;
	  // The first evaluation gave only a type, so a scalar is evaluated again for its contents. If
	  // that fails, the tuple keeps its name and type and has no value field.
	  catch_exceptions_run (&rec, EXC_MASK_ERROR,
				[&] () { val = parse_and_eval (text); });
	  if (rec.reason < 0)
	    val = nullptr;
	}
    }
  if (show_value && val != nullptr)
    {
      struct ui_file *stb = membuf_stream_new ();
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	struct value_print_options opts;
	print_options_no_pretty (&opts);
	opts.deref_refs = 1;
	value_print_top (val, stb, &opts);
      });
      char *t = stream_collect_text (stb, nullptr);
      stream_delete (stb);
      // If printing fails half-way, the partial text is thrown away and the error is shown
      // instead.
      out_field_string (
	uiout, "value",
	rec.reason < 0
	  ? string_printf ("<error: %s>",
			   rec.message != nullptr ? rec.message : "")
	      .c_str ()
	  : t);
      mem_free (t);
    }
  cleanup_run_to (tuple);
}

void
mi_cmd_trace_frame_collected (const char *, char **argv, int argc)
{
  enum opt
  {
    VAR_PRINT_VALUES,
    COMP_PRINT_VALUES,
    REGISTERS_FORMAT,
    MEMORY_CONTENTS,
  };
  static const struct mi_option opts[] = {
    { "-var-print-values", VAR_PRINT_VALUES, 1 },
    { "-comp-print-values", COMP_PRINT_VALUES, 1 },
    { "-registers-format", REGISTERS_FORMAT, 1 },
    { "-memory-contents", MEMORY_CONTENTS, 0 },
    { nullptr, 0, 0 },
  };
  enum print_values var_values = PRINT_ALL_VALUES;
  enum print_values comp_values = PRINT_ALL_VALUES;
  char format = 'x';
  int memory_contents = 0;
  int index = 0;
  char *arg;
  for (;;)
    {
      int opt = mi_getopt_lenient ("-trace-frame-collected", argc, argv, opts,
				   &index, &arg);
      if (opt < 0)
	break;
      switch (opt)
	{
	case VAR_PRINT_VALUES:
	  var_values = mi_parse_print_values_arg (arg);
	  break;
	case COMP_PRINT_VALUES:
	  comp_values = mi_parse_print_values_arg (arg);
	  break;
	case REGISTERS_FORMAT:
	  format = arg[0];
	  break;
	case MEMORY_CONTENTS:
	  memory_contents = 1;
	  break;
	}
    }
  if (index != argc)
    raise_error ("Usage: -trace-frame-collected [--var-print-values "
		 "PRINT_VALUES] [--comp-print-values PRINT_VALUES] "
		 "[--registers-format FORMAT][--memory-contents]");
  // A negative number means that no trace frame is selected. Everything below describes the
  // selected trace frame, so it must be ruled out first.
  if (current_traceframe_number () < 0)
    raise_error ("No trace frame selected.");
  struct tracepoint *t
    = find_tracepoint_by_number (current_trace_tracepoint ());
  if (t == nullptr)
    raise_error ("No known tracepoint matches 'current' tracepoint #%d.",
		 current_trace_tracepoint ());

  struct stack_frame *frame = get_selected_frame (nullptr);
  CORE_ADDR pc = get_frame_pc (frame);
  /* The hit's own location, or the frame was made while stepping.  */
  struct bp_location *hit = nullptr;
  for (struct bp_location *loc = t->loc; loc != nullptr; loc = loc->next)
    if (loc->address == pc)
      hit = loc;
  struct collection_plan tracing, stepping;
  // Both plans are always computed, and the one that fits is chosen afterwards. With no location
  // at the frame's pc, the first location serves for the encoding and the stepping plan is used.
  tracepoint_encode_actions (hit != nullptr ? hit : t->loc, &tracing,
			     &stepping);
  const struct collection_plan &plan = hit != nullptr ? tracing : stepping;

  struct ui_out *uiout = current_uiout;
  struct cleanup *list = out_list_begin_scoped (uiout, "explicit-variables");
  for (const std::string &name : plan.wholly_collected)
    mi_collected_expression (name.c_str (), var_values);
  cleanup_run_to (list);

  list = out_list_begin_scoped (uiout, "computed-expressions");
  for (const std::string &text : plan.computed)
    mi_collected_expression (text.c_str (), comp_values);
  cleanup_run_to (list);

  struct kezarch *arch = frame_get_arch (frame);
  list = out_list_begin_scoped (uiout, "registers");
  int numregs = mi_num_registers (arch);
  for (int regnum = 0; regnum < numregs; regnum++)
    {
      const char *name = kezarch_register_name (arch, regnum);
      if (name == nullptr || *name == '\0')
	continue;
      std::string text = mi_register_text (frame, regnum, format);
      // Registers that the trace frame did not collect read as unavailable, so this filter leaves
      // just the collected ones.
      if (text == "<unavailable>")
	continue;
      struct cleanup *tuple = out_tuple_begin_scoped (uiout, nullptr);
      out_field_int (uiout, "number", regnum);
      out_field_string (uiout, "value", text.c_str ());
      cleanup_run_to (tuple);
    }
  cleanup_run_to (list);

  // May be null. The two lists that depend on it are then still written, but empty, so the shape
  // of the answer does not change.
  struct traceframe_info *info = traceframe_contents_get ();
  list = out_list_begin_scoped (uiout, "tvars");
  if (info != nullptr)
    for (int number : info->tvars)
      {
	struct cleanup *tuple = out_tuple_begin_scoped (uiout, nullptr);
	// The trace frame stores only the variable's number. If no such variable is defined any more,
	// both fields are skipped but the tuple is kept.
	struct trace_state_variable *tsv = trace_variable_by_number (number);
	if (tsv != nullptr)
	  {
	    out_field_string (uiout, "name",
			      string_printf ("$%s", tsv->name).c_str ());
	    LONGEST value;
	    // The value is asked for anew and cached in the variable only if the target knows it.
	    tsv->value_known
	      = target_trace_state_variable_value (number, &value);
	    if (tsv->value_known)
	      {
		tsv->value = value;
		out_field_string (uiout, "current", plongest (value));
	      }
	    else
	      out_field_skip (uiout, "current");
	  }
	else
	  {
	    out_field_skip (uiout, "name");
	    out_field_skip (uiout, "current");
	  }
	cleanup_run_to (tuple);
      }
  cleanup_run_to (list);

  list = out_list_begin_scoped (uiout, "memory");
  if (info != nullptr)
    for (const auto &block : info->memory)
      {
	struct cleanup *tuple = out_tuple_begin_scoped (uiout, nullptr);
	out_field_address (uiout, "address", arch, block.first);
	out_field_int (uiout, "length", (int) block.second);
	if (memory_contents)
	  {
	    std::vector<kez_byte> bytes (block.second);
	    // Memory that cannot be read loses just its contents field; address and length are still
	    // reported.
	    if (target_memory_read (block.first, bytes.data (),
				    (ssize_t) bytes.size ())
		== 0)
	      {
		std::string hex;
		for (kez_byte b : bytes)
		  hex += string_printf ("%02x", b);
		out_field_string (uiout, "contents", hex.c_str ());
	      }
	  }
	cleanup_run_to (tuple);
      }
  cleanup_run_to (list);
}

/* The register values of the last listing, for the changed-registers
   query.  */
static std::vector<std::string> mi_previous_registers;

void
mi_cmd_data_list_changed_registers (const char *, char **argv, int argc)
{
  struct stack_frame *frame = get_selected_frame ("No registers.");
  struct kezarch *arch = frame_get_arch (frame);
  std::vector<int> regs = mi_register_numbers (arch, argv, argc);
  int numregs = mi_num_registers (arch);
  // A snapshot of all named registers is taken in raw form, not only of those asked for. Each call
  // therefore renews the baseline for every register.
  std::vector<std::string> now (numregs);
  for (int i = 0; i < numregs; i++)
    {
      const char *name = kezarch_register_name (arch, i);
      if (name != nullptr && *name != '\0')
	now[i] = mi_register_text (frame, i, 'r');
    }
  struct ui_out *uiout = current_uiout;
  struct cleanup *list = out_list_begin_scoped (uiout, "changed-registers");
  for (int regnum : regs)
    if (mi_previous_registers.size () != now.size ()
	|| mi_previous_registers[regnum] != now[regnum])
      out_field_int (uiout, nullptr, regnum);
  cleanup_run_to (list);
  mi_previous_registers = now;
}

void
mi_cmd_data_write_register_values (const char *, char **argv, int argc)
{
  if (argc == 0)
    raise_error ("-data-write-register-values: Usage: -data-write-register-"
		 "values <format> [<regnum1> <value1>...<regnumN> <valueN>]");
  if (!target_any_has_registers ())
    raise_error ("-data-write-register-values: No registers.");
  if (argc == 1)
    raise_error ("-data-write-register-values: No regs and values specified.");
  // The format takes one argument and the rest must be pairs: format, number, value makes 3
  // arguments, and (3 - 1) % 2 is 0.
  if ((argc - 1) % 2 != 0)
    raise_error ("-data-write-register-values: Regs and vals are not in "
		 "pairs.");
  /* The registers of the current thread itself, whatever frame is
     selected: writing through a frame further out would write where
     that frame's caller saved the register.  */
  struct regcache *regcache = current_thread_regcache ();
  struct kezarch *arch = regcache_arch_of (regcache);
  int numregs = mi_num_registers (arch);
  // Only the frame's identity is kept, because the frame object does not survive the change
  // notification below.
  struct frame_id selected = null_frame_id;
  if (frames_available ())
    selected = get_frame_id (get_selected_frame (nullptr));
  for (int i = 1; i < argc; i += 2)
    {
      int regnum = atoi (argv[i]);
      const char *name = regnum >= 0 && regnum < numregs
			   ? kezarch_register_name (arch, regnum)
			   : nullptr;
      if (name == nullptr || *name == '\0')
	raise_error ("bad register number");
      LONGEST value = (LONGEST) mi_eval_address (argv[i + 1]);
      regcache_cooked_write_signed (regcache, regnum, value);
    }
  /* The frames were unwound from the old contents.  */
  observer_notify_target_changed (target_current_object);
  // The frame is looked up again among the freshly unwound ones. If the write changed the stack so
  // that it no longer exists, the default selection stays.
  if (frame_id_p (selected))
    if (struct stack_frame *fr = frame_find_by_ident (selected))
      frame_select (fr);
}

/* Disassembly.  */

void
mi_cmd_disassemble (const char *, char **argv, int argc)
{
  enum
  {
    FILE_OPT,
    LINE_OPT,
    NUM_OPT,
    START_OPT,
    END_OPT
  };
  static const struct mi_option opts[]
    = { { "f", FILE_OPT, 1 },  { "l", LINE_OPT, 1 }, { "n", NUM_OPT, 1 },
	{ "s", START_OPT, 1 }, { "e", END_OPT, 1 },  { nullptr, 0, 0 } };
  int index = 0;
  char *arg;
  const char *file = nullptr;
  // -1 means that -n was not given. Only the file and line form accepts -n.
  int line = 0, how_many = -1;
  CORE_ADDR low = 0, high = 0;
  bool have_file = false, have_line = false, have_num = false;
  bool have_start = false, have_end = false;
  for (;;)
    {
      int opt = mi_getopt_strict ("-data-disassemble", argc, argv, opts,
				  &index, &arg);
      if (opt < 0)
	break;
      switch (opt)
	{
	case FILE_OPT:
	  file = arg;
	  have_file = true;
	  break;
	case LINE_OPT:
	  line = atoi (arg);
	  have_line = true;
	  break;
	case NUM_OPT:
	  how_many = atoi (arg);
	  have_num = true;
	  break;
	case START_OPT:
	  low = mi_eval_address (arg);
	  have_start = true;
	  break;
	case END_OPT:
	  high = mi_eval_address (arg);
	  have_end = true;
	  break;
	}
    }
  argv += index;
  argc -= index;
  // The two forms exclude each other. A line form needs both -f and -l, a range form both -s and
  // -e, and any mixture or half of one is refused.
  bool by_line = have_file && have_line && !have_start && !have_end;
  bool by_range
    = have_start && have_end && !have_file && !have_line && !have_num;
  if (!by_line && !by_range)
    raise_error ("-data-disassemble: Usage: ( [-f filename -l linenum "
		 "[-n howmany]] | [-s startaddr -e endaddr]) [--] mode.");
  if (argc != 1)
    raise_error ("-data-disassemble: Usage: [-f filename -l linenum "
		 "[-n howmany]] [-s startaddr -e endaddr] [--] mode.");
  int mode = atoi (argv[0]);
  if (mode < 0 || mode > 3)
    raise_error ("-data-disassemble: Mode argument must be 0, 1, 2, or 3.");
  int flags = 0;
  // Mode is a pair of bits: 1 adds source lines, 2 adds the raw instruction bytes, 3 does both and
  // 0 neither.
  if (mode & 1)
    flags |= DISASSEMBLY_SOURCE;
  if (mode & 2)
    flags |= DISASSEMBLY_RAW_INSN;
  struct kezarch *arch = current_arch ();
  if (by_line)
    {
      struct symtab *s = lookup_symtab (file);
      if (s == nullptr)
	raise_error ("-data-disassemble: Invalid filename.");
      CORE_ADDR start;
      if (!symtab_line_to_pc (s, line, &start))
	raise_error ("-data-disassemble: Invalid line number");
      // The line is only a way to find the function: low and high become the bounds of the whole
      // function that contains it, replacing the zeros they started with.
      if (!pc_function_bounds (start, nullptr, &low, &high))
	raise_error ("-data-disassemble: No function contains specified "
		     "address");
    }
  disassembly_print (arch, current_uiout, file, flags, how_many, low, high);
}

/* The "mi-async" setting.  */

static void
set_mi_async (char *, int, struct cmd_list_element *)
{
  if (inferiors_count_live () > 0)
    {
      // The set command has already stored the new value in mi_async_1. It is put back from the
      // value in effect, so that a refused change does not show up in "show mi-async".
      mi_async_1 = mi_async;
      raise_error ("Cannot change this setting while the inferior is "
		   "running.");
    }
  mi_async = mi_async_1;
}

static void
show_mi_async (struct ui_file *file, int, struct cmd_list_element *,
	       const char *value)
{
  stream_printf (file, "Whether MI is in asynchronous mode is %s.\n", value);
}

void
_initialize_mi_main (void)
{
  install_setshow_boolean_cmd (
    "mi-async", COMMAND_RUNNING, &mi_async_1,
    "Set whether MI asynchronous mode is enabled.",
    "Show whether MI asynchronous mode is enabled.",
    "Tells KEZ whether MI should be in asynchronous "
    "mode.",
    set_mi_async, show_mi_async, &set_commands, &show_commands);
  // The old name stays usable under both set and show. Each list has its own alias, so each is
  // deprecated separately with the matching replacement text.
  struct cmd_list_element *c = add_alias_cmd (
    "target-async", "mi-async", COMMAND_RUNNING, 0, &set_commands);
  deprecate_cmd (c, "set mi-async");
  c = add_alias_cmd ("target-async", "mi-async", COMMAND_RUNNING, 0,
		     &show_commands);
  deprecate_cmd (c, "show mi-async");
}
