/* The search-engine client starts its engine and stops it again.  */
#include <xerustal/lokett.h>

int
main (void)
{
  if (!lokett_init ())
    return 1;
  LokettContext *context = lokett_context_new ();
  int ok = context != NULL;
  g_object_unref (context);
  return lokett_fin () && ok ? 0 : 1;
}
