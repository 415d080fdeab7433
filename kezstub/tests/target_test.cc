/* The built kezstub against real fixture programs: start-up, registers,
   memory, run control, interrupts, hardware watchpoints, threads,
   libraries, transfer objects, host files, kill, detach and attach.  Each
   case runs for the fixture linked at a fixed address and for the
   position-independent one.  */
#include "native-target.h"
#include "server.h"
#include "test-rsp-client.h"
#include "test-stub-process.h"

#include <kez_platform/windows.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

std::string
run_tool (const std::string &command)
{
  std::string out;
  FILE *f = popen (command.c_str (), "r");
  if (f == nullptr)
    return out;
  char buf[4096];
  size_t n;
  while ((n = fread (buf, 1, sizeof buf, f)) > 0)
    out.append (buf, n);
  pclose (f);
  return out;
}

/* A symbol's address in the file, from nm.  */
unsigned long
file_symbol (const std::string &program, const std::string &name)
{
  std::string out = run_tool ("nm " + program + " | awk '$3 == \"" + name
			      + "\" { print $1 }'");
  return strtoul (out.c_str (), nullptr, 16);
}

/* The entry point in the file, from readelf.  */
unsigned long
file_entry (const std::string &program)
{
  std::string out = run_tool ("readelf -h " + program
			      + " | awk '/Entry point/ { print $4 }'");
  return strtoul (out.c_str (), nullptr, 16);
}

/* A section's address in the file, from readelf.  */
unsigned long
file_section (const std::string &file, const std::string &section)
{
  std::string out = run_tool ("readelf -SW " + file
			      + " | awk '{ for (i = 1; "
				"i < NF; i++) if ($i == \""
			      + section + "\") print $(i + 2) }'");
  return strtoul (out.c_str (), nullptr, 16);
}

std::string
hex_addr (unsigned long a)
{
  char buf[32];
  snprintf (buf, sizeof buf, "%lx", a);
  return buf;
}

/* The little-endian 64-bit value at byte OFFSET of a register or memory
   reply.  */
unsigned long
le64 (const std::string &hex, size_t offset)
{
  unsigned long v = 0;
  for (int i = 7; i >= 0; i--)
    v = (v << 8)
	| strtoul (hex.substr ((offset + i) * 2, 2).c_str (), nullptr, 16);
  return v;
}

std::string
field (const std::string &reply, const std::string &name)
{
  size_t p = reply.find (name + ":");
  if (p == std::string::npos)
    return "";
  p += name.size () + 1;
  return reply.substr (p, reply.find (';', p) - p);
}

/* The address of a watchpoint stop, or 0.  */
unsigned long
watch_address (const std::string &stop)
{
  for (const char *kind : { "watch", "rwatch", "awatch" })
    {
      std::string f = field (stop, kind);
      if (!f.empty ())
	return strtoul (f.c_str (), nullptr, 16);
    }
  return 0;
}

class StubTarget : public ::testing::TestWithParam<const char *>
{
protected:
  /* The stub on the fixture with ARGS, connected; with ACKNOWLEDGED the
     packets stay acknowledged.  */
  void
  start (std::vector<std::string> args, bool acknowledged = false)
  {
    program = GetParam ();
    args.insert (args.begin (), program);
    args.insert (args.begin (), ":0");
    ASSERT_TRUE (stub.start_program (KEZSTUB_PATH, args));
    int port = stub.wait_for_port ();
    ASSERT_GT (port, 0) << stub.err ();
    ASSERT_TRUE (client.connect_to (port));
    if (!acknowledged)
      {
	ASSERT_EQ (client.command ("QStartNoAckMode"), "OK");
	client.noack = true;
      }
    std::string regs = client.command ("g");
    ASSERT_GE (regs.size (), 17u * 16) << regs;
    load_bias = le64 (regs, 16 * 8) - file_entry (program);
  }

  unsigned long
  symbol (const std::string &name)
  {
    return file_symbol (program, name) + load_bias;
  }

  /* At a stop on the breakpoint instruction at AT, as the debugger
     does: the pc stands after it and goes back to AT.  */
  void
  back_up_over_breakpoint (unsigned long at)
  {
    std::string regs = client.command ("g");
    EXPECT_EQ (le64 (regs, 16 * 8), at + 1);
    char pc[17];
    for (int i = 0; i < 8; i++)
      snprintf (pc + 2 * i, 3, "%02lx", (at >> (8 * i)) & 0xff);
    regs.replace (16 * 8 * 2, 16, pc);
    EXPECT_EQ (client.command ("G" + regs), "OK");
  }

  std::string
  read_mem (unsigned long addr, int len)
  {
    return client.command ("m" + hex_addr (addr) + "," + hex_addr (len));
  }

  std::string program;
  unsigned long load_bias = 0;
  stub_process stub;
  rsp_client client;
};

TEST_P (StubTarget, StartsStoppedAtTheEntryPoint)
{
  start ({});
  std::string stop = client.command ("?");
  EXPECT_EQ (stop.substr (0, 3), "T05") << stop;
  std::string thread = field (stop, "thread");
  EXPECT_FALSE (thread.empty ());
  EXPECT_EQ (client.command ("qfThreadInfo"), "m" + thread);
  EXPECT_EQ (client.command ("qsThreadInfo"), "l");
  EXPECT_NE (stub.err ().find ("Process " + program + " created"),
	     std::string::npos);

  /* Where the image was placed, as the entry point shows it: zero for a
     program linked at a fixed address.  */
  char offsets[128];
  snprintf (offsets, sizeof offsets, "Text=%lX;Data=%lX;Bss=%lX", load_bias,
	    load_bias, load_bias);
  EXPECT_EQ (client.command ("qOffsets"), offsets);

  /* The program's own bytes, as objdump shows them, and "G" writing the
     registers back unchanged.  */
  std::string regs = client.command ("g");
  EXPECT_EQ (client.command ("G" + regs), "OK");
  EXPECT_EQ (client.command ("g"), regs);
  unsigned long main_addr = symbol ("main");
  std::string dump
    = run_tool ("objdump -d --start-address=0x"
		+ hex_addr (main_addr - load_bias) + " --stop-address=0x"
		+ hex_addr (main_addr - load_bias + 4) + " " + program
		+ " | awk -F'\\t' '/^ +[0-9a-f]+:/ "
		  "{ gsub(\" \", \"\", $2); printf \"%s\", $2 }'");
  EXPECT_EQ (read_mem (main_addr, 4), dump.substr (0, 8));
}

/* Bytes of the register block: the general registers, then eflags and
   the six selectors, the x87 stack, and the eight x87 control values.  */
constexpr size_t reg_eflags = 17 * 8;
constexpr size_t reg_cs = reg_eflags + 4;
constexpr size_t reg_fctrl = reg_eflags + 7 * 4 + 8 * 10;
constexpr size_t reg_ftag = reg_fctrl + 2 * 4;
constexpr size_t reg_mxcsr = reg_fctrl + 8 * 4 + 16 * 16;

unsigned
le32 (const std::string &hex, size_t offset)
{
  return (unsigned) (le64 (hex + "00000000", offset) & 0xffffffffu);
}

std::string
with_le32 (std::string hex, size_t offset, unsigned value)
{
  char buf[9];
  for (int i = 0; i < 4; i++)
    {
      snprintf (buf, sizeof buf, "%02x", (value >> (8 * i)) & 0xff);
      hex.replace ((offset + i) * 2, 2, buf);
    }
  return hex;
}

TEST_P (StubTarget, MovesRegistersBetweenTheThreadAndTheDebugger)
{
  start ({});
  std::string regs = client.command ("g");
  /* A new x86-64 process: user selectors, the default x87 control word,
     an empty x87 stack and the default SSE control.  */
  EXPECT_EQ (le32 (regs, reg_cs), 0x33u);
  EXPECT_EQ (le32 (regs, reg_cs + 4), 0x2bu);
  EXPECT_EQ (le32 (regs, reg_fctrl), 0x37fu);
  EXPECT_EQ (le32 (regs, reg_ftag), 0xffffu);
  EXPECT_EQ (le32 (regs, reg_mxcsr), 0x1f80u);
  EXPECT_NE (le32 (regs, reg_eflags) & 0x200, 0u);

  /* Written registers reach the thread: they are still there after a
     step, when the thread's state is read anew.  */
  regs = with_le32 (regs, 12 * 8, 0x5eed1234);
  regs = with_le32 (regs, reg_fctrl, 0x27f);
  EXPECT_EQ (client.command ("G" + regs), "OK");
  std::string thread = field (client.command ("?"), "thread");
  EXPECT_EQ (client.command ("vCont;s:" + thread).substr (0, 3), "T05");
  std::string after = client.command ("g");
  EXPECT_EQ (le32 (after, 12 * 8), 0x5eed1234u);
  EXPECT_EQ (le32 (after, reg_fctrl), 0x27fu);
  EXPECT_EQ (le32 (after, reg_ftag), 0xffffu);
}

TEST_P (StubTarget, WritesMemoryInHexAndBinary)
{
  start ({});
  unsigned long addr = symbol ("unaligned_area");
  EXPECT_EQ (client.command ("M" + hex_addr (addr) + ",4:01020304"), "OK");
  EXPECT_EQ (read_mem (addr, 4), "01020304");
  /* "X" with an escaped '}' (0x7d) and '#' (0x23).  */
  EXPECT_EQ (client.command ("X" + hex_addr (addr) + ",3:a}]}\x03"), "OK");
  EXPECT_EQ (read_mem (addr, 4), "617d2304");
  EXPECT_EQ (read_mem (8, 4).substr (0, 1), "E");
}

TEST_P (StubTarget, WatchpointsStopOnTheWatchedAddress)
{
  start ({});
  unsigned long watched = symbol ("watched");
  EXPECT_EQ (client.command ("Z2," + hex_addr (watched) + ",8"), "OK");
  /* Sent twice, removed once: the second adds no reference.  */
  EXPECT_EQ (client.command ("Z2," + hex_addr (watched) + ",8"), "OK");
  std::string stop = client.command ("vCont;c");
  EXPECT_EQ (stop.substr (0, 3), "T05") << stop;
  EXPECT_EQ (watch_address (stop), watched) << stop;
  EXPECT_EQ (read_mem (watched, 8), "0100000000000000");
  /* The hit does not stick to the next stop.  */
  stop = client.command ("vCont;s:" + field (stop, "thread"));
  EXPECT_EQ (stop.substr (0, 3), "T05") << stop;
  EXPECT_EQ (watch_address (stop), 0u) << stop;
  EXPECT_EQ (client.command ("z2," + hex_addr (watched) + ",8"), "OK");
  EXPECT_EQ (client.command ("z2," + hex_addr (watched) + ",8"), "E01");

  /* An access watchpoint on one byte of an area written unaligned.  */
  unsigned long area = symbol ("unaligned_area");
  EXPECT_EQ (client.command ("Z4," + hex_addr (area + 3) + ",1"), "OK");
  stop = client.command ("vCont;c");
  EXPECT_EQ (watch_address (stop), area + 3) << stop;
  EXPECT_EQ (read_mem (area, 4), "00000005");
  EXPECT_EQ (client.command ("z4," + hex_addr (area + 3) + ",1"), "OK");
  EXPECT_EQ (client.command ("vCont;c"), "W00");
}

TEST_P (StubTarget, RefusesWhatTheDebugRegistersCannotDo)
{
  start ({});
  unsigned long watched = symbol ("watched");
  std::string a = hex_addr (watched);
  EXPECT_EQ (client.command ("Z1," + a + ",1"), "");
  EXPECT_EQ (client.command ("Z3," + a + ",4"), "");
  /* Four registers: the fifth distinct region fails and the first four
     stay.  */
  for (int i = 0; i < 4; i++)
    EXPECT_EQ (client.command ("Z2," + hex_addr (watched + 8 * i) + ",8"),
	       "OK");
  EXPECT_EQ (client.command ("Z2," + hex_addr (watched + 64) + ",8"), "E01");
  std::string stop = client.command ("vCont;c");
  EXPECT_EQ (watch_address (stop), watched) << stop;
  /* The mirror, shown with hardware-point debug output.  */
  client.command ("qRcmd," + rsp_hex ("set debug-hw-points 1"));
  EXPECT_EQ (client.command ("z2," + a + ",8"), "OK");
  EXPECT_TRUE (stub.wait_for_stderr ("remove_watchpoint (addr=" + a
				     + ", len=8, type=data-write):"))
    << stub.err ();
  EXPECT_TRUE (stub.wait_for_stderr ("\tDR0: addr=0x0, ref.count=0  DR1: "
				     "addr=0x"
				     + hex_addr (watched + 8)
				     + ", ref.count=1\n"));
  /* An item the stub does not know is reported and skipped.  */
  EXPECT_EQ (client.command ("Z2," + a + ",8;Q;X1,00"), "OK");
  EXPECT_TRUE (stub.wait_for_stderr ("Unknown token Q, ignoring."));
}

/* Bytecode: the 32-bit int at ADDR.  */
std::string
fetch_int_bytecode (unsigned long addr)
{
  char buf[64];
  snprintf (buf, sizeof buf,
	    "25%016lx1916"
	    "20",
	    addr);
  return buf;
}

/* The "X" form of the hexadecimal bytecode HEX.  */
std::string
agent_item (const std::string &hex)
{
  return "X" + hex_addr (hex.size () / 2) + "," + hex;
}

TEST_P (StubTarget, BreakpointConditionsAreEvaluatedInTheStub)
{
  start ({ "bump" });
  unsigned long bump = symbol ("bump");
  unsigned long counter = symbol ("counter");
  /* counter > 7: counter, 7, swap, less_signed.  */
  std::string cond = fetch_int_bytecode (counter)
		     + "2207"
		       "2b"
		       "14"
		       "27";
  std::string insert = "Z0," + hex_addr (bump) + ",1;" + agent_item (cond);
  EXPECT_EQ (client.command (insert), "OK");
  /* On entry counter is 5, 5, 6, 8, 11, 15: the last three stop.  */
  for (const char *seen : { "08000000", "0b000000", "0f000000" })
    {
      std::string stop = client.command ("vCont;c");
      EXPECT_EQ (stop.substr (0, 3), "T05") << stop;
      EXPECT_EQ (read_mem (counter, 4), seen);
      /* As the debugger goes on: the pc back, the breakpoint out for one
	 step, then in again.  */
      back_up_over_breakpoint (bump);
      EXPECT_EQ (client.command ("z0," + hex_addr (bump) + ",1"), "OK");
      stop = client.command ("vCont;s:" + field (stop, "thread"));
      EXPECT_EQ (stop.substr (0, 3), "T05") << stop;
      EXPECT_EQ (client.command (insert), "OK");
    }
  EXPECT_EQ (client.command ("vCont;c"), "W00");
}

TEST_P (StubTarget, FailingConditionStillStops)
{
  start ({ "bump" });
  unsigned long bump = symbol ("bump");
  /* Reads address 8, which no process maps.  */
  std::string bad = fetch_int_bytecode (8) + "27";
  EXPECT_EQ (
    client.command ("Z0," + hex_addr (bump) + ",1;" + agent_item (bad)), "OK");
  std::string stop = client.command ("vCont;c");
  EXPECT_EQ (stop.substr (0, 3), "T05") << stop;
  EXPECT_EQ (read_mem (symbol ("counter"), 4), "05000000");
  /* A re-sent breakpoint replaces its conditions: 0 never stops.  */
  EXPECT_EQ (
    client.command ("Z0," + hex_addr (bump) + ",1;" + agent_item ("220027")),
    "OK");
  back_up_over_breakpoint (bump);
  EXPECT_EQ (client.command ("vCont;c"), "W00");
}

TEST_P (StubTarget, BreakpointCommandsPrintAndGoOn)
{
  start ({ "bump" });
  unsigned long bump = symbol ("bump");
  unsigned long counter = symbol ("counter");
  std::string format = "c=%d\n";
  char length[5];
  snprintf (length, sizeof length, "%04zx", format.size () + 1);
  /* counter; channel 0; function 0; printf with one argument, the format
     and its NUL.  */
  std::string cmd = fetch_int_bytecode (counter)
		    + "2200"
		      "2200"
		      "34"
		      "01"
		    + length + rsp_hex (format) + "00" + "27";
  EXPECT_EQ (
    client.command ("Z0," + hex_addr (bump) + ",1;cmds:0," + agent_item (cmd)),
    "OK");
  EXPECT_EQ (client.command ("vCont;c"), "W00");
  EXPECT_TRUE (stub.wait_for_stdout ("c=5\nc=5\nc=6\nc=8\nc=11\nc=15\n"))
    << stub.out ();
}

/* The debugger writes the expressions of one breakpoint back to back
   after one ";" (conditions) or one "cmds:" (commands): every one of
   them counts.  */
TEST_P (StubTarget, EveryConditionAndCommandWrittenBackToBackCounts)
{
  start ({ "bump" });
  unsigned long bump = symbol ("bump");
  unsigned long counter = symbol ("counter");
  auto equals = [&] (int value) {
    char c[8];
    snprintf (c, sizeof c, "22%02x13", value);
    return agent_item (fetch_int_bytecode (counter) + c + "27");
  };
  auto print = [&] (const std::string &format) {
    char length[5];
    snprintf (length, sizeof length, "%04zx", format.size () + 1);
    return agent_item (fetch_int_bytecode (counter)
		       + "2200"
			 "2200"
			 "34"
			 "01"
		       + length + rsp_hex (format) + "00" + "27");
  };
  /* Prints twice, without stopping, where counter is 6 or 11.  */
  EXPECT_EQ (client.command ("Z0," + hex_addr (bump) + ",1;" + equals (6)
			     + equals (11) + ";cmds:0," + print ("a=%d\n")
			     + print ("b=%d\n")),
	     "OK");
  EXPECT_EQ (client.command ("vCont;c"), "W00");
  /* The newest command runs first.  */
  EXPECT_TRUE (stub.wait_for_stdout ("b=6\na=6\nb=11\na=11\n")) << stub.out ();
  EXPECT_EQ (stub.out ().find ("=5"), std::string::npos) << stub.out ();
}

/* A tracepoint definition of NUMBER at ADDR: enabled, no step count, the
   pass count PASS, then TAIL.  */
std::string
qtdp (int number, unsigned long addr, int pass, const std::string &tail)
{
  char buf[128];
  snprintf (buf, sizeof buf, "QTDP:%x:%016lx:E:0:%x", number, addr, pass);
  return buf + tail;
}

TEST_P (StubTarget, TraceRunCollectsFramesAtTrapTracepoints)
{
  start ({ "bump" });
  unsigned long bump = symbol ("bump");
  unsigned long counter = symbol ("counter");
  std::string a = hex_addr (bump);
  /* Before any run: not run, tracepoint 0.  */
  std::string status = client.command ("qTStatus");
  EXPECT_EQ (status.substr (0, 14), "T0;tnotrun:0;t") << status;
  EXPECT_EQ (client.command ("QTinit"), "OK");
  /* Tracepoint 1 collects the counter and the registers; tracepoint 2,
     when the counter is above 10, only the counter; a variable counts
     the hits of tracepoint 1 through teval.  */
  char mem[64];
  snprintf (mem, sizeof mem, "M-1,%016lx,4", counter);
  EXPECT_EQ (client.command (qtdp (1, bump, 0, "-")), "OK");
  EXPECT_EQ (client.command ("QTDP:-1:" + std::string (16 - a.size (), '0') + a
			     + ":" + mem + "-"),
	     "OK");
  /* $v1 = $v1 + 1, recorded: getv 1, 1, add, setv 1, tracev 1, pop,
     end.  */
  EXPECT_EQ (client.command ("QTDP:-1:" + std::string (16 - a.size (), '0') + a
			     + ":R1"
			     + agent_item ("2c0001"
					   "2201"
					   "02"
					   "2d0001"
					   "2e0001"
					   "29"
					   "27")),
	     "OK");
  std::string cond = fetch_int_bytecode (counter)
		     + "220a"
		       "2b"
		       "14"
		       "27";
  EXPECT_EQ (client.command (qtdp (2, bump, 0, ":" + agent_item (cond) + "-")),
	     "OK");
  EXPECT_EQ (client.command ("QTDP:-2:" + std::string (16 - a.size (), '0') + a
			     + ":" + mem),
	     "OK");
  EXPECT_EQ (client.command ("QTDPsrc:1:" + a + ":at:0:4:" + rsp_hex ("bump")),
	     "OK");
  EXPECT_EQ (client.command ("QTDV:1:0000000000000064:0:" + rsp_hex ("n")),
	     "OK");
  /* The definitions come back piece by piece.  */
  std::vector<std::string> pieces = { client.command ("qTfP") };
  while (pieces.back () != "l" && pieces.size () < 20)
    pieces.push_back (client.command ("qTsP"));
  ASSERT_EQ (pieces.size (), 7u);
  EXPECT_EQ (pieces[0], "T1:" + a + ":E:0:0");
  EXPECT_EQ (pieces[1], "A1:" + a + ":" + mem);
  EXPECT_EQ (pieces[2].substr (0, 5 + a.size ()), "A1:" + a + ":R");
  EXPECT_EQ (pieces[3], "Z1:" + a + ":at:0:4:" + rsp_hex ("bump"));
  EXPECT_EQ (pieces[4].rfind ("T2:" + a + ":E:0:0:X", 0), 0u) << pieces[4];
  EXPECT_EQ (pieces[5], "A2:" + a + ":" + mem);
  EXPECT_EQ (client.command ("qTfV"), "1:64:0:" + rsp_hex ("n"));
  EXPECT_EQ (client.command ("qTsV"), "l");

  EXPECT_EQ (client.command ("QTStart"), "OK");
  EXPECT_EQ (client.command ("qTStatus").substr (0, 3), "T1;");
  /* A breakpoint at the same place stops at the sixth call (counter
     15); the tracepoints there collect first.  */
  std::string stopcond = fetch_int_bytecode (counter)
			 + "220e"
			   "2b"
			   "14"
			   "27";
  EXPECT_EQ (client.command ("Z0," + a + ",1;" + agent_item (stopcond)), "OK");
  std::string stop = client.command ("vCont;c");
  EXPECT_EQ (stop.substr (0, 3), "T05") << stop;
  EXPECT_EQ (client.command ("QTStop"), "OK");
  status = client.command ("qTStatus");
  EXPECT_EQ (status.substr (0, 12), "T0;tstop::0;") << status;
  /* Six hits of tracepoint 1, two of tracepoint 2.  */
  EXPECT_EQ (field (status, "tframes"), "8") << status;
  EXPECT_EQ (client.command ("qTP:1:" + a).substr (0, 3), "V6:");
  /* Frames in hit order: calls 1 to 4, then 5 and 6 for both.  */
  EXPECT_EQ (client.command ("QTFrame:0"), "F0T1");
  EXPECT_EQ (read_mem (counter, 4), "05000000");
  EXPECT_EQ (le64 (client.command ("g"), 16 * 8), bump);
  EXPECT_EQ (client.command ("qTV:1"), "V65");
  EXPECT_EQ (client.command ("QTFrame:tdp:2"), "F5T2");
  EXPECT_EQ (read_mem (counter, 4), "0b000000");
  /* Memory the frame did not record is not there.  */
  EXPECT_EQ (client.command ("m" + hex_addr (counter + 64) + ",4"), "E01");
  EXPECT_EQ (client.command ("qTV:1"), "U");
  /* No register block: only the pc, the tracepoint's address.  */
  std::string regs = client.command ("g");
  EXPECT_EQ (regs.substr (0, 16), "xxxxxxxxxxxxxxxx");
  EXPECT_EQ (le64 (regs, 16 * 8), bump);
  EXPECT_EQ (client.command ("QTFrame:tdp:2"), "F7T2");
  EXPECT_EQ (client.command ("QTFrame:tdp:2"), "F-1");
  /* Frame -1 as the debugger writes it.  */
  EXPECT_EQ (client.command ("QTFrame:ffffffff"), "OK");
  /* The variable after six increments, outside any frame.  */
  EXPECT_EQ (client.command ("qTV:1"), "V6a");
  EXPECT_EQ (client.command ("QTFrame:pc:" + a), "F0T1");
  char info[160];
  snprintf (info, sizeof info,
	    "l<traceframe-info>\n<memory start=\"0x%lx\" length=\"0x4\"/>\n"
	    "<tvar id=\"1\"/>\n</traceframe-info>\n",
	    counter);
  EXPECT_EQ (client.command ("qXfer:traceframe-info:read::0,fff"), info);
  /* The same document in pieces.  */
  std::string joined;
  std::string piece = client.command ("qXfer:traceframe-info:read::0,20");
  EXPECT_EQ (piece[0], 'm');
  joined += piece.substr (1);
  piece = client.command ("qXfer:traceframe-info:read::20,fff");
  EXPECT_EQ (piece[0], 'l');
  joined += piece.substr (1);
  EXPECT_EQ (joined, info + 1);
  EXPECT_EQ (client.command ("qXfer:traceframe-info:read:x:0,fff"), "E01");
  /* Trap tracepoints collect no static trace data.  */
  EXPECT_EQ (client.command ("qXfer:statictrace:read::0,fff"), "l");
  EXPECT_EQ (client.command ("qXfer:statictrace:read:x:0,fff"), "E01");
  /* The raw buffer starts with frame 0's header: tracepoint 1.  */
  EXPECT_EQ (client.command ("qTBuffer:0,2"), "0100");
  EXPECT_EQ (client.command ("QTFrame:-1"), "OK");
  EXPECT_EQ (client.command ("z0," + a + ",1"), "OK");
  back_up_over_breakpoint (bump);
  EXPECT_EQ (client.command ("vCont;c"), "W00");
}

TEST_P (StubTarget, PassCountStopsTheRun)
{
  start ({ "bump" });
  unsigned long bump = symbol ("bump");
  unsigned long counter = symbol ("counter");
  EXPECT_EQ (client.command ("QTinit"), "OK");
  EXPECT_EQ (client.command (qtdp (1, bump, 1, "")), "OK");
  EXPECT_EQ (client.command ("QTStart"), "OK");
  /* No second definition of the same tracepoint, and no new buffer
     during a run.  */
  EXPECT_EQ (client.command (qtdp (1, bump, 1, "")), "E01");
  EXPECT_EQ (client.command ("QTBuffer:size:1000"), "E01");
  EXPECT_EQ (client.command ("Z0," + hex_addr (bump) + ",1;"
			     + agent_item (fetch_int_bytecode (counter)
					   + "220e"
					     "2b"
					     "14"
					     "27")),
	     "OK");
  EXPECT_EQ (client.command ("vCont;c").substr (0, 3), "T05");
  std::string status = client.command ("qTStatus");
  EXPECT_EQ (status.substr (0, 15), "T0;tpasscount:1") << status;
  EXPECT_EQ (field (status, "tframes"), "1") << status;
  EXPECT_EQ (client.command ("QTStop"), "OK");
  /* Unknown tracepoints and frames.  */
  EXPECT_EQ (client.command ("QTEnable:9:" + hex_addr (bump)), "E01");
  EXPECT_EQ (client.command ("QTFrame:5"), "F-1");
  EXPECT_EQ (client.command ("qTBuffer:ffff,4"), "E01");
  EXPECT_EQ (client.command ("QTDP:zz"), "E.Malformed tracepoint definition");
  EXPECT_EQ (client.command ("z0," + hex_addr (bump) + ",1"), "OK");
  back_up_over_breakpoint (bump);
  EXPECT_EQ (client.command ("vCont;c"), "W00");
}

/* A start during a run begins a new run: its tracepoints are in the
   program once, and none is left there when that run stops.  */
TEST_P (StubTarget, StartDuringARunBeginsANewOne)
{
  start ({ "bump" });
  unsigned long bump = symbol ("bump");
  EXPECT_EQ (client.command ("QTinit"), "OK");
  EXPECT_EQ (client.command (qtdp (1, bump, 0, "")), "OK");
  EXPECT_EQ (client.command ("QTStart"), "OK");
  EXPECT_EQ (client.command ("QTStart"), "OK");
  std::string status = client.command ("qTStatus");
  EXPECT_EQ (status.substr (0, 3), "T1;") << status;
  EXPECT_EQ (client.command ("QTStop"), "OK");
  /* The program runs to its end through the tracepoint's address.  */
  EXPECT_EQ (client.command ("vCont;c"), "W00");
}

/* An expression that fails stops the run, and the status names what
   went wrong and the tracepoint.  */
TEST_P (StubTarget, ExpressionErrorStopsTheRun)
{
  start ({ "bump" });
  /* Extended, so that the stub stays when the program has ended.  */
  EXPECT_EQ (client.command ("!"), "OK");
  EXPECT_EQ (client.command ("QTinit"), "OK");
  /* The condition pops a value that is not there.  */
  EXPECT_EQ (client.command (qtdp (3, symbol ("bump"), 0,
				   ":"
				     + agent_item ("29"
						   "27"))),
	     "OK");
  EXPECT_EQ (client.command ("QTStart"), "OK");
  EXPECT_EQ (client.command ("vCont;c"), "W00");
  std::string status = client.command ("qTStatus");
  std::string reason = "T0;terror:" + rsp_hex ("stack underflow") + ":3;";
  EXPECT_EQ (status.substr (0, reason.size ()), reason) << status;
  EXPECT_EQ (field (status, "tframes"), "0") << status;
}

/* While the stub asks for symbols, the debugger's memory reads see the
   selected trace frame: only the bytes the frame recorded come back.  */
TEST_P (StubTarget, SymbolLookUpReadsTheSelectedFrame)
{
  start ({ "bump" });
  unsigned long bump = symbol ("bump");
  unsigned long counter = symbol ("counter");
  char mem[64];
  snprintf (mem, sizeof mem, "M-1,%016lx,4", counter);
  EXPECT_EQ (client.command ("QTinit"), "OK");
  EXPECT_EQ (client.command (qtdp (1, bump, 0, "-")), "OK");
  std::string a = hex_addr (bump);
  EXPECT_EQ (client.command ("QTDP:-1:" + std::string (16 - a.size (), '0') + a
			     + ":" + mem),
	     "OK");
  EXPECT_EQ (client.command ("QTStart"), "OK");
  EXPECT_EQ (client.command ("Z0," + a + ",1"), "OK");
  EXPECT_EQ (client.command ("vCont;c").substr (0, 3), "T05");
  EXPECT_EQ (client.command ("QTStop"), "OK");
  EXPECT_EQ (client.command ("QTFrame:0"), "F0T1");

  ASSERT_TRUE (client.send_packet ("qSymbol::"));
  std::string asked = client.read_packet ();
  ASSERT_EQ (asked.compare (0, 8, "qSymbol:"), 0) << asked;
  ASSERT_TRUE (client.send_packet ("m" + hex_addr (counter) + ",8"));
  EXPECT_EQ (client.read_packet (), "05000000");
  /* No symbol is known.  */
  for (int n = 0; asked.compare (0, 8, "qSymbol:") == 0 && n < 64; n++)
    {
      ASSERT_TRUE (client.send_packet ("qSymbol::" + asked.substr (8)));
      asked = client.read_packet ();
    }
  EXPECT_EQ (asked, "OK");
}

/* The time of day in microseconds, as the stub's clock variable reads
   it.  */
unsigned long
usec_now ()
{
  struct timeval tv;
  gettimeofday (&tv, nullptr);
  return (unsigned long) tv.tv_sec * 1000000 + (unsigned long) tv.tv_usec;
}

/* Variable 1 is the stub's clock until the debugger defines a variable 1
   of its own (not as built in); a new trace experiment brings the clock
   back.  */
TEST_P (StubTarget, TraceTimestampVariable)
{
  start ({ "bump" });
  unsigned long bump = symbol ("bump");
  unsigned long counter = symbol ("counter");
  std::string a = hex_addr (bump);
  const std::string clock = "1:0:1:" + rsp_hex ("trace_timestamp");
  EXPECT_EQ (client.command ("QTinit"), "OK");
  EXPECT_EQ (client.command ("qTfV"), clock);
  EXPECT_EQ (client.command ("qTsV"), "l");
  /* Not read before a run.  */
  EXPECT_EQ (client.command ("qTV:1"), "U");

  /* Each hit records the clock: tracev 1, end.  */
  EXPECT_EQ (client.command (qtdp (1, bump, 0, "-")), "OK");
  EXPECT_EQ (client.command ("QTDP:-1:" + std::string (16 - a.size (), '0') + a
			     + ":"
			     + agent_item ("2e0001"
					   "27")),
	     "OK");
  std::string stopcond = fetch_int_bytecode (counter)
			 + "220e"
			   "2b"
			   "14"
			   "27";
  EXPECT_EQ (client.command ("Z0," + a + ",1;" + agent_item (stopcond)), "OK");
  unsigned long before = usec_now ();
  EXPECT_EQ (client.command ("QTStart"), "OK");
  EXPECT_EQ (client.command ("vCont;c").substr (0, 3), "T05");
  std::string live = client.command ("qTV:1");
  unsigned long after = usec_now ();
  ASSERT_EQ (live[0], 'V') << live;
  unsigned long previous = before;
  for (int n = 0; n < 6; n++)
    {
      char select[32], selected[32];
      snprintf (select, sizeof select, "QTFrame:%x", n);
      snprintf (selected, sizeof selected, "F%xT1", n);
      ASSERT_EQ (client.command (select), selected);
      std::string v = client.command ("qTV:1");
      ASSERT_EQ (v[0], 'V') << v;
      unsigned long t = strtoul (v.c_str () + 1, nullptr, 16);
      EXPECT_GE (t, previous) << n;
      EXPECT_LE (t, after) << n;
      previous = t;
    }
  EXPECT_EQ (client.command ("QTFrame:ffffffff"), "OK");
  unsigned long now = strtoul (live.c_str () + 1, nullptr, 16);
  EXPECT_GE (now, previous);
  EXPECT_LE (now, after);
  EXPECT_EQ (client.command ("QTStop"), "OK");

  /* Defined back as the built-in variable the stub described, variable 1
     still reads the clock.  */
  EXPECT_EQ (client.command ("QTinit"), "OK");
  EXPECT_EQ (client.command ("QTDV:1:0000000000000000:1:"
			     + rsp_hex ("trace_timestamp")),
	     "OK");
  EXPECT_EQ (client.command ("qTfV"), clock);
  EXPECT_EQ (client.command ("QTStart"), "OK");
  std::string ticking = client.command ("qTV:1");
  ASSERT_EQ (ticking[0], 'V') << ticking;
  EXPECT_GE (strtoul (ticking.c_str () + 1, nullptr, 16), after);
  EXPECT_EQ (client.command ("QTStop"), "OK");

  /* The debugger's own variable 1 counts as it says.  */
  EXPECT_EQ (client.command ("QTinit"), "OK");
  EXPECT_EQ (client.command ("QTDV:1:0000000000000007:0:" + rsp_hex ("n")),
	     "OK");
  EXPECT_EQ (client.command ("QTDV:2:0000000000000009:0:" + rsp_hex ("m")),
	     "OK");
  EXPECT_EQ (client.command ("qTfV"), "1:7:0:" + rsp_hex ("n"));
  EXPECT_EQ (client.command ("qTsV"), "2:9:0:" + rsp_hex ("m"));
  EXPECT_EQ (client.command ("QTStart"), "OK");
  EXPECT_EQ (client.command ("qTV:1"), "V7");
  EXPECT_EQ (client.command ("QTStop"), "OK");
  EXPECT_EQ (client.command ("QTinit"), "OK");
  EXPECT_EQ (client.command ("qTfV"), clock);
  EXPECT_EQ (client.command ("qTsV"), "l");
  EXPECT_EQ (client.command ("z0," + a + ",1"), "OK");
  back_up_over_breakpoint (bump);
  EXPECT_EQ (client.command ("vCont;c"), "W00");
}

/* The user name, notes and stop note travel in the trace status.  */
TEST_P (StubTarget, TraceNotes)
{
  start ({});
  const std::string ann = rsp_hex ("ann"), bob = rsp_hex ("bob");
  const std::string todo = rsp_hex ("todo"), done = rsp_hex ("done");
  const struct
  {
    std::string packet, reply, username, notes;
  } cases[] = {
    { "QTNotes:user:" + ann + ";notes:" + todo + ";", "OK", ann, todo },
    /* Items replace only their own text.  */
    { "QTNotes:notes:" + done, "OK", ann, done },
    /* An unknown item ends the list.  */
    { "QTNotes:colour:" + rsp_hex ("red") + ";user:" + bob + ";", "OK", ann,
      done },
    { "QTNotes:user:" + bob + ";colour:00;notes:" + todo, "OK", bob, done },
    { "QTNotes:user:4;", "E.Malformed notes", bob, done },
    { "QTNotes:user:;notes:;", "OK", "", "" },
  };
  for (const auto &c : cases)
    {
      EXPECT_EQ (client.command (c.packet), c.reply) << c.packet;
      std::string status = client.command ("qTStatus");
      EXPECT_EQ (field (status, "username"), c.username) << c.packet;
      EXPECT_EQ (field (status, "notes"), c.notes + ":") << c.packet;
    }
  /* The stop note comes with a stop that the debugger asked for.  */
  EXPECT_EQ (client.command ("QTNotes:tstop:" + done), "OK");
  EXPECT_EQ (client.command ("QTinit"), "OK");
  EXPECT_EQ (client.command ("QTStart"), "OK");
  EXPECT_EQ (client.command ("QTStop"), "OK");
  EXPECT_EQ (field (client.command ("qTStatus"), "tstop"), done + ":0");
}

/* A trace run outlives the debugger's connection only while disconnected
   tracing is allowed.  */
TEST_P (StubTarget, TraceRunAfterTheDebuggerLeaves)
{
  start ({ "bump" });
  unsigned long bump = symbol ("bump");
  const char stopped[] = "Disconnected tracing disabled; stopping trace run.";
  EXPECT_EQ (client.command ("QTinit"), "OK");
  EXPECT_EQ (client.command (qtdp (1, bump, 0, "")), "OK");
  EXPECT_EQ (client.command ("QTDisconnected:1"), "OK");
  EXPECT_EQ (client.command ("QTStart"), "OK");
  client.close_socket ();
  EXPECT_TRUE (stub.wait_for_stderr ("KEZstub will reopen the connection."));

  rsp_client second;
  ASSERT_TRUE (second.connect_to (stub.wait_for_port ()));
  EXPECT_EQ (second.command ("qTStatus").substr (0, 2), "T1");
  EXPECT_EQ (stub.err ().find (stopped), std::string::npos) << stub.err ();
  EXPECT_EQ (second.command ("QTDisconnected:0"), "OK");
  second.close_socket ();
  EXPECT_TRUE (stub.wait_for_stderr (stopped)) << stub.err ();

  rsp_client third;
  ASSERT_TRUE (third.connect_to (stub.wait_for_port ()));
  EXPECT_EQ (third.command ("qTStatus").substr (0, 2), "T0");
  /* The run's tracepoint is gone: the program runs to its end.  */
  EXPECT_EQ (third.command ("vCont;c"), "W00");
}

/* The program has not loaded the in-process agent: fast and static
   tracepoints are defined and listed, but a run refuses them, and the
   marker queries say why.  */
TEST_P (StubTarget, FastAndStaticTracepointsNeedTheAgent)
{
  start ({ "bump" });
  unsigned long bump = symbol ("bump");
  const std::string no_agent = "E.In-process agent library not loaded in "
			       "process.  Fast and static tracepoints "
			       "unavailable.";
  for (const char *query : { "qTfSTM", "qTsSTM", "qTSTMat:1000" })
    EXPECT_EQ (client.command (query), no_agent) << query;
  struct
  {
    const char *tail;
    const char *listed;
  } kinds[] = {
    { ":F5", ":F5" },
    { ":S", ":S" },
  };
  for (const auto &k : kinds)
    {
      EXPECT_EQ (client.command ("QTinit"), "OK");
      EXPECT_EQ (client.command (qtdp (1, bump, 0, k.tail)), "OK") << k.tail;
      std::string def = client.command ("qTfP");
      EXPECT_NE (def.find (k.listed), std::string::npos) << def;
      EXPECT_EQ (client.command ("QTStart"), no_agent) << k.tail;
      std::string status = client.command ("qTStatus");
      EXPECT_EQ (status.substr (0, 3), "T0;") << status;
    }
  /* A trap tracepoint beside them still needs the agent for the run.  */
  EXPECT_EQ (client.command (qtdp (2, bump + 1, 0, "")), "OK");
  EXPECT_EQ (client.command ("QTStart"), no_agent);
  EXPECT_EQ (client.command ("QTinit"), "OK");
  EXPECT_EQ (client.command ("vCont;c"), "W00");
}

TEST_P (StubTarget, WatchpointsReachThreadsStartedLater)
{
  start ({ "thread" });
  std::string main_thread = field (client.command ("?"), "thread");
  unsigned long watched = symbol ("watched");
  EXPECT_EQ (client.command ("Z2," + hex_addr (watched) + ",8"), "OK");
  std::string stop = client.command ("vCont;c");
  EXPECT_EQ (watch_address (stop), watched) << stop;
  std::string thread = field (stop, "thread");
  EXPECT_NE (thread, main_thread);
  std::string list = client.command ("qXfer:threads:read::0,fff");
  EXPECT_NE (list.find ("<thread id=\"" + thread + "\"/>"), std::string::npos)
    << list;
  EXPECT_NE (list.find ("<thread id=\"" + main_thread + "\"/>"),
	     std::string::npos)
    << list;
  EXPECT_EQ (client.command ("T" + thread), "OK");
  /* Read in pieces, the list is one document.  */
  std::string joined;
  for (int offset = 0;; offset += 16)
    {
      std::string piece
	= client.command ("qXfer:threads:read::" + hex_addr (offset) + ",10");
      ASSERT_FALSE (piece.empty ());
      joined += piece.substr (1);
      if (piece[0] == 'l')
	break;
      ASSERT_EQ (piece[0], 'm') << piece;
    }
  EXPECT_EQ ("l" + joined, list);
  EXPECT_EQ (client.command ("z2," + hex_addr (watched) + ",8"), "OK");
  stop = client.command ("vCont;c");
  while (stop[0] == 'T')
    stop = client.command ("vCont;c");
  EXPECT_EQ (stop, "W07");
}

TEST_P (StubTarget, StepsAndInterrupts)
{
  start ({ "spin" });
  std::string thread = field (client.command ("?"), "thread");
  std::string regs = client.command ("g");
  unsigned long pc = le64 (regs, 16 * 8);
  std::string stop = client.command ("vCont;s:" + thread);
  EXPECT_EQ (stop.substr (0, 3), "T05") << stop;
  EXPECT_NE (le64 (client.command ("g"), 16 * 8), pc);

  client.send_packet ("vCont;c");
  EXPECT_TRUE (client.quiet_for (300));
  client.send_raw ("\x03");
  bool ok;
  stop = client.read_packet (&ok);
  ASSERT_TRUE (ok);
  EXPECT_TRUE (stop.substr (0, 3) == "T02" || stop.substr (0, 3) == "T05")
    << stop;
  unsigned long flag = symbol ("keep_spinning");
  EXPECT_EQ (client.command ("M" + hex_addr (flag) + ",4:00000000"), "OK");
  EXPECT_EQ (client.command ("c"), "W03");
}

/* The debugger's interrupt that reaches the stub only while it sends a
   stop reply (here before the reply is acknowledged, which the stub
   answers by sending it again) is answered by that stop: it stops the
   program neither then nor once it runs again.  One that comes once the
   program was resumed stops it.  */
TEST_P (StubTarget, InterruptDuringAStopReplyIsAnsweredByIt)
{
  start ({ "spin" }, true);
  /* The stop reply, read without its acknowledgement; the interrupt
     comes first.  */
  auto interrupt_before_the_ack = [&] () {
    client.noack = true;
    bool ok;
    std::string first = client.read_packet (&ok);
    client.noack = false;
    EXPECT_TRUE (ok);
    client.send_raw ("\x03");
    std::string again = client.read_packet (&ok);
    EXPECT_TRUE (ok);
    EXPECT_EQ (again, first);
    return first;
  };
  std::string thread = field (client.command ("?"), "thread");
  ASSERT_TRUE (client.send_packet ("vCont;s:" + thread));
  std::string stop = interrupt_before_the_ack ();
  EXPECT_EQ (stop.substr (0, 3), "T05") << stop;

  /* An interrupt sent with the packet that resumes the program.  */
  client.send_raw (rsp_frame ("vCont;c") + "\x03");
  EXPECT_EQ (client.read_byte (), '+');
  stop = interrupt_before_the_ack ();
  EXPECT_EQ (stop.substr (0, 3), "T02") << stop;

  /* Told to end, the program runs to its end.  */
  unsigned long flag = symbol ("keep_spinning");
  EXPECT_EQ (client.command ("M" + hex_addr (flag) + ",4:00000000"), "OK");
  EXPECT_EQ (client.command ("c"), "W03");
}

TEST_P (StubTarget, FaultsStopWithTheirSignal)
{
  start ({ "fault" });
  std::string stop = client.command ("c");
  EXPECT_EQ (stop.substr (0, 3), "T0b") << stop;
  /* The thread's signal information: the signal, no error number, an
     unmapped address as the cause, and the address of the store.  */
  EXPECT_EQ (client.command ("qXfer:siginfo:read::0,18"),
	     std::string ("m\x0b\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0"
			  "\x10\0\0\0\0\0\0\0",
			  25));
  EXPECT_EQ (client.command ("qXfer:siginfo:read:x:0,18"), "E01");
  /* A write changes the information the thread keeps.  */
  EXPECT_EQ (
    client.command ("qXfer:siginfo:write::4:" + std::string ("\x07\0\0\0", 4)),
    "4");
  EXPECT_EQ (client.command ("qXfer:siginfo:read::4,4"),
	     std::string ("m\x07\0\0\0", 5));
  EXPECT_EQ (client.command ("qXfer:siginfo:read::1000,4"), "l");
  /* Another signal than the one received is not delivered.  */
  client.send_packet ("C02");
  bool ok;
  stop = client.read_packet (&ok);
  EXPECT_EQ (stop.substr (0, 3), "T0b") << stop;
  /* The received one is, and the program dies of it.  */
  stop = client.command ("C0b");
  EXPECT_EQ (stop, "X0b") << stop;
  EXPECT_TRUE (
    stub.wait_for_stdout ("Can only continue with recieved signal 11."))
    << stub.out ();
}

TEST_P (StubTarget, PassesTheArgumentsAndListsLibraries)
{
  start ({ "args", "a", "b c" });
  std::string libs = client.command ("qXfer:libraries:read::0,fff");
  ASSERT_EQ (libs[0], 'l') << libs;
  /* Each library at its text address: its load address (from the
     process's map) plus the text offset readelf gives.  */
  EXPECT_NE (libs.find ("libc.so.6\"><segment address=\"0x"),
	     std::string::npos)
    << libs;
  EXPECT_EQ (client.command ("qXfer:libraries:read:x:0,fff"), "E01");
  EXPECT_EQ (client.command ("qXfer:libraries:write::0:00"), "");
  /* Each argument stays one word of the command line, also one with a
     blank.  */
  EXPECT_EQ (client.command ("c"), "W04");
  EXPECT_TRUE (stub.wait_for_stdout ("argc=4 [args] [a] [b c]"))
    << stub.out ();
}

TEST_P (StubTarget, ServesTheTargetDescription)
{
  start ({});
  std::string target = client.command ("qXfer:features:read:target.xml:0,fff");
  EXPECT_NE (target.find ("<architecture>i386:x86-64</architecture>"),
	     std::string::npos)
    << target;
  std::string core
    = client.command ("qXfer:features:read:64bit-core.xml:0,3fff");
  ASSERT_EQ (core[0], 'l') << core;
  EXPECT_NE (core.find ("<feature name=\"org.zorv.kez.i386.core\">"),
	     std::string::npos);
  size_t regs = 0;
  for (size_t p = core.find ("<reg "); p != std::string::npos;
       p = core.find ("<reg ", p + 1))
    regs++;
  EXPECT_EQ (regs, 40u);
  /* In pieces: the first is marked "m", and they join up.  */
  std::string first = client.command ("qXfer:features:read:target.xml:0,10");
  EXPECT_EQ (first, "m" + target.substr (1, 16));
  EXPECT_EQ (client.command ("qXfer:features:read:none.xml:0,10"), "E01");
  /* Objects this target has no operation for.  */
  for (const char *packet :
       { "qXfer:auxv:read::0,10", "qXfer:btrace:read:all:0,10",
	 "qXfer:fdpic:read:exec:0,10", "qXfer:osdata:read::0,10",
	 "qXfer:spu:read:1/mem:0,10", "qXfer:nonesuch:read::0,10" })
    EXPECT_EQ (client.command (packet), "") << packet;
  EXPECT_EQ (client.command ("qXfer:libraries-svr4:read::0,10"), "E01");
  /* No trace frame is selected.  */
  EXPECT_EQ (client.command ("qXfer:statictrace:read::0,10"), "E01");
  EXPECT_EQ (client.command ("qXfer:traceframe-info:read::0,10"), "E01");
}

TEST_P (StubTarget, KillEndsTheProgram)
{
  start ({ "spin" });
  int pid
    = atoi (stub.err ().substr (stub.err ().find ("pid = ") + 6).c_str ());
  ASSERT_GT (pid, 0);
  client.send_packet ("k");
  EXPECT_EQ (stub.wait_exit (), 0);
  EXPECT_NE (kill (pid, 0), 0);
}

TEST_P (StubTarget, DetachLetsTheProgramRunOn)
{
  /* The watchpoint goes with the debugger: the program writes the
     variable and still runs to its end.  */
  start ({ "args" });
  unsigned long watched = symbol ("watched");
  EXPECT_EQ (client.command ("Z2," + hex_addr (watched) + ",8"), "OK");
  EXPECT_EQ (client.command ("D"), "OK");
  EXPECT_EQ (stub.wait_exit (), 0);
  EXPECT_NE (stub.err ().find ("Detaching from process"), std::string::npos);
  EXPECT_NE (stub.out ().find ("argc=2 [args]"), std::string::npos)
    << stub.out ();
}

TEST_P (StubTarget, PersistentCommandsKeepTheProgramOnDetach)
{
  start ({ "spin" });
  unsigned long watched = symbol ("watched");
  EXPECT_EQ (client.command ("Z2," + hex_addr (watched)
			     + ",8;X1,01;cmds:1,"
			       "X1,27"),
	     "OK");
  EXPECT_EQ (client.command ("D"), "OK");
  EXPECT_TRUE (stub.wait_for_stderr ("Persistent commands are present, "
				     "leaving kezstub attached to the "
				     "process"));
  EXPECT_EQ (stub.err ().find ("Detaching from process"), std::string::npos);
  /* The stub stays with the running program.  */
  EXPECT_EQ (stub.wait_exit (300), -1);
}

/* A trace run ends with a detach, so that its tracepoints do not stay
   in the program, unless the debugger let it go on without it.  */
TEST_P (StubTarget, DetachEndsTheTraceRun)
{
  start ({ "bump" });
  EXPECT_EQ (client.command ("!"), "OK");
  EXPECT_EQ (client.command ("QTinit"), "OK");
  EXPECT_EQ (client.command (qtdp (1, symbol ("bump"), 0, "")), "OK");
  EXPECT_EQ (client.command ("QTStart"), "OK");
  EXPECT_EQ (client.command ("qTStatus").substr (0, 3), "T1;");
  EXPECT_EQ (client.command ("D"), "OK");
  EXPECT_TRUE (stub.wait_for_stderr ("Detaching from process"));
  std::string status = client.command ("qTStatus");
  EXPECT_EQ (status.substr (0, 9), "T0;tstop:") << status;
}

TEST_P (StubTarget, DisconnectedTracingKeepsTheProgramOnDetach)
{
  start ({ "spin" });
  EXPECT_EQ (client.command ("QTinit"), "OK");
  EXPECT_EQ (client.command (qtdp (1, symbol ("bump"), 0, "")), "OK");
  EXPECT_EQ (client.command ("QTDisconnected:1"), "OK");
  EXPECT_EQ (client.command ("QTStart"), "OK");
  EXPECT_EQ (client.command ("D"), "OK");
  ASSERT_TRUE (stub.wait_for_stderr ("Disconnected tracing in effect, "
				     "leaving kezstub attached to the "
				     "process"));
  EXPECT_EQ (stub.err ().find ("Detaching from process"), std::string::npos);
  EXPECT_EQ (client.command ("qTStatus").substr (0, 3), "T1;");
  /* The stub stays with the running program.  */
  EXPECT_EQ (stub.wait_exit (300), -1);
}

TEST_P (StubTarget, ReportsLibrariesLoadedAndUnloaded)
{
  start ({ "dlopen", STUB_FXLIB });
  std::string libs = client.command ("qXfer:libraries:read::0,fff");
  EXPECT_EQ (libs.find ("kezstub_fxlib"), std::string::npos);
  std::string stop = client.command ("c");
  EXPECT_EQ (stop.substr (0, 3), "T05") << stop;
  EXPECT_NE (stop.find ("library:;"), std::string::npos) << stop;
  libs = client.command ("qXfer:libraries:read::0,fff");
  size_t at = libs.find (std::string (STUB_FXLIB) + "\"><segment address=\"");
  ASSERT_NE (at, std::string::npos) << libs;

  /* Listed where its first segment lies, which the debugger relocates
     the whole library from: the start of its first mapping in the
     process's map (the segment is linked at address 0).  */
  unsigned long listed
    = strtoul (libs.c_str () + libs.find ("0x", at), nullptr, 16);
  int pid
    = atoi (stub.err ().substr (stub.err ().find ("pid = ") + 6).c_str ());
  std::string map = run_tool ("awk '/kezstub_fxlib/ { print $1; exit }' "
			      "/proc/"
			      + std::to_string (pid) + "/maps");
  EXPECT_EQ (run_tool ("readelf -lW " STUB_FXLIB " | awk '$1 == \"LOAD\" "
		       "{ print $3; exit }'"),
	     "0x0000000000000000\n");
  EXPECT_EQ (listed, strtoul (map.c_str (), nullptr, 16));
  /* Not its text address, which lies further in.  */
  EXPECT_NE (file_section (STUB_FXLIB, ".text"), 0ul);

  while (stop[0] == 'T' && libs.find ("kezstub_fxlib") != std::string::npos)
    {
      stop = client.command ("c");
      libs = client.command ("qXfer:libraries:read::0,fff");
    }
  EXPECT_EQ (libs.find ("kezstub_fxlib"), std::string::npos) << stop;
  while (stop[0] == 'T')
    stop = client.command ("c");
  EXPECT_EQ (stop, "W2a");
}

/* A thread that takes its step while another thread's stop is reported
   first has the trap of that step still to come: the stub takes it
   silently later and lets the thread run on.  The registers it read at
   that trap are not the thread's once it ran on: its next stop shows
   where it is then, and resuming it does not send it back.  */
TEST_P (StubTarget, ThreadRunsOnFromTheLateTrapOfAStepGivenUp)
{
  start ({ "reader" });
  std::string main_thread = field (client.command ("?"), "thread");
  unsigned long at_syscall = symbol ("reader_syscall");
  unsigned long tick = symbol ("main_tick");
  unsigned long done = symbol ("reader_done");
  auto plant = [&] (unsigned long at) {
    EXPECT_EQ (client.command ("Z0," + hex_addr (at) + ",1"), "OK");
  };
  auto lift = [&] (unsigned long at) {
    EXPECT_EQ (client.command ("z0," + hex_addr (at) + ",1"), "OK");
  };

  /* The reader stops at its read.  */
  plant (at_syscall);
  std::string stop = client.command ("vCont;c");
  std::string reader = field (stop, "thread");
  ASSERT_NE (reader, main_thread) << stop;
  ASSERT_EQ (client.command ("Hg" + reader), "OK");
  back_up_over_breakpoint (at_syscall);
  lift (at_syscall);

  /* Its step enters the read, where it waits for the main thread, which
     stops first.  */
  plant (tick);
  stop = client.command ("vCont;s:" + reader + ";c");
  ASSERT_EQ (field (stop, "thread"), main_thread) << stop;
  ASSERT_EQ (client.command ("Hg" + main_thread), "OK");
  back_up_over_breakpoint (tick);
  lift (tick);

  /* The main thread ends the read; the reader's next stop is after it.  */
  EXPECT_EQ (
    client.command ("M" + hex_addr (symbol ("keep_spinning")) + ",4:00000000"),
    "OK");
  plant (done);
  stop = client.command ("vCont;c");
  ASSERT_EQ (field (stop, "thread"), reader) << stop;
  ASSERT_EQ (client.command ("Hg" + reader), "OK");
  ASSERT_EQ (le64 (client.command ("g"), 16 * 8), done + 1);
  back_up_over_breakpoint (done);
  lift (done);
  EXPECT_EQ (client.command ("vCont;c"), "W01");
}

/* A signal without an exception of its own stops the program as that
   signal (SIGUSR1 is 30 in the protocol's numbering); continuing with it
   delivers it to the program's handler, continuing without it drops
   it.  */
TEST_P (StubTarget, SignalsStopAndContinuingWithThemDeliversThem)
{
  start ({ "usr1" });
  std::string stop = client.command ("c");
  EXPECT_EQ (stop.substr (0, 3), "T1e") << stop;
  EXPECT_EQ (client.command ("C1e"), "W09");
}

TEST_P (StubTarget, ContinuingWithoutTheSignalDropsIt)
{
  start ({ "usr1" });
  std::string stop = client.command ("c");
  EXPECT_EQ (stop.substr (0, 3), "T1e") << stop;
  EXPECT_EQ (client.command ("c"), "W00");
}

INSTANTIATE_TEST_SUITE_P (Fixtures, StubTarget,
			  ::testing::Values (STUB_FX, STUB_FX_PIE));

/* Programs with the in-process agent linked in.  */
class StubAgentTarget : public StubTarget
{
protected:
  /* Serve the stub's symbol look-ups from the file's symbol table until
     it is done; the names it asked for.  */
  std::vector<std::string>
  answer_symbol_lookups ()
  {
    std::vector<std::string> asked;
    EXPECT_TRUE (client.send_packet ("qSymbol::"));
    for (;;)
      {
	std::string p = client.read_packet ();
	if (p.compare (0, 8, "qSymbol:") != 0)
	  {
	    EXPECT_EQ (p, "OK");
	    return asked;
	  }
	std::string hex = p.substr (8), name;
	for (size_t i = 0; i + 1 < hex.size (); i += 2)
	  name += (char) strtoul (hex.substr (i, 2).c_str (), nullptr, 16);
	asked.push_back (name);
	unsigned long a = file_symbol (program, name);
	EXPECT_TRUE (client.send_packet (
	  "qSymbol:" + (a != 0 ? hex_addr (a + load_bias) : std::string ())
	  + ":" + hex));
      }
  }
};

/* The stub finds every agent symbol through the debugger, sees that the
   agent offers static tracepoints, and hands marker queries and probes
   to the agent's command buffer; with no way to wake the agent's helper
   thread, the hand-over fails.  Fast tracepoints need a jump pad, which
   neither this target nor this agent builds.  */
TEST_P (StubAgentTarget, FindsTheAgentAndHandsItCommands)
{
  start ({});
  std::vector<std::string> asked = answer_symbol_lookups ();
  ASSERT_EQ (asked.size (), 3u + 29u);
  EXPECT_EQ (asked[0], "kez_agent_helper_thread_id");
  EXPECT_EQ (asked.back (), "kez_agent_ust_loaded");
  /* Found once: no second round of look-ups.  */
  EXPECT_EQ (client.command ("qSymbol::"), "OK");

  unsigned long cmd_buf = symbol ("kez_agent_cmd_buf");
  for (const char *query : { "qTfSTM", "qTSTMat:1000" })
    {
      EXPECT_EQ (client.command (query), "E01") << query;
      std::string text = rsp_hex (query);
      EXPECT_EQ (read_mem (cmd_buf, text.size () / 2 + 1), text + "00");
    }

  unsigned long tick = symbol ("_ZN12_GLOBAL__N_14tickEi");
  ASSERT_NE (tick, load_bias);
  EXPECT_EQ (client.command ("QTinit"), "OK");
  EXPECT_EQ (client.command (qtdp (1, tick, 0, ":S")), "OK");
  EXPECT_EQ (client.command ("QTStart"), "E01");
  std::string probe = rsp_hex ("probe_marker_at:" + hex_addr (tick));
  EXPECT_EQ (read_mem (cmd_buf, probe.size () / 2 + 1), probe + "00");
  EXPECT_EQ (client.command ("qTStatus").substr (0, 3), "T0;");

  EXPECT_EQ (client.command ("QAgent:1"), "OK");
  EXPECT_EQ (client.command ("QTinit"), "OK");
  EXPECT_EQ (client.command (qtdp (2, tick, 0, ":F5")), "OK");
  EXPECT_EQ (client.command ("QTStart"),
	     "E.Fast tracepoint 2 at 0x" + hex_addr (tick)
	       + " needs a jump pad, which this target cannot build");
  EXPECT_EQ (client.command ("QTinit"), "OK");
  /* A kill tells the agent to close first (in the debug output).  */
  EXPECT_EQ (client.command ("qRcmd," + rsp_hex ("set debug 1")), "OK");
  ASSERT_TRUE (client.send_packet ("k"));
  EXPECT_EQ (stub.wait_exit (), 0);
  EXPECT_NE (stub.err ().find ("run_inferior_command: running: close"),
	     std::string::npos);
}

/* The program collects at its marker into the agent's buffer while a run
   is on; the stub's status query uploads the frames into its own buffer,
   where the debugger reads them.  */
TEST_P (StubAgentTarget, UploadsTheAgentsFrames)
{
  start ({});
  answer_symbol_lookups ();
  unsigned long done = symbol ("agent_fx_done");
  unsigned long ticks = symbol ("_ZN12_GLOBAL__N_15ticksE");
  unsigned long tracing = symbol ("kez_agent_tracing");
  EXPECT_EQ (client.command ("QTinit"), "OK");
  EXPECT_EQ (client.command ("QTStart"), "OK");
  EXPECT_EQ (read_mem (tracing, 4), "01000000");
  EXPECT_EQ (client.command ("Z0," + hex_addr (done) + ",1"), "OK");
  EXPECT_EQ (client.command ("vCont;c").substr (0, 3), "T05");
  std::string status = client.command ("qTStatus");
  EXPECT_EQ (field (status, "tframes"), "3") << status;
  /* Each frame holds the count after its tick: 1, 3, 6.  */
  const char *counts[] = { "01000000", "03000000", "06000000" };
  for (int i = 0; i < 3; i++)
    {
      EXPECT_EQ (client.command ("QTFrame:" + hex_addr (i)),
		 "F" + hex_addr (i) + "T1");
      EXPECT_EQ (read_mem (ticks, 4), counts[i]) << i;
    }
  EXPECT_EQ (client.command ("QTFrame:ffffffff"), "OK");
  /* The agent's buffer gave its space back; a second query adds
     nothing.  */
  EXPECT_EQ (read_mem (symbol ("kez_agent_traceframe_read_count"), 4),
	     "03000000");
  EXPECT_EQ (field (client.command ("qTStatus"), "tframes"), "3");
  EXPECT_EQ (client.command ("QTStop"), "OK");
  EXPECT_EQ (read_mem (tracing, 4), "00000000");
  EXPECT_EQ (client.command ("z0," + hex_addr (done) + ",1"), "OK");
  back_up_over_breakpoint (done);
  EXPECT_EQ (client.command ("vCont;c"), "W00");
}

/* The agent's tracepoint reaches its pass count: the agent stops at its
   stop routine, where the stub takes its frames and ends the run.  */
TEST_P (StubAgentTarget, AgentStopEndsTheRun)
{
  start ({ "pass2" });
  answer_symbol_lookups ();
  unsigned long done = symbol ("agent_fx_done");
  EXPECT_EQ (client.command ("QTinit"), "OK");
  EXPECT_EQ (client.command ("QTStart"), "OK");
  EXPECT_EQ (client.command ("Z0," + hex_addr (done) + ",1"), "OK");
  EXPECT_EQ (client.command ("vCont;c").substr (0, 3), "T05");
  std::string status = client.command ("qTStatus");
  EXPECT_EQ (status.substr (0, 15), "T0;tpasscount:1") << status;
  EXPECT_EQ (field (status, "tframes"), "2") << status;
  EXPECT_EQ (read_mem (symbol ("kez_agent_stopping_tracepoint"), 8),
	     "0000000000000000");
  EXPECT_EQ (client.command ("z0," + hex_addr (done) + ",1"), "OK");
  back_up_over_breakpoint (done);
  EXPECT_EQ (client.command ("vCont;c"), "W00");
}

/* More frames than the agent's buffer holds: the agent stops at its
   flush routine, where the stub takes the frames, holding the agent's
   buffer space meanwhile, and lets the program go on to collect the
   rest.  Nothing of the hold stays behind: the program collects again
   at once, and runs to its end.  */
TEST_P (StubAgentTarget, TakesTheFramesWhenTheAgentsBufferIsFull)
{
  start ({ "flood" });
  answer_symbol_lookups ();
  unsigned long done = symbol ("agent_fx_done");
  EXPECT_EQ (client.command ("QTinit"), "OK");
  EXPECT_EQ (client.command ("QTStart"), "OK");
  EXPECT_EQ (client.command ("Z0," + hex_addr (done) + ",1"), "OK");
  EXPECT_EQ (client.command ("vCont;c").substr (0, 3), "T05");
  std::string status = client.command ("qTStatus");
  EXPECT_EQ (status.substr (0, 3), "T1;") << status;
  EXPECT_EQ (field (status, "tframes"), "190") << status;
  EXPECT_EQ (client.command ("QTStop"), "OK");
  EXPECT_EQ (client.command ("z0," + hex_addr (done) + ",1"), "OK");
  back_up_over_breakpoint (done);
  EXPECT_EQ (client.command ("vCont;c"), "W00");
}

/* Frames whose tracepoint collects the marker's data serve it as the
   static trace data object of the selected frame.  */
TEST_P (StubAgentTarget, ServesTheStaticDataOfTheSelectedFrame)
{
  start ({ "sdata" });
  answer_symbol_lookups ();
  unsigned long done = symbol ("agent_fx_done");
  EXPECT_EQ (client.command ("QTinit"), "OK");
  EXPECT_EQ (client.command ("QTStart"), "OK");
  EXPECT_EQ (client.command ("Z0," + hex_addr (done) + ",1"), "OK");
  EXPECT_EQ (client.command ("vCont;c").substr (0, 3), "T05");
  EXPECT_EQ (field (client.command ("qTStatus"), "tframes"), "3");
  /* No frame selected: nothing to read.  */
  EXPECT_EQ (client.command ("qXfer:statictrace:read::0,fff"), "E01");
  for (int i = 0; i < 3; i++)
    {
      SCOPED_TRACE (i);
      EXPECT_EQ (client.command ("QTFrame:" + hex_addr (i)),
		 "F" + hex_addr (i) + "T1");
      /* The tick's number, 4 bytes little-endian.  */
      std::string data ("\0\0\0\0", 4);
      data[0] = (char) (i + 1);
      EXPECT_EQ (client.command ("qXfer:statictrace:read::0,fff"), "l" + data);
      EXPECT_EQ (client.command ("qXfer:statictrace:read::1,2"),
		 "m" + data.substr (1, 2));
      EXPECT_EQ (client.command ("qXfer:statictrace:read::4,fff"), "l");
    }
  EXPECT_EQ (client.command ("QTFrame:ffffffff"), "OK");
  EXPECT_EQ (client.command ("QTStop"), "OK");
  EXPECT_EQ (client.command ("z0," + hex_addr (done) + ",1"), "OK");
  back_up_over_breakpoint (done);
  EXPECT_EQ (client.command ("vCont;c"), "W00");
}

INSTANTIATE_TEST_SUITE_P (Fixtures, StubAgentTarget,
			  ::testing::Values (AGENT_FX, AGENT_FX_PIE));

/* The value of the line NAME ("State", "TracerPid") of
   /proc/PID/status, empty once the process is gone.  */
std::string
status_field (pid_t pid, const std::string &name)
{
  FILE *f
    = fopen (("/proc/" + std::to_string (pid) + "/status").c_str (), "r");
  if (f == nullptr)
    return "";
  char line[256];
  std::string value;
  while (fgets (line, sizeof line, f) != nullptr)
    if (strncmp (line, (name + ":").c_str (), name.size () + 1) == 0)
      {
	const char *v = line + name.size () + 1;
	v += strspn (v, " \t");
	value.assign (v, strcspn (v, "\n"));
	break;
      }
  fclose (f);
  return value;
}

/* Whether PREDICATE holds of process PID within TIMEOUT_MS.  */
template <typename F>
bool
wait_for_process (pid_t pid, F &&predicate, int timeout_ms = 60000)
{
  for (int waited = 0; waited < timeout_ms; waited += 10)
    {
      if (predicate (pid))
	return true;
      usleep (10000);
    }
  return false;
}

TEST (StubAttach, AttachesReadsAndDetaches)
{
  pid_t child = fork ();
  ASSERT_GE (child, 0);
  if (child == 0)
    {
      execl (STUB_FX, STUB_FX, "spin", (char *) nullptr);
      _exit (127);
    }
  /* Attached to once it runs the program, not the copy of this one that
     the fork made.  */
  ASSERT_TRUE (wait_for_process (
    child, [] (pid_t p) { return status_field (p, "Name") == "kezstub_fx"; }));
  stub_process stub;
  ASSERT_TRUE (stub.start_program (
    KEZSTUB_PATH, { "--attach", ":0", std::to_string (child) }));
  int port = stub.wait_for_port ();
  ASSERT_GT (port, 0) << stub.err ();
  rsp_client client;
  ASSERT_TRUE (client.connect_to (port));
  std::string stop = client.command ("?");
  EXPECT_EQ (stop[0], 'T') << stop;
  EXPECT_EQ (client.command ("qAttached"), "1");
  unsigned long flag = file_symbol (STUB_FX, "keep_spinning");
  EXPECT_EQ (client.command ("m" + hex_addr (flag) + ",4"), "01000000");
  EXPECT_EQ (client.command ("M" + hex_addr (flag) + ",4:00000000"), "OK");
  EXPECT_EQ (client.command ("D"), "OK");
  int status = 0;
  ASSERT_EQ (waitpid (child, &status, 0), child);
  EXPECT_TRUE (WIFEXITED (status));
  EXPECT_EQ (WEXITSTATUS (status), 3);
  EXPECT_EQ (stub.wait_exit (), 0);
}

/* A program named without the extension it has on disk starts through
   the ".exe" retry.  */
TEST (StubStart, RetriesWithTheExeExtension)
{
  char dir[] = "/tmp/kezstub-exe-XXXXXX";
  ASSERT_NE (mkdtemp (dir), nullptr);
  std::string exe = std::string (dir) + "/prog.exe";
  ASSERT_EQ (system (("cp " + std::string (STUB_FX) + " " + exe).c_str ()), 0);
  stub_process stub;
  ASSERT_TRUE (
    stub.start_program (KEZSTUB_PATH, { ":0", std::string (dir) + "/prog" }));
  int port = stub.wait_for_port ();
  EXPECT_GT (port, 0) << stub.err ();
  rsp_client client;
  if (port > 0 && client.connect_to (port))
    {
      EXPECT_EQ (client.command ("?").substr (0, 3), "T05");
      EXPECT_EQ (client.command ("c"), "W00");
    }
  stub.wait_exit ();
  unlink (exe.c_str ());
  rmdir (dir);
}

TEST (StubStart, ReportsAProgramThatCannotStart)
{
  stub_process stub;
  ASSERT_TRUE (
    stub.start_program (KEZSTUB_PATH, { ":0", "/nonexistent/kezstub-prog" }));
  EXPECT_EQ (stub.wait_exit (), 1);
  EXPECT_NE (stub.err ().find ("Error creating process \"/nonexistent/"
			       "kezstub-prog\", (error 2)"),
	     std::string::npos)
    << stub.err ();
}

TEST (StubStart, ReportsAProcessThatCannotBeAttached)
{
  stub_process stub;
  /* Beyond the largest process number the system hands out.  */
  ASSERT_TRUE (
    stub.start_program (KEZSTUB_PATH, { "--attach", ":0", "2147483600" }));
  EXPECT_EQ (stub.wait_exit (), 1);
  EXPECT_NE (stub.err ().find ("Attach to process failed (error "),
	     std::string::npos)
    << stub.err ();
}

/* Whether process PID ended within TIMEOUT_MS; it stays to be
   reaped.  */
bool
ended_within (pid_t pid, int timeout_ms)
{
  for (int waited = 0; waited < timeout_ms; waited += 5)
    {
      siginfo_t info;
      memset (&info, 0, sizeof info);
      if (waitid (P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0
	  && info.si_pid == pid)
	return true;
      usleep (5000);
    }
  return false;
}

/* With one connection to serve, a detach ends the stub with its
   connection, while the program runs on.  */
TEST (StubDetach, OnceEndsWithTheConnection)
{
  for (const char *program : { STUB_FX, STUB_FX_PIE })
    {
      SCOPED_TRACE (program);
      stub_process stub;
      ASSERT_TRUE (stub.start_program (KEZSTUB_PATH,
				       { "--once", ":0", program, "spin" }));
      int port = stub.wait_for_port ();
      ASSERT_GT (port, 0) << stub.err ();
      int pid
	= atoi (stub.err ().substr (stub.err ().find ("pid = ") + 6).c_str ());
      ASSERT_GT (pid, 0);
      rsp_client client;
      ASSERT_TRUE (client.connect_to (port));
      EXPECT_EQ (client.command ("D"), "OK");
      EXPECT_TRUE (client.wait_closed ());
      /* The program still holds the stub's output: it ends first.  */
      EXPECT_TRUE (ended_within (stub.pid (), 10000));
      EXPECT_EQ (kill (pid, 0), 0) << "the program did not run on";
      kill (pid, SIGKILL);
      EXPECT_EQ (stub.wait_exit (), 0);
    }
}

/* A stub between debuggers (ATTACHED to the fixture, or started with it):
   the first debugger left the program stopped, its interrupt answered,
   and the stub waits for the next.  The program's process id (CHILD: the
   test's child when attached, else -1) and the stub's port.  */
struct between_debuggers
{
  stub_process stub;
  pid_t child = -1;
  pid_t pid = -1;
  int port = 0;
};

void
leave_between_debuggers (between_debuggers &s, bool attached)
{
  if (attached)
    {
      s.child = fork ();
      ASSERT_GE (s.child, 0);
      if (s.child == 0)
	{
	  execl (STUB_FX, STUB_FX, "spin", (char *) nullptr);
	  _exit (127);
	}
      ASSERT_TRUE (wait_for_process (s.child, [] (pid_t p) {
	return status_field (p, "Name") == "kezstub_fx";
      }));
      ASSERT_TRUE (s.stub.start_program (
	KEZSTUB_PATH, { ":0", "--attach", std::to_string (s.child) }));
    }
  else
    ASSERT_TRUE (
      s.stub.start_program (KEZSTUB_PATH, { ":0", STUB_FX, "spin" }));
  s.port = s.stub.wait_for_port ();
  ASSERT_GT (s.port, 0) << s.stub.err ();
  s.pid = s.child;
  if (!attached)
    s.pid = atoi (
      s.stub.err ().substr (s.stub.err ().find ("pid = ") + 6).c_str ());
  ASSERT_GT (s.pid, 0);
  {
    rsp_client client;
    ASSERT_TRUE (client.connect_to (s.port));
    EXPECT_NE (client.command ("qSupported"), "");
    EXPECT_EQ (client.command ("?")[0], 'T');
    ASSERT_TRUE (client.send_packet ("vCont;c"));
    ASSERT_TRUE (wait_for_process (s.pid, [] (pid_t p) {
      return status_field (p, "State").substr (0, 1) == "S";
    }));
    client.send_raw ("\x03");
    bool ok;
    std::string stop = client.read_packet (&ok);
    ASSERT_TRUE (ok);
    EXPECT_EQ (stop.substr (0, 3), "T02") << stop;
  }
  ASSERT_TRUE (s.stub.wait_for_stderr ("KEZstub will reopen the connection"));
  EXPECT_EQ (status_field (s.pid, "State").substr (0, 1), "t");
}

/* The program of S, killed while the stub waited for its next debugger,
   was handed back to its parent untraced when the stub attached to it;
   the test collects it.  */
void
expect_handed_back_killed (between_debuggers &s)
{
  EXPECT_TRUE (ended_within (s.child, 60000))
    << status_field (s.pid, "State") << s.stub.err ();
  EXPECT_EQ (status_field (s.pid, "TracerPid"), "0");
  int status = 0;
  EXPECT_EQ (waitpid (s.child, &status, WNOHANG), s.child);
  EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == SIGKILL);
  if (!WIFSIGNALED (status))
    waitpid (s.child, &status, 0);
}

/* A stub waiting for its next debugger, the last one having left the
   program stopped (its interrupt answered), takes the end of the program
   when it is killed: the program is not held dead, and the next debugger
   hears how it ended.  Attached and started.  */
TEST (StubBetweenDebuggers, TakesTheEndOfAKilledProgram)
{
  for (bool attached : { true, false })
    {
      SCOPED_TRACE (attached ? "attached" : "started");
      between_debuggers s;
      leave_between_debuggers (s, attached);
      if (HasFatalFailure ())
	return;
      ASSERT_EQ (kill (s.pid, SIGKILL), 0);
      if (attached)
	expect_handed_back_killed (s);
      else
	/* Collected by the stub, its parent.  */
	EXPECT_TRUE (wait_for_process (
	  s.pid, [] (pid_t p) { return status_field (p, "State").empty (); }))
	  << status_field (s.pid, "State") << s.stub.err ();
      rsp_client next;
      ASSERT_TRUE (next.connect_to (s.port)) << s.stub.err ();
      EXPECT_EQ (next.command ("?"), "X09");
      EXPECT_EQ (s.stub.wait_exit (), 0) << s.stub.err ();
    }
}

/* The next debugger connects as soon as the killed program is dead, before
   the stub looked at the program again: it hears how the program ended,
   and the stub holds nothing dead.  Attached and started, a few times
   each.  */
TEST (StubBetweenDebuggers, TellsTheEndOfAProgramKilledJustBefore)
{
  for (int round = 0; round < 6; round++)
    {
      bool attached = round % 2 == 0;
      SCOPED_TRACE (attached ? "attached" : "started");
      SCOPED_TRACE (round);
      between_debuggers s;
      leave_between_debuggers (s, attached);
      if (HasFatalFailure ())
	return;
      ASSERT_EQ (kill (s.pid, SIGKILL), 0);
      ASSERT_TRUE (wait_for_process (s.pid, [] (pid_t p) {
	std::string state = status_field (p, "State");
	return state.empty () || state[0] == 'Z';
      }));
      rsp_client next;
      ASSERT_TRUE (next.connect_to (s.port)) << s.stub.err ();
      EXPECT_EQ (next.command ("?"), "X09") << s.stub.err ();
      if (attached)
	expect_handed_back_killed (s);
      EXPECT_EQ (s.stub.wait_exit (), 0) << s.stub.err ();
    }
}

/* Without the entry point that ends debugging, "D" fails and the
   program stays under control.  */
TEST (StubDetach, FailsWithoutTheEntryPoint)
{
  stub_process stub;
  ASSERT_TRUE (stub.start_forked ([] () -> int {
    platform_set_entry_point_missing ("kernel32.dll", "DebugActiveProcessStop",
				      TRUE);
    const char *argv[] = { "kezstub", ":0", STUB_FX, nullptr };
    return server_main (3, const_cast<char **> (argv), native_target ());
  }));
  int port = stub.wait_for_port ();
  ASSERT_GT (port, 0) << stub.err ();
  rsp_client client;
  ASSERT_TRUE (client.connect_to (port));
  EXPECT_EQ (client.command ("D"), "E01");
  EXPECT_EQ (client.command ("c"), "W00");
  EXPECT_EQ (stub.wait_exit (), 0);
}

/* The descriptors of this process that a program it starts inherits,
   as the fixture lists them.  */
std::string
inherited_descriptors ()
{
  std::string list = "descriptors:";
  for (int fd = 3; fd < 1024; fd++)
    {
      int flags = fcntl (fd, F_GETFD);
      if (flags >= 0 && !(flags & FD_CLOEXEC))
	list += " " + std::to_string (fd);
    }
  return list + ".\n";
}

/* A program the stub starts for the debugger has none of the stub's
   descriptors: not the debugger's connection, not the files it opened
   for the debugger.  */
TEST (StubDescriptors, ProgramsStartWithNoneOfTheStubs)
{
  for (const char *program : { STUB_FX, STUB_FX_PIE })
    {
      SCOPED_TRACE (program);
      std::string expected = inherited_descriptors ();
      stub_process stub;
      ASSERT_TRUE (stub.start_program (KEZSTUB_PATH, { "--multi", ":0" }));
      int port = stub.wait_for_port ();
      ASSERT_GT (port, 0) << stub.err ();
      rsp_client client;
      ASSERT_TRUE (client.connect_to (port));
      std::string fd
	= client.command ("vFile:open:" + rsp_hex (program) + ",0,0");
      EXPECT_EQ (fd[0], 'F') << fd;
      std::string stop
	= client.command ("vRun;" + rsp_hex (program) + ";" + rsp_hex ("fds"));
      EXPECT_EQ (stop.substr (0, 3), "T05") << stop;
      EXPECT_EQ (client.command ("c"), "W00");
      EXPECT_TRUE (stub.wait_for_stdout (".\n"));
      std::string out = stub.out ();
      EXPECT_EQ (out.substr (out.find ("descriptors:")), expected);
      client.command ("vFile:close:" + fd.substr (1));
    }
}

/* How many descriptors process PID has open.  */
int
descriptor_count (pid_t pid)
{
  std::string out
    = run_tool ("ls /proc/" + std::to_string (pid) + "/fd | wc -l");
  return atoi (out.c_str ());
}

/* The files a connection opens on the stub's host are bounded, and they
   close when the connection ends: the next debugger finds the stub as
   the first one did.  */
TEST (StubHostFiles, BoundedAndClosedWithTheirConnection)
{
  stub_process stub;
  ASSERT_TRUE (stub.start_program (KEZSTUB_PATH, { "--multi", ":0" }));
  int port = stub.wait_for_port ();
  ASSERT_GT (port, 0) << stub.err ();
  int before = descriptor_count (stub.pid ());
  std::string open_packet = "vFile:open:" + rsp_hex (STUB_FX) + ",0,0";
  {
    rsp_client client;
    ASSERT_TRUE (client.connect_to (port));
    int opened = 0;
    std::string reply;
    for (int i = 0; i < 300; i++)
      {
	reply = client.command (open_packet);
	if (reply.substr (0, 2) == "F-")
	  break;
	opened++;
      }
    EXPECT_EQ (opened, 256);
    EXPECT_EQ (reply, "F-1,18");
  }
  rsp_client next;
  ASSERT_TRUE (next.connect_to (port));
  std::string fd = next.command (open_packet);
  EXPECT_EQ (fd[0], 'F') << fd;
  EXPECT_NE (fd[1], '-') << fd;
  /* The connection and the one file.  */
  EXPECT_EQ (descriptor_count (stub.pid ()), before + 2);
  std::string stop = next.command ("vRun;" + rsp_hex (STUB_FX));
  EXPECT_EQ (stop.substr (0, 3), "T05") << stop;
  EXPECT_EQ (next.command ("c"), "W00");
}

/* Host files: open, read in pieces, write, close and delete, and the
   errors of each.  */
TEST (StubHostFiles, OpensReadsWritesAndDeletes)
{
  stub_process stub;
  ASSERT_TRUE (stub.start_program (KEZSTUB_PATH, { ":0", STUB_FX }));
  int port = stub.wait_for_port ();
  ASSERT_GT (port, 0) << stub.err ();
  rsp_client client;
  ASSERT_TRUE (client.connect_to (port));

  char dir[] = "/tmp/kezstub-vfile-XXXXXX";
  ASSERT_NE (mkdtemp (dir), nullptr);
  std::string name = std::string (dir) + "/data";
  std::string hex_name = rsp_hex (name);

  struct case_row
  {
    std::string packet;
    std::string reply;
  };
  const case_row errors[] = {
    { "vFile:open:" + rsp_hex (name) + ",0,0", "F-1,2" },
    { "vFile:open:" + hex_name + ",1000,0", "F-1,16" },
    { "vFile:open:" + rsp_hex (std::string (260, 'a')) + ",0,0", "F-1,16" },
    { "vFile:open:" + hex_name + "00,0,0", "F-1,16" },
    { "vFile:open:" + hex_name + ",0", "F-1,16" },
    { "vFile:pread:63,10,0", "F-1,16" },
    { "vFile:close:63", "F-1,16" },
    { "vFile:readlink:" + hex_name, "F-1,58" },
    { "vFile:unlink:" + hex_name, "F-1,2" },
    { "vFile:nothing:", "" },
  };
  for (const case_row &c : errors)
    EXPECT_EQ (client.command (c.packet), c.reply) << c.packet;

  std::string fd = client.command ("vFile:open:" + hex_name + ",601,1a4");
  ASSERT_EQ (fd[0], 'F') << fd;
  fd = fd.substr (1);
  EXPECT_EQ (client.command ("vFile:pwrite:" + fd + ",0,ab}]c"), "F4");
  EXPECT_EQ (client.command ("vFile:pwrite:" + fd + ",0,ab}"), "F-1,16");
  EXPECT_EQ (client.command ("vFile:close:" + fd), "F0");
  EXPECT_EQ (client.command ("vFile:close:" + fd), "F-1,16");

  fd = client.command ("vFile:open:" + hex_name + ",0,0").substr (1);
  EXPECT_EQ (client.command ("vFile:pread:" + fd + ",10,1"), "F3;b}]c");
  EXPECT_EQ (client.command ("vFile:pwrite:" + fd + ",0,x").substr (0, 3),
	     "F-1");
  EXPECT_EQ (client.command ("vFile:close:" + fd), "F0");

  /* A block of '$' escapes to twice its size: fewer bytes come back, each
     escaped, in a reply that fits.  */
  int out = open (name.c_str (), O_WRONLY | O_TRUNC);
  ASSERT_GE (out, 0);
  std::string dollars (16384, '$');
  ASSERT_EQ (write (out, dollars.data (), dollars.size ()), 16384);
  close (out);
  fd = client.command ("vFile:open:" + hex_name + ",0,0").substr (1);
  std::string block = client.command ("vFile:pread:" + fd + ",4000,0");
  size_t semi = block.find (';');
  unsigned long count = strtoul (block.c_str () + 1, nullptr, 16);
  EXPECT_LT (count, 16384u);
  EXPECT_GT (count, 8000u);
  EXPECT_EQ (block.size () - semi - 1, 2 * count);
  EXPECT_LE (block.size (), 16383u);
  EXPECT_EQ (client.command ("vFile:close:" + fd), "F0");

  EXPECT_EQ (client.command ("vFile:unlink:" + hex_name), "F0");
  EXPECT_NE (access (name.c_str (), F_OK), 0);
  rmdir (dir);
}

/* A file the debugger creates on the stub's host takes only the
   permission bits of the mode it asks for, under the stub's umask: never
   set-user-ID, set-group-ID or sticky, nor the bits of a file type.  */
TEST (StubHostFiles, CreatedFilesTakeOnlyPermissionBits)
{
  stub_process stub;
  ASSERT_TRUE (stub.start_program (KEZSTUB_PATH, { ":0", STUB_FX }));
  int port = stub.wait_for_port ();
  ASSERT_GT (port, 0) << stub.err ();
  rsp_client client;
  ASSERT_TRUE (client.connect_to (port));
  mode_t mask = umask (0);
  umask (mask);

  char dir[] = "/tmp/kezstub-vfile-XXXXXX";
  ASSERT_NE (mkdtemp (dir), nullptr);
  struct mode_case
  {
    const char *mode;
    mode_t permissions;
  };
  const mode_case cases[] = {
    { "fff", 0777 },  /* Set-user-ID, set-group-ID, sticky and all.  */
    { "81ed", 0755 }, /* A regular file's type and rwxr-xr-x.  */
    { "c00", 0 },     /* Set-user-ID and set-group-ID alone.  */
    { "1a4", 0644 },
  };
  for (const mode_case &c : cases)
    {
      SCOPED_TRACE (c.mode);
      std::string name = std::string (dir) + "/made-" + c.mode;
      std::string fd
	= client.command ("vFile:open:" + rsp_hex (name) + ",601," + c.mode);
      ASSERT_EQ (fd[0], 'F') << fd;
      ASSERT_NE (fd[1], '-') << fd;
      EXPECT_EQ (client.command ("vFile:close:" + fd.substr (1)), "F0");
      struct stat st;
      ASSERT_EQ (stat (name.c_str (), &st), 0);
      EXPECT_EQ (st.st_mode & 07777, c.permissions & ~mask);
      EXPECT_TRUE (S_ISREG (st.st_mode));
      unlink (name.c_str ());
    }
  rmdir (dir);
}

} // namespace
