// Output of compilers, interpreters, search tools and diff programs: one
// style per line by the message format it matches.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "WordList.h"

namespace {

enum {
  ERR_DEFAULT = 0, ERR_PYTHON = 1, ERR_GCC = 2, ERR_MS = 3, ERR_CMD = 4, ERR_BORLAND = 5, ERR_PERL = 6,
  ERR_NET = 7, ERR_LUA = 8, ERR_CTAG = 9, ERR_DIFF_CHANGED = 10, ERR_DIFF_ADDITION = 11, ERR_DIFF_DELETION = 12,
  ERR_DIFF_MESSAGE = 13, ERR_PHP = 14, ERR_ELF = 15, ERR_IFC = 16, ERR_IFORT = 17, ERR_ABSF = 18, ERR_TIDY = 19,
  ERR_JAVA_STACK = 20, ERR_VALUE = 21
};

bool AtEOLAt(Accessor &styler, unsigned int i) {
  return (styler[i] == '\n') || ((styler[i] == '\r') && (styler.SafeGetCharAt(i + 1) != '\n'));
}

bool StartsWith(const char *haystack, const char *needle) {
  return std::strncmp(haystack, needle, std::strlen(needle)) == 0;
}

bool Is0To9(char ch) {
  return ch >= '0' && ch <= '9';
}

bool Is1To9(char ch) {
  return ch >= '1' && ch <= '9';
}

bool IsAlphabetic(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

int RecogniseErrorListLine(const char *lineBuffer, unsigned int lengthLine, int &startValue) {
  if (lineBuffer[0] == '>')
    return ERR_CMD;
  if (lineBuffer[0] == '<')
    return ERR_DIFF_DELETION;
  if (lineBuffer[0] == '!')
    return ERR_DIFF_CHANGED;
  if (lineBuffer[0] == '+')
    return StartsWith(lineBuffer, "+++ ") ? ERR_DIFF_MESSAGE : ERR_DIFF_ADDITION;
  if (lineBuffer[0] == '-')
    return StartsWith(lineBuffer, "--- ") ? ERR_DIFF_MESSAGE : ERR_DIFF_DELETION;
  if (StartsWith(lineBuffer, "cf90-"))
    return ERR_ABSF;
  if (StartsWith(lineBuffer, "fortcom:"))
    return ERR_IFORT;
  if (std::strstr(lineBuffer, "File \"") && std::strstr(lineBuffer, ", line "))
    return ERR_PYTHON;
  if (std::strstr(lineBuffer, " in ") && std::strstr(lineBuffer, " on line "))
    return ERR_PHP;
  if ((StartsWith(lineBuffer, "Error ") || StartsWith(lineBuffer, "Warning ")) &&
      std::strstr(lineBuffer, " at (") && std::strstr(lineBuffer, ") : ") &&
      (std::strstr(lineBuffer, " at (") < std::strstr(lineBuffer, ") : ")))
    return ERR_IFC;
  if (StartsWith(lineBuffer, "Error ") || StartsWith(lineBuffer, "Warning "))
    return ERR_BORLAND;
  if (std::strstr(lineBuffer, "at line ") && std::strstr(lineBuffer, "file "))
    return ERR_LUA;
  if (std::strstr(lineBuffer, " at ") && std::strstr(lineBuffer, " line ") &&
      (std::strstr(lineBuffer, " at ") < std::strstr(lineBuffer, " line ")))
    return ERR_PERL;
  if (StartsWith(lineBuffer, "   at ") && std::strstr(lineBuffer, ":line "))
    return ERR_NET;
  if (StartsWith(lineBuffer, "Line ") && std::strstr(lineBuffer, ", file "))
    return ERR_ELF;
  if (StartsWith(lineBuffer, "line ") && std::strstr(lineBuffer, " column "))
    return ERR_TIDY;
  if (StartsWith(lineBuffer, "\tat ") && std::strstr(lineBuffer, "(") && std::strstr(lineBuffer, ".java:"))
    return ERR_JAVA_STACK;

  const bool initialTab = lineBuffer[0] == '\t';
  bool initialColonPart = false;
  enum { stInitial, stGccStart, stGccDigit, stGccColumn, stMsStart, stMsDigit, stMsBracket, stMsVc, stMsDigitComma,
         stCtagsStart, stCtagsFile, stCtagsStartString, stCtagsStringDollar, stCtags, stUnrecognized } state =
      stInitial;
  for (unsigned int i = 0; i < lengthLine; i++) {
    const char ch = lineBuffer[i];
    char chNext = ' ';
    if ((i + 1) < lengthLine)
      chNext = lineBuffer[i + 1];
    if (state == stInitial) {
      if (ch == ':') {
        if ((chNext != '\\') && (chNext != '/') && (chNext != ' ')) {
          state = stGccStart;
        } else if (chNext == ' ') {
          initialColonPart = true;
        }
      } else if ((ch == '(') && Is1To9(chNext) && (!initialTab)) {
        state = stMsStart;
      } else if ((ch == '\t') && (!initialTab)) {
        state = stCtagsStart;
      }
    } else if (state == stGccStart) {
      state = Is1To9(ch) ? stGccDigit : stUnrecognized;
    } else if (state == stGccDigit) {
      if (ch == ':') {
        state = stGccColumn;
        startValue = static_cast<int>(i) + 1;
      } else if (!Is0To9(ch)) {
        state = stUnrecognized;
      }
    } else if (state == stGccColumn) {
      if (!Is0To9(ch)) {
        if (ch == ':')
          startValue = static_cast<int>(i) + 1;
        return initialColonPart ? ERR_LUA : ERR_GCC;
      }
    } else if (state == stMsStart) {
      state = Is0To9(ch) ? stMsDigit : stUnrecognized;
    } else if (state == stMsDigit) {
      if (ch == ',')
        state = stMsDigitComma;
      else if (ch == ')')
        state = stMsBracket;
      else if ((ch != ' ') && !Is0To9(ch))
        state = stUnrecognized;
    } else if (state == stMsBracket) {
      if ((ch == ' ') && (chNext == ':')) {
        state = stMsVc;
      } else if ((ch == ':' && chNext == ' ') || (ch == ' ')) {
        // Look for a severity word.
        char word[512];
        unsigned int j = i + ((ch == ':') ? 2 : 1);
        unsigned int chPos = 0;
        while (j < lengthLine && IsAlphabetic(static_cast<unsigned char>(lineBuffer[j])) && chPos < sizeof(word) - 1)
          word[chPos++] = lineBuffer[j++];
        word[chPos] = 0;
        if (!CompareCaseInsensitive(word, "error") || !CompareCaseInsensitive(word, "warning") ||
            !CompareCaseInsensitive(word, "fatal") || !CompareCaseInsensitive(word, "catastrophic") ||
            !CompareCaseInsensitive(word, "note") || !CompareCaseInsensitive(word, "remark")) {
          state = stMsVc;
        } else {
          state = stUnrecognized;
        }
      } else {
        state = stUnrecognized;
      }
    } else if (state == stMsDigitComma) {
      if (ch == ')') {
        state = stMsVc;
        break;
      } else if ((ch != ' ') && !Is0To9(ch)) {
        state = stUnrecognized;
      }
    } else if (state == stCtagsStart) {
      if ((lineBuffer[i - 1] == '\t') && ((ch == '/' && chNext == '^') || Is0To9(ch))) {
        state = stCtags;
        break;
      } else if ((ch == '/') && (chNext == '^')) {
        state = stCtagsStartString;
      }
    } else if ((state == stCtagsStartString) && ((lineBuffer[i] == '$') && (lineBuffer[i + 1] == '/'))) {
      state = stCtagsStringDollar;
      break;
    }
    if (state == stUnrecognized || state == stMsVc)
      break;
  }
  if (state == stMsVc)
    return ERR_MS;
  if ((state == stCtagsStringDollar) || (state == stCtags))
    return ERR_CTAG;
  return ERR_DEFAULT;
}

void ColouriseErrorListLine(const char *lineBuffer, unsigned int lengthLine, unsigned int endPos, Accessor &styler,
                            bool valueSeparate) {
  int startValue = -1;
  const int style = RecogniseErrorListLine(lineBuffer, lengthLine, startValue);
  if (valueSeparate && (startValue >= 0)) {
    styler.ColourTo(endPos - (lengthLine - startValue), style);
    styler.ColourTo(endPos, ERR_VALUE);
  } else {
    styler.ColourTo(endPos, style);
  }
}

void ColouriseErrorListDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  char lineBuffer[10000];
  styler.StartAt(startPos);
  styler.StartSegment(startPos);
  unsigned int linePos = 0;
  const bool valueSeparate = styler.GetPropertyInt("lexer.errorlist.value.separate", 0) != 0;
  for (unsigned int i = startPos; i < startPos + length; i++) {
    lineBuffer[linePos++] = styler[i];
    if (AtEOLAt(styler, i) || (linePos >= sizeof(lineBuffer) - 1)) {
      lineBuffer[linePos] = '\0';
      ColouriseErrorListLine(lineBuffer, linePos, i, styler, valueSeparate);
      linePos = 0;
    }
  }
  if (linePos > 0) {
    lineBuffer[linePos] = '\0';
    ColouriseErrorListLine(lineBuffer, linePos, startPos + length - 1, styler, valueSeparate);
  }
}

const char *const emptyWordListDesc[] = {nullptr};

} // namespace

LexerModule lmErrorList(10, ColouriseErrorListDoc, "errorlist", nullptr, emptyWordListDesc);
