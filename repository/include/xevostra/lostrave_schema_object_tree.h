/* Trees of schema objects (up and parent links) and the factory that finds
   objects by GUID across classes or by a path of names. */
#ifndef XEVOSTRA_LOSTRAVE_SCHEMA_OBJECT_TREE_H
#define XEVOSTRA_LOSTRAVE_SCHEMA_OBJECT_TREE_H

#include <xevostra/lostrave_dbobject.h>

G_BEGIN_DECLS

/* The object factory and the object tree have no instances of use: their
   calls below are plain functions of a connection (use them from the
   thread that uses it; they block on the database). */
GType lostrave_schema_object_factory_get_type (void);
GType lostrave_schema_object_tree_get_type (void);

/**
 * lostrave_schema_object_factory_get_object_by_guid:
 * @lorq: a #LostraveConnection
 * @guid: the object's GUID
 *
 * The object (a new reference) whose GUID is @guid, of whatever class the
 * replication records name; NULL with the connection's error set (-21
 * deleted, -22 purged, -5 not found).
 *
 * Returns: (transfer full) (nullable): the object, or NULL
 */
LostraveObject *lostrave_schema_object_factory_get_object_by_guid (
    LostraveConnection *lorq, const gchar *guid);
/**
 * lostrave_schema_object_factory_get_object_by_path:
 * @lorq: a #LostraveConnection
 * @classname: the class of the object at the end of @path
 * @path: the path of names, starting with "/"
 *
 * The object at @path ("/a/b/c": names of objects from the top down,
 * through parent classes and up links) of @classname or a class above it.
 *
 * Returns: (transfer full) (nullable): the object (a new reference), or NULL
 */
LostraveObject *lostrave_schema_object_factory_get_object_by_path (
    LostraveConnection *lorq, const gchar *classname, const gchar *path);
/**
 * lostrave_schema_object_factory_object_undelete:
 * @lorq: a #LostraveConnection
 * @guid: the GUID of the deleted object
 *
 * Marks a deleted object's record not deleted again.
 */
gboolean lostrave_schema_object_factory_object_undelete (LostraveConnection *lorq, const gchar *guid);
/**
 * lostrave_schema_object_factory_create_object:
 * @lorq: a #LostraveConnection
 * @classname: the object's class
 * @value: (nullable): the id or GUID to load, or NULL for an empty object
 *
 * A new object of @classname, as lostrave_object_new() makes it: loaded when @value is given.
 *
 * Returns: (transfer full) (nullable): the object, or NULL for an unknown class
 */
LostraveObject *lostrave_schema_object_factory_create_object (
    LostraveConnection *lorq, const gchar *classname, const GValue *value);

/**
 * lostrave_schema_object_tree_get_parent_name:
 * @self: a stored object
 *
 * The parent class name of the object's class (not owned), or NULL.
 *
 * Returns: (transfer none) (nullable): the parent name, or NULL
 */
const gchar *lostrave_schema_object_tree_get_parent_name (LostraveObject *self);
/**
 * lostrave_schema_object_tree_is_in_tree:
 * @self: a stored object
 * @parent: the object that may be above @self: of the parent class, or of the same class through up
 *   links
 *
 * Whether @self is under @parent: through @self's parent link when @parent is of @self's parent
 * class, else through up links.
 */
gboolean lostrave_schema_object_tree_is_in_tree (LostraveObject *self, LostraveObject *parent);
/**
 * lostrave_schema_object_tree_get_parent_object:
 * @self: a stored object
 *
 * The object @self's up link, or else its parent link, points to.
 *
 * Returns: (transfer full) (nullable): the parent object (a new reference), or NULL
 */
LostraveObject *lostrave_schema_object_tree_get_parent_object (LostraveObject *self);
/**
 * lostrave_schema_object_tree_list_objects:
 * @self: a stored object
 * @n_objects: (out) (optional): where the count is put, or NULL
 *
 * The objects of the same class under @self (up link), or of @classname
 * under it (parent link), in a new NULL-terminated array of new
 * references.
 *
 * Returns: (transfer full) (nullable) (array zero-terminated=1): the objects
 */
LostraveObject **lostrave_schema_object_tree_list_objects (LostraveObject *self, guint *n_objects);
/**
 * lostrave_schema_object_tree_list_children_objects:
 * @self: a stored object
 * @classname: the class of the children, one of the children classes of @self's class
 * @n_objects: (out) (optional): where the count is put, or NULL
 *
 * See lostrave_schema_object_tree_list_objects().
 *
 * Returns: (transfer full) (nullable) (array zero-terminated=1): the objects
 */
LostraveObject **lostrave_schema_object_tree_list_children_objects (
    LostraveObject *self, const gchar *classname, guint *n_objects);
/**
 * lostrave_object_is_in_tree:
 * @self: an object of the class whose tree is searched
 * @rootid: the id of the object at the top
 * @id: the id of the object looked for
 *
 * Whether the object @id of @self's class is under the object @rootid, following the up links.
 *
 * Returns: TRUE when it is
 */
gboolean lostrave_object_is_in_tree (LostraveObject *self, guint rootid, guint id);
/**
 * lostrave_object_is_in_parent_tree:
 * @self: an object of the class whose parent class's tree is searched
 * @rootid: the id of the object of the parent class at the top
 * @id: the id of the object of @self's class looked for
 *
 * Whether the parent of the object @id of @self's class is the object @rootid of the parent class,
 * or is under it through up links.
 *
 * Returns: TRUE when it is
 */
gboolean lostrave_object_is_in_parent_tree (LostraveObject *self, guint rootid, guint id);
/**
 * lostrave_object_get_by_path:
 * @self: the object to load, whose class the object at @path must have
 * @path: the path of names, as for lostrave_schema_object_factory_get_object_by_path()
 *
 * Loads into @self the object at @path (see the factory).
 */
gboolean lostrave_object_get_by_path (LostraveObject *self, const gchar *path);

G_END_DECLS

#endif
