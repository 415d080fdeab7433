// Tests shared by the lexers of the C family of languages.
#ifndef JARNEL_CFAMILY_H
#define JARNEL_CFAMILY_H

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "StyleContext.h"

// A slash after "return" (possibly glued to a longer word) starts a regular
// expression.
inline bool FollowsReturnKeyword(const StyleContext &sc, LexAccessor &styler) {
  int pos = static_cast<int>(sc.currentPos);
  const int currentLine = styler.LineFromPosition(pos);
  const int lineStartPos = styler.LineStart(currentLine);
  while (--pos > lineStartPos) {
    const char ch = styler.SafeGetCharAt(pos);
    if (ch != ' ' && ch != '\t')
      break;
  }
  const char *retBack = "nruter";
  const char *s = retBack;
  while (*s && pos >= lineStartPos && styler.SafeGetCharAt(pos) == *s) {
    s++;
    pos--;
  }
  return !*s;
}

// Whether the nearest "+" or "-" before the cursor is doubled.
inline bool FollowsPostfixOperator(const StyleContext &sc, LexAccessor &styler) {
  int pos = static_cast<int>(sc.currentPos);
  while (--pos > 0) {
    const char ch = styler[pos];
    if (ch == '+' || ch == '-')
      return styler[pos - 1] == ch;
  }
  return false;
}

// Whether the line before the one starting at startPos ends in a backslash.
inline bool PreviousLineContinues(LexAccessor &styler, int startPos) {
  const char b1 = startPos >= 1 ? styler.SafeGetCharAt(startPos - 1, '\0') : '\0';
  const char b2 = startPos >= 2 ? styler.SafeGetCharAt(startPos - 2, '\0') : '\0';
  char lineEndChar = '!';
  if (b2 == '\r' && b1 == '\n')
    lineEndChar = startPos >= 3 ? styler.SafeGetCharAt(startPos - 3, '\0') : '\0';
  else if (b1 == '\n' || b1 == '\r')
    lineEndChar = b2;
  return lineEndChar == '\\';
}

// Whether a documentation keyword ("@param", "\\brief") starts at the
// cursor inside a block documentation comment.
inline bool StartsBlockDocKeyword(const StyleContext &sc) {
  return (sc.ch == '@' || sc.ch == '\\') && (IsASpace(sc.chPrev) || sc.chPrev == '*') && !IsASpace(sc.chNext);
}

// The same inside a line documentation comment.
inline bool StartsLineDocKeyword(const StyleContext &sc) {
  return (sc.ch == '@' || sc.ch == '\\') && (IsASpace(sc.chPrev) || sc.chPrev == '/' || sc.chPrev == '!') &&
         !IsASpace(sc.chNext);
}

#endif
