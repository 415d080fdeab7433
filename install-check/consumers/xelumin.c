/* The logging framework loads its filters module from where it was
   installed.  */
#include <xelumin/xeltor-filters.h>
#include <xehurst/xeltor.h>

int
main (int argc, char **argv)
{
  xeltor_init (&argc, &argv);
  return g_type_from_name ("XeltorDenyAllFilter") != 0 ? 0 : 1;
}
