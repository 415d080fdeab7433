/* Fills 64 MB, writes its address to the file named by the first
   argument and stops at a breakpoint instruction.  */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int
main (int argc, char **argv)
{
  size_t size = 64u << 20;
  unsigned char *block = malloc (size);
  if (argc < 2 || block == NULL)
    return 1;
  for (size_t i = 0; i < size; i++)
    block[i] = (unsigned char) (i * 7);
  FILE *out = fopen (argv[1], "w");
  fprintf (out, "%p %zu\n", (void *) block, size);
  fclose (out);
  __asm__ volatile("int3");
  free (block);
  return 0;
}
