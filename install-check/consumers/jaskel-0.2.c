/* A profiling database needs the library's installed schema, found beside
   the installed library.  */
#include <jaskel/jaskel.h>

int
main (void)
{
  GError *error = NULL;
  JaskelProfilingDatabase *db = jaskel_profiling_database_new (":memory:", &error);
  if (db == NULL)
    {
      g_printerr ("%s\n", error->message);
      return 1;
    }
  g_object_unref (db);
  return 0;
}
