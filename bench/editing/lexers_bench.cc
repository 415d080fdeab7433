// Styling speed of the Python, SQL and C++ lexers over a generated source
// (50 MB unless a size in MB is given): the whole text, then the restyling
// after a one-character edit near the end.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lexer-test-document.h"

namespace {

struct Language {
  const char *lexer;
  const char *keywords;
  const char *snippet;
};

const Language languages[] = {
    {"python", "def class return if else for in import as while",
     "@decorator\nclass Shape(Base):\n    \"\"\"A shape.\"\"\"\n    def area(self, w=0x1F, h=2.5e3):\n"
     "        # the area\n        return w * h + len('abc') if w else \"none\"\n\n"},
    {"sql", "select from where insert into values begin end if then else case when",
     "SELECT name, count(*) FROM users WHERE id = 'it''s' -- pick\n"
     "BEGIN\n  IF x > 1 THEN\n    y := 2.5;\n  END IF;\nEND;\n/* block\n comment */\n"},
    {"cpp", "int return if else for while class struct void const",
     "#include <vector>\n#if defined(FEATURE) && VERSION > 2\nint f(int x) {\n  // comment\n"
     "  return x * 2 + 'c';\n}\n#else\nconst char *s = \"text\\n\";\n#endif\n"
     "/** @param y doc */ struct S { void g(); };\n"},
};

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 50.0;
  const size_t size = static_cast<size_t>(megabytes * 1024 * 1024);
  for (const Language &language : languages) {
    std::string text;
    text.reserve(size + 512);
    while (text.size() < size)
      text += language.snippet;
    TestDocument doc(text);
    LexerHolder lexer(Catalogue::Find(language.lexer)->Create());
    lexer->WordListSet(0, language.keywords);
    lexer->PropertySet("fold", "1");

    auto start = std::chrono::steady_clock::now();
    lexer->Lex(0, doc.Length(), 0, &doc);
    const double whole = Seconds(start);

    // One character changed on a line near the end, restyled from its line.
    const int line = doc.Lines() - 5;
    const int lineStart = doc.LineStart(line);
    doc.text[lineStart] = ' ';
    start = std::chrono::steady_clock::now();
    const int initStyle = static_cast<unsigned char>(doc.StyleAt(lineStart - 1));
    lexer->Lex(lineStart, doc.Length() - lineStart, initStyle, &doc);
    const double incremental = Seconds(start);

    std::printf("%-8s whole %8.1f MB/s   incremental %8.3f ms\n", language.lexer,
                doc.Length() / (1024.0 * 1024.0) / whole, incremental * 1000.0);
  }
  return 0;
}
