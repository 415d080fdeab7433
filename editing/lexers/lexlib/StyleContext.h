// A cursor over a range that colours the text behind it on state changes.
#ifndef JARNEL_STYLECONTEXT_H
#define JARNEL_STYLECONTEXT_H

#include "LexAccessor.h"

// Steps through the text by character, keeping the previous, current and next ones at hand, and
// styles a run only once its end is known. A colouriser loops while More(), inspects ch and
// chNext, calls SetState where a token begins or ends and Forward to advance. Complete has to
// follow the loop, since the last run is still pending there.
class StyleContext {
public:
  StyleContext(unsigned int startPos, unsigned int length, int initStyle, LexAccessor &styler_, char chMask = 31);
  StyleContext(const StyleContext &) = delete;
  StyleContext &operator=(const StyleContext &) = delete;

  void Complete() {
    styler.ColourTo(currentPos - 1, state);
    styler.Flush();
  }
  bool More() const { return currentPos < endPos; }
  bool InRange() const { return currentPos < endPos; }
  void Forward();
  void Forward(int nb) {
    for (int i = 0; i < nb; i++)
      Forward();
  }
  // Colours nothing, so the whole pending run takes the new state, as when a finished identifier
  // proves to be a keyword.
  void ChangeState(int state_) { state = state_; }
  void ReplaceState(int state_) { state = state_; }
  // The current character goes to the new state: at position 7, the old state colours up to 6.
  void SetState(int state_) {
    styler.ColourTo(currentPos - 1, state);
    state = state_;
  }
  // Leaves the current character in the old state, as a closing quote needs.
  void ForwardSetState(int state_) {
    Forward();
    SetState(state_);
  }
  int LengthCurrent() const { return static_cast<int>(currentPos - styler.GetStartSegment()); }
  int RunLength() const { return LengthCurrent(); }
  // Counts n in bytes from currentPos, not in characters.
  int GetRelative(int n) { return static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(currentPos) + n)); }
  bool Match(char ch0) const { return ch == static_cast<unsigned char>(ch0); }
  bool Match(char ch0, char ch1) const {
    return ch == static_cast<unsigned char>(ch0) && chNext == static_cast<unsigned char>(ch1);
  }
  bool Match(const char *s);
  bool MatchIgnoreCase(const char *s);
  void GetCurrent(char *s, unsigned int len);
  void GetCurrentLowered(char *s, unsigned int len);

  unsigned int currentPos;
  bool atLineStart;
  // Also true once currentPos reaches the end of the range, even in mid-line.
  bool atLineEnd = false;
  int state;
  int chPrev = 0;
  // A double-byte character is held as lead byte << 8 | second byte, so 0x100 or more means it
  // takes two bytes.
  int ch = 0;
  int chNext = 0;

  // The names the interface documents for the fields above.
  unsigned int &position = currentPos;
  bool &atStartOfLine = atLineStart;
  bool &atEndOfLine = atLineEnd;
  int &lexState = state;
  int &previousChar = chPrev;
  int &currentChar = ch;
  int &nextChar = chNext;

private:
  bool PairsWithNext(int byte, unsigned int pos);
  void GetNextChar(unsigned int pos);
  LexAccessor &styler;
  unsigned int endPos;
};

#endif
