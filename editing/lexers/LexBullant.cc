// Bullant source: "#" line comments, "@off" ... "@on" block comments,
// strings, characters, numbers, keywords and operators.  With "fold" on,
// the colouriser sets fold levels from block keywords as it styles.
#include <cctype>
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineRestart.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

bool IsAsciiAlnum(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}
bool IsAWordStart(int ch) {
  return IsAsciiAlnum(ch) || ch == '_';
}
bool IsAWordChar(int ch) {
  return IsAsciiAlnum(ch) || ch == '.' || ch == '_';
}

// Styles the word that ends before `end` and tells how it changes the level.
int ClassifyWord(unsigned int start, unsigned int end, const WordList &keywords, Accessor &styler) {
  char s[31];
  unsigned int i = 0;
  for (; i < end - start + 1 && i < 30; i++)
    s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(styler[static_cast<int>(start + i)])));
  s[i] = '\0';
  int levelChange = 0;
  int style = JARNEL_BULLANT_IDENTIFIER;
  if ((s[0] >= '0' && s[0] <= '9') || s[0] == '.') {
    style = JARNEL_BULLANT_NUMBER;
  } else if (keywords.InList(s)) {
    style = JARNEL_BULLANT_WORD;
    if (std::strcmp(s, "end") == 0) {
      levelChange = -1;
    } else {
      static const char *const openers[] = {"method", "case",        "class", "debug", "test", "if",
                                            "lock",   "transaction", "trap",  "until", "while"};
      for (const char *opener : openers) {
        if (std::strcmp(s, opener) == 0)
          levelChange = 1;
      }
    }
  }
  styler.ColourTo(end, style);
  return levelChange;
}

void ColouriseBullantDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  // A character literal runs on over a backslash at the line end: resume at
  // the first of the continued lines.
  BackUpOverContinuations(styler, startPos, length, initStyle);
  styler.StartAt(startPos);

  const bool fold = styler.GetPropertyInt("fold") != 0;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  // Each line's state keeps the level after it, so that styling can start
  // at any line whatever the stored levels of the lines being restyled.
  int levelPrev = lineCurrent > 0 ? styler.GetLineState(lineCurrent - 1) & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK : 0;
  if (levelPrev < GTK_JARNEL_FOLD_LEVEL_BASE)
    levelPrev = GTK_JARNEL_FOLD_LEVEL_BASE;
  int levelCurrent = levelPrev;

  int state = initStyle == JARNEL_BULLANT_STRINGEOL ? JARNEL_BULLANT_DEFAULT : initStyle;
  char chPrev = ' ';
  char chNext = styler[static_cast<int>(startPos)];
  const unsigned int lengthDoc = startPos + static_cast<unsigned int>(length);
  int visibleChars = 0;
  bool endFound = false;
  styler.StartSegment(startPos);

  for (unsigned int i = startPos; i < lengthDoc; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    // The character before the next one: an escaped character when a
    // backslash takes it along.
    char before = ch;

    if (!IsASpace(static_cast<unsigned char>(ch)))
      visibleChars++;

    if (styler.IsLeadByte(ch)) {
      chNext = styler.SafeGetCharAt(static_cast<int>(i) + 2);
      chPrev = ' ';
      i += 1;
      continue;
    }

    const int uch = static_cast<unsigned char>(ch);
    if (state == JARNEL_BULLANT_DEFAULT) {
      if (IsAWordStart(uch)) {
        styler.ColourTo(i - 1, state);
        state = JARNEL_BULLANT_IDENTIFIER;
      } else if (ch == '@' && chNext == 'o' && styler.SafeGetCharAt(static_cast<int>(i) + 2) == 'f' &&
                 styler.SafeGetCharAt(static_cast<int>(i) + 3) == 'f') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_BULLANT_COMMENT;
      } else if (ch == '#') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_BULLANT_COMMENTLINE;
      } else if (ch == '"') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_BULLANT_STRING;
      } else if (ch == '\'') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_BULLANT_CHARACTER;
      } else if (isoperator(uch)) {
        styler.ColourTo(i - 1, state);
        styler.ColourTo(i, JARNEL_BULLANT_OPERATOR);
      }
    } else if (state == JARNEL_BULLANT_IDENTIFIER) {
      if (!IsAWordChar(uch)) {
        const int levelChange = ClassifyWord(styler.GetStartSegment(), i - 1, keywords, styler);
        state = JARNEL_BULLANT_DEFAULT;
        chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
        if (ch == '#') {
          state = JARNEL_BULLANT_COMMENTLINE;
        } else if (ch == '"') {
          state = JARNEL_BULLANT_STRING;
        } else if (ch == '\'') {
          state = JARNEL_BULLANT_CHARACTER;
        } else if (isoperator(uch)) {
          styler.ColourTo(i, JARNEL_BULLANT_OPERATOR);
        }
        // Only keywords before an "end" on the same line count.
        if (!endFound) {
          levelCurrent += levelChange;
          if (levelCurrent < GTK_JARNEL_FOLD_LEVEL_BASE)
            levelCurrent = GTK_JARNEL_FOLD_LEVEL_BASE; // an unmatched "end" never folds below the base
          if (levelChange == -1)
            endFound = true;
        }
      }
    } else if (state == JARNEL_BULLANT_COMMENT) {
      if (ch == '@' && chNext == 'o' && styler.SafeGetCharAt(static_cast<int>(i) + 2) == 'n') {
        styler.ColourTo(i + 2, state);
        state = JARNEL_BULLANT_DEFAULT;
        i += 2;
        chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
        chPrev = 'n';
        continue;
      }
    } else if (state == JARNEL_BULLANT_COMMENTLINE) {
      if (ch == '\r' || ch == '\n') {
        endFound = false;
        styler.ColourTo(i - 1, state);
        state = JARNEL_BULLANT_DEFAULT;
      }
    } else if (state == JARNEL_BULLANT_STRING) {
      if (ch == '\\') {
        if (chNext == '"' || chNext == '\'' || chNext == '\\') {
          before = chNext;
          i++;
          chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
        }
      } else if (ch == '"') {
        styler.ColourTo(i, state);
        state = JARNEL_BULLANT_DEFAULT;
      } else if (chNext == '\r' || chNext == '\n' || ch == '\r' || ch == '\n') {
        // Open at the line end, also when the quote was the line's last
        // character: the string ends with its line.
        endFound = false;
        styler.ColourTo(i - 1, JARNEL_BULLANT_STRINGEOL);
        state = JARNEL_BULLANT_STRINGEOL;
      }
    } else if (state == JARNEL_BULLANT_CHARACTER) {
      if ((ch == '\r' || ch == '\n') && chPrev != '\\') {
        endFound = false;
        styler.ColourTo(i - 1, JARNEL_BULLANT_STRINGEOL);
        state = JARNEL_BULLANT_STRINGEOL;
      } else if (ch == '\\') {
        if (chNext == '"' || chNext == '\'' || chNext == '\\') {
          before = chNext;
          i++;
          chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
        }
      } else if (ch == '\'') {
        styler.ColourTo(i, state);
        state = JARNEL_BULLANT_DEFAULT;
      }
    }
    // After the state, so that a word ended by the line end counts on its line.
    if ((ch == '\r' && styler.SafeGetCharAt(static_cast<int>(i) + 1) != '\n') || ch == '\n') {
      if (state == JARNEL_BULLANT_STRINGEOL) {
        styler.ColourTo(i, state);
        state = JARNEL_BULLANT_DEFAULT;
      } else if (state == JARNEL_BULLANT_CHARACTER) {
        // Continued over the line end: styled a line at a time, so that an
        // open end on a later line restyles only that line.
        styler.ColourTo(i, state);
      }
      if (fold) {
        int lev = levelPrev;
        if (visibleChars == 0)
          lev |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
        if (levelCurrent > levelPrev && visibleChars > 0)
          lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
        styler.SetLevel(lineCurrent, lev);
        styler.SetLineState(lineCurrent, levelCurrent);
        lineCurrent++;
        levelPrev = levelCurrent;
      }
      visibleChars = 0;
      endFound = false;
    }
    chPrev = before;
  }
  if (lengthDoc > startPos)
    styler.ColourTo(lengthDoc - 1, state);

  if (fold) {
    const int flagsNext = styler.LevelAt(lineCurrent) & ~GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
    styler.SetLevel(lineCurrent, levelPrev | flagsNext);
  }
  styler.Flush();
}

const char *const bullantWordListDesc[] = {"Keywords", nullptr};

} // namespace

LexerModule lmBullant(27, ColouriseBullantDoc, "bullant", nullptr, bullantWordListDesc, 5);
