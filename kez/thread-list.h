/* The thread list: every known thread of every inferior with its number,
   its state and its run-control record, the selected thread, and the
   run-control modes that the targets and breakpoints read.  Run control
   (thread.cc, infrun.cc) drives them; the targets add and delete the
   threads they report.  */
#ifndef KEZ_THREAD_LIST_H
#define KEZ_THREAD_LIST_H

#include "defs.h"
#include "frame-id.h"
#include "common/signals.h"
#include "common/wait-status-text.h"

struct bpstat;
struct breakpoint;
struct continuation;
struct symtab;

enum thread_state
{
  THREAD_STATE_STOPPED = 0,
  THREAD_STATE_RUNNING = 1,
  THREAD_EXITED = 2,
};

/* One thread of an inferior.  */
struct thread_record
{
  struct thread_record *next;
  struct ptid ptid;
  /* The number the user sees.  */
  int num;
  /* The user's name for it, or null.  */
  char *name;
  /* The target is running it.  */
  int executing;
  /* enum thread_state.  */
  int state;
  /* Holders that need the record to survive.  */
  int refcount;
  CORE_ADDR step_range_start;
  CORE_ADDR step_range_end;
  int stop_requested;
  /* The target's own data and its destructor.  */
  void *private_data;
  void (*private_dtor) (void *private_data);
  /* Continuations and intermediate continuations, newest first.  */
  struct continuation *continuations;
  struct continuation *intermediate_continuations;
  /* Run control's stepping and stop state, or null.  */
  struct thread_run_control *control;
};

/* How calls are treated while stepping.  */
enum step_over_calls_kind
{
  CALLS_STEP_INTO = 0,
  CALLS_STEP_OVER = 1,
  CALLS_STEP_OVER_UNDEBUGGABLE = 2,
};

/* The run-control fields of a thread.  */
struct thread_run_control
{
  struct breakpoint *step_resume_breakpoint;
  struct breakpoint *exception_resume_breakpoint;
  int range_step_ok;
  struct frame_id step_origin_frame;
  struct frame_id step_origin_stack_frame;
  int trap_expected;
  int finish_pending;
  int infcall_running;
  enum step_over_calls_kind call_stepping;
  int stopped_by_step;
  struct bpstat *stop_chain;
  /* Outside the copied group.  */
  int thread_signal;
  int step_line;
  struct symtab *step_symtab;
  CORE_ADDR resume_pc;
  int needs_step_over;
  int step_over_after_step_resume;
  int multi_step;
  /* "until": the step range keeps starting at the function's start, so
     that the backward jump of a loop is stepped over.  */
  int step_over_backward_jumps;
  /* The frame a step began in while the thread's non-local jump
     breakpoints are armed; the null id otherwise.  */
  struct frame_id longjmp_origin_frame;
  /* The step over the breakpoint at DEFERRED_STEP_OVER_PC was cut short
     by another thread's event: the thread still stands on it.  */
  int deferred_step_over;
  CORE_ADDR deferred_step_over_pc;
  /* A fork or vfork event caught and still to be followed at the next
     resumption; kind TARGET_WAITKIND_SPURIOUS when none.  */
  struct target_waitstatus pending_follow;
};

/* The control record of TP, made on first use.  */
struct thread_run_control *thread_control (struct thread_record *tp);

/* Whether the current thread runs a call the debugger makes: its resumption
   goes on with the stop it was made at, and reports none of its own.  */
int current_thread_in_infcall (void);

/* The list, newest first.  */
extern struct thread_record *thread_list;
/* "set print thread-events".  */
extern int print_thread_events;
/* The identity of the selected thread.  */
extern struct ptid inferior_ptid;
/* The non-stop mode flag.  */
extern int non_stop;
/* Non-zero while a command runs in the foreground.  */
extern int sync_execution;
/* Which signals the program may be given, by signal number: 1 when a
   signal the program stops with goes on to it.  Run control keeps the
   table ("handle"), the targets tell the program's side of it as they
   connect.  */
extern unsigned char signal_program[KEZ_SIGNAL_COUNT];

/* "exec-direction": EXEC_FORWARD or EXEC_REVERSE, one of
   EXEC_DIRECTION_NAMES.  */
extern const char exec_forward[];
extern const char exec_reverse[];
extern const char *const exec_direction_names[];
extern const char *exec_direction;
/* The direction of execution: 1 reverse, 0 forward.  */
int execution_direction_get (void);
void execution_direction_set (int reverse);

/* Free every record and restart the numbering.  */
void thread_list_clear (void);
/* Add a thread without announcing it; a stale record of the same
   identity goes first.  */
struct thread_record *thread_add_silent (struct ptid ptid);
void thread_delete (struct ptid ptid);
void thread_delete_silent (struct ptid ptid);
/* Delete each thread of process PID as thread_delete does, reporting each
   gone (the selected one is only marked exited); nothing when PID is 0.  */
void threads_of_process_delete (int pid);
/* The thread PTID takes the identity NEW_PTID, and its inferior the
   process.  */
void thread_ptid_change (struct ptid old_ptid, struct ptid new_ptid);
/* Make PTID the selected thread; the frames of the old one go.  */
void switch_to_thread (struct ptid ptid);

/* Delete the threads the target no longer has.  */
void threads_prune (void);
/* Whether TP has not exited and the target has it.  */
int thread_alive (struct thread_record *tp);
/* Drop the threads that died and add the ones the target has.  */
void thread_list_update (void);
/* Drop the frame cache (frame.cc); the thread switch, the object files and
   the shared libraries call it.  */
void reinit_frame_cache (void);

struct thread_record *thread_by_number (int num);
struct thread_record *thread_by_ptid (struct ptid ptid);
/* The record of inferior_ptid; it must exist.  */
struct thread_record *inferior_thread (void);
struct thread_record *
thread_list_find_if (int (*callback) (struct thread_record *, void *),
		     void *data);
int threads_total (void);
int thread_number_valid (int num);
int thread_number_for_ptid (struct ptid ptid);
struct ptid thread_ptid_by_number (int num);
int ptid_in_thread_list (struct ptid ptid);
struct thread_record *thread_first_of_pid (int pid);
/* The lowest-numbered thread of PID (of every process for -1).  */
struct thread_record *thread_lowest_of_pid (int pid);
/* A live thread of PID, one the target is not running when there is
   one.  */
struct thread_record *thread_live_of_pid (int pid);
int thread_step_range_contains (CORE_ADDR pc, struct thread_record *tp);

/* The states of the thread PTID, which must be known.  */
int is_stopped (struct ptid ptid);
int is_exited (struct ptid ptid);
int is_running (struct ptid ptid);
int is_executing (struct ptid ptid);
int threads_any_running (void);
/* Set the state (running or executing, and the stop request) of PTID, of
   every thread of a process for a process's identity, of every thread
   for minus_one_ptid.  */
void set_running (struct ptid ptid, int running);
void set_executing (struct ptid ptid, int executing);
void set_stop_requested (struct ptid ptid, int stop);
/* The threads matching PTID are running as their executing flag says.  */
void finish_thread_state (struct ptid ptid);
void finish_thread_state_cleanup (void *arg);

struct target_vector;
struct address_space;

/* The thread and the status of the last event run control waited for,
   which run control records as it handles each event.  */
extern struct ptid last_wait_ptid;
extern struct target_waitstatus last_wait_ws;

/* The thread and the status of the last event waited for.  */
void last_wait_status_get (struct ptid *ptid, struct target_waitstatus *ws);

/* The breakpoint being stepped over in place, which run control marks
   while a thread steps over it and clears after.  */
void step_over_target_set (struct address_space *aspace, CORE_ADDR addr);
void step_over_target_clear (void);

/* Whether a thread is being stepped over the breakpoint at ADDR of
   ASPACE.  */
int step_over_address_is (struct address_space *aspace, CORE_ADDR addr);

/* What the targets, the thread list and the breakpoints ask of run
   control (and, through it, of the breakpoints when a program starts or
   ends): one table that run control installs in the start-up phase
   run_control_ops_install (infrun.h).  */
struct run_control_ops
{
  /* Forget the last event waited for and the thread it reported (run control's
     wait_state_reset).  */
  void (*wait_state_reset) (void);
  /* Wait for and handle the events of the program until it stops (run
     control's wait_for_inferior).  */
  void (*wait_for_inferior) (void);
  /* Report the stop the program made and run what follows it (run control's
     normal_stop).  */
  void (*normal_stop) (void);
  /* What follows the creation of a program by TARGET (a run, an attach, an
     opened core file): the stop address, breakpoint locations and the
     inferior-created notification (the execution commands'
     created_program_setup).  */
  void (*created_program_setup) (struct target_vector *target, int from_tty);
  /* Mark every breakpoint location not inserted (the breakpoints'
     mark_breakpoints_out).  */
  void (*mark_breakpoints_out) (void);
  /* Reset the breakpoints for an inferior that exited (the breakpoints'
     reset_breakpoints_for_inferior_start).  */
  void (*reset_breakpoints_for_inferior_start) (void);
  /* Run control's preparation of a detach from the current process
     (detach_prepare).  */
  void (*detach_prepare) (void);
  /* Releases the run-control record of a thread whose record is freed
     (run control's thread_run_control_release); before run control is
     installed a record has none.  */
  void (*thread_control_release) (struct thread_record *tp);
  /* Mark caught every signal whose count in COUNTS (KEZ_SIGNAL_COUNT entries)
     is above 0, so that it always reaches the debugger (run control's
     signal_catch_update).  */
  void (*signal_catch_update) (const unsigned int *counts);
};

/* The operations of run control.  */
extern const struct run_control_ops *run_control;

#endif
