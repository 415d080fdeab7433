/* The machine-interface interpreters ("mi1", "mi2", "mi3" and "mi") and
   the asynchronous and notification records they write.  */
#include "mi/mi-main.h"
#include "terminal.h"
#include "mi/mi-cmds.h"
#include "mi/mi-out.h"
#include "init.h"
#include "interps.h"
#include "top.h"
#include "utils.h"
#include "ui-out.h"
#include "ui-file.h"
#include "pager.h"
#include "inferior.h"
#include "infrun.h"
#include "thread.h"
#include "common/thread-identity.h"
#include "target.h"
#include "observers.h"
#include "event-loop.h"
#include "console-input.h"
#include "quit.h"
#include "worker-pool.h"
#include "breakpoint.h"
#include "solib.h"
#include "objfiles.h"
#include "kezarch.h"
#include "stack.h"
#include "tracepoint.h"

#include <cctype>
#include <csignal>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

/* Input.  A reader thread takes the lines from standard input and hands
   them to the event loop through a pipe, so that a line that asks for an
   interruption can interrupt the program while the debugger waits for it
   in a synchronous command.  */

struct mi_input_line
{
  bool eof;
  bool interrupt_delivered;
  std::string text;
};

static std::mutex mi_input_mutex;
static std::deque<mi_input_line> mi_input_queue;
static int mi_input_pipe[2] = { -1, -1 };
static bool mi_reader_started;

/* Whether LINE is an "-exec-interrupt" command (with a token and global
   options allowed).  */
static bool
mi_line_is_interrupt (const std::string &line)
{
  size_t i = 0;
  while (i < line.size () && isspace ((unsigned char) line[i]))
    i++;
  while (i < line.size () && isdigit ((unsigned char) line[i]))
    i++;
  static const char name[] = "-exec-interrupt";
  if (line.compare (i, sizeof name - 1, name) != 0)
    return false;
  i += sizeof name - 1;
  return i == line.size () || isspace ((unsigned char) line[i]);
}

static void
mi_reader_thread (void)
{
  for (;;)
    {
      mi_input_line item{ false, false, std::string () };
      char c;
      ssize_t n;
      bool got = false;
      while ((n = read (0, &c, 1)) == 1)
	{
	  got = true;
	  if (c == '\n')
	    break;
	  item.text.push_back (c);
	}
      if (n <= 0 && !got)
	item.eof = true;
      if (!item.text.empty () && item.text.back () == '\r')
	item.text.pop_back ();
      /* A program running in the background is interrupted by the
	 command itself, once the event loop reads it.  */
      if (!item.eof && mi_target_running.load () == MI_PROGRAM_WAITED_FOR
	  && !non_stop && mi_line_is_interrupt (item.text))
	{
	  item.interrupt_delivered = true;
	  kill (getpid (), SIGINT);
	}
      {
	std::lock_guard<std::mutex> lock (mi_input_mutex);
	mi_input_queue.push_back (item);
      }
      char byte = 1;
      if (write (mi_input_pipe[1], &byte, 1) != 1)
	return;
      if (item.eof)
	return;
    }
}

/* Whether a command line runs: between two, with the program stopped, an
   interrupt has nothing to end.  */
static std::atomic<bool> mi_line_running;

/* Whether the line that runs reported a stop of the program (all-stop):
   the stop answered the interrupts sent before it, and one of them that
   comes while the line ends (the second of two in quick succession) has
   nothing to end either.  */
static std::atomic<bool> mi_line_stop_reported;

static void
mi_input_line_handler (const char *line)
{
  struct line_running
  {
    line_running ()
    {
      mi_line_stop_reported.store (false);
      mi_line_running.store (true);
    }
    ~line_running ()
    {
      mi_line_running.store (false);
    }
  } running;
  mi_execute_line (line, 1);
  if (!(target_is_async_p () && foreground_execution))
    mi_prompt_print ();
}

static void
mi_input_ready (int, void *)
{
  char byte;
  if (read (mi_input_pipe[0], &byte, 1) != 1)
    return;
  mi_input_line item;
  {
    std::lock_guard<std::mutex> lock (mi_input_mutex);
    if (mi_input_queue.empty ())
      return;
    item = mi_input_queue.front ();
    mi_input_queue.pop_front ();
  }
  if (item.eof)
    {
      mi_input_line_handler (nullptr);
      return;
    }
  mi_interrupt_delivered = item.interrupt_delivered;
  mi_input_line_handler (item.text.c_str ());
  mi_interrupt_delivered = 0;
}

/* An interrupt signal sent to the debugger while the program runs in the
   background: no command waits for the program to take it, so the event
   loop interrupts the program as "-exec-interrupt" does.  Otherwise the
   debugger's own handler takes the signal.  */
static struct async_signal_handler *mi_background_interrupt_token;

/* Whether an interrupt after the first since the program was resumed
   last (interrupts_since_resume, which the first may also have reached
   through the native target's console handler) is to do nothing: no one
   is there to ask whether to give up, and the first one already stops
   the program.  */
static std::atomic<bool> mi_interrupt_once;

static void
mi_sigint_handler (int sig)
{
  int state = mi_target_running.load ();
  if (state == MI_PROGRAM_STOPPED
      && (!mi_line_running.load () || mi_line_stop_reported.load ()))
    {
      /* Nothing to end: the interrupt says nothing either.  */
    }
  else if (state == MI_PROGRAM_IN_BACKGROUND && !non_stop)
    async_signal_handler_mark (mi_background_interrupt_token);
  else if (!(state == MI_PROGRAM_WAITED_FOR && !non_stop
	     && interrupts_since_resume++ > 0 && mi_interrupt_once.load ()))
    sigint_handler (sig);
  signal (sig, mi_sigint_handler);
}

static void
mi_background_interrupt (void *)
{
  if (mi_target_running.load () == MI_PROGRAM_IN_BACKGROUND
      && threads_any_running ())
    mi_run_cli_command ("interrupt", 0, nullptr);
}

/* Finding the interpreter records go to.  */

struct mi_interp_data *
mi_top_level_data (void)
{
  struct interp *top = interp_top_level ();
  if (top != nullptr && ui_out_is_mi_like_p (interp_output_object (top)))
    return (struct mi_interp_data *) top_level_interpreter_data ();
  return nullptr;
}

struct mi_interp_data *
mi_interp_find (void)
{
  struct mi_interp_data *mi = mi_top_level_data ();
  if (mi != nullptr)
    return mi;
  struct interp *cmd = interp_for_command ();
  if (cmd != nullptr && ui_out_is_mi_like_p (interp_output_object (cmd)))
    return (struct mi_interp_data *) interp_data_of (cmd);
  return nullptr;
}

/* Whether the current thread stopped at the end of a step or a
   "finish".  */
static bool
mi_stop_was_step_or_finish (void)
{
  if (thread_id_equal (inferior_ptid, null_ptid))
    return false;
  struct thread_record *tp = inferior_thread ();
  return tp->control != nullptr
	 && (tp->control->stopped_by_step || tp->control->finish_pending);
}

/* Whether ADDR lies in a code section of a loaded object file.  */
static bool
mi_address_is_code (CORE_ADDR addr)
{
  struct obj_section *s = find_pc_section (addr);
  return s != nullptr && s->the_bfd_section != nullptr
	 && (bfd_section_flags (s->the_bfd_section) & SEC_CODE) != 0;
}

/* Stop reasons, written into both outputs of the interpreter.  */

static void
mi_on_signal_received (int siggnal)
{
  struct mi_interp_data *mi = mi_interp_find ();
  if (mi == nullptr)
    return;
  report_signal_received (mi->mi_uiout, siggnal);
  report_signal_received (mi->cli_uiout, siggnal);
}

static void
mi_on_end_stepping_range (void)
{
  struct mi_interp_data *mi = mi_interp_find ();
  if (mi == nullptr)
    return;
  report_end_stepping_range (mi->mi_uiout);
  report_end_stepping_range (mi->cli_uiout);
}

static void
mi_on_signal_exited (int siggnal)
{
  struct mi_interp_data *mi = mi_interp_find ();
  if (mi == nullptr)
    return;
  report_signal_exited (mi->mi_uiout, siggnal);
  report_signal_exited (mi->cli_uiout, siggnal);
}

static void
mi_on_exited (int exitstatus)
{
  struct mi_interp_data *mi = mi_interp_find ();
  if (mi == nullptr)
    return;
  report_exited (mi->mi_uiout, exitstatus);
  report_exited (mi->cli_uiout, exitstatus);
}

static void
mi_on_no_history (void)
{
  struct mi_interp_data *mi = mi_interp_find ();
  if (mi == nullptr)
    return;
  report_no_history (mi->mi_uiout);
  report_no_history (mi->cli_uiout);
}

/* Notifications of the top-level interpreter.  */

static void
mi_notify (const char *text, bool take_terminal = true)
{
  struct mi_interp_data *mi = mi_top_level_data ();
  if (mi == nullptr)
    return;
  if (take_terminal)
    target_terminal_ours ();
  stream_puts (text, mi->event_stream);
  stream_flush (mi->event_stream);
}

/* A notification with structured fields written by FIELDS.  */
template <typename F>
static void
mi_notify_fields (const char *klass, F fields)
{
  struct mi_interp_data *mi = mi_top_level_data ();
  if (mi == nullptr)
    return;
  target_terminal_ours ();
  stream_puts (klass, mi->event_stream);
  out_redirect (mi->mi_uiout, mi->event_stream);
  try
    {
      fields (mi->mi_uiout);
    }
  catch (...)
    {
      out_redirect (mi->mi_uiout, nullptr);
      throw;
    }
  out_redirect (mi->mi_uiout, nullptr);
  stream_flush (mi->event_stream);
}

static void
mi_new_thread (struct thread_record *t)
{
  struct inferior *inf = find_inferior_pid (t->ptid.pid);
  kez_assert (inf != nullptr);
  mi_notify (string_printf ("thread-created,id=\"%d\",group-id=\"i%d\"",
			    t->num, inf->num)
	       .c_str (),
	     false);
}

static void
mi_thread_exit (struct thread_record *t, int silent)
{
  if (silent)
    return;
  struct inferior *inf = find_inferior_pid (t->ptid.pid);
  mi_notify (string_printf ("thread-exited,id=\"%d\",group-id=\"i%d\"", t->num,
			    inf != nullptr ? inf->num : 0)
	       .c_str ());
}

static void
mi_inferior_added (struct inferior *inf)
{
  mi_notify (
    string_printf ("thread-group-added,id=\"i%d\"", inf->num).c_str ());
}

static void
mi_inferior_appeared (struct inferior *inf)
{
  mi_notify (string_printf ("thread-group-started,id=\"i%d\",pid=\"%d\"",
			    inf->num, inf->pid)
	       .c_str ());
}

static void
mi_inferior_exit (struct inferior *inf)
{
  if (inf->has_exit_code)
    mi_notify (
      string_printf (
	"thread-group-exited,id=\"i%d\","
	"exit-code=\"%s\"",
	inf->num,
	inf->exit_code == 0
	  ? "0"
	  : string_printf ("0%lo", (unsigned long) inf->exit_code).c_str ())
	.c_str ());
  else
    mi_notify (
      string_printf ("thread-group-exited,id=\"i%d\"", inf->num).c_str ());
}

static void
mi_inferior_removed (struct inferior *inf)
{
  mi_notify (
    string_printf ("thread-group-removed,id=\"i%d\"", inf->num).c_str ());
}

static void
mi_record_changed (struct inferior *inf, int started)
{
  mi_notify (string_printf ("record-%s,thread-group=\"i%d\"",
			    started ? "started" : "stopped", inf->num)
	       .c_str (),
	     false);
}

static void
mi_solib_loaded (struct so_list *so)
{
  mi_notify_fields ("library-loaded", [&] (struct ui_out *uiout) {
    out_field_string (uiout, "id", so->so_original_name);
    out_field_string (uiout, "target-name", so->so_original_name);
    out_field_string (uiout, "host-name", so->so_name);
    out_field_int (uiout, "symbols-loaded", so->symbols_loaded);
    out_field_printf (uiout, "thread-group", "i%d", inferior_current ()->num);
  });
}

static void
mi_solib_unloaded (struct so_list *so)
{
  mi_notify_fields ("library-unloaded", [&] (struct ui_out *uiout) {
    out_field_string (uiout, "id", so->so_original_name);
    out_field_string (uiout, "target-name", so->so_original_name);
    out_field_string (uiout, "host-name", so->so_name);
    out_field_printf (uiout, "thread-group", "i%d", inferior_current ()->num);
  });
}

/* Whether the command about to resume the program runs it in the
   background: run control forgets that before the resumption is
   reported.  */
static bool mi_proceeding_in_background;

static void
mi_about_to_proceed (void)
{
  mi_command_proceeded = 1;
  mi_proceeding_in_background = execution_background && target_can_async_p ();
}

static void
mi_traceframe_changed (int tfnum, int tpnum)
{
  if (mi_suppress_notification.traceframe)
    return;
  if (tfnum < 0)
    mi_notify ("traceframe-changed,end");
  else
    mi_notify (string_printf ("traceframe-changed,num=\"%d\","
			      "tracepoint=\"%d\"",
			      tfnum, tpnum)
		 .c_str ());
}

static void
mi_tsv_created (const struct trace_state_variable *tsv)
{
  mi_notify (string_printf ("tsv-created,name=\"%s\",initial=\"%s\"",
			    tsv->name, plongest (tsv->initial_value))
	       .c_str ());
}

/* TSV null: every variable was deleted.  */
static void
mi_tsv_deleted (const struct trace_state_variable *tsv)
{
  if (tsv != nullptr)
    mi_notify (string_printf ("tsv-deleted,name=\"%s\"", tsv->name).c_str ());
  else
    mi_notify ("tsv-deleted");
}

static void
mi_tsv_modified (const struct trace_state_variable *tsv)
{
  mi_notify_fields ("tsv-modified", [&] (struct ui_out *uiout) {
    out_field_string (uiout, "name", tsv->name);
    out_field_string (uiout, "initial", plongest (tsv->initial_value));
    if (tsv->value_known)
      out_field_string (uiout, "current", plongest (tsv->value));
  });
}

static void
mi_breakpoint_notify (const char *klass, struct breakpoint *b)
{
  if (mi_suppress_notification.breakpoint || b->number <= 0)
    return;
  mi_notify_fields (klass, [&] (struct ui_out *uiout) {
    struct exception_record rec;
    catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
      struct ui_out *saved = current_uiout;
      current_uiout = uiout;
      try
	{
	  breakpoint_describe_guarded (uiout, b->number, nullptr);
	}
      catch (...)
	{
	  current_uiout = saved;
	  throw;
	}
      current_uiout = saved;
    });
  });
}

static void
mi_breakpoint_created (struct breakpoint *b)
{
  mi_breakpoint_notify ("breakpoint-created", b);
}

static void
mi_breakpoint_modified (struct breakpoint *b)
{
  mi_breakpoint_notify ("breakpoint-modified", b);
}

static void
mi_breakpoint_deleted (struct breakpoint *b)
{
  if (mi_suppress_notification.breakpoint || b->number <= 0)
    return;
  mi_notify (
    string_printf ("breakpoint-deleted,id=\"%d\"", b->number).c_str ());
}

static void
mi_command_param_changed (const char *param, const char *value)
{
  if (mi_suppress_notification.cmd_param_changed)
    return;
  mi_notify_fields ("cmd-param-changed", [&] (struct ui_out *uiout) {
    out_field_string (uiout, "param", param);
    out_field_string (uiout, "value", value);
  });
}

static void
mi_memory_changed (struct inferior *inf, CORE_ADDR addr, ssize_t len,
		   const kez_byte *)
{
  if (mi_suppress_notification.memory)
    return;
  mi_notify_fields ("memory-changed", [&] (struct ui_out *uiout) {
    out_field_printf (uiout, "thread-group", "i%d", inf->num);
    out_field_address (uiout, "addr", current_arch (), addr);
    out_field_printf (uiout, "len", "0x%lx", (unsigned long) len);
    if (mi_address_is_code (addr))
      out_field_string (uiout, "type", "code");
  });
}

static void
mi_sync_execution_done (void)
{
  if (mi_top_level_data () != nullptr && !mi_async_in_effect ())
    mi_prompt_print ();
}

/* Where the results of the command in progress had got when a call made
   by the debugger resumed the program: the report of the stop that ends
   the call goes no further than the results.  */
static struct mi_output_position mi_infcall_position;
static bool mi_infcall_position_valid;

static void
mi_on_resume (struct ptid ptid)
{
  struct mi_interp_data *mi = mi_top_level_data ();
  if (mi == nullptr)
    return;
  struct thread_record *tp;
  if (ptid.pid == -1 || (ptid.lwp == 0 && ptid.tid == 0))
    tp = thread_id_equal (inferior_ptid, null_ptid) ? nullptr
						    : inferior_thread ();
  else
    tp = thread_by_ptid (ptid);
  if (tp != nullptr && tp->control != nullptr && tp->control->infcall_running)
    {
      mi_infcall_position = mi_output_position_get (mi->mi_uiout);
      mi_infcall_position_valid = true;
      return;
    }

  interrupts_since_resume.store (0);
  mi_interrupt_once.store (!input_is_interactive ());
  mi_target_running.store (mi_proceeding_in_background
			     ? MI_PROGRAM_IN_BACKGROUND
			     : MI_PROGRAM_WAITED_FOR);
  target_terminal_ours ();
  bool printed = false;
  if (!mi_result_record_printed && mi_command_proceeded)
    {
      if (mi_current_token != nullptr)
	stream_puts (mi_current_token, mi_raw_output);
      stream_puts ("^running\n", mi_raw_output);
      printed = true;
    }
  if (ptid.pid == -1)
    stream_puts ("*running,thread-id=\"all\"\n", mi_raw_output);
  else if (ptid.lwp == 0 && ptid.tid == 0)
    {
      if (inferiors_count_live () == 1)
	stream_puts ("*running,thread-id=\"all\"\n", mi_raw_output);
      else
	for (struct thread_record *t = thread_list; t != nullptr; t = t->next)
	  if (t->ptid.pid == ptid.pid)
	    stream_printf (mi_raw_output, "*running,thread-id=\"%d\"\n",
			   t->num);
    }
  else
    {
      struct thread_record *ti = thread_by_ptid (ptid);
      kez_assert_as (ti != nullptr, "mi_on_resume", "ti");
      stream_printf (mi_raw_output, "*running,thread-id=\"%d\"\n", ti->num);
    }
  if (printed)
    {
      mi_result_record_printed = 1;
      /* In the background the command's own prompt follows.  */
      if (!mi_proceeding_in_background)
	mi_prompt_print ();
    }
  stream_flush (mi_raw_output);
}

/* Print the last stop into UIOUT: its fields, or console text.  */
static void
print_stop_event_to (struct ui_out *uiout)
{
  struct ui_out *saved = current_uiout;
  current_uiout = uiout;
  catch_errors_call (
    [] (void *) -> int {
      stop_event_print ();
      return 0;
    },
    nullptr, "", EXC_MASK_ALL);
  current_uiout = saved;
}

/* The fields of a "*stopped" record that tell which thread stopped
   (and which stopped with it).  */
static void
mi_stopped_thread_fields (struct ui_out *uiout)
{
  out_field_int (uiout, "thread-id", inferior_thread ()->num);
  if (non_stop)
    {
      struct cleanup *list = out_list_begin_scoped (uiout, "stopped-threads");
      out_field_int (uiout, nullptr, inferior_thread ()->num);
      cleanup_run_to (list);
    }
  else
    out_field_string (uiout, "stopped-threads", "all");
  int core = target_core_of_thread (inferior_ptid);
  if (core != -1)
    out_field_int (uiout, "core", core);
}

static void
mi_on_normal_stop (struct bpstat *, int print_frame)
{
  mi_target_running.store (MI_PROGRAM_STOPPED);
  if (!non_stop)
    mi_line_stop_reported.store (true);
  mi_proceeding_in_background = false;
  struct mi_interp_data *mi = mi_top_level_data ();
  if (mi == nullptr)
    return;
  struct ui_out *mi_uiout = mi->mi_uiout;
  /* A call made by the debugger is as if the program had not run, and a
     step of a counted step command that has more to go is no stop yet
     (what it wrote is dropped).  */
  if (!thread_id_equal (inferior_ptid, null_ptid))
    {
      struct thread_run_control *tc = inferior_thread ()->control;
      if (tc != nullptr && tc->infcall_running)
	{
	  /* The stop was printed into the command's results: take it out
	     again.  A call that stopped inside the called function (at a
	     breakpoint there) leaves the program stopped: that stop is
	     reported as any other.  */
	  std::string stop;
	  if (mi_infcall_position_valid)
	    stop = mi_output_take_since (mi_uiout, mi_infcall_position);
	  mi_infcall_position_valid = false;
	  if (print_frame && infrun_call_dummy_stop () == STACK_DUMMY_NONE
	      && !infrun_random_signal_stop ())
	    {
	      static struct ui_out *record;
	      if (record == nullptr)
		record = mi_output_new (mi_output_version (mi_uiout));
	      if (current_uiout != mi_uiout)
		print_stop_event_to (record);
	      else
		{
		  if (!stop.empty () && stop[0] != ',')
		    stop = "," + stop;
		  mi_output_append_text (record, stop.c_str ());
		  print_stop_event_to (mi->cli_uiout);
		}
	      mi_stopped_thread_fields (record);
	      stream_puts ("*stopped", mi_raw_output);
	      mi_output_flush_to (record, mi_raw_output);
	      stream_puts ("\n", mi_raw_output);
	      stream_flush (mi_raw_output);
	    }
	  return;
	}
      if (tc != nullptr && tc->multi_step && tc->stopped_by_step
	  && target_any_has_execution_for (inferior_ptid))
	{
	  mi_output_clear (mi_uiout);
	  return;
	}
    }
  bool live
    = frames_available () && !thread_id_equal (inferior_ptid, null_ptid);
  /* A stop the console keeps quiet about (the end of an abandoned call,
     say, also where a "finish" ran to it) still tells why the program
     stopped, where it is and which thread stopped.  */
  if ((!print_frame || infrun_call_dummy_stop () != STACK_DUMMY_NONE) && live
      && !is_exited (inferior_ptid) && !is_executing (inferior_ptid))
    {
      /* A called function that returned to the frame made for it: the
	 function the debugger called has finished.  */
      if (infrun_call_dummy_stop () != STACK_DUMMY_NONE)
	out_field_string (mi_uiout, "reason", async_reason_name (4));
      struct ui_out *saved = current_uiout;
      current_uiout = mi_uiout;
      catch_errors_call (
	[] (void *) -> int {
	  frame_print_for_stop (get_selected_frame (nullptr), 0, 0);
	  return 0;
	},
	nullptr, "", EXC_MASK_ALL);
      current_uiout = saved;
      print_frame = 1;
    }
  else if (print_frame && live)
    {
      if (current_uiout != mi_uiout)
	print_stop_event_to (mi_uiout);
      else if (!mi_stop_was_step_or_finish ())
	print_stop_event_to (mi->cli_uiout);
    }
  if (print_frame && live)
    mi_stopped_thread_fields (mi_uiout);
  stream_puts ("*stopped", mi_raw_output);
  mi_output_flush_to (mi_uiout, mi_raw_output);
  mi_print_timing ();
  stream_puts ("\n", mi_raw_output);
  stream_flush (mi_raw_output);
}

/* The interpreter's procedures.  */

static void *
mi_interpreter_init (struct interp *interp, int top_level)
{
  struct mi_interp_data *mi = new mi_interp_data;
  if (mi_raw_output == nullptr)
    mi_raw_output = stdio_stream_new (stdout, 0);
  mi->console_stream = mi_console_file_create (mi_raw_output, "~", '"');
  mi->error_stream = mi_console_file_create (mi_raw_output, "&", '"');
  mi->log_stream = mi->error_stream;
  mi->target_stream = mi_console_file_create (mi_raw_output, "@", '"');
  mi->event_stream = mi_console_file_create (mi_raw_output, "=", 0);
  mi->saved_raw = nullptr;

  const char *name = interp_name_of (interp);
  int version;
  if (strcmp (name, "mi") == 0 || strcmp (name, "mi2") == 0)
    version = 2;
  else if (strcmp (name, "mi1") == 0)
    version = 1;
  else if (strcmp (name, "mi3") == 0)
    version = 3;
  else
    raise_internal_error (__FILE__, __LINE__, "%s: %s", "mi_interpreter_init",
			  "unhandled MI version");
  mi->mi_uiout = mi_output_new (version);
  mi->cli_uiout = cli_out_new (mi->console_stream);

  observer_attach_signal_received (mi_on_signal_received);
  observer_attach_end_stepping_range (mi_on_end_stepping_range);
  observer_attach_signal_exited (mi_on_signal_exited);
  observer_attach_exited (mi_on_exited);
  observer_attach_no_history (mi_on_no_history);

  if (top_level)
    {
      observer_attach_new_thread (mi_new_thread);
      observer_attach_thread_exit (mi_thread_exit);
      observer_attach_inferior_added (mi_inferior_added);
      observer_attach_inferior_appeared (mi_inferior_appeared);
      observer_attach_inferior_exit (mi_inferior_exit);
      observer_attach_inferior_removed (mi_inferior_removed);
      observer_attach_record_changed (mi_record_changed);
      observer_attach_normal_stop (mi_on_normal_stop);
      observer_attach_target_resumed (mi_on_resume);
      observer_attach_solib_loaded (mi_solib_loaded);
      observer_attach_solib_unloaded (mi_solib_unloaded);
      observer_attach_about_to_proceed (mi_about_to_proceed);
      observer_attach_traceframe_changed (mi_traceframe_changed);
      observer_attach_tsv_created (mi_tsv_created);
      observer_attach_tsv_deleted (mi_tsv_deleted);
      observer_attach_tsv_modified (mi_tsv_modified);
      observer_attach_breakpoint_created (mi_breakpoint_created);
      observer_attach_breakpoint_deleted (mi_breakpoint_deleted);
      observer_attach_breakpoint_modified (mi_breakpoint_modified);
      observer_attach_command_param_changed (mi_command_param_changed);
      observer_attach_memory_changed (mi_memory_changed);
      observer_attach_sync_execution_done (mi_sync_execution_done);
    }
  return mi;
}

/* Called once the interpreter is the top-level one: announce the
   inferiors that exist already.  */
static void
mi_announce_inferiors (struct mi_interp_data *mi)
{
  inferiors_iterate (
    [] (struct inferior *inf, void *data) -> int {
      struct mi_interp_data *m = (struct mi_interp_data *) data;
      stream_printf (m->event_stream, "thread-group-added,id=\"i%d\"",
		     inf->num);
      stream_flush (m->event_stream);
      return 0;
    },
    mi);
}

static int
mi_interpreter_resume (void *data)
{
  struct mi_interp_data *mi = (struct mi_interp_data *) data;
  foreground_execution = 0;
  line_editing_enabled = 0;
  stdout_stream = mi->console_stream;
  stderr_stream = mi->error_stream;
  stdlog_stream = mi->log_stream;
  stdtarg_stream = mi->target_stream;
  stdtargerr_stream = mi->target_stream;
  interp_hooks_clear ();
  return 1;
}

static int
mi_interpreter_suspend (void *)
{
  return 1;
}

static struct exception_record
mi_interpreter_exec (void *, const char *command)
{
  mi_execute_line (command, 0);
  return exception_none;
}

static struct ui_out *
mi_interpreter_ui_out (struct interp *interp)
{
  return ((struct mi_interp_data *) interp_data_of (interp))->mi_uiout;
}

static int
mi_interpreter_set_logging (struct interp *interp, int start_log,
			    struct ui_file *out, struct ui_file *logfile)
{
  struct mi_interp_data *mi
    = (struct mi_interp_data *) interp_data_of (interp);
  if (mi == nullptr)
    return 0;
  if (start_log)
    {
      if (logfile != nullptr)
	{
	  stream_delete (out);
	  out = tee_stream_new (mi_raw_output, 0, logfile, 0);
	}
      mi->saved_raw = mi_raw_output;
      mi_raw_output = out;
    }
  else if (mi->saved_raw != nullptr)
    {
      mi_raw_output = mi->saved_raw;
      mi->saved_raw = nullptr;
    }
  mi_console_file_set_raw (mi->console_stream, mi_raw_output);
  mi_console_file_set_raw (mi->error_stream, mi_raw_output);
  mi_console_file_set_raw (mi->target_stream, mi_raw_output);
  mi_console_file_set_raw (mi->event_stream, mi_raw_output);
  return 1;
}

static void
mi_command_loop (void *data)
{
  struct mi_interp_data *mi = (struct mi_interp_data *) data;
  sevenbit_strings = 1;
  if (interp_top_level () != nullptr && top_level_interpreter_data () == mi)
    mi_announce_inferiors (mi);
  if (!mi_reader_started)
    {
      mi_reader_started = true;
      if (pipe (mi_input_pipe) != 0)
	raise_error ("Cannot create the input pipe.");
      file_handler_add (mi_input_pipe[0], mi_input_ready, nullptr);
      {
	helper_thread_signals blocked;
	std::thread (mi_reader_thread).detach ();
      }
      mi_background_interrupt_token
	= async_signal_handler_new (mi_background_interrupt, nullptr);
      signal (SIGINT, mi_sigint_handler);
    }
  mi_prompt_print ();
  event_loop_run ();
}

static const struct interp_proc_table mi_interp_procs = {
  mi_interpreter_init, mi_interpreter_resume, mi_interpreter_suspend,
  mi_interpreter_exec, mi_interpreter_ui_out, mi_interpreter_set_logging,
  mi_command_loop,
};

/* "-interpreter-exec INTERPRETER COMMAND...".  */

static int
mi_interp_query_hook (const char *)
{
  return 1;
}

void
mi_cmd_interpreter_exec (const char *, char **argv, int argc)
{
  if (argc < 2)
    raise_error ("-interpreter-exec: Usage: -interpreter-exec interp "
		 "command");
  struct interp *interp_to_use = interp_lookup (argv[0]);
  if (interp_to_use == nullptr)
    raise_error ("-interpreter-exec: could not find interpreter \"%s\"",
		 argv[0]);
  query_hook_ftype *saved_hook = query_hook;
  query_hook = mi_interp_query_hook;
  for (int i = 1; i < argc; i++)
    {
      struct exception_record e = interp_exec (interp_to_use, argv[i]);
      if (e.reason < 0)
	{
	  std::string message = e.message != nullptr ? e.message : "";
	  query_hook = saved_hook;
	  raise_error ("%s", message.c_str ());
	}
    }
  query_hook = saved_hook;
}

void
_initialize_mi_interp (void)
{
  static const char *const names[] = { "mi1", "mi2", "mi3", "mi" };
  for (const char *name : names)
    interp_add (interp_new (name, &mi_interp_procs));
}
