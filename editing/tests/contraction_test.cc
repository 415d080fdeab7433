// The map between document lines and display lines.
#include <gtest/gtest.h>

#include <vector>

#include "ContractionState.h"

namespace {

// Display line of every document line, then document line of every display
// line.
std::vector<int> DisplayMap(const ContractionState &cs) {
  // Goes over all document lines, hidden ones included. A hidden line gives the display line of
  // the next visible one, so values can repeat.
  std::vector<int> v;
  for (int line = 0; line < cs.LinesInDoc(); line++)
    v.push_back(cs.DisplayFromDoc(line));
  return v;
}

// Goes over display lines only, so hidden lines are missing and a line three rows high appears
// three times.
std::vector<int> DocMap(const ContractionState &cs) {
  std::vector<int> v;
  for (int line = 0; line < cs.LinesDisplayed(); line++)
    v.push_back(cs.DocFromDisplay(line));
  return v;
}

TEST(Contraction, FreshStateIsIdentity) {
  ContractionState cs;
  EXPECT_EQ(cs.LinesInDoc(), 1);
  EXPECT_EQ(cs.LinesDisplayed(), 1);
  // Adds to the one line that a new state already has, which makes five.
  cs.InsertLines(0, 4);
  EXPECT_EQ(cs.LinesInDoc(), 5);
  EXPECT_EQ(cs.DisplayFromDoc(3), 3);
  EXPECT_EQ(cs.DocFromDisplay(3), 3);
  EXPECT_TRUE(cs.GetVisible(2));
  EXPECT_TRUE(cs.GetExpanded(2));
  EXPECT_EQ(cs.GetHeight(2), 1);
  EXPECT_EQ(cs.ContractedNext(0), -1);
  EXPECT_FALSE(cs.HiddenLines());
  // The setters answer whether anything changed, so asking for what is already so gives false.
  EXPECT_FALSE(cs.SetVisible(0, 2, true));
  EXPECT_FALSE(cs.SetExpanded(1, true));
  EXPECT_FALSE(cs.SetHeight(1, 1));
}

TEST(Contraction, MapsTable) {
  struct Case {
    const char *name;
    void (*setup)(ContractionState &);
    int linesDisplayed;
    std::vector<int> displayFromDoc;
    std::vector<int> docFromDisplay;
  } cases[] = {
      {"hidden 2-4",
       [](ContractionState &cs) { cs.SetVisible(2, 4, false); },
       7,
       {0, 1, 2, 2, 2, 2, 3, 4, 5, 6},
       {0, 1, 5, 6, 7, 8, 9}},
      {"wrapped line 0",
       [](ContractionState &cs) { cs.SetHeight(0, 3); },
       12,
       {0, 3, 4, 5, 6, 7, 8, 9, 10, 11},
       {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"hidden wrapped line",
       [](ContractionState &cs) {
         cs.SetHeight(1, 2);
         // Hiding the line removes both of its rows: 11 - 2 = 9.
         cs.SetVisible(1, 1, false);
       },
       9,
       {0, 1, 1, 2, 3, 4, 5, 6, 7, 8},
       {0, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"shown again",
       [](ContractionState &cs) {
         cs.SetVisible(3, 5, false);
         cs.SetVisible(3, 5, true);
       },
       10,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"delete a wrapped line",
       [](ContractionState &cs) {
         cs.SetHeight(2, 4);
         // All four rows of the line go with it: 13 - 4 = 9.
         cs.DeleteLine(2);
       },
       9,
       {0, 1, 2, 3, 4, 5, 6, 7, 8},
       {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"insert inside hidden range",
       [](ContractionState &cs) {
         cs.SetVisible(2, 4, false);
         cs.InsertLine(3);
       },
       8,
       {0, 1, 2, 2, 3, 3, 3, 4, 5, 6, 7},
       {0, 1, 3, 6, 7, 8, 9, 10}},
      {"show all",
       [](ContractionState &cs) {
         cs.SetVisible(2, 4, false);
         cs.SetHeight(7, 3);
         cs.ShowAll();
       },
       10,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"reversed range changes nothing",
       [](ContractionState &cs) { EXPECT_FALSE(cs.SetVisible(5, 4, false)); },
       10,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case &c : cases) {
    ContractionState cs;
    cs.InsertLines(0, 9);
    c.setup(cs);
    EXPECT_EQ(cs.LinesDisplayed(), c.linesDisplayed) << c.name;
    EXPECT_EQ(DisplayMap(cs), c.displayFromDoc) << c.name;
    EXPECT_EQ(DocMap(cs), c.docFromDisplay) << c.name;
  }
}

TEST(Contraction, InsertedLineIsVisibleExpandedAndOneHigh) {
  ContractionState cs;
  cs.InsertLines(0, 9);
  cs.SetVisible(2, 4, false);
  cs.SetExpanded(1, false);
  cs.InsertLine(3);
  EXPECT_TRUE(cs.GetVisible(3));
  EXPECT_TRUE(cs.GetExpanded(3));
  EXPECT_EQ(cs.GetHeight(3), 1);
  EXPECT_TRUE(cs.HiddenLines());
  EXPECT_EQ(cs.LinesInDoc(), 11);
}

TEST(Contraction, ExpansionAndContractedNext) {
  ContractionState cs;
  cs.InsertLines(0, 9);
  EXPECT_TRUE(cs.SetExpanded(4, false));
  EXPECT_FALSE(cs.SetExpanded(4, false));
  EXPECT_FALSE(cs.GetExpanded(4));
  EXPECT_EQ(cs.ContractedNext(0), 4);
  // The search includes the line it starts from; -1 means that no contracted line follows.
  EXPECT_EQ(cs.ContractedNext(4), 4);
  EXPECT_EQ(cs.ContractedNext(5), -1);
  EXPECT_TRUE(cs.SetExpanded(4, true));
  EXPECT_EQ(cs.ContractedNext(0), -1);
  EXPECT_FALSE(cs.SetHeight(20, 3)); // beyond the document
  EXPECT_TRUE(cs.SetHeight(2, 2));
  EXPECT_FALSE(cs.SetHeight(2, 2));
  cs.Clear();
  EXPECT_EQ(cs.LinesInDoc(), 1);
}

} // namespace
