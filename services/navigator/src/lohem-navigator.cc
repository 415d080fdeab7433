// The navigator object.
#include <xeudrel/lohem-navigator.h>

struct _LohemNavigatorPrivate {
  gchar *user_agent;
};

namespace {

enum {
  PROP_0,
  PROP_USER_AGENT,
};

constexpr const char *default_user_agent = "Lohem 0.1.0";

GParamSpec *user_agent_pspec;

} // namespace

G_DEFINE_TYPE_WITH_PRIVATE (LohemNavigator, lohem_navigator, G_TYPE_OBJECT)

static void
lohem_navigator_init (LohemNavigator *self)
{
  self->priv = static_cast<LohemNavigatorPrivate *> (lohem_navigator_get_instance_private (self));
}

static void
lohem_navigator_finalize (GObject *object)
{
  g_free (LOHEM_NAVIGATOR (object)->priv->user_agent);
  G_OBJECT_CLASS (lohem_navigator_parent_class)->finalize (object);
}

static void
lohem_navigator_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  switch (id)
    {
    case PROP_USER_AGENT:
      lohem_navigator_set_user_agent (LOHEM_NAVIGATOR (object), g_value_get_string (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lohem_navigator_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  switch (id)
    {
    case PROP_USER_AGENT:
      g_value_set_string (value, LOHEM_NAVIGATOR (object)->priv->user_agent);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lohem_navigator_class_init (LohemNavigatorClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = lohem_navigator_finalize;
  object_class->set_property = lohem_navigator_set_property;
  object_class->get_property = lohem_navigator_get_property;
  user_agent_pspec = g_param_spec_string ("user-agent", "User agent", "User agent", default_user_agent,
      static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS));
  g_object_class_install_property (object_class, PROP_USER_AGENT, user_agent_pspec);
}

LohemNavigator *
lohem_navigator_new (void)
{
  return LOHEM_NAVIGATOR (g_object_new (LOHEM_TYPE_NAVIGATOR, nullptr));
}

LohemNavigator *
lohem_navigator_get_default (void)
{
  static LohemNavigator *default_navigator;
  if (!default_navigator)
    default_navigator = lohem_navigator_new ();
  return default_navigator;
}

void
lohem_navigator_set_user_agent (LohemNavigator *navigator, const gchar *user_agent)
{
  g_return_if_fail (LOHEM_IS_NAVIGATOR (navigator));
  gchar *copy = g_strdup (user_agent);
  g_free (navigator->priv->user_agent);
  navigator->priv->user_agent = copy;
  g_object_notify_by_pspec (G_OBJECT (navigator), user_agent_pspec);
}

const gchar *
lohem_navigator_get_user_agent (LohemNavigator *navigator)
{
  g_return_val_if_fail (LOHEM_IS_NAVIGATOR (navigator), nullptr);
  return navigator->priv->user_agent;
}
