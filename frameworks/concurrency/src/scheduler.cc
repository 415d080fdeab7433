// Schedulers, the thread manager and worker threads.
#include <xepradel/lomeca.h>

#include "receiver-private.h"
#include "records-private.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <new>

#include <cstdio>
#include <cstdlib>

// Wraps callbacks in small work records and runs them on worker threads or in a GLib main context.
// The first item queued makes the scheduler ask the manager for its minimum of threads; the
// class's queue method then picks where the record waits: a thread's own queue reached through a
// round-robin table, a queue shared by the threads, or a queue polled by a main context. A worker
// has a second queue for messages, and one of these tells it which work queue to serve. Whoever
// claims a record runs it and then frees it. Locks nest in one order: a scheduler's start-up
// mutex, then manager_lock, then a thread's own mutex.
#define TRACE(category) lomeca_debug (category, __FILE__, __LINE__, G_STRFUNC)

// ---- Work items -----------------------------------------------------------

LomecaThreadWork *
lomeca_thread_work_new (void (*callback) (gpointer data), gpointer data)
{
  // Work records come from the shared pool of fixed-size records, so a field that pushes the
  // struct past LOMECA_RECORD_SIZE has to stop the build rather than overrun a record.
  static_assert (sizeof (LomecaThreadWork) <= LOMECA_RECORD_SIZE);
  // Zeroed, so notify starts as NULL and taken as 0, which claim needs to succeed.
  auto *work = static_cast<LomecaThreadWork *> (lomeca_record_alloc0 ());
  work->callback = callback;
  work->data = data;
  return work;
}

// Runs the callback and then notify on the same data. The record itself is left alone: the caller
// still frees it with lomeca_thread_work_free.
void
lomeca_thread_work_run (LomecaThreadWork *work)
{
  g_return_if_fail (work != NULL);
  g_return_if_fail (work->callback != NULL);
  work->callback (work->data);
  if (work->notify)
    work->notify (work->data);
}

void
lomeca_thread_work_free (LomecaThreadWork *work)
{
  lomeca_record_free (work);
}

// Swaps taken from 0 to 1 atomically, so of several threads that reach the same record exactly one
// gets true and runs it. Call it before touching the callback.
static bool
claim (LomecaThreadWork *work)
{
  return g_atomic_int_compare_and_exchange (&work->taken, 0, 1);
}

// ---- Thread records -------------------------------------------------------

struct _LomecaThread {
  // A counted reference to the queue the thread serves. It keeps the queue alive while the MANAGE
  // message carries the bare pointer.
  LomecaQueue *work_queue;
  // Holds a reference while the thread is attached; NULL once it has left its scheduler.
  LomecaScheduler *scheduler;
  GThread *thread;
  LomecaQueue *queue; // messages to the worker
  // TRUE for a thread that waits for work without a deadline; FALSE for one that leaves its queue
  // after two seconds without an item.
  gboolean exclusive;
  // Guards active, which the worker writes and other threads read.
  std::mutex mutex;
  // The queue being served at this moment, NULL between assignments. Not counted: work_queue holds
  // the reference.
  LomecaQueue *active;
};

// Registered as a plain pointer type, so a GValue carrying a thread neither copies nor frees it.
G_DEFINE_POINTER_TYPE (LomecaThread, lomeca_thread)

// The calling thread's worker record, read on every queueing.
static LOMECA_THREAD_DATA LomecaThread *this_thread;

// NULL on a thread that worker_main does not run, which is how ws_queue_work recognises callers
// from outside.
LomecaThread *
lomeca_thread_get (void)
{
  return this_thread;
}

gboolean
lomeca_thread_is_working (LomecaThread *thread)
{
  g_return_val_if_fail (thread != NULL, FALSE);
  thread->mutex.lock ();
  gboolean working = thread->active != NULL;
  thread->mutex.unlock ();
  return working;
}

gboolean
lomeca_thread_is_exclusive (LomecaThread *thread)
{
  g_return_val_if_fail (thread != NULL, FALSE);
  return thread->exclusive;
}

LomecaQueue *
lomeca_thread_get_work_queue (LomecaThread *thread)
{
  g_return_val_if_fail (thread != NULL, NULL);
  return thread->work_queue;
}

// Replaces the thread's reference. QUEUE may be NULL to clear it, and the new reference is taken
// before the old one goes, so passing the queue already set cannot free it.
void
lomeca_thread_set_work_queue (LomecaThread *thread, LomecaQueue *queue)
{
  g_return_if_fail (thread != NULL);
  if (queue)
    g_object_ref (queue);
  g_clear_object (&thread->work_queue);
  thread->work_queue = queue;
}

// Serves QUEUE until a pop returns NULL. The leader also compares what it has run with what is
// waiting, and asks the manager for more threads when it falls behind.
static void
exclusive_loop (LomecaThread *thread, LomecaQueue *queue, gboolean leader)
{
  TRACE (LOMECA_DEBUG_THREAD);
  gint64 now = g_get_real_time ();
  gint64 next_check = now;
  guint per_quantum = 0;
  gboolean seen_empty = FALSE;
  for (;;)
    {
      auto *work = static_cast<LomecaThreadWork *> (lomeca_queue_pop (queue));
      if (!work)
        return;
      // An item already claimed elsewhere is neither run nor freed here.
      if (!claim (work))
        continue;
      // Items this thread has run since the count was last reset, used as its measure of
      // throughput.
      per_quantum++;
      lomeca_thread_work_run (work);
      lomeca_thread_work_free (work);
      if (!leader)
        continue;
      now = g_get_real_time ();
      if (now + G_USEC_PER_SEC <= next_check)
        continue;
      guint n = static_cast<guint> (lomeca_queue_length (queue));
      // The first time the leader finds the queue empty, it pretends that twice its throughput is
      // waiting. After 5 items n becomes 10, and the request works out at 10 / 5 = 2 threads.
      // seen_empty stays set, so this happens once per loop.
      if (n == 0 && !seen_empty)
        {
          n = 2 * per_quantum;
          seen_empty = TRUE;
        }
      // With 10 items run and 35 waiting, this asks for threads in the ratio 35 / 10. With 10 run
      // and 4 waiting, the leader is keeping up and nothing is asked.
      if (per_quantum < n && thread->scheduler)
        lomeca_scheduler_manager_request (thread->scheduler, per_quantum, n);
      next_check = now + G_USEC_PER_SEC;
      per_quantum = 0;
    }
}

// Serves QUEUE until two seconds pass without an item, then gives the queue back through the
// scheduler. The deadline is renewed for each pop, so a steady trickle of work keeps the thread
// here.
static void
transient_loop (LomecaThread *thread, LomecaQueue *queue)
{
  TRACE (LOMECA_DEBUG_THREAD);
  for (;;)
    {
      gint64 when = g_get_real_time () + 2 * G_USEC_PER_SEC;
      // The deadline is an absolute wall-clock time split into seconds and microseconds: 12500000
      // becomes 12 and 500000.
      LomecaTimeVal deadline = { when / G_USEC_PER_SEC, when % G_USEC_PER_SEC };
      auto *work = static_cast<LomecaThreadWork *> (lomeca_queue_timed_pop (queue, &deadline));
      if (!work)
        break;
      if (claim (work))
        {
          lomeca_thread_work_run (work);
          lomeca_thread_work_free (work);
        }
    }
  // Detaches the thread and lets the class's remove_thread deal with the queue. This has to come
  // after the loop, as the thread no longer owns a reference to QUEUE afterwards.
  lomeca_scheduler_manager_yield (thread);
}

// Serves the queue named in MESSAGE and returns when that service ends, so the worker reads no
// further message meanwhile.
static void
handle_manage (LomecaThread *thread, LomecaMessage *message)
{
  gboolean leader = lomeca_message_get_boolean (message, "leader");
  gboolean exclusive = lomeca_message_get_boolean (message, "exclusive");
  auto *queue = static_cast<LomecaQueue *> (lomeca_message_get_pointer (message, "queue"));
  if (!queue)
    {
      g_critical ("%s: assertion '%s' failed", "lomeca_thread_handle_manage", "queue != NULL");
      return;
    }
  // The mutex is held just for the pointer's change, not for the loop: work run there calls
  // lomeca_thread_is_working, which locks it again.
  thread->mutex.lock ();
  thread->active = queue;
  thread->mutex.unlock ();
  if (exclusive)
    exclusive_loop (thread, queue, leader);
  else
    transient_loop (thread, queue);
  thread->mutex.lock ();
  thread->active = NULL;
  thread->mutex.unlock ();
}

// The body of a worker: it waits for messages and acts on each in turn. this_thread is set before
// any work can run, so that callbacks queueing more work are recognised as coming from this
// worker.
static gpointer
worker_main (gpointer data)
{
  auto *thread = static_cast<LomecaThread *> (data);
  g_return_val_if_fail (thread != NULL, NULL);
  g_return_val_if_fail (thread->queue != NULL, NULL);
  this_thread = thread;
  lomeca_debug_init_thread ();
  TRACE (LOMECA_DEBUG_THREAD);
  for (;;)
    {
      LomecaMessage *message;
      if (thread->exclusive)
        message = static_cast<LomecaMessage *> (lomeca_queue_pop (thread->queue));
      else
        {
          // A thread that is not exclusive waits five seconds for a new assignment before it
          // prepares to end.
          gint64 when = g_get_real_time () + 5 * G_USEC_PER_SEC;
          LomecaTimeVal deadline = { when / G_USEC_PER_SEC, when % G_USEC_PER_SEC };
          message = static_cast<LomecaMessage *> (lomeca_queue_timed_pop (thread->queue, &deadline));
          if (!message)
            {
              // Taking the thread off the idle list comes before the last look at the messages.
              // The manager takes a thread and posts its assignment under one hold of
              // manager_lock, so once this call has had the lock, an assignment made in the
              // meantime is already in the queue and the pop below finds it.
              lomeca_scheduler_manager_destroy (thread);
              message = static_cast<LomecaMessage *> (lomeca_queue_try_pop (thread->queue));
              if (!message)
                return NULL;
            }
        }
      switch (message->what)
        {
        case LOMECA_THREAD_MANAGE:
          handle_manage (thread, message);
          break;
        case LOMECA_THREAD_SHUTDOWN:
          break;
        default:
          g_warning ("%s: unexpected branch", G_STRFUNC);
        }
      lomeca_message_unref (message);
    }
}

// Makes the record and starts its thread, which then waits in worker_main until
// lomeca_thread_manage gives it a queue.
LomecaThread *
lomeca_thread_new (gboolean exclusive)
{
  TRACE (LOMECA_DEBUG_THREAD);
  LomecaThread *thread = g_new0 (LomecaThread, 1);
  thread->queue = lomeca_queue_new ();
  thread->exclusive = exclusive;
  // g_new0 gives zeroed memory without running constructors, so the mutex is constructed in place.
  // Like the message queue, it must be ready before the thread starts.
  new (&thread->mutex) std::mutex;
  thread->thread = g_thread_new ("lomeca-worker", worker_main, thread);
  // Workers are never joined.
  g_thread_unref (thread->thread);
  return thread;
}

// Posts the assignment and returns at once; the worker takes it up when it next reads its
// messages. QUEUE goes as a bare pointer, so it must already be the thread's work queue, as
// hand_queue sees to.
void
lomeca_thread_manage (LomecaThread *thread, LomecaQueue *queue, gboolean leader)
{
  g_return_if_fail (thread != NULL);
  TRACE (LOMECA_DEBUG_THREAD);
  LomecaMessage *message = lomeca_message_new (LOMECA_THREAD_MANAGE);
  lomeca_message_set_boolean (message, "exclusive", thread->exclusive);
  lomeca_message_set_pointer (message, "queue", queue);
  lomeca_message_set_boolean (message, "leader", leader);
  lomeca_queue_push (thread->queue, message);
}

void
lomeca_thread_shutdown (LomecaThread *thread)
{
  g_return_if_fail (thread != NULL);
  TRACE (LOMECA_DEBUG_THREAD);
  lomeca_queue_push (thread->queue, lomeca_message_new (LOMECA_THREAD_SHUTDOWN));
}

// The mutex covers both reads of active and the length call, so the figures on the line describe
// the same queue. The manager calls this with manager_lock held, so code holding a thread's mutex
// must not take manager_lock.
void
lomeca_thread_print_stat (LomecaThread *thread)
{
  g_return_if_fail (thread != NULL);
  TRACE (LOMECA_DEBUG_THREAD);
  thread->mutex.lock ();
  fprintf (stderr, "    Thread 0x%016lx     Active: %3s     Queue Size: %d\n",
      reinterpret_cast<unsigned long> (thread->thread), thread->active ? "yes" : "no",
      thread->active ? lomeca_queue_length (thread->active) : 0);
  thread->mutex.unlock ();
}

// ---- Thread manager -------------------------------------------------------

namespace {
// The process-wide thread lists, read and changed under manager_lock. The lists hold bare pointers
// to thread records.
struct Manager {
  GList *idle = nullptr;
  GList *all = nullptr;
};
Manager *manager;
std::mutex manager_lock;

// Makes the manager on first use. The test is not atomic, so manager_lock must be held.
Manager *
manager_get ()
{
  if (!manager)
    {
      manager = new Manager;
      lomeca_debug_init ();
    }
  return manager;
}

// Under the manager lock.
LomecaThread *
take_thread (gboolean exclusive)
{
  Manager *m = manager_get ();
  if (m->idle)
    {
      auto *thread = static_cast<LomecaThread *> (m->idle->data);
      m->idle = g_list_delete_link (m->idle, m->idle);
      return thread;
    }
  LomecaThread *thread = lomeca_thread_new (exclusive);
  m->all = g_list_prepend (m->all, thread);
  return thread;
}

const char THREADS_KEY[] = "__lomeca_threads";

// The number of threads given to SCHEDULER so far, stored in the object's data as an integer
// dressed as a pointer. With nothing stored the lookup gives NULL, which reads as 0.
guint
threads_handed (LomecaScheduler *scheduler)
{
  return GPOINTER_TO_UINT (g_object_get_data (G_OBJECT (scheduler), THREADS_KEY));
}

void
set_threads_handed (LomecaScheduler *scheduler, guint n)
{
  g_object_set_data (G_OBJECT (scheduler), THREADS_KEY, GUINT_TO_POINTER (n));
}
} // namespace

// Gives SCHEDULER its minimum of exclusive threads. manager_lock is held across add_thread and is
// not recursive, so an add_thread method must not call back into the manager.
void
lomeca_scheduler_manager_prepare (LomecaScheduler *scheduler)
{
  manager_lock.lock ();
  manager_get ();
  manager_lock.unlock ();
  gint min = lomeca_scheduler_get_min_threads (scheduler);
  if (min <= 0)
    {
      g_warning ("%s: unexpected branch", G_STRFUNC);
      return;
    }
  gint max = lomeca_scheduler_get_max_threads (scheduler);
  // A maximum of 0 passes as no limit. A minimum of 4 with a maximum of 2 only warns and starts no
  // thread; the base scheduler then has no table and drops what is queued, calling each item's
  // notify.
  if (max != 0 && max < min)
    {
      g_warning ("%s: unexpected branch", G_STRFUNC);
      return;
    }
  manager_lock.lock ();
  for (gint i = 0; i < min; i++)
    lomeca_scheduler_add_thread (scheduler, take_thread (TRUE));
  set_threads_handed (scheduler, static_cast<guint> (min));
  manager_lock.unlock ();
}

void
lomeca_scheduler_manager_unprepare (LomecaScheduler *)
{
}

// Brings SCHEDULER up to about TOTAL / PER_QUANTUM threads, within its maximum. The threads added
// are transient and leave again when work runs out.
void
lomeca_scheduler_manager_request (LomecaScheduler *scheduler, guint per_quantum, guint total)
{
  g_return_if_fail (LOMECA_IS_SCHEDULER (scheduler));
  // Avoids dividing by zero below.
  if (per_quantum == 0)
    per_quantum = 1;
  guint max = static_cast<guint> (lomeca_scheduler_get_max_threads (scheduler));
  manager_lock.lock ();
  guint n = threads_handed (scheduler);
  if (n < max)
    {
      // Division rounds down: 35 waiting at 10 a round gives 3, so a scheduler with 1 thread gains
      // 2. 500 at 10 gives 50, which a maximum of 4 cuts to 4; 3 at 10 gives 0, raised to 1.
      guint want = CLAMP (total / per_quantum, 1u, max);
      while (n < want)
        {
          lomeca_scheduler_add_thread (scheduler, take_thread (FALSE));
          n++;
        }
      set_threads_handed (scheduler, n);
    }
  manager_lock.unlock ();
}

// Called by a transient worker on itself. THREAD must still be attached, and comes back with its
// scheduler cleared.
void
lomeca_scheduler_manager_yield (LomecaThread *thread)
{
  g_return_if_fail (thread != NULL);
  g_return_if_fail (thread->scheduler != NULL);
  lomeca_scheduler_remove_thread (thread->scheduler, thread);
}

// Takes THREAD off the idle list, so take_thread can no longer hand it out; a thread not on the
// list is no error. It neither stops the thread nor frees its record: the worker ends by returning
// from worker_main.
void
lomeca_scheduler_manager_destroy (LomecaThread *thread)
{
  g_return_if_fail (thread != NULL);
  lomeca_debug_message (LOMECA_DEBUG_SCHEDULER, __FILE__, __LINE__, G_STRFUNC, "Destroying thread %lu",
      reinterpret_cast<unsigned long> (thread->thread));
  manager_lock.lock ();
  if (manager)
    manager->idle = g_list_remove (manager->idle, thread);
  manager_lock.unlock ();
}

void
lomeca_scheduler_manager_print_stat (void)
{
  fprintf (stderr, "\n    Lomeca Thread Status\n  %s\n",
      "============================================================");
  manager_lock.lock ();
  if (!manager)
    fprintf (stderr, "    No lomeca threads are currently active\n");
  else
    {
      for (GList *l = manager->all; l; l = l->next)
        lomeca_thread_print_stat (static_cast<LomecaThread *> (l->data));
      fprintf (stderr, "\n");
    }
  manager_lock.unlock ();
}

// ---- Scheduler base -------------------------------------------------------

typedef struct {
  // Held while the scheduler starts its first threads; see prepare.
  std::mutex mutex;
  // The table of the threads' queues, made when the first thread is added. NULL until then.
  LomecaRRobin *rrobin;
  // Items being handed to a queue of `rrobin`, counted on one of two
  // counts, the one `epoch` names when the hand-off starts: a thread that
  // takes a queue out of the table moves the epoch on and waits for the
  // count of the epoch before, after which no one still hands an item to
  // that queue (see pushes_drain).
  std::atomic<guint> epoch;
  // Indexed by the lowest bit of epoch.
  std::atomic<gint> pushing[2];
  std::mutex epoch_lock;
  // 0 here or in max_threads means that none was asked for, and the getters choose.
  gint min_threads;
  gint max_threads;
  // Goes from 0 to 1 when the first queue is handed out, and that queue's thread leads.
  gint has_leader;
  // 1 once the manager has been asked for threads, whether or not it gave any.
  gint initialized;
  // Takes items queued from outside the workers; NULL in the other schedulers.
  LomecaQueue *global; // work-stealing variant
} LomecaSchedulerPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LomecaScheduler, lomeca_scheduler, G_TYPE_OBJECT)

#define SCHED_PRIV(s) static_cast<LomecaSchedulerPrivate *> (lomeca_scheduler_get_instance_private (s))

static gint
processor_count (void)
{
  // Taken from the LOMECA_SCHED_MAX variable, not from the hardware: 1 when it is unset. A value
  // other than 0 is kept, so later changes to the variable go unseen.
  static gint count;
  if (count == 0)
    {
      const char *max = g_getenv ("LOMECA_SCHED_MAX");
      count = max ? atoi (max) : 1;
    }
  return count;
}

// Settles the maximum on the first call when none was given: a setting of 8 gives 8, while 0 or 1
// gives 2, so there is room for a thread beside the first.
static gint
base_get_max_threads (LomecaScheduler *scheduler)
{
  LomecaSchedulerPrivate *priv = SCHED_PRIV (scheduler);
  if (priv->max_threads == 0)
    {
      gint cpus = processor_count ();
      priv->max_threads = static_cast<guint> (cpus) <= 1 ? 2 : cpus;
    }
  return priv->max_threads;
}

// At least 1, so that a scheduler made without a minimum still starts a thread.
static gint
base_get_min_threads (LomecaScheduler *scheduler)
{
  gint min = SCHED_PRIV (scheduler)->min_threads;
  return min > 0 ? min : 1;
}

static void
push_work (gpointer queue, gpointer work)
{
  lomeca_queue_push (LOMECA_QUEUE (queue), work);
}

static LomecaThreadWork *
wrap (void (*callback) (gpointer), gpointer data, GDestroyNotify notify)
{
  LomecaThreadWork *work = lomeca_thread_work_new (callback, data);
  work->notify = notify;
  return work;
}

// Lets go of an item that will not run. Its notify is still called, so the data is released just
// as after a run.
static void
drop_unrun (LomecaThreadWork *work)
{
  if (work->notify)
    work->notify (work->data);
  lomeca_thread_work_free (work);
}

// Hands WORK to the next queue of the table: false when there is none.
// The queue is the table's, not held: it stays until the hand-off is
// done, for the thread taking it out waits for that (pushes_drain).
static gboolean
push_to_table (LomecaSchedulerPrivate *priv, LomecaThreadWork *work)
{
  guint e;
  for (;;)
    {
      // Only the lowest bit matters: at epoch 4 the hand-off counts itself on pushing[0].
      e = priv->epoch.load () & 1;
      priv->pushing[e].fetch_add (1);
      // The epoch may have moved between the load and the count. If 4 became 5, pushes_drain may
      // already have seen pushing[0] at zero and gone on, so the count is taken back and the
      // hand-off starts again on pushing[1].
      if ((priv->epoch.load () & 1) == e)
        break;
      priv->pushing[e].fetch_sub (1);
    }
  // While counted, a hand-off must do no more than push: a callback run here could stall a thread
  // waiting in pushes_drain, or wait for itself.
  gboolean pushed = lomeca_rrobin_apply (priv->rrobin, push_work, work);
  priv->pushing[e].fetch_sub (1);
  return pushed;
}

// Waits until every hand-off that may have found a queue just taken out
// of the table is done: those that start now find the table without it.
static void
pushes_drain (LomecaSchedulerPrivate *priv)
{
  // One drain at a time. A second one moving the epoch on would send new hand-offs to the very
  // count the first is waiting to see empty.
  std::lock_guard<std::mutex> guard (priv->epoch_lock);
  // fetch_add returns the epoch before the step: from 4 it gives old = 0, and new hand-offs count
  // on pushing[1]. So pushing[0] can only run down, apart from brief counts that are taken back.
  guint old = priv->epoch.fetch_add (1) & 1;
  while (priv->pushing[old].load () != 0)
    g_thread_yield ();
}

static void
base_queue_work (LomecaScheduler *scheduler, LomecaThreadWork *work)
{
  LomecaSchedulerPrivate *priv = SCHED_PRIV (scheduler);
  if (!priv->rrobin || !push_to_table (priv, work))
    drop_unrun (work); // a scheduler without threads runs nothing
}

static void
base_queue (LomecaScheduler *scheduler, void (*callback) (gpointer), gpointer data, GDestroyNotify notify)
{
  base_queue_work (scheduler, wrap (callback, data, notify));
}

// Hands QUEUE to THREAD through the table; false when the table is full.
static gboolean
hand_queue (LomecaScheduler *scheduler, LomecaThread *thread, LomecaQueue *queue)
{
  LomecaSchedulerPrivate *priv = SCHED_PRIV (scheduler);
  if (!priv->rrobin)
    priv->rrobin = lomeca_rrobin_new (lomeca_scheduler_get_max_threads (scheduler));
  // The thread's reference comes first, as the message posted below carries the queue without one.
  // It is dropped again if the table has no room.
  lomeca_thread_set_work_queue (thread, queue);
  if (!lomeca_rrobin_append (priv->rrobin, queue))
    {
      lomeca_thread_set_work_queue (thread, NULL);
      return FALSE;
    }
  // The first queue to get into the table makes its thread the leader; the swap keeps two threads
  // from both becoming it.
  gboolean leader = g_atomic_int_compare_and_exchange (&priv->has_leader, 0, 1);
  lomeca_thread_manage (thread, queue, leader);
  return TRUE;
}

static void
base_add_thread (LomecaScheduler *scheduler, LomecaThread *thread)
{
  LomecaQueue *queue = lomeca_queue_new ();
  hand_queue (scheduler, thread, queue);
  // Drops the creator's reference; the thread keeps its own if the queue was handed over.
  g_object_unref (queue);
}

// Takes the thread's queue out of service and passes what is left in it to the others. The order
// matters: out of the table first, then wait for hand-offs under way, then empty it. Emptying it
// sooner could leave a late item behind.
static void
base_remove_thread (LomecaScheduler *scheduler, LomecaThread *thread)
{
  g_return_if_fail (thread != NULL);
  // Takes over the thread's reference, which the unref at the end drops.
  LomecaQueue *queue = thread->work_queue;
  g_return_if_fail (queue != NULL);
  thread->work_queue = NULL;
  LomecaSchedulerPrivate *priv = SCHED_PRIV (scheduler);
  lomeca_rrobin_remove (priv->rrobin, queue);
  // Items handed to the queue while it was being taken out are moved with
  // the others, not dropped with it.
  pushes_drain (priv);
  // Each item left goes to the next queue still in the table; with none there, it is dropped and
  // its notify called.
  while (gpointer work = lomeca_queue_try_pop (queue))
    if (!push_to_table (priv, static_cast<LomecaThreadWork *> (work)))
      drop_unrun (static_cast<LomecaThreadWork *> (work));
  g_object_unref (queue);
}

static void
scheduler_finalize (GObject *object)
{
  LomecaSchedulerPrivate *priv = SCHED_PRIV (LOMECA_SCHEDULER (object));
  if (priv->rrobin)
    lomeca_rrobin_unref (priv->rrobin);
  g_clear_object (&priv->global);
  // GObject frees the private data without running C++ destructors, so the mutexes built in the
  // init function are ended by hand.
  std::destroy_at (&priv->mutex);
  std::destroy_at (&priv->epoch_lock);
  G_OBJECT_CLASS (lomeca_scheduler_parent_class)->finalize (object);
}

static void
lomeca_scheduler_class_init (LomecaSchedulerClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = scheduler_finalize;
  klass->get_max_threads = base_get_max_threads;
  klass->get_min_threads = base_get_min_threads;
  klass->queue = base_queue;
  klass->add_thread = base_add_thread;
  klass->remove_thread = base_remove_thread;
}

static void
lomeca_scheduler_init (LomecaScheduler *scheduler)
{
  LomecaSchedulerPrivate *priv = SCHED_PRIV (scheduler);
  // The private data arrives zeroed but unconstructed, so its C++ members are built in place
  // before use.
  new (&priv->mutex) std::mutex;
  new (&priv->epoch_lock) std::mutex;
  new (&priv->epoch) std::atomic<guint> (0);
  for (auto &count : priv->pushing)
    new (&count) std::atomic<gint> (0);
}

// Shared by the public constructors. It only stores the limits: no thread starts until the first
// item is queued.
static LomecaScheduler *
new_scheduler (GType type, gint min_threads, gint max_threads)
{
  auto *scheduler = LOMECA_SCHEDULER (g_object_new (type, NULL));
  SCHED_PRIV (scheduler)->min_threads = min_threads;
  SCHED_PRIV (scheduler)->max_threads = max_threads;
  return scheduler;
}

LomecaScheduler *
lomeca_scheduler_new (void)
{
  return new_scheduler (LOMECA_TYPE_SCHEDULER, 0, 0);
}

LomecaScheduler *
lomeca_scheduler_new_full (gint min_threads, gint max_threads)
{
  return new_scheduler (LOMECA_TYPE_SCHEDULER, min_threads, max_threads);
}

static std::mutex default_lock;
static LomecaScheduler *default_scheduler;

// Makes the default scheduler on first use. The result is borrowed: a caller that keeps it across
// a lomeca_scheduler_set_default needs its own reference, since that call drops the library's.
LomecaScheduler *
lomeca_scheduler_default (void)
{
  LomecaScheduler *scheduler = static_cast<LomecaScheduler *> (g_atomic_pointer_get (&default_scheduler));
  if (scheduler)
    return scheduler;
  default_lock.lock ();
  // Looked at again under the lock, as another thread may have made the scheduler since the first
  // look.
  if (!default_scheduler)
    g_atomic_pointer_set (&default_scheduler, lomeca_scheduler_new ());
  scheduler = default_scheduler;
  default_lock.unlock ();
  return scheduler;
}

// The library takes its own reference to SCHEDULER before it drops the old one, so setting the
// same scheduler again is harmless.
void
lomeca_scheduler_set_default (LomecaScheduler *scheduler)
{
  g_return_if_fail (LOMECA_IS_SCHEDULER (scheduler));
  TRACE (LOMECA_DEBUG_SCHEDULER);
  default_lock.lock ();
  g_object_ref (scheduler);
  LomecaScheduler *old = default_scheduler;
  g_atomic_pointer_set (&default_scheduler, scheduler);
  default_lock.unlock ();
  // Done outside default_lock: the last unref runs finalizers, and one that asked for the default
  // scheduler would lock the mutex twice.
  if (old)
    g_object_unref (old);
}

// The first item queued on a scheduler starts its thread manager.
static void
prepare (LomecaScheduler *scheduler)
{
  LomecaSchedulerPrivate *priv = SCHED_PRIV (scheduler);
  if (!g_atomic_int_get (&priv->initialized))
    {
      priv->mutex.lock ();
      if (!priv->initialized)
        {
          // The flag is set after this returns, so a thread that sees it set without locking also
          // sees the table made here. Others queueing a first item wait on the mutex meanwhile.
          lomeca_scheduler_manager_prepare (scheduler);
          g_atomic_int_set (&priv->initialized, 1);
        }
      priv->mutex.unlock ();
    }
}

// The public way in for every kind of scheduler. NOTIFY may be NULL; otherwise it is called with
// DATA after the callback.
void
lomeca_scheduler_queue (
    LomecaScheduler *scheduler, void (*callback) (gpointer data), gpointer data, GDestroyNotify notify)
{
  g_return_if_fail (LOMECA_IS_SCHEDULER (scheduler));
  g_return_if_fail (callback != NULL);
  prepare (scheduler);
  LOMECA_SCHEDULER_GET_CLASS (scheduler)->queue (scheduler, callback, data, notify);
}

static void ws_queue (
    LomecaScheduler *scheduler, void (*callback) (gpointer), gpointer data, GDestroyNotify notify);
static void ws_queue_work (LomecaScheduler *scheduler, LomecaThreadWork *work);

// On TRUE the scheduler owns WORK and frees it. WORK's taken must be 0, since lomeca_record_alloc
// leaves the content undefined and claim would pass over any other value.
gboolean
lomeca_scheduler_queue_work (LomecaScheduler *scheduler, LomecaThreadWork *work)
{
  g_return_val_if_fail (LOMECA_IS_SCHEDULER (scheduler), FALSE);
  auto queue = LOMECA_SCHEDULER_GET_CLASS (scheduler)->queue;
  // The class's queue method decides, not the type: the lock-free scheduler inherits base_queue
  // and is accepted, while the main-loop one has its own and is refused. The test precedes
  // prepare, so a refusal starts no thread.
  if (queue != ws_queue && queue != base_queue)
    return FALSE;
  prepare (scheduler);
  if (queue == ws_queue)
    ws_queue_work (scheduler, work);
  else
    base_queue_work (scheduler, work);
  return TRUE;
}

gint
lomeca_scheduler_get_max_threads (LomecaScheduler *scheduler)
{
  g_return_val_if_fail (LOMECA_IS_SCHEDULER (scheduler), 0);
  return LOMECA_SCHEDULER_GET_CLASS (scheduler)->get_max_threads (scheduler);
}

gint
lomeca_scheduler_get_min_threads (LomecaScheduler *scheduler)
{
  g_return_val_if_fail (LOMECA_IS_SCHEDULER (scheduler), 0);
  return LOMECA_SCHEDULER_GET_CLASS (scheduler)->get_min_threads (scheduler);
}

void
lomeca_scheduler_add_thread (LomecaScheduler *scheduler, LomecaThread *thread)
{
  g_return_if_fail (LOMECA_IS_SCHEDULER (scheduler));
  g_return_if_fail (thread != NULL);
  // Taken before the old scheduler's reference is dropped, in case both are the same object. The
  // thread keeps this one, so a scheduler outlives its attached threads' use of it.
  g_object_ref (scheduler);
  if (thread->scheduler)
    g_object_unref (thread->scheduler);
  // Set before the class method runs, as that method may set the worker going, and the worker
  // reads this field.
  thread->scheduler = scheduler;
  LOMECA_SCHEDULER_GET_CLASS (scheduler)->add_thread (scheduler, thread);
}

// The class method runs first, while the thread's reference still keeps the scheduler alive. The
// unref comes last because it may finalize the scheduler.
void
lomeca_scheduler_remove_thread (LomecaScheduler *scheduler, LomecaThread *thread)
{
  g_return_if_fail (LOMECA_IS_SCHEDULER (scheduler));
  g_return_if_fail (thread != NULL);
  LOMECA_SCHEDULER_GET_CLASS (scheduler)->remove_thread (scheduler, thread);
  LomecaScheduler *old = thread->scheduler;
  g_atomic_pointer_set (&thread->scheduler, nullptr);
  if (old)
    g_object_unref (old);
}

// ---- Lock-free scheduler --------------------------------------------------

typedef LomecaScheduler LomecaLFScheduler;
// No fields of its own: the state is the base class's private data, and the kind of queue given to
// each thread makes the difference.
typedef LomecaSchedulerClass LomecaLFSchedulerClass;
G_DEFINE_TYPE (LomecaLFScheduler, lomeca_lfscheduler, LOMECA_TYPE_SCHEDULER)

static void
lf_add_thread (LomecaScheduler *scheduler, LomecaThread *thread)
{
  // Everything but the queue is inherited, including the way items are handed out and moved when a
  // thread leaves.
  LomecaQueue *queue = lomeca_lfqueue_new ();
  if (!hand_queue (scheduler, thread, queue))
    g_warning ("Scheduler at thread-maximum, cannot add another thread");
  g_object_unref (queue);
}

static void
lomeca_lfscheduler_class_init (LomecaLFSchedulerClass *klass)
{
  klass->add_thread = lf_add_thread;
}

static void
lomeca_lfscheduler_init (LomecaLFScheduler *)
{
}

LomecaScheduler *
lomeca_lfscheduler_new (void)
{
  return new_scheduler (LOMECA_TYPE_LFSCHEDULER, 0, 0);
}

LomecaScheduler *
lomeca_lfscheduler_new_full (gint min_threads, gint max_threads)
{
  return new_scheduler (LOMECA_TYPE_LFSCHEDULER, min_threads, max_threads);
}

// ---- Work-stealing scheduler ----------------------------------------------

typedef LomecaScheduler LomecaWSScheduler;
typedef LomecaSchedulerClass LomecaWSSchedulerClass;
G_DEFINE_TYPE (LomecaWSScheduler, lomeca_wsscheduler, LOMECA_TYPE_SCHEDULER)

static void
ws_add_thread (LomecaScheduler *scheduler, LomecaThread *thread)
{
  LomecaSchedulerPrivate *priv = SCHED_PRIV (scheduler);
  // Made here rather than in hand_queue because the new queue needs the table at once, alongside
  // the shared queue.
  if (!priv->rrobin)
    priv->rrobin = lomeca_rrobin_new (lomeca_scheduler_get_max_threads (scheduler));
  LomecaQueue *queue = lomeca_wsqueue_new (priv->global, priv->rrobin);
  hand_queue (scheduler, thread, queue);
  g_object_unref (queue);
}

// Unlike the base version it waits for no hand-offs, since ws_queue_work does not push through the
// table.
static void
ws_remove_thread (LomecaScheduler *scheduler, LomecaThread *thread)
{
  g_return_if_fail (thread != NULL);
  LomecaQueue *queue = thread->work_queue;
  g_return_if_fail (queue != NULL);
  thread->work_queue = NULL;
  lomeca_rrobin_remove (SCHED_PRIV (scheduler)->rrobin, queue);
  g_object_unref (queue);
}

// Work queued by one of this scheduler's own busy workers goes on that worker's queue; anything
// else, from outside or from another scheduler's worker, goes on the shared one.
static void
ws_queue_work (LomecaScheduler *scheduler, LomecaThreadWork *work)
{
  LomecaThread *self = lomeca_thread_get ();
  // The scheduler must match for active to be a work-stealing queue. Reading active below without
  // the mutex is sound, as self is the calling thread and only that thread writes it.
  if (self && self->scheduler == scheduler && lomeca_thread_is_working (self))
    lomeca_wsqueue_local_push (LOMECA_WSQUEUE (self->active), work);
  else
    lomeca_queue_push (SCHED_PRIV (scheduler)->global, work);
}

static void
ws_queue (LomecaScheduler *scheduler, void (*callback) (gpointer), gpointer data, GDestroyNotify notify)
{
  ws_queue_work (scheduler, wrap (callback, data, notify));
}

static void
lomeca_wsscheduler_class_init (LomecaWSSchedulerClass *klass)
{
  klass->add_thread = ws_add_thread;
  klass->remove_thread = ws_remove_thread;
  klass->queue = ws_queue;
}

static void
lomeca_wsscheduler_init (LomecaWSScheduler *scheduler)
{
  // Made with the object, so it exists before the first thread or item.
  SCHED_PRIV (scheduler)->global = lomeca_queue_new ();
}

LomecaScheduler *
lomeca_wsscheduler_new (void)
{
  return new_scheduler (LOMECA_TYPE_WSSCHEDULER, 0, 0);
}

LomecaScheduler *
lomeca_wsscheduler_new_full (gint min_threads, gint max_threads)
{
  return new_scheduler (LOMECA_TYPE_WSSCHEDULER, min_threads, max_threads);
}

// ---- Main-loop scheduler --------------------------------------------------

typedef struct {
  // Must stay first: GLib allocates the whole struct and handles it as a GSource.
  GSource source;
  LomecaQueue *queue;
} LomecaGSource;

// A source is often made on a worker thread and polled by the thread that
// runs its context.  The context's own lock orders the two, but that lock
// lives inside GLib where the thread checker cannot see it; publishing the
// queue with release and reading it with acquire states the order here.
static LomecaQueue *
gsource_queue (GSource *source)
{
  return __atomic_load_n (&reinterpret_cast<LomecaGSource *> (source)->queue, __ATOMIC_ACQUIRE);
}

// Ready as soon as the queue holds something. The timeout of -1 means this source never ends the
// poll by itself, so whoever pushes from another thread must wake the context.
static gboolean
gsource_prepare (GSource *source, gint *timeout)
{
  *timeout = -1;
  return lomeca_queue_length (gsource_queue (source)) != 0;
}

static gboolean
gsource_check (GSource *source)
{
  return lomeca_queue_length (gsource_queue (source)) != 0;
}

// The callback's result is ignored and the source kept, so it goes only when it is destroyed.
static gboolean
gsource_dispatch (GSource *, GSourceFunc callback, gpointer user_data)
{
  if (!callback)
    {
      g_critical ("%s: assertion '%s' failed", "lomeca_gsource_dispatch", "callback != NULL");
      return G_SOURCE_CONTINUE;
    }
  callback (user_data);
  return G_SOURCE_CONTINUE;
}

static void
gsource_finalize (GSource *source)
{
  g_clear_object (&reinterpret_cast<LomecaGSource *> (source)->queue);
}

static GSourceFuncs gsource_funcs
    = { gsource_prepare, gsource_check, gsource_dispatch, gsource_finalize, NULL, NULL };

// Attaches a source that calls CALLBACK while QUEUE has items, and returns its id, or 0 on a NULL
// queue or callback. A NULL context means the default one. The source holds its own reference to
// QUEUE.
guint
lomeca_gsource_new (LomecaQueue *queue, GMainContext *context, GSourceFunc callback, gpointer user_data)
{
  g_return_val_if_fail (queue != NULL, 0);
  g_return_val_if_fail (callback != NULL, 0);
  GSource *source = g_source_new (&gsource_funcs, sizeof (LomecaGSource));
  __atomic_store_n (&reinterpret_cast<LomecaGSource *> (source)->queue, LOMECA_QUEUE (g_object_ref (queue)),
      __ATOMIC_RELEASE);
  // Idle priority lets default-priority sources that are ready in the same context go first.
  g_source_set_priority (source, G_PRIORITY_DEFAULT_IDLE);
  // No destroy function is given and no reference taken, so USER_DATA must outlive the source.
  g_source_set_callback (source, callback, user_data, NULL);
  guint id = g_source_attach (source, context);
  // The context holds its own reference after the attach, so the source lives on.
  g_source_unref (source);
  return id;
}

typedef struct {
  LomecaScheduler parent_instance;
  GMainContext *context;
  LomecaQueue *queue;
  // The id of the attached source, 0 when there is none.
  guint source;
} LomecaGMainScheduler;
typedef LomecaSchedulerClass LomecaGMainSchedulerClass;
G_DEFINE_TYPE (LomecaGMainScheduler, lomeca_gmainscheduler, LOMECA_TYPE_SCHEDULER)
#define GMAIN(o) reinterpret_cast<LomecaGMainScheduler *> (o)
#define LOMECA_IS_GMAINSCHEDULER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOMECA_TYPE_GMAINSCHEDULER))

static gboolean
gmain_run_items (gpointer data)
{
  LomecaGMainScheduler *self = GMAIN (data);
  // Runs until the queue is empty, so items queued by a running item go in the same dispatch. One
  // that keeps queueing another holds up the rest of the context.
  while (auto *work = static_cast<LomecaThreadWork *> (lomeca_queue_try_pop (self->queue)))
    if (claim (work))
      {
        lomeca_thread_work_run (work);
        lomeca_thread_work_free (work);
      }
  return G_SOURCE_CONTINUE;
}

static void
gmain_queue (LomecaScheduler *scheduler, void (*callback) (gpointer), gpointer data, GDestroyNotify notify)
{
  LomecaGMainScheduler *self = GMAIN (scheduler);
  if (self->source == 0)
    {
      g_critical ("%s: assertion '%s' failed", G_STRFUNC, "priv->source != 0");
      return;
    }
  lomeca_queue_push (self->queue, wrap (callback, data, notify));
  // After the push, so that the woken context finds the item; without it a context asleep in its
  // poll could leave the item waiting.
  g_main_context_wakeup (self->context);
}

// Stands in for both thread methods: items run on the thread that iterates the context, so a
// worker is given no queue.
static void
gmain_no_thread (LomecaScheduler *, LomecaThread *)
{
}

// The source carries a bare pointer to this object, so it is destroyed first, and looked up in the
// context before the reference to that goes.
static void
gmain_finalize (GObject *object)
{
  LomecaGMainScheduler *self = GMAIN (object);
  if (self->source)
    {
      GSource *source = g_main_context_find_source_by_id (self->context, self->source);
      if (source)
        g_source_destroy (source);
    }
  g_clear_object (&self->queue);
  g_main_context_unref (self->context);
  G_OBJECT_CLASS (lomeca_gmainscheduler_parent_class)->finalize (object);
}

static void
lomeca_gmainscheduler_class_init (LomecaGMainSchedulerClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = gmain_finalize;
  klass->queue = gmain_queue;
  klass->add_thread = gmain_no_thread;
  klass->remove_thread = gmain_no_thread;
}

static void
lomeca_gmainscheduler_init (LomecaGMainScheduler *self)
{
  self->queue = lomeca_queue_new ();
}

LomecaScheduler *
lomeca_gmainscheduler_new (GMainContext *context)
{
  auto *self = GMAIN (g_object_new (LOMECA_TYPE_GMAINSCHEDULER, NULL));
  // A NULL context selects the default one. The reference is kept until finalize, which needs the
  // context to find the source.
  self->context = g_main_context_ref (context ? context : g_main_context_default ());
  // Comes last, since once attached the source may be dispatched by another thread, and
  // gmain_run_items then uses the queue.
  self->source = lomeca_gsource_new (self->queue, self->context, gmain_run_items, self);
  if (self->source == 0)
    g_warning ("Error creating LomecaGSource");
  return LOMECA_SCHEDULER (self);
}

// The context is borrowed: a caller that keeps it longer than the scheduler takes its own
// reference.
GMainContext *
lomeca_gmainscheduler_get_context (LomecaScheduler *gmain_scheduler)
{
  g_return_val_if_fail (LOMECA_IS_GMAINSCHEDULER (gmain_scheduler), NULL);
  return GMAIN (gmain_scheduler)->context;
}
