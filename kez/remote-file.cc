/* Host files on the stub's side: the host-I/O requests ("vFile") and the
   "remote put", "remote get" and "remote delete" commands.  */
#include "defs.h"
#include "remote.h"
#include "remote-internal.h"
#include "common/remote-hex.h"
#include "cli/cli-decode.h"
#include "target.h"
#include "ui-file.h"
#include "utils.h"
#include "exceptions.h"
#include "kez_bfd.h"

#include <bfd.h>
#include <algorithm>
#include <climits>
#include <sys/stat.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

/* Send the host-I/O request in PACKET (LENGTH bytes); the result, with
   *REMOTE_ERRNO set; ATTACHMENT receives the binary attachment when the
   request expects one.  */
static int
remote_hostio_send_command (int which, const char *packet, int length,
			    int *remote_errno, std::string *attachment)
{
  *remote_errno = 0;
  if (remote_state.remote_desc == nullptr
      || packet_support_of (which) == PACKET_DISABLE)
    {
      *remote_errno = 88;
      return -1;
    }
  putpkt_counted (packet, length);
  int n = packet_receive (0);
  if (n < 0)
    {
      *remote_errno = 22;
      return -1;
    }
  char *buf = remote_buffer ();
  switch (packet_ok (buf, &remote_protocol_packets[which]))
    {
    case PACKET_ERROR:
      *remote_errno = 22;
      return -1;
    case PACKET_UNKNOWN:
      *remote_errno = 88;
      return -1;
    case PACKET_OK:
      break;
    }
  if (buf[0] != 'F')
    {
      *remote_errno = 22;
      return -1;
    }
  const char *p = buf + 1;
  int negative = 0;
  if (*p == '-')
    {
      negative = 1;
      p++;
    }
  if (!isxdigit ((unsigned char) *p))
    {
      *remote_errno = 22;
      return -1;
    }
  uint64_t value = 0;
  p = hex_number_parse (p, &value);
  long result = negative ? -(long) value : (long) value;
  int err = 0;
  if (*p == ',')
    {
      uint64_t e = 0;
      const char *q = hex_number_parse (p + 1, &e);
      if (q == p + 1)
	{
	  *remote_errno = 22;
	  return -1;
	}
      err = (int) e;
      p = q;
    }
  int has_attachment = *p == ';';
  if (*p != '\0' && !has_attachment)
    {
      *remote_errno = 22;
      return -1;
    }
  if ((attachment != nullptr) != has_attachment && result >= 0)
    {
      *remote_errno = 22;
      return -1;
    }
  if (has_attachment && attachment != nullptr)
    {
      long offset = p + 1 - buf;
      std::vector<kez_byte> out (n - offset + 1);
      int got
	= binary_unescape ((const kez_byte *) buf + offset, (int) (n - offset),
			   out.data (), (int) out.size ());
      attachment->assign ((const char *) out.data (), got);
    }
  *remote_errno = err;
  return (int) result;
}

static std::string
hex_of (const char *text)
{
  size_t n = strlen (text);
  std::vector<char> hex (2 * n + 1);
  bytes_to_hex ((const kez_byte *) text, hex.data (), (int) n);
  return std::string (hex.data ());
}

static void
hostio_room_check (const std::string &packet, long room)
{
  if ((long) packet.size () > room)
    raise_error ("Packet too long for target.");
}

int
remote_hostio_open (const char *filename, int flags, int mode,
		    int *remote_errno)
{
  std::string packet = "vFile:open:" + hex_of (filename)
		       + string_printf (",%x,%x", flags, mode);
  hostio_room_check (packet, get_remote_packet_size () - 1);
  return remote_hostio_send_command (PACKET_vFile_open, packet.data (),
				     (int) packet.size (), remote_errno,
				     nullptr);
}

int
remote_hostio_close (int fd, int *remote_errno)
{
  std::string packet = string_printf ("vFile:close:%x", fd);
  return remote_hostio_send_command (PACKET_vFile_close, packet.data (),
				     (int) packet.size (), remote_errno,
				     nullptr);
}

int
remote_hostio_pread (int fd, kez_byte *buf, int len, ULONGEST offset,
		     int *remote_errno)
{
  std::string packet = string_printf ("vFile:pread:%x,%x,%llx", fd, len,
				      (unsigned long long) offset);
  std::string data;
  int ret
    = remote_hostio_send_command (PACKET_vFile_pread, packet.data (),
				  (int) packet.size (), remote_errno, &data);
  if (ret < 0)
    return ret;
  if ((int) data.size () != ret)
    raise_error ("Read returned %d, but %d bytes.", ret, (int) data.size ());
  if (ret > len)
    raise_error ("Received too much data from the target.");
  memcpy (buf, data.data (), ret);
  return ret;
}

int
remote_hostio_pwrite (int fd, const kez_byte *buf, int len, ULONGEST offset,
		      int *remote_errno)
{
  std::string packet
    = string_printf ("vFile:pwrite:%x,%llx,", fd, (unsigned long long) offset);
  long room = get_remote_packet_size () - (long) packet.size ();
  if (room < 2)
    raise_error ("Packet too long for target.");
  std::vector<kez_byte> out (room);
  int consumed = 0;
  int out_len = binary_escape (buf, len, out.data (), &consumed, (int) room);
  packet.append ((const char *) out.data (), out_len);
  int ret
    = remote_hostio_send_command (PACKET_vFile_pwrite, packet.data (),
				  (int) packet.size (), remote_errno, nullptr);
  /* The stub cannot have written more than it was sent.  */
  if (ret > consumed)
    raise_error ("Remote write of %d bytes returned %d!", consumed, ret);
  return ret;
}

int
remote_hostio_unlink (const char *filename, int *remote_errno)
{
  std::string packet = "vFile:unlink:" + hex_of (filename);
  hostio_room_check (packet, get_remote_packet_size () - 1);
  return remote_hostio_send_command (PACKET_vFile_unlink, packet.data (),
				     (int) packet.size (), remote_errno,
				     nullptr);
}

char *
remote_hostio_readlink (const char *filename, int *remote_errno)
{
  std::string packet = "vFile:readlink:" + hex_of (filename);
  hostio_room_check (packet, get_remote_packet_size ());
  std::string data;
  int ret
    = remote_hostio_send_command (PACKET_vFile_readlink, packet.data (),
				  (int) packet.size (), remote_errno, &data);
  if (ret < 0)
    return nullptr;
  if ((int) data.size () != ret)
    raise_error ("Readlink returned %d, but %d bytes.", ret,
		 (int) data.size ());
  char *result = (char *) mem_alloc_checked (ret + 1);
  memcpy (result, data.data (), ret);
  result[ret] = '\0';
  return result;
}

/* The host-file operations of the remote targets.  */

static int
remote_fileio_open (struct target_vector *, const char *filename, int flags,
		    int mode, int *remote_errno)
{
  return remote_hostio_open (filename, flags, mode, remote_errno);
}

static int
remote_fileio_pwrite (struct target_vector *, int fd, const kez_byte *data,
		      int len, ULONGEST offset, int *remote_errno)
{
  return remote_hostio_pwrite (fd, data, len, offset, remote_errno);
}

static int
remote_fileio_pread (struct target_vector *, int fd, kez_byte *buf, int len,
		     ULONGEST offset, int *remote_errno)
{
  return remote_hostio_pread (fd, buf, len, offset, remote_errno);
}

static int
remote_fileio_close (struct target_vector *, int fd, int *remote_errno)
{
  return remote_hostio_close (fd, remote_errno);
}

static int
remote_fileio_unlink (struct target_vector *, const char *filename,
		      int *remote_errno)
{
  return remote_hostio_unlink (filename, remote_errno);
}

static char *
remote_fileio_readlink (struct target_vector *, const char *filename,
			int *remote_errno)
{
  return remote_hostio_readlink (filename, remote_errno);
}

void
remote_fileio_fill (struct target_vector *t)
{
  t->to_fileio_open = remote_fileio_open;
  t->to_fileio_pwrite = remote_fileio_pwrite;
  t->to_fileio_pread = remote_fileio_pread;
  t->to_fileio_close = remote_fileio_close;
  t->to_fileio_unlink = remote_fileio_unlink;
  t->to_fileio_readlink = remote_fileio_readlink;
}

[[noreturn]] static void
remote_hostio_error (int errnum)
{
  int host = remote_fileio_errno_to_host (errnum);
  if (host == -1)
    raise_error ("Unknown remote I/O error %d", errnum);
  raise_error ("Remote I/O error: %s", describe_errno (host));
}

static std::vector<std::string>
remote_file_arguments (const char *args, const char *what, size_t count,
		       const char *command)
{
  if (args == nullptr || *args == '\0')
    raise_error ("Argument required (%s).", what);
  char **argv = split_args_checked (args);
  std::vector<std::string> out;
  for (char **a = argv; a != nullptr && *a != nullptr; a++)
    out.push_back (*a);
  for (char **a = argv; a != nullptr && *a != nullptr; a++)
    mem_free (*a);
  mem_free (argv);
  if (out.size () != count)
    raise_error ("Invalid parameters to remote %s", command);
  if (remote_state.remote_desc == nullptr)
    raise_error ("command can only be used with remote target");
  return out;
}

static void
remote_put_command (char *args, int from_tty)
{
  std::vector<std::string> argv
    = remote_file_arguments (args, "file to put", 2, "put");
  int local = open (argv[0].c_str (), O_RDONLY | O_CLOEXEC);
  if (local < 0)
    raise_system_error (argv[0].c_str ());
  int remote_errno;
  int fd = remote_hostio_open (argv[1].c_str (), 0x601, 0700, &remote_errno);
  if (fd == -1)
    {
      close (local);
      remote_hostio_error (remote_errno);
    }
  int size = get_remote_packet_size ();
  std::vector<kez_byte> buffer (size);
  ULONGEST offset = 0;
  int pending = 0;
  int failed_errno = 0;
  std::string failure;
  while (1)
    {
      int eof = 0;
      if (pending < size)
	{
	  ssize_t n = read (local, buffer.data () + pending, size - pending);
	  if (n < 0)
	    {
	      failure = string_printf ("Error reading %s.", argv[0].c_str ());
	      break;
	    }
	  if (n == 0)
	    eof = 1;
	  pending += (int) n;
	}
      if (pending == 0 && eof)
	break;
      int written = remote_hostio_pwrite (fd, buffer.data (), pending, offset,
					  &remote_errno);
      if (written < 0)
	{
	  failed_errno = remote_errno;
	  break;
	}
      if (written == 0)
	{
	  failure
	    = string_printf ("Remote write of %d bytes returned 0!", pending);
	  break;
	}
      offset += written;
      memmove (buffer.data (), buffer.data () + written, pending - written);
      pending -= written;
    }
  close (local);
  if (!failure.empty () || failed_errno != 0)
    {
      int ignored;
      remote_hostio_close (fd, &ignored);
      if (failed_errno != 0)
	remote_hostio_error (failed_errno);
      raise_error ("%s", failure.c_str ());
    }
  if (remote_hostio_close (fd, &remote_errno) != 0)
    remote_hostio_error (remote_errno);
  if (from_tty)
    stdout_printf ("Successfully sent file \"%s\".\n", argv[0].c_str ());
}

static void
remote_get_command (char *args, int from_tty)
{
  std::vector<std::string> argv
    = remote_file_arguments (args, "file to get", 2, "get");
  int remote_errno;
  int fd = remote_hostio_open (argv[0].c_str (), 0, 0, &remote_errno);
  if (fd == -1)
    remote_hostio_error (remote_errno);
  int local
    = open (argv[1].c_str (), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (local < 0)
    {
      int saved = errno;
      int ignored;
      remote_hostio_close (fd, &ignored);
      errno = saved;
      raise_system_error (argv[1].c_str ());
    }
  int size = get_remote_packet_size ();
  std::vector<kez_byte> buffer (size);
  ULONGEST offset = 0;
  while (1)
    {
      int n = remote_hostio_pread (fd, buffer.data (), size, offset,
				   &remote_errno);
      if (n == 0)
	break;
      if (n < 0)
	{
	  int ignored;
	  close (local);
	  remote_hostio_close (fd, &ignored);
	  remote_hostio_error (remote_errno);
	}
      offset += n;
      if (write (local, buffer.data (), n) != n)
	{
	  int saved = errno;
	  int ignored;
	  close (local);
	  remote_hostio_close (fd, &ignored);
	  errno = saved;
	  raise_system_error (argv[1].c_str ());
	}
    }
  close (local);
  if (remote_hostio_close (fd, &remote_errno) != 0)
    remote_hostio_error (remote_errno);
  if (from_tty)
    stdout_printf ("Successfully fetched file \"%s\".\n", argv[0].c_str ());
}

static void
remote_delete_command (char *args, int from_tty)
{
  std::vector<std::string> argv
    = remote_file_arguments (args, "file to delete", 1, "delete");
  int remote_errno;
  if (remote_hostio_unlink (argv[0].c_str (), &remote_errno) != 0)
    remote_hostio_error (remote_errno);
  if (from_tty)
    stdout_printf ("Successfully deleted file \"%s\".\n", argv[0].c_str ());
}

static struct cmd_list_element *remote_cmdlist;

static void
remote_command (char *, int)
{
  print_cmd_help_list (remote_cmdlist, "remote ", COMMAND_NONE, stdout_stream);
}

void
remote_file_commands_initialize (void)
{
  install_prefix_cmd ("remote", COMMAND_FILES, remote_command,
		      "Manipulate files on the remote system\n"
		      "Transfer files to and from the remote target system.",
		      &remote_cmdlist, "remote ", 0, &top_commands);
  install_cmd ("put", COMMAND_FILES, remote_put_command,
	       "Copy a local file to the remote system.", &remote_cmdlist);
  install_cmd ("get", COMMAND_FILES, remote_get_command,
	       "Copy a remote file to the local system.", &remote_cmdlist);
  install_cmd ("delete", COMMAND_FILES, remote_delete_command,
	       "Delete a remote file.", &remote_cmdlist);
}

/* ------------------------------------------------------------------ */
/* Object files on the stub's side ("remote:" names).  */

static void
remote_bfd_set_errno (int remote_errno)
{
  int host = remote_fileio_errno_to_host (remote_errno);
  errno = host == -1 ? EIO : host;
  bfd_set_error (bfd_error_system_call);
}

static void *
remote_bfd_iovec_open (struct bfd *, void *open_closure)
{
  const char *name = (const char *) open_closure + strlen ("remote:");
  int remote_errno;
  int fd = remote_hostio_open (name, 0, 0, &remote_errno);
  if (fd == -1)
    {
      remote_bfd_set_errno (remote_errno);
      return nullptr;
    }
  return new int (fd);
}

static file_ptr
remote_bfd_iovec_pread (struct bfd *, void *stream, void *buf, file_ptr nbytes,
			file_ptr offset)
{
  int fd = *(int *) stream;
  file_ptr done = 0;
  while (done < nbytes)
    {
      int remote_errno;
      int chunk = (int) std::min<file_ptr> (nbytes - done, 1 << 20);
      int n = remote_hostio_pread (fd, (kez_byte *) buf + done, chunk,
				   offset + done, &remote_errno);
      if (n == 0)
	break;
      if (n < 0)
	{
	  remote_bfd_set_errno (remote_errno);
	  return -1;
	}
      done += n;
    }
  return done;
}

static int
remote_bfd_iovec_close (struct bfd *, void *stream)
{
  int *fd = (int *) stream;
  int ignored;
  /* The connection may be gone by now.  */
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR,
			[&] () { remote_hostio_close (*fd, &ignored); });
  delete fd;
  return 0;
}

static int
remote_bfd_iovec_stat (struct bfd *, void *, struct stat *sb)
{
  memset (sb, 0, sizeof *sb);
  sb->st_size = INT_MAX;
  return 0;
}

struct bfd *
open_remote_bfd (const char *name, const char *target)
{
  return kez_bfd_open_iovec (name, target, remote_bfd_iovec_open,
			     (void *) name, remote_bfd_iovec_pread,
			     remote_bfd_iovec_close, remote_bfd_iovec_stat);
}
