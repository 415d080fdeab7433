/* "maintenance info sections" over a real executable, and the argument
   errors of "maintenance translate-address".  */
#include "test-support.h"
#include "utils.h"
#include "ui-file.h"
#include "top.h"
#include "init.h"
#include "inferior.h"
#include "kez_bfd.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace
{

class MaintTest : public ::testing::Test
{
protected:
  struct program_space pspace
  {
  };
  struct program_space *saved_pspace;
  struct bfd *abfd;

  void
  SetUp () override
  {
    test_streams_init ();
    test_debugger_init ();
    bfd_init ();
    abfd = bfd_openr ("/proc/self/exe", nullptr);
    ASSERT_NE (abfd, nullptr);
    ASSERT_TRUE (bfd_check_format (abfd, bfd_object));
    pspace.ebfd = abfd;
    saved_pspace = current_program_space;
    current_program_space = &pspace;
  }
  void
  TearDown () override
  {
    current_program_space = saved_pspace;
    bfd_close (abfd);
  }

  std::string
  run (const char *command)
  {
    std::string line (command);
    std::string message;
    test_run_caught ([&] () { run_command_line (line.data (), 0); }, &message);
    return test_stdout_take () + message;
  }
};

TEST_F (MaintTest, SectionsFilteredByNameAndFlag)
{
  std::string all = run ("maintenance info sections");
  EXPECT_EQ (all.rfind ("Exec file:\n    `/proc/self/exe', file type "
			"elf64-x86-64.\n",
			0),
	     0u)
    << all;
  std::regex text_line (" \\[\\d+\\]     0x[0-9a-f]{8,}->0x[0-9a-f]{8,} at "
			"0x[0-9a-f]{8}: \\.text ALLOC LOAD READONLY CODE "
			"HAS_CONTENTS\n");
  EXPECT_TRUE (std::regex_search (all, text_line)) << all;
  EXPECT_NE (all.find (": .data ALLOC LOAD DATA HAS_CONTENTS\n"),
	     std::string::npos);

  std::string by_name = run ("maintenance info sections .text");
  EXPECT_TRUE (std::regex_search (by_name, text_line));
  EXPECT_EQ (by_name.find (".data"), std::string::npos);

  std::string code = run ("maintenance info sections CODE");
  EXPECT_TRUE (std::regex_search (code, text_line));
  EXPECT_NE (code.find (": .init "), std::string::npos);
  EXPECT_EQ (code.find (": .data "), std::string::npos);

  std::string none = run ("maintenance info sections CODEX");
  EXPECT_EQ (none.find (": "), std::string::npos) << none;

  std::string both = run ("maintenance info sections .data CODE");
  EXPECT_NE (both.find (": .data "), std::string::npos);
  EXPECT_NE (both.find (": .text "), std::string::npos);
  EXPECT_EQ (both.find (": .bss "), std::string::npos);
}

TEST_F (MaintTest, TranslateAddressArguments)
{
  EXPECT_EQ (run ("maintenance translate-address"),
	     "requires argument (address or section + address)");
  EXPECT_EQ (run ("maintenance translate-address .text"),
	     "Need to specify <section-name> and <address>");
  EXPECT_EQ (run ("maintenance translate-address .nosuch 0x10"),
	     "Unknown section .nosuch.");
}

TEST_F (MaintTest, DemangleWithoutArgument)
{
  EXPECT_EQ (run ("maintenance demangle"),
	     "\"maintenance demangle\" takes an argument to demangle.\n");
}

}
