/* The concurrency runtime starts.  */
#include <xepradel/lomeca.h>

int
main (void)
{
  lomeca_init ();
  return 0;
}
