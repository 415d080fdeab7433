/* Symbol-name comparison, process ids, paths, BFD messages and dynamic
   libraries.  */
#include "test-support.h"
#include "utils.h"
#include "ui-file.h"
#include "kez_bfd.h"
#include "language.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <libiberty.h>
#include <obstack.h>
#include <string>
#include <unistd.h>

#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free

namespace
{

class NamesPathsTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
  }
  void
  TearDown () override
  {
    case_sensitivity = case_sensitive_on;
  }
};

std::string
take (char *text)
{
  std::string s (text != nullptr ? text : "(null)");
  mem_free (text);
  return s;
}

TEST_F (NamesPathsTest, NamesIgnoringSpace)
{
  EXPECT_EQ (names_equal_ignoring_space ("foo (int)", "foo"), 0);
  EXPECT_NE (names_equal_ignoring_space ("foo", "foo (int)"), 0);
  EXPECT_EQ (names_equal_ignoring_space ("a :: b", "a::b"), 0);
  EXPECT_NE (names_equal_ignoring_space ("ab", "abc"), 0);
  EXPECT_NE (names_equal_ignoring_space ("abc", "ab"), 0);
  EXPECT_NE (names_equal_ignoring_space ("Foo", "foo"), 0);
  case_sensitivity = case_sensitive_off;
  EXPECT_EQ (names_equal_ignoring_space ("Foo", "foo"), 0);
}

TEST_F (NamesPathsTest, NamesOrdering)
{
  struct order_case
  {
    const char *a, *b;
    int result;
  };
  static const order_case cases[] = {
    { "abc", "abc", 0 },
    { "a b c", "abc", 0 },
    { "abc", "abd", -1 },
    { "abd", "abc", 1 },
    { "ab", "abc", -1 },
    { "abc", "ab", 1 },
    { "foo(int)", "foo", 1 },
    { "foo(int)", "foo(int)", 0 },
    { "foo", "foo(int)", -1 },
    { "foox", "foo(int)", 1 },
    /* Case decides only between names equal without it.  */
    { "ABC", "abd", -1 },
    { "ABC", "abc", -1 },
    { "abc", "ABC", 1 },
  };
  for (const auto &c : cases)
    EXPECT_EQ (names_compare_ignoring_space (c.a, c.b), c.result)
      << c.a << " vs " << c.b;
}

TEST_F (NamesPathsTest, AttachPid)
{
  EXPECT_EQ (attach_pid_parse ("1234"), 1234);
  EXPECT_EQ (attach_pid_parse ("0x10"), 16);
  struct error_case
  {
    const char *text, *message;
  };
  static const error_case cases[] = {
    { "12x", "Illegal process-id: 12x." },
    { "abc", "Illegal process-id: abc." },
    { "", "Argument required (process-id to attach)." },
  };
  for (const auto &c : cases)
    {
      std::string message;
      test_run_caught ([&] () { attach_pid_parse (c.text); }, &message);
      EXPECT_EQ (message, c.message) << c.text;
    }
}

TEST_F (NamesPathsTest, AbsolutePaths)
{
  char cwd[4096];
  ASSERT_NE (getcwd (cwd, sizeof cwd), nullptr);
  EXPECT_EQ (take (kez_abspath ("rel/file")), std::string (cwd) + "/rel/file");
  EXPECT_EQ (take (kez_abspath ("/abs/file")), "/abs/file");
  EXPECT_EQ (take (kez_abspath ("c:\\dir")), "c:\\dir");
  EXPECT_EQ (take (kez_abspath ("\\dir")), "\\dir");
  const char *home = getenv ("HOME");
  if (home != nullptr)
    {
      EXPECT_EQ (take (kez_abspath ("~/x")), std::string (home) + "/x");
    }

  EXPECT_EQ (take (path_full_copy ("/a/./b/../c")), "/a/c");
  EXPECT_EQ (take (path_full_copy ("x/../y")), std::string (cwd) + "/y");
  std::string long_name (300, 'n');
  EXPECT_EQ (take (path_full_copy (("/" + long_name).c_str ())),
	     "/" + long_name);

  EXPECT_EQ (take (path_real_keep_file ("file.c")), "file.c");
  EXPECT_EQ (take (path_real_keep_file ("/usr/./lib/../lib/x.so")),
	     "/usr/lib/x.so");
  EXPECT_EQ (take (path_real_keep_file ("sub/link")),
	     std::string (cwd) + "/sub/link");
}

TEST_F (NamesPathsTest, BfdErrorText)
{
  EXPECT_EQ (take (bfd_error_text (bfd_error_no_memory, nullptr)),
	     bfd_errmsg (bfd_error_no_memory));
  char **matching = (char **) malloc (3 * sizeof (char *));
  matching[0] = (char *) "pe-x86-64";
  matching[1] = (char *) "pei-x86-64";
  matching[2] = nullptr;
  EXPECT_EQ (
    take (bfd_error_text (bfd_error_file_ambiguously_recognized, matching)),
    std::string (bfd_errmsg (bfd_error_file_ambiguously_recognized))
      + ".\nMatching formats: pe-x86-64 pei-x86-64.\n"
	"Use \"set zorvtarget format-name\" to specify the format.");
}

TEST_F (NamesPathsTest, DynamicLibraries)
{
  EXPECT_EQ (dynlib_available (), 1);
  void *handle = dynlib_open_or_error ("libm.so.6");
  ASSERT_NE (handle, nullptr);
  EXPECT_NE (dynlib_symbol (handle, "cos"), nullptr);
  EXPECT_EQ (dynlib_symbol (handle, "no_such_symbol_here"), nullptr);
  dynlib_close (handle);

  std::string message;
  test_run_caught ([] () { dynlib_open_or_error ("/nonexistent/lib.so"); },
		   &message);
  EXPECT_EQ (message.rfind ("Could not load /nonexistent/lib.so: ", 0), 0u)
    << message;
}

TEST_F (NamesPathsTest, ObstackHashAllocation)
{
  struct obstack ob;
  obstack_init (&ob);
  int *p = (int *) obstack_hash_alloc (&ob, 10, sizeof (int));
  for (int i = 0; i < 10; i++)
    EXPECT_EQ (p[i], 0);
  obstack_hash_free_nothing (&ob, p);
  obstack_free (&ob, nullptr);
}

}
