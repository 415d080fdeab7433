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
 * @mode: the #JaskelFileMode flags to open it with (read, write, create)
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
 * @self: a #JaskelDatabase, not yet opened
 * @cancellable: (nullable): a cancellable, or NULL
 * @error: where the error is put, or NULL
 *
 * Opens the connection; called by the constructors.  FALSE with @error set.
 */
gboolean jaskel_database_init (JaskelDatabase *self, GCancellable *cancellable, GError **error);
/**
 * jaskel_database_get_sqlite_db:
 * @self: a #JaskelDatabase
 *
 * The underlying connection, owned by @self.
 *
 * Returns: (transfer none): the connection
 */
sqlite3 *jaskel_database_get_sqlite_db (JaskelDatabase *self);
/**
 * jaskel_database_interrupt:
 * @self: a #JaskelDatabase
 *
 * Makes the statement running on the connection stop with an interrupt error.
 */
void jaskel_database_interrupt (JaskelDatabase *self);
/**
 * jaskel_database_incremental_vacuum:
 * @self: a #JaskelDatabase
 * @pages: the number of free pages to remove; 0 or less removes all of them
 * @error: where the error is put, or NULL
 *
 * Frees up to @pages pages (all when 0 or less); errors through @error.
 */
void jaskel_database_incremental_vacuum (JaskelDatabase *self, gint pages, GError **error);
/**
 * jaskel_database_wal_checkpoint:
 * @self: a #JaskelDatabase
 * @database: (nullable): the attached database's name, NULL for all
 * @error: where the error is put, or NULL
 *
 * Checkpoints the write-ahead log of @database (all when NULL); errors
 * through @error.
 */
void jaskel_database_wal_checkpoint (JaskelDatabase *self, const gchar *database, GError **error);
/**
 * jaskel_database_backup:
 * @self: a #JaskelDatabase
 * @destination: the path of the file to copy into, created when missing
 * @error: where the error is put, or NULL
 *
 * Copies the whole database into the file @destination, created if needed; errors through @error.
 * The _async form reports them through _finish.
 */
void jaskel_database_backup (JaskelDatabase *self, const gchar *destination, GError **error);
/**
 * jaskel_database_backup_async:
 * @self: a #JaskelDatabase
 * @destination: the path of the file to copy into, created when missing
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 */
void jaskel_database_backup_async (
    JaskelDatabase *self, const gchar *destination, GAsyncReadyCallback callback, gpointer user_data);
/**
 * jaskel_database_backup_finish:
 * @self: a #JaskelDatabase
 * @result: the #GAsyncResult given to the callback of jaskel_database_backup_async()
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with jaskel_database_backup_async().
 */
void jaskel_database_backup_finish (JaskelDatabase *self, GAsyncResult *result, GError **error);

/**
 * jaskel_database_step_lock:
 * @self: a #JaskelDatabase
 *
 * Brackets each statement step; unlocking refreshes the row caches queued with
 * jaskel_database_add_step_unlock_notify_row(), which takes a reference.
 */
void jaskel_database_step_lock (JaskelDatabase *self);
/**
 * jaskel_database_step_unlock:
 * @self: a #JaskelDatabase
 *
 * Ends a statement step begun with jaskel_database_step_lock() and refreshes the queued rows.
 */
void jaskel_database_step_unlock (JaskelDatabase *self);
/**
 * jaskel_database_add_step_unlock_notify_row:
 * @self: a #JaskelDatabase
 * @row: (transfer none): the row, referenced
 */
void jaskel_database_add_step_unlock_notify_row (JaskelDatabase *self, JaskelRow *row);

/**
 * jaskel_database_register_scalar_function:
 * @self: a #JaskelDatabase
 * @name: the SQL name of the function
 * @argc: the number of arguments it takes, -1 for any number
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
 * @self: a #JaskelDatabase
 * @name: the SQL name of the aggregate
 * @argc: the number of arguments it takes, -1 for any number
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
 * @self: a #JaskelDatabase
 * @name: the SQL name of the function to remove
 *
 * Removes SQL function @name from the connection.
 */
void jaskel_database_unregister_function (JaskelDatabase *self, const gchar *name);
/**
 * jaskel_database_register_common_functions:
 * @self: a #JaskelDatabase
 *
 * Registers REGEXP, MD5, SHA1, SHA256, COMPRESS and the other helpers.
 */
void jaskel_database_register_common_functions (JaskelDatabase *self);

/**
 * jaskel_database_register_orm_table:
 * @self: a #JaskelDatabase
 * @table: (transfer none): the table, kept without a reference
 *
 * Called by tables to share one object per name; no reference is taken.
 */
void jaskel_database_register_orm_table (JaskelDatabase *self, JaskelTable *table);
/**
 * jaskel_database_unregister_orm_table:
 * @self: a #JaskelDatabase
 * @table: the table
 */
void jaskel_database_unregister_orm_table (JaskelDatabase *self, JaskelTable *table);
/**
 * jaskel_database_get_table:
 * @self: a #JaskelDatabase
 * @name: the name of the table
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
 * @self: a #JaskelDatabase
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
/**
 * jaskel_database_get_wal_auto_checkpoint:
 * @self: a #JaskelDatabase
 *
 * The number of pages in the write-ahead log that starts an automatic checkpoint.
 */
gint jaskel_database_get_wal_auto_checkpoint (JaskelDatabase *self);
/**
 * jaskel_database_set_wal_auto_checkpoint:
 * @self: a #JaskelDatabase
 * @value: the number of pages of the write-ahead log after which a commit checkpoints it
 *
 * Sets the number of pages of the write-ahead log that starts an automatic checkpoint.
 */
void jaskel_database_set_wal_auto_checkpoint (JaskelDatabase *self, gint value);
/* The profiling database, owned by @self (NULL when profiling is off); the
 * setter takes a reference. */
/**
 * jaskel_database_get_profiling_data:
 * @self: a #JaskelDatabase
 *
 * The database's profiling data.
 *
 * Returns: (transfer none) (nullable): the profiling database, NULL when off
 */
JaskelProfilingDatabase *jaskel_database_get_profiling_data (JaskelDatabase *self);
/**
 * jaskel_database_set_profiling_data:
 * @self: a #JaskelDatabase
 * @value: (nullable) (transfer none): the profiling database, referenced
 *
 * Sets the database's profiling data.
 */
void jaskel_database_set_profiling_data (JaskelDatabase *self, JaskelProfilingDatabase *value);
/**
 * jaskel_database_get_enable_profiling:
 * @self: a #JaskelDatabase
 *
 * Whether the statements are timed into a profiling database.
 */
gboolean jaskel_database_get_enable_profiling (JaskelDatabase *self);
/**
 * jaskel_database_set_enable_profiling:
 * @self: a #JaskelDatabase
 * @value: TRUE to time the statements into a new in-memory profiling database (kept when one is
 *   set), FALSE to drop the profiling database
 *
 * Turns profiling on or off; a failure to create the profiling database is logged as a warning.
 */
void jaskel_database_set_enable_profiling (JaskelDatabase *self, gboolean value);
/* Accessors; the file name is owned by @self.  The file and its mode are
 * given at construction (construct-only properties); their setters, which
 * store a copy of the name (NULL for ":memory:") and the mode, count only
 * before the database is opened. */
/**
 * jaskel_database_get_filename:
 * @self: a #JaskelDatabase
 *
 * The database's filename.
 *
 * Returns: (transfer none): the file name
 */
const gchar *jaskel_database_get_filename (JaskelDatabase *self);
/**
 * jaskel_database_set_filename:
 * @self: a #JaskelDatabase
 * @value: (nullable): the file name, copied; NULL for ":memory:"
 *
 * Sets the database's filename.
 */
void jaskel_database_set_filename (JaskelDatabase *self, const gchar *value);
/**
 * jaskel_database_get_mode:
 * @self: a #JaskelDatabase
 *
 * The flags the database was opened with.
 */
JaskelFileMode jaskel_database_get_mode (JaskelDatabase *self);
/**
 * jaskel_database_set_mode:
 * @self: a #JaskelDatabase
 * @value: the #JaskelFileMode flags to open the database with; they count only before it is opened
 *
 * Sets the flags to open the database with.
 */
void jaskel_database_set_mode (JaskelDatabase *self, JaskelFileMode value);
/**
 * jaskel_database_get_last_insert_id:
 * @self: a #JaskelDatabase
 *
 * The rowid of the last row inserted on the connection, 0 when none was or the connection is not
 * open.
 */
gint64 jaskel_database_get_last_insert_id (JaskelDatabase *self);
/**
 * jaskel_database_get_lookaside_used:
 * @self: a #JaskelDatabase
 *
 * The number of lookaside memory slots the connection uses now, 0 when it is not open.
 */
gint jaskel_database_get_lookaside_used (JaskelDatabase *self);
/* The properties below read and write the PRAGMA of the same name; failures
 * are logged as criticals and read back as 0 / FALSE / NULL. */
/**
 * jaskel_database_get_auto_vacuum:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA auto_vacuum.
 */
JaskelAutoVacuum jaskel_database_get_auto_vacuum (JaskelDatabase *self);
/**
 * jaskel_database_set_auto_vacuum:
 * @self: a #JaskelDatabase
 * @value: whether freed pages are given back never, at every commit or on
 *   jaskel_database_incremental_vacuum(); a change counts once the database is vacuumed, or when it
 *   has no table yet
 *
 * Writes PRAGMA auto_vacuum.
 */
void jaskel_database_set_auto_vacuum (JaskelDatabase *self, JaskelAutoVacuum value);
/**
 * jaskel_database_get_cache_size:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA cache_size.
 */
gint jaskel_database_get_cache_size (JaskelDatabase *self);
/**
 * jaskel_database_set_cache_size:
 * @self: a #JaskelDatabase
 * @value: the size of the page cache of this connection: a number of pages when positive, a number
 *   of KiB when negative
 *
 * Writes PRAGMA cache_size.
 */
void jaskel_database_set_cache_size (JaskelDatabase *self, gint value);
/**
 * jaskel_database_get_case_sensitive_like:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA case_sensitive_like (SQLite cannot report it: reads back FALSE).
 */
gboolean jaskel_database_get_case_sensitive_like (JaskelDatabase *self);
/**
 * jaskel_database_set_case_sensitive_like:
 * @self: a #JaskelDatabase
 * @value: TRUE for a LIKE operator that tells ASCII case apart, FALSE for one that does not
 *
 * Writes PRAGMA case_sensitive_like.
 */
void jaskel_database_set_case_sensitive_like (JaskelDatabase *self, gboolean value);
/**
 * jaskel_database_get_count_changes:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA count_changes.
 */
gboolean jaskel_database_get_count_changes (JaskelDatabase *self);
/**
 * jaskel_database_set_count_changes:
 * @self: a #JaskelDatabase
 * @value: TRUE to have INSERT, UPDATE and DELETE return a row with the number of rows they changed
 *
 * Writes PRAGMA count_changes.
 */
void jaskel_database_set_count_changes (JaskelDatabase *self, gboolean value);
/**
 * jaskel_database_get_default_cache_size:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA default_cache_size.
 */
gint jaskel_database_get_default_cache_size (JaskelDatabase *self);
/**
 * jaskel_database_set_default_cache_size:
 * @self: a #JaskelDatabase
 * @value: the size of the page cache, in pages, that the file keeps for every connection
 *
 * Writes PRAGMA default_cache_size.
 */
void jaskel_database_set_default_cache_size (JaskelDatabase *self, gint value);
/**
 * jaskel_database_get_empty_result_callbacks:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA empty_result_callbacks.
 */
gboolean jaskel_database_get_empty_result_callbacks (JaskelDatabase *self);
/**
 * jaskel_database_set_empty_result_callbacks:
 * @self: a #JaskelDatabase
 * @value: TRUE to call the result callback of a query that returns no row
 *
 * Writes PRAGMA empty_result_callbacks.
 */
void jaskel_database_set_empty_result_callbacks (JaskelDatabase *self, gboolean value);
/**
 * jaskel_database_get_encoding:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA encoding.
 */
JaskelEncoding jaskel_database_get_encoding (JaskelDatabase *self);
/**
 * jaskel_database_set_encoding:
 * @self: a #JaskelDatabase
 * @value: the text encoding of a database not yet created; it cannot change afterwards
 *
 * Writes PRAGMA encoding.
 */
void jaskel_database_set_encoding (JaskelDatabase *self, JaskelEncoding value);
/**
 * jaskel_database_get_foreign_keys:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA foreign_keys.
 */
gboolean jaskel_database_get_foreign_keys (JaskelDatabase *self);
/**
 * jaskel_database_set_foreign_keys:
 * @self: a #JaskelDatabase
 * @value: TRUE to enforce the foreign key constraints on this connection; no effect inside a
 *   transaction
 *
 * Writes PRAGMA foreign_keys.
 */
void jaskel_database_set_foreign_keys (JaskelDatabase *self, gboolean value);
/**
 * jaskel_database_get_full_column_names:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA full_column_names.
 */
gboolean jaskel_database_get_full_column_names (JaskelDatabase *self);
/**
 * jaskel_database_set_full_column_names:
 * @self: a #JaskelDatabase
 * @value: TRUE to name the result columns TABLE.COLUMN
 *
 * Writes PRAGMA full_column_names.
 */
void jaskel_database_set_full_column_names (JaskelDatabase *self, gboolean value);
/**
 * jaskel_database_get_full_fsync:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA fullfsync.
 */
gboolean jaskel_database_get_full_fsync (JaskelDatabase *self);
/**
 * jaskel_database_set_full_fsync:
 * @self: a #JaskelDatabase
 * @value: TRUE to sync with F_FULLFSYNC where the system has it
 *
 * Writes PRAGMA fullfsync.
 */
void jaskel_database_set_full_fsync (JaskelDatabase *self, gboolean value);
/**
 * jaskel_database_get_journal_mode:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA journal_mode.
 */
JaskelJournalMode jaskel_database_get_journal_mode (JaskelDatabase *self);
/**
 * jaskel_database_set_journal_mode:
 * @self: a #JaskelDatabase
 * @value: the journal mode of the database
 *
 * Writes PRAGMA journal_mode.
 */
void jaskel_database_set_journal_mode (JaskelDatabase *self, JaskelJournalMode value);
/**
 * jaskel_database_get_journal_size_limit:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA journal_size_limit.
 */
gint jaskel_database_get_journal_size_limit (JaskelDatabase *self);
/**
 * jaskel_database_set_journal_size_limit:
 * @self: a #JaskelDatabase
 * @value: the size, in bytes, the journal or write-ahead log is cut down to after a transaction; -1
 *   for no limit
 *
 * Writes PRAGMA journal_size_limit.
 */
void jaskel_database_set_journal_size_limit (JaskelDatabase *self, gint value);
/**
 * jaskel_database_get_legacy_file_format:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA legacy_file_format.
 */
gboolean jaskel_database_get_legacy_file_format (JaskelDatabase *self);
/**
 * jaskel_database_set_legacy_file_format:
 * @self: a #JaskelDatabase
 * @value: TRUE to create new databases in the oldest file format
 *
 * Writes PRAGMA legacy_file_format.
 */
void jaskel_database_set_legacy_file_format (JaskelDatabase *self, gboolean value);
/**
 * jaskel_database_get_locking_mode:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA locking_mode.
 */
JaskelLockingMode jaskel_database_get_locking_mode (JaskelDatabase *self);
/**
 * jaskel_database_set_locking_mode:
 * @self: a #JaskelDatabase
 * @value: whether the connection releases its file locks after each transaction (normal) or keeps
 *   them (exclusive)
 *
 * Writes PRAGMA locking_mode.
 */
void jaskel_database_set_locking_mode (JaskelDatabase *self, JaskelLockingMode value);
/**
 * jaskel_database_get_page_size:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA page_size.
 */
gint jaskel_database_get_page_size (JaskelDatabase *self);
/**
 * jaskel_database_set_page_size:
 * @self: a #JaskelDatabase
 * @value: the page size in bytes, a power of two from 512 to 65536; it counts once the database is
 *   created or vacuumed
 *
 * Writes PRAGMA page_size.
 */
void jaskel_database_set_page_size (JaskelDatabase *self, gint value);
/**
 * jaskel_database_get_max_page_count:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA max_page_count.
 */
gint jaskel_database_get_max_page_count (JaskelDatabase *self);
/**
 * jaskel_database_set_max_page_count:
 * @self: a #JaskelDatabase
 * @value: the largest number of pages the file may grow to
 *
 * Writes PRAGMA max_page_count.
 */
void jaskel_database_set_max_page_count (JaskelDatabase *self, gint value);
/**
 * jaskel_database_get_read_uncommitted:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA read_uncommitted.
 */
gboolean jaskel_database_get_read_uncommitted (JaskelDatabase *self);
/**
 * jaskel_database_set_read_uncommitted:
 * @self: a #JaskelDatabase
 * @value: TRUE to read the uncommitted changes of the connections that share this one's cache
 *
 * Writes PRAGMA read_uncommitted.
 */
void jaskel_database_set_read_uncommitted (JaskelDatabase *self, gboolean value);
/**
 * jaskel_database_get_recursive_triggers:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA recursive_triggers.
 */
gboolean jaskel_database_get_recursive_triggers (JaskelDatabase *self);
/**
 * jaskel_database_set_recursive_triggers:
 * @self: a #JaskelDatabase
 * @value: TRUE to let triggers fire triggers of their own
 *
 * Writes PRAGMA recursive_triggers.
 */
void jaskel_database_set_recursive_triggers (JaskelDatabase *self, gboolean value);
/**
 * jaskel_database_get_reverse_unordered_selects:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA reverse_unordered_selects.
 */
gboolean jaskel_database_get_reverse_unordered_selects (JaskelDatabase *self);
/**
 * jaskel_database_set_reverse_unordered_selects:
 * @self: a #JaskelDatabase
 * @value: TRUE to return the rows of a SELECT without ORDER BY in the reverse of their usual order
 *
 * Writes PRAGMA reverse_unordered_selects.
 */
void jaskel_database_set_reverse_unordered_selects (JaskelDatabase *self, gboolean value);
/**
 * jaskel_database_get_short_column_names:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA short_column_names.
 */
gboolean jaskel_database_get_short_column_names (JaskelDatabase *self);
/**
 * jaskel_database_set_short_column_names:
 * @self: a #JaskelDatabase
 * @value: TRUE to name the result columns by their column name alone
 *
 * Writes PRAGMA short_column_names.
 */
void jaskel_database_set_short_column_names (JaskelDatabase *self, gboolean value);
/**
 * jaskel_database_get_synchronous:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA synchronous.
 */
JaskelSynchronousMode jaskel_database_get_synchronous (JaskelDatabase *self);
/**
 * jaskel_database_set_synchronous:
 * @self: a #JaskelDatabase
 * @value: how often the connection waits for its writes to reach the disk
 *
 * Writes PRAGMA synchronous.
 */
void jaskel_database_set_synchronous (JaskelDatabase *self, JaskelSynchronousMode value);
/**
 * jaskel_database_get_temp_store:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA temp_store.
 */
JaskelTempStoreMode jaskel_database_get_temp_store (JaskelDatabase *self);
/**
 * jaskel_database_set_temp_store:
 * @self: a #JaskelDatabase
 * @value: where temporary tables and indices are kept: the build's default, a file or memory
 *
 * Writes PRAGMA temp_store.
 */
void jaskel_database_set_temp_store (JaskelDatabase *self, JaskelTempStoreMode value);
/* Newly allocated, free with g_free(); NULL when unset. */
/**
 * jaskel_database_get_temp_store_directory:
 * @self: a #JaskelDatabase
 *
 * The database's temp store directory.
 *
 * Returns: (transfer full) (nullable): the directory, or NULL
 */
gchar *jaskel_database_get_temp_store_directory (JaskelDatabase *self);
/**
 * jaskel_database_set_temp_store_directory:
 * @self: a #JaskelDatabase
 * @value: (nullable): the directory, or NULL
 *
 * Sets the database's temp store directory.
 */
void jaskel_database_set_temp_store_directory (JaskelDatabase *self, const gchar *value);
/**
 * jaskel_database_get_free_list_count:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA freelist_count, the number of unused pages in the file.
 */
gint jaskel_database_get_free_list_count (JaskelDatabase *self);
/**
 * jaskel_database_get_page_count:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA page_count, the number of pages in the file.
 */
gint jaskel_database_get_page_count (JaskelDatabase *self);
/**
 * jaskel_database_set_page_count:
 * @self: a #JaskelDatabase
 * @value: the number of pages to write to PRAGMA page_count, which SQLite only reads: it has no
 *   effect
 *
 * Writes PRAGMA page_count.
 */
void jaskel_database_set_page_count (JaskelDatabase *self, gint value);
/**
 * jaskel_database_get_schema_version:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA schema_version.
 */
gint jaskel_database_get_schema_version (JaskelDatabase *self);
/**
 * jaskel_database_set_schema_version:
 * @self: a #JaskelDatabase
 * @value: the schema cookie SQLite bumps on each change of the schema; a wrong one can corrupt the
 *   database
 *
 * Writes PRAGMA schema_version.
 */
void jaskel_database_set_schema_version (JaskelDatabase *self, gint value);
/**
 * jaskel_database_get_secure_delete:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA secure_delete.
 */
gboolean jaskel_database_get_secure_delete (JaskelDatabase *self);
/**
 * jaskel_database_set_secure_delete:
 * @self: a #JaskelDatabase
 * @value: TRUE to overwrite deleted content with zeros
 *
 * Writes PRAGMA secure_delete.
 */
void jaskel_database_set_secure_delete (JaskelDatabase *self, gboolean value);
/**
 * jaskel_database_get_user_version:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA user_version.
 */
gint jaskel_database_get_user_version (JaskelDatabase *self);
/**
 * jaskel_database_set_user_version:
 * @self: a #JaskelDatabase
 * @value: the number kept in the file for its user (a versioned database keeps its schema version
 *   there)
 *
 * Writes PRAGMA user_version.
 */
void jaskel_database_set_user_version (JaskelDatabase *self, gint value);
/**
 * jaskel_database_get_parser_trace:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA parser_trace.
 */
gboolean jaskel_database_get_parser_trace (JaskelDatabase *self);
/**
 * jaskel_database_set_parser_trace:
 * @self: a #JaskelDatabase
 * @value: TRUE to trace the SQL parser, in an SQLite built with debugging
 *
 * Writes PRAGMA parser_trace.
 */
void jaskel_database_set_parser_trace (JaskelDatabase *self, gboolean value);
/**
 * jaskel_database_get_vdbe_trace:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA vdbe_trace.
 */
gboolean jaskel_database_get_vdbe_trace (JaskelDatabase *self);
/**
 * jaskel_database_set_vdbe_trace:
 * @self: a #JaskelDatabase
 * @value: TRUE to trace the virtual machine, in an SQLite built with debugging
 *
 * Writes PRAGMA vdbe_trace.
 */
void jaskel_database_set_vdbe_trace (JaskelDatabase *self, gboolean value);
/**
 * jaskel_database_get_vdbe_listing:
 * @self: a #JaskelDatabase
 *
 * Reads PRAGMA vdbe_listing.
 */
gboolean jaskel_database_get_vdbe_listing (JaskelDatabase *self);
/**
 * jaskel_database_set_vdbe_listing:
 * @self: a #JaskelDatabase
 * @value: TRUE to list each statement's program before it runs, in an SQLite built with debugging
 *
 * Writes PRAGMA vdbe_listing.
 */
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
 * @self: a #JaskelVersionedDatabase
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
 * @self: a #JaskelProfilingDatabase
 * @result: the result
 *
 * Records the statistics of @result; failures are logged.
 */
void jaskel_profiling_database_insert (JaskelProfilingDatabase *self, JaskelQueryResult *result);

G_END_DECLS

#endif
