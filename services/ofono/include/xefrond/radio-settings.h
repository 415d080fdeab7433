/* The radio settings of a modem.  */
#ifndef XEFROND_RADIO_SETTINGS_H
#define XEFROND_RADIO_SETTINGS_H

#include <xefrond/oface.h>

G_BEGIN_DECLS

/* The radio settings object of one modem: an interface object that adds
 * nothing public to its instance or class.
 * Like every object of this library it is used from the thread that
 * iterates the default main context, where its D-Bus replies and signals
 * arrive. */
struct _ModemRadioSettings {
  ModemOface parent;
  ModemRadioSettingsPrivate *priv;
};
struct _ModemRadioSettingsClass {
  ModemOfaceClass parent_class;
};
GType modem_radio_settings_get_type (void);

#define MODEM_TYPE_RADIO_SETTINGS (modem_radio_settings_get_type ())
#define MODEM_RADIO_SETTINGS(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MODEM_TYPE_RADIO_SETTINGS, ModemRadioSettings))
#define MODEM_IS_RADIO_SETTINGS(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MODEM_TYPE_RADIO_SETTINGS))

G_END_DECLS

#endif
