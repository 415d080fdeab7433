/* The x86 debug-register layer against recording hooks: sharing of a
   register, splitting of unaligned regions, all-or-nothing insertion,
   the control word after the last release, and which hits are data
   addresses.  */
#include "i386-nat.h"
#include "common/thread-identity.h"
#include "inferior.h"
#include "target.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace
{

struct registers
{
  CORE_ADDR addr[4] = { 0, 0, 0, 0 };
  unsigned long control = 0;
  unsigned long status = 0;
  int writes = 0;
};

registers regs;

void
set_control (unsigned long value)
{
  regs.control = value;
  regs.writes++;
}

void
set_addr (int i, CORE_ADDR addr)
{
  regs.addr[i] = addr;
  regs.writes++;
}

CORE_ADDR
get_addr (int i)
{
  return regs.addr[i];
}

unsigned long
get_status (void)
{
  return regs.status;
}

unsigned long
get_control (void)
{
  return regs.control;
}

class I386NatTest : public ::testing::Test
{
protected:
  i386_dr_low_type saved;
  struct ptid saved_ptid;

  void
  SetUp () override
  {
    saved = i386_dr_low;
    i386_dr_low.set_control = set_control;
    i386_dr_low.set_addr = set_addr;
    i386_dr_low.get_addr = get_addr;
    i386_dr_low.get_status = get_status;
    i386_dr_low.get_control = get_control;
    i386_dr_low.debug_register_length = 8;
    regs = registers ();
    saved_ptid = inferior_ptid;
    inferior_ptid = thread_id_make (424242, 0, 1);
    i386_dr_drop_process (424242);
  }
  void
  TearDown () override
  {
    i386_dr_drop_process (424242);
    inferior_ptid = saved_ptid;
    i386_dr_low = saved;
  }

  int
  insert (CORE_ADDR addr, int len, int type = hw_write)
  {
    return i386_insert_watchpoint (nullptr, addr, len, type, nullptr);
  }
  int
  remove (CORE_ADDR addr, int len, int type = hw_write)
  {
    return i386_remove_watchpoint (nullptr, addr, len, type, nullptr);
  }
  /* The (address, length) pieces the registers hold.  */
  std::vector<std::pair<CORE_ADDR, int>>
  pieces ()
  {
    std::vector<std::pair<CORE_ADDR, int>> out;
    static const int lengths[4] = { 1, 2, 8, 4 };
    for (int i = 0; i < 4; i++)
      if (regs.control & (3ul << (2 * i)))
	out.push_back (
	  { regs.addr[i], lengths[(regs.control >> (18 + 4 * i)) & 3] });
    return out;
  }
};

TEST_F (I386NatTest, SameWordSharesOneRegister)
{
  ASSERT_EQ (insert (0x1000, 4), 0);
  ASSERT_EQ (insert (0x1000, 4), 0);
  EXPECT_EQ (i386_dr_state_of_process (424242)->dr_use_count[0], 2);
  EXPECT_EQ (pieces ().size (), 1u);
  ASSERT_EQ (remove (0x1000, 4), 0);
  EXPECT_EQ (pieces ().size (), 1u);
  ASSERT_EQ (remove (0x1000, 4), 0);
  /* After the last release the control word is exactly 0.  */
  EXPECT_EQ (regs.control, 0u);
  EXPECT_TRUE (pieces ().empty ());
}

TEST_F (I386NatTest, UnalignedRegionsSplitIntoAlignedPieces)
{
  struct split_case
  {
    CORE_ADDR addr;
    int len;
    std::vector<std::pair<CORE_ADDR, int>> want;
  };
  const split_case cases[] = {
    /* Five bytes at 1 (mod 8): 1, 2 and 2 would leave a byte out; the
       pieces are 1, 2 and 2 aligned ones covering exactly 1..5.  */
    { 0x2001, 5, { { 0x2001, 1 }, { 0x2002, 2 }, { 0x2004, 2 } } },
    { 0x2000, 5, { { 0x2000, 4 }, { 0x2004, 1 } } },
    { 0x2003, 3, { { 0x2003, 1 }, { 0x2004, 2 } } },
    { 0x2000, 8, { { 0x2000, 8 } } },
    { 0x2006, 4, { { 0x2006, 2 }, { 0x2008, 2 } } },
  };
  for (const split_case &c : cases)
    {
      SCOPED_TRACE (c.addr);
      SCOPED_TRACE (c.len);
      ASSERT_EQ (insert (c.addr, c.len), 0);
      std::vector<std::pair<CORE_ADDR, int>> got = pieces ();
      EXPECT_EQ (got, c.want);
      /* The pieces cover the region exactly.  */
      int total = 0;
      for (const auto &p : got)
	{
	  EXPECT_EQ (p.first % p.second, 0u);
	  total += p.second;
	}
      EXPECT_EQ (total, c.len);
      ASSERT_EQ (remove (c.addr, c.len), 0);
      EXPECT_EQ (regs.control, 0u);
    }
}

TEST_F (I386NatTest, RefusedRequestsChangeNothing)
{
  /* Needs 5 pieces: refused by the region check.  */
  EXPECT_FALSE (i386_region_ok_for_watchpoint (nullptr, 0x3001, 14));
  EXPECT_TRUE (i386_region_ok_for_watchpoint (nullptr, 0x3000, 16));
  /* Two registers in use, then a request for three: nothing changes.  */
  ASSERT_EQ (insert (0x4000, 8), 0);
  ASSERT_EQ (insert (0x5000, 8), 0);
  unsigned long control = regs.control;
  int writes = regs.writes;
  EXPECT_NE (insert (0x6001, 5), 0);
  EXPECT_EQ (regs.control, control);
  EXPECT_EQ (regs.writes, writes);
  EXPECT_EQ (pieces ().size (), 2u);
  /* Read-only watchpoints are not supported.  */
  EXPECT_EQ (insert (0x7000, 4, hw_read), 1);
  ASSERT_EQ (remove (0x4000, 8), 0);
  ASSERT_EQ (remove (0x5000, 8), 0);
  EXPECT_EQ (regs.control, 0u);
}

TEST_F (I386NatTest, OnlyDataHitsGiveAnAddress)
{
  ASSERT_EQ (i386_insert_hw_breakpoint_at (0x401000), 0);
  ASSERT_EQ (insert (0x8000, 4, hw_access), 0);
  CORE_ADDR addr = 0;
  /* The execute breakpoint in DR0 hit: no data address.  */
  regs.status = 1;
  EXPECT_FALSE (i386_stopped_data_address (nullptr, &addr));
  /* The watchpoint in DR1 hit.  */
  regs.status = 2;
  EXPECT_TRUE (i386_stopped_data_address (nullptr, &addr));
  EXPECT_EQ (addr, 0x8000u);
  EXPECT_TRUE (i386_stopped_by_watchpoint (nullptr));
  /* Two more fill the four registers; the next one is busy.  */
  for (CORE_ADDR a = 0x402000; a < 0x402002; a++)
    ASSERT_EQ (i386_insert_hw_breakpoint_at (a), 0);
  EXPECT_EQ (i386_insert_hw_breakpoint_at (0x403000), 16);
}

} // namespace
