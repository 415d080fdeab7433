/* The general utilities: symbol-name ordering, process ids, paths,
   dynamic libraries, error texts, escape sequences and the regular
   expressions of the commands.  */
#include "names-paths-fixture.h"
#include "test-support.h"
#include "utils.h"
#include "ui-file.h"
#include "kez_bfd.h"
#include "language.h"
#include "test-arch.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <libiberty.h>
#include <obstack.h>
#include <regex.h>
#include <string>
#include <unistd.h>

#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free

namespace
{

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

} // namespace

/* Error texts: the C library's for its own numbers, the system message
   without its final ".\r\n" for the system's error codes, and a fixed text
   for codes without a message.  */
namespace
{

TEST (DescribeErrnoTest, TextsByKindOfNumber)
{
  EXPECT_STREQ (describe_errno (ENOENT), strerror (ENOENT));
  /* A system error code beyond the C library's table.  */
  std::string partial = describe_errno (299);
  EXPECT_FALSE (partial.empty ());
  EXPECT_EQ (partial.find ('\r'), std::string::npos);
  EXPECT_NE (partial.back (), '.');
  EXPECT_STREQ (describe_errno (987654), "(undocumented errno 987654)");
  EXPECT_STREQ (describe_errno (-5), "(undocumented errno -5)");
}

} // namespace

/* Escape sequences after a backslash.  */
TEST (EscapeSequence, Table)
{
  const struct
  {
    const char *text;
    int value;
    int consumed;
  } cases[] = {
    { "101", 65, 3 }, { "1017", 65, 3 }, { "08", 0, 1 },   { "8", '8', 1 },
    { "n", 10, 1 },   { "t", 9, 1 },	 { "a", 7, 1 },	   { "v", 11, 1 },
    { "e", 'e', 1 },  { "\\", '\\', 1 }, { "\"", '"', 1 }, { "\n", -2, 1 },
    { "", 0, 0 },
  };
  for (const auto &c : cases)
    {
      const char *p = c.text;
      EXPECT_EQ (escape_sequence_parse (nullptr, &p), c.value) << c.text;
      EXPECT_EQ (p - c.text, c.consumed) << c.text;
    }
}

/* Regular expressions of the commands that take one: patterns whose
   repetitions of repetitions would take the library's memory by the
   gigabyte, or its time by the second, are refused with REG_ESIZE before
   it compiles them, those whose back-references it would match by trying
   way after way for minutes with REGEX_BACKREFERENCE_REFUSED, and every
   other pattern compiles and matches as regcomp's own.  */
namespace
{

struct pattern_case
{
  const char *pattern;
  bool extended;
  bool refused;
  int code = REG_ESIZE;
};

const pattern_case pattern_cases[] = {
  /* Ordinary patterns, some with large counts of one repetition.  */
  { "^f9_1[0-9]$", false, false },
  { "x\\{32767\\}", false, false },
  { "\\(ab\\{100\\}\\)\\{100\\}", false, false },
  { "(a{100}){100}", true, false },
  { "a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t+", true, false },
  { "x+?y*?z??a**", true, false },
  { "a{0,1}{0,1}{0,1}{0,1}{0,1}{0,1}{0,1}{0,1}{0,1}{0,1}{0,1}", true, false },
  { "d++++++++++++++++", true, false },
  { "(a{1000})*b", true, false },
  { "(x{300})?{1000}", true, false },
  { "((a?b?c?)*d?)*", true, false },
  { "^([a-z]*_)*foo.*bar$", true, false },
  { "x?{2000}", true, false },
  /* Parts that may match nothing, in a row, before a loop over one.  */
  { "(a?b?c?d?e?f?)*", true, false },
  { "((ab)?(cd)?(ef)?)+$", true, false },
  { "(x?|y?|z?)*", true, false },
  { "(a?\?){12}(b?)++", true, false },
  /* In a basic pattern "+", "{" and "(" are plain characters.  */
  { "a++++++++++++++++++++++++++++++", false, false },
  { "a{1000}{1000}{1000}", false, false },
  /* A bracket expression is one atom, whatever it holds.  */
  { "[]{}()+*]{100}", true, false },
  { "[[:alpha:]](x)", true, false },
  /* Products of counts beyond about a million copies.  */
  { "a++++++++++++++++++++++++", true, true },
  { "(a{1000}){2000}", true, true },
  { "\\(a\\{1000\\}\\)\\{2000\\}", false, true },
  { "a\\+\\+\\+\\+\\+\\+\\+\\+\\+\\+\\+\\+\\+\\+\\+\\+\\+\\+\\+\\+\\+", false,
    true },
  { "x{2,}{2,}{2,}{2,}{2,}{2,}{2,}{2,}{2,}{2,}{2,}{2,}{2,}", true, true },
  { "[[:alpha:]]{2000}{1000}", true, true },
  { "(((((((((((((((((((((a+)+)+)+)+)+)+)+)+)+)+)+)+)+)+)+)+)+)+)+)+)+", true,
    true },
  { "b|(a{1000}){2000}|c", true, true },
  /* An optional part repeated: each copy reaches every copy of the
     optional part without reading a character.  */
  { "__d+++++++++?+++++++ZZ", true, true },
  { "d+++++++++?+++++++++", true, true },
  { "x++*+++++++++++++++", true, true },
  /* Many repetitions of one atom in a row, and a loop over a part that
     may match nothing, repeated.  */
  { "a********************", true, true },
  { "((x?){20}+?){20}", true, true },
  { "vs?++++++7?????+++????+++++s", true, true },
  /* Small, but each walk that reaches the loop at the end goes every way
     through the optional parts before it: seconds of the library's
     time.  */
  { "a??????a??????a??????a??????a??????b?????????????+", true, true },
  { "((a?)?){16}b?++", true, true },
  /* An anchor between them reads no character either.  */
  { "a??????$a??????$a??????$a??????$a??????$b?????????????+", true, true },
  /* Back-references that nothing repeated comes before.  */
  { "\\(a\\)\\1", false, false },
  { "^(foo|bar)_\\1$", true, false },
  { "\\(ab\\)\\1.*x", false, false },
  { "([xa])\\1[ab]*c", true, false },
  { "(a)(b)?", true, false },
  /* A back-reference repeated, in a repetition or after one: the library
     tries way after way, the first for 14 seconds on a name of fourteen
     characters and many times longer on each longer one.  */
  { "[ab]*\\(\\w\\)\\?\\1*[ab]*\\w\\?", false, true,
    REGEX_BACKREFERENCE_REFUSED },
  { "\\(a\\)\\1*b", false, true, REGEX_BACKREFERENCE_REFUSED },
  { "\\(a\\)*\\1", false, true, REGEX_BACKREFERENCE_REFUSED },
  { "a*\\(a\\)\\1", false, true, REGEX_BACKREFERENCE_REFUSED },
  { "\\(.*\\)\\1", false, true, REGEX_BACKREFERENCE_REFUSED },
  { "(a*)*\\1", true, true, REGEX_BACKREFERENCE_REFUSED },
  { "((a)\\2)*", true, true, REGEX_BACKREFERENCE_REFUSED },
  { ".*(a).*\\1", true, true, REGEX_BACKREFERENCE_REFUSED },
  { "(a|b)?\\1", true, true, REGEX_BACKREFERENCE_REFUSED },
  { "x{2}(a)\\1", true, true, REGEX_BACKREFERENCE_REFUSED },
};

class RegexCompileTest : public ::testing::TestWithParam<pattern_case>
{
};

TEST_P (RegexCompileTest, RefusesOnlyWhatWouldTakeGigabytesOrSeconds)
{
  const pattern_case &c = GetParam ();
  int flags = REG_NOSUB | (c.extended ? REG_EXTENDED : 0);
  regex_t ours;
  int code = regex_compile (&ours, c.pattern, flags);
  if (c.refused)
    {
      EXPECT_EQ (code, c.code) << c.pattern;
      /* The result is cleared, as regcomp leaves it on an error.  */
      regfree (&ours);
      return;
    }
  regex_t theirs;
  ASSERT_EQ (code, regcomp (&theirs, c.pattern, flags)) << c.pattern;
  if (code == 0)
    {
      for (const char *text : { "f9_15", "xa", "aab", "{", "a+", "", "foo_foo",
				"ababyx", "xxbc" })
	EXPECT_EQ (regexec (&ours, text, 0, nullptr, 0),
		   regexec (&theirs, text, 0, nullptr, 0))
	  << c.pattern << " on " << text;
      regfree (&ours);
      regfree (&theirs);
    }
}

INSTANTIATE_TEST_SUITE_P (Patterns, RegexCompileTest,
			  ::testing::ValuesIn (pattern_cases));

/* In a locale of multibyte characters one such character is one atom,
   as it is to the library: the repetitions after it are counted on it.  */
TEST (RegexCompileTest, AMultibyteCharacterIsOneAtom)
{
  std::string saved = setlocale (LC_CTYPE, nullptr);
  ASSERT_NE (setlocale (LC_CTYPE, "C.UTF-8"), nullptr);
  regex_t re;
  EXPECT_EQ (regex_compile (&re,
			    "\xc3\xa9??????\xc3\xa9??????\xc3\xa9??????"
			    "\xc3\xa9??????\xc3\xa9??????"
			    "\xc3\xa9?????????????+",
			    REG_EXTENDED | REG_NOSUB),
	     REG_ESIZE);
  regfree (&re);
  const char *plain = "^\xc3\xa9+(\xc3\xbc|\xc3\xb6)?$";
  ASSERT_EQ (regex_compile (&re, plain, REG_EXTENDED | REG_NOSUB), 0);
  EXPECT_EQ (regexec (&re, "\xc3\xa9\xc3\xa9\xc3\xbc", 0, nullptr, 0), 0);
  EXPECT_NE (regexec (&re, "\xc3\xa9\xc3\xbc\xc3\xbc", 0, nullptr, 0), 0);
  regfree (&re);
  setlocale (LC_CTYPE, saved.c_str ());
}

/* The commands report the refusal as any other bad pattern.  */
TEST (RegexCommandTest, RefusedPatternsAreOrdinaryErrors)
{
  test_arch::setup ();
  test_streams_init ();
  std::string out
    = test_command_output ("apropos \\(a\\{1000\\}\\)\\{2000\\}");
  EXPECT_NE (out.find ("Regular expression too big"), std::string::npos)
    << out;
  out = test_command_output ("info exceptions a++++++++++++++++++++++++");
  EXPECT_NE (out.find ("invalid regular expression"), std::string::npos)
    << out;
  out = test_command_output ("info functions [ab]*\\(\\w\\)\\?\\1*");
  EXPECT_NE (out.find ("Invalid regexp (Back reference in or after a "
		       "repetition (too slow to match)): [ab]*"),
	     std::string::npos)
    << out;
  out = test_command_output ("info types \\(a\\)*\\1");
  EXPECT_NE (out.find ("Back reference in or after a repetition"),
	     std::string::npos)
    << out;
}

} // namespace
