// The base class and the immutable value classes.
#include <xehalder/model-object.h>

// Wraps a string, an integer, a float or a boolean in a reference-counted object, so that lists
// and references can hold all of them as ModelObject. Each constructor stores its value in the
// private data straight after g_object_new(), and no function here changes it later, which lets
// holders share one object. The getters check the type first and give a neutral value on a
// mismatch.
G_DEFINE_ABSTRACT_TYPE (ModelObject, model_object, G_TYPE_OBJECT)

static void
model_object_init (ModelObject *)
{
}

static void
model_object_class_init (ModelObjectClass *)
{
}

struct ModelStringPrivate {
  // The object's own copy, released in finalize. It is NULL in an object made by a bare
  // g_object_new(), since just model_string_new() fills it.
  gchar *value;
};

struct ModelIntegerPrivate {
  gint value;
};

struct ModelFloatPrivate {
  gdouble value;
};

struct ModelBooleanPrivate {
  gboolean value;
};

G_DEFINE_TYPE_WITH_PRIVATE (ModelString, model_string, MODEL_TYPE_OBJECT)
G_DEFINE_TYPE_WITH_PRIVATE (ModelInteger, model_integer, MODEL_TYPE_OBJECT)
G_DEFINE_TYPE_WITH_PRIVATE (ModelFloat, model_float, MODEL_TYPE_OBJECT)
G_DEFINE_TYPE_WITH_PRIVATE (ModelBoolean, model_boolean, MODEL_TYPE_OBJECT)

static void
model_string_init (ModelString *)
{
}

static void
model_string_finalize (GObject *object)
{
  auto priv = static_cast<ModelStringPrivate *> (model_string_get_instance_private (MODEL_STRING (object)));
  g_free (priv->value);
  G_OBJECT_CLASS (model_string_parent_class)->finalize (object);
}

static void
model_string_class_init (ModelStringClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = model_string_finalize;
}

static void
model_integer_init (ModelInteger *)
{
}

static void
model_integer_class_init (ModelIntegerClass *)
{
}

static void
model_float_init (ModelFloat *)
{
}

static void
model_float_class_init (ModelFloatClass *)
{
}

static void
model_boolean_init (ModelBoolean *)
{
}

static void
model_boolean_class_init (ModelBooleanClass *)
{
}

// Copies the text, so the caller may free or change its buffer afterwards. The caller owns the one
// reference to the new object.
ModelObject *
model_string_new (const gchar *value)
{
  g_return_val_if_fail (value != NULL, NULL);
  auto object = static_cast<ModelString *> (g_object_new (MODEL_TYPE_STRING, NULL));
  auto priv = static_cast<ModelStringPrivate *> (model_string_get_instance_private (object));
  priv->value = g_strdup (value);
  return MODEL_OBJECT (object);
}

// Returns a copy that the caller must g_free() and that stays valid after the object is gone.
gchar *
model_string_get (ModelObject *object)
{
  g_return_val_if_fail (MODEL_IS_STRING (object), NULL);
  return g_strdup (model_string_peek (object));
}

// Returns the stored text itself, without a copy: it must not be freed and is valid only while the
// object lives.
const gchar *
model_string_peek (ModelObject *object)
{
  g_return_val_if_fail (MODEL_IS_STRING (object), NULL);
  auto priv = static_cast<ModelStringPrivate *> (model_string_get_instance_private (MODEL_STRING (object)));
  return priv->value;
}

ModelObject *
model_integer_new (gint value)
{
  auto object = static_cast<ModelInteger *> (g_object_new (MODEL_TYPE_INTEGER, NULL));
  auto priv = static_cast<ModelIntegerPrivate *> (model_integer_get_instance_private (object));
  priv->value = value;
  return MODEL_OBJECT (object);
}

gint
model_integer_get (ModelObject *object)
{
  // The 0 for a wrong type looks like a stored 0, so a caller that needs to tell them apart must
  // check the type itself.
  g_return_val_if_fail (MODEL_IS_INTEGER (object), 0);
  auto priv
      = static_cast<ModelIntegerPrivate *> (model_integer_get_instance_private (MODEL_INTEGER (object)));
  return priv->value;
}

ModelObject *
model_float_new (gdouble value)
{
  auto object = static_cast<ModelFloat *> (g_object_new (MODEL_TYPE_FLOAT, NULL));
  auto priv = static_cast<ModelFloatPrivate *> (model_float_get_instance_private (object));
  priv->value = value;
  return MODEL_OBJECT (object);
}

gdouble
model_float_get (ModelObject *object)
{
  g_return_val_if_fail (MODEL_IS_FLOAT (object), 0.0);
  auto priv = static_cast<ModelFloatPrivate *> (model_float_get_instance_private (MODEL_FLOAT (object)));
  return priv->value;
}

ModelObject *
model_boolean_new (gboolean value)
{
  auto object = static_cast<ModelBoolean *> (g_object_new (MODEL_TYPE_BOOLEAN, NULL));
  auto priv = static_cast<ModelBooleanPrivate *> (model_boolean_get_instance_private (object));
  // Any nonzero input is stored as 1, so 5 reads back as TRUE and two true values compare equal.
  priv->value = value != FALSE;
  return MODEL_OBJECT (object);
}

gboolean
model_boolean_get (ModelObject *object)
{
  g_return_val_if_fail (MODEL_IS_BOOLEAN (object), FALSE);
  auto priv
      = static_cast<ModelBooleanPrivate *> (model_boolean_get_instance_private (MODEL_BOOLEAN (object)));
  return priv->value;
}
