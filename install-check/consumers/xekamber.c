/* The logging framework loads its document-database module from where it
   was installed; a program calls the module's functions after xeltor_init.  */
#include <xekamber/xeltor-couchdb.h>
#include <xehurst/xeltor.h>

int
main (int argc, char **argv)
{
  xeltor_init (&argc, &argv);
  /* The module's own functions, linked through its package, are those of
     the module the core loaded. */
  GType appender = xeltor_couchdb_appender_get_type ();
  GType layout = xeltor_couchdb_layout_get_type ();
  return appender != 0 && appender == g_type_from_name ("XeltorCouchdbAppender") && layout != 0
                 && layout == g_type_from_name ("XeltorCouchdbLayout")
             ? 0
             : 1;
}
