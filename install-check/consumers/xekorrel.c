/* The lunar calendar widget: a type that derives from the GTK calendar
 * (no display needed to ask). */
#include <xekorrel/roder-ovadavev.h>

int
main (void)
{
  GType type = roder_ovadavev_get_type ();
  return g_type_is_a (type, GTK_TYPE_CALENDAR) ? 0 : 1;
}
