// Catchpoints made with the "catch" commands on an architecture of the
// tests: system-call catchpoints with the names of a system-call table,
// and the argument errors of the other kinds.

#include "defs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "break-catch.h"
#include "breakpoint.h"
#include "cli-out.h"
#include "main.h"
#include "ui-out.h"
#include "test-arch.h"
#include "test-support.h"
#include "utils.h"
#include "ui-file.h"
#include "xml-syscall.h"

namespace
{

/* TEXT with the number after "Catchpoint " replaced by "N": the tests
   check the text around it.  */
std::string
numberless (std::string text)
{
  size_t at = text.find ("Catchpoint ");
  if (at == std::string::npos)
    return text;
  size_t start = at + strlen ("Catchpoint ");
  size_t end = start;
  while (end < text.size () && isdigit ((unsigned char) text[end]))
    end++;
  return text.replace (start, end - start, "N");
}

LONGEST
test_syscall_number (struct kezarch *, struct ptid)
{
  return 0;
}

/* The architecture that reads system-call numbers, and one that
   cannot.  */
struct kezarch *
syscall_arch (void)
{
  static struct kezarch *arch;
  if (arch == nullptr)
    {
      arch = test_arch::get (KEZ_OSABI_NETBSD_AOUT);
      set_kezarch_get_syscall_number (arch, test_syscall_number);
    }
  return arch;
}

class CatchpointTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    test_breakpoints_reset ();
    language_select (language_c);
    char templ[] = "/tmp/kez-syscalls-XXXXXX";
    ASSERT_NE (mkdtemp (templ), nullptr);
    dir = templ;
    std::string xml = dir + "/test-syscalls.xml";
    FILE *f = fopen (xml.c_str (), "w");
    ASSERT_NE (f, nullptr);
    fputs ("<?xml version=\"1.0\"?>\n<syscalls_info>\n"
	   "  <syscall name=\"read\" number=\"0\"/>\n"
	   "  <syscall name=\"write\" number=\"1\"/>\n"
	   "  <syscall name=\"stat\" number=\"4\"/>\n"
	   "</syscalls_info>\n",
	   f);
    fclose (f);
    saved_data_directory = data_directory != nullptr ? data_directory : "";
    data_directory_set (dir.c_str ());
    syscall_xml_file_set ("test-syscalls.xml");
    set_target_kezarch (syscall_arch ());
    saved_uiout = current_uiout;
    current_uiout = cli_out_new (stdout_stream);
  }

  void
  TearDown () override
  {
    test_breakpoints_reset ();
    syscall_xml_file_set (nullptr);
    if (!saved_data_directory.empty ())
      data_directory_set (saved_data_directory.c_str ());
    unlink ((dir + "/test-syscalls.xml").c_str ());
    rmdir (dir.c_str ());
    out_destroy (current_uiout);
    current_uiout = saved_uiout;
  }

  std::string dir;
  std::string saved_data_directory;
  struct ui_out *saved_uiout = nullptr;
};

TEST_F (CatchpointTest, SystemCallArguments)
{
  struct
  {
    const char *command;
    const char *expected;
  } cases[] = {
    { "catch syscall 4 write 99999",
      "Catchpoint N (syscalls 'stat' [4] 'write' [1] 99999)\n" },
    { "catch syscall 0x1", "Catchpoint N (syscall 'write' [1])\n" },
    { "tcatch syscall", "Catchpoint N (any syscall)\n" },
    { "catch syscall nosuchcall", "Unknown syscall name 'nosuchcall'." },
    { "catch syscall write if x", "Unknown syscall name 'if'." },
    { "catch", "Catch requires an event name." },
  };
  for (const auto &c : cases)
    EXPECT_EQ (numberless (test_command (c.command)), c.expected) << c.command;

  std::string listing = test_command ("info breakpoints");
  struct
  {
    const char *disp;
    const char *what;
  } rows[] = {
    { "keep y", "syscalls \"stat, write, 99999\" \n" },
    { "keep y", "syscall \"write\" \n" },
    { "del  y", "syscall \"<any syscall>\" \n" },
  };
  for (const auto &row : rows)
    {
      size_t at = listing.find (row.what);
      ASSERT_NE (at, std::string::npos) << listing;
      size_t line = listing.rfind ('\n', at);
      std::string head = listing.substr (line + 1, at - line - 1);
      EXPECT_NE (head.find (std::string ("catchpoint     ") + row.disp),
		 std::string::npos)
	<< head;
    }
}

TEST_F (CatchpointTest, SystemCallsCaughtFollowEnabling)
{
  test_command ("catch syscall write stat");
  EXPECT_TRUE (syscall_number_caught (1));
  EXPECT_TRUE (syscall_number_caught (4));
  EXPECT_FALSE (syscall_number_caught (0));
  breakpoint_disable (breakpoint_list);
  EXPECT_FALSE (syscall_number_caught (1));
  test_command ("catch syscall");
  EXPECT_TRUE (syscall_number_caught (0));
  EXPECT_TRUE (syscall_number_caught (12345));
}

TEST_F (CatchpointTest, SystemCallsNeedTheArchitecture)
{
  set_target_kezarch (test_arch::get ());
  EXPECT_EQ (test_command ("catch syscall write"),
	     "The feature 'catch syscall' is not supported on this "
	     "architecture yet.");
  EXPECT_EQ (breakpoint_list, nullptr);
}

TEST_F (CatchpointTest, ArgumentErrorsLeaveNothingBehind)
{
  const char *refused[] = {
    "catch fork ifx",	       "catch exec junk", "catch load [",
    "catch signal SIGINT all", "catch signal 16", "catch throw [",
  };
  for (const char *command : refused)
    {
      std::string out = test_command (command);
      EXPECT_EQ (out.find ("Catchpoint"), std::string::npos) << command;
      EXPECT_EQ (breakpoint_list, nullptr) << command;
    }
}

} // namespace
