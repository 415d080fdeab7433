/* The oFono manager: discovers the modems.  */
#ifndef XEFROND_SERVICE_H
#define XEFROND_SERVICE_H

#include <xefrond/modem.h>

G_BEGIN_DECLS

struct _ModemService
{
  ModemOface parent;
  ModemServicePrivate *priv;
};

struct _ModemServiceClass
{
  ModemOfaceClass parent_class;
};

GType modem_service_get_type (void);

#define MODEM_TYPE_SERVICE (modem_service_get_type ())
#define MODEM_SERVICE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MODEM_TYPE_SERVICE, ModemService))
#define MODEM_IS_SERVICE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MODEM_TYPE_SERVICE))

ModemService *modem_service (void);
void modem_service_refresh (ModemService *self);
Modem *modem_service_find_by_path (ModemService *self, char const *path);
Modem *modem_service_find_best (ModemService *self);
Modem *modem_service_find_by_imsi (ModemService *self, char const *imsi);
Modem *modem_service_find_by_imei (ModemService *self, char const *imei);
Modem **modem_service_get_modems (ModemService *self);

G_END_DECLS

#endif
