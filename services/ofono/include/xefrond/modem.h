/* One modem and the interface objects it offers.  */
#ifndef XEFROND_MODEM_H
#define XEFROND_MODEM_H

#include <xefrond/oface.h>

G_BEGIN_DECLS

struct _Modem
{
  ModemOface parent;
  ModemPrivate *priv;
};

struct _ModemClass
{
  ModemOfaceClass parent_class;
};

GType modem_get_type (void);

#define MODEM_TYPE_MODEM (modem_get_type ())
#define MODEM_MODEM(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MODEM_TYPE_MODEM, Modem))
#define MODEM_IS_MODEM(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MODEM_TYPE_MODEM))

char const *modem_get_modem_path (Modem const *self);
gboolean modem_is_powered (Modem const *self);
gboolean modem_is_online (Modem const *self);
ModemOface *modem_get_interface (Modem const *self, char const *interface);
gboolean modem_has_interface (Modem const *self, char const *interface);
ModemOface **modem_list_interfaces (Modem const *self);
gboolean modem_supports_sim (Modem const *self);
gboolean modem_supports_call (Modem const *self);
gboolean modem_supports_sms (Modem const *self);
gboolean modem_has_imsi (Modem const *self, char const *imsi);
gboolean modem_has_imei (Modem const *self, char const *imei);
char const *modem_property_mapper (char const *name);

G_END_DECLS

#endif
