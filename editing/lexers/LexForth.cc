// Forth source: white-space separated words looked up in six lists,
// numbers, comments, definitions, locals and string words.
#include <cctype>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineRestart.h"
#include "StyleContext.h"
#include "WordList.h"

namespace {

enum {
  FORTH_DEFAULT = 0, FORTH_COMMENT = 1, FORTH_COMMENT_ML = 2, FORTH_IDENTIFIER = 3, FORTH_CONTROL = 4,
  FORTH_KEYWORD = 5, FORTH_DEFWORD = 6, FORTH_PREWORD1 = 7, FORTH_PREWORD2 = 8, FORTH_NUMBER = 9,
  FORTH_STRING = 10, FORTH_LOCALE = 11
};

bool IsASpaceChar(int ch) {
  return ch >= 0 && ch < 0x80 && std::isspace(ch);
}

bool IsAHexDigit(int ch) {
  return ch >= 0 && ch < 0x80 && std::isxdigit(ch);
}

bool IsANumChar(int ch) {
  return IsAHexDigit(ch) || ch == '.' || ch == 'e' || ch == 'E';
}

bool IsAWordStart(int ch) {
  return ch >= 0 && ch < 0x80 && (std::isalnum(ch) || ch == '_' || ch == '.');
}

void ColouriseForthDoc(unsigned int startPos, int length, int initStyle, WordList *keywordLists[],
                       Accessor &styler) {
  const WordList &control = *keywordLists[0];
  const WordList &keyword = *keywordLists[1];
  const WordList &defword = *keywordLists[2];
  const WordList &preword1 = *keywordLists[3];
  const WordList &preword2 = *keywordLists[4];
  const WordList &strings = *keywordLists[5];

  // The spaces after ":" may reach over line ends to the name it defines:
  // resume on a line that does not start among them.
  BackUpToResumableLine(styler, startPos, length, initStyle,
                        [](int style, int) { return style != FORTH_DEFWORD; });
  StyleContext sc(startPos, length, initStyle, styler);

  for (; sc.More(); sc.Forward()) {
    if (sc.state == FORTH_COMMENT) {
      if (sc.atLineEnd)
        sc.SetState(FORTH_DEFAULT);
    } else if (sc.state == FORTH_COMMENT_ML) {
      if (sc.ch == ')')
        sc.ForwardSetState(FORTH_DEFAULT);
    } else if (sc.state == FORTH_IDENTIFIER || sc.state == FORTH_NUMBER) {
      // A word runs to the next space, whatever it holds.
      if (IsASpaceChar(sc.ch)) {
        char s[100];
        sc.GetCurrentLowered(s, sizeof(s));
        int newState = FORTH_DEFAULT;
        bool listed = true;
        if (control.InList(s)) {
          sc.ChangeState(FORTH_CONTROL);
        } else if (keyword.InList(s)) {
          sc.ChangeState(FORTH_KEYWORD);
        } else if (defword.InList(s)) {
          sc.ChangeState(FORTH_DEFWORD);
        } else if (preword1.InList(s)) {
          sc.ChangeState(FORTH_PREWORD1);
        } else if (preword2.InList(s)) {
          sc.ChangeState(FORTH_PREWORD2);
        } else if (strings.InList(s)) {
          sc.ChangeState(FORTH_STRING);
          newState = FORTH_STRING;
        } else {
          listed = false;
        }
        if (!listed && sc.state == FORTH_NUMBER)
          newState = FORTH_NUMBER;
        sc.SetState(newState);
      }
      if (sc.state == FORTH_NUMBER) {
        if (IsASpaceChar(sc.ch))
          sc.SetState(FORTH_DEFAULT);
        else if (!IsANumChar(sc.ch))
          sc.ChangeState(FORTH_IDENTIFIER); // "2dup" is a word
      }
    } else if (sc.state == FORTH_STRING) {
      if (sc.ch == '"')
        sc.ForwardSetState(FORTH_DEFAULT);
    } else if (sc.state == FORTH_LOCALE) {
      if (sc.ch == '}')
        sc.ForwardSetState(FORTH_DEFAULT);
    } else if (sc.state == FORTH_DEFWORD) {
      if (IsASpaceChar(sc.ch))
        sc.SetState(FORTH_DEFAULT);
    }

    if (sc.state == FORTH_DEFAULT) {
      if (sc.ch == '\\') {
        sc.SetState(FORTH_COMMENT);
      } else if (sc.ch == '(' && (sc.atLineStart || IsASpaceChar(sc.chPrev)) &&
                 (sc.atLineEnd || IsASpaceChar(sc.chNext))) {
        sc.SetState(FORTH_COMMENT_ML);
      } else if (sc.ch == '$' && IsAHexDigit(sc.chNext)) {
        sc.SetState(FORTH_NUMBER);
        while (sc.More() && IsAHexDigit(sc.chNext))
          sc.Forward();
      } else if (sc.ch == '%' && (sc.chNext == '0' || sc.chNext == '1')) {
        sc.SetState(FORTH_NUMBER);
        while (sc.More() && (sc.chNext == '0' || sc.chNext == '1'))
          sc.Forward();
      } else if (IsAHexDigit(sc.ch) || ((sc.ch == '.' || sc.ch == '-') && IsAHexDigit(sc.chNext))) {
        sc.SetState(FORTH_NUMBER);
      } else if (IsAWordStart(sc.ch)) {
        sc.SetState(FORTH_IDENTIFIER);
      } else if (sc.ch == '{') {
        sc.SetState(FORTH_LOCALE);
      } else if (sc.ch == ':' && IsASpaceChar(sc.chNext)) {
        // ":" and the name it defines.
        sc.SetState(FORTH_DEFWORD);
        while (sc.More() && IsASpaceChar(sc.chNext))
          sc.Forward();
      } else if (sc.ch == ';' && (sc.atLineStart || IsASpaceChar(sc.chPrev)) &&
                 (sc.atLineEnd || IsASpaceChar(sc.chNext))) {
        sc.SetState(FORTH_DEFWORD);
        sc.ForwardSetState(FORTH_DEFAULT);
      }
    }
  }
  sc.Complete();
}

void FoldForthDoc(unsigned int, int, int, WordList *[], Accessor &) {
  // Forth text sets no fold levels.
}

const char *const forthWordListDesc[] = {"control keywords",         "keywords",
                                         "definition words",         "prewords with one argument",
                                         "prewords with two arguments", "string definition keywords",
                                         nullptr};

} // namespace

LexerModule lmForth(52, ColouriseForthDoc, "forth", FoldForthDoc, forthWordListDesc);
