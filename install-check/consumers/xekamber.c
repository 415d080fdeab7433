/* The logging framework loads its document-database module from where it
   was installed.  */
#include <xekamber/xeltor-couchdb.h>
#include <xehurst/xeltor.h>

int
main (int argc, char **argv)
{
  xeltor_init (&argc, &argv);
  return g_type_from_name ("XeltorCouchdbAppender") != 0 && g_type_from_name ("XeltorCouchdbLayout") != 0 ? 0
                                                                                                          : 1;
}
