/* Notices of the object life cycle on the bus. */
#ifndef XEVOSTRA_LOSTRAVE_CORE_DBUS_H
#define XEVOSTRA_LOSTRAVE_CORE_DBUS_H

#include <glib-object.h>

G_BEGIN_DECLS

/**
 * lostrave_core_dbus_install_info:
 * @type: the notifier's type
 *
 * Installs the notifier's D-Bus object info on TYPE.
 */
void lostrave_core_dbus_install_info (GType type);
/**
 * lostrave_core_dbus_notify:
 * @object: the object announced
 * @action: the action done, the last element of the path
 *
 * Announces OBJECT's XML (without private properties) on the system bus at "/lorqschema/" + class +
 * "/" + ACTION when its connection has D-Bus notices switched on.
 */
void lostrave_core_dbus_notify (GObject *object, const gchar *action);

G_END_DECLS

#endif
