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

/* A new object of @classname (unref it): empty without @value (or with 0,
   "" or a value of type G_TYPE_NONE), else loaded by id (an integer) or
   GUID (a string).  NULL with the connection's error set when it cannot
   be loaded. */
LostraveObject *lostrave_object_new (LostraveConnection *lorq, const gchar *classname, const GValue *value);
LostraveObject *lostrave_object_factory (
    LostraveConnection *lorq, const gchar *classname, const GValue *value);
/* Load the record of that id or GUID into @self (deleted ones are not
   found). */
gboolean lostrave_object_get_by_id (LostraveObject *self, guint id);
gboolean lostrave_object_get_by_guid (LostraveObject *self, const gchar *guid);
/* The object's parent (up link first, then parent link), a new reference,
   or NULL. */
LostraveObject *lostrave_object_get_parent (LostraveObject *self);
/* Whether other objects link to @self through their up or parent link. */
gboolean lostrave_object_has_dependents (LostraveObject *self);
void lostrave_object_set_connection (LostraveObject *self, LostraveConnection *lorq);
LostraveConnection *lostrave_object_get_connection (LostraveObject *self);
/* The workspace the object's record belongs to (a new object), or NULL. */
LostraveWorkspace *lostrave_object_get_workspace (LostraveObject *self);
/* A new value (free it with g_value_unset() and g_free()) holding the
   property, or NULL for an unknown name. */
GValue *lostrave_object_get_schema_property (LostraveObject *self, const gchar *name);
void lostrave_object_set_schema_property (LostraveObject *self, const gchar *name, const GValue *value);

/* Record writes; failures are recorded on the object's connection. */
gboolean lostrave_object_create (LostraveObject *self);
gboolean lostrave_object_update (LostraveObject *self);
gboolean lostrave_object_save (LostraveObject *self);
gboolean lostrave_object_delete (LostraveObject *self, gboolean check_dependents);
gboolean lostrave_object_purge (LostraveObject *self, gboolean check_dependents);
/* Gives a not yet stored object a chosen GUID; refused for a GUID in use,
   deleted or purged. */
gboolean lostrave_object_set_guid (LostraveObject *self, const gchar *guid);

/* The steps behind the writes, for import and background jobs: creation
   mode 0 ordinary, 2 import, 3 re-creation in the current workspace;
   update mode 0 ordinary, 1 export, 2 import. */
gboolean _lostrave_object_create (LostraveObject *self, const gchar *guid, gint mode);
gboolean _lostrave_object_update (LostraveObject *self, gint mode, GError **error);
gboolean _lostrave_object_delete (LostraveObject *self, gboolean check_dependents);
gboolean _lostrave_object_purge (LostraveObject *self, gboolean check_dependents);
void _object_copy_properties (GObject *src, GObject *dest);

/* Parameters: small domain/name/value records of an object, read through
   a per-domain cache.  The value returned by get belongs to the object.
   Setting the empty text deletes the parameter.  Arrays are
   NULL-terminated and owned by the caller, with their objects. */
const gchar *lostrave_object_get_parameter (LostraveObject *self, const gchar *domain, const gchar *name);
gboolean lostrave_object_set_parameter (
    LostraveObject *self, const gchar *domain, const gchar *name, const GValue *value);
LostraveObject **lostrave_object_list_parameters (LostraveObject *self, const gchar *domain);
LostraveObject **lostrave_object_find_parameters (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters);
/* With no parameters, every parameter of the object. */
gboolean lostrave_object_delete_parameters (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters);
gboolean lostrave_object_purge_parameters (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters);
gboolean lostrave_object_has_parameters (LostraveObject *self);

/* Attachments: records of files kept below the blob directory. */
LostraveObject *lostrave_object_create_attachment (
    LostraveObject *self, const gchar *name, const gchar *title, const gchar *mimetype);
LostraveObject **lostrave_object_list_attachments (LostraveObject *self, guint *n_objects);
LostraveObject **lostrave_object_find_attachments (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters);
gboolean lostrave_object_delete_attachments (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters);
/* With @remove_files, each attachment's file is removed first. */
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
