/* The serial-line layer, and the device kinds over this host's
   descriptors.  */
#include "serial.h"
#include "init.h"
#include "utils.h"
#include "ui-file.h"
#include "event-loop.h"
#include "quit.h"
#include "mingw-hdep.h"
#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"
#include "common/filestuff.h"
#include "common/kez_vecs.h"

#include <cctype>
#include <string>
#include <csignal>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

// Gives callers one way to open, read, write and close a port, a shell command or a network
// connection. A name or a descriptor becomes a serial_device tied to a table of operations, and
// traffic goes through that table, logged on the way. Open devices sit on one global list and
// share one log file. The kinds have to be registered before the first open, which
// _initialize_serial does. A closed device leaves the list at once but stays in memory until its
// last reference is dropped. The kinds built on descriptors share buffered reads and a write loop.
typedef const struct serial_device_ops *serial_ops_p;
DEF_VEC_P (serial_ops_p);

/* The registered kinds, in registration order.  */
static VEC (serial_ops_p) * serial_ops_list;

/* The open devices, newest first.  */
static struct serial_device *serial_list;

/* The remote log and the direction of the value logged last.  */
static struct ui_file *serial_logfp;
// Holds 'r', 'w' or 'c', or 0 when no log line is begun; a value of another direction then starts
// a new line.
static int serial_current_type;

// Only the setting is kept here: serial_set_baud_rate takes its rate from the caller. It is -1
// until the user sets one.
int serial_baud_rate = -1;
// Looked at when a device is opened by name, so changing it does not move a log that is already
// open.
char *serial_log_file;
unsigned int serial_debug;

static const char logbase_hex[] = "hex";
static const char logbase_octal[] = "octal";
static const char logbase_ascii[] = "ascii";
// The null entry ends the list for the enum setting.
static const char *const logbase_enums[]
  = { logbase_hex, logbase_octal, logbase_ascii, nullptr };
const char *serial_log_base = logbase_ascii;

/* The log format.  */

static void
serial_log_value (struct ui_file *stream, int direction, int ch, int timeout)
{
  // A run of values in one direction shares a line. Writing the bytes "hi" and then reading "+" in
  // ascii gives "w hi" on one line and "r +" on the next.
  if (direction != serial_current_type)
    {
      stream_printf (stream, "\n%c ", direction);
      serial_current_type = direction;
    }

  // The numeric bases need a space between values; in ascii the bytes stand side by side so that
  // text stays readable.
  if (strcmp (serial_log_base, logbase_ascii) != 0)
    stream_puts (" ", stream);

  // The special results are sorted out before the mask below, which would turn them into ordinary
  // byte values. Each returns, so none is printed a second time as a byte.
  switch (ch)
    {
    case SERIAL_TIMEOUT:
      stream_printf (stream, "<Timeout: %d seconds>", timeout);
      return;
    case SERIAL_ERROR:
      stream_printf (stream, "<Error: %s>", describe_errno (errno));
      return;
    case SERIAL_EOF:
      stream_puts ("<Eof>", stream);
      return;
    case SERIAL_BREAK:
      stream_puts ("<Break>", stream);
      return;
    default:
      break;
    }

  // Keeps the low eight bits, so a byte that arrived sign-extended, such as -1 when that is no
  // special code, prints as ff and not as a longer number.
  ch &= 0xff;
  if (strcmp (serial_log_base, logbase_hex) == 0)
    stream_printf (stream, "%02x", ch);
  else if (strcmp (serial_log_base, logbase_octal) == 0)
    stream_printf (stream, "%03o", ch);
  else
    switch (ch)
      {
      // The backslash is doubled because it also opens the escapes below; otherwise a logged
      // backslash could not be told from the start of one.
      case '\\':
	stream_puts ("\\\\", stream);
	break;
      case '\b':
	stream_puts ("\\b", stream);
	break;
      case '\f':
	stream_puts ("\\f", stream);
	break;
      case '\n':
	stream_puts ("\\n", stream);
	break;
      case '\r':
	stream_puts ("\\r", stream);
	break;
      case '\t':
	stream_puts ("\\t", stream);
	break;
      case '\v':
	stream_puts ("\\v", stream);
	break;
      default:
	// Other bytes print as themselves or as two hex digits: 0x41 gives A, and 0x07 gives \x07.
	if (isprint (ch))
	  stream_printf (stream, "%c", ch);
	else
	  stream_printf (stream, "\\x%02x", ch);
	break;
      }
}

void
serial_log_command_line (struct target_vector *, const char *cmd)
{
  if (serial_logfp == nullptr)
    return;
  // Marks the line as a command's, so the next value read or written begins a line of its own
  // instead of running on after the command text.
  serial_current_type = 'c';
  stream_puts ("\nc ", serial_logfp);
  stream_puts (cmd, serial_logfp);
  stream_flush (serial_logfp);
}

/* The registry of kinds.  */

void
serial_interface_add (const struct serial_device_ops *ops)
{
  VEC_safe_push (serial_ops_p, serial_ops_list, ops);
}

// The earliest registration wins when two kinds have the same name. The result is null when none
// matches.
const struct serial_device_ops *
serial_interface_find (const char *name)
{
  serial_ops_p ops;
  for (unsigned ix = 0; VEC_iterate (serial_ops_p, serial_ops_list, ix, ops);
       ix++)
    if (strcmp (name, ops->name) == 0)
      return ops;
  return nullptr;
}

/* Opening and closing.  */

static struct serial_device *
serial_device_new (const struct serial_device_ops *ops)
{
  // The memory is zeroed, and serial_adopt_fd_with_kind relies on that: it sets no debug flag and
  // no async handler, so these start out as off.
  struct serial_device *dev
    = (struct serial_device *) mem_zalloc_checked (sizeof *dev);
  dev->ops = ops;
  dev->state = nullptr;
  dev->bufcnt = 0;
  // A non-null bufp is also what marks the device as open, see serial_is_still_open.
  dev->bufp = dev->buf;
  dev->error_fd = -1;
  dev->fd = -1;
  // This first reference belongs to the opener and is dropped by the close.
  dev->refcnt = 1;
  return dev;
}

// Returns null when the kind is not registered or its open fails, but raises an error when the log
// file cannot be created.
struct serial_device *
serial_open_by_name (const char *name)
{
  const struct serial_device_ops *ops;
  const char *open_name = name;

  // The order of the tests matters. A command such as "|ssh host:1" holds a colon but has to reach
  // the pipe kind, so the bar is tested before the colon. "localhost:2345" then goes to tcp, and a
  // name that fits nothing else, such as "/dev/ttyS0", to hardwire.
  if (strcmp (name, "pc") == 0)
    ops = serial_interface_find ("pc");
  else if (strncmp (name, "lpt", 3) == 0)
    ops = serial_interface_find ("parallel");
  else if (*name == '|')
    {
      ops = serial_interface_find ("pipe");
      // The command starts after the bar and any blanks: "| cat" opens "cat".
      open_name = name + 1;
      while (*open_name == ' ' || *open_name == '\t')
	open_name++;
    }
  else if (strchr (name, ':') != nullptr)
    ops = serial_interface_find ("tcp");
  else
    ops = serial_interface_find ("hardwire");

  if (ops == nullptr)
    return nullptr;

  struct serial_device *dev = serial_device_new (ops);
  if (ops->open (dev, open_name) != 0)
    {
      // The device is not on the list and has no other reference yet, so plain freeing is enough.
      mem_free (dev);
      return nullptr;
    }

  // The name is kept as the user gave it, with the bar of a pipe still in front.
  dev->name = mem_strdup (name);
  dev->next = serial_list;
  dev->debug_p = 0;
  dev->async_state = 0;
  dev->async_context = nullptr;
  dev->async_handler = nullptr;
  // Linked only after the open succeeded, so the list holds no half-made devices from this path.
  serial_list = dev;

  if (serial_log_file != nullptr)
    {
      // Mode "w" empties an existing file, so each open by name starts the recording afresh.
      serial_logfp = stream_open_file (serial_log_file, "w");
      if (serial_logfp == nullptr)
	{
	  /* Do not leave the device open behind the error.  */
	  int saved_errno = errno;
	  serial_close_device (dev);
	  errno = saved_errno;
	  raise_system_error (serial_log_file);
	}
    }
  return dev;
}

// Wraps a descriptor that is already open. With null OPS the terminal kind is taken, or hardwire
// if that is not registered; null is returned when neither is.
struct serial_device *
serial_adopt_fd_with_kind (int fd, const struct serial_device_ops *ops)
{
  if (ops == nullptr)
    {
      ops = serial_interface_find ("terminal");
      if (ops == nullptr)
	ops = serial_interface_find ("hardwire");
      if (ops == nullptr)
	return nullptr;
    }

  struct serial_device *dev = serial_device_new (ops);
  dev->name = nullptr;
  dev->next = serial_list;
  serial_list = dev;
  // A kind may take over the descriptor in its own way; without such a function it is simply
  // stored.
  if (ops->adopt_fd != nullptr)
    ops->adopt_fd (dev, fd);
  else
    dev->fd = fd;
  return dev;
}

struct serial_device *
serial_adopt_fd (int fd)
{
  return serial_adopt_fd_with_kind (fd, nullptr);
}

// Returns 0, or -1 with errno set: ENOSYS when the pipe kind is not registered, otherwise what the
// failed creation left.
int
serial_pipe_pair (struct serial_device *pair[2])
{
  const struct serial_device_ops *ops = serial_interface_find ("pipe");
  if (ops == nullptr)
    {
      errno = ENOSYS;
      return -1;
    }
  int fds[2];
  if (os_pipe_create (fds) == -1)
    return -1;
  // Neither device gets a state, as pipe_open did not run for it. pipe_close and
  // serial_command_end_describe take that null state to mean that there is no command to wait for.
  pair[0] = serial_adopt_fd_with_kind (fds[0], ops);
  pair[1] = serial_adopt_fd_with_kind (fds[1], ops);
  return 0;
}

// Searches open devices only, newest first, since closing takes a device off the list.
struct serial_device *
serial_for_fd (int fd)
{
  for (struct serial_device *dev = serial_list; dev != nullptr;
       dev = dev->next)
    if (dev->fd == fd)
      return dev;
  return nullptr;
}

// Ends the log, detaches the handler, closes the descriptor if REALLY_CLOSE is set, then unlinks
// the device and drops the opener's reference.
static void
do_serial_close (struct serial_device *dev, int really_close)
{
  if (serial_logfp != nullptr)
    {
      stream_puts ("\nEnd of log\n", serial_logfp);
      // Back to 0, so that the first value of a later log starts with its direction letter.
      serial_current_type = 0;
      stream_delete (serial_logfp);
      serial_logfp = nullptr;
    }

  // This has to come before the kind's close: fd_async_mode removes the event handler by dev->fd,
  // which fd_close sets to -1.
  if (dev->async_handler != nullptr)
    serial_set_async_handler (dev, nullptr, nullptr);

  if (really_close)
    dev->ops->close (dev);

  mem_free (dev->name);
  dev->name = nullptr;
  // Tells anyone still holding a reference that the device is closed. The memory itself may live
  // on past this call.
  dev->bufp = nullptr;

  // P points at the link and not at the device, so removing the head needs no special case.
  for (struct serial_device **p = &serial_list; *p != nullptr; p = &(*p)->next)
    if (*p == dev)
      {
	*p = dev->next;
	break;
      }
  // May free DEV, so it has to be the last use of it here.
  serial_release (dev);
}

void
serial_close_device (struct serial_device *dev)
{
  do_serial_close (dev, 1);
}

// For a caller that goes on using the descriptor: all of the closing is done except the kind's own
// close function.
void
serial_close_keep_fd (struct serial_device *dev)
{
  do_serial_close (dev, 0);
}

// Needed by code that calls out while it uses DEV, if the callee might close it. Afterwards
// serial_is_still_open tells whether that happened, and serial_release gives the reference back.
void
serial_add_ref (struct serial_device *dev)
{
  dev->refcnt++;
}

// Frees only the memory. The descriptor and the name are dealt with by the close, which has to
// come before the last release.
void
serial_release (struct serial_device *dev)
{
  if (--dev->refcnt == 0)
    mem_free (dev);
}

// DEV has to be kept alive by a reference, because the answer is read from the device itself.
int
serial_is_still_open (struct serial_device *dev)
{
  return dev->bufp != nullptr;
}

/* Traffic.  */

int
serial_debug_enabled (struct serial_device *dev)
{
  // Either the device's own flag or the global setting turns the trace on.
  return dev->debug_p || serial_debug;
}

void
serial_debug_set (struct serial_device *dev, int debug_p)
{
  dev->debug_p = debug_p;
}

// Returns a byte or one of the special results, and logs whichever it was, so a timeout shows up
// in the recording too. TIMEOUT is in seconds.
int
serial_read_char (struct serial_device *dev, int timeout)
{
  int ch = dev->ops->read_char (dev, timeout);
  if (serial_logfp != nullptr)
    {
      serial_log_value (serial_logfp, 'r', ch, timeout);
      stream_flush (serial_logfp);
    }
  if (serial_debug_enabled (dev))
    {
      stream_puts ("[", stdlog_stream);
      serial_log_value (stdlog_stream, 'r', ch, timeout);
      stream_puts ("]", stdlog_stream);
      stream_flush (stdlog_stream);
    }
  return ch;
}

// Logs the bytes before sending them, so the log shows what was attempted even if the write then
// fails. The result is the kind's own: fd_write gives 0 for success and 1 for failure.
int
serial_write_bytes (struct serial_device *dev, const void *buf, size_t count)
{
  const unsigned char *bytes = (const unsigned char *) buf;
  if (serial_logfp != nullptr)
    {
      for (size_t c = 0; c < count; c++)
	serial_log_value (serial_logfp, 'w', bytes[c], 0);
      stream_flush (serial_logfp);
    }
  if (serial_debug_enabled (dev))
    {
      for (size_t c = 0; c < count; c++)
	{
	  stream_puts ("[", stdlog_stream);
	  serial_log_value (stdlog_stream, 'w', bytes[c], 0);
	  stream_puts ("]", stdlog_stream);
	}
      stream_flush (stdlog_stream);
    }
  return dev->ops->write (dev, buf, count);
}

void
serial_write_formatted (struct serial_device *dev, const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  char *text = format_to_new_string_va (fmt, ap);
  va_end (ap);
  // The cleanup owns the text from here, so it is also released if the write leaves by an error.
  struct cleanup *mark = cleanup_push_xfree (text);
  // The length comes from strlen, so a zero byte produced by the format would end what is sent.
  serial_write_bytes (dev, text, strlen (text));
  cleanup_run_to (mark);
}

/* Forwarders.  */

int
serial_output_flush (struct serial_device *dev)
{
  return dev->ops->flush_output (dev);
}

int
serial_flush_input (struct serial_device *dev)
{
  return dev->ops->flush_input (dev);
}

// The break gets an entry of its own in the log. For tcp the bytes that stand for it follow as
// well, because tcp_send_break goes through serial_write_bytes.
int
serial_break_send (struct serial_device *dev)
{
  if (serial_logfp != nullptr)
    serial_log_value (serial_logfp, 'w', SERIAL_BREAK, 0);
  return dev->ops->send_break (dev);
}

void
serial_raw_mode (struct serial_device *dev)
{
  dev->ops->raw_mode (dev);
}

// The terminal-state calls accept a null device and then do nothing, so a caller without a console
// needs no test of its own.
serial_ttystate
serial_tty_state_get (struct serial_device *dev)
{
  if (dev == nullptr)
    return nullptr;
  return dev->ops->tty_state_get (dev);
}

serial_ttystate
serial_tty_state_copy (struct serial_device *dev, serial_ttystate state)
{
  if (dev == nullptr)
    return nullptr;
  return dev->ops->tty_state_copy (dev, state);
}

int
serial_tty_state_set (struct serial_device *dev, serial_ttystate state)
{
  if (dev == nullptr)
    return 0;
  return dev->ops->tty_state_set (dev, state);
}

void
serial_tty_state_print (struct serial_device *dev, serial_ttystate state,
			struct ui_file *stream)
{
  if (dev == nullptr)
    return;
  dev->ops->tty_state_print (dev, state, stream);
}

int
serial_tty_state_set_noflush (struct serial_device *dev,
			      serial_ttystate new_state,
			      serial_ttystate old_state)
{
  if (dev == nullptr)
    return 0;
  return dev->ops->tty_state_set_noflush (dev, new_state, old_state);
}

// States are single blocks from the checked allocator, as the hardwire functions make them. A kind
// whose state holds further pointers would not fit this call, which is not given the device.
void
serial_tty_state_free (serial_ttystate state)
{
  mem_free (state);
}

int
serial_set_baud_rate (struct serial_device *dev, int rate)
{
  return dev->ops->set_baud_rate (dev, rate);
}

int
serial_set_stop_bits (struct serial_device *dev, int num)
{
  return dev->ops->set_stop_bits (dev, num);
}

int
serial_output_drain (struct serial_device *dev)
{
  return dev->ops->drain_output (dev);
}

int
serial_supports_async (struct serial_device *dev)
{
  return dev->ops->async_mode != nullptr;
}

// A handler can be stored on a kind that has no async support. Such a device still counts as not
// async, since no event will call the handler.
int
serial_is_async (struct serial_device *dev)
{
  return serial_supports_async (dev) && dev->async_handler != nullptr;
}

void
serial_set_async_handler (struct serial_device *dev,
			  serial_event_ftype *handler, void *context)
{
  // Only going from no handler to some handler, or back, reaches the event loop. Replacing one
  // handler by another leaves the registration alone, as fd_async_ready looks the handler up at
  // each event.
  int changed = (dev->async_handler != nullptr) != (handler != nullptr);
  // Stored before the mode is switched on, so the handler is in place when the first event comes.
  dev->async_handler = handler;
  dev->async_context = context;
  if (changed && serial_supports_async (dev))
    dev->ops->async_mode (dev, handler != nullptr);
}

void
serial_wait_handle (struct serial_device *dev, void **read, void **except)
{
  if (dev->ops->wait_handle != nullptr)
    dev->ops->wait_handle (dev, read, except);
  else
    {
      /* The descriptor itself stands for its handle here.  */
      *read = (void *) (intptr_t) dev->fd;
      if (except != nullptr)
	*except = nullptr;
    }
}

// Pairs with serial_wait_handle. A kind without this function has nothing to undo.
void
serial_wait_handle_done (struct serial_device *dev)
{
  if (dev->ops->wait_handle_done != nullptr)
    dev->ops->wait_handle_done (dev);
}

/* The device kinds over this host's descriptors.  They share one
   buffered reader: bytes come from the descriptor into the device's
   receive buffer.  */

static int
fd_raw_read (struct serial_device *dev, size_t count)
{
  if (count > sizeof dev->buf)
    count = sizeof dev->buf;
  ssize_t n;
  do
    n = read (dev->fd, dev->buf, count);
  while (n < 0 && errno == EINTR);
  return (int) n;
}

// May write fewer bytes than asked; fd_write deals with the rest.
static int
fd_raw_write (struct serial_device *dev, const void *buf, size_t count)
{
  ssize_t n;
  do
    n = write (dev->fd, buf, count);
  while (n < 0 && errno == EINTR);
  return (int) n;
}

// Asks about the descriptor given, not the device's own. A descriptor that cannot answer counts as
// having nothing waiting.
static int
fd_bytes_available (struct serial_device *, int fd)
{
  int n = 0;
  if (ioctl (fd, FIONREAD, &n) != 0)
    return 0;
  return n;
}

// Serves a byte from the buffer if there is one, and otherwise waits for the descriptor and
// refills the buffer with whatever one read brings.
static int
fd_read_char (struct serial_device *dev, int timeout)
{
  if (dev->bufcnt > 0)
    {
      dev->bufcnt--;
      return *dev->bufp++;
    }
  // A negative count is a special result that stays: it is returned again by each call, and
  // fd_flush_input leaves it in place.
  if (dev->bufcnt < 0)
    return dev->bufcnt;

  struct pollfd pfd = { dev->fd, POLLIN, 0 };
  int ready;
  // A negative timeout waits without limit, 0 only looks, and 2 becomes 2000 milliseconds. An
  // interrupting signal starts the wait again with the full time.
  do
    ready = poll (&pfd, 1, timeout < 0 ? -1 : timeout * 1000);
  while (ready < 0 && errno == EINTR);
  if (ready < 0)
    return SERIAL_ERROR;
  if (ready == 0)
    return SERIAL_TIMEOUT;

  // Goes through the table so that a kind can supply its own read. Since poll reported the
  // descriptor as ready, 0 bytes here means end of input and not an idle line.
  int n = dev->ops->raw_read (dev, sizeof dev->buf);
  if (n < 0)
    return SERIAL_ERROR;
  if (n == 0)
    return SERIAL_EOF;
  // The first byte is handed out right away. A read of 3 bytes returns byte 0, leaves bufcnt at 2
  // and bufp at byte 1, and the next two calls need no system call.
  dev->bufcnt = n - 1;
  dev->bufp = dev->buf;
  return *dev->bufp++;
}

// Repeats until all bytes are out. If 6 of 10 are taken at first, the next round offers the 4 that
// start at p + 6. Returns 1 on an error, even when part of the data was already sent.
static int
fd_write (struct serial_device *dev, const void *buf, size_t count)
{
  const char *p = (const char *) buf;
  while (count > 0)
    {
      int n = dev->ops->raw_write (dev, p, count);
      if (n < 0)
	return 1;
      p += n;
      count -= n;
    }
  return 0;
}

static void
fd_close (struct serial_device *dev)
{
  if (dev->fd >= 0)
    close (dev->fd);
  // Keeps a second close from reaching a descriptor number that may since have been given to
  // another file.
  dev->fd = -1;
}

// Stands in the tables for operations with nothing to do on a pipe or socket, and reports success
// so that callers need not know the kind.
static int
fd_noop (struct serial_device *)
{
  return 0;
}

static void
fd_raw_mode_noop (struct serial_device *)
{
}

// Pipes and sockets have no terminal state. Null stands for that, and the matching set functions
// accept it and report success.
static serial_ttystate
fd_no_tty_state (struct serial_device *)
{
  return nullptr;
}

static serial_ttystate
fd_no_tty_state_copy (struct serial_device *, serial_ttystate)
{
  return nullptr;
}

static int
fd_no_tty_state_set (struct serial_device *, serial_ttystate)
{
  return 0;
}

static void
fd_no_tty_state_print (struct serial_device *, serial_ttystate,
		       struct ui_file *)
{
}

static int
fd_no_tty_state_set_noflush (struct serial_device *, serial_ttystate,
			     serial_ttystate)
{
  return 0;
}

// Reports success without acting, so a caller may set a rate without first asking what kind of
// device it has.
static int
fd_no_baud_rate (struct serial_device *, int)
{
  return 0;
}

static int
fd_no_stop_bits (struct serial_device *, int)
{
  return 0;
}

// Drops only what was already read into the device; bytes still waiting in the kernel are
// untouched.
static int
fd_flush_input (struct serial_device *dev)
{
  if (dev->bufcnt >= 0)
    {
      dev->bufcnt = 0;
      dev->bufp = dev->buf;
    }
  return 0;
}

// The handler is looked up at the time of the event, so a replaced handler or context takes effect
// at once.
static void
fd_async_ready (int, void *context)
{
  struct serial_device *dev = (struct serial_device *) context;
  if (dev->async_handler != nullptr)
    dev->async_handler (dev, dev->async_context);
}

// The registration is keyed by dev->fd, which therefore has to stay the same between switching on
// and switching off.
static void
fd_async_mode (struct serial_device *dev, int on)
{
  if (on)
    file_handler_add (dev->fd, fd_async_ready, dev);
  else
    file_handler_delete (dev->fd);
}

/* "hardwire": serial ports and terminals through termios.  */

static int
hardwire_open (struct serial_device *dev, const char *name)
{
  // O_NOCTTY keeps the port from becoming the debugger's controlling terminal, through which a
  // hangup on the line could send it signals.
  dev->fd = open_cloexec (name, O_RDWR | O_NOCTTY);
  return dev->fd < 0 ? -1 : 0;
}

// Returns an allocated copy for the caller to release with serial_tty_state_free, or null if the
// descriptor is not a terminal, for example when standard input is a file.
static serial_ttystate
hardwire_tty_state_get (struct serial_device *dev)
{
  struct termios t;
  if (tcgetattr (dev->fd, &t) != 0)
    return nullptr;
  struct termios *copy
    = (struct termios *) mem_alloc_checked (sizeof (struct termios));
  *copy = t;
  return copy;
}

static serial_ttystate
hardwire_tty_state_copy (struct serial_device *, serial_ttystate state)
{
  if (state == nullptr)
    return nullptr;
  struct termios *copy
    = (struct termios *) mem_alloc_checked (sizeof (struct termios));
  *copy = *(struct termios *) state;
  return copy;
}

// TCSAFLUSH lets pending output finish and throws away unread input before the change. A null
// state, as the get returns for a file, is accepted and changes nothing.
static int
hardwire_tty_state_set (struct serial_device *dev, serial_ttystate state)
{
  if (state == nullptr)
    return 0;
  return tcsetattr (dev->fd, TCSAFLUSH, (struct termios *) state);
}

// TCSADRAIN also waits for the output but keeps unread input, so keys typed ahead survive the
// switch.
static int
hardwire_tty_state_set_noflush (struct serial_device *dev,
				serial_ttystate new_state, serial_ttystate)
{
  if (new_state == nullptr)
    return 0;
  return tcsetattr (dev->fd, TCSADRAIN, (struct termios *) new_state);
}

static void
hardwire_tty_state_print (struct serial_device *, serial_ttystate state,
			  struct ui_file *stream)
{
  if (state == nullptr)
    return;
  struct termios *t = (struct termios *) state;
  stream_printf_paged (stream, "c_iflag = 0x%x, c_oflag = 0x%x,\n",
		       (unsigned) t->c_iflag, (unsigned) t->c_oflag);
  stream_printf_paged (stream,
		       "c_cflag = 0x%x, c_lflag = 0x%x, "
		       "c_line = 0x%x.\n",
		       (unsigned) t->c_cflag, (unsigned) t->c_lflag,
		       (unsigned) t->c_line);
  stream_printf_paged (stream, "c_cc: ");
  for (int i = 0; i < NCCS; i++)
    stream_printf_paged (stream, "0x%x ", (unsigned) t->c_cc[i]);
  stream_printf_paged (stream, "\n");
}

// Does nothing on a descriptor that is not a terminal.
static void
hardwire_raw_mode (struct serial_device *dev)
{
  struct termios t;
  if (tcgetattr (dev->fd, &t) != 0)
    return;
  cfmakeraw (&t);
  // Makes the port ignore the modem control lines, so a cable without a carrier signal works.
  t.c_cflag |= CLOCAL;
  tcsetattr (dev->fd, TCSANOW, &t);
}

// A descriptor that is not a terminal has no such queue. It counts as flushed, where tcflush would
// fail.
static int
hardwire_flush_output (struct serial_device *dev)
{
  return isatty (dev->fd) ? tcflush (dev->fd, TCOFLUSH) : 0;
}

static int
hardwire_flush_input (struct serial_device *dev)
{
  // Both places have to be emptied: the device's buffer holds bytes already read, and the kernel's
  // queue those that are not.
  fd_flush_input (dev);
  return isatty (dev->fd) ? tcflush (dev->fd, TCIFLUSH) : 0;
}

static int
hardwire_send_break (struct serial_device *dev)
{
  // A duration of 0 asks for the system's standard length of break.
  return tcsendbreak (dev->fd, 0);
}

static int
hardwire_drain_output (struct serial_device *dev)
{
  return isatty (dev->fd) ? tcdrain (dev->fd) : 0;
}

// termios takes codes, which need not equal the rates, so only listed rates are possible. 9600
// gives B9600, while 14400 is not in the table and gives (speed_t) -1.
static speed_t
rate_to_speed (int rate)
{
  static const struct
  {
    int rate;
    speed_t code;
  } rates[] = {
    { 50, B50 },	 { 75, B75 },	      { 110, B110 },
    { 134, B134 },	 { 150, B150 },	      { 200, B200 },
    { 300, B300 },	 { 600, B600 },	      { 1200, B1200 },
    { 1800, B1800 },	 { 2400, B2400 },     { 4800, B4800 },
    { 9600, B9600 },	 { 19200, B19200 },   { 38400, B38400 },
    { 57600, B57600 },	 { 115200, B115200 }, { 230400, B230400 },
    { 460800, B460800 },
  };
  for (const auto &r : rates)
    if (r.rate == rate)
      return r.code;
  return (speed_t) -1;
}

static int
hardwire_set_baud_rate (struct serial_device *dev, int rate)
{
  speed_t speed = rate_to_speed (rate);
  // The cast is needed on this side too, as speed_t is unsigned. An unknown rate stops here,
  // before the port is touched.
  if (speed == (speed_t) -1)
    {
      errno = EINVAL;
      return -1;
    }
  struct termios t;
  if (tcgetattr (dev->fd, &t) != 0)
    return -1;
  // Input and output run at the same speed.
  cfsetispeed (&t, speed);
  cfsetospeed (&t, speed);
  return tcsetattr (dev->fd, TCSANOW, &t);
}

static int
hardwire_set_stop_bits (struct serial_device *dev, int num)
{
  struct termios t;
  if (tcgetattr (dev->fd, &t) != 0)
    return -1;
  // CSTOPB means two stop bits, so 1 clears it and another number, such as 2, sets it.
  if (num == 1)
    t.c_cflag &= ~CSTOPB;
  else
    t.c_cflag |= CSTOPB;
  return tcsetattr (dev->fd, TCSANOW, &t);
}

// The entries go by position, so they have to follow the order of the members in
// serial_device_ops, here and in the tables below.
const struct serial_device_ops hardwire_ops = {
  "hardwire",
  hardwire_open,
  fd_close,
  nullptr,
  fd_read_char,
  fd_write,
  hardwire_flush_output,
  hardwire_flush_input,
  hardwire_send_break,
  hardwire_raw_mode,
  hardwire_tty_state_get,
  hardwire_tty_state_copy,
  hardwire_tty_state_set,
  hardwire_tty_state_print,
  hardwire_tty_state_set_noflush,
  hardwire_set_baud_rate,
  hardwire_set_stop_bits,
  hardwire_drain_output,
  fd_async_mode,
  fd_raw_read,
  fd_raw_write,
  fd_bytes_available,
  nullptr,
  nullptr,
};

/* "terminal": the debugger's own console (or the file or pipe given as
   its standard input), adopted by descriptor.  Only its terminal state is
   used through the device; closing the device leaves the descriptor to its
   owner.  */

static void
terminal_close (struct serial_device *dev)
{
  dev->fd = -1;
}

// The forwarders call most entries without a test, so a device of this kind must not be read,
// written, flushed or put in raw mode through them. The null async entry makes
// serial_supports_async answer no.
const struct serial_device_ops terminal_ops = {
  "terminal",
  nullptr,
  terminal_close,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  hardwire_tty_state_get,
  hardwire_tty_state_copy,
  hardwire_tty_state_set,
  hardwire_tty_state_print,
  hardwire_tty_state_set_noflush,
  nullptr,
  nullptr,
  fd_noop,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
};

/* "pipe": a command run by the shell, its standard input and output
   connected to the device.  */

struct pipe_state
{
  // The shell that runs the command. Once it has been waited for, the number may belong to another
  // process.
  pid_t pid;
  /* The command's wait status, once it was collected.  */
  bool ended;
  // Meaningful only when ended is set.
  int status;
};

// Starts the command with one end of a socket pair and keeps the other. Returns 0, or -1 with
// nothing left open or running.
static int
pipe_open (struct serial_device *dev, const char *command)
{
  int fds[2];
  if (kez_socketpair_cloexec (AF_UNIX, SOCK_STREAM, 0, fds) < 0)
    return -1;
  /* The command's errors come after what was printed before it.  */
  output_streams_flush ();
  pid_t pid = fork ();
  if (pid < 0)
    {
      close (fds[0]);
      close (fds[1]);
      return -1;
    }
  if (pid == 0)
    {
      /* The child: the socket is its standard input and output.  */
      dup2 (fds[1], 0);
      // The copies made by dup2 stay open across the exec, while the original ends are closed by
      // their close-on-exec flag. The command thus holds no second copy of the debugger's end,
      // which would hide the end of input from it.
      dup2 (fds[1], 1);
      // An ignored signal stays ignored across exec, so an interrupt typed at the debugger does
      // not end the command.
      signal (SIGINT, SIG_IGN);
      execl ("/bin/sh", "sh", "-c", command, (char *) nullptr);
      // Reached only if the shell cannot be run. _exit skips the exit handlers and stream buffers
      // copied from the parent, which would otherwise be run and written twice.
      _exit (127);
    }
  // The parent has to give up the child's end, or it would not see end of file when the command
  // exits.
  close (fds[1]);
  struct pipe_state *state
    = (struct pipe_state *) mem_zalloc_checked (sizeof *state);
  state->pid = pid;
  dev->state = state;
  dev->fd = fds[0];
  return 0;
}

/* Collect the end of the command of STATE, waiting for it at most half
   a second; whether it ended.  */
static bool
pipe_command_collect (struct pipe_state *state)
{
  // Fifty looks with 10 milliseconds between them make the half second. An end that is already
  // recorded skips the loop, so a collected process is not waited for again.
  for (int i = 0; i < 50 && !state->ended; i++)
    {
      pid_t r = waitpid (state->pid, &state->status, WNOHANG);
      if (r != 0)
	state->ended = true;
      else
	usleep (10000);
    }
  return state->ended;
}

static void
pipe_close (struct serial_device *dev)
{
  // Closed first, because the end of its input is what tells the command to finish.
  fd_close (dev);
  struct pipe_state *state = (struct pipe_state *) dev->state;
  if (state == nullptr)
    return;
  /* The child normally ends when its input closes; wait a moment for
     that, then stop it.  */
  if (!pipe_command_collect (state))
    {
      int status;
      kill (state->pid, SIGTERM);
      // Waits without WNOHANG, so the stopped child is collected and does not remain as a zombie.
      waitpid (state->pid, &status, 0);
    }
  mem_free (state);
  dev->state = nullptr;
}

/* A write to a socket whose peer (the pipe's command, the remote host)
   has closed its end: that is an error of the write, not a signal that
   ends the debugger.  */
static int
socket_raw_write (struct serial_device *dev, const void *buf, size_t count)
{
  ssize_t n;
  do
    n = send (dev->fd, buf, count, MSG_NOSIGNAL);
  while (n < 0 && errno == EINTR);
  return (int) n;
}

/* The same for the command's socket; the two ends of a pair made by
   serial_pipe_pair are a pipe of the system's.  */
static int
pipe_raw_write (struct serial_device *dev, const void *buf, size_t count)
{
  // Tries the socket call first and falls back to write for a pipe. ENOTSOCK means that nothing
  // was sent, so no byte goes out twice.
  int n = socket_raw_write (dev, buf, count);
  if (n < 0 && errno == ENOTSOCK)
    return fd_raw_write (dev, buf, count);
  return n;
}

static int
pipe_send_break (struct serial_device *)
{
  return 0;
}

const struct serial_device_ops pipe_ops = {
  "pipe",
  pipe_open,
  pipe_close,
  nullptr,
  fd_read_char,
  fd_write,
  fd_noop,
  fd_flush_input,
  pipe_send_break,
  fd_raw_mode_noop,
  fd_no_tty_state,
  fd_no_tty_state_copy,
  fd_no_tty_state_set,
  fd_no_tty_state_print,
  fd_no_tty_state_set_noflush,
  fd_no_baud_rate,
  fd_no_stop_bits,
  fd_noop,
  fd_async_mode,
  fd_raw_read,
  pipe_raw_write,
  fd_bytes_available,
  nullptr,
  nullptr,
};

// Says how a pipe's command ended, for example "exited with status 127" when the shell could not
// be run. The text is empty for other kinds, for a pair from serial_pipe_pair, and when the
// command still runs after the half-second wait. The status stays in the state, so a later close
// does not wait again.
std::string
serial_command_end_describe (struct serial_device *dev)
{
  if (dev == nullptr || dev->ops != &pipe_ops || dev->state == nullptr)
    return "";
  struct pipe_state *state = (struct pipe_state *) dev->state;
  if (!pipe_command_collect (state))
    return "";
  if (WIFEXITED (state->status))
    return string_printf ("exited with status %d",
			  WEXITSTATUS (state->status));
  if (WIFSIGNALED (state->status))
    return string_printf ("was killed by signal %d", WTERMSIG (state->status));
  return "";
}

/* "tcp": a connection to HOST:PORT, with optional "tcp:" or "udp:"
   prefixes.  */

/* "set tcp auto-retry" and "set tcp connect-timeout" (seconds, -1 for
   unlimited).  */
static int tcp_auto_retry = 1;
// In seconds; a negative value lifts the limit.
static int tcp_retry_limit = 15;

/* One step of waiting for a connection: on FD (a poll for it to become
   ready) or, with FD -1, a plain sleep.  *POLLS counts in fifths of a
   second up to the limit; 1 when FD became ready, 0 when the step
   passed, -1 with errno ETIMEDOUT when the limit is reached or EINTR
   when the user interrupted.  */
static int
tcp_connect_poll (int fd, unsigned int *polls)
{
  // Checked before each wait, so an interrupt also ends a series of short steps.
  if (quit_requested ())
    {
      errno = EINTR;
      return -1;
    }
  // With the limit at 15 the bound is 75. Five short steps bring the count to 5 and fifteen long
  // ones to 80, so the call after that fails, about 16 seconds in.
  if (tcp_retry_limit >= 0 && *polls > (unsigned int) tcp_retry_limit * 5)
    {
      errno = ETIMEDOUT;
      return -1;
    }
  // The first second is cut into fifths so that a quick answer is noticed early; after that one
  // step lasts a second and counts as five.
  int step_ms = *polls < 5 ? 200 : 1000;
  int n;
  if (fd >= 0)
    {
      struct pollfd pfd = { fd, POLLIN | POLLOUT, 0 };
      // A signal other than the user's interrupt resumes the poll; the interrupt leaves the loop
      // with n negative and errno at EINTR.
      do
	n = poll (&pfd, 1, step_ms);
      while (n < 0 && errno == EINTR && !quit_requested ());
    }
  else
    {
      n = 0;
      usleep (step_ms * 1000);
    }
  if (n < 0)
    return -1;
  if (n > 0 || *polls < 5)
    *polls += 1;
  else
    *polls += 5;
  return n > 0;
}

/* Connect a new socket to AI without blocking beyond the limit; the
   descriptor, or -1 with *ERR set.  */
static int
tcp_connect_one (struct addrinfo *ai, unsigned int *polls, int *err)
{
  int fd = socket_cloexec (ai->ai_family, ai->ai_socktype, ai->ai_protocol);
  if (fd < 0)
    {
      *err = errno;
      return -1;
    }
  int flags = fcntl (fd, F_GETFL);
  // Non-blocking, so that connect returns at once and the wait happens in tcp_connect_poll, where
  // the limit and an interrupt are seen.
  fcntl (fd, F_SETFL, flags | O_NONBLOCK);
  if (connect (fd, ai->ai_addr, ai->ai_addrlen) != 0)
    {
      if (errno != EINPROGRESS)
	{
	  *err = errno;
	  // The error was copied out first because close may change errno.
	  close (fd);
	  return -1;
	}
      for (;;)
	{
	  int ready = tcp_connect_poll (fd, polls);
	  if (ready < 0)
	    {
	      *err = errno;
	      close (fd);
	      return -1;
	    }
	  if (ready > 0)
	    break;
	}
      // The descriptor becomes ready on failure as well as on success; only SO_ERROR tells which
      // it was.
      int soerr = 0;
      socklen_t len = sizeof soerr;
      if (getsockopt (fd, SOL_SOCKET, SO_ERROR, &soerr, &len) != 0)
	soerr = errno;
      if (soerr != 0)
	{
	  *err = soerr;
	  close (fd);
	  return -1;
	}
    }
  // Back to blocking, which fd_write needs: on a full non-blocking socket its write would fail
  // instead of waiting.
  fcntl (fd, F_SETFL, flags);
  return fd;
}

static int
tcp_open (struct serial_device *dev, const char *name)
{
  int use_udp = 0;
  if (strncmp (name, "tcp:", 4) == 0)
    name += 4;
  else if (strncmp (name, "udp:", 4) == 0)
    {
      use_udp = 1;
      name += 4;
    }

  // The last colon divides host and port, so the colons of an IPv6 address stay with the host:
  // "[::1]:2345" gives "::1" and "2345". A prefix does not count: "tcp:2345" has no colon left and
  // fails with EINVAL.
  const char *colon = strrchr (name, ':');
  if (colon == nullptr)
    {
      errno = EINVAL;
      return -1;
    }
  std::string host (name, colon - name);
  if (host.size () >= 2 && host.front () == '[' && host.back () == ']')
    host = host.substr (1, host.size () - 2);
  // ":2345" means that port on this machine.
  if (host.empty ())
    host = "localhost";
  const char *port = colon + 1;

  struct addrinfo hints;
  memset (&hints, 0, sizeof hints);
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = use_udp ? SOCK_DGRAM : SOCK_STREAM;
  struct addrinfo *res;
  if (getaddrinfo (host.c_str (), port, &hints, &res) != 0)
    {
      // getaddrinfo reports failures in codes of its own, so errno is given a value that callers
      // can print.
      errno = ENOENT;
      return -1;
    }

  /* Each address in turn; a refusal is tried again (with "set tcp
     auto-retry") until about "connect-timeout" seconds have passed.  */
  int fd = -1;
  int saved_errno = ECONNREFUSED;
  // One count runs through all addresses and rounds, so the limit covers the whole attempt and not
  // each address.
  unsigned int polls = 0;
  for (;;)
    {
      // Set if at least one address of this round refused. That is worth another round, since the
      // remote program may not be listening yet, even if the last address failed in another way.
      int refused = 0;
      for (struct addrinfo *ai = res; ai != nullptr; ai = ai->ai_next)
	{
	  fd = tcp_connect_one (ai, &polls, &saved_errno);
	  if (fd >= 0)
	    break;
	  if (saved_errno == ECONNREFUSED)
	    refused = 1;
	  // Running out of time or an interrupt ends the whole attempt, so the remaining addresses are
	  // not tried.
	  if (saved_errno == ETIMEDOUT || saved_errno == EINTR)
	    break;
	}
      if (fd >= 0 || !refused || !tcp_auto_retry || saved_errno == ETIMEDOUT
	  || saved_errno == EINTR)
	break;
      // Pauses between rounds, with -1 for no descriptor; otherwise instant refusals would make
      // this a busy loop.
      if (tcp_connect_poll (-1, &polls) < 0)
	{
	  saved_errno = errno;
	  break;
	}
    }
  freeaddrinfo (res);
  if (fd < 0)
    {
      errno = saved_errno;
      return -1;
    }
  if (!use_udp)
    {
      int one = 1;
      // Sends small packets at once instead of holding them back to be joined, which would slow an
      // exchange of short requests and replies.
      setsockopt (fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
  signal (SIGPIPE, SIG_IGN);
  dev->fd = fd;
  return 0;
}

static int
tcp_send_break (struct serial_device *dev)
{
  /* A Telnet "break".  */
  static const unsigned char brk[] = { 255, 243 };
  // Sent as ordinary data, so it appears in the log and in the debug trace.
  return serial_write_bytes (dev, brk, sizeof brk);
}

const struct serial_device_ops tcp_ops = {
  "tcp",
  tcp_open,
  fd_close,
  nullptr,
  fd_read_char,
  fd_write,
  fd_noop,
  fd_flush_input,
  tcp_send_break,
  fd_raw_mode_noop,
  fd_no_tty_state,
  fd_no_tty_state_copy,
  fd_no_tty_state_set,
  fd_no_tty_state_print,
  fd_no_tty_state_set_noflush,
  fd_no_baud_rate,
  fd_no_stop_bits,
  fd_noop,
  fd_async_mode,
  fd_raw_read,
  socket_raw_write,
  fd_bytes_available,
  nullptr,
  nullptr,
};

/* Commands and settings.  */

static struct cmd_list_element *serial_set_commands;
static struct cmd_list_element *serial_show_commands;

// "set serial" alone changes nothing and lists the settings below it.
static void
serial_set_cmd (char *, int)
{
  stdout_printf ("\"set serial\" must be followed by the name of a "
		 "command.\n");
  print_cmd_help_list (serial_set_commands, "set serial ", COMMAND_NONE,
		       stdout_stream);
}

static void
serial_show_cmd (char *, int from_tty)
{
  print_show_list (serial_show_commands, from_tty, "");
}

static void
serial_baud_show_cmd (struct ui_file *file, int, struct cmd_list_element *,
		      const char *value)
{
  stream_printf_paged (file, "Baud rate for remote serial I/O is %s.\n",
		       value);
}

// Registers the kinds that serial_open_by_name looks up, then the settings. "baud" goes under the
// "serial" prefixes, the two log settings directly under "set" and "show", and the debug flag
// under "set debug".
void
_initialize_serial (void)
{
  serial_interface_add (&hardwire_ops);
  serial_interface_add (&terminal_ops);
  serial_interface_add (&pipe_ops);
  serial_interface_add (&tcp_ops);

  install_prefix_cmd ("serial", COMMAND_MAINTENANCE, serial_set_cmd,
		      "Set default serial/parallel port configuration.",
		      &serial_set_commands, "set serial ", 0, &set_commands);
  install_prefix_cmd ("serial", COMMAND_MAINTENANCE, serial_show_cmd,
		      "Show default serial/parallel port configuration.",
		      &serial_show_commands, "show serial ", 0,
		      &show_commands);

  install_setshow_zinteger_cmd (
    "baud", COMMAND_NONE, &serial_baud_rate,
    "Set baud rate for remote serial I/O.",
    "Show baud rate for remote serial I/O.",
    "This value is used to set the speed of the serial port when "
    "debugging\nusing remote targets.",
    nullptr, serial_baud_show_cmd, &serial_set_commands,
    &serial_show_commands);

  install_setshow_filename_cmd (
    "remotelogfile", COMMAND_NONE, &serial_log_file,
    "Set filename for remote session recording.",
    "Show filename for remote session recording.",
    "This file is used to record the remote session for future playback\n"
    "by kezstub.",
    nullptr, nullptr, &set_commands, &show_commands);

  // The variable points at one of the logbase strings, and serial_log_value reads it for each
  // value, so a change takes effect in the middle of a log.
  install_setshow_enum_cmd (
    "remotelogbase", COMMAND_NONE, logbase_enums, &serial_log_base,
    "Set numerical base for remote session logging",
    "Show numerical base for remote session logging", nullptr, nullptr,
    nullptr, &set_commands, &show_commands);

  install_setshow_zuinteger_cmd (
    "serial", COMMAND_MAINTENANCE, &serial_debug, "Set serial debugging.",
    "Show serial debugging.",
    "When non-zero, serial port debugging is enabled.", nullptr, nullptr,
    &set_debug_commands, &show_debug_commands);
}

/* "set tcp" and "show tcp".  */

static struct cmd_list_element *tcp_set_commands;
static struct cmd_list_element *tcp_show_commands;

static void
tcp_set_cmd (char *, int)
{
  print_cmd_help_list (tcp_set_commands, "set tcp ", COMMAND_NONE,
		       stdout_stream);
}

static void
tcp_show_cmd (char *, int from_tty)
{
  print_show_list (tcp_show_commands, from_tty, "");
}

// Puts the two connection settings under "set tcp" and "show tcp". tcp_open and tcp_connect_poll
// read the variables directly, so a new value counts from the next check.
void
_initialize_ser_tcp (void)
{
  install_prefix_cmd ("tcp", COMMAND_SUPPORT, tcp_set_cmd,
		      "TCP protocol specific variables\n"
		      "Configure variables specific to remote TCP connections",
		      &tcp_set_commands, "set tcp ", 0, &set_commands);
  install_prefix_cmd ("tcp", COMMAND_SUPPORT, tcp_show_cmd,
		      "TCP protocol specific variables\n"
		      "Configure variables specific to remote TCP connections",
		      &tcp_show_commands, "show tcp ", 0, &show_commands);
  install_setshow_boolean_cmd (
    "auto-retry", COMMAND_SUPPORT, &tcp_auto_retry,
    "Set auto-retry on socket connect", "Show auto-retry on socket connect",
    nullptr, nullptr, nullptr, &tcp_set_commands, &tcp_show_commands);
  install_setshow_zuinteger_unlimited_cmd (
    "connect-timeout", COMMAND_SUPPORT, &tcp_retry_limit,
    "Set timeout limit in seconds for socket connection",
    "Show timeout limit in seconds for socket connection",
    "If set to \"unlimited\", KEZ will keep attempting to establish a\n"
    "connection forever, unless interrupted with Ctrl-c.\n"
    "The default is 15 seconds.",
    nullptr, nullptr, &tcp_set_commands, &tcp_show_commands);
}
