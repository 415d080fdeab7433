/* Argument helpers: words, option words, numbers and number ranges.  */
#include "test-support.h"
#include "cli/cli-args.h"
#include "utils.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// Calls test_streams_init before each test body. The tests that provoke errors read the messages
// back through test_run_caught.
class CliArgsTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
  }
};

TEST_F (CliArgsTest, ParseNumber)
{
  // Each row holds the text, the number expected and what the cursor must point at afterwards. A
  // junk word reads as 0 but is still consumed with the blanks behind it: "12abc next" gives 0 and
  // leaves "next".
  const struct
  {
    const char *text;
    // The row for the lowest int spells it -2147483647 - 1, because 2147483648 as a literal does
    // not fit an int.
    int value;
    const char *rest;
  } cases[] = {
    { "42", 42, "" },
    { "42  rest", 42, "rest" },
    { "-7", -7, "" },
    { "12abc", 0, "" },
    { "12abc next", 0, "next" },
    { "abc def", 0, "def" },
    { "-", 0, "" },
    { "-x", 0, "" },
    /* The ends of an int, and past them: no number, not a wrapped one.  */
    { "2147483647", 2147483647, "" },
    { "-2147483648 x", -2147483647 - 1, "x" },
    { "2147483648", 0, "" },
    { "4294967299 next", 0, "next" },
    { "-2147483649", 0, "" },
    { "99999999999999999999999", 0, "" },
  };
  for (const auto &c : cases)
    {
      // The parser moves the pointer it is given, so each row gets its own cursor and c.text stays
      // whole for the failure message.
      const char *p = c.text;
      EXPECT_EQ (parse_number_arg (&p), c.value) << c.text;
      EXPECT_STREQ (p, c.rest) << c.text;
    }

  /* The trailer ends a number without being junk.  */
  const char *p = "3-5";
  // With '-' as trailer the 3 is accepted and the cursor stays on the dash, so a range reader can
  // still see it.
  EXPECT_EQ (parse_number_with_trailer (&p, '-'), 3);
  EXPECT_STREQ (p, "-5");
}

// Gathers the numbers of TEXT one call at a time. The flag is tested before each call, so the call
// that returns the last number must also set it; for "7" a late flag would add a second element.
static std::vector<int>
walk (const char *text, bool *finished_with_last = nullptr)
{
  std::vector<int> values;
  struct number_range_state state;
  start_number_range (&state, text);
  while (!state.finished)
    values.push_back (next_number_in_range (&state));
  if (finished_with_last != nullptr)
    *finished_with_last = state.finished;
  return values;
}

TEST_F (CliArgsTest, NumberRanges)
{
  EXPECT_EQ (walk ("1 3-5 8"), (std::vector<int>{ 1, 3, 4, 5, 8 }));
  EXPECT_EQ (walk ("5-5"), (std::vector<int>{ 5 }));
  // Blanks around the dash do not split the range into separate words.
  EXPECT_EQ (walk ("2 - 4"), (std::vector<int>{ 2, 3, 4 }));
  EXPECT_EQ (walk ("7"), (std::vector<int>{ 7 }));

  // Both texts must raise an error while walk is running, one for an end below its start, the
  // other for a leading minus.
  const struct
  {
    const char *text;
    const char *error;
  } bad[] = {
    { "5-3", "inverted range" },
    { "-3", "negative value" },
  };
  for (const auto &c : bad)
    {
      std::string message;
      struct exception_record rec
	= test_run_caught ([&] () { walk (c.text); }, &message);
      EXPECT_EQ (rec.reason, EXC_REASON_ERROR) << c.text;
      EXPECT_EQ (message, c.error) << c.text;
    }
}

TEST_F (CliArgsTest, ListContainsNumber)
{
  // A null or empty list matches any number, so leaving the list out selects everything.
  EXPECT_EQ (list_contains_number (nullptr, 9), 1);
  EXPECT_EQ (list_contains_number ("", 9), 1);
  EXPECT_EQ (list_contains_number ("1 3-5", 4), 1);
  // Both ends belong to the range: 5 matches and 6 does not.
  EXPECT_EQ (list_contains_number ("1 3-5", 5), 1);
  EXPECT_EQ (list_contains_number ("1 3-5", 6), 0);

  EXPECT_EQ (list_contains_number ("1 3-5 9", 9), 1);
  EXPECT_EQ (list_contains_number ("1 3-5 9", 2), 0);

  /* Numbers too large for an int are no numbers: 4294967299 is not 3
     and starts no range from a negative number.  */
  for (const char *list : { "1 x 3", "4294967299", "4294967299-4294967300",
			    "464444444444444444-4444444444" })
    {
      // 4294967299 is 2^32 + 3 and would wrap to 3, which is why 3 is looked for. In "1 x 3" the
      // junk word must raise the error before the matching 3 is reached.
      std::string message;
      test_run_caught ([&] () { list_contains_number (list, 3); }, &message);
      EXPECT_EQ (message, "Args must be numbers or '$' variables.") << list;
    }
}

TEST_F (CliArgsTest, ListContainsNumberComparesWithRangesAtOnce)
{
  /* Ranges up to the largest int, and numbers at their ends.  */
  const char *list = "1-2147483647 1-2147483647 1-2147483647 1-2147483647 "
		     "1-2147483647 1-2147483647 1-2147483647 1-2147483647 7";
  // Visiting each value of the eight ranges would take about 17 billion steps, so the answer has
  // to come from comparing the ends. The search for -5 matches nothing and has to get through the
  // whole list.
  EXPECT_EQ (list_contains_number (list, 2147483646), 1);
  EXPECT_EQ (list_contains_number (list, 2147483647), 1);
  EXPECT_EQ (list_contains_number (list, -5), 0);
  EXPECT_EQ (list_contains_number ("10-2147483647 8", 8), 1);
  EXPECT_EQ (list_contains_number ("10-2147483647 8", 9), 0);
}

TEST_F (CliArgsTest, OptionWords)
{
  // Only the whole word matches. On a match the cursor stops right behind it with the blank kept;
  // otherwise it does not move, so a caller can try another option.
  const struct
  {
    const char *text;
    int matched;
    const char *rest;
  } cases[] = {
    { "-force", 1, "" },
    { "-force x", 1, " x" },
    { "-forcex", 0, "-forcex" },
    { "-for", 0, "-for" },
  };
  for (const auto &c : cases)
    {
      const char *p = c.text;
      // 6 is the length of "-force" without its terminating null.
      EXPECT_EQ (match_option_word (&p, "-force", 6), c.matched) << c.text;
      EXPECT_STREQ (p, c.rest) << c.text;
    }
}

TEST_F (CliArgsTest, Words)
{
  const char *p = "  first second";
  // Each word comes back as a copy to be released with mem_free. The blank after "first" stays in
  // the text and the next call skips it.
  char *word = arg_extract_next (&p);
  EXPECT_STREQ (word, "first");
  EXPECT_STREQ (p, " second");
  mem_free (word);
  word = arg_extract_next (&p);
  EXPECT_STREQ (word, "second");
  mem_free (word);
  EXPECT_EQ (arg_extract_next (&p), nullptr);
  const char *none = nullptr;
  EXPECT_EQ (arg_extract_next (&none), nullptr);

  // take_word_arg works through a char **, so it needs a writable array and not a literal.
  char buffer[] = " one two";
  char *q = buffer;
  word = take_word_arg (&q);
  EXPECT_STREQ (word, "one");
  EXPECT_STREQ (q, " two");
  mem_free (word);

  EXPECT_EQ (skip_blanks (nullptr), nullptr);
  EXPECT_EQ (skip_word (nullptr), nullptr);
  EXPECT_STREQ (skip_blanks_const (" \t x"), "x");
  char text[] = "word  rest";
  EXPECT_STREQ (skip_word (text), "  rest");

  const char *s = "abc   ";
  // s + 6 is the end of the text; stepping back over three blanks ends at s + 3, just behind the
  // 'c'.
  EXPECT_EQ (trailing_space_skip_back (s, s + 6), s + 3);
  const char *blank = "   ";
  // With nothing but blanks the walk back must stop at the start and not run below it.
  EXPECT_EQ (trailing_space_skip_back (blank, blank + 3), blank);
}

}
