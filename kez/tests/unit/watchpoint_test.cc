// Masked watchpoints on a test target whose debug registers compare
// addresses under a mask: creation, the refusals the target decides,
// insertion, which stops they claim, their reports, listing and the
// line that saves them.

#include "defs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "breakpoint.h"
#include "common/signals.h"
#include "common/wait-status-text.h"
#include "i386-nat.h"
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

/* What the masking debug registers were asked, and what they answer.  */
struct mask_registers
{
  /* The answer to how many registers a masked watchpoint needs.  */
  int needed = 1;
  // One entry per insert or remove call, appended in call order, so a test can tell the insertion
  // (first) from the removal (second) by index.
  struct request
  {
    CORE_ADDR addr;
    CORE_ADDR mask;
    int rw;
    bool insert;
  };
  std::vector<request> requests;
  // The answer of stopped_by_watchpoint. The data address below is reported whatever this flag
  // says, so a case can pair a matching address with no watchpoint stop.
  bool stopped = false;
  CORE_ADDR data_address = 0;
};

// The target's hooks are plain functions with no argument for test data, so they share their state
// with the tests through this one static object. It outlives a test, which is why SetUp assigns a
// fresh value to it.
mask_registers &
registers (void)
{
  static mask_registers r;
  return r;
}

// Ignores address and mask and returns what the test chose: a positive count is accepted, 0 means
// no registers can take it, -1 that masks are unsupported and -2 that the mask or region is
// invalid.
int
masked_count (struct target_vector *, CORE_ADDR, CORE_ADDR)
{
  return registers ().needed;
}

int
insert_mask (struct target_vector *, CORE_ADDR addr, CORE_ADDR mask, int rw)
{
  registers ().requests.push_back ({ addr, mask, rw, true });
  return 0;
}

int
remove_mask (struct target_vector *, CORE_ADDR addr, CORE_ADDR mask, int rw)
{
  registers ().requests.push_back ({ addr, mask, rw, false });
  return 0;
}

int
can_use_hw (struct target_vector *, int, int, int)
{
  return 1;
}

int
stopped_by_watchpoint (struct target_vector *)
{
  return registers ().stopped;
}

int
stopped_data_address (struct target_vector *, CORE_ADDR *addr)
{
  *addr = registers ().data_address;
  // Success in every case, even when no watchpoint stopped the program.
  return 1;
}

/* The test process with masking debug registers.  */
struct target_vector *
masking_target (void)
{
  // The lambda replaces just the watchpoint hooks in the named variant; what it leaves alone stays
  // as the test target has it.
  return test_target::variant ("masktest", [] (struct target_vector &t) {
    t.to_masked_watchpoint_registers = masked_count;
    t.to_insert_mask_watchpoint = insert_mask;
    t.to_remove_mask_watchpoint = remove_mask;
    t.to_can_use_hw_breakpoint = can_use_hw;
    t.to_stopped_by_watchpoint = stopped_by_watchpoint;
    t.to_stopped_data_address = stopped_data_address;
  });
}

class MaskedWatchpointTest : public BreakpointTargetTest
{
protected:
  void
  SetUp () override
  {
    // Puts needed back to 1 and empties the request log before the target is pushed.
    registers () = mask_registers ();
    push (masking_target ());
  }

  static std::string
  numberless (std::string text)
  {
    // Supplies the word before the number to the base class's function, so that "watchpoint 7:"
    // and "watchpoint N:" compare equal.
    return BreakpointTargetTest::numberless (text, "watchpoint ");
  }
};

TEST_F (MaskedWatchpointTest, KindsAndTheirMentions)
{
  struct
  {
    const char *command;
    const char *mention;
    int rw;
  } cases[] = {
    { "watch *(int *) 0x1010 mask 0xfffffff0",
      "Masked hardware watchpoint N: -location *(int *) 0x1010\n", hw_write },
    { "rwatch *(char *) 0x1020 mask 0xff00",
      "Masked hardware read watchpoint N: -location *(char *) 0x1020\n",
      hw_read },
    { "awatch *(short *) 0x1040 thread 1 mask 0xffc0",
      "Masked hardware access (read/write) watchpoint N: -location "
      "*(short *) 0x1040\n",
      hw_access },
  };
  for (const auto &c : cases)
    {
      // The size check below expects exactly one insertion and one removal for this case.
      registers ().requests.clear ();
      std::string out = test_command (c.command);
      if (std::string (c.command).find ("thread") != std::string::npos)
	{
	  // No threads in this process: the thread is checked first.
	  EXPECT_EQ (out, "Unknown thread 1.") << c.command;
	  continue;
	}
      EXPECT_EQ (numberless (out), c.mention) << c.command;
      struct breakpoint *b = last ();
      ASSERT_NE (b, nullptr);
      // One hardware location at the address: a masked watchpoint keeps
      // no value.
      ASSERT_NE (b->loc, nullptr);
      EXPECT_EQ (b->loc->next, nullptr);
      EXPECT_EQ (b->loc->loc_type, bp_loc_hardware_watchpoint);
      // Calling the operations directly gives one request for each call, with no resumption of a
      // program needed.
      EXPECT_EQ (b->ops->insert_location (b->loc), 0);
      EXPECT_EQ (b->ops->remove_location (b->loc), 0);
      ASSERT_EQ (registers ().requests.size (), 2u);
      for (const auto &r : registers ().requests)
	{
	  EXPECT_EQ (r.addr, b->loc->address);
	  EXPECT_EQ (r.mask, watchpoint_mask (b));
	  EXPECT_EQ (r.rw, c.rw);
	}
      EXPECT_TRUE (registers ().requests[0].insert);
      EXPECT_FALSE (registers ().requests[1].insert);
    }
  // The list starts with the oldest breakpoint, so this is still the mask of the first command,
  // after the second made another watchpoint.
  EXPECT_EQ (watchpoint_mask (breakpoint_list), 0xfffffff0u);
}

TEST_F (MaskedWatchpointTest, RefusalsLeaveNothing)
{
  struct
  {
    int needed;
    const char *command;
    const char *error;
  } cases[] = {
    { -1, "watch *(int *) 0x1010 mask 0xf0",
      "This target does not support masked watchpoints." },
    { -2, "watch *(int *) 0x1010 mask 0xf0",
      "Invalid mask or memory region." },
    { 1, "watch *(int *) 0x1010 mask 0xf0 mask 0xff",
      "You can specify only one mask." },
    { 1, "watch *(int *) 0x1010 mask nosuch",
      "No symbol table is loaded.  Use the \"file\" command." },
    // No registers can take it, and it cannot be watched in software.
    { 0, "watch *(int *) 0x1010 mask 0xf0",
      "Expression cannot be implemented with read/access watchpoint." },
  };
  for (const auto &c : cases)
    {
      // Must be set before the command runs, because the target is asked while the watchpoint is
      // being created.
      registers ().needed = c.needed;
      EXPECT_EQ (test_command (c.command), c.error) << c.command;
      EXPECT_EQ (breakpoint_list, nullptr) << c.command;
    }
}

TEST_F (MaskedWatchpointTest, StopsUnderTheMaskAndReports)
{
  test_command ("watch *(int *) 0x1010 mask 0xfffffff0");
  struct breakpoint *b = last ();
  ASSERT_NE (b, nullptr);
  struct target_waitstatus ws = {};
  ws.kind = TARGET_WAITKIND_STOPPED;
  ws.value.sig = KEZ_SIGNAL_TRAP;
  struct
  {
    // Worked under the mask 0xfffffff0: 0x101c becomes 0x1010 and matches, 0x1020 stays 0x1020 and
    // 0x100f becomes 0x1000, so neither of those matches. The last row has the exact address but
    // no watchpoint stop.
    bool stopped;
    CORE_ADDR data;
    int hit;
  } stops[] = {
    { true, 0x101c, 1 }, // same address under the mask
    { true, 0x1010, 1 },
    { true, 0x1020, 0 }, // the next block of sixteen
    { true, 0x100f, 0 },
    { false, 0x1010, 0 }, // no watchpoint stopped the program
  };
  for (const auto &s : stops)
    {
      registers ().stopped = s.stopped;
      registers ().data_address = s.data;
      // Has to follow the change of the registers and precede the hit check, so that the check
      // answers for this row and not for the row before.
      watchpoints_mark_triggered ();
      EXPECT_EQ (b->ops->breakpoint_hit (b->loc, nullptr, 0, &ws), s.hit)
	<< std::hex << s.data;
    }

  // Every trigger stops: there is no value to compare.
  registers ().stopped = true;
  registers ().data_address = 0x1018;
  watchpoints_mark_triggered ();
  // A stop status built by hand with stop already 1: the check below shows that check_status
  // leaves it set.
  struct bpstat bs = {};
  bs.breakpoint_at = b;
  bs.bp_location_at = b->loc;
  bs.stop = 1;
  bs.print = 1;
  b->ops->check_status (&bs);
  EXPECT_EQ (bs.stop, 1);
  // Throws away earlier output, so that the comparison below sees the report alone.
  test_stdout_take ();
  EXPECT_EQ (b->ops->print_it (&bs), print_unknown);
  EXPECT_EQ (numberless (test_stdout_take ()),
	     "Masked hardware watchpoint N: -location *(int *) 0x1010\n"
	     "Check the underlying instruction at PC for the memory\n"
	     "address and value which triggered this watchpoint.\n\n");
}

TEST_F (MaskedWatchpointTest, ListingAndSavedLine)
{
  test_command ("watch *(int *) 0x1010 mask 0xfffffff0");
  std::string listing = test_command ("info watchpoints");
  // The mask is written as an address of the (32-bit) architecture.
  EXPECT_NE (listing.find ("hw watchpoint  keep y              "
			   "-location *(int *) 0x1010\n"
			   "\tmask 0xfffffff0\n"),
	     std::string::npos)
    << listing;

  char path[] = "/tmp/kez-masked-XXXXXX";
  int fd = mkstemp (path);
  ASSERT_GE (fd, 0);
  // The descriptor served just to create a unique file; the command opens it again by name.
  close (fd);
  test_command ((std::string ("save breakpoints ") + path).c_str ());
  std::ifstream in (path);
  std::stringstream saved;
  saved << in.rdbuf ();
  // The text is already in the string stream, so removing the file first leaves nothing behind
  // when the comparison fails.
  unlink (path);
  // The saved mask has sixteen digits where the listing has eight, and the expression comes back
  // with -location in front.
  EXPECT_EQ (saved.str (), "watch -location *(int *) 0x1010 mask "
			   "0x00000000fffffff0\n");
}

} // namespace
