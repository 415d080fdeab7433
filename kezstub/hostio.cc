/* Host file I/O: files opened, read, written and deleted on the stub's
   machine for the debugger, with the stub user's rights.  */
#include "hostio.h"

#include "remote-hex.h"
#include "tdesc.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

/* File-I/O error numbers.  */
constexpr int FILEIO_EINVAL = 22;
constexpr int FILEIO_ENOSYS = 88;
constexpr int FILEIO_ENAMETOOLONG = 91;
constexpr int FILEIO_EUNKNOWN = 9999;

/* File-I/O open flags.  */
constexpr unsigned FILEIO_O_WRONLY = 0x1, FILEIO_O_RDWR = 0x2,
		   FILEIO_O_APPEND = 0x8, FILEIO_O_CREAT = 0x200,
		   FILEIO_O_TRUNC = 0x400, FILEIO_O_EXCL = 0x800;

constexpr size_t max_name = 259;

/* Files one connection may hold open at once.  */
constexpr size_t max_open_files = 256;

/* File-I/O error number of too many open files.  */
constexpr int FILEIO_EMFILE = 24;

/* Descriptors opened for the debugger of the connection, newest
   first.  */
std::vector<int> open_fds;

bool
fd_is_open (int fd)
{
  return std::find (open_fds.begin (), open_fds.end (), fd) != open_fds.end ();
}

void
error_reply (char *buf, int fileio_error)
{
  snprintf (buf, PBUFSIZ, "F-1,%x", fileio_error);
}

/* A hexadecimal number of at most 7 digits.  */
bool
parse_number (const char **p, long *value)
{
  const char *s = *p;
  long v = 0;
  int digits = 0;
  while (isxdigit ((unsigned char) *s))
    {
      if (++digits > 7)
	return false;
      v = v * 16 + hex_digit_value (*s++);
    }
  if (digits == 0)
    return false;
  *value = v;
  *p = s;
  return true;
}

/* A file name as hexadecimal text; no NUL byte inside.  */
bool
parse_name (const char **p, std::string *name)
{
  const char *s = *p;
  std::string out;
  while (isxdigit ((unsigned char) s[0]))
    {
      if (!isxdigit ((unsigned char) s[1]) || out.size () >= max_name)
	return false;
      char c = (char) (hex_digit_value (s[0]) * 16 + hex_digit_value (s[1]));
      if (c == '\0')
	return false;
      out += c;
      s += 2;
    }
  *name = out;
  *p = s;
  return true;
}

bool
parse_comma (const char **p)
{
  if (**p != ',')
    return false;
  (*p)++;
  return true;
}

void
handle_open (char *buf, const char *p)
{
  std::string name;
  long flags, mode;
  if (!parse_name (&p, &name) || !parse_comma (&p)
      || !parse_number (&p, &flags) || !parse_comma (&p)
      || !parse_number (&p, &mode) || *p != '\0')
    {
      error_reply (buf, FILEIO_EINVAL);
      return;
    }
  unsigned known = FILEIO_O_WRONLY | FILEIO_O_RDWR | FILEIO_O_APPEND
		   | FILEIO_O_CREAT | FILEIO_O_TRUNC | FILEIO_O_EXCL;
  if ((flags & ~(long) known) != 0)
    {
      error_reply (buf, FILEIO_EINVAL);
      return;
    }
  if (open_fds.size () >= max_open_files)
    {
      error_reply (buf, FILEIO_EMFILE);
      return;
    }
  int oflags = 0;
  if (flags & FILEIO_O_RDWR)
    oflags |= O_RDWR;
  else if (flags & FILEIO_O_WRONLY)
    oflags |= O_WRONLY;
  if (flags & FILEIO_O_APPEND)
    oflags |= O_APPEND;
  if (flags & FILEIO_O_CREAT)
    oflags |= O_CREAT;
  if (flags & FILEIO_O_TRUNC)
    oflags |= O_TRUNC;
  if (flags & FILEIO_O_EXCL)
    oflags |= O_EXCL;
  /* Only the permission bits of the mode are the debugger's to choose: a
     created file is never set-user-ID, set-group-ID or sticky.  */
  int fd = open (name.c_str (), oflags | O_CLOEXEC, (mode_t) (mode & 0777));
  if (fd < 0)
    {
      hostio_last_error_reply (buf);
      return;
    }
  open_fds.insert (open_fds.begin (), fd);
  snprintf (buf, PBUFSIZ, "F%x", fd);
}

void
handle_pread (char *buf, const char *p, int *reply_len)
{
  long fd, count, offset;
  if (!parse_number (&p, &fd) || !parse_comma (&p)
      || !parse_number (&p, &count) || !parse_comma (&p)
      || !parse_number (&p, &offset) || *p != '\0' || !fd_is_open ((int) fd))
    {
      error_reply (buf, FILEIO_EINVAL);
      return;
    }
  /* No more than one packet can carry.  */
  if (count > PBUFSIZ)
    count = PBUFSIZ;
  std::vector<unsigned char> data (count > 0 ? count : 1);
  ssize_t got = pread ((int) fd, data.data (), count, (off_t) offset);
  if (got < 0)
    {
      hostio_last_error_reply (buf);
      return;
    }
  int head = snprintf (buf, PBUFSIZ, "F%lx;", (long) got);
  int consumed = 0;
  int out = binary_escape (data.data (), (int) got,
			   reinterpret_cast<unsigned char *> (buf) + head,
			   &consumed, PBUFSIZ - 1 - head);
  if (consumed < got)
    {
      /* Not all fitted: answer with the bytes that did.  */
      int head2 = snprintf (buf, PBUFSIZ, "F%x;", consumed);
      out = binary_escape (data.data (), consumed,
			   reinterpret_cast<unsigned char *> (buf) + head2,
			   &consumed, PBUFSIZ - 1 - head2);
      head = head2;
    }
  *reply_len = head + out;
}

void
handle_pwrite (char *buf, const char *p, int packet_len)
{
  long fd, offset;
  if (!parse_number (&p, &fd) || !parse_comma (&p)
      || !parse_number (&p, &offset) || !parse_comma (&p)
      || !fd_is_open ((int) fd))
    {
      error_reply (buf, FILEIO_EINVAL);
      return;
    }
  const char *end = buf + packet_len;
  std::vector<unsigned char> data;
  data.reserve (end > p ? end - p : 0);
  for (const char *s = p; s < end; s++)
    {
      if (*s == '}')
	{
	  if (s + 1 >= end)
	    {
	      error_reply (buf, FILEIO_EINVAL);
	      return;
	    }
	  data.push_back ((unsigned char) (s[1] ^ 0x20));
	  s++;
	}
      else
	data.push_back ((unsigned char) *s);
    }
  ssize_t put = pwrite ((int) fd, data.data (), data.size (), (off_t) offset);
  if (put < 0)
    {
      hostio_last_error_reply (buf);
      return;
    }
  snprintf (buf, PBUFSIZ, "F%lx", (long) put);
}

void
handle_close (char *buf, const char *p)
{
  long fd;
  if (!parse_number (&p, &fd) || *p != '\0' || !fd_is_open ((int) fd))
    {
      error_reply (buf, FILEIO_EINVAL);
      return;
    }
  if (close ((int) fd) != 0)
    {
      hostio_last_error_reply (buf);
      return;
    }
  open_fds.erase (std::find (open_fds.begin (), open_fds.end (), (int) fd));
  strcpy (buf, "F0");
}

void
handle_unlink (char *buf, const char *p)
{
  std::string name;
  if (!parse_name (&p, &name) || *p != '\0')
    {
      error_reply (buf, FILEIO_EINVAL);
      return;
    }
  if (unlink (name.c_str ()) != 0)
    {
      hostio_last_error_reply (buf);
      return;
    }
  strcpy (buf, "F0");
}

} // namespace

int
fileio_error_of (int host_errno)
{
  switch (host_errno)
    {
    case EPERM:
    case ENOENT:
    case EINTR:
    case EIO:
    case EBADF:
    case EACCES:
    case EFAULT:
    case EBUSY:
    case EEXIST:
    case ENODEV:
    case ENOTDIR:
    case EISDIR:
    case EINVAL:
    case ENFILE:
    case EMFILE:
    case EFBIG:
    case ENOSPC:
    case ESPIPE:
    case EROFS:
      return host_errno;
    case ENAMETOOLONG:
      return FILEIO_ENAMETOOLONG;
    case ENOSYS:
      return FILEIO_ENOSYS;
    }
  return FILEIO_EUNKNOWN;
}

void
hostio_connection_closed ()
{
  for (int fd : open_fds)
    close (fd);
  open_fds.clear ();
}

void
hostio_last_error_reply (char *buf)
{
  error_reply (buf, fileio_error_of (errno));
}

bool
handle_vfile (char *buf, int packet_len, int *reply_len)
{
  if (strncmp (buf, "vFile:open:", 11) == 0)
    handle_open (buf, buf + 11);
  else if (strncmp (buf, "vFile:pread:", 12) == 0)
    handle_pread (buf, buf + 12, reply_len);
  else if (strncmp (buf, "vFile:pwrite:", 13) == 0)
    handle_pwrite (buf, buf + 13, packet_len);
  else if (strncmp (buf, "vFile:close:", 12) == 0)
    handle_close (buf, buf + 12);
  else if (strncmp (buf, "vFile:unlink:", 13) == 0)
    handle_unlink (buf, buf + 13);
  else if (strncmp (buf, "vFile:readlink:", 15) == 0)
    error_reply (buf, FILEIO_ENOSYS);
  else
    return false;
  return true;
}
