// Jobs and the execution pool.
#include <xevostra/lostrave_job.h>

#include <xevostra/lostrave_validable.h>

// Runs executable objects on a GThreadPool behind a small pool interface, next to a job interface
// that only answers state questions. The public functions check their arguments and call through
// the interface table, where the execution pool has installed its own functions. A push takes a
// reference on the object, a worker thread executes it, and the end is then announced from an idle
// source on the default main context. That context must therefore be iterated before the end of an
// execution can be seen.
G_DEFINE_INTERFACE_WITH_CODE (LostraveJob, lostrave_job, G_TYPE_OBJECT,
    g_type_interface_add_prerequisite (g_define_type_id, LOSTRAVE_TYPE_EXECUTABLE))

static void
lostrave_job_default_init (LostraveJobInterface *)
{
}

// Makes up the whole body of a query: it declares a variable, relies on a parameter called self,
// and leaves the final semicolon to the place of use. An empty slot answers FALSE, so an
// implementation may fill in just the questions it supports.
#define JOB_DISPATCH(slot)                                     \
  g_return_val_if_fail (LOSTRAVE_IS_JOB (self), FALSE);        \
  LostraveJobInterface *iface = LOSTRAVE_JOB_GET_IFACE (self); \
  return iface->slot != NULL && iface->slot (self)

gboolean
lostrave_job_is_running (LostraveJob *self)
{
  JOB_DISPATCH (is_running);
}

gboolean
lostrave_job_is_executed (LostraveJob *self)
{
  JOB_DISPATCH (is_executed);
}

gboolean
lostrave_job_is_failed (LostraveJob *self)
{
  JOB_DISPATCH (is_failed);
}

G_DEFINE_INTERFACE (LostravePool, lostrave_pool, G_TYPE_OBJECT)

static void
lostrave_pool_default_init (LostravePoolInterface *)
{
}

// A pool that lacks the slot logs a critical message and yields 0, which is also a legal maximum,
// so 0 alone doesn't tell the two apart.
guint
lostrave_pool_get_max_n_resources (LostravePool *self)
{
  g_return_val_if_fail (LOSTRAVE_IS_POOL (self), 0);
  g_return_val_if_fail (LOSTRAVE_POOL_GET_IFACE (self)->get_max_n_resources != NULL, 0);
  return LOSTRAVE_POOL_GET_IFACE (self)->get_max_n_resources (self);
}

LostravePool *
lostrave_pool_set_max_n_resources (LostravePool *self, guint number, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_IS_POOL (self), NULL);
  g_return_val_if_fail (LOSTRAVE_POOL_GET_IFACE (self)->set_max_n_resources != NULL, NULL);
  return LOSTRAVE_POOL_GET_IFACE (self)->set_max_n_resources (self, number, error);
}

guint
lostrave_pool_get_n_resources (LostravePool *self)
{
  g_return_val_if_fail (LOSTRAVE_IS_POOL (self), 0);
  g_return_val_if_fail (LOSTRAVE_POOL_GET_IFACE (self)->get_n_resources != NULL, 0);
  return LOSTRAVE_POOL_GET_IFACE (self)->get_n_resources (self);
}

// NULL comes back when a check here fails. The execution pool returns itself even for a rejected
// object, so callers have to look at error to learn how the push went.
LostravePool *
lostrave_pool_push (LostravePool *self, GObject *object, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_IS_POOL (self), NULL);
  g_return_val_if_fail (LOSTRAVE_POOL_GET_IFACE (self)->push != NULL, NULL);
  return LOSTRAVE_POOL_GET_IFACE (self)->push (self, object, error);
}

struct _LostraveExecutionPool {
  GObject parent;
  GThreadPool *pool;
};

namespace {
enum {
  PROP_0,
  PROP_MAX_N_THREADS
};

gboolean
emit_end (gpointer data)
{
  lostrave_executable_execution_end (LOSTRAVE_EXECUTABLE (data));
  return G_SOURCE_REMOVE;
}

// Runs in a pool thread and owns the reference that pool_push took. The main context arrives as
// user_data, so nothing here touches the pool object.
void
worker (gpointer data, gpointer user_data)
{
  auto *executable = LOSTRAVE_EXECUTABLE (data);
  lostrave_executable_execute_async (executable, NULL);
  GSource *idle = g_idle_source_new ();
  g_source_set_priority (idle, G_PRIORITY_HIGH_IDLE);
  // The source gets a reference of its own, released by its destroy notify, because the worker
  // drops its reference before emit_end may have run.
  g_source_set_callback (idle, emit_end, g_object_ref (executable), g_object_unref);
  g_source_attach (idle, (GMainContext *) user_data);
  g_source_unref (idle);
  g_object_unref (executable);
}

guint
pool_get_max (LostravePool *self)
{
  gint max = g_thread_pool_get_max_threads (LOSTRAVE_EXECUTION_POOL (self)->pool);
  return max < 0 ? 0 : (guint) max;
}

LostravePool *
pool_set_max (LostravePool *self, guint number, GError **error)
{
  // Clamps before the cast: 4294967295 would otherwise become -1, which GThreadPool reads as no
  // limit at all.
  gint max = number > (guint) G_MAXINT ? G_MAXINT : (gint) number;
  g_thread_pool_set_max_threads (LOSTRAVE_EXECUTION_POOL (self)->pool, max, error);
  return self;
}

guint
pool_get_n (LostravePool *self)
{
  return g_thread_pool_get_num_threads (LOSTRAVE_EXECUTION_POOL (self)->pool);
}

LostravePool *
pool_push (LostravePool *self, GObject *object, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_IS_EXECUTION_POOL (self), NULL);
  if (object == NULL || !LOSTRAVE_IS_EXECUTABLE (object))
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 3, "Invalid type. Expected Executable, got '%s'",
          object != NULL ? G_OBJECT_TYPE_NAME (object) : "(null)");
      return self;
    }
  // Taken before the push, since a worker can finish the object and drop this reference before
  // g_thread_pool_push returns.
  g_object_ref (object);
  if (!g_thread_pool_push (LOSTRAVE_EXECUTION_POOL (self)->pool, object, error))
    g_object_unref (object);
  return self;
}

void
pool_iface_init (LostravePoolInterface *iface)
{
  iface->get_max_n_resources = pool_get_max;
  iface->set_max_n_resources = pool_set_max;
  iface->get_n_resources = pool_get_n;
  iface->push = pool_push;
}
} // namespace

G_DEFINE_TYPE_WITH_CODE (LostraveExecutionPool, lostrave_execution_pool, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_POOL, pool_iface_init))

static void
lostrave_execution_pool_init (LostraveExecutionPool *self)
{
  // The pool is exclusive and starts with one thread. It must exist here because instance init
  // runs before the construct property, whose setter already uses it.
  self->pool = g_thread_pool_new (worker, g_main_context_default (), 1, TRUE, NULL);
}

static void
execution_pool_set_property (GObject *object, guint id, const GValue *value, GParamSpec *spec)
{
  if (id != PROP_MAX_N_THREADS)
    {
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, spec);
      return;
    }
  // Runs during construction, with 0 when the caller gave no value. The error is dropped, as a
  // property setter has no way to report it.
  pool_set_max (LOSTRAVE_POOL (object), g_value_get_uint (value), NULL);
}

static void
execution_pool_get_property (GObject *object, guint id, GValue *value, GParamSpec *spec)
{
  if (id != PROP_MAX_N_THREADS)
    {
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, spec);
      return;
    }
  g_value_set_uint (value, pool_get_max (LOSTRAVE_POOL (object)));
}

static void
execution_pool_finalize (GObject *object)
{
  LostraveExecutionPool *self = LOSTRAVE_EXECUTION_POOL (object);
  GMainContext *context = g_main_context_default ();
  // Dispatches what is ready on the default context without blocking, including ends that workers
  // have already queued.
  while (g_main_context_pending (context))
    g_main_context_iteration (context, FALSE);
  // A pool without threads would wait for its queued work for ever: give
  // it one thread to finish that work.
  if (g_thread_pool_get_max_threads (self->pool) == 0 && g_thread_pool_unprocessed (self->pool) > 0)
    g_thread_pool_set_max_threads (self->pool, 1, NULL);
  // Queued work is kept and waited for, so dropping the last reference can block until it is done.
  // Ends queued during this wait stay in the default context for a later iteration.
  g_thread_pool_free (self->pool, FALSE, TRUE);
  G_OBJECT_CLASS (lostrave_execution_pool_parent_class)->finalize (object);
}

static void
lostrave_execution_pool_class_init (LostraveExecutionPoolClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = execution_pool_set_property;
  object_class->get_property = execution_pool_get_property;
  object_class->finalize = execution_pool_finalize;
  g_object_class_install_property (object_class, PROP_MAX_N_THREADS,
      g_param_spec_uint ("max_n_threads", "", "", 0, G_MAXUINT, 0,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY)));
}

LostraveExecutionPool *
lostrave_execution_pool_new (guint max_n_threads)
{
  return LOSTRAVE_EXECUTION_POOL (
      g_object_new (LOSTRAVE_TYPE_EXECUTION_POOL, "max_n_threads", max_n_threads, NULL));
}
