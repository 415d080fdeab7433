/* The thread list: adding, deleting and finding threads, their states,
   and the change of a thread's identity.  */

#include "defs.h"
#include "init.h"
#include "thread.h"
#include "infrun.h"
#include "annotate.h"
#include "common/thread-identity.h"
#include "frame.h"
#include "inferior.h"
#include "observers.h"
#include "pager.h"
#include "target.h"
#include "utils.h"
#include "keztypes.h"
#include "value.h"
#include "cli/cli-decode.h"

#include <libiberty.h>

struct thread_record *thread_list;
int print_thread_events = 1;
static int highest_thread_num;

/* The new-thread annotation of the front ends.  */
void annotate_new_thread (void);

static void
clear_thread_resources (struct thread_record *)
{
  /* The stepping breakpoints, the stop status and the continuations
     belong to execution control, which releases them itself.  */
}

static void
free_thread (struct thread_record *tp)
{
  thread_run_control_release (tp);
  if (tp->private_data != nullptr)
    {
      if (tp->private_dtor != nullptr)
	tp->private_dtor (tp->private_data);
      else
	free (tp->private_data);
    }
  free (tp->name);
  free (tp);
}

void
thread_list_clear (void)
{
  struct thread_record *tp, *tpnext;
  for (tp = thread_list; tp != nullptr; tp = tpnext)
    {
      tpnext = tp->next;
      free_thread (tp);
    }
  thread_list = nullptr;
  highest_thread_num = 0;
}

static struct thread_record *
new_thread (struct ptid ptid)
{
  struct thread_record *tp = XCNEW (struct thread_record);
  tp->ptid = ptid;
  tp->num = ++highest_thread_num;
  tp->state = THREAD_STATE_STOPPED;
  tp->next = thread_list;
  thread_list = tp;
  return tp;
}

struct thread_record *
thread_add_silent (struct ptid ptid)
{
  struct thread_record *tp = thread_by_ptid (ptid);
  if (tp != nullptr)
    {
      /* The old thread is gone and its identity was reused.  */
      if (thread_id_equal (inferior_ptid, ptid))
	{
	  tp = new_thread (null_ptid);
	  tp->state = THREAD_EXITED;
	  switch_to_thread (null_ptid);
	  thread_delete (ptid);
	  tp->ptid = ptid;
	  tp->state = THREAD_STATE_STOPPED;
	  switch_to_thread (ptid);
	  observer_notify_new_thread (tp);
	  return tp;
	}
      thread_delete (ptid);
    }

  tp = new_thread (ptid);
  observer_notify_new_thread (tp);
  return tp;
}

struct thread_record *
thread_add_with_private (struct ptid ptid, void *private_data)
{
  struct thread_record *result = thread_add_silent (ptid);
  result->private_data = private_data;
  if (print_thread_events)
    stdout_printf_paged ("[New %s]\n", target_ptid_to_string (ptid));
  annotate_new_thread ();
  return result;
}

struct thread_record *
thread_add (struct ptid ptid)
{
  return thread_add_with_private (ptid, nullptr);
}

static void
thread_delete_common (struct ptid ptid, int silent)
{
  struct thread_record *tp, *tpprev = nullptr;
  for (tp = thread_list; tp != nullptr; tpprev = tp, tp = tp->next)
    if (thread_id_equal (tp->ptid, ptid))
      break;
  if (tp == nullptr)
    return;

  /* A referenced or current thread is only marked exited.  */
  if (tp->refcount > 0 || thread_id_equal (tp->ptid, inferior_ptid))
    {
      if (tp->state != THREAD_EXITED)
	{
	  observer_notify_thread_exit (tp, silent);
	  tp->state = THREAD_EXITED;
	  clear_thread_resources (tp);
	}
      return;
    }

  if (tp->state != THREAD_EXITED)
    observer_notify_thread_exit (tp, silent);
  tp->state = THREAD_EXITED;
  clear_thread_resources (tp);

  if (tpprev != nullptr)
    tpprev->next = tp->next;
  else
    thread_list = tp->next;
  free_thread (tp);
}

void
thread_delete (struct ptid ptid)
{
  thread_delete_common (ptid, 0);
}

void
thread_delete_silent (struct ptid ptid)
{
  thread_delete_common (ptid, 1);
}

struct thread_record *
thread_by_number (int num)
{
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if (tp->num == num)
      return tp;
  return nullptr;
}

struct thread_record *
thread_by_ptid (struct ptid ptid)
{
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if (thread_id_equal (tp->ptid, ptid))
      return tp;
  return nullptr;
}

struct thread_record *
inferior_thread (void)
{
  struct thread_record *tp = thread_by_ptid (inferior_ptid);
  kez_assert (tp);
  return tp;
}

struct thread_record *
thread_list_find_if (int (*callback) (struct thread_record *, void *),
		     void *data)
{
  struct thread_record *tp, *next;
  for (tp = thread_list; tp != nullptr; tp = next)
    {
      next = tp->next;
      if ((*callback) (tp, data))
	return tp;
    }
  return nullptr;
}

int
threads_total (void)
{
  int result = 0;
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    ++result;
  return result;
}

int
thread_number_valid (int num)
{
  return thread_by_number (num) != nullptr;
}

int
thread_number_for_ptid (struct ptid ptid)
{
  struct thread_record *tp = thread_by_ptid (ptid);
  return tp != nullptr ? tp->num : 0;
}

struct ptid
thread_ptid_by_number (int num)
{
  struct thread_record *tp = thread_by_number (num);
  return tp != nullptr ? tp->ptid : minus_one_ptid;
}

int
ptid_in_thread_list (struct ptid ptid)
{
  return thread_by_ptid (ptid) != nullptr;
}

struct thread_record *
thread_first_of_pid (int pid)
{
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if (tp->ptid.pid == pid)
      return tp;
  return nullptr;
}

struct thread_record *
thread_lowest_of_pid (int pid)
{
  struct thread_record *result = nullptr;
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if ((pid == -1 || tp->ptid.pid == pid)
	&& (result == nullptr || tp->num < result->num))
      result = tp;
  return result;
}

struct thread_record *
thread_live_of_pid (int pid)
{
  struct thread_record *curr_tp = nullptr;
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if (tp->ptid.pid == pid && tp->state != THREAD_EXITED)
      {
	if (!tp->executing)
	  return tp;
	curr_tp = tp;
      }
  return curr_tp;
}

int
thread_alive (struct thread_record *tp)
{
  if (tp->state == THREAD_EXITED)
    return 0;
  if (!target_thread_alive (tp->ptid))
    return 0;
  return 1;
}

int
thread_step_range_contains (CORE_ADDR pc, struct thread_record *tp)
{
  return tp->step_range_start <= pc && pc < tp->step_range_end;
}

void
threads_prune (void)
{
  struct thread_record *tp, *next;
  for (tp = thread_list; tp != nullptr; tp = next)
    {
      next = tp->next;
      if (!thread_alive (tp))
	thread_delete (tp->ptid);
    }
}

void
thread_list_update (void)
{
  threads_prune ();
  target_find_new_threads ();
}

void
thread_ptid_change (struct ptid old_ptid, struct ptid new_ptid)
{
  struct inferior *inf = inferiors_iterate
    ([] (struct inferior *i, void *data) -> int
     {
       return i->pid == ((struct ptid *) data)->pid;
     }, &old_ptid);
  if (inf != nullptr)
    inf->pid = new_ptid.pid;

  struct thread_record *tp = thread_by_ptid (old_ptid);
  if (tp != nullptr)
    tp->ptid = new_ptid;

  observer_notify_thread_ptid_changed (old_ptid, new_ptid);
}

/* ------------------------------------------------------------------ */
/* States.  */

static struct thread_record *
thread_state_record (struct ptid ptid)
{
  struct thread_record *tp = thread_by_ptid (ptid);
  kez_assert (tp);
  return tp;
}

int
is_stopped (struct ptid ptid)
{
  return thread_state_record (ptid)->state == THREAD_STATE_STOPPED;
}

int
is_exited (struct ptid ptid)
{
  return thread_state_record (ptid)->state == THREAD_EXITED;
}

int
is_running (struct ptid ptid)
{
  return thread_state_record (ptid)->state == THREAD_STATE_RUNNING;
}

int
is_executing (struct ptid ptid)
{
  return thread_state_record (ptid)->executing;
}

int
threads_any_running (void)
{
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if (tp->state == THREAD_STATE_RUNNING)
      return 1;
  return 0;
}

void
set_running (struct ptid ptid, int running)
{
  int any_started = 0;
  if (thread_id_equal (ptid, minus_one_ptid) || thread_id_is_pid_only (ptid))
    {
      for (struct thread_record *tp = thread_list; tp != nullptr;
	   tp = tp->next)
	if (thread_id_matches (tp->ptid, ptid))
	  {
	    if (tp->state == THREAD_EXITED)
	      continue;
	    if (running && tp->state == THREAD_STATE_STOPPED)
	      any_started = 1;
	    tp->state = running ? THREAD_STATE_RUNNING
				: THREAD_STATE_STOPPED;
	  }
    }
  else
    {
      struct thread_record *tp = thread_by_ptid (ptid);
      kez_assert (tp);
      kez_assert (tp->state != THREAD_EXITED);
      if (running && tp->state == THREAD_STATE_STOPPED)
	any_started = 1;
      tp->state = running ? THREAD_STATE_RUNNING : THREAD_STATE_STOPPED;
    }
  if (any_started)
    observer_notify_target_resumed (ptid);
}

void
set_executing (struct ptid ptid, int executing)
{
  if (thread_id_equal (ptid, minus_one_ptid) || thread_id_is_pid_only (ptid))
    {
      for (struct thread_record *tp = thread_list; tp != nullptr;
	   tp = tp->next)
	if (thread_id_matches (tp->ptid, ptid))
	  tp->executing = executing;
    }
  else
    {
      struct thread_record *tp = thread_by_ptid (ptid);
      kez_assert (tp);
      tp->executing = executing;
    }
}

void
set_stop_requested (struct ptid ptid, int stop)
{
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if (thread_id_matches (tp->ptid, ptid))
      tp->stop_requested = stop;
  if (stop)
    observer_notify_thread_stop_requested (ptid);
}

void
finish_thread_state (struct ptid ptid)
{
  int any_started = 0;
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    {
      if (tp->state == THREAD_EXITED)
	continue;
      if (!thread_id_matches (tp->ptid, ptid))
	continue;
      if (tp->executing)
	{
	  if (tp->state == THREAD_STATE_STOPPED)
	    any_started = 1;
	  tp->state = THREAD_STATE_RUNNING;
	}
      else
	tp->state = THREAD_STATE_STOPPED;
    }
  if (any_started)
    observer_notify_target_resumed (ptid);
}

void
finish_thread_state_cleanup (void *arg)
{
  struct ptid *ptid_p = (struct ptid *) arg;
  kez_assert (arg);
  finish_thread_state (*ptid_p);
}

void
switch_to_thread (struct ptid ptid)
{
  if (thread_id_equal (ptid, inferior_ptid))
    return;
  inferior_ptid = ptid;
  reinit_frame_cache ();
}

/* "$_thread": the current thread's number, 0 without one.  */
static struct value *
thread_id_make_value (struct kezarch *arch, struct internalvar *, void *)
{
  int num = 0;
  if (!thread_id_equal (inferior_ptid, null_ptid))
    num = thread_number_for_ptid (inferior_ptid);
  return value_from_integer (builtin_type (arch)->int_type, num);
}

static const struct internalvar_compute_ops thread_funcs = {
  thread_id_make_value, nullptr, nullptr,
};

static void
show_print_thread_events (struct ui_file *file, int,
			  struct cmd_list_element *, const char *value)
{
  stream_printf (file, "Printing of thread events is %s.\n", value);
}

void
_initialize_thread (void)
{
  internalvar_lazy_new ("_thread", &thread_funcs, nullptr);

  install_setshow_boolean_cmd ("thread-events", COMMAND_NONE,
			       &print_thread_events,
			       "Set printing of thread events (such as thread "
			       "start and exit).",
			       "Show printing of thread events (such as thread "
			       "start and exit).",
			       nullptr, nullptr, show_print_thread_events,
			       &set_print_commands, &show_print_commands);
}
