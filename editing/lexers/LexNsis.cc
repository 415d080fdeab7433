// NSIS installer scripts: ";" and "#" comments, comment boxes, three kinds
// of strings with variables inside them, numbers, block keywords (sections,
// functions, macros, conditional compilation) and four keyword lists.
// Folds block keywords that start a line.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

bool isNsisNumber(char ch) {
  return ch >= '0' && ch <= '9';
}

bool isNsisChar(char ch) {
  return ch == '.' || ch == '_' || isNsisNumber(ch) || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

bool isNsisLetter(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

bool IsStringState(int state) {
  return state == JARNEL_NSIS_STRINGDQ || state == JARNEL_NSIS_STRINGLQ || state == JARNEL_NSIS_STRINGRQ;
}

bool NsisEquals(const char *s, const char *word, bool ignoreCase) {
  return ignoreCase ? CompareCaseInsensitive(s, word) == 0 : std::strcmp(s, word) == 0;
}

bool NsisNextLineHasElse(unsigned int start, unsigned int end, Accessor &styler) {
  unsigned int pos = start;
  while (
      pos < end && styler.SafeGetCharAt(static_cast<int>(pos)) != '\n' &&
      !(styler.SafeGetCharAt(static_cast<int>(pos)) == '\r' && styler.SafeGetCharAt(static_cast<int>(pos) + 1) != '\n'))
    pos++;
  if (pos >= end)
    return false;
  pos++;
  while (pos < end &&
         (styler.SafeGetCharAt(static_cast<int>(pos)) == ' ' || styler.SafeGetCharAt(static_cast<int>(pos)) == '\t'))
    pos++;
  return pos + 5 <= end && styler.Match(static_cast<int>(pos), "!else");
}

int calculateFoldNsis(unsigned int start, unsigned int end, int foldlevel, Accessor &styler, bool bElse,
                      bool foldUtilityCmd) {
  const int style = styler.StyleAt(static_cast<int>(end));
  if (end - start > 20)
    return foldlevel;
  const bool blockStyle = style == JARNEL_NSIS_SECTIONDEF || style == JARNEL_NSIS_SUBSECTIONDEF ||
                          style == JARNEL_NSIS_SECTIONGROUP || style == JARNEL_NSIS_PAGEEX ||
                          style == JARNEL_NSIS_FUNCTIONDEF ||
                          (foldUtilityCmd && (style == JARNEL_NSIS_IFDEFINEDEF || style == JARNEL_NSIS_MACRODEF));
  if (!blockStyle)
    return foldlevel;
  const bool ignoreCase = styler.GetPropertyInt("nsis.ignorecase") == 1;
  char s[20];
  unsigned int n = 0;
  for (; n < end - start + 1 && n < 19; n++)
    s[n] = styler.SafeGetCharAt(static_cast<int>(start + n));
  s[n] = '\0';
  const auto is = [&](const char *word) { return NsisEquals(s, word, ignoreCase); };
  if (is("!ifndef") || is("!ifdef") || is("!ifmacrodef") || is("!ifmacrondef") || is("!if") || is("!macro"))
    return foldlevel + 1;
  // An end without its start leaves the level where it is.
  const int lower = foldlevel > GTK_JARNEL_FOLD_LEVEL_BASE ? foldlevel - 1 : foldlevel;
  if (is("!endif") || is("!macroend"))
    return lower;
  if (bElse && is("!else"))
    return foldlevel + 1;
  if (is("Section") || is("SectionGroup") || is("Function") || is("SubSection") || is("PageEx"))
    return foldlevel + 1;
  if (is("SectionGroupEnd") || is("SubSectionEnd") || is("FunctionEnd") || is("SectionEnd") || is("PageExEnd"))
    return lower;
  return foldlevel;
}

int classifyWordNsis(unsigned int start, unsigned int end, WordList *keywordLists[], Accessor &styler) {
  const bool ignoreCase = styler.GetPropertyInt("nsis.ignorecase") == 1;
  const bool userVars = styler.GetPropertyInt("nsis.uservars") == 1;
  if (end < start || end == static_cast<unsigned int>(-1))
    return JARNEL_NSIS_DEFAULT;
  char s[100];
  unsigned int n = 0;
  for (; n < end - start + 1 && n < 99; n++) {
    const char c = styler.SafeGetCharAt(static_cast<int>(start + n));
    s[n] = ignoreCase ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c;
  }
  s[n] = '\0';
  if (n == 0)
    return JARNEL_NSIS_DEFAULT;
  const auto is = [&](const char *word) { return NsisEquals(s, word, ignoreCase); };
  if (is("!macro") || is("!macroend"))
    return JARNEL_NSIS_MACRODEF;
  if (is("!ifdef") || is("!ifndef") || is("!endif") || is("!if") || is("!else") || is("!ifmacrodef") ||
      is("!ifmacrondef"))
    return JARNEL_NSIS_IFDEFINEDEF;
  if (is("SectionGroup") || is("SectionGroupEnd"))
    return JARNEL_NSIS_SECTIONGROUP;
  if (is("Section") || is("SectionEnd"))
    return JARNEL_NSIS_SECTIONDEF;
  if (is("SubSection") || is("SubSectionEnd"))
    return JARNEL_NSIS_SUBSECTIONDEF;
  if (is("PageEx") || is("PageExEnd"))
    return JARNEL_NSIS_PAGEEX;
  if (is("Function") || is("FunctionEnd"))
    return JARNEL_NSIS_FUNCTIONDEF;
  if (keywordLists[0]->InList(s))
    return JARNEL_NSIS_FUNCTION;
  if (keywordLists[1]->InList(s))
    return JARNEL_NSIS_VARIABLE;
  if (keywordLists[2]->InList(s))
    return JARNEL_NSIS_LABEL;
  if (keywordLists[3]->InList(s))
    return JARNEL_NSIS_USERDEFINED;
  if (n > 3 && s[1] == '{' && s[n - 1] == '}')
    return JARNEL_NSIS_VARIABLE;
  if (s[0] == '$' && userVars) {
    bool hasOnlyWordChars = true;
    for (unsigned int j = 1; j < n; j++) {
      if (!isNsisChar(s[j])) {
        hasOnlyWordChars = false;
        break;
      }
    }
    if (hasOnlyWordChars)
      return JARNEL_NSIS_VARIABLE;
  }
  if (isNsisNumber(s[0])) {
    bool allDigits = true;
    for (unsigned int j = 1; j < n; j++) {
      if (!isNsisNumber(s[j])) {
        allDigits = false;
        break;
      }
    }
    if (allDigits)
      return JARNEL_NSIS_NUMBER;
  }
  return JARNEL_NSIS_DEFAULT;
}

// Whether a backslash ends the line of pos, looking back from pos over
// blanks and line ends within that line: a string goes on over the line end.
bool ContinuedAt(Accessor &styler, int pos) {
  const int line = styler.LineFromPosition(pos);
  for (int back = pos; back > 0 && styler.LineFromPosition(back) == line; back--) {
    const char t = styler.SafeGetCharAt(back);
    if (t == '\\')
      return true;
    if (t != '\t' && t != '\n' && t != '\r' && t != ' ')
      return false;
  }
  return false;
}

void ColouriseNsisDoc(unsigned int startPos, int length, int, WordList *keywordLists[], Accessor &styler) {
  int state = startPos > 0 ? styler.StyleAt(static_cast<int>(startPos) - 1) : static_cast<int>(JARNEL_NSIS_DEFAULT);
  // Only comments, comment boxes and strings carry over from one line to
  // the next; anything else restarts in the default state.
  if (state != JARNEL_NSIS_COMMENT && state != JARNEL_NSIS_COMMENTBOX && !IsStringState(state))
    state = JARNEL_NSIS_DEFAULT;
  // A string styled up to a line start went on over its line end; it ends
  // there when the line starts with a line end of its own and no backslash
  // (blanks and line ends after it) ends the line before, as the pass that
  // styled it decided at that line end.
  const bool afterLineEnd = startPos > 0 && (styler.SafeGetCharAt(static_cast<int>(startPos) - 1) == '\r' ||
                                             styler.SafeGetCharAt(static_cast<int>(startPos) - 1) == '\n');
  if (IsStringState(state) && afterLineEnd) {
    const char first = styler.SafeGetCharAt(static_cast<int>(startPos));
    if ((first == '\r' || first == '\n') && !ContinuedAt(styler, static_cast<int>(startPos) - 1))
      state = JARNEL_NSIS_DEFAULT;
  }
  // Comments, and strings restarted inside a line, carry over only when a
  // backslash ends the line before (blanks allowed after it in strings).
  if (state == JARNEL_NSIS_COMMENT || (IsStringState(state) && !afterLineEnd)) {
    int back = static_cast<int>(startPos) - 1;
    while (back >= 0 && (styler.SafeGetCharAt(back) == '\r' || styler.SafeGetCharAt(back) == '\n'))
      back--;
    while (IsStringState(state) && back >= 0 &&
           (styler.SafeGetCharAt(back) == ' ' || styler.SafeGetCharAt(back) == '\t'))
      back--;
    if (back < 0 || styler.SafeGetCharAt(back) != '\\')
      state = JARNEL_NSIS_DEFAULT;
    // A comment continued onto an empty line ends there.
    const char first = styler.SafeGetCharAt(static_cast<int>(startPos));
    if (state == JARNEL_NSIS_COMMENT && (first == '\r' || first == '\n'))
      state = JARNEL_NSIS_DEFAULT;
  }
  styler.StartAt(startPos);
  styler.StartSegment(startPos);
  const unsigned int endPos = startPos + length;
  const bool userVars = styler.GetPropertyInt("nsis.uservars") == 1;
  bool varInString = false;
  bool classicVarInString = false;
  for (unsigned int i = startPos; i < endPos; i++) {
    const char c = styler.SafeGetCharAt(static_cast<int>(i));
    const char n = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const auto startString = [&](int newState) {
      styler.ColourTo(i - 1, state);
      state = newState;
      varInString = false;
      classicVarInString = false;
    };
    switch (state) {
    case JARNEL_NSIS_DEFAULT:
      if (c == ';' || c == '#') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_NSIS_COMMENT;
      } else if (c == '"') {
        startString(JARNEL_NSIS_STRINGDQ);
      } else if (c == '`') {
        startString(JARNEL_NSIS_STRINGLQ);
      } else if (c == '\'') {
        startString(JARNEL_NSIS_STRINGRQ);
      } else if (c == '$' || isNsisChar(c) || c == '!') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_NSIS_FUNCTION;
        if (isNsisNumber(c) && (n == '\t' || n == ' ' || n == '\r' || n == '\n'))
          styler.ColourTo(i, JARNEL_NSIS_NUMBER);
      } else if (c == '/' && n == '*') {
        styler.ColourTo(i - 1, state);
        state = JARNEL_NSIS_COMMENTBOX;
      }
      break;
    case JARNEL_NSIS_COMMENT:
      if (n == '\n' || n == '\r') {
        if (c == '\\') {
          // The comment goes on on the next line.  (A backslash right
          // after a comment opening the text has nothing before it.)
          if (i >= 2)
            styler.ColourTo(i - 2, state);
          styler.ColourTo(i, JARNEL_NSIS_DEFAULT);
        } else {
          styler.ColourTo(i, state);
          state = JARNEL_NSIS_DEFAULT;
        }
      }
      break;
    case JARNEL_NSIS_STRINGDQ:
    case JARNEL_NSIS_STRINGLQ:
    case JARNEL_NSIS_STRINGRQ:
      // After "$\" the character is escaped and closes nothing; the line
      // still ends the string.
      if (!(i >= 2 && styler.SafeGetCharAt(static_cast<int>(i) - 1) == '\\' &&
            styler.SafeGetCharAt(static_cast<int>(i) - 2) == '$') &&
          ((c == '"' && state == JARNEL_NSIS_STRINGDQ) || (c == '`' && state == JARNEL_NSIS_STRINGLQ) ||
           (c == '\'' && state == JARNEL_NSIS_STRINGRQ))) {
        styler.ColourTo(i, state);
        state = JARNEL_NSIS_DEFAULT;
      } else if (n == '\r' || n == '\n') {
        // A backslash ending the line, blanks allowed after it, continues
        // the string.
        if (ContinuedAt(styler, static_cast<int>(i))) {
          // The line end goes with the string, within the range.
          styler.ColourTo(std::min(i + 1, endPos - 1), state);
        } else {
          styler.ColourTo(i, state);
          state = JARNEL_NSIS_DEFAULT;
        }
      }
      break;
    case JARNEL_NSIS_FUNCTION:
      if (c == '$') {
        state = JARNEL_NSIS_DEFAULT;
      } else if (c == '\\' && (n == 'n' || n == 'r' || n == 't')) {
        state = JARNEL_NSIS_DEFAULT;
      } else if ((isNsisChar(c) && !isNsisChar(n) && n != '}') || c == '}') {
        state = classifyWordNsis(styler.GetStartSegment(), i, keywordLists, styler);
        styler.ColourTo(i, state);
        state = JARNEL_NSIS_DEFAULT;
      } else if (c == '{') {
      } else if (!isNsisChar(c)) {
        // What was read is no word: a number, or default text.
        const int wordState = classifyWordNsis(styler.GetStartSegment(), i - 1, keywordLists, styler);
        styler.ColourTo(i - 1, wordState == JARNEL_NSIS_NUMBER ? JARNEL_NSIS_NUMBER : JARNEL_NSIS_DEFAULT);
        state = JARNEL_NSIS_DEFAULT;
        if (c == '"')
          startString(JARNEL_NSIS_STRINGDQ);
        else if (c == '`')
          startString(JARNEL_NSIS_STRINGLQ);
        else if (c == '\'')
          startString(JARNEL_NSIS_STRINGRQ);
        else if (c == ';' || c == '#')
          state = JARNEL_NSIS_COMMENT;
      }
      break;
    case JARNEL_NSIS_COMMENTBOX:
      if (c == '/' && i > 0 && styler.SafeGetCharAt(static_cast<int>(i) - 1) == '*') {
        styler.ColourTo(i, state);
        state = JARNEL_NSIS_DEFAULT;
      }
      break;
    default:
      break;
    }

    // A comment or string opened by the last character of a line ends with
    // the line.
    if ((state == JARNEL_NSIS_COMMENT || IsStringState(state)) && styler.GetStartSegment() == i &&
        (n == '\r' || n == '\n')) {
      styler.ColourTo(i, state);
      state = JARNEL_NSIS_DEFAULT;
    }
    if (state == JARNEL_NSIS_COMMENT || state == JARNEL_NSIS_COMMENTBOX) {
      styler.ColourTo(i, state);
    } else if (IsStringState(state)) {
      bool ignoreNextDollar = false;
      if (varInString && c == '$') {
        varInString = false;
        ignoreNextDollar = true;
      } else if (varInString && c == '\\' && (n == '"' || n == '\'' || n == '`' || n == 'n' || n == 'r' || n == 't')) {
        styler.ColourTo(i + 1, JARNEL_NSIS_STRINGVAR);
        varInString = false;
      } else if (varInString && !isNsisChar(n)) {
        const int wordState = classifyWordNsis(styler.GetStartSegment(), i, keywordLists, styler);
        if (wordState == JARNEL_NSIS_VARIABLE || userVars)
          styler.ColourTo(i, JARNEL_NSIS_STRINGVAR);
        varInString = false;
      } else if (classicVarInString && n == '}') {
        styler.ColourTo(i + 1, JARNEL_NSIS_STRINGVAR);
        classicVarInString = false;
      }
      if (!ignoreNextDollar && c == '$') {
        styler.ColourTo(i - 1, state);
        if (n == '{')
          classicVarInString = true;
        else
          varInString = true;
      }
    }
  }
  styler.ColourTo(endPos - 1, state);
  styler.Flush();
}

void FoldNsisDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  if (styler.GetPropertyInt("fold") == 0)
    return;
  const bool foldAtElse = styler.GetPropertyInt("fold.at.else", 0) == 1;
  const bool foldUtilityCmd = styler.GetPropertyInt("nsis.foldutilcmd", 1) == 1;
  const unsigned int endPos = startPos + length;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  const unsigned int safeStartPos = styler.LineStart(lineCurrent);
  bool firstWordPending = true;
  int wordStart = -1;
  int levelCurrent = lineCurrent > 0 ? styler.LevelAt(lineCurrent - 1) >> 16 : GTK_JARNEL_FOLD_LEVEL_BASE;
  int levelNext = levelCurrent;
  bool blockComment = false;
  if (styler.StyleAt(static_cast<int>(safeStartPos)) == JARNEL_NSIS_COMMENTBOX) {
    // A box that opens here raises the level; one open from the line
    // before has raised it already, even when "/*" starts this line.
    if (styler.Match(static_cast<int>(safeStartPos), "/*") &&
        (safeStartPos == 0 || styler.StyleAt(static_cast<int>(safeStartPos) - 1) != JARNEL_NSIS_COMMENTBOX))
      levelNext++;
    blockComment = true;
  }
  for (unsigned int i = safeStartPos; i < endPos; i++) {
    const char chCurr = styler.SafeGetCharAt(static_cast<int>(i));
    const int style = styler.StyleAt(static_cast<int>(i));
    if (blockComment && style != JARNEL_NSIS_COMMENTBOX) {
      levelNext--;
      blockComment = false;
    } else if (!blockComment && style == JARNEL_NSIS_COMMENTBOX) {
      levelNext++;
      blockComment = true;
    }
    if (firstWordPending && !blockComment) {
      if (wordStart == -1 && (isNsisLetter(chCurr) || chCurr == '!')) {
        wordStart = static_cast<int>(i);
      } else if (wordStart > -1 && !isNsisLetter(chCurr)) {
        const int newLevel = calculateFoldNsis(static_cast<unsigned int>(wordStart), i - 1, levelNext, styler,
                                               foldAtElse, foldUtilityCmd);
        if (newLevel == levelNext) {
          if (foldAtElse && foldUtilityCmd && levelNext > GTK_JARNEL_FOLD_LEVEL_BASE &&
              NsisNextLineHasElse(i, endPos, styler))
            levelNext--;
        } else {
          levelNext = newLevel;
        }
        firstWordPending = false;
      }
    }
    // A carriage return alone ends a line too, so that the levels stay on
    // their lines in files with such line ends.
    if (chCurr == '\n' || (chCurr == '\r' && styler.SafeGetCharAt(static_cast<int>(i) + 1) != '\n')) {
      if (firstWordPending && foldAtElse && foldUtilityCmd && !blockComment && levelNext > GTK_JARNEL_FOLD_LEVEL_BASE &&
          NsisNextLineHasElse(i, endPos, styler))
        levelNext--;
      int lev = levelCurrent | levelNext << 16;
      if (levelCurrent < levelNext)
        lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
      if (lev != styler.LevelAt(lineCurrent))
        styler.SetLevel(lineCurrent, lev);
      lineCurrent++;
      levelCurrent = levelNext;
      firstWordPending = true;
      wordStart = -1;
    }
  }
  int lev = levelCurrent | levelNext << 16;
  if (levelCurrent < levelNext)
    lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
  if (lev != styler.LevelAt(lineCurrent))
    styler.SetLevel(lineCurrent, lev);
}

const char *const nsisWordLists[] = {"Functions", "Variables", "Lables", "UserDefined", nullptr};

} // namespace

LexerModule lmNsis(43, ColouriseNsisDoc, "nsis", FoldNsisDoc, nsisWordLists);
