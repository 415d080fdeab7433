// Ranged hardware breakpoints ("break-range") on a test target whose
// debug registers can cover an address range: creation and its
// refusals, the hardware resources they take, insertion, which stops
// they claim, their reports, listing and the line that saves them.

#include "defs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "breakpoint.h"
#include "common/signals.h"
#include "common/wait-status-text.h"
#include "cli-out.h"
#include "target.h"
#include "ui-file.h"
#include "ui-out.h"
#include "test-arch.h"
#include "test-support.h"
#include "test-breakpoints.h"
#include "test-target.h"

namespace
{

/* What the range-capable debug registers were asked, and what they
   answer.  */
struct range_registers
{
  /* Registers one ranged breakpoint needs (-1: none can).  */
  int needed = 1;
  /* The answer to whether the hardware breakpoints fit.  */
  int can_use = 1;
  /* The resource counts asked about.  */
  std::vector<int> counts;
  // Holds one insert or remove request by value, so a test can still check it after the caller's
  // bp_target_info has changed.
  struct placement
  {
    CORE_ADDR addr;
    int length;
    bool insert;
  };
  std::vector<placement> placements;
};

// The target hooks are plain functions with no user data, so they and the test bodies share this
// one function-local static. It outlives a test, and SetUp puts it back to its defaults.
range_registers &
registers (void)
{
  static range_registers r;
  return r;
}

int
ranged_count (struct target_vector *)
{
  return registers ().needed;
}

// Notes the count and returns the scripted answer. The tests below show how the answers are read:
// 1 accepts, 0 gives "No hardware breakpoint support" and -1 gives "exceeds limit".
int
can_use_hw (struct target_vector *, int, int count, int)
{
  registers ().counts.push_back (count);
  return registers ().can_use;
}

int
insert_hw (struct target_vector *, struct kezarch *,
	   struct bp_target_info *placement)
{
  registers ().placements.push_back (
    { placement->placed_address, placement->length, true });
  return 0;
}

int
remove_hw (struct target_vector *, struct kezarch *,
	   struct bp_target_info *placement)
{
  registers ().placements.push_back (
    { placement->placed_address, placement->length, false });
  return 0;
}

struct target_vector *
ranging_target (void)
{
  // The lambda replaces just these four hooks of the target it is handed. Inserts and removes are
  // recorded and report success.
  return test_target::variant ("rangetest", [] (struct target_vector &t) {
    t.to_ranged_breakpoint_registers = ranged_count;
    t.to_can_use_hw_breakpoint = can_use_hw;
    t.to_insert_hw_breakpoint = insert_hw;
    t.to_remove_hw_breakpoint = remove_hw;
  });
}

class RangedBreakpointTest : public BreakpointTargetTest
{
protected:
  void
  SetUp () override
  {
    // Must come first: without the reset, the answers and recorded calls of the preceding test
    // would still be in the static and upset the size checks.
    registers () = range_registers ();
    push (ranging_target ());
  }

  static std::string
  numberless (std::string text)
  {
    // Breakpoint numbers depend on what was created before, so the expected texts carry N where
    // the number after "breakpoint " stood.
    return BreakpointTargetTest::numberless (text, "breakpoint ");
  }
};

TEST_F (RangedBreakpointTest, RefusalsLeaveNothing)
{
  struct
  {
    int needed;
    int can_use;
    const char *command;
    const char *error;
  } cases[] = {
    { -1, 1, "break-range *0x1010, *0x101f",
      "This target does not support hardware ranged breakpoints." },
    { 1, -1, "break-range *0x1010, *0x101f",
      "Hardware breakpoints used exceeds limit." },
    { 1, 1, "break-range", "No address range specified." },
    { 1, 1, "break-range   ", "No address range specified." },
    { 1, 1, "break-range *0x1010", "Too few arguments." },
    { 1, 1, "break-range *0x1010 *0x101f", "Too few arguments." },
    { 1, 1, "break-range *0x1020, *0x1010",
      "Invalid address range, end precedes start." },
    // 2^31 + 1 bytes, and 2^31 bytes exactly.
    { 1, 1, "break-range *0x1000, *0x80001000", "Address range too large." },
    { 1, 1, "break-range *0x1000, *0x80000fff", "Address range too large." },
  };
  // The last case has an inclusive length of 0x80000fff - 0x1000 + 1 = 2^31, one more than a
  // 32-bit int can hold, so it marks the edge of the size check.
  for (const auto &c : cases)
    {
      registers ().needed = c.needed;
      registers ().can_use = c.can_use;
      EXPECT_EQ (test_command (c.command), c.error) << c.command;
      // A refusal must come before the breakpoint is linked into the list; a half-made one left
      // there would also spoil the next case.
      EXPECT_EQ (breakpoint_list, nullptr) << c.command;
    }
}

TEST_F (RangedBreakpointTest, CoversItsRangeAndReports)
{
  // Two registers for one breakpoint, so that a count of registers can be told from a count of
  // breakpoints.
  registers ().needed = 2;
  EXPECT_EQ (numberless (test_command ("break-range *0x1010, *0x101f")),
	     "Hardware assisted ranged breakpoint N from 0x1010 to 0x101f.\n");
  // The target was asked whether the two registers fit.
  ASSERT_EQ (registers ().counts.size (), 1u);
  EXPECT_EQ (registers ().counts[0], 2);
  struct breakpoint *b = last ();
  ASSERT_NE (b, nullptr);
  EXPECT_EQ (b->type, bp_hardware_breakpoint);
  ASSERT_NE (b->loc, nullptr);
  EXPECT_EQ (b->loc->next, nullptr);
  EXPECT_EQ (b->loc->loc_type, bp_loc_hardware_breakpoint);
  EXPECT_EQ (b->loc->address, 0x1010u);
  // The end address belongs to the range: 0x101f - 0x1010 + 1 = 16.
  EXPECT_EQ (b->loc->length, 16);

  // The whole range goes to the debug registers.
  EXPECT_EQ (b->ops->insert_location (b->loc), 0);
  // Removal has to name the same address and length as the insertion, which the loop below checks
  // on both records.
  EXPECT_EQ (b->ops->remove_location (b->loc), 0);
  ASSERT_EQ (registers ().placements.size (), 2u);
  for (const auto &p : registers ().placements)
    {
      EXPECT_EQ (p.addr, 0x1010u);
      EXPECT_EQ (p.length, 16);
    }
  EXPECT_TRUE (registers ().placements[0].insert);
  EXPECT_FALSE (registers ().placements[1].insert);

  struct target_waitstatus trap = {};
  trap.kind = TARGET_WAITKIND_STOPPED;
  trap.value.sig = KEZ_SIGNAL_TRAP;
  struct target_waitstatus segv = trap;
  segv.value.sig = KEZ_SIGNAL_SEGV;
  struct
  {
    CORE_ADDR pc;
    const struct target_waitstatus *ws;
    int hit;
  } stops[] = {
    { 0x1010, &trap, 1 }, { 0x1017, &trap, 1 }, { 0x101f, &trap, 1 },
    { 0x100f, &trap, 0 }, { 0x1020, &trap, 0 }, { 0x1014, &segv, 0 },
  };
  // Both ends count as hits, while the addresses one below and one above do not. The stop at
  // 0x1014 lies inside the range but came from SIGSEGV, so the breakpoint must not claim it.
  for (const auto &s : stops)
    EXPECT_EQ (b->ops->breakpoint_hit (b->loc, nullptr, s.pc, s.ws), s.hit)
      << std::hex << s.pc;

  struct bpstat bs = {};
  bs.breakpoint_at = b;
  bs.bp_location_at = b->loc;
  bs.stop = 1;
  bs.print = 1;
  // Drops earlier output, so that the next take returns print_it's text alone.
  test_stdout_take ();
  // print_it writes just the opening words and leaves the source location to its caller through
  // the return value, hence the text ending in a comma.
  EXPECT_EQ (b->ops->print_it (&bs), print_src_and_loc);
  EXPECT_EQ (numberless (test_stdout_take ()), "\nRanged breakpoint N, ");

  // A further hardware breakpoint counts the range's two registers.
  registers ().counts.clear ();
  test_command ("hbreak *0x1040");
  ASSERT_EQ (registers ().counts.size (), 1u);
  EXPECT_EQ (registers ().counts[0], 3);
  // Enabling one asks again with everything enabled.
  registers ().counts.clear ();
  test_command ("disable");
  registers ().can_use = -1;
  EXPECT_EQ (test_command ("enable"),
	     "Hardware breakpoints used exceeds limit.");
  registers ().can_use = 0;
  EXPECT_EQ (test_command ("enable"),
	     "No hardware breakpoint support in the target.");
  // Both refusals must leave the breakpoint disabled, not enabled without registers to back it.
  EXPECT_EQ (b->enable_state, bp_disabled);
  registers ().can_use = 1;
  test_command ("enable");
  EXPECT_EQ (b->enable_state, bp_enabled);
  ASSERT_FALSE (registers ().counts.empty ());
  // Enabling two breakpoints may ask more than once, so the last count is the one checked: 2 for
  // the range plus 1 for the hbreak.
  EXPECT_EQ (registers ().counts.back (), 3);
}

// When start and end resolve to the same address the command makes a plain hardware breakpoint: no
// length, no range end text and the ordinary message.
TEST_F (RangedBreakpointTest, OneAddressIsAnOrdinaryHardwareBreakpoint)
{
  EXPECT_EQ (numberless (test_command ("break-range *0x1010, *0x1010")),
	     "Hardware assisted breakpoint N at 0x1010\n");
  struct breakpoint *b = last ();
  ASSERT_NE (b, nullptr);
  EXPECT_EQ (b->type, bp_hardware_breakpoint);
  ASSERT_NE (b->loc, nullptr);
  EXPECT_EQ (b->loc->length, 0);
  EXPECT_EQ (b->range_end_text, nullptr);
  EXPECT_STREQ (b->location_text, "*0x1010");
}

TEST_F (RangedBreakpointTest, ListingAndSavedLine)
{
  test_command ("break-range *0x1010, *0x101f");
  std::string listing = test_command ("info breakpoints");
  // No address column of its own, and no symbol names the address, so
  // the What column is empty: the range follows, as addresses of the
  // (32-bit) architecture.
  EXPECT_NE (listing.find ("hw breakpoint  keep y              \n"
			   "\taddress range: [0x00001010, 0x0000101f]\n"),
	     std::string::npos)
    << listing;

  // mkstemp writes the chosen name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char path[] = "/tmp/kez-ranged-XXXXXX";
  int fd = mkstemp (path);
  ASSERT_GE (fd, 0);
  close (fd);
  test_command ((std::string ("save breakpoints ") + path).c_str ());
  std::ifstream in (path);
  std::stringstream saved;
  saved << in.rdbuf ();
  // The contents are already in the string stream, so the file can go before the check, whatever
  // its result.
  unlink (path);
  // The saved line repeats the locations as the user typed them, 0x1010 and not the padded
  // 0x00001010 of the listing.
  EXPECT_EQ (saved.str (), "break-range *0x1010, *0x101f\n");
}

} // namespace
