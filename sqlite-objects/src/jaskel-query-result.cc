// Query results: binding, stepping (here or on a worker thread) and
// reading the current row.
#include "jaskel-private.h"

struct QueryResultPriv {
  JaskelQuery *query;
  JaskelValueArray *bindings;
  JaskelQueryable *queryable;
  JaskelQueryableInterface *qiface;
  /* The queryable's lock, when it is a database's or a transaction's,
   * taken without the interface's calls; else no lock. */
  JaskelQueryableLockParts direct;
  JaskelDatabase *db;
  JaskelDatabaseStepState *db_state;
  sqlite3_stmt *stmt;
  gboolean own_stmt;
  int prepare_rc;
  gint64 elapsed_us;
  gboolean finished;
  gint field_count;
  GHashTable *field_index;
  /* Released and handed out again by its query. */
  gboolean recycled;
  /* Still inside its constructor: no one outside the library has seen the
   * result, so no handler can listen to its row signal or notifications. */
  gboolean unseen;
  /* The library holds the result's notifications back (see
   * hold_notifications()). */
  gboolean held;
  /* The query holds the result through a toggle reference (see
   * result_toggled()). */
  gboolean toggled;
  /* Inside result_toggled(), which a handler of "query-executed" that
   * takes and drops the result enters again. */
  gboolean releasing;
};

typedef QueryResultPriv JaskelQueryResultPrivate;
static void jaskel_query_result_record_init (JaskelRecordInterface *iface);
static void jaskel_query_result_record_set_init (JaskelRecordSetInterface *iface);
#define query_result_next jaskel_query_result_record_next
#define qr_fetch jaskel_query_result_record_fetch
#define qr_fetch_double jaskel_query_result_record_fetch_double
#define qr_fetch_int64 jaskel_query_result_record_fetch_int64
#define qr_fetch_int jaskel_query_result_record_fetch_int
#define qr_fetch_string jaskel_query_result_record_fetch_string
#define qr_fetch_blob jaskel_query_result_record_fetch_blob

G_DEFINE_TYPE_WITH_CODE (JaskelQueryResult, jaskel_query_result, G_TYPE_OBJECT,
    G_ADD_PRIVATE (JaskelQueryResult)
        G_IMPLEMENT_INTERFACE (JASKEL_TYPE_RECORD, jaskel_query_result_record_init)
            G_IMPLEMENT_INTERFACE (JASKEL_TYPE_RECORD_SET, jaskel_query_result_record_set_init))

#define QR_PRIV(o) ((QueryResultPriv *) jaskel_query_result_get_instance_private ((JaskelQueryResult *) (o)))

enum {
  PROP_0,
  PROP_QUERY,
  PROP_BINDINGS,
  PROP_FULL_SCAN_STEPS,
  PROP_SORT_OPERATIONS,
  PROP_EXECUTION_TIME,
  PROP_FINISHED,
  PROP_FIELD_COUNT
};
enum {
  SIG_RECEIVED_ROW,
  N_SIGNALS
};
static guint signals[N_SIGNALS];
static guint query_executed_signal;
GType jaskel_query_result_type_id;
static GParamSpec *finished_pspec;
static GParamSpec *query_pspec;
static GParamSpec *bindings_pspec;

/* The plain result type, without a call once its class exists. */
JASKEL_HOT static inline GType
plain_type (void)
{
  return G_LIKELY (jaskel_query_result_type_id != 0) ? jaskel_query_result_type_id
                                                     : jaskel_query_result_get_type ();
}

/* ---- Locks ---- */

/* The queryable's lock and the database's step bracket: a database's or a
 * transaction's lock directly, any other through the queryable's interface
 * looked up once at construction. */
JASKEL_HOT static inline void
lock_for_step (QueryResultPriv *p)
{
  if (G_LIKELY (p->direct.lock != NULL))
    jaskel_rec_lock_lock (p->direct.lock);
  else
    p->qiface->lock (p->queryable);
  jaskel_database_step_lock (p->db);
}

JASKEL_HOT static inline void
unlock_after_step (QueryResultPriv *p)
{
  /* The step bracket's end has nothing to do unless rows wait for their
   * caches to be refreshed. */
  if (G_UNLIKELY (g_atomic_int_get (&p->db_state->flush_pending) != 0))
    jaskel_database_step_unlock (p->db);
  if (G_LIKELY (p->direct.lock != NULL))
    {
      jaskel_queryable_flush_queue (p->direct.queue_lock, p->direct.queue, p->direct.queued);
      jaskel_rec_lock_unlock (p->direct.lock);
    }
  else
    {
      p->qiface->unlock (p->queryable);
    }
}

JASKEL_HOT JASKEL_INLINE static gboolean step (JaskelQueryResult *self, QueryResultPriv *p, GError **error);

/* ---- Construction ---- */

/* GObject holds an object's notifications back while its last reference
 * goes, and making the holding place for them and taking it down again is
 * most of the cost of releasing a result.  A result that goes back to its
 * query for reuse is therefore kept holding them for good while nothing was
 * ever connected to it: GObject drops a notification that no handler can
 * hear, held back or not, so nothing is lost.  Once a handler was
 * connected, the hold is given up before the result notifies ("finished",
 * the one property that changes after construction), and when it is
 * released; a notification that someone else makes of the result meanwhile
 * waits for either. */
JASKEL_HOT static void
hold_notifications (JaskelQueryResult *self, QueryResultPriv *p)
{
  if (!p->held && !jaskel_object_may_have_handlers (self))
    {
      g_object_freeze_notify ((GObject *) self);
      p->held = TRUE;
    }
}

static void
stop_holding_notifications_if_heard (JaskelQueryResult *self, QueryResultPriv *p)
{
  if (p->held && jaskel_object_may_have_handlers (self))
    {
      p->held = FALSE;
      g_object_thaw_notify ((GObject *) self);
    }
}

/* The first setting up of a result: the queryable and database of its
 * query, which a reused result still holds. */
G_GNUC_NO_INLINE static void
take_queryable (QueryResultPriv *p)
{
  p->queryable = (JaskelQueryable *) g_object_ref (jaskel_query_get_queryable (p->query));
  p->qiface = JASKEL_QUERYABLE_GET_IFACE (p->queryable);
  if (!jaskel_database_peek_lock_parts (p->queryable, p->qiface, &p->direct)
      && !jaskel_transaction_peek_lock_parts (p->queryable, p->qiface, &p->direct))
    p->direct = {};
  p->db = jaskel_queryable_get_database (p->queryable);
  p->db_state = jaskel_database_get_step_state (p->db);
}

/* A statement of the result's own, for when another result holds the
 * query's. */
G_GNUC_NO_INLINE static void
prepare_own_statement (QueryResultPriv *p)
{
  const gchar *sql = jaskel_query_get_sql (p->query);
  p->own_stmt = TRUE;
  p->stmt = NULL;
  if (sql != NULL)
    p->prepare_rc = sqlite3_prepare_v2 (jaskel_database_peek_sqlite_db (p->db), sql, -1, &p->stmt, NULL);
  if (p->prepare_rc != SQLITE_OK && p->stmt)
    {
      sqlite3_finalize (p->stmt);
      p->stmt = NULL;
    }
}

/* The query's bindings, for a new result or a reused one whose last
 * bindings are no longer the query's (it was prepared again since). */
G_GNUC_NO_INLINE static void
take_query_bindings (QueryResultPriv *p, JaskelValueArray *query_bindings)
{
  if (p->bindings)
    g_object_unref (p->bindings);
  p->bindings = query_bindings ? (JaskelValueArray *) g_object_ref (query_bindings) : NULL;
}

/* The values' own text and bytes are not lent to SQLite: a slot emptied
 * later (auto-clear) or set again while the statement still runs must not
 * leave the statement pointing at freed or changed memory.  The query's
 * statement is given a copy in the query's buffers; any other statement,
 * or a long text, a copy of its own, made here and released by SQLite with
 * g_free when it is done with it, which costs a fraction of SQLite copying
 * it itself (SQLITE_TRANSIENT). */
static inline void *
copy_for_sqlite (const void *data, size_t size)
{
  void *copy = g_malloc (size);
  memcpy (copy, data, size);
  return copy;
}

/* The values bound less often than numbers and text, and the empty slot,
 * at the binding index I of P's statement. */
G_GNUC_NO_INLINE static void
bind_other (QueryResultPriv *p, gint i, const GValue *v)
{
  sqlite3_stmt *stmt = p->stmt;
  const int number = i + 1;
  if (v == NULL)
    {
      jaskel_critical ("Incomplete bindings");
      return;
    }
  GType t = G_VALUE_TYPE (v);
  if (t == G_TYPE_FLOAT)
    sqlite3_bind_double (stmt, number, v->data[0].v_float);
  else if (t == G_TYPE_POINTER)
    sqlite3_bind_null (stmt, number);
  else if (t == G_TYPE_BYTE_ARRAY)
    {
      GByteArray *a = (GByteArray *) v->data[0].v_pointer;
      if (a == NULL || a->len == 0)
        {
          sqlite3_bind_zeroblob (stmt, number, 0);
        }
      else if (!p->own_stmt && a->len < JASKEL_BUFFERED_TEXT_MAX)
        {
          gchar *buffer = jaskel_query_text_buffer (p->query, i, a->len);
          memcpy (buffer, a->data, a->len);
          sqlite3_bind_blob (stmt, number, buffer, (int) a->len, SQLITE_STATIC);
        }
      else
        {
          sqlite3_bind_blob (stmt, number, copy_for_sqlite (a->data, a->len), (int) a->len, g_free);
        }
    }
}

/* Takes the statement (the query's, when it lent it: stmt, else a copy of
 * our own) and binds the values: the construction of every result,
 * whichever way it was made. */
JASKEL_HOT JASKEL_INLINE static void
jaskel_query_result_setup (GObject *obj, sqlite3_stmt *stmt)
{
  QueryResultPriv *p = QR_PRIV (obj);
  if (G_UNLIKELY (p->queryable == NULL))
    take_queryable (p);
  if (G_LIKELY (stmt != NULL))
    {
      p->stmt = stmt;
      p->own_stmt = FALSE;
    }
  else
    {
      prepare_own_statement (p);
    }
  p->field_count = p->stmt ? sqlite3_column_count (p->stmt) : 0;
  /* A reused result keeps the bindings of its last execution, which are
   * the query's unless the query was prepared again since. */
  JaskelValueArray *query_bindings = jaskel_query_peek_bindings (p->query);
  if (G_UNLIKELY (p->bindings != query_bindings) && (p->recycled || p->bindings == NULL))
    take_query_bindings (p, query_bindings);
  p->recycled = FALSE;
  if (p->stmt == NULL || p->bindings == NULL)
    return;
  gint n = 0;
  GValue *const *values = jaskel_value_array_peek_values (p->bindings, &n);
  for (gint i = 0; i < n; i++)
    {
      const GValue *v = values ? values[i] : jaskel_value_array_get (p->bindings, i);
      /* The type is checked here, so the value is read from its data
     * directly, without the accessors' checks of it. */
      GType t = v ? G_VALUE_TYPE (v) : G_TYPE_INVALID;
      if (t == G_TYPE_INT64)
        sqlite3_bind_int64 (p->stmt, i + 1, v->data[0].v_int64);
      else if (t == G_TYPE_STRING)
        {
          const gchar *text = (const gchar *) v->data[0].v_pointer;
          if (text == NULL)
            {
              sqlite3_bind_null (p->stmt, i + 1);
            }
          else
            {
              size_t length = strlen (text);
              if (G_LIKELY (!p->own_stmt && length < JASKEL_BUFFERED_TEXT_MAX))
                {
                  gchar *buffer = jaskel_query_text_buffer (p->query, i, length + 1);
                  memcpy (buffer, text, length + 1);
                  sqlite3_bind_text (p->stmt, i + 1, buffer, (int) length, SQLITE_STATIC);
                }
              else
                {
                  sqlite3_bind_text (p->stmt, i + 1, (const char *) copy_for_sqlite (text, length + 1),
                      (int) length, g_free);
                }
            }
        }
      else if (t == G_TYPE_INT)
        sqlite3_bind_int (p->stmt, i + 1, v->data[0].v_int);
      else if (t == G_TYPE_DOUBLE)
        sqlite3_bind_double (p->stmt, i + 1, v->data[0].v_double);
      else
        bind_other (p, i, v);
    }
}

static void
jaskel_query_result_constructed (GObject *obj)
{
  G_OBJECT_CLASS (jaskel_query_result_parent_class)->constructed (obj);
  QueryResultPriv *p = QR_PRIV (obj);
  if (p->query != NULL && p->queryable == NULL)
    jaskel_query_result_setup (obj, jaskel_query_try_to_steal_stmt (p->query));
}

static void
jaskel_query_result_init (JaskelQueryResult *self)
{
  (void) self;
}

/* The end of one execution: tells the queryable, records the profile,
 * resets the statement and finalizes it if it is a private copy.  Returns
 * the query, whose reference the caller now owns; *lent tells whether the
 * statement was the query's, which the caller gives back (after it made
 * the result the query's spare, if it is to be one). */
JASKEL_HOT JASKEL_INLINE static JaskelQuery *
jaskel_query_result_release_query (JaskelQueryResult *self, gboolean *lent)
{
  QueryResultPriv *p = QR_PRIV (self);
  JaskelQuery *query = p->query;
  /* An interface signal: only GObject knows whether anyone listens. */
  if (g_signal_has_handler_pending (p->queryable, query_executed_signal, 0, FALSE))
    g_signal_emit (p->queryable, query_executed_signal, 0, query);
  JaskelProfilingDatabase *prof = p->db_state->profiling;
  if (prof != NULL)
    jaskel_profiling_database_insert (prof, self);
  if (p->stmt)
    sqlite3_reset (p->stmt);
  if (jaskel_query_get_auto_clear (query))
    jaskel_query_clear (query);
  if (p->own_stmt && p->stmt)
    sqlite3_finalize (p->stmt);
  *lent = !p->own_stmt;
  p->query = NULL;
  p->stmt = NULL;
  return query;
}

/* Forgets one execution's state, keeping the queryable and database that
 * every result of the same query shares. */
JASKEL_HOT static void
jaskel_query_result_clear_execution (QueryResultPriv *p)
{
  if (p->field_index)
    {
      g_hash_table_unref (p->field_index);
      p->field_index = NULL;
    }
  p->own_stmt = FALSE;
  p->prepare_rc = SQLITE_OK;
  p->elapsed_us = 0;
  p->finished = FALSE;
  p->field_count = 0;
}

/* Makes a released result the query's spare, with the reference given,
 * and gives the query's statement back. */
JASKEL_HOT static void
become_spare (QueryResultPriv *p, JaskelQuery *query, JaskelQueryResult *reference)
{
  jaskel_query_result_clear_execution (p);
  p->recycled = TRUE;
  jaskel_query_keep_spare_result (query, reference);
  jaskel_query_return_stmt (query);
}

/* The entries GObject keeps in an object's data while it holds back
 * notifications and for toggle references. */
static GQuark notify_queue_quark;
static GQuark toggle_refs_quark;

static void result_toggled (gpointer data, GObject *obj, gboolean is_last_ref);

/* Gives up the toggle reference, which makes the result an ordinary object,
 * finalized once its last reference goes (possibly at once: the result
 * must not be touched after this). */
static void
stop_toggling (JaskelQueryResult *self, QueryResultPriv *p)
{
  if (p->toggled)
    {
      p->toggled = FALSE;
      g_object_remove_toggle_ref ((GObject *) self, result_toggled, NULL);
    }
  else
    {
      g_object_unref (self);
    }
}

/* Executing a prepared query over and over is the library's hot path, and
 * making and destroying an object costs more than the step it wraps, as
 * does GObject's own path for an object's last reference.  So the query
 * holds each plain result it makes through a toggle reference: when the
 * last reference of everyone else goes, the result finishes its execution
 * as disposal would, drops its signal handlers like any disposed object,
 * and goes back to its query, which hands it out again on its next
 * execution, giving the caller the reference directly.  A result that
 * carries data of any kind (user data, weak references or locations) is
 * let go instead, and disposed and finalized as usual. */
JASKEL_HOT static void
result_toggled (gpointer data, GObject *obj, gboolean is_last_ref)
{
  (void) data;
  JaskelQueryResult *self = (JaskelQueryResult *) obj;
  QueryResultPriv *p = QR_PRIV (obj);
  if (!is_last_ref || p->releasing || p->recycled)
    return;
  /* Released already (by g_object_run_dispose() among others), or
   * reachable from elsewhere through a weak location: GObject's own path
   * finishes it. */
  if (p->query == NULL || jaskel_object_carries_data (obj, notify_queue_quark, toggle_refs_quark))
    {
      stop_toggling (self, p);
      return;
    }
  /* Until the result is the query's spare or let go: what runs meanwhile
   * (handlers of "query-executed", giving up the hold of notifications)
   * may take and drop a reference to it. */
  p->releasing = TRUE;
  gboolean lent;
  JaskelQuery *query = jaskel_query_result_release_query (self, &lent);
  if (lent && g_atomic_int_get (&obj->ref_count) == 1
      && g_atomic_int_get (&((GObject *) query)->ref_count) > 1)
    {
      if (jaskel_object_may_have_handlers (obj))
        {
          stop_holding_notifications_if_heard (self, p);
          g_signal_handlers_destroy (obj);
        }
      p->releasing = FALSE;
      become_spare (p, query, self);
    }
  else
    {
      if (lent)
        jaskel_query_return_stmt (query);
      p->releasing = FALSE;
      stop_toggling (self, p);
    }
  jaskel_object_unref_not_last (query);
}

/* Drops a spare result of a query. */
void
jaskel_query_result_discard (JaskelQueryResult *self)
{
  stop_toggling (self, QR_PRIV (self));
}

JASKEL_HOT static void
jaskel_query_result_dispose (GObject *obj)
{
  QueryResultPriv *p = QR_PRIV (obj);
  if (p->query != NULL && g_atomic_int_get (&obj->ref_count) == 1)
    {
      gboolean lent;
      JaskelQuery *query = jaskel_query_result_release_query ((JaskelQueryResult *) obj, &lent);
      if (lent)
        jaskel_query_return_stmt (query);
      g_object_unref (query);
    }
  ((GObjectClass *) jaskel_query_result_parent_class)->dispose (obj);
}

/* Drops the reference of a result that no one else has seen: with only
 * the query's toggle reference besides, the reference is given back as
 * directly as it was handed out. */
JASKEL_HOT void
jaskel_query_result_drop_unseen (JaskelQueryResult *self)
{
  GObject *obj = (GObject *) self;
  QueryResultPriv *p = QR_PRIV (self);
  if (p->query == NULL || !p->toggled || g_atomic_int_get (&obj->ref_count) != 2)
    {
      g_object_unref (self);
      return;
    }
  gboolean lent;
  JaskelQuery *query = jaskel_query_result_release_query (self, &lent);
  if (lent && g_atomic_int_get (&obj->ref_count) == 2
      && g_atomic_int_get (&((GObject *) query)->ref_count) > 1)
    {
      /* Before the result is the query's spare again, which another thread
     * may take at once (giving the statement back publishes the store). */
      __atomic_store_n ((gint *) &obj->ref_count, 1, __ATOMIC_RELAXED);
      become_spare (p, query, self);
    }
  else
    {
      if (lent)
        jaskel_query_return_stmt (query);
      g_object_unref (self);
    }
  jaskel_object_unref_not_last (query);
}

static void
jaskel_query_result_finalize (GObject *obj)
{
  JaskelQueryResult *self = JASKEL_QUERY_RESULT (obj);
  QueryResultPriv *p = QR_PRIV (obj);
  if (p->query != NULL)
    {
      gboolean lent;
      JaskelQuery *query = jaskel_query_result_release_query (self, &lent);
      if (lent)
        jaskel_query_return_stmt (query);
      g_object_unref (query);
    }
  jaskel_query_result_clear_execution (p);
  if (p->bindings)
    g_object_unref (p->bindings);
  if (p->queryable)
    g_object_unref (p->queryable);
  if (p->db)
    g_object_unref (p->db);
  G_OBJECT_CLASS (jaskel_query_result_parent_class)->finalize (obj);
}

static void
jaskel_query_result_get_property (GObject *obj, guint id, GValue *value, GParamSpec *pspec)
{
  JaskelQueryResult *self = JASKEL_QUERY_RESULT (obj);
  QueryResultPriv *p = QR_PRIV (obj);
  switch (id)
    {
    case PROP_QUERY:
      g_value_set_object (value, p->query);
      break;
    case PROP_BINDINGS:
      g_value_set_object (value, jaskel_value_array_share (p->bindings));
      break;
    case PROP_FULL_SCAN_STEPS:
      g_value_set_int (value, jaskel_query_result_get_full_scan_steps (self));
      break;
    case PROP_SORT_OPERATIONS:
      g_value_set_int (value, jaskel_query_result_get_sort_operations (self));
      break;
    case PROP_EXECUTION_TIME:
      g_value_set_double (value, jaskel_query_result_get_execution_time (self));
      break;
    case PROP_FINISHED:
      g_value_set_boolean (value, p->finished);
      break;
    case PROP_FIELD_COUNT:
      g_value_set_int (value, p->field_count);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
    }
}

static void
jaskel_query_result_set_query (JaskelQueryResult *self, JaskelQuery *query)
{
  QueryResultPriv *p = QR_PRIV (self);
  if (p->query == query)
    return;
  if (query)
    g_object_ref (query);
  if (p->query)
    g_object_unref (p->query);
  p->query = query;
  g_object_notify_by_pspec ((GObject *) self, query_pspec);
}

static void
jaskel_query_result_set_bindings (JaskelQueryResult *self, JaskelValueArray *bindings)
{
  QueryResultPriv *p = QR_PRIV (self);
  if (p->bindings == bindings)
    return;
  if (bindings)
    g_object_ref (bindings);
  if (p->bindings)
    g_object_unref (p->bindings);
  p->bindings = bindings;
  g_object_notify_by_pspec ((GObject *) self, bindings_pspec);
}

static void
jaskel_query_result_set_property (GObject *obj, guint id, const GValue *value, GParamSpec *pspec)
{
  switch (id)
    {
    case PROP_QUERY:
      jaskel_query_result_set_query ((JaskelQueryResult *) obj, (JaskelQuery *) g_value_get_object (value));
      break;
    case PROP_BINDINGS:
      jaskel_query_result_set_bindings (
          (JaskelQueryResult *) obj, (JaskelValueArray *) g_value_get_object (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
    }
}

static void
jaskel_query_result_class_init (JaskelQueryResultClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  jaskel_query_result_type_id = G_TYPE_FROM_CLASS (klass);
  oc->constructed = jaskel_query_result_constructed;
  oc->dispose = jaskel_query_result_dispose;
  oc->finalize = jaskel_query_result_finalize;
  oc->get_property = jaskel_query_result_get_property;
  oc->set_property = jaskel_query_result_set_property;
  const GParamFlags RO = (GParamFlags) (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS);
  const GParamFlags RWC = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  query_pspec = g_param_spec_object ("query", NULL, NULL, JASKEL_TYPE_QUERY, RWC);
  g_object_class_install_property (oc, PROP_QUERY, query_pspec);
  bindings_pspec = g_param_spec_object ("bindings", NULL, NULL, JASKEL_TYPE_VALUE_ARRAY, RWC);
  g_object_class_install_property (oc, PROP_BINDINGS, bindings_pspec);
  g_object_class_install_property (
      oc, PROP_FULL_SCAN_STEPS, g_param_spec_int ("full-scan-steps", NULL, NULL, G_MININT, G_MAXINT, 0, RO));
  g_object_class_install_property (
      oc, PROP_SORT_OPERATIONS, g_param_spec_int ("sort-operations", NULL, NULL, G_MININT, G_MAXINT, 0, RO));
  g_object_class_install_property (oc, PROP_EXECUTION_TIME,
      g_param_spec_double ("execution-time", NULL, NULL, -G_MAXDOUBLE, G_MAXDOUBLE, 0, RO));
  finished_pspec = g_param_spec_boolean ("finished", NULL, NULL, FALSE, RO);
  g_object_class_install_property (oc, PROP_FINISHED, finished_pspec);
  g_object_class_override_property (oc, PROP_FIELD_COUNT, "field-count");
  signals[SIG_RECEIVED_ROW] = g_signal_new (
      "received_row", JASKEL_TYPE_QUERY_RESULT, G_SIGNAL_RUN_LAST, 0, NULL, NULL, NULL, G_TYPE_NONE, 0);
  notify_queue_quark = g_quark_try_string ("GObject-notify-queue");
  toggle_refs_quark = g_quark_try_string ("GObject-toggle-references");
  g_type_default_interface_ref (JASKEL_TYPE_QUERYABLE);
  query_executed_signal = g_signal_lookup ("query-executed", JASKEL_TYPE_QUERYABLE);
}

/* The result of the query, taken again or made, with its statement bound:
 * the start of every execution, made part of each constructor. */
JASKEL_HOT JASKEL_INLINE static JaskelQueryResult *
make_result (GType object_type, JaskelQuery *query)
{
  /* A released result of the query is taken again; otherwise setting the
   * query directly spares the property machinery on the path every
   * statement takes. */
  const gboolean plain = object_type == plain_type ();
  sqlite3_stmt *stmt = jaskel_query_try_to_steal_stmt (query);
  JaskelQueryResult *self = stmt != NULL && plain ? jaskel_query_take_spare_result (query) : NULL;
  if (self != NULL)
    {
      /* The spare is held only by the query's toggle reference, and no other
     * thread can reach it (taking the statement gave it to this one): the
     * caller's reference is added without telling the query, which knows,
     * and without a locked instruction.  The caller hands the result to
     * another thread, if at all, through a synchronisation of its own. */
      __atomic_store_n ((gint *) &((GObject *) self)->ref_count, 2, __ATOMIC_RELAXED);
    }
  else
    {
      self = (JaskelQueryResult *) g_object_new (object_type, NULL);
      if (plain)
        {
          g_object_add_toggle_ref ((GObject *) self, result_toggled, NULL);
          QR_PRIV (self)->toggled = TRUE;
        }
    }
  if (plain)
    hold_notifications (self, QR_PRIV (self));
  QR_PRIV (self)->query = (JaskelQuery *) jaskel_object_ref_held (query);
  jaskel_query_result_setup ((GObject *) self, stmt);
  return self;
}

JASKEL_HOT JaskelQueryResult *
jaskel_query_result_construct_no_exec (GType object_type, JaskelQuery *query)
{
  g_return_val_if_fail (query != NULL, NULL);
  g_return_val_if_fail (jaskel_query_get_queryable (query) != NULL, NULL);
  return make_result (object_type, query);
}

JaskelQueryResult *
jaskel_query_result_new_no_exec (JaskelQuery *query)
{
  return jaskel_query_result_construct_no_exec (plain_type (), query);
}

JASKEL_HOT JaskelQueryResult *
jaskel_query_result_construct (GType object_type, JaskelQuery *query, GError **error)
{
  g_return_val_if_fail (query != NULL, NULL);
  g_return_val_if_fail (jaskel_query_get_queryable (query) != NULL, NULL);
  JaskelQueryResult *self = make_result (object_type, query);
  QueryResultPriv *p = QR_PRIV (self);
  GError *err = NULL;
  p->unseen = TRUE;
  lock_for_step (p);
  step (self, p, &err);
  unlock_after_step (p);
  p->unseen = FALSE;
  if (err)
    {
      g_object_unref (self);
      JASKEL_PROPAGATE (error, err);
      return NULL;
    }
  return self;
}

JASKEL_HOT JaskelQueryResult *
jaskel_query_result_new (JaskelQuery *query, GError **error)
{
  return jaskel_query_result_construct (plain_type (), query, error);
}

JaskelQueryResult *
jaskel_query_result_construct_no_lock (GType object_type, JaskelQuery *query, GError **error)
{
  g_return_val_if_fail (query != NULL, NULL);
  g_return_val_if_fail (jaskel_query_get_queryable (query) != NULL, NULL);
  JaskelQueryResult *self = jaskel_query_result_construct_no_exec (object_type, query);
  QueryResultPriv *p = QR_PRIV (self);
  GError *err = NULL;
  p->unseen = TRUE;
  jaskel_query_result_next_internal (self, &err);
  p->unseen = FALSE;
  if (err)
    {
      g_object_unref (self);
      JASKEL_PROPAGATE (error, err);
      return NULL;
    }
  return self;
}

JaskelQueryResult *
jaskel_query_result_new_no_lock (JaskelQuery *query, GError **error)
{
  return jaskel_query_result_construct_no_lock (plain_type (), query, error);
}

JASKEL_HOT JaskelQueryResult *
jaskel_query_result_construct_insert (
    GType object_type, JaskelQuery *query, gint64 *insert_id, GError **error)
{
  if (insert_id)
    *insert_id = 0;
  g_return_val_if_fail (query != NULL, NULL);
  g_return_val_if_fail (jaskel_query_get_queryable (query) != NULL, NULL);
  JaskelQueryResult *self = make_result (object_type, query);
  QueryResultPriv *p = QR_PRIV (self);
  GError *err = NULL;
  lock_for_step (p);
  p->unseen = TRUE;
  step (self, p, &err);
  p->unseen = FALSE;
  gint64 id = jaskel_database_get_last_insert_id (p->db);
  unlock_after_step (p);
  if (err)
    {
      g_object_unref (self);
      JASKEL_PROPAGATE (error, err);
      return NULL;
    }
  if (insert_id)
    *insert_id = id;
  return self;
}

JASKEL_HOT JaskelQueryResult *
jaskel_query_result_new_insert (JaskelQuery *query, gint64 *insert_id, GError **error)
{
  return jaskel_query_result_construct_insert (plain_type (), query, insert_id, error);
}

/* ---- Stepping ---- */

void
jaskel_query_result_acquire_locks (JaskelQueryResult *self, JaskelQueryable *queryable, JaskelDatabase *db)
{
  (void) self;
  jaskel_queryable_lock (queryable);
  jaskel_database_step_lock (db);
}

void
jaskel_query_result_release_locks (JaskelQueryResult *self, JaskelQueryable *queryable, JaskelDatabase *db)
{
  (void) self;
  jaskel_database_step_unlock (db);
  jaskel_queryable_unlock (queryable);
}

G_GNUC_NO_INLINE static void
announce_finished (JaskelQueryResult *self, QueryResultPriv *p)
{
  stop_holding_notifications_if_heard (self, p);
  g_object_notify_by_pspec ((GObject *) self, finished_pspec);
}

/* A result still in its constructor has no one to tell. */
JASKEL_HOT static inline void
jaskel_query_result_set_finished (JaskelQueryResult *self, QueryResultPriv *p)
{
  p->finished = TRUE;
  if (!p->unseen)
    announce_finished (self, p);
}

/* What a step that SQLite ran with the result RC comes to. */
JASKEL_HOT JASKEL_INLINE static gboolean
step_outcome (JaskelQueryResult *self, QueryResultPriv *p, int rc, GError **error)
{
  if (rc == SQLITE_ROW)
    {
      /* Rows are announced to the handlers connected to the result. */
      if (!p->unseen && jaskel_object_may_have_handlers (self))
        g_signal_emit (self, signals[SIG_RECEIVED_ROW], 0);
      return TRUE;
    }
  if (rc == SQLITE_DONE)
    {
      jaskel_query_result_set_finished (self, p);
      return FALSE;
    }
  jaskel_error_if_not_ok (rc, p->queryable, error);
  return FALSE;
}

/* One step; the caller holds the locks. */
JASKEL_HOT JASKEL_INLINE static gboolean
step (JaskelQueryResult *self, QueryResultPriv *p, GError **error)
{
  if (p->finished)
    return FALSE;
  if (p->stmt == NULL)
    {
      /* Nothing was prepared: either the text held no statement, which
     * finishes at once, or a private copy could not be prepared. */
      if (p->own_stmt && p->prepare_rc != SQLITE_OK)
        {
          jaskel_error_if_not_ok (p->prepare_rc, p->queryable, error);
          return FALSE;
        }
      jaskel_query_result_set_finished (self, p);
      return FALSE;
    }
  /* Steps are timed only for a database that records profiles: reading the
   * clock twice a row costs as much as the library's own work per row. */
  const gboolean timed = p->db_state->profiling != NULL;
  gint64 t0 = timed ? g_get_monotonic_time () : 0;
  jaskel_database_before_step (p->db, p->db_state);
  int rc = sqlite3_step (p->stmt);
  if (timed)
    p->elapsed_us += g_get_monotonic_time () - t0;
  return step_outcome (self, p, rc, error);
}

JASKEL_HOT gboolean
jaskel_query_result_next_internal (JaskelQueryResult *self, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return step (self, QR_PRIV (self), error);
}

/* A step of next() with the locks taken, and the locks released. */
G_GNUC_NO_INLINE static gboolean
next_locked (JaskelQueryResult *self, QueryResultPriv *p, GError **error)
{
  gboolean r = step (self, p, error);
  unlock_after_step (p);
  return r;
}

/* The rest of a step of next() that SQLite ran, and the locks released. */
G_GNUC_NO_INLINE static gboolean
next_stepped (JaskelQueryResult *self, QueryResultPriv *p, int rc, GError **error)
{
  gboolean r = step_outcome (self, p, rc, error);
  unlock_after_step (p);
  return r;
}

/* The step that a loop over the rows of a result makes at every row takes
 * a short way: the lock of a database or a transaction, a statement that
 * is neither finished nor timed and whose database needs no tracing set
 * up, and a row that no handler of the result hears, with nothing to do
 * before the lock is let go.  Everything else is the ordinary step, taken
 * apart from it, so that the common row keeps few registers around the
 * call to SQLite.  The result and its database are read under the lock,
 * as the ordinary step reads them. */
JASKEL_HOT gboolean
query_result_next (JaskelRecordSet *rs, GError **error)
{
  JaskelQueryResult *self = (JaskelQueryResult *) rs;
  QueryResultPriv *p = QR_PRIV (self);
  g_return_val_if_fail (p->query != NULL, FALSE);
  JaskelRecLock *lock = p->direct.lock;
  if (G_UNLIKELY (lock == NULL))
    {
      lock_for_step (p);
      return next_locked (self, p, error);
    }
  jaskel_rec_lock_lock (lock);
  if (G_UNLIKELY (p->finished || p->stmt == NULL || p->db_state->profiling != NULL
                  || (!g_atomic_int_get (&p->db_state->tracing) && jaskel_object_may_have_handlers (p->db))))
    return next_locked (self, p, error);
  const int rc = sqlite3_step (p->stmt);
  /* The lock and the database's state are read again from the result
   * rather than kept across the call. */
  if (G_LIKELY (rc == SQLITE_ROW) && !jaskel_object_may_have_handlers (self)
      && g_atomic_int_get (&p->db_state->flush_pending) == 0 && g_atomic_int_get (p->direct.queued) == 0)
    {
      jaskel_rec_lock_unlock (p->direct.lock);
      return TRUE;
    }
  return next_stepped (self, p, rc, error);
}

void
jaskel_query_result_complete (JaskelQueryResult *self, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (QR_PRIV (self)->query != NULL);
  QueryResultPriv *p = QR_PRIV (self);
  GError *err = NULL;
  lock_for_step (p);
  while (!p->finished && err == NULL)
    jaskel_query_result_next_internal (self, &err);
  unlock_after_step (p);
  if (err)
    g_propagate_error (error, err);
}

/* ---- Asynchronous stepping ---- */

struct StepJob {
  gint ref;
  JaskelQueryResult *result;
  JaskelQueryable *queryable;
  JaskelDatabase *db;
  GMutex lock;
  gboolean executing;
  /* Set while the worker holds the locks and steps: only then is the
   * connection's running statement this job's, for a cancel to interrupt. */
  gboolean stepping;
  gboolean completed;
  gint steps;
  GError *error;
  gboolean row;
  gint64 insert_id;
  GCancellable *cancellable;
  gulong cancel_id;
  GTask *task;
};

static StepJob *
job_ref (StepJob *job)
{
  g_atomic_int_inc (&job->ref);
  return job;
}

static void
job_unref (gpointer data)
{
  StepJob *job = (StepJob *) data;
  if (!g_atomic_int_dec_and_test (&job->ref))
    return;
  g_object_unref (job->result);
  g_object_unref (job->queryable);
  g_object_unref (job->db);
  g_mutex_clear (&job->lock);
  if (job->error)
    g_error_free (job->error);
  if (job->cancellable)
    g_object_unref (job->cancellable);
  if (job->task)
    g_object_unref (job->task);
  g_free (job);
}

/* Completion, in the caller's main context. */
static gboolean
job_complete_idle (gpointer data)
{
  StepJob *job = (StepJob *) data;
  GTask *task = job->task;
  job->task = NULL;
  if (job->error)
    {
      g_task_return_error (task, g_error_copy (job->error));
    }
  else
    {
      gint64 *out = g_new (gint64, 2);
      out[0] = job->row;
      out[1] = job->insert_id;
      g_task_return_pointer (task, out, g_free);
    }
  g_object_unref (task);
  return G_SOURCE_REMOVE;
}

/* Schedules the completion once; the caller holds the job lock. */
static void
job_schedule_completion_locked (StepJob *job)
{
  if (job->completed)
    return;
  job->completed = TRUE;
  GSource *src = g_idle_source_new ();
  g_source_set_callback (src, job_complete_idle, job_ref (job), job_unref);
  g_source_attach (src, g_task_get_context (job->task));
  g_source_unref (src);
}

static void
job_on_cancelled (GCancellable *cancellable, gpointer data)
{
  (void) cancellable;
  StepJob *job = (StepJob *) data;
  g_mutex_lock (&job->lock);
  if (job->stepping)
    {
      jaskel_database_interrupt (job->db);
    }
  else if (job->executing)
    {
      /* Done stepping and finishing: its outcome stands, and the connection
     * may already run another thread's statement. */
    }
  else if (!job->completed)
    {
      if (job->error == NULL)
        job->error = g_error_new_literal (
            JASKEL_ERROR, JASKEL_ERROR_INTERRUPTED, jaskel_sqlite_errstr (SQLITE_INTERRUPT));
      job_schedule_completion_locked (job);
    }
  g_mutex_unlock (&job->lock);
}

static gpointer
job_worker (gpointer data)
{
  StepJob *job = (StepJob *) data;
  jaskel_queryable_lock (job->queryable);
  jaskel_database_step_lock (job->db);
  g_mutex_lock (&job->lock);
  gboolean stand_down = job->completed;
  job->executing = !stand_down;
  job->stepping = !stand_down;
  g_mutex_unlock (&job->lock);
  if (!stand_down)
    {
      GError *err = NULL;
      while (job->steps != 0)
        {
          if (job->cancellable && g_cancellable_is_cancelled (job->cancellable))
            break;
          gboolean row = jaskel_query_result_next_internal (job->result, &err);
          if (err)
            {
              g_mutex_lock (&job->lock);
              if (job->error == NULL)
                job->error = err;
              else
                g_error_free (err);
              g_mutex_unlock (&job->lock);
              break;
            }
          job->row = row;
          if (!row)
            break;
          if (job->steps > 0)
            job->steps--;
        }
      job->insert_id = jaskel_database_get_last_insert_id (job->db);
    }
  g_mutex_lock (&job->lock);
  job->stepping = FALSE;
  g_mutex_unlock (&job->lock);
  jaskel_database_step_unlock (job->db);
  jaskel_queryable_unlock (job->queryable);
  if (job->cancel_id)
    g_cancellable_disconnect (job->cancellable, job->cancel_id);
  g_mutex_lock (&job->lock);
  job->executing = FALSE;
  job_schedule_completion_locked (job);
  g_mutex_unlock (&job->lock);
  job_unref (job);
  return NULL;
}

void
jaskel_query_result_next_internal_async (JaskelQueryResult *self, GCancellable *cancellable, gint steps,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (self != NULL);
  QueryResultPriv *p = QR_PRIV (self);
  StepJob *job = g_new0 (StepJob, 1);
  job->ref = 1;
  job->result = JASKEL_QUERY_RESULT (g_object_ref (self));
  job->queryable = JASKEL_QUERYABLE (g_object_ref (p->queryable));
  job->db = JASKEL_DATABASE (g_object_ref (p->db));
  g_mutex_init (&job->lock);
  job->steps = steps;
  job->task = g_task_new (self, cancellable, callback, user_data);
  g_task_set_source_tag (job->task, (gpointer) jaskel_query_result_next_internal_async);
  /* The task's result is delivered from our own completion. */
  g_task_set_check_cancellable (job->task, FALSE);
  if (cancellable)
    {
      job->cancellable = G_CANCELLABLE (g_object_ref (cancellable));
      job->cancel_id = g_signal_connect_data (cancellable, "cancelled", G_CALLBACK (job_on_cancelled),
          job_ref (job), (GClosureNotify) (void (*) (void)) job_unref, (GConnectFlags) 0);
    }
  GError *err = NULL;
  GThread *thread = g_thread_try_new ("jaskel-step", job_worker, job_ref (job), &err);
  if (thread == NULL)
    {
      job_unref (job);
      if (job->cancel_id)
        {
          g_cancellable_disconnect (job->cancellable, job->cancel_id);
          job->cancel_id = 0;
        }
      g_mutex_lock (&job->lock);
      job->error
          = g_error_new (JASKEL_ERROR, JASKEL_ERROR_THREAD, "Thread error: %s (%d)", err->message, err->code);
      job_schedule_completion_locked (job);
      g_mutex_unlock (&job->lock);
      g_error_free (err);
    }
  else
    {
      g_thread_unref (thread);
    }
  job_unref (job);
}

gboolean
jaskel_query_result_next_internal_finish (
    JaskelQueryResult *self, GAsyncResult *result, gint64 *last_insert_id, GError **error)
{
  (void) self;
  if (last_insert_id)
    *last_insert_id = 0;
  gint64 *out = (gint64 *) g_task_propagate_pointer (G_TASK (result), error);
  if (out == NULL)
    return FALSE;
  gboolean row = out[0] != 0;
  if (last_insert_id)
    *last_insert_id = out[1];
  g_free (out);
  return row;
}

void
jaskel_query_result_next_async (
    JaskelQueryResult *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  jaskel_query_result_next_internal_async (self, cancellable, 1, callback, user_data);
}

gboolean
jaskel_query_result_next_finish (JaskelQueryResult *self, GAsyncResult *result, GError **error)
{
  return jaskel_query_result_next_internal_finish (self, result, NULL, error);
}

void
jaskel_query_result_complete_async (
    JaskelQueryResult *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  jaskel_query_result_next_internal_async (self, cancellable, -1, callback, user_data);
}

void
jaskel_query_result_complete_finish (JaskelQueryResult *self, GAsyncResult *result, GError **error)
{
  jaskel_query_result_next_internal_finish (self, result, NULL, error);
}

/* ---- Record ---- */

G_GNUC_NO_INLINE static void
field_out_of_range (GError **error)
{
  g_set_error_literal (error, JASKEL_ERROR, JASKEL_ERROR_OUT_OF_RANGE, jaskel_sqlite_errstr (SQLITE_RANGE));
}

/* One comparison: a negative index, taken as unsigned, is out of range
 * too. */
JASKEL_HOT static inline gboolean
jaskel_query_result_field_check_index (JaskelQueryResult *self, gint field, GError **error)
{
  if (G_UNLIKELY ((guint) field >= (guint) QR_PRIV (self)->field_count))
    {
      field_out_of_range (error);
      return FALSE;
    }
  return TRUE;
}

#define CHECK(field, zero)                                         \
  JaskelQueryResult *self = (JaskelQueryResult *) rec;             \
  QueryResultPriv *p = QR_PRIV (self);                             \
  if (!jaskel_query_result_field_check_index (self, field, error)) \
    return zero;

static gchar *
qr_field_name (JaskelRecord *rec, gint field, GError **error)
{
  CHECK (field, NULL);
  return g_strdup (sqlite3_column_name (p->stmt, field));
}

static gint
qr_field_index (JaskelRecord *rec, const gchar *field, GError **error)
{
  g_return_val_if_fail (field != NULL, 0);
  JaskelQueryResult *self = JASKEL_QUERY_RESULT (rec);
  QueryResultPriv *p = QR_PRIV (self);
  if (p->field_index == NULL)
    {
      p->field_index = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
      for (gint i = 0; i < p->field_count; i++)
        g_hash_table_replace (
            p->field_index, g_strdup (sqlite3_column_name (p->stmt, i)), GINT_TO_POINTER (i + 1));
    }
  gpointer v = g_hash_table_lookup (p->field_index, field);
  if (v == NULL)
    {
      g_set_error_literal (
          error, JASKEL_ERROR, JASKEL_ERROR_OUT_OF_RANGE, jaskel_sqlite_errstr (SQLITE_RANGE));
      return 0;
    }
  return GPOINTER_TO_INT (v) - 1;
}

static GType
qr_field_type (JaskelRecord *rec, gint field, GError **error)
{
  CHECK (field, G_TYPE_INVALID);
  return jaskel_sqlite_type_to_g_type (sqlite3_column_type (p->stmt, field), error);
}

void
qr_fetch (JaskelRecord *rec, gint field, GValue *result, GError **error)
{
  CHECK (field, );
  jaskel_sqlite_value_to_g_value (sqlite3_column_value (p->stmt, field), result);
}

JASKEL_HOT gchar *
qr_fetch_string (JaskelRecord *rec, gint field, GError **error)
{
  CHECK (field, NULL);
  const gchar *text = (const gchar *) sqlite3_column_text (p->stmt, field);
  if (text == NULL)
    return NULL;
  /* g_strdup(), without its two calls on the way to the C library's
   * allocator: GLib allocates with malloc(), so g_free() releases the
   * copy. */
  const size_t size = strlen (text) + 1;
  gchar *copy = (gchar *) malloc (size);
  if (G_UNLIKELY (copy == NULL))
    copy = (gchar *) g_malloc (size);
  return (gchar *) memcpy (copy, text, size);
}

JASKEL_HOT gint
qr_fetch_int (JaskelRecord *rec, gint field, GError **error)
{
  CHECK (field, 0);
  return sqlite3_column_int (p->stmt, field);
}

JASKEL_HOT gint64
qr_fetch_int64 (JaskelRecord *rec, gint field, GError **error)
{
  CHECK (field, 0);
  return sqlite3_column_int64 (p->stmt, field);
}

JASKEL_HOT gdouble
qr_fetch_double (JaskelRecord *rec, gint field, GError **error)
{
  CHECK (field, 0.0);
  return sqlite3_column_double (p->stmt, field);
}

JASKEL_HOT guint8 *
qr_fetch_blob (JaskelRecord *rec, gint field, gint *length, GError **error)
{
  if (length)
    *length = 0;
  CHECK (field, NULL);
  const void *data = sqlite3_column_blob (p->stmt, field);
  int n = sqlite3_column_bytes (p->stmt, field);
  if (length)
    *length = n;
  if (data == NULL || n <= 0)
    return NULL;
  /* g_memdup2(), as above for texts. */
  guint8 *copy = (guint8 *) malloc ((size_t) n);
  if (G_UNLIKELY (copy == NULL))
    copy = (guint8 *) g_malloc ((size_t) n);
  return (guint8 *) memcpy (copy, data, (size_t) n);
}

static JaskelRow *
qr_fetch_foreign_row (JaskelRecord *rec, gint field, GError **error)
{
  JaskelQueryResult *self = JASKEL_QUERY_RESULT (rec);
  QueryResultPriv *p = QR_PRIV (self);
  GError *err = NULL;
  JaskelTable *origin = jaskel_query_result_field_origin_table (self, field, &err);
  if (JASKEL_PROPAGATE (error, err))
    return NULL;
  gchar *column = jaskel_query_result_field_origin_name (self, field, &err);
  JaskelRow *row = NULL;
  gint fk = 0;
  gchar *ref_table = NULL, *ref_col = NULL;
  JaskelTable *target = NULL;
  if (err == NULL)
    fk = jaskel_table_foreign_key_index (origin, column, &err);
  if (err == NULL)
    ref_table = jaskel_table_foreign_key_table_name (origin, fk, &err);
  if (err == NULL)
    target = jaskel_table_foreign_key_table (origin, fk, &err);
  if (err == NULL)
    ref_col = jaskel_table_foreign_key_to (origin, fk, &err);
  if (err == NULL)
    {
      std::string sql = "SELECT `ROWID` FROM `" + jaskel_quote_identifier (ref_table) + "` WHERE `"
                        + jaskel_quote_identifier (ref_col) + "` = :value;";
      JaskelQuery *q = jaskel_query_new (p->queryable, sql.c_str (), &err);
      if (q)
        {
          gint64 value = jaskel_record_fetch_int64 (rec, field, &err);
          if (err == NULL)
            jaskel_query_bind_int64 (q, 0, value, &err);
          JaskelQueryResult *r = err == NULL ? jaskel_query_execute (q, NULL, &err) : NULL;
          if (r)
            {
              gint64 id = jaskel_record_fetch_int64 (JASKEL_RECORD (r), 0, &err);
              if (err == NULL)
                row = jaskel_row_new (target, id);
              g_object_unref (r);
            }
          g_object_unref (q);
        }
    }
  g_free (ref_table);
  g_free (ref_col);
  g_free (column);
  if (target)
    g_object_unref (target);
  g_object_unref (origin);
  if (JASKEL_PROPAGATE (error, err))
    {
      if (row)
        g_object_unref (row);
      return NULL;
    }
  return row;
}

static gint
qr_get_field_count (JaskelRecord *rec)
{
  return QR_PRIV (rec)->field_count;
}

static void
jaskel_query_result_record_init (JaskelRecordInterface *iface)
{
  iface->field_name = qr_field_name;
  iface->field_index = qr_field_index;
  iface->field_type = qr_field_type;
  iface->fetch = qr_fetch;
  iface->fetch_string = qr_fetch_string;
  iface->fetch_int = qr_fetch_int;
  iface->fetch_int64 = qr_fetch_int64;
  iface->fetch_double = qr_fetch_double;
  iface->fetch_blob = qr_fetch_blob;
  iface->fetch_foreign_row = qr_fetch_foreign_row;
  iface->get_field_count = qr_get_field_count;
}

static void
jaskel_query_result_record_set_init (JaskelRecordSetInterface *iface)
{
  iface->next = query_result_next;
}

/* ---- Origins and accessors ---- */

gchar *
jaskel_query_result_field_origin_table_name (JaskelQueryResult *self, gint field, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  if (!jaskel_query_result_field_check_index (self, field, error))
    return NULL;
  return g_strdup (sqlite3_column_table_name (QR_PRIV (self)->stmt, field));
}

gchar *
jaskel_query_result_field_origin_name (JaskelQueryResult *self, gint field, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  if (!jaskel_query_result_field_check_index (self, field, error))
    return NULL;
  return g_strdup (sqlite3_column_origin_name (QR_PRIV (self)->stmt, field));
}

JaskelTable *
jaskel_query_result_field_origin_table (JaskelQueryResult *self, gint field, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  GError *err = NULL;
  gchar *name = jaskel_query_result_field_origin_table_name (self, field, &err);
  if (JASKEL_PROPAGATE (error, err))
    return NULL;
  if (name == NULL)
    {
      g_set_error_literal (error, JASKEL_ERROR, JASKEL_ERROR_MISUSE, "The field has no origin table.");
      return NULL;
    }
  JaskelTable *t = jaskel_table_new (QR_PRIV (self)->queryable, name);
  g_free (name);
  return t;
}

JaskelQuery *
jaskel_query_result_get_query (JaskelQueryResult *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return QR_PRIV (self)->query;
}
JaskelValueArray *
jaskel_query_result_get_bindings (JaskelQueryResult *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return jaskel_value_array_share (QR_PRIV (self)->bindings);
}

gint
jaskel_query_result_get_full_scan_steps (JaskelQueryResult *self)
{
  g_return_val_if_fail (self != NULL, 0);
  sqlite3_stmt *s = QR_PRIV (self)->stmt;
  return s ? sqlite3_stmt_status (s, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0) : 0;
}

gint
jaskel_query_result_get_sort_operations (JaskelQueryResult *self)
{
  g_return_val_if_fail (self != NULL, 0);
  sqlite3_stmt *s = QR_PRIV (self)->stmt;
  return s ? sqlite3_stmt_status (s, SQLITE_STMTSTATUS_SORT, 0) : 0;
}

gdouble
jaskel_query_result_get_execution_time (JaskelQueryResult *self)
{
  g_return_val_if_fail (self != NULL, 0.0);
  return QR_PRIV (self)->elapsed_us / (gdouble) G_USEC_PER_SEC;
}

JASKEL_HOT gboolean
jaskel_query_result_get_finished (JaskelQueryResult *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return QR_PRIV (self)->finished;
}
