/* The names of the files of the remote stub's side.  */

#include "defs.h"
#include "remote-files.h"

#include <cstring>

int
remote_filename_p (const char *name)
{
  return strncmp (name, "remote:", 7) == 0;
}
