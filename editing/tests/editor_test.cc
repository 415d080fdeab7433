// The editor driven by message number through a headless host.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "CaseFolder.h"
#include "CaseMapping.h"
#include "editor-host.h"
#include "gtkjarnelenums.h"

namespace {

// Each test gets a new fixture and so a new editor. That editor starts with CRLF line ends, so
// tests that count positions across lines call Lf before anything inserts a line end.
class EditorTest : public ::testing::Test {
protected:
  HeadlessEditor ed;

  void Lf() { ed.Send(msgSetEOLMode, GTK_JARNEL_END_OF_LINE_LF); }
  long Caret() { return ed.Send(msgGetCurrentPos); }
  long Anchor() { return ed.Send(msgGetAnchor); }
  void UndoAll() { ed.Send(msgUndo); }
};

TEST_F(EditorTest, FreshEditorHasOneEmptyDocument) {
  EXPECT_EQ(ed.Send(msgGetLength), 0);
  EXPECT_EQ(ed.Send(msgGetLineCount), 1);
  EXPECT_EQ(Caret(), 0);
  EXPECT_EQ(Anchor(), 0);
  EXPECT_EQ(ed.Send(msgGetCodePage), ed.Doc()->CodePage());
  ASSERT_FALSE(ed.calls.empty());
  // Index 0 also shows that nothing was recorded ahead of it.
  EXPECT_EQ(ed.calls[0], "Initialise");
}

TEST_F(EditorTest, UnknownMessagesReachDefWndProc) {
  for (unsigned int message : {2100u, 2184u, 2400u, 5000u, 100u}) {
    ed.calls.clear();
    EXPECT_EQ(ed.Send(message), 0);
    // Exactly one record means that the message had no other recorded effect before it fell
    // through.
    ASSERT_EQ(ed.calls.size(), 1u);
    EXPECT_EQ(ed.calls[0], "DefWndProc " + std::to_string(message));
  }
}

TEST_F(EditorTest, TextInsertionAndReplacement) {
  // wParam is the byte count of the text, not a position.
  ed.Send(msgAddText, 5, "hello");
  EXPECT_EQ(Caret(), 5);
  // Inserting 3 bytes at 0 pushes the caret from 5 to 8.
  ed.Send(msgInsertText, 0, ">> ");
  EXPECT_EQ(ed.Text(), ">> hello");
  EXPECT_EQ(Caret(), 8); // the caret was after the insertion point
  // Position -1 stands for the caret. The text goes in at 8 and the caret stays in front of it.
  ed.Send(msgInsertText, static_cast<unsigned long>(-1), "!");
  EXPECT_EQ(ed.Text(), ">> hello!");
  EXPECT_EQ(Caret(), 8);
  ed.Send(msgSetSel, 3, 8);
  // Replaces 3..8, "hello", with five bytes, so the caret lands at 3 + 5 = 8.
  ed.Send(msgReplaceSel, 0, "world");
  EXPECT_EQ(ed.Text(), ">> world!");
  EXPECT_EQ(Caret(), 8);
  ed.Send(msgAppendText, 2, "??");
  EXPECT_EQ(ed.Text(), ">> world!??");
  EXPECT_EQ(Caret(), 8);
  // Null texts change nothing.
  ed.Send(msgAddText, 3, 0L);
  // The third argument is 0L to select the numeric overload of Send; a plain 0 would not compile.
  ed.Send(msgReplaceSel, 0, 0L);
  EXPECT_EQ(ed.Send(msgSetText, 0, 0L), 0);
  EXPECT_EQ(ed.Text(), ">> world!??");
}

TEST_F(EditorTest, TextRetrieval) {
  Lf();
  ed.SetText("one\ntwo\nthree");
  EXPECT_EQ(ed.Send(msgGetCharAt, 4), 't');
  EXPECT_EQ(ed.Send(msgGetCharAt, 100), 0);
  // Without a buffer the answer is the size needed: 13 bytes of text and a terminator.
  EXPECT_EQ(ed.Send(msgGetText), 14);
  char small[5];
  // A buffer of 5 holds 4 bytes and the terminator, and the result counts only the 4.
  EXPECT_EQ(ed.Send(msgGetText, 5, reinterpret_cast<long>(small)), 4);
  EXPECT_STREQ(small, "one\n");
  char line[10] = {};
  EXPECT_EQ(ed.Send(msgGetLine, 1), 4);
  EXPECT_EQ(ed.Send(msgGetLine, 1, reinterpret_cast<long>(line)), 4);
  // msgGetLine reports the length with the line end; the string is built from that length instead
  // of relying on a terminator.
  EXPECT_EQ(std::string(line, 4), "two\n");
  ed.Send(msgGotoPos, 6);
  // Position 6 is on "two\n": 4 bytes plus room for the terminator. With a buffer of 3, only "tw"
  // fits.
  EXPECT_EQ(ed.Send(msgGetCurLine), 5);
  char cur[3];
  EXPECT_EQ(ed.Send(msgGetCurLine, 3, reinterpret_cast<long>(cur)), 2);
  EXPECT_STREQ(cur, "tw");
  // Matches the layout that the message reads through lParam: two positions, then the output
  // pointer. An end of -1 means the end of the document, so 8..13 gives "three".
  struct {
    int cpMin;
    int cpMax;
    char *text;
  } range{8, -1, nullptr};
  char out[20];
  range.text = out;
  EXPECT_EQ(ed.Send(msgGetTextRange, 0, reinterpret_cast<long>(&range)), 5);
  EXPECT_STREQ(out, "three");
  ed.Send(msgSetSel, 0, 3);
  EXPECT_EQ(ed.Send(msgGetSelText), 3);
  EXPECT_EQ(ed.Send(msgGetSelText, 0, reinterpret_cast<long>(out)), 3);
  EXPECT_STREQ(out, "one");
  ed.Send(msgGotoPos, 0);
  // With nothing selected the size query answers 1, while the call with a buffer answers 0 and
  // writes just the terminator. For "one" both answers were 3.
  EXPECT_EQ(ed.Send(msgGetSelText), 1);
  EXPECT_EQ(ed.Send(msgGetSelText, 0, reinterpret_cast<long>(out)), 0);
  EXPECT_STREQ(out, "");
}

TEST_F(EditorTest, LineQueries) {
  Lf();
  ed.SetText("ab\n\tcd\nlast");
  EXPECT_EQ(ed.Send(msgGetLineCount), 3);
  EXPECT_EQ(ed.Send(msgLineLength, 1), 4);
  EXPECT_EQ(ed.Send(msgLineLength, 2), 4);
  EXPECT_EQ(ed.Send(msgLineLength, 3), 0);
  EXPECT_EQ(ed.Send(msgLineFromPosition, static_cast<unsigned long>(-4)), 0);
  EXPECT_EQ(ed.Send(msgLineFromPosition, 5), 1);
  EXPECT_EQ(ed.Send(msgPositionFromLine, 1), 3);
  EXPECT_EQ(ed.Send(msgPositionFromLine, 9), -1);
  EXPECT_EQ(ed.Send(msgGetLineEndPosition, 1), 6);
  EXPECT_EQ(ed.Send(msgGetLineIndentation, 1), 8);
  EXPECT_EQ(ed.Send(msgGetLineIndentPosition, 1), 4);
  // The tab fills columns 0 to 7, so position 4 is at column 8 and position 5 at column 9.
  // msgFindColumn goes back from column 9 to position 5.
  EXPECT_EQ(ed.Send(msgGetColumn, 5), 9);
  EXPECT_EQ(ed.Send(msgFindColumn, 1, 9), 5);
  // Tabs are switched off first, so the new indentation of 2 replaces the tab with two spaces.
  ed.Send(msgSetUseTabs, 0);
  ed.Send(msgSetLineIndentation, 1, 2);
  EXPECT_EQ(ed.Text(), "ab\n  cd\nlast");
}

TEST_F(EditorTest, IndentSettings) {
  ed.Send(msgSetTabWidth, 4);
  EXPECT_EQ(ed.Send(msgGetTabWidth), 4);
  // Until an indent is set, the indent size follows the tab width.
  EXPECT_EQ(ed.Doc()->indentSize, 4);
  ed.Send(msgSetIndent, 2);
  EXPECT_EQ(ed.Send(msgGetIndent), 2);
  ed.Send(msgSetTabWidth, 0); // ignored
  EXPECT_EQ(ed.Send(msgGetTabWidth), 4);
  ed.Send(msgSetTabWidth, 6);
  // An explicit indent of 2 is no longer affected by the tab width.
  EXPECT_EQ(ed.Doc()->indentSize, 2);
  // Zero removes the explicit indent, so the size follows the current tab width of 6 again.
  ed.Send(msgSetIndent, 0);
  EXPECT_EQ(ed.Doc()->indentSize, 6);
}

TEST_F(EditorTest, UndoGroupsAndRedo) {
  ed.Send(msgAddText, 3, "abc");
  // Everything up to msgEndUndoAction forms one step, including the two bytes of the line end. The
  // earlier "abc" stays outside it.
  ed.Send(msgBeginUndoAction);
  ed.Send(msgAddText, 1, "d");
  ed.Send(msgNewLine);
  ed.Send(msgAddText, 1, "e");
  ed.Send(msgEndUndoAction);
  EXPECT_EQ(ed.Text(), "abcd\r\ne");
  EXPECT_EQ(ed.Send(msgCanUndo), 1);
  ed.Send(msgUndo);
  EXPECT_EQ(ed.Text(), "abc");
  EXPECT_EQ(Caret(), 3);
  EXPECT_EQ(ed.Send(msgCanRedo), 1);
  ed.Send(msgRedo);
  EXPECT_EQ(ed.Text(), "abcd\r\ne");
  ed.Send(msgSetReadOnly, 1);
  // The history still exists, but a read-only document reports that it cannot be undone.
  EXPECT_EQ(ed.Send(msgCanUndo), 0);
  ed.Send(msgSetReadOnly, 0);
  ed.Send(msgEmptyUndoBuffer);
  EXPECT_EQ(ed.Send(msgCanUndo), 0);
}

TEST_F(EditorTest, SavePointAndModify) {
  ed.Send(msgAddText, 1, "x");
  EXPECT_EQ(ed.Send(msgGetModify), 1);
  ed.Send(msgSetSavePoint);
  EXPECT_EQ(ed.Send(msgGetModify), 0);
  bool reached = false;
  // The list is not cleared first, so this scans everything reported since the editor was created.
  for (const ZoqNotification &zn : ed.notifications)
    reached = reached || zn.code == Editor::notifySavePointReached;
  EXPECT_TRUE(reached);
}

TEST_F(EditorTest, SelectionClampsAndLineMode) {
  ed.SetText("0123456789");
  ed.Send(msgSetSel, 1000000, 4);
  // The anchor is cut to the text length, 10. Below, -5 becomes 0 and the anchor stays put, which
  // leaves 0..10 selected.
  EXPECT_EQ(Anchor(), 10);
  ed.Send(msgSetCurrentPos, static_cast<unsigned long>(-5));
  EXPECT_EQ(Caret(), 0);
  EXPECT_EQ(ed.Send(msgGetSelectionEnd), 10);
  ed.Send(msgSelectAll);
  // Selecting everything puts the anchor at the end and the caret at the start.
  EXPECT_EQ(Caret(), 0);
  EXPECT_EQ(Anchor(), 10);

  Lf();
  ed.SetText("aaaa\nbbbb\ncccc\ndddd");
  ed.Send(msgSetSelectionMode, GTK_JARNEL_SELECTION_MODE_LINES);
  ed.Send(msgSetAnchor, 2);      // mid line 0
  ed.Send(msgSetCurrentPos, 17); // mid line 3
  EXPECT_EQ(Anchor(), 0);
  EXPECT_EQ(Caret(), 19);
  EXPECT_EQ(ed.Send(msgGetSelectionMode), GTK_JARNEL_SELECTION_MODE_LINES);
  // Setting an empty selection also ends line mode.
  ed.Send(msgSetEmptySelection, 3);
  EXPECT_EQ(ed.Send(msgGetSelectionMode), GTK_JARNEL_SELECTION_MODE_STREAM);
  // SETSEL always makes a plain stream selection.
  ed.Send(msgSetSelectionMode, GTK_JARNEL_SELECTION_MODE_LINES);
  ed.Send(msgSetSel, 2, 17);
  EXPECT_EQ(Anchor(), 2);
  EXPECT_EQ(Caret(), 17);
  EXPECT_EQ(ed.Send(msgGetSelectionMode), GTK_JARNEL_SELECTION_MODE_STREAM);
}

TEST_F(EditorTest, TypingIntoSeveralCaretsIsOneUndoStep) {
  ed.SetText("0123456789xyz");
  ed.Send(msgSetAdditionalSelectionTyping, 1);
  ed.Send(msgSetSelection, 5, 5);
  ed.Send(msgAddSelection, 10, 10);
  ed.Type("x");
  EXPECT_EQ(ed.Text(), "01234x56789xxyz");
  ASSERT_EQ(ed.Send(msgGetSelections), 2);
  EXPECT_EQ(ed.Send(msgGetSelectionNCaret, 0), 6);
  // The second caret moves by the byte typed at the first one as well as its own: 10 + 1 + 1 = 12.
  EXPECT_EQ(ed.Send(msgGetSelectionNCaret, 1), 12);
  ed.Send(msgUndo);
  EXPECT_EQ(ed.Text(), "0123456789xyz");

  // With additional typing off, only the main selection, the last one added at 7, gets the
  // character, and the others are dropped.
  ed.Send(msgSetAdditionalSelectionTyping, 0);
  ed.Send(msgSetSelection, 1, 1);
  ed.Send(msgAddSelection, 3, 3);
  ed.Send(msgAddSelection, 7, 7);
  ed.Type("-");
  EXPECT_EQ(ed.Text(), "0123456-789xyz");
  EXPECT_EQ(ed.Send(msgGetSelections), 1);
}

TEST_F(EditorTest, OvertypeNeverEatsALineEnd) {
  Lf();
  ed.SetText("abc\ndef");
  ed.Send(msgSetOvertype, 1);
  ed.Send(msgGotoPos, 1);
  ed.Type("X");
  EXPECT_EQ(ed.Text(), "aXc\ndef");
  // Position 3 is the line end, so the character is inserted there and the lines stay apart.
  ed.Send(msgGotoPos, 3);
  ed.Type("Y");
  EXPECT_EQ(ed.Text(), "aXcY\ndef");
  // A selection is replaced as usual: "aX" becomes "Z" and the following "c" is not overwritten.
  // One undo brings back both.
  ed.Send(msgSetSel, 0, 2);
  ed.Type("Z");
  EXPECT_EQ(ed.Text(), "ZcY\ndef");
  ed.Send(msgUndo);
  EXPECT_EQ(ed.Text(), "aXcY\ndef");
}

TEST_F(EditorTest, TypingInVirtualSpaceInsertsSpaces) {
  Lf();
  ed.SetText("ab\ncd");
  ed.Send(msgGotoPos, 2);
  // Caret and anchor both need the offset; with only one moved, the virtual columns would be
  // selected.
  ed.Send(msgSetSelectionNCaretVirtualSpace, 0, 3);
  ed.Send(msgSetSelectionNAnchorVirtualSpace, 0, 3);
  EXPECT_EQ(ed.Send(msgGetSelectionNCaretVirtualSpace, 0), 3);
  ed.Type("x");
  EXPECT_EQ(ed.Text(), "ab   x\ncd");
  // Three real spaces fill the gap before the character: 2 + 3 + 1 = 6, and no virtual space
  // remains.
  EXPECT_EQ(Caret(), 6);
  EXPECT_EQ(ed.Send(msgGetSelectionNCaretVirtualSpace, 0), 0);
}

TEST_F(EditorTest, CharacterAddedCodes) {
  // 65001 is the UTF-8 code page.
  ed.Send(msgSetCodePage, 65001);
  ed.TypeUTF("\xC3\xA9", 2);
  ed.TypeUTF("\xC3\x41", 2);
  ed.TypeUTF("\xE2\x82\xAC", 3);
  ed.TypeUTF("\x82\xA0", 2, true);
  // C3 A9 decodes to E9, and E2 82 AC to 20AC. In C3 41 the second byte is no continuation byte,
  // so the first is reported alone. A double-byte pair is joined with the lead byte on top: 82A0.
  const std::vector<int> want = {0xE9, 0xC3, 0x20AC, 0x82A0};
  EXPECT_EQ(ed.CharsAdded(), want);
}

TEST_F(EditorTest, BackspaceUnindentsAndJoinsLines) {
  Lf();
  ed.Send(msgSetUseTabs, 0);
  ed.Send(msgSetIndent, 4);
  ed.Send(msgSetBackspaceUnindents, 1);
  struct Case {
    const char *text;
    int caret;
    const char *want;
    int wantCaret;
  };
  // Backspace inside the indentation goes to the previous multiple of 4: 8 to 4, 6 to 4 and 3 to
  // 0.
  const Case cases[] = {
      {"        x", 8, "    x", 4},
      {"      x", 6, "    x", 4},
      {"   x", 3, "x", 0},
  };
  for (const Case &c : cases) {
    ed.SetText(c.text);
    ed.Send(msgGotoPos, static_cast<unsigned long>(c.caret));
    ed.Send(msgDeleteBack);
    EXPECT_EQ(ed.Text(), c.want) << c.text;
    EXPECT_EQ(Caret(), c.wantCaret) << c.text;
    // SetText emptied the history, so this one undo has only the deletion to revert.
    ed.Send(msgUndo);
    EXPECT_EQ(ed.Text(), c.text);
  }
  ed.Send(msgSetBackspaceUnindents, 0);
  ed.SetText("        x");
  ed.Send(msgGotoPos, 8);
  ed.Send(msgDeleteBack);
  // With unindenting off, only one of the eight spaces is removed.
  EXPECT_EQ(ed.Text(), "       x");

  ed.SetText("ab\ncd");
  ed.Send(msgGotoPos, 3);
  // At the start of a line this variant does nothing, where plain backspace joins the lines and
  // leaves the caret at the seam, 2.
  ed.Send(msgDeleteBackNotLine);
  EXPECT_EQ(ed.Text(), "ab\ncd");
  ed.Send(msgDeleteBack);
  EXPECT_EQ(ed.Text(), "abcd");
  EXPECT_EQ(Caret(), 2);
}

TEST_F(EditorTest, BackspaceInVirtualSpaceOnlyReducesIt) {
  Lf();
  ed.SetText("ab");
  ed.Send(msgGotoPos, 2);
  ed.Send(msgSetSelectionNCaretVirtualSpace, 0, 2);
  ed.Send(msgSetSelectionNAnchorVirtualSpace, 0, 2);
  ed.Send(msgDeleteBack);
  EXPECT_EQ(ed.Text(), "ab");
  // The caret moves back by one virtual column, from 2 to 1, and no text is touched.
  EXPECT_EQ(ed.Send(msgGetSelectionNCaretVirtualSpace, 0), 1);
}

TEST_F(EditorTest, DeleteForward) {
  Lf();
  ed.SetText("ab\ncd\nef");
  ed.Send(msgSetAdditionalSelectionTyping, 1);
  ed.Send(msgSetSelection, 2, 2);
  ed.Send(msgAddSelection, 5, 5);
  // With several carets, none of them removes a line end. A single caret in the same place does,
  // as the next step shows.
  ed.Send(msgClear);
  EXPECT_EQ(ed.Text(), "ab\ncd\nef"); // carets at line ends keep the line ends
  ed.Send(msgSetSelection, 2, 2);
  ed.Send(msgClear);
  EXPECT_EQ(ed.Text(), "abcd\nef");
  ed.Send(msgSetSel, 0, 2);
  ed.Send(msgClear);
  EXPECT_EQ(ed.Text(), "cd\nef");
}

TEST_F(EditorTest, NewLinePerEndOfLineMode) {
  struct Case {
    int mode;
    const char *want;
    std::vector<int> chars;
  };
  const Case cases[] = {
      {GTK_JARNEL_END_OF_LINE_CRLF, "a\r\nb", {13, 10}},
      {GTK_JARNEL_END_OF_LINE_CR, "a\rb", {13}},
      {GTK_JARNEL_END_OF_LINE_LF, "a\nb", {10}},
  };
  for (const Case &c : cases) {
    ed.Send(msgSetEOLMode, static_cast<unsigned long>(c.mode));
    ed.SetText("ab");
    ed.Send(msgGotoPos, 1);
    // Cleared so that CharsAdded returns only what this line end reports; CRLF gives two
    // notifications, one for each byte.
    ed.notifications.clear();
    ed.Send(msgNewLine);
    EXPECT_EQ(ed.Text(), c.want);
    // The expected text is two letters and the line end, so its length minus 2 is the size of the
    // line end. For CRLF the caret is at 1 + 4 - 2 = 3.
    EXPECT_EQ(Caret(), 1 + static_cast<long>(std::strlen(c.want)) - 2);
    EXPECT_EQ(ed.CharsAdded(), c.chars);
  }
}

TEST_F(EditorTest, DuplicateLinesAndSelections) {
  Lf();
  ed.SetText("abc\nxyz");
  ed.Send(msgGotoPos, 1);
  ed.Send(msgLineDuplicate);
  EXPECT_EQ(ed.Text(), "abc\nabc\nxyz");
  // The copy goes below, so the caret stays in the original line.
  EXPECT_EQ(Caret(), 1);
  // The third line starts at 8, so this selects "xy". Its copy is inserted after it and the
  // selection stays on the original.
  ed.Send(msgSetSel, 8, 10);
  ed.Send(msgSelectionDuplicate);
  EXPECT_EQ(ed.Text(), "abc\nabc\nxyxyz");
  EXPECT_EQ(ed.Send(msgGetSelectionStart), 8);
  EXPECT_EQ(ed.Send(msgGetSelectionEnd), 10);
  ed.Send(msgUndo);
  EXPECT_EQ(ed.Text(), "abc\nabc\nxyz");
}

TEST_F(EditorTest, TransposeAndMoveLines) {
  Lf();
  ed.SetText("one\ntwo\nthree");
  ed.Send(msgGotoPos, 1);
  ed.Send(msgLineTranspose);
  EXPECT_EQ(ed.Text(), "one\ntwo\nthree");
  ed.Send(msgGotoPos, 5);
  ed.Send(msgLineTranspose);
  EXPECT_EQ(ed.Text(), "two\none\nthree");
  // The caret goes to the start of the lower line of the swapped pair.
  EXPECT_EQ(Caret(), 4);
  ed.Send(msgUndo);
  EXPECT_EQ(ed.Text(), "one\ntwo\nthree");

  // The last line, without a line end, moves up.
  ed.Send(msgGotoPos, 10);
  ed.Send(msgMoveSelectedLinesUp);
  EXPECT_EQ(ed.Text(), "one\nthree\ntwo");
  // "three" gains a line end on its way up, so the selection over the moved line covers 4..10, six
  // bytes.
  EXPECT_EQ(ed.Send(msgGetSelectionStart), 4);
  EXPECT_EQ(ed.Send(msgGetSelectionEnd), 10);
  ed.Send(msgUndo);
  EXPECT_EQ(ed.Text(), "one\ntwo\nthree");

  ed.Send(msgGotoPos, 0);
  // The first line cannot move up and, further down, the last line cannot move down; both leave
  // the text as it is.
  ed.Send(msgMoveSelectedLinesUp);
  EXPECT_EQ(ed.Text(), "one\ntwo\nthree");
  ed.Send(msgMoveSelectedLinesDown);
  EXPECT_EQ(ed.Text(), "two\none\nthree");
  ed.Send(msgGotoPos, 10);
  ed.Send(msgMoveSelectedLinesDown);
  EXPECT_EQ(ed.Text(), "two\none\nthree");
  ed.Send(msgGotoPos, 5);
  ed.Send(msgMoveSelectedLinesDown);
  // A line moved below the last one gives its line end to the line now above it, so the text still
  // ends without one.
  EXPECT_EQ(ed.Text(), "two\nthree\none");
}

TEST_F(EditorTest, RectangularAndThinSelections) {
  Lf();
  ed.SetText("abcdef\nab\nabcdef");
  ed.Send(msgSetRectangularSelectionAnchor, 1);
  ed.Send(msgSetRectangularSelectionCaret, 14); // line 2, column 4
  EXPECT_EQ(ed.Send(msgGetSelectionMode), GTK_JARNEL_SELECTION_MODE_RECTANGLE);
  ASSERT_EQ(ed.Send(msgGetSelections), 3);
  EXPECT_EQ(ed.Send(msgGetSelectionNStart, 1), 8);
  EXPECT_EQ(ed.Send(msgGetSelectionNEnd, 1), 9); // short line: clipped
  EXPECT_EQ(ed.Send(msgGetMainSelection), 2);
  ed.Send(msgCopy);
  // Each piece is followed by a line end, the last one too.
  EXPECT_EQ(ed.clipboard, "bcd\nb\nbcd\n");
  EXPECT_TRUE(ed.clipboardRectangular);

  ed.Send(msgSetAdditionalSelectionTyping, 1);
  ed.Type("X");
  EXPECT_EQ(ed.Text(), "aXef\naX\naXef");
  // Typing leaves the rectangle with no width but keeps one caret a line, each after the typed
  // character: line start + 2.
  EXPECT_EQ(ed.Send(msgGetSelectionMode), GTK_JARNEL_SELECTION_MODE_THIN);
  ASSERT_EQ(ed.Send(msgGetSelections), 3);
  for (int r = 0; r < 3; r++)
    EXPECT_EQ(ed.Send(msgGetSelectionNCaret, static_cast<unsigned long>(r)),
              ed.Send(msgPositionFromLine, static_cast<unsigned long>(r)) + 2);
  ed.Send(msgUndo);
  EXPECT_EQ(ed.Text(), "abcdef\nab\nabcdef");

  ed.Send(msgSetVirtualSpaceOptions, GTK_JARNEL_VIRTUAL_SPACE_RECTANGULARSELECTION);
  ed.Send(msgSetRectangularSelectionAnchor, 1);
  ed.Send(msgSetRectangularSelectionCaret, 14);
  EXPECT_EQ(ed.Sel().Range(1).anchor.VirtualSpace(), 0);
  // Column 4 lies two columns past the two characters of the short line, so the caret holds 2
  // virtual columns; column 1 is within the text.
  EXPECT_EQ(ed.Sel().Range(1).caret.VirtualSpace(), 2);
}

TEST_F(EditorTest, PositionsAndPoints) {
  Lf();
  ed.SetText("abcdef\n\tx\nlast");
  const long x0 = ed.Send(msgPointXFromPosition, 0, 0L);
  const long x3 = ed.Send(msgPointXFromPosition, 0, 3L);
  // The width is worked out from two points, so the test depends neither on the font nor on the
  // margin in front of x0.
  const long charWidth = (x3 - x0) / 3;
  ASSERT_GT(charWidth, 0);
  EXPECT_EQ(ed.Send(msgPointXFromPosition, 0, 3L), x0 + 3 * charWidth);
  const long yLine1 = ed.Send(msgPointYFromPosition, 0, 7L);
  const long lineHeight = yLine1 - ed.Send(msgPointYFromPosition, 0, 0L);
  ASSERT_GT(lineHeight, 0);
  // The tab takes the caret to column 8.
  EXPECT_EQ(ed.Send(msgPointXFromPosition, 0, 8L), x0 + 8 * charWidth);
  // Points snap to the nearest boundary, or to the character under them.
  EXPECT_EQ(ed.Send(msgPositionFromPoint, static_cast<unsigned long>(x3 + charWidth / 4), 1), 3);
  EXPECT_EQ(ed.Send(msgPositionFromPoint, static_cast<unsigned long>(x3 + charWidth * 3 / 4), 1), 4);
  // The same point three quarters into character 3 gives boundary 4 above but character 3 here, as
  // this message does not round.
  EXPECT_EQ(ed.Send(msgCharPositionFromPoint, static_cast<unsigned long>(x3 + charWidth * 3 / 4), 1), 3);
  EXPECT_EQ(ed.Send(msgPositionFromPoint, static_cast<unsigned long>(x0 + 2), yLine1 + 1), 7);
  // Past the end of a line: the line end, or invalid when asked for a close position.
  EXPECT_EQ(ed.Send(msgPositionFromPoint, static_cast<unsigned long>(x0 + 40 * charWidth), 1), 6);
  EXPECT_EQ(ed.Send(msgPositionFromPointClose, static_cast<unsigned long>(x0 + 40 * charWidth), 1), -1);
  // Below the last line the answer is the end of the text, even though x is at the left edge.
  EXPECT_EQ(ed.Send(msgPositionFromPoint, static_cast<unsigned long>(x0), 50 * lineHeight), ed.Send(msgGetLength));
  EXPECT_EQ(ed.Send(msgTextWidth, 32, "abcd"), 4 * charWidth);
}

TEST_F(EditorTest, CopyCutPaste) {
  Lf();
  ed.SetText("hello world");
  ed.Send(msgSetSel, 0, 5);
  ed.Send(msgCut);
  EXPECT_EQ(ed.clipboard, "hello");
  EXPECT_EQ(ed.Text(), " world");
  ed.Send(msgGotoPos, 6);
  ed.Send(msgPaste);
  EXPECT_EQ(ed.Text(), " worldhello");
  ed.Send(msgUndo);
  EXPECT_EQ(ed.Text(), " world");

  // The ends may come in either order; 1..4 of " world" is "wor".
  ed.Send(msgCopyRange, 4, 1);
  EXPECT_EQ(ed.clipboard, "wor");
  // The count of 3 limits what is copied, not the end of the string.
  ed.Send(msgCopyText, 3, "xyz!");
  EXPECT_EQ(ed.clipboard, "xyz");
  ed.Send(msgGotoPos, 2);
  // With no selection this copies the whole line and adds a line end that the document itself
  // lacks, and it marks the clipboard as a line copy.
  ed.Send(msgCopyAllowLine);
  EXPECT_EQ(ed.clipboard, " world\n");
  EXPECT_TRUE(ed.clipboardLine);

  ed.Send(msgSetReadOnly, 1);
  EXPECT_EQ(ed.Send(msgCanPaste), 0);
  ed.Send(msgSetSel, 0, 3);
  // A cut in a read-only document leaves the text alone.
  ed.Send(msgCut);
  EXPECT_EQ(ed.Text(), " world");
  ed.Send(msgSetReadOnly, 0);
}

TEST_F(EditorTest, PasteIntoEachSelection) {
  ed.SetText("a b c");
  // The three carets stand after a, b and c; each receives the full clipboard and all of them
  // remain.
  ed.Send(msgSetMultiPaste, GTK_JARNEL_MULTI_PASTE_EACH);
  ed.Send(msgSetSelection, 1, 1);
  ed.Send(msgAddSelection, 3, 3);
  ed.Send(msgAddSelection, 5, 5);
  ed.clipboard = "XY";
  ed.Send(msgPaste);
  EXPECT_EQ(ed.Text(), "aXY bXY cXY");
  EXPECT_EQ(ed.Send(msgGetSelections), 3);
  ed.Send(msgUndo);
  EXPECT_EQ(ed.Text(), "a b c");

  ed.Send(msgSetMultiPaste, GTK_JARNEL_MULTI_PASTE_ONCE);
  ed.Send(msgSetSelection, 1, 1);
  ed.Send(msgAddSelection, 3, 3);
  ed.Send(msgPaste);
  // Pasting once uses the main selection only, the one added last at 3, and drops the other.
  EXPECT_EQ(ed.Text(), "a bXY c");
  EXPECT_EQ(ed.Send(msgGetSelections), 1);
}

TEST_F(EditorTest, RectangularPastePadsAndExtends) {
  Lf();
  ed.SetText("0123456789ab\nabc");
  ed.DropRectangular(10, "XX\nYY\nZZ\n\n");
  // The block starts at column 10. "abc" gets 7 spaces to reach it, a third line is created with
  // 10 spaces, and the extra line ends at the end of the text add nothing.
  EXPECT_EQ(ed.Text(), "0123456789XXab\nabc       YY\n          ZZ");
  EXPECT_EQ(Caret(), 10);
  ed.Send(msgUndo);
  EXPECT_EQ(ed.Text(), "0123456789ab\nabc");

  // CR and LF together count as one row break, so the 2 lands on the very next line.
  ed.clipboard = "1\r\n2";
  ed.clipboardRectangular = true;
  ed.Send(msgGotoPos, 1);
  ed.Send(msgPaste);
  EXPECT_EQ(ed.Text(), "01123456789ab\na2bc");
}

TEST_F(EditorTest, DocumentsAreShared) {
  Lf();
  ed.SetText("first");
  const long doc = ed.Send(msgCreateDocument);
  ed.Send(msgSetDocPointer, 0, doc);
  // The caller's reference from creation is given up; the one that attaching took is enough.
  ed.Send(msgReleaseDocument, 0, doc); // the editor's reference keeps it alive
  EXPECT_EQ(ed.Send(msgGetDocPointer), doc);
  EXPECT_EQ(ed.Send(msgGetLength), 0);
  ed.Send(msgAddText, 3, "new");
  // Attach the same document again while the caller holds a reference.
  ed.Send(msgAddRefDocument, 0, doc);
  ed.Send(msgSetDocPointer, 0, doc);
  EXPECT_EQ(ed.Text(), "new");
  // Attaching resets the caret, which had been at 3 after the insertion, although the document is
  // the same.
  EXPECT_EQ(Caret(), 0);
  ed.Send(msgReleaseDocument, 0, doc);
  // A null document makes the editor attach a new, empty one.
  ed.Send(msgSetDocPointer, 0, 0L);
  EXPECT_EQ(ed.Send(msgGetLength), 0);
}

TEST_F(EditorTest, ConvertEndOfLinesClampsSelection) {
  ed.SetText("a\r\nb\r\nc");
  ed.Send(msgSetSel, 0, 7);
  ed.Send(msgConvertEOLs, GTK_JARNEL_END_OF_LINE_LF);
  EXPECT_EQ(ed.Text(), "a\nb\nc");
  // Both line ends lose a byte, so the text shrinks from 7 to 5 and the old selection end is
  // pulled back to fit.
  EXPECT_EQ(ed.Send(msgGetSelectionEnd), 5);
}

TEST_F(EditorTest, StyledTextAndStyleBytes) {
  // Cells are pairs of a character and its style. Five bytes make two pairs, and the unpaired last
  // one is ignored.
  const char cells[] = {'a', 3, 'b', 4, 'c'};
  ed.Send(msgAddStyledText, sizeof(cells), cells);
  EXPECT_EQ(ed.Text(), "ab");
  EXPECT_EQ(ed.Send(msgGetStyleAt, 1), 4);
  // Position 2 is past the end, where the style reads as 0.
  EXPECT_EQ(ed.Send(msgGetStyleAt, 2), 0);
  EXPECT_EQ(Caret(), 2);
}

TEST_F(EditorTest, DropMovesOrCopiesText) {
  ed.SetText("one two three");
  ed.Send(msgSetSel, 4, 7);
  // Moving "two" to after "three": the drop point shifts by the dragged length.
  ed.Drop(13, "two", true, false, true);
  EXPECT_EQ(ed.Text(), "one  threetwo");
  // Removing "two" in front of the drop point turns 13 into 10, and the moved text is left
  // selected with the caret at its end.
  EXPECT_EQ(ed.Send(msgGetSelectionStart), 10);
  EXPECT_EQ(ed.Send(msgGetSelectionEnd), 13);
  EXPECT_EQ(Caret(), 13);
  ed.Send(msgUndo);
  EXPECT_EQ(ed.Text(), "one two three");

  // Dropping onto the middle of the dragged text only moves the caret.
  ed.Send(msgSetSel, 4, 7);
  ed.Drop(5, "two", true, false, true);
  EXPECT_EQ(ed.Text(), "one two three");
  EXPECT_EQ(Caret(), 5);
  EXPECT_EQ(Anchor(), 5);

  // Copying onto the edge of the selection inserts a copy there.
  ed.Send(msgSetSel, 4, 7);
  // As a copy, nothing is removed first, so the drop point 7 stays valid and the original remains.
  ed.Drop(7, "two", false, false, true);
  EXPECT_EQ(ed.Text(), "one twotwo three");
}

TEST_F(EditorTest, WordAndLineSelectionForTheMouse) {
  Lf();
  ed.SetText("alpha beta gamma\nsecond line");
  // The drag starts from "beta" at 6..10. Moving on to 13, inside "gamma", selects from the start
  // of "beta" to the end of "gamma".
  ed.SelectWordsFrom(6, 10, 7, 13);
  EXPECT_EQ(Caret(), 16);
  EXPECT_EQ(Anchor(), 6);
  ed.SelectWordsFrom(6, 10, 7, 2);
  EXPECT_EQ(Caret(), 0);
  // Dragging backwards turns the anchor to the end of "beta", so the word first selected stays in
  // the selection.
  EXPECT_EQ(Anchor(), 10);
  ed.SelectWordsFrom(6, 10, 7, 6);
  EXPECT_EQ(Caret(), 6);
  EXPECT_EQ(Anchor(), 10);

  ed.SelectLines(20, 3, true);
  EXPECT_EQ(Caret(), 28);
  EXPECT_EQ(Anchor(), 0);
  ed.SelectLines(3, 3, false);
  // Here the selection takes in the line end, so the caret is at the start of the next line.
  EXPECT_EQ(Caret(), 17);
  EXPECT_EQ(Anchor(), 0);
}

TEST_F(EditorTest, ProtectedTextIsLeftAlone) {
  ed.SetText("abcdef");
  ed.Send(msgStartStyling, 2, 0xff);
  ed.Send(msgSetStyling, 2, 5); // "cd" protected
  ed.ProtectStyle(5);
  ed.Send(msgSetSel, 1, 4);
  // The range 1..4 holds the protected "cd", so neither the deletion nor the typed character is
  // accepted.
  ed.Type("X");
  EXPECT_EQ(ed.Text(), "abcdef");
  ed.Send(msgGotoPos, 4);
  // Backspace at 4 would remove the protected "d"; at 5 it removes "e", which is not protected.
  ed.Send(msgDeleteBack);
  EXPECT_EQ(ed.Text(), "abcdef");
  ed.Send(msgGotoPos, 5);
  ed.Send(msgDeleteBack);
  EXPECT_EQ(ed.Text(), "abcdf");
  ed.Send(msgSetSel, 0, 3);
  // Pasting would have to replace "c", so it is refused although the document is not read-only.
  EXPECT_EQ(ed.Send(msgCanPaste), 0);
}

TEST_F(EditorTest, StylingMessagesAndSwitches) {
  ed.SetText("ab\xE9");
  // The character comes back as a signed byte: E9 is 233 - 256 = -23.
  EXPECT_EQ(ed.Send(msgGetCharAt, 2), -23);
  EXPECT_EQ(ed.Send(msgGetCharAt, 3), 0);
  ed.Send(msgStartStyling, 0, 0xff);
  ed.Send(msgSetStyling, 2, 7);
  EXPECT_EQ(ed.Send(msgGetEndStyled), 2);
  struct {
    int cpMin;
    int cpMax;
    char *text;
  } range{0, 2, nullptr};
  char cells[8];
  range.text = cells;
  // Each character is followed by its style, so two characters give 4 bytes. Two zero bytes close
  // the buffer, which is why six are compared.
  EXPECT_EQ(ed.Send(msgGetStyledText, 0, reinterpret_cast<long>(&range)), 4);
  EXPECT_EQ(std::string(cells, 6), std::string("a\7b\7\0\0", 6));
  ed.Send(msgClearDocumentStyle);
  EXPECT_EQ(ed.Send(msgGetStyleAt, 1), 0);
  EXPECT_EQ(ed.Send(msgGetStyledText, 0, 0L), 0);
  ed.Send(msgSetLineState, 0, 5);
  EXPECT_EQ(ed.Send(msgGetLineState, 0), 5);
  ed.Send(msgSetWordChars, 0, "ab");
  // Only a and b are word characters now, so the word from 0 ends at 2; the defaults are restored
  // right after.
  EXPECT_EQ(ed.Send(msgWordEndPosition, 0, 1), 2);
  ed.Send(msgSetCharsDefault);
  ed.Send(msgSetStatus, 3);
  EXPECT_EQ(ed.Send(msgGetStatus), 3);
  ed.Send(msgSetCtrlID, 42);
  EXPECT_EQ(ed.Send(msgGetCtrlID), 42);
  // The message returns the address of the text itself, which must read as a terminated string.
  EXPECT_STREQ(reinterpret_cast<const char *>(ed.Send(msgGetCharacterPointer)), "ab\xE9");
}

TEST_F(EditorTest, MacroRecordingReportsEveryMessage) {
  ed.Send(msgStartRecord);
  ed.notifications.clear();
  ed.Send(2172);
  ed.Type("q");
  ed.Send(msgStopRecord);
  std::vector<int> recorded;
  for (const ZoqNotification &zn : ed.notifications)
    if (zn.code == Editor::notifyMacroRecord)
      recorded.push_back(zn.message);
  // Typing is recorded as msgReplaceSel and not as a key. msgStopRecord is in the list too,
  // because recording is still on when it is sent.
  const std::vector<int> want = {2172, msgReplaceSel, msgStopRecord};
  EXPECT_EQ(recorded, want);
}

// Styles every byte with style 5 so that the bytes a case change rewrites
// show up as style 0 afterwards.
std::string StylesAfterCaseChange(HeadlessEditor &ed, const char *text, int start, int end, int mapping) {
  ed.SetText(text);
  ed.Send(msgStartStyling, 0, 0x1f);
  ed.Send(msgSetStyling, static_cast<unsigned long>(ed.Send(msgGetLength)), 5);
  ed.Send(msgSetSel, static_cast<unsigned long>(start), end);
  ed.ChangeCase(mapping);
  // Each style becomes one digit character, which works only for styles 0 to 9.
  std::string styles;
  for (long i = 0; i < ed.Send(msgGetLength); i++)
    styles += static_cast<char>('0' + ed.Send(msgGetStyleAt, static_cast<unsigned long>(i)));
  return styles;
}

TEST_F(EditorTest, ChangeCaseRewritesOnlyChangedBytes) {
  struct Case {
    const char *text;
    int start, end, mapping;
    const char *want;
    const char *styles; // 0 marks a rewritten byte
    bool undoable;
  };
  // The rewritten part runs from the first to the last byte that differs. In "-AbC-" only the b is
  // replaced, but in "-aBc-" the unchanged B lies between two changes and is rewritten with them:
  // 50005.
  const Case cases[] = {
      {"-abc-", 1, 4, JARNEL_CASE_UPPER, "-ABC-", "50005", true},
      {"-ABC-", 1, 4, JARNEL_CASE_UPPER, "-ABC-", "55555", false},
      {"-AbC-", 1, 4, JARNEL_CASE_UPPER, "-ABC-", "55055", true},
      {"-aBc-", 1, 4, JARNEL_CASE_UPPER, "-ABC-", "50005", true},
      {"-aBc-", 4, 1, JARNEL_CASE_LOWER, "-abc-", "55055", true},
      {"-aBc-", 1, 4, JARNEL_CASE_MIXED, "-aBc-", "55555", false},
      // Bytes from 128 up never change with the default mapping.
      {"\xC9t\xE9", 0, 3, JARNEL_CASE_UPPER, "\xC9T\xE9", "505", true},
      {"abc", 1, 1, JARNEL_CASE_UPPER, "abc", "555", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // This must come first: it loads the text and changes the case, and the checks below look at
    // the result.
    EXPECT_EQ(StylesAfterCaseChange(ed, c.text, c.start, c.end, c.mapping), c.styles);
    EXPECT_EQ(ed.Text(), c.want);
    // The selection is exactly as before.
    EXPECT_EQ(Anchor(), c.start);
    EXPECT_EQ(Caret(), c.end);
    // A change that alters no byte leaves no undo step behind.
    EXPECT_EQ(ed.Send(msgCanUndo) != 0, c.undoable);
    if (c.undoable) {
      ed.Send(msgUndo);
      EXPECT_EQ(ed.Text(), c.text);
      EXPECT_FALSE(ed.Send(msgCanUndo));
    }
  }
}

TEST_F(EditorTest, ChangeCaseOfEverySelectionIsOneUndoStep) {
  ed.SetText("one two three");
  // The first argument is the caret and the second the anchor, so this selection runs backwards;
  // the checks below use its ordered ends.
  ed.Send(msgSetSelection, 0, 3);
  ed.Send(msgAddSelection, 8, 13);
  ed.ChangeCase(JARNEL_CASE_UPPER);
  EXPECT_EQ(ed.Text(), "ONE two THREE");
  EXPECT_EQ(ed.Send(msgGetSelectionNStart, 0), 0);
  EXPECT_EQ(ed.Send(msgGetSelectionNEnd, 0), 3);
  EXPECT_EQ(ed.Send(msgGetSelectionNStart, 1), 8);
  EXPECT_EQ(ed.Send(msgGetSelectionNEnd, 1), 13);
  ed.Send(msgUndo);
  EXPECT_EQ(ed.Text(), "one two three");
  EXPECT_FALSE(ed.Send(msgCanUndo));
}

TEST_F(EditorTest, ChangeCaseLeavesVirtualSpaceAlone) {
  ed.SetText("ab\ncd");
  ed.Send(msgSetVirtualSpaceOptions, 3);
  ed.Send(msgSetSelection, 2, 2);
  // Only the caret gets virtual columns, so the range lies wholly in virtual space and holds no
  // text to change.
  ed.Send(msgSetSelectionNCaretVirtualSpace, 0, 4);
  ed.ChangeCase(JARNEL_CASE_UPPER);
  EXPECT_EQ(ed.Text(), "ab\ncd");
  EXPECT_FALSE(ed.Send(msgCanUndo));
  EXPECT_EQ(ed.Send(msgGetSelectionNCaretVirtualSpace, 0), 4);
  // Virtual space after real text: only the real text changes.
  ed.Send(msgSetSelection, 2, 0L);
  ed.Send(msgSetSelectionNCaretVirtualSpace, 0, 3);
  ed.ChangeCase(JARNEL_CASE_UPPER);
  EXPECT_EQ(ed.Text(), "AB\ncd");
  EXPECT_EQ(ed.Send(msgGetSelectionNCaret, 0), 2);
  EXPECT_EQ(ed.Send(msgGetSelectionNCaretVirtualSpace, 0), 3);
}

// A platform mapping that changes the byte length: upper case doubles 'x'.
class DoublingCaseEditor : public HeadlessEditor {
protected:
  std::string CaseMapString(const std::string &s, int caseMapping) override {
    // Other mappings return the text as it came, so only upper case can change the length.
    if (caseMapping != JARNEL_CASE_UPPER)
      return s;
    std::string mapped;
    for (char ch : s)
      mapped += ch == 'x' ? std::string("XX") : std::string(1, ch);
    return mapped;
  }
};

TEST(EditorCase, LengthChangingMappingKeepsPrefixSuffixAndSelection) {
  DoublingCaseEditor ed;
  // The a before and the b after the change keep style 5; only the two bytes that replaced the x
  // are new.
  EXPECT_EQ(StylesAfterCaseChange(ed, "-axb-", 1, 4, JARNEL_CASE_UPPER), "550055");
  EXPECT_EQ(ed.Text(), "-aXXb-");
  EXPECT_EQ(ed.Send(msgGetAnchor), 1);
  // The selection ends keep their old positions and are not widened by the added byte: 4 is now in
  // front of the b.
  EXPECT_EQ(ed.Send(msgGetCurrentPos), 4);
  ed.Send(msgUndo);
  EXPECT_EQ(ed.Text(), "-axb-");
}

TEST_F(EditorTest, DefaultCaseFolderFoldsAsciiCapitalsOnly) {
  std::unique_ptr<CaseFolder> folder(ed.NewCaseFolder());
  ASSERT_NE(folder, nullptr);
  // '@' and '[' are the neighbours of 'A' and 'Z' in ASCII, so they would reveal a range that is
  // off by one.
  const char mixed[] = "AbZ@[\xC9\xE9";
  char folded[16] = {};
  const size_t len = folder->Fold(folded, sizeof(folded), mixed, strlen(mixed));
  EXPECT_EQ(std::string(folded, len), "abz@[\xC9\xE9");
}

TEST_F(EditorTest, TagsOfTheLastRegularExpressionSearch) {
  char buffer[32];
  // Before any search every tag is empty.
  std::memset(buffer, 'x', sizeof(buffer));
  // The buffer was filled with x, so an empty string proves that the terminator was written.
  EXPECT_EQ(ed.Send(msgGetTag, 1, reinterpret_cast<long>(buffer)), 0);
  EXPECT_STREQ(buffer, "");

  ed.SetText("key = value;");
  // The escaped parentheses mark the two groups that become tags 1 and 2; the second stops at the
  // semicolon.
  const char pattern[] = "\\([a-z]+\\) = \\([a-z]*\\)";
  int length = static_cast<int>(strlen(pattern));
  ASSERT_EQ(ed.Doc()->FindText(0, ed.Doc()->Length(), pattern, true, false, false, true, 0, &length, nullptr), 0);
  struct Case {
    unsigned long tag;
    const char *want;
  };
  const Case cases[] = {
      {1, "key"}, {2, "value"}, {3, ""}, {9, ""}, {0, ""}, {10, ""}, {static_cast<unsigned long>(-1), ""}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tag);
    std::memset(buffer, 'x', sizeof(buffer));
    // Without a buffer only the length is returned. Tags with no group and numbers outside 1 to 9
    // are empty.
    EXPECT_EQ(ed.Send(msgGetTag, c.tag, 0L), static_cast<long>(strlen(c.want)));
    EXPECT_EQ(ed.Send(msgGetTag, c.tag, reinterpret_cast<long>(buffer)), static_cast<long>(strlen(c.want)));
    EXPECT_STREQ(buffer, c.want);
  }
}

TEST_F(EditorTest, FinaliseStopsIdleWork) {
  ed.calls.clear();
  ed.Finish();
  ASSERT_FALSE(ed.calls.empty());
  // The record was cleared just before, so index 0 is the first thing finalising does.
  EXPECT_EQ(ed.calls[0], "SetIdle off");
}

TEST_F(EditorTest, LinesWaitingForWrapping) {
  // Nothing is pending on a fresh editor.
  EXPECT_EQ(ed.WrapPending(), std::make_pair(0x7ffffff, 0x7ffffff));
  ed.SetText("a\nb\nc\nd");
  struct Case {
    int start, end;
    std::pair<int, int> want;
  };
  const Case cases[] = {
      {2, 3, {2, 4}},   // the end is raised only, then kept within the line count
      {10, 11, {2, 4}}, // a start past the last line is the line count
      {-3, 1, {0, 4}},
  };
  // The pending range is not reset between cases: the second keeps the start of 2 left by the
  // first, and the third lowers it to 0.
  for (const Case &c : cases) {
    ed.MarkForWrapping(c.start, c.end);
    EXPECT_EQ(ed.WrapPending(), c.want) << c.start << ".." << c.end;
  }
  // Idle wrapping is asked for only while wrapping is on.
  ed.calls.clear();
  // The wrap mode is still the default here, so marking lines records no request.
  ed.MarkForWrapping(0, 4);
  EXPECT_TRUE(ed.calls.empty());
  ed.SetWrapMode(1);
  ed.MarkForWrapping(1, 2);
  ASSERT_EQ(ed.calls.size(), 1u);
  EXPECT_EQ(ed.calls[0], "SetIdle on");
  // Attaching a document queues all of its lines.
  Document *doc = new Document();
  // The 11 bytes are six digits and five line ends, so the document has six lines and the pending
  // range becomes 0 to 6.
  doc->InsertString(0, "1\n2\n3\n4\n5\n6", 11);
  ed.Send(msgSetDocPointer, 0, reinterpret_cast<long>(doc));
  EXPECT_EQ(ed.WrapPending(), std::make_pair(0, 6));
}

TEST_F(EditorTest, QueuedStylingOnlyGrows) {
  EXPECT_EQ(ed.StylingLimit(), 0);
  // The limits build on each other: 10 cannot lower 40, 41 raises it by one, and -1 leaves it at
  // 41.
  for (const auto &[upTo, want] : {std::pair{40, 40}, {10, 40}, {41, 41}, {-1, 41}}) {
    ed.Queue(upTo);
    EXPECT_EQ(ed.StylingLimit(), want);
  }
}

TEST_F(EditorTest, PaintContainsRectanglesInsideThePaintArea) {
  ed.SetPaintRect(PRectangle(10, 20, 110, 220));
  struct Case {
    PRectangle rc;
    bool want;
  };
  // Each failing rectangle crosses just one edge by a single pixel: 9 on the left, 111 on the
  // right, 19 at the top and 221 at the bottom. Empty rectangles count as contained wherever they
  // are.
  const Case cases[] = {
      {PRectangle(10, 20, 110, 220), true}, // edges may coincide
      {PRectangle(50, 50, 60, 60), true},   {PRectangle(9, 50, 60, 60), false},
      {PRectangle(50, 50, 111, 60), false}, {PRectangle(50, 19, 60, 60), false},
      {PRectangle(50, 50, 60, 221), false}, {PRectangle(500, 500, 500, 600), true}, // empty: zero width
      {PRectangle(0, 0, 5, -5), true},                                              // empty: negative height
  };
  for (const Case &c : cases)
    EXPECT_EQ(ed.Contains(c.rc), c.want) << c.rc.left << "," << c.rc.top << "," << c.rc.right << "," << c.rc.bottom;
}

TEST_F(EditorTest, FoldBlockHighlightNeedsDrawingOutsideItsQuietRange) {
  FoldBlockHighlight &h = ed.FoldHighlight();
  EXPECT_FALSE(h.NeedsDrawing(0)); // off by default
  h.enabled = true;
  h.redrawAtOrBefore = 3;
  h.redrawAtOrAfter = 8;
  for (const auto &[line, want] : {std::pair{0, true}, {3, true}, {4, false}, {7, false}, {8, true}, {20, true}})
    EXPECT_EQ(h.NeedsDrawing(line), want) << line;
}

// Tells when the editor frees it.
class WatchedSurface : public TestSurface {
public:
  // The flag is written from the destructor, so it has to outlive the surface.
  explicit WatchedSurface(bool *deleted_) : deleted(deleted_) {}
  ~WatchedSurface() override { *deleted = true; }

private:
  bool *deleted;
};

TEST(EditorGraphics, OffScreenSurfacesAreFreedWithTheEditor) {
  bool deleted = false;
  {
    // The inner block ends the editor's life before the flag is checked, while the flag itself
    // lives outside it.
    HeadlessEditor ed;
    ed.SetPixmapLine(new WatchedSurface(&deleted));
  }
  EXPECT_TRUE(deleted);
}

} // namespace

namespace {

TEST_F(EditorTest, SubstituteMarkerIfEmptyFollowsTheSymbol) {
  const struct {
    int symbol;
    int expected;
  } cases[] = {
      {GTK_JARNEL_MARKER_SYMBOL_EMPTY, GTK_JARNEL_MARKER_OUTLINE_FOLDEROPEN},
      {GTK_JARNEL_MARKER_SYMBOL_CIRCLE, GTK_JARNEL_MARKER_OUTLINE_FOLDEROPENMID},
      {GTK_JARNEL_MARKER_SYMBOL_FULLRECT, GTK_JARNEL_MARKER_OUTLINE_FOLDEROPENMID},
  };
  for (const auto &c : cases) {
    // Each round redefines the same marker, so no state from the round before affects the result.
    ed.Send(GTK_JARNEL_MSG_MARKERDEFINE, GTK_JARNEL_MARKER_OUTLINE_FOLDEROPENMID, c.symbol);
    EXPECT_EQ(ed.SubstituteMarkerIfEmpty(GTK_JARNEL_MARKER_OUTLINE_FOLDEROPENMID, GTK_JARNEL_MARKER_OUTLINE_FOLDEROPEN),
              c.expected)
        << "symbol " << c.symbol;
  }
  // The marker that is checked is the first one, never the default.
  ed.Send(GTK_JARNEL_MSG_MARKERDEFINE, GTK_JARNEL_MARKER_OUTLINE_FOLDER, GTK_JARNEL_MARKER_SYMBOL_EMPTY);
  ed.Send(GTK_JARNEL_MSG_MARKERDEFINE, GTK_JARNEL_MARKER_OUTLINE_FOLDEREND, GTK_JARNEL_MARKER_SYMBOL_ARROW);
  // The default marker is the empty one here and the first has a symbol, so the first is returned;
  // checking the wrong one would give the default.
  EXPECT_EQ(ed.SubstituteMarkerIfEmpty(GTK_JARNEL_MARKER_OUTLINE_FOLDEREND, GTK_JARNEL_MARKER_OUTLINE_FOLDER),
            GTK_JARNEL_MARKER_OUTLINE_FOLDEREND);
}

} // namespace
