// CMake scripts: comments, three kinds of quoted strings with variable
// references, block keywords, commands, parameters, variables and numbers;
// folding on the first word of each line.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "LineRestart.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

bool IsCmakeLetter(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

bool IsCmakeChar(int ch) {
  return ch == '.' || ch == '_' || (ch >= '0' && ch <= '9') || IsCmakeLetter(ch);
}

bool IsStringState(int state) {
  return state == JARNEL_CMAKE_STRINGDQ || state == JARNEL_CMAKE_STRINGLQ || state == JARNEL_CMAKE_STRINGRQ;
}

int StringStateFor(int ch) {
  return ch == '"' ? JARNEL_CMAKE_STRINGDQ : ch == '`' ? JARNEL_CMAKE_STRINGLQ : JARNEL_CMAKE_STRINGRQ;
}

int ClassifyWordCmake(unsigned int start, unsigned int end, WordList *keywordLists[], Accessor &styler) {
  if (end < start)
    return JARNEL_CMAKE_DEFAULT;
  char word[100] = {0};
  char lowercaseWord[100] = {0};
  const unsigned int len = (end - start + 1) < 99 ? end - start + 1 : 99;
  for (unsigned int i = 0; i < len; i++) {
    word[i] = styler.SafeGetCharAt(static_cast<int>(start + i));
    lowercaseWord[i] = (word[i] >= 'A' && word[i] <= 'Z') ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
  }
  if (CompareCaseInsensitive(word, "MACRO") == 0 || CompareCaseInsensitive(word, "ENDMACRO") == 0)
    return JARNEL_CMAKE_MACRODEF;
  if (CompareCaseInsensitive(word, "IF") == 0 || CompareCaseInsensitive(word, "ENDIF") == 0 ||
      CompareCaseInsensitive(word, "ELSEIF") == 0 || CompareCaseInsensitive(word, "ELSE") == 0)
    return JARNEL_CMAKE_IFDEFINEDEF;
  if (CompareCaseInsensitive(word, "WHILE") == 0 || CompareCaseInsensitive(word, "ENDWHILE") == 0)
    return JARNEL_CMAKE_WHILEDEF;
  if (CompareCaseInsensitive(word, "FOREACH") == 0 || CompareCaseInsensitive(word, "ENDFOREACH") == 0)
    return JARNEL_CMAKE_FOREACHDEF;
  if (keywordLists[0]->InList(lowercaseWord))
    return JARNEL_CMAKE_COMMANDS;
  if (keywordLists[1]->InList(word))
    return JARNEL_CMAKE_PARAMETERS;
  if (keywordLists[2]->InList(word))
    return JARNEL_CMAKE_USERDEFINED;
  const size_t wordLen = std::strlen(word);
  if (wordLen > 3 && word[1] == '{' && word[wordLen - 1] == '}')
    return JARNEL_CMAKE_VARIABLE;
  bool allDigits = wordLen > 0;
  for (size_t i = 0; i < wordLen; i++) {
    if (word[i] < '0' || word[i] > '9') {
      allDigits = false;
      break;
    }
  }
  return allDigits ? JARNEL_CMAKE_NUMBER : JARNEL_CMAKE_DEFAULT;
}

// The state after a "#" at i: a comment, or, for a "#" alone at the line
// end, the whole comment coloured and the default state.
int CommentAt(unsigned int i, char cNextChar, Accessor &styler) {
  if (cNextChar != '\n' && cNextChar != '\r')
    return JARNEL_CMAKE_COMMENT;
  styler.ColourTo(i, JARNEL_CMAKE_COMMENT);
  return JARNEL_CMAKE_DEFAULT;
}

void ColouriseCmakeDoc(unsigned int startPos, int length, int initStyle, WordList *keywordLists[], Accessor &styler) {
  // A comment goes on over a backslash at the line end, and the line ends of
  // comments and strings are coloured as such whether they go on or not:
  // resume at the first of continued lines, where a comment before has
  // ended, and before any string, until neither moves the start.
  for (unsigned int before = startPos + 1; before != startPos;) {
    before = startPos;
    BackUpOverContinuations(styler, startPos, length, initStyle);
    BackUpToResumableLine(styler, startPos, length, initStyle, [](int style, int) { return !IsStringState(style); });
  }
  const unsigned int nLengthDoc = startPos + length;
  styler.StartAt(startPos);
  int state = startPos > 0 ? static_cast<int>(styler.StyleAt(startPos - 1)) : static_cast<int>(JARNEL_CMAKE_DEFAULT);
  if (state == JARNEL_CMAKE_COMMENT)
    state = JARNEL_CMAKE_DEFAULT;
  styler.StartSegment(startPos);

  bool bVarInString = false;        // a "$name" reference is open
  bool bClassicVarInString = false; // a "${name}" reference is open

  for (unsigned int i = startPos; i < nLengthDoc; i++) {
    const char cCurrChar = styler.SafeGetCharAt(static_cast<int>(i));
    const char cNextChar = styler.SafeGetCharAt(static_cast<int>(i) + 1);

    switch (state) {
    case JARNEL_CMAKE_DEFAULT:
      if (cCurrChar == '#') {
        styler.ColourTo(i - 1, state);
        state = CommentAt(i, cNextChar, styler);
      } else if (cCurrChar == '"' || cCurrChar == '`' || cCurrChar == '\'') {
        styler.ColourTo(i - 1, state);
        state = StringStateFor(cCurrChar);
        bVarInString = false;
        bClassicVarInString = false;
      } else if (cCurrChar == '$' || IsCmakeChar(static_cast<unsigned char>(cCurrChar))) {
        styler.ColourTo(i - 1, state);
        state = JARNEL_CMAKE_VARIABLE;
        // A digit standing alone is a number.
        if (IsADigit(static_cast<unsigned char>(cCurrChar)) &&
            (cNextChar == '\t' || cNextChar == '\n' || cNextChar == '\r' || cNextChar == ' '))
          styler.ColourTo(i, JARNEL_CMAKE_NUMBER);
      }
      break;
    case JARNEL_CMAKE_COMMENT:
      if (cNextChar == '\n' || cNextChar == '\r') {
        if (cCurrChar == '\\') {
          // A backslash at the line end: the comment goes on.
          styler.ColourTo(i - 2, state);
          styler.ColourTo(i, JARNEL_CMAKE_DEFAULT);
        } else {
          styler.ColourTo(i, state);
          state = JARNEL_CMAKE_DEFAULT;
        }
      }
      break;
    case JARNEL_CMAKE_STRINGDQ:
    case JARNEL_CMAKE_STRINGLQ:
    case JARNEL_CMAKE_STRINGRQ: {
      const char quote = state == JARNEL_CMAKE_STRINGDQ ? '"' : state == JARNEL_CMAKE_STRINGLQ ? '`' : '\'';
      // "$\" before a character takes it literally.
      const bool literal = i >= 2 && styler.SafeGetCharAt(static_cast<int>(i) - 1) == '\\' &&
                           styler.SafeGetCharAt(static_cast<int>(i) - 2) == '$';
      if (literal)
        break;
      if (cCurrChar == quote) {
        styler.ColourTo(i, state);
        state = JARNEL_CMAKE_DEFAULT;
      } else if (cNextChar == '\r' || cNextChar == '\n') {
        // A backslash before the line end, blanks allowed, continues it.
        const int lineStart = styler.LineStart(styler.LineFromPosition(static_cast<int>(i)));
        int nBack = static_cast<int>(i);
        char c = styler.SafeGetCharAt(nBack);
        while (nBack > lineStart && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
          nBack--;
          c = styler.SafeGetCharAt(nBack);
        }
        if (c == '\\') {
          styler.ColourTo(i + 1, state);
        } else {
          styler.ColourTo(i, state);
          state = JARNEL_CMAKE_DEFAULT;
        }
      }
      break;
    }
    case JARNEL_CMAKE_VARIABLE:
      if (cCurrChar == '$') {
        state = JARNEL_CMAKE_DEFAULT;
      } else if (cCurrChar == '\\' && (cNextChar == 'n' || cNextChar == 'r' || cNextChar == 't')) {
        state = JARNEL_CMAKE_DEFAULT;
      } else if ((IsCmakeChar(static_cast<unsigned char>(cCurrChar)) &&
                  !IsCmakeChar(static_cast<unsigned char>(cNextChar)) && cNextChar != '}') ||
                 cCurrChar == '}') {
        styler.ColourTo(i, ClassifyWordCmake(styler.GetStartSegment(), i, keywordLists, styler));
        state = JARNEL_CMAKE_DEFAULT;
      } else if ((IsCmakeChar(static_cast<unsigned char>(cCurrChar)) &&
                  (IsCmakeChar(static_cast<unsigned char>(cNextChar)) || cNextChar == '}')) ||
                 cCurrChar == '{') {
        // the word goes on
      } else {
        if (i > styler.GetStartSegment() &&
            ClassifyWordCmake(styler.GetStartSegment(), i - 1, keywordLists, styler) == JARNEL_CMAKE_NUMBER)
          styler.ColourTo(i - 1, JARNEL_CMAKE_NUMBER);
        state = JARNEL_CMAKE_DEFAULT;
        if (cCurrChar == '"' || cCurrChar == '`' || cCurrChar == '\'') {
          styler.ColourTo(i - 1, JARNEL_CMAKE_DEFAULT);
          state = StringStateFor(cCurrChar);
          bVarInString = false;
          bClassicVarInString = false;
        } else if (cCurrChar == '#') {
          styler.ColourTo(i - 1, JARNEL_CMAKE_DEFAULT);
          state = CommentAt(i, cNextChar, styler);
        }
      }
      break;
    }

    if (IsStringState(state)) {
      bool bIgnoreNextDollarSign = false;
      if (bVarInString && cCurrChar == '$') {
        bVarInString = false;
        bIgnoreNextDollarSign = true;
      } else if (bVarInString && cCurrChar == '\\' &&
                 (cNextChar == 'n' || cNextChar == 'r' || cNextChar == 't' || cNextChar == '"' || cNextChar == '`' ||
                  cNextChar == '\'')) {
        styler.ColourTo(i + 1, JARNEL_CMAKE_STRINGVAR);
        bVarInString = false;
      } else if (bVarInString && !IsCmakeChar(static_cast<unsigned char>(cNextChar))) {
        if (ClassifyWordCmake(styler.GetStartSegment(), i, keywordLists, styler) == JARNEL_CMAKE_VARIABLE)
          styler.ColourTo(i, JARNEL_CMAKE_STRINGVAR);
        bVarInString = false;
      } else if (bClassicVarInString && cNextChar == '}') {
        styler.ColourTo(i + 1, JARNEL_CMAKE_STRINGVAR);
        bClassicVarInString = false;
      }

      if (!bIgnoreNextDollarSign && cCurrChar == '$' && cNextChar == '{') {
        styler.ColourTo(i - 1, state);
        bClassicVarInString = true;
      } else if (!bIgnoreNextDollarSign && cCurrChar == '$') {
        styler.ColourTo(i - 1, state);
        bVarInString = true;
      }
    }
  }
  styler.ColourTo(nLengthDoc - 1, state);
}

// Whether the line after the one holding i begins, after blanks, with ELSE.
bool CmakeNextLineHasElse(unsigned int i, unsigned int end, Accessor &styler) {
  int nNextLine = -1;
  for (unsigned int j = i; j < end; j++) {
    const char ch = styler.SafeGetCharAt(static_cast<int>(j));
    if (ch == '\n' || (ch == '\r' && styler.SafeGetCharAt(static_cast<int>(j) + 1) != '\n')) {
      nNextLine = static_cast<int>(j) + 1;
      break;
    }
  }
  if (nNextLine == -1)
    return false;
  for (unsigned int firstChar = static_cast<unsigned int>(nNextLine); firstChar < end; firstChar++) {
    const char cNext = styler.SafeGetCharAt(static_cast<int>(firstChar));
    if (cNext == ' ' || cNext == '\t')
      continue;
    return styler.Match(static_cast<int>(firstChar), "ELSE") || styler.Match(static_cast<int>(firstChar), "else");
  }
  return false;
}

int CalculateFoldCmake(unsigned int start, unsigned int end, int foldlevel, Accessor &styler, bool bElse) {
  // A first word longer than 21 characters changes nothing.
  if (end - start > 20)
    return foldlevel;
  char s[20];
  unsigned int k = 0;
  for (; k < end - start + 1 && k < 19; k++)
    s[k] = styler.SafeGetCharAt(static_cast<int>(start + k));
  s[k] = '\0';
  int newFoldlevel = foldlevel;
  if (CompareCaseInsensitive(s, "IF") == 0 || CompareCaseInsensitive(s, "WHILE") == 0 ||
      CompareCaseInsensitive(s, "MACRO") == 0 || CompareCaseInsensitive(s, "FOREACH") == 0 ||
      CompareCaseInsensitive(s, "ELSEIF") == 0)
    newFoldlevel++;
  else if (CompareCaseInsensitive(s, "ENDIF") == 0 || CompareCaseInsensitive(s, "ENDWHILE") == 0 ||
           CompareCaseInsensitive(s, "ENDMACRO") == 0 || CompareCaseInsensitive(s, "ENDFOREACH") == 0)
    newFoldlevel--;
  else if (bElse && CompareCaseInsensitive(s, "ELSE") == 0)
    newFoldlevel++;
  return newFoldlevel;
}

// Each line's level word keeps the level of the following line in its high
// half, so folding can resume from any line start.
void FoldCmakeDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  if (styler.GetPropertyInt("fold") == 0)
    return;
  const bool foldAtElse = styler.GetPropertyInt("fold.at.else", 0) == 1;
  const unsigned int endPos = startPos + length;
  const unsigned int safeStartPos =
      static_cast<unsigned int>(styler.LineStart(styler.LineFromPosition(static_cast<int>(startPos))));
  bool bArg1 = true; // still looking at the line's first word
  int nWordStart = -1;
  SplitLineFolder folder(styler, safeStartPos);

  for (unsigned int i = safeStartPos; i < endPos; i++) {
    const char chCurr = styler.SafeGetCharAt(static_cast<int>(i));
    if (bArg1) {
      if (nWordStart == -1 && IsCmakeLetter(static_cast<unsigned char>(chCurr))) {
        nWordStart = static_cast<int>(i);
      } else if (!IsCmakeLetter(static_cast<unsigned char>(chCurr)) && nWordStart > -1) {
        const int newLevel =
            CalculateFoldCmake(static_cast<unsigned int>(nWordStart), i - 1, folder.levelNext, styler, foldAtElse);
        if (newLevel > folder.levelNext)
          folder.Raise();
        else if (newLevel < folder.levelNext || (foldAtElse && CmakeNextLineHasElse(i, endPos, styler)))
          folder.Lower();
        bArg1 = false;
      }
    }
    // A carriage return alone ends a line too.
    if (chCurr == '\n' || (chCurr == '\r' && styler.SafeGetCharAt(static_cast<int>(i) + 1) != '\n')) {
      if (bArg1 && foldAtElse && CmakeNextLineHasElse(i, endPos, styler))
        folder.Lower();
      folder.EndLine(false, false);
      bArg1 = true;
      nWordStart = -1;
    }
  }
  folder.EndLine(false, false);
}

const char *const cmakeWordListDesc[] = {"Commands", "Parameters", "UserDefined", nullptr};

} // namespace

LexerModule lmCmake(80, ColouriseCmakeDoc, "cmake", FoldCmakeDoc, cmakeWordListDesc);
