/* The content repository starts and stops.  */
#include <xevostra/lostrave.h>

int
main (void)
{
  lostrave_init ();
  lostrave_close ();
  return 0;
}
