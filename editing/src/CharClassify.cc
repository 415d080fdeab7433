/*
 * Sorts byte values into newline, space, word and punctuation classes through a table that starts
 * with defaults and can be overridden later.
 */
#include "CharClassify.h"

#include <cctype>

CharClassify::CharClassify() {
  SetDefaultCharClasses(true);
}

void CharClassify::SetDefaultCharClasses(bool includeWordClass) {
  changes++;
  for (int ch = 0; ch < maxChar; ch++) {
    // Tested before the control range, since CR and LF also lie below 0x20.
    if (ch == '\r' || ch == '\n')
      charClass[ch] = classNewLine;
    else if (ch < 0x20 || ch == ' ')
      charClass[ch] = classSpace;
    else if (includeWordClass && (ch >= 0x80 || std::isalnum(ch) || ch == '_'))
      charClass[ch] = classWord;
    else
      charClass[ch] = classPunctuation;
  }
}

void CharClassify::SetCharClasses(const unsigned char *chars, cc newCharClass) {
  changes++;
  if (chars) {
    // The zero byte ends the list, so byte 0 cannot be reclassified here.
    while (*chars) {
      charClass[*chars] = static_cast<unsigned char>(newCharClass);
      chars++;
    }
  }
}
