// Painting the view and printing pages on the recording test surface.  The
// surface measures 8 pixels a character with ascent 12 and descent 3, so a
// line is 15 pixels high and the text starts right of the 1-pixel left
// margin and the 16-pixel symbol margin, at x 17.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor-host.h"
#include "gtkjarnelenums.h"

namespace {

int Count(const std::vector<ZoqNotification> &notifications, int code) {
  return static_cast<int>(std::count_if(notifications.begin(), notifications.end(),
                                        [code](const ZoqNotification &zn) { return zn.code == code; }));
}

class Paint : public ::testing::Test {
protected:
  HeadlessEditor ed;
  TestSurface surface;

  // Gives the bytes from start on the style.
  void StyleRange(int start, int length, int style) {
    ed.Doc()->StartStyling(start, static_cast<char>(0x1f));
    ed.Doc()->SetStyleFor(length, static_cast<char>(style));
  }
};

TEST_F(Paint, TextRunsAreDrawnInTheirStylesAtTheLaidOutPositions) {
  ed.SetText("ab cd\nxyz");
  ed.Style().EnsureStyle(2);
  ed.Style().styles[1].fore = ColourDesired(0xff, 0, 0);
  ed.Style().styles[2].fore = ColourDesired(0, 0, 0xff);
  ed.Style().styles[2].back = ColourDesired(0xff, 0xff, 0);
  StyleRange(0, 2, 1);
  StyleRange(2, 1, 0);
  StyleRange(3, 2, 2);
  ed.PaintInto(surface);
  // Line 0: "ab" at 17..33, " " at 33..41, "cd" at 41..57, baseline 12;
  // line 1 one line height further down.
  EXPECT_EQ(Starting(surface.draws, "DrawText"),
            (Calls{"DrawTextTransparent 17 0 33 15 12 ab ff0000", "DrawTextTransparent 33 0 41 15 12   000000",
                   "DrawTextTransparent 41 0 57 15 12 cd 0000ff", "DrawTextTransparent 17 15 41 30 27 xyz 000000"}));
  // The backgrounds come before the text: the yellow run, the line end cell
  // and the rest of the row in the default background.
  EXPECT_TRUE(Has(surface.draws, "FillRectangle 41 0 57 15 ffff00"));
  EXPECT_TRUE(Has(surface.draws, "FillRectangle 57 0 65 15 ffffff"));
  EXPECT_TRUE(Has(surface.draws, "FillRectangle 65 0 399 15 ffffff"));
  // Below the last line down to the client bottom.
  EXPECT_TRUE(Has(surface.draws, "FillRectangle 17 30 399 150 ffffff"));
  EXPECT_EQ(Count(ed.notifications, Editor::notifyPainted), 1);
}

TEST_F(Paint, HorizontalScrollShiftsTheText) {
  ed.SetText("abcdef");
  ed.ScrollHorizontally(16);
  ed.PaintInto(surface);
  // The text origin moves 16 pixels left of the margins.
  EXPECT_EQ(Starting(surface.draws, "DrawText"), (Calls{"DrawTextTransparent 1 0 49 15 12 abcdef 000000"}));
}

TEST_F(Paint, SelectionBackgroundAndCaret) {
  struct Case {
    const char *name;
    int anchor;
    int caret;
    Calls expected;
  };
  const Case cases[] = {
      // The selection 1..3 is filled in the selection colour; the line caret
      // at 3 straddles the boundary one pixel to the left.
      {"forward", 1, 3, {"FillRectangle 25 0 41 15 c0c0c0", "FillRectangle 40 0 41 15 000000"}},
      // At the start of the text the caret is not shifted left.
      {"at start", 2, 0, {"FillRectangle 17 0 33 15 c0c0c0", "FillRectangle 17 0 18 15 000000"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessEditor editor;
    editor.SetText("abcd");
    editor.SetCaretOn(true);
    editor.Send(msgSetSel, static_cast<unsigned long>(c.anchor), c.caret);
    TestSurface target;
    editor.PaintInto(target);
    for (const std::string &call : c.expected)
      EXPECT_TRUE(Has(target.draws, call)) << call;
  }
}

TEST_F(Paint, CaretIsHiddenInTheOffPhaseAndBlockCaretCoversItsCharacter) {
  ed.SetText("abcd");
  ed.Send(msgGotoPos, 1);
  ed.SetCaretOn(false);
  ed.PaintInto(surface);
  EXPECT_FALSE(Has(surface.draws, "FillRectangle 24 0 25 15 000000"));

  TestSurface blockSurface;
  ed.SetCaretOn(true);
  ed.Style().caretStyle = GTK_JARNEL_CARET_STYLE_BLOCK;
  ed.PaintInto(blockSurface);
  // The character under the caret is drawn in its background on the caret.
  EXPECT_TRUE(Has(blockSurface.draws, "DrawTextClipped 25 0 33 15 12 b ffffff 000000"));

  // Before the line end a block is one average character wide and empty.
  TestSurface endSurface;
  ed.Send(msgGotoPos, 4);
  ed.PaintInto(endSurface);
  EXPECT_TRUE(Has(endSurface.draws, "FillRectangle 49 0 57 15 000000"));
  EXPECT_TRUE(Starting(endSurface.draws, "DrawTextClipped").empty());
}

TEST_F(Paint, WrappedLineIsDrawnOnSeveralRows) {
  // The text area is 400 - 17 - 1 = 382 pixels: 47 characters of 8.
  std::string text;
  for (int word = 0; word < 12; word++)
    text += "word ";
  ed.SetText(text.c_str());
  ed.Send(GTK_JARNEL_MSG_SETWRAPMODE, GTK_JARNEL_WRAP_WORD);
  ed.PaintInto(surface);
  const Calls texts = Starting(surface.draws, "DrawText");
  ASSERT_GE(texts.size(), 2u);
  // The second row begins at the text's left edge one line lower, with the
  // word that did not fit (9 words of 5 characters fit in 47).
  bool secondRow = false;
  for (const std::string &call : texts)
    if (call.rfind("DrawTextTransparent 17 15 ", 0) == 0)
      secondRow = true;
  EXPECT_TRUE(secondRow);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_WRAPCOUNT, 0), 2);
  EXPECT_EQ(ed.LineHeightOf(0), 2);
}

TEST_F(Paint, MarginsShowNumbersAndMarkers) {
  ed.SetText("a\nb\nc");
  ed.SetMarginType(0, GTK_JARNEL_MARGIN_TYPE_NUMBER, 30);
  ed.SetMargin(1, 16, 1);
  ed.Doc()->AddMark(1, 0);
  ed.PaintInto(surface);
  // The number margin spans 0..30 and its numbers end 3 pixels from its
  // right edge; the text starts at 30 + 16 + 1.
  EXPECT_TRUE(Has(surface.draws, "FillRectangle 0 0 30 150 e0e0e0"));
  EXPECT_TRUE(Has(surface.draws, "DrawTextNoClip 19 0 30 15 12 1 000000 e0e0e0"));
  EXPECT_TRUE(Has(surface.draws, "DrawTextNoClip 19 15 30 30 27 2 000000 e0e0e0"));
  EXPECT_TRUE(Has(surface.draws, "DrawTextNoClip 19 30 30 45 42 3 000000 e0e0e0"));
  // Marker 0 (a circle) only on line 1 (rows 15..30), in the symbol margin
  // 30..46.
  EXPECT_EQ(Starting(surface.draws, "Ellipse"), (Calls{"Ellipse 32 16 44 28 000000 ffffff"}));
  EXPECT_TRUE(Has(surface.draws, "DrawTextTransparent 47 0 55 15 12 a 000000"));
}

TEST_F(Paint, AreaInsideTheMarginsDrawsNoText) {
  ed.SetText("abc");
  ed.PaintInto(surface, PRectangle(0, 0, 10, 150));
  EXPECT_TRUE(Starting(surface.draws, "DrawText").empty());
  EXPECT_EQ(Count(ed.notifications, Editor::notifyPainted), 0);
}

TEST_F(Paint, PendingUpdatesAreReportedBeforeDrawing) {
  ed.SetText("abc");
  ed.Send(msgGotoPos, 2);
  ed.notifications.clear();
  ed.PaintInto(surface);
  const auto update = std::find_if(ed.notifications.begin(), ed.notifications.end(),
                                   [](const ZoqNotification &zn) { return zn.code == Editor::notifyUpdateUI; });
  ASSERT_NE(update, ed.notifications.end());
  EXPECT_NE(update->updateFlags, 0);
  EXPECT_EQ(ed.notifications.back().code, Editor::notifyPainted);
  // Reported once: a second paint has nothing pending.
  ed.notifications.clear();
  TestSurface again;
  ed.PaintInto(again);
  EXPECT_EQ(Count(ed.notifications, Editor::notifyUpdateUI), 0);
}

TEST_F(Paint, StylingOutsideThePaintedRowsAbandonsThePaint) {
  ed.SetText("one\ntwo\nthree");
  ed.Send(GTK_JARNEL_MSG_SETWRAPMODE, GTK_JARNEL_WRAP_WORD);
  TestSurface first;
  ed.PaintInto(first);
  ed.MarkForWrapping(3, 3);
  ed.Doc()->ModifiedAt(0);
  // The host styles the whole text when asked, reaching rows not painted.
  ed.onNotify = [](HeadlessEditor &host, const ZoqNotification &zn) {
    if (zn.code == Editor::notifyStyleNeeded) {
      host.Doc()->StartStyling(0, static_cast<char>(0x1f));
      host.Doc()->SetStyleFor(host.Doc()->Length(), 1);
    }
  };
  ed.notifications.clear();
  ed.PaintInto(surface, PRectangle(0, 0, 400, 15), false);
  EXPECT_TRUE(Starting(surface.draws, "DrawText").empty());
  EXPECT_EQ(Count(ed.notifications, Editor::notifyPainted), 0);
  // Wrapping is asked for again from the top line.
  EXPECT_EQ(ed.WrapPending().first, 0);
}

TEST_F(Paint, BufferedLinesAreCopiedToTheWindowEvenWhenStylesChangeOnUpdate) {
  ed.SetText("ab\ncd");
  ed.Send(msgGotoPos, 1);
  // Changing a style while told of the update drops the line buffer.
  ed.onNotify = [](HeadlessEditor &host, const ZoqNotification &zn) {
    if (zn.code == Editor::notifyUpdateUI)
      host.ProtectStyle(5);
  };
  ed.PaintInto(surface, PRectangle(), true, true);
  // The margins and each row are drawn off-screen and copied in place.
  EXPECT_EQ(Starting(surface.draws, "Copy"),
            (Calls{"Copy 0 0 17 150 from 0,0", "Copy 17 0 399 15 from 17,0", "Copy 17 15 399 30 from 17,0"}));
  EXPECT_TRUE(Starting(surface.draws, "DrawText").empty());
}

TEST_F(Paint, OpaqueCaretLineAndBackgroundMarkerOverrideTheLine) {
  ed.SetText("ab\ncd");
  ed.SetCaretOn(true);
  ed.Style().showCaretLineBackground = true;
  ed.Style().caretLineBackground = ColourDesired(0xff, 0xff, 0);
  ed.Style().markers[3].symbol = LineMarker::symbolBackground;
  ed.Style().markers[3].back = ColourDesired(0, 0xff, 0);
  ed.Doc()->AddMark(1, 3);
  ed.PaintInto(surface);
  // Line 0 holds the caret: its text and the rest of its row are yellow;
  // line 1 carries the background marker.
  EXPECT_TRUE(Has(surface.draws, "FillRectangle 17 0 33 15 ffff00"));
  EXPECT_TRUE(Has(surface.draws, "FillRectangle 41 0 399 15 ffff00"));
  EXPECT_TRUE(Has(surface.draws, "FillRectangle 17 15 33 30 00ff00"));
}

TEST_F(Paint, TranslucentSelectionIsBlendedOverTheText) {
  ed.SetText("abcd");
  ed.Style().selAlpha = 60;
  ed.Send(msgSetSel, 1, 3);
  ed.PaintInto(surface);
  // The text keeps its background, the selection is laid over it.
  EXPECT_TRUE(Has(surface.draws, "FillRectangle 25 0 41 15 ffffff"));
  EXPECT_TRUE(Has(surface.draws, "AlphaRectangle 25 0 41 15 0 c0c0c0 60 c0c0c0 60"));
}

TEST_F(Paint, VisibleWhitespace) {
  struct Case {
    const char *name;
    const char *text;
    int mode;
    Calls dots;
  };
  // A dot is the 1-pixel square at the middle of the space's cell, half a
  // line down.
  const Case cases[] = {
      {"always",
       "  a b",
       GTK_JARNEL_WHITE_SPACE_VISIBLEALWAYS,
       {"FillRectangle 21 7 22 8 000000", "FillRectangle 29 7 30 8 000000", "FillRectangle 45 7 46 8 000000"}},
      {"after indentation", "  a b", GTK_JARNEL_WHITE_SPACE_VISIBLEAFTERINDENT, {"FillRectangle 45 7 46 8 000000"}},
      {"invisible", "  a b", GTK_JARNEL_WHITE_SPACE_INVISIBLE, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessEditor editor;
    editor.SetText(c.text);
    editor.Style().viewWhitespace = c.mode;
    TestSurface target;
    editor.PaintInto(target);
    Calls dots;
    for (const std::string &call : Starting(target.draws, "FillRectangle"))
      if (call.find(" 7 ") != std::string::npos && call.find(" 8 ") != std::string::npos)
        dots.push_back(call);
    EXPECT_EQ(dots, c.dots);
  }
}

TEST_F(Paint, TabShowsAnArrowAndRealGuidesSkipTheLeftEdge) {
  ed.SetText("\t\tx");
  ed.Style().viewWhitespace = GTK_JARNEL_WHITE_SPACE_VISIBLEALWAYS;
  ed.Style().viewIndentationGuides = GTK_JARNEL_INDENT_VIEW_REAL;
  ed.PaintInto(surface);
  // The first tab spans 17..81: its arrow runs in (18, 4, 80, 12) at y 7.
  const Calls arrow = {"MoveTo 20 7", "LineTo 79 7", "LineTo 75 3", "MoveTo 79 7", "LineTo 75 11"};
  EXPECT_NE(std::search(surface.draws.begin(), surface.draws.end(), arrow.begin(), arrow.end()), surface.draws.end());
  // One guide, at the 8-column indent (x 64 of the text), none at 0.
  EXPECT_EQ(Starting(surface.draws, "Copy"), (Calls{"Copy 82 0 83 15 from 0,0"}));
}

TEST_F(Paint, LookForwardGuidesContinueThroughABlankLineInAFold) {
  ed.SetText("if\n\n        body\nend");
  ed.Doc()->SetLevel(0, GTK_JARNEL_FOLD_LEVEL_BASE | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG);
  ed.Doc()->SetLevel(1, (GTK_JARNEL_FOLD_LEVEL_BASE + 1) | GTK_JARNEL_FOLD_LEVEL_WHITEFLAG);
  ed.Doc()->SetLevel(2, GTK_JARNEL_FOLD_LEVEL_BASE + 1);
  ed.Style().viewIndentationGuides = GTK_JARNEL_INDENT_VIEW_LOOKFORWARD;
  ed.Send(msgSetIndent, 4);
  ed.PaintInto(surface);
  // The blank line 1 takes the body's indentation of 8: a guide at column
  // 4 (x 32); the body shows the same one before its text; none at 8.  On
  // the odd line of odd height the dots are read one row lower.
  EXPECT_EQ(Starting(surface.draws, "Copy"), (Calls{"Copy 50 15 51 30 from 0,1", "Copy 50 30 51 45 from 0,0"}));
}

TEST_F(Paint, WrapMarkersAtTheEndAndAtTheStartOfContinuedLines) {
  std::string text;
  for (int word = 0; word < 12; word++)
    text += "word ";
  ed.SetText(text.c_str());
  ed.SetWrapVisual(GTK_JARNEL_WRAP_VISUAL_FLAG_END | GTK_JARNEL_WRAP_VISUAL_FLAG_START, 0);
  ed.Send(GTK_JARNEL_MSG_SETWRAPMODE, GTK_JARNEL_WRAP_WORD);
  ed.PaintInto(surface);
  // The end marker in the last 8 pixels of the first row.
  const Calls endMarker = {"MoveTo 392 10", "LineTo 396 7",  "MoveTo 392 10", "LineTo 396 13",
                           "MoveTo 392 10", "LineTo 398 10", "LineTo 398 4",  "LineTo 391 4"};
  EXPECT_NE(std::search(surface.draws.begin(), surface.draws.end(), endMarker.begin(), endMarker.end()),
            surface.draws.end());
  // Its mirror image at the start of the second row, in the first 8 pixels.
  const Calls startMarker = {"MoveTo 23 25", "LineTo 19 22", "MoveTo 23 25", "LineTo 19 28",
                             "MoveTo 23 25", "LineTo 17 25", "LineTo 17 19", "LineTo 24 19"};
  EXPECT_NE(std::search(surface.draws.begin(), surface.draws.end(), startMarker.begin(), startMarker.end()),
            surface.draws.end());
}

TEST_F(Paint, BoxedAnnotationBelowItsLine) {
  ed.SetText("        x\nnext");
  ed.Style().annotationVisible = GTK_JARNEL_ANNOTATION_VISIBLE_BOXED;
  ed.Doc()->AnnotationSetText(0, "ab\ncdef");
  EXPECT_EQ(ed.LineHeightOf(0), 3);
  ed.PaintInto(surface);
  // Indented 8 spaces (64 pixels) and two spaces wider than "cdef".
  const Calls first = {"DrawTextNoClip 89 15 129 30 27 ab 000000 ffffff",
                       "Pen 000000",
                       "MoveTo 81 15",
                       "LineTo 81 30",
                       "MoveTo 129 15",
                       "LineTo 129 30",
                       "MoveTo 81 15",
                       "LineTo 129 15"};
  const Calls second = {"DrawTextNoClip 89 30 129 45 42 cdef 000000 ffffff",
                        "Pen 000000",
                        "MoveTo 81 30",
                        "LineTo 81 45",
                        "MoveTo 129 30",
                        "LineTo 129 45",
                        "MoveTo 81 44",
                        "LineTo 129 44"};
  EXPECT_NE(std::search(surface.draws.begin(), surface.draws.end(), first.begin(), first.end()), surface.draws.end());
  EXPECT_NE(std::search(surface.draws.begin(), surface.draws.end(), second.begin(), second.end()), surface.draws.end());
  // The next line follows the annotation.
  EXPECT_TRUE(Has(surface.draws, "DrawTextTransparent 17 45 49 60 57 next 000000"));
}

TEST_F(Paint, ControlCharacterShowsItsMnemonic) {
  const char text[] = {'a', 1, 'b', 0};
  ed.SetText(text);
  ed.PaintInto(surface);
  bool blob = false;
  for (const std::string &call : Starting(surface.draws, "DrawTextClipped"))
    if (call.find(" SOH ") != std::string::npos)
      blob = true;
  EXPECT_TRUE(blob);
}

// The page record of printing: native surfaces, print and page rectangles
// and the character range.
struct PageRecord {
  void *hdc;
  void *hdcTarget;
  int rc[4];
  int rcPage[4];
  int cpMin;
  int cpMax;
};

// A print surface that hands what was drawn on it to the sink its native
// context points at when it is destroyed.
class PrintSurface : public TestSurface {
  std::vector<std::string> *sink = nullptr;

public:
  void Init(void *sid, void *) override { sink = static_cast<std::vector<std::string> *>(sid); }
  ~PrintSurface() override {
    if (sink)
      sink->insert(sink->end(), draws.begin(), draws.end());
  }
};

class Printing : public ::testing::Test {
protected:
  HeadlessEditor ed;
  Calls page;
  Calls measuring;

  void SetUp() override {
    Surface::SetAllocator([](int) -> Surface * { return new PrintSurface(); });
    ed.SetText("one\ntwo\nthree\nfour\nfive");
  }
  // Prints from cpMin to the end on a page of the height; answers the
  // start of the next page.
  long Print(bool draw, int cpMin, int height, int width = 400) {
    page.clear();
    PageRecord record = {&page,
                         &measuring,
                         {0, 0, width, height},
                         {0, 0, width, height},
                         cpMin,
                         static_cast<int>(ed.Send(msgGetLength))};
    return ed.Send(GTK_JARNEL_MSG_FORMATRANGE, draw ? 1 : 0, reinterpret_cast<long>(&record));
  }
};

TEST_F(Printing, PageBreakIsTheSameWhenMeasuringAndDrawing) {
  // 40 pixels hold two lines of 15: the next page starts at "three".
  EXPECT_EQ(Print(false, 0, 40), 8);
  EXPECT_TRUE(page.empty());
  EXPECT_EQ(Print(true, 0, 40), 8);
  EXPECT_TRUE(Has(page, "DrawTextTransparent 0 0 24 15 12 one 000000"));
  EXPECT_TRUE(Has(page, "DrawTextTransparent 0 15 24 30 27 two 000000"));
  EXPECT_TRUE(Starting(page, "DrawTextTransparent 0 30").empty());
  // The next page goes on from there; the last one ends at the length.
  EXPECT_EQ(Print(true, 8, 40), 19);
  EXPECT_TRUE(Has(page, "DrawTextTransparent 0 0 40 15 12 three 000000"));
  EXPECT_EQ(Print(true, 19, 40), 23);
}

TEST_F(Printing, PageShorterThanALineDoesNotAdvance) {
  EXPECT_EQ(Print(true, 4, 10), 4);
  EXPECT_TRUE(Starting(page, "DrawText").empty());
  // Without a record or its drawing contexts nothing is printed.
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_FORMATRANGE, 1, 0L), 0);
  PageRecord noContext = {nullptr, &measuring, {0, 0, 400, 40}, {0, 0, 400, 40}, 4, 23};
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_FORMATRANGE, 1, reinterpret_cast<long>(&noContext)), 0);
}

TEST_F(Printing, ColourModes) {
  ed.Style().EnsureStyle(40);
  for (int style : {1, 40}) {
    ed.Style().styles[style].fore = ColourDesired(0xff, 0, 0);
    ed.Style().styles[style].back = ColourDesired(0, 0, 0xff);
  }
  ed.Doc()->StartStyling(0, static_cast<char>(0x3f));
  ed.Doc()->SetStyleFor(3, 1);
  ed.Send(GTK_JARNEL_MSG_SETSTYLEBITS, 6);
  ed.Doc()->StartStyling(4, static_cast<char>(0x3f));
  ed.Doc()->SetStyleFor(3, 40);
  struct Case {
    int mode;
    Calls expected;
  };
  const Case cases[] = {
      {GTK_JARNEL_PRINT_OPTION_NORMAL,
       {"FillRectangle 0 0 24 15 0000ff", "DrawTextTransparent 0 0 24 15 12 one ff0000"}},
      {GTK_JARNEL_PRINT_OPTION_BLACKONWHITE,
       {"FillRectangle 0 0 24 15 ffffff", "DrawTextTransparent 0 0 24 15 12 one 000000",
        "FillRectangle 0 15 24 30 ffffff", "DrawTextTransparent 0 15 24 30 27 two 000000"}},
      {GTK_JARNEL_PRINT_OPTION_COLOURONWHITE,
       {"FillRectangle 0 0 24 15 ffffff", "DrawTextTransparent 0 0 24 15 12 one ff0000",
        "FillRectangle 0 15 24 30 ffffff"}},
      // Styles above the default style keep their background.
      {GTK_JARNEL_PRINT_OPTION_COLOURONWHITEDEFAULTBG,
       {"FillRectangle 0 0 24 15 ffffff", "FillRectangle 0 15 24 30 0000ff"}},
      // Blue (l 85) inverts to (0, 0, 255 * 170 / 85 capped) and red likewise.
      {GTK_JARNEL_PRINT_OPTION_INVERTLIGHT, {"FillRectangle 0 0 24 15 0000ff"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    ed.Send(GTK_JARNEL_MSG_SETPRINTCOLOURMODE, static_cast<unsigned long>(c.mode));
    EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETPRINTCOLOURMODE), c.mode);
    Print(true, 0, 40);
    for (const std::string &call : c.expected)
      EXPECT_TRUE(Has(page, call)) << call;
  }
}

TEST_F(Printing, OnlyTheLastNumberMarginIsWidenedForLineNumbers) {
  ed.SetMarginType(0, GTK_JARNEL_MARGIN_TYPE_NUMBER, 20);
  ed.SetMarginType(2, GTK_JARNEL_MARGIN_TYPE_NUMBER, 10);
  Print(true, 0, 40);
  // Margin 0 keeps 20, margin 2 becomes the width of "99999   " (64), so
  // the text starts at 84; the number "1   " (32 pixels) is right-aligned
  // in the first 64 pixels of the page.
  EXPECT_TRUE(Has(page, "DrawTextTransparent 84 0 108 15 12 one 000000"));
  EXPECT_TRUE(Has(page, "DrawTextNoClip 32 0 64 15 12 1    000000 ffffff"));
  EXPECT_TRUE(Has(page, "DrawTextNoClip 32 15 64 30 27 2    000000 ffffff"));
}

TEST_F(Printing, RangeStartingInsideAWrappedLineStartsAtItsSubLine) {
  ed.SetText("aaaa bbbb cccc");
  ed.Send(GTK_JARNEL_MSG_SETPRINTWRAPMODE, GTK_JARNEL_WRAP_WORD);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETPRINTWRAPMODE), GTK_JARNEL_WRAP_WORD);
  // 48 pixels: "aaaa " and "bbbb " fit 6 characters each.
  EXPECT_EQ(Print(true, 6, 15, 48), 10);
  EXPECT_TRUE(Has(page, "DrawTextTransparent 0 0 40 15 12 bbbb  000000") ||
              Has(page, "DrawTextTransparent 0 0 32 15 12 bbbb 000000"));
  EXPECT_TRUE(Starting(page, "DrawTextTransparent 0 0 40 15 12 aaaa").empty());
  // Without print wrapping the line is cut at the page edge.
  ed.Send(GTK_JARNEL_MSG_SETPRINTWRAPMODE, 2);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETPRINTWRAPMODE), GTK_JARNEL_WRAP_NONE);
  EXPECT_EQ(Print(true, 0, 15, 48), 14);
}

TEST(WrapOnRequest, LinesSplitAtTheTextWidth) {
  HeadlessEditor ed;
  // The text area is 382 pixels wide: 47 characters.
  std::string text;
  for (int word = 0; word < 20; word++)
    text += "word ";
  ed.SetText(text.c_str());
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_WRAPCOUNT, 0), 1);
  ed.SetTarget(0, static_cast<int>(text.size()));
  ed.Send(GTK_JARNEL_MSG_LINESSPLIT, 0);
  const long lines = ed.Send(msgGetLineCount);
  EXPECT_EQ(lines, 3);
  // Two line ends of the document's CR LF mode.
  EXPECT_EQ(ed.Target(true), static_cast<int>(text.size()) + 4);
  for (int line = 0; line < lines; line++)
    EXPECT_LE(ed.Send(msgLineLength, static_cast<unsigned long>(line)), 48);
  // One undo step takes both line ends out.
  ed.Send(msgUndo);
  EXPECT_EQ(ed.Text(), text);
}

TEST(WrapOnRequest, LinesSplitLeavesProtectedTextAlone) {
  HeadlessEditor ed;
  ed.SetText("aaaa bbbb cccc dddd");
  ed.ProtectStyle(0);
  ed.SetTarget(0, 19);
  ed.Send(GTK_JARNEL_MSG_LINESSPLIT, 40);
  EXPECT_EQ(ed.Text(), "aaaa bbbb cccc dddd");
}

TEST(ChangeNotifications, TextChangingInsideFoldedLinesAsksToShowThem) {
  struct Case {
    const char *name;
    bool insert;
    int position;
    const char *text;
    int shownPosition;
    int shownLength;
  };
  const Case cases[] = {
      // A line end inserted inside a line shows the rest of that line.
      {"line end inside a line", true, 1, "x\ny", 1, 3},
      {"line end at a line start", true, 4, "x\ny", 4, 0},
      {"plain text", true, 1, "x", 1, 0},
      {"deletion", false, 5, "12", 5, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessEditor ed;
    ed.SetText("ab\r\ncd\r\nef");
    ed.HideLines(2, 2);
    ed.notifications.clear();
    if (c.insert)
      ed.Doc()->InsertCString(c.position, c.text);
    else
      ed.Doc()->DeleteChars(c.position, 2);
    ASSERT_EQ(Count(ed.notifications, 2011), 1);
    const ZoqNotification &zn = *std::find_if(ed.notifications.begin(), ed.notifications.end(),
                                              [](const ZoqNotification &n) { return n.code == 2011; });
    EXPECT_EQ(zn.position, c.shownPosition);
    EXPECT_EQ(zn.length, c.shownLength);
  }
  // Without folded lines nobody is asked.
  HeadlessEditor open;
  open.SetText("ab\ncd");
  open.notifications.clear();
  open.Doc()->InsertCString(1, "x\n");
  EXPECT_EQ(Count(open.notifications, 2011), 0);
}

TEST(ChangeNotifications, EditsMarkTheContentChangedAndKeepTheTopLine) {
  HeadlessEditor ed;
  std::string text;
  for (int line = 0; line < 40; line++)
    text += "line\n";
  ed.SetText(text.c_str());
  ed.Scroll(10);
  ed.ClearPendingUpdates();
  // Three lines added above the view keep the same text at its top.
  ed.Doc()->InsertCString(0, "a\nb\nc\n");
  EXPECT_EQ(ed.TopLine(), 13);
  EXPECT_NE(ed.PendingUpdates() & GTK_JARNEL_UPDATE_CONTENT, 0);
  // Below the view nothing moves.
  ed.Doc()->InsertCString(ed.Doc()->LineStart(35), "d\n");
  EXPECT_EQ(ed.TopLine(), 13);
}

TEST(InvertedLightColour, Table) {
  struct Case {
    ColourDesired in;
    ColourDesired out;
  };
  const Case cases[] = {
      {ColourDesired(0, 0, 0), ColourDesired(0xff, 0xff, 0xff)},
      {ColourDesired(0xff, 0xff, 0xff), ColourDesired(0, 0, 0)},
      {ColourDesired(128, 128, 128), ColourDesired(127, 127, 127)},
      // l = 50: 150 * 205 / 50 = 615, capped.
      {ColourDesired(150, 0, 0), ColourDesired(255, 0, 0)},
  };
  for (const Case &c : cases)
    EXPECT_EQ(InvertedLight(c.in).AsLong(), c.out.AsLong());
}

} // namespace
