/* The built program's protocol with a debugger but no process: framing,
   acknowledgements, encoding, no-acknowledgement mode, the feature reply,
   refused packets and monitor commands.  */
#include "test-rsp-client.h"
#include "test-stub-process.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{

const std::string stub_path = KEZSTUB_PATH;

/* The transfer objects the stub serves are advertised, the tracing
   features of its target, and that it evaluates the conditions and
   commands of code breakpoints.  */
const char supported_reply[]
  = "PacketSize=3fff;QPassSignals+;QProgramSignals+;qXfer:libraries:read+;"
    "qXfer:siginfo:read+;qXfer:siginfo:write+;"
    "qXfer:features:read+;QStartNoAckMode+;qXfer:threads:read+;"
    "ConditionalTracepoints+;TraceStateVariables+;TracepointSource+;"
    "DisconnectedTracing+;StaticTracepoints+;InstallInTrace+;"
    "qXfer:statictrace:read+;qXfer:traceframe-info:read+;"
    "EnableDisableTracepoints+;QTBuffer:size+;"
    "tracenz+;ConditionalBreakpoints+;BreakpointCommands+";

class StubProtocol : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    start ({ "--multi", ":0" });
  }

  void
  start (const std::vector<std::string> &args)
  {
    ASSERT_TRUE (stub.start_program (stub_path, args));
    port = stub.wait_for_port ();
    ASSERT_GT (port, 0) << stub.err ();
    ASSERT_TRUE (client.connect_to (port));
    ASSERT_TRUE (
      stub.wait_for_stderr ("Remote debugging from host 127.0.0.1\n"));
  }

  stub_process stub;
  rsp_client client;
  int port = -1;
};

TEST_F (StubProtocol, AcknowledgesAndAnswers)
{
  EXPECT_EQ (client.command ("qSupported:multiprocess+;xmlRegisters=i386"),
	     supported_reply);
  EXPECT_EQ (client.command ("?"), "W00");
  EXPECT_EQ (client.command ("vCont?"), "vCont;c;C;s;S;t");
  EXPECT_EQ (client.command ("!"), "OK");
}

TEST_F (StubProtocol, UnknownPacketsGetTheEmptyReply)
{
  for (const char *packet : { "qNoSuchQuery", "vNoSuch", "QNoSuch", "y", "Hx0",
			      "Z1,1000,1", "R00" })
    EXPECT_EQ (client.command (packet), "") << packet;
}

TEST_F (StubProtocol, PacketsThatNeedAProcessAnswerError)
{
  for (const char *packet :
       { "g", "m1000,4", "M1000,1:00", "c", "s", "C05", "Hg0", "T10", "qC",
	 "qfThreadInfo", "qCRC:0,1", "qAttached", "vCont;c", "D",
	 "qSearch:memory:0;10;ab", "Z0,1000,1" })
    EXPECT_EQ (client.command (packet), "E01") << packet;
}

TEST_F (StubProtocol, BadChecksumDrawsNakAndTheResentPacketIsAnswered)
{
  std::string good = rsp_frame ("vCont?");
  std::string bad = good;
  bad[bad.size () - 1] = bad[bad.size () - 1] == '0' ? '1' : '0';
  client.send_raw (bad);
  EXPECT_EQ (client.read_byte (), '-');
  EXPECT_TRUE (client.quiet_for (200));
  EXPECT_TRUE (stub.wait_for_stderr ("Bad checksum, sentsum="));
  EXPECT_EQ (client.command ("vCont?"), "vCont;c;C;s;S;t");
}

TEST_F (StubProtocol, ChecksumThatIsNotHexDrawsNak)
{
  for (const char *sum : { "zz", "0g", "g0", "\x7f\xfe", " 1" })
    {
      client.send_raw ("$vCont?#" + std::string (sum));
      EXPECT_EQ (client.read_byte (), '-') << sum;
      EXPECT_TRUE (client.quiet_for (100)) << sum;
    }
  EXPECT_EQ (client.command ("vCont?"), "vCont;c;C;s;S;t");
}

TEST_F (StubProtocol, StrayBytesBeforeAPacketAreDiscarded)
{
  client.send_raw ("++-xyz" + rsp_frame ("vCont?"));
  EXPECT_EQ (client.read_byte (), '+');
  bool ok;
  EXPECT_EQ (client.read_packet (&ok), "vCont;c;C;s;S;t");
  EXPECT_TRUE (ok);
}

TEST_F (StubProtocol, ReplyIsResentUntilAcknowledged)
{
  ASSERT_TRUE (client.send_packet ("vCont?"));
  std::string expected = rsp_frame ("vCont;c;C;s;S;t");
  std::string first;
  for (size_t i = 0; i < expected.size (); i++)
    first += (char) client.read_byte ();
  EXPECT_EQ (first, expected);
  client.send_raw ("-");
  std::string second;
  for (size_t i = 0; i < expected.size (); i++)
    second += (char) client.read_byte ();
  EXPECT_EQ (second, expected);
  client.send_raw ("+");
  EXPECT_TRUE (client.quiet_for (200));
  EXPECT_EQ (client.command ("!"), "OK");
}

/* Noise on the line while the stub waits for the acknowledgement draws no
   copies of the reply; a "-" draws one, and so does silence, after a
   while.  */
TEST_F (StubProtocol, NoiseBeforeTheAcknowledgementDrawsNoCopies)
{
  ASSERT_TRUE (client.send_packet ("vCont?"));
  std::string expected = rsp_frame ("vCont;c;C;s;S;t");
  auto read_copy = [&] {
    std::string copy;
    for (size_t i = 0; i < expected.size (); i++)
      copy += (char) client.read_byte ();
    return copy;
  };
  EXPECT_EQ (read_copy (), expected);
  client.send_raw (std::string (4000, 'x'));
  EXPECT_TRUE (client.quiet_for (500));
  client.send_raw ("-");
  EXPECT_EQ (read_copy (), expected);
  EXPECT_TRUE (client.quiet_for (500));
  /* Silence: one more copy once the stub stops waiting.  */
  EXPECT_EQ (read_copy (), expected);
  client.send_raw ("+");
  EXPECT_TRUE (client.quiet_for (200));
  EXPECT_EQ (client.command ("!"), "OK");
}

TEST_F (StubProtocol, NoAckMode)
{
  EXPECT_EQ (client.command ("QStartNoAckMode"), "OK");
  client.noack = true;
  client.send_raw (rsp_frame ("vCont?"));
  bool ok;
  EXPECT_EQ (client.read_packet_raw (&ok), "vCont;c;C;s;S;t");
  EXPECT_TRUE (ok);
  /* No acknowledgement is sent or awaited: a packet with a bad checksum
     is taken as it is.  */
  std::string bad = rsp_frame ("!");
  bad[bad.size () - 1] ^= 1;
  client.send_raw (bad);
  EXPECT_EQ (client.read_packet_raw (&ok), "OK");
  EXPECT_TRUE (stub.wait_for_stderr ("[no-ack-mode, Bad medium?]\n"));
  EXPECT_TRUE (client.quiet_for (200));
}

TEST_F (StubProtocol, OverLongPacketIsRefusedAndTheConnectionGoesOn)
{
  std::string big = "m" + std::string (20000, '1') + ",4";
  client.send_raw (rsp_frame (big));
  EXPECT_EQ (client.read_byte (), '+');
  bool ok;
  EXPECT_EQ (client.read_packet (&ok), "E01");
  EXPECT_TRUE (ok);
  EXPECT_EQ (client.command ("vCont?"), "vCont;c;C;s;S;t");
}

TEST_F (StubProtocol, MalformedPacketsAreRefused)
{
  const struct
  {
    const char *packet;
    const char *reply;
  } cases[] = {
    { "qRcmd,6", "E01" },  /* odd number of digits */
    { "qRcmd,zz", "E01" }, /* not hexadecimal */
    { "vCont;", "E01" },
    { "QNonStop:2", "E01" },
    { "QAgent:7", "E.Unknown QAgent value" },
    { "qXfer:features", "E01" },
    { "vRun;", "E01" }, /* no earlier program */
    { "vKill;1", "E01" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (client.command (c.packet), c.reply) << c.packet;
  EXPECT_EQ (client.command ("vCont?"), "vCont;c;C;s;S;t");
}

TEST_F (StubProtocol, Settings)
{
  const struct
  {
    const char *packet;
    const char *reply;
  } cases[] = {
    { "QPassSignals:e;14;4c", "OK" },
    { "QProgramSignals:", "OK" },
    { "QDisableRandomization:1", "OK" },
    { "QNonStop:0", "OK" },
    { "QNonStop:1", "E01" }, /* the target cannot */
    { "QAgent:1", "OK" },
    { "Qbtrace:bts", "E.Target does not support branch tracing." },
  };
  for (const auto &c : cases)
    EXPECT_EQ (client.command (c.packet), c.reply) << c.packet;
  EXPECT_TRUE (stub.wait_for_stderr ("Setting non-stop mode failed\n"));
}

TEST_F (StubProtocol, MonitorHelp)
{
  std::string console;
  EXPECT_EQ (client.command ("qRcmd," + rsp_hex ("help"), &console), "OK");
  EXPECT_EQ (console,
	     "The following monitor commands are supported:\n"
	     "  set debug <0|1>\n"
	     "    Enable general debugging messages\n"
	     "  set debug-hw-points <0|1>\n"
	     "    Enable h/w breakpoint/watchpoint debugging messages\n"
	     "  set remote-debug <0|1>\n"
	     "    Enable remote protocol debugging messages\n"
	     "  set debug-format option1[,option2,...]\n"
	     "    Add additional information to debugging messages\n"
	     "    Options: all, none, timestamp\n"
	     "  exit\n"
	     "    Quit KEZstub\n");
}

TEST_F (StubProtocol, MonitorSettings)
{
  const struct
  {
    const char *command;
    const char *output;
    const char *reply;
  } cases[] = {
    { "set debug 1", "Debug output enabled.\n", "OK" },
    { "set debug 0", "Debug output disabled.\n", "OK" },
    { "set debug-hw-points 1", "H/W point debugging output enabled.\n", "OK" },
    { "set debug-hw-points 0", "H/W point debugging output disabled.\n",
      "OK" },
    { "set remote-debug 1", "Protocol debug output enabled.\n", "OK" },
    { "set remote-debug 0", "Protocol debug output disabled.\n", "OK" },
    { "set debug-format all", "All extra debug format options enabled.\n",
      "OK" },
    { "set debug-format none,timestamp",
      "All extra debug format options disabled.\n"
      "Timestamps will be added to debug output.\n",
      "OK" },
  };
  for (const auto &c : cases)
    {
      std::string console;
      EXPECT_EQ (client.command ("qRcmd," + rsp_hex (c.command), &console),
		 c.reply)
	<< c.command;
      EXPECT_EQ (console, c.output) << c.command;
    }
}

TEST_F (StubProtocol, MonitorDebugOutputGoesToStandardError)
{
  EXPECT_EQ (client.command ("qRcmd," + rsp_hex ("set debug 1")), "OK");
  EXPECT_EQ (client.command ("?"), "W00");
  EXPECT_TRUE (stub.wait_for_stderr ("handling possible serial event\n"));
  EXPECT_EQ (client.command ("qRcmd," + rsp_hex ("set remote-debug 1")), "OK");
  EXPECT_EQ (client.command ("!"), "OK");
  EXPECT_TRUE (stub.wait_for_stderr ("getpkt (\"!\");  [sending ack] \n"));
  EXPECT_TRUE (stub.wait_for_stderr ("putpkt (\"OK\"); [looking for ack]\n"));
}

TEST_F (StubProtocol, MonitorErrors)
{
  std::string console;
  EXPECT_EQ (client.command ("qRcmd," + rsp_hex ("frob"), &console), "E01");
  EXPECT_EQ (console.rfind ("Unknown monitor command.\n\n"
			    "The following monitor commands are supported:\n",
			    0),
	     0u);
  console.clear ();
  EXPECT_EQ (
    client.command ("qRcmd," + rsp_hex ("set debug-format bogus"), &console),
    "E01");
  EXPECT_EQ (console.rfind ("Unknown debug-format argument: \"bogus\"\n"
			    "The following monitor commands",
			    0),
	     0u)
    << console;
}

TEST_F (StubProtocol, MonitorExitEndsTheProgram)
{
  EXPECT_EQ (client.command ("qRcmd," + rsp_hex ("exit")), "OK");
  EXPECT_TRUE (client.wait_closed ());
  EXPECT_EQ (stub.wait_exit (), 0);
}

TEST_F (StubProtocol, EmptyPacketGetsTheEmptyReplyAndTheSessionGoesOn)
{
  for (bool noack : { false, true })
    {
      EXPECT_EQ (client.command (""), "") << noack;
      EXPECT_EQ (client.command ("vCont?"), "vCont;c;C;s;S;t") << noack;
      if (!noack)
	{
	  ASSERT_EQ (client.command ("QStartNoAckMode"), "OK");
	  client.noack = true;
	}
    }
  EXPECT_TRUE (client.quiet_for (100));
  EXPECT_EQ (stub.err ().find ("terminated connection"), std::string::npos)
    << stub.err ();
}

TEST_F (StubProtocol, ClosedConnectionMakesTheStubListenAgain)
{
  client.close_socket ();
  EXPECT_TRUE (stub.wait_for_stderr ("Remote side has terminated connection."
				     "  KEZstub will reopen the connection.\n"
				     "Listening on port "));
  rsp_client second;
  ASSERT_TRUE (second.connect_to (port));
  EXPECT_EQ (second.command ("vCont?"), "vCont;c;C;s;S;t");
}

/* Debuggers that connect together while the stub serves another wait in
   the queue of the listening socket: each connection is made at once,
   none has to be tried again.  */
TEST_F (StubProtocol, ConnectionsInABurstWaitTheirTurn)
{
  const int count = 100;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons (port);
  addr.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
  std::vector<int> fds;
  for (int i = 0; i < count; i++)
    {
      int fd = socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      ASSERT_GE (fd, 0);
      fds.push_back (fd);
      ASSERT_TRUE (connect (fd, (sockaddr *) &addr, sizeof addr) == 0
		   || errno == EINPROGRESS);
    }
  std::vector<bool> connected (count, false);
  int made = 0;
  auto deadline
    = std::chrono::steady_clock::now () + std::chrono::seconds (20);
  while (made < count && std::chrono::steady_clock::now () < deadline)
    {
      std::vector<pollfd> polled;
      std::vector<int> which;
      for (int i = 0; i < count; i++)
	if (!connected[i])
	  {
	    polled.push_back (pollfd{ fds[i], POLLOUT, 0 });
	    which.push_back (i);
	  }
      poll (polled.data (), polled.size (), 100);
      for (size_t j = 0; j < polled.size (); j++)
	if (polled[j].revents & POLLOUT)
	  {
	    connected[which[j]] = true;
	    made++;
	  }
    }
  int retried = 0;
  for (int i = 0; i < count; i++)
    {
      tcp_info info{};
      socklen_t length = sizeof info;
      int error = 0;
      socklen_t error_length = sizeof error;
      EXPECT_EQ (
	getsockopt (fds[i], SOL_SOCKET, SO_ERROR, &error, &error_length), 0);
      EXPECT_EQ (error, 0) << i;
      if (getsockopt (fds[i], IPPROTO_TCP, TCP_INFO, &info, &length) == 0
	  && info.tcpi_total_retrans > 0)
	retried++;
      close (fds[i]);
    }
  EXPECT_EQ (made, count);
  EXPECT_EQ (retried, 0) << "connections tried again";
  /* The first debugger is still served.  */
  EXPECT_EQ (client.command ("vCont?"), "vCont;c;C;s;S;t");
}

TEST_F (StubProtocol, DisconnectAndReconnectKeepsServing)
{
  EXPECT_EQ (client.command ("QStartNoAckMode"), "OK");
  client.close_socket ();
  EXPECT_TRUE (stub.wait_for_stderr ("KEZstub will reopen the connection."));
  /* A new connection starts in acknowledgement mode again.  */
  rsp_client second;
  ASSERT_TRUE (second.connect_to (port));
  EXPECT_EQ (second.command ("vCont?"), "vCont;c;C;s;S;t");
}

class StubProtocolOnce : public StubProtocol
{
protected:
  void
  SetUp () override
  {
    start ({ "--once", "--multi", ":0" });
  }
};

TEST_F (StubProtocolOnce, ExitsWhenTheConnectionCloses)
{
  EXPECT_EQ (client.command ("!"), "OK");
  client.close_socket ();
  EXPECT_EQ (stub.wait_exit (), 0);
}

class StubProtocolDisabled : public StubProtocol
{
protected:
  void
  SetUp () override
  {
    start ({ "--disable-packet=threads", "--multi", ":0" });
  }
};

TEST_F (StubProtocolDisabled, DisabledPacketsAreUnsupported)
{
  for (const char *packet :
       { "vCont?", "vCont;c", "qC", "qfThreadInfo", "qsThreadInfo" })
    EXPECT_EQ (client.command (packet), "") << packet;
}

} // namespace
