// Ada source, token by token: identifiers and numeric literals are checked
// and invalid ones marked; an apostrophe starts a character literal or an
// attribute depending on what came before it, carried across lines.
#include <string>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// ColouriseAdaDoc takes a whole token per round of its loop: it picks a branch by the current
// character, runs to the token's end, then checks the collected text and restyles the run as
// illegal if it fails. IsValidIdentifier judges names and labels; IsValidNumber, built on
// ScanDigits, judges numeric literals. The flag apostropheStartsAttribute links one token to the
// next, and the line state carries it over line ends. Branch order matters, because "--", "<<" and
// a literal's apostrophe begin with characters that are also delimiters.
bool IsDelimiterCharacter(int ch) {
  switch (ch) {
  case '&':
  case '\'':
  case '(':
  case ')':
  case '*':
  case '+':
  case ',':
  case '-':
  case '.':
  case '/':
  case ':':
  case ';':
  case '<':
  case '=':
  case '>':
  case '|':
    return true;
  default:
    return false;
  }
}

bool IsSeparatorOrDelimiterCharacter(int ch) {
  return IsASpace(ch) || IsDelimiterCharacter(ch);
}

bool IsWordStartCharacter(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
}

bool IsWordCharacter(int ch) {
  return IsWordStartCharacter(ch) || (ch >= '0' && ch <= '9');
}

char LowerAscii(int ch) {
  return static_cast<char>((ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch);
}

bool IsValidIdentifier(const std::string &identifier) {
  // Not empty, a letter first, no "_" at either end and none doubled.
  const size_t length = identifier.length();
  if (length == 0)
    return false;
  if (!IsWordStartCharacter(static_cast<unsigned char>(identifier[0])) || identifier[0] == '_')
    return false;
  for (size_t i = 0; i < length; i++) {
    const int ch = static_cast<unsigned char>(identifier[i]);
    if (!IsWordCharacter(ch))
      return false;
    if (ch == '_' && (i + 1 == length || identifier[i + 1] == '_'))
      return false;
  }
  return true;
}

// Digits with single "_" between them; the position after them.
bool ScanDigits(const std::string &number, size_t &i, int base, bool allowDot, bool &seenDot) {
  // True only right after a digit, which "_" and "." need before them and the run needs at its
  // end: 1_000 passes, while 1__0, 1_.5 and 1_ do not.
  bool canBeSpecial = false;
  for (; i < number.length(); i++) {
    const int ch = static_cast<unsigned char>(LowerAscii(static_cast<unsigned char>(number[i])));
    if (ch == '_') {
      if (!canBeSpecial)
        return false;
      canBeSpecial = false;
    } else if (ch == '.' && allowDot) {
      if (!canBeSpecial || seenDot)
        return false;
      canBeSpecial = false;
      seenDot = true;
    } else if (ch >= '0' && ch <= '9' && ch - '0' < base) {
      canBeSpecial = true;
    } else if (ch >= 'a' && ch <= 'f' && base > 10) {
      // In base 12, b is 11 and passes while c is 12 and fails. In base 10 or below a letter ends
      // the scan instead, which leaves i on the e of an exponent.
      if (ch - 'a' + 10 >= base)
        return false;
      canBeSpecial = true;
    } else if (ch >= '0' && ch <= '9') {
      return false; // a digit not below the base
    } else {
      break;
    }
  }
  return canBeSpecial;
}

// Moves i through the text part by part and accepts only if it ends at the length, so leftovers
// fail. 16#FF#E2 passes as base 16, digits FF and exponent 2; 1e-3 fails because a negative
// exponent needs a dot.
bool IsValidNumber(const std::string &number) {
  const size_t length = number.length();
  size_t i = 0;
  bool seenDot = false;
  if (number.find('#') == std::string::npos) {
    if (!ScanDigits(number, i, 10, true, seenDot))
      return false;
  } else {
    // base # digits #
    bool noDot = false;
    const size_t baseStart = i;
    if (!ScanDigits(number, i, 10, false, noDot) || i == length || number[i] != '#')
      return false;
    int base = 0;
    for (size_t j = baseStart; j < i; j++) {
      if (number[j] != '_')
        base = base * 10 + (number[j] - '0');
      // Checked inside the loop, so a long row of base digits cannot overflow the int.
      if (base > 16)
        return false;
    }
    if (base < 2)
      return false;
    i++;
    if (!ScanDigits(number, i, base, true, seenDot) || i == length || number[i] != '#')
      return false;
    i++;
  }
  if (i < length) {
    // The exponent; a negative one only for a real number.
    if (number[i] != 'e' && number[i] != 'E')
      return false;
    i++;
    if (i < length && number[i] == '+') {
      i++;
    } else if (i < length && number[i] == '-') {
      if (!seenDot)
        return false;
      i++;
    }
    bool noDot = false;
    if (!ScanDigits(number, i, 10, false, noDot))
      return false;
  }
  return i == length;
}

// Expects the caller to have set the style and stepped past the opening quote. A closing quote is
// included in the token; at a line end the run takes stateEOL and the main loop's line-end branch
// finishes it. A doubled quote in a string ends one string and starts the next.
void ColouriseContext(StyleContext &sc, int chEnd, int stateEOL) {
  while (!sc.atLineEnd && sc.ch != chEnd)
    sc.Forward();
  if (!sc.atLineEnd)
    sc.ForwardSetState(JARNEL_ADA_DEFAULT);
  else
    sc.ChangeState(stateEOL);
}

void ColouriseAdaDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  // Every token ends at the line end: a line starts in the default style.
  if (static_cast<int>(startPos) == styler.LineStart(lineCurrent))
    initStyle = JARNEL_ADA_DEFAULT;
  StyleContext sc(startPos, length, initStyle, styler);
  // An apostrophe after a name or ")" is an attribute mark, else it opens a
  // character literal.
  bool apostropheStartsAttribute = (styler.GetLineState(lineCurrent) & 1) != 0;

  while (sc.More()) {
    if (sc.atLineEnd) {
      sc.Forward();
      // The position is already on the new line, so the flag is stored with the line it applies
      // to, which is where a restart reads it.
      lineCurrent = styler.LineFromPosition(static_cast<int>(sc.currentPos));
      // Stored also when the range ends here, for the pass that goes on.
      styler.SetLineState(lineCurrent, apostropheStartsAttribute);
      sc.SetState(JARNEL_ADA_DEFAULT);
    } else if (sc.Match('-', '-')) {
      sc.SetState(JARNEL_ADA_COMMENTLINE);
      while (!sc.atLineEnd)
        sc.Forward();
    } else if (sc.ch == '"') {
      sc.SetState(JARNEL_ADA_STRING);
      sc.Forward();
      ColouriseContext(sc, '"', JARNEL_ADA_STRINGEOL);
      apostropheStartsAttribute = true;
    } else if (sc.ch == '\'' && !apostropheStartsAttribute) {
      sc.SetState(JARNEL_ADA_CHARACTER);
      sc.Forward();
      // The literal's character may itself be an apostrophe.
      if (!sc.atLineEnd)
        sc.Forward();
      ColouriseContext(sc, '\'', JARNEL_ADA_CHARACTEREOL);
      apostropheStartsAttribute = true;
    } else if (sc.Match('<', '<')) {
      sc.SetState(JARNEL_ADA_LABEL);
      sc.Forward(2);
      std::string identifier;
      while (!sc.atLineEnd && !IsSeparatorOrDelimiterCharacter(sc.ch)) {
        identifier += LowerAscii(sc.ch);
        sc.Forward();
      }
      if (sc.Match('>', '>'))
        sc.Forward(2);
      else
        sc.ChangeState(JARNEL_ADA_ILLEGAL);
      // Both ChangeState calls act before the run is closed, so they recolour the whole label,
      // brackets included.
      if (!IsValidIdentifier(identifier) || keywords.InList(identifier.c_str()))
        sc.ChangeState(JARNEL_ADA_ILLEGAL);
      sc.SetState(JARNEL_ADA_DEFAULT);
      apostropheStartsAttribute = false;
    } else if (IsASpace(sc.ch)) {
      // The flag is left alone, so in X 'Length the apostrophe still marks an attribute.
      sc.SetState(JARNEL_ADA_DEFAULT);
      sc.ForwardSetState(JARNEL_ADA_DEFAULT);
    } else if (IsDelimiterCharacter(sc.ch)) {
      // Only ")" leaves the flag set. In Character'('a') the first apostrophe follows a name and
      // lands here; it and "(" clear the flag, so the second one opens a literal.
      apostropheStartsAttribute = sc.ch == ')';
      sc.SetState(JARNEL_ADA_DELIMITER);
      sc.ForwardSetState(JARNEL_ADA_DEFAULT);
    } else if (IsADigit(sc.ch) || sc.ch == '#') {
      sc.SetState(JARNEL_ADA_NUMBER);
      std::string number;
      // Two dots are a range: 1..10 gives the number 1, two delimiters and the number 10, while
      // 1.5 stays whole.
      while (sc.More() && (!IsSeparatorOrDelimiterCharacter(sc.ch) || (sc.ch == '.' && sc.chNext != '.'))) {
        number += static_cast<char>(sc.ch);
        sc.Forward();
      }
      // A sign is a delimiter and stops the loop above; after an e it belongs to the exponent, as
      // in 1.5E-3.
      if ((sc.chPrev == 'e' || sc.chPrev == 'E') && (sc.ch == '+' || sc.ch == '-')) {
        number += static_cast<char>(sc.ch);
        sc.Forward();
        while (sc.More() && !IsSeparatorOrDelimiterCharacter(sc.ch)) {
          number += static_cast<char>(sc.ch);
          sc.Forward();
        }
      }
      // A literal that starts with "#" has no base digits, so it ends up illegal.
      if (!IsValidNumber(number))
        sc.ChangeState(JARNEL_ADA_ILLEGAL);
      sc.SetState(JARNEL_ADA_DEFAULT);
      apostropheStartsAttribute = true;
    } else {
      sc.SetState(JARNEL_ADA_IDENTIFIER);
      std::string word;
      while (!sc.atLineEnd && !IsSeparatorOrDelimiterCharacter(sc.ch)) {
        word += LowerAscii(sc.ch);
        sc.Forward();
      }
      if (word.empty()) {
        // Each round has to advance, or the outer loop would never end.
        sc.Forward();
      } else if (!IsValidIdentifier(word)) {
        sc.ChangeState(JARNEL_ADA_ILLEGAL);
        apostropheStartsAttribute = true;
      } else if (keywords.InList(word.c_str())) {
        sc.ChangeState(JARNEL_ADA_WORD);
        // "all" can end a name, as in Ptr.all'Access; after another keyword, as in when 'a', an
        // apostrophe opens a literal.
        apostropheStartsAttribute = word == "all";
      } else {
        apostropheStartsAttribute = true;
      }
      sc.SetState(JARNEL_ADA_DEFAULT);
    }
  }
  sc.Complete();
}

const char *const adaWordListDesc[] = {"Keywords", nullptr};

} // namespace

// The null pointer stands where the other lexers pass their fold function, so this one supplies no
// folding.
LexerModule lmAda(20, ColouriseAdaDoc, "ada", nullptr, adaWordListDesc);
