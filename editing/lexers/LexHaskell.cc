// Haskell source: keywords, names, module names in import and module
// declarations, numbers, strings, characters, operators, and line and
// nested block comments.  The declaration mode and the comment depth are
// kept per line.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

// What the words seen so far declare.
enum {
  // These values are stored in the low four bits of the line state, so none may exceed 15.
  HA_MODE_DEFAULT = 0,
  HA_MODE_IMPORT1 = 1,
  HA_MODE_IMPORT2 = 2,
  HA_MODE_IMPORT3 = 3,
  HA_MODE_MODULE = 4,
  HA_MODE_FFI = 5,
  HA_MODE_TYPE = 6
};

// The range test keeps negative values and non-ASCII characters away from IsAlphaNumeric. A digit
// passes here, but the lexer tests for numbers first.
bool IsAWordStart(int ch) {
  return ch >= 0 && ch < 0x80 && (IsAlphaNumeric(ch) || ch == '_');
}

// The dot keeps a qualified name such as Data.Map in one token, and the apostrophe keeps foldl'
// from opening a character literal.
bool IsAWordChar(int ch) {
  return ch >= 0 && ch < 0x80 && (IsAlphaNumeric(ch) || ch == '\'' || ch == '.' || ch == '_');
}

void ColorizeHaskellDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const WordList &ffi = *keywordlists[1];

  const int lineStart = styler.LineFromPosition(static_cast<int>(startPos));
  // Resumes from what the previous line recorded. Mode 2 at comment depth 2 is stored as (2 << 4)
  // | 2 = 34 and unpacks to the same pair. Outside block comments the upper part may hold an old
  // number base, which does no harm because numbers and comments set xmode when they open.
  const int state = lineStart > 0 ? styler.GetLineState(lineStart - 1) : 0;
  int mode = state & 0xF;
  // The number base while a number is read; the nesting depth in block
  // comments.
  int xmode = state >> 4;

  StyleContext sc(startPos, length, initStyle, styler);
  auto recordLineState = [&]() {
    styler.SetLineState(styler.LineFromPosition(static_cast<int>(sc.currentPos)), (xmode << 4) | mode);
  };

  while (sc.More()) {
    if (sc.state == JARNEL_HASKELL_OPERATOR) {
      if (isoperator(sc.ch)) {
        sc.Forward();
        continue;
      }
      // The current character is not consumed, so control falls through and it is examined as the
      // start of a new token.
      sc.SetState(JARNEL_HASKELL_DEFAULT);
    } else if (sc.state == JARNEL_HASKELL_STRING || sc.state == JARNEL_HASKELL_CHARACTER) {
      const int quote = sc.state == JARNEL_HASKELL_STRING ? '"' : '\'';
      if (sc.ch == quote) {
        sc.ForwardSetState(JARNEL_HASKELL_DEFAULT);
      } else if (sc.ch == '\\') {
        // A line end stepped over here is still one where lexing may
        // restart: keep the mode for the line after it.
        if (sc.chNext == '\n' || (sc.chNext == '\r' && sc.GetRelative(2) != '\n'))
          recordLineState();
        // Skipping the backslash and the character after it keeps an escaped quote from closing
        // the literal.
        sc.Forward(2);
        continue;
      } else if (sc.atLineEnd) {
        // An unclosed literal stops here. The line end itself falls through to the last branch of
        // the loop, which records the line state.
        sc.SetState(JARNEL_HASKELL_DEFAULT);
      } else {
        sc.Forward();
        continue;
      }
    } else if (sc.state == JARNEL_HASKELL_NUMBER) {
      if (IsADigit(sc.ch, xmode)) {
        sc.Forward();
        continue;
      } else if (xmode == 10 && (sc.ch == 'e' || sc.ch == 'E') &&
                 (IsADigit(sc.chNext) || sc.chNext == '+' || sc.chNext == '-')) {
        // Steps over the sign too, so 1e-5 stays one number.
        sc.Forward(2);
        continue;
      }
      sc.SetState(JARNEL_HASKELL_DEFAULT);
    } else if (sc.state == JARNEL_HASKELL_IDENTIFIER) {
      if (IsAWordChar(sc.ch)) {
        sc.Forward();
        continue;
      }
      char s[100];
      sc.GetCurrent(s, sizeof(s));
      int style = JARNEL_HASKELL_IDENTIFIER;
      // A mode lasts for one word unless a branch renews it. In "import qualified Data.Map as M"
      // the modes after each word are IMPORT1, IMPORT1, IMPORT2, IMPORT3 and IMPORT2.
      int newMode = HA_MODE_DEFAULT;
      // This test comes first, so a listed word drops the mode unless it is one of the four
      // declaration words compared further down.
      if (keywords.InList(s)) {
        style = JARNEL_HASKELL_KEYWORD;
      } else if (s[0] >= 'A' && s[0] <= 'Z') {
        style = (mode >= HA_MODE_IMPORT1 && mode <= HA_MODE_MODULE) ? JARNEL_HASKELL_MODULE : JARNEL_HASKELL_CAPITAL;
        if (mode >= HA_MODE_IMPORT1 && mode <= HA_MODE_IMPORT3)
          newMode = HA_MODE_IMPORT2;
      } else if (mode == HA_MODE_IMPORT1 && std::strcmp(s, "qualified") == 0) {
        style = JARNEL_HASKELL_KEYWORD;
        newMode = HA_MODE_IMPORT1;
      } else if (mode == HA_MODE_IMPORT2) {
        if (std::strcmp(s, "as") == 0) {
          style = JARNEL_HASKELL_KEYWORD;
          newMode = HA_MODE_IMPORT3;
        } else if (std::strcmp(s, "hiding") == 0) {
          style = JARNEL_HASKELL_KEYWORD;
        }
      } else if (mode == HA_MODE_FFI && ffi.InList(s)) {
        style = JARNEL_HASKELL_KEYWORD;
        newMode = HA_MODE_FFI;
      } else if (mode == HA_MODE_TYPE && std::strcmp(s, "family") == 0) {
        style = JARNEL_HASKELL_KEYWORD;
      }
      // Restyles the whole word before SetState closes it.
      sc.ChangeState(style);
      sc.SetState(JARNEL_HASKELL_DEFAULT);
      // After "foreign", the word "import" does not introduce a module name.
      if (std::strcmp(s, "import") == 0 && mode != HA_MODE_FFI)
        newMode = HA_MODE_IMPORT1;
      else if (std::strcmp(s, "module") == 0)
        newMode = HA_MODE_MODULE;
      else if (std::strcmp(s, "foreign") == 0)
        newMode = HA_MODE_FFI;
      else if (std::strcmp(s, "type") == 0)
        newMode = HA_MODE_TYPE;
      mode = newMode;
    } else if (sc.state == JARNEL_HASKELL_COMMENTLINE) {
      if (!sc.atLineEnd) {
        sc.Forward();
        continue;
      }
      sc.SetState(JARNEL_HASKELL_DEFAULT);
    } else if (sc.state == JARNEL_HASKELL_COMMENTBLOCK) {
      if (sc.Match("{-")) {
        sc.Forward(2);
        xmode++;
      } else if (sc.Match("-}")) {
        sc.Forward(2);
        xmode--;
        // For "{- a {- b -} c -}" the depth runs 1, 2, 1, 0, and only the last closer ends the
        // comment. The clamp keeps a negative depth out of the packed line state.
        if (xmode <= 0) {
          xmode = 0;
          sc.SetState(JARNEL_HASKELL_DEFAULT);
        }
      } else {
        if (sc.atLineEnd)
          recordLineState();
        sc.Forward();
      }
      continue;
    }

    // A new token.
    if (IsADigit(sc.ch) || ((sc.ch == '-' || sc.ch == '.') && IsADigit(sc.chNext))) {
      sc.SetState(JARNEL_HASKELL_NUMBER);
      mode = HA_MODE_DEFAULT;
      if (sc.ch == '0' && (sc.chNext == 'X' || sc.chNext == 'x')) {
        sc.Forward(2);
        xmode = 16;
      } else if (sc.ch == '0' && (sc.chNext == 'O' || sc.chNext == 'o')) {
        sc.Forward(2);
        xmode = 8;
      } else {
        sc.Forward();
        xmode = 10;
      }
    } else if (sc.Match("--")) {
      sc.SetState(JARNEL_HASKELL_COMMENTLINE);
      sc.Forward(2);
    } else if (sc.Match("{-")) {
      sc.SetState(JARNEL_HASKELL_COMMENTBLOCK);
      sc.Forward(2);
      xmode = 1;
    } else if (sc.ch == '"') {
      sc.SetState(JARNEL_HASKELL_STRING);
      sc.Forward();
    } else if (sc.ch == '\'') {
      sc.SetState(JARNEL_HASKELL_CHARACTER);
      sc.Forward();
    } else if (sc.ch == '(' || sc.ch == ')' || sc.ch == '[' || sc.ch == ']' || sc.ch == '{' || sc.ch == '}') {
      sc.SetState(JARNEL_HASKELL_OPERATOR);
      // A bracket closes at once instead of joining an operator run, so the dashes in "(--" still
      // open a comment.
      sc.ForwardSetState(JARNEL_HASKELL_DEFAULT);
      // Leaving the mode here makes "as" inside an import list an ordinary identifier.
      mode = HA_MODE_DEFAULT;
    } else if (isoperator(sc.ch)) {
      sc.SetState(JARNEL_HASKELL_OPERATOR);
      sc.Forward();
      mode = HA_MODE_DEFAULT;
    } else if (IsAWordStart(sc.ch)) {
      sc.SetState(JARNEL_HASKELL_IDENTIFIER);
      sc.Forward();
    } else {
      // Spaces, line ends and comments leave the mode alone, so a declaration can continue on the
      // next line. The state must be recorded before Forward, while currentPos is still on the
      // line that is ending.
      if (sc.atLineEnd)
        recordLineState();
      sc.Forward();
    }
  }
  // Styles the last run, which no later SetState would close.
  sc.Complete();
}

} // namespace

LexerModule lmHaskell(68, ColorizeHaskellDoc, "haskell");
