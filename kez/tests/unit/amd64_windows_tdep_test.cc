/* The x86-64 architecture of 64-bit Windows programs: vectors built from
   the built-in and richer descriptions, register numbers, names and types,
   DWARF numbers, pseudo-registers through a register cache, the Windows
   x64 calling convention, prologue analysis over assembled prologues, and
   unwinding, frame bases and the small methods over a PE program made by
   the cross compiler.  */

#include "test-arch.h"
#include "test-target.h"
#include "amd64-tdep.h"
#include "cleanups.h"
#include "doublest.h"
#include "i386-tdep.h"
#include "frame-base.h"
#include "inferior.h"
#include "kez_bfd.h"
#include "keztypes.h"
#include "kezarch-defaults.h"
#include "minsyms.h"
#include "objfiles.h"
#include "regcache.h"
#include "symfile.h"
#include "target-descriptions.h"
#include "target.h"
#include "utils.h"
#include "value.h"
#include "common/thread-identity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

struct kezarch *
amd64_arch (const struct target_desc *desc = nullptr)
{
  return test_find_arch ("i386:x86-64", KEZ_OSABI_CYGWIN, desc);
}

/* Descriptions made once: an architecture keeps its description.  */
const struct target_desc *
avx_desc (void)
{
  static const struct target_desc *desc
    = x86_desc_create (1, X86_FEATURES_AVX);
  return desc;
}

const struct target_desc *
full_desc (void)
{
  static const struct target_desc *desc
    = x86_desc_create (1, X86_FEATURES_AVX512);
  return desc;
}

std::string
file_text (const char *path)
{
  std::ifstream in (path);
  std::stringstream text;
  text << in.rdbuf ();
  return text.str ();
}

class Amd64Test : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    plain = amd64_arch ();
    ASSERT_NE (plain, nullptr);
  }

  struct kezarch *plain = nullptr;
};

/* ------------------------------------------------------------------ */
/* Building and the register model.  */

TEST_F (Amd64Test, BuiltInDescriptionGivesThe64BitLayout)
{
  struct i386_tdep *tdep = i386_tdep_of (plain);
  EXPECT_EQ (tdep->description, x86_desc_amd64);
  EXPECT_STREQ (kezarch_bfd_arch_info (plain)->printable_name, "i386:x86-64");
  EXPECT_EQ (kezarch_num_regs (plain), 151);
  EXPECT_EQ (kezarch_num_pseudo_regs (plain), 52);
  EXPECT_EQ (tdep->st0_regnum, 24);
  EXPECT_EQ (tdep->num_xmm_regs, 16);
  EXPECT_EQ (tdep->byte_reg_first, 151);
  EXPECT_EQ (tdep->word_reg_first, 171);
  EXPECT_EQ (tdep->dword_reg_first, 187);
  EXPECT_EQ (tdep->ymm_first, -1);
  EXPECT_EQ (tdep->zmm_first, -1);
  EXPECT_EQ (tdep->mmx_first, -1);
  EXPECT_EQ (tdep->bound_first, -1);
  EXPECT_EQ (tdep->xsave_mask, 0x3u);

  EXPECT_EQ (kezarch_sp_regnum (plain), 7);
  EXPECT_EQ (kezarch_pc_regnum (plain), 16);
  EXPECT_EQ (kezarch_ps_regnum (plain), 17);
  EXPECT_EQ (kezarch_fp0_regnum (plain), 24);

  struct row
  {
    int regnum;
    const char *name;
    unsigned length;
  };
  const row rows[] = {
    { 0, "rax", 8 },
    { 1, "rbx", 8 },
    { 7, "rsp", 8 },
    { 15, "r15", 8 },
    { 16, "rip", 8 },
    { 17, "eflags", 4 },
    { 23, "gs", 4 },
    { 24, "st0", 10 },
    { 32, "fctrl", 4 },
    { 39, "fop", 4 },
    { 40, "xmm0", 16 },
    { 55, "xmm15", 16 },
    { 56, "mxcsr", 4 },
    /* Numbers of features the description lacks have no name.  */
    { 57, "", 0 },
    { 150, "", 0 },
    { 151, "al", 1 },
    { 152, "bl", 1 },
    { 155, "sil", 1 },
    { 158, "spl", 1 },
    { 166, "r15l", 1 },
    { 167, "ah", 1 },
    { 170, "dh", 1 },
    { 171, "ax", 2 },
    { 177, "bp", 2 },
    /* The low 16 bits of rsp have no name.  */
    { 178, "", 2 },
    { 179, "r8w", 2 },
    { 186, "r15w", 2 },
    { 187, "eax", 4 },
    { 194, "esp", 4 },
    { 202, "r15d", 4 },
  };
  for (const row &r : rows)
    {
      EXPECT_STREQ (kezarch_register_name (plain, r.regnum), r.name)
	<< r.regnum;
      EXPECT_EQ (TYPE_LENGTH (register_type (plain, r.regnum)), r.length)
	<< r.regnum;
    }
  /* "sp" is no register name on x86-64.  */
  for (int i = 0; i < 203; i++)
    EXPECT_STRNE (kezarch_register_name (plain, i), "sp") << i;
  EXPECT_EQ (TYPE_CODE (register_type (plain, 16)), TYPE_CODE_PTR);
  EXPECT_EQ (TYPE_CODE (register_type (plain, 6)), TYPE_CODE_PTR);
}

TEST_F (Amd64Test, WindowsTypeSizesAndSmallMethods)
{
  EXPECT_EQ (kezarch_ptr_bit (plain), 64);
  /* LLP64: long stays 32 bits.  */
  EXPECT_EQ (kezarch_long_bit (plain), 32);
  EXPECT_EQ (kezarch_long_long_bit (plain), 64);
  EXPECT_EQ (kezarch_int_bit (plain), 32);
  EXPECT_EQ (kezarch_long_double_bit (plain), 128);
  EXPECT_EQ (kezarch_long_double_format (plain), floatformats_i387_ext);
  EXPECT_EQ (kezarch_frame_red_zone_size (plain), 128);
  EXPECT_EQ (kezarch_frame_align (plain, 0x7fff1237), 0x7fff1230u);
  EXPECT_EQ (kezarch_frame_align (plain, 0x7fff1230), 0x7fff1230u);
  EXPECT_STREQ (kezarch_auto_wide_charset (plain), "UTF-16");
  EXPECT_TRUE (kezarch_has_dos_based_file_system (plain));
  EXPECT_EQ (i386_tdep_of (plain)->jmpbuf_pc_offset, -1);
  EXPECT_EQ (kezarch_dwarf2_reg_to_regnum (plain, 16), 16);
  EXPECT_EQ (kezarch_stab_reg_to_regnum (plain, 1), 3);

  /* The 32-bit vector of the same OS/ABI is untouched.  */
  struct kezarch *i386 = test_find_arch ("i386", KEZ_OSABI_CYGWIN);
  ASSERT_NE (i386, nullptr);
  EXPECT_NE (i386, plain);
  EXPECT_EQ (kezarch_ptr_bit (i386), 32);
  EXPECT_EQ (kezarch_num_regs (i386), 71);
  EXPECT_STREQ (kezarch_register_name (i386, 0), "eax");
}

TEST_F (Amd64Test, RicherDescriptionsAddVectorAndBoundRegisters)
{
  struct kezarch *avx = amd64_arch (avx_desc ());
  ASSERT_NE (avx, nullptr);
  EXPECT_EQ (kezarch_num_pseudo_regs (avx), 68);
  EXPECT_EQ (i386_tdep_of (avx)->ymm_first, 203);
  EXPECT_EQ (i386_tdep_of (avx)->xsave_mask, 0x7u);

  struct kezarch *full = amd64_arch (full_desc ());
  ASSERT_NE (full, nullptr);
  struct i386_tdep *tdep = i386_tdep_of (full);
  EXPECT_EQ (tdep->xsave_mask, 0xffu);
  EXPECT_EQ (kezarch_num_pseudo_regs (full), 120);
  EXPECT_EQ (tdep->ymm_first, 203);
  EXPECT_EQ (tdep->ymm_hi16_first, 219);
  EXPECT_EQ (tdep->zmm_first, 235);
  EXPECT_EQ (tdep->mmx_first, -1);
  EXPECT_EQ (tdep->bound_first, 267);

  struct row
  {
    struct kezarch *arch;
    int regnum;
    const char *name;
    unsigned length;
  };
  const row rows[] = {
    { avx, 57, "", 16 }, /* ymm0h, seen through ymm0 */
    { avx, 203, "ymm0", 32 },	  { avx, 218, "ymm15", 32 },
    { full, 73, "bnd0raw", 16 },  { full, 77, "bndcfgu", 8 },
    { full, 78, "bndstatus", 8 }, { full, 79, "xmm16", 16 },
    { full, 94, "xmm31", 16 },	  { full, 95, "", 16 },
    { full, 111, "k0", 8 },	  { full, 118, "k7", 8 },
    { full, 119, "", 32 },	  { full, 150, "", 32 },
    { full, 219, "ymm16", 32 },	  { full, 234, "ymm31", 32 },
    { full, 235, "zmm0", 64 },	  { full, 266, "zmm31", 64 },
    { full, 267, "bnd0", 16 },	  { full, 270, "bnd3", 16 },
  };
  for (const row &r : rows)
    {
      EXPECT_STREQ (kezarch_register_name (r.arch, r.regnum), r.name)
	<< r.regnum;
      EXPECT_EQ (TYPE_LENGTH (register_type (r.arch, r.regnum)), r.length)
	<< r.regnum;
    }
}

TEST_F (Amd64Test, DwarfRegisterNumbers)
{
  struct row
  {
    int dwarf;
    int regnum;
  };
  const row rows[] = {
    { 0, 0 },	{ 1, 3 },   { 2, 2 },	{ 3, 1 },   { 4, 4 },
    { 5, 5 },	{ 6, 6 },   { 7, 7 },	{ 8, 8 },   { 15, 15 },
    { 16, 16 }, { 17, 40 }, { 32, 55 }, { 33, 24 }, { 40, 31 },
    { 49, 17 }, { 50, 21 }, { 51, 18 }, { 52, 19 }, { 53, 20 },
    { 54, 22 }, { 55, 23 }, { 64, 56 }, { 65, 32 }, { 66, 33 },
  };
  for (const row &r : rows)
    EXPECT_EQ (amd64_dwarf_to_regnum (plain, r.dwarf), r.regnum) << r.dwarf;
  EXPECT_EQ (test_stderr_take (), "");

  for (int unmapped : { 41, 48, 56, 63, 67, 200 })
    {
      EXPECT_EQ (amd64_dwarf_to_regnum (plain, unmapped), -1) << unmapped;
      /* The warning may start with a newline that ends pending output.  */
      std::string text = test_stderr_take ();
      EXPECT_EQ (text.substr (text.find_first_not_of ('\n')),
		 "warning: Unmapped DWARF Register #"
		   + std::to_string (unmapped) + " encountered.\n");
    }

  /* With AVX, vector locations name the YMM pseudo-registers.  */
  struct kezarch *avx = amd64_arch (avx_desc ());
  EXPECT_EQ (amd64_dwarf_to_regnum (avx, 17), 203);
  EXPECT_EQ (amd64_dwarf_to_regnum (avx, 32), 218);
  EXPECT_EQ (amd64_dwarf_to_regnum (avx, 33), 24);
}

/* ------------------------------------------------------------------ */
/* Pseudo-registers through a register cache.  */

class Amd64RegcacheTest : public Amd64Test
{
protected:
  void
  SetUp () override
  {
    Amd64Test::SetUp ();
    arch = amd64_arch (full_desc ());
    test_target::push ();
    cache = regcache_for_thread_arch_aspace (thread, arch, nullptr);
  }
  void
  TearDown () override
  {
    invalidate_regcaches_for_ptid (thread);
    test_target::pop ();
  }

  void
  supply (int regnum, uint64_t value)
  {
    kez_byte buf[8];
    unsigned_to_bytes (buf, 8, BFD_ENDIAN_LITTLE, value);
    regcache_raw_supply (cache, regnum, buf);
  }
  uint64_t
  raw (int regnum)
  {
    ULONGEST value = 0;
    regcache_raw_read_unsigned (cache, regnum, &value);
    return value;
  }
  uint64_t
  read (int regnum)
  {
    struct value *v = amd64_pseudo_reg_read (arch, cache, regnum);
    EXPECT_EQ (value_lval_const (v), lval_register);
    EXPECT_EQ (*value_regnum_ref (v), regnum);
    return bytes_to_unsigned (value_contents_raw_ptr (v),
			      TYPE_LENGTH (value_type (v)), BFD_ENDIAN_LITTLE);
  }
  void
  write (int regnum, uint64_t value)
  {
    kez_byte buf[8];
    unsigned_to_bytes (buf, 8, BFD_ENDIAN_LITTLE, value);
    amd64_pseudo_reg_write (arch, cache, regnum, buf);
  }

  const struct ptid thread = { 61, 61, 0 };
  struct kezarch *arch = nullptr;
  struct regcache *cache = nullptr;
};

TEST_F (Amd64RegcacheTest, ByteWordAndDwordViewsOfTheGeneralRegisters)
{
  supply (AMD64_RAX_REGNUM, 0x1122334455667788);
  supply (AMD64_RBX_REGNUM, 0xa1a2a3a4a5a6a7a8);
  supply (AMD64_RSI_REGNUM, 0x00000000000000c5);
  supply (AMD64_R8_REGNUM, 0x0f0e0d0c0b0a0908);
  supply (AMD64_R9_REGNUM, 0xffffffffffffffff);
  supply (AMD64_RSP_REGNUM, 0x00007ffffffe0000);

  struct row
  {
    int regnum;
    uint64_t value;
  };
  const row reads[] = {
    { 151, 0x88 },	 /* al */
    { 167, 0x77 },	 /* ah: bits 8 to 15 of rax */
    { 152, 0xa8 },	 /* bl */
    { 168, 0xa7 },	 /* bh */
    { 155, 0xc5 },	 /* sil */
    { 159, 0x08 },	 /* r8l */
    { 171, 0x7788 },	 /* ax */
    { 179, 0x0908 },	 /* r8w */
    { 187, 0x55667788 }, /* eax */
    { 195, 0x0b0a0908 }, /* r8d */
    { 194, 0xfffe0000 }, /* esp */
  };
  for (const row &r : reads)
    EXPECT_EQ (read (r.regnum), r.value) << r.regnum;

  struct change
  {
    int regnum;
    uint64_t value;
    int raw;
    uint64_t after;
  };
  const change writes[] = {
    /* Writing ah leaves the other 56 bits of rax.  */
    { 167, 0x99, AMD64_RAX_REGNUM, 0x1122334455669988 },
    { 151, 0x01, AMD64_RAX_REGNUM, 0x1122334455669901 },
    /* Writing eax changes the low 32 bits only.  */
    { 187, 0xdeadbeef, AMD64_RAX_REGNUM, 0x11223344deadbeef },
    { 196, 0x12345678, AMD64_R9_REGNUM, 0xffffffff12345678 },
    { 159, 0x77, AMD64_R8_REGNUM, 0x0f0e0d0c0b0a0977 },
    /* The nameless word register of rsp is reachable by number.  */
    { 178, 0xabcd, AMD64_RSP_REGNUM, 0x00007ffffffeabcd },
  };
  for (const change &c : writes)
    {
      write (c.regnum, c.value);
      EXPECT_EQ (raw (c.raw), c.after) << c.regnum;
    }
}

TEST_F (Amd64RegcacheTest, UnavailableRawRegistersAndWideViews)
{
  /* rdx was never supplied.  */
  for (int regnum : { 154, 170, 190 })
    {
      struct value *v = amd64_pseudo_reg_read (arch, cache, regnum);
      EXPECT_FALSE (value_bytes_available (v, 0, TYPE_LENGTH (value_type (v))))
	<< regnum;
    }

  std::vector<kez_byte> xmm (16, 0x11), ymmh (16, 0x22);
  regcache_raw_supply (cache, AMD64_XMM0_REGNUM + 3, xmm.data ());
  regcache_raw_supply (cache, AMD64_YMM0H_REGNUM + 3, ymmh.data ());
  struct value *ymm3 = amd64_pseudo_reg_read (arch, cache, 206);
  EXPECT_EQ (value_contents_raw_ptr (ymm3)[15], 0x11);
  EXPECT_EQ (value_contents_raw_ptr (ymm3)[16], 0x22);
  EXPECT_TRUE (value_fully_available (ymm3));
}

/* ------------------------------------------------------------------ */
/* The Windows x64 calling convention.  */

class Amd64CallTest : public Amd64RegcacheTest
{
protected:
  void
  SetUp () override
  {
    Amd64RegcacheTest::SetUp ();
    arch = plain;
    invalidate_regcaches_for_ptid (thread);
    cache = regcache_for_thread_arch_aspace (thread, arch, nullptr);
    for (int i = 0; i < 24; i++)
      supply (i, 0);
    std::vector<kez_byte> zero (16, 0);
    for (int i = 0; i < 16; i++)
      regcache_raw_supply (cache, AMD64_XMM0_REGNUM + i, zero.data ());
    test_target::fill (0xf000, 0x1000);
    for (CORE_ADDR a = 0xf000; a < 0x10000; a++)
      test_target::get ().memory[a] = 0;
  }

  struct value *
  integer (uint64_t v, struct type *type = nullptr)
  {
    if (type == nullptr)
      type = builtin_type (arch)->int_type;
    struct value *value = value_new (type);
    unsigned_to_bytes (value_contents_raw_ptr (value), TYPE_LENGTH (type),
		       BFD_ENDIAN_LITTLE, v);
    return value;
  }
  struct value *
  with_bytes (struct type *type, kez_byte first)
  {
    struct value *value = value_new (type);
    for (unsigned i = 0; i < TYPE_LENGTH (type); i++)
      value_contents_raw_ptr (value)[i] = (kez_byte) (first + i);
    return value;
  }
  struct type *
  record (int length)
  {
    struct type *t = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
    for (int i = 0; i < length; i++)
      composite_type_append_field (t, "c", builtin_type (arch)->char_type);
    return t;
  }
  uint64_t
  memory (CORE_ADDR addr, int len = 8)
  {
    kez_byte buf[8];
    EXPECT_EQ (target_memory_read (addr, buf, len), 0);
    return bytes_to_unsigned (buf, len, BFD_ENDIAN_LITTLE);
  }
};

TEST_F (Amd64CallTest, IntegerArgumentsFillFourRegistersThenTheStack)
{
  struct value *args[]
    = { integer (1), integer (2), integer (3), integer (4), integer (5) };
  CORE_ADDR ret = amd64_windows_dummy_call (arch, nullptr, cache, 0x401000, 5,
					    args, 0x10000, 0, 0);
  EXPECT_EQ (raw (AMD64_RCX_REGNUM), 1u);
  EXPECT_EQ (raw (AMD64_RDX_REGNUM), 2u);
  EXPECT_EQ (raw (AMD64_R8_REGNUM), 3u);
  EXPECT_EQ (raw (AMD64_R9_REGNUM), 4u);
  CORE_ADDR rsp = raw (AMD64_RSP_REGNUM);
  EXPECT_EQ (rsp, 0xffc8u);
  EXPECT_EQ (raw (AMD64_RBP_REGNUM), rsp);
  /* The fifth above the return address and the 32-byte shadow space.  */
  EXPECT_EQ (memory (rsp + 40, 4), 5u);
  EXPECT_EQ (memory (rsp), 0x401000u);
  EXPECT_EQ (ret, rsp + 16);

  /* The dummy frame's identity is the value the call returned.  */
  struct frame_id id = {};
  test_run_caught ([&] () {
    set_target_kezarch (arch);
    inferior_ptid = thread;
    regcache_raw_supply (current_thread_regcache (), AMD64_RIP_REGNUM,
			 std::vector<kez_byte> (8, 0).data ());
    kez_byte buf[8];
    unsigned_to_bytes (buf, 8, BFD_ENDIAN_LITTLE, rsp);
    regcache_raw_supply (current_thread_regcache (), AMD64_RBP_REGNUM, buf);
    regcache_raw_supply (current_thread_regcache (), AMD64_RSP_REGNUM, buf);
    reinit_frame_cache ();
    id = amd64_dummy_frame_id (arch, frame_current ());
  });
  EXPECT_EQ (id.stack_addr, ret);
  reinit_frame_cache ();
  inferior_ptid = null_ptid;
}

TEST_F (Amd64CallTest, StructReturnTakesTheFirstRegister)
{
  struct value *args[]
    = { integer (1), integer (2), integer (3), integer (4) };
  amd64_windows_dummy_call (arch, nullptr, cache, 0x401000, 4, args, 0x10000,
			    1, 0x5000);
  EXPECT_EQ (raw (AMD64_RCX_REGNUM), 0x5000u);
  EXPECT_EQ (raw (AMD64_RDX_REGNUM), 1u);
  EXPECT_EQ (raw (AMD64_R8_REGNUM), 2u);
  EXPECT_EQ (raw (AMD64_R9_REGNUM), 3u);
  EXPECT_EQ (memory (raw (AMD64_RSP_REGNUM) + 40, 4), 4u);
}

TEST_F (Amd64CallTest, FloatingAndLargeArguments)
{
  struct type *dbl = builtin_type (arch)->double_type;
  struct value *d = value_new (dbl);
  double v = 2.5;
  memcpy (value_contents_raw_ptr (d), &v, 8);
  struct type *s12 = record (12);
  struct value *args[] = { integer (7), d, with_bytes (s12, 0x40) };
  amd64_windows_dummy_call (arch, nullptr, cache, 0x401000, 3, args, 0x10000,
			    0, 0);
  EXPECT_EQ (raw (AMD64_RCX_REGNUM), 7u);
  /* A double in position 2 goes to xmm1 and to rdx.  */
  uint64_t bits;
  memcpy (&bits, &v, 8);
  EXPECT_EQ (raw (AMD64_RDX_REGNUM), bits);
  kez_byte xmm1[16];
  regcache_raw_read (cache, AMD64_XMM0_REGNUM + 1, xmm1);
  EXPECT_EQ (bytes_to_unsigned (xmm1, 8, BFD_ENDIAN_LITTLE), bits);
  EXPECT_EQ (bytes_to_unsigned (xmm1 + 8, 8, BFD_ENDIAN_LITTLE), 0u);
  /* A 12-byte struct is copied to the stack and passed by address.  */
  CORE_ADDR copy = raw (AMD64_R8_REGNUM);
  EXPECT_EQ (copy, 0xfff0u);
  EXPECT_EQ (memory (copy, 1), 0x40u);
  EXPECT_EQ (memory (copy + 11, 1), 0x4bu);
  EXPECT_EQ (raw (AMD64_RSP_REGNUM), 0xfff0u - 40);
}

TEST_F (Amd64CallTest, ReturnValuesComeFromXmm0RaxOrMemory)
{
  const struct builtin_type *bt = builtin_type (arch);
  kez_byte xmm0[16] = { 0 };
  float f = 1.5f;
  memcpy (xmm0, &f, 4);
  regcache_raw_supply (cache, AMD64_XMM0_REGNUM, xmm0);
  supply (AMD64_RAX_REGNUM, 0x000000000000f000);
  for (CORE_ADDR a = 0xf000; a < 0xf010; a++)
    test_target::get ().memory[a] = (kez_byte) (a & 0xff);

  kez_byte buf[16] = { 0 };
  EXPECT_EQ (amd64_windows_return_location (arch, nullptr, bt->float_type,
					    cache, buf, nullptr),
	     RETURN_VALUE_REGISTER_CONVENTION);
  float got;
  memcpy (&got, buf, 4);
  EXPECT_EQ (got, 1.5f);

  memset (buf, 0, sizeof buf);
  EXPECT_EQ (amd64_windows_return_location (arch, nullptr, record (2), cache,
					    buf, nullptr),
	     RETURN_VALUE_REGISTER_CONVENTION);
  EXPECT_EQ (buf[0], 0x00);
  EXPECT_EQ (buf[1], 0xf0);

  /* 3 and 16 bytes are returned in memory at the address in rax.  */
  for (int len : { 3, 16 })
    {
      memset (buf, 0, sizeof buf);
      EXPECT_EQ (amd64_windows_return_location (arch, nullptr, record (len),
						cache, buf, nullptr),
		 RETURN_VALUE_ABI_RETURNS_ADDRESS)
	<< len;
      EXPECT_EQ (buf[len - 1], len - 1) << len;
    }
  /* 16-byte floating-point values too, as the compiler returns them
     (through the hidden pointer, address back in rax); a 16-byte vector
     comes back whole in xmm0.  */
  struct type *f128
    = arch_float_type (arch, 128, "__float128", floatformats_ieee_quad);
  for (struct type *t : { bt->long_double_type, f128 })
    {
      memset (buf, 0, sizeof buf);
      EXPECT_EQ (
	amd64_windows_return_location (arch, nullptr, t, cache, buf, nullptr),
	RETURN_VALUE_ABI_RETURNS_ADDRESS)
	<< TYPE_NAME (t);
      EXPECT_EQ (buf[15], 15) << TYPE_NAME (t);
    }
  memset (buf, 0, sizeof buf);
  EXPECT_EQ (
    amd64_windows_return_location (
      arch, nullptr, vector_type_new (bt->float_type, 4), cache, buf, nullptr),
    RETURN_VALUE_REGISTER_CONVENTION);
  EXPECT_EQ (memcmp (buf, xmm0, 16), 0);

  const kez_byte out[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
  amd64_windows_return_location (arch, nullptr, bt->int_type, cache, nullptr,
				 out);
  EXPECT_EQ (raw (AMD64_RAX_REGNUM), 0x04030201u);
  amd64_windows_return_location (arch, nullptr, bt->double_type, cache,
				 nullptr, out);
  regcache_raw_read (cache, AMD64_XMM0_REGNUM, xmm0);
  EXPECT_EQ (bytes_to_unsigned (xmm0, 8, BFD_ENDIAN_LITTLE),
	     0x0807060504030201u);
}

/* ------------------------------------------------------------------ */
/* Prologue analysis over assembled prologues.  */

/* objdump's listing of an object: for each function, the addresses of
   its instructions followed by the address after the last one.  */
std::map<std::string, std::vector<CORE_ADDR>>
function_listing (const std::string &dump)
{
  std::map<std::string, std::vector<CORE_ADDR>> functions;
  std::istringstream in (dump);
  std::string line;
  static const std::regex label ("^([0-9a-f]+) <([^>]+)>:$");
  static const std::regex insn ("^ *([0-9a-f]+):\t(([0-9a-f]{2} )+)");
  std::vector<CORE_ADDR> *current = nullptr;
  std::smatch m;
  while (std::getline (in, line))
    {
      if (std::regex_search (line, m, label))
	current = &functions[m[2]];
      else if (current != nullptr && std::regex_search (line, m, insn))
	{
	  CORE_ADDR addr = std::stoull (m[1], nullptr, 16);
	  size_t len = m[2].str ().size () / 3;
	  if (!current->empty () && current->back () == addr)
	    current->back () = addr;
	  else
	    current->push_back (addr);
	  current->push_back (addr + len);
	}
    }
  return functions;
}

TEST_F (Amd64Test, PrologueAnalysisOfKnownPrologues)
{
  const CORE_ADDR base = 0x401000;
  std::string bin = file_text (AMD64_PROLOGUES_BIN);
  ASSERT_FALSE (bin.empty ());
  auto functions = function_listing (file_text (AMD64_PROLOGUES_DUMP));
  ASSERT_EQ (functions.size (), 11u);

  test_target::push ();
  for (size_t i = 0; i < bin.size (); i++)
    test_target::get ().memory[base + i] = (kez_byte) bin[i];

  struct row
  {
    const char *function;
    /* The analysis stops at instruction CURRENT (an index into the
       function's instructions); its result is instruction RESULT.  */
    int current, result;
    int frameless;
    int64_t sp_to_base, rbp_slot;
    int realign_reg;
  };
  const row rows[] = {
    { "p_frame", 0, 0, 1, -8, -1, -1 },
    { "p_frame", 1, 1, 1, 0, 0, -1 },
    { "p_frame", 2, 2, 0, 0, 0, -1 },
    { "p_frame", 4, 2, 0, 0, 0, -1 },
    { "p_frame_load", 3, 2, 0, 0, 0, -1 },
    /* Nothing may come between push %rbp and mov %rsp,%rbp: an
       instruction there ends the analysis after the push.  */
    { "p_frame_scheduled", 3, 1, 1, 0, 0, -1 },
    { "p_push_only", 2, 1, 1, 0, 0, -1 },
    { "p_none", 1, 0, 1, -8, -1, -1 },
    { "p_realign_lea", 1, 1, 1, -8, -1, -1 },
    { "p_realign_lea", 2, 2, 1, -8, -1, AMD64_R10_REGNUM },
    { "p_realign_lea", 5, 5, 0, 0, 0, AMD64_R10_REGNUM },
    { "p_realign_push", 6, 6, 0, 0, 0, AMD64_RDI_REGNUM },
    { "p_realign_push", 2, 2, 1, -8, -1, -1 },
    { "p_realign_r10_push", 5, 5, 1, 0, 0, AMD64_R10_REGNUM },
    { "p_realign_imm32", 4, 3, 1, -8, -1, AMD64_RCX_REGNUM },
    /* Neither rsp nor rbp can carry the incoming stack pointer.  */
    { "p_realign_rbp", 3, 0, 1, -8, -1, -1 },
    /* The push and the lea name different registers.  */
    { "p_realign_mismatch", 4, 0, 1, -8, -1, -1 },
  };
  for (const row &r : rows)
    {
      const std::vector<CORE_ADDR> &insns = functions.at (r.function);
      struct amd64_prologue_cache cache;
      amd64_prologue_cache_init (&cache);
      CORE_ADDR result = amd64_scan_prologue (plain, base + insns[0],
					      base + insns[r.current], &cache);
      std::string where = std::string (r.function) + " stopped at "
			  + std::to_string (r.current);
      EXPECT_EQ (result, base + insns[r.result]) << where;
      EXPECT_EQ (cache.frameless, r.frameless) << where;
      EXPECT_EQ (cache.sp_to_base, r.sp_to_base) << where;
      EXPECT_EQ (cache.save_slots[AMD64_RBP_REGNUM], r.rbp_slot) << where;
      EXPECT_EQ (cache.realign_reg, r.realign_reg) << where;
    }

  /* Code that cannot be read ends the analysis with a memory error.  */
  struct amd64_prologue_cache cache;
  amd64_prologue_cache_init (&cache);
  struct exception_record rec = test_run_caught (
    [&] () { amd64_scan_prologue (plain, 0x900000, 0x900010, &cache); });
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  test_target::pop ();
}

/* ------------------------------------------------------------------ */
/* A 64-bit Windows program: unwind data, unwinding and frame bases.  */

/* The addresses of the fixture's symbols, as its reader saw them.  */
std::map<std::string, CORE_ADDR> &
pe_symbols (void)
{
  static std::map<std::string, CORE_ADDR> symbols;
  return symbols;
}

/* A reader of PE images for the tests: their sections and their COFF
   symbols as minimal symbols.  */
void
pe_read (struct objfile *objfile, int)
{
  struct bfd *abfd = objfile->obfd;
  long size = bfd_get_symtab_upper_bound (abfd);
  ASSERT_GT (size, 0);
  std::vector<asymbol *> symbols (size / sizeof (asymbol *) + 1);
  long count = bfd_canonicalize_symtab (abfd, symbols.data ());
  minsym_collection_open ();
  struct cleanup *back = minsym_collection_discard_cleanup ();
  for (long i = 0; i < count; i++)
    {
      asymbol *sym = symbols[i];
      if (sym->section == nullptr || bfd_is_abs_section (sym->section)
	  || bfd_is_und_section (sym->section)
	  || (sym->flags & (BSF_SECTION_SYM | BSF_FILE)) != 0)
	continue;
      CORE_ADDR addr = bfd_asymbol_value (sym);
      pe_symbols ()[sym->name] = addr;
      /* Labels inside functions are no functions.  */
      if (strncmp (sym->name, "at_", 3) == 0)
	continue;
      int text = (sym->section->flags & SEC_CODE) != 0;
      minsym_record (sym->name, addr, text ? MINSYM_TEXT : MINSYM_DATA,
		     sym->section->index, objfile);
    }
  minsym_install (objfile);
  cleanup_run_to (back);
}

void
pe_nothing (struct objfile *)
{
}

const struct sym_fns pe_test_fns = {
  pe_nothing, pe_nothing, pe_read,
  nullptr,    pe_nothing, symfile_offsets_default,
  nullptr,    nullptr,	  symfile_relocate_default,
  nullptr,    nullptr,
};

/* Where the stack of the frames under test lies.  */
const CORE_ADDR stack_r = 0x7f0000;

/* The value the test stores in the stack slot at ADDR.  */
uint64_t
slot_value (CORE_ADDR addr)
{
  return 0xa500000000000000 | addr;
}

/* The value a register keeps when nothing saved it.  */
uint64_t
own_value (int regnum)
{
  return 0x5100 + regnum;
}

class Amd64WindowsTest : public Amd64Test
{
protected:
  /* The reader the debugger takes for the fixture's format.  */
  static const struct sym_fns *
  builtin_coff_reader ()
  {
    struct bfd *probe = bfd_openr (SEH_FIXTURE_EXE, nullptr);
    EXPECT_NE (probe, nullptr);
    EXPECT_TRUE (bfd_check_format (probe, bfd_object));
    const struct sym_fns *found = nullptr;
    test_run_caught ([&] () { found = sym_fns_find (probe); });
    bfd_close (probe);
    EXPECT_NE (found, nullptr);
    return found;
  }

  void
  SetUp () override
  {
    Amd64Test::SetUp ();
    if (std::string (SEH_FIXTURE_EXE).empty ())
      GTEST_SKIP () << "the mingw-w64 cross compiler is not installed";
    test_target::spaces_setup ();
    test_target::push ();
    pushed = true;
    /* The test's reader is in place for this file only: the reader it
       stands in for reads the object files of the tests after it.  */
    static const struct sym_fns *builtin = builtin_coff_reader ();
    sym_fns_register (bfd_target_coff_flavour, &pe_test_fns);
    std::string message;
    test_run_caught (
      [&] () {
	objfile = symbol_file_add_by_name (SEH_FIXTURE_EXE, 0, nullptr, 0);
      },
      &message);
    sym_fns_register (bfd_target_coff_flavour, builtin);
    ASSERT_EQ (message, "");
    ASSERT_NE (objfile, nullptr);

    /* The image as the process would have it.  */
    struct bfd *abfd = objfile->obfd;
    for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
      {
	if ((sect->flags & SEC_ALLOC) == 0
	    || (sect->flags & SEC_HAS_CONTENTS) == 0)
	  continue;
	std::vector<kez_byte> bytes (bfd_section_size (sect));
	ASSERT_TRUE (bfd_get_section_contents (abfd, sect, bytes.data (), 0,
					       bytes.size ()));
	for (size_t i = 0; i < bytes.size (); i++)
	  test_target::get ().memory[bfd_section_vma (sect) + i] = bytes[i];
      }

    set_target_kezarch (plain);
    inferior_ptid = thread;
    reinit_frame_cache ();
  }

  void
  TearDown () override
  {
    if (objfile != nullptr)
      free_objfile (objfile);
    reinit_frame_cache ();
    invalidate_all_regcaches ();
    inferior_ptid = null_ptid;
    if (pushed)
      test_target::pop ();
  }

  CORE_ADDR
  sym (const char *name)
  {
    auto it = pe_symbols ().find (name);
    EXPECT_NE (it, pe_symbols ().end ()) << name;
    return it == pe_symbols ().end () ? 0 : it->second;
  }

  void
  put_slot (CORE_ADDR addr, int len = 8)
  {
    kez_byte buf[16];
    unsigned_to_bytes (buf, 8, BFD_ENDIAN_LITTLE, slot_value (addr));
    unsigned_to_bytes (buf + 8, 8, BFD_ENDIAN_LITTLE, slot_value (addr + 8));
    for (int i = 0; i < len; i++)
      test_target::get ().memory[addr + i] = buf[i];
  }

  /* The innermost frame at PC with RSP and RBP, every other integer
     register holding its own value.  */
  struct stack_frame *
  frame_at (CORE_ADDR pc, CORE_ADDR rsp, CORE_ADDR rbp)
  {
    reinit_frame_cache ();
    invalidate_regcaches_for_ptid (thread);
    struct regcache *cache = current_thread_regcache ();
    kez_byte buf[16] = { 0 };
    for (int i = 0; i < 24; i++)
      {
	uint64_t v = own_value (i);
	if (i == AMD64_RSP_REGNUM)
	  v = rsp;
	else if (i == AMD64_RBP_REGNUM)
	  v = rbp;
	else if (i == AMD64_RIP_REGNUM)
	  v = pc;
	unsigned_to_bytes (buf, 8, BFD_ENDIAN_LITTLE, v);
	regcache_raw_supply (cache, i, buf);
      }
    for (int i = 0; i < 16; i++)
      {
	unsigned_to_bytes (buf, 8, BFD_ENDIAN_LITTLE, own_value (40 + i));
	regcache_raw_supply (cache, AMD64_XMM0_REGNUM + i, buf);
      }
    return frame_current ();
  }

  const struct ptid thread = { 71, 71, 0 };
  struct objfile *objfile = nullptr;
  bool pushed = false;
};

/* The exception directory as objdump interprets it: begin, end and
   unwind data address of each entry.  */
struct pdata_entry
{
  CORE_ADDR vma, begin, end, unwind;
};

std::vector<pdata_entry>
function_table (const std::string &headers)
{
  std::vector<pdata_entry> entries;
  std::istringstream in (headers);
  std::string line;
  static const std::regex row (
    "^ ([0-9a-f]{16}):\t([0-9a-f]{16}) ([0-9a-f]{16}) ([0-9a-f]{16})$");
  std::smatch m;
  while (std::getline (in, line))
    if (std::regex_search (line, m, row))
      entries.push_back (
	{ std::stoull (m[1], nullptr, 16), std::stoull (m[2], nullptr, 16),
	  std::stoull (m[3], nullptr, 16), std::stoull (m[4], nullptr, 16) });
  return entries;
}

/* objdump's reading of each unwind information record: its version and
   prologue size, by the function's begin address.  */
std::map<CORE_ADDR, std::pair<int, int>>
unwind_headers (const std::string &headers)
{
  std::map<CORE_ADDR, std::pair<int, int>> result;
  std::istringstream in (headers);
  std::string line;
  static const std::regex range (
    "^ [0-9a-f]{16} \\(rva: [0-9a-f]+\\): ([0-9a-f]{16}) - [0-9a-f]{16}$");
  static const std::regex version ("Version: ([0-9]+),");
  static const std::regex size ("Prologue size: 0x([0-9a-f]+),");
  CORE_ADDR current = 0;
  int current_version = 0;
  std::smatch m;
  while (std::getline (in, line))
    {
      if (std::regex_search (line, m, range))
	current = std::stoull (m[1], nullptr, 16);
      else if (std::regex_search (line, m, version))
	current_version = std::stoi (m[1]);
      if (current != 0 && std::regex_search (line, m, size))
	result[current] = { current_version, std::stoi (m[1], nullptr, 16) };
    }
  return result;
}

TEST_F (Amd64WindowsTest, UnwindDataLookUpFollowsTheExceptionDirectory)
{
  std::string headers = file_text (SEH_FIXTURE_HEADERS);
  std::vector<pdata_entry> table = function_table (headers);
  ASSERT_GE (table.size (), 15u);
  const CORE_ADDR image_base = 0x140000000;

  for (const pdata_entry &e : table)
    {
      pdata_entry expected = e;
      /* An entry whose unwind address is odd stands for another one.  */
      if ((e.unwind & 1) != 0)
	for (const pdata_entry &other : table)
	  if (other.vma == e.unwind - 1)
	    expected = other;
      for (CORE_ADDR pc :
	   { e.begin, e.begin + (e.end - e.begin) / 2, e.end - 1 })
	{
	  CORE_ADDR info = 1, base = 0, start = 0, end = 0;
	  ASSERT_EQ (amd64_windows_find_unwind_data (plain, pc, &info, &base,
						     &start, &end),
		     0)
	    << std::hex << pc;
	  EXPECT_EQ (base, image_base);
	  EXPECT_EQ (start, expected.begin - image_base) << std::hex << pc;
	  EXPECT_EQ (end, expected.end - image_base) << std::hex << pc;
	  EXPECT_EQ (info, expected.unwind - image_base) << std::hex << pc;
	}
    }

  /* Code without an entry, and an address in no section.  */
  CORE_ADDR info = 1, base = 0, start = 0, end = 0;
  EXPECT_EQ (amd64_windows_find_unwind_data (plain, sym ("___chkstk_ms"),
					     &info, &base, &start, &end),
	     0);
  EXPECT_EQ (info, 0u);
  EXPECT_EQ (
    amd64_windows_find_unwind_data (plain, 0x10, &info, &base, &start, &end),
    -1);

  /* An exception directory that cannot be read.  */
  CORE_ADDR pdata = table[0].vma;
  for (CORE_ADDR a = pdata; a < pdata + 12 * table.size (); a++)
    test_target::get ().memory.erase (a);
  EXPECT_EQ (amd64_windows_find_unwind_data (plain, sym ("saves"), &info,
					     &base, &start, &end),
	     -1);
}

TEST_F (Amd64WindowsTest, PrologueEndsComeFromTheUnwindData)
{
  std::string headers = file_text (SEH_FIXTURE_HEADERS);
  auto records = unwind_headers (headers);
  ASSERT_GE (records.size (), 10u);
  int checked = 0;
  for (const auto &[begin, record] : records)
    {
      auto [version, size] = record;
      CORE_ADDR expected = version == 1 ? begin + size : begin;
      EXPECT_EQ (kezarch_skip_prologue (plain, begin), expected)
	<< std::hex << begin;
      /* Never before the pc asked about.  */
      EXPECT_EQ (kezarch_skip_prologue (plain, begin + size + 1),
		 begin + size + 1)
	<< std::hex << begin;
      checked += version == 2;
    }
  EXPECT_EQ (checked, 1);
  /* No entry: the pc itself.  */
  EXPECT_EQ (kezarch_skip_prologue (plain, sym ("___chkstk_ms")),
	     sym ("___chkstk_ms"));
}

TEST_F (Amd64WindowsTest, MainCallAndImportThunks)
{
  CORE_ADDR main_pc = sym ("main");
  EXPECT_EQ (kezarch_skip_main_prologue (plain, main_pc + 4), main_pc + 9);
  EXPECT_EQ (kezarch_skip_main_prologue (plain, main_pc), main_pc);
  /* A call of something else.  */
  EXPECT_EQ (kezarch_skip_main_prologue (plain, main_pc + 14), main_pc + 14);

  struct row
  {
    const char *thunk;
    const char *target;
  };
  const row rows[] = {
    { "hand_thunk", "hand_leaf2" },
    { "hand_thunk_short", "hand_epi" },
    { "hand_thunk_plain", nullptr },
    { "hand_far", nullptr },
  };
  for (const row &r : rows)
    EXPECT_EQ (kezarch_skip_trampoline_code (plain, nullptr, sym (r.thunk)),
	       r.target != nullptr ? sym (r.target) : 0)
      << r.thunk;
  EXPECT_EQ (kezarch_skip_trampoline_code (plain, nullptr, 0), 0u);
}

/* Where the unwinder should find the caller's registers, as offsets from
   the frame's rsp R.  */
struct unwind_row
{
  const char *label;
  int pc_offset;
  /* The frame's rbp, from R.  */
  int64_t rbp;
  /* The caller's rsp, or where it is stored (MACHINE).  */
  int64_t caller_sp;
  int machine;
  int64_t ret_at;
  std::vector<std::pair<int, int64_t>> saved;
  std::vector<std::pair<int, int64_t>> saved_xmm;
  /* The function whose start is the frame's code address.  */
  const char *function;
};

const int64_t NOT_SAVED = INT64_MIN;

TEST_F (Amd64WindowsTest, HandWrittenUnwindData)
{
  const unwind_row rows[] = {
    { "at_hand_far_body",
      0,
      0x100,
      0x90010,
      0,
      0x90008,
      { { AMD64_RBX_REGNUM, 0x90000 }, { AMD64_RSI_REGNUM, 0x80000 } },
      { { 9, 0x88000 } },
      "hand_far" },
    /* Inside the prologue: only the codes of executed instructions.  */
    { "hand_far",
      16,
      0x100,
      0x90010,
      0,
      0x90008,
      { { AMD64_RBX_REGNUM, 0x90000 }, { AMD64_RSI_REGNUM, 0x80000 } },
      { { 9, NOT_SAVED } },
      "hand_far" },
    { "hand_far",
      1,
      0x100,
      0x10,
      0,
      0x8,
      { { AMD64_RBX_REGNUM, 0 }, { AMD64_RSI_REGNUM, NOT_SAVED } },
      {},
      "hand_far" },
    /* A frame register with an offset, below a dynamic area.  */
    { "at_hand_fp_body",
      0,
      0x120,
      0x150,
      0,
      0x148,
      { { AMD64_RBP_REGNUM, 0x140 }, { AMD64_RBX_REGNUM, 0x110 } },
      { { 6, 0x130 } },
      "hand_fp" },
    { "hand_fp",
      10,
      0x20,
      0x50,
      0,
      0x48,
      { { AMD64_RBP_REGNUM, 0x40 }, { AMD64_RBX_REGNUM, NOT_SAVED } },
      { { 6, NOT_SAVED } },
      "hand_fp" },
    { "hand_fp",
      5,
      0x5000,
      0x50,
      0,
      0x48,
      { { AMD64_RBP_REGNUM, 0x40 } },
      {},
      "hand_fp" },
    { "at_hand_fp_epilogue",
      0,
      -0x20,
      0x10,
      0,
      0x8,
      { { AMD64_RBP_REGNUM, 0 }, { AMD64_RBX_REGNUM, NOT_SAVED } },
      {},
      "hand_fp" },
    /* Chained and shared entries continue with the parent's codes.  */
    { "at_hand_parent_body",
      0,
      0,
      0x30,
      0,
      0x28,
      { { AMD64_RBX_REGNUM, 0x20 } },
      {},
      "hand_parent" },
    { "at_hand_part_body",
      0,
      0,
      0x38,
      0,
      0x30,
      { { AMD64_RSI_REGNUM, 0 }, { AMD64_RBX_REGNUM, 0x28 } },
      {},
      "hand_parent" },
    { "hand_alias",
      0,
      0,
      0x30,
      0,
      0x28,
      { { AMD64_RBX_REGNUM, 0x20 } },
      {},
      "hand_parent" },
    /* Machine frames keep the caller's rsp in memory.  */
    { "at_hand_mach0_body", 0, 0, 24, 1, 0, {}, {}, "hand_mach0" },
    { "at_hand_mach1_body", 0, 0, 48, 1, 24, {}, {}, "hand_mach1" },
    /* Version 2 skips its epilogue descriptions.  */
    { "at_hand_v2_body",
      0,
      0,
      0x10,
      0,
      0x8,
      { { AMD64_RDI_REGNUM, 0 } },
      {},
      "hand_v2" },
    /* No entry: a leaf.  */
    { "___chkstk_ms", 0, 0, 0x8, 0, 0, {}, {}, nullptr },
    /* Epilogues.  */
    { "at_hand_epi_body",
      0,
      0,
      0x18,
      0,
      0x10,
      { { AMD64_RSI_REGNUM, 0 }, { AMD64_RBX_REGNUM, 8 } },
      {},
      "hand_epi" },
    { "hand_epi",
      1,
      0,
      0x10,
      0,
      0x8,
      { { AMD64_RBX_REGNUM, 0 }, { AMD64_RSI_REGNUM, NOT_SAVED } },
      {},
      "hand_epi" },
    { "at_epi_ret",
      0,
      0,
      0x18,
      0,
      0x10,
      { { AMD64_RSI_REGNUM, 0 }, { AMD64_RBX_REGNUM, 8 } },
      {},
      "hand_epi" },
    { "at_epi_ret",
      1,
      0,
      0x10,
      0,
      0x8,
      { { AMD64_RBX_REGNUM, 0 }, { AMD64_RSI_REGNUM, NOT_SAVED } },
      {},
      "hand_epi" },
    { "at_epi_ret_imm",
      0,
      0,
      0x28,
      0,
      0x10,
      { { AMD64_RSI_REGNUM, 0 }, { AMD64_RBX_REGNUM, 8 } },
      {},
      "hand_epi" },
    { "at_epi_rep_ret",
      0,
      0,
      0x18,
      0,
      0x10,
      { { AMD64_RSI_REGNUM, 0 }, { AMD64_RBX_REGNUM, 8 } },
      {},
      "hand_epi" },
    { "at_epi_jmp8",
      0,
      0,
      0x18,
      0,
      0x10,
      { { AMD64_RSI_REGNUM, 0 }, { AMD64_RBX_REGNUM, 8 } },
      {},
      "hand_epi" },
    { "at_epi_jmp32",
      0,
      0,
      0x18,
      0,
      0x10,
      { { AMD64_RSI_REGNUM, 0 }, { AMD64_RBX_REGNUM, 8 } },
      {},
      "hand_epi" },
    { "at_epi_rexjmp",
      0,
      0,
      0x18,
      0,
      0x10,
      { { AMD64_RSI_REGNUM, 0 }, { AMD64_RBX_REGNUM, 8 } },
      {},
      "hand_epi" },
    { "at_epi_r12",
      0,
      0,
      0x20,
      0,
      0x18,
      { { AMD64_RSI_REGNUM, 0 },
	{ AMD64_RBX_REGNUM, 8 },
	{ AMD64_R12_REGNUM, 0x10 } },
      {},
      "hand_epi" },
    /* A jump inside the function, or no return: no epilogue, the codes
       decide and the pops seen are forgotten.  */
    { "at_epi_jmp_in",
      0,
      0,
      0x18,
      0,
      0x10,
      { { AMD64_RDI_REGNUM, NOT_SAVED },
	{ AMD64_RSI_REGNUM, 0 },
	{ AMD64_RBX_REGNUM, 8 } },
      {},
      "hand_epi" },
    { "at_epi_not",
      0,
      0,
      0x18,
      0,
      0x10,
      { { AMD64_RDI_REGNUM, NOT_SAVED }, { AMD64_RSI_REGNUM, 0 } },
      {},
      "hand_epi" },
  };

  for (const unwind_row &r : rows)
    {
      std::string where
	= std::string (r.label) + "+" + std::to_string (r.pc_offset);
      CORE_ADDR pc = sym (r.label) + r.pc_offset;
      CORE_ADDR rsp = stack_r;
      CORE_ADDR rbp = stack_r + r.rbp;
      for (const auto &[regnum, offset] : r.saved)
	if (offset != NOT_SAVED)
	  put_slot (rsp + offset);
      for (const auto &[n, offset] : r.saved_xmm)
	if (offset != NOT_SAVED)
	  put_slot (rsp + offset, 16);
      put_slot (rsp + r.ret_at);
      if (r.machine)
	put_slot (rsp + r.caller_sp);

      struct stack_frame *frame = frame_at (pc, rsp, rbp);
      ASSERT_NE (frame, nullptr) << where;
      EXPECT_TRUE (frame_unwinder_is (frame, amd64_win_frame_unwinder ()))
	<< where;
      EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RIP_REGNUM),
		 slot_value (rsp + r.ret_at))
	<< where;
      CORE_ADDR caller_sp
	= r.machine ? slot_value (rsp + r.caller_sp) : rsp + r.caller_sp;
      EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RSP_REGNUM),
		 caller_sp)
	<< where;
      for (const auto &[regnum, offset] : r.saved)
	EXPECT_EQ (unwound_register_unsigned (frame, regnum),
		   offset == NOT_SAVED
		     ? (regnum == AMD64_RBP_REGNUM ? rbp : own_value (regnum))
		     : slot_value (rsp + offset))
	  << where << " register " << regnum;
      for (const auto &[n, offset] : r.saved_xmm)
	{
	  kez_byte buf[16];
	  unwound_register_bytes (frame, AMD64_XMM0_REGNUM + n, buf);
	  EXPECT_EQ (bytes_to_unsigned (buf, 8, BFD_ENDIAN_LITTLE),
		     offset == NOT_SAVED ? own_value (40 + n)
					 : slot_value (rsp + offset))
	    << where << " xmm" << n;
	}
      if (r.function != nullptr && !r.machine)
	{
	  struct frame_id id = get_frame_id (frame);
	  EXPECT_EQ (id.stack_addr, rsp + r.caller_sp) << where;
	  EXPECT_EQ (id.code_addr, sym (r.function)) << where;
	}
    }
}

TEST_F (Amd64WindowsTest, UndecodableDataLeavesTheCallerUnknown)
{
  CORE_ADDR pc = sym ("at_hand_badop_body");
  struct stack_frame *frame = frame_at (pc, stack_r, stack_r + 0x40);
  EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RSP_REGNUM), 0u);
  EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RIP_REGNUM), pc);
  EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RBX_REGNUM),
	     own_value (AMD64_RBX_REGNUM));
  EXPECT_EQ (get_frame_id (frame).stack_addr, 0u);

  /* The frame debugging trace of a look-up.  */
  put_slot (stack_r);
  put_slot (stack_r + 8);
  test_stderr_take ();
  frame_debug = 1;
  std::string message;
  test_run_caught (
    [&] () {
      frame = frame_at (sym ("at_hand_v2_body"), stack_r, 0);
      unwound_register_unsigned (frame, AMD64_RIP_REGNUM);
    },
    &message);
  frame_debug = 0;
  EXPECT_EQ (message, "");
  std::string log = test_stderr_take ();
  EXPECT_NE (log.find ("amd64_windows_find_unwind_data:  image_base="
		       "0x140000000, unwind_data="),
	     std::string::npos)
    << log;
  EXPECT_NE (log.find ("ver: 02, plgsz: 01, cnt: 03, frame: 00"),
	     std::string::npos)
    << log;
  EXPECT_NE (log.find ("amd64_windows_frame_prev_register rip for sp="),
	     std::string::npos)
    << log;
}

/* The state of a prologue as objdump's listing shows it: offsets from
   the incoming rsp of the stack pointer and of each saved register.  */
struct prologue_state
{
  int64_t sp = 0;
  int64_t rbp = 0;
  bool rbp_set = false;
  std::map<int, int64_t> saved;
  std::map<int, int64_t> saved_xmm;
};

int
gpr_number (const std::string &name)
{
  static const char *const names[] = {
    "rax", "rbx", "rcx", "rdx", "rsi", "rdi", "rbp", "rsp",
    "r8",  "r9",  "r10", "r11", "r12", "r13", "r14", "r15",
  };
  for (int i = 0; i < 16; i++)
    if (name == names[i])
      return i;
  return -1;
}

/* Apply one instruction of a compiler-written prologue; false for an
   instruction the simulation does not know.  */
bool
simulate (prologue_state &state, const std::string &text)
{
  std::smatch m;
  static const std::regex push ("^push +%(\\w+)$");
  static const std::regex sub ("^sub +\\$0x([0-9a-f]+),%rsp$");
  static const std::regex save_xmm (
    "^mov[au]ps +%xmm([0-9]+),(0x([0-9a-f]+))?\\(%rsp\\)$");
  static const std::regex save_gpr (
    "^mov +%(\\w+),(0x([0-9a-f]+))?\\(%rsp\\)$");
  static const std::regex set_rbp ("^lea +(0x([0-9a-f]+))?\\(%rsp\\),%rbp$");
  auto hex = [] (const std::ssub_match &s) {
    return s.matched ? (int64_t) std::stoll (s.str (), nullptr, 16) : 0;
  };
  if (std::regex_search (text, m, push))
    {
      state.sp -= 8;
      state.saved[gpr_number (m[1])] = state.sp;
    }
  else if (std::regex_search (text, m, sub))
    state.sp -= hex (m[1]);
  else if (std::regex_search (text, m, save_xmm))
    state.saved_xmm[std::stoi (m[1])] = state.sp + hex (m[3]);
  else if (std::regex_search (text, m, save_gpr))
    state.saved[gpr_number (m[1])] = state.sp + hex (m[3]);
  else if (std::regex_search (text, m, set_rbp))
    {
      state.rbp = state.sp + hex (m[2]);
      state.rbp_set = true;
    }
  else if (text == "mov    %rsp,%rbp")
    {
      state.rbp = state.sp;
      state.rbp_set = true;
    }
  else
    return false;
  return true;
}

/* Each function's instructions in objdump's listing: address and
   text.  */
std::map<std::string, std::vector<std::pair<CORE_ADDR, std::string>>>
instruction_texts (const std::string &dump)
{
  std::map<std::string, std::vector<std::pair<CORE_ADDR, std::string>>>
    functions;
  std::istringstream in (dump);
  std::string line;
  static const std::regex label ("^([0-9a-f]+) <([^>]+)>:$");
  static const std::regex insn ("^ *([0-9a-f]+):\t[0-9a-f ]+\t(.*?) *$");
  std::vector<std::pair<CORE_ADDR, std::string>> *current = nullptr;
  std::smatch m;
  while (std::getline (in, line))
    {
      if (std::regex_search (line, m, label))
	current = &functions[m[2]];
      else if (current != nullptr && std::regex_search (line, m, insn))
	current->push_back ({ std::stoull (m[1], nullptr, 16), m[2] });
    }
  return functions;
}

TEST_F (Amd64WindowsTest, CompilerWrittenUnwindDataMatchesTheCode)
{
  auto functions = instruction_texts (file_text (SEH_FIXTURE_DUMP));
  auto records = unwind_headers (file_text (SEH_FIXTURE_HEADERS));
  const CORE_ADDR entry_sp = stack_r + 0x1000;

  for (const char *name : { "saves", "framed", "big", "leaf", "main" })
    {
      const auto &insns = functions.at (name);
      ASSERT_TRUE (records.count (insns[0].first)) << name;
      CORE_ADDR prologue_end = insns[0].first + records[insns[0].first].second;

      /* Every stop in the prologue, and the first of the body.  */
      prologue_state state;
      for (size_t k = 0; k < insns.size (); k++)
	{
	  CORE_ADDR pc = insns[k].first;
	  std::string where = std::string (name) + " at " + insns[k].second;
	  for (int64_t off = state.sp; off < 8; off += 8)
	    put_slot (entry_sp + off, 16);
	  struct stack_frame *frame
	    = frame_at (pc, entry_sp + state.sp,
			state.rbp_set ? entry_sp + state.rbp : 0x4444);
	  EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RSP_REGNUM),
		     entry_sp + 8)
	    << where;
	  EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RIP_REGNUM),
		     slot_value (entry_sp))
	    << where;
	  for (const auto &[regnum, off] : state.saved)
	    EXPECT_EQ (unwound_register_unsigned (frame, regnum),
		       slot_value (entry_sp + off))
	      << where << " " << regnum;
	  for (const auto &[n, off] : state.saved_xmm)
	    {
	      kez_byte buf[16];
	      unwound_register_bytes (frame, AMD64_XMM0_REGNUM + n, buf);
	      EXPECT_EQ (bytes_to_unsigned (buf, 8, BFD_ENDIAN_LITTLE),
			 slot_value (entry_sp + off))
		<< where << " xmm" << n;
	    }
	  EXPECT_EQ (get_frame_id (frame).stack_addr, entry_sp + 8) << where;
	  EXPECT_EQ (get_frame_id (frame).code_addr, insns[0].first) << where;

	  if (pc >= prologue_end)
	    break;
	  ASSERT_TRUE (simulate (state, insns[k].second))
	    << name << ": " << insns[k].second;
	}

      /* The pops of the first epilogue restore what the pushes saved.  */
      size_t ret = 0;
      while (ret < insns.size () && insns[ret].second != "ret")
	ret++;
      ASSERT_LT (ret, insns.size ()) << name;
      size_t first_pop = ret;
      while (first_pop > 0
	     && insns[first_pop - 1].second.rfind ("pop ", 0) == 0)
	first_pop--;
      for (size_t k = first_pop; k <= ret; k++)
	{
	  std::string where = std::string (name) + " at " + std::to_string (k)
			      + " " + insns[k].second;
	  int64_t sp = 0;
	  std::vector<int> popped;
	  for (size_t j = k; j < ret; j++)
	    popped.push_back (gpr_number (
	      insns[j].second.substr (insns[j].second.find ('%') + 1)));
	  if (!popped.empty ())
	    sp = state.saved.at (popped.front ());
	  struct stack_frame *frame
	    = frame_at (insns[k].first, entry_sp + sp, 0x4444);
	  EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RSP_REGNUM),
		     entry_sp + 8)
	    << where;
	  EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RIP_REGNUM),
		     slot_value (entry_sp))
	    << where;
	  for (int regnum : popped)
	    EXPECT_EQ (unwound_register_unsigned (frame, regnum),
		       slot_value (entry_sp + state.saved.at (regnum)))
	      << where << " " << regnum;
	}
    }
}

TEST_F (Amd64WindowsTest, EpilogueUnwinderTakesOnlyTheInnermostRet)
{
  /* Stopped on the ret of a function that has unwind data.  */
  CORE_ADDR ret_pc = sym ("at_epi_ret") + 2;
  put_slot (stack_r);
  struct stack_frame *frame = frame_at (ret_pc, stack_r, 0x4444);
  EXPECT_TRUE (frame_unwinder_is (frame, amd64_on_ret_unwinder ()));
  EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RIP_REGNUM),
	     slot_value (stack_r));
  EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RSP_REGNUM), stack_r + 8);
  EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RBX_REGNUM),
	     own_value (AMD64_RBX_REGNUM));
  EXPECT_EQ (get_frame_id (frame).stack_addr, stack_r);
  EXPECT_EQ (get_frame_id (frame).code_addr, ret_pc);
  EXPECT_EQ (get_frame_unwind_stop_reason (frame), UNWIND_NONE);

  /* A caller whose pc is on a ret byte is no epilogue frame.  */
  CORE_ADDR body = sym ("at_hand_epi_body");
  for (CORE_ADDR a = stack_r; a < stack_r + 0x18; a++)
    test_target::get ().memory[a] = 0;
  kez_byte buf[8];
  unsigned_to_bytes (buf, 8, BFD_ENDIAN_LITTLE, ret_pc);
  for (int i = 0; i < 8; i++)
    test_target::get ().memory[stack_r + 0x10 + i] = buf[i];
  frame = frame_at (body, stack_r, 0x4444);
  struct stack_frame *caller = get_prev_frame_always (frame);
  ASSERT_NE (caller, nullptr);
  EXPECT_EQ (get_frame_pc (caller), ret_pc);
  EXPECT_TRUE (frame_unwinder_is (caller, amd64_win_frame_unwinder ()));
}

TEST_F (Amd64WindowsTest, DefaultFrameBaseFromThePrologue)
{
  struct row
  {
    const char *label;
    CORE_ADDR rsp, rbp;
    CORE_ADDR base;
  };
  const row rows[] = {
    /* push %rbp; mov %rsp,%rbp done: the frame base is rbp.  */
    { "at_hand_rbp_framed", stack_r, stack_r + 0x40, stack_r + 0x40 },
    /* Right after a lone push %rbp: rsp.  */
    { "at_hand_rbp_pushed", stack_r, 0x4444, stack_r },
    /* No push %rbp (yet): rsp - 8.  */
    { "hand_rbp", stack_r, 0x4444, stack_r - 8 },
    { "at_hand_far_body", stack_r, 0x4444, stack_r - 8 },
  };
  for (const row &r : rows)
    {
      struct stack_frame *frame = frame_at (sym (r.label), r.rsp, r.rbp);
      EXPECT_EQ (frame_base_for_frame (frame), amd64_default_frame_base ())
	<< r.label;
      EXPECT_EQ (frame_base_address (frame), r.base) << r.label;
      EXPECT_EQ (frame_locals_address (frame), r.base) << r.label;
      EXPECT_EQ (frame_args_address (frame), r.base) << r.label;
    }

  /* Halfway through realigning the stack, the incoming rsp is in r10.  */
  struct stack_frame *frame
    = frame_at (sym ("at_hand_realign_anded"), stack_r - 0x100, 0x4444);
  kez_byte buf[8];
  unsigned_to_bytes (buf, 8, BFD_ENDIAN_LITTLE, stack_r + 0x18);
  regcache_raw_supply (current_thread_regcache (), AMD64_R10_REGNUM, buf);
  void *cache = nullptr;
  struct amd64_prologue_cache *pc_cache
    = amd64_prologue_cache_build (frame, &cache);
  EXPECT_EQ (pc_cache->realign_reg, AMD64_R10_REGNUM);
  EXPECT_EQ (pc_cache->frame_base_addr, stack_r + 0x8);
  EXPECT_EQ (pc_cache->save_slots[AMD64_RIP_REGNUM],
	     (int64_t) (stack_r + 0x10));
  EXPECT_EQ (pc_cache->caller_sp, stack_r + 0x18);
  EXPECT_EQ (pc_cache->complete, 1);
  /* Built once.  */
  EXPECT_EQ (amd64_prologue_cache_build (frame, &cache), pc_cache);
}

TEST_F (Amd64WindowsTest, LongjmpTargetsNeedAJmpBufLayout)
{
  struct stack_frame *frame
    = frame_at (sym ("at_hand_far_body"), stack_r, 0x4444);
  CORE_ADDR pc = 0;
  /* The Windows set-up knows no jmp_buf layout.  */
  EXPECT_EQ (kezarch_get_longjmp_target (plain, frame, &pc), 0);

  /* With one, the pc is read from the jmp_buf that rdi points to.  */
  struct i386_tdep *tdep = i386_tdep_of (plain);
  tdep->jmpbuf_pc_offset = 0x50;
  CORE_ADDR jmp_buf = own_value (AMD64_RDI_REGNUM);
  put_slot (jmp_buf + 0x50);
  EXPECT_EQ (kezarch_get_longjmp_target (plain, frame, &pc), 1);
  EXPECT_EQ (pc, slot_value (jmp_buf + 0x50));
  /* An unreadable jmp_buf gives none.  */
  tdep->jmpbuf_pc_offset = 0x60;
  EXPECT_EQ (kezarch_get_longjmp_target (plain, frame, &pc), 0);
  tdep->jmpbuf_pc_offset = -1;
}

TEST_F (Amd64WindowsTest, UnavailableRegistersLeaveTheCacheIncomplete)
{
  struct stack_frame *frame = frame_at (sym ("at_epi_ret") + 2, stack_r, 0);
  regcache_invalidate (current_thread_regcache (), AMD64_RSP_REGNUM);
  reinit_frame_cache ();
  frame = frame_current ();
  void *cache = nullptr;
  struct amd64_prologue_cache *c = amd64_prologue_cache_build (frame, &cache);
  EXPECT_EQ (c->complete, 0);
  EXPECT_EQ (c->frame_base_addr, 0u);
}

} // namespace
