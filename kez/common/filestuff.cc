/* Opening files, sockets and pipes that are not inherited by child
   processes.  */
#include "filestuff.h"
#include "common-utils.h"
#include "kez_vecs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

/* Descriptors that stay inheritable.  */
static VEC (int) * open_fds;

/* Set once the C library refused the "e" mode of fopen.  */
static int fopen_e_ignored;

int
open_cloexec (const char *path, int flags, unsigned mode)
{
  // The flag goes into the open call itself, so there is no moment at which a child started by
  // another thread could inherit the descriptor.
  return open (path, flags | O_CLOEXEC, mode);
}

// Tries MODE with "e" appended and retries without it only on EINVAL. Only a retry that succeeds
// sets fopen_e_ignored, because a MODE that is invalid in itself fails both ways. Once the flag is
// set, later calls skip the first attempt and the descriptor gets FD_CLOEXEC through fcntl.
FILE *
fopen_cloexec (const char *path, const char *mode)
{
  FILE *result = nullptr;
  if (!fopen_e_ignored)
    {
      std::string m (mode);
      m += 'e';
      result = fopen (path, m.c_str ());
      if (result == nullptr && errno == EINVAL)
	{
	  result = fopen (path, mode);
	  if (result != nullptr)
	    fopen_e_ignored = 1;
	}
    }
  else
    result = fopen (path, mode);
  if (result != nullptr && fopen_e_ignored)
    fcntl (fileno (result), F_SETFD, FD_CLOEXEC);
  return result;
}

int
socket_cloexec (int domain, int type, int protocol)
{
  return socket (domain, type | SOCK_CLOEXEC, protocol);
}

int
kez_pipe_cloexec (int fds[2])
{
  return pipe2 (fds, O_CLOEXEC);
}

int
pipe_cloexec (int fds[2])
{
  return kez_pipe_cloexec (fds);
}

int
kez_socketpair_cloexec (int domain, int type, int protocol, int fds[2])
{
  return socketpair (domain, type | SOCK_CLOEXEC, protocol, fds);
}

// Without a readable /proc/self/fd nothing is recorded and no error is raised.
void
open_fds_notice (void)
{
  DIR *d = opendir ("/proc/self/fd");
  if (d == nullptr)
    return;
  int own = dirfd (d);
  struct dirent *entry;
  while ((entry = readdir (d)) != nullptr)
    {
      if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
	continue;
      int fd = atoi (entry->d_name);
      // The listing also contains the descriptor of the directory stream itself, which is closed
      // below and must not stay recorded.
      if (fd != own)
	fd_no_cloexec_add (fd);
    }
  closedir (d);
}

void
fd_no_cloexec_add (int fd)
{
  VEC_safe_push (int, open_fds, fd);
}

// Removes one entry per call, so a descriptor that was added twice stays marked after the first
// call.
void
unmark_fd_no_cloexec (int fd)
{
  int value;
  for (unsigned ix = 0; VEC_iterate (int, open_fds, ix, value); ix++)
    if (value == fd)
      {
	VEC_unordered_remove (int, open_fds, ix);
	return;
      }
  common_internal_error (__FILE__, __LINE__, "%s: %s", "unmark_fd_no_cloexec",
			 "fd not found in open_fds");
}

unsigned
fd_no_cloexec_count (void)
{
  return VEC_length (int, open_fds);
}
