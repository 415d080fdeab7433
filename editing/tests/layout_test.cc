// Styles, view settings, line layouts, the position cache, run breaking and
// line layout with wrapping, measured on the fixed-metrics test surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ContractionState.h"
#include "LayoutLine.h"
#include "PositionCache.h"
#include "ViewStyle.h"
#include "XPM.h"
#include "test-support.h"
#include "test-surface.h"

namespace {

// Shares one surface, style set, position cache and group of settings among the layouts of a test.
// Settings that a test changes stay in force for its later Lay calls.
class Layout : public ::testing::Test {
protected:
  // Runs after the members are constructed but before the test body, and so before the first
  // Refresh that realises fonts on the test surface.
  void SetUp() override { TestSurface::Install(); }

  TestSurface surface;
  ViewStyle vs;
  PositionCache posCache;
  LayoutSettings settings;

  // Lays out line 0 of text; 10-point fonts are 8 pixels a character.
  std::unique_ptr<LineLayout> Lay(Document &doc, int width, int line = 0) {
    // Realises the fonts anew on each call, so a test can change vs and just call Lay again; the
    // layout measures with the realised fonts.
    vs.Refresh(surface);
    // The capacity is the distance to the next line's start, so it includes the line end
    // characters.
    auto ll = std::make_unique<LineLayout>(doc.LineStart(line + 1) - doc.LineStart(line));
    LayoutLine(&doc, line, &surface, vs, ll.get(), width, posCache, settings);
    return ll;
  }

  // Leaves out the start of the first display line, which is 0, so an unwrapped line gives an
  // empty vector.
  static std::vector<int> Starts(const LineLayout &ll) {
    std::vector<int> v;
    for (int i = 1; i < ll.lines; i++)
      v.push_back(ll.LineStart(i));
    return v;
  }
};

void Load(Document &doc, const std::string &text, int codePage = 0) {
  // The code page is in place before the text goes in, and the size comes from the string, so the
  // length does not depend on a terminating zero.
  doc.codePage = codePage;
  doc.InsertString(0, text.data(), static_cast<int>(text.size()));
}

TEST_F(Layout, StylesAndFontRealisation) {
  EXPECT_EQ(vs.fixedColumnWidth, 17);
  EXPECT_EQ(static_cast<unsigned int>(vs.maskInLine), 0xFE000000u);
  EXPECT_STREQ(vs.styles[JARNEL_STYLE_DEFAULT].fontName, "Lucida Console");
  vs.ClearStyles(); // every style requests the default face
  vs.styles[5].italic = true;
  vs.styles[6].extraFontFlag = 1; // not compared: shares the default font
  vs.extraAscent = 2;
  vs.extraDescent = 1;
  vs.Refresh(surface);
  // Default: 8 pixel characters, ascent 12, descent 3.
  EXPECT_EQ(vs.styles[0].ascent, 12u);
  EXPECT_EQ(vs.lineHeight, 12u + 2 + 3 + 1);
  EXPECT_EQ(vs.styles[0].font.GetID(), vs.styles[6].font.GetID());
  // Italic is part of what tells fonts apart, so style 5 needs its own, while style 6 differs only
  // in the flag that is not compared.
  EXPECT_NE(vs.styles[0].font.GetID(), vs.styles[5].font.GetID());
  EXPECT_FLOAT_EQ(vs.spaceWidth, 8);

  // Ten points less twenty would be negative. The zoomed size stops at 200, in hundredths of a
  // point, which the font receives as 2.0.
  vs.zoomLevel = -20;
  vs.Refresh(surface);
  EXPECT_EQ(vs.styles[0].sizeZoomed, 200);
  EXPECT_FLOAT_EQ(static_cast<TestFont *>(vs.styles[0].font.GetID())->size, 2.0f);

  // Set before the styles grow, to show that EnsureStyle keeps existing entries. Asking for style
  // 100 makes room for 128, and new entries take the default style's font name pointer.
  vs.styles[40].back = ColourDesired(1, 2, 3);
  vs.EnsureStyle(100);
  EXPECT_EQ(vs.stylesSize, 128u);
  EXPECT_EQ(vs.styles[100].fontName, vs.styles[JARNEL_STYLE_DEFAULT].fontName);
  EXPECT_EQ(vs.styles[40].back.AsLong(), ColourDesired(1, 2, 3).AsLong());

  Style copy(vs.styles[40]);
  // Copy construction leaves the font name out, so the copy must be given one before it can be
  // used to request a font.
  EXPECT_EQ(copy.fontName, nullptr);
  vs.styles[41].hotspot = true;
  copy = vs.styles[41];
  EXPECT_TRUE(copy.hotspot);
  copy.visible = false;
  // Text that cannot be seen counts as protected, even though nothing else marks it so.
  EXPECT_TRUE(copy.IsProtected());

  ViewStyle print(vs);
  // The copy holds its own string for the font name: the pointers differ while the spelling is the
  // same. EqualTo therefore reports a difference between the two default styles.
  EXPECT_NE(print.styles[JARNEL_STYLE_DEFAULT].fontName, vs.styles[JARNEL_STYLE_DEFAULT].fontName);
  EXPECT_STREQ(print.styles[JARNEL_STYLE_DEFAULT].fontName, "Lucida Console");
  EXPECT_FALSE(print.styles[JARNEL_STYLE_DEFAULT].EqualTo(vs.styles[JARNEL_STYLE_DEFAULT]));
}

TEST(ViewStyleMarkers, DefaultsOfMarkersAndIndicators) {
  ViewStyle vs;
  EXPECT_EQ(vs.largestMarkerHeight, 0);
  for (const LineMarker &m : vs.markers) {
    EXPECT_EQ(m.symbol, LineMarker::symbolCircle);
    EXPECT_EQ(m.fore.AsLong(), 0x000000);
    EXPECT_EQ(m.back.AsLong(), 0xFFFFFF);
    EXPECT_EQ(m.backHighlight.AsLong(), 0x0000FF);
    EXPECT_EQ(m.alpha, 256);
    EXPECT_EQ(m.xpmImage, nullptr);
    EXPECT_EQ(m.rgbaImage, nullptr);
  }
  struct Want {
    int style;
    long fore;
  };
  // The first three indicators have a look of their own; from index 3 up to and including
  // indicatorMax, style and colour are 0.
  const Want want[] = {{1, 0x007F00}, {2, 0xFF0000}, {0, 0x0000FF}};
  for (int i = 0; i <= ViewStyle::indicatorMax; i++) {
    SCOPED_TRACE(i);
    const Indicator &ind = vs.indicators[i];
    EXPECT_EQ(ind.style, i < 3 ? want[i].style : 0);
    EXPECT_EQ(ind.fore.AsLong(), i < 3 ? want[i].fore : 0);
    EXPECT_FALSE(ind.under);
    EXPECT_EQ(ind.fillAlpha, 30);
    EXPECT_EQ(ind.outlineAlpha, 50);
  }
}

TEST(ViewStyleMarkers, LargestMarkerHeightAndPrintCopy) {
  ViewStyle vs;
  // The header line says 2 wide, 5 high, 2 colours and 1 character a pixel, so this image
  // contributes a height of 5.
  const char *xpm = "/* XPM */\nstatic char *x[] = {\n\"2 5 2 1\",\n\"a c #0000FF\",\n\"b c None\",\n"
                    "\"ab\",\n\"aa\",\n\"ba\",\n\"aa\",\n\"ab\"};\n";
  vs.markers[3].SetXPM(xpm);
  EXPECT_EQ(vs.markers[3].symbol, LineMarker::symbolPixmap);
  // Four bytes for each pixel of a 3 by 7 image, 84 in all. The size passed next, 3.9 by 7.2, is
  // cut down to whole pixels, so this buffer is exactly long enough.
  const std::vector<unsigned char> pixels(4 * 3 * 7, 0x80);
  vs.markers[9].SetRGBAImage(Point(3.9f, 7.2f), pixels.data());
  EXPECT_EQ(vs.markers[9].symbol, LineMarker::symbolRGBAImage);
  vs.markers[9].fore = ColourDesired(0x12, 0x34, 0x56);
  vs.markers[9].alpha = 100;
  vs.CalcLargestMarkerHeight();
  EXPECT_EQ(vs.largestMarkerHeight, 7);

  // An image counts only while the marker shows it: switching marker 9 to
  // a plain symbol leaves the pixmap of marker 3 as the tallest.
  vs.markers[9].symbol = 0;
  vs.CalcLargestMarkerHeight();
  EXPECT_EQ(vs.largestMarkerHeight, 5);
  vs.markers[3].symbol = LineMarker::symbolRGBAImage; // no RGBA image on marker 3
  vs.CalcLargestMarkerHeight();
  EXPECT_EQ(vs.largestMarkerHeight, 0);
  // Puts both symbols back to match their images, so that the copy below is made from a source
  // with visible images.
  vs.markers[3].symbol = LineMarker::symbolPixmap;
  vs.markers[9].symbol = LineMarker::symbolRGBAImage;

  vs.indicators[5].style = 7;
  vs.indicators[5].under = true;
  vs.indicators[5].fillAlpha = 200;
  // The print copy has default markers but the same indicators.
  ViewStyle print(vs);
  // Zero even though the source has images 5 and 7 high, since the copy does not take them over.
  EXPECT_EQ(print.largestMarkerHeight, 0);
  for (const LineMarker &m : print.markers) {
    EXPECT_EQ(m.symbol, 0);
    EXPECT_EQ(m.fore.AsLong(), 0);
    EXPECT_EQ(m.alpha, 256);
    EXPECT_EQ(m.xpmImage, nullptr);
    EXPECT_EQ(m.rgbaImage, nullptr);
  }
  EXPECT_EQ(print.indicators[5].style, 7);
  EXPECT_TRUE(print.indicators[5].under);
  EXPECT_EQ(print.indicators[5].fillAlpha, 200);
  EXPECT_EQ(print.indicators[0].style, 1);
  // The source keeps its own images.
  EXPECT_NE(vs.markers[3].xpmImage, nullptr);
  EXPECT_NE(vs.markers[9].rgbaImage, nullptr);
  EXPECT_EQ(vs.markers[9].rgbaImage->GetWidth(), 3);
  EXPECT_EQ(vs.markers[9].alpha, 100);
}

TEST_F(Layout, TabsAndControlCharacters) {
  struct Case {
    const char *name;
    std::string text;
    int codePage;
    // Left edges in pixels, one more than there are characters; the last is the line's full width.
    // In "a\x01b" the blob starts at 8 and takes 24 + 3 = 27, so b starts at 35 and ends at 43. A
    // valid three-byte character has its width on the first byte and the other two repeat 8, while
    // each invalid byte gets a blob of 27.
    std::vector<float> positions;
  } cases[] = {
      {"tab at 0", "\tx", 0, {0, 32, 40}},
      {"tab near stop", "abc\t", 0, {0, 8, 16, 24, 32}},
      {"tab pushed to next stop", std::string("abc\t"), 0, {0, 8, 16, 24, 32}},
      // "SOH" in the 8-pixel control font is 24 wide, plus 3.
      {"control blob",
       "a\x01"
       "b",
       0,
       {0, 8, 35, 43}},
      {"bad utf8 byte", "\xC0", 65001, {0, 27}},
      {"valid utf8", "\xE2\x82\xAC", 65001, {0, 8, 8, 8}},
      {"surrogate bytes", "\xED\xA0\x80", 65001, {0, 27, 54, 81}},
  };
  for (const Case &c : cases) {
    Document doc;
    Load(doc, c.text, c.codePage);
    doc.tabWidth = 4;
    // The surface has to agree with the document on the encoding, or it would measure the bytes of
    // a UTF-8 character one by one.
    surface.SetUnicodeMode(c.codePage == 65001);
    auto ll = Lay(doc, LineLayout::wrapWidthInfinite);
    std::vector<float> got(ll->positions, ll->positions + ll->numCharsInLine + 1);
    EXPECT_EQ(got, c.positions) << c.name;
  }
  // Tabs ending within 2 pixels of a stop go on to the next one.
  vs.styles[JARNEL_STYLE_DEFAULT].size = 375; // 3 pixels a character
  // Copies the small default size to the other styles, including style 0, which the text uses.
  vs.ClearStyles();
  Document doc;
  Load(doc, "abcdefghij\t"); // the tab starts at 30 with stops every 12
  doc.tabWidth = 4;
  auto ll = Lay(doc, LineLayout::wrapWidthInfinite);
  // The tab starts at 30 and the stop at 36 is 6 pixels away, far enough to be used.
  EXPECT_FLOAT_EQ(ll->positions[11], 36);
  Document doc2;
  Load(doc2, "abcdefghi\t"); // starts at 27
  doc2.tabWidth = 4;
  ll = Lay(doc2, LineLayout::wrapWidthInfinite);
  // From 27 the next stop is again 36: nine characters of 3 pixels passed the stop at 24.
  EXPECT_FLOAT_EQ(ll->positions[10], 36);
}

TEST_F(Layout, WrapsAtSeveralWidths) {
  struct Case {
    const char *name;
    std::string text;
    int wrapState;
    int width;
    // Positions where the second and later display lines begin. Nine characters are 72 pixels, and
    // a width of 72 already wraps them, so a line has to be narrower than the width. At 57 seven
    // characters fit (56), and the break falls back to the last word start, 6. A width of 5 is
    // raised to 20, which holds two characters.
    std::vector<int> starts;
  } cases[] = {
      {"fits", "abcd efgh", JARNEL_WRAP_WORD, 100, {}},
      {"exact width wraps", "abcd efgh", JARNEL_WRAP_WORD, 72, {5}},
      {"word break", "abcd efgh", JARNEL_WRAP_WORD, 48, {5}},
      {"long word", "abcdefghij", JARNEL_WRAP_WORD, 48, {5}},
      {"char wrap", "abcd efgh", JARNEL_WRAP_CHAR, 48, {4}},
      {"narrow: minimum 20, one char a line", "abcd", JARNEL_WRAP_WORD, 5, {2}},
      {"break found before the overflowing character", "aa bb cc dd ee ff", JARNEL_WRAP_WORD, 50, {3, 6, 9, 12}},
      {"three lines", "aa bb cc dd ee ff", JARNEL_WRAP_WORD, 57, {6, 12}},
  };
  for (const Case &c : cases) {
    Document doc;
    Load(doc, c.text);
    // Set for each row, because the settings belong to the fixture and would otherwise keep the
    // mode of the row before.
    settings.wrapState = c.wrapState;
    auto ll = Lay(doc, c.width);
    EXPECT_EQ(Starts(*ll), c.starts) << c.name;
    EXPECT_EQ(ll->lines, static_cast<int>(c.starts.size()) + 1) << c.name;
    EXPECT_EQ(ll->validity, LineLayout::llLines) << c.name;
  }
}

TEST_F(Layout, WrapIndentSameMode) {
  settings.wrapState = JARNEL_WRAP_WORD;
  settings.wrapIndentMode = JARNEL_WRAPINDENT_SAME;
  Document doc;
  Load(doc, std::string(8, ' ') + "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk");
  auto ll = Lay(doc, 130);
  // The 8 leading spaces are 64 pixels wide. Of 130 that leaves 66, about 8 characters, so the
  // indent is given up; of 400 it leaves 336, which is 42 characters.
  EXPECT_FLOAT_EQ(ll->wrapIndent, 0); // 64 would leave fewer than 15 characters
  ll = Lay(doc, 400);
  EXPECT_FLOAT_EQ(ll->wrapIndent, 64);
  EXPECT_GT(ll->lines, 1);
}

TEST_F(Layout, InvisibleStyleAndRevalidation) {
  Document doc;
  Load(doc, "abc\nxyz");
  doc.StartStyling(0, 31);
  doc.SetStyleFor(3, 7);
  vs.styles[7].visible = false;
  auto ll = Lay(doc, LineLayout::wrapWidthInfinite);
  for (int i = 0; i <= 3; i++)
    EXPECT_FLOAT_EQ(ll->positions[i], 0);
  // Nothing changed: check-text-and-style keeps the positions.
  ll->Invalidate(LineLayout::llCheckTextAndStyle);
  LayoutLine(&doc, 0, &surface, vs, ll.get(), LineLayout::wrapWidthInfinite, posCache, settings);
  // The check finds text and styles unchanged, and the layout returns to full validity.
  EXPECT_EQ(ll->validity, LineLayout::llLines);
  // A change of text makes it lay out again.
  doc.InsertString(1, "q", 1);
  ll->Invalidate(LineLayout::llCheckTextAndStyle);
  // The layout was made for the 4 bytes of "abc" and its line end. With the inserted letter the
  // line has 5, so it needs more room before it is laid out again.
  ll->Resize(10);
  LayoutLine(&doc, 0, &surface, vs, ll.get(), LineLayout::wrapWidthInfinite, posCache, settings);
  EXPECT_EQ(ll->numCharsInLine, 4);
  // Only the inserted character, in the visible default style, takes room.
  EXPECT_FLOAT_EQ(ll->positions[1], 0);
  // The hidden a adds 0, q adds 8, and the hidden b and c add nothing more.
  EXPECT_FLOAT_EQ(ll->positions[4], 8);
}

TEST_F(Layout, WrapOneLineSetsHeight) {
  settings.wrapState = JARNEL_WRAP_WORD;
  // Here the width comes from the settings and not from an argument as in Lay.
  settings.wrapWidth = 48;
  Document doc;
  Load(doc, "abcd efgh ijkl\nx");
  ContractionState cs;
  // The contraction state must have as many lines as the document; it starts with one, and this
  // adds the second.
  cs.InsertLines(0, 1);
  vs.Refresh(surface);
  LineLayout ll(20);
  EXPECT_TRUE(WrapOneLine(&doc, 0, &surface, vs, &ll, posCache, settings, cs));
  EXPECT_EQ(cs.GetHeight(0), 3);
  EXPECT_EQ(cs.DisplayFromDoc(1), 3);
}

TEST(LineLayoutTest, FindBeforeAndLineStarts) {
  LineLayout ll(4);
  const float pos[] = {0, 8, 16, 24, 32};
  for (int i = 0; i < 5; i++)
    ll.positions[i] = pos[i];
  ll.numCharsInLine = 4;
  // Finds the last position not beyond x: exactly 16 belongs to index 2, and anything less to
  // index 1.
  EXPECT_EQ(ll.FindBefore(16, 0, 4), 2);
  EXPECT_EQ(ll.FindBefore(15.9f, 0, 4), 1);
  EXPECT_EQ(ll.LineStart(0), 0);
  // With a single display line, the start of the line after it is the end of the text, 4.
  EXPECT_EQ(ll.LineStart(1), 4);
  ll.lines = 2;
  ll.SetLineStart(1, 2);
  EXPECT_EQ(ll.LineStart(1), 2);
  // The end position, 4, counts as part of the last display line, so a caret at the end of the
  // text has a line to be drawn on.
  EXPECT_TRUE(ll.InLine(4, 1));
  EXPECT_FALSE(ll.InLine(1, 1));
}

TEST(LineLayoutTest, Braces) {
  LineLayout ll(4);
  ll.numCharsInLine = 4;
  for (int i = 0; i < 5; i++)
    ll.styles[i] = 1;
  const int braces[2] = {11, 13};
  // The braces are document positions in a line that starts at 10, so 11 and 13 become indexes 1
  // and 3. The old styles are kept for the restore, which has to be given the same range and
  // braces.
  ll.SetBracesHighlight(10, 14, braces, 34, 40, false);
  EXPECT_EQ(ll.styles[1], 34);
  EXPECT_EQ(ll.styles[3], 34);
  EXPECT_EQ(ll.xHighlightGuide, 40);
  ll.RestoreBracesHighlight(10, 14, braces, false);
  EXPECT_EQ(ll.styles[1], 1);
  EXPECT_EQ(ll.xHighlightGuide, 0);
}

TEST(LineLayoutCacheTest, SlotsByLevel) {
  LineLayoutCache llc;
  llc.SetLevel(LineLayoutCache::llcPage);
  LineLayout *caret = llc.Retrieve(5, 5, 10, 0, 11, 100);
  EXPECT_TRUE(caret->InCache());
  EXPECT_EQ(llc.Slots(), 16);
  // One slot for the caret line and one for each of the 11 lines on screen make 12; the allocation
  // is rounded up to 16.
  EXPECT_EQ(llc.Length(), 12);
  // A layout has to be given back before the next Retrieve, so each pair in this test is kept
  // together.
  llc.Dispose(caret);
  LineLayout *l25 = llc.Retrieve(25, 5, 10, 0, 11, 100);
  llc.Dispose(l25);
  LineLayout *l36 = llc.Retrieve(36, 5, 10, 0, 11, 100); // same slot: 1 + 36 % 11 = 4
  EXPECT_EQ(l36->LineNumber(), 36);
  llc.Dispose(l36);
  // Same line and slot, but the cached layout has room for 10 characters, so it has to be replaced
  // by a longer one.
  LineLayout *longer = llc.Retrieve(36, 5, 50, 0, 11, 100);
  EXPECT_GE(longer->maxLineLength, 50);
  llc.Dispose(longer);

  llc.SetLevel(LineLayoutCache::llcDocument);
  LineLayout *doc = llc.Retrieve(3, 0, 10, 1, 11, 16);
  EXPECT_EQ(llc.Slots(), 32);
  llc.Dispose(doc);

  LineLayoutCache single;
  single.SetLevel(LineLayoutCache::llcPage);
  LineLayout *uncached = single.Retrieve(7, 1, 10, 0, 0, 100);
  EXPECT_FALSE(uncached->InCache());
  single.Dispose(uncached);
}

TEST_F(Layout, PositionCacheKeepsShortRuns) {
  vs.Refresh(surface);
  Document doc;
  std::vector<XYPOSITION> positions(400);
  const std::string s29(29, 'a');
  posCache.MeasureWidths(&surface, vs, 0, s29.c_str(), 29, positions.data(), &doc);
  const unsigned int h = PositionCacheEntry::Hash(0, s29.c_str(), 29);
  // A run can be stored in either of two entries, found from its hash and from its hash times 37.
  // A clock of 0 marks an entry that was never filled.
  const bool cached =
      posCache.Entry(h % posCache.GetSize()).Clock() != 0 || posCache.Entry((h * 37) % posCache.GetSize()).Clock() != 0;
  EXPECT_TRUE(cached);
  const std::string s301 = std::string(150, 'b') + " " + std::string(150, 'c');
  posCache.MeasureWidths(&surface, vs, 0, s301.c_str(), 301, positions.data(), &doc);
  // Positions are cumulative, so they must go on rising by 8 across the whole run, with no restart
  // at any point where a long run is measured in pieces.
  for (int i = 0; i < 301; i++)
    EXPECT_FLOAT_EQ(positions[i], 8.0f * (i + 1)) << i;
}

TEST_F(Layout, PositionCacheClockWrapsAt60000) {
  vs.Refresh(surface);
  Document doc;
  XYPOSITION positions[8];
  char run[8];
  // Measures a run not seen before, so each call has to store an entry and advance the clock, then
  // returns that entry's stamp. Six digits and the terminating zero fit in the 8 bytes.
  auto fill = [&](int n) {
    std::snprintf(run, sizeof(run), "%06d", n);
    posCache.MeasureWidths(&surface, vs, 0, run, 6, positions, &doc);
    const unsigned int h = PositionCacheEntry::Hash(0, run, 6);
    const PositionCacheEntry &a = posCache.Entry(h % posCache.GetSize());
    const PositionCacheEntry &b = posCache.Entry((h * 37) % posCache.GetSize());
    XYPOSITION check[8];
    // Retrieve succeeds only on the entry that holds this run, which tells which of the two
    // candidates was filled.
    return a.Retrieve(0, run, 6, check) ? a.Clock() : b.Clock();
  };
  unsigned int clock = 0;
  for (int n = 0; n < 59999; n++)
    clock = fill(n);
  // The first run is stamped 2, so the 59999th gets 60000. The next one passes the limit, the
  // count starts over, and it is stamped 2 again.
  EXPECT_EQ(clock, 60000u);
  EXPECT_EQ(fill(59999), 2u);
  EXPECT_EQ(fill(60000), 3u);
}

TEST_F(Layout, AutoLineLayoutGivesLayoutBack) {
  LineLayoutCache llc;
  llc.SetLevel(LineLayoutCache::llcCaret);
  {
    // The inner block ends the holder's life, and its destructor hands the layout back to the
    // cache.
    AutoLineLayout ll(llc, llc.Retrieve(0, 0, 10, 0, 1, 1));
    EXPECT_TRUE(ll->InCache());
  }
  // A second retrieval would assert if the first had not been disposed.
  AutoLineLayout again(llc, llc.Retrieve(0, 0, 10, 0, 1, 1));
  EXPECT_EQ(again->LineNumber(), 0);
}

TEST_F(Layout, BreakFinderRuns) {
  struct Case {
    const char *name;
    std::string text;
    std::vector<std::pair<int, int>> selections;
    // An upper bound for the length of a run, not an exact value; mustBreakAfter likewise lists
    // breaks that have to be there and allows others.
    size_t maxRun;
    std::vector<int> mustBreakAfter;
  } cases[] = {
      {"250 chars one run", std::string(250, 'a'), {}, 250, {}},
      {"650 chars split", std::string(650, 'a'), {}, 100, {}},
      {"selection 5-9", "abcdefghijklmnop", {{5, 9}}, 16, {5, 9}},
      {"tab alone", "ab\tcd", {}, 5, {2, 3}},
  };
  for (const Case &c : cases) {
    Document doc;
    Load(doc, c.text);
    auto ll = Lay(doc, LineLayout::wrapWidthInfinite);
    BreakFinder bf(ll.get(), 0, ll->numCharsInLine, 0, 0, c.selections.empty() ? nullptr : &c.selections, &doc);
    std::vector<int> ends;
    int prev = bf.First();
    size_t longest = 0;
    while (prev < ll->numCharsInLine) {
      const int next = bf.Next();
      // An ASSERT, because a run that does not advance would keep this loop going for ever.
      ASSERT_GT(next, prev) << c.name;
      longest = std::max(longest, static_cast<size_t>(next - prev));
      ends.push_back(next);
      prev = next;
    }
    EXPECT_LE(longest, c.maxRun) << c.name;
    for (int b : c.mustBreakAfter)
      EXPECT_NE(std::find(ends.begin(), ends.end(), b), ends.end()) << c.name << " break " << b;
  }
}

TEST(BadUTFTest, Table) {
  struct Case {
    std::string bytes;
    std::vector<bool> bad;
  } cases[] = {
      {"a", {false}},
      {"\xC0", {true}},
      {"\xE2\x82\xAC", {false, false, false}},
      {"\xED\xA0\x80", {true, true, true}},
      {"\xEF\xBF\xBE", {true, true, true}},
      {"\xF0\x9F\x98\x80", {false, false, false, false}},
      {"\xF0\x8F\x98\x80", {true, true, true, true}},
      {"\xF4\x90\x80\x80", {true, true, true, true}},
      {"\xE2\x82", {true, true}},
      {"\x80", {true}},
  };
  for (const Case &c : cases) {
    // Carries the number of trail bytes still expected from one call to the next, so it starts at
    // 0 for each string and its bytes must be passed in order.
    int trail = 0;
    std::vector<bool> got;
    // Each call sees the rest of the string and its length, so a sequence cut short, such as E2
    // 82, is recognised as bad at its first byte. The table also covers a surrogate (ED A0 80), an
    // overlong form (F0 8F) and a value above U+10FFFF (F4 90).
    for (size_t i = 0; i < c.bytes.size(); i++)
      got.push_back(BadUTF(c.bytes.c_str() + i, static_cast<int>(c.bytes.size() - i), trail));
    EXPECT_EQ(got, c.bad);
  }
  EXPECT_STREQ(ControlCharacterString(1), "SOH");
  EXPECT_STREQ(ControlCharacterString(31), "US");
  // 32 is the space, the first value past the control characters, and gets the fallback name.
  EXPECT_STREQ(ControlCharacterString(32), "BAD");
}

} // namespace
