// Savepoint transactions on a database or on another transaction.
#include "jaskel-private.h"

// Runs work inside an SQLite savepoint. Construction locks the parent and opens the savepoint, and
// a transaction that was created successfully keeps that lock until it is resolved. Queries queued
// on the transaction go into its own queue, which is flushed whenever its own lock is released.
// Commit, rollback, or disposal while still unresolved ends the savepoint, sets the status, gives
// the parent lock back and then emits the resolved signal. The status leaves UNRESOLVED once; a
// later resolve is refused with an error.
struct _JaskelTransaction {
  GObject parent_instance;
  JaskelTransactionStatus status;
  // Strong reference, kept until finalize because dispose may still have to roll back through it.
  JaskelQueryable *parent;
  JaskelRecLock lock;
  // Stays NULL until the first query is queued; each entry holds a reference to its query.
  GQueue *queue;
  GRecMutex queue_lock;
  gint queued;
  // Set when the savepoint could not be opened. In that case the parent lock has already been
  // given back, so nothing may be resolved.
  GError *construct_error;
};

static void jaskel_transaction_queryable_init (JaskelQueryableInterface *iface);

G_DEFINE_TYPE_WITH_CODE (JaskelTransaction, jaskel_transaction, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (JASKEL_TYPE_QUERYABLE, jaskel_transaction_queryable_init))

enum {
  PROP_0,
  PROP_STATUS,
  PROP_PARENT,
  PROP_DATABASE
};
enum {
  SIG_RESOLVED,
  N_SIGNALS
};
static guint signals[N_SIGNALS];

/* The interface calls these for transactions only: no checked casts on
 * the path of every step. */
JASKEL_HOT static void
tr_lock (JaskelQueryable *q)
{
  jaskel_rec_lock_lock (&((JaskelTransaction *) q)->lock);
}

// The flush comes before the unlock, so queued queries are dealt with while the caller still holds
// the transaction. It is called on every unlock, including the inner ones of a nested hold.
JASKEL_HOT static void
tr_unlock (JaskelQueryable *q)
{
  JaskelTransaction *self = (JaskelTransaction *) q;
  jaskel_queryable_flush_queue (&self->queue_lock, &self->queue, &self->queued);
  jaskel_rec_lock_unlock (&self->lock);
}

// Hands out pointers to the lock, queue and counter so that a caller can work on them without
// going through the interface. The pointers lead into the instance and are valid only as long as
// it lives.
gboolean
jaskel_transaction_peek_lock_parts (
    JaskelQueryable *queryable, JaskelQueryableInterface *iface, JaskelQueryableLockParts *parts)
{
  // The function pointers are compared, not the type: an implementation with its own lock or
  // unlock gets FALSE, and parts is left untouched.
  if (iface->lock != tr_lock || iface->unlock != tr_unlock)
    return FALSE;
  JaskelTransaction *self = (JaskelTransaction *) queryable;
  *parts = { &self->lock, &self->queue_lock, &self->queue, &self->queued };
  return TRUE;
}

static void
tr_queue (JaskelQueryable *q, JaskelQuery *query)
{
  JaskelTransaction *self = JASKEL_TRANSACTION (q);
  g_rec_mutex_lock (&self->queue_lock);
  if (self->queue == NULL)
    self->queue = g_queue_new ();
  // The queue takes its own reference, so the caller may drop the query straight away. Queries
  // still waiting at finalize are released there without being run.
  g_queue_push_tail (self->queue, g_object_ref (query));
  g_atomic_int_inc (&self->queued);
  g_rec_mutex_unlock (&self->queue_lock);
}

// Asks the parent, which for a nested transaction asks its own parent, until the database at the
// root answers. The callers here treat the result as a reference they own.
static JaskelDatabase *
tr_get_database (JaskelQueryable *q)
{
  return jaskel_queryable_get_database (JASKEL_TRANSACTION (q)->parent);
}

static void
jaskel_transaction_queryable_init (JaskelQueryableInterface *iface)
{
  iface->lock = tr_lock;
  iface->unlock = tr_unlock;
  iface->queue = tr_queue;
  iface->get_database = tr_get_database;
}

// Builds the statement that opens or ends the savepoint. The name comes from the address of the
// instance, so live transactions never share one and every statement for this transaction names
// the same savepoint. For an instance at 0x5581c0, a NULL verb gives SAVEPOINT 'Jaskel-0x5581c0';
// and RELEASE gives RELEASE SAVEPOINT 'Jaskel-0x5581c0';. The caller frees the string.
static gchar *
resolve_sql (JaskelTransaction *self, const char *verb)
{
  if (verb == NULL)
    return g_strdup_printf ("SAVEPOINT 'Jaskel-0x%" G_GINTPTR_MODIFIER "x';", (guintptr) self);
  return g_strdup_printf ("%s SAVEPOINT 'Jaskel-0x%" G_GINTPTR_MODIFIER "x';", verb, (guintptr) self);
}

static void
set_status (JaskelTransaction *self, JaskelTransactionStatus status)
{
  self->status = status;
  g_object_notify (G_OBJECT (self), "status");
}

// Opens the savepoint as soon as the construct properties are set. A GObject constructor cannot
// return an error, so a failure is parked in construct_error for jaskel_transaction_new to pick
// up.
static void
jaskel_transaction_constructed (GObject *obj)
{
  G_OBJECT_CLASS (jaskel_transaction_parent_class)->constructed (obj);
  JaskelTransaction *self = JASKEL_TRANSACTION (obj);
  if (self->parent == NULL)
    return;
  // On success this hold outlives the function: the matching unlock is in resolve_sync or
  // resolve_async_done. Only the error branch below gives it back here.
  jaskel_queryable_lock (self->parent);
  gchar *sql = resolve_sql (self, NULL);
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (JASKEL_QUERYABLE (self), sql, &err);
  if (q)
    {
      JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
      if (r)
        g_object_unref (r);
      g_object_unref (q);
    }
  g_free (sql);
  if (err)
    {
      if (err->domain == JASKEL_ERROR)
        {
          self->construct_error = g_error_copy (err);
          jaskel_critical ("Unable to create transaction: %s (%d)", err->message, err->code);
        }
      else
        {
          // Errors of other domains are logged and wrapped as JASKEL_ERROR_UNKNOWN, so that
          // callers of jaskel_transaction_new meet a single error domain.
          jaskel_log_uncaught (err);
          self->construct_error = g_error_new_literal (JASKEL_ERROR, JASKEL_ERROR_UNKNOWN, err->message);
        }
      g_error_free (err);
      jaskel_queryable_unlock (self->parent);
    }
}

/* Runs one statement on the parent and forgets its outcome. */
static void
run_ignoring_errors (JaskelQueryable *parent, const gchar *sql)
{
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (parent, sql, &err);
  if (q)
    {
      JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
      if (r)
        g_object_unref (r);
      g_object_unref (q);
    }
  g_clear_error (&err);
}

/* SQLite tells no one what a rollback undid: the caches of the rows are
 * read again, and announce the fields that went back. */
static void
refresh_row_caches (JaskelTransaction *self)
{
  JaskelDatabase *db = jaskel_queryable_get_database (self->parent);
  if (db != NULL)
    {
      jaskel_database_refresh_row_caches (db);
      g_object_unref (db);
    }
}

// Resolves on the calling thread by queueing the statements on the parent and flushing them with
// an unlock. If a statement cannot even be prepared, it returns early with the status still
// UNRESOLVED and the parent still locked, so the transaction can be resolved again later.
static void
resolve_sync (JaskelTransaction *self, gboolean commit, GError **error)
{
  if (self->status != JASKEL_TRANSACTION_STATUS_UNRESOLVED)
    {
      g_set_error_literal (error, JASKEL_ERROR, JASKEL_ERROR_TRANSACTION,
          "Refusing to resolve an already resolved transaction.");
      return;
    }
  gchar *sql = resolve_sql (self, commit ? "RELEASE" : "ROLLBACK TRANSACTION TO");
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (self->parent, sql, &err);
  g_free (sql);
  if (JASKEL_PROPAGATE (error, err))
    return;
  /* Rolling back to a savepoint keeps it open; releasing it too closes
   * the transaction, so that later work on the parent is committed. */
  JaskelQuery *release = NULL;
  if (!commit)
    {
      gchar *rsql = resolve_sql (self, "RELEASE");
      // Both statements are prepared before either is queued; a failure here therefore leaves the
      // savepoint exactly as it was.
      release = jaskel_query_new (self->parent, rsql, &err);
      g_free (rsql);
      if (JASKEL_PROPAGATE (error, err))
        {
          g_object_unref (q);
          return;
        }
    }
  /* The parent is held once more across the flush that runs the resolving
   * statements, so that a commit that SQLite refused (a deferred
   * constraint, or a savepoint that an error already rolled back) is undone
   * before anyone else can use the parent. */
  JaskelResolveOutcome outcome = { NULL };
  // Both queries report into one outcome that lives on this stack frame, which is why each link
  // has to be cut before the function returns.
  jaskel_query_mark_resolving (q, &outcome);
  if (release)
    jaskel_query_mark_resolving (release, &outcome);
  // The hold count on the parent goes from one, taken at construction, to two. The first unlock
  // below triggers the flush and leaves one, and the last unlock ends the hold.
  jaskel_queryable_lock (self->parent);
  jaskel_queryable_queue (self->parent, q);
  if (release)
    jaskel_queryable_queue (self->parent, release);
  JaskelTransactionStatus st
      = commit ? JASKEL_TRANSACTION_STATUS_COMMITTED : JASKEL_TRANSACTION_STATUS_ROLLED_BACK;
  set_status (self, st);
  jaskel_queryable_unlock (self->parent);
  /* The flush runs the resolving statements even behind a failed query of
   * someone else; should one still wait in the queue, its outcome has no
   * one to go to by the time it runs. */
  jaskel_query_forget_resolve_outcome (q);
  g_object_unref (q);
  if (release)
    {
      jaskel_query_forget_resolve_outcome (release);
      g_object_unref (release);
    }
  // A refused commit leaves the savepoint open, so it is rolled back and released here. Watchers
  // of the status then see two notifications, COMMITTED followed by ROLLED_BACK. The original
  // error is still the one reported.
  if (outcome.error != NULL && commit)
    {
      gchar *undo = resolve_sql (self, "ROLLBACK TRANSACTION TO");
      run_ignoring_errors (self->parent, undo);
      g_free (undo);
      gchar *rsql = resolve_sql (self, "RELEASE");
      run_ignoring_errors (self->parent, rsql);
      g_free (rsql);
      st = JASKEL_TRANSACTION_STATUS_ROLLED_BACK;
      set_status (self, st);
    }
  // Done while the parent is still held, so the rows are read again before the hold from
  // construction ends.
  if (st == JASKEL_TRANSACTION_STATUS_ROLLED_BACK)
    refresh_row_caches (self);
  jaskel_queryable_unlock (self->parent);
  // Emitted after the last unlock, so handlers run without this transaction's hold on the parent.
  // They receive the final status, which after a refused commit is ROLLED_BACK.
  g_signal_emit (self, signals[SIG_RESOLVED], 0, st);
  // Ownership of the error passes to the caller; with a NULL error location it is freed.
  if (outcome.error != NULL)
    g_propagate_error (error, outcome.error);
}

// Rolls back a transaction that is dropped without being resolved; otherwise its savepoint would
// stay open and the parent locked. Dispose can run more than once, and after a completed rollback
// the status check turns the next run into a no-op. There is no caller to take an error, so it is
// logged.
static void
jaskel_transaction_dispose (GObject *obj)
{
  JaskelTransaction *self = JASKEL_TRANSACTION (obj);
  if (self->parent != NULL && self->construct_error == NULL
      && self->status == JASKEL_TRANSACTION_STATUS_UNRESOLVED)
    {
      GError *err = NULL;
      resolve_sync (self, FALSE, &err);
      if (err)
        {
          jaskel_log_uncaught (err);
          g_error_free (err);
        }
    }
  G_OBJECT_CLASS (jaskel_transaction_parent_class)->dispose (obj);
}

static void
jaskel_transaction_finalize (GObject *obj)
{
  JaskelTransaction *self = JASKEL_TRANSACTION (obj);
  if (self->parent)
    g_object_unref (self->parent);
  jaskel_rec_lock_clear (&self->lock);
  if (self->queue)
    g_queue_free_full (self->queue, g_object_unref);
  g_rec_mutex_clear (&self->queue_lock);
  if (self->construct_error)
    g_error_free (self->construct_error);
  G_OBJECT_CLASS (jaskel_transaction_parent_class)->finalize (obj);
}

static void
jaskel_transaction_get_property (GObject *obj, guint id, GValue *value, GParamSpec *pspec)
{
  JaskelTransaction *self = JASKEL_TRANSACTION (obj);
  switch (id)
    {
    case PROP_STATUS:
      g_value_set_enum (value, self->status);
      break;
    case PROP_PARENT:
      g_value_set_object (value, self->parent);
      break;
    case PROP_DATABASE:
      // The database getter returns a reference that is handed over to the value, whereas the
      // parent above is borrowed and the value takes its own.
      g_value_take_object (value, self->parent ? jaskel_queryable_get_database (self->parent) : NULL);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
    }
}

static void
jaskel_transaction_set_property (GObject *obj, guint id, const GValue *value, GParamSpec *pspec)
{
  JaskelTransaction *self = JASKEL_TRANSACTION (obj);
  switch (id)
    {
    case PROP_PARENT:
      // The property is construct-only, so this runs once and there is no earlier parent to
      // release.
      self->parent = (JaskelQueryable *) g_value_dup_object (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
    }
}

// Runs before the construct properties are set, so both locks are ready by the time the
// constructed handler runs its first query.
static void
jaskel_transaction_init (JaskelTransaction *self)
{
  jaskel_rec_lock_init (&self->lock);
  g_rec_mutex_init (&self->queue_lock);
}

static void
jaskel_transaction_class_init (JaskelTransactionClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->constructed = jaskel_transaction_constructed;
  oc->dispose = jaskel_transaction_dispose;
  oc->finalize = jaskel_transaction_finalize;
  oc->get_property = jaskel_transaction_get_property;
  oc->set_property = jaskel_transaction_set_property;
  g_object_class_install_property (oc, PROP_STATUS,
      g_param_spec_enum ("status", NULL, NULL, JASKEL_TYPE_TRANSACTION_STATUS,
          JASKEL_TRANSACTION_STATUS_UNRESOLVED, (GParamFlags) (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (oc, PROP_PARENT,
      g_param_spec_object ("parent", NULL, NULL, JASKEL_TYPE_QUERYABLE,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
  g_object_class_override_property (oc, PROP_DATABASE, "database");
  signals[SIG_RESOLVED] = g_signal_new ("resolved", JASKEL_TYPE_TRANSACTION, G_SIGNAL_RUN_LAST, 0, NULL, NULL,
      NULL, G_TYPE_NONE, 1, JASKEL_TYPE_TRANSACTION_STATUS);
}

// Creates the transaction and opens its savepoint, returning a new reference, or NULL with the
// error set. On success the caller holds the parent lock through the transaction and should
// resolve it promptly.
JaskelTransaction *
jaskel_transaction_new (JaskelQueryable *parent, GError **error)
{
  g_return_val_if_fail (parent != NULL, NULL);
  JaskelTransaction *self
      = (JaskelTransaction *) g_object_new (JASKEL_TYPE_TRANSACTION, "parent", parent, NULL);
  if (self->construct_error)
    {
      // A copy is passed on because finalize frees the stored error.
      g_propagate_error (error, g_error_copy (self->construct_error));
      g_object_unref (self);
      return NULL;
    }
  return self;
}

void
jaskel_transaction_commit (JaskelTransaction *self, GError **error)
{
  g_return_if_fail (self != NULL);
  resolve_sync (self, TRUE, error);
}

void
jaskel_transaction_rollback (JaskelTransaction *self, GError **error)
{
  g_return_if_fail (self != NULL);
  resolve_sync (self, FALSE, error);
}

/* Asynchronous resolve: the resolving statement runs on a worker thread. */
struct ResolveData {
  // Borrowed: the task keeps the transaction alive as its source object.
  JaskelTransaction *self;
  gboolean commit;
  JaskelQuery *query;
};

static void
resolve_data_free (gpointer p)
{
  ResolveData *d = (ResolveData *) p;
  if (d->query)
    g_object_unref (d->query);
  g_free (d);
}

// Finishes an asynchronous resolve. If the statement failed, the status stays UNRESOLVED and the
// parent stays locked, so the transaction can still be resolved or is rolled back on disposal. On
// success the order is that of resolve_sync: status, unlock, signal, and then the task result.
static void
resolve_async_done (GObject *source, GAsyncResult *res, gpointer data)
{
  GTask *task = G_TASK (data);
  ResolveData *d = (ResolveData *) g_task_get_task_data (task);
  GError *err = NULL;
  JaskelQueryResult *r = jaskel_query_execute_finish (JASKEL_QUERY (source), res, &err);
  if (r)
    g_object_unref (r);
  if (err)
    {
      g_task_return_error (task, err);
    }
  else
    {
      JaskelTransaction *self = d->self;
      if (!d->commit)
        {
          refresh_row_caches (self);
          gchar *rsql = resolve_sql (self, "RELEASE");
          // Rolling back to a savepoint leaves it open, so it has to be released before the
          // transaction counts as rolled back.
          JaskelQueryResult *rr = jaskel_queryable_execute (JASKEL_QUERYABLE (self), rsql, &err, NULL);
          g_free (rsql);
          if (rr)
            g_object_unref (rr);
          if (err)
            {
              g_task_return_error (task, err);
              g_object_unref (task);
              return;
            }
        }
      JaskelTransactionStatus st
          = d->commit ? JASKEL_TRANSACTION_STATUS_COMMITTED : JASKEL_TRANSACTION_STATUS_ROLLED_BACK;
      set_status (self, st);
      jaskel_queryable_unlock (self->parent);
      g_signal_emit (self, signals[SIG_RESOLVED], 0, st);
      g_task_return_boolean (task, TRUE);
    }
  g_object_unref (task);
}

// Starts the resolving statement on the transaction itself, not through the parent's queue. An
// already resolved transaction or a failed prepare is reported through the task, so the callback
// still gets its answer.
static void
resolve_async (
    JaskelTransaction *self, gboolean commit, GAsyncReadyCallback callback, gpointer user_data, gpointer tag)
{
  GTask *task = g_task_new (self, NULL, callback, user_data);
  g_task_set_source_tag (task, tag);
  ResolveData *d = g_new0 (ResolveData, 1);
  d->self = self;
  d->commit = commit;
  g_task_set_task_data (task, d, resolve_data_free);
  if (self->status != JASKEL_TRANSACTION_STATUS_UNRESOLVED)
    {
      g_task_return_new_error (task, JASKEL_ERROR, JASKEL_ERROR_TRANSACTION,
          "Refusing to resolve an already resolved transaction.");
      g_object_unref (task);
      return;
    }
  gchar *sql = resolve_sql (self, commit ? "RELEASE" : "ROLLBACK TRANSACTION TO");
  GError *err = NULL;
  d->query = jaskel_query_new (JASKEL_QUERYABLE (self), sql, &err);
  g_free (sql);
  if (err)
    {
      g_task_return_error (task, err);
      g_object_unref (task);
      return;
    }
  // The local reference to the task travels as user data and is dropped at the end of
  // resolve_async_done.
  jaskel_query_execute_async (d->query, NULL, resolve_async_done, task);
}

void
jaskel_transaction_commit_async (JaskelTransaction *self, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (self->parent != NULL);
  resolve_async (self, TRUE, callback, user_data, (gpointer) jaskel_transaction_commit_async);
}

void
jaskel_transaction_commit_finish (JaskelTransaction *self, GAsyncResult *result, GError **error)
{
  (void) self;
  // The boolean is discarded: success or failure reaches the caller through the error alone.
  g_task_propagate_boolean (G_TASK (result), error);
}

void
jaskel_transaction_rollback_async (JaskelTransaction *self, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (self->parent != NULL);
  resolve_async (self, FALSE, callback, user_data, (gpointer) jaskel_transaction_rollback_async);
}

void
jaskel_transaction_rollback_finish (JaskelTransaction *self, GAsyncResult *result, GError **error)
{
  (void) self;
  g_task_propagate_boolean (G_TASK (result), error);
}

JaskelTransactionStatus
jaskel_transaction_get_status (JaskelTransaction *self)
{
  g_return_val_if_fail (self != NULL, JASKEL_TRANSACTION_STATUS_UNRESOLVED);
  return self->status;
}
// The returned parent is borrowed; callers that keep it take their own reference.
JaskelQueryable *
jaskel_transaction_get_parent (JaskelTransaction *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->parent;
}
