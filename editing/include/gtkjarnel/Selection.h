// The selection model of an editor view: positions with virtual space,
// ranges, and the set of ranges with one main range.
#ifndef JARNEL_SELECTION_H
#define JARNEL_SELECTION_H

#include <cstddef>
#include <vector>

// A position in the document plus the columns of virtual space past the
// end of its line; it moves with insertions and deletions before it.
class SelectionPosition {
  int position;
  int virtualSpace;

public:
  explicit SelectionPosition(int position_ = -1, int virtualSpace_ = 0);
  void Reset() {
    position = 0;
    virtualSpace = 0;
  }
  void MoveForInsertDelete(bool insertion, int startChange, int length);
  bool operator==(const SelectionPosition &other) const {
    return position == other.position && virtualSpace == other.virtualSpace;
  }
  bool operator<(const SelectionPosition &other) const;
  bool operator>(const SelectionPosition &other) const;
  bool operator<=(const SelectionPosition &other) const;
  bool operator>=(const SelectionPosition &other) const;
  int Position() const { return position; }
  void SetPosition(int position_) {
    position = position_;
    virtualSpace = 0;
  }
  int VirtualSpace() const { return virtualSpace; }
  void SetVirtualSpace(int virtualSpace_);
  void Add(int increment) { position += increment; }
  bool IsValid() const { return position >= 0; }
  void ClearVirtualSpace() { virtualSpace = 0; }
};

// Ordered pair of positions: start <= end when both are valid.
struct SelectionSegment {
  SelectionPosition start;
  SelectionPosition end;
  SelectionSegment() : start(), end() {}
  SelectionSegment(SelectionPosition a, SelectionPosition b) {
    if (a < b) {
      start = a;
      end = b;
    } else {
      start = b;
      end = a;
    }
  }
  bool Empty() const { return start == end; }
  void Extend(SelectionPosition p) {
    if (start > p)
      start = p;
    if (end < p)
      end = p;
  }
};

// One selection: the caret end and the anchor end; empty when they meet.
struct SelectionRange {
  SelectionPosition caret;
  SelectionPosition anchor;

  SelectionRange() : caret(), anchor() {}
  explicit SelectionRange(SelectionPosition single) : caret(single), anchor(single) {}
  explicit SelectionRange(int single) : caret(single), anchor(single) {}
  SelectionRange(SelectionPosition caret_, SelectionPosition anchor_) : caret(caret_), anchor(anchor_) {}
  SelectionRange(int caret_, int anchor_) : caret(caret_), anchor(anchor_) {}
  bool Empty() const { return anchor == caret; }
  int Length() const;
  bool operator==(const SelectionRange &other) const { return caret == other.caret && anchor == other.anchor; }
  bool operator<(const SelectionRange &other) const {
    return caret < other.caret || (caret == other.caret && anchor < other.anchor);
  }
  void Reset() {
    anchor.Reset();
    caret.Reset();
  }
  void ClearVirtualSpace() {
    anchor.ClearVirtualSpace();
    caret.ClearVirtualSpace();
  }
  bool Contains(int pos) const;
  bool Contains(SelectionPosition sp) const;
  bool ContainsCharacter(int posCharacter) const;
  SelectionSegment Intersect(SelectionSegment check) const;
  SelectionPosition Start() const { return (anchor < caret) ? anchor : caret; }
  SelectionPosition End() const { return (anchor < caret) ? caret : anchor; }
  bool Trim(SelectionRange range);
  void MinimizeVirtualSpace();
};

// All selections of an editor: one or more ranges, one of them the main
// range, plus the rectangle a rectangular selection was made from.  There
// is always at least one range.
class Selection {
  std::vector<SelectionRange> ranges;
  std::vector<SelectionRange> rangesSaved;
  SelectionRange rangeRectangular;
  size_t mainRange = 0;
  bool moveExtends = false;
  bool tentativeMain = false;

public:
  enum selTypes {
    noSel,
    selStream,
    selRectangle,
    selLines,
    selThin
  };
  selTypes selType = selStream;

  Selection();
  bool IsRectangular() const { return selType == selRectangle || selType == selThin; }
  int MainCaret() const { return ranges[mainRange].caret.Position(); }
  int MainAnchor() const { return ranges[mainRange].anchor.Position(); }
  SelectionRange &Rectangular() { return rangeRectangular; }
  SelectionSegment Limits() const;
  SelectionSegment LimitsForRectangularElseMain() const;
  size_t Count() const { return ranges.size(); }
  size_t Main() const { return mainRange; }
  void SetMain(size_t r);
  SelectionRange &Range(size_t r) { return ranges[r]; }
  const SelectionRange &Range(size_t r) const { return ranges[r]; }
  SelectionRange &RangeMain() { return ranges[mainRange]; }
  const SelectionRange &RangeMain() const { return ranges[mainRange]; }
  bool MoveExtends() const { return moveExtends; }
  void SetMoveExtends(bool moveExtends_) { moveExtends = moveExtends_; }
  bool Empty() const;
  SelectionPosition Last() const;
  int Length() const;
  void MovePositions(bool insertion, int startChange, int length);
  void TrimSelection(SelectionRange range);
  void SetSelection(SelectionRange range);
  void AddSelection(SelectionRange range);
  void AddSelectionWithoutTrim(SelectionRange range);
  void TentativeSelection(SelectionRange range);
  void CommitTentative();
  bool TentativeActive() const { return tentativeMain; }
  int CharacterInSelection(int posCharacter) const;
  int InSelectionForEOL(int pos) const;
  int VirtualSpaceFor(int pos) const;
  void Clear();
  void RemoveDuplicates();
  void RotateMain();
};

#endif
