/* The threads and processes as the targets report them: a new thread
   announced with the target's name for it, whether a process of the
   inferior list runs on a target that executes it, and what the targets
   ask of run control and the breakpoints when a program starts, stops, is
   detached or mourned.  */
#ifndef KEZ_TARGET_THREADS_H
#define KEZ_TARGET_THREADS_H

#include "defs.h"
#include "thread-list.h"

/* Add the thread PTID, with the target's PRIVATE_DATA (owned by the
   record from then on), and announce it.  */
struct thread_record *thread_add_with_private (struct ptid ptid,
					       void *private_data);
struct thread_record *thread_add (struct ptid ptid);

/* 1 when the process of some inferior has a thread that a target
   executes, else 0.  */
int inferiors_any_executing (void);

/* What the targets ask of run control and the breakpoints; each owner
   installs its function when the program starts (ground_hook_install).  */
/* Forget the last event waited for and the thread it reported (run control's
   wait_state_reset).  */
extern void (*wait_state_reset_hook) (void);

/* Wait for and handle the events of the program until it stops (run
   control's wait_for_inferior).  */
extern void (*wait_for_inferior_hook) (void);

/* Report the stop the program made and run what follows it (run control's
   normal_stop).  */
extern void (*normal_stop_hook) (void);

/* What follows the creation of a program by TARGET (a run, an attach, an
   opened core file): the stop address, breakpoint locations and the
   inferior-created notification (the execution commands'
   created_program_setup).  */
extern void (*created_program_setup_hook) (struct target_vector *target,
					   int from_tty);

/* Mark every breakpoint location not inserted (the breakpoints'
   mark_breakpoints_out).  */
extern void (*mark_breakpoints_out_hook) (void);

/* Reset the breakpoints for an inferior that exited (the breakpoints'
   reset_breakpoints_for_inferior_start).  */
extern void (*reset_breakpoints_for_inferior_start_hook) (void);

/* Recompute the observer mode from the permission settings (run control's
   observer_mode_update).  */
extern void (*observer_mode_update_hook) (void);

/* Run control's preparation of a detach from the current process
   (detach_prepare).  */
extern void (*detach_prepare_hook) (void);

/* A target that waits for the program calls this now and then while
   nothing comes: run control tells the user of a wait that cannot end by
   itself (held_step_over_notice).  */
extern void (*wait_idle_hook) (void);

#endif
