/* The x86-64 GNU/Linux architecture: its selection for ELF programs, the
   type sizes, the System V classification of hand-made types, argument
   passing and return values through a register cache, the signal
   trampoline's recognition, and the register notes of core dumps.  */

#include "test-arch.h"
#include "init.h"
#include "test-target.h"
#include "amd64-tdep.h"
#include "charset.h"
#include "i386-tdep.h"
#include "doublest.h"
#include "dwarf2-frame.h"
#include "kez_bfd.h"
#include "keztypes.h"
#include "kezarch-defaults.h"
#include "osabi.h"
#include "regcache.h"
#include "regset.h"
#include "target.h"
#include "value.h"
#include "frame.h"
#include "frame-base.h"
#include "inferior.h"
#include "minsyms.h"
#include "objfiles.h"
#include "symfile.h"
#include "symtab.h"
#include "x86-fixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <sys/user.h>
#include <vector>

using namespace x86_fixture;

namespace
{

// Gives the printable name of a class. The table is indexed by the enumerator's value, so it must
// keep the order of enum amd64_reg_class.
const char *
class_name (enum amd64_reg_class c)
{
  static const char *const names[] = {
    "INTEGER", "SSE",	      "SSEUP",	  "X87",
    "X87UP",   "COMPLEX_X87", "NO_CLASS", "MEMORY",
  };
  return names[c];
}

// Finds the x86-64 GNU/Linux architecture and offers helpers that lay out C-like types by hand, so
// that classification can be tested without a compiled program or debug information.
class Amd64LinuxTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    arch = test_find_arch ("i386:x86-64", KEZ_OSABI_LINUX);
    ASSERT_NE (arch, nullptr);
    bt = builtin_type (arch);
  }

  /* A structure whose fields sit on their natural boundaries (or on
     ALIGN when it is given), padded to the largest alignment.  */
  struct type *
  record (std::vector<struct type *> fields, int align = 0,
	  enum type_code code = TYPE_CODE_STRUCT)
  {
    // With ALIGN 0, {char, int} has its int at offset 4 and is 8 bytes long. With ALIGN 1 the int
    // is at offset 1, which makes a packed structure.
    struct type *t = arch_composite_type (arch, nullptr, code);
    // Starting at 1 keeps the rounding below from dividing by zero when there are no fields.
    int max_align = 1;
    for (struct type *f : fields)
      {
	int a = align != 0 ? align : natural_align (f);
	if (a > max_align)
	  max_align = a;
	composite_type_append_field_aligned (t, "f", f, a);
	/* The first field is not moved by the helper.  */
      }
    // Round up to a multiple of the alignment: {double, int} ends at 12 and becomes (12 + 7) / 8 *
    // 8 = 16. The tail padding decides how many eightbytes the type has.
    TYPE_LENGTH (t)
      = (TYPE_LENGTH (t) + max_align - 1) / max_align * max_align;
    return t;
  }
  // A structure or union is aligned like its strictest field, an array or complex number like its
  // element, and anything else to its own length, within 1 to 16.
  static int
  natural_align (struct type *t)
  {
    t = check_typedef (t);
    if (TYPE_CODE (t) == TYPE_CODE_STRUCT || TYPE_CODE (t) == TYPE_CODE_UNION)
      {
	int a = 1;
	for (int i = 0; i < TYPE_NFIELDS (t); i++)
	  a = std::max (a, natural_align (TYPE_FIELD_TYPE (t, i)));
	return a;
      }
    // Vectors are left out here and fall through to their length: a vector of four floats is
    // aligned to 16, an array of four floats to 4.
    if (TYPE_CODE (t) == TYPE_CODE_ARRAY && !TYPE_VECTOR (t))
      return natural_align (TYPE_TARGET_TYPE (t));
    if (TYPE_CODE (t) == TYPE_CODE_COMPLEX)
      return natural_align (TYPE_TARGET_TYPE (t));
    int len = TYPE_LENGTH (t);
    return len >= 16 ? 16 : (len == 0 ? 1 : len);
  }
  struct type *
  array (struct type *elt, int n)
  {
    // The upper bound is inclusive, hence n - 1.
    return array_type_for_range (elt, 0, n - 1);
  }
  std::string
  classes (struct type *t)
  {
    enum amd64_reg_class c[2];
    // The classifier fills one class for each of the two eightbytes; they are joined as in
    // "INTEGER,SSE".
    amd64_sysv_classify (t, c);
    return std::string (class_name (c[0])) + "," + class_name (c[1]);
  }

  struct kezarch *arch = nullptr;
  const struct builtin_type *bt = nullptr;
};

TEST_F (Amd64LinuxTest, ElfProgramsSelectTheHandler)
{
  EXPECT_EQ (kezarch_ptr_bit (arch), 64);
  EXPECT_EQ (kezarch_long_bit (arch), 64);
  EXPECT_EQ (kezarch_long_long_bit (arch), 64);
  EXPECT_EQ (kezarch_long_double_bit (arch), 128);
  EXPECT_STREQ (kezarch_auto_wide_charset (arch), "UTF-32");
  EXPECT_EQ (kezarch_osabi (arch), KEZ_OSABI_LINUX);

  /* A relocatable object has no ABI-tag note; the test program itself
     has one.  Both are GNU/Linux.  */
  std::string reloc = std::string (KEZ_OBJFILE_FIXTURES) + "/reloc.o";
  // Two different kinds of evidence for the same answer, so the sniffer must not depend on the
  // note alone.
  for (const char *path : { reloc.c_str (), "/proc/self/exe" })
    {
      struct bfd *abfd = bfd_openr (path, nullptr);
      ASSERT_NE (abfd, nullptr) << path;
      // The format has to be recognised before the file's ELF data can be looked at.
      ASSERT_TRUE (bfd_check_format (abfd, bfd_object)) << path;
      // First the sniffer by itself, then the general lookup, which shows that the sniffer's
      // answer gets through.
      EXPECT_EQ (amd64_linux_elf_sniffer (abfd), KEZ_OSABI_LINUX) << path;
      EXPECT_EQ (kezarch_lookup_osabi (abfd), KEZ_OSABI_LINUX) << path;
      bfd_close (abfd);
    }
}

TEST_F (Amd64LinuxTest, ClassificationOfHandMadeTypes)
{
  struct type *i128 = arch_integer_type_new (arch, 128, 0, "__int128");
  struct type *ld = bt->long_double_type;
  struct type *cld = arch_complex_type_new (arch, "complex long double", ld);
  struct type *v4sf = vector_type_new (bt->float_type, 4);
  struct type *v2si = vector_type_new (bt->int_type, 2);
  struct type *f128
    = arch_float_type (arch, 128, "_Float128", floatformats_ieee_quad);

  struct type *bitfields = record ({ bt->int_type, bt->double_type });
  // Only the size in bits changes; the field stays at offset 0 and the double at 8, so the
  // eightbytes keep separate classes.
  TYPE_FIELD (bitfields, 0).bitsize = 3;
  // The int lies at offset 1. An unaligned field sends the whole structure to memory although it
  // is only 5 bytes long.
  struct type *packed = record ({ bt->char_type, bt->int_type }, 1);
  struct type *empty = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);

  // Fields that share an eightbyte are merged, and INTEGER wins over SSE: {int, float} fits in
  // bytes 0 to 7 and is INTEGER alone. {double, int} keeps one class for each half. In the union
  // of long double and int, INTEGER replaces X87 in the first half, and an X87UP without X87
  // before it means memory. Structures of 24 or 32 bytes go to memory by their size here.
  struct
  {
    const char *what;
    struct type *type;
    const char *expected;
  } cases[] = {
    { "int", bt->int_type, "INTEGER,NO_CLASS" },
    { "char", bt->char_type, "INTEGER,NO_CLASS" },
    { "pointer", pointer_type_to (bt->int_type), "INTEGER,NO_CLASS" },
    { "__int128", i128, "INTEGER,INTEGER" },
    { "float", bt->float_type, "SSE,NO_CLASS" },
    { "double", bt->double_type, "SSE,NO_CLASS" },
    { "long double", ld, "X87,X87UP" },
    { "_Float128", f128, "SSE,SSEUP" },
    { "complex float", bt->complex_type, "SSE,NO_CLASS" },
    { "complex double", bt->double_complex_type, "SSE,SSE" },
    { "complex long double", cld, "COMPLEX_X87,NO_CLASS" },
    { "__m128", v4sf, "SSE,SSEUP" },
    { "__m64", v2si, "SSE,NO_CLASS" },
    { "{double,double}", record ({ bt->double_type, bt->double_type }),
      "SSE,SSE" },
    { "{int,float}", record ({ bt->int_type, bt->float_type }),
      "INTEGER,NO_CLASS" },
    { "{float,float,double}",
      record ({ bt->float_type, bt->float_type, bt->double_type }),
      "SSE,SSE" },
    { "{double,int}", record ({ bt->double_type, bt->int_type }),
      "SSE,INTEGER" },
    { "{long,double}", record ({ bt->long_type, bt->double_type }),
      "INTEGER,SSE" },
    { "{char,char,char}",
      record ({ bt->char_type, bt->char_type, bt->char_type }),
      "INTEGER,NO_CLASS" },
    { "{float[4]}", record ({ array (bt->float_type, 4) }), "SSE,SSE" },
    { "{int[3]}", record ({ array (bt->int_type, 3) }), "INTEGER,INTEGER" },
    { "{long,long,long}",
      record ({ bt->long_type, bt->long_type, bt->long_type }),
      "MEMORY,MEMORY" },
    { "{long double}", record ({ ld }), "X87,X87UP" },
    { "{long double, long double}", record ({ ld, ld }), "MEMORY,MEMORY" },
    { "{__m128}", record ({ v4sf }), "SSE,SSEUP" },
    { "union {double; long}",
      record ({ bt->double_type, bt->long_type }, 0, TYPE_CODE_UNION),
      "INTEGER,NO_CLASS" },
    { "union {long double; int}",
      record ({ ld, bt->int_type }, 0, TYPE_CODE_UNION), "MEMORY,MEMORY" },
    { "{{float,float},double}",
      record (
	{ record ({ bt->float_type, bt->float_type }), bt->double_type }),
      "SSE,SSE" },
    { "{int a:3; double}", bitfields, "INTEGER,SSE" },
    { "packed {char,int}", packed, "MEMORY,MEMORY" },
    { "{}", empty, "NO_CLASS,NO_CLASS" },
    /* The parts of a complex float at offset 4 lie in both eightbytes.  */
    { "{float, complex float}", record ({ bt->float_type, bt->complex_type }),
      "SSE,SSE" },
    { "{char, complex float}", record ({ bt->char_type, bt->complex_type }),
      "INTEGER,SSE" },
    { "{complex float, complex float}",
      record ({ bt->complex_type, bt->complex_type }), "SSE,SSE" },
    /* A second eightbyte of padding only has no class.  */
    { "{int} aligned to 16", record ({ bt->int_type }, 16),
      "INTEGER,NO_CLASS" },
    { "{double} aligned to 16", record ({ bt->double_type }, 16),
      "SSE,NO_CLASS" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (classes (c.type), c.expected) << c.what;
}

TEST_F (Amd64LinuxTest, WideCharactersAreReadInTheTargetsOrder)
{
  // The same processor under another system, where a wide character has 2 bytes instead of 4.
  struct kezarch *windows = test_find_arch ("i386:x86-64", KEZ_OSABI_CYGWIN);
  ASSERT_NE (windows, nullptr);
  struct
  {
    struct kezarch *arch;
    const char *charset;
    // The strings are built with an explicit length, because the zero bytes inside them would
    // otherwise end them early.
    std::string bytes;
    size_t width;
  } rows[] = {
    { arch, "UTF-32LE", std::string ("a\0\0\0b\0\0\0", 8), 4 },
    { windows, "UTF-16LE", std::string ("a\0b\0", 4), 2 },
  };
  for (const auto &r : rows)
    {
      // The architecture names the charset without a byte order ("UTF-32"); the lookup has to add
      // the one of the target, giving "UTF-32LE".
      const char *name = current_target_wide_charset (r.arch);
      EXPECT_STREQ (name, r.charset);
      struct wchar_iterator *iter = new_wchar_iterator (
	(const kez_byte *) r.bytes.data (), r.bytes.size (), name, r.width);
      std::string text;
      enum wchar_iterate_result result;
      kez_wchar_t *chars;
      const kez_byte *ptr;
      size_t len;
      int n;
      // The result is the number of characters converted, and a negative one marks the end of the
      // input. Zero is a valid answer and must not stop the loop.
      while ((n = next_wide_chars (iter, &result, &chars, &ptr, &len)) >= 0)
	{
	  EXPECT_EQ (result, WCHAR_ITERATE_OK);
	  for (int i = 0; i < n; i++)
	    text += (char) chars[i];
	}
      wchar_iterator_free (iter);
      EXPECT_EQ (text, "ab") << r.charset;
    }
}

/* ------------------------------------------------------------------ */
/* Calls and return values through a register cache.  */

class Amd64LinuxCallTest : public Amd64LinuxTest
{
protected:
  // Prepares a thread whose registers are all known and a page of stack below 0x10000, so that a
  // test sees exactly what a call or return wrote. The base class goes first because the cache
  // needs the architecture.
  void
  SetUp () override
  {
    Amd64LinuxTest::SetUp ();
    test_target::push ();
    // Register caches are kept per thread beyond a single test, so values from an earlier one are
    // dropped before a cache is asked for.
    invalidate_regcaches_for_ptid (thread);
    cache = regcache_for_thread_arch_aspace (thread, arch, nullptr);
    // Supplying zeros marks the registers as known, so that reading them does not have to ask the
    // target. 16 bytes are enough for the widest register filled here.
    std::vector<kez_byte> zero (16, 0);
    // The general registers, rip, eflags and the six segment registers are numbers 0 to 23.
    for (int i = 0; i < 24; i++)
      regcache_raw_supply (cache, i, zero.data ());
    for (int i = 0; i < 16; i++)
      regcache_raw_supply (cache, AMD64_XMM0_REGNUM + i, zero.data ());
    for (int i = 0; i < 8; i++)
      regcache_raw_supply (cache, AMD64_ST0_REGNUM + i, zero.data ());
    // The page covers 0xf000 to 0xffff. Arguments are pushed downwards from a stack pointer at or
    // near 0x10000 and land in it.
    test_target::fill (0xf000, 0x1000);
    for (CORE_ADDR a = 0xf000; a < 0x10000; a++)
      test_target::get ().memory[a] = 0;
  }
  void
  TearDown () override
  {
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
  // Reads one half of a vector register: HALF 0 is bytes 0 to 7, HALF 1 is bytes 8 to 15.
  uint64_t
  xmm (int n, int half = 0)
  {
    kez_byte buf[16];
    regcache_raw_read (cache, AMD64_XMM0_REGNUM + n, buf);
    return bytes_to_unsigned (buf + 8 * half, 8, BFD_ENDIAN_LITTLE);
  }
  // LEN may be at most 8, the size of the buffer.
  uint64_t
  memory (CORE_ADDR addr, int len = 8)
  {
    kez_byte buf[8];
    EXPECT_EQ (target_memory_read (addr, buf, len), 0);
    return bytes_to_unsigned (buf, len, BFD_ENDIAN_LITTLE);
  }
  // Stores V in as many bytes as the type has. An int fills just 4, which is why the stack slots
  // of int arguments are read back with a length of 4.
  struct value *
  integer (uint64_t v, struct type *type = nullptr)
  {
    if (type == nullptr)
      type = bt->int_type;
    struct value *value = value_new (type);
    unsigned_to_bytes (value_contents_raw_ptr (value), TYPE_LENGTH (type),
		       BFD_ENDIAN_LITTLE, v);
    return value;
  }
  struct value *
  dbl (double d)
  {
    struct value *value = value_new (bt->double_type);
    memcpy (value_contents_raw_ptr (value), &d, 8);
    return value;
  }
  // The bit pattern of D, for comparing register contents exactly.
  static uint64_t
  bits (double d)
  {
    uint64_t b;
    memcpy (&b, &d, 8);
    return b;
  }
  // Fills a value with FIRST, FIRST + 1 and so on, so each byte tells its place: 8 bytes from 0x10
  // read back as 0x1716151413121110.
  struct value *
  with_bytes (struct type *type, kez_byte first)
  {
    struct value *value = value_new (type);
    for (unsigned i = 0; i < TYPE_LENGTH (type); i++)
      value_contents_raw_ptr (value)[i] = (kez_byte) (first + i);
    return value;
  }

  const struct ptid thread = { 62, 62, 0 };
  struct regcache *cache = nullptr;
};

TEST_F (Amd64LinuxCallTest, IntegerAndSseArgumentsFillTheirRegisters)
{
  // Integers and doubles are interleaved on purpose: each kind counts its own registers, so a
  // double between two integers must not use up an integer register.
  struct value *args[]
    = { integer (1), dbl (1.5),	  integer (2), integer (3), dbl (2.5),
	integer (4), integer (5), integer (6), integer (7), integer (8) };
  // The arguments after the cache are the return address, the count and array of values, the stack
  // pointer to start from, and then whether there is a hidden return pointer and its value.
  CORE_ADDR ret = amd64_sysv_push_dummy_call (arch, nullptr, cache, 0x401000,
					      10, args, 0x10000, 0, 0);
  static const int regs[]
    = { AMD64_RDI_REGNUM, AMD64_RSI_REGNUM, AMD64_RDX_REGNUM,
	AMD64_RCX_REGNUM, AMD64_R8_REGNUM,  AMD64_R9_REGNUM };
  for (int i = 0; i < 6; i++)
    EXPECT_EQ (raw (regs[i]), (uint64_t) i + 1) << i;
  EXPECT_EQ (xmm (0), bits (1.5));
  EXPECT_EQ (xmm (1), bits (2.5));
  /* al: the number of vector registers used.  */
  EXPECT_EQ (raw (AMD64_RAX_REGNUM), 2u);
  /* The seventh and eighth integers on the stack above the return
     address, with rsp + 8 16-byte aligned.  */
  CORE_ADDR rsp = raw (AMD64_RSP_REGNUM);
  // Two 8-byte slots take the stack from 0x10000 to 0xfff0, and the return address goes to 0xffe8.
  // So rsp + 8 is 0xfff0, a multiple of 16.
  EXPECT_EQ ((rsp + 8) % 16, 0u);
  EXPECT_EQ (memory (rsp), 0x401000u);
  EXPECT_EQ (memory (rsp + 8, 4), 7u);
  EXPECT_EQ (memory (rsp + 16, 4), 8u);
  // With rbp equal to rsp, an rbp-based frame has its id at rbp + 16, as in
  // FramesWithoutCallFrameInformation; the returned address has to agree with that.
  EXPECT_EQ (raw (AMD64_RBP_REGNUM), rsp);
  EXPECT_EQ (ret, rsp + 16);
}

TEST_F (Amd64LinuxCallTest, AggregatesAndHiddenReturnPointer)
{
  struct type *two_doubles = record ({ bt->double_type, bt->double_type });
  struct type *long_double = record ({ bt->long_type, bt->double_type });
  struct type *big = record ({ bt->long_type, bt->long_type, bt->long_type });

  struct value *pair = value_new (two_doubles);
  // The little-endian images of 1.5 and 2.5, written as bytes and checked against bits () below.
  memcpy (value_contents_raw_ptr (pair), "\0\0\0\0\0\0\xf8\x3f", 8);
  memcpy (value_contents_raw_ptr (pair) + 8, "\0\0\0\0\0\0\x04\x40", 8);
  struct value *mixed = with_bytes (long_double, 0x10);
  struct value *large = with_bytes (big, 0x40);
  struct value *args[] = { pair, mixed, large, integer (9) };
  // The hidden return pointer 0x5000 is passed like a first integer argument. It takes rdi, and
  // the arguments proper start at rsi.
  amd64_sysv_push_dummy_call (arch, nullptr, cache, 0x401000, 4, args, 0x10000,
			      1, 0x5000);

  EXPECT_EQ (raw (AMD64_RDI_REGNUM), 0x5000u);
  EXPECT_EQ (xmm (0), bits (1.5));
  // The two doubles go to two registers, not to the two halves of one, so the upper half stays
  // zero.
  EXPECT_EQ (xmm (0, 1), 0u);
  EXPECT_EQ (xmm (1), bits (2.5));
  /* INTEGER then SSE: rsi and xmm2.  */
  EXPECT_EQ (raw (AMD64_RSI_REGNUM), 0x1716151413121110u);
  EXPECT_EQ (xmm (2), 0x1f1e1d1c1b1a1918u);
  /* The 24-byte structure in memory; the integer after it in rdx.  */
  EXPECT_EQ (raw (AMD64_RDX_REGNUM), 9u);
  CORE_ADDR rsp = raw (AMD64_RSP_REGNUM);
  // The structure is copied whole and in order just above the return address: its bytes start at
  // 0x40, so its third word, 16 bytes further on, starts at 0x50.
  EXPECT_EQ (memory (rsp + 8), 0x4746454443424140u);
  EXPECT_EQ (memory (rsp + 24), 0x5756555453525150u);
  // xmm0 and xmm1 for the pair, xmm2 for the mixed structure.
  EXPECT_EQ (raw (AMD64_RAX_REGNUM), 3u);
}

TEST_F (Amd64LinuxCallTest, LongDoubleArgumentsGoToAlignedStackSlots)
{
  struct value *args[] = { integer (1), with_bytes (bt->long_double_type, 1) };
  // The starting stack pointer 0x10008 is not 16-byte aligned, so the call has to align it itself
  // before it places the value.
  amd64_sysv_push_dummy_call (arch, nullptr, cache, 0x401000, 2, args, 0x10008,
			      0, 0);
  CORE_ADDR rsp = raw (AMD64_RSP_REGNUM);
  EXPECT_EQ ((rsp + 8) % 16, 0u);
  EXPECT_EQ (memory (rsp + 8), 0x0807060504030201u);
  // A long double uses no vector register, so the count in al is zero.
  EXPECT_EQ (raw (AMD64_RAX_REGNUM), 0u);
}

TEST_F (Amd64LinuxCallTest, PaddingEightbytesTakeNoRegister)
{
  // Both structures are 16 bytes long, but their second eightbyte is only padding. If it took a
  // register, the 7 would miss rsi and 4.5 would miss xmm2.
  struct value *args[]
    = { with_bytes (record ({ bt->int_type }, 16), 1), dbl (2.5), integer (7),
	with_bytes (record ({ bt->double_type }, 16), 0x20), dbl (4.5) };
  amd64_sysv_push_dummy_call (arch, nullptr, cache, 0x401000, 5, args, 0x10000,
			      0, 0);
  // The first eightbyte is passed whole, including the 4 bytes of padding after the int.
  EXPECT_EQ (raw (AMD64_RDI_REGNUM), 0x0807060504030201u);
  EXPECT_EQ (raw (AMD64_RSI_REGNUM), 7u);
  EXPECT_EQ (xmm (0), bits (2.5));
  EXPECT_EQ (xmm (1), 0x2726252423222120u);
  EXPECT_EQ (xmm (2), bits (4.5));
  EXPECT_EQ (raw (AMD64_RAX_REGNUM), 3u);
}

TEST_F (Amd64LinuxCallTest, StackArgumentsSitOnTheirTypesAlignment)
{
  /* After six integers in registers and a seventh on the stack: a
     structure holding a long double starts on a 16-byte boundary, a
     complex double (8-byte aligned) right after the seventh.  */
  struct type *ld_int = record ({ bt->long_double_type, bt->int_type });
  struct type *cd = bt->double_complex_type;
  struct
  {
    struct type *type;
    // Distance from the first stack argument, which is at rsp + 8. The seventh integer fills bytes
    // 0 to 7; alignment 16 then skips to 16, alignment 8 goes on at 8.
    int offset;
  } cases[] = { { ld_int, 16 }, { cd, 8 } };
  for (const auto &c : cases)
    {
      std::vector<struct value *> args;
      for (int i = 1; i <= 7; i++)
	args.push_back (integer (i, bt->long_type));
      /* Eight doubles so that the complex one has no SSE registers.  */
      for (int i = 0; i < 8; i++)
	args.push_back (dbl (i));
      args.push_back (with_bytes (c.type, 0x30));
      amd64_sysv_push_dummy_call (arch, nullptr, cache, 0x401000,
				  (int) args.size (), args.data (), 0x10000, 0,
				  0);
      CORE_ADDR rsp = raw (AMD64_RSP_REGNUM);
      EXPECT_EQ ((rsp + 8) % 16, 0u);
      // The seventh integer comes first, whatever padding the aggregate needs after it.
      EXPECT_EQ (memory (rsp + 8), 7u) << TYPE_LENGTH (c.type);
      EXPECT_EQ (memory (rsp + 8 + c.offset), 0x3736353433323130u)
	<< TYPE_LENGTH (c.type);
    }
}

TEST_F (Amd64LinuxCallTest, ForcedX87ResultsAreOnTheX87Stack)
{
  /* The x87 stack is empty at a function's entry: a value forced into
     st0 (st0 and st1 for a complex long double) must also be what the
     status and tag words say the stack holds, or the caller's pops read
     an empty register.  */
  struct type *cld = arch_complex_type_new (arch, "complex long double",
					    bt->long_double_type);
  struct
  {
    struct type *type;
    // Every value pushed lowers the top of the empty stack by one, modulo 8: 7 after one value, 6
    // after two. The tag word has two bits per physical register, 11 for empty and 00 for valid.
    // Register 7 in use turns 0xffff into 0x3fff, registers 6 and 7 into 0x0fff.
    uint64_t top, tag;
  } cases[] = {
    { bt->long_double_type, 7, 0x3fff },
    { record ({ bt->long_double_type }), 7, 0x3fff },
    { cld, 6, 0x0fff },
  };
  for (const auto &c : cases)
    {
      kez_byte word[4] = { 0 };
      // The starting status word has its top field, bits 11 to 13, at 0, and two other bits set
      // that must survive the update.
      unsigned_to_bytes (word, 4, BFD_ENDIAN_LITTLE, 0x0041);
      regcache_raw_supply (cache, AMD64_FSTAT_REGNUM, word);
      unsigned_to_bytes (word, 4, BFD_ENDIAN_LITTLE, 0xffff);
      regcache_raw_supply (cache, AMD64_FTAG_REGNUM, word);
      kez_byte value[32];
      for (int i = 0; i < 32; i++)
	value[i] = (kez_byte) (0x50 + i);
      // With a null read buffer and a write buffer, the function stores the value in the registers
      // instead of fetching it.
      EXPECT_EQ (
	amd64_sysv_return_value (arch, nullptr, c.type, cache, nullptr, value),
	RETURN_VALUE_REGISTER_CONVENTION);
      // An x87 register holds 10 bytes; the other 6 of a long double in memory are padding.
      kez_byte st[10];
      regcache_raw_read (cache, AMD64_ST0_REGNUM, st);
      EXPECT_EQ (memcmp (st, value, 10), 0);
      uint64_t fstat = raw (AMD64_FSTAT_REGNUM);
      EXPECT_EQ ((fstat >> 11) & 7, c.top) << TYPE_LENGTH (c.type);
      /* The other bits of the status word stay.  */
      EXPECT_EQ (fstat & 0xc7ff, 0x0041u);
      EXPECT_EQ (raw (AMD64_FTAG_REGNUM), c.tag) << TYPE_LENGTH (c.type);
    }
  kez_byte st1[10];
  // The complex value was the last case, so the registers still hold it. Its second part starts at
  // byte 16, and 0x50 + 16 is 0x60.
  regcache_raw_read (cache, AMD64_ST1_REGNUM, st1);
  EXPECT_EQ (st1[0], 0x60);
}

TEST_F (Amd64LinuxCallTest, ReturnValuesByClass)
{
  kez_byte x0[16] = { 0 }, x1[16] = { 0 };
  double a = 1.25, b = -3.5;
  memcpy (x0, &a, 8);
  memcpy (x1, &b, 8);
  regcache_raw_supply (cache, AMD64_XMM0_REGNUM, x0);
  regcache_raw_supply (cache, AMD64_XMM0_REGNUM + 1, x1);
  kez_byte r[8];
  // rax serves twice in this test: as plain integer data, and as the address of the structure
  // returned in memory.
  unsigned_to_bytes (r, 8, BFD_ENDIAN_LITTLE, 0xf100);
  regcache_raw_supply (cache, AMD64_RAX_REGNUM, r);
  unsigned_to_bytes (r, 8, BFD_ENDIAN_LITTLE, 0x1122334455667788);
  regcache_raw_supply (cache, AMD64_RDX_REGNUM, r);
  // Each byte holds the low part of its own address, so the 24 bytes copied run from 0x00 to 0x17.
  for (CORE_ADDR addr = 0xf100; addr < 0xf118; addr++)
    test_target::get ().memory[addr] = (kez_byte) addr;

  kez_byte buf[32];
  struct type *two_doubles = record ({ bt->double_type, bt->double_type });
  EXPECT_EQ (
    amd64_sysv_return_value (arch, nullptr, two_doubles, cache, buf, nullptr),
    RETURN_VALUE_REGISTER_CONVENTION);
  EXPECT_EQ (memcmp (buf, &a, 8), 0);
  EXPECT_EQ (memcmp (buf + 8, &b, 8), 0);

  /* INTEGER, INTEGER: rax then rdx.  */
  struct type *two_longs = record ({ bt->long_type, bt->long_type });
  amd64_sysv_return_value (arch, nullptr, two_longs, cache, buf, nullptr);
  EXPECT_EQ (bytes_to_unsigned (buf, 8, BFD_ENDIAN_LITTLE), 0xf100u);
  EXPECT_EQ (bytes_to_unsigned (buf + 8, 8, BFD_ENDIAN_LITTLE),
	     0x1122334455667788u);

  /* SSE then INTEGER: xmm0, then rax.  */
  struct type *dbl_int = record ({ bt->double_type, bt->int_type });
  // The integer half is the first of its class and so comes from rax, although it is the second
  // half of the structure; rdx is only for a second INTEGER half.
  amd64_sysv_return_value (arch, nullptr, dbl_int, cache, buf, nullptr);
  EXPECT_EQ (memcmp (buf, &a, 8), 0);
  EXPECT_EQ (bytes_to_unsigned (buf + 8, 4, BFD_ENDIAN_LITTLE), 0xf100u);

  /* 24 bytes: in memory at the address in rax.  */
  struct type *big = record ({ bt->long_type, bt->long_type, bt->long_type });
  // The convention reported differs from the register cases, but the buffer is filled all the
  // same, by reading the target's memory.
  EXPECT_EQ (amd64_sysv_return_value (arch, nullptr, big, cache, buf, nullptr),
	     RETURN_VALUE_ABI_RETURNS_ADDRESS);
  EXPECT_EQ (buf[0], 0x00);
  EXPECT_EQ (buf[23], 0x17);

  /* long double from st0.  */
  kez_byte st0[10] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
  regcache_raw_supply (cache, AMD64_ST0_REGNUM, st0);
  // The buffer is filled with 0xff first, so that the zeros found in bytes 10 to 15 must come from
  // the call.
  memset (buf, 0xff, sizeof buf);
  amd64_sysv_return_value (arch, nullptr, bt->long_double_type, cache, buf,
			   nullptr);
  EXPECT_EQ (memcmp (buf, st0, 10), 0);
  EXPECT_EQ (buf[10], 0);
  EXPECT_EQ (buf[15], 0);

  /* Writing an int goes to rax; a float to xmm0.  */
  const kez_byte out[4] = { 4, 3, 2, 1 };
  // The bytes 4, 3, 2, 1 make 0x01020304 in little-endian order. Only the low 4 bytes are
  // compared, since that is all these types fill.
  amd64_sysv_return_value (arch, nullptr, bt->int_type, cache, nullptr, out);
  EXPECT_EQ (raw (AMD64_RAX_REGNUM) & 0xffffffff, 0x01020304u);
  amd64_sysv_return_value (arch, nullptr, bt->float_type, cache, nullptr, out);
  EXPECT_EQ (xmm (0) & 0xffffffff, 0x01020304u);
}

TEST_F (Amd64LinuxCallTest, SignalTrampolineCode)
{
  static const kez_byte code[]
    = { 0x90, 0x48, 0xc7, 0xc0, 0x0f, 0x00, 0x00, 0x00, 0x0f, 0x05, 0x90 };
  // The code is placed with one unrelated byte before it and one after. It is recognised from the
  // start of either of its two instructions, 0xf801 and 0xf808, and both give the first as the
  // start; the neighbouring bytes give 0.
  for (unsigned i = 0; i < sizeof code; i++)
    test_target::get ().memory[0xf800 + i] = code[i];
  EXPECT_EQ (amd64_linux_sigtramp_start (0xf801), 0xf801u);
  EXPECT_EQ (amd64_linux_sigtramp_start (0xf808), 0xf801u);
  EXPECT_EQ (amd64_linux_sigtramp_start (0xf800), 0u);
  EXPECT_EQ (amd64_linux_sigtramp_start (0xf809), 0u);
}

/* ------------------------------------------------------------------ */
/* Prologues and frames of real programs.  */

TEST_F (Amd64LinuxTest, PrologueEndsAgreeWithCallFrameInformation)
{
  // This test uses the plain fixture, which has no target of its own, so it pushes one here and
  // pops it at the end.
  test_target::push ();
  for (const char *fixture :
       { "insns-amd64-O0", "insns-amd64-O2", "insns-amd64-pie" })
    {
      // The target's memory is shared by the whole test program. Bytes of the previous image would
      // otherwise remain beside the new one.
      test_target::get ().memory.clear ();
      ASSERT_TRUE (place_image (fixture)) << fixture;
      int framed = 0, frameless = 0;
      for (const cfi_fde &fde : frame_table (fixture))
	{
	  // Keep the functions that begin in the state right after a call, with the caller's stack
	  // pointer at rsp + 8; other entries say nothing about a usual prologue.
	  if (fde.rows.empty () || fde.rows[0].cfa != "rsp+8")
	    continue;
	  /* push %rbp; mov %rsp,%rbp: the frame is set up 4 bytes in.  */
	  bool frame_pointer
	    = (fde.rows.size () > 2 && fde.rows[1].loc == fde.start + 1
	       && fde.rows[1].regs.count ("rbp") != 0
	       && fde.rows[1].regs.at ("rbp") == "c-16"
	       && fde.rows[2].cfa == "rbp+16"
	       && fde.rows[2].loc == fde.start + 4);
	  // Without a frame pointer there is nothing to skip, and the analyser has to return the start
	  // unchanged.
	  CORE_ADDR expected = frame_pointer ? fde.rows[2].loc : fde.start;
	  EXPECT_EQ (amd64_sysv_skip_prologue (arch, fde.start), expected)
	    << fixture << " 0x" << std::hex << fde.start;
	  framed += frame_pointer;
	  frameless += !frame_pointer;
	}
      // The counts make sure the loop did compare something: without them, a table in which no
      // entry matched would pass silently.
      if (std::string (fixture) == "insns-amd64-O0")
	{
	  EXPECT_GT (framed, 5);
	}
      else
	{
	  EXPECT_GT (frameless, 0) << fixture;
	}
    }
  test_target::get ().memory.clear ();
  test_target::pop ();
}

// Loads a real program with its symbols, and lets a test choose the registers and stack of a
// single stopped thread. The frames are then unwound from those made-up values; nothing runs.
class Amd64LinuxFrameTest : public Amd64LinuxTest
{
protected:
  void
  SetUp () override
  {
    Amd64LinuxTest::SetUp ();
    bfd_init ();
    test_target::spaces_setup ();
    test_target::push ();
    // The stack region is 0x800 bytes from 0x7fec00, so it covers both the frames at 0x7ff000 and
    // the caller's frame at 0x7ff300.
    frames_program_load (fixture (), stack - 0x400, 0x800, arch, thread,
			 &objfile);
  }
  void
  TearDown () override
  {
    // Undone in the reverse order of SetUp: the program goes while its target is still there.
    frames_program_unload (objfile);
    test_target::pop ();
    test_target::get ().memory.clear ();
  }

  /* The program the frames are in.  */
  virtual const char *
  fixture ()
  {
    // SetUp calls this after the object is fully built, so a derived class can choose another
    // program just by overriding it.
    return "insns-amd64-nocfi";
  }

  CORE_ADDR
  sym (const char *name)
  {
    // A missing symbol is recorded as a failure, and 0 is returned so that the test can go on
    // without following a null pointer.
    struct bound_minimal_symbol m = minsym_lookup_name (name);
    EXPECT_NE (m.minsym, nullptr) << name;
    return m.minsym != nullptr ? bound_minsym_address (m) : 0;
  }
  /* The first ret of the function NAME, by objdump's listing.  */
  CORE_ADDR
  ret_of (const char *name)
  {
    CORE_ADDR start = sym (name);
    // This takes the first ret at or after the start and does not look at the function's end, so
    // it relies on the listing being in address order.
    for (const listed_insn &insn : listing (fixture ()))
      if (insn.addr >= start && insn.mnemonic == "ret")
	return insn.addr;
    ADD_FAILURE () << "no ret in " << name;
    return 0;
  }
  // Writes V as 8 little-endian bytes, one stack slot.
  void
  put (CORE_ADDR addr, uint64_t v)
  {
    kez_byte buf[8];
    unsigned_to_bytes (buf, 8, BFD_ENDIAN_LITTLE, v);
    for (int i = 0; i < 8; i++)
      test_target::get ().memory[addr + i] = buf[i];
  }
  /* Stopped on the ret at PC with the return address R on the stack:
     the frame gives R and the stack above it to its caller, whichever
     unwinder took it.  */
  void
  expect_return_to (struct stack_frame *frame, CORE_ADDR r)
  {
    // A ret pops only the return address, so the caller's rsp is stack + 8. Its rbp is already
    // back in the register, and tests must set it to 0x7ff300 before they call this.
    EXPECT_EQ (get_frame_unwind_stop_reason (frame), UNWIND_NONE);
    EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RIP_REGNUM), r);
    EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RSP_REGNUM), stack + 8);
    EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RBP_REGNUM), 0x7ff300u);
    struct stack_frame *caller = get_prev_frame_always (frame);
    ASSERT_NE (caller, nullptr);
    EXPECT_EQ (get_frame_pc (caller), r);
  }
  /* The innermost frame at PC with RSP and RBP; every other general
     register holds 0x5100 plus its number.  */
  struct stack_frame *
  frame_at (CORE_ADDR pc, CORE_ADDR rsp, CORE_ADDR rbp)
  {
    // Frames are cached with the registers they were built from, so both caches are dropped before
    // the new values go in. A frame obtained earlier must not be used after this call.
    reinit_frame_cache ();
    invalidate_regcaches_for_ptid (thread);
    struct regcache *cache = current_thread_regcache ();
    kez_byte buf[16] = { 0 };
    for (int i = 0; i < 24; i++)
      {
	// The distinct values show which register was read: rbx is number 1 and holds 0x5101, cs is
	// number 18 and holds 0x5112.
	uint64_t v = 0x5100 + i;
	if (i == AMD64_RSP_REGNUM)
	  v = rsp;
	else if (i == AMD64_RBP_REGNUM)
	  v = rbp;
	else if (i == AMD64_RIP_REGNUM)
	  v = pc;
	unsigned_to_bytes (buf, 8, BFD_ENDIAN_LITTLE, v);
	regcache_raw_supply (cache, i, buf);
      }
    return frame_current ();
  }

  const struct ptid thread = { 65, 65, 0 };
  // The slot the tests treat as the frame's base or the top of the stack, depending on where the
  // thread is stopped.
  const CORE_ADDR stack = 0x7ff000;
  struct objfile *objfile = nullptr;
};

TEST_F (Amd64LinuxFrameTest, FramesWithoutCallFrameInformation)
{
  /* Inside "many", after push %rbp; mov %rsp,%rbp.  */
  CORE_ADDR func = sym ("many");
  // The push takes 1 byte and the move 3, so from here on rbp addresses the frame.
  CORE_ADDR body = func + 4;
  /* With the fixture's line table the prologue ends at the first line of
     the body, past the frame set-up.  */
  ASSERT_GE (amd64_sysv_skip_prologue (arch, func), body);
  // The usual layout: the caller's rbp is saved at the address rbp holds, and the return address
  // is 8 bytes above it.
  put (stack, 0x7ff300);
  put (stack + 8, sym ("main") + 0x30);
  struct stack_frame *frame = frame_at (body + 4, stack - 0x20, stack);
  EXPECT_EQ (frame_kind_of (frame), NORMAL_FRAME);
  EXPECT_EQ (get_frame_unwind_stop_reason (frame), UNWIND_NONE);
  // The frame's id uses the caller's stack pointer before the call, that is rbp + 16, together
  // with the start of the function. It stays the same wherever in the body the thread stops.
  EXPECT_EQ (get_frame_id (frame).stack_addr, stack + 16);
  EXPECT_EQ (get_frame_id (frame).code_addr, func);
  EXPECT_EQ (frame_base_address (frame), stack);
  EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RIP_REGNUM),
	     sym ("main") + 0x30);
  EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RSP_REGNUM), stack + 16);
  EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RBP_REGNUM), 0x7ff300u);
  // Nothing records a saved rbx, so the caller is given the current value.
  EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RBX_REGNUM), 0x5101u);

  /* The caller, main, is unwound the same way.  */
  struct stack_frame *caller = get_prev_frame_always (frame);
  ASSERT_NE (caller, nullptr);
  EXPECT_EQ (get_frame_pc (caller), sym ("main") + 0x30);
  // The rbp recovered for main is 0x7ff300, and 16 more gives 0x7ff310.
  EXPECT_EQ (get_frame_id (caller).stack_addr, 0x7ff310u);

  /* A zero frame pointer ends the chain.  */
  frame = frame_at (body + 4, stack - 0x20, 0);
  EXPECT_EQ (get_frame_unwind_stop_reason (frame), UNWIND_OUTERMOST);
}

/* The units of the fixture come from a compiler that keeps its
   call-frame information valid in epilogues, but the program was built
   without any: on a ret the epilogue unwinder takes the innermost frame,
   since nothing else knows that the frame pointer already belongs to
   the caller.  */
TEST_F (Amd64LinuxFrameTest, RetWithoutCallFrameInformation)
{
  CORE_ADDR ret = ret_of ("add");
  struct symtab *symtab = symtab_for_pc (ret);
  ASSERT_NE (symtab, nullptr);
  EXPECT_TRUE (symtab->epilogue_unwind_valid);
  // At the ret the frame is already torn down: the return address is on top of the stack, and rbp
  // holds the caller's value.
  put (stack, sym ("main") + 0x20);
  struct stack_frame *frame = frame_at (ret, stack, 0x7ff300);
  EXPECT_TRUE (frame_unwinder_is (frame, amd64_on_ret_unwinder ()));
  expect_return_to (frame, sym ("main") + 0x20);
}

/* The same function built with call-frame information.  */
class Amd64LinuxCfiFrameTest : public Amd64LinuxFrameTest
{
protected:
  // Selects the program for the inherited SetUp and for ret_of, so that both look at the same
  // build.
  const char *
  fixture () override
  {
    return "insns-amd64-O0";
  }
};

TEST_F (Amd64LinuxCfiFrameTest, RetWithCallFrameInformation)
{
  CORE_ADDR ret = ret_of ("add");
  struct symtab *symtab = symtab_for_pc (ret);
  ASSERT_NE (symtab, nullptr);
  EXPECT_TRUE (symtab->epilogue_unwind_valid);
  put (stack, sym ("main") + 0x20);
  /* The slot the caller's rbp was just popped from.  */
  put (stack - 8, 0x7ff300);

  /* The unit vouches for its information, so the frame is left to it.  */
  struct stack_frame *frame = frame_at (ret, stack, 0x7ff300);
  EXPECT_TRUE (frame_unwinder_is (frame, &cfi_frame_unwind));
  expect_return_to (frame, sym ("main") + 0x20);

  /* Without that promise the epilogue unwinder takes the frame.  */
  symtab->epilogue_unwind_valid = 0;
  // The frame has to be built again, because an existing one keeps the unwinder it was given.
  frame = frame_at (ret, stack, 0x7ff300);
  EXPECT_TRUE (frame_unwinder_is (frame, amd64_on_ret_unwinder ()));
  expect_return_to (frame, sym ("main") + 0x20);
  symtab->epilogue_unwind_valid = 1;

  /* A caller standing on a ret byte is never an epilogue frame.  */
  put (stack - 0x18, ret);
  // The innermost frame stands on the first instruction of "add", with the address of a ret as its
  // return address. Only the caller's pc points at the ret, and there it marks where execution
  // will resume, not a frame being left.
  frame = frame_at (sym ("add"), stack - 0x18, stack - 8);
  struct stack_frame *caller = get_prev_frame_always (frame);
  ASSERT_NE (caller, nullptr);
  EXPECT_EQ (get_frame_pc (caller), ret);
  EXPECT_FALSE (frame_unwinder_is (caller, amd64_on_ret_unwinder ()));
}

TEST_F (Amd64LinuxFrameTest, SignalTrampolineFrameUsesTheSavedContext)
{
  /* The trampoline in memory no symbol covers, the handler's return
     address pointing at it, and the ucontext above.  */
  const CORE_ADDR tramp = 0x200000;
  test_target::fill (tramp, 16);
  static const kez_byte code[]
    = { 0x48, 0xc7, 0xc0, 0x0f, 0x00, 0x00, 0x00, 0x0f, 0x05 };
  for (unsigned i = 0; i < sizeof code; i++)
    test_target::get ().memory[tramp + i] = code[i];

  // The handler's own ret has popped the return address, so in the trampoline rsp points straight
  // at the ucontext.
  CORE_ADDR uc = stack;
  // The saved registers follow the flags, the link and the stack description: 8 + 8 + 24 = 40
  // bytes.
  CORE_ADDR mc = uc + 40;
  // An address inside a function, where the signal is taken to have arrived.
  CORE_ADDR interrupted = sym ("choose") + 8;
  put (mc + 16 * 8, interrupted);   /* rip */
  put (mc + 15 * 8, stack + 0x200); /* rsp */
  put (mc + 10 * 8, stack + 0x240); /* rbp */
  put (mc + 11 * 8, 0xb0b0);	    /* rbx */
  put (mc + 13 * 8, 0xa0a0);	    /* rax */
  put (mc + 0 * 8, 0x8888);	    /* r8 */

  // The thread may be stopped on either instruction. The second is 7 bytes in, and the frame's
  // code address must still be the start of the trampoline.
  for (CORE_ADDR pc : { tramp, tramp + 7 })
    {
      // The rbp given here is meaningless, which shows that the frame is found from rsp and not
      // from the frame pointer.
      struct stack_frame *frame = frame_at (pc, uc, 0x4444);
      EXPECT_EQ (frame_kind_of (frame), SIGTRAMP_FRAME);
      EXPECT_EQ (get_frame_id (frame).code_addr, tramp);
      EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RIP_REGNUM),
		 interrupted);
      EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RSP_REGNUM),
		 stack + 0x200);
      EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RBP_REGNUM),
		 stack + 0x240);
      EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RBX_REGNUM), 0xb0b0u);
      EXPECT_EQ (unwound_register_unsigned (frame, AMD64_RAX_REGNUM), 0xa0a0u);
      EXPECT_EQ (unwound_register_unsigned (frame, AMD64_R8_REGNUM), 0x8888u);
      /* Registers the context does not hold pass through.  */
      EXPECT_EQ (unwound_register_unsigned (frame, AMD64_CS_REGNUM), 0x5112u);

      struct stack_frame *caller = get_prev_frame_always (frame);
      ASSERT_NE (caller, nullptr);
      EXPECT_EQ (get_frame_pc (caller), interrupted);
      // The interrupted function is an ordinary frame again, although it was reached through a
      // signal and not a call.
      EXPECT_EQ (frame_kind_of (caller), NORMAL_FRAME);
    }
}

/* The register note of a core dump is the system's user_regs_struct:
   each register comes from its own member, and goes back there.  */
TEST_F (Amd64LinuxTest, CoreRegisterNotesHoldTheSystemsRegisterRecord)
{
  const size_t size = sizeof (struct user_regs_struct);
  const struct regset *regset
    = kezarch_regset_from_core_section (arch, ".reg", size);
  EXPECT_EQ (regset, &i386_gregset);
  // A section too short for the whole record is refused, so no register can be read past its end.
  EXPECT_EQ (kezarch_regset_from_core_section (arch, ".reg", size - 8),
	     nullptr);
  EXPECT_EQ (kezarch_regset_from_core_section (arch, ".reg2", 512), nullptr);
  ASSERT_NE (regset, nullptr);

  // The offsets come from the system's own header, so the register set is checked against the
  // platform's layout and not against a second copy of its table.
  const struct
  {
    int regnum;
    size_t offset;
  } members[] = {
    { AMD64_RAX_REGNUM, offsetof (struct user_regs_struct, rax) },
    { AMD64_RBX_REGNUM, offsetof (struct user_regs_struct, rbx) },
    { AMD64_RCX_REGNUM, offsetof (struct user_regs_struct, rcx) },
    { AMD64_RDX_REGNUM, offsetof (struct user_regs_struct, rdx) },
    { AMD64_RSI_REGNUM, offsetof (struct user_regs_struct, rsi) },
    { AMD64_RDI_REGNUM, offsetof (struct user_regs_struct, rdi) },
    { AMD64_RBP_REGNUM, offsetof (struct user_regs_struct, rbp) },
    { AMD64_RSP_REGNUM, offsetof (struct user_regs_struct, rsp) },
    { AMD64_R8_REGNUM, offsetof (struct user_regs_struct, r8) },
    { AMD64_R9_REGNUM, offsetof (struct user_regs_struct, r9) },
    { AMD64_R10_REGNUM, offsetof (struct user_regs_struct, r10) },
    { AMD64_R11_REGNUM, offsetof (struct user_regs_struct, r11) },
    { AMD64_R12_REGNUM, offsetof (struct user_regs_struct, r12) },
    { AMD64_R13_REGNUM, offsetof (struct user_regs_struct, r13) },
    { AMD64_R14_REGNUM, offsetof (struct user_regs_struct, r14) },
    { AMD64_R15_REGNUM, offsetof (struct user_regs_struct, r15) },
    { AMD64_RIP_REGNUM, offsetof (struct user_regs_struct, rip) },
    { AMD64_EFLAGS_REGNUM, offsetof (struct user_regs_struct, eflags) },
    { AMD64_CS_REGNUM, offsetof (struct user_regs_struct, cs) },
    { AMD64_SS_REGNUM, offsetof (struct user_regs_struct, ss) },
    { AMD64_DS_REGNUM, offsetof (struct user_regs_struct, ds) },
    { AMD64_ES_REGNUM, offsetof (struct user_regs_struct, es) },
    { AMD64_FS_REGNUM, offsetof (struct user_regs_struct, fs) },
    { AMD64_GS_REGNUM, offsetof (struct user_regs_struct, gs) },
  };
  /* A value of its own in every member, the ones the registers do not
     take (orig_rax, fs_base, gs_base) included.  */
  std::vector<kez_byte> note (size, 0);
  // Each 8-byte member holds 0x100 plus its offset: r12, at offset 24, gets 0x118. A mixed-up pair
  // therefore shows which member was read, and the values are small enough for the 32-bit
  // registers.
  for (size_t at = 0; at < size; at += 8)
    unsigned_to_bytes (note.data () + at, 8, BFD_ENDIAN_LITTLE, 0x100 + at);
  // A thread id of its own keeps this cache apart from those of the other tests.
  const struct ptid core_thread = { 73, 73, 0 };
  struct regcache *cache
    = regcache_for_thread_arch_aspace (core_thread, arch, nullptr);
  // Register number -1 stands for all registers.
  regset->supply_regset (regset, cache, -1, note.data (), note.size ());
  for (const auto &m : members)
    {
      ULONGEST value = 0;
      regcache_raw_read_unsigned (cache, m.regnum, &value);
      EXPECT_EQ (value, 0x100 + m.offset) << m.regnum;
    }

  std::vector<kez_byte> out (size, 0);
  // Asking for one register must write that member alone; r13 is known to the cache as well, but
  // its place in the output stays zero.
  regset->collect_regset (regset, cache, AMD64_R12_REGNUM, out.data (),
			  out.size ());
  EXPECT_EQ (
    bytes_to_unsigned (out.data () + offsetof (struct user_regs_struct, r12),
		       8, BFD_ENDIAN_LITTLE),
    0x100 + offsetof (struct user_regs_struct, r12));
  EXPECT_EQ (
    bytes_to_unsigned (out.data () + offsetof (struct user_regs_struct, r13),
		       8, BFD_ENDIAN_LITTLE),
    0u);
  // The cache outlives the test unless it is dropped here.
  invalidate_regcaches_for_ptid (core_thread);
}

} // namespace
