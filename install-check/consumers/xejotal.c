/* The logging framework loads its layouts module from where it was
   installed; a program calls the module's functions after xeltor_init.  */
#include <xejotal/xeltor-layouts.h>
#include <xehurst/xeltor.h>

int
main (int argc, char **argv)
{
  xeltor_init (&argc, &argv);
  /* The module's own functions, linked through its package, are those of
     the module the core loaded. */
  GType type = xeltor_simple_layout_get_type ();
  return type != 0 && type == g_type_from_name ("XeltorSimpleLayout") ? 0 : 1;
}
