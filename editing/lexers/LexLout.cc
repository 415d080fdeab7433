// Documents of a typesetting language: "#" comments, strings, numbers,
// at-sign symbols, punctuation symbols and line-leading keywords; folds at
// "@Begin" ... "@End" and at braces.
#include <cstring>

#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// Colours in one pass over the characters and folds in a second pass that reads the styles the
// first one left, so styling has to come first. For each character the colouriser first asks
// whether it ends the open token and then, once back in the default style, whether it starts a new
// one, so the character that ends one token can open the next. Words and punctuation runs get
// their final style when they end, by lookup in three word lists. The folder counts "@Begin" and
// "@End" where they carry the first list's style, and braces where they are still plain operators.
bool IsAsciiDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool IsSpaceChar(int ch) {
  return ch == ' ' || (ch >= 0x09 && ch <= 0x0d);
}
bool IsAWordChar(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '@' || ch == '_';
}
bool IsAnOther(int ch) {
  // The terminating zero counts as part of the string for strchr, so a zero character has to be
  // kept out before the call.
  return ch > 0 && ch < 0x80 && std::strchr("{}!$%&'()*+,-./:;<=>?[]^|~`", ch) != nullptr;
}

void ColouriseLoutDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const WordList &keywords2 = *keywordlists[1];
  const WordList &keywords3 = *keywordlists[2];

  int visibleChars = 0;
  bool firstWordInLine = false;
  bool leadingAtSign = false;

  // A string left open ends with its line: the next line starts afresh.
  if (initStyle == JARNEL_LOUT_STRINGEOL)
    initStyle = JARNEL_LOUT_DEFAULT;

  StyleContext sc(startPos, length, initStyle, styler);

  for (; sc.More(); sc.Forward()) {
    if (sc.atLineStart && sc.state == JARNEL_LOUT_STRING)
      sc.SetState(JARNEL_LOUT_STRING);

    if (sc.state == JARNEL_LOUT_COMMENT) {
      if (sc.atLineEnd) {
        sc.SetState(JARNEL_LOUT_DEFAULT);
        visibleChars = 0;
      }
    } else if (sc.state == JARNEL_LOUT_NUMBER) {
      if (!IsAsciiDigit(sc.ch) && sc.ch != '.')
        sc.SetState(JARNEL_LOUT_DEFAULT);
    } else if (sc.state == JARNEL_LOUT_STRING) {
      if (sc.ch == '\\') {
        if (sc.chNext == '"' || sc.chNext == '\\')
          sc.Forward();
      } else if (sc.ch == '"') {
        sc.ForwardSetState(JARNEL_LOUT_DEFAULT);
      } else if (sc.atLineEnd) {
        sc.ChangeState(JARNEL_LOUT_STRINGEOL);
        sc.ForwardSetState(JARNEL_LOUT_DEFAULT);
        // The forward step has already left the line end, so the reset at the bottom of the loop
        // would come too late for a word at the start of the next line.
        visibleChars = 0;
      }
    } else if (sc.state == JARNEL_LOUT_IDENTIFIER) {
      if (!IsAWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        // A word with a leading at-sign gets one of two styles and is not looked up in the third
        // list. Other words match that list just as the first word of a line, and stay identifiers
        // otherwise.
        if (leadingAtSign) {
          sc.ChangeState(keywords.InList(s) ? JARNEL_LOUT_WORD : JARNEL_LOUT_WORD4);
        } else if (firstWordInLine && keywords3.InList(s)) {
          sc.ChangeState(JARNEL_LOUT_WORD3);
        }
        sc.SetState(JARNEL_LOUT_DEFAULT);
      }
    } else if (sc.state == JARNEL_LOUT_OPERATOR) {
      // A run of punctuation is looked up as a whole, so "<=" has to be in the second list itself;
      // entries for "<" and "=" do not help.
      if (!IsAnOther(sc.ch)) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        if (keywords2.InList(s))
          sc.ChangeState(JARNEL_LOUT_WORD2);
        sc.SetState(JARNEL_LOUT_DEFAULT);
      }
    }

    if (sc.state == JARNEL_LOUT_DEFAULT) {
      if (sc.ch == '#') {
        sc.SetState(JARNEL_LOUT_COMMENT);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_LOUT_STRING);
      } else if (IsAsciiDigit(sc.ch) || (sc.ch == '.' && IsAsciiDigit(sc.chNext))) {
        // Tested before punctuation, which also contains the dot, so ".5" is a number while a dot
        // before a letter is an operator.
        sc.SetState(JARNEL_LOUT_NUMBER);
      } else if (IsAWordChar(sc.ch)) {
        // The current character is not counted yet. In "  def x" the count is 0 at "d" and 3 at
        // "x", so just "def" is first in its line.
        firstWordInLine = visibleChars == 0;
        leadingAtSign = sc.ch == '@';
        sc.SetState(JARNEL_LOUT_IDENTIFIER);
      } else if (IsAnOther(sc.ch)) {
        sc.SetState(JARNEL_LOUT_OPERATOR);
      }
    }

    if (sc.atLineEnd)
      visibleChars = 0;
    if (!IsSpaceChar(sc.ch))
      visibleChars++;
  }
  sc.Complete();
}

void FoldLoutDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);
  LineFolder folder(styler, startPos);
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;

  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = styler.SafeGetCharAt(static_cast<int>(i));
    const char chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int style = styler.StyleAt(static_cast<int>(i));
    const bool atEOL = AtFoldLineEnd(ch, chNext);

    if (style == JARNEL_LOUT_WORD && ch == '@') {
      char s[10];
      unsigned int j = 0;
      // Eight characters and the closing zero fit the buffer, and they are enough to tell "@Begin"
      // from a longer word such as "@BeginX".
      while (j < 8 && IsAWordChar(static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(i + j))))) {
        s[j] = styler.SafeGetCharAt(static_cast<int>(i + j));
        j++;
      }
      s[j] = '\0';
      if (std::strcmp(s, "@Begin") == 0)
        folder.Raise();
      else if (std::strcmp(s, "@End") == 0)
        folder.Lower(); // an unmatched closing never folds below the base
    } else if (style == JARNEL_LOUT_OPERATOR) {
      if (ch == '{')
        folder.Raise();
      else if (ch == '}')
        folder.Lower();
    }

    if (atEOL)
      folder.EndLine(foldCompact);
    folder.See(static_cast<unsigned char>(ch));
  }
  folder.Finish();
}

// The order must match the indexes 0 to 2 that the colouriser reads; the null ends the list.
const char *const loutWordListDesc[] = {"Predefined identifiers", "Predefined delimiters", "Predefined keywords",
                                        nullptr};

} // namespace

LexerModule lmLout(40, ColouriseLoutDoc, "lout", FoldLoutDoc, loutWordListDesc, 5);
