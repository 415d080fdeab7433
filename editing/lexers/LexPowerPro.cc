// PowerPro scripts: block and line comments, numbers, three kinds of
// string, ";;+" line continuations, operators, function and label names and
// words of four lists.  The folder works from the first word of each
// logical line; a line's level word keeps the level after it in its high
// 16 bits.
#include <cctype>
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineRestart.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

bool IsBlank(int ch) {
  return ch == ' ' || (ch >= 0x09 && ch <= 0x0d);
}
bool IsDigit(int ch) {
  return ch >= '0' && ch <= '9';
}

// Whether the nine characters before pos read "function " with nothing but
// blanks before them on the line.
bool IsFunction(Accessor &styler, unsigned int pos) {
  if (pos < 9)
    return false;
  static const char word[] = "function ";
  for (int i = 0; i < 9; i++) {
    if (styler.SafeGetCharAt(static_cast<int>(pos) - 9 + i) != word[i])
      return false;
  }
  for (int back = 1; back <= 16; back++) {
    const int p = static_cast<int>(pos) - 9 - back;
    if (p < 0)
      return true;
    const int ch = static_cast<unsigned char>(styler.SafeGetCharAt(p));
    if (ch == 0 || ch >= 0x80 || ch == '\n' || ch == '\f' || ch == '\r')
      return true;
    if (ch != ' ' && ch != '\t')
      return false;
  }
  return false;
}

void ColourisePowerProDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[],
                          Accessor &styler) {
  const CharacterSet setWordStart(CharacterSet::setAlpha, "_@", 0x80, true);
  const CharacterSet setWord(CharacterSet::setAlphaNum, "._", 0x80, true);
  const auto classify = [&](StyleContext &sc, const char *s) {
    for (int list = 0; list < 4; list++) {
      if (keywordlists[list]->InList(s)) {
        sc.ChangeState(JARNEL_POWERPRO_WORD + list);
        return;
      }
    }
  };

  // A line continued from the one before is styled with it: resume at the
  // first of continued lines.
  BackUpOverContinuations(styler, startPos, length, initStyle);
  StyleContext sc(startPos, length, initStyle & 31, styler);
  bool onlySpaces = true; // only spaces and tabs so far on the line
  for (; sc.More(); sc.Forward()) {
    switch (sc.state) {
    case JARNEL_POWERPRO_COMMENTBLOCK:
      if (sc.Match('*', '/')) {
        sc.Forward();
        sc.ForwardSetState(JARNEL_POWERPRO_DEFAULT);
      }
      break;
    case JARNEL_POWERPRO_COMMENTLINE:
    case JARNEL_POWERPRO_STRINGEOL:
      if (sc.atLineStart)
        sc.SetState(JARNEL_POWERPRO_DEFAULT);
      break;
    case JARNEL_POWERPRO_NUMBER:
      if (!IsDigit(sc.ch))
        sc.SetState(JARNEL_POWERPRO_DEFAULT);
      break;
    case JARNEL_POWERPRO_DOUBLEQUOTEDSTRING:
    case JARNEL_POWERPRO_SINGLEQUOTEDSTRING: {
      const int quote = sc.state == JARNEL_POWERPRO_DOUBLEQUOTEDSTRING ? '"' : '\'';
      if (sc.atLineEnd) {
        // Left open: the string, from its quote, lasts to the line end.
        sc.ReplaceState(JARNEL_POWERPRO_STRINGEOL);
      } else if (sc.ch == '\\') {
        if (sc.chNext == '"' || sc.chNext == '\'' || sc.chNext == '\\')
          sc.Forward();
      } else if (sc.ch == quote) {
        sc.ForwardSetState(JARNEL_POWERPRO_DEFAULT);
      }
      break;
    }
    case JARNEL_POWERPRO_LINECONTINUE:
      if (sc.atLineStart || sc.Match('/', '*') || sc.Match('/', '/'))
        sc.SetState(JARNEL_POWERPRO_DEFAULT);
      break;
    case JARNEL_POWERPRO_OPERATOR:
      sc.SetState(JARNEL_POWERPRO_DEFAULT);
      break;
    case JARNEL_POWERPRO_IDENTIFIER:
      if (sc.ch != 0 && !setWord.Contains(sc.ch)) {
        char s[1000];
        sc.GetCurrentLowered(s, sizeof(s));
        classify(sc, s);
        sc.SetState(JARNEL_POWERPRO_DEFAULT);
      }
      break;
    case JARNEL_POWERPRO_VERBATIM:
    case JARNEL_POWERPRO_ALTQUOTE: {
      const int quote = sc.state == JARNEL_POWERPRO_VERBATIM ? '"' : '#';
      if (sc.ch == quote) {
        if (sc.chNext == quote)
          sc.Forward(); // a doubled quote stays inside
        else
          sc.ForwardSetState(JARNEL_POWERPRO_DEFAULT);
      }
      break;
    }
    case JARNEL_POWERPRO_FUNCTION:
      if (IsBlank(sc.ch) || sc.ch == '(')
        sc.SetState(JARNEL_POWERPRO_DEFAULT);
      break;
    default:
      break;
    }

    if (sc.state == JARNEL_POWERPRO_DEFAULT) {
      if (sc.Match('?', '"')) {
        sc.SetState(JARNEL_POWERPRO_VERBATIM);
        sc.Forward();
      } else if (IsDigit(sc.ch) || (sc.ch == '.' && IsDigit(sc.chNext))) {
        sc.SetState(JARNEL_POWERPRO_NUMBER);
      } else if (sc.Match('?', '#')) {
        sc.SetState(JARNEL_POWERPRO_ALTQUOTE);
        sc.Forward();
      } else if (IsFunction(styler, sc.currentPos)) {
        sc.SetState(JARNEL_POWERPRO_FUNCTION);
      } else if (sc.ch == '@' && onlySpaces) {
        sc.SetState(JARNEL_POWERPRO_FUNCTION);
      } else if (setWordStart.Contains(sc.ch) || sc.ch == '?') {
        sc.SetState(JARNEL_POWERPRO_IDENTIFIER);
      } else if (sc.Match(";;+")) {
        sc.SetState(JARNEL_POWERPRO_LINECONTINUE);
      } else if (sc.Match('/', '*')) {
        sc.SetState(JARNEL_POWERPRO_COMMENTBLOCK);
        sc.Forward();
      } else if (sc.Match('/', '/')) {
        sc.SetState(JARNEL_POWERPRO_COMMENTLINE);
      } else if (onlySpaces && sc.ch == ';') {
        sc.SetState(JARNEL_POWERPRO_COMMENTLINE);
      } else if (sc.Match(';', ';')) {
        sc.SetState(JARNEL_POWERPRO_COMMENTLINE);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_POWERPRO_DOUBLEQUOTEDSTRING);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_POWERPRO_SINGLEQUOTEDSTRING);
      } else if (isoperator(sc.ch)) {
        sc.SetState(JARNEL_POWERPRO_OPERATOR);
      }
    }

    if (sc.atLineEnd)
      onlySpaces = true;
    else if (sc.ch != ' ' && sc.ch != '\t')
      onlySpaces = false;
  }

  // An identifier that reaches the end of the range is a word all the same:
  // the text of its own run, whatever came before it in the run before.
  if (sc.state == JARNEL_POWERPRO_IDENTIFIER) {
    char word[100];
    sc.GetCurrentLowered(word, sizeof(word));
    classify(sc, word);
  }
  sc.Complete();
}

// Whether the line ends with ";;+" (blanks aside), continuing on the next.
bool IsContinuationLine(int line, Accessor &styler) {
  const int startPos = styler.LineStart(line);
  if (styler.StyleAt(startPos) == JARNEL_POWERPRO_COMMENTBLOCK)
    return false;
  for (int pos = styler.LineStart(line + 1) - 2; pos > startPos; pos--) {
    const char ch = styler.SafeGetCharAt(pos);
    const char chPrev = styler.SafeGetCharAt(pos - 1);
    const char chPrevPrev = styler.SafeGetCharAt(pos - 2);
    if (ch > 0 && chPrev > 0 && chPrevPrev > 0 && !IsBlank(ch) && !IsBlank(chPrev) && !IsBlank(chPrevPrev))
      return chPrevPrev == ';' && chPrev == ';' && ch == '+';
  }
  return false;
}

// Whether a line continued with ";;+" goes on to this one, over lines with
// nothing to see, as the folder sees it.
bool ContinuedFromBefore(int line, Accessor &styler) {
  for (int before = line - 1; before >= 0; before--) {
    if (IsContinuationLine(before, styler))
      return true;
    for (int pos = styler.LineStart(before); pos < styler.LineStart(before + 1); pos++) {
      const char c = styler.SafeGetCharAt(pos);
      if (c > 0 && !IsBlank(c))
        return false;
    }
  }
  return false;
}

// The style of the first non-blank character of the line.
int GetStyleFirstWord(int line, Accessor &styler) {
  int pos = styler.LineStart(line);
  const int lastPos = styler.LineStart(line + 1) - 1;
  while (pos < lastPos && IsBlank(static_cast<unsigned char>(styler.SafeGetCharAt(pos))))
    pos++;
  return styler.StyleAt(pos);
}

// The line state the folder keeps: whether a function or label line came
// before the end of the line, so that refolding from any line knows whether
// the next one is the document's first.
constexpr int functionSeenFlag = 0x100;

void FoldPowerProDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const CharacterSet setWordStart(CharacterSet::setAlpha, "_@", 0x80, true);
  const CharacterSet setWord(CharacterSet::setAlphaNum, "._", 0x80, true);
  const int foldComment = styler.GetPropertyInt("fold.comment");
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);
  const int lastLine = styler.LineFromPosition(styler.Length());

  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  // Start at the beginning of a logical line.
  while (lineCurrent > 0 && (IsContinuationLine(lineCurrent, styler) || ContinuedFromBefore(lineCurrent, styler)))
    lineCurrent--;
  startPos = static_cast<unsigned int>(styler.LineStart(lineCurrent));
  int styleCurrent = GetStyleFirstWord(lineCurrent, styler);
  int stylePrev = lineCurrent > 0 ? GetStyleFirstWord(lineCurrent - 1, styler) : 0;
  bool functionSeen = lineCurrent > 0 && (styler.GetLineState(lineCurrent - 1) & functionSeenFlag) != 0;

  int levelCurrent = GTK_JARNEL_FOLD_LEVEL_BASE;
  if (lineCurrent > 0)
    levelCurrent = styler.LevelAt(lineCurrent - 1) >> 16;
  if (levelCurrent < GTK_JARNEL_FOLD_LEVEL_BASE || levelCurrent >= GTK_JARNEL_FOLD_LEVEL_NUMBERMASK)
    levelCurrent = GTK_JARNEL_FOLD_LEVEL_BASE;
  int levelNext = levelCurrent;
  // Levels never go below the base, whatever closes more than opened.
  const auto lower = [](int &level) {
    if (level > GTK_JARNEL_FOLD_LEVEL_BASE)
      level--;
  };
  const auto raise = [](int &level) {
    if (level < GTK_JARNEL_FOLD_LEVEL_NUMBERMASK - 1)
      level++;
  };

  int visibleChars = 0;
  char firstWord[10] = "";
  int firstWordLen = 0;
  bool firstWordStarted = false;
  bool firstWordEnded = false;
  char doBuffer[3] = "";
  int doLen = 0;
  bool trailingDo = false;
  char lastNonBlank[4] = "   ";

  for (unsigned int i = startPos; i < endPos; i++) {
    const char c = styler.SafeGetCharAt(static_cast<int>(i));
    const char n = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int style = styler.StyleAt(static_cast<int>(i));
    const bool positive = c > 0;

    if (positive && setWord.Contains(c))
      visibleChars++;

    bool endsFirstWord = false;
    if (!firstWordStarted) {
      if (positive && (setWord.Contains(c) || setWordStart.Contains(c) || c == ';' || c == '/')) {
        firstWordStarted = true;
        firstWord[firstWordLen++] = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        firstWord[firstWordLen] = '\0';
      }
    } else if (!firstWordEnded && positive) {
      if (!setWord.Contains(c)) {
        firstWordEnded = true;
        endsFirstWord = true;
      } else if (firstWordLen < 9) {
        firstWord[firstWordLen++] = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        firstWord[firstWordLen] = '\0';
      }
    }

    if (style != JARNEL_POWERPRO_COMMENTLINE) {
      if (positive && setWord.Contains(c))
        trailingDo = false;
      if ((firstWordEnded || endsFirstWord) && std::strcmp(firstWord, "if") == 0 && positive) {
        if (doLen < 2) {
          doBuffer[doLen++] = c;
        } else {
          doBuffer[0] = doBuffer[1];
          doBuffer[1] = c;
          if (doBuffer[0] == 'd' && doBuffer[1] == 'o')
            trailingDo = true;
        }
      }
    }

    if ((c == '\r' && n != '\n') || c == '\n') {
      const bool continued = std::strcmp(lastNonBlank, ";;+") == 0;
      if (firstWordLen > 0 && !continued && (styleCurrent != JARNEL_POWERPRO_COMMENTBLOCK || foldComment == 2)) {
        if (std::strcmp(firstWord, "if") == 0 && trailingDo) {
          raise(levelNext);
        } else if (std::strcmp(firstWord, "for") == 0) {
          raise(levelNext);
        } else if (std::strcmp(firstWord, "function") == 0 || firstWord[0] == '@') {
          // Each function ends where the next one begins.
          if (!functionSeen)
            raise(levelNext);
          else
            lower(levelCurrent);
          functionSeen = true;
        } else if (std::strcmp(firstWord, "endif") == 0 || std::strcmp(firstWord, "endfor") == 0) {
          lower(levelCurrent);
          lower(levelNext);
        } else if (std::strcmp(firstWord, "else") == 0 || std::strcmp(firstWord, "elseif") == 0) {
          lower(levelCurrent);
        }
      }

      const int styleNext = GetStyleFirstWord(lineCurrent + 1, styler);
      if (foldComment && styleCurrent == JARNEL_POWERPRO_COMMENTBLOCK) {
        if (stylePrev != JARNEL_POWERPRO_COMMENTBLOCK && styleNext == JARNEL_POWERPRO_COMMENTBLOCK) {
          raise(levelNext);
        } else if (stylePrev == JARNEL_POWERPRO_COMMENTBLOCK && styleNext != JARNEL_POWERPRO_COMMENTBLOCK) {
          lower(levelCurrent);
          lower(levelNext);
        }
      }

      int lev = levelCurrent | levelNext << 16;
      if (visibleChars == 0)
        lev |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
      if (levelCurrent < levelNext)
        lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
      if (lev != styler.LevelAt(lineCurrent))
        styler.SetLevel(lineCurrent, lev);
      styler.SetLineState(lineCurrent, functionSeen ? functionSeenFlag : 0);

      lineCurrent++;
      stylePrev = styleCurrent;
      styleCurrent = styleNext;
      levelCurrent = levelNext;
      visibleChars = 0;
      if (!continued) {
        firstWord[0] = '\0';
        firstWordLen = 0;
        firstWordStarted = false;
        firstWordEnded = false;
        doLen = 0;
        trailingDo = false;
      }
    }

    if (positive && !IsBlank(static_cast<unsigned char>(c))) {
      lastNonBlank[0] = lastNonBlank[1];
      lastNonBlank[1] = lastNonBlank[2];
      lastNonBlank[2] = c;
    }
  }

  // The line after the document's last line end holds no fold.
  if (lineCurrent >= lastLine)
    styler.SetLevel(lineCurrent, GTK_JARNEL_FOLD_LEVEL_BASE | GTK_JARNEL_FOLD_LEVEL_WHITEFLAG);
}

const char *const powerProWordLists[] = {"Keyword list 1", "Keyword list 2", "Keyword list 3", "Keyword list 4",
                                         nullptr};

} // namespace

LexerModule lmPowerPro(95, ColourisePowerProDoc, "powerpro", FoldPowerProDoc, powerProWordLists, 5);
