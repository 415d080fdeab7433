// Restyling and refolding from any line start of keyword-rich texts gives
// what styling the whole text gives, for lexers whose state reaches over
// line ends (nested comments, continued lines, blocks kept in line states).
// The texts are random runs of keywords and the characters lexers react to,
// with every word list filled and the fold options drawn at random.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <set>
#include <vector>
#include <string>

#include "lexer-cases.h"

namespace {

// Every registered module but those whose restarts are still being worked on.
const char *const lexers[] = {
    "rebol",      "baan",         "abaqus",     "pov",       "asy",        "clarion",   "clarionnocase",
    "magiksf",    "asn1",         "a68k",       "csound",    "mmixal",     "apdl",      "powerpro",
    "powerbasic", "ps",           "modula",     "escript",   "TAL",        "flagship",  "ave",
    "COBOL",      "TACL",         "python",     "sql",       "props",      "errorlist", "makefile",
    "batch",      "diff",         "po",         "asm",       "blitzbasic", "purebasic", "freebasic",
    "yaml",       "pascal",       "ada",        "matlab",    "octave",     "vb",        "vbscript",
    "haskell",    "forth",        "spice",      "smalltalk", "conf",       "inno",      "kix",
    "PL/M",       "sorcins",      "opal",       "lout",      "bullant",    "bash",      "latex",
    "lisp",       "lua",          "powershell", "r",         "cmake",      "tcl",       "verilog",
    "vhdl",       "cpp",          "cppnocase",  "d",         "markdown",   "nncrontab", "css",
    "eiffelkw",   "avs",          "gap",        "scriptol",  "specman",    "mssql",     "tex",
    "ecl",        "coffeescript", "fortran",    "f77",       "erlang",     "au3",       "tads3",
    "perl",       "xml",          "hypertext",  "nimrod",    "lot",        "eiffel",    "gui4cli",
    "progress",   "caml",         "SML",        "nsis",      "mysql",      "ruby",      "phpscript",
    "metapost",   "txt2tags",     "tcmd"};

const char *const fragments[] = {"if ",
                                 "end",
                                 "END ",
                                 "function ",
                                 "begin ",
                                 "asm",
                                 "then ",
                                 "for ",
                                 "endif",
                                 "endfor",
                                 "do ",
                                 "else ",
                                 "PROCEDURE Foo(",
                                 "END Foo;",
                                 "BEGIN ",
                                 "IF ",
                                 "*step",
                                 "*end step",
                                 "*node,",
                                 "=",
                                 "**",
                                 "_method ",
                                 "_endmethod ",
                                 "instr ",
                                 "endin ",
                                 "comment {",
                                 "{",
                                 "}",
                                 "[",
                                 "]",
                                 "(",
                                 ")",
                                 "\"",
                                 "'",
                                 "/*",
                                 "*/",
                                 "//",
                                 "!",
                                 "!*",
                                 "--",
                                 "==",
                                 "?section ",
                                 "#pragma begindump\n",
                                 "#pragma enddump\n",
                                 "<<",
                                 ">>",
                                 "<~",
                                 "~>",
                                 "(a",
                                 "DIVISION.",
                                 "DECLARATIVES.",
                                 "SECTION.",
                                 ";;+",
                                 "\n",
                                 "\r\n",
                                 "\r",
                                 " ",
                                 "\t",
                                 "@x",
                                 "%",
                                 "$",
                                 "#",
                                 "16_FF",
                                 "1.5e3",
                                 "x",
                                 "Y_z",
                                 ":|a|",
                                 "::= {",
                                 ".and.",
                                 ".T.",
                                 "{^",
                                 "?",
                                 "\\\n",
                                 "&&",
                                 "#include <a>",
                                 "LOOP",
                                 "MACRO ",
                                 "SUB ",
                                 "FUNCTION ",
                                 "*IF,",
                                 "*ENDIF",
                                 "(**",
                                 "@param ",
                                 "<*",
                                 "*>",
                                 "<<EOF\n",
                                 "EOF\n",
                                 "<<'X'",
                                 "[[",
                                 "]]",
                                 "--[[",
                                 "[==[",
                                 "]==]",
                                 "\\begin{verbatim}",
                                 "\\end{verbatim}",
                                 "\\begin{comment}",
                                 "\\end{comment}",
                                 "\\verb|",
                                 "$$",
                                 "```",
                                 "~~~",
                                 "\"\"\"",
                                 "'''",
                                 "#if 0\n",
                                 "#else\n",
                                 "#endif\n",
                                 "#define X \\\n",
                                 "R\"d(",
                                 ")d\"",
                                 "msgid ",
                                 "msgstr ",
                                 "@off",
                                 "@on",
                                 "(*",
                                 "*)",
                                 "{$",
                                 "`define ",
                                 "`ifdef ",
                                 "${",
                                 "$(",
                                 "<#",
                                 "#>",
                                 "@\"",
                                 "\"@",
                                 "/+",
                                 "+/",
                                 "q{",
                                 "  - ",
                                 "|\n",
                                 "#'",
                                 "end;",
                                 "\t\n"};

const char keywords[] = "if end function begin asm then for endif endfor do else procedure BEGIN IF END "
                        "PROCEDURE LOOP WHILE instr endin method endmethod section division declaratives "
                        "macro sub x y comment *if *endif *do #def";

const char *const options[] = {"fold.comment",           "fold.compact", "fold.at.else",
                               "fold.preprocessor",      "ps.tokenize",  "styling.within.preprocessor",
                               "lexer.css.scss.language"};

// Turns folding on and fills every word list with the keywords.
void FoldWithEveryWordList(ILexer *lexer) {
  lexer->PropertySet("fold", "1");
  for (int list = 0; list < 9; list++)
    lexer->WordListSet(list, keywords);
}

// Styles and folds the whole text, then restyles and refolds it from each
// line start, which gives the same styles and levels; nothing is read
// outside the text and levels stay in range.
void RestyleAndRefoldFromEveryLine(ILexer *lexer, const std::string &text) {
  TestDocument whole(text);
  lexer->Lex(0, whole.Length(), 0, &whole);
  lexer->Fold(0, whole.Length(), 0, &whole);
  ASSERT_EQ(whole.faults, 0);
  for (int line = 0; line < whole.Lines(); line++) {
    const int number = whole.levels[line] & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
    ASSERT_GE(number, GTK_JARNEL_FOLD_LEVEL_BASE) << "line " << line;
    ASSERT_LT(number, GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) << "line " << line;
  }
  ExpectSameFromEveryLineStart(*lexer, whole);
}

class LexerRestart : public ::testing::TestWithParam<const char *> {};

TEST_P(LexerRestart, KeywordTextsRestyleAndRefoldAlikeFromAnyLine) {
  std::mt19937 random(46);
  const LexerModule *module = Catalogue::Find(GetParam());
  ASSERT_NE(module, nullptr);
  for (int round = 0; round < 200; round++) {
    std::string text;
    const int pieces = static_cast<int>(random() % 100);
    for (int i = 0; i < pieces; i++) {
      if (random() % 5)
        text += fragments[random() % (sizeof(fragments) / sizeof(fragments[0]))];
      else
        text += static_cast<char>(random());
    }
    SCOPED_TRACE(text);
    LexerHolder lexer(module->Create());
    for (const char *option : options)
      lexer->PropertySet(option, random() % 2 ? "1" : "0");
    FoldWithEveryWordList(lexer.get());

    RestyleAndRefoldFromEveryLine(lexer.get(), text);
    if (HasFatalFailure())
      return;
  }
}

// The cases written for the module restart alike too, with their settings.
TEST_P(LexerRestart, CasesRestyleAndRefoldAlikeFromAnyLine) {
  const LexerModule *module = Catalogue::Find(GetParam());
  ASSERT_NE(module, nullptr);
  for (const std::string &expectName : ExpectationFiles()) {
    if (CaseModule(expectName) != module)
      continue;
    SCOPED_TRACE(expectName);
    LexerHolder lexer(module->Create());
    std::string wantRuns, wantFolds;
    ApplyCase(expectName, lexer.get(), wantRuns, wantFolds);
    RestyleAndRefoldFromEveryLine(lexer.get(), CaseText(expectName));
    if (HasFatalFailure())
      return;
  }
}

// Texts that end where a token starts, as the last line of a document
// being typed does: lexing and folding them ends and stays inside the text.
TEST_P(LexerRestart, TextsEndingInAnyFragmentAreLexedToTheEnd) {
  const LexerModule *module = Catalogue::Find(GetParam());
  ASSERT_NE(module, nullptr);
  for (const char *prefix : {"", "x ", "\n", "if x\n"}) {
    for (const char *fragment : fragments) {
      const std::string text = std::string(prefix) + fragment;
      SCOPED_TRACE(text);
      LexerHolder lexer(module->Create());
      FoldWithEveryWordList(lexer.get());
      TestDocument doc(text);
      lexer->Lex(0, doc.Length(), 0, &doc);
      lexer->Fold(0, doc.Length(), 0, &doc);
      ASSERT_EQ(doc.faults, 0);
    }
  }
}

// The editor styles only as far as it needs, mostly up to the start of the
// line after the last one shown, and goes on later from the start of the
// line that holds the end of the styled text.  Styled and folded in such
// pieces, texts get the styles and levels one pass over the whole text gives
// (levels but the last line's, which ends without a line end).
// Lexers that give a line end, or what reaches the end of the range, the
// style of what follows it in the range are left out: their pieces differ
// where they end (css for its nested rules, which look ahead to the end of
// the range), and they restyle alike only up to the end of the text, which
// the tests above check.
class LexerRestartInPieces : public LexerRestart {};

TEST_P(LexerRestartInPieces, TextsStyledInPiecesUpToLineStartsGetTheWholeTextsStyles) {
  std::mt19937 random(47);
  const LexerModule *module = Catalogue::Find(GetParam());
  ASSERT_NE(module, nullptr);
  const int styleMask = (1 << module->GetStyleBitsNeeded()) - 1;
  for (int round = 0; round < 100; round++) {
    std::string text;
    const int pieces = static_cast<int>(random() % 100);
    for (int i = 0; i < pieces; i++) {
      if (random() % 5)
        text += fragments[random() % (sizeof(fragments) / sizeof(fragments[0]))];
      else
        text += static_cast<char>(random());
    }
    // The editor never styles an empty range.
    if (text.empty())
      continue;
    SCOPED_TRACE(text);
    LexerHolder lexer(module->Create());
    for (const char *option : options)
      lexer->PropertySet(option, random() % 2 ? "1" : "0");
    FoldWithEveryWordList(lexer.get());
    TestDocument whole(text);
    lexer->Lex(0, whole.Length(), 0, &whole);
    lexer->Fold(0, whole.Length(), 0, &whole);

    TestDocument doc(text);
    int endStyled = 0;
    std::string ends;
    while (endStyled < doc.Length()) {
      const int line = doc.LineFromPosition(endStyled);
      const int start = doc.LineStart(line);
      const int end = doc.LineStart(line + 1 + static_cast<int>(random() % 3));
      ends += " " + std::to_string(end);
      const int initStyle = start > 0 ? static_cast<unsigned char>(doc.StyleAt(start - 1)) & styleMask : 0;
      lexer->Lex(start, end - start, initStyle, &doc);
      lexer->Fold(start, end - start, initStyle, &doc);
      // The end of the styled text is where the editor goes on from.
      ASSERT_EQ(doc.EndStyled(), end) << "styled up to" << ends;
      endStyled = end;
    }
    ASSERT_EQ(doc.faults, 0);
    ASSERT_EQ(StyleRuns(doc), StyleRuns(whole)) << "styled up to" << ends;
    const auto butLastLine = [](std::string levels) { return levels.erase(levels.rfind("fold ")); };
    ASSERT_EQ(butLastLine(FoldLevels(doc)), butLastLine(FoldLevels(whole))) << "styled up to" << ends;
  }
}

// Texts styled in two pieces, the first ending at a line start: the first
// piece ends the styled text where it was asked to, and the second, started
// from there, styles as one pass does.
TEST(LexerPieces, SecondPieceGoesOnFromWhereTheFirstEnded) {
  struct Case {
    const char *lexer;
    const char *text;
    const char *property; // set to "1" when not null
    const char *words;    // list 0, when not null
    int firstEnd;
  };
  const Case cases[] = {
      // The apostrophe after a name on the line before is an attribute mark.
      {"ada", "e\n'a", nullptr, nullptr, 2},
      {"ada", "x := Foo\n'Last", nullptr, nullptr, 9},
      // Token marks go back over the range, but the styled text ends at its end.
      {"ps", "abc def\nghi", "ps.tokenize", nullptr, 8},
      {"ps", "(text) 12 /name\n{ x }\n", "ps.tokenize", nullptr, 16},
      // The lines after "asm" are assembler up to "end".
      {"pascal", "asm\n mov ax\nend;\nx", nullptr, "asm end", 4},
      // The state after an operator reaches over the line end.
      {"css", "[\x8c];\n[.", nullptr, nullptr, 5},
      // A tag named from "!" leaves SGML styles that no ">" ends, unlike a
      // declaration.
      {"xml", "</!\n>\n'", nullptr, nullptr, 6},
      {"hypertext", "</!\n>\n'", nullptr, nullptr, 6},
      {"hypertext", "<a></!x\n>\n<!-- c -->\n'", nullptr, nullptr, 10},
      // A declaration does end at ">" on a later line.
      {"xml", "<!DOCTYPE x [\n<!ENTITY a 'b'>\n]\n>\n'", nullptr, nullptr, 32},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.lexer) + ": " + c.text);
    const LexerModule *module = Catalogue::Find(c.lexer);
    ASSERT_NE(module, nullptr);
    LexerHolder lexer(module->Create());
    if (c.property)
      lexer->PropertySet(c.property, "1");
    if (c.words)
      lexer->WordListSet(0, c.words);
    TestDocument whole(c.text);
    lexer->Lex(0, whole.Length(), 0, &whole);
    TestDocument doc(c.text);
    lexer->Lex(0, c.firstEnd, 0, &doc);
    EXPECT_EQ(doc.EndStyled(), c.firstEnd);
    const int start = doc.LineStart(doc.LineFromPosition(c.firstEnd));
    lexer->Lex(start, doc.Length() - start, static_cast<unsigned char>(doc.StyleAt(start - 1)), &doc);
    EXPECT_EQ(StyleRuns(doc), StyleRuns(whole));
  }
}

// Test names of the module names, which may hold characters gtest refuses.
std::string ModuleTestName(const ::testing::TestParamInfo<const char *> &info) {
  std::string name;
  for (const char *p = info.param; *p; p++)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Modules, LexerRestart, ::testing::ValuesIn(lexers), ModuleTestName);

std::vector<const char *> LexersStyledInPieces() {
  static const std::set<std::string> rangeBound = {"cmake",    "conf",      "css", "gap",
                                                   "markdown", "nncrontab", "po",  "mssql"};
  std::vector<const char *> out;
  for (const char *name : lexers)
    if (!rangeBound.count(name))
      out.push_back(name);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Modules, LexerRestartInPieces, ::testing::ValuesIn(LexersStyledInPieces()), ModuleTestName);

} // namespace
