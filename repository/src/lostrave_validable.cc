// The validable interface and the validation error domain.
#include "lostrave_private.h"

GType
lostrave_validable_get_type (void)
{
  // Zero means not yet registered. The once guard lets a single thread register the type while
  // others wait for the published id.
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info
          = { sizeof (LostraveValidableIFace), NULL, NULL, NULL, NULL, NULL, 0, 0, NULL, NULL };
      GType t = g_type_register_static (G_TYPE_INTERFACE, "LostraveValidable", &info, (GTypeFlags) 0);
      // Classes implementing the interface must derive from GObject. This is set before the id is
      // published, so no caller gets the type without it.
      g_type_interface_add_prerequisite (t, G_TYPE_OBJECT);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

GQuark
lostrave_validation_error_quark (void)
{
  return g_quark_from_static_string ("lostrave-validation-error-quark");
}

// A NULL self returns FALSE without setting error, whereas a class lacking the method gives FALSE
// with code 9 set.
gboolean
lostrave_validable_validate (LostraveValidable *self, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  LostraveValidableIFace *iface = LOSTRAVE_VALIDABLE_GET_INTERFACE (self);
  if (iface->validate == NULL)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 9, "%s class doesn't implement validate() method",
          G_OBJECT_TYPE_NAME (self));
      return FALSE;
    }
  return iface->validate (self, error);
}

gboolean
lostrave_validable_is_valid (LostraveValidable *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  LostraveValidableIFace *iface = LOSTRAVE_VALIDABLE_GET_INTERFACE (self);
  // Without an implementation the object counts as invalid, and nothing is reported.
  if (iface->is_valid == NULL)
    return FALSE;
  return iface->is_valid (self);
}
