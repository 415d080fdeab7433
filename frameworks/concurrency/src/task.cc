// Tasks: closures run once on a scheduler, followed by callbacks or
// errbacks; every change of a task's state is a message to its own port.
#include <xepradel/lomeca.h>

#include "receiver-private.h"
#include "records-private.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gobject/gvaluecollector.h>

#include <initializer_list>

enum TaskMessage : guint32 {
  EXECUTE = 1,
  CANCEL = 2,
  ADD_HANDLER = 3,
  ADD_DEPENDENCY = 4,
  REMOVE_DEPENDENCY = 5,
  COMPLETE = 6,
  CONTEXT = 7,
  CALLBACKS = 8,
  FINISH = 9,
  DEP_FINISHED = 10,
  DEP_CANCELED = 11,
  ADD_OBSERVER = 12
};

#define UNEXPECTED_BRANCH() g_warning ("%s:%d (%s): unexpected branch", __FILE__, __LINE__, G_STRFUNC)
#define FAIL_UNLESS(expr, text)                                  \
  if (!(expr))                                                   \
    {                                                            \
      g_critical ("%s: assertion '%s' failed", G_STRFUNC, text); \
      return;                                                    \
    }

namespace {
struct Handler {
  GClosure *callback;
  GClosure *errback;
};

void
handler_free (Handler *h)
{
  for (GClosure *c : { h->callback, h->errback })
    if (c)
      {
        g_closure_invalidate (c);
        g_closure_unref (c);
      }
  g_free (h);
}

// A closure that calls func(user_data), whatever it is invoked with.
void
func_marshal (GClosure *closure, GValue *, guint, const GValue *, gpointer, gpointer marshal_data)
{
  reinterpret_cast<LomecaTaskFunc> (marshal_data) (closure->data);
}

GClosure *
func_closure_new (LomecaTaskFunc func, gpointer user_data, GDestroyNotify notify)
{
  GClosure *closure = g_closure_new_simple (sizeof (GClosure), user_data);
  if (notify)
    {
      struct Release {
        GDestroyNotify notify;
        gpointer data;
      };
      auto *release = g_new (Release, 1);
      *release = { notify, user_data };
      g_closure_add_finalize_notifier (closure, release, [] (gpointer p, GClosure *) {
        auto *r = static_cast<Release *> (p);
        r->notify (r->data);
        g_free (r);
      });
    }
  if (func)
    g_closure_set_meta_marshal (closure, reinterpret_cast<gpointer> (func), func_marshal);
  else
    g_closure_set_marshal (closure, [] (GClosure *, GValue *, guint, const GValue *, gpointer, gpointer) {});
  g_closure_ref (closure);
  g_closure_sink (closure);
  return closure;
}

void
invoke_with_task (GClosure *closure, LomecaTask *task)
{
  GValue param = G_VALUE_INIT;
  g_value_init (&param, G_TYPE_OBJECT);
  g_value_set_object (&param, task);
  g_closure_invoke (closure, NULL, 1, &param, NULL);
  g_value_unset (&param);
}

std::mutex gmain_schedulers_lock;
GList *gmain_schedulers;
} // namespace

namespace {
// A lock of one word for the task's own short sections (a few
// instructions under it): a thread that finds it taken spins briefly,
// then sleeps on the word until the holder lets go and wakes it.
class TaskLock {
public:
  void
  lock ()
  {
    int c = 0;
    if (G_LIKELY (state.compare_exchange_strong (c, 1, std::memory_order_acquire)))
      return;
    for (int i = 0; i < 100; i++)
      {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause ();
#endif
        c = 0;
        if (state.load (std::memory_order_relaxed) == 0
            && state.compare_exchange_strong (c, 1, std::memory_order_acquire))
          return;
      }
    // 2: taken, and someone may be asleep on it.
    while (state.exchange (2, std::memory_order_acquire) != 0)
      syscall (SYS_futex, reinterpret_cast<int *> (&state), FUTEX_WAIT_PRIVATE, 2, nullptr, nullptr, 0);
  }

  void
  unlock ()
  {
    if (state.exchange (0, std::memory_order_release) == 2)
      syscall (SYS_futex, reinterpret_cast<int *> (&state), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
  }

private:
  std::atomic<int> state{ 0 };
};
static_assert (sizeof (TaskLock) == sizeof (int));

// What a task has beyond running its work once: a result or an error, a
// closure, handlers, dependencies, observers, a main context, an
// asynchronous result.  Most tasks have none of it, and a task makes it
// the first time it needs any of it; it then stays until the task goes.
struct TaskExtra {
  std::mutex mutex;
  GValue result;
  GError *error;
  GClosure *closure;
  GList *handlers;
  // Handlers added by callers and not yet taken into `handlers`, in the
  // order they were added: the port lets its held messages out newest
  // first, so the order of their messages is not the order of the calls.
  std::mutex added_lock;
  GList *added;
  GList *dependencies;
  GList *observers;
  GMainContext *context;
  LomecaScheduler *context_scheduler;
  GTask *async_result;
};

// What a task without the above reads in its place.
const TaskExtra no_extra{};
} // namespace

typedef struct {
  // The task's messages, handled one at a time and in the order they came
  // on the task's scheduler: NEXT is the first waiting, LATER those after
  // it; DRAINING while a round of handling is queued or running.
  LomecaMessage *next;
  GQueue *later;
  // The scheduler the task's messages and its work run on (a reference).
  LomecaScheduler *scheduler;
  // The function of a task made from one, kept as it is rather than in a
  // closure: called with its data when the task executes, then NOTIFY on
  // the data, at once or, never executed, when the task goes.
  LomecaTaskFunc func;
  gpointer func_data;
  GDestroyNotify func_notify;
  // Made when first needed (see task_extra).
  TaskExtra *extra;
  guint flags;
  // Raised before each reference the library drops (see task_unref).
  gint released;
  TaskLock mailbox_lock;
  bool draining;
} LomecaTaskPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LomecaTask, lomeca_task, G_TYPE_OBJECT)

#define TASK_PRIV(t) static_cast<LomecaTaskPrivate *> (lomeca_task_get_instance_private (t))
#define FLAG_IS_ON(priv, flag) ((g_atomic_int_get (&(priv)->flags) & (flag)) != 0)

// The task's extra state, or none while it has not needed it.
static TaskExtra *
extra_of (LomecaTaskPrivate *priv)
{
  return static_cast<TaskExtra *> (g_atomic_pointer_get (&priv->extra));
}

// The task's extra state, to read: all empty while it has none.
static const TaskExtra &
peek (LomecaTaskPrivate *priv)
{
  TaskExtra *x = extra_of (priv);
  return x ? *x : no_extra;
}

// The task's extra state, made now if it has none; any thread may be the
// first to need it.
static TaskExtra &
task_extra (LomecaTaskPrivate *priv)
{
  TaskExtra *x = extra_of (priv);
  if (G_LIKELY (x))
    return *x;
  auto *made = new TaskExtra ();
  if (g_atomic_pointer_compare_and_exchange (&priv->extra, NULL, made))
    return *made;
  delete made;
  return *extra_of (priv);
}

static void
set_flag (LomecaTaskPrivate *priv, guint flag)
{
  g_atomic_int_or (&priv->flags, flag);
}

static void
clear_flag (LomecaTaskPrivate *priv, guint flag)
{
  g_atomic_int_and (&priv->flags, ~flag);
}

static void deliver (LomecaTask *task, guint32 what, LomecaMessage *message, bool here);

// GObject's reference count changes inside GLib, where the thread checker
// cannot see it, and a task now often goes on a worker after another
// thread's last use of it.  Each reference the library drops is announced
// on a count of the task's own first, and finalization reads that count
// and, built for the checker, takes the task's locks once, which orders
// the other threads' use before it for the checker as it is in fact.
static void
task_unref (gpointer task)
{
  g_atomic_int_inc (&TASK_PRIV (static_cast<LomecaTask *> (task))->released);
  g_object_unref (task);
}

static void
post_to (LomecaTask *task, guint32 what, GObject *object = nullptr, gpointer pointer = nullptr,
    bool with_pointer = false)
{
  if (!object && !with_pointer)
    {
      deliver (task, what, NULL, false);
      return;
    }
  LomecaMessage *message = lomeca_message_new (what);
  if (object)
    {
      GValue v = G_VALUE_INIT;
      g_value_init (&v, G_TYPE_OBJECT);
      g_value_set_object (&v, object);
      lomeca_message_set_data (message, &v);
      g_value_unset (&v);
    }
  else if (with_pointer)
    {
      GValue v = G_VALUE_INIT;
      g_value_init (&v, G_TYPE_POINTER);
      g_value_set_pointer (&v, pointer);
      lomeca_message_set_data (message, &v);
      g_value_unset (&v);
    }
  deliver (task, what, message, false);
}

static GObject *
data_object (LomecaMessage *message)
{
  GValue *v = lomeca_message_get_data (message);
  return G_VALUE_TYPE (v) != G_TYPE_INVALID && G_VALUE_HOLDS_OBJECT (v) ? G_OBJECT (g_value_get_object (v))
                                                                        : nullptr;
}

static gpointer
data_pointer (LomecaMessage *message)
{
  GValue *v = lomeca_message_get_data (message);
  return G_VALUE_HOLDS_POINTER (v) ? g_value_get_pointer (v) : nullptr;
}

// ---- Handling messages ----------------------------------------------------

static LomecaScheduler *
scheduler_of (LomecaTaskPrivate *priv)
{
  return static_cast<LomecaScheduler *> (g_atomic_pointer_get (&priv->scheduler));
}

namespace {
// What this thread is doing for a task on a scheduler: handling its
// messages (`draining`) or running its work (`executing`).
struct Running {
  LomecaTask *draining;
  LomecaTask *executing;
  LomecaScheduler *scheduler;
  // Set by a schedule step inside the handling of `draining`'s messages.
  bool execute_after;
};
LOMECA_THREAD_DATA Running running;

// A round of handling or the work of a task, queued on its scheduler.  The
// library's own schedulers take it with the work record around it (one
// allocation, freed with the record); any other is given the item alone,
// which its notify frees.  The item holds a reference to the task.
struct TaskItem {
  LomecaThreadWork work;
  LomecaTask *task;
  LomecaScheduler *scheduler;
  // A round of handling's first message, which did not wait (a
  // reference), or the code of one without data, made when it is handled.
  LomecaMessage *message;
  guint32 what;
  bool in_record;
};

void drain (LomecaTask *task, LomecaScheduler *scheduler, guint32 what = 0, LomecaMessage *first = NULL);
void execute (LomecaTask *task, LomecaScheduler *scheduler);

void
run_drain (gpointer data)
{
  auto *item = static_cast<TaskItem *> (data);
  LomecaMessage *message = item->message;
  item->message = NULL;
  drain (item->task, item->scheduler, item->what, message);
}

void
run_execute (gpointer data)
{
  auto *item = static_cast<TaskItem *> (data);
  execute (item->task, item->scheduler);
}

void
finish_item (gpointer data)
{
  auto *item = static_cast<TaskItem *> (data);
  // Not run (a scheduler without threads): the message is dropped, as
  // those that wait behind it are.
  if (item->message)
    lomeca_message_unref (item->message);
  task_unref (item->task);
  if (!item->in_record)
    lomeca_record_free (item);
}

void
queue_item (LomecaTask *task, void (*run) (gpointer), guint32 what = 0, LomecaMessage *message = NULL)
{
  LomecaScheduler *scheduler = scheduler_of (TASK_PRIV (task));
  static_assert (sizeof (TaskItem) <= LOMECA_RECORD_SIZE);
  auto *item = static_cast<TaskItem *> (lomeca_record_alloc ());
  item->work = { run, item, finish_item, 0 };
  item->task = static_cast<LomecaTask *> (g_object_ref (task));
  item->scheduler = scheduler;
  item->message = message;
  item->what = what;
  item->in_record = true;
  if (!lomeca_scheduler_queue_work (scheduler, &item->work))
    {
      item->in_record = false;
      lomeca_scheduler_queue (scheduler, run, item, finish_item);
    }
}

// Handles the message that did not wait (FIRST, a reference taken over,
// or, when WHAT is not 0, one of that code without data) and the task's
// waiting messages until none is left; then runs the work a message asked
// for, on this thread as a worker of the same scheduler would.
void
drain (LomecaTask *task, LomecaScheduler *scheduler, guint32 what, LomecaMessage *first)
{
  LomecaTaskPrivate *priv = TASK_PRIV (task);
  Running outer = running;
  running = { task, NULL, scheduler, false };
  if (!first && what)
    first = lomeca_message_new (what);
  if (first)
    {
      LOMECA_TASK_GET_CLASS (task)->handle_message (task, first);
      lomeca_message_unref (first);
    }
  for (;;)
    {
      priv->mailbox_lock.lock ();
      LomecaMessage *message = priv->next;
      if (message)
        priv->next = priv->later ? static_cast<LomecaMessage *> (g_queue_pop_head (priv->later)) : NULL;
      else
        priv->draining = false;
      priv->mailbox_lock.unlock ();
      if (!message)
        break;
      LOMECA_TASK_GET_CLASS (task)->handle_message (task, message);
      lomeca_message_unref (message);
    }
  bool execute_after = running.execute_after;
  running = outer;
  if (execute_after)
    execute (task, scheduler);
}

void
execute (LomecaTask *task, LomecaScheduler *scheduler)
{
  Running outer = running;
  running = { NULL, task, scheduler, false };
  LOMECA_TASK_GET_CLASS (task)->execute (task);
  running = outer;
}
} // namespace

// Posts MESSAGE to the task, taking over the caller's reference, or, when
// there is none, a message of code WHAT without data (made only when it
// has to wait).  With HERE, and nothing being handled, the calling thread
// (a worker of the task's scheduler) handles it at once.
static void
deliver (LomecaTask *task, guint32 what, LomecaMessage *message, bool here)
{
  LomecaTaskPrivate *priv = TASK_PRIV (task);
  priv->mailbox_lock.lock ();
  // Nothing waits while nothing is being handled: the message starts a
  // round of handling, here or on the scheduler, without waiting.
  if (!priv->draining)
    {
      priv->draining = true;
      priv->mailbox_lock.unlock ();
      if (here)
        drain (task, scheduler_of (priv), what, message);
      else
        queue_item (task, run_drain, what, message);
      return;
    }
  if (!message)
    message = lomeca_message_new (what);
  if (!priv->next)
    priv->next = message;
  else
    {
      if (!priv->later)
        priv->later = g_queue_new ();
      g_queue_push_tail (priv->later, message);
    }
  priv->mailbox_lock.unlock ();
}

// ---- Steps ----------------------------------------------------------------

static void
schedule (LomecaTask *task)
{
  LomecaTaskPrivate *priv = TASK_PRIV (task);
  clear_flag (priv, LOMECA_TASK_FLAG_NEED_EXECUTE);
  set_flag (priv, LOMECA_TASK_FLAG_EXECUTING);
  // Asked for while this thread handles the task's messages on the
  // scheduler the work is to run on: the work runs here once they are
  // handled, as when the worker took it next.
  if (running.draining == task && running.scheduler == scheduler_of (priv))
    running.execute_after = true;
  else
    queue_item (task, run_execute);
}

static void
run_callbacks (gpointer data)
{
  LomecaTask *task = LOMECA_TASK (data);
  LomecaTaskPrivate *priv = TASK_PRIV (task);
  gboolean failed = lomeca_task_has_error (task);
  TaskExtra *x = extra_of (priv);
  while (x && x->handlers)
    {
      auto *h = static_cast<Handler *> (x->handlers->data);
      x->handlers = g_list_delete_link (x->handlers, x->handlers);
      GClosure *chosen = failed ? h->errback : h->callback;
      if (chosen)
        {
          invoke_with_task (chosen, task);
          handler_free (h);
          break;
        }
      handler_free (h);
    }
  post_to (task, CALLBACKS);
}

static void
progress_callbacks (LomecaTask *task)
{
  LomecaTaskPrivate *priv = TASK_PRIV (task);
  const TaskExtra &x = peek (priv);
  if (x.context)
    lomeca_scheduler_queue (x.context_scheduler, run_callbacks, g_object_ref (task), task_unref);
  else
    run_callbacks (task);
}

static void
progress_or_finish (LomecaTask *task)
{
  LomecaTaskPrivate *priv = TASK_PRIV (task);
  const TaskExtra &x = peek (priv);
  if (!x.dependencies && !x.handlers && FLAG_IS_ON (priv, LOMECA_TASK_FLAG_CALLBACKS))
    post_to (task, FINISH);
  else
    progress_callbacks (task);
}

static void
notify_observers (LomecaTask *task)
{
  LomecaTaskPrivate *priv = TASK_PRIV (task);
  guint32 what = FLAG_IS_ON (priv, LOMECA_TASK_FLAG_CANCELED) ? DEP_CANCELED : DEP_FINISHED;
  TaskExtra *x = extra_of (priv);
  if (!x || !x->observers)
    return;
  for (GList *l = x->observers; l; l = l->next)
    post_to (LOMECA_TASK (l->data), what, G_OBJECT (task));
  g_list_free_full (x->observers, task_unref);
  x->observers = NULL;
}

static void
complete_async_result (LomecaTask *task)
{
  LomecaTaskPrivate *priv = TASK_PRIV (task);
  TaskExtra *x = extra_of (priv);
  if (!x || !x->async_result)
    return;
  GTask *result = x->async_result;
  x->async_result = NULL;
  // GTask delivers its callback in the context it was created in.
  g_task_return_boolean (result, !FLAG_IS_ON (priv, LOMECA_TASK_FLAG_CANCELED));
  g_object_unref (result);
}

// Whether handlers were added whose message has not been handled yet.
static bool
handlers_waiting (LomecaTaskPrivate *priv)
{
  // Set under the lock, read without it: a handler added after the read
  // finds the task finished and runs, as it does after the finish.
  TaskExtra *x = extra_of (priv);
  return x && g_atomic_pointer_get (&x->added) != NULL;
}

// The end of a task whose callbacks all ran: it is finished, and those
// that wait for it hear of it.
static void
finish (LomecaTask *task)
{
  set_flag (TASK_PRIV (task), LOMECA_TASK_FLAG_FINISHED);
  notify_observers (task);
  complete_async_result (task);
}

static void
progress_check (LomecaTask *task)
{
  LomecaTaskPrivate *priv = TASK_PRIV (task);
  if (peek (priv).dependencies && !FLAG_IS_ON (priv, LOMECA_TASK_FLAG_CANCELED))
    return;
  if (FLAG_IS_ON (priv, LOMECA_TASK_FLAG_NEED_EXECUTE))
    schedule (task);
  else if (FLAG_IS_ON (priv, LOMECA_TASK_FLAG_CALLBACKS))
    progress_or_finish (task);
}

void
lomeca_task_remove_dependency_sync (LomecaTask *task, LomecaTask *dependency)
{
  g_return_if_fail (LOMECA_IS_TASK (task));
  FAIL_UNLESS (LOMECA_IS_TASK (dependency), "LOMECA_IS_TASK (dep)");
  TaskExtra *x = extra_of (TASK_PRIV (task));
  GList *link = x ? g_list_find (x->dependencies, dependency) : NULL;
  if (link)
    {
      x->dependencies = g_list_delete_link (x->dependencies, link);
      task_unref (dependency);
    }
  progress_check (task);
}

static void
task_handle_message (LomecaTask *task, LomecaMessage *message)
{
  LomecaTaskPrivate *priv = TASK_PRIV (task);
  switch (message->what)
    {
      case EXECUTE: {
        FAIL_UNLESS (
            !FLAG_IS_ON (priv, LOMECA_TASK_FLAG_EXECUTING), "FLAG_IS_OFF (task, LOMECA_TASK_FLAG_EXECUTING)");
        GObject *result = data_object (message);
        if (result)
          {
            TaskExtra &x = task_extra (priv);
            g_clear_object (&x.async_result);
            x.async_result = G_TASK (g_object_ref (result));
          }
        if (FLAG_IS_ON (priv, LOMECA_TASK_FLAG_CANCELED))
          {
            complete_async_result (task);
            return;
          }
        set_flag (priv, LOMECA_TASK_FLAG_NEED_EXECUTE);
        if (!peek (priv).dependencies)
          schedule (task);
        break;
      }
    case CANCEL:
      if (LOMECA_TASK_GET_CLASS (task)->ignore_cancel (task))
        return;
      set_flag (priv, LOMECA_TASK_FLAG_CANCELED | LOMECA_TASK_FLAG_FINISHED);
      notify_observers (task);
      complete_async_result (task);
      break;
      case ADD_HANDLER: {
        // The first of the messages takes every handler added so far.
        TaskExtra *x = extra_of (priv);
        if (!x)
          return;
        x->added_lock.lock ();
        GList *added = x->added;
        g_atomic_pointer_set (&x->added, NULL);
        x->added_lock.unlock ();
        if (!added)
          return;
        if (FLAG_IS_ON (priv, LOMECA_TASK_FLAG_CANCELED))
          {
            g_list_free_full (added, reinterpret_cast<GDestroyNotify> (handler_free));
            return;
          }
        x->handlers = g_list_concat (x->handlers, added);
        if (FLAG_IS_ON (priv, LOMECA_TASK_FLAG_FINISHED))
          {
            clear_flag (priv, LOMECA_TASK_FLAG_FINISHED);
            set_flag (priv, LOMECA_TASK_FLAG_CALLBACKS);
            progress_or_finish (task);
          }
        break;
      }
      case ADD_DEPENDENCY: {
        auto *dependency = LOMECA_TASK (data_object (message));
        TaskExtra &x = task_extra (priv);
        x.dependencies = g_list_prepend (x.dependencies, g_object_ref (dependency));
        if (FLAG_IS_ON (priv, LOMECA_TASK_FLAG_FINISHED))
          {
            clear_flag (priv, LOMECA_TASK_FLAG_FINISHED);
            set_flag (priv, LOMECA_TASK_FLAG_CALLBACKS);
          }
        post_to (dependency, ADD_OBSERVER, G_OBJECT (task));
        break;
      }
    case REMOVE_DEPENDENCY:
      lomeca_task_remove_dependency_sync (task, LOMECA_TASK (data_object (message)));
      break;
    case COMPLETE:
      FAIL_UNLESS (
          FLAG_IS_ON (priv, LOMECA_TASK_FLAG_EXECUTING), "FLAG_IS_ON (task, LOMECA_TASK_FLAG_EXECUTING)");
      FAIL_UNLESS (
          !FLAG_IS_ON (priv, LOMECA_TASK_FLAG_CALLBACKS), "FLAG_IS_OFF (task, LOMECA_TASK_FLAG_CALLBACKS)");
      FAIL_UNLESS (
          !FLAG_IS_ON (priv, LOMECA_TASK_FLAG_FINISHED), "FLAG_IS_OFF (task, LOMECA_TASK_FLAG_FINISHED)");
      if (FLAG_IS_ON (priv, LOMECA_TASK_FLAG_CANCELED))
        return;
      clear_flag (priv, LOMECA_TASK_FLAG_EXECUTING);
      set_flag (priv, LOMECA_TASK_FLAG_CALLBACKS);
      if (peek (priv).dependencies)
        break;
      // With no callback to run, none added and waiting, and none to run
      // in a main context, the task finishes here, as the round of
      // callbacks and the finish it would post to itself would: a handler
      // added later finds the task finished and runs, as it does after the
      // finish.
      if (!peek (priv).handlers && !peek (priv).context && !handlers_waiting (priv))
        finish (task);
      else
        progress_callbacks (task);
      break;
      case CONTEXT: {
        auto *context = static_cast<GMainContext *> (data_pointer (message));
        // A task without a context that is given none stays as it is.
        if (!context && !extra_of (priv))
          break;
        TaskExtra &x = task_extra (priv);
        x.context_scheduler = NULL;
        x.context = context;
        if (context)
          {
            gmain_schedulers_lock.lock ();
            for (GList *l = gmain_schedulers; l; l = l->next)
              if (lomeca_gmainscheduler_get_context (LOMECA_SCHEDULER (l->data)) == context)
                x.context_scheduler = LOMECA_SCHEDULER (l->data);
            if (!x.context_scheduler)
              {
                x.context_scheduler = lomeca_gmainscheduler_new (context);
                gmain_schedulers = g_list_prepend (gmain_schedulers, x.context_scheduler);
              }
            gmain_schedulers_lock.unlock ();
          }
        break;
      }
    case CALLBACKS:
      FAIL_UNLESS (
          FLAG_IS_ON (priv, LOMECA_TASK_FLAG_EXECUTING) || FLAG_IS_ON (priv, LOMECA_TASK_FLAG_CALLBACKS),
          "FLAG_IS_ON (task, LOMECA_TASK_FLAG_EXECUTING) || FLAG_IS_ON (task, "
          "LOMECA_TASK_FLAG_CALLBACKS)");
      if (!peek (priv).dependencies || FLAG_IS_ON (priv, LOMECA_TASK_FLAG_CANCELED))
        progress_or_finish (task);
      break;
    case FINISH:
      FAIL_UNLESS (
          FLAG_IS_ON (priv, LOMECA_TASK_FLAG_EXECUTING) || FLAG_IS_ON (priv, LOMECA_TASK_FLAG_CALLBACKS),
          "FLAG_IS_ON (task, LOMECA_TASK_FLAG_EXECUTING) || FLAG_IS_ON (task, "
          "LOMECA_TASK_FLAG_CALLBACKS)");
      if (FLAG_IS_ON (priv, LOMECA_TASK_FLAG_FINISHED))
        return;
      if (peek (priv).dependencies && !FLAG_IS_ON (priv, LOMECA_TASK_FLAG_CANCELED))
        return;
      if (peek (priv).handlers)
        {
          progress_or_finish (task);
          return;
        }
      finish (task);
      break;
    case DEP_FINISHED:
      case DEP_CANCELED: {
        FAIL_UNLESS (peek (priv).dependencies && !FLAG_IS_ON (priv, LOMECA_TASK_FLAG_CANCELED),
            "PROGRESS_BLOCKED (task)");
        auto *dependency = LOMECA_TASK (data_object (message));
        if (message->what == DEP_FINISHED)
          LOMECA_TASK_GET_CLASS (task)->dependency_finished (task, dependency);
        else
          LOMECA_TASK_GET_CLASS (task)->dependency_canceled (task, dependency);
        progress_check (task);
        break;
      }
      case ADD_OBSERVER: {
        TaskExtra &x = task_extra (priv);
        x.observers = g_list_prepend (x.observers, g_object_ref (data_object (message)));
        if (FLAG_IS_ON (priv, LOMECA_TASK_FLAG_FINISHED))
          notify_observers (task);
        break;
      }
    default:
      UNEXPECTED_BRANCH ();
    }
}

static void
task_execute (LomecaTask *task)
{
  LomecaTaskPrivate *priv = TASK_PRIV (task);
  TaskExtra *x = extra_of (priv);
  GClosure *closure = x ? x->closure : NULL;
  if (closure)
    {
      x->closure = NULL;
      invoke_with_task (closure, task);
      g_closure_invalidate (closure);
      g_closure_unref (closure);
    }
  LomecaTaskFunc func = priv->func;
  gpointer func_data = priv->func_data;
  GDestroyNotify func_notify = priv->func_notify;
  priv->func = NULL;
  priv->func_notify = NULL;
  if (func)
    func (func_data);
  if (func_notify)
    func_notify (func_data);
  if (FLAG_IS_ON (priv, LOMECA_TASK_FLAG_ASYNC))
    return;
  // Run as the task's work on its scheduler, the completion is handled on
  // this worker, as when it took the round of handling next.
  if (running.executing == task && running.scheduler == scheduler_of (priv))
    {
      deliver (task, COMPLETE, NULL, true);
    }
  else
    lomeca_task_complete (task);
}

static gboolean
task_ignore_cancel (LomecaTask *)
{
  return FALSE;
}

static void
task_dependency_canceled (LomecaTask *task, LomecaTask *)
{
  lomeca_task_cancel (task);
}

static void
task_dependency_finished (LomecaTask *task, LomecaTask *dependency)
{
  lomeca_task_remove_dependency (task, dependency);
}

static void
task_finalize (GObject *object)
{
  LomecaTaskPrivate *priv = TASK_PRIV (reinterpret_cast<LomecaTask *> (object));
  (void) g_atomic_int_get (&priv->released);
  TaskExtra *x = extra_of (priv);
#if defined(__SANITIZE_THREAD__)
  priv->mailbox_lock.lock ();
  priv->mailbox_lock.unlock ();
  if (x)
    for (std::mutex *lock : { &x->mutex, &x->added_lock })
      {
        lock->lock ();
        lock->unlock ();
      }
#endif
  if (priv->func_notify)
    priv->func_notify (priv->func_data);
  if (x)
    {
      if (G_VALUE_TYPE (&x->result) != G_TYPE_INVALID)
        g_value_unset (&x->result);
      g_clear_error (&x->error);
      if (x->closure)
        g_closure_unref (x->closure);
      for (GList *list : { x->handlers, x->added })
        if (list)
          g_list_free_full (list, reinterpret_cast<GDestroyNotify> (handler_free));
      for (GList *list : { x->dependencies, x->observers })
        if (list)
          g_list_free_full (list, task_unref);
      g_clear_object (&x->async_result);
      delete x;
    }
  g_clear_pointer (&priv->next, lomeca_message_unref);
  if (priv->later)
    g_queue_free_full (priv->later, reinterpret_cast<GDestroyNotify> (lomeca_message_unref));
  g_clear_object (&priv->scheduler);
  reinterpret_cast<GObjectClass *> (lomeca_task_parent_class)->finalize (object);
}

static void
lomeca_task_class_init (LomecaTaskClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = task_finalize;
  klass->handle_message = task_handle_message;
  klass->execute = task_execute;
  klass->ignore_cancel = task_ignore_cancel;
  klass->dependency_canceled = task_dependency_canceled;
  klass->dependency_finished = task_dependency_finished;
}

static void
lomeca_task_init (LomecaTask *task)
{
  LomecaTaskPrivate *priv = TASK_PRIV (task);
  // The instance comes zeroed, which is an unlocked lock; no closure until
  // one is given: executing a task without one runs nothing, as an empty
  // closure would.
  static_assert (std::is_trivially_destructible_v<TaskLock>);
  new (&priv->mailbox_lock) TaskLock;
  priv->scheduler = static_cast<LomecaScheduler *> (g_object_ref (lomeca_scheduler_default ()));
}

// ---- Any-of tasks ---------------------------------------------------------

typedef LomecaTask LomecaAnyTask;
typedef LomecaTaskClass LomecaAnyTaskClass;
G_DEFINE_TYPE (LomecaAnyTask, lomeca_any_task, LOMECA_TYPE_TASK)

static void
any_dependency_finished (LomecaTask *task, LomecaTask *dependency)
{
  TaskExtra *x = extra_of (TASK_PRIV (task));
  if (!x || !g_list_find (x->dependencies, dependency))
    return;
  g_object_ref (dependency);
  g_list_free_full (x->dependencies, task_unref);
  x->dependencies = g_list_prepend (NULL, dependency);
  lomeca_task_remove_dependency_sync (task, dependency);
}

static void
any_dependency_canceled (LomecaTask *task, LomecaTask *dependency)
{
  TaskExtra *x = extra_of (TASK_PRIV (task));
  if (!x)
    return;
  if (x->dependencies && !x->dependencies->next && x->dependencies->data == dependency)
    {
      // The last dependency stays listed until the cancel posted here is
      // handled, as a plain task's do: with none left and the cancel not
      // yet seen, the progress check after this would run the task's work.
      lomeca_task_cancel (task);
      return;
    }
  GList *link = g_list_find (x->dependencies, dependency);
  if (link)
    {
      x->dependencies = g_list_delete_link (x->dependencies, link);
      task_unref (dependency);
    }
}

static void
lomeca_any_task_class_init (LomecaAnyTaskClass *klass)
{
  klass->dependency_finished = any_dependency_finished;
  klass->dependency_canceled = any_dependency_canceled;
}

static void
lomeca_any_task_init (LomecaAnyTask *)
{
}

// ---- Public calls ---------------------------------------------------------

LomecaTask *
lomeca_task_new (void)
{
  return static_cast<LomecaTask *> (g_object_new (LOMECA_TYPE_TASK, NULL));
}

/* Whether CLOSURE is a live closure: a zeroed record (such as a language
 * binding may make) holds no reference.  */
static bool
is_closure (GClosure *closure)
{
  return closure->ref_count > 0;
}

LomecaTask *
lomeca_task_new_with_closure (GClosure *closure)
{
  g_return_val_if_fail (closure != NULL && is_closure (closure), NULL);
  LomecaTask *task = lomeca_task_new ();
  task_extra (TASK_PRIV (task)).closure = g_closure_ref (closure);
  g_closure_sink (closure);
  return task;
}

LomecaTask *
lomeca_task_new_with_func (LomecaTaskFunc func, gpointer user_data, GDestroyNotify notify)
{
  LomecaTask *task = lomeca_task_new ();
  LomecaTaskPrivate *priv = TASK_PRIV (task);
  priv->func = func;
  priv->func_data = user_data;
  priv->func_notify = notify;
  return task;
}

LomecaTask *
lomeca_task_new_full (LomecaTaskFunc func, gpointer user_data, GDestroyNotify notify, gboolean async,
    LomecaScheduler *scheduler, GMainContext *context)
{
  LomecaTask *task = lomeca_task_new_with_func (func, user_data, notify);
  if (scheduler)
    lomeca_task_set_scheduler (task, scheduler);
  if (async)
    set_flag (TASK_PRIV (task), LOMECA_TASK_FLAG_ASYNC);
  if (context)
    lomeca_task_set_main_context (task, context);
  return task;
}

static LomecaTask *
group_of (GType type, GList *tasks)
{
  LomecaTask *task = LOMECA_TASK (g_object_new (type, NULL));
  for (GList *l = tasks; l; l = l->next)
    if (LOMECA_IS_TASK (l->data))
      lomeca_task_add_dependency (task, LOMECA_TASK (l->data));
  return task;
}

LomecaTask *
lomeca_task_all_of (GList *tasks)
{
  g_return_val_if_fail (tasks != NULL, NULL);
  return group_of (LOMECA_TYPE_TASK, tasks);
}

LomecaTask *
lomeca_task_any_of (GList *tasks)
{
  g_return_val_if_fail (tasks != NULL, NULL);
  return group_of (LOMECA_TYPE_ANY_TASK, tasks);
}

static GList *
collect (LomecaTask *first, va_list ap)
{
  GList *list = NULL;
  for (gpointer t = first; t; t = va_arg (ap, gpointer))
    if (LOMECA_IS_TASK (t))
      list = g_list_append (list, t);
  return list;
}

LomecaTask *
lomeca_task_vall_of (LomecaTask *first, ...)
{
  va_list ap;
  va_start (ap, first);
  GList *list = collect (first, ap);
  va_end (ap);
  LomecaTask *task = group_of (LOMECA_TYPE_TASK, list);
  g_list_free (list);
  return task;
}

LomecaTask *
lomeca_task_vany_of (LomecaTask *first, ...)
{
  va_list ap;
  va_start (ap, first);
  GList *list = collect (first, ap);
  va_end (ap);
  LomecaTask *task = group_of (LOMECA_TYPE_ANY_TASK, list);
  g_list_free (list);
  return task;
}

#define TASK_CHECK() g_return_if_fail (LOMECA_IS_TASK (task))

void
lomeca_task_run (LomecaTask *task)
{
  TASK_CHECK ();
  post_to (task, EXECUTE);
}

void
lomeca_task_run_async (LomecaTask *task, GAsyncReadyCallback callback, gpointer user_data)
{
  TASK_CHECK ();
  GTask *result = g_task_new (task, NULL, callback, user_data);
  g_task_set_source_tag (result, reinterpret_cast<gpointer> (lomeca_task_run_async));
  post_to (task, EXECUTE, G_OBJECT (result));
  g_object_unref (result);
}

void
lomeca_task_cancel (LomecaTask *task)
{
  TASK_CHECK ();
  post_to (task, CANCEL);
}

void
lomeca_task_complete (LomecaTask *task)
{
  TASK_CHECK ();
  post_to (task, COMPLETE);
}

// Adds a handler that owns the references to CALLBACK and ERRBACK it is
// given: once it is posted, the handler's thread may run it and let the
// closures go at any time, so the caller does not touch them again.
static void
add_owned_handler (LomecaTask *task, GClosure *callback, GClosure *errback)
{
  auto *h = g_new0 (Handler, 1);
  h->callback = callback;
  h->errback = errback;
  TaskExtra &x = task_extra (TASK_PRIV (task));
  x.added_lock.lock ();
  g_atomic_pointer_set (&x.added, g_list_append (x.added, h));
  x.added_lock.unlock ();
  post_to (task, ADD_HANDLER);
}

// Adds a handler of the caller's closures, which keep their references.
static void
add_handler (LomecaTask *task, GClosure *callback, GClosure *errback)
{
  for (GClosure *c : { callback, errback })
    if (c)
      {
        g_closure_ref (c);
        g_closure_sink (c);
      }
  add_owned_handler (task, callback, errback);
}

void
lomeca_task_add_callback_closure (LomecaTask *task, GClosure *closure)
{
  TASK_CHECK ();
  g_return_if_fail (closure != NULL && is_closure (closure));
  add_handler (task, closure, NULL);
}

void
lomeca_task_add_errback_closure (LomecaTask *task, GClosure *closure)
{
  TASK_CHECK ();
  g_return_if_fail (closure != NULL && is_closure (closure));
  add_handler (task, NULL, closure);
}

void
lomeca_task_add_both_closure (LomecaTask *task, GClosure *callback, GClosure *errback)
{
  TASK_CHECK ();
  g_return_if_fail (callback != NULL || errback != NULL);
  g_return_if_fail (callback == NULL || is_closure (callback));
  g_return_if_fail (errback == NULL || is_closure (errback));
  add_handler (task, callback, errback);
}

void
lomeca_task_add_callback (LomecaTask *task, LomecaTaskFunc func, gpointer user_data, GDestroyNotify notify)
{
  TASK_CHECK ();
  add_owned_handler (task, func_closure_new (func, user_data, notify), NULL);
}

void
lomeca_task_add_errback (LomecaTask *task, LomecaTaskFunc func, gpointer user_data, GDestroyNotify notify)
{
  TASK_CHECK ();
  add_owned_handler (task, NULL, func_closure_new (func, user_data, notify));
}

void
lomeca_task_add_both (LomecaTask *task, LomecaTaskFunc callback, LomecaTaskFunc errback, gpointer user_data,
    GDestroyNotify notify)
{
  TASK_CHECK ();
  g_return_if_fail (callback != NULL);
  g_return_if_fail (errback != NULL);
  add_owned_handler (
      task, func_closure_new (callback, user_data, notify), func_closure_new (errback, user_data, NULL));
}

void
lomeca_task_add_dependency (LomecaTask *task, LomecaTask *dependency)
{
  TASK_CHECK ();
  g_return_if_fail (LOMECA_IS_TASK (dependency));
  post_to (task, ADD_DEPENDENCY, G_OBJECT (dependency));
}

void
lomeca_task_remove_dependency (LomecaTask *task, LomecaTask *dependency)
{
  TASK_CHECK ();
  g_return_if_fail (LOMECA_IS_TASK (dependency));
  post_to (task, REMOVE_DEPENDENCY, G_OBJECT (dependency));
}

void
lomeca_task_set_main_context (LomecaTask *task, GMainContext *context)
{
  TASK_CHECK ();
  post_to (task, CONTEXT, nullptr, context, true);
}

GMainContext *
lomeca_task_get_main_context (LomecaTask *task)
{
  g_return_val_if_fail (LOMECA_IS_TASK (task), NULL);
  return peek (TASK_PRIV (task)).context;
}

void
lomeca_task_set_scheduler (LomecaTask *task, LomecaScheduler *scheduler)
{
  TASK_CHECK ();
  g_return_if_fail (LOMECA_IS_SCHEDULER (scheduler));
  LomecaTaskPrivate *priv = TASK_PRIV (task);
  g_object_ref (scheduler);
  auto *old = static_cast<LomecaScheduler *> (g_atomic_pointer_exchange (&priv->scheduler, scheduler));
  if (old)
    g_object_unref (old);
}

// Read under the task's lock, which its finalization takes: a reader
// that then lets the task go is seen to have read before it went.
#define FLAG_QUERY(name, flag)                           \
  gboolean lomeca_task_is_##name (LomecaTask *task)      \
  {                                                      \
    g_return_val_if_fail (LOMECA_IS_TASK (task), FALSE); \
    LomecaTaskPrivate *priv = TASK_PRIV (task);          \
    std::lock_guard<TaskLock> hold (priv->mailbox_lock); \
    return FLAG_IS_ON (priv, flag);                      \
  }
FLAG_QUERY (executing, LOMECA_TASK_FLAG_EXECUTING)
FLAG_QUERY (canceled, LOMECA_TASK_FLAG_CANCELED)
FLAG_QUERY (finished, LOMECA_TASK_FLAG_FINISHED)
FLAG_QUERY (async, LOMECA_TASK_FLAG_ASYNC)

// A task that never had a result or an error has nothing to lock: the
// call that would set one makes the task's extra state first, so a reader
// that is to see the value finds that state too.
gboolean
lomeca_task_has_error (LomecaTask *task)
{
  g_return_val_if_fail (LOMECA_IS_TASK (task), FALSE);
  TaskExtra *x = extra_of (TASK_PRIV (task));
  if (!x)
    return FALSE;
  x->mutex.lock ();
  gboolean has = x->error != NULL;
  x->mutex.unlock ();
  return has;
}

gboolean
lomeca_task_get_error (LomecaTask *task, GError **error)
{
  g_return_val_if_fail (LOMECA_IS_TASK (task), FALSE);
  g_return_val_if_fail (error != NULL, FALSE);
  TaskExtra *x = extra_of (TASK_PRIV (task));
  *error = NULL;
  if (!x)
    return FALSE;
  x->mutex.lock ();
  *error = x->error ? g_error_copy (x->error) : NULL;
  x->mutex.unlock ();
  return *error != NULL;
}

void
lomeca_task_set_error (LomecaTask *task, const GError *error)
{
  TASK_CHECK ();
  lomeca_task_take_error (task, error ? g_error_copy (error) : NULL);
}

void
lomeca_task_take_error (LomecaTask *task, GError *error)
{
  TASK_CHECK ();
  TaskExtra &x = task_extra (TASK_PRIV (task));
  x.mutex.lock ();
  g_clear_error (&x.error);
  x.error = error;
  x.mutex.unlock ();
}

void
lomeca_task_get_result (LomecaTask *task, GValue *value)
{
  TASK_CHECK ();
  g_return_if_fail (value != NULL);
  TaskExtra *x = extra_of (TASK_PRIV (task));
  if (!x)
    {
      if (G_IS_VALUE (value))
        g_value_unset (value);
      return;
    }
  x->mutex.lock ();
  if (G_IS_VALUE (value))
    g_value_unset (value);
  if (G_IS_VALUE (&x->result))
    {
      g_value_init (value, G_VALUE_TYPE (&x->result));
      g_value_copy (&x->result, value);
    }
  x->mutex.unlock ();
}

void
lomeca_task_set_result (LomecaTask *task, const GValue *value)
{
  TASK_CHECK ();
  g_return_if_fail (value != NULL);
  TaskExtra &x = task_extra (TASK_PRIV (task));
  x.mutex.lock ();
  if (G_IS_VALUE (&x.result))
    g_value_unset (&x.result);
  g_value_init (&x.result, G_VALUE_TYPE (value));
  g_value_copy (value, &x.result);
  x.mutex.unlock ();
}

void
lomeca_task_set_result_gtype (LomecaTask *task, GType type, ...)
{
  TASK_CHECK ();
  TaskExtra &x = task_extra (TASK_PRIV (task));
  va_list ap;
  va_start (ap, type);
  x.mutex.lock ();
  if (G_IS_VALUE (&x.result))
    g_value_unset (&x.result);
  char *error = NULL;
  G_VALUE_COLLECT_INIT (&x.result, type, ap, 0, &error);
  if (error)
    {
      g_warning ("%s: %s", "lomeca_task_set_result_gtype", error);
      g_free (error);
      if (G_IS_VALUE (&x.result))
        g_value_unset (&x.result);
      x.result = G_VALUE_INIT;
    }
  x.mutex.unlock ();
  va_end (ap);
}
