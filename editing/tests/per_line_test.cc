// Per-line data following edits: markers, fold levels, line states, margin
// text and annotations.
#include <gtest/gtest.h>

#include "test-support.h"

using namespace flags;

namespace {

// Six three-byte lines and an empty last one, so line n starts at position 3n and the last line is
// 6. The watcher is added after the text, which keeps the insertion out of w.log, and it is
// removed before the members are destroyed.
class PerLineData : public ::testing::Test {
protected:
  RecordingWatcher w;
  Document doc;

  void SetUp() override {
    doc.InsertCString(0, "l0\nl1\nl2\nl3\nl4\nl5\n"); // 7 lines
    doc.AddWatcher(&w, nullptr);
  }
  void TearDown() override { doc.RemoveWatcher(&w, nullptr); }
};

} // namespace

TEST_F(PerLineData, MarkersHaveOwnHandles) {
  const int h1 = doc.AddMark(2, 1);
  const int h2 = doc.AddMark(2, 1);
  EXPECT_GT(h1, 0);
  EXPECT_EQ(h2, h1 + 1);
  // Both handles share one bit of the line's mask: marker 1 is 1 << 1 = 0x2. DeleteMark below
  // takes the marker number, so one call drops both handles.
  EXPECT_EQ(doc.GetMark(2), 0x2);
  ASSERT_EQ(w.Modified().size(), 2u);
  EXPECT_EQ(w.Modified()[0].flags, MARKER);
  EXPECT_EQ(w.Modified()[0].line, 2);
  EXPECT_EQ(w.Modified()[0].position, 6);
  doc.DeleteMark(2, 1);
  EXPECT_EQ(doc.GetMark(2), 0);
  EXPECT_EQ(doc.LineFromHandle(h1), -1);
  EXPECT_EQ(doc.LineFromHandle(h2), -1);
}

TEST_F(PerLineData, MarkerLineRange) {
  EXPECT_EQ(doc.AddMark(-1, 1), 0);
  EXPECT_EQ(doc.AddMark(8, 1), 0);
  EXPECT_TRUE(w.log.empty());
  EXPECT_EQ(doc.AddMark(7, 1), -1); // one past the last line
  EXPECT_EQ(w.Modified().size(), 1u);
  // The handle counter moved on even for the failed call.
  const int h = doc.AddMark(0, 3);
  EXPECT_EQ(h, 2);
  // Marker numbers must fit the 32 bits of the mask, so 32 and -2 both fail.
  EXPECT_EQ(doc.AddMark(0, 32), -1);
  EXPECT_EQ(doc.AddMark(0, -2), -1);
}

TEST_F(PerLineData, MarkersFollowLineChanges) {
  const int h3 = doc.AddMark(3, 1);
  const int h4 = doc.AddMark(4, 2);
  doc.InsertCString(0, "new\n");
  EXPECT_EQ(doc.LineFromHandle(h3), 4);
  EXPECT_EQ(doc.GetMark(5), 0x4);
  doc.DeleteChars(0, 4);
  // Join lines 3 and 4 by deleting the line end between them.
  doc.DeleteChars(doc.LineStart(4) - 1, 1);
  // The joined line holds the union of both masks, 0x2 | 0x4 = 0x6, and both handles lead to it.
  EXPECT_EQ(doc.GetMark(3), 0x6);
  EXPECT_EQ(doc.LineFromHandle(h3), 3);
  EXPECT_EQ(doc.LineFromHandle(h4), 3);
  doc.Undo();
  EXPECT_EQ(doc.GetMark(3), 0x6); // markers stay on the joined line
}

TEST_F(PerLineData, MarkerSetAndSearch) {
  doc.AddMarkSet(1, static_cast<int>(0x80000001u));
  // Marker 31 is the sign bit of the int, so the mask is compared as unsigned.
  EXPECT_EQ(static_cast<unsigned int>(doc.GetMark(1)), 0x80000001u);
  doc.AddMark(4, 5);
  // The second argument is a mask, not a marker number: marker 5 is searched for as 1 << 5.
  EXPECT_EQ(doc.MarkerNext(0, 1 << 5), 4);
  EXPECT_EQ(doc.MarkerNext(-3, 1), 1);
  EXPECT_EQ(doc.MarkerNext(2, 1), -1);
  EXPECT_EQ(doc.MarkerNext(5, 1 << 5), -1);
}

TEST_F(PerLineData, DeletingMarkers) {
  const int h = doc.AddMark(1, 4);
  doc.AddMark(2, 4);
  doc.AddMark(2, 6);
  w.log.clear();
  doc.DeleteMarkFromHandle(h);
  EXPECT_EQ(doc.GetMark(1), 0);
  ASSERT_EQ(w.Modified().size(), 1u);
  // Deletion by handle reports line -1 and position 0, so a watcher cannot tell from them which
  // line changed.
  EXPECT_EQ(w.Modified()[0].line, -1);
  EXPECT_EQ(w.Modified()[0].position, 0);

  w.log.clear();
  doc.DeleteAllMarks(9); // nothing removed: no notification
  EXPECT_TRUE(w.log.empty());
  doc.DeleteAllMarks(4);
  EXPECT_EQ(doc.GetMark(2), 1 << 6);
  EXPECT_EQ(w.Modified().size(), 1u);
  doc.DeleteAllMarks(-1);
  EXPECT_EQ(doc.GetMark(2), 0);
  // DeleteMark notifies even when nothing was removed.
  w.log.clear();
  doc.DeleteMark(5, 1);
  EXPECT_EQ(w.Modified().size(), 1u);
}

TEST_F(PerLineData, FoldLevels) {
  EXPECT_EQ(doc.GetLevel(3), GTK_JARNEL_FOLD_LEVEL_BASE);
  // SetLevel returns the level it replaces. The header flag is 0x2000, so the stored value is
  // 0x2401; storing it again changes nothing and sends no second notification.
  EXPECT_EQ(doc.SetLevel(1, 0x401 | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG), 0x400);
  EXPECT_EQ(doc.SetLevel(1, 0x401 | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG), 0x2401); // same again
  ASSERT_EQ(w.Modified().size(), 1u);
  EXPECT_EQ(w.Modified()[0].flags, FOLD | MARKER);
  EXPECT_EQ(w.Modified()[0].foldLevelNew, 0x2401);
  EXPECT_EQ(w.Modified()[0].foldLevelOld, 0x400);
  EXPECT_EQ(w.Modified()[0].line, 1);
  EXPECT_EQ(doc.SetLevel(100, 5), 0); // outside the document
  EXPECT_EQ(doc.GetLevel(100), 0x400);
  EXPECT_EQ(doc.GetLevel(-1), 0x400);

  // A new line takes a copy of the level stored where it is inserted.
  doc.SetLevel(2, 0x402);
  doc.SetLevel(3, 0x403);
  doc.InsertCString(doc.LineStart(2) + 1, "\n");
  EXPECT_EQ(doc.GetLevel(2), 0x402);
  EXPECT_EQ(doc.GetLevel(3), 0x403);
  EXPECT_EQ(doc.GetLevel(4), 0x403);
}

TEST_F(PerLineData, HeaderFlagMovesUpWhenLineEndBeforeItIsDeleted) {
  doc.SetLevel(3, 0x400 | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG);
  doc.SetLevel(4, 0x401);
  doc.DeleteChars(doc.LineStart(3) - 1, 1);
  EXPECT_TRUE(doc.GetLevel(2) & GTK_JARNEL_FOLD_LEVEL_HEADERFLAG);
  EXPECT_EQ(doc.GetLevel(3), 0x401);
}

TEST_F(PerLineData, LineStates) {
  EXPECT_EQ(doc.GetLineState(3), 0);
  EXPECT_EQ(doc.SetLineState(3, 9), 0);
  EXPECT_EQ(doc.SetLineState(3, 9), 9);
  ASSERT_EQ(w.Modified().size(), 1u);
  EXPECT_EQ(w.Modified()[0].flags, LINESTATE);
  EXPECT_EQ(w.Modified()[0].line, 3);
  EXPECT_EQ(doc.GetMaxLineState(), 4);
  EXPECT_EQ(doc.SetLineState(-1, 4), 0);
  EXPECT_EQ(doc.GetLineState(-1), 0);
  doc.InsertCString(0, "x\n");
  EXPECT_EQ(doc.GetLineState(4), 9);
  EXPECT_EQ(doc.GetLineState(3), 0);
  doc.DeleteChars(0, 2);
  EXPECT_EQ(doc.GetLineState(3), 9);
}

TEST_F(PerLineData, Annotations) {
  doc.AnnotationSetText(2, "a\nb\nc");
  EXPECT_EQ(doc.AnnotationLines(2), 3);
  EXPECT_EQ(doc.AnnotationLength(2), 5);
  EXPECT_TRUE(doc.AnnotationAny());
  ASSERT_EQ(w.Modified().size(), 1u);
  EXPECT_EQ(w.Modified()[0].flags, ANNOTATION);
  EXPECT_EQ(w.Modified()[0].annotationLineDelta, 3);
  EXPECT_EQ(w.Modified()[0].line, 2);

  const StyledText st = doc.AnnotationStyledText(2);
  EXPECT_EQ(std::string(st.text, st.length), "a\nb\nc");
  EXPECT_FALSE(st.multipleStyles);
  // LineLength takes a byte offset, not a line number: from offset 0 there is one byte before the
  // line end, and offset 1 is the line end itself.
  EXPECT_EQ(st.LineLength(0), 1u);
  EXPECT_EQ(st.LineLength(1), 0u);

  doc.AnnotationSetStyle(2, 7);
  EXPECT_EQ(doc.AnnotationStyledText(2).style, 7u);
  const unsigned char styles[] = {1, 2, 3, 4, 5};
  w.log.clear();
  doc.AnnotationSetStyles(2, styles);
  EXPECT_TRUE(w.log.empty());
  const StyledText st2 = doc.AnnotationStyledText(2);
  EXPECT_TRUE(st2.multipleStyles);
  EXPECT_EQ(std::string(st2.text, st2.length), "a\nb\nc");
  EXPECT_EQ(st2.styles[4], 5);

  doc.AnnotationSetText(2, nullptr);
  // The delta is the new line count minus the old one: 0 - 3.
  EXPECT_EQ(w.Modified().back().annotationLineDelta, -3);
  EXPECT_EQ(doc.AnnotationLength(2), 0);
  EXPECT_EQ(doc.AnnotationStyledText(2).text, nullptr);

  // Outside the document nothing happens.
  w.log.clear();
  doc.AnnotationSetText(7, "x");
  doc.AnnotationSetText(-1, "x");
  EXPECT_TRUE(w.log.empty());
}

TEST_F(PerLineData, AnnotationOfARemovedLineIsDropped) {
  doc.AnnotationSetText(3, "three");
  doc.AnnotationSetText(4, "four");
  doc.DeleteChars(doc.LineStart(4) - 1, 1); // removes line 4
  EXPECT_EQ(std::string(doc.AnnotationStyledText(3).text, 5), "three");
  EXPECT_EQ(doc.AnnotationLength(4), 0);
  doc.InsertCString(0, "\n");
  EXPECT_EQ(doc.AnnotationLength(4), 5);
  doc.AnnotationClearAll();
  EXPECT_FALSE(doc.AnnotationAny());
}

TEST_F(PerLineData, MarginText) {
  doc.MarginSetText(1, "42");
  EXPECT_EQ(doc.MarginLength(1), 2);
  EXPECT_EQ(w.Modified().back().flags, MARGIN);
  doc.MarginSetStyle(1, 3);
  EXPECT_EQ(doc.MarginStyledText(1).style, 3u);
  w.log.clear();
  const unsigned char styles[] = {8, 9};
  doc.MarginSetStyles(1, styles);
  EXPECT_TRUE(w.log.empty());
  EXPECT_TRUE(doc.MarginStyledText(1).multipleStyles);
  doc.MarginClearAll();
  EXPECT_EQ(doc.MarginLength(1), 0);
  // Clearing sends one notification per document line, with or without margin text. The log was
  // emptied above and MarginSetStyles added nothing, so the count comes from MarginClearAll alone.
  EXPECT_EQ(static_cast<int>(w.Modified().size()), doc.LinesTotal());
}

TEST(PerLineStores, AnnotationStyleLimits) {
  LineAnnotation la;
  la.SetStyle(0, 300); // not a style number: ignored
  EXPECT_FALSE(la.AnySet());
  la.SetStyle(0, 255);
  EXPECT_EQ(la.Style(0), 255);
  EXPECT_FALSE(la.MultipleStyles(0));
  // Setting the text keeps the style given earlier.
  la.SetText(0, "hi");
  EXPECT_EQ(la.Style(0), 255);
  EXPECT_EQ(la.Lines(0), 1);
}

TEST(PerLineStores, DeletingAllTextClearsPerLineData) {
  RecordingWatcher w;
  Document doc;
  doc.InsertCString(0, "a\nb\nc");
  doc.AddMark(1, 1);
  doc.SetLevel(1, 0x405);
  doc.SetLineState(1, 3);
  doc.AnnotationSetText(1, "note");
  doc.DeleteChars(0, doc.Length());
  EXPECT_EQ(doc.GetMark(0), 0);
  EXPECT_EQ(doc.GetLevel(1), 0x400);
  EXPECT_EQ(doc.GetLineState(1), 0);
  EXPECT_FALSE(doc.AnnotationAny());
  doc.Undo();
  EXPECT_EQ(doc.LinesTotal(), 3);
}
