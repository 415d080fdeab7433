// Ports, receivers and the coordination arbiter.
#include <xepradel/lomeca.h>

#include "receiver-private.h"
#include "records-private.h"

#include <memory>
#include <mutex>
#include <new>

#include <cstdio>
#include <initializer_list>

#define TRACE(category) lomeca_debug (category, __FILE__, __LINE__, G_STRFUNC)
#define UNEXPECTED_BRANCH() g_warning ("%s:%d (%s): unexpected branch", __FILE__, __LINE__, G_STRFUNC)

// ---- Ports ----------------------------------------------------------------

constexpr guint PAUSED = 1;

typedef struct {
  LomecaMessage *current;
  LomecaMessage *repost;
  GQueue *queue;
  LomecaReceiver *receiver;
  std::mutex mutex;
  guint flags;
} LomecaPortPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LomecaPort, lomeca_port, G_TYPE_OBJECT)

#define PORT_PRIV(p) static_cast<LomecaPortPrivate *> (lomeca_port_get_instance_private (p))

static void receiver_unref (LomecaReceiver *receiver);
static gboolean receiver_holds_message (LomecaReceiver *receiver);
static LomecaDeliveryStatus receiver_deliver (LomecaReceiver *receiver, LomecaMessage *message);

// Under the port's lock.
static void
hold (LomecaPortPrivate *priv, LomecaMessage *message)
{
  if (!priv->current)
    priv->current = lomeca_message_ref (message);
  else
    {
      if (!priv->queue)
        priv->queue = g_queue_new ();
      g_queue_push_head (priv->queue, lomeca_message_ref (message));
    }
}

// Under the port's lock.
static void
detach_if (LomecaPortPrivate *priv, LomecaReceiver *receiver)
{
  if (priv->receiver == receiver)
    {
      priv->receiver = NULL;
      receiver_unref (receiver);
    }
}

// A message a receiver had been told to wait with goes back to its port,
// to be posted first at the next flush.  Two receivers of one port (a
// group and the one replacing it) may give back at the same time: the
// second message is held with the others rather than lost.
static void
port_give_back (LomecaPort *port, LomecaMessage *message)
{
  LomecaPortPrivate *priv = PORT_PRIV (port);
  std::lock_guard<std::mutex> guard (priv->mutex);
  if (!priv->repost)
    priv->repost = lomeca_message_ref (message);
  else
    hold (priv, message);
}

static void
port_set_receiver (LomecaPort *port, LomecaReceiver *receiver)
{
  LomecaPortPrivate *priv = PORT_PRIV (port);
  priv->mutex.lock ();
  gboolean changed = priv->receiver != receiver;
  if (changed)
    {
      if (receiver)
        g_object_ref (receiver);
      if (priv->receiver)
        receiver_unref (priv->receiver);
      priv->receiver = receiver;
    }
  priv->mutex.unlock ();
  if (changed && receiver)
    lomeca_port_flush (port);
}

static void
port_dispose (GObject *object)
{
  LomecaPortPrivate *priv = PORT_PRIV (reinterpret_cast<LomecaPort *> (object));
  if (LomecaReceiver *receiver = priv->receiver)
    {
      priv->receiver = NULL;
      receiver_unref (receiver);
    }
  g_clear_pointer (&priv->current, lomeca_message_unref);
  g_clear_pointer (&priv->repost, lomeca_message_unref);
  if (priv->queue)
    {
      g_queue_free_full (priv->queue, reinterpret_cast<GDestroyNotify> (lomeca_message_unref));
      priv->queue = NULL;
    }
  G_OBJECT_CLASS (lomeca_port_parent_class)->dispose (object);
}

static void
port_finalize (GObject *object)
{
  std::destroy_at (&PORT_PRIV (reinterpret_cast<LomecaPort *> (object))->mutex);
  G_OBJECT_CLASS (lomeca_port_parent_class)->finalize (object);
}

static void
lomeca_port_class_init (LomecaPortClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = port_dispose;
  G_OBJECT_CLASS (klass)->finalize = port_finalize;
  klass->set_receiver = port_set_receiver;
}

static void
lomeca_port_init (LomecaPort *port)
{
  new (&PORT_PRIV (port)->mutex) std::mutex;
}

LomecaPort *
lomeca_port_new (void)
{
  return static_cast<LomecaPort *> (g_object_new (LOMECA_TYPE_PORT, NULL));
}

void
lomeca_port_post (LomecaPort *port, LomecaMessage *message)
{
  TRACE (LOMECA_DEBUG_PORT);
  g_return_if_fail (LOMECA_IS_PORT (port));
  g_return_if_fail (message != NULL);
  LomecaPortPrivate *priv = PORT_PRIV (port);
  LomecaReceiver *receiver = NULL;
  priv->mutex.lock ();
  if ((priv->flags & PAUSED) || !priv->receiver)
    {
      hold (priv, message);
      priv->mutex.unlock ();
      return;
    }
  receiver = static_cast<LomecaReceiver *> (g_object_ref (priv->receiver));
  priv->mutex.unlock ();

  LomecaDeliveryStatus status = lomeca_receiver_deliver (receiver, message);
  priv->mutex.lock ();
  // Another receiver may have been attached while this one was delivered
  // to: what the port holds must reach the one that came, and a pause that
  // the library's own receiver asked for, to wait for its resume, must not
  // stop the port for it.
  gboolean attached = priv->receiver == receiver;
  gboolean ours = LOMECA_RECEIVER_GET_CLASS (receiver)->deliver == receiver_deliver;
  gboolean held = FALSE, paused = FALSE;
  switch (status)
    {
    case LOMECA_DELIVERY_ACCEPTED:
      break;
    case LOMECA_DELIVERY_ACCEPTED_PAUSE:
      paused = attached || !ours;
      break;
    case LOMECA_DELIVERY_ACCEPTED_REMOVE:
      detach_if (priv, receiver);
      break;
    case LOMECA_DELIVERY_PAUSE:
      paused = attached || !ours;
      hold (priv, message);
      held = TRUE;
      break;
    case LOMECA_DELIVERY_REMOVE:
      hold (priv, message);
      held = TRUE;
      detach_if (priv, receiver);
      break;
    default:
      UNEXPECTED_BRANCH ();
    }
  if (paused)
    g_atomic_int_or (&priv->flags, PAUSED);
  priv->mutex.unlock ();
  // The library's receiver pauses its port until its resume, which
  // flushes it.  A resume that came between the answer and the pause found
  // the port open and flushed nothing: with no message left waiting in the
  // receiver, nothing would open the port again.
  if ((held && !attached) || (paused && ours && !receiver_holds_message (receiver)))
    lomeca_port_flush (port);
  receiver_unref (receiver);
}

void
lomeca_port_repost (LomecaPort *port, LomecaMessage *message)
{
  g_return_if_fail (LOMECA_IS_PORT (port));
  g_return_if_fail (message != NULL);
  LomecaPortPrivate *priv = PORT_PRIV (port);
  // A worker resuming a receiver reposts while posters flush the port.
  std::lock_guard<std::mutex> guard (priv->mutex);
  g_return_if_fail (priv->repost == NULL);
  priv->repost = lomeca_message_ref (message);
}

void
lomeca_port_set_receiver (LomecaPort *port, LomecaReceiver *receiver)
{
  g_return_if_fail (LOMECA_IS_PORT (port));
  g_return_if_fail (receiver == NULL || LOMECA_IS_RECEIVER (receiver));
  LOMECA_PORT_GET_CLASS (port)->set_receiver (port, receiver);
}

LomecaReceiver *
lomeca_port_get_receiver (LomecaPort *port)
{
  g_return_val_if_fail (LOMECA_IS_PORT (port), NULL);
  return PORT_PRIV (port)->receiver;
}

gboolean
lomeca_port_has_receiver (LomecaPort *port)
{
  return lomeca_port_get_receiver (port) != NULL;
}

gint
lomeca_port_get_queue_count (LomecaPort *port)
{
  g_return_val_if_fail (LOMECA_IS_PORT (port), 0);
  LomecaPortPrivate *priv = PORT_PRIV (port);
  priv->mutex.lock ();
  gint count = (priv->current ? 1 : 0) + (priv->queue ? static_cast<gint> (priv->queue->length) : 0);
  priv->mutex.unlock ();
  return count;
}

void
lomeca_port_flush (LomecaPort *port)
{
  TRACE (LOMECA_DEBUG_PORT);
  g_return_if_fail (LOMECA_IS_PORT (port));
  LomecaPortPrivate *priv = PORT_PRIV (port);
  priv->mutex.lock ();
  g_atomic_int_and (&priv->flags, ~PAUSED);
  LomecaMessage *repost = priv->repost;
  LomecaMessage *current = priv->current;
  GQueue *queue = priv->queue;
  priv->repost = NULL;
  priv->current = NULL;
  priv->queue = NULL;
  priv->mutex.unlock ();
  for (LomecaMessage *m : { repost, current })
    if (m)
      {
        lomeca_port_post (port, m);
        lomeca_message_unref (m);
      }
  if (queue)
    {
      while (auto *m = static_cast<LomecaMessage *> (g_queue_pop_head (queue)))
        {
          lomeca_port_post (port, m);
          lomeca_message_unref (m);
        }
      g_queue_free (queue);
    }
}

gboolean
lomeca_port_is_paused (LomecaPort *port)
{
  g_return_val_if_fail (LOMECA_IS_PORT (port), FALSE);
  return (g_atomic_int_get (reinterpret_cast<gint *> (&PORT_PRIV (port)->flags)) & PAUSED) != 0;
}

// ---- Receivers ------------------------------------------------------------

typedef struct {
  LomecaScheduler *scheduler;
  LomecaArbiter *arbiter;
  LomecaPort *port;
  std::recursive_mutex mutex;
  LomecaReceiverFunc callback;
  gpointer user_data;
  GDestroyNotify notify;
  LomecaMessage *message;
  gint active;
  // Set under mutex once the receiver's group has been replaced.
  gboolean closed;
  // Raised before each reference the library drops (see receiver_unref).
  gint released;
} LomecaReceiverPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LomecaReceiver, lomeca_receiver, G_TYPE_OBJECT)

#define RECV_PRIV(r) static_cast<LomecaReceiverPrivate *> (lomeca_receiver_get_instance_private (r))

namespace {
// A receiver's arbiter is set once, possibly while its items already run.
LomecaArbiter *
arbiter_of (LomecaReceiverPrivate *priv)
{
  return static_cast<LomecaArbiter *> (g_atomic_pointer_get (&priv->arbiter));
}

// A delivery to run.  The library's own schedulers take it with the work
// record around it (one allocation, freed with the record); any other
// scheduler is given the item alone, which its notify frees.
struct ReceiverItem {
  LomecaThreadWork work;
  LomecaReceiver *receiver;
  LomecaMessage *message;
  bool in_record;
};

void
run_item (gpointer data)
{
  auto *item = static_cast<ReceiverItem *> (data);
  LomecaReceiverPrivate *priv = RECV_PRIV (item->receiver);
  priv->callback (item->message, priv->user_data);
  if (LomecaArbiter *arbiter = arbiter_of (priv))
    lomeca_arbiter_receive_completed (arbiter, item->receiver);
}

void
finish_item (gpointer data)
{
  auto *item = static_cast<ReceiverItem *> (data);
  g_atomic_int_dec_and_test (&RECV_PRIV (item->receiver)->active);
  lomeca_message_unref (item->message);
  // The item keeps the receiver alive while it is queued or running.
  receiver_unref (item->receiver);
  if (!item->in_record)
    lomeca_record_free (item);
}

void
schedule (LomecaReceiver *receiver, LomecaMessage *message)
{
  LomecaReceiverPrivate *priv = RECV_PRIV (receiver);
  g_atomic_int_inc (&priv->active);
  static_assert (sizeof (ReceiverItem) <= LOMECA_RECORD_SIZE);
  auto *item = static_cast<ReceiverItem *> (lomeca_record_alloc0 ());
  item->receiver = static_cast<LomecaReceiver *> (g_object_ref (receiver));
  item->message = lomeca_message_ref (message);
  item->work.callback = run_item;
  item->work.data = item;
  item->work.notify = finish_item;
  item->in_record = true;
  if (!lomeca_scheduler_queue_work (priv->scheduler, &item->work))
    {
      item->in_record = false;
      lomeca_scheduler_queue (priv->scheduler, run_item, item, finish_item);
    }
}
} // namespace

namespace {
// Resumes that an arbiter asks for while this thread holds a receiver's
// lock, deciding a delivery to that receiver.  A resume takes the resumed
// receiver's lock and flushes its port, which delivers under that lock:
// done in place, two threads deciding for two members of one group (a
// teardown granted resuming the others, a member refused for a waiting
// teardown resuming it) would each hold one member's lock and wait for the
// other's.  They run once the delivering receiver's lock is released.
struct DeferredResumes {
  LomecaReceiver *first[3];
  guint count;
  // Past the first three (no arbiter of the library asks for more).
  GPtrArray *more;
};
thread_local DeferredResumes *deferred_resumes;

void
defer_resume (DeferredResumes *d, LomecaReceiver *receiver)
{
  g_object_ref (receiver);
  if (d->count < G_N_ELEMENTS (d->first))
    d->first[d->count++] = receiver;
  else
    {
      if (!d->more)
        d->more = g_ptr_array_new ();
      g_ptr_array_add (d->more, receiver);
    }
}
} // namespace

static void resume_now (LomecaReceiver *receiver);

// Runs, in the order they were asked for, the resumes deferred while the
// receiver's lock was held; no lock is held now.
static void
run_deferred_resumes (DeferredResumes *d)
{
  for (guint i = 0; i < d->count; i++)
    {
      resume_now (d->first[i]);
      receiver_unref (d->first[i]);
    }
  if (d->more)
    {
      for (guint i = 0; i < d->more->len; i++)
        {
          auto *receiver = static_cast<LomecaReceiver *> (d->more->pdata[i]);
          resume_now (receiver);
          receiver_unref (receiver);
        }
      g_ptr_array_free (d->more, TRUE);
    }
}

static LomecaDeliveryStatus
receiver_deliver (LomecaReceiver *receiver, LomecaMessage *message)
{
  g_return_val_if_fail (message != NULL, LOMECA_DELIVERY_REMOVE);
  LomecaReceiverPrivate *priv = RECV_PRIV (receiver);
  LomecaArbiter *arbiter = arbiter_of (priv);
  if (!arbiter)
    {
      schedule (receiver, message);
      return LOMECA_DELIVERY_ACCEPTED;
    }
  LomecaDeliveryStatus status;
  gboolean flush_after = FALSE;
  gboolean run = FALSE;
  // A delivery made inside another one's decision (an arbiter posting)
  // leaves its resumes to the outermost, the first to hold no lock after.
  DeferredResumes resumes = {};
  DeferredResumes *outer = deferred_resumes;
  priv->mutex.lock ();
  if (!outer)
    deferred_resumes = &resumes;
  if (priv->closed)
    status = LOMECA_DELIVERY_REMOVE;
  else if (priv->message)
    status = LOMECA_DELIVERY_PAUSE;
  else
    switch (lomeca_arbiter_can_receive (arbiter, receiver))
      {
      case LOMECA_RECEIVE_NOW:
        status = LOMECA_DELIVERY_ACCEPTED;
        run = TRUE;
        flush_after = TRUE;
        break;
      case LOMECA_RECEIVE_LATER:
        priv->message = lomeca_message_ref (message);
        status = LOMECA_DELIVERY_ACCEPTED_PAUSE;
        break;
      case LOMECA_RECEIVE_NEVER:
        status = LOMECA_DELIVERY_REMOVE;
        break;
      default:
        UNEXPECTED_BRANCH ();
        status = LOMECA_DELIVERY_ACCEPTED;
        run = TRUE;
      }
  deferred_resumes = outer;
  priv->mutex.unlock ();
  if (run)
    schedule (receiver, message);
  if (!outer)
    run_deferred_resumes (&resumes);
  if (flush_after && priv->port && lomeca_port_is_paused (priv->port))
    lomeca_port_flush (priv->port);
  return status;
}

// GObject's reference count changes inside GLib, where the thread checker
// cannot see it, so it cannot tell that every other thread's use of a
// receiver came before its disposal.  Each reference the library drops is
// announced on a count of the receiver's own first, and disposal reads
// that count, which orders those uses before it for the checker as they
// are in fact.
static void
receiver_unref (LomecaReceiver *receiver)
{
  g_atomic_int_inc (&RECV_PRIV (receiver)->released);
  g_object_unref (receiver);
}

void
lomeca_receiver_release (LomecaReceiver *receiver)
{
  g_return_if_fail (LOMECA_IS_RECEIVER (receiver));
  receiver_unref (receiver);
}

static gboolean
receiver_holds_message (LomecaReceiver *receiver)
{
  LomecaReceiverPrivate *priv = RECV_PRIV (receiver);
  priv->mutex.lock ();
  gboolean holds = priv->message != NULL;
  priv->mutex.unlock ();
  return holds;
}

static void
receiver_dispose (GObject *object)
{
  LomecaReceiverPrivate *priv = RECV_PRIV (reinterpret_cast<LomecaReceiver *> (object));
  (void) g_atomic_int_get (&priv->released);
  (void) g_atomic_int_get (&priv->active);
  g_clear_object (&priv->port);
  g_clear_object (&priv->scheduler);
  g_clear_object (&priv->arbiter);
  g_clear_pointer (&priv->message, lomeca_message_unref);
  if (priv->notify)
    {
      GDestroyNotify notify = priv->notify;
      priv->notify = NULL;
      notify (priv->user_data);
    }
  G_OBJECT_CLASS (lomeca_receiver_parent_class)->dispose (object);
}

static void
receiver_finalize (GObject *object)
{
  LomecaReceiverPrivate *priv = RECV_PRIV (reinterpret_cast<LomecaReceiver *> (object));
  // As in disposal: what other threads did with the receiver came first.
  (void) g_atomic_int_get (&priv->released);
  (void) g_atomic_int_get (&priv->active);
  std::destroy_at (&priv->mutex);
  G_OBJECT_CLASS (lomeca_receiver_parent_class)->finalize (object);
}

static void
lomeca_receiver_class_init (LomecaReceiverClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = receiver_dispose;
  G_OBJECT_CLASS (klass)->finalize = receiver_finalize;
  klass->deliver = receiver_deliver;
}

static void
lomeca_receiver_init (LomecaReceiver *receiver)
{
  new (&RECV_PRIV (receiver)->mutex) std::recursive_mutex;
}

LomecaDeliveryStatus
lomeca_receiver_deliver (LomecaReceiver *receiver, LomecaMessage *message)
{
  g_return_val_if_fail (LOMECA_IS_RECEIVER (receiver), LOMECA_DELIVERY_REMOVE);
  return LOMECA_RECEIVER_GET_CLASS (receiver)->deliver (receiver, message);
}

gboolean
lomeca_receiver_has_arbiter (LomecaReceiver *receiver)
{
  g_return_val_if_fail (LOMECA_IS_RECEIVER (receiver), FALSE);
  return RECV_PRIV (receiver)->arbiter != NULL;
}

gboolean
lomeca_receiver_has_scheduler (LomecaReceiver *receiver)
{
  return lomeca_receiver_get_scheduler (receiver) != NULL;
}

LomecaScheduler *
lomeca_receiver_get_scheduler (LomecaReceiver *receiver)
{
  g_return_val_if_fail (LOMECA_IS_RECEIVER (receiver), NULL);
  return static_cast<LomecaScheduler *> (g_atomic_pointer_get (&RECV_PRIV (receiver)->scheduler));
}

void
lomeca_receiver_set_scheduler (LomecaReceiver *receiver, LomecaScheduler *scheduler)
{
  g_return_if_fail (LOMECA_IS_RECEIVER (receiver));
  g_return_if_fail (LOMECA_IS_SCHEDULER (scheduler));
  LomecaReceiverPrivate *priv = RECV_PRIV (receiver);
  g_object_ref (scheduler);
  LomecaScheduler *old;
  do
    old = static_cast<LomecaScheduler *> (g_atomic_pointer_get (&priv->scheduler));
  while (!g_atomic_pointer_compare_and_exchange (&priv->scheduler, old, scheduler));
  if (old)
    g_object_unref (old);
}

gint
lomeca_receiver_get_active (LomecaReceiver *receiver)
{
  g_return_val_if_fail (LOMECA_IS_RECEIVER (receiver), 0);
  return g_atomic_int_get (&RECV_PRIV (receiver)->active);
}

/* Gives the message the receiver holds back to its port; with CLOSE, the
 * receiver refuses everything from then on. */
static void
give_back_held_message (LomecaReceiver *receiver, gboolean close)
{
  LomecaReceiverPrivate *priv = RECV_PRIV (receiver);
  priv->mutex.lock ();
  if (close)
    priv->closed = TRUE;
  LomecaMessage *message = priv->message;
  priv->message = NULL;
  priv->mutex.unlock ();
  if (message)
    {
      port_give_back (priv->port, message);
      lomeca_message_unref (message);
    }
}

static void
resume_now (LomecaReceiver *receiver)
{
  give_back_held_message (receiver, FALSE);
  lomeca_port_flush (RECV_PRIV (receiver)->port);
}

void
lomeca_receiver_resume (LomecaReceiver *receiver)
{
  TRACE (LOMECA_DEBUG_RECEIVER);
  g_return_if_fail (LOMECA_IS_RECEIVER (receiver));
  // Asked for by an arbiter deciding a delivery: after that receiver's
  // lock is released (see DeferredResumes).
  if (DeferredResumes *d = deferred_resumes)
    defer_resume (d, receiver);
  else
    resume_now (receiver);
}

void
lomeca_receiver_close (LomecaReceiver *receiver)
{
  g_return_if_fail (LOMECA_IS_RECEIVER (receiver));
  give_back_held_message (receiver, TRUE);
}

LomecaReceiver *
lomeca_receiver_new_unattached (LomecaScheduler *scheduler, LomecaPort *port, LomecaReceiverFunc callback,
    gpointer user_data, GDestroyNotify notify)
{
  g_return_val_if_fail (scheduler == NULL || LOMECA_IS_SCHEDULER (scheduler), NULL);
  g_return_val_if_fail (LOMECA_IS_PORT (port), NULL);
  g_return_val_if_fail (callback != NULL, NULL);
  auto *receiver = static_cast<LomecaReceiver *> (g_object_new (LOMECA_TYPE_RECEIVER, NULL));
  LomecaReceiverPrivate *priv = RECV_PRIV (receiver);
  priv->callback = callback;
  priv->user_data = user_data;
  priv->notify = notify;
  priv->scheduler
      = static_cast<LomecaScheduler *> (g_object_ref (scheduler ? scheduler : lomeca_scheduler_default ()));
  priv->port = static_cast<LomecaPort *> (g_object_ref (port));
  return receiver;
}

LomecaReceiver *
lomeca_arbiter_receive (LomecaScheduler *scheduler, LomecaPort *port, LomecaReceiverFunc callback,
    gpointer user_data, GDestroyNotify notify)
{
  LomecaReceiver *receiver = lomeca_receiver_new_unattached (scheduler, port, callback, user_data, notify);
  if (receiver)
    lomeca_port_set_receiver (port, receiver);
  return receiver;
}

// ---- Arbiters -------------------------------------------------------------

G_DEFINE_ABSTRACT_TYPE (LomecaArbiter, lomeca_arbiter, G_TYPE_OBJECT)

static void
lomeca_arbiter_class_init (LomecaArbiterClass *)
{
}

static void
lomeca_arbiter_init (LomecaArbiter *)
{
}

LomecaReceiveDecision
lomeca_arbiter_can_receive (LomecaArbiter *arbiter, LomecaReceiver *receiver)
{
  g_return_val_if_fail (LOMECA_IS_ARBITER (arbiter), LOMECA_RECEIVE_NEVER);
  LomecaArbiterClass *klass = LOMECA_ARBITER_GET_CLASS (arbiter);
  return klass->can_receive ? klass->can_receive (arbiter, receiver) : LOMECA_RECEIVE_NOW;
}

void
lomeca_arbiter_receive_completed (LomecaArbiter *arbiter, LomecaReceiver *receiver)
{
  g_return_if_fail (LOMECA_IS_ARBITER (arbiter));
  LomecaArbiterClass *klass = LOMECA_ARBITER_GET_CLASS (arbiter);
  if (klass->receive_completed)
    klass->receive_completed (arbiter, receiver);
}

enum : guint {
  MODE_EXCLUSIVE = 0x1,
  NEED_EXCLUSIVE = 0x2,
  MODE_CONCURRENT = 0x4,
  NEED_CONCURRENT = 0x8,
  NEED_TEARDOWN = 0x10,
  MODE_TEARDOWN = 0x20,
  TORN_DOWN = 0x8000
};

typedef struct {
  LomecaArbiter parent_instance;
  LomecaReceiver *exclusive;
  LomecaReceiver *concurrent;
  LomecaReceiver *teardown;
  std::recursive_mutex mutex;
  guint flags;
  gint active;
} LomecaCoordinationArbiter;
typedef LomecaArbiterClass LomecaCoordinationArbiterClass;

G_DEFINE_TYPE (LomecaCoordinationArbiter, lomeca_coordination_arbiter, LOMECA_TYPE_ARBITER)
#define COORD(o) reinterpret_cast<LomecaCoordinationArbiter *> (o)
#define LOMECA_IS_COORDINATION_ARBITER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOMECA_TYPE_COORDINATION_ARBITER))

static void
branch_report (LomecaCoordinationArbiter *self, LomecaReceiver *r)
{
  const char *current = (self->flags & MODE_EXCLUSIVE)    ? "EXCLUSIVE"
                        : (self->flags & MODE_CONCURRENT) ? "CONCURRENT"
                                                          : "TEARDOWN";
  const char *receiver = r == self->exclusive    ? "EXCLUSIVE"
                         : r == self->concurrent ? "CONCURRENT"
                                                 : "TEARDOWN";
  printf ("\nMISSING ARBITER BRANCH REPORT\n====================================\n"
          "Current.....: %s\nReceiver....: %s\nActive......: %lu\nPending.....: "
          "%u\n",
      current, receiver, static_cast<unsigned long> (self->active), self->flags & 0x1a);
  fflush (stdout);
}

static LomecaReceiveDecision
coordination_can_receive (LomecaArbiter *arbiter, LomecaReceiver *r)
{
  g_return_val_if_fail (LOMECA_IS_COORDINATION_ARBITER (arbiter), LOMECA_RECEIVE_NEVER);
  g_return_val_if_fail (LOMECA_IS_RECEIVER (r), LOMECA_RECEIVE_NEVER);
  LomecaCoordinationArbiter *self = COORD (arbiter);
  LomecaReceiveDecision answer = LOMECA_RECEIVE_NEVER;
  LomecaReceiver *resume = NULL;
  // The other members, resumed once teardown is granted.
  LomecaReceiver *others[2] = { NULL, NULL };
  self->mutex.lock ();
  // Read under the lock: disposal lets go of the members under it.
  LomecaReceiver *E = self->exclusive, *C = self->concurrent, *T = self->teardown;
  guint &f = self->flags;
  gint A = g_atomic_int_get (&self->active);
  auto grant = [&] () {
    g_atomic_int_inc (&self->active);
    if (r == T)
      {
        f |= TORN_DOWN;
        others[0] = E ? LOMECA_RECEIVER (g_object_ref (E)) : NULL;
        others[1] = C ? LOMECA_RECEIVER (g_object_ref (C)) : NULL;
      }
    answer = LOMECA_RECEIVE_NOW;
  };
  auto defer = [&] (guint flag) {
    f |= flag;
    answer = LOMECA_RECEIVE_LATER;
  };
  bool other = false;
  if (f & TORN_DOWN)
    answer = LOMECA_RECEIVE_NEVER;
  else if (f & MODE_TEARDOWN)
    {
      if (r == C || r == E)
        answer = LOMECA_RECEIVE_NEVER;
      else if (r == T)
        {
          if (A == 0)
            {
              f &= ~NEED_TEARDOWN;
              grant ();
            }
          else
            answer = LOMECA_RECEIVE_NEVER;
        }
      else
        other = true;
    }
  else if ((r == C || r == E) && (f & NEED_TEARDOWN))
    {
      answer = LOMECA_RECEIVE_NEVER;
      // The member resumed when the group went idle is refused, so nothing
      // would complete to let the waiting teardown in: it goes now.
      if (A == 0 && T)
        {
          f &= ~(MODE_CONCURRENT | MODE_EXCLUSIVE | NEED_TEARDOWN);
          f |= MODE_TEARDOWN;
          resume = T;
        }
    }
  else if (f & MODE_CONCURRENT)
    {
      if (r == C)
        {
          if (!(f & (NEED_EXCLUSIVE | NEED_TEARDOWN)))
            {
              f &= ~NEED_CONCURRENT;
              grant ();
              resume = C;
            }
          else
            defer (NEED_CONCURRENT);
        }
      else if (r == E)
        {
          if (A > 0)
            defer (NEED_EXCLUSIVE);
          else if ((f & NEED_CONCURRENT) && !(f & NEED_EXCLUSIVE))
            other = true;
          else
            {
              f &= ~(MODE_CONCURRENT | NEED_EXCLUSIVE);
              f |= MODE_EXCLUSIVE;
              grant ();
            }
        }
      else if (r == T)
        {
          if (A == 0)
            {
              f &= ~(MODE_CONCURRENT | NEED_TEARDOWN);
              f |= MODE_TEARDOWN;
              grant ();
            }
          else
            defer (NEED_TEARDOWN);
        }
      else
        other = true;
    }
  else if (f & MODE_EXCLUSIVE)
    {
      if (r == E)
        {
          if (A == 0)
            {
              f &= ~NEED_EXCLUSIVE;
              grant ();
            }
          else
            defer (NEED_EXCLUSIVE);
        }
      else if (r == C)
        {
          if (A == 0 && !(f & (NEED_EXCLUSIVE | NEED_TEARDOWN)))
            {
              f &= ~(MODE_EXCLUSIVE | NEED_CONCURRENT);
              f |= MODE_CONCURRENT;
              grant ();
              resume = C;
            }
          else
            defer (NEED_CONCURRENT);
        }
      else if (r == T)
        {
          if (A == 0 && !(f & (NEED_EXCLUSIVE | NEED_CONCURRENT)))
            {
              f &= ~(MODE_EXCLUSIVE | NEED_TEARDOWN);
              f |= MODE_TEARDOWN;
              grant ();
            }
          else
            defer (NEED_TEARDOWN);
        }
      else
        other = true;
    }
  else
    other = true;
  if (other)
    {
      branch_report (self, r);
      answer = LOMECA_RECEIVE_NEVER;
    }
  // Held while it is resumed: the group may be let go of meanwhile.
  if (resume)
    g_object_ref (resume);
  self->mutex.unlock ();
  if (resume)
    {
      lomeca_receiver_resume (resume);
      receiver_unref (resume);
    }
  // A member told to wait still holds the message it was offered, and its
  // port holds what came after.  Resumed now, it offers that message again,
  // is told NEVER, and its port keeps the message and lets the member go:
  // nothing waits inside a finished group.
  for (LomecaReceiver *other : others)
    if (other)
      {
        lomeca_receiver_resume (other);
        receiver_unref (other);
      }
  return answer;
}

static void
coordination_receive_completed (LomecaArbiter *arbiter, LomecaReceiver *r)
{
  g_return_if_fail (LOMECA_IS_COORDINATION_ARBITER (arbiter));
  g_return_if_fail (LOMECA_IS_RECEIVER (r));
  LomecaCoordinationArbiter *self = COORD (arbiter);
  LomecaReceiver *resume = NULL;
  self->mutex.lock ();
  guint &f = self->flags;
  if (g_atomic_int_dec_and_test (&self->active))
    {
      if (f & TORN_DOWN)
        ;
      else if (f & MODE_CONCURRENT)
        {
          if (f & NEED_EXCLUSIVE)
            {
              f &= ~(MODE_CONCURRENT | NEED_EXCLUSIVE);
              f |= MODE_EXCLUSIVE;
              resume = self->exclusive;
            }
          else if (f & NEED_TEARDOWN)
            {
              f &= ~(MODE_CONCURRENT | NEED_TEARDOWN);
              f |= MODE_TEARDOWN;
              resume = self->teardown;
            }
          else if (self->concurrent && lomeca_receiver_get_active (self->concurrent) == 0)
            resume = self->concurrent;
        }
      else if (f & MODE_EXCLUSIVE)
        {
          if (f & NEED_EXCLUSIVE)
            resume = self->exclusive;
          else if (f & NEED_CONCURRENT)
            {
              f &= ~(MODE_EXCLUSIVE | NEED_CONCURRENT);
              f |= MODE_CONCURRENT;
              resume = self->concurrent;
            }
          else if (f & NEED_TEARDOWN)
            {
              f &= ~(MODE_EXCLUSIVE | NEED_TEARDOWN);
              f |= MODE_TEARDOWN;
              resume = self->teardown;
            }
          else if (self->exclusive && lomeca_receiver_get_active (self->exclusive) == 0)
            resume = self->exclusive;
        }
      else if (f & MODE_TEARDOWN)
        {
          f &= ~NEED_TEARDOWN;
          resume = self->teardown;
        }
      else
        UNEXPECTED_BRANCH ();
    }
  // Held while it is resumed: the group may be let go of meanwhile (a
  // service started again disposes it), and the receiver with it.
  if (resume)
    g_object_ref (resume);
  self->mutex.unlock ();
  if (resume)
    {
      lomeca_receiver_resume (resume);
      receiver_unref (resume);
    }
}

static void
coordination_dispose (GObject *object)
{
  LomecaCoordinationArbiter *self = COORD (object);
  // Workers may still be completing receives; let go under the lock.
  self->mutex.lock ();
  LomecaReceiver *receivers[] = { self->exclusive, self->concurrent, self->teardown };
  self->exclusive = self->concurrent = self->teardown = NULL;
  self->mutex.unlock ();
  for (LomecaReceiver *receiver : receivers)
    if (receiver)
      receiver_unref (receiver);
  G_OBJECT_CLASS (lomeca_coordination_arbiter_parent_class)->dispose (object);
}

static void
coordination_finalize (GObject *object)
{
  // The last reference may go on another thread than the workers that
  // completed receives under the lock; taking it once more orders their
  // use of the arbiter before it goes.
  COORD (object)->mutex.lock ();
  COORD (object)->mutex.unlock ();
  std::destroy_at (&COORD (object)->mutex);
  G_OBJECT_CLASS (lomeca_coordination_arbiter_parent_class)->finalize (object);
}

static void
lomeca_coordination_arbiter_class_init (LomecaCoordinationArbiterClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = coordination_dispose;
  G_OBJECT_CLASS (klass)->finalize = coordination_finalize;
  klass->can_receive = coordination_can_receive;
  klass->receive_completed = coordination_receive_completed;
}

static void
lomeca_coordination_arbiter_init (LomecaCoordinationArbiter *self)
{
  new (&self->mutex) std::recursive_mutex;
  self->flags = MODE_CONCURRENT;
}

#define COORDINATE_CHECK(expr)                                                            \
  if (!(expr))                                                                            \
    {                                                                                     \
      g_critical ("%s: assertion '%s' failed", "lomeca_coordination_arbiter_new", #expr); \
      return NULL;                                                                        \
    }

LomecaArbiter *
lomeca_arbiter_coordinate (LomecaReceiver *exclusive, LomecaReceiver *concurrent, LomecaReceiver *teardown)
{
  COORDINATE_CHECK (exclusive == NULL || LOMECA_IS_RECEIVER (exclusive));
  COORDINATE_CHECK (concurrent == NULL || LOMECA_IS_RECEIVER (concurrent));
  COORDINATE_CHECK (teardown == NULL || LOMECA_IS_RECEIVER (teardown));
  COORDINATE_CHECK (!exclusive || exclusive != concurrent);
  COORDINATE_CHECK (!teardown || exclusive != teardown);
  COORDINATE_CHECK (!concurrent || concurrent != teardown);
  COORDINATE_CHECK (exclusive || concurrent || teardown);
  auto *self = COORD (g_object_new (LOMECA_TYPE_COORDINATION_ARBITER, NULL));
  LomecaReceiver *receivers[] = { exclusive, concurrent, teardown };
  LomecaReceiver **slots[] = { &self->exclusive, &self->concurrent, &self->teardown };
  for (int i = 0; i < 3; i++)
    {
      if (!receivers[i])
        continue;
      *slots[i] = static_cast<LomecaReceiver *> (g_object_ref (receivers[i]));
      LomecaReceiverPrivate *priv = RECV_PRIV (receivers[i]);
      g_object_ref (self);
      if (!g_atomic_pointer_compare_and_exchange (&priv->arbiter, nullptr, &self->parent_instance))
        g_object_unref (self);
    }
  return &self->parent_instance;
}
