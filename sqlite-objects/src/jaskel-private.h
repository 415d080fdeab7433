/* Internal helpers shared by the library's sources. */
#ifndef JASKEL_PRIVATE_H
#define JASKEL_PRIVATE_H

#include <jaskel/jaskel.h>
#include <pthread.h>
#include <string>
#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

/* The plain mutex under the recursive lock below.  On Linux it is the
 * usual futex word, taken and let go inline: 0 free, 1 held, 2 held with
 * threads that may be waiting, who sleep in the kernel until the holder
 * lets go and wakes one of them.  Elsewhere it is GLib's mutex. */
#if defined(__linux__)
struct JaskelMutex {
  gint word;
};

static inline void
jaskel_mutex_init (JaskelMutex *mutex)
{
  mutex->word = 0;
}

static inline void
jaskel_mutex_clear (JaskelMutex *mutex)
{
  (void) mutex;
}

/* Waits for the mutex that another thread holds; C is the state found. */
G_GNUC_NO_INLINE inline void
jaskel_mutex_lock_contended (JaskelMutex *mutex, gint c)
{
  if (c != 2)
    c = __atomic_exchange_n (&mutex->word, 2, __ATOMIC_ACQUIRE);
  while (c != 0)
    {
      syscall (SYS_futex, &mutex->word, FUTEX_WAIT_PRIVATE, 2, NULL, NULL, 0);
      c = __atomic_exchange_n (&mutex->word, 2, __ATOMIC_ACQUIRE);
    }
}

G_GNUC_NO_INLINE inline void
jaskel_mutex_wake (JaskelMutex *mutex)
{
  syscall (SYS_futex, &mutex->word, FUTEX_WAKE_PRIVATE, 1, NULL, NULL, 0);
}

static inline void
jaskel_mutex_lock (JaskelMutex *mutex)
{
  gint c = 0;
  if (G_UNLIKELY (
          !__atomic_compare_exchange_n (&mutex->word, &c, 1, FALSE, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED)))
    jaskel_mutex_lock_contended (mutex, c);
}

static inline void
jaskel_mutex_unlock (JaskelMutex *mutex)
{
  if (G_UNLIKELY (__atomic_exchange_n (&mutex->word, 0, __ATOMIC_RELEASE) != 1))
    jaskel_mutex_wake (mutex);
}
#else
struct JaskelMutex {
  GMutex mutex;
};

static inline void
jaskel_mutex_init (JaskelMutex *mutex)
{
  g_mutex_init (&mutex->mutex);
}

static inline void
jaskel_mutex_clear (JaskelMutex *mutex)
{
  g_mutex_clear (&mutex->mutex);
}

static inline void
jaskel_mutex_lock (JaskelMutex *mutex)
{
  g_mutex_lock (&mutex->mutex);
}

static inline void
jaskel_mutex_unlock (JaskelMutex *mutex)
{
  g_mutex_unlock (&mutex->mutex);
}
#endif

/* The recursive lock of databases and transactions, taken around every
 * step: the thread that holds it may take it again.  Other threads wait on
 * a plain mutex; the holder is known by its thread id, so taking the lock
 * again, and the usual uncontended take and release, cost a few
 * instructions where GRecMutex goes through the C library's recursive
 * mutex.  The holder's id needs no ordering of its own: a thread only ever
 * compares it with its own id, and a thread reads back the last id it
 * wrote itself (none once it let go) or an id another thread wrote since. */
struct JaskelRecLock {
  JaskelMutex mutex;
  /* The holder's thread id, or none. */
  gpointer owner;
  /* How often the holder took the lock; only the holder touches it. */
  guint depth;
};

static inline void
jaskel_rec_lock_init (JaskelRecLock *lock)
{
  jaskel_mutex_init (&lock->mutex);
  lock->owner = NULL;
  lock->depth = 0;
}

static inline void
jaskel_rec_lock_clear (JaskelRecLock *lock)
{
  jaskel_mutex_clear (&lock->mutex);
}

/* The calling thread's id: its thread pointer, one register read, where
 * the compiler gives it; otherwise the C library's id. */
static inline gpointer
jaskel_rec_lock_self (void)
{
#if defined(__x86_64__) || defined(__aarch64__)
  return __builtin_thread_pointer ();
#else
  return GSIZE_TO_POINTER (pthread_self ());
#endif
}

static inline void
jaskel_rec_lock_lock (JaskelRecLock *lock)
{
  gpointer self = jaskel_rec_lock_self ();
  if (__atomic_load_n (&lock->owner, __ATOMIC_RELAXED) == self)
    {
      lock->depth++;
      return;
    }
  jaskel_mutex_lock (&lock->mutex);
  __atomic_store_n (&lock->owner, self, __ATOMIC_RELAXED);
  lock->depth = 1;
}

static inline void
jaskel_rec_lock_unlock (JaskelRecLock *lock)
{
  if (--lock->depth > 0)
    return;
  __atomic_store_n (&lock->owner, (gpointer) NULL, __ATOMIC_RELAXED);
  jaskel_mutex_unlock (&lock->mutex);
}

/* What the queryable lock of a database or a transaction is made of, for
 * results that take and release it without the interface's calls: the
 * recursive lock, and the queue of queries run before it is let go. */
struct JaskelQueryableLockParts {
  JaskelRecLock *lock;
  GRecMutex *queue_lock;
  GQueue **queue;
  gint *queued;
};

/* Fill the parts when the interface locks and unlocks the queryable as a
 * database (or as a transaction) does; otherwise return FALSE. */
gboolean jaskel_database_peek_lock_parts (
    JaskelQueryable *queryable, JaskelQueryableInterface *iface, JaskelQueryableLockParts *parts);
gboolean jaskel_transaction_peek_lock_parts (
    JaskelQueryable *queryable, JaskelQueryableInterface *iface, JaskelQueryableLockParts *parts);

/* The functions every execution of a prepared statement runs through:
 * placed together, apart from the rest of the library, so that they take
 * as little of the instruction cache as they can beside SQLite's own code,
 * which runs between them. */
#define JASKEL_HOT __attribute__ ((hot))
/* A helper of that path made part of each of its callers. */
#define JASKEL_INLINE inline __attribute__ ((always_inline))

/* Messages carry their source location in front of the text. */
#define jaskel_critical(fmt, ...) g_critical ("%s: " fmt, G_STRLOC, ##__VA_ARGS__)
#define jaskel_warning(fmt, ...) g_warning ("%s: " fmt, G_STRLOC, ##__VA_ARGS__)

/* An error of a foreign domain reaching code that expects only ours. */
#define jaskel_log_uncaught(err)                                                                   \
  g_critical ("file %s: line %d: uncaught error: %s (%s, %d)", __FILE__, __LINE__, (err)->message, \
      g_quark_to_string ((err)->domain), (err)->code)
#define jaskel_log_unexpected(err)                                                                   \
  g_critical ("file %s: line %d: unexpected error: %s (%s, %d)", __FILE__, __LINE__, (err)->message, \
      g_quark_to_string ((err)->domain), (err)->code)

/* Passes an error of the library's domain on; logs and drops any other.
 * Returns TRUE when there was an error. */
gboolean jaskel_propagate (GError **dest, GError *src, const char *file, int line);
#define JASKEL_PROPAGATE(dest, src) jaskel_propagate ((dest), (src), __FILE__, __LINE__)

/* Quotes an identifier for use between backticks: every backtick doubled. */
std::string jaskel_quote_identifier (const char *name);

/* The released result that a query keeps for its next execution: taken
 * (none when there is none), and given back with its reference, which the
 * query keeps only when it holds none yet.  Only the holder of the query's
 * statement (jaskel_query_try_to_steal_stmt()) may take or give back, so
 * that lending the statement alone keeps two threads apart: a result gives
 * itself back before it returns the statement. */
JaskelQueryResult *jaskel_query_take_spare_result (JaskelQuery *self);
void jaskel_query_keep_spare_result (JaskelQuery *self, JaskelQueryResult *result);

/* The connection, for the library's own use: unlike
 * jaskel_database_get_sqlite_db(), it does not start tracing statements on
 * it. */
sqlite3 *jaskel_database_peek_sqlite_db (JaskelDatabase *self);

/* A buffer of at least size bytes for the text or bytes bound to the parameter of
 * the binding index on the query's own statement, for the holder of that
 * statement only.  A buffer changes only when the holder writes it before
 * binding it again, and lives as long as the statement, so SQLite is given
 * it without a copy of its own; a parameter left without a value keeps its
 * last text, as SQLite keeps bindings across a reset. */
gchar *jaskel_query_text_buffer (JaskelQuery *self, gint index, gsize size);

/* Texts and byte arrays up to this long are bound from the query's
 * buffers; longer ones get a copy of their own that SQLite releases, so
 * that a query does not keep the largest value it ever bound. */
#define JASKEL_BUFFERED_TEXT_MAX 1024

/* Drops a result that never left the library, as its last unreference
 * would: no one else ever held it, so nothing can be attached to it, and
 * it goes back to its query at once. */
void jaskel_query_result_drop_unseen (JaskelQueryResult *self);
void jaskel_query_result_discard (JaskelQueryResult *self);

/* Value arrays that only the library holds (a query's bindings until they
 * are handed out) have no listeners, so setting a value skips asking for
 * them.  Every public way out of the library shares the array first. */
void jaskel_value_array_keep_private (JaskelValueArray *self);
JaskelValueArray *jaskel_value_array_share (JaskelValueArray *self);
/* The byte array in the array's own slot at the index, when the array is
 * private (no one outside the library holds it, so no one can hear the
 * slot change) and the slot holds one; otherwise NULL. */
GByteArray *jaskel_value_array_peek_private_byte_array (JaskelValueArray *self, gint index);
/* A query's bindings for its results: no new reference, not shared. */
JaskelValueArray *jaskel_query_peek_bindings (JaskelQuery *self);

/* The own values of a value array that reads through to no other array,
 * with their count; none for an array that does. */
GValue *const *jaskel_value_array_peek_values (JaskelValueArray *self, gint *length);

void jaskel_query_result_acquire_locks (
    JaskelQueryResult *self, JaskelQueryable *queryable, JaskelDatabase *db);
void jaskel_query_result_release_locks (
    JaskelQueryResult *self, JaskelQueryable *queryable, JaskelDatabase *db);

/* Direct entry points of query results, for the record dispatchers: a
 * result of exactly the result type skips the interface look-up. */
/* The type of plain query results, set when its class is made, so before
 * any result exists: a test of an instance against it needs no call. */
extern GType jaskel_query_result_type_id;
#define JASKEL_IS_EXACT_QUERY_RESULT(obj) (G_TYPE_FROM_INSTANCE (obj) == jaskel_query_result_type_id)
gboolean jaskel_query_result_record_next (JaskelRecordSet *rs, GError **error);
gchar *jaskel_query_result_record_fetch_string (JaskelRecord *rec, gint field, GError **error);
gint jaskel_query_result_record_fetch_int (JaskelRecord *rec, gint field, GError **error);
gint64 jaskel_query_result_record_fetch_int64 (JaskelRecord *rec, gint field, GError **error);
gdouble jaskel_query_result_record_fetch_double (JaskelRecord *rec, gint field, GError **error);
guint8 *jaskel_query_result_record_fetch_blob (JaskelRecord *rec, gint field, gint *length, GError **error);
void jaskel_query_result_record_fetch (JaskelRecord *rec, gint field, GValue *result, GError **error);

/* Runs the queue flush shared by databases and transactions.  Called with
 * the queryable lock held. */
void jaskel_queryable_flush_queue_now (GRecMutex *queue_lock, GQueue **queue_ptr, gint *queued);

/* A transaction's resolving statement, queued on its parent.  Unlike other
 * queued queries, one that fails is not kept at the head of the queue to be
 * retried at every later unlock (a savepoint that SQLite already dropped
 * would then hold back everything queued behind it for good): the flush
 * drops it, goes on with the queries behind it, and leaves its error in the
 * outcome attached to it, if any, for the transaction to report. */
typedef struct {
  GError *error;
} JaskelResolveOutcome;
void jaskel_query_mark_resolving (JaskelQuery *query, JaskelResolveOutcome *outcome);
void jaskel_query_forget_resolve_outcome (JaskelQuery *query);

/* Runs the queries queued on a queryable; nothing queued, the common case,
 * costs one read. */
static inline void
jaskel_queryable_flush_queue (GRecMutex *queue_lock, GQueue **queue_ptr, gint *queued)
{
  if (G_UNLIKELY (g_atomic_int_get (queued) != 0))
    jaskel_queryable_flush_queue_now (queue_lock, queue_ptr, queued);
}

void jaskel_table_emit_row_signal (JaskelTable *table, int op, gint64 rowid);
/* Puts every live row of the table on its database's list of rows whose
 * caches are refreshed at the end of the next step. */
void jaskel_table_queue_cache_refresh (JaskelTable *table);
/* Refreshes the cache of every live row of every table object of the
 * database: after a rollback, which SQLite's update hook does not report. */
void jaskel_database_refresh_row_caches (JaskelDatabase *self);

/* Whether a handler of a signal that the object's class or one of its
 * parent classes defines may be connected to the object: FALSE only when
 * none ever was.  Handlers of interface signals are not counted.  Answers
 * without taking GObject's global signal lock: once the object's flags were
 * found readable, from the flag GObject sets for good when such a handler is
 * connected, which sits in the word after the reference count. */
#define JASKEL_OBJECT_HAS_HANDLER_FLAG (1u << 1)
extern volatile gint jaskel_handler_flag_readable;
gboolean jaskel_object_may_have_handlers_slow (gpointer object);

static inline guint
jaskel_object_flags_word (GObject *object)
{
  return (guint) g_atomic_int_get ((const gint *) (&object->ref_count + 1));
}

static inline gboolean
jaskel_object_may_have_handlers (gpointer object)
{
  if (G_LIKELY (g_atomic_int_get (&jaskel_handler_flag_readable) == 1))
    return (jaskel_object_flags_word ((GObject *) object) & JASKEL_OBJECT_HAS_HANDLER_FLAG) != 0;
  return jaskel_object_may_have_handlers_slow (object);
}

/* Whether the object's data (user data, weak references, toggle references,
 * closures watching it) holds any entry besides those under the two keys
 * ignored.  Once the data list was found readable, it is read in place: an
 * array of entries with their count in front, behind a pointer whose low
 * bits GObject uses for flags. */
struct JaskelDataEntry {
  GQuark key;
  gpointer data;
  GDestroyNotify destroy;
};
struct JaskelDataList {
  guint32 len;
  guint32 alloc;
  JaskelDataEntry entries[1];
};
#define JASKEL_DATA_POINTER_BITS ((guintptr) 0x7)
extern volatile gint jaskel_data_list_readable;
gboolean jaskel_object_carries_data_slow (GObject *object, GQuark ignored, GQuark also_ignored);

static inline const JaskelDataList *
jaskel_object_data_list (GObject *object)
{
  return (
      const JaskelDataList *) ((guintptr) g_atomic_pointer_get (&object->qdata) & ~JASKEL_DATA_POINTER_BITS);
}

static inline gboolean
jaskel_object_carries_data (GObject *object, GQuark ignored, GQuark also_ignored)
{
  if (G_LIKELY (g_atomic_int_get (&jaskel_data_list_readable) == 1))
    {
      const JaskelDataList *d = jaskel_object_data_list (object);
      if (d == NULL)
        return FALSE;
      if (d->len > 2)
        return TRUE;
      for (guint32 i = 0; i < d->len; i++)
        if (d->entries[i].key != ignored && d->entries[i].key != also_ignored)
          return TRUE;
      return FALSE;
    }
  return jaskel_object_carries_data_slow (object, ignored, also_ignored);
}

/* A further reference to an object of which the caller holds one, and
 * the release of a reference that is not the object's last.  GObject's
 * own calls do nothing but change the count unless a toggle reference is
 * to be told (of the step between one and two, which only an object
 * carrying data can have: toggle references are kept there) or the last
 * reference goes: otherwise the count is changed directly, which spares
 * their checks of the instance and its flags on the path that every
 * execution of a statement takes. */
static inline gboolean
jaskel_object_count_may_skip_gobject (GObject *object, gint count, gint toggle_step)
{
  return count > toggle_step || (count == toggle_step && !jaskel_object_carries_data (object, 0, 0));
}

static inline gpointer
jaskel_object_ref_held (gpointer object)
{
  gint *count = (gint *) &((GObject *) object)->ref_count;
  gint old = g_atomic_int_get (count);
  if (G_LIKELY (old >= 1 && jaskel_object_count_may_skip_gobject ((GObject *) object, old, 1))
      && __atomic_compare_exchange_n (count, &old, old + 1, FALSE, __ATOMIC_RELAXED, __ATOMIC_RELAXED))
    return object;
  return g_object_ref (object);
}

static inline void
jaskel_object_unref_not_last (gpointer object)
{
  gint *count = (gint *) &((GObject *) object)->ref_count;
  gint old = g_atomic_int_get (count);
  if (G_LIKELY (old >= 2 && jaskel_object_count_may_skip_gobject ((GObject *) object, old, 2))
      && __atomic_compare_exchange_n (count, &old, old - 1, FALSE, __ATOMIC_RELEASE, __ATOMIC_RELAXED))
    return;
  g_object_unref (object);
}

/* Emits a signal that the instance's class defines only when a handler
 * listens: most statements and bindings have no listener, and an emission
 * costs more than the step it reports.  None of the signals emitted this way
 * has a class handler. */
#define JASKEL_EMIT_IF_HEARD(instance, signal_id, detail, ...)                      \
  G_STMT_START                                                                      \
  {                                                                                 \
    if (jaskel_object_may_have_handlers (instance)                                  \
        && g_signal_has_handler_pending ((instance), (signal_id), (detail), FALSE)) \
      g_signal_emit ((instance), (signal_id), (detail), ##__VA_ARGS__);             \
  }                                                                                 \
  G_STMT_END

/* What every step of a statement reads of its database, where query
 * results reach it without a call: the profiling database, if any; 1 once
 * the trace hook is installed; the number of rows whose caches wait to be
 * refreshed after the step. */
struct JaskelDatabaseStepState {
  JaskelProfilingDatabase *profiling;
  gint tracing;
  gint flush_pending;
};
JaskelDatabaseStepState *jaskel_database_get_step_state (JaskelDatabase *self);

/* Installs the trace hook, once. */
void jaskel_database_trace_statements (JaskelDatabase *self);

/* Called before every step of a statement on the connection. */
static inline void
jaskel_database_before_step (JaskelDatabase *self, JaskelDatabaseStepState *state)
{
  if (G_UNLIKELY (!g_atomic_int_get (&state->tracing)) && jaskel_object_may_have_handlers (self))
    jaskel_database_trace_statements (self);
}

#endif
