#include "RESearch.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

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
  memoOn = false;
  bounded = true;
  memoStamp = 0;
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
  for (int i = 0; i < MAXTAG; i++) {
    std::free(tagText[i]);
    tagText[i] = nullptr;
    matchStart[i] = NOTFOUND;
    matchEnd[i] = NOTFOUND;
  }
}

bool RESearch::GrabMatches(CharacterIndexer &ci) {
  bool success = true;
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

const char *RESearch::Compile(const char *pattern, int length, bool caseSensitive, bool posix) {
  if (!pattern || length == 0) {
    if (!compiled)
      return "No previous regular expression";
    return nullptr;
  }
  compiled = false;
  hasBackRef = false;
  leadingRun = -1;
  leadingWidth = 0;
  hasStartSet = false;
  closures = 0;
  std::memset(charSet, 0, sizeof(charSet));

  // Work on a NUL-terminated copy in which NUL bytes stand for backslashes.
  char *pat = static_cast<char *>(std::malloc(length + 3));
  if (!pat)
    return "Out of memory";
  for (int i = 0; i < length; i++)
    pat[i] = pattern[i] ? pattern[i] : '\\';
  pat[length] = pat[length + 1] = pat[length + 2] = '\0';

  struct Freer {
    char *p;
    ~Freer() { std::free(p); }
  } freer{pat};

  int mp = 0;   // next free byte of the program
  int lp = -1;  // start of the previous item
  int tagi = 0; // tags opened so far
  int tagc = 1; // next tag number
  int sp = -1;  // start of the current item
  auto emitSet = [&](bool negate) {
    program[mp++] = OpSet;
    for (int n = 0; n < BITBLK; n++)
      program[mp++] = static_cast<unsigned char>(negate ? (charSet[n] ^ 0xff) : charSet[n]);
    std::memset(charSet, 0, sizeof(charSet));
  };

  for (int p = 0; p < length; p++) {
    if (mp > MAXNFA - 42)
      return "Pattern too long";
    lp = sp;
    sp = mp;
    const unsigned char c = static_cast<unsigned char>(pat[p]);
    switch (c) {
    case '.':
      program[mp++] = OpAny;
      break;
    case '^':
      if (p == 0) {
        program[mp++] = OpLineStart;
      } else {
        program[mp++] = OpChar;
        program[mp++] = c;
      }
      break;
    case '$':
      if (p + 1 >= length) {
        program[mp++] = OpLineEnd;
      } else {
        program[mp++] = OpChar;
        program[mp++] = c;
      }
      break;
    case '[': {
      p++;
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
            ChSetWithCase(static_cast<unsigned char>(ch), caseSensitive);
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
          ChSetWithCase(m, caseSensitive);
          prevChar = m;
          p++;
        }
      }
      if (p >= length)
        return "Missing ]";
      emitSet(negate);
      break;
    }
    case '*':
    case '+':
    case '?': {
      if (p == 0)
        return "Empty closure";
      if (lp < 0)
        return "Empty closure";
      const unsigned char prevOp = program[lp];
      if (prevOp == OpLineStart || prevOp == OpTagStart || prevOp == OpTagEnd || prevOp == OpWordStart ||
          prevOp == OpWordEnd || prevOp == OpBackRef)
        return "Illegal closure";
      if (prevOp == OpStar || prevOp == OpLazyStar) {
        sp = lp;
        break;
      }
      if (c == '+') {
        // One mandatory occurrence, then a closure over a copy of it.
        const int itemLength = sp - lp;
        if (mp + itemLength + 2 > MAXNFA)
          return "Pattern too long";
        std::memmove(program + mp, program + lp, itemLength);
        lp = sp;
        mp += itemLength;
      }
      const int itemLength = mp - lp;
      if (mp + 2 > MAXNFA)
        return "Pattern too long";
      std::memmove(program + lp + 1, program + lp, itemLength);
      program[lp + 1 + itemLength] = OpEnd;
      mp += 2;
      if (c == '?')
        program[lp] = OpOptional;
      else if (p + 1 < length && pat[p + 1] == '?')
        program[lp] = OpLazyStar;
      else
        program[lp] = OpStar;
      sp = lp;
      break;
    }
    case '\\': {
      p++;
      const unsigned char e = static_cast<unsigned char>(pat[p]);
      if (p >= length) {
        program[mp++] = OpChar;
        program[mp++] = '\\';
        break;
      }
      if (e == '<') {
        program[mp++] = OpWordStart;
      } else if (e == '>') {
        if (lp >= 0 && program[lp] == OpWordStart)
          return "Null pattern inside \\<\\>";
        program[mp++] = OpWordEnd;
      } else if (e >= '1' && e <= '9') {
        const int n = e - '0';
        if (tagi > 0 && openTags[tagi] == n)
          return "Cyclical reference";
        if (tagc > n) {
          program[mp++] = OpBackRef;
          program[mp++] = static_cast<unsigned char>(n);
          hasBackRef = true;
        } else {
          return "Undetermined reference";
        }
      } else if (!posix && e == '(') {
        if (tagc >= MAXTAG)
          return "Too many \\(\\) pairs";
        openTags[++tagi] = tagc;
        program[mp++] = OpTagStart;
        program[mp++] = static_cast<unsigned char>(tagc++);
      } else if (!posix && e == ')') {
        if (lp >= 0 && program[lp] == OpTagStart)
          return "Null pattern inside \\(\\)";
        if (tagi > 0) {
          program[mp++] = OpTagEnd;
          program[mp++] = static_cast<unsigned char>(openTags[tagi--]);
        } else {
          return "Unmatched \\)";
        }
      } else {
        int incr = 0;
        const int esc = GetBackslashExpression(pat + p, incr);
        p += incr;
        if (esc >= 0) {
          program[mp++] = OpChar;
          program[mp++] = static_cast<unsigned char>(esc);
        } else {
          emitSet(false);
        }
      }
      break;
    }
    default:
      if (posix && c == '(') {
        if (tagc >= MAXTAG)
          return "Too many () pairs";
        openTags[++tagi] = tagc;
        program[mp++] = OpTagStart;
        program[mp++] = static_cast<unsigned char>(tagc++);
      } else if (posix && c == ')') {
        if (lp >= 0 && program[lp] == OpTagStart)
          return "Null pattern inside ()";
        if (tagi > 0) {
          program[mp++] = OpTagEnd;
          program[mp++] = static_cast<unsigned char>(openTags[tagi--]);
        } else {
          return "Unmatched )";
        }
      } else if (!caseSensitive && IsWordChar(c)) {
        ChSetWithCase(c, false);
        emitSet(false);
      } else {
        program[mp++] = OpChar;
        program[mp++] = c;
      }
      break;
    }
  }
  if (tagi > 0)
    return posix ? "Unmatched (" : "Unmatched \\(";
  program[mp] = OpEnd;
  compiled = true;
  hasStartSet = StartBytes(startSet);
  for (int ap = 0; program[ap] != OpEnd;) {
    switch (program[ap]) {
    case OpStar:
    case OpOptional:
    case OpLazyStar:
      closureIndex[ap] = static_cast<short>(closures++);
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
  if (!hasBackRef) {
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
  }
  return nullptr;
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
  IndexedText text(ci);
  return Run(text, lp, endp);
}

int RESearch::ExecuteInBudget(const char *text, int textStart, int lp, int endp) {
  FlatText flat(text, textStart, endp);
  return Run(flat, lp, endp);
}

bool RESearch::OutOfSteps() {
  if (bounded && steps > stepLimit)
    stepLimitReached = true;
  return stepLimitReached;
}

template <typename Text> int RESearch::Run(Text &text, int lp, int endp) {
  searchStart = lp;
  failed = false;
  Clear();
  memoOn = false;
  bounded = true;
  if (stepLimitReached)
    return 0;
  if (!compiled)
    return 0;
  if (hasBackRef || closures == 0) {
    // A pattern without closures takes a bounded time at each start.
    bounded = hasBackRef;
    return RunStarts(text, lp, endp);
  }
  // Plain backtracking is quickest while it tries few extents: it runs
  // within a bound linear in the range, and past that bound the search
  // starts again with the memory, in which every extent of every closure
  // is tried at most once from each position and no bound is needed.  Both
  // find the same match.
  int found = 0;
  if (plainSteps >= 0) {
    const long limit = stepLimit;
    stepLimit = steps + stepsPerByte * (endp - lp) + plainSteps;
    found = RunStarts(text, lp, endp);
    stepLimit = limit;
    if (!stepLimitReached)
      return found;
    stepLimitReached = false;
    failed = false;
    Clear();
  }
  memoOn = StartMemo(lp, endp);
  // Where the memory would be too large the caller's bound holds.
  bounded = !memoOn;
  found = RunStarts(text, lp, endp);
  memoOn = false;
  // The memory of a long line is not kept for the short ones that follow.
  if (memo.size() > (1u << 20)) {
    memo = std::vector<MemoEntry>();
    memoRowStamp = std::vector<unsigned>();
  }
  return found;
}

template <typename Text> int RESearch::RunStarts(Text &text, int lp, int endp) {
  int ep = NOTFOUND;
  switch (program[0]) {
  case OpEnd:
    return 0;
  case OpLineStart:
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
      break;
    case OpTagEnd:
      matchEnd[program[ap++]] = lp;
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
      return memoOn ? MemoClosure(text, op, lp, endp, ap) : Closure(text, op, lp, endp, ap);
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

// Makes room for the memory of a search of [lp, endp) (positions a little
// past endp included: a zero byte matches there), or returns false when it
// would take more than memoEntries.
bool RESearch::StartMemo(int lp, int endp) {
  const long rows = static_cast<long>(std::max(0, endp - lp)) + 1 + MAXNFA / 2;
  if (rows * closures > memoEntries)
    return false;
  if (memoRowStamp.size() < static_cast<size_t>(rows))
    memoRowStamp.resize(static_cast<size_t>(rows), 0);
  if (memo.size() < static_cast<size_t>(rows * closures))
    memo.resize(static_cast<size_t>(rows * closures));
  if (++memoStamp == 0) {
    std::fill(memoRowStamp.begin(), memoRowStamp.end(), 0u);
    memoStamp = 1;
  }
  return true;
}

RESearch::MemoEntry &RESearch::Memo(int q, int k) {
  const size_t row = static_cast<size_t>(q - searchStart);
  MemoEntry *entries = memo.data() + row * static_cast<size_t>(closures);
  if (memoRowStamp[row] != memoStamp) {
    memoRowStamp[row] = memoStamp;
    for (int i = 0; i < closures; i++)
      entries[i] = MemoEntry{-1, INT_MAX};
  }
  return entries[k];
}

// Closure with the search's memory: the same answer, and each extent of
// the closure at each position is tried once.  Without back-references
// whether the rest of the program matches after an extent depends only on
// where the extent ends, and a closure's run from any position inside a
// run ends where that run ends: the extents already tried there are
// passed over, and so are the bytes of a run already scanned.
template <typename Text> int RESearch::MemoClosure(Text &text, int op, int lp, int endp, int ap) {
  const int n = OperandLength(program, ap);
  if (n == 0) {
    failed = true;
    return NOTFOUND;
  }
  const int k = closureIndex[ap - 1];
  const int rest = ap + n + 1;
  if (op == OpOptional) {
    const int longest = OperandMatches(text, ap, lp, endp) ? lp + 1 : lp;
    for (int llp = longest; llp >= lp; llp--) {
      if (Memo(llp, k).low == llp)
        continue;
      const int q = PMatch(text, llp, endp, rest);
      if (q != NOTFOUND)
        return q;
      Memo(llp, k).low = llp;
    }
    return NOTFOUND;
  }
  int runEnd = lp;
  if (program[ap] == OpAny) {
    runEnd = std::max(lp, endp);
  } else {
    while (OperandMatches(text, ap, runEnd, endp)) {
      const int known = Memo(runEnd, k).runEnd;
      if (known >= 0) {
        runEnd = known;
        break;
      }
      runEnd++;
    }
    for (int q = lp; q < runEnd; q++) {
      int &known = Memo(q, k).runEnd;
      if (known >= 0)
        break;
      known = runEnd;
    }
  }
  // The extents from low to the run's end failed before.
  const int low = Memo(runEnd, k).low;
  const int highest = low <= runEnd ? low - 1 : runEnd;
  if (op == OpLazyStar) {
    if (program[rest] == OpEnd)
      return runEnd;
    for (int llp = lp; llp <= highest; llp++) {
      const int q = PMatch(text, llp, endp, rest);
      if (q != NOTFOUND)
        return q;
    }
  } else {
    for (int llp = highest; llp >= lp; llp--) {
      const int q = PMatch(text, llp, endp, rest);
      if (q != NOTFOUND)
        return q;
    }
  }
  if (lp < Memo(runEnd, k).low)
    Memo(runEnd, k).low = lp;
  return NOTFOUND;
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
