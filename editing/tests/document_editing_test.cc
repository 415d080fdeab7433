// Document editing: insertion and deletion with notifications, undo and
// redo, line-end conversion.
#include <gtest/gtest.h>

#include <memory>
#include <climits>
#include <string>
#include <vector>

#include "test-support.h"

using namespace flags;

namespace {

// One step of an edit script.
struct Op {
  // Delete removes a number of bytes, while DelChar and DelBack remove the one character after or
  // before a position.
  enum Kind {
    Insert,
    Delete,
    Undo,
    Redo,
    Begin,
    End,
    Save,
    DelChar,
    DelBack
  } kind;
  int position = 0;
  std::string text; // inserted text
  int length = 0;   // deleted length
};

Op Ins(int pos, std::string s) {
  return {Op::Insert, pos, std::move(s), 0};
}
Op Del(int pos, int len) {
  return {Op::Delete, pos, "", len};
}
Op UndoOp() {
  return {Op::Undo, 0, "", 0};
}
Op RedoOp() {
  return {Op::Redo, 0, "", 0};
}
Op Begin() {
  return {Op::Begin, 0, "", 0};
}
Op End() {
  return {Op::End, 0, "", 0};
}
Op Save() {
  return {Op::Save, 0, "", 0};
}
Op DelCharOp(int pos) {
  return {Op::DelChar, pos, "", 0};
}
Op DelBackOp(int pos) {
  return {Op::DelBack, pos, "", 0};
}

// text and the three flags describe the document once all ops have run; nothing is checked in
// between.
struct Script {
  const char *name;
  std::vector<Op> ops;
  std::string text;
  bool canUndo;
  bool canRedo;
  bool atSavePoint;
};

// Ignores what the calls answer, so a refused edit does not stop a script.
// InvalidEditsChangeNothing depends on this and shows the refusals through the final text.
void Apply(Document &doc, const Op &op) {
  switch (op.kind) {
  case Op::Insert:
    doc.InsertString(op.position, op.text.data(), static_cast<int>(op.text.size()));
    break;
  case Op::Delete:
    doc.DeleteChars(op.position, op.length);
    break;
  case Op::Undo:
    doc.Undo();
    break;
  case Op::Redo:
    doc.Redo();
    break;
  case Op::Begin:
    doc.BeginUndoAction();
    break;
  case Op::End:
    doc.EndUndoAction();
    break;
  case Op::Save:
    doc.SetSavePoint();
    break;
  case Op::DelChar:
    doc.DelChar(op.position);
    break;
  case Op::DelBack:
    doc.DelCharBack(op.position);
    break;
  }
}

class EditScripts : public ::testing::TestWithParam<Script> {};

} // namespace

TEST_P(EditScripts, ResultingState) {
  const Script &s = GetParam();
  Document doc;
  for (const Op &op : s.ops)
    Apply(doc, op);
  EXPECT_EQ(TextOf(doc), s.text);
  // Line starts are worked out again from the expected text, so every script also checks that
  // edits, undo and redo keep the line index right.
  EXPECT_EQ(LineStartsOf(doc), ExpectedLineStarts(s.text));
  EXPECT_EQ(doc.CanUndo(), s.canUndo);
  EXPECT_EQ(doc.CanRedo(), s.canRedo);
  EXPECT_EQ(doc.IsSavePoint(), s.atSavePoint);
}

// Insertions that each begin where the last one ended form one step, so a single undo removes all
// of "abc" and returns to the save point a new document starts with. In TwoPlacesTwoSteps X goes
// in at 0, not at 2, and is undone alone. Backspacing at 4 and then 3 joins into one step too. In
// SavePointLostAfterUndoAndTyping the new text drops the redo branch that led to the save point,
// so the document no longer counts as saved.
INSTANTIATE_TEST_SUITE_P(
    Document, EditScripts,
    ::testing::Values(
        Script{"TypeAndUndoWord", {Ins(0, "a"), Ins(1, "b"), Ins(2, "c"), UndoOp()}, "", false, true, true},
        Script{"TypeUndoRedo", {Ins(0, "a"), Ins(1, "b"), UndoOp(), RedoOp()}, "ab", true, false, false},
        Script{"TwoPlacesTwoSteps", {Ins(0, "ab"), Ins(0, "X"), UndoOp()}, "ab", true, true, false},
        Script{"BackspacesJoin", {Ins(0, "hello"), Del(4, 1), Del(3, 1), UndoOp()}, "hello", true, true, false},
        Script{"GroupUndoneAtOnce",
               {Ins(0, "one\r\ntwo"), Begin(), Ins(0, "A"), Del(5, 2), Ins(8, "\n"), End(), UndoOp()},
               "one\r\ntwo",
               true,
               true,
               false},
        Script{"SavePointReachedByUndo", {Ins(0, "x"), Save(), Ins(1, "y"), UndoOp()}, "x", true, true, true},
        Script{"SavePointReachedByRedo", {Ins(0, "x"), Save(), UndoOp(), RedoOp()}, "x", true, false, true},
        Script{
            "SavePointLostAfterUndoAndTyping", {Ins(0, "x"), Save(), UndoOp(), Ins(0, "z")}, "z", true, false, false},
        Script{"RedoBranchDroppedByEdit",
               {Ins(0, "ab"), Ins(9 - 9, "c"), UndoOp(), Ins(2, "d")},
               "abd",
               true,
               false,
               false},
        Script{"DelCharTakesCrLf", {Ins(0, "a\r\nb"), DelCharOp(1)}, "ab", true, false, false},
        Script{"DelCharBackTakesCrLf", {Ins(0, "a\r\nb"), DelBackOp(3)}, "ab", true, false, false},
        Script{"DelCharBackAtStart", {Ins(0, "ab"), DelBackOp(0)}, "ab", true, false, false},
        Script{"UndoEverythingThenRedoEverything",
               {Ins(0, "1\n2\n3"), Del(1, 2), Ins(0, "\r"), Ins(9 - 9, "\r"), UndoOp(), UndoOp(), UndoOp(), RedoOp(),
                RedoOp(), RedoOp()},
               "\r\r1\n3",
               true,
               false,
               false},
        Script{"InvalidEditsChangeNothing",
               {Ins(0, "abc"), Ins(5, "x"), Ins(-1, "x"), Del(2, 2), Del(-1, 1)},
               "abc",
               true,
               false,
               false}),
    [](const ::testing::TestParamInfo<Script> &info) { return info.param.name; });

TEST(DocumentEditing, InsertionNotifications) {
  // Declared before the document, so it is destroyed after it and the document's pointer to it
  // stays valid throughout.
  RecordingWatcher w;
  Document doc;
  doc.AddWatcher(&w, nullptr);
  EXPECT_TRUE(doc.InsertCString(0, "ab\ncd"));
  // One insertion gives three reports in a fixed order: before the change, on leaving the save
  // point, and after the change. Only the last one carries the line delta.
  ASSERT_EQ(w.log.size(), 3u);
  EXPECT_EQ(w.log[0].kind, "modified");
  EXPECT_EQ(w.log[0].flags, BEFORE_INSERT | USER);
  EXPECT_EQ(w.log[0].position, 0);
  EXPECT_EQ(w.log[0].length, 5);
  EXPECT_EQ(w.log[0].text, "ab\ncd");
  // At the save point: the document tells its watchers it left it.
  EXPECT_EQ(w.log[1].kind, "savepoint");
  EXPECT_FALSE(w.log[1].atSavePoint);
  // START marks the first action of an undo step.
  EXPECT_EQ(w.log[2].flags, INSERT | USER | START);
  EXPECT_EQ(w.log[2].lineDelta, 1);
  EXPECT_EQ(w.log[2].text, "ab\ncd");

  w.log.clear();
  doc.InsertCString(5, "e"); // typing straight on: same step
  // No save point report this time, since the document had already left it, and no START, because
  // the insertion at 5 continues the first one.
  ASSERT_EQ(w.log.size(), 2u);
  EXPECT_EQ(w.log[1].flags, INSERT | USER);
}

TEST(DocumentEditing, DeletionNotifications) {
  RecordingWatcher w;
  Document doc;
  doc.InsertCString(0, "ab\r\ncd");
  // Attached after the insertion, so the log holds only what the deletions report.
  doc.AddWatcher(&w, nullptr);
  EXPECT_FALSE(doc.DeleteChars(0, 0));
  // 4 + 3 runs past the length of 6. Refused calls change nothing and so report nothing, not even
  // the BEFORE part.
  EXPECT_FALSE(doc.DeleteChars(4, 3));
  EXPECT_TRUE(w.log.empty());
  EXPECT_TRUE(doc.DeleteChars(1, 3));
  ASSERT_EQ(w.log.size(), 2u);
  EXPECT_EQ(w.log[0].flags, BEFORE_DELETE | USER);
  EXPECT_EQ(w.log[0].position, 1);
  EXPECT_EQ(w.log[0].length, 3);
  // The report before a deletion has position and length only; the removed bytes come with the one
  // after it.
  EXPECT_FALSE(w.log[0].hasText);
  EXPECT_EQ(w.log[1].flags, DELETE | USER | START);
  EXPECT_EQ(w.log[1].lineDelta, -1);
  EXPECT_EQ(w.log[1].text, "b\r\n");
}

TEST(DocumentEditing, UndoNotificationsOfATypedWord) {
  RecordingWatcher w;
  Document doc;
  doc.InsertCString(0, "a");
  doc.InsertCString(1, "b");
  doc.InsertCString(2, "c");
  doc.AddWatcher(&w, nullptr);
  // Undo answers where the caret belongs: 0 once the word is gone. Redo below answers 3, the end
  // of the word put back.
  EXPECT_EQ(doc.Undo(), 0);
  const auto m = w.Modified();
  // Three actions with a before and an after report each. MULTI is on every after report because
  // the step has several actions, LAST only on the final one.
  ASSERT_EQ(m.size(), 6u);
  // Undone from the last action back.
  EXPECT_EQ(m[0].flags, BEFORE_DELETE | UNDO);
  EXPECT_EQ(m[0].position, 2);
  EXPECT_EQ(m[1].flags, DELETE | UNDO | MULTI);
  EXPECT_EQ(m[3].flags, DELETE | UNDO | MULTI);
  EXPECT_EQ(m[5].flags, DELETE | UNDO | MULTI | LAST);
  EXPECT_EQ(m[5].position, 0);
  EXPECT_EQ(m[5].text, "a");
  // Back at the save point.
  ASSERT_EQ(w.log.back().kind, "savepoint");
  EXPECT_TRUE(w.log.back().atSavePoint);

  w.log.clear();
  EXPECT_EQ(doc.Redo(), 3);
  const auto r = w.Modified();
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[0].flags, BEFORE_INSERT | REDO);
  EXPECT_EQ(r[5].flags, INSERT | REDO | MULTI | LAST);
  EXPECT_EQ(w.log.back().kind, "savepoint");
  EXPECT_FALSE(w.log.back().atSavePoint);
}

TEST(DocumentEditing, UndoOfRemovalAndMultiLineFlag) {
  RecordingWatcher w;
  Document doc;
  doc.InsertCString(0, "ab\ncd");
  doc.DeleteChars(1, 3);
  doc.AddWatcher(&w, nullptr);
  // The bytes went back in at 1 and are three long, so the caret goes to 4.
  EXPECT_EQ(doc.Undo(), 4); // after the re-inserted bytes
  const auto m = w.Modified();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].flags, BEFORE_INSERT | UNDO);
  EXPECT_EQ(m[0].text, "b\nc");
  // A step of one action has LAST but not MULTI. MULTILINE is there because the bytes put back
  // contain a line end.
  EXPECT_EQ(m[1].flags, INSERT | UNDO | LAST | MULTILINE);
  EXPECT_EQ(m[1].lineDelta, 1);
  EXPECT_EQ(TextOf(doc), "ab\ncd");
}

TEST(DocumentEditing, ContainerActionsInUndo) {
  RecordingWatcher w;
  Document doc;
  doc.BeginUndoAction();
  doc.InsertCString(0, "x");
  // Puts a numbered action of the application into the undo step. It changes no text, but comes
  // back through the notifications with its token.
  doc.AddUndoAction(77, false);
  doc.EndUndoAction();
  doc.AddWatcher(&w, nullptr);
  EXPECT_EQ(doc.Undo(), 0);
  const auto m = w.Modified();
  // Two reports for each action. The container action was added last, so it is undone first.
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].flags, CONTAINER | UNDO);
  EXPECT_EQ(m[0].position, 0);
  EXPECT_EQ(m[0].token, 77);
  EXPECT_EQ(m[1].flags, UNDO | MULTI);
  EXPECT_EQ(m[1].position, 77);
  EXPECT_EQ(m[3].flags, DELETE | UNDO | MULTI | LAST);

  // A step of only a container action gives -1 as caret position.
  Document doc2;
  doc2.AddUndoAction(5, false);
  EXPECT_EQ(doc2.Undo(), -1);
  EXPECT_EQ(doc2.Redo(), -1);
}

TEST(DocumentEditing, NothingToUndo) {
  Document doc;
  EXPECT_EQ(doc.Undo(), -1);
  EXPECT_EQ(doc.Redo(), -1);
}

// Deletions whose end lies past the text are refused, also when adding the
// length to the position would wrap round.
TEST(DocumentEditing, DeletionsBeyondTheEndAreRefused) {
  // The text has three bytes, so {3, 1} starts right at its end and {0, 4} is one byte too long.
  const struct {
    int position;
    int length;
  } cases[] = {{0, 4}, {3, 1}, {4, 1}, {1, INT_MAX}, {3, INT_MAX}, {INT_MAX, 1}};
  for (const auto &c : cases) {
    RecordingWatcher w;
    Document doc;
    doc.InsertCString(0, "abc");
    doc.AddWatcher(&w, nullptr);
    EXPECT_FALSE(doc.DeleteChars(c.position, c.length)) << c.position << " " << c.length;
    EXPECT_TRUE(w.log.empty());
    EXPECT_EQ(TextOf(doc), "abc");
    doc.RemoveWatcher(&w, nullptr);
  }
}

TEST(DocumentEditing, InsertionPastTheLargestLengthIsRefused) {
  // Refused before any byte is read, so a short source shows the fault.
  const char source[] = "xyz";
  // The limit lies below INT_MAX: 3 + (INT_MAX - 3) would still fit in an int, yet it is refused
  // too.
  const int lengths[] = {INT_MAX, INT_MAX - 1, INT_MAX - 3};
  for (int length : lengths) {
    RecordingWatcher w;
    Document doc;
    doc.InsertCString(0, "abc");
    doc.AddWatcher(&w, nullptr);
    EXPECT_FALSE(doc.InsertString(1, source, length)) << length;
    EXPECT_TRUE(w.log.empty());
    EXPECT_EQ(TextOf(doc), "abc");
    doc.RemoveWatcher(&w, nullptr);
  }
}

TEST(DocumentEditing, LineQueriesBeforeTheFirstLine) {
  Document doc;
  doc.InsertCString(0, "ab\r\ncd\nef");
  const struct {
    int line;
    int start;
    int end;
  } cases[] = {{INT_MIN, 0, 0}, {-2, 0, 0}, {-1, 0, 0}, {0, 0, 2}, {1, 4, 6}, {2, 7, 9}, {3, 9, 9}, {INT_MAX, 9, 9}};
  for (const auto &c : cases) {
    EXPECT_EQ(doc.LineStart(c.line), c.start) << c.line;
    EXPECT_EQ(doc.LineEnd(c.line), c.end) << c.line;
  }
}

TEST(DocumentEditing, ExtremePositionsAndLinesAreAnsweredInRange) {
  Document doc;
  doc.InsertCString(0, "ab\r\ncd\n\xc3\xa9z");
  const int length = doc.Length();
  const int values[] = {INT_MIN, -100, -1, 0, 3, length, length + 1, INT_MAX - 1, INT_MAX};
  for (int v : values) {
    for (int got : {doc.LineStart(v), doc.LineEnd(v), doc.ClampPositionIntoDocument(v), doc.NextPosition(v, 1),
                    doc.NextPosition(v, -1)}) {
      EXPECT_GE(got, 0) << v;
      EXPECT_LE(got, length) << v;
    }
    // Positions outside the text still give an existing line, from 0 up to LinesTotal() - 1, so
    // the result can be used as a line number directly.
    const int line = doc.LineFromPosition(v);
    EXPECT_GE(line, 0) << v;
    EXPECT_LT(line, doc.LinesTotal()) << v;
    if (v < 0 || v >= INT_MAX - 1) {
      EXPECT_EQ(doc.GetLineState(v), 0) << v;
      EXPECT_EQ(doc.SetLineState(v, 5), 0) << v;
      doc.AnnotationSetText(v, "note");
      EXPECT_EQ(doc.AnnotationLength(v), 0) << v;
    }
    // Too long from any position, 0 included, so the text survives every round and its length can
    // be checked at the end.
    EXPECT_FALSE(doc.DeleteChars(v, INT_MAX));
  }
  EXPECT_EQ(doc.Length(), length);
}

TEST(DocumentEditing, ReadOnlyReportsAttemptOnce) {
  RecordingWatcher w;
  Document doc;
  doc.InsertCString(0, "abc");
  // Comes after the insertion, which would be refused otherwise.
  doc.SetReadOnly(true);
  doc.AddWatcher(&w, nullptr);
  EXPECT_FALSE(doc.InsertCString(0, "x"));
  EXPECT_FALSE(doc.DeleteChars(0, 1));
  EXPECT_EQ(doc.Undo(), -1);
  EXPECT_EQ(doc.Redo(), -1);
  // One attempt report for each of the four calls; undo and redo count as writes here.
  ASSERT_EQ(w.log.size(), 4u);
  for (const auto &n : w.log)
    EXPECT_EQ(n.kind, "attempt");
  EXPECT_EQ(TextOf(doc), "abc");
}

TEST(DocumentEditing, ReadOnlyClearedFromTheAttemptNotification) {
  RecordingWatcher w;
  Document doc;
  doc.SetReadOnly(true);
  // The read-only flag is looked at again after the attempt has been reported. A watcher may
  // therefore lift it, and the insertion that caused the report still goes through.
  w.onAttempt = [](Document *d) {
    d->SetReadOnly(false);
    // A change from inside the report is not itself reported again.
    d->CheckReadOnly();
  };
  doc.AddWatcher(&w, nullptr);
  EXPECT_TRUE(doc.InsertCString(0, "ok"));
  EXPECT_EQ(TextOf(doc), "ok");
  EXPECT_EQ(w.log[0].kind, "attempt");
}

TEST(DocumentEditing, ReentrantChangesAreRefused) {
  RecordingWatcher w;
  Document doc;
  // Static, so the lambda can reach it without a capture.
  static bool inner[4];
  w.onModified = [](Document *d, const DocModification &mh, void *) {
    // Tries every kind of change while the outer insertion is still being reported. If the nested
    // insertion were let through, it would call this watcher again, and so on without end.
    if (mh.modificationFlags & GTK_JARNEL_MODIFICATION_FLAGS_INSERT_TEXT) {
      inner[0] = d->InsertCString(0, "nested");
      inner[1] = d->DeleteChars(0, 1);
      // -1 is what Undo and Redo answer when they did nothing.
      inner[2] = d->Undo() != -1;
      inner[3] = d->Redo() != -1;
    }
  };
  doc.AddWatcher(&w, nullptr);
  EXPECT_TRUE(doc.InsertCString(0, "abc"));
  EXPECT_FALSE(inner[0]);
  EXPECT_FALSE(inner[1]);
  EXPECT_FALSE(inner[2]);
  EXPECT_FALSE(inner[3]);
  EXPECT_EQ(TextOf(doc), "abc");
}

TEST(DocumentEditing, ModificationMovesEndStyled) {
  Document doc;
  doc.InsertCString(0, "abcdef");
  doc.StartStyling(0, 0x1f);
  doc.SetStyleFor(6, 1);
  EXPECT_EQ(doc.GetEndStyled(), 6);
  doc.InsertCString(3, "X");
  // Styling is valid only up to the first changed byte, so the insertion at 3 pulls the end back
  // from 6 to 3.
  EXPECT_EQ(doc.GetEndStyled(), 3);
  doc.StartStyling(7, 0x1f);
  // The text is 7 bytes long and styled to 7. After the deletion the change lies at the end of the
  // text, 6, and the styled end goes to 5 so that the last byte is styled again.
  doc.DeleteChars(6, 1); // at the new end: back one more
  EXPECT_EQ(doc.GetEndStyled(), 5);
}

TEST(DocumentEditing, ConvertLineEnds) {
  const struct {
    const char *text;
    int mode;
    const char *result;
  } cases[] = {
      {"a\r\nb\rc\n", GTK_JARNEL_END_OF_LINE_LF, "a\nb\nc\n"},
      {"a\r\nb\rc\n", GTK_JARNEL_END_OF_LINE_CR, "a\rb\rc\r"},
      {"a\r\nb\rc\n", GTK_JARNEL_END_OF_LINE_CRLF, "a\r\nb\r\nc\r\n"},
      {"\n\n\r\r", GTK_JARNEL_END_OF_LINE_CRLF, "\r\n\r\n\r\n\r\n"},
      {"\r\n\r\n", GTK_JARNEL_END_OF_LINE_CR, "\r\r"},
      {"no line ends", GTK_JARNEL_END_OF_LINE_LF, "no line ends"},
  };
  for (const auto &c : cases) {
    Document doc;
    doc.InsertCString(0, c.text);
    // Marks the inserted text as saved, so that the check after the undo can tell that it returned
    // to exactly this state.
    doc.SetSavePoint();
    doc.ConvertLineEnds(c.mode);
    EXPECT_EQ(TextOf(doc), c.result) << c.text << " mode " << c.mode;
    EXPECT_EQ(LineStartsOf(doc), ExpectedLineStarts(c.result));
    // One undo step restores the original.
    if (std::string(c.text) != c.result) {
      doc.Undo();
      EXPECT_EQ(TextOf(doc), c.text);
      EXPECT_TRUE(doc.IsSavePoint());
    }
  }
}

// The first text is built with a length of 9 so that its zero byte is kept; the output shows that
// the conversion stops at that zero.
TEST(DocumentEditing, TransformLineEnds) {
  const struct {
    std::string in;
    int mode;
    std::string out;
  } cases[] = {
      {std::string("a\r\nb\rc\n\0x", 9), GTK_JARNEL_END_OF_LINE_CRLF, "a\r\nb\r\nc\r\n"},
      {"a\r\nb\rc\n", GTK_JARNEL_END_OF_LINE_LF, "a\nb\nc\n"},
      {"a\r\nb\rc\n", GTK_JARNEL_END_OF_LINE_CR, "a\rb\rc\r"},
      {"a\nb", 7, "a\r\nb"}, // any other mode gives CR LF
      {"a\r", GTK_JARNEL_END_OF_LINE_LF, "a\n"},
      {"", GTK_JARNEL_END_OF_LINE_LF, ""},
  };
  for (const auto &c : cases) {
    int lenOut = -1;
    // The result is a new array that the caller must free. lenOut leaves out the terminating zero,
    // which stands at out[lenOut].
    std::unique_ptr<char[]> out(Document::TransformLineEnds(&lenOut, c.in.data(), c.in.size(), c.mode));
    EXPECT_EQ(std::string(out.get(), lenOut), c.out);
    EXPECT_EQ(out[lenOut], '\0');
  }
  // A CR at the very end of the given length does not pair with a byte beyond it.
  int lenOut = 0;
  std::unique_ptr<char[]> out(Document::TransformLineEnds(&lenOut, "a\r\n", 2, GTK_JARNEL_END_OF_LINE_CRLF));
  EXPECT_EQ(std::string(out.get(), lenOut), "a\r\n");
  // Only 'a' and CR are given, and the CR becomes a full CR LF, so the output is one byte longer
  // than the input.
  EXPECT_EQ(lenOut, 3);
}

TEST(DocumentEditing, ChangeCaseTouchesOnlyAsciiLetters) {
  Document doc;
  doc.InsertCString(0, "aZ9_\xe9\xc3\xa9x");
  doc.ChangeCase(Range(0, doc.Length()), true);
  // First in single-byte mode: even there the bytes from 0x80 up stay as they are, whether or not
  // they form a character.
  EXPECT_EQ(TextOf(doc), "AZ9_\xe9\xc3\xa9X");
  doc.ChangeCase(Range(0, doc.Length()), false);
  EXPECT_EQ(TextOf(doc), "az9_\xe9\xc3\xa9x");
  // In UTF-8 multi-byte characters are left alone as a whole.
  doc.codePage = 65001;
  doc.ChangeCase(Range(0, doc.Length()), true);
  EXPECT_EQ(TextOf(doc), "AZ9_\xe9\xc3\xa9X");
}

TEST(DocumentEditing, ChangeCharIsUndoable) {
  Document doc;
  doc.InsertCString(0, "abc");
  doc.ChangeChar(1, 'X');
  EXPECT_EQ(TextOf(doc), "aXc");
  // ChangeChar leaves two steps behind, so it takes two undos; a third would remove "abc" as well.
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(TextOf(doc), "abc");
}

TEST(DocumentEditing, MultiByteDeletion) {
  // The same byte values give different results by code page: with 0, backspacing takes one byte
  // of 0xe2 0x82 0xac, with 65001 all three. In 932 the bytes 0x81 0xe2 0x82 are a pair and a
  // single lead; reading only the last two would wrongly take them for a pair.
  const struct {
    int codePage;
    std::string text;
    int pos;
    bool back;
    std::string result;
  } cases[] = {
      {65001,
       "a\xe2\x82\xac"
       "b",
       4, true, "ab"},
      {65001,
       "a\xe2\x82\xac"
       "b",
       1, false, "ab"},
      {65001, "a\xf0\x9f\x98\x80", 5, true, "a"},
      {932,
       "a\x82\xa0"
       "b",
       3, true, "ab"},
      {932,
       "a\x82\xa0"
       "b",
       1, false, "ab"},
      // A stray continuation byte is a character of its own.
      {65001,
       "a\x80"
       "b",
       1, false, "ab"},
      {65001,
       "a\x80"
       "b",
       2, true, "ab"},
      // A cut-short sequence takes only its lead.
      {65001,
       "\xe2\x82"
       "b",
       0, false,
       "\x82"
       "b"},
      {0, "a\xe2\x82\xac", 4, true, "a\xe2\x82"},
      // A lead byte that ends the text has no trail byte: it goes alone.
      {932, "a\x82", 1, false, "a"},
      {936, "\x81", 0, false, ""},
      // Backspacing it leaves the pair before it whole.
      {932, "\x81\xe2\x82", 3, true, "\x81\xe2"},
  };
  for (const auto &c : cases) {
    Document doc;
    // Set before the text and the deletion, since the code page decides how many bytes one
    // character takes.
    doc.codePage = c.codePage;
    doc.InsertString(0, c.text.data(), static_cast<int>(c.text.size()));
    if (c.back)
      doc.DelCharBack(c.pos);
    else
      doc.DelChar(c.pos);
    EXPECT_EQ(TextOf(doc), c.result) << "code page " << c.codePage << " pos " << c.pos;
  }
}
