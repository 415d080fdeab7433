/* Frames: identities, the unwind loop over a scripted stack with its
   stop reasons and limits, and registers read through frames.  */

#include "test-arch.h"
#include "test-target.h"
#include "common/thread-identity.h"
#include "inferior.h"
#include "ui-file.h"
#include "utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace
{

using test_arch::script;
using test_arch::scripted_frame;

const struct ptid test_thread = { 7, 7, 0 };

class FrameTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    test_target::push ();
    arch = test_arch::get (KEZ_OSABI_NEWLIB);
    ASSERT_NE (arch, nullptr);
    set_target_kezarch (arch);
    inferior_ptid = test_thread;
    reinit_frame_cache ();
    script ().clear ();
    /* A plain stack growing down: each caller 0x100 further out.  */
    for (int level = 1; level <= 4; level++)
      script ()[level]
	= { frame_ident_make (0x1000 + 0x100 * level, 0x500 + 0x10 * level), 0,
	    0 };
    for (int level = 0; level <= 4; level++)
      script ()[level].caller_pc = 0x510 + 0x10 * level;
    script ()[4].id = outer_frame_id;
  }

  void
  TearDown () override
  {
    backtrace_limit = UINT_MAX;
    frame_debug = 0;
    reinit_frame_cache ();
    invalidate_all_regcaches ();
    inferior_ptid = null_ptid;
    script ().clear ();
    test_target::pop ();
  }

  struct stack_frame *
  innermost ()
  {
    return create_new_frame (0x1000, 0x500);
  }

  /* The frames from the innermost outward until none is left.  */
  std::vector<struct stack_frame *>
  chain ()
  {
    std::vector<struct stack_frame *> frames;
    for (struct stack_frame *f = innermost (); f != nullptr;
	 f = get_prev_frame (f))
      frames.push_back (f);
    return frames;
  }

  struct kezarch *arch = nullptr;
};

TEST_F (FrameTest, IdentitiesCompareByTheirSetFields)
{
  struct frame_id a = frame_ident_make (0x100, 0x10);
  struct case_row
  {
    const char *what;
    struct frame_id l, r;
    int eq;
  } rows[] = {
    { "same", a, frame_ident_make (0x100, 0x10), 1 },
    { "other stack", a, frame_ident_make (0x200, 0x10), 0 },
    { "other code", a, frame_ident_make (0x100, 0x20), 0 },
    { "wild code", a, frame_ident_make_wild (0x100), 1 },
    { "special on one side", a, frame_ident_make_special (0x100, 0x10, 5), 1 },
    { "different specials", frame_ident_make_special (0x100, 0x10, 4),
      frame_ident_make_special (0x100, 0x10, 5), 0 },
    { "unavailable stack", frame_ident_make_unavailable_stack (0x10), a, 0 },
    { "outer", outer_frame_id, outer_frame_id, 1 },
    { "null", null_frame_id, null_frame_id, 0 },
    { "outer and null", outer_frame_id, null_frame_id, 0 },
  };
  for (const case_row &row : rows)
    EXPECT_EQ (frame_id_eq (row.l, row.r), row.eq) << row.what;

  EXPECT_FALSE (frame_id_p (null_frame_id));
  EXPECT_TRUE (frame_id_p (outer_frame_id));
  EXPECT_TRUE (frame_id_p (frame_ident_make_unavailable_stack (0x10)));

  struct frame_id deeper = a;
  deeper.artificial_depth = 1;
  EXPECT_FALSE (frame_id_eq (a, deeper));
  EXPECT_TRUE (frame_ident_is_artificial (deeper));

  /* Stacks grow down here: the lower address is inner.  */
  EXPECT_TRUE (frame_id_inner (arch, a, frame_ident_make (0x200, 0x10)));
  EXPECT_FALSE (frame_id_inner (arch, frame_ident_make (0x200, 0x10), a));
  EXPECT_FALSE (
    frame_id_inner (arch, frame_ident_make_unavailable_stack (1), a));

  struct ui_file *file = membuf_stream_new ();
  frame_ident_print (file, deeper);
  frame_ident_print (file, frame_ident_make_unavailable_stack (0x10));
  char *text = stream_collect_text (file, nullptr);
  EXPECT_STREQ (text, "{stack=0x100,code=0x10,!special,artificial=1}"
		      "{stack=<unavailable>,code=0x10,!special}");
  free (text);
  stream_delete (file);
}

TEST_F (FrameTest, ChainUnwindsToTheOutermostFrame)
{
  std::vector<struct stack_frame *> frames = chain ();
  ASSERT_EQ (frames.size (), 5u);
  for (int level = 0; level < 5; level++)
    {
      struct stack_frame *f = frames[level];
      EXPECT_EQ (frame_level_of (f), level);
      EXPECT_EQ (frame_kind_of (f), NORMAL_FRAME);
      EXPECT_EQ (get_frame_pc (f), level == 0
				     ? (CORE_ADDR) 0x500
				     : script ()[level - 1].caller_pc);
      if (level > 0)
	{
	  EXPECT_EQ (frame_next_of (f), frames[level - 1]);
	  EXPECT_TRUE (frame_id_eq (get_frame_id (f), script ()[level].id)
		       || level == 4);
	}
      EXPECT_EQ (frame_get_arch (f), arch);
    }
  EXPECT_EQ (frame_next_of (frames[0]), nullptr);
  EXPECT_EQ (get_frame_unwind_stop_reason (frames[4]), UNWIND_OUTERMOST);
  EXPECT_STREQ (frame_stop_reason_string (frames[4]), "outermost");
  EXPECT_EQ (get_frame_unwind_stop_reason (frames[2]), UNWIND_NONE);

  /* Known identities come back from the stash; the null one never.  */
  EXPECT_EQ (frame_find_by_ident (get_frame_id (frames[2])), frames[2]);
  EXPECT_EQ (frame_find_by_ident (null_frame_id), nullptr);
  /* The default frame base is the stack address of the identity.  */
  EXPECT_EQ (frame_base_address (frames[1]), (CORE_ADDR) 0x1100);
  EXPECT_EQ (frame_args_address (frames[2]), (CORE_ADDR) 0x1200);
}

TEST_F (FrameTest, BacktraceLimitStopsTheChain)
{
  struct row
  {
    unsigned int limit;
    size_t frames;
  } rows[] = { { 3, 3 }, { 1, 1 }, { UINT_MAX, 5 }, { 10, 5 } };
  for (const row &r : rows)
    {
      reinit_frame_cache ();
      backtrace_limit = r.limit;
      EXPECT_EQ (chain ().size (), r.frames) << "limit " << r.limit;
    }

  reinit_frame_cache ();
  backtrace_limit = 3;
  frame_debug = 1;
  test_stderr_take ();
  chain ();
  EXPECT_NE (test_stderr_take ().find ("{ get_prev_frame (this_frame=2) -> "
				       "// backtrace limit exceeded}\n"),
	     std::string::npos);
}

struct stop_row
{
  const char *what;
  /* Changes to the plain stack.  */
  void (*change) (void);
  size_t frames;
  enum unwind_stop_reason reason;
  const char *text;
};

const stop_row stop_rows[] = {
  { "same identity", [] () { script ()[2].id = script ()[1].id; }, 2,
    UNWIND_SAME_ID,
    "previous frame identical to this frame (corrupt stack?)" },
  { "inner identity",
    [] () { script ()[1].id = frame_ident_make (0x800, 0x510); }, 2,
    UNWIND_INNER_ID, "previous frame inner to this frame (corrupt stack?)" },
  { "memory error", [] () { script ()[2].memory_error = 1; }, 2,
    UNWIND_MEMORY_ERROR, "Cannot access memory at address 0x42" },
  { "register not available", [] () { script ()[2].not_available = 1; }, 2,
    UNWIND_UNAVAILABLE,
    "not enough registers or memory available to unwind further" },
  { "outermost early", [] () { script ()[2].id = outer_frame_id; }, 3,
    UNWIND_OUTERMOST, "outermost" },
};

TEST_F (FrameTest, StopReasonsEndTheChain)
{
  for (const stop_row &row : stop_rows)
    {
      SetUp ();
      row.change ();
      std::vector<struct stack_frame *> frames = chain ();
      ASSERT_EQ (frames.size (), row.frames) << row.what;
      struct stack_frame *last = frames.back ();
      EXPECT_EQ (get_frame_unwind_stop_reason (last), row.reason) << row.what;
      EXPECT_STREQ (frame_stop_reason_string (last), row.text) << row.what;
    }
}

TEST_F (FrameTest, ZeroPcEndsTheChainSilently)
{
  script ()[1].caller_pc = 0;
  frame_debug = 1;
  test_stderr_take ();
  EXPECT_EQ (chain ().size (), 3u);
  EXPECT_NE (test_stderr_take ().find ("// zero PC}"), std::string::npos);
}

TEST_F (FrameTest, ResetForgetsFramesAndNeedsATarget)
{
  std::vector<struct stack_frame *> frames = chain ();
  struct frame_id id = get_frame_id (frames[3]);
  /* Without the process there are no registers to unwind from.  */
  test_target::pop ();
  reinit_frame_cache ();
  std::string message;
  test_run_caught ([&] () { frame_find_by_ident (id); }, &message);
  EXPECT_EQ (message, "No registers.");
  test_run_caught ([&] () { frame_current (); }, &message);
  EXPECT_EQ (message, "No registers.");
  EXPECT_EQ (frames_available (), 0);
}

TEST_F (FrameTest, RegistersComeThroughTheSentinelAndTheUnwinders)
{
  kez_byte buf[4];
  unsigned_to_bytes (buf, 4, BFD_ENDIAN_LITTLE, 0xcafe);
  regcache_raw_supply (current_thread_regcache (), 3, buf);

  std::vector<struct stack_frame *> frames = chain ();
  EXPECT_EQ (frame_register_unsigned (frames[0], 3), 0xcafeu);
  ULONGEST value = 0;
  EXPECT_EQ (frame_register_read_unsigned_if (frames[0], 3, &value), 1);
  EXPECT_EQ (value, 0xcafeu);

  /* A register the thread's cache does not have.  */
  EXPECT_EQ (frame_register_read_checked (frames[0], 4, buf), 0);
  std::string message;
  struct exception_record rec = test_run_caught (
    [&] () { frame_register_bytes (frames[0], 4, buf); }, &message);
  EXPECT_EQ (rec.error, ERR_NOT_AVAILABLE);
  EXPECT_EQ (message, "Register 4 is not available");

  /* The scripted unwinder saves nothing.  */
  rec = test_run_caught ([&] () { frame_register_bytes (frames[1], 3, buf); },
			 &message);
  EXPECT_EQ (rec.error, ERR_OPTIMIZED_OUT);
  EXPECT_EQ (message, "Register 3 was not saved");

  /* A snapshot of a frame holds what it could read.  */
  struct regcache *snapshot = frame_registers_snapshot (frames[0]);
  EXPECT_EQ (regcache_register_status (snapshot, 3), REG_KNOWN);
  EXPECT_EQ (regcache_register_status (snapshot, 4), REG_ABSENT);
  regcache_release (snapshot);
}

} // namespace
