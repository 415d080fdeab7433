/* The connection to the debugger and the packet framing.  */
#include "remote-utils.h"

#include "event-loop.h"
#include "remote-hex.h"
#include "server.h"
#include "target.h"
#include "tdesc.h"
#include "utils.h"

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

// Carries the packet exchange with the debugger over one TCP connection. prepare_connection binds
// the listening socket, open_connection puts it under the event loop, and handle_accept_event
// takes the peer and has its input served by serve_packet. Received bytes go through one shared
// buffer, which readchar fills and which getpkt, read_ack_byte and check_interrupt drain, so that
// bytes stay in order. Replies leave through putpkt_1, which frames them and waits for the
// acknowledgement. The remaining functions parse request arguments and put questions to the
// debugger while one of its requests is still being served.
bool noack_mode;
bool transport_is_reliable;
bool async_input_enabled;

namespace
{

int listen_fd = -1;
int remote_fd = -1;
bool use_stdio;

/* Bytes received and not yet read.  */
constexpr int input_buffer_size = 512;
unsigned char input_buffer[input_buffer_size];
int input_count;
// The next unread byte; meaningful only while input_count is above zero, since readchar sets it
// anew at each refill.
unsigned char *input_cursor;

/* The queued callback that serves buffered input, -1 when none.  */
int buffered_input_callback = -1;

// Reads errno, so no other call may come between the failure and this one. open_connection clears
// errno first because a missing listener sets none, which gives "unknown error".
[[noreturn]] void
socket_error (const char *what)
{
  const char *err = errno != 0 ? strerror (errno) : "unknown error";
  stub_error ("%s: %s.", what, err);
}

int
handle_serial_event (int error, void *)
{
  (void) error;
  return serve_packet ();
}

// Serves packets that arrived together with an earlier one. They are already out of the socket, so
// watching the socket would not report them.
int
serve_buffered_input (void *)
{
  // Cleared before serving, so that a readchar inside serve_packet can queue the next callback.
  buffered_input_callback = -1;
  // The bytes may have been read by other code since the callback was queued.
  if (input_count > 0 && remote_fd != -1)
    return serve_packet () < 0 ? 1 : 0;
  return 0;
}

int
handle_accept_event (int, void *)
{
  if (debug_threads)
    debug_print ("handling possible accept event\n");

  struct sockaddr_in peer;
  socklen_t len = sizeof peer;
  /* The connection stays with the stub: the programs it starts must not
     inherit it.  */
  int fd = accept4 (listen_fd, (struct sockaddr *) &peer, &len, SOCK_CLOEXEC);
  if (fd < 0)
    socket_error ("Accept failed");

  // Keepalive lets the system notice a peer that vanished silently. Without TCP_NODELAY small
  // packets could be held back until earlier data is acknowledged.
  int on = 1;
  setsockopt (fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  setsockopt (fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  remote_fd = fd;

  // The number is copied because listen_fd may become -1 below while unwatch_socket still needs
  // it.
  int listener = listen_fd;
  if (run_once)
    {
      close (listen_fd);
      listen_fd = -1;
    }
  // Unwatched in both cases, so no second debugger is accepted during this connection. Unless
  // run_once is set the socket stays open, and open_connection can watch it again.
  unwatch_socket (listener);

  fprintf (stderr, "Remote debugging from host %s\n",
	   inet_ntoa (peer.sin_addr));

  watch_socket (remote_fd, handle_serial_event, nullptr);
  if (the_target != nullptr && the_target->async != nullptr)
    the_target->async (0);
  return 0;
}

/* How long the stub waits for the acknowledgement of a packet before it
   sends the packet again.  */
constexpr int ack_timeout_ms = 2000;

/* Reads one byte for an acknowledgement: the byte, -1 when the connection
   failed, -2 when nothing came within ack_timeout_ms.  */
int
read_ack_byte ()
{
  // Buffered bytes come first: poll looks at the socket only and could wait the full time while
  // the answer is already in the buffer. A poll error other than an interruption falls through to
  // readchar, which reports the failure.
  if (input_count == 0 && remote_fd >= 0)
    {
      struct pollfd pfd = { remote_fd, POLLIN, 0 };
      int ready;
      do
	ready = poll (&pfd, 1, ack_timeout_ms);
      while (ready < 0 && errno == EINTR);
      if (ready == 0)
	return -2;
    }
  return readchar ();
}

int
write_all (const char *data, size_t len)
{
  while (len > 0)
    {
      // send may take only part of the data, so the loop advances by what was taken. MSG_NOSIGNAL
      // turns a broken connection into an error return where SIGPIPE would end the stub.
      ssize_t n = send (remote_fd, data, len, MSG_NOSIGNAL);
      if (n <= 0)
	{
	  if (n < 0 && errno == EINTR)
	    continue;
	  return -1;
	}
      data += n;
      len -= n;
    }
  return 0;
}

/* Sends the acknowledgement of a packet held back for a moment, so that it
   leaves in one segment with the reply when the reply follows at once; the
   system sends it on its own after a short delay otherwise.  */
int
send_ack ()
{
  for (;;)
    {
      ssize_t n = send (remote_fd, "+", 1, MSG_NOSIGNAL | MSG_MORE);
      if (n == 1)
	return 0;
      if (n < 0 && errno == EINTR)
	continue;
      // send works on sockets only; for another kind of descriptor the byte goes out through
      // write.
      if (n < 0 && errno == ENOTSOCK)
	return write (remote_fd, "+", 1) == 1 ? 0 : -1;
      return -1;
    }
}

// Returns 1 when the packet is sent and, where one is expected, acknowledged; -1 when the
// connection is absent or fails. There is no limit on the number of repeats.
int
putpkt_1 (const char *data, int length, bool notification)
{
  if (remote_fd < 0)
    return -1;
  std::string packet = frame_packet (data, length, notification ? '%' : '$');
  std::string shown (data, length);
  // True for the first round, and later only after an answer that asks for a repeat. Otherwise the
  // loop just waits for the next byte.
  bool send = true;
  for (;;)
    {
      if (send && write_all (packet.data (), packet.size ()) < 0)
	{
	  perror ("putpkt(write)");
	  return -1;
	}
      if (notification || noack_mode)
	{
	  if (remote_debug)
	    {
	      debug_print ("putpkt (\"%s\"); [%s]\n", shown.c_str (),
			   notification ? "notif" : "noack mode");
	      debug_output_flush ();
	    }
	  return 1;
	}
      if (remote_debug && send)
	{
	  debug_print ("putpkt (\"%s\"); [looking for ack]\n", shown.c_str ());
	  debug_output_flush ();
	}
      int c = read_ack_byte ();
      if (remote_debug && c != -2)
	{
	  debug_print ("[received '%c' (0x%x)]\n", c, c);
	  debug_output_flush ();
	}
      if (c == -1)
	return -1;
      // The debugger may interrupt while its acknowledgement is still awaited. The byte is
      // consumed here, so the request must be passed on now or it would be lost.
      if (c == '\003' && current_thread != nullptr
	  && the_target->request_interrupt != nullptr)
	the_target->request_interrupt ();
      if (c == '+')
	return 1;
      /* A "-", an interrupt or silence asks for the packet again; any
	 other byte is noise on the line, and answering each with a copy
	 of the packet would multiply a stream of noise.  */
      send = c == '-' || c == '\003' || c == -2;
    }
}

} // namespace

void
prepare_connection (const char *name)
{
  if (strcmp (name, "stdio") == 0)
    {
      use_stdio = true;
      transport_is_reliable = true;
      return;
    }
  // The last colon splits the name: "localhost:2345" gives host "localhost" and port 2345. Without
  // a colon no listener is made, and open_connection refuses such a name.
  const char *colon = strrchr (name, ':');
  if (colon == nullptr)
    {
      transport_is_reliable = false;
      return;
    }

  const char *port_text = colon + 1;
  char *end;
  // strtol reports an out-of-range number through errno alone and does not clear it on success.
  errno = 0;
  // Port 0 is accepted: the system then picks a free port, which open_connection prints.
  long port = strtol (port_text, &end, 10);
  if (*port_text == '\0' || *end != '\0' || port < 0 || port > 65535
      || errno != 0)
    stub_fatal ("Bad port argument: %s", name);

  /* The host part names the address to listen on: none means this host's
     loopback only, and "0.0.0.0" every address.  */
  std::string host (name, colon - name);
  struct sockaddr_in addr;
  memset (&addr, 0, sizeof addr);
  addr.sin_family = AF_INET;
  addr.sin_port = htons ((uint16_t) port);
  if (host.empty ())
    addr.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
  else
    {
      struct addrinfo hints, *res = nullptr;
      memset (&hints, 0, sizeof hints);
      // Asking for IPv4 results only is what makes the cast to sockaddr_in below correct.
      hints.ai_family = AF_INET;
      hints.ai_socktype = SOCK_STREAM;
      int rc = getaddrinfo (host.c_str (), nullptr, &hints, &res);
      if (rc != 0 || res == nullptr)
	stub_error ("%s: %s.", "Can't resolve host", gai_strerror (rc));
      addr.sin_addr = ((struct sockaddr_in *) res->ai_addr)->sin_addr;
      freeaddrinfo (res);
    }

  errno = 0;
  listen_fd = socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd < 0)
    socket_error ("Can't open socket");
  int on = 1;
  // Lets a restarted stub bind the port while old connections still linger in the system.
  setsockopt (listen_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (bind (listen_fd, (struct sockaddr *) &addr, sizeof addr) != 0
      || listen (listen_fd, SOMAXCONN) != 0)
    socket_error ("Can't bind address");
  /* Whoever connects gets the programs and, through host I/O, the files
     of this user.  */
  if ((ntohl (addr.sin_addr.s_addr) >> 24) != 127)
    stub_warning ("listening on %s, not on the loopback address: whoever "
		  "connects controls the programs and the files of this user",
		  inet_ntoa (addr.sin_addr));
  transport_is_reliable = true;
}

void
open_connection (const char *name)
{
  if (strchr (name, ':') == nullptr)
    stub_error ("Only <host>:<port> is supported on this platform.");

  struct sockaddr_in addr;
  socklen_t len = sizeof addr;
  errno = 0;
  // The port is read back from the socket, not from NAME, because with port 0 only the system
  // knows it.
  if (listen_fd < 0
      || getsockname (listen_fd, (struct sockaddr *) &addr, &len) < 0)
    socket_error ("Can't determine port");
  fprintf (stderr, "Listening on port %d\n", ntohs (addr.sin_port));
  fflush (stderr);
  watch_socket (listen_fd, handle_accept_event, nullptr);
}

void
close_connection ()
{
  if (remote_fd >= 0)
    {
      unwatch_socket (remote_fd);
      close (remote_fd);
    }
  // Input left over from this debugger must not be taken as the start of the next one's, so the
  // buffer is emptied and the callback that would serve it is cancelled. Calling this with no
  // connection open does no more than that.
  remote_fd = -1;
  input_count = 0;
  input_cursor = input_buffer;
  if (buffered_input_callback != -1)
    {
      cancel_callback (buffered_input_callback);
      buffered_input_callback = -1;
    }
}

bool
connection_open ()
{
  return remote_fd >= 0;
}

// Returns the byte as 0 to 255, or -1 at the end of the connection or on an error. It blocks when
// the buffer is empty.
int
readchar ()
{
  if (input_count == 0)
    {
      ssize_t n;
      do
	n = recv (remote_fd, input_buffer, input_buffer_size, 0);
      while (n < 0 && errno == EINTR);
      if (n <= 0)
	{
	  if (n == 0)
	    fprintf (stderr, "readchar: Got EOF\n");
	  else
	    perror ("readchar");
	  return -1;
	}
      input_count = (int) n;
      input_cursor = input_buffer;
    }
  input_count--;
  int c = *input_cursor++;
  // One recv can bring two packets, and the event loop does not see the second in the socket.
  // Leftover bytes therefore queue a callback, and the -1 test keeps it to one at a time. If the
  // bytes are read before it runs, the callback finds input_count at zero and does nothing.
  if (input_count > 0 && buffered_input_callback == -1)
    buffered_input_callback = queue_callback (serve_buffered_input, nullptr);
  return c;
}

// BUF needs PBUFSIZ + 1 bytes: the data and a null after it. Returns the data length, -1 when the
// connection failed, or PACKET_TOO_LONG. Data may contain null bytes, so binary packets need the
// returned length.
int
getpkt (char *buf)
{
  for (;;)
    {
      int c;
      // Everything before a '$' is dropped, including late acknowledgements and the rest of a
      // damaged packet.
      for (;;)
	{
	  c = readchar ();
	  if (c == '$')
	    break;
	  if (remote_debug)
	    {
	      debug_print ("[getpkt: discarding char '%c']\n", c);
	      debug_output_flush ();
	    }
	  if (c < 0)
	    return -1;
	}

      /* Data up to '#', kept within the packet buffer.  Bytes past its
	 end are summed and dropped, and the packet is refused.  */
      unsigned char csum = 0;
      int len = 0;
      bool too_long = false;
      for (;;)
	{
	  c = readchar ();
	  if (c < 0)
	    return -1;
	  if (c == '#')
	    break;
	  // The sum is kept modulo 256. For "$OK#9a" the bytes 0x4f and 0x4b add up to 0x9a.
	  csum += (unsigned char) c;
	  if (len < PBUFSIZ)
	    buf[len++] = (char) c;
	  else
	    too_long = true;
	}
      buf[len] = '\0';

      int c1 = readchar ();
      if (c1 < 0)
	return -1;
      int c2 = readchar ();
      if (c2 < 0)
	return -1;
      /* Checksum characters that are not hex digits are a bad checksum.  */
      bool sum_is_hex = isxdigit (c1) && isxdigit (c2);
      unsigned char sentsum = sum_is_hex
				? (unsigned char) (hex_digit_value (c1) << 4
						   | hex_digit_value (c2))
				: 0;

      if (!sum_is_hex || csum != sentsum)
	{
	  if (!noack_mode)
	    {
	      fprintf (stderr,
		       "Bad checksum, sentsum=0x%x, csum=0x%x, buf=%s\n",
		       sentsum, csum, buf);
	      // The "-" asks for the packet again, and the outer loop then looks for a new '$',
	      // overwriting BUF from the start.
	      if (write_all ("-", 1) < 0)
		return -1;
	      continue;
	    }
	  // Without acknowledgements there is no way to ask for a repeat, so the mismatch is reported
	  // and the packet is used as it came.
	  fprintf (stderr,
		   "Bad checksum, sentsum=0x%x, csum=0x%x, buf=%s "
		   "[no-ack-mode, Bad medium?]\n",
		   sentsum, csum, buf);
	}

      if (!noack_mode)
	{
	  if (remote_debug)
	    {
	      debug_print ("getpkt (\"%s\");  [sending ack] \n", buf);
	      debug_output_flush ();
	    }
	  if (send_ack () < 0)
	    return -1;
	  if (remote_debug)
	    {
	      debug_print ("[sent ack]\n");
	      debug_output_flush ();
	    }
	}
      else if (remote_debug)
	{
	  debug_print ("getpkt (\"%s\");  [no ack sent] \n", buf);
	  debug_output_flush ();
	}

      // Refused only after the acknowledgement; a "-" would just bring the same oversized packet
      // again.
      if (too_long)
	{
	  buf[0] = '\0';
	  return PACKET_TOO_LONG;
	}
      return len;
    }
}

// Builds the start character, DATA with runs shortened, '#' and two checksum digits. DATA is
// copied without escaping, so a '#', '$' or '*' in binary data must already be escaped by the
// caller.
std::string
frame_packet (const char *data, size_t length, char start)
{
  std::string out;
  out.reserve (length + 5);
  out += start;
  unsigned char csum = 0;
  size_t i = 0;
  while (i < length)
    {
      char c = data[i];
      out += c;
      csum += (unsigned char) c;
      // A run is cut at 97 bytes: one literal and 96 repeats, whose count character is 96 + 29 =
      // 125, still printable.
      size_t limit = length - i;
      if (limit > 97)
	limit = 97;
      size_t n = 1;
      while (n < limit && data[i + n] == c)
	n++;
      /* N - 1 copies follow the byte.  */
      int repeats = (int) n - 1;
      // The '*' and its count take two bytes, so fewer than three repeats save nothing. Three give
      // 32, a space: "0000" becomes "0* ".
      if (repeats < 3)
	{
	  i++;
	  continue;
	}
      // Counts of 6 and 7 would come out as '#' and '$', which are framing characters. Eight equal
      // bytes have 7 repeats, lowered to 5; the last two bytes are then sent plainly by the next
      // rounds.
      while (repeats + 29 == '$' || repeats + 29 == '#')
	repeats--;
      out += '*';
      out += (char) (repeats + 29);
      // The checksum covers the bytes as sent, with the run marks, and not the expanded data.
      csum += (unsigned char) '*';
      csum += (unsigned char) (repeats + 29);
      i += repeats + 1;
    }
  out += '#';
  out += (char) hex_digit_char (csum >> 4);
  out += (char) hex_digit_char (csum);
  return out;
}

// For data that may contain null bytes; putpkt and putpkt_notification stop at the first one.
int
putpkt_counted (const char *data, int length)
{
  return putpkt_1 (data, length, false);
}

int
putpkt (const char *text)
{
  return putpkt_1 (text, (int) strlen (text), false);
}

int
putpkt_notification (const char *text)
{
  return putpkt_1 (text, (int) strlen (text), true);
}

// Looks for an interrupt while the program runs, taking at most one byte per call and never
// waiting for one.
void
check_interrupt ()
{
  if (remote_fd < 0)
    return;
  unsigned char c;
  ssize_t cc;
  if (input_count > 0)
    {
      /* The byte may have come in with the packet that resumed the
	 process.  */
      input_count--;
      c = *input_cursor++;
      cc = 1;
    }
  else
    {
      struct pollfd p = { remote_fd, POLLIN, 0 };
      // Hang-up and error are let through as well, so that the recv below can tell that the
      // debugger is gone.
      if (poll (&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR)))
	return;
      cc = recv (remote_fd, &c, 1, 0);
      /* The debugger is gone (its end closed or the connection broke):
	 nothing more will come, and the wait goes on without it.  */
      if (cc == 0 || (cc < 0 && errno != EINTR && errno != EAGAIN))
	{
	  fprintf (stderr, "Remote side has closed the connection while "
			   "the program runs.\n");
	  // Closed first, so connection_open is already false when connection_lost_while_waiting runs.
	  close_connection ();
	  connection_lost_while_waiting ();
	  return;
	}
      if (cc < 0)
	return;
    }
  if (cc == 1 && c == '\003' && current_thread != nullptr)
    {
      if (the_target->request_interrupt != nullptr)
	the_target->request_interrupt ();
      return;
    }
  // A byte other than an interrupt, or an interrupt with no current thread, is reported and
  // dropped.
  fprintf (stderr, "input_interrupt, count = %d c = %d ('%c')\n", (int) cc,
	   cc == 1 ? c : 0, cc == 1 ? c : ' ');
}

void
async_input_on ()
{
  async_input_enabled = true;
}

void
async_input_off ()
{
  async_input_enabled = false;
}

void
send_console_output (const char *text)
{
  size_t len = strlen (text);
  // Each byte takes two digits after the 'O': "hi" is sent as "O6869".
  std::string packet (1 + len * 2, '\0');
  packet[0] = 'O';
  bytes_to_hex (reinterpret_cast<const unsigned char *> (text),
		packet.data () + 1, len);
  putpkt (packet.c_str ());
}

// Reads "ADDR,LENGTH" in hexadecimal: "1000,20" gives 0x1000 and 0x20. The outputs are set only on
// success, and what follows the length is left for the caller to check.
bool
parse_addr_length (const char *text, CORE_ADDR *addr, unsigned int *length)
{
  uint64_t a;
  const char *p = hex_number_parse (text, &a);
  if (*p != ',')
    return false;
  p++;
  unsigned int len = 0;
  int digits = 0;
  // At most four digits are read, which keeps the length within 0xffff.
  while (digits < 4 && isxdigit ((unsigned char) *p))
    {
      len = len << 4 | (unsigned) hex_digit_value ((unsigned char) *p);
      p++;
      digits++;
    }
  if (digits == 0)
    return false;
  *addr = a;
  *length = len;
  return true;
}

bool
parse_addr_length_hex (const char *text, CORE_ADDR *addr, unsigned int *length,
		       unsigned char *data, size_t max)
{
  if (!parse_addr_length (text, addr, length))
    return false;
  const char *colon = strchr (text, ':');
  if (colon == nullptr || *length > max)
    return false;
  const char *hex = colon + 1;
  // The digits must match the stated length exactly, and that length is already known to fit DATA:
  // "4000,2:beef" stores two bytes.
  if (strlen (hex) != (size_t) *length * 2)
    return false;
  return hex_to_bytes (hex, data, (int) *length) == (int) *length;
}

bool
parse_addr_length_binary (const char *text, int packet_len, CORE_ADDR *addr,
			  unsigned int *length, unsigned char *data,
			  size_t max)
{
  if (!parse_addr_length (text, addr, length))
    return false;
  // The data may hold null bytes, so the search is bounded by the packet length and does not rely
  // on a terminator.
  const char *colon = (const char *) memchr (text, ':', packet_len);
  if (colon == nullptr || *length > max)
    return false;
  const unsigned char *bin = (const unsigned char *) colon + 1;
  // What remains after the colon: in "10,2:ab", 7 bytes long, the data starts at 5 and 2 bytes are
  // left.
  size_t bin_len = packet_len - (bin - (const unsigned char *) text);
  int n = binary_unescape (bin, (int) bin_len, data, (int) max);
  // The stated length counts bytes after unescaping, so it can be compared only now; the escaped
  // form may be longer.
  return (unsigned long) n == *length;
}

// Reads "OFFSET:DATA" and returns the number of unescaped bytes, which the caller needs because no
// length is stated in the text.
long
parse_offset_binary (const char *text, int packet_len, CORE_ADDR *offset,
		     unsigned char *data, size_t max)
{
  uint64_t off;
  const char *p = hex_number_parse (text, &off);
  if (*p != ':')
    return -1;
  p++;
  *offset = off;
  return binary_unescape ((const unsigned char *) p,
			  packet_len - (int) (p - text), data, (int) max);
}

// Reads "ADDR;LENGTH;PATTERN". The length is that of the area to search; the length of the pattern
// is the return value.
long
parse_search_request (const char *text, int packet_len, CORE_ADDR *addr,
		      CORE_ADDR *length, unsigned char *pattern, size_t max)
{
  uint64_t a, l;
  const char *p = hex_number_parse (text, &a);
  if (*p != ';')
    return -1;
  p = hex_number_parse (p + 1, &l);
  if (*p != ';')
    return -1;
  p++;
  *addr = a;
  *length = l;
  return binary_unescape ((const unsigned char *) p,
			  packet_len - (int) (p - text), pattern, (int) max);
}

static std::string
signed_hex (long value)
{
  char buf[32];
  if (value < 0)
    snprintf (buf, sizeof buf, "-%lx", -value);
  else
    snprintf (buf, sizeof buf, "%lx", value);
  return buf;
}

// With multi_process, process 16 and thread 26 give "p10.1a"; without it just "1a".
// parse_thread_id reads both forms.
std::string
format_thread_id (ptid id)
{
  std::string tid = signed_hex (thread_id_lwp (id));
  if (multi_process)
    return "p" + signed_hex (thread_id_pid (id)) + "." + tid;
  return tid;
}

/* A hexadecimal number, possibly negative, up to the first character that
   is no digit.  */
static long
parse_signed_hex (const char *text, const char **end)
{
  bool negative = false;
  if (*text == '-')
    {
      negative = true;
      text++;
    }
  uint64_t v;
  text = hex_number_parse (text, &v);
  *end = text;
  return negative ? -(long) v : (long) v;
}

ptid
parse_thread_id (const char *text, const char **end)
{
  const char *p = text;
  if (*p == 'p')
    {
      /* The "." must follow the process number itself: one further on
	 belongs to whatever comes after this identity.  */
      const char *dot;
      long pid = parse_signed_hex (p + 1, &dot);
      if (*dot != '.')
	stub_error ("invalid remote ptid: %s\n", p);
      // P moves past the thread number, so *END lets the caller go on parsing after the identity.
      long tid = parse_signed_hex (dot + 1, &p);
      if (end != nullptr)
	*end = p;
      return thread_id_make ((int) pid, (int) tid, 0);
    }

  long tid = parse_signed_hex (p, &p);
  if (end != nullptr)
    *end = p;
  // The short form names no process, so that of the current thread is taken, or 0 when there is
  // none. A plain "-1" gives minus_one_ptid whatever the process.
  int pid = current_thread != nullptr ? thread_id_pid (current_thread->id) : 0;
  if (tid == -1)
    return minus_one_ptid;
  return thread_id_make (pid, (int) tid, 0);
}

void
reply_ok (char *buf)
{
  strcpy (buf, "OK");
}

void
reply_error (char *buf)
{
  strcpy (buf, "E01");
}

/* Serves the debugger's requests during a question of ours: "m" reads,
   and "M"/"X" writes when ALLOW_WRITES.  Returns true when the packet in
   BUF was such a request (and has been answered).  */
static bool
serve_memory_request (char *buf, int len, bool allow_writes)
{
  CORE_ADDR addr;
  unsigned int length;
  if (buf[0] == 'm')
    {
      if (!parse_addr_length (buf + 1, &addr, &length))
	reply_error (buf);
      else
	{
	  // Two digits a byte and the final null must fit the buffer. A longer request is cut, and the
	  // debugger gets fewer bytes than it asked for.
	  if (length > (PBUFSIZ - 1) / 2)
	    length = (PBUFSIZ - 1) / 2;
	  std::vector<unsigned char> mem (length);
	  /* A selected trace frame may hold fewer bytes than asked for.  */
	  int n = read_memory_for_debugger (addr, mem.data (), length);
	  if (n < 0)
	    reply_error (buf);
	  else
	    bytes_to_hex (mem.data (), buf, n);
	}
    }
  else if (allow_writes && (buf[0] == 'M' || buf[0] == 'X'))
    {
      std::vector<unsigned char> mem (PBUFSIZ);
      // The first letter is skipped, so the binary form also gets a packet length that is one
      // smaller.
      bool ok = buf[0] == 'M'
		  ? parse_addr_length_hex (buf + 1, &addr, &length,
					   mem.data (), mem.size ())
		  : parse_addr_length_binary (buf + 1, len - 1, &addr, &length,
					      mem.data (), mem.size ());
      if (ok && write_memory_for_debugger (addr, mem.data (), length) == 0)
	reply_ok (buf);
      else
	reply_error (buf);
    }
  else
    return false;
  // A failed send returns false as well; callers give up on false.
  return putpkt (buf) >= 0;
}

// Returns 1 with *ADDRESS set, 0 when the address is not known, and -1 when the exchange failed.
// Found addresses are kept in the process's symbol_cache; failures are not, so the same name may
// be asked again.
int
ask_symbol_address (const char *name, CORE_ADDR *address, bool may_ask)
{
  process_info *proc
    = current_thread != nullptr ? process_of_current_thread () : nullptr;
  if (proc != nullptr)
    for (const auto &entry : proc->symbol_cache)
      if (entry.first == name)
	{
	  *address = entry.second;
	  return 1;
	}
  if (!may_ask)
    return 0;

  /* A buffer of its own: the packet being answered stays intact.  */
  std::vector<char> buffer (PBUFSIZ + 1);
  char *buf = buffer.data ();
  size_t nlen = strlen (name);
  // The 8 is the length of "qSymbol:", and each byte of the name takes two digits.
  if (nlen * 2 + 8 > (size_t) PBUFSIZ)
    return -1;
  strcpy (buf, "qSymbol:");
  bytes_to_hex ((const unsigned char *) name, buf + 8, nlen);
  if (putpkt (buf) < 0)
    return -1;

  int len;
  // The debugger may need to read memory before it can answer, so its reads are served until
  // another kind of packet comes.
  for (;;)
    {
      len = getpkt (buf);
      if (len < 0)
	return -1;
      if (buf[0] != 'm')
	break;
      if (!serve_memory_request (buf, len, false))
	return -1;
    }

  if (strncmp (buf, "qSymbol:", 8) != 0)
    {
      stub_warning ("Malformed response to qSymbol, ignoring: %s\n", buf);
      return -1;
    }
  const char *p = buf + 8;
  uint64_t value;
  const char *q = hex_number_parse (p, &value);
  // A known symbol comes back as its value, a colon and the name. For an unknown one no digits
  // stand before the colon, so Q has not moved from P.
  if (q == p || *q != ':')
    return 0;
  if (proc != nullptr)
    proc->symbol_cache.emplace_back (name, value);
  *address = value;
  return 1;
}

// Asks the debugger to relocate the instruction at FROM to *TO. On success *TO moves past what was
// written there; on failure it is unchanged and -1 is returned.
int
ask_relocation (CORE_ADDR *to, CORE_ADDR from)
{
  std::vector<char> buffer (PBUFSIZ + 1);
  char *buf = buffer.data ();
  snprintf (buf, PBUFSIZ, "qRelocInsn:%s;%s", address_to_hex (from),
	    address_to_hex (*to));
  if (putpkt (buf) < 0)
    return -1;

  int len;
  for (;;)
    {
      len = getpkt (buf);
      if (len < 0)
	return -1;
      // Writes are served here too, because the debugger puts the relocated instruction in place
      // itself before it answers.
      if (buf[0] != 'm' && buf[0] != 'M' && buf[0] != 'X')
	break;
      if (!serve_memory_request (buf, len, true))
	return -1;
    }

  if (buf[0] == 'E')
    {
      stub_warning ("An error occurred while relocating an instruction: %s\n",
		    buf);
      return -1;
    }
  if (strncmp (buf, "qRelocInsn:", 11) != 0)
    {
      stub_warning ("Malformed response to qRelocInsn, ignoring: %s\n", buf);
      return -1;
    }
  uint64_t length;
  // The answer is the length of the relocated code: with *TO at 0x5000 and "qRelocInsn:5", *TO
  // becomes 0x5005, ready for the next instruction.
  hex_number_parse (buf + 11, &length);
  *to += length;
  return 0;
}
