/* Size limits and record counts of stored objects. */
#ifndef XEVOSTRA_LOSTRAVE_QUOTA_H
#define XEVOSTRA_LOSTRAVE_QUOTA_H

#include <xevostra/lostrave_dbobject.h>

G_BEGIN_DECLS

/**
 * lostrave_quota_size_is_reached:
 * @object: the object whose type's limit is checked
 * @size: the number of bytes to add; negative for a shrinking object
 *
 * TRUE when adding @size bytes for @object would pass the repository's or
 * its type's size limit; FALSE also when quotas are off or unreadable.
 */
gboolean lostrave_quota_size_is_reached (LostraveObject *object, gint size);
/**
 * lostrave_quota_get_object_size:
 * @object: the stored object
 *
 * Stored metadata size of @object in bytes; 0 when quotas are off.
 */
guint lostrave_quota_get_object_size (LostraveObject *object);
/**
 * lostrave_quota_create:
 * @object: the new object
 *
 * Account for a new object, or for @object's size having been @size bytes.
 * FALSE (LORQ_ERR_QUOTA recorded on the connection) when it would pass a
 * limit; TRUE when quotas are off.
 */
gboolean lostrave_quota_create (LostraveObject *object);
/**
 * lostrave_quota_update:
 * @object: the updated object
 * @size: the object's size in bytes before the update
 *
 * Accounts for @object's size having been @size bytes before the update.  FALSE (LORQ_ERR_QUOTA
 * recorded on the connection) when it would pass a limit; TRUE when quotas are off.
 */
gboolean lostrave_quota_update (LostraveObject *object, guint size);
/**
 * lostrave_quota_remove:
 * @object: the removed object
 * @size: the object's size in bytes
 *
 * Takes a removed object of @size bytes off the counters.
 */
void lostrave_quota_remove (LostraveObject *object, guint size);

G_END_DECLS

#endif
