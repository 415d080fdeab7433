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

/* What the targets ask of run control and the breakpoints is the table
   run_control of thread-list.h.  */

#endif
