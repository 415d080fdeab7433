// Content managers and their jobs: the SQL content manager hands out jobs
// that load, create, update, delete or purge one content object through
// the object operations, now or in an execution pool.
#include <xevostra/lostrave_content_manager.h>

#include "lostrave_core_content_manager.h"
#include "lostrave_core_query.h"
#include "lostrave_private.h"
#include <xevostra/lostrave_error.h>
#include <xevostra/lostrave_object.h>

// Spelled out: the formatter puts spaces around the dashes of the bare
// token sequence that G_DEFINE_QUARK takes, which changes the name.
GQuark
lostrave_content_manager_error_quark (void)
{
  // The quark table keeps the pointer instead of copying the text, which a string literal allows
  // because it lives as long as the program.
  return g_quark_from_static_string ("lostrave-content-manager-error-quark");
}

// The interfaces.

G_DEFINE_INTERFACE (LostraveContentManager, lostrave_content_manager, G_TYPE_OBJECT)

static void
lostrave_content_manager_default_init (LostraveContentManagerInterface *)
{
}

// Checks the instance first and the method slot second, then hands over to the implementation. A
// failed check logs a critical message and returns NULL with error untouched, so NULL does not
// imply that error is set. The other interface functions follow the same pattern.
LostraveConnection *
lostrave_content_manager_get_connection (LostraveContentManager *self, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_IS_CONTENT_MANAGER (self), NULL);
  g_return_val_if_fail (LOSTRAVE_CONTENT_MANAGER_GET_IFACE (self)->get_connection != NULL, NULL);
  return LOSTRAVE_CONTENT_MANAGER_GET_IFACE (self)->get_connection (self, error);
}

LostraveContentManagerJob *
lostrave_content_manager_create_job (LostraveContentManager *self, gint type, GObject *content_object,
    LostraveObjectReference *reference, LostraveModel *model, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_IS_CONTENT_MANAGER (self), NULL);
  g_return_val_if_fail (LOSTRAVE_CONTENT_MANAGER_GET_IFACE (self)->create_job != NULL, NULL);
  return LOSTRAVE_CONTENT_MANAGER_GET_IFACE (self)->create_job (
      self, type, content_object, reference, model, error);
}

// The prerequisites oblige each class with this interface to be a LostraveJob and a
// LostraveValidable as well, so a content job can be asked for its state and validated without
// further type checks.
G_DEFINE_INTERFACE_WITH_CODE (LostraveContentManagerJob, lostrave_content_manager_job, G_TYPE_OBJECT, {
  g_type_interface_add_prerequisite (g_define_type_id, LOSTRAVE_TYPE_JOB);
  g_type_interface_add_prerequisite (g_define_type_id, LOSTRAVE_TYPE_VALIDABLE);
})

static void
lostrave_content_manager_job_default_init (LostraveContentManagerJobInterface *)
{
}

GObject *
lostrave_content_manager_job_get_content_object (LostraveContentManagerJob *self, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_IS_CONTENT_MANAGER_JOB (self), NULL);
  g_return_val_if_fail (LOSTRAVE_CONTENT_MANAGER_JOB_GET_IFACE (self)->get_content_object != NULL, NULL);
  return LOSTRAVE_CONTENT_MANAGER_JOB_GET_IFACE (self)->get_content_object (self, error);
}

LostraveObjectReference *
lostrave_content_manager_job_get_reference (LostraveContentManagerJob *self, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_IS_CONTENT_MANAGER_JOB (self), NULL);
  g_return_val_if_fail (LOSTRAVE_CONTENT_MANAGER_JOB_GET_IFACE (self)->get_reference != NULL, NULL);
  return LOSTRAVE_CONTENT_MANAGER_JOB_GET_IFACE (self)->get_reference (self, error);
}

LostraveModel *
lostrave_content_manager_job_get_model (LostraveContentManagerJob *self, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_IS_CONTENT_MANAGER_JOB (self), NULL);
  g_return_val_if_fail (LOSTRAVE_CONTENT_MANAGER_JOB_GET_IFACE (self)->get_model != NULL, NULL);
  return LOSTRAVE_CONTENT_MANAGER_JOB_GET_IFACE (self)->get_model (self, error);
}

// The SQL content manager.

struct _LostraveSqlContentManager {
  // Must stay the first member: the GObject casts rely on both structures starting at the same
  // address.
  GObject parent;
  // A strong reference, set at construction and dropped in dispose. It is NULL afterwards, which
  // the functions below check for.
  LostraveConnection *connection;
};

namespace {
// Hands out a new reference that the caller releases, or NULL once the manager was disposed.
LostraveConnection *
manager_get_connection (LostraveContentManager *manager, GError **)
{
  LostraveConnection *lorq = LOSTRAVE_SQL_CONTENT_MANAGER (manager)->connection;
  return lorq != NULL ? LOSTRAVE_CONNECTION (g_object_ref (lorq)) : NULL;
}

// Maps the job type to its class and builds the job. Nothing is validated yet: a missing content
// object goes unnoticed here and is refused when the job is validated or run.
LostraveContentManagerJob *
manager_create_job (LostraveContentManager *manager, gint type, GObject *content_object,
    LostraveObjectReference *reference, LostraveModel *model, GError **error)
{
  LostraveConnection *lorq = LOSTRAVE_SQL_CONTENT_MANAGER (manager)->connection;
  g_return_val_if_fail (lorq != NULL, NULL);
  GType job_type;
  switch (type)
    {
    case LOSTRAVE_CONTENT_MANAGER_JOB_LOAD:
      job_type = LOSTRAVE_TYPE_SQL_CONTENT_MANAGER_JOB_LOAD;
      break;
    case LOSTRAVE_CONTENT_MANAGER_JOB_CREATE:
      job_type = LOSTRAVE_TYPE_SQL_CONTENT_MANAGER_JOB_CREATE;
      break;
    case LOSTRAVE_CONTENT_MANAGER_JOB_UPDATE:
      job_type = LOSTRAVE_TYPE_SQL_CONTENT_MANAGER_JOB_UPDATE;
      break;
    case LOSTRAVE_CONTENT_MANAGER_JOB_DELETE:
      job_type = LOSTRAVE_TYPE_SQL_CONTENT_MANAGER_JOB_DELETE;
      break;
    case LOSTRAVE_CONTENT_MANAGER_JOB_PURGE:
      job_type = LOSTRAVE_TYPE_SQL_CONTENT_MANAGER_JOB_PURGE;
      break;
    default:
      // An unknown type is a caller's mistake that is reported through error, unlike a missing
      // connection, which fails the check above with a critical message.
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 3, "Can not create new job. Invalid job type");
      return NULL;
    }
  // The job takes references of its own through its properties, so it can outlive the manager that
  // made it. Reference and model may be NULL.
  return LOSTRAVE_CONTENT_MANAGER_JOB (g_object_new (job_type, "connection", lorq, "contentobject",
      content_object, "reference", reference, "model", model, NULL));
}

void
manager_iface_init (LostraveContentManagerInterface *iface)
{
  iface->get_connection = manager_get_connection;
  iface->create_job = manager_create_job;
}
} // namespace

G_DEFINE_TYPE_WITH_CODE (LostraveSqlContentManager, lostrave_sql_content_manager, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_CONTENT_MANAGER, manager_iface_init))

static void
lostrave_sql_content_manager_init (LostraveSqlContentManager *)
{
}

static void
sql_content_manager_set_property (GObject *object, guint id, const GValue *value, GParamSpec *spec)
{
  if (id != 1)
    {
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, spec);
      return;
    }
  // Takes a reference to the new connection and releases the previous one, if there is any.
  g_set_object (
      &LOSTRAVE_SQL_CONTENT_MANAGER (object)->connection, (LostraveConnection *) g_value_get_object (value));
}

static void
sql_content_manager_dispose (GObject *object)
{
  // Clearing sets the field to NULL, so a repeated dispose does no harm. Releasing the connection
  // here may end it, when the manager was its last holder.
  g_clear_object (&LOSTRAVE_SQL_CONTENT_MANAGER (object)->connection);
  G_OBJECT_CLASS (lostrave_sql_content_manager_parent_class)->dispose (object);
}

static void
lostrave_sql_content_manager_class_init (LostraveSqlContentManagerClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = sql_content_manager_set_property;
  object_class->dispose = sql_content_manager_dispose;
  g_object_class_install_property (object_class, 1,
      g_param_spec_object ("connection", "", "", LOSTRAVE_TYPE_CONNECTION,
          (GParamFlags) (G_PARAM_WRITABLE | G_PARAM_CONSTRUCT_ONLY)));
}

// The base job.

namespace {
// What a job works on, and how far it has come. The four objects are strong references and may be
// NULL. A new job has all flags off, a started one is running, and a finished one is executed,
// with failed telling the two outcomes apart.
struct JobPrivate {
  GObject *content_object;
  LostraveObjectReference *reference;
  LostraveModel *model;
  LostraveConnection *connection;
  gboolean running;
  gboolean executed;
  gboolean failed;
  // The cached result of the last validation. Runs skip validating when it is set.
  gboolean valid;
};

enum {
  PROP_0,
  PROP_CONTENT_OBJECT,
  PROP_REFERENCE,
  PROP_MODEL,
  PROP_CONNECTION
};

// Declared ahead because of a circle: the interface functions need the private data, its accessor
// is generated by the type macro further down, and that macro in turn needs the interface
// functions.
JobPrivate *jpriv (gpointer job);

gboolean
job_is_running (LostraveJob *job)
{
  return jpriv (job)->running;
}

// Also TRUE for a job that failed, even one refused before it did anything; combine it with
// job_is_failed to learn the outcome.
gboolean
job_is_executed (LostraveJob *job)
{
  return jpriv (job)->executed;
}

gboolean
job_is_failed (LostraveJob *job)
{
  return jpriv (job)->failed;
}

void
job_iface_init (LostraveJobInterface *iface)
{
  iface->is_running = job_is_running;
  iface->is_executed = job_is_executed;
  iface->is_failed = job_is_failed;
}

gboolean
job_validate (LostraveValidable *validable, GError **error)
{
  JobPrivate *priv = jpriv (validable);
  // Withdrawn first, so a failed validation also cancels an earlier success.
  priv->valid = FALSE;
  if (priv->connection == NULL)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 9, "Missed connection object");
      return FALSE;
    }
  // Checked for every kind of job. The reference matters to loads alone and is tested in
  // check_load, so a create job without one is valid.
  if (priv->content_object == NULL)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 9, "Missed content object");
      return FALSE;
    }
  priv->valid = TRUE;
  return TRUE;
}

// Reports the stored result without checking again; it is FALSE until job_validate has succeeded.
gboolean
job_is_valid (LostraveValidable *validable)
{
  return jpriv (validable)->valid;
}

void
validable_iface_init (LostraveValidableIFace *iface)
{
  iface->validate = job_validate;
  iface->is_valid = job_is_valid;
}

// g_object_ref does not accept NULL, while several job fields may be unset. The getters built on
// this return a reference the caller must release, or NULL.
template <typename T>
T *
new_ref (T *field)
{
  return field != NULL ? (T *) g_object_ref (field) : NULL;
}

GObject *
job_get_content_object (LostraveContentManagerJob *job, GError **)
{
  return new_ref (jpriv (job)->content_object);
}

LostraveObjectReference *
job_get_reference (LostraveContentManagerJob *job, GError **)
{
  return new_ref (jpriv (job)->reference);
}

LostraveModel *
job_get_model (LostraveContentManagerJob *job, GError **)
{
  return new_ref (jpriv (job)->model);
}

void
content_manager_job_iface_init (LostraveContentManagerJobInterface *iface)
{
  iface->get_content_object = job_get_content_object;
  iface->get_reference = job_get_reference;
  iface->get_model = job_get_model;
}

// The base class implements LostraveExecutable in name only and leaves its methods unset. Each
// concrete job class implements the interface again with its own execute functions, and the base
// is abstract, so no job exists without them.
void
no_executable_operations (LostraveExecutableInterface *)
{
}
} // namespace

using LostraveSqlContentManagerJobPrivate = JobPrivate;

// The order of the interfaces matters: LostraveJob and LostraveValidable are prerequisites of
// LostraveContentManagerJob and have to be added before it. G_ADD_PRIVATE derives the name of the
// private type from the class name, which the alias above maps to JobPrivate.
G_DEFINE_ABSTRACT_TYPE_WITH_CODE (LostraveSqlContentManagerJob, lostrave_sql_content_manager_job,
    G_TYPE_OBJECT,
    G_ADD_PRIVATE (LostraveSqlContentManagerJob) G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_EXECUTABLE,
        no_executable_operations) G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_JOB, job_iface_init)
        G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_VALIDABLE, validable_iface_init)
            G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_CONTENT_MANAGER_JOB, content_manager_job_iface_init))

namespace {
JobPrivate *
jpriv (gpointer job)
{
  return (JobPrivate *) lostrave_sql_content_manager_job_get_instance_private (
      LOSTRAVE_SQL_CONTENT_MANAGER_JOB (job));
}
} // namespace

static void
lostrave_sql_content_manager_job_init (LostraveSqlContentManagerJob *)
{
}

static void
sql_job_set_property (GObject *object, guint id, const GValue *value, GParamSpec *spec)
{
  JobPrivate *priv = jpriv (object);
  switch (id)
    {
    case PROP_CONTENT_OBJECT:
      g_set_object (&priv->content_object, (GObject *) g_value_get_object (value));
      break;
    case PROP_REFERENCE:
      g_set_object (&priv->reference, (LostraveObjectReference *) g_value_get_object (value));
      break;
    case PROP_MODEL:
      g_set_object (&priv->model, (LostraveModel *) g_value_get_object (value));
      break;
    case PROP_CONNECTION:
      g_set_object (&priv->connection, (LostraveConnection *) g_value_get_object (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, spec);
    }
}

// Drops the references but leaves the state flags alone. A run takes its own references to the
// content object and the connection, so it does not depend on these fields once it is under way.
static void
sql_job_dispose (GObject *object)
{
  JobPrivate *priv = jpriv (object);
  g_clear_object (&priv->connection);
  g_clear_object (&priv->content_object);
  g_clear_object (&priv->reference);
  g_clear_object (&priv->model);
  G_OBJECT_CLASS (lostrave_sql_content_manager_job_parent_class)->dispose (object);
}

static void
sql_job_finalize (GObject *object)
{
  JobPrivate *priv = jpriv (object);
  priv->running = priv->executed = priv->failed = priv->valid = FALSE;
  G_OBJECT_CLASS (lostrave_sql_content_manager_job_parent_class)->finalize (object);
}

static void
lostrave_sql_content_manager_job_class_init (LostraveSqlContentManagerJobClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = sql_job_set_property;
  object_class->dispose = sql_job_dispose;
  object_class->finalize = sql_job_finalize;
  // Construct-only: the inputs of a job are fixed when it is created, which is what lets the
  // cached valid flag stand for later runs.
  auto flags = (GParamFlags) (G_PARAM_WRITABLE | G_PARAM_CONSTRUCT_ONLY);
  g_object_class_install_property (
      object_class, PROP_CONTENT_OBJECT, g_param_spec_object ("contentobject", "", "", G_TYPE_OBJECT, flags));
  g_object_class_install_property (object_class, PROP_REFERENCE,
      g_param_spec_object ("reference", "", "", LOSTRAVE_TYPE_OBJECT_REFERENCE, flags));
  g_object_class_install_property (
      object_class, PROP_MODEL, g_param_spec_object ("model", "", "", LOSTRAVE_TYPE_MODEL, flags));
  g_object_class_install_property (object_class, PROP_CONNECTION,
      g_param_spec_object ("connection", "", "", LOSTRAVE_TYPE_CONNECTION, flags));
}

// Returns a new reference, or NULL when the job has no connection.
LostraveConnection *
lostrave_sql_content_manager_job_get_connection (LostraveSqlContentManagerJob *self)
{
  g_return_val_if_fail (LOSTRAVE_IS_SQL_CONTENT_MANAGER_JOB (self), NULL);
  return new_ref (jpriv (self)->connection);
}

namespace {
// The single place that writes the three state flags together. The callers use three combinations
// of running, executed and failed: on, off, off for a started job; off, on, on for a failed one;
// off, on, off for a success.
void
set_state (LostraveSqlContentManagerJob *job, gboolean running, gboolean executed, gboolean failed)
{
  g_return_if_fail (LOSTRAVE_IS_SQL_CONTENT_MANAGER_JOB (job));
  JobPrivate *priv = jpriv (job);
  priv->running = running;
  priv->executed = executed;
  priv->failed = failed;
}
} // namespace

void
lostrave_core_sql_content_manager_job_running (LostraveSqlContentManagerJob *job)
{
  set_state (job, TRUE, FALSE, FALSE);
}

void
lostrave_core_sql_content_manager_job_failed (LostraveSqlContentManagerJob *job)
{
  set_state (job, FALSE, TRUE, TRUE);
}

void
lostrave_core_sql_content_manager_job_succeed (LostraveSqlContentManagerJob *job)
{
  set_state (job, FALSE, TRUE, FALSE);
}

// Running jobs.

namespace {
// Emits "execution-end" on JOB from the default main context.
gboolean
emit_end (gpointer job)
{
  // Removing the source after this call makes the emission a one-time event.
  lostrave_executable_execution_end (LOSTRAVE_EXECUTABLE (job));
  return G_SOURCE_REMOVE;
}

// Used by background runs, so that handlers of "execution-end" run in the thread of the default
// main context and not in a pool thread. Nothing is emitted until that context is iterated.
void
end_in_main_context (gpointer job)
{
  GSource *idle = g_idle_source_new ();
  // At 100 the source comes after ordinary events, which have priority 0, and before default idle
  // work at 200.
  g_source_set_priority (idle, G_PRIORITY_HIGH_IDLE);
  // The source holds its own reference to the job and releases it once it is removed, so the job
  // survives even if the pool has dropped it by then.
  g_source_set_callback (idle, emit_end, g_object_ref (job), g_object_unref);
  g_source_attach (idle, g_main_context_default ());
  // Attaching gave the context its own reference, so the one from creation can go.
  g_source_unref (idle);
}

// Marks the job running and validates it unless it is valid; a refusal
// marks it failed.
gboolean
start (LostraveSqlContentManagerJob *job, GError **error)
{
  lostrave_core_sql_content_manager_job_running (job);
  // A job validated earlier is not validated again. The state was set to running just before, so a
  // refusal has to move it on to failed, or the job would look busy for ever.
  if (!jpriv (job)->valid && !lostrave_validable_validate (LOSTRAVE_VALIDABLE (job), error))
    {
      lostrave_core_sql_content_manager_job_failed (job);
      return FALSE;
    }
  return TRUE;
}

// The operation of a create, update, delete or purge job on OBJECT: the
// public operation when PUBLIC_CALL, its storage step otherwise.
typedef gboolean (*Operation) (LostraveObject *object, gboolean public_call);

// Runs one create, update, delete or purge. A direct run emits "execution-start" and
// "execution-end" around the public operation and explains a failure in error. A background run
// calls the storage step, queues the end for the main context and shows a failed operation through
// its return value and the job state; there error is filled by validation alone.
gboolean
run_operation (LostraveSqlContentManagerJob *job, Operation operation, gboolean async, GError **error)
{
  if (!start (job, error))
    return FALSE;
  if (!async)
    lostrave_executable_execution_start (LOSTRAVE_EXECUTABLE (job));
  JobPrivate *priv = jpriv (job);
  // Held until the end of the function, because handlers or the operation itself may cause the job
  // to drop its own references.
  GObject *content = (GObject *) g_object_ref (priv->content_object);
  LostraveConnection *lorq = LOSTRAVE_CONNECTION (g_object_ref (priv->connection));
  gboolean ok;
  if (LOSTRAVE_IS_OBJECT (content))
    {
      ok = operation (LOSTRAVE_OBJECT (content), !async);
      if (!ok && !async)
        {
          // The operations record their failure on the object's connection.
          LostraveConnection *object_lorq = LOSTRAVE_DBOBJECT (content)->dbpriv->lorq;
          // An object without a connection has nowhere to record a failure, so the text is then
          // taken from the connection of the job.
          LostraveConnection *reporter = object_lorq != NULL ? object_lorq : lorq;
          // The text goes through "%s", since a message containing a percent sign must not be read
          // as a format.
          g_set_error (
              error, LOSTRAVE_EXECUTION_ERROR, 3, "%s", lostrave_connection_get_error_string (reporter));
        }
    }
  else
    {
      ok = FALSE;
      if (!async)
        g_set_error (
            error, LOSTRAVE_EXECUTION_ERROR, 3, "%s is not a storable object", G_OBJECT_TYPE_NAME (content));
    }
  // In the background the state is set before the end is queued, so that
  // the main context never sees the end of a job still marked running.
  if (!async)
    lostrave_executable_execution_end (LOSTRAVE_EXECUTABLE (job));
  // A direct run has emitted "execution-end" by now, so its handlers still see the job as running;
  // the final state is there once execute returns.
  if (ok)
    lostrave_core_sql_content_manager_job_succeed (job);
  else
    lostrave_core_sql_content_manager_job_failed (job);
  // Queued after the last change of state and while the caller still holds the job, from which the
  // source takes its reference.
  if (async)
    end_in_main_context (job);
  g_object_unref (content);
  g_object_unref (lorq);
  return ok;
}

// Fits two functions with different parameters to the Operation type. The three adapters below do
// the same, so run_operation can treat all four kinds of job alike.
gboolean
create_operation (LostraveObject *object, gboolean public_call)
{
  return public_call ? lostrave_object_create (object) : _lostrave_object_create (object, NULL, 0);
}

gboolean
update_operation (LostraveObject *object, gboolean public_call)
{
  return public_call ? lostrave_object_update (object) : _lostrave_object_update (object, 0, NULL);
}

gboolean
delete_operation (LostraveObject *object, gboolean public_call)
{
  return public_call ? lostrave_object_delete (object, FALSE) : _lostrave_object_delete (object, FALSE);
}

gboolean
purge_operation (LostraveObject *object, gboolean public_call)
{
  return public_call ? lostrave_object_purge (object, FALSE) : _lostrave_object_purge (object, FALSE);
}

// The returned text may belong to the error, so it has to be used before the error is cleared.
const gchar *
message_or (const GError *error, const gchar *fallback)
{
  return error != NULL && error->message != NULL ? error->message : fallback;
}

// The checks of a load before it runs; the first failure goes to ERROR.
gboolean
check_load (LostraveSqlContentManagerJob *job, GError **error)
{
  JobPrivate *priv = jpriv (job);
  // Comes first because the property lookup below needs a content object, which a valid job is
  // sure to have.
  if (!priv->valid && !lostrave_validable_validate (LOSTRAVE_VALIDABLE (job), error))
    return FALSE;
  // A job without a reference cannot tell what to load: it is refused as
  // an unusable reference.
  GError *inner = NULL;
  LostraveObjectReference *reference
      = lostrave_content_manager_job_get_reference (LOSTRAVE_CONTENT_MANAGER_JOB (job), &inner);
  if (reference == NULL)
    {
      // The getter of the SQL jobs sets no error of its own, so a missing reference is reported as
      // "Unknown reason" with code 6.
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 6, "%s", message_or (inner, "Unknown reason"));
      g_clear_error (&inner);
      return FALSE;
    }
  // The reference is itself a model, and its name says which property of the content object
  // identifies the record to load. The string is borrowed, so it is used up before the reference
  // is released below.
  const gchar *name = lostrave_model_get_name (LOSTRAVE_MODEL (reference));
  gboolean ok = TRUE;
  if (name == NULL || *name == '\0')
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 0, "%s", "No details for invalid model name");
      ok = FALSE;
    }
  else if (g_object_class_find_property (G_OBJECT_GET_CLASS (priv->content_object), name) == NULL)
    {
      // run_load passes this name to the query as the field to search, so it has to be a property
      // that the content class registers. A reference named "guix" for a class without such a
      // property ends here with code 6.
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 6, "Property %s not registered for %s", name,
          G_OBJECT_TYPE_NAME (priv->content_object));
      ok = FALSE;
    }
  // The getter returned a new reference; both outcomes of the name checks pass this line to give
  // it back.
  g_object_unref (reference);
  return ok;
}

// Loads by reference instead of through run_operation, because it needs the reference checks and a
// query in place of an object operation. Unlike that function it fills error in background runs
// too.
gboolean
run_load (LostraveSqlContentManagerJob *job, gboolean async, GError **error)
{
  JobPrivate *priv = jpriv (job);
  // Taken before the checks and possibly NULL. check_load refuses a job without a reference, so
  // the code after it can use this pointer freely.
  LostraveObjectReference *reference = new_ref (priv->reference);
  lostrave_core_sql_content_manager_job_running (job);
  if (!check_load (job, error))
    {
      lostrave_core_sql_content_manager_job_failed (job);
      g_clear_object (&reference);
      return FALSE;
    }
  if (!async)
    lostrave_executable_execution_start (LOSTRAVE_EXECUTABLE (job));
  GObject *content = (GObject *) g_object_ref (priv->content_object);
  LostraveConnection *lorq = LOSTRAVE_CONNECTION (g_object_ref (priv->connection));
  GError *inner = NULL;
  GValue *id = lostrave_model_reference_get_id_value (LOSTRAVE_MODEL_REFERENCE (reference), &inner);
  gboolean ok = FALSE;
  // An unusable id is reported first, with code 5, whatever the getter put into inner; inner
  // counts only when the id itself looks valid.
  if (id == NULL || !G_IS_VALUE (id))
    g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 5, "Invalid reference id value");
  else if (inner != NULL)
    g_set_error (
        error, LOSTRAVE_EXECUTION_ERROR, 2, "%s", message_or (inner, "No details for invalid command data"));
  else
    {
      // Looked up anew, since handlers of "execution-start" may have run since check_load saw the
      // name.
      const gchar *name = lostrave_model_get_name (LOSTRAVE_MODEL (reference));
      if (name == NULL || *name == '\0')
        g_set_error (error, LOSTRAVE_EXECUTION_ERROR, 2, "%s", "No details for invalid model name");
      else if (!LOSTRAVE_IS_DBOBJECT (content))
        g_set_error (
            error, LOSTRAVE_EXECUTION_ERROR, 1, "%s is not a storable object", G_OBJECT_TYPE_NAME (content));
      else
        {
          // Values stay bound: the query binds the identifier as a parameter.
          LostraveDBObject *target = LOSTRAVE_DBOBJECT (content);
          GError *query_error = NULL;
          // target starts out as the job's own content object and is not read after the call, so
          // the loaded record has to land in that object. The field name and its value are
          // followed by the NULL that ends the argument list.
          ok = lostrave_core_query_get_object (
              lorq, G_OBJECT_TYPE_NAME (content), &target, FALSE, &query_error, name, id, NULL);
          if (!ok)
            g_set_error (error, LOSTRAVE_EXECUTION_ERROR, 1, "%s",
                message_or (query_error, "No details for invalid command"));
          g_clear_error (&query_error);
        }
    }
  g_clear_error (&inner);
  if (id != NULL)
    {
      // The id value belongs to this function. Its contents are unset only if it was initialised,
      // while the block around them is freed in either case.
      if (G_IS_VALUE (id))
        g_value_unset (id);
      g_free (id);
    }
  // Success is what emits "execution-end" for a load. After a failure the return value, error and
  // the state flags carry the result.
  if (ok)
    {
      if (!async)
        lostrave_executable_execution_end (LOSTRAVE_EXECUTABLE (job));
      // Set before the end is queued below, so that a handler in the main context finds the job
      // finished.
      lostrave_core_sql_content_manager_job_succeed (job);
      if (async)
        end_in_main_context (job);
    }
  else
    lostrave_core_sql_content_manager_job_failed (job);
  g_object_unref (reference);
  g_object_unref (content);
  g_object_unref (lorq);
  return ok;
}
} // namespace

// The five job classes: each is an executable of its own.

#define DEFINE_JOB(TypeName, type_name, RUN)                                           \
  struct _##TypeName {                                                                 \
    LostraveSqlContentManagerJob parent;                                               \
  };                                                                                   \
  static gboolean type_name##_execute (LostraveExecutable *self, GError **error)       \
  {                                                                                    \
    return RUN (LOSTRAVE_SQL_CONTENT_MANAGER_JOB (self), FALSE, error);                \
  }                                                                                    \
  static gboolean type_name##_execute_async (LostraveExecutable *self, GError **error) \
  {                                                                                    \
    return RUN (LOSTRAVE_SQL_CONTENT_MANAGER_JOB (self), TRUE, error);                 \
  }                                                                                    \
  static void type_name##_executable_init (LostraveExecutableInterface *iface)         \
  {                                                                                    \
    iface->execute = type_name##_execute;                                              \
    iface->execute_async = type_name##_execute_async;                                  \
  }                                                                                    \
  G_DEFINE_TYPE_WITH_CODE (TypeName, type_name, LOSTRAVE_TYPE_SQL_CONTENT_MANAGER_JOB, \
      G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_EXECUTABLE, type_name##_executable_init))   \
  static void type_name##_init (TypeName *)                                            \
  {                                                                                    \
  }                                                                                    \
  static void type_name##_class_init (TypeName##Class *)                               \
  {                                                                                    \
  }

namespace {
// DEFINE_JOB expects a function taking job, mode and error. These four wrappers bind the matching
// operation to that shape; run_load has it already.
gboolean
run_create (LostraveSqlContentManagerJob *job, gboolean async, GError **error)
{
  return run_operation (job, create_operation, async, error);
}

gboolean
run_update (LostraveSqlContentManagerJob *job, gboolean async, GError **error)
{
  return run_operation (job, update_operation, async, error);
}

gboolean
run_delete (LostraveSqlContentManagerJob *job, gboolean async, GError **error)
{
  return run_operation (job, delete_operation, async, error);
}

gboolean
run_purge (LostraveSqlContentManagerJob *job, gboolean async, GError **error)
{
  return run_operation (job, purge_operation, async, error);
}
} // namespace

// Each line generates a complete final class: its structure, an execute that calls the run
// function directly, an execute_async that calls it in background mode, and the type that fills in
// the LostraveExecutable methods the base leaves empty. Properties, validation and state come from
// the base class. A new kind of job also needs a case in manager_create_job.
DEFINE_JOB (LostraveSqlContentManagerJobLoad, lostrave_sql_content_manager_job_load, run_load)
DEFINE_JOB (LostraveSqlContentManagerJobCreate, lostrave_sql_content_manager_job_create, run_create)
DEFINE_JOB (LostraveSqlContentManagerJobUpdate, lostrave_sql_content_manager_job_update, run_update)
DEFINE_JOB (LostraveSqlContentManagerJobDelete, lostrave_sql_content_manager_job_delete, run_delete)
DEFINE_JOB (LostraveSqlContentManagerJobPurge, lostrave_sql_content_manager_job_purge, run_purge)

// The connection's content manager.

LostraveContentManager *
lostrave_connection_get_content_manager (LostraveConnection *self)
{
  // Callers receive a reference of their own on both paths: an existing manager gets one more, and
  // a new one passes on the reference from its creation.
  g_return_val_if_fail (self != NULL, NULL);
  // The manager holds the connection; the connection only points at the
  // manager (cleared when it goes), so that neither keeps the other alive
  // for ever.
  if (self->priv->content_manager != NULL)
    return LOSTRAVE_CONTENT_MANAGER (g_object_ref (self->priv->content_manager));
  GObject *manager = G_OBJECT (g_object_new (LOSTRAVE_TYPE_SQL_CONTENT_MANAGER, "connection", self, NULL));
  // Stored without a reference. Once the last caller releases the manager, the weak pointer
  // registered below resets this field to NULL, and the next call builds a new manager.
  self->priv->content_manager = manager;
  g_object_add_weak_pointer (manager, (gpointer *) &self->priv->content_manager);
  return LOSTRAVE_CONTENT_MANAGER (manager);
}
