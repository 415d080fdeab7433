// The lexer support library: keyword lists, properties, character sets,
// buffered document access, the styling cursor and the lexer adapters.
#include <gtest/gtest.h>

#include "CharacterSet.h"
#include "ClassLexerOptions.h"
#include "LexerBase.h"
#include "SparseState.h"
#include "StyleContext.h"
#include "lexer-test-document.h"

namespace {

// InList compares whole words, InListAbbreviated also accepts shortened forms. Both are checked
// with hits and near misses, because a word one letter short or long must not match.
TEST(WordList, LookupPrefixesAndAbbreviations) {
  WordList empty;
  EXPECT_FALSE(empty.InList("a"));
  WordList separators;
  // Separators alone produce no words, so the list behaves like one that was never set and does
  // not match even the empty string.
  separators.Set(" \t\r\n ");
  EXPECT_EQ(separators.Length(), 0);
  EXPECT_FALSE(separators.InList(""));

  WordList list;
  // Set sorts the words but keeps duplicates, so "if" counts twice and the length is 5. The "^"
  // entry comes first because that character sorts before the lower-case letters.
  list.Set("while if else if ^pre");
  ASSERT_EQ(list.Length(), 5);
  EXPECT_STREQ(list.WordAt(0), "^pre");
  EXPECT_STREQ(list.WordAt(1), "else");
  EXPECT_STREQ(list.WordAt(2), "if");
  EXPECT_STREQ(list.WordAt(3), "if");
  EXPECT_TRUE(list.InList("if"));
  EXPECT_TRUE(list.InList("while"));
  EXPECT_FALSE(list.InList("whil"));
  EXPECT_FALSE(list.InList("whiles"));
  // An entry starting with "^" matches any word that begins with the rest of it: "prefix" starts
  // with "pre", while "pr" is too short.
  EXPECT_TRUE(list.InList("prefix"));
  EXPECT_FALSE(list.InList("pr"));

  WordList all;
  // A bare "^" is an empty prefix, which every word starts with, the empty one included.
  all.Set("^");
  EXPECT_TRUE(all.InList(""));
  EXPECT_TRUE(all.InList("anything"));

  WordList abbrev;
  // The marker splits the part that must be typed from the part that may be cut short. Anything
  // from "fun" up to "function" matches; "fu" stops before the marker and "functions" runs past
  // the end. A word without a marker, such as "plain", must match in full.
  abbrev.Set("fun~ction plain");
  const struct {
    const char *word;
    bool found;
  } cases[] = {{"fun", true}, {"func", true},       {"funct", true}, {"function", true},
               {"fu", false}, {"functions", false}, {"plain", true}, {"pla", false}};
  for (const auto &c : cases)
    EXPECT_EQ(abbrev.InListAbbreviated(c.word, '~'), c.found) << c.word;
}

TEST(PropSetSimple, LinesReferencesAndNumbers) {
  PropSetSimple props;
  // Leading blanks are skipped, and a key with no "=" gets the value "1". That differs from
  // "empty=", which stores an empty value.
  props.Set("  flag");
  EXPECT_STREQ(props.Get("flag"), "1");
  props.Set("empty=");
  EXPECT_STREQ(props.Get("empty"), "");
  // Set takes a single line, so the text after the newline is dropped and "second" stays unset.
  // SetMultiple is the call that reads several lines.
  props.Set("first\nsecond=2");
  EXPECT_STREQ(props.Get("first"), "1");
  EXPECT_STREQ(props.Get("second"), "");
  // These values probe expansion: x and y refer to each other, d refers to itself, and the last
  // reference is never closed. Circular references become empty text, so x gives "" and d gives
  // "7".
  props.SetMultiple("x=$(y)\ny=$(x)\nd=7$(d)\nopen=$(never");
  char *expanded = props.Expanded("x");
  EXPECT_STREQ(expanded, "");
  // Expanded hands back an array that the caller must release with delete[].
  delete[] expanded;
  char buffer[20];
  EXPECT_EQ(props.GetExpanded("d", buffer), 1);
  EXPECT_STREQ(buffer, "7");
  // With a null buffer the call just reports the length. The unclosed "$(never" is left as it
  // stands, hence 7 characters.
  EXPECT_EQ(props.GetExpanded("open", nullptr), 7);
  // A chain of 101 references stops after 100 replacements.
  for (int i = 0; i <= 101; i++)
    props.Set(("c" + std::to_string(i)).c_str(), ("$(c" + std::to_string(i + 1) + ")").c_str());
  // c0 starts as "$(c1)" and each replacement moves one name along, so after 100 of them the text
  // is "$(c101)", still unexpanded though c101 is defined.
  char *chain = props.Expanded("c0");
  EXPECT_STREQ(chain, "$(c101)");
  delete[] chain;
  props.SetMultiple("n=12ab\nletters=ab\nblank=\nref=$(n)");
  // Leading digits are read and the rest ignored, so "12ab" gives 12. The default applies when the
  // value is unset or empty; "letters" has a value without digits and gives 0, not 5. References
  // are expanded before the number is read.
  EXPECT_EQ(props.GetInt("n"), 12);
  EXPECT_EQ(props.GetInt("letters", 5), 0);
  EXPECT_EQ(props.GetInt("blank", 5), 5);
  EXPECT_EQ(props.GetInt("unset", 9), 9);
  EXPECT_EQ(props.GetInt("ref"), 12);
}

TEST(LexerUtilities, CharacterSetsComparesAndPreprocessorState) {
  // The table covers characters below 0x80. The last argument answers for values above it, so 200
  // is contained, while a negative value is not.
  CharacterSet set(CharacterSet::setDigits, "_", 0x80, true);
  EXPECT_TRUE(set.Contains('5'));
  EXPECT_TRUE(set.Contains('_'));
  EXPECT_FALSE(set.Contains('a'));
  EXPECT_FALSE(set.Contains(-3));
  EXPECT_TRUE(set.Contains(200));
  EXPECT_EQ(CompareNCaseInsensitive("ABCx", "abcy", 3), 0);
  // When one string is a prefix of the other, the shorter sorts first, whatever the case of the
  // letters.
  EXPECT_LT(CompareCaseInsensitive("abc", "ABCD"), 0);
  EXPECT_EQ(CompareCaseInsensitive("Hello", "hELLO"), 0);
  EXPECT_TRUE(IsADigit('f', 16));
  EXPECT_FALSE(IsADigit('8', 8));
  EXPECT_TRUE(isoperator('~'));
  EXPECT_FALSE(isoperator('a'));
  LinePPState state;
  state.StartSection(false);
  EXPECT_TRUE(state.IsInactive());
  state.InvertCurrentLevel();
  EXPECT_FALSE(state.IsInactive());
  state.EndSection();
  // The earlier section has been closed, so the first of these 40 opens level 0 and the last one
  // level 39.
  for (int i = 0; i < 40; i++)
    state.StartSection(true);
  EXPECT_EQ(state.Level(), 39);
}

TEST(LexAccessor, WindowRefillsAroundTheAskedPosition) {
  TestDocument doc(std::string(10000, 'x'));
  LexAccessor styler(&doc);
  EXPECT_EQ(styler[5000], 'x');
  // Positions 10000 and -1 lie just outside the text at either end, so the given fallback
  // character comes back.
  EXPECT_EQ(styler.SafeGetCharAt(10000, '#'), '#');
  EXPECT_EQ(styler.SafeGetCharAt(-1, '#'), '#');
  EXPECT_EQ(doc.faults, 0);
}

TEST(LexAccessor, ColourToBuffersRunsAndAppliesFlags) {
  TestDocument doc(std::string(6000, 'x'));
  LexAccessor styler(&doc);
  styler.StartAt(0, static_cast<char>(0xff));
  styler.StartSegment(0);
  // The flag is added while runs have style 5 and is dropped at the first run of another style.
  // Positions 0 and 1 become 0x45, position 2 ends the flag with style 3, and position 3 is plain
  // 5 again.
  styler.SetStyleFlags(0x40, 5);
  styler.ColourTo(1, 5);
  styler.ColourTo(2, 3);
  styler.ColourTo(3, 5);
  styler.ColourTo(2, 7); // before the segment start: ignored
  // The end position is inclusive, so this run covers positions 4 to 5999.
  styler.ColourTo(5999, 4);
  // Styles may still wait in the accessor's buffer, so they must be flushed before the document is
  // read.
  styler.Flush();
  EXPECT_EQ(doc.styles[0], 0x45);
  EXPECT_EQ(doc.styles[1], 0x45);
  EXPECT_EQ(doc.styles[2], 3);
  EXPECT_EQ(doc.styles[3], 5);
  EXPECT_EQ(doc.styles[5999], 4);
  EXPECT_EQ(doc.faults, 0);
}

TEST(StyleContext, WalksLinesAndColoursBehindTheCursor) {
  TestDocument doc("ab\r\ncd\re");
  LexAccessor styler(&doc);
  StyleContext sc(0, doc.Length(), 0, styler);
  EXPECT_TRUE(sc.atLineStart);
  std::vector<bool> ends;
  while (sc.More()) {
    ends.push_back(sc.atLineEnd);
    // SetState colours the text behind the cursor with the old state and starts a new segment at
    // the cursor. At 'c' positions 0 to 3 get style 0, at the second '\r' positions 4 and 5 get
    // style 2, and Complete colours the remaining two.
    if (sc.ch == 'c')
      sc.SetState(2);
    if (sc.ch == '\r' && sc.state == 2)
      sc.SetState(0);
    sc.Forward();
  }
  // In a "\r\n" pair the line ends at the '\n', position 3, and not at the '\r' before it. A '\r'
  // on its own, position 6, does end a line.
  EXPECT_EQ(ends, (std::vector<bool>{false, false, false, true, false, false, true, false}));
  EXPECT_TRUE(sc.atLineEnd);
  // Moving forward at the end of the text leaves the cursor at position 8, with a blank as the
  // current character.
  sc.Forward();
  EXPECT_EQ(sc.ch, ' ');
  EXPECT_EQ(sc.currentPos, 8u);
  sc.Complete();
  EXPECT_EQ(StyleRuns(doc), "run 0 4 0\nrun 4 2 2\nrun 6 2 0\n");
}

TEST(StyleContext, MatchesAndCurrentText) {
  TestDocument doc("SeLeCt 0123456789");
  LexAccessor styler(&doc);
  StyleContext sc(0, doc.Length(), 0, styler);
  EXPECT_TRUE(sc.MatchIgnoreCase("select"));
  EXPECT_TRUE(sc.Match("SeL"));
  EXPECT_FALSE(sc.Match("Sel"));
  // Seven steps reach the '0', where SetState begins the segment that GetCurrent reads back.
  sc.Forward(7);
  sc.SetState(1);
  sc.Forward(10);
  char current[4];
  // The segment holds ten digits but the buffer four bytes, so the copy is cut to three characters
  // plus the terminator.
  sc.GetCurrent(current, sizeof(current));
  EXPECT_STREQ(current, "012");
  sc.Complete();
}

// Under a double-byte code page a lead byte and the byte after it are one
// character; a lead byte that ends the text has no partner and is one byte,
// so the cursor stops at the end and styles nothing beyond it.
TEST(StyleContext, DoubleByteCharactersAndALoneLeadByteAtTheEnd) {
  // The literal is split because a hex escape takes as many hex digits as follow, and "\xa0b"
  // would be read as one escape that swallows the 'b'.
  TestDocument doc("a\x82\xa0"
                   "b\x82");
  doc.codePage = 932;
  LexAccessor styler(&doc);
  StyleContext sc(0, doc.Length(), 0, styler);
  std::vector<int> chars;
  for (; sc.More(); sc.Forward()) {
    chars.push_back(sc.ch);
    // Numbering the characters as styles makes each run's length show how many bytes its character
    // took: 1, 2, 1 and 1.
    sc.SetState(static_cast<int>(chars.size()));
  }
  EXPECT_EQ(chars, (std::vector<int>{'a', 0x82a0, 'b', 0x82}));
  EXPECT_EQ(sc.currentPos, 5u);
  sc.Complete();
  EXPECT_EQ(doc.faults, 0);
  EXPECT_EQ(StyleRuns(doc), "run 0 1 1\nrun 1 2 2\nrun 3 1 3\nrun 4 1 4\n");
}

TEST(Accessor, IndentAmountMeasuresBlanks) {
  TestDocument doc("  \tx\n    \ty\n        \tz\n  \n\tw\n");
  PropSetSimple props;
  Accessor styler(&doc, &props);
  int flags = 0;
  // The level is 0x400 plus the indentation in columns. Two spaces and a tab reach column 8,
  // giving 0x408; eight spaces and a tab reach column 16, giving 0x410.
  EXPECT_EQ(styler.IndentAmount(0, &flags), 0x408);
  EXPECT_EQ(flags, 7);
  EXPECT_EQ(styler.IndentAmount(1, &flags) & 0xfff, 0x408);
  EXPECT_EQ(styler.IndentAmount(2, &flags) & 0xfff, 0x410);
  // A line of blanks alone still reports its width, 2 here, but with the white flag added.
  EXPECT_EQ(styler.IndentAmount(3, &flags), 0x402 | GTK_JARNEL_FOLD_LEVEL_WHITEFLAG);
  // The tab on this line does not match the spaces that begin the line above, so the two
  // indentations cannot be compared and the line is flagged.
  styler.IndentAmount(4, &flags);
  EXPECT_TRUE(flags & Accessor::indentInconsistent);
}

// A function-pair module whose colouriser styles everything 1 and whose
// folder records what it was given.
unsigned int foldStart;
int foldLength, foldStyle;
void StyleOne(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  styler.StartAt(startPos);
  styler.StartSegment(startPos);
  // ColourTo takes the last position to colour, not the one after it, hence the minus one.
  styler.ColourTo(startPos + length - 1, 1);
}
void RecordFold(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &) {
  foldStart = startPos;
  foldLength = length;
  foldStyle = initStyle;
}
const char *const threeLists[] = {"one", "two", "three", nullptr};
const char *const noLists[] = {nullptr};

TEST(LexerAdapters, PropertiesWordListsAndDescriptions) {
  LexerModule module(1000, StyleOne, "adapted", RecordFold, threeLists);
  LexerHolder lexer(module.Create());
  EXPECT_STREQ(lexer->DescribeWordListSets(), "one\ntwo\nthree");
  // PropertySet returns 0 when something changed and -1 when not. An unset key already reads as
  // empty, so setting it to "" changes nothing.
  EXPECT_EQ(lexer->PropertySet("k", ""), -1);
  EXPECT_EQ(lexer->PropertySet("k", "v"), 0);
  EXPECT_EQ(lexer->PropertySet("k", "v"), -1);
  // The word lists are compared after splitting and sorting, so order and kind of separator do not
  // count as a change, but a repeated word does.
  EXPECT_EQ(lexer->WordListSet(0, "b a"), 0);
  EXPECT_EQ(lexer->WordListSet(0, "a\tb"), -1);
  EXPECT_EQ(lexer->WordListSet(0, "a b a"), 0);
  EXPECT_EQ(lexer->WordListSet(9, "a"), -1);
  EXPECT_EQ(lexer->WordListSet(-1, "a"), -1);

  LexerModule bare(1000, StyleOne, "bare");
  // A module made without a word list array reports -1, while an array holding just the
  // terminating null reports 0.
  EXPECT_EQ(bare.GetNumWordLists(), -1);
  LexerHolder bareLexer(bare.Create());
  EXPECT_STREQ(bareLexer->DescribeWordListSets(), "");
  LexerModule none(1000, StyleOne, "none", nullptr, noLists);
  EXPECT_EQ(none.GetNumWordLists(), 0);
  EXPECT_STREQ(none.GetWordListDescription(0), "");
}

TEST(LexerAdapters, FoldingNeedsTheFoldPropertyAndWidensByOneLine) {
  LexerModule module(1000, StyleOne, "adapted", RecordFold, threeLists);
  LexerHolder lexer(module.Create());
  TestDocument doc("l0\nl1\nl2\nl3\nl4\n");
  lexer->Lex(0, doc.Length(), 0, &doc);
  doc.styles[5] = static_cast<char>(0xff);
  // The value -1 marks that the folder has not run, since RecordFold would overwrite it with the
  // length it was given.
  foldLength = -1;
  for (const char *off : {"", "0", "x"}) {
    lexer->PropertySet("fold", off);
    lexer->Fold(9, 6, 0, &doc);
    EXPECT_EQ(foldLength, -1) << off;
  }
  lexer->PropertySet("other", "2");
  // The property is expanded before it is tested: "fold" becomes "2", and any non-zero number
  // turns folding on.
  lexer->PropertySet("fold", "$(other)");
  lexer->Fold(9, 6, 0, &doc);
  EXPECT_EQ(foldStart, 6u);
  EXPECT_EQ(foldLength, 9);
  EXPECT_EQ(foldStyle, 127); // masked with 127 before the sign is taken
  // Position 1 is on the first line, so there is no line above to add, and the range and style
  // arrive unchanged.
  lexer->Fold(1, 2, 3, &doc);
  EXPECT_EQ(foldStart, 1u);
  EXPECT_EQ(foldLength, 2);
  EXPECT_EQ(foldStyle, 3);

  LexerModule noFolder(1000, StyleOne, "nofold");
  LexerHolder plain(noFolder.Create());
  plain->PropertySet("fold", "1");
  foldLength = -1;
  plain->Fold(0, doc.Length(), 0, &doc);
  EXPECT_EQ(foldLength, -1);
}

// Fails in both entry points with different kinds of exception. StyleRange colours one character
// first, so the test can tell whether buffered styles are discarded.
class Throwing final : public LexerNoExceptions {
public:
  void StyleRange(unsigned int startPos, int, int, IDocument *, Accessor &styler) override {
    styler.StartAt(startPos);
    styler.StartSegment(startPos);
    styler.ColourTo(startPos, 3);
    throw std::runtime_error("broken");
  }
  // Throws an int, not a std::exception, so the adapter has to catch exceptions of any type.
  void FoldRange(unsigned int, int, int, IDocument *, Accessor &) override { throw 1; }
};

TEST(LexerAdapters, ExceptionsBecomeAnErrorStatus) {
  Throwing *lexer = new Throwing;
  TestDocument doc("text");
  lexer->Lex(0, doc.Length(), 0, &doc);
  EXPECT_EQ(doc.errorStatus, GTK_JARNEL_STATUS_FAILURE);
  EXPECT_EQ(doc.styles[0], 0); // buffered styles were not flushed
  // Cleared so that the next check can be met by Fold alone and not by the status left from Lex.
  doc.errorStatus = 0;
  lexer->Fold(0, doc.Length(), 0, &doc);
  EXPECT_EQ(doc.errorStatus, GTK_JARNEL_STATUS_FAILURE);
  lexer->Release();
}

} // namespace

namespace {

TEST(OptionSet, ClassLexerPropertiesAndDescriptions) {
  LexerHolder sql(Catalogue::Find("sql")->Create());
  const struct {
    const char *value;
    // The result follows the parsed boolean, not the text. "7" after "1" is still true, so nothing
    // changes; "word" reads as false, a change after "2" but not after "0".
    int result;
  } steps[] = {{"1", 0}, {"1", -1}, {"7", -1}, {"0", 0}, {"word", -1}, {"2", 0}, {"word", 0}};
  for (const auto &step : steps)
    EXPECT_EQ(sql->PropertySet("fold", step.value), step.result) << step.value;
  EXPECT_EQ(sql->PropertySet("no.such.key", "1"), -1);
  EXPECT_EQ(sql->PropertyType("no.such.key"), 0);
  EXPECT_STREQ(sql->DescribeProperty("no.such.key"), "");
  // An option without a description gives the same empty string as an unknown key.
  EXPECT_STREQ(sql->DescribeProperty("fold"), "");
  EXPECT_STREQ(sql->DescribeProperty("sql.backslash.escapes"), "Enables backslash as an escape character in SQL.");
  EXPECT_STREQ(sql->PropertyNames(),
               "fold\nfold.sql.at.else\nfold.comment\nfold.compact\nfold.sql.only.begin\n"
               "lexer.sql.backticks.identifier\nlexer.sql.numbersign.comment\nsql.backslash.escapes\n"
               "lexer.sql.allow.dotted.word");
  EXPECT_STREQ(sql->DescribeWordListSets(), "Keywords\nDatabase Objects\nPLDoc\nSQL*Plus\nUser Keywords 1\n"
                                            "User Keywords 2\nUser Keywords 3\nUser Keywords 4");
  EXPECT_EQ(sql->WordListSet(0, "select from"), 0);
  EXPECT_EQ(sql->WordListSet(0, "from select"), -1);
  EXPECT_EQ(sql->WordListSet(8, "x"), -1);
}

TEST(SparseState, SetKeepsOneStatePerRunOfValues) {
  SparseState<int> states;
  states.Set(10, 1);
  // The value at 20 equals the one already in force from 10, so no second state is stored.
  states.Set(20, 1);
  EXPECT_EQ(states.size(), 1u);
  // Setting a state at 5 drops those stored after it, leaving one entry. Positions before 5 read
  // as the default 0, and later ones as 2.
  states.Set(5, 2);
  EXPECT_EQ(states.size(), 1u);
  EXPECT_EQ(states.ValueAt(4), 0);
  EXPECT_EQ(states.ValueAt(30), 2);
  SparseState<int> other(7);
  other.Set(8, 3);
  EXPECT_TRUE(states.Merge(other, 100));
  EXPECT_EQ(states.ValueAt(9), 3);
  // Merging the same states again alters nothing, and the result says so.
  EXPECT_FALSE(states.Merge(other, 100));
}

} // namespace

namespace {

TEST(CppLexer, OptionsWordListsAndDefinitions) {
  LexerHolder cpp(Catalogue::Find("cpp")->Create());
  EXPECT_EQ(cpp->PropertySet("fold", "1"), 0);
  EXPECT_EQ(cpp->PropertySet("fold", "1"), -1);
  // "yes" has no leading number and reads as 0, so it changes the option from on to off.
  EXPECT_EQ(cpp->PropertySet("fold", "yes"), 0);
  // This option holds text and is empty to begin with, so an empty value is no change.
  EXPECT_EQ(cpp->PropertySet("fold.cpp.explicit.start", ""), -1);
  EXPECT_EQ(cpp->PropertyType("fold.cpp.explicit.start"), 2);
  EXPECT_EQ(cpp->PropertyType("unknown"), 0);
  EXPECT_STREQ(cpp->DescribeProperty("unknown"), "");
  EXPECT_EQ(cpp->WordListSet(5, "x"), -1);
  EXPECT_EQ(cpp->WordListSet(0, "int"), 0);
  EXPECT_EQ(cpp->WordListSet(0, "int"), -1);
  EXPECT_STREQ(cpp->DescribeWordListSets(),
               "Primary keywords and identifiers\nSecondary keywords and identifiers\n"
               "Documentation comment keywords\nGlobal classes and typedefs\nPreprocessor definitions");
  const std::string names = cpp->PropertyNames();
  EXPECT_EQ(names.substr(0, names.find('\n')), "styling.within.preprocessor");
  EXPECT_EQ(names.substr(names.rfind('\n') + 1), "fold.at.else");

  // Definitions from list 4 decide the conditionals.
  EXPECT_EQ(cpp->WordListSet(4, "DEBUG VERSION=3 EMPTY="), 0);
  TestDocument doc("#if DEBUG && VERSION == 3\na\n#endif\n#ifdef EMPTY\nb\n#endif\n#if EMPTY\nc\n#endif\n");
  cpp->Lex(0, doc.Length(), 0, &doc);
  EXPECT_EQ(doc.StyleAt(doc.LineStart(1)), 11);      // active
  EXPECT_EQ(doc.StyleAt(doc.LineStart(4)), 11);      // defined, whatever its value
  EXPECT_EQ(doc.StyleAt(doc.LineStart(7)), 11 + 64); // empty value reads as false
}

TEST(CppLexer, RelexingAtOrAboveADefineDropsIt) {
  LexerHolder cpp(Catalogue::Find("cpp")->Create());
  TestDocument doc("#define X 1\n#if X\na\n#endif\n");
  cpp->Lex(0, doc.Length(), 0, &doc);
  EXPECT_EQ(doc.StyleAt(doc.LineStart(2)), 11);
  // Restyling from line 1 keeps the definition from line 0.
  cpp->Lex(doc.LineStart(1), doc.Length() - doc.LineStart(1), 9, &doc);
  // The lexer keeps definitions between calls, so a pass that starts below the #define can still
  // use X.
  EXPECT_EQ(doc.StyleAt(doc.LineStart(2)), 11);
  // Without the #define line, X is no longer in force.
  doc.text[1] = 'x';
  // The first line now reads "#xefine". Lexing from position 0 must forget the stored X, or the
  // 'a' would stay active instead of gaining the 64.
  cpp->Lex(0, doc.Length(), 0, &doc);
  EXPECT_EQ(doc.StyleAt(doc.LineStart(2)), 11 + 64);
}

} // namespace

namespace {

TEST(PythonLexer, MarksTheIndentationOfInconsistentLines) {
  LexerHolder python(Catalogue::Find("python")->Create());
  python->PropertySet("tab.zerfa.whinge.level", "1");
  TestDocument doc("if a:\n    b\n\tc\n");
  python->Lex(0, doc.Length(), 0, &doc);
  // The checks below index this vector, so its size is asserted first; it also shows that the
  // marking reached the end of the text.
  ASSERT_EQ(doc.indicatorValues.size(), doc.text.size());
  EXPECT_EQ(doc.indicatorValues[4], 1);    // consistent spaces: value 0
  EXPECT_EQ(doc.indicatorValues[12], 101); // the tab under spaces: value 1
  EXPECT_EQ(doc.indicatorValues[13], 1);   // the text after it: value 0
  EXPECT_EQ(doc.faults, 0);
}

} // namespace

namespace {

TEST(OptionSet, SchemasOfTheOtherClassLexers) {
  OptionSetPerl perl;
  EXPECT_STREQ(perl.PropertyNames(), "fold\nfold.comment\nfold.compact\nfold.perl.pod\nfold.perl.package\n"
                                     "fold.perl.comment.explicit\nfold.perl.at.else");
  EXPECT_STREQ(perl.DescribeWordListSets(), "Keywords");
  EXPECT_STREQ(perl.DescribeProperty("fold"), "");

  OptionSetD d;
  OptionsD dOptions;
  EXPECT_EQ(d.PropertyType("lexer.d.fold.at.else"), 1);
  // The default -1 differs from both 0 and 1, so an option that was never set can be told apart
  // from one turned off. Setting "-1" is therefore no change.
  EXPECT_EQ(dOptions.foldAtElseInt, -1);
  EXPECT_FALSE(d.PropertySet(&dOptions, "lexer.d.fold.at.else", "-1"));
  EXPECT_TRUE(d.PropertySet(&dOptions, "lexer.d.fold.at.else", "1"));

  OptionSetAsm asmSet;
  OptionsAsm asmOptions;
  EXPECT_TRUE(asmSet.PropertySet(&asmOptions, "lexer.asm.comment.delimiter", "|"));
  EXPECT_FALSE(asmSet.PropertySet(&asmOptions, "lexer.asm.comment.delimiter", "|"));
  // Going back to the empty string is a change too, because the delimiter held "|" until now.
  EXPECT_TRUE(asmSet.PropertySet(&asmOptions, "lexer.asm.comment.delimiter", ""));
  EXPECT_STREQ(asmSet.DescribeWordListSets(), "CPU instructions\nFPU instructions\nRegisters\nDirectives\n"
                                              "Directive operands\nExtended instructions\nDirectives4Foldstart\n"
                                              "Directives4Foldend");

  // The word list descriptions come in through the constructor, so the names reported depend on
  // the array passed.
  OptionSetBasic blitz(blitzbasicWordListDesc);
  EXPECT_STREQ(blitz.DescribeWordListSets(), "BlitzBasic Keywords\nuser1\nuser2\nuser3");
}

} // namespace
