/* Online copies of one database into another. */
#ifndef JASKEL_BACKUP_H
#define JASKEL_BACKUP_H

#include <gio/gio.h>
#include <jaskel/jaskel-types.h>

G_BEGIN_DECLS

#define JASKEL_TYPE_BACKUP (jaskel_backup_get_type ())
G_DECLARE_FINAL_TYPE (JaskelBackup, jaskel_backup, JASKEL, BACKUP, GObject)

/* Prepares a copy of @source's main database into @destination's.  Returns
 * a new reference, or NULL with @error set when SQLite refuses. */
JaskelBackup *jaskel_backup_new (JaskelDatabase *source, JaskelDatabase *destination, GError **error);
/* Like jaskel_backup_new() for named attached databases (NULL: "main"). */
JaskelBackup *jaskel_backup_new_with_db_names (JaskelDatabase *source, const gchar *source_db_name,
    JaskelDatabase *destination, const gchar *destination_db_name, GError **error);
/* Accessors; databases and names are owned by the backup. */
JaskelDatabase *jaskel_backup_get_source_db (JaskelBackup *self);
JaskelDatabase *jaskel_backup_get_destination_db (JaskelBackup *self);
const gchar *jaskel_backup_get_source_db_name (JaskelBackup *self);
const gchar *jaskel_backup_get_destination_db_name (JaskelBackup *self);
gint jaskel_backup_get_remaining_pages (JaskelBackup *self);
gint jaskel_backup_get_total_pages (JaskelBackup *self);
/* Copies one page: TRUE while pages remain, FALSE when done or with @error set. */
gboolean jaskel_backup_step (JaskelBackup *self, GError **error);
/* Copies every remaining page; errors through @error. */
void jaskel_backup_execute (JaskelBackup *self, GError **error);
/* Copies a page per main-loop idle; errors (cancelled: JASKEL_ERROR_INTERRUPTED)
 * come back through _finish's @error. */
void jaskel_backup_execute_async (
    JaskelBackup *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
void jaskel_backup_execute_finish (JaskelBackup *self, GAsyncResult *result, GError **error);

G_END_DECLS

#endif
