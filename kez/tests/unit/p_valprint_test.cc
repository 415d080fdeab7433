/* The Pascal value printer on hand-built sets.  */
#include "langs-print-fixture.h"
#include "p-lang.h"

#include <gtest/gtest.h>
#include <cstring>

namespace
{

// Sets bits by hand and checks how members are grouped: neighbours collapse into a range, even
// when there are only two, as in [1..2].
TEST_F (LangsPrintTest, PascalSets)
{
  language_select (language_pascal);
  struct type *range = range_type_new (nullptr, int_type (), 0, 15);
  struct type *set = set_type_create (nullptr, range);
  static const struct
  {
    // Bit i stands for member i, so bits 1, 3, 4, 5 and 7 print as [1, 3..5, 7].
    unsigned int bits;
    const char *expected;
  } cases[] = {
    { 0, "[]" },
    { (1u << 1) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 7),
      "[1, 3..5, 7]" },
    { 1u << 4, "[4]" },
    { (1u << 1) | (1u << 2), "[1..2]" },
  };
  for (const auto &c : cases)
    {
      struct value *v = value_new (set);
      kez_byte *contents = value_contents_raw_ptr (v);
      // The bits are ORed in below, so the bytes must start at zero.
      memset (contents, 0, TYPE_LENGTH (set));
      for (int i = 0; i < 16; i++)
	if (c.bits & (1u << i))
	  contents[i / 8] |= 1 << (i % 8);
      EXPECT_EQ (print_value (v), c.expected) << c.bits;
    }
}

} // namespace
