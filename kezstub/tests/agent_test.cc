/* The in-process agent: the layout of its commands and replies, the
   commands it answers, the frames it collects at fast and static
   tracepoints, and the stub's upload of those frames into its own trace
   buffer.  The agent runs in the test's own process, so the upload reads
   and writes this process's memory.  */
#include "agent/agent-protocol.h"
#include "agent-upload.h"
#include "agent/in-process-agent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

std::string
command (const std::string &text, size_t capacity = 256)
{
  std::vector<char> buf (std::max (capacity, text.size () + 1));
  memcpy (buf.data (), text.data (), text.size ());
  size_t n = agent_handle_command (buf.data (), text.size (), capacity);
  return std::string (buf.data (), n);
}

std::string
command (const std::vector<unsigned char> &bytes)
{
  return command (std::string (bytes.begin (), bytes.end ()));
}

agent_action_def
action (char type)
{
  agent_action_def a;
  a.type = type;
  return a;
}

agent_action_def
memory_action (uint64_t offset, uint64_t length, int basereg = -1)
{
  agent_action_def a = action ('M');
  a.offset = offset;
  a.length = length;
  a.basereg = basereg;
  return a;
}

/* Reads and writes this process's memory, as the stub does the traced
   process's.  */
struct own_memory : agent_memory
{
  bool
  read (uint64_t addr, void *buf, size_t len) override
  {
    memcpy (buf, (const void *) (uintptr_t) addr, len);
    return true;
  }
  bool
  write (uint64_t addr, const void *buf, size_t len) override
  {
    memcpy ((void *) (uintptr_t) addr, buf, len);
    return true;
  }
};

agent_buffer_symbols
symbols ()
{
  return { (uint64_t) (uintptr_t) kez_agent_trace_buffer_ctrl,
	   (uint64_t) (uintptr_t) &kez_agent_trace_buffer_ctrl_curr,
	   (uint64_t) (uintptr_t) &kez_agent_trace_buffer_lo,
	   (uint64_t) (uintptr_t) &kez_agent_trace_buffer_hi,
	   (uint64_t) (uintptr_t) &kez_agent_traceframe_read_count,
	   (uint64_t) (uintptr_t) &kez_agent_traceframe_write_count };
}

agent_tracepoint_def
static_tracepoint (int number, uint64_t address,
		   std::vector<agent_action_def> actions)
{
  agent_tracepoint_def def;
  def.number = number;
  def.address = address;
  def.type = agent_static_tracepoint;
  def.actions = std::move (actions);
  return def;
}

/* Download DEF: the agent's copy.  */
agent_tracepoint *
download (const agent_tracepoint_def &def)
{
  std::string reply = command (encode_fast_trace_command (def));
  agent_fast_trace_reply rep;
  std::string error;
  EXPECT_TRUE (decode_fast_trace_reply ((const unsigned char *) reply.data (),
					reply.size (), false, &rep, &error))
    << error;
  return (agent_tracepoint *) (uintptr_t) rep.agent_address;
}

/* Static markers the program declares, and the data in memory that the
   tracepoints collect.  */
const uint64_t marker_a = 0x401000, marker_b = 0x402000;
unsigned char watched[200];
unsigned char registers[16 * 8];

class AgentTest : public ::testing::Test
{
protected:
  static void
  SetUpTestSuite ()
  {
    agent_register_marker (marker_a, "app:start", "count=%d");
    agent_register_marker (marker_b, "app:stop", "");
  }
  void
  SetUp () override
  {
    agent_reset ();
    agent_set_trace_buffer (area, sizeof area);
    for (size_t i = 0; i < sizeof watched; i++)
      watched[i] = (unsigned char) i;
    for (size_t i = 0; i < sizeof registers; i++)
      registers[i] = (unsigned char) (0x80 + i);
  }
  void
  TearDown () override
  {
    agent_reset ();
  }

  unsigned char area[512];
};

TEST (AgentProtocolTest, CommandsAndRepliesRoundTrip)
{
  agent_tracepoint_def fast;
  fast.number = 7;
  fast.address = 0x401234;
  fast.step_count = 3;
  fast.pass_count = 9;
  fast.hit_count = 2;
  fast.compiled_cond = 0x7000;
  fast.orig_size = 5;
  fast.condition = { 0x22, 0x01, 0x27 };
  agent_action_def x = action ('X');
  x.bytecode = { 0x26, 0x00, 0x10, 0x27 };
  fast.actions
    = { memory_action (0x10, 0x20000, 6), action ('R'), x, action ('L') };
  fast.jump_pad = 0x7fff0000;
  agent_tracepoint_def stat = static_tracepoint (2, 0x5000, {});
  stat.enabled = false;
  for (const agent_tracepoint_def &def : { fast, stat })
    {
      std::vector<unsigned char> cmd = encode_fast_trace_command (def);
      EXPECT_EQ (std::string (cmd.begin (), cmd.begin () + 10), "FastTrace:");
      agent_tracepoint_def back;
      ASSERT_TRUE (
	decode_fast_trace_command (cmd.data (), cmd.size (), &back));
      EXPECT_EQ (encode_fast_trace_command (back), cmd);
      EXPECT_EQ (back.number, def.number);
      EXPECT_EQ (back.address, def.address);
      EXPECT_EQ (back.enabled, def.enabled);
      EXPECT_EQ (back.condition, def.condition);
      EXPECT_EQ (back.actions.size (), def.actions.size ());
      EXPECT_EQ (back.jump_pad, def.jump_pad);
      /* Every shorter command, and a longer one, is refused.  */
      for (size_t n = 0; n < cmd.size (); n++)
	EXPECT_FALSE (decode_fast_trace_command (cmd.data (), n, &back)) << n;
      cmd.push_back (0);
      EXPECT_FALSE (
	decode_fast_trace_command (cmd.data (), cmd.size (), &back));
    }

  agent_fast_trace_reply reply;
  reply.agent_address = 0x1122334455667788;
  reply.jump_pad_end = 0x7fff0040;
  reply.jump_insn = { 0xe9, 1, 2, 3, 4 };
  std::vector<unsigned char> r = encode_fast_trace_reply (reply, true);
  agent_fast_trace_reply back;
  std::string error;
  ASSERT_TRUE (
    decode_fast_trace_reply (r.data (), r.size (), true, &back, &error));
  EXPECT_EQ (back.agent_address, reply.agent_address);
  EXPECT_EQ (back.jump_pad_end, reply.jump_pad_end);
  EXPECT_EQ (back.jump_insn, reply.jump_insn);
  EXPECT_FALSE (
    decode_fast_trace_reply (r.data (), r.size () - 1, true, &back, &error));
  const char err[] = "E.no room";
  EXPECT_FALSE (decode_fast_trace_reply (
    (const unsigned char *) err, sizeof err - 1, false, &back, &error));
  EXPECT_EQ (error, "E.no room");
}

TEST_F (AgentTest, AnswersMarkerQueriesAndProbes)
{
  std::string a = "m401000:"
		  "6170703a7374617274"
		  ":"
		  "636f756e743d2564";
  std::string b = "m402000:"
		  "6170703a73746f70"
		  ":";
  struct
  {
    const char *cmd;
    std::string reply;
  } cases[] = {
    { "qTfSTM", a },
    { "qTsSTM", b },
    { "qTsSTM", "l" },
    { "qTfSTM", a },
    { "qTSTMat:402000", b },
    { "qTSTMat:403000", "l" },
    { "qTSTMat:zz", "E.Malformed address" },
    { "probe_marker_at:401000", "OK" },
    { "probe_marker_at:403000", "E.No static marker at 0x403000" },
    { "unprobe_marker_at:401000", "OK" },
    { "unprobe_marker_at:", "E.Malformed address" },
    { "close", "OK" },
    { "no_such_command", "" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (command (c.cmd), c.reply) << c.cmd;
  /* A reply that does not fit the command buffer is an error.  */
  EXPECT_EQ (command ("qTfSTM", 20), "E.Reply too long");
}

TEST_F (AgentTest, RefusesFastTracepointsAndMalformedDefinitions)
{
  agent_tracepoint_def fast = static_tracepoint (1, marker_a, {});
  fast.type = agent_fast_tracepoint;
  EXPECT_EQ (command (encode_fast_trace_command (fast)),
	     "E.This agent does not build jump pads");
  std::vector<unsigned char> cmd
    = encode_fast_trace_command (static_tracepoint (1, marker_a, {}));
  cmd.resize (cmd.size () - 3);
  EXPECT_EQ (command (cmd), "E.Malformed FastTrace command");
  EXPECT_EQ (kez_agent_tracepoints, nullptr);
  /* Static tracepoints are downloaded in order.  */
  agent_tracepoint *one = download (static_tracepoint (1, marker_a, {}));
  agent_tracepoint *two = download (static_tracepoint (2, marker_a, {}));
  EXPECT_EQ (kez_agent_tracepoints, one);
  EXPECT_EQ (one->next, two);
  EXPECT_EQ (two->def.number, 2);
}

/* A probed marker collects memory (plain and register-based), registers
   and its static data; the upload moves the frames into the stub's
   buffer and empties the agent's.  */
TEST_F (AgentTest, CollectsAtMarkersAndUploads)
{
  uint64_t w = (uint64_t) (uintptr_t) watched;
  /* Register 2 holds watched + 0x20 - 0x8282..: make it point there.  */
  uint64_t base = w + 0x20;
  for (int i = 0; i < 8; i++)
    registers[2 * 8 + i] = (unsigned char) (base >> (8 * i));
  download (static_tracepoint (3, marker_a,
			       { memory_action (w, 8), memory_action (4, 2, 2),
				 action ('R'), action ('L') }));
  download (static_tracepoint (4, marker_b, { memory_action (w + 100, 4) }));
  kez_agent_tracing = 1;
  const char data[] = "static";
  /* Not probed yet: nothing.  */
  agent_marker_hit (marker_a, registers, sizeof registers, data, 6);
  EXPECT_EQ (kez_agent_traceframe_write_count, 0u);
  EXPECT_EQ (command ("probe_marker_at:401000"), "OK");
  EXPECT_EQ (command ("probe_marker_at:402000"), "OK");
  agent_marker_hit (marker_a, registers, sizeof registers, data, 6);
  agent_marker_hit (marker_b, registers, sizeof registers, nullptr, 0);
  EXPECT_EQ (kez_agent_traceframe_write_count, 2u);
  EXPECT_EQ (kez_agent_collecting, nullptr);

  trace_buffer stub (4096);
  stub.regs_size = sizeof registers;
  own_memory mem;
  bool full = false;
  EXPECT_EQ (upload_agent_traceframes (&mem, symbols (), &stub, &full), 2);
  EXPECT_FALSE (full);
  EXPECT_EQ (stub.frame_count (), 2);
  EXPECT_EQ (stub.frame_tracepoint (stub.find_frame (0)), 3);
  EXPECT_EQ (stub.frame_tracepoint (stub.find_frame (1)), 4);
  std::vector<unsigned char> got;
  ASSERT_TRUE (stub.read_frame_memory (0, w, 8, &got));
  EXPECT_EQ (got, std::vector<unsigned char> (watched, watched + 8));
  ASSERT_TRUE (stub.read_frame_memory (0, base + 4, 2, &got));
  EXPECT_EQ (got, std::vector<unsigned char> (watched + 0x24, watched + 0x26));
  ASSERT_TRUE (stub.read_frame_registers (0, sizeof registers, &got));
  EXPECT_EQ (
    got, std::vector<unsigned char> (registers, registers + sizeof registers));
  ASSERT_TRUE (stub.read_frame_memory (1, w + 100, 4, &got));
  EXPECT_EQ (got, std::vector<unsigned char> (watched + 100, watched + 104));
  /* The agent's counts agree, its buffer is empty again, and the flush
     counter moved.  */
  EXPECT_EQ (kez_agent_traceframe_read_count, 2u);
  const agent_buffer_ctrl &c = kez_agent_trace_buffer_ctrl[0];
  EXPECT_EQ (c.start, (uint64_t) (uintptr_t) area);
  EXPECT_EQ (c.free, c.start);
  EXPECT_EQ (kez_agent_trace_buffer_ctrl_curr, 0x80000100u);
  /* Nothing new: nothing to do.  */
  EXPECT_EQ (upload_agent_traceframes (&mem, symbols (), &stub, &full), 0);
}

TEST (AgentUploadTest, FlushCounterCommits)
{
  struct
  {
    uint32_t before, after;
  } cases[] = {
    { 0x00000000, 0x80000100 },
    { 0x80000102, 0x80100202 },
    /* The counter wraps at 2048; the old one moves up.  */
    { 0x0007ff01, 0xfff00001 },
  };
  for (const auto &c : cases)
    EXPECT_EQ (agent_commit_flush_counter (c.before), c.after) << c.before;
}

/* The stub's buffer takes only part of the frames; the agent then wraps
   to the bottom of its buffer, and the next upload gets the rest in
   order.  */
TEST_F (AgentTest, PartialUploadAndWraparound)
{
  uint64_t w = (uint64_t) (uintptr_t) watched;
  download (static_tracepoint (5, marker_a, { memory_action (w, 100) }));
  EXPECT_EQ (command ("probe_marker_at:401000"), "OK");
  kez_agent_tracing = 1;
  /* Each frame is 8 + 11 + 100 bytes: four fill most of the area.  */
  for (int i = 0; i < 4; i++)
    {
      watched[0] = (unsigned char) i;
      agent_marker_hit (marker_a, registers, sizeof registers, nullptr, 0);
    }
  EXPECT_EQ (kez_agent_traceframe_write_count, 4u);
  own_memory mem;
  bool full = false;
  /* Room for two frames only.  */
  trace_buffer small (2 * 127 + 16);
  EXPECT_EQ (upload_agent_traceframes (&mem, symbols (), &small, &full), 2);
  EXPECT_TRUE (full);
  /* Two more frames go to the bottom of the agent's buffer.  */
  for (int i = 4; i < 6; i++)
    {
      watched[0] = (unsigned char) i;
      agent_marker_hit (marker_a, registers, sizeof registers, nullptr, 0);
    }
  EXPECT_EQ (kez_agent_traceframe_write_count, 6u);
  EXPECT_EQ (kez_agent_trace_buffer_ctrl[0].free,
	     (uint64_t) (uintptr_t) area + 2 * 119);
  trace_buffer big (4096);
  full = false;
  EXPECT_EQ (upload_agent_traceframes (&mem, symbols (), &big, &full), 4);
  EXPECT_FALSE (full);
  std::vector<unsigned char> got;
  for (int i = 0; i < 4; i++)
    {
      ASSERT_TRUE (big.read_frame_memory (i, w, 1, &got));
      EXPECT_EQ (got[0], i + 2) << i;
    }
  EXPECT_EQ (kez_agent_trace_buffer_ctrl[0].wrap,
	     (uint64_t) (uintptr_t) area + sizeof area);
}

/* Pass counts, conditions and a full buffer end the run.  */
TEST_F (AgentTest, StopsTheRun)
{
  agent_tracepoint *tp = download (static_tracepoint (6, marker_a, {}));
  EXPECT_EQ (command ("probe_marker_at:401000"), "OK");
  struct
  {
    const char *what;
    uint64_t pass;
    std::vector<unsigned char> condition;
    agent_compiled_condition *compiled;
    int hits_to_stop;
    uint64_t stopping;
    int error;
    int frames;
  } cases[] = {
    { "pass count", 2, {}, nullptr, 2, 1, 0, 2 },
    { "condition without compiled code", 0, { 0x27 }, nullptr, 1, 0, 5, 0 },
    { "false condition",
      0,
      { 0x27 },
      [] (const unsigned char *, uint64_t *v) {
	*v = 0;
	return 0;
      },
      0,
      0,
      0,
      0 },
    { "failing condition",
      0,
      { 0x27 },
      [] (const unsigned char *, uint64_t *) { return 7; },
      1,
      0,
      7,
      0 },
  };
  for (const auto &c : cases)
    {
      agent_set_trace_buffer (area, sizeof area);
      kez_agent_stopping_tracepoint = 0;
      kez_agent_error_tracepoint = 0;
      kez_agent_expr_eval_result = 0;
      tp->def.hit_count = 0;
      tp->def.pass_count = c.pass;
      tp->def.condition = c.condition;
      tp->def.compiled_cond = (uint64_t) (uintptr_t) c.compiled;
      kez_agent_tracing = 1;
      int hits = 0;
      while (kez_agent_tracing && hits < 3)
	{
	  agent_marker_hit (marker_a, registers, sizeof registers, nullptr, 0);
	  hits++;
	}
      EXPECT_EQ (kez_agent_tracing ? 0 : hits, c.hits_to_stop) << c.what;
      EXPECT_EQ (kez_agent_stopping_tracepoint != 0, c.stopping != 0)
	<< c.what;
      EXPECT_EQ (kez_agent_expr_eval_result, c.error) << c.what;
      EXPECT_EQ (kez_agent_error_tracepoint != 0, c.error != 0) << c.what;
      EXPECT_EQ ((int) kez_agent_traceframe_write_count, c.frames) << c.what;
    }
  /* A frame that never fits stops the run with the buffer full.  */
  tp->def.condition.clear ();
  tp->def.pass_count = 0;
  tp->def.actions = { memory_action ((uint64_t) (uintptr_t) watched, 200),
		      memory_action ((uint64_t) (uintptr_t) watched, 200),
		      memory_action ((uint64_t) (uintptr_t) watched, 200) };
  agent_set_trace_buffer (area, sizeof area);
  kez_agent_tracing = 1;
  agent_marker_hit (marker_a, registers, sizeof registers, nullptr, 0);
  EXPECT_EQ (kez_agent_tracing, 0);
  EXPECT_EQ (kez_agent_trace_buffer_is_full, 1);
  EXPECT_EQ (kez_agent_traceframe_write_count, 0u);
}

/* Own memory that logs when the upload holds and releases the agent's
   buffer space and where it writes, and can refuse the hold or the
   reads of the agent's buffer.  */
struct logging_memory : own_memory
{
  bool
  read (uint64_t addr, void *buf, size_t len) override
  {
    if (refuse_from != 0 && addr >= refuse_from && addr < refuse_to)
      return false;
    return own_memory::read (addr, buf, len);
  }
  bool
  write (uint64_t addr, const void *buf, size_t len) override
  {
    if (addr == (uint64_t) (uintptr_t) &kez_agent_trace_buffer_ctrl_curr)
      log.push_back ("commit");
    else if (addr == (uint64_t) (uintptr_t) &kez_agent_traceframe_read_count)
      log.push_back ("read count");
    return own_memory::write (addr, buf, len);
  }
  bool
  hold_buffer_space () override
  {
    log.push_back ("hold");
    return hold_works;
  }
  void
  release_buffer_space () override
  {
    log.push_back ("release");
  }

  std::vector<std::string> log;
  bool hold_works = true;
  uint64_t refuse_from = 0, refuse_to = 0;
};

/* The agent's buffer space is held from before the flush counter is
   committed until the read count is back, on every way out once there
   are frames to take; without frames nothing is held.  A hold that
   cannot be had does not keep the frames from being taken.  */
TEST_F (AgentTest, HoldsTheBufferSpaceWhileUploading)
{
  uint64_t w = (uint64_t) (uintptr_t) watched;
  download (static_tracepoint (6, marker_a, { memory_action (w, 4) }));
  EXPECT_EQ (command ("probe_marker_at:401000"), "OK");
  kez_agent_tracing = 1;
  trace_buffer stub (4096);
  bool full = false;
  {
    logging_memory mem;
    EXPECT_EQ (upload_agent_traceframes (&mem, symbols (), &stub, &full), 0);
    EXPECT_TRUE (mem.log.empty ());
  }
  const struct
  {
    const char *name;
    bool hold_works;
    bool refuse_buffer;
    int result;
    std::vector<std::string> log;
  } cases[] = {
    { "taken", true, false, 1, { "hold", "commit", "read count", "release" } },
    { "not held",
      false,
      false,
      1,
      { "hold", "commit", "read count", "release" } },
    /* The frame cannot be read: nothing is written back.  */
    { "unreadable", true, true, -1, { "hold", "commit", "release" } },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.name);
      agent_marker_hit (marker_a, registers, sizeof registers, nullptr, 0);
      logging_memory mem;
      mem.hold_works = c.hold_works;
      if (c.refuse_buffer)
	{
	  mem.refuse_from = (uint64_t) (uintptr_t) area;
	  mem.refuse_to = mem.refuse_from + sizeof area;
	}
      EXPECT_EQ (upload_agent_traceframes (&mem, symbols (), &stub, &full),
		 c.result);
      EXPECT_EQ (mem.log, c.log);
      if (c.refuse_buffer)
	{
	  /* Taken on the next try.  */
	  logging_memory again;
	  EXPECT_EQ (
	    upload_agent_traceframes (&again, symbols (), &stub, &full), 1);
	}
    }
  EXPECT_EQ (stub.frame_count (), 3);
}

/* Memory the process cannot read is left out of the frame.  */
TEST_F (AgentTest, UnreadableMemoryIsLeftOut)
{
  download (
    static_tracepoint (8, marker_a, { memory_action (16, 8), action ('R') }));
  EXPECT_EQ (command ("probe_marker_at:401000"), "OK");
  kez_agent_tracing = 1;
  agent_marker_hit (marker_a, registers, sizeof registers, nullptr, 0);
  trace_buffer stub (4096);
  stub.regs_size = sizeof registers;
  own_memory mem;
  bool full = false;
  EXPECT_EQ (upload_agent_traceframes (&mem, symbols (), &stub, &full), 1);
  std::vector<unsigned char> got;
  ASSERT_TRUE (stub.read_frame_memory (0, 16, 8, &got));
  EXPECT_TRUE (got.empty ());
  EXPECT_TRUE (stub.read_frame_registers (0, sizeof registers, &got));
}

} // namespace
