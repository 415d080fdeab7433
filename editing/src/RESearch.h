// The component's own regular-expression engine: patterns compile into a
// small byte program that runs over any byte source, by backtracking for a
// pattern with back-references and on state sets for the others.
#ifndef JARNEL_RESEARCH_H
#define JARNEL_RESEARCH_H

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CharClassify.h"

// A byte source for the engine.
class CharacterIndexer {
public:
  virtual char CharAt(int index) = 0;

protected:
  ~CharacterIndexer() = default;
};

// The first byte of [p, end) in the range low ... high, or end; sixteen at a
// time where the processor has SSE2.
const unsigned char *FindByteInRange(const unsigned char *p, const unsigned char *end, unsigned char low,
                                     unsigned char high);

class RESearch {
public:
  enum {
    MAXTAG = 10,
    MAXNFA = 2048,
    NOTFOUND = -1
  };
  // A pattern without back-references runs in time linear in the text
  // searched, times the size of the pattern, on a line of any length: the
  // engine does not backtrack for it but follows every state of the program
  // at once, from the end of the range down to its start, which tells at
  // each position from which items of the program the rest of it matches
  // there, and then takes the match the backtracking rules choose along
  // those states.

  // Upper bound on the matching steps a search gives one line (the Execute
  // calls it makes there share them) for a pattern with back-references.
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
  // Compiles the pattern, or keeps the program compiled last when it is
  // that of the same pattern, options and word characters: a search that
  // calls again and again with one pattern pays for a comparison.
  const char *Compile(const char *pattern, int length, bool caseSensitive, bool posix) {
    if (pattern && length > 0 && IsCompiledPattern(pattern, length, caseSensitive, posix))
      return nullptr;
    return CompileAnew(pattern, length, caseSensitive, posix);
  }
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
  // The same where a match is known to begin at lp, for a pattern
  // FindsLinesForward tells of: the match from there is worked out by
  // backtracking within a few steps a byte, which for most patterns and
  // lines costs less than the state sets' pass, and by ExecuteInBudget
  // where those run out or the pattern holds tags.
  int ExecuteFromMatchStart(const char *text, int textStart, int lp, int endp);
  // Looks, over the same bytes, for the match that starts last in [lp,
  // endp) (the nearest to endp for a backward search): the match the
  // engine finds from the last start where one begins, with "^", "\<" and
  // "\>" taken against lp as by ExecuteInBudget.  One pass for a pattern
  // without back-references; with them the search goes on from each match
  // within what is left of the budget, and a budget that runs out gives no
  // match, with StepLimitReached.
  int ExecuteLastInBudget(const char *text, int textStart, int lp, int endp);
  // Whether LastOnLine serves the compiled pattern: one without
  // back-references, anchors, word edges or tags that runs on the state
  // sets.
  bool FindsLastOnLines() const;
  // For such a pattern, the start of the match that starts last in the
  // line text[0, endp - lp) (the bytes of positions lp to endp), with its
  // end in end: the match ExecuteLastInBudget finds there, worked out with
  // nothing of the search set up, so that a pass over many lines pays for
  // their bytes only.  -1 when the line holds none, and -2 when the states
  // the engine keeps ran out on it or it is too long for them: then
  // ExecuteLastInBudget is to search it.  It records no match.
  int LastOnLine(const char *text, int lp, int endp, int &end);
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
  // Whether the compiled pattern is one item taking one byte with a set of
  // bytes (StartBytes tells it): a match is then one byte of that set, the
  // first or the last one of a range.
  bool MatchesOneByteOfSet() const;
  // The bytes a match of the compiled pattern takes when it is a sequence
  // of single-byte items alone, or 0: a match within a line then takes the
  // bytes of the items wherever it is (none that ends a line).
  int FixedLengthOnLines() const { return fixedLength; }
  // The bytes a match of the compiled pattern takes when it is a sequence
  // of single-byte items followed by "$" alone, or 0: a match then takes
  // the bytes before a line's end (none that ends a line).
  int FixedLengthBeforeLineEnd() const { return fixedBeforeLineEnd; }
  // Whether the FixedLengthBeforeLineEnd bytes at text match those items.
  bool MatchesItemsBeforeLineEnd(const char *text) const;
  // Reads text[0, length) for either pattern, forward or backward from its
  // end, on from held (0 at the start: what the bytes read before matched),
  // and returns the offset of the first byte on which a whole match ends
  // (forward) or begins (backward), or -1.  For one ending in "$", the
  // match is read as its items followed by a byte that ends a line: a
  // match found so takes one byte more than the pattern's does, and one at
  // the end of the text is not found.
  int FindFixed(const char *text, int length, uint64_t &held, bool forward) const;
  // Records the match of length bytes of such a pattern from start, as an
  // Execute call that found it there would.
  void MatchFixedAt(int start, int length);
  // Whether the compiled pattern is "." alone: a match is then any one
  // byte of a range.
  bool MatchesAnyOneByte() const { return compiled && program[0] == OpAny && program[1] == OpEnd; }
  // Records the match of such a pattern at pos, as an Execute call that
  // found it there would.
  void MatchOneByteAt(int pos);
  // Whether FindMatchEnd tells where matches of the compiled pattern end:
  // a pattern without back-references, anchors or word edges that matches
  // no empty text and reads no byte past its range.
  bool FindsLinesForward() const;
  // Whether, for a pattern FindMatchEnd cannot serve for its anchors or
  // word edges, FindMatchEnd tells the lines holding no match: it then
  // finds where matches of the pattern without them end, and a line
  // holding none of those holds no match.
  bool FiltersLinesForward() const;
  // Whether that pass goes straight on from a line's start to the next
  // byte that can begin a match, sixteen bytes at a time.
  bool FindsLinesSkipping() const;
  // Reads text[0, length) forward, on from row (0 at the start of a line:
  // each '\n' and '\r' ends one), and returns the offset of the first byte
  // on which a match lying within a line ends, without working out where
  // it begins; or -1 with row holding what the bytes that follow go on
  // from.  With FiltersLinesForward, the matches are those of the pattern
  // without its anchors and word edges.
  int FindMatchEnd(const char *text, int length, uint64_t &row);
  // Reads on, over text[0, length), the bytes that follow the one on which
  // FindMatchEnd found a match ending last, and returns the offset of the
  // first byte that no match begun at or before that one takes (a byte
  // that ends a line is one), or -1 when they may take every byte of text
  // (the next call reads on after them), or -2 when they go on too far to
  // be followed.  Within the range ending there, the first match of the
  // line is the one of the whole line.
  int FindMatchReach(const char *text, int length);
  // Reads text backward from the byte at end, on which FindMatchEnd found
  // the first match of a line ending, down to lp at most (text[i -
  // textStart] is the byte at i), and returns where that line's first match
  // begins: the least start of a match ending on that byte, or -1 when none
  // does.  A match begun before it would end after that byte, and would
  // then end on it too: its items up to the first whose extent reaches
  // past that of the other match's, that item cut to end where the other
  // match's does, and the other match's items after it.
  int FindMatchStart(const char *text, int textStart, int lp, int end) const;
  bool HasClosures() const { return closures > 0; }
  // Tells programs apart: a new one is compiled when this changes.
  unsigned Generation() const { return generation; }
  // Whether a call since StartSteps stopped at the step bound.
  bool StepLimitReached() const { return stepLimitReached; }
  // Whether searches with the compiled pattern are bounded in steps (it
  // holds a back-reference) rather than linear.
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
  // Whether the program compiled last is that of the pattern with these
  // options and the current word characters; when not, records them as
  // those of the program about to be compiled.
  bool KeepsProgram(const char *pattern, int length, bool caseSensitive, bool posix);
  // The test of KeepsProgram without its records.  Patterns are mostly a
  // few bytes, compared in place.
  bool IsCompiledPattern(const char *pattern, int length, bool caseSensitive, bool posix) const {
    if (!compiled || caseSensitive != compiledCaseSensitive || posix != compiledPosix ||
        compiledPattern.size() != static_cast<size_t>(length) ||
        (compiledWordsMatter && charClasses->Changes() != compiledClassChanges))
      return false;
    const char *kept = compiledPattern.data();
    if (length > 16)
      return std::memcmp(kept, pattern, static_cast<size_t>(length)) == 0;
    // Two words from the two ends, which may overlap, of the widest size
    // that fits.
    const auto same = [&](auto word) {
      using Word = decltype(word);
      const int tail = length - static_cast<int>(sizeof(Word));
      Word a, b, c, d;
      std::memcpy(&a, kept, sizeof a);
      std::memcpy(&b, pattern, sizeof b);
      std::memcpy(&c, kept + tail, sizeof c);
      std::memcpy(&d, pattern + tail, sizeof d);
      return ((a ^ b) | (c ^ d)) == 0;
    };
    if (length >= 8)
      return same(uint64_t{});
    if (length >= 4)
      return same(uint32_t{});
    for (int i = 0; i < length; i++)
      if (kept[i] != pattern[i])
        return false;
    return true;
  }
  const char *CompileAnew(const char *pattern, int length, bool caseSensitive, bool posix);
  // Compile by construct: each writes the items of the construct at the
  // pattern byte it is given and returns an error message, or null.
  struct Compiling;
  void EmitSet(Compiling &cp, bool negate);
  const char *CompileSet(Compiling &cp);
  const char *CompileClosure(Compiling &cp);
  const char *CompileEscape(Compiling &cp);
  const char *OpenTag(Compiling &cp);
  const char *CloseTag(Compiling &cp);
  void AnalyseProgram();
  bool IsWordChar(unsigned char c) const { return charClasses->IsWord(c); }
  template <typename Text> int Run(Text &text, int lp, int endp, int from);
  template <typename Text> int RunStarts(Text &text, int lp, int endp);
  template <typename Text> int PMatch(Text &text, int lp, int endp, int ap);
  template <typename Text> int RunEnd(Text &text, int lp, int endp, int ap);
  template <typename Text> int NextStart(Text &text, int lp, int endp);
  template <typename Text> int Closure(Text &text, int op, int lp, int endp, int ap);
  template <typename Text> bool OperandMatches(Text &text, int ap, int lp, int endp) const;
  // Whether the compiled program runs on the state sets (without
  // backtracking).
  bool RunsOnStateSets() const;
  void BuildStateSets();
  struct StateSets;
  // The state sets of the program, or of the program without its anchors
  // and word edges.
  std::unique_ptr<StateSets> StateSetsOf(bool withoutConditions);
  // The state sets FindMatchEnd reads lines with.
  StateSets &LineSets() const;
  // The search of [lp, endp) on the state sets: body holds the bytes of
  // [lp, endp) and tail those from endp on that a match may read past it.
  int RunStateSets(const unsigned char *body, int lp, int endp, const unsigned char *tail, int tailLength, bool last);
  bool OutOfSteps();
  // Begins a search of a range from lp that does not backtrack; false when
  // no match is to be looked for.
  bool StartLinearRun(int lp);
  // The search of the bytes text[0, endp - lp) for a program of
  // fixedLength single-byte items: the first match, or the last one.
  int RunFixed(const unsigned char *text, int lp, int endp, bool last);
  // The bytes the item at program[ap] takes when it matches one byte
  // (OpChar, OpAny or OpSet), or 0 for any other item.
  static int OperandLength(const unsigned char *program, int ap);

  int searchStart;
  // tagText may hold copies (GrabMatches since the last Clear).
  bool tagsHeld = false;
  // The tags from 1 on hold NOTFOUND: Clear need not reset them.  Every
  // write of those tags (all of them within the engine) sets it false.
  bool tagsUnset = false;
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
  // The closures of the program.
  int closures;
  // The program holds tags.
  bool tagged = false;
  // The single-byte items of a program that holds nothing else (at most
  // 64, none of them the byte 0, which matches past a range's end), or 0:
  // bit k of runMasks[c] tells whether item k matches the byte c, and of
  // runMasksReversed[c] whether item fixedLength - 1 - k does; fixedMasks
  // and fixedMasksReversed tell the same of the bytes of lines, which a
  // byte ending a line is not.
  int fixedLength = 0;
  uint64_t runMasks[256] = {};
  uint64_t runMasksReversed[256] = {};
  // Or those of a program of such items followed by "$" alone
  // (fixedBeforeLineEnd of them), and one more that takes '\n' and '\r'.
  int fixedBeforeLineEnd = 0;
  // The items the masks hold.
  int fixedItems = 0;
  uint64_t fixedMasks[256] = {};
  uint64_t fixedMasksReversed[256] = {};
  // The bytes of the first item when they make one range: forward, a
  // search that matched nothing goes straight on to the next of them; and
  // backward, to the one before, those of the last item.
  bool fixedFirstRange = false;
  unsigned char fixedFirstLow = 0, fixedFirstHigh = 0;
  bool fixedLastRange = false;
  unsigned char fixedLastLow = 0, fixedLastHigh = 0;
  // For a program of at most maxVectorItems such items whose bytes each
  // make at most three ranges, once bit 5 of every byte is set where that
  // folds the case of letters (a case-folded set of letters is then one
  // range): each item's test as sixteen copies of its bytes, so that
  // sixteen starts are tried at once where the processor has SSE2.
  static constexpr int maxVectorItems = 16;
  struct FixedRanges {
    int ranges;
    unsigned char fold[16];
    unsigned char low[3][16];
    unsigned char span[3][16];
  };
  bool fixedVectors = false;
  FixedRanges fixedRanges[maxVectorItems] = {};
  // Which of the sixteen bytes at p item k takes, a bit each.
  unsigned FixedMembers(int k, const unsigned char *p) const;
  // The starts of matches among the sixteen at p, a bit each, reading p[0,
  // 15 + fixedItems).
  unsigned FixedStarts(const unsigned char *p) const;
  // Sets fixedVectors and fixedRanges from fixedMasks.
  void AnalyseFixedRanges();
  // What the program was compiled from: a pattern compiled again with the
  // same options and word characters keeps it.
  std::string compiledPattern;
  bool compiledCaseSensitive = false;
  bool compiledPosix = false;
  // Whether the word characters make part of the program: the classes of
  // the bytes it was compiled with are then those of compiledClassChanges.
  bool compiledWordsMatter = false;
  unsigned compiledClassChanges = 0;
  unsigned generation = 0;
  // The program as state sets (RunsOnStateSets), built by Compile.
  std::unique_ptr<StateSets> stateSets;
  // The state sets of the program without its anchors and word edges,
  // where they read lines (FiltersLinesForward) and those of the program
  // cannot.
  std::unique_ptr<StateSets> linesFilter;
  // The bytes of a range read through a CharacterIndexer, for the state sets.
  std::vector<unsigned char> indexedBytes;
  // Searches without back-references backtrack as a pattern with them does
  // (RESearchTesting), which the tests hold against the state sets.
  bool backtrackAlways = false;
  // The states the state sets keep (RESearchTesting), or -1 for as many as
  // fit their bound in memory.
  int stateLimit = -1;
  friend struct RESearchTesting;
  // The current search stops at the step bound.
  bool bounded;
};

#endif
