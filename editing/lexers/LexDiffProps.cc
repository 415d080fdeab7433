// Line-oriented lexers for differences and properties files.
#include <cstdlib>
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// Styles and folds two line-based text formats, diff output and properties files. The colourisers
// collect the start or the whole of a line in a fixed buffer and hand it to a line function, which
// chooses styles from the first characters and writes them through the styler. The folders read
// those styles back to set one level per line, so a range has to be coloured before it is folded.
// Nothing is kept here between calls: a folder picks up from the level stored for the line before
// its range.
const char *const emptyWordListDesc[] = {nullptr};

// Accepts "\n", "\r\n" and a lone "\r". In "\r\n" only the '\n' counts, so such a line ends once
// and not twice. SafeGetCharAt is used because i + 1 may lie past the end of the text.
bool AtEOL(Accessor &styler, unsigned int i) {
  return (styler[i] == '\n') || ((styler[i] == '\r') && (styler.SafeGetCharAt(i + 1) != '\n'));
}

// Diff styles
constexpr int DIFF_BUFFER_START_SIZE = 16;

// Gives the whole line up to endLine one style, chosen by the first test that matches. The longer
// prefixes must stay ahead of the single-character tests: "--- a/x.c" would otherwise count as a
// deleted line and "+++ b/x.c" as an added one. lineBuffer must be null-terminated and may hold
// only the beginning of the line.
void ColouriseDiffLine(const char *lineBuffer, int endLine, Accessor &styler) {
  if (0 == std::strncmp(lineBuffer, "diff ", 5)) {
    styler.ColourTo(endLine, JARNEL_DIFF_COMMAND);
  } else if (0 == std::strncmp(lineBuffer, "Index: ", 7)) {
    // The fourth character keeps a line such as "-----" out of this branch; it falls through to
    // the '-' test and is styled as deleted text.
    styler.ColourTo(endLine, JARNEL_DIFF_COMMAND);
  } else if (0 == std::strncmp(lineBuffer, "---", 3) && lineBuffer[3] != '-') {
    // Tells a line range from a file name: "--- 1,4 ----" gives atoi 1 and has no slash, so it is
    // a position, while "--- a/x.c" gives atoi 0 and is a header. The slash test keeps a path that
    // begins with a digit, such as "--- 3rd/x.c", a header.
    if (lineBuffer[3] == ' ' && std::atoi(lineBuffer + 4) && !std::strchr(lineBuffer, '/'))
      styler.ColourTo(endLine, JARNEL_DIFF_POSITION);
    else if (lineBuffer[3] == '\r' || lineBuffer[3] == '\n')
      styler.ColourTo(endLine, JARNEL_DIFF_POSITION);
    else
      styler.ColourTo(endLine, JARNEL_DIFF_HEADER);
  } else if (0 == std::strncmp(lineBuffer, "+++ ", 4)) {
    if (std::atoi(lineBuffer + 4) && !std::strchr(lineBuffer, '/'))
      styler.ColourTo(endLine, JARNEL_DIFF_POSITION);
    else
      styler.ColourTo(endLine, JARNEL_DIFF_HEADER);
  } else if (0 == std::strncmp(lineBuffer, "====", 4)) {
    styler.ColourTo(endLine, JARNEL_DIFF_HEADER);
  } else if (0 == std::strncmp(lineBuffer, "***", 3)) {
    // Same choice for context diffs: "*** 1,5 ****" is a position and "*** a/x.c" a header. A row
    // of asterisks has '*' as its fourth character and is a position too.
    if (lineBuffer[3] == ' ' && std::atoi(lineBuffer + 4) && !std::strchr(lineBuffer, '/'))
      styler.ColourTo(endLine, JARNEL_DIFF_POSITION);
    else if (lineBuffer[3] == '*')
      styler.ColourTo(endLine, JARNEL_DIFF_POSITION);
    else
      styler.ColourTo(endLine, JARNEL_DIFF_HEADER);
  } else if (0 == std::strncmp(lineBuffer, "? ", 2)) {
    styler.ColourTo(endLine, JARNEL_DIFF_HEADER);
  } else if (lineBuffer[0] == '@' || IsADigit(lineBuffer[0])) {
    styler.ColourTo(endLine, JARNEL_DIFF_POSITION);
  } else if (lineBuffer[0] == '-' || lineBuffer[0] == '<') {
    styler.ColourTo(endLine, JARNEL_DIFF_DELETED);
  } else if (lineBuffer[0] == '+' || lineBuffer[0] == '>') {
    styler.ColourTo(endLine, JARNEL_DIFF_ADDED);
  } else if (lineBuffer[0] == '!') {
    styler.ColourTo(endLine, JARNEL_DIFF_CHANGED);
  } else if (lineBuffer[0] != ' ') {
    // An empty line arrives here as well, since its first character is the terminating null and
    // not a space.
    styler.ColourTo(endLine, JARNEL_DIFF_COMMENT);
  } else {
    styler.ColourTo(endLine, JARNEL_DIFF_DEFAULT);
  }
}

// Takes startPos as the beginning of a line and calls the line function once per line end, with
// the line end included in the coloured range.
void ColouriseDiffDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  char lineBuffer[DIFF_BUFFER_START_SIZE] = "";
  styler.StartAt(startPos);
  styler.StartSegment(startPos);
  unsigned int linePos = 0;
  for (unsigned int i = startPos; i < startPos + length; i++) {
    if (AtEOL(styler, i)) {
      if (linePos < DIFF_BUFFER_START_SIZE)
        lineBuffer[linePos] = 0;
      ColouriseDiffLine(lineBuffer, i, styler);
      linePos = 0;
    } else if (linePos < DIFF_BUFFER_START_SIZE - 1) {
      // Keeps at most the first 15 characters of a line. The next one writes the null at index 15
      // and moves linePos to 16, after which the rest of the line is skipped and the null stays in
      // place.
      lineBuffer[linePos++] = styler[i];
    } else if (linePos == DIFF_BUFFER_START_SIZE - 1) {
      lineBuffer[linePos++] = 0;
    }
  }
  // A last line without a line end has not been coloured by the loop.
  if (linePos > 0) {
    if (linePos < DIFF_BUFFER_START_SIZE)
      lineBuffer[linePos] = 0;
    ColouriseDiffLine(lineBuffer, startPos + length - 1, styler);
  }
}

// Builds three nested header levels from the style of each line's first character: command at the
// base, file header at base + 1, position at base + 2. Other lines go one below a header or repeat
// the level before them.
void FoldDiffDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  int curLine = styler.LineFromPosition(startPos);
  int curLineStart = styler.LineStart(curLine);
  int prevLevel = curLine > 0 ? styler.LevelAt(curLine - 1) : GTK_JARNEL_FOLD_LEVEL_BASE;
  int nextLevel;
  do {
    const int lineType = styler.StyleAt(curLineStart);
    if (lineType == JARNEL_DIFF_COMMAND)
      nextLevel = GTK_JARNEL_FOLD_LEVEL_BASE | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
    else if (lineType == JARNEL_DIFF_HEADER)
      nextLevel = (GTK_JARNEL_FOLD_LEVEL_BASE + 1) | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
    else if (lineType == JARNEL_DIFF_POSITION && styler[curLineStart] != '-')
      nextLevel = (GTK_JARNEL_FOLD_LEVEL_BASE + 2) | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
    else if (prevLevel & GTK_JARNEL_FOLD_LEVEL_HEADERFLAG)
      nextLevel = (prevLevel & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) + 1;
    else
      nextLevel = prevLevel;
    if ((nextLevel & GTK_JARNEL_FOLD_LEVEL_HEADERFLAG) && (nextLevel == prevLevel))
      styler.SetLevel(curLine - 1, prevLevel & ~GTK_JARNEL_FOLD_LEVEL_HEADERFLAG);
    styler.SetLevel(curLine, nextLevel);
    prevLevel = nextLevel;
    curLineStart = styler.LineStart(++curLine);
  } while (static_cast<int>(startPos) + length > curLineStart);
}

// Properties styles
void ColourisePropsLine(const char *lineBuffer, unsigned int lengthLine, unsigned int startLine, unsigned int endPos,
                        Accessor &styler, bool allowInitialSpaces) {
  // i moves to the first character that decides the style. Leaving it equal to lengthLine sends
  // the line to the default style, which happens for blank lines and, when initial spaces are not
  // allowed, for any indented line.
  unsigned int i = 0;
  if (allowInitialSpaces) {
    while ((i < lengthLine) && isspacechar(static_cast<unsigned char>(lineBuffer[i])))
      i++;
  } else if (isspacechar(static_cast<unsigned char>(lineBuffer[i]))) {
    i = lengthLine;
  }
  if (i < lengthLine) {
    if (lineBuffer[i] == '#' || lineBuffer[i] == '!' || lineBuffer[i] == ';') {
      styler.ColourTo(endPos, JARNEL_PROPS_COMMENT);
    } else if (lineBuffer[i] == '[') {
      styler.ColourTo(endPos, JARNEL_PROPS_SECTION);
    } else if (lineBuffer[i] == '@') {
      styler.ColourTo(startLine + i, JARNEL_PROPS_DEFVAL);
      // Reading one past '@' stays inside the text or hits the terminating null, which the caller
      // always writes.
      if (lineBuffer[++i] == '=' || lineBuffer[i] == ':')
        styler.ColourTo(startLine + i, JARNEL_PROPS_ASSIGNMENT);
      styler.ColourTo(endPos, JARNEL_PROPS_DEFAULT);
    } else {
      // The first '=' or ':' splits the line, so "a=b:c" has the key "a". With "key=val" starting
      // at 100, the key runs to 102, the assignment is 103 and the default style takes the rest.
      while ((i < lengthLine) && (lineBuffer[i] != '=') && (lineBuffer[i] != ':'))
        i++;
      if ((i < lengthLine) && (lineBuffer[i] == '=' || lineBuffer[i] == ':')) {
        styler.ColourTo(startLine + i - 1, JARNEL_PROPS_KEY);
        styler.ColourTo(startLine + i, JARNEL_PROPS_ASSIGNMENT);
        styler.ColourTo(endPos, JARNEL_PROPS_DEFAULT);
      } else {
        styler.ColourTo(endPos, JARNEL_PROPS_DEFAULT);
      }
    }
  } else {
    styler.ColourTo(endPos, JARNEL_PROPS_DEFAULT);
  }
}

void ColourisePropsDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  char lineBuffer[1024];
  styler.StartAt(startPos);
  styler.StartSegment(startPos);
  unsigned int linePos = 0;
  unsigned int startLine = startPos;
  const bool allowInitialSpaces = styler.GetPropertyInt("lexer.props.allow.initial.spaces", 1) != 0;
  for (unsigned int i = startPos; i < startPos + length; i++) {
    lineBuffer[linePos++] = styler[i];
    // The size test leaves one byte for the null: at most 1023 characters are gathered before the
    // buffer is handed over, even without a line end.
    if (AtEOL(styler, i) || (linePos >= sizeof(lineBuffer) - 1)) {
      lineBuffer[linePos] = '\0';
      ColourisePropsLine(lineBuffer, linePos, startLine, i, styler, allowInitialSpaces);
      linePos = 0;
      startLine = i + 1;
    }
  }
  if (linePos > 0) {
    lineBuffer[linePos] = '\0';
    ColourisePropsLine(lineBuffer, linePos, startLine, startPos + length - 1, styler, allowInitialSpaces);
  }
}

// A section line is a header at the base level and the lines after it sit at base + 1 until the
// next section. Lines ahead of the first section stay at the base.
void FoldPropsDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const unsigned int endPos = startPos + length;
  int visibleChars = 0;
  int lineCurrent = styler.LineFromPosition(startPos);
  char chNext = styler[startPos];
  int styleNext = styler.StyleAt(startPos);
  bool headerPoint = false;
  int lev;
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler[i + 1];
    const int style = styleNext;
    styleNext = styler.StyleAt(i + 1);
    const bool atEOL = (ch == '\r' && chNext != '\n') || (ch == '\n');
    if (style == JARNEL_PROPS_SECTION)
      headerPoint = true;
    if (atEOL) {
      lev = GTK_JARNEL_FOLD_LEVEL_BASE;
      if (lineCurrent > 0) {
        const int levelPrevious = styler.LevelAt(lineCurrent - 1);
        if (levelPrevious & GTK_JARNEL_FOLD_LEVEL_HEADERFLAG)
          lev = GTK_JARNEL_FOLD_LEVEL_BASE + 1;
        else
          lev = levelPrevious & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
      }
      // Overrides the level taken from the line before, so sections follow one another and never
      // nest.
      if (headerPoint)
        lev = GTK_JARNEL_FOLD_LEVEL_BASE;
      if (visibleChars == 0 && foldCompact)
        lev |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
      if (headerPoint)
        lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
      if (lev != styler.LevelAt(lineCurrent))
        styler.SetLevel(lineCurrent, lev);
      lineCurrent++;
      visibleChars = 0;
      headerPoint = false;
    }
    if (!isspacechar(static_cast<unsigned char>(ch)))
      visibleChars++;
  }
  // The line after the last line end seen gets its number now. Its other flags are kept, since its
  // content may not have been scanned in this call.
  if (lineCurrent > 0) {
    const int levelPrevious = styler.LevelAt(lineCurrent - 1);
    if (levelPrevious & GTK_JARNEL_FOLD_LEVEL_HEADERFLAG)
      lev = GTK_JARNEL_FOLD_LEVEL_BASE + 1;
    else
      lev = levelPrevious & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  } else {
    lev = GTK_JARNEL_FOLD_LEVEL_BASE;
  }
  const int flagsNext = styler.LevelAt(lineCurrent);
  styler.SetLevel(lineCurrent, lev | (flagsNext & ~GTK_JARNEL_FOLD_LEVEL_NUMBERMASK));
}

} // namespace

LexerModule lmDiff(16, ColouriseDiffDoc, "diff", FoldDiffDoc, emptyWordListDesc);
LexerModule lmProps(9, ColourisePropsDoc, "props", FoldPropsDoc, emptyWordListDesc);
