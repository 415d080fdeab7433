/* Run control: proceeding, resuming, waiting for and handling the events
   of the program, stepping, stop reports and the signal table.  */
#ifndef KEZ_INFRUN_H
#define KEZ_INFRUN_H

#include "defs.h"
#include "frame.h"
#include "common/wait-status-text.h"
#include "inferior-list.h"

struct symtab;
struct bpstat;
struct breakpoint;
struct regcache;

/* Exit code of a program that exited, -1 until one has.  */
extern int child_exit_code;
extern CORE_ADDR stop_pc;
extern int stop_frame_printing;

/* Whether the stop of the thread with run control TC ends a "finish"
   that reports the stop itself, after the value returned (the general
   report of the stop is left out for it).  */
int finish_reports_stop (const struct thread_run_control *tc);
extern int step_mode;
extern struct regcache *finish_registers;
extern unsigned int debug_infrun;

/* How the last stop relates to a call made by the debugger (a
   STACK_DUMMY_* value), whether it was for a signal the program did not
   expect, and setting both back.  */
int infrun_call_dummy_stop (void);
int infrun_random_signal_stop (void);
void infrun_call_state_set (int dummy_stop, int random_signal);

void proceed_status_clear (void);
/* Set by an execution command given in the background ("&"): the next
   proceed returns at once and the stop is reported when it arrives.  */
extern int execution_background;
/* In non-stop mode, handle the events the target already has, without
   waiting: the stops of threads running in the background.  */
void inferior_events_process_pending (void);
/* The event loop's handler of inferior events.  */
/* Wait for the stop that ends a foreground command and report it.  In
   non-stop mode the user's thread stays selected whichever thread
   stopped.  */
void execution_wait_foreground (void);
/* Called, when set, as a foreground command starts waiting for its
   program on an asynchronous target: the top level holds the console's
   input until the stop gives it back.  */
extern void (*foreground_wait_begin_hook) (void);
/* Resume every stopped thread of process PID (-1: of every process) in
   non-stop mode, as "continue -a" does; unless BACKGROUND, then wait for
   the first stop.  */
void continue_all_stopped_threads (int background, int pid);
/* Print where the current thread stopped into the current structured
   output.  */
void stop_event_print (void);
/* A target that waited for an attached process itself: the process's
   stop at PTID (no signal) is the last event, shown with its frame.  */
void attach_stop_record (struct ptid ptid);
/* Forget the thread of the last event (it no longer names a thread to
   switch back to).  */
void last_wait_ptid_forget (void);

/* Following forks, vforks and execs.  The settings: follow the child
   after a fork ("follow-fork-mode"), detach the process not followed
   ("detach-on-fork"), give an exec a new inferior ("follow-exec-mode").  */
int follow_fork_child_p (void);
int detach_on_fork_p (void);
int follow_exec_new_p (void);
/* Make PTID the current thread, and its process's inferior and program
   space current.  */
void switch_to_process_thread (struct ptid ptid);
/* Follow the fork the current thread (or the thread of the last event,
   which becomes current) caught: returns whether the caller may resume
   the program.  */
int pending_fork_follow (void);
/* The current thread's process executed PATH: the new image replaces the
   old one (in a new inferior with "follow-exec-mode" "new").  */
void follow_exec (const char *path);
/* The current inferior, a vfork child, left its parent's memory by an
   exec (EXEC) or an exit: detach or release its parent.  */
void handle_vfork_child_exec_or_exit (int exec);

/* The address after the prologue of the function starting at FUNC_START.  */
CORE_ADDR skip_prologue_of (CORE_ADDR func_start);
/* Release the run-control record of TP.  */
void thread_run_control_release (struct thread_record *tp);

/* Print FRAME as a stop shows it: with PRINT_LEVEL its "#N  " level,
   with SOURCE the source line after the location.  */
void frame_print_for_stop (struct stack_frame *frame, int print_level,
			   int source);

/* One step of a step command: the step fields and proceed.  */
void step_command_once (int skip_calls, int single_inst, int count);

/* Displaced stepping.  */
struct displaced_step_closure;
struct displaced_step_inferior_state;
/* Whether breakpoints are stepped over through the scratch pad on
   ARCH.  */
int displaced_stepping_in_use (struct kezarch *arch);
/* Set PTID up to step the copy of its instruction: 1, or 0 when it
   waits for another thread of its process.  */
int displaced_step_prepare (struct ptid ptid);
/* Finish the displaced step of EVENT_PTID, stopped with SIGNAL.  */
void displaced_step_finish (struct ptid event_ptid, int signal);
void displaced_scratch_restore (struct displaced_step_inferior_state *state,
				struct ptid ptid);
/* The copy record of the current process's step when its pad is at
   ADDR, else null.  */
struct displaced_step_closure *displaced_closure_at (CORE_ADDR addr);
/* Whether a thread of process PID is displaced-stepping.  */
int displaced_step_in_progress (int pid);
/* Whether PTID is the thread stepping the copy in its process's scratch
   pad now.  */
int displaced_step_thread_in_pad (struct ptid ptid);
void remove_displaced_stepping_state (int pid);

/* The signal table.  */
int signal_stop_state (int sig);
int signal_print_state (int sig);
int signal_program_state (int sig);
int signal_stop_update (int sig, int state);
int signal_print_update (int sig, int state);
int signal_program_update (int sig, int state);

/* Forget the last event waited for and the thread it reported.  */
void wait_state_reset (void);

/* Wait for and handle the events of the program until it stops.  */
void wait_for_inferior (void);

/* Report the stop the program made and run what follows it.  */
void normal_stop (void);

/* Run control's preparation of a detach from the current process.  */
void detach_prepare (void);

/* Mark caught every signal whose count in COUNTS (KEZ_SIGNAL_COUNT
   entries) is above 0: such a signal always reaches the debugger.  */
void signal_catch_update (const unsigned int *counts);

/* Resume the current thread at ADDR (-1: at its pc) with SIGGNAL
   (KEZ_SIGNAL_DEFAULT_SIGNAL: its own signal), stepping when STEP > 0.  */
void proceed (CORE_ADDR addr, int siggnal, int step);

/* The start-up phase that installs run control's operations for the
   layers below it (run_control of thread-list.h), right after the target
   stack's, before any module initialiser.  */
void run_control_ops_install (void);

#endif
