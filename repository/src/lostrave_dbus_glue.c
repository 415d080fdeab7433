/* The dbus-glib dispatch data of the notifier object, made from
   lostrave_dbus.xml at build time. */
#include <dbus/dbus-glib.h>
#include <xevostra/lostrave_dbus.h>

#include "lostrave_core_dbus.h"

#include "lostrave-dbus-glue.h"

void
lostrave_core_dbus_install_info (GType type)
{
  dbus_g_object_type_install_info (type, &dbus_glib_lostrave_dbus_object_info);
}
