/* Continuations.  */
#include "continuations.h"
#include "utils.h"
#include "inferior.h"

// Keeps lists of callbacks to be run or dropped later: one list on an inferior and two, ordinary
// and intermediate, on a thread. Pushing adds at the front. Running detaches the whole list and
// calls its entries in turn, with the owning thread selected for thread lists, while discarding
// releases them uncalled. An entry owns its argument through free_arg, which is called once
// whether the entry ran, threw or was dropped.
struct continuation
{
  struct continuation *next;
  continuation_ftype *function;
  continuation_free_arg_ftype *free_arg;
  void *arg;
};

static void
continuation_push (struct continuation **list, continuation_ftype *function,
		   void *arg, continuation_free_arg_ftype *free_arg)
{
  struct continuation *c
    = (struct continuation *) mem_alloc_checked (sizeof *c);
  c->function = function;
  c->free_arg = free_arg;
  c->arg = arg;
  c->next = *list;
  *list = c;
}

static void
continuation_chain_free (struct continuation *c)
{
  while (c != nullptr)
    {
      // Read before the entry is freed. A null free_arg means that the argument needs no release.
      struct continuation *next = c->next;
      if (c->free_arg != nullptr)
	c->free_arg (c->arg);
      mem_free (c);
      c = next;
    }
}

/* When a continuation throws, the entries that have not run yet are
   dropped, not run.  */
static void
continuation_pending_free (void *arg)
{
  continuation_chain_free (*(struct continuation **) arg);
}

/* Take the whole of *LIST and run it, newest first.  Continuations added
   meanwhile go to a fresh list and run next time.  */
static void
continuation_list_run (struct continuation **list, int err)
{
  struct continuation *c = *list;
  if (c == nullptr)
    return;
  *list = nullptr;

  struct continuation *pending = nullptr;
  struct cleanup *mark = cleanup_push (continuation_pending_free, &pending);
  // With entries A, B and C where B throws, A has already run and been freed. PENDING is B, so the
  // cleanup releases B and C, and C is not run.
  while (c != nullptr)
    {
      /* Should the function throw, its own entry is released with the
	 rest.  */
      pending = c;
      struct continuation *next = c->next;
      c->function (c->arg, err);
      // Moved on before free_arg is called, so that a throw from there does not release this entry
      // a second time.
      pending = next;
      if (c->free_arg != nullptr)
	c->free_arg (c->arg);
      mem_free (c);
      c = next;
    }
  // Nothing is pending any more, and the cleanup points at a local variable, so it must be gone
  // before this function returns.
  cleanup_discard_to (mark);
}

static void
continuation_list_discard (struct continuation **list)
{
  continuation_chain_free (*list);
  *list = nullptr;
}

/* Inferior continuations.  */

void
push_inferior_continuation (continuation_ftype *function, void *arg,
			    continuation_free_arg_ftype *free_arg)
{
  continuation_push (&inferior_current ()->continuations, function, arg,
		     free_arg);
}

// Push and run both look up the current inferior when called. The inferior that was current at the
// push must be current again here, or its list is not the one that runs.
void
inferior_continuations_run (int err)
{
  continuation_list_run (&inferior_current ()->continuations, err);
}

void
inferior_continuations_discard (struct inferior *inf)
{
  continuation_list_discard (&inf->continuations);
}

/* Thread continuations.  */

void
push_thread_continuation (struct thread_record *thread,
			  continuation_ftype *function, void *arg,
			  continuation_free_arg_ftype *free_arg)
{
  continuation_push (&thread->continuations, function, arg, free_arg);
}

void
thread_continuation_add (struct thread_record *thread,
			 continuation_ftype *function, void *arg,
			 continuation_free_arg_ftype *free_arg)
{
  continuation_push (&thread->intermediate_continuations, function, arg,
		     free_arg);
}

static void
restore_selected_thread (void *arg)
{
  switch_to_thread (*(struct ptid *) arg);
  mem_free (arg);
}

/* Run THREAD's list *LIST with THREAD selected, selecting the previously
   selected thread again afterwards.  */
static void
thread_list_run (struct thread_record *thread, struct continuation **list,
		 int err)
{
  // Avoids switching threads when there is nothing to run.
  if (*list == nullptr)
    return;
  // The saved id is on the heap because restore_selected_thread frees it.
  struct ptid *saved = (struct ptid *) mem_alloc_checked (sizeof *saved);
  *saved = inferior_ptid;
  struct cleanup *mark = cleanup_push (restore_selected_thread, saved);
  switch_to_thread (thread->ptid);
  continuation_list_run (list, err);
  // Selects the previous thread again on normal return. If a continuation throws, the pushed
  // cleanup is what does it.
  cleanup_run_to (mark);
}

void
run_continuations_of_thread (struct thread_record *thread, int err)
{
  thread_list_run (thread, &thread->continuations, err);
}

void
run_intermediate_continuations_of_thread (struct thread_record *thread,
					  int err)
{
  thread_list_run (thread, &thread->intermediate_continuations, err);
}

// Packs an action and its error flag into the single data pointer that the thread walk passes
// along.
struct thread_visit
{
  void (*action) (struct thread_record *thread, int err);
  int err;
};

static int
visit_thread (struct thread_record *thread, void *data)
{
  struct thread_visit *visit = (struct thread_visit *) data;
  visit->action (thread, visit->err);
  // Zero means "not found", so the walk goes on to the next thread.
  return 0;
}

static void
for_each_thread (void (*action) (struct thread_record *, int), int err)
{
  struct thread_visit visit = { action, err };
  thread_list_find_if (visit_thread, &visit);
}

void
run_all_thread_continuations (int err)
{
  for_each_thread (run_continuations_of_thread, err);
}

void
thread_continuations_run_all (int err)
{
  for_each_thread (run_intermediate_continuations_of_thread, err);
}

void
discard_thread_continuations (struct thread_record *thread)
{
  continuation_list_discard (&thread->continuations);
}

void
discard_thread_intermediate_continuations (struct thread_record *thread)
{
  continuation_list_discard (&thread->intermediate_continuations);
}

// The unused second parameter makes this fit the action type of for_each_thread.
static void
discard_one (struct thread_record *thread, int)
{
  discard_thread_continuations (thread);
}

static void
discard_one_intermediate (struct thread_record *thread, int)
{
  discard_thread_intermediate_continuations (thread);
}

void
discard_all_thread_continuations (void)
{
  for_each_thread (discard_one, 0);
}

void
discard_all_thread_intermediate_continuations (void)
{
  for_each_thread (discard_one_intermediate, 0);
}
