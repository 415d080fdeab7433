// The radio settings of a modem, mirrored from oFono.
#include "private.h"

#include <cstring>

struct _ModemRadioSettingsPrivate {
  char *technology_preference;
  char *gsm_band;
  char *umts_band;
  gboolean fast_dormancy;
};

G_DEFINE_TYPE_WITH_PRIVATE (ModemRadioSettings, modem_radio_settings, MODEM_TYPE_OFACE)

enum {
  PROP_NONE,
  PROP_TECHNOLOGY_PREFERENCE,
  PROP_GSM_BAND,
  PROP_UMTS_BAND,
  PROP_FAST_DORMANCY,
};

namespace {

void
radio_connect (ModemOface *oface)
{
  modem_oface_connect_properties (oface, TRUE);
}

void
radio_connected (ModemOface *oface)
{
  modem_debug (MODEM_LOG_RADIO, "%s: (%p): enter", G_STRFUNC, static_cast<void *> (oface));
}

void
radio_disconnect (ModemOface *oface)
{
  modem_oface_disconnect_properties (oface);
}

char const *
radio_mapper (char const *name)
{
  static struct {
    char const *dbus, *property;
  } const map[] = {
    { "TechnologyPreference", "technology-preference" },
    { "GsmBand", "gsm-band" },
    { "UmtsBand", "umts-band" },
    { "FastDormancy", "fast-dormancy" },
  };
  if (name == nullptr)
    return nullptr;
  for (auto const &m : map)
    if (strcmp (name, m.dbus) == 0)
      return m.property;
  return nullptr;
}

} // namespace

static void
modem_radio_settings_init (ModemRadioSettings *self)
{
  self->priv = static_cast<ModemRadioSettingsPrivate *> (modem_radio_settings_get_instance_private (self));
}

static void
modem_radio_settings_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  ModemRadioSettingsPrivate *priv = MODEM_RADIO_SETTINGS (object)->priv;
  switch (id)
    {
    case PROP_TECHNOLOGY_PREFERENCE:
      g_value_set_string (value, priv->technology_preference);
      break;
    case PROP_GSM_BAND:
      g_value_set_string (value, priv->gsm_band);
      break;
    case PROP_UMTS_BAND:
      g_value_set_string (value, priv->umts_band);
      break;
    case PROP_FAST_DORMANCY:
      g_value_set_boolean (value, priv->fast_dormancy);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
modem_radio_settings_set_property (GObject *object, guint id, GValue const *value, GParamSpec *pspec)
{
  ModemRadioSettingsPrivate *priv = MODEM_RADIO_SETTINGS (object)->priv;
  char **field = nullptr;
  switch (id)
    {
    case PROP_TECHNOLOGY_PREFERENCE:
      field = &priv->technology_preference;
      break;
    case PROP_GSM_BAND:
      field = &priv->gsm_band;
      break;
    case PROP_UMTS_BAND:
      field = &priv->umts_band;
      break;
    case PROP_FAST_DORMANCY:
      priv->fast_dormancy = g_value_get_boolean (value);
      return;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      return;
    }
  g_free (*field);
  *field = g_value_dup_string (value);
}

static void
modem_radio_settings_finalize (GObject *object)
{
  ModemRadioSettingsPrivate *priv = MODEM_RADIO_SETTINGS (object)->priv;
  g_free (priv->technology_preference);
  g_free (priv->gsm_band);
  g_free (priv->umts_band);
  G_OBJECT_CLASS (modem_radio_settings_parent_class)->finalize (object);
}

static void
modem_radio_settings_class_init (ModemRadioSettingsClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  ModemOfaceClass *oface_class = MODEM_OFACE_CLASS (klass);
  object_class->get_property = modem_radio_settings_get_property;
  object_class->set_property = modem_radio_settings_set_property;
  object_class->finalize = modem_radio_settings_finalize;
  oface_class->interface = "org.ofono.RadioSettings";
  oface_class->connect = radio_connect;
  oface_class->connected = radio_connected;
  oface_class->disconnect = radio_disconnect;
  oface_class->property_mapper = radio_mapper;

  modem_error_domain_prefix (0);

  auto rwc = GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, PROP_TECHNOLOGY_PREFERENCE,
      g_param_spec_string (
          "technology-preference", "Technology preference", "Radio access selection mode", "", rwc));
  g_object_class_install_property (object_class, PROP_GSM_BAND,
      g_param_spec_string ("gsm-band", "GSM band", "Band allowed in gsm mode", "", rwc));
  g_object_class_install_property (object_class, PROP_UMTS_BAND,
      g_param_spec_string ("umts-band", "UMTS band", "Band allowed in umts mode", "", rwc));
  g_object_class_install_property (object_class, PROP_FAST_DORMANCY,
      g_param_spec_boolean ("fast-dormancy", "Fast dormancy",
          "The modem may release radio resources early after a data burst", FALSE, rwc));
}
