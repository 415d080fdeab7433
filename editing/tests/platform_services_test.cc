/*
 * Checks small platform helpers that need no drawing surface: unpacking a point from a long,
 * clamping, double-byte character lengths and an elapsed-time counter. The tests share no state,
 * and the table-driven ones print the failing input.
 */
#include <gtest/gtest.h>

#include "Platform.h"

namespace {

TEST(PlatformServicesTest, PointFromPackedWord) {
  struct Case {
    long packed;
    float x, y;
  };
  // The low 16 bits are x and the next 16 are y, each read as signed: 0xFFFF0005 gives x = 5 and y
  // = -1.
  const Case cases[] = {
      {0x00030002L, 2, 3},  {0xFFFF0005L, 5, -1},         {-65531L, 5, -1}, // the same word sign-extended
      {0x0001FFFFL, -1, 1}, {0x80007FFFL, 32767, -32768}, {0, 0, 0},
  };
  for (const Case &c : cases) {
    const Point pt = Point::FromLong(c.packed);
    EXPECT_EQ(pt.x, c.x) << std::hex << c.packed;
    EXPECT_EQ(pt.y, c.y) << std::hex << c.packed;
  }
}

TEST(PlatformServicesTest, ClampLetsLowWin) {
  EXPECT_EQ(Platform::Clamp(5, 10, 3), 10);
  EXPECT_EQ(Platform::Clamp(5, 0, 3), 3);
}

TEST(PlatformServicesTest, DoubleByteLeadBytes) {
  struct Case {
    int codePage;
    unsigned char ch;
    bool lead;
  };
  // In code page 932, 0xA1 is a single-byte half-width katakana character, so it is no lead byte.
  const Case cases[] = {{932, 0xA1, false}, {932, 0xE0, true},  {932, 0x81, true}, {936, 0xFE, true},
                        {950, 0x80, false}, {949, 0xB0, false}, {0, 0x90, false}};
  for (const Case &c : cases)
    EXPECT_EQ(Platform::IsDBCSLeadByte(c.codePage, static_cast<char>(c.ch)), c.lead) << c.codePage << " " << int(c.ch);
  EXPECT_EQ(Platform::DBCSCharLength(932, "\x82\xA0"), 2);
  EXPECT_EQ(Platform::DBCSCharLength(932, "a"), 1);
  EXPECT_EQ(Platform::DBCSCharLength(1252, "a"), 1);
  EXPECT_GE(Platform::DBCSCharMaxLength(), 1);
}

TEST(PlatformServicesTest, ElapsedTimeResets) {
  ElapsedTime et;
  const double first = et.Duration(true);
  EXPECT_GE(first, 0.0);
  EXPECT_LT(et.Duration(), 60.0);
}

} // namespace
