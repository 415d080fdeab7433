/* The base class of the observable data model and its immutable values:
 * strings, integers, floating-point numbers and booleans.  A value object
 * never changes after creation; a new value is a new object.  Being
 * immutable, values may be read from any thread; the constructors return
 * the caller's reference (g_object_unref).  A getter given an object of
 * another type logs a critical warning and returns NULL, 0 or FALSE. */
#ifndef XEHALDER_MODEL_OBJECT_H
#define XEHALDER_MODEL_OBJECT_H

#include <glib-object.h>

G_BEGIN_DECLS

#define MODEL_TYPE_OBJECT (model_object_get_type ())
/* The abstract base of every model object (values, lists, dictionaries,
 * references); it adds nothing to GObject. */
G_DECLARE_DERIVABLE_TYPE (ModelObject, model_object, MODEL, OBJECT, GObject)

struct _ModelObjectClass {
  GObjectClass parent_class;
};

#define MODEL_TYPE_STRING (model_string_get_type ())
/* The value types: a string, a gint, a gdouble and a gboolean. */
G_DECLARE_DERIVABLE_TYPE (ModelString, model_string, MODEL, STRING, ModelObject)
struct _ModelStringClass {
  ModelObjectClass parent_class;
};
#define MODEL_TYPE_INTEGER (model_integer_get_type ())
G_DECLARE_DERIVABLE_TYPE (ModelInteger, model_integer, MODEL, INTEGER, ModelObject)
struct _ModelIntegerClass {
  ModelObjectClass parent_class;
};
#define MODEL_TYPE_FLOAT (model_float_get_type ())
G_DECLARE_DERIVABLE_TYPE (ModelFloat, model_float, MODEL, FLOAT, ModelObject)
struct _ModelFloatClass {
  ModelObjectClass parent_class;
};
#define MODEL_TYPE_BOOLEAN (model_boolean_get_type ())
G_DECLARE_DERIVABLE_TYPE (ModelBoolean, model_boolean, MODEL, BOOLEAN, ModelObject)
struct _ModelBooleanClass {
  ModelObjectClass parent_class;
};

/**
 * model_string_new:
 * @value: the string, copied; not NULL
 *
 * A new string value holding a copy of @value (not NULL).
 *
 * Returns: (transfer full): the new object
 */
ModelObject *model_string_new (const gchar *value);
/**
 * model_string_get:
 * @object: a #ModelString
 *
 * A newly allocated copy of the string (g_free it).
 *
 * Returns: (transfer full): the result
 */
gchar *model_string_get (ModelObject *object);
/**
 * model_string_peek:
 * @object: a #ModelString
 *
 * The string held by @object, valid as long as @object lives.
 *
 * Returns: (transfer none): the result
 */
const gchar *model_string_peek (ModelObject *object);
/**
 * model_integer_new:
 * @value: the integer held
 *
 * New values holding @value, and what a value holds.
 *
 * Returns: (transfer full): the new object
 */
ModelObject *model_integer_new (gint value);
/**
 * model_integer_get:
 * @object: a #ModelInteger
 *
 * Returns: the integer held
 */
gint model_integer_get (ModelObject *object);
/**
 * model_float_new:
 * @value: the number held
 *
 * A new value holding @value.
 *
 * Returns: (transfer full): the new object
 */
ModelObject *model_float_new (gdouble value);
/**
 * model_float_get:
 * @object: a #ModelFloat
 *
 * Returns: the number held
 */
gdouble model_float_get (ModelObject *object);
/**
 * model_boolean_new:
 * @value: the boolean held
 *
 * A new value holding @value.
 *
 * Returns: (transfer full): the new object
 */
ModelObject *model_boolean_new (gboolean value);
/**
 * model_boolean_get:
 * @object: a #ModelBoolean
 *
 * Returns: the boolean held
 */
gboolean model_boolean_get (ModelObject *object);

G_END_DECLS

#endif
