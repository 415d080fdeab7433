/* The oFono manager: discovers the modems.  */
#ifndef XEFROND_SERVICE_H
#define XEFROND_SERVICE_H

#include <xefrond/modem.h>

G_BEGIN_DECLS

/* The manager object of the telephony service: an interface object that
 * adds nothing public to its instance or class.
 * Like every object of this library it is used from the thread that
 * iterates the default main context, where its D-Bus replies and signals
 * arrive. */
struct _ModemService {
  ModemOface parent;
  ModemServicePrivate *priv;
};
struct _ModemServiceClass {
  ModemOfaceClass parent_class;
};
GType modem_service_get_type (void);

#define MODEM_TYPE_SERVICE (modem_service_get_type ())
#define MODEM_SERVICE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MODEM_TYPE_SERVICE, ModemService))
#define MODEM_IS_SERVICE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MODEM_TYPE_SERVICE))

/**
 * modem_service:
 *
 * The process's one service object for the telephony manager, made on
 * first use (transfer none: never unref it).  Not thread-safe: call it,
 * like everything here, from the thread that iterates the default main
 * context, where its modems are added and removed.
 *
 * Returns: (transfer none): the service
 */
ModemService *modem_service (void);
/**
 * modem_service_refresh:
 * @self: the #ModemService of modem_service()
 *
 * Starts connecting the service: fetches its modems and follows their
 * coming and going ("connected" tells when done).
 */
void modem_service_refresh (ModemService *self);
/**
 * modem_service_find_by_path:
 * @self: a #ModemService
 * @path: (nullable): the object path, or NULL
 *
 * A known modem (transfer none, owned by the service) or NULL: by object
 * path; the first online one, else the first powered one; by subscriber
 * identity; by equipment identity.
 *
 * Returns: (transfer none) (nullable): the modem
 */
Modem *modem_service_find_by_path (ModemService *self, char const *path);
/**
 * modem_service_find_best:
 * @self: a #ModemService
 *
 * Returns: (transfer none) (nullable): the modem
 */
Modem *modem_service_find_best (ModemService *self);
/**
 * modem_service_find_by_imsi:
 * @self: a #ModemService
 * @imsi: the subscriber identity of the modem's SIM
 *
 * Returns: (transfer none) (nullable): the modem
 */
Modem *modem_service_find_by_imsi (ModemService *self, char const *imsi);
/**
 * modem_service_find_by_imei:
 * @self: a #ModemService
 * @imei: the equipment identity of the modem
 *
 * Returns: (transfer none) (nullable): the modem
 */
Modem *modem_service_find_by_imei (ModemService *self, char const *imei);
/**
 * modem_service_get_modems:
 * @self: a #ModemService
 *
 * The known modems as a NULL-ended array (transfer container: g_free()
 * the array, the modems belong to the service).
 *
 * Returns: (transfer container) (array zero-terminated=1): a new NULL-terminated array of the modems
 */
Modem **modem_service_get_modems (ModemService *self);

G_END_DECLS

#endif
