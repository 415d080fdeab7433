/* The x86 instruction helpers: layout decoding, call, jump and return
   classification, and relocation into a jump pad, checked instruction by
   instruction against objdump's listing of programs the build compiled
   (64-bit at -O0, -O2 and PIE; 32-bit), plus the edge cases of
   hand-written bytes.  */

#include "test-arch.h"
#include "test-target.h"
#include "amd64-tdep.h"
#include "arch-utils.h"
#include "disassembly.h"
#include "i386-tdep.h"
#include "findvar.h"
#include "osabi.h"
#include "target.h"
#include "x86-fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace x86_fixture;

namespace
{

bool
starts_with (const std::string &s, const char *prefix)
{
  return s.rfind (prefix, 0) == 0;
}

class X86InsnTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    amd64 = test_find_arch ("i386:x86-64", KEZ_OSABI_LINUX);
    i386 = test_find_arch ("i386", KEZ_OSABI_LINUX);
    ASSERT_NE (amd64, nullptr);
    ASSERT_NE (i386, nullptr);
    test_target::push ();
  }
  void
  TearDown () override
  {
    test_target::pop ();
    test_target::get ().memory.clear ();
  }

  /* Put BYTES at ADDR in the target's memory, with 16 more readable
     bytes after them.  */
  void
  place (CORE_ADDR addr, const std::vector<kez_byte> &bytes)
  {
    test_target::fill (addr, bytes.size () + 16);
    for (size_t i = 0; i < bytes.size (); i++)
      test_target::get ().memory[addr + i] = bytes[i];
  }
  std::vector<kez_byte>
  memory (CORE_ADDR addr, size_t len)
  {
    std::vector<kez_byte> out (len);
    EXPECT_EQ (target_memory_read (addr, out.data (), len), 0);
    return out;
  }

  struct kezarch *amd64 = nullptr;
  struct kezarch *i386 = nullptr;
};

/* ------------------------------------------------------------------ */
/* x86-64.  */

TEST_F (X86InsnTest, Amd64DecodingAgreesWithObjdump)
{
  for (const char *fixture :
       { "insns-amd64-O0", "insns-amd64-O2", "insns-amd64-pie" })
    {
      std::vector<listed_insn> insns = listing (fixture);
      ASSERT_GT (insns.size (), 100u) << fixture;
      int rip_relative = 0, calls = 0, jumps = 0, rets = 0;
      for (const listed_insn &insn : insns)
	{
	  kez_byte buf[32] = { 0 };
	  std::copy (insn.bytes.begin (), insn.bytes.end (), buf);
	  struct amd64_insn_layout d;
	  amd64_insn_layout_decode (buf, &d);
	  std::string where = std::string (fixture) + ": " + insn.text;

	  EXPECT_EQ (insn_length_from_buffer (amd64, buf, 16, insn.addr),
		     (int) insn.bytes.size ())
	    << where;
	  bool listed_rip = insn.text.find ("(%rip)") != std::string::npos;
	  bool decoded_rip = d.modrm_at != -1 && (buf[d.modrm_at] & 0xc7) == 5;
	  EXPECT_EQ (decoded_rip, listed_rip) << where;
	  EXPECT_EQ (amd64_is_call (&d) != 0, insn.mnemonic == "call")
	    << where;
	  EXPECT_EQ (amd64_is_jmp (&d) != 0, insn.mnemonic == "jmp") << where;
	  EXPECT_EQ (amd64_is_ret (&d) != 0,
		     starts_with (insn.mnemonic, "ret"))
	    << where;
	  rip_relative += listed_rip;
	  calls += insn.mnemonic == "call";
	  jumps += insn.mnemonic == "jmp";
	  rets += starts_with (insn.mnemonic, "ret");
	}
      /* The program has each kind.  */
      EXPECT_GT (rip_relative, 5) << fixture;
      EXPECT_GT (calls, 5) << fixture;
      EXPECT_GT (jumps, 5) << fixture;
      EXPECT_GT (rets, 5) << fixture;
    }
}

TEST_F (X86InsnTest, Amd64MethodsReadTheTargetsCode)
{
  std::vector<listed_insn> insns = listing ("insns-amd64-O2");
  for (const listed_insn &insn : insns)
    place (insn.addr, insn.bytes);
  for (const listed_insn &insn : insns)
    {
      EXPECT_EQ (amd64_call_insn_at (amd64, insn.addr) != 0,
		 insn.mnemonic == "call")
	<< insn.text;
      EXPECT_EQ (amd64_jump_insn_at (amd64, insn.addr) != 0,
		 insn.mnemonic == "jmp")
	<< insn.text;
      EXPECT_EQ (amd64_ret_insn_at (amd64, insn.addr) != 0,
		 starts_with (insn.mnemonic, "ret"))
	<< insn.text;
    }
  /* Unreadable code raises the memory error.  */
  struct exception_record rec
    = test_run_caught ([&] () { amd64_call_insn_at (amd64, 0x10); });
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
}

TEST_F (X86InsnTest, Amd64RelocationKeepsTargets)
{
  const CORE_ADDR pad = 0x7000000;
  test_target::fill (pad, 64);
  int relocated = 0;
  for (const char *fixture : { "insns-amd64-O0", "insns-amd64-pie" })
    for (const listed_insn &insn : listing (fixture))
      {
	place (insn.addr, insn.bytes);
	int len = (int) insn.bytes.size ();
	CORE_ADDR to = pad;
	amd64_relocate_insn (amd64, &to, insn.addr);
	std::vector<kez_byte> out = memory (pad, 16);
	std::string where = std::string (fixture) + ": " + insn.text;

	if (insn.bytes[0] == 0xe8)
	  {
	    /* push $return; jmp target.  */
	    ASSERT_EQ (to, pad + 10) << where;
	    EXPECT_EQ (out[0], 0x68) << where;
	    EXPECT_EQ (
	      bytes_to_unsigned (out.data () + 1, 4, BFD_ENDIAN_LITTLE),
	      (insn.addr + len) & 0xffffffff)
	      << where;
	    EXPECT_EQ (out[5], 0xe9) << where;
	    EXPECT_EQ (
	      pad + 10
		+ bytes_to_signed (out.data () + 6, 4, BFD_ENDIAN_LITTLE),
	      insn.target)
	      << where;
	    relocated++;
	    continue;
	  }
	ASSERT_EQ (to, pad + len) << where;
	bool rip = insn.text.find ("(%rip)") != std::string::npos;
	bool rel32
	  = (insn.bytes[0] == 0xe9
	     || (insn.bytes[0] == 0x0f && (insn.bytes[1] & 0xf0) == 0x80));
	if (rip || rel32)
	  {
	    /* Whatever follows the displacement is unchanged, and the
	       displacement reaches the same address from the pad.  */
	    struct amd64_insn_layout d;
	    kez_byte buf[32] = { 0 };
	    std::copy (insn.bytes.begin (), insn.bytes.end (), buf);
	    amd64_insn_layout_decode (buf, &d);
	    int at = rip ? d.modrm_at + 1 : (insn.bytes[0] == 0xe9 ? 1 : 2);
	    LONGEST disp
	      = bytes_to_signed (out.data () + at, 4, BFD_ENDIAN_LITTLE);
	    EXPECT_EQ (pad + len + disp, insn.target) << where;
	    for (int i = 0; i < len; i++)
	      {
		if (i < at || i >= at + 4)
		  {
		    EXPECT_EQ (out[i], insn.bytes[i])
		      << where << " byte " << i;
		  }
	      }
	    relocated++;
	  }
	else
	  EXPECT_EQ (std::vector<kez_byte> (out.begin (), out.begin () + len),
		     insn.bytes)
	    << where;
      }
  EXPECT_GT (relocated, 20);
}

TEST_F (X86InsnTest, Amd64HandWrittenLayouts)
{
  struct
  {
    std::vector<kez_byte> bytes;
    int opcode_bytes, rex_at, opcode_at, modrm_at;
    bool call, jmp, ret;
  } rows[] = {
    /* pshufb %xmm1,%xmm0: a three-byte opcode.  */
    { { 0x66, 0x0f, 0x38, 0x00, 0xc1 }, 3, -1, 1, 4, false, false, false },
    /* REX.W after an operand-size prefix.  */
    { { 0x66, 0x48, 0x89, 0xc8 }, 1, 1, 2, 3, false, false, false },
    { { 0xff, 0x25, 0, 0, 0, 0 }, 1, -1, 0, 1, false, true, false },
    { { 0xff, 0x15, 0, 0, 0, 0 }, 1, -1, 0, 1, true, false, false },
    { { 0xc2, 0x10, 0x00 }, 1, -1, 0, -1, false, false, true },
    { { 0x74, 0x05 }, 1, -1, 0, -1, false, false, false },
    { { 0x0f, 0x84, 0, 0, 0, 0 }, 2, -1, 0, -1, false, false, false },
  };
  for (const auto &r : rows)
    {
      kez_byte buf[32] = { 0 };
      std::copy (r.bytes.begin (), r.bytes.end (), buf);
      struct amd64_insn_layout d;
      amd64_insn_layout_decode (buf, &d);
      EXPECT_EQ (d.opcode_bytes, r.opcode_bytes);
      EXPECT_EQ (d.rex_at, r.rex_at);
      EXPECT_EQ (d.opcode_at, r.opcode_at);
      EXPECT_EQ (d.modrm_at, r.modrm_at);
      EXPECT_EQ (amd64_is_call (&d) != 0, r.call);
      EXPECT_EQ (amd64_is_jmp (&d) != 0, r.jmp);
      EXPECT_EQ (amd64_is_ret (&d) != 0, r.ret);
    }

  /* A call at 0x1000 with displacement 0x100 moved to 0x2000.  */
  place (0x1000, { 0xe8, 0x00, 0x01, 0x00, 0x00 });
  test_target::fill (0x2000, 16);
  CORE_ADDR to = 0x2000;
  amd64_relocate_insn (amd64, &to, 0x1000);
  EXPECT_EQ (to, 0x200au);
  std::vector<kez_byte> out = memory (0x2000, 10);
  EXPECT_EQ (out[0], 0x68);
  EXPECT_EQ (bytes_to_unsigned (out.data () + 1, 4, BFD_ENDIAN_LITTLE),
	     0x1005u);
  EXPECT_EQ (out[5], 0xe9);
  EXPECT_EQ (0x200a + bytes_to_signed (out.data () + 6, 4, BFD_ENDIAN_LITTLE),
	     0x1105);
}

/* ------------------------------------------------------------------ */
/* 32-bit x86.  */

TEST_F (X86InsnTest, I386ClassificationAndPadsAgreeWithObjdump)
{
  const CORE_ADDR pad = 0x7000000;
  test_target::fill (pad, 64);
  for (const char *fixture : { "insns-i386-O0", "insns-i386-O2" })
    {
      std::vector<listed_insn> insns = listing (fixture);
      ASSERT_GT (insns.size (), 100u) << fixture;
      int calls = 0, jumps = 0;
      for (const listed_insn &insn : insns)
	{
	  place (insn.addr, insn.bytes);
	  std::string where = std::string (fixture) + ": " + insn.text;
	  EXPECT_EQ (i386_classify_call (i386, insn.addr) != 0,
		     insn.mnemonic == "call")
	    << where;
	  EXPECT_EQ (i386_classify_jump (i386, insn.addr) != 0,
		     insn.mnemonic == "jmp")
	    << where;
	  EXPECT_EQ (i386_classify_ret (i386, insn.addr) != 0,
		     starts_with (insn.mnemonic, "ret"))
	    << where;

	  int len = (int) insn.bytes.size ();
	  CORE_ADDR to = pad;
	  i386_copy_into_pad (i386, &to, insn.addr);
	  std::vector<kez_byte> out = memory (pad, 16);
	  if (insn.bytes[0] == 0xe8)
	    {
	      ASSERT_EQ (to, pad + 10) << where;
	      EXPECT_EQ (out[0], 0x68);
	      EXPECT_EQ (
		bytes_to_unsigned (out.data () + 1, 4, BFD_ENDIAN_LITTLE),
		insn.addr + len)
		<< where;
	      EXPECT_EQ (out[5], 0xe9);
	      EXPECT_EQ (
		(pad + 10
		 + bytes_to_signed (out.data () + 6, 4, BFD_ENDIAN_LITTLE))
		  & 0xffffffff,
		insn.target)
		<< where;
	      calls++;
	    }
	  else if (insn.bytes[0] == 0xe9
		   || (insn.bytes[0] == 0x0f
		       && (insn.bytes[1] & 0xf0) == 0x80))
	    {
	      ASSERT_EQ (to, pad + len) << where;
	      int at = insn.bytes[0] == 0xe9 ? 1 : 2;
	      EXPECT_EQ (
		(pad + len
		 + bytes_to_signed (out.data () + at, 4, BFD_ENDIAN_LITTLE))
		  & 0xffffffff,
		insn.target)
		<< where;
	      jumps++;
	    }
	  else
	    {
	      ASSERT_EQ (to, pad + len) << where;
	      EXPECT_EQ (
		std::vector<kez_byte> (out.begin (), out.begin () + len),
		insn.bytes)
		<< where;
	    }
	}
      EXPECT_GT (calls, 5) << fixture;
      EXPECT_GT (jumps, 1) << fixture;
    }
}

TEST_F (X86InsnTest, I386PrefixesAndHandWrittenBytes)
{
  place (0x1000, { 0xf0, 0xf3, 0xc3 });
  EXPECT_TRUE (i386_classify_ret (i386, 0x1000));
  EXPECT_FALSE (i386_classify_call (i386, 0x1000));

  std::vector<kez_byte> prefixes (16, 0x66);
  place (0x2000, prefixes);
  EXPECT_EQ (i386_prefix_end (prefixes.data (), 16), nullptr);
  EXPECT_FALSE (i386_classify_call (i386, 0x2000));
  EXPECT_FALSE (i386_classify_jump (i386, 0x2000));
  EXPECT_FALSE (i386_classify_ret (i386, 0x2000));

  struct
  {
    std::vector<kez_byte> bytes;
    bool call, jump;
  } rows[] = {
    { { 0x9a, 0, 0, 0, 0, 0, 0 }, true, false }, /* lcall */
    { { 0xff, 0x18 }, true, false },		 /* lcall *(%eax) */
    { { 0xea, 0, 0, 0, 0, 0, 0 }, false, true }, /* ljmp */
    { { 0xff, 0x28 }, false, true },		 /* ljmp *(%eax) */
    { { 0xeb, 0xfe }, false, true },
    { { 0x75, 0x02 }, false, false },
  };
  for (const auto &r : rows)
    {
      place (0x3000, r.bytes);
      EXPECT_EQ (i386_classify_call (i386, 0x3000) != 0, r.call);
      EXPECT_EQ (i386_classify_jump (i386, 0x3000) != 0, r.jump);
    }

  /* A jump pad needs 5 bytes when the target does not say.  */
  place (0x4000, { 0x90, 0x55, 0x89, 0xe5, 0xe8, 0, 0, 0, 0 });
  struct
  {
    CORE_ADDR addr;
    int len;
    int fits;
  } sizes[] = { { 0x4000, 1, 0 }, { 0x4002, 2, 0 }, { 0x4004, 5, 1 } };
  for (const auto &s : sizes)
    {
      int isize = -1;
      char *msg = nullptr;
      EXPECT_EQ (i386_tracepoint_jump_fits (i386, s.addr, &isize, &msg),
		 s.fits);
      EXPECT_EQ (isize, s.len);
      if (s.fits)
	EXPECT_EQ (msg, nullptr);
      else
	{
	  ASSERT_NE (msg, nullptr);
	  EXPECT_EQ (std::string (msg),
		     "; instruction is only " + std::to_string (s.len)
		       + " bytes long, need at least 5 bytes for the jump");
	}
      free (msg);
    }
}

TEST_F (X86InsnTest, ProbeOperandsTakenAsSingle)
{
  struct
  {
    const char *text;
    bool single;
  } rows[] = {
    { "$42", true },	   { "(%eax)", true }, { "%ebx", true },
    { "4(%esp)", true },   { "%1", false },    { "-4(%ebp)", false },
    { "12(%esp)", false }, { "foo", false },
  };
  for (const auto &r : rows)
    EXPECT_EQ (i386_probe_single_operand_p (i386, r.text) != 0, r.single)
      << r.text;
}

} // namespace
