// Queues, the lock-free stack, the free list and the round-robin table.
#include <xepradel/lomeca.h>

#include "records-private.h"

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>

#include <pthread.h>
#include <time.h>

// ---- Tagged links and nodes -----------------------------------------------

namespace {

// The words threads race on (a queue's head and tail, a stack's or free
// list's top, a node's next link) hold a tagged link together with a 64-bit
// version that every successful change raises.  A thread that read a word
// before others moved a node through the free list and back therefore fails
// its compare-and-swap even though the link looks the same again: the 2-bit
// tag of the links alone wraps after four reuses of a node.
typedef unsigned __int128 Word;

struct Node {
  gpointer data;
  Word next;
};

constexpr guintptr TAG_MASK = 3;

Node *
node_of (guintptr link)
{
  return reinterpret_cast<Node *> (link & ~TAG_MASK);
}

guintptr
retag (guintptr link)
{
  return (link & ~TAG_MASK) | (((link & TAG_MASK) + 1) & TAG_MASK);
}

guintptr
link_of (Word w)
{
  return static_cast<guintptr> (w);
}

Node *
node_at (Word w)
{
  return node_of (link_of (w));
}

Word
load (const Word *p)
{
  return __atomic_load_n (p, __ATOMIC_SEQ_CST);
}

// Replaces *P by LINK if it still holds EXPECTED, raising its version.
bool
cas (Word *p, Word expected, guintptr link)
{
  Word desired = ((expected >> 64) + 1) << 64 | link;
  return __atomic_compare_exchange_n (p, &expected, desired, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}

// Stores LINK in *P, raising its version so that stale readers fail.
void
set_link (Word *p, guintptr link)
{
  while (!cas (p, load (p), link))
    ;
}

// A node's item may be read by a thread that loses the race for it while the
// node is recycled, so the field is only touched atomically.
gpointer
data_of (Node *node)
{
  return __atomic_load_n (&node->data, __ATOMIC_RELAXED);
}

void
set_data (Node *node, gpointer data)
{
  __atomic_store_n (&node->data, data, __ATOMIC_RELAXED);
}

Node *
new_node ()
{
  static_assert (alignof (Node) >= 8, "tags need two free low bits");
  return static_cast<Node *> (g_aligned_alloc0 (1, sizeof (Node), alignof (Node)));
}

// Frees a chain of nodes once no thread uses them any more.
void
free_nodes (Node *n)
{
  while (n)
    {
      Node *next = node_at (n->next);
      g_aligned_free (n);
      n = next;
    }
}

} // namespace

gint
lomeca_atomics_fetch_and_add (volatile gint *counter, gint n)
{
  return g_atomic_int_add (counter, n);
}

// ---- Free list ------------------------------------------------------------

// Nodes stay allocated while the list lives, so a thread may still read a
// node another thread has taken; the versions make it notice.
struct _LomecaFreeList {
  Node *sentinel;
};

LomecaFreeList *
lomeca_free_list_new (void)
{
  LomecaFreeList *list = g_new0 (LomecaFreeList, 1);
  list->sentinel = new_node ();
  return list;
}

void
lomeca_free_list_free (LomecaFreeList *list)
{
  g_return_if_fail (list != NULL);
  free_nodes (static_cast<Node *> (g_atomic_pointer_exchange (&list->sentinel, nullptr)));
  g_free (list);
}

guintptr
lomeca_free_list_get (LomecaFreeList *list)
{
  g_return_val_if_fail (list != NULL, 0);
  Word *top_word = &list->sentinel->next;
  for (;;)
    {
      Word top = load (top_word);
      Node *node = node_at (top);
      if (!node)
        return reinterpret_cast<guintptr> (new_node ());
      if (cas (top_word, top, link_of (load (&node->next))))
        {
          set_link (&node->next, 0);
          return link_of (top);
        }
    }
}

void
lomeca_free_list_put (LomecaFreeList *list, guintptr link)
{
  g_return_if_fail (list != NULL);
  g_return_if_fail (link != 0);
  Node *node = node_of (link);
  set_data (node, nullptr);
  Word *top_word = &list->sentinel->next;
  for (;;)
    {
      Word top = load (top_word);
      set_link (&node->next, link_of (top));
      if (cas (top_word, top, link))
        return;
    }
}

// ---- Base queue -----------------------------------------------------------

namespace {
// How long an idle pop looks again for an item before it sleeps.
constexpr gint64 LOOK_AGAIN_USEC = 20;

inline void
relax ()
{
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause ();
#endif
}

// The base queue's lock.  Its holders only move an item in or out, a few
// instructions, so a thread that finds it taken spins briefly for it
// (an adaptive mutex) rather than going to sleep in the kernel at once and
// having the holder pay a wake-up on its way out: with every idle worker
// and every producer on one queue, those sleeps and wake-ups were most of
// the cost of a queued item.
class QueueLock {
public:
  QueueLock ()
  {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init (&attr);
    pthread_mutexattr_settype (&attr, PTHREAD_MUTEX_ADAPTIVE_NP);
    pthread_mutex_init (&mutex, &attr);
    pthread_mutexattr_destroy (&attr);
  }
  ~QueueLock ()
  {
    pthread_mutex_destroy (&mutex);
  }
  QueueLock (const QueueLock &) = delete;
  QueueLock &operator= (const QueueLock &) = delete;

  void
  lock ()
  {
    pthread_mutex_lock (&mutex);
  }

  bool
  try_lock ()
  {
    return pthread_mutex_trylock (&mutex) == 0;
  }

  void
  unlock ()
  {
    pthread_mutex_unlock (&mutex);
  }

  pthread_mutex_t mutex;
};

// The wait for an item under a QueueLock, on the monotonic clock.
class QueueReady {
public:
  QueueReady ()
  {
    pthread_condattr_t attr;
    pthread_condattr_init (&attr);
    pthread_condattr_setclock (&attr, CLOCK_MONOTONIC);
    pthread_cond_init (&cond, &attr);
    pthread_condattr_destroy (&attr);
  }
  ~QueueReady ()
  {
    pthread_cond_destroy (&cond);
  }
  QueueReady (const QueueReady &) = delete;
  QueueReady &operator= (const QueueReady &) = delete;

  void
  wait (QueueLock &lock)
  {
    pthread_cond_wait (&cond, &lock.mutex);
  }

  // False once the monotonic time DEADLINE (microseconds) has passed.
  bool
  wait_until (QueueLock &lock, gint64 deadline)
  {
    struct timespec ts = { static_cast<time_t> (deadline / G_USEC_PER_SEC),
      static_cast<long> (deadline % G_USEC_PER_SEC) * 1000 };
    return pthread_cond_timedwait (&cond, &lock.mutex, &ts) != ETIMEDOUT;
  }

  void
  notify_one ()
  {
    pthread_cond_signal (&cond);
  }

private:
  pthread_cond_t cond;
};

// The base queue: a FIFO whose pops wait for an item.
//
// Producers take no lock: a push swaps its item in as the new tail of a
// linked list behind a dummy node and then links the old tail to it, so a
// thread posting work never waits for another poster nor for the workers
// taking it.  Pops unlink at the head under the head's lock.  Each side
// counts what it moved, on a line of its own, which tells without a lock
// whether items are there.  (Between the swap and the link a push's item,
// and those pushed after it, are not yet at the head: a pop that comes
// then finds none, and is woken as for any push that comes after it.)
//
// A producer posting one item at a time to idle workers would wake one
// for each, paying the wake on every post, and most of those woken would
// find the item gone to a worker that was looking anyway.  A pop that
// finds the queue empty therefore looks again for a short while before it
// sleeps, counted among the threads `looking`, and a push wakes a sleeper
// only when none is looking: those woken count as looking until they are
// back.  A looker that takes an item and leaves others behind, with no
// one else looking, wakes a sleeper for them, so that work pushed faster
// than one thread takes it is spread over more.
//
// No wake-up is lost: a pop about to sleep counts itself among the
// sleepers, stops looking and then looks at the list again, and a push
// links its item and then reads the sleepers and the lookers, all in one
// total order.  Either the pop sees the item, or the
// push sees the sleeper, and then either wakes it (under the head's lock,
// which the sleeper holds until it waits, so the wake cannot come before
// the wait) or saw a looker, which in turn stops looking and looks again
// after, the same way, before it sleeps, or takes an item and looks for
// more.
struct BlockingQueue {
  struct Link {
    gpointer item;
    std::atomic<Link *> next;
  };
  static_assert (sizeof (Link) <= LOMECA_RECORD_SIZE);

  // The consumers' side.
  alignas (64) QueueLock head_lock;
  QueueReady ready;                // waited on under head_lock
  Link *head;                      // the dummy; the first item is in the link after it
  gint waiting = 0;                // threads blocked in a pop (under head_lock)
  gint woken = 0;                  // of them, those a push woke that are not back yet
  std::atomic<gint> sleepers{ 0 }; // waiting, read by pushes without the lock
  std::atomic<gint> looking{ 0 };  // threads looking for an item without sleeping, and those woken
  std::atomic<guint64> popped{ 0 };

  // The producers' side.
  alignas (64) std::atomic<Link *> tail;
  std::atomic<guint64> pushed{ 0 };

  static Link *
  new_link (gpointer item)
  {
    auto *link = static_cast<Link *> (lomeca_record_alloc ());
    link->item = item;
    new (&link->next) std::atomic<Link *> (nullptr);
    return link;
  }

  BlockingQueue ()
  {
    head = new_link (nullptr);
    tail.store (head, std::memory_order_relaxed);
  }

  ~BlockingQueue ()
  {
    while (head)
      {
        Link *next = head->next.load (std::memory_order_relaxed);
        lomeca_record_free (head);
        head = next;
      }
  }

  BlockingQueue (const BlockingQueue &) = delete;
  BlockingQueue &operator= (const BlockingQueue &) = delete;

  void
  push (gpointer item)
  {
    Link *link = new_link (item);
    // Counted before it can be taken, so that no more are taken than
    // pushed.
    pushed.fetch_add (1, std::memory_order_seq_cst);
    // The old tail is not let go of before it links to the new one: a pop
    // frees a dummy only once it has a next.
    Link *prev = tail.exchange (link, std::memory_order_acq_rel);
    prev->next.store (link, std::memory_order_seq_cst);
    if (sleepers.load (std::memory_order_seq_cst) == 0 || looking.load (std::memory_order_seq_cst) > 0)
      return;
    wake_one ();
  }

  // Wakes a sleeper that no push has woken yet, if there is one; it counts
  // as looking from now on.  The wake is made under the lock: once the
  // sleeper is back, nothing of the queue is used by the waker any more,
  // and the queue may go.
  void
  wake_one ()
  {
    std::lock_guard<QueueLock> guard (head_lock);
    if (waiting > woken)
      {
        woken++;
        looking.fetch_add (1, std::memory_order_seq_cst);
        ready.notify_one ();
      }
  }

  // Whether an item is there, for a holder of head_lock.
  bool
  has_item () const
  {
    return head->next.load (std::memory_order_seq_cst) != nullptr;
  }

  // Whether items may be there, asked without a lock.
  bool
  may_have_items () const
  {
    return pushed.load (std::memory_order_seq_cst) != popped.load (std::memory_order_seq_cst);
  }

  // The first item, for a holder of head_lock that saw one.
  gpointer
  take ()
  {
    Link *dummy = head;
    Link *first = dummy->next.load (std::memory_order_acquire);
    gpointer item = first->item;
    head = first;
    popped.store (popped.load (std::memory_order_relaxed) + 1, std::memory_order_release);
    lomeca_record_free (dummy);
    return item;
  }

  // A looker that stops looking other than to sleep: the last one wakes
  // a sleeper for items that pushes left to it.
  void
  stop_looking ()
  {
    if (looking.fetch_sub (1, std::memory_order_seq_cst) == 1 && may_have_items ()
        && sleepers.load (std::memory_order_seq_cst) > 0)
      wake_one ();
  }

  // Takes the item GUARD's holder saw; a looker stops looking.
  gpointer
  take_and_pass_on (std::unique_lock<QueueLock> &guard, bool looker)
  {
    gpointer item = take ();
    guard.unlock ();
    if (looker)
      stop_looking ();
    return item;
  }

  // Looks for an item without the lock until the monotonic time UNTIL:
  // false once it has passed with none seen.
  bool
  look_again (gint64 until) const
  {
    for (guint i = 0;; i++)
      {
        if (may_have_items ())
          return true;
        if ((i & 63) == 0 && g_get_monotonic_time () >= until)
          return false;
        relax ();
      }
  }

  // The first item if one is seen and no other consumer holds the lock:
  // a thread that finds another taking an item looks on instead of
  // sleeping on the lock, and the holder, on its way out, wakes no one.
  gpointer
  try_take (std::unique_lock<QueueLock> &guard, bool looker)
  {
    if (!may_have_items () || !guard.try_lock ())
      return nullptr;
    if (has_item ())
      return take_and_pass_on (guard, looker);
    guard.unlock ();
    return nullptr;
  }

  // The first item, waiting for one until the monotonic time DEADLINE
  // (none with G_MAXINT64); none once it has passed.
  gpointer
  pop_until (gint64 deadline)
  {
    std::unique_lock<QueueLock> guard (head_lock, std::defer_lock);
    if (gpointer item = try_take (guard, false))
      return item;
    bool looker = false;
    bool timed_out = false;
    for (;;)
      {
        if (!looker)
          {
            looking.fetch_add (1, std::memory_order_seq_cst);
            looker = true;
          }
        // Items seen counted but not yet at the head, or taken by
        // another: on looking until the time is up.
        const gint64 until = MIN (g_get_monotonic_time () + LOOK_AGAIN_USEC, deadline);
        while (look_again (until))
          {
            if (gpointer item = try_take (guard, true))
              return item;
            if (g_get_monotonic_time () >= until)
              break;
            relax ();
          }
        guard.lock ();
        if (has_item ())
          return take_and_pass_on (guard, true);
        if (timed_out || g_get_monotonic_time () >= deadline)
          break;
        // To sleep: counted among the sleepers before it stops looking,
        // then one more look.
        waiting++;
        sleepers.fetch_add (1, std::memory_order_seq_cst);
        looking.fetch_sub (1, std::memory_order_seq_cst);
        looker = false;
        if (!has_item ())
          {
            if (deadline == G_MAXINT64)
              ready.wait (head_lock);
            else
              timed_out = !ready.wait_until (head_lock, deadline);
            // Woken by a push, or for no reason, or by the time: the first
            // back takes over the count of a woken thread as a looker.
            if (woken > 0)
              {
                woken--;
                looker = true;
              }
          }
        waiting--;
        sleepers.fetch_sub (1, std::memory_order_seq_cst);
        if (has_item ())
          return take_and_pass_on (guard, looker);
        guard.unlock ();
      }
    guard.unlock ();
    if (looker)
      stop_looking ();
    return nullptr;
  }

  gpointer
  pop ()
  {
    return pop_until (G_MAXINT64);
  }

  gpointer
  try_pop ()
  {
    // Idle workers try the queue in turn; seen empty, it is not locked.
    if (!may_have_items ())
      return nullptr;
    std::unique_lock<QueueLock> guard (head_lock);
    return has_item () ? take_and_pass_on (guard, false) : nullptr;
  }

  gpointer
  timed_pop (gint64 usec)
  {
    return pop_until (g_get_monotonic_time () + usec);
  }

  // Items minus blocked threads: negative while threads wait for items.
  gint
  length ()
  {
    std::lock_guard<QueueLock> guard (head_lock);
    const guint64 in = pushed.load (std::memory_order_acquire);
    return static_cast<gint> (in - popped.load (std::memory_order_relaxed)) - waiting;
  }
};
} // namespace

typedef struct {
  BlockingQueue *queue;
} LomecaQueuePrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LomecaQueue, lomeca_queue, G_TYPE_OBJECT)

#define QUEUE_PRIV(q) static_cast<LomecaQueuePrivate *> (lomeca_queue_get_instance_private (q))

static gint64
deadline_us (const LomecaTimeVal *deadline)
{
  return deadline->tv_sec * G_USEC_PER_SEC + deadline->tv_usec;
}

static void
base_push (LomecaQueue *q, gpointer item)
{
  QUEUE_PRIV (q)->queue->push (item);
}

static gpointer
base_pop (LomecaQueue *q)
{
  return QUEUE_PRIV (q)->queue->pop ();
}

static gpointer
base_try_pop (LomecaQueue *q)
{
  return QUEUE_PRIV (q)->queue->try_pop ();
}

// An item of QUEUE if one is there to take at once: a locked queue held
// by another consumer gives none (that consumer is taking one).
static gpointer
try_pop_uncontended (LomecaQueue *q)
{
  if (G_OBJECT_TYPE (q) != LOMECA_TYPE_QUEUE)
    return lomeca_queue_try_pop (q);
  std::unique_lock<QueueLock> guard (QUEUE_PRIV (q)->queue->head_lock, std::defer_lock);
  return QUEUE_PRIV (q)->queue->try_take (guard, false);
}

static gpointer
base_timed_pop (LomecaQueue *q, LomecaTimeVal *deadline)
{
  gint64 left = deadline_us (deadline) - g_get_real_time ();
  return QUEUE_PRIV (q)->queue->timed_pop (left > 0 ? left : 0);
}

static gint
base_length (LomecaQueue *q)
{
  return QUEUE_PRIV (q)->queue->length ();
}

static void
queue_constructed (GObject *object)
{
  if (G_OBJECT_TYPE (object) == LOMECA_TYPE_QUEUE)
    QUEUE_PRIV (LOMECA_QUEUE (object))->queue = new BlockingQueue;
  G_OBJECT_CLASS (lomeca_queue_parent_class)->constructed (object);
}

static void
queue_finalize (GObject *object)
{
  LomecaQueuePrivate *priv = QUEUE_PRIV (LOMECA_QUEUE (object));
  delete priv->queue;
  priv->queue = nullptr;
  G_OBJECT_CLASS (lomeca_queue_parent_class)->finalize (object);
}

static void
lomeca_queue_class_init (LomecaQueueClass *klass)
{
  G_OBJECT_CLASS (klass)->constructed = queue_constructed;
  G_OBJECT_CLASS (klass)->finalize = queue_finalize;
  klass->push = base_push;
  klass->pop = base_pop;
  klass->try_pop = base_try_pop;
  klass->timed_pop = base_timed_pop;
  klass->length = base_length;
}

static void
lomeca_queue_init (LomecaQueue *)
{
}

LomecaQueue *
lomeca_queue_new (void)
{
  return LOMECA_QUEUE (g_object_new (LOMECA_TYPE_QUEUE, NULL));
}

void
lomeca_queue_push (LomecaQueue *queue, gpointer item)
{
  LOMECA_QUEUE_GET_CLASS (queue)->push (queue, item);
}

gpointer
lomeca_queue_pop (LomecaQueue *queue)
{
  return LOMECA_QUEUE_GET_CLASS (queue)->pop (queue);
}

gpointer
lomeca_queue_try_pop (LomecaQueue *queue)
{
  return LOMECA_QUEUE_GET_CLASS (queue)->try_pop (queue);
}

gpointer
lomeca_queue_timed_pop (LomecaQueue *queue, LomecaTimeVal *deadline)
{
  return LOMECA_QUEUE_GET_CLASS (queue)->timed_pop (queue, deadline);
}

gint
lomeca_queue_length (LomecaQueue *queue)
{
  return LOMECA_QUEUE_GET_CLASS (queue)->length (queue);
}

// ---- Lock-free queue ------------------------------------------------------

struct _LomecaLFQueue {
  LomecaQueue parent_instance;
  Word head;
  Word tail;
  LomecaFreeList *free_list;
  gint count;
};

G_DEFINE_FINAL_TYPE (LomecaLFQueue, lomeca_lfqueue, LOMECA_TYPE_QUEUE)

static void
lomeca_lfqueue_real_push (LomecaQueue *base, gpointer item)
{
  g_return_if_fail (base != NULL);
  g_return_if_fail (item != NULL);
  LomecaLFQueue *queue = LOMECA_LFQUEUE (base);
  guintptr link = retag (lomeca_free_list_get (queue->free_list));
  set_data (node_of (link), item);
  for (;;)
    {
      Word tail = load (&queue->tail);
      Word *next_word = &node_at (tail)->next;
      Word next = load (next_word);
      if (tail != load (&queue->tail))
        continue;
      if (node_at (next))
        {
          // Another push linked a node and has not advanced the tail yet.
          cas (&queue->tail, tail, link_of (next));
          continue;
        }
      if (cas (next_word, next, link))
        {
          cas (&queue->tail, tail, link);
          break;
        }
    }
  g_atomic_int_inc (&queue->count);
}

static gpointer
lomeca_lfqueue_real_try_pop (LomecaQueue *base)
{
  g_return_val_if_fail (base != NULL, NULL);
  LomecaLFQueue *queue = LOMECA_LFQUEUE (base);
  for (;;)
    {
      Word head = load (&queue->head);
      Word tail = load (&queue->tail);
      Word next = load (&node_at (head)->next);
      if (head != load (&queue->head))
        continue;
      if (node_at (head) == node_at (tail))
        {
          if (!node_at (next))
            return NULL;
          cas (&queue->tail, tail, link_of (next));
          continue;
        }
      gpointer item = data_of (node_at (next));
      if (cas (&queue->head, head, link_of (next)))
        {
          lomeca_free_list_put (queue->free_list, link_of (head));
          g_atomic_int_dec_and_test (&queue->count);
          return item;
        }
    }
}

static gpointer
lfqueue_timed_pop (LomecaQueue *base, LomecaTimeVal *deadline)
{
  for (int i = 0; i < 6; i++)
    {
      gpointer item = lomeca_lfqueue_real_try_pop (base);
      if (item)
        return item;
    }
  for (;;)
    {
      gint64 left = deadline_us (deadline) - g_get_real_time ();
      if (left <= 0)
        return NULL;
      g_usleep (10000);
      gpointer item = lomeca_lfqueue_real_try_pop (base);
      if (item)
        return item;
    }
}

static gpointer
lfqueue_pop (LomecaQueue *base)
{
  gpointer item = lomeca_lfqueue_real_try_pop (base);
  while (!item)
    {
      gint64 when = g_get_real_time () + 200000;
      LomecaTimeVal deadline = { when / G_USEC_PER_SEC, when % G_USEC_PER_SEC };
      item = lfqueue_timed_pop (base, &deadline);
    }
  return item;
}

static gint
lfqueue_length (LomecaQueue *base)
{
  return g_atomic_int_get (&LOMECA_LFQUEUE (base)->count);
}

static void
lfqueue_finalize (GObject *object)
{
  LomecaLFQueue *queue = LOMECA_LFQUEUE (object);
  free_nodes (node_at (queue->head));
  queue->head = queue->tail = 0;
  lomeca_free_list_free (queue->free_list);
  G_OBJECT_CLASS (lomeca_lfqueue_parent_class)->finalize (object);
}

static void
lomeca_lfqueue_class_init (LomecaLFQueueClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = lfqueue_finalize;
  LomecaQueueClass *queue_class = LOMECA_QUEUE_CLASS (klass);
  queue_class->push = lomeca_lfqueue_real_push;
  queue_class->pop = lfqueue_pop;
  queue_class->try_pop = lomeca_lfqueue_real_try_pop;
  queue_class->timed_pop = lfqueue_timed_pop;
  queue_class->length = lfqueue_length;
}

static void
lomeca_lfqueue_init (LomecaLFQueue *queue)
{
  queue->free_list = lomeca_free_list_new ();
  Word dummy = reinterpret_cast<guintptr> (new_node ());
  queue->head = dummy;
  queue->tail = dummy;
}

LomecaQueue *
lomeca_lfqueue_new (void)
{
  return LOMECA_QUEUE (g_object_new (LOMECA_TYPE_LFQUEUE, NULL));
}

// ---- Stack ----------------------------------------------------------------

struct _LomecaStack {
  Node *head;
  LomecaFreeList *free_list;
  gint ref_count;
};

G_DEFINE_BOXED_TYPE (LomecaStack, lomeca_stack, lomeca_stack_ref, lomeca_stack_unref)

LomecaStack *
lomeca_stack_new (void)
{
  LomecaStack *stack = g_new0 (LomecaStack, 1);
  stack->head = new_node ();
  stack->free_list = lomeca_free_list_new ();
  stack->ref_count = 1;
  return stack;
}

LomecaStack *
lomeca_stack_ref (LomecaStack *stack)
{
  g_return_val_if_fail (stack != NULL, NULL);
  g_return_val_if_fail (g_atomic_int_get (&stack->ref_count) > 0, NULL);
  g_atomic_int_inc (&stack->ref_count);
  return stack;
}

void
lomeca_stack_unref (LomecaStack *stack)
{
  g_return_if_fail (stack != NULL);
  g_return_if_fail (g_atomic_int_get (&stack->ref_count) > 0);
  if (!g_atomic_int_dec_and_test (&stack->ref_count))
    return;
  free_nodes (static_cast<Node *> (g_atomic_pointer_exchange (&stack->head, nullptr)));
  lomeca_free_list_free (stack->free_list);
  g_free (stack);
}

void
lomeca_stack_push (LomecaStack *stack, gpointer item)
{
  g_return_if_fail (stack != NULL);
  g_return_if_fail (g_atomic_int_get (&stack->ref_count) > 0);
  guintptr link = retag (lomeca_free_list_get (stack->free_list));
  set_data (node_of (link), item);
  Word *top_word = &stack->head->next;
  for (;;)
    {
      Word top = load (top_word);
      set_link (&node_of (link)->next, link_of (top));
      if (cas (top_word, top, link))
        return;
    }
}

gpointer
lomeca_stack_pop (LomecaStack *stack)
{
  g_return_val_if_fail (stack != NULL, NULL);
  g_return_val_if_fail (g_atomic_int_get (&stack->ref_count) > 0, NULL);
  Word *top_word = &stack->head->next;
  for (;;)
    {
      Word top = load (top_word);
      Node *node = node_at (top);
      if (!node)
        return NULL;
      if (cas (top_word, top, link_of (load (&node->next))))
        {
          gpointer item = data_of (node);
          lomeca_free_list_put (stack->free_list, link_of (top));
          return item;
        }
    }
}

// ---- Round-robin table ----------------------------------------------------

struct _LomecaRRobin {
  gint size;
  gint ref_count;
  gint count;
  gint counter;
  gpointer data[];
};

G_DEFINE_BOXED_TYPE (LomecaRRobin, lomeca_rrobin, lomeca_rrobin_ref, lomeca_rrobin_unref)

LomecaRRobin *
lomeca_rrobin_new (gint size)
{
  g_return_val_if_fail (size > 0, NULL);
  LomecaRRobin *rrobin = static_cast<LomecaRRobin *> (
      g_try_malloc0 (sizeof (LomecaRRobin) + sizeof (gpointer) * static_cast<gsize> (size)));
  if (rrobin == NULL)
    {
      g_critical ("%s: no memory for a round robin of %d slots", G_STRFUNC, size);
      return NULL;
    }
  rrobin->size = size;
  rrobin->ref_count = 1;
  return rrobin;
}

LomecaRRobin *
lomeca_rrobin_ref (LomecaRRobin *rrobin)
{
  g_return_val_if_fail (rrobin != NULL, NULL);
  g_return_val_if_fail (g_atomic_int_get (&rrobin->ref_count) > 0, NULL);
  g_atomic_int_inc (&rrobin->ref_count);
  return rrobin;
}

void
lomeca_rrobin_unref (LomecaRRobin *rrobin)
{
  g_return_if_fail (rrobin != NULL);
  g_return_if_fail (g_atomic_int_get (&rrobin->ref_count) > 0);
  if (g_atomic_int_dec_and_test (&rrobin->ref_count))
    g_free (rrobin);
}

gboolean
lomeca_rrobin_append (LomecaRRobin *rrobin, gpointer item)
{
  g_return_val_if_fail (rrobin != NULL, FALSE);
  g_return_val_if_fail (g_atomic_int_get (&rrobin->ref_count) > 0, FALSE);
  g_return_val_if_fail (item != NULL, FALSE);
  for (;;)
    {
      gint count = g_atomic_int_get (&rrobin->count);
      if (count >= rrobin->size)
        return FALSE;
      if (g_atomic_int_compare_and_exchange (&rrobin->count, count, count + 1))
        break;
    }
  for (gint i = 0; i < rrobin->size; i++)
    if (g_atomic_pointer_compare_and_exchange (&rrobin->data[i], nullptr, item))
      break;
  return TRUE;
}

void
lomeca_rrobin_remove (LomecaRRobin *rrobin, gpointer item)
{
  g_return_if_fail (rrobin != NULL);
  g_return_if_fail (g_atomic_int_get (&rrobin->ref_count) > 0);
  for (gint i = 0; i < rrobin->size; i++)
    if (g_atomic_pointer_compare_and_exchange (&rrobin->data[i], item, nullptr))
      return;
}

gboolean
lomeca_rrobin_apply (LomecaRRobin *rrobin, LomecaRRobinFunc callback, gpointer user_data)
{
  g_return_val_if_fail (rrobin != NULL, FALSE);
  g_return_val_if_fail (g_atomic_int_get (&rrobin->ref_count) > 0, FALSE);
  g_return_val_if_fail (callback != NULL, FALSE);
  gint count = g_atomic_int_get (&rrobin->count);
  if (count == 0)
    return FALSE;
  /* From the next slot in turn, once round the slots ever used: removed
     items leave their slots empty, and a table whose items are all removed
     has none to give. */
  guint start = static_cast<guint> (lomeca_atomics_fetch_and_add (&rrobin->counter, 1));
  for (gint i = 0; i < count; i++)
    {
      guint index = (start + static_cast<guint> (i)) % static_cast<guint> (count);
      gpointer item = g_atomic_pointer_get (&rrobin->data[index]);
      if (item)
        {
          callback (item, user_data);
          return TRUE;
        }
    }
  return FALSE;
}

void
lomeca_rrobin_foreach (LomecaRRobin *rrobin, LomecaRRobinForeachFunc callback, gpointer user_data)
{
  g_return_if_fail (rrobin != NULL);
  g_return_if_fail (g_atomic_int_get (&rrobin->ref_count) > 0);
  g_return_if_fail (callback != NULL);
  gint count = g_atomic_int_get (&rrobin->count);
  for (gint i = 0; i < count; i++)
    {
      gpointer item = g_atomic_pointer_get (&rrobin->data[i]);
      if (item && !callback (rrobin, item, user_data))
        return;
    }
}

// ---- Work-stealing deque --------------------------------------------------

// The ring a deque's items live in. The owner replaces it with a larger one
// when it fills; a thief may still hold the old one, so replaced rings are
// kept until the deque is destroyed.
struct Ring {
  gint mask;
  std::atomic<gpointer> slots[];
};

static Ring *
ring_new (gint size)
{
  auto *ring = static_cast<Ring *> (
      g_malloc0 (sizeof (Ring) + sizeof (std::atomic<gpointer>) * static_cast<gsize> (size)));
  ring->mask = size - 1;
  for (gint i = 0; i < size; i++)
    new (&ring->slots[i]) std::atomic<gpointer> (nullptr);
  return ring;
}

struct _LomecaWSQueue {
  LomecaQueue parent_instance;
  LomecaQueue *global;
  LomecaRRobin *peers;
  std::mutex lock;
  std::atomic<gint> head;
  std::atomic<gint> tail;
  std::atomic<Ring *> ring;
  GPtrArray *retired; // replaced rings, touched by the owner only
};

G_DEFINE_FINAL_TYPE (LomecaWSQueue, lomeca_wsqueue, LOMECA_TYPE_QUEUE)

void
lomeca_wsqueue_local_push (LomecaWSQueue *q, gpointer item)
{
  g_return_if_fail (LOMECA_IS_WSQUEUE (q));
  Ring *ring = q->ring.load (std::memory_order_relaxed);
  gint t = q->tail.load (std::memory_order_relaxed);
  if (t < q->head.load () + ring->mask)
    {
      ring->slots[t & ring->mask].store (item, std::memory_order_relaxed);
      q->tail.store (t + 1);
      return;
    }
  std::lock_guard<std::mutex> guard (q->lock);
  gint h = q->head.load ();
  t = q->tail.load ();
  gint n = t - h;
  if (n >= ring->mask)
    {
      Ring *grown = ring_new (2 * (ring->mask + 1));
      for (gint i = 0; i < n; i++)
        grown->slots[i].store (
            ring->slots[(h + i) & ring->mask].load (std::memory_order_relaxed), std::memory_order_relaxed);
      g_ptr_array_add (q->retired, ring);
      q->ring.store (grown);
      q->head.store (0);
      ring = grown;
      t = n;
    }
  ring->slots[t & ring->mask].store (item, std::memory_order_relaxed);
  q->tail.store (t + 1);
}

gpointer
lomeca_wsqueue_local_pop (LomecaWSQueue *q)
{
  g_return_val_if_fail (LOMECA_IS_WSQUEUE (q), NULL);
  Ring *ring = q->ring.load (std::memory_order_relaxed);
  gint t = q->tail.load (std::memory_order_relaxed);
  if (q->head.load () >= t)
    return NULL;
  t = t - 1;
  q->tail.store (t); // ordered before the load of head below
  if (q->head.load () <= t)
    return ring->slots[t & ring->mask].load (std::memory_order_relaxed);
  std::lock_guard<std::mutex> guard (q->lock);
  gpointer item = NULL;
  if (q->head.load () <= t)
    item = ring->slots[t & ring->mask].load (std::memory_order_relaxed);
  else
    q->tail.store (t + 1);
  return item;
}

gpointer
lomeca_wsqueue_try_steal (LomecaWSQueue *q, guint timeout)
{
  g_return_val_if_fail (LOMECA_IS_WSQUEUE (q), NULL);
  // Idle workers try every peer in turn before they look elsewhere: a
  // deque seen empty is not locked (an item its owner pushes meanwhile is
  // one the steal could as well have come just before).
  if (q->head.load () >= q->tail.load ())
    return NULL;
  gint64 deadline = g_get_real_time () + static_cast<gint64> (timeout) * 1000;
  std::unique_lock<std::mutex> guard (q->lock, std::try_to_lock);
  while (!guard.owns_lock ())
    {
      if (g_get_real_time () >= deadline)
        return NULL;
      g_thread_yield ();
      guard.try_lock ();
    }
  gint h = q->head.load ();
  q->head.store (h + 1); // ordered before the load of tail below
  gpointer item = NULL;
  if (h < q->tail.load ())
    {
      Ring *ring = q->ring.load ();
      item = ring->slots[h & ring->mask].load (std::memory_order_relaxed);
    }
  else
    q->head.store (h);
  return item;
}

static void
wsqueue_push (LomecaQueue *, gpointer)
{
  g_warning ("lomeca_queue_push should not be called for LomecaWSQueue");
}

struct StealPass {
  LomecaWSQueue *self;
  gpointer item;
};

static gpointer
steal_pass (LomecaWSQueue *self)
{
  StealPass pass = { self, nullptr };
  lomeca_rrobin_foreach (
      self->peers,
      [] (LomecaRRobin *, gpointer peer, gpointer data) -> gboolean {
        auto *p = static_cast<StealPass *> (data);
        if (peer == p->self)
          return TRUE;
        p->item = lomeca_wsqueue_try_steal (LOMECA_WSQUEUE (peer), 0);
        return p->item == nullptr;
      },
      &pass);
  return pass.item;
}

static gpointer
wsqueue_timed_pop (LomecaQueue *base, LomecaTimeVal *deadline)
{
  g_return_val_if_fail (base != NULL, NULL);
  g_return_val_if_fail (deadline != NULL, NULL);
  LomecaWSQueue *self = LOMECA_WSQUEUE (base);
  gpointer item = lomeca_wsqueue_local_pop (self);
  if (!item)
    item = try_pop_uncontended (self->global);
  if (!item)
    item = steal_pass (self);
  if (!item)
    item = lomeca_queue_timed_pop (self->global, deadline);
  if (!item)
    item = steal_pass (self);
  return item;
}

// The thread's own items, then the global queue's, then a peer's, and
// then a wait on the global queue.  Every idle worker takes from the
// global queue under one lock: the first look takes an item only when
// that lock is free (a worker holding it is taking one), and the wait
// looks on before it sleeps; an idle worker looks twice, not once more
// with a wait for no time in between.
static gpointer
wsqueue_pop (LomecaQueue *base)
{
  LomecaWSQueue *self = LOMECA_WSQUEUE (base);
  gpointer item = lomeca_wsqueue_local_pop (self);
  if (!item)
    item = try_pop_uncontended (self->global);
  if (!item)
    item = steal_pass (self);
  return item ? item : lomeca_queue_pop (self->global);
}

static gint
wsqueue_length (LomecaQueue *base)
{
  LomecaWSQueue *self = LOMECA_WSQUEUE (base);
  return self->tail.load () - self->head.load ();
}

static void
wsqueue_finalize (GObject *object)
{
  LomecaWSQueue *self = LOMECA_WSQUEUE (object);
  g_clear_object (&self->global);
  g_clear_pointer (&self->peers, lomeca_rrobin_unref);
  g_free (self->ring.load ());
  g_ptr_array_free (self->retired, TRUE);
  std::destroy_at (&self->lock);
  G_OBJECT_CLASS (lomeca_wsqueue_parent_class)->finalize (object);
}

static void
lomeca_wsqueue_class_init (LomecaWSQueueClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = wsqueue_finalize;
  LomecaQueueClass *queue_class = LOMECA_QUEUE_CLASS (klass);
  queue_class->push = wsqueue_push;
  queue_class->pop = wsqueue_pop;
  queue_class->try_pop = wsqueue_pop;
  queue_class->timed_pop = wsqueue_timed_pop;
  queue_class->length = wsqueue_length;
}

static void
lomeca_wsqueue_init (LomecaWSQueue *self)
{
  new (&self->lock) std::mutex;
  new (&self->head) std::atomic<gint> (0);
  new (&self->tail) std::atomic<gint> (0);
  new (&self->ring) std::atomic<Ring *> (ring_new (32));
  self->retired = g_ptr_array_new_with_free_func (g_free);
}

LomecaQueue *
lomeca_wsqueue_new (LomecaQueue *global, LomecaRRobin *peers)
{
  g_return_val_if_fail (global != NULL, NULL);
  g_return_val_if_fail (peers != NULL, NULL);
  LomecaWSQueue *self = LOMECA_WSQUEUE (g_object_new (LOMECA_TYPE_WSQUEUE, NULL));
  self->global = LOMECA_QUEUE (g_object_ref (global));
  self->peers = lomeca_rrobin_ref (peers);
  return LOMECA_QUEUE (self);
}
