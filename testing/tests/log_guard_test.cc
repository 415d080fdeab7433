// The tests' log writer: what fails a test, what does not.
#include "log-capture.h"
#include "log-guard.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

// Checks the log writer by provoking messages inside gtest's failure-expecting macros, which pass
// only if the statement raises one non-fatal failure containing the given text. A message outside
// such a macro must therefore leave the test unharmed, and that is how the tolerated cases are
// proved.
TEST (LogGuard, UnexpectedCriticalsAndWarningsFailTheTest)
{
  EXPECT_NONFATAL_FAILURE (g_critical ("the first %s", "critical"), "unexpected critical from");
  EXPECT_NONFATAL_FAILURE (g_warning ("a warning"), "a warning");
  // From another thread as well.
  EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS (
      std::thread ([] { g_critical ("from a worker"); }).join (), "from a worker");
}

TEST (LogGuard, ExpectedMessagesPass)
{
  {
    test_support::ExpectedLog expected (G_LOG_LEVEL_CRITICAL, "provoked");
    g_critical ("provoked on purpose");
    EXPECT_EQ (expected.seen (), 1);
    // Only the level and text it names.
    EXPECT_NONFATAL_FAILURE (g_warning ("provoked on purpose"), "provoked");
    EXPECT_NONFATAL_FAILURE (g_critical ("something else"), "something else");
  }
  // Gone with its holder.
  EXPECT_NONFATAL_FAILURE (g_critical ("provoked again"), "provoked again");

  {
    LogCapture capture ("guard-test");
    // A critical outside any macro: the test passes only if the capture keeps it from counting as
    // a failure.
    g_log ("guard-test", G_LOG_LEVEL_CRITICAL, "taken by a handler");
    EXPECT_TRUE (capture.has ("taken by a handler"));
  }

  // Neither level may fail a test, even with no expectation in place.
  g_message ("a message");
  g_debug ("a debug line");
}

TEST (LogGuard, RecorderSeesEverythingAndJudgesNothingItself)
{
  test_support::LogRecorder &log = test_support::LogRecorder::install ();
  // Drops earlier records, so that the counts below cover this test alone.
  log.clear ();
  g_message ("recorded");
  {
    test_support::ExpectedLog expected (G_LOG_LEVEL_WARNING, "");
    g_warning ("recorded warning");
  }
  EXPECT_NONFATAL_FAILURE (g_critical ("recorded critical"), "recorded critical");
  // The text "recorded" also occurs in the other two messages; the level keeps the count at 1.
  EXPECT_EQ (log.count (G_LOG_LEVEL_MESSAGE, "recorded"), 1);
  EXPECT_EQ (log.count (G_LOG_LEVEL_WARNING, "recorded warning"), 1);
  EXPECT_EQ (log.count (G_LOG_LEVEL_CRITICAL, "recorded critical"), 1);
}
