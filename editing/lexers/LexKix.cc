// Logon scripts: ";" comments, two kinds of strings, "$" variables, "@"
// macros checked against a list, numbers, operators and listed words.
#include <cstring>

#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"

namespace {

enum {
  KIX_DEFAULT = 0, KIX_COMMENT = 1, KIX_STRING1 = 2, KIX_STRING2 = 3, KIX_NUMBER = 4, KIX_VAR = 5,
  KIX_MACRO = 6, KIX_KEYWORD = 7, KIX_FUNCTIONS = 8, KIX_OPERATOR = 9, KIX_IDENTIFIER = 31
};

bool IsAsciiDigit(int ch) { return ch >= '0' && ch <= '9'; }
bool IsWordChar(int ch) {
  return ch >= 0x80 || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || IsAsciiDigit(ch) || ch == '_';
}
bool IsOperator(int ch) { return ch > 0 && ch < 0x80 && std::strchr("+-*/&|<>=", ch) != nullptr; }

void ColouriseKixDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[],
                     Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const WordList &functions = *keywordlists[1];
  const WordList &macros = *keywordlists[2];

  StyleContext sc(startPos, length, initStyle, styler);

  for (; sc.More(); sc.Forward()) {
    if (sc.state == KIX_COMMENT) {
      if (sc.atLineEnd)
        sc.SetState(KIX_DEFAULT);
    } else if (sc.state == KIX_STRING1) {
      if (sc.ch == '"')
        sc.ForwardSetState(KIX_DEFAULT);
    } else if (sc.state == KIX_STRING2) {
      if (sc.ch == '\'')
        sc.ForwardSetState(KIX_DEFAULT);
    } else if (sc.state == KIX_NUMBER) {
      if (!IsAsciiDigit(sc.ch))
        sc.SetState(KIX_DEFAULT);
    } else if (sc.state == KIX_VAR) {
      if (sc.ch < 0x80 && !IsWordChar(sc.ch))
        sc.SetState(KIX_DEFAULT);
    } else if (sc.state == KIX_MACRO) {
      if (!IsWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrentLowered(s, sizeof(s));
        if (!macros.InList(s + 1))
          sc.ChangeState(KIX_DEFAULT);
        sc.SetState(KIX_DEFAULT);
      }
    } else if (sc.state == KIX_OPERATOR) {
      if (!IsOperator(sc.ch))
        sc.SetState(KIX_DEFAULT);
    } else if (sc.state == KIX_IDENTIFIER) {
      if (!IsWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrentLowered(s, sizeof(s));
        if (keywords.InList(s))
          sc.ChangeState(KIX_KEYWORD);
        else if (functions.InList(s))
          sc.ChangeState(KIX_FUNCTIONS);
        sc.SetState(KIX_DEFAULT);
      }
    }

    if (sc.state == KIX_DEFAULT) {
      if (sc.ch == ';') {
        sc.SetState(KIX_COMMENT);
      } else if (sc.ch == '"') {
        sc.SetState(KIX_STRING1);
      } else if (sc.ch == '\'') {
        sc.SetState(KIX_STRING2);
      } else if (sc.ch == '$') {
        sc.SetState(KIX_VAR);
      } else if (sc.ch == '@') {
        sc.SetState(KIX_MACRO);
      } else if (IsAsciiDigit(sc.ch) || ((sc.ch == '.' || sc.ch == '&') && IsAsciiDigit(sc.chNext))) {
        sc.SetState(KIX_NUMBER);
      } else if (IsOperator(sc.ch)) {
        sc.SetState(KIX_OPERATOR);
      } else if (IsWordChar(sc.ch)) {
        sc.SetState(KIX_IDENTIFIER);
      }
    }
  }
  sc.Complete();
}

} // namespace

LexerModule lmKix(57, ColouriseKixDoc, "kix");
