// Undo history: steps, coalescing, groups and the save point.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CellBuffer.h"

namespace {

// The copy carries no terminating NUL, so its length has to be passed beside it. An empty string
// still gets a one-byte array, which keeps the pointer an ordinary allocation.
char *Copy(const char *s) {
  const size_t n = std::strlen(s);
  char *d = new char[n ? n : 1];
  std::memcpy(d, s, n);
  return d;
}

class History : public ::testing::Test {
protected:
  UndoHistory uh;
  // AppendAction writes this through a reference: true when the action just appended begins a new
  // undo step, false when it joined the step before. It describes the latest call alone.
  bool started = false;

  void Ins(int pos, const char *s, bool mayCoalesce = true) {
    uh.AppendAction(actionInsert, pos, Copy(s), static_cast<int>(std::strlen(s)), started, mayCoalesce);
  }
  void Rem(int pos, const char *s) {
    uh.AppendAction(actionRemove, pos, Copy(s), static_cast<int>(std::strlen(s)), started);
  }
  void Container(int token, bool mayCoalesce) {
    uh.AppendAction(actionContainer, token, nullptr, 0, started, mayCoalesce);
  }

  // Undoes every step, returning the number of actions in each.
  std::vector<int> UndoAll() {
    std::vector<int> steps;
    while (uh.CanUndo()) {
      // StartUndo tells how many actions form the step, and CompletedUndoStep has to run once for
      // each of them before the next step is started. Steps come out newest first: typing at 0, 1
      // and then 10 gives {1, 2}.
      const int n = uh.StartUndo();
      if (n == 0)
        break;
      for (int i = 0; i < n; i++)
        uh.CompletedUndoStep();
      steps.push_back(n);
    }
    return steps;
  }
};

} // namespace

TEST_F(History, TypingCoalescesIntoOneStep) {
  Ins(0, "a");
  EXPECT_TRUE(started);
  Ins(1, "b");
  EXPECT_FALSE(started);
  Ins(2, "c");
  EXPECT_EQ(UndoAll(), (std::vector<int>{3}));
}

TEST_F(History, TypingElsewhereStartsAStep) {
  Ins(0, "a");
  Ins(1, "b");
  Ins(10, "c");
  EXPECT_TRUE(started);
  EXPECT_EQ(UndoAll(), (std::vector<int>{1, 2}));
}

TEST_F(History, RemovalCoalescing) {
  // In the joining rows the second removal either ends where the first began (8 + 1 = 9, or 7 + 2
  // = 9 for CR LF) or starts at the same place (4 and 4). The "abc" row touches as well, 6 + 3 =
  // 9, yet stays separate because of its length.
  const struct {
    const char *name;
    int firstPos;
    const char *first;
    int secondPos;
    const char *second;
    bool joins;
  } cases[] = {
      {"backspace twice", 9, "x", 8, "y", true},         {"delete forwards twice", 4, "x", 4, "y", true},
      {"backspace over CR LF", 9, "x", 7, "\r\n", true}, {"three-byte removal never joins", 9, "x", 6, "abc", false},
      {"removal elsewhere", 9, "x", 2, "y", false},
  };
  for (const auto &c : cases) {
    UndoHistory h;
    bool s = false;
    h.AppendAction(actionRemove, c.firstPos, Copy(c.first), static_cast<int>(std::strlen(c.first)), s);
    h.AppendAction(actionRemove, c.secondPos, Copy(c.second), static_cast<int>(std::strlen(c.second)), s);
    EXPECT_EQ(!s, c.joins) << c.name;
  }
}

TEST_F(History, InsertThenRemoveStartsAStep) {
  Ins(0, "a");
  Rem(0, "a");
  EXPECT_TRUE(started);
}

TEST_F(History, SavePointEndsAStep) {
  Ins(0, "a");
  uh.SetSavePoint();
  EXPECT_TRUE(uh.IsSavePoint());
  // Position 1 directly follows "a", so without the save point in between this insert would have
  // joined its step.
  Ins(1, "b");
  EXPECT_TRUE(started);
  EXPECT_FALSE(uh.IsSavePoint());
  uh.StartUndo();
  uh.CompletedUndoStep();
  EXPECT_TRUE(uh.IsSavePoint());
}

TEST_F(History, TypingAfterUndoPastSavePointLosesIt) {
  Ins(0, "a");
  Ins(5, "b");
  uh.SetSavePoint();
  EXPECT_EQ(uh.StartUndo(), 1);
  uh.CompletedUndoStep();
  // The save point sits after "b", which was just undone. This insert discards the redo branch
  // that led back to it, so neither undo nor redo can reach the saved state and the index becomes
  // -1.
  Ins(9, "c");
  EXPECT_EQ(uh.SavePointIndex(), -1);
  EXPECT_FALSE(uh.IsSavePoint());
  EXPECT_FALSE(uh.CanRedo());
  uh.SetSavePoint();
  EXPECT_TRUE(uh.IsSavePoint());
  Ins(20, "d");
  uh.DeleteUndoHistory();
  EXPECT_TRUE(uh.IsSavePoint());
  EXPECT_FALSE(uh.CanUndo());
}

TEST_F(History, GroupMakesOneStep) {
  uh.BeginUndoAction();
  Ins(0, "abc");
  Rem(50, "xyz");
  Ins(20, "q");
  uh.EndUndoAction();
  Ins(21, "r"); // right after the group: a new step
  EXPECT_TRUE(started);
  EXPECT_EQ(UndoAll(), (std::vector<int>{1, 3}));
}

TEST_F(History, NestedGroupsAndStrayEnd) {
  uh.EndUndoAction(); // no group open: ignored
  EXPECT_EQ(uh.UndoSequenceDepth(), 0);
  uh.BeginUndoAction();
  uh.BeginUndoAction();
  Ins(0, "a");
  // This closes the inner group while the outer one stays open, so "b", at an unrelated position,
  // still lands in the same step.
  uh.EndUndoAction();
  Ins(7, "b");
  uh.EndUndoAction();
  EXPECT_EQ(UndoAll(), (std::vector<int>{2}));
}

TEST_F(History, CoalescibleContainerActionsDoNotBreakTyping) {
  Ins(0, "a");
  Container(42, true);
  Ins(1, "b");
  EXPECT_FALSE(started);
  EXPECT_EQ(UndoAll(), (std::vector<int>{3}));
}

TEST_F(History, NonCoalescibleContainerActionStartsAStep) {
  Ins(0, "a");
  Container(42, false);
  EXPECT_TRUE(started);
  Ins(1, "b");
  EXPECT_TRUE(started);
  EXPECT_EQ(UndoAll(), (std::vector<int>{1, 1, 1}));
}

TEST_F(History, RedoWalksForward) {
  Ins(0, "a");
  Ins(10, "b");
  EXPECT_EQ(uh.StartUndo(), 1);
  EXPECT_EQ(uh.GetUndoStep().position, 10);
  uh.CompletedUndoStep();
  EXPECT_TRUE(uh.CanRedo());
  EXPECT_EQ(uh.StartRedo(), 1);
  EXPECT_EQ(uh.GetRedoStep().position, 10);
  EXPECT_EQ(std::string(uh.GetRedoStep().data, 1), "b");
  uh.CompletedRedoStep();
  EXPECT_FALSE(uh.CanRedo());
}

TEST_F(History, GrowthKeepsEveryStep) {
  // Each insert ends at i * 2 + 1, one short of where the next one starts, so no two of them
  // touch.
  for (int i = 0; i < 500; i++)
    Ins(i * 2, "x"); // never coalesces
  EXPECT_EQ(UndoAll().size(), 500u);
}

// Opening a group while redo is possible, right when the array must grow,
// keeps the redo branch intact.
TEST_F(History, GrowthDuringGroupKeepsRedo) {
  for (int i = 0; i < 98; i++)
    Ins(i * 2, "x");
  // Undo one step: the redo branch ends at the trailing separator.
  uh.StartUndo();
  uh.CompletedUndoStep();
  ASSERT_TRUE(uh.CanRedo());
  uh.BeginUndoAction(); // reallocates
  uh.EndUndoAction();
  ASSERT_TRUE(uh.CanRedo());
  ASSERT_EQ(uh.StartRedo(), 1);
  EXPECT_EQ(uh.GetRedoStep().kind, actionInsert);
  EXPECT_EQ(uh.GetRedoStep().position, 97 * 2);
}
