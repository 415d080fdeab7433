// Run-length values over a range.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "RunStyles.h"

namespace {

// Holds no length, so a comparison of run lists says nothing about where the last run ends; that
// shows only in Length().
struct RunAt {
  int start;
  int value;
  bool operator==(const RunAt &o) const { return start == o.start && value == o.value; }
};

// Lets a failed comparison print its runs readably: value 1 starting at 10 comes out as 1@10.
std::ostream &operator<<(std::ostream &os, const RunAt &r) {
  return os << r.value << "@" << r.start;
}

// Walks from position 0, taking the end of each run as the start of the next. The loop counts
// Runs() rather than stopping at Length(), so a surplus run would appear as an extra entry in the
// list.
std::vector<RunAt> RunsOf(const RunStyles &rs) {
  std::vector<RunAt> runs;
  int pos = 0;
  for (int r = 0; r < rs.Runs(); r++) {
    runs.push_back({pos, rs.ValueAt(pos)});
    pos = rs.EndRun(pos);
  }
  return runs;
}

} // namespace

// Even with no positions there is one run, of value 0. Find still gives -1 for 0, since no
// position holds it.
TEST(RunStyles, NewIsEmpty) {
  RunStyles rs;
  EXPECT_EQ(rs.Length(), 0);
  EXPECT_EQ(rs.Runs(), 1);
  EXPECT_TRUE(rs.AllSameAs(0));
  EXPECT_EQ(rs.Find(0, 0), -1);
}

TEST(RunStyles, FillRangeSplitsAndMerges) {
  RunStyles rs;
  rs.InsertSpace(0, 100);
  // FillRange may change the position and length it is given, so they are variables and are set
  // again before each call.
  int pos = 10, len = 10;
  EXPECT_TRUE(rs.FillRange(pos, 1, len));
  EXPECT_EQ(RunsOf(rs), (std::vector<RunAt>{{0, 0}, {10, 1}, {20, 0}}));
  pos = 15;
  len = 10;
  // Asks for [15, 25), but [15, 20) already holds 1. The arguments come back trimmed to the part
  // that changed, position 20 and length 5.
  EXPECT_TRUE(rs.FillRange(pos, 1, len));
  EXPECT_EQ(pos, 20);
  EXPECT_EQ(len, 5);
  EXPECT_EQ(RunsOf(rs), (std::vector<RunAt>{{0, 0}, {10, 1}, {25, 0}}));

  // Already that value: nothing changes.
  pos = 12;
  len = 5;
  EXPECT_FALSE(rs.FillRange(pos, 1, len));
  EXPECT_EQ(RunsOf(rs), (std::vector<RunAt>{{0, 0}, {10, 1}, {25, 0}}));

  // Clearing merges back into one run.
  pos = 10;
  len = 15;
  EXPECT_TRUE(rs.FillRange(pos, 0, len));
  EXPECT_EQ(rs.Runs(), 1);
  EXPECT_TRUE(rs.AllSameAs(0));
}

TEST(RunStyles, InsertSpaceTakesNeighbourValues) {
  const struct {
    const char *name;
    int insertAt;
    int expectedValue;
  } cases[] = {
      {"at start of first run with value 3", 0, 0},
      {"at start of value-1 run after value-0 run", 10, 0},
      {"at end of value-1 run followed by value-0 run", 20, 0},
      {"inside value-1 run", 15, 1},
      {"between two non-zero runs", 30, 2},
  };
  for (const auto &c : cases) {
    // The runs before the insertion are 3 over [0,5), 0 over [5,10), 1 over [10,20), 0 over
    // [20,25), 2 over [25,30) and 4 over [30,40).
    RunStyles rs;
    rs.InsertSpace(0, 40);
    int pos = 0, len = 5;
    rs.FillRange(pos, 3, len); // 3 over [0,5)
    pos = 10;
    len = 10;
    rs.FillRange(pos, 1, len); // 1 over [10,20)
    pos = 25;
    len = 5;
    rs.FillRange(pos, 2, len); // 2 over [25,30)
    pos = 30;
    len = 10;
    rs.FillRange(pos, 4, len); // 4 over [30,40)
    rs.InsertSpace(c.insertAt, 3);
    EXPECT_EQ(rs.Length(), 43) << c.name;
    for (int i = 0; i < 3; i++)
      EXPECT_EQ(rs.ValueAt(c.insertAt + i), c.expectedValue) << c.name;
    // No run precedes position 0, so the new space gets 0 and the run of 3 now starts at 3.
    if (c.insertAt == 0) {
      EXPECT_EQ(rs.ValueAt(3), 3) << "old first run shifted";
    }
  }
}

TEST(RunStyles, DeleteRangeMergesNeighbours) {
  RunStyles rs;
  rs.InsertSpace(0, 50);
  int pos = 10, len = 10;
  rs.FillRange(pos, 1, len);
  pos = 30;
  len = 10;
  rs.FillRange(pos, 1, len);
  // Delete [15, 35): the two value-1 stretches join.
  rs.DeleteRange(15, 20);
  // Five positions of value 1 are left on each side of the cut, [10,15) and the former [35,40),
  // and they join as [10,20).
  EXPECT_EQ(RunsOf(rs), (std::vector<RunAt>{{0, 0}, {10, 1}, {20, 0}}));
  EXPECT_EQ(rs.Length(), 30);
  // Inside one run.
  rs.DeleteRange(12, 2);
  EXPECT_EQ(RunsOf(rs), (std::vector<RunAt>{{0, 0}, {10, 1}, {18, 0}}));
}

TEST(RunStyles, DeletingEverythingThenReuse) {
  RunStyles rs;
  rs.InsertSpace(0, 100);
  int pos = 10, len = 90;
  rs.FillRange(pos, 1, len);
  rs.DeleteRange(0, 100);
  EXPECT_EQ(rs.Length(), 0);
  EXPECT_EQ(rs.Runs(), 1);
  rs.InsertSpace(0, 20);
  EXPECT_EQ(rs.Length(), 20);
  pos = 5;
  len = 5;
  rs.FillRange(pos, 7, len);
  EXPECT_EQ(rs.ValueAt(5), 7);
  // Position 10 is the first one after the filled [5,10), so it must still match the untouched
  // start.
  EXPECT_EQ(rs.ValueAt(10), rs.ValueAt(0));
}

// Emptying a range whose only run has a non-zero value must not leave that
// value behind as an empty run once space is inserted again.
TEST(RunStyles, DeletingAValuedWholeRangeLeavesTheEmptyState) {
  RunStyles rs;
  rs.InsertSpace(0, 10);
  int pos = 0, len = 10;
  rs.FillRange(pos, 3, len);
  rs.DeleteRange(0, 10);
  EXPECT_EQ(rs.Length(), 0);
  EXPECT_EQ(rs.Runs(), 1);
  EXPECT_TRUE(rs.AllSameAs(0));
  rs.InsertSpace(0, 2);
  EXPECT_EQ(RunsOf(rs), (std::vector<RunAt>{{0, 0}}));
  EXPECT_TRUE(rs.AllSameAs(0));
  // Position 2 equals the length here; reading the value at the end is allowed and gives that of
  // the last run.
  EXPECT_EQ(rs.ValueAt(2), 0);
  EXPECT_EQ(rs.Find(3, 0), -1);
}

TEST(RunStyles, FindAndNextChange) {
  RunStyles rs;
  rs.InsertSpace(0, 30);
  int pos = 10, len = 10;
  rs.FillRange(pos, 5, len);
  EXPECT_EQ(rs.Find(5, 0), 10);
  // A start already inside a matching run is returned as it is, not moved to the run's beginning.
  EXPECT_EQ(rs.Find(5, 12), 12);
  EXPECT_EQ(rs.Find(0, 12), 20);
  EXPECT_EQ(rs.Find(9, 0), -1);
  EXPECT_EQ(rs.Find(0, 30), -1);
  EXPECT_EQ(rs.FindNextChange(0, 30), 10);
  EXPECT_EQ(rs.FindNextChange(10, 30), 20);
  EXPECT_EQ(rs.FindNextChange(25, 30), 30);
  // Asked from the end itself, the result is one past the end, which tells it apart from the call
  // above that stops at 30.
  EXPECT_EQ(rs.FindNextChange(30, 30), 31);
  EXPECT_EQ(rs.StartRun(15), 10);
  EXPECT_EQ(rs.EndRun(15), 20);
}

// The model keeps one plain value per position and gets the same edits. The seed is fixed, so a
// failing iteration can be repeated.
TEST(RunStyles, RandomOperationsMatchPlainModel) {
  std::mt19937 rng(777);
  RunStyles rs;
  std::vector<int> model;
  for (int iter = 0; iter < 5000; iter++) {
    const int length = static_cast<int>(model.size());
    const int op = rng() % 3;
    // An empty model forces an insertion, so the other branches never take a remainder by a length
    // of zero.
    if (op == 0 || length == 0) {
      const int at = length ? static_cast<int>(rng() % (length + 1)) : 0;
      const int n = 1 + rng() % 5;
      // Expected value of inserted space, from the rules of insertion.
      int value = 0;
      if (at > 0 && at < length) {
        // Equal neighbours mean the inside of a run only because adjacent runs never share a
        // value, which the end of each iteration checks.
        if (model[at - 1] == model[at])
          value = model[at]; // inside a run
        else if (model[at] != 0)
          value = model[at - 1]; // run start with non-zero value: previous run grows
        else
          value = 0;
      } else if (at == length && at > 0) {
        value = model[at - 1]; // inside the last run
      }
      rs.InsertSpace(at, n);
      model.insert(model.begin() + at, n, value);
    } else if (op == 1) {
      const int at = rng() % length;
      const int n = 1 + rng() % std::min(8, length - at);
      rs.DeleteRange(at, n);
      model.erase(model.begin() + at, model.begin() + at + n);
    } else {
      int at = rng() % length;
      int n = 1 + rng() % std::min(10, length - at);
      const int value = rng() % 3;
      // The original range is kept for the model, because FillRange may trim its arguments.
      const int atIn = at, nIn = n;
      rs.FillRange(at, value, n);
      for (int i = atIn; i < atIn + nIn; i++)
        model[i] = value;
    }
    ASSERT_EQ(rs.Length(), static_cast<int>(model.size()));
    for (size_t i = 0; i < model.size(); i++)
      ASSERT_EQ(rs.ValueAt(static_cast<int>(i)), model[i]) << "iter " << iter << " pos " << i << " op " << op;
    // Neighbouring runs never share a value.
    int pos = 0;
    // Stops before the last run, which has no neighbour after it to compare with.
    for (int r = 0; r + 1 < rs.Runs(); r++) {
      const int next = rs.EndRun(pos);
      ASSERT_NE(rs.ValueAt(pos), rs.ValueAt(next)) << "iter " << iter;
      pos = next;
    }
  }
}

TEST(RunStyles, DeletingTheWholeLastRunLeavesNoEmptyRun) {
  RunStyles rs;
  rs.InsertSpace(0, 10);
  int pos = 5, len = 5;
  rs.FillRange(pos, 1, len); // 0 over [0,5), 1 over [5,10)
  rs.DeleteRange(5, 5);
  EXPECT_EQ(rs.Runs(), 1);
  EXPECT_TRUE(rs.AllSameAs(0));
  EXPECT_EQ(rs.ValueAt(5), 0);
  // Space added at the end now extends the remaining run.
  rs.InsertSpace(5, 3);
  EXPECT_EQ(rs.Runs(), 1);
}
