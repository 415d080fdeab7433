/* The 32-bit x86 calling convention through a register cache and the
   test target's memory: argument layout and alignment, the hidden
   structure-return pointer, the small-structure convention of
   "struct-convention", and x87 results.  */

#include "test-arch.h"
#include "test-target.h"
#include "i386-tdep.h"
#include "doublest.h"
#include "findvar.h"
#include "keztypes.h"
#include "osabi.h"
#include "regcache.h"
#include "target.h"
#include "value.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Runs the 32-bit x86 call and return code against a register cache filled by hand and a zeroed
// stack page, with no live process. A test supplies registers or memory, lays out a call or asks
// for a returned value, and then inspects the cache and the memory. Arguments and results carry
// ascending byte patterns, so a misplaced or reordered byte shows in the compared word. The
// "struct-convention" setting is global and changes how structures come back, so TearDown puts it
// back to default.
class I386ConventionTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    arch = test_find_arch ("i386", KEZ_OSABI_LINUX);
    ASSERT_NE (arch, nullptr);
    bt = builtin_type (arch);
    test_target::push ();
    // Drops a cache left for this thread by an earlier test before a new one is requested.
    invalidate_regcaches_for_ptid (thread);
    cache = regcache_for_thread_arch_aspace (thread, arch, nullptr);
    std::vector<kez_byte> zero (16, 0);
    // Supplies every core register, so that later reads find a value in the cache. Sixteen zero
    // bytes are enough for the widest of them, the ten-byte x87 registers.
    for (int i = 0; i < I386_NUM_CORE_REGS; i++)
      regcache_raw_supply (cache, i, zero.data ());
    test_target::fill (0xf000, 0x1000);
    // Overwrites the pattern left by fill, so a nonzero byte on the stack was put there by the
    // test or by the code it calls.
    for (CORE_ADDR a = 0xf000; a < 0x10000; a++)
      test_target::get ().memory[a] = 0;
  }
  void
  TearDown () override
  {
    test_command ("set struct-convention default");
    invalidate_regcaches_for_ptid (thread);
    test_target::pop ();
  }

  uint64_t
  raw (int regnum)
  {
    ULONGEST value = 0;
    regcache_raw_read_unsigned (cache, regnum, &value);
    return value;
  }
  // Places the value in the cache only, as if it had just been fetched from the thread.
  void
  supply (int regnum, uint32_t v)
  {
    kez_byte buf[4];
    unsigned_to_bytes (buf, 4, BFD_ENDIAN_LITTLE, v);
    regcache_raw_supply (cache, regnum, buf);
  }
  uint64_t
  memory (CORE_ADDR addr, int len = 4)
  {
    kez_byte buf[8];
    EXPECT_EQ (target_memory_read (addr, buf, len), 0);
    return bytes_to_unsigned (buf, len, BFD_ENDIAN_LITTLE);
  }
  // Byte i of the value is first + i, so an int made with 0x10 reads back as 0x13121110 in
  // little-endian order.
  struct value *
  with_bytes (struct type *type, kez_byte first)
  {
    struct value *value = value_new (type);
    for (unsigned i = 0; i < TYPE_LENGTH (type); i++)
      value_contents_raw_ptr (value)[i] = (kez_byte) (first + i);
    return value;
  }
  struct type *
  record (std::vector<struct type *> fields)
  {
    struct type *t = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
    for (struct type *f : fields)
      composite_type_append_field (t, "f", f);
    return t;
  }
  // Reads a result: buf receives the value and the null last argument means that nothing is stored
  // into the registers.
  enum return_value_convention
  read (struct type *type, kez_byte *buf)
  {
    return i386_returned_value (arch, nullptr, type, cache, buf, nullptr);
  }

  const struct ptid thread = { 63, 63, 0 };
  struct kezarch *arch = nullptr;
  const struct builtin_type *bt = nullptr;
  struct regcache *cache = nullptr;
};

TEST_F (I386ConventionTest, ArgumentsOnTheStack)
{
  struct type *v4sf = vector_type_new (bt->float_type, 4);
  struct value *args[]
    = { with_bytes (bt->int_type, 0x10), with_bytes (v4sf, 0x20),
	with_bytes (bt->char_type, 0x40), with_bytes (bt->short_type, 0x50) };
  CORE_ADDR ret = i386_layout_call_args (arch, nullptr, cache, 0x8048000, 4,
					 args, 0x10000, 1, 0xe000);
  CORE_ADDR esp = raw (I386_ESP_REGNUM);
  // The return address takes the word at esp, and the argument block starts just above it.
  CORE_ADDR first = esp + 4;
  /* 4 (hidden pointer) + 4 (int) -> 16 + 16 (vector) + 4 (char) + 4. */
  EXPECT_EQ (first, (0x10000u - 40) & ~15u);
  EXPECT_EQ (memory (esp), 0x8048000u);
  EXPECT_EQ (memory (first), 0xe000u);
  EXPECT_EQ (memory (first + 4), 0x13121110u);
  EXPECT_EQ (memory (first + 16), 0x23222120u);
  // The last word of the vector, bytes 0x2c to 0x2f, shows that all 16 bytes were stored.
  EXPECT_EQ (memory (first + 28), 0x2f2e2d2cu);
  EXPECT_EQ (memory (first + 32, 1), 0x40u);
  EXPECT_EQ (memory (first + 36, 2), 0x5150u);
  EXPECT_EQ (raw (I386_EBP_REGNUM), esp);
  EXPECT_EQ (ret, esp + 8);

  // A vector inside a structure or an array passes its alignment on to the whole, while long
  // double and double do not ask for 16.
  EXPECT_TRUE (i386_needs_16_alignment (record ({ bt->int_type, v4sf })));
  EXPECT_TRUE (i386_needs_16_alignment (array_type_for_range (v4sf, 0, 1)));
  EXPECT_FALSE (i386_needs_16_alignment (bt->long_double_type));
  EXPECT_FALSE (i386_needs_16_alignment (record ({ bt->double_type })));
}

TEST_F (I386ConventionTest, SmallStructuresFollowTheConvention)
{
  // The value serves two purposes: an address when the structure is in memory, and the low four
  // bytes of the structure when it is in registers.
  supply (I386_EAX_REGNUM, 0xf100);
  supply (I386_EDX_REGNUM, 0x55667788);
  for (CORE_ADDR a = 0xf100; a < 0xf110; a++)
    test_target::get ().memory[a] = (kez_byte) a;

  struct type *s4 = record ({ bt->short_type, bt->short_type });
  struct type *s8 = record ({ bt->int_type, bt->int_type });
  struct type *s3 = record ({ bt->char_type, bt->char_type, bt->char_type });
  kez_byte buf[16] = { 0 };

  /* "default" with the 32-bit default: in memory.  */
  EXPECT_EQ (read (s4, buf), RETURN_VALUE_ABI_RETURNS_ADDRESS);
  EXPECT_EQ (bytes_to_unsigned (buf, 4, BFD_ENDIAN_LITTLE), 0x03020100u);

  test_command ("set struct-convention reg");
  EXPECT_EQ (read (s4, buf), RETURN_VALUE_REGISTER_CONVENTION);
  EXPECT_EQ (bytes_to_unsigned (buf, 4, BFD_ENDIAN_LITTLE), 0xf100u);
  EXPECT_EQ (read (s8, buf), RETURN_VALUE_REGISTER_CONVENTION);
  // EDX supplies the upper four bytes and EAX the lower four.
  EXPECT_EQ (bytes_to_unsigned (buf, 8, BFD_ENDIAN_LITTLE),
	     0x556677880000f100u);
  // Three bytes do not match a register size, so even "reg" leaves this structure in memory.
  EXPECT_EQ (read (s3, buf), RETURN_VALUE_ABI_RETURNS_ADDRESS);

  /* Structures of one floating-point member come back in st0.  */
  kez_byte st0[10];
  long double half = 0.5L;
  // Copies the ten bytes of the x87 format, which relies on the host's long double having that
  // format too. The value 0.5 is exact in all three widths, so the comparison below needs no
  // tolerance.
  memcpy (st0, &half, 10);
  regcache_raw_supply (cache, I386_ST0_REGNUM, st0);
  for (struct type *member :
       { bt->float_type, bt->double_type, bt->long_double_type })
    {
      // Cleared on each pass, so the bytes of the previous member cannot satisfy the check.
      memset (buf, 0, sizeof buf);
      EXPECT_EQ (read (record ({ member }), buf),
		 RETURN_VALUE_REGISTER_CONVENTION);
      long double got = 0;
      if (TYPE_LENGTH (member) == 4)
	got = *(float *) buf;
      else if (TYPE_LENGTH (member) == 8)
	got = *(double *) buf;
      else
	memcpy (&got, buf, 10);
      EXPECT_EQ (got, 0.5L) << TYPE_LENGTH (member);
    }

  test_command ("set struct-convention pcc");
  EXPECT_EQ (read (s4, buf), RETURN_VALUE_ABI_RETURNS_ADDRESS);
  EXPECT_EQ (read (record ({ bt->float_type }), buf),
	     RETURN_VALUE_ABI_RETURNS_ADDRESS);
  /* Large complex numbers are in memory whatever the setting.  */
  EXPECT_EQ (read (bt->double_complex_type, buf),
	     RETURN_VALUE_ABI_RETURNS_ADDRESS);
}

TEST_F (I386ConventionTest, ScalarResults)
{
  supply (I386_EAX_REGNUM, 0x11223344);
  supply (I386_EDX_REGNUM, 0x55667788);
  kez_byte buf[16] = { 0 };
  EXPECT_EQ (read (bt->long_long_type, buf), RETURN_VALUE_REGISTER_CONVENTION);
  EXPECT_EQ (bytes_to_unsigned (buf, 8, BFD_ENDIAN_LITTLE),
	     0x5566778811223344u);
  // A short takes only the low two bytes of EAX: 0x11223344 gives 0x3344.
  read (bt->short_type, buf);
  EXPECT_EQ (bytes_to_unsigned (buf, 2, BFD_ENDIAN_LITTLE), 0x3344u);

  /* Forcing a float result: st0 holds it and is the only value.  */
  float f = 2.25f;
  // Here the read buffer is null and the write buffer is set, so the call stores into the
  // registers.
  i386_returned_value (arch, nullptr, bt->float_type, cache, nullptr,
		       (const kez_byte *) &f);
  kez_byte st0[16];
  regcache_raw_read (cache, I386_ST0_REGNUM, st0);
  long double got = 0;
  memcpy (&got, st0, 10);
  EXPECT_EQ (got, 2.25L);
  // Bits 11 to 13 of the status word hold the stack top. With 7 there, st0 is physical register 7,
  // whose tag is the top two bits of the tag word: 00 for valid, and 11 for each of the seven
  // empty ones, which gives 0x3fff.
  EXPECT_EQ ((raw (I386_ST0_REGNUM + 9) >> 11) & 7, 7u);
  EXPECT_EQ (raw (I386_ST0_REGNUM + 10), 0x3fffu);

  const kez_byte out[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
  i386_returned_value (arch, nullptr, bt->long_long_type, cache, nullptr, out);
  // Bytes 1 to 4 go to EAX and 5 to 8 to EDX, the reverse of the read at the start of this test.
  EXPECT_EQ (raw (I386_EAX_REGNUM), 0x04030201u);
  EXPECT_EQ (raw (I386_EDX_REGNUM), 0x08070605u);
}

} // namespace
