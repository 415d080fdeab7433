// The interpreter's configuration.
#include "lonbir-private.h"

// Holds two settings as a GObject, reachable through direct calls or through GObject properties.
// Writes by either route end in the same setters, which check or normalise the value, store it
// only if it differs, and then notify. Property reads take the fields straight from the private
// data. Class setup fills the shared table of property specs before the first instance exists, so
// the setters can rely on its entries.
struct _LonbirConfigurationPrivate {
  gboolean disposed;
  LonbirOnEOFAction on_eof_action;
  gboolean debug_is_enabled;
};

namespace {

// GObject property ids start at 1, so PROP_0 only occupies slot 0 of props, which stays NULL.
// N_PROPS must remain last because it sizes the table.
enum {
  PROP_0,
  PROP_ON_EOF_ACTION,
  PROP_DEBUG_IS_ENABLED,
  N_PROPS
};

GParamSpec *props[N_PROPS];

} // namespace

G_DEFINE_TYPE_WITH_PRIVATE (LonbirConfiguration, lonbir_configuration, G_TYPE_OBJECT)

static void
lonbir_configuration_init (LonbirConfiguration *self)
{
  self->priv = static_cast<LonbirConfigurationPrivate *> (lonbir_configuration_get_instance_private (self));
  // The property is not a construct one, so GObject does not apply its declared default; this must
  // agree with the spec in class_init. The debug flag needs no line here, since private data
  // starts zeroed, which is FALSE.
  self->priv->on_eof_action = LONBIR_ON_EOF_STORE_ZERO;
}

static void
lonbir_configuration_dispose (GObject *object)
{
  LONBIR_CONFIGURATION (object)->priv->disposed = TRUE;
  G_OBJECT_CLASS (lonbir_configuration_parent_class)->dispose (object);
}

static void
lonbir_configuration_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LonbirConfiguration *self = LONBIR_CONFIGURATION (object);
  switch (id)
    {
    case PROP_ON_EOF_ACTION:
      lonbir_configuration_set_on_eof_action (
          self, static_cast<LonbirOnEOFAction> (g_value_get_enum (value)));
      break;
    case PROP_DEBUG_IS_ENABLED:
      lonbir_configuration_set_debug_is_enabled (self, g_value_get_boolean (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lonbir_configuration_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LonbirConfigurationPrivate *priv = LONBIR_CONFIGURATION (object)->priv;
  switch (id)
    {
    case PROP_ON_EOF_ACTION:
      g_value_set_enum (value, priv->on_eof_action);
      break;
    case PROP_DEBUG_IS_ENABLED:
      g_value_set_boolean (value, priv->debug_is_enabled);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lonbir_configuration_class_init (LonbirConfigurationClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->dispose = lonbir_configuration_dispose;
  object_class->set_property = lonbir_configuration_set_property;
  object_class->get_property = lonbir_configuration_get_property;
  // G_PARAM_STATIC_STRINGS makes GObject keep the name, nick and blurb pointers without copying,
  // so they must stay literals or otherwise outlive the class.
  const GParamFlags flags = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  props[PROP_ON_EOF_ACTION]
      = g_param_spec_enum ("on-eof-action", "Action to be performed when an EOF is read",
          "Get/set on EOF action", LONBIR_TYPE_ON_EOF_ACTION, LONBIR_ON_EOF_STORE_ZERO, flags);
  props[PROP_DEBUG_IS_ENABLED] = g_param_spec_boolean (
      "debug-is-enabled", "Whether or not debugging is enabled", "Get/set debug support", FALSE, flags);
  g_object_class_install_properties (object_class, N_PROPS, props);
}

LonbirConfiguration *
lonbir_configuration_new (void)
{
  return LONBIR_CONFIGURATION (g_object_new (LONBIR_TYPE_CONFIGURATION, NULL));
}

void
lonbir_configuration_set_on_eof_action (LonbirConfiguration *self, LonbirOnEOFAction action)
{
  LONBIR_CHECK_SELF (LONBIR_IS_CONFIGURATION, self);
  // An enum argument can carry any integer through a cast, so it is looked up among the registered
  // values. After the unref, enum_value is only compared with NULL and not dereferenced.
  GEnumClass *klass = G_ENUM_CLASS (g_type_class_ref (LONBIR_TYPE_ON_EOF_ACTION));
  GEnumValue *enum_value = g_enum_get_value (klass, action);
  g_type_class_unref (klass);
  g_return_if_fail (enum_value != NULL);
  // Setting the current action again through this call is silent. The field is written before the
  // notification, so a handler that reads it back sees the new action.
  if (self->priv->on_eof_action != action)
    {
      self->priv->on_eof_action = action;
      g_object_notify_by_pspec (G_OBJECT (self), props[PROP_ON_EOF_ACTION]);
    }
}

LonbirOnEOFAction
lonbir_configuration_get_on_eof_action (LonbirConfiguration *self)
{
  LONBIR_CHECK_SELF_VAL (LONBIR_IS_CONFIGURATION, self, LONBIR_ON_EOF_STORE_ZERO);
  return self->priv->on_eof_action;
}

void
lonbir_configuration_set_debug_is_enabled (LonbirConfiguration *self, gboolean enabled)
{
  LONBIR_CHECK_SELF (LONBIR_IS_CONFIGURATION, self);
  // Any nonzero gboolean becomes TRUE. With TRUE stored, passing 2 becomes 1 and compares equal,
  // so no change is reported.
  enabled = enabled != FALSE;
  if (self->priv->debug_is_enabled != enabled)
    {
      self->priv->debug_is_enabled = enabled;
      g_object_notify_by_pspec (G_OBJECT (self), props[PROP_DEBUG_IS_ENABLED]);
    }
}

gboolean
lonbir_configuration_get_debug_is_enabled (LonbirConfiguration *self)
{
  LONBIR_CHECK_SELF_VAL (LONBIR_IS_CONFIGURATION, self, FALSE);
  return self->priv->debug_is_enabled;
}
