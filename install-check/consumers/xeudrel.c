/* The navigator object keeps a user agent.  */
#include <string.h>
#include <xeudrel/lohem-navigator.h>

int
main (void)
{
  LohemNavigator *n = lohem_navigator_new ();
  lohem_navigator_set_user_agent (n, "install-check");
  int ok = strcmp (lohem_navigator_get_user_agent (n), "install-check") == 0;
  g_object_unref (n);
  return ok ? 0 : 1;
}
