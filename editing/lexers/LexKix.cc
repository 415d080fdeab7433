// Logon scripts: ";" comments, two kinds of strings, "$" variables, "@"
// macros checked against a list, numbers, operators and listed words.
#include <cstring>

#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

bool IsAsciiDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool IsWordChar(int ch) {
  // Bytes from 0x80 up count as word characters, so accented letters do not split a name.
  return ch >= 0x80 || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || IsAsciiDigit(ch) || ch == '_';
}
bool IsOperator(int ch) {
  // strchr also finds the terminating zero of its string, so without the `ch > 0` test a zero
  // character would count as an operator.
  return ch > 0 && ch < 0x80 && std::strchr("+-*/&|<>=", ch) != nullptr;
}

void ColouriseKixDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const WordList &functions = *keywordlists[1];
  const WordList &macros = *keywordlists[2];

  StyleContext sc(startPos, length, initStyle, styler);

  // Each turn first closes the current token if it ends here, then may open a new one at the same
  // character. In "a+b" the "+" both ends the word and starts the operator.
  for (; sc.More(); sc.Forward()) {
    if (sc.state == JARNEL_KIX_COMMENT) {
      if (sc.atLineEnd)
        sc.SetState(JARNEL_KIX_DEFAULT);
    } else if (sc.state == JARNEL_KIX_STRING1) {
      // Moves past the quote so that it keeps the string colour. The start tests below then see
      // the character after it. A line end does not close a string.
      if (sc.ch == '"')
        sc.ForwardSetState(JARNEL_KIX_DEFAULT);
    } else if (sc.state == JARNEL_KIX_STRING2) {
      if (sc.ch == '\'')
        sc.ForwardSetState(JARNEL_KIX_DEFAULT);
    } else if (sc.state == JARNEL_KIX_NUMBER) {
      if (!IsAsciiDigit(sc.ch))
        sc.SetState(JARNEL_KIX_DEFAULT);
    } else if (sc.state == JARNEL_KIX_VAR) {
      if (sc.ch < 0x80 && !IsWordChar(sc.ch))
        sc.SetState(JARNEL_KIX_DEFAULT);
    } else if (sc.state == JARNEL_KIX_MACRO) {
      if (!IsWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrentLowered(s, sizeof(s));
        // `s + 1` skips the "@", so the list holds bare names. ChangeState restyles the open token
        // and must come before SetState, which closes it.
        if (!macros.InList(s + 1))
          sc.ChangeState(JARNEL_KIX_DEFAULT);
        sc.SetState(JARNEL_KIX_DEFAULT);
      }
    } else if (sc.state == JARNEL_KIX_OPERATOR) {
      if (!IsOperator(sc.ch))
        sc.SetState(JARNEL_KIX_DEFAULT);
    } else if (sc.state == JARNEL_KIX_IDENTIFIER) {
      if (!IsWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrentLowered(s, sizeof(s));
        // A word in both lists is coloured as a keyword.
        if (keywords.InList(s))
          sc.ChangeState(JARNEL_KIX_KEYWORD);
        else if (functions.InList(s))
          sc.ChangeState(JARNEL_KIX_FUNCTIONS);
        sc.SetState(JARNEL_KIX_DEFAULT);
      }
    }

    if (sc.state == JARNEL_KIX_DEFAULT) {
      if (sc.ch == ';') {
        sc.SetState(JARNEL_KIX_COMMENT);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_KIX_STRING1);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_KIX_STRING2);
      } else if (sc.ch == '$') {
        sc.SetState(JARNEL_KIX_VAR);
      } else if (sc.ch == '@') {
        sc.SetState(JARNEL_KIX_MACRO);
      } else if (IsAsciiDigit(sc.ch) || ((sc.ch == '.' || sc.ch == '&') && IsAsciiDigit(sc.chNext))) {
        // Tested before the operators because "&" is one too: "&1" starts a number, "& 1" an
        // operator. In "1.5" the "." ends one number and starts the next.
        sc.SetState(JARNEL_KIX_NUMBER);
      } else if (IsOperator(sc.ch)) {
        sc.SetState(JARNEL_KIX_OPERATOR);
      } else if (IsWordChar(sc.ch)) {
        sc.SetState(JARNEL_KIX_IDENTIFIER);
      }
    }
  }
  // Closes the token still open at the end of the range.
  sc.Complete();
}

} // namespace

LexerModule lmKix(57, ColouriseKixDoc, "kix");
