/* The Modula-2 printers on hand-built types and byte strings: characters
   and strings, the type printer, open arrays and long sets.  */
#include "langs-print-fixture.h"
#include "m2-lang.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace
{

// Feeds hand-built types and bytes to the Modula-2 printers and compares the text they write with
// tables of expected results. Each test selects language_m2 first, as value printing goes by the
// current language. Types come from the base types of modula2_types for the fixture's
// architecture, and capture collects what a printer writes to its stream. Set values are made by
// setting single bits in a value's raw contents, then printed through print_value.
TEST_F (LangsPrintTest, Modula2CharactersAndStrings)
{
  language_select (language_m2);
  struct value_print_options opts;
  print_options_user (&opts);
  // The length is passed apart from the bytes, so no terminator is counted. Of the 13 characters
  // in the second case, the run of 12 x's is folded into a repeat count while the lone y stays an
  // ordinary quoted string. Quotes, backslashes and control characters come out escaped.
  static const struct
  {
    const char *bytes;
    int length;
    const char *expected;
  } cases[] = {
    { "ab\n", 3, "\"ab\\n\"" },
    { "xxxxxxxxxxxxy", 13, "'x' <repeats 12 times>, \"y\"" },
    { "", 0, "\"\"" },
    { "a\"b\\", 4, "\"a\\\"b\\\\\"" },
    { "\177", 1, "\"\\177\"" },
    { "\033", 1, "\"\\e\"" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (capture ([&] (struct ui_file *s) {
		 modula2_string_print (s, char_type (),
				       (const kez_byte *) c.bytes, c.length,
				       nullptr, 0, &opts);
	       }),
	       c.expected)
      << c.bytes;
  EXPECT_EQ (capture ([&] (struct ui_file *s) {
	       modula2_char_print ('A', char_type (), s);
	     }),
	     "'A'");
}

TEST_F (LangsPrintTest, Modula2TypesAndOpenArrays)
{
  language_select (language_m2);
  const struct modula2_type_table *m2 = modula2_types (arch);
  struct type *arr = array_type_for_range (m2->cardinal, 1, 4);
  struct type *ptr = pointer_type_to (m2->integer);
  struct type *range = range_type_new (nullptr, m2->integer, 1, 5);
  struct type *set = set_type_create (nullptr, range);
  // An open array is described as a record without a name whose first field is the pointer
  // _m2_contents and whose second is the bound _m2_high. The printer knows it by this shape and
  // prints the element type, CARDINAL, not the pointer.
  struct type *open
    = record ("", { { "_m2_contents", pointer_type_to (m2->cardinal) },
		    { "_m2_high", m2->cardinal } });
  // The tag name must be null for the record to count as nameless.
  TYPE_TAG_NAME (open) = nullptr;
  // The same two fields in the other order are not an open array, so this type has to print as a
  // plain RECORD.
  struct type *reversed
    = record ("", { { "_m2_high", m2->cardinal },
		    { "_m2_contents", pointer_type_to (m2->cardinal) } });
  TYPE_TAG_NAME (reversed) = nullptr;
  struct type *params[] = { m2->integer, m2->char_type };
  struct type *func
    = lookup_function_type_with_arguments (m2->integer, 2, params);
  // The order here must match the "which" numbers in the table below.
  struct type *types[] = { arr, ptr, set, open, func, reversed };
  static const struct
  {
    int which;
    // The level of detail: at 1 the structure is written out, while at 0 a nameless open array has
    // nothing to show.
    int show;
    const char *expected;
  } cases[] = {
    { 0, 1, "ARRAY [1..4] OF CARDINAL" },
    { 1, 1, "POINTER TO INTEGER" },
    { 2, 1, "SET [1..5]" },
    { 3, 1, "ARRAY OF CARDINAL" },
    { 3, 0, "" },
    { 4, 1, "PROCEDURE  (INTEGER, CHAR) : INTEGER" },
    { 5, 1,
      "RECORD\n    _m2_high : CARDINAL;\n"
      "    _m2_contents : POINTER TO CARDINAL;\nEND " },
  };
  for (const auto &c : cases)
    EXPECT_EQ (capture ([&] (struct ui_file *s) {
		 modula2_declaration_print (types[c.which], "", s, c.show, 0,
					    nullptr);
	       }),
	       c.expected)
      << c.which << " " << c.show;

  /* A set value: its members, runs as first..last.  */
  struct value *v = value_new (set);
  kez_byte *contents = value_contents_raw_ptr (v);
  memset (contents, 0, TYPE_LENGTH (set));
  // Bit 0 stands for the lowest member, 1, so member m sits at bit m - 1. Members 1, 3, 4 and 5
  // set bits 0, 2, 3 and 4, which makes the first byte 0x1d. The printer joins 3, 4 and 5 into one
  // run and leaves 1 alone.
  for (int member : { 1, 3, 4, 5 })
    contents[(member - 1) / 8] |= 1 << ((member - 1) % 8);
  EXPECT_EQ (print_value (v), "{1, 3..5}");
}

TEST_F (LangsPrintTest, Modula2LongSets)
{
  language_select (language_m2);
  const struct modula2_type_table *m2 = modula2_types (arch);
  /* Two parts of 32 members each that adjoin: 0..31 and 32..63.  */
  struct type *low
    = set_type_create (nullptr, range_type_new (nullptr, m2->integer, 0, 31));
  // Starts at 32, directly after the other part's last member 31; that is what lets the two count
  // as one set.
  struct type *high
    = set_type_create (nullptr, range_type_new (nullptr, m2->integer, 32, 63));
  struct type *lset = record ("LSet", { { "", low }, { "", high } });
  // Starts at 40, so members 32 to 39 belong to neither part and the record cannot be read as one
  // range.
  struct type *gap
    = set_type_create (nullptr, range_type_new (nullptr, m2->integer, 40, 63));
  struct type *apart = record ("Apart", { { "", low }, { "", gap } });
  struct type *named = record ("Named", { { "", low }, { "x", high } });
  static const struct
  {
    // An index into the types array below. For the long set, show 1 gives the name and the joined
    // range, show 0 the name only.
    int which;
    int show;
    const char *expected;
  } cases[] = {
    { 0, 1, "LSet = SET OF [0..63]" },
    { 0, 0, "LSet" },
    /* Parts that do not adjoin, or a named part, make a record.  */
    { 1, 0, "Apart" },
    { 2, 0, "Named" },
  };
  struct type *types[] = { lset, apart, named };
  for (const auto &c : cases)
    EXPECT_EQ (capture ([&] (struct ui_file *s) {
		 modula2_declaration_print (types[c.which], "", s, c.show, 0,
					    nullptr);
	       }),
	       c.expected)
      << c.which << " " << c.show;

  /* Runs of members go on from one part into the next.  */
  static const struct
  {
    // The members to set. The lists probe the border between the parts: 31 and 32 alone, a run
    // 31..33 across it, and the outer ends 0 and 63, which must stay separate.
    std::vector<int> members;
    const char *expected;
  } values[] = {
    { {}, "{}" },
    { { 1, 2, 3, 31, 32, 33, 40 }, "{1..3, 31..33, 40}" },
    { { 31 }, "{31}" },
    { { 32 }, "{32}" },
    { { 0, 63 }, "{0, 63}" },
  };
  for (const auto &c : values)
    {
      struct value *v = value_new (lset);
      kez_byte *contents = value_contents_raw_ptr (v);
      memset (contents, 0, TYPE_LENGTH (lset));
      for (int m : c.members)
	{
	  // Each part holds 32 members and numbers its bits from 0. Member 40 gives part 1 and bit 8,
	  // so it lands in the second byte of that part, at bit 0.
	  int part = m / 32;
	  int bit = m % 32;
	  contents[TYPE_FIELD_BITPOS (lset, part) / 8 + bit / 8]
	    |= 1 << (bit % 8);
	}
      EXPECT_EQ (print_value (v), c.expected) << c.expected;
    }
}

} // namespace
