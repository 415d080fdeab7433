// Test-lot logs: one style per line from its first non-blank character or
// the result word it holds, and folds that put the lines after a failure
// block under their first line.  Lines end only with a carriage return and
// a line feed.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "LexAccessor.h"
#include "LexerModule.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

bool IsAsciiSpace(char ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  return c < 0x80 && std::isspace(c);
}

int ClassifyLotLine(const std::string &line) {
  size_t i = 0;
  while (i < line.size() && IsAsciiSpace(line[i]))
    i++;
  if (i == line.size())
    return JARNEL_LOT_DEFAULT;
  switch (line[i]) {
  case '*':
    return JARNEL_LOT_FAIL;
  case '+':
  case '|':
    return JARNEL_LOT_HEADER;
  case ':':
    return JARNEL_LOT_SET;
  case '-':
    return JARNEL_LOT_BREAK;
  default:
    break;
  }
  if (line.find("PASSED") != std::string::npos)
    return JARNEL_LOT_PASS;
  if (line.find("FAILED") != std::string::npos)
    return JARNEL_LOT_FAIL;
  if (line.find("ABORTED") != std::string::npos)
    return JARNEL_LOT_ABORT;
  return i > 0 ? JARNEL_LOT_PASS : JARNEL_LOT_DEFAULT;
}

// Moves pos back to the start of its line as this lexer sees lines: only a
// carriage return and line feed end one.
unsigned int LotLineStart(Accessor &styler, unsigned int pos) {
  while (pos > 1 && !(styler.SafeGetCharAt(static_cast<int>(pos) - 2) == '\r' &&
                      styler.SafeGetCharAt(static_cast<int>(pos) - 1) == '\n'))
    pos--;
  return pos > 1 ? pos : 0;
}

void ColourizeLotDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  // A restart inside a line that ends with a bare line feed starts over at
  // the start of the whole line, so that it is classified as one.
  const unsigned int endPos = startPos + length;
  startPos = LotLineStart(styler, startPos);
  styler.StartAt(startPos);
  styler.StartSegment(startPos);
  std::string line;
  line.reserve(256);
  for (unsigned int i = startPos; i < endPos; i++) {
    line += styler.SafeGetCharAt(static_cast<int>(i));
    if (styler.SafeGetCharAt(static_cast<int>(i)) == '\r' && styler.SafeGetCharAt(static_cast<int>(i) + 1) == '\n' &&
        i + 1 < endPos) {
      i++;
      line += '\n';
      styler.ColourTo(i, ClassifyLotLine(line));
      line.clear();
    }
  }
  if (!line.empty())
    styler.ColourTo(endPos - 1, ClassifyLotLine(line));
  styler.Flush();
}

// Gives the document lines from first to last, which this lexer sees as one
// line, the level: the first line takes it as it is, the others sit inside
// the fold it may open.
void SetLotLevels(Accessor &styler, int first, int last, int lev, bool keepFlags) {
  for (int line = first; line <= last; line++) {
    int level = lev;
    if (line > first) {
      level = (lev & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) + ((lev & GTK_JARNEL_FOLD_LEVEL_HEADERFLAG) ? 1 : 0);
      level |= lev & GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
    }
    if (keepFlags)
      level = (level & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) | (styler.LevelAt(line) & ~GTK_JARNEL_FOLD_LEVEL_NUMBERMASK);
    if (level != styler.LevelAt(line))
      styler.SetLevel(line, level);
  }
}

void FoldLotDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 0) != 0;
  const unsigned int endPos = startPos + length;
  startPos = LotLineStart(styler, startPos);
  int visibleChars = 0;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  int stylePrev = startPos > 1 ? styler.StyleAt(static_cast<int>(startPos) - 2) : static_cast<int>(JARNEL_LOT_DEFAULT);
  int style = styler.StyleAt(static_cast<int>(startPos));
  int lev = GTK_JARNEL_FOLD_LEVEL_BASE;
  char chNext = styler.SafeGetCharAt(static_cast<int>(startPos));
  const auto levelOfLine = [&]() {
    int level = GTK_JARNEL_FOLD_LEVEL_BASE;
    if (style == JARNEL_LOT_FAIL)
      return level;
    if (lineCurrent == 0 || stylePrev == JARNEL_LOT_FAIL)
      level |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
    else
      level++;
    if (visibleChars == 0 && foldCompact)
      level |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
    return level;
  };
  unsigned int lineStart = startPos;
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    if (ch == '\r' && chNext == '\n') {
      const int styleNext = styler.StyleAt(static_cast<int>(i) + 2);
      lev = levelOfLine();
      const int lastLine = styler.LineFromPosition(static_cast<int>(i));
      SetLotLevels(styler, lineCurrent, lastLine, lev, false);
      lineCurrent = lastLine + 1;
      lineStart = i + 2;
      visibleChars = 0;
      stylePrev = style;
      style = styleNext;
    }
    if (!(ch == ' ' || (ch >= 0x09 && ch <= 0x0d)))
      visibleChars++;
  }
  const int lastLine = std::max(lineCurrent, styler.LineFromPosition(static_cast<int>(endPos)));
  if (lineStart < endPos && static_cast<int>(endPos) >= styler.Length()) {
    // The document's last line, without a line end: folded like any other,
    // so that it does not depend on where folding started.
    SetLotLevels(styler, lineCurrent, lastLine, levelOfLine(), false);
  } else {
    SetLotLevels(styler, lineCurrent, lastLine, lev, true);
  }
}

} // namespace

LexerModule lmLot(47, ColourizeLotDoc, "lot", FoldLotDoc);
