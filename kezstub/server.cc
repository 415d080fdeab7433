/* Program entry, options, the connection loop and the packet dispatch.  */
#include "server.h"

#include "common-utils.h"
#include "event-loop.h"
#include "hostio.h"
#include "inferiors.h"
#include "mem-break.h"
#include "notif.h"
#include "regcache.h"
#include "remote-hex.h"
#include "remote-utils.h"
#include "signals.h"
#include "target.h"
#include "tracepoint.h"
#include "tdesc.h"
#include "utils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

char *own_buf;
unsigned char *mem_buf;

bool extended_protocol;
bool multi_process;
bool non_stop;
bool run_once;
bool multi_mode;
bool exit_requested;
bool response_needed;
bool disable_randomization;
bool have_run;

bool disable_packet_vCont;
bool disable_packet_Tthread;
bool disable_packet_qC;
bool disable_packet_qfThreadInfo;

ptid general_thread;
ptid cont_thread;
ptid last_ptid;
target_waitstatus last_status;

int current_traceframe = -1;
int signal_pid;

bool pass_signals[signal_table_size];
bool program_signals[signal_table_size];
bool program_signals_given;
bool agent_enabled;

bool
signal_goes_to_program (int sig)
{
  if (sig <= 0 || sig >= signal_table_size)
    return false;
  if (program_signals_given)
    return program_signals[sig];
  return sig != KEZ_SIGNAL_TRAP && sig != KEZ_SIGNAL_INT;
}

std::vector<std::string> wrapper_argv;
bool wrapper_starting;
std::vector<std::string> program_argv;

#ifndef KEZSTUB_VERSION
#define KEZSTUB_VERSION "0.1"
#endif

namespace
{

void
print_version ()
{
  printf ("zorv kezstub %s\n"
	  "Copyright (C) 2026 The zorv developers.\n"
	  "This is free software; see the source for copying conditions.\n"
	  "This kezstub was configured as \"%s\"\n",
	  KEZSTUB_VERSION, "x86_64-w64-mingw32");
}

void
print_usage (FILE *stream)
{
  fprintf (
    stream,
    "Usage:\tkezstub [OPTIONS] COMM PROG [ARGS ...]\n"
    "\tkezstub [OPTIONS] --attach COMM PID\n"
    "\tkezstub [OPTIONS] --multi COMM\n"
    "\n"
    "COMM may either be a tty device (for serial debugging), or \n"
    "HOST:PORT to listen for a TCP connection.\n"
    "\n"
    "Options:\n"
    "  --debug               Enable general debugging output.\n"
    "  --debug-format=opt1[,opt2,...]\n"
    "                        Specify extra content in debugging output.\n"
    "                          Options:\n"
    "                            all\n"
    "                            none\n"
    "                            timestamp\n"
    "  --remote-debug        Enable remote protocol debugging output.\n"
    "  --version             Display version information and exit.\n"
    "  --wrapper WRAPPER --  Run WRAPPER to start new programs.\n"
    "  --once                Exit after the first connection has closed.\n");
  if (stream == stdout)
    fprintf (stream, "Report bugs to \"%s\".\n", KEZ_BUG_REPORT_ADDRESS);
}

const char disableable_packets[]
  = "Disableable packets:\n"
    "  vCont       \tAll vCont packets\n"
    "  qC          \tQuerying the current thread\n"
    "  qfThreadInfo\tThread listing\n"
    "  Tthread     \tPassing the thread specifier in the T stop reply packet\n"
    "  threads     \tAll of the above\n";

bool
target_running ()
{
  return all_threads.head != nullptr;
}

thread_info *
first_thread_of (int pid)
{
  return all_threads.find_if (
    [&] (thread_info *t) { return thread_id_pid (t->id) == pid; });
}

void
write_reply (char *buf, const std::string &text)
{
  size_t n = text.size ();
  if (n > (size_t) PBUFSIZ)
    n = PBUFSIZ;
  memcpy (buf, text.data (), n);
  buf[n] = '\0';
}

void
detach_or_kill_for_exit ()
{
  if (have_started_processes ())
    {
      fprintf (stderr, "Killing process(es):");
      for (process_info *p = all_processes.head; p != nullptr; p = p->next)
	if (!p->attached)
	  fprintf (stderr, " %d", thread_id_pid (p->id));
      fprintf (stderr, "\n");
    }
  if (have_attached_processes ())
    {
      fprintf (stderr, "Detaching process(es):");
      for (process_info *p = all_processes.head; p != nullptr; p = p->next)
	if (p->attached)
	  fprintf (stderr, " %d", thread_id_pid (p->id));
      fprintf (stderr, "\n");
    }
  all_processes.for_each ([] (process_info *p) {
    int pid = thread_id_pid (p->id);
    if (p->attached)
      {
	/* The debugger's breakpoints in a program it left running go
	   before the program does.  */
	current_thread = first_thread_of (pid);
	lift_all_breakpoints ();
	the_target->detach (pid);
      }
    else
      kill_process (pid);
    discard_stop_replies (pid);
  });
}

/* Kills or detaches every process, then exits with STATUS.  */
[[noreturn]] void
detach_or_kill_and_exit (int status)
{
  try
    {
      detach_or_kill_for_exit ();
    }
  catch (const stub_error_exception &)
    {
      fflush (stdout);
      fprintf (stderr, "Detach or kill failed.  Exiting\n");
      exit (1);
    }
  exit (status);
}

/* Set while the end of the program, taken with no debugger to hear of
   it, is still to be told: it answers the next status query.  */
bool end_unheard;

/* A program held stopped with no debugger to resume it can still end
   (killed from outside): its end, when it came, is taken and kept for the
   next status query, so that the stub never holds a dead program.  */
static void
take_end_of_held_program ()
{
  if (non_stop || !target_running ()
      || the_target->take_process_end == nullptr)
    return;
  target_waitstatus status;
  int pid = the_target->take_process_end (&status);
  if (pid <= 0)
    return;
  print_process_end (status);
  last_ptid = thread_id_from_pid (pid);
  last_status = status;
  end_unheard = true;
  discard_stop_replies (pid);
}

/* While no debugger is connected the held program is looked at from time
   to time.  */
int
watch_held_program (void *)
{
  if (!connection_open ())
    take_end_of_held_program ();
  return 0;
}

/* Every thread reports as stopped; an ignored status becomes a stop
   without signal.  */
void
mark_all_stopped ()
{
  thread_for_each ([] (thread_info *t) {
    t->last_resume_kind = resume_stop;
    if (t->last_status.kind == TARGET_WAITKIND_IGNORE)
      {
	t->last_status.kind = TARGET_WAITKIND_STOPPED;
	t->last_status.value.integer = KEZ_SIGNAL_0;
      }
  });
}

void
store_last_status_of_current ()
{
  if (current_thread != nullptr)
    {
      current_thread->last_resume_kind = resume_stop;
      current_thread->last_status = last_status;
    }
}

/* The shared helpers report through these.  */
[[noreturn]] void
common_error_to_stub (const char *fmt, va_list ap)
{
  char text[1024];
  vsnprintf (text, sizeof text, fmt, ap);
  stub_error ("%s", text);
}

[[noreturn]] void
common_internal_error_to_stub (const char *file, int line, const char *fmt,
			       va_list ap)
{
  char text[1024];
  vsnprintf (text, sizeof text, fmt, ap);
  stub_internal_error (file, line, "%s", text);
}

void
common_warning_to_stub (const char *fmt, va_list ap)
{
  char text[1024];
  vsnprintf (text, sizeof text, fmt, ap);
  stub_warning ("%s", text);
}

} // namespace

bool
parse_debug_format_options (const char *list, bool with_monitor,
			    std::string *error)
{
  while (*list == ' ' || *list == '\t')
    list++;
  debug_timestamp = false;
  std::string text (list);
  size_t start = 0;
  while (start <= text.size ())
    {
      size_t comma = text.find (',', start);
      if (comma == std::string::npos)
	comma = text.size ();
      std::string item = text.substr (start, comma - start);
      start = comma + 1;
      if (item == "all")
	{
	  debug_timestamp = true;
	  if (with_monitor)
	    send_console_output ("All extra debug format options enabled.\n");
	}
      else if (item == "none")
	{
	  debug_timestamp = false;
	  if (with_monitor)
	    send_console_output ("All extra debug format options disabled.\n");
	}
      else if (item == "timestamp")
	{
	  debug_timestamp = true;
	  if (with_monitor)
	    send_console_output (
	      "Timestamps will be added to debug output.\n");
	}
      else if (!item.empty ())
	{
	  *error = "Unknown debug-format argument: \"" + item + "\"\n";
	  return false;
	}
    }
  return true;
}

int
start_program (const std::vector<std::string> &args)
{
  std::vector<std::string> full = wrapper_argv;
  full.insert (full.end (), args.begin (), args.end ());

  std::vector<char *> argv;
  for (const std::string &a : full)
    argv.push_back (const_cast<char *> (a.c_str ()));
  argv.push_back (nullptr);

  if (debug_threads)
    for (size_t i = 0; i + 1 < argv.size (); i++)
      debug_print ("new_argv[%d] = \"%s\"\n", (int) i, argv[i]);

  general_thread = null_ptid;
  cont_thread = null_ptid;

  int pid = the_target->create_process (argv.data ());
  signal_pid = pid;
  fprintf (stderr, "Process %s created; pid = %ld\n",
	   args.empty () ? "" : args[0].c_str (), (long) pid);
  fflush (stderr);

  last_ptid
    = wait_for_event (thread_id_from_pid (pid), &last_status, 0, false);
  if (!wrapper_argv.empty ())
    {
      /* The first stops belong to the wrapper: run it until the program
	 itself starts, which stops with a trap.  */
      thread_resume r = { thread_id_from_pid (pid), resume_continue, 0, 0, 0 };
      wrapper_starting = true;
      if (last_status.kind == TARGET_WAITKIND_STOPPED)
	do
	  {
	    the_target->resume (&r, 1);
	    last_ptid = wait_for_event (thread_id_from_pid (pid), &last_status,
					0, false);
	    if (last_status.kind != TARGET_WAITKIND_STOPPED)
	      break;
	    store_last_status_of_current ();
	  }
	while (last_status.value.integer != KEZ_SIGNAL_TRAP);
      wrapper_starting = false;
    }
  else if (last_status.kind != TARGET_WAITKIND_EXITED
	   && last_status.kind != TARGET_WAITKIND_SIGNALLED)
    store_last_status_of_current ();
  return pid;
}

int
attach_process (unsigned long pid)
{
  if (the_target->attach == nullptr || the_target->attach (pid) != 0)
    return -1;
  fprintf (stderr, "Attached; pid = %d\n", (int) pid);
  fflush (stderr);
  signal_pid = (int) pid;
  general_thread = null_ptid;
  cont_thread = null_ptid;
  if (!non_stop)
    {
      last_ptid = wait_for_event (thread_id_from_pid ((int) pid), &last_status,
				  0, false);
      if (last_status.kind == TARGET_WAITKIND_STOPPED
	  && last_status.value.integer == KEZ_SIGNAL_STOP)
	last_status.value.integer = KEZ_SIGNAL_TRAP;
      store_last_status_of_current ();
    }
  return 0;
}

/* Resumes as the actions ask; in all-stop mode waits and writes the stop
   reply.  */
void
resume (thread_resume *actions, size_t count)
{
  if (!non_stop)
    {
      thread_info *pending = thread_find_matching ([&] (thread_info *t) {
	if (!t->status_pending)
	  return false;
	for (size_t i = 0; i < count; i++)
	  if (thread_id_equal (actions[i].thread, minus_one_ptid)
	      || thread_id_equal (actions[i].thread, t->id)
	      || (thread_id_is_pid_only (actions[i].thread)
		  && thread_id_pid (actions[i].thread)
		       == thread_id_pid (t->id)))
	    return true;
	return false;
      });
      if (pending != nullptr)
	{
	  pending->status_pending = false;
	  last_ptid = pending->id;
	  last_status = pending->last_status;
	  current_thread = pending;
	  write_reply (own_buf, write_stop_reply (last_ptid, last_status));
	  return;
	}
      if (the_target->forget_interrupts != nullptr)
	the_target->forget_interrupts ();
      async_input_on ();
    }

  the_target->resume (actions, count);

  if (non_stop)
    {
      reply_ok (own_buf);
      return;
    }

  last_ptid = wait_for_event (minus_one_ptid, &last_status, 0, true);
  if (last_status.kind == TARGET_WAITKIND_NO_RESUMED)
    {
      strcpy (own_buf, "E.No unwaited-for children left.");
      async_input_off ();
      return;
    }
  if (last_status.kind != TARGET_WAITKIND_EXITED
      && last_status.kind != TARGET_WAITKIND_SIGNALLED)
    {
      thread_info *t = thread_find (last_ptid);
      if (t != nullptr)
	current_thread = t;
      if (current_thread != nullptr)
	current_thread->last_status = last_status;
    }
  mark_all_stopped ();
  write_reply (own_buf, write_stop_reply (last_ptid, last_status));
  async_input_off ();
  if ((last_status.kind == TARGET_WAITKIND_EXITED
       || last_status.kind == TARGET_WAITKIND_SIGNALLED)
      && the_target->forget_process != nullptr)
    the_target->forget_process (thread_id_pid (last_ptid));
}

void
connection_lost_while_waiting ()
{
  if (run_once)
    detach_or_kill_and_exit (0);
}

namespace
{

void
resume_simple (bool step, int sig)
{
  thread_resume actions[2];
  size_t n = 0;
  bool valid_cont = !thread_id_equal (cont_thread, null_ptid)
		    && !thread_id_equal (cont_thread, minus_one_ptid);
  if (step || sig != 0 || valid_cont)
    {
      actions[n].thread
	= current_thread != nullptr ? current_thread->id : minus_one_ptid;
      actions[n].kind = step ? resume_step : resume_continue;
      actions[n].sig = sig;
      actions[n].step_range_start = actions[n].step_range_end = 0;
      n++;
    }
  if (!valid_cont)
    {
      actions[n].thread = minus_one_ptid;
      actions[n].kind = resume_continue;
      actions[n].sig = 0;
      actions[n].step_range_start = actions[n].step_range_end = 0;
      n++;
    }
  resume (actions, n);
}

/* Reads a signal of a "C"/"S" action; false when missing or without a
   host equivalent.  */
bool
parse_vcont_signal (const char *&p, int *host_sig)
{
  uint64_t sig;
  const char *q = hex_number_parse (p, &sig);
  if (q == p || sig >= (uint64_t) signal_table_size
      || !signal_has_host_equivalent ((int) sig))
    return false;
  *host_sig = signal_to_host_checked ((int) sig);
  p = q;
  return true;
}

void
parse_vcont (const char *text)
{
  const char *p = text;
  size_t n = 0;
  for (const char *q = p; *q != '\0'; q++)
    if (*q == ';')
      n++;
  if (n == 0)
    {
      reply_error (own_buf);
      return;
    }

  std::vector<thread_resume> actions;
  bool have_default = false;
  thread_resume default_action{};
  while (*p == ';')
    {
      p++;
      thread_resume r{};
      switch (*p)
	{
	case 'c':
	  r.kind = resume_continue;
	  p++;
	  break;
	case 's':
	  r.kind = resume_step;
	  p++;
	  break;
	case 't':
	  r.kind = resume_stop;
	  p++;
	  break;
	case 'C':
	case 'S':
	  r.kind = *p == 'C' ? resume_continue : resume_step;
	  p++;
	  if (!parse_vcont_signal (p, &r.sig))
	    {
	      reply_error (own_buf);
	      return;
	    }
	  break;
	case 'r':
	  {
	    uint64_t start, end;
	    const char *q = hex_number_parse (p + 1, &start);
	    if (q == p + 1 || *q != ',')
	      {
		reply_error (own_buf);
		return;
	      }
	    const char *e = hex_number_parse (q + 1, &end);
	    if (e == q + 1)
	      {
		reply_error (own_buf);
		return;
	      }
	    r.kind = resume_step;
	    r.step_range_start = start;
	    r.step_range_end = end;
	    p = e;
	  }
	  break;
	default:
	  reply_error (own_buf);
	  return;
	}

      if (*p == '\0' || *p == ';')
	{
	  r.thread = minus_one_ptid;
	  have_default = true;
	  default_action = r;
	}
      else if (*p == ':')
	{
	  const char *end;
	  r.thread = parse_thread_id (p + 1, &end);
	  if (end == p + 1 || (*end != '\0' && *end != ';'))
	    {
	      reply_error (own_buf);
	      return;
	    }
	  p = end;
	  actions.push_back (r);
	}
      else
	{
	  reply_error (own_buf);
	  return;
	}
    }
  if (*p != '\0')
    {
      reply_error (own_buf);
      return;
    }
  if (have_default)
    actions.push_back (default_action);

  if (actions.size () == 1
      && !thread_id_equal (actions[0].thread, minus_one_ptid)
      && actions[0].kind != resume_stop)
    cont_thread = actions[0].thread;
  else
    cont_thread = minus_one_ptid;
  set_current_thread_from (false);
  resume (actions.data (), actions.size ());
}

void
handle_status ()
{
  for (process_info *p = all_processes.head; p != nullptr; p = p->next)
    p->debugger_detached = false;

  if (non_stop)
    {
      thread_for_each ([] (thread_info *t) { queue_stop_reply_callback (t); });
      write_reply (own_buf, write_first_pending ());
      return;
    }

  /* The program may have ended since it was last looked at (between two
     debuggers, or just as this one connected): the end is the answer.  */
  take_end_of_held_program ();
  if (the_target->stop_all_threads != nullptr)
    the_target->stop_all_threads (0);
  if (the_target->settle_threads != nullptr)
    the_target->settle_threads ();
  take_end_of_held_program ();
  mark_all_stopped ();
  thread_for_each ([] (thread_info *t) {
    if (!(t->last_status.kind == TARGET_WAITKIND_STOPPED
	  && (t->last_status.value.integer == KEZ_SIGNAL_0
	      || t->last_status.value.integer == KEZ_SIGNAL_TRAP)))
      t->status_pending = true;
  });

  if (all_threads.head == nullptr)
    {
      /* The end of the program, when it ended with no debugger to hear
	 of it.  */
      if (end_unheard)
	write_reply (own_buf, write_stop_reply (last_ptid, last_status));
      else
	strcpy (own_buf, "W00");
      end_unheard = false;
      return;
    }

  thread_info *t = nullptr;
  if (last_status.kind != TARGET_WAITKIND_IGNORE
      && last_status.kind != TARGET_WAITKIND_EXITED
      && last_status.kind != TARGET_WAITKIND_SIGNALLED)
    t = thread_find (last_ptid);
  if (t == nullptr)
    t = thread_find_matching (
      [] (thread_info *e) { return e->status_pending; });
  if (t == nullptr)
    t = all_threads.head;

  t->status_pending = false;
  general_thread = t->id;
  current_thread = t;
  stub_assert (t->last_status.kind != TARGET_WAITKIND_IGNORE);
  write_reply (own_buf, write_stop_reply (t->id, t->last_status));
}

void
handle_thread_select ()
{
  char op = own_buf[1];
  if (op != 'g' && op != 'c' && op != 's')
    {
      own_buf[0] = '\0';
      return;
    }
  if (!target_running ())
    {
      reply_error (own_buf);
      return;
    }

  ptid id = parse_thread_id (own_buf + 2, nullptr);
  if (thread_id_equal (id, null_ptid) || thread_id_equal (id, minus_one_ptid)
      || thread_id_lwp (id) == -1)
    id = null_ptid;
  else if (thread_id_lwp (id) == 0)
    {
      thread_info *t = first_thread_of (thread_id_pid (id));
      if (t == nullptr)
	{
	  reply_error (own_buf);
	  return;
	}
      id = t->id;
    }
  else if (thread_find (id) == nullptr)
    {
      reply_error (own_buf);
      return;
    }

  if (op == 'g')
    {
      if (thread_id_equal (id, null_ptid)
	  && thread_find (general_thread) == nullptr)
	id = all_threads.head->id;
      general_thread = id;
      set_current_thread_from (true);
    }
  else if (op == 'c')
    cont_thread = id;
  reply_ok (own_buf);
}

void
handle_detach ()
{
  if (!target_running ())
    {
      reply_error (own_buf);
      return;
    }
  int pid;
  if (multi_process && own_buf[1] == ';')
    {
      uint64_t v;
      hex_number_parse (own_buf + 2, &v);
      pid = (int) v;
    }
  else
    pid = thread_id_pid (current_thread->id);

  process_info *proc = process_find (pid);
  if (proc == nullptr)
    {
      reply_error (own_buf);
      return;
    }

  /* A trace run the debugger let go on without it, and persistent
     breakpoint commands, keep the process under the stub, running.  */
  thread_info *saved_thread = current_thread;
  current_thread = first_thread_of (pid);
  bool keep_tracing = trace_run_outlives_debugger ();
  bool keep_commands = current_thread != nullptr && has_persistent_commands ();
  current_thread = saved_thread;
  if (keep_tracing || keep_commands)
    {
      if (keep_tracing)
	fprintf (stderr, "Disconnected tracing in effect, leaving kezstub "
			 "attached to the process\n");
      if (keep_commands)
	fprintf (stderr, "Persistent commands are present, leaving kezstub "
			 "attached to the process\n");
      if (!non_stop)
	{
	  if (debug_threads)
	    debug_print ("Forcing non-stop mode\n");
	  non_stop = true;
	  switch_non_stop (1);
	}
      proc->debugger_detached = true;
      thread_resume r = { minus_one_ptid, resume_continue, 0, 0, 0 };
      the_target->resume (&r, 1);
      reply_ok (own_buf);
      return;
    }

  fprintf (stderr, "Detaching from process %d\n", pid);
  /* The tracepoints of the run must not stay in the program.  */
  stop_trace_run ();
  if (the_target->detach (pid) != 0)
    {
      reply_error (own_buf);
      return;
    }
  discard_stop_replies (pid);

  if (!extended_protocol)
    {
      reply_ok (own_buf);
      putpkt (own_buf);
      close_connection ();
      /* With one connection to serve, the stub ends with it; the program
	 runs on without it.  */
      if (!run_once && the_target->wait_process_end != nullptr)
	the_target->wait_process_end (pid);
      exit (0);
    }
  last_status.kind = TARGET_WAITKIND_EXITED;
  last_status.value.integer = 0;
  last_ptid = thread_id_from_pid (pid);
  current_thread = nullptr;
  reply_ok (own_buf);
}

void
handle_kill ()
{
  if (!target_running ())
    return;
  fprintf (stderr, "Killing all inferiors\n");
  all_processes.for_each ([] (process_info *p) {
    int pid = thread_id_pid (p->id);
    kill_process (pid);
    discard_stop_replies (pid);
  });
  if (!extended_protocol)
    exit (0);
  last_status.kind = TARGET_WAITKIND_EXITED;
  last_status.value.integer = 9;
  last_ptid = minus_one_ptid;
}

void
handle_restart ()
{
  if (!extended_protocol)
    {
      own_buf[0] = '\0';
      return;
    }
  all_processes.for_each ([] (process_info *p) {
    int pid = thread_id_pid (p->id);
    kill_process (pid);
    discard_stop_replies (pid);
  });
  fprintf (stderr, "KEZstub restarting\n");
  if (!program_argv.empty ())
    start_program (program_argv);
  else
    {
      last_status.kind = TARGET_WAITKIND_EXITED;
      last_status.value.integer = 9;
      last_ptid = minus_one_ptid;
    }
}

void
handle_thread_alive ()
{
  if (!target_running ())
    {
      reply_error (own_buf);
      return;
    }
  ptid id = parse_thread_id (own_buf + 1, nullptr);
  ptid known = thread_for_debugger_id (id);
  if (thread_id_equal (known, null_ptid))
    {
      reply_error (own_buf);
      return;
    }
  if (the_target->thread_alive != nullptr && the_target->thread_alive (known))
    reply_ok (own_buf);
  else
    reply_error (own_buf);
}

void
handle_signal_list (const char *list, bool *table)
{
  const char *p = list;
  uint64_t next;
  bool have_next = false;
  if (*p != '\0')
    {
      p = hex_number_parse (p, &next);
      have_next = true;
    }
  for (int i = 0; i < signal_table_size; i++)
    {
      if (have_next && next == (uint64_t) i)
	{
	  table[i] = true;
	  if (*p == ';')
	    p = hex_number_parse (p + 1, &next);
	  else
	    have_next = false;
	}
      else
	table[i] = false;
    }
}

void
handle_general_set ()
{
  if (handle_tracepoint_general_set (own_buf))
    return;
  if (strncmp (own_buf, "QPassSignals:", 13) == 0)
    {
      handle_signal_list (own_buf + 13, pass_signals);
      reply_ok (own_buf);
      return;
    }
  if (strncmp (own_buf, "QProgramSignals:", 16) == 0)
    {
      program_signals_given = true;
      handle_signal_list (own_buf + 16, program_signals);
      reply_ok (own_buf);
      return;
    }
  if (strcmp (own_buf, "QStartNoAckMode") == 0)
    {
      if (remote_debug)
	{
	  debug_print ("[noack mode enabled]\n");
	  debug_output_flush ();
	}
      noack_mode = true;
      reply_ok (own_buf);
      return;
    }
  if (strncmp (own_buf, "QNonStop:", 9) == 0)
    {
      const char *mode = own_buf + 9;
      int req;
      if (strcmp (mode, "0") == 0)
	req = 0;
      else if (strcmp (mode, "1") == 0)
	req = 1;
      else
	{
	  fprintf (stderr, "Unknown non-stop mode requested: %s\n", own_buf);
	  reply_error (own_buf);
	  return;
	}
      const char *name = req ? "non-stop" : "all-stop";
      if (switch_non_stop (req) != 0)
	{
	  fprintf (stderr, "Setting %s mode failed\n", name);
	  reply_error (own_buf);
	  return;
	}
      non_stop = req;
      if (remote_debug)
	debug_print ("[%s mode enabled]\n", name);
      reply_ok (own_buf);
      return;
    }
  if (strncmp (own_buf, "QDisableRandomization:", 22) == 0)
    {
      uint64_t v;
      hex_number_parse (own_buf + 22, &v);
      disable_randomization = v != 0;
      if (remote_debug)
	debug_print (disable_randomization
		       ? "[address space randomization disabled]\n"
		       : "[address space randomization enabled]\n");
      reply_ok (own_buf);
      return;
    }
  if (strncmp (own_buf, "QAgent:", 7) == 0)
    {
      const char *v = own_buf + 7;
      if (strcmp (v, "0") == 0 || strcmp (v, "1") == 0)
	{
	  agent_enabled = v[0] == '1';
	  if (remote_debug)
	    debug_print ("[%s agent]\n", agent_enabled ? "Enable" : "Disable");
	  reply_ok (own_buf);
	}
      else
	strcpy (own_buf, "E.Unknown QAgent value");
      return;
    }
  if (strncmp (own_buf, "Qbtrace:", 8) == 0)
    {
      const char *op = own_buf + 8;
      if (the_target->supports_btrace == nullptr
	  || !the_target->supports_btrace ())
	{
	  strcpy (own_buf, "E.Target does not support branch tracing.");
	  return;
	}
      if (thread_id_equal (general_thread, null_ptid)
	  || thread_id_equal (general_thread, minus_one_ptid))
	{
	  strcpy (own_buf, "E.Must select a single thread.");
	  return;
	}
      thread_info *t = thread_find (general_thread);
      if (t == nullptr)
	{
	  strcpy (own_buf, "E.No such thread.");
	  return;
	}
      if (strcmp (op, "bts") == 0)
	{
	  if (t->btrace != nullptr)
	    strcpy (own_buf, "E.Btrace already enabled.");
	  else if (the_target->enable_btrace == nullptr
		   || (t->btrace = the_target->enable_btrace (t->id))
			== nullptr)
	    strcpy (own_buf, "E.Could not enable btrace.");
	  else
	    reply_ok (own_buf);
	}
      else if (strcmp (op, "off") == 0)
	{
	  if (t->btrace == nullptr)
	    strcpy (own_buf, "E.Branch tracing not enabled.");
	  else if (the_target->disable_btrace == nullptr
		   || the_target->disable_btrace (t->btrace) != 0)
	    strcpy (own_buf, "E.Could not disable branch tracing.");
	  else
	    {
	      t->btrace = nullptr;
	      reply_ok (own_buf);
	    }
	}
      else
	strcpy (own_buf, "E.Bad Qbtrace operation. Use bts or off.");
      return;
    }
  own_buf[0] = '\0';
}

/* Whether a new process may be started or attached now.  */
bool
may_start_another ()
{
  if (target_running () && !(extended_protocol && multi_process))
    {
      fprintf (stderr, "Already debugging a process\n");
      reply_error (own_buf);
      return false;
    }
  return true;
}

void
handle_v_attach ()
{
  if (!may_start_another ())
    return;
  uint64_t pid;
  hex_number_parse (own_buf + 8, &pid);
  if (pid == 0 || attach_process (pid) != 0)
    {
      reply_error (own_buf);
      return;
    }
  dlls_changed = false;
  if (non_stop)
    reply_ok (own_buf);
  else
    write_reply (own_buf, write_stop_reply (last_ptid, last_status));
}

void
handle_v_run (int packet_len)
{
  if (!may_start_another ())
    return;
  std::vector<std::string> args;
  const char *p = own_buf + 5;
  const char *end = own_buf + packet_len;
  while (p <= end)
    {
      const char *semi = (const char *) memchr (p, ';', end - p);
      if (semi == nullptr)
	semi = end;
      size_t digits = semi - p;
      if (digits % 2 != 0)
	{
	  reply_error (own_buf);
	  return;
	}
      std::string arg (digits / 2, '\0');
      if (hex_to_bytes (p, (unsigned char *) arg.data (), (int) digits / 2)
	  != (int) digits / 2)
	{
	  reply_error (own_buf);
	  return;
	}
      args.push_back (arg);
      p = semi + 1;
    }
  if (args.empty () || args[0].empty ())
    {
      if (program_argv.empty ())
	{
	  reply_error (own_buf);
	  return;
	}
      if (args.empty ())
	args.push_back (program_argv[0]);
      else
	args[0] = program_argv[0];
    }
  program_argv = args;
  start_program (program_argv);
  if (last_status.kind == TARGET_WAITKIND_STOPPED)
    {
      write_reply (own_buf, write_stop_reply (last_ptid, last_status));
      if (non_stop)
	general_thread = last_ptid;
    }
  else
    reply_error (own_buf);
}

void
handle_v_kill ()
{
  int pid;
  if (multi_process)
    {
      uint64_t v;
      hex_number_parse (own_buf + 6, &v);
      pid = (int) v;
    }
  else
    pid = signal_pid;
  if (!target_running ())
    {
      fprintf (stderr, "No process to kill\n");
      reply_error (own_buf);
      return;
    }
  if (pid == 0 || kill_process (pid) != 0)
    {
      reply_error (own_buf);
      return;
    }
  last_status.kind = TARGET_WAITKIND_SIGNALLED;
  last_status.value.integer = KEZ_SIGNAL_KILL;
  last_ptid = thread_id_from_pid (pid);
  discard_stop_replies (pid);
  reply_ok (own_buf);
}

void
handle_v_requests (int packet_len)
{
  if (!disable_packet_vCont)
    {
      if (strncmp (own_buf, "vCont;", 6) == 0)
	{
	  if (!target_running ())
	    {
	      reply_error (own_buf);
	      return;
	    }
	  std::string text (own_buf + 5);
	  parse_vcont (text.c_str ());
	  return;
	}
      if (strncmp (own_buf, "vCont?", 6) == 0)
	{
	  strcpy (own_buf, "vCont;c;C;s;S;t");
	  if (the_target->supports_range_step != nullptr
	      && the_target->supports_range_step ())
	    strcat (own_buf, ";r");
	  return;
	}
    }
  if (strncmp (own_buf, "vAttach;", 8) == 0)
    {
      handle_v_attach ();
      return;
    }
  if (strncmp (own_buf, "vRun;", 5) == 0)
    {
      handle_v_run (packet_len);
      return;
    }
  if (strncmp (own_buf, "vKill;", 6) == 0)
    {
      handle_v_kill ();
      return;
    }
  if (answer_notification_ack (own_buf, packet_len))
    return;
  own_buf[0] = '\0';
}

void
handle_m ()
{
  CORE_ADDR addr;
  unsigned int len;
  if (!parse_addr_length (own_buf + 1, &addr, &len))
    {
      reply_error (own_buf);
      return;
    }
  /* The reply carries two digits a byte within the packet buffer.  */
  if (len > (unsigned) PBUFSIZ / 2)
    len = PBUFSIZ / 2;
  int n = read_memory_for_debugger (addr, mem_buf, (int) len);
  if (n < 0)
    reply_error (own_buf);
  else
    bytes_to_hex (mem_buf, own_buf, n);
}

void
handle_M (int packet_len)
{
  CORE_ADDR addr;
  unsigned int len;
  bool ok
    = own_buf[0] == 'M'
	? parse_addr_length_hex (own_buf + 1, &addr, &len, mem_buf, PBUFSIZ)
	: parse_addr_length_binary (own_buf + 1, packet_len - 1, &addr, &len,
				    mem_buf, PBUFSIZ);
  if (ok && write_memory_for_debugger (addr, mem_buf, (int) len) == 0)
    reply_ok (own_buf);
  else
    reply_error (own_buf);
}

/* "Z" and "z": TYPE "," ADDRESS "," KIND, then for "Z" the condition and
   command items.  */
void
handle_z_packet (bool insert)
{
  char type = own_buf[1];
  const char *p = own_buf + 2;
  char *end;
  if (*p != ',')
    {
      reply_error (own_buf);
      return;
    }
  errno = 0;
  CORE_ADDR addr = strtoull (p + 1, &end, 16);
  if (end == p + 1 || *end != ',' || errno != 0)
    {
      reply_error (own_buf);
      return;
    }
  p = end + 1;
  long kind = strtol (p, &end, 16);
  if (end == p || errno != 0 || kind < 0 || kind > 0x10000
      || (*end != '\0' && *end != ';'))
    {
      reply_error (own_buf);
      return;
    }
  if (insert)
    {
      int err = 0;
      breakpoint *bp
	= insert_debugger_breakpoint (type, addr, (int) kind, &err);
      if (bp != nullptr)
	{
	  parse_breakpoint_tail (bp, end);
	  reply_ok (own_buf);
	}
      else if (err == 1)
	own_buf[0] = '\0';
      else
	reply_error (own_buf);
      return;
    }
  int res = remove_debugger_breakpoint (type, addr, (int) kind);
  if (res == 0)
    reply_ok (own_buf);
  else if (res == 1)
    own_buf[0] = '\0';
  else
    reply_error (own_buf);
}

void
handle_resume_packet (bool step, bool with_signal)
{
  if (!target_running ())
    {
      reply_error (own_buf);
      return;
    }
  /* "Hc" chose the thread these packets resume.  */
  set_current_thread_from (false);
  int sig = 0;
  unsigned char b;
  if (with_signal && hex_to_bytes (own_buf + 1, &b, 1) == 1
      && b < signal_table_size && signal_has_host_equivalent (b))
    sig = signal_to_host_checked (b);
  resume_simple (step, sig);
}

} // namespace

int
serve_packet ()
{
  if (debug_threads)
    debug_print ("handling possible serial event\n");
  if (!have_run)
    have_run = target_running ();
  async_input_off ();
  response_needed = false;

  int packet_len = getpkt (own_buf);
  if (packet_len == PACKET_TOO_LONG)
    {
      reply_error (own_buf);
      putpkt (own_buf);
      return 0;
    }
  /* An empty packet is well formed: like any packet the stub does not
     know, it gets the empty reply below.  */
  if (packet_len < 0)
    {
      close_connection ();
      return -1;
    }
  response_needed = true;
  int reply_len = -1;

  char ch = own_buf[0];
  switch (ch)
    {
    case '!':
      extended_protocol = true;
      reply_ok (own_buf);
      break;
    case '?':
      handle_status ();
      break;
    case 'c':
    case 's':
      handle_resume_packet (ch == 's', false);
      break;
    case 'C':
    case 'S':
      handle_resume_packet (ch == 'S', true);
      break;
    case 'D':
      handle_detach ();
      break;
    case 'g':
      if (!target_running ())
	reply_error (own_buf);
      else if (current_traceframe >= 0)
	write_reply (own_buf, traceframe_registers_text ());
      else
	{
	  set_current_thread_from (true);
	  regcache *regs = thread_registers (current_thread, true);
	  write_reply (own_buf, registers_to_text (regs));
	}
      break;
    case 'G':
      if (!target_running () || current_traceframe >= 0)
	reply_error (own_buf);
      else
	{
	  set_current_thread_from (true);
	  regcache *regs = thread_registers (current_thread, true);
	  if (registers_from_text (regs, own_buf + 1))
	    reply_ok (own_buf);
	  else
	    reply_error (own_buf);
	}
      break;
    case 'H':
      handle_thread_select ();
      break;
    case 'k':
      response_needed = false;
      handle_kill ();
      /* No reply is sent for a kill.  */
      own_buf[0] = '\0';
      response_needed = false;
      goto after_reply;
    case 'm':
      if (!target_running ())
	reply_error (own_buf);
      else
	handle_m ();
      break;
    case 'M':
    case 'X':
      if (!target_running ())
	reply_error (own_buf);
      else
	handle_M (packet_len);
      break;
    case 'q':
      answer_query (own_buf, packet_len, &reply_len);
      break;
    case 'Q':
      handle_general_set ();
      break;
    case 'R':
      if (!extended_protocol)
	{
	  own_buf[0] = '\0';
	  break;
	}
      response_needed = false;
      handle_restart ();
      goto after_reply;
    case 'T':
      handle_thread_alive ();
      break;
    case 'Z':
    case 'z':
      handle_z_packet (ch == 'Z');
      break;
    case 'v':
      if (strncmp (own_buf, "vFile:", 6) == 0
	  && handle_vfile (own_buf, packet_len, &reply_len))
	break;
      handle_v_requests (packet_len);
      break;
    default:
      own_buf[0] = '\0';
      break;
    }

  if (reply_len >= 0)
    putpkt_counted (own_buf, reply_len);
  else
    putpkt (own_buf);
  response_needed = false;

after_reply:
  if (!extended_protocol && have_run && !target_running ()
      && (notif_stop.queue == nullptr || notif_stop.queue->empty ()))
    {
      fprintf (stderr, "KEZstub exiting\n");
      close_connection ();
      exit (0);
    }

  if (exit_requested)
    return -1;
  set_current_thread_from (true);
  return 0;
}

int
server_main (int argc, char **argv, const target_ops *target)
{
  (void) argc;
  common_error_hook = common_error_to_stub;
  common_internal_error_hook = common_internal_error_to_stub;
  common_warning_hook = common_warning_to_stub;

  char **next_arg = argv + 1;
  bool attach = false;
  const char *comm = nullptr;

  while (*next_arg != nullptr && **next_arg == '-')
    {
      const char *arg = *next_arg;
      if (strcmp (arg, "--version") == 0)
	{
	  print_version ();
	  exit (0);
	}
      else if (strcmp (arg, "--help") == 0)
	{
	  print_usage (stdout);
	  exit (0);
	}
      else if (strcmp (arg, "--attach") == 0)
	attach = true;
      else if (strcmp (arg, "--multi") == 0)
	multi_mode = true;
      else if (strcmp (arg, "--wrapper") == 0)
	{
	  next_arg++;
	  std::vector<std::string> w;
	  while (*next_arg != nullptr && strcmp (*next_arg, "--") != 0)
	    w.push_back (*next_arg++);
	  if (*next_arg == nullptr || w.empty ())
	    {
	      print_usage (stderr);
	      exit (1);
	    }
	  wrapper_argv = w;
	}
      else if (strcmp (arg, "--debug") == 0)
	debug_threads = true;
      else if (strncmp (arg, "--debug-format=", 15) == 0)
	{
	  std::string error;
	  if (!parse_debug_format_options (arg + 15, false, &error))
	    {
	      fputs (error.c_str (), stderr);
	      exit (1);
	    }
	}
      else if (strcmp (arg, "--remote-debug") == 0)
	remote_debug = true;
      else if (strcmp (arg, "--disable-packet") == 0)
	{
	  fputs (disableable_packets, stdout);
	  exit (0);
	}
      else if (strncmp (arg, "--disable-packet=", 17) == 0)
	{
	  std::string list (arg + 17);
	  size_t start = 0;
	  while (start <= list.size ())
	    {
	      size_t comma = list.find (',', start);
	      if (comma == std::string::npos)
		comma = list.size ();
	      std::string tok = list.substr (start, comma - start);
	      start = comma + 1;
	      if (tok == "vCont")
		disable_packet_vCont = true;
	      else if (tok == "Tthread")
		disable_packet_Tthread = true;
	      else if (tok == "qC")
		disable_packet_qC = true;
	      else if (tok == "qfThreadInfo")
		disable_packet_qfThreadInfo = true;
	      else if (tok == "threads")
		disable_packet_vCont = disable_packet_Tthread
		  = disable_packet_qC = disable_packet_qfThreadInfo = true;
	      else
		{
		  fprintf (stderr, "Don't know how to disable \"%s\".\n\n",
			   tok.c_str ());
		  fputs (disableable_packets, stderr);
		  exit (1);
		}
	    }
	}
      else if (strcmp (arg, "-") == 0)
	{
	  comm = "stdio";
	  break;
	}
      else if (strcmp (arg, "--disable-randomization") == 0)
	disable_randomization = true;
      else if (strcmp (arg, "--no-disable-randomization") == 0)
	disable_randomization = false;
      else if (strcmp (arg, "--once") == 0)
	run_once = true;
      else
	{
	  fprintf (stderr, "Unknown argument: %s\n", arg);
	  exit (1);
	}
      next_arg++;
    }

  try
    {
      if (comm == nullptr)
	comm = *next_arg;
      if (*next_arg != nullptr)
	next_arg++;
      if (comm == nullptr || (!attach && !multi_mode && *next_arg == nullptr))
	{
	  print_usage (stderr);
	  exit (1);
	}

      prepare_connection (comm);

      if (*next_arg != nullptr && strcmp (*next_arg, "--attach") == 0)
	{
	  attach = true;
	  next_arg++;
	}
      unsigned long pid = 0;
      if (attach)
	{
	  char *end = nullptr;
	  if (*next_arg == nullptr || (*next_arg)[0] == '\0'
	      || (pid = strtoul (*next_arg, &end, 0)) == 0 || *end != '\0'
	      || next_arg[1] != nullptr)
	    {
	      print_usage (stderr);
	      exit (1);
	    }
	}

      async_input_off ();
      install_target (target);
      initialize_event_loop ();

      own_buf = static_cast<char *> (stub_xmalloc (PBUFSIZ + 1));
      mem_buf = static_cast<unsigned char *> (stub_xmalloc (PBUFSIZ));

      if (!attach && *next_arg != nullptr)
	{
	  program_argv.clear ();
	  for (char **a = next_arg; *a != nullptr; a++)
	    program_argv.push_back (*a);
	  start_program (program_argv);
	}
      else if (!attach)
	{
	  last_status.kind = TARGET_WAITKIND_EXITED;
	  last_status.value.integer = 0;
	  last_ptid = minus_one_ptid;
	}
      else if (attach_process (pid) == -1)
	stub_error ("Attaching not supported on this target");

      initialize_notif ();
      dlls_changed = false;
    }
  catch (const stub_error_exception &)
    {
      fflush (stdout);
      fprintf (stderr, "Exiting\n");
      exit (1);
    }

  try
    {
      if (!(last_status.kind != TARGET_WAITKIND_EXITED
	    && last_status.kind != TARGET_WAITKIND_SIGNALLED)
	  && !multi_mode)
	{
	  fprintf (stderr, "No program to debug.  KEZstub exiting.\n");
	  exit (1);
	}

      set_idle_callback (watch_held_program, nullptr, 250);
      for (;;)
	{
	  noack_mode = false;
	  multi_process = false;
	  current_traceframe = -1;

	  open_connection (comm);

	  for (;;)
	    {
	      try
		{
		  run_event_loop ();
		  break;
		}
	      catch (const stub_error_exception &)
		{
		  if (response_needed)
		    {
		      reply_error (own_buf);
		      putpkt (own_buf);
		    }
		  response_needed = false;
		  if (!connection_open ())
		    break;
		}
	    }

	  if (exit_requested || run_once)
	    detach_or_kill_and_exit (0);

	  fprintf (stderr, "Remote side has terminated connection.  "
			   "KEZstub will reopen the connection.\n");
	  tracepoint_connection_closed ();
	  hostio_connection_closed ();
	  discard_stop_replies (-1);
	  thread_for_each ([] (thread_info *t) { t->status_pending = false; });
	}
    }
  catch (const stub_error_exception &)
    {
      detach_or_kill_and_exit (1);
    }
}
