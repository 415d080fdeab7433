/* The database storage (tables, columns, indexes) of classes by name, and
   the base storage of a new repository. */
#ifndef XEVOSTRA_LOSTRAVE_STORAGE_H
#define XEVOSTRA_LOSTRAVE_STORAGE_H

#include <xevostra/lostrave_connection.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_STORAGE (lostrave_storage_get_type ())

/* The storage type has no state: the calls below create, update or check
   the tables of a class on a connection, blocking on the database, and
   answer FALSE with the connection's error set on failure. */
typedef struct {
  GObject parent;
} LostraveStorage;
typedef struct {
  GObjectClass parent;
} LostraveStorageClass;
GType lostrave_storage_get_type (void);
/**
 * lostrave_storage_create:
 * @lorq: a #LostraveConnection with an opened database
 * @classname: the name of a registered database-object class
 *
 * Creates the tables of @classname.  Each of these calls needs a registered database-object class
 * of that name.
 */
gboolean lostrave_storage_create (LostraveConnection *lorq, const gchar *classname);
/**
 * lostrave_storage_update:
 * @lorq: a #LostraveConnection with an opened database
 * @classname: the name of a registered database-object class
 *
 * Updates the tables of @classname to the class's current properties.
 */
gboolean lostrave_storage_update (LostraveConnection *lorq, const gchar *classname);
/**
 * lostrave_storage_exists:
 * @lorq: a #LostraveConnection with an opened database
 * @classname: the name of a registered database-object class
 *
 * Whether the tables of @classname exist.
 */
gboolean lostrave_storage_exists (LostraveConnection *lorq, const gchar *classname);
/**
 * lostrave_storage_delete:
 * @lorq: a #LostraveConnection with an opened database
 * @classname: the name of a registered database-object class
 *
 * Deletes the tables of @classname.
 */
gboolean lostrave_storage_delete (LostraveConnection *lorq, const gchar *classname);
/**
 * lostrave_storage_create_base_storage:
 * @lorq: a #LostraveConnection with an opened database
 *
 * Replication records, users with the administrator, quota, persons with
 * the administrator's person, and workspaces; running it again adds
 * nothing.
 */
gboolean lostrave_storage_create_base_storage (LostraveConnection *lorq);

G_END_DECLS

#endif
