// Buffered reading and styling of a document for lexers, and the cursor
// most colourisers are written with.
#ifndef JARNEL_LEXACCESSOR_H
#define JARNEL_LEXACCESSOR_H

#include "ILexer.h"
#include "PropSetSimple.h"

class LexAccessor {
public:
  static constexpr int bufferSize = 4000;
  static constexpr int slopSize = bufferSize / 8;
  static constexpr int emptyWindow = 0x7FFFFFFF;

  explicit LexAccessor(IDocument *pAccess_);
  LexAccessor(const LexAccessor &) = delete;
  LexAccessor &operator=(const LexAccessor &) = delete;

  char operator[](int position) {
    if (position < startPos || position >= endPos)
      Fill(position);
    return buf[position - startPos];
  }
  char SafeGetCharAt(int position, char chDefault = ' ') {
    if (position < startPos || position >= endPos) {
      Fill(position);
      if (position < startPos || position >= endPos)
        return chDefault;
    }
    return buf[position - startPos];
  }
  bool Match(int pos, const char *s);
  char StyleAt(int position) const { return static_cast<char>(pAccess->StyleAt(position) & mask); }
  bool IsLeadByte(char ch) const { return pAccess->IsDBCSLeadByte(ch); }
  bool IsDBCSLeadByte(char ch) const { return pAccess->IsDBCSLeadByte(ch); }
  int GetCodePage() const { return codePage; }
  int LineFromPosition(int position) const { return pAccess->LineFromPosition(position); }
  int LineStart(int line) const { return pAccess->LineStart(line); }
  int LevelAt(int line) const { return pAccess->GetLevel(line); }
  int GetLevel(int line) const { return pAccess->GetLevel(line); }
  int SetLevel(int line, int level) { return pAccess->SetLevel(line, level); }
  int GetLineState(int line) const { return pAccess->GetLineState(line); }
  int SetLineState(int line, int state) { return pAccess->SetLineState(line, state); }
  void ChangeLexerState(int start, int end) { pAccess->ChangeLexerState(start, end); }
  int Length() const { return lenDoc; }
  void Flush();
  void StartAt(unsigned int start, char chMask = 31);
  void SetFlags(char chFlags_, char chWhile_) {
    chFlags = chFlags_;
    chWhile = chWhile_;
  }
  void SetStyleFlags(char chFlags_, char chWhile_) { SetFlags(chFlags_, chWhile_); }
  unsigned int GetStartSegment() const { return startSeg; }
  unsigned int GetSegmentStart() const { return startSeg; }
  void StartSegment(unsigned int pos) { startSeg = pos; }
  void SetSegmentStart(unsigned int pos) { startSeg = pos; }
  void ColourTo(unsigned int pos, int chAttr);
  void SetIndicatorRange(int start, int end, int indicator, int value) {
    pAccess->DecorationSetCurrentIndicator(indicator);
    pAccess->DecorationFillRange(start, value, end - start);
  }
  IDocument *MultiByteAccess() const { return pAccess; }

protected:
  IDocument *pAccess;

private:
  void Fill(int position);
  char buf[bufferSize + 1];
  int startPos = emptyWindow;
  int endPos = 0;
  int codePage;
  int lenDoc;
  int mask = 127;
  char styleBuf[bufferSize];
  int validLen = 0;
  char chFlags = 0;
  char chWhile = 0;
  unsigned int startSeg = 0;
  int startPosStyling = 0;
};

class Accessor;
typedef bool (*PFNIsCommentLeader)(Accessor &styler, int pos, int len);

enum {
  wsSpace = 1,
  wsTab = 2,
  wsSpaceTab = 4,
  wsInconsistent = 8
};

class Accessor : public LexAccessor {
public:
  static constexpr int indentSpace = wsSpace, indentTab = wsTab, indentSpaceTab = wsSpaceTab,
                       indentInconsistent = wsInconsistent;

  Accessor(IDocument *pAccess_, PropSetSimple *pprops_) : LexAccessor(pAccess_), pprops(pprops_) {}
  int GetPropertyInt(const char *key, int defaultValue = 0) const { return pprops->GetInt(key, defaultValue); }
  int IndentAmount(int line, int *flags, PFNIsCommentLeader pfnIsCommentLeader = nullptr);

  PropSetSimple *pprops;
};

// Folds by indentation as Accessor::IndentAmount measures it, lines that
// isComment accepts counting as white: a line is a header when it is not
// white and indented less than the next line, or, when the next line is
// white, less than the line after that.  Starts one line before the line of
// startPos.
void FoldByIndentation(unsigned int startPos, int length, Accessor &styler, PFNIsCommentLeader isComment);

#endif
