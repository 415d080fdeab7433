/* Size limits and record counts of stored objects. */
#ifndef XEVOSTRA_LOSTRAVE_QUOTA_H
#define XEVOSTRA_LOSTRAVE_QUOTA_H

#include <xevostra/lostrave_dbobject.h>

G_BEGIN_DECLS

gboolean lostrave_quota_size_is_reached (LostraveObject *object, gint size);
guint lostrave_quota_get_object_size (LostraveObject *object);
gboolean lostrave_quota_create (LostraveObject *object);
gboolean lostrave_quota_update (LostraveObject *object, guint size);
void lostrave_quota_remove (LostraveObject *object, guint size);

G_END_DECLS

#endif
