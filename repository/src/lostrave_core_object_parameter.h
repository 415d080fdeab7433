/* Records that belong to another object through their "parentguid":
   parameters and attachments. */
#ifndef XEVOSTRA_LOSTRAVE_CORE_OBJECT_PARAMETER_H
#define XEVOSTRA_LOSTRAVE_CORE_OBJECT_PARAMETER_H

#include <xevostra/lostrave_object.h>
#include <xevostra/lostrave_query_builder.h>

G_BEGIN_DECLS

/**
 * lostrave_core_object_parameters_list:
 * @lorq: a #LostraveConnection
 * @classname: the class of the owned records
 * @guid: the GUID of the owning object
 * @error: return location for a #GError, or NULL
 *
 * Every object of CLASSNAME whose parent is GUID (NULL-terminated; NULL with ERROR set on failure).
 *
 * Returns: (transfer full) (array zero-terminated=1) (nullable): the objects, or NULL
 */
LostraveObject **lostrave_core_object_parameters_list (
    LostraveConnection *lorq, const gchar *classname, const gchar *guid, GError **error);
/**
 * lostrave_core_object_parameters_create:
 * @lorq: a #LostraveConnection
 * @classname: the class of the new record
 * @guid: the GUID of the owning object
 * @n_params: the number of @parameters, above 0
 * @parameters: (array length=n_params): the properties and values of the new object
 *
 * A new object of CLASSNAME with the given properties and the parent GUID, created in storage;
 * N_PARAMS must be above 0.
 *
 * Returns: (transfer full) (nullable): the new object, or NULL on failure
 */
LostraveObject *lostrave_core_object_parameters_create (LostraveConnection *lorq, const gchar *classname,
    const gchar *guid, guint n_params, const LostraveObjectParameter *parameters);
/**
 * lostrave_core_object_parameters_find:
 * @lorq: a #LostraveConnection
 * @classname: the class of the owned records
 * @guid: the GUID of the owning object
 * @n_params: the number of @parameters
 * @parameters: (array length=n_params): the properties and values to match
 * @n_objects: (out) (optional): where the number of objects is put
 *
 * The objects of CLASSNAME with the parent GUID whose properties equal the given values
 * (NULL-terminated; *N_OBJECTS their number).
 *
 * Returns: (transfer full) (array zero-terminated=1) (nullable): the objects, or NULL
 */
LostraveObject **lostrave_core_object_parameters_find (LostraveConnection *lorq, const gchar *classname,
    const gchar *guid, guint n_params, const LostraveObjectParameter *parameters, guint *n_objects);
/**
 * lostrave_core_object_parameters_delete:
 * @lorq: a #LostraveConnection
 * @classname: the class of the owned records
 * @guid: the GUID of the owning object
 * @n_params: the number of @parameters
 * @parameters: (array length=n_params): the properties and values to match
 *
 * Marks the matching records of @classname with the parent @guid deleted.
 *
 * Returns: TRUE when they were deleted
 */
gboolean lostrave_core_object_parameters_delete (LostraveConnection *lorq, const gchar *classname,
    const gchar *guid, guint n_params, const LostraveObjectParameter *parameters);
/**
 * lostrave_core_object_parameters_purge:
 * @lorq: a #LostraveConnection
 * @classname: the class of the owned records
 * @guid: the GUID of the owning object
 * @n_params: the number of @parameters
 * @parameters: (array length=n_params): the properties and values to match
 *
 * Removes the matching records of @classname with the parent @guid.
 *
 * Returns: TRUE when they were removed
 */
gboolean lostrave_core_object_parameters_purge (LostraveConnection *lorq, const gchar *classname,
    const gchar *guid, guint n_params, const LostraveObjectParameter *parameters);
/**
 * lostrave_core_object_parameters_purge_with_blob:
 * @lorq: a #LostraveConnection
 * @classname: the class of the attachments
 * @guid: the GUID of the owning object
 * @n_params: the number of @parameters
 * @parameters: (array length=n_params): the properties and values to match
 *
 * Purges the matching attachments after removing their files.
 *
 * Returns: TRUE when they were removed
 */
gboolean lostrave_core_object_parameters_purge_with_blob (LostraveConnection *lorq, const gchar *classname,
    const gchar *guid, guint n_params, const LostraveObjectParameter *parameters);
/**
 * lostrave_core_object_parameter_query_builder:
 * @lorq: a #LostraveConnection
 * @classname: the class of the owned records
 * @guid: the GUID of the owning object
 *
 * A new builder of the records of @classname whose parent is @guid.
 *
 * Returns: (transfer full) (nullable): the builder, or NULL for an unknown class
 */
LostraveQueryBuilder *lostrave_core_object_parameter_query_builder (
    LostraveConnection *lorq, const gchar *classname, const gchar *guid);
/**
 * lostrave_core_object_has_parameters:
 * @lorq: a #LostraveConnection
 * @classname: the class of the owned records
 * @guid: the GUID of the owning object
 *
 * Whether records of @classname with the parent @guid exist.
 *
 * Returns: TRUE when there is one at least
 */
gboolean lostrave_core_object_has_parameters (
    LostraveConnection *lorq, const gchar *classname, const gchar *guid);

/* How the matching records of an object go. */
typedef enum {
  LOSTRAVE_CORE_REMOVAL_DELETE,
  LOSTRAVE_CORE_REMOVAL_PURGE,
  LOSTRAVE_CORE_REMOVAL_PURGE_WITH_FILE
} LostraveCoreRemoval;

/**
 * lostrave_core_object_list_owned:
 * @self: the owning object
 * @classname: the class of the owned records
 * @error: return location for a #GError, or NULL
 *
 * The records of CLASSNAME that SELF owns: listed, found by their values, removed (every one when
 * N_PARAMS is 0) or asked for.  Find and remove need a stored object.
 *
 * Returns: (transfer full) (array zero-terminated=1) (nullable): the objects, or NULL
 */
LostraveObject **lostrave_core_object_list_owned (
    LostraveObject *self, const gchar *classname, GError **error);
/**
 * lostrave_core_object_find_owned:
 * @self: the owning object, stored
 * @classname: the class of the owned records
 * @n_params: the number of @parameters
 * @parameters: (array length=n_params): the properties and values to match
 *
 * Returns: (transfer full) (array zero-terminated=1) (nullable): the objects, or NULL
 */
LostraveObject **lostrave_core_object_find_owned (
    LostraveObject *self, const gchar *classname, guint n_params, const LostraveObjectParameter *parameters);
/**
 * lostrave_core_object_remove_owned:
 * @self: the owning object, stored
 * @classname: the class of the owned records
 * @how: how the matching records go
 * @n_params: the number of @parameters; 0 for every owned record
 * @parameters: (array length=n_params): the properties and values to match
 *
 * Returns: TRUE when they were removed
 */
gboolean lostrave_core_object_remove_owned (LostraveObject *self, const gchar *classname,
    LostraveCoreRemoval how, guint n_params, const LostraveObjectParameter *parameters);
/**
 * lostrave_core_object_has_owned:
 * @self: the owning object
 * @classname: the class of the owned records
 *
 * Returns: TRUE when @self owns a record of @classname
 */
gboolean lostrave_core_object_has_owned (LostraveObject *self, const gchar *classname);

/**
 * lostrave_core_object_is_fetched:
 * @self: a #LostraveObject
 *
 * Whether SELF is stored (has a GUID and a connection); warns "Object is not fetched from database.
 * Empty guid" when not.
 *
 * Returns: TRUE when @self is stored
 */
gboolean lostrave_core_object_is_fetched (LostraveObject *self);

G_END_DECLS

#endif
