// Prints the style runs and fold levels a named lexer gives a file, in the
// form the fixture expectations use.  Usage: lexdump LEXER FILE [KEY=VALUE|N:WORDS]...
#include <fstream>
#include <iostream>
#include <sstream>

#include "lexer-test-document.h"

int main(int argc, char **argv) {
  if (argc < 3) {
    std::cerr << "usage: lexdump LEXER FILE [KEY=VALUE|N:WORDS]...\n";
    return 2;
  }
  const LexerModule *module = Catalogue::Find(argv[1]);
  if (!module) {
    std::cerr << "lexdump: no lexer named " << argv[1] << "\n";
    return 1;
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::cerr << "lexdump: cannot read " << argv[2] << "\n";
    return 1;
  }
  std::stringstream content;
  content << in.rdbuf();
  TestDocument doc(content.str());
  LexerHolder lexer(module->Create());
  for (int i = 3; i < argc; i++) {
    const std::string arg = argv[i];
    const size_t colon = arg.find(':');
    const size_t eq = arg.find('=');
    if (colon != std::string::npos && (eq == std::string::npos || colon < eq))
      lexer->WordListSet(std::stoi(arg.substr(0, colon)), arg.substr(colon + 1).c_str());
    else if (eq != std::string::npos)
      lexer->PropertySet(arg.substr(0, eq).c_str(), arg.substr(eq + 1).c_str());
  }
  lexer->Lex(0, doc.Length(), 0, &doc);
  lexer->Fold(0, doc.Length(), 0, &doc);
  std::cout << StyleRuns(doc) << FoldLevels(doc);
  return 0;
}
