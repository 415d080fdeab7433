/* The plug-in framework creates a context with its built-in plug-ins.  */
#include <xenupra/lotrem.h>

int
main (void)
{
  LotremContext *context = lotrem_context_new ();
  GPtrArray *plugins = lotrem_context_query_plugins (context);
  int ok = plugins && plugins->len == 2;
  if (plugins)
    g_ptr_array_unref (plugins);
  g_object_unref (context);
  return ok ? 0 : 1;
}
