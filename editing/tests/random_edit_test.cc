// Random edits, undo and redo checked against a plain string model.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "test-support.h"

namespace {

// Tells whether the edits since the last reset opened a new undo step.
class StepWatcher : public DocWatcher {
public:
  // The test clears this before each edit; it stays false when the document joined the change to
  // the previous undo step.
  bool started = false;
  int insertedOrDeleted = 0;
  void NotifyModifyAttempt(Document *, void *) override {}
  void NotifySavePoint(Document *, void *, bool) override {}
  void NotifyModified(Document *, DocModification mh, void *) override {
    if (mh.modificationFlags &
        (GTK_JARNEL_MODIFICATION_FLAGS_INSERT_TEXT | GTK_JARNEL_MODIFICATION_FLAGS_DELETE_TEXT)) {
      insertedOrDeleted++;
      if (mh.modificationFlags & GTK_JARNEL_MODIFICATION_FLAGS_START_ACTION)
        started = true;
    }
  }
  void NotifyDeleted(Document *, void *) override {}
  void NotifyStyleNeeded(Document *, void *, int) override {}
  void NotifyLexerChanged(Document *, void *) override {}
  void NotifyErrorOccurred(Document *, void *, int) override {}
};

std::string RandomText(std::mt19937 &rng) {
  // Line ends are frequent, so CR and LF from separate insertions can meet or be split apart. The
  // terminating NUL is left out by the sizeof - 1 below.
  static const char alphabet[] = "abc \r\n\r\nxyz\t";
  const int n = 1 + static_cast<int>(rng() % 6);
  std::string s;
  for (int i = 0; i < n; i++)
    s += alphabet[rng() % (sizeof(alphabet) - 1)];
  return s;
}

} // namespace

TEST(RandomEdits, DocumentMatchesStringModel) {
  // The fixed seed makes a failure come back at the same iteration number.
  std::mt19937 rng(20261217);
  StepWatcher sw;
  Document doc;
  doc.AddWatcher(&sw, nullptr);

  std::string model;
  std::vector<std::pair<std::string, std::string>> undoSteps; // text before and after
  std::vector<std::pair<std::string, std::string>> redoSteps;
  // The number of undo steps at which the document is at its save point, or -1 when no undo or
  // redo can reach it. An empty new document starts out saved, at depth 0.
  int savedDepth = 0;
  int lastPos = 0;

  for (int iter = 0; iter < 20000; iter++) {
    const int choice = static_cast<int>(rng() % 100);
    if (choice < 70) {
      // An edit: insertion, deletion, typing on, backspace, or a group of them.
      const std::string before = model;
      sw.started = false;
      sw.insertedOrDeleted = 0;
      // 0 inserts random text, 1 deletes at random, 2 types one character at lastPos, 3 backspaces
      // from lastPos, and 4 groups two to four edits of kinds 0 and 1.
      const int kind = static_cast<int>(rng() % 5);
      const int edits = kind == 4 ? 2 + static_cast<int>(rng() % 3) : 1;
      // The group closes at the end of this branch, before the document is compared with the
      // model.
      UndoGroup group(&doc, kind == 4);
      for (int e = 0; e < edits; e++) {
        const int len = static_cast<int>(model.size());
        const int sub = kind == 4 ? static_cast<int>(rng() % 2) : kind;
        // An empty model always gets an insertion, as the deletion below would compute rng() % 0.
        if (sub == 0 || sub == 2 || len == 0) {
          const std::string s = sub == 2 ? std::string(1, "ab\n"[rng() % 3]) : RandomText(rng);
          int pos = sub == 2 ? lastPos : static_cast<int>(rng() % (len + 1));
          if (pos > len)
            pos = len;
          ASSERT_TRUE(doc.InsertString(pos, s.data(), static_cast<int>(s.size())));
          model.insert(pos, s);
          lastPos = pos + static_cast<int>(s.size());
        } else if (sub == 3 && lastPos > 0 && lastPos <= len) {
          const int n = lastPos >= 2 && rng() % 4 == 0 ? 2 : 1;
          ASSERT_TRUE(doc.DeleteChars(lastPos - n, n));
          model.erase(lastPos - n, n);
          lastPos -= n;
        } else {
          const int pos = static_cast<int>(rng() % len);
          // pos is below len, so the minimum is at least 1 and the deletion cannot run past the
          // end.
          const int n = 1 + static_cast<int>(rng() % std::min(6, len - pos));
          ASSERT_TRUE(doc.DeleteChars(pos, n));
          model.erase(pos, n);
          lastPos = pos;
        }
      }
      if (sw.insertedOrDeleted == 0)
        continue;
      // This must come before the new step is pushed. Saved at depth 5 and undone to 3, two new
      // steps would reach depth 5 again with different text, and the depth alone would wrongly
      // look saved.
      if (static_cast<int>(undoSteps.size()) < savedDepth)
        savedDepth = -1; // the saved state was in the dropped redo branch
      redoSteps.clear();
      if (sw.started || undoSteps.empty()) {
        ASSERT_TRUE(sw.started) << "iter " << iter;
        undoSteps.push_back({before, model});
      } else {
        // A joined edit changes only the text after the step, so undo still goes back to before
        // its first edit.
        undoSteps.back().second = model;
      }
    } else if (choice < 85) {
      ASSERT_EQ(doc.CanUndo(), !undoSteps.empty()) << "iter " << iter;
      const int pos = doc.Undo();
      if (undoSteps.empty()) {
        ASSERT_EQ(pos, -1);
      } else {
        model = undoSteps.back().first;
        redoSteps.push_back(undoSteps.back());
        undoSteps.pop_back();
        lastPos = std::max(0, std::min(pos, static_cast<int>(model.size())));
      }
    } else if (choice < 97) {
      ASSERT_EQ(doc.CanRedo(), !redoSteps.empty()) << "iter " << iter;
      const int pos = doc.Redo();
      if (redoSteps.empty()) {
        ASSERT_EQ(pos, -1);
      } else {
        model = redoSteps.back().second;
        undoSteps.push_back(redoSteps.back());
        redoSteps.pop_back();
        lastPos = std::max(0, std::min(pos, static_cast<int>(model.size())));
      }
    } else {
      doc.SetSavePoint();
      savedDepth = static_cast<int>(undoSteps.size());
    }

    ASSERT_EQ(TextOf(doc), model) << "iter " << iter;
    ASSERT_EQ(LineStartsOf(doc), ExpectedLineStarts(model)) << "iter " << iter;
    // An edit right after a save must open a new step: if it joined the old one, the depth would
    // still equal savedDepth while the text had changed.
    ASSERT_EQ(doc.IsSavePoint(), static_cast<int>(undoSteps.size()) == savedDepth) << "iter " << iter;
    if (!model.empty()) {
      const int probe = static_cast<int>(rng() % model.size());
      const std::vector<int> starts = ExpectedLineStarts(model);
      const int expectedLine =
          static_cast<int>(std::upper_bound(starts.begin(), starts.end(), probe) - starts.begin()) - 1;
      ASSERT_EQ(doc.LineFromPosition(probe), expectedLine);
    }
  }
  doc.RemoveWatcher(&sw, nullptr);
}
