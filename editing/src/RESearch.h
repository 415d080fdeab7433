// The component's own regular-expression engine: patterns compile into a
// small byte program that runs by backtracking over any byte source.
#ifndef JARNEL_RESEARCH_H
#define JARNEL_RESEARCH_H

#include <vector>

#include "CharClassify.h"

// A byte source for the engine.
class CharacterIndexer {
public:
  virtual char CharAt(int index) = 0;

protected:
  ~CharacterIndexer() = default;
};

class RESearch {
public:
  enum {
    MAXTAG = 10,
    MAXNFA = 2048,
    NOTFOUND = -1
  };
  // A pattern without back-references runs in time linear in the text
  // searched (times the size of the pattern): the engine remembers, for
  // each closure and position, where the closure's run ends and which of
  // its extents the rest of the pattern already failed after, so no
  // extent is tried twice from one search start.  That memory takes a
  // few bytes for each position and closure, and a range for which it
  // would exceed memoEntries is searched as a pattern with
  // back-references is, within the step bound below.
  static constexpr long memoEntries = 1L << 22;
  // Upper bound on the matching steps a search gives one line (the Execute
  // calls it makes there share them) for a pattern with back-references.
  // A step is one comparison of a byte of the text (back-references and
  // the runs of closures included) or one attempt to match the rest of the
  // program from a position.  A pattern that backtracks beyond the bound
  // is given up as "no match", which StepLimitReached tells, so that a
  // search always ends in bounded time.
  static constexpr long maxSteps = 4000000;
  // A document search with a back-reference gives a line maxSteps and
  // stepsPerByte for each of its bytes, and the whole search searchSteps
  // and stepsPerByte for each byte of its range, so that it ends within a
  // small multiple of one pass over the range however many lines
  // backtrack.
  static constexpr long stepsPerByte = 16;
  static constexpr long searchSteps = 5 * maxSteps;

  explicit RESearch(CharClassify *charClassTable);
  RESearch(const RESearch &) = delete;
  RESearch &operator=(const RESearch &) = delete;
  ~RESearch();

  void Init();
  void Clear();
  bool GrabMatches(CharacterIndexer &ci);
  const char *Compile(const char *pattern, int length, bool caseSensitive, bool posix);
  // Looks for the first match in [lp, endp), within a budget of maxSteps
  // matching steps when the search is bounded (StepBounded).
  int Execute(CharacterIndexer &ci, int lp, int endp);
  // Starts a budget of limit matching steps, which the bounded
  // ExecuteInBudget calls that follow share, and ExecuteInBudget looks for
  // a match within what is left of it.
  void StartSteps(long limit = maxSteps);
  int ExecuteInBudget(CharacterIndexer &ci, int lp, int endp);
  // The same over bytes in memory: text[i - textStart] is the byte at
  // position i for textStart <= i < endp, and lp >= textStart.  Positions
  // outside read as 0, as a CharacterIndexer ending at endp gives them.
  int ExecuteInBudget(const char *text, int textStart, int lp, int endp);
  // The steps taken since StartSteps.
  long Steps() const { return steps; }
  int Substitute(CharacterIndexer &ci, char *src, char *dst);
  // Fills set (256 bits) with the bytes a match of the compiled pattern can
  // begin with and returns true, or returns false when a match may begin
  // anywhere (it may be empty, or start with any byte or an anchor).
  bool StartBytes(unsigned char *set) const;
  // Writes to literal (at most size bytes) the longest run of bytes that
  // every match of the compiled pattern holds, and returns its length; 0
  // when there is none.  A match holds none of its bytes past its range's
  // end, so a range without the literal holds no match.  With ignoreCase,
  // items that match a letter in either case count too: the literal is
  // then written in lower case and *ignoreCase tells whether it must be
  // looked for ignoring the case of letters.
  int RequiredLiteral(char *literal, int size, bool *ignoreCase = nullptr) const;
  // Whether a call since StartSteps stopped at the step bound.
  bool StepLimitReached() const { return stepLimitReached; }
  // Whether searches with the compiled pattern are bounded in steps (it
  // holds a back-reference) rather than linear.  (A range too long for the
  // memory is bounded too, on its own: StepLimitReached tells.)
  bool StepBounded() const { return hasBackRef; }

  int matchStart[MAXTAG];
  int matchEnd[MAXTAG];
  char *tagText[MAXTAG];

private:
  enum Op {
    OpEnd = 0,
    OpChar = 1,
    OpAny = 2,
    OpSet = 3,
    OpLineStart = 4,
    OpLineEnd = 5,
    OpTagStart = 6,
    OpTagEnd = 7,
    OpWordStart = 8,
    OpWordEnd = 9,
    OpBackRef = 10,
    OpStar = 11,
    OpOptional = 12,
    OpLazyStar = 13
  };
  enum {
    BITBLK = 32
  };

  void ChSet(unsigned char c);
  void ChSetWithCase(unsigned char c, bool caseSensitive);
  int GetBackslashExpression(const char *pattern, int &incr);
  bool IsWordChar(unsigned char c) const { return charClasses->IsWord(c); }
  template <typename Text> int Run(Text &text, int lp, int endp);
  template <typename Text> int RunStarts(Text &text, int lp, int endp);
  template <typename Text> int PMatch(Text &text, int lp, int endp, int ap);
  template <typename Text> int RunEnd(Text &text, int lp, int endp, int ap);
  template <typename Text> int NextStart(Text &text, int lp, int endp);
  template <typename Text> int Closure(Text &text, int op, int lp, int endp, int ap);
  template <typename Text> int MemoClosure(Text &text, int op, int lp, int endp, int ap);
  template <typename Text> bool OperandMatches(Text &text, int ap, int lp, int endp) const;
  // What the search remembers of closure k at position q (MemoClosure).
  struct MemoEntry {
    int runEnd; // where the closure's run from q ends, or -1
    int low;    // a greedy or lazy closure whose run ends at q: the extents
                // from low to q failed; an optional one: q when the extent
                // ending at q failed; else INT_MAX
  };
  MemoEntry &Memo(int q, int k);
  bool StartMemo(int lp, int endp);
  bool OutOfSteps();
  // The bytes the item at program[ap] takes when it matches one byte
  // (OpChar, OpAny or OpSet), or 0 for any other item.
  static int OperandLength(const unsigned char *program, int ap);

  int searchStart;
  int openTags[MAXTAG];
  unsigned char program[MAXNFA];
  bool compiled;
  unsigned char charSet[BITBLK];
  bool failed;
  CharClassify *charClasses;
  long steps;
  long stepLimit;
  bool stepLimitReached;
  // The program holds a back-reference.
  bool hasBackRef;
  // Where the operand of a greedy or lazy closure lies in the program when
  // only tags and leadingWidth single-byte items come before it, or -1.
  // Without back-references an attempt that fails there fails from every
  // later start whose closure would begin inside the operand's run.
  int leadingRun;
  int leadingWidth;
  // The bytes a match can begin with (StartBytes), when it tells them.
  bool hasStartSet;
  unsigned char startSet[BITBLK];
  // The closures of the program, numbered in program order: closureIndex
  // holds the number of the closure at each closure item.
  int closures;
  short closureIndex[MAXNFA];
  // The memory of the current search (memoOn), rows of closures entries
  // for the positions from searchStart; a row whose stamp is not
  // memoStamp is cleared before use.
  bool memoOn;
  // The steps plain backtracking is given before a search without
  // back-references starts again with the memory (stepsPerByte more for
  // each byte of its range); below 0 the memory is used at once.
  long plainSteps = 1024;
  friend struct RESearchTesting;
  // The current search stops at the step bound.
  bool bounded;
  unsigned memoStamp;
  std::vector<MemoEntry> memo;
  std::vector<unsigned> memoRowStamp;
};

#endif
