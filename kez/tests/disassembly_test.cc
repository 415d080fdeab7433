/* Disassembly output over code the tests place in memory or read from the
   fixture program through the executable target, decoded by the opcodes
   library for x86-64 (objdump is the oracle of the instruction texts).  */
#include "test-arch.h"
#include "test-target.h"
#include "disassembly.h"
#include "exec.h"
#include "inferior.h"
#include "kez_bfd.h"
#include "target.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"

#include <dis-asm.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace
{

/* The test architecture's instruction printer replaced by the opcodes
   library's x86-64 disassembler.  */
int
x86_64_print_insn (CORE_ADDR vma, struct disassemble_info *info)
{
  // Looked up on the first call and kept for the later ones; false asks for little-endian code.
  static disassembler_ftype print = disassembler (bfd_arch_i386, false,
						  bfd_mach_x86_64, nullptr);
  // The opcodes printer reads the machine from INFO to choose between 32-bit and 64-bit decoding,
  // so the test architecture's own value has to be replaced before each call.
  info->mach = bfd_mach_x86_64;
  return print (vma, info);
}

// Returns all the command writes to standard output. A command that cannot be started gives an
// empty string and the exit status is not reported, so callers must check the text.
std::string
command_output (const std::string &command)
{
  std::string out;
  FILE *p = popen (command.c_str (), "r");
  if (p == nullptr)
    return out;
  char buf[4096];
  size_t n;
  while ((n = fread (buf, 1, sizeof buf, p)) > 0)
    out.append (buf, n);
  pclose (p);
  return out;
}

// Each test starts with the same 11 bytes of code at 0x1000 to 0x100a in the memory of a test
// target, and with the x86-64 printer installed in the test architecture.
class DisassemblyTest : public ::testing::Test
{
protected:
  struct kezarch *arch = nullptr;
  struct ui_out *uiout = nullptr;

  void SetUp () override
  {
    test_arch::setup ();
    test_target::spaces_setup ();
    arch = test_arch::get ();
    ASSERT_NE (arch, nullptr);
    set_kezarch_print_insn (arch, x86_64_print_insn);
    uiout = cli_out_new (stdout_stream);
    test_target::push ();
    /* push %rbp; mov %rsp,%rbp; mov $0x2a,%eax; pop %rbp; ret */
    const kez_byte code[] = { 0x55, 0x48, 0x89, 0xe5, 0xb8, 0x2a, 0x00,
			      0x00, 0x00, 0x5d, 0xc3 };
    // Memory is filled byte by byte, and nothing is stored at 0x100b, which the unreadable-code
    // test depends on.
    for (size_t i = 0; i < sizeof code; i++)
      test_target::get ().memory[0x1000 + i] = code[i];
  }
  void TearDown () override
  {
    // The architecture is obtained from test_arch and not created here, so its own printer is put
    // back for other tests.
    set_kezarch_print_insn (arch, test_arch::print_insn);
    out_destroy (uiout);
    pop_all_targets ();
  }
};

struct listing_case
{
  const char *what;
  int flags;
  // -1 sets no limit, so the listing runs to the high address.
  int how_many;
  const char *expected;
};

TEST_F (DisassemblyTest, ListingColumnsByFlags)
{
  const struct listing_case cases[] = {
    { "three instructions", 0, 3,
      "   0x00001000:\tpush   %rbp\n"
      "   0x00001001:\tmov    %rsp,%rbp\n"
      "   0x00001004:\tmov    $0x2a,%eax\n" },
    { "all with raw bytes", DISASSEMBLY_RAW_INSN, -1,
      "   0x00001000:\t55\tpush   %rbp\n"
      "   0x00001001:\t48 89 e5\tmov    %rsp,%rbp\n"
      "   0x00001004:\tb8 2a 00 00 00\tmov    $0x2a,%eax\n"
      "   0x00001009:\t5d\tpop    %rbp\n"
      "   0x0000100a:\tc3\tret\n" },
    { "no pc column", DISASSEMBLY_OMIT_PC, 2,
      "0x00001000:\tpush   %rbp\n"
      "0x00001001:\tmov    %rsp,%rbp\n" },
  };
  for (const struct listing_case &c : cases)
    {
      disassembly_print (arch, uiout, nullptr, c.flags, c.how_many, 0x1000,
			 0x100b);
      EXPECT_EQ (test_stdout_take (), c.expected) << c.what;
    }
  /* The high address ends the listing.  */
  disassembly_print (arch, uiout, nullptr, 0, -1, 0x1000, 0x1002);
  // 0x1002 lies inside the three-byte mov at 0x1001. An instruction that starts below the high
  // address is printed whole.
  EXPECT_EQ (test_stdout_take (),
	     "   0x00001000:\tpush   %rbp\n"
	     "   0x00001001:\tmov    %rsp,%rbp\n");
}

TEST_F (DisassemblyTest, LengthsAndSingleInstructions)
{
  // The five lengths add up to 11, so the walk goes from 0x1000 exactly to the end of the code.
  const int lengths[] = { 1, 3, 5, 1, 1 };
  CORE_ADDR pc = 0x1000;
  for (int expected : lengths)
    {
      EXPECT_EQ (insn_length (arch, pc), expected) << pc;
      pc += expected;
    }
  // Two opcode bytes and an eight-byte constant make 10; the final 0x90 belongs to the next
  // instruction. The bytes come from the buffer, so 0x5000 need not be readable.
  const kez_byte movabs[] = { 0x48, 0xb8, 1, 2, 3, 4, 5, 6, 7, 8, 0x90 };
  EXPECT_EQ (insn_length_from_buffer (arch, movabs, sizeof movabs, 0x5000),
	     10);

  struct ui_file *stream = membuf_stream_new ();
  // A start value other than 0 proves that the call stores the result.
  int delay = 99;
  EXPECT_EQ (insn_print_one (arch, 0x1004, stream, &delay), 5);
  EXPECT_EQ (delay, 0);
  char *text = stream_collect_text (stream, nullptr);
  EXPECT_STREQ (text, "mov    $0x2a,%eax");
  mem_free (text);
  stream_delete (stream);
}

TEST_F (DisassemblyTest, UnreadableCodeRaisesTheMemoryError)
{
  /* The message formats the address for the current architecture.  */
  set_target_kezarch (arch);
  // The range reaches beyond the code, so pop and ret are listed and the read at 0x100b fails. By
  // then the address column of that line is already out, which is why the expected output ends in
  // a bare address.
  std::string message;
  struct exception_record rec = test_run_caught ([&] () {
    disassembly_print (arch, uiout, nullptr, 0, -1, 0x1009, 0x1010);
  }, &message);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  EXPECT_EQ (message, "Cannot access memory at address 0x100b");
  /* The instructions before the failure were printed.  */
  EXPECT_EQ (test_stdout_take (),
	     "   0x00001009:\tpop    %rbp\n   0x0000100a:\tret\n   0x0000100b:\t");
}

TEST_F (DisassemblyTest, FixtureCodeMatchesObjdump)
{
  // Removes the test target so that code is read from the fixture's sections.
  pop_all_targets ();
  const std::string fixture = std::string (KEZ_FIXTURE_DIR) + "/sections";
  bfd_init ();
  struct bfd *abfd = bfd_openr (fixture.c_str (), nullptr);
  ASSERT_NE (abfd, nullptr);
  ASSERT_TRUE (bfd_check_format (abfd, bfd_object));
  struct target_section *start = nullptr, *end = nullptr;
  build_section_table (abfd, &start, &end);
  // Just its address matters: it is the key under which the sections are added and later removed.
  static int owner;
  add_target_sections (&owner, start, end);

  /* objdump's text of every instruction of .text that names no
     symbol.  */
  std::map<CORE_ADDR, std::string> oracle;
  std::istringstream in (command_output ("objdump -d -j .text "
					 "--no-show-raw-insn " + fixture));
  std::string line;
  while (std::getline (in, line))
    {
      // In a line such as "  401000:\tret" the address stands before the colon and the instruction
      // after the tab. Headings do not start with a space and are skipped.
      size_t colon = line.find (":\t");
      if (line.size () < 3 || line[0] != ' ' || colon == std::string::npos)
	continue;
      std::string text = line.substr (colon + 2);
      while (!text.empty () && text.back () == ' ')
	text.pop_back ();
      // Symbol names and trailing remarks are extra text that objdump adds, so such lines are left
      // out.
      if (text.find ('<') != std::string::npos
	  || text.find ('#') != std::string::npos)
	continue;
      oracle[std::stoull (line.substr (0, colon), nullptr, 16)] = text;
    }
  // Guards against an empty comparison, for instance when objdump could not be run.
  ASSERT_GT (oracle.size (), 10u);

  struct ui_file *stream = membuf_stream_new ();
  size_t compared = 0;
  for (const auto &entry : oracle)
    {
      // The stream is reused, so the previous instruction's text has to be dropped first.
      stream_rewind (stream);
      insn_print_one (arch, entry.first, stream, nullptr);
      char *text = stream_collect_text (stream, nullptr);
      std::string ours (text);
      mem_free (text);
      while (!ours.empty () && ours.back () == ' ')
	ours.pop_back ();
      EXPECT_EQ (ours, entry.second) << std::hex << entry.first;
      compared++;
    }
  EXPECT_EQ (compared, oracle.size ());
  stream_delete (stream);

  // The sections are withdrawn before their table is freed and the file they refer to is closed.
  remove_target_sections (&owner);
  mem_free (start);
  bfd_close (abfd);
}

} // namespace
