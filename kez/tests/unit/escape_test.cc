/* Escape sequences after a backslash.  */
#include "utils.h"

#include <gtest/gtest.h>

TEST (EscapeSequence, Table)
{
  const struct
  {
    // Octal stops after three digits: 1017 gives octal 101, which is 65, and leaves the 7. In 08
    // the 8 ends the number after one digit.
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
