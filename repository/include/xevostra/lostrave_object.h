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
 *
 * See lostrave_object_new().
 *
 * Returns: (transfer full) (nullable): the object, or NULL
 */
LostraveObject *lostrave_object_factory (
    LostraveConnection *lorq, const gchar *classname, const GValue *value);
/* Load the record of that id or GUID into @self (deleted ones are not
   found). */
gboolean lostrave_object_get_by_id (LostraveObject *self, guint id);
/**
 * lostrave_object_get_by_guid:
 *
 * See lostrave_object_get_by_id().
 */
gboolean lostrave_object_get_by_guid (LostraveObject *self, const gchar *guid);
/**
 * lostrave_object_get_parent:
 *
 * The object's parent (up link first, then parent link), a new reference,
 * or NULL.
 *
 * Returns: (transfer full) (nullable): the parent, or NULL
 */
LostraveObject *lostrave_object_get_parent (LostraveObject *self);
/* Whether other objects link to @self through their up or parent link. */
gboolean lostrave_object_has_dependents (LostraveObject *self);
/**
 * lostrave_object_set_connection:
 */
void lostrave_object_set_connection (LostraveObject *self, LostraveConnection *lorq);
/**
 * lostrave_object_get_connection:
 *
 * Returns: (transfer none) (nullable): the connection, or NULL
 */
LostraveConnection *lostrave_object_get_connection (LostraveObject *self);
/**
 * lostrave_object_get_workspace:
 *
 * The workspace the object's record belongs to (a new object), or NULL.
 *
 * Returns: (transfer full) (nullable): the workspace, or NULL
 */
LostraveWorkspace *lostrave_object_get_workspace (LostraveObject *self);
/**
 * lostrave_object_get_schema_property:
 *
 * A new value (free it with g_value_unset() and g_free()) holding the
 * property, or NULL for an unknown name.
 *
 * Returns: (transfer full) (nullable): the value, or NULL
 */
GValue *lostrave_object_get_schema_property (LostraveObject *self, const gchar *name);
/**
 * lostrave_object_set_schema_property:
 *
 * See lostrave_object_get_schema_property().
 */
void lostrave_object_set_schema_property (LostraveObject *self, const gchar *name, const GValue *value);

/* Record writes; failures are recorded on the object's connection. */
gboolean lostrave_object_create (LostraveObject *self);
gboolean lostrave_object_update (LostraveObject *self);
gboolean lostrave_object_save (LostraveObject *self);
gboolean lostrave_object_delete (LostraveObject *self, gboolean check_dependents);
gboolean lostrave_object_purge (LostraveObject *self, gboolean check_dependents);
/**
 * lostrave_object_set_guid:
 *
 * Gives a not yet stored object a chosen GUID; refused for a GUID in use,
 * deleted or purged.
 */
gboolean lostrave_object_set_guid (LostraveObject *self, const gchar *guid);

/**
 * _lostrave_object_create:
 * @guid: (nullable): the GUID to give it, or NULL for a new one
 *
 * The steps behind the writes, for import and background jobs: creation
 * mode 0 ordinary, 2 import, 3 re-creation in the current workspace;
 * update mode 0 ordinary, 1 export, 2 import.
 */
gboolean _lostrave_object_create (LostraveObject *self, const gchar *guid, gint mode);
/**
 * _lostrave_object_update:
 *
 * See _lostrave_object_create().
 */
gboolean _lostrave_object_update (LostraveObject *self, gint mode, GError **error);
/**
 * _lostrave_object_delete:
 *
 * See _lostrave_object_create().
 */
gboolean _lostrave_object_delete (LostraveObject *self, gboolean check_dependents);
/**
 * _lostrave_object_purge:
 *
 * See _lostrave_object_create().
 */
gboolean _lostrave_object_purge (LostraveObject *self, gboolean check_dependents);
/**
 * _object_copy_properties:
 *
 * See _lostrave_object_create().
 */
void _object_copy_properties (GObject *src, GObject *dest);

/**
 * lostrave_object_get_parameter:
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
 *
 * See lostrave_object_get_parameter().
 */
gboolean lostrave_object_set_parameter (
    LostraveObject *self, const gchar *domain, const gchar *name, const GValue *value);
/**
 * lostrave_object_list_parameters:
 * @domain: (nullable): the domain, or NULL for every parameter
 *
 * See lostrave_object_get_parameter().
 *
 * Returns: (transfer full) (array zero-terminated=1) (nullable): the parameters, or NULL
 */
LostraveObject **lostrave_object_list_parameters (LostraveObject *self, const gchar *domain);
/**
 * lostrave_object_find_parameters:
 * @parameters: (array length=n_params): the values to match
 *
 * See lostrave_object_get_parameter().
 *
 * Returns: (transfer full) (nullable) (array zero-terminated=1): the parameters, or NULL
 */
LostraveObject **lostrave_object_find_parameters (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters);
/**
 * lostrave_object_delete_parameters:
 *
 * With no parameters, every parameter of the object.
 */
gboolean lostrave_object_delete_parameters (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters);
/**
 * lostrave_object_purge_parameters:
 *
 * See lostrave_object_delete_parameters().
 */
gboolean lostrave_object_purge_parameters (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters);
gboolean lostrave_object_has_parameters (LostraveObject *self);

/**
 * lostrave_object_create_attachment:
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
 * @n_objects: (out) (optional): where the count is put, or NULL
 *
 * See lostrave_object_create_attachment().
 *
 * Returns: (transfer full) (nullable) (array zero-terminated=1): the attachments, or NULL
 */
LostraveObject **lostrave_object_list_attachments (LostraveObject *self, guint *n_objects);
/**
 * lostrave_object_find_attachments:
 * @parameters: (array length=n_params): the values to match
 *
 * See lostrave_object_create_attachment().
 *
 * Returns: (transfer full) (nullable) (array zero-terminated=1): the attachments, or NULL
 */
LostraveObject **lostrave_object_find_attachments (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters);
/**
 * lostrave_object_delete_attachments:
 *
 * See lostrave_object_create_attachment().
 */
gboolean lostrave_object_delete_attachments (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters);
/**
 * lostrave_object_purge_attachments:
 *
 * With @remove_files, each attachment's file is removed first.
 */
gboolean lostrave_object_purge_attachments (
    LostraveObject *self, gboolean remove_files, guint n_params, const LostraveObjectParameter *parameters);
gboolean lostrave_object_has_attachments (LostraveObject *self);

/* Approval and (advisory) locking by the logged-in user's person; the
   state is read from the record once and then kept. */
gboolean lostrave_object_approve (LostraveObject *self);
gboolean lostrave_object_unapprove (LostraveObject *self);
gboolean lostrave_object_is_approved (LostraveObject *self);
gboolean lostrave_object_lock (LostraveObject *self);
gboolean lostrave_object_unlock (LostraveObject *self);
gboolean lostrave_object_is_locked (LostraveObject *self);

G_END_DECLS

#endif
