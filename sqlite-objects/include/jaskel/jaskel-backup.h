/* Online copies of one database into another. */
#ifndef JASKEL_BACKUP_H
#define JASKEL_BACKUP_H

#include <gio/gio.h>
#include <jaskel/jaskel-types.h>

G_BEGIN_DECLS

#define JASKEL_TYPE_BACKUP (jaskel_backup_get_type ())
G_DECLARE_FINAL_TYPE (JaskelBackup, jaskel_backup, JASKEL, BACKUP, GObject)

/**
 * jaskel_backup_new:
 * @source: the database copied
 * @destination: the database copied into
 * @error: where the error is put, or NULL
 *
 * Prepares a copy of @source's main database into @destination's.  Returns
 * a new reference, or NULL with @error set when SQLite refuses.
 *
 * Returns: (transfer full) (nullable): the backup, or NULL with @error set
 */
JaskelBackup *jaskel_backup_new (JaskelDatabase *source, JaskelDatabase *destination, GError **error);
/**
 * jaskel_backup_new_with_db_names:
 * @source: the database copied
 * @source_db_name: (nullable): the source's database name, NULL for "main"
 * @destination: the database copied into
 * @destination_db_name: (nullable): the destination's database name, NULL for "main"
 * @error: where the error is put, or NULL
 *
 * Like jaskel_backup_new() for named attached databases (NULL: "main").
 *
 * Returns: (transfer full) (nullable): the backup, or NULL with @error set
 */
JaskelBackup *jaskel_backup_new_with_db_names (JaskelDatabase *source, const gchar *source_db_name,
    JaskelDatabase *destination, const gchar *destination_db_name, GError **error);
/* Accessors; databases and names are owned by the backup. */
/**
 * jaskel_backup_get_source_db:
 * @self: a #JaskelBackup
 *
 * The backup's source db.
 *
 * Returns: (transfer none): the source database
 */
JaskelDatabase *jaskel_backup_get_source_db (JaskelBackup *self);
/**
 * jaskel_backup_get_destination_db:
 * @self: a #JaskelBackup
 *
 * The backup's destination db.
 *
 * Returns: (transfer none): the destination database
 */
JaskelDatabase *jaskel_backup_get_destination_db (JaskelBackup *self);
/**
 * jaskel_backup_get_source_db_name:
 * @self: a #JaskelBackup
 *
 * The backup's source db name.
 *
 * Returns: (transfer none): the source's database name
 */
const gchar *jaskel_backup_get_source_db_name (JaskelBackup *self);
/**
 * jaskel_backup_get_destination_db_name:
 * @self: a #JaskelBackup
 *
 * The backup's destination db name.
 *
 * Returns: (transfer none): the destination's database name
 */
const gchar *jaskel_backup_get_destination_db_name (JaskelBackup *self);
/**
 * jaskel_backup_get_remaining_pages:
 * @self: a #JaskelBackup
 *
 * The number of pages still to copy, as of the last step.
 */
gint jaskel_backup_get_remaining_pages (JaskelBackup *self);
/**
 * jaskel_backup_get_total_pages:
 * @self: a #JaskelBackup
 *
 * The number of pages of the source database, as of the last step.
 */
gint jaskel_backup_get_total_pages (JaskelBackup *self);
/**
 * jaskel_backup_step:
 * @self: a #JaskelBackup
 * @error: where the error is put, or NULL
 *
 * Copies one page: TRUE while pages remain, FALSE when done or with @error set.
 */
gboolean jaskel_backup_step (JaskelBackup *self, GError **error);
/**
 * jaskel_backup_execute:
 * @self: a #JaskelBackup
 * @error: where the error is put, or NULL
 *
 * Copies every remaining page; errors through @error.
 */
void jaskel_backup_execute (JaskelBackup *self, GError **error);
/**
 * jaskel_backup_execute_async:
 * @self: a #JaskelBackup
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 *
 * Copies a page per main-loop idle; errors (cancelled: JASKEL_ERROR_INTERRUPTED) come back through
 * _finish's @error.
 */
void jaskel_backup_execute_async (
    JaskelBackup *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * jaskel_backup_execute_finish:
 * @self: a #JaskelBackup
 * @result: the #GAsyncResult given to the callback of jaskel_backup_execute_async()
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with jaskel_backup_execute_async().
 */
void jaskel_backup_execute_finish (JaskelBackup *self, GAsyncResult *result, GError **error);

G_END_DECLS

#endif
