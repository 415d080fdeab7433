// The numbers of stabs type strings and the bounds of the string table.
#include "dbxread.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

struct number_case
{
  const char *text;
  int end;
  int twos_width;
  long value;
  int bits;
  /* What is left after the number.  */
  const char *rest;
};

TEST (StabsReadNumber, DecimalOctalAndTwosComplement)
{
  const number_case cases[] = {
    { "127;", ';', 0, 127, 0, "" },
    { "-128;x", ';', 0, -128, 0, "x" },
    { "2147483647;", ';', 0, 2147483647L, 0, "" },
    { "-2147483648;", ';', 0, -2147483648L, 0, "" },
    /* A decimal value past 32 bits is malformed.  */
    { "99999999999;", ';', 0, 0, -1, nullptr },
    /* Octal, and the bit count of octal values past 32 bits.  */
    { "0377;", ';', 0, 255, 0, "" },
    { "0037777777777;", ';', 0, 0, 32, "" },
    { "0777777777777777777777;", ';', 64, 0, 63, "" },
    /* The sign bit of a 64-bit two's-complement value.  */
    { "01000000000000000000000;", ';', 64, 0, 64, "" },
    { "01777777777777777777777;", ';', 64, -1, 0, "" },
    /* Too many digits for the width.  */
    { "077777777777777777777777;", ';', 64, 0, -1, nullptr },
    /* The end character must follow; the end of the string will do.  */
    { "12", ';', 0, 12, 0, "" },
    { "12,", ';', 0, 0, -1, nullptr },
    { "12,", 0, 0, 12, 0, "," },
    { "", ';', 0, 0, -1, nullptr },
  };
  for (const number_case &c : cases)
    {
      SCOPED_TRACE (c.text);
      const char *p = c.text;
      int bits = 99;
      long value = stabs_read_number (&p, c.end, &bits, c.twos_width);
      EXPECT_EQ (bits, c.bits);
      EXPECT_EQ (value, c.value);
      if (c.rest != nullptr)
	EXPECT_STREQ (p, c.rest);
      else
	EXPECT_EQ (p, c.text) << "a failed read leaves the cursor";
    }
}

TEST (StabsNextSymbolText, StaysInsideTheStringTable)
{
  static const char table[] = "\0main:F1\0tail";
  size_t size = sizeof table - 1;
  EXPECT_STREQ (stabs_next_symbol_text (table, size, 0, 1), "main:F1");
  EXPECT_STREQ (stabs_next_symbol_text (table, size, 1, 0), "main:F1");
  /* Unterminated at the end of the table.  */
  EXPECT_EQ (stabs_next_symbol_text (table, size, 0, 9), nullptr);
  EXPECT_EQ (stabs_next_symbol_text (table, size, 0, size), nullptr);
  EXPECT_EQ (stabs_next_symbol_text (table, size, size + 1, 0), nullptr);
  EXPECT_EQ (stabs_next_symbol_text (table, size, 4, ~0UL), nullptr);
}

} // namespace
