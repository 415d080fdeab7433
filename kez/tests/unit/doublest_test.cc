/* Target floating-point formats: conversions to and from host doubles,
   classification and the mantissa text.  */

#include "defs.h"
#include "doublest.h"
#include "test-arch.h"
#include "test-support.h"

#include <floatformat.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

struct pattern
{
  const char *what;
  const struct floatformat *fmt;
  std::vector<kez_byte> bytes;
  double value;
};

/* Bit patterns and the doubles they hold; each converts both ways.  */
const pattern patterns[] = {
  { "double 1.5 big",
    &floatformat_ieee_double_big,
    { 0x3f, 0xf8, 0, 0, 0, 0, 0, 0 },
    1.5 },
  { "double 1.5 little",
    &floatformat_ieee_double_little,
    { 0, 0, 0, 0, 0, 0, 0xf8, 0x3f },
    1.5 },
  { "double -2 little",
    &floatformat_ieee_double_little,
    { 0, 0, 0, 0, 0, 0, 0, 0xc0 },
    -2.0 },
  { "double 0.1 big",
    &floatformat_ieee_double_big,
    { 0x3f, 0xb9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9a },
    0.1 },
  { "double smallest subnormal little",
    &floatformat_ieee_double_little,
    { 1, 0, 0, 0, 0, 0, 0, 0 },
    4.9406564584124654e-324 },
  { "single smallest subnormal big",
    &floatformat_ieee_single_big,
    { 0, 0, 0, 1 },
    1.401298464324817e-45 },
  { "single 1.0 big",
    &floatformat_ieee_single_big,
    { 0x3f, 0x80, 0, 0 },
    1.0 },
  { "single -0.375 little",
    &floatformat_ieee_single_little,
    { 0, 0, 0xc0, 0xbe },
    -0.375 },
  { "half 1.0 little", &floatformat_ieee_half_little, { 0, 0x3c }, 1.0 },
  { "half 65504 big", &floatformat_ieee_half_big, { 0x7b, 0xff }, 65504.0 },
  { "x87 1.0",
    &floatformat_i387_ext,
    { 0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x3f },
    1.0 },
  { "x87 -3.0",
    &floatformat_i387_ext,
    { 0, 0, 0, 0, 0, 0, 0, 0xc0, 0x00, 0xc0 },
    -3.0 },
  { "double word-swapped 1.5",
    &floatformat_ieee_double_littlebyte_bigword,
    { 0, 0, 0xf8, 0x3f, 0, 0, 0, 0 },
    1.5 },
};

TEST (Floatformat, BitPatternsRoundTrip)
{
  for (const pattern &p : patterns)
    {
      double d = -12345;
      floatformat_to_doublest (p.fmt, p.bytes.data (), &d);
      EXPECT_EQ (d, p.value) << p.what;

      std::vector<kez_byte> out (p.bytes.size (), 0x5a);
      floatformat_from_doublest (p.fmt, &p.value, out.data ());
      EXPECT_EQ (out, p.bytes) << p.what;
    }
}

/* A double goes into a narrower format rounded to nearest, ties to even,
   as the host's own conversion to float does.  */
TEST (Floatformat, NarrowingRoundsToNearest)
{
  const double values[] = {
    0.1,
    1.1,
    1.0 / 3,
    0.3,
    -0.7,
    16777217.0,
    16777219.0,
    1.0 + std::ldexp (1.0, -24),
    1.0 + 3 * std::ldexp (1.0, -24),
    3.4028235e38,
    3.40282356779733661637539395458142568448e38,
    1e39,
    1e-40,
    1.4e-45,
    7.1e-46,
    7e-46,
    1.1754942e-38,
    -1.1754943e-38,
  };
  for (double v : values)
    {
      float host = (float) v;
      kez_byte expected[4];
      std::memcpy (expected, &host, sizeof expected);
      kez_byte out[4];
      floatformat_from_doublest (&floatformat_ieee_single_little, &v, out);
      EXPECT_EQ (std::vector<kez_byte> (out, out + 4),
		 std::vector<kez_byte> (expected, expected + 4))
	<< "value " << v;
    }

  /* 0.3 in the half format: 1.2 * 2^-2, whose ten mantissa bits are
     204.8 rounded up to 205.  */
  double three_tenths = 0.3;
  kez_byte half[2];
  floatformat_from_doublest (&floatformat_ieee_half_big, &three_tenths, half);
  EXPECT_EQ (half[0], 0x34);
  EXPECT_EQ (half[1], 0xcd);
}

TEST (Floatformat, OutOfRangeValuesKeepOnlyTheSign)
{
  kez_byte out[4];
  double tiny = -1e-300;
  floatformat_from_doublest (&floatformat_ieee_single_big, &tiny, out);
  EXPECT_EQ (out[0], 0x80);
  EXPECT_EQ (out[1] | out[2] | out[3], 0);

  double huge = 1e300;
  floatformat_from_doublest (&floatformat_ieee_single_big, &huge, out);
  EXPECT_EQ (floatformat_classify (&floatformat_ieee_single_big, out),
	     float_infinite);
  EXPECT_FALSE (floatformat_is_negative (&floatformat_ieee_single_big, out));
  double back;
  floatformat_to_doublest (&floatformat_ieee_single_big, out, &back);
  EXPECT_TRUE (std::isinf (back));

  double nan = std::nan ("");
  floatformat_from_doublest (&floatformat_ieee_single_big, &nan, out);
  EXPECT_EQ (floatformat_classify (&floatformat_ieee_single_big, out),
	     float_nan);
  floatformat_to_doublest (&floatformat_ieee_single_big, out, &back);
  EXPECT_TRUE (std::isnan (back));
}

TEST (Floatformat, ClassifyKinds)
{
  struct row
  {
    const char *what;
    const struct floatformat *fmt;
    std::vector<kez_byte> bytes;
    enum float_kind kind;
    int negative;
  } rows[] = {
    { "zero", &floatformat_ieee_single_big, { 0, 0, 0, 0 }, float_zero, 0 },
    { "minus zero",
      &floatformat_ieee_single_big,
      { 0x80, 0, 0, 0 },
      float_zero,
      1 },
    { "subnormal",
      &floatformat_ieee_single_big,
      { 0, 0, 0, 1 },
      float_subnormal,
      0 },
    { "normal",
      &floatformat_ieee_single_big,
      { 0xc0, 0, 0, 0 },
      float_normal,
      1 },
    { "infinity",
      &floatformat_ieee_single_big,
      { 0x7f, 0x80, 0, 0 },
      float_infinite,
      0 },
    { "nan",
      &floatformat_ieee_single_big,
      { 0xff, 0xc0, 0, 0 },
      float_nan,
      1 },
    /* The stored integer bit of the x87 format does not make a NaN.  */
    { "x87 infinity",
      &floatformat_i387_ext,
      { 0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x7f },
      float_infinite,
      0 },
  };
  for (const row &r : rows)
    {
      EXPECT_EQ (floatformat_classify (r.fmt, r.bytes.data ()), r.kind)
	<< r.what;
      EXPECT_EQ (floatformat_is_negative (r.fmt, r.bytes.data ()), r.negative)
	<< r.what;
    }
}

TEST (Floatformat, MantissaText)
{
  const kez_byte x87_one[] = { 0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x3f };
  EXPECT_STREQ (floatformat_mantissa (&floatformat_i387_ext, x87_one),
		"8000000000000000");
  const kez_byte quiet_nan[] = { 0x7f, 0xf8, 0, 0, 0, 0, 0, 1 };
  EXPECT_STREQ (floatformat_mantissa (&floatformat_ieee_double_big, quiet_nan),
		"8000000000001");
}

/* Formats of types come from the type's architecture by width.  */
TEST (Floatformat, TypesTakeTheArchitecturesFormats)
{
  test_arch::setup ();
  struct kezarch *arch = test_arch::get ();
  ASSERT_NE (arch, nullptr);
  struct row
  {
    int bits;
    const struct floatformat *fmt;
  } rows[] = {
    { 16, &floatformat_ieee_half_little },
    { 32, &floatformat_ieee_single_little },
    { 64, &floatformat_ieee_double_little },
    { 80, &floatformat_i387_ext },
  };
  for (const row &r : rows)
    {
      struct type *t
	= arch_type_new (arch, TYPE_CODE_FLT, r.bits / 8, "test float");
      EXPECT_EQ (floatformat_from_type (t), r.fmt) << r.bits;
    }

  struct type *f32 = arch_type_new (arch, TYPE_CODE_FLT, 4, "f32");
  kez_byte bytes[4];
  double_to_typed_bytes (bytes, f32, -0.375);
  EXPECT_EQ (typed_bytes_to_double (bytes, f32), -0.375);

  struct type *f64 = arch_type_new (arch, TYPE_CODE_FLT, 8, "f64");
  kez_byte wide[8];
  typed_float_convert (bytes, f32, wide, f64);
  EXPECT_EQ (typed_bytes_to_double (wide, f64), -0.375);

  struct type *odd = arch_type_new (arch, TYPE_CODE_FLT, 6, "odd");
  std::string message;
  test_run_caught ([&] () { floatformat_from_type (odd); }, &message);
  EXPECT_EQ (message, "Unrecognized 48-bit floating-point type.");

  test_stderr_take ();
  typed_float_convert (bytes, f32, wide, odd);
  EXPECT_NE (test_stderr_take ().find ("Can't convert floating-point number "
				       "to desired type."),
	     std::string::npos);
  EXPECT_EQ (wide[0] | wide[5], 0);
}

} // namespace
