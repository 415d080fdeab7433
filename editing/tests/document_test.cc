// Document: reference counting, watchers, loader and lexer interfaces.
#include <gtest/gtest.h>

#include <limits>

#include "test-support.h"

using namespace flags;

TEST(Document, NewDocumentIsEmpty) {
  Document doc;
  EXPECT_EQ(doc.Length(), 0);
  EXPECT_EQ(doc.LinesTotal(), 1);
  EXPECT_FALSE(doc.IsReadOnly());
  EXPECT_TRUE(doc.IsCollectingUndo());
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_TRUE(doc.IsSavePoint());
  EXPECT_EQ(doc.Version(), 0);
  EXPECT_EQ(doc.styleBits, 5);
  EXPECT_EQ(doc.styleBitsMask, 31);
  EXPECT_EQ(doc.tabWidth, 8);
  EXPECT_EQ(doc.indentSize, 8);
  EXPECT_EQ(doc.eolMode, GTK_JARNEL_END_OF_LINE_CRLF);
}

TEST(Document, ReleasingLastReferenceTellsWatchers) {
  RecordingWatcher w1, w2;
  Document *doc = new Document();
  EXPECT_EQ(doc->AddRef(), 1);
  EXPECT_EQ(doc->AddRef(), 2);
  doc->AddWatcher(&w1, nullptr);
  doc->AddWatcher(&w2, &w1);
  EXPECT_EQ(doc->Release(), 1);
  EXPECT_TRUE(w1.log.empty());
  EXPECT_EQ(doc->Release(), 0);
  ASSERT_EQ(w1.log.size(), 1u);
  EXPECT_EQ(w1.log[0].kind, "deleted");
  ASSERT_EQ(w2.log.size(), 1u);
  EXPECT_EQ(w2.log[0].kind, "deleted");
  EXPECT_EQ(w2.log[0].userData, &w1);
}

namespace {

// Removes itself from the document when told that the document goes away.
class SelfRemovingWatcher : public RecordingWatcher {
public:
  void NotifyDeleted(Document *doc, void *userData) override {
    RecordingWatcher::NotifyDeleted(doc, userData);
    doc->RemoveWatcher(this, userData);
  }
};

} // namespace

TEST(Document, EveryWatcherIsToldOfDeletionEvenIfOneRemovesItself) {
  SelfRemovingWatcher first;
  RecordingWatcher second, third;
  Document *doc = new Document();
  doc->AddRef();
  doc->AddWatcher(&first, nullptr);
  doc->AddWatcher(&second, nullptr);
  doc->AddWatcher(&third, nullptr);
  doc->Release();
  for (const RecordingWatcher *w : {static_cast<RecordingWatcher *>(&first), &second, &third}) {
    ASSERT_EQ(w->log.size(), 1u);
    EXPECT_EQ(w->log[0].kind, "deleted");
  }
}

TEST(Document, WatcherRegistration) {
  RecordingWatcher w;
  Document doc;
  int a = 0, b = 0;
  EXPECT_TRUE(doc.AddWatcher(&w, &a));
  EXPECT_FALSE(doc.AddWatcher(&w, &a)); // the same pair again
  EXPECT_TRUE(doc.AddWatcher(&w, &b));  // another userData
  doc.InsertCString(0, "x");
  // Two pairs, two notifications each.
  ASSERT_EQ(w.Modified().size(), 4u);
  EXPECT_EQ(w.Modified()[0].userData, &a);
  EXPECT_EQ(w.Modified()[1].userData, &b);

  EXPECT_TRUE(doc.RemoveWatcher(&w, &a));
  EXPECT_FALSE(doc.RemoveWatcher(&w, &a));
  w.log.clear();
  doc.InsertCString(0, "y");
  ASSERT_EQ(w.Modified().size(), 2u);
  EXPECT_EQ(w.Modified()[0].userData, &b);
  EXPECT_TRUE(doc.RemoveWatcher(&w, &b));
  w.log.clear();
  doc.InsertCString(0, "z");
  EXPECT_TRUE(w.log.empty());
}

TEST(Document, ErrorStatusAndLexerChangeReachWatchers) {
  RecordingWatcher w;
  Document doc;
  doc.AddWatcher(&w, nullptr);
  IDocument *idoc = &doc;
  idoc->SetErrorStatus(2);
  doc.LexerChanged();
  ASSERT_EQ(w.log.size(), 2u);
  EXPECT_EQ(w.log[0].kind, "error");
  EXPECT_EQ(w.log[0].flags, 2);
  EXPECT_EQ(w.log[1].kind, "lexer");
}

TEST(Document, LoaderAppendsData) {
  Document *doc = new Document();
  doc->AddRef();
  doc->SetUndoCollection(false);
  doc->Allocate(100);
  ILoader *loader = doc;
  char part1[] = "line one\r\n";
  char part2[] = "line two";
  EXPECT_EQ(loader->AddData(part1, 10), GTK_JARNEL_STATUS_OK);
  EXPECT_EQ(loader->AddData(part2, 8), GTK_JARNEL_STATUS_OK);
  Document *converted = static_cast<Document *>(loader->ConvertToDocument());
  EXPECT_EQ(converted, doc);
  EXPECT_EQ(TextOf(*doc), "line one\r\nline two");
  EXPECT_EQ(doc->LinesTotal(), 2);
  EXPECT_FALSE(doc->CanUndo());
  EXPECT_EQ(loader->Release(), 0);
}

TEST(Document, LoaderOnReadOnlyDocumentInsertsNothingButSucceeds) {
  Document doc;
  doc.SetReadOnly(true);
  char data[] = "abc";
  EXPECT_EQ(static_cast<ILoader &>(doc).AddData(data, 3), GTK_JARNEL_STATUS_OK);
  EXPECT_EQ(doc.Length(), 0);
}

TEST(Document, LexerInterfaceAccess) {
  Document doc;
  doc.InsertCString(0, "ab\n\tcd\n    ef");
  IDocument *idoc = &doc;
  EXPECT_EQ(idoc->Length(), 13);
  EXPECT_EQ(idoc->LineFromPosition(4), 1);
  EXPECT_EQ(idoc->LineStart(2), 7);
  EXPECT_STREQ(idoc->BufferPointer(), "ab\n\tcd\n    ef");
  char buf[3] = {};
  idoc->GetCharRange(buf, 3, 2);
  EXPECT_EQ(std::string(buf, 2), "\tc");
  EXPECT_EQ(idoc->GetLineIndentation(0), 0);
  EXPECT_EQ(idoc->GetLineIndentation(1), 8);
  EXPECT_EQ(idoc->GetLineIndentation(2), 4);
  EXPECT_EQ(idoc->GetLineIndentation(9), 0);
  EXPECT_EQ(idoc->CodePage(), 0);
  EXPECT_EQ(idoc->StyleAt(-1), 0);
}

TEST(Document, StylingThroughTheLexerInterface) {
  RecordingWatcher w;
  Document doc;
  doc.InsertCString(0, "abcdefgh");
  doc.AddWatcher(&w, nullptr);
  IDocument *idoc = &doc;

  idoc->StartStyling(2, 0x1f);
  EXPECT_TRUE(idoc->SetStyleFor(3, static_cast<char>(0x25))); // bit 0x20 outside the mask
  EXPECT_EQ(doc.GetEndStyled(), 5);
  EXPECT_EQ(doc.StyleAt(2), 0x05);
  EXPECT_EQ(doc.StyleAt(5), 0);
  ASSERT_EQ(w.Modified().size(), 1u);
  EXPECT_EQ(w.Modified()[0].flags, STYLE | USER);
  EXPECT_EQ(w.Modified()[0].position, 2);
  EXPECT_EQ(w.Modified()[0].length, 3);

  // Rewriting equal styles sends nothing but still advances.
  w.log.clear();
  idoc->StartStyling(2, 0x1f);
  EXPECT_TRUE(idoc->SetStyleFor(3, 5));
  EXPECT_TRUE(w.log.empty());
  EXPECT_EQ(doc.GetEndStyled(), 5);

  const char styles[] = {5, 7, 5, 9};
  idoc->StartStyling(2, 0x1f);
  EXPECT_TRUE(idoc->SetStyles(4, styles));
  EXPECT_EQ(doc.GetEndStyled(), 6);
  ASSERT_EQ(w.Modified().size(), 1u);
  EXPECT_EQ(w.Modified()[0].position, 3);
  EXPECT_EQ(w.Modified()[0].length, 3); // positions 3 .. 5
  EXPECT_EQ(doc.StyleAt(5), 9);

  // Styling past the end is refused.
  idoc->StartStyling(6, 0x1f);
  EXPECT_FALSE(idoc->SetStyleFor(5, 1));
}

// A length so large that the end position would wrap round is past the end
// too: nothing is styled and the styling position stays.
TEST(Document, StylingWithHugeLengthIsRefused) {
  Document doc;
  doc.InsertCString(0, "abcdefgh");
  const int huge = std::numeric_limits<int>::max();
  const char styles[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  for (int start : {1, 7, 8}) {
    doc.StartStyling(start, 0x1f);
    EXPECT_FALSE(doc.SetStyleFor(huge, 3)) << start;
    EXPECT_FALSE(doc.SetStyleFor(huge - start + 1, 3)) << start;
    EXPECT_FALSE(doc.SetStyles(huge, styles)) << start;
    EXPECT_EQ(doc.GetEndStyled(), start);
  }
  for (int pos = 0; pos < doc.Length(); pos++)
    EXPECT_EQ(doc.StyleAt(pos), 0) << pos;
}

TEST(Document, StylingFromInsideANotificationIsRefused) {
  RecordingWatcher w;
  Document doc;
  doc.InsertCString(0, "abcdef");
  static bool innerResult;
  innerResult = true;
  w.onModified = [](Document *d, const DocModification &mh, void *) {
    if (mh.modificationFlags & GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_STYLE)
      innerResult = d->SetStyleFor(1, 3);
  };
  doc.AddWatcher(&w, nullptr);
  doc.StartStyling(0, 0x1f);
  EXPECT_TRUE(doc.SetStyleFor(2, 1));
  EXPECT_FALSE(innerResult);
}

TEST(Document, StyleClockWraps) {
  Document doc;
  for (int i = 0; i < 0x100000 - 1; i++)
    doc.IncrementStyleClock();
  EXPECT_EQ(doc.GetStyleClock(), 0xFFFFF);
  doc.IncrementStyleClock();
  EXPECT_EQ(doc.GetStyleClock(), 0);
  doc.SetStylingBits(7);
  EXPECT_EQ(doc.styleBitsMask, 127);
}

TEST(Document, LexerStateChangeNotification) {
  RecordingWatcher w;
  Document doc;
  doc.AddWatcher(&w, nullptr);
  doc.ChangeLexerState(10, 25);
  ASSERT_EQ(w.Modified().size(), 1u);
  EXPECT_EQ(w.Modified()[0].flags, 0x80000);
  EXPECT_EQ(w.Modified()[0].position, 10);
  EXPECT_EQ(w.Modified()[0].length, 15);
}

TEST(Document, RangeContainsCharacter) {
  EXPECT_TRUE(Range(10, 5).ContainsCharacter(5));
  EXPECT_TRUE(Range(10, 5).ContainsCharacter(9));
  EXPECT_FALSE(Range(10, 5).ContainsCharacter(10));
  EXPECT_TRUE(Range(5, 10).ContainsCharacter(5));
  EXPECT_FALSE(Range(5, 10).ContainsCharacter(10));
  EXPECT_FALSE(Range(5, 5).ContainsCharacter(5));
}

TEST(Document, UndoGroupScope) {
  Document doc;
  {
    UndoGroup ug(&doc);
    doc.InsertCString(0, "abc");
    doc.InsertCString(20 - 20, "X"); // unrelated place
  }
  {
    UndoGroup ug(&doc, false); // groups nothing
    doc.InsertCString(4, "1");
    doc.InsertCString(0, "2");
  }
  doc.Undo();
  EXPECT_EQ(TextOf(doc), "Xabc1");
  doc.Undo();
  EXPECT_EQ(TextOf(doc), "Xabc");
  doc.Undo();
  EXPECT_EQ(TextOf(doc), "");
}

TEST(Document, SavePointNotifications) {
  RecordingWatcher w;
  Document doc;
  doc.AddWatcher(&w, nullptr);
  doc.InsertCString(0, "abc");
  w.log.clear();
  doc.SetSavePoint();
  ASSERT_EQ(w.log.size(), 1u);
  EXPECT_EQ(w.log[0].kind, "savepoint");
  EXPECT_TRUE(w.log[0].atSavePoint);
  w.log.clear();
  doc.DeleteChars(0, 1);
  ASSERT_EQ(w.log.size(), 3u);
  EXPECT_EQ(w.log[1].kind, "savepoint");
  EXPECT_FALSE(w.log[1].atSavePoint);
  // Away from the save point, edits send no save-point notification.
  w.log.clear();
  doc.DeleteChars(0, 1);
  EXPECT_EQ(w.log.size(), 2u);
}

TEST(Document, NoUndoCollectionGivesNoTextInNotifications) {
  RecordingWatcher w;
  Document doc;
  doc.SetUndoCollection(false);
  doc.AddWatcher(&w, nullptr);
  doc.InsertCString(0, "abc");
  doc.DeleteChars(0, 1);
  const auto m = w.Modified();
  ASSERT_EQ(m.size(), 4u);
  EXPECT_TRUE(m[0].hasText);  // before insertion: the bytes to insert
  EXPECT_FALSE(m[1].hasText); // after: no undo copy
  EXPECT_FALSE(m[3].hasText);
  // Nothing recorded, so no save-point change either.
  for (const auto &n : w.log)
    EXPECT_NE(n.kind, "savepoint");
}
