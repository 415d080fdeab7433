// Gap buffer and partitioning.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "Partitioning.h"
#include "SplitVector.h"

namespace {

// Exposes the growth bookkeeping of the vector for the growth tests.
class ProbeVector : public SplitVector<int> {
public:
  using SplitVector<int>::RoomFor;
  int GapStart() const { return lengthBeforeGap; }
};

std::vector<int> Contents(const SplitVector<int> &sv) {
  std::vector<int> v;
  for (int i = 0; i < sv.Length(); i++)
    v.push_back(sv.ValueAt(i));
  return v;
}

} // namespace

TEST(SplitVector, GrowthPastTheLargestLengthIsRefused) {
  // Refused before any storage is allocated or element copied.
  const int source[4] = {1, 2, 3, 4};
  const struct {
    int have;
    int add;
  } cases[] = {{10, INT_MAX}, {10, INT_MAX - 5}, {10, INT_MAX - 10}, {1, INT_MAX - 1}};
  for (const auto &c : cases) {
    ProbeVector sv;
    sv.InsertValue(0, c.have, 7);
    sv.InsertValue(c.have / 2, c.add, 9);
    sv.InsertArray(c.have / 2, source, c.add);
    EXPECT_EQ(sv.Length(), c.have);
    EXPECT_EQ(Contents(sv), std::vector<int>(c.have, 7));
    EXPECT_FALSE(sv.RoomFor(c.add));
  }
}

TEST(SplitVector, ValueAtOutsideGivesZero) {
  SplitVector<int> sv;
  EXPECT_EQ(sv.ValueAt(0), 0);
  EXPECT_EQ(sv.ValueAt(-1), 0);
  sv.InsertValue(0, 3, 7);
  EXPECT_EQ(sv.ValueAt(-1), 0);
  EXPECT_EQ(sv.ValueAt(3), 0);
  EXPECT_EQ(sv.ValueAt(2), 7);

  SplitVector<char *> pv;
  char c = 'x';
  pv.Insert(0, &c);
  EXPECT_EQ(pv.ValueAt(-1), nullptr);
  EXPECT_EQ(pv.ValueAt(1), nullptr);
  EXPECT_EQ(pv.ValueAt(0), &c);
}

TEST(SplitVector, InsertDeleteAcrossTheGap) {
  SplitVector<int> sv;
  for (int i = 0; i < 10; i++)
    sv.Insert(i, i);
  sv.Insert(3, 100);  // gap moves back
  sv.Insert(11, 200); // gap moves forward
  EXPECT_EQ(Contents(sv), (std::vector<int>{0, 1, 2, 100, 3, 4, 5, 6, 7, 8, 9, 200}));
  sv.DeleteRange(2, 3);
  EXPECT_EQ(Contents(sv), (std::vector<int>{0, 1, 4, 5, 6, 7, 8, 9, 200}));
  sv.Delete(0);
  sv.SetValueAt(0, -1);
  sv[1] = -2;
  EXPECT_EQ(Contents(sv), (std::vector<int>{-1, -2, 5, 6, 7, 8, 9, 200}));

  const int src[] = {50, 51, 52};
  sv.InsertArray(4, src, 3);
  EXPECT_EQ(Contents(sv), (std::vector<int>{-1, -2, 5, 6, 50, 51, 52, 7, 8, 9, 200}));
  sv.InsertValue(0, 0, 9);   // nothing
  sv.InsertArray(0, src, 0); // nothing
  EXPECT_EQ(sv.Length(), 11);

  int out[11] = {};
  sv.Insert(1, 77); // puts the gap in the middle
  sv.GetRange(out, 0, 11);
  EXPECT_EQ(std::vector<int>(out, out + 11), (std::vector<int>{-1, 77, -2, 5, 6, 50, 51, 52, 7, 8, 9}));
}

TEST(SplitVector, EnsureLengthAppendsZeros) {
  SplitVector<int> sv;
  sv.Insert(0, 5);
  sv.EnsureLength(4);
  EXPECT_EQ(Contents(sv), (std::vector<int>{5, 0, 0, 0}));
  sv.EnsureLength(2);
  EXPECT_EQ(sv.Length(), 4);
}

TEST(SplitVector, DeletingEverythingResetsGrowStep) {
  SplitVector<int> sv;
  sv.SetGrowSize(256);
  sv.InsertValue(0, 20, 1);
  sv.DeleteRange(0, sv.Length());
  EXPECT_EQ(sv.GetGrowSize(), 8);
  EXPECT_EQ(sv.Allocated(), 0);
  EXPECT_EQ(sv.Length(), 0);

  sv.SetGrowSize(64);
  sv.DeleteRange(0, 0); // empty vector: also a whole deletion
  EXPECT_EQ(sv.GetGrowSize(), 8);
  sv.SetGrowSize(64);
  sv.DeleteAll();
  EXPECT_EQ(sv.GetGrowSize(), 8);
}

TEST(SplitVector, BufferPointerIsContiguousAndTerminated) {
  SplitVector<char> empty;
  const char *p = empty.BufferPointer();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], '\0');

  SplitVector<char> sv;
  sv.InsertArray(0, "world", 5);
  sv.InsertArray(0, "hello ", 6); // gap now after "hello "
  EXPECT_STREQ(sv.BufferPointer(), "hello world");
}

TEST(SplitVector, GrowthRules) {
  ProbeVector sv;
  sv.ReAllocate(60);
  EXPECT_EQ(sv.Allocated(), 60);
  sv.ReAllocate(40); // never shrinks
  EXPECT_EQ(sv.Allocated(), 60);
  // The gap holds exactly n slots: room for n must still grow.
  sv.InsertValue(0, 55, 1);
  EXPECT_EQ(sv.GapLength(), 5);
  sv.RoomFor(5);
  // 8 < 60 / 6 = 10 so the step doubles to 16, then 60 + 5 + 16.
  EXPECT_EQ(sv.GetGrowSize(), 16);
  EXPECT_EQ(sv.Allocated(), 81);
  sv.RoomFor(3); // plenty of room
  EXPECT_EQ(sv.Allocated(), 81);
}

TEST(SplitVector, LargeStorageGrowsWithTheGapInPlace) {
  // Storage past a megabyte grows by moving pages; the content around the
  // gap must come through every growth intact, wherever the gap stands.
  const struct {
    const char *name;
    double where; // caret as a fraction of the length
  } cases[] = {{"start", 0.0}, {"near start", 0.001}, {"middle", 0.5}, {"near end", 0.999}, {"end", 1.0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SplitVector<char> sv;
    std::string model;
    std::mt19937 rng(3);
    for (int i = 0; i < (3 << 20) + 12345; i++) {
      const char ch = static_cast<char>('a' + rng() % 26);
      model.push_back(ch);
      sv.Insert(sv.Length(), ch);
    }
    int pos = static_cast<int>(c.where * model.size());
    const int startAllocated = sv.Allocated();
    // Type until the storage has grown several times, within its room and
    // past it.
    std::string typed;
    while (sv.Allocated() < startAllocated * 6) {
      const int len = 1 + static_cast<int>(rng() % 4000);
      std::string piece(static_cast<size_t>(len), static_cast<char>('A' + rng() % 26));
      sv.InsertArray(pos, piece.data(), len);
      typed += piece;
      pos += len;
    }
    model.insert(static_cast<size_t>(c.where * model.size()), typed);
    ASSERT_EQ(sv.Length(), static_cast<int>(model.size()));
    std::string got(model.size(), '\0');
    sv.GetRange(got.data(), 0, sv.Length());
    EXPECT_TRUE(got == model);
    EXPECT_EQ(std::string(sv.BufferPointer()), model);
    sv.DeleteRange(1, sv.Length() - 2);
    EXPECT_EQ(sv.Length(), 2);
    sv.DeleteAll();
    EXPECT_EQ(sv.Allocated(), 0);
  }
}

TEST(SplitVectorDeathTest, OutOfRangeInsertAsserts) {
  SplitVector<int> sv;
  EXPECT_DEATH(sv.Insert(2, 1), "Assertion \\[\\(position >= 0\\) && \\(position <= lengthBody\\)\\] failed at");
  EXPECT_DEATH(sv.DeleteRange(0, 1), "Assertion \\[.*\\] failed at .*SplitVector.h [0-9]+");
}

// ---- Partitioning ----------------------------------------------------------

TEST(Partitioning, NewHasOneEmptyPartition) {
  Partitioning p(8);
  EXPECT_EQ(p.Partitions(), 1);
  for (int pos : {-5, 0, 1, 100})
    EXPECT_EQ(p.PartitionFromPosition(pos), 0);
  EXPECT_EQ(p.PositionFromPartition(1), 0);
}

TEST(Partitioning, FindsPartitions) {
  Partitioning p(8);
  p.InsertText(0, 30);
  p.InsertPartition(1, 10);
  p.InsertPartition(2, 20);
  // Starts 0, 10, 20; end 30.
  const struct {
    int pos;
    int partition;
  } cases[] = {{-1, 0}, {0, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {29, 2}, {30, 2}, {1000, 2}};
  for (const auto &c : cases)
    EXPECT_EQ(p.PartitionFromPosition(c.pos), c.partition) << c.pos;
  EXPECT_EQ(p.PositionFromPartition(3), 30);
}

TEST(Partitioning, EmptyPartitionsResolveToHighest) {
  Partitioning p(8);
  p.InsertText(0, 10);
  p.InsertPartition(1, 5);
  p.InsertPartition(2, 5);
  p.InsertPartition(3, 5);
  EXPECT_EQ(p.PartitionFromPosition(5), 3);
  EXPECT_EQ(p.PartitionFromPosition(4), 0);
}

// Positions looked up in order, forwards and backwards, and at random,
// between random edits (partitions inserted and removed, text grown), find
// what a plain scan of the starts finds, empty partitions included.
TEST(Partitioning, LookUpsInAnyOrderFollowEdits) {
  std::mt19937 rng(77);
  Partitioning p(8);
  std::vector<int> starts{0, 0}; // the starts, then the end
  for (int round = 0; round < 300; round++) {
    const int partitions = static_cast<int>(starts.size()) - 1;
    const int choice = static_cast<int>(rng() % 3);
    if (choice == 0 || partitions == 1) {
      const int partition = static_cast<int>(rng() % partitions);
      const int delta = static_cast<int>(rng() % 8);
      p.InsertText(partition, delta);
      for (size_t i = static_cast<size_t>(partition) + 1; i < starts.size(); i++)
        starts[i] += delta;
    } else if (choice == 1) {
      const int partition = 1 + static_cast<int>(rng() % partitions);
      const int low = starts[static_cast<size_t>(partition) - 1], high = starts[static_cast<size_t>(partition)];
      const int pos = low + static_cast<int>(rng() % (high - low + 1));
      p.InsertPartition(partition, pos);
      starts.insert(starts.begin() + partition, pos);
    } else {
      const int partition = 1 + static_cast<int>(rng() % (partitions - 1));
      p.RemovePartition(partition);
      starts.erase(starts.begin() + partition);
    }
    const int end = starts.back();
    const auto expected = [&](int pos) {
      if (pos >= end)
        return static_cast<int>(starts.size()) - 2;
      int partition = 0;
      for (size_t i = 0; i + 1 < starts.size(); i++)
        if (starts[i] <= pos)
          partition = static_cast<int>(i);
      return partition;
    };
    for (int pos = -1; pos <= end + 1; pos++)
      ASSERT_EQ(p.PartitionFromPosition(pos), expected(pos)) << "round " << round << " at " << pos;
    for (int pos = end + 1; pos >= -1; pos--)
      ASSERT_EQ(p.PartitionFromPosition(pos), expected(pos)) << "round " << round << " at " << pos;
    for (int i = 0; i < 20; i++) {
      const int pos = static_cast<int>(rng() % (end + 2)) - 1;
      ASSERT_EQ(p.PartitionFromPosition(pos), expected(pos)) << "round " << round << " at " << pos;
    }
  }
}

// Look-ups that move from the last partition found by jumps of every
// size, forwards and backwards, over many partitions (runs of empty ones
// among them, a pending step within), find the highest partition starting
// at or before the position.
TEST(Partitioning, JumpsOfAnySizeFromTheLastFound) {
  Partitioning p(64);
  std::vector<int> starts{0};
  for (int i = 1; i < 3000; i++) {
    const int start = starts.back() + ((i % 7 == 0 || i % 11 == 0) ? 0 : 1 + i % 5);
    p.InsertPartition(i, start);
    starts.push_back(start);
  }
  p.InsertText(1500, 0); // nothing moves
  p.InsertText(1200, 3); // the starts after partition 1200 move on by 3
  for (size_t i = 1201; i < starts.size(); i++)
    starts[i] += 3;
  const int end = starts.back() + 4;
  p.SetPartitionStartPosition(p.Partitions(), end);
  const auto expected = [&](int pos) {
    int partition = 0;
    for (size_t i = 0; i < starts.size(); i++)
      if (starts[i] <= pos)
        partition = static_cast<int>(i);
    return partition;
  };
  for (const int jump : {1, 2, 3, 5, 8, 13, 31, 64, 100, 257, 1000, 4099}) {
    for (int pos = 0; pos < end; pos += jump)
      ASSERT_EQ(p.PartitionFromPosition(pos), expected(pos)) << "forward by " << jump << " at " << pos;
    for (int pos = end - 1; pos >= 0; pos -= jump)
      ASSERT_EQ(p.PartitionFromPosition(pos), expected(pos)) << "backward by " << jump << " at " << pos;
  }
}

// A partition a caller tells the look-up of beforehand, right or wrong, in
// range or not, changes no answer.
TEST(Partitioning, NotedPartitionsChangeNoAnswer) {
  Partitioning p(64);
  std::vector<int> starts{0};
  for (int i = 1; i < 2000; i++) {
    const int start = starts.back() + (i % 9 == 0 ? 0 : 1 + i % 4);
    p.InsertPartition(i, start);
    starts.push_back(start);
  }
  p.InsertText(700, 2); // a pending step over the starts after partition 700
  for (size_t i = 701; i < starts.size(); i++)
    starts[i] += 2;
  const int end = starts.back() + 3;
  p.SetPartitionStartPosition(p.Partitions(), end);
  const auto expected = [&](int pos) {
    return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
  };
  std::mt19937 rng(4242);
  for (int i = 0; i < 20000; i++) {
    const int pos = static_cast<int>(rng() % static_cast<unsigned>(end));
    const int noted = rng() % 2 ? expected(pos) : static_cast<int>(rng() % 2100) - 50;
    p.NoteFound(noted);
    ASSERT_EQ(p.PartitionFromPosition(pos), expected(pos)) << "at " << pos << " with " << noted << " noted";
  }
}

TEST(Partitioning, PendingStepLeavesStoredStartsUntouched) {
  Partitioning p(8);
  p.InsertText(0, 100);
  for (int i = 1; i < 10; i++)
    p.InsertPartition(i, i * 10);
  // Apply everything so the stored starts are true starts.
  p.SetPartitionStartPosition(9, 90);
  for (int i = 0; i < 5; i++)
    p.InsertText(4, 1);
  EXPECT_EQ(p.StepFrom(), 4);
  EXPECT_EQ(p.StepDelta(), 5);
  EXPECT_EQ(p.PositionFromPartition(3), 30); // below the step: unshifted
  EXPECT_EQ(p.PositionFromPartition(6), 65); // above: shifted
  EXPECT_EQ(p.StoredStart(6), 60);           // but nothing stored changed
}

TEST(Partitioning, StepMovesBackWithinATenth) {
  // 100 partitions: 3 >= 5 - 101/10 so the step moves back.
  {
    Partitioning p(8);
    p.InsertText(0, 1000);
    for (int i = 1; i < 100; i++)
      p.InsertPartition(i, i * 10);
    p.SetPartitionStartPosition(99, 990); // apply all
    p.InsertText(5, 2);
    p.InsertText(3, 1);
    EXPECT_EQ(p.StepFrom(), 3);
    EXPECT_EQ(p.StepDelta(), 3);
    // Only the starts between the new and the old step point were touched.
    EXPECT_EQ(p.StoredStart(4), 38);
    EXPECT_EQ(p.StoredStart(5), 48);
    EXPECT_EQ(p.StoredStart(6), 60);
    EXPECT_EQ(p.PositionFromPartition(4), 41);
    EXPECT_EQ(p.PositionFromPartition(6), 63);
  }
  // 20 partitions: 5 then 2 (2 < 5 - 21/10) applies the whole step first.
  {
    Partitioning p(8);
    p.InsertText(0, 200);
    for (int i = 1; i < 20; i++)
      p.InsertPartition(i, i * 10);
    p.SetPartitionStartPosition(19, 190);
    p.InsertText(5, 2);
    p.InsertText(2, 1);
    EXPECT_EQ(p.StepFrom(), 2);
    EXPECT_EQ(p.StepDelta(), 1);
    EXPECT_EQ(p.StoredStart(6), 62);
    EXPECT_EQ(p.PositionFromPartition(6), 63);
  }
}

// A plain model of the starts, recomputed without any deferred step.
TEST(Partitioning, RandomOperationsMatchPlainModel) {
  std::mt19937 rng(12345);
  Partitioning p(8);
  std::vector<int> model{0, 0}; // starts plus end
  for (int iter = 0; iter < 20000; iter++) {
    const int partitions = static_cast<int>(model.size()) - 1;
    const int op = rng() % 3;
    if (op == 0) {
      const int part = rng() % partitions;
      int delta = static_cast<int>(rng() % 20) - 5;
      // Never shrink a partition below zero length.
      const int len = model[part + 1] - model[part];
      if (delta < -len)
        delta = -len;
      p.InsertText(part, delta);
      for (size_t i = part + 1; i < model.size(); i++)
        model[i] += delta;
    } else if (op == 1) {
      const int part = 1 + rng() % partitions; // 1 .. partitions
      const int lo = model[part - 1], hi = model[part];
      const int pos = lo + (hi > lo ? static_cast<int>(rng() % (hi - lo + 1)) : 0);
      p.InsertPartition(part, pos);
      model.insert(model.begin() + part, pos);
    } else if (partitions > 1) {
      const int part = 1 + rng() % (partitions - 1);
      p.RemovePartition(part);
      model.erase(model.begin() + part);
    }
    ASSERT_EQ(p.Partitions(), static_cast<int>(model.size()) - 1);
    if (iter % 97 == 0) {
      for (size_t i = 0; i < model.size(); i++)
        ASSERT_EQ(p.PositionFromPartition(static_cast<int>(i)), model[i]) << "iter " << iter;
      const int end = model.back();
      const int pos = end ? static_cast<int>(rng() % end) : 0;
      int expected = 0;
      for (int i = 0; i < static_cast<int>(model.size()) - 1; i++)
        if (model[i] <= pos)
          expected = i;
      ASSERT_EQ(p.PartitionFromPosition(pos), expected);
    }
  }
}

TEST(Partitioning, DeleteAllLeavesOnePartition) {
  Partitioning p(256);
  p.InsertText(0, 50);
  p.InsertPartition(1, 20);
  p.DeleteAll();
  EXPECT_EQ(p.Partitions(), 1);
  EXPECT_EQ(p.PositionFromPartition(1), 0);
}

TEST(Partitioning, SettingTheEndEntryAppliesAPendingStepSafely) {
  Partitioning p(8);
  p.InsertText(0, 30);
  p.InsertPartition(1, 10);
  p.InsertPartition(2, 20);
  p.InsertText(1, 5); // pending step over partition 2 and the end
  p.SetPartitionStartPosition(2, 26);
  EXPECT_EQ(p.PositionFromPartition(2), 26);
  EXPECT_EQ(p.PositionFromPartition(3), 35);
  EXPECT_EQ(p.StepDelta(), 0);
}
