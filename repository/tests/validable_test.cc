/*
 * Registers small GObject types at run time that carry the validable interface, one with an empty
 * interface table and one that fills in just is_valid. The test then asks each object whether it
 * is valid. A missing operation must come back as FALSE with a filled error, and the error's
 * domain must be a stable quark.
 */
#include <gtest/gtest.h>

#include "lostrave_private.h"

namespace {
gboolean
always_valid (LostraveValidable *)
{
  return TRUE;
}

void
partial_iface_init (gpointer iface, gpointer)
{
  ((LostraveValidableIFace *) iface)->is_valid = always_valid;
}

GType
register_checkable (const char *name, GInterfaceInitFunc init)
{
  // Both sizes are those of GObject itself, because the new types add no fields of their own.
  const GTypeInfo info
      = { sizeof (GObjectClass), NULL, NULL, NULL, NULL, NULL, sizeof (GObject), 0, NULL, NULL };
  GType t = g_type_register_static (G_TYPE_OBJECT, name, &info, (GTypeFlags) 0);
  const GInterfaceInfo iinfo = { init, NULL, NULL };
  g_type_add_interface_static (t, LOSTRAVE_TYPE_VALIDABLE, &iinfo);
  return t;
}
} // namespace

TEST (Validable, MissingOperations)
{
  // With a NULL init function nothing is filled in for this type, so both calls below meet a
  // missing operation.
  GType bare = register_checkable ("XevostraBareCheck", NULL);
  GObject *obj = (GObject *) g_object_new (bare, NULL);
  GError *error = NULL;
  EXPECT_FALSE (lostrave_validable_validate (LOSTRAVE_VALIDABLE (obj), &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->domain, LOSTRAVE_VALIDATION_ERROR);
  EXPECT_EQ (error->code, 9);
  EXPECT_STREQ (error->message, "XevostraBareCheck class doesn't implement validate() method");
  g_clear_error (&error);
  EXPECT_FALSE (lostrave_validable_is_valid (LOSTRAVE_VALIDABLE (obj)));
  g_object_unref (obj);

  GType partial = register_checkable ("XevostraPartialCheck", partial_iface_init);
  obj = (GObject *) g_object_new (partial, NULL);
  EXPECT_TRUE (lostrave_validable_is_valid (LOSTRAVE_VALIDABLE (obj)));
  g_object_unref (obj);
  EXPECT_EQ (lostrave_validation_error_quark (), lostrave_validation_error_quark ());
  EXPECT_EQ (lostrave_validation_error_quark (), g_quark_from_string ("lostrave-validation-error-quark"));
}
