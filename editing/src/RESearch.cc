#include "RESearch.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr unsigned char blkBit[8] = {1, 2, 4, 8, 16, 32, 64, 128};

bool IsInSet(const unsigned char *set, unsigned char c) {
  return (set[c >> 3] & blkBit[c & 7]) != 0;
}

int HexValue(int c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

unsigned char OtherCase(unsigned char c) {
  if (c >= 'a' && c <= 'z')
    return static_cast<unsigned char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z')
    return static_cast<unsigned char>(c - 'A' + 'a');
  return c;
}

// The engine's view of a CharacterIndexer.
class IndexedText {
  CharacterIndexer &ci;

public:
  explicit IndexedText(CharacterIndexer &ci_) : ci(ci_) {}
  char At(int i) { return ci.CharAt(i); }
  // The first position in [from, end) holding c, or end.
  int Find(char c, int from, int end) {
    while (from < end && ci.CharAt(from) != c)
      from++;
    return from;
  }
};

// Bytes in memory standing for positions [start, end).
class FlatText {
  const char *text;
  int start;
  int end;

public:
  FlatText(const char *text_, int start_, int end_) : text(text_), start(start_), end(end_) {}
  char At(int i) const { return (i >= start && i < end) ? text[i - start] : 0; }
  int Find(char c, int from, int stop) const {
    if (from >= stop)
      return stop;
    const void *hit = std::memchr(text + (from - start), c, static_cast<size_t>(stop - from));
    return hit ? start + static_cast<int>(static_cast<const char *>(hit) - text) : stop;
  }
};

} // namespace

const unsigned char *FindByteInRange(const unsigned char *p, const unsigned char *end, unsigned char low,
                                     unsigned char high) {
  if (low == high) {
#ifdef __SSE2__
    // Where the byte is common the next one is mostly near: the first
    // bytes are read here, saving the call.
    const __m128i byte = _mm_set1_epi8(static_cast<char>(low));
    for (int near = 0; near < 2 && end - p >= 16; near++, p += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
      if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, byte))))
        return p + __builtin_ctz(mask);
    }
#endif
    // One byte: the C library's search reads the widest words the
    // processor has.
    const void *hit = p < end ? std::memchr(p, low, static_cast<size_t>(end - p)) : nullptr;
    return hit ? static_cast<const unsigned char *>(hit) : end;
  }
#ifdef __SSE2__
  const __m128i base = _mm_set1_epi8(static_cast<char>(low));
  const __m128i span = _mm_set1_epi8(static_cast<char>(high - low));
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), base);
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, span), v)));
    if (mask)
      return p + __builtin_ctz(mask);
  }
#endif
  for (; p < end; p++)
    if (static_cast<unsigned char>(*p - low) <= static_cast<unsigned char>(high - low))
      return p;
  return end;
}

namespace {

// The last byte of [begin, end) in the range low ... high, or null: the
// same from the end.
const unsigned char *FindLastByteInRange(const unsigned char *begin, const unsigned char *end, unsigned char low,
                                         unsigned char high) {
  if (low == high)
    return begin < end ? static_cast<const unsigned char *>(memrchr(begin, low, static_cast<size_t>(end - begin)))
                       : nullptr;
#ifdef __SSE2__
  const __m128i base = _mm_set1_epi8(static_cast<char>(low));
  const __m128i span = _mm_set1_epi8(static_cast<char>(high - low));
  for (; end - begin >= 16; end -= 16) {
    const __m128i v = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(end - 16)), base);
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, span), v)));
    if (mask)
      return end - 16 + (31 - __builtin_clz(mask));
  }
#endif
  while (end > begin) {
    --end;
    if (static_cast<unsigned char>(*end - low) <= static_cast<unsigned char>(high - low))
      return end;
  }
  return nullptr;
}

} // namespace

// ---- State sets ------------------------------------------------------------
//
// A program without back-references is a sequence of items without
// alternatives: each matches one byte of a set, a run of such bytes (a
// closure), at most one (optional), or nothing but a condition on its
// position (tags, anchors, word edges).  Whether the items from k on match
// from position p (ending anywhere) depends only on k, p and the text from
// p on, so one pass from the end of the range down to its start gives, at
// each position, the set of items from which the rest of the program
// matches there: a row of bits, item k in bit K - k and the end of the
// program in bit 0.  A match begins at p when the row holds item 0.  The
// match the backtracking rules choose from there is then read off the rows:
// a greedy closure takes its longest extent after which the rest matches, a
// lazy one its shortest, an optional item its byte when the rest matches
// after it.  The rows of every 64th position are kept, and those between
// are worked out again from them as the match is read.
struct RESearch::StateSets {
  enum Kind : unsigned char {
    Plain,
    Star,
    Lazy,
    Optional,
    TagStart,
    TagEnd,
    WordStart,
    WordEnd,
    LineStart,
    LineEnd
  };
  struct Item {
    Kind kind;
    unsigned char tag;
    unsigned char set[BITBLK];
    int byte; // a plain byte item's byte, else -1
  };
  static constexpr int blockRows = 64;
  // The conditions on a position that zero-width items test, as bits.
  enum {
    AtWordStart = 1,
    AtWordEnd = 2,
    AtLineStart = 4,
    AtLineEnd = 8,
    Conditions = 16
  };

  std::vector<Item> items;
  int K = 0; // items
  int W = 1; // 64-bit words of a row
  // A closure over an item that cannot repeat: no match.
  bool never = false;
  // Anchors or word edges: which items a position lets a match pass over
  // depends on the position.
  bool positional = false;
  // Plain byte items, and those of the byte 0, which a match may take past
  // the end of the range.
  int plainChars = 0;
  int plainZeros = 0;
  // For each byte, the items of one byte (plain or optional) and the
  // closures whose set holds it, and the plain byte items of that byte
  // (past the end of the range); 256 rows of W words.
  std::vector<uint64_t> advance, repeat, advanceTail;
  // For each combination of conditions, the runs of items a match may pass
  // over without a byte: the bit below each run (first), its highest bit
  // (last) and the run's bits (fill); Conditions rows of W words.
  std::vector<uint64_t> first, last, fill;
  bool passes[Conditions] = {};
  // How the items passed over are added without conditions, for one word
  // a row: 0 none, 1 or 2 a shift for each item of the longest run, 3 the
  // general formula.
  int passKind = 0;
  // The bytes whose items differ from those of the most common kind of
  // byte: over the others a row that one of them left as it was stays so.
  bool telling[256] = {};
  bool word[256] = {};

  // The current search: the bytes of [lp, endp), those from endp to hi,
  // the rows kept and the block of rows worked out last.
  const unsigned char *body = nullptr;
  const unsigned char *tail = nullptr;
  int lp = 0, endp = 0, hi = 0;
  std::vector<uint64_t> checkpoints, block, scratch;
  int blockIndex = -1;
  // The state of each position from statesLow to statesHigh, which the
  // states gave to Scan (stateAt[hi - p] for p), so that the match is read
  // off their rows with no block worked out again; kept for ranges of at
  // most maxStatesAt positions.
  static constexpr int maxStatesAt = 1 << 20;
  std::vector<int> stateAt;
  int statesLow = 0, statesHigh = -1;

  // The rows met inside ranges, kept across searches as states of an
  // automaton: for each state and column (the class of the byte, and when
  // the program is positional whether the byte before it is a word
  // character) the state of the row before it (as Transit gives it), or -1
  // until it is first needed.  Bytes of one class have the same items and
  // are alike as word characters.  Past maxStates states a search goes on
  // by the rows themselves.
  unsigned char classOf[256] = {};
  int classes = 1;
  int shift = 1; // the columns of a state are 1 << shift, at least 2
  int maxStates = 0;
  std::vector<uint64_t> stateRows;
  std::vector<int> transitions;
  std::vector<unsigned char> accepting; // the state's row holds item 0
  std::vector<int> slots;               // the states by their rows: id + 1, or 0
  // Two bytes at a time, for a program without conditions and few columns:
  // for each state and pair of columns (that of the byte read first, the
  // later one, in the high bits) the state two bytes on, as the start of
  // its pairs, or -1 until it is first needed; the state between them; and
  // whether that one accepts (bit 0) and the last one (bit 1).
  bool pairs = false;
  // The one-word row StateOf was asked for last and its state (-1: none):
  // the row a search of a range begins from is mostly the same.
  uint64_t recentRow = 0;
  int recentState = -1;
  // The state of the row at the end of a range (Top), for a program
  // without conditions, or -1 until it is first needed; and the bytes
  // that leave its row, when they make one range (topSkip): LastOnLine
  // goes straight on from the row to the last of them before it.  It
  // gives that up where it passes over few bytes.
  int topState = -1;
  bool topSkip = false;
  unsigned char topLeaveLow = 0, topLeaveHigh = 0;
  long topSkips = 0, topSkipped = 0;
  std::vector<int> pairMoves;
  std::vector<int> pairMiddle;
  std::vector<unsigned char> pairAccepts;
  std::vector<uint64_t> spare; // a row being worked out

  // Forward over lines, for a program of one-word rows without conditions
  // that matches no empty text (lines): bit k of a row holds item k when
  // the items before it match the text just before the position for a
  // match beginning anywhere on its line, and bit K when a whole match
  // ends there.  A byte that ends a line brings back lineRow, the row at a
  // line's start.  The rows met are kept as states, with their transitions
  // by the class of the byte (lineClassOf): the start of the next state's
  // transitions, lineUnknown until first needed, or lineAccept when a match
  // ends on the byte.  Past maxStates states, or lineMaxStates, they are
  // all let go and met anew.
  bool lines = false;
  uint64_t lineRow = 0;
  uint64_t lineTake[256] = {}; // items of one byte whose set holds the byte
  uint64_t lineStay[256] = {}; // closures whose set holds it
  uint64_t linePass = 0;       // items a match may pass over without a byte
  unsigned char lineClassOf[256] = {};
  int lineClasses = 0;
  std::vector<uint64_t> lineRows;
  static constexpr unsigned lineAccept = 0xfffffffe, lineUnknown = 0xffffffff;
  std::vector<unsigned> lineMoves;
  // Two bytes a step where the classes are few (linePairing): for each
  // state and pair of classes (that of the first byte in lineHigh, the
  // class times lineClasses) the start of the pairs of the state two bytes
  // on, or lineAccept where a match ends on either byte.
  bool linePairing = false;
  unsigned lineHigh[256] = {};
  std::vector<unsigned> linePairs;
  std::unordered_map<uint64_t, int> lineStates;
  unsigned lineLets = 0; // the times every state was let go of
  int lineMaxStates = 0;
  // The state of lineRow, while lineStartLets is lineLets + 1.
  int lineStartState = 0;
  unsigned lineStartLets = 0;
  uint64_t LineClose(uint64_t row) const {
    for (;;) {
      const uint64_t closed = row | ((row & linePass) << 1);
      if (closed == row)
        return row;
      row = closed;
    }
  }
  uint64_t LineStep(uint64_t row, unsigned char c) const {
    if (c == '\n' || c == '\r')
      return lineRow;
    return LineClose(((row & lineTake[c]) << 1) | (row & lineStay[c]) | 1);
  }
  // The state of row, made when it is new, letting every state go first
  // when there are maxStates already.
  int LineState(uint64_t row);
  // The state after the byte c from state, or -1 when a match ends on it.
  int LineMove(int state, unsigned char c);
  // See RESearch::FindMatchEnd.
  int ScanLines(const unsigned char *text, int length, uint64_t &row);
  // The items of the matches begun at or before the byte on which ScanLines
  // found one ending last, after that byte, and Reach, which reads on from
  // there: see RESearch::FindMatchReach.
  uint64_t reachRow = 0;
  int Accepted(int state, unsigned char c, int at) {
    const uint64_t before = lineRows[static_cast<size_t>(state)];
    reachRow = LineClose(((before & lineTake[c]) << 1) | (before & lineStay[c]));
    reachRead = 0;
    return at;
  }
  // The bytes Reach read since, and how many it reads at most.
  int reachRead = 0;
  static constexpr int maxReach = 24;
  int Reach(const unsigned char *text, int length);
  // See RESearch::FindMatchStart: text[0, length) ends with the byte a
  // match ends on.  The rows are those of Scan anchored at the match's end:
  // bit K - k tells that the items from k on match the bytes from the
  // position to that end exactly, and none is added at each position.
  int MatchStart(const unsigned char *text, int length) const {
    const uint64_t top = uint64_t{1} << K;
    uint64_t row = CloseWord(1);
    int start = -1;
    for (int i = length - 1; i >= 0 && row; i--) {
      const unsigned c = text[i];
      row = CloseWord(((row << 1) & advance[c]) | (row & repeat[c]));
      if (row & top)
        start = i;
    }
    return start;
  }
  // The bytes that leave lineRow, when they make one range (lineSkip):
  // from a line's start the pass goes straight on to the next of them.
  // It gives that up where it passes over few bytes.
  // Where no byte of them can be the last of a match, the bytes after them
  // that keep off lineRow lie from lineNextLow to lineNextHigh (lineNext):
  // a byte that leaves it followed by one outside them is passed over too,
  // unless that is seldom so (nextPassed of nextLooks).
  bool lineSkip = false;
  unsigned char lineLeaveLow = 0, lineLeaveHigh = 0;
  bool lineNext = false;
  unsigned char lineNextLow = 0, lineNextHigh = 0;
  long nextLooks = 0, nextPassed = 0;
  long skips = 0, skipped = 0;
  int SkipStart(const unsigned char *text, int i, int length) {
    int to = static_cast<int>(FindByteInRange(text + i, text + length, lineLeaveLow, lineLeaveHigh) - text);
    if (lineNext && to + 1 < length)
      to = PassNext(text, to, length);
    skipped += to - i;
    if (++skips == 1024 && skipped < 16 * 1024)
      lineSkip = false;
    return to;
  }
  // The first byte at or after to (one that leaves lineRow) that the pass
  // does not go on over with the byte after it.
  int PassNext(const unsigned char *text, int to, int length);

  unsigned char At(int p) const { return p < endp ? body[p - lp] : tail[p - endp]; }
  static bool InSet(const unsigned char *set, unsigned char c) { return (set[c >> 3] >> (c & 7)) & 1; }
  bool Holds(const uint64_t *row, int k) const {
    const int b = K - k;
    return (row[b >> 6] >> (b & 63)) & 1;
  }
  int ConditionsAt(int p) const {
    int conditions = 0;
    const bool before = p != lp && word[At(p - 1)];
    const bool here = word[At(p)];
    if (!before && here)
      conditions |= AtWordStart;
    if (before && !here)
      conditions |= AtWordEnd;
    if (p == lp)
      conditions |= AtLineStart;
    if (p == endp)
      conditions |= AtLineEnd;
    return conditions;
  }
  // Adds to row the items a match passes over to reach one in it.
  void Close(uint64_t *row, int conditions) const {
    if (!passes[conditions])
      return;
    const uint64_t *f = first.data() + conditions * W;
    const uint64_t *l = last.data() + conditions * W;
    const uint64_t *a = fill.data() + conditions * W;
    uint64_t borrow = 0;
    for (int w = 0; w < W; w++) {
      const uint64_t d = row[w] | l[w];
      const uint64_t diff = d - f[w] - borrow;
      borrow = (d < f[w] || (d == f[w] && borrow)) ? 1 : 0;
      row[w] |= a[w] & (~diff ^ d);
    }
  }
  // The same for a row of one word, without conditions (Close with the
  // masks of no condition, 0 where a match passes over no item).
  uint64_t CloseWord(uint64_t row) const {
    const uint64_t d = row | last[0];
    return row | (fill[0] & (~(d - first[0]) ^ d));
  }
  // The row of a position inside the range holding c, from the row of the
  // next position, under the conditions of the position.
  void Advance(const uint64_t *next, uint64_t *row, unsigned c, int conditions) const {
    const uint64_t *adv = advance.data() + c * W;
    const uint64_t *rep = repeat.data() + c * W;
    for (int w = 0; w < W; w++)
      row[w] = (((next[w] << 1) | (w ? next[w - 1] >> 63 : 0)) & adv[w]) | (next[w] & rep[w]);
    row[0] |= 1;
    Close(row, conditions);
  }
  // The row of p from the row of p + 1.
  void Step(const uint64_t *next, uint64_t *row, int p) const {
    const unsigned c = At(p);
    if (p < endp) {
      Advance(next, row, c, positional ? ConditionsAt(p) : 0);
      return;
    }
    const uint64_t *adv = advanceTail.data() + c * W;
    for (int w = 0; w < W; w++)
      row[w] = ((next[w] << 1) | (w ? next[w - 1] >> 63 : 0)) & adv[w];
    row[0] |= 1;
    Close(row, positional ? ConditionsAt(p) : 0);
  }
  void Top(uint64_t *row) const {
    std::fill(row, row + W, 0);
    row[0] = 1;
    Close(row, positional ? ConditionsAt(hi) : 0);
  }
  // Where a match begins: the first start in [lp, endp), or the last with
  // lastStart, or -1.  A pattern beginning with "^" may match at lp only,
  // also where lp is endp.
  int Scan(bool lastStart);
  // The rows of the range below p, from the row of p, through the states,
  // down to lo, or to where a row would make a state too many; returns
  // where it stopped, with row holding that position's row.
  int ScanStates(uint64_t *row, int p, int lo, int &stored, bool lastStart, int &found);
  // The state of a row, made when it is new, or -1 when there are
  // maxStates already.
  int StateOf(const uint64_t *row);
  // The column of the byte at position q, which the range holds with the
  // byte before it when the program is positional; text[q] is that byte.
  unsigned Column(const unsigned char *text, int q) const {
    const unsigned column = classOf[text[q]];
    return positional && word[text[q - 1]] ? column + static_cast<unsigned>(classes) : column;
  }
  // The row of a state, copied to row.
  void StateRow(int state, uint64_t *row) const {
    const uint64_t *from = stateRows.data() + static_cast<size_t>(state) * W;
    if (W == 1)
      *row = *from;
    else
      std::copy_n(from, W, row);
  }
  // The transition of state on column (the byte c), worked out and kept,
  // or -1: the start of the next state's transitions.
  int Transit(int state, unsigned c, unsigned column);
  // The same for the two bytes c1 then c0 (pairs), kept at index, or -1.
  int TransitPair(int state, unsigned c1, unsigned c0, size_t index);
  void LimitStates(int states);
  template <int Passes> int ScanBody(uint64_t row, int p, int &stored, bool lastStart, int found);
  // The row of position p: the state's where Scan kept it, else worked
  // out from the block's checkpoint (BlockRow).
  const uint64_t *Row(int p) {
    if (p >= statesLow && p <= statesHigh)
      return stateRows.data() + static_cast<size_t>(stateAt[static_cast<size_t>(hi - p)]) * W;
    return BlockRow(p);
  }
  const uint64_t *BlockRow(int p);
  // The end of the match the backtracking rules choose from s, with its
  // tags.
  int Walk(int s, int *starts, int *ends);
  // See RESearch::LastOnLine.
  int LastOnLine(const unsigned char *text, int lineStart, int lineEnd, int &end);
};

int RESearch::OperandLength(const unsigned char *program, int ap) {
  switch (program[ap]) {
  case OpChar:
    return 2;
  case OpAny:
    return 1;
  case OpSet:
    return 1 + BITBLK;
  default:
    return 0;
  }
}

RESearch::RESearch(CharClassify *charClassTable) : charClasses(charClassTable) {
  for (int i = 0; i < MAXTAG; i++)
    tagText[i] = nullptr;
  Init();
}

RESearch::~RESearch() {
  Clear();
}

void RESearch::Init() {
  compiled = false;
  hasBackRef = false;
  leadingRun = -1;
  leadingWidth = 0;
  hasStartSet = false;
  closures = 0;
  fixedLength = 0;
  fixedItems = 0;
  fixedBeforeLineEnd = 0;
  stateSets.reset();
  linesFilter.reset();
  bounded = true;
  searchStart = 0;
  failed = false;
  StartSteps();
  for (int i = 0; i < MAXTAG; i++) {
    std::free(tagText[i]);
    tagText[i] = nullptr;
    matchStart[i] = NOTFOUND;
    matchEnd[i] = NOTFOUND;
    openTags[i] = 0;
  }
  std::memset(program, 0, sizeof(program));
  std::memset(charSet, 0, sizeof(charSet));
}

void RESearch::Clear() {
  if (tagsHeld) {
    for (int i = 0; i < MAXTAG; i++) {
      std::free(tagText[i]);
      tagText[i] = nullptr;
    }
    tagsHeld = false;
  }
  matchStart[0] = matchEnd[0] = NOTFOUND;
  if (!tagsUnset) {
    std::fill_n(matchStart + 1, MAXTAG - 1, NOTFOUND);
    std::fill_n(matchEnd + 1, MAXTAG - 1, NOTFOUND);
    tagsUnset = true;
  }
}

bool RESearch::GrabMatches(CharacterIndexer &ci) {
  bool success = true;
  tagsHeld = true;
  for (int i = 0; i < MAXTAG; i++) {
    std::free(tagText[i]);
    tagText[i] = nullptr;
    if (matchStart[i] != NOTFOUND && matchEnd[i] != NOTFOUND) {
      const int len = matchEnd[i] - matchStart[i];
      if (len < 0)
        continue;
      tagText[i] = static_cast<char *>(std::malloc(len + 1));
      if (!tagText[i]) {
        success = false;
        continue;
      }
      for (int j = 0; j < len; j++)
        tagText[i][j] = ci.CharAt(matchStart[i] + j);
      tagText[i][len] = '\0';
    }
  }
  return success;
}

void RESearch::ChSet(unsigned char c) {
  charSet[c >> 3] |= blkBit[c & 7];
}

void RESearch::ChSetWithCase(unsigned char c, bool caseSensitive) {
  ChSet(c);
  if (!caseSensitive)
    ChSet(OtherCase(c));
}

// Decodes the escape whose letter is at pattern[0] (remaining bytes of the
// pattern in rest).  Returns the byte, or -1 for a class escape, whose
// members are added to charSet.  incr counts extra pattern bytes consumed.
int RESearch::GetBackslashExpression(const char *pattern, int &incr) {
  incr = 0;
  const unsigned char bsc = static_cast<unsigned char>(*pattern);
  if (!bsc)
    return '\\';
  switch (bsc) {
  case 'a':
    return 7;
  case 'b':
    return 8;
  case 'f':
    return 12;
  case 'n':
    return 10;
  case 'r':
    return 13;
  case 't':
    return 9;
  case 'v':
    return 11;
  case 'd':
    for (int c = '0'; c <= '9'; c++)
      ChSet(static_cast<unsigned char>(c));
    return -1;
  case 'D':
    for (int c = 0; c < 256; c++)
      if (c < '0' || c > '9')
        ChSet(static_cast<unsigned char>(c));
    return -1;
  case 's':
    for (int c = 9; c <= 13; c++)
      ChSet(static_cast<unsigned char>(c));
    ChSet(' ');
    return -1;
  case 'S':
    for (int c = 0; c < 256; c++)
      if (c != ' ' && !(c >= 9 && c <= 13))
        ChSet(static_cast<unsigned char>(c));
    return -1;
  case 'w':
    for (int c = 0; c < 256; c++)
      if (IsWordChar(static_cast<unsigned char>(c)))
        ChSet(static_cast<unsigned char>(c));
    return -1;
  case 'W':
    for (int c = 0; c < 256; c++)
      if (!IsWordChar(static_cast<unsigned char>(c)))
        ChSet(static_cast<unsigned char>(c));
    return -1;
  case 'x': {
    const int hd1 = pattern[1] ? HexValue(static_cast<unsigned char>(pattern[1])) : -1;
    const int hd2 = (hd1 >= 0 && pattern[2]) ? HexValue(static_cast<unsigned char>(pattern[2])) : -1;
    if (hd1 >= 0 && hd2 >= 0) {
      incr = 2;
      return hd1 * 16 + hd2;
    }
    return 'x';
  }
  default:
    return bsc;
  }
}

// The state of a Compile: the pattern (a NUL-terminated copy in which NUL
// bytes stand for backslashes) with the byte at p the one being compiled,
// and the program written so far.
struct RESearch::Compiling {
  const char *pat;
  int length;
  bool caseSensitive;
  bool posix;
  int p = 0;    // the pattern byte being compiled
  int mp = 0;   // next free byte of the program
  int lp = -1;  // start of the previous item
  int sp = -1;  // start of the current item
  int tagi = 0; // tags opened so far
  int tagc = 1; // next tag number
};

bool RESearch::KeepsProgram(const char *pattern, int length, bool caseSensitive, bool posix) {
  // The same pattern compiled again is told at once by its length and
  // bytes.
  const bool samePattern = compiled && caseSensitive == compiledCaseSensitive && posix == compiledPosix &&
                           compiledPattern.size() == static_cast<size_t>(length) &&
                           std::memcmp(compiledPattern.data(), pattern, static_cast<size_t>(length)) == 0;
  // Where the word characters make part of the program, any change of the
  // classes since compiles it again.
  const unsigned classChanges = charClasses->Changes();
  if (samePattern && (!compiledWordsMatter || classChanges == compiledClassChanges))
    return true;
  // The word characters make part of the program where it ignores case or
  // names them ("\\w", "\\W", "\\<", "\\>"; a NUL byte stands for a
  // backslash).
  bool wordsMatter = !caseSensitive;
  for (int i = 0; i + 1 < length && !wordsMatter; i++) {
    if ((pattern[i] == '\\' || pattern[i] == 0) && std::strchr("wW<>", pattern[i + 1]) && pattern[i + 1])
      wordsMatter = true;
  }
  compiledPattern.assign(pattern, static_cast<size_t>(length));
  compiledCaseSensitive = caseSensitive;
  compiledPosix = posix;
  compiledWordsMatter = wordsMatter;
  compiledClassChanges = classChanges;
  return false;
}

const char *RESearch::CompileAnew(const char *pattern, int length, bool caseSensitive, bool posix) {
  if (!pattern || length == 0) {
    if (!compiled)
      return "No previous regular expression";
    return nullptr;
  }
  if (KeepsProgram(pattern, length, caseSensitive, posix))
    return nullptr;
  compiled = false;
  hasBackRef = false;
  leadingRun = -1;
  leadingWidth = 0;
  hasStartSet = false;
  closures = 0;
  fixedLength = 0;
  fixedItems = 0;
  fixedBeforeLineEnd = 0;
  stateSets.reset();
  linesFilter.reset();
  std::memset(charSet, 0, sizeof(charSet));
  generation++;

  // Work on a NUL-terminated copy in which NUL bytes stand for backslashes.
  const size_t size = static_cast<size_t>(length);
  char *pat = static_cast<char *>(std::malloc(size + 3));
  if (!pat)
    return "Out of memory";
  for (size_t i = 0; i < size; i++)
    pat[i] = pattern[i] ? pattern[i] : '\\';
  pat[size] = pat[size + 1] = pat[size + 2] = '\0';

  struct Freer {
    char *p;
    ~Freer() { std::free(p); }
  } freer{pat};

  Compiling cp{pat, length, caseSensitive, posix};
  for (; cp.p < length; cp.p++) {
    if (cp.mp > MAXNFA - 42)
      return "Pattern too long";
    cp.lp = cp.sp;
    cp.sp = cp.mp;
    const unsigned char c = static_cast<unsigned char>(pat[cp.p]);
    const char *error = nullptr;
    switch (c) {
    case '.':
      program[cp.mp++] = OpAny;
      break;
    case '^':
      if (cp.p == 0) {
        program[cp.mp++] = OpLineStart;
      } else {
        program[cp.mp++] = OpChar;
        program[cp.mp++] = c;
      }
      break;
    case '$':
      if (cp.p + 1 >= length) {
        program[cp.mp++] = OpLineEnd;
      } else {
        program[cp.mp++] = OpChar;
        program[cp.mp++] = c;
      }
      break;
    case '[':
      error = CompileSet(cp);
      break;
    case '*':
    case '+':
    case '?':
      error = CompileClosure(cp);
      break;
    case '\\':
      error = CompileEscape(cp);
      break;
    default:
      if (posix && c == '(') {
        error = OpenTag(cp);
      } else if (posix && c == ')') {
        error = CloseTag(cp);
      } else if (!caseSensitive && IsWordChar(c)) {
        ChSetWithCase(c, false);
        EmitSet(cp, false);
      } else {
        program[cp.mp++] = OpChar;
        program[cp.mp++] = c;
      }
      break;
    }
    if (error)
      return error;
  }
  if (cp.tagi > 0)
    return posix ? "Unmatched (" : "Unmatched \\(";
  program[cp.mp] = OpEnd;
  compiled = true;
  AnalyseProgram();
  return nullptr;
}

// Writes the set charSet holds (its complement with negate) as an item, and
// empties charSet.
void RESearch::EmitSet(Compiling &cp, bool negate) {
  program[cp.mp++] = OpSet;
  for (int n = 0; n < BITBLK; n++)
    program[cp.mp++] = static_cast<unsigned char>(negate ? (charSet[n] ^ 0xff) : charSet[n]);
  std::memset(charSet, 0, sizeof(charSet));
}

// A bracket expression, from the '[' at cp.p to its ']'.
const char *RESearch::CompileSet(Compiling &cp) {
  const char *pat = cp.pat;
  const int length = cp.length;
  int p = cp.p + 1;
  bool negate = false;
  int prevChar = -1;
  if (p < length && pat[p] == '^') {
    negate = true;
    p++;
  }
  if (p < length && pat[p] == '-') {
    ChSet('-');
    prevChar = '-';
    p++;
    if (p < length && pat[p] == ']') {
      ChSet(']');
      prevChar = ']';
      p++;
    }
  }
  while (p < length && pat[p] != ']') {
    const unsigned char m = static_cast<unsigned char>(pat[p]);
    if (m == '-') {
      if (prevChar < 0 || (p + 1 < length && pat[p + 1] == ']')) {
        ChSet('-');
        prevChar = '-';
        p++;
        continue;
      }
      p++;
      if (p >= length)
        return "Missing ]";
      int last = static_cast<unsigned char>(pat[p]);
      if (last == '\\') {
        if (p + 1 >= length)
          return "Missing ]";
        int incr = 0;
        p++;
        last = GetBackslashExpression(pat + p, incr);
        p += incr;
        if (last < 0) {
          // A class escape cannot end a range: the dash is literal.
          ChSet('-');
          prevChar = -1;
          p++;
          continue;
        }
      }
      for (int ch = prevChar + 1; ch <= last; ch++)
        ChSetWithCase(static_cast<unsigned char>(ch), cp.caseSensitive);
      p++;
    } else if (m == '\\' && p + 1 < length) {
      int incr = 0;
      p++;
      const int esc = GetBackslashExpression(pat + p, incr);
      p += incr + 1;
      if (esc >= 0) {
        ChSet(static_cast<unsigned char>(esc));
        prevChar = esc;
      } else {
        prevChar = -1;
      }
    } else {
      ChSetWithCase(m, cp.caseSensitive);
      prevChar = m;
      p++;
    }
  }
  if (p >= length)
    return "Missing ]";
  cp.p = p;
  EmitSet(cp, negate);
  return nullptr;
}

// The closure '*', '+' or '?' at cp.p over the previous item (with a '?'
// after it, '*' is lazy).
const char *RESearch::CompileClosure(Compiling &cp) {
  const char c = cp.pat[cp.p];
  if (cp.p == 0)
    return "Empty closure";
  if (cp.lp < 0)
    return "Empty closure";
  const unsigned char prevOp = program[cp.lp];
  if (prevOp == OpLineStart || prevOp == OpTagStart || prevOp == OpTagEnd || prevOp == OpWordStart ||
      prevOp == OpWordEnd || prevOp == OpBackRef)
    return "Illegal closure";
  if (prevOp == OpStar || prevOp == OpLazyStar) {
    cp.sp = cp.lp;
    return nullptr;
  }
  if (c == '+') {
    // One mandatory occurrence, then a closure over a copy of it.
    const int itemLength = cp.sp - cp.lp;
    if (cp.mp + itemLength + 2 > MAXNFA)
      return "Pattern too long";
    std::memmove(program + cp.mp, program + cp.lp, itemLength);
    cp.lp = cp.sp;
    cp.mp += itemLength;
  }
  const int itemLength = cp.mp - cp.lp;
  if (cp.mp + 2 > MAXNFA)
    return "Pattern too long";
  std::memmove(program + cp.lp + 1, program + cp.lp, itemLength);
  program[cp.lp + 1 + itemLength] = OpEnd;
  cp.mp += 2;
  if (c == '?')
    program[cp.lp] = OpOptional;
  else if (cp.p + 1 < cp.length && cp.pat[cp.p + 1] == '?')
    program[cp.lp] = OpLazyStar;
  else
    program[cp.lp] = OpStar;
  cp.sp = cp.lp;
  return nullptr;
}

// The escape whose backslash is at cp.p: a word edge, a back-reference, a
// tag (outside POSIX mode), a byte or a class.
const char *RESearch::CompileEscape(Compiling &cp) {
  cp.p++;
  const unsigned char e = static_cast<unsigned char>(cp.pat[cp.p]);
  if (cp.p >= cp.length) {
    program[cp.mp++] = OpChar;
    program[cp.mp++] = '\\';
    return nullptr;
  }
  if (e == '<') {
    program[cp.mp++] = OpWordStart;
  } else if (e == '>') {
    if (cp.lp >= 0 && program[cp.lp] == OpWordStart)
      return "Null pattern inside \\<\\>";
    program[cp.mp++] = OpWordEnd;
  } else if (e >= '1' && e <= '9') {
    const int n = e - '0';
    if (cp.tagi > 0 && openTags[cp.tagi] == n)
      return "Cyclical reference";
    if (cp.tagc <= n)
      return "Undetermined reference";
    program[cp.mp++] = OpBackRef;
    program[cp.mp++] = static_cast<unsigned char>(n);
    hasBackRef = true;
  } else if (!cp.posix && e == '(') {
    return OpenTag(cp);
  } else if (!cp.posix && e == ')') {
    return CloseTag(cp);
  } else {
    int incr = 0;
    const int esc = GetBackslashExpression(cp.pat + cp.p, incr);
    cp.p += incr;
    if (esc >= 0) {
      program[cp.mp++] = OpChar;
      program[cp.mp++] = static_cast<unsigned char>(esc);
    } else {
      EmitSet(cp, false);
    }
  }
  return nullptr;
}

// A group's opening and its closing, "(" and ")" in POSIX mode, else "\("
// and "\)".
const char *RESearch::OpenTag(Compiling &cp) {
  if (cp.tagc >= MAXTAG)
    return cp.posix ? "Too many () pairs" : "Too many \\(\\) pairs";
  openTags[++cp.tagi] = cp.tagc;
  program[cp.mp++] = OpTagStart;
  program[cp.mp++] = static_cast<unsigned char>(cp.tagc++);
  return nullptr;
}

const char *RESearch::CloseTag(Compiling &cp) {
  if (cp.lp >= 0 && program[cp.lp] == OpTagStart)
    return cp.posix ? "Null pattern inside ()" : "Null pattern inside \\(\\)";
  if (cp.tagi <= 0)
    return cp.posix ? "Unmatched )" : "Unmatched \\)";
  program[cp.mp++] = OpTagEnd;
  program[cp.mp++] = static_cast<unsigned char>(openTags[cp.tagi--]);
  return nullptr;
}

// What the searches use of a program just compiled: the bytes a match
// begins with, the closures, the leading run and the state sets.
void RESearch::AnalyseProgram() {
  hasStartSet = StartBytes(startSet);
  tagged = false;
  for (int ap = 0; program[ap] != OpEnd;) {
    tagged = tagged || program[ap] == OpTagStart;
    switch (program[ap]) {
    case OpStar:
    case OpOptional:
    case OpLazyStar:
      closures++;
      // The operand (no closure is its own operand) and its OpEnd.
      ap += 2 + std::max(1, OperandLength(program, ap + 1));
      break;
    case OpChar:
    case OpTagStart:
    case OpTagEnd:
    case OpBackRef:
      ap += 2;
      break;
    case OpSet:
      ap += 1 + BITBLK;
      break;
    default:
      ap++;
      break;
    }
  }
  if (hasBackRef)
    return;
  // A program of single-byte items alone, which no byte past a range's end
  // matches: bit k of fixedMasks[c] tells whether item k matches c.  Or
  // such items and "$" alone, read as one more item that takes a byte
  // ending a line; the items before it then take no such byte, as no line
  // holds one.  Matches within lines take no such byte either: the masks
  // that read lines leave those bytes out, and those of the engine's runs
  // keep them.
  fixedLength = 0;
  fixedItems = 0;
  fixedBeforeLineEnd = 0;
  for (int ap = 0, k = 0;; k++) {
    if (program[ap] == OpEnd) {
      fixedLength = fixedItems = k;
      break;
    }
    if (program[ap] == OpLineEnd && program[ap + 1] == OpEnd && k > 0 && k < 64) {
      fixedBeforeLineEnd = k;
      fixedItems = k + 1;
      break;
    }
    const int n = OperandLength(program, ap);
    if (n == 0 || k == 64 || (program[ap] == OpChar && program[ap + 1] == 0))
      break;
    ap += n;
  }
  if (fixedItems > 0) {
    std::fill_n(fixedMasks, 256, 0);
    std::fill_n(fixedMasksReversed, 256, 0);
    std::fill_n(runMasks, 256, 0);
    std::fill_n(runMasksReversed, 256, 0);
    for (int ap = 0, k = 0; k < fixedItems; k++) {
      for (int c = 0; c < 256; c++) {
        const bool lineEnd = c == '\n' || c == '\r';
        bool matches =
            program[ap] == OpAny ||
            (program[ap] == OpChar ? program[ap + 1] == c : IsInSet(program + ap + 1, static_cast<unsigned char>(c)));
        if (fixedBeforeLineEnd > 0)
          matches = k == fixedBeforeLineEnd ? lineEnd : matches && !lineEnd;
        if (matches && k < fixedLength) {
          runMasks[c] |= uint64_t{1} << k;
          runMasksReversed[c] |= uint64_t{1} << (fixedItems - 1 - k);
        }
        if (matches && (!lineEnd || (fixedBeforeLineEnd > 0 && k == fixedBeforeLineEnd))) {
          fixedMasks[c] |= uint64_t{1} << k;
          fixedMasksReversed[c] |= uint64_t{1} << (fixedItems - 1 - k);
        }
      }
      ap += OperandLength(program, ap);
    }
    // The bytes of the first item (bit 0 of fixedMasks) and of the last
    // one (bit 0 of fixedMasksReversed), when they make one range.
    const auto range = [](const uint64_t *masks, bool &one, unsigned char &rangeLow, unsigned char &rangeHigh) {
      int members = 0, low = -1, high = -1;
      for (int c = 0; c < 256; c++) {
        if (masks[c] & 1) {
          members++;
          if (low < 0)
            low = c;
          high = c;
        }
      }
      one = members > 0 && members == high - low + 1;
      rangeLow = static_cast<unsigned char>(std::max(low, 0));
      rangeHigh = static_cast<unsigned char>(std::max(high, 0));
    };
    range(fixedMasks, fixedFirstRange, fixedFirstLow, fixedFirstHigh);
    range(fixedMasksReversed, fixedLastRange, fixedLastLow, fixedLastHigh);
  }
  AnalyseFixedRanges();
  // Single-byte items and tags, then a closure over a single-byte item.
  int ap = 0;
  int width = 0;
  for (;;) {
    if (program[ap] == OpTagStart || program[ap] == OpTagEnd) {
      ap += 2;
    } else if (const int n = OperandLength(program, ap)) {
      ap += n;
      width++;
    } else {
      break;
    }
  }
  if ((program[ap] == OpStar || program[ap] == OpLazyStar) && OperandLength(program, ap + 1) > 0) {
    leadingRun = ap + 1;
    leadingWidth = width;
  }
  BuildStateSets();
}

void RESearch::StartSteps(long limit) {
  steps = 0;
  stepLimit = limit;
  stepLimitReached = false;
}

int RESearch::Execute(CharacterIndexer &ci, int lp, int endp) {
  StartSteps();
  return ExecuteInBudget(ci, lp, endp);
}

int RESearch::ExecuteInBudget(CharacterIndexer &ci, int lp, int endp) {
  if (lp <= endp && RunsOnStateSets()) {
    // The bytes of the range, and past its end those a match of plain
    // bytes may still take, one for each such item, read once.
    const int tail = stateSets->plainChars;
    indexedBytes.resize(static_cast<size_t>(endp - lp + tail + 1));
    for (int i = lp; i < endp + tail + 1; i++)
      indexedBytes[static_cast<size_t>(i - lp)] = static_cast<unsigned char>(ci.CharAt(i));
    const unsigned char *body = indexedBytes.data();
    return RunStateSets(body, lp, endp, body + (endp - lp), tail, false);
  }
  IndexedText text(ci);
  return Run(text, lp, endp, lp);
}

namespace {

// Bytes past the end of a range in memory, which read as 0.
const unsigned char zeros[RESearch::MAXNFA] = {};

} // namespace

bool RESearch::StartLinearRun(int lp) {
  searchStart = lp;
  failed = false;
  Clear();
  bounded = false;
  return !stepLimitReached && compiled;
}

int RESearch::RunFixed(const unsigned char *text, int lp, int endp, bool last) {
  if (!StartLinearRun(lp))
    return 0;
  steps += endp - lp;
  // The items matched so far by the bytes just read, a bit each: forward
  // bit k tells that items 0 to k match the k + 1 bytes up to the one just
  // read, backward that items fixedLength - 1 - k to fixedLength - 1 match
  // the k + 1 bytes from it on.  A whole match ends (forward) or begins
  // (backward) where bit fixedLength - 1 is set: every match has the same
  // length, so the first end is that of the first start.
  const uint64_t whole = uint64_t{1} << (fixedLength - 1);
  uint64_t held = 0;
  int start = -1;
  if (!last) {
    for (int p = lp; p < endp; p++) {
      held = ((held << 1) | 1) & runMasks[text[p - lp]];
      if (held & whole) {
        start = p + 1 - fixedLength;
        break;
      }
    }
  } else {
    // The items from the last one down, so that bit k stands for item
    // fixedLength - 1 - k.
    for (int p = endp - 1; p >= lp; p--) {
      held = ((held << 1) | 1) & runMasksReversed[text[p - lp]];
      if (held & whole) {
        start = p;
        break;
      }
    }
  }
  if (start < 0)
    return 0;
  matchStart[0] = start;
  matchEnd[0] = start + fixedLength;
  return 1;
}

void RESearch::AnalyseFixedRanges() {
  fixedVectors = false;
#ifdef __SSE2__
  if (fixedItems <= 0 || fixedItems > maxVectorItems)
    return;
  for (int k = 0; k < fixedItems; k++) {
    const uint64_t bit = uint64_t{1} << k;
    const auto holds = [&](int c) { return (fixedMasks[c] & bit) != 0; };
    // The runs of the item's bytes, or with fold of the bytes holding bit 5
    // (those that a byte with that bit set stands for), the first three
    // written to low and high.
    const auto runs = [&](bool fold, int *low, int *high) {
      int count = 0;
      for (int c = 0; c < 256; c++) {
        const bool in = holds(c) && (!fold || (c & 0x20));
        const bool before = c > 0 && holds(c - 1) && (!fold || ((c - 1) & 0x20));
        if (in && !before) {
          if (count < 3)
            low[count] = c;
          count++;
        }
        if (in && count <= 3)
          high[count - 1] = c;
      }
      return count;
    };
    bool foldable = true;
    for (int c = 0; c < 256 && foldable; c++)
      foldable = holds(c) == holds(c | 0x20);
    int low[3] = {}, high[3] = {}, foldLow[3] = {}, foldHigh[3] = {};
    const int plain = runs(false, low, high);
    const int folded = foldable ? runs(true, foldLow, foldHigh) : 256;
    const bool fold = folded < plain;
    const int count = fold ? folded : plain;
    if (count > 3)
      return;
    FixedRanges &r = fixedRanges[k];
    r.ranges = count;
    std::memset(r.fold, fold ? 0x20 : 0, sizeof r.fold);
    for (int i = 0; i < count; i++) {
      const int from = fold ? foldLow[i] : low[i];
      const int to = fold ? foldHigh[i] : high[i];
      std::memset(r.low[i], from, sizeof r.low[i]);
      std::memset(r.span[i], to - from, sizeof r.span[i]);
    }
  }
  fixedVectors = true;
#endif
}

#ifdef __SSE2__
inline __attribute__((always_inline)) unsigned RESearch::FixedMembers(int k, const unsigned char *p) const {
  const FixedRanges &r = fixedRanges[k];
  const auto load = [](const unsigned char *bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
  };
  const __m128i v = _mm_or_si128(load(p), load(r.fold));
  __m128i in = _mm_setzero_si128();
  for (int i = 0; i < r.ranges; i++) {
    const __m128i d = _mm_sub_epi8(v, load(r.low[i]));
    in = _mm_or_si128(in, _mm_cmpeq_epi8(_mm_min_epu8(d, load(r.span[i])), d));
  }
  return static_cast<unsigned>(_mm_movemask_epi8(in));
}

inline __attribute__((always_inline)) unsigned RESearch::FixedStarts(const unsigned char *p) const {
  unsigned starts = FixedMembers(0, p);
  for (int k = 1; starts && k < fixedItems; k++)
    starts &= FixedMembers(k, p + k);
  return starts;
}
#endif

int RESearch::FindFixed(const char *text, int length, uint64_t &held, bool forward) const {
  const auto *bytes = reinterpret_cast<const unsigned char *>(text);
  const uint64_t whole = uint64_t{1} << (fixedItems - 1);
  uint64_t h = held;
  if (forward) {
    int i = 0;
#ifdef __SSE2__
    if (fixedVectors && length >= fixedItems + 15) {
      // The matches begun before text end on its first fixedItems - 1
      // bytes; those begun inside are tried sixteen starts at a time while
      // their bytes lie inside, and the rest byte by byte from the first
      // start not tried.
      for (; h && i < fixedItems - 1; i++) {
        h = ((h << 1) | 1) & fixedMasks[bytes[i]];
        if (h & whole)
          return i;
      }
      i = 0;
      for (; i + 15 + fixedItems <= length; i += 16) {
        if (const unsigned starts = FixedStarts(bytes + i))
          return i + __builtin_ctz(starts) + fixedItems - 1;
      }
      h = 0;
    }
#endif
    for (; i < length; i++) {
      if (h == 0 && fixedFirstRange) {
        i = static_cast<int>(FindByteInRange(bytes + i, bytes + length, fixedFirstLow, fixedFirstHigh) - bytes);
        if (i >= length)
          break;
      }
      h = ((h << 1) | 1) & fixedMasks[bytes[i]];
      if (h & whole)
        return i;
    }
  } else {
    int i = length - 1;
#ifdef __SSE2__
    if (fixedVectors && length >= fixedItems + 15) {
      // The same from the end: the matches begun on the last fixedItems -
      // 1 bytes run on past text, the others are tried sixteen starts at a
      // time from the last one down, and the rest byte by byte from the
      // last byte that a start not tried takes.
      for (; h && i > length - fixedItems; i--) {
        h = ((h << 1) | 1) & fixedMasksReversed[bytes[i]];
        if (h & whole)
          return i;
      }
      int top = length - fixedItems + 1; // the starts below top are left
      for (; top >= 16; top -= 16) {
        if (const unsigned starts = FixedStarts(bytes + top - 16))
          return top - 16 + (31 - __builtin_clz(starts));
      }
      i = top + fixedItems - 2;
      h = 0;
    }
#endif
    for (; i >= 0; i--) {
      if (h == 0 && fixedLastRange) {
        const unsigned char *last = FindLastByteInRange(bytes, bytes + i + 1, fixedLastLow, fixedLastHigh);
        if (!last)
          break;
        i = static_cast<int>(last - bytes);
      }
      h = ((h << 1) | 1) & fixedMasksReversed[bytes[i]];
      if (h & whole)
        return i;
    }
  }
  held = h;
  return -1;
}

void RESearch::MatchFixedAt(int start, int length) {
  searchStart = start;
  failed = false;
  Clear();
  matchStart[0] = start;
  matchEnd[0] = start + length;
}

bool RESearch::MatchesItemsBeforeLineEnd(const char *text) const {
  for (int k = 0; k < fixedBeforeLineEnd; k++)
    if (!((fixedMasks[static_cast<unsigned char>(text[k])] >> k) & 1))
      return false;
  return fixedBeforeLineEnd > 0;
}

int RESearch::ExecuteInBudget(const char *text, int textStart, int lp, int endp) {
  if (lp <= endp && fixedLength > 0 && !backtrackAlways)
    return RunFixed(reinterpret_cast<const unsigned char *>(text) + (lp - textStart), lp, endp, false);
  if (lp <= endp && RunsOnStateSets())
    return RunStateSets(reinterpret_cast<const unsigned char *>(text) + (lp - textStart), lp, endp, zeros,
                        stateSets->plainZeros, false);
  FlatText flat(text, textStart, endp);
  return Run(flat, lp, endp, lp);
}

int RESearch::ExecuteFromMatchStart(const char *text, int textStart, int lp, int endp) {
  if (lp > endp || !compiled || hasBackRef || tagged || backtrackAlways || stepLimitReached || !FindsLinesForward())
    return ExecuteInBudget(text, textStart, lp, endp);
  FlatText flat(text, textStart, endp);
  searchStart = textStart;
  failed = false;
  Clear();
  const long limit = stepLimit;
  bounded = true;
  stepLimit = steps + 64 + 8L * (endp - lp);
  const int end = PMatch(flat, lp, endp, 0);
  const bool ran = !stepLimitReached;
  stepLimitReached = false;
  stepLimit = limit;
  bounded = false;
  if (ran && end != NOTFOUND) {
    matchStart[0] = lp;
    matchEnd[0] = end;
    return 1;
  }
  return ExecuteInBudget(text, textStart, lp, endp);
}

int RESearch::ExecuteLastInBudget(const char *text, int textStart, int lp, int endp) {
  if (lp <= endp && fixedLength > 0 && !backtrackAlways)
    return RunFixed(reinterpret_cast<const unsigned char *>(text) + (lp - textStart), lp, endp, true);
  if (lp <= endp && RunsOnStateSets())
    return RunStateSets(reinterpret_cast<const unsigned char *>(text) + (lp - textStart), lp, endp, zeros,
                        stateSets->plainZeros, true);
  FlatText flat(text, textStart, endp);
  if (compiled && !hasBackRef && !backtrackAlways && closures == 0 && program[0] != OpLineStart &&
      program[0] != OpLineEnd && program[0] != OpEnd && !stepLimitReached) {
    // Without closures a match takes a bounded time at each start: the
    // starts are tried from the last one down.
    searchStart = lp;
    failed = false;
    Clear();
    bounded = false;
    for (int start = endp - 1; start >= lp; start--) {
      if (hasStartSet && !IsInSet(startSet, static_cast<unsigned char>(flat.At(start))))
        continue;
      const int end = PMatch(flat, start, endp, 0);
      if (end != NOTFOUND) {
        matchStart[0] = start;
        matchEnd[0] = end;
        return 1;
      }
    }
    return 0;
  }
  int found = Run(flat, lp, endp, lp);
  if (!found || program[0] == OpLineStart)
    return found;
  // With back-references: the search goes on from each match's start + 1,
  // within the budget, and the last match found is kept.
  int starts[MAXTAG], ends[MAXTAG];
  for (;;) {
    std::copy(matchStart, matchStart + MAXTAG, starts);
    std::copy(matchEnd, matchEnd + MAXTAG, ends);
    const int from = starts[0] + 1;
    if (from >= endp)
      break;
    failed = false;
    Clear();
    if (!RunStarts(flat, from, endp) || matchStart[0] < from)
      break;
  }
  if (stepLimitReached) {
    Clear();
    return 0;
  }
  std::copy(starts, starts + MAXTAG, matchStart);
  std::copy(ends, ends + MAXTAG, matchEnd);
  tagsUnset = false;
  return 1;
}

bool RESearch::OutOfSteps() {
  if (bounded && steps > stepLimit)
    stepLimitReached = true;
  return stepLimitReached;
}

template <typename Text> int RESearch::Run(Text &text, int lp, int endp, int from) {
  searchStart = lp;
  failed = false;
  Clear();
  // Only a pattern with back-references comes here to backtrack, unless
  // the tests ask for backtracking; a pattern without closures takes a
  // bounded time at each start.
  bounded = hasBackRef;
  if (stepLimitReached)
    return 0;
  if (!compiled)
    return 0;
  return RunStarts(text, from, endp);
}

template <typename Text> int RESearch::RunStarts(Text &text, int lp, int endp) {
  int ep = NOTFOUND;
  switch (program[0]) {
  case OpEnd:
    return 0;
  case OpLineStart:
    if (lp != searchStart)
      return 0;
    ep = PMatch(text, lp, endp, 1);
    break;
  case OpLineEnd:
    if (program[1] != OpEnd)
      return 0;
    lp = endp;
    ep = lp;
    break;
  case OpChar: {
    // Only the positions holding the first byte can start a match.
    const char c = static_cast<char>(program[1]);
    while (lp < endp) {
      const int next = text.Find(c, lp, endp);
      steps += next - lp;
      lp = next;
      if (lp >= endp || OutOfSteps())
        break;
      ep = PMatch(text, lp, endp, 0);
      if (ep != NOTFOUND || stepLimitReached)
        break;
      lp = NextStart(text, lp, endp);
    }
    break;
  }
  default:
    while (lp < endp) {
      if (hasStartSet) {
        // Only the positions holding a byte a match begins with can start
        // one.
        const int from = lp;
        while (lp < endp && !IsInSet(startSet, static_cast<unsigned char>(text.At(lp))))
          lp++;
        steps += lp - from;
        if (lp >= endp)
          break;
      }
      ep = PMatch(text, lp, endp, 0);
      if (ep != NOTFOUND || stepLimitReached)
        break;
      // The attempt tried the rest of the program after every extent of
      // the leading run: starts inside the run would try a part of them.
      lp = NextStart(text, lp, endp);
      if (OutOfSteps())
        break;
    }
    break;
  }
  if (ep == NOTFOUND || stepLimitReached)
    return 0;
  matchStart[0] = lp;
  matchEnd[0] = ep;
  return 1;
}

// The next start worth an attempt after the one at lp failed.  When the
// single-byte items before the leading closure matched there, that attempt
// tried the rest of the program after every extent of the closure's run up
// to its end; a start whose closure begins inside the run would try a part
// of them again.
template <typename Text> int RESearch::NextStart(Text &text, int lp, int endp) {
  if (leadingRun < 0)
    return lp + 1;
  int p = lp;
  for (int ap = 0; ap < leadingRun - 1;) {
    switch (program[ap]) {
    case OpTagStart:
    case OpTagEnd:
      ap += 2;
      continue;
    case OpChar:
      if (text.At(p) != static_cast<char>(program[ap + 1]))
        return lp + 1;
      break;
    case OpSet:
      if (p >= endp || !IsInSet(program + ap + 1, static_cast<unsigned char>(text.At(p))))
        return lp + 1;
      break;
    default: // OpAny
      if (p >= endp)
        return lp + 1;
      break;
    }
    steps++;
    p++;
    ap += OperandLength(program, ap);
  }
  return std::max(lp + 1, RunEnd(text, p, endp, leadingRun) - leadingWidth + 1);
}

// The end of the run of bytes from lp that the single-byte operand at
// program[ap] matches, one step a byte.
template <typename Text> int RESearch::RunEnd(Text &text, int lp, int endp, int ap) {
  const int from = lp;
  switch (program[ap]) {
  case OpAny:
    lp = endp;
    break;
  case OpChar: {
    const char c = static_cast<char>(program[ap + 1]);
    while (lp < endp && text.At(lp) == c)
      lp++;
    break;
  }
  case OpSet:
    while (lp < endp && IsInSet(program + ap + 1, static_cast<unsigned char>(text.At(lp))))
      lp++;
    break;
  default:
    break;
  }
  steps += lp - from + 1;
  return lp;
}

bool RESearch::MatchesOneByteOfSet() const {
  if (!compiled)
    return false;
  const int width = OperandLength(program, 0);
  return width > 0 && program[width] == OpEnd && (program[0] == OpSet || (program[0] == OpChar && program[1] != 0));
}

void RESearch::MatchOneByteAt(int pos) {
  searchStart = pos;
  failed = false;
  Clear();
  matchStart[0] = pos;
  matchEnd[0] = pos + 1;
}

bool RESearch::StartBytes(unsigned char *set) const {
  std::memset(set, 0, BITBLK);
  if (!compiled)
    return false;
  int ap = 0;
  for (;;) {
    switch (program[ap]) {
    case OpTagStart:
    case OpTagEnd:
      ap += 2;
      break;
    case OpWordStart:
      ap++;
      break;
    case OpChar:
      // A zero byte would also match past the end of the text.
      if (program[ap + 1] == 0)
        return false;
      set[program[ap + 1] >> 3] |= blkBit[program[ap + 1] & 7];
      return true;
    case OpSet:
      for (int n = 0; n < BITBLK; n++)
        set[n] |= program[ap + 1 + n];
      return true;
    case OpStar:
    case OpOptional:
    case OpLazyStar:
      // The repeated item may be absent: what follows it may begin too.
      if (program[ap + 1] == OpChar) {
        if (program[ap + 2] == 0)
          return false;
        set[program[ap + 2] >> 3] |= blkBit[program[ap + 2] & 7];
        ap += 4;
      } else if (program[ap + 1] == OpSet) {
        for (int n = 0; n < BITBLK; n++)
          set[n] |= program[ap + 2 + n];
        ap += 3 + BITBLK;
      } else {
        return false;
      }
      break;
    default:
      return false;
    }
  }
}

namespace {

// The byte a set of one byte holds, or the lower-case letter a set of one
// letter in both cases holds (folded true); -1 for any other set.
int SetByte(const unsigned char *set, bool &folded) {
  int first = -1, members = 0;
  for (int c = 0; c < 256 && members <= 2; c++) {
    if (IsInSet(set, static_cast<unsigned char>(c))) {
      if (members++ == 0)
        first = c;
    }
  }
  folded = false;
  if (members == 1)
    return first;
  if (members == 2 && first >= 'A' && first <= 'Z' && IsInSet(set, OtherCase(static_cast<unsigned char>(first)))) {
    folded = true;
    return OtherCase(static_cast<unsigned char>(first));
  }
  return -1;
}

} // namespace

int RESearch::RequiredLiteral(char *literal, int size, bool *ignoreCase) const {
  if (ignoreCase)
    *ignoreCase = false;
  if (!compiled || size <= 0)
    return 0;
  std::string best, current;
  bool bestFolded = false, currentFolded = false;
  auto endRun = [&]() {
    if (current.size() > best.size()) {
      best = current;
      bestFolded = currentFolded;
    }
    current.clear();
    currentFolded = false;
  };
  int ap = 0;
  for (;;) {
    switch (program[ap]) {
    case OpEnd: {
      endRun();
      const int length = std::min(static_cast<int>(best.size()), size);
      for (int i = 0; i < length; i++) {
        const unsigned char c = static_cast<unsigned char>(best[i]);
        literal[i] = static_cast<char>(bestFolded && c >= 'A' && c <= 'Z' ? OtherCase(c) : c);
      }
      if (ignoreCase)
        *ignoreCase = bestFolded;
      return length;
    }
    case OpChar:
      // A zero byte also matches past the end of the range.
      if (program[ap + 1] == 0)
        endRun();
      else
        current += static_cast<char>(program[ap + 1]);
      ap += 2;
      break;
    case OpTagStart:
    case OpTagEnd:
      ap += 2;
      break;
    case OpLineStart:
    case OpLineEnd:
    case OpWordStart:
    case OpWordEnd:
      ap++;
      break;
    case OpAny:
      endRun();
      ap++;
      break;
    case OpSet: {
      bool folded = false;
      const int c = ignoreCase ? SetByte(program + ap + 1, folded) : -1;
      if (c <= 0) {
        endRun();
      } else {
        current += static_cast<char>(c);
        currentFolded = currentFolded || folded;
      }
      ap += 1 + BITBLK;
      break;
    }
    case OpBackRef:
      endRun();
      ap += 2;
      break;
    case OpStar:
    case OpOptional:
    case OpLazyStar: {
      endRun();
      const int n = OperandLength(program, ap + 1);
      if (n == 0)
        return 0;
      ap += n + 2;
      break;
    }
    default:
      return 0;
    }
  }
}

template <typename Text> int RESearch::PMatch(Text &text, int lp, int endp, int ap) {
  if (++steps > stepLimit && bounded) {
    stepLimitReached = true;
    return NOTFOUND;
  }
  int op;
  while ((op = program[ap++]) != OpEnd) {
    switch (op) {
    case OpChar:
      steps++;
      if (text.At(lp++) != static_cast<char>(program[ap++]))
        return NOTFOUND;
      break;
    case OpAny:
      steps++;
      if (lp++ >= endp)
        return NOTFOUND;
      break;
    case OpSet: {
      steps++;
      if (lp >= endp)
        return NOTFOUND;
      const unsigned char c = static_cast<unsigned char>(text.At(lp++));
      if (!IsInSet(program + ap, c))
        return NOTFOUND;
      ap += BITBLK;
      break;
    }
    case OpLineStart:
      if (lp != searchStart)
        return NOTFOUND;
      break;
    case OpLineEnd:
      if (lp != endp)
        return NOTFOUND;
      break;
    case OpTagStart:
      matchStart[program[ap++]] = lp;
      tagsUnset = false;
      break;
    case OpTagEnd:
      matchEnd[program[ap++]] = lp;
      tagsUnset = false;
      break;
    case OpWordStart:
      steps += 2;
      if (lp != searchStart && IsWordChar(static_cast<unsigned char>(text.At(lp - 1))))
        return NOTFOUND;
      if (!IsWordChar(static_cast<unsigned char>(text.At(lp))))
        return NOTFOUND;
      break;
    case OpWordEnd:
      steps += 2;
      if (lp == searchStart || !IsWordChar(static_cast<unsigned char>(text.At(lp - 1))) ||
          IsWordChar(static_cast<unsigned char>(text.At(lp))))
        return NOTFOUND;
      break;
    case OpBackRef: {
      const int n = program[ap++];
      int bp = matchStart[n];
      const int ep = matchEnd[n];
      if (bp == NOTFOUND || ep == NOTFOUND)
        return NOTFOUND;
      // Every comparison is a step: the check below the loop keeps a long
      // tag repeated at many places within the bound.
      const int from = bp;
      while (bp < ep && text.At(bp) == text.At(lp)) {
        bp++;
        lp++;
      }
      steps += bp - from + 1;
      if (bp < ep || OutOfSteps())
        return NOTFOUND;
      break;
    }
    case OpStar:
    case OpOptional:
    case OpLazyStar:
      return Closure(text, op, lp, endp, ap);
    default:
      return NOTFOUND;
    }
  }
  return lp;
}

// Whether the single-byte item at program[ap] matches the byte at lp.
template <typename Text> bool RESearch::OperandMatches(Text &text, int ap, int lp, int endp) const {
  if (lp >= endp)
    return false;
  switch (program[ap]) {
  case OpAny:
    return true;
  case OpChar:
    return text.At(lp) == static_cast<char>(program[ap + 1]);
  case OpSet:
    return IsInSet(program + ap + 1, static_cast<unsigned char>(text.At(lp)));
  default:
    return false;
  }
}

// The closure op at lp whose operand is at program[ap]: tries the rest of
// the program after each extent of the operand's run, the longest first
// (greedy, optional) or the shortest first (lazy), and returns the end of
// the first match.  A lazy closure that ends the program takes the longest
// extent.
template <typename Text> int RESearch::Closure(Text &text, int op, int lp, int endp, int ap) {
  const int n = OperandLength(program, ap);
  if (n == 0) {
    failed = true;
    return NOTFOUND;
  }
  const int are = lp;
  if (op == OpOptional) {
    if (OperandMatches(text, ap, lp, endp))
      lp++;
    steps += lp - are + 1;
  } else {
    lp = std::max(lp, RunEnd(text, lp, endp, ap));
  }
  const int rest = ap + n + 1; // past the operand and its OpEnd
  if (op == OpLazyStar) {
    if (program[rest] == OpEnd)
      return lp;
    for (int llp = are; llp <= lp; llp++) {
      const int q = PMatch(text, llp, endp, rest);
      if (q != NOTFOUND || stepLimitReached)
        return stepLimitReached ? NOTFOUND : q;
    }
    return NOTFOUND;
  }
  for (int llp = lp; llp >= are; llp--) {
    const int q = PMatch(text, llp, endp, rest);
    if (q != NOTFOUND || stepLimitReached)
      return stepLimitReached ? NOTFOUND : q;
  }
  return NOTFOUND;
}

template <int Passes> int RESearch::StateSets::ScanBody(uint64_t row, int p, int &stored, bool lastStart, int found) {
  // One word a row and no conditions: the rows of the range's bytes.
  // Passes tells how the items a match passes over are added: none, by
  // shifts for runs of at most two, or by the general formula.
  const uint64_t *adv = advance.data();
  const uint64_t *rep = repeat.data();
  const uint64_t f = first[0], l = last[0], a = fill[0];
  const uint64_t top = uint64_t{1} << K;
  int untilStored = (blockRows - (hi - p) % blockRows) % blockRows + 1;
  while (p >= lp) {
    const uint64_t before = row;
    const unsigned c = body[p - lp];
    row = ((row << 1) & adv[c]) | (row & rep[c]) | 1;
    if (Passes == 1)
      row |= (row << 1) & a;
    if (Passes == 2) {
      row |= (row << 1) & a;
      row |= (row << 1) & a;
    }
    if (Passes == 3) {
      const uint64_t d = row | l;
      row |= a & (~(d - f) ^ d);
    }
    if (--untilStored == 0) {
      checkpoints[stored++] = row;
      untilStored = blockRows;
    }
    if (row & top) {
      found = p;
      if (lastStart)
        return found;
    }
    p--;
    if (row == before && !telling[c]) {
      // The row stays as it is over the bytes like c: on to the next byte
      // that tells otherwise, keeping the row where it is due.
      const int from = p;
      while (p >= lp && !telling[body[p - lp]])
        p--;
      int passed = from - p;
      if (passed > 0) {
        if (row & top)
          found = p + 1;
        while (untilStored <= passed) {
          checkpoints[stored++] = row;
          passed -= untilStored;
          untilStored = blockRows;
        }
        untilStored -= passed;
      }
    }
  }
  return found;
}

int RESearch::StateSets::Scan(bool lastStart) {
  const int rows = hi - lp + 1;
  checkpoints.resize(static_cast<size_t>((rows + blockRows - 1) / blockRows) * W);
  block.resize(static_cast<size_t>(blockRows) * W);
  scratch.resize(static_cast<size_t>(2 * W));
  blockIndex = -1;
  statesLow = 0;
  statesHigh = -1;
  const bool caret = items[0].kind == LineStart;
  uint64_t *row = scratch.data();
  uint64_t *next = row + W;
  int found = -1;
  int stored = 0;
  int p = hi;
  const auto visit = [&]() {
    if ((hi - p) % blockRows == 0)
      std::copy(row, row + W, checkpoints.begin() + static_cast<long>(stored++) * W);
    if (Holds(row, 0) && (p < endp || caret))
      found = p;
  };
  // Past the range's end, and at its start where a row depends on the
  // position itself, rows are worked out one by one; between, the states
  // give them.
  Top(row);
  visit();
  while (p > endp && !(found >= 0 && lastStart)) {
    p--;
    std::swap(row, next);
    Step(next, row, p);
    visit();
  }
  if (found >= 0 && lastStart)
    return found;
  p = ScanStates(row, p, positional ? lp + 1 : lp, stored, lastStart, found);
  if (found >= 0 && lastStart)
    return found;
  if (W == 1 && !positional) {
    switch (passKind) {
    case 0:
      return ScanBody<0>(row[0], p - 1, stored, lastStart, found);
    case 1:
      return ScanBody<1>(row[0], p - 1, stored, lastStart, found);
    case 2:
      return ScanBody<2>(row[0], p - 1, stored, lastStart, found);
    default:
      return ScanBody<3>(row[0], p - 1, stored, lastStart, found);
    }
  }
  while (p > lp && !(found >= 0 && lastStart)) {
    p--;
    std::swap(row, next);
    Step(next, row, p);
    visit();
  }
  return found;
}

int RESearch::StateSets::ScanStates(uint64_t *row, int p, int lo, int &stored, bool lastStart, int &found) {
  if (p <= lo)
    return p;
  int state = StateOf(row);
  if (state < 0)
    return p;
  const unsigned char *text = body - lp; // text[q] is the byte at q
  // The states of the positions passed, while the range is short enough.
  const bool record = hi - lp < maxStatesAt;
  int *states = nullptr;
  if (record) {
    if (stateAt.size() < static_cast<size_t>(hi - lp + 1))
      stateAt.resize(static_cast<size_t>(hi - lp + 1));
    states = stateAt.data(); // states[hi - q] is the state of q
    states[hi - p] = state;
    statesHigh = p;
  }
  // One load a byte on the path from state to state: whether a state
  // accepts is read beside it.
  const int *moves = transitions.data();
  const unsigned char *accepts = accepting.data();
  size_t at = static_cast<size_t>(state) << shift; // where the state's transitions begin
  int untilStored = blockRows - (hi - p) % blockRows;
  const int pairShift = 2 * shift;
  while (p > lo) {
    if (pairs && untilStored > 2 && p - 2 >= lo) {
      // Two bytes a step while neither is due to be kept as a checkpoint.
      const int *pairTo = pairMoves.data();
      const unsigned char *pairAccept = pairAccepts.data();
      size_t pairAt = at << shift;
      bool stop = false;
      while (untilStored > 2 && p - 2 >= lo) {
        const size_t index = pairAt + ((static_cast<size_t>(classOf[text[p - 1]]) << shift) | classOf[text[p - 2]]);
        int to = pairTo[index];
        if (to < 0) {
          to = TransitPair(static_cast<int>(pairAt >> pairShift), text[p - 1], text[p - 2], index);
          if (to < 0)
            break;
          pairTo = pairMoves.data();
          pairAccept = pairAccepts.data();
        }
        pairAt = static_cast<size_t>(to);
        p -= 2;
        untilStored -= 2;
        if (record) {
          states[hi - p - 1] = pairMiddle[index];
          states[hi - p] = static_cast<int>(pairAt >> pairShift);
        }
        const unsigned char accepted = pairAccept[index];
        if (accepted) {
          if (lastStart) {
            // The highest start: the byte between when it accepts.
            if (accepted & 1) {
              p++;
              pairAt = static_cast<size_t>(pairMiddle[index]) << pairShift;
            }
            found = p;
            stop = true;
            break;
          }
          found = (accepted & 2) ? p : p + 1;
        }
      }
      moves = transitions.data();
      accepts = accepting.data();
      at = pairAt >> shift;
      if (stop || p <= lo)
        break;
    }
    const int q = p - 1;
    const unsigned column = Column(text, q);
    int to = moves[at + column];
    if (to < 0) {
      to = Transit(static_cast<int>(at >> shift), text[q], column);
      if (to < 0)
        break;
      moves = transitions.data();
      accepts = accepting.data();
    }
    at = static_cast<size_t>(to);
    p = q;
    if (record)
      states[hi - p] = static_cast<int>(at >> shift);
    if (--untilStored == 0) {
      StateRow(static_cast<int>(at >> shift), checkpoints.data() + static_cast<size_t>(stored++) * W);
      untilStored = blockRows;
    }
    if (accepts[at >> shift]) {
      found = p;
      if (lastStart)
        break;
    }
  }
  StateRow(static_cast<int>(at >> shift), row);
  if (record)
    statesLow = p;
  return p;
}

int RESearch::StateSets::StateOf(const uint64_t *row) {
  if (slots.empty()) {
    size_t size = 16;
    while (size < 2 * static_cast<size_t>(maxStates))
      size *= 2;
    slots.assign(size, 0);
  }
  if (W == 1 && recentState >= 0 && *row == recentRow)
    return recentState;
  uint64_t h = 0;
  for (int w = 0; w < W; w++)
    h = (h ^ row[w]) * 0x9E3779B97F4A7C15ULL;
  const size_t mask = slots.size() - 1;
  size_t i = static_cast<size_t>(h >> 32) & mask;
  const int states = static_cast<int>(accepting.size());
  for (; slots[i]; i = (i + 1) & mask) {
    const int id = slots[i] - 1;
    const uint64_t *held = stateRows.data() + static_cast<size_t>(id) * W;
    if (W == 1 ? *held == *row : std::equal(row, row + W, held)) {
      recentRow = *row;
      recentState = id;
      return id;
    }
  }
  if (states >= maxStates)
    return -1;
  slots[i] = states + 1;
  stateRows.insert(stateRows.end(), row, row + W);
  transitions.resize(transitions.size() + (size_t{1} << shift), -1);
  accepting.push_back(Holds(row, 0));
  if (pairs) {
    const size_t pairColumns = size_t{1} << (2 * shift);
    pairMoves.resize(pairMoves.size() + pairColumns, -1);
    pairMiddle.resize(pairMiddle.size() + pairColumns, -1);
    pairAccepts.resize(pairAccepts.size() + pairColumns, 0);
  }
  return states;
}

int RESearch::StateSets::Transit(int state, unsigned c, unsigned column) {
  spare.resize(static_cast<size_t>(2 * W));
  StateRow(state, spare.data());
  int conditions = 0;
  if (positional) {
    // Inside the range, neither at its start nor at its end: the word
    // edges are all that a position tells.
    const bool before = column >= static_cast<unsigned>(classes);
    if (!before && word[c])
      conditions |= AtWordStart;
    if (before && !word[c])
      conditions |= AtWordEnd;
  }
  Advance(spare.data(), spare.data() + W, c, conditions);
  const int to = StateOf(spare.data() + W);
  if (to < 0)
    return -1;
  // Where the transitions of the state go begin.
  const int move = to << shift;
  transitions[(static_cast<size_t>(state) << shift) + column] = move;
  return move;
}

int RESearch::StateSets::TransitPair(int state, unsigned c1, unsigned c0, size_t index) {
  int middle = transitions[(static_cast<size_t>(state) << shift) + classOf[c1]];
  if (middle < 0)
    middle = Transit(state, c1, classOf[c1]);
  if (middle < 0)
    return -1;
  int to = transitions[static_cast<size_t>(middle) + classOf[c0]];
  if (to < 0)
    to = Transit(middle >> shift, c0, classOf[c0]);
  if (to < 0)
    return -1;
  pairMoves[index] = to << shift;
  pairMiddle[index] = middle >> shift;
  pairAccepts[index] = static_cast<unsigned char>(accepting[static_cast<size_t>(middle >> shift)] |
                                                  (accepting[static_cast<size_t>(to >> shift)] << 1));
  return pairMoves[index];
}

void RESearch::StateSets::LimitStates(int states) {
  maxStates = states;
  stateRows.clear();
  transitions.clear();
  accepting.clear();
  recentState = -1;
  topState = -1;
  pairMoves.clear();
  pairMiddle.clear();
  pairAccepts.clear();
  slots.clear();
  lineRows.clear();
  lineMoves.clear();
  linePairs.clear();
  lineStates.clear();
  lineLets++;
}

int RESearch::StateSets::LineState(uint64_t row) {
  const auto known = lineStates.find(row);
  if (known != lineStates.end())
    return known->second;
  if (static_cast<int>(lineRows.size()) >= std::max(1, std::min(maxStates, lineMaxStates))) {
    lineRows.clear();
    lineMoves.clear();
    linePairs.clear();
    lineStates.clear();
    lineLets++;
  }
  const int state = static_cast<int>(lineRows.size());
  lineRows.push_back(row);
  lineMoves.resize(lineMoves.size() + static_cast<size_t>(lineClasses), lineUnknown);
  if (linePairing)
    linePairs.resize(linePairs.size() + static_cast<size_t>(lineClasses * lineClasses), lineUnknown);
  lineStates.emplace(row, state);
  return state;
}

int RESearch::StateSets::LineMove(int state, unsigned char c) {
  const size_t index = static_cast<size_t>(state * lineClasses + lineClassOf[c]);
  const unsigned to = lineMoves[index];
  if (to < lineAccept)
    return static_cast<int>(to) / lineClasses;
  if (to == lineAccept)
    return -1;
  const uint64_t next = LineStep(lineRows[static_cast<size_t>(state)], c);
  if ((next >> K) & 1) {
    lineMoves[index] = lineAccept;
    return -1;
  }
  const unsigned lets = lineLets;
  const int made = LineState(next);
  // Where the states were let go of, the one the byte left is gone.
  if (lets == lineLets)
    lineMoves[index] = static_cast<unsigned>(made * lineClasses);
  return made;
}

int RESearch::StateSets::PassNext(const unsigned char *text, int to, int length) {
  while (to + 1 < length) {
    if (++nextLooks == 4096 && nextPassed * 4 < nextLooks)
      lineNext = false;
    if (static_cast<unsigned char>(text[to + 1] - lineNextLow) <=
        static_cast<unsigned char>(lineNextHigh - lineNextLow))
      break;
    nextPassed++;
    to = static_cast<int>(FindByteInRange(text + to + 2, text + length, lineLeaveLow, lineLeaveHigh) - text);
  }
  return to;
}

int RESearch::StateSets::ScanLines(const unsigned char *text, int length, uint64_t &row) {
  // A line's start is the state met most: it is kept at hand.
  if (!row && lineStartLets != lineLets + 1) {
    lineStartState = LineState(lineRow);
    lineStartLets = lineLets + 1;
  }
  int state = row ? LineState(row) : lineStartState;
  int i = 0;
  const unsigned pairColumns = static_cast<unsigned>(lineClasses * lineClasses);
  while (i < length) {
    if (linePairing && i + 1 < length) {
      // Two bytes a load from state to state while the pairs are known.
      const unsigned *pairs = linePairs.data();
      unsigned at = static_cast<unsigned>(state) * pairColumns;
      const unsigned startAt =
          lineSkip && lineStartLets == lineLets + 1 ? static_cast<unsigned>(lineStartState) * pairColumns : lineUnknown;
      unsigned to;
      while (i + 1 < length) {
        if (at == startAt && (i = SkipStart(text, i, length)) + 1 >= length)
          break;
        if ((to = pairs[at + lineHigh[text[i]] + lineClassOf[text[i + 1]]]) >= lineAccept)
          break;
        at = to;
        i += 2;
      }
      state = static_cast<int>(at / pairColumns);
      if (i + 1 >= length)
        continue;
      // A pair not known yet, or one on which a match ends: byte by byte.
      const unsigned lets = lineLets;
      const size_t index = at + lineHigh[text[i]] + lineClassOf[text[i + 1]];
      const int middle = LineMove(state, text[i]);
      if (middle < 0)
        return Accepted(state, text[i], i);
      const int to2 = LineMove(middle, text[i + 1]);
      if (to2 < 0)
        return Accepted(middle, text[i + 1], i + 1);
      if (lets == lineLets)
        linePairs[index] = static_cast<unsigned>(to2) * pairColumns;
      state = to2;
      i += 2;
      continue;
    }
    if (!linePairing) {
      // One load a byte while the transitions are known.
      const unsigned *moves = lineMoves.data();
      unsigned at = static_cast<unsigned>(state * lineClasses);
      const unsigned startAt =
          lineSkip && lineStartLets == lineLets + 1 ? static_cast<unsigned>(lineStartState * lineClasses) : lineUnknown;
      unsigned to;
      while (i < length) {
        if (at == startAt && (i = SkipStart(text, i, length)) >= length)
          break;
        if ((to = moves[at + lineClassOf[text[i]]]) >= lineAccept)
          break;
        at = to;
        i++;
      }
      state = static_cast<int>(at) / lineClasses;
      if (i >= length)
        break;
    }
    const int before = state;
    state = LineMove(state, text[i]);
    if (state < 0)
      return Accepted(before, text[i], i);
    i++;
  }
  row = lineRows[static_cast<size_t>(state)];
  return -1;
}

int RESearch::StateSets::Reach(const unsigned char *text, int length) {
  const uint64_t alive = (uint64_t{1} << K) - 1;
  uint64_t row = reachRow;
  for (int i = 0; i < length; i++) {
    const unsigned char c = text[i];
    if (!(row & alive) || c == '\n' || c == '\r')
      return i;
    // Matches that go on far leave little to spare: they are let be.
    if (++reachRead > maxReach)
      return -2;
    row = LineClose(((row & lineTake[c]) << 1) | (row & lineStay[c]));
  }
  reachRow = row;
  return (row & alive) ? -1 : length;
}

const uint64_t *RESearch::StateSets::BlockRow(int p) {
  const int index = (hi - p) / blockRows;
  if (index != blockIndex) {
    const int top = hi - index * blockRows;
    const int rows = std::min(blockRows, top - lp + 1);
    std::copy(checkpoints.begin() + static_cast<long>(index) * W,
              checkpoints.begin() + static_cast<long>(index + 1) * W, block.begin());
    // Inside the range the states give the rows, as they gave them to
    // Scan, while they hold them.
    const int lo = positional ? lp + 1 : lp;
    int state = -1;
    bool byStates = maxStates > 0;
    for (int d = 1; d < rows; d++) {
      const int q = top - d;
      uint64_t *row = block.data() + d * W;
      if (byStates && q >= lo && q < endp) {
        if (state < 0)
          state = StateOf(row - W);
        const unsigned column = Column(body - lp, q);
        int to = state < 0 ? -1 : transitions[(static_cast<size_t>(state) << shift) + column];
        if (to < 0 && state >= 0)
          to = Transit(state, body[q - lp], column);
        if (to >= 0) {
          state = to >> shift;
          StateRow(state, row);
          continue;
        }
        byStates = false;
      }
      Step(row - W, row, q);
    }
    blockIndex = index;
  }
  return block.data() + ((hi - p) - index * blockRows) * W;
}

int RESearch::StateSets::Walk(int s, int *starts, int *ends) {
  int p = s;
  for (int k = 0; k < K; k++) {
    const Item &item = items[static_cast<size_t>(k)];
    switch (item.kind) {
    case Plain:
      p++;
      break;
    case TagStart:
      starts[item.tag] = p;
      break;
    case TagEnd:
      ends[item.tag] = p;
      break;
    case Optional:
      if (p < endp && InSet(item.set, At(p)) && Holds(Row(p + 1), k + 1))
        p++;
      break;
    case Star: {
      // The longest extent after which the rest matches.
      int best = Holds(Row(p), k + 1) ? p : -1;
      for (int j = p; j < endp && InSet(item.set, At(j));) {
        const uint64_t *row = Row(j + 1);
        if (!Holds(row, k))
          break;
        j++;
        if (Holds(row, k + 1))
          best = j;
      }
      p = best;
      break;
    }
    case Lazy:
      // The shortest.
      while (!Holds(Row(p), k + 1))
        p++;
      break;
    default:
      break;
    }
  }
  return p;
}

int RESearch::StateSets::LastOnLine(const unsigned char *text, int lineStart, int lineEnd, int &end) {
  // Scan's search of the range for its last start, on the states alone,
  // each position's state kept for Walk.
  const int length = lineEnd - lineStart;
  if (length >= maxStatesAt)
    return -2;
  body = text;
  tail = zeros;
  lp = lineStart;
  endp = hi = lineEnd;
  if (topState < 0) {
    scratch.resize(static_cast<size_t>(3 * W));
    uint64_t *top = scratch.data();
    Top(top);
    topState = StateOf(top);
    if (topState < 0)
      return -2;
    // The bytes that leave the row at the end of a range.
    int leaving = 0;
    for (int c = 255; c >= 0; c--) {
      Advance(top, top + W, static_cast<unsigned>(c), 0);
      if (std::equal(top, top + W, top + W))
        continue;
      if (leaving++ == 0)
        topLeaveHigh = static_cast<unsigned char>(c);
      topLeaveLow = static_cast<unsigned char>(c);
    }
    topSkip = leaving > 0 && leaving == topLeaveHigh - topLeaveLow + 1 && !accepting[static_cast<size_t>(topState)];
  }
  if (stateAt.size() < static_cast<size_t>(length + 1))
    stateAt.resize(static_cast<size_t>(length + 1));
  int *states = stateAt.data(); // states[lineEnd - q] is the state of q
  states[0] = topState;
  const unsigned char *bytes = text - lineStart; // bytes[q] is the byte at q
  const size_t topAt = static_cast<size_t>(topState) << shift;
  size_t at = topAt;
  const auto accept = [&](int p) {
    statesLow = p;
    statesHigh = lineEnd;
    blockIndex = -1;
    int starts[MAXTAG], ends[MAXTAG];
    end = Walk(p, starts, ends);
    return p;
  };
  int p = lineEnd;
  for (;;) {
    if (at == topAt && topSkip) {
      // The row stays as it is over the bytes that do not leave it: on to
      // the last one that does.
      const unsigned char *hit = FindLastByteInRange(text, bytes + p, topLeaveLow, topLeaveHigh);
      if (!hit)
        return -1;
      const int to = static_cast<int>(hit - bytes) + 1;
      std::fill(states + (lineEnd - p + 1), states + (lineEnd - to + 1), topState);
      topSkipped += p - to;
      if (++topSkips == 1024 && topSkipped < 16 * 1024)
        topSkip = false;
      p = to;
    }
    if (p <= lineStart)
      return -1;
    if (pairs && p - 2 >= lineStart) {
      // Two bytes a step, as ScanStates takes them, with what the steps
      // read held apart from what they write.
      const unsigned columnShift = static_cast<unsigned>(shift);
      const unsigned pairShift = 2 * columnShift;
      const unsigned char *columns = classOf;
      const int *pairTo = pairMoves.data();
      const int *middle = pairMiddle.data();
      const unsigned char *pairAccept = pairAccepts.data();
      const size_t leaveAt = topSkip ? topAt << columnShift : ~size_t{0};
      size_t pairAt = at << columnShift;
      int *out = states + (lineEnd - p); // out[0] is the state of p
      while (p - 2 >= lineStart) {
        const size_t index =
            pairAt + ((static_cast<size_t>(columns[bytes[p - 1]]) << columnShift) | columns[bytes[p - 2]]);
        int to = pairTo[index];
        if (to < 0) {
          to = TransitPair(static_cast<int>(pairAt >> pairShift), bytes[p - 1], bytes[p - 2], index);
          if (to < 0)
            return -2;
          pairTo = pairMoves.data();
          middle = pairMiddle.data();
          pairAccept = pairAccepts.data();
        }
        pairAt = static_cast<size_t>(to);
        p -= 2;
        out[1] = middle[index];
        out[2] = static_cast<int>(pairAt >> pairShift);
        out += 2;
        if (const unsigned char accepted = pairAccept[index])
          return accept((accepted & 1) ? p + 1 : p);
        if (pairAt == leaveAt)
          break;
      }
      at = pairAt >> columnShift;
      continue;
    }
    // A byte a step.
    const unsigned columnShift = static_cast<unsigned>(shift);
    const unsigned char *columns = classOf;
    const int *moves = transitions.data();
    const unsigned char *accepts = accepting.data();
    const size_t leaveAt = topSkip ? topAt : ~size_t{0};
    int *out = states + (lineEnd - p);
    do {
      const int q = p - 1;
      const unsigned column = columns[bytes[q]];
      int to = moves[at + column];
      if (to < 0) {
        to = Transit(static_cast<int>(at >> columnShift), bytes[q], column);
        if (to < 0)
          return -2;
        moves = transitions.data();
        accepts = accepting.data();
      }
      at = static_cast<size_t>(to);
      p = q;
      const int state = static_cast<int>(at >> columnShift);
      *++out = state;
      if (accepts[state])
        return accept(p);
    } while (p > lineStart && at != leaveAt && !pairs);
  }
}

void RESearch::BuildStateSets() {
  stateSets = StateSetsOf(false);
  // Anchors and word edges keep the pass over lines from telling where
  // matches end; without them it still tells the lines holding none.
  linesFilter.reset();
  if (stateSets->positional && !hasBackRef) {
    linesFilter = StateSetsOf(true);
    if (!linesFilter->lines)
      linesFilter.reset();
  }
}

std::unique_ptr<RESearch::StateSets> RESearch::StateSetsOf(bool withoutConditions) {
  auto sets = std::make_unique<StateSets>();
  StateSets &ss = *sets;
  for (int ap = 0; program[ap] != OpEnd && !ss.never;) {
    StateSets::Item item{};
    item.byte = -1;
    const int op = program[ap];
    int operand = ap;
    if (withoutConditions && (op == OpLineStart || op == OpLineEnd || op == OpWordStart || op == OpWordEnd)) {
      ap++;
      continue;
    }
    switch (op) {
    case OpChar:
    case OpAny:
    case OpSet:
      item.kind = StateSets::Plain;
      ap += OperandLength(program, ap);
      break;
    case OpLineStart:
      item.kind = StateSets::LineStart;
      ap++;
      break;
    case OpLineEnd:
      item.kind = StateSets::LineEnd;
      ap++;
      break;
    case OpWordStart:
      item.kind = StateSets::WordStart;
      ap++;
      break;
    case OpWordEnd:
      item.kind = StateSets::WordEnd;
      ap++;
      break;
    case OpTagStart:
    case OpTagEnd:
      item.kind = op == OpTagStart ? StateSets::TagStart : StateSets::TagEnd;
      item.tag = program[ap + 1];
      ap += 2;
      break;
    case OpStar:
    case OpLazyStar:
    case OpOptional: {
      operand = ap + 1;
      const int n = OperandLength(program, operand);
      if (n == 0) {
        ss.never = true;
        break;
      }
      const int rest = operand + n + 1;
      // A lazy closure that ends the program takes its longest extent.
      item.kind = op == OpOptional                           ? StateSets::Optional
                  : (op == OpStar || program[rest] == OpEnd) ? StateSets::Star
                                                             : StateSets::Lazy;
      ap = rest;
      break;
    }
    default:
      ss.never = true;
      break;
    }
    if (ss.never)
      break;
    if (OperandLength(program, operand)) {
      switch (program[operand]) {
      case OpChar:
        item.set[program[operand + 1] >> 3] |= blkBit[program[operand + 1] & 7];
        break;
      case OpAny:
        std::memset(item.set, 0xff, sizeof item.set);
        break;
      default:
        std::memcpy(item.set, program + operand + 1, BITBLK);
        break;
      }
      if (item.kind == StateSets::Plain && program[operand] == OpChar) {
        item.byte = program[operand + 1];
        ss.plainChars++;
        if (program[operand + 1] == 0)
          ss.plainZeros++;
      }
    }
    ss.items.push_back(item);
  }
  ss.K = static_cast<int>(ss.items.size());
  if (ss.K == 0)
    ss.never = true;
  const int K = ss.K;
  const int W = (K + 64) / 64;
  ss.W = W;
  ss.advance.assign(256 * static_cast<size_t>(W), 0);
  ss.repeat.assign(256 * static_cast<size_t>(W), 0);
  ss.advanceTail.assign(256 * static_cast<size_t>(W), 0);
  ss.first.assign(StateSets::Conditions * static_cast<size_t>(W), 0);
  ss.last.assign(StateSets::Conditions * static_cast<size_t>(W), 0);
  ss.fill.assign(StateSets::Conditions * static_cast<size_t>(W), 0);
  for (int c = 0; c < 256; c++)
    ss.word[c] = IsWordChar(static_cast<unsigned char>(c));
  const auto set = [W](std::vector<uint64_t> &rows, int row, int bit) {
    rows[static_cast<size_t>(row) * W + (bit >> 6)] |= uint64_t{1} << (bit & 63);
  };
  // The condition under which a match passes over item k without a byte:
  // -1 never, 0 always, else the condition's bit.
  std::vector<int> passOver(static_cast<size_t>(K) + 1, -1);
  for (int k = 0; k < K; k++) {
    const StateSets::Item &item = ss.items[static_cast<size_t>(k)];
    const int bit = K - k;
    switch (item.kind) {
    case StateSets::Plain:
    case StateSets::Optional:
    case StateSets::Star:
    case StateSets::Lazy:
      for (int c = 0; c < 256; c++) {
        if (!StateSets::InSet(item.set, static_cast<unsigned char>(c)))
          continue;
        set(item.kind == StateSets::Plain || item.kind == StateSets::Optional ? ss.advance : ss.repeat, c, bit);
      }
      if (item.kind != StateSets::Plain)
        passOver[static_cast<size_t>(bit)] = 0;
      break;
    case StateSets::TagStart:
    case StateSets::TagEnd:
      passOver[static_cast<size_t>(bit)] = 0;
      break;
    case StateSets::WordStart:
      passOver[static_cast<size_t>(bit)] = StateSets::AtWordStart;
      ss.positional = true;
      break;
    case StateSets::WordEnd:
      passOver[static_cast<size_t>(bit)] = StateSets::AtWordEnd;
      ss.positional = true;
      break;
    case StateSets::LineStart:
      passOver[static_cast<size_t>(bit)] = StateSets::AtLineStart;
      ss.positional = true;
      break;
    case StateSets::LineEnd:
      passOver[static_cast<size_t>(bit)] = StateSets::AtLineEnd;
      ss.positional = true;
      break;
    }
  }
  // Plain byte items past the end of the range: the byte is all they test.
  for (int k = 0; k < K; k++) {
    const StateSets::Item &item = ss.items[static_cast<size_t>(k)];
    if (item.byte >= 0)
      set(ss.advanceTail, item.byte, K - k);
  }
  for (int conditions = 0; conditions < StateSets::Conditions; conditions++) {
    const auto passes = [&](int bit) {
      const int when = passOver[static_cast<size_t>(bit)];
      return bit >= 1 && when >= 0 && (when == 0 || (conditions & when));
    };
    for (int bit = 1; bit <= K; bit++) {
      if (!passes(bit) || passes(bit - 1))
        continue;
      int top = bit;
      while (top + 1 <= K && passes(top + 1))
        top++;
      set(ss.first, conditions, bit - 1);
      set(ss.last, conditions, top);
      for (int b = bit; b <= top; b++)
        set(ss.fill, conditions, b);
      ss.passes[conditions] = true;
      if (conditions == 0)
        ss.passKind = std::max(ss.passKind, top - bit + 1 <= 2 ? top - bit + 1 : 3);
    }
  }
  if (W == 1) {
    // The most common kind of byte, by what its items are.
    int common = 0, commonCount = 0;
    for (int c = 0; c < 256; c++) {
      int count = 0;
      for (int d = 0; d < 256; d++)
        count += ss.advance[static_cast<size_t>(d)] == ss.advance[static_cast<size_t>(c)] &&
                 ss.repeat[static_cast<size_t>(d)] == ss.repeat[static_cast<size_t>(c)];
      if (count > commonCount) {
        common = c;
        commonCount = count;
      }
      if (count > 128)
        break;
    }
    for (int c = 0; c < 256; c++)
      ss.telling[c] = ss.advance[static_cast<size_t>(c)] != ss.advance[static_cast<size_t>(common)] ||
                      ss.repeat[static_cast<size_t>(c)] != ss.repeat[static_cast<size_t>(common)];
  }
  // The classes of bytes, by their items and whether they are word
  // characters: the first byte of each class stands for it.
  int representative[256];
  ss.classes = 0;
  for (int c = 0; c < 256; c++) {
    int k = 0;
    for (; k < ss.classes; k++) {
      const int r = representative[k];
      if (ss.word[r] == ss.word[c] &&
          std::equal(ss.advance.begin() + r * W, ss.advance.begin() + (r + 1) * W, ss.advance.begin() + c * W) &&
          std::equal(ss.repeat.begin() + r * W, ss.repeat.begin() + (r + 1) * W, ss.repeat.begin() + c * W))
        break;
    }
    if (k == ss.classes)
      representative[ss.classes++] = c;
    ss.classOf[c] = static_cast<unsigned char>(k);
  }
  const int columns = ss.positional ? 2 * ss.classes : ss.classes;
  while ((1 << ss.shift) < columns)
    ss.shift++;
  // Two bytes a step where a state's pairs of columns are few.
  ss.pairs = !ss.positional && ss.shift <= 3;
  // The states' transitions, rows and index within about a megabyte.
  const size_t perState = (size_t{1} << ss.shift) * sizeof(int) + W * sizeof(uint64_t) + 9 +
                          (ss.pairs ? (size_t{1} << (2 * ss.shift)) * (2 * sizeof(int) + 1) : 0);
  ss.LimitStates(stateLimit >= 0 ? stateLimit : static_cast<int>(std::min<size_t>(4096, (size_t{1} << 20) / perState)));
  if (W == 1 && !ss.never && !ss.positional && ss.plainZeros == 0) {
    for (int k = 0; k < K; k++) {
      const StateSets::Item &item = ss.items[static_cast<size_t>(k)];
      const uint64_t bit = uint64_t{1} << k;
      if (item.kind == StateSets::Plain || item.kind == StateSets::Optional) {
        for (int c = 0; c < 256; c++)
          ss.lineTake[c] |= StateSets::InSet(item.set, static_cast<unsigned char>(c)) ? bit : 0;
      } else if (item.kind == StateSets::Star || item.kind == StateSets::Lazy) {
        for (int c = 0; c < 256; c++)
          ss.lineStay[c] |= StateSets::InSet(item.set, static_cast<unsigned char>(c)) ? bit : 0;
      }
      if (item.kind != StateSets::Plain)
        ss.linePass |= bit;
    }
    ss.lineRow = ss.LineClose(1);
    ss.lines = !((ss.lineRow >> K) & 1);
    // The classes of bytes by their items, the bytes that end lines apart.
    int lineRepresentative[256];
    for (int c = 0; c < 256; c++) {
      const bool ends = c == '\n' || c == '\r';
      int k = 0;
      for (; k < ss.lineClasses; k++) {
        const int r = lineRepresentative[k];
        if ((r == '\n' || r == '\r') == ends && ss.lineTake[r] == ss.lineTake[c] && ss.lineStay[r] == ss.lineStay[c])
          break;
      }
      if (k == ss.lineClasses)
        lineRepresentative[ss.lineClasses++] = c;
      ss.lineClassOf[c] = static_cast<unsigned char>(k);
    }
    int leaving = 0;
    for (int c = 255; c >= 0; c--) {
      if (ss.LineStep(ss.lineRow, static_cast<unsigned char>(c)) == ss.lineRow)
        continue;
      if (leaving++ == 0)
        ss.lineLeaveHigh = static_cast<unsigned char>(c);
      ss.lineLeaveLow = static_cast<unsigned char>(c);
    }
    ss.lineSkip = leaving > 0 && leaving == ss.lineLeaveHigh - ss.lineLeaveLow + 1;
    int nextLow = 256, nextHigh = -1;
    bool endsFirst = false;
    for (int b = ss.lineLeaveLow; ss.lineSkip && b <= ss.lineLeaveHigh; b++) {
      const uint64_t after = ss.LineStep(ss.lineRow, static_cast<unsigned char>(b));
      endsFirst = endsFirst || ((after >> K) & 1);
      for (int c = 0; c < 256; c++) {
        if (ss.LineStep(after, static_cast<unsigned char>(c)) != ss.lineRow) {
          nextLow = std::min(nextLow, c);
          nextHigh = std::max(nextHigh, c);
        }
      }
    }
    ss.lineNext = ss.lineSkip && !endsFirst && nextHigh >= nextLow && nextHigh - nextLow < 255;
    ss.lineNextLow = static_cast<unsigned char>(ss.lineNext ? nextLow : 0);
    ss.lineNextHigh = static_cast<unsigned char>(ss.lineNext ? nextHigh : 0);
    ss.linePairing = ss.lineClasses <= 16;
    // The states' transitions, rows and index within about a megabyte too.
    const size_t perLineState =
        static_cast<size_t>(ss.lineClasses) * sizeof(unsigned) * (ss.linePairing ? 1 + ss.lineClasses : 1) + 64;
    ss.lineMaxStates = static_cast<int>((size_t{1} << 20) / perLineState);
    for (int c = 0; c < 256; c++)
      ss.lineHigh[c] = static_cast<unsigned>(ss.lineClassOf[c] * ss.lineClasses);
  }
  return sets;
}

bool RESearch::FindsLastOnLines() const {
  return RunsOnStateSets() && !tagged && !stateSets->positional && !stateSets->never && stateSets->plainZeros == 0;
}

int RESearch::LastOnLine(const char *text, int lp, int endp, int &end) {
  return stateSets->LastOnLine(reinterpret_cast<const unsigned char *>(text), lp, endp, end);
}

bool RESearch::FindsLinesForward() const {
  return compiled && !hasBackRef && stateSets && stateSets->lines;
}

bool RESearch::FiltersLinesForward() const {
  return compiled && !hasBackRef && !FindsLinesForward() && linesFilter;
}

RESearch::StateSets &RESearch::LineSets() const {
  return FindsLinesForward() ? *stateSets : *linesFilter;
}

bool RESearch::FindsLinesSkipping() const {
  return (FindsLinesForward() || FiltersLinesForward()) && LineSets().lineSkip;
}

int RESearch::FindMatchEnd(const char *text, int length, uint64_t &row) {
  return LineSets().ScanLines(reinterpret_cast<const unsigned char *>(text), length, row);
}

int RESearch::FindMatchReach(const char *text, int length) {
  return stateSets->Reach(reinterpret_cast<const unsigned char *>(text), length);
}

int RESearch::FindMatchStart(const char *text, int textStart, int lp, int end) const {
  const int start =
      stateSets->MatchStart(reinterpret_cast<const unsigned char *>(text) + (lp - textStart), end - lp + 1);
  return start < 0 ? -1 : lp + start;
}

bool RESearch::RunsOnStateSets() const {
  if (!compiled || !stateSets || backtrackAlways || hasBackRef)
    return false;
  // Without closures a match is found at once by trying each start.
  return closures > 0;
}

int RESearch::RunStateSets(const unsigned char *body, int lp, int endp, const unsigned char *tail, int tailLength,
                           bool last) {
  if (!StartLinearRun(lp))
    return 0;
  StateSets &ss = *stateSets;
  if (ss.never)
    return 0;
  ss.body = body;
  ss.tail = tail;
  ss.lp = lp;
  ss.endp = endp;
  ss.hi = endp + tailLength;
  const int s = ss.Scan(last);
  steps += ss.hi - lp + 1;
  if (s < 0)
    return 0;
  tagsUnset = false;
  const int e = ss.Walk(s, matchStart, matchEnd);
  matchStart[0] = s;
  matchEnd[0] = e;
  return 1;
}

int RESearch::Substitute(CharacterIndexer &ci, char *src, char *dst) {
  if (!src || !*src || matchStart[0] == NOTFOUND)
    return 0;
  char c;
  while ((c = *src++) != 0) {
    int pin = -1;
    if (c == '&') {
      pin = 0;
    } else if (c == '\\') {
      c = *src++;
      if (c >= '0' && c <= '9')
        pin = c - '0';
      else if (c == 0)
        break;
    }
    if (pin < 0) {
      *dst++ = c;
      continue;
    }
    const int bp = matchStart[pin];
    const int ep = matchEnd[pin];
    if (bp != NOTFOUND && ep != NOTFOUND) {
      for (int i = bp; i < ep; i++) {
        const char ch = ci.CharAt(i);
        if (ch == 0)
          return 0;
        *dst++ = ch;
      }
    }
  }
  *dst = '\0';
  return 1;
}
