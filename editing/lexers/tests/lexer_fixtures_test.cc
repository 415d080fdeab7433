// Runs every fixture in the cases folder (see lexer-cases.h) and checks the
// styles and folds it expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "lexer-cases.h"

namespace {

// Lexers whose cases carry state from line to line (strings, script
// regions, nested comments, object definitions): each case must style and
// fold the same when restyled from any line start with the case's settings.
const std::string restartChecked[] = {
    "hypertext", "xml",  "phpscript", "fortran",  "f77",      "nimrod",       "gap",     "scriptol",
    "avs",       "tcmd", "tex",       "metapost", "txt2tags", "coffeescript", "ecl",     "tads3",
    "perl",      "ruby", "erlang",    "gui4cli",  "nsis",     "progress",     "specman", "lot",
    "caml",      "SML",  "mysql",     "mssql",    "au3",      "eiffel",       "eiffelkw"};

TEST(LexerFixtures, EveryCaseStylesAndFoldsAsExpected) {
  const std::vector<std::string> files = ExpectationFiles();
  ASSERT_FALSE(files.empty());
  for (const std::string &expectName : files) {
    SCOPED_TRACE(expectName);
    const LexerModule *module = CaseModule(expectName);
    ASSERT_NE(module, nullptr);
    TestDocument doc(CaseText(expectName));
    LexerHolder lexer(module->Create());
    std::string wantRuns, wantFolds;
    ApplyCase(expectName, lexer.get(), wantRuns, wantFolds);
    lexer->Lex(0, doc.Length(), 0, &doc);
    lexer->Fold(0, doc.Length(), 0, &doc);
    EXPECT_EQ(doc.faults, 0);
    EXPECT_EQ(StyleRuns(doc), wantRuns);
    if (!wantFolds.empty()) {
      EXPECT_EQ(FoldLevels(doc), wantFolds);
    }
    if (std::find(std::begin(restartChecked), std::end(restartChecked), module->languageName) !=
        std::end(restartChecked))
      ExpectSameFromEveryLineStart(*lexer.get(), doc);
  }
}

} // namespace
