/* The packet layer over the test target: each case runs the server in a
   forked child and speaks to it on loopback.  */
#include "test-rsp-client.h"
#include "server.h"
#include "test-stub-process.h"
#include "test-target.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

namespace
{

class StubSession : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    start ({ ":0", "prog", "arg1", "arg two" });
  }

  void
  start (std::vector<std::string> args,
	 const target_ops *target = test_target ())
  {
    args.insert (args.begin (), "kezstub");
    ASSERT_TRUE (stub.start_forked ([args, target] () -> int {
      std::vector<char *> argv;
      for (const std::string &a : args)
	argv.push_back (const_cast<char *> (a.c_str ()));
      argv.push_back (nullptr);
      return server_main ((int) args.size (), argv.data (), target);
    }));
    port = stub.wait_for_port ();
    ASSERT_GT (port, 0) << stub.err ();
    ASSERT_TRUE (client.connect_to (port));
  }

  std::string
  monitor (const std::string &command)
  {
    std::string console;
    std::string reply
      = client.command ("qRcmd," + rsp_hex (command), &console);
    EXPECT_EQ (reply, "OK") << command;
    return console;
  }

  static std::string
  mem_hex (CORE_ADDR addr, int len)
  {
    std::string s;
    char buf[3];
    for (int i = 0; i < len; i++)
      {
	CORE_ADDR off = addr + i - test_memory_base;
	snprintf (buf, sizeof buf, "%02x",
		  off < (CORE_ADDR) test_memory_size - 0x1000
		    ? (unsigned) (off & 0xff)
		    : 0u);
	s += buf;
      }
    return s;
  }

  static std::string
  addr_len (CORE_ADDR addr, int len)
  {
    char buf[64];
    snprintf (buf, sizeof buf, "%lx,%x", (unsigned long) addr, len);
    return buf;
  }

  stub_process stub;
  rsp_client client;
  int port = -1;
};

/* The expedited registers of a stop in the test target: rbp, rsp and rip
   hold bytes of their register numbers (rip advanced by steps).  */
std::string
expedited (int rip_low)
{
  char rip[20];
  snprintf (rip, sizeof rip, "%02x10101010101010", rip_low);
  return std::string ("06:0606060606060606;07:0707070707070707;10:") + rip
	 + ";";
}

TEST_F (StubSession, StartsTheProgramWithItsArguments)
{
  EXPECT_TRUE (stub.wait_for_stderr ("Process prog created; pid = 4242\n"));
  EXPECT_EQ (monitor ("test-argv"), "prog|arg1|arg two");
}

TEST_F (StubSession, StatusQueryReportsTheFirstStop)
{
  EXPECT_EQ (client.command ("?"), "T05" + expedited (0x10) + "thread:10;");
  EXPECT_EQ (client.command ("qC"), "QC10");
}

TEST_F (StubSession, ThreadListing)
{
  EXPECT_EQ (client.command ("qfThreadInfo"), "m10");
  EXPECT_EQ (client.command ("qsThreadInfo"), "m20");
  EXPECT_EQ (client.command ("qsThreadInfo"), "l");
  EXPECT_EQ (client.command ("T20"), "OK");
  EXPECT_EQ (client.command ("T30"), "E01");
  EXPECT_EQ (client.command ("qAttached"), "0");
  EXPECT_EQ (client.command ("qGetTIBAddr:20"), "7ff0020");
  EXPECT_EQ (client.command ("qGetTIBAddr:99"), "E01");
}

TEST_F (StubSession, MultiprocessThreadIdentities)
{
  EXPECT_NE (client.command ("qSupported:multiprocess+"), "");
  /* The test target does not support multi-process extensions.  */
  EXPECT_EQ (client.command ("qfThreadInfo"), "m10");
}

TEST_F (StubSession, RegistersTextKeepsUnavailableOnesInPlace)
{
  EXPECT_EQ (client.command ("?").substr (0, 3), "T05");
  std::string g10 = client.command ("g");
  ASSERT_EQ (g10.size (), 1072u);
  EXPECT_EQ (g10.substr (0, 16), "0000000000000000");
  EXPECT_EQ (g10.substr (16, 16), "0101010101010101");
  EXPECT_EQ (g10.find ('x'), std::string::npos);

  EXPECT_EQ (client.command ("Hg20"), "OK");
  std::string g20 = client.command ("g");
  ASSERT_EQ (g20.size (), 1072u);
  /* st0 starts after 17 64-bit and 7 32-bit registers: byte 164; the x87
     block is 8 * 10 + 8 * 4 bytes.  */
  EXPECT_EQ (g20.substr (0, 328), g10.substr (0, 328));
  EXPECT_EQ (g20.substr (328, 224), std::string (224, 'x'));
  EXPECT_EQ (g20.substr (552), g10.substr (552));
}

TEST_F (StubSession, WritingRegistersAndStepping)
{
  EXPECT_EQ (client.command ("?").substr (0, 3), "T05");
  std::string g = client.command ("g");
  ASSERT_EQ (g.size (), 1072u);
  /* rip is register 16 at byte 128.  */
  std::string changed = g;
  changed.replace (256, 16, "0010400000000000");
  EXPECT_EQ (client.command ("G" + changed), "OK");
  EXPECT_EQ (client.command ("g"), changed);
  EXPECT_EQ (client.command ("s"),
	     "T0506:0606060606060606;07:0707070707070707;"
	     "10:0110400000000000;thread:10;");
}

TEST_F (StubSession, RegisterTextOfAnotherSizeIsRefused)
{
  EXPECT_EQ (client.command ("?").substr (0, 3), "T05");
  std::string g = client.command ("g");
  ASSERT_EQ (g.size (), 1072u);
  struct case_row
  {
    std::string text;
    const char *warning;
  };
  const case_row cases[] = {
    { "123", "(expected 1072 hexadecimal digits, got 3)\n" },
    { "ff" + g.substr (2, g.size () - 4),
      "(expected 1072 hexadecimal digits, got 1070)\n" },
    { "ff" + g.substr (2) + "00",
      "(expected 1072 hexadecimal digits, got 1074)\n" },
  };
  for (const case_row &c : cases)
    {
      SCOPED_TRACE (c.warning);
      EXPECT_EQ (client.command ("G" + c.text), "E01");
      EXPECT_TRUE (stub.wait_for_stderr (
	std::string ("kezstub: Wrong sized register packet ") + c.warning));
      /* Nothing was written.  */
      EXPECT_EQ (client.command ("g"), g);
    }
}

TEST_F (StubSession, ReadingMemory)
{
  const struct
  {
    CORE_ADDR addr;
    int len;
  } cases[] = {
    { test_memory_base, 1 },
    { test_memory_base + 0xfe, 4 },
    { test_memory_base + 0x1234, 300 },
  };
  for (const auto &c : cases)
    EXPECT_EQ (client.command ("m" + addr_len (c.addr, c.len)),
	       mem_hex (c.addr, c.len));
  EXPECT_EQ (client.command ("m" + addr_len (test_memory_base - 1, 2)), "E01");
  EXPECT_EQ (client.command ("m10000"), "E01");
  EXPECT_EQ (client.command ("m,4"), "E01");
  /* Ranges whose end wraps past the top of the address space.  */
  for (const char *range : { "fffffffffffffff0,20", "ffffffffffffffff,2" })
    {
      EXPECT_EQ (client.command (std::string ("m") + range), "E01") << range;
      EXPECT_EQ (client.command (std::string ("M") + range + ":00"), "E01")
	<< range;
    }
}

TEST_F (StubSession, LongMemoryReadIsCutToWhatTheReplyHolds)
{
  std::string reply
    = client.command ("m" + addr_len (test_memory_base, 0xffff));
  ASSERT_EQ (reply.size (), 16384u);
  EXPECT_EQ (reply, mem_hex (test_memory_base, 8192));
}

TEST_F (StubSession, RepliesAreRunLengthEncoded)
{
  /* The last page is zero: 100 zero bytes are 200 '0' digits.  */
  CORE_ADDR zeros = test_memory_base + test_memory_size - 0x800;
  ASSERT_TRUE (client.send_packet ("m" + addr_len (zeros, 100)));
  bool ok;
  std::string raw = client.read_packet_raw (&ok);
  ASSERT_TRUE (ok);
  /* 200 digits: two runs of 97, then the last 6.  */
  EXPECT_EQ (raw, "0*}0*}0*\"");
  EXPECT_EQ (rsp_decode_rle (raw), std::string (200, '0'));
  /* 202 digits: the last 8 would need the count character '$' and then
     '#', so a run of 6 is sent and two plain digits follow.  */
  ASSERT_TRUE (client.send_packet ("m" + addr_len (zeros, 101)));
  EXPECT_EQ (client.read_packet_raw (&ok), "0*}0*}0*\"00");
}

TEST_F (StubSession, WritingMemory)
{
  CORE_ADDR a = test_memory_base + 0x40;
  EXPECT_EQ (client.command ("M" + addr_len (a, 4) + ":deadbeef"), "OK");
  EXPECT_EQ (client.command ("m" + addr_len (a, 4)), "deadbeef");

  /* Binary data with the four escaped bytes and a zero.  */
  std::string data = "}\x03}\x04}\x0a}]";
  data += '\0';
  std::string packet = "X" + addr_len (a, 5) + ":" + data;
  EXPECT_EQ (client.command (packet), "OK");
  EXPECT_EQ (client.command ("m" + addr_len (a, 5)), "2324"
						     "2a"
						     "7d"
						     "00");
}

TEST_F (StubSession, MemoryWritesAreChecked)
{
  CORE_ADDR a = test_memory_base + 0x40;
  const char *const cases[] = {
    ":dead",	   /* fewer digits than the length */
    ":deadbeef00", /* more */
    ":deadbeeg",   /* not hexadecimal */
  };
  for (const char *tail : cases)
    EXPECT_EQ (client.command ("M" + addr_len (a, 4) + tail), "E01") << tail;
  /* A length beyond the memory buffer.  */
  EXPECT_EQ (client.command ("M" + addr_len (a, 0xffff) + ":00"), "E01");
  EXPECT_EQ (
    client.command ("X" + addr_len (a, 0xffff) + ":" + std::string (10, 'a')),
    "E01");
  /* Binary data whose length differs from the one given.  */
  EXPECT_EQ (client.command ("X" + addr_len (a, 4) + ":abc"), "E01");
  EXPECT_EQ (client.command ("X" + addr_len (a, 4) + ":abcde"), "E01");
  EXPECT_EQ (client.command ("X" + addr_len (a, 1) + ":}"), "E01");
  EXPECT_EQ (client.command ("m" + addr_len (a, 4)), mem_hex (a, 4));
}

TEST_F (StubSession, Checksums)
{
  EXPECT_EQ (client.command ("qCRC:" + addr_len (test_memory_base, 0)),
	     "Cffffffff");
  /* Bit by bit, most significant bit first, as a reference.  */
  auto reference = [] (CORE_ADDR start, int len) {
    uint32_t crc = 0xffffffffu;
    for (int i = 0; i < len; i++)
      {
	crc ^= (uint32_t) ((start - test_memory_base + i) & 0xff) << 24;
	for (int k = 0; k < 8; k++)
	  crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
      }
    char buf[16];
    snprintf (buf, sizeof buf, "C%x", crc);
    return std::string (buf);
  };
  EXPECT_EQ (client.command ("qCRC:" + addr_len (test_memory_base, 4)),
	     "C6b6dc92a");
  EXPECT_EQ (client.command ("qCRC:" + addr_len (test_memory_base + 7, 300)),
	     reference (test_memory_base + 7, 300));
  EXPECT_EQ (client.command ("qCRC:" + addr_len (test_memory_base - 4, 8)),
	     "E01");
  EXPECT_EQ (client.command ("qCRC:10000"), "E01");
}

TEST_F (StubSession, MemorySearch)
{
  auto search = [&] (CORE_ADDR addr, CORE_ADDR len, const std::string &pat) {
    char buf[64];
    snprintf (buf, sizeof buf, "qSearch:memory:%lx;%lx;", (unsigned long) addr,
	      (unsigned long) len);
    return client.command (buf + pat);
  };
  /* Bytes 0x10 0x11 0x12 first appear at offset 0x10.  */
  EXPECT_EQ (search (test_memory_base, 0x1000, "\x10\x11\x12"), "1,10010");
  /* Straddling the border of the first 16000-byte chunk: offset 15998
     (0x3e7e) holds 7e 7f 80.  */
  EXPECT_EQ (search (test_memory_base + 0x3e00, 0x5000, "\x7e\x7f\x80"),
	     "1,13e7e");
  EXPECT_EQ (search (test_memory_base + 15990, 20, "\x7e\x7f\x80"), "1,13e7e");
  /* The match would end past the searched range.  */
  EXPECT_EQ (search (test_memory_base + 15990, 10, "\x7e\x7f\x80"), "0");
  EXPECT_EQ (
    search (test_memory_base + test_memory_size - 0x1000, 0x800, "\x01"), "0");
  EXPECT_EQ (search (test_memory_base - 0x10, 0x100, "\x01"), "E00");
  EXPECT_EQ (client.command ("qSearch:memory:10000;"), "E01");
}

TEST_F (StubSession, ContinueUntilExit)
{
  EXPECT_EQ (
    client.command ("M" + addr_len (test_memory_base + test_memory_size - 1, 1)
		    + ":2a"),
    "OK");
  EXPECT_EQ (client.command ("c"), "W2a");
  EXPECT_TRUE (stub.wait_for_stderr ("\nChild exited with status 42\n"));
  /* Not extended: the stub leaves once the process is gone.  */
  EXPECT_TRUE (client.wait_closed ());
  EXPECT_EQ (stub.wait_exit (), 0);
  EXPECT_NE (stub.err ().find ("KEZstub exiting\n"), std::string::npos);
}

TEST_F (StubSession, InterruptStopsARunningProcess)
{
  ASSERT_TRUE (client.send_packet ("c"));
  EXPECT_TRUE (client.quiet_for (100));
  client.send_raw ("\x03");
  bool ok;
  std::string reply = client.read_packet (&ok);
  ASSERT_TRUE (ok);
  EXPECT_EQ (reply, "T02" + expedited (0x10) + "thread:10;");
}

TEST_F (StubSession, InterruptSentWithTheResumingPacket)
{
  client.send_raw (rsp_frame ("c") + "\x03");
  EXPECT_EQ (client.read_byte (), '+');
  bool ok;
  EXPECT_EQ (client.read_packet (&ok),
	     "T02" + expedited (0x10) + "thread:10;");
  EXPECT_TRUE (ok);
}

TEST_F (StubSession, ContinueSignalIsConvertedOrDropped)
{
  monitor ("test-argv");
  ASSERT_TRUE (client.send_packet ("C0b")); /* SIGSEGV */
  client.send_raw ("\x03");
  EXPECT_EQ (client.read_packet ().substr (0, 3), "T02");
  EXPECT_EQ (monitor ("test-resumes"), "4242.10:c11;-1.0:c0");
}

TEST_F (StubSession, ThreadSelection)
{
  const struct
  {
    const char *packet;
    const char *reply;
  } cases[] = {
    { "Hg20", "OK" }, { "Hg0", "OK" }, /* the process: its first thread */
    { "Hc-1", "OK" }, { "Hg99", "E01" }, { "Hs10", "OK" }, { "Hq10", "" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (client.command (c.packet), c.reply) << c.packet;
  EXPECT_EQ (client.command ("Hg20"), "OK");
  EXPECT_EQ (client.command ("qC"), "QC20");
  EXPECT_EQ (client.command ("Hg0"), "OK");
  EXPECT_EQ (client.command ("qC"), "QC10");
}

TEST_F (StubSession, StepAndContinueResumeTheThreadThatHcChose)
{
  /* The general thread stays the first one; "Hc" names the second.  */
  EXPECT_EQ (client.command ("Hg10"), "OK");
  EXPECT_EQ (client.command ("Hc20"), "OK");
  EXPECT_EQ (client.command ("s"), "T05" + expedited (0x11) + "thread:20;");
  EXPECT_EQ (monitor ("test-resumes"), "4242.20:s0");
  EXPECT_EQ (client.command ("Hg10"), "OK");
  EXPECT_EQ (client.command ("S05"), "T05" + expedited (0x12) + "thread:20;");
  EXPECT_EQ (monitor ("test-resumes"), "4242.20:s5");
  /* Any thread again: the step goes to the first thread.  */
  EXPECT_EQ (client.command ("Hc-1"), "OK");
  EXPECT_EQ (client.command ("s"), "T05" + expedited (0x11) + "thread:10;");
  EXPECT_EQ (monitor ("test-resumes"), "4242.10:s0;-1.0:c0");
}

TEST_F (StubSession, StepOneThreadContinueTheOthers)
{
  EXPECT_EQ (client.command ("vCont;s:20;c"),
	     "T05" + expedited (0x11) + "thread:20;");
  EXPECT_EQ (monitor ("test-resumes"), "4242.20:s0;-1.0:c0");
}

TEST_F (StubSession, VContActions)
{
  EXPECT_EQ (client.command ("vCont;S05:10"),
	     "T05" + expedited (0x11) + "thread:10;");
  EXPECT_EQ (monitor ("test-resumes"), "4242.10:s5");
  /* One continue of every thread: interrupted.  */
  ASSERT_TRUE (client.send_packet ("vCont;c"));
  client.send_raw ("\x03");
  EXPECT_EQ (client.read_packet ().substr (0, 3), "T02");
  EXPECT_EQ (monitor ("test-resumes"), "-1.0:c0");
}

TEST_F (StubSession, SymbolLookUpAsksTheDebugger)
{
  ASSERT_TRUE (client.send_packet ("qSymbol::"));
  EXPECT_EQ (client.read_packet (), "qSymbol:" + rsp_hex ("main"));
  /* The debugger reads memory before it answers.  */
  ASSERT_TRUE (client.send_packet ("m" + addr_len (test_memory_base + 2, 2)));
  EXPECT_EQ (client.read_packet (), "0203");
  ASSERT_TRUE (client.send_packet ("qSymbol:4010a0:" + rsp_hex ("main")));
  /* The second look-up of "main" is answered from the cache.  */
  EXPECT_EQ (client.read_packet (), "qSymbol:" + rsp_hex ("missing"));
  ASSERT_TRUE (client.send_packet ("qSymbol::" + rsp_hex ("missing")));
  EXPECT_EQ (client.read_packet (), "OK");
  EXPECT_EQ (monitor ("test-symbols"),
	     "main=1:4010a0;main=1:4010a0;missing=0:0");
}

TEST_F (StubSession, MalformedSymbolAnswerIsIgnored)
{
  ASSERT_TRUE (client.send_packet ("qSymbol::"));
  EXPECT_EQ (client.read_packet (), "qSymbol:" + rsp_hex ("main"));
  ASSERT_TRUE (client.send_packet ("Xbogus"));
  EXPECT_EQ (client.read_packet (), "qSymbol:" + rsp_hex ("main"));
  ASSERT_TRUE (client.send_packet ("qSymbol:10:" + rsp_hex ("main")));
  EXPECT_EQ (client.read_packet (), "qSymbol:" + rsp_hex ("missing"));
  ASSERT_TRUE (client.send_packet ("qSymbol::" + rsp_hex ("missing")));
  EXPECT_EQ (client.read_packet (), "OK");
  EXPECT_TRUE (stub.wait_for_stderr ("kezstub: Malformed response to "
				     "qSymbol, ignoring: Xbogus\n"));
  EXPECT_EQ (monitor ("test-symbols"), "main=-1:0;main=1:10;missing=0:0");
}

TEST_F (StubSession, InstructionRelocationAsksTheDebugger)
{
  ASSERT_TRUE (client.send_packet ("qRcmd," + rsp_hex ("test-reloc")));
  EXPECT_EQ (client.read_packet (), "qRelocInsn:1000;2000");
  ASSERT_TRUE (
    client.send_packet ("M" + addr_len (test_memory_base, 2) + ":abcd"));
  EXPECT_EQ (client.read_packet (), "OK");
  ASSERT_TRUE (client.send_packet ("qRelocInsn:5"));
  EXPECT_EQ (rsp_unhex (client.read_packet ().substr (1)), "0 2005");
  EXPECT_EQ (client.read_packet (), "OK");
  EXPECT_EQ (client.command ("m" + addr_len (test_memory_base, 2)), "abcd");
}

TEST_F (StubSession, ResumingNothingIsReported)
{
  EXPECT_EQ (client.command ("vCont;s:99"),
	     "E.No unwaited-for children left.");
  EXPECT_EQ (client.command ("vCont;t"), "E.No unwaited-for children left.");
  EXPECT_EQ (client.command ("s"), "T05" + expedited (0x11) + "thread:10;");
}

TEST_F (StubSession, MalformedVContIsRefused)
{
  for (const char *packet :
       { "vCont;x", "vCont;C", "vCont;Cxx", "vCont;C05:", "vCont;c:10x",
	 "vCont;r10", "vCont;s:10;;", "vCont;c:p1092;s:p5.6" })
    EXPECT_EQ (client.command (packet), "E01") << packet;
  EXPECT_EQ (client.command ("qC"), "QC10");
}

TEST_F (StubSession, KillWithoutExtendedProtocolEnds)
{
  client.send_raw (rsp_frame ("k"));
  EXPECT_EQ (client.read_byte (), '+');
  EXPECT_TRUE (client.wait_closed ());
  EXPECT_EQ (stub.wait_exit (), 0);
  EXPECT_NE (stub.err ().find ("Killing all inferiors\n"), std::string::npos);
}

TEST_F (StubSession, DetachWithoutExtendedProtocolEnds)
{
  EXPECT_EQ (client.command ("D"), "OK");
  EXPECT_TRUE (client.wait_closed ());
  EXPECT_EQ (stub.wait_exit (), 0);
  EXPECT_NE (stub.err ().find ("Detaching from process 4242\n"),
	     std::string::npos);
}

TEST_F (StubSession, ExtendedProtocolKeepsServingAfterAKill)
{
  EXPECT_EQ (client.command ("!"), "OK");
  EXPECT_EQ (client.command ("vKill;1"), "OK");
  EXPECT_EQ (client.command ("?"), "W00");
  EXPECT_EQ (client.command ("qfThreadInfo"), "E01");
  /* Run the stored program again with one new argument.  */
  EXPECT_EQ (client.command ("vRun;;" + rsp_hex ("new")),
	     "T05" + expedited (0x10) + "thread:10;");
  EXPECT_EQ (monitor ("test-argv"), "prog|new");
  EXPECT_EQ (client.command ("vRun;" + rsp_hex ("other")), "E01");
  EXPECT_TRUE (stub.wait_for_stderr ("Already debugging a process\n"));
}

TEST_F (StubSession, ExtendedRestart)
{
  EXPECT_EQ (client.command ("!"), "OK");
  client.send_raw (rsp_frame ("R00"));
  EXPECT_EQ (client.read_byte (), '+');
  EXPECT_TRUE (stub.wait_for_stderr ("KEZstub restarting\n"));
  EXPECT_EQ (client.command ("qfThreadInfo"), "m10");
}

TEST_F (StubSession, VStoppedWithAnEmptyQueue)
{
  EXPECT_EQ (client.command ("vStopped"), "OK");
  EXPECT_EQ (client.command ("vStopped"), "OK");
}

TEST_F (StubSession, DisconnectAndReconnectKeepsTheProcess)
{
  client.close_socket ();
  EXPECT_TRUE (stub.wait_for_stderr ("KEZstub will reopen the connection."));
  rsp_client second;
  ASSERT_TRUE (second.connect_to (port));
  EXPECT_EQ (second.command ("qfThreadInfo"), "m10");
  EXPECT_EQ (second.command ("?"), "T05" + expedited (0x10) + "thread:10;");
}

TEST_F (StubSession, MonitorExitKillsTheProcess)
{
  EXPECT_EQ (client.command ("qRcmd," + rsp_hex ("exit")), "OK");
  EXPECT_EQ (stub.wait_exit (), 0);
  EXPECT_NE (stub.err ().find ("Killing process(es): 4242\n"),
	     std::string::npos);
}

class StubSessionAttached : public StubSession
{
protected:
  void
  SetUp () override
  {
    start ({ ":0", "--attach", "4343" });
  }
};

TEST_F (StubSessionAttached, AttachReportsTheStopAsATrap)
{
  EXPECT_TRUE (stub.wait_for_stderr ("Attached; pid = 4343\n"));
  EXPECT_EQ (client.command ("?"), "T05" + expedited (0x10) + "thread:10;");
  EXPECT_EQ (client.command ("qAttached"), "1");
  EXPECT_EQ (client.command ("qRcmd," + rsp_hex ("exit")), "OK");
  EXPECT_EQ (stub.wait_exit (), 0);
  EXPECT_NE (stub.err ().find ("Detaching process(es): 4343\n"),
	     std::string::npos);
}

/* Start-ups that end before any debugger connects.  */
TEST (StubStartUp, EndsWithoutAProgramToDebug)
{
  const struct
  {
    std::vector<std::string> args;
    const char *message;
  } cases[] = {
    { { "kezstub", ":0", "test-exit" },
      "No program to debug.  KEZstub exiting.\n" },
    { { "kezstub", "stdio", "prog" },
      "Only <host>:<port> is supported on this platform.\n"
      "Killing process(es): 4242\n" },
    { { "kezstub", "--attach", ":0", "99" },
      "Attaching not supported on this target\nExiting\n" },
  };
  for (const auto &c : cases)
    {
      stub_process stub;
      std::vector<std::string> args = c.args;
      ASSERT_TRUE (stub.start_forked ([args] () -> int {
	std::vector<char *> argv;
	for (const std::string &a : args)
	  argv.push_back (const_cast<char *> (a.c_str ()));
	argv.push_back (nullptr);
	return server_main ((int) args.size (), argv.data (), test_target ());
      }));
      EXPECT_EQ (stub.wait_exit (), 1) << c.message;
      EXPECT_NE (stub.err ().find (c.message), std::string::npos)
	<< stub.err ();
    }
}

class StubSessionWrapper : public StubSession
{
protected:
  void
  SetUp () override
  {
    start ({ "--debug", "--wrapper", "test-wrapper", "-v", "--", ":0", "prog",
	     "a" });
  }
};

TEST_F (StubSessionWrapper, WrapperRunsUntilTheProgramStarts)
{
  EXPECT_EQ (monitor ("test-argv"), "test-wrapper|-v|prog|a");
  EXPECT_EQ (monitor ("test-resumes"), "4242.0:c0");
  EXPECT_EQ (client.command ("?"), "T05" + expedited (0x10) + "thread:10;");
  EXPECT_TRUE (stub.wait_for_stderr ("new_argv[0] = \"test-wrapper\"\n"
				     "new_argv[1] = \"-v\"\n"
				     "new_argv[2] = \"prog\"\n"
				     "new_argv[3] = \"a\"\n"));
}

class StubSessionNoThreadField : public StubSession
{
protected:
  void
  SetUp () override
  {
    start ({ "--disable-packet=Tthread", ":0", "prog" });
  }
};

TEST_F (StubSessionNoThreadField, StopRepliesCarryNoThread)
{
  EXPECT_EQ (client.command ("?"), "T05" + expedited (0x10));
}

class StubSessionMulti : public StubSession
{
protected:
  void
  SetUp () override
  {
    start ({ "--multi", ":0" });
  }
};

TEST_F (StubSessionMulti, AttachAndRunThroughPackets)
{
  EXPECT_EQ (client.command ("!"), "OK");
  EXPECT_EQ (client.command ("vAttach;1"), "E01");
  EXPECT_EQ (client.command ("vAttach;10f7"),
	     "T05" + expedited (0x10) + "thread:10;");
  EXPECT_EQ (client.command ("qAttached"), "1");
}

class StubSessionNonStop : public StubSession
{
protected:
  void
  SetUp () override
  {
    start ({ ":0", "prog" }, test_target_non_stop ());
  }
};

TEST_F (StubSessionNonStop, StopsTravelAsNotifications)
{
  EXPECT_NE ((client.command ("qSupported") + ";").find (";QNonStop+;"),
	     std::string::npos);
  EXPECT_EQ (client.command ("QNonStop:1"), "OK");
  /* "?" queues the status of every stopped thread (only the first one
     has stopped so far); the first one is the reply.  */
  EXPECT_EQ (client.command ("?"), "T05" + expedited (0x10) + "thread:10;");
  EXPECT_EQ (client.command ("vStopped"), "OK");

  /* Both threads stop: one notification, the second event comes with the
     first acknowledgement.  */
  EXPECT_EQ (client.command ("vCont;c"), "OK");
  char start;
  bool ok;
  std::string note = client.read_packet_raw (&ok, &start);
  ASSERT_TRUE (ok);
  EXPECT_EQ (start, '%');
  EXPECT_EQ (rsp_decode_rle (note),
	     "Stop:T02" + expedited (0x10) + "thread:10;");
  EXPECT_TRUE (client.quiet_for (200));
  EXPECT_EQ (client.command ("vStopped"),
	     "T02" + expedited (0x10) + "thread:20;");
  EXPECT_EQ (client.command ("vStopped"), "OK");
  EXPECT_EQ (client.command ("vStopped"), "OK");
}

class StubSessionTransfers : public StubSession
{
protected:
  void
  SetUp () override
  {
    start ({ ":0", "prog" }, test_target_transfers ());
  }
};

/* Bytes FROM to FROM + COUNT - 1 of the test target's auxiliary vector.  */
std::string
auxv_bytes (int from, int count)
{
  std::string s;
  for (int i = from; i < from + count; i++)
    s += (char) (0xa0 + i);
  return s;
}

/* The objects are advertised only where the target has the operation.  */
TEST_F (StubSessionTransfers, ObjectsAreAdvertisedWithTheirOperations)
{
  const char *features[] = {
    "qXfer:libraries-svr4:read+",
    "augmented-libraries-svr4-read+",
    "qXfer:auxv:read+",
    "qXfer:spu:read+",
    "qXfer:spu:write+",
    "qXfer:siginfo:read+",
    "qXfer:siginfo:write+",
    "qXfer:fdpic:read+",
    "qXfer:osdata:read+",
    "Qbtrace:bts+",
    "Qbtrace:off+",
    "qXfer:btrace:read+",
  };
  std::string with = ";" + client.command ("qSupported") + ";";
  /* The SVR4 list takes the place of the plain one.  */
  EXPECT_EQ (with.find (";qXfer:libraries:read+;"), std::string::npos);

  rsp_client plain;
  stub_process other;
  ASSERT_TRUE (other.start_forked ([] () -> int {
    const char *args[] = { "kezstub", ":0", "prog", nullptr };
    return server_main (3, const_cast<char **> (args), test_target ());
  }));
  int other_port = other.wait_for_port ();
  ASSERT_GT (other_port, 0) << other.err ();
  ASSERT_TRUE (plain.connect_to (other_port));
  std::string without = ";" + plain.command ("qSupported") + ";";
  for (const char *f : features)
    {
      std::string item = std::string (";") + f + ";";
      EXPECT_NE (with.find (item), std::string::npos) << f;
      EXPECT_EQ (without.find (item), std::string::npos) << f;
    }
  /* Without the operations the objects are not supported.  */
  for (const char *packet :
       { "qXfer:auxv:read::0,10", "qXfer:fdpic:read:exec:0,10",
	 "qXfer:osdata:read::0,10", "qXfer:siginfo:read::0,10",
	 "qXfer:spu:read:1/mem:0,10", "qXfer:btrace:read:all:0,10" })
    EXPECT_EQ (plain.command (packet), "") << packet;
  EXPECT_EQ (plain.command ("qXfer:libraries-svr4:read::0,10"), "E01");
}

TEST_F (StubSessionTransfers, ObjectsArePassedToTheTarget)
{
  const struct
  {
    std::string packet, reply;
  } cases[] = {
    /* Pieces of the vector; a longer request than what is left gets the
       rest and the last-piece mark.  */
    { "qXfer:auxv:read::0,10", "m" + auxv_bytes (0, 16) },
    { "qXfer:auxv:read::20,100", "l" + auxv_bytes (32, 8) },
    { "qXfer:auxv:read::28,10", "l" },
    { "qXfer:auxv:read:x:0,10", "E01" },
    { "qXfer:auxv:write::0:00", "" },
    { "qXfer:fdpic:read:exec:0,100", "lexec-map" },
    { "qXfer:fdpic:read:exec:5,2", "mma" },
    { "qXfer:fdpic:read:interp:0,100", "E01" },
    { "qXfer:fdpic:write:exec:0:00", "" },
    { "qXfer:libraries-svr4:read::0,100",
      "l<library-list-svr4 version=\"1.0\"/>\n" },
    { "qXfer:libraries-svr4:read:start=0:0,100", "E01" },
    { "qXfer:libraries-svr4:write::0:00", "" },
    { "qXfer:osdata:read:processes:0,100", "l<osdata type=\"processes\"/>\n" },
    { "qXfer:osdata:write::0:00", "" },
    { "qXfer:siginfo:read:x:0,10", "E01" },
    { "qXfer:siginfo:write::4:AB", "2" },
    { "qXfer:siginfo:read::0,100",
      "l" + std::string (4, '\0') + "AB" + std::string (10, '\0') },
    { "qXfer:spu:read:1/mem:0,100", "lspu:1/mem" },
    { "qXfer:spu:write:1/mem:0:abc", "3" },
    /* Static trace data and frame information need a selected frame.  */
    { "qXfer:statictrace:read::0,10", "E01" },
    { "qXfer:statictrace:write::0:00", "" },
    { "qXfer:traceframe-info:read::0,10", "E01" },
    { "qXfer:traceframe-info:write::0:00", "" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (client.command (c.packet), c.reply) << c.packet;
}

TEST_F (StubSessionTransfers, BranchTraceOfTheGeneralThread)
{
  const struct
  {
    std::string packet, reply;
  } before[] = {
    /* "Hg-1" names every thread once a thread has been chosen.  */
    { "Hg10", "OK" },
    { "Hg-1", "OK" },
    { "qXfer:btrace:read:all:0,10", "E.Must select a single thread." },
    { "Hg10", "OK" },
    { "qXfer:btrace:read:all:0,10", "E.Btrace not enabled." },
    { "Qbtrace:bts", "OK" },
    { "qXfer:btrace:read:every:0,10", "E.Bad annex." },
    { "qXfer:btrace:read:delta:0,10", "E.Delta not available." },
    { "qXfer:btrace:write:all:0:00", "" },
    { "qXfer:btrace:read:new:0,100", "l<btrace version=\"1.0\"/>\n" },
  };
  for (const auto &c : before)
    EXPECT_EQ (client.command (c.packet), c.reply) << c.packet;

  /* The document read at offset 0 is served in pieces to the following
     reads, whatever their annex says.  */
  std::string doc;
  std::string piece = client.command ("qXfer:btrace:read:all:0,40");
  for (int offset = 0x40; piece[0] == 'm' && offset < 0x1000; offset += 0x40)
    {
      doc += piece.substr (1);
      char packet[64];
      snprintf (packet, sizeof packet, "qXfer:btrace:read:new:%x,40", offset);
      piece = client.command (packet);
    }
  ASSERT_EQ (piece[0], 'l') << piece;
  doc += piece.substr (1);
  EXPECT_EQ (doc.size (), 300u);
  EXPECT_EQ (doc.substr (0, 24), "<btrace version=\"1.0\">\n<");
  EXPECT_EQ (doc.substr (290), "</btrace>\n");
  EXPECT_EQ (client.command ("qXfer:btrace:read:all:12c,40"), "l");
  EXPECT_EQ (client.command ("qXfer:btrace:read:all:200,40"), "E01");
  /* The kept data went with the failed read.  */
  EXPECT_EQ (client.command ("qXfer:btrace:read:all:10,40"), "E01");
  EXPECT_EQ (client.command ("Qbtrace:off"), "OK");
  EXPECT_EQ (client.command ("qXfer:btrace:read:all:0,10"),
	     "E.Btrace not enabled.");
}

} // namespace
