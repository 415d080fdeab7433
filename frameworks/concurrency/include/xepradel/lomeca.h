/* Message-passing concurrency: messages, tracing, queues and stacks,
   schedulers and worker threads, ports, receivers and arbiters, tasks and
   services.  No call reports its own failure through GError (a task's
   GError is the outcome its closure records): misuse (a NULL or
   wrong-typed argument) gives a GLib critical and a neutral return (NULL,
   0, FALSE), and the few runtime failures are logged as warnings.  */
#ifndef LOMECA_H
#define LOMECA_H

#include <gio/gio.h>

G_BEGIN_DECLS

/* ---- Library and tracing ----------------------------------------------- */

#define LOMECA_DEBUG_MESSAGE 0x2
#define LOMECA_DEBUG_PORT 0x4
#define LOMECA_DEBUG_RECEIVER 0x8
#define LOMECA_DEBUG_ARBITER 0x10
#define LOMECA_DEBUG_SCHEDULER 0x20
#define LOMECA_DEBUG_THREAD 0x40
#define LOMECA_DEBUG_TASK 0x80
#define LOMECA_DEBUG_QUEUE 0x100
#define LOMECA_DEBUG_STACK 0x200
#define LOMECA_DEBUG_RROBIN 0x400

/* Tracing.  debug_init reads the categories to trace from the environment
   once: LOMECA_DEBUG turns on all, LOMECA_DEBUG_<CATEGORY> (for example
   LOMECA_DEBUG_TASK) one each.  init registers the base types and reads
   them; it may be called more than once.  debug_init_thread does nothing.
   get_mask returns the categories turned on.  debug and debug_message print
   one line (the worker thread's record, FILE:LINE and FUNCTION, and the
   formatted text) to standard output when CATEGORY is turned on.  */
void lomeca_init (void);
void lomeca_debug_init (void);
void lomeca_debug_init_thread (void);
guint lomeca_debug_get_mask (void);
/**
 * lomeca_debug:
 * @category: the LOMECA_DEBUG_ bit of the category the line belongs to
 * @file: the source file printed, as __FILE__ gives it
 * @line: the line number printed, as __LINE__ gives it
 * @function: the function name printed, as G_STRFUNC gives it
 *
 * Prints the calling worker thread, FILE:LINE and FUNCTION to standard output when CATEGORY is turned
 * on.
 */
void lomeca_debug (guint category, const char *file, int line, const char *function);
/**
 * lomeca_debug_message: (skip)
 * @category: the LOMECA_DEBUG_ bit of the category the line belongs to
 * @file: the source file printed, as __FILE__ gives it
 * @line: the line number printed, as __LINE__ gives it
 * @function: the function name printed, as G_STRFUNC gives it
 * @format: a printf() format for the text after the place
 * @...: the arguments of FORMAT
 *
 * Prints the calling worker thread, FILE:LINE, FUNCTION and the formatted text to standard output when
 * CATEGORY is turned on.
 */
void lomeca_debug_message (guint category, const char *file, int line, const char *function,
    const char *format, ...) G_GNUC_PRINTF (5, 6);

/* ---- Messages ---------------------------------------------------------- */

/* Messages: reference-counted (atomically) records of a code WHAT, one
   data value and named values.  The constructors return a message with one
   reference, which the caller drops with lomeca_message_unref.
   new_data takes a GType and one value of it as with g_object_set (a type
   of 0 leaves the data unset; a value that cannot be collected is dropped
   with a warning).  new_full takes a NULL-terminated list of name, GType,
   value triples; at a value that cannot be collected it warns and ignores
   the rest.  copy makes a new message with the same code and copies of the
   named values (not of the data value).  get_data returns the message's own
   data GValue (G_VALUE_INIT when unset), which the caller may read or
   change in place; set_data copies VALUE into it.  */
typedef struct _LomecaMessage LomecaMessage;
struct _LomecaMessage {
  guint32 what;
  GValue data;
  volatile gint ref_count;
  GHashTable *items;
};

/* Messages are a boxed type (copied by reference). */
#define LOMECA_TYPE_MESSAGE (lomeca_message_get_type ())
GType lomeca_message_get_type (void);
/**
 * lomeca_message_new:
 * @what: the message's code, read back from its what field
 *
 * Returns a new message of code WHAT with no data and no named values, with
 * one reference (lomeca_message_unref).
 *
 * Returns: (transfer full): the new message
 */
LomecaMessage *lomeca_message_new (guint32 what);
/**
 * lomeca_message_new_data: (skip)
 * @what: the message's code
 * @type: the GType of the data value, or 0 for no data
 * @...: one value of TYPE, as g_object_set() takes it
 *
 * Returns a new message of code WHAT whose data is one value of TYPE taken
 * from the arguments as with g_object_set (copied); TYPE 0 leaves the data
 * unset, and a value that cannot be collected is dropped with a warning.
 * One reference, for lomeca_message_unref.
 *
 * Returns: (transfer full): the new message
 */
LomecaMessage *lomeca_message_new_data (guint32 what, GType type, ...);
/**
 * lomeca_message_new_full: (skip)
 * @what: the message's code
 * @first_name: the name of the first named value, or NULL for none
 * @...: the GType and value of FIRST_NAME, then further name, GType, value triples, ending with NULL
 *
 * Returns a new message of code WHAT with the named values of the
 * NULL-terminated NAME, GType, value list (each copied); at a value that
 * cannot be collected it warns and ignores the rest.  One reference, for
 * lomeca_message_unref.
 *
 * Returns: (transfer full): the new message
 */
LomecaMessage *lomeca_message_new_full (guint32 what, const char *first_name, ...) G_GNUC_NULL_TERMINATED;
/**
 * lomeca_message_ref: (skip)
 * @message: a #LomecaMessage
 *
 * Adds a reference (atomically, so any thread may) and returns MESSAGE; NULL
 * with a critical for NULL or a message already freed.
 *
 * Returns: (transfer full): MESSAGE
 */
LomecaMessage *lomeca_message_ref (LomecaMessage *message);
/**
 * lomeca_message_unref: (skip)
 * @message: a #LomecaMessage, whose reference the caller gives up
 *
 * Drops a reference (atomically); the last one frees the named values, the
 * data and the message.  A critical for NULL or a message already freed.
 */
void lomeca_message_unref (LomecaMessage *message);
/**
 * lomeca_message_copy:
 * @message: the message to copy
 *
 * Returns a new message (one reference) with MESSAGE's code and copies of
 * its named values; the data value is not copied.  NULL with a critical for
 * NULL.
 *
 * Returns: (transfer full): the new message
 */
LomecaMessage *lomeca_message_copy (const LomecaMessage *message);
/**
 * lomeca_message_get_data:
 * @message: a #LomecaMessage
 *
 * Returns the message's own data GValue (not a copy; valid while the message
 * lives), to read or change in place; it is unset (G_VALUE_INIT) when no
 * data was given.  The message does not lock it: threads sharing a message
 * must not change it meanwhile.  NULL with a critical for NULL.
 *
 * Returns: (transfer none): the message's data
 */
GValue *lomeca_message_get_data (LomecaMessage *message);
/**
 * lomeca_message_set_data:
 * @message: a #LomecaMessage
 * @value: the value to copy into the message's data
 *
 * Replaces the data with a copy of VALUE (the caller keeps VALUE).  A
 * critical and no change for a NULL argument.
 */
void lomeca_message_set_data (LomecaMessage *message, const GValue *value);
/* Named values.  set_value stores a copy of VALUE under a copy of NAME,
   replacing what was there.  get_value initialises VALUE (which must be
   unset) with a copy of the stored value, and leaves it untouched when NAME
   is missing; on a message without any named value it gives a critical.  */
/**
 * lomeca_message_count_names:
 * @message: a #LomecaMessage
 *
 * Returns the number of named values the message holds.
 */
guint lomeca_message_count_names (const LomecaMessage *message);
/**
 * lomeca_message_contains:
 * @message: a #LomecaMessage
 * @name: the name of a value
 *
 * Returns whether the message holds a value named NAME.
 */
gboolean lomeca_message_contains (const LomecaMessage *message, const char *name);
/**
 * lomeca_message_is_empty:
 * @message: a #LomecaMessage
 *
 * Returns whether the message holds no named value.
 */
gboolean lomeca_message_is_empty (const LomecaMessage *message);
/**
 * lomeca_message_get_value:
 * @message: a #LomecaMessage
 * @name: the name of the value
 * @value: an unset #GValue, initialised with a copy of the stored value; left untouched when NAME is
 *   missing
 */
void lomeca_message_get_value (const LomecaMessage *message, const char *name, GValue *value);
/**
 * lomeca_message_set_value:
 * @message: a #LomecaMessage
 * @name: the name to store the value under (copied)
 * @value: the value to store a copy of, replacing any value of that name
 */
void lomeca_message_set_value (LomecaMessage *message, const char *name, const GValue *value);

/* Typed accessors of the named values.  Setters store a copy (strings
   duplicated, objects referenced).  Getters return the stored value as is:
   strings and objects the message owns (no new reference).  A missing name
   (or a message without named values) gives a critical and 0, FALSE or
   NULL, as does get_string for a value that is not a string; the other
   getters expect the value to be of their type.  */
/**
 * lomeca_message_get_string:
 * @message: a #LomecaMessage
 * @key: the name of a value that holds a string
 *
 * Reads the named value as a string; the value must be of that type.
 *
 * Returns: the string the message holds (not a copy), or NULL with a critical for a missing name or
 *   a value that is not a string
 */
/**
 * lomeca_message_set_string:
 * @message: a #LomecaMessage
 * @key: the name to store the value under (copied), replacing what was there
 * @value: the string to store a copy of, or NULL
 *
 * Stores a string under @key.
 */
/**
 * lomeca_message_get_int:
 * @message: a #LomecaMessage
 * @key: the name of a value that holds an int
 *
 * Reads the named value as an int; the value must be of that type.
 *
 * Returns: the int, or 0 with a critical for a missing name
 */
/**
 * lomeca_message_set_int:
 * @message: a #LomecaMessage
 * @key: the name to store the value under (copied), replacing what was there
 * @value: the int to store
 *
 * Stores an int under @key.
 */
/**
 * lomeca_message_get_int64:
 * @message: a #LomecaMessage
 * @key: the name of a value that holds a 64-bit integer
 *
 * Reads the named value as a 64-bit integer; the value must be of that type.
 *
 * Returns: the integer, or 0 with a critical for a missing name
 */
/**
 * lomeca_message_set_int64:
 * @message: a #LomecaMessage
 * @key: the name to store the value under (copied), replacing what was there
 * @value: the integer to store
 *
 * Stores a 64-bit integer under @key.
 */
/**
 * lomeca_message_get_float:
 * @message: a #LomecaMessage
 * @key: the name of a value that holds a float
 *
 * Reads the named value as a float; the value must be of that type.
 *
 * Returns: the float, or 0 with a critical for a missing name
 */
/**
 * lomeca_message_set_float:
 * @message: a #LomecaMessage
 * @key: the name to store the value under (copied), replacing what was there
 * @value: the float to store
 *
 * Stores a float under @key.
 */
/**
 * lomeca_message_get_double:
 * @message: a #LomecaMessage
 * @key: the name of a value that holds a double
 *
 * Reads the named value as a double; the value must be of that type.
 *
 * Returns: the double, or 0 with a critical for a missing name
 */
/**
 * lomeca_message_set_double:
 * @message: a #LomecaMessage
 * @key: the name to store the value under (copied), replacing what was there
 * @value: the double to store
 *
 * Stores a double under @key.
 */
/**
 * lomeca_message_get_long:
 * @message: a #LomecaMessage
 * @key: the name of a value that holds a long
 *
 * Reads the named value as a long; the value must be of that type.
 *
 * Returns: the long, or 0 with a critical for a missing name
 */
/**
 * lomeca_message_set_long:
 * @message: a #LomecaMessage
 * @key: the name to store the value under (copied), replacing what was there
 * @value: the long to store
 *
 * Stores a long under @key.
 */
/**
 * lomeca_message_get_ulong:
 * @message: a #LomecaMessage
 * @key: the name of a value that holds an unsigned long
 *
 * Reads the named value as an unsigned long; the value must be of that type.
 *
 * Returns: the unsigned long, or 0 with a critical for a missing name
 */
/**
 * lomeca_message_set_ulong:
 * @message: a #LomecaMessage
 * @key: the name to store the value under (copied), replacing what was there
 * @value: the unsigned long to store
 *
 * Stores an unsigned long under @key.
 */
/**
 * lomeca_message_get_char:
 * @message: a #LomecaMessage
 * @key: the name of a value that holds a signed char
 *
 * Reads the named value as a signed char; the value must be of that type.
 *
 * Returns: the char, or 0 with a critical for a missing name
 */
/**
 * lomeca_message_set_char:
 * @message: a #LomecaMessage
 * @key: the name to store the value under (copied), replacing what was there
 * @value: the char to store
 *
 * Stores a signed char under @key.
 */
/**
 * lomeca_message_get_uchar:
 * @message: a #LomecaMessage
 * @key: the name of a value that holds an unsigned char
 *
 * Reads the named value as an unsigned char; the value must be of that type.
 *
 * Returns: the unsigned char, or 0 with a critical for a missing name
 */
/**
 * lomeca_message_set_uchar:
 * @message: a #LomecaMessage
 * @key: the name to store the value under (copied), replacing what was there
 * @value: the unsigned char to store
 *
 * Stores an unsigned char under @key.
 */
/**
 * lomeca_message_get_boolean:
 * @message: a #LomecaMessage
 * @key: the name of a value that holds a boolean
 *
 * Reads the named value as a boolean; the value must be of that type.
 *
 * Returns: the boolean, or FALSE with a critical for a missing name
 */
/**
 * lomeca_message_set_boolean:
 * @message: a #LomecaMessage
 * @key: the name to store the value under (copied), replacing what was there
 * @value: the boolean to store
 *
 * Stores a boolean under @key.
 */
/**
 * lomeca_message_get_pointer:
 * @message: a #LomecaMessage
 * @key: the name of a value that holds a pointer
 *
 * Reads the named value as a pointer; the value must be of that type.
 *
 * Returns: the pointer as stored, or NULL with a critical for a missing name
 */
/**
 * lomeca_message_set_pointer:
 * @message: a #LomecaMessage
 * @key: the name to store the value under (copied), replacing what was there
 * @value: the pointer to store; the message does not own what it points to
 *
 * Stores a pointer under @key.
 */
/**
 * lomeca_message_get_object:
 * @message: a #LomecaMessage
 * @key: the name of a value that holds a GObject
 *
 * Reads the named value as a GObject; the value must be of that type.
 *
 * Returns: the object the message holds (no new reference), or NULL with a critical for a missing name
 */
/**
 * lomeca_message_set_object:
 * @message: a #LomecaMessage
 * @key: the name to store the value under (copied), replacing what was there
 * @value: the GObject to store, referenced by the message, or NULL
 *
 * Stores a GObject under @key.
 */
#define LOMECA_MESSAGE_ACCESSORS(name, ctype)                                      \
  ctype lomeca_message_get_##name (const LomecaMessage *message, const char *key); \
  void lomeca_message_set_##name (LomecaMessage *message, const char *key, ctype value);
LOMECA_MESSAGE_ACCESSORS (string, const char *)
LOMECA_MESSAGE_ACCESSORS (int, gint)
LOMECA_MESSAGE_ACCESSORS (int64, gint64)
LOMECA_MESSAGE_ACCESSORS (float, gfloat)
LOMECA_MESSAGE_ACCESSORS (double, gdouble)
LOMECA_MESSAGE_ACCESSORS (long, glong)
LOMECA_MESSAGE_ACCESSORS (ulong, gulong)
LOMECA_MESSAGE_ACCESSORS (char, gchar)
LOMECA_MESSAGE_ACCESSORS (uchar, guchar)
LOMECA_MESSAGE_ACCESSORS (boolean, gboolean)
LOMECA_MESSAGE_ACCESSORS (pointer, gpointer)
LOMECA_MESSAGE_ACCESSORS (object, gpointer)
#undef LOMECA_MESSAGE_ACCESSORS

/* ---- Atomic counter and free list -------------------------------------- */

/**
 * lomeca_atomics_fetch_and_add: (skip)
 * @counter: the counter
 * @n: what is added
 *
 * Adds N to *COUNTER atomically and returns the value before.
 */
gint lomeca_atomics_fetch_and_add (volatile gint *counter, gint n);

/* Free list: a lock-free pool of list nodes used by the lock-free queue and
   the stack.  new returns a list that free releases, with every node it
   holds (nodes out of it stay the taker's).  */
typedef struct _LomecaFreeList LomecaFreeList;
/**
 * lomeca_free_list_new:
 *
 * Returns: (transfer full): the new free list
 */
LomecaFreeList *lomeca_free_list_new (void);
/**
 * lomeca_free_list_free:
 * @list: the free list to free, with the nodes it holds
 *
 * Frees LIST and every node in its pool; nodes taken out of it stay the taker's.
 */
void lomeca_free_list_free (LomecaFreeList *list);
/**
 * lomeca_free_list_get: (skip)
 * @list: the free list
 *
 * A tagged link: a node address with a 2-bit counter in its low bits.
 * get takes a node from the pool, allocating one when the pool is empty;
 * put returns one to it (clearing its data).
 *
 * Returns: the link
 */
guintptr lomeca_free_list_get (LomecaFreeList *list);
/**
 * lomeca_free_list_put: (skip)
 * @list: the free list
 * @link: a link that lomeca_free_list_get() gave
 *
 * See lomeca_free_list_get().
 */
void lomeca_free_list_put (LomecaFreeList *list, guintptr link);

/* ---- Queues ------------------------------------------------------------ */

/* An absolute wall-clock time, seconds and microseconds since the epoch. */
typedef struct {
  gint64 tv_sec;
  gint64 tv_usec;
} LomecaTimeVal;

/* The queue base class: the lomeca_queue_ calls below call its slots, which
   each kind of queue fills in.  */
#define LOMECA_TYPE_QUEUE (lomeca_queue_get_type ())
G_DECLARE_DERIVABLE_TYPE (LomecaQueue, lomeca_queue, LOMECA, QUEUE, GObject)
struct _LomecaQueueClass {
  GObjectClass parent_class;
  void (*push) (LomecaQueue *queue, gpointer item);
  gpointer (*pop) (LomecaQueue *queue);
  gpointer (*try_pop) (LomecaQueue *queue);
  gpointer (*timed_pop) (LomecaQueue *queue, LomecaTimeVal *deadline);
  gint (*length) (LomecaQueue *queue);
};

/* Queues of pointers, safe for any number of threads.  A queue holds its
   items without owning them.  new returns a queue (a GObject the caller
   owns) guarded by a lock and a condition variable.  pop blocks until an
   item comes, try_pop returns NULL at once when empty, timed_pop waits
   until DEADLINE and returns NULL when it passes.  For this queue length is
   the number of items less the number of threads waiting in pop or
   timed_pop, negative while threads wait.  Items should not be NULL: a
   NULL item cannot be told apart from an empty queue.  */
/**
 * lomeca_queue_new:
 *
 * Returns: (transfer full): the new queue
 */
LomecaQueue *lomeca_queue_new (void);
/**
 * lomeca_queue_push:
 * @queue: a #LomecaQueue
 * @item: the item to add (not owned by the queue; should not be NULL)
 */
void lomeca_queue_push (LomecaQueue *queue, gpointer item);
/**
 * lomeca_queue_pop:
 * @queue: a #LomecaQueue
 *
 * Takes the item at the head of @queue, waiting until there is one: on an
 * empty queue this blocks the calling thread until another thread pushes
 * an item.  lomeca_queue_try_pop() returns at once instead, and
 * lomeca_queue_timed_pop() waits at most a given time.
 *
 * Returns: (transfer none): the item
 */
gpointer lomeca_queue_pop (LomecaQueue *queue);
/**
 * lomeca_queue_try_pop:
 * @queue: a #LomecaQueue
 *
 * Returns: (transfer none) (nullable): the item, or NULL
 */
gpointer lomeca_queue_try_pop (LomecaQueue *queue);
/**
 * lomeca_queue_timed_pop:
 * @queue: a #LomecaQueue
 * @deadline: the absolute wall-clock time to wait until
 *
 * Returns: (transfer none) (nullable): the item, or NULL
 */
gpointer lomeca_queue_timed_pop (LomecaQueue *queue, LomecaTimeVal *deadline);
/**
 * lomeca_queue_length:
 * @queue: a #LomecaQueue
 *
 * Returns the number of items (for the locked queue, less the threads waiting for one).
 */
gint lomeca_queue_length (LomecaQueue *queue);

#define LOMECA_TYPE_LFQUEUE (lomeca_lfqueue_get_type ())
G_DECLARE_FINAL_TYPE (LomecaLFQueue, lomeca_lfqueue, LOMECA, LFQUEUE, LomecaQueue)
/**
 * lomeca_lfqueue_new:
 *
 * Lock-free queue (a new GObject the caller owns).  Pushing NULL is
 * refused with a critical.  pop and timed_pop poll, sleeping 10 ms between
 * tries; length is the number of items.
 *
 * Returns: (transfer full): the new queue
 */
LomecaQueue *lomeca_lfqueue_new (void);

/* The round-robin table of a work-stealing deque's peers (below).  */
typedef struct _LomecaRRobin LomecaRRobin;

#define LOMECA_TYPE_WSQUEUE (lomeca_wsqueue_get_type ())
G_DECLARE_FINAL_TYPE (LomecaWSQueue, lomeca_wsqueue, LOMECA, WSQUEUE, LomecaQueue)
/**
 * lomeca_wsqueue_new:
 * @global: the queue shared by every worker
 * @peers: the other workers' deques
 *
 * Work-stealing deque of one worker (a new GObject the caller owns; it
 * references GLOBAL and PEERS).  The owner pushes and pops at one end with
 * local_push and local_pop (NULL when empty); other threads take from the
 * other end with try_steal, which waits up to TIMEOUT milliseconds for the
 * deque's lock and returns NULL when it gets nothing.  lomeca_queue_push is
 * not supported (it only warns).  timed_pop tries the own deque, GLOBAL and
 * the other deques in PEERS, waits on GLOBAL until DEADLINE, then tries the
 * peers once more.  pop, and also try_pop, do the same with no wait and
 * then block on GLOBAL until it has an item.  length counts the own
 * deque's items.
 *
 * Returns: (transfer full): the new deque
 */
LomecaQueue *lomeca_wsqueue_new (LomecaQueue *global, LomecaRRobin *peers);
/**
 * lomeca_wsqueue_local_push:
 * @queue: the owner's deque
 * @item: the item to push at the owner's end (not owned by the deque)
 */
void lomeca_wsqueue_local_push (LomecaWSQueue *queue, gpointer item);
/**
 * lomeca_wsqueue_local_pop:
 * @queue: the owner's deque
 *
 * Returns: (transfer none) (nullable): the item, or NULL
 */
gpointer lomeca_wsqueue_local_pop (LomecaWSQueue *queue);
/**
 * lomeca_wsqueue_try_steal:
 * @queue: another worker's deque
 * @timeout: how long to wait for the deque's lock, in milliseconds
 *
 * Returns: (transfer none) (nullable): the item, or NULL
 */
gpointer lomeca_wsqueue_try_steal (LomecaWSQueue *queue, guint timeout);

/* ---- Stack ------------------------------------------------------------- */

/* Stack: a lock-free, reference-counted (boxed) stack of pointers that it
   does not own.  new returns one reference; pop returns NULL when empty.  */
typedef struct _LomecaStack LomecaStack;
#define LOMECA_TYPE_STACK (lomeca_stack_get_type ())
GType lomeca_stack_get_type (void);
/**
 * lomeca_stack_new:
 *
 * Returns a new empty stack with one reference (lomeca_stack_unref).
 *
 * Returns: (transfer full): the new stack
 */
LomecaStack *lomeca_stack_new (void);
/* Reference counting (atomic): ref returns STACK; the last unref frees the
 * stack's nodes but not the items.  NULL or a freed stack gives a critical. */
/**
 * lomeca_stack_ref: (skip)
 * @stack: a #LomecaStack
 *
 * Returns: (transfer full): STACK
 */
LomecaStack *lomeca_stack_ref (LomecaStack *stack);
/**
 * lomeca_stack_unref: (skip)
 * @stack: a #LomecaStack, whose reference the caller gives up
 */
void lomeca_stack_unref (LomecaStack *stack);
/**
 * lomeca_stack_push:
 * @stack: a #LomecaStack
 * @item: the item to push
 *
 * Pushes ITEM (not owned; may be NULL, which pop cannot tell from empty).
 * Lock-free: any thread may push and pop at once.
 */
void lomeca_stack_push (LomecaStack *stack, gpointer item);
/**
 * lomeca_stack_pop:
 * @stack: a #LomecaStack
 *
 * Pops and returns the last item pushed (transfer: whatever the pusher
 * handed over), NULL when the stack is empty or, with a critical, NULL.
 *
 * Returns: (transfer none) (nullable): the item, or NULL
 */
gpointer lomeca_stack_pop (LomecaStack *stack);

/* ---- Round-robin table ------------------------------------------------- */

/* Round-robin table: a fixed number of slots (SIZE > 0) holding pointers it
   does not own, reference-counted (boxed); new returns one reference.
   append puts ITEM (not NULL) in a free slot, FALSE when SIZE items have
   been appended.  remove empties the slot of ITEM, if any; the slot is not
   counted free again.  apply calls CALLBACK on the next item in turn and
   returns TRUE, FALSE when nothing was ever appended.  foreach calls
   CALLBACK on each item until it returns FALSE.  */
#define LOMECA_TYPE_RROBIN (lomeca_rrobin_get_type ())
GType lomeca_rrobin_get_type (void);
typedef void (*LomecaRRobinFunc) (gpointer item, gpointer user_data);
typedef gboolean (*LomecaRRobinForeachFunc) (LomecaRRobin *rrobin, gpointer item, gpointer user_data);
/**
 * lomeca_rrobin_new:
 * @size: the number of slots, above 0
 *
 * Returns a new table of SIZE free slots with one reference
 * (lomeca_rrobin_unref); NULL with a critical for SIZE <= 0.
 *
 * Returns: (transfer full): the new table
 */
LomecaRRobin *lomeca_rrobin_new (gint size);
/* Reference counting (atomic): ref returns RROBIN; the last unref frees the
 * table, not the items.  NULL or a freed table gives a critical. */
/**
 * lomeca_rrobin_ref: (skip)
 * @rrobin: a #LomecaRRobin
 *
 * Returns: (transfer full): RROBIN
 */
LomecaRRobin *lomeca_rrobin_ref (LomecaRRobin *rrobin);
/**
 * lomeca_rrobin_unref: (skip)
 * @rrobin: a #LomecaRRobin, whose reference the caller gives up
 */
void lomeca_rrobin_unref (LomecaRRobin *rrobin);
/**
 * lomeca_rrobin_append:
 * @rrobin: a #LomecaRRobin
 * @item: the item to add (not NULL; not owned by the table)
 *
 * Puts ITEM in a free slot; the slot and the count are taken atomically, so
 * threads may append at once.  FALSE when SIZE items have been appended
 * already or (with a critical) for a NULL argument.
 */
gboolean lomeca_rrobin_append (LomecaRRobin *rrobin, gpointer item);
/**
 * lomeca_rrobin_remove:
 * @rrobin: a #LomecaRRobin
 * @item: the item whose slot is emptied
 *
 * Empties the slot holding ITEM, if any (atomically); the table still counts
 * the slot as used, so it does not make room for another append.
 */
void lomeca_rrobin_remove (LomecaRRobin *rrobin, gpointer item);
/**
 * lomeca_rrobin_apply:
 * @rrobin: a #LomecaRRobin
 * @callback: (scope call): called with the next item
 * @user_data: passed to CALLBACK
 *
 * Calls CALLBACK (ITEM, USER_DATA) on the next item in turn, on the calling
 * thread, and returns TRUE; FALSE when no slot holds an item (nothing was
 * ever appended, or every appended item has been removed) or (with a
 * critical) for a NULL argument.
 */
gboolean lomeca_rrobin_apply (LomecaRRobin *rrobin, LomecaRRobinFunc callback, gpointer user_data);
/**
 * lomeca_rrobin_foreach:
 * @rrobin: a #LomecaRRobin
 * @callback: (scope call): called with each item
 * @user_data: passed to CALLBACK
 *
 * Calls CALLBACK (RROBIN, ITEM, USER_DATA) on each item in slot order, on the
 * calling thread, until it returns FALSE.  Items appended or removed
 * meanwhile by other threads may or may not be seen.
 */
void lomeca_rrobin_foreach (LomecaRRobin *rrobin, LomecaRRobinForeachFunc callback, gpointer user_data);

/* ---- Threads and work items ------------------------------------------- */

/* Work items and worker threads.  A work item is one call of CALLBACK with
   DATA, followed by NOTIFY (DATA) when NOTIFY is set.  work_new returns an
   item with no NOTIFY that the caller frees with work_free, which frees
   the item only (not DATA).  work_run makes both calls.  */
typedef struct _LomecaThreadWork LomecaThreadWork;
struct _LomecaThreadWork {
  void (*callback) (gpointer data);
  gpointer data;
  GDestroyNotify notify;
  gint taken;
};

/* A worker thread's record, and the scheduler it works for.  */
typedef struct _LomecaThread LomecaThread;
typedef struct _LomecaScheduler LomecaScheduler;

/* Orders a worker thread takes: manage a scheduler's queue, or end.  */
#define LOMECA_THREAD_MANAGE 1
#define LOMECA_THREAD_SHUTDOWN 2
/* Thread records are registered as a pointer type.  */
#define LOMECA_TYPE_THREAD (lomeca_thread_get_type ())
GType lomeca_thread_get_type (void);
/* Worker threads.  Records are never freed and their threads never
   joined.  new starts a worker that waits
   for orders: an exclusive one for ever, a transient one for 5 s before it
   leaves the idle pool and ends.  get returns the calling thread's record,
   NULL outside worker threads.  manage orders THREAD to run the work items
   of QUEUE (a leader also asks the manager for more threads when its queue
   grows); shutdown sends an order that workers currently ignore.  print_stat
   writes a line about THREAD to standard error.  is_working is TRUE while
   the thread runs a queue.  get_work_queue returns the queue handed to the
   thread (not a new reference); set_work_queue references QUEUE and drops
   the previous one.  */
/**
 * lomeca_thread_new:
 * @exclusive: TRUE for a worker that waits for orders for ever, FALSE for a transient one that ends
 *   after 5 s idle
 *
 * Returns: (transfer full): the new thread
 */
LomecaThread *lomeca_thread_new (gboolean exclusive);
/**
 * lomeca_thread_get:
 *
 * Returns: (transfer none) (nullable): the calling thread's record, or NULL
 */
LomecaThread *lomeca_thread_get (void);
/**
 * lomeca_thread_manage:
 * @thread: the worker thread's record
 * @queue: the queue of work items the worker is to run (not referenced by the order)
 * @leader: whether the worker also asks the manager for more threads when QUEUE grows
 */
void lomeca_thread_manage (LomecaThread *thread, LomecaQueue *queue, gboolean leader);
/**
 * lomeca_thread_shutdown:
 * @thread: the worker thread's record
 *
 * Sends THREAD a shutdown order (which workers currently ignore).
 */
void lomeca_thread_shutdown (LomecaThread *thread);
/**
 * lomeca_thread_print_stat:
 * @thread: the worker thread's record
 *
 * Writes a line about THREAD (whether it runs a queue, the queue's length) to standard error.
 */
void lomeca_thread_print_stat (LomecaThread *thread);
/**
 * lomeca_thread_is_working:
 * @thread: the worker thread's record
 *
 * Returns whether THREAD is running a queue.
 */
gboolean lomeca_thread_is_working (LomecaThread *thread);
/**
 * lomeca_thread_get_work_queue:
 * @thread: the worker thread's record
 *
 * Returns: (transfer none) (nullable): the work queue, or NULL
 */
LomecaQueue *lomeca_thread_get_work_queue (LomecaThread *thread);
/**
 * lomeca_thread_set_work_queue:
 * @thread: the worker thread's record
 * @queue: (nullable): the queue, or NULL
 */
void lomeca_thread_set_work_queue (LomecaThread *thread, LomecaQueue *queue);
/**
 * lomeca_thread_is_exclusive:
 * @thread: the worker thread's record
 *
 * Returns whether THREAD was made exclusive (a worker that never ends).
 */
gboolean lomeca_thread_is_exclusive (LomecaThread *thread);

/**
 * lomeca_thread_work_new:
 * @callback: (scope async): the function to call
 * @data: passed to CALLBACK; stays the caller's
 *
 * Returns a new work item for one call of CALLBACK (DATA), with no notify;
 * free it with lomeca_thread_work_free.  DATA stays the caller's.
 *
 * Returns: (transfer full): the new thread work
 */
LomecaThreadWork *lomeca_thread_work_new (void (*callback) (gpointer data), gpointer data);
/**
 * lomeca_thread_work_run:
 * @work: the work item to run
 *
 * Calls the item's callback with its data on the calling thread, then its notify on the data when set.
 * A critical for NULL or an item without callback.
 */
void lomeca_thread_work_run (LomecaThreadWork *work);
/**
 * lomeca_thread_work_free: (skip)
 * @work: (nullable): the work item to free, or NULL
 *
 * Frees WORK itself, not its data (NULL is accepted).
 */
void lomeca_thread_work_free (LomecaThreadWork *work);

/* ---- Schedulers -------------------------------------------------------- */

/* The scheduler base class: its slots give the thread bounds, queue one
   work item (CALLBACK (DATA), then NOTIFY (DATA)), and take and give back
   worker threads; the lomeca_scheduler_ calls below call them.  */
#define LOMECA_TYPE_SCHEDULER (lomeca_scheduler_get_type ())
G_DECLARE_DERIVABLE_TYPE (LomecaScheduler, lomeca_scheduler, LOMECA, SCHEDULER, GObject)
struct _LomecaSchedulerClass {
  GObjectClass parent_class;
  gint (*get_max_threads) (LomecaScheduler *scheduler);
  gint (*get_min_threads) (LomecaScheduler *scheduler);
  void (*queue) (
      LomecaScheduler *scheduler, void (*callback) (gpointer data), gpointer data, GDestroyNotify notify);
  void (*add_thread) (LomecaScheduler *scheduler, LomecaThread *thread);
  void (*remove_thread) (LomecaScheduler *scheduler, LomecaThread *thread);
};

/* Schedulers run work items on worker threads taken from the thread
   manager.  The constructors return a new scheduler the caller owns;
   new_full sets the thread bounds: a minimum of 0 or less means 1, a
   maximum of 0 means 2, or the number in the environment variable
   LOMECA_SCHED_MAX when that is above 1.
   The first queue call hands the scheduler its minimum of threads.  queue
   runs CALLBACK (DATA) on one of them, then NOTIFY (DATA); a scheduler
   without threads calls only NOTIFY.  default returns the process-wide
   scheduler, made on first use, which the caller does not own;
   set_default references SCHEDULER and makes it the default.  add_thread
   and remove_thread hand a worker to the scheduler or take it back (the
   base scheduler moves items left in its queue to another thread's, or
   drops them with their NOTIFY when none is left); add_thread references the scheduler from the
   thread's record.  */
/**
 * lomeca_scheduler_new:
 *
 * Returns: (transfer full): the new scheduler
 */
LomecaScheduler *lomeca_scheduler_new (void);
/**
 * lomeca_scheduler_new_full:
 * @min_threads: the threads handed to the scheduler at its first queue call; 0 or less means 1
 * @max_threads: the most threads the scheduler is given; 0 means 2, or LOMECA_SCHED_MAX when that is
 *   above 1
 *
 * Returns: (transfer full): the new scheduler
 */
LomecaScheduler *lomeca_scheduler_new_full (gint min_threads, gint max_threads);
/**
 * lomeca_scheduler_default:
 *
 * Returns: (transfer none): the default scheduler
 */
LomecaScheduler *lomeca_scheduler_default (void);
/**
 * lomeca_scheduler_set_default:
 * @scheduler: the scheduler to make the process-wide default (referenced)
 *
 * Makes SCHEDULER the default scheduler, dropping the previous one.
 */
void lomeca_scheduler_set_default (LomecaScheduler *scheduler);
/**
 * lomeca_scheduler_queue:
 * @scheduler: a #LomecaScheduler
 * @callback: (scope notified): the function to run
 * @data: passed to CALLBACK and NOTIFY
 * @notify: (nullable): called on DATA after CALLBACK, or NULL
 */
void lomeca_scheduler_queue (
    LomecaScheduler *scheduler, void (*callback) (gpointer data), gpointer data, GDestroyNotify notify);
/**
 * lomeca_scheduler_get_max_threads:
 * @scheduler: a #LomecaScheduler
 *
 * Returns the most worker threads the scheduler is given.
 */
gint lomeca_scheduler_get_max_threads (LomecaScheduler *scheduler);
/**
 * lomeca_scheduler_get_min_threads:
 * @scheduler: a #LomecaScheduler
 *
 * Returns the worker threads the scheduler is handed at its first queue call.
 */
gint lomeca_scheduler_get_min_threads (LomecaScheduler *scheduler);
/**
 * lomeca_scheduler_add_thread:
 * @scheduler: a #LomecaScheduler
 * @thread: the worker thread to hand to the scheduler
 */
void lomeca_scheduler_add_thread (LomecaScheduler *scheduler, LomecaThread *thread);
/**
 * lomeca_scheduler_remove_thread:
 * @scheduler: a #LomecaScheduler
 * @thread: the worker thread to take back; the items left in its queue go to another thread, or are
 *   dropped with their notify when none is left
 */
void lomeca_scheduler_remove_thread (LomecaScheduler *scheduler, LomecaThread *thread);

/* The three schedulers' types follow their #defines.  */
#define LOMECA_TYPE_LFSCHEDULER (lomeca_lfscheduler_get_type ())
GType lomeca_lfscheduler_get_type (void);
/* Scheduler whose threads each run a lock-free queue; a thread added
   beyond the maximum is refused with a warning.  */
/**
 * lomeca_lfscheduler_new:
 *
 * Returns: (transfer full): the new scheduler
 */
LomecaScheduler *lomeca_lfscheduler_new (void);
/**
 * lomeca_lfscheduler_new_full:
 * @min_threads: the threads handed to the scheduler at its first queue call; 0 or less means 1
 * @max_threads: the most threads the scheduler is given; 0 means 2, or LOMECA_SCHED_MAX when that is
 *   above 1
 *
 * Returns: (transfer full): the new scheduler
 */
LomecaScheduler *lomeca_lfscheduler_new_full (gint min_threads, gint max_threads);

/* The work-stealing scheduler's type.  */
#define LOMECA_TYPE_WSSCHEDULER (lomeca_wsscheduler_get_type ())
GType lomeca_wsscheduler_get_type (void);
/* Work-stealing scheduler: work queued from one of its own busy workers
   goes to that worker's deque, other work to a shared queue; idle workers
   steal from each other.  */
/**
 * lomeca_wsscheduler_new:
 *
 * Returns: (transfer full): the new scheduler
 */
LomecaScheduler *lomeca_wsscheduler_new (void);
/**
 * lomeca_wsscheduler_new_full:
 * @min_threads: the threads handed to the scheduler at its first queue call; 0 or less means 1
 * @max_threads: the most threads the scheduler is given; 0 means 2, or LOMECA_SCHED_MAX when that is
 *   above 1
 *
 * Returns: (transfer full): the new scheduler
 */
LomecaScheduler *lomeca_wsscheduler_new_full (gint min_threads, gint max_threads);

/* The main-loop scheduler's type.  */
#define LOMECA_TYPE_GMAINSCHEDULER (lomeca_gmainscheduler_get_type ())
GType lomeca_gmainscheduler_get_type (void);
/* Main-loop scheduler: runs work items in CONTEXT's main loop (NULL: the
   default context), which it references.  get_context returns the
   scheduler's context (not a new reference); NULL with a critical for
   another scheduler.  gsource_new attaches to CONTEXT a source that calls
   CALLBACK (USER_DATA) whenever QUEUE is not empty, referencing QUEUE for
   the source's life; it returns the source id (0 with a critical for a NULL
   QUEUE or CALLBACK).  */
/**
 * lomeca_gmainscheduler_new:
 * @context: (nullable): the context, or NULL
 *
 * Returns: (transfer full): the new scheduler
 */
LomecaScheduler *lomeca_gmainscheduler_new (GMainContext *context);
/**
 * lomeca_gmainscheduler_get_context:
 * @gmain_scheduler: a scheduler made by lomeca_gmainscheduler_new()
 *
 * Returns: (transfer none): the context
 */
GMainContext *lomeca_gmainscheduler_get_context (LomecaScheduler *gmain_scheduler);
/**
 * lomeca_gsource_new:
 * @queue: the queue the source watches (referenced for the source's life)
 * @context: (nullable): the context, or NULL for the default one
 * @callback: (scope notified): called while QUEUE is not empty
 * @user_data: passed to CALLBACK
 */
guint lomeca_gsource_new (
    LomecaQueue *queue, GMainContext *context, GSourceFunc callback, gpointer user_data);

/* Thread manager, used by schedulers.  prepare hands SCHEDULER its minimum
   number of exclusive threads (warning when the bounds are inconsistent).
   unprepare does nothing.  request adds transient threads, up to the
   maximum, for TOTAL pending items at PER_QUANTUM items a thread.  yield
   takes THREAD back from its scheduler.  destroy forgets an idle THREAD.
   print_stat writes every thread's line to standard error.  */
/**
 * lomeca_scheduler_manager_prepare:
 * @scheduler: the scheduler to hand its minimum of exclusive threads to
 *
 * Hands SCHEDULER its minimum number of exclusive worker threads, warning when its bounds are
 * inconsistent.
 */
void lomeca_scheduler_manager_prepare (LomecaScheduler *scheduler);
/**
 * lomeca_scheduler_manager_unprepare:
 * @scheduler: a #LomecaScheduler
 *
 * Does nothing; the counterpart of lomeca_scheduler_manager_prepare().
 */
void lomeca_scheduler_manager_unprepare (LomecaScheduler *scheduler);
/**
 * lomeca_scheduler_manager_request:
 * @scheduler: the scheduler that needs threads
 * @per_quantum: the pending items one thread is meant to take (0 counts as 1)
 * @total: the number of pending items
 *
 * Hands SCHEDULER transient threads until it has TOTAL / PER_QUANTUM of them (at least one), up to its
 * maximum.
 */
void lomeca_scheduler_manager_request (LomecaScheduler *scheduler, guint per_quantum, guint total);
/**
 * lomeca_scheduler_manager_yield:
 * @thread: the worker thread to take back from its scheduler
 */
void lomeca_scheduler_manager_yield (LomecaThread *thread);
/**
 * lomeca_scheduler_manager_destroy:
 * @thread: an idle worker thread to forget
 */
void lomeca_scheduler_manager_destroy (LomecaThread *thread);
void lomeca_scheduler_manager_print_stat (void);

/* ---- Ports, receivers and arbiters ------------------------------------ */

/* What an arbiter answers a receiver that has a message: run it now, keep
   it for later, or never (the receiver is done).  */
typedef enum {
  LOMECA_RECEIVE_NEVER = 0, /*< nick=NEVER >*/
  LOMECA_RECEIVE_NOW = 1,   /*< nick=NOW >*/
  LOMECA_RECEIVE_LATER = 2  /*< nick=LATER >*/
} LomecaReceiveDecision;

/* What a receiver answers a port for one message: whether it took the
   message, and whether the port is to pause (hold further messages) or
   drop the receiver.  */
typedef enum {
  LOMECA_DELIVERY_ACCEPTED = 1,        /*< nick=ACCEPTED >*/
  LOMECA_DELIVERY_ACCEPTED_PAUSE = 2,  /*< nick=ACCEPTED_PAUSE >*/
  LOMECA_DELIVERY_ACCEPTED_REMOVE = 3, /*< nick=ACCEPTED_REMOVE >*/
  LOMECA_DELIVERY_PAUSE = 4,           /*< nick=PAUSE >*/
  LOMECA_DELIVERY_REMOVE = 5           /*< nick=REMOVE >*/
} LomecaDeliveryStatus;

/* The two enumerations' GTypes.  */
GType lomeca_receive_decision_get_type (void);
GType lomeca_delivery_status_get_type (void);

/* A receiver (below), and the callback it runs for each message: the
   message is borrowed for the call, on the receiver's scheduler.  */
typedef struct _LomecaReceiver LomecaReceiver;
typedef void (*LomecaReceiverFunc) (LomecaMessage *message, gpointer user_data);

/* The port class; set_receiver is the slot behind
   lomeca_port_set_receiver.  */
#define LOMECA_TYPE_PORT (lomeca_port_get_type ())
G_DECLARE_DERIVABLE_TYPE (LomecaPort, lomeca_port, LOMECA, PORT, GObject)
struct _LomecaPortClass {
  GObjectClass parent_class;
  void (*set_receiver) (LomecaPort *port, LomecaReceiver *receiver);
};

/* Ports: where messages are posted.  new returns a port the caller owns.
   post hands MESSAGE to the port's receiver in the calling thread and acts
   on the answer; without a receiver, or while paused, the port keeps a
   reference to the message until flush.  repost keeps one message (a
   reference) to go first at the next flush; a second repost before that
   is refused with a critical.  set_receiver references RECEIVER (NULL
   detaches) and drops the previous one, flushing for a new receiver.  get_receiver returns
   the port's receiver without a new reference, or NULL.  get_queue_count
   is the number of messages held.  flush clears the pause and posts the
   held messages again.  */
/**
 * lomeca_port_new:
 *
 * Returns: (transfer full): the new port
 */
LomecaPort *lomeca_port_new (void);
/**
 * lomeca_port_post:
 * @port: a #LomecaPort
 * @message: the message to deliver; the port takes a reference while it holds it
 */
void lomeca_port_post (LomecaPort *port, LomecaMessage *message);
/**
 * lomeca_port_repost:
 * @port: a #LomecaPort
 * @message: the message to go first at the next flush (referenced)
 */
void lomeca_port_repost (LomecaPort *port, LomecaMessage *message);
/**
 * lomeca_port_set_receiver:
 * @port: a #LomecaPort
 * @receiver: (nullable): the receiver, or NULL to detach
 */
void lomeca_port_set_receiver (LomecaPort *port, LomecaReceiver *receiver);
/**
 * lomeca_port_get_receiver:
 * @port: a #LomecaPort
 *
 * Returns: (transfer none) (nullable): the receiver, or NULL
 */
LomecaReceiver *lomeca_port_get_receiver (LomecaPort *port);
/**
 * lomeca_port_has_receiver:
 * @port: a #LomecaPort
 *
 * Returns whether the port has a receiver.
 */
gboolean lomeca_port_has_receiver (LomecaPort *port);
/**
 * lomeca_port_get_queue_count:
 * @port: a #LomecaPort
 *
 * Returns the number of messages the port holds.
 */
gint lomeca_port_get_queue_count (LomecaPort *port);
/**
 * lomeca_port_flush:
 * @port: a #LomecaPort
 *
 * Clears the pause and posts the held messages again, a reposted one first.
 */
void lomeca_port_flush (LomecaPort *port);
/**
 * lomeca_port_is_paused:
 * @port: a #LomecaPort
 *
 * Returns whether the port is paused (holding the messages posted).
 */
gboolean lomeca_port_is_paused (LomecaPort *port);

/* The receiver class; deliver answers a port for one message.  */
#define LOMECA_TYPE_RECEIVER (lomeca_receiver_get_type ())
G_DECLARE_DERIVABLE_TYPE (LomecaReceiver, lomeca_receiver, LOMECA, RECEIVER, GObject)
struct _LomecaReceiverClass {
  GObjectClass parent_class;
  LomecaDeliveryStatus (*deliver) (LomecaReceiver *receiver, LomecaMessage *message);
};

/* Receivers run a callback for each message on a scheduler, in the order
   an arbiter allows.  deliver calls the class's deliver.  The scheduler
   accessors return the receiver's scheduler without a new reference;
   set_scheduler references the new one.  resume reposts a message held
   back while the arbiter said later, and flushes the port; asked for by an
   arbiter deciding a delivery, it runs once that delivery has released
   its receiver's lock, on the same thread.  */
/**
 * lomeca_receiver_deliver:
 * @receiver: a #LomecaReceiver
 * @message: the message the port offers (borrowed)
 */
LomecaDeliveryStatus lomeca_receiver_deliver (LomecaReceiver *receiver, LomecaMessage *message);
/**
 * lomeca_receiver_has_arbiter:
 * @receiver: a #LomecaReceiver
 *
 * Returns whether the receiver has an arbiter.
 */
gboolean lomeca_receiver_has_arbiter (LomecaReceiver *receiver);
/**
 * lomeca_receiver_has_scheduler:
 * @receiver: a #LomecaReceiver
 *
 * Returns whether the receiver has a scheduler.
 */
gboolean lomeca_receiver_has_scheduler (LomecaReceiver *receiver);
/**
 * lomeca_receiver_get_scheduler:
 * @receiver: a #LomecaReceiver
 *
 * Returns: (transfer none) (nullable): the scheduler, or NULL
 */
LomecaScheduler *lomeca_receiver_get_scheduler (LomecaReceiver *receiver);
/**
 * lomeca_receiver_set_scheduler:
 * @receiver: a #LomecaReceiver
 * @scheduler: the scheduler to run the callback on (referenced)
 */
void lomeca_receiver_set_scheduler (LomecaReceiver *receiver, LomecaScheduler *scheduler);
/**
 * lomeca_receiver_resume:
 * @receiver: a #LomecaReceiver
 *
 * Reposts the message held back while the arbiter said later, and flushes the port.
 */
void lomeca_receiver_resume (LomecaReceiver *receiver);
/**
 * lomeca_receiver_get_active:
 * @receiver: a #LomecaReceiver
 *
 * Work items of the receiver that are queued or running.
 */
gint lomeca_receiver_get_active (LomecaReceiver *receiver);

/* The arbiter class: can_receive decides when a receiver may run a
   message, receive_completed hears that one has run.  */
#define LOMECA_TYPE_ARBITER (lomeca_arbiter_get_type ())
G_DECLARE_DERIVABLE_TYPE (LomecaArbiter, lomeca_arbiter, LOMECA, ARBITER, GObject)
struct _LomecaArbiterClass {
  GObjectClass parent_class;
  LomecaReceiveDecision (*can_receive) (LomecaArbiter *arbiter, LomecaReceiver *receiver);
  void (*receive_completed) (LomecaArbiter *arbiter, LomecaReceiver *receiver);
};

/* Arbiters.  can_receive and receive_completed call the class's methods
   (without can_receive: LOMECA_RECEIVE_NOW).  receive makes a receiver on
   PORT that calls CALLBACK (message, USER_DATA) on SCHEDULER (NULL: the
   default one) for each message, and NOTIFY (USER_DATA) when the receiver
   is disposed; it returns a new reference the caller owns, and the port
   holds another.  coordinate makes an arbiter (a new reference) that lets
   the EXCLUSIVE receiver run alone, the CONCURRENT one run any number of
   messages at once, and the TEARDOWN one run once when nothing else runs,
   after which all receive no more; any of the three may be NULL, but not
   all and no two the same (NULL with a critical).  The arbiter and its
   receivers reference each other: run g_object_run_dispose on the arbiter
   to break the cycle.  A receiver keeps the first arbiter given to it.  */
/**
 * lomeca_arbiter_can_receive:
 * @arbiter: a #LomecaArbiter
 * @receiver: the receiver that has a message
 */
LomecaReceiveDecision lomeca_arbiter_can_receive (LomecaArbiter *arbiter, LomecaReceiver *receiver);
/**
 * lomeca_arbiter_receive_completed:
 * @arbiter: a #LomecaArbiter
 * @receiver: the receiver that has run a message
 */
void lomeca_arbiter_receive_completed (LomecaArbiter *arbiter, LomecaReceiver *receiver);
/**
 * lomeca_arbiter_receive:
 * @scheduler: (nullable): the scheduler, or NULL for the default one
 * @port: the port to receive from; it holds a reference to the receiver
 * @callback: (scope notified): called with each message
 * @user_data: passed to CALLBACK and NOTIFY
 * @notify: (nullable): called on USER_DATA when done with it, or NULL
 *
 * Returns: (transfer full): the new receiver
 */
LomecaReceiver *lomeca_arbiter_receive (LomecaScheduler *scheduler, LomecaPort *port,
    LomecaReceiverFunc callback, gpointer user_data, GDestroyNotify notify);
/**
 * lomeca_arbiter_coordinate:
 * @exclusive: (nullable): the exclusive, or NULL
 * @concurrent: (nullable): the concurrent, or NULL
 * @teardown: (nullable): the teardown, or NULL
 *
 * Returns: (transfer full): the new arbiter
 */
LomecaArbiter *lomeca_arbiter_coordinate (
    LomecaReceiver *exclusive, LomecaReceiver *concurrent, LomecaReceiver *teardown);

/* The type of the arbiters lomeca_arbiter_coordinate makes.  */
#define LOMECA_TYPE_COORDINATION_ARBITER (lomeca_coordination_arbiter_get_type ())
GType lomeca_coordination_arbiter_get_type (void);

/* ---- Tasks ------------------------------------------------------------- */

/* Task state flags, read with the lomeca_task_is_* calls.  */
#define LOMECA_TASK_FLAG_EXECUTING 0x1
#define LOMECA_TASK_FLAG_CANCELED 0x2
#define LOMECA_TASK_FLAG_FINISHED 0x4
#define LOMECA_TASK_FLAG_ASYNC 0x8
#define LOMECA_TASK_FLAG_CALLBACKS 0x10
#define LOMECA_TASK_FLAG_NEED_EXECUTE 0x20

/* The task class: handle_message acts on a message to the task's port,
   execute runs the closure, ignore_cancel may refuse a cancel, and the
   dependency_ slots hear of a dependency that was canceled or finished.  */
#define LOMECA_TYPE_TASK (lomeca_task_get_type ())
G_DECLARE_DERIVABLE_TYPE (LomecaTask, lomeca_task, LOMECA, TASK, GObject)
struct _LomecaTaskClass {
  GObjectClass parent_class;
  void (*handle_message) (LomecaTask *task, LomecaMessage *message);
  void (*execute) (LomecaTask *task);
  gboolean (*ignore_cancel) (LomecaTask *task);
  void (*dependency_canceled) (LomecaTask *task, LomecaTask *dependency);
  void (*dependency_finished) (LomecaTask *task, LomecaTask *dependency);
};

/* The type of the tasks any_of and vany_of make.  */
#define LOMECA_TYPE_ANY_TASK (lomeca_any_task_get_type ())
GType lomeca_any_task_get_type (void);

/* A task's function, run once on the task's scheduler.  */
typedef void (*LomecaTaskFunc) (gpointer user_data);

/* Tasks: one closure run once on a scheduler, then callbacks or errbacks.
   Every change is a message to the task's own port, so the calls below
   return at once and act in order on the task's scheduler.  Constructors
   return a new task the caller owns.  new runs nothing.  new_with_closure
   takes a reference to CLOSURE (sinking it); the closure is invoked with
   the task as its only argument.  new_with_func calls FUNC (USER_DATA),
   and NOTIFY (USER_DATA) when the task goes.  new_full also sets the
   scheduler (NULL: the default), makes the task asynchronous when ASYNC
   (it is complete only when lomeca_task_complete is called), and runs its
   callbacks in CONTEXT's main loop when CONTEXT is given.  all_of and
   vall_of (a NULL-terminated list; non-tasks are skipped) make a task that
   depends on every task given; any_of and vany_of one that waits for the
   first of them to finish and is canceled only when all are.  all_of and
   any_of return NULL with a critical for an empty list.  */
/**
 * lomeca_task_new:
 *
 * Returns: (transfer full): the new task
 */
LomecaTask *lomeca_task_new (void);
/**
 * lomeca_task_new_with_closure:
 * @closure: the task's closure, invoked with the task as its only argument (referenced and sunk)
 *
 * Returns: (transfer full): the new task
 */
LomecaTask *lomeca_task_new_with_closure (GClosure *closure);
/**
 * lomeca_task_new_with_func:
 * @func: (scope notified) (nullable): the task's function, or NULL
 * @user_data: passed to FUNC and NOTIFY
 * @notify: (nullable): called on USER_DATA when done with it, or NULL
 *
 * Returns: (transfer full): the new task
 */
LomecaTask *lomeca_task_new_with_func (LomecaTaskFunc func, gpointer user_data, GDestroyNotify notify);
/**
 * lomeca_task_new_full:
 * @func: (scope notified) (nullable): the task's function
 * @user_data: passed to FUNC and NOTIFY
 * @notify: (nullable): called on USER_DATA when done with it, or NULL
 * @async: whether the task is complete only once lomeca_task_complete() is called
 * @scheduler: (nullable): the scheduler, or NULL
 * @context: (nullable): the context, or NULL
 *
 * Returns: (transfer full): the new task
 */
LomecaTask *lomeca_task_new_full (LomecaTaskFunc func, gpointer user_data, GDestroyNotify notify,
    gboolean async, LomecaScheduler *scheduler, GMainContext *context);
/**
 * lomeca_task_all_of:
 * @tasks: (element-type LomecaTask): the tasks
 *
 * Returns: (transfer full): the new task
 */
LomecaTask *lomeca_task_all_of (GList *tasks);
/**
 * lomeca_task_vall_of: (skip)
 * @first: the first task
 * @...: further tasks, ending with NULL
 *
 * Returns: (transfer full): the new task
 */
LomecaTask *lomeca_task_vall_of (LomecaTask *first, ...) G_GNUC_NULL_TERMINATED;
/**
 * lomeca_task_any_of:
 * @tasks: (element-type LomecaTask): the tasks
 *
 * Returns: (transfer full): the new task
 */
LomecaTask *lomeca_task_any_of (GList *tasks);
/**
 * lomeca_task_vany_of: (skip)
 * @first: the first task
 * @...: further tasks, ending with NULL
 *
 * Returns: (transfer full): the new task
 */
LomecaTask *lomeca_task_vany_of (LomecaTask *first, ...) G_GNUC_NULL_TERMINATED;

/* run schedules the task's closure once its dependencies are done.
   run_async does the same and calls CALLBACK with a GTask whose boolean
   result (g_task_propagate_boolean) is TRUE when the task finished, FALSE
   when it was canceled; CALLBACK runs in the thread-default main context of
   the caller.  cancel marks the task canceled and finished (unless the
   class's ignore_cancel says no): a closure not yet scheduled never runs,
   dependants are canceled too and handlers added later are dropped.
   complete ends an asynchronous task's closure.  */
/**
 * lomeca_task_run:
 * @task: a #LomecaTask
 *
 * Schedules the task's closure to run once its dependencies are done.
 */
void lomeca_task_run (LomecaTask *task);
/**
 * lomeca_task_run_async:
 * @task: a #LomecaTask
 * @callback: (scope async): called with the result
 * @user_data: passed to CALLBACK
 */
void lomeca_task_run_async (LomecaTask *task, GAsyncReadyCallback callback, gpointer user_data);
/**
 * lomeca_task_cancel:
 * @task: a #LomecaTask
 *
 * Marks the task canceled and finished, unless the class's ignore_cancel refuses.
 */
void lomeca_task_cancel (LomecaTask *task);
/**
 * lomeca_task_complete:
 * @task: an asynchronous #LomecaTask
 *
 * Ends the asynchronous task's closure.
 */
void lomeca_task_complete (LomecaTask *task);
/* Handlers run in order after the closure, each invoked with the task:
   for every handler the callback runs when the task has no error, the
   errback when it has (a callback may set an error to switch to the
   errbacks); the other side is skipped.  The closure variants reference and
   sink the closures.  The function variants call FUNC (USER_DATA) and
   NOTIFY (USER_DATA) when the handler goes (add_both: once, with the
   callback).  A handler added to a finished task runs next; one added to a
   canceled task is dropped.  */
/**
 * lomeca_task_add_callback_closure:
 * @task: a #LomecaTask
 * @closure: invoked with the task when it has no error (referenced and sunk)
 */
void lomeca_task_add_callback_closure (LomecaTask *task, GClosure *closure);
/**
 * lomeca_task_add_errback_closure:
 * @task: a #LomecaTask
 * @closure: invoked with the task when it has an error (referenced and sunk)
 */
void lomeca_task_add_errback_closure (LomecaTask *task, GClosure *closure);
/**
 * lomeca_task_add_both_closure:
 * @task: a #LomecaTask
 * @callback: invoked with the task when it has no error (referenced and sunk)
 * @errback: invoked with the task when it has an error (referenced and sunk)
 */
void lomeca_task_add_both_closure (LomecaTask *task, GClosure *callback, GClosure *errback);
/**
 * lomeca_task_add_callback:
 * @task: a #LomecaTask
 * @func: (scope notified): the callback
 * @user_data: passed to FUNC and NOTIFY
 * @notify: (nullable): called on USER_DATA when done with it, or NULL
 */
void lomeca_task_add_callback (
    LomecaTask *task, LomecaTaskFunc func, gpointer user_data, GDestroyNotify notify);
/**
 * lomeca_task_add_errback:
 * @task: a #LomecaTask
 * @func: (scope notified): the errback
 * @user_data: passed to FUNC and NOTIFY
 * @notify: (nullable): called on USER_DATA when done with it, or NULL
 */
void lomeca_task_add_errback (
    LomecaTask *task, LomecaTaskFunc func, gpointer user_data, GDestroyNotify notify);
/**
 * lomeca_task_add_both:
 * @task: a #LomecaTask
 * @callback: (scope notified): the callback
 * @errback: (scope notified): the errback
 * @user_data: passed to CALLBACK or ERRBACK, and to NOTIFY
 * @notify: (nullable): called on USER_DATA when done with it, or NULL
 */
void lomeca_task_add_both (LomecaTask *task, LomecaTaskFunc callback, LomecaTaskFunc errback,
    gpointer user_data, GDestroyNotify notify);
/* Dependencies: the task neither runs nor finishes before each of them has
   finished, and is canceled when one of them is.  The task references its
   dependencies.  remove_dependency is queued like the other calls;
   remove_dependency_sync acts at once and is meant for the task's own
   handlers.  set_main_context makes callbacks run in CONTEXT's main loop
   (NULL: on the scheduler) through a main-loop scheduler kept for the life
   of the process, one per context, which references CONTEXT.
   get_main_context returns it (no new reference), or NULL.
   set_scheduler references SCHEDULER for running the task.  */
/**
 * lomeca_task_add_dependency:
 * @task: a #LomecaTask
 * @dependency: the task that must finish first (referenced)
 */
void lomeca_task_add_dependency (LomecaTask *task, LomecaTask *dependency);
/**
 * lomeca_task_remove_dependency:
 * @task: a #LomecaTask
 * @dependency: the dependency to remove
 */
void lomeca_task_remove_dependency (LomecaTask *task, LomecaTask *dependency);
/**
 * lomeca_task_remove_dependency_sync:
 * @task: a #LomecaTask
 * @dependency: the dependency to remove
 */
void lomeca_task_remove_dependency_sync (LomecaTask *task, LomecaTask *dependency);
/**
 * lomeca_task_set_main_context:
 * @task: a #LomecaTask
 * @context: (nullable): the context, or NULL
 */
void lomeca_task_set_main_context (LomecaTask *task, GMainContext *context);
/**
 * lomeca_task_get_main_context:
 * @task: a #LomecaTask
 *
 * Returns: (transfer none) (nullable): the main context, or NULL
 */
GMainContext *lomeca_task_get_main_context (LomecaTask *task);
/**
 * lomeca_task_set_scheduler:
 * @task: a #LomecaTask
 * @scheduler: the scheduler to run the task on (referenced)
 */
void lomeca_task_set_scheduler (LomecaTask *task, LomecaScheduler *scheduler);

/* State and outcome.  has_error says whether an error is set; get_error
   stores a copy in *ERROR (the caller frees it) and returns TRUE, or stores
   NULL and returns FALSE.  set_error copies ERROR, take_error takes
   ownership of it; NULL clears the error.  get_result copies the result
   into VALUE (unsetting what VALUE held; VALUE stays unset when there is no
   result).  set_result copies VALUE; set_result_gtype takes a GType and one
   value of it as with g_object_set (a value that cannot be collected clears
   the result with a warning).  */
/**
 * lomeca_task_is_executing:
 * @task: a #LomecaTask
 *
 * Returns whether the task's closure is running.
 */
gboolean lomeca_task_is_executing (LomecaTask *task);
/**
 * lomeca_task_is_canceled:
 * @task: a #LomecaTask
 *
 * Returns whether the task was canceled.
 */
gboolean lomeca_task_is_canceled (LomecaTask *task);
/**
 * lomeca_task_is_finished:
 * @task: a #LomecaTask
 *
 * Returns whether the task is finished (done or canceled).
 */
gboolean lomeca_task_is_finished (LomecaTask *task);
/**
 * lomeca_task_is_async:
 * @task: a #LomecaTask
 *
 * Returns whether the task is asynchronous.
 */
gboolean lomeca_task_is_async (LomecaTask *task);
/**
 * lomeca_task_has_error:
 * @task: a #LomecaTask
 *
 * Returns whether the task has an error set.
 */
gboolean lomeca_task_has_error (LomecaTask *task);
/**
 * lomeca_task_get_error:
 * @task: a #LomecaTask
 * @error: (out) (transfer full): where a copy of the error, or NULL, is put
 */
gboolean lomeca_task_get_error (LomecaTask *task, GError **error);
/**
 * lomeca_task_set_error:
 * @task: a #LomecaTask
 * @error: (nullable): the error to copy, or NULL
 */
void lomeca_task_set_error (LomecaTask *task, const GError *error);
/**
 * lomeca_task_take_error:
 * @task: a #LomecaTask
 * @error: (transfer full) (nullable): the error, or NULL
 */
void lomeca_task_take_error (LomecaTask *task, GError *error);
/**
 * lomeca_task_get_result:
 * @task: a #LomecaTask
 * @value: a #GValue, unset first and given a copy of the result; left unset when there is none
 */
void lomeca_task_get_result (LomecaTask *task, GValue *value);
/**
 * lomeca_task_set_result:
 * @task: a #LomecaTask
 * @value: the result to copy
 */
void lomeca_task_set_result (LomecaTask *task, const GValue *value);
/**
 * lomeca_task_set_result_gtype: (skip)
 * @task: a #LomecaTask
 * @type: the GType of the result
 * @...: one value of TYPE
 *
 * Sets the result to the value of @type that follows, as G_VALUE_COLLECT reads it.
 */
void lomeca_task_set_result_gtype (LomecaTask *task, GType type, ...);

/* ---- Services ---------------------------------------------------------- */

/* The service class: a subclass implements the handle_ slots described
   below.  */
#define LOMECA_TYPE_SERVICE (lomeca_service_get_type ())
G_DECLARE_DERIVABLE_TYPE (LomecaService, lomeca_service, LOMECA, SERVICE, GObject)
struct _LomecaServiceClass {
  GObjectClass parent_class;
  void (*handle_start) (LomecaService *service);
  void (*handle_stop) (LomecaService *service);
  LomecaMessage *(*handle_stat) (LomecaService *service);
  void (*handle_exclusive) (LomecaService *service, LomecaMessage *message);
  void (*handle_concurrent) (LomecaService *service, LomecaMessage *message);
};

/* Services: an abstract object with three ports on the default scheduler,
   coordinated so that exclusive messages run alone and concurrent ones
   together.  start (when not started) makes the receivers (class method
   handle_start); stop (when started) calls handle_stop and posts a teardown
   message, which calls handle_stop again once running messages are done.
   send_exclusive and send_concurrent post MESSAGE (the port takes its own
   reference while it holds it) to be handled by handle_exclusive or
   handle_concurrent; messages sent before start wait for it.  handle_stat
   returns a new message with the boolean "Service::Started".  */
/**
 * lomeca_service_is_started:
 * @service: a #LomecaService
 *
 * Returns whether the service is started.
 */
gboolean lomeca_service_is_started (LomecaService *service);
/**
 * lomeca_service_start:
 * @service: a #LomecaService
 *
 * Starts the service when it is not started, making its receivers.
 */
void lomeca_service_start (LomecaService *service);
/**
 * lomeca_service_stop:
 * @service: a #LomecaService
 *
 * Stops the service when it is started.
 */
void lomeca_service_stop (LomecaService *service);
/**
 * lomeca_service_send_exclusive:
 * @service: a #LomecaService
 * @message: the message to handle alone (the port takes its own reference)
 */
void lomeca_service_send_exclusive (LomecaService *service, LomecaMessage *message);
/**
 * lomeca_service_send_concurrent:
 * @service: a #LomecaService
 * @message: the message to handle with others at once (the port takes its own reference)
 */
void lomeca_service_send_concurrent (LomecaService *service, LomecaMessage *message);

G_END_DECLS

#endif
