// Styles at chosen positions of short texts, for rules that hang on what
// came before (declaration modes, states carried over line ends): each
// text gets the styles listed and restyles alike from any line start.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lexer-cases.h"

namespace {

struct PositionCase {
  const char *lexer;
  std::string text;
  // Keyword lists by number, and properties as NAME=VALUE.
  std::vector<std::pair<int, const char *>> words;
  std::vector<const char *> properties;
  // (the text that starts at a position, style there): the first
  // occurrence of the text after the previous one.
  std::vector<std::pair<const char *, int>> styles;
};

void CheckCase(const PositionCase &c) {
  SCOPED_TRACE(std::string(c.lexer) + ": " + c.text);
  const LexerModule *module = Catalogue::Find(c.lexer);
  ASSERT_NE(module, nullptr);
  LexerHolder lexer(module->Create());
  for (const auto &[list, words] : c.words)
    lexer->WordListSet(list, words);
  for (const std::string property : c.properties) {
    const size_t eq = property.find('=');
    lexer->PropertySet(property.substr(0, eq).c_str(), property.substr(eq + 1).c_str());
  }
  TestDocument doc(c.text);
  lexer->Lex(0, doc.Length(), 0, &doc);
  lexer->Fold(0, doc.Length(), 0, &doc);
  ASSERT_EQ(doc.faults, 0);
  size_t from = 0;
  for (const auto &[fragment, style] : c.styles) {
    const size_t at = c.text.find(fragment, from);
    ASSERT_NE(at, std::string::npos) << fragment;
    for (size_t i = at; i < at + std::string(fragment).size(); i++)
      EXPECT_EQ(static_cast<unsigned char>(doc.styles[i]), style) << "\"" << fragment << "\" at " << i;
    from = at + std::string(fragment).size();
  }
  ExpectSameFromEveryLineStart(*lexer.get(), doc);
}

TEST(LexerPositions, CppLonePreprocessorMarkCountsItsLine) {
  const PositionCase cases[] = {
      // A "#" alone on its line ends that line like any other: the section
      // opened below it is known from its own line on, restyled or not.
      {"cpp",
       "#\n#if 0\nx\n#endif\ny\n",
       {},
       {"lexer.cpp.track.preprocessor=1"},
       {{"#", 9}, {"#if 0", 9}, {"x", 75}, {"#endif", 9}, {"y", 11}}},
      {"cpp",
       "#  \n#if 0\nx\n#endif\n",
       {},
       {"lexer.cpp.track.preprocessor=1"},
       {{"#if 0", 9}, {"x", 75}, {"#endif", 9}}},
  };
  for (const PositionCase &c : cases)
    CheckCase(c);
}

TEST(LexerPositions, HaskellDeclarationModesReachOverContinuedStrings) {
  const PositionCase cases[] = {
      // The import mode reaches over a string continued by a backslash.
      {"haskell",
       "import \"x\\\n\" Data.Map as M\nfoo\n",
       {{0, "import"}},
       {},
       {{"import", 2}, {"\"x\\", 4}, {"\"", 4}, {"Data.Map", 7}, {"as", 2}, {"M", 7}, {"foo", 1}}},
      {"haskell", "import 'x\\\n' Data.Map\n", {{0, "import"}}, {}, {{"'x\\", 5}, {"Data.Map", 7}}},
      {"haskell", "import \"x\\\r\" Data.Map\r", {{0, "import"}}, {}, {{"\"x\\", 4}, {"Data.Map", 7}}},
      // Ended by a CR LF, the string ends at the line end.
      {"haskell", "import \"x\\\r\nData\n", {{0, "import"}}, {}, {{"\"x\\\r", 4}, {"Data", 7}}},
  };
  for (const PositionCase &c : cases)
    CheckCase(c);
}

TEST(LexerPositions, ScriptolClassNamesFollowTheWordClassOverLineEnds) {
  const PositionCase cases[] = {
      {"scriptol", "class \\\nAbc \r\n", {{0, "class"}}, {}, {{"class", 10}, {"Abc", 14}}},
      {"scriptol",
       "class\n\n` note\n'str'\nPoint\nx\n",
       {},
       {},
       {{"class", 12}, {"` note", 2}, {"'str'", 7}, {"Point", 14}, {"x", 12}}},
      {"scriptol", "a.class\nPoint\n", {}, {}, {{"a", 12}, {".", 11}, {"class", 12}, {"Point", 12}}},
      {"scriptol", "class class\n\nPoint\n", {}, {}, {{"class", 12}, {"class", 14}, {"Point", 14}}},
  };
  for (const PositionCase &c : cases)
    CheckCase(c);
}

TEST(LexerPositions, ForthDefinitionsReachOverLineEndsToTheirNames) {
  const PositionCase cases[] = {
      // ":" takes the spaces after it, line ends too, and the name.
      {"forth",
       ":\n  square dup * ;\nx\n",
       {{1, "dup"}},
       {},
       {{":\n  square", 6}, {"dup", 5}, {"*", 0}, {";", 6}, {"x", 3}}},
      {"forth", ": \r\n\r\n\tcube\r\n( n -- n )\n", {}, {}, {{": \r\n\r\n\tcube", 6}, {"( n -- n )", 2}}},
      // A ";" ending its line leaves the next one to start afresh.
      {"forth", ": sq dup * ;\nabc 2dup\n", {}, {}, {{": sq", 6}, {";", 6}, {"abc", 9}, {"2dup", 3}}},
  };
  for (const PositionCase &c : cases)
    CheckCase(c);
}

TEST(LexerPositions, PythonNamesAfterClassAndDefOnLaterLines) {
  const std::pair<int, const char *> keywords = {0, "class def import as if"};
  const PositionCase cases[] = {
      // Strings, numbers, comments and line ends leave the name to come
      // a class or function name.
      {"python", "class \n  \"\"\"\"\"\"\tX\n", {keywords}, {}, {{"class", 5}, {"\"\"\"\"\"\"", 7}, {"X", 8}}},
      {"python", "def \rname \r\n", {keywords}, {}, {{"def", 5}, {"name", 9}}},
      {"python",
       "def # note\n\n12 'a'\nf\ng\n",
       {keywords},
       {},
       {{"def", 5}, {"# note", 1}, {"12", 2}, {"f", 9}, {"g", 11}}},
      // An operator or another word ends it.
      {"python",
       "class (\nX\nimport\nas\n",
       {keywords},
       {},
       {{"class", 5}, {"(", 10}, {"X", 11}, {"import", 5}, {"as", 5}}},
      {"python", "subclass\nX\n", {{0, "subclass"}}, {}, {{"subclass", 5}, {"X", 11}}},
  };
  for (const PositionCase &c : cases)
    CheckCase(c);
}

TEST(LexerPositions, GapNamesRunOnOverContinuedLineEnds) {
  const std::pair<int, const char *> keywords = {0, "end let if"};
  const PositionCase cases[] = {
      // A name, or a number that letters make a name, goes on after a
      // backslash at the line end and is looked up whole.
      {"gap", "0x1F\\\nlet if\n", {keywords}, {}, {{"0x1F\\\nlet", 1}, {"if", 2}}},
      {"gap", "ab\\\r\nend x\n", {keywords}, {}, {{"ab\\\r\nend", 1}, {"x", 1}}},
      // A backslash starts a name and takes the line end after it.
      {"gap", "@\"@\"\\\nend\nif\n", {keywords}, {}, {{"@", 0}, {"\"@\"", 6}, {"\\\nend", 1}, {"if", 2}}},
  };
  for (const PositionCase &c : cases)
    CheckCase(c);
}

TEST(LexerPositions, FortranStatementsContinuedWithAnAmpersand) {
  const std::pair<int, const char *> keywords = {0, "end if"};
  const PositionCase cases[] = {
      // The "&" that starts the continued line is a continuation mark.
      {"fortran",
       "x &\n  &end if\ny\n",
       {keywords},
       {},
       {{"x", 7}, {"&", 14}, {"&", 14}, {"end", 8}, {"if", 8}, {"y", 7}}},
      {"fortran", "&\n&end\n", {keywords}, {}, {{"&", 14}, {"&", 14}, {"end", 8}}},
      // A string goes on over the line end and blank lines.
      {"fortran", "s = 'abc &\n\n   def' x\ny\n", {keywords}, {}, {{"'abc ", 3}, {"&", 14}, {"def'", 3}, {"x", 7}}},
      // After a comment the next line starts afresh.
      {"fortran", "x & ! note\n&end\n", {keywords}, {}, {{"&", 14}, {"! note", 1}, {"&", 6}, {"end", 8}}},
  };
  for (const PositionCase &c : cases)
    CheckCase(c);
}

TEST(LexerPositions, TadsLibraryDirectivesOverLineEnds) {
  const PositionCase cases[] = {
      // What a later line shows does not re-label the directive's first
      // line, which a pass ending there has already styled.
      {"tads3", "x = \"<.\r\n#else\n", {}, {}, {{"\"", 10}, {"<.\r\n", 12}, {"#else\n", 10}}},
      {"tads3", "x = \"<.p\nq> r\";\n", {}, {}, {{"\"", 10}, {"<.p\n", 12}, {"q>", 12}, {" r\"", 10}, {";", 5}}},
  };
  for (const PositionCase &c : cases)
    CheckCase(c);
}

TEST(LexerPositions, HypertextServerBlocksRefoldAsVBScriptFromAnyLine) {
  // "<%" gives its block the VBScript language code whatever the server
  // language, so "#end" in it folds nothing, also when folding resumes
  // inside the block.
  const PositionCase cases[] = {
      {"hypertext", "<%#endif\n#endif\n", {}, {"fold=1", "fold.html=1"}, {{"<%", 15}}},
      {"hypertext", "<p>\n<%\nx = 1\n#end\n%>\n</p>\n", {}, {"fold=1", "fold.html=1"}, {{"<%", 15}, {"%>", 15}}},
  };
  for (const PositionCase &c : cases)
    CheckCase(c);
}

TEST(LexerPositions, HypertextScriptsFoldOnAfterAServerBlock) {
  // After "%>" the script's language comes back, and its braces fold.
  const char text[] = "<script>\nvar a = <%\n x %>;\nif (a) {\n  b();\n}\n</script>\n";
  LexerHolder lexer(Catalogue::Find("hypertext")->Create());
  lexer->PropertySet("fold", "1");
  lexer->PropertySet("fold.html", "1");
  TestDocument doc(text);
  lexer->Lex(0, doc.Length(), 0, &doc);
  lexer->Fold(0, doc.Length(), 0, &doc);
  const int base = GTK_JARNEL_FOLD_LEVEL_BASE;
  const int header = GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
  const int want[] = {base | header, (base + 1) | header, base + 2, (base + 1) | header, base + 2, base + 2, base + 1,
                      base};
  for (int line = 0; line < doc.Lines(); line++)
    EXPECT_EQ(doc.levels[line] & 0xffff, want[line]) << "line " << line;
  ExpectSameFromEveryLineStart(*lexer.get(), doc);
}

// The editor styles and folds a line at a time as it is typed or shown:
// lines whose levels look at the text after them get the levels one pass
// over the whole text gives.
TEST(LexerPositions, TadsTextsStyleAndFoldAlikeLineByLine) {
  const char *const texts[] = {
      "x\n#include <a>\ny;\n", "''''<<EOF\n#<<EOF\nend\n", "myRoom: Room\n  name = 'x'\n;\nx\n",
      "obj\n\n  : Thing\n;\n", "x = \"<.\r\n#else\n",
  };
  for (const char *text : texts) {
    SCOPED_TRACE(text);
    LexerHolder lexer(Catalogue::Find("tads3")->Create());
    lexer->PropertySet("fold", "1");
    TestDocument whole(text);
    lexer->Lex(0, whole.Length(), 0, &whole);
    lexer->Fold(0, whole.Length(), 0, &whole);
    TestDocument doc(text);
    for (int line = 0; line < doc.Lines() - 1; line++) {
      const int start = doc.LineStart(line);
      const int end = doc.LineStart(line + 1);
      const int initStyle = start > 0 ? static_cast<unsigned char>(doc.StyleAt(start - 1)) : 0;
      lexer->Lex(start, end - start, initStyle, &doc);
      lexer->Fold(start, end - start, initStyle, &doc);
    }
    EXPECT_EQ(doc.faults, 0);
    EXPECT_EQ(StyleRuns(doc), StyleRuns(whole));
    EXPECT_EQ(FoldLevels(doc), FoldLevels(whole));
  }
}

TEST(LexerPositions, CamlCommentsNestedDeeperThanTheirStylesResumeAtTheirDepth) {
  const PositionCase cases[] = {
      // The fifth opening keeps the deepest style, and each closing takes
      // one level off the real nesting.
      {"caml",
       "(* (* (* (* (* x\n*) y\n*) z *) *) *) *) w\n",
       {},
       {},
       {{"(* ", 12},
        {"(* ", 13},
        {"(* ", 14},
        {"(* (* x\n*) y\n*)", 15},
        {" z *)", 14},
        {" *)", 13},
        {" *)", 12},
        {"w", 1}}},
      {"SML",
       "(* (* (* (* (* (* x\n\n*) y\n*) z *) *) *) *) *) w\n",
       {},
       {},
       {{"(* ", 12},
        {"(* ", 13},
        {"(* ", 14},
        {"(* (* (* x\n\n*) y\n*) z *)", 15},
        {" *)", 14},
        {" *)", 13},
        {" *)", 12},
        {"w", 1}}},
  };
  for (const PositionCase &c : cases)
    CheckCase(c);
}

TEST(LexerPositions, NsisCommentsContinuedByABackslashFromTheFirstCharacter) {
  const PositionCase cases[] = {
      {"nsis", "#\\\nx y\nz\n", {}, {}, {{"#", 1}, {"\\", 0}, {"\nx y", 1}, {"z", 0}}},
      {"nsis", ";\\\nx\nz\n", {}, {}, {{";", 1}, {"\\", 0}, {"\nx", 1}, {"z", 0}}},
      {"nsis", "a #\\\nx y\nz\n", {}, {}, {{"a", 0}, {"#", 1}, {"\\", 0}, {"\nx y", 1}, {"z", 0}}},
  };
  for (const PositionCase &c : cases)
    CheckCase(c);
}

TEST(LexerPositions, CoffeeScriptRestartsThatGoBackToTheTextStartLexItFromThere) {
  const PositionCase cases[] = {
      // The "*/" that overlaps the opener closes nothing.
      {"coffeescript", "/*/<<~EOS\n\nend x\n", {{0, "end"}}, {}, {{"/*/<<~EOS\n\nend x\n", 1}}},
      {"coffeescript", "### a\nb ###\nx = 1\n", {}, {}, {{"### a\nb ###", 1}, {"x", 11}, {"=", 10}, {"1", 4}}},
  };
  for (const PositionCase &c : cases)
    CheckCase(c);
}

} // namespace
