/* The pieces under the stub's real target on their own: the debug-register
   mirror, the floating-point images, and the breakpoint records with
   their memory shadows.  */
#include "i387-fp.h"
#include "inferiors.h"
#include "mem-break.h"
#include "regcache.h"
#include "server.h"
#include "target.h"
#include "tdesc.h"
#include "x86-dregs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

// Counts a register once when either of its two enable bits, local or global, is set. The pairs
// fill bits 0 to 7, so 0x000d0101 counts as 1: bit 8 and the fields from bit 16 up are ignored.
int
registers_in_use ()
{
  int n = 0;
  for (int i = 0; i < 4; i++)
    if (mirror_control () & (3u << (2 * i)))
      n++;
  return n;
}

// A debug register covers 1, 2, 4 or 8 bytes at an address aligned to that size. Eight bytes at
// 0x1001 split into 1 at 0x1001, 2 at 0x1002, 4 at 0x1004 and 1 at 0x1008: four registers. Sixteen
// bytes there need 1, 2, 4, 8 and 1, one register more than exist, so the whole request must fail
// and leave nothing set.
TEST (StubDebugRegisters, SplitsRegionsIntoAlignedPieces)
{
  struct row
  {
    CORE_ADDR addr;
    int len;
    int registers;
  };
  const row rows[] = {
    { 0x1000, 8, 1 }, { 0x1002, 4, 2 }, { 0x1000, 16, 2 },  { 0x1001, 8, 4 },
    { 0x1003, 1, 1 }, { 0x1004, 4, 1 }, { 0x1001, 16, -1 },
  };
  for (const row &r : rows)
    {
      clear_mirror ();
      int res = insert_hw_watchpoint (hw_write, r.addr, r.len);
      if (r.registers < 0)
	{
	  EXPECT_EQ (res, -1) << r.addr << "," << r.len;
	  EXPECT_EQ (mirror_control (), 0u);
	  EXPECT_FALSE (region_ok_for_hw_watchpoint (r.addr, r.len));
	  continue;
	}
      EXPECT_EQ (res, 0);
      EXPECT_EQ (registers_in_use (), r.registers) << r.addr << "," << r.len;
      EXPECT_TRUE (region_ok_for_hw_watchpoint (r.addr, r.len));
      // Bit 8 is the local exact-match enable. It has to go away with the last watchpoint, or the
      // final comparison with 0 fails.
      EXPECT_NE (mirror_control () & 0x100, 0u);
      EXPECT_EQ (remove_hw_watchpoint (hw_write, r.addr, r.len), 0);
      EXPECT_EQ (mirror_control (), 0u);
    }
}

TEST (StubDebugRegisters, SharesRegistersAndFailsWithoutChange)
{
  clear_mirror ();
  EXPECT_EQ (insert_hw_watchpoint (hw_write, 0x2000, 4), 0);
  EXPECT_EQ (insert_hw_watchpoint (hw_write, 0x2000, 4), 0);
  EXPECT_EQ (registers_in_use (), 1);
  /* Write bits 01, length bits 11 in the first field; local enable.  */
  EXPECT_EQ (mirror_control (), 0x000d0101u);
  EXPECT_EQ (remove_hw_watchpoint (hw_write, 0x2000, 4), 0);
  EXPECT_EQ (registers_in_use (), 1);

  // Three more distinct regions fill the remaining registers, with 0x3000 in register 1, so 0x6000
  // finds no room.
  EXPECT_EQ (insert_hw_watchpoint (hw_access, 0x3000, 8), 0);
  EXPECT_EQ (insert_hw_watchpoint (hw_write, 0x4000, 2), 0);
  EXPECT_EQ (insert_hw_watchpoint (hw_write, 0x5000, 1), 0);
  unsigned control = mirror_control ();
  EXPECT_EQ (insert_hw_watchpoint (hw_write, 0x6000, 1), -1);
  EXPECT_EQ (mirror_control (), control);
  EXPECT_EQ (mirror_address (1), 0x3000u);
  // x86 cannot watch reads alone, so this gives 1, distinct from the -1 of a full set.
  EXPECT_EQ (insert_hw_watchpoint (hw_read, 0x6000, 1), 1);
  EXPECT_EQ (remove_hw_watchpoint (hw_write, 0x7000, 1), -1);

  /* A hit in register 1's status bit names its address.  */
  debug_regs.dr_status_mirror = 0x2;
  CORE_ADDR addr;
  EXPECT_TRUE (hw_stopped_data_address (&addr));
  EXPECT_EQ (addr, 0x3000u);
  debug_regs.dr_status_mirror = 0;
  EXPECT_EQ (dregs_stopped_data_address (), 0u);
  clear_mirror ();
  EXPECT_FALSE (debug_regs_in_use);
}

/* An extended-precision value: the 64-bit significand and the sign and
   exponent.  */
void
put_st (unsigned char *slot, uint64_t significand, unsigned exponent)
{
  // The significand is copied in host byte order, which suits the image on little-endian x86; the
  // exponent is stored low byte first. Bytes past the tenth in a 16-byte slot are left alone.
  memcpy (slot, &significand, 8);
  slot[8] = exponent & 0xff;
  slot[9] = (exponent >> 8) & 0xff;
}

// The full word has two bits a register: 0 valid, 1 zero, 2 special, 3 empty. The abridged byte
// only says in use or not, so the rest is worked out from the contents. Registers 5 to 7 give
// 0xfc00, registers 4, 3 and 2 give 0x200, 0x80 and 0x20, register 1 gives 0x04 and register 0
// nothing: 0xfea4.
TEST (StubFloatImages, RebuildsTheFullTagWord)
{
  unsigned char st[8 * 16] = {};
  put_st (st + 0 * 16, 0x8000000000000000ull, 0x3fff); /* 1.0: valid */
  put_st (st + 1 * 16, 0, 0);			       /* zero */
  put_st (st + 2 * 16, 0xc000000000000000ull, 0x7fff); /* NaN: special */
  put_st (st + 3 * 16, 0x0000000000000001ull, 0);      /* denormal */
  put_st (st + 4 * 16, 0x4000000000000000ull, 0x3fff); /* unnormal */
  /* Top of stack 0: physical register n is ST(n); 5 to 7 empty.  */
  unsigned full = i387_full_tag (0x1f, 0, st);
  EXPECT_EQ (full, 0xfe00u | (2u << 8) | (2u << 6) | (2u << 4) | (1u << 2));
  EXPECT_EQ (i387_abridged_tag (full), 0x1fu);
  /* With the top at 7, physical register 0 is ST(1).  */
  EXPECT_EQ (i387_full_tag (0x01, 7u << 11, st) & 3, 1u);
}

TEST (StubFloatImages, FxsaveImagesRoundTrip)
{
  const target_desc *desc = builtin_description (tdesc_amd64);
  regcache *cache = new_register_cache (desc);
  unsigned char image[512] = {};
  image[0] = 0x7f; /* control word */
  image[1] = 0x03;
  image[4] = 0x01; /* ST(0) in use */
  image[6] = 0x2d; /* opcode 0x72d, upper bits set */
  image[7] = 0xf7;
  image[12] = 0x33; /* instruction selector */
  put_st (image + 32, 0x8000000000000000ull, 0x3fff);
  image[160] = 0xaa;	       /* xmm0 */
  image[160 + 15 * 16] = 0xbb; /* xmm15 */
  image[24] = 0x80;	       /* mxcsr 0x1f80 */
  image[25] = 0x1f;
  i387_fxsave_to_cache (cache, image);

  unsigned v = 0;
  // The opcode has 11 bits: 0x2d from byte 6 and the low three bits of byte 7 make 0x72d. The
  // other bits of 0xf7 must not show.
  fetch_register_value_by_name (cache, "fop", &v);
  EXPECT_EQ (v, 0x72du);
  // Only ST(0) is in use, holding 1.0, and the top is 0, so the lowest pair is 0 and the other
  // seven are 3: 0xfffc.
  fetch_register_value_by_name (cache, "ftag", &v);
  EXPECT_EQ (v, 0xfffcu);
  fetch_register_value_by_name (cache, "fiseg", &v);
  EXPECT_EQ (v, 0x33u);
  fetch_register_value_by_name (cache, "mxcsr", &v);
  EXPECT_EQ (v, 0x1f80u);
  unsigned char xmm[16];
  fetch_register_value_by_name (cache, "xmm15", xmm);
  EXPECT_EQ (xmm[0], 0xbb);

  unsigned char back[512];
  memcpy (back, image, sizeof back);
  // Zeroing the 32-byte header makes the writer supply it again from the cache; the bytes after it
  // stay as copied.
  memset (back, 0, 32);
  // The cached opcode lacks the upper five bits of this byte, so the writer must keep them from
  // the buffer for the images to match.
  back[7] = 0xf7;
  i387_cache_to_fxsave (cache, back);
  EXPECT_EQ (memcmp (back, image, 512), 0);

  /* FSAVE: the full tag word and 10-byte slots.  */
  unsigned char fsave[108] = {};
  i387_cache_to_fsave (cache, fsave);
  EXPECT_EQ (fsave[8] | (fsave[9] << 8), 0xfffc);
  EXPECT_EQ (fsave[18] | ((fsave[19] & 7) << 8), 0x72d);
  // The slots start after a 28-byte header. This is the high byte of ST(0)'s exponent, 0x3f of
  // 0x3fff.
  EXPECT_EQ (fsave[28 + 9], 0x3f);
  regcache *other = new_register_cache (desc);
  i387_fsave_to_cache (other, fsave);
  fetch_register_value_by_name (other, "fop", &v);
  EXPECT_EQ (v, 0x72du);
  free_register_cache (other);
  free_register_cache (cache);
}

TEST (StubFloatImages, XsaveComponentsFollowTheBitmap)
{
  const target_desc *desc = builtin_description (tdesc_amd64_avx);
  regcache *cache = new_register_cache (desc);
  uint64_t saved = xcr0_features;
  xcr0_features = 0x7;
  // The 0x55 fill exposes a stray copy: ymm3h would read 0x55 if its bytes were taken despite the
  // clear bit 2.
  std::vector<unsigned char> image (2688, 0x55);
  uint64_t bv = 0x3;
  memcpy (image.data () + 512, &bv, 8);
  /* The upper halves are absent from the image: they read as zero.  */
  i387_xsave_to_cache (cache, image.data ());
  unsigned char ymm[16];
  fetch_register_value_by_name (cache, "ymm3h", ymm);
  EXPECT_EQ (ymm[0], 0);

  unsigned char value[16] = { 9 };
  // A nonzero upper half has to turn bit 2 on. With 16 bytes a register from byte 576, ymm3h lands
  // at 624, and ymm2h at 608 must become 0 instead of keeping 0x55.
  store_register_value_by_name (cache, "ymm3h", value);
  i387_cache_to_xsave (cache, image.data ());
  memcpy (&bv, image.data () + 512, 8);
  EXPECT_EQ (bv & 0x4, 0x4u);
  EXPECT_EQ (image[576 + 3 * 16], 9);
  EXPECT_EQ (image[576 + 2 * 16], 0);
  xcr0_features = saved;
  free_register_cache (cache);
}

/* A target over a block of memory that plants software breakpoints.  */
std::vector<unsigned char> memory (256);
// Program address 0x1000 is memory[0], so 0x1010 in a test is memory[0x10]; the last valid address
// is 0x10ff.
constexpr CORE_ADDR memory_base = 0x1000;

int
mem_read (CORE_ADDR addr, unsigned char *buf, int len)
{
  // A range partly outside fails whole, before a byte is copied. One byte at 0x10ff passes, two
  // bytes there do not.
  if (addr < memory_base || addr + len > memory_base + memory.size ())
    return -1;
  memcpy (buf, memory.data () + (addr - memory_base), len);
  return 0;
}

int
mem_write (CORE_ADDR addr, const unsigned char *buf, int len)
{
  if (addr < memory_base || addr + len > memory_base + memory.size ())
    return -1;
  memcpy (memory.data () + (addr - memory_base), buf, len);
  return 0;
}

// Swaps the global target and current thread for its own during a test, because the breakpoint
// calls take neither as an argument.
class StubBreakpoints : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    for (size_t i = 0; i < memory.size (); i++)
      memory[i] = (unsigned char) i;
    table = target_ops{};
    table.read_memory = mem_read;
    table.write_memory = mem_write;
    // Types '0' and '2' are accepted. In the hooks below only type 0 touches memory; type 2 just
    // succeeds, so its test exercises the records alone.
    table.accepts_z_type
      = [] (char z) { return z == '0' || z == '2' ? 1 : 0; };
    table.insert_point = [] (int type, CORE_ADDR, int, raw_breakpoint *raw) {
      return type == 0 ? write_breakpoint_instruction (raw) : 0;
    };
    table.remove_point = [] (int type, CORE_ADDR, int, raw_breakpoint *raw) {
      return type == 0 ? restore_breakpoint_bytes (raw) : 0;
    };
    saved_target = the_target;
    the_target = &table;
    static const unsigned char int3 = 0xcc;
    set_breakpoint_instruction (&int3, 1);
    thread = thread_add (thread_id_make (77, 77, 0), nullptr);
    saved_thread = current_thread;
    current_thread = thread;
  }

  void
  TearDown () override
  {
    // The records of process 77 are dropped first, while its thread and the target over the memory
    // block are still installed.
    discard_process_breakpoints (77);
    thread_remove (thread);
    current_thread = saved_thread;
    the_target = saved_target;
  }

  target_ops table;
  target_ops *saved_target;
  thread_info *thread;
  thread_info *saved_thread;
};

TEST_F (StubBreakpoints, ReadsHideAndWritesKeepTheShadow)
{
  int err = 0;
  breakpoint *bp = insert_debugger_breakpoint ('0', 0x1010, 1, &err);
  ASSERT_NE (bp, nullptr);
  EXPECT_EQ (memory[0x10], 0xcc);
  unsigned char buf[4];
  ASSERT_EQ (inferior_memory_read (0x100e, buf, 4), 0);
  EXPECT_EQ (buf[2], 0x10);

  /* A write over it lands in the saved bytes; memory keeps the
     breakpoint until it is removed.  */
  const unsigned char fresh[3] = { 0xa1, 0xa2, 0xa3 };
  // 0xa1 goes straight to memory, but 0xa2 falls on 0x1010 and must go to the saved byte.
  // Otherwise the removal below would undo the debugger's write.
  ASSERT_EQ (inferior_memory_write (0x100f, fresh, 3), 0);
  EXPECT_EQ (memory[0x0f], 0xa1);
  EXPECT_EQ (memory[0x10], 0xcc);
  ASSERT_EQ (inferior_memory_read (0x1010, buf, 1), 0);
  EXPECT_EQ (buf[0], 0xa2);
  EXPECT_EQ (remove_debugger_breakpoint ('0', 0x1010, 1), 0);
  EXPECT_EQ (memory[0x10], 0xa2);
  EXPECT_EQ (remove_debugger_breakpoint ('0', 0x1010, 1), -1);
  EXPECT_EQ (remove_debugger_breakpoint ('1', 0x1010, 1), 1);
}

TEST_F (StubBreakpoints, ANewSizeReplacesTheBreakpoint)
{
  int err = 0;
  ASSERT_NE (insert_debugger_breakpoint ('0', 0x1030, 1, &err), nullptr);
  /* A size the instruction does not have is refused; the program's byte
     is back and the old breakpoint gone.  */
  EXPECT_EQ (insert_debugger_breakpoint ('0', 0x1030, 2, &err), nullptr);
  EXPECT_EQ (memory[0x30], 0x30);
  EXPECT_EQ (find_debugger_breakpoint (0, 0x1030, -1), nullptr);
  breakpoint *bp = insert_debugger_breakpoint ('0', 0x1030, 1, &err);
  ASSERT_NE (bp, nullptr);
  // The saved byte must be the program's 0x30, not a 0xcc left by the first breakpoint and
  // mistaken for program code.
  EXPECT_EQ (bp->raw->old_data[0], 0x30);
  EXPECT_EQ (insert_debugger_breakpoint ('0', 0x1030, 1, &err), bp);
}

TEST_F (StubBreakpoints, LiftsAndRestoresCodeBreakpoints)
{
  int err = 0;
  ASSERT_NE (insert_debugger_breakpoint ('0', 0x1050, 1, &err), nullptr);
  ASSERT_NE (insert_debugger_breakpoint ('0', 0x1060, 1, &err), nullptr);
  // Lifting takes the instruction out of memory but keeps the record, which lets the restore below
  // plant it again.
  lift_breakpoints_at (0x1050);
  EXPECT_EQ (memory[0x50], 0x50);
  EXPECT_EQ (memory[0x60], 0xcc);
  restore_breakpoints_at (0x1050);
  EXPECT_EQ (memory[0x50], 0xcc);
  lift_all_breakpoints ();
  EXPECT_EQ (memory[0x50], 0x50);
  EXPECT_EQ (memory[0x60], 0x60);
  restore_all_breakpoints ();
  EXPECT_EQ (memory[0x60], 0xcc);
  EXPECT_EQ (remove_debugger_breakpoint ('0', 0x1050, 1), 0);
  EXPECT_EQ (remove_debugger_breakpoint ('0', 0x1060, 1), 0);
  EXPECT_EQ (memory[0x50], 0x50);
  EXPECT_EQ (memory[0x60], 0x60);
}

TEST_F (StubBreakpoints, VanishedBreakpointsAreForgotten)
{
  int err = 0;
  ASSERT_NE (insert_debugger_breakpoint ('0', 0x1020, 1, &err), nullptr);
  // Changes the byte behind the breakpoint code's back, as a program that overwrites its code
  // would. The next read finds no 0xcc, so it returns 0x90, not the saved 0x20, and drops the
  // record.
  memory[0x20] = 0x90;
  unsigned char b;
  ASSERT_EQ (inferior_memory_read (0x1020, &b, 1), 0);
  EXPECT_EQ (b, 0x90);
  EXPECT_EQ (find_debugger_breakpoint (0, 0x1020, 1), nullptr);
}

/* Libraries came or went: the breakpoint whose instruction is no longer
   in memory is forgotten, and its removal leaves the new bytes alone.  */
TEST_F (StubBreakpoints, SymbolLookUpForgetsVanishedBreakpoints)
{
  int err = 0;
  ASSERT_NE (insert_debugger_breakpoint ('0', 0x1024, 1, &err), nullptr);
  ASSERT_NE (insert_debugger_breakpoint ('0', 0x1028, 1, &err), nullptr);
  memory[0x24] = 0x90;
  char buf[PBUFSIZ + 1];
  strcpy (buf, "qSymbol::");
  int reply_len = -1;
  answer_query (buf, (int) strlen (buf), &reply_len);
  EXPECT_STREQ (buf, "OK");
  EXPECT_EQ (find_debugger_breakpoint (0, 0x1024, 1), nullptr);
  // With the record gone, removal fails and does not write the saved 0x24 over the new 0x90.
  EXPECT_EQ (remove_debugger_breakpoint ('0', 0x1024, 1), -1);
  EXPECT_EQ (memory[0x24], 0x90);
  /* The one still in memory stays.  */
  EXPECT_NE (find_debugger_breakpoint (0, 0x1028, 1), nullptr);
  EXPECT_EQ (memory[0x28], 0xcc);
}

/* The debugger writes several conditions, and several commands, one
   expression right after the other.  */
TEST_F (StubBreakpoints, BackToBackConditionsAndCommandsAreAllKept)
{
  int err = 0;
  breakpoint *bp = insert_debugger_breakpoint ('0', 0x1044, 1, &err);
  ASSERT_NE (bp, nullptr);
  // Semicolons separate items, X is followed by a length and that many hex bytes, and the digit
  // after cmds: is the persistence flag. New entries go in front, so the commands come out as 05,
  // 04, 03.
  parse_breakpoint_tail (bp, ";X1,01X1,02;cmds:0,X1,03X1,04X1,05");
  ASSERT_EQ (bp->conditions.size (), 2u);
  /* Newest first.  */
  EXPECT_EQ (bp->conditions[0].bytes[0], 0x02);
  EXPECT_EQ (bp->conditions[1].bytes[0], 0x01);
  ASSERT_EQ (bp->commands.size (), 3u);
  EXPECT_EQ (bp->commands[0].expr.bytes[0], 0x05);
  EXPECT_EQ (bp->commands[2].expr.bytes[0], 0x03);
  EXPECT_FALSE (bp->commands[1].persistent);
  /* A bad expression ends its item; the next item is still read.  */
  parse_breakpoint_tail (bp, ";X1,06X1,zz;X1,07;cmds:1,X1,08Xz;X1,09");
  // The old lists are cleared first, so the counts are of this tail alone. 06 is kept and X1,zz
  // ends its item; 07 follows; 08 is kept and Xz ends the commands; 09 is a condition again.
  ASSERT_EQ (bp->conditions.size (), 3u);
  EXPECT_EQ (bp->conditions[0].bytes[0], 0x09);
  EXPECT_EQ (bp->conditions[1].bytes[0], 0x07);
  EXPECT_EQ (bp->conditions[2].bytes[0], 0x06);
  ASSERT_EQ (bp->commands.size (), 1u);
  EXPECT_TRUE (bp->commands[0].persistent);
  EXPECT_EQ (remove_debugger_breakpoint ('0', 0x1044, 1), 0);
}

TEST_F (StubBreakpoints, ConditionsAndCommandsAreReplacedByARepeatedZ)
{
  int err = 0;
  breakpoint *bp = insert_debugger_breakpoint ('2', 0x1040, 4, &err);
  ASSERT_NE (bp, nullptr);
  parse_breakpoint_tail (bp, ";X2,2201;cmds:1,X1,27");
  ASSERT_EQ (bp->conditions.size (), 1u);
  EXPECT_EQ (bp->conditions[0].bytes,
	     (std::vector<unsigned char>{ 0x22, 0x01 }));
  ASSERT_EQ (bp->commands.size (), 1u);
  EXPECT_TRUE (bp->commands[0].persistent);
  EXPECT_TRUE (has_persistent_commands ());

  /* The same watchpoint again returns the same record without a new
     reference: one removal takes it away.  */
  EXPECT_EQ (insert_debugger_breakpoint ('2', 0x1040, 4, &err), bp);
  // This tail has no cmds item, so the earlier command goes, and its persistence with it. X1,zz
  // adds nothing, which leaves 05.
  parse_breakpoint_tail (bp, ";X1,zz;X1,05");
  ASSERT_EQ (bp->conditions.size (), 1u);
  EXPECT_EQ (bp->conditions[0].bytes[0], 0x05);
  EXPECT_FALSE (has_persistent_commands ());
  EXPECT_EQ (remove_debugger_breakpoint ('2', 0x1040, 4), 0);
  EXPECT_EQ (remove_debugger_breakpoint ('2', 0x1040, 4), -1);
}

} // namespace
