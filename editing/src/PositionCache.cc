/*
 * Holds the layout of text lines and the caches that spare repeated work when drawing them. A
 * caller takes a LineLayout from LineLayoutCache::Retrieve, uses it and hands it back with Dispose
 * before the next Retrieve, since only one cached layout may be out at a time. PositionCache
 * answers short strings from stored widths and measures the others on the surface. BreakFinder
 * walks a filled layout and yields the ends of its runs through First and then Next. Both use the
 * same subdivision lengths to handle long stretches in pieces.
 */
#include "PositionCache.h"

#include <cstring>

#include "Document.h"
#include "LayoutLine.h"
#include "Platform.h"
#include "ViewStyle.h"

// ---- LineLayout ------------------------------------------------------------

LineLayout::LineLayout(int maxLineLength_)
    : lineStarts(nullptr), lenLineStarts(0), lineNumber(-1), inCache(false), maxLineLength(-1), numCharsInLine(0),
      numCharsBeforeEOL(0), validity(llInvalid), xHighlightGuide(0), highlightColumn(false), containsCaret(false),
      edgeColumn(0), chars(nullptr), styles(nullptr), styleBitsSet(0), indicators(nullptr), positions(nullptr),
      hsStart(0), hsEnd(0), widthLine(wrapWidthInfinite), lines(1), wrapIndent(0) {
  bracePreviousStyles[0] = 0;
  bracePreviousStyles[1] = 0;
  // maxLineLength starts at -1, so this allocates the buffers even for a length of 0.
  Resize(maxLineLength_);
}

LineLayout::~LineLayout() {
  Free();
}

// Only grows. The old contents are dropped rather than copied, so the line has to be laid out
// again afterwards.
void LineLayout::Resize(int maxLineLength_) {
  if (maxLineLength_ > maxLineLength) {
    Free();
    chars = new char[maxLineLength_ + 1];
    styles = new unsigned char[maxLineLength_ + 1];
    indicators = new char[maxLineLength_ + 1];
    // One position more than characters: the end of the line.
    positions = new XYPOSITION[maxLineLength_ + 1 + 1];
    maxLineLength = maxLineLength_;
  }
}

void LineLayout::Free() {
  delete[] chars;
  chars = nullptr;
  delete[] styles;
  styles = nullptr;
  delete[] indicators;
  indicators = nullptr;
  delete[] positions;
  positions = nullptr;
  delete[] lineStarts;
  lineStarts = nullptr;
}

// Can only lower the validity, so a layout that is already less valid stays as it is.
void LineLayout::Invalidate(validLevel validity_) {
  if (validity > validity_)
    validity = validity_;
}

// A line past the last gives the full character count, so LineStart(line + 1) also works as the
// end of the last subline.
int LineLayout::LineStart(int line) const {
  if (line <= 0)
    return 0;
  if ((line >= lines) || !lineStarts)
    return numCharsInLine;
  return lineStarts[line];
}

// The last subline ends before the end-of-line characters, earlier ones at the start of the next.
// A single line of 12 characters with a 2-character ending gives 10.
int LineLayout::LineLastVisible(int line) const {
  if (line < 0)
    return 0;
  if ((line >= lines - 1) || !lineStarts)
    return numCharsBeforeEOL;
  return lineStarts[line + 1];
}

// An offset on a wrap point belongs to the later subline. With starts 0 and 10 and 15 characters,
// 10 is in subline 1, and so is 15, the end of the text, which the second test lets in.
bool LineLayout::InLine(int offset, int line) const {
  return ((offset >= LineStart(line)) && (offset < LineStart(line + 1))) ||
         ((offset == numCharsInLine) && (line == (lines - 1)));
}

void LineLayout::SetLineStart(int line, int start) {
  if ((line >= lenLineStarts) && (line != 0)) {
    const int newMaxLines = line + 20;
    int *newLineStarts = new int[newMaxLines];
    for (int i = 0; i < newMaxLines; i++) {
      if (i < lenLineStarts)
        newLineStarts[i] = lineStarts[i];
      else
        newLineStarts[i] = 0;
    }
    delete[] lineStarts;
    lineStarts = newLineStarts;
    lenLineStarts = newMaxLines;
  }
  lineStarts[line] = start;
}

namespace {
// Both ends count, so a brace at the end position passes. The callers' offset tests then reject
// what lies beyond the characters.
bool RangeContains(int start, int end, int pos) {
  return pos >= start && pos <= end;
}
} // namespace

// Changes the styles in the layout and keeps the former ones. RestoreBracesHighlight needs the
// same range, braces and ignoreStyle to put them back.
void LineLayout::SetBracesHighlight(int rangeStart, int rangeEnd, const int braces[2], char bracesMatchStyle,
                                    int xHighlight, bool ignoreStyle) {
  if (!ignoreStyle) {
    for (int i = 0; i < 2; i++) {
      if (RangeContains(rangeStart, rangeEnd, braces[i])) {
        const int braceOffset = braces[i] - rangeStart;
        if (braceOffset >= 0 && braceOffset < numCharsInLine) {
          bracePreviousStyles[i] = static_cast<char>(styles[braceOffset]);
          styles[braceOffset] = static_cast<unsigned char>(bracesMatchStyle);
        }
      }
    }
  }
  // Holds for each line that the pair spans, whichever brace comes first. For a line from 100 to
  // 120 and braces at 50 and 200, the second half is true: 200 >= 100 and 50 <= 120.
  if ((braces[0] >= rangeStart && braces[1] <= rangeEnd) || (braces[1] >= rangeStart && braces[0] <= rangeEnd))
    xHighlightGuide = xHighlight;
}

void LineLayout::RestoreBracesHighlight(int rangeStart, int rangeEnd, const int braces[2], bool ignoreStyle) {
  if (!ignoreStyle) {
    for (int i = 0; i < 2; i++) {
      if (RangeContains(rangeStart, rangeEnd, braces[i])) {
        const int braceOffset = braces[i] - rangeStart;
        if (braceOffset >= 0 && braceOffset < numCharsInLine)
          styles[braceOffset] = static_cast<unsigned char>(bracePreviousStyles[i]);
      }
    }
  }
  xHighlightGuide = 0;
}

// Binary search for the last index from lower to upper whose position is not beyond x, or lower if
// there is none. The positions in that range must not decrease.
int LineLayout::FindBefore(XYPOSITION x, int lower, int upper) const {
  do {
    // Rounding down would never end: with lower 3 and upper 4 the middle would be 3, and setting
    // lower to it changes nothing.
    const int middle = (upper + lower + 1) / 2; // Round high
    const XYPOSITION posMiddle = positions[middle];
    if (x < posMiddle)
      upper = middle - 1;
    else
      lower = middle;
  } while (lower < upper);
  return lower;
}

// With no characters before the line end this reads index 0, which exists because the buffers have
// one element more than the maximum length.
int LineLayout::EndLineStyle() const {
  return styles[numCharsBeforeEOL > 0 ? numCharsBeforeEOL - 1 : 0];
}

// ---- LineLayoutCache -------------------------------------------------------

LineLayoutCache::LineLayoutCache()
    : level(0), length(0), size(0), cache(nullptr), allInvalidated(false), styleClock(-1), useCount(0) {
  Allocate(0);
}

LineLayoutCache::~LineLayoutCache() {
  Deallocate();
}

// Sizes above 1 go up to the next multiple of 16 with at least one slot to spare, so slight growth
// reuses the array: 30 gives 32, and 32 gives 48.
void LineLayoutCache::Allocate(int length_) {
  PLATFORM_ASSERT(cache == nullptr);
  allInvalidated = false;
  length = length_;
  size = length;
  if (size > 1)
    size = (size / 16 + 1) * 16;
  if (size > 0)
    cache = new LineLayout *[size];
  for (int i = 0; i < size; i++)
    cache[i] = nullptr;
}

// Fits the number of slots to the level: one for the caret line, a screenful plus a caret slot,
// one per document line, or none. Layouts may be deleted here, so none may be in use.
void LineLayoutCache::AllocateForLevel(int linesOnScreen, int linesInDoc) {
  PLATFORM_ASSERT(useCount == 0);
  int lengthForLevel = 0;
  if (level == llcCaret)
    lengthForLevel = 1;
  else if (level == llcPage)
    lengthForLevel = linesOnScreen + 1;
  else if (level == llcDocument)
    lengthForLevel = linesInDoc;
  // Growing beyond the array discards every cached layout, while growth within it keeps them.
  if (lengthForLevel > size) {
    Deallocate();
    Allocate(lengthForLevel);
  } else {
    if (lengthForLevel < length) {
      // Deallocate and Invalidate look only at slots below length, so the ones cut off are freed
      // now. Setting them to null makes them usable if length grows again.
      for (int i = lengthForLevel; i < length; i++) {
        delete cache[i];
        cache[i] = nullptr;
      }
    }
    length = lengthForLevel;
  }
  PLATFORM_ASSERT(length == lengthForLevel);
  PLATFORM_ASSERT(cache != nullptr || length == 0);
}

void LineLayoutCache::Deallocate() {
  PLATFORM_ASSERT(useCount == 0);
  for (int i = 0; i < length; i++)
    delete cache[i];
  delete[] cache;
  cache = nullptr;
  length = 0;
  size = 0;
}

// The flag lets repeated full invalidations return at once. Retrieve, Dispose and SetLevel clear
// it, because a layout may have been filled again since.
void LineLayoutCache::Invalidate(LineLayout::validLevel validity_) {
  if (cache && !allInvalidated) {
    for (int i = 0; i < length; i++) {
      if (cache[i])
        cache[i]->Invalidate(validity_);
    }
    if (validity_ == LineLayout::llInvalid)
      allInvalidated = true;
  }
}

// A level of -1 keeps the current one. A new level assigns lines to other slots, so the layouts
// are dropped and the next Retrieve allocates afresh.
void LineLayoutCache::SetLevel(int level_) {
  allInvalidated = false;
  if ((level_ != -1) && (level != level_)) {
    level = level_;
    Deallocate();
  }
}

// A reused layout keeps its contents and validity, so the caller can see how much of it still
// holds. The result goes back through Dispose, whether it is cached or not.
LineLayout *LineLayoutCache::Retrieve(int lineNumber, int lineCaret, int maxChars, int styleClock_, int linesOnScreen,
                                      int linesInDoc) {
  AllocateForLevel(linesOnScreen, linesInDoc);
  // A changed clock means styling may differ, so cached layouts are lowered to a level that has
  // their text and styles checked again.
  if (styleClock != styleClock_) {
    Invalidate(LineLayout::llCheckTextAndStyle);
    styleClock = styleClock_;
  }
  allInvalidated = false;
  int pos = -1;
  LineLayout *ret = nullptr;
  if (level == llcCaret) {
    pos = 0;
  } else if (level == llcPage) {
    if (lineNumber == lineCaret)
      pos = 0;
    else if (length > 1)
      pos = 1 + (lineNumber % (length - 1));
  } else if (level == llcDocument) {
    pos = lineNumber;
  }
  if (pos >= 0) {
    PLATFORM_ASSERT(useCount == 0);
    if (cache && (pos < length)) {
      if (cache[pos]) {
        // A layout of another line, or one with buffers too short for maxChars, cannot be reused.
        if ((cache[pos]->lineNumber != lineNumber) || (cache[pos]->maxLineLength < maxChars)) {
          delete cache[pos];
          cache[pos] = nullptr;
        }
      }
      if (!cache[pos])
        cache[pos] = new LineLayout(maxChars);
      cache[pos]->lineNumber = lineNumber;
      cache[pos]->inCache = true;
      ret = cache[pos];
      useCount++;
    }
  }

  // No slot was available, for instance with caching off. inCache stays false, which tells Dispose
  // to delete the layout.
  if (!ret) {
    ret = new LineLayout(maxChars);
    ret->lineNumber = lineNumber;
  }

  return ret;
}

// An uncached layout is deleted here, while a cached one stays with the cache and only its use is
// ended. Null is accepted.
void LineLayoutCache::Dispose(LineLayout *ll) {
  allInvalidated = false;
  if (ll) {
    if (!ll->inCache)
      delete ll;
    else
      useCount--;
  }
}

// ---- PositionCache ---------------------------------------------------------

PositionCacheEntry::PositionCacheEntry() : styleNumber(0), len(0), clock(0), positions(nullptr) {}

PositionCacheEntry::~PositionCacheEntry() {
  Clear();
}

void PositionCacheEntry::Set(unsigned int styleNumber_, const char *s_, unsigned int len_, const XYPOSITION *positions_,
                             unsigned int clock_) {
  Clear();
  styleNumber = styleNumber_;
  len = len_;
  clock = clock_;
  if (s_ && positions_) {
    // One allocation holds the positions and, behind them, the text without a terminator. For len
    // 5 that is 5 + 3 elements, and the 3 extra ones take the 5 bytes as long as an element has at
    // least two.
    positions = new XYPOSITION[len + (len + 1) / 2];
    for (unsigned int i = 0; i < len; i++)
      positions[i] = positions_[i];
    std::memcpy(reinterpret_cast<char *>(positions + len), s_, len);
  }
}

void PositionCacheEntry::Clear() {
  delete[] positions;
  positions = nullptr;
  styleNumber = 0;
  len = 0;
  clock = 0;
}

// Comparing the text itself turns a hash collision into a miss instead of wrong widths. On a miss
// positions_ is left untouched.
bool PositionCacheEntry::Retrieve(unsigned int styleNumber_, const char *s_, unsigned int len_,
                                  XYPOSITION *positions_) const {
  if ((styleNumber == styleNumber_) && (len == len_) && positions &&
      (std::memcmp(reinterpret_cast<char *>(positions + len), s_, len) == 0)) {
    for (unsigned int i = 0; i < len; i++)
      positions_[i] = positions[i];
    return true;
  }
  return false;
}

// Mixes the characters, the length and the style number, relying on unsigned wrap-around. The
// first character is read before the length is looked at, so s needs at least one readable byte.
unsigned int PositionCacheEntry::Hash(unsigned int styleNumber_, const char *s, unsigned int len_) {
  unsigned int ret = static_cast<unsigned int>(static_cast<int>(s[0])) << 7;
  for (unsigned int i = 0; i < len_; i++) {
    ret *= 1000003;
    ret ^= static_cast<unsigned int>(static_cast<int>(s[i]));
  }
  ret *= 1000003;
  ret ^= len_;
  ret *= 1000003;
  ret ^= styleNumber_;
  return ret;
}

bool PositionCacheEntry::NewerThan(const PositionCacheEntry &other) const {
  return clock > other.clock;
}

// Unused entries keep 0 and so stay older than used ones, which all become 1.
void PositionCacheEntry::ResetClock() {
  if (clock > 0)
    clock = 1;
}

PositionCache::PositionCache() : pces(nullptr), size(0x400), clock(1), allClear(true) {
  pces = new PositionCacheEntry[size];
}

PositionCache::~PositionCache() {
  Clear();
  delete[] pces;
  pces = nullptr;
}

// allClear spares the walk over the entries when nothing has been measured since the last clear.
void PositionCache::Clear() {
  if (!allClear) {
    for (size_t i = 0; i < size; i++)
      pces[i].Clear();
  }
  clock = 1;
  allClear = true;
}

void PositionCache::SetSize(size_t size_) {
  // Allocated first: when the new entries cannot be had, the cache keeps
  // the ones it has instead of pointing at freed memory.
  PositionCacheEntry *pcesNew = new PositionCacheEntry[size_];
  // Clear walks the old entries by the old size, so it has to run before either is replaced. A
  // size of 0 is allowed and makes MeasureWidths work without caching.
  Clear();
  delete[] pces;
  size = size_;
  pces = pcesNew;
}

void PositionCache::MeasureWidths(Surface *surface, const ViewStyle &vstyle, unsigned int styleNumber, const char *s,
                                  unsigned int len, XYPOSITION *positions, const Document *pdoc) {
  allClear = false;
  int probe = -1;
  if ((size > 0) && (len < 30)) {
    // Only store short strings in the cache so it doesn't churn with
    // long comments with only a single comment.

    // Two way associative: try two probe positions.
    const unsigned int hashValue = PositionCacheEntry::Hash(styleNumber, s, len);
    // With 1024 entries, a hash of 1000 probes slot 1000 and then 1000 * 37 % 1024 = 136.
    probe = static_cast<int>(hashValue % size);
    if (pces[probe].Retrieve(styleNumber, s, len, positions))
      return;
    // If both slots miss, the one with the lower clock is replaced. An unused slot has clock 0 and
    // therefore goes first.
    const int probe2 = static_cast<int>((hashValue * 37) % size);
    if (pces[probe2].Retrieve(styleNumber, s, len, positions))
      return;
    // Not found. Choose the oldest of the two slots to replace
    if (pces[probe].NewerThan(pces[probe2]))
      probe = probe2;
  }
  if (len > BreakFinder::lengthStartSubdivision) {
    // Break up into segments
    unsigned int startSegment = 0;
    // Each segment is measured from its own start, so the end of the previous one is added: if the
    // first ends at 700, a 10 in the second becomes 710.
    XYPOSITION xStartSegment = 0;
    while (startSegment < len) {
      unsigned int lenSegment = len - startSegment;
      if (lenSegment > BreakFinder::lengthEachSubdivision)
        lenSegment = BreakFinder::lengthEachSubdivision;
      // With a document, it chooses where to cut. The result has to be above 0, or the loop would
      // not advance.
      if (pdoc)
        lenSegment = static_cast<unsigned int>(
            pdoc->SafeSegment(s + startSegment, len - startSegment, BreakFinder::lengthEachSubdivision));
      surface->MeasureWidths(vstyle.styles[styleNumber].font, s + startSegment, lenSegment, positions + startSegment);
      for (unsigned int inSeg = 0; inSeg < lenSegment; inSeg++)
        positions[startSegment + inSeg] += xStartSegment;
      xStartSegment = positions[startSegment + lenSegment - 1];
      startSegment += lenSegment;
    }
    return;
  }
  surface->MeasureWidths(vstyle.styles[styleNumber].font, s, len, positions);
  if (probe >= 0) {
    clock++;
    if (clock > 60000) {
      // Since there are only 16 bits for the clock, wrap it round and
      // reset all cache entries so none get stuck with a high clock.
      for (size_t i = 0; i < size; i++)
        pces[i].ResetClock();
      // The entry stored next gets 2, which makes it newer than all those just reset to 1.
      clock = 2;
    }
    pces[probe].Set(styleNumber, s, len, positions, clock);
  }
}

// ---- BreakFinder -----------------------------------------------------------

namespace {
bool IsControlCharacter(int ch) {
  // iscntrl returns true for lots of chars > 127 which are displayable
  return ch >= 0 && ch < ' ';
}
} // namespace

// Keeps selAndEdge ascending and without duplicates, so Next can follow it with a single index:
// adding 4 to 2, 7 gives 2, 4, 7, and adding 7 again changes nothing. Values before nextBreak are
// dropped, as the walk begins there and would never reach them.
void BreakFinder::Insert(int val) {
  // Expand if needed
  if (saeLen >= saeSize) {
    saeSize *= 2;
    int *selAndEdgeNew = new int[saeSize];
    for (unsigned int j = 0; j < saeLen; j++)
      selAndEdgeNew[j] = selAndEdge[j];
    delete[] selAndEdge;
    selAndEdge = selAndEdgeNew;
  }

  if (val >= nextBreak) {
    for (unsigned int j = 0; j < saeLen; j++) {
      if (val == selAndEdge[j])
        return;
      if (val < selAndEdge[j]) {
        for (unsigned int k = saeLen; k > j; k--)
          selAndEdge[k] = selAndEdge[k - 1];
        saeLen++;
        selAndEdge[j] = val;
        return;
      }
    }
    // Not less than any so append
    selAndEdge[saeLen++] = val;
  }
}

BreakFinder::BreakFinder(const LineLayout *ll_, int lineStart_, int lineEnd_, int posLineStart_, int xStart,
                         const std::vector<std::pair<int, int>> *selections, const Document *pdoc_)
    : ll(ll_), lineStart(lineStart_), lineEnd(lineEnd_), posLineStart(posLineStart_), nextBreak(lineStart_),
      selAndEdge(nullptr), saeSize(0), saeLen(0), saeCurrentPos(0), saeNext(0), subBreak(-1), pdoc(pdoc_) {
  saeSize = 8;
  selAndEdge = new int[saeSize];
  for (unsigned int j = 0; j < saeSize; j++)
    selAndEdge[j] = 0;

  // Search for first visible break
  // First find the first visible character
  nextBreak = ll->FindBefore(static_cast<XYPOSITION>(xStart), lineStart, lineEnd);
  // Now back to a style break
  while ((nextBreak > lineStart) && (ll->styles[nextBreak] == ll->styles[nextBreak - 1]))
    nextBreak--;

  // Insert compares with nextBreak, so the starting break is settled before anything is added. A
  // stored value is the index of the last character before a break, hence the - 1: with
  // posLineStart 100, a selection from 105 to 110 stores 4 and 9, and runs end at 5 and 10.
  if (selections) {
    const int segStart = posLineStart;
    const int segEnd = posLineStart + lineEnd;
    for (const auto &range : *selections) {
      // The two ends may come in either order, so they are sorted before being clipped to the
      // line.
      int start = range.first < range.second ? range.first : range.second;
      int end = range.first < range.second ? range.second : range.first;
      if (start < segStart)
        start = segStart;
      if (end > segEnd)
        end = segEnd;
      if (start < end) {
        if (start >= 0)
          Insert(start - posLineStart - 1);
        if (end >= 0)
          Insert(end - posLineStart - 1);
      }
    }
  }
  Insert(ll->edgeColumn - 1);
  Insert(lineEnd - 1);

  if (pdoc && pdoc->codePage == 65001) {
    int trailBytes = 0;
    for (int pos = -1;;) {
      pos++;
      if (pos >= lineEnd)
        break;
      if (BadUTF(ll->chars + pos, lineEnd - pos, trailBytes)) {
        // Breaks on both sides give the bad byte a run of its own.
        Insert(pos - 1);
        Insert(pos);
      }
    }
  }
  // nextBreak is not negative, so -1 matches nothing and runs then end only at style changes and
  // control characters.
  saeNext = (saeLen > 0) ? selAndEdge[0] : -1;
}

BreakFinder::~BreakFinder() {
  delete[] selAndEdge;
}

int BreakFinder::First() const {
  return nextBreak;
}

// Each call returns the end of the next run, up to lineEnd. subBreak is -1 between runs, and
// inside a long run it is where the last returned piece ended.
int BreakFinder::Next() {
  if (subBreak == -1) {
    const int prev = nextBreak;
    while (nextBreak < lineEnd) {
      // Looks one character ahead, so the layout's buffers have to be filled up to index lineEnd.
      // Testing both characters for control codes puts a break before and after each of them.
      if ((ll->styles[nextBreak] != ll->styles[nextBreak + 1]) || (nextBreak == saeNext) ||
          IsControlCharacter(static_cast<unsigned char>(ll->chars[nextBreak])) ||
          IsControlCharacter(static_cast<unsigned char>(ll->chars[nextBreak + 1]))) {
        if (nextBreak == saeNext) {
          saeCurrentPos++;
          saeNext = (saeLen > saeCurrentPos) ? selAndEdge[saeCurrentPos] : -1;
        }
        nextBreak++;
        // A short run is returned whole. A long one leaves the loop with its end in nextBreak, and
        // the code below hands it out in pieces.
        if ((nextBreak - prev) < lengthStartSubdivision)
          return nextBreak;
        break;
      }
      nextBreak++;
    }
    if ((nextBreak - prev) < lengthStartSubdivision)
      return nextBreak;
    subBreak = prev;
  }
  // Splitting up a long run from prev to nextBreak in lots of approximately lengthEachSubdivision.
  // For very long runs add extra breaks after spaces or if no spaces before low punctuation.
  if ((nextBreak - subBreak) <= lengthEachSubdivision) {
    // The remainder fits in one piece, so the next call looks for a new run.
    subBreak = -1;
    return nextBreak;
  }
  // Without a document, a run of 2.5 times lengthEachSubdivision comes out in three pieces, ending
  // after one length, after two and at nextBreak.
  if (pdoc)
    subBreak += pdoc->SafeSegment(ll->chars + subBreak, nextBreak - subBreak, lengthEachSubdivision);
  else
    subBreak += lengthEachSubdivision;
  if (subBreak >= nextBreak) {
    subBreak = -1;
    return nextBreak;
  }
  return subBreak;
}
