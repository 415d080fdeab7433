// Cell buffer: bytes, styles and line starts for every line-end form.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CellBuffer.h"

namespace {

// Gives the string its full size first, because GetCharRange copies into storage the caller owns
// and does not grow it. An empty buffer gives an empty string.
std::string Text(const CellBuffer &cb) {
  std::string s(cb.Length(), '\0');
  cb.GetCharRange(s.data(), 0, cb.Length());
  return s;
}

// Takes one start for each line the buffer counts, so comparing this list with another checks the
// number of lines and their positions together. An empty text still has one line and gives {0}.
std::vector<int> LineStarts(const CellBuffer &cb) {
  std::vector<int> starts;
  for (int line = 0; line < cb.Lines(); line++)
    starts.push_back(cb.LineStart(line));
  return starts;
}

// Line starts computed directly from the text.
std::vector<int> ExpectedStarts(const std::string &s) {
  std::vector<int> starts{0};
  for (size_t i = 0; i < s.size(); i++) {
    // A CR followed by LF is passed over and the LF records the start, so the pair counts once: in
    // "a\r\nb" i = 1 adds nothing and i = 2 adds 3. The size test makes a CR in last place a line
    // end of its own.
    if (s[i] == '\n' || (s[i] == '\r' && (i + 1 >= s.size() || s[i + 1] != '\n')))
      starts.push_back(static_cast<int>(i) + 1);
  }
  return starts;
}

// Drops the answer that InsertString leaves in startSequence; tests that care about undo steps
// call the buffer directly.
void Insert(CellBuffer &cb, int pos, const std::string &s) {
  bool startSequence = false;
  cb.InsertString(pos, s.data(), static_cast<int>(s.size()), startSequence);
}

void Delete(CellBuffer &cb, int pos, int len) {
  bool startSequence = false;
  cb.DeleteChars(pos, len, startSequence);
}

// Records the per-line calls the buffer makes.
class RecordingPerLine : public PerLine {
public:
  // Calls in the order they arrived, as text, so one comparison checks kind, line number and
  // order.
  std::vector<std::string> calls;
  void Init() override { calls.push_back("init"); }
  void InsertLine(int line) override { calls.push_back("insert " + std::to_string(line)); }
  void RemoveLine(int line) override { calls.push_back("remove " + std::to_string(line)); }
};

// One edit applied to a starting text. kind decides whether inserted or length is read; rows fill
// the other with "" or 0.
struct EditCase {
  const char *name;
  const char *initial;
  enum {
    kInsert,
    kDelete
  } kind;
  int position;
  const char *inserted; // for insertions
  int length;           // for deletions
  const char *result;
  std::vector<int> starts;
};

class CellBufferEdits : public ::testing::TestWithParam<EditCase> {};

} // namespace

TEST_P(CellBufferEdits, TextAndLineStarts) {
  const EditCase &c = GetParam();
  CellBuffer cb;
  Insert(cb, 0, c.initial);
  // Stops the test here if the starting text is indexed wrongly, so that the fault is not blamed
  // on the edit.
  ASSERT_EQ(LineStarts(cb), ExpectedStarts(c.initial));
  if (c.kind == EditCase::kInsert)
    Insert(cb, c.position, c.inserted);
  else
    Delete(cb, c.position, c.length);
  EXPECT_EQ(Text(cb), c.result);
  EXPECT_EQ(LineStarts(cb), c.starts);
  // Together with the line before, this ties the row's handwritten starts to its result text: a
  // mistyped list cannot agree with both.
  EXPECT_EQ(LineStarts(cb), ExpectedStarts(c.result));
}

// Most rows make or break a CR LF pair, where the number of lines does not simply follow the bytes
// added or removed. CrBeforeLfJoins adds a CR yet no line: the start after the line end moves from
// 1 to 2. DeleteLfOfCrLf also keeps two lines, as the CR left behind ends the first one, and the
// start moves from 3 to 2. Row names become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, CellBufferEdits,
    ::testing::Values(
        EditCase{"LfBetweenCrAndLf", "a\r\nb", EditCase::kInsert, 2, "\n", 0, "a\r\n\nb", {0, 3, 4}},
        EditCase{"CrBeforeLfJoins", "\nb", EditCase::kInsert, 0, "\r", 0, "\r\nb", {0, 2}},
        EditCase{"DeleteLfOfCrLf", "a\r\nb", EditCase::kDelete, 2, "", 1, "a\rb", {0, 2}},
        EditCase{"DeleteCrOfCrLf", "a\r\nb", EditCase::kDelete, 1, "", 1, "a\nb", {0, 2}},
        EditCase{"DeleteWholeCrLf", "a\r\nb", EditCase::kDelete, 1, "", 2, "ab", {0}},
        EditCase{"DeleteJoinsCrWithLf", "a\rx\r\nb", EditCase::kDelete, 2, "", 2, "a\r\nb", {0, 3}},
        EditCase{"InsertMixedLineEnds", "xy", EditCase::kInsert, 1, "1\r2\n3\r\n4", 0, "x1\r2\n3\r\n4y", {0, 3, 5, 8}},
        EditCase{"InsertCrAtEndBeforeNothing", "ab", EditCase::kInsert, 2, "\r", 0, "ab\r", {0, 3}},
        EditCase{"InsertTextInsideCrLfSplitsIt", "a\r\nb", EditCase::kInsert, 2, "x", 0, "a\rx\nb", {0, 2, 4}},
        EditCase{"InsertCrBeforeCrLf", "a\r\nb", EditCase::kInsert, 1, "\r", 0, "a\r\r\nb", {0, 2, 4}},
        EditCase{"DeleteAcrossManyLines", "1\n2\n3\n4\n", EditCase::kDelete, 1, "", 5, "14\n", {0, 3}},
        EditCase{"DeleteEverything", "1\r\n2\n", EditCase::kDelete, 0, "", 5, "", {0}}),
    [](const ::testing::TestParamInfo<EditCase> &info) { return info.param.name; });

TEST(CellBuffer, LineStartOutsideRange) {
  CellBuffer cb;
  Insert(cb, 0, "ab\ncd");
  EXPECT_EQ(cb.LineStart(-1), 0);
  // The text has two lines, so Lines() names the line just past the last. Lines beyond the text
  // give its length, 5, and a negative line gives 0.
  EXPECT_EQ(cb.LineStart(cb.Lines()), 5);
  EXPECT_EQ(cb.LineStart(100), 5);
  EXPECT_EQ(cb.LineFromPosition(3), 1);
  EXPECT_EQ(cb.LineFromPosition(100), 1);
}

// A length so large that position + length wraps round copies nothing.
TEST(CellBuffer, HugeRangeLengthsCopyNothing) {
  CellBuffer cb;
  Insert(cb, 0, "hello");
  const struct {
    int position;
    int length;
  } cases[] = {{1, INT_MAX}, {5, INT_MAX}, {INT_MAX, 1}, {6, 0}};
  for (const auto &c : cases) {
    // The arrays hold 4 bytes and keep their fill values only if the copy is refused outright; a
    // copy of the length asked for would run far past them.
    char text[4] = {'x', 'x', 'x', 'x'};
    unsigned char styles[4] = {9, 9, 9, 9};
    cb.GetCharRange(text, c.position, c.length);
    cb.GetStyleRange(styles, c.position, c.length);
    EXPECT_EQ(std::string(text, 4), "xxxx") << c.position << " " << c.length;
    EXPECT_EQ(styles[0], 9) << c.position << " " << c.length;
  }
}

TEST(CellBuffer, CharAndStyleAccess) {
  CellBuffer cb;
  Insert(cb, 0, "hello");
  EXPECT_EQ(cb.CharAt(0), 'h');
  // Positions on either side of the text read as 0; 5 is the length and so already outside.
  EXPECT_EQ(cb.CharAt(-1), 0);
  EXPECT_EQ(cb.CharAt(5), 0);
  EXPECT_EQ(cb.StyleAt(2), 0);

  // Masked style changes keep the other bits.
  EXPECT_TRUE(cb.SetStyleAt(1, 0x23, 0x1f));
  // Only bits inside the mask come from the new value: 0x23 & 0x1f is 0x03.
  EXPECT_EQ(cb.StyleAt(1), 0x03);
  // The answer tells whether the stored style changed, so setting the same bits again gives false.
  EXPECT_FALSE(cb.SetStyleAt(1, 0x03, 0x1f));
  EXPECT_TRUE(cb.SetStyleAt(1, static_cast<char>(0x40), static_cast<char>(0xe0)));
  // The mask 0xe0 covers the top three bits, so 0x40 joins the 0x03 already there.
  EXPECT_EQ(cb.StyleAt(1), 0x43);
  EXPECT_TRUE(cb.SetStyleFor(0, 3, 0x05, 0x1f));
  EXPECT_FALSE(cb.SetStyleFor(0, 3, 0x05, 0x1f));
  // The fill rewrote the low five bits with 5 and kept 0x40. Position 3 is the first one past the
  // filled range.
  EXPECT_EQ(cb.StyleAt(1), 0x45);
  EXPECT_EQ(cb.StyleAt(3), 0);

  unsigned char styles[3] = {9, 9, 9};
  cb.GetStyleRange(styles, 0, 3);
  EXPECT_EQ(styles[0], 5);
  EXPECT_EQ(styles[1], 0x45);
  // Out-of-range copies leave the buffer alone.
  char buf[4] = {'z', 'z', 'z', 'z'};
  // Refused are a range ending at 7 in a text of 5, a negative start and a negative length. A
  // range that fits in part is not shortened: bytes 3 and 4 exist but are not copied either.
  cb.GetCharRange(buf, 3, 4);
  cb.GetCharRange(buf, -1, 2);
  cb.GetCharRange(buf, 0, -2);
  EXPECT_EQ(std::string(buf, 4), "zzzz");
  EXPECT_STREQ(cb.BufferPointer(), "hello");
}

TEST(CellBuffer, InsertedStylesAreZeroAndFollowText) {
  CellBuffer cb;
  Insert(cb, 0, "abcd");
  cb.SetStyleFor(0, 4, 7, 0x1f);
  Insert(cb, 2, "XY");
  EXPECT_EQ(cb.StyleAt(1), 7);
  EXPECT_EQ(cb.StyleAt(2), 0);
  EXPECT_EQ(cb.StyleAt(3), 0);
  EXPECT_EQ(cb.StyleAt(4), 7);
  // The text is abXYcd with styles 7 7 0 0 7 7. Removing b and X leaves aYcd with 7 0 7 7, so each
  // style has to move with its own byte.
  Delete(cb, 1, 2);
  EXPECT_EQ(cb.StyleAt(1), 0);
  EXPECT_EQ(cb.StyleAt(2), 7);
}

// Inserting bytes taken from the text itself, with and without undo, at
// the start, the middle and the end, small and large enough to regrow the
// storage.
TEST(CellBuffer, InsertingItsOwnTextCopiesItFirst) {
  const std::string base = "line one\r\nline two\nline three\rend of it all";
  const int n = static_cast<int>(base.size());
  // The source lies before or behind the insertion point. {5, 10, 20} takes bytes that the
  // insertion itself pushes along, and {n, 0, n} doubles the text.
  const struct {
    int position;
    int from;
    int length;
  } cases[] = {{0, 0, n}, {n, 0, n}, {5, 10, 20}, {n, n - 3, 3}, {2, 0, 1}};
  for (const bool collect : {true, false}) {
    for (const auto &c : cases) {
      CellBuffer cb;
      cb.SetUndoCollection(collect);
      Insert(cb, 0, base);
      // Points into the buffer's own storage, so it is fetched after the base text is in and used
      // for one insertion only, which may move that storage.
      const char *own = cb.BufferPointer();
      bool startSequence = false;
      cb.InsertString(c.position, own + c.from, c.length, startSequence);
      std::string expected = base;
      expected.insert(c.position, base.substr(c.from, c.length));
      ASSERT_EQ(Text(cb), expected) << collect << " " << c.position << " " << c.from;
      EXPECT_EQ(LineStarts(cb), ExpectedStarts(expected)) << collect << " " << c.position;
    }
  }
}

TEST(CellBuffer, ReadOnlyIgnoresWrites) {
  CellBuffer cb;
  Insert(cb, 0, "abc");
  // Set after the first insertion, which would otherwise be refused as well.
  cb.SetReadOnly(true);
  bool startSequence = false;
  EXPECT_EQ(cb.InsertString(0, "x", 1, startSequence), nullptr);
  EXPECT_EQ(cb.DeleteChars(0, 1, startSequence), nullptr);
  EXPECT_EQ(Text(cb), "abc");
}

TEST(CellBuffer, NoUndoCollectionRecordsNothing) {
  CellBuffer cb;
  cb.SetUndoCollection(false);
  bool startSequence = false;
  // The null pointer means that no undo copy was kept, not that the insertion failed: the next
  // insertion, at 3, relies on "abc" being there.
  EXPECT_EQ(cb.InsertString(0, "abc", 3, startSequence), nullptr);
  EXPECT_FALSE(cb.CanUndo());
  cb.SetUndoCollection(true);
  const char *copy = cb.InsertString(3, "de", 2, startSequence);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::string(copy, 2), "de");
  // With nothing recorded before it, this insertion opens a new undo step.
  EXPECT_TRUE(startSequence);
  EXPECT_TRUE(cb.CanUndo());
}

TEST(CellBuffer, PerLineHookSeesLineChanges) {
  CellBuffer cb;
  RecordingPerLine rec;
  cb.SetPerLine(&rec);
  Insert(cb, 0, "a\nb");
  Insert(cb, 0, "\n"); // at a line start: the data of the old line moves down
  Delete(cb, 1, 2);    // joins lines
  Delete(cb, 0, cb.Length());
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"insert 0", "insert 0", "remove 2", "init"}));
}

TEST(CellBuffer, UndoAndRedoSteps) {
  CellBuffer cb;
  Insert(cb, 0, "abc");
  Delete(cb, 0, 1);
  ASSERT_EQ(Text(cb), "bc");
  // StartUndo answers how many actions the step holds, and PerformUndoStep takes back one action
  // per call. The insertion and the deletion are steps of their own, so each answer is 1.
  ASSERT_EQ(cb.StartUndo(), 1);
  cb.PerformUndoStep();
  EXPECT_EQ(Text(cb), "abc");
  ASSERT_EQ(cb.StartUndo(), 1);
  cb.PerformUndoStep();
  EXPECT_EQ(Text(cb), "");
  EXPECT_FALSE(cb.CanUndo());
  ASSERT_EQ(cb.StartRedo(), 1);
  cb.PerformRedoStep();
  EXPECT_EQ(Text(cb), "abc");
  ASSERT_EQ(cb.StartRedo(), 1);
  cb.PerformRedoStep();
  EXPECT_EQ(Text(cb), "bc");
  EXPECT_FALSE(cb.CanRedo());
}

TEST(CellBufferDeathTest, DeleteOfNothingAsserts) {
  CellBuffer cb;
  Insert(cb, 0, "abc");
  bool startSequence = false;
  // A zero length breaks a precondition of the buffer and ends the process, whereas
  // Document::DeleteChars answers false for it. The brackets are escaped because the expected
  // message is a regular expression.
  EXPECT_DEATH(cb.DeleteChars(1, 0, startSequence), "Assertion \\[deleteLength > 0\\] failed at");
}
