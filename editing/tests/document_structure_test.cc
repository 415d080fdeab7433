// Fold structure, styling on demand, words, word parts, brackets, columns and
// indentation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LexInterface.h"
#include "test-support.h"

namespace {

constexpr int BASE = GTK_JARNEL_FOLD_LEVEL_BASE;
constexpr int HEADER = GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
constexpr int WHITE = GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;

void Load(Document &doc, const std::string &text) {
  doc.InsertString(0, text.data(), static_cast<int>(text.size()));
}

Document *LinesWithLevels(const std::vector<int> &levels) {
  auto *doc = new Document();
  std::string text;
  for (size_t i = 0; i < levels.size(); i++)
    text += "x\n";
  Load(*doc, text);
  for (size_t i = 0; i < levels.size(); i++)
    doc->SetLevel(static_cast<int>(i), levels[i]);
  return doc;
}

TEST(FoldStructure, LastChildAndParentTable) {
  struct Case {
    const char *name;
    std::vector<int> levels;
    int line;
    int lastChild;
    int parent;
  } cases[] = {
      {"blank line goes to outer block", {(BASE + 1) | HEADER, BASE + 2, (BASE + 2) | WHITE, BASE}, 0, 1, -1},
      {"blank line kept inside", {(BASE + 1) | HEADER, BASE + 2, (BASE + 2) | WHITE, BASE + 1}, 0, 2, -1},
      {"nested child", {BASE | HEADER, (BASE + 1) | HEADER, BASE + 2, BASE + 1, BASE}, 1, 2, 0},
      {"leaf parent", {BASE | HEADER, (BASE + 1) | HEADER, BASE + 2, BASE + 1, BASE}, 2, 2, 1},
      {"outer header", {BASE | HEADER, (BASE + 1) | HEADER, BASE + 2, BASE + 1, BASE}, 0, 3, -1},
      {"top line has no parent", {BASE, BASE}, 0, 0, -1},
  };
  for (const Case &c : cases) {
    Document *doc = LinesWithLevels(c.levels);
    EXPECT_EQ(doc->GetLastChild(c.line), c.lastChild) << c.name;
    EXPECT_EQ(doc->GetFoldParent(c.line), c.parent) << c.name;
    delete doc;
  }
}

TEST(FoldStructure, LinesBeforeTheDocumentHaveNoFold) {
  Document *doc = LinesWithLevels({BASE | HEADER, BASE + 1, BASE});
  for (int line : {-1, -2, -2147483647}) {
    EXPECT_EQ(doc->GetLastChild(line), line);
    EXPECT_EQ(doc->GetLastChild(line, BASE, -1), line);
  }
  delete doc;
}

TEST(FoldStructure, LevelsFollowEdits) {
  Document doc;
  Load(doc, "a\nb\nc\nd\n");
  doc.SetLevel(0, BASE | HEADER);
  doc.SetLevel(1, BASE + 1);
  doc.SetLevel(2, BASE + 1);
  doc.SetLevel(3, BASE);
  EXPECT_EQ(doc.GetLastChild(0), 2);
  // Insert a line inside the block: the new line takes no level of its own
  // until a lexer sets it, and the later levels move down.
  doc.InsertString(2, "n\n", 2);
  EXPECT_EQ(doc.GetLevel(4), BASE);
  EXPECT_EQ(doc.GetLevel(3), BASE + 1);
  doc.SetLevel(2, BASE + 1);
  EXPECT_EQ(doc.GetLastChild(0), 3);
  EXPECT_EQ(doc.GetFoldParent(3), 0);
  doc.DeleteChars(0, 2);
  EXPECT_EQ(doc.GetFoldParent(0), -1);
}

TEST(FoldStructure, UnsetLevelsAreBase) {
  Document doc;
  Load(doc, "a\nb");
  EXPECT_EQ(doc.GetLevel(0), BASE);
  EXPECT_EQ(doc.GetLevel(1), BASE);
}

TEST(FoldStructure, HighlightDelimiters) {
  Document *doc = LinesWithLevels({BASE | HEADER, BASE + 1, (BASE + 1) | HEADER, BASE + 2, BASE + 1, BASE});
  HighlightDelimiter hd;
  hd.enabled = true;
  doc->GetHighlightDelimiters(hd, 3, 3);
  EXPECT_EQ(hd.blockBegin, 2);
  EXPECT_EQ(hd.blockEnd, 3);
  EXPECT_TRUE(hd.IsFoldBlockHighlighted(3));
  EXPECT_FALSE(hd.IsFoldBlockHighlighted(4));
  doc->GetHighlightDelimiters(hd, 1, 1);
  EXPECT_EQ(hd.blockBegin, 0);
  EXPECT_EQ(hd.blockEnd, 2); // looked at only up to the line after the last one asked for
  doc->GetHighlightDelimiters(hd, 1, 5);
  EXPECT_EQ(hd.blockEnd, 4);
  EXPECT_EQ(hd.changeableAfter, 2);
  doc->GetHighlightDelimiters(hd, 5, 5);
  EXPECT_EQ(hd.blockBegin, -1);
  EXPECT_EQ(hd.changeableBefore, -1);
  delete doc;
}

// A lexer that styles each byte with its line number and makes every line
// that starts with '{' a header; it also asks for more styling while it runs.
class LineLexer : public ILexer {
public:
  Document *doc = nullptr;
  int lexCalls = 0;
  int Version() const override { return 0; }
  void Release() override {}
  const char *PropertyNames() override { return ""; }
  int PropertyType(const char *) override { return 0; }
  const char *DescribeProperty(const char *) override { return ""; }
  int PropertySet(const char *, const char *) override { return -1; }
  const char *DescribeWordListSets() override { return ""; }
  int WordListSet(int, const char *) override { return -1; }
  void Lex(unsigned int startPos, int lengthDoc, int, IDocument *pAccess) override {
    lexCalls++;
    doc->EnsureStyledTo(doc->Length()); // re-entry does nothing
    pAccess->StartStyling(startPos, 31);
    for (int i = 0; i < lengthDoc; i++)
      pAccess->SetStyleFor(1, static_cast<char>(pAccess->LineFromPosition(startPos + i) & 31));
  }
  void Fold(unsigned int startPos, int lengthDoc, int, IDocument *pAccess) override {
    const int lineFirst = pAccess->LineFromPosition(startPos);
    const int lineLast = pAccess->LineFromPosition(startPos + lengthDoc - 1);
    int level = BASE;
    for (int line = lineFirst; line <= lineLast; line++) {
      char ch = 0;
      pAccess->GetCharRange(&ch, pAccess->LineStart(line), 1);
      pAccess->SetLevel(line, ch == '{' ? (level | HEADER) : level + (line > lineFirst ? 1 : 0));
    }
  }
  void *PrivateCall(int, void *) override { return nullptr; }
};

class TestLexHost : public LexInterface {
public:
  TestLexHost(Document *doc, ILexer *lexer) : LexInterface(doc) { instance = lexer; }
};

TEST(Styling, EnsureStyledToRunsLexerFromLineStart) {
  Document doc;
  Load(doc, "{a\nbb\ncc\n");
  LineLexer lexer;
  lexer.doc = &doc;
  TestLexHost host(&doc, &lexer);
  doc.pli = &host;
  doc.EnsureStyledTo(5);
  EXPECT_EQ(lexer.lexCalls, 1);
  EXPECT_EQ(doc.GetEndStyled(), 5);
  EXPECT_EQ(doc.StyleAt(4), 1);
  EXPECT_EQ(doc.GetLevel(0), BASE | HEADER);
  const int clock = doc.GetStyleClock();
  doc.EnsureStyledTo(3); // already styled
  EXPECT_EQ(doc.GetStyleClock(), clock);
  // An edit moves the styled end back to the start of the change's line.
  doc.InsertString(4, "z", 1);
  EXPECT_EQ(doc.GetEndStyled(), 4);
  doc.EnsureStyledTo(doc.Length());
  EXPECT_EQ(doc.GetEndStyled(), doc.Length());
  EXPECT_EQ(lexer.lexCalls, 2);
  doc.pli = nullptr;
}

TEST(Styling, ContainerStylingAsksWatchers) {
  struct Styler : RecordingWatcher {
    int asked = 0;
    void NotifyStyleNeeded(Document *doc, void *, int endPos) override {
      asked++;
      doc->StartStyling(doc->GetEndStyled(), 31);
      doc->SetStyleFor(endPos - doc->GetEndStyled(), 3);
    }
  } w1, w2;
  Document doc;
  Load(doc, "abcdef");
  doc.AddWatcher(&w1, nullptr);
  doc.AddWatcher(&w2, nullptr);
  doc.EnsureStyledTo(4);
  EXPECT_EQ(w1.asked, 1);
  EXPECT_EQ(w2.asked, 0);
  EXPECT_EQ(doc.GetEndStyled(), 4);
  doc.RemoveWatcher(&w1, nullptr);
  doc.RemoveWatcher(&w2, nullptr);
}

TEST(Styling, ExtendStyleRange) {
  Document doc;
  Load(doc, "aaab\nbcc");
  const char styles[] = {1, 1, 1, 2, 2, 2, 3, 3};
  doc.StartStyling(0, 31);
  doc.SetStyles(8, styles);
  EXPECT_EQ(doc.ExtendStyleRange(1, 1), 3);
  EXPECT_EQ(doc.ExtendStyleRange(2, -1), 1);
  EXPECT_EQ(doc.ExtendStyleRange(3, 1), 6);
  EXPECT_EQ(doc.ExtendStyleRange(3, 1, true), 4);
  EXPECT_EQ(doc.ExtendStyleRange(7, 1), 8);
}

TEST(Words, MovementTable) {
  struct Case {
    const char *name;
    const char *text;
    int pos;
    int delta;
    int (*op)(const Document &, int, int);
    int expected;
  } cases[] = {
      {"next word start", "foo  bar", 0, 1, [](const Document &d, int p, int dl) { return d.NextWordStart(p, dl); }, 5},
      {"next word end", "foo  bar", 5, 1, [](const Document &d, int p, int dl) { return d.NextWordEnd(p, dl); }, 8},
      {"next word start back", "foo  bar", 8, -1,
       [](const Document &d, int p, int dl) { return d.NextWordStart(p, dl); }, 5},
      {"next word start back over space", "foo  bar", 5, -1,
       [](const Document &d, int p, int dl) { return d.NextWordStart(p, dl); }, 0},
      {"next word end back", "foo  bar", 8, -1, [](const Document &d, int p, int dl) { return d.NextWordEnd(p, dl); },
       3},
      {"punctuation run", "a+=b", 1, 1, [](const Document &d, int p, int dl) { return d.NextWordStart(p, dl); }, 3},
      {"extend word forward", "abc def", 1, 1,
       [](const Document &d, int p, int dl) { return d.ExtendWordSelect(p, dl); }, 3},
      {"extend word back", "abc def", 6, -1, [](const Document &d, int p, int dl) { return d.ExtendWordSelect(p, dl); },
       4},
      {"extend word only word chars", "ab..cd", 2, 1,
       [](const Document &d, int p, int dl) { return d.ExtendWordSelect(p, dl, true); }, 2},
      {"word part left 1", "camelCaseWord", 13, 0, [](const Document &d, int p, int) { return d.WordPartLeft(p); }, 9},
      {"word part left 2", "camelCaseWord", 9, 0, [](const Document &d, int p, int) { return d.WordPartLeft(p); }, 5},
      {"word part left 3", "camelCaseWord", 5, 0, [](const Document &d, int p, int) { return d.WordPartLeft(p); }, 0},
      {"word part left separator", "ab__cd", 4, 0, [](const Document &d, int p, int) { return d.WordPartLeft(p); }, 0},
      {"word part right acronym", "HTMLParser", 0, 0, [](const Document &d, int p, int) { return d.WordPartRight(p); },
       4},
      {"word part right capital", "HTMLParser", 4, 0, [](const Document &d, int p, int) { return d.WordPartRight(p); },
       10},
      {"word part right digits", "ab12cd", 2, 0, [](const Document &d, int p, int) { return d.WordPartRight(p); }, 4},
      {"word part right separator", "a__b", 1, 0, [](const Document &d, int p, int) { return d.WordPartRight(p); }, 4},
  };
  for (const Case &c : cases) {
    Document doc;
    Load(doc, c.text);
    EXPECT_EQ(c.op(doc, c.pos, c.delta), c.expected) << c.name;
  }
}

TEST(Words, WordBoundaries) {
  Document doc;
  Load(doc, "ab cd");
  EXPECT_TRUE(doc.IsWordStartAt(0));
  EXPECT_TRUE(doc.IsWordEndAt(doc.Length()));
  EXPECT_FALSE(doc.IsWordStartAt(1));
  EXPECT_TRUE(doc.IsWordStartAt(3));
  EXPECT_TRUE(doc.IsWordEndAt(2));
  EXPECT_TRUE(doc.IsWordAt(3, 5));
  EXPECT_FALSE(doc.IsWordAt(0, 1));
}

TEST(Brackets, MatchTable) {
  struct Case {
    const char *text;
    std::vector<char> styles;
    int pos;
    int expected;
  } cases[] = {
      {"(a(b)c)", {}, 0, 6},
      {"(a(b)c)", {}, 6, 0},
      {"(a(b)c)", {}, 2, 4},
      {"[x{y}<z>]", {}, 0, 8},
      {"a(b", {}, 1, -1},
      {"x", {}, 0, -1},
      // The inner closing bracket has a different style and does not count.
      {"(a)b)", {1, 1, 2, 1, 1}, 0, 4},
  };
  for (const Case &c : cases) {
    Document doc;
    Load(doc, c.text);
    if (!c.styles.empty()) {
      doc.StartStyling(0, 31);
      doc.SetStyles(static_cast<int>(c.styles.size()), c.styles.data());
    }
    EXPECT_EQ(doc.BraceMatch(c.pos, 0), c.expected) << c.text << " at " << c.pos;
  }
}

TEST(Lines, EndsHomesAndParagraphs) {
  Document doc;
  Load(doc, "  ab\r\n\r\ncd\nef\n\ngh");
  EXPECT_EQ(doc.LineEndPosition(1), 4);
  EXPECT_TRUE(doc.IsLineEndPosition(4));
  EXPECT_FALSE(doc.IsLineEndPosition(5));
  EXPECT_EQ(doc.VCHomePosition(4), 2);
  EXPECT_EQ(doc.VCHomePosition(2), 0);
  EXPECT_TRUE(doc.IsWhiteLine(1));
  EXPECT_FALSE(doc.IsWhiteLine(0));
  EXPECT_EQ(doc.ParaDown(0), 8);
  EXPECT_EQ(doc.ParaDown(8), 15);
  EXPECT_EQ(doc.ParaDown(15), doc.Length());
  EXPECT_EQ(doc.ParaUp(15), 8);
  EXPECT_EQ(doc.ParaUp(8), 0);
}

TEST(Columns, TabsTable) {
  struct Case {
    const char *text;
    int tabWidth;
    int pos;
    int column;
  } cases[] = {
      {"\tx", 4, 2, 5},
      {"ab\tx", 4, 3, 4},
      {"ab\tx", 8, 4, 9},
      {"abc\ndef", 4, 6, 2},
  };
  for (const Case &c : cases) {
    Document doc;
    Load(doc, c.text);
    doc.tabWidth = c.tabWidth;
    EXPECT_EQ(doc.GetColumn(c.pos), c.column) << c.text;
  }
  Document doc;
  Load(doc, "\tab\ncd");
  doc.tabWidth = 4;
  EXPECT_EQ(doc.FindColumn(0, 2), 0);
  EXPECT_EQ(doc.FindColumn(0, 4), 1);
  EXPECT_EQ(doc.FindColumn(0, 5), 2);
  EXPECT_EQ(doc.FindColumn(0, 40), 3);
  EXPECT_EQ(doc.FindColumn(1, 1), 5);
}

TEST(Indentation, SetAndIndent) {
  Document doc;
  Load(doc, "  a\nb\n\n");
  doc.tabWidth = 4;
  doc.useTabs = true;
  doc.SetLineIndentation(0, 10);
  EXPECT_EQ(TextOf(doc), "\t\t  a\nb\n\n");
  EXPECT_EQ(doc.GetLineIndentation(0), 10);
  EXPECT_EQ(doc.GetLineIndentPosition(0), 4);
  doc.Undo();
  EXPECT_EQ(TextOf(doc), "  a\nb\n\n");
  doc.indentSize = 4;
  doc.Indent(false, 0, 0);
  EXPECT_EQ(TextOf(doc), "a\nb\n\n");
  doc.useTabs = false;
  doc.Indent(true, 2, 0);
  EXPECT_EQ(TextOf(doc), "    a\n    b\n\n");
  doc.SetLineIndentation(1, -3);
  EXPECT_EQ(TextOf(doc), "    a\nb\n\n");
}

} // namespace
