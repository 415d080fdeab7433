// The queryable interface: locking, queues and running SQL text.
#include "jaskel-private.h"
#include <unordered_map>

// Dispatches calls on any object that can run SQL to its implementation, supplying fallbacks for
// transactions, preparation, scripts and table printing. SQL text holding several statements is
// walked by position: one statement is compiled, executed, and the reported tail becomes the start
// of the next. Script files and the run entry point do this inside a single transaction that is
// committed only when no error has occurred, while execute works directly on the object. Queued
// queries take a separate path: a flush steps them in order under the queue lock and keeps a
// shared atomic count in step. Marks attached to a query decide whether its failure stops the
// flush or is handed to a waiting outcome.
G_DEFINE_INTERFACE (JaskelQueryable, jaskel_queryable, G_TYPE_OBJECT)

#define QI(self) JASKEL_QUERYABLE_GET_IFACE (self)

static JaskelTransaction *
queryable_real_begin_transaction (JaskelQueryable *self, GError **error)
{
  return jaskel_transaction_new (self, error);
}

static JaskelQuery *
queryable_real_prepare (JaskelQueryable *self, const gchar *sql, GError **error)
{
  return jaskel_query_new (self, sql, error);
}

// Accepts the six whitespace characters of the C locale by direct comparison, so the result does
// not depend on the current locale and a negative char is harmless.
static gboolean
is_blank (char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Runs every statement of the file on one transaction and commits only if err is still unset at
// the end. An empty file maps to a NULL pointer, so the loop is skipped and an empty transaction
// is committed.
static void
queryable_real_run_script (JaskelQueryable *self, const gchar *filename, GError **error)
{
  GError *err = NULL;
  GMappedFile *file = g_mapped_file_new (filename, FALSE, &err);
  if (file == NULL)
    {
      g_set_error (
          error, JASKEL_ERROR, JASKEL_ERROR_IO, "Unable to open script: %s (%d).", err->message, err->code);
      g_error_free (err);
      return;
    }
  JaskelTransaction *trans = jaskel_queryable_begin_transaction (self, &err);
  if (JASKEL_PROPAGATE (error, err))
    {
      g_mapped_file_unref (file);
      return;
    }
  // Mapped contents are not guaranteed to end in a NUL byte, so remaining is the only bound on
  // reads and must shrink in step with pos.
  const gchar *pos = g_mapped_file_get_contents (file);
  gsize remaining = g_mapped_file_get_length (file);
  while (pos != NULL && remaining > 0)
    {
      const gchar *tail = NULL;
      JaskelQuery *q = jaskel_query_new_full (JASKEL_QUERYABLE (trans), pos, (gint) remaining, &tail, &err);
      if (q == NULL)
        break;
      JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
      if (r)
        g_object_unref (r);
      g_object_unref (q);
      if (err)
        break;
      // For the six bytes "A;\n B;" the first statement ends after two, leaving 4; skipping the
      // newline and the space leaves 2 for "B;".
      remaining -= (gsize) (tail - pos);
      pos = tail;
      // The length is tested before the byte is read, because pos may already stand one past the
      // end of the mapping.
      while (remaining > 0 && is_blank (*pos))
        {
          pos++;
          remaining--;
        }
    }
  if (err == NULL)
    jaskel_transaction_commit (trans, &err);
  JASKEL_PROPAGATE (error, err);
  g_object_unref (trans);
  g_mapped_file_unref (file);
}

static void
queryable_real_print_table (JaskelQueryable *self, const gchar *sql, GError **error)
{
  GError *err = NULL;
  // Going through the public wrapper means an implementation that overrides prepare is respected
  // here too.
  JaskelQuery *q = jaskel_queryable_prepare (self, sql, &err);
  if (JASKEL_PROPAGATE (error, err))
    return;
  jaskel_query_print_table (q, NULL, &err);
  JASKEL_PROPAGATE (error, err);
  g_object_unref (q);
}

// Installs fallbacks for four slots. The lock, unlock, queue and get_database slots get none, so
// an implementing type has to fill them; otherwise the wrappers log a critical and return without
// effect.
static void
jaskel_queryable_default_init (JaskelQueryableInterface *iface)
{
  iface->begin_transaction = queryable_real_begin_transaction;
  iface->prepare = queryable_real_prepare;
  iface->run_script = queryable_real_run_script;
  iface->print_table = queryable_real_print_table;
  // GObject expects each implementing class to provide this property itself, as an interface only
  // declares it.
  g_object_interface_install_property (
      iface, g_param_spec_object ("database", "database", "database", JASKEL_TYPE_DATABASE,
                 (GParamFlags) (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
  g_signal_new ("query_executed", JASKEL_TYPE_QUERYABLE, G_SIGNAL_RUN_LAST, 0, NULL, NULL, NULL, G_TYPE_NONE,
      1, JASKEL_TYPE_QUERY);
}

void
jaskel_queryable_lock (JaskelQueryable *self)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (QI (self)->lock != NULL);
  QI (self)->lock (self);
}
void
jaskel_queryable_unlock (JaskelQueryable *self)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (QI (self)->unlock != NULL);
  QI (self)->unlock (self);
}
void
jaskel_queryable_queue (JaskelQueryable *self, JaskelQuery *query)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (query != NULL);
  g_return_if_fail (QI (self)->queue != NULL);
  QI (self)->queue (self, query);
}
// The caller owns the returned reference: run_queued releases it after use, so an implementation
// must hand out a new one.
JaskelDatabase *
jaskel_queryable_get_database (JaskelQueryable *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (QI (self)->get_database != NULL, NULL);
  return QI (self)->get_database (self);
}

JaskelTransaction *
jaskel_queryable_begin_transaction (JaskelQueryable *self, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  // A local error is used because the caller may pass NULL for error; failure can still be
  // detected and turned into a NULL return.
  GError *err = NULL;
  g_return_val_if_fail (QI (self)->begin_transaction != NULL, NULL);
  JaskelTransaction *t = QI (self)->begin_transaction (self, &err);
  if (JASKEL_PROPAGATE (error, err))
    return NULL;
  return t;
}

JaskelQuery *
jaskel_queryable_prepare (JaskelQueryable *self, const gchar *sql, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (sql != NULL, NULL);
  GError *err = NULL;
  g_return_val_if_fail (QI (self)->prepare != NULL, NULL);
  JaskelQuery *q = QI (self)->prepare (self, sql, &err);
  if (JASKEL_PROPAGATE (error, err))
    return NULL;
  return q;
}

void
jaskel_queryable_run_script (JaskelQueryable *self, const gchar *filename, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (filename != NULL);
  GError *err = NULL;
  g_return_if_fail (QI (self)->run_script != NULL);
  QI (self)->run_script (self, filename, &err);
  JASKEL_PROPAGATE (error, err);
}

void
jaskel_queryable_print_table (JaskelQueryable *self, const gchar *sql, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (sql != NULL);
  GError *err = NULL;
  g_return_if_fail (QI (self)->print_table != NULL);
  QI (self)->print_table (self, sql, &err);
  JASKEL_PROPAGATE (error, err);
}

static GQuark
resolving_quark (void)
{
  static GQuark q = 0;
  if (G_UNLIKELY (q == 0))
    q = g_quark_from_static_string ("jaskel-resolving-statement");
  return q;
}

static GQuark
outcome_quark (void)
{
  static GQuark q = 0;
  if (G_UNLIKELY (q == 0))
    q = g_quark_from_static_string ("jaskel-resolve-outcome");
  return q;
}

// The flag and the outcome are stored separately, so the outcome can be dropped while the query
// still counts as resolving. The outcome is not owned by the query: no destroy function is
// attached, so it must stay alive until the query has run or the outcome has been forgotten.
void
jaskel_query_mark_resolving (JaskelQuery *query, JaskelResolveOutcome *outcome)
{
  g_object_set_qdata ((GObject *) query, resolving_quark (), GINT_TO_POINTER (1));
  g_object_set_qdata ((GObject *) query, outcome_quark (), outcome);
}

// After this call a failure of the query is freed instead of written to the outcome. The resolving
// mark remains, so the flush still runs the query even behind a failed one.
void
jaskel_query_forget_resolve_outcome (JaskelQuery *query)
{
  g_object_set_qdata ((GObject *) query, outcome_quark (), NULL);
}

/* Steps a queued query once; its error, if any, is logged and returned. */
static GError *
run_queued (JaskelQuery *q)
{
  JaskelQueryResult *r = jaskel_query_result_new_no_exec (q);
  GError *err = NULL;
  JaskelDatabase *db = jaskel_queryable_get_database (jaskel_query_get_queryable (q));
  // The step lock covers just the step itself; logging and the release of the result happen
  // outside it.
  jaskel_database_step_lock (db);
  jaskel_query_result_next_internal (r, &err);
  jaskel_database_step_unlock (db);
  g_object_unref (db);
  jaskel_query_result_drop_unseen (r);
  if (err)
    {
      if (err->domain == JASKEL_ERROR)
        jaskel_critical ("Unable to execute queued query: %s", err->message);
      else
        jaskel_log_uncaught (err);
    }
  // Logging does not use up the error; the caller must free it or pass it on.
  return err;
}

static gboolean
is_resolving (JaskelQuery *q)
{
  return g_object_get_qdata ((GObject *) q, resolving_quark ()) != NULL;
}

/* Hands the error of a resolving statement to its transaction, if it still
 * waits for it. */
static void
report_resolving (JaskelQuery *q, GError *err)
{
  if (err == NULL)
    return;
  JaskelResolveOutcome *outcome
      = (JaskelResolveOutcome *) g_object_get_qdata ((GObject *) q, outcome_quark ());
  if (outcome != NULL && outcome->error == NULL)
    outcome->error = err;
  else
    g_error_free (err);
}

// Empties the queue in order until an ordinary query fails. With A, B, R1, C, R2 queued, where R1
// and R2 are resolving, a failure of A runs R1 and R2, leaves A, B, C queued and lowers the count
// by 2. A failing resolving query does not stop the loop; it is reported and removed like a
// successful one.
JASKEL_HOT void
jaskel_queryable_flush_queue_now (GRecMutex *queue_lock, GQueue **queue_ptr, gint *queued)
{
  g_rec_mutex_lock (queue_lock);
  // The queue pointer is read only once the lock is held, and it may be NULL.
  GQueue *queue = *queue_ptr;
  while (queue != NULL && !g_queue_is_empty (queue))
    {
      // The query is only peeked, so that it keeps its place at the head if it fails.
      JaskelQuery *q = (JaskelQuery *) g_queue_peek_head (queue);
      GError *err = run_queued (q);
      if (err != NULL && !is_resolving (q))
        {
          g_error_free (err);
          /* The failed query and the queries behind it stay queued for the
       * next unlock, but the statements that resolve a transaction still
       * run now, in their order: left behind, they would leave the
       * connection inside a savepoint that its transaction reported
       * resolved, and every later write uncommitted. */
          GList *link = queue->head->next;
          while (link != NULL)
            {
              // The successor is saved first, since the current link may be unlinked and freed
              // below.
              GList *next = link->next;
              JaskelQuery *rq = (JaskelQuery *) link->data;
              if (is_resolving (rq))
                {
                  // Unlinking detaches the node without freeing it or its data, so the query
                  // reference and the node are each released by hand.
                  g_queue_unlink (queue, link);
                  report_resolving (rq, run_queued (rq));
                  g_object_unref (rq);
                  g_list_free_1 (link);
                  g_atomic_int_add (queued, -1);
                }
              link = next;
            }
          break;
        }
      report_resolving (q, err);
      g_object_unref (g_queue_pop_head (queue));
      g_atomic_int_add (queued, -1);
    }
  g_rec_mutex_unlock (queue_lock);
}

/* ---- Parameter lists ---- */

struct NameTable {
  std::unordered_map<std::string, GValue *> values;
  ~NameTable ()
  {
    for (auto &kv : values)
      {
        g_value_unset (kv.second);
        g_free (kv.second);
      }
  }
};

// Reads name, type, value groups until a NULL name. Each value must be passed with the exact C
// type its GType implies: a plain 5 after G_TYPE_INT64 needs a cast to gint64, as variadic
// arguments are not converted. On failure, entries already stored are left to the table's
// destructor.
static gboolean
build_name_table (NameTable &table, va_list args, GError **error)
{
  for (;;)
    {
      const gchar *name = va_arg (args, const gchar *);
      if (name == NULL)
        return TRUE;
      GType t = va_arg (args, GType);
      GValue *v = g_new0 (GValue, 1);
      if (t == G_TYPE_INT)
        {
          g_value_init (v, G_TYPE_INT);
          g_value_set_int (v, va_arg (args, gint));
        }
      else if (t == G_TYPE_INT64)
        {
          g_value_init (v, G_TYPE_INT64);
          g_value_set_int64 (v, va_arg (args, gint64));
        }
      else if (t == G_TYPE_DOUBLE)
        {
          g_value_init (v, G_TYPE_DOUBLE);
          g_value_set_double (v, va_arg (args, gdouble));
        }
      else if (t == G_TYPE_STRING)
        {
          g_value_init (v, G_TYPE_STRING);
          g_value_set_string (v, va_arg (args, const gchar *));
        }
      else if (t == G_TYPE_BYTE_ARRAY)
        {
          g_value_init (v, G_TYPE_BYTE_ARRAY);
          g_value_set_boxed (v, va_arg (args, GByteArray *));
        }
      else if (t == G_TYPE_POINTER)
        {
          // The value stays a null pointer and no third argument is read; an argument passed here
          // would be taken for the next name.
          g_value_init (v, G_TYPE_POINTER);
        }
      else
        {
          // The value was never initialised with a type, so it is freed without being unset.
          g_free (v);
          g_set_error (
              error, JASKEL_ERROR, JASKEL_ERROR_DATA_TYPE, "Data type (`%s') unsupported.", g_type_name (t));
          return FALSE;
        }
      auto it = table.values.find (name);
      if (it != table.values.end ())
        {
          // A repeated name replaces the earlier value, which is released first.
          g_value_unset (it->second);
          g_free (it->second);
          it->second = v;
        }
      else
        {
          table.values.emplace (name, v);
        }
    }
}

/* Shared statement loop of execute and run.  With a transaction, every
 * statement is prepared on it and its result dropped at once. */
static JaskelQueryResult *
statement_loop (JaskelQueryable *target, bool run, const gchar *sql, va_list args, GError **error)
{
  NameTable table;
  bool table_built = false;
  JaskelQueryResult *last = NULL;
  const gchar *pos = sql;
  for (;;)
    {
      // The text ends in NUL, so no length is tracked and -1 is passed when preparing.
      while (*pos && is_blank (*pos))
        pos++;
      if (*pos == '\0')
        return last;
      if (last != NULL && !run)
        jaskel_critical (
            "Executing multiple statements from Queryable.execute is deprecated. Use Queryable.run.");
      GError *err = NULL;
      const gchar *tail = NULL;
      JaskelQuery *q = jaskel_query_new_full (target, pos, -1, &tail, &err);
      if (q == NULL)
        {
          // Remaining text that holds no statement is a normal end, so the result so far is
          // returned as a success.
          if (err && err->domain == JASKEL_ERROR && err->code == JASKEL_ERROR_NO_SQL)
            {
              g_error_free (err);
              return last;
            }
          if (last)
            g_object_unref (last);
          JASKEL_PROPAGATE (error, err);
          return NULL;
        }
      gint count = jaskel_query_get_parameter_count (q);
      for (gint i = 1; i <= count; i++)
        {
          // A va_list can be walked only once, so it is read into a table that serves all
          // statements. Reading waits for the first parameter; SQL without parameters never
          // touches the list.
          if (!table_built)
            {
              table_built = true;
              if (!build_name_table (table, args, &err))
                break;
            }
          const gchar *name = jaskel_query_parameter_name (q, i, &err);
          if (err)
            break;
          // Names must match the spelling jaskel_query_parameter_name returns. A parameter without
          // a name cannot be looked up and is reported as `?', while unused table entries are
          // ignored.
          auto it = name ? table.values.find (name) : table.values.end ();
          if (it == table.values.end ())
            {
              g_set_error (&err, JASKEL_ERROR, JASKEL_ERROR_UNBOUND_PARAMETER, "Parameter `%s' left unbound",
                  name ? name : "?");
              break;
            }
          // Names are numbered from 1 but binding from 0, so parameter 1 is bound at index 0.
          jaskel_query_bind (q, i - 1, it->second, &err);
          if (err)
            break;
        }
      JaskelQueryResult *r = NULL;
      if (err == NULL)
        r = jaskel_query_execute (q, NULL, &err);
      g_object_unref (q);
      if (err)
        {
          if (last)
            g_object_unref (last);
          JASKEL_PROPAGATE (error, err);
          return NULL;
        }
      // Only the newest result is kept, so execute returns that of the final statement.
      if (last)
        g_object_unref (last);
      last = r;
      if (run && last)
        {
          g_object_unref (last);
          last = NULL;
        }
      pos = tail;
    }
}

// The parameter groups follow error, which is the last named argument, and not the SQL text.
JaskelQueryResult *
jaskel_queryable_execute (JaskelQueryable *self, const gchar *sql, GError **error, ...)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (sql != NULL, NULL);
  va_list args;
  va_start (args, error);
  JaskelQueryResult *r = statement_loop (self, false, sql, args, error);
  va_end (args);
  return r;
}

void
jaskel_queryable_run (JaskelQueryable *self, const gchar *sql, GError **error, ...)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (sql != NULL);
  GError *err = NULL;
  JaskelTransaction *trans = jaskel_queryable_begin_transaction (self, &err);
  if (JASKEL_PROPAGATE (error, err))
    return;
  va_list args;
  va_start (args, error);
  statement_loop (JASKEL_QUERYABLE (trans), true, sql, args, &err);
  va_end (args);
  // A failed statement skips the commit, and the transaction is released uncommitted.
  if (err == NULL)
    jaskel_transaction_commit (trans, &err);
  JASKEL_PROPAGATE (error, err);
  g_object_unref (trans);
}

// Returns 0 on any failure, with the cause in error. Parameters are bound through
// jaskel_query_set_list on the one prepared query, not through the name table used by execute and
// run.
gint64
jaskel_queryable_execute_insert (JaskelQueryable *self, const gchar *sql, GError **error, ...)
{
  g_return_val_if_fail (self != NULL, 0);
  g_return_val_if_fail (sql != NULL, 0);
  GError *err = NULL;
  JaskelQuery *q = jaskel_queryable_prepare (self, sql, &err);
  if (JASKEL_PROPAGATE (error, err))
    return 0;
  va_list args;
  va_start (args, error);
  jaskel_query_set_list (q, FALSE, NULL, args, &err);
  va_end (args);
  gint64 id = 0;
  if (err == NULL)
    {
      JaskelQueryResult *r = jaskel_query_result_new_insert (q, &id, &err);
      if (r)
        jaskel_query_result_drop_unseen (r);
    }
  g_object_unref (q);
  if (JASKEL_PROPAGATE (error, err))
    return 0;
  return id;
}
