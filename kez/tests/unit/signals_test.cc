/* The debugger's signal numbers and the printf-format splitter.  */
#include "test-support.h"
#include "utils.h"
#include "ui-file.h"

#include "common/format.h"
#include "common/signals.h"
#include "filesystem-kind.h"

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class SignalsFormatTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
  }
};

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
  EXPECT_STREQ (signal_name (200), "?");
  EXPECT_STREQ (signal_description (200), "Unknown signal");
  EXPECT_STREQ (signal_name (-1), "?");
}

TEST_F (SignalsFormatTest, ByName)
{
  EXPECT_EQ (signal_by_name ("SIGSEGV"), 11);
  EXPECT_EQ (signal_by_name ("sigsegv"), KEZ_SIGNAL_UNKNOWN);
  EXPECT_EQ (signal_by_name ("SIG34"), 46);
  EXPECT_EQ (signal_by_name ("SIG32"), 77);
  EXPECT_EQ (signal_by_name ("0"), KEZ_SIGNAL_UNKNOWN);
  EXPECT_EQ (signal_by_name ("EXC_BREAKPOINT"), 150);
  /* Every named row is found by its name.  */
  for (int sig = 1; sig <= KEZ_EXC_BREAKPOINT; sig++)
    {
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
      EXPECT_EQ (signal_from_host (c.host), c.kez) << c.host;
      EXPECT_TRUE (signal_has_host_equivalent (c.kez)) << c.kez;
      EXPECT_EQ (signal_to_host_checked (c.kez), c.host) << c.kez;
    }
  /* SIGSTKFLT has no debugger equivalent; 65 is no signal.  */
  EXPECT_EQ (signal_from_host (16), KEZ_SIGNAL_UNKNOWN);
  EXPECT_EQ (signal_from_host (65), KEZ_SIGNAL_UNKNOWN);
  EXPECT_EQ (signal_to_host_checked (KEZ_SIGNAL_POLL), SIGIO);
}

TEST_F (SignalsFormatTest, NoHostEquivalentWarns)
{
  for (int sig : { (int) KEZ_SIGNAL_EMT, (int) KEZ_SIGNAL_LOST,
		   (int) KEZ_SIGNAL_REALTIME_65, (int) KEZ_EXC_BREAKPOINT })
    {
      EXPECT_FALSE (signal_has_host_equivalent (sig));
      EXPECT_EQ (signal_to_host_checked (sig), 0);
      std::string err = test_stderr_take ();
      EXPECT_NE (err.find (std::string ("Signal ") + signal_name (sig)
			   + " does not exist on this system."),
		 std::string::npos)
	<< err;
    }
}

TEST_F (SignalsFormatTest, SymbolOfOutOfRangeIsInternalError)
{
  EXPECT_DEATH (
    {
      stderr_stream = stderr_stream_create ();
      stdout_stream = stderr_stream;
      kez_signal_to_symbol_string (152);
    },
    "\\(int\\) sig >= KEZ_SIGNAL_FIRST");
}

/* The printf-format splitter.  */

struct piece
{
  std::string text;
  int argclass;
  bool
  operator== (const piece &o) const
  {
    return text == o.text && argclass == o.argclass;
  }
};

std::ostream &
operator<< (std::ostream &os, const piece &p)
{
  return os << "{\"" << p.text << "\", " << p.argclass << "}";
}

std::vector<piece>
parse (const char *format, std::string *rest = nullptr)
{
  const char *cursor = format;
  struct format_piece *pieces = printf_format_parse (&cursor);
  std::vector<piece> result;
  for (int i = 0; pieces[i].string != nullptr; i++)
    result.push_back ({ pieces[i].string, pieces[i].argclass });
  owned_pointer_free (pieces);
  if (rest != nullptr)
    *rest = cursor;
  return result;
}

TEST_F (SignalsFormatTest, FormatPieces)
{
  struct format_case
  {
    const char *format;
    std::vector<piece> pieces;
  };
  static const format_case cases[] = {
    { "%5.2f word %ls 100%%",
      { { "", 0 },
	{ "%5.2f", double_arg },
	{ " word ", 0 },
	{ "%s", wide_string_arg },
	{ " 100%%", 0 } } },
    { "plain", { { "plain", 0 } } },
    { "%hx%Hd",
      { { "", 0 },
	{ "%hx", int_arg },
	{ "", 0 },
	{ "%Hd", int_arg },
	{ "", 0 } } },
    { "%ld %lld %u",
      { { "", 0 },
	{ "%ld", long_arg },
	{ " ", 0 },
	{ "%lld", long_long_arg },
	{ " ", 0 },
	{ "%u", int_arg },
	{ "", 0 } } },
    { "%-10lc|", { { "", 0 }, { "%-10s", wide_char_arg }, { "|", 0 } } },
    { "%p%s%c",
      { { "", 0 },
	{ "%p", ptr_arg },
	{ "", 0 },
	{ "%s", string_arg },
	{ "", 0 },
	{ "%c", int_arg },
	{ "", 0 } } },
    { "%Lg %Hf %Df %DDe",
      { { "", 0 },
	{ "%Lg", long_double_arg },
	{ " ", 0 },
	{ "%Hf", decfloat_arg },
	{ " ", 0 },
	{ "%Df", decfloat_arg },
	{ " ", 0 },
	{ "%DDe", decfloat_arg },
	{ "", 0 } } },
    { "tab\\there\\n", { { "tab\there\n", 0 } } },
    { "q\\\"uote", { { "q\"uote", 0 } } },
  };
  for (const auto &c : cases)
    EXPECT_EQ (parse (c.format), c.pieces) << c.format;
}

TEST_F (SignalsFormatTest, FormatStopsAtClosingQuote)
{
  std::string rest;
  EXPECT_EQ (parse ("a%d\", x", &rest),
	     (std::vector<piece>{ { "a", 0 }, { "%d", int_arg }, { "", 0 } }));
  EXPECT_EQ (rest, "\", x");
}

TEST_F (SignalsFormatTest, FormatErrors)
{
  struct error_case
  {
    const char *format, *message;
  };
  static const error_case cases[] = {
    { "%lp", "Inappropriate modifiers to format specifier 'p' in printf" },
    { "%+s", "Inappropriate modifiers to format specifier 's' in printf" },
    { "%#u", "Inappropriate modifiers to format specifier 'u' in printf" },
    { "%lf", "Inappropriate modifiers to format specifier 'f' in printf" },
    { "%.3c", "Inappropriate modifiers to format specifier 'c' in printf" },
    { "%Ld", "Inappropriate modifiers to format specifier 'd' in printf" },
    { "%Hp", "Inappropriate modifiers to format specifier 'p' in printf" },
    { "%*d", "`*' not supported for precision or width in printf" },
    { "%n", "Format specifier `n' not supported in printf" },
    { "abc%", "Incomplete format specifier at end of format string" },
    { "%y", "Unrecognized format specifier 'y' in printf" },
    { "\\q", "Unrecognized escape character \\q in format string." },
  };
  for (const auto &c : cases)
    {
      std::string message;
      struct exception_record rec
	= test_run_caught ([&] () { parse (c.format); }, &message);
      EXPECT_EQ (rec.reason, EXC_REASON_ERROR) << c.format;
      EXPECT_EQ (message, c.message) << c.format;
    }
}

/* File-system kinds and descriptor bookkeeping.  */

TEST_F (SignalsFormatTest, PathBasename)
{
  EXPECT_STREQ (target_path_basename ("dos-based", "c:\\dir\\lib.dll"),
		"lib.dll");
  EXPECT_STREQ (target_path_basename ("dos-based", "c:lib.dll"), "lib.dll");
  EXPECT_STREQ (target_path_basename ("unix", "c:\\dir\\lib.dll"),
		"c:\\dir\\lib.dll");
  EXPECT_STREQ (target_path_basename ("unix", "/usr/lib/libc.so"), "libc.so");
}

TEST_F (SignalsFormatTest, InheritableDescriptors)
{
  unsigned before = fd_no_cloexec_count ();
  fd_no_cloexec_add (1000);
  fd_no_cloexec_add (1001);
  EXPECT_EQ (fd_no_cloexec_count (), before + 2);
  unmark_fd_no_cloexec (1000);
  EXPECT_EQ (fd_no_cloexec_count (), before + 1);
  EXPECT_DEATH (
    {
      stderr_stream = stderr_stream_create ();
      stdout_stream = stderr_stream;
      unmark_fd_no_cloexec (1000);
    },
    "unmark_fd_no_cloexec: fd not found in open_fds");
  unmark_fd_no_cloexec (1001);
}

TEST_F (SignalsFormatTest, CloexecWrappers)
{
  FILE *f = fopen_cloexec ("/dev/null", "r");
  ASSERT_NE (f, nullptr);
  EXPECT_NE (fcntl (fileno (f), F_GETFD) & FD_CLOEXEC, 0);
  fclose (f);
  int fds[2];
  ASSERT_EQ (kez_pipe_cloexec (fds), 0);
  EXPECT_NE (fcntl (fds[0], F_GETFD) & FD_CLOEXEC, 0);
  close (fds[0]);
  close (fds[1]);
  int s = socket_cloexec (AF_INET, SOCK_STREAM, 0);
  ASSERT_GE (s, 0);
  EXPECT_NE (fcntl (s, F_GETFD) & FD_CLOEXEC, 0);
  close (s);
}

}
