/* Continuations: actions an asynchronous execution command leaves behind,
   run (or discarded) when the program stops again.  They hang on an
   inferior or a thread, newest first.  */
#ifndef KEZ_CONTINUATIONS_H
#define KEZ_CONTINUATIONS_H

#include "defs.h"

/* Called with the argument and whether the command ended in an error.  */
typedef void continuation_ftype (void *arg, int err);
typedef void continuation_free_arg_ftype (void *arg);

void push_inferior_continuation (continuation_ftype *function, void *arg,
				 continuation_free_arg_ftype *free_arg);
void inferior_continuations_run (int err);
void inferior_continuations_discard (struct inferior *inf);

void push_thread_continuation (struct thread_record *thread,
			       continuation_ftype *function, void *arg,
			       continuation_free_arg_ftype *free_arg);
void thread_continuation_add (struct thread_record *thread,
			      continuation_ftype *function, void *arg,
			      continuation_free_arg_ftype *free_arg);
void run_continuations_of_thread (struct thread_record *thread, int err);
void run_all_thread_continuations (int err);
void run_intermediate_continuations_of_thread (struct thread_record *thread,
					       int err);
void thread_continuations_run_all (int err);

void discard_thread_continuations (struct thread_record *thread);
/* Drop every thread's pending continuations without running them.  */
void discard_all_thread_continuations (void);
void discard_thread_intermediate_continuations (struct thread_record *thread);
void discard_all_thread_intermediate_continuations (void);

#endif
