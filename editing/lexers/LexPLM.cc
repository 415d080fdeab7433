// PL/M source: comments, strings, numbers, identifiers and keywords,
// operators and compiler control lines; "DO"/"PROCEDURE" ... "END" fold.
#include <cctype>
#include <cstring>

#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

bool IsAsciiDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool IsAsciiLetter(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// The text from start to end inclusive, lower-cased, at most 1023 bytes.
void GetRange(unsigned int start, unsigned int end, Accessor &styler, char *s, unsigned int len) {
  unsigned int i = 0;
  while (start + i <= end && i < len - 1) {
    s[i] =
        static_cast<char>(std::tolower(static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(start + i)))));
    i++;
  }
  s[i] = '\0';
}

void ColourisePlmDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);
  int state = initStyle;

  styler.StartAt(startPos);
  styler.StartSegment(startPos);

  for (unsigned int i = startPos; i < endPos; i++) {
    const int ch = static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(i)));
    const int chNext = static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(i) + 1));

    if (state == JARNEL_PLM_DEFAULT) {
      if (ch == '/' && chNext == '*') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_PLM_COMMENT;
        // The "*" opens the comment and cannot close it: "/*/" is open.
        if (i + 1 < endPos)
          i++;
      } else if (ch == '\'') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_PLM_STRING;
      } else if (IsAsciiDigit(ch)) {
        styler.ColourTo(i - 1, state);
        state = JARNEL_PLM_NUMBER;
      } else if (IsAsciiLetter(ch)) {
        styler.ColourTo(i - 1, state);
        state = JARNEL_PLM_IDENTIFIER;
      } else if (ch > 0 && std::strchr("+-*/=<>:", ch)) {
        styler.ColourTo(i - 1, state);
        state = JARNEL_PLM_OPERATOR;
      } else if (ch == '$') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_PLM_CONTROL;
      }
    } else if (state == JARNEL_PLM_COMMENT) {
      if (ch == '*' && chNext == '/') {
        i++;
        styler.ColourTo(i, state);
        state = JARNEL_PLM_DEFAULT;
      }
    } else if (state == JARNEL_PLM_STRING) {
      if (ch == '\'') {
        if (chNext == '\'') {
          i++;
        } else {
          styler.ColourTo(i, state);
          state = JARNEL_PLM_DEFAULT;
        }
      }
    } else if (state == JARNEL_PLM_NUMBER) {
      if (!IsAsciiDigit(ch) && !IsAsciiLetter(ch) && ch != '$') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_PLM_DEFAULT;
        i--; // examined again in the default state
      }
    } else if (state == JARNEL_PLM_IDENTIFIER) {
      if (!IsAsciiDigit(ch) && !IsAsciiLetter(ch) && ch != '$') {
        char word[1024];
        GetRange(styler.GetStartSegment(), i - 1, styler, word, sizeof(word));
        styler.ColourTo(i - 1, keywords.InList(word) ? JARNEL_PLM_KEYWORD : JARNEL_PLM_IDENTIFIER);
        state = JARNEL_PLM_DEFAULT;
        i--;
      }
    } else if (state == JARNEL_PLM_OPERATOR) {
      if (ch != '=' && ch != '>') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_PLM_DEFAULT;
        i--;
      }
    } else if (state == JARNEL_PLM_CONTROL) {
      if (ch == '\r' || ch == '\n') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_PLM_DEFAULT;
      }
    }
  }
  if (state == JARNEL_PLM_IDENTIFIER && endPos > startPos) {
    // A word that reaches the end of the range is looked up too.
    char word[1024];
    GetRange(styler.GetStartSegment(), endPos - 1, styler, word, sizeof(word));
    state = keywords.InList(word) ? JARNEL_PLM_KEYWORD : JARNEL_PLM_IDENTIFIER;
  }
  styler.ColourTo(endPos - 1, state);
  styler.Flush();
}

void FoldPlmDoc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  const bool foldComment = styler.GetPropertyInt("fold.comment") != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);
  LineFolder folder(styler, startPos);
  int styleNext = styler.StyleAt(static_cast<int>(startPos));
  int style = initStyle;
  unsigned int startKeyword = 0;

  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = styler.SafeGetCharAt(static_cast<int>(i));
    const char chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int stylePrev = style;
    style = styleNext;
    styleNext = styler.StyleAt(static_cast<int>(i) + 1);
    const bool atEOL = AtFoldLineEnd(ch, chNext);

    if (stylePrev != JARNEL_PLM_KEYWORD && style == JARNEL_PLM_KEYWORD)
      startKeyword = i;
    if (style == JARNEL_PLM_KEYWORD && styleNext != JARNEL_PLM_KEYWORD) {
      char word[1024];
      GetRange(startKeyword, i, styler, word, sizeof(word));
      if (std::strcmp(word, "procedure") == 0 || std::strcmp(word, "do") == 0)
        folder.Raise();
      else if (std::strcmp(word, "end") == 0)
        folder.Lower(); // an unmatched "end" never folds below the base
    }
    if (foldComment) {
      if (stylePrev != JARNEL_PLM_COMMENT && style == JARNEL_PLM_COMMENT)
        folder.Raise();
      else if (stylePrev == JARNEL_PLM_COMMENT && style != JARNEL_PLM_COMMENT)
        folder.Lower();
    }
    if (atEOL)
      folder.EndLine(foldCompact);
    folder.See(static_cast<unsigned char>(ch));
  }
  folder.Finish();
}

const char *const plmWordListDesc[] = {"Keywords", nullptr};

} // namespace

LexerModule lmPLM(82, ColourisePlmDoc, "PL/M", FoldPlmDoc, plmWordListDesc, 5);
