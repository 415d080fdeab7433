// The SIM of a modem: the subscriber identity.
#include "private.h"

#include <cstring>

struct _ModemSIMServicePrivate {
  guint state;
  char *imsi;
  GQueue requests;
  unsigned dispose_has_run : 1;
};

G_DEFINE_TYPE_WITH_PRIVATE (ModemSIMService, modem_sim_service, MODEM_TYPE_OFACE)

enum {
  PROP_NONE,
  PROP_STATE,
  PROP_IMSI,
};

enum {
  SIGNAL_STATE,
  N_SIGNALS
};

static guint signals[N_SIGNALS];

namespace {

void
sim_connect (ModemOface *oface)
{
  modem_oface_connect_properties (oface, TRUE);
}

void
sim_connected (ModemOface *oface)
{
  modem_debug (MODEM_LOG_SIM, "%s: (%p): enter", G_STRFUNC, static_cast<void *> (oface));
}

void
sim_disconnect (ModemOface *oface)
{
  modem_oface_disconnect_properties (oface);
}

char const *
sim_mapper (char const *name)
{
  return name && strcmp (name, "SubscriberIdentity") == 0 ? "imsi" : nullptr;
}

} // namespace

static void
modem_sim_service_init (ModemSIMService *self)
{
  self->priv = static_cast<ModemSIMServicePrivate *> (modem_sim_service_get_instance_private (self));
  g_queue_init (&self->priv->requests);
}

static void
modem_sim_service_constructed (GObject *object)
{
  G_OBJECT_CLASS (modem_sim_service_parent_class)->constructed (object);
  if (modem_oface_dbus_proxy (MODEM_OFACE (object)) == nullptr)
    g_warning ("object created without dbus-proxy set");
}

static void
modem_sim_service_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  ModemSIMServicePrivate *priv = MODEM_SIM_SERVICE (object)->priv;
  switch (id)
    {
    case PROP_STATE:
      g_value_set_uint (value, priv->state);
      break;
    case PROP_IMSI:
      g_value_set_string (value, priv->imsi);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
modem_sim_service_set_property (GObject *object, guint id, GValue const *value, GParamSpec *pspec)
{
  ModemSIMServicePrivate *priv = MODEM_SIM_SERVICE (object)->priv;
  switch (id)
    {
    case PROP_STATE:
      priv->state = g_value_get_uint (value);
      break;
    case PROP_IMSI:
      g_free (priv->imsi);
      priv->imsi = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
modem_sim_service_dispose (GObject *object)
{
  auto *self = MODEM_SIM_SERVICE (object);
  if (!self->priv->dispose_has_run)
    {
      self->priv->dispose_has_run = 1;
      g_object_set (self, "state", 0u, nullptr);
      while (!g_queue_is_empty (&self->priv->requests))
        modem_request_cancel (static_cast<ModemRequest *> (g_queue_pop_head (&self->priv->requests)));
    }
  G_OBJECT_CLASS (modem_sim_service_parent_class)->dispose (object);
}

static void
modem_sim_service_finalize (GObject *object)
{
  g_free (MODEM_SIM_SERVICE (object)->priv->imsi);
  G_OBJECT_CLASS (modem_sim_service_parent_class)->finalize (object);
}

static void
modem_sim_service_class_init (ModemSIMServiceClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  ModemOfaceClass *oface_class = MODEM_OFACE_CLASS (klass);
  object_class->constructed = modem_sim_service_constructed;
  object_class->get_property = modem_sim_service_get_property;
  object_class->set_property = modem_sim_service_set_property;
  object_class->dispose = modem_sim_service_dispose;
  object_class->finalize = modem_sim_service_finalize;
  oface_class->interface = "org.ofono.SimManager";
  oface_class->connect = sim_connect;
  oface_class->connected = sim_connected;
  oface_class->disconnect = sim_disconnect;
  oface_class->property_mapper = sim_mapper;

  modem_error_domain_prefix (0);

  g_object_class_install_property (object_class, PROP_STATE,
      g_param_spec_uint ("state", "SIM state", "SIM state", 0, 9, 0,
          GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (object_class, PROP_IMSI,
      g_param_spec_string ("imsi", "IMSI", "The subscriber identity", "",
          GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS)));

  signals[SIGNAL_STATE] = g_signal_new ("state", G_OBJECT_CLASS_TYPE (klass),
      GSignalFlags (G_SIGNAL_RUN_LAST | G_SIGNAL_DETAILED), 0, nullptr, nullptr,
      g_cclosure_marshal_VOID__UINT, G_TYPE_NONE, 1, G_TYPE_UINT);
}

guint
modem_sim_get_state (ModemSIMService const *sim)
{
  return MODEM_IS_SIM_SERVICE (sim) ? sim->priv->state : 0;
}

char const *
modem_sim_get_imsi (ModemSIMService const *sim)
{
  return MODEM_IS_SIM_SERVICE (sim) ? sim->priv->imsi : nullptr;
}
