/* The logging framework loads its appenders module from where it was
   installed.  */
#include <xeinova/xeltor-appenders.h>
#include <xehurst/xeltor.h>

int
main (int argc, char **argv)
{
  xeltor_init (&argc, &argv);
  return g_type_from_name ("XeltorQuietWriter") != 0 ? 0 : 1;
}
