// Selection, caret, scrolling, search and target messages sent to a
// headless editor.  The test surface measures 8 pixels a character and 15
// a line; the text starts at x 17 and the view shows 10 lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "editor-host.h"
#include "gtkjarnelenums.h"

namespace {

// Google Test builds a new fixture object for each test, so every test starts with its own editor
// and no text, selection or setting carries over. Tests drive the editor through S and T and read
// results back the same way. Where a message cannot show an effect, they look at the records the
// headless editor keeps, such as ed.calls and ed.window.calls.
class CaretMessageTest : public ::testing::Test {
protected:
  HeadlessEditor ed;

  // The parameters are signed so that a test can write -1 for a position or line. The cast turns a
  // wParam of -1 into the largest unsigned long, while lParam is passed on with its sign.
  long S(unsigned int message, long wParam = 0, long lParam = 0) {
    return ed.Send(message, static_cast<unsigned long>(wParam), lParam);
  }
  // Same as S for messages whose second argument is text. Tests also pass nullptr here to check
  // that a missing text is answered rather than read.
  long T(unsigned int message, long wParam, const char *text) {
    return ed.Send(message, static_cast<unsigned long>(wParam), text);
  }
  long Caret() { return S(GTK_JARNEL_MSG_GETCURRENTPOS); }
  long Anchor() { return S(GTK_JARNEL_MSG_GETANCHOR); }
  // The tests compute positions by hand with one character per line end, so the text passed here
  // uses a bare line feed and the editor is put in the matching mode first.
  void SetLf(const char *text) {
    S(GTK_JARNEL_MSG_SETEOLMODE, GTK_JARNEL_END_OF_LINE_LF);
    ed.SetText(text);
  }
  // Lines "line 00" to "line 29".
  void ThirtyLines() {
    std::string text;
    for (int i = 0; i < 30; i++)
      text += "line " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\n";
    text.pop_back();
    SetLf(text.c_str());
  }
};

// A caret of -1 stands for the document end, while an anchor of -1 takes whatever the caret turned
// out to be. For {-1, -1} the caret becomes 10 and the anchor then follows it to 10. The pair {7,
// 2} shows that a caret before the anchor is kept in that order, not sorted.
TEST_F(CaretMessageTest, SetSelCoversNegativeArguments) {
  struct Case {
    long anchor;
    long caret;
    long anchorAfter;
    long caretAfter;
  };
  const Case cases[] = {
      {-1, -1, 10, 10}, // the document end, empty
      {0, -1, 0, 10},   // everything, caret at the end
      {-1, 4, 4, 4},    // the anchor follows the caret
      {7, 2, 7, 2},
  };
  ed.SetText("0123456789");
  for (const Case &c : cases) {
    // The rows share one editor with no reset between them, which works because SETSEL replaces
    // both ends.
    S(GTK_JARNEL_MSG_SETSEL, c.anchor, c.caret);
    EXPECT_EQ(Anchor(), c.anchorAfter) << c.anchor << " " << c.caret;
    EXPECT_EQ(Caret(), c.caretAfter) << c.anchor << " " << c.caret;
  }
  // SETSEL drops additional selections.
  S(GTK_JARNEL_MSG_SETSELECTION, 1, 1);
  S(GTK_JARNEL_MSG_ADDSELECTION, 5, 6);
  S(GTK_JARNEL_MSG_SETSEL, 2, 3);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONS), 1);
}

// Start and end must stay in order. Setting one past the other drags the other along and leaves an
// empty selection, whereas a value that keeps the order, as with 2 and 9 below, moves one end
// alone.
TEST_F(CaretMessageTest, SelectionStartAndEndCarryTheOtherEnd) {
  ed.SetText("0123456789");
  S(GTK_JARNEL_MSG_SETSEL, 2, 4);
  S(GTK_JARNEL_MSG_SETSELECTIONSTART, 6); // beyond the caret: both move
  EXPECT_EQ(Caret(), 6);
  EXPECT_EQ(Anchor(), 6);
  S(GTK_JARNEL_MSG_SETSEL, 5, 8);
  S(GTK_JARNEL_MSG_SETSELECTIONEND, 3); // before the anchor: both move
  EXPECT_EQ(Caret(), 3);
  EXPECT_EQ(Anchor(), 3);
  S(GTK_JARNEL_MSG_SETSEL, 2, 4);
  S(GTK_JARNEL_MSG_SETSELECTIONEND, 9);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONSTART), 2);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONEND), 9);
  // SETANCHOR leaves the caret at 9, in contrast to GOTOPOS, which brings both ends to 7.
  S(GTK_JARNEL_MSG_SETANCHOR, 0);
  EXPECT_EQ(Anchor(), 0);
  EXPECT_EQ(Caret(), 9);
  S(GTK_JARNEL_MSG_GOTOPOS, 7);
  EXPECT_EQ(Anchor(), 7);
  EXPECT_EQ(Caret(), 7);
}

TEST_F(CaretMessageTest, RectangularSelectionThroughCaretAndAnchorMessages) {
  SetLf("abcdef\nabcdef\nabcdef");
  S(GTK_JARNEL_MSG_SETRECTANGULARSELECTIONANCHOR, 1);
  S(GTK_JARNEL_MSG_SETRECTANGULARSELECTIONCARET, 18); // line 2, column 4
  EXPECT_EQ(S(GTK_JARNEL_MSG_SELECTIONISRECTANGLE), 1);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONMODE), GTK_JARNEL_SELECTION_MODE_RECTANGLE);
  ASSERT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONS), 3);
  EXPECT_EQ(Caret(), 18);
  EXPECT_EQ(Anchor(), 1);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETLINESELSTARTPOSITION, 1), 8);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETLINESELENDPOSITION, 1), 11);

  // The caret of the rectangle moves up a line; the rectangle follows.
  S(GTK_JARNEL_MSG_SETCURRENTPOS, 10); // line 1, column 3
  EXPECT_EQ(S(GTK_JARNEL_MSG_SELECTIONISRECTANGLE), 1);
  EXPECT_EQ(Caret(), 10);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONS), 2);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETLINESELSTARTPOSITION, 0), 1);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETLINESELENDPOSITION, 0), 3);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETLINESELSTARTPOSITION, 2), -1);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONSTART), 1);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONEND), 10);

  // The anchor moves to column 5 of line 2: the rectangle spans lines 1-2.
  S(GTK_JARNEL_MSG_SETANCHOR, 19);
  EXPECT_EQ(Anchor(), 19);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONS), 2);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETLINESELSTARTPOSITION, 2), 17);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETLINESELENDPOSITION, 2), 19);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETLINESELSTARTPOSITION, 0), -1);

  // Virtual space of the rectangle's caret.
  S(GTK_JARNEL_MSG_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, 3);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETRECTANGULARSELECTIONCARETVIRTUALSPACE), 3);
  S(GTK_JARNEL_MSG_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, 2);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE), 2);
}

TEST_F(CaretMessageTest, LineSelectionPositionsOfAStreamSelection) {
  SetLf("abcdef\nabcdef\nabcdef");
  S(GTK_JARNEL_MSG_SETSEL, 0, 10);
  struct Case {
    long line;
    long start;
    long end;
  };
  // Lines the selection does not touch and line numbers outside the document get the same answer,
  // -1. The row with line -1 reaches the editor as a huge unsigned number and must not be taken
  // for a real line.
  const Case cases[] = {{0, 0, 6}, {1, 7, 10}, {2, -1, -1}, {-1, -1, -1}, {3, -1, -1}, {1000, -1, -1}};
  for (const Case &c : cases) {
    EXPECT_EQ(S(GTK_JARNEL_MSG_GETLINESELSTARTPOSITION, c.line), c.start) << c.line;
    EXPECT_EQ(S(GTK_JARNEL_MSG_GETLINESELENDPOSITION, c.line), c.end) << c.line;
  }
}

// Sending the mode already in force switches extending off, so the outcome of SETSELECTIONMODE
// depends on what was sent before and the order of the calls here matters. The message answers
// with the resulting mode, also when it has just stopped extending.
TEST_F(CaretMessageTest, SelectionModeTogglesExtendingAndAnswersTheMode) {
  ed.SetText("0123456789");
  EXPECT_EQ(S(GTK_JARNEL_MSG_SETSELECTIONMODE, GTK_JARNEL_SELECTION_MODE_STREAM), GTK_JARNEL_SELECTION_MODE_STREAM);
  // Moves now extend the selection.
  S(GTK_JARNEL_MSG_CHARRIGHT);
  S(GTK_JARNEL_MSG_CHARRIGHT);
  EXPECT_EQ(Anchor(), 0);
  EXPECT_EQ(Caret(), 2);
  // The same mode again turns extending off: the selection collapses.
  EXPECT_EQ(S(GTK_JARNEL_MSG_SETSELECTIONMODE, GTK_JARNEL_SELECTION_MODE_STREAM), GTK_JARNEL_SELECTION_MODE_STREAM);
  // With extending off, a move to the right from the selection 0 to 2 only drops the selection at
  // its right end. The caret therefore stays at 2 and does not go on to 3.
  S(GTK_JARNEL_MSG_CHARRIGHT);
  EXPECT_EQ(Anchor(), 2);
  EXPECT_EQ(Caret(), 2);

  EXPECT_EQ(S(GTK_JARNEL_MSG_SETSELECTIONMODE, GTK_JARNEL_SELECTION_MODE_RECTANGLE), 1);
  EXPECT_EQ(S(GTK_JARNEL_MSG_SETSELECTIONMODE, GTK_JARNEL_SELECTION_MODE_RECTANGLE), 1);
  EXPECT_EQ(S(GTK_JARNEL_MSG_SETSELECTIONMODE, GTK_JARNEL_SELECTION_MODE_LINES), 2);
  EXPECT_EQ(S(GTK_JARNEL_MSG_SETSELECTIONMODE, GTK_JARNEL_SELECTION_MODE_THIN), 3);
  // A number that is not a known mode is treated as the stream mode.
  EXPECT_EQ(S(GTK_JARNEL_MSG_SETSELECTIONMODE, 77), GTK_JARNEL_SELECTION_MODE_STREAM);
  // CANCEL stops extending.
  S(GTK_JARNEL_MSG_SETSEL, 4, 4);
  S(GTK_JARNEL_MSG_SETSELECTIONMODE, GTK_JARNEL_SELECTION_MODE_STREAM);
  S(GTK_JARNEL_MSG_CANCEL);
  // Had extending still been on, the anchor would have stayed at 4 and only the caret would be at
  // 5.
  S(GTK_JARNEL_MSG_CHARRIGHT);
  EXPECT_EQ(Anchor(), 5);
  EXPECT_EQ(Caret(), 5);
}

TEST_F(CaretMessageTest, MultipleSelectionsByNumber) {
  ed.SetText("0123456789abcdef");
  // SETSELECTION and ADDSELECTION take the caret first and the anchor second, the reverse of
  // SETSEL. The call with 8 and 6 gives range 1 its caret at 8 and its anchor at 6, as checked
  // below.
  S(GTK_JARNEL_MSG_SETSELECTION, 3, 1);
  S(GTK_JARNEL_MSG_ADDSELECTION, 8, 6);
  S(GTK_JARNEL_MSG_ADDSELECTION, 12, 14);
  ASSERT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONS), 3);
  // Ranges are numbered from 0 in the order they were added, and the latest one becomes the main
  // selection.
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETMAINSELECTION), 2);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONNCARET, 1), 8);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONNANCHOR, 1), 6);
  // Start and end are the lower and higher position whichever end holds the caret: range 2 has its
  // caret at 12 and its anchor at 14.
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONNSTART, 2), 12);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONNEND, 2), 14);

  // The new values keep the ranges apart, at 0 to 4, 5 to 9 and 12 to 14, so the count of three
  // still holds at the later check.
  S(GTK_JARNEL_MSG_SETSELECTIONNCARET, 0, 4);
  S(GTK_JARNEL_MSG_SETSELECTIONNANCHOR, 0, 0);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONNCARET, 0), 4);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONNANCHOR, 0), 0);
  S(GTK_JARNEL_MSG_SETSELECTIONNSTART, 1, 5); // the anchor
  S(GTK_JARNEL_MSG_SETSELECTIONNEND, 1, 9);   // the caret
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONNANCHOR, 1), 5);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONNCARET, 1), 9);

  // Rotating makes the next range main; swapping exchanges its ends.
  S(GTK_JARNEL_MSG_ROTATESELECTION);
  // The main selection was number 2, the last one, so rotating wraps round to 0. The swap that
  // follows acts on that range and turns caret 4, anchor 0 into caret 0, anchor 4.
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETMAINSELECTION), 0);
  S(GTK_JARNEL_MSG_SWAPMAINANCHORCARET);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONNCARET, 0), 0);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONNANCHOR, 0), 4);
  S(GTK_JARNEL_MSG_SETMAINSELECTION, 1);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETMAINSELECTION), 1);

  // Numbers past the last range change nothing and answer nothing.
  S(GTK_JARNEL_MSG_SETMAINSELECTION, 3);
  S(GTK_JARNEL_MSG_SETSELECTIONNCARET, 3, 2);
  S(GTK_JARNEL_MSG_SETSELECTIONNSTART, 99, 2);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETMAINSELECTION), 1);
  // A missing range answers -1 for a position but 0 for virtual space, since 0 is a valid position
  // and cannot signal a missing range.
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONNCARET, 3), -1);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONNANCHORVIRTUALSPACE, 3), 0);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONS), 3);

  // Emptying the record first makes sure the InvalidateAll found below was not left there by the
  // earlier selection messages.
  ed.window.calls.clear();
  S(GTK_JARNEL_MSG_CLEARSELECTIONS);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONS), 1);
  EXPECT_EQ(Caret(), 0);
  EXPECT_EQ(Anchor(), 0);
  EXPECT_NE(std::find(ed.window.calls.begin(), ed.window.calls.end(), "InvalidateAll"), ed.window.calls.end());
}

TEST_F(CaretMessageTest, VirtualSpaceOfNumberedSelections) {
  SetLf("ab\ncd");
  // Position 2 is the end of the first line, the place where a caret can stand in virtual space
  // beyond the text.
  S(GTK_JARNEL_MSG_SETSELECTION, 2, 2);
  S(GTK_JARNEL_MSG_SETSELECTIONNCARETVIRTUALSPACE, 0, 3);
  S(GTK_JARNEL_MSG_SETSELECTIONNANCHORVIRTUALSPACE, 0, 1);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONNCARETVIRTUALSPACE, 0), 3);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONNANCHORVIRTUALSPACE, 0), 1);
  S(GTK_JARNEL_MSG_SETSELECTIONNCARETVIRTUALSPACE, 0, -4); // ignored
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONNCARETVIRTUALSPACE, 0), 3);
  // Setting the caret by number clears its virtual space.
  S(GTK_JARNEL_MSG_SETSELECTIONNCARET, 0, 2);
  // The caret was set to 2, where it already was, so the virtual space goes even when the position
  // does not change.
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONNCARETVIRTUALSPACE, 0), 0);
}

TEST_F(CaretMessageTest, CaretSettings) {
  S(GTK_JARNEL_MSG_SETCARETSTICKY, GTK_JARNEL_CARET_STICKY_WHITESPACE);
  S(GTK_JARNEL_MSG_SETCARETSTICKY, 3); // rejected
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETCARETSTICKY), GTK_JARNEL_CARET_STICKY_WHITESPACE);
  // Toggling from the whitespace setting leads to off, not to on. The second toggle then gives on,
  // so the whitespace setting is not part of this cycle.
  S(GTK_JARNEL_MSG_TOGGLECARETSTICKY);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETCARETSTICKY), GTK_JARNEL_CARET_STICKY_OFF);
  S(GTK_JARNEL_MSG_TOGGLECARETSTICKY);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETCARETSTICKY), GTK_JARNEL_CARET_STICKY_ON);

  // Each row pairs a setter with its getter and a value that has to come back unchanged. The
  // setter's message number is printed on failure, as it alone tells which row went wrong.
  struct Case {
    unsigned int set;
    unsigned int get;
    long value;
  };
  const Case cases[] = {
      {GTK_JARNEL_MSG_SETCARETPERIOD, GTK_JARNEL_MSG_GETCARETPERIOD, 250},
      {GTK_JARNEL_MSG_SETOVERTYPE, GTK_JARNEL_MSG_GETOVERTYPE, 1},
      {GTK_JARNEL_MSG_SETADDITIONALCARETSBLINK, GTK_JARNEL_MSG_GETADDITIONALCARETSBLINK, 0},
      {GTK_JARNEL_MSG_SETADDITIONALCARETSVISIBLE, GTK_JARNEL_MSG_GETADDITIONALCARETSVISIBLE, 0},
      {GTK_JARNEL_MSG_SETMULTIPLESELECTION, GTK_JARNEL_MSG_GETMULTIPLESELECTION, 1},
      {GTK_JARNEL_MSG_SETVIRTUALSPACEOPTIONS, GTK_JARNEL_MSG_GETVIRTUALSPACEOPTIONS, 3},
      {GTK_JARNEL_MSG_SETMOUSEDOWNCAPTURES, GTK_JARNEL_MSG_GETMOUSEDOWNCAPTURES, 0},
      {GTK_JARNEL_MSG_SETMOUSEDWELLTIME, GTK_JARNEL_MSG_GETMOUSEDWELLTIME, 400},
      {GTK_JARNEL_MSG_SETSCROLLWIDTHTRACKING, GTK_JARNEL_MSG_GETSCROLLWIDTHTRACKING, 1},
      {GTK_JARNEL_MSG_SETHSCROLLBAR, GTK_JARNEL_MSG_GETHSCROLLBAR, 0},
      {GTK_JARNEL_MSG_SETVSCROLLBAR, GTK_JARNEL_MSG_GETVSCROLLBAR, 0},
      {GTK_JARNEL_MSG_SETFOCUS, GTK_JARNEL_MSG_GETFOCUS, 1},
  };
  for (const Case &c : cases) {
    S(c.set, c.value);
    EXPECT_EQ(S(c.get), c.value) << c.set;
  }
}

TEST_F(CaretMessageTest, ScrollingMessages) {
  ThirtyLines();
  EXPECT_EQ(S(GTK_JARNEL_MSG_LINESONSCREEN), 10);
  S(GTK_JARNEL_MSG_SETFIRSTVISIBLELINE, 5);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETFIRSTVISIBLELINE), 5);
  // LINESCROLL takes columns in wParam and lines in lParam, both relative to the present view: 5 -
  // 3 = 2.
  EXPECT_EQ(S(GTK_JARNEL_MSG_LINESCROLL, 0, -3), 1);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETFIRSTVISIBLELINE), 2);
  // 30 lines less the 10 shown.
  S(GTK_JARNEL_MSG_SETFIRSTVISIBLELINE, 100);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETFIRSTVISIBLELINE), 20);
  S(GTK_JARNEL_MSG_SETENDATLASTLINE, 7); // not a flag: nothing changes
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETENDATLASTLINE), 1);
  S(GTK_JARNEL_MSG_SETENDATLASTLINE, 0);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETENDATLASTLINE), 0);
  S(GTK_JARNEL_MSG_SETFIRSTVISIBLELINE, 100);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETFIRSTVISIBLELINE), 29);
  S(GTK_JARNEL_MSG_SETENDATLASTLINE, 1);

  // Two columns of 8-pixel spaces to the right.
  S(GTK_JARNEL_MSG_SETFIRSTVISIBLELINE, 0);
  EXPECT_EQ(S(GTK_JARNEL_MSG_LINESCROLL, 2, 0), 1);
  // Column scrolling adds to the offset: 2 * 8 = 16, then another 8 makes 24.
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETXOFFSET), 16);
  EXPECT_EQ(S(GTK_JARNEL_MSG_LINESCROLL, 1, 0), 1);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETXOFFSET), 24);
  // Counts far beyond the document stop at its ends.
  EXPECT_EQ(S(GTK_JARNEL_MSG_LINESCROLL, 0, 0x7fffffffL), 1);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETFIRSTVISIBLELINE), 20);
  S(GTK_JARNEL_MSG_LINESCROLL, 0, -0x7fffffffL);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETFIRSTVISIBLELINE), 0);
  S(GTK_JARNEL_MSG_LINESCROLL, -1, 0); // an unsigned count: far right
  // The offset stops at the largest int instead of wrapping to a negative number.
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETXOFFSET), 0x7fffffff);
  S(GTK_JARNEL_MSG_SETXOFFSET, 24);

  // Both records are cleared so that the update flag and the scroll call checked below can only
  // come from the message that follows. The offset was put back to 24 beforehand, so setting 30 is
  // a real change.
  ed.ClearPendingUpdates();
  ed.calls.clear();
  S(GTK_JARNEL_MSG_SETXOFFSET, 30);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETXOFFSET), 30);
  EXPECT_EQ(ed.PendingUpdates() & GTK_JARNEL_UPDATE_H_SCROLL, GTK_JARNEL_UPDATE_H_SCROLL);
  EXPECT_NE(std::find(ed.calls.begin(), ed.calls.end(), "SetHorizontalScrollPos"), ed.calls.end());
  S(GTK_JARNEL_MSG_SETXOFFSET, 0);

  // The caret's line comes into view.
  S(msgSetEmptySelection, ed.Doc()->LineStart(25));
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETFIRSTVISIBLELINE), 0); // no scrolling
  S(GTK_JARNEL_MSG_SCROLLCARET);
  const long top = S(GTK_JARNEL_MSG_GETFIRSTVISIBLELINE);
  EXPECT_LE(top, 25);
  EXPECT_GT(top + 10, 25);

  S(GTK_JARNEL_MSG_SETSCROLLWIDTH, 0); // rejected
  // The refused 0 leaves the width as it was before this test set one.
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSCROLLWIDTH), 2000);
  S(GTK_JARNEL_MSG_SETSCROLLWIDTH, 500);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSCROLLWIDTH), 500);
}

TEST_F(CaretMessageTest, CaretCentredAndPulledIntoTheView) {
  ThirtyLines();
  S(msgSetEmptySelection, ed.Doc()->LineStart(20));
  S(2619); // vertical centre: 20 - 10 / 2
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETFIRSTVISIBLELINE), 15);
  S(msgSetEmptySelection, ed.Doc()->LineStart(2));
  S(2619); // not above the first line
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETFIRSTVISIBLELINE), 0);

  // Caret on line 1 at column 3 with a selection; the view scrolls to line
  // 12: the caret goes to line 12 at its remembered column and the
  // selection collapses.
  S(GTK_JARNEL_MSG_SETSEL, 8, 11);
  S(GTK_JARNEL_MSG_CHOOSECARETX);
  S(GTK_JARNEL_MSG_SETFIRSTVISIBLELINE, 12);
  S(GTK_JARNEL_MSG_MOVECARETINSIDEVIEW);
  EXPECT_EQ(Caret(), 12 * 8 + 3);
  EXPECT_EQ(Anchor(), 12 * 8 + 3);
  // Below the view: the last fully shown line, 0 + 9.
  S(GTK_JARNEL_MSG_SETFIRSTVISIBLELINE, 0);
  S(GTK_JARNEL_MSG_MOVECARETINSIDEVIEW);
  EXPECT_EQ(Caret(), 9 * 8 + 3);
  // Inside the view nothing moves.
  S(GTK_JARNEL_MSG_MOVECARETINSIDEVIEW);
  EXPECT_EQ(Caret(), 9 * 8 + 3);
}

TEST_F(CaretMessageTest, PointsAndPositions) {
  SetLf("abcdef\nabcdef");
  // A position before the text gives 0, not 17, where the text starts.
  EXPECT_EQ(S(GTK_JARNEL_MSG_POINTXFROMPOSITION, 0, -1), 0);
  EXPECT_EQ(S(GTK_JARNEL_MSG_POINTXFROMPOSITION, 0, 9), 17 + 2 * 8);
  EXPECT_EQ(S(GTK_JARNEL_MSG_POINTYFROMPOSITION, 0, 9), 15);
  EXPECT_EQ(S(GTK_JARNEL_MSG_POSITIONFROMPOINT, 17 + 2 * 8 + 1, 20), 9);
  EXPECT_EQ(S(GTK_JARNEL_MSG_POSITIONFROMPOINT, 17 + 2 * 8 + 5, 20), 10); // nearer the next edge
  // At x 38 the point is past the middle of the character. POSITIONFROMPOINT rounds to the nearest
  // gap and gives 10, while this message names the character under the point, 9.
  EXPECT_EQ(S(GTK_JARNEL_MSG_CHARPOSITIONFROMPOINT, 17 + 2 * 8 + 5, 20), 9);
  // The line's text ends at x 17 + 6 * 8 = 65. The close variant answers -1 for a point far beyond
  // it instead of picking the line end.
  EXPECT_EQ(S(GTK_JARNEL_MSG_POSITIONFROMPOINTCLOSE, 17 + 200, 20), -1);
}

// ---- Search and target ----

struct FindRecord {
  // FINDTEXT receives the address of this record, so the order and types of the fields must match
  // what the editor reads. The first two give the range to search, and a cpMin above cpMax
  // searches backwards.
  int cpMin;
  int cpMax;
  const char *text;
  // Filled in by the editor when there is a match, and left alone otherwise.
  int foundMin;
  int foundMax;
};

TEST_F(CaretMessageTest, FindTextWithFlags) {
  // 0         1         2
  // 0123456789012345678901234
  // Hello world, hello World.
  ed.SetText("Hello world, hello World.");
  // foundEnd is not looked at when found is -1. The fourth row starts at 1, inside the first word,
  // so the match there is the one at 13.
  struct Case {
    int flags;
    int cpMin;
    int cpMax;
    const char *text;
    long found;
    int foundEnd;
  };
  const int matchCase = GTK_JARNEL_FIND_OPTION_MATCHCASE;
  const int regex = GTK_JARNEL_FIND_OPTION_REGEXP;
  const Case cases[] = {
      {0, 0, 25, "hello", 0, 5},
      {matchCase, 0, 25, "hello", 13, 18},
      {matchCase, 0, 25, "World", 19, 24},
      {0, 1, 25, "HELLO", 13, 18},
      {0, 25, 0, "hello", 13, 18}, // backwards: the last one
      {GTK_JARNEL_FIND_OPTION_WHOLEWORD, 0, 25, "wor", -1, 0},
      {GTK_JARNEL_FIND_OPTION_WORDSTART, 0, 25, "wor", 6, 9},
      {GTK_JARNEL_FIND_OPTION_WHOLEWORD, 0, 25, "world", 6, 11},
      {regex, 0, 25, "w.r", 6, 9},
      {regex, 0, 25, "l+o", 2, 5}, // the match is longer than the pattern text
      {regex | matchCase, 0, 25, "W[a-z]*", 19, 24},
      {regex, 0, 25, "[0-9]+", -1, 0},
      {regex, 0, 25, "o[", -1, 0}, // not a valid expression
      {0, 0, 10, "hello w", 0, 7},
      {0, 14, 25, "hello", -1, 0}, // outside the range
  };
  for (const Case &c : cases) {
    // 99 lies beyond the 25 characters of the text, so no match could yield it, and finding it
    // afterwards proves that the record was not written.
    FindRecord ft = {c.cpMin, c.cpMax, c.text, 99, 99};
    EXPECT_EQ(S(GTK_JARNEL_MSG_FINDTEXT, c.flags, reinterpret_cast<long>(&ft)), c.found) << c.text;
    if (c.found >= 0) {
      EXPECT_EQ(ft.foundMin, c.found) << c.text;
      EXPECT_EQ(ft.foundMax, c.foundEnd) << c.text;
    } else {
      EXPECT_EQ(ft.foundMin, 99) << c.text; // untouched
      EXPECT_EQ(ft.foundMax, 99) << c.text;
    }
  }
  // The selection is not involved.
  EXPECT_EQ(Caret(), 0);
  EXPECT_EQ(Anchor(), 0);
}

TEST_F(CaretMessageTest, SearchFromTheAnchorSelectsTheMatch) {
  ed.SetText("Hello world, hello World.");
  S(GTK_JARNEL_MSG_SEARCHANCHOR);
  EXPECT_EQ(T(GTK_JARNEL_MSG_SEARCHNEXT, 0, "hello"), 0);
  EXPECT_EQ(Caret(), 0);
  // The match is selected with the caret at its start and the anchor at its end, 0 and 5 here.
  EXPECT_EQ(Anchor(), 5);
  // Without a new anchor the same match is found again.
  EXPECT_EQ(T(GTK_JARNEL_MSG_SEARCHNEXT, 0, "hello"), 0);
  // The anchor becomes the selection start.
  S(GTK_JARNEL_MSG_SETSEL, 3, 1);
  S(GTK_JARNEL_MSG_SEARCHANCHOR);
  // The selection from 3 to 1 starts at 1, which is past the first letter, so the match at 0 is
  // out of reach and the one at 13 is found.
  EXPECT_EQ(T(GTK_JARNEL_MSG_SEARCHNEXT, 0, "hello"), 13);
  EXPECT_EQ(Caret(), 13);
  EXPECT_EQ(Anchor(), 18);
  EXPECT_EQ(T(GTK_JARNEL_MSG_SEARCHNEXT, GTK_JARNEL_FIND_OPTION_MATCHCASE, "Hello"), -1);
  EXPECT_EQ(Caret(), 13); // unchanged by a failed search
  // Backwards from the anchor at 1 there is no whole match.
  EXPECT_EQ(T(GTK_JARNEL_MSG_SEARCHPREV, 0, "hello"), -1);
  S(GTK_JARNEL_MSG_SETSEL, 24, 24);
  S(GTK_JARNEL_MSG_SEARCHANCHOR);
  EXPECT_EQ(T(GTK_JARNEL_MSG_SEARCHPREV, 0, "o"), 20);
  EXPECT_EQ(Caret(), 20);
  EXPECT_EQ(Anchor(), 21);
  // The search still begins at the anchor of 24, not at the match just selected. Going back from
  // there, the nearest match is at 13.
  EXPECT_EQ(T(GTK_JARNEL_MSG_SEARCHPREV, GTK_JARNEL_FIND_OPTION_REGEXP, "h.l"), 13);
  S(GTK_JARNEL_MSG_SETSEL, 0, 0);
  S(GTK_JARNEL_MSG_SEARCHANCHOR);
  // At anchor 0 there is nothing before the search start, even though the text begins with that
  // letter.
  EXPECT_EQ(T(GTK_JARNEL_MSG_SEARCHPREV, 0, "H"), -1);
  EXPECT_EQ(T(GTK_JARNEL_MSG_SEARCHNEXT, 0, nullptr), -1);
}

TEST_F(CaretMessageTest, TargetMessages) {
  ed.SetText("one two three");
  S(GTK_JARNEL_MSG_SETTARGETSTART, 4);
  S(GTK_JARNEL_MSG_SETTARGETEND, 999); // stored as given
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETTARGETSTART), 4);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETTARGETEND), 999);
  S(GTK_JARNEL_MSG_SETSEL, 7, 3);
  S(GTK_JARNEL_MSG_TARGETFROMSELECTION);
  // The selection was made with its caret before its anchor. The target takes the two ends in
  // ascending order, 3 and 7.
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETTARGETSTART), 3);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETTARGETEND), 7);
  S(GTK_JARNEL_MSG_SETSEARCHFLAGS, GTK_JARNEL_FIND_OPTION_MATCHCASE);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSEARCHFLAGS), GTK_JARNEL_FIND_OPTION_MATCHCASE);
}

TEST_F(CaretMessageTest, SearchInTargetMovesTheTargetToTheMatch) {
  ed.SetText("abc ABC abc");
  S(GTK_JARNEL_MSG_SETTARGETSTART, 0);
  S(GTK_JARNEL_MSG_SETTARGETEND, 11);
  S(GTK_JARNEL_MSG_SETSEARCHFLAGS, GTK_JARNEL_FIND_OPTION_MATCHCASE);
  // On success the target shrinks to the match, 4 to 7. A further search therefore needs a new
  // range, which is why the target is set again before the later ones.
  EXPECT_EQ(T(GTK_JARNEL_MSG_SEARCHINTARGET, 3, "ABC"), 4);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETTARGETSTART), 4);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETTARGETEND), 7);
  // Only the given length of the text counts.
  S(GTK_JARNEL_MSG_SETTARGETSTART, 5);
  S(GTK_JARNEL_MSG_SETTARGETEND, 11);
  // Two characters of the text count, so the search is for "ab". Starting at 5, it passes over the
  // upper-case word because matching case is still on, and finds 8 to 10.
  EXPECT_EQ(T(GTK_JARNEL_MSG_SEARCHINTARGET, 2, "abXX"), 8);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETTARGETEND), 10);
  // A failure leaves the target alone.
  EXPECT_EQ(T(GTK_JARNEL_MSG_SEARCHINTARGET, 3, "xyz"), -1);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETTARGETSTART), 8);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETTARGETEND), 10);
  // A start after the end searches backwards.
  S(GTK_JARNEL_MSG_SETTARGETSTART, 11);
  S(GTK_JARNEL_MSG_SETTARGETEND, 0);
  S(GTK_JARNEL_MSG_SETSEARCHFLAGS, 0);
  // From 11 down to 0 the last of the three words is met first. With the flags at 0 the upper-case
  // one would match too, but it lies further back.
  EXPECT_EQ(T(GTK_JARNEL_MSG_SEARCHINTARGET, 3, "abc"), 8);
  EXPECT_EQ(T(GTK_JARNEL_MSG_SEARCHINTARGET, 3, nullptr), -1);
  // The selection is not involved.
  EXPECT_EQ(Caret(), 0);
}

// A regular expression that runs out of steps on a line passes over it to
// a match beyond; when it finds none, the editor's status tells the caller
// that lines were left unsearched.
TEST_F(CaretMessageTest, RunawayRegexSearchInTargetSetsTheStatus) {
  // A back-reference keeps the search within the step bound.
  const std::string runaway = "x" + std::string(20, 'a');
  // The first line has no b, so the search tries the many ways of sharing 20 a's among the starred
  // parts and gives up. The tagged b followed by its back-reference asks for "bb", which "xabb"
  // has and "xacc" has not.
  const char *pattern = "xa*a*a*a*a*a*a*a*a*a*\\(b\\)\\1";
  // The long line takes 21 characters plus a line feed, so the second line starts at 22. A match
  // there leaves the status at OK even though the first line was given up.
  const struct {
    std::string text;
    long found;
    long status;
  } cases[] = {
      {runaway + "\nxabb", 22, GTK_JARNEL_STATUS_OK},
      {runaway + "\nxacc", -1, GTK_JARNEL_STATUS_FAILURE},
  };
  for (const auto &c : cases) {
    ed.SetText(c.text.c_str());
    // The status is reset before every search, so that what is read afterwards belongs to this row
    // alone.
    S(GTK_JARNEL_MSG_SETSTATUS, GTK_JARNEL_STATUS_OK);
    S(GTK_JARNEL_MSG_SETSEARCHFLAGS, GTK_JARNEL_FIND_OPTION_REGEXP | GTK_JARNEL_FIND_OPTION_MATCHCASE);
    S(GTK_JARNEL_MSG_SETTARGETSTART, 0);
    S(GTK_JARNEL_MSG_SETTARGETEND, S(GTK_JARNEL_MSG_GETLENGTH));
    EXPECT_EQ(T(GTK_JARNEL_MSG_SEARCHINTARGET, static_cast<long>(std::strlen(pattern)), pattern), c.found) << c.text;
    EXPECT_EQ(S(GTK_JARNEL_MSG_GETSTATUS), c.status) << c.text;
  }
}

// A pattern anchored at the line start finds the line where the search
// starts when it starts at that line's start, an empty line included.
TEST_F(CaretMessageTest, CaretFindsTheLineTheSearchStartsOn) {
  // Whether the first line counts depends on where the search starts. For "ab\ncd" and "^", a
  // start at 0 matches at 0, but a start at 2 is in the middle of the line, so the next line
  // start, 3, is found. An empty line gives a match of length 0, which differs from finding
  // nothing.
  const struct {
    const char *text;
    const char *pattern;
    long from;
    long found;
    long length;
  } cases[] = {
      {"\nab", "^$", 0, 0, 0},  {"\n", "^$", 0, 0, 0},     {"x\n\nab", "^$", 2, 2, 0},  {"\nab", "^a*", 0, 0, 0},
      {"\nab", "^.*", 0, 0, 0}, {"ab\ncd", "^", 0, 0, 0},  {"ab\n\ncd", "^$", 0, 3, 0}, {"ab\ncd", "^c", 1, 3, 1},
      {"ab\ncd", "^", 2, 3, 0}, {"\n\nab", "^$", 1, 1, 0}, {"x\n\nab", "^a.", 2, 3, 2}, {"ab", "^$", 0, -1, 0},
  };
  for (const auto &c : cases) {
    ed.SetText(c.text);
    S(GTK_JARNEL_MSG_SETSEARCHFLAGS, GTK_JARNEL_FIND_OPTION_REGEXP | GTK_JARNEL_FIND_OPTION_MATCHCASE);
    S(GTK_JARNEL_MSG_SETTARGETSTART, c.from);
    S(GTK_JARNEL_MSG_SETTARGETEND, S(GTK_JARNEL_MSG_GETLENGTH));
    EXPECT_EQ(T(GTK_JARNEL_MSG_SEARCHINTARGET, static_cast<long>(std::strlen(c.pattern)), c.pattern), c.found)
        << c.pattern << " from " << c.from;
    // After a failure the target still holds the range searched, so its length would say nothing
    // about a match.
    if (c.found >= 0) {
      EXPECT_EQ(S(GTK_JARNEL_MSG_GETTARGETEND) - S(GTK_JARNEL_MSG_GETTARGETSTART), c.length) << c.pattern;
    }
  }
}

TEST_F(CaretMessageTest, ReplaceEveryOccurrenceThroughTheTarget) {
  ed.SetText("a-A-ba-a");
  S(GTK_JARNEL_MSG_SETSEARCHFLAGS, 0);
  S(GTK_JARNEL_MSG_SETTARGETSTART, 0);
  S(GTK_JARNEL_MSG_SETTARGETEND, S(GTK_JARNEL_MSG_GETLENGTH));
  int replaced = 0;
  // Case is ignored, so the upper-case letter counts and there are four matches. Each pass
  // searches from the end of the last replacement to the end of the text.
  while (T(GTK_JARNEL_MSG_SEARCHINTARGET, 1, "a") != -1) {
    // A length of -1 takes the text up to its terminating zero. The answer is the length put in.
    const long length = T(GTK_JARNEL_MSG_REPLACETARGET, -1, "xyz");
    EXPECT_EQ(length, 3);
    EXPECT_EQ(S(GTK_JARNEL_MSG_GETTARGETEND) - S(GTK_JARNEL_MSG_GETTARGETSTART), 3);
    S(GTK_JARNEL_MSG_SETTARGETSTART, S(GTK_JARNEL_MSG_GETTARGETEND));
    // Each replacement lengthens the text by two characters, so the end has to be read anew. The
    // first pass turns 8 characters into 10 and the next search covers 3 to 10.
    S(GTK_JARNEL_MSG_SETTARGETEND, S(GTK_JARNEL_MSG_GETLENGTH));
    // This bound ends the test if the search should keep finding matches, which would otherwise
    // loop forever.
    ASSERT_LT(++replaced, 10);
  }
  EXPECT_EQ(replaced, 4);
  EXPECT_EQ(ed.Text(), "xyz-xyz-bxyz-xyz");
  // Each replacement is one undo step.
  S(GTK_JARNEL_MSG_UNDO);
  EXPECT_EQ(ed.Text(), "xyz-xyz-bxyz-a");
}

TEST_F(CaretMessageTest, ReplaceTarget) {
  ed.SetText("one two three");
  S(GTK_JARNEL_MSG_SETSEL, 1, 2);
  // An empty target inserts.
  S(GTK_JARNEL_MSG_SETTARGETSTART, 4);
  S(GTK_JARNEL_MSG_SETTARGETEND, 4);
  // Four characters, "big ", are taken from the longer text and inserted at 4. The target then
  // spans the inserted part, 4 to 8.
  EXPECT_EQ(T(GTK_JARNEL_MSG_REPLACETARGET, 4, "big and more"), 4);
  EXPECT_EQ(ed.Text(), "one big two three");
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETTARGETEND), 8);
  // Replacing the word "two".
  S(GTK_JARNEL_MSG_SETTARGETSTART, 8);
  S(GTK_JARNEL_MSG_SETTARGETEND, 11);
  EXPECT_EQ(T(GTK_JARNEL_MSG_REPLACETARGET, -1, "2"), 1);
  EXPECT_EQ(ed.Text(), "one big 2 three");
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETTARGETSTART), 8);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETTARGETEND), 9);
  // No text, no change.
  EXPECT_EQ(T(GTK_JARNEL_MSG_REPLACETARGET, -1, nullptr), 0);
  EXPECT_EQ(T(GTK_JARNEL_MSG_REPLACETARGETRE, -1, nullptr), 0);
  EXPECT_EQ(ed.Text(), "one big 2 three");
  // The selection is left where it was.
  EXPECT_EQ(Anchor(), 1);
  EXPECT_EQ(Caret(), 2);
  // Without patterns a backslash is plain text.
  S(GTK_JARNEL_MSG_SETTARGETSTART, 0);
  S(GTK_JARNEL_MSG_SETTARGETEND, 3);
  // The two characters go in as they stand. REPLACETARGETRE would read them as a reference to the
  // first tagged part.
  EXPECT_EQ(T(GTK_JARNEL_MSG_REPLACETARGET, -1, "\\1"), 2);
  EXPECT_EQ(ed.Text(), "\\1 big 2 three");
}

TEST_F(CaretMessageTest, ReplaceTargetWithTaggedParts) {
  struct Case {
    int flags;
    const char *pattern;
    const char *replacement;
    const char *result;
    long length;
  };
  const int regex = GTK_JARNEL_FIND_OPTION_REGEXP;
  // Without the POSIX flag a group is written with backslashed brackets, with it the brackets are
  // bare. In the replacement, \\0 stands for the whole match and \\1 and \\2 for the groups.
  const Case cases[] = {
      {regex, "\\([a-z]+\\)=\\([0-9]+\\)", "\\2:\\1", "set 42:width;", 8},
      {regex | GTK_JARNEL_FIND_OPTION_POSIX, "([a-z]+)=([0-9]+)", "<\\0>", "set <width=42>;", 10},
      {regex | GTK_JARNEL_FIND_OPTION_POSIX, "([a-z]+)=", "\\1 is ", "set width is 42;", 9},
  };
  for (const Case &c : cases) {
    ed.SetText("set width=42;");
    S(GTK_JARNEL_MSG_SETSEARCHFLAGS, c.flags);
    S(GTK_JARNEL_MSG_SETTARGETSTART, 4);
    S(GTK_JARNEL_MSG_SETTARGETEND, 13);
    // The search has to come first, as it narrows the target to the match and finds the tagged
    // parts the replacement refers to. Going on without a match would replace the wrong range, so
    // the test stops here.
    ASSERT_EQ(T(GTK_JARNEL_MSG_SEARCHINTARGET, static_cast<long>(std::string(c.pattern).size()), c.pattern), 4)
        << c.pattern;
    const long length = T(GTK_JARNEL_MSG_REPLACETARGETRE, -1, c.replacement);
    EXPECT_EQ(ed.Text(), c.result) << c.pattern;
    // The length counts the text after the references are filled in, not the pattern as typed:
    // "\\2:\\1" becomes "42:width", 8 characters, and the target then ends at 4 + 8 = 12.
    EXPECT_EQ(length, c.length) << c.pattern;
    EXPECT_EQ(S(GTK_JARNEL_MSG_GETTARGETEND), 4 + length) << c.pattern;
  }
}

} // namespace
