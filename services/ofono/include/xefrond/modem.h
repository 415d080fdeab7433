/* One modem and the interface objects it offers.  */
#ifndef XEFROND_MODEM_H
#define XEFROND_MODEM_H

#include <xefrond/oface.h>

G_BEGIN_DECLS

/* One modem: an interface object that adds nothing public to its
 * instance or class.
 * Like every object of this library it is used from the thread that
 * iterates the default main context, where its D-Bus replies and signals
 * arrive. */
struct _Modem {
  ModemOface parent;
  ModemPrivate *priv;
};
struct _ModemClass {
  ModemOfaceClass parent_class;
};
GType modem_get_type (void);

#define MODEM_TYPE_MODEM (modem_get_type ())
#define MODEM_MODEM(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MODEM_TYPE_MODEM, Modem))
#define MODEM_IS_MODEM(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MODEM_TYPE_MODEM))

/**
 * modem_get_modem_path:
 * @self: a #Modem
 *
 * A modem of the telephony service.  Its getters return state mirrored
 * from the service, updated in the default main context; use them from
 * the thread that iterates it.
 *
 * The modem's object path (transfer none), and whether it is powered and
 * online.
 *
 * Returns: (transfer none): the modem path
 */
char const *modem_get_modem_path (Modem const *self);
/**
 * modem_is_powered:
 * @self: a #Modem
 */
gboolean modem_is_powered (Modem const *self);
/**
 * modem_is_online:
 * @self: a #Modem
 */
gboolean modem_is_online (Modem const *self);
/**
 * modem_get_interface:
 * @self: a #Modem
 * @interface: the D-Bus interface name, such as "org.ofono.VoiceCallManager"
 *
 * The connected interface object named @interface (transfer none, owned
 * by the modem: ref it to keep it), or NULL when that interface is not
 * connected.
 *
 * Returns: (transfer none) (nullable): the connected interface
 */
ModemOface *modem_get_interface (Modem const *self, char const *interface);
/**
 * modem_has_interface:
 * @self: a #Modem
 * @interface: the D-Bus interface name
 *
 * Whether the modem lists @interface, connected or not.
 */
gboolean modem_has_interface (Modem const *self, char const *interface);
/**
 * modem_list_interfaces:
 * @self: a #Modem
 *
 * The connected interface objects as a NULL-ended array (transfer
 * container: free the array with g_free(), the objects belong to the
 * modem); an empty array for a non-modem.
 *
 * Returns: (transfer container) (array zero-terminated=1): a new NULL-terminated array of the connected interfaces
 */
ModemOface **modem_list_interfaces (Modem const *self);
/**
 * modem_supports_sim:
 * @self: a #Modem
 *
 * Whether the SIM, voice call and message interfaces are connected.
 */
gboolean modem_supports_sim (Modem const *self);
/**
 * modem_supports_call:
 * @self: a #Modem
 */
gboolean modem_supports_call (Modem const *self);
/**
 * modem_supports_sms:
 * @self: a #Modem
 */
gboolean modem_supports_sms (Modem const *self);
/**
 * modem_has_imsi:
 * @self: a #Modem
 * @imsi: the subscriber identity to compare, as digits
 *
 * Whether the modem's SIM has the subscriber identity @imsi, and whether
 * the modem has the equipment identity @imei.
 */
gboolean modem_has_imsi (Modem const *self, char const *imsi);
/**
 * modem_has_imei:
 * @self: a #Modem
 * @imei: the equipment identity to compare, as digits
 */
gboolean modem_has_imei (Modem const *self, char const *imei);
/**
 * modem_property_mapper:
 * @name: (nullable): the D-Bus property name, or NULL
 *
 * The GObject property mirroring a service property of a modem ("Serial"
 * is "imei"; "Powered", "Online", "Name", "Manufacturer", "Model",
 * "Revision", "Features" and "Interfaces" in lower case), static; NULL
 * for others.
 *
 * Returns: (transfer none) (nullable): the GObject property name
 */
char const *modem_property_mapper (char const *name);

G_END_DECLS

#endif
