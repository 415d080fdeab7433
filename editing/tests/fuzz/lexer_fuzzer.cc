// Styles and folds a fuzzed text with one built-in lexer, styles it again in
// two pieces split at one line start, as the editor styles what it shows
// first, then restyles and refolds it from that line start, as the editor
// does after an edit.
// Input: a byte of settings, a byte choosing the restart line and the code
// page, the lexer's name (or number) ended by a newline, then the text.  A
// name that no lexer has picks one by the sum of its bytes.  A read or
// write outside the text, as the document sees it, a fold number out of
// range and pieces styled unlike the whole text abort.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lexer-test-document.h"

extern LexerModule *const builtinModules[];

namespace {

const std::vector<const LexerModule *> &Modules() {
  static const std::vector<const LexerModule *> modules = [] {
    std::vector<const LexerModule *> all;
    for (LexerModule *const *m = builtinModules; *m; m++)
      all.push_back(*m);
    return all;
  }();
  return modules;
}

const LexerModule *ModuleNamed(const std::string &name) {
  if (const LexerModule *m = Catalogue::Find(name.c_str()))
    return m;
  char *end = nullptr;
  const long number = std::strtol(name.c_str(), &end, 10);
  if (!name.empty() && end && *end == '\0')
    if (const LexerModule *m = Catalogue::Find(static_cast<int>(number)))
      return m;
  unsigned sum = 0;
  for (unsigned char c : name)
    sum += c;
  return Modules()[sum % Modules().size()];
}

// Code pages the lexers' readers treat apart: single bytes, UTF-8 and a
// double-byte page.
const int codePages[] = {0, 65001, 932};

// The lexer's property names, one a line.
std::vector<std::string> PropertyNames(ILexer *lexer) {
  std::vector<std::string> names;
  const char *all = lexer->PropertyNames();
  std::string name;
  for (const char *p = all ? all : "";; p++) {
    if (*p == '\n' || *p == '\0') {
      if (!name.empty())
        names.push_back(name);
      name.clear();
      if (*p == '\0')
        break;
    } else {
      name += *p;
    }
  }
  return names;
}

// Fold numbers stay in their range: a lexer that leaves it ends the run,
// naming itself for whoever reads the crash.
void CheckLevels(const LexerModule *module, const TestDocument &doc) {
  for (int line = 0; line < doc.Lines(); line++) {
    const int number = doc.levels[line] & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
    if (number < GTK_JARNEL_FOLD_LEVEL_BASE || number >= GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) {
      std::fprintf(stderr, "lexer %s: line %d has fold level %#x\n", module->languageName, line, doc.levels[line]);
      std::abort();
    }
  }
}

// Lexers whose rules give a line end, or what reaches the end of the range,
// the style of what follows it in the range.
bool RangeBound(const LexerModule *module) {
  static const char *const names[] = {"cmake", "conf", "css", "gap", "markdown", "nncrontab", "po", "mssql"};
  for (const char *name : names)
    if (std::strcmp(module->languageName, name) == 0)
      return true;
  return false;
}

// The editor styles up to a line start and later goes on from there: styled
// in those two pieces, the text gets the styles of one pass (WHOLE), and the
// first piece ends the styled text where it was asked to.
void CheckPieces(const LexerModule *module, ILexer *lexer, const TestDocument &whole, int split, int styleMask) {
  // A double-byte character may take the line end after its lead byte along,
  // so that a piece cannot end there: those pages are left out.
  if (RangeBound(module) || whole.CodePage() == 932)
    return;
  TestDocument doc(whole.text);
  doc.codePage = whole.codePage;
  doc.abortOnFault = true;
  lexer->Lex(0, split, 0, &doc);
  if (doc.EndStyled() != split) {
    std::fprintf(stderr, "lexer %s: asked to style up to %d, styled up to %d\n", module->languageName, split,
                 doc.EndStyled());
    std::abort();
  }
  const int initStyle = static_cast<unsigned char>(doc.StyleAt(split - 1)) & styleMask;
  lexer->Lex(split, doc.Length() - split, initStyle, &doc);
  if (doc.styles != whole.styles) {
    std::fprintf(stderr, "lexer %s: styled in two pieces split at %d, the styles differ\n", module->languageName,
                 split);
    std::abort();
  }
}

const char keywords[] = "if end function begin then for do else procedure BEGIN IF END while loop "
                        "macro sub comment class def return";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 3)
    return 0;
  const unsigned settings = data[0];
  const unsigned choice = data[1];
  const char *rest = reinterpret_cast<const char *>(data + 2);
  const size_t restSize = size - 2;
  const char *newline = static_cast<const char *>(std::memchr(rest, '\n', restSize < 40 ? restSize : 40));
  const size_t nameLength = newline ? static_cast<size_t>(newline - rest) : 0;
  const std::string name(rest, nameLength);
  const std::string text = newline ? std::string(newline + 1, rest + restSize) : std::string(rest, restSize);

  const LexerModule *module = ModuleNamed(name);
  LexerHolder lexer(module->Create());
  lexer->PropertySet("fold", "1");
  // Each property the lexer lists is on or off by one bit of the settings.
  const std::vector<std::string> names = PropertyNames(lexer.get());
  for (size_t i = 0; i < names.size(); i++)
    lexer->PropertySet(names[i].c_str(), (settings >> (i % 8)) & 1 ? "1" : "0");
  // The keyword lists hold common keywords and the words of the text's
  // first line, so that the input decides what is a keyword.
  const std::string words = std::string(keywords) + " " + text.substr(0, text.find('\n'));
  for (int list = 0; list < 9; list++)
    lexer->WordListSet(list, words.c_str());

  TestDocument doc(text);
  doc.codePage = codePages[choice % 3];
  doc.abortOnFault = true;
  lexer->Lex(0, doc.Length(), 0, &doc);
  lexer->Fold(0, doc.Length(), 0, &doc);
  CheckLevels(module, doc);

  const int line = static_cast<int>((choice / 3) % doc.Lines());
  const int start = doc.LineStart(line);
  if (start >= doc.Length())
    return 0;
  // The host restarts with the style before the line, in the lexer's bits.
  const int styleMask = (1 << module->GetStyleBitsNeeded()) - 1;
  if (start > 0)
    CheckPieces(module, lexer.get(), doc, start, styleMask);
  const int initStyle = start > 0 ? static_cast<unsigned char>(doc.StyleAt(start - 1)) & styleMask : 0;
  lexer->Lex(start, doc.Length() - start, initStyle, &doc);
  lexer->Fold(start, doc.Length() - start, initStyle, &doc);
  CheckLevels(module, doc);
  return 0;
}
