/* Capability sets and the plug-in interface of the link-local connection
 * manager's plug-in library.  */
#include <mulpen-plugins/capabilities-set.h>
#include <mulpen-plugins/plugin.h>

int
main (void)
{
  MudrakCapabilitySet *set;
  int ok;

  mudrak_capabilities_init (NULL);
  set = mudrak_capability_set_new ();
  mudrak_capability_set_add (set, "urn:xmpp:jingle:1");
  ok = mudrak_capability_set_at_least (mudrak_capabilities_get_fixed_caps (), set)
       && G_TYPE_IS_INTERFACE (MULPEN_TYPE_PLUGIN);
  mudrak_capability_set_free (set);
  mudrak_capabilities_finalize (NULL);
  return ok ? 0 : 1;
}
