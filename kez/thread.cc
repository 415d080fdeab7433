/* The thread list: adding, deleting and finding threads, their states,
   and the change of a thread's identity.  */

#include "defs.h"
#include "init.h"
#include "thread.h"
#include "infrun.h"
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
#include "cli/cli-args.h"
#include "cleanups.h"
#include "expression.h"
#include "stack.h"
#include "top-access.h"
#include "ui-out.h"

#include <regex.h>
#include <string>
#include <unordered_map>
#include <vector>

#include <libiberty.h>

struct thread_record *thread_list;
int print_thread_events = 1;
static int highest_thread_num;

/* The list by identity, kept in step with it, so that adding or finding
   a thread does not walk the list: for each ptid the first record of
   the list that has it (a referenced record of an exited thread can
   share its ptid with the thread that reused it), and for each process
   the number of its running threads.  */
struct ptid_hash
{
  size_t
  operator() (const struct ptid &p) const
  {
    size_t h = (uint32_t) p.pid;
    h = h * 1000003 ^ (uint32_t) p.lwp;
    return h * 1000003 ^ (uint32_t) p.tid;
  }
};

struct ptid_same
{
  bool
  operator() (const struct ptid &a, const struct ptid &b) const
  {
    return thread_id_equal (a, b);
  }
};

/* The first record of the list with a ptid, and how many records have
   it.  */
struct thread_index_entry
{
  struct thread_record *first;
  int count;
};

static std::unordered_map<struct ptid, struct thread_index_entry, ptid_hash,
			  ptid_same>
  thread_index;
static std::unordered_map<int, int> running_threads_of_pid;

static void
thread_state_set (struct thread_record *tp, int state)
{
  if (tp->state == THREAD_STATE_RUNNING && state != THREAD_STATE_RUNNING)
    {
      auto it = running_threads_of_pid.find (tp->ptid.pid);
      if (--it->second == 0)
	running_threads_of_pid.erase (it);
    }
  else if (tp->state != THREAD_STATE_RUNNING && state == THREAD_STATE_RUNNING)
    running_threads_of_pid[tp->ptid.pid]++;
  tp->state = state;
}

/* TP leaves the index under its ptid; the next record of the list with
   that ptid, if any, takes its place.  */
static void
thread_index_forget (struct thread_record *tp)
{
  auto it = thread_index.find (tp->ptid);
  if (--it->second.count == 0)
    {
      thread_index.erase (it);
      return;
    }
  if (it->second.first != tp)
    return;
  for (struct thread_record *t = tp->next; t != nullptr; t = t->next)
    if (thread_id_equal (t->ptid, tp->ptid))
      {
	it->second.first = t;
	return;
      }
}

/* TP, a record of the list, takes its place in the index under its
   ptid.  */
static void
thread_index_add (struct thread_record *tp)
{
  auto [it, added]
    = thread_index.emplace (tp->ptid, thread_index_entry{ tp, 1 });
  if (added)
    return;
  it->second.count++;
  /* Another record has this ptid: TP is found when it comes first.  */
  for (struct thread_record *t = thread_list; t != it->second.first;
       t = t->next)
    if (t == tp)
      {
	it->second.first = tp;
	return;
      }
}

/* TP takes the identity PTID.  */
static void
thread_ptid_set (struct thread_record *tp, struct ptid ptid)
{
  int state = tp->state;
  thread_state_set (tp, THREAD_STATE_STOPPED);
  thread_index_forget (tp);
  tp->ptid = ptid;
  thread_state_set (tp, state);
  thread_index_add (tp);
}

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
  thread_index.clear ();
  running_threads_of_pid.clear ();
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
  thread_index_add (tp);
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
	  thread_state_set (tp, THREAD_EXITED);
	  switch_to_thread (null_ptid);
	  thread_delete (ptid);
	  thread_ptid_set (tp, ptid);
	  thread_state_set (tp, THREAD_STATE_STOPPED);
	  switch_to_thread (ptid);
	  observer_notify_new_thread (tp);
	  return tp;
	}
      thread_delete (ptid);
    }

  tp = new_thread (ptid);
  /* A thread that appears while the rest of its process runs is running
     too: the resumption of its process, which was told already, covers
     it.  */
  if (running_threads_of_pid.count (ptid.pid) != 0)
    thread_state_set (tp, THREAD_STATE_RUNNING);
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
	  thread_state_set (tp, THREAD_EXITED);
	  clear_thread_resources (tp);
	}
      return;
    }

  if (tp->state != THREAD_EXITED)
    observer_notify_thread_exit (tp, silent);
  thread_state_set (tp, THREAD_EXITED);
  clear_thread_resources (tp);

  thread_index_forget (tp);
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
  auto it = thread_index.find (ptid);
  return it != thread_index.end () ? it->second.first : nullptr;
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
  struct inferior *inf = inferiors_iterate (
    [] (struct inferior *i, void *data) -> int {
      return i->pid == ((struct ptid *) data)->pid;
    },
    &old_ptid);
  if (inf != nullptr)
    inf->pid = new_ptid.pid;

  struct thread_record *tp = thread_by_ptid (old_ptid);
  if (tp != nullptr)
    thread_ptid_set (tp, new_ptid);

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
	    thread_state_set (tp, running ? THREAD_STATE_RUNNING
					  : THREAD_STATE_STOPPED);
	  }
    }
  else
    {
      struct thread_record *tp = thread_by_ptid (ptid);
      kez_assert (tp);
      kez_assert (tp->state != THREAD_EXITED);
      if (running && tp->state == THREAD_STATE_STOPPED)
	any_started = 1;
      thread_state_set (tp,
			running ? THREAD_STATE_RUNNING : THREAD_STATE_STOPPED);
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
	  thread_state_set (tp, THREAD_STATE_RUNNING);
	}
      else
	thread_state_set (tp, THREAD_STATE_STOPPED);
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
  thread_id_make_value,
  nullptr,
  nullptr,
};

static void
show_print_thread_events (struct ui_file *file, int, struct cmd_list_element *,
			  const char *value)
{
  stream_printf (file, "Printing of thread events is %s.\n", value);
}

/* ------------------------------------------------------------------ */
/* Thread commands.  */

current_thread_restorer::current_thread_restorer ()
    : m_ptid (inferior_ptid), m_frame_id (null_frame_id)
{
  struct thread_record *tp = thread_by_ptid (m_ptid);
  /* Referenced first: making the selected frame may lose the target
     and delete its threads, which leaves a referenced one in place.  */
  if (tp != nullptr)
    {
      tp->refcount++;
      m_thread = tp;
    }
  if (tp != nullptr && is_stopped (m_ptid) && frames_available ())
    {
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
	struct stack_frame *frame = frame_selected_if_any ();
	if (frame != nullptr)
	  {
	    m_frame_id = get_frame_id (frame);
	    m_level = frame_level_of (frame);
	  }
      });
      if (rec.reason != 0)
	{
	  /* No restorer is made: the reference goes.  */
	  tp->refcount--;
	  exception_raise (rec);
	}
    }
}

current_thread_restorer::~current_thread_restorer ()
{
  /* A catcher rather than a bare C++ catch: a failure here (the target
     lost while asking whether the thread lives) runs only the cleanups
     pushed in here, not those of the command being left.  */
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    if (m_thread != nullptr && thread_alive (m_thread))
      switch_to_thread (m_ptid);
    else if (m_thread == nullptr)
      switch_to_thread (null_ptid);
    /* The thread may be gone with its target: no frame to restore.  */
    if (m_level >= 0 && thread_by_ptid (inferior_ptid) != nullptr
	&& is_stopped (inferior_ptid) && frames_available ())
      {
	/* By level first, when the frame there is still the one that
	     was selected; else wherever that frame is now.  */
	struct stack_frame *frame = frame_current ();
	int count = m_level;
	while (count > 0 && frame != nullptr)
	  {
	    frame = get_prev_frame (frame);
	    count--;
	  }
	if (frame == nullptr
	    || !frame_id_eq (get_frame_id (frame), m_frame_id))
	  frame = frame_find_by_ident (m_frame_id);
	if (frame != nullptr)
	  frame_select (frame);
	else
	  {
	    frame_select (frame_current ());
	    if (m_level > 0 && !ui_out_is_mi_like_p (current_uiout))
	      {
		emit_warning ("Couldn't restore frame #%d in current "
			      "thread.  Bottom (innermost) frame selected:",
			      m_level);
		frame_print_guarded (get_selected_frame (nullptr), 1,
				     SRC_AND_LOC, 1);
	      }
	  }
      }
  });
  if (m_thread != nullptr)
    m_thread->refcount--;
}

/* The target's description of TP: text, name and extra information.  */
static std::string
thread_target_id_text (struct thread_record *tp)
{
  std::string text = target_ptid_to_string (tp->ptid);
  char *extra = current_target.to_extra_thread_info (&current_target, tp);
  const char *name = tp->name;
  char *target_name = nullptr;
  if (name == nullptr)
    name = target_name = current_target.to_thread_name (&current_target, tp);
  if (name != nullptr && extra != nullptr)
    text = string_printf ("%s \"%s\" (%s)", text.c_str (), name, extra);
  else if (name != nullptr)
    text = string_printf ("%s \"%s\"", text.c_str (), name);
  else if (extra != nullptr)
    text = string_printf ("%s (%s)", text.c_str (), extra);
  (void) target_name;
  return text;
}

static void
info_threads_command (char *arg, int)
{
  struct ui_out *uiout = current_uiout;
  thread_list_update ();
  struct ptid current_ptid = inferior_ptid;
  int current_thread = -1;
  {
    current_thread_restorer restore;
    int count = 0;
    for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
      if (list_contains_number (arg, tp->num) && tp->state != THREAD_EXITED)
	count++;
    if (count == 0)
      {
	if (arg == nullptr || *arg == '\0')
	  stdout_printf_paged ("No threads.\n");
	else
	  stdout_printf_paged ("No threads match '%s'.\n", arg);
	return;
      }

    struct cleanup *table
      = out_table_begin_scoped (uiout, 4, count, "threads");
    out_table_header (uiout, 1, OUT_ALIGN_LEFT, "current", "");
    out_table_header (uiout, 4, OUT_ALIGN_LEFT, "id", "Id");
    out_table_header (uiout, 17, OUT_ALIGN_LEFT, "target-id", "Target Id");
    out_table_header (uiout, 1, OUT_ALIGN_LEFT, "frame", "Frame");
    out_table_body (uiout);
    for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
      {
	if (!list_contains_number (arg, tp->num))
	  continue;
	if (thread_id_equal (tp->ptid, current_ptid))
	  current_thread = tp->num;
	if (tp->state == THREAD_EXITED)
	  continue;
	out_tuple_begin (uiout, nullptr);
	out_field_string (uiout, "current",
			  thread_id_equal (tp->ptid, current_ptid) ? "*"
								   : " ");
	out_field_int (uiout, "id", tp->num);
	out_field_string (uiout, "target-id",
			  thread_target_id_text (tp).c_str ());
	if (tp->state == THREAD_STATE_RUNNING)
	  out_text (uiout, "(running)\n");
	else
	  {
	    switch_to_thread (tp->ptid);
	    frame_print_guarded (get_selected_frame (nullptr), 0, LOCATION, 0);
	  }
	out_tuple_end (uiout);
      }
    cleanup_run_to (table);
  }

  if (arg == nullptr || *arg == '\0')
    {
      if (current_thread != -1 && is_exited (current_ptid))
	stdout_printf_paged ("\nThe current thread <Thread ID %d> has "
			     "terminated.  See `help thread'.\n",
			     current_thread);
      else if (current_thread == -1 && thread_list != nullptr)
	stdout_printf_paged ("\nNo selected thread.  See `help thread'.\n");
    }
}

static void
thread_command (char *arg, int)
{
  if (arg == nullptr || *arg == '\0')
    {
      if (thread_id_equal (inferior_ptid, null_ptid))
	raise_error ("No thread selected");
      /* A running thread has a stack too, only no frames to show.  */
      if (!target_any_has_stack ())
	raise_error ("No stack.");
      struct thread_record *tp = inferior_thread ();
      if (is_exited (inferior_ptid))
	stdout_printf_paged ("[Current thread is %d (%s) (exited)]\n", tp->num,
			     target_ptid_to_string (inferior_ptid));
      else
	stdout_printf_paged ("[Current thread is %d (%s)]\n", tp->num,
			     target_ptid_to_string (inferior_ptid));
      return;
    }
  int num = (int) value_to_long (parse_and_eval (arg));
  struct thread_record *tp = thread_by_number (num);
  if (tp == nullptr)
    raise_error ("Thread ID %d not known.", num);
  if (!thread_alive (tp))
    raise_error ("Thread ID %d has terminated.", num);
  switch_to_thread (tp->ptid);
  struct ui_out *uiout = current_uiout;
  out_text (uiout, "[Switching to thread ");
  out_field_int (uiout, "new-thread-id", inferior_thread ()->num);
  out_text (uiout, " (");
  out_text (uiout, target_ptid_to_string (inferior_ptid));
  out_text (uiout, ")]");
  if (tp->state == THREAD_STATE_RUNNING)
    out_text (uiout, "(running)\n");
  else
    {
      out_text (uiout, "\n");
      frame_print_guarded (get_selected_frame (nullptr), 1, SRC_AND_LOC, 1);
    }
  threads_prune ();
}

/* Run COMMAND in the current thread after the "Thread N" header.  */
static void
thread_apply_one (struct thread_record *tp, const std::string &command,
		  int from_tty)
{
  switch_to_thread (tp->ptid);
  stdout_printf_paged ("\nThread %d (%s):\n", tp->num,
		       target_ptid_to_string (inferior_ptid));
  std::vector<char> line (command.begin (), command.end ());
  line.push_back ('\0');
  run_command_line_hook (line.data (), from_tty);
}

static void
thread_apply_all_command (char *cmd, int from_tty)
{
  if (cmd == nullptr || *cmd == '\0')
    raise_error ("Please specify a command following the thread ID list");
  thread_list_update ();
  current_thread_restorer restore;
  std::string command = cmd;
  std::vector<struct thread_record *> snapshot;
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if (tp->state != THREAD_EXITED)
      {
	tp->refcount++;
	snapshot.push_back (tp);
      }
  struct release
  {
    std::vector<struct thread_record *> *v;
    ~release ()
    {
      for (struct thread_record *tp : *v)
	tp->refcount--;
    }
  } release_refs{ &snapshot };
  for (struct thread_record *tp : snapshot)
    if (thread_alive (tp))
      thread_apply_one (tp, command, from_tty);
}

static void
thread_apply_command (char *tidlist, int from_tty)
{
  if (tidlist == nullptr || *tidlist == '\0')
    raise_error ("Please specify a thread ID list");
  const char *cmd = tidlist;
  while (*cmd != '\0' && !isalpha ((unsigned char) *cmd))
    cmd++;
  if (*cmd == '\0')
    raise_error ("Please specify a command following the thread ID list");
  std::string command = cmd;
  std::string list (tidlist, cmd - tidlist);
  struct number_range_state state;
  start_number_range (&state, list.c_str ());
  current_thread_restorer restore;
  while (!state.finished)
    {
      int num = next_number_in_range (&state);
      struct thread_record *tp = thread_by_number (num);
      if (tp == nullptr)
	emit_warning ("Unknown thread %d.", num);
      else if (!thread_alive (tp))
	emit_warning ("Thread %d has terminated.", num);
      else
	thread_apply_one (tp, command, from_tty);
    }
}

static void
thread_name_command (char *arg, int)
{
  if (thread_id_equal (inferior_ptid, null_ptid))
    raise_error ("No thread selected");
  const char *name = arg != nullptr ? skip_blanks_const (arg) : nullptr;
  struct thread_record *tp = inferior_thread ();
  mem_free (tp->name);
  tp->name = name != nullptr && *name != '\0' ? mem_strdup (name) : nullptr;
}

static void
thread_find_command (char *arg, int)
{
  if (arg == nullptr || *arg == '\0')
    raise_error ("Command requires an argument.");
  regex_t re;
  int code = regex_compile (&re, arg, REG_NOSUB);
  if (code != 0)
    {
      char msg[256];
      regerror (code, &re, msg, sizeof msg);
      regfree (&re);
      raise_error ("Invalid regexp (%s): %s", msg, arg);
    }
  thread_list_update ();
  int match = 0;
  auto matches = [&] (const char *text) {
    return text != nullptr && regexec (&re, text, 0, nullptr, 0) == 0;
  };
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    {
      if (matches (tp->name))
	{
	  stdout_printf_paged ("Thread %d has name '%s'\n", tp->num, tp->name);
	  match++;
	}
      char *tname = current_target.to_thread_name (&current_target, tp);
      if (matches (tname))
	{
	  stdout_printf_paged ("Thread %d has target name '%s'\n", tp->num,
			       tname);
	  match++;
	}
      const char *id = target_ptid_to_string (tp->ptid);
      if (matches (id))
	{
	  stdout_printf_paged ("Thread %d has target id '%s'\n", tp->num, id);
	  match++;
	}
      char *extra = current_target.to_extra_thread_info (&current_target, tp);
      if (matches (extra))
	{
	  stdout_printf_paged ("Thread %d has extra info '%s'\n", tp->num,
			       extra);
	  match++;
	}
    }
  regfree (&re);
  if (match == 0)
    stdout_printf_paged ("No threads match '%s'\n", arg);
}

static struct cmd_list_element *thread_cmd_list;
static struct cmd_list_element *thread_apply_list;

void
_initialize_thread (void)
{
  internalvar_lazy_new ("_thread", &thread_funcs, nullptr);

  install_setshow_boolean_cmd (
    "thread-events", COMMAND_NONE, &print_thread_events,
    "Set printing of thread events (such as thread "
    "start and exit).",
    "Show printing of thread events (such as thread "
    "start and exit).",
    nullptr, nullptr, show_print_thread_events, &set_print_commands,
    &show_print_commands);

  install_info_cmd ("threads", info_threads_command,
		    "Display currently known threads.\n"
		    "Usage: info threads [ID]...\n"
		    "Optional arguments are thread IDs with spaces between.\n"
		    "If no arguments, all threads are displayed.");
  install_prefix_cmd ("thread", COMMAND_RUNNING, thread_command,
		      "Use this command to switch between threads.\n"
		      "The new thread ID must be currently known.",
		      &thread_cmd_list, "thread ", 1, &top_commands);
  install_prefix_cmd ("apply", COMMAND_RUNNING, thread_apply_command,
		      "Apply a command to a list of threads.",
		      &thread_apply_list, "thread apply ", 1,
		      &thread_cmd_list);
  install_cmd ("all", COMMAND_RUNNING, thread_apply_all_command,
	       "Apply a command to all threads.", &thread_apply_list);
  install_cmd ("name", COMMAND_RUNNING, thread_name_command,
	       "Set the current thread's name.\n"
	       "Usage: thread name [NAME]\n"
	       "If NAME is not given, then any existing name is removed.",
	       &thread_cmd_list);
  install_cmd ("find", COMMAND_RUNNING, thread_find_command,
	       "Find threads that match a regular expression.\n"
	       "Usage: thread find REGEXP\n"
	       "Will display thread ids whose name, target ID, or extra info "
	       "matches REGEXP.",
	       &thread_cmd_list);
  if (!xdb_mode)
    install_top_alias ("t", "thread", COMMAND_RUNNING, 1);
}
