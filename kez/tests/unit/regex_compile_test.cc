/* Regular expressions of the commands that take one: patterns whose
   repetitions of repetitions would take the library's memory by the
   gigabyte, or its time by the second, are refused with REG_ESIZE before
   it compiles them, those whose back-references it would match by trying
   way after way for minutes with REGEX_BACKREFERENCE_REFUSED, and every
   other pattern compiles and matches as regcomp's own.  */
#include "test-arch.h"
#include "test-support.h"
#include "utils.h"

#include <gtest/gtest.h>
#include <clocale>
#include <regex.h>
#include <string>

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
