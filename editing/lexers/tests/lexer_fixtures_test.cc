// Runs every fixture in the cases folder: FILE.LEXER.txt holds the text
// (LEXER is the lexer's name, or its number), and FILE.LEXER.expect the
// settings and expected results, one per line:
//   set KEY=VALUE      a property
//   words N WORDS...   keyword list N
//   run START LENGTH STYLE
//   fold LINE LEVEL    (checked only when the expectation has fold lines)
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <sstream>

#include "lexer-test-document.h"

namespace {

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> ExpectationFiles() {
  std::vector<std::string> files;
  if (DIR *dir = opendir(LEXER_CASES_DIR)) {
    while (const dirent *entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() > 7 && name.compare(name.size() - 7, 7, ".expect") == 0)
        files.push_back(name);
    }
    closedir(dir);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Lexers whose cases carry state from line to line (strings, script
// regions, nested comments, object definitions): each case must style and
// fold the same when restyled from any line start with the case's settings.
const std::string restartChecked[] = {"hypertext", "xml",    "phpscript", "fortran",  "f77",   "nimrod",
                                      "gap",       "scriptol", "avs",     "tcmd",     "tex",   "metapost",
                                      "txt2tags",  "coffeescript", "ecl", "tads3",
                                      "perl", "ruby", "erlang", "gui4cli", "nsis", "progress", "specman",
                                      "lot", "caml", "SML", "mysql", "mssql", "au3", "eiffel", "eiffelkw"};

void ExpectSameFromEveryLineStart(ILexer &lexer, const TestDocument &whole) {
  // Levels are scrambled too when the case folds.
  const bool folds = FoldLevels(whole) != FoldLevels(TestDocument(whole.text));
  for (int line = 1; line < whole.Lines(); line++) {
    TestDocument doc(whole.text);
    doc.styles = whole.styles;
    doc.lineStates = whole.lineStates;
    doc.levels = whole.levels;
    const int start = doc.LineStart(line);
    for (int i = start; i < doc.Length(); i++)
      doc.styles[i] = 0x1f;
    for (int l = line; folds && l < doc.Lines() - 1; l++)
      doc.levels[l] = GTK_JARNEL_FOLD_LEVEL_BASE + 7;
    const int initStyle = start > 0 ? static_cast<unsigned char>(doc.StyleAt(start - 1)) : 0;
    lexer.Lex(start, doc.Length() - start, initStyle, &doc);
    lexer.Fold(start, doc.Length() - start, initStyle, &doc);
    EXPECT_EQ(doc.faults, 0);
    ASSERT_EQ(StyleRuns(doc), StyleRuns(whole)) << "restyled from line " << line;
    ASSERT_EQ(FoldLevels(doc), FoldLevels(whole)) << "refolded from line " << line;
  }
}

TEST(LexerFixtures, EveryCaseStylesAndFoldsAsExpected) {
  const std::vector<std::string> files = ExpectationFiles();
  ASSERT_FALSE(files.empty());
  for (const std::string &expectName : files) {
    const std::string caseName = expectName.substr(0, expectName.size() - 7);
    const std::string lexerName = caseName.substr(caseName.rfind('.') + 1);
    const std::string textName = caseName + ".txt";
    SCOPED_TRACE(textName);
    // A lexer whose name cannot stand in a file name goes by its number.
    const bool byNumber = lexerName.find_first_not_of("0123456789") == std::string::npos;
    const LexerModule *module =
        byNumber ? Catalogue::Find(std::stoi(lexerName)) : Catalogue::Find(lexerName.c_str());
    ASSERT_NE(module, nullptr) << lexerName;
    TestDocument doc(ReadFile(std::string(LEXER_CASES_DIR) + "/" + textName));
    LexerHolder lexer(module->Create());
    std::istringstream expect(ReadFile(std::string(LEXER_CASES_DIR) + "/" + expectName));
    std::string wantRuns, wantFolds, line;
    while (std::getline(expect, line)) {
      if (line.rfind("set ", 0) == 0) {
        const size_t eq = line.find('=');
        lexer->PropertySet(line.substr(4, eq - 4).c_str(), line.substr(eq + 1).c_str());
      } else if (line.rfind("words ", 0) == 0) {
        const size_t space = line.find(' ', 6);
        lexer->WordListSet(std::stoi(line.substr(6, space - 6)),
                           space == std::string::npos ? "" : line.substr(space + 1).c_str());
      } else if (line.rfind("run ", 0) == 0) {
        wantRuns += line + "\n";
      } else if (line.rfind("fold ", 0) == 0) {
        wantFolds += line + "\n";
      }
    }
    lexer->Lex(0, doc.Length(), 0, &doc);
    lexer->Fold(0, doc.Length(), 0, &doc);
    EXPECT_EQ(doc.faults, 0);
    EXPECT_EQ(StyleRuns(doc), wantRuns);
    if (!wantFolds.empty()) {
      EXPECT_EQ(FoldLevels(doc), wantFolds);
    }
    if (std::find(std::begin(restartChecked), std::end(restartChecked), lexerName) != std::end(restartChecked))
      ExpectSameFromEveryLineStart(*lexer.get(), doc);
  }
}

} // namespace
