/* Replication records: one row per stored object telling its class and
   the last thing that happened to it. */
#ifndef XEVOSTRA_LOSTRAVE_LOKANTER_H
#define XEVOSTRA_LOSTRAVE_LOKANTER_H

#include <xevostra/lostrave_dbobject.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_LOKANTER (lostrave_lokanter_get_type ())
#define LOSTRAVE_LOKANTER(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_LOKANTER, LostraveLokanter))
#define LOSTRAVE_IS_LOKANTER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_LOKANTER))

/* Object actions as they are stored. */
typedef enum {
  LOSTRAVE_OBJECT_ACTION_NONE = 0,
  LOSTRAVE_OBJECT_ACTION_DELETE = 1,
  LOSTRAVE_OBJECT_ACTION_PURGE = 2,
  LOSTRAVE_OBJECT_ACTION_CREATE = 3,
  LOSTRAVE_OBJECT_ACTION_UPDATE = 4
} LostraveObjectAction;

/* A recorder is a stored record of the replication table, bound to one
   connection (the "connection" property); use it from the thread that
   uses the connection.  It adds nothing public to its instance or
   class. */
typedef struct _LostraveLokanter LostraveLokanter;
typedef struct _LostraveLokanterClass LostraveLokanterClass;
typedef struct _LostraveLokanterPrivate LostraveLokanterPrivate;
struct _LostraveLokanter {
  LostraveDBObject parent;
  /* <private> */
  LostraveLokanterPrivate *priv;
};
struct _LostraveLokanterClass {
  LostraveDBObjectClass parent;
};
GType lostrave_lokanter_get_type (void);
/**
 * lostrave_lokanter_new:
 * @lorq: the connection the recorder writes to
 *
 * Returns a new replication recorder on @lorq (unref it).
 *
 * Returns: (transfer full): the new replication recorder
 */
LostraveLokanter *lostrave_lokanter_new (LostraveConnection *lorq);
/**
 * lostrave_lokanter_create_object_info:
 * @self: a #LostraveLokanter
 * @object: the object created
 * @error: return location for a #GError, or NULL
 *
 * Records that @object was created (or had @action done to it, for update).
 * FALSE with @error set when the record cannot be written.
 */
gboolean lostrave_lokanter_create_object_info (
    LostraveLokanter *self, LostraveDBObject *object, GError **error);
/**
 * lostrave_lokanter_update_object_info:
 * @self: a #LostraveLokanter
 * @object: the object acted on
 * @action: what was done to it, a #LostraveObjectAction
 * @error: return location for a #GError, or NULL
 *
 * Records that @action was done to @object.  FALSE with @error set when the record cannot be
 * written.
 */
gboolean lostrave_lokanter_update_object_info (
    LostraveLokanter *self, LostraveDBObject *object, guint action, GError **error);
/* Not supported: always FALSE. */
gboolean lostrave_lokanter_purge_object_info (void);

G_END_DECLS

#endif
