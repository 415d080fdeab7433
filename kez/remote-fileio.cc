/* The remote File-I/O service: a program under a stub asks the debugger
   to open, read, write and stat host files, read the time, and run host
   commands through "F" requests; this module serves them and replies.
   Host files and host commands are reached only when the user allowed
   them ("set remote file-io", "set remote system-call-allowed").  */
#include "defs.h"
#include "remote.h"
#include "remote-internal.h"
#include "common/remote-hex.h"
#include "cli/cli-decode.h"
#include "target.h"
#include "ui-file.h"
#include "utils.h"

#include <algorithm>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

int remote_fileio_files_allowed;
int remote_fileio_system_allowed;

/* Protocol values.  */
enum
{
  FILEIO_O_RDONLY = 0x0,
  FILEIO_O_WRONLY = 0x1,
  FILEIO_O_RDWR = 0x2,
  FILEIO_O_APPEND = 0x8,
  FILEIO_O_CREAT = 0x200,
  FILEIO_O_TRUNC = 0x400,
  FILEIO_O_EXCL = 0x800,
  FILEIO_S_IFREG = 0100000,
  FILEIO_S_IFDIR = 040000,
  FILEIO_S_IFCHR = 020000,
  FILEIO_EUNKNOWN = 9999,
};

static const struct
{
  int proto;
  int host;
} fileio_errnos[] = {
  { 1, EPERM },		{ 2, ENOENT },	{ 4, EINTR },	 { 5, EIO },
  { 9, EBADF },		{ 13, EACCES }, { 14, EFAULT },	 { 16, EBUSY },
  { 17, EEXIST },	{ 19, ENODEV }, { 20, ENOTDIR }, { 21, EISDIR },
  { 22, EINVAL },	{ 23, ENFILE }, { 24, EMFILE },	 { 27, EFBIG },
  { 28, ENOSPC },	{ 29, ESPIPE }, { 30, EROFS },	 { 88, ENOSYS },
  { 91, ENAMETOOLONG },
};

int
remote_fileio_errno_to_host (int errnum)
{
  for (const auto &e : fileio_errnos)
    if (e.proto == errnum)
      return e.host;
  return -1;
}

int
remote_fileio_errno_from_host (int errnum)
{
  for (const auto &e : fileio_errnos)
    if (e.host == errnum)
      return e.proto;
  return FILEIO_EUNKNOWN;
}

/* The descriptor table: host descriptors by target number; -1 free, -2
   console input, -3 console output.  */
enum
{
  FIO_FREE = -1,
  FIO_CONSOLE_IN = -2,
  FIO_CONSOLE_OUT = -3
};
static std::vector<int> fileio_fds;
static std::string fileio_leftover;
static int fileio_ctrl_c;

static void
fileio_table_init (void)
{
  if (!fileio_fds.empty ())
    return;
  fileio_fds.assign (10, FIO_FREE);
  fileio_fds[0] = FIO_CONSOLE_IN;
  fileio_fds[1] = FIO_CONSOLE_OUT;
  fileio_fds[2] = FIO_CONSOLE_OUT;
}

static int
fileio_fd_add (int host_fd)
{
  fileio_table_init ();
  for (size_t i = 0; i < fileio_fds.size (); i++)
    if (fileio_fds[i] == FIO_FREE)
      {
	fileio_fds[i] = host_fd;
	return (int) i;
      }
  size_t first = fileio_fds.size ();
  fileio_fds.resize (first + 10, FIO_FREE);
  fileio_fds[first] = host_fd;
  return (int) first;
}

/* The host descriptor (or marker) of target descriptor FD; FIO_FREE when
   unknown.  */
static int
fileio_fd_map (long fd)
{
  fileio_table_init ();
  if (fd < 0 || fd >= (long) fileio_fds.size ())
    return FIO_FREE;
  return fileio_fds[fd];
}

void
remote_fileio_reset (void)
{
  for (int fd : fileio_fds)
    if (fd >= 0)
      close (fd);
  fileio_fds.clear ();
  fileio_leftover.clear ();
}

/* ------------------------------------------------------------------ */
/* Replies.  */

static void
fileio_reply (long retcode, int error)
{
  std::string text = "F";
  if (retcode < 0)
    text += string_printf ("-%lx", -retcode);
  else
    text += string_printf ("%lx", retcode);
  if (error != 0 || fileio_ctrl_c)
    {
      if (fileio_ctrl_c)
	error = 4;
      if (error < 0)
	text += string_printf (",-%x", -error);
      else
	text += string_printf (",%x", error);
    }
  if (fileio_ctrl_c)
    text += ",C";
  putpkt (text.c_str ());
}

static void
fileio_return_errno (long retcode)
{
  fileio_reply (retcode,
		retcode < 0 ? remote_fileio_errno_from_host (errno) : 0);
}

static void
fileio_return_success (long retcode)
{
  fileio_reply (retcode, 0);
}

static void
fileio_ioerror (void)
{
  fileio_reply (-1, 5);
}

static void
fileio_badfd (void)
{
  fileio_reply (-1, 9);
}

static void
fileio_error (int proto_errno)
{
  fileio_reply (-1, proto_errno);
}

/* ------------------------------------------------------------------ */
/* Arguments.  */

/* One integer field of *BUF; advances past it and its ",".  */
static int
fileio_extract_long (const char **buf, LONGEST *value)
{
  const char *p = *buf;
  if (p == nullptr || *p == '\0')
    return -1;
  int sign = 1;
  while (*p == '+' || *p == '-')
    {
      if (*p == '-')
	sign = -sign;
      p++;
    }
  if (!isxdigit ((unsigned char) *p))
    return -1;
  ULONGEST v = 0;
  while (isxdigit ((unsigned char) *p))
    v = (v << 4) | hex_digit_value (*p++);
  if (*p != '\0' && *p != ',')
    return -1;
  if (*p == ',')
    p++;
  *buf = p;
  *value = sign * (LONGEST) v;
  return 0;
}

/* A "pointer/length" field.  */
static int
fileio_extract_ptr_w_len (const char **buf, CORE_ADDR *ptr, int *length)
{
  const char *p = *buf;
  const char *slash = strchr (p, '/');
  if (slash == nullptr)
    return -1;
  std::string first (p, slash - p);
  const char *f = first.c_str ();
  LONGEST addr, len;
  if (fileio_extract_long (&f, &addr) != 0)
    return -1;
  const char *rest = slash + 1;
  if (fileio_extract_long (&rest, &len) != 0 || len < 0 || len > 65536)
    return -1;
  *ptr = (CORE_ADDR) addr;
  *length = (int) len;
  *buf = rest;
  return 0;
}

/* Read a NUL-terminated string of LENGTH bytes (the NUL included) from
   target memory.  */
static int
fileio_read_string (CORE_ADDR addr, int length, std::string *out)
{
  if (length <= 0)
    return -1;
  std::vector<kez_byte> buf (length);
  if (target_memory_read (addr, buf.data (), length) != 0)
    return -1;
  out->assign ((const char *) buf.data (),
	       strnlen ((const char *) buf.data (), length));
  return 0;
}

static int
fileio_files_gate (void)
{
  if (remote_fileio_files_allowed)
    return 1;
  fileio_error (13);
  return 0;
}

/* ------------------------------------------------------------------ */
/* The requests.  */

/* The most bytes one read or write request moves.  */
static const LONGEST fileio_max_transfer = 16 * 1024 * 1024;

static void
fileio_func_open (const char *buf)
{
  CORE_ADDR ptr;
  int length;
  LONGEST flags, mode;
  std::string path;
  if (fileio_extract_ptr_w_len (&buf, &ptr, &length) != 0
      || fileio_extract_long (&buf, &flags) != 0
      || fileio_extract_long (&buf, &mode) != 0
      || fileio_read_string (ptr, length, &path) != 0)
    {
      fileio_ioerror ();
      return;
    }
  if (!fileio_files_gate ())
    return;
  struct stat st;
  if (stat (path.c_str (), &st) == 0)
    {
      if (!S_ISREG (st.st_mode) && !S_ISDIR (st.st_mode))
	{
	  fileio_error (19);
	  return;
	}
      if (S_ISDIR (st.st_mode)
	  && ((flags & FILEIO_O_WRONLY) || (flags & FILEIO_O_RDWR)))
	{
	  fileio_error (21);
	  return;
	}
    }
  int hflags = 0;
  if (flags & FILEIO_O_RDWR)
    hflags |= O_RDWR;
  else if (flags & FILEIO_O_WRONLY)
    hflags |= O_WRONLY;
  else
    hflags |= O_RDONLY;
  if (flags & FILEIO_O_APPEND)
    hflags |= O_APPEND;
  if (flags & FILEIO_O_CREAT)
    hflags |= O_CREAT;
  if (flags & FILEIO_O_TRUNC)
    hflags |= O_TRUNC;
  if (flags & FILEIO_O_EXCL)
    hflags |= O_EXCL;
  int fd = open (path.c_str (), hflags | O_CLOEXEC, (mode_t) (mode & 0777));
  if (fd < 0)
    {
      fileio_return_errno (-1);
      return;
    }
  fileio_return_success (fileio_fd_add (fd));
}

static void
fileio_func_close (const char *buf)
{
  LONGEST num;
  if (fileio_extract_long (&buf, &num) != 0)
    {
      fileio_ioerror ();
      return;
    }
  int fd = fileio_fd_map (num);
  if (fd == FIO_FREE)
    {
      fileio_badfd ();
      return;
    }
  int failed = 0;
  if (fd >= 0 && close (fd) != 0)
    failed = 1;
  fileio_fds[num] = FIO_FREE;
  if (failed)
    fileio_return_errno (-1);
  else
    fileio_return_success (0);
}

static void
fileio_func_read (const char *buf)
{
  LONGEST num, addr, count;
  if (fileio_extract_long (&buf, &num) != 0
      || fileio_extract_long (&buf, &addr) != 0
      || fileio_extract_long (&buf, &count) != 0 || count < 0)
    {
      fileio_ioerror ();
      return;
    }
  int fd = fileio_fd_map (num);
  if (fd == FIO_FREE || fd == FIO_CONSOLE_OUT)
    {
      fileio_badfd ();
      return;
    }
  /* The count comes from the target: a read may return fewer bytes than
     asked, so an enormous count is served in part rather than taken as
     the size of a buffer.  */
  count = std::min (count, (LONGEST) fileio_max_transfer);
  std::vector<kez_byte> data;
  long ret;
  if (fd == FIO_CONSOLE_IN)
    {
      if (fileio_leftover.empty ())
	{
	  char chunk[16383];
	  ssize_t n = read (0, chunk, sizeof chunk);
	  if (n < 0)
	    {
	      fileio_return_errno (-1);
	      return;
	    }
	  fileio_leftover.assign (chunk, n);
	}
      long take = std::min ((long) fileio_leftover.size (), (long) count);
      data.assign (fileio_leftover.begin (), fileio_leftover.begin () + take);
      fileio_leftover.erase (0, take);
      ret = take;
    }
  else
    {
      data.resize (count);
      off_t before = lseek (fd, 0, SEEK_CUR);
      ret = read (fd, data.data (), count);
      if (ret < 0 && errno == EINTR && before >= 0)
	{
	  off_t after = lseek (fd, 0, SEEK_CUR);
	  if (after > before)
	    ret = after - before;
	}
      if (ret < 0)
	{
	  fileio_return_errno (-1);
	  return;
	}
    }
  if (ret > 0
      && target_memory_write ((CORE_ADDR) addr, data.data (), ret) != 0)
    {
      fileio_reply (-1, 14);
      return;
    }
  fileio_return_success (ret);
}

static void
fileio_func_write (const char *buf)
{
  LONGEST num, addr, count;
  if (fileio_extract_long (&buf, &num) != 0
      || fileio_extract_long (&buf, &addr) != 0
      || fileio_extract_long (&buf, &count) != 0 || count < 0
      || count > fileio_max_transfer)
    {
      fileio_ioerror ();
      return;
    }
  int fd = fileio_fd_map (num);
  if (fd == FIO_FREE)
    {
      fileio_badfd ();
      return;
    }
  std::vector<kez_byte> data (count);
  if (count > 0
      && target_memory_read ((CORE_ADDR) addr, data.data (), count) != 0)
    {
      fileio_ioerror ();
      return;
    }
  if (fd == FIO_CONSOLE_IN)
    {
      fileio_badfd ();
      return;
    }
  if (fd == FIO_CONSOLE_OUT)
    {
      struct ui_file *stream = num == 1 ? stdtarg_stream : stdtargerr_stream;
      /* An empty write writes nothing (and has no buffer).  */
      if (count > 0)
	{
	  stream_write (stream, (const char *) data.data (), (long) count);
	  stream_flush (stream);
	}
      fileio_return_success (count);
      return;
    }
  ssize_t ret = write (fd, data.data (), count);
  if (ret < 0)
    {
      if (errno == EACCES)
	errno = EBADF;
      fileio_return_errno (-1);
      return;
    }
  fileio_return_success (ret);
}

static void
fileio_func_lseek (const char *buf)
{
  LONGEST num, offset, whence;
  if (fileio_extract_long (&buf, &num) != 0
      || fileio_extract_long (&buf, &offset) != 0
      || fileio_extract_long (&buf, &whence) != 0)
    {
      fileio_ioerror ();
      return;
    }
  int fd = fileio_fd_map (num);
  if (fd == FIO_FREE)
    {
      fileio_badfd ();
      return;
    }
  if (fd == FIO_CONSOLE_IN || fd == FIO_CONSOLE_OUT)
    {
      fileio_error (29);
      return;
    }
  int hwhence;
  switch (whence)
    {
    case 0:
      hwhence = SEEK_SET;
      break;
    case 1:
      hwhence = SEEK_CUR;
      break;
    case 2:
      hwhence = SEEK_END;
      break;
    default:
      fileio_error (22);
      return;
    }
  off_t ret = lseek (fd, (off_t) offset, hwhence);
  if (ret < 0)
    fileio_return_errno (-1);
  else
    fileio_return_success ((int32_t) ret);
}

static void
fileio_func_rename (const char *buf)
{
  CORE_ADDR p1, p2;
  int l1, l2;
  std::string from, to;
  if (fileio_extract_ptr_w_len (&buf, &p1, &l1) != 0
      || fileio_extract_ptr_w_len (&buf, &p2, &l2) != 0
      || fileio_read_string (p1, l1, &from) != 0
      || fileio_read_string (p2, l2, &to) != 0)
    {
      fileio_ioerror ();
      return;
    }
  if (!fileio_files_gate ())
    return;
  struct stat st;
  if ((stat (from.c_str (), &st) == 0 && !S_ISREG (st.st_mode)
       && !S_ISDIR (st.st_mode))
      || (stat (to.c_str (), &st) == 0 && !S_ISREG (st.st_mode)
	  && !S_ISDIR (st.st_mode)))
    {
      fileio_error (13);
      return;
    }
  if (rename (from.c_str (), to.c_str ()) != 0)
    {
      if (errno == ENOTEMPTY)
	errno = EEXIST;
      fileio_return_errno (-1);
      return;
    }
  fileio_return_success (0);
}

static void
fileio_func_unlink (const char *buf)
{
  CORE_ADDR ptr;
  int length;
  std::string path;
  if (fileio_extract_ptr_w_len (&buf, &ptr, &length) != 0
      || fileio_read_string (ptr, length, &path) != 0)
    {
      fileio_ioerror ();
      return;
    }
  if (!fileio_files_gate ())
    return;
  struct stat st;
  if (stat (path.c_str (), &st) == 0 && !S_ISREG (st.st_mode)
      && !S_ISDIR (st.st_mode))
    {
      fileio_error (19);
      return;
    }
  if (unlink (path.c_str ()) != 0)
    fileio_return_errno (-1);
  else
    fileio_return_success (0);
}

static void
store_be (kez_byte *out, ULONGEST value, int size)
{
  for (int i = size - 1; i >= 0; i--)
    {
      out[i] = value & 0xff;
      value >>= 8;
    }
}

/* The 64-byte protocol stat record of ST.  */
static void
fileio_stat_convert (const struct stat *st, kez_byte rec[64])
{
  unsigned mode = st->st_mode & 0777;
  if (S_ISREG (st->st_mode))
    mode |= FILEIO_S_IFREG;
  else if (S_ISDIR (st->st_mode))
    mode |= FILEIO_S_IFDIR;
  else if (S_ISCHR (st->st_mode))
    mode |= FILEIO_S_IFCHR;
  memset (rec, 0, 64);
  store_be (rec + 0, st->st_dev, 4);
  store_be (rec + 4, st->st_ino, 4);
  store_be (rec + 8, mode, 4);
  store_be (rec + 12, st->st_nlink, 4);
  store_be (rec + 16, st->st_uid, 4);
  store_be (rec + 20, st->st_gid, 4);
  store_be (rec + 24, st->st_rdev, 4);
  store_be (rec + 28, st->st_size, 8);
  store_be (rec + 36, 512, 8);
  store_be (rec + 44, (st->st_size + 511) / 512, 8);
  store_be (rec + 52, st->st_atime, 4);
  store_be (rec + 56, st->st_mtime, 4);
  store_be (rec + 60, st->st_ctime, 4);
}

static void
fileio_write_stat (LONGEST addr, const struct stat *st, int device_zero)
{
  if (addr != 0)
    {
      kez_byte rec[64];
      fileio_stat_convert (st, rec);
      if (device_zero)
	store_be (rec, 0, 4);
      if (target_memory_write ((CORE_ADDR) addr, rec, sizeof rec) != 0)
	{
	  fileio_reply (-1, 14);
	  return;
	}
    }
  fileio_return_success (0);
}

static void
fileio_func_stat (const char *buf)
{
  CORE_ADDR ptr;
  int length;
  LONGEST addr;
  std::string path;
  if (fileio_extract_ptr_w_len (&buf, &ptr, &length) != 0
      || fileio_extract_long (&buf, &addr) != 0
      || fileio_read_string (ptr, length, &path) != 0)
    {
      fileio_ioerror ();
      return;
    }
  if (!fileio_files_gate ())
    return;
  struct stat st;
  if (stat (path.c_str (), &st) != 0)
    {
      fileio_return_errno (-1);
      return;
    }
  if (!S_ISREG (st.st_mode) && !S_ISDIR (st.st_mode))
    {
      fileio_error (13);
      return;
    }
  fileio_write_stat (addr, &st, 1);
}

static void
fileio_func_fstat (const char *buf)
{
  LONGEST num, addr;
  if (fileio_extract_long (&buf, &num) != 0
      || fileio_extract_long (&buf, &addr) != 0)
    {
      fileio_ioerror ();
      return;
    }
  int fd = fileio_fd_map (num);
  if (fd == FIO_FREE)
    {
      fileio_badfd ();
      return;
    }
  struct stat st;
  if (fd == FIO_CONSOLE_IN || fd == FIO_CONSOLE_OUT)
    {
      memset (&st, 0, sizeof st);
      st.st_dev = 1;
      st.st_mode = S_IFCHR | (fd == FIO_CONSOLE_IN ? 0400 : 0200);
      st.st_nlink = 1;
      struct timeval tv;
      time_t now = gettimeofday (&tv, nullptr) == 0 ? tv.tv_sec : 0;
      st.st_atime = st.st_mtime = st.st_ctime = now;
      fileio_write_stat (addr, &st, 0);
      return;
    }
  if (fstat (fd, &st) != 0)
    {
      fileio_return_errno (-1);
      return;
    }
  fileio_write_stat (addr, &st, 1);
}

static void
fileio_func_gettimeofday (const char *buf)
{
  LONGEST addr, tz;
  if (fileio_extract_long (&buf, &addr) != 0
      || fileio_extract_long (&buf, &tz) != 0)
    {
      fileio_ioerror ();
      return;
    }
  if (tz != 0)
    {
      fileio_error (22);
      return;
    }
  struct timeval tv;
  if (gettimeofday (&tv, nullptr) != 0)
    {
      fileio_return_errno (-1);
      return;
    }
  if (addr != 0)
    {
      kez_byte rec[12];
      store_be (rec, tv.tv_sec, 4);
      store_be (rec + 4, tv.tv_usec, 8);
      if (target_memory_write ((CORE_ADDR) addr, rec, sizeof rec) != 0)
	{
	  fileio_reply (-1, 14);
	  return;
	}
    }
  fileio_return_success (0);
}

static void
fileio_func_isatty (const char *buf)
{
  LONGEST num;
  if (fileio_extract_long (&buf, &num) != 0)
    {
      fileio_ioerror ();
      return;
    }
  int fd = fileio_fd_map (num);
  fileio_return_success (fd == FIO_CONSOLE_IN || fd == FIO_CONSOLE_OUT);
}

static void
fileio_func_system (const char *buf)
{
  CORE_ADDR ptr;
  int length;
  if (fileio_extract_ptr_w_len (&buf, &ptr, &length) != 0)
    {
      fileio_ioerror ();
      return;
    }
  std::string command;
  if (length != 0 && fileio_read_string (ptr, length, &command) != 0)
    {
      fileio_ioerror ();
      return;
    }
  if (!remote_fileio_system_allowed)
    {
      if (length != 0)
	fileio_error (1);
      else
	fileio_return_success (0);
      return;
    }
  int ret = system (length != 0 ? command.c_str () : nullptr);
  if (length == 0)
    fileio_return_success (ret);
  else if (ret == -1)
    fileio_return_errno (-1);
  else
    fileio_return_success (WEXITSTATUS (ret));
}

static const struct
{
  const char *name;
  void (*func) (const char *);
} fileio_functions[] = {
  { "open", fileio_func_open },
  { "close", fileio_func_close },
  { "read", fileio_func_read },
  { "write", fileio_func_write },
  { "lseek", fileio_func_lseek },
  { "rename", fileio_func_rename },
  { "unlink", fileio_func_unlink },
  { "stat", fileio_func_stat },
  { "fstat", fileio_func_fstat },
  { "gettimeofday", fileio_func_gettimeofday },
  { "isatty", fileio_func_isatty },
  { "system", fileio_func_system },
};

void
remote_fileio_request (const char *text, int ctrlc_pending)
{
  fileio_table_init ();
  if (ctrlc_pending)
    {
      fileio_ctrl_c = 1;
      fileio_reply (-1, 4);
      fileio_ctrl_c = 0;
      return;
    }
  fileio_ctrl_c = 0;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    std::string request (text + 1);
    size_t comma = request.find (',');
    std::string name = request.substr (0, comma);
    std::string args = comma == std::string::npos ? std::string ()
						  : request.substr (comma + 1);
    for (const auto &f : fileio_functions)
      if (name == f.name)
	{
	  f.func (args.c_str ());
	  return;
	}
    raise_error ("Unknown remote File-I/O request: %s", name.c_str ());
  });
  if (rec.reason == EXC_REASON_QUIT)
    fileio_reply (-1, 4);
  else if (rec.reason != 0)
    {
      exception_report (stderr_stream, rec);
      fileio_reply (-1, 88);
    }
}

/* ------------------------------------------------------------------ */
/* Settings.  */

static void
set_system_call_allowed (char *args, int)
{
  if (args != nullptr)
    {
      char *end;
      long value = strtol (args, &end, 10);
      if (*args != '\0' && *end == '\0' && isdigit ((unsigned char) *args))
	{
	  remote_fileio_system_allowed = value != 0;
	  return;
	}
    }
  raise_error ("Illegal argument for \"set remote system-call-allowed\" "
	       "command");
}

static void
show_system_call_allowed (char *args, int)
{
  if (args != nullptr && *args != '\0')
    raise_error ("Garbage after \"show remote system-call-allowed\" "
		 "command: `%s'",
		 args);
  stdout_printf ("Calling host system(3) call from target is %sallowed\n",
		 remote_fileio_system_allowed ? "" : "not ");
}

void
remote_fileio_initialize (void)
{
  install_cmd ("system-call-allowed", COMMAND_NONE, set_system_call_allowed,
	       "Set if the host system(3) call is allowed for the target.",
	       &remote_set_cmdlist);
  install_cmd ("system-call-allowed", COMMAND_NONE, show_system_call_allowed,
	       "Show if the host system(3) call is allowed for the target.",
	       &remote_show_cmdlist);
  install_setshow_boolean_cmd (
    "file-io", COMMAND_NONE, &remote_fileio_files_allowed,
    "Set whether the target's File-I/O requests may reach host files.",
    "Show whether the target's File-I/O requests may reach host files.",
    "When off (the default), the File-I/O requests that reach host files "
    "are refused\nwith EACCES.",
    nullptr, nullptr, &remote_set_cmdlist, &remote_show_cmdlist);
}
