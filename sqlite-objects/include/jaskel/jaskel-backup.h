/* Online copies of one database into another. */
#ifndef JASKEL_BACKUP_H
#define JASKEL_BACKUP_H

#include <gio/gio.h>
#include <jaskel/jaskel-types.h>

G_BEGIN_DECLS

#define JASKEL_TYPE_BACKUP (jaskel_backup_get_type ())
G_DECLARE_FINAL_TYPE (JaskelBackup, jaskel_backup, JASKEL, BACKUP, GObject)

JaskelBackup *jaskel_backup_new (JaskelDatabase *source, JaskelDatabase *destination, GError **error);
JaskelBackup *jaskel_backup_new_with_db_names (JaskelDatabase *source, const gchar *source_db_name,
                                               JaskelDatabase *destination, const gchar *destination_db_name,
                                               GError **error);
JaskelDatabase *jaskel_backup_get_source_db (JaskelBackup *self);
JaskelDatabase *jaskel_backup_get_destination_db (JaskelBackup *self);
const gchar *jaskel_backup_get_source_db_name (JaskelBackup *self);
const gchar *jaskel_backup_get_destination_db_name (JaskelBackup *self);
gint jaskel_backup_get_remaining_pages (JaskelBackup *self);
gint jaskel_backup_get_total_pages (JaskelBackup *self);
gboolean jaskel_backup_step (JaskelBackup *self, GError **error);
void jaskel_backup_execute (JaskelBackup *self, GError **error);
void jaskel_backup_execute_async (JaskelBackup *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
void jaskel_backup_execute_finish (JaskelBackup *self, GAsyncResult *result, GError **error);

G_END_DECLS

#endif
