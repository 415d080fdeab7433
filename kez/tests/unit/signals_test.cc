/* The debugger's signal numbers: their table, names, the host's numbers
   and the errors of numbers out of range.  */
#include "signals-format-fixture.h"
#include "ui-file.h"
#include "common/signals.h"

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{

// The rows sit at the edges of the table's blocks, because real-time numbers are not contiguous:
// 33 to 63 are rows 45 to 75, 32 is row 77, and 64 to 127 are rows 78 to 141.
TEST_F (SignalsFormatTest, TableRows)
{
  struct row_case
  {
    int sig;
    const char *symbol, *name, *description;
  };
  static const row_case cases[] = {
    { 0, "KEZ_SIGNAL_0", "0", "Signal 0" },
    { 2, "KEZ_SIGNAL_INT", "SIGINT", "Interrupt" },
    { 11, "KEZ_SIGNAL_SEGV", "SIGSEGV", "Segmentation fault" },
    { 44, "KEZ_SIGNAL_PRIO", "SIGPRIO", "SIGPRIO" },
    { 45, "KEZ_SIGNAL_REALTIME_33", "SIG33", "Real-time event 33" },
    { 75, "KEZ_SIGNAL_REALTIME_63", "SIG63", "Real-time event 63" },
    { 76, "KEZ_SIGNAL_CANCEL", "SIGCANCEL", "LWP internal signal" },
    { 77, "KEZ_SIGNAL_REALTIME_32", "SIG32", "Real-time event 32" },
    { 78, "KEZ_SIGNAL_REALTIME_64", "SIG64", "Real-time event 64" },
    { 141, "KEZ_SIGNAL_REALTIME_127", "SIG127", "Real-time event 127" },
    { 142, "KEZ_SIGNAL_INFO", "SIGINFO", "Information request" },
    { 143, "KEZ_SIGNAL_UNKNOWN", "?", "Unknown signal" },
    { 144, "KEZ_SIGNAL_DEFAULT", "?",
      "Internal error: printing KEZ_SIGNAL_DEFAULT" },
    { 145, "KEZ_EXC_BAD_ACCESS", "EXC_BAD_ACCESS", "Could not access memory" },
    { 150, "KEZ_EXC_BREAKPOINT", "EXC_BREAKPOINT", "Breakpoint" },
    { 151, "KEZ_SIGNAL_LAST", "?", "KEZ_SIGNAL_LAST" },
  };
  for (const auto &c : cases)
    {
      EXPECT_STREQ (kez_signal_to_symbol_string (c.sig), c.symbol) << c.sig;
      EXPECT_STREQ (signal_name (c.sig), c.name) << c.sig;
      EXPECT_STREQ (signal_description (c.sig), c.description) << c.sig;
    }
  // Names and descriptions of numbers outside the table fall back to the unknown texts, while the
  // symbol look-up treats such a number as an internal error.
  EXPECT_STREQ (signal_name (200), "?");
  EXPECT_STREQ (signal_description (200), "Unknown signal");
  EXPECT_STREQ (signal_name (-1), "?");
}

TEST_F (SignalsFormatTest, ByName)
{
  EXPECT_EQ (signal_by_name ("SIGSEGV"), 11);
  // The look-up is case-sensitive.
  EXPECT_EQ (signal_by_name ("sigsegv"), KEZ_SIGNAL_UNKNOWN);
  // Real-time signal 34 is row 45 + 34 - 33 = 46.
  EXPECT_EQ (signal_by_name ("SIG34"), 46);
  EXPECT_EQ (signal_by_name ("SIG32"), 77);
  // Row 0 is named "0" but cannot be found by it, which is why the loop below starts at 1.
  EXPECT_EQ (signal_by_name ("0"), KEZ_SIGNAL_UNKNOWN);
  EXPECT_EQ (signal_by_name ("EXC_BREAKPOINT"), 150);
  /* Every named row is found by its name.  */
  for (int sig = 1; sig <= KEZ_EXC_BREAKPOINT; sig++)
    {
      // Rows 143 and 144 share the name "?", so a look-up by it could not lead back to each.
      if (strcmp (signal_name (sig), "?") != 0)
	{
	  EXPECT_EQ (signal_by_name (signal_name (sig)), sig) << sig;
	}
    }
}

/* The host here numbers its signals as Linux does.  */
TEST_F (SignalsFormatTest, HostMapping)
{
  struct host_case
  {
    int host, kez;
  };
  // SIGRTMIN is evaluated at run time, since the C library may reserve the first real-time
  // signals. If it is 34, the last row expects 46, the same as the row for 34.
  static const host_case cases[] = {
    { 0, KEZ_SIGNAL_0 },
    { SIGHUP, KEZ_SIGNAL_HUP },
    { SIGINT, KEZ_SIGNAL_INT },
    { SIGABRT, KEZ_SIGNAL_ABRT },
    { SIGSEGV, KEZ_SIGNAL_SEGV },
    { SIGUSR1, KEZ_SIGNAL_USR1 },
    { SIGCHLD, KEZ_SIGNAL_CHLD },
    { SIGIO, KEZ_SIGNAL_IO },
    { SIGSYS, KEZ_SIGNAL_SYS },
    { 32, KEZ_SIGNAL_REALTIME_32 },
    { 33, KEZ_SIGNAL_REALTIME_33 },
    { 34, KEZ_SIGNAL_REALTIME_34 },
    { 63, KEZ_SIGNAL_REALTIME_63 },
    { 64, KEZ_SIGNAL_REALTIME_64 },
    { SIGRTMIN, 45 + SIGRTMIN - 33 },
  };
  for (const auto &c : cases)
    {
      // Each pair is checked in both directions, so the rows must be one to one.
      EXPECT_EQ (signal_from_host (c.host), c.kez) << c.host;
      EXPECT_TRUE (signal_has_host_equivalent (c.kez)) << c.kez;
      EXPECT_EQ (signal_to_host_checked (c.kez), c.host) << c.kez;
    }
  /* SIGSTKFLT has no debugger equivalent; 65 is no signal.  */
  EXPECT_EQ (signal_from_host (16), KEZ_SIGNAL_UNKNOWN);
  EXPECT_EQ (signal_from_host (65), KEZ_SIGNAL_UNKNOWN);
  // Linux gives SIGPOLL and SIGIO the same number. Both debugger signals map to it, but the way
  // back yields KEZ_SIGNAL_IO, so this pair cannot stand in the table above.
  EXPECT_EQ (signal_to_host_checked (KEZ_SIGNAL_POLL), SIGIO);
}

TEST_F (SignalsFormatTest, NoHostEquivalentWarns)
{
  for (int sig : { (int) KEZ_SIGNAL_EMT, (int) KEZ_SIGNAL_LOST,
		   (int) KEZ_SIGNAL_REALTIME_65, (int) KEZ_EXC_BREAKPOINT })
    {
      EXPECT_FALSE (signal_has_host_equivalent (sig));
      EXPECT_EQ (signal_to_host_checked (sig), 0);
      // Taking the output in each round keeps one signal's warning from satisfying the check of
      // the next.
      std::string err = test_stderr_take ();
      EXPECT_NE (err.find (std::string ("Signal ") + signal_name (sig)
			   + " does not exist on this system."),
		 std::string::npos)
	<< err;
    }
}

TEST_F (SignalsFormatTest, SymbolOfOutOfRangeIsInternalError)
{
  // The statement runs in a child process, so replacing the streams does not touch this one. The
  // pattern is matched against the child's standard error; 152 is one past KEZ_SIGNAL_LAST.
  EXPECT_DEATH (
    {
      stderr_stream = stderr_stream_create ();
      stdout_stream = stderr_stream;
      kez_signal_to_symbol_string (152);
    },
    "\\(int\\) sig >= KEZ_SIGNAL_FIRST");
}

} // namespace
