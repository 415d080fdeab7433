// Smalltalk source: comments, strings, symbols, character literals, numbers
// with radix, scale and exponent, binary selectors, keyword messages,
// globals, pseudo-variables and the special selectors of one list.
#include <cstring>

#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineRestart.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

// Character classes of bytes 1-127; other values belong to no class.
bool InClass(int ch, const char *members) {
  // The test for ch > 0 matters: strchr also finds the terminating zero of members, so a zero byte
  // would otherwise belong to every class.
  return ch > 0 && ch < 0x80 && std::strchr(members, ch) != nullptr;
}
bool IsDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool IsUpper(int ch) {
  return ch >= 'A' && ch <= 'Z';
}
bool IsLetter(int ch) {
  return IsUpper(ch) || (ch >= 'a' && ch <= 'z') || ch == '_';
}
bool IsSpecial(int ch) {
  return InClass(ch, "().:;[]^{}");
}
bool IsBinary(int ch) {
  return InClass(ch, "!%&*+,-/<=>?\\|~@");
}

// Radix 16 accepts "F" (15) and refuses "G" (16). Lower case letters are not digits, which keeps
// the markers r, s, e, d and q apart from the digits before them.
bool IsRadixDigit(int ch, int radix) {
  if (IsDigit(ch))
    return ch - '0' < radix;
  if (IsUpper(ch))
    return ch - 'A' + 10 < radix;
  return false;
}

// Moves over a string body to the closing quote; doubled quotes stay inside.
void SkipString(StyleContext &sc) {
  while (sc.More()) {
    if (sc.ch == '\'') {
      if (sc.chNext != '\'')
        return;
      // Together with the Forward below this passes both quotes of a pair, so 'it''s' is one
      // string.
      sc.Forward();
    }
    sc.Forward();
  }
}

// Stops on the closing quote like SkipString, with the same duty for the caller.
void SkipComment(StyleContext &sc) {
  while (sc.More() && sc.ch != '"')
    sc.Forward();
}

// Expects sc on a digit, or on a minus with a digit after it, and leaves it on the last character
// of the number. Each part looks ahead before moving, so a character that does not fit is left for
// the main loop.
void HandleNumber(StyleContext &sc) {
  sc.SetState(JARNEL_SMALLTALK_NUMBER);
  int radix = 0;
  int length = 0;
  if (sc.ch == '-') {
    sc.Forward();
    length++;
  }
  for (;;) {
    // The leading digits are summed in case they turn out to be a radix. Growth stops once the
    // value reaches 1000, so it stays at 9999 or less and a long number cannot overflow it.
    if (radix < 1000)
      radix = radix * 10 + (sc.ch - '0');
    if (++length >= 255 || !IsDigit(sc.chNext))
      break;
    sc.Forward();
  }
  // In 16rFF the digits read so far were the radix, 16, and FF is the value. Without an r they
  // were the number itself, and the radix falls back to 10.
  if (sc.chNext == 'r') {
    sc.Forward();
    if (sc.chNext == '-')
      sc.Forward();
    while (IsRadixDigit(sc.chNext, radix))
      sc.Forward();
  } else {
    radix = 10;
  }
  // A point belongs to the number only with a digit behind it. In "3." it is left to be styled as
  // a special character.
  if (sc.chNext == '.' && IsRadixDigit(sc.GetRelative(2), radix)) {
    sc.Forward();
    while (IsRadixDigit(sc.chNext, radix))
      sc.Forward();
  }
  if (sc.chNext == 's' && IsDigit(sc.GetRelative(2))) {
    // A scaled number.
    sc.Forward();
    while (IsDigit(sc.chNext))
      sc.Forward();
  } else if (sc.chNext == 'e' || sc.chNext == 'd' || sc.chNext == 'q') {
    // Offset of the first exponent digit: 2 for "2e5", 3 for "2e-5". Moving by one less puts sc on
    // the "e" or the sign, and the loop then takes the digits. With no digit there, the letter is
    // not part of the number.
    const int afterSign = (sc.GetRelative(2) == '+' || sc.GetRelative(2) == '-') ? 3 : 2;
    if (IsRadixDigit(sc.GetRelative(afterSign), radix)) {
      sc.Forward(afterSign - 1);
      while (IsRadixDigit(sc.chNext, radix))
        sc.Forward();
    }
  }
}

// Reads a whole name with an optional colon, then restyles it from its first character. sc is left
// on the last character of the name.
void HandleLetter(StyleContext &sc, const WordList &specialSelectors) {
  char ident[256];
  int length = 0;
  sc.SetState(JARNEL_SMALLTALK_DEFAULT);
  ident[length++] = static_cast<char>(sc.ch);
  // The limit of 253 leaves room in ident for the colon and the terminating zero.
  while ((IsLetter(sc.chNext) || IsDigit(sc.chNext)) && length < 253) {
    sc.Forward();
    ident[length++] = static_cast<char>(sc.ch);
  }
  if (sc.chNext == ':') {
    sc.Forward();
    ident[length++] = ':';
  }
  ident[length] = '\0';
  int state = JARNEL_SMALLTALK_DEFAULT;
  // The list is asked first, so a listed selector keeps its own style even if it ends in a colon
  // or starts with a capital.
  if (specialSelectors.InList(ident))
    state = JARNEL_SMALLTALK_SPEC_SEL;
  else if (ident[length - 1] == ':')
    state = JARNEL_SMALLTALK_KWSEND;
  else if (IsUpper(static_cast<unsigned char>(ident[0])))
    state = JARNEL_SMALLTALK_GLOBAL;
  else if (std::strcmp(ident, "self") == 0)
    state = JARNEL_SMALLTALK_SELF;
  else if (std::strcmp(ident, "super") == 0)
    state = JARNEL_SMALLTALK_SUPER;
  else if (std::strcmp(ident, "nil") == 0)
    state = JARNEL_SMALLTALK_NIL;
  else if (std::strcmp(ident, "true") == 0 || std::strcmp(ident, "false") == 0)
    state = JARNEL_SMALLTALK_BOOL;
  sc.ChangeState(state);
}

void HandleSymbol(StyleContext &sc) {
  // In "#(" the "#" alone is styled here, and the bracket is left for the main loop.
  if (IsSpecial(sc.chNext)) {
    sc.SetState(JARNEL_SMALLTALK_SPECIAL);
    return;
  }
  sc.SetState(JARNEL_SMALLTALK_SYMBOL);
  sc.Forward();
  if (sc.ch == '\'') {
    sc.Forward();
    SkipString(sc);
  } else if (IsLetter(sc.ch)) {
    // Colons are taken along, so #at:put: is one symbol.
    while (IsLetter(sc.chNext) || IsDigit(sc.chNext) || sc.chNext == ':')
      sc.Forward();
  } else if (IsBinary(sc.ch)) {
    while (IsBinary(sc.chNext))
      sc.Forward();
  }
}

void ColouriseSmalltalkDoc(unsigned int startPos, int length, int initStyle, WordList *wordLists[], Accessor &styler) {
  const WordList &specialSelectors = *wordLists[0];
  // A quoted symbol may hold line ends and is read whole: resume before it.
  BackUpToResumableLine(styler, startPos, length, initStyle,
                        [](int style, int) { return style != JARNEL_SMALLTALK_SYMBOL; });
  StyleContext sc(startPos, length, initStyle, styler);

  // Restarting inside a comment or a string: finish it first.
  if (initStyle == JARNEL_SMALLTALK_COMMENT || initStyle == JARNEL_SMALLTALK_STRING) {
    if (initStyle == JARNEL_SMALLTALK_COMMENT)
      SkipComment(sc);
    else
      SkipString(sc);
    // Steps over the closing quote. If the main loop met it, it would open a new comment or
    // string.
    if (sc.More())
      sc.Forward();
  }

  // Every branch leaves sc on the last character of its token, since the loop's own Forward moves
  // to the next one.
  for (; sc.More(); sc.Forward()) {
    const int ch = sc.ch;
    if (ch == '"') {
      sc.SetState(JARNEL_SMALLTALK_COMMENT);
      sc.Forward();
      SkipComment(sc);
    } else if (ch == '\'') {
      sc.SetState(JARNEL_SMALLTALK_STRING);
      sc.Forward();
      SkipString(sc);
    } else if (ch == '#') {
      HandleSymbol(sc);
    } else if (ch == '$') {
      sc.SetState(JARNEL_SMALLTALK_CHARACTER);
      // The character after "$" is taken whatever it is, so $' and $" open neither a string nor a
      // comment.
      sc.Forward();
    } else if (IsSpecial(ch)) {
      if (ch == ':' && sc.chNext == '=') {
        sc.SetState(JARNEL_SMALLTALK_ASSIGN);
        sc.Forward();
      } else {
        sc.SetState(ch == '^' ? JARNEL_SMALLTALK_RETURN : JARNEL_SMALLTALK_SPECIAL);
      }
    } else if (IsDigit(ch)) {
      HandleNumber(sc);
    } else if (IsLetter(ch)) {
      HandleLetter(sc, specialSelectors);
    } else if (IsBinary(ch)) {
      // A minus directly before a digit is read as the sign of a number and not as a binary
      // selector.
      if (ch == '-' && IsDigit(sc.chNext)) {
        HandleNumber(sc);
      } else {
        sc.SetState(JARNEL_SMALLTALK_BINARY);
        while (IsBinary(sc.chNext))
          sc.Forward();
      }
    } else {
      sc.SetState(JARNEL_SMALLTALK_DEFAULT);
    }
  }
  sc.Complete();
}

// The closing nullptr marks the end of the descriptions.
const char *const smalltalkWordListDesc[] = {"Special selectors", nullptr};

} // namespace

// The nullptr after the name stands where a folding function would be: this lexer only styles.
LexerModule lmSmalltalk(72, ColouriseSmalltalkDoc, "smalltalk", nullptr, smalltalkWordListDesc, 5);
