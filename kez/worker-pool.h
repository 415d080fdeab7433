/* Helper threads for the symbol readers: work that is independent item by
   item runs on them, its results are taken in item order on the main
   thread.  A helper never reports anything itself: where the work would
   complain, warn, raise an error or touch state shared with the rest of
   the debugger, it gives the item up, and the main thread does that item
   again the ordinary way, so that every message comes out where and when
   it would without helpers.  */
#ifndef KEZ_WORKER_POOL_H
#define KEZ_WORKER_POOL_H

#include "defs.h"

#include <cstddef>

#include <signal.h>

#include "common/function-view.h"

/* The number of threads to use for a task of COUNT items when the user
   asked for REQUESTED threads (0: one per core), the main thread
   included; at least 1.  */
int worker_threads_for (int requested, size_t count);

/* Whether the calling thread is one of the helpers.  */
bool on_worker_thread ();

/* What a helper throws to give up its current item.  */
struct worker_gave_up
{
};

/* Give up the item the calling helper works on; on the main thread, does
   nothing.  */
void worker_give_up_if_helper ();

/* Run PRODUCE (I) for every I in [0, COUNT), each once, on THREADS - 1
   helper threads, and CONSUME (I, DONE) on the calling thread in the
   order of I: DONE tells whether PRODUCE (I) finished there (false when
   it gave up the item).  The helpers stay at most WINDOW items ahead of
   CONSUME.  With THREADS of 1 no thread is started and every DONE is
   false.  An exception of CONSUME stops the helpers before it goes on;
   one of PRODUCE gives the item up.  */
void run_ordered (size_t count, int threads, size_t window,
		  function_view<void (size_t)> produce,
		  function_view<void (size_t, bool)> consume);

/* Blocks, while it lives, the signals the debugger answers (interrupt,
   termination, hang-up) in the calling thread.  A thread started meanwhile
   keeps them blocked, so that they always reach the main thread, whose
   handlers act on what it is doing: the kernel gives a process's signal
   to any thread that does not block it, and to another one when the main
   thread has one pending already.  A signal that comes meanwhile waits
   until the mask is given back.  */
struct helper_thread_signals
{
  helper_thread_signals ();
  ~helper_thread_signals ();
  helper_thread_signals (const helper_thread_signals &) = delete;
  helper_thread_signals &operator= (const helper_thread_signals &) = delete;

private:
  sigset_t saved;
};

#endif
