// The serial connection, byte stream and string stream against the other
// end of a pseudo-terminal pair.
#include <xenorbit/loquet.h>

#include "loquet-port-settings.h"
#include "log-capture.h"
#include "main-loop.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// What the library logs while in scope.
struct LogCatcher : LogCapture {
  // The mask takes in every log level, so criticals from failed argument checks are covered as
  // well as ordinary messages.
  LogCatcher () : LogCapture ("Loquet", static_cast<GLogLevelFlags> (G_LOG_LEVEL_MASK))
  {
  }
};

/* A pseudo-terminal pair: the connection opens the terminal side by its
 * name, the test talks on the other side.  The test keeps its own handle
 * of the terminal side so that the pair lives as long as the fixture. */
class Peer : public ::testing::Test {
protected:
  // The test writes and reads on master; terminal is the handle through which line settings and
  // the exclusive flag are inspected. Both are -1 until SetUp opens the pair.
  int master = -1, terminal = -1;
  std::string name;
  LoquetSerialConnection *connection = nullptr;

  void
  SetUp () override
  {
    // openpty is told no length for the name buffer, so the array itself has to be large enough
    // for the terminal's path.
    char path[128];
    ASSERT_EQ (openpty (&master, &terminal, path, nullptr, nullptr), 0);
    name = path;
    // The present flags are read first and kept. Non-blocking mode makes read() return at once,
    // which leaves all waiting to the poll with its timeout in receive().
    fcntl (master, F_SETFL, fcntl (master, F_GETFL) | O_NONBLOCK);
    connection = loquet_create_serial_connection ();
  }
  void
  TearDown () override
  {
    // Closing comes before the unref because an opened connection is also referenced by its poll,
    // as the count in ByteStreamDeliversGroups shows; the unref alone would not drop the last
    // reference.
    loquet_serial_connection_close (connection);
    g_object_unref (connection);
    close (terminal);
    close (master);
  }

  void
  open (gint baud = 9600, gint data_bits = 8, gint stop_bits = 1, LoquetParity parity = LOQUET_PARITY_NONE)
  {
    loquet_serial_connection_open (
        connection, name.c_str (), baud, data_bits, stop_bits, parity, LOQUET_FLOW_CONTROL_NONE);
    ASSERT_TRUE (loquet_serial_connection_get_is_opened (connection));
  }
  /* The line settings as the terminal side has them now. */
  struct termios
  attributes ()
  {
    // Line settings belong to the terminal device and not to a descriptor, so this handle sees
    // what the connection set through its own. EXPECT is used since ASSERT needs a function
    // returning void.
    struct termios t;
    EXPECT_EQ (tcgetattr (terminal, &t), 0);
    return t;
  }
  void
  send (const std::string &bytes)
  {
    // Passing data() with size() carries zero bytes too; a string read up to its terminator would
    // be cut at the first one.
    ASSERT_EQ (write (master, bytes.data (), bytes.size ()), static_cast<ssize_t> (bytes.size ()));
  }
  /* Reads on the test's side until @n bytes came. */
  std::string
  receive (size_t n)
  {
    std::string got;
    // The pair may hand the bytes over in several pieces, so they are gathered until n are there.
    while (got.size () < n)
      {
        struct pollfd p = { master, POLLIN, 0 };
        // The five seconds apply to each wait and not to the whole call. On a timeout the bytes
        // gathered so far are returned, and the caller's comparison fails instead of hanging.
        if (poll (&p, 1, 5000) <= 0)
          break;
        char buffer[256];
        // Asking for no more than is missing leaves later bytes for the next call: with n at 4 and
        // one byte gathered, at most 3 are read.
        const ssize_t r = read (master, buffer, std::min (sizeof buffer, n - got.size ()));
        if (r > 0)
          got.append (buffer, r);
      }
    return got;
  }
};

TEST (PortSettings, ProgramRateByteSizeParityAndStopBits)
{
  struct Case {
    gint baud, data_bits, stop_bits;
    LoquetParity parity;
    speed_t speed;
    tcflag_t size;
    bool two_stop_bits;
    tcflag_t parity_bits;
  };
  // The rows mix plain and out-of-range input. 14400 has no matching rate and gives B0; 9 or 0
  // data bits give CS8; stop bits of 0, 2 and 3 all give two, and only 1 gives one. A parity of 3
  // lies outside the enumeration and sets no parity bits.
  const std::vector<Case> cases = {
    { 9600, 8, 1, LOQUET_PARITY_NONE, B9600, CS8, false, 0 },
    { 14400, 9, 2, LOQUET_PARITY_ODD, B0, CS8, true, PARENB | PARODD },
    { 115200, 7, 0, LOQUET_PARITY_EVEN, B115200, CS7, true, PARENB },
    { 300, 5, 1, LOQUET_PARITY_NONE, B300, CS5, false, 0 },
    { 57600, 6, 3, static_cast<LoquetParity> (3), B57600, CS6, true, 0 },
    { 0, 0, 1, LOQUET_PARITY_EVEN, B0, CS8, false, PARENB },
  };
  // The last three rates match no supported value, one above the range, one between the small
  // rates' neighbours and one negative, and each is expected as B0.
  const std::vector<std::pair<gint, speed_t>> rates = { { 300, B300 }, { 600, B600 }, { 1200, B1200 },
    { 2400, B2400 }, { 4800, B4800 }, { 9600, B9600 }, { 19200, B19200 }, { 38400, B38400 },
    { 57600, B57600 }, { 115200, B115200 }, { 230400, B0 }, { 110, B0 }, { -9600, B0 } };
  for (const Case &c : cases)
    {
      // The structure starts with the flags set that raw transfer must not have, so the checks
      // show that they are cleared and not merely left alone.
      struct termios t = {};
      t.c_lflag = ICANON | ECHO | ISIG;
      t.c_iflag = ICRNL | IXON;
      t.c_oflag = OPOST | ONLCR;
      // Starting from odd parity, five bits and two stop bits makes the first row meaningful:
      // 9600, 8, 1, none has to remove both parity flags and CSTOPB and replace the size.
      t.c_cflag = PARENB | PARODD | CS5 | CSTOPB;
      loquet_port_settings_apply (&t, c.baud, c.data_bits, c.stop_bits, c.parity);
      EXPECT_EQ (cfgetospeed (&t), c.speed) << c.baud;
      EXPECT_EQ (cfgetispeed (&t), c.speed) << c.baud;
      // The byte size is a field of several bits, so the masked field is compared whole; testing a
      // single bit could not tell CS8 from the smaller sizes.
      EXPECT_EQ (t.c_cflag & CSIZE, c.size) << c.data_bits;
      EXPECT_EQ ((t.c_cflag & CSTOPB) != 0, c.two_stop_bits) << c.stop_bits;
      EXPECT_EQ (t.c_cflag & (PARENB | PARODD), c.parity_bits) << c.parity;
      EXPECT_EQ (t.c_lflag & (ICANON | ECHO | ISIG), 0u);
      EXPECT_EQ (t.c_iflag & (ICRNL | IXON), 0u);
      // ONLCR is not checked, because without OPOST the terminal does no output processing and the
      // flag has no effect.
      EXPECT_EQ (t.c_oflag & OPOST, 0u);
      // With VMIN and VTIME both zero a read returns at once with whatever waits, possibly
      // nothing. The reads that expect 0 bytes from an open port depend on this.
      EXPECT_EQ (t.c_cc[VMIN], 0);
      EXPECT_EQ (t.c_cc[VTIME], 0);
    }
  for (const auto &[baud, speed] : rates)
    {
      struct termios t = {};
      loquet_port_settings_apply (&t, baud, 8, 1, LOQUET_PARITY_NONE);
      EXPECT_EQ (cfgetospeed (&t), speed) << baud;
    }
}

/* The pseudo-terminal keeps the rate and the stop bits it is given (its
 * byte size and parity are fixed by the driver). */
TEST_F (Peer, OpenProgramsTheRealPortAndKeepsItToItself)
{
  open (14400, 9, 2, LOQUET_PARITY_ODD);
  struct termios t = attributes ();
  EXPECT_EQ (cfgetospeed (&t), B0);
  EXPECT_TRUE (t.c_cflag & CSTOPB);
  EXPECT_EQ (t.c_lflag & (ICANON | ECHO), 0u);
  int exclusive = 0;
  // Exclusive mode is a property of the terminal, so it shows through the fixture's handle. It
  // refuses later opens, while this handle was opened in SetUp, before the connection's.
  ASSERT_EQ (ioctl (terminal, TIOCGEXCL, &exclusive), 0);
  EXPECT_TRUE (exclusive);

  EXPECT_STREQ (loquet_serial_connection_get_device (connection), name.c_str ());
  // The getters give back what was asked for, not what the line got: 14400 and 9 are reported
  // although the port runs with B0.
  EXPECT_EQ (loquet_serial_connection_get_baud_rate (connection), 14400);
  EXPECT_EQ (loquet_serial_connection_get_data_bits (connection), 9);
  EXPECT_EQ (loquet_serial_connection_get_stop_bits (connection), 2);
  EXPECT_EQ (loquet_serial_connection_get_parity (connection), LOQUET_PARITY_ODD);
  gchar *device = nullptr;
  gint baud = 0;
  LoquetParity parity = LOQUET_PARITY_NONE;
  // The starting value differs from the expected one, so the check passes only if g_object_get
  // really stores the property here.
  LoquetFlowControl flow = LOQUET_FLOW_CONTROL_BOTH;
  gboolean opened = FALSE;
  g_object_get (connection, "device", &device, "baud-rate", &baud, "parity", &parity, "flow-control", &flow,
      "is-opened", &opened, nullptr);
  EXPECT_EQ (device, name);
  EXPECT_EQ (baud, 14400);
  EXPECT_EQ (parity, LOQUET_PARITY_ODD);
  EXPECT_EQ (flow, LOQUET_FLOW_CONTROL_NONE);
  EXPECT_TRUE (opened);
  // g_object_get hands out its own copy of a string property, which the caller frees.
  g_free (device);

  // Opening again records the settings without applying them.
  loquet_serial_connection_open (
      connection, name.c_str (), 19200, 8, 1, LOQUET_PARITY_EVEN, LOQUET_FLOW_CONTROL_HARDWARE);
  EXPECT_EQ (loquet_serial_connection_get_baud_rate (connection), 19200);
  EXPECT_EQ (loquet_serial_connection_get_flow_control (connection), LOQUET_FLOW_CONTROL_HARDWARE);
  // 19200 has a rate constant of its own, so finding B0 still here shows that the second call did
  // not reach the port.
  t = attributes ();
  EXPECT_EQ (cfgetospeed (&t), B0);

  loquet_serial_connection_close (connection);
  EXPECT_FALSE (loquet_serial_connection_get_is_opened (connection));
  ASSERT_EQ (ioctl (terminal, TIOCGEXCL, &exclusive), 0);
  EXPECT_FALSE (exclusive) << "the port is let go";
  // After a close the settings are applied again. The fixture's handle keeps the terminal alive in
  // between, so the CSTOPB left by the first open has to be cleared explicitly.
  open (9600, 8, 1);
  t = attributes ();
  EXPECT_EQ (cfgetospeed (&t), B9600);
  EXPECT_FALSE (t.c_cflag & CSTOPB);
}

TEST_F (Peer, AnnouncesEachReceivedByteAndWrites)
{
  open ();
  struct Reader {
    std::string got;
    int announced = 0;
  } reader;
  // The unary plus turns the lambda into a plain function pointer, which G_CALLBACK can cast. Such
  // a lambda cannot capture, so its state comes in through the data pointer.
  g_signal_connect (connection, "new-data", G_CALLBACK (+[] (LoquetSerialConnection *c, gpointer data) {
    Reader *r = static_cast<Reader *> (data);
    r->announced++;
    guint8 byte;
    // One byte is taken for each signal, so nine bytes sent must give nine announcements and leave
    // nothing waiting.
    if (loquet_serial_connection_read (c, &byte, 1) == 1)
      r->got += static_cast<char> (byte);
  }),
      &reader);
  // The explicit length keeps the bytes after the embedded zero. The zero, 0xff and the carriage
  // return are bytes that a terminal with input processing could change or drop.
  send (std::string ("hello\0\xff\r\n", 9));
  EXPECT_TRUE (test_support::run_until ([&] { return reader.got.size () == 9; }));
  EXPECT_EQ (reader.got, std::string ("hello\0\xff\r\n", 9)) << "bytes arrive as they were sent";
  EXPECT_EQ (reader.announced, 9);

  // With output processing on, the newline would arrive as a carriage return and a newline, and
  // the seven bytes received would differ.
  const std::string out ("ping\0\n\r", 7);
  EXPECT_EQ (loquet_serial_connection_write (
                 connection, reinterpret_cast<const guint8 *> (out.data ()), out.size ()),
      out.size ());
  EXPECT_EQ (receive (out.size ()), out);

  guint8 buffer[8];
  EXPECT_EQ (loquet_serial_connection_read (connection, buffer, sizeof buffer), 0u) << "nothing waits";
}

TEST_F (Peer, FlushDiscardsWhatWaits)
{
  open ();
  send ("xyz");
  struct pollfd p = { terminal, POLLIN, 0 };
  // The flush can only discard bytes that have already reached the terminal side, so the test
  // first waits for them. Polling consumes nothing.
  ASSERT_EQ (poll (&p, 1, 5000), 1);
  loquet_serial_connection_flush (connection);
  guint8 buffer[8];
  EXPECT_EQ (loquet_serial_connection_read (connection, buffer, sizeof buffer), 0u);
  send ("q");
  ASSERT_EQ (poll (&p, 1, 5000), 1);
  // A count of 1 shows both that "xyz" is gone and that the port still receives after a flush.
  EXPECT_EQ (loquet_serial_connection_read (connection, buffer, sizeof buffer), 1u);
  EXPECT_EQ (buffer[0], 'q');
}

TEST_F (Peer, ByteStreamDeliversGroups)
{
  open ();
  LoquetByteStream *stream = loquet_byte_stream_new (connection);
  EXPECT_EQ (loquet_byte_stream_get_read_length (stream), 1);
  EXPECT_EQ (loquet_byte_stream_read_byte (stream), 0);
  // The length starts at a value that cannot be right, so the zero below must have been written by
  // the call.
  gsize length = 99;
  EXPECT_EQ (loquet_byte_stream_read_bytes (stream, &length), nullptr);
  EXPECT_EQ (length, 0u);

  std::vector<std::string> groups;
  g_signal_connect (stream, "new-data", G_CALLBACK (+[] (LoquetByteStream *s, gpointer data) {
    gsize n = 0;
    guint8 *bytes = loquet_byte_stream_read_bytes (s, &n);
    // read_byte gives the first byte of the group, and read_bytes has not used the group up. The
    // returned array belongs to the handler, which frees it.
    EXPECT_EQ (bytes[0], loquet_byte_stream_read_byte (s));
    static_cast<std::vector<std::string> *> (data)->emplace_back (reinterpret_cast<char *> (bytes), n);
    g_free (bytes);
  }),
      &groups);
  send ("ab");
  EXPECT_TRUE (test_support::run_until ([&] { return groups.size () == 2; }));
  EXPECT_EQ (groups, (std::vector<std::string>{ "a", "b" }));

  int notified = 0;
  g_signal_connect_swapped (stream, "notify::read-length", G_CALLBACK (+[] (int *n) { ++*n; }), &notified);
  g_object_set (stream, "read-length", 4, nullptr);
  EXPECT_EQ (notified, 1);
  groups.clear ();
  int taken = 0;
  // This counts bytes even when the stream delivers no group, which gives run_until something to
  // wait for before checking that nothing came.
  gulong counter
      = g_signal_connect_swapped (connection, "new-data", G_CALLBACK (+[] (int *n) { ++*n; }), &taken);
  send ("0123456789");
  // The last two bytes wait for their group to fill.
  EXPECT_TRUE (test_support::run_until ([&] { return taken == 10; }));
  // Ten bytes in groups of four make two groups and leave "89" buffered.
  EXPECT_EQ (groups, (std::vector<std::string>{ "0123", "4567" }));
  // The flush emits during the call, so the result can be checked without running the loop.
  loquet_byte_stream_flush_buffer (stream);
  EXPECT_EQ (groups, (std::vector<std::string>{ "0123", "4567", "89" }));
  loquet_byte_stream_flush_buffer (stream);
  EXPECT_EQ (groups.size (), 3u) << "an empty buffer delivers nothing";

  // A group size lowered below what is buffered completes the group with
  // the next byte.
  groups.clear ();
  taken = 0;
  send ("abc");
  EXPECT_TRUE (test_support::run_until ([&] { return taken == 3; }));
  EXPECT_TRUE (groups.empty ());
  // Lowering the size delivers nothing by itself. The next byte takes the buffer from 3 to 4, past
  // 2 without ever equalling it, so the group must complete at or above the size, and it holds the
  // whole buffer.
  loquet_byte_stream_set_read_length (stream, 2);
  send ("d");
  EXPECT_TRUE (test_support::run_until ([&] { return !groups.empty (); }));
  EXPECT_EQ (groups, (std::vector<std::string>{ "abcd" }));

  // Without a group size only a flush delivers.
  groups.clear ();
  taken = 0;
  // Zero is a case of its own: taken as an ordinary size, it would be reached by the first byte.
  loquet_byte_stream_set_read_length (stream, 0);
  send ("xyz");
  EXPECT_TRUE (test_support::run_until ([&] { return taken == 3; }));
  EXPECT_TRUE (groups.empty ());
  loquet_byte_stream_flush_buffer (stream);
  EXPECT_EQ (groups, (std::vector<std::string>{ "xyz" }));
  g_signal_handler_disconnect (connection, counter);

  loquet_byte_stream_write_byte (stream, 'W');
  const guint8 more[] = { 0, 1, 2 };
  loquet_byte_stream_write_bytes (stream, more, sizeof more);
  EXPECT_EQ (receive (4), std::string ("W\0\1\2", 4));

  // The stream's reference goes with the stream, which leaves 2; the poll's is left for the close
  // in TearDown.
  EXPECT_EQ (G_OBJECT (connection)->ref_count, 3u) << "ours, the poll's and the stream's";
  g_object_unref (stream);
  EXPECT_EQ (G_OBJECT (connection)->ref_count, 2u);
}

TEST_F (Peer, StringStreamDeliversLines)
{
  open ();
  LoquetStringStream *stream = loquet_string_stream_new (connection);
  EXPECT_EQ (loquet_string_stream_read_line (stream), nullptr);
  std::vector<std::string> lines;
  g_signal_connect (stream, "new-line", G_CALLBACK (+[] (LoquetStringStream *s, gpointer data) {
    gchar *line = loquet_string_stream_read_line (s);
    static_cast<std::vector<std::string> *> (data)->emplace_back (line);
    g_free (line);
  }),
      &lines);
  int taken = 0;
  g_signal_connect_swapped (connection, "new-data", G_CALLBACK (+[] (int *n) { ++*n; }), &taken);

  // Without a line end only a zero byte ends a line.
  send ("abc\r\n");
  // Five bytes have been announced, so the absence of a line is a result and not just a line that
  // has yet to come.
  EXPECT_TRUE (test_support::run_until ([&] { return taken == 5; }));
  EXPECT_TRUE (lines.empty ());
  send (std::string ("\0", 1));
  EXPECT_TRUE (test_support::run_until ([&] { return lines.size () == 1; }));
  // With no line end set, the carriage return and newline are ordinary content and stay in the
  // line.
  EXPECT_EQ (lines[0], "abc\r\n");

  lines.clear ();
  taken = 0;
  g_object_set (stream, "read-line-end", "\r\n", nullptr);
  EXPECT_STREQ (loquet_string_stream_get_read_line_end (stream), "\r\n");
  send ("OK\r\n");
  EXPECT_TRUE (test_support::run_until ([&] { return taken == 4; }));
  // The line is delivered with the last byte of its end, and the end itself is stripped.
  EXPECT_EQ (lines, (std::vector<std::string>{ "OK" }));
  // Empty lines are not delivered; a zero byte still ends a line.
  send (std::string ("\r\n\r\nA\rB\r\nC\0D\r\n", 15));
  EXPECT_TRUE (test_support::run_until ([&] { return lines.size () == 4; }));
  // The lone carriage return in "A\rB" does not match the two-byte end, so it stays in the line.
  // The zero byte splits "C" from "D", and the leading pairs of line ends add nothing.
  EXPECT_EQ (lines, (std::vector<std::string>{ "OK", "A\rB", "C", "D" }));

  g_object_unref (stream);
}

TEST_F (Peer, StringStreamWritesLinesWithTheirEnd)
{
  open ();
  LoquetStringStream *stream = loquet_string_stream_new (connection);
  struct Case {
    const char *line_end; // NULL: none set
    const char *line;
    std::string written;
  };
  // With a null line end the line's terminating zero is sent, so "hi" becomes three bytes; with
  // "\r\n" set, "AT+X" becomes six.
  const std::vector<Case> cases = {
    { nullptr, "hi", std::string ("hi\0", 3) },
    { "", "hi", "hi" },
    { "\r\n", "AT+X", "AT+X\r\n" },
    { nullptr, "", "" },
    { "\r\n", "", "" },
  };
  for (const Case &c : cases)
    {
      loquet_string_stream_set_write_line_end (stream, c.line_end);
      EXPECT_EQ (loquet_string_stream_get_write_line_end (stream) == nullptr, c.line_end == nullptr);
      loquet_string_stream_write_line (stream, c.line);
      // A marker written after the line shows where the line's bytes end.
      const guint8 marker = '|';
      // The marker goes through the connection directly, so no line end is added to it. Any extra
      // byte from the line would push it out of the compared range, and a row that writes nothing
      // still has one byte to wait for.
      loquet_serial_connection_write (connection, &marker, 1);
      EXPECT_EQ (receive (c.written.size () + 1), c.written + "|") << c.line;
    }
  g_object_unref (stream);
}

TEST (Connection, AClosedConnectionTransfersNothing)
{
  LoquetSerialConnection *c = loquet_create_serial_connection ();
  EXPECT_TRUE (LOQUET_IS_WIN_SERIAL_CONNECTION (c));
  EXPECT_EQ (loquet_serial_connection_get_device (c), nullptr);
  EXPECT_EQ (loquet_serial_connection_get_baud_rate (c), 0);
  loquet_serial_connection_open (
      c, "/nonexistent/port", 4800, 7, 1, LOQUET_PARITY_EVEN, LOQUET_FLOW_CONTROL_SOFTWARE);
  // A failed open leaves the connection closed but keeps the requested settings, as the getters
  // below show.
  EXPECT_FALSE (loquet_serial_connection_get_is_opened (c));
  EXPECT_STREQ (loquet_serial_connection_get_device (c), "/nonexistent/port");
  EXPECT_EQ (loquet_serial_connection_get_baud_rate (c), 4800);
  EXPECT_EQ (loquet_serial_connection_get_data_bits (c), 7);
  EXPECT_EQ (loquet_serial_connection_get_flow_control (c), LOQUET_FLOW_CONTROL_SOFTWARE);
  guint8 buffer[4] = { 0 };
  EXPECT_EQ (loquet_serial_connection_read (c, buffer, sizeof buffer), 0u);
  EXPECT_EQ (loquet_serial_connection_write (c, buffer, sizeof buffer), 0u);
  loquet_serial_connection_flush (c);
  loquet_serial_connection_close (c);
  // Closing again, like closing a port that never opened, changes nothing.
  loquet_serial_connection_close (c);
  EXPECT_FALSE (loquet_serial_connection_get_is_opened (c));

  LoquetStringStream *s = loquet_string_stream_new (c);
  // Writing through a stream neither opens the connection nor reports an error; the bytes are
  // dropped.
  loquet_string_stream_write_line (s, "AT");
  LoquetByteStream *b = loquet_byte_stream_new (c);
  loquet_byte_stream_write_byte (b, 1);
  EXPECT_FALSE (loquet_serial_connection_get_is_opened (c));
  g_object_unref (s);
  g_object_unref (b);
  // No poll holds a reference since the port never opened, and both streams have released theirs.
  EXPECT_EQ (G_OBJECT (c)->ref_count, 1u);
  g_object_unref (c);
}

TEST (Connection, RefusalsNameTheirConditions)
{
  LogCatcher log;
  LoquetSerialConnection *c = loquet_create_serial_connection ();
  loquet_serial_connection_open (c, nullptr, 9600, 8, 1, LOQUET_PARITY_NONE, LOQUET_FLOW_CONTROL_NONE);
  // The text is the condition as the library's check spells it, so renaming a checked parameter
  // there means changing the string here.
  EXPECT_TRUE (log.saw_failed_check ("device != NULL"));
  EXPECT_FALSE (loquet_serial_connection_get_is_opened (c));
  EXPECT_EQ (loquet_serial_connection_read (nullptr, nullptr, 1), 0u);
  EXPECT_TRUE (log.saw_failed_check ("self != NULL"));
  EXPECT_EQ (loquet_byte_stream_new (nullptr), nullptr);
  EXPECT_TRUE (log.saw_failed_check ("serial_connection != NULL"));
  EXPECT_EQ (loquet_string_stream_new (nullptr), nullptr);
  EXPECT_TRUE (log.saw_failed_check ("serial_connection != NULL"));
  LoquetStringStream *s = loquet_string_stream_new (c);
  loquet_string_stream_write_line (s, nullptr);
  EXPECT_TRUE (log.saw_failed_check ("line != NULL"));
  loquet_byte_stream_flush_buffer (nullptr);
  EXPECT_TRUE (log.saw_failed_check ("self != NULL"));
  g_object_unref (s);
  g_object_unref (c);
}

TEST (Connection, EnumerationsAndInterface)
{
  struct Enum {
    GType type;
    const char *name;
    std::vector<std::pair<gint, const char *>> values;
  };
  const std::vector<Enum> enums = {
    { LOQUET_TYPE_PARITY, "LoquetParity", { { 0, "none" }, { 1, "odd" }, { 2, "even" } } },
    { LOQUET_TYPE_FLOW_CONTROL, "LoquetFlowControl",
        { { 0, "none" }, { 1, "software" }, { 2, "hardware" }, { 3, "both" } } },
  };
  for (const Enum &e : enums)
    {
      EXPECT_STREQ (g_type_name (e.type), e.name);
      // An enumeration's values can be read only from its class, which is referenced for the
      // lookups and released after them.
      GEnumClass *klass = G_ENUM_CLASS (g_type_class_ref (e.type));
      // The loop below looks up just the listed values; the count is what catches an additional
      // one.
      EXPECT_EQ (klass->n_values, e.values.size ());
      for (const auto &[value, nick] : e.values)
        EXPECT_STREQ (g_enum_get_value (klass, value)->value_nick, nick);
      g_type_class_unref (klass);
    }
  EXPECT_STREQ (g_type_name (LOQUET_TYPE_SERIAL_CONNECTION), "LoquetSerialConnection");
  EXPECT_STREQ (g_type_name (LOQUET_TYPE_WIN_SERIAL_CONNECTION), "LoquetWinSerialConnection");
  EXPECT_STREQ (g_type_name (LOQUET_TYPE_BYTE_STREAM), "LoquetByteStream");
  EXPECT_STREQ (g_type_name (LOQUET_TYPE_STRING_STREAM), "LoquetStringStream");
  // Referencing the default interface loads it, so that its properties are installed before they
  // are listed.
  gpointer iface = g_type_default_interface_ref (LOQUET_TYPE_SERIAL_CONNECTION);
  guint n = 0;
  GParamSpec **specs = g_object_interface_list_properties (iface, &n);
  std::vector<std::string> names;
  for (guint i = 0; i < n; i++)
    {
      names.emplace_back (specs[i]->name);
      EXPECT_STREQ (g_param_spec_get_nick (specs[i]), specs[i]->name);
      EXPECT_EQ (specs[i]->flags & G_PARAM_WRITABLE, 0u);
    }
  // Only the array is the caller's; the specifications belong to the interface, so their names
  // were copied before it is released.
  g_free (specs);
  g_type_default_interface_unref (iface);
  // Sorting makes the comparison independent of the order in which the properties are listed.
  std::sort (names.begin (), names.end ());
  EXPECT_EQ (names, (std::vector<std::string>{ "baud-rate", "data-bits", "device", "flow-control",
                        "is-opened", "parity", "stop-bits" }));
  EXPECT_NE (g_signal_lookup ("new-data", LOQUET_TYPE_SERIAL_CONNECTION), 0u);
}

} // namespace
