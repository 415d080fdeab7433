/* The thread list: adding, deleting and finding threads, their states,
   the change of a thread's identity and the selected thread.  */

#include "thread-list.h"
#include "current-target.h"
#include "inferior-list.h"
#include "common/thread-identity.h"
#include "observers.h"
#include "utils.h"

#include <libiberty.h>

#include <unordered_map>
#include <vector>

// Keeps the threads in a singly linked list, newest first, with two hash maps beside it that
// answer lookups by ptid and tell whether a process has running threads. The maps stay right only
// if state changes go through thread_state_set and identity changes through thread_ptid_set. The
// selected thread is held as a ptid, not a pointer, so deleting or renaming threads must take
// inferior_ptid into account. A record's state is what users are told, while its executing flag
// follows the target; finish_thread_state brings the first in line with the second.
struct ptid inferior_ptid = { 0, 0, 0 };
int non_stop = 0;
int sync_execution = 0;
unsigned char signal_program[KEZ_SIGNAL_COUNT];
const char exec_forward[] = "forward";
const char exec_reverse[] = "reverse";
const char *const exec_direction_names[]
  = { exec_forward, exec_reverse, nullptr };
const char *exec_direction = exec_forward;

struct thread_record *thread_list;
int print_thread_events = 1;
// Grows with each new record and goes back to 0 only when the whole list is cleared, so a deleted
// thread's number is not handed out again in between.
static int highest_thread_num;

/* The list by identity, kept in step with it, so that adding or finding
   a thread does not walk the list: for each ptid the first record of
   the list that has it (a referenced record of an exited thread can
   share its ptid with the thread that reused it), and for each process
   the number of its running threads.  */
struct ptid_hash
{
  // Must agree with ptid_same: equal ptids need equal hashes. The casts cut each part to 32
  // unsigned bits, so a pid of -1 is mixed in as 0xffffffff; parts that differ only above that
  // merely collide.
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
// A pid has an entry only while its count is above zero, which lets thread_add_silent test for the
// key alone.
static std::unordered_map<int, int> running_threads_of_pid;

// Adjusts the process's count only when the thread enters or leaves the running state, so setting
// the same state twice counts once. It uses the ptid the record has now, hence the care in
// thread_ptid_set.
static void
thread_state_set (struct thread_record *tp, int state)
{
  if (tp->state == THREAD_STATE_RUNNING && state != THREAD_STATE_RUNNING)
    {
      // Used without a check for end: a running record was counted when it became running, so its
      // entry exists.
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
  // TP must still carry the ptid it was indexed under and still be linked, since its next pointer
  // is followed below.
  auto it = thread_index.find (tp->ptid);
  if (--it->second.count == 0)
    {
      thread_index.erase (it);
      return;
    }
  if (it->second.first != tp)
    return;
  // TP was the first record with this ptid, so a successor can only come after it in the list.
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
  // The count includes records hidden behind the first one. With an exited but referenced record
  // and its successor under one ptid it is 2, and the entry survives until both have left.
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
  // Parking the thread as stopped takes it off the old process's count before the ptid changes. A
  // running thread going from pid 10 to pid 20 lowers the count of 10 here and raises that of 20
  // when its state is put back.
  thread_state_set (tp, THREAD_STATE_STOPPED);
  // Has to come before the assignment, as the index entry is looked up by the old ptid.
  thread_index_forget (tp);
  tp->ptid = ptid;
  thread_state_set (tp, state);
  thread_index_add (tp);
}

static void
clear_thread_resources (struct thread_record *)
{
  /* The stepping breakpoints, the stop status and the continuations
     belong to execution control, which releases them itself.  */
}

static void
free_thread (struct thread_record *tp)
{
  // Runs while the record is still whole, so the hook can read it.
  if (run_control != nullptr)
    run_control->thread_control_release (tp);
  if (tp->private_data != nullptr)
    {
      // Private data without a destructor is passed to free, so it must have been allocated with
      // malloc or a relative.
      if (tp->private_dtor != nullptr)
	tp->private_dtor (tp->private_data);
      else
	free (tp->private_data);
    }
  free (tp->name);
  free (tp);
}

// Frees each record whatever its reference count and without telling observers, so no pointer to a
// thread may be used afterwards. inferior_ptid is left alone.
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
  // Linked at the head before it is indexed, because thread_index_add searches the list for it.
  // Being first, it also takes over lookups from an older record with the same ptid.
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
      // If the old record is referenced it stays in the list as exited, and the new one, added in
      // front of it, is found instead.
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

static void
thread_delete_common (struct ptid ptid, int silent)
{
  struct thread_record *tp, *tpprev = nullptr;
  // Walks the list despite the index, because unlinking needs the predecessor. It stops at the
  // same record the index holds, the first with this ptid.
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

  // A record that was marked exited earlier has been announced already, so observers hear of each
  // exit once.
  if (tp->state != THREAD_EXITED)
    observer_notify_thread_exit (tp, silent);
  // Also takes a running thread off its process's count, which must happen before the record is
  // freed.
  thread_state_set (tp, THREAD_EXITED);
  clear_thread_resources (tp);

  // Before unlinking and freeing, since it reads the record's ptid and next pointer.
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

void
threads_of_process_delete (int pid)
{
  // Pid 0 belongs to no process here; null_ptid has it.
  if (pid == 0)
    return;
  // The ptids are copied first because thread_delete frees records, which would break a walk over
  // the list. A current or referenced thread remains, marked exited.
  std::vector<struct ptid> ended;
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if (tp->ptid.pid == pid)
      ended.push_back (tp->ptid);
  for (const struct ptid &ptid : ended)
    thread_delete (ptid);
}

struct thread_record *
thread_by_number (int num)
{
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if (tp->num == num)
      return tp;
  return nullptr;
}

// Looks in the index and does not walk the list. The record found may be an exited one, so callers
// that need a live thread must check its state.
struct thread_record *
thread_by_ptid (struct ptid ptid)
{
  auto it = thread_index.find (ptid);
  return it != thread_index.end () ? it->second.first : nullptr;
}

// For callers that know a thread is selected: it asserts instead of returning null.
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
      // Fetched before the call, so the callback may delete the thread it is given.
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

// Returns 0 for an unknown thread, which is no valid number because numbering starts at 1.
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

// Compares numbers because list order runs from newest to oldest; a pid of -1 takes in every
// process. Exited threads count too.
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

// Prefers a thread that is not executing and returns the first such one. If all live threads
// execute, the last one met is returned; null means none is left alive.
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
thread_step_range_contains (CORE_ADDR pc, struct thread_record *tp)
{
  // The end is exclusive: for a range from 0x1000 to 0x1008, 0x1007 is inside and 0x1008 is not.
  // Equal bounds contain nothing.
  return tp->step_range_start <= pc && pc < tp->step_range_end;
}

// Renames the inferior, the record and the selection together. Writing inferior_ptid directly, not
// through switch_to_thread, keeps the frame cache, since the same thread stays selected.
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
  /* The current thread keeps being current under its new identity.  */
  if (thread_id_equal (inferior_ptid, old_ptid))
    inferior_ptid = new_ptid;

  // Comes last, so that observers find the thread under its new ptid.
  observer_notify_thread_ptid_changed (old_ptid, new_ptid);
}

/* ------------------------------------------------------------------ */
/* States.  */

static struct thread_record *
thread_state_record (struct ptid ptid)
{
  // The state queries below share this: asking about a thread that is not in the list is an
  // assertion failure, not a "no".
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

// A wildcard, meaning minus_one_ptid or a bare pid, covers each matching thread and passes over
// exited ones. A specific ptid must name a listed thread that has not exited.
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
	    // Only a change from stopped to running counts as a start, so repeating the call sends no
	    // second resumption notice.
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
  // One notice for the whole request, with the ptid as given, after all states are set.
  if (any_started)
    observer_notify_target_resumed (ptid);
}

// Changes just the flag that follows the target; the state shown to users keeps its value until
// set_running or finish_thread_state. Unlike set_running it does not skip exited threads.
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
      // A thread can execute while its state says stopped, or the reverse; here the flag wins. A
      // stopped thread with the flag set becomes running and triggers the notice below.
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
  // ARG points to a ptid that is read when the cleanup runs, so it must still be valid then.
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
  // Cached frames describe the thread selected before. Choosing the same thread again returns
  // above and keeps them.
  reinit_frame_cache ();
}

struct thread_run_control *
thread_control (struct thread_record *tp)
{
  // Created on first use, so tp->control may be null elsewhere; code that only wants to look, as
  // current_thread_in_infcall does, tests the pointer instead of calling this.
  if (tp->control == nullptr)
    {
      tp->control = new thread_run_control ();
      tp->control->step_origin_frame = null_frame_id;
      tp->control->step_origin_stack_frame = null_frame_id;
      tp->control->longjmp_origin_frame = null_frame_id;
      tp->control->call_stepping = CALLS_STEP_OVER_UNDEBUGGABLE;
      tp->control->pending_follow.kind = TARGET_WAITKIND_SPURIOUS;
    }
  return tp->control;
}

int
current_thread_in_infcall (void)
{
  if (thread_id_equal (inferior_ptid, null_ptid))
    return 0;
  struct thread_record *tp = thread_by_ptid (inferior_ptid);
  return tp != nullptr && tp->control != nullptr
	 && tp->control->infcall_running;
}

int
execution_direction_get (void)
{
  // Compares pointers, not text, so exec_direction must point to one of the two arrays above and
  // not to a copy of the word.
  return exec_direction == exec_reverse;
}

void
execution_direction_set (int reverse)
{
  exec_direction = reverse ? exec_reverse : exec_forward;
}

/* ------------------------------------------------------------------ */
/* The last event waited for and the breakpoint stepped over.  */

struct ptid last_wait_ptid = { -1, 0, 0 };
struct target_waitstatus last_wait_ws;

void
last_wait_status_get (struct ptid *ptid, struct target_waitstatus *ws)
{
  *ptid = last_wait_ptid;
  *ws = last_wait_ws;
}

/* The breakpoint being stepped over in place.  */
static struct
{
  int set;
  struct address_space *aspace;
  CORE_ADDR address;
} step_over_target;

int
step_over_address_is (struct address_space *aspace, CORE_ADDR addr)
{
  // A null address space on either side matches any, leaving the address to decide. Nothing
  // matches while set is 0.
  return step_over_target.set && step_over_target.address == addr
	 && (aspace == nullptr || step_over_target.aspace == nullptr
	     || aspace == step_over_target.aspace);
}

void
step_over_target_set (struct address_space *aspace, CORE_ADDR addr)
{
  step_over_target.set = 1;
  step_over_target.aspace = aspace;
  step_over_target.address = addr;
}

void
step_over_target_clear (void)
{
  step_over_target.set = 0;
  step_over_target.aspace = nullptr;
  step_over_target.address = 0;
}

const struct run_control_ops *run_control;

int
thread_alive (struct thread_record *tp)
{
  // Tested first, so the target is not asked about a thread already known to be gone.
  if (tp->state == THREAD_EXITED)
    return 0;
  if (!target_thread_alive (tp->ptid))
    return 0;
  return 1;
}

void
threads_prune (void)
{
  struct thread_record *tp, *next;
  for (tp = thread_list; tp != nullptr; tp = next)
    {
      // Saved first because thread_delete may free TP.
      next = tp->next;
      if (!thread_alive (tp))
	thread_delete (tp->ptid);
    }
}

/* Drop the threads that died and ask the target for new ones.  */
void
thread_list_update (void)
{
  // Dead threads go first, so those the target reports afterwards are added to a list already
  // cleared of them.
  threads_prune ();
  target_find_new_threads ();
}
