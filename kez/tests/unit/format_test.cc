/* The printf-format splitter: the pieces of a format, where it stops, and
   its errors.  */
#include "signals-format-fixture.h"
#include "test-support.h"
#include "common/format.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace
{

struct piece
{
  std::string text;
  int argclass;
  bool
  operator== (const piece &o) const
  {
    return text == o.text && argclass == o.argclass;
  }
};

std::ostream &
operator<< (std::ostream &os, const piece &p)
{
  return os << "{\"" << p.text << "\", " << p.argclass << "}";
}

std::vector<piece>
parse (const char *format, std::string *rest = nullptr)
{
  const char *cursor = format;
  struct format_piece *pieces = printf_format_parse (&cursor);
  std::vector<piece> result;
  for (int i = 0; pieces[i].string != nullptr; i++)
    result.push_back ({ pieces[i].string, pieces[i].argclass });
  owned_pointer_free (pieces);
  if (rest != nullptr)
    *rest = cursor;
  return result;
}

TEST_F (SignalsFormatTest, FormatPieces)
{
  struct format_case
  {
    const char *format;
    std::vector<piece> pieces;
  };
  static const format_case cases[] = {
    { "%5.2f word %ls 100%%",
      { { "", 0 },
	{ "%5.2f", double_arg },
	{ " word ", 0 },
	{ "%s", wide_string_arg },
	{ " 100%%", 0 } } },
    { "plain", { { "plain", 0 } } },
    { "%hx%Hd",
      { { "", 0 },
	{ "%hx", int_arg },
	{ "", 0 },
	{ "%Hd", int_arg },
	{ "", 0 } } },
    { "%ld %lld %u",
      { { "", 0 },
	{ "%ld", long_arg },
	{ " ", 0 },
	{ "%lld", long_long_arg },
	{ " ", 0 },
	{ "%u", int_arg },
	{ "", 0 } } },
    { "%-10lc|", { { "", 0 }, { "%-10s", wide_char_arg }, { "|", 0 } } },
    { "%p%s%c",
      { { "", 0 },
	{ "%p", ptr_arg },
	{ "", 0 },
	{ "%s", string_arg },
	{ "", 0 },
	{ "%c", int_arg },
	{ "", 0 } } },
    { "%Lg %Hf %Df %DDe",
      { { "", 0 },
	{ "%Lg", long_double_arg },
	{ " ", 0 },
	{ "%Hf", decfloat_arg },
	{ " ", 0 },
	{ "%Df", decfloat_arg },
	{ " ", 0 },
	{ "%DDe", decfloat_arg },
	{ "", 0 } } },
    { "tab\\there\\n", { { "tab\there\n", 0 } } },
    { "q\\\"uote", { { "q\"uote", 0 } } },
  };
  for (const auto &c : cases)
    EXPECT_EQ (parse (c.format), c.pieces) << c.format;
}

TEST_F (SignalsFormatTest, FormatStopsAtClosingQuote)
{
  std::string rest;
  EXPECT_EQ (parse ("a%d\", x", &rest),
	     (std::vector<piece>{ { "a", 0 }, { "%d", int_arg }, { "", 0 } }));
  EXPECT_EQ (rest, "\", x");
}

TEST_F (SignalsFormatTest, FormatErrors)
{
  struct error_case
  {
    const char *format, *message;
  };
  static const error_case cases[] = {
    { "%lp", "Inappropriate modifiers to format specifier 'p' in printf" },
    { "%+s", "Inappropriate modifiers to format specifier 's' in printf" },
    { "%#u", "Inappropriate modifiers to format specifier 'u' in printf" },
    { "%lf", "Inappropriate modifiers to format specifier 'f' in printf" },
    { "%.3c", "Inappropriate modifiers to format specifier 'c' in printf" },
    { "%Ld", "Inappropriate modifiers to format specifier 'd' in printf" },
    { "%Hp", "Inappropriate modifiers to format specifier 'p' in printf" },
    { "%*d", "`*' not supported for precision or width in printf" },
    { "%n", "Format specifier `n' not supported in printf" },
    { "abc%", "Incomplete format specifier at end of format string" },
    { "%y", "Unrecognized format specifier 'y' in printf" },
    { "\\q", "Unrecognized escape character \\q in format string." },
  };
  for (const auto &c : cases)
    {
      std::string message;
      struct exception_record rec
	= test_run_caught ([&] () { parse (c.format); }, &message);
      EXPECT_EQ (rec.reason, EXC_REASON_ERROR) << c.format;
      EXPECT_EQ (message, c.message) << c.format;
    }
}

} // namespace
