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
 *
 * Returns a new reference to the current value (unref it), or NULL.
 *
 * Returns: (transfer full) (nullable): the value
 */
ModelObject *model_reference_get_value (ModelReference *reference);
/* Emits "changed" on @reference. */
void model_reference_changed (ModelReference *reference);

/* A new simple reference holding @value (which may be NULL). */
/**
 * model_simple_reference_new:
 * @value: (nullable): the value, or NULL
 *
 * Returns: (transfer full): the new simple reference
 */
ModelSimpleReference *model_simple_reference_new (ModelObject *value);
/**
 * model_simple_reference_new_string:
 *
 * Returns: (transfer full): the new simple reference
 */
ModelSimpleReference *model_simple_reference_new_string (const gchar *value);
/**
 * model_simple_reference_new_integer:
 *
 * Returns: (transfer full): the new simple reference
 */
ModelSimpleReference *model_simple_reference_new_integer (gint value);
/**
 * model_simple_reference_new_float:
 *
 * Returns: (transfer full): the new simple reference
 */
ModelSimpleReference *model_simple_reference_new_float (gdouble value);
/**
 * model_simple_reference_new_boolean:
 *
 * Returns: (transfer full): the new simple reference
 */
ModelSimpleReference *model_simple_reference_new_boolean (gboolean value);
/* Replaces the value and emits "changed"; does nothing when @value is the
 * object already held. */
/**
 * model_simple_reference_set:
 * @value: (nullable): the value, or NULL
 */
void model_simple_reference_set (ModelSimpleReference *simple, ModelObject *value);
/**
 * model_simple_reference_set_string:
 */
void model_simple_reference_set_string (ModelSimpleReference *simple, const gchar *value);
void model_simple_reference_set_integer (ModelSimpleReference *simple, gint value);
void model_simple_reference_set_float (ModelSimpleReference *simple, gdouble value);
void model_simple_reference_set_boolean (ModelSimpleReference *simple, gboolean value);

/* A new helper publishing @value on behalf of @owner.  The helper does not
 * hold @owner; the reference it hands out does. */
/**
 * model_reference_helper_new:
 * @value: (nullable): the value, or NULL
 *
 * Returns: (transfer full): the new reference helper
 */
ModelReferenceHelper *model_reference_helper_new (GObject *owner, ModelObject *value);
/**
 * model_reference_helper_new_string:
 *
 * Returns: (transfer full): the new reference helper
 */
ModelReferenceHelper *model_reference_helper_new_string (GObject *owner, const gchar *value);
/**
 * model_reference_helper_new_integer:
 *
 * Returns: (transfer full): the new reference helper
 */
ModelReferenceHelper *model_reference_helper_new_integer (GObject *owner, gint value);
/**
 * model_reference_helper_new_float:
 *
 * Returns: (transfer full): the new reference helper
 */
ModelReferenceHelper *model_reference_helper_new_float (GObject *owner, gdouble value);
/**
 * model_reference_helper_new_boolean:
 *
 * Returns: (transfer full): the new reference helper
 */
ModelReferenceHelper *model_reference_helper_new_boolean (GObject *owner, gboolean value);
/* Replaces the value; when the helper's reference is alive, it emits
 * "changed".  Does nothing when @value is the object already held. */
/**
 * model_reference_helper_set:
 * @value: (nullable): the value, or NULL
 */
void model_reference_helper_set (ModelReferenceHelper *helper, ModelObject *value);
/**
 * model_reference_helper_set_string:
 */
void model_reference_helper_set_string (ModelReferenceHelper *helper, const gchar *value);
void model_reference_helper_set_integer (ModelReferenceHelper *helper, gint value);
void model_reference_helper_set_float (ModelReferenceHelper *helper, gdouble value);
void model_reference_helper_set_boolean (ModelReferenceHelper *helper, gboolean value);
/**
 * model_reference_helper_get_reference:
 *
 * The helper's reference (unref it); the same object for as long as it
 * lives.
 *
 * Returns: (transfer full): the reference
 */
ModelReference *model_reference_helper_get_reference (ModelReferenceHelper *helper);

G_END_DECLS

#endif
