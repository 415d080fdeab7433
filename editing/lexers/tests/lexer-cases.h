// The cases folder: FILE.LEXER.txt holds a text (LEXER is the lexer's name,
// or its number), and FILE.LEXER.expect the settings and expected results,
// one per line:
//   set KEY=VALUE      a property
//   words N WORDS...   keyword list N
//   run START LENGTH STYLE
//   fold LINE LEVEL    (checked only when the expectation has fold lines)
#ifndef JARNEL_LEXER_CASES_H
#define JARNEL_LEXER_CASES_H

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lexer-test-document.h"

inline std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// The names of the expectation files, sorted.
inline std::vector<std::string> ExpectationFiles() {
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

// The lexer a case names: by name, or by number for a lexer whose name
// cannot stand in a file name.
inline const LexerModule *CaseModule(const std::string &expectName) {
  const std::string caseName = expectName.substr(0, expectName.size() - 7);
  const std::string lexerName = caseName.substr(caseName.rfind('.') + 1);
  const bool byNumber = lexerName.find_first_not_of("0123456789") == std::string::npos;
  return byNumber ? Catalogue::Find(std::stoi(lexerName)) : Catalogue::Find(lexerName.c_str());
}

// The text of a case.
inline std::string CaseText(const std::string &expectName) {
  return ReadFile(std::string(LEXER_CASES_DIR) + "/" + expectName.substr(0, expectName.size() - 7) + ".txt");
}

// Applies a case's settings to a lexer and gathers its expected runs and
// folds.
inline void ApplyCase(const std::string &expectName, ILexer *lexer, std::string &wantRuns, std::string &wantFolds) {
  std::istringstream expect(ReadFile(std::string(LEXER_CASES_DIR) + "/" + expectName));
  std::string line;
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
}

// Restyles and refolds a styled and folded document from each line start,
// with what follows scrambled, and expects the same styles and levels.
// WHOLE, styled and folded in one pass, restyled and refolded by LEXER from
// the start of LINE with what follows scrambled (levels too when FOLDS).
inline TestDocument RestyledFromLine(ILexer &lexer, const TestDocument &whole, int line, bool folds) {
  TestDocument doc(whole.text);
  doc.styles = whole.styles;
  doc.lineStates = whole.lineStates;
  doc.levels = whole.levels;
  const int start = doc.LineStart(line);
  // Scramble what follows so stale styles cannot pass for fresh ones.
  for (int i = start; i < doc.Length(); i++)
    doc.styles[i] = 0x1f;
  // The last line has no line end, where some folders write nothing.
  for (int l = line; folds && l < doc.Lines() - 1; l++)
    doc.levels[l] = GTK_JARNEL_FOLD_LEVEL_BASE + 7;
  const int initStyle = start > 0 ? static_cast<unsigned char>(doc.StyleAt(start - 1)) : 0;
  lexer.Lex(start, doc.Length() - start, initStyle, &doc);
  lexer.Fold(start, doc.Length() - start, initStyle, &doc);
  return doc;
}

inline void ExpectSameFromEveryLineStart(ILexer &lexer, const TestDocument &whole) {
  // Levels are scrambled too when the text folds.
  const bool folds = FoldLevels(whole) != FoldLevels(TestDocument(whole.text));
  for (int line = 1; line < whole.Lines(); line++) {
    const TestDocument doc = RestyledFromLine(lexer, whole, line, folds);
    ASSERT_EQ(doc.faults, 0);
    ASSERT_EQ(StyleRuns(doc), StyleRuns(whole)) << "restyled from line " << line;
    ASSERT_EQ(FoldLevels(doc), FoldLevels(whole)) << "refolded from line " << line;
  }
}

#endif
