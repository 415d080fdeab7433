/* Objects of schema classes: making and loading them, and writing their
   records (create, update, save, delete, purge). */
#ifndef XEVOSTRA_LOSTRAVE_OBJECT_H
#define XEVOSTRA_LOSTRAVE_OBJECT_H

#include <xevostra/lostrave_dbobject.h>
#include <xevostra/lostrave_workspace.h>

G_BEGIN_DECLS

/* A property name and value: what parameters and attachments are found
   by, and created with. */
typedef struct {
  const gchar *name;
  GValue value;
} LostraveObjectParameter;

/**
 * lostrave_object_new:
 * @lorq: the connection the object is stored on
 * @classname: the name of a registered class
 * @value: (nullable): the id or GUID to load, or NULL for an empty object
 *
 * A new object of @classname (unref it): empty without @value (or with 0,
 * "" or a value of type G_TYPE_NONE), else loaded by id (an integer) or
 * GUID (a string).  NULL with the connection's error set when it cannot
 * be loaded.
 *
 * Returns: (transfer full) (nullable): the object, or NULL
 */
LostraveObject *lostrave_object_new (LostraveConnection *lorq, const gchar *classname, const GValue *value);
/**
 * lostrave_object_factory:
 * @lorq: the connection the object is stored on
 * @classname: the name of a registered class
 * @value: (nullable): the id or GUID to load, or NULL for an empty object
 *
 * The same as lostrave_object_new().
 *
 * Returns: (transfer full) (nullable): the object, or NULL
 */
LostraveObject *lostrave_object_factory (
    LostraveConnection *lorq, const gchar *classname, const GValue *value);
/**
 * lostrave_object_get_by_id:
 * @self: the object to load into
 * @id: the id of the record
 *
 * Loads the record of id @id into @self (deleted records are not found).
 *
 * Returns: TRUE when the record was loaded
 */
gboolean lostrave_object_get_by_id (LostraveObject *self, guint id);
/**
 * lostrave_object_get_by_guid:
 * @self: the object to load into
 * @guid: the GUID of the record
 *
 * Loads the record of GUID @guid into @self (deleted records are not found).
 */
gboolean lostrave_object_get_by_guid (LostraveObject *self, const gchar *guid);
/**
 * lostrave_object_get_parent:
 * @self: a stored object
 *
 * The object's parent (up link first, then parent link), a new reference,
 * or NULL.
 *
 * Returns: (transfer full) (nullable): the parent, or NULL
 */
LostraveObject *lostrave_object_get_parent (LostraveObject *self);
/**
 * lostrave_object_has_dependents:
 * @self: a stored object
 *
 * Whether other objects link to @self through their up or parent link.
 *
 * Returns: whether other objects link to @self through their up or parent link
 */
gboolean lostrave_object_has_dependents (LostraveObject *self);
/**
 * lostrave_object_set_connection:
 * @self: a #LostraveObject
 * @lorq: the connection; an object that has one already keeps it
 *
 * Binds an object made without a connection to @lorq.
 */
void lostrave_object_set_connection (LostraveObject *self, LostraveConnection *lorq);
/**
 * lostrave_object_get_connection:
 * @self: a #LostraveObject
 *
 * The object's connection, owned by the object.
 *
 * Returns: (transfer none) (nullable): the connection, or NULL
 */
LostraveConnection *lostrave_object_get_connection (LostraveObject *self);
/**
 * lostrave_object_get_workspace:
 * @self: a stored object
 *
 * The workspace the object's record belongs to (a new object), or NULL.
 *
 * Returns: (transfer full) (nullable): the workspace, or NULL
 */
LostraveWorkspace *lostrave_object_get_workspace (LostraveObject *self);
/**
 * lostrave_object_get_schema_property:
 * @self: a #LostraveObject
 * @name: the property's name
 *
 * A new value (free it with g_value_unset() and g_free()) holding the
 * property, or NULL for an unknown name.
 *
 * Returns: (transfer full) (nullable): the value, or NULL
 */
GValue *lostrave_object_get_schema_property (LostraveObject *self, const gchar *name);
/**
 * lostrave_object_set_schema_property:
 * @self: a #LostraveObject
 * @name: the property's name
 * @value: the new value, copied
 *
 * Sets the property @name to @value, as g_object_set_property() does.
 */
void lostrave_object_set_schema_property (LostraveObject *self, const gchar *name, const GValue *value);

/**
 * lostrave_object_create:
 * @self: the object to store
 *
 * Record writes: create stores a new record; update writes the stored record; save updates it, or
 * creates it again under the same GUID when it is not in the current workspace; delete marks it
 * deleted and purge removes it.  Failures are recorded on the object's connection.
 *
 * Returns: TRUE when the record was written
 */
gboolean lostrave_object_create (LostraveObject *self);
/**
 * lostrave_object_update:
 * @self: a stored object
 *
 * Returns: TRUE when the record was written
 */
gboolean lostrave_object_update (LostraveObject *self);
/**
 * lostrave_object_save:
 * @self: a stored object
 *
 * Returns: TRUE when the record was written
 */
gboolean lostrave_object_save (LostraveObject *self);
/**
 * lostrave_object_delete:
 * @self: a stored object
 * @check_dependents: TRUE to refuse an object that others depend on (LORQ_ERR_HAS_DEPENDANTS)
 *
 * Returns: TRUE when the record was marked deleted
 */
gboolean lostrave_object_delete (LostraveObject *self, gboolean check_dependents);
/**
 * lostrave_object_purge:
 * @self: a stored object
 * @check_dependents: TRUE to refuse an object that others depend on (LORQ_ERR_HAS_DEPENDANTS)
 *
 * Returns: TRUE when the record was removed
 */
gboolean lostrave_object_purge (LostraveObject *self, gboolean check_dependents);
/**
 * lostrave_object_set_guid:
 * @self: an object not yet stored
 * @guid: the GUID to give it
 *
 * Gives a not yet stored object a chosen GUID; refused for a GUID in use,
 * deleted or purged.
 */
gboolean lostrave_object_set_guid (LostraveObject *self, const gchar *guid);

/**
 * _lostrave_object_create:
 * @self: the object to store
 * @guid: (nullable): the GUID to give it, or NULL for a new one
 * @mode: the creation mode: 0 ordinary, 2 import, 3 re-creation in the current workspace
 *
 * The steps behind the writes, for import and background jobs: creation
 * mode 0 ordinary, 2 import, 3 re-creation in the current workspace;
 * update mode 0 ordinary, 1 export, 2 import.
 */
gboolean _lostrave_object_create (LostraveObject *self, const gchar *guid, gint mode);
/**
 * _lostrave_object_update:
 * @self: a stored object
 * @mode: the update mode: 0 ordinary, 1 export, 2 import
 * @error: return location for a #GError, or NULL
 *
 * The update step of lostrave_object_update(), without its "action-update" signal.
 */
gboolean _lostrave_object_update (LostraveObject *self, gint mode, GError **error);
/**
 * _lostrave_object_delete:
 * @self: a stored object
 * @check_dependents: TRUE to refuse an object that others depend on
 *
 * The deletion step of lostrave_object_delete(), without its "action-delete" signal.
 */
gboolean _lostrave_object_delete (LostraveObject *self, gboolean check_dependents);
/**
 * _lostrave_object_purge:
 * @self: a stored object
 * @check_dependents: TRUE to refuse an object that others depend on
 *
 * The purge step of lostrave_object_purge(), without its action signal.
 */
gboolean _lostrave_object_purge (LostraveObject *self, gboolean check_dependents);
/**
 * _object_copy_properties:
 * @src: the object copied from
 * @dest: the object copied into
 *
 * Copies @src's properties (and, between repository objects, its GUID) into @dest.
 */
void _object_copy_properties (GObject *src, GObject *dest);

/**
 * lostrave_object_get_parameter:
 * @self: a stored object
 * @domain: the parameter's domain
 * @name: the parameter's name
 *
 * Parameters: small domain/name/value records of an object, read through
 * a per-domain cache.  The value returned by get belongs to the object.
 * Setting the empty text deletes the parameter.  Arrays are
 * NULL-terminated and owned by the caller, with their objects.
 *
 * Returns: (transfer none) (nullable): the value, or NULL
 */
const gchar *lostrave_object_get_parameter (LostraveObject *self, const gchar *domain, const gchar *name);
/**
 * lostrave_object_set_parameter:
 * @self: a stored object
 * @domain: the parameter's domain
 * @name: the parameter's name
 * @value: a string value: the parameter's new text; the empty text deletes it
 *
 * Sets the parameter @name of @domain; the empty text deletes it.
 */
gboolean lostrave_object_set_parameter (
    LostraveObject *self, const gchar *domain, const gchar *name, const GValue *value);
/**
 * lostrave_object_list_parameters:
 * @self: a stored object
 * @domain: (nullable): the domain, or NULL for every parameter
 *
 * See lostrave_object_get_parameter().
 *
 * Returns: (transfer full) (array zero-terminated=1) (nullable): the parameters, or NULL
 */
LostraveObject **lostrave_object_list_parameters (LostraveObject *self, const gchar *domain);
/**
 * lostrave_object_find_parameters:
 * @self: a stored object
 * @n_params: the number of @parameters
 * @parameters: (array length=n_params): the values to match
 *
 * The parameters whose properties have the values of @parameters.
 *
 * Returns: (transfer full) (nullable) (array zero-terminated=1): the parameters, or NULL
 */
LostraveObject **lostrave_object_find_parameters (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters);
/**
 * lostrave_object_delete_parameters:
 * @self: a stored object
 * @n_params: the number of @parameters; 0 for every parameter
 * @parameters: the properties and values the deleted parameters have
 *
 * Marks the parameters matching @parameters deleted; with no parameters, every parameter of the
 * object.
 */
gboolean lostrave_object_delete_parameters (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters);
/**
 * lostrave_object_purge_parameters:
 * @self: a stored object
 * @n_params: the number of @parameters; 0 for every parameter
 * @parameters: the properties and values the purged parameters have
 *
 * Removes the parameters matching @parameters; with no parameters, every parameter of the object.
 */
gboolean lostrave_object_purge_parameters (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters);
/**
 * lostrave_object_has_parameters:
 * @self: a stored object
 *
 * Returns: whether the object has parameters
 */
gboolean lostrave_object_has_parameters (LostraveObject *self);

/**
 * lostrave_object_create_attachment:
 * @self: a stored object
 * @name: (nullable): the name, or NULL
 * @title: (nullable): the title, or NULL
 * @mimetype: (nullable): the MIME type, or NULL
 *
 * Attachments: records of files kept below the blob directory.
 *
 * Returns: (transfer full) (nullable): the attachment, or NULL
 */
LostraveObject *lostrave_object_create_attachment (
    LostraveObject *self, const gchar *name, const gchar *title, const gchar *mimetype);
/**
 * lostrave_object_list_attachments:
 * @self: a stored object
 * @n_objects: (out) (optional): where the count is put, or NULL
 *
 * The object's attachments in a new NULL-terminated array of new references.
 *
 * Returns: (transfer full) (nullable) (array zero-terminated=1): the attachments, or NULL
 */
LostraveObject **lostrave_object_list_attachments (LostraveObject *self, guint *n_objects);
/**
 * lostrave_object_find_attachments:
 * @self: a stored object
 * @n_params: the number of @parameters
 * @parameters: (array length=n_params): the values to match
 *
 * The object's attachments whose properties have the values of @parameters.
 *
 * Returns: (transfer full) (nullable) (array zero-terminated=1): the attachments, or NULL
 */
LostraveObject **lostrave_object_find_attachments (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters);
/**
 * lostrave_object_delete_attachments:
 * @self: a stored object
 * @n_params: the number of @parameters; 0 for every attachment
 * @parameters: the properties and values the deleted attachments have
 *
 * Marks the attachments matching @parameters deleted; with no parameters, every attachment of the
 * object.
 */
gboolean lostrave_object_delete_attachments (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters);
/**
 * lostrave_object_purge_attachments:
 * @self: a stored object
 * @remove_files: whether each attachment's file is removed first
 * @n_params: the number of @parameters; 0 for every attachment
 * @parameters: the properties and values the purged attachments have
 *
 * Removes the attachments matching @parameters (with no parameters, every attachment of the
 * object); with @remove_files, each attachment's file is removed first.
 */
gboolean lostrave_object_purge_attachments (
    LostraveObject *self, gboolean remove_files, guint n_params, const LostraveObjectParameter *parameters);
/**
 * lostrave_object_has_attachments:
 * @self: a stored object
 *
 * Returns: whether the object has attachments
 */
gboolean lostrave_object_has_attachments (LostraveObject *self);

/**
 * lostrave_object_approve:
 * @self: a stored object
 *
 * Approval and (advisory) locking by the logged-in user's person; the state is read from the record
 * once and then kept.
 *
 * Returns: TRUE when the object was approved
 */
gboolean lostrave_object_approve (LostraveObject *self);
/**
 * lostrave_object_unapprove:
 * @self: a stored object
 *
 * Returns: TRUE when the approval was taken back
 */
gboolean lostrave_object_unapprove (LostraveObject *self);
/**
 * lostrave_object_is_approved:
 * @self: a stored object
 *
 * Returns: whether the object is approved
 */
gboolean lostrave_object_is_approved (LostraveObject *self);
/**
 * lostrave_object_lock:
 * @self: a stored object
 *
 * Returns: TRUE when the object was locked
 */
gboolean lostrave_object_lock (LostraveObject *self);
/**
 * lostrave_object_unlock:
 * @self: a stored object
 *
 * Returns: TRUE when the lock was taken off
 */
gboolean lostrave_object_unlock (LostraveObject *self);
/**
 * lostrave_object_is_locked:
 * @self: a stored object
 *
 * Returns: whether the object is locked
 */
gboolean lostrave_object_is_locked (LostraveObject *self);

G_END_DECLS

#endif
