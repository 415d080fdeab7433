/* Register values fetched through the frames of the tests' scripted
   stack, whose callers save no register.  */
#include "test-arch.h"
#include "test-target.h"

#include "common/thread-identity.h"
#include "frame-values.h"
#include "frame.h"
#include "inferior.h"
#include "value.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace
{

using test_arch::script;

// Builds a three-level stack from a script and reads registers of its frames, both through lazy
// values and through direct register access. SetUp installs the architecture, the target and the
// script; a test then creates frame 0 and unwinds once when it needs the caller. A lazy value
// names its register by number and frame id, and the fetch turns that into contents or into a
// not-saved state. TearDown undoes this shared state in turn, since the script, the target stack
// and the frame cache outlive a single test.
class RegisterValueTest : public ::testing::Test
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
    inferior_ptid = { 7, 7, 0 };
    reinit_frame_cache ();
    script ().clear ();
    // Level 1 gets stack address 0x1100 and code address 0x510, the same 0x510 that the next loop
    // gives level 0 as caller_pc, so the unwound pc and the caller's id agree.
    for (int level = 1; level <= 2; level++)
      script ()[level]
	= { frame_ident_make (0x1000 + 0x100 * level, 0x500 + 0x10 * level), 0,
	    0 };
    for (int level = 0; level <= 2; level++)
      script ()[level].caller_pc = 0x510 + 0x10 * level;
    // Replaces the id that the first loop built for level 2, so it has to come after that loop.
    script ()[2].id = outer_frame_id;
    mark = value_chain_mark ();
  }

  void
  TearDown () override
  {
    value_free_back_to_mark (mark);
    reinit_frame_cache ();
    inferior_ptid = null_ptid;
    script ().clear ();
    test_target::pop ();
  }

  struct kezarch *arch = nullptr;
  struct value *mark = nullptr;
};

TEST_F (RegisterValueTest, AnUnsavedRegisterFetchesAsOptimizedOut)
{
  struct stack_frame *inner = create_new_frame (0x1000, 0x500);
  struct stack_frame *caller = get_prev_frame (inner);
  ASSERT_NE (caller, nullptr);

  struct value *v = value_new_lazy (test_arch::int32_type ());
  *value_lval_ref (v) = lval_register;
  *value_regnum_ref (v) = test_arch::R0;
  *value_frame_id_ref (v) = get_frame_id (caller);
  // The query itself triggers the fetch, which is why the value is no longer lazy on the next
  // line.
  EXPECT_TRUE (value_optimized_out (v));
  EXPECT_FALSE (value_lazy (v));

  std::string message;
  struct exception_record rec
    = test_run_caught ([&] () { value_contents_fetched (v); }, &message);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  EXPECT_EQ (message, "register has not been saved in frame");
  /* The displayable contents stay reachable for the printers.  */
  EXPECT_NE (value_contents_for_display (v), nullptr);
}

TEST_F (RegisterValueTest, FrameDebuggingTracesTheFetch)
{
  struct stack_frame *inner = create_new_frame (0x1000, 0x500);
  struct stack_frame *caller = get_prev_frame (inner);
  ASSERT_NE (caller, nullptr);
  struct value *v = value_new_lazy (test_arch::int32_type ());
  *value_lval_ref (v) = lval_register;
  *value_regnum_ref (v) = test_arch::R0;
  *value_frame_id_ref (v) = get_frame_id (caller);
  test_streams_init ();
  // The frames and the id are built before this point, so the flag is on for the fetch alone.
  frame_debug = 1;
  value_fetch_lazy (v);
  frame_debug = 0;
  std::string log = test_stderr_take ();
  /* The register's name comes from the user-register table.  */
  size_t start = log.find ("{ value_fetch_lazy (frame=1,regnum=0(");
  // Stops the test here when the opening text is missing, because the next search starts from this
  // position.
  ASSERT_NE (start, std::string::npos) << log;
  EXPECT_NE (log.find ("),...) -> <not saved> }\n", start), std::string::npos)
    << log;
}

TEST_F (RegisterValueTest, AValuePastTheLastRegisterIsBadDebugInformation)
{
  struct stack_frame *inner = create_new_frame (0x1000, 0x500);
  std::string message;
  /* Eight bytes from r0 fill r0 and r1.  */
  struct exception_record rec = test_run_caught (
    [&] () {
      value_from_frame_register (test_arch::int64_type (), test_arch::R0,
				 inner);
    },
    &message);
  EXPECT_EQ (rec.reason, 0) << message;

  /* F0 is the last register, of four bytes.  */
  rec = test_run_caught (
    [&] () {
      value_from_frame_register (test_arch::int64_type (), test_arch::F0,
				 inner);
    },
    &message);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  EXPECT_EQ (message, "Bad debug information detected: Attempt to read 8 "
		      "bytes from registers.");

  // The buffer really holds eight bytes, so the refusal comes from the register range and not from
  // the source.
  kez_byte bytes[8] = {};
  rec = test_run_caught (
    [&] () { frame_register_write_bytes (inner, test_arch::F0, 0, 8, bytes); },
    &message);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  EXPECT_EQ (message, "Bad debug information detected: Attempt to write 8 "
		      "bytes to registers.");
}

} // namespace
