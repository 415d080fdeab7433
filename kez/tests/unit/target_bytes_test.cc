/* Integers in the target's byte order: conversion both ways in both
   orders, and integers longer than eight bytes.  */
#include "no-program-fixture.h"
#include "target-bytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Pairs one byte sequence with both of its readings, so a single row drives four conversions:
// bytes to signed, bytes to unsigned, and each value back to the same bytes. The two readings
// differ only when the value's top bit is set.
struct bytes_case
{
  int len;
  enum bfd_endian order;
  kez_byte bytes[9];
  LONGEST as_signed;
  ULONGEST as_unsigned;
};

// The three-byte row needs sign extension from a width with no matching C integer: 0x800001 has
// bit 23 set, so its signed reading is 0x800001 - 0x1000000 = -0x7fffff.
const bytes_case bytes_cases[] = {
  { 1, BFD_ENDIAN_LITTLE, { 0x80 }, -128, 0x80 },
  { 1, BFD_ENDIAN_BIG, { 0x7f }, 127, 0x7f },
  { 2, BFD_ENDIAN_LITTLE, { 0x34, 0x12 }, 0x1234, 0x1234 },
  { 2, BFD_ENDIAN_BIG, { 0x12, 0x34 }, 0x1234, 0x1234 },
  { 2, BFD_ENDIAN_BIG, { 0xff, 0xfe }, -2, 0xfffe },
  { 3, BFD_ENDIAN_LITTLE, { 0x01, 0x00, 0x80 }, -0x7fffff, 0x800001 },
  { 4, BFD_ENDIAN_LITTLE, { 0xff, 0xff, 0xff, 0xff }, -1, 0xffffffff },
  { 8,
    BFD_ENDIAN_BIG,
    { 0x80, 0, 0, 0, 0, 0, 0, 0 },
    INT64_MIN,
    0x8000000000000000ull },
  { 8,
    BFD_ENDIAN_LITTLE,
    { 1, 2, 3, 4, 5, 6, 7, 8 },
    0x0807060504030201,
    0x0807060504030201 },
};

TEST_F (NoProgramTest, TargetIntegersConvertInBothByteOrders)
{
  for (const bytes_case &c : bytes_cases)
    {
      SCOPED_TRACE (testing::Message ()
		    << "length " << c.len << ", order " << (int) c.order);
      EXPECT_EQ (bytes_to_signed (c.bytes, c.len, c.order), c.as_signed);
      EXPECT_EQ (bytes_to_unsigned (c.bytes, c.len, c.order), c.as_unsigned);

      // One byte longer than the longest case, so out[c.len] exists even when len is 8 and can
      // serve as a guard holding 0xaa.
      kez_byte out[9];
      memset (out, 0xaa, sizeof out);
      signed_to_bytes (out, c.len, c.order, c.as_signed);
      EXPECT_EQ (memcmp (out, c.bytes, c.len), 0);
      EXPECT_EQ (out[c.len], 0xaa) << "wrote past the length";
      unsigned_to_bytes (out, c.len, c.order, c.as_unsigned);
      EXPECT_EQ (memcmp (out, c.bytes, c.len), 0);
    }
}

TEST_F (NoProgramTest, TargetIntegersLongerThanEightBytes)
{
  // All zero, so the refusals below depend on the length alone: the value itself would fit in
  // eight bytes.
  kez_byte bytes[16] = {};
  EXPECT_EQ (
    error_of ([&] () { bytes_to_signed (bytes, 9, BFD_ENDIAN_LITTLE); }),
    "That operation is not available on integers of more than 8 "
    "bytes.");
  EXPECT_EQ (
    error_of ([&] () { bytes_to_unsigned (bytes, 16, BFD_ENDIAN_BIG); }),
    "That operation is not available on integers of more than 8 "
    "bytes.");

  /* Sixteen bytes fit when the high eight are zero.  */
  ULONGEST value = 0;
  bytes[0] = 0x2a;
  EXPECT_EQ (bytes_to_unsigned_if_fits (bytes, 16, BFD_ENDIAN_LITTLE, &value),
	     1);
  EXPECT_EQ (value, 0x2au);
  // This is the most significant byte in little-endian order, so the value no longer fits, which
  // is reported by a 0 result instead of an error.
  bytes[15] = 1;
  EXPECT_EQ (bytes_to_unsigned_if_fits (bytes, 16, BFD_ENDIAN_LITTLE, &value),
	     0);
  // Read big-endian, the 0x2a still in bytes[0] falls in the high eight bytes.
  EXPECT_EQ (bytes_to_unsigned_if_fits (bytes, 16, BFD_ENDIAN_BIG, &value), 0);
  memset (bytes, 0, sizeof bytes);
  bytes[15] = 0x2b;
  EXPECT_EQ (bytes_to_unsigned_if_fits (bytes, 16, BFD_ENDIAN_BIG, &value), 1);
  EXPECT_EQ (value, 0x2bu);

  /* Storing a negative number sign-extends into the extra bytes.  */
  kez_byte out[12];
  signed_to_bytes (out, 12, BFD_ENDIAN_LITTLE, -2);
  EXPECT_EQ (out[0], 0xfe);
  for (int i = 1; i < 12; i++)
    EXPECT_EQ (out[i], 0xff) << "byte " << i;
  unsigned_to_bytes (out, 12, BFD_ENDIAN_BIG, 5);
  for (int i = 0; i < 11; i++)
    EXPECT_EQ (out[i], 0) << "byte " << i;
  EXPECT_EQ (out[11], 5);
}

} // namespace
