// Laid-out lines, their cache, the cache of measured runs and the splitting
// of a line into runs for drawing.
#ifndef JARNEL_POSITIONCACHE_H
#define JARNEL_POSITIONCACHE_H

#include <utility>
#include <vector>

#include "Surface.h"

// Read while splitting a line into runs; the caller owns them.
class Document;
class ViewStyle;

class LineLayout {
  friend class LineLayoutCache;
  int *lineStarts;
  int lenLineStarts;
  int lineNumber;
  bool inCache;

public:
  enum {
    wrapWidthInfinite = 0x7ffffff
  };
  int maxLineLength;
  int numCharsInLine;
  int numCharsBeforeEOL;
  enum validLevel {
    llInvalid,
    llCheckTextAndStyle,
    llPositions,
    llLines
  } validity;
  int xHighlightGuide;
  bool highlightColumn;
  bool containsCaret;
  int edgeColumn;
  char *chars;
  unsigned char *styles;
  int styleBitsSet;
  char *indicators;
  XYPOSITION *positions;
  char bracePreviousStyles[2];

  int hsStart;
  int hsEnd;

  int widthLine;
  int lines;
  XYPOSITION wrapIndent;

  explicit LineLayout(int maxLineLength_);
  LineLayout(const LineLayout &) = delete;
  LineLayout &operator=(const LineLayout &) = delete;
  virtual ~LineLayout();
  void Resize(int maxLineLength_);
  void Free();
  void Invalidate(validLevel validity_);
  int LineStart(int line) const;
  int LineLastVisible(int line) const;
  bool InLine(int offset, int line) const;
  void SetLineStart(int line, int start);
  // Brace positions are document positions; rangeStart..rangeEnd is the line.
  void SetBracesHighlight(int rangeStart, int rangeEnd, const int braces[2], char bracesMatchStyle, int xHighlight,
                          bool ignoreStyle);
  void RestoreBracesHighlight(int rangeStart, int rangeEnd, const int braces[2], bool ignoreStyle);
  int FindBefore(XYPOSITION x, int lower, int upper) const;
  int EndLineStyle() const;
  int LineNumber() const { return lineNumber; }
  bool InCache() const { return inCache; }
};

// Keeps the layouts of the lines the cache level asks for (llcNone: none,
// llcCaret: the caret line, llcPage: the caret line and a page of others,
// llcDocument: every line).  Retrieve answers a layout for a line, laid out
// again when the style clock moved; one from the cache stays owned by the
// cache, any other belongs to the caller, and each is handed back through
// Dispose (AutoLineLayout does it).  Only one cached layout may be out at a
// time.  Not thread-safe: the editor uses it from the GTK main thread.
class LineLayoutCache {
  int level;
  int length;
  int size;
  LineLayout **cache;
  bool allInvalidated;
  int styleClock;
  int useCount;
  void Allocate(int length_);
  void AllocateForLevel(int linesOnScreen, int linesInDoc);

public:
  LineLayoutCache();
  LineLayoutCache(const LineLayoutCache &) = delete;
  LineLayoutCache &operator=(const LineLayoutCache &) = delete;
  virtual ~LineLayoutCache();
  void Deallocate();
  enum {
    llcNone = 0,
    llcCaret = 1,
    llcPage = 2,
    llcDocument = 3
  };
  void Invalidate(LineLayout::validLevel validity_);
  void SetLevel(int level_);
  int GetLevel() const { return level; }
  int Slots() const { return size; }
  int Length() const { return length; }
  LineLayout *Retrieve(int lineNumber, int lineCaret, int maxChars, int styleClock_, int linesOnScreen, int linesInDoc);
  void Dispose(LineLayout *ll);
};

// Holds a layout retrieved from the cache and gives it back on scope exit.
class AutoLineLayout {
  LineLayoutCache &llc;
  LineLayout *ll;

public:
  AutoLineLayout(LineLayoutCache &llc_, LineLayout *ll_) : llc(llc_), ll(ll_) {}
  AutoLineLayout(const AutoLineLayout &) = delete;
  AutoLineLayout &operator=(const AutoLineLayout &) = delete;
  ~AutoLineLayout() { llc.Dispose(ll); }
  LineLayout *operator->() const { return ll; }
  operator LineLayout *() const { return ll; }
};

// One measured run: the style, the bytes and their positions, copied into
// storage the entry owns.  The clock tells which entry was used last, so
// that a new run replaces the older of its two hash slots.
class PositionCacheEntry {
  unsigned int styleNumber : 8;
  unsigned int len : 8;
  unsigned int clock : 16;
  XYPOSITION *positions;

public:
  PositionCacheEntry();
  PositionCacheEntry(const PositionCacheEntry &) = delete;
  PositionCacheEntry &operator=(const PositionCacheEntry &) = delete;
  ~PositionCacheEntry();
  void Set(unsigned int styleNumber_, const char *s_, unsigned int len_, const XYPOSITION *positions_,
           unsigned int clock_);
  void Clear();
  bool Retrieve(unsigned int styleNumber_, const char *s_, unsigned int len_, XYPOSITION *positions_) const;
  static unsigned int Hash(unsigned int styleNumber_, const char *s, unsigned int len_);
  bool NewerThan(const PositionCacheEntry &other) const;
  void ResetClock();
  unsigned int Clock() const { return clock; }
};

class PositionCache {
  PositionCacheEntry *pces;
  size_t size;
  unsigned int clock;
  bool allClear;

public:
  PositionCache();
  PositionCache(const PositionCache &) = delete;
  PositionCache &operator=(const PositionCache &) = delete;
  ~PositionCache();
  void Clear();
  void SetSize(size_t size_);
  size_t GetSize() const { return size; }
  void MeasureWidths(Surface *surface, const ViewStyle &vstyle, unsigned int styleNumber, const char *s,
                     unsigned int len, XYPOSITION *positions, const Document *pdoc);
  // The entry a run of fewer than 30 bytes would be kept in, for tests.
  const PositionCacheEntry &Entry(size_t index) const { return pces[index]; }
};

// Splits one sub-line of a layout into the runs that are drawn one at a
// time.
class BreakFinder {
  const LineLayout *ll;
  int lineStart;
  int lineEnd;
  int posLineStart;
  int nextBreak;
  int *selAndEdge;
  unsigned int saeSize;
  unsigned int saeLen;
  unsigned int saeCurrentPos;
  int saeNext;
  int subBreak;
  const Document *pdoc;
  void Insert(int val);

public:
  enum {
    lengthStartSubdivision = 300,
    lengthEachSubdivision = 100
  };
  // selections: document ranges (start, end) to break at, or null.
  BreakFinder(const LineLayout *ll_, int lineStart_, int lineEnd_, int posLineStart_, int xStart,
              const std::vector<std::pair<int, int>> *selections, const Document *pdoc_);
  BreakFinder(const BreakFinder &) = delete;
  BreakFinder &operator=(const BreakFinder &) = delete;
  ~BreakFinder();
  int First() const;
  int Next();
};

#endif
