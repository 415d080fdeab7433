/* libFuzzer harness of the remote client against a live stub: the
   debugger's connection is one end of a socket pair, and a thread of the
   harness plays the stub on the other end, answering each packet the
   debugger sends (and each "-") with the input's next reply as it comes,
   so that what the debugger reads next depends on what it asked: stop
   replies after a resume, the chunks of an object at the offsets the
   debugger asks for, notifications between the replies.  When the input
   has no reply left, or the debugger has said nothing for 0.2 seconds,
   the stub hangs up.

   The input: its first byte chooses the session (below), and the rest is
   a list of replies, each a length byte and that many bytes.  A reply
   whose first byte is "%" goes out as a notification (with the rest of
   its bytes as text) and the next reply follows it at once; one whose
   first byte is "!" goes out as it stands, without framing; any other is
   framed as a packet with a correct checksum.  The stub acknowledges
   every packet with "+" (a debugger in no-ack mode skips it).

   With KEZ_FUZZ_ECHO set in the environment, each command and what it
   wrote are shown on standard error.  */
#include "fuzz-remote.h"

#include "serial.h"
#include "arch-utils.h"
#include "common/thread-identity.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <vector>

extern "C" int LLVMFuzzerInitialize (int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t *data, size_t size);

namespace
{

/* Set from KEZ_FUZZ_ECHO before the first input.  */
bool echo;

/* The stub's side: serves REPLIES on FD, then hangs up.  */
class live_stub
{
public:
  live_stub (int fd, std::vector<std::string> replies)
      : m_fd (fd), m_replies (std::move (replies))
  {
  }

  void
  serve ()
  {
    std::string pending;
    while (m_next < m_replies.size ())
      {
	struct pollfd pfd = { m_fd, POLLIN, 0 };
	int ready = poll (&pfd, 1, 200);
	if (ready < 0 && errno == EINTR)
	  continue;
	if (ready <= 0)
	  break;
	char buf[4096];
	ssize_t n = read (m_fd, buf, sizeof buf);
	if (n <= 0)
	  break;
	pending.append (buf, n);
	if (echo)
	  fprintf (stderr, "stub got: %.*s\n", (int) n, buf);
	if (!answer_what_came (&pending))
	  break;
      }
    shutdown (m_fd, SHUT_RDWR);
  }

private:
  /* Answers each whole packet and each "-" at the start of *PENDING,
     removing them; false once the stub could not write.  */
  bool
  answer_what_came (std::string *pending)
  {
    while (!pending->empty ())
      {
	size_t start = pending->find_first_of ("$-");
	if (start == std::string::npos)
	  {
	    pending->clear ();
	    return true;
	  }
	if ((*pending)[start] == '-')
	  {
	    pending->erase (0, start + 1);
	    if (!send_next ())
	      return false;
	    continue;
	  }
	size_t end = pending->find ('#', start);
	if (end == std::string::npos || pending->size () < end + 3)
	  {
	    pending->erase (0, start);
	    return true;
	  }
	pending->erase (0, end + 3);
	if (!write_all ("+") || !send_next ())
	  return false;
      }
    return true;
  }

  /* The next reply, after the notifications before it.  */
  bool
  send_next ()
  {
    while (m_next < m_replies.size ())
      {
	const std::string &reply = m_replies[m_next++];
	if (!reply.empty () && reply[0] == '!')
	  return write_all (reply.substr (1));
	bool notification = !reply.empty () && reply[0] == '%';
	std::string text = notification ? reply.substr (1) : reply;
	unsigned char sum = 0;
	for (unsigned char c : text)
	  sum += c;
	char tail[4];
	snprintf (tail, sizeof tail, "#%02x", sum);
	if (!write_all ((notification ? "%" : "$") + text + tail))
	  return false;
	if (!notification)
	  return true;
      }
    return true;
  }

  bool
  write_all (const std::string &bytes)
  {
    size_t off = 0;
    while (off < bytes.size ())
      {
	ssize_t n = send (m_fd, bytes.data () + off, bytes.size () - off,
			  MSG_NOSIGNAL);
	if (n < 0 && errno == EINTR)
	  continue;
	if (n <= 0)
	  return false;
	off += n;
      }
    return true;
  }

  int m_fd;
  std::vector<std::string> m_replies;
  size_t m_next = 0;
};

enum session_kind
{
  /* "target remote": the whole start-up, then the program is run.  */
  SESSION_START_UP,
  /* The same in non-stop mode: stops come as notifications.  */
  SESSION_NON_STOP,
  /* A pushed target that reads the stub's objects.  */
  SESSION_OBJECTS,
  /* A pushed target that resumes the program and waits for its stops.  */
  SESSION_STOPS,
  SESSION_KINDS
};

const char *const session_names[]
  = { "start-up", "non-stop", "objects", "stops" };

void
run_command (const char *command)
{
  std::string out = test_command_output (command);
  out += test_stdout_take () + test_stderr_take ();
  if (echo)
    fprintf (stderr, "%s\n%s", command, out.c_str ());
}

void
run_session (enum session_kind kind, struct serial_device *dev)
{
  std::string message;
  if (kind == SESSION_START_UP || kind == SESSION_NON_STOP)
    {
      non_stop = kind == SESSION_NON_STOP;
      test_run_caught ([&] { remote_target_open_device (dev, 0, 0); },
		       &message);
      if (echo)
	fprintf (stderr, "target remote: %s\n", message.c_str ());
      for (const char *c :
	   { "info threads", "continue", "info threads", "stepi" })
	run_command (c);
      return;
    }
  test_run_caught (
    [&] { remote_target_push_for_test (dev, 0, thread_id_make (1, 1, 0)); },
    &message);
  if (kind == SESSION_OBJECTS)
    {
      static const int objects[]
	= { PACKET_qXfer_threads, PACKET_qXfer_auxv, PACKET_qXfer_libraries,
	    PACKET_qXfer_osdata, PACKET_qXfer_memory_map };
      for (int packet : objects)
	remote_protocol_packets[packet].support = PACKET_ENABLE;
      for (const char *c : { "info threads", "info auxv", "info sharedlibrary",
			     "info os processes", "info mem" })
	run_command (c);
      return;
    }
  for (const char *c : { "break *0x401000", "continue", "info threads",
			 "stepi", "continue", "delete" })
    run_command (c);
}

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  fuzz_remote_setup ();
  echo = getenv ("KEZ_FUZZ_ECHO") != nullptr;
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size < 1 || size > 8192)
    return 0;
  enum session_kind kind = (enum session_kind) (data[0] % SESSION_KINDS);
  std::vector<std::string> replies;
  for (size_t i = 1; i < size;)
    {
      size_t n = std::min<size_t> (data[i], size - i - 1);
      replies.emplace_back ((const char *) data + i + 1, n);
      i += n + 1;
    }

  int fds[2];
  if (socketpair (AF_UNIX, SOCK_STREAM, 0, fds) != 0)
    abort ();
  live_stub stub (fds[1], std::move (replies));
  std::thread peer ([&] { stub.serve (); });

  struct serial_device *dev
    = serial_adopt_fd_with_kind (fds[0], &hardwire_ops);
  if (dev == nullptr)
    abort ();
  /* Kept until the end, to close it if nothing else did.  */
  serial_add_ref (dev);
  set_target_kezarch (fuzz_remote_archs[0]);
  remote_timeout = 1;
  watchdog = 0;
  /* With the echo, the packet log too.  */
  remote_debug = echo;
  if (echo)
    fprintf (stderr, "session: %s\n", session_names[kind]);
  run_session (kind, dev);

  fuzz_remote_end_input (dev);
  peer.join ();
  close (fds[1]);
  return 0;
}
