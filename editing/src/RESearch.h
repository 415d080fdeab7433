// The component's own regular-expression engine: patterns compile into a
// small byte program that runs by backtracking over any byte source.
#ifndef JARNEL_RESEARCH_H
#define JARNEL_RESEARCH_H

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
  // Upper bound on the matching steps a search gives one line (the Execute
  // calls it makes there share them).  A pattern that backtracks beyond it
  // is given up as "no match" so that a search always ends in bounded time.
  static constexpr long maxSteps = 20000000;

  explicit RESearch(CharClassify *charClassTable);
  RESearch(const RESearch &) = delete;
  RESearch &operator=(const RESearch &) = delete;
  ~RESearch();

  void Init();
  void Clear();
  bool GrabMatches(CharacterIndexer &ci);
  const char *Compile(const char *pattern, int length, bool caseSensitive, bool posix);
  // Looks for the first match in [lp, endp) within a budget of maxSteps
  // matching steps.
  int Execute(CharacterIndexer &ci, int lp, int endp);
  // Starts a budget of limit matching steps, which the ExecuteInBudget
  // calls that follow share, and ExecuteInBudget looks for a match within
  // what is left of it.
  void StartSteps(long limit = maxSteps);
  int ExecuteInBudget(CharacterIndexer &ci, int lp, int endp);
  // The steps taken since StartSteps.
  long Steps() const { return steps; }
  int Substitute(CharacterIndexer &ci, char *src, char *dst);
  // Fills set (256 bits) with the bytes a match of the compiled pattern can
  // begin with and returns true, or returns false when a match may begin
  // anywhere (it may be empty, or start with any byte or an anchor).
  bool StartBytes(unsigned char *set) const;
  // Whether a call since StartSteps stopped at the step bound.
  bool StepLimitReached() const { return stepLimitReached; }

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
  int PMatch(CharacterIndexer &ci, int lp, int endp, int ap);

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
};

#endif
