/* Value printing: numbers in every format, arrays with repeats and the
   elements limit, enumerations, booleans, floats, references, markers,
   characters and strings, the radix settings and the format letters of
   the printing commands.  */
#include "test-arch.h"

#include "charset.h"
#include "dfp.h"
#include "language.h"
#include "top.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

/* Run LINE as a command line (which may modify its text).  */
void
run_line (const char *line, int from_tty)
{
  // The copy includes the terminating zero, hence the + 1. A string literal must not be written
  // to, so the vector supplies a writable buffer that lives until the command returns.
  std::vector<char> text (line, line + strlen (line) + 1);
  run_command_line (text.data (), from_tty);
}

// The last three strings are the words that the boolean and void tests below expect in the output.
const struct print_decorations test_decorations = {
  "", " + ", "i", "true", "false", "void",
};

void
test_val_print (struct type *type, const kez_byte *valaddr,
		int embedded_offset, CORE_ADDR address, struct ui_file *stream,
		int recurse, const struct value *val,
		const struct value_print_options *options)
{
  generic_val_print (type, valaddr, embedded_offset, address, stream, recurse,
		     val, options, &test_decorations);
}

void
test_value_print (struct value *val, struct ui_file *stream,
		  const struct value_print_options *options)
{
  value_print_with_language (val, stream, 0, options, current_language);
}

// The character set is fixed here, so the tests do not depend on a target charset setting.
void
test_emit_char (int c, struct type *type, struct ui_file *stream, int quoter)
{
  emit_char_generic (c, type, stream, quoter, "ISO-8859-1");
}

// The single quote is also passed down as the quoter, which makes a quote character come out
// escaped: 39 prints as '\'' and not as three bare quotes.
void
test_print_char (int c, struct type *type, struct ui_file *stream)
{
  stream_puts ("'", stream);
  test_emit_char (c, type, stream, '\'');
  stream_puts ("'", stream);
}

void
test_print_string (struct ui_file *stream, struct type *type,
		   const kez_byte *string, unsigned int length, const char *,
		   int force_ellipses,
		   const struct value_print_options *options)
{
  print_string_generic (stream, type, string, length, "ISO-8859-1",
			force_ellipses, '"', 1, options);
}

// Produces the "[0] = " text in front of elements when array indexes are switched on. The index
// goes through the same value printer as everything else, so it follows the options too.
void
test_print_array_index (struct value *index_value, struct ui_file *stream,
			const struct value_print_options *options)
{
  stream_puts ("[", stream);
  test_value_print (index_value, stream, options);
  stream_puts ("] = ", stream);
}

/* A fixture with the test architecture, a small language that prints
   through the generic printers, and a private copy of the user's
   options.  */
class ValprintTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    // The architecture must be set up before it can be fetched, and its builtin types are looked
    // up from it afterwards.
    test_arch::setup ();
    arch = test_arch::get ();
    /* Settings that take expressions evaluate them for the current
       architecture.  */
    test_arch::use_for_expressions ();
    bt = builtin_type (arch);
    // Marks the value chain before a test creates any values, so that TearDown can release
    // everything made since.
    mark = value_chain_mark ();
    saved_options = user_print_options;
    saved_language = current_language;
    // Works on a copy of the descriptor, so replacing its printers leaves the registered language
    // untouched.
    lang = *language_definition (language_unknown);
    /* Settings such as "set output-radix" parse their argument as C.  */
    const struct language_descriptor *c = language_definition (language_c);
    lang.expression_ops = c->expression_ops;
    lang.parser = c->parser;
    lang.parse_error = c->parse_error;
    lang.post_parser = c->post_parser;
    lang.val_print = test_val_print;
    lang.value_print = test_value_print;
    lang.print_char = test_print_char;
    lang.emit_char = test_emit_char;
    lang.print_string = test_print_string;
    lang.print_array_index = test_print_array_index;
    // The global now points into the fixture object, so TearDown has to put the saved pointer back
    // before the fixture is destroyed.
    current_language = &lang;
    out = membuf_stream_new ();
  }

  void
  TearDown () override
  {
    stream_delete (out);
    current_language = saved_language;
    user_print_options = saved_options;
    value_free_back_to_mark (mark);
  }

  /* The text print_formatted writes for VAL with FORMAT and SIZE.  */
  std::string
  print (struct value *val, int format = 0, int size = 0)
  {
    // The options are built afresh for each call from the user's current options plus the format
    // letter. A test can therefore change user_print_options, or run a "set" command, and the next
    // call follows it.
    struct value_print_options opts;
    print_options_formatted (&opts, format);
    print_formatted (val, size, &opts, out);
    return take ();
  }

  std::string
  take ()
  {
    // The collected text is allocated for the caller, so it is copied and freed. Rewinding the
    // stream makes the next call start from empty output, without the text of earlier prints.
    char *text = stream_collect_text (out, nullptr);
    std::string result (text);
    free (text);
    stream_rewind (out);
    return result;
  }

  struct value *
  integer (struct type *type, LONGEST v)
  {
    return value_from_integer (type, v);
  }

  struct value *
  int_array (const std::vector<int> &elements)
  {
    // The upper bound is inclusive, so n elements use the range 0 to n - 1. Elements are written
    // straight into the raw contents, 4 bytes apart, in the byte order of the element type.
    struct type *t = array_type_for_range (bt->int32_type, 0,
					   (LONGEST) elements.size () - 1);
    struct value *v = value_new (t);
    for (size_t i = 0; i < elements.size (); i++)
      long_to_typed_bytes (value_contents_raw_ptr (v) + 4 * i, bt->int32_type,
			   elements[i]);
    return v;
  }

  struct kezarch *arch;
  const struct builtin_type *bt;
  struct value *mark;
  struct value_print_options saved_options;
  const struct language_descriptor *saved_language;
  struct language_descriptor lang;
  struct ui_file *out;
};

/* Scalars in every format letter.  */
struct scalar_case
{
  // Shown when a row fails, to tell which one it was. In the rows a format of 0 asks for the
  // natural form and a size of 0 for no size letter.
  const char *what;
  int bits;
  int is_unsigned;
  LONGEST value;
  int format;
  int size;
  const char *expected;
};

// Without a size letter, x, o and t drop leading zeros, while a size letter or z pads to full
// width: w gives 8 hex digits and h gives 16 binary digits. A 16-bit -1 stays within its width as
// 0xffff or 65535. For f, an int of the same size as a float has its bits reinterpreted, and
// 0x3f800000 is the IEEE single 1.0.
const scalar_case scalar_cases[] = {
  { "natural int", 32, 0, 42, 0, 0, "42" },
  { "natural negative", 32, 0, -7, 0, 0, "-7" },
  { "natural unsigned", 32, 1, 4000000000LL, 0, 0, "4000000000" },
  { "short -1 hex", 16, 0, -1, 'x', 0, "0xffff" },
  { "short -1 signed", 16, 0, -1, 'd', 0, "-1" },
  { "short -1 unsigned", 16, 0, -1, 'u', 0, "65535" },
  { "octal zero", 32, 0, 0, 'o', 0, "0" },
  { "octal eight", 32, 0, 8, 'o', 0, "010" },
  { "binary five", 32, 0, 5, 't', 0, "101" },
  { "binary zero", 32, 0, 0, 't', 0, "0" },
  { "binary halfword", 16, 0, 5, 't', 'h', "0000000000000101" },
  { "binary byte", 8, 0, 5, 't', 'b', "00000101" },
  { "hex sized word", 32, 0, 0x2a, 'x', 'w', "0x0000002a" },
  { "hex sized giant", 64, 0, 1, 'x', 'g', "0x0000000000000001" },
  { "zero padded", 32, 0, 5, 'z', 0, "0x00000005" },
  { "char of 65", 32, 0, 65, 'c', 0, "65 'A'" },
  { "char of newline", 8, 0, 10, 'c', 0, "10 '\\n'" },
  { "char of quote", 8, 0, '\'', 'c', 0, "39 '\\''" },
  { "char of 127", 8, 0, 127, 'c', 0, "127 '\\177'" },
  { "int as float", 32, 0, 0x3f800000, 'f', 0, "1" },
};

class ScalarFormatTest : public ValprintTest,
			 public ::testing::WithParamInterface<scalar_case>
{
};

TEST_P (ScalarFormatTest, PrintsInFormat)
{
  const scalar_case &c = GetParam ();
  // The type is made for the row, as width and signedness decide the result: the same bits of a
  // 32-bit 4000000000 would print as a negative number if the type were signed.
  struct type *t = arch_integer_type_new (arch, c.bits, c.is_unsigned, "t");
  EXPECT_EQ (print (integer (t, c.value), c.format, c.size), c.expected)
    << c.what;
}

INSTANTIATE_TEST_SUITE_P (Formats, ScalarFormatTest,
			  ::testing::ValuesIn (scalar_cases));

TEST_F (ValprintTest, FormatErrors)
{
  struct value *v = integer (bt->int32_type, 5);
  struct value_print_options opts;
  // Filling in the options accepts an unknown letter; the error comes later, when the value is
  // printed.
  print_options_formatted (&opts, 'y');
  std::string msg;
  test_run_caught ([&] { print_formatted (v, 0, &opts, out); }, &msg);
  EXPECT_EQ (msg, "Undefined output format \"y\".");
  print_options_formatted (&opts, 'x');
  test_run_caught (
    [&] {
      // Calls the scalar printer directly so that the size letter reaches it unchanged. The letter
      // a is a valid format but not a valid size for binary output.
      print_scalar_formatted (value_contents_for_display (v), bt->int32_type,
			      &opts, 'q', out);
    },
    &msg);
  EXPECT_EQ (msg, "Undefined output size \"q\".");
  print_options_formatted (&opts, 't');
  test_run_caught (
    [&] {
      print_scalar_formatted (value_contents_for_display (v), bt->int32_type,
			      &opts, 'a', out);
    },
    &msg);
  EXPECT_EQ (msg, "Undefined output size \"a\".");
}

TEST_F (ValprintTest, WideIntegers)
{
  struct value *v = value_new (bt->uint128_type);
  kez_byte *b = value_contents_raw_ptr (v);
  // All 128 bits are set. Octal takes three bits per digit, and 128 = 42 * 3 + 2, so the leading
  // digit holds two bits and is 3, followed by 42 sevens.
  memset (b, 0xff, 16);
  EXPECT_EQ (print (v, 'o'),
	     "0" + std::string (1, '3') + std::string (42, '7'));
  EXPECT_EQ (print (v, 'd'), "340282366920938463463374607431768211455");
  EXPECT_EQ (print (v, 'x'), "0x" + std::string (32, 'f'));
  EXPECT_EQ (print (v, 't'), std::string (128, '1'));

  // The bytes are little-endian, so byte 0 contributes 1 and byte 8 contributes 2^64.
  memset (b, 0, 16);
  b[0] = 1;
  b[8] = 1;
  /* 2^64 + 1.  */
  EXPECT_EQ (print (v, 'd'), "18446744073709551617");
  // Bit 64 is bit 1 of octal digit 21, since 64 = 21 * 3 + 1, and shows as a 2 with 20 zeros
  // between it and the final 1. The 21 zeros in front fill the number up to 43 digits, because
  // wide octal keeps its leading zeros.
  EXPECT_EQ (print (v, 'o'),
	     "0" + std::string (21, '0') + "2" + std::string (20, '0') + "1");
  /* Unsigned and wider than 64 bits: too big for the natural form.  */
  EXPECT_EQ (print (v), "0x00000000000000010000000000000001");
  // With the upper half cleared the value fits in 64 bits, and the natural form is decimal again.
  b[8] = 0;
  EXPECT_EQ (print (v), "1");
}

TEST_F (ValprintTest, Floats)
{
  struct value *f = value_new (bt->float_type);
  // 0.1 has no exact binary form. Nine significant digits identify a float and seventeen a double,
  // which is why the two expected texts differ in length.
  float tenth = 0.1f;
  memcpy (value_contents_raw_ptr (f), &tenth, 4);
  EXPECT_EQ (print (f), "0.100000001");
  EXPECT_EQ (print (value_from_float (bt->double_type, 0.1)),
	     "0.10000000000000001");
  EXPECT_EQ (print (value_from_float (bt->double_type, -1.0 / 0.0)), "-inf");
  std::string nan_text
    = print (value_from_float (bt->double_type, __builtin_nan ("")));
  // Only the start is compared, as the digits after it depend on the payload of the NaN.
  EXPECT_EQ (nan_text.substr (0, 6), "nan(0x") << nan_text;
  // A floating value printed in hex is converted to an integer first, so 2.5 gives 2 and not the
  // bit pattern of the double.
  EXPECT_EQ (print (value_from_float (bt->double_type, 2.5), 'x'), "0x2");
}

TEST_F (ValprintTest, DecimalFloats)
{
  struct value *v = value_new (bt->decimal64_type);
  decimal_from_text (value_contents_raw_ptr (v), 8, BFD_ENDIAN_LITTLE, "1.25");
  EXPECT_EQ (print (v), "1.25");
}

TEST_F (ValprintTest, DisplayNumbersThatDoNotExist)
{
  // Discards output left over from earlier work, so the comparisons below see just the text of
  // these commands.
  test_stdout_take ();
  display_disable_by_number (5);
  EXPECT_EQ (test_stdout_take (), "No display number 5.\n");
  // With no display being shown there is nothing to disable, and the call must stay silent on both
  // streams.
  display_disable_current ();
  EXPECT_EQ (test_stdout_take (), "");
  EXPECT_EQ (test_stderr_take (), "");
  run_line ("info display", 0);
  EXPECT_EQ (test_stdout_take (),
	     "There are no auto-display expressions now.\n");
  // The range 2-3 is expanded and each missing number is reported by itself; a missing number does
  // not stop the ones after it.
  run_line ("undisplay 2-3 7", 0);
  EXPECT_EQ (test_stdout_take (), "No display number 2.\nNo display number "
				  "3.\nNo display number 7.\n");
  std::vector<char> numbers{ '4', '\0' };
  disable_display_command (numbers.data (), 0);
  EXPECT_EQ (test_stdout_take (), "No display number 4.\n");
}

TEST_F (ValprintTest, Booleans)
{
  struct type *b = arch_bool_type_new (arch, 8, 1, "bool");
  EXPECT_EQ (print (integer (b, 0)), "false");
  EXPECT_EQ (print (integer (b, 1)), "true");
  // Only 0 and 1 have words. Any other stored value is shown as a number, so that unexpected
  // contents remain visible.
  EXPECT_EQ (print (integer (b, 2)), "2");
  EXPECT_EQ (print (integer (b, 1), 'd'), "1");
}

TEST_F (ValprintTest, Enumerations)
{
  struct type *e = arch_type_new (arch, TYPE_CODE_ENUM, 4, "e");
  // The array is static because the type keeps a pointer to it and may outlive this function.
  static struct type_field fields[2];
  fields[0].name = "A";
  fields[0].loc.enumval = 1;
  fields[0].loc_kind = FIELD_LOC_ENUMVAL;
  fields[1].name = "B";
  fields[1].loc.enumval = 4;
  fields[1].loc_kind = FIELD_LOC_ENUMVAL;
  TYPE_MAIN_TYPE (e)->nfields = 2;
  TYPE_MAIN_TYPE (e)->flds.fields = fields;
  TYPE_MAIN_TYPE (e)->flag_unsigned = 1;

  EXPECT_EQ (print (integer (e, 4)), "B");
  // 5 matches no enumerator and this is not yet a flag enum, so the bare number is printed.
  EXPECT_EQ (print (integer (e, 5)), "5");
  // From here on a value is split into its enumerators: 5 is 1 | 4 and gives both names, 9 is 1 |
  // 8 and leaves 8 as unknown. Zero has no bits to name and gets its own marker.
  TYPE_MAIN_TYPE (e)->flag_flag_enum = 1;
  EXPECT_EQ (print (integer (e, 5)), "(A | B)");
  EXPECT_EQ (print (integer (e, 9)), "(A | unknown: 8)");
  EXPECT_EQ (print (integer (e, 0)), "(unknown: 0)");
  EXPECT_EQ (print (integer (e, 5), 'x'), "0x5");
}

TEST_F (ValprintTest, Flags)
{
  struct type *f = arch_flags_type_new (arch, "f", 4);
  append_flags_type_flag (f, 0, "CF");
  append_flags_type_flag (f, 2, "PF");
  // 0x45 has bits 0, 2 and 6 set, so this nameless flag is on in the value, but it is printed as
  // #6 only after its bit position is filled in below.
  append_flags_type_flag (f, 6, nullptr);
  /* A flag without a name or a known position is left out.  */
  EXPECT_EQ (print (integer (f, 0x45)), "[ CF PF ]");
  TYPE_FIELD (f, 6).loc.bitpos = 6;
  EXPECT_EQ (print (integer (f, 0x45)), "[ CF PF #6 ]");
  EXPECT_EQ (print (integer (f, 0)), "[ ]");
}

/* Arrays: repeats, the elements limit and the separators.  */
struct array_case
{
  const char *what;
  std::function<std::vector<int> ()> elements;
  unsigned int elements_limit;
  unsigned int repeats_threshold;
  std::function<std::string ()> expected;
};

// Lists the integers from FROM up to but not including TO, separated as the array printer does it:
// joined (0, 3) gives "0, 1, 2".
std::string
joined (int from, int to)
{
  std::string s;
  for (int i = from; i < to; i++)
    {
      if (i != from)
	s += ", ";
      s += std::to_string (i);
    }
  return s;
}

// A run collapses when it is longer than the threshold, so with a threshold of 10 a run of ten is
// spelled out and a run of eleven is not. Collapsing is independent of the elements limit: 300
// equal zeros appear as one group even with a limit of 200.
const array_case array_cases[] = {
  { "300 zeros collapse", [] { return std::vector<int> (300, 0); }, 200, 10,
    [] { return std::string ("{0 <repeats 300 times>}"); } },
  { "a run of ten prints each", [] { return std::vector<int> (10, 7); }, 200,
    10,
    [] {
      std::string s = "{";
      for (int i = 0; i < 10; i++)
	s += i ? ", 7" : "7";
      return s + "}";
    } },
  { "a run of eleven collapses", [] { return std::vector<int> (11, 7); }, 200,
    10, [] { return std::string ("{7 <repeats 11 times>}"); } },
  { "250 distinct stop at 200",
    [] {
      std::vector<int> v;
      for (int i = 0; i < 250; i++)
	v.push_back (i);
      return v;
    },
    200, 10, [] { return "{" + joined (0, 200) + "...}"; } },
  { "elements unlimited",
    [] {
      // UINT_MAX stands for unlimited, so all 250 elements appear and no dots follow.
      std::vector<int> v;
      for (int i = 0; i < 250; i++)
	v.push_back (i);
      return v;
    },
    UINT_MAX, 10, [] { return "{" + joined (0, 250) + "}"; } },
  { "repeats unlimited", [] { return std::vector<int> (12, 3); }, 200,
    UINT_MAX,
    [] {
      std::string s = "{";
      for (int i = 0; i < 12; i++)
	s += i ? ", 3" : "3";
      return s + "}";
    } },
  { "a run counts as the threshold",
    [] {
      // A collapsed run uses up the threshold and not its length. Of the limit of 12 the 50 nines
      // take 10, which leaves room for 1 and 2; the 3 is cut off and shown as dots.
      std::vector<int> v (50, 9);
      v.push_back (1);
      v.push_back (2);
      v.push_back (3);
      return v;
    },
    12, 10, [] { return std::string ("{9 <repeats 50 times>, 1, 2...}"); } },
  { "run in the middle",
    [] {
      std::vector<int> v{ 1 };
      v.resize (21, 0);
      v.push_back (2);
      return v;
    },
    200, 10, [] { return std::string ("{1, 0 <repeats 20 times>, 2}"); } },
  { "runs of lengths between powers of two",
    [] {
      // Each resize appends a run: 13 ones, 64 twos, 100 threes, a single 4 at index 177, and then
      // 22 fives up to 200 elements. The lengths lie on, just below and just above powers of two,
      // where a search for the end of a run could stop at the wrong place.
      std::vector<int> v (13, 1);
      v.resize (13 + 64, 2);
      v.resize (13 + 64 + 100, 3);
      v.push_back (4);
      v.resize (200, 5);
      return v;
    },
    200, 10,
    [] {
      return std::string ("{1 <repeats 13 times>, 2 <repeats 64 times>, "
			  "3 <repeats 100 times>, 4, "
			  "5 <repeats 22 times>}");
    } },
  { "a run broken one before its end",
    [] {
      // The 6 at index 35 ends the first run after 35 elements, and the last 5 must not be counted
      // into it.
      std::vector<int> v (37, 5);
      v[35] = 6;
      return v;
    },
    200, 10, [] { return std::string ("{5 <repeats 35 times>, 6, 5}"); } },
};

// Each row runs as a separate test with its own SetUp and TearDown, so limits set for one row do
// not carry over to the next.
class ArrayPrintTest : public ValprintTest,
		       public ::testing::WithParamInterface<array_case>
{
};

TEST_P (ArrayPrintTest, Prints)
{
  const array_case &c = GetParam ();
  // These must be set before print is called, because print copies the user's options when it
  // starts.
  user_print_options.elements_limit = c.elements_limit;
  user_print_options.repeats_threshold = c.repeats_threshold;
  std::vector<int> elements = c.elements ();
  EXPECT_EQ (print (int_array (elements)), c.expected ()) << c.what;
}

INSTANTIATE_TEST_SUITE_P (Arrays, ArrayPrintTest,
			  ::testing::ValuesIn (array_cases));

/* Bit offsets past 2^31: an array of 70 million ints, with one element
   unavailable near its end.  */
TEST_F (ValprintTest, RepeatsInAnArrayOfMoreBitsThanAnInt)
{
  // 70000000 * 32 is 2240000000 bits, above 2^31 = 2147483648, so a bit offset held in a 32-bit
  // int would overflow. The value takes 280 million bytes of host memory.
  const LONGEST count = 70000000;
  struct type *t = array_type_for_range (bt->int32_type, 0, count - 1);
  struct value *v = value_new (t);
  long_to_typed_bytes (value_contents_raw_ptr (v), bt->int32_type, 7);
  EXPECT_EQ (print (v), "{7, 0 <repeats 69999999 times>}");
  // The marked element has index 69999997. The zeros from index 1 to 69999996 form the run of
  // 69999996, and the two after the gap are too few to collapse.
  value_mark_bytes_unavailable (v, 4 * (count - 3), 4);
  EXPECT_EQ (print (v), "{7, 0 <repeats 69999996 times>, <unavailable>, 0, "
			"0}");
}

TEST_F (ValprintTest, ArrayIndexesAndPrettyArrays)
{
  user_print_options.array_indexes = 1;
  EXPECT_EQ (print (int_array ({ 5, 6 })), "{[0] = 5, [1] = 6}");
  // The fixture restores options only after the test, so each setting is switched off by hand
  // before the next is tried.
  user_print_options.array_indexes = 0;
  user_print_options.pretty_arrays = 1;
  EXPECT_EQ (print (int_array ({ 5, 6 })), "  {5,\n  6}");
  user_print_options.pretty_arrays = 0;
  /* A format letter applies to the elements.  */
  EXPECT_EQ (print (int_array ({ 10, 11 }), 'x'), "{0xa, 0xb}");
}

TEST_F (ValprintTest, Markers)
{
  EXPECT_EQ (print (value_new_optimized_out (bt->int32_type)),
	     "<optimized out>");
  struct value *v = value_new (bt->int32_type);
  value_mark_bytes_unavailable (v, 0, 4);
  EXPECT_EQ (print (v), "<unavailable>");

  /* One unavailable element among available ones.  */
  struct value *a = int_array ({ 1, 2, 3 });
  // Offset and length are in bytes, so this hides exactly the second int. The elements around it
  // must still print.
  value_mark_bytes_unavailable (a, 4, 4);
  EXPECT_EQ (print (a), "{1, <unavailable>, 3}");

  // A null value is accepted and gives a marker of its own.
  value_print_top (nullptr, out, &user_print_options);
  EXPECT_EQ (take (), "<address of value unknown>");

  struct value_print_options opts = user_print_options;
  // In summary mode an array is replaced by dots before its contents matter, so an optimized-out
  // array looks the same as a valid one.
  opts.summary = 1;
  struct value *arr
    = value_new_optimized_out (array_type_for_range (bt->int32_type, 0, 1));
  value_print_top (arr, out, &opts);
  EXPECT_EQ (take (), "...");
  value_print_top (int_array ({ 1, 2 }), out, &opts);
  EXPECT_EQ (take (), "...");
}

TEST_F (ValprintTest, StubAndErrorTypes)
{
  struct type *stub = arch_type_new (arch, TYPE_CODE_STRUCT, 0, "s");
  TYPE_MAIN_TYPE (stub)->flag_stub = 1;
  // The contents pointer and the value are both null, so the marker for a stub type has to be
  // printed before anything is read.
  value_contents_print (stub, nullptr, 0, 0, out, 0, nullptr,
			&user_print_options, current_language);
  EXPECT_EQ (take (), "<incomplete type>");

  struct type *err = arch_type_new (arch, TYPE_CODE_ERROR, 1, nullptr);
  EXPECT_EQ (print (value_new (err)), "<error type>");
  struct type *v = arch_type_new (arch, TYPE_CODE_VOID, 1, "void");
  EXPECT_EQ (print (value_new (v)), "void");
}

TEST_F (ValprintTest, ErrorsOfALanguagePrinterAreMarked)
{
  /* A member whose printer fails prints the marker, the rest goes on.  */
  struct type *s = arch_type_new (arch, TYPE_CODE_SET, 4, "set");
  struct value *v = value_new (s);
  // The printer's error is turned into text in the stream and does not leave this call, which is
  // what lets the rest of an aggregate go on printing.
  value_contents_print (s, value_contents_for_display (v), 0, 0, out, 0, v,
			&user_print_options, current_language);
  EXPECT_EQ (take (), "<error reading variable>");
}

TEST_F (ValprintTest, References)
{
  struct type *ref = reference_type_to (bt->int32_type);
  struct value *v = value_new (ref);
  // A reference holds an address of 4 bytes here, written as an unsigned int. Only that address is
  // printed, and memory at 0x1000 is not read; with addresses switched off nothing remains.
  long_to_typed_bytes (value_contents_raw_ptr (v), bt->uint32_type, 0x1000);
  EXPECT_EQ (print (v), "@0x1000");
  user_print_options.address_print = 0;
  EXPECT_EQ (print (v), "");
}

TEST_F (ValprintTest, OutputRadix)
{
  struct value *v = integer (bt->int32_type, 255);
  run_line ("set output-radix 16", 0);
  EXPECT_EQ (print (v), "0xff");
  // An explicit format letter takes precedence over the radix setting.
  EXPECT_EQ (print (v, 'd'), "255");
  run_line ("set output-radix 8", 0);
  EXPECT_EQ (print (v), "0377");

  std::string msg;
  // A refused radix must leave the previous one in force, which the "show" below confirms by still
  // reporting 8.
  test_run_caught ([] { run_line ("set output-radix 2", 0); }, &msg);
  EXPECT_EQ (msg, "Unsupported output radix ``decimal 2''; output radix "
		  "unchanged.");
  test_stdout_take ();
  run_line ("show output-radix", 0);
  EXPECT_EQ (test_stdout_take (),
	     "Default output radix for printing of values is 8.\n");

  test_run_caught ([] { run_line ("set input-radix 1", 0); }, &msg);
  EXPECT_EQ (msg, "Nonsense input radix ``decimal 1''; input radix "
		  "unchanged.");
  EXPECT_EQ (input_radix, 10u);

  // Without an argument both radices go back to 10; the second argument of 1 makes the command
  // announce it. The fixture saves the print options but not the radix variables, so this reset
  // also leaves them at 10 for later tests.
  run_line ("set radix", 1);
  EXPECT_EQ (test_stdout_take (), "Input and output radices now set to "
				  "decimal 10, hex a, octal 12.\n");
  EXPECT_EQ (output_radix, 10u);
  EXPECT_EQ (print (v), "255");
  run_line ("show radix", 1);
  EXPECT_EQ (test_stdout_take (), "Input and output radices set to decimal "
				  "10, hex a, octal 12.\n");
}

TEST_F (ValprintTest, PrintSettings)
{
  test_stdout_take ();
  run_line ("set print elements 4", 0);
  EXPECT_EQ (user_print_options.elements_limit, 4u);
  run_line ("set print repeats unlimited", 0);
  // The word unlimited is stored as UINT_MAX, the same value the array rows use directly.
  EXPECT_EQ (user_print_options.repeats_threshold, UINT_MAX);
  run_line ("show print repeats", 0);
  EXPECT_EQ (test_stdout_take (),
	     "Threshold for repeated print elements is unlimited.\n");
  run_line ("set print", 0);
  std::string list = test_stdout_take ();
  // Searching backwards from position 0 can match only at the start, so this checks that the list
  // begins with the message.
  EXPECT_EQ (list.rfind ("\"set print\" must be followed by the name of a "
			 "print subcommand.\n",
			 0),
	     0u);
  EXPECT_NE (list.find ("set print elements --"), std::string::npos);
}

/* Characters and strings.  */
struct string_case
{
  const char *what;
  // A std::string, so that a row can contain zero bytes. The length is given separately: -1 means
  // reading up to the terminator.
  std::string bytes;
  int length;
  int force_ellipses;
  unsigned int limit;
  const char *expected;
};

// A long run closes the quotes and continues after a comma. After a numeric escape a digit is
// escaped too: byte 1 followed by the character 2 gives \001\062, as \0012 would be ambiguous to a
// reader. The dots appear when characters were cut off or when forced, so four characters with a
// limit of 4 have none.
const string_case string_cases[] = {
  { "plain", "hello", 5, 0, 200, "\"hello\"" },
  { "run in the middle", "ab" + std::string (20, 'a') + "cd", 24, 0, 200,
    "\"ab\", 'a' <repeats 20 times>, \"cd\"" },
  { "only a run", std::string (20, 'x'), 20, 0, 200,
    "'x' <repeats 20 times>" },
  { "escape before a digit",
    std::string ("\001"
		 "2",
		 2),
    2, 0, 200, "\"\\001\\062\"" },
  { "quote and backslash", "a\"b\\c", 5, 0, 200, "\"a\\\"b\\\\c\"" },
  { "control characters", "\t\n\a", 3, 0, 200, "\"\\t\\n\\a\"" },
  { "empty", "", 0, 0, 200, "\"\"" },
  { "terminator dropped", std::string ("ab\0", 3), 3, 0, 200, "\"ab\"" },
  { "forced ellipsis", "ab", 2, 1, 200, "\"ab\"..." },
  { "limit", "abcdef", 6, 0, 4, "\"abcd\"..." },
  { "exactly the limit", "abcd", 4, 0, 4, "\"abcd\"" },
  { "up to the terminator", std::string ("xy\0zz", 5), -1, 0, 200, "\"xy\"" },
};

class StringPrintTest : public ValprintTest,
			public ::testing::WithParamInterface<string_case>
{
};

TEST_P (StringPrintTest, Prints)
{
  const string_case &c = GetParam ();
  // The limit is set in a local copy, as the printer is called directly with these options.
  struct value_print_options opts = user_print_options;
  opts.elements_limit = c.limit;
  print_string_generic (out, bt->true_char_type,
			(const kez_byte *) c.bytes.data (), c.length,
			"ISO-8859-1", c.force_ellipses, '"', 1, &opts);
  EXPECT_EQ (take (), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P (Strings, StringPrintTest,
			  ::testing::ValuesIn (string_cases));

/* A character beyond ASCII is shown as itself where the host's set (the
   locale's) has it, and as the escape of its byte where it has not.  */
TEST_F (ValprintTest, HighByteFollowsTheHostSet)
{
  struct value_print_options opts = user_print_options;
  print_string_generic (out, bt->true_char_type, (const kez_byte *) "\xe9", 1,
			"ISO-8859-1", 0, '"', 1, &opts);
  // Byte 0xe9 is U+00E9 in ISO-8859-1, which UTF-8 encodes as c3 a9. Without a matching host
  // character the byte appears in octal: 0xe9 is 351.
  if (strcmp (current_host_charset (), "UTF-8") == 0)
    EXPECT_EQ (take (), "\"\xc3\xa9\"");
  else
    EXPECT_EQ (take (), "\"\\351\"");
}

TEST_F (ValprintTest, EscapesOfWideUnits)
{
  struct escape_case
  {
    std::vector<kez_byte> bytes;
    int width;
    const char *expected;
  } cases[] = {
    { { 0xff, 0x01 }, 2, "\\777" },
    { { 0x00, 0x02 }, 2, "\\x200" },
    { { 0x41 }, 1, "\\101" },
    { { 0x01, 0x00, 0x07 }, 2, "\\001\\007" },
  };
  for (const escape_case &c : cases)
    {
      std::string text;
      int need_escape = 0;
      // The character -1 says that the bytes did not convert, so they are escaped unit by unit in
      // little-endian order. 0x1ff fits in three octal digits as 777, while 0x200 would need four
      // and is written in hex. A byte left over after the last whole unit is escaped alone, as in
      // the last row.
      print_wide_char (-1, c.bytes.data (), (int) c.bytes.size (), c.width,
		       BFD_ENDIAN_LITTLE, &text, '"', &need_escape);
      EXPECT_EQ (text, c.expected);
      EXPECT_EQ (need_escape, 1);
    }
  std::string text;
  // A preceding escape is signalled through this flag, and so the digit 7, normally printed as
  // itself, comes out as \067.
  int need_escape = 1;
  const kez_byte seven = '7';
  print_wide_char ('7', &seven, 1, 1, BFD_ENDIAN_LITTLE, &text, '"',
		   &need_escape);
  EXPECT_EQ (text, "\\067");
}

TEST_F (ValprintTest, CharacterLiterals)
{
  // Only the active quoter is escaped; the other kind of quote passes unchanged.
  emit_char_generic ('\'', bt->true_char_type, out, '\'', "ISO-8859-1");
  EXPECT_EQ (take (), "\\'");
  emit_char_generic ('"', bt->true_char_type, out, '\'', "ISO-8859-1");
  EXPECT_EQ (take (), "\"");
  emit_char_generic (0, bt->true_char_type, out, '\'', "ISO-8859-1");
  EXPECT_EQ (take (), "\\000");
}

/* The format letters of the printing commands.  */
struct decode_case
{
  const char *text;
  // The defaults handed to the decoder, used where the text gives no letter of its own.
  int oformat;
  int osize;
  int count;
  char letter;
  char size;
  char raw;
  const char *rest;
};

// Sizes adapt to the letter. With a default of w, a takes the address size, c becomes b and s
// drops the size; f keeps w but turns h into g. A lone size letter with the default i switches the
// letter to x, since a size says nothing about instructions. Of two format letters the last one
// wins.
const decode_case decode_cases[] = {
  { "x foo", 0, 0, 1, 'x', 0, 0, "foo" },
  { "4xw\tp", 0, 0, 4, 'x', 'w', 0, "p" },
  { "r", 'd', 0, 1, 'd', 0, 1, "" },
  { "g", 'i', 'w', 1, 'x', 'g', 0, "" },
  { "", 'o', 'h', 1, 'o', 'h', 0, "" },
  { "a", 0, 'w', 1, 'a', 'a', 0, "" },
  { "a", 0, 0, 1, 'a', 0, 0, "" },
  { "c", 0, 'w', 1, 'c', 'b', 0, "" },
  { "f", 0, 'w', 1, 'f', 'w', 0, "" },
  { "f", 0, 'h', 1, 'f', 'g', 0, "" },
  { "f", 0, 0, 1, 'f', 0, 0, "" },
  { "s", 0, 'w', 1, 's', 0, 0, "" },
  { "xd", 0, 'b', 1, 'd', 'b', 0, "" },
  { "10i", 0, 'b', 10, 'i', 'b', 0, "" },
};

TEST (FormatDecodeTest, Decodes)
{
  for (const decode_case &c : decode_cases)
    {
      const char *p = c.text;
      // The pointer is advanced past the format and the blanks after it, and is left at the
      // expression, which the last check compares.
      struct format_request f = format_decode (&p, c.oformat, c.osize);
      EXPECT_EQ (f.count, c.count) << c.text;
      EXPECT_EQ (f.letter, c.letter) << c.text;
      EXPECT_EQ (f.size, c.size) << c.text;
      EXPECT_EQ (f.raw, c.raw) << c.text;
      EXPECT_STREQ (p, c.rest) << c.text;
    }
}

TEST (FormatDecodeTest, ValidationForPrint)
{
  struct
  {
    const char *text;
    const char *message;
  } cases[] = {
    { "xw", "Size letters are meaningless in \"print\" command." },
    { "2x", "Item count other than 1 is meaningless in \"print\" command." },
    { "i", "Format letter \"i\" is meaningless in \"print\" command." },
    { "x", "" },
  };
  for (const auto &c : cases)
    {
      const char *p = c.text;
      // With zero defaults, a size or count other than 1 can come only from the text, so the
      // validation reacts to what was typed.
      struct format_request f = format_decode (&p, 0, 0);
      std::string msg;
      // For an accepted format nothing is raised and the message stays empty, which is what the
      // last row expects.
      test_run_caught ([&] { format_validate (f, "print"); }, &msg);
      EXPECT_EQ (msg, c.message) << c.text;
    }
}

} // namespace
