// Styling on demand, style runs and the fold structure of a document.
#include <algorithm>

#include "Document.h"
#include "LexInterface.h"

namespace {

// A line's fold level packs a nesting number with flag bits for blank lines and fold headers, so
// numbers are masked before they are compared.
constexpr int levelBase = GTK_JARNEL_FOLD_LEVEL_BASE;
constexpr int levelNumberMask = GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
constexpr int levelWhite = GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
constexpr int levelHeader = GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;

// A blank line counts as subordinate whatever its number, so it does not end a block by itself.
// Otherwise the number must be strictly greater: against a start of 2, 3 is subordinate and 2 is
// not.
bool IsSubordinate(int levelStart, int levelTry) {
  if (levelTry & levelWhite)
    return true;
  return (levelStart & levelNumberMask) < (levelTry & levelNumberMask);
}

} // namespace

void Document::EnsureStyledTo(int pos) {
  if (stylingDepth > 0 || pos <= endStyled)
    return;
  IncrementStyleClock();
  if (pli && !pli->UseContainerLexing()) {
    const int lineEndStyled = LineFromPosition(GetEndStyled());
    // Lexing restarts at the beginning of the line holding the end of the styled text, so a partly
    // styled line is lexed again from its first byte.
    const int endStyledTo = LineStart(lineEndStyled);
    pli->Colourise(endStyledTo, pos);
  } else {
    // Ask the watchers in turn until one of them has styled far enough.
    for (size_t i = 0; pos > GetEndStyled() && i < watchers.size(); i++)
      watchers[i].watcher->NotifyStyleNeeded(this, watchers[i].userData, pos);
  }
}

// The two directions return different kinds of position. From 6 in a run covering 5 to 8, a
// negative delta gives 5, the run's first byte, and any other gives 9, one past its last. With
// singleLine a line end also stops the walk.
int Document::ExtendStyleRange(int pos, int delta, bool singleLine) {
  const int sStart = static_cast<unsigned char>(StyleAt(pos));
  auto sameRun = [&](int p) {
    return static_cast<unsigned char>(StyleAt(p)) == sStart &&
           (!singleLine || (CharAt(p) != '\r' && CharAt(p) != '\n'));
  };
  if (delta < 0) {
    while (pos > 0 && sameRun(pos))
      pos--;
    pos++;
  } else {
    while (pos < Length() && sameRun(pos))
      pos++;
  }
  return pos;
}

// Finds the nearest header above with a smaller number. For a line numbered 3, a header numbered 3
// is skipped and one numbered 2 is taken.
int Document::GetFoldParent(int line) const {
  // A line before the document has no parent; lines after it have no fold
  // levels of their own, so the walk starts at the last line instead of
  // stepping down through all of them.
  if (line <= 0)
    return -1;
  const int level = GetLevel(line) & levelNumberMask;
  int lineLook = std::min(line, LinesTotal()) - 1;
  while ((lineLook > 0) && ((!(GetLevel(lineLook) & levelHeader)) || ((GetLevel(lineLook) & levelNumberMask) >= level)))
    lineLook--;
  if ((lineLook >= 0) && (GetLevel(lineLook) & levelHeader) && ((GetLevel(lineLook) & levelNumberMask) < level))
    return lineLook;
  return -1;
}

// A level of -1 means the parent's own number, and a lastLine of -1 means no limit. With nothing
// subordinate below, lineParent itself is returned.
int Document::GetLastChild(int lineParent, int level, int lastLine) {
  // A line before the document has no fold: walking down from it would
  // take about as many steps as there are negative lines.
  if (lineParent < 0)
    return lineParent;
  if (level == -1)
    level = GetLevel(lineParent) & levelNumberMask;
  const int maxLine = LinesTotal();
  const int lookLastLine = (lastLine != -1) ? Platform::Minimum(LinesTotal() - 1, lastLine) : -1;
  int lineMaxSubord = lineParent;
  while (lineMaxSubord < maxLine - 1) {
    // The start of the line after next is the end of the next line, whose level is read below, so
    // that line is styled first.
    EnsureStyledTo(LineStart(lineMaxSubord + 2));
    if (!IsSubordinate(level, GetLevel(lineMaxSubord + 1)))
      break;
    // The limit takes effect on a line that is not blank, so the walk runs on through blank lines
    // at the limit.
    if ((lookLastLine != -1) && (lineMaxSubord >= lookLastLine) && !(GetLevel(lineMaxSubord) & levelWhite))
      break;
    lineMaxSubord++;
  }
  if (lineMaxSubord > lineParent) {
    // Trailing blank lines belong to the enclosing block.
    if (level > (GetLevel(lineMaxSubord + 1) & levelNumberMask)) {
      // With level 2, a following line numbered 1 makes the block give up a blank last line, while
      // one numbered 2 leaves it in.
      if (GetLevel(lineMaxSubord) & levelWhite)
        lineMaxSubord--;
    }
  }
  return lineMaxSubord;
}

void Document::GetHighlightDelimiters(HighlightDelimiter &highlightDelimiter, int line, int lastLine) {
  int level = GetLevel(line);
  // Bounds the downward walks, so a long block is not followed, or styled, to its end. The
  // reported block end may therefore lie before the real one.
  const int lookLastLine = Platform::Maximum(line, lastLine) + 1;

  int lookLine = line;
  int lookLineLevel = level;
  int lookLineLevelNum = lookLineLevel & levelNumberMask;
  // Moves up past blank lines and past headers with nothing deeper directly below them, as neither
  // shows which block the line is in.
  while ((lookLine > 0) &&
         ((lookLineLevel & levelWhite) ||
          ((lookLineLevel & levelHeader) && (lookLineLevelNum >= (GetLevel(lookLine + 1) & levelNumberMask))))) {
    lookLineLevel = GetLevel(--lookLine);
    lookLineLevelNum = lookLineLevel & levelNumberMask;
  }

  int beginFoldBlock = (lookLineLevel & levelHeader) ? lookLine : GetFoldParent(lookLine);
  if (beginFoldBlock == -1) {
    highlightDelimiter.Clear();
    return;
  }

  int endFoldBlock = GetLastChild(beginFoldBlock, -1, lookLastLine);
  int firstChangeableLineBefore = -1;
  // The block can end above the line, for instance when it gave up a trailing blank. Headers
  // further up are then tried for one whose last child is exactly this line, and a later match
  // replaces an earlier one, so the outermost found wins.
  if (endFoldBlock < line) {
    lookLine = beginFoldBlock - 1;
    lookLineLevel = GetLevel(lookLine);
    lookLineLevelNum = lookLineLevel & levelNumberMask;
    while ((lookLine >= 0) && (lookLineLevelNum >= levelBase)) {
      if (lookLineLevel & levelHeader) {
        if (GetLastChild(lookLine, -1, lookLastLine) == line) {
          beginFoldBlock = lookLine;
          endFoldBlock = line;
          firstChangeableLineBefore = line - 1;
        }
      }
      // A base-level line with a deeper line just above it marks where another top-level block
      // ended, so the search stops there.
      if ((lookLine > 0) && (lookLineLevelNum == levelBase) &&
          ((GetLevel(lookLine - 1) & levelNumberMask) > lookLineLevelNum))
        break;
      lookLineLevel = GetLevel(--lookLine);
      lookLineLevelNum = lookLineLevel & levelNumberMask;
    }
  }
  if (firstChangeableLineBefore == -1) {
    for (lookLine = line - 1, lookLineLevel = GetLevel(lookLine), lookLineLevelNum = lookLineLevel & levelNumberMask;
         lookLine >= beginFoldBlock;
         lookLineLevel = GetLevel(--lookLine), lookLineLevelNum = lookLineLevel & levelNumberMask) {
      // The nearest blank or deeper line above, within the block, bounds the change on that side.
      if ((lookLineLevel & levelWhite) || (lookLineLevelNum > (level & levelNumberMask))) {
        firstChangeableLineBefore = lookLine;
        break;
      }
    }
  }
  if (firstChangeableLineBefore == -1)
    firstChangeableLineBefore = beginFoldBlock - 1;

  int firstChangeableLineAfter = -1;
  for (lookLine = line + 1, lookLineLevel = GetLevel(lookLine), lookLineLevelNum = lookLineLevel & levelNumberMask;
       lookLine <= endFoldBlock;
       lookLineLevel = GetLevel(++lookLine), lookLineLevelNum = lookLineLevel & levelNumberMask) {
    // Below, the bound is the first header that has deeper lines under it.
    if ((lookLineLevel & levelHeader) && (lookLineLevelNum < (GetLevel(lookLine + 1) & levelNumberMask))) {
      firstChangeableLineAfter = lookLine;
      break;
    }
  }
  if (firstChangeableLineAfter == -1)
    firstChangeableLineAfter = endFoldBlock + 1;

  // For a block from 10 to 20 with no such lines inside it, the changeable bounds are 9 and 21,
  // just outside the block.
  highlightDelimiter.blockBegin = beginFoldBlock;
  highlightDelimiter.blockEnd = endFoldBlock;
  highlightDelimiter.changeableBefore = firstChangeableLineBefore;
  highlightDelimiter.changeableAfter = firstChangeableLineAfter;
}
