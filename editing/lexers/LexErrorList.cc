// Output of compilers, interpreters, search tools and diff programs: one
// style per line by the message format it matches.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

bool AtEOLAt(Accessor &styler, unsigned int i) {
  // In "\r\n" only the "\n" counts as the end, so the pair stays with one line; a "\r" by itself
  // ends a line too.
  return (styler[i] == '\n') || ((styler[i] == '\r') && (styler.SafeGetCharAt(i + 1) != '\n'));
}

bool StartsWith(const char *haystack, const char *needle) {
  // A haystack shorter than needle fails at its terminator, so it has to end in '\0'.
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

// The first test that matches wins, so their order is part of the rules. The fixed phrases are
// tried first; lines without one go through the state machine below, which looks for a file name
// with a line number. lineBuffer has to be terminated for the string searches. startValue is
// written only when a line number in the colon form has been read, so the caller has to set it
// beforehand.
int RecogniseErrorListLine(const char *lineBuffer, unsigned int lengthLine, int &startValue) {
  if (lineBuffer[0] == '>')
    return JARNEL_ERRORLIST_CMD;
  if (lineBuffer[0] == '<')
    return JARNEL_ERRORLIST_DIFF_DELETION;
  if (lineBuffer[0] == '!')
    return JARNEL_ERRORLIST_DIFF_CHANGED;
  if (lineBuffer[0] == '+')
    return StartsWith(lineBuffer, "+++ ") ? JARNEL_ERRORLIST_DIFF_MESSAGE : JARNEL_ERRORLIST_DIFF_ADDITION;
  // "--- a.c" is a message and "-int x;" a deletion. A deleted line whose own text starts with "--
  // " looks the same as a message and is styled as one.
  if (lineBuffer[0] == '-')
    return StartsWith(lineBuffer, "--- ") ? JARNEL_ERRORLIST_DIFF_MESSAGE : JARNEL_ERRORLIST_DIFF_DELETION;
  if (StartsWith(lineBuffer, "cf90-"))
    return JARNEL_ERRORLIST_ABSF;
  if (StartsWith(lineBuffer, "fortcom:"))
    return JARNEL_ERRORLIST_IFORT;
  if (std::strstr(lineBuffer, "File \"") && std::strstr(lineBuffer, ", line "))
    return JARNEL_ERRORLIST_PYTHON;
  if (std::strstr(lineBuffer, " in ") && std::strstr(lineBuffer, " on line "))
    return JARNEL_ERRORLIST_PHP;
  // Has to come before the next test, which accepts the same first words without further
  // conditions. Comparing the two pointers checks that " at (" stands before ") : ".
  if ((StartsWith(lineBuffer, "Error ") || StartsWith(lineBuffer, "Warning ")) && std::strstr(lineBuffer, " at (") &&
      std::strstr(lineBuffer, ") : ") && (std::strstr(lineBuffer, " at (") < std::strstr(lineBuffer, ") : ")))
    return JARNEL_ERRORLIST_IFC;
  if (StartsWith(lineBuffer, "Error ") || StartsWith(lineBuffer, "Warning "))
    return JARNEL_ERRORLIST_BORLAND;
  if (std::strstr(lineBuffer, "at line ") && std::strstr(lineBuffer, "file "))
    return JARNEL_ERRORLIST_LUA;
  if (std::strstr(lineBuffer, " at ") && std::strstr(lineBuffer, " line ") &&
      (std::strstr(lineBuffer, " at ") < std::strstr(lineBuffer, " line ")))
    return JARNEL_ERRORLIST_PERL;
  if (StartsWith(lineBuffer, "   at ") && std::strstr(lineBuffer, ":line "))
    return JARNEL_ERRORLIST_NET;
  if (StartsWith(lineBuffer, "Line ") && std::strstr(lineBuffer, ", file "))
    return JARNEL_ERRORLIST_ELF;
  if (StartsWith(lineBuffer, "line ") && std::strstr(lineBuffer, " column "))
    return JARNEL_ERRORLIST_TIDY;
  if (StartsWith(lineBuffer, "\tat ") && std::strstr(lineBuffer, "(") && std::strstr(lineBuffer, ".java:"))
    return JARNEL_ERRORLIST_JAVA_STACK;

  const bool initialTab = lineBuffer[0] == '\t';
  // Remembers a colon followed by a blank ahead of the file name. It tells "lua: a.lua:3: text"
  // from "a.c:3: text", which have the same form from the file name on.
  bool initialColonPart = false;
  enum {
    stInitial,
    stGccStart,
    stGccDigit,
    stGccColumn,
    stMsStart,
    stMsDigit,
    stMsBracket,
    stMsVc,
    stMsDigitComma,
    stCtagsStart,
    stCtagsFile,
    stCtagsStartString,
    stCtagsStringDollar,
    stCtags,
    stUnrecognized
  } state = stInitial;
  for (unsigned int i = 0; i < lengthLine; i++) {
    const char ch = lineBuffer[i];
    // The blank stands in for the character after the last one.
    char chNext = ' ';
    if ((i + 1) < lengthLine)
      chNext = lineBuffer[i + 1];
    if (state == stInitial) {
      if (ch == ':') {
        // A colon before a slash or backslash, as in "C:\a.c:12:", belongs to a path and leaves
        // the state as it is.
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
        // In "a.c:12:5: text" the value first starts at 7, after the line number, and moves to 9
        // once the column's colon is found. In "a.c:12: text" there is no column, so it stays at
        // 7.
        if (ch == ':')
          startValue = static_cast<int>(i) + 1;
        return initialColonPart ? JARNEL_ERRORLIST_LUA : JARNEL_ERRORLIST_GCC;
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
      // Handles "a.cpp(12) : text", where the blank and colon are enough. The forms "a.cpp(12):
      // error" and "a.cpp(12) error" need a known severity word after the bracket.
      if ((ch == ' ') && (chNext == ':')) {
        state = stMsVc;
      } else if ((ch == ':' && chNext == ' ') || (ch == ' ')) {
        // Look for a severity word.
        char word[512];
        // Skips the colon and blank, or just the blank, to reach the word.
        unsigned int j = i + ((ch == ':') ? 2 : 1);
        unsigned int chPos = 0;
        while (j < lengthLine && IsAlphabetic(static_cast<unsigned char>(lineBuffer[j])) && chPos < sizeof(word) - 1)
          word[chPos++] = lineBuffer[j++];
        word[chPos] = 0;
        // The comparison returns 0 for equal words. The whole run of letters has to match, so
        // "Warning" is accepted and "warnings" is not.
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
        // With a column, as in "a.cs(12,5)", the closing bracket settles the format and no
        // severity word is needed.
        state = stMsVc;
        break;
      } else if ((ch != ' ') && !Is0To9(ch)) {
        state = stUnrecognized;
      }
    } else if (state == stCtagsStart) {
      // i is at least 1 here, since an earlier character set this state. In a line made of a name,
      // a tab, a file, a tab and "/^text$/", the "/^" after the second tab settles the format.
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
    return JARNEL_ERRORLIST_MS;
  if ((state == stCtagsStringDollar) || (state == stCtags))
    return JARNEL_ERRORLIST_CTAG;
  return JARNEL_ERRORLIST_DEFAULT;
}

void ColouriseErrorListLine(const char *lineBuffer, unsigned int lengthLine, unsigned int endPos, Accessor &styler,
                            bool valueSeparate) {
  int startValue = -1;
  const int style = RecogniseErrorListLine(lineBuffer, lengthLine, startValue);
  if (valueSeparate && (startValue >= 0)) {
    // endPos is the position of the line's last character. For "a.c:12: x" and a line feed at
    // positions 0 to 9, the length is 10 and startValue is 7, so the first part ends at 9 - (10 -
    // 7) = 6, the second colon.
    styler.ColourTo(endPos - (lengthLine - startValue), style);
    styler.ColourTo(endPos, JARNEL_ERRORLIST_VALUE);
  } else {
    styler.ColourTo(endPos, style);
  }
}

// Nothing is carried from one line to the next, so the initial style is not used. Text before
// startPos is not looked at, so the range has to start at a line start for its first line to be
// judged as a whole.
void ColouriseErrorListDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  char lineBuffer[10000];
  styler.StartAt(startPos);
  styler.StartSegment(startPos);
  unsigned int linePos = 0;
  const bool valueSeparate = styler.GetPropertyInt("lexer.errorlist.value.separate", 0) != 0;
  for (unsigned int i = startPos; i < startPos + length; i++) {
    lineBuffer[linePos++] = styler[i];
    // A line too long for the buffer is handled in pieces of 9999 characters, which leaves one
    // place for the terminator. Each piece is classified by its own text.
    if (AtEOLAt(styler, i) || (linePos >= sizeof(lineBuffer) - 1)) {
      lineBuffer[linePos] = '\0';
      ColouriseErrorListLine(lineBuffer, linePos, i, styler, valueSeparate);
      linePos = 0;
    }
  }
  // Handles a last line that has no line end.
  if (linePos > 0) {
    lineBuffer[linePos] = '\0';
    ColouriseErrorListLine(lineBuffer, linePos, startPos + length - 1, styler, valueSeparate);
  }
}

const char *const emptyWordListDesc[] = {nullptr};

} // namespace

LexerModule lmErrorList(10, ColouriseErrorListDoc, "errorlist", nullptr, emptyWordListDesc);
