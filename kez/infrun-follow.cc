/* Following forks, vforks and execs: which process stays under control
   after a fork and where the stepping state goes, the new image after an
   exec, and the release of a vfork parent once its child no longer
   shares its memory.  Run control calls these for the fork, vfork, exec
   and exit events; the target does the process side of a fork (the
   child's inferior and threads, the detach of the process not
   followed).  */

#include "defs.h"
#include "breakpoint.h"
#include "cleanups.h"
#include "frame.h"
#include "inferior.h"
#include "infrun.h"
#include "jit.h"
#include "solib.h"
#include "symfile.h"
#include "symtab.h"
#include "target-descriptions.h"
#include "target.h"
#include "thread.h"
#include "ui-file.h"
#include "utils.h"
#include "common/thread-identity.h"
#include "exec.h"

#include <string>

namespace
{

/* The stepping state a thread hands over to the fork child it is
   followed into.  */
struct kept_step_state
{
  struct breakpoint *step_resume_breakpoint = nullptr;
  struct breakpoint *exception_resume_breakpoint = nullptr;
  CORE_ADDR step_range_start = 0;
  CORE_ADDR step_range_end = 0;
  struct frame_id step_origin_frame;
};

/* Take the stepping state out of TP.  */
void
step_state_take (struct thread_record *tp, struct kept_step_state *kept)
{
  struct thread_run_control *tc = thread_control (tp);
  kept->step_resume_breakpoint = tc->step_resume_breakpoint;
  kept->exception_resume_breakpoint = tc->exception_resume_breakpoint;
  kept->step_range_start = tp->step_range_start;
  kept->step_range_end = tp->step_range_end;
  kept->step_origin_frame = tc->step_origin_frame;
  tc->step_resume_breakpoint = nullptr;
  tc->exception_resume_breakpoint = nullptr;
  tp->step_range_start = 0;
  tp->step_range_end = 0;
  tc->step_origin_frame = null_frame_id;
}

/* Give KEPT to TP.  */
void
step_state_give (struct thread_record *tp, const struct kept_step_state &kept)
{
  struct thread_run_control *tc = thread_control (tp);
  tc->step_resume_breakpoint = kept.step_resume_breakpoint;
  tc->exception_resume_breakpoint = kept.exception_resume_breakpoint;
  tp->step_range_start = kept.step_range_start;
  tp->step_range_end = kept.step_range_end;
  tc->step_origin_frame = kept.step_origin_frame;
}

/* The breakpoints of the followed child: the kept momentary breakpoints
   now belong to its thread and program space; every breakpoint is found
   again and inserted.  */
void
fork_child_breakpoints_reset (const struct kept_step_state &kept)
{
  if (kept.step_resume_breakpoint != nullptr)
    breakpoint_thread_after_fork (kept.step_resume_breakpoint);
  if (kept.exception_resume_breakpoint != nullptr)
    breakpoint_thread_after_fork (kept.exception_resume_breakpoint);
  reset_all_breakpoints ();
  insert_breakpoints ();
}

} // namespace

void
switch_to_process_thread (struct ptid ptid)
{
  struct inferior *inf = find_inferior_pid (ptid.pid);
  if (inf != nullptr && inf != inferior_current ())
    {
      set_current_inferior (inf);
      set_current_program_space (inf->pspace);
    }
  switch_to_thread (ptid);
}

int
pending_fork_follow (void)
{
  int follow_child = follow_fork_child_p ();
  int should_resume = 1;

  /* The user switched threads after the fork was caught: the fork is
     followed in the thread that forked, and the program stays
     stopped.  */
  if (!non_stop)
    {
      struct ptid wait_ptid;
      struct target_waitstatus wait_status;
      last_wait_status_get (&wait_ptid, &wait_status);
      if ((wait_status.kind == TARGET_WAITKIND_FORKED
	   || wait_status.kind == TARGET_WAITKIND_VFORKED)
	  && wait_ptid.pid > 0 && !thread_id_equal (wait_ptid, inferior_ptid))
	{
	  switch_to_process_thread (wait_ptid);
	  should_resume = 0;
	}
    }

  if (thread_id_equal (inferior_ptid, null_ptid))
    return should_resume;
  struct thread_record *tp = inferior_thread ();
  struct thread_run_control *tc = thread_control (tp);
  switch (tc->pending_follow.kind)
    {
    case TARGET_WAITKIND_SPURIOUS:
      return should_resume;
    case TARGET_WAITKIND_FORKED:
    case TARGET_WAITKIND_VFORKED:
      break;
    default:
      raise_internal_error (__FILE__, __LINE__,
			    "Unexpected pending_follow.kind %d\n",
			    (int) tc->pending_follow.kind);
    }

  struct kept_step_state kept;
  if (follow_child && should_resume)
    step_state_take (tp, &kept);
  struct ptid parent = inferior_ptid;
  struct ptid child = tc->pending_follow.value.related_pid;

  if (target_follow_fork (follow_child, detach_on_fork_p ()) != 0)
    {
      /* The target keeps the parent: so does its stepping state.  */
      struct thread_record *back = thread_by_ptid (parent);
      if (follow_child && should_resume && back != nullptr)
	step_state_give (back, kept);
      return 0;
    }

  struct thread_record *parent_tp = thread_by_ptid (parent);
  if (parent_tp != nullptr)
    thread_control (parent_tp)->pending_follow.kind = TARGET_WAITKIND_SPURIOUS;
  last_wait_ptid_forget ();

  if (!follow_child)
    {
      switch_to_process_thread (parent);
      return should_resume;
    }
  switch_to_process_thread (child);
  if (should_resume)
    step_state_give (inferior_thread (), kept);
  else
    emit_warning ("Not resuming: switched threads before following fork "
		  "child.\n");
  fork_child_breakpoints_reset (kept);
  return should_resume;
}

void
follow_exec (const char *path)
{
  struct thread_record *tp = inferior_thread ();
  struct inferior *inf = inferior_current ();
  struct ptid ptid = inferior_ptid;

  /* The old image and the breakpoint instructions in it are gone.  */
  mark_breakpoints_out ();
  update_breakpoints_after_exec ();
  struct thread_run_control *tc = thread_control (tp);
  tc->step_resume_breakpoint = nullptr;
  tc->exception_resume_breakpoint = nullptr;
  tp->step_range_start = 0;
  tp->step_range_end = 0;
  tp->stop_requested = 0;

  stdout_printf ("%s is executing new program: %s\n",
		 target_ptid_to_string (ptid), path);
  stream_flush (stdout_stream);
  reset_breakpoints_for_inferior_start ();

  std::string file (path);
  const char *sysroot = solib_sysroot_get ();
  if (sysroot != nullptr && *sysroot != '\0')
    file = sysroot + file;
  solib_discard_all ();

  if (follow_exec_new_p ())
    {
      /* The old inferior stays, without a process, with its program;
	 the process goes on in a new one.  */
      struct inferior *fresh = inferior_add (ptid.pid);
      struct program_space *pspace
	= program_space_add (address_space_maybe_new ());
      fresh->pspace = pspace;
      fresh->aspace = pspace->aspace;
      fresh->kezarch = inf->kezarch;
      inferior_exit_by_number_silent (inf->num);
      set_current_inferior (fresh);
      set_current_program_space (pspace);
      struct thread_record *again = thread_by_ptid (ptid);
      if (again == nullptr || again->state == THREAD_EXITED)
	thread_add_silent (ptid);
      inferior_ptid = ptid;
      inf = fresh;
    }
  else
    tdesc_discard_current ();

  if (current_program_space != inf->pspace)
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "current_program_space == inf->pspace");

  exec_file_attach (file.c_str (), 0);
  /* The breakpoints are found again below, once the libraries' hook
     has placed the new image.  */
  symbol_file_add_by_name (file.c_str (),
			   inf->symfile_flags | SYMFILE_ADD_MAIN
			     | SYMFILE_ADD_DEFER_BP_RESET,
			   nullptr, 0);
  reinit_frame_cache ();
  if ((inf->symfile_flags & SYMFILE_ADD_NO_READ) == 0)
    initial_language_set ();
  target_find_description ();
  solib_create_inferior_hook (0);
  jit_inferior_created_hook ();
  reset_all_breakpoints ();
  insert_breakpoints ();
}

void
handle_vfork_child_exec_or_exit (int exec)
{
  struct inferior *inf = inferior_current ();
  if (inf->vfork_parent == nullptr)
    return;
  struct inferior *parent = inf->vfork_parent;

  if (parent->pending_detach)
    {
      /* The child was followed: the parent, waiting for it, goes.  */
      parent->pending_detach = 0;
      struct ptid saved_ptid = inferior_ptid;
      struct cleanup *old = cleanup_push_restore_space_and_thread ();
      struct thread_record *tp = thread_live_of_pid (parent->pid);
      if (tp != nullptr)
	switch_to_process_thread (tp->ptid);
      /* The two processes still share the spaces here, though the
	 child's pages are its own now: with the child away from them the
	 breakpoints come out of the parent's memory, not the child's.  */
      struct program_space *pspace = inf->pspace;
      struct address_space *aspace = inf->aspace;
      inf->pspace = nullptr;
      inf->aspace = nullptr;
      if (debug_infrun || verbose_messages)
	{
	  target_terminal_ours ();
	  stream_printf (stdlog_stream,
			 exec ? "Detaching vfork parent process %d after "
				"child exec.\n"
			      : "Detaching vfork parent process %d after "
				"child exit.\n",
			 parent->pid);
	}
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ALL,
			    [] () { target_detach (nullptr, 0); });
      inf->pspace = pspace;
      inf->aspace = aspace;
      cleanup_run_to (old);
      switch_to_thread (saved_ptid);
      if (rec.reason != 0)
	exception_raise (rec);
    }
  else if (exec)
    {
      /* The parent stays: the child really gets memory of its own.  */
      struct program_space *pspace
	= program_space_add (address_space_maybe_new ());
      inf->pspace = pspace;
      inf->aspace = pspace->aspace;
      inf->removable = 1;
      set_current_program_space (pspace);
      parent->vfork_child = nullptr;
    }
  else
    {
      /* The exiting child is mourned with the spaces it shared: give it
	 copies, so that the parent's stay as they are.  No thread is
	 current while the copy is made (the child is dead).  */
      struct ptid saved = inferior_ptid;
      inferior_ptid = null_ptid;
      inf->pspace = nullptr;
      inf->aspace = nullptr;
      struct program_space *pspace
	= program_space_add (address_space_maybe_new ());
      set_current_program_space (pspace);
      inf->removable = 1;
      inf->symfile_flags = SYMFILE_ADD_NO_READ;
      program_space_clone (pspace, parent->pspace);
      inf->pspace = pspace;
      inf->aspace = pspace->aspace;
      inferior_ptid = saved;
      parent->vfork_child = nullptr;
    }
  inf->vfork_parent = nullptr;
  if (current_program_space != inf->pspace)
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "current_program_space == inf->pspace");
}
