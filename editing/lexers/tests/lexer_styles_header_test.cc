// The installed header of lexer style numbers against what the lexers store:
// each case styles a sample and expects, run by run, the styles the header
// names for that kind of text.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gtkjarnel-lexer-styles.h"
#include "lexer-cases.h"

namespace {

struct Run {
  int length;
  int style;
};

struct StyleCase {
  const char *lexer;
  std::vector<std::pair<int, const char *>> wordLists; // (index, words)
  std::string text;
  std::vector<Run> runs; // cover the whole text
};

const std::vector<StyleCase> cases = {
    {"cpp",
     {{0, "int"}},
     "int x = 1; // c\n\"s\"",
     {{3, JARNEL_CPP_WORD},
      {1, JARNEL_CPP_DEFAULT},
      {1, JARNEL_CPP_IDENTIFIER},
      {1, JARNEL_CPP_DEFAULT},
      {1, JARNEL_CPP_OPERATOR},
      {1, JARNEL_CPP_DEFAULT},
      {1, JARNEL_CPP_NUMBER},
      {1, JARNEL_CPP_OPERATOR},
      {1, JARNEL_CPP_DEFAULT},
      {5, JARNEL_CPP_COMMENTLINE},
      {3, JARNEL_CPP_STRING}}},
    // Text the preprocessor leaves out keeps its style with the flag added.
    {"cpp",
     {},
     "#if 0\nx\n#endif\ny",
     {{6, JARNEL_CPP_PREPROCESSOR},
      {1, JARNEL_CPP_IDENTIFIER | JARNEL_CPP_INACTIVE},
      {1, JARNEL_CPP_DEFAULT | JARNEL_CPP_INACTIVE},
      {7, JARNEL_CPP_PREPROCESSOR},
      {1, JARNEL_CPP_IDENTIFIER}}},
    {"lua",
     {{0, "local"}},
     "-- c\nlocal s = [[x]]",
     {{5, JARNEL_LUA_COMMENTLINE},
      {5, JARNEL_LUA_WORD},
      {1, JARNEL_LUA_DEFAULT},
      {1, JARNEL_LUA_IDENTIFIER},
      {1, JARNEL_LUA_DEFAULT},
      {1, JARNEL_LUA_OPERATOR},
      {1, JARNEL_LUA_DEFAULT},
      {5, JARNEL_LUA_LITERALSTRING}}},
    {"python",
     {{0, "def return"}},
     "def f(): return 'x' # c",
     {{3, JARNEL_PYTHON_WORD},
      {1, JARNEL_PYTHON_DEFAULT},
      {1, JARNEL_PYTHON_DEFNAME},
      {3, JARNEL_PYTHON_OPERATOR},
      {1, JARNEL_PYTHON_DEFAULT},
      {6, JARNEL_PYTHON_WORD},
      {1, JARNEL_PYTHON_DEFAULT},
      {3, JARNEL_PYTHON_CHARACTER},
      {1, JARNEL_PYTHON_DEFAULT},
      {3, JARNEL_PYTHON_COMMENTLINE}}},
    {"hypertext",
     {{0, "p a"}},
     "<p a=\"v\">t</p><!-- c -->",
     {{2, JARNEL_HTML_TAG},
      {1, JARNEL_HTML_OTHER},
      {1, JARNEL_HTML_ATTRIBUTE},
      {1, JARNEL_HTML_OTHER},
      {3, JARNEL_HTML_DOUBLESTRING},
      {1, JARNEL_HTML_TAG},
      {1, JARNEL_HTML_DEFAULT},
      {4, JARNEL_HTML_TAG},
      {10, JARNEL_HTML_COMMENT}}},
    // The level-2 header style is the one after level 1's.
    {"markdown",
     {},
     "## h\n*e* `c`\n",
     {{2, JARNEL_MARKDOWN_HEADER2},
      {2, JARNEL_MARKDOWN_DEFAULT},
      {1, JARNEL_MARKDOWN_LINE_BEGIN},
      {3, JARNEL_MARKDOWN_EM1},
      {1, JARNEL_MARKDOWN_DEFAULT},
      {3, JARNEL_MARKDOWN_CODE},
      {1, JARNEL_MARKDOWN_LINE_BEGIN}}},
    // Two lexers of one source file, each with its own names.
    {"diff", {}, "+a\n-b\n", {{3, JARNEL_DIFF_ADDED}, {3, JARNEL_DIFF_DELETED}}},
    {"props",
     {},
     "[s]\nk=v\n#c\n",
     {{4, JARNEL_PROPS_SECTION},
      {1, JARNEL_PROPS_KEY},
      {1, JARNEL_PROPS_ASSIGNMENT},
      {2, JARNEL_PROPS_DEFAULT},
      {3, JARNEL_PROPS_COMMENT}}},
    // Styles reached by offset from a named one.
    {"lua", {{1, "f"}, {2, "g"}}, "f g", {{1, JARNEL_LUA_WORD2}, {1, JARNEL_LUA_DEFAULT}, {1, JARNEL_LUA_WORD3}}},
    {"perl",
     {},
     "\"a $x\";",
     {{3, JARNEL_PERL_STRING}, {2, JARNEL_PERL_STRING_VAR}, {1, JARNEL_PERL_STRING}, {1, JARNEL_PERL_OPERATOR}}},
    // Within a statement every style carries the flag; comments nest.
    {"progress",
     {},
     "x = 1. /* c /* d */ */",
     {{1, JARNEL_PROGRESS_IDENTIFIER},
      {1, JARNEL_PROGRESS_DEFAULT},
      {1, JARNEL_PROGRESS_OPERATOR | JARNEL_PROGRESS_NOT_STATEMENT_START},
      {1, JARNEL_PROGRESS_DEFAULT | JARNEL_PROGRESS_NOT_STATEMENT_START},
      {1, JARNEL_PROGRESS_NUMBER | JARNEL_PROGRESS_NOT_STATEMENT_START},
      {2, JARNEL_PROGRESS_DEFAULT},
      {6, JARNEL_PROGRESS_COMMENT1},
      {5, JARNEL_PROGRESS_COMMENT2},
      {4, JARNEL_PROGRESS_COMMENT1}}},
};

std::string Expected(const StyleCase &c) {
  TestDocument doc(c.text);
  int position = 0;
  for (const Run &run : c.runs) {
    for (int i = 0; i < run.length && position < doc.Length(); i++)
      doc.styles[position++] = static_cast<char>(run.style);
  }
  EXPECT_EQ(position, doc.Length()) << c.lexer << ": the runs do not cover the text";
  return StyleRuns(doc);
}

TEST(LexerStylesHeaderTest, LexersStoreTheStylesTheHeaderNames) {
  for (const StyleCase &c : cases) {
    SCOPED_TRACE(std::string(c.lexer) + " on \"" + c.text + "\"");
    const LexerModule *module = Catalogue::Find(c.lexer);
    ASSERT_NE(module, nullptr);
    LexerHolder lexer(module->Create());
    for (const auto &[index, words] : c.wordLists)
      lexer->WordListSet(index, words);
    TestDocument doc(c.text);
    lexer->Lex(0, doc.Length(), 0, &doc);
    EXPECT_EQ(StyleRuns(doc), Expected(c));
  }
}

} // namespace
