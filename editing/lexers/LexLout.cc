// Documents of a typesetting language: "#" comments, strings, numbers,
// at-sign symbols, punctuation symbols and line-leading keywords; folds at
// "@Begin" ... "@End" and at braces.
#include <cstring>

#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnelenums.h"

namespace {

enum {
  LOUT_DEFAULT = 0, LOUT_COMMENT = 1, LOUT_NUMBER = 2, LOUT_WORD = 3, LOUT_WORD2 = 4, LOUT_WORD3 = 5,
  LOUT_WORD4 = 6, LOUT_STRING = 7, LOUT_OPERATOR = 8, LOUT_IDENTIFIER = 9, LOUT_STRINGEOL = 10
};

bool IsAsciiDigit(int ch) { return ch >= '0' && ch <= '9'; }
bool IsSpaceChar(int ch) { return ch == ' ' || (ch >= 0x09 && ch <= 0x0d); }
bool IsAWordChar(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '@' || ch == '_';
}
bool IsAnOther(int ch) {
  return ch > 0 && ch < 0x80 && std::strchr("{}!$%&'()*+,-./:;<=>?[]^|~`", ch) != nullptr;
}

void ColouriseLoutDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[],
                      Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const WordList &keywords2 = *keywordlists[1];
  const WordList &keywords3 = *keywordlists[2];

  int visibleChars = 0;
  bool firstWordInLine = false;
  bool leadingAtSign = false;

  // A string left open ends with its line: the next line starts afresh.
  if (initStyle == LOUT_STRINGEOL)
    initStyle = LOUT_DEFAULT;

  StyleContext sc(startPos, length, initStyle, styler);

  for (; sc.More(); sc.Forward()) {
    if (sc.atLineStart && sc.state == LOUT_STRING)
      sc.SetState(LOUT_STRING);

    if (sc.state == LOUT_COMMENT) {
      if (sc.atLineEnd) {
        sc.SetState(LOUT_DEFAULT);
        visibleChars = 0;
      }
    } else if (sc.state == LOUT_NUMBER) {
      if (!IsAsciiDigit(sc.ch) && sc.ch != '.')
        sc.SetState(LOUT_DEFAULT);
    } else if (sc.state == LOUT_STRING) {
      if (sc.ch == '\\') {
        if (sc.chNext == '"' || sc.chNext == '\\')
          sc.Forward();
      } else if (sc.ch == '"') {
        sc.ForwardSetState(LOUT_DEFAULT);
      } else if (sc.atLineEnd) {
        sc.ChangeState(LOUT_STRINGEOL);
        sc.ForwardSetState(LOUT_DEFAULT);
        visibleChars = 0;
      }
    } else if (sc.state == LOUT_IDENTIFIER) {
      if (!IsAWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        if (leadingAtSign) {
          sc.ChangeState(keywords.InList(s) ? LOUT_WORD : LOUT_WORD4);
        } else if (firstWordInLine && keywords3.InList(s)) {
          sc.ChangeState(LOUT_WORD3);
        }
        sc.SetState(LOUT_DEFAULT);
      }
    } else if (sc.state == LOUT_OPERATOR) {
      if (!IsAnOther(sc.ch)) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        if (keywords2.InList(s))
          sc.ChangeState(LOUT_WORD2);
        sc.SetState(LOUT_DEFAULT);
      }
    }

    if (sc.state == LOUT_DEFAULT) {
      if (sc.ch == '#') {
        sc.SetState(LOUT_COMMENT);
      } else if (sc.ch == '"') {
        sc.SetState(LOUT_STRING);
      } else if (IsAsciiDigit(sc.ch) || (sc.ch == '.' && IsAsciiDigit(sc.chNext))) {
        sc.SetState(LOUT_NUMBER);
      } else if (IsAWordChar(sc.ch)) {
        firstWordInLine = visibleChars == 0;
        leadingAtSign = sc.ch == '@';
        sc.SetState(LOUT_IDENTIFIER);
      } else if (IsAnOther(sc.ch)) {
        sc.SetState(LOUT_OPERATOR);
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
  int visibleChars = 0;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  int levelPrev = styler.LevelAt(lineCurrent) & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  int levelCurrent = levelPrev;
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;

  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = styler.SafeGetCharAt(static_cast<int>(i));
    const char chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int style = styler.StyleAt(static_cast<int>(i));
    const bool atEOL = (ch == '\r' && chNext != '\n') || (ch == '\n');

    if (style == LOUT_WORD && ch == '@') {
      char s[10];
      unsigned int j = 0;
      while (j < 8 && IsAWordChar(static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(i + j))))) {
        s[j] = styler.SafeGetCharAt(static_cast<int>(i + j));
        j++;
      }
      s[j] = '\0';
      if (std::strcmp(s, "@Begin") == 0)
        levelCurrent++;
      else if (std::strcmp(s, "@End") == 0 && levelCurrent > GTK_JARNEL_FOLD_LEVEL_BASE)
        levelCurrent--; // an unmatched closing never folds below the base
    } else if (style == LOUT_OPERATOR) {
      if (ch == '{')
        levelCurrent++;
      else if (ch == '}' && levelCurrent > GTK_JARNEL_FOLD_LEVEL_BASE)
        levelCurrent--;
    }

    if (atEOL) {
      int lev = levelPrev;
      if (visibleChars == 0 && foldCompact)
        lev |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
      if (levelCurrent > levelPrev && visibleChars > 0)
        lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
      if (lev != styler.LevelAt(lineCurrent))
        styler.SetLevel(lineCurrent, lev);
      lineCurrent++;
      levelPrev = levelCurrent;
      visibleChars = 0;
    }
    if (!IsSpaceChar(static_cast<unsigned char>(ch)))
      visibleChars++;
  }
  const int flagsNext = styler.LevelAt(lineCurrent) & ~GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  styler.SetLevel(lineCurrent, levelPrev | flagsNext);
}

const char *const loutWordListDesc[] = {"Predefined identifiers", "Predefined delimiters", "Predefined keywords",
                                        nullptr};

} // namespace

LexerModule lmLout(40, ColouriseLoutDoc, "lout", FoldLoutDoc, loutWordListDesc, 5);
