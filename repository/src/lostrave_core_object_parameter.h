/* Records that belong to another object through their "parentguid":
   parameters and attachments. */
#ifndef XEVOSTRA_LOSTRAVE_CORE_OBJECT_PARAMETER_H
#define XEVOSTRA_LOSTRAVE_CORE_OBJECT_PARAMETER_H

#include <xevostra/lostrave_object.h>
#include <xevostra/lostrave_query_builder.h>

G_BEGIN_DECLS

/* Every object of CLASSNAME whose parent is GUID (NULL-terminated; NULL
   with ERROR set on failure). */
LostraveObject **lostrave_core_object_parameters_list (
    LostraveConnection *lorq, const gchar *classname, const gchar *guid, GError **error);
/* A new object of CLASSNAME with the given properties and the parent GUID,
   created in storage; N_PARAMS must be above 0. */
LostraveObject *lostrave_core_object_parameters_create (LostraveConnection *lorq, const gchar *classname,
    const gchar *guid, guint n_params, const LostraveObjectParameter *parameters);
/* The objects of CLASSNAME with the parent GUID whose properties equal
   the given values (NULL-terminated; *N_OBJECTS their number). */
LostraveObject **lostrave_core_object_parameters_find (LostraveConnection *lorq, const gchar *classname,
    const gchar *guid, guint n_params, const LostraveObjectParameter *parameters, guint *n_objects);
gboolean lostrave_core_object_parameters_delete (LostraveConnection *lorq, const gchar *classname,
    const gchar *guid, guint n_params, const LostraveObjectParameter *parameters);
gboolean lostrave_core_object_parameters_purge (LostraveConnection *lorq, const gchar *classname,
    const gchar *guid, guint n_params, const LostraveObjectParameter *parameters);
/* Purges the matching attachments after removing their files. */
gboolean lostrave_core_object_parameters_purge_with_blob (LostraveConnection *lorq, const gchar *classname,
    const gchar *guid, guint n_params, const LostraveObjectParameter *parameters);
LostraveQueryBuilder *lostrave_core_object_parameter_query_builder (
    LostraveConnection *lorq, const gchar *classname, const gchar *guid);
gboolean lostrave_core_object_has_parameters (
    LostraveConnection *lorq, const gchar *classname, const gchar *guid);

/* How the matching records of an object go. */
typedef enum {
  LOSTRAVE_CORE_REMOVAL_DELETE,
  LOSTRAVE_CORE_REMOVAL_PURGE,
  LOSTRAVE_CORE_REMOVAL_PURGE_WITH_FILE
} LostraveCoreRemoval;

/* The records of CLASSNAME that SELF owns: listed, found by their values,
   removed (every one when N_PARAMS is 0) or asked for.  Find and remove
   need a stored object. */
LostraveObject **lostrave_core_object_list_owned (
    LostraveObject *self, const gchar *classname, GError **error);
LostraveObject **lostrave_core_object_find_owned (
    LostraveObject *self, const gchar *classname, guint n_params, const LostraveObjectParameter *parameters);
gboolean lostrave_core_object_remove_owned (LostraveObject *self, const gchar *classname,
    LostraveCoreRemoval how, guint n_params, const LostraveObjectParameter *parameters);
gboolean lostrave_core_object_has_owned (LostraveObject *self, const gchar *classname);

/* Whether SELF is stored (has a GUID and a connection); warns
   "Object is not fetched from database. Empty guid" when not. */
gboolean lostrave_core_object_is_fetched (LostraveObject *self);

G_END_DECLS

#endif
