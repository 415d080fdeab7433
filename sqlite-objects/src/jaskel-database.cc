// Databases: the SQLite connection, pragma properties, hooks and the
// registries of functions, tables and rows to refresh.
#include "jaskel-private.h"
#include <gmodule.h>
#include <map>
#include <new>
#include <vector>

typedef std::map<std::string, std::vector<JaskelTable *>> TableRegistry;

struct DatabasePriv {
  // Maps a function's name to the record that SQLite holds as its user data. The hash table owns a
  // reference to each record.
  GHashTable *functions = nullptr;
  // Created with the first registered table and kept until finalize. Some readers test the pointer
  // atomically, without the lock, to leave early when no table was ever registered. The vectors
  // hold plain pointers without references, so a table must be unregistered before it goes away.
  TableRegistry *tables = nullptr;
  GRecMutex tables_lock;
  // Length of the write-ahead log, in pages, from which a commit triggers a checkpoint; a value
  // below 1 turns that off.
  gint wal_auto_checkpoint = 10;
  sqlite3 *db = nullptr;
  JaskelRecLock lock;
  GQueue *queue = nullptr;
  GRecMutex queue_lock;
  // Raised with each push to queue, and handed by pointer to the flushing code together with the
  // queue.
  gint queued = 0;
  // Rows waiting for a cache reload, one reference per entry. step.flush_pending counts the
  // entries, so that an empty list can be noticed without taking flush_lock.
  GQueue flush_list = G_QUEUE_INIT;
  GRecMutex flush_lock;
  JaskelDatabaseStepState step = { nullptr, 0, 0 };
  gchar *filename = nullptr;
  JaskelFileMode mode
      = (JaskelFileMode) (JASKEL_FILE_MODE_READ | JASKEL_FILE_MODE_WRITE | JASKEL_FILE_MODE_CREATE);
};

static void jaskel_database_queryable_init (JaskelQueryableInterface *iface);
static void jaskel_database_initable_init (GInitableIface *iface);

typedef DatabasePriv JaskelDatabasePrivate;
// The type macro would declare an instance initializer called jaskel_database_init, but that name
// belongs to the public function that opens the connection. The redefinition makes the macro use
// jaskel_database_instance_init instead, and it is undone right after.
#define jaskel_database_init jaskel_database_instance_init
G_DEFINE_TYPE_WITH_CODE (JaskelDatabase, jaskel_database, G_TYPE_OBJECT,
    G_ADD_PRIVATE (JaskelDatabase)
        G_IMPLEMENT_INTERFACE (JASKEL_TYPE_QUERYABLE, jaskel_database_queryable_init)
            G_IMPLEMENT_INTERFACE (G_TYPE_INITABLE, jaskel_database_initable_init))

#undef jaskel_database_init
#define DB_PRIV(o) ((DatabasePriv *) jaskel_database_get_instance_private ((JaskelDatabase *) (o)))

enum {
  PROP_0,
  PROP_WAL_AUTO_CHECKPOINT,
  PROP_DATABASE,
  PROP_PROFILING_DATA,
  PROP_ENABLE_PROFILING,
  PROP_FILENAME,
  PROP_MODE,
  PROP_LAST_INSERT_ID,
  PROP_LOOKASIDE_USED,
  PROP_FIRST_PRAGMA
};

enum PragmaKind {
  P_INT,
  P_BOOL,
  P_ENUM_TEXT,
  P_STRING,
  // Exchanged with SQLite as the enum's number, with no conversion by name.
  P_ENUM_NUMBER
};

struct PragmaProp {
  const char *prop;
  const char *pragma;
  PragmaKind kind;
  bool writable;
};

static const PragmaProp pragma_props[] = {
  { "auto-vacuum", "auto_vacuum", P_ENUM_NUMBER, true },
  { "cache-size", "cache_size", P_INT, true },
  { "case-sensitive-like", "case_sensitive_like", P_BOOL, true },
  { "count-changes", "count_changes", P_BOOL, true },
  { "default-cache-size", "default_cache_size", P_INT, true },
  { "empty-result-callbacks", "empty_result_callbacks", P_BOOL, true },
  { "encoding", "encoding", P_ENUM_TEXT, true },
  { "foreign-keys", "foreign_keys", P_BOOL, true },
  { "full-column-names", "full_column_names", P_BOOL, true },
  { "full-fsync", "fullfsync", P_BOOL, true },
  { "journal-mode", "journal_mode", P_ENUM_TEXT, true },
  { "journal-size-limit", "journal_size_limit", P_INT, true },
  { "legacy-file-format", "legacy_file_format", P_BOOL, true },
  { "locking-mode", "locking_mode", P_ENUM_TEXT, true },
  { "page-size", "page_size", P_INT, true },
  { "max-page-count", "max_page_count", P_INT, true },
  { "read-uncommitted", "read_uncommitted", P_BOOL, true },
  { "recursive-triggers", "recursive_triggers", P_BOOL, true },
  { "reverse-unordered-selects", "reverse_unordered_selects", P_BOOL, true },
  { "short-column-names", "short_column_names", P_BOOL, true },
  { "synchronous", "synchronous", P_ENUM_TEXT, true },
  { "temp-store", "temp_store", P_ENUM_TEXT, true },
  { "temp-store-directory", "temp_store_directory", P_STRING, true },
  { "free-list-count", "freelist_count", P_INT, false },
  { "page-count", "page_count", P_INT, true },
  { "schema-version", "schema_version", P_INT, true },
  { "secure-delete", "secure_delete", P_BOOL, true },
  { "user-version", "user_version", P_INT, true },
  { "parser-trace", "parser_trace", P_BOOL, true },
  { "vdbe-trace", "vdbe_trace", P_BOOL, true },
  { "vdbe-listing", "vdbe_listing", P_BOOL, true },
};
static const int N_PRAGMAS = G_N_ELEMENTS (pragma_props);

enum {
  SIG_SQL_EXECUTED,
  SIG_WAL_COMMITTED,
  N_DB_SIGNALS
};
static guint db_signals[N_DB_SIGNALS];

/* ---- Pragma access ---- */

static gchar *
pragma_get_string (JaskelDatabase *self, const char *pragma)
{
  gchar *sql = g_strdup_printf ("PRAGMA %s;", pragma);
  GError *err = NULL;
  gchar *value = NULL;
  JaskelQuery *q = jaskel_query_new (JASKEL_QUERYABLE (self), sql, &err);
  if (q)
    {
      JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
      if (r)
        {
          if (!jaskel_query_result_get_finished (r))
            value = jaskel_record_fetch_string (JASKEL_RECORD (r), 0, &err);
          g_object_unref (r);
        }
      g_object_unref (q);
    }
  g_free (sql);
  // The callers have no error argument to fill, so a failure is logged here and reads as NULL.
  if (err)
    {
      if (err->domain == JASKEL_ERROR)
        jaskel_critical ("Unable to retrieve pragma value %s: %s", pragma, err->message);
      else
        jaskel_log_uncaught (err);
      g_error_free (err);
      g_free (value);
      return NULL;
    }
  return value;
}

static gint
pragma_get_int (JaskelDatabase *self, const char *pragma)
{
  gchar *s = pragma_get_string (self, pragma);
  gint v = s ? (gint) g_ascii_strtoll (s, NULL, 10) : 0;
  g_free (s);
  return v;
}

static void
pragma_set_string (JaskelDatabase *self, const char *pragma, const char *value)
{
  gchar *sql = g_strdup_printf ("PRAGMA %s = %s;", pragma, value);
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
        jaskel_critical ("Unable to retrieve pragma value: %s", err->message);
      else
        jaskel_log_uncaught (err);
      g_error_free (err);
    }
}

static void
pragma_set_int (JaskelDatabase *self, const char *pragma, gint value)
{
  gchar *s = g_strdup_printf ("%d", value);
  pragma_set_string (self, pragma, s);
  g_free (s);
}

// Returns NULL for an unknown name. The accessor macros further down use the result unchecked, so
// the names given to them must match the table exactly.
static const PragmaProp *
find_pragma (const char *prop)
{
  for (int i = 0; i < N_PRAGMAS; i++)
    if (strcmp (pragma_props[i].prop, prop) == 0)
      return &pragma_props[i];
  return NULL;
}

/* ---- Hooks ---- */

static int
trace_hook (unsigned type, void *data, void *stmt, void *x)
{
  (void) stmt;
  // For this event x is the text of the statement that starts to run.
  if (type == SQLITE_TRACE_STMT)
    JASKEL_EMIT_IF_HEARD ((JaskelDatabase *) data, db_signals[SIG_SQL_EXECUTED], 0, (const char *) x);
  return 0;
}

static void
update_hook (void *data, int op, const char *dbname, const char *table, sqlite3_int64 rowid)
{
  (void) dbname;
  DatabasePriv *p = DB_PRIV (data);
  /* No table object was ever made: nobody to tell. */
  if (g_atomic_pointer_get (&p->tables) == NULL)
    return;
  g_rec_mutex_lock (&p->tables_lock);
  if (p->tables)
    {
      auto it = p->tables->find (table);
      if (it != p->tables->end ())
        {
          // The mutex is recursive, so a signal handler running in this thread can register or
          // unregister tables. Walking a copy keeps the iteration valid when that changes the
          // vector.
          std::vector<JaskelTable *> copy = it->second;
          for (JaskelTable *t : copy)
            jaskel_table_emit_row_signal (t, op, rowid);
        }
    }
  g_rec_mutex_unlock (&p->tables_lock);
}

// Turns a commit in WAL mode into "wal-committed", whose default handler may checkpoint. It
// returns SQLITE_OK whatever the handlers did, since SQLite would report another code as the
// result of the statement that committed.
static int
wal_hook (void *data, sqlite3 *db, const char *dbname, int pages)
{
  (void) db;
  g_signal_emit (JASKEL_DATABASE (data), db_signals[SIG_WAL_COMMITTED], 0, dbname, pages);
  return SQLITE_OK;
}

/* The update hook tells table objects only, so it is installed with the
 * first of them: a connection that has none pays nothing for it on each
 * row it changes.  Called without the registry lock, which a table made
 * inside a statement (from a SQL function) would otherwise wait for while
 * we wait for the statement to end. */
static void
watch_updates (JaskelDatabase *self)
{
  // The hook needs both a connection and a table registry. Opening the connection and registering
  // the first table both call this, so whichever happens second installs the hook.
  DatabasePriv *p = DB_PRIV (self);
  if (p->db != NULL && g_atomic_pointer_get (&p->tables) != NULL)
    sqlite3_update_hook (p->db, update_hook, self);
}

/* The trace hook only emits "sql-executed", so it is installed once a
 * handler may listen, before the next statement starts (every statement
 * of the library starts in jaskel_database_before_step()), or once the
 * connection is handed out, since its holder may start statements of its
 * own. */
void
jaskel_database_trace_statements (JaskelDatabase *self)
{
  DatabasePriv *p = DB_PRIV (self);
  // SQLite ties the hook to a connection, so the flag describes the current one; opening a new
  // connection has to clear it first, or this would do nothing.
  if (p->db != NULL && !g_atomic_int_get (&p->step.tracing))
    {
      sqlite3_trace_v2 (p->db, SQLITE_TRACE_STMT, trace_hook, self);
      g_atomic_int_set (&p->step.tracing, 1);
    }
}

// Points into the private data, so the result is valid only as long as the database object lives.
JaskelDatabaseStepState *
jaskel_database_get_step_state (JaskelDatabase *self)
{
  return &DB_PRIV (self)->step;
}

/* Resolves a SQLite function by name among the loaded modules. */
static gpointer
resolve_sqlite_symbol (const char *name)
{
  // NULL opens the running program itself, and its symbol lookup covers the shared libraries
  // loaded with it. The assertion below ends the program if the name is missing, so both callers
  // compare SQLite's version before asking. The address stays valid after the close, because the
  // program stays loaded.
  GModule *module = g_module_open (NULL, (GModuleFlags) 0);
  gpointer sym = NULL;
  if (module)
    {
      if (!g_module_symbol (module, name, &sym))
        sym = NULL;
      g_module_close (module);
    }
  g_assert (sym != NULL);
  return sym;
}

/* ---- Opening ---- */

static gboolean
jaskel_database_real_init (JaskelDatabase *self, GCancellable *cancellable, GError **error)
{
  DatabasePriv *p = DB_PRIV (self);
  // SQLite can create a missing file but not a missing directory. For "data/app/my.db" this makes
  // "data/app"; for a bare "my.db" the directory is ".", which exists already, and that outcome is
  // accepted below.
  if (p->filename != NULL && strcmp (p->filename, ":memory:") != 0)
    {
      gchar *dir = g_path_get_dirname (p->filename);
      GFile *f = g_file_new_for_path (dir);
      GError *err = NULL;
      if (!g_file_make_directory_with_parents (f, cancellable, &err))
        {
          if (!g_error_matches (err, G_IO_ERROR, G_IO_ERROR_EXISTS))
            {
              g_set_error (error, JASKEL_ERROR, JASKEL_ERROR_CANNOT_OPEN,
                  "Unable to create parent directory: %s (%d)", err->message, err->code);
              g_error_free (err);
              g_object_unref (f);
              g_free (dir);
              return FALSE;
            }
          g_error_free (err);
        }
      g_object_unref (f);
      g_free (dir);
    }
  int flags = 0;
  // SQLite has no write-only mode, so WRITE opens for reading too, whether or not READ is set. The
  // default mode, with its three bits, gives READWRITE | CREATE.
  if (p->mode & JASKEL_FILE_MODE_WRITE)
    flags |= SQLITE_OPEN_READWRITE;
  else if (p->mode & JASKEL_FILE_MODE_READ)
    flags |= SQLITE_OPEN_READONLY;
  if (p->mode & JASKEL_FILE_MODE_CREATE)
    flags |= SQLITE_OPEN_CREATE;
  sqlite3 *handle = NULL;
  int rc = sqlite3_open_v2 (p->filename ? p->filename : "", &handle, flags, NULL);
  // On a second init the former connection is closed here. sqlite3_close_v2() lets a connection
  // linger until its statements are finalized, where sqlite3_close() would refuse.
  if (p->db)
    sqlite3_close_v2 (p->db);
  // Stored before rc is examined: SQLite normally gives out a handle even when opening fails, and
  // that handle must be closed too. Finalize or the next init then takes care of it.
  p->db = handle;
  if (rc != SQLITE_OK)
    {
      g_set_error_literal (
          error, JASKEL_ERROR, JASKEL_ERROR_CANNOT_OPEN, jaskel_sqlite_errstr (SQLITE_CANTOPEN));
      return FALSE;
    }
  // The new connection has no trace hook yet. If the flag still stood from a former connection,
  // jaskel_database_trace_statements() would skip the installation.
  g_atomic_int_set (&p->step.tracing, 0);
  if (jaskel_object_may_have_handlers (self))
    jaskel_database_trace_statements (self);
  // Tables may have been registered before there was a connection, and on a second init the new
  // connection has no update hook.
  watch_updates (self);
  // The time is in milliseconds, so 2147483647 comes to more than 24 days: a statement that meets
  // another connection's lock keeps retrying instead of failing at once.
  sqlite3_busy_timeout (p->db, G_MAXINT32);

  // A profiling database is itself a database and comes through here as well. Without this test,
  // opening one would open another for it, and so on without end.
  if (!JASKEL_IS_PROFILING_DATABASE (self))
    {
      const gchar *prof = g_getenv ("JASKEL_PROFILING_DATA");
      if (prof != NULL)
        {
          GError *err = NULL;
          JaskelProfilingDatabase *pd = jaskel_profiling_database_new (prof, &err);
          // Profiling is an extra: a failure to open its database is logged, and the main database
          // still opens.
          if (err)
            {
              if (err->domain == JASKEL_ERROR)
                jaskel_critical ("Unable to set profiling database to `%s': %s", prof, err->message);
              else
                jaskel_log_uncaught (err);
              g_error_free (err);
            }
          if (pd)
            {
              jaskel_database_set_profiling_data (self, pd);
              // The setter took its own reference, so the one from the constructor is dropped.
              g_object_unref (pd);
            }
        }
    }
  const gchar *jm = g_getenv ("JASKEL_JOURNAL_MODE");
  if (jm != NULL)
    jaskel_database_set_journal_mode (self, jaskel_journal_mode_from_string (jm));
  const gchar *sm = g_getenv ("JASKEL_SYNCHRONOUS_MODE");
  if (sm != NULL)
    jaskel_database_set_synchronous (self, jaskel_synchronous_mode_from_string (sm));
  return TRUE;
}

// Goes through the class structure, so an override in a subclass runs. GInitable reaches the same
// class function through initable_init().
gboolean
jaskel_database_init (JaskelDatabase *self, GCancellable *cancellable, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  GError *err = NULL;
  gboolean ok = JASKEL_DATABASE_GET_CLASS (self)->init (self, cancellable, &err);
  if (JASKEL_PROPAGATE (error, err))
    return FALSE;
  return ok;
}

static gboolean
initable_init (GInitable *initable, GCancellable *cancellable, GError **error)
{
  return JASKEL_DATABASE_GET_CLASS (initable)->init (JASKEL_DATABASE (initable), cancellable, error);
}

static void
jaskel_database_initable_init (GInitableIface *iface)
{
  iface->init = initable_init;
}

JaskelDatabase *
jaskel_database_new (const gchar *filename, JaskelFileMode mode, GError **error)
{
  JaskelDatabase *self = (JaskelDatabase *) g_object_new (
      JASKEL_TYPE_DATABASE, "filename", filename ? filename : ":memory:", "mode", mode, NULL);
  GError *err = NULL;
  jaskel_database_init (self, NULL, &err);
  if (err)
    {
      g_propagate_error (error, err);
      g_object_unref (self);
      return NULL;
    }
  return self;
}

/* ---- Queryable ---- */

JASKEL_HOT static void
db_lock (JaskelQueryable *q)
{
  jaskel_rec_lock_lock (&DB_PRIV (q)->lock);
}

JASKEL_HOT static void
db_unlock (JaskelQueryable *q)
{
  DatabasePriv *p = DB_PRIV (q);
  // The queue is flushed while the connection lock is still held. In the other order another
  // thread could take the connection before the queued queries had been dealt with.
  jaskel_queryable_flush_queue (&p->queue_lock, &p->queue, &p->queued);
  jaskel_rec_lock_unlock (&p->lock);
}

// Gives a caller the addresses of the lock and the queue, so that it can work on them without
// calls through the interface. That is refused when lock or unlock are not the functions above,
// since an override would be bypassed. The addresses belong to the database and end with it.
gboolean
jaskel_database_peek_lock_parts (
    JaskelQueryable *queryable, JaskelQueryableInterface *iface, JaskelQueryableLockParts *parts)
{
  if (iface->lock != db_lock || iface->unlock != db_unlock)
    return FALSE;
  DatabasePriv *p = DB_PRIV (queryable);
  *parts = { &p->lock, &p->queue_lock, &p->queue, &p->queued };
  return TRUE;
}

// Uses a lock of its own and not the connection lock, so a query can be queued while another
// thread holds the connection. The queue keeps a reference to each query in it.
static void
db_queue (JaskelQueryable *q, JaskelQuery *query)
{
  DatabasePriv *p = DB_PRIV (q);
  g_rec_mutex_lock (&p->queue_lock);
  if (p->queue == NULL)
    p->queue = g_queue_new ();
  g_queue_push_tail (p->queue, g_object_ref (query));
  g_atomic_int_inc (&p->queued);
  g_rec_mutex_unlock (&p->queue_lock);
}

// Returns a new reference, which the caller must release.
static JaskelDatabase *
db_get_database (JaskelQueryable *q)
{
  return JASKEL_DATABASE (g_object_ref (q));
}

static void
jaskel_database_queryable_init (JaskelQueryableInterface *iface)
{
  iface->lock = db_lock;
  iface->unlock = db_unlock;
  iface->queue = db_queue;
  iface->get_database = db_get_database;
}

/* ---- Object ---- */

static void
jaskel_database_init_instance (JaskelDatabase *self)
{
  // GObject hands out zeroed memory and runs no C++ constructor. Without this placement new, the
  // member defaults, such as the checkpoint threshold of 10 and the read, write and create mode,
  // would all be 0.
  DatabasePriv *p = new (jaskel_database_get_instance_private (self)) DatabasePriv ();
  g_rec_mutex_init (&p->tables_lock);
  jaskel_rec_lock_init (&p->lock);
  g_rec_mutex_init (&p->queue_lock);
  g_rec_mutex_init (&p->flush_lock);
  p->functions = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_object_unref);
  // Allocated rather than pointing at the literal, because jaskel_database_set_filename() frees
  // the former name.
  p->filename = g_strdup (":memory:");
}

static void
jaskel_database_instance_init (JaskelDatabase *self)
{
  jaskel_database_init_instance (self);
}

static void
jaskel_database_finalize (GObject *obj)
{
  DatabasePriv *p = DB_PRIV (obj);
  if (p->db)
    {
      GHashTableIter it;
      gpointer key, value;
      // SQLite holds the records as bare user data pointers, and a connection with unfinalized
      // statements outlives sqlite3_close_v2(). The functions are therefore removed before the
      // hash table drops its references to the records.
      g_hash_table_iter_init (&it, p->functions);
      while (g_hash_table_iter_next (&it, &key, &value))
        {
          JaskelUserFunctionUserFuncData *rec = (JaskelUserFunctionUserFuncData *) value;
          sqlite3_create_function (p->db, rec->name, rec->argc, SQLITE_UTF8, rec, NULL, NULL, NULL);
        }
    }
  g_hash_table_unref (p->functions);
  g_rec_mutex_clear (&p->tables_lock);
  delete p->tables;
  if (p->db)
    sqlite3_close_v2 (p->db);
  jaskel_rec_lock_clear (&p->lock);
  g_rec_mutex_clear (&p->queue_lock);
  // Queries that were never flushed are released here without being run.
  if (p->queue)
    g_queue_free_full (p->queue, g_object_unref);
  g_queue_clear_full (&p->flush_list, g_object_unref);
  g_rec_mutex_clear (&p->flush_lock);
  if (p->step.profiling)
    g_object_unref (p->step.profiling);
  g_free (p->filename);
  // Pairs with the placement new in the instance initializer; GObject releases the memory itself
  // but runs no destructor.
  p->~DatabasePriv ();
  G_OBJECT_CLASS (jaskel_database_parent_class)->finalize (obj);
}

static void
jaskel_database_get_property (GObject *obj, guint id, GValue *value, GParamSpec *pspec)
{
  JaskelDatabase *self = JASKEL_DATABASE (obj);
  DatabasePriv *p = DB_PRIV (self);
  switch (id)
    {
    case PROP_WAL_AUTO_CHECKPOINT:
      g_value_set_int (value, p->wal_auto_checkpoint);
      return;
    case PROP_DATABASE:
      g_value_set_object (value, self);
      return;
    case PROP_PROFILING_DATA:
      g_value_set_object (value, p->step.profiling);
      return;
    case PROP_ENABLE_PROFILING:
      // Not stored separately: profiling counts as enabled exactly when a profiling database is
      // set.
      g_value_set_boolean (value, p->step.profiling != NULL);
      return;
    case PROP_FILENAME:
      g_value_set_string (value, p->filename);
      return;
    case PROP_MODE:
      g_value_set_flags (value, p->mode);
      return;
    case PROP_LAST_INSERT_ID:
      g_value_set_int64 (value, jaskel_database_get_last_insert_id (self));
      return;
    case PROP_LOOKASIDE_USED:
      g_value_set_int (value, jaskel_database_get_lookaside_used (self));
      return;
    default:
      break;
    }
  if (id >= PROP_FIRST_PRAGMA && id < (guint) (PROP_FIRST_PRAGMA + N_PRAGMAS))
    {
      const PragmaProp *pp = &pragma_props[id - PROP_FIRST_PRAGMA];
      switch (pp->kind)
        {
        case P_INT:
          g_value_set_int (value, pragma_get_int (self, pp->pragma));
          return;
        case P_BOOL:
          g_value_set_boolean (value, pragma_get_int (self, pp->pragma) != 0);
          return;
        case P_ENUM_NUMBER:
          g_value_set_enum (value, pragma_get_int (self, pp->pragma));
          return;
        case P_STRING:
          // The GValue takes over the allocated text, so it is neither copied nor freed here.
          g_value_take_string (value, pragma_get_string (self, pp->pragma));
          return;
          case P_ENUM_TEXT: {
            gchar *s = pragma_get_string (self, pp->pragma);
            gint v = 0;
            if (strcmp (pp->pragma, "encoding") == 0)
              v = jaskel_encoding_from_string (s);
            else if (strcmp (pp->pragma, "journal_mode") == 0)
              v = jaskel_journal_mode_from_string (s);
            else if (strcmp (pp->pragma, "locking_mode") == 0)
              v = jaskel_locking_mode_from_string (s);
            else if (strcmp (pp->pragma, "synchronous") == 0)
              v = jaskel_synchronous_mode_from_string (s);
            else if (strcmp (pp->pragma, "temp_store") == 0)
              v = jaskel_temp_store_mode_from_string (s);
            g_free (s);
            g_value_set_enum (value, v);
            return;
          }
        }
    }
  G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
}

static void set_journal_mode (JaskelDatabase *self, JaskelJournalMode mode);

static void
jaskel_database_set_property (GObject *obj, guint id, const GValue *value, GParamSpec *pspec)
{
  JaskelDatabase *self = JASKEL_DATABASE (obj);
  switch (id)
    {
    case PROP_WAL_AUTO_CHECKPOINT:
      jaskel_database_set_wal_auto_checkpoint (self, g_value_get_int (value));
      return;
    case PROP_PROFILING_DATA:
      jaskel_database_set_profiling_data (self, (JaskelProfilingDatabase *) g_value_get_object (value));
      return;
    case PROP_ENABLE_PROFILING:
      jaskel_database_set_enable_profiling (self, g_value_get_boolean (value));
      return;
    case PROP_FILENAME:
      jaskel_database_set_filename (self, g_value_get_string (value));
      return;
    case PROP_MODE:
      jaskel_database_set_mode (self, (JaskelFileMode) g_value_get_flags (value));
      return;
    default:
      break;
    }
  if (id >= PROP_FIRST_PRAGMA && id < (guint) (PROP_FIRST_PRAGMA + N_PRAGMAS))
    {
      const PragmaProp *pp = &pragma_props[id - PROP_FIRST_PRAGMA];
      switch (pp->kind)
        {
        case P_INT:
          if (strcmp (pp->pragma, "page_size") == 0)
            {
              gint v = g_value_get_int (value);
              // v & (v - 1) clears the lowest set bit, so a power of two leaves 0: 4096 & 4095 is
              // 0, while 1000 & 999 is 992 and gets the message.
              if ((v & (v - 1)) != 0)
                jaskel_critical ("Page size must be a power of two.");
            }
          pragma_set_int (self, pp->pragma, g_value_get_int (value));
          break;
        case P_BOOL:
          pragma_set_int (self, pp->pragma, g_value_get_boolean (value) ? 1 : 0);
          break;
        case P_ENUM_NUMBER:
          pragma_set_int (self, pp->pragma, g_value_get_enum (value));
          break;
          case P_STRING: {
            /* The directory travels as an SQL string literal, so no text can
       * change what the statement does. */
            const gchar *s = g_value_get_string (value);
            gchar *esc = jaskel_escape_string (s ? s : "");
            gchar *lit = g_strdup_printf ("'%s'", esc);
            pragma_set_string (self, pp->pragma, lit);
            g_free (lit);
            g_free (esc);
            break;
          }
          case P_ENUM_TEXT: {
            gint v = g_value_get_enum (value);
            if (strcmp (pp->pragma, "journal_mode") == 0)
              {
                // Handled apart, because a switch to WAL also needs the commit hook installed.
                // set_journal_mode() sends the notification itself.
                set_journal_mode (self, (JaskelJournalMode) v);
                return;
              }
            const char *s = "";
            if (strcmp (pp->pragma, "encoding") == 0)
              {
                /* The encoding names hold a dash: they travel quoted. */
                gchar *lit = g_strdup_printf ("'%s'", jaskel_encoding_to_string ((JaskelEncoding) v));
                pragma_set_string (self, pp->pragma, lit);
                g_free (lit);
                g_object_notify_by_pspec (obj, pspec);
                return;
              }
            if (strcmp (pp->pragma, "locking_mode") == 0)
              s = jaskel_locking_mode_to_string ((JaskelLockingMode) v);
            else if (strcmp (pp->pragma, "synchronous") == 0)
              s = jaskel_synchronous_mode_to_string ((JaskelSynchronousMode) v);
            else if (strcmp (pp->pragma, "temp_store") == 0)
              s = jaskel_temp_store_mode_to_string ((JaskelTempStoreMode) v);
            // These mode names are sent without quotes, unlike the encoding above.
            pragma_set_string (self, pp->pragma, s);
            break;
          }
        }
      g_object_notify_by_pspec (obj, pspec);
      return;
    }
  G_OBJECT_WARN_INVALID_PROPERTY_ID (obj, id, pspec);
}

static void
set_journal_mode (JaskelDatabase *self, JaskelJournalMode mode)
{
  DatabasePriv *p = DB_PRIV (self);
  if (mode == JASKEL_JOURNAL_MODE_WAL)
    {
      // SQLite encodes a version as major * 1000000 + minor * 1000 + patch. Write-ahead logging
      // came with 3.7.0, which is 3007000, so 3006999 and below are turned away and the journal
      // mode stays as it was.
      if (sqlite3_libversion_number () <= 3006999)
        {
          jaskel_warning ("SQLite-%s does not support write-ahead logging.", sqlite3_libversion ());
          return;
        }
      typedef void *(*WalHookFunc) (sqlite3 *, int (*) (void *, sqlite3 *, const char *, int), void *);
      WalHookFunc fn = (WalHookFunc) resolve_sqlite_symbol ("sqlite3_wal_hook");
      fn (p->db, wal_hook, self);
    }
  pragma_set_string (self, "journal_mode", jaskel_journal_mode_to_string (mode));
  g_object_notify (G_OBJECT (self), "journal-mode");
}

// Default handler of "wal-committed". The signal is RUN_LAST, so handlers connected in the normal
// way run before it. A subclass that overrides it without chaining up loses the automatic
// checkpoint.
static void
jaskel_database_real_wal_committed (JaskelDatabase *self, const gchar *db_name, gint pages)
{
  (void) db_name;
  DatabasePriv *p = DB_PRIV (self);
  // pages is the length of the log after the commit. With the default of 10, a commit that leaves
  // 9 pages does nothing and one that leaves 10 checkpoints; a setting of 0 or below disables
  // this.
  if (p->wal_auto_checkpoint >= 1 && pages >= p->wal_auto_checkpoint)
    {
      GError *err = NULL;
      // NULL covers the attached databases as well, which is why db_name is not needed. A failure
      // can only be logged, since the commit has already happened.
      jaskel_database_wal_checkpoint (self, NULL, &err);
      if (err)
        {
          if (err->domain == JASKEL_ERROR)
            jaskel_critical ("Unable to auto-checkpoint: %s", err->message);
          else
            jaskel_log_uncaught (err);
          g_error_free (err);
        }
    }
}

static void
jaskel_database_class_init (JaskelDatabaseClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->finalize = jaskel_database_finalize;
  oc->get_property = jaskel_database_get_property;
  oc->set_property = jaskel_database_set_property;
  klass->init = jaskel_database_real_init;
  klass->wal_committed = jaskel_database_real_wal_committed;
  const GParamFlags RW = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  const GParamFlags RO = (GParamFlags) (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS);
  const GParamFlags RWC = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (oc, PROP_WAL_AUTO_CHECKPOINT,
      g_param_spec_int ("wal-auto-checkpoint", NULL, NULL, G_MININT, G_MAXINT, 10, RW));
  // The queryable interface declares this property, so the class overrides it instead of
  // installing one of its own.
  g_object_class_override_property (oc, PROP_DATABASE, "database");
  g_object_class_install_property (oc, PROP_PROFILING_DATA,
      g_param_spec_object ("profiling-data", NULL, NULL, JASKEL_TYPE_PROFILING_DATABASE, RW));
  g_object_class_install_property (
      oc, PROP_ENABLE_PROFILING, g_param_spec_boolean ("enable-profiling", NULL, NULL, FALSE, RW));
  g_object_class_install_property (
      oc, PROP_FILENAME, g_param_spec_string ("filename", NULL, NULL, ":memory:", RWC));
  g_object_class_install_property (oc, PROP_MODE,
      g_param_spec_flags ("mode", NULL, NULL, JASKEL_TYPE_FILE_MODE,
          JASKEL_FILE_MODE_READ | JASKEL_FILE_MODE_WRITE | JASKEL_FILE_MODE_CREATE, RWC));
  g_object_class_install_property (oc, PROP_LAST_INSERT_ID,
      g_param_spec_int64 ("last-insert-id", NULL, NULL, G_MININT64, G_MAXINT64, 0, RO));
  g_object_class_install_property (
      oc, PROP_LOOKASIDE_USED, g_param_spec_int ("lookaside-used", NULL, NULL, G_MININT, G_MAXINT, 0, RO));
  for (int i = 0; i < N_PRAGMAS; i++)
    {
      const PragmaProp *pp = &pragma_props[i];
      GParamFlags f = pp->writable ? RW : RO;
      GParamSpec *spec = NULL;
      switch (pp->kind)
        {
        case P_INT:
          spec = g_param_spec_int (pp->prop, NULL, NULL, G_MININT, G_MAXINT, 0, f);
          break;
        case P_BOOL:
          spec = g_param_spec_boolean (pp->prop, NULL, NULL, FALSE, f);
          break;
        case P_STRING:
          spec = g_param_spec_string (pp->prop, NULL, NULL, NULL, f);
          break;
        case P_ENUM_NUMBER:
          spec = g_param_spec_enum (pp->prop, NULL, NULL, JASKEL_TYPE_AUTO_VACUUM, 0, f);
          break;
          case P_ENUM_TEXT: {
            GType t = G_TYPE_INVALID;
            if (strcmp (pp->pragma, "encoding") == 0)
              t = JASKEL_TYPE_ENCODING;
            else if (strcmp (pp->pragma, "journal_mode") == 0)
              t = JASKEL_TYPE_JOURNAL_MODE;
            else if (strcmp (pp->pragma, "locking_mode") == 0)
              t = JASKEL_TYPE_LOCKING_MODE;
            else if (strcmp (pp->pragma, "synchronous") == 0)
              t = JASKEL_TYPE_SYNCHRONOUS_MODE;
            else
              t = JASKEL_TYPE_TEMP_STORE_MODE;
            spec = g_param_spec_enum (pp->prop, NULL, NULL, t, 0, f);
            break;
          }
        }
      g_object_class_install_property (oc, PROP_FIRST_PRAGMA + i, spec);
    }
  db_signals[SIG_SQL_EXECUTED] = g_signal_new ("sql-executed", JASKEL_TYPE_DATABASE, G_SIGNAL_RUN_LAST, 0,
      NULL, NULL, NULL, G_TYPE_NONE, 1, G_TYPE_STRING);
  db_signals[SIG_WAL_COMMITTED] = g_signal_new ("wal-committed", JASKEL_TYPE_DATABASE, G_SIGNAL_RUN_LAST,
      G_STRUCT_OFFSET (JaskelDatabaseClass, wal_committed), NULL, NULL, NULL, G_TYPE_NONE, 2, G_TYPE_STRING,
      G_TYPE_INT);
}

/* ---- Simple operations ---- */

sqlite3 *
jaskel_database_get_sqlite_db (JaskelDatabase *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  jaskel_database_trace_statements (self);
  return DB_PRIV (self)->db;
}

// Installs no trace hook and checks no argument, so self must not be NULL. The result is NULL as
// long as the database has not been opened.
JASKEL_HOT sqlite3 *
jaskel_database_peek_sqlite_db (JaskelDatabase *self)
{
  return DB_PRIV (self)->db;
}

// Takes no lock: the statement to stop may be running under it in another thread, and waiting for
// that thread would defeat the call.
void
jaskel_database_interrupt (JaskelDatabase *self)
{
  g_return_if_fail (self != NULL);
  if (DB_PRIV (self)->db)
    sqlite3_interrupt (DB_PRIV (self)->db);
}

void
jaskel_database_incremental_vacuum (JaskelDatabase *self, gint pages, GError **error)
{
  g_return_if_fail (self != NULL);
  gchar *sql = g_strdup_printf ("PRAGMA incremental_vacuum(%d);", pages);
  GError *err = NULL;
  JaskelQueryResult *r = jaskel_queryable_execute (JASKEL_QUERYABLE (self), sql, &err, NULL);
  if (r)
    g_object_unref (r);
  g_free (sql);
  JASKEL_PROPAGATE (error, err);
}

// A NULL database name makes SQLite checkpoint the attached databases too. The function is
// resolved at run time, so a library older than 3.7.0 gives FEATURE_NOT_SUPPORTED instead of a
// failed symbol lookup.
void
jaskel_database_wal_checkpoint (JaskelDatabase *self, const gchar *database, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (DB_PRIV (self)->db != NULL);
  if (sqlite3_libversion_number () > 3006999)
    {
      typedef int (*CheckpointFunc) (sqlite3 *, const char *);
      CheckpointFunc fn = (CheckpointFunc) resolve_sqlite_symbol ("sqlite3_wal_checkpoint");
      jaskel_error_if_not_ok (fn (DB_PRIV (self)->db, database), JASKEL_QUERYABLE (self), error);
    }
  else
    {
      g_set_error (error, JASKEL_ERROR, JASKEL_ERROR_FEATURE_NOT_SUPPORTED,
          "Write-ahead logging features are only available in SQLite >= 3.7.0, you are using %s",
          sqlite3_libversion ());
    }
}

/* ---- Backups ---- */

void
jaskel_database_backup (JaskelDatabase *self, const gchar *destination, GError **error)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (DB_PRIV (self)->db != NULL);
  g_return_if_fail (destination != NULL);
  GError *err = NULL;
  // CREATE lets the destination file be missing; if it exists, the copy replaces its content. The
  // whole copy runs before this function returns.
  JaskelDatabase *dest = jaskel_database_new (destination,
      (JaskelFileMode) (JASKEL_FILE_MODE_READ | JASKEL_FILE_MODE_WRITE | JASKEL_FILE_MODE_CREATE), &err);
  if (JASKEL_PROPAGATE (error, err))
    return;
  JaskelBackup *b = jaskel_backup_new (self, dest, &err);
  if (b)
    {
      jaskel_backup_execute (b, &err);
      g_object_unref (b);
    }
  // The backup had a reference of its own and is gone by now, so this lets the destination
  // connection close.
  g_object_unref (dest);
  JASKEL_PROPAGATE (error, err);
}

// Carries the outcome of the backup's task over to the database's task, so that the caller's
// callback gets the database as its source object and not the internal backup. The task reference
// came in through data and is dropped here.
static void
backup_async_done (GObject *source, GAsyncResult *res, gpointer data)
{
  GTask *task = G_TASK (data);
  GError *err = NULL;
  jaskel_backup_execute_finish (JASKEL_BACKUP (source), res, &err);
  if (err)
    g_task_return_error (task, err);
  else
    g_task_return_boolean (task, TRUE);
  g_object_unref (task);
}

void
jaskel_database_backup_async (
    JaskelDatabase *self, const gchar *destination, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (DB_PRIV (self)->db != NULL);
  g_return_if_fail (destination != NULL);
  GTask *task = g_task_new (self, NULL, callback, user_data);
  g_task_set_source_tag (task, (gpointer) jaskel_database_backup_async);
  GError *err = NULL;
  // The destination is opened during this call; only the copying is left to the main loop.
  JaskelDatabase *dest = jaskel_database_new (destination,
      (JaskelFileMode) (JASKEL_FILE_MODE_READ | JASKEL_FILE_MODE_WRITE | JASKEL_FILE_MODE_CREATE), &err);
  JaskelBackup *b = dest ? jaskel_backup_new (self, dest, &err) : NULL;
  if (b == NULL)
    {
      // g_task_return_error() needs an actual error, so one is made for the case that the backup
      // is missing without a reason.
      if (err == NULL)
        err = g_error_new_literal (JASKEL_ERROR, JASKEL_ERROR_UNKNOWN, jaskel_sqlite_errstr (0));
      // GTask defers the callback to the main loop, so the caller's callback does not run inside
      // this call even when the start fails.
      g_task_return_error (task, err);
      g_object_unref (task);
    }
  else
    {
      jaskel_backup_execute_async (b, NULL, backup_async_done, task);
      // The running task keeps the backup, and the backup keeps the destination, so both local
      // references can go right away.
      g_object_unref (b);
    }
  if (dest)
    g_object_unref (dest);
}

void
jaskel_database_backup_finish (JaskelDatabase *self, GAsyncResult *result, GError **error)
{
  (void) self;
  g_task_propagate_boolean (G_TASK (result), error);
}

/* ---- Step bracket and row cache refresh ---- */

JASKEL_HOT void
jaskel_database_step_lock (JaskelDatabase *self)
{
  (void) self;
}

// Reloads the rows that were queued while a step ran. The counter is read first, without the lock,
// so a step that queued nothing costs a single atomic read.
JASKEL_HOT void
jaskel_database_step_unlock (JaskelDatabase *self)
{
  g_return_if_fail (self != NULL);
  DatabasePriv *p = DB_PRIV (self);
  if (g_atomic_int_get (&p->step.flush_pending) == 0)
    return;
  g_rec_mutex_lock (&p->flush_lock);
  while (!g_queue_is_empty (&p->flush_list))
    {
      // The row leaves the list and the counter before its reload. flush_lock is recursive, so if
      // the reload leads back here in the same thread, the nested call finds the remaining rows
      // and not this one again.
      JaskelRow *row = JASKEL_ROW (g_queue_pop_head (&p->flush_list));
      g_atomic_int_add (&p->step.flush_pending, -1);
      GError *err = NULL;
      jaskel_row_update_cache (row, &err);
      // A failed reload is logged, and the loop goes on with the next row.
      if (err)
        {
          if (err->domain == JASKEL_ERROR)
            jaskel_warning ("Unable to update row cache: %s", err->message);
          else
            jaskel_log_uncaught (err);
          g_error_free (err);
        }
      g_object_unref (row);
    }
  g_rec_mutex_unlock (&p->flush_lock);
}

// Lets each registered table queue its refresh, then drains the row list at once. The draining
// comes after the registry lock is released, so threads that need the registry do not wait for the
// reloads.
void
jaskel_database_refresh_row_caches (JaskelDatabase *self)
{
  DatabasePriv *p = DB_PRIV (self);
  if (g_atomic_pointer_get (&p->tables) == NULL)
    return;
  g_rec_mutex_lock (&p->tables_lock);
  for (auto &entry : *p->tables)
    for (JaskelTable *t : entry.second)
      jaskel_table_queue_cache_refresh (t);
  g_rec_mutex_unlock (&p->tables_lock);
  jaskel_database_step_unlock (self);
}

void
jaskel_database_add_step_unlock_notify_row (JaskelDatabase *self, JaskelRow *row)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (row != NULL);
  DatabasePriv *p = DB_PRIV (self);
  g_rec_mutex_lock (&p->flush_lock);
  // The reference keeps the row alive until jaskel_database_step_unlock() has handled it.
  // Duplicates are not filtered: a row queued twice is reloaded twice.
  g_queue_push_tail (&p->flush_list, g_object_ref (row));
  g_atomic_int_inc (&p->step.flush_pending);
  g_rec_mutex_unlock (&p->flush_lock);
}

/* ---- Function registry ---- */

/* Enters a newly installed function's record in the registry.  SQLite
 * refuses to replace or remove a function while statements of the
 * connection run; the function it keeps then still calls the record that
 * the registry holds, which must stay, and the new record is dropped. */
static void
keep_function_record (DatabasePriv *p, const gchar *name, JaskelUserFunctionUserFuncData *rec, int rc)
{
  if (rc != SQLITE_OK)
    {
      jaskel_critical ("Unable to register function `%s': %s", name, sqlite3_errmsg (p->db));
      g_object_unref (rec);
      return;
    }
  // Takes over the reference to rec and drops the record stored before under this name. That must
  // wait until the new function is installed, since SQLite may call the old record up to then.
  g_hash_table_insert (p->functions, g_strdup (name), rec);
}

void
jaskel_database_register_scalar_function (
    JaskelDatabase *self, const gchar *name, gint argc, JaskelUserFunctionUserFunc func, gpointer func_target)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (DB_PRIV (self)->db != NULL);
  g_return_if_fail (name != NULL);
  DatabasePriv *p = DB_PRIV (self);
  // The registry has one record per name, but SQLite tells functions apart by name and argument
  // count. When a one-argument F is registered again with two arguments, SQLite would keep both,
  // so the former one is removed first.
  jaskel_database_unregister_function (self, name);
  JaskelUserFunctionUserFuncData *rec
      = jaskel_user_function_user_func_data_new_scalar (self, name, argc, func, func_target);
  int rc = sqlite3_create_function (
      p->db, name, argc, SQLITE_UTF8, rec, jaskel_user_function_on_user_function_called, NULL, NULL);
  keep_function_record (p, name, rec, rc);
}

void
jaskel_database_register_aggregate_function (JaskelDatabase *self, const gchar *name, gint argc,
    JaskelUserFunctionUserFunc func, gpointer func_target, JaskelUserFunctionFinalizeFunc final_func,
    gpointer final_func_target)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (DB_PRIV (self)->db != NULL);
  g_return_if_fail (name != NULL);
  DatabasePriv *p = DB_PRIV (self);
  jaskel_database_unregister_function (self, name);
  JaskelUserFunctionUserFuncData *rec = jaskel_user_function_user_func_data_new_aggregate (
      self, name, argc, func, func_target, final_func, final_func_target);
  // An aggregate leaves SQLite's scalar slot NULL and fills the step and final slots. The callback
  // that serves scalar functions is the step here, called once per row of a group.
  int rc = sqlite3_create_function (p->db, name, argc, SQLITE_UTF8, rec, NULL,
      jaskel_user_function_on_user_function_called, jaskel_user_function_on_user_finalize_called);
  keep_function_record (p, name, rec, rc);
}

void
jaskel_database_unregister_function (JaskelDatabase *self, const gchar *name)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (name != NULL);
  DatabasePriv *p = DB_PRIV (self);
  JaskelUserFunctionUserFuncData *rec
      = (JaskelUserFunctionUserFuncData *) g_hash_table_lookup (p->functions, name);
  // Passing no callbacks makes SQLite delete the function with this name and argument count. The
  // record stays in the registry until a later registration replaces it or the database is
  // finalized.
  if (rec != NULL)
    sqlite3_create_function (p->db, name, rec->argc, SQLITE_UTF8, rec, NULL, NULL, NULL);
}

void
jaskel_database_register_common_functions (JaskelDatabase *self)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (DB_PRIV (self)->db != NULL);
  // SQLite turns the REGEXP operator into a call of a two-argument function with this name and has
  // no built-in one, so this registration is what makes the operator work. The other functions are
  // called by name.
  jaskel_database_register_scalar_function (self, "REGEXP", 2, jaskel_common_function_regex, NULL);
  jaskel_database_register_scalar_function (self, "MD5", 1, jaskel_common_function_md5, NULL);
  jaskel_database_register_scalar_function (self, "SHA1", 1, jaskel_common_function_sha1, NULL);
  jaskel_database_register_scalar_function (self, "SHA256", 1, jaskel_common_function_sha256, NULL);
  jaskel_database_register_scalar_function (self, "COMPRESS", 1, jaskel_common_function_compress, NULL);
  jaskel_database_register_scalar_function (self, "DECOMPRESS", 1, jaskel_common_function_decompress, NULL);
}

/* ---- Table registry ---- */

void
jaskel_database_register_orm_table (JaskelDatabase *self, JaskelTable *table)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (table != NULL);
  g_return_if_fail (jaskel_table_get_name (table) != NULL);
  DatabasePriv *p = DB_PRIV (self);
  g_rec_mutex_lock (&p->tables_lock);
  gboolean first = p->tables == NULL;
  // Published atomically, because update_hook() and others test the pointer before they take the
  // lock.
  if (first)
    g_atomic_pointer_set (&p->tables, new TableRegistry ());
  auto &seq = (*p->tables)[jaskel_table_get_name (table)];
  auto pos = seq.begin ();
  // Keeps the objects of one name sorted by address: with 1 and 3 present, 2 stops at 3 and goes
  // in before it. The same table registered twice is stored twice.
  while (pos != seq.end () && *pos < table)
    ++pos;
  seq.insert (pos, table);
  g_rec_mutex_unlock (&p->tables_lock);
  // The update hook covers the whole connection, so later tables need no installation of their
  // own.
  if (first)
    watch_updates (self);
}

void
jaskel_database_unregister_orm_table (JaskelDatabase *self, JaskelTable *table)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (table != NULL);
  DatabasePriv *p = DB_PRIV (self);
  g_rec_mutex_lock (&p->tables_lock);
  if (p->tables)
    {
      // The search goes by name, so the table must still have the name it was registered under. A
      // vector that becomes empty stays in the map, and readers have to allow for that.
      auto it = p->tables->find (jaskel_table_get_name (table));
      if (it != p->tables->end ())
        {
          auto &seq = it->second;
          for (auto s = seq.begin (); s != seq.end (); ++s)
            if (*s == table)
              {
                seq.erase (s);
                break;
              }
        }
    }
  g_rec_mutex_unlock (&p->tables_lock);
}

// Returns a reference that the caller must release, to an object already registered under this
// name or else to a new one. The error argument is left untouched.
JaskelTable *
jaskel_database_get_table (JaskelDatabase *self, const gchar *name, GError **error)
{
  (void) error;
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (name != NULL, NULL);
  DatabasePriv *p = DB_PRIV (self);
  JaskelTable *result = NULL;
  // Held over the lookup and the creation, so that no other thread can register a table between
  // the two.
  g_rec_mutex_lock (&p->tables_lock);
  if (p->tables)
    {
      auto it = p->tables->find (name);
      // Several objects may stand for the same table; the first in address order is handed out. A
      // name whose objects have all been unregistered has an empty vector, which counts as not
      // found.
      if (it != p->tables->end () && !it->second.empty ())
        result = JASKEL_TABLE (g_object_ref (it->second.front ()));
    }
  if (result == NULL)
    result = jaskel_table_new (JASKEL_QUERYABLE (self), name);
  g_rec_mutex_unlock (&p->tables_lock);
  return result;
}

// Returns a map from name to table object that owns its keys and a reference to each table; the
// caller releases it. NULL means an error, while a database without tables gives an empty map.
GHashTable *
jaskel_database_get_tables (JaskelDatabase *self, GError **error)
{
  g_return_val_if_fail (self != NULL, NULL);
  GError *err = NULL;
  JaskelQuery *q = jaskel_query_new (
      JASKEL_QUERYABLE (self), "SELECT `name` FROM `SQLITE_MASTER` WHERE `type` = 'table';", &err);
  if (JASKEL_PROPAGATE (error, err))
    return NULL;
  GHashTable *tables = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_object_unref);
  JaskelQueryResult *r = jaskel_query_execute (q, NULL, &err);
  while (r != NULL && err == NULL && !jaskel_query_result_get_finished (r))
    {
      gchar *name = jaskel_record_fetch_string (JASKEL_RECORD (r), 0, &err);
      if (err)
        break;
      // SQLite reserves names that start with sqlite_ for its own tables, such as sqlite_sequence,
      // so they are left out.
      if (name && !g_str_has_prefix (name, "sqlite_"))
        {
          JaskelTable *t = jaskel_database_get_table (self, name, &err);
          if (t)
            g_hash_table_insert (tables, g_strdup (name), t);
        }
      g_free (name);
      if (err)
        break;
      // The return value is not needed: the loop condition tests both the end of the rows and the
      // error.
      jaskel_record_set_next (JASKEL_RECORD_SET (r), &err);
    }
  if (r)
    g_object_unref (r);
  g_object_unref (q);
  // An error part of the way drops the partly filled map together with the tables in it, so the
  // caller does not mistake it for the full list.
  if (JASKEL_PROPAGATE (error, err))
    {
      g_hash_table_unref (tables);
      return NULL;
    }
  return tables;
}

/* ---- Ordering ---- */

static gint
address_order (gconstpointer a, gconstpointer b)
{
  // Compared rather than subtracted, because the distance between two pointers can exceed the
  // range of gint.
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Orders by filename, then mode, then address, with NULL before any database. Only the same object
// compares as 0: two ":memory:" databases of equal mode are still told apart by address, and that
// order holds as long as both live.
gint
jaskel_database_compare (JaskelDatabase *a, JaskelDatabase *b)
{
  if (a == b)
    return 0;
  if (a == NULL)
    return -1;
  if (b == NULL)
    return 1;
  const gchar *fa = DB_PRIV (a)->filename, *fb = DB_PRIV (b)->filename;
  if (fa != fb)
    {
      if (fa == NULL)
        return -1;
      if (fb == NULL)
        return 1;
      int c = strcmp (fa, fb);
      if (c != 0)
        return c;
    }
  int m = (int) DB_PRIV (a)->mode - (int) DB_PRIV (b)->mode;
  if (m != 0)
    return m;
  return address_order (a, b);
}

gint
jaskel_database_direct_compare (JaskelDatabase *a, JaskelDatabase *b)
{
  return address_order (a, b);
}

/* ---- Property accessors ---- */

gint
jaskel_database_get_wal_auto_checkpoint (JaskelDatabase *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return DB_PRIV (self)->wal_auto_checkpoint;
}

void
jaskel_database_set_wal_auto_checkpoint (JaskelDatabase *self, gint value)
{
  g_return_if_fail (self != NULL);
  DB_PRIV (self)->wal_auto_checkpoint = value;
  g_object_notify (G_OBJECT (self), "wal-auto-checkpoint");
}

// The result is borrowed: no reference is added for the caller, and the object can go when another
// one is set.
JASKEL_HOT JaskelProfilingDatabase *
jaskel_database_get_profiling_data (JaskelDatabase *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return DB_PRIV (self)->step.profiling;
}

void
jaskel_database_set_profiling_data (JaskelDatabase *self, JaskelProfilingDatabase *value)
{
  g_return_if_fail (self != NULL);
  DatabasePriv *p = DB_PRIV (self);
  // The new object is referenced before the old one is released. In the other order, setting the
  // current object again could destroy it in between.
  if (value)
    g_object_ref (value);
  if (p->step.profiling)
    g_object_unref (p->step.profiling);
  p->step.profiling = value;
  g_object_notify (G_OBJECT (self), "profiling-data");
}

gboolean
jaskel_database_get_enable_profiling (JaskelDatabase *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return DB_PRIV (self)->step.profiling != NULL;
}

void
jaskel_database_set_enable_profiling (JaskelDatabase *self, gboolean value)
{
  g_return_if_fail (self != NULL);
  DatabasePriv *p = DB_PRIV (self);
  if (value)
    {
      // When profiling is already on, the present profiling database and its data are kept.
      if (p->step.profiling == NULL)
        {
          GError *err = NULL;
          JaskelProfilingDatabase *pd = jaskel_profiling_database_new (NULL, &err);
          if (err)
            {
              if (err->domain == JASKEL_ERROR)
                jaskel_warning ("Unable to enable profiling: %s (%d)", err->message, err->code);
              else
                jaskel_log_uncaught (err);
              g_error_free (err);
              if (pd)
                g_object_unref (pd);
              // Profiling stays off when its database cannot be made, and the caller can tell only
              // by reading the property.
              return;
            }
          jaskel_database_set_profiling_data (self, pd);
          g_object_unref (pd);
        }
    }
  else
    {
      jaskel_database_set_profiling_data (self, NULL);
    }
  g_object_notify (G_OBJECT (self), "enable-profiling");
}

const gchar *
jaskel_database_get_filename (JaskelDatabase *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return DB_PRIV (self)->filename;
}
JaskelFileMode
jaskel_database_get_mode (JaskelDatabase *self)
{
  g_return_val_if_fail (self != NULL, (JaskelFileMode) 0);
  return DB_PRIV (self)->mode;
}

// Changes the stored name alone. A connection that is already open stays on its file until init
// runs again, and the same goes for the mode below.
void
jaskel_database_set_filename (JaskelDatabase *self, const gchar *value)
{
  g_return_if_fail (self != NULL);
  JaskelDatabasePrivate *p = DB_PRIV (self);
  g_free (p->filename);
  p->filename = g_strdup (value != NULL ? value : ":memory:");
  g_object_notify (G_OBJECT (self), "filename");
}

void
jaskel_database_set_mode (JaskelDatabase *self, JaskelFileMode value)
{
  g_return_if_fail (self != NULL);
  DB_PRIV (self)->mode = value;
  g_object_notify (G_OBJECT (self), "mode");
}

// Belongs to the connection, so inserts made by other users of this database object change it too.
// It is 0 before the first insert and while no connection is open.
gint64
jaskel_database_get_last_insert_id (JaskelDatabase *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return DB_PRIV (self)->db ? sqlite3_last_insert_rowid (DB_PRIV (self)->db) : 0;
}

gint
jaskel_database_get_lookaside_used (JaskelDatabase *self)
{
  g_return_val_if_fail (self != NULL, 0);
  int cur = 0, hi = 0;
  // SQLite wants a place for the high-water mark, but hi is not used; the final 0 leaves that mark
  // in SQLite unreset. Without a connection the result is 0.
  if (DB_PRIV (self)->db)
    sqlite3_db_status (DB_PRIV (self)->db, SQLITE_DBSTATUS_LOOKASIDE_USED, &cur, &hi, 0);
  return cur;
}

/* Pragma-backed accessors go through the property machinery, so the
 * getters read SQLite and the setters notify. */
#define PRAGMA_INT_GET(name, prop)                            \
  gint jaskel_database_get_##name (JaskelDatabase *self)      \
  {                                                           \
    g_return_val_if_fail (self != NULL, 0);                   \
    return pragma_get_int (self, find_pragma (prop)->pragma); \
  }
#define PRAGMA_BOOL_GET(name, prop)                                \
  gboolean jaskel_database_get_##name (JaskelDatabase *self)       \
  {                                                                \
    g_return_val_if_fail (self != NULL, FALSE);                    \
    return pragma_get_int (self, find_pragma (prop)->pragma) != 0; \
  }
// GObject hands an enum property out as an int, so a gint receives it before the cast to T. The
// conversion from SQLite's text happens in get_property.
#define PRAGMA_ENUM_GET(name, prop, T)                \
  T jaskel_database_get_##name (JaskelDatabase *self) \
  {                                                   \
    g_return_val_if_fail (self != NULL, (T) 0);       \
    gint v = 0;                                       \
    g_object_get (self, prop, &v, NULL);              \
    return (T) v;                                     \
  }
// The value travels as a variadic argument, so T must have the width that the property type
// expects; gint, gboolean and the enums used below do.
#define PRAGMA_SET(name, prop, T)                                 \
  void jaskel_database_set_##name (JaskelDatabase *self, T value) \
  {                                                               \
    g_return_if_fail (self != NULL);                              \
    g_object_set (self, prop, value, NULL);                       \
  }

PRAGMA_ENUM_GET (auto_vacuum, "auto-vacuum", JaskelAutoVacuum)
PRAGMA_SET (auto_vacuum, "auto-vacuum", JaskelAutoVacuum)
PRAGMA_INT_GET (cache_size, "cache-size")
PRAGMA_SET (cache_size, "cache-size", gint)
PRAGMA_BOOL_GET (case_sensitive_like, "case-sensitive-like")
PRAGMA_SET (case_sensitive_like, "case-sensitive-like", gboolean)
PRAGMA_BOOL_GET (count_changes, "count-changes")
PRAGMA_SET (count_changes, "count-changes", gboolean)
PRAGMA_INT_GET (default_cache_size, "default-cache-size")
PRAGMA_SET (default_cache_size, "default-cache-size", gint)
PRAGMA_BOOL_GET (empty_result_callbacks, "empty-result-callbacks")
PRAGMA_SET (empty_result_callbacks, "empty-result-callbacks", gboolean)
PRAGMA_ENUM_GET (encoding, "encoding", JaskelEncoding)
PRAGMA_SET (encoding, "encoding", JaskelEncoding)
PRAGMA_BOOL_GET (foreign_keys, "foreign-keys")
PRAGMA_SET (foreign_keys, "foreign-keys", gboolean)
PRAGMA_BOOL_GET (full_column_names, "full-column-names")
PRAGMA_SET (full_column_names, "full-column-names", gboolean)
PRAGMA_BOOL_GET (full_fsync, "full-fsync")
PRAGMA_SET (full_fsync, "full-fsync", gboolean)
PRAGMA_ENUM_GET (journal_mode, "journal-mode", JaskelJournalMode)
PRAGMA_SET (journal_mode, "journal-mode", JaskelJournalMode)
PRAGMA_INT_GET (journal_size_limit, "journal-size-limit")
PRAGMA_SET (journal_size_limit, "journal-size-limit", gint)
PRAGMA_BOOL_GET (legacy_file_format, "legacy-file-format")
PRAGMA_SET (legacy_file_format, "legacy-file-format", gboolean)
PRAGMA_ENUM_GET (locking_mode, "locking-mode", JaskelLockingMode)
PRAGMA_SET (locking_mode, "locking-mode", JaskelLockingMode)
PRAGMA_INT_GET (page_size, "page-size")
PRAGMA_SET (page_size, "page-size", gint)
PRAGMA_INT_GET (max_page_count, "max-page-count")
PRAGMA_SET (max_page_count, "max-page-count", gint)
PRAGMA_BOOL_GET (read_uncommitted, "read-uncommitted")
PRAGMA_SET (read_uncommitted, "read-uncommitted", gboolean)
PRAGMA_BOOL_GET (recursive_triggers, "recursive-triggers")
PRAGMA_SET (recursive_triggers, "recursive-triggers", gboolean)
PRAGMA_BOOL_GET (reverse_unordered_selects, "reverse-unordered-selects")
PRAGMA_SET (reverse_unordered_selects, "reverse-unordered-selects", gboolean)
PRAGMA_BOOL_GET (short_column_names, "short-column-names")
PRAGMA_SET (short_column_names, "short-column-names", gboolean)
PRAGMA_ENUM_GET (synchronous, "synchronous", JaskelSynchronousMode)
PRAGMA_SET (synchronous, "synchronous", JaskelSynchronousMode)
PRAGMA_ENUM_GET (temp_store, "temp-store", JaskelTempStoreMode)
PRAGMA_SET (temp_store, "temp-store", JaskelTempStoreMode)
PRAGMA_INT_GET (free_list_count, "free-list-count")
PRAGMA_INT_GET (page_count, "page-count")
PRAGMA_SET (page_count, "page-count", gint)
PRAGMA_INT_GET (schema_version, "schema-version")
PRAGMA_SET (schema_version, "schema-version", gint)
PRAGMA_BOOL_GET (secure_delete, "secure-delete")
PRAGMA_SET (secure_delete, "secure-delete", gboolean)
PRAGMA_INT_GET (user_version, "user-version")
PRAGMA_SET (user_version, "user-version", gint)
PRAGMA_BOOL_GET (parser_trace, "parser-trace")
PRAGMA_SET (parser_trace, "parser-trace", gboolean)
PRAGMA_BOOL_GET (vdbe_trace, "vdbe-trace")
PRAGMA_SET (vdbe_trace, "vdbe-trace", gboolean)
PRAGMA_BOOL_GET (vdbe_listing, "vdbe-listing")
PRAGMA_SET (vdbe_listing, "vdbe-listing", gboolean)

gchar *
jaskel_database_get_temp_store_directory (JaskelDatabase *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return pragma_get_string (self, "temp_store_directory");
}

void
jaskel_database_set_temp_store_directory (JaskelDatabase *self, const gchar *value)
{
  g_return_if_fail (self != NULL);
  g_object_set (self, "temp-store-directory", value, NULL);
}
