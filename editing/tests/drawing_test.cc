// Line markers and indicators drawn on the recording test surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Indicator.h"
#include "LineMarker.h"
#include "XPM.h"
#include "editor-host.h"

namespace {

using Calls = std::vector<std::string>;

const ColourDesired red(0xff, 0, 0);
const ColourDesired green(0, 0xff, 0);
const ColourDesired blue(0, 0, 0xff);

// Draws a marker with fore red, back green and highlight blue into a line
// 16 pixels high of a margin 16 pixels wide.
Calls DrawMarker(LineMarker &marker, LineMarker::typeOfFold tFold = LineMarker::undefined, int marginType = 0) {
  TestSurface::Install();
  TestSurface surface;
  Font font;
  font.Create(FontParameters("Mono"));
  marker.fore = red;
  marker.back = green;
  marker.backHighlight = blue;
  PRectangle rcWhole(0, 0, 16, 16);
  marker.Draw(&surface, rcWhole, font, tFold, marginType);
  return surface.draws;
}

TEST(LineMarkerDraw, Symbols) {
  // rc is 16 x 14: minDim 13, dimOn2 6, dimOn4 3, blobSize 5, armSize 4, centre (8, 8).
  struct Case {
    int symbol;
    LineMarker::typeOfFold tFold;
    int marginType;
    Calls expected;
  };
  const Case cases[] = {
      {LineMarker::symbolCircle, LineMarker::undefined, 0, {"Ellipse 2 2 14 14 ff0000 00ff00"}},
      // In a number or text margin the marker keeps to the left.
      {LineMarker::symbolCircle, LineMarker::undefined, LineMarker::marginNumber, {"Ellipse 1 2 13 14 ff0000 00ff00"}},
      {LineMarker::symbolCircle, LineMarker::undefined, LineMarker::marginRText, {"Ellipse 1 2 13 14 ff0000 00ff00"}},
      {LineMarker::symbolRoundRect, LineMarker::undefined, 0, {"RoundedRectangle 1 1 15 15 ff0000 00ff00"}},
      {LineMarker::symbolArrow, LineMarker::undefined, 0, {"Polygon ff0000 00ff00 5,2 5,14 11,8"}},
      {LineMarker::symbolArrowDown, LineMarker::undefined, 0, {"Polygon ff0000 00ff00 2,5 14,5 8,11"}},
      {LineMarker::symbolMinus, LineMarker::undefined, 0, {"Polygon ff0000 00ff00 4,7 12,7 12,9 4,9"}},
      {LineMarker::symbolPlus,
       LineMarker::undefined,
       0,
       {"Polygon ff0000 00ff00 4,7 7,7 7,4 9,4 9,7 12,7 12,9 9,9 9,12 7,12 7,9 4,9"}},
      {LineMarker::symbolSmallRect, LineMarker::undefined, 0, {"RectangleDraw 1 3 15 13 ff0000 00ff00"}},
      {LineMarker::symbolShortArrow,
       LineMarker::undefined,
       0,
       {"Polygon ff0000 00ff00 8,14 14,8 8,2 8,5 5,5 5,11 8,11 8,14"}},
      {LineMarker::symbolEmpty, LineMarker::undefined, 0, {}},
      {LineMarker::symbolBackground, LineMarker::undefined, 0, {}},
      {LineMarker::symbolUnderline, LineMarker::undefined, 0, {}},
      {LineMarker::symbolFullRect, LineMarker::undefined, 0, {"FillRectangle 0 0 16 16 00ff00"}},
      {LineMarker::symbolLeftRect, LineMarker::undefined, 0, {"FillRectangle 0 0 4 16 00ff00"}},
      {LineMarker::symbolPixmap, LineMarker::undefined, 0, {"FillRectangle 0 0 16 16 00ff00"}}, // no image
      {LineMarker::symbolRGBAImage, LineMarker::undefined, 0, {"FillRectangle 0 0 16 16 00ff00"}},
      {77, LineMarker::undefined, 0, {"FillRectangle 0 0 16 16 00ff00"}},
      // Fold lines take the highlight colour in the highlighted block.
      {LineMarker::symbolVLine, LineMarker::undefined, 0, {"Pen 00ff00", "MoveTo 8 0", "LineTo 8 16"}},
      {LineMarker::symbolVLine, LineMarker::body, 0, {"Pen 0000ff", "MoveTo 8 0", "LineTo 8 16"}},
      {LineMarker::symbolVLine, LineMarker::tail, 0, {"Pen 0000ff", "MoveTo 8 0", "LineTo 8 16"}},
      {LineMarker::symbolLCorner, LineMarker::tail, 0, {"Pen 0000ff", "MoveTo 8 0", "LineTo 8 8", "LineTo 15 8"}},
      {LineMarker::symbolTCorner,
       LineMarker::tail,
       0,
       {"Pen 0000ff", "MoveTo 8 8", "LineTo 15 8", "Pen 0000ff", "MoveTo 8 0", "LineTo 8 9", "Pen 00ff00",
        "LineTo 8 16"}},
      {LineMarker::symbolLCornerCurve,
       LineMarker::undefined,
       0,
       {"Pen 00ff00", "MoveTo 8 0", "LineTo 8 5", "LineTo 11 8", "LineTo 15 8"}},
      {LineMarker::symbolBoxPlus,
       LineMarker::head,
       0,
       {"RectangleDraw 3 3 14 14 0000ff ff0000", "FillRectangle 8 5 9 12 0000ff", "FillRectangle 5 8 12 9 0000ff"}},
      {LineMarker::symbolCirclePlus,
       LineMarker::undefined,
       0,
       {"Ellipse 3 3 14 14 00ff00 ff0000", "FillRectangle 8 5 9 12 00ff00", "FillRectangle 5 8 12 9 00ff00"}},
      {LineMarker::symbolBoxMinus,
       LineMarker::undefined,
       0,
       {"RectangleDraw 3 3 14 14 00ff00 ff0000", "FillRectangle 5 8 12 9 00ff00", "Pen 00ff00", "MoveTo 8 13",
        "LineTo 8 16"}},
      // In the body of a highlighted block the box is closed on its right.
      {LineMarker::symbolBoxMinusConnected,
       LineMarker::body,
       0,
       {"RectangleDraw 3 3 14 14 0000ff ff0000", "FillRectangle 5 8 12 9 00ff00", "Pen 0000ff", "MoveTo 8 13",
        "LineTo 8 16", "Pen 0000ff", "MoveTo 8 0", "LineTo 8 3", "Pen 00ff00", "MoveTo 9 13", "LineTo 14 13",
        "Pen 00ff00", "MoveTo 13 13", "LineTo 13 3", "Pen 00ff00", "MoveTo 9 3", "LineTo 14 3"}},
      {LineMarker::symbolCirclePlusConnected,
       LineMarker::headWithTail,
       0,
       {"Pen 0000ff", "MoveTo 8 13", "LineTo 8 16", "Pen 00ff00", "MoveTo 8 0", "LineTo 8 3",
        "Ellipse 3 3 14 14 0000ff ff0000", "FillRectangle 8 5 9 12 0000ff", "FillRectangle 5 8 12 9 0000ff"}},
      {LineMarker::symbolDotDotDot,
       LineMarker::undefined,
       0,
       {"FillRectangle 2 11 4 13 ff0000", "FillRectangle 7 11 9 13 ff0000", "FillRectangle 12 11 14 13 ff0000"}},
      {LineMarker::symbolArrows,
       LineMarker::undefined,
       0,
       {"Pen ff0000", "MoveTo 2 4", "LineTo 6 8", "LineTo 1 13", "MoveTo 6 4", "LineTo 10 8", "LineTo 5 13",
        "MoveTo 10 4", "LineTo 14 8", "LineTo 9 13"}},
      // Character markers centre the byte in the test font, 8 pixels wide.
      {LineMarker::symbolCharacter + 65, LineMarker::undefined, 0, {"DrawTextClipped 4 1 12 15 13 A ff0000 00ff00"}},
  };
  for (const Case &c : cases) {
    LineMarker marker;
    marker.symbol = c.symbol;
    EXPECT_EQ(DrawMarker(marker, c.tFold, c.marginType), c.expected) << "symbol " << c.symbol << " fold " << c.tFold;
  }
}

TEST(LineMarkerDraw, Images) {
  // An RGBA image is centred; defining a pixmap afterwards keeps both and
  // the symbol decides which is drawn.
  LineMarker marker;
  const std::vector<unsigned char> pixels(4 * 4 * 4, 0x80);
  marker.SetRGBAImage(Point(4, 4), pixels.data());
  EXPECT_EQ(DrawMarker(marker), Calls{"DrawRGBAImage 6 6 10 10 4 4"});
  marker.SetXPM("/* XPM */ static char *x[] = {\"2 1 1 1\", \"a c #FF0000\", \"aa\"};");
  ASSERT_NE(marker.rgbaImage, nullptr);
  EXPECT_EQ(marker.symbol, LineMarker::symbolPixmap);
  EXPECT_EQ(DrawMarker(marker), Calls{"FillRectangle 7 7 9 8 ff0000"});
  marker.symbol = LineMarker::symbolRGBAImage;
  EXPECT_EQ(DrawMarker(marker), Calls{"DrawRGBAImage 6 6 10 10 4 4"});

  // A pixmap that fails to parse fills the line with the back colour.
  LineMarker broken;
  broken.SetXPM("/* XPM */ no strings");
  EXPECT_EQ(DrawMarker(broken), Calls{"FillRectangle 0 0 16 16 00ff00"});
}

// Draws an indicator with fore red over rc in a line 16 pixels high.
Calls DrawIndicatorStyle(int style, PRectangle rc) {
  TestSurface surface;
  Indicator indicator;
  indicator.style = style;
  indicator.fore = red;
  indicator.Draw(&surface, rc, PRectangle(0, 0, 100, 16));
  return surface.draws;
}

TEST(IndicatorDraw, Styles) {
  // A range from x 10 to 15 with its baseline at 12: ymid is 13.
  const PRectangle rc(10, 12, 15, 15);
  struct Case {
    int style;
    PRectangle rc;
    Calls expected;
  };
  const Case cases[] = {
      {Indicator::stylePlain, rc, {"MoveTo 10 13", "LineTo 15 13"}},
      {99, rc, {"MoveTo 10 13", "LineTo 15 13"}},
      {Indicator::styleSquiggle, rc, {"MoveTo 10 12", "LineTo 12 14", "LineTo 14 12", "LineTo 15 14"}},
      {Indicator::styleSquiggleLow, rc, {"MoveTo 10 12", "LineTo 12 12", "LineTo 13 13", "LineTo 15 13"}},
      // A last T is drawn when its stem still lies inside the range.
      {Indicator::styleTT,
       PRectangle(10, 12, 25, 15),
       {"MoveTo 10 13", "LineTo 15 13", "MoveTo 12 13", "LineTo 12 15", "MoveTo 16 13", "LineTo 21 13", "MoveTo 18 13",
        "LineTo 18 15", "MoveTo 22 13", "LineTo 25 13", "MoveTo 24 13", "LineTo 24 15"}},
      {Indicator::styleTT,
       PRectangle(10, 12, 22, 15),
       {"MoveTo 10 13", "LineTo 15 13", "MoveTo 12 13", "LineTo 12 15", "MoveTo 16 13", "LineTo 21 13", "MoveTo 18 13",
        "LineTo 18 15", "MoveTo 22 13", "LineTo 22 13"}},
      {Indicator::styleDiagonal,
       PRectangle(10, 12, 16, 15),
       {"MoveTo 10 14", "LineTo 13 11", "MoveTo 14 14", "LineTo 16 12"}},
      {Indicator::styleStrike, rc, {"MoveTo 10 8", "LineTo 15 8"}},
      {Indicator::styleHidden, rc, {}},
      {Indicator::styleBox, rc, {"MoveTo 10 14", "LineTo 15 14", "LineTo 15 1", "LineTo 10 1", "LineTo 10 14"}},
      {Indicator::styleRoundBox, rc, {"AlphaRectangle 10 1 15 16 1 ff0000 30 ff0000 50"}},
      {Indicator::styleStraightBox, rc, {"AlphaRectangle 10 1 15 16 0 ff0000 30 ff0000 50"}},
      {Indicator::styleDash,
       PRectangle(10, 12, 30, 15),
       {"MoveTo 10 13", "LineTo 14 13", "MoveTo 17 13", "LineTo 21 13", "MoveTo 24 13", "LineTo 28 13"}},
      {Indicator::styleDots,
       rc,
       {"FillRectangle 10 13 11 14 ff0000", "FillRectangle 12 13 13 14 ff0000", "FillRectangle 14 13 15 14 ff0000"}},
      // The dotted box image is never wider than 4000 pixels.
      {Indicator::styleDotBox, PRectangle(10, 12, 5010, 15), {"DrawRGBAImage 10 1 4010 16 4000 15"}},
  };
  for (const Case &c : cases) {
    Calls expected = {"Pen ff0000"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(DrawIndicatorStyle(c.style, c.rc), expected) << "style " << c.style;
  }
}

// The indicator ranges of a line found and drawn by the editor.
class IndicatorRangesTest : public ::testing::Test {
protected:
  HeadlessEditor ed;

  void SetUp() override {
    for (Indicator &indicator : ed.Style().indicators) {
      indicator.style = Indicator::stylePlain;
      indicator.fore = red;
    }
  }
  Calls Draw(int line, bool under) {
    TestSurface surface;
    ed.DrawLineIndicators(surface, line, under);
    Calls lines;
    for (const std::string &call : surface.draws)
      if (call.rfind("Pen", 0) != 0)
        lines.push_back(call);
    return lines;
  }
};

TEST_F(IndicatorRangesTest, DecorationsAreCutAtTheLineEnd) {
  ed.SetText("abcdefghij\nklmnop");
  Document *doc = ed.Doc();
  doc->decorations.SetCurrentIndicator(8);
  int position = 8;
  int length = 6; // 8..14 runs onto the second line
  doc->decorations.FillRange(position, 1, length);
  position = 1;
  length = 2;
  doc->decorations.FillRange(position, 1, length);
  // Ranges at baseline 12 + 1; 8 pixels a character.
  EXPECT_EQ(Draw(0, false), (Calls{"MoveTo 8 13", "LineTo 24 13", "MoveTo 64 13", "LineTo 80 13"}));
  EXPECT_EQ(Draw(1, false), (Calls{"MoveTo 0 13", "LineTo 24 13"}));
  // Drawn in one pass only: this indicator is over the text.
  EXPECT_TRUE(Draw(0, true).empty());
  ed.Style().indicators[8].under = true;
  EXPECT_EQ(Draw(1, true), (Calls{"MoveTo 0 13", "LineTo 24 13"}));
  EXPECT_TRUE(Draw(1, false).empty());
}

TEST_F(IndicatorRangesTest, StyleByteIndicators) {
  // With 5 style bits, 0x20, 0x40 and 0x80 are indicators 0, 1 and 2.
  ed.SetText("abcdef");
  ed.Style().indicators[1].fore = blue;
  ed.Style().indicators[1].style = Indicator::styleStrike;
  const char styles[] = {0, 0x20, 0x20 | 0x40, 0x40, 0, 0x20};
  ed.Send(msgStartStyling, 0, 0xff);
  ed.Send(msgSetStylingEx, 6, styles);
  EXPECT_EQ(Draw(0, false),
            (Calls{"MoveTo 8 13", "LineTo 24 13", "MoveTo 40 13", "LineTo 48 13", "MoveTo 16 8", "LineTo 32 8"}));
  EXPECT_TRUE(Draw(0, true).empty());
}

TEST_F(IndicatorRangesTest, BraceIndicators) {
  ed.SetText("(a)\n(b");
  ViewStyle &vs = ed.Style();
  vs.braceHighlightIndicatorSet = true;
  vs.braceHighlightIndicator = 9;
  vs.braceBadLightIndicatorSet = true;
  vs.braceBadLightIndicator = 10;
  vs.indicators[10].style = Indicator::styleStrike;
  ed.SetBraces(0, 2, 34);
  EXPECT_EQ(Draw(0, false), (Calls{"MoveTo 0 13", "LineTo 8 13", "MoveTo 16 13", "LineTo 24 13"}));
  // Only braces inside the line are drawn.
  EXPECT_TRUE(Draw(1, false).empty());
  ed.SetBraces(4, -1, 35);
  EXPECT_EQ(Draw(1, false), (Calls{"MoveTo 0 8", "LineTo 8 8"}));
  // Without the indicator flag the braces are left to their styles.
  vs.braceBadLightIndicatorSet = false;
  EXPECT_TRUE(Draw(1, false).empty());
}

} // namespace
