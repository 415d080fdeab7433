/* Branch traces over a few x86-64 instructions in a test target's memory
   (no symbols: segments change at calls and returns): the "btrace"
   document, the function segments and their levels, the iterators, and
   fetching with delta reads stitched onto the trace.  */
#include "test-support.h"
#include "test-arch.h"
#include "test-target.h"
#include "btrace.h"
#include "inferior.h"
#include "frame.h"
#include "kezarch.h"
#include "osabi.h"
#include "regcache.h"
#include "target.h"
#include "thread.h"
#include "cli-out.h"
#include "infrun.h"
#include "ui-file.h"
#include "ui-out.h"
#include "common/wait-status-text.h"
#include "common/thread-identity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

/* 0x1000: call 0x1010; 0x1005: nop; 0x1006: nop;
   0x1010: nop; 0x1011: ret.  */
void
put_code (void)
{
  // Fills the surroundings with one-byte nops, so that an address from 0x0f00 to 0x10ff outside
  // the sequence below still decodes as an instruction.
  for (CORE_ADDR a = 0x0f00; a < 0x1100; a++)
    test_target::get ().memory[a] = 0x90;
  // The call's displacement counts from the next instruction: 0x1005 + 0x0b = 0x1010.
  const kez_byte call[] = { 0xe8, 0x0b, 0x00, 0x00, 0x00 };
  for (int i = 0; i < 5; i++)
    test_target::get ().memory[0x1000 + i] = call[i];
  test_target::get ().memory[0x1005] = 0x90;
  test_target::get ().memory[0x1006] = 0x90;
  test_target::get ().memory[0x1010] = 0x90;
  test_target::get ().memory[0x1011] = 0xc3;
}

const int PID = 777;
struct kezarch *arch;
// Raw register contents in slots of 64 bytes: register i starts at i * 64. SetUp sizes and fills
// it, and fetch reads it by the same rule.
std::vector<kez_byte> registers;

/* What the target's reads answer: per read kind, an error code and the
   blocks.  */
struct scripted_read
{
  // With 0 the blocks are handed out; another value is returned as the read's result and the
  // caller's pointer is left untouched.
  int err;
  std::vector<btrace_block> blocks;
};
// Indexed by the read kind, so the BTRACE_READ_ values must lie within 0 to 2. Each element is a
// queue whose front entry answers the next read of that kind.
std::vector<scripted_read> reads[3];
// The kinds of read in the order they were asked for, which shows the fallback from one kind to
// the next.
std::vector<int> read_kinds;
int btrace_handle;

void
fetch (struct target_vector *, struct regcache *regcache, int)
{
  for (int i = 0; i < kezarch_num_regs (arch); i++)
    regcache_raw_supply (regcache, i, &registers[i * 64]);
}

int
supports_btrace (struct target_vector *)
{
  return 1;
}

struct btrace_target_info *
enable_btrace (struct target_vector *, struct ptid)
{
  // Only the address matters: it is a non-null handle that no hook here looks into.
  return (struct btrace_target_info *) &btrace_handle;
}

void
disable_btrace (struct target_vector *, struct btrace_target_info *)
{
}

// Logs the kind and then plays back the next scripted answer. On success the caller receives a
// freshly allocated vector through OUT.
int
read_btrace (struct target_vector *, struct btrace_block_vector **out,
	     struct btrace_target_info *, int type)
{
  read_kinds.push_back (type);
  // An empty queue means different things by kind: a delta succeeds with no blocks, while the
  // other kinds fail with -1, so an unplanned full read shows up as an error.
  if (reads[type].empty ())
    {
      /* Nothing new since the last read.  */
      if (type != BTRACE_READ_DELTA)
	return -1;
      *out = new btrace_block_vector ();
      return 0;
    }
  // Copied out before the erase, which would destroy the element a reference pointed to.
  scripted_read r = reads[type].front ();
  reads[type].erase (reads[type].begin ());
  if (r.err == 0)
    {
      *out = new btrace_block_vector ();
      (*out)->blocks = r.blocks;
    }
  return r.err;
}

/* Code and stack reads are memory reads here.  */
enum target_xfer_status
xfer_partial (struct target_vector *ops, enum target_object object,
	      const char *annex, kez_byte *readbuf, const kez_byte *writebuf,
	      ULONGEST offset, ULONGEST len, ULONGEST *xfered_len)
{
  // Folds the three object kinds into plain memory, so that instruction and stack reads see the
  // bytes put_code stored.
  if (object == TARGET_OBJECT_CODE_MEMORY
      || object == TARGET_OBJECT_STACK_MEMORY
      || object == TARGET_OBJECT_RAW_MEMORY)
    object = TARGET_OBJECT_MEMORY;
  return test_target::xfer_partial (ops, object, annex, readbuf, writebuf,
				    offset, len, xfered_len);
}

struct target_vector *
tracer_ops (void)
{
  static struct target_vector t;
  // Works on a copy, so the shared test target keeps its own hooks. Each call copies afresh, which
  // drops changes made to the previous table.
  t = *test_target::ops ();
  t.to_shortname = "tracer";
  t.to_fetch_registers = fetch;
  t.to_supports_btrace = supports_btrace;
  t.to_enable_btrace = enable_btrace;
  t.to_disable_btrace = disable_btrace;
  t.to_read_btrace = read_btrace;
  t.to_xfer_partial = xfer_partial;
  return &t;
}

class BtraceTest : public ::testing::Test
{
protected:
  struct thread_record *tp = nullptr;

  void
  SetUp () override
  {
    test_arch::setup ();
    test_arch::use_for_expressions ();
    test_target::spaces_setup ();
    arch = test_find_arch ("i386:x86-64", KEZ_OSABI_LINUX);
    ASSERT_NE (arch, nullptr);
    set_target_kezarch (arch);
    registers.assign (kezarch_num_regs (arch) * 64, 0);
    // The pc starts on the call at 0x1000, the instruction the first trace segment of these tests
    // begins with.
    unsigned_to_bytes (&registers[kezarch_pc_regnum (arch) * 64], 8,
		       BFD_ENDIAN_LITTLE, 0x1000);
    test_target::reset ();
    // Unwinding stays off here; HistoriesAndReplay turns it on for the one step that needs a
    // caller frame.
    test_target::get ().frames = false;
    put_code ();
    target_push (tracer_ops ());
    inferior_mark_appeared (inferior_current (), PID);
    inferior_ptid = thread_id_make (PID, PID, 0);
    tp = thread_add_silent (inferior_ptid);
    // Registers cached for an earlier test would hide the new pc, so they are dropped and fetch is
    // asked again.
    invalidate_all_regcaches ();
    // The scripts live outside the fixture, so answers left unread by one test would otherwise
    // reach the next.
    for (auto &r : reads)
      r.clear ();
    read_kinds.clear ();
  }
  void
  TearDown () override
  {
    // An error from disabling is caught, so that it cannot keep the remaining cleanup from
    // running.
    test_run_caught ([&] () { btrace_disable (tp); }, nullptr);
    pop_all_targets ();
    thread_list_clear ();
    inferior_ptid = null_ptid;
    inferior_current ()->pid = 0;
    test_stdout_take ();
    test_stderr_take ();
  }

  /* Run BODY, which must not fail.  */
  void
  ok (function_view<void ()> body)
  {
    // The message stays empty when BODY succeeds. Comparing it with "" puts the error's text into
    // the failure report.
    std::string message;
    test_run_caught (body, &message);
    EXPECT_EQ (message, "");
  }

  /* (first instruction number, instruction count, level) per segment.  */
  std::vector<std::vector<int>>
  segments ()
  {
    // Follows flow_next, so the segments come out in execution order, and a function that is
    // returned to appears again as a segment of its own.
    std::vector<std::vector<int>> out;
    for (const btrace_function *f = btrace_info (tp)->begin; f != nullptr;
	 f = f->flow_next)
      out.push_back (
	{ (int) f->insn_offset, (int) f->insn.size (), f->level });
    return out;
  }
};

TEST_F (BtraceTest, DocumentParsing)
{
  // Addresses may be written in hexadecimal or decimal: 4096 is read as 0x1000.
  struct btrace_block_vector v = btrace_parse_xml (
    "<btrace version=\"1.0\"><block begin=\"0x1005\" end=\"0x1006\"/>"
    "<block begin=\"4096\" end=\"0x1000\"/></btrace>");
  ASSERT_EQ (v.blocks.size (), 2u);
  EXPECT_EQ (v.blocks[0].begin, 0x1005u);
  EXPECT_EQ (v.blocks[1].begin, 0x1000u);
  EXPECT_EQ (v.blocks[1].end, 0x1000u);
  EXPECT_TRUE (btrace_parse_xml ("<btrace version=\"1.0\"/>").blocks.empty ());
  /* The built-in document type fixes the version.  */
  EXPECT_EQ (btrace_parse_xml ("<btrace><block begin=\"1\" end=\"2\"/>"
			       "</btrace>")
	       .blocks.size (),
	     1u);

  // In turn: an unknown version, a missing attribute, an address that is no number, an unclosed
  // document and a wrong root element. The error is the same for each; the detail goes to stderr.
  const char *bad[] = {
    "<btrace version=\"2.0\"/>",
    "<btrace version=\"1.0\"><block begin=\"1\"/></btrace>",
    "<btrace version=\"1.0\"><block begin=\"x\" end=\"2\"/></btrace>",
    "<btrace version=\"1.0\"><block begin=\"1\" end=\"2\">",
    "<trace version=\"1.0\"/>",
  };
  for (const char *doc : bad)
    EXPECT_EQ (test_error_of ([&] () { btrace_parse_xml (doc); }),
	       "Error parsing branch trace.")
      << doc;
  // The loop above has already produced this warning for its first document. Without dropping it,
  // the check below could pass on the old text.
  test_stderr_take ();
  test_error_of ([] () { btrace_parse_xml ("<btrace version=\"2.0\"/>"); });
  EXPECT_NE (test_stderr_take ().find ("Unsupported btrace version: "
				       "\"2.0\""),
	     std::string::npos);
}

TEST_F (BtraceTest, CallAndReturnMakeSegments)
{
  ok ([&] () { btrace_enable (tp); });
  /* The trace starts where tracing was enabled: one instruction, the
     current one, so the history is empty.  */
  EXPECT_EQ (segments (), (std::vector<std::vector<int>>{ { 1, 1, 0 } }));
  EXPECT_TRUE (btrace_is_empty (tp));

  // Blocks come newest first and include both ends. A begin of 0 marks an unknown start, which is
  // filled in from the known trace. Read backwards: the call at 0x1000, the callee's 0x1010 to
  // 0x1011, then the current pc 0x1005.
  reads[BTRACE_READ_DELTA].push_back (
    { 0, { { 0x1005, 0x1005 }, { 0x1010, 0x1011 }, { 0, 0x1000 } } });
  ok ([&] () { btrace_fetch (tp); });
  /* call; callee nop, ret; back in the caller's instance.  */
  EXPECT_EQ (segments (), (std::vector<std::vector<int>>{
			    { 1, 1, 0 }, { 2, 2, 1 }, { 4, 1, 0 } }));
  const btrace_function *first = btrace_info (tp)->begin;
  // The first and last segments are two parts of the same caller instance, split by the call, so
  // they are linked to each other.
  EXPECT_EQ (first->segment_next, btrace_info (tp)->end);
  EXPECT_EQ (first->flow_next->up, first);
  EXPECT_FALSE (btrace_is_empty (tp));

  struct btrace_insn_iterator it, end;
  btrace_insn_begin (&it, btrace_info (tp));
  btrace_insn_end (&end, btrace_info (tp));
  // The end iterator stands on the current instruction, number 4, which has not run yet; three
  // instructions lie before it.
  EXPECT_EQ (btrace_insn_number (&end), 4u);
  // Moves are cut short at the ends and return the distance really covered: 10 asked from number 1
  // gives 3.
  EXPECT_EQ (btrace_insn_next (&it, 10), 3u);
  EXPECT_EQ (btrace_insn_cmp (&it, &end), 0);
  EXPECT_EQ (btrace_insn_get (&it), 0x1005u);
  // From 4 back by 2 is number 2, the callee's nop. The next call asks for 10 but has just one
  // instruction left to go.
  EXPECT_EQ (btrace_insn_prev (&it, 2), 2u);
  EXPECT_EQ (btrace_insn_get (&it), 0x1010u);
  EXPECT_EQ (btrace_insn_prev (&it, 10), 1u);
  EXPECT_EQ (btrace_insn_number (&it), 1u);
  ASSERT_TRUE (btrace_find_insn_by_number (&it, btrace_info (tp), 3));
  EXPECT_EQ (btrace_insn_get (&it), 0x1011u);
  EXPECT_FALSE (btrace_find_insn_by_number (&it, btrace_info (tp), 5));

  /* The last segment holds only the current instruction: the end call
     iterator carries its number.  */
  struct btrace_call_iterator call, call_end;
  btrace_call_begin (&call, btrace_info (tp));
  btrace_call_end (&call_end, btrace_info (tp));
  EXPECT_EQ (btrace_call_number (&call), 1u);
  EXPECT_EQ (btrace_call_number (&call_end), 3u);
  // From call 1 to the end position 3 is 2 steps. At the end there is no segment to return, so get
  // gives null.
  EXPECT_EQ (btrace_call_next (&call, 10), 2u);
  EXPECT_EQ (btrace_call_get (&call), nullptr);
  EXPECT_EQ (btrace_call_prev (&call, 1), 1u);
  EXPECT_EQ (btrace_call_number (&call), 2u);
  ASSERT_TRUE (btrace_find_call_by_number (&call, btrace_info (tp), 1));
  EXPECT_EQ (btrace_call_get (&call), first);
  EXPECT_FALSE (btrace_find_call_by_number (&call, btrace_info (tp), 7));

  /* A delta whose only block ends at the last known pc adds nothing.  */
  reads[BTRACE_READ_DELTA].push_back ({ 0, { { 0, 0x1005 } } });
  ok ([&] () { btrace_fetch (tp); });
  EXPECT_EQ (segments ().size (), 3u);
}

TEST_F (BtraceTest, ReturnWithoutCallLowersTheLevel)
{
  ok ([&] () { btrace_enable (tp); });
  /* The trace read anew starts inside the callee.  */
  reads[BTRACE_READ_DELTA].push_back ({ -1, {} });
  // The newest block is listed first, so execution runs 0x1010, 0x1011 and then 0x1005, 0x1006.
  reads[BTRACE_READ_NEW].push_back (
    { 0, { { 0x1005, 0x1006 }, { 0x1010, 0x1011 } } });
  ok ([&] () { btrace_fetch (tp); });
  EXPECT_EQ (read_kinds,
	     (std::vector<int>{ BTRACE_READ_DELTA, BTRACE_READ_NEW }));
  // The callee comes first at level 0. Its ret leads to a caller whose call was not traced, so
  // that caller is placed one level lower, at -1.
  EXPECT_EQ (segments (),
	     (std::vector<std::vector<int>>{ { 1, 2, 0 }, { 3, 2, -1 } }));
  const btrace_function *first = btrace_info (tp)->begin;
  // With no call seen, the link to the caller is made from the return, and the flag records that
  // difference.
  EXPECT_EQ (first->up, btrace_info (tp)->end);
  EXPECT_EQ (first->flags, BFUN_UP_LINKS_TO_RET);
  /* The level offset makes the smallest level 0.  */
  EXPECT_EQ (btrace_info (tp)->level, 1);
}

TEST_F (BtraceTest, FailedReadsAndBadBlocks)
{
  ok ([&] () { btrace_enable (tp); });
  /* A delta that ends before the known trace falls back to a full
     read.  */
  reads[BTRACE_READ_DELTA].push_back ({ 0, { { 0, 0x0800 } } });
  reads[BTRACE_READ_ALL].push_back ({ 0, { { 0x1010, 0x1011 } } });
  ok ([&] () { btrace_fetch (tp); });
  EXPECT_NE (test_stderr_take ().find ("Error while trying to read delta "
				       "trace.  Falling back to a full "
				       "read."),
	     std::string::npos);
  // The full read replaces the old trace, so numbering starts again at 1 with the callee's two
  // instructions.
  EXPECT_EQ (segments (), (std::vector<std::vector<int>>{ { 1, 2, 0 } }));

  // No full read is scripted after this failing delta, so read_btrace answers -1 to the fallback
  // too and the fetch gives up with an error.
  reads[BTRACE_READ_DELTA].push_back ({ -1, {} });
  EXPECT_EQ (test_error_of ([&] () { btrace_fetch (tp); }),
	     "Failed to read branch trace.");

  // Clearing first leaves no trace to stitch a delta onto, so the next fetch asks for a full read.
  ok ([&] () { btrace_clear (tp); });
  // The block begins after it ends, so stepping forward from 0x1006 cannot reach 0x1005. That
  // gives a warning, not an error: the fetch itself still succeeds.
  reads[BTRACE_READ_ALL].push_back ({ 0, { { 0x1006, 0x1005 } } });
  ok ([&] () { btrace_fetch (tp); });
  EXPECT_NE (test_stderr_take ().find ("Recorded trace may be corrupted "
				       "around 0x1006."),
	     std::string::npos);
}

/* The record-btrace target over the same machine.  */
class RecordBtraceTest : public BtraceTest
{
protected:
  struct ui_out *saved_uiout = nullptr;

  void
  SetUp () override
  {
    BtraceTest::SetUp ();
    saved_uiout = current_uiout;
    // Sends the commands' output to stdout_stream; TearDown destroys this object and puts the
    // saved one back.
    current_uiout = cli_out_new (stdout_stream);
  }
  void
  TearDown () override
  {
    // Recording is stopped while the targets are still in place, since the base TearDown pops
    // them. The result is ignored, as a test may have ended without a recording.
    test_command ("record stop");
    out_destroy (current_uiout);
    current_uiout = saved_uiout;
    BtraceTest::TearDown ();
  }

  // Resumes and waits once through the top target and returns the kind of stop. The direction is
  // global, so it is set back to forward afterwards.
  int
  move (int reverse, int step)
  {
    execution_direction_set (reverse);
    struct target_waitstatus ws;
    // A value no test here expects, so a wait that fails or sets nothing is noticed.
    ws.kind = TARGET_WAITKIND_IGNORE;
    ok ([&] () {
      current_target.to_resume (&current_target, inferior_ptid, step, 0);
      current_target.to_wait (&current_target, inferior_ptid, &ws, 0);
    });
    execution_direction_set (0);
    return ws.kind;
  }

  CORE_ADDR
  pc ()
  {
    // Replay moves the pc without the register cache being told, so the cache is emptied before
    // each read.
    invalidate_all_regcaches ();
    return regcache_read_pc (current_thread_regcache ());
  }
};

TEST_F (RecordBtraceTest, HistoriesAndReplay)
{
  EXPECT_EQ (test_command ("record btrace now"), "Invalid argument.");
  EXPECT_EQ (test_command ("record btrace"), "");
  // Queued once recording is on, so it is the fetch done by "info record" that picks it up.
  reads[BTRACE_READ_DELTA].push_back (
    { 0, { { 0x1005, 0x1005 }, { 0x1010, 0x1011 }, { 0, 0x1000 } } });

  std::string info = test_command ("info record");
  EXPECT_NE (info.find ("Active record target: record-btrace\n"
			"Recorded 3 instructions in 2 functions for thread "),
	     std::string::npos)
    << info;

  /* The last segment holds only the current instruction: it is left
     out.  */
  EXPECT_EQ (test_command ("record function-call-history /i 1,3"),
	     "1\t??\tinst 1,1\n2\t??\tinst 2,3\n");
  std::string insns = test_command ("record instruction-history 1,3");
  EXPECT_NE (insns.find ("1\t"), std::string::npos) << insns;
  EXPECT_NE (insns.find ("call"), std::string::npos) << insns;
  EXPECT_NE (insns.find ("ret"), std::string::npos) << insns;
  // The requested range includes its end, number 3, and goes no further.
  EXPECT_EQ (insns.find ("4\t"), std::string::npos) << insns;

  // 4294967296 is 2^32, one past a 32-bit unsigned number. It must be refused and not wrap to 0,
  // whereas 9 is a valid number that this trace does not reach.
  EXPECT_EQ (test_command ("record goto 4294967296"),
	     "Instruction number out of range.");
  EXPECT_EQ (test_command ("record goto 9"), "No such instruction.");

  /* Replay: only the pc is known.  */
  test_command ("record goto 2");
  EXPECT_NE (test_command ("info record")
	       .find ("Replay in progress.  At instruction 2.\n"),
	     std::string::npos);
  EXPECT_EQ (pc (), 0x1010u);
  EXPECT_EQ (test_error_of ([] () {
	       regcache_write_pc (current_thread_regcache (), 0x1000);
	     }),
	     "This record target does not allow writing registers.");
  kez_byte byte = 1;
  // Writes must fail while replaying: the trace holds no memory contents to go back to. A nonzero
  // result means failure.
  EXPECT_NE (target_memory_write (0x1000, &byte, 1), 0);

  /* The trace unwinds the callee to its caller, right after the call.  */
  test_target::get ().frames = true;
  /* The code is in no read-only section of a file here: replay may read
     it only with read-write access.  */
  EXPECT_EQ (test_command ("set record btrace replay-memory-access "
			   "read-write"),
	     "");
  // Both start at 0 because ASSERT_NE inside the lambda leaves just the lambda; the checks after
  // it then fail on these values.
  CORE_ADDR caller_pc = 0;
  int levels = 0;
  ok ([&] () {
    invalidate_all_regcaches ();
    // Frames built before the replay position changed would still describe the old pc.
    reinit_frame_cache ();
    struct stack_frame *frame = frame_current ();
    EXPECT_EQ (get_frame_pc (frame), 0x1010u);
    struct stack_frame *caller = get_prev_frame (frame);
    ASSERT_NE (caller, nullptr);
    caller_pc = get_frame_pc (caller);
    for (struct stack_frame *f = frame; f != nullptr; f = get_prev_frame (f))
      levels++;
  });
  EXPECT_EQ (caller_pc, 0x1005u);
  // The callee and its caller; the trace knows nothing further out, so unwinding stops there.
  EXPECT_EQ (levels, 2);
  test_target::get ().frames = false;
  reinit_frame_cache ();
  test_command ("set record btrace replay-memory-access read-only");

  // Steps back from instruction 2 to 1, where a further step finds no history. Two steps forward
  // then reach number 3, the ret at 0x1011.
  EXPECT_EQ (move (1, 1), TARGET_WAITKIND_STOPPED);
  EXPECT_EQ (pc (), 0x1000u);
  EXPECT_EQ (move (1, 1), TARGET_WAITKIND_NO_HISTORY);
  EXPECT_EQ (move (0, 1), TARGET_WAITKIND_STOPPED);
  EXPECT_EQ (move (0, 1), TARGET_WAITKIND_STOPPED);
  EXPECT_EQ (pc (), 0x1011u);
  /* Stepping onto the current instruction ends the replay.  */
  EXPECT_EQ (move (0, 1), TARGET_WAITKIND_STOPPED);
  EXPECT_FALSE (btrace_is_replaying (tp));

  test_command ("record goto begin");
  EXPECT_EQ (pc (), 0x1000u);
  // Continuing instead of stepping runs to the end of the trace, reports that history ran out and
  // also ends the replay.
  EXPECT_EQ (move (0, 0), TARGET_WAITKIND_NO_HISTORY);
  EXPECT_FALSE (btrace_is_replaying (tp));
}

TEST_F (RecordBtraceTest, ReturnWithoutCallIndentsFromZero)
{
  test_command ("record btrace");
  reads[BTRACE_READ_DELTA].push_back ({ -1, {} });
  reads[BTRACE_READ_NEW].push_back (
    { 0, { { 0x1005, 0x1006 }, { 0x1010, 0x1011 } } });
  // The smallest level counts as 0: the callee is at 0 + 1 = 1 and gets two spaces, its caller at
  // -1 + 1 = 0 gets none.
  EXPECT_EQ (test_command ("record function-call-history /c 1,2"),
	     "1\t  ??\n2\t??\n");
  // The setting outlives a test, so this relies on HistoriesAndReplay having put it back to
  // read-only.
  EXPECT_EQ (test_command ("show record btrace replay-memory-access"),
	     "Replay memory access is read-only.\n");
}

} // namespace
