// Modula-3 source: upper-case keywords and reserved words, operators from a
// word list, integers, based numbers and reals, strings and characters with
// checked escapes, comments, documentation comments with "@" keywords and
// pragmas.  The colouriser moves over whole tokens; the folder works on
// keywords and comments, keeping the next line's level in the high half.
#include <cstdlib>
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "LineRestart.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

constexpr int maxToken = 127;

bool IsDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool IsUpper(int ch) {
  return ch >= 'A' && ch <= 'Z';
}
bool IsLower(int ch) {
  return ch >= 'a' && ch <= 'z';
}
bool IsLetter(int ch) {
  return IsUpper(ch) || IsLower(ch);
}
bool IsHexDigit(int ch) {
  return IsDigit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}
bool IsOctal(int ch) {
  return ch >= '0' && ch <= '7';
}
bool IsSpace(int ch) {
  return ch == ' ' || (ch >= 0x09 && ch <= 0x0d);
}
// base runs from 2 to 16, which the caller checks. For 16 the letters stop before 'A' + 6, so "F"
// is the last; for 8 the digits stop at "7".
bool IsDigitOfBase(int ch, int base) {
  if (base <= 10)
    return ch >= '0' && ch < '0' + base;
  return IsDigit(ch) || (ch >= 'A' && ch < 'A' + base - 10) || (ch >= 'a' && ch < 'a' + base - 10);
}

// Styles the number that starts at the cursor and moves past it.
void ColouriseNumber(StyleContext &sc) {
  // The number is measured with GetRelative while the cursor stays put. Once its length and
  // validity are known, SetState closes the text before it, Forward crosses it and the second
  // SetState closes it in its own style. The caller has seen a digit, so the cursor moves at least
  // one place.
  int n = 0;
  char digits[maxToken + 1];
  while (IsDigit(sc.GetRelative(n)) && n < maxToken) {
    digits[n] = static_cast<char>(sc.GetRelative(n));
    n++;
  }
  digits[n] = '\0';
  const int after = sc.GetRelative(n);
  if (after == '_') {
    const int base = std::atoi(digits);
    if (base < 2 || base > 16) {
      // The base digits alone are bad; the "_" is looked at afresh.
      sc.SetState(JARNEL_MODULA_BADSTR);
      sc.Forward(n);
      sc.SetState(JARNEL_MODULA_DEFAULT);
      return;
    }
    int k = n + 1;
    bool valid = true;
    // Hex digits are gathered whatever the base, so a wrong digit spoils the whole token instead
    // of splitting it. "16_FF" is a based number of five characters; "8_19" is marked bad in full
    // because 9 is no octal digit.
    while (IsHexDigit(sc.GetRelative(k)) && k - n <= maxToken) {
      if (!IsDigitOfBase(sc.GetRelative(k), base))
        valid = false;
      k++;
    }
    sc.SetState(valid ? JARNEL_MODULA_BASENUM : JARNEL_MODULA_BADSTR);
    sc.Forward(k);
    sc.SetState(JARNEL_MODULA_DEFAULT);
    return;
  }
  // Must come before the real-number test, which would take the first dot of "1..10" for a decimal
  // point with no digit after it and mark the number bad.
  if (after == '.' && sc.GetRelative(n + 1) == '.') {
    sc.SetState(JARNEL_MODULA_NUMBER); // a range follows
    sc.Forward(n);
    sc.SetState(JARNEL_MODULA_DEFAULT);
    return;
  }
  if (after == '.') {
    int k = n + 1;
    bool bad = false;
    if (!IsDigit(sc.GetRelative(k))) {
      bad = true;
    } else {
      while (IsDigit(sc.GetRelative(k)))
        k++;
      // strchr also finds the terminating zero of its list, so a zero character is ruled out
      // apart. In "1.5e-3" k stops at 3, on the "e", j passes the sign and the digit, and k
      // becomes 6, the full length.
      if (std::strchr("EeDdXx", sc.GetRelative(k)) && sc.GetRelative(k) != 0) {
        int j = k + 1;
        if (sc.GetRelative(j) == '+' || sc.GetRelative(j) == '-')
          j++;
        if (IsDigit(sc.GetRelative(j))) {
          while (IsDigit(sc.GetRelative(j)))
            j++;
        } else {
          bad = true;
        }
        k = j;
      }
      if (!bad) {
        // A real has to be followed by white space or one of these characters. In "1.5abc" the
        // "1.5" is marked bad and the letters are read afresh as a name.
        const int end = sc.GetRelative(k);
        if (!(IsSpace(end) || (end != 0 && std::strchr(")*+,-#/;<=>", end))))
          bad = true;
      }
    }
    sc.SetState(bad ? JARNEL_MODULA_BADSTR : JARNEL_MODULA_FLOAT);
    sc.Forward(k);
    sc.SetState(JARNEL_MODULA_DEFAULT);
    return;
  }
  sc.SetState(JARNEL_MODULA_NUMBER);
  sc.Forward(n);
  sc.SetState(JARNEL_MODULA_DEFAULT);
}

// Styles the escape at the backslash under the cursor with `valid` or bad,
// and returns to `state` after it.
void ColouriseEscape(StyleContext &sc, const WordList &escapeCodes, int valid, int state) {
  int length;
  bool ok;
  // An octal escape must have exactly three digits, and its digit run is taken whole either way:
  // "\101" is valid over four characters, "\12" and "\1234" are bad over three and five. Other
  // escapes are two characters long and valid if the list holds the second one.
  if (IsOctal(sc.chNext)) {
    int digits = 0;
    while (IsOctal(sc.GetRelative(1 + digits)) && digits < maxToken)
      digits++;
    length = 1 + digits;
    ok = digits == 3;
  } else {
    const char code[2] = {static_cast<char>(sc.chNext), '\0'};
    length = 2;
    ok = escapeCodes.InList(code);
  }
  sc.SetState(ok ? valid : JARNEL_MODULA_BADSTR);
  sc.Forward(length);
  sc.SetState(state);
}

void ColouriseModulaDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const WordList &reserved = *keywordlists[1];
  const WordList &operators = *keywordlists[2];
  const WordList &pragmaWords = *keywordlists[3];
  const WordList &escapeCodes = *keywordlists[4];
  const WordList &doxygenKeys = *keywordlists[5];

  // Tokens are read whole: resume on a line that starts outside any.
  BackUpToDefaultLine(styler, startPos, length, initStyle);
  StyleContext sc(startPos, length, initStyle, styler);
  unsigned int charPos = 0;
  bool charPosKnown = false;
  while (sc.More()) {
    switch (sc.state) {
    case JARNEL_MODULA_DEFAULT:
      if (IsSpace(sc.ch)) {
        sc.Forward();
      } else if (sc.Match('(', '*')) {
        if (sc.GetRelative(2) == '*') {
          sc.SetState(JARNEL_MODULA_DOXYCOMM);
          sc.Forward(3);
        } else {
          sc.SetState(JARNEL_MODULA_COMMENT);
          sc.Forward(2);
        }
      } else if (IsLetter(sc.ch)) {
        if (IsUpper(sc.ch) && IsUpper(sc.chNext)) {
          char word[maxToken + 1];
          int n = 0;
          while (n < maxToken && (IsLetter(sc.GetRelative(n)) || sc.GetRelative(n) == '_')) {
            word[n] = static_cast<char>(sc.GetRelative(n));
            n++;
          }
          word[n] = '\0';
          if (keywords.InList(word) || reserved.InList(word)) {
            sc.SetState(keywords.InList(word) ? JARNEL_MODULA_KEYWORD : JARNEL_MODULA_RESERVED);
            sc.Forward(n);
            sc.SetState(JARNEL_MODULA_DEFAULT);
          } else {
            // A keyword may still end this run.
            sc.Forward();
          }
        } else {
          // Other names are crossed whole, digits included, so the "1" in "x1" is not styled as a
          // number.
          while (sc.More() && (IsLetter(sc.ch) || IsDigit(sc.ch) || sc.ch == '_'))
            sc.Forward();
        }
      } else if (IsDigit(sc.ch)) {
        ColouriseNumber(sc);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_MODULA_STRING);
        sc.Forward();
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_MODULA_CHAR);
        charPos = sc.currentPos;
        charPosKnown = true;
        sc.Forward();
      } else if (sc.Match('<', '*')) {
        sc.SetState(JARNEL_MODULA_PRAGMA);
        sc.Forward(2);
      } else {
        const char two[3] = {static_cast<char>(sc.ch), static_cast<char>(sc.chNext), '\0'};
        const char one[2] = {static_cast<char>(sc.ch), '\0'};
        // The longer operator is tried first, so that ":=" is not split when ":" is in the list as
        // well. A character found in neither form stays default.
        const int n = operators.InList(two) ? 2 : operators.InList(one) ? 1 : 0;
        if (n > 0) {
          sc.SetState(JARNEL_MODULA_OPERATOR);
          sc.Forward(n);
          sc.SetState(JARNEL_MODULA_DEFAULT);
        } else {
          sc.Forward();
        }
      }
      break;
    case JARNEL_MODULA_STRING:
      if (sc.ch == '"') {
        sc.Forward();
        sc.SetState(JARNEL_MODULA_DEFAULT);
      } else if (sc.ch == '\\') {
        ColouriseEscape(sc, escapeCodes, JARNEL_MODULA_STRSPEC, JARNEL_MODULA_STRING);
      } else {
        sc.Forward();
      }
      break;
    case JARNEL_MODULA_CHAR:
      if (sc.ch == '\'') {
        sc.Forward();
        sc.SetState(JARNEL_MODULA_DEFAULT);
        charPosKnown = false;
      } else if (charPosKnown && sc.currentPos == charPos + 1) {
        // The place after the opening quote is the one where content is accepted. With the quote
        // of 'ab' at 10, "a" at 11 passes and "b" at 12 is marked bad; the state then returns to
        // the literal, so the quote at 13 still closes it. An escape is crossed whole, so the
        // closing quote can follow it directly.
        if (sc.ch == '\\')
          ColouriseEscape(sc, escapeCodes, JARNEL_MODULA_CHARSPEC, JARNEL_MODULA_CHAR);
        else
          sc.Forward();
      } else {
        // One character only between the quotes.
        sc.SetState(JARNEL_MODULA_BADSTR);
        sc.Forward();
        sc.SetState(JARNEL_MODULA_CHAR);
      }
      break;
    case JARNEL_MODULA_COMMENT:
      if (sc.Match('*', ')')) {
        sc.Forward(2);
        sc.SetState(JARNEL_MODULA_DEFAULT);
      } else {
        sc.Forward();
      }
      break;
    case JARNEL_MODULA_DOXYCOMM:
      if (sc.Match('*', ')')) {
        sc.Forward(2);
        sc.SetState(JARNEL_MODULA_DEFAULT);
      } else if (sc.ch == '@' && IsLower(sc.chNext)) {
        char word[maxToken + 1];
        int n = 0;
        // The word ends at white space or at the end of the range. It is looked up without its
        // "@", but the key style covers both: "@param" gives n = 5 and a step of 6.
        while (n < maxToken && !IsSpace(sc.GetRelative(1 + n)) && sc.currentPos + 1 + n < startPos + length) {
          word[n] = static_cast<char>(sc.GetRelative(1 + n));
          n++;
        }
        word[n] = '\0';
        if (doxygenKeys.InList(word)) {
          sc.SetState(JARNEL_MODULA_DOXYKEY);
          sc.Forward(1 + n);
          sc.SetState(JARNEL_MODULA_DOXYCOMM);
        } else {
          sc.Forward();
        }
      } else {
        sc.Forward();
      }
      break;
    case JARNEL_MODULA_PRAGMA:
      if (sc.Match('*', '>')) {
        sc.Forward(2);
        sc.SetState(JARNEL_MODULA_DEFAULT);
      } else if (IsUpper(sc.ch) && IsUpper(sc.chNext)) {
        char word[maxToken + 1];
        int n = 0;
        while (n < maxToken && IsUpper(sc.GetRelative(n))) {
          word[n] = static_cast<char>(sc.GetRelative(n));
          n++;
        }
        word[n] = '\0';
        if (pragmaWords.InList(word)) {
          sc.SetState(JARNEL_MODULA_PRGKEY);
          sc.Forward(n);
          sc.SetState(JARNEL_MODULA_PRAGMA);
        } else {
          sc.Forward(n);
        }
      } else {
        sc.Forward();
      }
      break;
    default:
      // Moving on keeps the loop advancing if the call begins in a style that has no case here.
      sc.Forward();
      break;
    }
  }
  sc.Complete();
}

// The word at pos, followed by white space when asked; pos moves to its last
// character.
bool MatchStatement(Accessor &styler, unsigned int &pos, const char *word, bool spaceAfter = true) {
  // pos changes on success only, so callers can try one word after another from the same place.
  // "BEGIN" matched at 10 leaves pos at 14.
  const int len = static_cast<int>(std::strlen(word));
  if (!styler.Match(static_cast<int>(pos), word))
    return false;
  if (spaceAfter && !IsSpace(static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(pos) + len))))
    return false;
  pos += static_cast<unsigned int>(len - 1);
  return true;
}

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t';
}

// The keyword at pos, blanks, an identifier, optional blanks and the
// terminator, all before end and on one line; pos moves to the terminator.
bool MatchKeyIdentTerminator(Accessor &styler, unsigned int &pos, unsigned int end, const char *keyword,
                             char terminator) {
  // The work is done on p, so a failed match leaves pos as it was. For "END Foo;" at 0, p crosses
  // the blank at 3 and the name at 4 to 6, and pos becomes 7, the ";".
  unsigned int p = pos + static_cast<unsigned int>(std::strlen(keyword));
  if (!styler.Match(static_cast<int>(pos), keyword) || p >= end || !IsBlank(styler[static_cast<int>(p)]))
    return false;
  while (p < end && IsBlank(styler[static_cast<int>(p)]))
    p++;
  if (p >= end || !IsLetter(static_cast<unsigned char>(styler[static_cast<int>(p)])))
    return false;
  while (p < end &&
         (IsLetter(static_cast<unsigned char>(styler[static_cast<int>(p)])) ||
          IsDigit(static_cast<unsigned char>(styler[static_cast<int>(p)])) || styler[static_cast<int>(p)] == '_'))
    p++;
  while (p < end && IsBlank(styler[static_cast<int>(p)]))
    p++;
  if (p >= end || styler[static_cast<int>(p)] != terminator)
    return false;
  pos = p;
  return true;
}

void FoldModulaDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);
  SplitLineFolder folder(styler, startPos);
  // MatchStatement wants white space after these words. "TYPECASE" raises the level once: pos
  // jumps to its last letter, so the "CASE" in it is not tried.
  static const char *const blockOpeners[] = {"IF",     "BEGIN", "TRY",      "LOOP", "FOR", "WHILE",
                                             "REPEAT", "WITH",  "TYPECASE", "CASE", "LOCK"};
  for (unsigned int pos = startPos; pos < endPos; pos++) {
    const char ch = styler[static_cast<int>(pos)];
    folder.See(static_cast<unsigned char>(ch));
    // The style picks the words to look for, so a keyword inside a string or comment does not
    // count.
    const int style = styler.StyleAt(static_cast<int>(pos));
    unsigned int p = pos;
    if (style == JARNEL_MODULA_COMMENT) {
      if (MatchStatement(styler, p, "(*"))
        folder.Raise();
      else if (MatchStatement(styler, p, "*)"))
        folder.Lower();
    } else if (style == JARNEL_MODULA_DOXYCOMM) {
      if (MatchStatement(styler, p, "(**", false))
        folder.Raise();
      else if (MatchStatement(styler, p, "*)"))
        folder.Lower();
    } else if (style == JARNEL_MODULA_KEYWORD) {
      bool matched = false;
      for (const char *word : blockOpeners) {
        if (MatchStatement(styler, p, word)) {
          folder.Raise();
          matched = true;
          break;
        }
      }
      if (matched) {
        // done
      } else if (MatchStatement(styler, p, "UNTIL")) {
        folder.Lower();
      } else if (MatchKeyIdentTerminator(styler, p, endPos, "PROCEDURE", '(')) {
        folder.Raise();
      } else if (MatchKeyIdentTerminator(styler, p, endPos, "END", ';')) {
        // The end of a procedure closes what is still open inside it.
        int lowest = folder.levelCurrent;
        // Walks back over the next-line levels stored in the high halves and lowers once for each
        // smaller value met, until the base is reached. With base, base + 1 and base + 2 stored on
        // the lines before and base + 2 now open, it lowers twice.
        for (int line = folder.line - 1; line >= 0 && lowest > GTK_JARNEL_FOLD_LEVEL_BASE; line--) {
          const int next = styler.LevelAt(line) >> 16;
          if (next < lowest) {
            lowest = next;
            folder.Lower();
          }
        }
      } else if (MatchKeyIdentTerminator(styler, p, endPos, "END", '.')) {
        folder.Lower();
      } else if (styler.Match(static_cast<int>(p), "END")) {
        // A plain "END" closes a block when ";" follows, with blanks allowed between; pos then
        // moves on to the ";".
        unsigned int q = p + 3;
        while (q < endPos && IsBlank(styler[static_cast<int>(q)]))
          q++;
        if (q < endPos && styler[static_cast<int>(q)] == ';') {
          folder.Lower();
          p = q;
        } else {
          while (p + 1 < endPos && styler.StyleAt(static_cast<int>(p) + 1) == JARNEL_MODULA_KEYWORD)
            p++;
        }
      } else {
        // Crosses the rest of the word. Without this, the "IF" at the end of "ELSIF" would be met
        // on its own and open a block.
        while (p + 1 < endPos && styler.StyleAt(static_cast<int>(p) + 1) == JARNEL_MODULA_KEYWORD)
          p++;
      }
    }
    // Characters jumped over are still shown to the folder, and setting pos to p keeps them from
    // being matched again.
    for (unsigned int q = pos + 1; q <= p; q++)
      folder.See(static_cast<unsigned char>(styler[static_cast<int>(q)]));
    pos = p;
    const char atPos = styler[static_cast<int>(pos)];
    const bool atEOL = AtFoldLineEnd(atPos, styler.SafeGetCharAt(static_cast<int>(pos) + 1));
    if (atEOL || pos + 1 >= endPos) {
      folder.EndLine(true, false);
      if (atEOL && pos + 1 >= endPos)
        styler.SetLevel(folder.line, folder.levelCurrent | folder.levelCurrent << 16 | GTK_JARNEL_FOLD_LEVEL_WHITEFLAG);
    }
  }
}

// The order fixes the indexes read at the top of ColouriseModulaDoc, so entries cannot be moved
// here alone.
const char *const modulaWordListDesc[] = {"Keywords",    "ReservedKeywords", "Operators", "PragmaKeyswords",
                                          "EscapeCodes", "DoxygeneKeywords", nullptr};

} // namespace

LexerModule lmModula(101, ColouriseModulaDoc, "modula", FoldModulaDoc, modulaWordListDesc, 5);
