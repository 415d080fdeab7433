// Helpers every property access and query consults: whether a private
// property is hidden from the current user, and which column marks a
// class's records as deleted.
#include <xevostra/lostrave_user.h>

#include "lostrave_core_dbobject.h"
#include "lostrave_private.h"

namespace
{
gboolean
refuse (LostraveConnection *lorq, const gchar *detail)
{
  lorq->error_code = LORQ_ERR_ACCESS_DENIED;
  if (detail != NULL)
    lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_ACCESS_DENIED, "%s", detail);
  else
    lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_ACCESS_DENIED, NULL);
  lostrave_core_connection_emit_error (lorq);
  return TRUE;
}
} // namespace

gboolean
lostrave_core_object_property_refuse_private (LostraveConnection *lorq, LostraveCoreSchemaTypeAttr *type_attr,
                                              GObject *object, const gchar *property)
{
  if (lorq == NULL)
    return FALSE;
  g_return_val_if_fail (property != NULL, FALSE);
  if (type_attr == NULL && object != NULL)
    type_attr = lostrave_core_class_get_type_attr (G_OBJECT_GET_CLASS (object));
  g_return_val_if_fail (type_attr != NULL, FALSE);
  LostraveCoreSchemaTypePropertyAttr *prop = lostrave_core_schema_type_property_lookup (type_attr, property);
  if (prop == NULL || !prop->is_private)
    return FALSE;
  if (object == NULL)
    return refuse (lorq, "No object. Can not check private property owner");
  LostraveUser *user = lostrave_connection_get_user (lorq);
  if (user == NULL)
    return refuse (lorq, "No user logged in");
  GObject *person = lostrave_user_get_person (user);
  if (person == NULL)
    return refuse (lorq, "Can not check property owner. No person associated with logged in user");
  if (lostrave_user_is_admin (user))
    return FALSE;
  const gchar *person_guid = LOSTRAVE_IS_DBOBJECT (person) ? LOSTRAVE_DBOBJECT (person)->dbpriv->guid : NULL;
  if (person_guid == NULL || *person_guid == '\0')
    return refuse (lorq, "Lostrave person identified by empty guid");
  GObject *metadata = LOSTRAVE_IS_OBJECT (object) ? LOSTRAVE_DBOBJECT (object)->dbpriv->metadata : NULL;
  gchar *creator = NULL;
  if (metadata != NULL)
    g_object_get (metadata, "creator", &creator, NULL);
  if (creator == NULL || *creator == '\0')
    {
      g_free (creator);
      return refuse (lorq, "Object's metadata holds null value instead of creator guid");
    }
  gboolean owner = g_str_equal (creator, person_guid);
  g_free (creator);
  return owner ? FALSE : refuse (lorq, NULL);
}

const gchar *
lostrave_core_object_get_deleted_field (gpointer klass)
{
  g_return_val_if_fail (klass != NULL, NULL);
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (klass);
  if (attr == NULL)
    return NULL;
  if (attr->metadata_class_name != NULL)
    {
      GType mt = g_type_from_name (attr->metadata_class_name);
      gpointer mk = mt != 0 ? g_type_class_peek (mt) : NULL;
      if (mk != NULL && g_object_class_find_property (G_OBJECT_CLASS (mk), "deleted") != NULL)
        return "metadata_deleted";
      return NULL;
    }
  if (lostrave_core_schema_type_property_lookup (attr, "deleted") != NULL)
    return lostrave_core_class_get_property_colname (klass, "deleted");
  return NULL;
}

