// A document double for lexer tests: holds text, style bytes, fold levels and
// line states, and implements the document interface lexers see.
#ifndef JARNEL_LEXER_TEST_DOCUMENT_H
#define JARNEL_LEXER_TEST_DOCUMENT_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ILexer.h"
#include "LexerModule.h"
#include "gtkjarnelenums.h"

// Stands in for the editor's document, so that a lexer can style and fold a text and the test can
// then read the results from plain vectors. The constructor finds the line starts once, and the
// line-based calls work from them. Styling moves a cursor: StartStyling sets position and mask,
// and the style calls write from there and advance it. Calls that go through Check count ranges
// outside the text in faults, which tests compare with 0. LexerHolder releases the lexer at scope
// end, and StyleRuns and FoldLevels turn the results into text that can be compared.
class TestDocument final : public IDocument {
public:
  // The member text is declared before styles, so text.size() here reads the string already moved
  // in; swapping the declarations would break this.
  explicit TestDocument(std::string text_) : text(std::move(text_)), styles(text.size(), 0) {
    lineStarts.push_back(0);
    for (size_t i = 0; i < text.size(); i++) {
      // A CR LF pair counts as one line end, at its LF, and a lone CR ends a line too: "a\r\nb\r"
      // gives the starts 0, 3 and 5, the last being an empty line.
      if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
        lineStarts.push_back(static_cast<int>(i + 1));
    }
    // One entry more than there are lines, so a level set for the line after the last is kept and
    // can be read back.
    levels.assign(lineStarts.size() + 1, GTK_JARNEL_FOLD_LEVEL_BASE);
    lineStates.assign(lineStarts.size() + 1, 0);
  }
  int Version() const override { return 0; }
  void SetErrorStatus(int status) override { errorStatus = status; }
  int Length() const override { return static_cast<int>(text.size()); }
  void GetCharRange(char *buffer, int position, int lengthRetrieve) const override {
    Check(position >= 0 && lengthRetrieve >= 0 && position + lengthRetrieve <= Length());
    std::memcpy(buffer, text.data() + position, lengthRetrieve);
  }
  char StyleAt(int position) const override { return (position >= 0 && position < Length()) ? styles[position] : 0; }
  int LineFromPosition(int position) const override {
    const auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), position);
    return static_cast<int>(it - lineStarts.begin()) - 1;
  }
  int LineStart(int line) const override {
    if (line < 0)
      return 0;
    // Lines past the last start at the text's end, so LineStart(line + 1) is a valid end for the
    // last line as well.
    if (line >= Lines())
      return Length();
    return lineStarts[line];
  }
  int GetLevel(int line) const override {
    return (line >= 0 && line < static_cast<int>(levels.size())) ? levels[line] : GTK_JARNEL_FOLD_LEVEL_BASE;
  }
  int SetLevel(int line, int level) override {
    // A line out of range is ignored and answered with the base level, without counting a fault.
    if (line < 0 || line >= static_cast<int>(levels.size()))
      return GTK_JARNEL_FOLD_LEVEL_BASE;
    const int previous = levels[line];
    levels[line] = level;
    return previous;
  }
  int GetLineState(int line) const override {
    return (line >= 0 && line < static_cast<int>(lineStates.size())) ? lineStates[line] : 0;
  }
  int SetLineState(int line, int state) override {
    if (line < 0 || line >= static_cast<int>(lineStates.size()))
      return 0;
    const int previous = lineStates[line];
    lineStates[line] = state;
    return previous;
  }
  void StartStyling(int position, char mask) override {
    Check(position >= 0 && position <= Length());
    stylingPos = position;
    stylingMask = static_cast<unsigned char>(mask);
  }
  bool SetStyleFor(int length, char style) override {
    Check(length >= 0 && stylingPos + length <= Length());
    // Replaces just the bits in the mask: with mask 0x1f, a byte 0xe3 given style 0x05 becomes
    // 0xe5. The cursor stays advanced, so the next call goes on from there.
    for (int i = 0; i < length && stylingPos < Length(); i++, stylingPos++)
      styles[stylingPos] = static_cast<char>((styles[stylingPos] & ~stylingMask) | (style & stylingMask));
    return true;
  }
  bool SetStyles(int length, const char *s) override {
    Check(length >= 0 && stylingPos + length <= Length());
    for (int i = 0; i < length && stylingPos < Length(); i++, stylingPos++)
      styles[stylingPos] = static_cast<char>((styles[stylingPos] & ~stylingMask) | (s[i] & stylingMask));
    return true;
  }
  void DecorationSetCurrentIndicator(int indicator) override { currentIndicator = indicator; }
  void DecorationFillRange(int position, int value, int fillLength) override {
    Check(position >= 0 && fillLength >= 0 && position + fillLength <= Length());
    // The vector stays empty until the first fill, so check for that before indexing it.
    if (indicatorValues.empty())
      indicatorValues.assign(text.size(), 0);
    // A later fill overwrites an earlier one at the same position, whatever its indicator: value 1
    // with indicator 2 stores 102.
    for (int i = position; i < position + fillLength && i < Length(); i++)
      indicatorValues[i] = value * 100 + currentIndicator;
  }
  void ChangeLexerState(int, int) override {}
  int CodePage() const override { return codePage; }
  // Code page 932's lead bytes (Shift-JIS); no other page has any here.
  bool IsDBCSLeadByte(char ch) const override {
    const unsigned char c = static_cast<unsigned char>(ch);
    return codePage == 932 && ((c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc));
  }
  const char *BufferPointer() override { return text.c_str(); }
  int GetLineIndentation(int line) override {
    int indent = 0;
    // A tab moves on to the next multiple of 8: two spaces and a tab give 1, 2, then 8.
    for (int pos = LineStart(line); pos < Length() && (text[pos] == ' ' || text[pos] == '\t'); pos++)
      indent = text[pos] == ' ' ? indent + 1 : (indent / 8 + 1) * 8;
    return indent;
  }

  int Lines() const { return static_cast<int>(lineStarts.size()); }
  // Where the last styling call ended, as the document's end of styled text.
  int EndStyled() const { return stylingPos; }

  std::string text;
  std::vector<char> styles;
  std::vector<int> levels;
  std::vector<int> lineStates;
  std::vector<int> lineStarts;
  // Per position: indicator value * 100 + indicator number, 0 when unfilled.
  std::vector<int> indicatorValues;
  int currentIndicator = 0;
  int errorStatus = 0;
  int codePage = 0;
  // Accesses outside the document that a lexer made.
  int faults = 0;
  // Whether such an access ends the process at once, where its stack shows
  // which lexer made it.
  bool abortOnFault = false;

private:
  // Const because GetCharRange is const and calls it, hence the cast to raise the count.
  void Check(bool ok) const {
    if (!ok && abortOnFault)
      std::abort();
    if (!ok)
      const_cast<TestDocument *>(this)->faults++;
  }
  int stylingPos = 0;
  unsigned char stylingMask = 0xff;
};

// Owns a lexer made by a module and releases it.
class LexerHolder {
public:
  explicit LexerHolder(ILexer *lexer_) : lexer(lexer_) {}
  ~LexerHolder() {
    if (lexer)
      lexer->Release();
  }
  // A copy would release the same lexer a second time.
  LexerHolder(const LexerHolder &) = delete;
  LexerHolder &operator=(const LexerHolder &) = delete;
  ILexer *operator->() const { return lexer; }
  ILexer *get() const { return lexer; }

private:
  ILexer *lexer;
};

// Style runs ("run START LENGTH STYLE") and fold levels ("fold LINE LEVEL",
// level in hexadecimal) of a lexed document, one per line.
inline std::string StyleRuns(const TestDocument &doc) {
  std::string out;
  char line[80];
  size_t start = 0;
  // Runs one step past the last style so that the final run is written too; the size test comes
  // first and keeps that step from indexing. Styles 0, 0, 5 give "run 0 2 0" and "run 2 1 5", and
  // an empty document gives no lines.
  for (size_t i = 1; i <= doc.styles.size(); i++) {
    if (i == doc.styles.size() || doc.styles[i] != doc.styles[start]) {
      std::snprintf(line, sizeof(line), "run %zu %zu %d\n", start, i - start,
                    static_cast<unsigned char>(doc.styles[start]));
      out += line;
      start = i;
    }
  }
  return out;
}

inline std::string FoldLevels(const TestDocument &doc) {
  std::string out;
  char line[80];
  // Goes by Lines(), not levels.size(), which leaves out the extra entry after the last line.
  for (int l = 0; l < doc.Lines(); l++) {
    std::snprintf(line, sizeof(line), "fold %d 0x%x\n", l, static_cast<unsigned int>(doc.levels[l]));
    out += line;
  }
  return out;
}

#endif
