/* The Pascal printers on hand-built types and byte strings: characters,
   strings and the string records.  */
#include "langs-print-fixture.h"
#include "p-lang.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

// Runs both printers through capture and compares the whole text. Printable characters go between
// quotes, a quote inside is doubled, and other codes become # and a decimal number outside the
// quotes, so "ab\nc" gives 'ab'#10'c'.
TEST_F (LangsPrintTest, PascalCharactersAndStrings)
{
  language_select (language_pascal);
  struct value_print_options opts;
  print_options_user (&opts);
  static const struct
  {
    const char *bytes;
    // Given explicitly because two rows hold a NUL, which would end a strlen count early. One
    // trailing NUL is dropped from the output: "ab\0" with length 3 prints 'ab'.
    int length;
    // When nonzero, "..." follows the closing quote even though the whole text was printed, as in
    // the row for "ab".
    int force_ellipses;
    const char *expected;
  } cases[] = {
    { "ab\nc", 4, 0, "'ab'#10'c'" },
    { "xxxxxxxxxxxxy", 13, 0, "'x' <repeats 12 times>, 'y'" },
    { "it's", 4, 0, "'it''s'" },
    { "", 0, 0, "''" },
    { "\0", 1, 0, "''" },
    { "ab\0", 3, 0, "'ab'" },
    { "ab", 2, 1, "'ab'..." },
    { "\177", 1, 0, "#127" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (capture ([&] (struct ui_file *s) {
		 pascal_string_print (s, char_type (),
				      (const kez_byte *) c.bytes, c.length,
				      nullptr, c.force_ellipses, &opts);
	       }),
	       c.expected)
      << c.bytes;

  // Codes above 127 are not all treated alike: 200 comes out as its raw byte between quotes (octal
  // 310), while 150 becomes #150.
  static const struct
  {
    int c;
    const char *expected;
  } chars[] = {
    { 'A', "'A'" },    { 10, "#10" },	{ '\'', "''''" },
    { 200, "'\310'" }, { 150, "#150" },
  };
  for (const auto &c : chars)
    EXPECT_EQ (capture ([&] (struct ui_file *s) {
		 pascal_char_print (c.c, char_type (), s);
	       }),
	       c.expected)
      << c.c;
}

// The layout function returns the number of fields of a string record it recognises, or 0. Field
// order and count both matter: length before st matches, while the reversed record and the one
// with an extra field do not.
TEST_F (LangsPrintTest, PascalStringRecords)
{
  struct type *st = array_type_for_range (char_type (), 1, 10);
  struct type *bytes = builtin_type (arch)->unsigned_char_type;
  struct type *two
    = record ("ShortString", { { "length", bytes }, { "st", st } });
  struct type *reversed = record ("R", { { "st", st }, { "length", bytes } });
  struct type *three
    = record ("R3", { { "length", bytes }, { "st", st }, { "x", bytes } });
  // An array whose elements are themselves character arrays. The layout must still report
  // char_type as the element type, so it looks through both array levels.
  struct type *chars2 = array_type_for_range (st, 0, 1);
  struct type *ansi = record ("AnsiRec", { { "Capacity", int_type () },
					   { "length", int_type () },
					   { "st", chars2 } });
  int length_pos, length_size, string_pos;
  struct type *elt;
  const char *name;
  EXPECT_EQ (pascal_string_record_layout (two, &length_pos, &length_size,
					  &string_pos, &elt, &name),
	     2);
  EXPECT_EQ (length_pos, 0);
  EXPECT_EQ (length_size, 1);
  EXPECT_EQ (string_pos, 1);
  EXPECT_EQ (elt, char_type ());
  EXPECT_STREQ (name, "st");
  EXPECT_EQ (pascal_string_record_layout (reversed, nullptr, nullptr, nullptr,
					  nullptr, nullptr),
	     0);
  EXPECT_EQ (pascal_string_record_layout (three, nullptr, nullptr, nullptr,
					  nullptr, nullptr),
	     0);
  EXPECT_EQ (pascal_string_record_layout (ansi, &length_pos, &length_size,
					  &string_pos, &elt, nullptr),
	     3);
  // The length follows Capacity, a four-byte int, so it starts at offset 4.
  EXPECT_EQ (length_pos, 4);
  EXPECT_EQ (elt, char_type ());
  EXPECT_EQ (pascal_string_record_layout (int_type (), nullptr, nullptr,
					  nullptr, nullptr, nullptr),
	     0);

  /* A string record value prints its characters up to its length.  */
  language_select (language_pascal);
  struct value *v = value_new (two);
  kez_byte *contents = value_contents_raw_ptr (v);
  // Byte 0 is the length and the text starts at byte 1. All ten characters are filled in, so the
  // output 'abc' shows that the length byte decides where printing stops.
  contents[0] = 3;
  memcpy (contents + 1, "abcdefghij", 10);
  EXPECT_EQ (print_value (v), "'abc'");
}

} // namespace
