// Restyling and refolding from any line start of keyword-rich texts gives
// what styling the whole text gives, for lexers whose state reaches over
// line ends (nested comments, continued lines, blocks kept in line states).
// The texts are random runs of keywords and the characters lexers react to,
// with every word list filled and the fold options drawn at random.
#include <gtest/gtest.h>

#include <cctype>
#include <random>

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
    "perl",       "xml",          "hypertext",  "nimrod"};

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

// Test names of the module names, which may hold characters gtest refuses.
std::string ModuleTestName(const ::testing::TestParamInfo<const char *> &info) {
  std::string name;
  for (const char *p = info.param; *p; p++)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Modules, LexerRestart, ::testing::ValuesIn(lexers), ModuleTestName);

} // namespace
