// Indicator storage over the document.
#include <gtest/gtest.h>

#include "test-support.h"

using namespace flags;

TEST(Decorations, FillCreatesAndClearDeletes) {
  DecorationList dl;
  dl.InsertSpace(0, 100);
  dl.SetCurrentIndicator(8);
  int pos = 10, len = 5;
  EXPECT_TRUE(dl.FillRange(pos, 1, len));
  ASSERT_NE(dl.DecorationFromIndicator(8), nullptr);
  EXPECT_EQ(dl.ValueAt(8, 12), 1);
  EXPECT_EQ(dl.Start(8, 12), 10);
  EXPECT_EQ(dl.End(8, 12), 15);
  pos = 10;
  len = 5;
  // Filling with 0 clears. Once no marked stretch is left the indicator's entry leaves the list,
  // and value, start and end all read 0 for it.
  EXPECT_TRUE(dl.FillRange(pos, 0, len));
  EXPECT_EQ(dl.DecorationFromIndicator(8), nullptr);
  EXPECT_EQ(dl.first, nullptr);
  EXPECT_EQ(dl.ValueAt(8, 12), 0);
  EXPECT_EQ(dl.Start(8, 12), 0);
  EXPECT_EQ(dl.End(8, 12), 0);
}

TEST(Decorations, ListStaysOrderedAndAllOnFor) {
  DecorationList dl;
  dl.InsertSpace(0, 20);
  // Added out of order, so that an ascending list must come from sorting. Indicator 1 covers [10,
  // 13) and the others [5, 8), so position 6 has bits 0, 2 and 3 set.
  for (int indicator : {3, 1, 2, 0}) {
    dl.SetCurrentIndicator(indicator);
    int pos = indicator == 1 ? 10 : 5, len = 3;
    dl.FillRange(pos, 1, len);
  }
  std::vector<int> order;
  for (Decoration *d = dl.first; d; d = d->next)
    order.push_back(d->indicator);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(dl.AllOnFor(6), (1 << 0) | (1 << 2) | (1 << 3));
  EXPECT_EQ(dl.AllOnFor(11), 1 << 1);
  EXPECT_EQ(dl.AllOnFor(0), 0);
}

TEST(Decorations, CurrentValue) {
  DecorationList dl;
  // A current value of 0 becomes 1, since filling with 0 would clear. Choosing another indicator
  // also puts the value back to 1.
  dl.SetCurrentValue(0);
  EXPECT_EQ(dl.GetCurrentValue(), 1);
  dl.SetCurrentValue(7);
  EXPECT_EQ(dl.GetCurrentValue(), 7);
  dl.SetCurrentIndicator(2);
  EXPECT_EQ(dl.GetCurrentValue(), 1);
}

TEST(Decorations, FollowDocumentEdits) {
  RecordingWatcher w;
  Document doc;
  doc.InsertCString(0, "0123456789");
  doc.AddWatcher(&w, nullptr);
  doc.DecorationSetCurrentIndicator(0);
  doc.DecorationFillRange(2, 1, 3); // [2,5)
  ASSERT_EQ(w.Modified().size(), 1u);
  EXPECT_EQ(w.Modified()[0].flags, INDICATOR | USER);
  EXPECT_EQ(w.Modified()[0].position, 2);
  EXPECT_EQ(w.Modified()[0].length, 3);
  w.log.clear();
  doc.DecorationFillRange(2, 1, 3); // nothing changes: no notification
  EXPECT_TRUE(w.log.empty());

  // [2, 5) grows to [2, 7). Deleting the first three bytes then takes one marked byte with them
  // and moves the rest to [0, 4).
  doc.InsertCString(3, "ab"); // inside: the mark grows
  EXPECT_EQ(doc.decorations.Start(0, 3), 2);
  EXPECT_EQ(doc.decorations.End(0, 3), 7);
  doc.DeleteChars(0, 3);
  EXPECT_EQ(doc.decorations.Start(0, 1), 0);
  EXPECT_EQ(doc.decorations.End(0, 1), 4);
  EXPECT_EQ(doc.decorations.DocumentLength(), doc.Length());
}

TEST(Decorations, TypingAtTheEndDoesNotExtendAMark) {
  Document doc;
  doc.InsertCString(0, "abc");
  doc.DecorationSetCurrentIndicator(1);
  doc.DecorationFillRange(1, 1, 2); // to the end
  // The insertion falls exactly on the end of [1, 3), which is not part of the mark.
  doc.InsertCString(3, "d");
  EXPECT_EQ(doc.decorations.ValueAt(1, 3), 0);
  EXPECT_EQ(doc.decorations.ValueAt(1, 2), 1);
}

TEST(Decorations, DeletingEverythingDropsAll) {
  Document doc;
  doc.InsertCString(0, "abcdef");
  for (int i = 0; i < 3; i++) {
    doc.DecorationSetCurrentIndicator(i);
    doc.DecorationFillRange(i, 1, 2);
  }
  doc.DeleteChars(0, doc.Length());
  EXPECT_EQ(doc.decorations.first, nullptr);
  // Undo restores the text, not the indicators.
  doc.Undo();
  EXPECT_EQ(doc.decorations.first, nullptr);
  // The storage follows the length of the restored text even with no indicator left.
  EXPECT_EQ(doc.decorations.DocumentLength(), 6);
}

TEST(Decorations, DeletingAMarkedStretchDropsTheIndicator) {
  Document doc;
  doc.InsertCString(0, "abcdef");
  doc.DecorationSetCurrentIndicator(4);
  doc.DecorationFillRange(2, 1, 2);
  // Deletes [1, 5), which covers the mark at [2, 4) completely, so no empty entry may stay in the
  // list.
  doc.DeleteChars(1, 4);
  EXPECT_EQ(doc.decorations.DecorationFromIndicator(4), nullptr);
  doc.DecorationFillRange(0, 1, 1); // refills after the drop
  EXPECT_EQ(doc.decorations.ValueAt(4, 0), 1);
}
