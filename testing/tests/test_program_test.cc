// What every test program carries: the log writer (what fails a test, what
// does not) and the exit status of a skipped test.
#include "log-capture.h"
#include "log-guard.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>
#include <thread>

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
    g_log ("guard-test", G_LOG_LEVEL_CRITICAL, "taken by a handler");
    EXPECT_TRUE (capture.has ("taken by a handler"));
  }

  g_message ("a message");
  g_debug ("a debug line");
}

TEST (LogGuard, RecorderSeesEverythingAndJudgesNothingItself)
{
  test_support::LogRecorder &log = test_support::LogRecorder::install ();
  log.clear ();
  g_message ("recorded");
  {
    test_support::ExpectedLog expected (G_LOG_LEVEL_WARNING, "");
    g_warning ("recorded warning");
  }
  EXPECT_NONFATAL_FAILURE (g_critical ("recorded critical"), "recorded critical");
  EXPECT_EQ (log.count (G_LOG_LEVEL_MESSAGE, "recorded"), 1);
  EXPECT_EQ (log.count (G_LOG_LEVEL_WARNING, "recorded warning"), 1);
  EXPECT_EQ (log.count (G_LOG_LEVEL_CRITICAL, "recorded critical"), 1);
}

// What a test program with one test selected tells CTest: its exit status,
// and whether it says that its test skipped itself (CTest takes the runner's
// "[  SKIPPED ]" for a skip too).
TEST (SkipStatus, OnlyASkippedTestSaysItSkipped)
{
  const struct {
    const char *filter;
    int status;
    bool skipped;
  } cases[] = {
    { "Probe.Passes", 0, false },
    { "Probe.Skips", 0, true },
    { "Probe.Fails", 1, false },
    { "FailedSetUp.Runs", 1, false },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.filter);
      std::string filter = std::string ("--gtest_filter=") + c.filter;
      const char *argv[] = { SKIP_STATUS_PROBE, filter.c_str (), nullptr };
      int wait_status = 0;
      gchar *out = nullptr;
      GError *error = nullptr;
      ASSERT_TRUE (g_spawn_sync (nullptr, const_cast<char **> (argv), nullptr, G_SPAWN_STDERR_TO_DEV_NULL,
          nullptr, nullptr, &out, nullptr, &wait_status, &error))
          << error->message;
      const std::string output = out;
      g_free (out);
      ASSERT_TRUE (WIFEXITED (wait_status));
      EXPECT_EQ (WEXITSTATUS (wait_status), c.status);
      EXPECT_EQ (output.find ("Every test that ran skipped itself.") != std::string::npos, c.skipped)
          << output;
      EXPECT_EQ (output.find ("[  SKIPPED ]") != std::string::npos, c.skipped) << output;
    }
}
