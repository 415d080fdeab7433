/* The single-instance support registers its types, the bus factory's
   among them.  */
#include <xeferrin/lorvel.h>

int
main (void)
{
  return lorvel_command_get_type () != 0 && lorvel_factory_dbus_get_type () != 0 ? 0 : 1;
}
