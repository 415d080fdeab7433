#include "StyleContext.h"

#include <cctype>

StyleContext::StyleContext(unsigned int startPos, unsigned int length, int initStyle, LexAccessor &styler_, char chMask)
    : currentPos(startPos), atLineStart(false), state(initStyle & static_cast<unsigned char>(chMask)), styler(styler_),
      endPos(startPos + length) {
  styler.StartAt(startPos, chMask);
  styler.StartSegment(startPos);
  const int line = styler.LineFromPosition(static_cast<int>(startPos));
  atLineStart = static_cast<unsigned int>(styler.LineStart(line)) == startPos;
  // The character before the start, as a pass from further back would have
  // it, for rules that look back one (a keyword after a blank, say): the
  // line end before a line start; elsewhere the byte before, unless the
  // byte before that is a lead byte, which may pair with it.
  if (startPos > 0) {
    const char before = styler.SafeGetCharAt(static_cast<int>(startPos) - 1);
    if (atLineStart || startPos < 2 || !styler.IsLeadByte(styler.SafeGetCharAt(static_cast<int>(startPos) - 2)))
      chPrev = static_cast<unsigned char>(before);
  }
  unsigned int pos = currentPos;
  ch = static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(pos)));
  if (PairsWithNext(ch, pos)) {
    pos++;
    ch = (ch << 8) | static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(pos)));
  }
  GetNextChar(pos);
}

// A lead byte of a double-byte code page makes one character with the byte
// after it; the last byte of the text has none and stands alone, so that
// stepping over it never passes the end.
bool StyleContext::PairsWithNext(int byte, unsigned int pos) {
  return styler.IsLeadByte(static_cast<char>(byte)) && static_cast<int>(pos) + 1 < styler.Length();
}

void StyleContext::GetNextChar(unsigned int pos) {
  chNext = static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(pos) + 1));
  if (PairsWithNext(chNext, pos + 1)) {
    chNext = (chNext << 8) | static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(pos) + 2));
  }
  atLineEnd = (ch == '\r' && chNext != '\n') || (ch == '\n') || (currentPos >= endPos);
}

void StyleContext::Forward() {
  if (currentPos < endPos) {
    atLineStart = atLineEnd;
    chPrev = ch;
    currentPos++;
    if (ch >= 0x100)
      currentPos++;
    ch = chNext;
    GetNextChar(currentPos + ((ch >= 0x100) ? 1 : 0));
  } else {
    atLineStart = false;
    chPrev = ' ';
    ch = ' ';
    chNext = ' ';
    atLineEnd = true;
  }
}

bool StyleContext::Match(const char *s) {
  if (ch != static_cast<unsigned char>(*s))
    return false;
  s++;
  if (!*s)
    return true;
  if (chNext != static_cast<unsigned char>(*s))
    return false;
  s++;
  for (int n = 2; *s; n++) {
    if (*s != styler.SafeGetCharAt(static_cast<int>(currentPos) + n))
      return false;
    s++;
  }
  return true;
}

namespace {

int Lowered(int c) {
  return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

} // namespace

bool StyleContext::MatchIgnoreCase(const char *s) {
  if (Lowered(ch) != static_cast<unsigned char>(*s))
    return false;
  s++;
  if (!*s)
    return true;
  if (Lowered(chNext) != static_cast<unsigned char>(*s))
    return false;
  s++;
  for (int n = 2; *s; n++) {
    if (static_cast<unsigned char>(*s) !=
        Lowered(static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(currentPos) + n))))
      return false;
    s++;
  }
  return true;
}

void StyleContext::GetCurrent(char *s, unsigned int len) {
  unsigned int i = 0;
  const unsigned int start = styler.GetStartSegment();
  while (start + i < currentPos && i + 1 < len) {
    s[i] = styler[static_cast<int>(start + i)];
    i++;
  }
  s[i] = '\0';
}

void StyleContext::GetCurrentLowered(char *s, unsigned int len) {
  unsigned int i = 0;
  const unsigned int start = styler.GetStartSegment();
  while (start + i < currentPos && i + 1 < len) {
    s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(styler[static_cast<int>(start + i)])));
    i++;
  }
  s[i] = '\0';
}
