/* The single-instance support registers its types.  */
#include <xeferrin/lorvel.h>

int
main (void)
{
  return lorvel_command_get_type () != 0 ? 0 : 1;
}
