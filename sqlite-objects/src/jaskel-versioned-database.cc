// Databases whose schema comes from versioned scripts, and the profiling
// database that records executed statements.
#include "jaskel-private.h"

#include <dlfcn.h>

// Brings a SQLite database to the newest schema found in a folder of scripts, all within object
// construction: a creation script at version 0, then numbered update scripts until one is absent.
// The database's user version records how far it got. Construction cannot return an error, so
// failures are kept in the private struct and copied out by the `_new` functions. The profiling
// type derives from this one: once the scripts have run it prepares one INSERT statement, which
// later calls bind and execute under a lock to store query statistics.
typedef struct {
  gchar *schema;
  // Set only when opening fails. It is a separate allocation from construct_error, so finalize
  // frees both, and the profiling type tests it to tell whether the database was opened at all.
  GError *init_error;
  /* The first failure of the construction (opening, creation or update),
   * for jaskel_versioned_database_new to report. */
  GError *construct_error;
} VersionedPriv;
// G_DEFINE_TYPE_WITH_PRIVATE takes the size of a type named after the class plus "Private", so the
// alias must keep exactly this name.
typedef VersionedPriv JaskelVersionedDatabasePrivate;

G_DEFINE_TYPE_WITH_PRIVATE (JaskelVersionedDatabase, jaskel_versioned_database, JASKEL_TYPE_DATABASE)

#define V_PRIV(o) \
  ((VersionedPriv *) jaskel_versioned_database_get_instance_private (JASKEL_VERSIONED_DATABASE (o)))

enum {
  // GObject reserves property id 0, so real properties start at 1.
  V_PROP_0,
  V_PROP_SCHEMA
};

static void
log_domain_error (GError *err, const char *what)
{
  (void) what;
  // The caller goes on using err after this call and frees it itself.
  if (err->domain != JASKEL_ERROR)
    jaskel_log_uncaught (err);
}

// Stores a copy, so the caller keeps ownership of err. Later failures are ignored: if opening and
// an update both fail, the opening error is the one reported.
static void
keep_first_error (VersionedPriv *p, const GError *err)
{
  if (p->construct_error == NULL)
    p->construct_error = g_error_copy (err);
}

static void
jaskel_versioned_database_constructed (GObject *obj)
{
  G_OBJECT_CLASS (jaskel_versioned_database_parent_class)->constructed (obj);
  JaskelDatabase *db = JASKEL_DATABASE (obj);
  VersionedPriv *p = V_PRIV (obj);
  GError *err = NULL;
  jaskel_database_init (db, NULL, &err);
  if (err)
    {
      jaskel_critical ("Unable to initialize versioned database: %s", err->message);
      keep_first_error (p, err);
      // The struct takes over the error. err must go back to NULL, or the code after the update
      // loop would report it as an update failure and free it a second time.
      p->init_error = err;
      err = NULL;
    }
  // g_build_filename stops reading at the first NULL argument, so a NULL schema would cut off the
  // file name that follows it.
  const gchar *schema = p->schema ? p->schema : "";
  if (jaskel_database_get_user_version (db) == 0)
    {
      gchar *path = g_build_filename (schema, "Create.sql", NULL);
      jaskel_queryable_run_script (JASKEL_QUERYABLE (db), path, &err);
      /* A creation script that is there but fails was rolled back: the
     * database stays at version 0, without updates, so that the next open
     * runs it again instead of upgrading a database that has no schema. */
      gboolean failed = FALSE;
      if (err)
        {
          jaskel_critical ("Unable to run creation script `%s' (%s: %d).", path, err->message, err->code);
          // Both cases are logged, but only a script that exists stops the construction. Without a
          // Create.sql the database still moves to version 1 and the updates are tried.
          failed = g_file_test (path, G_FILE_TEST_EXISTS);
          if (failed)
            keep_first_error (p, err);
          g_clear_error (&err);
        }
      g_free (path);
      if (failed)
        return;
      // A creation script may set the version itself. If it leaves 5, that stands and the first
      // update looked for is Update-to-6.sql.
      if (jaskel_database_get_user_version (db) == 0)
        jaskel_database_set_user_version (db, 1);
    }
  gint v = jaskel_database_get_user_version (db);
  JaskelTransaction *trans = NULL;
  gchar *path = NULL;
  // All pending updates share one transaction, committed only when the next script is not found.
  // An error in any of them leaves the loop without reaching the commit.
  for (;;)
    {
      // Versions must follow without gaps: at version 3 only Update-to-4.sql is looked for, so an
      // Update-to-5.sql without it is not reached.
      gchar *name = g_strdup_printf ("Update-to-%d.sql", v + 1);
      // path is freed here rather than at the end of each pass because the error message after the
      // loop still prints it.
      g_free (path);
      path = g_build_filename (schema, name, NULL);
      g_free (name);
      if (!g_file_test (path, G_FILE_TEST_EXISTS))
        {
          if (trans)
            jaskel_transaction_commit (trans, &err);
          break;
        }
      // Begun only once a script is found, so opening a database that is up to date starts no
      // transaction.
      if (trans == NULL)
        {
          trans = jaskel_queryable_begin_transaction (JASKEL_QUERYABLE (db), &err);
          if (err)
            break;
        }
      jaskel_queryable_run_script (JASKEL_QUERYABLE (trans), path, &err);
      if (err)
        break;
      v++;
      // Raised only after the script has succeeded, so the stored version does not run ahead of
      // the schema.
      jaskel_database_set_user_version (db, v);
    }
  // Reached with an error from beginning the transaction, running a script or committing.
  if (err)
    {
      log_domain_error (err, "update");
      jaskel_critical ("Unable to run update script `%s' (%s: %d).", path, err->message, err->code);
      keep_first_error (V_PRIV (obj), err);
      g_error_free (err);
    }
  g_free (path);
  if (trans)
    g_object_unref (trans);
}

static void
jaskel_versioned_database_finalize (GObject *obj)
{
  VersionedPriv *p = V_PRIV (obj);
  g_free (p->schema);
  if (p->init_error)
    g_error_free (p->init_error);
  if (p->construct_error)
    g_error_free (p->construct_error);
  G_OBJECT_CLASS (jaskel_versioned_database_parent_class)->finalize (obj);
}

static void
jaskel_versioned_database_get_property (GObject *obj, guint id, GValue *value, GParamSpec *pspec)
{
  if (id == V_PROP_SCHEMA)
    g_value_set_string (value, V_PRIV (obj)->schema);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
}

static void
jaskel_versioned_database_set_property (GObject *obj, guint id, const GValue *value, GParamSpec *pspec)
{
  if (id == V_PROP_SCHEMA)
    {
      g_free (V_PRIV (obj)->schema);
      V_PRIV (obj)->schema = g_value_dup_string (value);
    }
  else
    {
      G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
    }
}

static void
jaskel_versioned_database_init (JaskelVersionedDatabase *self)
{
  (void) self;
}

static void
jaskel_versioned_database_class_init (JaskelVersionedDatabaseClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->constructed = jaskel_versioned_database_constructed;
  oc->finalize = jaskel_versioned_database_finalize;
  oc->get_property = jaskel_versioned_database_get_property;
  oc->set_property = jaskel_versioned_database_set_property;
  // Construct-only properties are set before constructed runs, which is why the schema folder is
  // already known there.
  g_object_class_install_property (oc, V_PROP_SCHEMA,
      g_param_spec_string ("schema", NULL, NULL, NULL,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
}

// A non-NULL return does not mean success: the caller must check error as well, and owns the
// object in both cases. A NULL filename opens an in-memory database.
JaskelVersionedDatabase *
jaskel_versioned_database_new (const gchar *filename, const gchar *schema, GError **error)
{
  g_return_val_if_fail (schema != NULL, NULL);
  JaskelVersionedDatabase *self = (JaskelVersionedDatabase *) g_object_new (
      JASKEL_TYPE_VERSIONED_DATABASE, "filename", filename ? filename : ":memory:", "schema", schema, NULL);
  /* The database is returned all the same, at the version it reached. */
  VersionedPriv *p = V_PRIV (self);
  // A copy is handed out because finalize frees the stored error.
  if (p->construct_error)
    g_propagate_error (error, g_error_copy (p->construct_error));
  return self;
}

// The string belongs to the object and must not be freed or used after the object is gone.
const gchar *
jaskel_versioned_database_get_schema (JaskelVersionedDatabase *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return V_PRIV (self)->schema;
}

/* ---- Profiling ---- */

typedef struct {
  // Stays NULL when the database could not be opened, and jaskel_profiling_database_insert then
  // does nothing.
  JaskelQuery *insert;
  // Binding and executing the shared statement takes several calls; without the lock two threads
  // could mix their values in one row. Being recursive, it lets the same thread enter again.
  GRecMutex insert_lock;
} ProfilingPriv;
typedef ProfilingPriv JaskelProfilingDatabasePrivate;

G_DEFINE_TYPE_WITH_PRIVATE (
    JaskelProfilingDatabase, jaskel_profiling_database, JASKEL_TYPE_VERSIONED_DATABASE)

#define P_PRIV(o) \
  ((ProfilingPriv *) jaskel_profiling_database_get_instance_private (JASKEL_PROFILING_DATABASE (o)))

static void
jaskel_profiling_database_constructed (GObject *obj)
{
  // The parent runs the schema scripts here, so this must come before preparing an INSERT into a
  // table they are to create.
  G_OBJECT_CLASS (jaskel_profiling_database_parent_class)->constructed (obj);
  JaskelDatabase *db = JASKEL_DATABASE (obj);
  if (V_PRIV (obj)->init_error)
    return;
  // Changed only after the scripts have run, since SQLite cannot roll back a transaction without a
  // journal.
  jaskel_database_set_synchronous (db, JASKEL_SYNCHRONOUS_MODE_OFF);
  jaskel_database_set_journal_mode (db, JASKEL_JOURNAL_MODE_OFF);
  GError *err = NULL;
  ProfilingPriv *p = P_PRIV (obj);
  p->insert = jaskel_queryable_prepare (JASKEL_QUERYABLE (db),
      "INSERT INTO `queries` (`sql`, `clock`, `fullscan_step`, `sort`) VALUES (:sql, :clock, :fullscan_step, "
      ":sort);",
      &err);
  // Not fatal: only init_error makes jaskel_profiling_database_new return NULL.
  if (err)
    {
      jaskel_warning ("Unable to insert profiling information: %s (%d)", err->message, err->code);
      g_error_free (err);
      return;
    }
  jaskel_query_set_auto_clear (p->insert, TRUE);
  /* The insert query holds the database; that reference is the database's
   * own and must not keep it alive. */
  g_object_unref (obj);
}

// GObject may dispose an object more than once, so the query pointer is cleared before its release
// and a second pass skips the block. The count balances: the last reference makes 1, the one taken
// back makes 2, and the query's release returns it to 1.
static void
jaskel_profiling_database_dispose (GObject *obj)
{
  ProfilingPriv *p = P_PRIV (obj);
  if (p->insert)
    {
      JaskelQuery *q = p->insert;
      p->insert = NULL;
      /* Give back the reference dropped at construction before the query
     * releases it. */
      g_object_ref (obj);
      g_object_unref (q);
    }
  G_OBJECT_CLASS (jaskel_profiling_database_parent_class)->dispose (obj);
}

// The lock is cleared here and not in dispose, because finalize runs exactly once.
static void
jaskel_profiling_database_finalize (GObject *obj)
{
  g_rec_mutex_clear (&P_PRIV (obj)->insert_lock);
  G_OBJECT_CLASS (jaskel_profiling_database_parent_class)->finalize (obj);
}

static void
jaskel_profiling_database_init (JaskelProfilingDatabase *self)
{
  g_rec_mutex_init (&P_PRIV (self)->insert_lock);
}

static void
jaskel_profiling_database_class_init (JaskelProfilingDatabaseClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->constructed = jaskel_profiling_database_constructed;
  oc->dispose = jaskel_profiling_database_dispose;
  oc->finalize = jaskel_profiling_database_finalize;
}

/* The library's data folder: $JASKEL_DATADIR when set, else the data folder
 * found from where this library was loaded, else the one configured at build
 * time. */
static gchar *
jaskel_data_dir (void)
{
  // Every path of this function returns a newly allocated string, which the caller frees.
  const gchar *env = g_getenv ("JASKEL_DATADIR");
  if (env != NULL && *env != '\0')
    return g_strdup (env);
  Dl_info info;
  // The function's address serves only as a marker inside this library; dladdr maps it to the file
  // it was loaded from and returns 0 when it cannot.
  if (dladdr ((void *) &jaskel_profiling_database_new, &info) != 0 && info.dli_fname != NULL)
    {
      gchar *libdir = g_path_get_dirname (info.dli_fname);
      gchar *relative = g_build_filename (libdir, JASKEL_RELATIVE_DATADIR, NULL);
      // Resolves ".." parts and makes the path absolute: /opt/lib joined with ../share becomes
      // /opt/share.
      gchar *dir = g_canonicalize_filename (relative, NULL);
      g_free (relative);
      g_free (libdir);
      if (g_file_test (dir, G_FILE_TEST_IS_DIR))
        return dir;
      g_free (dir);
    }
  return g_strdup (JASKEL_CONFIGURED_DATADIR);
}

// Unlike the versioned constructor, this one returns NULL when opening fails. Script failures are
// logged and the object is still returned.
JaskelProfilingDatabase *
jaskel_profiling_database_new (const gchar *filename, GError **error)
{
  gchar *api = jaskel_version_api ();
  gchar *datadir = jaskel_data_dir ();
  gchar *schema = g_build_filename (datadir, api, "schemas", "profiling", NULL);
  g_free (datadir);
  g_free (api);
  JaskelProfilingDatabase *self = (JaskelProfilingDatabase *) g_object_new (
      JASKEL_TYPE_PROFILING_DATABASE, "filename", filename ? filename : "", "schema", schema, NULL);
  g_free (schema);
  VersionedPriv *vp = V_PRIV (self);
  if (vp->init_error)
    {
      // Copied because the unref on the next line can finalize the object and free the stored
      // error.
      g_propagate_error (error, g_error_copy (vp->init_error));
      g_object_unref (self);
      return NULL;
    }
  return self;
}

// Failures are logged and not passed to the caller, so profiling does not disturb the statement
// being profiled.
void
jaskel_profiling_database_insert (JaskelProfilingDatabase *self, JaskelQueryResult *result)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (result != NULL);
  ProfilingPriv *p = P_PRIV (self);
  if (p->insert == NULL)
    return;
  g_rec_mutex_lock (&p->insert_lock);
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_result_get_query (result);
  jaskel_query_set_string (p->insert, ":sql", jaskel_query_get_sql (q), &err);
  // Each step runs only if the ones before it succeeded; a GError that is already set must not be
  // passed on to another call.
  if (!err)
    jaskel_query_set_double (p->insert, ":clock", jaskel_query_result_get_execution_time (result), &err);
  if (!err)
    jaskel_query_set_int64 (
        p->insert, ":fullscan_step", jaskel_query_result_get_full_scan_steps (result), &err);
  if (!err)
    jaskel_query_set_int64 (p->insert, ":sort", jaskel_query_result_get_sort_operations (result), &err);
  if (!err)
    {
      JaskelQueryResult *r = jaskel_query_execute (p->insert, NULL, &err);
      if (r)
        g_object_unref (r);
      /* A result kept for the query's next execution holds the database,
     * which holds the query: it would keep the database alive for good. */
      JaskelQueryResult *spare = jaskel_query_take_spare_result (p->insert);
      if (spare)
        jaskel_query_result_discard (spare);
    }
  if (err)
    {
      if (err->domain == JASKEL_ERROR)
        jaskel_warning ("Unable to insert entry into profiling database: %s", err->message);
      else
        jaskel_log_uncaught (err);
      g_error_free (err);
    }
  // Nothing between lock and unlock returns early; a new return in between would leave the lock
  // held.
  g_rec_mutex_unlock (&p->insert_lock);
}
