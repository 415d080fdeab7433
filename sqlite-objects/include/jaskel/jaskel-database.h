/* Databases: one SQLite connection each, with versioned and profiling
 * subclasses. */
#ifndef JASKEL_DATABASE_H
#define JASKEL_DATABASE_H

#include <gio/gio.h>
#include <sqlite3.h>
#include <jaskel/jaskel-types.h>
#include <jaskel/jaskel-error.h>
#include <jaskel/jaskel-user-function.h>

G_BEGIN_DECLS

/* A database connection.  The class's init opens it (subclasses chain up
 * and then prepare their schema); wal_committed is the class handler of
 * "wal-committed", emitted in the thread that committed to a database in
 * write-ahead-log mode, which checkpoints once the log holds the
 * "wal-auto-checkpoint" number of pages.  The connection is shared
 * between threads through the queryable's recursive locks. */
#define JASKEL_TYPE_DATABASE (jaskel_database_get_type ())
G_DECLARE_DERIVABLE_TYPE (JaskelDatabase, jaskel_database, JASKEL, DATABASE, GObject)

struct _JaskelDatabaseClass {
  GObjectClass parent_class;
  gboolean (*init) (JaskelDatabase *self, GCancellable *cancellable, GError **error);
  void (*wal_committed) (JaskelDatabase *self, const gchar *db_name, gint pages);
};

/**
 * jaskel_database_new:
 * @filename: (nullable): the file, NULL for ":memory:"
 * @error: where the error is put, or NULL
 *
 * Opens @filename (":memory:" when NULL) with @mode.  Returns a new
 * reference, or NULL with @error set when SQLite cannot open it.
 *
 * Returns: (transfer full) (nullable): the database, or NULL with @error set
 */
JaskelDatabase *jaskel_database_new (const gchar *filename, JaskelFileMode mode, GError **error);
/**
 * jaskel_database_init:
 * @cancellable: (nullable): a cancellable, or NULL
 * @error: where the error is put, or NULL
 *
 * Opens the connection; called by the constructors.  FALSE with @error set.
 */
gboolean jaskel_database_init (JaskelDatabase *self, GCancellable *cancellable, GError **error);
/**
 * jaskel_database_get_sqlite_db:
 *
 * The underlying connection, owned by @self.
 *
 * Returns: (transfer none): the connection
 */
sqlite3 *jaskel_database_get_sqlite_db (JaskelDatabase *self);
/* Makes the statement running on the connection stop with an interrupt error. */
void jaskel_database_interrupt (JaskelDatabase *self);
/**
 * jaskel_database_incremental_vacuum:
 * @error: where the error is put, or NULL
 *
 * Frees up to @pages pages (all when 0 or less); errors through @error.
 */
void jaskel_database_incremental_vacuum (JaskelDatabase *self, gint pages, GError **error);
/**
 * jaskel_database_wal_checkpoint:
 * @database: (nullable): the attached database's name, NULL for all
 * @error: where the error is put, or NULL
 *
 * Checkpoints the write-ahead log of @database (all when NULL); errors
 * through @error.
 */
void jaskel_database_wal_checkpoint (JaskelDatabase *self, const gchar *database, GError **error);
/* Copies the whole database into the file @destination, created if needed;
 * errors through @error.  The _async form reports them through _finish. */
/**
 * jaskel_database_backup:
 * @error: where the error is put, or NULL
 */
void jaskel_database_backup (JaskelDatabase *self, const gchar *destination, GError **error);
/**
 * jaskel_database_backup_async:
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 */
void jaskel_database_backup_async (
    JaskelDatabase *self, const gchar *destination, GAsyncReadyCallback callback, gpointer user_data);
/**
 * jaskel_database_backup_finish:
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with jaskel_database_backup_async().
 */
void jaskel_database_backup_finish (JaskelDatabase *self, GAsyncResult *result, GError **error);

/* Brackets each statement step; unlocking refreshes the row caches queued
 * with jaskel_database_add_step_unlock_notify_row(), which takes a reference. */
void jaskel_database_step_lock (JaskelDatabase *self);
void jaskel_database_step_unlock (JaskelDatabase *self);
/**
 * jaskel_database_add_step_unlock_notify_row:
 * @row: (transfer none): the row, referenced
 */
void jaskel_database_add_step_unlock_notify_row (JaskelDatabase *self, JaskelRow *row);

/**
 * jaskel_database_register_scalar_function:
 * @func: (scope notified) (closure func_target): the function body
 * @func_target: (nullable): data for @func
 *
 * Registers @func as SQL function @name taking @argc arguments (-1: any),
 * replacing one of the same name.  The database keeps the registration.
 */
void jaskel_database_register_scalar_function (JaskelDatabase *self, const gchar *name, gint argc,
    JaskelUserFunctionUserFunc func, gpointer func_target);
/**
 * jaskel_database_register_aggregate_function:
 * @func: (scope notified) (closure func_target): the per-row function
 * @func_target: (nullable): data for @func
 * @final_func: (scope notified) (closure final_func_target): the per-group function
 * @final_func_target: (nullable): data for @final_func
 *
 * Registers an aggregate: @func runs per row, @final_func once per group.
 */
void jaskel_database_register_aggregate_function (JaskelDatabase *self, const gchar *name, gint argc,
    JaskelUserFunctionUserFunc func, gpointer func_target, JaskelUserFunctionFinalizeFunc final_func,
    gpointer final_func_target);
/**
 * jaskel_database_unregister_function:
 *
 * Removes SQL function @name from the connection.
 */
void jaskel_database_unregister_function (JaskelDatabase *self, const gchar *name);
/* Registers REGEXP, MD5, SHA1, SHA256, COMPRESS and the other helpers. */
void jaskel_database_register_common_functions (JaskelDatabase *self);

/* Called by tables to share one object per name; no reference is taken. */
/**
 * jaskel_database_register_orm_table:
 * @table: (transfer none): the table, kept without a reference
 */
void jaskel_database_register_orm_table (JaskelDatabase *self, JaskelTable *table);
/**
 * jaskel_database_unregister_orm_table:
 * @table: the table
 */
void jaskel_database_unregister_orm_table (JaskelDatabase *self, JaskelTable *table);
/**
 * jaskel_database_get_table:
 * @error: where the error is put, or NULL
 *
 * Returns a new reference (unref it) to the table called @name, shared with
 * other users when one exists.  Does not check that the table exists.
 *
 * Returns: (transfer full): the table
 */
JaskelTable *jaskel_database_get_table (JaskelDatabase *self, const gchar *name, GError **error);
/**
 * jaskel_database_get_tables:
 * @error: where the error is put, or NULL
 *
 * Returns a new hash table of name to JaskelTable for every user table;
 * g_hash_table_unref() it.  NULL with @error set on failure.
 *
 * Returns: (transfer container) (element-type utf8 JaskelTable) (nullable): the
 *   tables, or NULL with @error set
 */
GHashTable *jaskel_database_get_tables (JaskelDatabase *self, GError **error);

/* Orders by file name then mode (compare) or by address (direct_compare). */
/**
 * jaskel_database_compare:
 * @a: (nullable): a database, or NULL
 * @b: (nullable): another database, or NULL
 */
gint jaskel_database_compare (JaskelDatabase *a, JaskelDatabase *b);
/**
 * jaskel_database_direct_compare:
 * @a: (nullable): a database, or NULL
 * @b: (nullable): another database, or NULL
 */
gint jaskel_database_direct_compare (JaskelDatabase *a, JaskelDatabase *b);

/* Pages after which the write-ahead log is checkpointed automatically. */
gint jaskel_database_get_wal_auto_checkpoint (JaskelDatabase *self);
void jaskel_database_set_wal_auto_checkpoint (JaskelDatabase *self, gint value);
/* The profiling database, owned by @self (NULL when profiling is off); the
 * setter takes a reference. */
/**
 * jaskel_database_get_profiling_data:
 *
 * The database's profiling data.
 *
 * Returns: (transfer none) (nullable): the profiling database, NULL when off
 */
JaskelProfilingDatabase *jaskel_database_get_profiling_data (JaskelDatabase *self);
/**
 * jaskel_database_set_profiling_data:
 * @value: (nullable) (transfer none): the profiling database, referenced
 *
 * Sets the database's profiling data.
 */
void jaskel_database_set_profiling_data (JaskelDatabase *self, JaskelProfilingDatabase *value);
gboolean jaskel_database_get_enable_profiling (JaskelDatabase *self);
void jaskel_database_set_enable_profiling (JaskelDatabase *self, gboolean value);
/* Accessors; the file name is owned by @self.  The file and its mode are
 * given at construction (construct-only properties); their setters, which
 * store a copy of the name (NULL for ":memory:") and the mode, count only
 * before the database is opened. */
/**
 * jaskel_database_get_filename:
 *
 * The database's filename.
 *
 * Returns: (transfer none): the file name
 */
const gchar *jaskel_database_get_filename (JaskelDatabase *self);
/**
 * jaskel_database_set_filename:
 * @value: (nullable): the file name, copied; NULL for ":memory:"
 *
 * Sets the database's filename.
 */
void jaskel_database_set_filename (JaskelDatabase *self, const gchar *value);
JaskelFileMode jaskel_database_get_mode (JaskelDatabase *self);
void jaskel_database_set_mode (JaskelDatabase *self, JaskelFileMode value);
gint64 jaskel_database_get_last_insert_id (JaskelDatabase *self);
gint jaskel_database_get_lookaside_used (JaskelDatabase *self);
/* The properties below read and write the PRAGMA of the same name; failures
 * are logged as criticals and read back as 0 / FALSE / NULL. */
JaskelAutoVacuum jaskel_database_get_auto_vacuum (JaskelDatabase *self);
void jaskel_database_set_auto_vacuum (JaskelDatabase *self, JaskelAutoVacuum value);
gint jaskel_database_get_cache_size (JaskelDatabase *self);
void jaskel_database_set_cache_size (JaskelDatabase *self, gint value);
gboolean jaskel_database_get_case_sensitive_like (JaskelDatabase *self);
void jaskel_database_set_case_sensitive_like (JaskelDatabase *self, gboolean value);
gboolean jaskel_database_get_count_changes (JaskelDatabase *self);
void jaskel_database_set_count_changes (JaskelDatabase *self, gboolean value);
gint jaskel_database_get_default_cache_size (JaskelDatabase *self);
void jaskel_database_set_default_cache_size (JaskelDatabase *self, gint value);
gboolean jaskel_database_get_empty_result_callbacks (JaskelDatabase *self);
void jaskel_database_set_empty_result_callbacks (JaskelDatabase *self, gboolean value);
JaskelEncoding jaskel_database_get_encoding (JaskelDatabase *self);
void jaskel_database_set_encoding (JaskelDatabase *self, JaskelEncoding value);
gboolean jaskel_database_get_foreign_keys (JaskelDatabase *self);
void jaskel_database_set_foreign_keys (JaskelDatabase *self, gboolean value);
gboolean jaskel_database_get_full_column_names (JaskelDatabase *self);
void jaskel_database_set_full_column_names (JaskelDatabase *self, gboolean value);
gboolean jaskel_database_get_full_fsync (JaskelDatabase *self);
void jaskel_database_set_full_fsync (JaskelDatabase *self, gboolean value);
JaskelJournalMode jaskel_database_get_journal_mode (JaskelDatabase *self);
void jaskel_database_set_journal_mode (JaskelDatabase *self, JaskelJournalMode value);
gint jaskel_database_get_journal_size_limit (JaskelDatabase *self);
void jaskel_database_set_journal_size_limit (JaskelDatabase *self, gint value);
gboolean jaskel_database_get_legacy_file_format (JaskelDatabase *self);
void jaskel_database_set_legacy_file_format (JaskelDatabase *self, gboolean value);
JaskelLockingMode jaskel_database_get_locking_mode (JaskelDatabase *self);
void jaskel_database_set_locking_mode (JaskelDatabase *self, JaskelLockingMode value);
gint jaskel_database_get_page_size (JaskelDatabase *self);
void jaskel_database_set_page_size (JaskelDatabase *self, gint value);
gint jaskel_database_get_max_page_count (JaskelDatabase *self);
void jaskel_database_set_max_page_count (JaskelDatabase *self, gint value);
gboolean jaskel_database_get_read_uncommitted (JaskelDatabase *self);
void jaskel_database_set_read_uncommitted (JaskelDatabase *self, gboolean value);
gboolean jaskel_database_get_recursive_triggers (JaskelDatabase *self);
void jaskel_database_set_recursive_triggers (JaskelDatabase *self, gboolean value);
gboolean jaskel_database_get_reverse_unordered_selects (JaskelDatabase *self);
void jaskel_database_set_reverse_unordered_selects (JaskelDatabase *self, gboolean value);
gboolean jaskel_database_get_short_column_names (JaskelDatabase *self);
void jaskel_database_set_short_column_names (JaskelDatabase *self, gboolean value);
JaskelSynchronousMode jaskel_database_get_synchronous (JaskelDatabase *self);
void jaskel_database_set_synchronous (JaskelDatabase *self, JaskelSynchronousMode value);
JaskelTempStoreMode jaskel_database_get_temp_store (JaskelDatabase *self);
void jaskel_database_set_temp_store (JaskelDatabase *self, JaskelTempStoreMode value);
/* Newly allocated, free with g_free(); NULL when unset. */
/**
 * jaskel_database_get_temp_store_directory:
 *
 * The database's temp store directory.
 *
 * Returns: (transfer full) (nullable): the directory, or NULL
 */
gchar *jaskel_database_get_temp_store_directory (JaskelDatabase *self);
/**
 * jaskel_database_set_temp_store_directory:
 * @value: (nullable): the directory, or NULL
 *
 * Sets the database's temp store directory.
 */
void jaskel_database_set_temp_store_directory (JaskelDatabase *self, const gchar *value);
gint jaskel_database_get_free_list_count (JaskelDatabase *self);
gint jaskel_database_get_page_count (JaskelDatabase *self);
void jaskel_database_set_page_count (JaskelDatabase *self, gint value);
gint jaskel_database_get_schema_version (JaskelDatabase *self);
void jaskel_database_set_schema_version (JaskelDatabase *self, gint value);
gboolean jaskel_database_get_secure_delete (JaskelDatabase *self);
void jaskel_database_set_secure_delete (JaskelDatabase *self, gboolean value);
gint jaskel_database_get_user_version (JaskelDatabase *self);
void jaskel_database_set_user_version (JaskelDatabase *self, gint value);
gboolean jaskel_database_get_parser_trace (JaskelDatabase *self);
void jaskel_database_set_parser_trace (JaskelDatabase *self, gboolean value);
gboolean jaskel_database_get_vdbe_trace (JaskelDatabase *self);
void jaskel_database_set_vdbe_trace (JaskelDatabase *self, gboolean value);
gboolean jaskel_database_get_vdbe_listing (JaskelDatabase *self);
void jaskel_database_set_vdbe_listing (JaskelDatabase *self, gboolean value);

/* A database whose schema is created and updated from the numbered SQL
 * scripts of a directory, its version kept in "user_version". */
#define JASKEL_TYPE_VERSIONED_DATABASE (jaskel_versioned_database_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    JaskelVersionedDatabase, jaskel_versioned_database, JASKEL, VERSIONED_DATABASE, JaskelDatabase)

struct _JaskelVersionedDatabaseClass {
  JaskelDatabaseClass parent_class;
};

/**
 * jaskel_versioned_database_new:
 * @filename: (nullable): the file, NULL for ":memory:"
 * @schema: the directory of the SQL scripts
 * @error: where the error is put, or NULL
 *
 * Opens @filename (":memory:" when NULL), runs Create.sql from directory
 * @schema on an empty database, then each Update-to-N.sql in turn.  Returns
 * a new reference, at the version it reached; failures are logged as
 * criticals, and the first of them is put in @error.
 *
 * Returns: (transfer full): the database
 */
JaskelVersionedDatabase *jaskel_versioned_database_new (
    const gchar *filename, const gchar *schema, GError **error);
/**
 * jaskel_versioned_database_get_schema:
 *
 * The schema directory, owned by @self.
 *
 * Returns: (transfer none): the schema directory
 */
const gchar *jaskel_versioned_database_get_schema (JaskelVersionedDatabase *self);

/* A versioned database, of the library's own profiling schema, that keeps
 * the timings of the statements other databases ran. */
#define JASKEL_TYPE_PROFILING_DATABASE (jaskel_profiling_database_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    JaskelProfilingDatabase, jaskel_profiling_database, JASKEL, PROFILING_DATABASE, JaskelVersionedDatabase)

struct _JaskelProfilingDatabaseClass {
  JaskelVersionedDatabaseClass parent_class;
};

/**
 * jaskel_profiling_database_new:
 * @filename: (nullable): the file
 * @error: where the error is put, or NULL
 *
 * Opens (creating) a database recording statement timings at @filename.
 * Returns a new reference, or NULL with @error set.
 *
 * Returns: (transfer full) (nullable): the database, or NULL with @error set
 */
JaskelProfilingDatabase *jaskel_profiling_database_new (const gchar *filename, GError **error);
/**
 * jaskel_profiling_database_insert:
 * @result: the result
 *
 * Records the statistics of @result; failures are logged.
 */
void jaskel_profiling_database_insert (JaskelProfilingDatabase *self, JaskelQueryResult *result);

G_END_DECLS

#endif
