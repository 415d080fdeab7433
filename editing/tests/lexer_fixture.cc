// A lexer library for the tests: three lexers.  Lexer 0 styles every byte
// with style 7, lexer 1 has a 150-character name, lexer 2 writes no name.
#include <cstring>
#include <string>

#include "ILexer.h"

namespace {

// Builds as a loadable library that hands out lexers through three exported C functions: a count,
// a name and a factory for each index. A caller asks for the count, then the name and factory of
// an index, and calls the factory to get a FixtureLexer on the heap. That object paints the
// requested range with the one style it was built with, and its owner ends it through Release.
class FixtureLexer final : public ILexer {
public:
  explicit FixtureLexer(int style_) : style(style_) {}
  int Version() const override { return 0; }
  void Release() override { delete this; }
  const char *PropertyNames() override { return "fixture.style"; }
  int PropertyType(const char *) override { return 1; }
  const char *DescribeProperty(const char *) override { return "Style given to every byte"; }
  int PropertySet(const char *, const char *) override { return -1; }
  const char *DescribeWordListSets() override { return ""; }
  int WordListSet(int, const char *) override { return -1; }
  void Lex(unsigned int startPos, int lengthDoc, int, IDocument *pAccess) override {
    pAccess->StartStyling(static_cast<int>(startPos), 0x1f);
    pAccess->SetStyleFor(lengthDoc, static_cast<char>(style));
  }
  void Fold(unsigned int, int, int, IDocument *) override {}
  void *PrivateCall(int, void *) override { return nullptr; }

private:
  // Private, so outside code cannot delete a lexer or put one on the stack; instances must come
  // from new, as Release does delete this.
  ~FixtureLexer() = default;
  int style;
};

ILexer *MakeLexer0() {
  return new FixtureLexer(7);
}
ILexer *MakeLexer1() {
  return new FixtureLexer(9);
}

} // namespace

extern "C" {

int GetLexerCount();
void GetLexerName(unsigned int index, char *name, int bufferLength);
ILexer *(*GetLexerFactory(unsigned int index))();

__attribute__((visibility("default"))) int GetLexerCount() {
  return 3;
}

__attribute__((visibility("default"))) void GetLexerName(unsigned int index, char *name, int bufferLength) {
  std::string text;
  if (index == 0)
    text = "fixture";
  else if (index == 1)
    text = std::string(150, 'n');
  else
    return;
  // strncpy writes no terminator when the name fills the buffer, so the last byte is set below:
  // with 100 bytes, the long name arrives as 99 characters.
  std::strncpy(name, text.c_str(), bufferLength);
  if (bufferLength > 0)
    name[bufferLength - 1] = '\0';
}

__attribute__((visibility("default"))) ILexer *(*GetLexerFactory(unsigned int index))() {
  return index == 0 ? MakeLexer0 : MakeLexer1;
}
}
