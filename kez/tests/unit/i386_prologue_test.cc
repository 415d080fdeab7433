/* The 32-bit x86 prologue analysis and unwinders: hand-written
   prologues, the analysis of every function of 32-bit programs the build
   compiled checked against readelf's reading of their call-frame
   information, and frames unwound through the program's code in the test
   target's memory.  */

#include "test-arch.h"
#include "init.h"
#include "test-target.h"
#include "i386-tdep.h"
#include "dwarf2-frame.h"
#include "findvar.h"
#include "frame-base.h"
#include "inferior.h"
#include "kez_bfd.h"
#include "minsyms.h"
#include "objfiles.h"
#include "osabi.h"
#include "regcache.h"
#include "symfile.h"
#include "target.h"
#include "common/thread-identity.h"
#include "x86-fixture.h"

#include "symtab.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace x86_fixture;

namespace
{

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
    test_target::get ().memory.clear ();
    place (0x1000, bytes);
    struct i386_prologue_cache cache;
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
  struct i386_prologue_cache c = analyse (scheduled, 0x100, &end);
  EXPECT_EQ (c.locals_size, 24);
  EXPECT_EQ (c.save_slots[I386_EBX_REGNUM], -28);
  EXPECT_EQ (c.save_slots[I386_EBP_REGNUM], 0);
  EXPECT_EQ (end, 12u);

  /* enter $16,$0.  */
  c = analyse ({ 0xc8, 0x10, 0x00, 0x00, 0x90 }, 0x100, &end);
  EXPECT_EQ (c.locals_size, 16);
  EXPECT_EQ (end, 4u);

  /* Stopped on mov %esp,%ebp: ebp saved, no frame pointer yet.  */
  c = analyse ({ 0x55, 0x89, 0xe5, 0x90 }, 1, &end);
  EXPECT_EQ (end, 1u);
  EXPECT_EQ (c.save_slots[I386_EBP_REGNUM], 0);
  EXPECT_EQ (c.locals_size, -1);
  EXPECT_EQ (c.sp_to_base, 0);

  /* leal (%esp),%ebp and a large local area by subl $imm32.  */
  c = analyse (
    { 0x55, 0x8d, 0x2c, 0x24, 0x81, 0xec, 0x00, 0x10, 0, 0, 0x56, 0x57, 0x90 },
    0x100, &end);
  EXPECT_EQ (c.locals_size, 0x1000);
  EXPECT_EQ (c.save_slots[I386_ESI_REGNUM], -0x1004);
  EXPECT_EQ (c.save_slots[I386_EDI_REGNUM], -0x1008);
  EXPECT_EQ (end, 12u);

  /* Padding, then a jump to the real prologue.  */
  c = analyse (
    { 0x90, 0x8b, 0xff, 0xeb, 0x02, 0xcc, 0xcc, 0x55, 0x89, 0xe5, 0x90 },
    0x100, &end);
  EXPECT_EQ (c.locals_size, 0);
  EXPECT_EQ (end, 10u);

  /* Stack realignment as compilers write it for main.  */
  std::vector<kez_byte> realign
    = { 0x8d, 0x4c, 0x24, 0x04, 0x83, 0xe4, 0xf0, 0xff,
	0x71, 0xfc, 0x55, 0x89, 0xe5, 0x51, 0x90 };
  c = analyse (realign, 5, &end);
  EXPECT_EQ (c.realign_reg, I386_ECX_REGNUM);
  EXPECT_EQ (end, 5u);
  c = analyse (realign, 0x100, &end);
  EXPECT_EQ (c.realign_reg, I386_ECX_REGNUM);
  EXPECT_EQ (c.save_slots[I386_ECX_REGNUM], -4);
  EXPECT_EQ (end, 14u);
  /* The stack pointer is never the register.  */
  realign[1] = 0x64;
  c = analyse (realign, 0x100, &end);
  EXPECT_EQ (c.realign_reg, -1);
  EXPECT_EQ (c.locals_size, -1);

  /* Inside the struct-return sequence the return address is in eax.  */
  c = analyse ({ 0x58, 0x87, 0x04, 0x24, 0x55 }, 1, &end);
  EXPECT_EQ (c.return_pc_in_eax, 1);
  c = analyse ({ 0x58, 0x87, 0x44, 0x24, 0x00, 0x55, 0x89, 0xe5, 0x90 }, 0x100,
	       &end);
  EXPECT_EQ (c.return_pc_in_eax, 0);
  EXPECT_EQ (c.locals_size, 0);
}

TEST_F (I386PrologueTest, JumpsPatternsAndPrologueEnds)
{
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
  EXPECT_EQ (i386_jump_target_or_self (arch, 0x9000), 0x9000u);

  /* A thunk of two instructions: movl $imm32,%ecx; jmp rel32.  */
  static const struct i386_byte_pattern seq[] = {
    { 5, { 0xb8 }, { 0xfe } },
    { 5, { 0xe9 }, { 0xff } },
    { 0, { 0 }, { 0 } },
  };
  place (0x3000, { 0xb9, 1, 2, 3, 4, 0xe9, 0, 0, 0, 0, 0x90 });
  EXPECT_TRUE (i386_inside_sequence_p (0x3000, seq));
  EXPECT_TRUE (i386_inside_sequence_p (0x3005, seq));
  EXPECT_FALSE (i386_inside_sequence_p (0x300a, seq));
  place (0x3100, { 0x90, 0x90, 0x90, 0x90, 0x90, 0xe9, 0, 0, 0, 0 });
  EXPECT_FALSE (i386_inside_sequence_p (0x3105, seq));
  EXPECT_EQ (i386_find_pattern (0x3005, seq), &seq[1]);

  /* Past the frame set-up and the position-independent-code set-up.  */
  place (0x4000, { 0x55, 0x89, 0xe5, 0x53, 0xe8, 0, 0, 0, 0, 0x5b, 0x81, 0xc3,
		   1, 2, 3, 4, 0x90 });
  EXPECT_EQ (i386_after_prologue (arch, 0x4000), 0x4010u);
  /* With a save of %ebx in between.  */
  place (0x4100, { 0x55, 0x89, 0xe5, 0xe8, 0, 0, 0, 0, 0x5b, 0x89, 0x5d, 0xf8,
		   0x81, 0xc3, 1, 2, 3, 4, 0x90 });
  EXPECT_EQ (i386_after_prologue (arch, 0x4100), 0x4112u);
  /* No frame set-up: the start itself.  */
  place (0x4200, { 0x8b, 0x44, 0x24, 0x04, 0xc3 });
  EXPECT_EQ (i386_after_prologue (arch, 0x4200), 0x4200u);
}

/* ------------------------------------------------------------------ */
/* Real compiler output, with readelf as the oracle.  */

TEST_F (I386PrologueTest, AnalysisAgreesWithCallFrameInformation)
{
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
	      if (row.loc > prologue_end)
		break;
	      std::ostringstream where;
	      where << fixture << " function 0x" << std::hex << fde.start
		    << " at 0x" << row.loc;
	      struct i386_prologue_cache c;
	      i386_prologue_cache_init (&c);
	      i386_scan_prologue (arch, fde.start, row.loc, &c);
	      if (row.cfa.rfind ("esp+", 0) == 0)
		{
		  /* Without a frame pointer: the frame base is esp plus
		     sp_to_base, 8 below the caller's esp.  */
		  EXPECT_EQ (c.locals_size, -1) << where.str ();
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
		      if (reg.second.rfind ("c-", 0) == 0)
			expected = 8 - std::stoll (reg.second.substr (2));
		      EXPECT_EQ (c.save_slots[n->second], expected)
			<< where.str () << " " << reg.first;
		      saves_checked += expected != -1 && reg.first != "ebp";
		    }
		}
	      else
		continue;
	      rows_checked++;
	    }
	}
      EXPECT_GE (framed, 5) << fixture;
      EXPECT_GE (rows_checked, 15) << fixture;
      if (std::string (fixture) == "insns-i386-O2")
	{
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
    std::string message;
    test_run_caught (
      [&] () {
	objfile = symbol_file_add_by_name (fixture_path (fixture ()).c_str (),
					   0, nullptr, 0);
      },
      &message);
    ASSERT_EQ (message, "");
    ASSERT_NE (objfile, nullptr);
    ASSERT_TRUE (place_image (objfile->obfd));
    test_target::fill (stack - 0x100, 0x200);
    set_target_kezarch (arch);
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
    I386PrologueTest::TearDown ();
  }

  /* The program the frames are in.  */
  virtual const char *
  fixture ()
  {
    return "insns-i386-nocfi";
  }

  CORE_ADDR
  sym (const char *name)
  {
    struct bound_minimal_symbol m = minsym_lookup_name (name);
    EXPECT_NE (m.minsym, nullptr) << name;
    return m.minsym != nullptr ? bound_minsym_address (m) : 0;
  }
  void
  put (CORE_ADDR addr, uint32_t v)
  {
    kez_byte buf[4];
    unsigned_to_bytes (buf, 4, BFD_ENDIAN_LITTLE, v);
    place (addr, { buf[0], buf[1], buf[2], buf[3] });
  }
  /* The innermost frame at PC with ESP and EBP; every other register
     holds 0x5100 plus its number, eflags has the direction flag set.  */
  struct stack_frame *
  frame_at (CORE_ADDR pc, CORE_ADDR esp, CORE_ADDR ebp)
  {
    reinit_frame_cache ();
    invalidate_regcaches_for_ptid (thread);
    struct regcache *cache = current_thread_regcache ();
    kez_byte buf[16] = { 0 };
    for (int i = 0; i < I386_NUM_CORE_REGS; i++)
      {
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
  i386_scan_prologue (arch, func, body, &c);

  CORE_ADDR base = stack;
  put (base, 0x7ff080); /* the caller's ebp */
  put (base + 4, sym ("main") + 0x40);
  for (int r = 0; r < I386_NUM_SAVED_REGS; r++)
    if (c.save_slots[r] != -1 && r != I386_EBP_REGNUM)
      put (base + c.save_slots[r], 0x7700 + r);

  struct stack_frame *frame = frame_at (body, base - 0x40, base);
  EXPECT_TRUE (frame_unwinder_is (frame, i386_prologue_unwinder ()));
  EXPECT_EQ (get_frame_unwind_stop_reason (frame), UNWIND_NONE);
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
      EXPECT_EQ (unwound_register_unsigned (frame, r),
		 c.save_slots[r] != -1 ? 0x7700u + r : 0x5100u + r)
	<< r;
    }
  /* The direction flag is cleared.  */
  EXPECT_EQ (unwound_register_unsigned (frame, I386_EFLAGS_REGNUM), 0x246u);

  /* A frame pointer of zero marks the outermost frame.  */
  frame = frame_at (body, base - 0x40, 0);
  EXPECT_EQ (get_frame_unwind_stop_reason (frame), UNWIND_OUTERMOST);
}

TEST_F (I386FrameTest, EntryAndReturnFrames)
{
  /* At the first instruction the return address is at esp.  */
  CORE_ADDR func = sym ("add");
  put (stack, sym ("main") + 0x20);
  struct stack_frame *frame = frame_at (func, stack, 0x7ff080);
  EXPECT_TRUE (frame_unwinder_is (frame, i386_prologue_unwinder ()));
  EXPECT_EQ (frame_base_address (frame), stack - 4);
  EXPECT_EQ (unwound_register_unsigned (frame, I386_EIP_REGNUM),
	     sym ("main") + 0x20);
  EXPECT_EQ (unwound_register_unsigned (frame, I386_ESP_REGNUM), stack + 4);
  EXPECT_EQ (unwound_register_unsigned (frame, I386_EBP_REGNUM), 0x7ff080u);

  /* On the ret the epilogue unwinder takes the innermost frame.  */
  CORE_ADDR ret = func;
  kez_byte op = 0;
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
      EXPECT_EQ (get_frame_id (frame).stack_addr, stack + 4) << promised;
      EXPECT_EQ (get_frame_id (frame).code_addr, func) << promised;
    }
  symtab->epilogue_unwind_valid = 1;
}

/* The same function built with call-frame information.  */
class I386CfiFrameTest : public I386FrameTest
{
protected:
  const char *
  fixture () override
  {
    return "insns-i386-O0";
  }
};

TEST_F (I386CfiFrameTest, RetWithCallFrameInformation)
{
  CORE_ADDR func = sym ("add");
  CORE_ADDR ret = 0;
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
  place (thunk, { 0x68, 1, 2, 3, 4, 0xe9, 0, 0, 0, 0 });
  put (stack, sym ("main") + 0x10);
  struct stack_frame *frame = frame_at (thunk + 5, stack, 0x7ff080);
  EXPECT_TRUE (frame_unwinder_is (frame, i386_stack_thunk_unwinder ()));
  EXPECT_EQ (unwound_register_unsigned (frame, I386_EIP_REGNUM),
	     sym ("main") + 0x10);
}

TEST_F (I386FrameTest, LinuxSignalTrampolines)
{
  const CORE_ADDR rt = 0x100100, plain = 0x100200;
  place (rt, { 0xb8, 0xad, 0x00, 0x00, 0x00, 0xcd, 0x80 });
  place (plain, { 0x58, 0xb8, 0x77, 0x00, 0x00, 0x00, 0xcd, 0x80 });
  CORE_ADDR interrupted = sym ("choose") + 3;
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
  put (esp + 8, stack - 0x80);
  for (const auto &r : rows)
    {
      fill_context (r.context);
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
  EXPECT_NE (frame_kind_of (frame), SIGTRAMP_FRAME);
}

TEST_F (I386FrameTest, ImportThunksLeadToTheImportedFunction)
{
  struct objfile *thunks = nullptr;
  std::string message;
  test_run_caught (
    [&] () {
      thunks = symbol_file_add_by_name (fixture_path ("thunks").c_str (), 0,
					nullptr, 0);
    },
    &message);
  ASSERT_EQ (message, "");
  ASSERT_NE (thunks, nullptr);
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
      EXPECT_EQ (i386_import_thunk_target (nullptr, pc, nullptr), r.target)
	<< r.thunk;
      EXPECT_EQ (i386_import_thunk_target (nullptr, pc, "name"),
		 r.target != 0 ? 1u : 0u)
	<< r.thunk;
    }
  EXPECT_EQ (i386_import_thunk_target (nullptr, 0, nullptr), 0u);
  free_objfile (thunks);
}

} // namespace
