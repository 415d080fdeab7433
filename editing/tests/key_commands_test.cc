// Key commands and vertical caret movement on a headless editor.  The test
// surface measures 8 pixels a character and 15 a line; the text starts at
// x 17 and the view shows 10 lines.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "KeyMap.h"
#include "editor-host.h"
#include "gtkjarnelenums.h"

namespace {

// An Editor that a test can look inside. The using-declarations make its key handlers callable
// from test bodies, which are not subclasses, and the accessors read inherited state that the
// tests compare with message results.
class KeyEditor : public HeadlessEditor {
public:
  // Key and modifier pairs in the order KeyDefault received them. A key the map handles leaves no
  // entry, so the size tells how many keys fell through.
  std::vector<std::pair<int, int>> keysDefaulted;
  using Editor::KeyCommand;
  using Editor::KeyDown;
  using Editor::KeyDownWithModifiers;
  // The result 7 marks the answer as coming from this override: a key the map handles makes
  // KeyDown return 0, so KeysGoThroughTheKeyMap can tell the two apart by the return value.
  int KeyDefault(int key, int modifiers) override {
    keysDefaulted.emplace_back(key, modifiers);
    return 7;
  }
  // The x that vertical moves aim for. It can differ from the caret's own x, as it does after a
  // move onto a shorter line.
  int LastXChosen() const { return lastXChosen; }
  int ZoomLevel() const { return vs.zoomLevel; }
  // Shows an annotation of text below line.
  void Annotate(int line, const char *text) {
    // The heights are set last, for the whole document, once the text is stored and annotations
    // are switched on. With a two-line note the annotated line then counts as 3 display lines: its
    // own and two for the note.
    pdoc->AnnotationSetText(line, text);
    vs.annotationVisible = 1;
    SetAnnotationHeights(0, pdoc->LinesTotal());
  }
};

// Googletest builds a new fixture, and so a new editor, for each test. Within a test the editor is
// shared: wrap mode, virtual space options, stickiness and the remembered x carry over from one
// step or table row to the next unless they are set again.
class KeyCommandTest : public ::testing::Test {
protected:
  KeyEditor ed;

  // Single route for messages. The zero defaults suit the key commands, which take no arguments.
  // Results come back as long, so flags are compared with 0 and 1 and not with bool.
  long S(unsigned int message, long wParam = 0, long lParam = 0) {
    return ed.Send(message, static_cast<unsigned long>(wParam), lParam);
  }
  long Caret() { return S(GTK_JARNEL_MSG_GETCURRENTPOS); }
  long Anchor() { return S(GTK_JARNEL_MSG_GETANCHOR); }
  // Reads selection 0. The caret of a rectangular selection has a message of its own, which the
  // rectangular steps use instead.
  long CaretVirtualSpace() { return S(GTK_JARNEL_MSG_GETSELECTIONNCARETVIRTUALSPACE, 0); }
  // The LF mode makes NEWLINE insert a single byte, which the expected positions count on (3
  // becomes 4). The call replaces the whole text, so a table loop can use it to wipe out what the
  // row before did.
  void SetLf(const char *text) {
    S(GTK_JARNEL_MSG_SETEOLMODE, GTK_JARNEL_END_OF_LINE_LF);
    ed.SetText(text);
  }
  // The anchor comes first and the caret second, and the caret may lie before the anchor:
  // Select(9, 4) is a backward selection, and the tables use both directions.
  void Select(long anchor, long caret) { S(GTK_JARNEL_MSG_SETSEL, anchor, caret); }
  // Caret at pos with the remembered x taken from there.
  void PlaceCaret(long pos) {
    Select(pos, pos);
    // Must follow the selection, because the x is taken from where the caret is now. Without this
    // step a later LINEDOWN could aim for a column remembered from an earlier move.
    S(GTK_JARNEL_MSG_CHOOSECARETX);
  }
  // Lines "line 00" to "line 29", 8 bytes apart.
  void ThirtyLines() {
    std::string text;
    for (int i = 0; i < 30; i++)
      text += "line " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\n";
    text.pop_back();
    SetLf(text.c_str());
  }
  long LineOfCaret() { return S(GTK_JARNEL_MSG_LINEFROMPOSITION, Caret()); }
  long TopLine() { return S(GTK_JARNEL_MSG_GETFIRSTVISIBLELINE); }
};

// 0         1         2         3         4
// 0123456789012345678901234567890123456789012
// one two_three  four|    indented line||last
const char docWords[] = "one two_three  four\n    indented line\n\nlast";

// One table row: select anchor to caret, send command, compare the rest. A plain move ends with
// anchorAfter equal to caretAfter, while an extending one leaves anchorAfter at anchor. Only
// EditingCommands reads textAfter.
struct KeyCase {
  unsigned int command;
  long anchor;
  long caret;
  long anchorAfter;
  long caretAfter;
  const char *textAfter; // null: unchanged
};

// Lines of docWords start at 0, 20, 38 and 39, and the text ends at 43. VCHOME toggles: from 27 it
// goes to the first non-blank at 24, from 24 to the line start at 20, and from 20 back to 24.
// PARADOWN from 2 passes the blank line at 38 and lands on 39. Word parts split at the underscore:
// 4 to 7, then 7 to 13.
TEST_F(KeyCommandTest, MovementCommands) {
  const KeyCase cases[] = {
      // Characters; a selection collapses to its end without moving further.
      {GTK_JARNEL_MSG_CHARLEFT, 5, 5, 4, 4, nullptr},
      {GTK_JARNEL_MSG_CHARLEFT, 4, 9, 4, 4, nullptr},
      {GTK_JARNEL_MSG_CHARLEFT, 9, 4, 4, 4, nullptr},
      {GTK_JARNEL_MSG_CHARLEFT, 0, 0, 0, 0, nullptr},
      {GTK_JARNEL_MSG_CHARLEFT, 20, 20, 19, 19, nullptr},
      {GTK_JARNEL_MSG_CHARRIGHT, 5, 5, 6, 6, nullptr},
      {GTK_JARNEL_MSG_CHARRIGHT, 4, 9, 9, 9, nullptr},
      {GTK_JARNEL_MSG_CHARRIGHT, 9, 4, 9, 9, nullptr},
      {GTK_JARNEL_MSG_CHARRIGHT, 19, 19, 20, 20, nullptr},
      {GTK_JARNEL_MSG_CHARRIGHT, 43, 43, 43, 43, nullptr},
      {GTK_JARNEL_MSG_CHARLEFTEXTEND, 5, 5, 5, 4, nullptr},
      {GTK_JARNEL_MSG_CHARLEFTEXTEND, 2, 9, 2, 8, nullptr},
      {GTK_JARNEL_MSG_CHARRIGHTEXTEND, 5, 5, 5, 6, nullptr},
      {GTK_JARNEL_MSG_CHARRIGHTEXTEND, 9, 2, 9, 3, nullptr},
      // Words, word ends and word parts.
      {GTK_JARNEL_MSG_WORDRIGHT, 0, 0, 4, 4, nullptr},
      {GTK_JARNEL_MSG_WORDRIGHT, 4, 4, 15, 15, nullptr},
      {GTK_JARNEL_MSG_WORDRIGHT, 15, 15, 19, 19, nullptr}, // a line end is no space
      {GTK_JARNEL_MSG_WORDLEFT, 15, 15, 4, 4, nullptr},
      {GTK_JARNEL_MSG_WORDLEFT, 24, 24, 19, 19, nullptr},
      {GTK_JARNEL_MSG_WORDRIGHT, 19, 19, 24, 24, nullptr},
      {GTK_JARNEL_MSG_WORDLEFT, 4, 4, 0, 0, nullptr},
      {GTK_JARNEL_MSG_WORDRIGHTEXTEND, 0, 0, 0, 4, nullptr},
      {GTK_JARNEL_MSG_WORDLEFTEXTEND, 15, 15, 15, 4, nullptr},
      {GTK_JARNEL_MSG_WORDRIGHTEND, 0, 0, 3, 3, nullptr},
      {GTK_JARNEL_MSG_WORDRIGHTEND, 3, 3, 13, 13, nullptr},
      {GTK_JARNEL_MSG_WORDLEFTEND, 15, 15, 13, 13, nullptr},
      {GTK_JARNEL_MSG_WORDLEFTEND, 13, 13, 3, 3, nullptr},
      {GTK_JARNEL_MSG_WORDRIGHTENDEXTEND, 0, 0, 0, 3, nullptr},
      {GTK_JARNEL_MSG_WORDLEFTENDEXTEND, 15, 15, 15, 13, nullptr},
      {GTK_JARNEL_MSG_WORDPARTRIGHT, 4, 4, 7, 7, nullptr},
      {GTK_JARNEL_MSG_WORDPARTRIGHT, 7, 7, 13, 13, nullptr},
      {GTK_JARNEL_MSG_WORDPARTLEFT, 13, 13, 8, 8, nullptr},
      {GTK_JARNEL_MSG_WORDPARTLEFT, 8, 8, 4, 4, nullptr},
      {GTK_JARNEL_MSG_WORDPARTRIGHTEXTEND, 4, 4, 4, 7, nullptr},
      {GTK_JARNEL_MSG_WORDPARTLEFTEXTEND, 13, 13, 13, 8, nullptr},
      // Line starts and ends.
      {GTK_JARNEL_MSG_HOME, 27, 27, 20, 20, nullptr},
      {GTK_JARNEL_MSG_HOMEEXTEND, 27, 27, 27, 20, nullptr},
      {GTK_JARNEL_MSG_VCHOME, 27, 27, 24, 24, nullptr},
      {GTK_JARNEL_MSG_VCHOME, 24, 24, 20, 20, nullptr},
      {GTK_JARNEL_MSG_VCHOME, 20, 20, 24, 24, nullptr},
      {GTK_JARNEL_MSG_VCHOME, 22, 22, 24, 24, nullptr},
      {GTK_JARNEL_MSG_VCHOMEEXTEND, 30, 30, 30, 24, nullptr},
      {GTK_JARNEL_MSG_LINEEND, 22, 22, 37, 37, nullptr},
      {GTK_JARNEL_MSG_LINEENDEXTEND, 22, 22, 22, 37, nullptr},
      {GTK_JARNEL_MSG_HOMEDISPLAY, 27, 27, 20, 20, nullptr},
      {GTK_JARNEL_MSG_HOMEDISPLAYEXTEND, 27, 27, 27, 20, nullptr},
      {GTK_JARNEL_MSG_LINEENDDISPLAY, 22, 22, 37, 37, nullptr},
      {GTK_JARNEL_MSG_LINEENDDISPLAYEXTEND, 22, 22, 22, 37, nullptr},
      // On an unwrapped line the wrap-aware forms act on the document line.
      {GTK_JARNEL_MSG_HOMEWRAP, 27, 27, 20, 20, nullptr},
      {GTK_JARNEL_MSG_HOMEWRAPEXTEND, 27, 27, 27, 20, nullptr},
      {GTK_JARNEL_MSG_VCHOMEWRAP, 27, 27, 24, 24, nullptr},
      {GTK_JARNEL_MSG_VCHOMEWRAP, 24, 24, 20, 20, nullptr},
      {GTK_JARNEL_MSG_VCHOMEWRAPEXTEND, 27, 27, 27, 24, nullptr},
      {GTK_JARNEL_MSG_LINEENDWRAP, 22, 22, 37, 37, nullptr},
      {GTK_JARNEL_MSG_LINEENDWRAPEXTEND, 22, 22, 22, 37, nullptr},
      // The document.
      {GTK_JARNEL_MSG_DOCUMENTSTART, 27, 27, 0, 0, nullptr},
      {GTK_JARNEL_MSG_DOCUMENTSTARTEXTEND, 27, 27, 27, 0, nullptr},
      {GTK_JARNEL_MSG_DOCUMENTEND, 27, 27, 43, 43, nullptr},
      {GTK_JARNEL_MSG_DOCUMENTENDEXTEND, 27, 27, 27, 43, nullptr},
      // Lines and paragraphs, straight down and up at the same x.
      {GTK_JARNEL_MSG_LINEDOWN, 2, 2, 22, 22, nullptr},
      {GTK_JARNEL_MSG_LINEDOWNEXTEND, 2, 2, 2, 22, nullptr},
      {GTK_JARNEL_MSG_LINEUP, 22, 22, 2, 2, nullptr},
      {GTK_JARNEL_MSG_LINEUPEXTEND, 22, 22, 22, 2, nullptr},
      {GTK_JARNEL_MSG_PARADOWN, 2, 2, 39, 39, nullptr},
      {GTK_JARNEL_MSG_PARADOWNEXTEND, 2, 2, 2, 39, nullptr},
      {GTK_JARNEL_MSG_PARADOWN, 40, 40, 43, 43, nullptr},
      {GTK_JARNEL_MSG_PARAUP, 41, 41, 0, 0, nullptr},
      {GTK_JARNEL_MSG_PARAUP, 39, 39, 0, 0, nullptr},
      {GTK_JARNEL_MSG_PARAUPEXTEND, 27, 27, 27, 0, nullptr},
      {GTK_JARNEL_MSG_PAGEDOWN, 2, 2, 43, 43, nullptr}, // a page below is past the end
      {GTK_JARNEL_MSG_PAGEUP, 41, 41, 2, 2, nullptr},
      {GTK_JARNEL_MSG_PAGEDOWNEXTEND, 2, 2, 2, 43, nullptr},
      {GTK_JARNEL_MSG_PAGEUPEXTEND, 41, 41, 41, 2, nullptr},
  };
  for (const KeyCase &c : cases) {
    // Loading the text again gives each row the same start, so rows can be added, removed or
    // reordered freely.
    SetLf(docWords);
    Select(c.anchor, c.caret);
    // Ties the remembered x to this row's caret. The line and page rows need it: LINEDOWN from 2
    // reaches 22 because column 2 was chosen here and not left over from the row before.
    S(GTK_JARNEL_MSG_CHOOSECARETX);
    EXPECT_EQ(S(c.command), 0) << c.command;
    // The message prints the command number and the starting selection, which is enough to find
    // the failing row, since several rows share a command.
    EXPECT_EQ(Anchor(), c.anchorAfter) << c.command << " from " << c.anchor << "-" << c.caret;
    EXPECT_EQ(Caret(), c.caretAfter) << c.command << " from " << c.anchor << "-" << c.caret;
    // None of these commands, the extending ones included, may turn the selection into a
    // rectangle; that is left to the RECTEXTEND commands.
    EXPECT_EQ(S(GTK_JARNEL_MSG_SELECTIONISRECTANGLE), 0) << c.command;
  }
}

TEST_F(KeyCommandTest, EditingCommands) {
  const KeyCase cases[] = {
      {GTK_JARNEL_MSG_DELETEBACK, 5, 5, 4, 4, "one wo_three  four\n    indented line\n\nlast"},
      {GTK_JARNEL_MSG_DELETEBACK, 20, 20, 19, 19, "one two_three  four    indented line\n\nlast"},
      {GTK_JARNEL_MSG_DELETEBACKNOTLINE, 20, 20, 20, 20, nullptr},
      {GTK_JARNEL_MSG_DELETEBACKNOTLINE, 23, 23, 22, 22, "one two_three  four\n   indented line\n\nlast"},
      {GTK_JARNEL_MSG_DELWORDLEFT, 13, 13, 4, 4, "one   four\n    indented line\n\nlast"},
      {GTK_JARNEL_MSG_DELWORDRIGHT, 4, 4, 4, 4, "one four\n    indented line\n\nlast"},
      {GTK_JARNEL_MSG_DELWORDRIGHTEND, 3, 3, 3, 3, "one  four\n    indented line\n\nlast"},
      {GTK_JARNEL_MSG_DELLINELEFT, 27, 27, 20, 20, "one two_three  four\nented line\n\nlast"},
      {GTK_JARNEL_MSG_DELLINERIGHT, 27, 27, 27, 27, "one two_three  four\n    ind\n\nlast"},
      {GTK_JARNEL_MSG_LINEDELETE, 27, 27, 20, 20, "one two_three  four\n\nlast"},
      {GTK_JARNEL_MSG_LINEDELETE, 41, 41, 39, 39, "one two_three  four\n    indented line\n\n"},
      {GTK_JARNEL_MSG_LINEDUPLICATE, 27, 27, 27, 27,
       "one two_three  four\n    indented line\n    indented line\n\nlast"},
      {GTK_JARNEL_MSG_SELECTIONDUPLICATE, 0, 3, 0, 3, "oneone two_three  four\n    indented line\n\nlast"},
      {GTK_JARNEL_MSG_UPPERCASE, 0, 3, 0, 3, "ONE two_three  four\n    indented line\n\nlast"},
      {GTK_JARNEL_MSG_UPPERCASE, 4, 4, 4, 4, nullptr},
      {GTK_JARNEL_MSG_NEWLINE, 3, 3, 4, 4, "one\n two_three  four\n    indented line\n\nlast"},
      {GTK_JARNEL_MSG_FORMFEED, 3, 3, 4, 4, "one\f two_three  four\n    indented line\n\nlast"},
      // Tabs indent at the start of a line and are typed elsewhere.
      {GTK_JARNEL_MSG_TAB, 0, 0, 1, 1, "\tone two_three  four\n    indented line\n\nlast"},
      {GTK_JARNEL_MSG_TAB, 5, 5, 6, 6, "one t\two_three  four\n    indented line\n\nlast"},
      {GTK_JARNEL_MSG_TAB, 0, 27, 0, 40, "\tone two_three  four\n\t    indented line\n\nlast"},
      {GTK_JARNEL_MSG_BACKTAB, 24, 24, 20, 20, "one two_three  four\nindented line\n\nlast"},
      {GTK_JARNEL_MSG_BACKTAB, 30, 30, 28, 28, nullptr}, // back to column 8
  };
  for (const KeyCase &c : cases) {
    // The edits change the text, so reloading is essential here: the positions of every row refer
    // to the untouched docWords. No x is chosen, since nothing in this table moves vertically.
    SetLf(docWords);
    Select(c.anchor, c.caret);
    EXPECT_EQ(S(c.command), 0) << c.command;
    // A null textAfter stands for docWords itself, so rows such as DELETEBACKNOTLINE at a line
    // start prove that nothing was removed.
    EXPECT_EQ(ed.Text(), c.textAfter ? c.textAfter : docWords) << c.command << " from " << c.caret;
    EXPECT_EQ(Anchor(), c.anchorAfter) << c.command << " from " << c.anchor << "-" << c.caret;
    EXPECT_EQ(Caret(), c.caretAfter) << c.command << " from " << c.anchor << "-" << c.caret;
  }
}

TEST_F(KeyCommandTest, LowerCaseAndTranspose) {
  SetLf("ABC Def\nsecond");
  // The range 0-5 covers "ABC D", which holds all the capitals, so the whole line reads as lower
  // case afterwards.
  Select(0, 5);
  S(GTK_JARNEL_MSG_LOWERCASE);
  EXPECT_EQ(ed.Text(), "abc def\nsecond");
  Select(10, 10);
  S(GTK_JARNEL_MSG_LINETRANSPOSE);
  EXPECT_EQ(ed.Text(), "second\nabc def");
  EXPECT_EQ(Caret(), 7); // the start of the second of the two lines
  // One undo takes back the whole swap and no more: the lower case from the earlier command stays.
  S(GTK_JARNEL_MSG_UNDO);
  EXPECT_EQ(ed.Text(), "abc def\nsecond");
}

TEST_F(KeyCommandTest, LineCopyAndCut) {
  SetLf("first\nsecond\nthird\nfourth\nlast");
  // From the middle of line 1 to the middle of line 3: lines 1-3 whole.
  Select(8, 22);
  S(GTK_JARNEL_MSG_LINECOPY);
  EXPECT_EQ(ed.clipboard, "second\nthird\nfourth\n");
  EXPECT_EQ(ed.Text(), "first\nsecond\nthird\nfourth\nlast");
  // The last line has no line end to copy.
  Select(28, 28);
  S(GTK_JARNEL_MSG_LINECOPY);
  // The new copy replaces the clipboard contents and does not add to them.
  EXPECT_EQ(ed.clipboard, "last");
  Select(8, 8);
  S(GTK_JARNEL_MSG_LINECUT);
  EXPECT_EQ(ed.clipboard, "second\n");
  EXPECT_EQ(ed.Text(), "first\nthird\nfourth\nlast");
  // The caret ends at the start of the line that moved up into the gap, "third", with an empty
  // selection.
  EXPECT_EQ(Caret(), 6);
  EXPECT_EQ(Anchor(), 6);
}

// Position 2 is the end of the short line "ab". A caret past a line end keeps its byte position
// and counts the columns beyond it separately, so the steps check Caret() and CaretVirtualSpace()
// together.
TEST_F(KeyCommandTest, VirtualSpaceMovesOnlyWhenAllowed) {
  SetLf("ab\nabcdef");
  Select(2, 2);
  S(GTK_JARNEL_MSG_CHARRIGHT); // without the option: the next line
  EXPECT_EQ(Caret(), 3);

  S(GTK_JARNEL_MSG_SETVIRTUALSPACEOPTIONS, GTK_JARNEL_VIRTUAL_SPACE_USERACCESSIBLE);
  Select(2, 2);
  S(GTK_JARNEL_MSG_CHARRIGHT);
  S(GTK_JARNEL_MSG_CHARRIGHT);
  EXPECT_EQ(Caret(), 2);
  EXPECT_EQ(CaretVirtualSpace(), 2);
  // The anchor stays 2 columns past the end and the caret goes to 3, which gives a selection that
  // holds no text at all.
  S(GTK_JARNEL_MSG_CHARRIGHTEXTEND);
  EXPECT_EQ(CaretVirtualSpace(), 3);
  S(GTK_JARNEL_MSG_CHARLEFT); // a selection in virtual space collapses to its start
  EXPECT_EQ(CaretVirtualSpace(), 2);
  // Two steps use up the two virtual columns while the byte position stays at 2; the next CHARLEFT
  // is the first to cross a real character.
  S(GTK_JARNEL_MSG_CHARLEFT);
  S(GTK_JARNEL_MSG_CHARLEFT);
  EXPECT_EQ(Caret(), 2);
  EXPECT_EQ(CaretVirtualSpace(), 0);
  S(GTK_JARNEL_MSG_CHARLEFT);
  EXPECT_EQ(Caret(), 1);
  // Leaving virtual space to the left needs no option.
  Select(2, 2);
  S(GTK_JARNEL_MSG_CHARRIGHT);
  // The option is switched off while the caret is one column past the line end, so the step back
  // has to work without it.
  S(GTK_JARNEL_MSG_SETVIRTUALSPACEOPTIONS, 0);
  S(GTK_JARNEL_MSG_CHARLEFTEXTEND);
  EXPECT_EQ(Caret(), 2);
  EXPECT_EQ(CaretVirtualSpace(), 0);

  // Rectangular extension into virtual space has an option of its own.
  S(GTK_JARNEL_MSG_SETVIRTUALSPACEOPTIONS, GTK_JARNEL_VIRTUAL_SPACE_USERACCESSIBLE);
  // With only the user option set, the rectangular command treats the line end as a plain one and
  // goes on to position 3, the start of the next line.
  Select(2, 2);
  S(GTK_JARNEL_MSG_CHARRIGHTRECTEXTEND);
  EXPECT_EQ(S(GTK_JARNEL_MSG_SELECTIONISRECTANGLE), 1);
  EXPECT_EQ(Caret(), 3);
  // This value replaces the earlier option and does not add to it, so from here on only
  // rectangular selections may enter virtual space.
  S(GTK_JARNEL_MSG_SETVIRTUALSPACEOPTIONS, GTK_JARNEL_VIRTUAL_SPACE_RECTANGULARSELECTION);
  Select(2, 2);
  S(GTK_JARNEL_MSG_CHARRIGHTRECTEXTEND);
  EXPECT_EQ(Caret(), 2);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETRECTANGULARSELECTIONCARETVIRTUALSPACE), 1);
  S(GTK_JARNEL_MSG_CHARLEFTRECTEXTEND);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETRECTANGULARSELECTIONCARETVIRTUALSPACE), 0);
}

TEST_F(KeyCommandTest, DeleteWordRightFillsVirtualSpaceFirst) {
  SetLf("ab\ncd ef");
  S(GTK_JARNEL_MSG_SETVIRTUALSPACEOPTIONS, GTK_JARNEL_VIRTUAL_SPACE_USERACCESSIBLE);
  Select(2, 2);
  S(GTK_JARNEL_MSG_CHARRIGHT);
  S(GTK_JARNEL_MSG_CHARRIGHT);
  // The caret is 2 columns past "ab". The fill puts spaces at 2 and 3 and moves the caret to 4,
  // then the line feed before "cd" is deleted, which joins the lines.
  S(GTK_JARNEL_MSG_DELWORDRIGHT);
  // Two real spaces, then the line end up to the next word goes.
  EXPECT_EQ(ed.Text(), "ab  cd ef");
  EXPECT_EQ(Caret(), 4);
  EXPECT_EQ(CaretVirtualSpace(), 0);
  // Filling and deleting must form one undo group; otherwise this single undo would bring back the
  // line feed but leave the two spaces.
  S(GTK_JARNEL_MSG_UNDO); // one step
  EXPECT_EQ(ed.Text(), "ab\ncd ef");
  // Deleting to the left drops the virtual space.
  Select(2, 2);
  S(GTK_JARNEL_MSG_CHARRIGHT);
  S(GTK_JARNEL_MSG_DELWORDLEFT);
  EXPECT_EQ(ed.Text(), "\ncd ef");
  EXPECT_EQ(Caret(), 0);
  EXPECT_EQ(CaretVirtualSpace(), 0);
}

TEST_F(KeyCommandTest, RectangularExtension) {
  SetLf("abcdef\nabcdef\nabcdef");
  Select(1, 1);
  S(GTK_JARNEL_MSG_CHOOSECARETX);
  S(GTK_JARNEL_MSG_LINEDOWNRECTEXTEND);
  S(GTK_JARNEL_MSG_LINEDOWNRECTEXTEND);
  S(GTK_JARNEL_MSG_CHARRIGHTRECTEXTEND);
  S(GTK_JARNEL_MSG_CHARRIGHTRECTEXTEND);
  EXPECT_EQ(S(GTK_JARNEL_MSG_SELECTIONISRECTANGLE), 1);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONS), 3);
  EXPECT_EQ(Caret(), 17);
  EXPECT_EQ(Anchor(), 1);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETLINESELSTARTPOSITION, 1), 8);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETLINESELENDPOSITION, 1), 10);
  S(GTK_JARNEL_MSG_LINEUPRECTEXTEND);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONS), 2);
  S(GTK_JARNEL_MSG_LINEENDRECTEXTEND);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETLINESELENDPOSITION, 0), 6);
  // The caret is now at column 0, left of the anchor's column 1. The line's range is still
  // reported in ascending order: 7 to 8.
  S(GTK_JARNEL_MSG_HOMERECTEXTEND);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETLINESELSTARTPOSITION, 1), 7);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETLINESELENDPOSITION, 1), 8);
  // A plain move ends the rectangle: down from its last line.
  S(GTK_JARNEL_MSG_LINEDOWN);
  EXPECT_EQ(S(GTK_JARNEL_MSG_SELECTIONISRECTANGLE), 0);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETSELECTIONS), 1);
  EXPECT_EQ(LineOfCaret(), 2);
}

TEST_F(KeyCommandTest, VerticalMovesKeepTheRememberedColumn) {
  // Line 0 and 2 are long, line 1 has 5 characters.
  SetLf("0123456789012345678901234\nabcde\n0123456789012345678901234567");
  PlaceCaret(20);
  const int x = ed.LastXChosen();
  S(GTK_JARNEL_MSG_LINEDOWN);
  EXPECT_EQ(Caret(), 31); // the end of the short line
  S(GTK_JARNEL_MSG_LINEDOWN);
  EXPECT_EQ(Caret(), 52); // column 20 again
  // Vertical moves read the remembered x without replacing it, even when a short line cut the
  // caret back to column 5. That is what lets it return to column 20.
  EXPECT_EQ(ed.LastXChosen(), x);
  S(GTK_JARNEL_MSG_LINEUP);
  S(GTK_JARNEL_MSG_LINEUP);
  EXPECT_EQ(Caret(), 20);
  // On the first line there is nothing above: it stays at its column.
  S(GTK_JARNEL_MSG_LINEUP);
  EXPECT_EQ(Caret(), 20);
  // On the last line it stays on the last line.
  PlaceCaret(40);
  S(GTK_JARNEL_MSG_LINEDOWN);
  EXPECT_EQ(LineOfCaret(), 2);
  // A horizontal move chooses a new column.
  PlaceCaret(20);
  // Column 19 is remembered after this step, so two lines further down the caret is at 32 + 19 =
  // 51.
  S(GTK_JARNEL_MSG_CHARLEFT);
  S(GTK_JARNEL_MSG_LINEDOWN);
  S(GTK_JARNEL_MSG_LINEDOWN);
  EXPECT_EQ(Caret(), 51);

  // With user virtual space the caret keeps the column on the short line.
  S(GTK_JARNEL_MSG_SETVIRTUALSPACEOPTIONS, GTK_JARNEL_VIRTUAL_SPACE_USERACCESSIBLE);
  PlaceCaret(20);
  S(GTK_JARNEL_MSG_LINEDOWN);
  EXPECT_EQ(Caret(), 31);
  // The short line has 5 characters, so column 20 lies 15 columns past its end.
  EXPECT_EQ(CaretVirtualSpace(), 15);
  S(GTK_JARNEL_MSG_LINEDOWN);
  EXPECT_EQ(Caret(), 52);
  EXPECT_EQ(CaretVirtualSpace(), 0);
}

// An edit that chooses the column replaces the remembered x with the caret's new x; one that does
// not leaves it for the next vertical move. WHITESPACE splits the commands: TAB keeps the old x,
// while DELETEBACK and BACKTAB choose a new one.
TEST_F(KeyCommandTest, CaretStickinessDecidesWhetherEditsChooseTheColumn) {
  struct Case {
    unsigned int command;
    int sticky;
    bool chooses;
  };
  const Case cases[] = {
      {GTK_JARNEL_MSG_DELETEBACK, GTK_JARNEL_CARET_STICKY_OFF, true},
      {GTK_JARNEL_MSG_DELETEBACK, GTK_JARNEL_CARET_STICKY_ON, false},
      {GTK_JARNEL_MSG_DELETEBACK, GTK_JARNEL_CARET_STICKY_WHITESPACE, true},
      {GTK_JARNEL_MSG_DELETEBACKNOTLINE, GTK_JARNEL_CARET_STICKY_ON, false},
      {GTK_JARNEL_MSG_TAB, GTK_JARNEL_CARET_STICKY_OFF, true},
      {GTK_JARNEL_MSG_TAB, GTK_JARNEL_CARET_STICKY_ON, false},
      {GTK_JARNEL_MSG_TAB, GTK_JARNEL_CARET_STICKY_WHITESPACE, false},
      {GTK_JARNEL_MSG_BACKTAB, GTK_JARNEL_CARET_STICKY_OFF, true},
      {GTK_JARNEL_MSG_BACKTAB, GTK_JARNEL_CARET_STICKY_ON, false},
      {GTK_JARNEL_MSG_BACKTAB, GTK_JARNEL_CARET_STICKY_WHITESPACE, true},
  };
  for (const Case &c : cases) {
    SetLf("        abcdef");
    PlaceCaret(12); // column 12
    // Read before the command, as this is the value expected when the edit must leave the x alone.
    const int before = ed.LastXChosen();
    S(GTK_JARNEL_MSG_SETCARETSTICKY, c.sticky);
    S(c.command);
    const int expected = c.chooses ? static_cast<int>(S(GTK_JARNEL_MSG_POINTXFROMPOSITION, 0, Caret())) : before;
    // Guards the row itself. If the caret had not moved, the old and the new x would be equal and
    // the next check would pass for either behaviour.
    EXPECT_NE(Caret(), 12) << c.command;
    EXPECT_EQ(ed.LastXChosen(), expected) << c.command << " sticky " << c.sticky;
  }
}

TEST_F(KeyCommandTest, VerticalMovesSkipHiddenLines) {
  SetLf("aaaa\nbbbb\ncccc\ndddd");
  ed.HideLines(1, 2);
  PlaceCaret(2);
  S(GTK_JARNEL_MSG_LINEDOWN);
  EXPECT_EQ(Caret(), 17);
  S(GTK_JARNEL_MSG_LINEUP);
  EXPECT_EQ(Caret(), 2);
}

TEST_F(KeyCommandTest, VerticalMovesStepOverAnnotations) {
  SetLf("aaaa\nbbbb\ncccc");
  ed.Annotate(0, "note one\nnote two"); // two display lines below line 0
  // Checked with ASSERT because the moves below only show something if the note really takes up
  // display lines. Each LINEDOWN must then pass them and reach column 2 of the next text line: 5 +
  // 2 = 7, 10 + 2 = 12.
  ASSERT_EQ(ed.LineHeightOf(0), 3);
  PlaceCaret(2);
  S(GTK_JARNEL_MSG_LINEDOWN);
  EXPECT_EQ(Caret(), 7);
  S(GTK_JARNEL_MSG_LINEDOWN);
  EXPECT_EQ(Caret(), 12);
  S(GTK_JARNEL_MSG_LINEUP);
  S(GTK_JARNEL_MSG_LINEUP);
  EXPECT_EQ(Caret(), 2);
}

TEST_F(KeyCommandTest, ParagraphDownStopsWhenTheRestIsHidden) {
  SetLf("one\ntwo\n\nthree\nfour");
  // Hides "three" and "four", everything after the blank line. The next paragraph would start at
  // 9, which is not shown, so the downward move has nowhere to go.
  ed.HideLines(3, 4);
  Select(1, 1);
  S(GTK_JARNEL_MSG_PARADOWN);
  EXPECT_EQ(Caret(), 3); // the end of the line the move started on
  // Up from the hidden text's start goes to the paragraph before.
  Select(9, 9);
  // Position 9 starts the paragraph after the blank line; going up passes that blank line and
  // stops at the start of "one", position 0.
  S(GTK_JARNEL_MSG_PARAUP);
  EXPECT_EQ(Caret(), 0);
}

TEST_F(KeyCommandTest, WrappedLinesMoveByDisplayLine) {
  // A narrow view: the first line wraps into display lines starting at
  // 0, 8 and 16.
  ed.window.client = PRectangle(0, 0, 17 + 80 + 1, 150);
  SetLf("abcdefghijklmnopqrstuvwxy\nshort");
  S(GTK_JARNEL_MSG_SETWRAPMODE, GTK_JARNEL_WRAP_CHAR);
  S(GTK_JARNEL_MSG_DOCUMENTSTART); // a caret move wraps what is pending
  ASSERT_EQ(S(GTK_JARNEL_MSG_WRAPCOUNT, 0), 3);
  ASSERT_EQ(S(GTK_JARNEL_MSG_POINTYFROMPOSITION, 0, 7), 0);
  ASSERT_EQ(S(GTK_JARNEL_MSG_POINTYFROMPOSITION, 0, 8), 15);
  ASSERT_EQ(S(GTK_JARNEL_MSG_POINTYFROMPOSITION, 0, 15), 15);
  ASSERT_EQ(S(GTK_JARNEL_MSG_POINTYFROMPOSITION, 0, 16), 30);

  PlaceCaret(3);
  // Column 3 is kept on each display line: 3, 8 + 3 = 11, 16 + 3 = 19, then 26 + 3 = 29 on the
  // next document line.
  S(GTK_JARNEL_MSG_LINEDOWN);
  EXPECT_EQ(Caret(), 11); // the second display line of the same line
  S(GTK_JARNEL_MSG_LINEDOWN);
  EXPECT_EQ(Caret(), 19);
  S(GTK_JARNEL_MSG_LINEDOWN);
  EXPECT_EQ(Caret(), 29);
  S(GTK_JARNEL_MSG_LINEUP);
  EXPECT_EQ(Caret(), 19);
  S(GTK_JARNEL_MSG_LINEUP);
  S(GTK_JARNEL_MSG_LINEUP);
  EXPECT_EQ(Caret(), 3);

  // Home and end of display lines; a wrapped display line ends before its
  // last character.
  Select(12, 12);
  S(GTK_JARNEL_MSG_HOMEDISPLAY);
  EXPECT_EQ(Caret(), 8);
  Select(12, 12);
  // Stops at 15 and not 16, since 16 is already the start of the next display line and the caret
  // would be drawn there.
  S(GTK_JARNEL_MSG_LINEENDDISPLAY);
  EXPECT_EQ(Caret(), 15);
  Select(12, 12);
  S(GTK_JARNEL_MSG_HOMEWRAP);
  EXPECT_EQ(Caret(), 8);
  // The wrap-aware commands work in two steps. The first press goes to the edge of the display
  // line, 8; a press from that edge goes on to the start of the document line, 0. LINEENDWRAP does
  // the same with 15 and 25.
  S(GTK_JARNEL_MSG_HOMEWRAP);
  EXPECT_EQ(Caret(), 0);
  Select(10, 10);
  S(GTK_JARNEL_MSG_LINEENDWRAP);
  EXPECT_EQ(Caret(), 15);
  S(GTK_JARNEL_MSG_LINEENDWRAP);
  EXPECT_EQ(Caret(), 25);
  Select(12, 12);
  S(GTK_JARNEL_MSG_VCHOMEWRAP);
  EXPECT_EQ(Caret(), 8);
  S(GTK_JARNEL_MSG_VCHOMEWRAP);
  EXPECT_EQ(Caret(), 0);
  Select(10, 12);
  // The caret passes over the anchor, from 12 to 8, and the anchor stays at 10.
  S(GTK_JARNEL_MSG_HOMEWRAPEXTEND);
  EXPECT_EQ(Anchor(), 10);
  EXPECT_EQ(Caret(), 8);
  Select(10, 10);
  S(GTK_JARNEL_MSG_LINEENDWRAPEXTEND);
  EXPECT_EQ(Anchor(), 10);
  EXPECT_EQ(Caret(), 15);
}

TEST_F(KeyCommandTest, PagesMoveTheViewAndTheCaret) {
  ThirtyLines(); // 10 lines shown, a page is 9 lines
  PlaceCaret(2 * 8 + 3);
  S(GTK_JARNEL_MSG_PAGEDOWN);
  EXPECT_EQ(TopLine(), 9);
  EXPECT_EQ(Caret(), 11 * 8 + 3);
  S(GTK_JARNEL_MSG_PAGEDOWN);
  EXPECT_EQ(TopLine(), 18);
  EXPECT_EQ(Caret(), 20 * 8 + 3);
  // Near the end the view stops at line 20 while the caret goes on.
  S(GTK_JARNEL_MSG_PAGEDOWN);
  EXPECT_EQ(TopLine(), 20);
  EXPECT_EQ(Caret(), 29 * 8 + 3);
  S(GTK_JARNEL_MSG_PAGEDOWN);
  EXPECT_EQ(LineOfCaret(), 29);
  S(GTK_JARNEL_MSG_PAGEUP);
  EXPECT_EQ(TopLine(), 11);
  S(GTK_JARNEL_MSG_PAGEUPEXTEND);
  EXPECT_EQ(TopLine(), 2);
  EXPECT_EQ(Anchor(), 20 * 8 + 3);
  EXPECT_EQ(Caret(), 11 * 8 + 3);
}

TEST_F(KeyCommandTest, StutteredPagesGoToThePageEdgeFirst) {
  ThirtyLines();
  PlaceCaret(3 * 8 + 2);
  S(GTK_JARNEL_MSG_STUTTEREDPAGEDOWN);
  EXPECT_EQ(TopLine(), 0);
  EXPECT_EQ(Caret(), 9 * 8 + 2); // the last line of the page
  // Now the caret is already on the last shown line, so the same command pages: the top becomes 9
  // and the caret goes to the new last line, 18.
  S(GTK_JARNEL_MSG_STUTTEREDPAGEDOWN);
  EXPECT_EQ(TopLine(), 9);
  EXPECT_EQ(Caret(), 18 * 8 + 2);
  S(GTK_JARNEL_MSG_STUTTEREDPAGEUP);
  EXPECT_EQ(TopLine(), 9);
  EXPECT_EQ(Caret(), 9 * 8 + 2); // the top of the page
  S(GTK_JARNEL_MSG_STUTTEREDPAGEUPEXTEND);
  EXPECT_EQ(TopLine(), 0);
  EXPECT_EQ(Anchor(), 9 * 8 + 2);
  EXPECT_EQ(Caret(), 0 * 8 + 2);
  S(GTK_JARNEL_MSG_STUTTEREDPAGEDOWNEXTEND);
  EXPECT_EQ(Caret(), 9 * 8 + 2);
}

TEST_F(KeyCommandTest, ScrollCommands) {
  ThirtyLines();
  PlaceCaret(3);
  S(GTK_JARNEL_MSG_LINESCROLLDOWN);
  EXPECT_EQ(TopLine(), 1);
  EXPECT_EQ(Caret(), 1 * 8 + 3); // pulled onto the first shown line
  S(GTK_JARNEL_MSG_LINESCROLLUP);
  EXPECT_EQ(TopLine(), 0);
  EXPECT_EQ(Caret(), 1 * 8 + 3);
  S(2629); // to the document end; the caret stays
  EXPECT_EQ(TopLine(), 20);
  EXPECT_EQ(Caret(), 1 * 8 + 3);
  S(2628); // to the document start
  EXPECT_EQ(TopLine(), 0);
}

TEST_F(KeyCommandTest, ZoomStopsAtItsLimits) {
  for (int i = 0; i < 30; i++)
    S(GTK_JARNEL_MSG_ZOOMIN);
  // Thirty requests stop at 20. The count below shows that each step that changed the level sent
  // one notification, and the ten requests beyond the limit sent none.
  EXPECT_EQ(ed.ZoomLevel(), 20);
  int zooms = 0;
  for (const ZoqNotification &zn : ed.notifications)
    zooms += zn.code == 2018 ? 1 : 0;
  EXPECT_EQ(zooms, 20);
  // Going from 20 to -10 takes 30 steps; the other ten find the level at its lower limit.
  for (int i = 0; i < 40; i++)
    S(GTK_JARNEL_MSG_ZOOMOUT);
  EXPECT_EQ(ed.ZoomLevel(), -10);
}

TEST_F(KeyCommandTest, OvertypeToggleReportsAnUpdate) {
  // Drops whatever setting up the editor reported, so the last entry checked below stems from the
  // toggle.
  ed.notifications.clear();
  S(GTK_JARNEL_MSG_EDITTOGGLEOVERTYPE);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETOVERTYPE), 1);
  // Has to be an ASSERT: back() on an empty vector is undefined, so the test must not go on
  // without an entry.
  ASSERT_FALSE(ed.notifications.empty());
  EXPECT_EQ(ed.notifications.back().code, Editor::notifyUpdateUI);
  EXPECT_EQ(ed.notifications.back().updateFlags & GTK_JARNEL_UPDATE_CONTENT, GTK_JARNEL_UPDATE_CONTENT);
  S(GTK_JARNEL_MSG_EDITTOGGLEOVERTYPE);
  EXPECT_EQ(S(GTK_JARNEL_MSG_GETOVERTYPE), 0);
}

TEST_F(KeyCommandTest, KeysGoThroughTheKeyMap) {
  SetLf("abc\ndef");
  Select(1, 1);
  bool consumed = false;
  EXPECT_EQ(ed.KeyDown(JARNEL_KEY_RIGHT, false, false, false, &consumed), 0);
  EXPECT_TRUE(consumed);
  EXPECT_EQ(Caret(), 2);
  ed.KeyDown(JARNEL_KEY_DOWN, false, false, false, &consumed);
  EXPECT_EQ(Caret(), 6);
  // The first flag is shift, which selects the extending form: the anchor stays at 6 and only the
  // caret moves.
  ed.KeyDown(JARNEL_KEY_LEFT, true, false, false, &consumed);
  EXPECT_EQ(Anchor(), 6);
  EXPECT_EQ(Caret(), 5);
  ed.KeyDown(JARNEL_KEY_END, false, true, false, &consumed);
  EXPECT_EQ(Caret(), 7);
  // A key without a binding goes to the platform.
  EXPECT_EQ(ed.KeyDownWithModifiers('Q', JARNEL_MOD_ALT | JARNEL_MOD_CTRL | JARNEL_MOD_SHIFT, &consumed), 7);
  // The caller's flag was true from the earlier keys, so the handler must write false itself for a
  // key it passes on.
  EXPECT_FALSE(consumed);
  ASSERT_EQ(ed.keysDefaulted.size(), 1u);
  // The 7 in this pair is the mask of the three modifiers combined, not the return value of
  // KeyDefault, which happens to be the same number.
  EXPECT_EQ(ed.keysDefaulted[0], std::make_pair(static_cast<int>('Q'), 7));
  // Numbers that are no key commands do nothing.
  const std::string before = ed.Text();
  // A handled command also returns 0, so the result alone proves little; the text and the caret
  // are compared afterwards as well.
  for (unsigned int number : {2000u, 2299u, 2350u, 2412u, 2630u})
    EXPECT_EQ(ed.KeyCommand(number), 0);
  EXPECT_EQ(ed.Text(), before);
  EXPECT_EQ(Caret(), 7);
}

} // namespace
