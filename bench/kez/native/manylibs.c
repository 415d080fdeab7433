/* Loads the libraries named by its arguments, calls each one's function
   and exits.  */
#include <dlfcn.h>
#include <stdio.h>

int
main (int argc, char **argv)
{
  int sum = 0;
  for (int i = 1; i < argc; i++)
    {
      void *h = dlopen (argv[i], RTLD_NOW);
      if (h == NULL)
	{
	  fprintf (stderr, "%s\n", dlerror ());
	  return 1;
	}
      int (*fn) (void) = (int (*) (void)) dlsym (h, "bench_fn");
      sum += fn ();
    }
  return sum == argc - 1 ? 0 : 2;
}
