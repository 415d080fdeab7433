/* The threads and processes as the targets report them: a new thread
   announced with the target's name for it, whether a process of the
   inferior list runs on a target that executes it, and what the targets
   ask of run control and the breakpoints when a program starts, stops, is
   detached or mourned, and the step over a breakpoint with the other
   threads held that the targets wait for.  */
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

/* What the targets ask of run control and the breakpoints is the table
   run_control of thread-list.h.  */

/* A step over a breakpoint in place with the other threads held, which
   run control makes and the targets wait for.  The current thread steps
   over the breakpoint at PC in place, alone: the wait begins unless that
   is no system call (a resumption of the same step goes on with the same
   wait).  */
void held_step_over_begin (struct regcache *regcache, CORE_ADDR pc);
/* An event came: the step waits no longer.  */
void held_step_over_end (void);
/* The program is resumed for a new command: a wait for the same step is
   told of again.  */
void held_step_over_told_forget (void);
/* The targets' call while they wait for the program with nothing to
   report: a step over a breakpoint with the others held that has waited
   long is told of, once.  */
void held_step_over_notice (void);

#endif
