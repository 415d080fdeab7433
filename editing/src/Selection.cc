#include "Selection.h"

#include <algorithm>

#include "Platform.h"

SelectionPosition::SelectionPosition(int position_, int virtualSpace_)
    : position(position_), virtualSpace(virtualSpace_) {
  PLATFORM_ASSERT(virtualSpace < 800000);
  if (virtualSpace < 0)
    virtualSpace = 0;
}

void SelectionPosition::SetVirtualSpace(int virtualSpace_) {
  PLATFORM_ASSERT(virtualSpace_ < 800000);
  if (virtualSpace_ >= 0)
    virtualSpace = virtualSpace_;
}

void SelectionPosition::MoveForInsertDelete(bool insertion, int startChange, int length) {
  if (position == startChange)
    virtualSpace = 0;
  if (insertion) {
    if (position > startChange)
      position += length;
  } else if (position > startChange) {
    const int endDeletion = startChange + length;
    if (position > endDeletion) {
      position -= length;
    } else {
      position = startChange;
      virtualSpace = 0;
    }
  }
}

bool SelectionPosition::operator<(const SelectionPosition &other) const {
  if (position == other.position)
    return virtualSpace < other.virtualSpace;
  return position < other.position;
}

bool SelectionPosition::operator>(const SelectionPosition &other) const {
  return other < *this;
}

bool SelectionPosition::operator<=(const SelectionPosition &other) const {
  return !(other < *this);
}

bool SelectionPosition::operator>=(const SelectionPosition &other) const {
  return !(*this < other);
}

int SelectionRange::Length() const {
  if (anchor > caret)
    return anchor.Position() - caret.Position();
  return caret.Position() - anchor.Position();
}

bool SelectionRange::Contains(int pos) const {
  return Start().Position() <= pos && pos <= End().Position();
}

bool SelectionRange::Contains(SelectionPosition sp) const {
  return Start() <= sp && sp <= End();
}

bool SelectionRange::ContainsCharacter(int posCharacter) const {
  return Start().Position() <= posCharacter && posCharacter < End().Position();
}

SelectionSegment SelectionRange::Intersect(SelectionSegment check) const {
  const SelectionSegment inOrder(caret, anchor);
  if (check.start < inOrder.start)
    check.start = inOrder.start;
  if (check.end > inOrder.end)
    check.end = inOrder.end;
  if (check.start > check.end)
    return SelectionSegment();
  return check;
}

bool SelectionRange::Trim(SelectionRange range) {
  const SelectionPosition startRange = range.Start();
  const SelectionPosition endRange = range.End();
  SelectionPosition start = Start();
  SelectionPosition end = End();
  PLATFORM_ASSERT(start <= end);
  PLATFORM_ASSERT(startRange <= endRange);
  if (!(startRange <= end && endRange >= start))
    return false;
  if ((start > startRange && end < endRange) || (start < startRange && end > endRange)) {
    end = start;
  } else if (start <= startRange) {
    end = startRange;
  } else {
    PLATFORM_ASSERT(end >= endRange);
    start = endRange;
  }
  if (anchor > caret) {
    caret = start;
    anchor = end;
  } else {
    anchor = start;
    caret = end;
  }
  return Empty();
}

void SelectionRange::MinimizeVirtualSpace() {
  if (caret.Position() == anchor.Position()) {
    const int virtualSpace = std::min(caret.VirtualSpace(), anchor.VirtualSpace());
    caret.SetVirtualSpace(virtualSpace);
    anchor.SetVirtualSpace(virtualSpace);
  }
}

Selection::Selection() {
  AddSelection(SelectionRange(SelectionPosition(0)));
}

void Selection::SetMain(size_t r) {
  PLATFORM_ASSERT(r < ranges.size());
  mainRange = r;
}

SelectionSegment Selection::Limits() const {
  if (ranges.empty())
    return SelectionSegment();
  SelectionSegment sr(ranges[0].anchor, ranges[0].caret);
  for (size_t i = 1; i < ranges.size(); i++) {
    sr.Extend(ranges[i].anchor);
    sr.Extend(ranges[i].caret);
  }
  return sr;
}

SelectionSegment Selection::LimitsForRectangularElseMain() const {
  if (IsRectangular())
    return Limits();
  return SelectionSegment(ranges[mainRange].caret, ranges[mainRange].anchor);
}

bool Selection::Empty() const {
  return std::all_of(ranges.begin(), ranges.end(), [](const SelectionRange &r) { return r.Empty(); });
}

SelectionPosition Selection::Last() const {
  SelectionPosition lastPosition;
  for (const SelectionRange &r : ranges) {
    if (lastPosition < r.caret)
      lastPosition = r.caret;
    if (lastPosition < r.anchor)
      lastPosition = r.anchor;
  }
  return lastPosition;
}

int Selection::Length() const {
  int len = 0;
  for (const SelectionRange &r : ranges)
    len += r.Length();
  return len;
}

void Selection::MovePositions(bool insertion, int startChange, int length) {
  for (SelectionRange &r : ranges) {
    r.caret.MoveForInsertDelete(insertion, startChange, length);
    r.anchor.MoveForInsertDelete(insertion, startChange, length);
  }
}

void Selection::TrimSelection(SelectionRange range) {
  for (size_t i = 0; i < ranges.size();) {
    if (i != mainRange && ranges[i].Trim(range)) {
      for (size_t j = i; j < ranges.size() - 1; j++) {
        ranges[j] = ranges[j + 1];
        if (j == mainRange - 1)
          mainRange--;
      }
      ranges.pop_back();
    } else {
      i++;
    }
  }
}

void Selection::SetSelection(SelectionRange range) {
  ranges.clear();
  ranges.push_back(range);
  mainRange = 0;
}

void Selection::AddSelection(SelectionRange range) {
  TrimSelection(range);
  ranges.push_back(range);
  mainRange = ranges.size() - 1;
}

void Selection::AddSelectionWithoutTrim(SelectionRange range) {
  ranges.push_back(range);
  mainRange = ranges.size() - 1;
}

void Selection::TentativeSelection(SelectionRange range) {
  if (!tentativeMain)
    rangesSaved = ranges;
  ranges = rangesSaved;
  AddSelection(range);
  TrimSelection(ranges[mainRange]);
  tentativeMain = true;
}

void Selection::CommitTentative() {
  rangesSaved.clear();
  tentativeMain = false;
}

int Selection::CharacterInSelection(int posCharacter) const {
  for (size_t i = 0; i < ranges.size(); i++) {
    if (ranges[i].ContainsCharacter(posCharacter))
      return i == mainRange ? 1 : 2;
  }
  return 0;
}

int Selection::InSelectionForEOL(int pos) const {
  for (size_t i = 0; i < ranges.size(); i++) {
    if (!ranges[i].Empty() && pos > ranges[i].Start().Position() && pos <= ranges[i].End().Position())
      return i == mainRange ? 1 : 2;
  }
  return 0;
}

int Selection::VirtualSpaceFor(int pos) const {
  int virtualSpace = 0;
  for (const SelectionRange &r : ranges) {
    if (r.caret.Position() == pos && virtualSpace < r.caret.VirtualSpace())
      virtualSpace = r.caret.VirtualSpace();
    if (r.anchor.Position() == pos && virtualSpace < r.anchor.VirtualSpace())
      virtualSpace = r.anchor.VirtualSpace();
  }
  return virtualSpace;
}

void Selection::Clear() {
  ranges.clear();
  ranges.emplace_back();
  mainRange = 0;
  selType = selStream;
  moveExtends = false;
  ranges[mainRange].Reset();
  rangeRectangular.Reset();
}

void Selection::RemoveDuplicates() {
  for (size_t i = 0; i + 1 < ranges.size(); i++) {
    if (ranges[i].Empty()) {
      size_t j = i + 1;
      while (j < ranges.size()) {
        if (ranges[i] == ranges[j]) {
          ranges.erase(ranges.begin() + static_cast<std::ptrdiff_t>(j));
          if (mainRange >= j)
            mainRange--;
        } else {
          j++;
        }
      }
    }
  }
}

void Selection::RotateMain() {
  mainRange = (mainRange + 1) % ranges.size();
}
