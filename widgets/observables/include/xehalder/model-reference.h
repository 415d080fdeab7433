/* References: something that points to a value which can change and
 * announces each change through its "changed" signal.  A simple reference
 * holds its value itself; a reference helper lets any object publish a
 * changeable value through one shared reference. */
#ifndef XEHALDER_MODEL_REFERENCE_H
#define XEHALDER_MODEL_REFERENCE_H

#include <xehalder/model-object.h>

G_BEGIN_DECLS

#define MODEL_TYPE_REFERENCE (model_reference_get_type ())
G_DECLARE_DERIVABLE_TYPE (ModelReference, model_reference, MODEL, REFERENCE, GObject)

struct _ModelReferenceClass {
  GObjectClass parent_class;

  /* A new reference to the current value, or NULL. */
  ModelObject *(*get_value) (ModelReference *reference);
};

/* A reference that holds its value itself; the class adds no methods. */
#define MODEL_TYPE_SIMPLE_REFERENCE (model_simple_reference_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    ModelSimpleReference, model_simple_reference, MODEL, SIMPLE_REFERENCE, ModelReference)

struct _ModelSimpleReferenceClass {
  ModelReferenceClass parent_class;
};

/* What an object keeps to publish one changeable value; the class adds no
 * methods. */
#define MODEL_TYPE_REFERENCE_HELPER (model_reference_helper_get_type ())
G_DECLARE_DERIVABLE_TYPE (ModelReferenceHelper, model_reference_helper, MODEL, REFERENCE_HELPER, GObject)

struct _ModelReferenceHelperClass {
  GObjectClass parent_class;
};

/**
 * model_reference_get_value:
 * @reference: a #ModelReference
 *
 * Returns a new reference to the current value (unref it), or NULL.
 *
 * Returns: (transfer full) (nullable): the value
 */
ModelObject *model_reference_get_value (ModelReference *reference);
/**
 * model_reference_changed:
 * @reference: a #ModelReference
 *
 * Emits "changed" on @reference.
 */
void model_reference_changed (ModelReference *reference);

/**
 * model_simple_reference_new:
 * @value: (nullable): the value, or NULL
 *
 * A new simple reference holding @value (which may be NULL).
 *
 * Returns: (transfer full): the new simple reference
 */
ModelSimpleReference *model_simple_reference_new (ModelObject *value);
/**
 * model_simple_reference_new_string:
 * @value: the string, copied into a new #ModelString; not NULL
 *
 * Returns: (transfer full): the new simple reference
 */
ModelSimpleReference *model_simple_reference_new_string (const gchar *value);
/**
 * model_simple_reference_new_integer:
 * @value: the integer, held in a new #ModelInteger
 *
 * Returns: (transfer full): the new simple reference
 */
ModelSimpleReference *model_simple_reference_new_integer (gint value);
/**
 * model_simple_reference_new_float:
 * @value: the number, held in a new #ModelFloat
 *
 * Returns: (transfer full): the new simple reference
 */
ModelSimpleReference *model_simple_reference_new_float (gdouble value);
/**
 * model_simple_reference_new_boolean:
 * @value: the boolean, held in a new #ModelBoolean
 *
 * Returns: (transfer full): the new simple reference
 */
ModelSimpleReference *model_simple_reference_new_boolean (gboolean value);
/**
 * model_simple_reference_set:
 * @simple: a #ModelSimpleReference
 * @value: (nullable): the value, or NULL
 *
 * Replaces the value and emits "changed"; does nothing when @value is the
 * object already held.
 */
void model_simple_reference_set (ModelSimpleReference *simple, ModelObject *value);
/**
 * model_simple_reference_set_string:
 * @simple: a #ModelSimpleReference
 * @value: the string, copied into a new #ModelString; not NULL
 *
 * Replaces the value with a string and emits "changed".
 */
void model_simple_reference_set_string (ModelSimpleReference *simple, const gchar *value);
/**
 * model_simple_reference_set_integer:
 * @simple: a #ModelSimpleReference
 * @value: the integer, held in a new #ModelInteger
 *
 * Replaces the value with an integer and emits "changed".
 */
void model_simple_reference_set_integer (ModelSimpleReference *simple, gint value);
/**
 * model_simple_reference_set_float:
 * @simple: a #ModelSimpleReference
 * @value: the number, held in a new #ModelFloat
 *
 * Replaces the value with a floating-point number and emits "changed".
 */
void model_simple_reference_set_float (ModelSimpleReference *simple, gdouble value);
/**
 * model_simple_reference_set_boolean:
 * @simple: a #ModelSimpleReference
 * @value: the boolean, held in a new #ModelBoolean
 *
 * Replaces the value with a boolean and emits "changed".
 */
void model_simple_reference_set_boolean (ModelSimpleReference *simple, gboolean value);

/**
 * model_reference_helper_new:
 * @owner: the object the value belongs to; the helper's reference holds it
 * @value: (nullable): the value, or NULL
 *
 * A new helper publishing @value on behalf of @owner.  The helper does not
 * hold @owner; the reference it hands out does.
 *
 * Returns: (transfer full): the new reference helper
 */
ModelReferenceHelper *model_reference_helper_new (GObject *owner, ModelObject *value);
/**
 * model_reference_helper_new_string:
 * @owner: the object the value belongs to; the helper's reference holds it
 * @value: the string, copied into a new #ModelString; not NULL
 *
 * Returns: (transfer full): the new reference helper
 */
ModelReferenceHelper *model_reference_helper_new_string (GObject *owner, const gchar *value);
/**
 * model_reference_helper_new_integer:
 * @owner: the object the value belongs to; the helper's reference holds it
 * @value: the integer, held in a new #ModelInteger
 *
 * Returns: (transfer full): the new reference helper
 */
ModelReferenceHelper *model_reference_helper_new_integer (GObject *owner, gint value);
/**
 * model_reference_helper_new_float:
 * @owner: the object the value belongs to; the helper's reference holds it
 * @value: the number, held in a new #ModelFloat
 *
 * Returns: (transfer full): the new reference helper
 */
ModelReferenceHelper *model_reference_helper_new_float (GObject *owner, gdouble value);
/**
 * model_reference_helper_new_boolean:
 * @owner: the object the value belongs to; the helper's reference holds it
 * @value: the boolean, held in a new #ModelBoolean
 *
 * Returns: (transfer full): the new reference helper
 */
ModelReferenceHelper *model_reference_helper_new_boolean (GObject *owner, gboolean value);
/**
 * model_reference_helper_set:
 * @helper: a #ModelReferenceHelper
 * @value: (nullable): the value, or NULL
 *
 * Replaces the value; when the helper's reference is alive, it emits
 * "changed".  Does nothing when @value is the object already held.
 */
void model_reference_helper_set (ModelReferenceHelper *helper, ModelObject *value);
/**
 * model_reference_helper_set_string:
 * @helper: a #ModelReferenceHelper
 * @value: the string, copied into a new #ModelString; not NULL
 *
 * Replaces the value with a string, as model_reference_helper_set() does.
 */
void model_reference_helper_set_string (ModelReferenceHelper *helper, const gchar *value);
/**
 * model_reference_helper_set_integer:
 * @helper: a #ModelReferenceHelper
 * @value: the integer, held in a new #ModelInteger
 *
 * Replaces the value with an integer, as model_reference_helper_set() does.
 */
void model_reference_helper_set_integer (ModelReferenceHelper *helper, gint value);
/**
 * model_reference_helper_set_float:
 * @helper: a #ModelReferenceHelper
 * @value: the number, held in a new #ModelFloat
 *
 * Replaces the value with a floating-point number, as
 * model_reference_helper_set() does.
 */
void model_reference_helper_set_float (ModelReferenceHelper *helper, gdouble value);
/**
 * model_reference_helper_set_boolean:
 * @helper: a #ModelReferenceHelper
 * @value: the boolean, held in a new #ModelBoolean
 *
 * Replaces the value with a boolean, as model_reference_helper_set() does.
 */
void model_reference_helper_set_boolean (ModelReferenceHelper *helper, gboolean value);
/**
 * model_reference_helper_get_reference:
 * @helper: a #ModelReferenceHelper
 *
 * The helper's reference (unref it); the same object for as long as it
 * lives.
 *
 * Returns: (transfer full): the reference
 */
ModelReference *model_reference_helper_get_reference (ModelReferenceHelper *helper);

G_END_DECLS

#endif
