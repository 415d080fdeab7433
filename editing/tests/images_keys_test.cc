// XPM and RGBA images, and the key map.
#include <gtest/gtest.h>

#include <string>

#include "KeyMap.h"
#include "XPM.h"
#include "test-surface.h"

namespace {

// Checks how XPM images are parsed from two forms, an array of strings and a single C-like text,
// and how the result is read by pixel, drawn as colour runs on a recording surface and converted
// to RGBA bytes. It then exercises two image sets keyed by id and the key map's lookup and growth.
// The tests share nothing but this constant picture, and build their own objects, so their order
// does not matter. Within a test the steps build on one another, above all in the key map test,
// where counts and capacities depend on the assignments before them.
const char *const arrowLines[] = {
    "3 2 3 1", "a c #FF0000", ". c None", "b c #00ff00", "a.b", "bba",
};

TEST(XPMImage, ParsesLinesForm) {
  XPM xpm(arrowLines);
  EXPECT_EQ(xpm.GetWidth(), 3);
  EXPECT_EQ(xpm.GetHeight(), 2);
  // Colours are compared as longs with red in the low byte, so "#FF0000" reads back as 0x0000ff.
  // The last three entries lie just outside the 3 by 2 image and must give transparent with colour
  // 0.
  struct Pixel {
    int x, y;
    long colour;
    bool transparent;
  } pixels[] = {
      {0, 0, 0x0000ff, false}, {1, 0, 0, true}, {2, 0, 0x00ff00, false}, {0, 1, 0x00ff00, false},
      {2, 1, 0x0000ff, false}, {3, 0, 0, true}, {-1, 0, 0, true},        {0, 2, 0, true},
  };
  for (const Pixel &p : pixels) {
    // The non-zero starting colour proves that PixelAt writes the colour for transparent and
    // outside pixels too, instead of leaving the caller's value.
    ColourDesired colour(0x123456);
    bool transparent = false;
    xpm.PixelAt(p.x, p.y, colour, transparent);
    EXPECT_EQ(colour.AsLong(), p.colour) << p.x << "," << p.y;
    EXPECT_EQ(transparent, p.transparent) << p.x << "," << p.y;
  }
}

TEST(XPMImage, ParsesTextFormAndDrawsCentred) {
  const char *text = "/* XPM */\nstatic char *x[] = {\n\"2 5 2 1\",\n\"a c #0000FF\",\n\"b c None\",\n"
                     "\"ab\",\n\"aa\",\n\"ba\",\n\"aa\",\n\"ab\"};\n";
  XPM xpm(text);
  ASSERT_EQ(xpm.GetHeight(), 5);
  TestSurface surface;
  PRectangle rc(0, 0, 10, 16);
  xpm.Draw(&surface, rc);
  // Stops the test here if nothing was drawn, since indexing an empty vector below would be
  // undefined.
  ASSERT_FALSE(surface.fills.empty());
  EXPECT_EQ(surface.fills[0].rc.top, 5); // (16 - 5) / 2 truncated
  // (10 - 2) / 2 = 4. The first row is "ab" with b transparent, so its run is one pixel wide, from
  // 4 to 5.
  EXPECT_EQ(surface.fills[0].rc.left, 4);
  EXPECT_EQ(surface.fills[0].rc.right, 5);
  EXPECT_EQ(surface.fills[0].colour, 0xff0000);
  // Transparent pixels are skipped: 7 blue pixels in 5 rows, as 6 runs.
  EXPECT_EQ(surface.fills.size(), 5u);
}

// The strings are all an image needs: the text may end at the last quote.
TEST(XPMImage, TextFormEndingAtItsLastStringIsRead) {
  XPM xpm("/* XPM */ \"2 1 2 1\" \"a c #0000FF\" \"b c None\" \"ab\"");
  ASSERT_TRUE(xpm.IsValid());
  ColourDesired colour;
  // Starts as true so that the opaque pixel passes only if PixelAt clears the flag.
  bool transparent = true;
  xpm.PixelAt(0, 0, colour, transparent);
  EXPECT_FALSE(transparent);
  EXPECT_EQ(colour.AsLong(), 0xff0000);
  xpm.PixelAt(1, 0, colour, transparent);
  EXPECT_TRUE(transparent);
}

TEST(XPMImage, MalformedInputGivesEmptyImage) {
  const char *cases[] = {
      "/* XPM */ \"2 3 2 1\" \"a c #000000\" \"b c None\" \"ab\"", // too few strings
      "/* XPM */ \"2 1 1 2\" \"aa c #000000\" \"aaaa\"",           // two characters per pixel
      "/* XPM */ \"2 999999999 1 1\" \"a c #000000\" \"aa\"",      // absurd height
      "/* XPM */ \"-3 -1 1 1\" \"a c #000000\" \"aa\"",            // negative sizes
      "/* XPM */ \"1 9223372036854775807 9223372036854775807 1\"", // sizes whose sum overflows
      "/* XPM */ \"1 1 1 1\" \"a c #000000\" \"a",                 // last string not closed
      "/* XPM */",
      "/* X",
  };
  for (const char *text : cases) {
    XPM xpm(text);
    TestSurface surface;
    PRectangle rc(0, 0, 20, 20);
    xpm.Draw(&surface, rc);
    EXPECT_TRUE(surface.fills.empty()) << text;
    ColourDesired colour;
    bool transparent = false;
    xpm.PixelAt(0, 0, colour, transparent);
    EXPECT_TRUE(transparent) << text;
    // Converting a rejected image must also work. The loop accepts either no bytes at all or bytes
    // that are all zero.
    RGBAImage image(xpm);
    for (int i = 0; i < image.CountBytes(); i++)
      EXPECT_EQ(image.Pixels()[i], 0) << text;
  }
}

TEST(XPMImage, ShortRowsAndColourLinesDoNotOverrun) {
  const char *const lines[] = {"4 2 2 1", "a", "b c #00", "ab", "b"};
  XPM xpm(lines);
  ColourDesired colour;
  bool transparent = false;
  // Column 3 of the last row is past the end of its one-character string "b", yet it must read as
  // opaque with colour 0.
  xpm.PixelAt(3, 1, colour, transparent);
  EXPECT_FALSE(transparent);
  EXPECT_EQ(colour.AsLong(), 0);
  xpm.PixelAt(0, 0, colour, transparent);
  EXPECT_TRUE(transparent); // the colour line "a" has no colour
  TestSurface surface;
  PRectangle rc(0, 0, 4, 2);
  // Has no expectation on the fills: the call just has to get through the short row without
  // reading out of bounds.
  xpm.Draw(&surface, rc);
}

TEST(XPMImage, SetReplacesAndMeasures) {
  XPMSet set;
  EXPECT_EQ(set.GetHeight(), 0);
  // The cast passes an array of string pointers through the parameter that also takes text, so the
  // receiver has to tell the two forms apart itself.
  set.Add(3, reinterpret_cast<const char *>(arrowLines));
  set.Add(4, "/* XPM */ \"1 4 1 1\" \"a c #000000\" \"a\" \"a\" \"a\" \"a\"};");
  EXPECT_EQ(set.GetHeight(), 4);
  EXPECT_EQ(set.GetWidth(), 3);
  // Reusing id 4 replaces the image, so the length stays 2. The height was already asked for as 4
  // and must now drop to max(2, 1) = 2, so a remembered maximum may not survive an Add.
  set.Add(4, "/* XPM */ \"1 1 1 1\" \"a c #000000\" \"a\"};");
  EXPECT_EQ(set.Length(), 2);
  EXPECT_EQ(set.GetHeight(), 2);
  EXPECT_EQ(set.Get(4)->GetId(), 4);
  EXPECT_EQ(set.Get(5), nullptr);
  set.Clear();
  EXPECT_EQ(set.Get(3), nullptr);
}

TEST(RGBAImages, PixelsAndConversion) {
  RGBAImage image(2, 3, nullptr);
  EXPECT_EQ(image.CountBytes(), 24);
  // Four bytes per pixel, row by row: pixel (1, 0) of a 2-wide image starts at (0 * 2 + 1) * 4 =
  // 4, in the order red, green, blue, alpha.
  image.SetPixel(1, 0, ColourDesired(0x11, 0x22, 0x33), 128);
  const unsigned char *p = image.Pixels();
  EXPECT_EQ(p[4], 0x11);
  EXPECT_EQ(p[5], 0x22);
  EXPECT_EQ(p[6], 0x33);
  EXPECT_EQ(p[7], 0x80);
  XPM xpm(arrowLines);
  RGBAImage converted(xpm);
  // Opaque pixels get alpha 255, while the transparent one at (1, 0) becomes four zero bytes.
  const unsigned char expected[] = {0xff, 0,    0, 255, 0, 0,    0, 0,   0,    0xff, 0, 255,
                                    0,    0xff, 0, 255, 0, 0xff, 0, 255, 0xff, 0,    0, 255};
  ASSERT_EQ(converted.CountBytes(), 24);
  for (int i = 0; i < 24; i++)
    EXPECT_EQ(converted.Pixels()[i], expected[i]) << i;
  const unsigned char raw[] = {1, 2, 3, 4};
  RGBAImage fromRaw(1, 1, raw);
  EXPECT_EQ(fromRaw.Pixels()[3], 4);
}

TEST(RGBAImages, SetReplacesAndCachesSizes) {
  RGBAImageSet set;
  EXPECT_EQ(set.GetHeight(), 0);
  // The test never deletes these images, so freeing them is left to the set.
  set.Add(7, new RGBAImage(4, 9, nullptr));
  set.Add(8, new RGBAImage(2, 3, nullptr));
  EXPECT_EQ(set.GetHeight(), 9);
  EXPECT_EQ(set.GetWidth(), 4);
  // The replaced image supplied both maxima, so the height must be worked out again: max(1, 3) =
  // 3.
  set.Add(7, new RGBAImage(1, 1, nullptr));
  EXPECT_EQ(set.GetHeight(), 3);
  EXPECT_EQ(set.Get(7)->GetWidth(), 1);
  EXPECT_EQ(set.Get(9), nullptr);
  set.Clear();
  EXPECT_EQ(set.Get(8), nullptr);
}

TEST(KeyMapping, DefaultsAssignmentAndLookUp) {
  KeyMap km;
  EXPECT_EQ(km.Count(), 77);
  EXPECT_EQ(km.Capacity(), 80);
  // Modifiers must match exactly: Ctrl+Z is bound, but adding Shift finds nothing and gives 0. Two
  // keys may share one command, as Ctrl+Z and Alt+Back do with 2176.
  struct Case {
    int key;
    int modifiers;
    unsigned int msg;
  } cases[] = {
      {JARNEL_KEY_DOWN, JARNEL_MOD_NORM, 2300},
      {JARNEL_KEY_DOWN, JARNEL_MOD_SHIFT | JARNEL_MOD_ALT, 2426},
      {'Z', JARNEL_MOD_CTRL, 2176},
      {'Z', JARNEL_MOD_CTRL | JARNEL_MOD_SHIFT, 0},
      {'U', JARNEL_MOD_CTRL | JARNEL_MOD_SHIFT, 2341},
      {JARNEL_KEY_BACK, JARNEL_MOD_ALT, 2176},
      {'Q', JARNEL_MOD_CTRL, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(km.Find(c.key, c.modifiers), c.msg) << c.key << "/" << c.modifiers;
  // Assigning a key and modifier pair that is already present overwrites its command, so the count
  // stays at 77.
  km.AssignCmdKey('Z', JARNEL_MOD_CTRL, 2011);
  EXPECT_EQ(km.Find('Z', JARNEL_MOD_CTRL), 2011u);
  EXPECT_EQ(km.Count(), 77);
  km.AssignCmdKey('Q', JARNEL_MOD_CTRL, 2013);
  EXPECT_EQ(km.Count(), 78);
  EXPECT_EQ(km.Capacity(), 80);
  // With 78 of 80 entries used, two are still free, so this one fits without growth. The next call
  // finds one free and grows to 85.
  km.AssignCmdKey('W', JARNEL_MOD_CTRL, 2014);
  EXPECT_EQ(km.Capacity(), 80);
  km.AssignCmdKey('E', JARNEL_MOD_CTRL, 2015); // fewer than two free entries: grows by 5
  EXPECT_EQ(km.Capacity(), 85);
  // An entry added before the growth must still be found after it.
  EXPECT_EQ(km.Find('W', JARNEL_MOD_CTRL), 2014u);
  // Assigning command 0 makes the lookup give the same result as for an unbound key.
  km.AssignCmdKey('Q', JARNEL_MOD_CTRL, 0);
  EXPECT_EQ(km.Find('Q', JARNEL_MOD_CTRL), 0u);
  km.Clear();
  EXPECT_EQ(km.Find(JARNEL_KEY_DOWN, JARNEL_MOD_NORM), 0u);
  km.AssignCmdKey(JARNEL_KEY_DOWN, JARNEL_MOD_NORM, 2302);
  EXPECT_EQ(km.Find(JARNEL_KEY_DOWN, JARNEL_MOD_NORM), 2302u);
  // Clear drops the capacity as well as the entries: the next assignment starts from nothing and
  // grows by 5, not back to 85.
  EXPECT_EQ(km.Capacity(), 5);
}

} // namespace
