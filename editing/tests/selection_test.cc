/*
 * These tests pin down the selection model in three layers: single positions with virtual space,
 * ranges made of a caret and an anchor, and the Selection that holds several ranges with one of
 * them main. The position and range tests run small tables of cases through one operation and
 * stream the inputs into the failure message. The Selection tests build up state step by step, so
 * the order of their calls matters: which range is main and which index it has depend on what was
 * added or trimmed before.
 */
#include <gtest/gtest.h>

#include "Selection.h"

namespace {

TEST(SelectionPositionTest, NegativeVirtualSpaceIsZeroAndSetIgnoresNegative) {
  // Virtual space counts columns past the end of a line, so it has no meaning below zero: the
  // constructor turns -3 into 0, while the setter ignores -1 and keeps the earlier 4.
  SelectionPosition sp(5, -3);
  EXPECT_EQ(sp.VirtualSpace(), 0);
  sp.SetVirtualSpace(4);
  sp.SetVirtualSpace(-1);
  EXPECT_EQ(sp.VirtualSpace(), 4);
}

// Virtual space survives an edit only if the edit does not touch the caret. Deleting 5 at 3 ends
// at 8, short of caret 10, so the caret becomes 5 and keeps 2; deleting 5 at 5 ends exactly at 10,
// so it also becomes 5 but drops to 0.
TEST(SelectionPositionTest, MoveForInsertDelete) {
  struct Case {
    int position;
    int virtualSpace;
    bool insertion;
    int start;
    int length;
    int wantPosition;
    int wantVirtual;
  };
  const Case cases[] = {
      {10, 2, true, 10, 3, 10, 0},  // insertion at the caret keeps it, drops virtual space
      {10, 2, true, 7, 3, 13, 2},   // insertion before shifts
      {10, 2, true, 12, 3, 10, 2},  // insertion after leaves it
      {10, 2, false, 8, 5, 8, 0},   // deletion over the caret moves it to the start
      {10, 2, false, 3, 5, 5, 2},   // deletion before shifts back
      {10, 2, false, 5, 5, 5, 0},   // deletion ending at the caret
      {10, 2, false, 10, 5, 10, 0}, // deletion starting at the caret
  };
  for (const Case &c : cases) {
    SelectionPosition sp(c.position, c.virtualSpace);
    sp.MoveForInsertDelete(c.insertion, c.start, c.length);
    EXPECT_EQ(sp.Position(), c.wantPosition) << c.position << " " << c.insertion << " " << c.start;
    EXPECT_EQ(sp.VirtualSpace(), c.wantVirtual) << c.position << " " << c.insertion << " " << c.start;
  }
}

TEST(SelectionRangeTest, Measures) {
  // The first argument is the caret and the second the anchor, so this range runs backwards; Start
  // and End still give the lower and the higher end.
  const SelectionRange r(10, 20);
  EXPECT_EQ(r.Start().Position(), 10);
  EXPECT_EQ(r.End().Position(), 20);
  EXPECT_EQ(r.Length(), 10);
  EXPECT_TRUE(r.ContainsCharacter(19));
  // A character occupies the place after its position, so 20 lies outside as a character but
  // inside as a position. One column of virtual space past the end is outside as well.
  EXPECT_FALSE(r.ContainsCharacter(20));
  EXPECT_TRUE(r.Contains(20));
  EXPECT_FALSE(r.Contains(SelectionPosition(20, 1)));
}

TEST(SelectionRangeTest, Trim) {
  struct Case {
    int otherCaret;
    int otherAnchor;
    int wantStart;
    int wantEnd;
    bool wantEmpty;
  };
  // A cut at one end shortens the range: 15 to 30 leaves 10 to 15. A cut that covers the range, or
  // falls strictly inside it as 12 to 18 does, collapses it to its start and returns true, since
  // one range cannot hold two pieces.
  const Case cases[] = {
      {15, 30, 10, 15, false}, {5, 25, 10, 10, true},  {12, 18, 10, 10, true},
      {30, 40, 10, 20, false}, {5, 15, 15, 20, false},
  };
  for (const Case &c : cases) {
    SelectionRange r(20, 10);
    EXPECT_EQ(r.Trim(SelectionRange(c.otherCaret, c.otherAnchor)), c.wantEmpty) << c.otherCaret;
    EXPECT_EQ(r.Start().Position(), c.wantStart) << c.otherCaret;
    EXPECT_EQ(r.End().Position(), c.wantEnd) << c.otherCaret;
    // Direction is kept: the caret stays the greater end.
    EXPECT_EQ(r.caret.Position(), c.wantEnd) << c.otherCaret;
  }
}

TEST(SelectionRangeTest, IntersectAndMinimizeVirtualSpace) {
  const SelectionRange r(10, 20);
  const SelectionSegment inside = r.Intersect(SelectionSegment(SelectionPosition(5), SelectionPosition(15)));
  EXPECT_EQ(inside.start.Position(), 10);
  EXPECT_EQ(inside.end.Position(), 15);
  // No overlap gives an invalid start, whereas ranges that only touch give a valid empty segment,
  // so callers must test IsValid and not Empty to tell them apart.
  EXPECT_FALSE(r.Intersect(SelectionSegment(SelectionPosition(25), SelectionPosition(30))).start.IsValid());
  const SelectionSegment touch = r.Intersect(SelectionSegment(SelectionPosition(20), SelectionPosition(30)));
  EXPECT_TRUE(touch.Empty());
  EXPECT_EQ(touch.start.Position(), 20);

  SelectionRange v(SelectionPosition(4, 5), SelectionPosition(4, 2));
  // Both ends sit at position 4, so both take the smaller virtual space, 2, and the range becomes
  // empty.
  v.MinimizeVirtualSpace();
  EXPECT_EQ(v.caret.VirtualSpace(), 2);
  EXPECT_TRUE(v.Empty());
}

TEST(SelectionModelTest, NewSelection) {
  Selection sel;
  EXPECT_EQ(sel.Count(), 1u);
  EXPECT_TRUE(sel.Empty());
  EXPECT_EQ(sel.Last(), SelectionPosition(0));
  EXPECT_EQ(sel.selType, Selection::selStream);
  // The rectangular range starts out invalid, unlike the ordinary range, which starts at 0.
  EXPECT_FALSE(sel.Rectangular().caret.IsValid());
}

TEST(SelectionModelTest, AddSelectionTrimsOthersButNeverMain) {
  Selection sel;
  sel.SetSelection(SelectionRange(12, 14));
  sel.AddSelection(SelectionRange(30, 32));
  sel.AddSelection(SelectionRange(20, 10)); // covers the first range
  ASSERT_EQ(sel.Count(), 2u);
  // The covered range at index 0 is gone, so 30 to 32 moves down to index 0 and the newly added
  // range is main at index 1.
  EXPECT_EQ(sel.Range(0).Start().Position(), 30);
  EXPECT_EQ(sel.Main(), 1u);

  // A covered main range stays.
  Selection main;
  main.SetSelection(SelectionRange(12, 14));
  main.TrimSelection(SelectionRange(20, 10));
  EXPECT_EQ(main.Count(), 1u);
  EXPECT_EQ(main.RangeMain().Length(), 2);
}

TEST(SelectionModelTest, TrimKeepsMainIndexOnTheMainRange) {
  Selection sel;
  sel.SetSelection(SelectionRange(1));
  sel.AddSelectionWithoutTrim(SelectionRange(50));
  sel.SetMain(1);
  sel.TrimSelection(SelectionRange(0, 5));
  ASSERT_EQ(sel.Count(), 1u);
  // Removing the range at index 0 shifts the main range from 1 to 0; the index must follow or it
  // would point past the end.
  EXPECT_EQ(sel.Main(), 0u);
  EXPECT_EQ(sel.MainCaret(), 50);
}

TEST(SelectionModelTest, RemoveDuplicatesAndRotate) {
  Selection sel;
  sel.SetSelection(SelectionRange(5));
  sel.AddSelectionWithoutTrim(SelectionRange(5));
  sel.AddSelectionWithoutTrim(SelectionRange(8, 9));
  sel.AddSelectionWithoutTrim(SelectionRange(8, 9));
  sel.RemoveDuplicates();
  EXPECT_EQ(sel.Count(), 3u); // equal non-empty ranges both stay
  // One of the two carets at 5 goes, so the last range sits at index 2, and rotating from there
  // wraps round to 0.
  EXPECT_EQ(sel.Main(), 2u);
  sel.RotateMain();
  EXPECT_EQ(sel.Main(), 0u);
}

TEST(SelectionModelTest, TentativeSelectionReplacesItself) {
  Selection sel;
  sel.SetSelection(SelectionRange(2));
  sel.TentativeSelection(SelectionRange(10, 12));
  // The second tentative range takes the place of 10 to 12 instead of joining it, which keeps the
  // count at 2. Committing makes the current one permanent.
  sel.TentativeSelection(SelectionRange(20, 25));
  EXPECT_TRUE(sel.TentativeActive());
  ASSERT_EQ(sel.Count(), 2u);
  EXPECT_EQ(sel.RangeMain().Start().Position(), 20);
  sel.CommitTentative();
  EXPECT_FALSE(sel.TentativeActive());
  EXPECT_EQ(sel.Count(), 2u);
}

TEST(SelectionModelTest, QueriesOverRanges) {
  Selection sel;
  sel.SetSelection(SelectionRange(SelectionPosition(3, 4), SelectionPosition(1)));
  sel.AddSelectionWithoutTrim(SelectionRange(10, 15));
  sel.SetMain(0);
  // The result is 1 for the main range, 2 for an additional one and 0 for none.
  EXPECT_EQ(sel.CharacterInSelection(2), 1);
  EXPECT_EQ(sel.CharacterInSelection(12), 2);
  EXPECT_EQ(sel.CharacterInSelection(15), 0);
  // For line ends the test is shifted: the end of a range counts and its start does not, the
  // reverse of CharacterInSelection.
  EXPECT_EQ(sel.InSelectionForEOL(15), 2);
  EXPECT_EQ(sel.InSelectionForEOL(10), 0);
  EXPECT_EQ(sel.VirtualSpaceFor(3), 4);
  // The lengths 2 and 5 add up to 7; the four virtual columns are not counted.
  EXPECT_EQ(sel.Length(), 7);
  EXPECT_EQ(sel.Last(), SelectionPosition(15));
  const SelectionSegment limits = sel.Limits();
  EXPECT_EQ(limits.start.Position(), 1);
  EXPECT_EQ(limits.end.Position(), 15);
  sel.MovePositions(true, 0, 2);
  EXPECT_EQ(sel.Range(1).Start().Position(), 12);
  sel.Clear();
  EXPECT_EQ(sel.Count(), 1u);
  EXPECT_EQ(sel.Rectangular().caret.Position(), 0);
}

} // namespace
