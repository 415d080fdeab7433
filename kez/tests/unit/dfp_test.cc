/* Decimal floating point.  The expected texts were computed with Python's
   decimal module, with the context of each format (precision 7, 16 or
   34; exponent limits of decimal32, decimal64 and decimal128; rounding
   half-even; clamping on), and the encoded bytes with the compiler's own
   _Decimal32, _Decimal64 and _Decimal128 types.  */
#include "test-support.h"

#include "dfp.h"
#include "expression.h"
#include "value-arch-fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class DecimalTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
  }

  static std::string
  text_of (const kez_byte *b, int len,
	   enum bfd_endian order = BFD_ENDIAN_LITTLE)
  {
    char text[DECIMAL_TEXT_BUFFER_SIZE];
    decimal_to_text (b, len, order, text);
    return text;
  }

  static std::vector<kez_byte>
  from_text (const char *text, int len,
	     enum bfd_endian order = BFD_ENDIAN_LITTLE)
  {
    std::vector<kez_byte> b (len);
    decimal_from_text (b.data (), len, order, text);
    return b;
  }
};

struct text_case
{
  int len;
  const char *in;
  const char *out;
};

const text_case text_cases[] = {
  { 4, "1.2345678", "1.234568" },
  { 8, "0.1000000000000000055511151231257827", "0.1000000000000000" },
  { 16, "-123456789012345678901234567890.1234",
    "-123456789012345678901234567890.1234" },
  { 4, "1E+97", "Infinity" },
  { 8, "-0", "-0" },
  { 16, "1e-6200", "0E-6176" },
  { 4, "123.450", "123.450" },
  { 8, "Inf", "Infinity" },
  { 4, "nan", "NaN" },
};

TEST_F (DecimalTest, TextRoundTripsRoundToTheFormat)
{
  for (const auto &c : text_cases)
    {
      SCOPED_TRACE (c.in);
      std::vector<kez_byte> b = from_text (c.in, c.len);
      EXPECT_EQ (text_of (b.data (), c.len), c.out);
    }
}

struct bytes_case
{
  int len;
  const char *text;
  kez_byte bytes[16];
};

const bytes_case bytes_cases[] = {
  { 4, "-0.3", { 0x03, 0x00, 0x00, 0xb2 } },
  { 8, "1.5", { 0x0f, 0x00, 0x00, 0x00, 0x00, 0x00, 0xa0, 0x31 } },
  { 16,
    "1.0",
    { 0x0a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x3e, 0x30 } },
  { 8,
    "9.999999999999999E+384",
    { 0xff, 0xff, 0xc0, 0x6f, 0xf2, 0x86, 0xfb, 0x77 } },
  { 4, "9.999999E+96", { 0x7f, 0x96, 0xf8, 0x77 } },
};

TEST_F (DecimalTest, BinaryIntegerEncodingInBothByteOrders)
{
  for (const auto &c : bytes_cases)
    {
      SCOPED_TRACE (c.text);
      std::vector<kez_byte> le = from_text (c.text, c.len);
      EXPECT_EQ (le, std::vector<kez_byte> (c.bytes, c.bytes + c.len));
      EXPECT_EQ (text_of (c.bytes, c.len), c.text);

      std::vector<kez_byte> be = from_text (c.text, c.len, BFD_ENDIAN_BIG);
      std::vector<kez_byte> reversed (c.bytes, c.bytes + c.len);
      std::reverse (reversed.begin (), reversed.end ());
      EXPECT_EQ (be, reversed);
      EXPECT_EQ (text_of (be.data (), c.len, BFD_ENDIAN_BIG), c.text);
    }
}

struct op_case
{
  int len;
  int op;
  const char *x;
  const char *y;
  const char *result;
};

const op_case op_cases[] = {
  { 4, BINOP_DIV, "1", "3", "0.3333333" },
  { 16, BINOP_DIV, "1", "3", "0.3333333333333333333333333333333333" },
  { 8, BINOP_DIV, "1", "0", "Infinity" },
  { 8, BINOP_ADD, "0.1", "0.2", "0.3" },
  { 4, BINOP_MUL, "9999999", "9", "8.999999E+7" },
  { 8, BINOP_SUB, "1", "1E-20", "1.000000000000000" },
  { 8, BINOP_EXP, "2", "10", "1024" },
  { 16, BINOP_DIV, "2", "7", "0.2857142857142857142857142857142857" },
};

TEST_F (DecimalTest, ArithmeticMatchesTheDecimalModule)
{
  for (const auto &c : op_cases)
    {
      SCOPED_TRACE (std::string (c.x) + " op " + c.y);
      std::vector<kez_byte> x = from_text (c.x, c.len);
      std::vector<kez_byte> y = from_text (c.y, c.len);
      std::vector<kez_byte> r (c.len);
      decimal_binary_op (c.op, x.data (), c.len, BFD_ENDIAN_LITTLE, y.data (),
			 c.len, BFD_ENDIAN_LITTLE, r.data (), c.len,
			 BFD_ENDIAN_LITTLE);
      EXPECT_EQ (text_of (r.data (), c.len), c.result);
    }
}

TEST_F (DecimalTest, InvalidOperationsAreErrors)
{
  std::vector<kez_byte> zero = from_text ("0", 8);
  std::vector<kez_byte> r (8);
  std::string message;
  struct exception_record rec = test_run_caught (
    [&] () {
      decimal_binary_op (BINOP_DIV, zero.data (), 8, BFD_ENDIAN_LITTLE,
			 zero.data (), 8, BFD_ENDIAN_LITTLE, r.data (), 8,
			 BFD_ENDIAN_LITTLE);
    },
    &message);
  EXPECT_LT (rec.reason, 0);
  EXPECT_EQ (message, "Cannot perform operation: Division undefined");

  kez_byte d32[4];
  rec = test_run_caught (
    [&] () { decimal_from_text (d32, 4, BFD_ENDIAN_LITTLE, "1.2.3"); },
    &message);
  EXPECT_EQ (message, "Cannot perform operation: Conversion syntax");

  rec = test_run_caught (
    [&] () { decimal_to_text (d32, 5, BFD_ENDIAN_LITTLE, nullptr); },
    &message);
  EXPECT_EQ (message, "Unknown decimal floating point type.");
}

TEST_F (DecimalTest, ComparisonAcrossFormats)
{
  std::vector<kez_byte> a = from_text ("1.1", 4);
  std::vector<kez_byte> b = from_text ("1.10", 8);
  std::vector<kez_byte> c = from_text ("-2", 16);
  EXPECT_EQ (decimal_compare (a.data (), 4, BFD_ENDIAN_LITTLE, b.data (), 8,
			      BFD_ENDIAN_LITTLE),
	     0);
  EXPECT_EQ (decimal_compare (c.data (), 16, BFD_ENDIAN_LITTLE, a.data (), 4,
			      BFD_ENDIAN_LITTLE),
	     -1);
  EXPECT_EQ (decimal_compare (a.data (), 4, BFD_ENDIAN_LITTLE, c.data (), 16,
			      BFD_ENDIAN_LITTLE),
	     1);

  std::vector<kez_byte> qnan = from_text ("NaN", 8);
  std::string message;
  test_run_caught (
    [&] () {
      decimal_compare (a.data (), 4, BFD_ENDIAN_LITTLE, qnan.data (), 8,
		       BFD_ENDIAN_LITTLE);
    },
    &message);
  EXPECT_EQ (message, "Comparison with an invalid number (NaN).");
  std::vector<kez_byte> snan = from_text ("sNaN", 8);
  test_run_caught (
    [&] () {
      decimal_compare (a.data (), 4, BFD_ENDIAN_LITTLE, snan.data (), 8,
		       BFD_ENDIAN_LITTLE);
    },
    &message);
  EXPECT_EQ (message, "Cannot perform operation: Invalid operation");
}

TEST_F (DecimalTest, ZeroDoubleAndConversion)
{
  for (int len : { 4, 8, 16 })
    {
      EXPECT_TRUE (decimal_is_zero_value (from_text ("-0", len).data (), len,
					  BFD_ENDIAN_LITTLE));
      EXPECT_TRUE (decimal_is_zero_value (from_text ("0E+10", len).data (),
					  len, BFD_ENDIAN_LITTLE));
      EXPECT_FALSE (decimal_is_zero_value (from_text ("1E-90", len).data (),
					   len, BFD_ENDIAN_LITTLE));
    }
  EXPECT_DOUBLE_EQ (
    decimal_to_double (from_text ("-2.5", 8).data (), 8, BFD_ENDIAN_LITTLE),
    -2.5);

  /* A decimal128 of 34 digits narrowed to decimal32 rounds half-even.  */
  std::vector<kez_byte> wide
    = from_text ("2.500000500000000000000000000000000", 16);
  kez_byte narrow[4];
  decimal_convert (wide.data (), 16, BFD_ENDIAN_LITTLE, narrow, 4,
		   BFD_ENDIAN_BIG);
  EXPECT_EQ (text_of (narrow, 4, BFD_ENDIAN_BIG), "2.500000");
}

} // namespace

/* Decimal values made from integers and doubles on a real architecture
   vector.  */
namespace
{

TEST_F (ValueArchTest, DecimalFromIntegersAndDoubles)
{
  const struct builtin_type *t = bt ();
  kez_byte dec[8];
  char text[DECIMAL_TEXT_BUFFER_SIZE];
  decimal_from_integer_value (value_from_integer (t->int_type, -5), dec, 8,
			      BFD_ENDIAN_LITTLE);
  decimal_to_text (dec, 8, BFD_ENDIAN_LITTLE, text);
  EXPECT_STREQ (text, "-5");
  decimal_from_integer_value (
    value_from_unsigned (t->unsigned_int_type, 4000000000u), dec, 8,
    BFD_ENDIAN_LITTLE);
  decimal_to_text (dec, 8, BFD_ENDIAN_LITTLE, text);
  EXPECT_STREQ (text, "4000000000");
  EXPECT_EQ (error_of ([&] () {
	       decimal_from_integer_value (
		 value_from_integer (t->long_long_type, 1), dec, 8,
		 BFD_ENDIAN_LITTLE);
	     }),
	     "Conversion of large integer to a decimal floating type is not "
	     "supported.");
  decimal_from_double_value (value_from_float (t->double_type, 0.1), dec, 8,
			     BFD_ENDIAN_BIG);
  decimal_to_text (dec, 8, BFD_ENDIAN_BIG, text);
  EXPECT_STREQ (text, "0.1000000000000000");
}

} // namespace
