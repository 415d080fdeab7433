/* The SIM of a modem.  */
#ifndef XEFROND_SIM_SERVICE_H
#define XEFROND_SIM_SERVICE_H

#include <xefrond/oface.h>

G_BEGIN_DECLS

/* The SIM object of one modem: an interface object that adds nothing
 * public to its instance or class.
 * Like every object of this library it is used from the thread that
 * iterates the default main context, where its D-Bus replies and signals
 * arrive. */
struct _ModemSIMService {
  ModemOface parent;
  ModemSIMServicePrivate *priv;
};
struct _ModemSIMServiceClass {
  ModemOfaceClass parent_class;
};
GType modem_sim_service_get_type (void);

#define MODEM_TYPE_SIM_SERVICE (modem_sim_service_get_type ())
#define MODEM_SIM_SERVICE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MODEM_TYPE_SIM_SERVICE, ModemSIMService))
#define MODEM_IS_SIM_SERVICE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MODEM_TYPE_SIM_SERVICE))

/**
 * modem_sim_get_state:
 * @sim: (nullable): the SIM service, or NULL
 *
 * The SIM's state (0 when unknown or for a non-SIM) and its subscriber
 * identity (transfer none, valid until it changes; NULL when unknown).
 * Both follow the service in the default main context.
 */
guint modem_sim_get_state (ModemSIMService const *sim);
/**
 * modem_sim_get_imsi:
 * @sim: (nullable): the SIM service, or NULL
 *
 * Returns: (transfer none) (nullable): the IMSI
 */
char const *modem_sim_get_imsi (ModemSIMService const *sim);

G_END_DECLS

#endif
