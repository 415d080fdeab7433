// Edit sequences through the messages and what undo, markers, fold levels,
// indicators and searches make of them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "editor-host.h"
#include "gtkjarnelenums.h"

namespace {

// Drives a headless editor by messages: set a text, place carets or selections, edit or search,
// then compare the text or the positions that come back. Most tests then undo and compare again,
// since the text after one undo shows how the edits were grouped into steps. SetText leaves
// nothing to undo, so msgCanUndo turning false means that the steps made since then are used up.
// The helpers bundle messages that have to go together and in order. gtest builds a new fixture
// for each test, so code page, tab and line end settings last through the cases of one test but do
// not reach the next.
class EditSequences : public ::testing::Test {
protected:
  HeadlessEditor ed;

  // The first position goes out as SETSELECTION, which replaces the selections left by an earlier
  // step; the rest are added to it. Caret and anchor are the same position, so each selection is
  // empty. Additional selection typing must be on for typed text to reach more than the main
  // caret.
  void AddCarets(std::initializer_list<int> positions) {
    ed.Send(GTK_JARNEL_MSG_SETMULTIPLESELECTION, 1);
    ed.Send(GTK_JARNEL_MSG_SETADDITIONALSELECTIONTYPING, 1);
    bool first = true;
    for (int pos : positions) {
      ed.Send(first ? GTK_JARNEL_MSG_SETSELECTION : GTK_JARNEL_MSG_ADDSELECTION, static_cast<unsigned long>(pos),
              static_cast<long>(pos));
      first = false;
    }
  }
  // Both ends are document positions; the columns follow from where they fall in their lines. The
  // anchor is set before the caret.
  void Rectangle(int anchor, int caret) {
    ed.Send(GTK_JARNEL_MSG_SETRECTANGULARSELECTIONANCHOR, static_cast<unsigned long>(anchor));
    ed.Send(GTK_JARNEL_MSG_SETRECTANGULARSELECTIONCARET, static_cast<unsigned long>(caret));
  }
  void Undo() { ed.Send(msgUndo); }
  void Redo() { ed.Send(msgRedo); }
  // Positions visited stepping by characters from one end to the other.
  std::vector<int> Steps(bool forwards) {
    std::vector<int> visited;
    // Taken once, so the text must not change during the walk.
    const int length = static_cast<int>(ed.Send(msgGetLength));
    int pos = forwards ? 0 : length;
    while (forwards ? pos < length : pos > 0) {
      const long next = ed.Send(forwards ? msgPositionAfter : msgPositionBefore, static_cast<unsigned long>(pos));
      // A step that does not move would otherwise loop for ever; the short list returned then
      // fails the caller's comparison.
      if (next == pos)
        break;
      pos = static_cast<int>(next);
      visited.push_back(pos);
    }
    return visited;
  }
  // A start greater than the end searches backwards. The result is the position of the match, or
  // -1. The length comes from strlen, so a pattern cannot hold a zero byte.
  long FindInTarget(int flags, int start, int end, const char *what) {
    ed.Send(GTK_JARNEL_MSG_SETSEARCHFLAGS, static_cast<unsigned long>(flags));
    ed.Send(GTK_JARNEL_MSG_SETTARGETSTART, static_cast<unsigned long>(start));
    ed.Send(GTK_JARNEL_MSG_SETTARGETEND, static_cast<unsigned long>(end));
    return ed.Send(GTK_JARNEL_MSG_SEARCHINTARGET, std::strlen(what), what);
  }
};

} // namespace

TEST_F(EditSequences, TypingAndBackspaceAtSeveralCaretsUndoAsGroups) {
  ed.SetText("one\ntwo\nthree\n");
  // The carets stand at the ends of the three lines: 3, 7 and 8 + 5 = 13.
  AddCarets({3, 7, 13});
  ed.Type("ab");
  EXPECT_EQ(ed.Text(), "oneab\ntwoab\nthreeab\n");
  ed.Send(msgDeleteBack);
  EXPECT_EQ(ed.Text(), "onea\ntwoa\nthreea\n");
  Undo();
  EXPECT_EQ(ed.Text(), "oneab\ntwoab\nthreeab\n");
  // Each character typed at all the carets is one step.
  Undo();
  EXPECT_EQ(ed.Text(), "onea\ntwoa\nthreea\n");
  Undo();
  EXPECT_EQ(ed.Text(), "one\ntwo\nthree\n");
  // Three steps in all: "a" at three carets, "b" at three carets, and the backspace.
  EXPECT_FALSE(ed.Send(msgCanUndo));
  Redo();
  Redo();
  Redo();
  EXPECT_EQ(ed.Text(), "onea\ntwoa\nthreea\n");
}

TEST_F(EditSequences, EditsAtSeveralCaretsUndoInOneStep) {
  ed.SetText("ab\ncd\nef");
  // Before b, d and f, so msgClear takes the character after each caret.
  AddCarets({1, 4, 7});
  ed.Send(msgClear);
  EXPECT_EQ(ed.Text(), "a\nc\ne");
  Undo();
  EXPECT_EQ(ed.Text(), "ab\ncd\nef");
  // The caret comes first and the anchor second: 1 and 0 select "a", 4 and 3 select "c", 7 and 6
  // select "e".
  ed.Send(GTK_JARNEL_MSG_SETSELECTION, 1, 0L);
  ed.Send(GTK_JARNEL_MSG_ADDSELECTION, 4, 3L);
  ed.Send(GTK_JARNEL_MSG_ADDSELECTION, 7, 6L);
  ed.Send(msgSelectionDuplicate);
  EXPECT_EQ(ed.Text(), "aab\nccd\neef");
  Undo();
  EXPECT_EQ(ed.Text(), "ab\ncd\nef");
  // Both carets are at line ends, where overtype has no character to replace: X is inserted and
  // the line end stays.
  AddCarets({2, 5});
  ed.Send(msgSetOvertype, 1);
  ed.Type("X");
  EXPECT_EQ(ed.Text(), "abX\ncdX\nef");
  Undo();
  EXPECT_EQ(ed.Text(), "ab\ncd\nef");
}

TEST_F(EditSequences, IndentingSeveralRangesUndoesInOneStep) {
  const char *text = "a\nb\nc\n";
  // With spaces and a width of 4, a tab at column 0 adds four spaces, while the caret at 5, after
  // "c" in column 1, gets only three to reach column 4. A selection within one line is replaced by
  // the tab; one over several lines indents them. The range 4 to 6 ends at the start of the empty
  // last line, which is not indented.
  ed.Send(msgSetUseTabs, 0);
  ed.Send(msgSetTabWidth, 4);
  const struct {
    const char *name;
    unsigned int message;
    std::vector<std::pair<int, int>> ranges; // anchor, caret
    const char *after;
  } cases[] = {
      {"carets", GTK_JARNEL_MSG_TAB, {{0, 0}, {2, 2}, {5, 5}}, "    a\n    b\nc   \n"},
      {"one-line selections", GTK_JARNEL_MSG_TAB, {{0, 1}, {2, 3}}, "    \n    \nc\n"},
      {"several lines each", GTK_JARNEL_MSG_TAB, {{0, 3}, {4, 6}}, "    a\n    b\n    c\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ed.SetText(text);
    ed.Send(GTK_JARNEL_MSG_SETMULTIPLESELECTION, 1);
    ed.Send(GTK_JARNEL_MSG_SETADDITIONALSELECTIONTYPING, 1);
    bool first = true;
    for (const auto &[anchor, caret] : c.ranges) {
      // The message wants the caret first, the reverse of the order in the table.
      ed.Send(first ? GTK_JARNEL_MSG_SETSELECTION : GTK_JARNEL_MSG_ADDSELECTION, static_cast<unsigned long>(caret),
              static_cast<long>(anchor));
      first = false;
    }
    ed.Send(c.message);
    EXPECT_EQ(ed.Text(), c.after);
    Undo();
    EXPECT_EQ(ed.Text(), text);
    EXPECT_FALSE(ed.Send(msgCanUndo));
  }
  // Back-tab over indented lines at several carets.
  ed.SetText("    a\n    b\n");
  // Each line takes 6 positions, so 4 and 10 are just after the indentation of the two lines.
  AddCarets({4, 10});
  ed.Send(GTK_JARNEL_MSG_BACKTAB);
  EXPECT_EQ(ed.Text(), "a\nb\n");
  Undo();
  EXPECT_EQ(ed.Text(), "    a\n    b\n");
  EXPECT_FALSE(ed.Send(msgCanUndo));
}

TEST_F(EditSequences, NewLineOverASelectionUndoesInOneStep) {
  ed.Send(msgSetEOLMode, GTK_JARNEL_END_OF_LINE_CRLF);
  ed.SetText("abcdef");
  ed.Send(msgSetSel, 2, 4L);
  ed.Send(msgNewLine);
  EXPECT_EQ(ed.Text(), "ab\r\nef");
  // "cd" is replaced by the two characters of the line end, so the caret goes from 2 to 4.
  // Removing and inserting count as one step.
  EXPECT_EQ(ed.Send(msgGetCurrentPos), 4);
  Undo();
  EXPECT_EQ(ed.Text(), "abcdef");
  EXPECT_FALSE(ed.Send(msgCanUndo));
}

TEST_F(EditSequences, RectangularEditsUndoInOneStep) {
  const char *text = "abcdef\nab\nabcdef\n";
  ed.SetText(text);
  Rectangle(1, 13);
  ASSERT_EQ(ed.Send(GTK_JARNEL_MSG_GETSELECTIONS), 3);
  ed.Send(GTK_JARNEL_MSG_SETADDITIONALSELECTIONTYPING, 1);
  ed.Type("X");
  EXPECT_EQ(ed.Text(), "aXdef\naX\naXdef\n");
  Undo();
  EXPECT_EQ(ed.Text(), text);

  // Columns 3 to 5, past the end of the short line, which therefore loses nothing in the cut.
  Rectangle(3, 15);
  ed.Send(msgCut);
  EXPECT_EQ(ed.Text(), "abcf\nab\nabcf\n");
  ed.Send(msgSetSel, 0, 0L);
  ed.Send(msgPaste);
  // The paste writes to several lines but is one step; the next undo takes back the cut.
  Undo();
  EXPECT_EQ(ed.Text(), "abcf\nab\nabcf\n");
  Undo();
  EXPECT_EQ(ed.Text(), text);

  // Column 2 on both ends: a rectangle without width, one caret in each of three lines.
  Rectangle(2, 12);
  ed.Send(msgDeleteBack);
  Undo();
  EXPECT_EQ(ed.Text(), text);
}

TEST_F(EditSequences, ContainerActionsJoinOrBreakTyping) {
  ed.SetText("");
  ed.Type("ab");
  ed.Send(msgAddUndoAction, 5, 1L); // may coalesce: typing goes on in the same step
  ed.Type("cd");
  Undo();
  EXPECT_EQ(ed.Text(), "");
  // One redo brings back both runs, so the container action did not split them.
  Redo();
  EXPECT_EQ(ed.Text(), "abcd");
  ed.Send(msgAddUndoAction, 6, 0L); // a step of its own
  ed.Type("ef");
  Undo();
  EXPECT_EQ(ed.Text(), "abcd");
}

TEST_F(EditSequences, UndoAndRedoAcrossHistoryGrowth) {
  ed.SetText("");
  std::string model;
  // Typing at the start after a move to the end never coalesces: one
  // step per character, many more than the history starts with.
  for (int i = 0; i < 700; i++) {
    const char c[2] = {static_cast<char>('a' + i % 26), '\0'};
    // Typing leaves the caret after the new character, so it is sent back to 0 each time. The text
    // therefore grows in reverse, which the model copies by inserting at its beginning.
    ed.Send(msgGotoPos, 0);
    ed.Type(c);
    model.insert(model.begin(), c[0]);
  }
  EXPECT_EQ(ed.Text(), model);
  int steps = 0;
  while (ed.Send(msgCanUndo)) {
    Undo();
    steps++;
  }
  EXPECT_EQ(steps, 700);
  EXPECT_EQ(ed.Text(), "");
  // An empty group opened half-way through redo keeps the rest of it.
  for (int i = 0; i < 350; i++)
    Redo();
  // If the empty group cut off the history, msgCanRedo would turn false here with only 350 of the
  // 700 characters back.
  ed.Send(msgBeginUndoAction);
  ed.Send(msgEndUndoAction);
  while (ed.Send(msgCanRedo))
    Redo();
  EXPECT_EQ(ed.Text(), model);
}

TEST_F(EditSequences, MixedLineEndsConvertAndUndo) {
  const char *mixed = "a\rb\nc\r\nd\r\r\n\n";
  const struct {
    int mode;
    const char *eol;
  } cases[] = {
      {GTK_JARNEL_END_OF_LINE_CRLF, "\r\n"}, {GTK_JARNEL_END_OF_LINE_CR, "\r"}, {GTK_JARNEL_END_OF_LINE_LF, "\n"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mode);
    ed.SetText(mixed);
    // Six line ends make seven lines: "\r\r\n" counts as a CR followed by a CRLF, not as three
    // ends. Conversion must keep that count.
    ASSERT_EQ(ed.Send(msgGetLineCount), 7);
    ed.Send(msgConvertEOLs, static_cast<unsigned long>(c.mode));
    const std::string eol = c.eol;
    EXPECT_EQ(ed.Text(), "a" + eol + "b" + eol + "c" + eol + "d" + eol + eol + eol);
    EXPECT_EQ(ed.Send(msgGetLineCount), 7);
    Undo();
    EXPECT_EQ(ed.Text(), mixed);
    EXPECT_EQ(ed.Send(msgGetLineCount), 7);
  }
}

TEST_F(EditSequences, LineMovesWithCrLfUndo) {
  // The last line has no line end. Moving it up must give "ef\r\ncd", with the end passing to the
  // line that is no longer last, and not run the two together.
  const char *text = "ab\r\ncd\r\nef";
  ed.Send(msgSetEOLMode, GTK_JARNEL_END_OF_LINE_CRLF);
  const struct {
    int line;
    unsigned int message;
    const char *after;
  } cases[] = {
      {1, msgLineTranspose, "cd\r\nab\r\nef"},         {2, msgMoveSelectedLinesUp, "ab\r\nef\r\ncd"},
      {0, msgMoveSelectedLinesDown, "cd\r\nab\r\nef"}, {1, msgMoveSelectedLinesDown, "ab\r\nef\r\ncd"},
      {1, msgLineDuplicate, "ab\r\ncd\r\ncd\r\nef"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    ed.SetText(text);
    ed.Send(msgGotoLine, static_cast<unsigned long>(c.line));
    ed.Send(c.message);
    EXPECT_EQ(ed.Text(), c.after);
    Undo();
    EXPECT_EQ(ed.Text(), text);
  }
}

TEST_F(EditSequences, Utf8StepsOverInvalidAndCutShortBytes) {
  ed.Send(msgSetCodePage, 65001);
  // a, two stray trail bytes, b, a euro sign, c, a four-byte character,
  // d and a lead byte cut short by the end of the text.
  const char *text = "a\x80\x80"
                     "b\xE2\x82\xAC"
                     "c\xF0\x9F\x98\x80"
                     "d\xE2\x82";
  ed.SetText(text);
  // Valid characters are crossed whole, 4 to 7 and 8 to 12. Stray and cut-short bytes are crossed
  // singly, as at 13, 14 and 15. Stepping back must stop at the same places.
  EXPECT_EQ(Steps(true), (std::vector<int>{1, 2, 3, 4, 7, 8, 12, 13, 14, 15}));
  EXPECT_EQ(Steps(false), (std::vector<int>{14, 13, 12, 8, 7, 4, 3, 2, 1, 0}));
  // From inside the euro sign.
  EXPECT_EQ(ed.Send(msgPositionAfter, 5), 7);
  EXPECT_EQ(ed.Send(msgPositionBefore, 5), 4);
  ed.Send(msgSetSel, 5, 5L);
  ed.Send(GTK_JARNEL_MSG_CHARRIGHT);
  EXPECT_EQ(ed.Send(msgGetCurrentPos), 7);
  // Backspace takes the whole euro sign, then the cut-short bytes one by one.
  ed.Send(msgGotoPos, 7);
  ed.Send(msgDeleteBack);
  // 15 bytes less the 3 of the euro sign.
  EXPECT_EQ(ed.Send(msgGetLength), 12);
  ed.Send(msgGotoPos, 12);
  ed.Send(msgDeleteBack);
  EXPECT_EQ(ed.Send(msgGetLength), 11);
  ed.Send(msgDeleteBack);
  // The literal is split because b and c are hex digits and would be read as part of the escape
  // before them.
  EXPECT_EQ(ed.Text(), "a\x80\x80"
                       "bc\xF0\x9F\x98\x80"
                       "d");
  // Stray bytes count as characters: a, two strays, b, c, the four-byte character and d.
  EXPECT_EQ(ed.Send(msgCountCharacters, 0, 10L), 7);
}

TEST_F(EditSequences, DoubleByteStepsFromLineStarts) {
  ed.Send(msgSetCodePage, 932);
  // A pair, then two pairs made of lead-range bytes, then a lone lead
  // byte ending the text after a line end.
  ed.SetText("a\x82\xA0"
             "b\x82\x82\x82\x82"
             "c\n\x82");
  EXPECT_EQ(Steps(true), (std::vector<int>{1, 3, 4, 6, 8, 9, 10, 11}));
  // 0x82 can be a lead or a trail byte, so looking at the byte before a position is not enough.
  // Going back from 8 must give 6, which depends on how the whole run from 4 pairs up.
  EXPECT_EQ(Steps(false), (std::vector<int>{10, 9, 8, 6, 4, 3, 1, 0}));
  EXPECT_EQ(ed.Send(msgPositionAfter, 2), 3);
  EXPECT_EQ(ed.Send(msgPositionBefore, 7), 6);
}

TEST_F(EditSequences, FoldLevelsMoveWithLines) {
  ed.SetText("a\nb\nc\nd\n");
  const int header = GTK_JARNEL_FOLD_LEVEL_BASE | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
  const int inner = GTK_JARNEL_FOLD_LEVEL_BASE + 1;
  ed.Send(GTK_JARNEL_MSG_SETFOLDLEVEL, 0, static_cast<long>(header));
  ed.Send(GTK_JARNEL_MSG_SETFOLDLEVEL, 1, static_cast<long>(inner));
  ed.Send(GTK_JARNEL_MSG_SETFOLDLEVEL, 2, static_cast<long>(inner));
  ed.Send(GTK_JARNEL_MSG_SETFOLDLEVEL, 3, static_cast<long>(GTK_JARNEL_FOLD_LEVEL_BASE));
  ed.Send(msgGotoPos, 2);
  ed.Send(msgNewLine);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDLEVEL, 0), header);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDLEVEL, 3) & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK, inner);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDLEVEL, 4), GTK_JARNEL_FOLD_LEVEL_BASE);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDPARENT, 3), 0);
  ed.Send(GTK_JARNEL_MSG_TOGGLEFOLD, 0);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDEXPANDED, 0), 0);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETLINEVISIBLE, 2), 0);
  // Lines outside the document change nothing and answer the base level.
  for (long line : {-1L, 100000L}) {
    ed.Send(GTK_JARNEL_MSG_SETFOLDLEVEL, static_cast<unsigned long>(line), 5L);
    ed.Send(GTK_JARNEL_MSG_TOGGLEFOLD, static_cast<unsigned long>(line));
    EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDLEVEL, static_cast<unsigned long>(line)), GTK_JARNEL_FOLD_LEVEL_BASE);
  }
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDEXPANDED, 0), 0);
}

TEST_F(EditSequences, MarkersAndIndicatorsMoveWithEdits) {
  ed.SetText("a\nb\nc\nd\n");
  const long handle = ed.Send(GTK_JARNEL_MSG_MARKERADD, 2, 3L);
  // 0 is the answer for a line outside the document, so a real handle is greater.
  ASSERT_GT(handle, 0);
  ed.Send(msgGotoPos, 0);
  ed.Send(msgNewLine);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARKERLINEFROMHANDLE, static_cast<unsigned long>(handle)), 3);
  // Deleting lines 2 and 3 leaves the marker on the line they join.
  ed.Send(msgSetSel, 4, 8L);
  ed.Send(msgClear);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARKERLINEFROMHANDLE, static_cast<unsigned long>(handle)), 2);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARKERADD, static_cast<unsigned long>(-1), 3L), 0);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARKERADD, 100, 3L), 0);
  // A marker number that is refused answers -1, unlike a bad line, which answers 0.
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARKERADD, 1, 40L), -1);

  ed.SetText("abcdefghij");
  ed.Send(GTK_JARNEL_MSG_SETINDICATORCURRENT, 2);
  ed.Send(GTK_JARNEL_MSG_INDICATORFILLRANGE, 3, 4L);
  ed.Send(msgGotoPos, 1);
  ed.Type("XY");
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORSTART, 2, 6L), 5);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATOREND, 2, 6L), 9);
  // The run was filled at 3 to 7 and moved to 5 to 9 by the two characters typed. Removing 4 to 7
  // takes its first two positions and leaves 4 to 6.
  ed.Send(msgSetSel, 4, 7L);
  ed.Send(msgClear);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORVALUEAT, 2, 4L), 1);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATOREND, 2, 4L), 6);
  // Indicators are not part of the undo history: the text put back has
  // none, and the rest of the run moves after it.
  Undo();
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORVALUEAT, 2, 5L), 0);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATORSTART, 2, 8L), 7);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_INDICATOREND, 2, 8L), 9);
}

TEST_F(EditSequences, SearchesInBothDirections) {
  ed.SetText("Foo foobar foo\nbar Foo");
  const int matchCase = GTK_JARNEL_FIND_OPTION_MATCHCASE;
  const int word = GTK_JARNEL_FIND_OPTION_WHOLEWORD;
  const int re = GTK_JARNEL_FIND_OPTION_REGEXP;
  const int posix = GTK_JARNEL_FIND_OPTION_POSIX;
  const struct {
    int flags;
    int start;
    int end;
    const char *what;
    long found;
  } cases[] = {
      {0, 0, 22, "foo", 0},
      {matchCase, 1, 22, "Foo", 19},
      {word, 1, 22, "foo", 11},
      {0, 22, 0, "foo", 19},
      {word | matchCase, 22, 0, "foo", 11},
      {0, -5, 100, "foo", 0},
      {0, 100, -5, "foo", 19},
      {re, 0, 22, "f[o]+b", 4},
      {re, 22, 0, "o+", 21},
      {re, 0, 22, "^bar", 15},
      {re, 0, 22, "foo$", 11},
      {re, 22, 0, "^F", 0},
      {re | posix, 0, 22, "(o+)b", 5},
      {re, 0, 22, "\\<bar", 15},
      {re, 100, -5, "Foo", 19},
      {re, 0, 22, "((", -1},
      {re, 0, 22, "[a-", -1},
      {re, 0, 22, "\\", -1},
  };
  // Ranges beyond the text are cut to 0 to 22. A backward "o+" matches at 21, the last "o" alone,
  // not the pair from 20. The last three patterns answer -1, the same as no match.
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.start) + ".." + std::to_string(c.end));
    EXPECT_EQ(FindInTarget(c.flags, c.start, c.end, c.what), c.found);
  }
  ed.Send(GTK_JARNEL_MSG_SETSEARCHFLAGS, 0);
  ed.Send(msgGotoPos, 22);
  ed.Send(GTK_JARNEL_MSG_SEARCHANCHOR);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_SEARCHPREV, 0, "foo"), 19);
  // The anchor is put at the start of the match just found, so the next backward search skips 19
  // and finds 11. A forward search anchored at 11 finds that same match again.
  ed.Send(GTK_JARNEL_MSG_SEARCHANCHOR);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_SEARCHPREV, 0, "foo"), 11);
  ed.Send(GTK_JARNEL_MSG_SEARCHANCHOR);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_SEARCHNEXT, 0, "foo"), 11);
}

TEST_F(EditSequences, Utf8SearchOverInvalidBytes) {
  ed.Send(msgSetCodePage, 65001);
  ed.SetText("x\xC3\xA9t\xC3\x89 \x80"
             "ab\xE2\x82");
  EXPECT_EQ(FindInTarget(0, 0, 12, "t"), 3);
  EXPECT_EQ(FindInTarget(0, 2, 12, "t"), 3); // starting inside a character
  EXPECT_EQ(FindInTarget(0, 12, 0, "ab"), 8);
  EXPECT_EQ(FindInTarget(0, 0, 12,
                         "\x80"
                         "a"),
            7);
  EXPECT_EQ(FindInTarget(0, 12, 0, "\xE2\x82"), 10);
  EXPECT_EQ(FindInTarget(0, 0, 12, "\xE2\x82"), 10);
  // Half of a character is not found inside it.
  EXPECT_EQ(FindInTarget(0, 12, 2, "\xC3"), -1);
}
