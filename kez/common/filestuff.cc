/* Opening files and pipes that are not inherited by child processes.  */
#include "filestuff.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int
open_cloexec (const char *path, int flags, unsigned mode)
{
  return open (path, flags | O_CLOEXEC, mode);
}

FILE *
fopen_cloexec (const char *path, const char *mode)
{
  /* glibc's "e" flag opens with O_CLOEXEC.  */
  std::string m (mode);
  m += 'e';
  return fopen (path, m.c_str ());
}

int
pipe_cloexec (int fds[2])
{
  return pipe2 (fds, O_CLOEXEC);
}
