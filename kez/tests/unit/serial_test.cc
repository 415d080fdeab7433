/* The serial-line layer: opening by name, reference counts, the remote
   log format, and real devices: a pipe to cat, a loopback TCP listener,
   a pseudo-terminal.  */
#include "test-support.h"
#include "utils.h"
#include "ui-file.h"
#include "serial.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pty.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

/* A kind that records what the layer asks of it.  */
std::vector<std::string> fake_calls;
std::string fake_open_text;
int fake_next_char;

// Nothing is really opened: the device just gets descriptor number 99. The name "fail" is the one
// that returns -1, and since the call is recorded first, a failed open leaves "open" in fake_calls
// too.
int
fake_open (struct serial_device *dev, const char *name)
{
  fake_open_text = name;
  fake_calls.push_back ("open");
  dev->fd = 99;
  return strcmp (name, "fail") == 0 ? -1 : 0;
}

void
fake_close (struct serial_device *)
{
  fake_calls.push_back ("close");
}

int
fake_read_char (struct serial_device *, int)
{
  // Answers at once whatever timeout is asked for.
  return fake_next_char;
}

int
fake_write (struct serial_device *, const void *, size_t)
{
  return 0;
}

int
fake_send_break (struct serial_device *)
{
  fake_calls.push_back ("break");
  return 0;
}

void
fake_async_mode (struct serial_device *, int on)
{
  fake_calls.push_back (on ? "async on" : "async off");
}

struct serial_device_ops
fake_ops (const char *name)
{
  // The empty braces zero the whole structure, so an operation not assigned below is a null
  // pointer and not an indeterminate one.
  struct serial_device_ops ops
  {
  };
  ops.name = name;
  ops.open = fake_open;
  ops.close = fake_close;
  ops.read_char = fake_read_char;
  ops.write = fake_write;
  ops.send_break = fake_send_break;
  ops.async_mode = fake_async_mode;
  return ops;
}

/* Registered once: the fakes stand for "tcp", "pipe" and "hardwire"
   look-ups in the name tests through names of their own.  */
const struct serial_device_ops fake_kind = fake_ops ("fake");

class SerialTest : public ::testing::Test
{
protected:
  std::string log_path;
  void
  SetUp () override
  {
    test_streams_init ();
    // SetUp runs before each test but the kinds are added for the whole process, so the flag,
    // false at start like any zeroed static, lets only the first run register them.
    static bool registered;
    if (!registered)
      {
	serial_interface_add (&hardwire_ops);
	serial_interface_add (&terminal_ops);
	serial_interface_add (&pipe_ops);
	serial_interface_add (&tcp_ops);
	serial_interface_add (&fake_kind);
	registered = true;
      }
    fake_calls.clear ();
    serial_log_base = "ascii";
    serial_debug = 0;
    char tmpl[] = "/tmp/kez-serial-log-XXXXXX";
    // mkstemp creates the file and replaces the X's in tmpl, so log_path can be set only
    // afterwards. Just the unique name is needed, hence the descriptor is closed at once.
    int fd = mkstemp (tmpl);
    close (fd);
    log_path = tmpl;
  }
  void
  TearDown () override
  {
    // The fixture owns this string. Resetting the pointer keeps the next test from logging to a
    // removed file or freeing the string twice.
    mem_free (serial_log_file);
    serial_log_file = nullptr;
    unlink (log_path.c_str ());
  }
  void
  log_to_file ()
  {
    mem_free (serial_log_file);
    serial_log_file = mem_strdup (log_path.c_str ());
  }
  std::string
  log_text ()
  {
    std::ifstream in (log_path);
    std::stringstream ss;
    ss << in.rdbuf ();
    return ss.str ();
  }
};

TEST_F (SerialTest, KindsByName)
{
  EXPECT_EQ (serial_interface_find ("tcp"), &tcp_ops);
  EXPECT_EQ (serial_interface_find ("pipe"), &pipe_ops);
  EXPECT_EQ (serial_interface_find ("hardwire"), &hardwire_ops);
  EXPECT_EQ (serial_interface_find ("parallel"), nullptr);
  // A name that cannot be opened gives null here, unlike the unopenable log file further down,
  // which raises an error.
  EXPECT_EQ (serial_open_by_name ("pc"), nullptr);
  EXPECT_EQ (serial_open_by_name ("lpt1:x"), nullptr);
  EXPECT_EQ (serial_open_by_name ("COM1"), nullptr);
  /* Nothing listens on port 1 of the loopback interface.  */
  EXPECT_EQ (serial_open_by_name ("127.0.0.1:1"), nullptr);
}

TEST_F (SerialTest, PipeToCat)
{
  struct serial_device *dev = serial_open_by_name ("|  cat");
  ASSERT_NE (dev, nullptr);
  // The name is kept exactly as given, both spaces included, though the command that runs is plain
  // cat.
  EXPECT_STREQ (dev->name, "|  cat");
  EXPECT_EQ (dev->ops, &pipe_ops);
  EXPECT_EQ (serial_for_fd (dev->fd), dev);
  EXPECT_EQ (serial_write_bytes (dev, "hi!", 3), 0);
  std::string echoed;
  for (int i = 0; i < 3; i++)
    echoed += (char) serial_read_char (dev, 5);
  EXPECT_EQ (echoed, "hi!");
  // The three echoed bytes are used up but cat still holds its end open, so a wait of zero seconds
  // must report a timeout and not end of file.
  EXPECT_EQ (serial_read_char (dev, 0), SERIAL_TIMEOUT);
  serial_close_device (dev);
}

TEST_F (SerialTest, PipeEndOfFile)
{
  struct serial_device *dev = serial_open_by_name ("|printf x");
  ASSERT_NE (dev, nullptr);
  EXPECT_EQ (serial_read_char (dev, 5), 'x');
  // printf exits after its single byte, which closes the pipe; that must be told apart from a
  // timeout.
  EXPECT_EQ (serial_read_char (dev, 5), SERIAL_EOF);
  serial_close_device (dev);
}

TEST_F (SerialTest, TcpToLoopbackListener)
{
  int listener = socket (AF_INET, SOCK_STREAM, 0);
  ASSERT_GE (listener, 0);
  struct sockaddr_in addr
  {
  };
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname reads back below for the device
  // name.
  addr.sin_port = 0;
  ASSERT_EQ (bind (listener, (struct sockaddr *) &addr, sizeof addr), 0);
  // Listening starts before the thread does, so the kernel queues the connection even if the
  // device connects before the peer reaches accept.
  ASSERT_EQ (listen (listener, 1), 0);
  socklen_t len = sizeof addr;
  getsockname (listener, (struct sockaddr *) &addr, &len);
  int port = ntohs (addr.sin_port);

  std::string received;
  std::thread peer ([&] () {
    int conn = accept (listener, nullptr, nullptr);
    char buf[16];
    ssize_t n = read (conn, buf, 4);
    if (n > 0)
      received.assign (buf, n);
    ssize_t w = write (conn, "+$OK#9a", 7);
    (void) w;
    // This close is what ends the reading loop below: after the seven reply bytes the device sees
    // end of file.
    close (conn);
  });

  std::string name = "tcp:127.0.0.1:" + std::to_string (port);
  struct serial_device *dev = serial_open_by_name (name.c_str ());
  ASSERT_NE (dev, nullptr);
  EXPECT_EQ (dev->ops, &tcp_ops);
  serial_write_formatted (dev, "$%s", "g#");
  std::string reply;
  for (;;)
    {
      int c = serial_read_char (dev, 5);
      // Negative results are codes, not characters. One other than SERIAL_EOF, such as a timeout,
      // fails the check but still leaves the loop, so the thread gets joined.
      if (c < 0)
	{
	  EXPECT_EQ (c, SERIAL_EOF);
	  break;
	}
      reply += (char) c;
    }
  // The thread fills received through a reference, so it must have finished before the string is
  // compared.
  peer.join ();
  close (listener);
  EXPECT_EQ (received, "$g#");
  EXPECT_EQ (reply, "+$OK#9a");
  serial_close_device (dev);
}

TEST_F (SerialTest, HardwireOverPseudoTerminal)
{
  int master, slave;
  char name[256];
  // openpty stores the slave's path in name. The device opens that path itself, so both
  // descriptors here remain the test's to close.
  ASSERT_EQ (openpty (&master, &slave, name, nullptr, nullptr), 0);
  struct serial_device *dev = serial_open_by_name (name);
  ASSERT_NE (dev, nullptr);
  EXPECT_EQ (dev->ops, &hardwire_ops);
  // A terminal in canonical mode holds input back until a newline. The "Z" below comes without
  // one, so raw mode has to be set before the read.
  serial_raw_mode (dev);
  EXPECT_EQ (serial_set_baud_rate (dev, 9600), 0);
  serial_ttystate state = serial_tty_state_get (dev);
  ASSERT_NE (state, nullptr);
  EXPECT_EQ (serial_tty_state_set (dev, state), 0);
  // Setting a state does not consume it; the caller still frees it.
  serial_tty_state_free (state);
  ASSERT_EQ (write (master, "Z", 1), 1);
  EXPECT_EQ (serial_read_char (dev, 5), 'Z');
  serial_close_device (dev);
  close (master);
  close (slave);
}

TEST_F (SerialTest, AdoptedDescriptorHasNoName)
{
  int fds[2];
  ASSERT_EQ (pipe (fds), 0);
  struct serial_device *dev = serial_adopt_fd (fds[0]);
  ASSERT_NE (dev, nullptr);
  EXPECT_EQ (dev->name, nullptr);
  EXPECT_EQ (dev->fd, fds[0]);
  // A pipe has no terminal settings, so there is no state to fetch and none to free.
  EXPECT_EQ (serial_tty_state_get (dev), nullptr);
  serial_close_keep_fd (dev);
  /* The descriptor stays open.  */
  EXPECT_EQ (fcntl (fds[0], F_GETFD) >= 0, true);
  close (fds[0]);
  close (fds[1]);
}

// The debugger's own input is adopted as the console kind: its terminal
// state is the terminal's, and closing the device leaves the descriptor.
TEST_F (SerialTest, AdoptedConsoleKeepsItsDescriptor)
{
  int master, slave;
  ASSERT_EQ (openpty (&master, &slave, nullptr, nullptr, nullptr), 0);
  struct serial_device *dev = serial_adopt_fd (slave);
  ASSERT_NE (dev, nullptr);
  EXPECT_EQ (dev->ops, &terminal_ops);
  serial_ttystate state = serial_tty_state_get (dev);
  ASSERT_NE (state, nullptr);
  EXPECT_EQ (serial_tty_state_set (dev, state), 0);
  serial_tty_state_free (state);
  // This is the plain close, not serial_close_keep_fd, and the descriptor must survive even so.
  serial_close_device (dev);
  EXPECT_GE (fcntl (slave, F_GETFD), 0);
  close (master);
  close (slave);
}

TEST_F (SerialTest, PipePair)
{
  struct serial_device *pair[2];
  ASSERT_EQ (serial_pipe_pair (pair), 0);
  EXPECT_EQ (pair[0]->ops, &pipe_ops);
  // What is written to one end arrives at the other. Each end is a device of its own and is closed
  // separately.
  EXPECT_EQ (serial_write_bytes (pair[1], "p", 1), 0);
  EXPECT_EQ (serial_read_char (pair[0], 5), 'p');
  serial_close_device (pair[0]);
  serial_close_device (pair[1]);
}

TEST_F (SerialTest, ReferenceCounts)
{
  int fds[2];
  ASSERT_EQ (pipe (fds), 0);
  struct serial_device *dev = serial_adopt_fd (fds[0]);
  // The second reference keeps the structure alive across the close, so its state and count can
  // still be read. serial_release then drops the last one, after which dev must not be used.
  serial_add_ref (dev);
  serial_close_keep_fd (dev);
  EXPECT_FALSE (serial_is_still_open (dev));
  EXPECT_EQ (dev->refcnt, 1);
  // A closed device is no longer found by its descriptor, although both the structure and the
  // descriptor still exist.
  EXPECT_EQ (serial_for_fd (fds[0]), nullptr);
  serial_release (dev);
  close (fds[0]);
  close (fds[1]);
}

TEST_F (SerialTest, AsyncHandlerSwitchesOnce)
{
  int fds[2];
  ASSERT_EQ (pipe (fds), 0);
  struct serial_device *dev = serial_adopt_fd_with_kind (fds[0], &fake_kind);
  auto handler = [] (struct serial_device *, void *) {};
  EXPECT_TRUE (serial_supports_async (dev));
  serial_set_async_handler (dev, handler, nullptr);
  // Setting a handler while one is already set must not switch the mode again: the recorded calls
  // hold a single "async on".
  serial_set_async_handler (dev, handler, nullptr);
  EXPECT_TRUE (serial_is_async (dev));
  serial_set_async_handler (dev, nullptr, nullptr);
  EXPECT_FALSE (serial_is_async (dev));
  EXPECT_EQ (fake_calls,
	     (std::vector<std::string>{ "async on", "async off" }));
  serial_close_keep_fd (dev);
  close (fds[0]);
  close (fds[1]);
}

TEST_F (SerialTest, RemoteLogFormat)
{
  log_to_file ();
  int fds[2];
  ASSERT_EQ (pipe (fds), 0);
  /* The log opens with a device opened by name.  */
  struct serial_device *dev = serial_open_by_name ("|cat");
  ASSERT_NE (dev, nullptr);

  // Entries in the same direction share a log line; a new one starts only when the letter changes
  // between w, r and c. These two writes therefore give one "w" line.
  serial_write_bytes (dev, "+a", 2);
  serial_write_bytes (dev, "\t\\\x01", 3);
  fake_next_char = 0;
  EXPECT_EQ (serial_read_char (dev, 5), '+');
  serial_log_command_line (nullptr, "target remote x");
  serial_log_base = "hex";
  // The character '+' is 0x2b, or 053 in octal. Each number is logged after a space, so the two
  // writes give "w  2b 053".
  serial_write_bytes (dev, "+", 1);
  serial_log_base = "octal";
  serial_write_bytes (dev, "+", 1);
  serial_log_base = "ascii";
  // Seven bytes were written and one was read, so six reads collect a, tab, backslash, 0x01 and
  // two plus signs. The seventh finds nothing and logs its one-second timeout.
  serial_read_char (dev, 5);
  serial_read_char (dev, 5);
  serial_read_char (dev, 5);
  serial_read_char (dev, 5);
  serial_read_char (dev, 5);
  serial_read_char (dev, 5);
  serial_read_char (dev, 1);
  // Closing the device writes the "End of log" line, so the file is compared only after this.
  serial_close_device (dev);
  EXPECT_EQ (log_text (), "\nw +a\\t\\\\\\x01"
			  "\nr +"
			  "\nc target remote x"
			  "\nw  2b 053"
			  "\nr a\\t\\\\\\x01++<Timeout: 1 seconds>"
			  "\nEnd of log\n");
  close (fds[0]);
  close (fds[1]);
}

TEST_F (SerialTest, UnopenableLogClosesTheDevice)
{
  /* The pipes open before, such as the event pipe of the debugger's
     modules once they started.  */
  auto open_pipes = [] () {
    std::vector<int> fds;
    // Only descriptors 0 to 1023 are looked at. Comparing the lists from before and after shows a
    // leaked device without assuming that none was open.
    for (int fd = 0; fd < 1024; fd++)
      {
	struct serial_device *dev = serial_for_fd (fd);
	if (dev != nullptr && dev->ops == &pipe_ops)
	  fds.push_back (fd);
      }
    return fds;
  };
  const std::vector<int> before = open_pipes ();
  mem_free (serial_log_file);
  serial_log_file = mem_strdup ("/nonexistent-dir/log");
  fake_calls.clear ();
  std::string message;
  struct exception_record rec
    = test_run_caught ([] () { serial_open_by_name ("|cat"); }, &message);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  // Searching backwards from position 0 matches only at the start, so this checks the prefix and
  // leaves the system's own error text open.
  EXPECT_EQ (message.rfind ("/nonexistent-dir/log: ", 0), 0u) << message;
  /* The device was closed again: no new one is left open.  */
  EXPECT_EQ (open_pipes (), before);
}

TEST_F (SerialTest, DebugOutputBrackets)
{
  struct serial_device *dev = serial_open_by_name ("|cat");
  ASSERT_NE (dev, nullptr);
  // Drops earlier output, so that err holds only what the calls below print.
  test_stderr_take ();
  serial_debug_set (dev, 1);
  serial_write_bytes (dev, "ab", 2);
  serial_read_char (dev, 5);
  std::string err = test_stderr_take ();
  // Each byte gets its own brackets, and the line break with the direction letter falls inside the
  // first bracket after a change of direction.
  EXPECT_NE (err.find ("[\nw a][b][\nr a]"), std::string::npos) << err;
  EXPECT_NE (err.find ("r a]"), std::string::npos) << err;
  serial_close_device (dev);
}

}
