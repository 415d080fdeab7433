/* Notices of the object life cycle on the bus. */
#ifndef XEVOSTRA_LOSTRAVE_CORE_DBUS_H
#define XEVOSTRA_LOSTRAVE_CORE_DBUS_H

#include <glib-object.h>

G_BEGIN_DECLS

/* Installs the notifier's D-Bus object info on TYPE. */
void lostrave_core_dbus_install_info (GType type);
/* Announces OBJECT's XML (without private properties) on the system bus
   at "/lorqschema/" + class + "/" + ACTION when its connection has D-Bus
   notices switched on. */
void lostrave_core_dbus_notify (GObject *object, const gchar *action);

G_END_DECLS

#endif
