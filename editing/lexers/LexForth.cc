// Forth source: white-space separated words looked up in six lists,
// numbers, comments, definitions, locals and string words.
#include <cctype>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineRestart.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

// std::isspace is undefined for most negative values and depends on the locale above 0x7f. The
// range test settles both: such characters are not spaces and stay part of a word.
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

// Each pass ends the current state first and then, in the default state, looks for a new one at
// the same character. Words are coloured late: they run as identifier or number to the next space,
// and the lists then decide their style.
void ColouriseForthDoc(unsigned int startPos, int length, int initStyle, WordList *keywordLists[], Accessor &styler) {
  const WordList &control = *keywordLists[0];
  const WordList &keyword = *keywordLists[1];
  const WordList &defword = *keywordLists[2];
  const WordList &preword1 = *keywordLists[3];
  const WordList &preword2 = *keywordLists[4];
  const WordList &strings = *keywordLists[5];

  // The spaces after ":" may reach over line ends to the name it defines:
  // resume on a line that does not start among them.
  BackUpToResumableLine(styler, startPos, length, initStyle,
                        [](int style, int) { return style != JARNEL_FORTH_DEFWORD; });
  StyleContext sc(startPos, length, initStyle, styler);

  for (; sc.More(); sc.Forward()) {
    if (sc.state == JARNEL_FORTH_COMMENT) {
      if (sc.atLineEnd)
        sc.SetState(JARNEL_FORTH_DEFAULT);
    } else if (sc.state == JARNEL_FORTH_COMMENT_ML) {
      if (sc.ch == ')')
        sc.ForwardSetState(JARNEL_FORTH_DEFAULT);
    } else if (sc.state == JARNEL_FORTH_IDENTIFIER || sc.state == JARNEL_FORTH_NUMBER) {
      // A word runs to the next space, whatever it holds.
      if (IsASpaceChar(sc.ch)) {
        char s[100];
        sc.GetCurrentLowered(s, sizeof(s));
        int newState = JARNEL_FORTH_DEFAULT;
        bool listed = true;
        // The lists are tried in this order, so a word found in two of them gets the style of the
        // earlier one.
        if (control.InList(s)) {
          sc.ChangeState(JARNEL_FORTH_CONTROL);
        } else if (keyword.InList(s)) {
          sc.ChangeState(JARNEL_FORTH_KEYWORD);
        } else if (defword.InList(s)) {
          sc.ChangeState(JARNEL_FORTH_DEFWORD);
        } else if (preword1.InList(s)) {
          sc.ChangeState(JARNEL_FORTH_PREWORD1);
        } else if (preword2.InList(s)) {
          sc.ChangeState(JARNEL_FORTH_PREWORD2);
        } else if (strings.InList(s)) {
          sc.ChangeState(JARNEL_FORTH_STRING);
          // The string begins at the space after the word and runs to the next '"', over line ends
          // too.
          newState = JARNEL_FORTH_STRING;
        } else {
          listed = false;
        }
        // A word such as "add" consists of hex digits and starts as a number; a list hit turns it
        // into a keyword. Without a hit the number state is kept here, and the test below ends it
        // at this same space.
        if (!listed && sc.state == JARNEL_FORTH_NUMBER)
          newState = JARNEL_FORTH_NUMBER;
        sc.SetState(newState);
      }
      if (sc.state == JARNEL_FORTH_NUMBER) {
        if (IsASpaceChar(sc.ch))
          sc.SetState(JARNEL_FORTH_DEFAULT);
        else if (!IsANumChar(sc.ch))
          sc.ChangeState(JARNEL_FORTH_IDENTIFIER); // "2dup" is a word
      }
    } else if (sc.state == JARNEL_FORTH_STRING) {
      if (sc.ch == '"')
        sc.ForwardSetState(JARNEL_FORTH_DEFAULT);
    } else if (sc.state == JARNEL_FORTH_LOCALE) {
      if (sc.ch == '}')
        sc.ForwardSetState(JARNEL_FORTH_DEFAULT);
    } else if (sc.state == JARNEL_FORTH_DEFWORD) {
      if (IsASpaceChar(sc.ch))
        sc.SetState(JARNEL_FORTH_DEFAULT);
    }

    if (sc.state == JARNEL_FORTH_DEFAULT) {
      // A backslash inside a word does not get here, as the word's state lasts until white space.
      if (sc.ch == '\\') {
        sc.SetState(JARNEL_FORTH_COMMENT);
      } else if (sc.ch == '(' && (sc.atLineStart || IsASpaceChar(sc.chPrev)) &&
                 (sc.atLineEnd || IsASpaceChar(sc.chNext))) {
        sc.SetState(JARNEL_FORTH_COMMENT_ML);
      } else if (sc.ch == '$' && IsAHexDigit(sc.chNext)) {
        sc.SetState(JARNEL_FORTH_NUMBER);
        // Stops on the last hex digit because the main loop moves one further. In "$1Fz" the 'z'
        // then turns the whole run into an identifier.
        while (sc.More() && IsAHexDigit(sc.chNext))
          sc.Forward();
      } else if (sc.ch == '%' && (sc.chNext == '0' || sc.chNext == '1')) {
        sc.SetState(JARNEL_FORTH_NUMBER);
        while (sc.More() && (sc.chNext == '0' || sc.chNext == '1'))
          sc.Forward();
      } else if (IsAHexDigit(sc.ch) || ((sc.ch == '.' || sc.ch == '-') && IsAHexDigit(sc.chNext))) {
        sc.SetState(JARNEL_FORTH_NUMBER);
      } else if (IsAWordStart(sc.ch)) {
        sc.SetState(JARNEL_FORTH_IDENTIFIER);
      } else if (sc.ch == '{') {
        sc.SetState(JARNEL_FORTH_LOCALE);
      } else if (sc.ch == ':' && IsASpaceChar(sc.chNext)) {
        // ":" and the name it defines.
        sc.SetState(JARNEL_FORTH_DEFWORD);
        // A space ends the definition state, so the spaces before the name must be passed inside
        // it. For ":  sq" the loop stops on the second space and the next pass sees 's'; colon,
        // spaces and name share one style.
        while (sc.More() && IsASpaceChar(sc.chNext))
          sc.Forward();
      } else if (sc.ch == ';' && (sc.atLineStart || IsASpaceChar(sc.chPrev)) &&
                 (sc.atLineEnd || IsASpaceChar(sc.chNext))) {
        sc.SetState(JARNEL_FORTH_DEFWORD);
        // Colours the ';' alone, since no name follows it.
        sc.ForwardSetState(JARNEL_FORTH_DEFAULT);
      }
    }
  }
  sc.Complete();
}

void FoldForthDoc(unsigned int, int, int, WordList *[], Accessor &) {
  // Forth text sets no fold levels.
}

// The order follows the indexes 0 to 5 that ColouriseForthDoc reads from keywordLists.
const char *const forthWordListDesc[] = {"control keywords",
                                         "keywords",
                                         "definition words",
                                         "prewords with one argument",
                                         "prewords with two arguments",
                                         "string definition keywords",
                                         nullptr};

} // namespace

LexerModule lmForth(52, ColouriseForthDoc, "forth", FoldForthDoc, forthWordListDesc);
