// Online backups through SQLite's backup interface.
#include "jaskel-private.h"

// Copies one SQLite database into another, one page at a time, through an object that wraps a
// sqlite3_backup handle. The constructor functions pass both databases as construct-only
// properties, and the handle is opened once those are in place. From then on one step function
// does the copying: the blocking run loops over it, while the asynchronous run calls it from an
// idle source, one page per turn of the main loop. A step's FALSE means that there is no more to
// do or that it failed, and the error tells which. The object holds references to both databases
// until it is finalized.
struct _JaskelBackup {
  GObject parent_instance;
  JaskelDatabase *source;
  JaskelDatabase *destination;
  gchar *source_name;
  gchar *destination_name;
  // NULL when a database was missing or sqlite3_backup_init() refused; stepping then ends at once
  // and both page counts read 0.
  sqlite3_backup *handle;
};

G_DEFINE_TYPE (JaskelBackup, jaskel_backup, G_TYPE_OBJECT)

enum {
  PROP_0,
  PROP_SOURCE_DB,
  PROP_DESTINATION_DB,
  PROP_SOURCE_DB_NAME,
  PROP_DESTINATION_DB_NAME,
  PROP_REMAINING_PAGES,
  PROP_TOTAL_PAGES
};
enum {
  SIG_STEPPED,
  N_SIGNALS
};
static guint signals[N_SIGNALS];

static void
jaskel_backup_init (JaskelBackup *self)
{
  (void) self;
}

static void
jaskel_backup_constructed (GObject *obj)
{
  G_OBJECT_CLASS (jaskel_backup_parent_class)->constructed (obj);
  JaskelBackup *self = JASKEL_BACKUP (obj);
  if (self->source == NULL || self->destination == NULL)
    return;
  if (self->handle)
    sqlite3_backup_finish (self->handle);
  // GObject calls this after the construct-only properties are set, so the databases and names are
  // known here. SQLite takes the destination first and the source second, the reverse of this
  // library's argument order. A name left NULL becomes "main", the primary schema of a connection.
  self->handle = sqlite3_backup_init (jaskel_database_peek_sqlite_db (self->destination),
      self->destination_name ? self->destination_name : "main", jaskel_database_peek_sqlite_db (self->source),
      self->source_name ? self->source_name : "main");
}

static void
jaskel_backup_finalize (GObject *obj)
{
  JaskelBackup *self = JASKEL_BACKUP (obj);
  // The handle works on both connections, so it is finished before the references that keep them
  // open are dropped. Finishing also rolls back a copy that has not reached its end.
  if (self->handle)
    sqlite3_backup_finish (self->handle);
  if (self->source)
    g_object_unref (self->source);
  if (self->destination)
    g_object_unref (self->destination);
  g_free (self->source_name);
  g_free (self->destination_name);
  G_OBJECT_CLASS (jaskel_backup_parent_class)->finalize (obj);
}

static void
jaskel_backup_get_property (GObject *obj, guint id, GValue *value, GParamSpec *pspec)
{
  JaskelBackup *self = JASKEL_BACKUP (obj);
  switch (id)
    {
    case PROP_SOURCE_DB:
      g_value_set_object (value, self->source);
      break;
    case PROP_DESTINATION_DB:
      g_value_set_object (value, self->destination);
      break;
    case PROP_SOURCE_DB_NAME:
      g_value_set_string (value, self->source_name);
      break;
    case PROP_DESTINATION_DB_NAME:
      g_value_set_string (value, self->destination_name);
      break;
    case PROP_REMAINING_PAGES:
      // Asked of the live handle on each read. A step sends no property notification for the two
      // counts; it emits "stepped", which is the moment to read them again.
      g_value_set_int (value, jaskel_backup_get_remaining_pages (self));
      break;
    case PROP_TOTAL_PAGES:
      g_value_set_int (value, jaskel_backup_get_total_pages (self));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
    }
}

static void
jaskel_backup_set_property (GObject *obj, guint id, const GValue *value, GParamSpec *pspec)
{
  JaskelBackup *self = JASKEL_BACKUP (obj);
  switch (id)
    {
    case PROP_SOURCE_DB:
      self->source = (JaskelDatabase *) g_value_dup_object (value);
      break;
    case PROP_DESTINATION_DB:
      self->destination = (JaskelDatabase *) g_value_dup_object (value);
      break;
    case PROP_SOURCE_DB_NAME:
      self->source_name = g_value_dup_string (value);
      break;
    case PROP_DESTINATION_DB_NAME:
      self->destination_name = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
    }
}

static void
jaskel_backup_class_init (JaskelBackupClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->constructed = jaskel_backup_constructed;
  oc->finalize = jaskel_backup_finalize;
  oc->get_property = jaskel_backup_get_property;
  oc->set_property = jaskel_backup_set_property;
  const GParamFlags RWC = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  const GParamFlags RO = (GParamFlags) (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (
      oc, PROP_SOURCE_DB, g_param_spec_object ("source-db", NULL, NULL, JASKEL_TYPE_DATABASE, RWC));
  g_object_class_install_property (
      oc, PROP_DESTINATION_DB, g_param_spec_object ("destination-db", NULL, NULL, JASKEL_TYPE_DATABASE, RWC));
  g_object_class_install_property (
      oc, PROP_SOURCE_DB_NAME, g_param_spec_string ("source-db-name", NULL, NULL, NULL, RWC));
  g_object_class_install_property (
      oc, PROP_DESTINATION_DB_NAME, g_param_spec_string ("destination-db-name", NULL, NULL, NULL, RWC));
  g_object_class_install_property (
      oc, PROP_REMAINING_PAGES, g_param_spec_int ("remaining-pages", NULL, NULL, G_MININT, G_MAXINT, 0, RO));
  g_object_class_install_property (
      oc, PROP_TOTAL_PAGES, g_param_spec_int ("total-pages", NULL, NULL, G_MININT, G_MAXINT, 0, RO));
  signals[SIG_STEPPED]
      = g_signal_new ("stepped", JASKEL_TYPE_BACKUP, G_SIGNAL_RUN_LAST, 0, NULL, NULL, NULL, G_TYPE_NONE, 0);
}

JaskelBackup *
jaskel_backup_new_with_db_names (JaskelDatabase *source, const gchar *source_db_name,
    JaskelDatabase *destination, const gchar *destination_db_name, GError **error)
{
  g_return_val_if_fail (source != NULL, NULL);
  g_return_val_if_fail (destination != NULL, NULL);
  // Databases made without opening one (g_object_new alone) have nothing
  // to copy from or into.
  g_return_val_if_fail (jaskel_database_peek_sqlite_db (source) != NULL, NULL);
  g_return_val_if_fail (jaskel_database_peek_sqlite_db (destination) != NULL, NULL);
  JaskelBackup *self
      = (JaskelBackup *) g_object_new (JASKEL_TYPE_BACKUP, "source-db", source, "destination-db", destination,
          "source-db-name", source_db_name, "destination-db-name", destination_db_name, NULL);
  if (self->handle == NULL)
    {
      GError *err = NULL;
      // The constructed handler has no way to return an error, so a missing handle is looked into
      // here. sqlite3_backup_init() leaves its error code on the destination connection, whichever
      // side caused the failure.
      if (!jaskel_error_if_not_ok (
              sqlite3_errcode (jaskel_database_peek_sqlite_db (destination)), NULL, &err))
        {
          g_object_unref (self);
          g_propagate_error (error, err);
          return NULL;
        }
    }
  return self;
}

JaskelBackup *
jaskel_backup_new (JaskelDatabase *source, JaskelDatabase *destination, GError **error)
{
  return jaskel_backup_new_with_db_names (source, NULL, destination, NULL, error);
}

JaskelDatabase *
jaskel_backup_get_source_db (JaskelBackup *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->source;
}
JaskelDatabase *
jaskel_backup_get_destination_db (JaskelBackup *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->destination;
}
// NULL when the caller gave no name, although the copy then uses "main".
const gchar *
jaskel_backup_get_source_db_name (JaskelBackup *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->source_name;
}
const gchar *
jaskel_backup_get_destination_db_name (JaskelBackup *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->destination_name;
}

// SQLite updates this number during a step, so it reads 0 before the first one. For a source of 10
// pages the first step leaves 9 remaining of a total of 10.
gint
jaskel_backup_get_remaining_pages (JaskelBackup *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return self->handle ? sqlite3_backup_remaining (self->handle) : 0;
}

gint
jaskel_backup_get_total_pages (JaskelBackup *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return self->handle ? sqlite3_backup_pagecount (self->handle) : 0;
}

// Copies a single page. TRUE means that pages are left. FALSE without an error means that the copy
// is complete or that there is no handle. FALSE with an error covers the other result codes, a
// busy or locked database included.
gboolean
jaskel_backup_step (JaskelBackup *self, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  if (self->handle == NULL)
    return FALSE; /* Nothing to copy without a backup handle. */
  int rc = sqlite3_backup_step (self->handle, 1);
  if (rc == SQLITE_OK)
    {
      g_signal_emit (self, signals[SIG_STEPPED], 0);
      return TRUE;
    }
  if (rc == SQLITE_DONE)
    {
      // The finishing step emits too: a source of 3 pages gives 3 emissions, and handlers of the
      // last one read 0 remaining pages.
      g_signal_emit (self, signals[SIG_STEPPED], 0);
      return FALSE;
    }
  jaskel_error_if_not_ok (rc, NULL, error);
  return FALSE;
}

void
jaskel_backup_execute (JaskelBackup *self, GError **error)
{
  g_return_if_fail (self != NULL);
  // The loop ends in the same way on success and on failure, and error may be NULL, so a local
  // error is needed to tell the two apart.
  GError *err = NULL;
  while (jaskel_backup_step (self, &err))
    ;
  if (err)
    g_propagate_error (error, err);
}

// One turn of the main loop: copies a page and asks to be called again, or settles the task and
// removes the source. Cancellation is looked at before each page.
static gboolean
backup_idle (gpointer data)
{
  GTask *task = G_TASK (data);
  JaskelBackup *self = JASKEL_BACKUP (g_task_get_source_object (task));
  GCancellable *c = g_task_get_cancellable (task);
  GError *err = NULL;
  if (c && g_cancellable_is_cancelled (c))
    {
      err = g_error_new_literal (
          JASKEL_ERROR, JASKEL_ERROR_INTERRUPTED, jaskel_sqlite_errstr (SQLITE_INTERRUPT));
    }
  else if (jaskel_backup_step (self, &err))
    {
      return G_SOURCE_CONTINUE;
    }
  if (err)
    g_task_return_error (task, err);
  else
    g_task_return_boolean (task, TRUE);
  return G_SOURCE_REMOVE;
}

void
jaskel_backup_execute_async (
    JaskelBackup *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (self != NULL);
  GTask *task = g_task_new (self, cancellable, callback, user_data);
  g_task_set_source_tag (task, (gpointer) jaskel_backup_execute_async);
  // With GTask's own check on, a cancelled task would report G_IO_ERROR_CANCELLED whatever it
  // returned. With it off, callers get JASKEL_ERROR_INTERRUPTED from backup_idle(), and a copy
  // that finished just before the cancel still counts as done.
  g_task_set_check_cancellable (task, FALSE);
  GSource *src = g_idle_source_new ();
  g_source_set_priority (src, G_PRIORITY_DEFAULT_IDLE);
  // The source takes over the task reference and drops it when it is removed. The task in turn
  // keeps the backup alive, so the caller may release its own reference meanwhile.
  g_source_set_callback (src, backup_idle, task, g_object_unref);
  // NULL is the default main context, so no page is copied until that context is iterated.
  g_source_attach (src, NULL);
  g_source_unref (src);
}

void
jaskel_backup_execute_finish (JaskelBackup *self, GAsyncResult *result, GError **error)
{
  (void) self;
  g_task_propagate_boolean (G_TASK (result), error);
}
