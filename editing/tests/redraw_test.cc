// Redraw, scrolling and cursor changes of the editor, seen through the
// window operations of the headless host.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Platform.h"
#include "editor-host.h"
#include "gtkjarnelenums.h"

namespace {

class RedrawTest : public ::testing::Test {
protected:
  HeadlessEditor ed;
  int lh = 0;
  int left = 0;
  int right = 0;

  void SetUp() override {
    lh = ed.LineHeight();
    left = ed.View().fixedColumnWidth;
    right = 400 - ed.View().rightMarginWidth;
  }
  std::vector<std::string> &Drawn() { return ed.window.calls; }
  void Clear() {
    ed.window.calls.clear();
    ed.calls.clear();
  }
  // The invalidation of the text rows of display lines first..last (top line 0).
  std::string Rows(int first, int last) const {
    return "InvalidateRectangle " +
           RectText(PRectangle(static_cast<XYPOSITION>(left), static_cast<XYPOSITION>(first * lh),
                               static_cast<XYPOSITION>(right), static_cast<XYPOSITION>((last + 1) * lh)));
  }
  bool Called(const std::string &call) const {
    for (const std::string &c : ed.calls)
      if (c == call)
        return true;
    return false;
  }
  void Lines(int count, int width = 3) {
    std::string text;
    for (int i = 0; i < count; i++)
      text += std::string(static_cast<size_t>(width), static_cast<char>('a' + i % 26)) + "\n";
    ed.SetText(text.c_str());
    Clear();
  }
};

TEST_F(RedrawTest, SelectionChangesRepaintTheirRows) {
  Lines(6); // lines start at 0, 4, 8, 12, 16, 20
  // A new anchor repaints every row between the old and the new selection
  // (the message and the selection change each invalidate).
  ed.Send(msgSetSel, 4, 13);
  EXPECT_EQ(Drawn(), std::vector<std::string>(2, Rows(0, 3)));
  EXPECT_EQ(ed.Send(msgGetAnchor), 4);

  // Moving only the caret repaints from the selection's start to the new caret.
  Clear();
  ed.Send(msgSetCurrentPos, 17);
  EXPECT_EQ(Drawn(), std::vector<std::string>{Rows(1, 4)});

  // The same selection again repaints nothing.
  Clear();
  ed.Send(msgSetCurrentPos, 17);
  ed.Send(msgSetAnchor, 4);
  EXPECT_TRUE(Drawn().empty());

  // Collapsing repaints the old selection; selecting everything redraws all.
  Clear();
  ed.Send(msgSetEmptySelection, 9);
  EXPECT_EQ(Drawn(), std::vector<std::string>{Rows(1, 4)});
  Clear();
  ed.Send(msgSelectAll);
  ASSERT_FALSE(Drawn().empty());
  EXPECT_EQ(Drawn().back(), "InvalidateAll");
  EXPECT_TRUE(Called("ClaimSelection"));
}

TEST_F(RedrawTest, InvalidationIsClippedToTheClientArea) {
  Lines(40);
  ed.Scroll(20);
  ASSERT_EQ(ed.TopLine(), 20);
  Clear();
  // Rows above the view are not invalidated at all.
  ed.Send(msgSetEmptySelection, 4);
  EXPECT_TRUE(Drawn().empty());
  // Rows that start in the view and end below it stop at the client bottom.
  ed.Send(msgSetAnchor, 4 * 38);
  ASSERT_EQ(Drawn().size(), 1u);
  EXPECT_EQ(Drawn()[0], "InvalidateRectangle " + RectText(PRectangle(static_cast<XYPOSITION>(left), 0,
                                                                     static_cast<XYPOSITION>(right), 150)));
}

TEST_F(RedrawTest, CaretMovesScrollByPolicy) {
  Lines(100);
  // A jump far below puts the caret line at the bottom of the view.
  ed.Send(msgGotoLine, 50);
  EXPECT_EQ(ed.TopLine(), 41);
  EXPECT_TRUE(Called("SetVerticalScrollPos"));
  EXPECT_EQ(Drawn().back(), "InvalidateAll");

  // One line further scrolls by one line, copying the rest of the view.
  Clear();
  ed.MoveTo(4 * 51);
  EXPECT_EQ(ed.TopLine(), 42);
  EXPECT_TRUE(Called("ScrollText -1"));
  EXPECT_TRUE(Called("SetVerticalScrollPos"));

  // Back up by exactly ten lines still copies; eleven more redraws all.
  Clear();
  ed.MoveTo(4 * 32);
  EXPECT_EQ(ed.TopLine(), 32);
  EXPECT_TRUE(Called("ScrollText 10"));
  Clear();
  ed.MoveTo(4 * 21);
  EXPECT_EQ(ed.TopLine(), 21);
  EXPECT_FALSE(Called("ScrollText 11"));
  EXPECT_NE(std::find(Drawn().begin(), Drawn().end(), "InvalidateAll"), Drawn().end());

  // A caret within the view does not scroll.
  Clear();
  ed.MoveTo(4 * 25);
  EXPECT_EQ(ed.TopLine(), 21);
  EXPECT_FALSE(Called("SetVerticalScrollPos"));

  // Past the end the view stops with the last line at the bottom.
  ed.Scroll(1000);
  EXPECT_EQ(ed.TopLine(), 101 - 10);
  ed.Scroll(-4);
  EXPECT_EQ(ed.TopLine(), 0);
}

TEST_F(RedrawTest, StrictEvenPolicyCentresTheCaret) {
  Lines(100);
  ed.SetCaretPolicyY(GTK_JARNEL_CARET_POLICY_STRICT | GTK_JARNEL_CARET_POLICY_EVEN, 0);
  ed.MoveTo(4 * 30);
  EXPECT_EQ(ed.TopLine(), 30 - 4); // half of the 10 lines less one
  ed.MoveTo(4 * 31);
  EXPECT_EQ(ed.TopLine(), 31 - 4);

  // Slop and strict keep the caret three lines away from either edge.
  ed.SetCaretPolicyY(GTK_JARNEL_CARET_POLICY_SLOP | GTK_JARNEL_CARET_POLICY_STRICT | GTK_JARNEL_CARET_POLICY_EVEN, 3);
  ed.Scroll(50);
  ed.MoveTo(4 * 55);
  EXPECT_EQ(ed.TopLine(), 50);
  ed.MoveTo(4 * 57);
  EXPECT_EQ(ed.TopLine(), 57 - 10 + 1 + 3);
  ed.MoveTo(4 * 52);
  EXPECT_EQ(ed.TopLine(), 52 - 3);
}

TEST_F(RedrawTest, LongLineScrollsSideways) {
  ed.SetText(std::string(300, 'x').c_str());
  Clear();
  ed.MoveTo(200);
  // The caret ends just inside the right edge of the text area.
  const int caretX = left + 200 * 8;
  EXPECT_EQ(ed.XOffset(), caretX - right + 1);
  EXPECT_TRUE(Called("SetHorizontalScrollPos"));
  EXPECT_EQ(Drawn().back(), "InvalidateAll");
  // Back at the start the offset returns to 0.
  ed.MoveTo(0);
  EXPECT_EQ(ed.XOffset(), 0);

  // Wrapped text never scrolls sideways: the line wraps instead.
  ed.SetWrapMode(1);
  ed.MarkForWrapping(0, 1);
  ed.MoveTo(200);
  EXPECT_EQ(ed.XOffset(), 0);
  EXPECT_GT(ed.LineHeightOf(0), 1);
  EXPECT_EQ(ed.WrapPending(), std::make_pair(int{LineLayout::wrapWidthInfinite}, int{LineLayout::wrapWidthInfinite}));
}

TEST_F(RedrawTest, CursorShapes) {
  struct Step {
    bool forced; // sends the forced cursor instead of showing a shape
    int value;
    const char *expected; // the cursor call recorded, or "" for none
  };
  const Step steps[] = {
      {false, Window::cursorHand, "SetCursor 8"},
      {false, Window::cursorHand, ""},             // unchanged: not set again
      {false, Window::cursorHoriz, "SetCursor 2"}, // unknown shapes show the pointer
      {false, Window::cursorText, "SetCursor 1"},
      {true, Window::cursorWait, "SetCursor 4"}, // shown at once
      {false, Window::cursorHand, ""},           // the forced cursor stays
      {false, Window::cursorReverseArrow, ""},
      {true, -1, "SetCursor 1"}, // back to the text cursor
      {false, Window::cursorReverseArrow, "SetCursor 7"},
  };
  for (const Step &step : steps) {
    Clear();
    if (step.forced)
      ed.Send(msgSetCursor, static_cast<unsigned long>(step.value));
    else
      ed.ShowCursor(static_cast<Window::Cursor>(step.value));
    const std::vector<std::string> expected =
        *step.expected ? std::vector<std::string>{step.expected} : std::vector<std::string>{};
    EXPECT_EQ(Drawn(), expected) << (step.forced ? "forced " : "shown ") << step.value;
  }
  ed.Send(msgSetCursor, Window::cursorWait);
  EXPECT_EQ(ed.Send(msgGetCursor), Window::cursorWait);
}

TEST_F(RedrawTest, SelectionMargin) {
  Lines(20);
  // Markers drawn in the text (none of the margins shows them) redraw all.
  ed.MarginRedraw(2, false);
  EXPECT_EQ(Drawn(), std::vector<std::string>{"InvalidateAll"});
  // With a fold margin every marker shows in the margins.
  ed.SetMargin(2, 16, static_cast<int>(0xFE000000));
  left = ed.View().fixedColumnWidth;
  Clear();
  const std::string margin = "InvalidateRectangle 0 ";
  ed.MarginRedraw(-1, false);
  ed.MarginRedraw(2, false);
  ed.MarginRedraw(2, true);
  const std::vector<std::string> expected = {
      margin + "0 " + std::to_string(left) + " 150",
      margin + std::to_string(2 * lh) + " " + std::to_string(left) + " " + std::to_string(3 * lh),
      margin + std::to_string(2 * lh) + " " + std::to_string(left) + " 150",
  };
  EXPECT_EQ(Drawn(), expected);

  // The fold block highlight redraws the margin when the caret reaches it.
  Clear();
  FoldBlockHighlight &highlight = ed.FoldHighlight();
  highlight.enabled = true;
  highlight.redrawAtOrBefore = 3;
  highlight.redrawAtOrAfter = 10;
  ed.Send(msgSetEmptySelection, 4 * 6);
  EXPECT_EQ(Drawn().size(), 1u);
  Clear();
  ed.Send(msgSetEmptySelection, 4 * 12);
  EXPECT_EQ(Drawn().back(), expected[0]);

  // During a paint of part of the text, a margin change abandons the paint.
  Clear();
  ed.SetPainting(false);
  ed.MarginRedraw(1, false);
  EXPECT_TRUE(Drawn().empty());
  EXPECT_TRUE(ed.PaintAbandoned());
}

TEST_F(RedrawTest, CaretShownOnlyWithFocus) {
  Lines(3);
  ed.MoveTo(5);
  EXPECT_FALSE(Called("SetTicking on"));
  ed.SetFocus(true);
  Clear();
  ed.MoveTo(9);
  EXPECT_TRUE(Called("SetTicking on"));
  // The caret's cell is repainted.
  EXPECT_NE(std::find(Drawn().begin(), Drawn().end(), Rows(2, 2)), Drawn().end());
}

TEST_F(RedrawTest, MessagesSentThroughThePlatform) {
  ed.SetText("hello");
  EXPECT_EQ(Platform::SendJarnel(ed.WindowId(), msgGetLength), 5);
  char text[8] = {};
  Platform::SendJarnelPointer(ed.WindowId(), msgGetText, sizeof(text), text);
  EXPECT_STREQ(text, "hello");
  EXPECT_EQ(Platform::SendJarnel(nullptr, msgGetLength), 0);
}

TEST_F(RedrawTest, NoWindowOperationsInstalled) {
  Lines(30);
  Window::SetOperations(nullptr);
  Window none;
  EXPECT_TRUE(none.GetPosition() == PRectangle(0, 0, 1000, 1000));
  EXPECT_EQ(Platform::SendJarnel(ed.WindowId(), msgGetLength), 0);
  // Without a window the view is 1000 pixels high; nothing fails.
  ed.Send(msgGotoLine, 25);
  ed.Send(msgSelectAll);
  ed.Send(msgSetCursor, 4);
  EXPECT_EQ(ed.TopLine(), 0);
  EXPECT_TRUE(Drawn().empty());
}

} // namespace
