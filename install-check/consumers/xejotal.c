/* The logging framework loads its layouts module from where it was
   installed.  */
#include <xejotal/xeltor-layouts.h>
#include <xehurst/xeltor.h>

int
main (int argc, char **argv)
{
  xeltor_init (&argc, &argv);
  return g_type_from_name ("XeltorSimpleLayout") != 0 ? 0 : 1;
}
