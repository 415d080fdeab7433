/* Run control: proceeding and resuming the program, waiting for its
   events and deciding after each whether the command is finished;
   stepping; the stop reports; the signal table with "handle" and "info
   signals".  All-stop mode.  */

#include "defs.h"
#include "event-loop.h"
#include "annotate.h"
#include "arch-utils.h"
#include "infrun.h"
#include "quit.h"
#include "init.h"
#include "block.h"
#include "cleanups.h"
#include "expression.h"
#include "break-catch.h"
#include "breakpoint.h"
#include "single-step-breakpoints.h"
#include "infcmd.h"
#include "continuations.h"
#include "dummy-frame.h"
#include "frame.h"
#include "findvar.h"
#include "inferior.h"
#include "target-threads.h"
#include "inline-frame.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "minsyms.h"
#include "probe.h"
#include "observers.h"
#include "record-full.h"
#include "regcache.h"
#include "symbol.h"
#include "symtab.h"
#include "skip.h"
#include "solib.h"
#include "stack.h"
#include "pager.h"
#include "target.h"
#include "dcache.h"
#include "thread.h"
#include "top-access.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"
#include "cli/cli-args.h"
#include "cli/cli-decode.h"
#include "command-execute.h"
#include "command-lines.h"
#include "common/signals.h"
#include "common/thread-identity.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <exception>
#include <optional>
#include <fstream>
#include <string>

struct cmd_list_element *stop_command_hook_target = nullptr;
int execution_background = 0;
int child_exit_code = -1;
CORE_ADDR stop_pc = 0;
int stop_frame_printing = 0;
int step_mode = 0;
unsigned int debug_infrun = 0;
struct regcache *finish_registers = nullptr;

static const struct ptid all_threads_ptid = { -1, 0, 0 };
static struct ptid announced_ptid = { 0, 0, 0 };
static struct ptid wait_ptid = { -1, 0, 0 };
static int random_signal_stop = 0;
static int quiet_trap_stop = 0;
static int call_dummy_stop = STACK_DUMMY_NONE;
/* Software single-step: whether single-step breakpoints are inserted,
   and for which thread at which pc.  */
static int singlestep_breakpoints_inserted_p = 0;
static struct ptid singlestep_ptid;
static CORE_ADDR singlestep_pc;
static CORE_ADDR step_origin_function = 0;
/* "stop-on-solib-events": stop at every change of the library list.  */
static unsigned int stop_on_solib_events = 0;

/* "scheduler-locking" and "schedule-multiple".  */
static const char schedlock_off[] = "off";
static const char schedlock_on[] = "on";
static const char schedlock_step[] = "step";
static const char *const scheduler_enums[]
  = { schedlock_off, schedlock_on, schedlock_step, nullptr };
static const char *scheduler_mode = schedlock_off;
static int sched_multi = 0;

/* "follow-fork-mode", "detach-on-fork" and "follow-exec-mode".  */
static const char follow_fork_mode_child[] = "child";
static const char follow_fork_mode_parent[] = "parent";
static const char *const follow_fork_mode_kind_names[]
  = { follow_fork_mode_child, follow_fork_mode_parent, nullptr };
static const char *follow_fork_mode_string = follow_fork_mode_parent;
static int detach_fork = 1;
static const char follow_exec_mode_new[] = "new";
static const char follow_exec_mode_same[] = "same";
static const char *const follow_exec_mode_names[]
  = { follow_exec_mode_new, follow_exec_mode_same, nullptr };
static const char *follow_exec_mode_string = follow_exec_mode_same;

/* One event being handled.  */
struct event_context
{
  struct ptid ptid;
  struct thread_record *event_thread;
  struct target_waitstatus ws;
  int stop_func_filled;
  CORE_ADDR stop_func_start;
  CORE_ADDR stop_func_end;
  const char *stop_func_name;
  int keep_waiting;
};

static void infrun_debug_print (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);

/* A line of run control's trace; its arguments are worked out only while
   the trace is on, which most stops never print.  */
#define infrun_debug(...)                                                     \
  do                                                                          \
    {                                                                         \
      if (debug_infrun)                                                       \
	infrun_debug_print (__VA_ARGS__);                                     \
    }                                                                         \
  while (0)

static void
infrun_debug_print (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  stream_puts ("infrun: ", stdlog_stream);
  stream_vprintf (stdlog_stream, fmt, ap);
  va_end (ap);
}

/* ------------------------------------------------------------------ */
/* Thread control records.  */

void
thread_run_control_release (struct thread_record *tp)
{
  if (tp->control == nullptr)
    return;
  free_bpstat_chain (&tp->control->stop_chain);
  delete tp->control;
  tp->control = nullptr;
}

static struct thread_run_control *
current_control (void)
{
  return thread_control (inferior_thread ());
}

int
finish_reports_stop (const struct thread_run_control *tc)
{
  return tc != nullptr && tc->finish_pending && tc->stop_chain != nullptr
	 && !tc->infcall_running;
}

static CORE_ADDR
thread_pc (void)
{
  return regcache_read_pc (current_thread_regcache ());
}

/* ------------------------------------------------------------------ */
/* The signal table.  Whether the program may have each signal is
   signal_program, which the targets read too.  */

static unsigned char signal_stop[KEZ_SIGNAL_COUNT];
static unsigned char signal_print[KEZ_SIGNAL_COUNT];
static unsigned char signal_catch[KEZ_SIGNAL_COUNT];
static unsigned char signal_pass[KEZ_SIGNAL_COUNT];

static void
signal_cache_update (int sig)
{
  if (sig == -1)
    {
      for (int i = 0; i < KEZ_SIGNAL_COUNT; i++)
	signal_cache_update (i);
      return;
    }
  signal_pass[sig] = signal_stop[sig] == 0 && signal_print[sig] == 0
		     && signal_program[sig] == 1 && signal_catch[sig] == 0;
}

/* Reset the signal tables: every signal stops, prints and goes to the
   program, except that SIGTRAP and SIGINT stay with the debugger and a
   set of routine signals (alarms, child exits, window changes and the
   like) neither stop nor print.  Catching is off for all.  */
static void
signal_table_defaults (void)
{
  for (int i = 0; i < KEZ_SIGNAL_COUNT; i++)
    {
      signal_stop[i] = 1;
      signal_print[i] = 1;
      signal_program[i] = 1;
      signal_catch[i] = 0;
    }
  signal_program[KEZ_SIGNAL_TRAP] = 0;
  signal_program[KEZ_SIGNAL_INT] = 0;
  static const int quiet[]
    = { 14, 16, 20, 23, 26, 27, 28, 33, 36, 37, 44, 76 };
  for (int sig : quiet)
    {
      signal_stop[sig] = 0;
      signal_print[sig] = 0;
    }
  signal_cache_update (-1);
}

void
signal_catch_update (const unsigned int *counts)
{
  for (int i = 0; i < KEZ_SIGNAL_COUNT; i++)
    signal_catch[i] = counts[i] > 0;
  signal_cache_update (-1);
  target_pass_signals (KEZ_SIGNAL_COUNT, signal_pass);
}

int
signal_stop_state (int sig)
{
  return signal_stop[sig];
}

int
signal_print_state (int sig)
{
  return signal_print[sig];
}

int
signal_program_state (int sig)
{
  return signal_program[sig];
}

static int
signal_flag_update (unsigned char *table, int sig, int state)
{
  int old = table[sig];
  table[sig] = state;
  signal_cache_update (sig);
  return old;
}

int
signal_stop_update (int sig, int state)
{
  return signal_flag_update (signal_stop, sig, state);
}

int
signal_print_update (int sig, int state)
{
  return signal_flag_update (signal_print, sig, state);
}

int
signal_program_update (int sig, int state)
{
  return signal_flag_update (signal_program, sig, state);
}

static void
signal_table_header_print (void)
{
  stdout_printf_paged ("Signal        Stop\tPrint\tPass to program\t"
		       "Description\n");
}

static void
signal_table_row_print (int sig)
{
  const char *name = signal_name (sig);
  int pad = 13 - (int) strlen (name);
  stdout_printf_paged ("%s", name);
  stdout_printf_paged ("%*.*s ", pad < 0 ? 0 : pad, pad < 0 ? 0 : pad,
		       "                 ");
  stdout_printf_paged ("%s\t", signal_stop[sig] ? "Yes" : "No");
  stdout_printf_paged ("%s\t", signal_print[sig] ? "Yes" : "No");
  stdout_printf_paged ("%s\t\t", signal_program[sig] ? "Yes" : "No");
  stdout_printf_paged ("%s\n", signal_description (sig));
}

static int
keyword_match (const char *word, const char *keyword, size_t min_len)
{
  size_t len = strlen (word);
  return len >= min_len && len <= strlen (keyword)
	 && strncmp (word, keyword, len) == 0;
}

/* A keyword of "handle": the shortest abbreviation it takes, and the
   value it gives the signals named before it in one or two tables.  */
struct handle_keyword
{
  const char *name;
  size_t min_len;
  unsigned char *first;
  unsigned char *second;
  unsigned char value;
};

/* The keyword WORD abbreviates, or null; "stop" and "print" go
   together, as do "noprint" and "nostop".  */
static const struct handle_keyword *
handle_keyword_of (const char *word)
{
  static const struct handle_keyword keywords[] = {
    { "stop", 1, signal_stop, signal_print, 1 },
    { "ignore", 1, signal_program, nullptr, 0 },
    { "print", 2, signal_print, nullptr, 1 },
    { "pass", 2, signal_program, nullptr, 1 },
    { "nostop", 3, signal_stop, nullptr, 0 },
    { "noignore", 3, signal_program, nullptr, 1 },
    { "noprint", 4, signal_print, signal_stop, 0 },
    { "nopass", 4, signal_program, nullptr, 0 },
  };
  for (const struct handle_keyword &k : keywords)
    if (keyword_match (word, k.name, k.min_len))
      return &k;
  return nullptr;
}

/* "handle SIGNAL... KEYWORD...": each keyword applies to the signals
   named before it.  Changing SIGTRAP or SIGINT alone asks first.  An
   error on a word leaves the earlier words' changes in the tables but
   unsent; otherwise the target gets the new tables and, with FROM_TTY,
   the rows of the signals named are printed.  */
static void
handle_command (char *args, int from_tty)
{
  if (args == nullptr)
    error_argument_required ("signal to handle");
  char **argv = split_args_checked (args);
  struct cleanup *argv_cleanup = cleanup_push_argv_free (argv);
  unsigned char marked[KEZ_SIGNAL_COUNT] = { 0 };
  int any = 0;

  for (char **word = argv; *word != nullptr; word++)
    {
      const char *w = *word;
      size_t wordlen = strlen (w);
      int sigfirst = -1, siglast = -1;
      if (keyword_match (w, "all", 1))
	{
	  sigfirst = 0;
	  siglast = KEZ_SIGNAL_COUNT - 1;
	}
      else if (const struct handle_keyword *k = handle_keyword_of (w))
	{
	  for (int s = 0; s < KEZ_SIGNAL_COUNT; s++)
	    if (marked[s])
	      {
		k->first[s] = k->value;
		if (k->second != nullptr)
		  k->second[s] = k->value;
	      }
	  continue;
	}
      else if (isdigit ((unsigned char) w[0]))
	{
	  char *end;
	  long low = strtol (w, &end, 10);
	  long high = low;
	  if (*end == '-')
	    high = strtol (end + 1, &end, 10);
	  if (low > high)
	    std::swap (low, high);
	  if (low < 1 || high > 15)
	    raise_error ("Only signals 1-15 are valid as numeric signals.\n"
			 "Use \"info signals\" for a list of symbolic "
			 "signals.");
	  sigfirst = (int) low;
	  siglast = (int) high;
	}
      else
	{
	  int sig = signal_by_name (w);
	  if (sig == KEZ_SIGNAL_UNKNOWN)
	    raise_error ("Unrecognized or ambiguous flag word: \"%s\".", w);
	  sigfirst = siglast = sig;
	}
      (void) wordlen;

      int is_all = keyword_match (w, "all", 1);
      for (int s = sigfirst; s >= 0 && s <= siglast; s++)
	{
	  if (s == 0 || s == KEZ_SIGNAL_UNKNOWN
	      || s == KEZ_SIGNAL_DEFAULT_SIGNAL)
	    continue;
	  if (s == KEZ_SIGNAL_TRAP || s == KEZ_SIGNAL_INT)
	    {
	      if (is_all || marked[s])
		continue;
	      if (!ask_user ("%s is used by the debugger.\nAre you sure you "
			     "want to change it? ",
			     signal_name (s)))
		{
		  stdout_printf ("Not confirmed, unchanged.\n");
		  stream_flush (stdout_stream);
		  continue;
		}
	    }
	  marked[s] = 1;
	  any = 1;
	}
    }
  cleanup_run_to (argv_cleanup);

  if (!any)
    return;
  signal_cache_update (-1);
  target_pass_signals (KEZ_SIGNAL_COUNT, signal_pass);
  target_program_signals (KEZ_SIGNAL_COUNT, signal_program);
  if (from_tty)
    {
      signal_table_header_print ();
      for (int s = 0; s < KEZ_SIGNAL_COUNT; s++)
	if (marked[s])
	  signal_table_row_print (s);
    }
}

/* "info signals [SIGNAL]": the table row of SIGNAL (a name or a number
   from 1 to 15), or of every signal a user can name.  */
static void
info_signals_command (char *args, int)
{
  signal_table_header_print ();
  if (args != nullptr && *skip_blanks (args) != '\0')
    {
      int sig = signal_by_name (skip_blanks (args));
      if (sig == KEZ_SIGNAL_UNKNOWN)
	{
	  sig = signal_from_command (eval_string_to_long (args));
	}
      signal_table_row_print (sig);
      return;
    }
  stdout_printf_paged ("\n");
  for (int s = 1; s < KEZ_SIGNAL_COUNT; s++)
    {
      QUIT;
      if (s == KEZ_SIGNAL_UNKNOWN || s == KEZ_SIGNAL_DEFAULT_SIGNAL)
	continue;
      signal_table_row_print (s);
    }
  stdout_printf_paged ("\nUse the \"handle\" command to change these "
		       "tables.\n");
}

/* "z SIGNAL FLAG" (xdb): one flag of one signal's handling, as
   "handle" with the keyword the flag stands for.  */
static void
xdb_handle_command (char *args, int from_tty)
{
  if (args == nullptr)
    error_argument_required ("xdb command");
  char **argv = split_args_checked (args);
  struct cleanup *argv_cleanup = cleanup_push_argv_free (argv);
  if (argv[0] != nullptr && argv[1] != nullptr)
    {
      int sig = signal_by_name (argv[0]);
      const char *keyword = nullptr;
      if (strcmp (argv[1], "Q") == 0)
	keyword = "noprint";
      else if (strcmp (argv[1], "s") == 0)
	keyword = signal_stop[sig] ? "nostop" : "stop";
      else if (strcmp (argv[1], "i") == 0)
	keyword = signal_program[sig] ? "nopass" : "pass";
      else if (strcmp (argv[1], "r") == 0)
	keyword = signal_print[sig] ? "noprint" : "print";
      if (keyword != nullptr)
	{
	  std::string text = std::string (argv[0]) + " " + keyword;
	  handle_command (&text[0], from_tty);
	}
      else
	stdout_printf_paged ("Invalid signal handling flag.\n");
    }
  cleanup_run_to (argv_cleanup);
}

/* ------------------------------------------------------------------ */
/* Stop reports.  */

void
report_end_stepping_range (struct ui_out *uiout)
{
  if (ui_out_is_mi_like_p (uiout))
    out_field_string (uiout, "reason", "end-stepping-range");
}

/* Report on UIOUT that the program was killed by SIGGNAL (with MI's
   reason and the annotations).  */
void
report_signal_exited (struct ui_out *uiout, int siggnal)
{
  annotate_signalled ();
  if (ui_out_is_mi_like_p (uiout))
    out_field_string (uiout, "reason", "exited-signalled");
  out_text (uiout, "\nProgram terminated with signal ");
  annotate_signal_name ();
  out_field_string (uiout, "signal-name", signal_name (siggnal));
  annotate_signal_name_end ();
  out_text (uiout, ", ");
  annotate_signal_string ();
  out_field_string (uiout, "signal-meaning", signal_description (siggnal));
  annotate_signal_string_end ();
  out_text (uiout, ".\n");
  out_text (uiout, "The program no longer exists.\n");
}

/* Report on UIOUT that the current inferior exited with EXITSTATUS,
   printed in octal; 0 reports a normal exit, with its own MI
   reason.  */
void
report_exited (struct ui_out *uiout, int exitstatus)
{
  struct inferior *inf = inferior_current ();
  const char *pidstr = target_pid_to_str (inf->pid);
  annotate_exited (exitstatus);
  if (exitstatus != 0)
    {
      if (ui_out_is_mi_like_p (uiout))
	out_field_string (uiout, "reason", "exited");
      out_text (uiout, "[Inferior ");
      out_text (uiout, plongest (inf->num));
      out_text (uiout, " (");
      out_text (uiout, pidstr);
      out_text (uiout, ") exited with code ");
      out_field_printf (uiout, "exit-code", "0%o", (unsigned int) exitstatus);
      out_text (uiout, "]\n");
    }
  else
    {
      if (ui_out_is_mi_like_p (uiout))
	out_field_string (uiout, "reason", "exited-normally");
      out_text (uiout, "[Inferior ");
      out_text (uiout, plongest (inf->num));
      out_text (uiout, " (");
      out_text (uiout, pidstr);
      out_text (uiout, ") exited normally]\n");
    }
}

/* Report on UIOUT that the program stopped with SIGGNAL.  SIGGNAL 0
   outside MI reports only that the current thread stopped.  */
void
report_signal_received (struct ui_out *uiout, int siggnal)
{
  annotate_signal ();
  if (siggnal != 0 || ui_out_is_mi_like_p (uiout))
    {
      out_text (uiout, "\nProgram received signal ");
      if (ui_out_is_mi_like_p (uiout))
	out_field_string (uiout, "reason", "signal-received");
      annotate_signal_name ();
      out_field_string (uiout, "signal-name", signal_name (siggnal));
      annotate_signal_name_end ();
      out_text (uiout, ", ");
      annotate_signal_string ();
      out_field_string (uiout, "signal-meaning", signal_description (siggnal));
      annotate_signal_string_end ();
    }
  else
    {
      struct thread_record *tp = inferior_thread ();
      out_text (uiout, "\n[");
      out_field_string (uiout, "thread-name",
			target_ptid_to_string (tp->ptid));
      out_field_printf (uiout, "thread-id", "] #%d", tp->num);
      out_text (uiout, " stopped");
    }
  out_text (uiout, ".\n");
}

void
report_no_history (struct ui_out *uiout)
{
  out_text (uiout, "\nNo more reverse-execution history.\n");
}

/* ------------------------------------------------------------------ */
/* Printing the frame of a stop.  */

static void
stop_frame_print (struct stack_frame *frame, enum print_what what)
{
  frame_and_source_print (frame, 0, what, 1, 1);
  source_position_from_frame (frame);
}

void
frame_print_for_stop (struct stack_frame *frame, int print_level, int source)
{
  frame_and_source_print (frame, print_level, source ? SRC_AND_LOC : LOCATION,
			  1, 1);
}

void
frame_print_selected_guarded (void)
{
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [] () {
    stop_frame_print (get_selected_frame (nullptr), SRC_AND_LOC);
  });
}

/* The start of the function containing PC, 0 when unknown: the entry of
   a function with debugging information, so that all the parts of a
   function split into parts give the same start.  */
static CORE_ADDR
stop_func_start_of (CORE_ADDR pc)
{
  struct symbol *func = function_symbol_at_pc (pc);
  if (func != nullptr)
    return BLOCK_ENTRY_PC (symbol_block_value (func));
  CORE_ADDR start = 0;
  if (!pc_function_bounds (pc, nullptr, &start, nullptr))
    return 0;
  return start;
}

/* The stop's frame, by what the stop chain says.  */
void
stop_event_print (void)
{
  struct thread_run_control *tc = current_control ();
  enum print_stop_action bpstat_ret
    = bpstat_print_chain (tc->stop_chain, last_wait_ws.kind);
  enum print_what what = SRC_AND_LOC;
  switch (bpstat_ret)
    {
    case print_unknown:
      if (tc->stopped_by_step
	  && frame_id_eq (tc->step_origin_frame,
			  get_frame_id (frame_current ()))
	  && step_origin_function == stop_func_start_of (stop_pc))
	what = SRC_LINE;
      break;
    case print_src_and_loc:
      break;
    case print_src_only:
      what = SRC_LINE;
      break;
    case print_nothing:
      displays_show_all ();
      return;
    default:
      raise_internal_error (__FILE__, __LINE__, "Unknown value.");
    }
  stop_frame_print (get_selected_frame (nullptr), what);
  displays_show_all ();
}

/* ------------------------------------------------------------------ */
/* Proceeding and resuming.  */

/* Forget TP's stepping state and stop chain before a new command runs
   it; the thread's signal to deliver is kept.  */
static void
clear_proceed_status_thread (struct thread_record *tp)
{
  infrun_debug ("clear_proceed_status_thread (%s)\n",
		target_ptid_to_string (tp->ptid));
  struct thread_run_control *tc = thread_control (tp);
  tc->trap_expected = 0;
  tp->step_range_start = 0;
  tp->step_range_end = 0;
  tc->range_step_ok = 0;
  tc->step_origin_frame = null_frame_id;
  tc->step_origin_stack_frame = null_frame_id;
  tc->call_stepping = CALLS_STEP_OVER_UNDEBUGGABLE;
  tp->stop_requested = 0;
  tc->stopped_by_step = 0;
  tc->finish_pending = 0;
  tc->step_over_backward_jumps = 0;
  free_bpstat_chain (&tc->stop_chain);
}

/* Clear what the last command left before the next one proceeds: the
   stepping state of every live thread (of the current one alone in
   non-stop mode), the inferior's stop_soon, the breakpoint being
   stepped over and the saved "finish" registers.  Notifies the
   about-to-proceed observers.  */
void
proceed_status_clear (void)
{
  /* In non-stop mode the other threads go on with their own commands.  */
  if (!non_stop)
    {
      for (struct thread_record *tp = thread_list; tp != nullptr;
	   tp = tp->next)
	if (tp->state != THREAD_EXITED)
	  clear_proceed_status_thread (tp);
    }
  else if (!thread_id_equal (inferior_ptid, null_ptid)
	   && !is_exited (inferior_ptid))
    clear_proceed_status_thread (inferior_thread ());
  if (!thread_id_equal (inferior_ptid, null_ptid))
    inferior_current ()->stop_soon = STOP_SOON_NONE;
  quiet_trap_stop = 0;
  step_over_target_clear ();
  observer_notify_about_to_proceed ();
  if (finish_registers != nullptr)
    {
      regcache_release (finish_registers);
      finish_registers = nullptr;
    }
}

void
wait_state_reset (void)
{
  reset_breakpoints_for_inferior_start ();
  proceed_status_clear ();
  last_wait_ptid = all_threads_ptid;
  announced_ptid = inferior_ptid;
  wait_ptid = all_threads_ptid;
  inline_frame_state_clear (minus_one_ptid);
  step_over_target_clear ();
  singlestep_ptid = null_ptid;
  singlestep_pc = 0;
}

void
attach_stop_record (struct ptid ptid)
{
  last_wait_ptid = ptid;
  memset (&last_wait_ws, 0, sizeof last_wait_ws);
  last_wait_ws.kind = TARGET_WAITKIND_STOPPED;
  last_wait_ws.value.sig = KEZ_SIGNAL_0;
  stop_frame_printing = 1;
}

void
last_wait_ptid_forget (void)
{
  last_wait_ptid = all_threads_ptid;
}

int
follow_fork_child_p (void)
{
  return follow_fork_mode_string == follow_fork_mode_child;
}

int
detach_on_fork_p (void)
{
  return detach_fork;
}

int
follow_exec_new_p (void)
{
  return follow_exec_mode_string == follow_exec_mode_new;
}

/* Whether scheduler locking keeps the other threads stopped for a
   resumption that steps (STEP) or not.  */
static int
schedlock_applies (int step)
{
  return scheduler_mode == schedlock_on
	 || (scheduler_mode == schedlock_step && step);
}

/* Whether TP still stands on the breakpoint it has to step over: the
   flag is dropped when the breakpoint is gone.  */
static int
thread_needs_step_over (struct thread_record *tp)
{
  if (tp->state == THREAD_EXITED || tp->control == nullptr
      || !tp->control->needs_step_over)
    return 0;
  /* A thread whose registers cannot be read any more is gone.  */
  int here = 0;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    struct regcache *regcache = regcache_for_ptid (tp->ptid);
    here = breakpoint_here_p (regcache_address_space (regcache),
			      regcache_read_pc (regcache));
  });
  if (here)
    return 1;
  tp->control->needs_step_over = 0;
  return 0;
}

/* Whether TP stands on a system call instruction: its step may wait for
   what the other threads do.  */
static int
thread_at_syscall (struct thread_record *tp)
{
  int syscall = 0;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    struct regcache *regcache = regcache_for_ptid (tp->ptid);
    struct kezarch *arch = regcache_arch_of (regcache);
    syscall = kezarch_insn_is_syscall_p (arch)
	      && kezarch_insn_is_syscall (arch, regcache_read_pc (regcache));
  });
  return syscall;
}

/* The first thread other than EXCEPT that has to step over a
   breakpoint before the others may run: of EXCEPT's process unless
   "schedule-multiple" is on.  One on a system call comes after the
   others, whose steps end by themselves.  */
static struct thread_record *
step_over_thread_find (struct thread_record *except)
{
  struct thread_record *at_syscall = nullptr;
  for (struct thread_record *t = thread_list; t != nullptr; t = t->next)
    if (t != except && (sched_multi || t->ptid.pid == except->ptid.pid)
	&& thread_needs_step_over (t))
      {
	if (!thread_at_syscall (t))
	  return t;
	if (at_syscall == nullptr)
	  at_syscall = t;
      }
  return at_syscall;
}

/* Whether TP will be single-stepped at its next resumption.  */
static int
thread_is_stepping (struct thread_record *tp)
{
  struct thread_run_control *tc = thread_control (tp);
  return ((tp->step_range_end != 0 && tc->step_resume_breakpoint == nullptr)
	  || tc->trap_expected);
}

/* ------------------------------------------------------------------ */
/* Displaced stepping: a thread steps over a breakpoint by executing a
   copy of the instruction in a scratch pad, with every breakpoint left
   in memory.  One thread of a process uses the pad at a time; the others
   wait in the process's queue.  */

/* The displaced-stepping state of one process.  */
struct displaced_step_inferior_state
{
  struct displaced_step_inferior_state *next;
  int pid;
  /* Threads waiting for the scratch pad, in arrival order.  */
  std::deque<struct ptid> step_request_queue;
  /* The thread stepping now; null_ptid when idle.  */
  struct ptid step_ptid;
  struct kezarch *step_kezarch;
  struct displaced_step_closure *step_closure;
  CORE_ADDR step_original;
  CORE_ADDR step_copy;
  /* The pad's own bytes, put back after the step.  */
  std::vector<kez_byte> step_saved_copy;
};

/* Newest first.  */
static struct displaced_step_inferior_state *displaced_step_inferior_states
  = nullptr;

/* "displaced-stepping".  */
static enum auto_boolean can_use_displaced_stepping = AUTO_BOOLEAN_AUTO;

static void resume (int step, int sig);

static struct displaced_step_inferior_state *
displaced_state_of (int pid)
{
  for (struct displaced_step_inferior_state *s
       = displaced_step_inferior_states;
       s != nullptr; s = s->next)
    if (s->pid == pid)
      return s;
  return nullptr;
}

static struct displaced_step_inferior_state *
displaced_state_add (int pid)
{
  struct displaced_step_inferior_state *s = displaced_state_of (pid);
  if (s != nullptr)
    return s;
  s = new displaced_step_inferior_state ();
  s->pid = pid;
  s->step_ptid = null_ptid;
  s->next = displaced_step_inferior_states;
  displaced_step_inferior_states = s;
  return s;
}

/* Release the copy record of STATE's step and mark it idle.  */
static void
displaced_state_idle (struct displaced_step_inferior_state *state)
{
  if (state->step_closure != nullptr)
    kezarch_displaced_step_free_closure (state->step_kezarch,
					 state->step_closure);
  state->step_closure = nullptr;
  state->step_ptid = null_ptid;
}

/* Drop process PID's displaced-stepping state, releasing the copy
   record of a step in progress (its scratch pad is not restored).
   PID must not be 0.  */
void
remove_displaced_stepping_state (int pid)
{
  if (pid == 0)
    raise_internal_error (__FILE__, __LINE__, "%s", "pid != 0");
  for (struct displaced_step_inferior_state **p
       = &displaced_step_inferior_states;
       *p != nullptr; p = &(*p)->next)
    if ((*p)->pid == pid)
      {
	struct displaced_step_inferior_state *s = *p;
	*p = s->next;
	displaced_state_idle (s);
	delete s;
	return;
      }
}

int
displaced_stepping_in_use (struct kezarch *arch)
{
  return ((can_use_displaced_stepping == AUTO_BOOLEAN_AUTO && non_stop)
	  || can_use_displaced_stepping == AUTO_BOOLEAN_TRUE)
	 && kezarch_displaced_step_copy_insn_p (arch)
	 && !record_full_is_used ();
}

/* Whether the current thread steps over the breakpoint at PC through
   the scratch pad: displaced stepping is in use for ARCH and the
   instruction there can be read to be copied (one that cannot is stepped
   in place).  */
static int
displaced_step_usable (struct kezarch *arch, CORE_ADDR pc)
{
  kez_byte insn;
  return displaced_stepping_in_use (arch)
	 && target_memory_read (pc, &insn, 1) == 0;
}

int
displaced_step_in_progress (int pid)
{
  struct displaced_step_inferior_state *s = displaced_state_of (pid);
  return s != nullptr && !thread_id_equal (s->step_ptid, null_ptid);
}

struct displaced_step_closure *
displaced_closure_at (CORE_ADDR addr)
{
  struct displaced_step_inferior_state *s
    = displaced_state_of (inferior_ptid.pid);
  if (s != nullptr && !thread_id_equal (s->step_ptid, null_ptid)
      && s->step_copy == addr)
    return s->step_closure;
  return nullptr;
}

/* Every byte of BYTES as "%02x " and a newline, on the debug stream.  */
static void
stream_print_hex_bytes (const kez_byte *bytes, size_t len)
{
  for (size_t i = 0; i < len; i++)
    stream_printf (stdlog_stream, "%02x ", bytes[i]);
  stream_puts ("\n", stdlog_stream);
}

/* With displaced debugging, "displaced: run PTID: " and four bytes at
   PC.  */
static void
displaced_run_dump (struct ptid ptid, CORE_ADDR pc)
{
  if (!debug_displaced)
    return;
  kez_byte buf[4];
  stream_printf (stdlog_stream,
		 "displaced: run %s: ", target_ptid_to_string (ptid));
  if (target_memory_read (pc, buf, sizeof buf) == 0)
    stream_print_hex_bytes (buf, sizeof buf);
  else
    stream_puts ("\n", stdlog_stream);
}

/* Copy the instruction at PTID's pc to the scratch pad, saving the
   pad's bytes, and point the thread's pc at the copy.  Returns 1 when
   done; 0 when another thread of the process holds the pad (PTID is
   queued for its turn).  Errors leave the pad idle and are raised.  */
int
displaced_step_prepare (struct ptid ptid)
{
  struct regcache *regcache = regcache_for_ptid (ptid);
  struct kezarch *arch = regcache_arch_of (regcache);
  if (!kezarch_displaced_step_copy_insn_p (arch))
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "kezarch_displaced_step_copy_insn_p (kezarch)");
  struct thread_record *tp = thread_by_ptid (ptid);
  if (tp != nullptr)
    thread_control (tp)->range_step_ok = 0;

  struct displaced_step_inferior_state *state = displaced_state_add (ptid.pid);
  if (!thread_id_equal (state->step_ptid, null_ptid))
    {
      if (debug_displaced)
	stream_printf (stdlog_stream, "displaced: defering step of %s\n",
		       target_ptid_to_string (ptid));
      state->step_request_queue.push_back (ptid);
      return 0;
    }
  if (debug_displaced)
    stream_printf (stdlog_stream, "displaced: stepping %s now\n",
		   target_ptid_to_string (ptid));
  displaced_state_idle (state);

  struct ptid saved_ptid = inferior_ptid;
  inferior_ptid = ptid;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    CORE_ADDR original = regcache_read_pc (regcache);
    CORE_ADDR copy = kezarch_displaced_step_location (arch);
    ULONGEST len = kezarch_max_insn_length (arch);
    std::vector<kez_byte> saved (len);
    int status = target_memory_read (copy, saved.data (), (ssize_t) len);
    if (status != 0)
      error_throw (ERR_MEMORY,
		   "Error accessing memory address %s (%s) for "
		   "displaced-stepping scratch space.",
		   format_target_address (arch, copy), strerror (status));
    if (debug_displaced)
      {
	stream_printf (stdlog_stream, "displaced: saved %s: ",
		       format_target_address (arch, copy));
	stream_print_hex_bytes (saved.data (), saved.size ());
      }
    struct displaced_step_closure *closure
      = kezarch_displaced_step_copy_insn (arch, original, copy, regcache);
    if (closure == nullptr)
      raise_internal_error (__FILE__, __LINE__, "%s", "closure");
    state->step_ptid = ptid;
    state->step_kezarch = arch;
    state->step_closure = closure;
    state->step_original = original;
    state->step_copy = copy;
    state->step_saved_copy = std::move (saved);
    struct exception_record wrec;
    catch_exceptions_run (&wrec, EXC_MASK_ALL,
			  [&] () { regcache_write_pc (regcache, copy); });
    if (wrec.reason != 0)
      {
	displaced_state_idle (state);
	exception_raise (wrec);
      }
    if (debug_displaced)
      stream_printf (stdlog_stream, "displaced: displaced pc to %s\n",
		     format_target_address (arch, copy));
  });
  inferior_ptid = saved_ptid;
  if (rec.reason != 0)
    exception_raise (rec);
  return 1;
}

/* Write back the bytes STATE saved from the scratch pad, through
   PTID's view of memory; a failure is only warned of.  */
void
displaced_scratch_restore (struct displaced_step_inferior_state *state,
			   struct ptid ptid)
{
  struct ptid saved_ptid = inferior_ptid;
  inferior_ptid = ptid;
  int status
    = target_memory_write (state->step_copy, state->step_saved_copy.data (),
			   (ssize_t) state->step_saved_copy.size ());
  inferior_ptid = saved_ptid;
  if (status != 0)
    emit_warning (
      "Error restoring displaced-stepping scratch space at %s.",
      format_target_address (state->step_kezarch, state->step_copy));
  if (debug_displaced)
    stream_printf (
      stdlog_stream, "displaced: restored %s %s\n",
      target_ptid_to_string (ptid),
      format_target_address (state->step_kezarch, state->step_copy));
}

/* Bring the thread of REGCACHE back from the scratch pad of STATE to the
   program: after a step of the copy (STEPPED), or a stop of another kind,
   where it left the copy.  A copy that did not run goes back to its
   original at the same offset; one that ran (a system call it entered
   among them) is fixed up by the architecture, which knows where it
   leaves the original.  */
static void
displaced_step_put_back (struct displaced_step_inferior_state *state,
			 struct regcache *regcache, int stepped)
{
  CORE_ADDR pc = regcache_read_pc (regcache);
  if (stepped || pc != state->step_copy)
    kezarch_displaced_step_fixup (state->step_kezarch, state->step_closure,
				  state->step_original, state->step_copy,
				  regcache);
  else
    regcache_write_pc (regcache, pc - state->step_copy + state->step_original);
}

int
displaced_step_thread_in_pad (struct ptid ptid)
{
  struct displaced_step_inferior_state *state = displaced_state_of (ptid.pid);
  return state != nullptr && !thread_id_equal (state->step_ptid, null_ptid)
	 && thread_id_equal (state->step_ptid, ptid);
}

/* All-stop: another thread's event stopped PTID in the scratch pad, where
   it must not stay (the user may look at it, another thread may need the
   pad, and the target forgets a step that an event of another thread
   overtook).  It goes back to the program as it stands: returns 1 when it
   stands on its breakpoint again (its address in *HOME), the instruction
   still to be made there, 0 when it is past it.  The threads waiting for
   the pad stay queued.  */
static int
displaced_step_abandon (struct ptid ptid, CORE_ADDR *home)
{
  struct displaced_step_inferior_state *state = displaced_state_of (ptid.pid);
  displaced_scratch_restore (state, ptid);
  CORE_ADDR original = state->step_original;
  CORE_ADDR pc = original;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    struct regcache *regcache = regcache_for_ptid (ptid);
    displaced_step_put_back (state, regcache, 0);
    pc = regcache_read_pc (regcache);
  });
  if (debug_displaced)
    stream_printf (stdlog_stream, "displaced: abandoned step of %s at %s\n",
		   target_ptid_to_string (ptid),
		   format_target_address (state->step_kezarch, pc));
  displaced_state_idle (state);
  if (rec.reason != 0)
    exception_raise (rec);
  *home = original;
  return pc == original;
}

/* End the displaced step of EVENT_PTID, if it is the one in progress:
   restore the pad and fix up the thread's registers (SIGNAL is SIGTRAP
   when the copy ran to its end; with another one the thread goes back
   into the original where the copy left off).  Then resumes the queued
   threads, giving the pad to the first still on a breakpoint; switches
   the current thread.  */
void
displaced_step_finish (struct ptid event_ptid, int signal)
{
  struct displaced_step_inferior_state *state
    = displaced_state_of (event_ptid.pid);
  if (state == nullptr || thread_id_equal (state->step_ptid, null_ptid)
      || !thread_id_equal (state->step_ptid, event_ptid))
    return;

  displaced_scratch_restore (state, event_ptid);
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    displaced_step_put_back (state, regcache_for_ptid (event_ptid),
			     signal == KEZ_SIGNAL_TRAP);
  });
  displaced_state_idle (state);
  if (rec.reason != 0)
    exception_raise (rec);

  /* Give the pad to the next thread that still needs it.  */
  while (!state->step_request_queue.empty ())
    {
      struct ptid ptid = state->step_request_queue.front ();
      state->step_request_queue.pop_front ();
      struct thread_record *tp = thread_by_ptid (ptid);
      if (tp == nullptr)
	continue;
      switch_to_thread (ptid);
      struct regcache *regcache = current_thread_regcache ();
      struct kezarch *arch = regcache_arch_of (regcache);
      CORE_ADDR pc = regcache_read_pc (regcache);
      struct thread_run_control *tc = thread_control (tp);
      if (breakpoint_here_p (target_thread_address_space (ptid), pc))
	{
	  if (debug_displaced)
	    stream_printf (stdlog_stream,
			   "displaced: stepping queued %s now\n",
			   target_ptid_to_string (ptid));
	  displaced_step_prepare (ptid);
	  CORE_ADDR copy_pc = regcache_read_pc (regcache);
	  displaced_run_dump (ptid, copy_pc);
	  int step
	    = kezarch_displaced_step_hw_singlestep (arch, state->step_closure);
	  tc->resume_pc = pc;
	  set_running (ptid, 1);
	  set_executing (ptid, 1);
	  tc->thread_signal = 0;
	  target_pass_signals (0, nullptr);
	  target_resume (ptid, step, 0);
	  return;
	}
      tc->trap_expected = 0;
      int step = thread_is_stepping (tp);
      if (debug_displaced)
	stream_printf (stdlog_stream,
		       "displaced: breakpoint is gone: %s, step(%d)\n",
		       target_ptid_to_string (ptid), step);
      set_running (ptid, 1);
      set_executing (ptid, 1);
      target_pass_signals (KEZ_SIGNAL_COUNT, signal_pass);
      target_resume (ptid, step, 0);
      tc->thread_signal = 0;
    }
}

/* Forget PTID's turns (all threads for minus_one_ptid, a whole process
   for a ptid without lwp) in every queue.  */
static void
displaced_queues_forget (struct ptid ptid)
{
  for (struct displaced_step_inferior_state *s
       = displaced_step_inferior_states;
       s != nullptr; s = s->next)
    {
      auto &q = s->step_request_queue;
      for (auto it = q.begin (); it != q.end ();)
	if (thread_id_matches (*it, ptid))
	  it = q.erase (it);
	else
	  ++it;
    }
}

static void
displaced_ptid_changed (struct ptid old_ptid, struct ptid new_ptid)
{
  for (struct displaced_step_inferior_state *s
       = displaced_step_inferior_states;
       s != nullptr; s = s->next)
    {
      if (thread_id_equal (s->step_ptid, old_ptid))
	s->step_ptid = new_ptid;
      for (struct ptid &p : s->step_request_queue)
	if (thread_id_equal (p, old_ptid))
	  p = new_ptid;
    }
}

static void
displaced_inferior_exit (struct inferior *inf)
{
  if (inf->pid != 0)
    remove_displaced_stepping_state (inf->pid);
}

static void
show_can_use_displaced_stepping (struct ui_file *file, int,
				 struct cmd_list_element *, const char *value)
{
  if (can_use_displaced_stepping == AUTO_BOOLEAN_AUTO)
    stream_printf (file,
		   "Debugger's willingness to use displaced stepping to step "
		   "over breakpoints is %s (currently %s).\n",
		   value, non_stop ? "on" : "off");
  else
    stream_printf (file,
		   "Debugger's willingness to use displaced stepping to step "
		   "over breakpoints is %s.\n",
		   value);
}

static void
show_debug_displaced (struct ui_file *file, int, struct cmd_list_element *,
		      const char *value)
{
  stream_printf (file, "Displace stepping debugging is %s.\n", value);
}

static void insert_hp_step_resume_breakpoint_at_frame (struct stack_frame *);
static void single_step_breakpoints_end (int remove);

/* Step by placing single-step breakpoints where the architecture can do
   only that: returns whether it did (the thread then runs instead of
   stepping).  */
static int
software_single_step_arm (struct kezarch *arch, CORE_ADDR pc)
{
  if (execution_direction_get () || !kezarch_software_single_step_p (arch))
    return 0;
  /* Breakpoints of a step that no stop ended (an event that resumes at
     once) give way to the new ones.  */
  single_step_breakpoints_end (1);
  if (!kezarch_software_single_step (arch, frame_current ()))
    return 0;
  singlestep_breakpoints_inserted_p = 1;
  singlestep_ptid = inferior_ptid;
  singlestep_pc = pc;
  infrun_debug ("software single-step from %s\n", hex_text (singlestep_pc));
  return 1;
}

/* Take the single-step breakpoints out of the program (REMOVE) or just
   forget them (the process is gone).  */
static void
single_step_breakpoints_end (int remove)
{
  if (!singlestep_breakpoints_inserted_p)
    return;
  if (remove && single_step_breakpoints_present ())
    remove_single_step_breakpoints ();
  else
    single_step_breakpoints_cancel ();
  singlestep_breakpoints_inserted_p = 0;
}

/* Resume the current thread (and the others the scheduler lets run).  */
static void
resume_1 (int step, int sig)
{
  struct thread_record *tp = inferior_thread ();
  /* An interrupt that comes while an event of a program running for the
     user is handled is for the program: the wait that follows passes it
     on, instead of the command failing half-way.  */
  if (tp->state != THREAD_STATE_RUNNING)
    QUIT;
  held_step_over_end ();
  struct thread_run_control *tc = thread_control (tp);
  /* A vfork parent shares its memory with the child until the child
     leaves it: it runs with no breakpoint, so it cannot step.  */
  if (inferior_current ()->waiting_for_vfork_done)
    {
      infrun_debug ("resume : clear step\n");
      step = 0;
    }
  CORE_ADDR pc = thread_pc ();
  infrun_debug ("resume (step=%d, signal=%s), trap_expected=%d, current "
		"thread [%s] at %s\n",
		step, kez_signal_to_symbol_string (sig), tc->trap_expected,
		target_ptid_to_string (inferior_ptid), hex_text (pc));
  struct breakpoint *dummy = nullptr;
  (void) dummy;
  if (breakpoint_presence_at (target_thread_address_space (inferior_ptid), pc)
      == 2)
    {
      struct regcache *regcache = current_thread_regcache ();
      struct kezarch *arch = regcache_arch_of (regcache);
      if (!kezarch_skip_permanent_breakpoint_p (arch))
	raise_error ("The program is stopped at a permanent breakpoint, but "
		     "KEZ does not know\nhow to step past a permanent "
		     "breakpoint on this architecture.  Try using\na command "
		     "like `return' or `jump' to continue execution.");
      kezarch_skip_permanent_breakpoint (arch, regcache);
    }
  if (tc->trap_expected)
    tc->range_step_ok = 0;
  /* Step over the breakpoint through the scratch pad, with every
     breakpoint left in place.  */
  struct kezarch *resume_arch = regcache_arch_of (current_thread_regcache ());
  int displaced = 0;
  if (displaced_step_usable (resume_arch, pc)
      && (tc->trap_expected
	  || (step && kezarch_software_single_step_p (resume_arch)))
      && sig == 0 && !inferior_current ()->waiting_for_vfork_done)
    {
      /* One that stands in the pad already (an event it did not report
	 stopped it there) goes on stepping the copy.  */
      if (!displaced_step_thread_in_pad (inferior_ptid)
	  && !displaced_step_prepare (inferior_ptid))
	{
	  /* Queued behind another thread: it runs when the pad is
	     free.  */
	  if (!tc->infcall_running)
	    set_running (non_stop ? inferior_ptid : all_threads_ptid, 1);
	  return;
	}
      pc = regcache_read_pc (current_thread_regcache ());
      step = kezarch_displaced_step_hw_singlestep (resume_arch,
						   displaced_closure_at (pc));
      displaced = 1;
    }
  /* Software watchpoints compare their values after every instruction.  */
  if (software_watchpoints_need_step ())
    step = 1;
  if (step && !displaced && software_single_step_arm (resume_arch, pc))
    step = 0;
  if (singlestep_breakpoints_inserted_p && tc->trap_expected && sig != 0)
    {
      /* The signal's handler runs with the breakpoints in place; the
	 step over the breakpoint begins again once it returns.  */
      if (tc->step_resume_breakpoint == nullptr)
	{
	  insert_hp_step_resume_breakpoint_at_frame (frame_current ());
	  tc->step_over_after_step_resume = 1;
	}
      single_step_breakpoints_end (1);
      step_over_target_clear ();
      tc->trap_expected = 0;
      insert_breakpoints ();
    }
  if (singlestep_breakpoints_inserted_p && step)
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "single-step breakpoints are inserted while a "
			  "hardware step is requested");
  int stepping = step || singlestep_breakpoints_inserted_p;

  /* The threads this resumption lets run.  */
  struct ptid resume_ptid = all_threads_ptid;
  if (non_stop || scheduler_mode == schedlock_on
      || (scheduler_mode == schedlock_step && stepping))
    resume_ptid = inferior_ptid;
  /* The threads the user sees resumed: a step over a breakpoint by one
     thread is part of resuming them all, which follows once it is
     done.  */
  struct ptid running_ptid = resume_ptid;
  /* A step through the scratch pad leaves the breakpoint in: the others
     run meanwhile, unless one of them stands on a breakpoint it has to
     step over too (it would run into it again).  */
  if (stepping && tc->trap_expected && !displaced)
    {
      resume_ptid = inferior_ptid;
      if (!thread_id_equal (running_ptid, inferior_ptid))
	held_step_over_begin (current_thread_regcache (), pc);
    }
  else if (displaced && !thread_id_equal (resume_ptid, inferior_ptid))
    for (struct thread_record *t = thread_list; t != nullptr; t = t->next)
      if (t != tp && t->state != THREAD_EXITED
	  && (sched_multi || t->ptid.pid == tp->ptid.pid)
	  && thread_needs_step_over (t))
	{
	  resume_ptid = inferior_ptid;
	  break;
	}
  set_running (running_ptid, 1);
  target_terminal_inferior ();
  tc->thread_signal = 0;
  if (tc->trap_expected && !displaced)
    target_pass_signals (0, nullptr);
  else
    target_pass_signals (KEZ_SIGNAL_COUNT, signal_pass);
  if (displaced)
    displaced_run_dump (inferior_ptid, pc);
  target_resume (resume_ptid, step, sig);
}

static void
resume_failed (void *)
{
  normal_stop ();
}

/* A resumption that fails ends like a stop: the threads it marked running
   are stopped again (none of them is executing, the target only marks
   them so once it resumed them), and the user sees where they are.  */
static void
resume (int step, int sig)
{
  struct cleanup *old = cleanup_push (resume_failed, nullptr);
  resume_1 (step, sig);
  cleanup_discard_to (old);
}

/* Resume the program for the current command and, unless it runs in
   the background on an asynchronous target, wait for it to stop.
   ADDR is where to resume, -1 for the current pc; SIGGNAL the signal
   to deliver, KEZ_SIGNAL_DEFAULT_SIGNAL for the thread's own if it
   passes; STEP > 0 for a step.  A pending fork is followed first (and
   may leave the program stopped); in all-stop mode another thread left
   on a breakpoint steps past it first.  */
void
proceed (CORE_ADDR addr, int siggnal, int step)
{
  if (!pending_fork_follow ())
    {
      normal_stop ();
      return;
    }
  struct thread_record *tp = inferior_thread ();
  struct thread_run_control *tc = thread_control (tp);
  announced_ptid = inferior_ptid;
  CORE_ADDR pc = thread_pc ();
  if (step > 0)
    step_origin_function = stop_func_start_of (pc);
  if (step < 0)
    quiet_trap_stop = 1;
  tc->needs_step_over = 0;
  tc->step_over_after_step_resume = 0;
  held_step_over_told_forget ();

  struct address_space *aspace = target_thread_address_space (inferior_ptid);
  if (addr == (CORE_ADDR) -1)
    {
      if (pc == stop_pc && breakpoint_presence_at (aspace, pc) == 1)
	tc->needs_step_over = 1;
    }
  else
    regcache_write_pc (current_thread_regcache (), addr);

  infrun_debug ("proceed (addr=%s, signal=%s, step=%d)\n", hex_text (addr),
		kez_signal_to_symbol_string (siggnal), step);

  /* All-stop: a thread the user switched away from while it stood on a
     breakpoint steps past it first, alone; the thread the user chose is
     resumed once it has (switch_back_to_stepped_thread).  */
  if (!non_stop && !schedlock_applies (step > 0))
    {
      struct thread_record *other = step_over_thread_find (tp);
      /* A step over a system call, which may wait for the others, comes
	 after that of the thread the user resumes.  */
      if (other != nullptr && step <= 0 && tc->needs_step_over
	  && thread_at_syscall (other) && !thread_at_syscall (tp))
	other = nullptr;
      if (other != nullptr)
	{
	  infrun_debug ("need to step-over [%s] first\n",
			target_ptid_to_string (other->ptid));
	  switch_to_process_thread (other->ptid);
	  tp = other;
	  tc = thread_control (tp);
	  pc = thread_pc ();
	  tc->resume_pc = pc;
	  aspace = target_thread_address_space (inferior_ptid);
	}
    }

  if (tc->needs_step_over
      && !displaced_step_usable (regcache_arch_of (current_thread_regcache ()),
				 pc))
    step_over_target_set (aspace, pc);
  else
    step_over_target_clear ();

  insert_breakpoints ();
  tc->trap_expected = tc->needs_step_over;

  /* A signal the last event's thread stopped with moves to the thread
     resumed now.  */
  if (!non_stop && !thread_id_equal (last_wait_ptid, all_threads_ptid)
      && !thread_id_equal (last_wait_ptid, null_ptid)
      && !thread_id_equal (last_wait_ptid, inferior_ptid))
    {
      struct thread_record *last = thread_by_ptid (last_wait_ptid);
      if (last != nullptr)
	{
	  tc->thread_signal = thread_control (last)->thread_signal;
	  thread_control (last)->thread_signal = 0;
	}
    }

  if (siggnal != KEZ_SIGNAL_DEFAULT_SIGNAL)
    tc->thread_signal = siggnal;
  else if (!signal_program_state (tc->thread_signal))
    tc->thread_signal = 0;

  annotate_starting ();
  stream_flush (stdout_stream);
  tc->resume_pc = pc;
  wait_ptid = all_threads_ptid;
  int background = execution_background;
  execution_background = 0;
  resume (tc->trap_expected || step || thread_is_stepping (tp),
	  tc->thread_signal);

  /* In the background the event loop reports the stop when it comes.  */
  if (background && target_can_async_p ())
    {
      target_async (inferior_event_callback, nullptr);
      return;
    }
  execution_wait_foreground ();
}

/* ------------------------------------------------------------------ */
/* Handling events.  */

static void
prepare_to_wait (struct event_context *ecs)
{
  infrun_debug ("prepare_to_wait\n");
  ecs->keep_waiting = 1;
}

static void
stop_waiting (struct event_context *ecs)
{
  infrun_debug ("stop_waiting\n");
  step_over_target_clear ();
  ecs->keep_waiting = 0;
}

static void
stop_end_stepping_range (struct event_context *ecs)
{
  struct thread_run_control *tc = thread_control (ecs->event_thread);
  tc->stopped_by_step = 1;
  if (!tc->multi_step)
    observer_notify_end_stepping_range ();
  stop_waiting (ecs);
}

/* Resume the event's thread after an event that does not end the
   command, stepping it past the breakpoint it stands on if need be,
   and keep waiting.  When breakpoints cannot be inserted the error is
   printed and the command stops instead.  */
static void
event_keep_going (struct event_context *ecs)
{
  struct thread_record *tp = ecs->event_thread;
  struct thread_run_control *tc = thread_control (tp);
  tc->resume_pc = thread_pc ();
  if (tc->trap_expected && tc->thread_signal != KEZ_SIGNAL_TRAP)
    {
      resume (thread_is_stepping (tp), tc->thread_signal);
      prepare_to_wait (ecs);
      return;
    }
  if (tc->needs_step_over
      && !displaced_step_usable (regcache_arch_of (current_thread_regcache ()),
				 tc->resume_pc))
    step_over_target_set (target_thread_address_space (tp->ptid),
			  tc->resume_pc);
  else
    step_over_target_clear ();
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR,
			[] () { insert_breakpoints (); });
  if (rec.reason != 0)
    {
      exception_report (stderr_stream, rec);
      stop_waiting (ecs);
      return;
    }
  tc->trap_expected = tc->needs_step_over;
  if (tc->thread_signal == KEZ_SIGNAL_TRAP
      && !signal_program_state (KEZ_SIGNAL_TRAP))
    tc->thread_signal = 0;
  /* A thread stepping over a breakpoint that is out moves one
     instruction, alone.  */
  resume (thread_is_stepping (tp) || tc->trap_expected, tc->thread_signal);
  prepare_to_wait (ecs);
}

static void event_thread_switch_to (struct event_context *ecs,
				    struct ptid ptid);
static void process_event_stop_test (struct event_context *ecs);

/* Whether thread T resumes with the event thread TP in all-stop: a live
   thread of TP's process, or of any process when they all run.  */
static int
resumed_with (struct thread_record *t, struct thread_record *tp)
{
  return t->state != THREAD_EXITED
	 && (sched_multi || t->ptid.pid == tp->ptid.pid);
}

/* All-stop, after an event of a thread that is not the one a step
   command steps: a thread that still has to step over a breakpoint does
   so first, then the stepping thread goes on.  Returns whether it took
   over the event.  */
static int
switch_back_to_stepped_thread (struct event_context *ecs)
{
  struct thread_record *tp = ecs->event_thread;
  struct thread_run_control *tc = thread_control (tp);
  if (non_stop || tp->step_range_end != 0)
    return 0;
  if (tc->trap_expected && tc->thread_signal != KEZ_SIGNAL_TRAP)
    {
      infrun_debug ("need to finish step-over of [%s]\n",
		    target_ptid_to_string (tp->ptid));
      event_keep_going (ecs);
      return 1;
    }
  tc->trap_expected = 0;
  if (scheduler_mode == schedlock_on)
    return 0;

  struct thread_record *stepping = nullptr;
  /* One on a system call steps over its breakpoint after the others.  */
  struct thread_record *over = nullptr;
  for (struct thread_record *t = thread_list; t != nullptr; t = t->next)
    {
      if (!resumed_with (t, tp))
	continue;
      if (t->step_range_end != 0)
	{
	  if (stepping == nullptr)
	    stepping = t;
	  continue;
	}
      if (thread_needs_step_over (t))
	{
	  int syscall = thread_at_syscall (t);
	  if (over == nullptr || !syscall)
	    over = t;
	  if (!syscall)
	    break;
	}
    }
  if (over != nullptr)
    {
      infrun_debug ("need to step-over [%s]\n",
		    target_ptid_to_string (over->ptid));
      event_thread_switch_to (ecs, over->ptid);
      event_keep_going (ecs);
      return 1;
    }
  if (stepping == nullptr)
    return 0;
  if (!thread_alive (stepping))
    {
      infrun_debug ("not switching back to stepped thread, it has "
		    "vanished\n");
      thread_delete (stepping->ptid);
      event_keep_going (ecs);
      return 1;
    }
  infrun_debug ("switching back to stepped thread\n");
  event_thread_switch_to (ecs, stepping->ptid);
  stop_pc = thread_pc ();
  /* The target gives up the step of a thread that another thread's
     event overtook, also when the thread had taken it: moved since it
     was resumed, the thread is where its step ended, and that place is
     decided on as its own stop at the end of a step (it may have
     stepped into a call), not stepped on from blindly.  */
  struct thread_run_control *stepping_tc = thread_control (stepping);
  if (stop_pc != stepping_tc->resume_pc)
    {
      infrun_debug ("expected thread advanced also\n");
      free_bpstat_chain (&stepping_tc->stop_chain);
      ecs->stop_func_filled = 0;
      process_event_stop_test (ecs);
      return 1;
    }
  infrun_debug ("expected thread still hasn't advanced\n");
  event_keep_going (ecs);
  return 1;
}

/* All-stop, after a signal the program is to see came to a thread other
   than the one a step command steps: the stepping thread goes on with its
   step, and the resumption that continues the event delivers the signal
   to the thread that got it, as every continued event does.  While a
   thread still has to step over a breakpoint, the event thread goes on
   as before.  Returns whether it took over the event.  */
static int
pass_signal_to_stepped_thread (struct event_context *ecs)
{
  struct thread_record *tp = ecs->event_thread;
  struct thread_run_control *tc = thread_control (tp);
  if (non_stop || tp->step_range_end != 0 || tc->trap_expected
      || scheduler_mode == schedlock_on)
    return 0;
  struct thread_record *stepping = nullptr;
  for (struct thread_record *t = thread_list; t != nullptr; t = t->next)
    {
      if (!resumed_with (t, tp))
	continue;
      if (thread_needs_step_over (t))
	return 0;
      if (t->step_range_end != 0 && stepping == nullptr)
	stepping = t;
    }
  if (stepping == nullptr || !thread_alive (stepping))
    return 0;
  int sig = tc->thread_signal;
  tc->thread_signal = 0;
  infrun_debug ("switching back to stepped thread, passing %s\n",
		kez_signal_to_symbol_string (sig));
  event_thread_switch_to (ecs, stepping->ptid);
  stop_pc = thread_pc ();
  thread_control (stepping)->thread_signal = sig;
  event_keep_going (ecs);
  return 1;
}

static void
insert_step_resume_breakpoint_at_pc (struct kezarch *arch, CORE_ADDR pc,
				     struct frame_id frame, enum bptype type)
{
  struct thread_run_control *tc = current_control ();
  kez_assert (tc->step_resume_breakpoint == nullptr);
  infrun_debug ("inserting step-resume breakpoint at %s\n", hex_text (pc));
  tc->step_resume_breakpoint
    = momentary_breakpoint_set (arch, pc, frame, type);
}

static void
insert_step_resume_breakpoint_at_caller (struct stack_frame *frame)
{
  struct frame_id caller_id = caller_id_of_frame (frame);
  kez_assert (frame_id_p (caller_id));
  insert_step_resume_breakpoint_at_pc (caller_arch_of_frame (frame),
				       caller_pc_of_frame (frame), caller_id,
				       bp_step_resume);
}

static void
insert_hp_step_resume_breakpoint_at_frame (struct stack_frame *frame)
{
  kez_assert (frame != nullptr);
  CORE_ADDR pc = 0;
  get_frame_pc_if_available (frame, &pc);
  insert_step_resume_breakpoint_at_pc (
    frame_get_arch (frame), pc, frame_stack_ident (frame), bp_hp_step_resume);
}

/* The momentary breakpoint at the resume address of a non-local jump;
   it takes the exception-resume slot of the thread.  */
static void
insert_longjmp_resume_breakpoint (struct kezarch *arch, CORE_ADDR pc)
{
  struct thread_run_control *tc = current_control ();
  if (tc->exception_resume_breakpoint != nullptr)
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "inferior_thread ()->control."
			  "exception_resume_breakpoint == NULL");
  infrun_debug ("inserting longjmp-resume breakpoint at %s\n", hex_text (pc));
  tc->exception_resume_breakpoint
    = momentary_breakpoint_set (arch, pc, null_frame_id, bp_longjmp_resume);
}

/* A step over the call that the thread just entered (its frame CALLEE)
   lets the thread run free until the call returns to the step-resume
   breakpoint.  An exception the call throws may be caught in the frame
   the step began in, or above it, and pass that breakpoint by; the
   unwinder's debugging hook or the C++ runtime's entry into a handler
   tells of it, but another runtime may have neither.  So that the thread
   is stopped at the latest when it leaves the frame the step began in, a
   breakpoint where that frame returns to, bound to its caller, takes the
   thread's free exception-resume slot: met, it ends the step as a jump
   out of the frame does.  A non-local jump, an exception resume the
   hook tells of or a handler that ends the step takes the slot over.  */
static void
insert_step_origin_exit_breakpoint (struct stack_frame *callee)
{
  struct thread_run_control *tc = current_control ();
  if (tc->exception_resume_breakpoint != nullptr
      || !frame_id_p (tc->longjmp_origin_frame))
    return;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    struct stack_frame *origin = get_prev_frame (callee);
    if (origin == nullptr
	|| !frame_id_eq (frame_stack_ident (origin), tc->longjmp_origin_frame))
      return;
    struct frame_id caller = caller_id_of_frame (origin);
    if (!frame_id_p (caller))
      return;
    CORE_ADDR pc = caller_pc_of_frame (origin);
    infrun_debug ("inserting step-origin exit breakpoint at %s\n",
		  hex_text (pc));
    tc->exception_resume_breakpoint = momentary_breakpoint_set (
      caller_arch_of_frame (origin), pc, caller, bp_exception_resume);
  });
}

/* Deletes the breakpoint of insert_step_origin_exit_breakpoint of TC,
   the one bound to a frame, if the exception-resume slot holds it.  */
static void
delete_step_origin_exit_breakpoint (struct thread_run_control *tc)
{
  struct breakpoint *b = tc->exception_resume_breakpoint;
  if (b == nullptr || !frame_id_p (b->frame_id))
    return;
  tc->exception_resume_breakpoint = nullptr;
  delete_breakpoint (b);
}

/* At the unwinder's debugging hook: its second argument is the address
   of the handler the exception unwinds to.  A static probe there gives
   it; otherwise the hook's own second parameter, when it has debugging
   information.  Failures leave the step to go on as it was.  */
static void
exception_resume_check (struct stack_frame *frame)
{
  struct thread_run_control *tc = current_control ();
  if (tc->exception_resume_breakpoint != nullptr)
    return;
  CORE_ADDR pc = get_frame_pc (frame);
  CORE_ADDR handler = 0;
  int found = 0;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    if (probe_find_by_pc (pc).probe != nullptr)
      {
	struct value *v = probe_argument_at_pc (frame, 1);
	handler = value_to_address (v);
	found = 1;
	infrun_debug ("exception resume at %s\n", hex_text (handler));
	return;
      }
    struct symbol *func = function_symbol_at_pc (pc);
    if (func == nullptr)
      {
	/* A hook without debugging information, stopped at its entry:
	   the argument as the calling convention passes it.  */
	struct kezarch *arch = frame_get_arch (frame);
	struct bound_minimal_symbol msym = minsym_lookup_by_pc (pc);
	if (msym.minsym == nullptr || bound_minsym_address (msym) != pc
	    || !kezarch_fetch_pointer_argument_p (arch))
	  return;
	handler = kezarch_fetch_pointer_argument (
	  arch, frame, 1, builtin_type (arch)->void_type);
	found = 1;
	infrun_debug ("exception resume at %s\n", hex_text (handler));
	return;
      }
    const struct block *b = SYMBOL_BLOCK_VALUE (func);
    int argno = 0;
    struct block_iterator iter;
    for (struct symbol *sym = block_iter_first (b, &iter); sym != nullptr;
	 sym = block_iter_next (&iter))
      {
	if (!SYMBOL_IS_ARGUMENT (sym))
	  continue;
	if (argno++ != 1)
	  continue;
	struct value *v = read_var_value (sym, frame);
	if (value_optimized_out (v))
	  return;
	handler = value_to_address (v);
	found = 1;
	infrun_debug ("exception resume at %lx\n", (unsigned long) handler);
	return;
      }
  });
  if (rec.reason != 0 || !found)
    return;
  tc->exception_resume_breakpoint = momentary_breakpoint_set (
    frame_get_arch (frame), handler, null_frame_id, bp_exception_resume);
}

static void
delete_step_resume_breakpoint (struct thread_run_control *tc)
{
  if (tc->step_resume_breakpoint != nullptr)
    {
      struct breakpoint *b = tc->step_resume_breakpoint;
      tc->step_resume_breakpoint = nullptr;
      delete_breakpoint (b);
    }
}

/* At the runtime's entry into a handler, FRAME being that entry's: the
   handler is FRAME's caller.  One in the frame the command watches
   from, or outside it, ends the command there, as a jump that lands
   there does: the thread is let out of the entry to the handler, by a
   step-resume breakpoint for a step, which then goes on to the
   handler's line as after any call it stepped over, and otherwise by an
   exception-resume breakpoint that ends the command where the entry
   returns.  The step-resume breakpoint of the step, at a return the
   exception passed by, goes.  A handler inside the frame, and a failure
   to tell, leave the thread to run on.  */
static void
exception_handler_entry_check (struct thread_record *tp,
			       struct stack_frame *frame)
{
  struct thread_run_control *tc = thread_control (tp);
  struct frame_id origin = tc->longjmp_origin_frame;
  if (!frame_id_p (origin))
    return;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    struct frame_id handler = caller_id_of_frame (frame);
    if (!frame_id_p (handler))
      return;
    if (frame_id_inner (frame_get_arch (frame), handler, origin))
      {
	infrun_debug ("exception caught below the stepping frame\n");
	return;
      }
    CORE_ADDR pc = caller_pc_of_frame (frame);
    infrun_debug ("exception caught, handler resumes at %s\n", hex_text (pc));
    delete_step_origin_exit_breakpoint (tc);
    if (tp->step_range_end != 0)
      {
	delete_step_resume_breakpoint (tc);
	insert_step_resume_breakpoint_at_caller (frame);
      }
    else if (tc->exception_resume_breakpoint == nullptr)
      tc->exception_resume_breakpoint = momentary_breakpoint_set (
	caller_arch_of_frame (frame), pc, handler, bp_exception_resume);
  });
}

static void
stop_func_fill (struct event_context *ecs)
{
  if (ecs->stop_func_filled)
    return;
  ecs->stop_func_filled = 1;
  ecs->stop_func_start = 0;
  ecs->stop_func_end = 0;
  ecs->stop_func_name = nullptr;
  pc_function_bounds (stop_pc, &ecs->stop_func_name, &ecs->stop_func_start,
		      &ecs->stop_func_end);
}

/* The step-range record of the current position.  */
static void
step_info_set (struct thread_record *tp, struct stack_frame *frame,
	       struct symtab_and_line sal)
{
  struct thread_run_control *tc = thread_control (tp);
  tc->step_origin_frame = get_frame_id (frame);
  tc->step_origin_stack_frame = frame_stack_ident (frame);
  tc->step_symtab = sal.symtab;
  tc->step_line = sal.line;
}

int
infrun_call_dummy_stop (void)
{
  return call_dummy_stop;
}

int
infrun_random_signal_stop (void)
{
  return random_signal_stop;
}

void
infrun_call_state_set (int dummy_stop, int random_signal)
{
  call_dummy_stop = dummy_stop;
  random_signal_stop = random_signal;
}

/* Whether PC is a place where no function can be inlined: the
   breakpoint on the shared-library event hook.  */
static int
stop_at_non_inline_function (CORE_ADDR pc)
{
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    {
      if (b->type != bp_shlib_event)
	continue;
      for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
	if (bl->enabled && bl->address == pc)
	  return 1;
    }
  return 0;
}

/* Whether the origin frame ORIGIN lies outside FRAME with only inline
   frames between them.  */
static int
stepped_in_from (struct stack_frame *frame, struct frame_id origin)
{
  for (frame = get_prev_frame (frame); frame != nullptr;
       frame = get_prev_frame (frame))
    {
      if (frame_id_eq (get_frame_id (frame), origin))
	return 1;
      if (frame_kind_of (frame) != INLINE_FRAME)
	break;
    }
  return 0;
}

/* Decide, once the event's stop chain is built, whether the command
   is finished: act on what the stop chain asks
   (longjmp and exception resumes, step-resume breakpoints, a stop),
   then on where the step went.  Either ends the wait with
   stop_waiting or resumes with event_keep_going; may insert
   step-resume breakpoints and move the thread's step range.  */
static void
process_event_stop_test (struct event_context *ecs)
{
  struct thread_record *tp = ecs->event_thread;
  struct thread_run_control *tc = thread_control (tp);
  struct bpstat_what_result what = bpstat_what (tc->stop_chain);
  if (what.call_dummy != STACK_DUMMY_NONE)
    call_dummy_stop = what.call_dummy;

  switch (what.main_action)
    {
    case BPSTAT_WHAT_SET_LONGJMP_RESUME:
      {
	infrun_debug ("BPSTAT_WHAT_SET_LONGJMP_RESUME\n");
	tc->needs_step_over = 1;
	struct stack_frame *frame = frame_current ();
	struct kezarch *arch = frame_get_arch (frame);
	if (!what.is_longjmp && exception_handler_entry_at (stop_pc))
	  {
	    exception_handler_entry_check (tp, frame);
	    event_keep_going (ecs);
	    return;
	  }
	delete_step_origin_exit_breakpoint (tc);
	if (what.is_longjmp)
	  {
	    CORE_ADDR target_pc = 0;
	    if (!kezarch_get_longjmp_target_p (arch)
		|| !kezarch_get_longjmp_target (arch, frame, &target_pc))
	      infrun_debug ("BPSTAT_WHAT_SET_LONGJMP_RESUME "
			    "(!kezarch_get_longjmp_target)\n");
	    else
	      insert_longjmp_resume_breakpoint (arch, target_pc);
	  }
	else
	  exception_resume_check (frame);
	event_keep_going (ecs);
	return;
      }
    case BPSTAT_WHAT_CLEAR_LONGJMP_RESUME:
      {
	infrun_debug ("BPSTAT_WHAT_CLEAR_LONGJMP_RESUME\n");
	if (tc->exception_resume_breakpoint == nullptr)
	  raise_internal_error (__FILE__, __LINE__, "%s",
				"ecs->event_thread->control."
				"exception_resume_breakpoint != NULL");
	struct breakpoint *b = tc->exception_resume_breakpoint;
	tc->exception_resume_breakpoint = nullptr;
	delete_breakpoint (b);
	if (what.is_longjmp)
	  call_dummy_longjmp_check (tp->num);
	if (what.is_longjmp && !frame_id_p (tc->longjmp_origin_frame))
	  {
	    event_keep_going (ecs);
	    return;
	  }
	/* A jump or throw caught below the frame the step began in is
	   followed; one that reached that frame or left it ends the
	   step.  */
	if (frame_find_by_ident (tc->longjmp_origin_frame) != nullptr
	    && !frame_id_eq (frame_stack_ident (frame_current ()),
			     tc->longjmp_origin_frame))
	  {
	    event_keep_going (ecs);
	    return;
	  }
	delete_step_resume_breakpoint (tc);
	stop_end_stepping_range (ecs);
	return;
      }
    case BPSTAT_WHAT_SINGLE:
      infrun_debug ("BPSTAT_WHAT_SINGLE\n");
      tc->needs_step_over = 1;
      break;
    case BPSTAT_WHAT_STOP_NOISY:
    case BPSTAT_WHAT_STOP_SILENT:
      infrun_debug (what.main_action == BPSTAT_WHAT_STOP_NOISY
		      ? "BPSTAT_WHAT_STOP_NOISY\n"
		      : "BPSTAT_WHAT_STOP_SILENT\n");
      stop_frame_printing = what.main_action == BPSTAT_WHAT_STOP_NOISY;
      tc->needs_step_over = 1;
      stop_waiting (ecs);
      return;
    case BPSTAT_WHAT_STEP_RESUME:
      infrun_debug ("BPSTAT_WHAT_STEP_RESUME\n");
      delete_step_resume_breakpoint (tc);
      /* The call returned: the thread steps under control again.  */
      delete_step_origin_exit_breakpoint (tc);
      break;
    case BPSTAT_WHAT_HP_STEP_RESUME:
      infrun_debug ("BPSTAT_WHAT_HP_STEP_RESUME\n");
      delete_step_resume_breakpoint (tc);
      if (tc->step_over_after_step_resume)
	{
	  tc->step_over_after_step_resume = 0;
	  tc->needs_step_over = 1;
	  event_keep_going (ecs);
	  return;
	}
      break;
    default:
      break;
    }

  if (switch_back_to_stepped_thread (ecs))
    return;
  if (tc->step_resume_breakpoint != nullptr)
    {
      infrun_debug ("step-resume breakpoint is inserted\n");
      event_keep_going (ecs);
      return;
    }
  if (tp->step_range_end == 0)
    {
      infrun_debug ("no stepping, continue\n");
      event_keep_going (ecs);
      return;
    }

  stop_func_fill (ecs);
  if (thread_step_range_contains (stop_pc, tp))
    {
      infrun_debug ("stepping inside range [%s-%s]\n",
		    hex_text (tp->step_range_start),
		    hex_text (tp->step_range_end));
      tc->range_step_ok = 1;
      event_keep_going (ecs);
      return;
    }
  /* Frames are made only once the step left its range.  */
  struct stack_frame *frame = frame_current ();

  /* Left the range into the dynamic linker's symbol resolution: run
     through it to the resolved function.  */
  if (tc->call_stepping == CALLS_STEP_OVER_UNDEBUGGABLE
      && solib_in_dynamic_resolver (stop_pc))
    {
      infrun_debug ("stepped into dynsym resolve code\n");
      struct kezarch *arch = frame_get_arch (frame);
      CORE_ADDR after = kezarch_skip_solib_resolver (arch, stop_pc);
      /* Without a way past the resolver, a stub whose target the
	 minimal symbols tell runs straight to that target: stepping on
	 into a lazily bound stub would otherwise end in the resolver
	 and return to the caller, stepping over the function.  An
	 indirect function's symbol names its selector, which the
	 resolver itself calls, not the code the call ends in: those
	 stubs are stepped through.  */
      if (after == 0)
	{
	  CORE_ADDR target
	    = kezarch_skip_trampoline_code (arch, frame, stop_pc);
	  if (target != 0 && !solib_in_dynamic_resolver (target)
	      && !minsym_pc_in_indirect_function (target))
	    after = target;
	}
      if (after != 0)
	insert_step_resume_breakpoint_at_pc (arch, after, null_frame_id,
					     bp_step_resume);
      event_keep_going (ecs);
      return;
    }

  /* A signal arrived during the step: single-step through the signal
     trampoline until it is left.  */
  if (tp->step_range_end != 1
      && (tc->call_stepping == CALLS_STEP_OVER
	  || tc->call_stepping == CALLS_STEP_OVER_UNDEBUGGABLE)
      && frame_kind_of (frame) == SIGTRAMP_FRAME)
    {
      infrun_debug ("stepped into signal trampoline\n");
      event_keep_going (ecs);
      return;
    }

  if (tc->call_stepping != CALLS_STEP_INTO
      && kezarch_in_solib_return_trampoline (frame_get_arch (frame), stop_pc,
					     ecs->stop_func_name))
    {
      infrun_debug ("stepped into solib return tramp\n");
      CORE_ADDR real = kezarch_skip_trampoline_code (frame_get_arch (frame),
						     frame, stop_pc);
      if (real != 0)
	{
	  insert_step_resume_breakpoint_at_pc (frame_get_arch (frame), real,
					       null_frame_id, bp_step_resume);
	  event_keep_going (ecs);
	  return;
	}
    }

  /* Stepped into a subroutine call.  */
  struct frame_id current_stack = frame_stack_ident (frame);
  if (!frame_id_eq (current_stack, tc->step_origin_stack_frame)
      && frame_id_eq (caller_id_of_frame (frame), tc->step_origin_stack_frame)
      && (!frame_id_eq (tc->step_origin_stack_frame, outer_frame_id)
	  || step_origin_function != ecs->stop_func_start))
    {
      infrun_debug ("stepped into subroutine\n");
      int single_inst = tp->step_range_start == 1 && tp->step_range_end == 1;
      if (tc->call_stepping == CALLS_STEP_INTO
	  || (single_inst && ecs->stop_func_start != 0
	      && tc->resume_pc >= ecs->stop_func_start
	      && tc->resume_pc < skip_prologue_of (ecs->stop_func_start)))
	{
	  stop_end_stepping_range (ecs);
	  return;
	}
      if (tc->call_stepping == CALLS_STEP_OVER)
	{
	  insert_step_resume_breakpoint_at_caller (frame);
	  insert_step_origin_exit_breakpoint (frame);
	  event_keep_going (ecs);
	  return;
	}
      /* A step: a call through a trampoline (a shared library's
	 procedure linkage table, say) enters the function it leads
	 to.  */
      CORE_ADDR real = language_skip_trampoline (frame, stop_pc);
      if (real == 0)
	real = kezarch_skip_trampoline_code (frame_get_arch (frame), frame,
					     stop_pc);
      if (real != 0)
	ecs->stop_func_start = real;
      if (real != 0 && solib_in_dynamic_resolver (real))
	{
	  insert_step_resume_breakpoint_at_pc (frame_get_arch (frame), real,
					       null_frame_id, bp_step_resume);
	  event_keep_going (ecs);
	  return;
	}
      /* A step: enter a function that has line information.  */
      struct symtab_and_line start_sal
	= find_pc_line (ecs->stop_func_start, 0);
      if (ecs->stop_func_start != 0 && start_sal.line != 0
	  && !step_skip_matches (ecs->stop_func_name, start_sal))
	{
	  CORE_ADDR after = skip_prologue_of (ecs->stop_func_start);
	  struct symtab_and_line after_sal = find_pc_line (after, 0);
	  if (after_sal.end != 0 && after_sal.pc != after
	      && after_sal.end < ecs->stop_func_end)
	    after = after_sal.end;
	  if (after == stop_pc)
	    {
	      stop_end_stepping_range (ecs);
	      return;
	    }
	  insert_step_resume_breakpoint_at_pc (frame_get_arch (frame), after,
					       null_frame_id, bp_step_resume);
	  tp->step_range_end = tp->step_range_start;
	  event_keep_going (ecs);
	  return;
	}
      if (tc->call_stepping == CALLS_STEP_OVER_UNDEBUGGABLE && step_mode)
	{
	  stop_end_stepping_range (ecs);
	  return;
	}
      insert_step_resume_breakpoint_at_caller (frame);
      event_keep_going (ecs);
      return;
    }

  struct symtab_and_line stop_pc_sal = find_pc_line (stop_pc, 0);
  if (tc->call_stepping == CALLS_STEP_OVER_UNDEBUGGABLE
      && ecs->stop_func_name == nullptr && stop_pc_sal.line == 0)
    {
      infrun_debug ("stepped into undebuggable function\n");
      if (step_mode || !frame_id_p (caller_id_of_frame (frame)))
	stop_end_stepping_range (ecs);
      else
	{
	  insert_step_resume_breakpoint_at_caller (frame);
	  event_keep_going (ecs);
	}
      return;
    }

  if (tp->step_range_end == 1)
    {
      infrun_debug ("stepi/nexti\n");
      stop_end_stepping_range (ecs);
      return;
    }
  if (stop_pc_sal.line == 0)
    {
      infrun_debug ("no line number info\n");
      stop_end_stepping_range (ecs);
      return;
    }

  if (frame_id_eq (get_frame_id (frame), tc->step_origin_frame)
      && inline_skipped_frames (ecs->ptid) > 0)
    {
      infrun_debug ("stepped into inlined function\n");
      struct symtab_and_line call_sal = find_frame_sal (frame);
      int same_line
	= call_sal.line == tc->step_line && call_sal.symtab == tc->step_symtab;
      if (tc->call_stepping != CALLS_STEP_OVER)
	{
	  if (same_line)
	    step_into_inline_frame (ecs->ptid);
	  stop_end_stepping_range (ecs);
	}
      else if (same_line)
	event_keep_going (ecs);
      else
	stop_end_stepping_range (ecs);
      return;
    }

  if (frame_kind_of (frame) == INLINE_FRAME
      && !frame_id_eq (get_frame_id (frame), tc->step_origin_frame)
      && stepped_in_from (frame, tc->step_origin_frame))
    {
      infrun_debug ("stepping through inlined function\n");
      if (tc->call_stepping == CALLS_STEP_OVER)
	event_keep_going (ecs);
      else
	stop_end_stepping_range (ecs);
      return;
    }

  if (stop_pc_sal.pc == stop_pc
      && (stop_pc_sal.line != tc->step_line
	  || stop_pc_sal.symtab != tc->step_symtab))
    {
      infrun_debug ("stepped to a different line\n");
      stop_end_stepping_range (ecs);
      return;
    }

  /* The middle of a line, or the same line again: step its range (for
     "until" in the frame it began in, from the function's start on as
     the step began).  */
  if (tc->step_over_backward_jumps
      && !frame_id_eq (get_frame_id (frame), tc->step_origin_frame))
    tc->step_over_backward_jumps = 0;
  if (!tc->step_over_backward_jumps || stop_pc_sal.pc < tp->step_range_start)
    tp->step_range_start = stop_pc_sal.pc;
  tp->step_range_end = stop_pc_sal.end;
  tc->range_step_ok = 1;
  step_info_set (tp, frame, stop_pc_sal);
  infrun_debug ("keep going\n");
  event_keep_going (ecs);
}

/* Handle a thread's stop with a signal (a trap included): makes it the
   current thread and sets stop_pc, ends a software single-step, builds
   the stop chain and hands an explained stop to
   process_event_stop_test.  A signal nothing explains is printed and
   stops the program as its table row says; otherwise it is passed or
   dropped and the thread resumes.  */
static void
handle_signal_stop (struct event_context *ecs)
{
  kez_assert (ecs->ws.kind == TARGET_WAITKIND_STOPPED);
  struct thread_record *tp = ecs->event_thread;
  struct thread_run_control *tc = thread_control (tp);
  tc->thread_signal = ecs->ws.value.sig;
  if (tp->stop_requested && tc->thread_signal == KEZ_SIGNAL_TRAP)
    tc->thread_signal = 0;

  if (!thread_id_equal (ecs->ptid, inferior_ptid))
    {
      infrun_debug ("context switch\n");
      switch_to_thread (ecs->ptid);
    }
  stop_pc = thread_pc ();
  infrun_debug ("stop_pc = %s\n", hex_text (stop_pc));

  /* The software step is over, whichever thread reports.  A thread that
     ran into the breakpoint another thread stepped with executes that
     instruction again, and the stepping thread goes on stepping.  */
  if (singlestep_breakpoints_inserted_p)
    {
      struct ptid stepper = singlestep_ptid;
      int foreign_hit = !thread_id_equal (ecs->ptid, stepper)
			&& tc->thread_signal == KEZ_SIGNAL_TRAP
			&& single_step_breakpoint_at (
			  target_thread_address_space (ecs->ptid), stop_pc);
      single_step_breakpoints_end (1);
      struct thread_record *stepping = thread_by_ptid (stepper);
      if (foreign_hit && stepping != nullptr)
	{
	  infrun_debug ("[%s] hit step over single-step breakpoint of "
			"[%s]\n",
			target_ptid_to_string (ecs->ptid),
			target_ptid_to_string (stepper));
	  tc->thread_signal = 0;
	  switch_to_thread (stepper);
	  ecs->ptid = stepper;
	  ecs->event_thread = stepping;
	  stop_pc = thread_pc ();
	  event_keep_going (ecs);
	  return;
	}
    }

  struct inferior *inf = find_inferior_pid (ecs->ptid.pid);
  kez_assert (inf != nullptr);
  if (inf->stop_soon == STOP_SOON_QUIETLY
      || inf->stop_soon == STOP_SOON_QUIETLY_REMOTE)
    {
      infrun_debug ("quietly stopped\n");
      stop_frame_printing = 1;
      stop_waiting (ecs);
      return;
    }
  if (tc->thread_signal == KEZ_SIGNAL_TRAP && quiet_trap_stop)
    {
      infrun_debug ("stopped\n");
      stop_frame_printing = 0;
      stop_waiting (ecs);
      return;
    }
  if (inf->stop_soon == STOP_SOON_QUIETLY_NO_SIGSTOP
      && (tc->thread_signal == 0 || tc->thread_signal == KEZ_SIGNAL_TRAP
	  || tc->thread_signal == KEZ_SIGNAL_STOP))
    {
      stop_frame_printing = 1;
      stop_waiting (ecs);
      tc->thread_signal = 0;
      return;
    }

  if (tc->deferred_step_over)
    {
      tc->deferred_step_over = 0;
      if (tc->thread_signal == KEZ_SIGNAL_TRAP
	  && stop_pc == tc->deferred_step_over_pc
	  && breakpoint_here_p (target_thread_address_space (ecs->ptid),
				stop_pc))
	{
	  /* The breakpoint it had reported already: step over it now.  */
	  infrun_debug ("finishing a step over another thread cut short\n");
	  tc->needs_step_over = 1;
	  tc->thread_signal = 0;
	  event_keep_going (ecs);
	  return;
	}
    }

  tc->needs_step_over = 0;
  free_bpstat_chain (&tc->stop_chain);
  tc->stopped_by_step = 0;
  stop_frame_printing = 1;
  random_signal_stop = 0;

  /* Inlined calls that begin at the pc are hidden until the user steps
     into them, except after a one-instruction step and where no function
     can be inlined.  */
  if (!(tp->step_range_start == 1 && tp->step_range_end == 1)
      && !stop_at_non_inline_function (stop_pc)
      && !(tc->thread_signal == KEZ_SIGNAL_TRAP && tc->trap_expected
	   && stop_at_non_inline_function (tc->resume_pc)))
    skip_inline_frames (ecs->ptid);

  watchpoints_mark_triggered ();
  tc->stop_chain = bpstat_build (target_thread_address_space (ecs->ptid),
				 stop_pc, ecs->ptid, &ecs->ws);
  stop_frame_printing = 1;

  int random_signal
    = !bpstat_explains_signal (tc->stop_chain, tc->thread_signal);
  /* The trap of a breakpoint deleted while this thread ran into it.  */
  if (tc->thread_signal == KEZ_SIGNAL_TRAP && non_stop
      && retiring_breakpoint_here_p (target_thread_address_space (ecs->ptid),
				     stop_pc))
    random_signal = 0;
  if (tc->thread_signal == KEZ_SIGNAL_TRAP
      && (thread_is_stepping (tp) || tc->step_resume_breakpoint != nullptr))
    random_signal = 0;
  if (!random_signal)
    {
      process_event_stop_test (ecs);
      return;
    }

  infrun_debug ("random signal (%s)\n",
		kez_signal_to_symbol_string (tc->thread_signal));
  random_signal_stop = 1;
  if (signal_print_state (tc->thread_signal))
    {
      current_target.to_terminal_ours_for_output (&current_target);
      observer_notify_signal_received (tc->thread_signal);
    }
  if (inf->stop_soon != STOP_SOON_NONE || tp->stop_requested
      || (!inf->detaching && signal_stop_state (tc->thread_signal)))
    {
      stop_waiting (ecs);
      return;
    }
  if (!signal_program_state (tc->thread_signal))
    tc->thread_signal = 0;

  if (stop_pc == tc->resume_pc && tc->trap_expected
      && tc->step_resume_breakpoint == nullptr)
    {
      infrun_debug ("signal arrived while stepping over breakpoint\n");
      insert_hp_step_resume_breakpoint_at_frame (frame_current ());
      tc->step_over_after_step_resume = 1;
      tc->trap_expected = 0;
      if (tc->thread_signal == 0 && switch_back_to_stepped_thread (ecs))
	return;
      event_keep_going (ecs);
      return;
    }
  if (tp->step_range_end != 0 && tc->thread_signal != 0
      && thread_step_range_contains (stop_pc, tp)
      && frame_id_eq (get_frame_id (frame_current ()), tc->step_origin_frame)
      && tc->step_resume_breakpoint == nullptr)
    {
      infrun_debug ("signal may take us out of single-step range\n");
      insert_hp_step_resume_breakpoint_at_frame (frame_current ());
      tc->trap_expected = 0;
      event_keep_going (ecs);
      return;
    }
  /* A signal the program is to see is delivered by the event thread's
     own resumption.  */
  if (tc->thread_signal == 0 && switch_back_to_stepped_thread (ecs))
    return;
  if (tc->thread_signal != 0 && pass_signal_to_stepped_thread (ecs))
    return;
  infrun_debug ("random signal, keep going\n");
  event_keep_going (ecs);
}

/* The thread of a fork event was stepping over a breakpoint through the
   scratch pad: it finished the instruction.  The child (of a fork: a copy
   of the parent's memory) gets the pad's own bytes back and the parent's
   corrected pc.  */
static void
fork_event_displaced_finish (struct event_context *ecs)
{
  struct displaced_step_inferior_state *state
    = displaced_state_of (ecs->ptid.pid);
  if (state == nullptr || !thread_id_equal (state->step_ptid, ecs->ptid))
    return;
  struct ptid child = ecs->ws.value.related_pid;
  displaced_step_finish (ecs->ptid, KEZ_SIGNAL_TRAP);
  if (ecs->ws.kind == TARGET_WAITKIND_FORKED)
    displaced_scratch_restore (state, child);
  CORE_ADDR parent_pc = regcache_read_pc (regcache_for_ptid (ecs->ptid));
  struct regcache *child_regcache = regcache_for_ptid (child);
  if (debug_displaced)
    stream_printf (stdlog_stream, "displaced: write child pc from %s to %s\n",
		   hex_text (regcache_read_pc (child_regcache)),
		   hex_text (parent_pc));
  regcache_write_pc (child_regcache, parent_pc);
}

/* Build the event thread's stop chain at stop_pc for the event; whether
   it stops the program.  */
static int
event_stop_chain_build (struct event_context *ecs)
{
  struct thread_run_control *tc = thread_control (ecs->event_thread);
  free_bpstat_chain (&tc->stop_chain);
  tc->stop_chain = bpstat_build (target_thread_address_space (ecs->ptid),
				 stop_pc, ecs->ptid, &ecs->ws);
  return bpstat_causes_stop (tc->stop_chain);
}

/* Make PTID the current and the event thread, in its inferior.  */
static void
event_thread_switch_to (struct event_context *ecs, struct ptid ptid)
{
  switch_to_process_thread (ptid);
  ecs->ptid = inferior_ptid;
  ecs->event_thread = inferior_thread ();
}

/* A fork or vfork: a forked child's copy of the breakpoints is taken
   out of its memory, the event is kept as the thread's pending follow
   and, unless a catchpoint stops, the fork is followed at once and the
   followed side resumed.  Leaves the followed side current.  */
static void
handle_fork_event (struct event_context *ecs)
{
  infrun_debug (ecs->ws.kind == TARGET_WAITKIND_FORKED
		  ? "TARGET_WAITKIND_FORKED\n"
		  : "TARGET_WAITKIND_VFORKED\n");
  fork_event_displaced_finish (ecs);
  event_thread_switch_to (ecs, ecs->ptid);
  struct ptid parent = ecs->ptid;
  struct ptid child = ecs->ws.value.related_pid;
  /* A forked child has a copy of the parent's memory, breakpoints
     included; a vforked one shares the parent's.  */
  if (ecs->ws.kind == TARGET_WAITKIND_FORKED)
    detach_breakpoints (child);
  single_step_breakpoints_end (1);
  struct thread_run_control *tc = thread_control (ecs->event_thread);
  tc->pending_follow = ecs->ws;
  stop_pc = thread_pc ();
  if (event_stop_chain_build (ecs))
    {
      process_event_stop_test (ecs);
      return;
    }
  tc->thread_signal = 0;
  int follow_child = follow_fork_child_p ();
  int should_resume = pending_fork_follow ();
  /* In non-stop mode the branch not followed runs on too.  */
  if (non_stop && !detach_on_fork_p ())
    {
      event_thread_switch_to (ecs, follow_child ? parent : child);
      event_keep_going (ecs);
    }
  if (follow_child && thread_by_ptid (child) != nullptr)
    event_thread_switch_to (ecs, child);
  else
    event_thread_switch_to (ecs, parent);
  if (should_resume)
    event_keep_going (ecs);
  else
    stop_waiting (ecs);
}

/* The program executed a new image: it is followed into the image
   and runs on unless a catchpoint stops.  Frees the event's path
   name.  */
static void
handle_exec_event (struct event_context *ecs)
{
  infrun_debug ("TARGET_WAITKIND_EXECD\n");
  event_thread_switch_to (ecs, ecs->ptid);
  /* The old image is gone, and the single-step breakpoints with it.  */
  single_step_breakpoints_end (0);
  stop_pc = thread_pc ();
  handle_vfork_child_exec_or_exit (1);
  follow_exec (ecs->ws.value.execd_pathname);
  /* With a new inferior the thread's record was made anew.  */
  ecs->event_thread = inferior_thread ();
  int stops = event_stop_chain_build (ecs);
  mem_free (ecs->ws.value.execd_pathname);
  ecs->ws.value.execd_pathname = nullptr;
  last_wait_ws.value.execd_pathname = nullptr;
  if (!stops)
    {
      thread_control (ecs->event_thread)->thread_signal = 0;
      event_keep_going (ecs);
      return;
    }
  process_event_stop_test (ecs);
}

/* The program enters or returns from a system call: it stops when a
   catchpoint catches that call, and runs on otherwise.  */
static void
handle_syscall_event (struct event_context *ecs)
{
  event_thread_switch_to (ecs, ecs->ptid);
  stop_pc = thread_pc ();
  /* No signal comes with the call.  */
  thread_control (ecs->event_thread)->thread_signal = 0;
  int number = ecs->ws.value.syscall_number;
  if (syscall_catch_enabled () && syscall_number_caught (number))
    {
      infrun_debug ("syscall number = '%d'\n", number);
      if (event_stop_chain_build (ecs))
	{
	  process_event_stop_test (ecs);
	  return;
	}
    }
  event_keep_going (ecs);
}

/* Handle one event the target reported, as ECS holds it: records it as
   the last event, fixes the pc of a thread that ran into a breakpoint,
   marks the threads stopped and dispatches on the kind of event.
   Leaves ECS->keep_waiting set when the program was resumed and the
   command goes on; may switch the current thread and inferior.  */
static void
handle_inferior_event (struct event_context *ecs)
{
  /* An interrupt while the event is handled stops the program once it
     runs on (or the command that the handling fails with); the stop the
     event ends in answers it.  */
  struct interrupt_hold
  {
    struct event_context *ecs;
    bool held;
    explicit interrupt_hold (struct event_context *e)
	: ecs (e), held (!non_stop)
    {
      if (!held)
	return;
      /* One taken as the event came in, once the target stopped waiting
	 for the program, is the event's handling's too: it quits nothing
	 the handling does.  */
      if (event_handling_depth++ == 0 && !sync_quit_force_pending
	  && quit_requested ())
	interrupt_held.store (1);
    }
    ~interrupt_hold ()
    {
      if (!held)
	return;
      if (--event_handling_depth == 0
	  && (ecs->keep_waiting || std::uncaught_exceptions () > 0)
	  && interrupt_held.exchange (0))
	quit_flag_set ();
    }
  } hold (ecs);
  if (ecs->ws.kind == TARGET_WAITKIND_IGNORE)
    {
      infrun_debug ("TARGET_WAITKIND_IGNORE\n");
      prepare_to_wait (ecs);
      return;
    }
  last_wait_ptid = ecs->ptid;
  last_wait_ws = ecs->ws;
  call_dummy_stop = STACK_DUMMY_NONE;
  held_step_over_end ();

  if (ecs->ws.kind == TARGET_WAITKIND_NO_RESUMED)
    {
      infrun_debug ("TARGET_WAITKIND_NO_RESUMED\n");
      stop_frame_printing = 0;
      stop_waiting (ecs);
      return;
    }

  if (ecs->ws.kind != TARGET_WAITKIND_EXITED
      && ecs->ws.kind != TARGET_WAITKIND_SIGNALLED)
    {
      ecs->event_thread = thread_by_ptid (ecs->ptid);
      if (ecs->event_thread == nullptr)
	ecs->event_thread = thread_add (ecs->ptid);
      thread_control (ecs->event_thread)->range_step_ok = 0;
      /* All-stop: another thread's event ends the step over a breakpoint
	 that a thread had started; it finishes that step when it next
	 runs into the breakpoint.  */
      for (struct thread_record *t = non_stop ? nullptr : thread_list;
	   t != nullptr && ecs->ws.kind != TARGET_WAITKIND_SPURIOUS;
	   t = t->next)
	{
	  if (t == ecs->event_thread || t->state == THREAD_EXITED
	      || t->control == nullptr || !t->control->trap_expected)
	    continue;
	  t->control->trap_expected = 0;
	  /* One in the scratch pad comes back to the program first; past
	     its breakpoint, it has nothing left to step over.  */
	  CORE_ADDR home = t->control->resume_pc;
	  if (displaced_step_thread_in_pad (t->ptid)
	      && !displaced_step_abandon (t->ptid, &home))
	    continue;
	  t->control->deferred_step_over = 1;
	  t->control->deferred_step_over_pc = home;
	}
    }

  /* A thread back from the scratch pad stands where the instruction
     left it in the program before anything reads its pc; its trap is
     the step's, also when the breakpoint (still in) sits just before
     that place.  */
  int from_pad = ecs->ws.kind == TARGET_WAITKIND_STOPPED
		 && displaced_step_thread_in_pad (ecs->ptid);
  if (ecs->ws.kind == TARGET_WAITKIND_STOPPED)
    displaced_step_finish (ecs->ptid, ecs->ws.value.sig);

  /* Back the pc up over a breakpoint instruction the thread executed.  */
  if (ecs->ws.kind == TARGET_WAITKIND_STOPPED && !from_pad
      && ecs->ws.value.sig == KEZ_SIGNAL_TRAP)
    {
      struct ptid saved = inferior_ptid;
      inferior_ptid = ecs->ptid;
      struct regcache *regcache = current_thread_regcache ();
      struct kezarch *arch = regcache_arch_of (regcache);
      CORE_ADDR decr
	= current_target.to_decr_pc_after_break (&current_target, arch);
      if (decr != 0)
	{
	  CORE_ADDR pc = regcache_read_pc (regcache);
	  CORE_ADDR bp_addr = pc - decr;
	  struct thread_record *tp = ecs->event_thread;
	  struct address_space *aspace = regcache_address_space (regcache);
	  /* Another thread may have hit the breakpoint the resumed thread
	     steps over before it was taken out: its report arrives only
	     now, while the breakpoint is out.  */
	  int hit_here
	    = software_breakpoint_inserted_at (aspace, bp_addr)
	      || (step_over_address_is (aspace, bp_addr)
		  && !thread_control (tp)->trap_expected)
	      || (non_stop && retiring_breakpoint_here_p (aspace, bp_addr));
	  if (hit_here
	      && (singlestep_breakpoints_inserted_p
		  || !thread_id_equal (ecs->ptid, saved)
		  || !thread_is_stepping (tp)
		  || thread_control (tp)->resume_pc == bp_addr))
	    regcache_write_pc (regcache, bp_addr);
	}
      inferior_ptid = saved;
    }

  reinit_frame_cache ();
  breakpoint_retire_locations ();

  if (ecs->ws.kind == TARGET_WAITKIND_STOPPED
      && (ecs->ws.value.sig == KEZ_SIGNAL_ILL
	  || ecs->ws.value.sig == KEZ_SIGNAL_SEGV
	  || ecs->ws.value.sig == KEZ_SIGNAL_EMT))
    {
      struct ptid saved = inferior_ptid;
      inferior_ptid = ecs->ptid;
      struct regcache *regcache = current_thread_regcache ();
      if (breakpoint_inserted_here_p (regcache_address_space (regcache),
				      regcache_read_pc (regcache)))
	{
	  infrun_debug ("Treating signal as SIGTRAP\n");
	  ecs->ws.value.sig = KEZ_SIGNAL_TRAP;
	}
      inferior_ptid = saved;
    }

  /* In non-stop mode only the event thread stopped.  */
  if (ecs->ws.kind != TARGET_WAITKIND_EXITED
      && ecs->ws.kind != TARGET_WAITKIND_SIGNALLED)
    set_executing (non_stop ? ecs->ptid : all_threads_ptid, 0);
  wait_ptid = all_threads_ptid;

  switch (ecs->ws.kind)
    {
    case TARGET_WAITKIND_EXITED:
    case TARGET_WAITKIND_SIGNALLED:
      {
	struct inferior *inf = find_inferior_pid (ecs->ptid.pid);
	if (inf != nullptr)
	  {
	    if (inf != inferior_current ())
	      {
		set_current_inferior (inf);
		set_current_program_space (inf->pspace);
	      }
	    handle_vfork_child_exec_or_exit (0);
	  }
	target_terminal_ours ();
	internalvar_clear (internalvar_lookup_or_create ("_exitcode"));
	internalvar_clear (internalvar_lookup_or_create ("_exitsignal"));
	if (ecs->ws.kind == TARGET_WAITKIND_EXITED)
	  {
	    infrun_debug ("TARGET_WAITKIND_EXITED\n");
	    internalvar_set_integer (
	      internalvar_lookup_or_create ("_exitcode"),
	      ecs->ws.value.integer);
	    inferior_current ()->has_exit_code = 1;
	    inferior_current ()->exit_code = ecs->ws.value.integer;
	    child_exit_code = ecs->ws.value.integer;
	    observer_notify_exited (ecs->ws.value.integer);
	  }
	else
	  {
	    infrun_debug ("TARGET_WAITKIND_SIGNALLED\n");
	    int hostsig = signal_has_host_equivalent (ecs->ws.value.sig)
			    ? signal_to_host_checked (ecs->ws.value.sig)
			    : 0;
	    if (hostsig != 0)
	      internalvar_set_integer (
		internalvar_lookup_or_create ("_exitsignal"), hostsig);
	    observer_notify_signal_exited (ecs->ws.value.sig);
	  }
	stream_flush (stdout_stream);
	target_mourn_inferior ();
	single_step_breakpoints_end (0);
	stop_frame_printing = 0;
	stop_waiting (ecs);
	return;
      }
    case TARGET_WAITKIND_STOPPED:
      handle_signal_stop (ecs);
      return;
    case TARGET_WAITKIND_LOADED:
      {
	if (!thread_id_equal (ecs->ptid, inferior_ptid))
	  switch_to_thread (ecs->ptid);
	struct inferior *inf = inferior_current ();
	if (inf->stop_soon == STOP_SOON_QUIETLY_REMOTE
	    || inf->stop_soon == STOP_SOON_QUIETLY_NO_SIGSTOP)
	  {
	    infrun_debug ("quietly stopped\n");
	    stop_waiting (ecs);
	    return;
	  }
	if (inf->stop_soon == STOP_SOON_NONE)
	  {
	    /* The library list changed: read the new libraries' symbols
	       and re-set the breakpoints that wait for them.  */
	    solib_event_handle ();
	    stop_pc = thread_pc ();
	    /* Library catchpoints look at what the event added or
	       removed.  */
	    struct thread_run_control *tc = thread_control (ecs->event_thread);
	    free_bpstat_chain (&tc->stop_chain);
	    tc->stop_chain
	      = bpstat_build (target_thread_address_space (ecs->ptid), stop_pc,
			      ecs->ptid, &ecs->ws);
	    if (bpstat_causes_stop (tc->stop_chain))
	      {
		tc->thread_signal = 0;
		stop_frame_printing = 1;
		stop_waiting (ecs);
		return;
	      }
	    free_bpstat_chain (&tc->stop_chain);
	    if (stop_on_solib_events)
	      {
		thread_control (ecs->event_thread)->thread_signal = 0;
		stop_frame_printing = 1;
		stop_waiting (ecs);
		return;
	      }
	    insert_breakpoints ();
	  }
	resume (0, 0);
	prepare_to_wait (ecs);
	return;
      }
    case TARGET_WAITKIND_SPURIOUS:
      {
	/* A step over a breakpoint goes on alone.  In all-stop, an event
	   that ends nothing (a new thread's creation, say) leaves a step
	   in progress too: the stepping thread goes on stepping, with the
	   others (the new one among them) running.  */
	struct thread_record *stepper = nullptr;
	for (struct thread_record *t = thread_list; t != nullptr; t = t->next)
	  if (t->state != THREAD_EXITED && t->control != nullptr
	      && t->control->trap_expected)
	    stepper = t;
	for (struct thread_record *t = non_stop ? nullptr : thread_list;
	     t != nullptr && stepper == nullptr; t = t->next)
	  if (t->state != THREAD_EXITED && t->control != nullptr
	      && thread_is_stepping (t))
	    {
	      stepper = t;
	      /* Its step may have been taken meanwhile, out of the range.  */
	      t->control->range_step_ok = 0;
	    }
	struct ptid resumed = stepper != nullptr ? stepper->ptid : ecs->ptid;
	if (!thread_id_equal (resumed, inferior_ptid))
	  switch_to_thread (resumed);
	resume (stepper != nullptr, 0);
	prepare_to_wait (ecs);
	return;
      }
    case TARGET_WAITKIND_FORKED:
    case TARGET_WAITKIND_VFORKED:
      handle_fork_event (ecs);
      return;
    case TARGET_WAITKIND_EXECD:
      handle_exec_event (ecs);
      return;
    case TARGET_WAITKIND_SYSCALL_ENTRY:
    case TARGET_WAITKIND_SYSCALL_RETURN:
      handle_syscall_event (ecs);
      return;
    case TARGET_WAITKIND_VFORK_DONE:
      {
	infrun_debug ("TARGET_WAITKIND_VFORK_DONE\n");
	event_thread_switch_to (ecs, ecs->ptid);
	struct inferior *inf = inferior_current ();
	inf->waiting_for_vfork_done = 0;
	inf->pspace->breakpoints_not_allowed = 0;
	thread_control (ecs->event_thread)->thread_signal = 0;
	event_keep_going (ecs);
	return;
      }
    case TARGET_WAITKIND_NO_HISTORY:
      if (!thread_id_equal (ecs->ptid, inferior_ptid))
	switch_to_thread (ecs->ptid);
      single_step_breakpoints_end (1);
      stop_pc = thread_pc ();
      observer_notify_no_history ();
      stop_waiting (ecs);
      return;
    default:
      if (!thread_id_equal (ecs->ptid, inferior_ptid))
	switch_to_thread (ecs->ptid);
      stop_pc = thread_pc ();
      thread_control (ecs->event_thread)->thread_signal = 0;
      event_keep_going (ecs);
      return;
    }
}

/* Before the current process is detached, tell the target which signals
   the program may have, undo the calls into it that were abandoned, and
   let a displaced step it has in progress finish, handling the events
   that come meanwhile, so that no thread is left running from the
   scratch pad or into a dummy frame.  Errors, and the program stopping or
   exiting on the way, are raised.  */
void
detach_prepare (void)
{
  int pid = inferior_ptid.pid;
  /* The target gives the program the signal it stopped with as it lets
     it go when the table passes that signal on: it needs the table as it
     stands, whatever it was told before.  */
  target_program_signals (KEZ_SIGNAL_COUNT, signal_program);
  dummy_frames_undo (pid);
  struct displaced_step_inferior_state *state = displaced_state_of (pid);
  if (state == nullptr || thread_id_equal (state->step_ptid, null_ptid))
    return;
  if (debug_infrun)
    stream_puts ("displaced-stepping in-process while detaching",
		 stdlog_stream);
  struct inferior *inf = inferior_current ();
  int old_detaching = inf->detaching;
  inf->detaching = 1;
  struct ptid process = { pid, 0, 0 };
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    while (!thread_id_equal (state->step_ptid, null_ptid))
      {
	struct event_context ecs_storage;
	struct event_context *ecs = &ecs_storage;
	memset (ecs, 0, sizeof *ecs);
	target_dcache_invalidate_current ();
	ecs->ptid = target_wait (process, &ecs->ws, 0);
	if (debug_infrun)
	  {
	    char *text = waitstatus_text (&ecs->ws);
	    infrun_debug ("target_wait (%d, status) = %d [%s], %s\n", pid,
			  ecs->ptid.pid, target_ptid_to_string (ecs->ptid),
			  text);
	    mem_free (text);
	  }
	struct exception_record hrec;
	catch_exceptions_run (&hrec, EXC_MASK_ALL,
			      [&] () { handle_inferior_event (ecs); });
	if (hrec.reason != 0)
	  {
	    finish_thread_state (all_threads_ptid);
	    exception_raise (hrec);
	  }
	if (!ecs->keep_waiting)
	  raise_error ("Program exited while detaching");
	/* The process may be gone with its state.  */
	state = displaced_state_of (pid);
	if (state == nullptr)
	  break;
      }
  });
  inf = find_inferior_pid (pid);
  if (inf != nullptr)
    inf->detaching = old_detaching;
  if (rec.reason != 0)
    exception_raise (rec);
}

/* Delete the step-resume breakpoints left over when a command ends.  */
static void
step_resume_delete_stale (void)
{
  if (!target_any_has_execution_for (inferior_ptid)
      || thread_id_equal (inferior_ptid, null_ptid))
    return;
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if (tp->state != THREAD_EXITED && tp->control != nullptr
	&& (!non_stop || thread_id_equal (tp->ptid, inferior_ptid)))
      {
	delete_step_resume_breakpoint (tp->control);
	if (tp->control->exception_resume_breakpoint != nullptr)
	  {
	    struct breakpoint *b = tp->control->exception_resume_breakpoint;
	    tp->control->exception_resume_breakpoint = nullptr;
	    delete_breakpoint (b);
	  }
      }
}

/* The result of one target wait, on the run-control trace.  */
static void
wait_result_trace (struct event_context *ecs)
{
  if (!debug_infrun)
    return;
  char *text = waitstatus_text (&ecs->ws);
  std::string line = string_printf ("infrun: target_wait (%d", wait_ptid.pid);
  if (wait_ptid.pid != -1)
    line += string_printf (" [%s]", target_ptid_to_string (wait_ptid));
  line += ", status) =\n";
  line += string_printf ("infrun:   %d [%s],\n", ecs->ptid.pid,
			 target_ptid_to_string (ecs->ptid));
  line += string_printf ("infrun:   %s\n", text);
  mem_free (text);
  stream_puts (line.c_str (), stdlog_stream);
}

/* Wait for the program's events and handle each until one ends the
   command.  On an error the threads the user sees are marked with
   their executing state before it is raised; stale step-resume
   breakpoints are deleted either way.  */
void
wait_for_inferior (void)
{
  struct event_context ecs_storage;
  struct event_context *ecs = &ecs_storage;
  struct exception_record rec;
  struct ptid all = all_threads_ptid;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    /* An error leaves every thread the user sees in the state it is
       executing in.  */
    struct cleanup *finish = cleanup_push (finish_thread_state_cleanup, &all);
    do
      {
	memset (ecs, 0, sizeof *ecs);
	target_dcache_invalidate_current ();
	ecs->ptid = target_wait (wait_ptid, &ecs->ws, 0);
	wait_result_trace (ecs);
	handle_inferior_event (ecs);
      }
    while (ecs->keep_waiting);
    cleanup_discard_to (finish);
  });
  step_resume_delete_stale ();
  if (rec.reason != 0)
    exception_raise (rec);
}

/* Finish a stop for the user: announce a thread switch, take the
   breakpoints out unless they are kept in, give the terminal back, run the
   stop hook, print where the program stopped (not within a step with a
   count), save the registers a "finish" reports, pop a returned call's
   dummy frame, notify the normal-stop observers and delete the
   breakpoints meant to go at this stop.  */
void
normal_stop (void)
{
  /* One stop answers the interrupts that came while it was made and while
     it is reported (all-stop): none of them cuts the report short, nor
     stops the program again once it runs.  The stop hook alone can be
     interrupted.  */
  std::optional<stop_report_guard> reporting;
  if (!non_stop)
    {
      reporting.emplace ();
      interrupt_held.store (0);
      if (!sync_quit_force_pending)
	quit_flag_clear ();
    }
  struct ptid last;
  struct target_waitstatus ws;
  last_wait_status_get (&last, &ws);
  int exited = ws.kind == TARGET_WAITKIND_EXITED
	       || ws.kind == TARGET_WAITKIND_SIGNALLED;
  int has_execution = target_any_has_execution_for (inferior_ptid)
		      && !thread_id_equal (inferior_ptid, null_ptid);

  /* The threads the user sees take their executing state, also when an
     error ends the stop early.  */
  struct ptid finish_ptid = null_ptid;
  if (has_execution && !non_stop)
    finish_ptid = all_threads_ptid;
  else if (has_execution && !exited && ws.kind != TARGET_WAITKIND_NO_RESUMED)
    finish_ptid = inferior_ptid;
  struct cleanup *finish_mark
    = thread_id_equal (finish_ptid, null_ptid)
	? nullptr
	: cleanup_push (finish_thread_state_cleanup, &finish_ptid);

  if (!non_stop && !thread_id_equal (inferior_ptid, announced_ptid)
      && has_execution && !exited && ws.kind != TARGET_WAITKIND_NO_RESUMED)
    {
      current_target.to_terminal_ours_for_output (&current_target);
      stdout_printf ("[Switching to %s]\n",
		     target_ptid_to_string (inferior_ptid));
      announced_ptid = inferior_ptid;
      annotate_thread_changed ();
    }
  if (ws.kind == TARGET_WAITKIND_NO_RESUMED)
    stdout_printf ("No unwaited-for children left.\n");

  if (has_execution && !breakpoints_always_inserted_mode ()
      && remove_breakpoints () != 0)
    stdout_printf ("Cannot remove breakpoints because program is no longer "
		   "writable.\nFurther execution is probably impossible.\n");

  target_terminal_ours ();
  stdin_async_enable ();
  /* Listing starts from where the program stopped, unless a call the
     debugger made has just returned.  */
  if (frames_available () && call_dummy_stop == STACK_DUMMY_NONE)
    source_position_from_frame (frame_current ());
  if (finish_mark != nullptr)
    cleanup_run_to (finish_mark);
  if (stop_command_hook_target != nullptr
      && stop_command_hook_target->prehook != nullptr)
    {
      reporting.reset ();
      catch_errors_call (
	[] (void *) -> int {
	  command_pre_hook_run (stop_command_hook_target);
	  return 0;
	},
	nullptr, "Error while running hook_stop:\n", EXC_MASK_ALL);
      if (!non_stop)
	{
	  reporting.emplace ();
	  if (!sync_quit_force_pending)
	    quit_flag_clear ();
	}
    }

  struct thread_run_control *tc = has_execution ? current_control () : nullptr;
  /* In the middle of a step command with a count, only the last step
     shows where it stopped.  */
  int mid_multi_step
    = has_execution && !exited && tc->multi_step && tc->stopped_by_step;
  if (has_execution && target_any_has_stack () && !exited && !mid_multi_step
      && ws.kind != TARGET_WAITKIND_NO_RESUMED)
    {
      if (call_dummy_stop == STACK_DUMMY_NONE)
	{
	  frame_select (frame_current ());
	  if (stop_frame_printing && !batch_silent)
	    stop_event_print ();
	}
      if (tc->finish_pending)
	{
	  if (finish_registers != nullptr)
	    regcache_release (finish_registers);
	  finish_registers = regcache_clone (current_thread_regcache ());
	}
      /* A call made by the debugger returned: its dummy frame goes and
	 the caller's registers come back.  */
      if (call_dummy_stop == STACK_DUMMY_REACHED)
	{
	  struct frame_id id = get_frame_id (frame_current ());
	  if (dummy_frame_present (id))
	    {
	      dummy_frame_pop (id);
	      frame_select (frame_current ());
	    }
	}
    }

  annotate_stopped ();
  /* A "finish" that stopped at a breakpoint tells of the stop itself once
     it has printed the value returned, so that the report includes it.  */
  if (!(has_execution && !exited && finish_reports_stop (tc)))
    observer_notify_normal_stop (tc != nullptr ? tc->stop_chain : nullptr,
				 stop_frame_printing);
  if (has_execution && !exited)
    breakpoint_auto_delete (tc->stop_chain);
  inferiors_prune ();
}

void (*foreground_wait_begin_hook) (void);

/* Wait in the foreground for the stop of the program just resumed and
   report it.  On an asynchronous target the console's input is held
   meanwhile; an error gives it back and is raised.  In non-stop mode
   the current thread is restored afterwards.  */
void
execution_wait_foreground (void)
{
  std::optional<current_thread_restorer> restore;
  if (non_stop)
    restore.emplace ();
  int saved_sync = sync_execution;
  /* On an asynchronous target the console's input is held while the
     program runs for the command; the stop gives it back, and so does a
     failure on the way.  */
  if (target_can_async_p ())
    {
      sync_execution = 1;
      if (foreground_wait_begin_hook != nullptr)
	foreground_wait_begin_hook ();
    }
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [] () {
    wait_for_inferior ();
    normal_stop ();
  });
  sync_execution = saved_sync;
  if (rec.reason != 0)
    {
      stdin_async_enable ();
      exception_raise (rec);
    }
}

/* In all-stop mode nothing runs once a stop is handled: the event loop
   stops listening to the target until the next background command, so
   that stray output of the target is not taken for an event.  */
static void
all_stop_events_ignore (void)
{
  if (!non_stop && target_can_async_p ())
    target_async (nullptr, nullptr);
}

/* Handle one event an asynchronous target has ready: whether there was
   one.  */
static int
target_event_fetch (void)
{
  struct event_context ecs_storage;
  struct event_context *ecs = &ecs_storage;
  memset (ecs, 0, sizeof *ecs);
  std::optional<current_thread_restorer> restore;
  if (non_stop)
    restore.emplace ();
  target_dcache_invalidate_current ();
  ecs->ptid = target_wait (wait_ptid, &ecs->ws, TARGET_WNOHANG);
  if (ecs->ws.kind == TARGET_WAITKIND_IGNORE)
    return 0;
  wait_result_trace (ecs);
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL,
			[&] () { handle_inferior_event (ecs); });
  if (rec.reason != 0)
    {
      all_stop_events_ignore ();
      finish_thread_state (non_stop ? ecs->ptid : all_threads_ptid);
      stop_actions_clear ();
      thread_continuations_run_all (1);
      run_all_thread_continuations (1);
      exception_raise (rec);
    }
  if (ecs->keep_waiting)
    return 1;
  all_stop_events_ignore ();
  step_resume_delete_stale ();
  struct inferior *inf = find_inferior_pid (ecs->ptid.pid);
  if (inf == nullptr || inf->stop_soon == STOP_SOON_NONE)
    normal_stop ();
  /* What the command left to do after the stop: the next step of a step
     command with a count, or the command's end.  */
  int exited = ecs->ws.kind == TARGET_WAITKIND_EXITED
	       || ecs->ws.kind == TARGET_WAITKIND_SIGNALLED
	       || ecs->ws.kind == TARGET_WAITKIND_NO_RESUMED;
  struct thread_record *tp
    = !exited && !thread_id_equal (inferior_ptid, null_ptid)
	? thread_by_ptid (inferior_ptid)
	: nullptr;
  int step_continues = 0;
  if (tp != nullptr && tp->state != THREAD_EXITED)
    {
      struct thread_run_control *tc = thread_control (tp);
      step_continues = tc->multi_step && tc->stopped_by_step;
      run_intermediate_continuations_of_thread (tp, 0);
      if (!step_continues)
	run_continuations_of_thread (tp, 0);
    }
  else
    {
      thread_continuations_run_all (0);
      run_all_thread_continuations (0);
    }
  if (!step_continues && exec_done_display
      && (thread_id_equal (inferior_ptid, null_ptid)
	  || !is_running (inferior_ptid)))
    stdout_printf ("completed.\n");
  return 1;
}

/* The event loop's handler of inferior events.  */
void
inferior_event_callback (int event_type, void *)
{
  if (event_type != 0)
    {
      stdout_printf ("Event type not recognized.\n");
      return;
    }
  while (target_event_fetch ())
    ;
}

void
inferior_events_process_pending (void)
{
  while (non_stop && !thread_id_equal (inferior_ptid, null_ptid)
	 && target_any_has_execution_for (inferior_ptid)
	 && target_event_fetch ())
    ;
}

/* ------------------------------------------------------------------ */
/* Stepping commands.  */

CORE_ADDR
skip_prologue_of (CORE_ADDR func_start)
{
  struct kezarch *arch = current_arch ();
  CORE_ADDR pc = prologue_end_by_line_table (arch, func_start);
  if (pc != 0 && pc != func_start)
    return pc;
  return kezarch_skip_prologue (arch, func_start);
}

/* Start one step of a step command of COUNT steps (nothing when COUNT
   is not positive): over calls when SKIP_CALLS, one instruction when
   SINGLE_INST, else to the end of the current line (of the function
   without line information, or one instruction in "step-mode").  A
   hidden inlined call at the pc is entered without running.  */
void
step_command_once (int skip_calls, int single_inst, int count)
{
  if (count <= 0)
    return;
  proceed_status_clear ();
  struct thread_record *tp = inferior_thread ();
  struct thread_run_control *tc = thread_control (tp);
  /* A step goes on from where the thread is, its innermost frame,
     whichever frame the user looked at.  */
  struct stack_frame *frame = frame_current ();
  frame_select (frame);
  CORE_ADDR pc = 0;
  get_frame_pc_if_available (frame, &pc);
  struct symtab_and_line sal = find_pc_line (pc, 0);
  step_info_set (tp, frame, sal);

  if (!single_inst && !skip_calls && inline_skipped_frames (inferior_ptid) > 0)
    {
      /* Stepping into a hidden inlined call runs no code: the call is
	 shown and the command is done.  */
      set_running (inferior_ptid, 1);
      step_into_inline_frame (inferior_ptid);
      tc->stopped_by_step = 1;
      tc->multi_step = count > 1;
      if (count == 1)
	normal_stop ();
      return;
    }
  if (!single_inst)
    {
      CORE_ADDR line_start, line_end;
      if (pc_line_range (pc, &line_start, &line_end) && line_end != 0)
	{
	  tp->step_range_start = line_start;
	  tp->step_range_end = line_end;
	  tc->range_step_ok = 1;
	}
      else if (step_mode)
	{
	  tp->step_range_start = tp->step_range_end = 1;
	  tc->range_step_ok = 0;
	}
      else
	{
	  const char *name = nullptr;
	  CORE_ADDR start, end;
	  if (!pc_function_bounds (pc, &name, &start, &end))
	    raise_error ("Cannot find bounds of current function");
	  current_target.to_terminal_ours_for_output (&current_target);
	  stdout_printf ("Single stepping until exit from function %s,\nwhich "
			 "has no line number information.\n",
			 name != nullptr ? name : "??");
	  tp->step_range_start = start;
	  tp->step_range_end = end;
	}
    }
  else
    {
      tp->step_range_start = tp->step_range_end = 1;
      tc->call_stepping = CALLS_STEP_INTO;
    }
  if (skip_calls)
    tc->call_stepping = CALLS_STEP_OVER;
  tc->multi_step = count > 1;
  if (!single_inst)
    {
      delete_longjmp_breakpoints_of_thread (tp->num);
      arm_longjmp_breakpoints (tp->num, frame_stack_ident (frame));
    }
  proceed ((CORE_ADDR) -1, KEZ_SIGNAL_DEFAULT_SIGNAL, 1);
}

/* ------------------------------------------------------------------ */
/* Settings and start-up.  */

static void
show_follow_fork_mode_string (struct ui_file *file, int,
			      struct cmd_list_element *, const char *value)
{
  stream_printf (file,
		 "Debugger response to a program call of fork or "
		 "vfork is \"%s\".\n",
		 value);
}

static void
show_detach_fork (struct ui_file *file, int, struct cmd_list_element *,
		  const char *value)
{
  stream_printf (file, "Whether kez will detach the child of a fork is %s.\n",
		 value);
}

static void
show_follow_exec_mode_string (struct ui_file *file, int,
			      struct cmd_list_element *, const char *value)
{
  stream_printf (file, "Follow exec mode is \"%s\".\n", value);
}

static void
show_step_mode (struct ui_file *file, int, struct cmd_list_element *,
		const char *value)
{
  stream_printf (file, "Mode of the step operation is %s.\n", value);
}

static void
show_debug_infrun (struct ui_file *file, int, struct cmd_list_element *,
		   const char *value)
{
  stream_printf (file, "Inferior debugging is %s.\n", value);
}

static void
show_non_stop (struct ui_file *file, int, struct cmd_list_element *,
	       const char *value)
{
  stream_printf (file, "Controlling the inferior in non-stop mode is %s.\n",
		 value);
}

static int non_stop_1 = 0;

/* "disable-randomization", "stop-on-solib-events" and
   "exec-direction".  */
int disable_randomization = 1;

static void
set_disable_randomization (char *, int, struct cmd_list_element *)
{
  if (!target_supports_disable_randomization ())
    raise_error ("Disabling randomization of debuggee's virtual address "
		 "space is unsupported on\nthis platform.");
}

static void
show_disable_randomization (struct ui_file *file, int,
			    struct cmd_list_element *, const char *value)
{
  if (target_supports_disable_randomization ())
    stream_printf (file,
		   "Disabling randomization of debuggee's virtual "
		   "address space is %s.\n",
		   value);
  else
    stream_puts ("Disabling randomization of debuggee's virtual address "
		 "space is unsupported on\nthis platform.\n",
		 file);
}

/* Whether the program stops at them may change how the library layer
   watches for library events.  */
static void
set_stop_on_solib_events (char *, int, struct cmd_list_element *)
{
  solib_update_breakpoints ();
}

static void
show_stop_on_solib_events (struct ui_file *file, int,
			   struct cmd_list_element *, const char *value)
{
  stream_printf (file, "Stopping for shared library events is %s.\n", value);
}

static void
set_exec_direction (char *, int, struct cmd_list_element *)
{
  if (exec_direction == exec_reverse
      && !current_target.to_can_execute_reverse (&current_target))
    {
      exec_direction = exec_forward;
      raise_error ("Target does not support this operation.");
    }
}

static void
show_exec_direction (struct ui_file *file, int, struct cmd_list_element *,
		     const char *)
{
  stream_puts (exec_direction == exec_forward ? "Forward.\n" : "Reverse.\n",
	       file);
}

static void
set_schedlock (char *, int, struct cmd_list_element *)
{
  if (!current_target.to_has_thread_control)
    {
      scheduler_mode = schedlock_off;
      raise_error ("Target '%s' cannot support this command.",
		   target_shortname_current ());
    }
}

static void
show_scheduler_mode (struct ui_file *file, int, struct cmd_list_element *,
		     const char *value)
{
  stream_printf (file,
		 "Mode for locking scheduler during execution is "
		 "\"%s\".\n",
		 value);
}

static void
show_schedule_multiple (struct ui_file *file, int, struct cmd_list_element *,
			const char *value)
{
  stream_printf (file,
		 "Resuming the execution of threads of all processes "
		 "is %s.\n",
		 value);
}

/* A setting that cannot change while the program runs: refused then,
   with *WANTED (what the user set) back at CURRENT.  */
static void
refuse_while_running (int *wanted, int current)
{
  if (target_any_has_execution_for (inferior_ptid)
      && !thread_id_equal (inferior_ptid, null_ptid))
    {
      *wanted = current;
      raise_error ("Cannot change this setting while the inferior is "
		   "running.");
    }
}

static void
set_non_stop (char *, int, struct cmd_list_element *)
{
  refuse_while_running (&non_stop_1, non_stop);
  non_stop = non_stop_1;
}

/* "set observer": refused while the program runs.  On, nothing may
   write registers or memory, insert breakpoints or tracepoints (fast
   ones apart) or stop threads; pagination goes off and non-stop mode
   on.  Off allows them all again, leaving non-stop mode and pagination
   as they are.  */
static void
set_observer_mode (char *, int from_tty, struct cmd_list_element *)
{
  refuse_while_running (&observer_mode_1, observer_mode);
  observer_mode = observer_mode_1;
  may_write_registers = !observer_mode;
  may_write_memory = !observer_mode;
  may_insert_breakpoints = !observer_mode;
  may_insert_tracepoints = !observer_mode;
  may_stop = !observer_mode;
  if (observer_mode)
    {
      /* Fast tracepoints disturb the program least: they stay allowed.
	 Stopping one thread must not stop the others.  */
      may_insert_fast_tracepoints = 1;
      pagination_enabled = 0;
      non_stop = non_stop_1 = 1;
    }
  target_permissions_update ();
  if (from_tty)
    stdout_printf ("Observer mode is now %s.\n", observer_mode ? "on" : "off");
}

static void
show_observer_mode (struct ui_file *file, int, struct cmd_list_element *,
		    const char *value)
{
  stream_printf (file, "Observer mode is %s.\n", value);
}

/* "$_siginfo": the signal information of the selected thread, read
   from and written to the target's signal-information object.  */

static void
siginfo_thread_check (void)
{
  if (thread_id_equal (inferior_ptid, null_ptid))
    raise_error ("No thread selected.");
  if (is_exited (inferior_ptid))
    raise_error ("The current thread has terminated");
  if (is_executing (inferior_ptid))
    raise_error ("Selected thread is running.");
}

static void
siginfo_value_read (struct value *v)
{
  siginfo_thread_check ();
  struct type *type = value_type (v);
  LONGEST got = target_read_whole (&current_target, TARGET_OBJECT_SIGINFO,
				   nullptr, value_contents_raw_ptr (v),
				   value_offset (v), TYPE_LENGTH (type));
  if (got != (LONGEST) TYPE_LENGTH (type))
    raise_error ("Unable to read siginfo");
}

static void
siginfo_value_write (struct value *toval, struct value *fromval)
{
  siginfo_thread_check ();
  struct type *type = value_type (fromval);
  LONGEST put = target_write_whole (&current_target, TARGET_OBJECT_SIGINFO,
				    nullptr, value_contents_fetched (fromval),
				    value_offset (toval), TYPE_LENGTH (type));
  if (put != (LONGEST) TYPE_LENGTH (type))
    raise_error ("Unable to write siginfo");
}

static const struct computed_location_ops siginfo_value_funcs = {
  siginfo_value_read,
  siginfo_value_write,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
};

static struct value *
siginfo_make_value (struct kezarch *arch, struct internalvar *, void *)
{
  if (target_any_has_stack () && !thread_id_equal (inferior_ptid, null_ptid)
      && kezarch_get_siginfo_type_p (arch))
    return value_new_computed (kezarch_get_siginfo_type (arch),
			       &siginfo_value_funcs, nullptr);
  return value_new (builtin_type (arch)->void_type);
}

static const struct internalvar_compute_ops siginfo_funcs = {
  siginfo_make_value,
  nullptr,
  nullptr,
};

/* Reset the signal tables and the last event, register the commands
   and settings of run control, and attach the displaced-stepping
   queues to the thread and inferior observers.  */
void
_initialize_infrun (void)
{
  internalvar_lazy_new ("_siginfo", &siginfo_funcs, nullptr);
  signal_table_defaults ();
  inferior_ptid = null_ptid;
  last_wait_ptid = all_threads_ptid;

  install_cmd ("handle", COMMAND_RUNNING, handle_command,
	       "Specify how to handle signals.\nUsage: handle SIGNAL "
	       "[ACTIONS]\nArgs are signals and actions to apply to those "
	       "signals.\nIf no actions are specified, the current settings "
	       "for the specified signals\nwill be displayed instead.\n\n"
	       "Symbolic signals (e.g. SIGSEGV) are recommended but numeric "
	       "signals\nfrom 1-15 are allowed for compatibility with old "
	       "versions of kez.\nNumeric ranges may be specified with the "
	       "form LOW-HIGH (e.g. 1-5).\nThe special arg \"all\" is "
	       "recognized to mean all signals except those\nused by the "
	       "debugger, typically SIGTRAP and SIGINT.\n\nRecognized actions "
	       "include \"stop\", \"nostop\", \"print\", \"noprint\",\n"
	       "\"pass\", \"nopass\", \"ignore\", or \"noignore\".",
	       &top_commands);
  install_info_cmd ("signals", info_signals_command,
		    "What debugger does when program gets various signals.\n"
		    "Specify a signal as argument to print info on that "
		    "signal only.");
  install_info_alias ("handle", "signals", 0);
  if (xdb_mode)
    {
      install_top_cmd ("lz", COMMAND_NONE, info_signals_command,
		       "What debugger does when program gets various "
		       "signals.\nSpecify a signal as argument to print info "
		       "on that signal only.");
      install_top_cmd (
	"z", COMMAND_RUNNING, xdb_handle_command,
	"Specify how to handle a signal.\nArgs are signals "
	"and actions to apply to those signals.\nSymbolic "
	"signals (e.g. SIGSEGV) are recommended but numeric "
	"signals\nfrom 1-15 are allowed for compatibility with "
	"old versions of kez.\nNumeric ranges may be specified "
	"with the form LOW-HIGH (e.g. 1-5).\nThe special arg "
	"\"all\" is recognized to mean all signals except "
	"those\nused by the debugger, typically SIGTRAP and "
	"SIGINT.\nRecognized actions include \"s\" (toggles "
	"between stop and nostop),\n\"r\" (toggles between "
	"print and noprint), \"i\" (toggles between pass and "
	"nopass), \"Q\" (noprint)\nStop means reenter "
	"debugger if this signal happens (implies print).\n"
	"Print means print a message if this signal happens.\n"
	"Pass means let program see this signal; otherwise "
	"program doesn't know.\nIgnore is a synonym for nopass "
	"and noignore is a synonym for pass.\nPass and Stop may "
	"be combined.");
    }
  if (!dbx_mode)
    stop_command_hook_target
      = install_cmd ("stop", COMMAND_OBSCURE, noop_command_handler,
		     "There is no `stop' command, but you can set a hook on "
		     "`stop'.\nThis allows you to set a list of commands to "
		     "be run each time execution\nof the program stops.",
		     &top_commands);

  install_setshow_boolean_cmd (
    "step-mode", COMMAND_RUNNING, &step_mode,
    "Set mode of the step operation.", "Show mode of the step operation.",
    "When set, doing a step over a function without "
    "debug line information\nwill stop at the first "
    "instruction of that function. Otherwise, the\n"
    "function is skipped and the step command stops "
    "at a different source line.",
    nullptr, show_step_mode, &set_commands, &show_commands);
  install_setshow_zuinteger_cmd (
    "infrun", COMMAND_MAINTENANCE, &debug_infrun, "Set inferior debugging.",
    "Show inferior debugging.",
    "When non-zero, inferior specific debugging "
    "is enabled.",
    nullptr, show_debug_infrun, &set_debug_commands, &show_debug_commands);
  install_setshow_enum_cmd (
    "scheduler-locking", COMMAND_RUNNING, scheduler_enums, &scheduler_mode,
    "Set mode for locking scheduler during execution.",
    "Show mode for locking scheduler during "
    "execution.",
    "off  == no locking (threads may preempt at any "
    "time)\non   == full locking (no thread except the "
    "current thread may run)\nstep == scheduler locked "
    "during every single-step operation.",
    set_schedlock, show_scheduler_mode, &set_commands, &show_commands);
  install_setshow_enum_cmd (
    "follow-fork-mode", COMMAND_RUNNING, follow_fork_mode_kind_names,
    &follow_fork_mode_string,
    "Set debugger response to a program call of fork "
    "or vfork.",
    "Show debugger response to a program call of fork "
    "or vfork.",
    "A fork or vfork creates a new process.  "
    "follow-fork-mode can be:\n  parent  - the original "
    "process is debugged after a fork\n  child   - the "
    "new process is debugged after a fork\nThe unfollowed "
    "process will continue to run.\nBy default, the "
    "debugger will follow the parent process.",
    nullptr, show_follow_fork_mode_string, &set_commands, &show_commands);
  install_setshow_boolean_cmd (
    "detach-on-fork", COMMAND_RUNNING, &detach_fork,
    "Set whether kez will detach the child of a "
    "fork.",
    "Show whether kez will detach the child of a "
    "fork.",
    "Tells kez whether to detach the child of a fork.", nullptr,
    show_detach_fork, &set_commands, &show_commands);
  install_setshow_enum_cmd (
    "follow-exec-mode", COMMAND_RUNNING, follow_exec_mode_names,
    &follow_exec_mode_string,
    "Set debugger response to a program call of exec.",
    "Show debugger response to a program call of exec.",
    "An exec call replaces the program image of a "
    "process.\n\nfollow-exec-mode can be:\n\n  new - "
    "the debugger creates a new inferior and rebinds the "
    "process\nto this new inferior.  The program the "
    "process was running before\nthe exec call can be "
    "restarted afterwards by restarting the original\n"
    "inferior.\n\n  same - the debugger keeps the process "
    "bound to the same inferior.\nThe new executable "
    "image replaces the previous executable loaded in\n"
    "the inferior.  Restarting the inferior after the "
    "exec call restarts\nthe executable the process was "
    "running after the exec call.\n\nBy default, the "
    "debugger will use the same inferior.",
    nullptr, show_follow_exec_mode_string, &set_commands, &show_commands);
  install_setshow_boolean_cmd (
    "schedule-multiple", COMMAND_RUNNING, &sched_multi,
    "Set mode for resuming threads of all "
    "processes.",
    "Show mode for resuming threads of all "
    "processes.",
    "When on, execution commands (such as "
    "'continue' or 'next') resume all threads of "
    "all processes.  When off (which is the "
    "default), execution commands only resume the "
    "threads of the current process.",
    nullptr, show_schedule_multiple, &set_commands, &show_commands);
  install_setshow_boolean_cmd (
    "disable-randomization", COMMAND_SUPPORT, &disable_randomization,
    "Set disabling of debuggee's virtual address "
    "space randomization.",
    "Show disabling of debuggee's virtual address "
    "space randomization.",
    "When this mode is on (which is the default), "
    "randomization of the virtual\naddress space is "
    "disabled.  Standalone programs run with the "
    "randomization\nenabled by default on some "
    "platforms.",
    set_disable_randomization, show_disable_randomization, &set_commands,
    &show_commands);
  install_setshow_zuinteger_cmd (
    "stop-on-solib-events", COMMAND_RUNNING, &stop_on_solib_events,
    "Set stopping for shared library events.",
    "Show stopping for shared library events.",
    "If nonzero, kez will give control to the user "
    "when the dynamic linker\nnotifies kez of "
    "shared library events.  The most common "
    "event of interest\nto the user would be "
    "loading/unloading of a new library.",
    set_stop_on_solib_events, show_stop_on_solib_events, &set_commands,
    &show_commands);
  install_setshow_enum_cmd (
    "exec-direction", COMMAND_RUNNING, exec_direction_names, &exec_direction,
    "Set direction of execution.\nOptions are "
    "'forward' or 'reverse'.",
    "Show direction of execution (forward/reverse).",
    "Tells kez whether to execute forward or "
    "backward.",
    set_exec_direction, show_exec_direction, &set_commands, &show_commands);
  install_setshow_boolean_cmd ("observer", COMMAND_SUPPORT, &observer_mode_1,
			       "Set whether kez controls the inferior in "
			       "observer mode.",
			       "Show whether kez controls the inferior in "
			       "observer mode.",
			       "In observer mode, kez can get data from the "
			       "inferior, but not\naffect its execution.  "
			       "Registers and memory may not be changed,\n"
			       "breakpoints may not be set, and the program "
			       "cannot be interrupted\nor signalled.",
			       set_observer_mode, show_observer_mode,
			       &set_commands, &show_commands);
  install_setshow_auto_boolean_cmd (
    "displaced-stepping", COMMAND_RUNNING, &can_use_displaced_stepping,
    "Set debugger's willingness to use "
    "displaced stepping to step over "
    "breakpoints.",
    "Show debugger's willingness to use "
    "displaced stepping to step over "
    "breakpoints.",
    "If on, kez will use displaced stepping "
    "to step over breakpoints if it is "
    "supported\nby the target architecture.  "
    "If off, kez will not use displaced "
    "stepping\nto step over breakpoints, even "
    "if such is supported by the target\n"
    "architecture.  If auto (which is the "
    "default), kez will use displaced stepping"
    "\nif the target architecture supports it "
    "and non-stop mode is active, but will "
    "not\nuse it in all-stop mode (see help "
    "set non-stop).",
    nullptr, show_can_use_displaced_stepping, &set_commands, &show_commands);
  install_setshow_boolean_cmd (
    "displaced", COMMAND_MAINTENANCE, (int *) &debug_displaced,
    "Set displaced stepping debugging.", "Show displaced stepping debugging.",
    "When non-zero, displaced stepping specific "
    "debugging is enabled.",
    nullptr, show_debug_displaced, &set_debug_commands, &show_debug_commands);
  observer_attach_thread_ptid_changed (displaced_ptid_changed);
  observer_attach_thread_stop_requested (displaced_queues_forget);
  observer_attach_inferior_exit (displaced_inferior_exit);
  install_setshow_boolean_cmd (
    "non-stop", COMMAND_RUNNING, &non_stop_1,
    "Set whether kez controls the inferior in "
    "non-stop mode.",
    "Show whether kez controls the inferior in "
    "non-stop mode.",
    "When debugging a multi-threaded program and "
    "this setting is\noff (the default, also called "
    "all-stop mode), when one thread stops\n(for a "
    "breakpoint, watchpoint, exception, or similar "
    "events), kez stops\nall other threads in the "
    "program while you interact with the thread "
    "of\ninterest.",
    set_non_stop, show_non_stop, &set_commands, &show_commands);
}

/* Run control's answers to the layers below it.  */
static const struct run_control_ops run_control_answers = {
  wait_state_reset,	wait_for_inferior,
  normal_stop,		created_program_setup,
  mark_breakpoints_out, reset_breakpoints_for_inferior_start,
  detach_prepare,	thread_run_control_release,
  signal_catch_update,
};

void
run_control_ops_install (void)
{
  run_control = &run_control_answers;
}
