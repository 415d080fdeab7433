/* The generic download of "load" on a test target: every loadable section
   of the overlay program is written at its load address (objcopy's bytes
   are the oracle), the pc is set to the entry point, and the report and
   errors are those of the command.  */
#include "test-support.h"
#include "test-arch.h"
#include "test-target.h"
#include "inferior.h"
#include "kezarch.h"
#include "osabi.h"
#include "regcache.h"
#include "symfile-load.h"
#include "target.h"
#include "thread.h"
#include "cli-out.h"
#include "ui-out.h"
#include "ui-file.h"
#include "common/thread-identity.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/time.h>
#include <unistd.h>

namespace
{

const int PID = 5150;
std::vector<kez_byte> registers;
int pc_regnum;
struct kezarch *arch;

// Ignores which register was asked for and supplies all of them.
void
fetch (struct target_vector *, struct regcache *regcache, int)
{
  for (int i = 0; i < kezarch_num_regs (arch); i++)
    regcache_raw_supply (regcache, i, &registers[i * 64]);
}

void
store (struct target_vector *, struct regcache *regcache, int regno)
{
  // A negative number stands for all registers; otherwise only that register's slot is written.
  // For register 2 that is the slot at byte 128.
  for (int i = 0; i < kezarch_num_regs (arch); i++)
    if (regno < 0 || regno == i)
      regcache_raw_collect (regcache, i, &registers[i * 64]);
}

struct target_vector *
loader_ops (void)
{
  // Static because the target stack goes on using the pointer after the return. Each call starts
  // from a fresh copy of the test target's operations, so whatever is not replaced below, memory
  // access included, stays the test target's.
  static struct target_vector t;
  t = *test_target::ops ();
  t.to_shortname = "loader";
  t.to_fetch_registers = fetch;
  t.to_store_registers = store;
  // The load command reaches the generic download, the code being tested, through this operation.
  t.to_load = [] (struct target_vector *, const char *args, int from_tty) {
    target_download_file (args, from_tty);
  };
  return &t;
}

/* The bytes of SECTION of PROGRAM, through objcopy.  */
std::string
section_bytes (const char *program, const char *section)
{
  // The process id keeps test programs running at the same time from sharing the file.
  std::string out = "/tmp/kez-load-test-" + std::to_string (getpid ());
  // Binary output holds the section's raw contents without headers, so the file can be compared
  // with memory byte by byte.
  std::string command = std::string ("objcopy -O binary --only-section=")
			+ section + " " + program + " " + out;
  EXPECT_EQ (system (command.c_str ()), 0);
  std::ifstream in (out, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf ();
  unlink (out.c_str ());
  return ss.str ();
}

class LoadTest : public ::testing::Test
{
protected:
  struct ui_out *saved_uiout = nullptr;

  void
  SetUp () override
  {
    test_arch::setup ();
    test_arch::use_for_expressions ();
    test_target::spaces_setup ();
    /* The command's report goes through the structured output.  */
    saved_uiout = current_uiout;
    current_uiout = cli_out_new (stdout_stream);
    // The architecture comes before the lines below: it gives the pc's register number and the
    // register count that sizes the buffer.
    arch = test_find_arch ("i386:x86-64", KEZ_OSABI_LINUX);
    ASSERT_NE (arch, nullptr);
    set_target_kezarch (arch);
    pc_regnum = kezarch_pc_regnum (arch);
    registers.assign (kezarch_num_regs (arch) * 64, 0);
    test_target::reset ();
    test_target::get ().frames = false;
    /* Writable memory at the load addresses of the program.  */
    for (CORE_ADDR base : { 0x400000, 0x600000, 0x601000, 0x700000 })
      test_target::fill (base, 0x100, 0xee);
    target_push (loader_ops ());
    inferior_mark_appeared (inferior_current (), PID);
    inferior_ptid = thread_id_make (PID, PID, 0);
    thread_add_silent (inferior_ptid);
    // Registers cached earlier would hide the zeroed buffer; after this they are fetched anew.
    invalidate_all_regcaches ();
  }
  void
  TearDown () override
  {
    // Destroys the output SetUp made, and only then puts the saved one back.
    out_destroy (current_uiout);
    current_uiout = saved_uiout;
    pop_all_targets ();
    thread_list_clear ();
    inferior_ptid = null_ptid;
    inferior_current ()->pid = 0;
    test_stdout_take ();
    test_stderr_take ();
  }

  std::string
  memory (CORE_ADDR addr, size_t len)
  {
    std::string bytes;
    // Reads the test target's memory directly and not through the debugger, so the check does not
    // depend on the code it tests.
    for (size_t i = 0; i < len; i++)
      bytes.push_back ((char) test_target::get ().memory[addr + i]);
    return bytes;
  }
};

TEST_F (LoadTest, SectionsAreWrittenAtTheirLoadAddresses)
{
  std::string out
    = test_command ((std::string ("load ") + KEZ_OVERLAY_PROGRAM).c_str ());
  struct
  {
    const char *name;
    CORE_ADDR lma;
  } sections[] = {
    { ".text", 0x400000 },
    { ".ov1", 0x600000 },
    { ".ov2", 0x601000 },
    { ".data", 0x700000 },
  };
  for (const auto &s : sections)
    {
      std::string expected = section_bytes (KEZ_OVERLAY_PROGRAM, s.name);
      // An empty section would match any memory, so a failed objcopy must stop the test here.
      ASSERT_FALSE (expected.empty ()) << s.name;
      EXPECT_EQ (memory (s.lma, expected.size ()), expected) << s.name;
      std::string line = std::string ("Loading section ") + s.name + ", size "
			 + hex_text (expected.size ()) + " lma "
			 + hex_text (s.lma) + "\n";
      EXPECT_NE (out.find (line), std::string::npos) << out;
    }
  /* Nothing is written past the sections.  */
  size_t ov1_size = section_bytes (KEZ_OVERLAY_PROGRAM, ".ov1").size ();
  // The fill counts up from 0xee with the offset and wraps at a byte: for a section of 0x20 bytes,
  // the first one after it must still be 0x0e.
  EXPECT_EQ (test_target::get ().memory[0x600000 + ov1_size],
	     (kez_byte) (0xee + ov1_size));
  EXPECT_NE (out.find ("Start address 0x400000, load size "),
	     std::string::npos)
    << out;
  EXPECT_NE (out.find ("Transfer rate: "), std::string::npos) << out;
  // The pc was zero in SetUp, so this value comes from the load itself.
  EXPECT_EQ (regcache_read_pc (current_thread_regcache ()), 0x400000u);
}

TEST_F (LoadTest, OffsetAndArgumentErrors)
{
  std::string program = KEZ_OVERLAY_PROGRAM;
  std::string text = section_bytes (KEZ_OVERLAY_PROGRAM, ".text");
  // An offset of 0x10 moves .text from 0x400000 to 0x400010. The fresh fill also extends the
  // memory to 0x40010f.
  test_target::fill (0x400010, 0x100, 0xee);
  test_command (("load " + program + " 0x10").c_str ());
  EXPECT_EQ (memory (0x400010, text.size ()), text);

  struct
  {
    std::string command;
    std::string expected;
  } cases[] = {
    { "load " + program + " xyz", "Invalid download offset:xyz." },
    { "load " + program + " 0 1", "Too many parameters." },
    { "load /nonexistent/file", "/nonexistent/file: No such file or "
				"directory." },
    /* No memory there: the write fails.  */
    { "load " + program + " 0x10000000", "Load failed" },
  };
  for (const auto &c : cases)
    {
      // Errors come back as part of the command's output, so each is looked for as a substring.
      // The last offset moves .text to 0x10400000, where no memory was filled.
      std::string out = test_command (c.command.c_str ());
      EXPECT_NE (out.find (c.expected), std::string::npos)
	<< c.command << ": " << out;
    }
}

TEST_F (LoadTest, TransferRateReport)
{
  struct timeval start = { 10, 0 }, same = { 10, 500 }, later = { 12, 0 };
  // Only 500 microseconds pass, which is zero whole seconds, so the total is given in bits: 100 *
  // 8 = 800, and 100 / 4 = 25 bytes per write.
  transfer_rate_report (nullptr, 100, 4, &start, &same);
  EXPECT_EQ (test_stdout_take (),
	     "Transfer rate: 800 bits in <1 sec, 25 bytes/write.\n");
  // Over two seconds 1000 bytes make 500 per second. With a write count of zero the average per
  // write is left out.
  transfer_rate_report (nullptr, 1000, 0, &start, &later);
  EXPECT_EQ (test_stdout_take (), "Transfer rate: 500 bytes/sec.\n");
  // 4096000 / 2 is 2048000 bytes per second, reported as 2048000 / 1024 = 2000 KB; 1000 writes
  // average 4096 bytes.
  transfer_rate_report (nullptr, 4096000, 1000, &start, &later);
  EXPECT_EQ (test_stdout_take (),
	     "Transfer rate: 2000 KB/sec, 4096 bytes/write.\n");
}

} // namespace
