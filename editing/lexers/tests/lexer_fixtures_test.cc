// Runs every fixture in the cases folder (see lexer-cases.h) and checks the
// styles and folds it expects.
#include <gtest/gtest.h>

#include "lexer-cases.h"

namespace {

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
  }
}

} // namespace
