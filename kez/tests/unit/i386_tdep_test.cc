/* The 32-bit x86 architecture: vectors built from the built-in and richer
   descriptions, register numbering, names, types and groups, foreign
   register numbers, pseudo-registers through a register cache, the x87
   conversions and display, the disassembly flavour, the 32-bit Windows
   OS/ABI, the calling convention, and the prologue analysis and
   unwinders.  */
#include "test-arch.h"
#include "test-target.h"
#include "i386-tdep.h"
#include "windows-tdep.h"
#include "inferior.h"
#include "objfiles.h"
#include "keztypes.h"
#include "reggroups.h"
#include "regset.h"
#include "target-descriptions.h"
#include "target.h"
#include "top.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"
#include "common/byte-buffer.h"
#include "common/thread-identity.h"
#include "doublest.h"
#include "findvar.h"
#include "osabi.h"
#include "regcache.h"
#include "init.h"
#include "dwarf2-frame.h"
#include "frame-base.h"
#include "kez_bfd.h"
#include "minsyms.h"
#include "symfile.h"
#include "x86-fixture.h"
#include "symtab.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dis-asm.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Looks up the vector for "i386" under the given OS/ABI. A null description asks for the built-in
// one. Tests lean on the SVR4 default: it turns on both x87 and SSE state and reads stabs register
// numbers in the DWARF numbering.
struct kezarch *
x86_arch (const struct target_desc *desc,
	  enum kez_osabi osabi = KEZ_OSABI_SVR4)
{
  return test_find_arch ("i386", osabi, desc);
}

/* Descriptions made once for the whole program: an architecture keeps
   the description it was made from.  */
const struct target_desc *
full_desc (void)
{
  // The function-local static makes repeated calls return the same pointer. Vector lookup goes by
  // description pointer, so a fresh description for each test would make a new vector for each
  // test.
  static const struct target_desc *desc
    = x86_desc_create (0, X86_FEATURES_AVX512);
  return desc;
}

const struct target_desc *
avx_desc (void)
{
  static const struct target_desc *desc
    = x86_desc_create (0, X86_FEATURES_AVX);
  return desc;
}

const struct target_desc *
mpx_desc (void)
{
  static const struct target_desc *desc
    = x86_desc_create (0, X86_FEATURES_MPX);
  return desc;
}

// Holds the two vectors most tests compare: one asked for without a description, one with the
// AVX-512 description. Their raw numbers agree, but pseudo-register numbers shift with the
// features present: mm0 is 87 in the first and 103 in the second.
class X86Test : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    plain = x86_arch (nullptr);
    full = x86_arch (full_desc ());
    // A fatal assertion here returns from this function alone. Googletest then skips the test body
    // but still runs TearDown.
    ASSERT_NE (plain, nullptr);
    ASSERT_NE (full, nullptr);
  }

  struct kezarch *plain = nullptr;
  struct kezarch *full = nullptr;
};

/* ------------------------------------------------------------------ */
/* Building.  */

TEST_F (X86Test, RequestsWithoutRegistersGetTheBuiltInDescription)
{
  EXPECT_EQ (i386_tdep_of (plain)->description, x86_desc_i386);
  // Raw numbers have a fixed layout whatever the description holds: 0 to 40 run from eax to mxcsr,
  // and 41 to 70 are kept for the AVX, MPX and AVX-512 registers even when those are absent.
  EXPECT_EQ (kezarch_num_regs (plain), 71);
  // 8 byte registers, 8 word registers and 8 MMX registers.
  EXPECT_EQ (kezarch_num_pseudo_regs (plain), 24);
  // Bit 0 is the x87 state and bit 1 the SSE state, as in the XSAVE feature mask.
  EXPECT_EQ (i386_tdep_of (plain)->xsave_mask, 0x3u);
  EXPECT_EQ (i386_tdep_of (plain)->num_xmm_regs, 8);

  /* A description that only names an architecture holds no registers.  */
  struct target_desc *named = allocate_target_description ();
  // Naming an architecture adds no feature, so the description stays without registers and the
  // built-in one takes its place.
  set_tdesc_architecture (named, bfd_scan_arch ("i386"));
  struct kezarch *arch = x86_arch (named, KEZ_OSABI_SVR4);
  ASSERT_NE (arch, nullptr);
  EXPECT_EQ (i386_tdep_of (arch)->description, x86_desc_i386);
  /* The same request finds the same vector; another description makes
     another one.  */
  EXPECT_EQ (x86_arch (named, KEZ_OSABI_SVR4), arch);
  // Both vectors end up using x86_desc_i386, yet they differ: the lookup compares the description
  // that was requested, not the one finally used.
  EXPECT_NE (arch, plain);
  EXPECT_EQ (x86_arch (nullptr), plain);
}

// Runs one lookup for each combination of description and OS/ABI, and checks that the mask and the
// counts follow from the features while the raw count stays put.
TEST_F (X86Test, DescriptionsSetTheStateMaskAndCounts)
{
  struct row
  {
    const struct target_desc *desc;
    enum kez_osabi osabi;
    uint64_t xsave_mask;
    int num_xmm, pseudo;
  };
  // The pseudo counts start from the 24 byte, word and MMX registers. AVX adds 8 ymm (32), MPX
  // adds 4 bounds to that (36), and AVX-512 adds 8 zmm more (44). GO32 drops SSE from the mask and
  // has no xmm registers, but keeps the 24.
  const row rows[] = {
    { nullptr, KEZ_OSABI_SVR4, 0x3, 8, 24 },
    { nullptr, KEZ_OSABI_GO32, 0x1, 0, 24 },
    { avx_desc (), KEZ_OSABI_SVR4, 0x7, 8, 32 },
    { mpx_desc (), KEZ_OSABI_SVR4, 0x1f, 8, 36 },
    { full_desc (), KEZ_OSABI_SVR4, 0xff, 8, 44 },
  };
  for (const row &r : rows)
    {
      struct kezarch *arch = x86_arch (r.desc, r.osabi);
      ASSERT_NE (arch, nullptr);
      EXPECT_EQ (i386_tdep_of (arch)->xsave_mask, r.xsave_mask);
      EXPECT_EQ (i386_tdep_of (arch)->num_xmm_regs, r.num_xmm);
      // A missing feature leaves unnamed slots and does not renumber anything, so the raw count is
      // 71 in each row.
      EXPECT_EQ (kezarch_num_regs (arch), 71);
      EXPECT_EQ (kezarch_num_pseudo_regs (arch), r.pseudo);
    }
}

/* A description of the given features, each a feature of the full 32-bit
   description copied by name.  */
struct target_desc *
desc_of (std::vector<int> features)
{
  // The result is not freed, because a vector made from it goes on pointing to it. The integers
  // passed in are positions in the feature list of full_desc and must lie within that list.
  struct target_desc *desc = allocate_target_description ();
  set_tdesc_architecture (desc, bfd_scan_arch ("i386"));
  for (int i : features)
    {
      const struct tdesc_feature *from = full_desc ()->features[i];
      struct tdesc_feature *to
	= tdesc_create_feature (desc, from->name.c_str ());
      // Types are copied as new objects before the registers are made. The registers refer to
      // their types by name, so the new feature needs its own types under the same names.
      for (const struct tdesc_type *t : from->types)
	to->types.push_back (new struct tdesc_type (*t));
      // The target's register number is carried over unchanged, and an empty group name is turned
      // back into the null that stands for no group.
      for (const struct tdesc_reg *r : from->registers)
	tdesc_create_reg (to, r->name.c_str (), r->target_regnum,
			  r->save_restore,
			  r->group.empty () ? nullptr : r->group.c_str (),
			  r->bitsize, r->type.c_str ());
    }
  return desc;
}

TEST_F (X86Test, InconsistentDescriptionsAreRefused)
{
  // The values are positions in the feature list of full_desc, which desc_of uses as indices.
  // Their order must follow the order in which x86_desc_create adds the features.
  enum
  {
    CORE,
    SSE,
    AVX,
    MPX,
    AVX512
  };
  // Each row leaves out a feature that another one builds on. ymm registers are joined from xmm
  // and upper halves, and zmm registers need the ymm part, so such a set cannot describe whole
  // registers.
  const std::vector<int> refused[] = {
    { SSE },		   /* no core */
    { CORE, AVX },	   /* AVX without SSE */
    { CORE, SSE, AVX512 }, /* AVX-512 without AVX */
  };
  for (const std::vector<int> &features : refused)
    EXPECT_EQ (x86_arch (desc_of (features)), nullptr);

  /* Registers without the SSE feature are used as they are.  */
  struct kezarch *core_only = x86_arch (desc_of ({ CORE }));
  // Core registers by themselves are accepted. That separates a description that is merely small
  // from one that contradicts itself.
  ASSERT_NE (core_only, nullptr);
  EXPECT_EQ (i386_tdep_of (core_only)->xsave_mask, 0x1u);
  // Number 32 is still the slot of xmm0, but without the SSE feature it has an empty name, which
  // hides it from the user.
  EXPECT_STREQ (kezarch_register_name (core_only, 32), "");
}

TEST_F (X86Test, UnboundDescribedRegistersAreNumberedAfterTheLayout)
{
  // Positions 0 and 1 are the core and SSE features, the smallest set here that still has xmm
  // registers.
  struct target_desc *desc = desc_of ({ 0, 1 });
  struct tdesc_feature *extra
    = tdesc_create_feature (desc, "org.example.extra");
  // The 99 is the number on the target's side. It has no say in the vector's own numbering, where
  // this register gets 71, the first number after the fixed layout.
  tdesc_create_reg (extra, "orig_eax", 99, 1, nullptr, 32, "int");
  struct kezarch *arch = x86_arch (desc);
  ASSERT_NE (arch, nullptr);
  EXPECT_EQ (kezarch_num_regs (arch), 72);
  EXPECT_STREQ (kezarch_register_name (arch, 71), "orig_eax");
  // Pseudo-registers follow the last raw register, so one extra raw register moves the whole block
  // up by one: al goes from 71 to 72. Code must take these numbers from the tdep fields and not
  // from constants.
  EXPECT_EQ (i386_tdep_of (arch)->byte_reg_first, 72);
  EXPECT_STREQ (kezarch_register_name (arch, 72), "al");
}

/* ------------------------------------------------------------------ */
/* Names, numbers and types.  */

TEST_F (X86Test, PlainVectorNamesAndTypes)
{
  struct row
  {
    int regnum;
    const char *name;
    enum type_code code;
    unsigned length;
  };
  // Rows 41 and 70 are raw slots without a register, so they have no name and length 0. Row 83 is
  // different: it is the word register of esp (79 + 4), which works and is 2 bytes long but has no
  // name.
  const row rows[] = {
    { 0, "eax", TYPE_CODE_INT, 4 },	 { 3, "ebx", TYPE_CODE_INT, 4 },
    { 4, "esp", TYPE_CODE_PTR, 4 },	 { 5, "ebp", TYPE_CODE_PTR, 4 },
    { 8, "eip", TYPE_CODE_PTR, 4 },	 { 9, "eflags", TYPE_CODE_FLAGS, 4 },
    { 15, "gs", TYPE_CODE_INT, 4 },	 { 16, "st0", TYPE_CODE_FLT, 10 },
    { 24, "fctrl", TYPE_CODE_INT, 4 },	 { 31, "fop", TYPE_CODE_INT, 4 },
    { 32, "xmm0", TYPE_CODE_UNION, 16 }, { 40, "mxcsr", TYPE_CODE_FLAGS, 4 },
    { 41, "", TYPE_CODE_INT, 0 },	 { 70, "", TYPE_CODE_INT, 0 },
    { 71, "al", TYPE_CODE_INT, 1 },	 { 74, "bl", TYPE_CODE_INT, 1 },
    { 75, "ah", TYPE_CODE_INT, 1 },	 { 78, "bh", TYPE_CODE_INT, 1 },
    { 79, "ax", TYPE_CODE_INT, 2 },	 { 83, "", TYPE_CODE_INT, 2 },
    { 86, "di", TYPE_CODE_INT, 2 },	 { 87, "mm0", TYPE_CODE_UNION, 8 },
    { 94, "mm7", TYPE_CODE_UNION, 8 },
  };
  for (const row &r : rows)
    {
      // An unnamed register must give an empty string here, not a null pointer, since the
      // comparison tells the two apart.
      EXPECT_STREQ (kezarch_register_name (plain, r.regnum), r.name)
	<< r.regnum;
      struct type *t = register_type (plain, r.regnum);
      EXPECT_EQ (TYPE_CODE (t), r.code) << r.regnum;
      EXPECT_EQ (TYPE_LENGTH (t), r.length) << r.regnum;
    }
  EXPECT_STREQ (TYPE_NAME (register_type (plain, 16)),
		"builtin_type_i387_ext");
  EXPECT_TRUE (TYPE_VECTOR (register_type (plain, 32)));
  EXPECT_STREQ (TYPE_NAME (register_type (plain, 87)), "builtin_type_vec64i");
  // There is one field for each bit of the word, so a field's index is its bit number: field 21 is
  // the ID flag in bit 21.
  EXPECT_EQ (TYPE_NFIELDS (register_type (plain, 9)), 32);
  EXPECT_STREQ (TYPE_FIELD_NAME (register_type (plain, 9), 21), "ID");
  // mm0 is 87 in this vector, so 90 is mm3.
  EXPECT_STREQ (i386_pseudo_name (plain, 90), "mm3");
  // Compares pointers: both paths must hand out the one type object of the vector, not two equal
  // ones.
  EXPECT_EQ (i387_ext_type (plain), register_type (plain, 16));
}

// Checks that the pseudo-register blocks follow each other without gaps: bytes 71 to 78, words 79
// to 86, ymm 87 to 94, zmm 95 to 102, MMX 103 to 110 and bounds 111 to 114.
TEST_F (X86Test, FullVectorNumbersItsPseudoRegistersInBlocks)
{
  struct i386_tdep *tdep = i386_tdep_of (full);
  EXPECT_EQ (tdep->byte_reg_first, 71);
  EXPECT_EQ (tdep->word_reg_first, 79);
  // -1 marks a block that does not exist. The 32-bit general registers are raw registers here and
  // need no pseudo view.
  EXPECT_EQ (tdep->dword_reg_first, -1);
  EXPECT_EQ (tdep->ymm_first, 87);
  EXPECT_EQ (tdep->zmm_first, 95);
  EXPECT_EQ (tdep->mmx_first, 103);
  EXPECT_EQ (tdep->bound_first, 111);
  // The mask registers are raw, so their first number lies below 71 and does not move with the
  // pseudo blocks.
  EXPECT_EQ (tdep->mask_reg_first, 55);

  struct row
  {
    int regnum;
    const char *name;
    unsigned length;
  };
  // The upper halves of ymm and zmm are raw registers with a size but no name. They are reached
  // through the joined registers at 87 and 95.
  const row rows[] = {
    { 41, "", 16 }, /* ymm0h, hidden */
    { 49, "bnd0raw", 16 },  { 53, "bndcfgu", 8 },
    { 54, "bndstatus", 8 }, { 55, "k0", 8 },
    { 62, "k7", 8 },	    { 63, "", 32 }, /* zmm0h, hidden */
    { 87, "ymm0", 32 },	    { 94, "ymm7", 32 },
    { 95, "zmm0", 64 },	    { 103, "mm0", 8 },
    { 111, "bnd0", 8 },	    { 114, "bnd3", 8 },
  };
  for (const row &r : rows)
    {
      EXPECT_STREQ (kezarch_register_name (full, r.regnum), r.name)
	<< r.regnum;
      EXPECT_EQ (TYPE_LENGTH (register_type (full, r.regnum)), r.length)
	<< r.regnum;
    }
  EXPECT_STREQ (TYPE_NAME (register_type (full, 87)), "builtin_type_vec256i");
  EXPECT_STREQ (TYPE_NAME (register_type (full, 95)), "builtin_type_vec512i");
  EXPECT_STREQ (TYPE_NAME (register_type (full, 111)),
		"builtin_type_bound128");
  EXPECT_STREQ (TYPE_FIELD_NAME (register_type (full, 111), 1), "ubound");
  EXPECT_STREQ (TYPE_TAG_NAME (register_type (full, 53)), "cfgu");
  /* The 32-bit bit field ends at bit 31 of an 8-byte struct.  */
  struct type *status = TYPE_FIELD_TYPE (register_type (full, 54), 1);
  EXPECT_EQ (TYPE_LENGTH (status), 8u);
  // 30 bits that end at bit 31 start at bit 2, so the two bits below belong to other fields.
  EXPECT_EQ (TYPE_FIELD_BITSIZE (status, 0), 30);

  // Register 5 is ebp, a raw register. Asking for its pseudo name is a caller's error that is
  // reported as an internal error and gets no name.
  EXPECT_DEATH_REPORTED (i386_pseudo_name (full, 5), "invalid regnum");
}

TEST_F (X86Test, ForeignRegisterNumbers)
{
  // One past the last register: 71 + 24 = 95. The mapping functions return this number for a
  // foreign number they do not know.
  int invalid = kezarch_num_regs (plain) + kezarch_num_pseudo_regs (plain);
  struct row
  {
    int foreign;
    int dwarf;
    int stabs;
  };
  // The numberings differ at 4 and 5, where stabs has ebp before esp, and in the x87 stack, which
  // starts at 11 in DWARF and at 12 in stabs. From 21 on both give xmm and then MMX. Numbers 37 to
  // 45, the control words and segment registers, exist in DWARF alone.
  const row rows[] = {
    { 0, 0, 0 },	 { 4, 4, 5 },
    { 5, 5, 4 },	 { 8, 8, invalid },
    { 9, 9, invalid },	 { 10, invalid, invalid },
    { 11, 16, invalid }, { 12, 17, 16 },
    { 19, invalid, 23 }, { 20, invalid, invalid },
    { 21, 32, 32 },	 { 28, 39, 39 },
    { 29, 87, 87 },	 { 36, 94, 94 },
    { 37, 24, invalid }, { 38, 25, invalid },
    { 39, 40, invalid }, { 40, 13, invalid },
    { 41, 10, invalid }, { 42, 11, invalid },
    { 43, 12, invalid }, { 44, 14, invalid },
    { 45, 15, invalid }, { 46, invalid, invalid },
  };
  for (const row &r : rows)
    {
      EXPECT_EQ (i386_dwarf_regnum (plain, r.foreign), r.dwarf) << r.foreign;
      EXPECT_EQ (i386_stabs_regnum (plain, r.foreign), r.stabs) << r.foreign;
    }
  // These two calls go through the vector's own methods and not the plain functions, so they show
  // which mapping the OS/ABI installed. For stabs number 4 the plain function gives 5.
  EXPECT_EQ (kezarch_dwarf2_reg_to_regnum (plain, 4), 4);
  EXPECT_EQ (kezarch_stab_reg_to_regnum (plain, 4), 4)
    << "SVR4 reads stabs numbers in the DWARF numbering";
}

TEST_F (X86Test, RegisterGroupsShowTheWidestEnabledView)
{
  struct kezarch *avx = x86_arch (avx_desc ());
  struct reggroup *sse = nullptr, *mmx = nullptr;
  // Passing null starts the walk and a null result ends it. The sse and mmx groups have no global
  // variable here, so they are found by name.
  for (struct reggroup *g = reggroup_next (plain, nullptr); g != nullptr;
       g = reggroup_next (plain, g))
    {
      if (strcmp (reggroup_name_of (g), "sse") == 0)
	sse = g;
      if (strcmp (reggroup_name_of (g), "mmx") == 0)
	mmx = g;
    }
  ASSERT_NE (sse, nullptr);
  ASSERT_NE (mmx, nullptr);
  EXPECT_STREQ (reggroup_name_of (reggroup_next (plain, nullptr)), "sse");

  struct row
  {
    struct kezarch *arch;
    int regnum;
    struct reggroup *group;
    int member;
  };
  // A register gives way to a wider view of itself. xmm0 (32) is in the vector and all groups of
  // the plain vector, but with AVX ymm0 (87) takes its place, and with AVX-512 zmm0 (95) takes
  // that of ymm0. The sse group still lists xmm0. Byte and word registers stay out of general, all
  // and save, since they repeat the general registers.
  const row rows[] = {
    { plain, 32, vector_reggroup, 1 },
    { plain, 32, all_reggroup, 1 },
    { avx, 32, vector_reggroup, 0 },
    { avx, 32, all_reggroup, 0 },
    { avx, 87, vector_reggroup, 1 },
    { avx, 87, all_reggroup, 1 },
    { avx, 41, all_reggroup, 0 },
    { avx, 32, sse, 1 },
    { plain, 40, vector_reggroup, 1 },
    { plain, 40, sse, 1 },
    { plain, 87, mmx, 1 },
    { plain, 87, vector_reggroup, 1 },
    { plain, 71, general_reggroup, 0 },
    { plain, 71, all_reggroup, 0 },
    { plain, 79, save_reggroup, 0 },
    { plain, 0, general_reggroup, 1 },
    { plain, 9, general_reggroup, 1 },
    { plain, 16, general_reggroup, 0 },
    { plain, 16, float_reggroup, 1 },
    { plain, 24, float_reggroup, 1 },
    { plain, 0, float_reggroup, 0 },
    { plain, 0, all_reggroup, 1 },
    { plain, 0, save_reggroup, 1 },
    { full, 95, vector_reggroup, 1 },
    { full, 87, vector_reggroup, 0 },
    { full, 111, all_reggroup, 1 },
    { full, 49, all_reggroup, 0 },
    { full, 53, all_reggroup, 1 },
    { full, 63, all_reggroup, 0 },
    { full, 111, general_reggroup, 0 },
    { full, 55, general_reggroup, 1 },
  };
  for (const row &r : rows)
    EXPECT_EQ (kezarch_register_reggroup_p (r.arch, r.regnum, r.group),
	       r.member)
      << r.regnum << " in " << reggroup_name_of (r.group);
}

TEST_F (X86Test, ValuesSpreadOverRegisterChains)
{
  const struct builtin_type *bt = builtin_type (plain);
  // The range 0 to 2 is inclusive, which makes three 4-byte elements, 12 bytes.
  struct type *twelve = array_type_for_range (bt->int32_type, 0, 2);
  struct row
  {
    int regnum;
    struct type *type;
    int convert;
  };
  // A value needs conversion when it fills several registers along a chain. From eax both 8 and 12
  // bytes fit. From edi one more register follows, so 8 bytes fit and 12 do not. esp begins no
  // chain, and an int fits one register and needs nothing. For st0 a double must be converted,
  // while the extended type already has the register's format.
  const row rows[] = {
    { I386_EAX_REGNUM, bt->long_long_type, 1 },
    { I386_EAX_REGNUM, twelve, 1 },
    { I386_ESP_REGNUM, bt->long_long_type, 0 },
    { I386_EDI_REGNUM, bt->long_long_type, 1 },
    { I386_EDI_REGNUM, twelve, 0 },
    { I386_EAX_REGNUM, bt->int_type, 0 },
    { I386_ST0_REGNUM, bt->double_type, 1 },
    { I386_ST0_REGNUM, i387_ext_type (plain), 0 },
  };
  for (const row &r : rows)
    EXPECT_EQ (i386_needs_conversion (plain, r.regnum, r.type), r.convert)
      << r.regnum << " " << TYPE_LENGTH (r.type);
}

/* ------------------------------------------------------------------ */
/* Pseudo-registers through a register cache.  */

class X86RegcacheTest : public X86Test
{
protected:
  void
  SetUp () override
  {
    // The base class makes the full vector that the cache below is created for, so it must run
    // first.
    X86Test::SetUp ();
    /* A process whose registers are neither fetched nor stored.  */
    test_target::push ();
    // The cache belongs to a made-up thread and has no address space. Until a test supplies a
    // register, that register is unavailable, which the zmm3 check depends on.
    cache = regcache_for_thread_arch_aspace (thread, full, nullptr);
  }
  void
  TearDown () override
  {
    // The cache outlives the test unless it is dropped here. Registers supplied by one test would
    // otherwise be seen by the next.
    invalidate_regcaches_for_ptid (thread);
    test_target::pop ();
  }

  void
  supply (int regnum, std::vector<kez_byte> bytes)
  {
    // Callers may give just the leading bytes: the rest is filled with zeros up to the register's
    // size, and anything longer is cut off.
    bytes.resize (register_size (full, regnum));
    regcache_raw_supply (cache, regnum, bytes.data ());
  }
  // Reads the raw register behind a pseudo-register, to show what a pseudo write did to the bytes
  // it should have left alone.
  std::vector<kez_byte>
  raw (int regnum)
  {
    std::vector<kez_byte> buf (register_size (full, regnum));
    regcache_raw_read (cache, regnum, buf.data ());
    return buf;
  }

  const struct ptid thread = { 51, 51, 0 };
  struct regcache *cache = nullptr;
};

TEST_F (X86RegcacheTest, ByteAndWordRegistersAreViewsOfTheGeneralOnes)
{
  supply (I386_EAX_REGNUM, { 0x11, 0x22, 0x33, 0x44 });
  supply (I386_EBX_REGNUM, { 0xa1, 0xa2, 0xa3, 0xa4 });
  // 75 is ah, the second byte of eax: the block has the four low bytes at 71 to 74 and then the
  // four high bytes. 74 is bl, the lowest byte of ebx.
  struct value *ah = i386_pseudo_read (full, cache, 75);
  EXPECT_EQ (value_contents_raw_ptr (ah)[0], 0x22);
  // The result is a register value that carries the pseudo number 75, not the number of eax from
  // which the byte came.
  EXPECT_EQ (value_lval_const (ah), lval_register);
  EXPECT_EQ (*value_regnum_ref (ah), 75);
  EXPECT_EQ (value_contents_raw_ptr (i386_pseudo_read (full, cache, 74))[0],
	     0xa1);
  // The word block starts at 79 and follows the order of the general registers, so 82 is bx.
  struct value *bx = i386_pseudo_read (full, cache, 82);
  EXPECT_EQ (value_contents_raw_ptr (bx)[0], 0xa1);
  EXPECT_EQ (value_contents_raw_ptr (bx)[1], 0xa2);

  const kez_byte one = 0x99;
  // The write must read eax, replace its second byte and write it back. The neighbours 0x11, 0x33
  // and 0x44 show that nothing else changed.
  i386_pseudo_write (full, cache, 75, &one);
  EXPECT_EQ (raw (I386_EAX_REGNUM),
	     (std::vector<kez_byte>{ 0x11, 0x99, 0x33, 0x44 }));
  const kez_byte two[] = { 0x01, 0x02 };
  i386_pseudo_write (full, cache, 79, two);
  EXPECT_EQ (raw (I386_EAX_REGNUM),
	     (std::vector<kez_byte>{ 0x01, 0x02, 0x33, 0x44 }));
  /* The stack pointer's word register is reachable by number.  */
  supply (I386_ESP_REGNUM, { 0xf0, 0xf1, 0xf2, 0xf3 });
  // 79 + 4 is the word view of esp. Its name is empty, but reading and writing by number still
  // work.
  i386_pseudo_write (full, cache, 83, two);
  EXPECT_EQ (raw (I386_ESP_REGNUM),
	     (std::vector<kez_byte>{ 0x01, 0x02, 0xf2, 0xf3 }));
}

TEST_F (X86RegcacheTest, MmxRegistersFollowTheStackTop)
{
  /* TOP = 3.  */
  supply (I386_FSTAT_REGNUM, { 0x00, 3 << 3, 0, 0 });
  // The first byte tells the registers apart: 0x10 for st0 up to 0x17 for st7. The last two bytes,
  // 0xee and 0xff, lie above the 64 bits an MMX register covers.
  for (int i = 0; i < 8; i++)
    supply (I386_ST0_REGNUM + i,
	    { (kez_byte) (0x10 + i), 1, 2, 3, 4, 5, 6, 7, 0xee, 0xff });
  // The top of stack from the status word is added to the MMX number, modulo 8. With TOP 3,
  // register 103 (mm0) reads st3, and 108 (mm5) wraps around to st0.
  EXPECT_EQ (value_contents_raw_ptr (i386_pseudo_read (full, cache, 103))[0],
	     0x13);
  EXPECT_EQ (value_contents_raw_ptr (i386_pseudo_read (full, cache, 108))[0],
	     0x10);

  const kez_byte mm[8] = { 9, 9, 9, 9, 9, 9, 9, 9 };
  // Just the low 8 bytes of the stack register are replaced. The exponent bytes 0xee and 0xff must
  // survive.
  i386_pseudo_write (full, cache, 103, mm);
  EXPECT_EQ (raw (I386_ST0_REGNUM + 3),
	     (std::vector<kez_byte>{ 9, 9, 9, 9, 9, 9, 9, 9, 0xee, 0xff }));
}

TEST_F (X86RegcacheTest, WideRegistersJoinTheirParts)
{
  // A different fill for each part makes the borders visible: bytes 0 to 15 come from xmm, 16 to
  // 31 from the upper half of ymm, and 32 to 63 from the upper half of zmm.
  std::vector<kez_byte> xmm (16, 0x01), ymmh (16, 0x02), zmmh (32, 0x03);
  supply (I386_XMM0_REGNUM + 2, xmm);
  supply (I386_YMM0H_REGNUM + 2, ymmh);
  supply (I386_ZMM0H_REGNUM + 2, zmmh);

  struct value *ymm2 = i386_pseudo_read (full, cache, 89);
  EXPECT_EQ (value_contents_raw_ptr (ymm2)[15], 0x01);
  EXPECT_EQ (value_contents_raw_ptr (ymm2)[16], 0x02);
  // 97 is zmm2 (95 + 2), as 89 is ymm2 (87 + 2). Both views use the same xmm2 and upper ymm parts.
  struct value *zmm2 = i386_pseudo_read (full, cache, 97);
  EXPECT_EQ (value_contents_raw_ptr (zmm2)[31], 0x02);
  EXPECT_EQ (value_contents_raw_ptr (zmm2)[32], 0x03);
  EXPECT_TRUE (value_fully_available (zmm2));

  /* A raw part the cache cannot supply makes its bytes unavailable.  */
  struct value *zmm3 = i386_pseudo_read (full, cache, 98);
  // No part of register 3 was supplied. The read still returns a value, with the bytes marked
  // unavailable, and does not raise an error.
  EXPECT_FALSE (value_bytes_available (zmm3, 0, 16));
  EXPECT_FALSE (value_bytes_available (zmm3, 32, 32));

  std::vector<kez_byte> buf (64);
  for (int i = 0; i < 64; i++)
    buf[i] = (kez_byte) i;
  // Each byte holds its own index, so the first byte of a part tells where it was cut: 0 for xmm,
  // 16 for the upper ymm half. The last byte of the upper zmm half is 63.
  i386_pseudo_write (full, cache, 97, buf.data ());
  EXPECT_EQ (raw (I386_XMM0_REGNUM + 2)[0], 0);
  EXPECT_EQ (raw (I386_YMM0H_REGNUM + 2)[0], 16);
  EXPECT_EQ (raw (I386_ZMM0H_REGNUM + 2)[31], 63);
}

TEST_F (X86RegcacheTest, BoundRegistersStoreTheUpperBoundInverted)
{
  // The raw register is two 64-bit halves. The upper one holds the one's complement of the bound:
  // 0xffffffffffffdfff inverted is 0x2000.
  supply (I386_BND0R_REGNUM + 1, { 0x00, 0x10, 0, 0, 0, 0, 0, 0, 0xff, 0xdf,
				   0xff, 0xff, 0xff, 0xff, 0xff, 0xff });
  // 112 is bnd1 (111 + 1). The pseudo-register shows the two bounds as 32-bit numbers side by
  // side, 8 bytes in place of the raw 16.
  struct value *bnd1 = i386_pseudo_read (full, cache, 112);
  const kez_byte *bytes = value_contents_raw_ptr (bnd1);
  EXPECT_EQ (bytes_to_unsigned (bytes, 4, BFD_ENDIAN_LITTLE), 0x1000u);
  EXPECT_EQ (bytes_to_unsigned (bytes + 4, 4, BFD_ENDIAN_LITTLE), 0x2000u);

  kez_byte pair[8];
  unsigned_to_bytes (pair, 4, BFD_ENDIAN_LITTLE, 0x4000);
  unsigned_to_bytes (pair + 4, 4, BFD_ENDIAN_LITTLE, 0x4fff);
  // The write inverts again over the full 64 bits: 0x4fff is stored as 0xffffffffffffb000.
  // Inverting 32 bits alone would leave the upper half of the raw bound zero.
  i386_pseudo_write (full, cache, 112, pair);
  std::vector<kez_byte> r = raw (I386_BND0R_REGNUM + 1);
  EXPECT_EQ (bytes_to_unsigned (r.data (), 8, BFD_ENDIAN_LITTLE), 0x4000u);
  EXPECT_EQ (bytes_to_unsigned (r.data () + 8, 8, BFD_ENDIAN_LITTLE),
	     ~(ULONGEST) 0x4fff);
}

/* ------------------------------------------------------------------ */
/* x87 values and info float, through a frame of the current thread.  */

/* The x87 extended bytes (least significant first) of SIGN, EXPONENT and
   MANTISSA.  */
std::vector<kez_byte>
x87 (int sign, unsigned exponent, uint64_t mantissa)
{
  // The exponent is biased by 0x3fff and the mantissa has its integer bit written out in bit 63.
  // For example sign 1, exponent 0x4000 and mantissa 0xc000000000000000 make -1.5 * 2 = -3.
  std::vector<kez_byte> b (10);
  unsigned_to_bytes (b.data (), 8, BFD_ENDIAN_LITTLE, mantissa);
  // The sign shares these two bytes with the exponent, so EXPONENT must be below 0x8000.
  unsigned_to_bytes (b.data () + 8, 2, BFD_ENDIAN_LITTLE,
		     (sign ? 0x8000 : 0) | exponent);
  return b;
}

// Makes an artificial thread current, so that code which asks for the selected architecture, the
// current thread's registers or a frame works from what the test supplies.
class X87Test : public X86Test
{
protected:
  void
  SetUp () override
  {
    X86Test::SetUp ();
    // The vector is shared by the tests of the program, so a second append would put the same
    // unwinder on its list again.
    static bool unwinder_added;
    if (!unwinder_added)
      {
	frame_unwinder_append (plain, test_arch::scripted_unwinder ());
	unwinder_added = true;
      }
    set_target_kezarch (plain);
    /* A process whose registers are neither fetched nor stored.  */
    test_target::push ();
    // current_thread_regcache goes by this variable, so it must be set before a test supplies a
    // register.
    inferior_ptid = thread;
    reinit_frame_cache ();
  }
  void
  TearDown () override
  {
    // Frames are dropped before the registers they were built from, and the thread is forgotten
    // after both. The next test then starts with nothing cached.
    reinit_frame_cache ();
    invalidate_all_regcaches ();
    inferior_ptid = null_ptid;
    test_target::pop ();
  }

  void
  supply (int regnum, const std::vector<kez_byte> &bytes)
  {
    // The bytes are passed on without padding, unlike in the register cache fixture above. x87 ()
    // makes the 10 bytes a stack register takes.
    regcache_raw_supply (current_thread_regcache (), regnum, bytes.data ());
  }
  void
  supply32 (int regnum, uint32_t value)
  {
    kez_byte buf[4];
    unsigned_to_bytes (buf, 4, BFD_ENDIAN_LITTLE, value);
    regcache_raw_supply (current_thread_regcache (), regnum, buf);
  }
  struct stack_frame *
  frame ()
  {
    return create_new_frame (0x1000, 0x500);
  }
  std::string
  float_info ()
  {
    struct ui_file *out = membuf_stream_new ();
    // Prints to a stream in memory, with a null argument string. The text holds the registers
    // supplied so far.
    i387_print_float_info (plain, out, frame (), nullptr);
    long length;
    // The collected text is a separate allocation that the caller owns: it is copied into the
    // string and then freed, apart from the stream itself.
    char *text = stream_collect_text (out, &length);
    std::string result (text, length);
    mem_free (text);
    stream_delete (out);
    return result;
  }
  std::vector<std::string>
  lines (const std::string &text)
  {
    // Empty lines are kept and count towards the indices the tests use. Text after the last
    // newline is dropped, so output that lacks its final newline comes out one line short.
    std::vector<std::string> result;
    size_t start = 0;
    for (size_t nl; (nl = text.find ('\n', start)) != std::string::npos;
	 start = nl + 1)
      result.push_back (text.substr (start, nl - start));
    return result;
  }

  const struct ptid thread = { 61, 61, 0 };
};

TEST_F (X87Test, ConvertsBetweenExtendedAndOtherFloatingTypes)
{
  const struct builtin_type *bt = builtin_type (plain);
  // 1.0 and -3.0 (1.5 * 2 with the sign set), both exact in float and double, so the results can
  // be compared for equality.
  supply (I386_ST0_REGNUM, x87 (0, 0x3fff, 0x8000000000000000ull));
  supply (I386_ST0_REGNUM + 1, x87 (1, 0x4000, 0xc000000000000000ull));

  kez_byte buf[8];
  // Both flags start at 1 so that the zeros checked below prove the call cleared them.
  int optimized = 1, unavailable = 1;
  // Entered through the general function, which must pass a stack register on to the x87
  // conversion. The second read calls that conversion directly.
  ASSERT_TRUE (i386_register_to_value (frame (), I386_ST0_REGNUM,
				       bt->double_type, buf, &optimized,
				       &unavailable));
  EXPECT_EQ (typed_bytes_to_double (buf, bt->double_type), 1.0);
  EXPECT_EQ (optimized, 0);
  EXPECT_EQ (unavailable, 0);
  ASSERT_TRUE (i387_register_to_value (frame (), I386_ST0_REGNUM + 1,
				       bt->float_type, buf, &optimized,
				       &unavailable));
  EXPECT_EQ (typed_bytes_to_double (buf, bt->float_type), -3.0);

  // 2.5 is 1.25 * 2: exponent 0x4000, and mantissa 0xa000000000000000 with the integer bit and the
  // quarter bit set.
  double_to_typed_bytes (buf, bt->double_type, 2.5);
  i387_value_to_register (frame (), I386_ST0_REGNUM + 2, bt->double_type, buf);
  kez_byte raw[10];
  regcache_raw_read (current_thread_regcache (), I386_ST0_REGNUM + 2, raw);
  EXPECT_EQ (std::vector<kez_byte> (raw, raw + 10),
	     x87 (0, 0x4000, 0xa000000000000000ull));

  // Throws away earlier messages, so that the text found next comes from the refused conversion.
  test_stderr_take ();
  EXPECT_FALSE (i387_register_to_value (
    frame (), I386_ST0_REGNUM, bt->int_type, buf, &optimized, &unavailable));
  EXPECT_NE (test_stderr_take ().find ("Cannot convert floating-point "
				       "register value to "
				       "non-floating-point type."),
	     std::string::npos);
  // Writing has no result to check, so the warning is the sole sign that the conversion was
  // refused.
  i387_value_to_register (frame (), I386_ST0_REGNUM, bt->int_type, buf);
  EXPECT_NE (test_stderr_take ().find ("Cannot convert non-floating-point "
				       "type to floating-point register "
				       "value."),
	     std::string::npos);

  /* Two registers hold a long long.  */
  supply32 (I386_EAX_REGNUM, 0x11111111);
  supply32 (I386_EDX_REGNUM, 0x22222222);
  // The chain from eax goes on to edx, which supplies the upper half of the value.
  ASSERT_TRUE (i386_register_to_value (frame (), I386_EAX_REGNUM,
				       bt->long_long_type, buf, &optimized,
				       &unavailable));
  EXPECT_EQ (bytes_to_unsigned (buf, 8, BFD_ENDIAN_LITTLE),
	     0x2222222211111111ull);
}

TEST_F (X87Test, InfoFloatDecodesEveryRegisterKind)
{
  struct row
  {
    std::vector<kez_byte> bytes;
    const char *ending;
  };
  // With exponent 0x7fff, a bare integer bit is infinity, bit 62 makes a quiet NaN and another
  // fraction bit a signalling one. The negative quiet NaN with no further bits has its own name.
  // With exponent 0 the integer bit separates pseudo-denormal from denormal. Any other exponent
  // without the integer bit is unsupported.
  const row rows[] = {
    { x87 (0, 0x3fff, 0x8000000000000000ull), "+1" },
    { x87 (1, 0x7fff, 0x8000000000000000ull), " -Inf" },
    { x87 (1, 0x7fff, 0xc000000000000000ull), " Real Indefinite (QNaN)" },
    { x87 (0, 0x7fff, 0xc000000000000001ull), " QNaN" },
    { x87 (0, 0x7fff, 0x8000000000000001ull), " SNaN" },
    { x87 (0, 0, 0x8000000000000000ull), " Pseudo-denormal" },
    { x87 (0, 0, 1), " Denormal" },
    { x87 (0, 1, 1), " Unsupported" },
  };
  // With TOP 0 stack register i is also physical register i, so the rows can be indexed by the
  // printed R number.
  for (int i = 0; i < 8; i++)
    supply (I386_ST0_REGNUM + i, rows[i].bytes);
  supply32 (I386_FSTAT_REGNUM, 0x0021); /* TOP 0, IE and PE */
  // The low six bits mask the six exceptions, bits 8 and 9 set mean extended precision, and bits
  // 10 and 11 clear mean round to nearest.
  supply32 (I386_FCTRL_REGNUM, 0x037f);
  // Two bits for each register, and 00 means valid. Even the infinities and NaNs above are
  // therefore labelled Valid, and their kind comes from the bytes themselves.
  supply32 (I386_FTAG_REGNUM, 0x0000);
  supply32 (I386_FISEG_REGNUM, 0x23);
  supply32 (I386_FIOFF_REGNUM, 0x401000);
  supply32 (I386_FOSEG_REGNUM, 0x2b);
  supply32 (I386_FOOFF_REGNUM, 0x7fff0000);
  // The register keeps the low 11 bits of the opcode. The display adds the fixed upper bits: 0x1d9
  // | 0xd800 = 0xd9d9.
  supply32 (I386_FOP_REGNUM, 0x1d9);

  std::vector<std::string> out = lines (float_info ());
  // 8 register lines, an empty line, and 9 lines for the status, control and tag words, the two
  // pointers and the opcode.
  ASSERT_EQ (out.size (), 18u);
  for (int r = 7; r >= 0; r--)
    {
      const std::string &line = out[7 - r];
      std::string head
	= (r == 0 ? "=>R" : "  R") + std::to_string (r) + ": Valid   0x";
      EXPECT_EQ (line.substr (0, head.size ()), head) << line;
      EXPECT_NE (line.find (rows[r].ending), std::string::npos) << line;
    }
  EXPECT_EQ (out[7], "=>R0: Valid   0x3fff8000000000000000 +1"
		       + std::string (25, ' '));
  EXPECT_EQ (out[8], "");
  // A clear flag is printed as blanks of the same width. Between IE and PE four flags of three
  // columns each are clear, which with one separating space makes 13 spaces.
  EXPECT_EQ (out[9], "Status Word:         0x0021   IE" + std::string (13, ' ')
		       + "PE" + std::string (24, ' '));
  EXPECT_EQ (out[10], "                       TOP: 0");
  EXPECT_EQ (out[11], "Control Word:        0x037f   IM DM ZM OM UM PM");
  EXPECT_EQ (out[12], "                       PC: Extended Precision "
		      "(64-bits)");
  EXPECT_EQ (out[13], "                       RC: Round to nearest");
  EXPECT_EQ (out[14], "Tag Word:            0x0000");
  EXPECT_EQ (out[15], "Instruction Pointer: 0x23:0x00401000");
  EXPECT_EQ (out[16], "Operand Pointer:     0x2b:0x7fff0000");
  EXPECT_EQ (out[17], "Opcode:              0xd9d9");
}

TEST_F (X87Test, InfoFloatShowsWhatIsUnavailable)
{
  /* TOP 2 and no tag word: every register is Unknown, none decoded.  */
  supply32 (I386_FSTAT_REGNUM, 2 << 11);
  for (int i = 0; i < 8; i++)
    if (i != 1)
      supply (I386_ST0_REGNUM + i, x87 (0, 0x3fff, 0x8000000000000000ull));
  std::vector<std::string> out = lines (float_info ());
  ASSERT_GE (out.size (), 8u);
  EXPECT_EQ (out[5], "=>R2: Unknown 0x3fff8000000000000000");
  /* Physical register 3 holds st1.  */
  EXPECT_EQ (out[4], "  R3: Unknown <unavailable>");
  EXPECT_EQ (out.back (), "Opcode:              <unavailable>");

  reinit_frame_cache ();
  // Now the status word is gone too. Without TOP the registers cannot be placed, so their lines
  // are left out, and so are the lines that explain TOP, precision and rounding. 7 lines remain,
  // the first one empty.
  invalidate_all_regcaches ();
  out = lines (float_info ());
  ASSERT_EQ (out.size (), 7u);
  EXPECT_EQ (out[0], "");
  EXPECT_EQ (out[1], "Status Word:         <unavailable>");
  EXPECT_EQ (out[2], "Control Word:        <unavailable>");
  EXPECT_EQ (out[4], "Instruction Pointer: <unavailable>:<unavailable>");
}

/* ------------------------------------------------------------------ */
/* Disassembly flavour.  */

/* Append the text FORMAT and AP make to the string STREAM.  */
int
collect_text_v (void *stream, const char *format, va_list ap)
{
  // A piece of 256 characters or more is cut off in the string, while the value returned is the
  // full length, as vsnprintf counts it.
  char buf[256];
  int n = vsnprintf (buf, sizeof buf, format, ap);
  *(std::string *) stream += buf;
  return n;
}

int
collect_text (void *stream, const char *format, ...)
{
  // The plain printf-like callback. It forwards its arguments as a va_list, because a variadic
  // function cannot pass them on directly.
  va_list ap;
  va_start (ap, format);
  int n = collect_text_v (stream, format, ap);
  va_end (ap);
  return n;
}

int
collect_styled_text (void *stream, enum disassembler_style, const char *format,
		     ...)
{
  // The disassembler asks for a second callback that also gets a style. Dropping the style makes
  // both callbacks produce the same plain text.
  va_list ap;
  va_start (ap, format);
  int n = collect_text_v (stream, format, ap);
  va_end (ap);
  return n;
}

std::string
disassemble (const std::vector<kez_byte> &insn, int *length)
{
  std::string text;
  struct disassemble_info info;
  // The address of the string is the stream handed to both callbacks, so it must stay valid until
  // the instruction has been printed.
  init_disassemble_info (&info, &text, collect_text, collect_styled_text);
  info.arch = bfd_arch_i386;
  info.mach = bfd_mach_i386_i386;
  info.buffer = (kez_byte *) insn.data ();
  // This must equal the address passed to i386_print_insn. The disassembler subtracts it from the
  // address to find the byte in the buffer.
  info.buffer_vma = 0x1000;
  info.buffer_length = insn.size ();
  // Uses the architecture and machine set above, so it comes after them.
  disassemble_init_for_target (&info);
  *length = i386_print_insn (0x1000, &info);
  return text;
}

TEST_F (X86Test, DisassemblyFollowsTheFlavourSetting)
{
  // The setting is global to the program. The checks below do not return early, so the restore at
  // the end is reached even if one of them fails.
  const char *saved = disassembly_flavor;
  int length = 0;
  // The default is the AT&T order with the source first. The intel flavour prints the same two
  // bytes with the destination first and no percent signs.
  EXPECT_EQ (disassemble ({ 0x89, 0xe5 }, &length), "mov    %esp,%ebp");
  EXPECT_EQ (length, 2);
  test_run_caught (
    [&] () { run_command_line ((char *) "set disassembly-flavor intel", 0); });
  EXPECT_STREQ (disassembly_flavor, "intel");
  EXPECT_EQ (disassemble ({ 0x89, 0xe5 }, &length), "mov    ebp,esp");
  disassembly_flavor = saved;
}

/* ------------------------------------------------------------------ */
/* Small methods.  */

TEST_F (X86Test, SmallMethodsOfEveryVector)
{
  CORE_ADDR pc = 0x401000;
  int len = 0;
  // Takes the address by pointer, since a vector may move a breakpoint. Here the instruction is
  // the single byte 0xcc.
  const kez_byte *bp = kezarch_breakpoint_from_pc (plain, &pc, &len);
  EXPECT_EQ (len, 1);
  EXPECT_EQ (bp[0], 0xcc);
  // int3 traps with the program counter already past it, so 1 is subtracted to get back to the
  // breakpoint's address.
  EXPECT_EQ (kezarch_decr_pc_after_break (plain), 1u);
  EXPECT_EQ (kezarch_max_insn_length (plain), 16u);
  // Rounds down to 16, away from data already on the stack, which grows to lower addresses.
  EXPECT_EQ (kezarch_frame_align (plain, 0x1237), 0x1230u);
  // The x87 format has 80 bits, but the ABI stores it in 12 bytes.
  EXPECT_EQ (kezarch_long_double_bit (plain), 96);
  EXPECT_EQ (kezarch_long_long_align_bit (plain), 32);
  EXPECT_EQ (kezarch_call_dummy_location (plain), ON_STACK);
  EXPECT_TRUE (kezarch_inner_than (plain, 0x10, 0x20));

  CORE_ADDR real_pc = 0, bp_addr = 0;
  // The new stack pointer is 16 bytes lower, which keeps its alignment although the breakpoint
  // takes one byte. The breakpoint goes to 0x7fff, the top byte of that space, and execution
  // starts at the function itself, 0x4000.
  EXPECT_EQ (kezarch_push_dummy_code (plain, 0x8000, 0x4000, nullptr, 0,
				      nullptr, &real_pc, &bp_addr, nullptr),
	     0x8000u - 16);
  EXPECT_EQ (real_pc, 0x4000u);
  EXPECT_EQ (bp_addr, 0x8000u - 1);

  EXPECT_EQ (i386_tdep_of (plain)->jmpbuf_pc_offset, 20);
  EXPECT_EQ (
    i386_tdep_of (x86_arch (nullptr, KEZ_OSABI_GO32))->jmpbuf_pc_offset, 36);
  EXPECT_TRUE (
    kezarch_has_dos_based_file_system (x86_arch (nullptr, KEZ_OSABI_GO32)));
}

/* ------------------------------------------------------------------ */
/* The 32-bit Windows OS/ABI.  */

TEST_F (X86Test, WindowsHandlerAdjustsTheVector)
{
  struct kezarch *win = x86_arch (nullptr, KEZ_OSABI_CYGWIN);
  ASSERT_NE (win, nullptr);
  struct i386_tdep *tdep = i386_tdep_of (win);
  // Structures of suitable size come back in registers here. The Linux vector used further below
  // returns them in memory by default.
  EXPECT_EQ (tdep->small_struct_convention, reg_struct_return);
  EXPECT_EQ (tdep->gp_set_count, 41);
  EXPECT_EQ (tdep->sizeof_gregset, 716u);
  EXPECT_TRUE (kezarch_has_dos_based_file_system (win));
  EXPECT_STREQ (kezarch_auto_wide_charset (win), "UTF-16");
  // The section must have the right name and exactly the size of the 32-bit context. 700 bytes
  // under the same name are refused, and so is .reg2 with the right size.
  EXPECT_EQ (kezarch_regset_from_core_section (win, ".reg", 716),
	     &i386_gregset);
  EXPECT_EQ (kezarch_regset_from_core_section (win, ".reg", 700), nullptr);
  EXPECT_EQ (kezarch_regset_from_core_section (win, ".reg2", 716), nullptr);

  /* The context layout moves registers to and from the cache.  */
  std::vector<kez_byte> context (716, 0);
  // Offsets within the Windows context: eax at 176, esp at 196, and mxcsr at 24 within the
  // extended area that starts at 204, hence 228.
  unsigned_to_bytes (context.data () + 176, 4, BFD_ENDIAN_LITTLE, 0xeaeaeaea);
  unsigned_to_bytes (context.data () + 196, 4, BFD_ENDIAN_LITTLE, 0x0012ff00);
  unsigned_to_bytes (context.data () + 228, 4, BFD_ENDIAN_LITTLE, 0x1f80);
  const struct ptid core_thread = { 71, 71, 0 };
  struct regcache *cache
    = regcache_for_thread_arch_aspace (core_thread, win, nullptr);
  // -1 stands for the whole register set, so one call supplies each register the context has a
  // place for.
  i386_gregset.supply_regset (&i386_gregset, cache, -1, context.data (),
			      context.size ());
  ULONGEST value = 0;
  regcache_raw_read_unsigned (cache, I386_EAX_REGNUM, &value);
  EXPECT_EQ (value, 0xeaeaeaeau);
  regcache_raw_read_unsigned (cache, I386_ESP_REGNUM, &value);
  EXPECT_EQ (value, 0x0012ff00u);
  regcache_raw_read_unsigned (cache, I386_MXCSR_REGNUM, &value);
  EXPECT_EQ (value, 0x1f80u);

  std::vector<kez_byte> out (716, 0);
  // With a single register number just that slot is written. The slot of eax keeps its zero
  // although the cache knows its value.
  i386_gregset.collect_regset (&i386_gregset, cache, I386_ESP_REGNUM,
			       out.data (), out.size ());
  EXPECT_EQ (bytes_to_unsigned (out.data () + 196, 4, BFD_ENDIAN_LITTLE),
	     0x0012ff00u);
  EXPECT_EQ (bytes_to_unsigned (out.data () + 176, 4, BFD_ENDIAN_LITTLE), 0u);
  // This test has no TearDown to drop the cache of its made-up thread, so it does so itself.
  invalidate_regcaches_for_ptid (core_thread);
}

TEST_F (X86Test, CoreThreadNamesAndLibraryElements)
{
  struct kezarch *win = x86_arch (nullptr, KEZ_OSABI_CYGWIN);
  // The second number of the id is the thread and is printed in hex. If it is 0, the process
  // number is printed in decimal.
  EXPECT_STREQ (win32_core_thread_name (win, { 12, 0x1a4, 0 }),
		"Thread 0x1a4");
  EXPECT_STREQ (win32_core_thread_name (win, { 12, 0, 0 }), "process 12");

  struct byte_buffer buffer;
  buffer_zero (&buffer);
  // The ampersand in the name must be escaped to keep the XML well formed. The file does not
  // exist, and the segment address is then the load base plus 0x1000.
  windows_library_element_append ("/nonexistent/a&b.dll", 0x10000000, win,
				  &buffer);
  // Built from the pointer and the used length, without counting on a terminating zero.
  EXPECT_EQ (std::string (buffer.data, buffer.used),
	     "<library name=\"/nonexistent/a&amp;b.dll\"><segment "
	     "address=\"0x10001000\"/></library>");
  buffer_free_contents (&buffer);
}

TEST_F (X86Test, ObjectFilesAreSearchedFromTheCurrentOneOn)
{
  struct kezarch *win = x86_arch (nullptr, KEZ_OSABI_CYGWIN);
  // Zeroed, so the last entry's next pointer is null and ends the list.
  struct objfile files[3] = {};
  files[0].next = &files[1];
  files[1].next = &files[2];
  struct program_space space = {};
  space.objfiles = &files[0];
  // The global points at a local variable from here on, so it must be put back before the function
  // returns.
  struct program_space *saved = current_program_space;
  current_program_space = &space;

  struct walk
  {
    std::vector<struct objfile *> seen;
    struct objfile *stop_at;
  };
  // It captures nothing, so it converts to a plain function pointer, and its state travels through
  // DATA. A nonzero result stops the search.
  auto visit = [] (struct objfile *objfile, void *data) {
    struct walk *w = (struct walk *) data;
    w->seen.push_back (objfile);
    return objfile == w->stop_at ? 1 : 0;
  };
  struct row
  {
    struct objfile *current;
    struct objfile *stop_at;
    std::vector<struct objfile *> expected;
  };
  // The current file is visited first and then the rest in list order without repeating it. The
  // second row stops at the current file, the third at the first file after it. Without a current
  // file the order is that of the list.
  const row rows[] = {
    { &files[1], nullptr, { &files[1], &files[0], &files[2] } },
    { &files[1], &files[1], { &files[1] } },
    { &files[2], &files[0], { &files[2], &files[0] } },
    { nullptr, nullptr, { &files[0], &files[1], &files[2] } },
  };
  for (const row &r : rows)
    {
      struct walk w = { {}, r.stop_at };
      kezarch_iterate_over_objfiles_in_search_order (win, visit, &w,
						     r.current);
      EXPECT_EQ (w.seen, r.expected);
    }
  current_program_space = saved;
}

/* A 32-bit ELF file holding the given sections, written by BFD.  */
std::string
write_elf (const test_elf_sections &sections)
{
  // Returns the path of the file it made. The caller must delete it.
  return test_write_elf ("kez-x86-test", "elf32-i386", "i386", sections);
}

TEST_F (X86Test, CoreFilesOfWindowsProgramsAreRecognised)
{
  struct row
  {
    size_t reg_size;
    enum kez_osabi osabi;
  };
  // The sniffer has just the size of the .reg section to go by in these files. The same file with
  // 700 bytes stays unknown.
  const row rows[] = {
    { 716, KEZ_OSABI_CYGWIN },
    { 700, KEZ_OSABI_UNKNOWN },
  };
  for (const row &r : rows)
    {
      std::string path
	= write_elf ({ { ".reg", std::vector<kez_byte> (r.reg_size) } });
      struct bfd *abfd = bfd_openr (path.c_str (), nullptr);
      // BFD fills in the section list while it recognises the format, so this must come before the
      // sniffer looks for .reg.
      ASSERT_TRUE (bfd_check_format (abfd, bfd_object));
      EXPECT_EQ (win32_osabi_sniffer (abfd), r.osabi) << r.reg_size;
      // The descriptor is closed before its file is deleted, in each round, so that no temporary
      // files are left behind.
      bfd_close (abfd);
      unlink (path.c_str ());
    }
}

TEST_F (X86Test, CoreModuleSectionsListTheLoadedLibraries)
{
  struct kezarch *win = x86_arch (nullptr, KEZ_OSABI_CYGWIN);
  // Two of the five records are expected in the list. prog.exe and the record made with 100 are
  // left out although their sections are named .module, and the last one is in a section of
  // another name.
  std::string path = write_elf ({
    { ".module", test_windows_module (0x400000, "prog.exe", 0) },
    { ".module", test_windows_module (0x61000000, "broken.dll", 100) },
    { ".module", test_windows_module (0x77000000, "/no/kernel32.dll", 0) },
    { ".module", test_windows_module (0x78000000, "/no/msvcrt.dll", 0) },
    { ".other", test_windows_module (0x79000000, "/no/other.dll", 0) },
  });
  struct bfd *abfd = bfd_openr (path.c_str (), nullptr);
  ASSERT_TRUE (bfd_check_format (abfd, bfd_object));
  // Neither library exists on disk, so each address is the module's base plus 0x1000.
  EXPECT_EQ (win32_core_library_text (win, abfd),
	     "<library-list>\n"
	     "<library name=\"/no/kernel32.dll\"><segment "
	     "address=\"0x77001000\"/></library>"
	     "<library name=\"/no/msvcrt.dll\"><segment "
	     "address=\"0x78001000\"/></library>"
	     "</library-list>\n");
  // No core file gives an empty but complete document, not an empty string.
  EXPECT_EQ (win32_core_library_text (win, nullptr),
	     "<library-list>\n</library-list>\n");

  /* Read through the core-file method in pieces, as the core target
     does.  */
  struct bfd *saved = core_bfd;
  // The transfer method takes no file argument and reads this global.
  core_bfd = abfd;
  /* The document is text: no terminating zero is transferred.  */
  std::string whole = win32_core_library_text (win, abfd);
  std::string pieces;
  kez_byte buf[7];
  ULONGEST n;
  // The text received so far is also the next offset. A buffer of 7 bytes cuts through tags and
  // names, so a piece that is lost or repeated shows up in the comparison. Zero bytes mean the
  // end.
  while ((n = kezarch_core_xfer_shared_libraries (win, buf, pieces.size (),
						  sizeof buf))
	 != 0)
    pieces.append ((const char *) buf, n);
  EXPECT_EQ (pieces, whole);
  // An offset far past the end gives 0 bytes, the same answer as at the end.
  EXPECT_EQ (kezarch_core_xfer_shared_libraries (win, buf, 100000, 7), 0u);
  // Put back before the file is closed, so the global does not point at a closed descriptor.
  core_bfd = saved;
  bfd_close (abfd);
  unlink (path.c_str ());
}

} // namespace

/* The 32-bit x86 calling convention through a register cache and the
   test target's memory: argument layout and alignment, the hidden
   structure-return pointer, the small-structure convention of
   "struct-convention", and x87 results.  */
namespace
{

// Gives the calling-convention tests a thread with its registers set to zero and a page of zeroed
// stack below 0x10000, where arguments are laid out and structures are read.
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
    // Drops what an earlier test may have left under this thread id before a cache is asked for.
    invalidate_regcaches_for_ptid (thread);
    cache = regcache_for_thread_arch_aspace (thread, arch, nullptr);
    // 16 bytes are enough for the largest core register, the 10-byte x87 ones, so one buffer
    // serves the whole loop.
    std::vector<kez_byte> zero (16, 0);
    for (int i = 0; i < I386_NUM_CORE_REGS; i++)
      regcache_raw_supply (cache, i, zero.data ());
    test_target::fill (0xf000, 0x1000);
    // Arguments are pushed down from 0x10000, so this is the page they land in.
    for (CORE_ADDR a = 0xf000; a < 0x10000; a++)
      test_target::get ().memory[a] = 0;
  }
  void
  TearDown () override
  {
    // The setting is global. Restoring it here works even when a test stops early at a fatal
    // assertion.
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
    // LEN may be at most 8, the size of the buffer.
    kez_byte buf[8];
    EXPECT_EQ (target_memory_read (addr, buf, len), 0);
    return bytes_to_unsigned (buf, len, BFD_ENDIAN_LITTLE);
  }
  struct value *
  with_bytes (struct type *type, kez_byte first)
  {
    struct value *value = value_new (type);
    // Rising bytes show where an argument landed and in which order: an int that starts at 0x10
    // reads back as 0x13121110.
    for (unsigned i = 0; i < TYPE_LENGTH (type); i++)
      value_contents_raw_ptr (value)[i] = (kez_byte) (first + i);
    return value;
  }
  struct type *
  record (std::vector<struct type *> fields)
  {
    struct type *t = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
    // Fields are appended one after the other, so offsets and total size follow from their types.
    // The shared name "f" does not matter, as the convention looks at types and sizes.
    for (struct type *f : fields)
      composite_type_append_field (t, "f", f);
    return t;
  }
  enum return_value_convention
  read (struct type *type, kez_byte *buf)
  {
    // The null last argument selects reading: BUF receives the value. The tests of forced results
    // pass null for BUF and give the bytes to write in the last argument.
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
  // The return address is 0x8048000, the stack starts at 0x10000, and the 1 with 0xe000 asks for a
  // hidden structure-return pointer as the first word.
  CORE_ADDR ret = i386_layout_call_args (arch, nullptr, cache, 0x8048000, 4,
					 args, 0x10000, 1, 0xe000);
  CORE_ADDR esp = raw (I386_ESP_REGNUM);
  CORE_ADDR first = esp + 4;
  /* 4 (hidden pointer) + 4 (int) -> 16 + 16 (vector) + 4 (char) + 4. */
  EXPECT_EQ (first, (0x10000u - 40) & ~15u);
  EXPECT_EQ (memory (esp), 0x8048000u);
  EXPECT_EQ (memory (first), 0xe000u);
  EXPECT_EQ (memory (first + 4), 0x13121110u);
  EXPECT_EQ (memory (first + 16), 0x23222120u);
  EXPECT_EQ (memory (first + 28), 0x2f2e2d2cu);
  // The char and the short take a 4-byte slot each. Just the bytes that belong to the value are
  // compared.
  EXPECT_EQ (memory (first + 32, 1), 0x40u);
  EXPECT_EQ (memory (first + 36, 2), 0x5150u);
  // The frame pointer is set as if the callee had begun a frame at esp, and the result, esp + 8,
  // is the address that identifies such a frame.
  EXPECT_EQ (raw (I386_EBP_REGNUM), esp);
  EXPECT_EQ (ret, esp + 8);

  // A vector inside a structure or an array passes its alignment on to the whole. long double does
  // not ask for 16 although it takes more than 8 bytes.
  EXPECT_TRUE (i386_needs_16_alignment (record ({ bt->int_type, v4sf })));
  EXPECT_TRUE (i386_needs_16_alignment (array_type_for_range (v4sf, 0, 1)));
  EXPECT_FALSE (i386_needs_16_alignment (bt->long_double_type));
  EXPECT_FALSE (i386_needs_16_alignment (record ({ bt->double_type })));
}

TEST_F (I386ConventionTest, SmallStructuresFollowTheConvention)
{
  // eax is a plausible address on purpose: it can be read as a pointer to the structure or as the
  // structure itself, and the results below tell which was done.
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
  // The bytes at 0xf100 hold the low byte of their own address, so 00 01 02 03 shows that the
  // structure was fetched through eax.
  EXPECT_EQ (bytes_to_unsigned (buf, 4, BFD_ENDIAN_LITTLE), 0x03020100u);

  test_command ("set struct-convention reg");
  EXPECT_EQ (read (s4, buf), RETURN_VALUE_REGISTER_CONVENTION);
  // Now the value is eax itself, 0xf100. The 8-byte structure also takes edx as its upper half.
  EXPECT_EQ (bytes_to_unsigned (buf, 4, BFD_ENDIAN_LITTLE), 0xf100u);
  EXPECT_EQ (read (s8, buf), RETURN_VALUE_REGISTER_CONVENTION);
  EXPECT_EQ (bytes_to_unsigned (buf, 8, BFD_ENDIAN_LITTLE),
	     0x556677880000f100u);
  // Three bytes match no register size, so this structure stays in memory even under "reg".
  EXPECT_EQ (read (s3, buf), RETURN_VALUE_ABI_RETURNS_ADDRESS);

  /* Structures of one floating-point member come back in st0.  */
  kez_byte st0[10];
  long double half = 0.5L;
  // Counts on the host's long double having the x87 format in its first 10 bytes, as it has on
  // x86.
  memcpy (st0, &half, 10);
  regcache_raw_supply (cache, I386_ST0_REGNUM, st0);
  for (struct type *member :
       { bt->float_type, bt->double_type, bt->long_double_type })
    {
      memset (buf, 0, sizeof buf);
      EXPECT_EQ (read (record ({ member }), buf),
		 RETURN_VALUE_REGISTER_CONVENTION);
      long double got = 0;
      // The value was converted from the register's format to the member's type, so it is read
      // back with the host type of that size.
      if (TYPE_LENGTH (member) == 4)
	got = *(float *) buf;
      else if (TYPE_LENGTH (member) == 8)
	got = *(double *) buf;
      else
	memcpy (&got, buf, 10);
      EXPECT_EQ (got, 0.5L) << TYPE_LENGTH (member);
    }

  test_command ("set struct-convention pcc");
  // Under "pcc" size does not matter: even a structure with a single float, which "reg" takes from
  // st0, is in memory.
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
  // A short is the low half of eax. The upper half is ignored.
  read (bt->short_type, buf);
  EXPECT_EQ (bytes_to_unsigned (buf, 2, BFD_ENDIAN_LITTLE), 0x3344u);

  /* Forcing a float result: st0 holds it and is the only value.  */
  float f = 2.25f;
  i386_returned_value (arch, nullptr, bt->float_type, cache, nullptr,
		       (const kez_byte *) &f);
  kez_byte st0[16];
  regcache_raw_read (cache, I386_ST0_REGNUM, st0);
  long double got = 0;
  memcpy (&got, st0, 10);
  EXPECT_EQ (got, 2.25L);
  // ST0 + 9 is the status word. One value pushed on an empty stack moves TOP from 0 to 7.
  EXPECT_EQ ((raw (I386_ST0_REGNUM + 9) >> 11) & 7, 7u);
  // ST0 + 10 is the tag word. Its two top bits are 00, so physical register 7 is valid, and the
  // other seven pairs are 11, empty.
  EXPECT_EQ (raw (I386_ST0_REGNUM + 10), 0x3fffu);

  const kez_byte out[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
  i386_returned_value (arch, nullptr, bt->long_long_type, cache, nullptr, out);
  EXPECT_EQ (raw (I386_EAX_REGNUM), 0x04030201u);
  EXPECT_EQ (raw (I386_EDX_REGNUM), 0x08070605u);
}

} // namespace

/* The 32-bit x86 prologue analysis and unwinders: hand-written
   prologues, the analysis of every function of 32-bit programs the build
   compiled checked against readelf's reading of their call-frame
   information, and frames unwound through the program's code in the test
   target's memory.  */
using namespace x86_fixture;

namespace
{

// Puts machine code into the test target's memory and runs the prologue analysis on it. The frame
// tests build on this class and use the same memory.
class I386PrologueTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    arch = test_find_arch ("i386", KEZ_OSABI_LINUX);
    ASSERT_NE (arch, nullptr);
    test_target::push ();
  }
  void
  TearDown () override
  {
    test_target::pop ();
    // The memory belongs to the one test target of the program, so code and stack bytes would
    // otherwise stay readable in later tests.
    test_target::get ().memory.clear ();
  }

  void
  place (CORE_ADDR addr, const std::vector<kez_byte> &bytes)
  {
    for (size_t i = 0; i < bytes.size (); i++)
      test_target::get ().memory[addr + i] = bytes[i];
  }
  /* Analyse the code BYTES placed at 0x1000, stopped at CURRENT (an
     offset from the start).  */
  struct i386_prologue_cache
  analyse (const std::vector<kez_byte> &bytes, CORE_ADDR current,
	   CORE_ADDR *end)
  {
    // Removes the previous code first. A shorter sequence would otherwise be followed by leftovers
    // that the scan could read as more prologue.
    test_target::get ().memory.clear ();
    place (0x1000, bytes);
    struct i386_prologue_cache cache;
    // The scan records what it finds and leaves the rest, so the cache needs its starting values:
    // -1 for no save slot and no frame size.
    i386_prologue_cache_init (&cache);
    *end
      = i386_scan_prologue (arch, 0x1000, 0x1000 + current, &cache) - 0x1000;
    return cache;
  }

  struct kezarch *arch = nullptr;
};

TEST_F (I386PrologueTest, HandWrittenPrologues)
{
  CORE_ADDR end;
  /* push %ebp; movl $0,%eax; mov %esp,%ebp; sub $0x18,%esp; push %ebx.  */
  std::vector<kez_byte> scheduled
    = { 0x55, 0xb8, 0, 0, 0, 0, 0x89, 0xe5, 0x83, 0xec, 0x18, 0x53, 0x90 };
  // 0x100 lies past the code, so the stop address does not limit the scan.
  struct i386_prologue_cache c = analyse (scheduled, 0x100, &end);
  EXPECT_EQ (c.locals_size, 24);
  // Slots are offsets from the frame base, where the old ebp lies (offset 0). ebx is pushed below
  // 24 bytes of locals, at -(24 + 4).
  EXPECT_EQ (c.save_slots[I386_EBX_REGNUM], -28);
  EXPECT_EQ (c.save_slots[I386_EBP_REGNUM], 0);
  // 1 + 5 + 2 + 3 + 1 bytes. The movl in the middle is skipped over, and the final nop is not part
  // of the prologue.
  EXPECT_EQ (end, 12u);

  /* enter $16,$0.  */
  c = analyse ({ 0xc8, 0x10, 0x00, 0x00, 0x90 }, 0x100, &end);
  EXPECT_EQ (c.locals_size, 16);
  EXPECT_EQ (end, 4u);

  /* Stopped on mov %esp,%ebp: ebp saved, no frame pointer yet.  */
  c = analyse ({ 0x55, 0x89, 0xe5, 0x90 }, 1, &end);
  EXPECT_EQ (end, 1u);
  EXPECT_EQ (c.save_slots[I386_EBP_REGNUM], 0);
  // -1 means that no frame pointer is set up yet. With one that has no locals the size would be 0.
  // Until then the base is found from esp, here at distance 0 since the push has just stored ebp
  // there.
  EXPECT_EQ (c.locals_size, -1);
  EXPECT_EQ (c.sp_to_base, 0);

  /* leal (%esp),%ebp and a large local area by subl $imm32.  */
  c = analyse (
    { 0x55, 0x8d, 0x2c, 0x24, 0x81, 0xec, 0x00, 0x10, 0, 0, 0x56, 0x57, 0x90 },
    0x100, &end);
  EXPECT_EQ (c.locals_size, 0x1000);
  // Two pushes below 0x1000 bytes of locals, 4 bytes apart.
  EXPECT_EQ (c.save_slots[I386_ESI_REGNUM], -0x1004);
  EXPECT_EQ (c.save_slots[I386_EDI_REGNUM], -0x1008);
  EXPECT_EQ (end, 12u);

  /* Padding, then a jump to the real prologue.  */
  c = analyse (
    { 0x90, 0x8b, 0xff, 0xeb, 0x02, 0xcc, 0xcc, 0x55, 0x89, 0xe5, 0x90 },
    0x100, &end);
  EXPECT_EQ (c.locals_size, 0);
  // The two padding instructions take 3 bytes. The jump at offset 3 ends at 5 and goes 2 further
  // to the push at 7, so the prologue ends at 10 and the bytes jumped over are not looked at.
  EXPECT_EQ (end, 10u);

  /* Stack realignment as compilers write it for main.  */
  std::vector<kez_byte> realign
    = { 0x8d, 0x4c, 0x24, 0x04, 0x83, 0xe4, 0xf0, 0xff,
	0x71, 0xfc, 0x55, 0x89, 0xe5, 0x51, 0x90 };
  // Offset 5 is inside the and instruction that aligns the stack. The lea has already run, so ecx
  // is known to hold the old stack address, and the end is held at the stop address.
  c = analyse (realign, 5, &end);
  EXPECT_EQ (c.realign_reg, I386_ECX_REGNUM);
  EXPECT_EQ (end, 5u);
  c = analyse (realign, 0x100, &end);
  EXPECT_EQ (c.realign_reg, I386_ECX_REGNUM);
  // ecx is pushed right after the frame pointer is set, one word below the base. The unwinder
  // needs that copy once the function reuses ecx.
  EXPECT_EQ (c.save_slots[I386_ECX_REGNUM], -4);
  EXPECT_EQ (end, 14u);
  /* The stack pointer is never the register.  */
  realign[1] = 0x64;
  c = analyse (realign, 0x100, &end);
  // The changed byte makes the lea write esp. The sequence is then not taken as realignment, and
  // the scan stops without finding a frame.
  EXPECT_EQ (c.realign_reg, -1);
  EXPECT_EQ (c.locals_size, -1);

  /* Inside the struct-return sequence the return address is in eax.  */
  c = analyse ({ 0x58, 0x87, 0x04, 0x24, 0x55 }, 1, &end);
  // The pop has moved the return address from the stack into eax, and the exchange that puts it
  // back has not run yet.
  EXPECT_EQ (c.return_pc_in_eax, 1);
  c = analyse ({ 0x58, 0x87, 0x44, 0x24, 0x00, 0x55, 0x89, 0xe5, 0x90 }, 0x100,
	       &end);
  // The longer form of the exchange, with a displacement byte of 0, must be recognised too. Once
  // it has run the return address is back on the stack and the normal prologue follows.
  EXPECT_EQ (c.return_pc_in_eax, 0);
  EXPECT_EQ (c.locals_size, 0);
}

TEST_F (I386PrologueTest, JumpsPatternsAndPrologueEnds)
{
  // Displacements count from the end of the jump: 0x2005 + 0x10 = 0x2015. The prefix 0x66 shortens
  // the displacement of 0xe9 to 16 bits, so the third one goes from 0x2024 back by 16 to 0x2014.
  // For 0xeb the prefix just adds a byte: 0x2033 + 1.
  place (0x2000, { 0xe9, 0x10, 0, 0, 0 });
  place (0x2010, { 0xeb, 0xfe });
  place (0x2020, { 0x66, 0xe9, 0xf0, 0xff });
  place (0x2030, { 0x66, 0xeb, 0x01 });
  place (0x2040, { 0x90 });
  EXPECT_EQ (i386_jump_target_or_self (arch, 0x2000), 0x2015u);
  EXPECT_EQ (i386_jump_target_or_self (arch, 0x2010), 0x2010u);
  EXPECT_EQ (i386_jump_target_or_self (arch, 0x2020), 0x2014u);
  EXPECT_EQ (i386_jump_target_or_self (arch, 0x2030), 0x2034u);
  EXPECT_EQ (i386_jump_target_or_self (arch, 0x2040), 0x2040u);
  // Nothing is placed at 0x9000. Memory that cannot be read is treated like code that is no jump.
  EXPECT_EQ (i386_jump_target_or_self (arch, 0x9000), 0x9000u);

  /* A thunk of two instructions: movl $imm32,%ecx; jmp rel32.  */
  static const struct i386_byte_pattern seq[] = {
    { 5, { 0xb8 }, { 0xfe } },
    { 5, { 0xe9 }, { 0xff } },
    { 0, { 0 }, { 0 } },
  };
  // The mask 0xfe ignores the lowest opcode bit, so 0xb9 matches the pattern 0xb8. The entry with
  // length 0 ends the table.
  place (0x3000, { 0xb9, 1, 2, 3, 4, 0xe9, 0, 0, 0, 0, 0x90 });
  EXPECT_TRUE (i386_inside_sequence_p (0x3000, seq));
  // For an address at the second instruction the bytes before it must match the first one as well.
  // That is why the jump at 0x3105, which follows nops, is refused.
  EXPECT_TRUE (i386_inside_sequence_p (0x3005, seq));
  EXPECT_FALSE (i386_inside_sequence_p (0x300a, seq));
  place (0x3100, { 0x90, 0x90, 0x90, 0x90, 0x90, 0xe9, 0, 0, 0, 0 });
  EXPECT_FALSE (i386_inside_sequence_p (0x3105, seq));
  // This looks at the one instruction at the address, without asking what comes before it, and
  // returns the table entry that matched.
  EXPECT_EQ (i386_find_pattern (0x3005, seq), &seq[1]);

  /* Past the frame set-up and the position-independent-code set-up.  */
  place (0x4000, { 0x55, 0x89, 0xe5, 0x53, 0xe8, 0, 0, 0, 0, 0x5b, 0x81, 0xc3,
		   1, 2, 3, 4, 0x90 });
  // 1 + 2 + 1 bytes of frame set-up, then call, pop %ebx and add $imm32,%ebx with 5 + 1 + 6 bytes:
  // 16 in total.
  EXPECT_EQ (i386_after_prologue (arch, 0x4000), 0x4010u);
  /* With a save of %ebx in between.  */
  place (0x4100, { 0x55, 0x89, 0xe5, 0xe8, 0, 0, 0, 0, 0x5b, 0x89, 0x5d, 0xf8,
		   0x81, 0xc3, 1, 2, 3, 4, 0x90 });
  // Here ebx is stored with a 3-byte mov between the pop and the add, so the end is 18 bytes in.
  EXPECT_EQ (i386_after_prologue (arch, 0x4100), 0x4112u);
  /* No frame set-up: the start itself.  */
  place (0x4200, { 0x8b, 0x44, 0x24, 0x04, 0xc3 });
  EXPECT_EQ (i386_after_prologue (arch, 0x4200), 0x4200u);
}

/* ------------------------------------------------------------------ */
/* Real compiler output, with readelf as the oracle.  */

TEST_F (I386PrologueTest, AnalysisAgreesWithCallFrameInformation)
{
  // These registers are compared. Others in a row, such as the return address, are skipped.
  static const std::map<std::string, int> regnums = {
    { "ebx", I386_EBX_REGNUM },
    { "esi", I386_ESI_REGNUM },
    { "edi", I386_EDI_REGNUM },
    { "ebp", I386_EBP_REGNUM },
  };
  for (const char *fixture : { "insns-i386-O0", "insns-i386-O2" })
    {
      /* The program's code in the target's memory.  */
      test_target::get ().memory.clear ();
      ASSERT_TRUE (place_image (fixture)) << fixture;

      // The counters guard against a test that passes because nothing was compared, for example
      // when the table could not be read or no function matched.
      int framed = 0, rows_checked = 0, saves_checked = 0;
      for (const cfi_fde &fde : frame_table (fixture))
	{
	  /* Functions that begin with push %ebp.  */
	  if (fde.rows.size () < 3 || fde.rows[1].loc != fde.start + 1
	      || fde.rows[1].cfa != "esp+8")
	    continue;
	  CORE_ADDR prologue_end = i386_after_prologue (arch, fde.start);
	  framed++;
	  for (const cfi_row &row : fde.rows)
	    {
	      // Later rows describe the body or the epilogue, which the prologue scan knows nothing
	      // about.
	      if (row.loc > prologue_end)
		break;
	      std::ostringstream where;
	      where << fixture << " function 0x" << std::hex << fde.start
		    << " at 0x" << row.loc;
	      struct i386_prologue_cache c;
	      i386_prologue_cache_init (&c);
	      // The scan is stopped at the address of each row in turn, so each intermediate state is
	      // compared and not just the final one.
	      i386_scan_prologue (arch, fde.start, row.loc, &c);
	      if (row.cfa.rfind ("esp+", 0) == 0)
		{
		  /* Without a frame pointer: the frame base is esp plus
		     sp_to_base, 8 below the caller's esp.  */
		  EXPECT_EQ (c.locals_size, -1) << where.str ();
		  // After the push the rule is esp+8 and sp_to_base is 0. At the entry it is esp+4, so
		  // sp_to_base must be -4.
		  EXPECT_EQ (c.sp_to_base + 8, std::stoll (row.cfa.substr (4)))
		    << where.str ();
		}
	      else if (row.cfa == "ebp+8")
		{
		  EXPECT_GE (c.locals_size, 0) << where.str ();
		  for (const auto &reg : row.regs)
		    {
		      auto n = regnums.find (reg.first);
		      if (n == regnums.end ())
			continue;
		      int64_t expected = -1;
		      // Offsets in the table count from the caller's esp, which is 8 above the frame base.
		      // "c-12" therefore means slot 8 - 12 = -4, and "c-8", the saved ebp, is slot 0.
		      if (reg.second.rfind ("c-", 0) == 0)
			expected = 8 - std::stoll (reg.second.substr (2));
		      // A register that this row does not list as saved in the frame must be -1 in the
		      // cache too, so a save that is reported too early also fails.
		      EXPECT_EQ (c.save_slots[n->second], expected)
			<< where.str () << " " << reg.first;
		      // ebp is saved in each of these frames, so counting it would hide that no other save
		      // was ever compared.
		      saves_checked += expected != -1 && reg.first != "ebp";
		    }
		}
	      else
		continue;
	      // Rows with another kind of rule do not get here and are not counted.
	      rows_checked++;
	    }
	}
      EXPECT_GE (framed, 5) << fixture;
      EXPECT_GE (rows_checked, 15) << fixture;
      if (std::string (fixture) == "insns-i386-O2")
	{
	  // This is asked of the optimised program alone. The other one is not required to save any of
	  // these registers in its prologues.
	  EXPECT_GT (saves_checked, 0);
	}
    }
}

/* ------------------------------------------------------------------ */
/* Frames.  */

class I386FrameTest : public I386PrologueTest
{
protected:
  void
  SetUp () override
  {
    I386PrologueTest::SetUp ();
    bfd_init ();
    test_target::spaces_setup ();
    // Loads the program, fills 0x200 bytes of stack from 0x100 below the stack address, and makes
    // ARCH and the thread current. The object file comes back through the last argument for
    // TearDown.
    frames_program_load (fixture (), stack - 0x100, 0x200, arch, thread,
			 &objfile);
  }
  void
  TearDown () override
  {
    // The program goes first, while the target and its memory are still there. The base class then
    // takes those away.
    frames_program_unload (objfile);
    I386PrologueTest::TearDown ();
  }

  /* The program the frames are in.  */
  virtual const char *
  fixture ()
  {
    // SetUp runs after the object is fully constructed, so a derived class can choose another
    // program by overriding this.
    return "insns-i386-nocfi";
  }

  CORE_ADDR
  sym (const char *name)
  {
    // An unknown name is recorded as a failure and gives address 0. The test goes on, so later
    // failures may just follow from this one.
    struct bound_minimal_symbol m = minsym_lookup_name (name);
    EXPECT_NE (m.minsym, nullptr) << name;
    return m.minsym != nullptr ? bound_minsym_address (m) : 0;
  }
  void
  put (CORE_ADDR addr, uint32_t v)
  {
    // Stores a 32-bit word in the target's byte order, which is how return addresses and saved
    // registers lie on the stack.
    kez_byte buf[4];
    unsigned_to_bytes (buf, 4, BFD_ENDIAN_LITTLE, v);
    place (addr, { buf[0], buf[1], buf[2], buf[3] });
  }
  /* The innermost frame at PC with ESP and EBP; every other register
     holds 0x5100 plus its number, eflags has the direction flag set.  */
  struct stack_frame *
  frame_at (CORE_ADDR pc, CORE_ADDR esp, CORE_ADDR ebp)
  {
    // Both caches must go before new registers are supplied. Otherwise a second call within a test
    // would return the frame built from the first call's registers.
    reinit_frame_cache ();
    invalidate_regcaches_for_ptid (thread);
    struct regcache *cache = current_thread_regcache ();
    // Large enough for the 10-byte x87 registers. Bytes above the fourth stay zero.
    kez_byte buf[16] = { 0 };
    for (int i = 0; i < I386_NUM_CORE_REGS; i++)
      {
	// A different value in each register shows, after unwinding, whether the caller's value came
	// from this register, from the stack or from a wrong one.
	uint32_t v = 0x5100 + i;
	if (i == I386_ESP_REGNUM)
	  v = esp;
	else if (i == I386_EBP_REGNUM)
	  v = ebp;
	else if (i == I386_EIP_REGNUM)
	  v = pc;
	else if (i == I386_EFLAGS_REGNUM)
	  v = 0x646;
	unsigned_to_bytes (buf, 4, BFD_ENDIAN_LITTLE, v);
	regcache_raw_supply (cache, i, buf);
      }
    return frame_current ();
  }

  const struct ptid thread = { 64, 64, 0 };
  const CORE_ADDR stack = 0x7ff000;
  struct objfile *objfile = nullptr;
};

TEST_F (I386FrameTest, PrologueFramesUnwindThroughTheSavedRegisters)
{
  /* Inside "many" after its prologue: push %ebp; mov %esp,%ebp; ...  */
  CORE_ADDR func = sym ("many");
  CORE_ADDR body = i386_after_prologue (arch, func);
  ASSERT_GT (body, func);
  struct i386_prologue_cache c;
  i386_prologue_cache_init (&c);
  // The save slots are taken from the analysis, so the test does not depend on which registers the
  // compiler chose to push.
  i386_scan_prologue (arch, func, body, &c);

  CORE_ADDR base = stack;
  put (base, 0x7ff080); /* the caller's ebp */
  put (base + 4, sym ("main") + 0x40);
  // Plants 0x7700 plus the register number in each slot found. Such a value cannot be confused
  // with the 0x5100 range of the live registers.
  for (int r = 0; r < I386_NUM_SAVED_REGS; r++)
    if (c.save_slots[r] != -1 && r != I386_EBP_REGNUM)
      put (base + c.save_slots[r], 0x7700 + r);

  // The distance of 0x40 to esp plays no part in the checks: in the body the frame is found
  // through ebp.
  struct stack_frame *frame = frame_at (body, base - 0x40, base);
  EXPECT_TRUE (frame_unwinder_is (frame, i386_prologue_unwinder ()));
  EXPECT_EQ (get_frame_unwind_stop_reason (frame), UNWIND_NONE);
  // The frame is identified by the caller's esp, above the saved ebp and the return address, and
  // by the start of the function. Both stay the same while the function runs.
  EXPECT_EQ (get_frame_id (frame).stack_addr, base + 8);
  EXPECT_EQ (get_frame_id (frame).code_addr, func);
  EXPECT_EQ (frame_base_address (frame), base);
  EXPECT_EQ (unwound_register_unsigned (frame, I386_EIP_REGNUM),
	     sym ("main") + 0x40);
  EXPECT_EQ (unwound_register_unsigned (frame, I386_ESP_REGNUM), base + 8);
  EXPECT_EQ (unwound_register_unsigned (frame, I386_EBP_REGNUM), 0x7ff080u);
  for (int r = 0; r < 8; r++)
    {
      if (r == I386_ESP_REGNUM || r == I386_EBP_REGNUM)
	continue;
      // A register without a slot has not been changed by this function as far as the analysis
      // knows, so the caller sees its current value.
      EXPECT_EQ (unwound_register_unsigned (frame, r),
		 c.save_slots[r] != -1 ? 0x7700u + r : 0x5100u + r)
	<< r;
    }
  /* The direction flag is cleared.  */
  EXPECT_EQ (unwound_register_unsigned (frame, I386_EFLAGS_REGNUM), 0x246u);

  /* A frame pointer of zero marks the outermost frame.  */
  frame = frame_at (body, base - 0x40, 0);
  // The same code and stack as before, with ebp alone changed to 0, so the stop comes from the
  // frame pointer and not from unreadable memory.
  EXPECT_EQ (get_frame_unwind_stop_reason (frame), UNWIND_OUTERMOST);
}

TEST_F (I386FrameTest, EntryAndReturnFrames)
{
  /* At the first instruction the return address is at esp.  */
  CORE_ADDR func = sym ("add");
  put (stack, sym ("main") + 0x20);
  struct stack_frame *frame = frame_at (func, stack, 0x7ff080);
  EXPECT_TRUE (frame_unwinder_is (frame, i386_prologue_unwinder ()));
  // Nothing is pushed yet. The base is already given as the place where push %ebp will store, so
  // it does not move when the push runs.
  EXPECT_EQ (frame_base_address (frame), stack - 4);
  EXPECT_EQ (unwound_register_unsigned (frame, I386_EIP_REGNUM),
	     sym ("main") + 0x20);
  EXPECT_EQ (unwound_register_unsigned (frame, I386_ESP_REGNUM), stack + 4);
  // ebp is not saved at this point, so the caller's value is the one still in the register.
  EXPECT_EQ (unwound_register_unsigned (frame, I386_EBP_REGNUM), 0x7ff080u);

  /* On the ret the epilogue unwinder takes the innermost frame.  */
  CORE_ADDR ret = func;
  kez_byte op = 0;
  // Compares single bytes and does not decode instructions, so the code of "add" must have no 0xc3
  // byte before its ret. The loop also ends when memory cannot be read, which the assertion after
  // it catches.
  while (target_memory_read (ret, &op, 1) == 0 && op != 0xc3)
    ret++;
  ASSERT_EQ (op, 0xc3);
  /* The compiler of the fixture keeps its call-frame information valid in
     epilogues, and its symtab says so; but the program was built without
     any, so there is nothing to leave the frame to: with or without the
     promise the epilogue unwinder takes it.  */
  struct symtab *symtab = symtab_for_pc (ret);
  ASSERT_NE (symtab, nullptr);
  EXPECT_TRUE (symtab->epilogue_unwind_valid);
  for (int promised : { 1, 0 })
    {
      symtab->epilogue_unwind_valid = promised;
      frame = frame_at (ret, stack, 0x7ff080);
      EXPECT_TRUE (frame_unwinder_is (frame, i386_epilogue_unwinder ()))
	<< promised;
      EXPECT_EQ (unwound_register_unsigned (frame, I386_EIP_REGNUM),
		 sym ("main") + 0x20)
	<< promised;
      EXPECT_EQ (unwound_register_unsigned (frame, I386_ESP_REGNUM), stack + 4)
	<< promised;
      EXPECT_EQ (unwound_register_unsigned (frame, I386_EBP_REGNUM), 0x7ff080u)
	<< promised;
      // With esp at the return address the caller's esp is stack + 4, and the code address is the
      // function's start although the frame was built at its end.
      EXPECT_EQ (get_frame_id (frame).stack_addr, stack + 4) << promised;
      EXPECT_EQ (get_frame_id (frame).code_addr, func) << promised;
    }
  // The flag belongs to the loaded symbol table, so it gets back the value that was checked above.
  symtab->epilogue_unwind_valid = 1;
}

/* The same function built with call-frame information.  */
class I386CfiFrameTest : public I386FrameTest
{
protected:
  const char *
  fixture () override
  {
    // This program has call-frame information, so two unwinders can handle the same ret and the
    // choice between them can be tested.
    return "insns-i386-O0";
  }
};

TEST_F (I386CfiFrameTest, RetWithCallFrameInformation)
{
  CORE_ADDR func = sym ("add");
  CORE_ADDR ret = 0;
  // Takes the first ret listed at or after the function's start, which relies on the listing being
  // in address order.
  for (const listed_insn &insn : listing (fixture ()))
    if (insn.addr >= func && insn.mnemonic == "ret")
      {
	ret = insn.addr;
	break;
      }
  ASSERT_NE (ret, 0u);
  put (stack, sym ("main") + 0x20);
  /* The slot the caller's ebp was just popped from.  */
  put (stack - 4, 0x7ff080);
  struct symtab *symtab = symtab_for_pc (ret);
  ASSERT_NE (symtab, nullptr);
  EXPECT_TRUE (symtab->epilogue_unwind_valid);

  /* The unit vouches for its information, so the frame is left to it;
     without the promise the epilogue unwinder takes it.  Both give the
     caller the same registers.  */
  for (int promised : { 1, 0 })
    {
      symtab->epilogue_unwind_valid = promised;
      struct stack_frame *frame = frame_at (ret, stack, 0x7ff080);
      // PROMISED is compared as a number, so it must be exactly 0 or 1. This check and the next
      // one are opposites: exactly one of the two unwinders may own the frame.
      EXPECT_EQ (frame_unwinder_is (frame, &cfi_frame_unwind), promised);
      EXPECT_EQ (frame_unwinder_is (frame, i386_epilogue_unwinder ()),
		 !promised);
      EXPECT_EQ (unwound_register_unsigned (frame, I386_EIP_REGNUM),
		 sym ("main") + 0x20)
	<< promised;
      EXPECT_EQ (unwound_register_unsigned (frame, I386_ESP_REGNUM), stack + 4)
	<< promised;
      EXPECT_EQ (unwound_register_unsigned (frame, I386_EBP_REGNUM), 0x7ff080u)
	<< promised;
    }
  symtab->epilogue_unwind_valid = 1;
}

TEST_F (I386FrameTest, StackThunksOutsideFunctions)
{
  /* push $imm32; jmp rel32 in memory no symbol covers.  */
  const CORE_ADDR thunk = 0x100000;
  // Written far from the loaded program, so no function is found for the address and the bytes are
  // all there is to go by.
  place (thunk, { 0x68, 1, 2, 3, 4, 0xe9, 0, 0, 0, 0 });
  put (stack, sym ("main") + 0x10);
  // Stopped on the second instruction, the jmp. The thunk is recognised from there because the
  // push before it matches as well. The caller's address is read from the word at esp.
  struct stack_frame *frame = frame_at (thunk + 5, stack, 0x7ff080);
  EXPECT_TRUE (frame_unwinder_is (frame, i386_stack_thunk_unwinder ()));
  EXPECT_EQ (unwound_register_unsigned (frame, I386_EIP_REGNUM),
	     sym ("main") + 0x10);
}

TEST_F (I386FrameTest, LinuxSignalTrampolines)
{
  const CORE_ADDR rt = 0x100100, plain = 0x100200;
  // Instructions start at offsets 0 and 5 here, and at 0, 1 and 6 in the other trampoline. The
  // rows below use just these, since a thread can stop on no other address in the sequence.
  place (rt, { 0xb8, 0xad, 0x00, 0x00, 0x00, 0xcd, 0x80 });
  place (plain, { 0x58, 0xb8, 0x77, 0x00, 0x00, 0x00, 0xcd, 0x80 });
  CORE_ADDR interrupted = sym ("choose") + 3;
  // Writes the five registers that are checked or needed at their offsets in the 32-bit Linux
  // signal context.
  auto fill_context = [&] (CORE_ADDR sc) {
    put (sc + 56, interrupted);	 /* eip */
    put (sc + 28, stack + 0x80); /* esp */
    put (sc + 24, stack + 0x90); /* ebp */
    put (sc + 32, 0xb0b0);	 /* ebx */
    put (sc + 64, 0x246);	 /* eflags */
  };
  /* The handler has returned: esp points at the signal number.  */
  const CORE_ADDR esp = stack - 0x40;
  struct
  {
    // For each stop address, the place where the unwinder must look for the context. It moves with
    // the trampoline's progress because the pop changes what esp points at.
    CORE_ADDR pc, context;
  } rows[] = {
    /* The siginfo frame: the third word points at the ucontext, whose
       machine context is 20 bytes in.  */
    { rt, stack - 0x80 + 20 },
    { rt + 5, stack - 0x80 + 20 },
    /* The plain frame: the context after the signal number, or at esp
       once the number is popped.  */
    { plain, esp + 4 },
    { plain + 1, esp },
    { plain + 6, esp },
  };
  // With the context at any of the three places this word is at offset 52, 4 or 8 in it.
  // fill_context writes none of these, so the pointer survives all rows.
  put (esp + 8, stack - 0x80);
  for (const auto &r : rows)
    {
      fill_context (r.context);
      // ebp is 0x4444, which is not a stack address here, so a correct caller's ebp can come from
      // nowhere but the context.
      struct stack_frame *frame = frame_at (r.pc, esp, 0x4444);
      EXPECT_EQ (frame_kind_of (frame), SIGTRAMP_FRAME) << std::hex << r.pc;
      EXPECT_EQ (unwound_register_unsigned (frame, I386_EIP_REGNUM),
		 interrupted)
	<< std::hex << r.pc;
      EXPECT_EQ (unwound_register_unsigned (frame, I386_ESP_REGNUM),
		 stack + 0x80)
	<< std::hex << r.pc;
      EXPECT_EQ (unwound_register_unsigned (frame, I386_EBP_REGNUM),
		 stack + 0x90)
	<< std::hex << r.pc;
      EXPECT_EQ (unwound_register_unsigned (frame, I386_EBX_REGNUM), 0xb0b0u)
	<< std::hex << r.pc;
    }

  /* Other code is no trampoline.  */
  struct stack_frame *frame = frame_at (rt + 2, stack, 0x4444);
  // Offset 2 is in the middle of the first instruction. The bytes from there on do not match, so
  // the code is not taken for a trampoline.
  EXPECT_NE (frame_kind_of (frame), SIGTRAMP_FRAME);
}

TEST_F (I386FrameTest, ImportThunksLeadToTheImportedFunction)
{
  // A second program next to the one the fixture loaded. The fixture does not know about it, so
  // the test frees it itself.
  struct objfile *thunks = nullptr;
  std::string message;
  // Runs the load so that an error comes back as text in MESSAGE. An empty text means that it
  // succeeded.
  test_run_caught (
    [&] () {
      thunks = symbol_file_add_by_name (fixture_path ("thunks").c_str (), 0,
					nullptr, 0);
    },
    &message);
  ASSERT_EQ (message, "");
  ASSERT_NE (thunks, nullptr);
  // The thunks are read as code from the target's memory, so the image must be there as well as
  // the symbols.
  ASSERT_TRUE (place_image (thunks->obfd));

  struct
  {
    const char *thunk;
    CORE_ADDR target;
  } rows[] = {
    { "thunk_imp", 0x401234 },
    { "thunk_imp_short", 0x405678 },
    /* A slot of another name, and a jump through address 0.  */
    { "thunk_other", 0 },
    { "thunk_zero", 0 },
  };
  for (const auto &r : rows)
    {
      CORE_ADDR pc = sym (r.thunk);
      // Without a name the result is the address of the imported function, or 0 if the code is not
      // such a thunk.
      EXPECT_EQ (i386_import_thunk_target (nullptr, pc, nullptr), r.target)
	<< r.thunk;
      // With a name the result is just a yes or no, 1 or 0, and not the address.
      EXPECT_EQ (i386_import_thunk_target (nullptr, pc, "name"),
		 r.target != 0 ? 1u : 0u)
	<< r.thunk;
    }
  // Address 0 is answered with 0 at once, like code that is no thunk.
  EXPECT_EQ (i386_import_thunk_target (nullptr, 0, nullptr), 0u);
  free_objfile (thunks);
}

} // namespace
