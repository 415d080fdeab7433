/* The remote serial protocol client: framing, acknowledgements,
   run-length decoding, notifications, time-outs and retries, the packet
   buffer and its sizes, the per-packet configuration and the qSupported
   exchange.  The targets built on them live in remote-target.cc.  */
#include "defs.h"
#include "terminal.h"
#include "pager.h"
#include "remote.h"
#include "remote-internal.h"
#include "common/remote-hex.h"
#include "serial.h"
#include "target.h"
#include "thread-list.h"
#include "kezarch.h"
#include "regcache.h"
#include "target-descriptions.h"
#include "utils.h"
#include "ui-file.h"
#include "ui-out.h"
#include "exceptions.h"
#include "quit.h"
#include "top-access.h"
#include "cli/cli-decode.h"
#include "front-end-access.h"
#include "cli/cli-setshow.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <deque>
#include <map>
#include <optional>
#include <vector>

// Turns request text into checksummed frames on a serial device, and turns what comes back into
// reply text in one shared buffer. A request leaves through putpkt_counted, which waits for the
// acknowledgement, and its reply arrives through getpkt_or_notif_sane_1; both take bytes from
// remote_char_read, which also serves quits. Notifications met on either path are queued in
// remote_state. packet_reply_classify and packet_ok then sort the reply, and packet_ok records
// whether the stub knows the packet. remote_connection_reset forgets what was learnt from a stub,
// and remote_query_supported asks for it again.
struct remote_connection remote_state;

/* No reply of the protocol comes near this size: a frame that grows
   beyond it is refused, so that a stub cannot make the buffer grow
   without bound.  */
enum
{
  // The limit, 4194304 bytes, is compared with the decoded length. A short frame made of repeat
  // counts is therefore bounded as well, not only a long one.
  MAX_RECEIVED_PACKET_SIZE = 4 << 20
};

// Width in bits of the addresses put into packets; 0 leaves the choice to the architecture, see
// packet_address_mask.
unsigned int remote_address_size;
int interrupt_on_connect;

// The mode is compared by address and not by text, in interrupt_sequence_send as well as in
// show_interrupt_sequence. interrupt_sequence_mode must therefore point to one of these three
// arrays; an equal string stored elsewhere would end in the internal error.
static const char interrupt_sequence_control_c[] = "Ctrl-C";
static const char interrupt_sequence_break[] = "BREAK";
static const char interrupt_sequence_break_g[] = "BREAK-g";
static const char *const interrupt_sequence_modes[]
  = { interrupt_sequence_control_c, interrupt_sequence_break,
      interrupt_sequence_break_g, nullptr };
const char *interrupt_sequence_mode = interrupt_sequence_control_c;

/* ------------------------------------------------------------------ */
/* The connection record.  */

static void
remote_buffer_grow (long size)
{
  // The buffer never shrinks. Growing may move it, so a pointer taken from remote_buffer or
  // remote_state.buf must be fetched again after any call that can grow it, such as receiving a
  // packet or asking for a memory packet size.
  if (remote_state.buf_size >= size)
    return;
  remote_state.buf = (char *) mem_realloc_checked (remote_state.buf, size);
  remote_state.buf_size = size;
}

// Allocates the buffer on first use and does nothing later, so entry points may call it freely.
// The 400 bytes are the smallest size the buffer has, which also gives room for the "timeout" text
// that a failed receive stores.
static void
remote_connection_ensure (void)
{
  if (remote_state.buf == nullptr)
    {
      remote_state.buf_size = 400;
      remote_state.buf = (char *) mem_zalloc_checked (remote_state.buf_size);
      remote_state.remote_traceframe_number = -1;
    }
}

char *
remote_buffer (void)
{
  remote_connection_ensure ();
  return remote_state.buf;
}

long
remote_buffer_size (void)
{
  remote_connection_ensure ();
  return remote_state.buf_size;
}

// The record keeps only the pointer. Neither this nor remote_connection_detach_device opens or
// closes the device, so that stays with the caller.
void
remote_connection_attach_device (struct serial_device *dev)
{
  remote_connection_ensure ();
  remote_state.remote_desc = dev;
}

// With no device set, remote_char_read and remote_bytes_write raise ERR_TARGET_CLOSED instead of
// touching a stale pointer.
void
remote_connection_detach_device (void)
{
  remote_state.remote_desc = nullptr;
}

void
remote_connection_set_noack (int noack)
{
  remote_state.noack_mode = noack;
}

// Zero means that the stub has announced no size; get_remote_packet_size then falls back to the
// architecture's layout.
long
remote_connection_explicit_packet_size (void)
{
  return remote_state.explicit_packet_size;
}

// Forgets what was learnt from the previous stub. The device, the buffer and the non-stop flag
// stay as they are, and so does the user's choice in the detect field of each packet; only the
// support field goes back to unknown, so that packets are probed afresh.
void
remote_connection_reset (void)
{
  remote_connection_ensure ();
  // A new number makes the register packet sizes stored in every architecture layout out of date
  // at once, without visiting the layouts: remote_actual_register_packet_size compares the number
  // kept there with this one.
  remote_state.connection_number++;
  remote_state.explicit_packet_size = 0;
  remote_state.noack_mode = 0;
  remote_state.cached_stop = 0;
  remote_state.waiting_for_stop = 0;
  remote_state.ctrlc_pending = 0;
  remote_state.use_threadinfo_query = 1;
  remote_state.use_threadextra_query = 1;
  remote_state.vcont_t = 0;
  remote_state.vcont_r = 0;
  remote_state.notifications.clear ();
  for (int i = 0; i < PACKET_MAX; i++)
    remote_protocol_packets[i].support = PACKET_SUPPORT_UNKNOWN;
}

/* ------------------------------------------------------------------ */
/* The debug log.  */

std::string
remote_escape_text (const char *text, long length)
{
  std::string out;
  for (long i = 0; i < length; i++)
    {
      // The unsigned type matters for bytes above 0x7f: 0x80 has to print as \200, while a
      // negative value would be widened and print many more octal digits.
      unsigned char c = text[i];
      switch (c)
	{
	case '\\':
	  out += "\\\\";
	  break;
	case '\n':
	  out += "\\n";
	  break;
	case '\r':
	  out += "\\r";
	  break;
	case '\t':
	  out += "\\t";
	  break;
	case '"':
	  out += "\\\"";
	  break;
	default:
	  if (c < 0x20 || c >= 0x7f)
	    out += string_printf ("\\%03o", c);
	  else
	    out += (char) c;
	}
    }
  return out;
}

// The test of remote_debug comes after the caller has built the arguments. Paths that run for each
// good packet therefore test remote_debug themselves before they call remote_escape_text.
static void ATTRIBUTE_PRINTF (1, 2) remote_log (const char *fmt, ...)
{
  if (!remote_debug)
    return;
  va_list ap;
  va_start (ap, fmt);
  stream_vprintf (stdlog_stream, fmt, ap);
  va_end (ap);
  stream_flush (stdlog_stream);
}

void
remote_log_line (const char *text)
{
  remote_log ("%s", text);
}

/* ------------------------------------------------------------------ */
/* The device.  */

/* The device failed or closed: drop the remote target and raise the
   target-closed error.  */
[[noreturn]] static void
remote_device_lost (const char *message)
{
  /* Over a pipe to a command, what ended is the command.  */
  std::string ended = serial_command_end_describe (remote_state.remote_desc);
  // The text is complete before the target is dropped, as the description of an ended command is
  // read from the device that is still attached.
  std::string text
    = ended.empty () ? std::string (message)
		     : "Remote connection closed: the command " + ended + ".";
  // Cleared first, so that code run while the target is dropped no longer takes the program for
  // one that is being waited for.
  remote_state.waiting_for_stop = 0;
  remote_target_connection_lost ();
  error_throw (ERR_TARGET_CLOSED, "%s", text.c_str ());
}

/* A quit asked for while the client waits for the stub or reads what it
   sends, however much it sends: a forced quit (a termination signal)
   drops the connection and ends the session at once; an interrupt while
   the program runs asks the stub to stop it; any other interrupt offers
   to give up the connection.  */
static void
remote_quit_serve (void)
{
  /* Since when an interrupt waits for the answer to what was asked of a
     stopped program.  */
  static std::optional<std::chrono::steady_clock::time_point> held_since;
  // No quit is pending, so the time kept for an earlier held interrupt is forgotten; the next one
  // gets its full waiting time.
  if (!sync_quit_force_pending && !quit_requested ())
    {
      held_since.reset ();
      return;
    }
  if (sync_quit_force_pending)
    {
      /* Nothing more is said to the stub on the way out.  */
      remote_state.waiting_for_stop = 0;
      remote_target_connection_lost ();
      raise_quit ();
    }
  // First interrupt of a running all-stop program. ctrlc_pending keeps a second one from sending
  // the sequence again: that one falls through to the cases below and may end in the question.
  if (remote_state.waiting_for_stop && !remote_state.ctrlc_pending
      && !remote_state.non_stop)
    {
      remote_log_line ("async_remote_interrupt called\n");
      remote_state.ctrlc_pending = 1;
      remote_state.interrupted_since_resume = 1;
      interrupt_sequence_send ();
      return;
    }
  /* All-stop: one more interrupt once the stop that the first asked for
     came is answered by that stop too.  */
  if (!remote_state.non_stop && remote_state.interrupted_since_resume
      && !remote_state.waiting_for_stop)
    return;
  // Non-stop with a resume still unanswered: the interrupt is only noted in resume_interrupted,
  // once. Another one before the answer finds the flag set and goes on to the later cases.
  if (remote_state.non_stop && remote_state.resume_reply_pending
      && !remote_state.resume_interrupted)
    {
      remote_log_line ("interrupt held until the resume is answered\n");
      remote_state.resume_interrupted = 1;
      return;
    }
  // The flag is set again because the request is not served here; whoever checks for a quit next
  // has to find it.
  if (remote_state.non_stop && remote_state.draining_for_wait)
    {
      /* The wait that follows asks the stub to stop the thread.  */
      quit_flag_set ();
      return;
    }
  if (!remote_state.non_stop && remote_interrupt_again_ignored ())
    {
      /* With no one to ask: a later interrupt does no more than the
	 first, and one while run control handles an event of the running
	 program stops it once it runs again.  */
      if (remote_state.waiting_for_stop
	  || remote_state.interrupted_since_resume)
	return;
      // Some thread runs although nobody waits for a stop at this moment, so the interrupt is kept
      // in resume_interrupted instead of being lost.
      if (threads_any_running ())
	{
	  remote_state.resume_interrupted = 1;
	  return;
	}
    }
  // All four conditions are needed to call the program stopped: no wait for a stop, no start-up in
  // progress, no resume left unanswered, and threads that exist but do not run. Otherwise the
  // question below is asked at once.
  if (!remote_state.waiting_for_stop && !remote_state.starting_up
      && !remote_state.resume_reply_pending && !threads_any_running ()
      && threads_total () > 0)
    {
      /* Nothing runs: the stub answers what was asked of the stopped
	 program (memory, registers), and the command ends with the
	 interrupt once it did, as with any other target.  Only a stub
	 that keeps sending without answering for longer than an answer
	 may take is offered to be given up.  */
      auto now = std::chrono::steady_clock::now ();
      // The clock starts at the first pass that finds the interrupt and is not restarted by later
      // passes, although the quit flag is set again on each of them.
      if (!held_since)
	held_since = now;
      // The interrupt is held for remote_timeout seconds but at least two. With remote_timeout at
      // 1, passes during the first two seconds set the flag again and return; the first pass after
      // that falls through to the question. The steady clock keeps a change of the system time
      // from altering this.
      if (now - *held_since
	  < std::chrono::seconds (std::max (remote_timeout, 2u)))
	{
	  quit_flag_set ();
	  return;
	}
      held_since.reset ();
    }
  // Read before the question, since the terminal is handed back to the program only if it was
  // being waited for when the interrupt came.
  int program_had_terminal = remote_state.waiting_for_stop;
  target_terminal_ours ();
  if (ask_user ("Interrupted while waiting for the program.\n"
		"Give up (and stop debugging it)? "))
    {
      remote_state.waiting_for_stop = 0;
      remote_target_connection_lost ();
      raise_quit ();
    }
  if (program_had_terminal)
    target_terminal_inferior ();
}

// True when a command loop exists but its input is not interactive, so that a question about
// giving up would have no one to answer it.
int
remote_interrupt_again_ignored (void)
{
  return top_level != nullptr && !input_is_interactive ();
}

/* Seconds a single wait of the device lasts at most, so that a quit
   asked for meanwhile is seen while a long wait goes on.  */
enum
{
  REMOTE_WAIT_STEP = 1
};

// Returns a byte from 0 to 255, or SERIAL_TIMEOUT; end of file and device errors do not return but
// raise ERR_TARGET_CLOSED. A negative timeout waits without limit and 0 polls once. Since quits
// are served in here, any call may drop the connection and leave by an exception.
int
remote_char_read (int timeout)
{
  if (remote_state.remote_desc == nullptr)
    error_throw (ERR_TARGET_CLOSED, "Remote connection closed");
  /* What is already buffered is read without a look at the quit flag:
     the flag is seen before every refill of the buffer.  */
  int ch;
  if (remote_state.remote_desc->bufcnt > 0)
    ch = serial_read_char (remote_state.remote_desc, timeout);
  else
    {
      int left = timeout;
      while (1)
	{
	  remote_quit_serve ();
	  // Serving the quit may have detached the device, so the pointer is tested again before it is
	  // read through.
	  if (remote_state.remote_desc == nullptr)
	    error_throw (ERR_TARGET_CLOSED, "Remote connection closed");
	  // A timeout of 5 becomes up to five reads of one second, with quits served before each. For
	  // 0 the step is 0, and the loop ends after one read; a negative value is never counted down,
	  // so only a byte, a failure or a quit ends the wait.
	  int step
	    = left < 0 || left > REMOTE_WAIT_STEP ? REMOTE_WAIT_STEP : left;
	  ch = serial_read_char (remote_state.remote_desc, step);
	  if (ch != SERIAL_TIMEOUT)
	    break;
	  if (left >= 0)
	    {
	      left -= step;
	      if (left <= 0)
		break;
	    }
	}
    }
  // Masking keeps data bytes apart from the negative status codes, and also makes the value valid
  // for isxdigit in packet_frame_read.
  if (ch >= 0)
    return ch & 0xff;
  switch (ch)
    {
    case SERIAL_EOF:
      remote_device_lost ("Remote connection closed");
    case SERIAL_ERROR:
      {
	// errno is copied at once, because formatting the message may change it.
	int saved = errno;
	std::string text = string_printf (
	  "%s: %s.", "Remote communication error.  Target disconnected.",
	  describe_errno (saved));
	remote_device_lost (text.c_str ());
      }
    default:
      return SERIAL_TIMEOUT;
    }
}

// Writes raw bytes with no framing and no wait for an answer. Acknowledgements and interrupt
// sequences go out this way as well as whole frames. A failed write drops the target and raises an
// error, so a normal return means that the device took the bytes.
void
remote_bytes_write (const char *bytes, int length)
{
  if (remote_state.remote_desc == nullptr)
    error_throw (ERR_TARGET_CLOSED, "Remote connection closed");
  if (serial_write_bytes (remote_state.remote_desc, bytes, length) != 0)
    {
      int saved = errno;
      std::string text = string_printf (
	"%s: %s.", "Remote communication error.  Target disconnected.",
	describe_errno (saved));
      remote_device_lost (text.c_str ());
    }
}

/* ------------------------------------------------------------------ */
/* Notifications.  */

/* "set debug notification".  */
int notif_debug;

static void
remote_notification_hand_over (const char *text)
{
  /* A stub may send the same notification again while the first is
     still waiting.  */
  if (!remote_state.notifications.push (text))
    {
      if (notif_debug)
	stream_printf (stdlog_stream, "notif: ignoring resent notification\n");
      return;
    }
  /* In non-stop mode the event loop fetches the events; in all-stop mode
     the wait in progress finishes first.  */
  if (remote_state.non_stop)
    remote_notification_events_mark ();
  if (notif_debug)
    {
      // The name is the part before the colon: "Stop:T05" is logged as "Stop". A text without a
      // colon is logged whole.
      std::string name (text, strcspn (text, ":"));
      stream_printf (stdlog_stream, "notif: Notification '%s' captured\n",
		     name.c_str ());
    }
}

int
remote_pending_notification_count (void)
{
  return (int) remote_state.notifications.size ();
}

std::string
remote_pending_notification_take (void)
{
  return remote_state.notifications.take ();
}

/* ------------------------------------------------------------------ */
/* Reading frames.  */

/* Read the rest of a frame after "$" or "%" into the buffer; its length,
   or -1 on any failure.  */
static long
packet_frame_read (void)
{
  // An unsigned char lets the sum wrap modulo 256, as the protocol requires: "OK" sums to 0x4f +
  // 0x4b = 0x9a, so its frame is "$OK#9a".
  unsigned char csum = 0;
  long bc = 0;
  char *buf = remote_state.buf;

  while (1)
    {
      // remote_timeout is unsigned. A value too large for int would turn negative in an
      // uncontrolled way, so it is mapped to -1, which waits without limit.
      int c = remote_char_read (
	remote_timeout > INT_MAX ? -1 : (int) remote_timeout);
      switch (c)
	{
	case SERIAL_TIMEOUT:
	  remote_log ("Timeout in mid-packet, retrying\n");
	  return -1;
	// A bare '$' cannot be part of a frame's data, so the end of the old frame was lost. What was
	// collected is given up, and the caller decides whether to ask for a resend.
	case '$':
	  remote_log ("Saw new packet start in middle of old one\n");
	  return -1;
	case '#':
	  {
	    // There is always room for the terminating zero: both places that store data grow the
	    // buffer as soon as bc would pass buf_size - 1.
	    buf[bc] = '\0';
	    int c1 = remote_char_read (
	      remote_timeout > INT_MAX ? -1 : (int) remote_timeout);
	    int c2 = SERIAL_TIMEOUT;
	    if (c1 != SERIAL_TIMEOUT)
	      c2 = remote_char_read (
		remote_timeout > INT_MAX ? -1 : (int) remote_timeout);
	    if (c1 == SERIAL_TIMEOUT || c2 == SERIAL_TIMEOUT)
	      {
		remote_log ("Timeout in checksum, retrying\n");
		return -1;
	      }
	    // Without acknowledgements the checksum is not compared, but its two digits still have to
	    // be read, or they would be left in front of the next frame.
	    if (remote_state.noack_mode)
	      return bc;
	    int d1 = isxdigit (c1) ? hex_digit_value (c1) : -1;
	    int d2 = isxdigit (c2) ? hex_digit_value (c2) : -1;
	    // A digit that is not hexadecimal gives -1, which never equals csum with its range of 0 to
	    // 255, so such a frame always fails.
	    int pktcsum = (d1 < 0 || d2 < 0) ? -1 : (d1 << 4) | d2;
	    if (pktcsum == csum)
	      return bc;
	    remote_log ("Bad checksum, sentsum=0x%x, csum=0x%x, buf=%s\n",
			(unsigned) pktcsum, csum,
			remote_escape_text (buf, bc).c_str ());
	    return -1;
	  }
	case '*':
	  {
	    // The checksum covers the bytes as sent: the '*' and the count are added, while the
	    // repeated copies written below are not.
	    csum += c;
	    int repeat_char = remote_char_read (
	      remote_timeout > INT_MAX ? -1 : (int) remote_timeout);
	    if (repeat_char == SERIAL_TIMEOUT)
	      {
		remote_log ("Timeout in mid-packet, retrying\n");
		return -1;
	      }
	    csum += repeat_char;
	    // The count is a printable character offset by 29. In "0* " the space, 32, gives 3 more
	    // copies, so the text decodes to "0000"; '~', 126, gives 97.
	    int repeat = repeat_char - ' ' + 3;
	    // A count below 30 would add no copies or a negative number of them, and with bc at 0
	    // there is no earlier byte to repeat. Both fail the frame.
	    if (repeat_char >= 30 && repeat_char <= 284 && bc > 0
		&& bc + repeat < MAX_RECEIVED_PACKET_SIZE)
	      {
		// Grows when the run would not leave a byte for the terminating zero. Adding repeat to the
		// old size is enough, since bc is at most buf_size - 1. The local buf has to be loaded
		// again, as the buffer may have moved.
		if (bc + repeat - 1 >= remote_state.buf_size - 1)
		  {
		    remote_buffer_grow (remote_state.buf_size + repeat);
		    buf = remote_state.buf;
		  }
		memset (&buf[bc], buf[bc - 1], repeat);
		bc += repeat;
		continue;
	      }
	    buf[bc] = '\0';
	    stdout_printf ("Invalid run length encoding: %s\n", buf);
	    return -1;
	  }
	default:
	  if (bc >= MAX_RECEIVED_PACKET_SIZE)
	    {
	      remote_log ("Packet too long, discarded\n");
	      buf[bc] = '\0';
	      return -1;
	    }
	  // Doubling keeps the number of reallocations small for long replies: 400, 800, 1600 and so
	  // on.
	  if (bc >= remote_state.buf_size - 1)
	    {
	      remote_buffer_grow (remote_state.buf_size * 2);
	      buf = remote_state.buf;
	    }
	  buf[bc++] = c;
	  csum += c;
	  continue;
	}
    }
}

/* ------------------------------------------------------------------ */
/* Sending.  */

static void
remote_quit_check (void)
{
  if (quit_requested ())
    raise_quit ();
}

// For plain text only, as the length comes from strlen. Data that may hold zero bytes has to go
// through putpkt_counted.
int
putpkt (const char *text)
{
  return putpkt_counted (text, (int) strlen (text));
}

// Sends one packet and returns 1 once it is acknowledged, or 0 after four sends without success; a
// lost device raises an error. Nothing is escaped here, so '$', '#' and other special bytes in
// binary data must already be escaped by the caller.
int
putpkt_counted (const char *bytes, int length)
{
  remote_connection_ensure ();
  // In asynchronous all-stop mode the stub owes a stop reply while the program runs. A request
  // sent now would get its answer mixed up with that reply, so it is refused before anything is
  // written.
  if (!remote_state.non_stop && remote_state.async_active
      && remote_state.waiting_for_stop)
    raise_error ("Cannot execute this command while the target is "
		 "running.\nUse the \"interrupt\" command to stop the "
		 "target\nand then try again.");

  // Cleared on sending and on receiving alike, so a set cached_stop means that no packet has
  // passed through here since it was set.
  remote_state.cached_stop = 0;

  // The frame is a copy, so bytes may point into the shared packet buffer. That matters for
  // resends: a notification read while waiting for the acknowledgement overwrites the buffer, but
  // not the frame. The four extra bytes are '$', '#' and two checksum digits.
  std::string frame;
  frame.reserve (length + 4);
  frame += '$';
  unsigned char csum = 0;
  for (int i = 0; i < length; i++)
    {
      csum += (unsigned char) bytes[i];
      frame += bytes[i];
    }
  frame += '#';
  frame += (char) hex_digit_char ((csum >> 4) & 0xf);
  frame += (char) hex_digit_char (csum & 0xf);

  int tries = 0;
  while (1)
    {
      if (remote_debug)
	{
	  stream_printf (
	    stdlog_stream, "Sending packet: %s...",
	    remote_escape_text (frame.data (), (long) frame.size ()).c_str ());
	  stream_flush (stdlog_stream);
	}
      remote_bytes_write (frame.data (), (int) frame.size ());

      // Without acknowledgements the write is all there is, so success is reported without reading
      // anything.
      if (remote_state.noack_mode)
	return 1;

      int junk_run = 0;
      int failed = 0;
      while (!failed)
	{
	  int ch = remote_char_read (
	    remote_timeout > INT_MAX ? -1 : (int) remote_timeout);
	  // Junk bytes are logged one by one on a shared line; this ends the line as soon as something
	  // meaningful or a timeout follows.
	  if (junk_run
	      && (ch == '+' || ch == '-' || ch == '$' || ch == '%'
		  || ch == SERIAL_TIMEOUT))
	    {
	      remote_log ("\n");
	      junk_run = 0;
	    }
	  switch (ch)
	    {
	    case '+':
	      remote_log ("Ack\n");
	      return 1;
	    case '-':
	      remote_log ("Nak\n");
	      failed = 1;
	      break;
	    case SERIAL_TIMEOUT:
	      failed = 1;
	      break;
	    case '$':
	      {
		remote_log ("Packet instead of Ack, ignoring it\n");
		/* Skip the rest of the frame and its checksum.  */
		int skipped = 0;
		while (1)
		  {
		    int c = remote_char_read (
		      remote_timeout > INT_MAX ? -1 : (int) remote_timeout);
		    if (c == SERIAL_TIMEOUT)
		      {
			skipped = -1;
			break;
		      }
		    // The byte after '*' is a count and must be consumed with it. A count of '#', which
		    // stands for 6 copies, would otherwise look like the end of the frame, and the rest
		    // would be taken for acknowledgements or junk.
		    if (c == '*')
		      {
			if (remote_char_read ((int) remote_timeout)
			    == SERIAL_TIMEOUT)
			  {
			    skipped = -1;
			    break;
			  }
			continue;
		      }
		    if (c == '#')
		      {
			if (remote_char_read ((int) remote_timeout)
			      == SERIAL_TIMEOUT
			    || remote_char_read ((int) remote_timeout)
				 == SERIAL_TIMEOUT)
			  skipped = -1;
			break;
		      }
		  }
		(void) skipped;
		// The skipped frame is acknowledged so that the stub does not send it again, and the wait
		// for the acknowledgement of our own packet goes on.
		remote_bytes_write ("+", 1);
		continue;
	      }
	    case '%':
	      {
		// The notification is decoded into the shared buffer, so an earlier reply there does not
		// survive a send. No '+' is written for it, as notifications are not acknowledged.
		long n = packet_frame_read ();
		if (n >= 0)
		  {
		    if (remote_debug)
		      {
			stream_printf (
			  stdlog_stream, "  Notification received: %s\n",
			  remote_escape_text (remote_state.buf, n).c_str ());
			stream_flush (stdlog_stream);
		      }
		    remote_notification_hand_over (remote_state.buf);
		    // A notification shows that the line works, so earlier failed sends no longer count
		    // and the full number of resends is available again.
		    tries = 0;
		  }
		else if (remote_debug)
		  {
		    stream_printf (
		      stdlog_stream, "putpkt: Junk: %s\n",
		      remote_escape_text (remote_state.buf,
					  (long) strlen (remote_state.buf))
			.c_str ());
		    stream_flush (stdlog_stream);
		  }
		continue;
	      }
	    default:
	      if (remote_debug)
		{
		  if (!junk_run)
		    stream_puts ("putpkt: Junk: ", stdlog_stream);
		  junk_run = 1;
		  char one = (char) (ch & 0x7f);
		  stream_write (stdlog_stream, &one, 1);
		  stream_flush (stdlog_stream);
		}
	      continue;
	    }
	}
      // The first send and three more are allowed: after the fourth failure tries is 4 and the
      // caller gets 0.
      if (++tries > 3)
	return 0;
    }
}

/* ------------------------------------------------------------------ */
/* Receiving.  */

int
getpkt_or_notif_sane_1 (int forever, int expecting_notif, int *is_notif)
{
  remote_connection_ensure ();
  remote_state.cached_stop = 0;
  // Stored beforehand so that a failed read does not leave the previous reply in the buffer for a
  // caller that looks there without testing the length.
  strcpy (remote_state.buf, "timeout");

  int timeout;
  if (forever)
    timeout = watchdog > 0 ? watchdog : -1;
  else if (expecting_notif)
    timeout = 0;
  else
    timeout = remote_timeout > INT_MAX ? -1 : (int) remote_timeout;

  while (1)
    {
      int c = SERIAL_TIMEOUT;
      long val = -1;
      int tries;
      for (tries = 1; tries <= 3; tries++)
	{
	  // Bytes between frames, such as late acknowledgements, are skipped until a frame starts. The
	  // timeout applies to each byte, not to the whole search.
	  do
	    c = remote_char_read (timeout);
	  while (c != SERIAL_TIMEOUT && c != '$' && c != '%');

	  if (c == SERIAL_TIMEOUT)
	    {
	      if (expecting_notif)
		return -1;
	      if (forever)
		{
		  // A quit that is already pending takes precedence over the watchdog, whose expiry drops
		  // the target and raises ERR_TARGET_CLOSED.
		  remote_quit_check ();
		  remote_state.waiting_for_stop = 0;
		  remote_target_connection_lost ();
		  error_throw (ERR_TARGET_CLOSED,
			       "Watchdog timeout has expired.  "
			       "Target detached.");
		}
	      remote_log ("Timed out.\n");
	    }
	  else
	    {
	      val = packet_frame_read ();
	      if (val >= 0)
		break;
	    }
	  remote_bytes_write ("-", 1);
	}

      // tries passes 3 only if no attempt broke out of the loop, so val holds a valid length
      // whenever the code below is reached.
      if (tries > 3)
	{
	  stdout_printf ("Ignoring packet error, continuing...\n");
	  // The '+' ends the exchange: after three requests for a resend, the stub is told to stop
	  // sending the reply that could not be read.
	  if (!remote_state.noack_mode)
	    remote_bytes_write ("+", 1);
	  strcpy (remote_state.buf, "timeout");
	  return -1;
	}

      if (c == '$')
	{
	  if (remote_debug)
	    {
	      stream_printf (
		stdlog_stream, "Packet received: %s\n",
		remote_escape_text (remote_state.buf, val).c_str ());
	      stream_flush (stdlog_stream);
	    }
	  if (!remote_state.noack_mode)
	    remote_bytes_write ("+", 1);
	  if (is_notif != nullptr)
	    *is_notif = 0;
	  return (int) val;
	}

      if (remote_debug)
	{
	  stream_printf (stdlog_stream, "  Notification received: %s\n",
			 remote_escape_text (remote_state.buf, val).c_str ());
	  stream_flush (stdlog_stream);
	}
      if (is_notif != nullptr)
	*is_notif = 1;
      // The text is copied into the queue before the next frame reuses the buffer. A caller that
      // wants a packet goes round again with three new attempts, so any number of notifications
      // may come before the reply.
      remote_notification_hand_over (remote_state.buf);
      if (expecting_notif)
	return (int) val;
    }
}

int
packet_receive (int forever)
{
  return getpkt_or_notif_sane_1 (forever, 0, nullptr);
}

/* ------------------------------------------------------------------ */
/* Reply classes and formatted requests.  */

enum packet_result
packet_reply_classify (const char *reply)
{
  if (reply[0] == 'E' && isxdigit ((unsigned char) reply[1])
      && isxdigit ((unsigned char) reply[2]) && reply[3] == '\0')
    return PACKET_ERROR;
  if (reply[0] == 'E' && reply[1] == '.')
    return PACKET_ERROR;
  if (reply[0] == '\0')
    return PACKET_UNKNOWN;
  return PACKET_OK;
}

// One full request: formats, sends, receives and classifies. The reply stays in the shared buffer
// for the caller, until the next send or receive.
enum packet_result
packet_send_formatted (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  std::string text = string_printf ("%s", "");
  char *formatted = format_to_new_string_va (fmt, ap);
  va_end (ap);
  text = formatted;
  mem_free (formatted);
  // The text must stay below the packet size: with the default of 399, at most 398 characters
  // pass. A longer one is a mistake of the calling code and not of the stub, so it raises an
  // internal error.
  if ((long) text.size () >= get_remote_packet_size ())
    raise_internal_error (__FILE__, __LINE__, "%s", "Too long remote packet.");
  if (putpkt (text.c_str ()) < 0)
    raise_error ("Communication problem with target.");
  packet_receive (0);
  return packet_reply_classify (remote_state.buf);
}

// Reads replies until one arrives that belongs to the request. Console output and relocation
// requests, which the stub may send before it, are served on the way. Error replies do not return
// but raise an error, so the caller sees neither "E" replies nor "O" output; the result points
// into the shared buffer.
char *
noisy_reply_read (void)
{
  while (1)
    {
      remote_quit_check ();
      packet_receive (0);
      char *buf = remote_state.buf;
      if (buf[0] == 'E')
	{
	  // "E10" names no field, while for other "E1" replies the hex digits after the 1 are the
	  // field: "E12" reports field #2. Any other code, such as "E01", is shown as it is.
	  if (buf[1] == '1' && buf[2] == '0' && buf[3] == '\0')
	    raise_error ("remote: error in outgoing packet.");
	  if (buf[1] == '1')
	    {
	      uint64_t field = 0;
	      hex_number_parse (buf + 2, &field);
	      raise_error ("remote: error in outgoing packet at field #%ld.",
			   (long) field);
	    }
	  raise_error ("Target returns error code '%s'.", buf + 1);
	}
      // The stub asks to have an instruction moved: "qRelocInsn:FROM;TO", both in hex. The answer
      // must go out before the loop reads on, since the stub holds back the real reply until then.
      if (strncmp (buf, "qRelocInsn:", 11) == 0)
	{
	  const char *p = buf + 11;
	  uint64_t from = 0, to = 0;
	  p = hex_number_parse (p, &from);
	  if (*p != ';')
	    raise_error ("invalid qRelocInsn packet: %s", buf);
	  hex_number_parse (p + 1, &to);
	  struct kezarch *arch = target_kezarch_if_any ();
	  CORE_ADDR original_to = to;
	  struct exception_record rec;
	  // Errors are caught here because the stub waits for an answer in any case; if they left this
	  // function, the exchange would be broken off halfway. A quit is not covered by the mask.
	  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	    if (arch == nullptr || !kezarch_relocate_instruction_p (arch))
	      raise_error ("This architecture does not support relocating "
			   "instructions.");
	    // The call advances moved past the code it writes, and to is updated only when it
	    // succeeded.
	    CORE_ADDR moved = to;
	    kezarch_relocate_instruction (arch, &moved, from);
	    to = moved;
	  });
	  if (rec.reason == 0)
	    {
	      // The answer is the length of the relocated code, not an address: if writing started at
	      // 0x1000 and ended at 0x1007, the stub gets "qRelocInsn:7".
	      std::string reply = string_printf (
		"qRelocInsn:%llx", (unsigned long long) (to - original_to));
	      putpkt (reply.c_str ());
	    }
	  else
	    {
	      // A memory error is reported to the stub alone; other errors are shown to the user too,
	      // as the stub learns no more than "E01".
	      if (rec.error != ERR_MEMORY)
		{
		  stream_puts ("warning: relocating instruction: ",
			       stderr_stream);
		  exception_report (stderr_stream, rec);
		}
	      putpkt ("E01");
	    }
	  continue;
	}
      // "OK" also starts with 'O' but is a real reply, so only the other texts go to the console.
      if (buf[0] == 'O' && buf[1] != 'K')
	{
	  remote_console_output (buf + 1);
	  continue;
	}
      return buf;
    }
}

/* ------------------------------------------------------------------ */
/* Packet building.  */

int
hex_number_length (ULONGEST number)
{
  int n = 1;
  while (number >= 16)
    {
      number >>= 4;
      n++;
    }
  return n;
}

// Writes the digits from the last to the first, with a terminating zero. The buffer needs one byte
// more than the returned count, which leaves the zero out so that a caller can append right after
// the digits.
int
hex_number_write (char *buf, ULONGEST number)
{
  int n = hex_number_length (number);
  for (int i = n - 1; i >= 0; i--)
    {
      buf[i] = (char) hex_digit_char (number & 0xf);
      number >>= 4;
    }
  buf[n] = '\0';
  return n;
}

// The check comes before any write, so a packet that is too long raises an error with the buffer
// and the room unchanged. The room counts characters only: the buffer must hold one more byte for
// the terminating zero that the append functions write.
static void
packet_room_check (long *room, long needed)
{
  if (needed > *room)
    raise_error ("Packet too long for target.");
  *room -= needed;
}

void
packet_append_text (char **p, long *room, const char *text)
{
  long n = (long) strlen (text);
  packet_room_check (room, n);
  // The terminating zero is copied too, but *p stops on it, so the next piece overwrites it and
  // the packet is a valid string after every step.
  memcpy (*p, text, n + 1);
  *p += n;
}

void
packet_append_hex_bytes (char **p, long *room, const kez_byte *bytes,
			 int count)
{
  // Each byte becomes two digits. The product is computed as long, so that a large count cannot
  // overflow before it is compared.
  packet_room_check (room, 2L * count);
  bytes_to_hex (bytes, *p, count);
  *p += 2 * count;
}

void
packet_append_hex_number (char **p, long *room, ULONGEST number)
{
  packet_room_check (room, hex_number_length (number));
  *p += hex_number_write (*p, number);
}

/* ------------------------------------------------------------------ */
/* Sizes and addresses.  */

static const struct kezarch_data_key *remote_arch_key;

// Builds the per-architecture record with the register layout and the packet size that follows
// from it. It runs through the key registered in remote_packet_layer_initialize, and may grow the
// shared buffer.
static void *
remote_arch_layout_init (struct kezarch *arch)
{
  struct remote_arch_layout *layout = new remote_arch_layout;
  layout->sizeof_g_packet = remote_register_layout (arch, &layout->regs);
  layout->remote_packet_size = 400 - 1;
  // A register dump takes two hex digits a byte, plus 32 bytes of overhead. Up to 184 bytes fit
  // the default of 399; a dump of 300 bytes raises the packet size to 632 and the buffer to at
  // least 1264.
  if (layout->sizeof_g_packet > ((400 - 32) / 2))
    layout->remote_packet_size = layout->sizeof_g_packet * 2 + 32;
  layout->actual_register_packet_size = 0;
  layout->actual_register_packet_connection = 0;
  remote_connection_ensure ();
  if (remote_state.buf_size < 2 * layout->remote_packet_size)
    remote_buffer_grow (2 * layout->remote_packet_size);
  return layout;
}

// The size learnt on this connection, or 0 if none was. A value from an earlier connection is
// ignored, as another stub may send registers of a different length.
long
remote_actual_register_packet_size (struct remote_arch_layout *layout)
{
  if (layout->actual_register_packet_connection
      != remote_state.connection_number)
    return 0;
  return layout->actual_register_packet_size;
}

void
remote_actual_register_packet_size_learn (struct remote_arch_layout *layout,
					  long len)
{
  // The first length learnt on a connection stays; later calls change nothing until
  // remote_connection_reset raises the connection number.
  if (remote_actual_register_packet_size (layout) != 0)
    return;
  layout->actual_register_packet_size = len;
  layout->actual_register_packet_connection = remote_state.connection_number;
}

struct remote_arch_layout *
remote_arch_layout_get (struct kezarch *arch)
{
  return (struct remote_arch_layout *) kezarch_data (arch, remote_arch_key);
}

// The table is indexed directly by register number, and the assertion guards that order. A number
// outside the table gives null, so callers have to test the result.
struct packet_reg *
packet_reg_from_regnum (struct remote_arch_layout *layout, int regnum)
{
  if (regnum < 0 || regnum >= (int) layout->regs.size ())
    return nullptr;
  struct packet_reg *r = &layout->regs[regnum];
  kez_assert (r->regnum == regnum);
  return r;
}

// Protocol numbers need not follow the order of the table, hence the linear search. A number that
// no register has gives null.
struct packet_reg *
packet_reg_from_pnum (struct remote_arch_layout *layout, LONGEST pnum)
{
  for (auto &r : layout->regs)
    if (r.pnum == pnum)
      return &r;
  return nullptr;
}

// The stub's own PacketSize wins, then the size of the current architecture's layout, and 399 if
// there is no architecture yet.
int
get_remote_packet_size (void)
{
  if (remote_state.explicit_packet_size != 0)
    return (int) remote_state.explicit_packet_size;
  struct kezarch *arch = target_kezarch_if_any ();
  if (arch == nullptr)
    return 400 - 1;
  return (int) remote_arch_layout_get (arch)->remote_packet_size;
}

// A user's limit for one direction of memory transfer. size is 0 for the default; fixed_p makes it
// count as it stands, without regard to what the stub announced or the layout suggests.
struct memory_packet_limit
{
  const char *name;
  long size;
  int fixed_p;
};

static struct memory_packet_limit memory_write_packet_limit
  = { "memory-write-packet-size", 0, 0 };
static struct memory_packet_limit memory_read_packet_limit
  = { "memory-read-packet-size", 0, 0 };

// Turns a limit into the size to use now and makes sure that the shared buffer can hold it. The
// answer depends on the connection and the architecture, so it should be asked for anew and not
// stored.
static long
memory_packet_size_get (struct memory_packet_limit *limit)
{
  long what;
  if (limit->fixed_p)
    {
      what = limit->size <= 0 ? (long) MAX_REMOTE_PACKET_SIZE : limit->size;
    }
  else
    {
      what = get_remote_packet_size ();
      // A limit that is not fixed can only lower the size: 200 with a packet size of 399 gives
      // 200, while 1000 leaves it at 399.
      if (limit->size > 0 && limit->size < what)
	what = limit->size;
      struct kezarch *arch = target_kezarch_if_any ();
      // If the stub announced no size, the length of its first register reply is the best evidence
      // of what it can handle: 300 learnt against a layout of 399 gives 300. An announced size
      // makes this guess unnecessary.
      if (remote_state.explicit_packet_size == 0 && arch != nullptr)
	{
	  long first = remote_actual_register_packet_size (
	    remote_arch_layout_get (arch));
	  if (first > 0 && first < what)
	    what = first;
	}
    }
  // The bounds hold for fixed sizes too, so a very small or very large value of the user does not
  // get through.
  what = std::clamp (what, (long) MIN_REMOTE_PACKET_SIZE,
		     (long) MAX_REMOTE_PACKET_SIZE);
  remote_connection_ensure ();
  // An equal size also grows the buffer, as the text needs a byte for its terminating zero.
  // Pointers into the old buffer are no longer valid afterwards.
  if (remote_state.buf_size <= what)
    remote_buffer_grow (what * 2);
  return what;
}

long
memory_write_packet_size (void)
{
  return memory_packet_size_get (&memory_write_packet_limit);
}

long
memory_read_packet_size (void)
{
  long size = memory_packet_size_get (&memory_read_packet_limit);
  // A memory read brings its data back in the reply, so even a fixed limit is cut down to the
  // general packet size.
  return std::min (size, (long) get_remote_packet_size ());
}

// Cuts an address to the width that the stub expects. With 32 bits, 0xffffffff80000000 becomes
// 0x80000000, which removes the upper half of a sign-extended address.
CORE_ADDR
packet_address_mask (CORE_ADDR address)
{
  unsigned int width = remote_address_size;
  if (width == 0)
    {
      struct kezarch *arch = target_kezarch_if_any ();
      width = arch != nullptr ? kezarch_addr_bit (arch) : 0;
    }
  // Widths of 64 and more are left out, since shifting a 64-bit value by 64 is undefined in C++. A
  // width of 0, with no setting and no architecture, leaves the address unchanged.
  if (width > 0 && width < 64)
    address &= (((CORE_ADDR) 1) << width) - 1;
  return address;
}

/* ------------------------------------------------------------------ */
/* The interrupt sequence.  */

void
interrupt_sequence_send (void)
{
  if (interrupt_sequence_mode == interrupt_sequence_control_c)
    remote_bytes_write ("\003", 1);
  else if (interrupt_sequence_mode == interrupt_sequence_break)
    serial_break_send (remote_state.remote_desc);
  else if (interrupt_sequence_mode == interrupt_sequence_break_g)
    {
      serial_break_send (remote_state.remote_desc);
      remote_bytes_write ("g", 1);
    }
  else
    raise_internal_error (__FILE__, __LINE__,
			  "Invalid value for interrupt_sequence_mode: %s.",
			  interrupt_sequence_mode);
}

/* ------------------------------------------------------------------ */
/* The per-packet configuration.  */

struct packet_config remote_protocol_packets[PACKET_MAX];

// The user's choice comes first; only in automatic mode does the answer depend on what was learnt
// from the stub.
enum packet_support
packet_config_support (const struct packet_config *config)
{
  switch (config->detect)
    {
    case AUTO_BOOLEAN_TRUE:
      return PACKET_ENABLE;
    case AUTO_BOOLEAN_FALSE:
      return PACKET_DISABLE;
    case AUTO_BOOLEAN_AUTO:
      return config->support;
    default:
      raise_internal_error (__FILE__, __LINE__, "%s: %s",
			    "packet_config_support", "bad switch");
    }
}

enum packet_support
packet_support_of (int index)
{
  return packet_config_support (&remote_protocol_packets[index]);
}

// Classifies a reply and records what it says about the packet's support. Callers must first make
// sure that the packet is not disabled, usually with packet_support_of: one sent in spite of that,
// without being forced on, raises an internal error here.
enum packet_result
packet_ok (const char *reply, struct packet_config *config)
{
  if (config->detect != AUTO_BOOLEAN_TRUE && config->support == PACKET_DISABLE)
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "packet_ok: attempt to use a disabled packet");

  enum packet_result result = packet_reply_classify (reply);
  switch (result)
    {
    case PACKET_OK:
    case PACKET_ERROR:
      // An error reply proves support as well: the stub understood the packet and only failed to
      // carry it out.
      if (config->support == PACKET_SUPPORT_UNKNOWN)
	{
	  remote_log ("Packet %s (%s) is supported\n", config->name,
		      config->title);
	  config->support = PACKET_ENABLE;
	}
      break;
    case PACKET_UNKNOWN:
      // An empty reply contradicts a packet known to work or forced on by the user, so both cases
      // raise an error and leave the support as it was. Otherwise the packet was only being probed
      // and is disabled until the next reset.
      if (config->detect == AUTO_BOOLEAN_AUTO
	  && config->support == PACKET_ENABLE)
	raise_error ("Protocol error: %s (%s) conflicting enabled responses.",
		     config->name, config->title);
      else if (config->detect == AUTO_BOOLEAN_TRUE)
	raise_error ("Enabled packet %s (%s) not recognized by stub",
		     config->name, config->title);
      remote_log ("Packet %s (%s) is NOT supported\n", config->name,
		  config->title);
      config->support = PACKET_DISABLE;
      break;
    }
  return result;
}

/* ------------------------------------------------------------------ */
/* The qSupported exchange.  */

typedef void supported_feature_ftype (int index, enum packet_support support,
				      const char *name, const char *value);

// Ties a name in the qSupported reply to the function that takes in its value. packet is the index
// handed to that function, and -1 for PacketSize, whose handler does not use it.
struct supported_feature
{
  const char *name;
  supported_feature_ftype *handler;
  int packet;
};

static void
remote_supported_packet (int index, enum packet_support support,
			 const char *name, const char *value)
{
  // A plain feature has no value, so "multiprocess=1" is ignored with a warning. The name still
  // counts as seen, and the support therefore stays as it was instead of being turned off at the
  // end.
  if (value != nullptr)
    {
      emit_warning ("Remote qSupported response supplied an unexpected "
		    "value for \"%s\".",
		    name);
      return;
    }
  remote_protocol_packets[index].support = support;
}

static void
remote_packet_size (int, enum packet_support support, const char *name,
		    const char *value)
{
  // This also covers the call made for a missing PacketSize, which arrives as disabled and leaves
  // explicit_packet_size at 0.
  if (support != PACKET_ENABLE)
    return;
  if (value == nullptr || *value == '\0')
    {
      emit_warning ("Remote target reported \"%s\" without a size.", name);
      return;
    }
  errno = 0;
  char *end;
  // The size is hexadecimal without a prefix: "3fff" means 16383. Trailing characters, overflow
  // and negative numbers are refused, and the size known before stays in force.
  long long size = strtoll (value, &end, 16);
  if (errno != 0 || *end != '\0' || size < 0)
    {
      emit_warning ("Remote target reported \"%s\" with a bad size: \"%s\".",
		    name, value);
      return;
    }
  if (size > MAX_REMOTE_PACKET_SIZE)
    {
      emit_warning ("limiting remote suggested packet size (%d bytes) to %d",
		    (int) std::min (size, (long long) INT_MAX),
		    MAX_REMOTE_PACKET_SIZE);
      size = MAX_REMOTE_PACKET_SIZE;
    }
  remote_state.explicit_packet_size = (long) size;
}

// Names are compared in full with those in the reply, and each entry that the reply does not
// mention is reported to its handler as disabled. An entry added here is thus off by default with
// stubs that do not know it.
static const struct supported_feature remote_protocol_features[] = {
  { "PacketSize", remote_packet_size, -1 },
  { "qXfer:auxv:read", remote_supported_packet, PACKET_qXfer_auxv },
  { "qXfer:features:read", remote_supported_packet, PACKET_qXfer_features },
  { "qXfer:libraries:read", remote_supported_packet, PACKET_qXfer_libraries },
  { "qXfer:libraries-svr4:read", remote_supported_packet,
    PACKET_qXfer_libraries_svr4 },
  { "augmented-libraries-svr4-read", remote_supported_packet,
    PACKET_augmented_libraries_svr4_read_feature },
  { "qXfer:memory-map:read", remote_supported_packet,
    PACKET_qXfer_memory_map },
  { "qXfer:spu:read", remote_supported_packet, PACKET_qXfer_spu_read },
  { "qXfer:spu:write", remote_supported_packet, PACKET_qXfer_spu_write },
  { "qXfer:osdata:read", remote_supported_packet, PACKET_qXfer_osdata },
  { "qXfer:threads:read", remote_supported_packet, PACKET_qXfer_threads },
  { "qXfer:traceframe-info:read", remote_supported_packet,
    PACKET_qXfer_traceframe_info },
  { "QPassSignals", remote_supported_packet, PACKET_QPassSignals },
  { "QProgramSignals", remote_supported_packet, PACKET_QProgramSignals },
  { "QStartNoAckMode", remote_supported_packet, PACKET_QStartNoAckMode },
  { "multiprocess", remote_supported_packet, PACKET_multiprocess_feature },
  { "QNonStop", remote_supported_packet, PACKET_QNonStop },
  { "qXfer:siginfo:read", remote_supported_packet, PACKET_qXfer_siginfo_read },
  { "qXfer:siginfo:write", remote_supported_packet,
    PACKET_qXfer_siginfo_write },
  { "ConditionalTracepoints", remote_supported_packet,
    PACKET_ConditionalTracepoints },
  { "ConditionalBreakpoints", remote_supported_packet,
    PACKET_ConditionalBreakpoints },
  { "BreakpointCommands", remote_supported_packet, PACKET_BreakpointCommands },
  { "FastTracepoints", remote_supported_packet, PACKET_FastTracepoints },
  { "StaticTracepoints", remote_supported_packet, PACKET_StaticTracepoints },
  { "InstallInTrace", remote_supported_packet, PACKET_InstallInTrace },
  { "DisconnectedTracing", remote_supported_packet,
    PACKET_DisconnectedTracing_feature },
  { "ReverseContinue", remote_supported_packet, PACKET_bc },
  { "ReverseStep", remote_supported_packet, PACKET_bs },
  { "TracepointSource", remote_supported_packet, PACKET_TracepointSource },
  { "QAllow", remote_supported_packet, PACKET_QAllow },
  { "EnableDisableTracepoints", remote_supported_packet,
    PACKET_EnableDisableTracepoints_feature },
  { "qXfer:fdpic:read", remote_supported_packet, PACKET_qXfer_fdpic },
  { "qXfer:uib:read", remote_supported_packet, PACKET_qXfer_uib },
  { "QDisableRandomization", remote_supported_packet,
    PACKET_QDisableRandomization },
  { "QAgent", remote_supported_packet, PACKET_QAgent },
  { "QTBuffer:size", remote_supported_packet, PACKET_QTBuffer_size },
  { "tracenz", remote_supported_packet, PACKET_tracenz_feature },
  { "Qbtrace:off", remote_supported_packet, PACKET_Qbtrace_off },
  { "Qbtrace:bts", remote_supported_packet, PACKET_Qbtrace_bts },
  { "qXfer:btrace:read", remote_supported_packet, PACKET_qXfer_btrace },
};

static const int remote_feature_count
  = sizeof remote_protocol_features / sizeof remote_protocol_features[0];

// Applies a reply such as "PacketSize=3fff;multiprocess+;QNonStop-": '=' carries a value and means
// enabled, '+' enabled, '-' disabled, and '?' unknown, to be probed on first use. Names that are
// not in the table are ignored. An empty reply skips the parsing and disables every feature.
void
remote_supported_reply_apply (const char *reply)
{
  std::vector<int> seen (remote_feature_count, 0);
  std::string text (reply);
  size_t start = 0;
  // start may equal the length, so that a ';' at the very end is noticed as an empty item. In
  // "QAgent+;" the second pass starts at 8, finds nothing, warns and leaves the loop.
  while (!text.empty () && start <= text.size ())
    {
      size_t end = text.find (';', start);
      if (end == std::string::npos)
	end = text.size ();
      std::string item = text.substr (start, end - start);
      start = end + 1;
      if (item.empty ())
	{
	  emit_warning ("empty item in \"qSupported\" response");
	  if (end == text.size ())
	    break;
	  continue;
	}
      enum packet_support support;
      const char *value = nullptr;
      std::string name, value_text;
      size_t eq = item.find ('=');
      if (eq != std::string::npos)
	{
	  name = item.substr (0, eq);
	  value_text = item.substr (eq + 1);
	  // The pointer is valid only during this pass of the loop, so a handler has to copy or
	  // convert the value before it returns.
	  value = value_text.c_str ();
	  support = PACKET_ENABLE;
	}
      else
	{
	  char last = item.back ();
	  name = item.substr (0, item.size () - 1);
	  if (last == '+')
	    support = PACKET_ENABLE;
	  else if (last == '-')
	    support = PACKET_DISABLE;
	  else if (last == '?')
	    support = PACKET_SUPPORT_UNKNOWN;
	  else
	    {
	      emit_warning ("unrecognized item \"%s\" in \"qSupported\" "
			    "response",
			    item.c_str ());
	      if (end == text.size ())
		break;
	      continue;
	    }
	}
      for (int i = 0; i < remote_feature_count; i++)
	if (name == remote_protocol_features[i].name)
	  {
	    // Marked before the handler runs, so a feature whose value the handler refuses is not
	    // reported a second time as missing. If a name occurs twice, the later item is applied
	    // last.
	    seen[i] = 1;
	    remote_protocol_features[i].handler (
	      remote_protocol_features[i].packet, support, name.c_str (),
	      value);
	    break;
	  }
      if (end == text.size ())
	break;
    }

  // Done only after all items are read, when the size is final; replies as long as the stub
  // announced may come from now on.
  if (remote_state.explicit_packet_size > remote_state.buf_size)
    remote_buffer_grow (remote_state.explicit_packet_size);

  for (int i = 0; i < remote_feature_count; i++)
    if (!seen[i])
      remote_protocol_features[i].handler (
	remote_protocol_features[i].packet, PACKET_DISABLE,
	remote_protocol_features[i].name, nullptr);
}

// Asks the stub for its features and tells it ours. If the packet is turned off or the stub
// returns an error, the reply stays empty, and applying it disables all features in the table.
void
remote_query_supported (void)
{
  std::string reply;
  if (packet_support_of (PACKET_qSupported) != PACKET_DISABLE)
    {
      std::string request = "qSupported:multiprocess+";
      if (!remote_support_xml_names.empty ())
	{
	  // With two names the request contains ";xmlRegisters=a,b"; without names the part is left
	  // out altogether.
	  request += ";xmlRegisters=";
	  for (size_t i = 0; i < remote_support_xml_names.size (); i++)
	    {
	      if (i > 0)
		request += ',';
	      request += remote_support_xml_names[i];
	    }
	}
      // This promises to answer relocation requests, which noisy_reply_read does while it waits
      // for a reply.
      request += ";qRelocInsn+";
      putpkt (request.c_str ());
      packet_receive (0);
      if (packet_ok (remote_state.buf,
		     &remote_protocol_packets[PACKET_qSupported])
	  == PACKET_ERROR)
	emit_warning ("Remote failure reply: %s", remote_state.buf);
      else
	reply = remote_state.buf;
    }
  remote_supported_reply_apply (reply.c_str ());
}

/* ------------------------------------------------------------------ */
/* Commands and settings of the packet layer.  */

struct cmd_list_element *remote_set_cmdlist;
struct cmd_list_element *remote_show_cmdlist;

static void
memory_packet_size_set (struct memory_packet_limit *limit, const char *args)
{
  if (args == nullptr || *args == '\0')
    raise_error ("Argument required (integer, `fixed' or `limited').");
  // The function works on copies and stores them at the end, so a syntax error or a refused
  // question leaves the limit as it was.
  int fixed_p = limit->fixed_p;
  long size = limit->size;
  if (strcmp (args, "hard") == 0 || strcmp (args, "fixed") == 0)
    fixed_p = 1;
  else if (strcmp (args, "soft") == 0 || strcmp (args, "limit") == 0)
    fixed_p = 0;
  else
    {
      char *end;
      errno = 0;
      unsigned long long value = strtoull (args, &end, 0);
      // strtoull accepts a minus sign and wraps the number, so "-1" would become a huge size; it
      // is refused by its first character. Base 0 also allows hex, so "0x200" means 512.
      if (args == end || *end != '\0' || errno != 0 || args[0] == '-')
	raise_error ("Invalid %s (bad syntax).", limit->name);
      size = value > (unsigned long long) LONG_MAX ? LONG_MAX : (long) value;
    }
  // The question comes only when the limit becomes fixed. A new number for a limit that is already
  // fixed is taken without asking, and "fixed" alone keeps the number set before.
  if (fixed_p && !limit->fixed_p)
    {
      if (!ask_user ("The target may not be able to correctly handle a %s\n"
		     "of %ld bytes. Change the packet size? ",
		     limit->name, size))
	raise_error ("Packet size not changed.");
    }
  limit->fixed_p = fixed_p;
  limit->size = size;
}

static void
memory_packet_size_show (struct memory_packet_limit *limit)
{
  // First the number as it was set, then the size in effect, which may differ through the stub's
  // limits and the clamping.
  stdout_printf ("The %s is %ld. ", limit->name, limit->size);
  if (limit->fixed_p)
    stdout_printf ("Packets are fixed at %ld bytes.\n",
		   memory_packet_size_get (limit));
  else
    stdout_printf ("Packets are limited to %ld bytes.\n",
		   memory_packet_size_get (limit));
}

static void
set_memory_write_packet_size (char *args, int)
{
  memory_packet_size_set (&memory_write_packet_limit, args);
}

static void
show_memory_write_packet_size (char *, int)
{
  memory_packet_size_show (&memory_write_packet_limit);
}

static void
set_memory_read_packet_size (char *args, int)
{
  memory_packet_size_set (&memory_read_packet_limit, args);
}

static void
show_memory_read_packet_size (char *, int)
{
  memory_packet_size_show (&memory_read_packet_limit);
}

static void
show_interrupt_sequence (struct ui_file *file, int, struct cmd_list_element *,
			 const char *)
{
  if (interrupt_sequence_mode == interrupt_sequence_control_c)
    stream_printf_paged (file,
			 "Send the ASCII ETX character (Ctrl-c) to the "
			 "remote target to interrupt the execution of the "
			 "program.\n");
  else if (interrupt_sequence_mode == interrupt_sequence_break)
    stream_printf_paged (file, "send a break signal to the remote target to "
			       "interrupt the execution of the program.\n");
  else if (interrupt_sequence_mode == interrupt_sequence_break_g)
    stream_printf_paged (file, "Send a break signal and 'g' a.k.a. Magic "
			       "SysRq g to the remote target to interrupt the "
			       "execution of Linux kernel.\n");
  else
    raise_internal_error (__FILE__, __LINE__,
			  "Invalid value for interrupt_sequence_mode: %s.",
			  interrupt_sequence_mode);
}

// Storage for the older "set remotebreak" setting. Its set function turns the value into
// interrupt_sequence_mode, the variable that decides what is sent.
static int remote_break;

static void
set_remotebreak (char *, int, struct cmd_list_element *)
{
  interrupt_sequence_mode
    = remote_break ? interrupt_sequence_break : interrupt_sequence_control_c;
}

static void
show_remotebreak (struct ui_file *, int, struct cmd_list_element *,
		  const char *)
{
}

static void
maintenance_packet_cmd (char *args, int)
{
  if (remote_state.remote_desc == nullptr)
    raise_error ("command can only be used with remote target");
  if (args == nullptr || *args == '\0')
    raise_error ("remote-packet command requires packet text as argument");
  stdout_printf ("sending: \"%s\"\n",
		 remote_escape_text (args, (long) strlen (args)).c_str ());
  putpkt (args);
  // The length is taken from the call because a reply may contain zero bytes. On failure the
  // buffer holds the text "timeout", and that is shown as the answer.
  long n = packet_receive (0);
  if (n < 0)
    n = (long) strlen (remote_state.buf);
  stdout_printf ("received: \"%s\"\n",
		 remote_escape_text (remote_state.buf, n).c_str ());
}

static void
set_remote_cmd (char *, int)
{
  print_cmd_help_list (remote_set_cmdlist, "set remote ", COMMAND_NONE,
		       stdout_stream);
}

static struct cmd_list_element *remote_z_packet_show;

/* Every "show remote" setting but the aliases and the show form of
   "Z-packet", which repeats the five lines of its packets.  */
static void
show_remote_cmd (char *, int from_tty)
{
  struct cleanup *showlist_mark
    = out_tuple_begin_scoped (current_uiout, "showlist");
  for (struct cmd_list_element *c = remote_show_cmdlist; c != nullptr;
       c = c->next)
    {
      // Aliases and abbreviations would repeat a setting under another name, and entries of class
      // COMMAND_NO_SET are no settings.
      if (c->alias_target != nullptr || c == remote_z_packet_show
	  || c->abbreviation || c->command_class == COMMAND_NO_SET)
	continue;
      struct cleanup *option_mark
	= out_tuple_begin_scoped (current_uiout, "option");
      out_field_string (current_uiout, "name", c->name);
      out_text (current_uiout, ":  ");
      // Real settings are printed by the generic code. Entries that are plain commands, such as
      // memory-read-packet-size, print their value when they are run.
      if (c->type == show_cmd)
	do_show_command (nullptr, from_tty, c);
      else
	invoke_cmd (c, nullptr, from_tty);
      cleanup_run_to (option_mark);
    }
  cleanup_run_to (showlist_mark);
}

static void
show_packet_config_line (struct ui_file *file, struct packet_config *config)
{
  // The enumeration values serve as indexes, so their order has to be unknown, enabled, disabled.
  // The range test below keeps any other value from reading past the array.
  static const char *const support_names[]
    = { "unknown", "enabled", "disabled" };
  enum packet_support support = packet_config_support (config);
  const char *support_text
    = (unsigned) support < 3 ? support_names[support] : "internal-error";
  if (config->detect == AUTO_BOOLEAN_AUTO)
    stream_printf_paged (file,
			 "Support for the `%s' packet is "
			 "auto-detected, currently %s.\n",
			 config->name, support_text);
  else
    stream_printf_paged (file,
			 "Support for the `%s' packet is currently "
			 "%s.\n",
			 config->name, support_text);
}

static void
show_remote_protocol_packet_cmd (struct ui_file *file, int,
				 struct cmd_list_element *c, const char *)
{
  // The configuration is attached to the command in remote_packet_settings_install, which lets one
  // function serve the show commands of all packets.
  struct packet_config *config = (struct packet_config *) cmd_context (c);
  if (config == nullptr)
    raise_internal_error (__FILE__, __LINE__, "Could not find config for %s",
			  "packet");
  show_packet_config_line (file, config);
}

static enum auto_boolean remote_z_packet_detect = AUTO_BOOLEAN_AUTO;

static void
set_remote_protocol_Z_packet_cmd (char *, int, struct cmd_list_element *)
{
  // Copies the one setting to the five packets, which relies on PACKET_Z0 to PACKET_Z4 being
  // consecutive. Each can still be changed on its own afterwards.
  for (int i = PACKET_Z0; i <= PACKET_Z4; i++)
    remote_protocol_packets[i].detect = remote_z_packet_detect;
}

static void
show_remote_protocol_Z_packet_cmd (struct ui_file *file, int,
				   struct cmd_list_element *, const char *)
{
  for (int i = PACKET_Z0; i <= PACKET_Z4; i++)
    show_packet_config_line (file, &remote_protocol_packets[i]);
}

// Packets that the user can configure. The title plus "-packet" becomes the command name, so the
// entry for Z0 yields "set remote software-breakpoint-packet"; titles must therefore be unique and
// free of spaces.
static const struct
{
  int index;
  const char *name;
  const char *title;
} remote_packet_names[] = {
  { PACKET_vCont, "vCont", "verbose-resume" },
  { PACKET_X, "X", "binary-download" },
  { PACKET_qSymbol, "qSymbol", "symbol-lookup" },
  { PACKET_P, "P", "set-register" },
  { PACKET_p, "p", "fetch-register" },
  { PACKET_Z0, "Z0", "software-breakpoint" },
  { PACKET_Z1, "Z1", "hardware-breakpoint" },
  { PACKET_Z2, "Z2", "write-watchpoint" },
  { PACKET_Z3, "Z3", "read-watchpoint" },
  { PACKET_Z4, "Z4", "access-watchpoint" },
  { PACKET_vFile_open, "vFile:open", "hostio-open" },
  { PACKET_vFile_pread, "vFile:pread", "hostio-pread" },
  { PACKET_vFile_pwrite, "vFile:pwrite", "hostio-pwrite" },
  { PACKET_vFile_close, "vFile:close", "hostio-close" },
  { PACKET_vFile_unlink, "vFile:unlink", "hostio-unlink" },
  { PACKET_vFile_readlink, "vFile:readlink", "hostio-readlink" },
  { PACKET_qXfer_auxv, "qXfer:auxv:read", "read-aux-vector" },
  { PACKET_qXfer_features, "qXfer:features:read", "target-features" },
  { PACKET_qXfer_libraries, "qXfer:libraries:read", "library-info" },
  { PACKET_qXfer_libraries_svr4, "qXfer:libraries-svr4:read",
    "library-info-svr4" },
  { PACKET_qXfer_memory_map, "qXfer:memory-map:read", "memory-map" },
  { PACKET_qXfer_spu_read, "qXfer:spu:read", "read-spu-object" },
  { PACKET_qXfer_spu_write, "qXfer:spu:write", "write-spu-object" },
  { PACKET_qXfer_osdata, "qXfer:osdata:read", "osdata" },
  { PACKET_qXfer_threads, "qXfer:threads:read", "threads" },
  { PACKET_qXfer_statictrace_read, "qXfer:statictrace:read",
    "read-sdata-object" },
  { PACKET_qXfer_traceframe_info, "qXfer:traceframe-info:read",
    "traceframe-info" },
  { PACKET_qXfer_uib, "qXfer:uib:read", "unwind-info-block" },
  { PACKET_qGetTIBAddr, "qGetTIBAddr",
    "get-thread-information-block-address" },
  { PACKET_qGetTLSAddr, "qGetTLSAddr", "get-thread-local-storage-address" },
  { PACKET_qSupported, "qSupported", "supported-packets" },
  { PACKET_qTStatus, "qTStatus", "trace-status" },
  { PACKET_QPassSignals, "QPassSignals", "pass-signals" },
  { PACKET_QProgramSignals, "QProgramSignals", "program-signals" },
  { PACKET_qSearch_memory, "qSearch:memory", "search-memory" },
  { PACKET_vAttach, "vAttach", "attach" },
  { PACKET_vRun, "vRun", "run" },
  { PACKET_QStartNoAckMode, "QStartNoAckMode", "noack" },
  { PACKET_vKill, "vKill", "kill" },
  { PACKET_qXfer_siginfo_read, "qXfer:siginfo:read", "read-siginfo-object" },
  { PACKET_qXfer_siginfo_write, "qXfer:siginfo:write",
    "write-siginfo-object" },
  { PACKET_qAttached, "qAttached", "query-attached" },
  { PACKET_ConditionalTracepoints, "ConditionalTracepoints",
    "conditional-tracepoints" },
  { PACKET_ConditionalBreakpoints, "ConditionalBreakpoints",
    "conditional-breakpoints" },
  { PACKET_BreakpointCommands, "BreakpointCommands", "breakpoint-commands" },
  { PACKET_FastTracepoints, "FastTracepoints", "fast-tracepoints" },
  { PACKET_StaticTracepoints, "StaticTracepoints", "static-tracepoints" },
  { PACKET_InstallInTrace, "InstallInTrace", "install-in-trace" },
  { PACKET_bc, "bc", "reverse-continue" },
  { PACKET_bs, "bs", "reverse-step" },
  { PACKET_TracepointSource, "TracepointSource", "TracepointSource" },
  { PACKET_QAllow, "QAllow", "allow" },
  { PACKET_qXfer_fdpic, "qXfer:fdpic:read", "read-fdpic-loadmap" },
  { PACKET_QDisableRandomization, "QDisableRandomization",
    "disable-randomization" },
  { PACKET_QAgent, "QAgent", "agent" },
  { PACKET_QTBuffer_size, "QTBuffer:size", "trace-buffer-size" },
  { PACKET_Qbtrace_off, "Qbtrace:off", "disable-btrace" },
  { PACKET_Qbtrace_bts, "Qbtrace:bts", "enable-btrace" },
  { PACKET_qXfer_btrace, "qXfer:btrace", "read-btrace" },
};

/* Texts of the generated commands, kept for the session.  */
static const char *
remote_command_text (const std::string &text)
{
  // A deque leaves its elements in place when one is added at the end, so the pointers handed out
  // earlier stay valid. In a vector the strings would move, and with them the characters of short
  // ones.
  static std::deque<std::string> texts;
  texts.push_back (text);
  return texts.back ().c_str ();
}

static void
remote_packet_settings_install (void)
{
  // All entries start without a name, so that the check further down can tell which packets got no
  // command.
  for (int i = 0; i < PACKET_MAX; i++)
    {
      remote_protocol_packets[i].name = nullptr;
      remote_protocol_packets[i].title = nullptr;
      remote_protocol_packets[i].detect = AUTO_BOOLEAN_AUTO;
      remote_protocol_packets[i].support = PACKET_SUPPORT_UNKNOWN;
    }
  for (const auto &entry : remote_packet_names)
    {
      struct packet_config *config = &remote_protocol_packets[entry.index];
      config->name = entry.name;
      config->title = entry.title;
      std::string command = std::string (entry.title) + "-packet";
      std::string set_doc
	= string_printf ("Set use of remote protocol `%s' (%s) packet",
			 entry.name, entry.title);
      std::string show_doc
	= string_printf ("Show current use of remote protocol `%s' (%s) "
			 "packet",
			 entry.name, entry.title);
      /* The command tree keeps pointers to the texts.  */
      const char *name_copy = remote_command_text (command);
      const char *set_copy = remote_command_text (set_doc);
      const char *show_copy = remote_command_text (show_doc);
      struct cmd_list_element *set_cmd = nullptr, *show_cmd = nullptr;
      install_setshow_pair (
	name_copy, COMMAND_OBSCURE, var_auto_boolean, &config->detect,
	set_copy, show_copy, nullptr, nullptr, show_remote_protocol_packet_cmd,
	&remote_set_cmdlist, &remote_show_cmdlist, &set_cmd, &show_cmd);
      // Without this, show_remote_protocol_packet_cmd would find no configuration and raise its
      // internal error.
      cmd_set_context (show_cmd, config);
      cmd_set_context (set_cmd, config);
      // These three packets can also be reached by their protocol name: "X-packet" is the same as
      // "binary-download-packet". "P-packet" and "p-packet" differ only in case.
      if (entry.index == PACKET_X || entry.index == PACKET_P
	  || entry.index == PACKET_p)
	{
	  const char *alias_copy
	    = remote_command_text (std::string (entry.name) + "-packet");
	  add_alias_cmd (alias_copy, name_copy, COMMAND_OBSCURE, 0,
			 &remote_set_cmdlist);
	  add_alias_cmd (alias_copy, name_copy, COMMAND_OBSCURE, 0,
			 &remote_show_cmdlist);
	}
    }
  // Guards the agreement between the enumeration and the table: only PACKET_qCRC and the entries
  // from PACKET_QNonStop on may lack a command. A packet added before PACKET_QNonStop without a
  // table entry raises an internal error at start-up.
  for (int i = 0; i < PACKET_MAX; i++)
    {
      int excepted = i == PACKET_qCRC || i >= PACKET_QNonStop;
      if (excepted != (remote_protocol_packets[i].name == nullptr))
	raise_internal_error (__FILE__, __LINE__, "%s",
			      "excepted == (remote_protocol_packets[i].name "
			      "== NULL)");
    }

  struct cmd_list_element *z_set = nullptr;
  install_setshow_pair (
    "Z-packet", COMMAND_OBSCURE, var_auto_boolean, &remote_z_packet_detect,
    "Set use of remote protocol `Z' packets",
    "Show use of remote protocol `Z' packets ",
    "When set, KEZ will attempt to use the remote breakpoint and "
    "watchpoint\npackets.",
    set_remote_protocol_Z_packet_cmd, show_remote_protocol_Z_packet_cmd,
    &remote_set_cmdlist, &remote_show_cmdlist, &z_set, &remote_z_packet_show);
}

// Sets up the buffer, the architecture key and the commands. It has to run before any other use of
// the layer that needs a layout, since remote_arch_layout_get looks it up by the key registered
// here.
void
remote_packet_layer_initialize (void)
{
  remote_connection_ensure ();
  remote_arch_key = kezarch_data_register_post (remote_arch_layout_init);

  install_prefix_cmd ("remote", COMMAND_MAINTENANCE, set_remote_cmd,
		      "Remote protocol specific variables\n"
		      "Configure various remote-protocol specific variables "
		      "such as\nthe packets being used",
		      &remote_set_cmdlist, "set remote ", 0, &set_commands);
  install_prefix_cmd ("remote", COMMAND_MAINTENANCE, show_remote_cmd,
		      "Remote protocol specific variables\n"
		      "Configure various remote-protocol specific variables "
		      "such as\nthe packets being used",
		      &remote_show_cmdlist, "show remote ", 0, &show_commands);

  install_setshow_enum_cmd (
    "interrupt-sequence", COMMAND_SUPPORT, interrupt_sequence_modes,
    &interrupt_sequence_mode, "Set interrupt sequence to remote target.",
    "Show interrupt sequence to remote target.",
    "Valid value is \"Ctrl-C\", \"BREAK\" or \"BREAK-g\". The default is "
    "Ctrl-C.",
    nullptr, show_interrupt_sequence, &remote_set_cmdlist,
    &remote_show_cmdlist);

  install_setshow_boolean_cmd (
    "interrupt-on-connect", COMMAND_SUPPORT, &interrupt_on_connect,
    "Set whether interrupt-sequence is sent to remote target when "
    "kez connects to.",
    "Show whether interrupt-sequence is sent to remote target when "
    "kez connects to.",
    "If set, interrupt sequence is sent to remote target.", nullptr, nullptr,
    &remote_set_cmdlist, &remote_show_cmdlist);

  struct cmd_list_element *set_break = nullptr, *show_break = nullptr;
  install_setshow_pair (
    "remotebreak", COMMAND_SUPPORT, var_boolean, &remote_break,
    "Set whether to send break if interrupted.",
    "Show whether to send break if interrupted.",
    "If set, a break, instead of a cntrl-c, is sent to the "
    "remote target.",
    set_remotebreak, show_remotebreak, &set_commands, &show_commands,
    &set_break, &show_break);
  // The older name still works and changes the same mode, but the user is pointed to the newer
  // setting.
  deprecate_cmd (set_break, "set remote interrupt-sequence");
  deprecate_cmd (show_break, "show remote interrupt-sequence");

  install_cmd ("memory-write-packet-size", COMMAND_OBSCURE,
	       set_memory_write_packet_size,
	       "Set the maximum number of bytes per memory-write packet.\n"
	       "Specify the number of bytes in a packet or 0 (zero) for the\n"
	       "default packet size.  The actual limit is further reduced\n"
	       "dependent on the target.  Specify ``fixed'' to disable the\n"
	       "further restriction and ``limit'' to enable that restriction.",
	       &remote_set_cmdlist);
  install_cmd ("memory-read-packet-size", COMMAND_OBSCURE,
	       set_memory_read_packet_size,
	       "Set the maximum number of bytes per memory-read packet.\n"
	       "Specify the number of bytes in a packet or 0 (zero) for the\n"
	       "default packet size.  The actual limit is further reduced\n"
	       "dependent on the target.  Specify ``fixed'' to disable the\n"
	       "further restriction and ``limit'' to enable that restriction.",
	       &remote_set_cmdlist);
  install_cmd ("memory-write-packet-size", COMMAND_OBSCURE,
	       show_memory_write_packet_size,
	       "Show the maximum number of bytes per memory-write packet.",
	       &remote_show_cmdlist);
  install_cmd ("memory-read-packet-size", COMMAND_OBSCURE,
	       show_memory_read_packet_size,
	       "Show the maximum number of bytes per memory-read packet.",
	       &remote_show_cmdlist);
  // Uses the same functions as memory-write-packet-size, so both names change and show one limit.
  install_cmd ("remotewritesize", COMMAND_OBSCURE,
	       set_memory_write_packet_size,
	       "Set the maximum number of bytes per memory write packet "
	       "(deprecated).",
	       &set_commands);
  install_cmd ("remotewritesize", COMMAND_OBSCURE,
	       show_memory_write_packet_size,
	       "Show the maximum number of bytes per memory write packet "
	       "(deprecated).",
	       &show_commands);

  install_setshow_zuinteger_cmd (
    "remoteaddresssize", COMMAND_OBSCURE, &remote_address_size,
    "Set the maximum size of the address (in bits) in a memory packet.",
    "Show the maximum size of the address (in bits) in a memory packet.",
    nullptr, nullptr, nullptr, &set_commands, &show_commands);

  install_cmd ("packet", COMMAND_MAINTENANCE, maintenance_packet_cmd,
	       "Send an arbitrary packet to a remote target.\n"
	       "   maintenance packet TEXT\n"
	       "If KEZ is talking to an inferior via the serial protocol, "
	       "then\nthis command sends the string TEXT to the inferior, "
	       "and displays the\nresponse packet.  KEZ supplies the initial "
	       "`$' character, and the\nterminating `#' character and "
	       "checksum.",
	       &maintenance_commands);

  install_setshow_boolean_cmd (
    "notification", COMMAND_MAINTENANCE, &notif_debug,
    "Set debugging of async remote notification.",
    "Show debugging of async remote notification.",
    "When non-zero, debugging output about async remote notifications is "
    "enabled.",
    nullptr, nullptr, &set_debug_commands, &show_debug_commands);

  remote_packet_settings_install ();
}
