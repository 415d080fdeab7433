/* The core-file target on core files the tests write: what "core-file"
   makes of the threads, registers and notes of x86-64 GNU/Linux and
   32-bit Windows core files, with and without a program loaded, and of
   core files whose contents do not hold together.  */
#include "test-arch.h"
#include "test-support.h"
#include "test-target.h"

#include "cli-out.h"
#include "inferior.h"
#include "kezarch.h"
#include "target.h"
#include "top.h"
#include "ui-file.h"
#include "utils.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#ifndef KEZ_FIXTURE_DIR
#error "KEZ_FIXTURE_DIR names the directory of the fixture programs"
#endif
#ifndef KEZ_COREFILE_FIXTURES
#error "KEZ_COREFILE_FIXTURES names the directory of the core-file programs"
#endif

namespace
{

const uint32_t NT_PRSTATUS = 1;
const uint32_t NT_WIN32PSTATUS = 18;

/* The x86-64 programs' stack and code addresses the cores describe.  */
const uint64_t stack_base = 0x7ffffffde000 - 0x100;
const uint64_t rip = 0x401126;

void
put (std::vector<kez_byte> &buf, size_t offset, uint64_t value, int width)
{
  unsigned_to_bytes (buf.data () + offset, width, BFD_ENDIAN_LITTLE, value);
}

/* The status note of the x86-64 GNU/Linux thread LWP: its signal, and
   its registers in the kernel's order (rbp the fifth, rip the
   seventeenth, rsp the twentieth of 27 words).  */
test_core_note
linux64_prstatus (int lwp, int signal, uint64_t pc, uint64_t sp)
{
  std::vector<kez_byte> desc (336, 0);
  put (desc, 0, signal, 4);
  put (desc, 12, signal, 2);
  put (desc, 32, lwp, 4);
  put (desc, 112 + 4 * 8, sp, 8);
  put (desc, 112 + 16 * 8, pc, 8);
  put (desc, 112 + 19 * 8, sp, 8);
  return { "CORE", NT_PRSTATUS, desc };
}

/* The Windows thread note of TID: its flag of the active thread and a
   context whose eip is PC.  */
test_core_note
win32_thread (uint32_t tid, bool active, uint32_t pc)
{
  std::vector<kez_byte> desc (12 + 716, 0);
  put (desc, 0, 2, 4);
  put (desc, 4, tid, 4);
  put (desc, 8, active ? 1 : 0, 4);
  put (desc, 12 + 184, pc, 4);
  return { "win32", NT_WIN32PSTATUS, desc };
}

class CoreLowTest : public ::testing::Test
{
protected:
  std::vector<std::string> paths;
  std::string saved_debug_dir;

  void
  SetUp () override
  {
    test_arch::setup ();
    test_target::spaces_setup ();
    current_uiout = cli_out_new (stdout_stream);
    saved_debug_dir
      = separate_debug_directory != nullptr ? separate_debug_directory : "";
    test_command_output ("set confirm off");
    test_command_output ("set debug-file-directory /nonexistent");
  }
  void
  TearDown () override
  {
    test_command_output ("core-file");
    test_run_caught ([] () { targets_pop_all (); });
    test_command_output ("file");
    /* Later tests ask their questions and find their debug files as if
       these had not run.  */
    test_command_output ("set confirm on");
    test_command_output ("set debug-file-directory " + saved_debug_dir);
    test_stdout_take ();
    test_stderr_take ();
    for (const std::string &p : paths)
      unlink (p.c_str ());
  }

  std::string
  core (bool elf64, const std::vector<test_core_note> &notes,
	const std::vector<test_core_segment> &segments = {})
  {
    paths.push_back (
      test_write_core ("kez-corelow-test", elf64, notes, segments));
    return paths.back ();
  }

  /* Run LINE; what it wrote on either stream.  */
  std::string
  run (const std::string &line)
  {
    std::string out = test_command_output (line);
    return out + test_stdout_take () + test_stderr_take ();
  }
};

/* The register notes of a core are read with the register layout of the
   core's architecture; when the program loaded beside it is of another
   architecture, whose registers do not fit that layout, the registers
   are not recognized instead of being laid out wrongly (which stopped
   the debugger on an internal check).  */
TEST_F (CoreLowTest, RegistersOfAnotherArchitectureThanTheProgramAreRefused)
{
  const std::string program64 = KEZ_FIXTURE_DIR "/sections";
  const std::string program32 = KEZ_COREFILE_FIXTURES "/w32crash";
  std::vector<kez_byte> stack (0x100, 0);
  std::string linux_core
    = core (true, { linux64_prstatus (101, 11, rip, stack_base + 0x80) },
	    { { stack_base, stack } });
  std::string windows_core
    = core (false, { win32_thread (7, true, 0x8049006) });
  const struct
  {
    const char *what;
    std::string program, core;
    bool fits;
  } cases[] = {
    { "x86-64 program, x86-64 core", program64, linux_core, true },
    { "x86-64 program, 32-bit Windows core", program64, windows_core, false },
    { "32-bit program, x86-64 core", program32, linux_core, false },
    { "no program, 32-bit Windows core", "", windows_core, true },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.what);
      if (!c.program.empty ())
	{
	  ASSERT_EQ (run ("file " + c.program).find ("error"),
		     std::string::npos);
	}
      std::string opened = run ("core-file " + c.core);
      std::string regs = run ("info registers pc");
      if (c.fits)
	{
	  EXPECT_EQ (opened.find ("Couldn't recognize"), std::string::npos)
	    << opened;
	  EXPECT_NE (
	    regs.find (c.core == linux_core ? "0x401126" : "0x8049006"),
	    std::string::npos)
	    << regs;
	}
      else
	{
	  EXPECT_NE (opened.find ("warning: Couldn't recognize "
				  "general-purpose registers in core file."),
		     std::string::npos)
	    << opened;
	  EXPECT_NE (regs.find ("<unavailable>"), std::string::npos) << regs;
	}
      run ("core-file");
      run ("file");
    }
}

/* A thread's register notes are named after its number as the core
   holds it; Windows thread identifiers are unsigned 32-bit numbers, and
   one past the largest signed number still finds its registers and is
   shown as the core holds it.  */
TEST_F (CoreLowTest, ThreadNumbersPastTheSignedRangeFindTheirRegisters)
{
  const struct
  {
    uint32_t tid;
    const char *shown;
  } cases[] = {
    { 0x1a4, "Thread 0x1a4" },
    { 0x7fffffff, "Thread 0x7fffffff" },
    { 0x80000010, "Thread 0x80000010" },
    { 0xfffffffc, "Thread 0xfffffffc" },
  };
  /* The language a session starts in without a program, in which the
     register lines print their values.  */
  run ("set language c");
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.shown);
      std::string path
	= core (false, { win32_thread (c.tid, true, 0x8049006) });
      std::string opened = run ("core-file " + path);
      EXPECT_EQ (opened.find ("Couldn't find"), std::string::npos) << opened;
      std::string threads = run ("info threads");
      EXPECT_NE (threads.find (c.shown), std::string::npos) << threads;
      std::string regs = run ("info registers pc");
      EXPECT_NE (regs.find ("0x8049006"), std::string::npos) << regs;
      run ("core-file");
    }
  run ("set language auto");
}

} // namespace
