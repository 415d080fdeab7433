// Messages given arguments outside what they can describe: sizes that are
// not positive, lines far beyond the document, counts no allocation can
// hold.  Each answers a value and leaves the editor working.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "PositionCache.h"
#include "editor-host.h"
#include "gtkjarnelenums.h"

namespace {

constexpr unsigned long Unsigned(long value) {
  return static_cast<unsigned long>(value);
}

class MessageLimits : public ::testing::Test {
protected:
  HeadlessEditor ed;
  void SetUp() override { ed.SetText("abc\ndef\n"); }
};

} // namespace

TEST_F(MessageLimits, GetTextWithASizeBelowOneWritesNothing) {
  for (long size : {-1L, -2L, static_cast<long>(INT_MIN), 0L}) {
    SCOPED_TRACE(size);
    std::vector<char> buf(32, 'Q');
    // The buffer handed over starts in the middle, so that a write before
    // it shows.
    EXPECT_EQ(ed.Send(msgGetText, Unsigned(size), buf.data() + 16), 0);
    EXPECT_EQ(std::string(buf.begin(), buf.end()), std::string(32, 'Q'));
  }
  // A size of one still gets the terminating NUL.
  char one[2] = {'Q', 'Q'};
  EXPECT_EQ(ed.Send(msgGetText, 1, one), 0);
  EXPECT_EQ(one[0], '\0');
  EXPECT_EQ(one[1], 'Q');
}

TEST_F(MessageLimits, GetCurLineWithASizeBelowOneWritesNothing) {
  ed.Send(msgGotoPos, 6);
  for (long size : {0L, -1L, static_cast<long>(INT_MIN)}) {
    SCOPED_TRACE(size);
    char buf[8] = "QQQQQQQ";
    EXPECT_EQ(ed.Send(msgGetCurLine, Unsigned(size), buf), 0);
    EXPECT_STREQ(buf, "QQQQQQQ");
  }
  char buf[8] = "QQQQQQQ";
  EXPECT_EQ(ed.Send(msgGetCurLine, 3, buf), 2);
  EXPECT_STREQ(buf, "de");
}

TEST_F(MessageLimits, StepsFromTheExtremePositionsStayAtTheirEnds) {
  const struct {
    unsigned int message;
    long position;
    long answer;
  } cases[] = {
      {msgPositionBefore, INT_MIN, 0}, {msgPositionBefore, -1, 0},     {msgPositionBefore, 0, 0},
      {msgPositionBefore, 5, 4},       {msgPositionBefore, 100, 8},    {msgPositionBefore, INT_MAX, 8},
      {msgPositionAfter, INT_MIN, 0},  {msgPositionAfter, -1, 0},      {msgPositionAfter, 5, 6},
      {msgPositionAfter, 8, 8},        {msgPositionAfter, INT_MAX, 8}, {msgPositionAfter, INT_MAX - 1, 8},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.message) + " " + std::to_string(c.position));
    EXPECT_EQ(ed.Send(c.message, Unsigned(c.position)), c.answer);
  }
}

TEST_F(MessageLimits, NullStylesForMarginsAndAnnotationsChangeNothing) {
  ed.Send(GTK_JARNEL_MSG_MARGINSETTEXT, 1, "xyz");
  ed.Send(GTK_JARNEL_MSG_MARGINSETSTYLE, 1, 3L);
  ed.Send(GTK_JARNEL_MSG_ANNOTATIONSETTEXT, 1, "note");
  ed.Send(GTK_JARNEL_MSG_ANNOTATIONSETSTYLE, 1, 4L);
  ed.Send(GTK_JARNEL_MSG_MARGINSETSTYLES, 1, 0L);
  ed.Send(GTK_JARNEL_MSG_ANNOTATIONSETSTYLES, 1, 0L);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARGINGETSTYLE, 1), 3);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_ANNOTATIONGETSTYLE, 1), 4);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARGINGETTEXT, 1, 0L), 3);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_ANNOTATIONGETTEXT, 1, 0L), 4);
  // Styles given are still taken.
  const unsigned char styles[] = {5, 6, 7, 8};
  ed.Send(GTK_JARNEL_MSG_MARGINSETSTYLES, 1, reinterpret_cast<long>(styles));
  unsigned char got[4] = {};
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_MARGINGETSTYLES, 1, reinterpret_cast<long>(got)), 3);
  EXPECT_EQ(got[2], 7);
}

TEST_F(MessageLimits, GetLineOutsideTheDocumentIsEmpty) {
  const struct {
    long line;
    long length;
  } cases[] = {
      {0, 4}, {1, 4}, {2, 0}, {3, 0}, {-1, 0}, {INT_MAX, 0}, {INT_MAX - 1, 0}, {INT_MIN, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ed.Send(msgGetLine, Unsigned(c.line), 0L), c.length);
    char buf[8] = "QQQQQQQ";
    EXPECT_EQ(ed.Send(msgGetLine, Unsigned(c.line), buf), c.length);
    if (c.length == 0) {
      EXPECT_STREQ(buf, "QQQQQQQ");
    }
  }
}

TEST_F(MessageLimits, NegativeStyledTextCountInsertsNothing) {
  for (long count : {-1L, -2L, -5L, static_cast<long>(INT_MIN)}) {
    SCOPED_TRACE(count);
    ed.Send(msgAddStyledText, Unsigned(count), "a\1b\2");
    EXPECT_EQ(ed.Text(), "abc\ndef\n");
  }
  // Five bytes still make two cells.
  ed.Send(msgGotoPos, 0);
  ed.Send(msgAddStyledText, 5, "a\1b\2c");
  EXPECT_EQ(ed.Text(), "ababc\ndef\n");
  EXPECT_EQ(ed.Send(msgGetStyleAt, 1), 2);
}

TEST_F(MessageLimits, RectangularVirtualSpaceBeyondAnyColumnIsRefused) {
  ed.Send(GTK_JARNEL_MSG_SETRECTANGULARSELECTIONANCHOR, 3);
  ed.Send(GTK_JARNEL_MSG_SETRECTANGULARSELECTIONCARET, 7);
  ed.Send(GTK_JARNEL_MSG_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, 4);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETRECTANGULARSELECTIONCARETVIRTUALSPACE), 4);
  for (long space : {800000L, 100000000L, static_cast<long>(INT_MAX), -1L, static_cast<long>(INT_MIN)}) {
    SCOPED_TRACE(space);
    ed.Send(GTK_JARNEL_MSG_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, Unsigned(space));
    ed.Send(GTK_JARNEL_MSG_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, Unsigned(space));
    EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETRECTANGULARSELECTIONCARETVIRTUALSPACE), 4);
    EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE), 0);
  }
  ed.Send(GTK_JARNEL_MSG_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, 799999);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE), 799999);
}

TEST_F(MessageLimits, WrapCountOfLinesOutsideTheDocument) {
  ed.Send(GTK_JARNEL_MSG_SETWRAPMODE, JARNEL_WRAP_WORD);
  for (long line : {-1L, 3L, 1000L, static_cast<long>(INT_MAX), static_cast<long>(INT_MIN)}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_WRAPCOUNT, Unsigned(line)), 1);
  }
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_WRAPCOUNT, 0), 1);
}

TEST_F(MessageLimits, FoldParentOfLinesFarOutsideTheDocument) {
  // The parent is found without walking the lines between: such a walk
  // from the largest line numbers takes seconds.
  ed.Send(GTK_JARNEL_MSG_SETFOLDLEVEL, 0, GTK_JARNEL_FOLD_LEVEL_BASE | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG);
  ed.Send(GTK_JARNEL_MSG_SETFOLDLEVEL, 1, GTK_JARNEL_FOLD_LEVEL_BASE + 1);
  const struct {
    long line;
    long parent;
  } cases[] = {
      {0, -1}, {1, 0}, {2, -1}, {-1, -1}, {INT_MIN, -1}, {INT_MIN + 1, -1}, {INT_MAX, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDPARENT, Unsigned(c.line)), c.parent);
  }
  // A header below base level is the parent of lines after the document
  // too, as it is of any base-level line.
  ed.Send(GTK_JARNEL_MSG_SETFOLDLEVEL, 0, (GTK_JARNEL_FOLD_LEVEL_BASE - 1) | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDPARENT, 2), 0);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETFOLDPARENT, INT_MAX), 0);
}

// The address sanitizer ends the process on an allocation that cannot be
// had instead of throwing, so this runs in the plain builds only.
#ifndef __SANITIZE_ADDRESS__
TEST(PositionCacheSize, ACacheThatCannotBeAllocatedKeepsTheOldOne) {
  PositionCache cache;
  cache.SetSize(16);
  EXPECT_EQ(cache.GetSize(), 16u);
  // More entries than any allocation can hold.
  EXPECT_THROW(cache.SetSize(static_cast<size_t>(-1) / 2), std::bad_alloc);
  EXPECT_EQ(cache.GetSize(), 16u);
  cache.SetSize(32);
  EXPECT_EQ(cache.GetSize(), 32u);
}
#endif
