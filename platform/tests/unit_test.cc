// Parts of the layer that need no debugged process: command-line splitting,
// run-time binding of entry points, privileges, handles and console control.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "command_line.h"
#include "kez_platform/windows.h"

using kez_platform::split_command_line;

struct SplitCase {
  const char *line;
  std::vector<std::string> args;
};

static void PrintTo(const SplitCase &c, std::ostream *os) {
  *os << '"' << c.line << '"';
}

class CommandLineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, FollowsTheRuntimeRules) {
  EXPECT_EQ(split_command_line(GetParam().line), GetParam().args);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineSplit,
    ::testing::Values(SplitCase{"prog", {"prog"}}, SplitCase{"prog a b", {"prog", "a", "b"}},
                      SplitCase{"prog   a\t\tb  ", {"prog", "a", "b"}},
                      SplitCase{"\"C:\\dir with space\\p.exe\" x", {"C:\\dir with space\\p.exe", "x"}},
                      SplitCase{"prog \"a b\" c", {"prog", "a b", "c"}}, SplitCase{"prog a\"b c\"d", {"prog", "ab cd"}},
                      SplitCase{"prog \\\"a", {"prog", "\"a"}}, SplitCase{"prog \\\\\"a b\"", {"prog", "\\a b"}},
                      SplitCase{"prog \\\\\\\"a", {"prog", "\\\"a"}}, SplitCase{"prog a\\\\b", {"prog", "a\\\\b"}},
                      SplitCase{"prog \"a\"\"b\"", {"prog", "a\"b"}}, SplitCase{"prog \"\"", {"prog", ""}},
                      SplitCase{"prog \"unclosed arg", {"prog", "unclosed arg"}},
                      // The program name takes no backslash escapes.
                      SplitCase{"pro\\\"g x", {"pro\\\"g", "x"}},
                      // A line beginning with a blank has an empty program name.
                      SplitCase{" a b", {"", "a", "b"}}, SplitCase{"", {""}}));

TEST(EntryPoints, SystemLibrariesAnswerFromTheTable) {
  HMODULE k = LoadLibraryA("KERNEL32.DLL");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(GetProcAddress(k, "DebugBreakProcess"),
            reinterpret_cast<FARPROC>(reinterpret_cast<void *>(DebugBreakProcess)));
  EXPECT_EQ(GetProcAddress(k, "NoSuchEntry"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  HMODULE ps = LoadLibraryA("psapi.dll");
  ASSERT_NE(ps, nullptr);
  EXPECT_NE(GetProcAddress(ps, "EnumProcessModules"), nullptr);
  EXPECT_NE(GetProcAddress(LoadLibraryA("advapi32.dll"), "OpenProcessToken"), nullptr);
  EXPECT_TRUE(FreeLibrary(k));
}

TEST(EntryPoints, TestHookMakesEntriesAndLibrariesMissing) {
  HMODULE k = LoadLibraryA("kernel32.dll");
  platform_set_entry_point_missing("kernel32.dll", "DebugActiveProcessStop", TRUE);
  EXPECT_EQ(GetProcAddress(k, "DebugActiveProcessStop"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_NE(GetProcAddress(k, "DebugSetProcessKillOnExit"), nullptr);
  platform_set_entry_point_missing("kernel32.dll", "DebugActiveProcessStop", FALSE);
  EXPECT_NE(GetProcAddress(k, "DebugActiveProcessStop"), nullptr);

  platform_set_entry_point_missing("psapi.dll", nullptr, TRUE);
  EXPECT_EQ(LoadLibraryA("psapi.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  platform_set_entry_point_missing("psapi.dll", nullptr, FALSE);
  EXPECT_NE(LoadLibraryA("psapi.dll"), nullptr);
}

TEST(EntryPoints, OtherLibrariesGoToTheDynamicLoader) {
  HMODULE m = LoadLibraryA("libc.so.6");
  ASSERT_NE(m, nullptr);
  EXPECT_NE(GetProcAddress(m, "strlen"), nullptr);
  EXPECT_TRUE(FreeLibrary(m));
  EXPECT_EQ(LoadLibraryA("/nonexistent/libnothing.so"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(Privileges, DebugPrivilegeCanBeEnabled) {
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_ADJUST_PRIVILEGES, &token));
  TOKEN_PRIVILEGES tp{};
  tp.PrivilegeCount = 1;
  ASSERT_TRUE(LookupPrivilegeValueA(nullptr, SE_DEBUG_NAME, &tp.Privileges[0].Luid));
  tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  EXPECT_TRUE(AdjustTokenPrivileges(token, FALSE, &tp, sizeof tp, nullptr, nullptr));
  EXPECT_TRUE(CloseHandle(token));
  LUID other;
  EXPECT_FALSE(LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &other));
  EXPECT_EQ(GetLastError(), ERROR_NO_SUCH_PRIVILEGE);
}

TEST(Handles, FileHandlesCloseTheirDescriptor) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  HANDLE h = platform_handle_from_fd(fds[0]);
  EXPECT_EQ(platform_fd_from_handle(h), fds[0]);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(fcntl(fds[0], F_GETFD), -1);
  EXPECT_FALSE(CloseHandle(nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  close(fds[1]);
}

namespace {
std::atomic<int> ctrl_calls{0};
std::atomic<int> previous_calls{0};
BOOL count_ctrl(DWORD event) {
  if (event == CTRL_C_EVENT)
    ++ctrl_calls;
  return TRUE;
}
BOOL decline_ctrl(DWORD) {
  return FALSE;
}
void previous_handler(int) {
  ++previous_calls;
}
} // namespace

TEST(ConsoleCtrl, HandlersRunOnInterruptAndGiveTheSignalBack) {
  struct sigaction old, mine;
  std::memset(&mine, 0, sizeof mine);
  mine.sa_handler = previous_handler;
  sigaction(SIGINT, &mine, &old);
  ASSERT_TRUE(SetConsoleCtrlHandler(count_ctrl, TRUE));
  raise(SIGINT);
  EXPECT_EQ(ctrl_calls.load(), 1);
  EXPECT_EQ(previous_calls.load(), 0);
  // A handler that declines passes the event to the one before it.
  ASSERT_TRUE(SetConsoleCtrlHandler(decline_ctrl, TRUE));
  raise(SIGINT);
  EXPECT_EQ(ctrl_calls.load(), 2);
  ASSERT_TRUE(SetConsoleCtrlHandler(decline_ctrl, FALSE));
  ASSERT_TRUE(SetConsoleCtrlHandler(count_ctrl, FALSE));
  EXPECT_FALSE(SetConsoleCtrlHandler(count_ctrl, FALSE));
  // Removed: the earlier disposition is back.
  raise(SIGINT);
  EXPECT_EQ(ctrl_calls.load(), 2);
  EXPECT_EQ(previous_calls.load(), 1);
  sigaction(SIGINT, &old, nullptr);
}

namespace {
std::atomic<int> siginfo_calls{0};
void previous_siginfo_handler(int, siginfo_t *info, void *) {
  if (info != nullptr && info->si_signo == SIGINT)
    ++siginfo_calls;
}

struct Disposition {
  const char *what;
  int flags;
  bool block_quit; // SIGQUIT blocked while it runs, beside SIGINT
  bool with_info;
};

class ConsoleCtrlDisposition : public ::testing::TestWithParam<Disposition> {};

void expect_disposition(const struct sigaction &want) {
  constexpr int restorer = 0x04000000;
  struct sigaction now;
  ASSERT_EQ(sigaction(SIGINT, nullptr, &now), 0);
  EXPECT_EQ(now.sa_flags & ~restorer, want.sa_flags & ~restorer);
  if (want.sa_flags & SA_SIGINFO)
    EXPECT_EQ(now.sa_sigaction, want.sa_sigaction);
  else
    EXPECT_EQ(now.sa_handler, want.sa_handler);
  for (int sig : {SIGINT, SIGQUIT, SIGTERM})
    EXPECT_EQ(sigismember(&now.sa_mask, sig), sigismember(&want.sa_mask, sig)) << sig;
}
} // namespace

// After the last handler goes, every SIGINT reaches the disposition the
// process had before, and no handler; adding one again takes the next.
// Settled, the process's disposition is that one itself, whether the layer
// stood in for it meanwhile (SA_RESTART alone, SIGINT blocked) or not.
TEST_P(ConsoleCtrlDisposition, InterruptsReachTheOneBeforeUntilAHandlerComesBack) {
  const Disposition &d = GetParam();
  struct sigaction before, old;
  std::memset(&before, 0, sizeof before);
  before.sa_flags = d.flags | (d.with_info ? SA_SIGINFO : 0);
  if (d.with_info)
    before.sa_sigaction = previous_siginfo_handler;
  else
    before.sa_handler = previous_handler;
  sigemptyset(&before.sa_mask);
  sigaddset(&before.sa_mask, SIGINT);
  if (d.block_quit)
    sigaddset(&before.sa_mask, SIGQUIT);
  ASSERT_EQ(sigaction(SIGINT, &before, &old), 0);
  ctrl_calls = 0;
  previous_calls = 0;
  siginfo_calls = 0;
  auto reached_before = [&] { return d.with_info ? siginfo_calls.load() : previous_calls.load(); };
  for (int round = 1; round <= 3; ++round) {
    ASSERT_TRUE(SetConsoleCtrlHandler(count_ctrl, TRUE));
    raise(SIGINT);
    EXPECT_EQ(ctrl_calls.load(), round);
    EXPECT_EQ(reached_before(), round - 1);
    ASSERT_TRUE(SetConsoleCtrlHandler(count_ctrl, FALSE));
    raise(SIGINT);
    EXPECT_EQ(ctrl_calls.load(), round);
    EXPECT_EQ(reached_before(), round);
  }
  platform_console_ctrl_settle();
  expect_disposition(before);
  raise(SIGINT);
  EXPECT_EQ(reached_before(), 4);
  EXPECT_EQ(ctrl_calls.load(), 3);
  // A second settling changes nothing.
  platform_console_ctrl_settle();
  expect_disposition(before);
  sigaction(SIGINT, &old, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConsoleCtrlDisposition,
                         ::testing::Values(Disposition{"restarting", SA_RESTART, false, false},
                                           Disposition{"restarting, details", SA_RESTART, false, true},
                                           Disposition{"interrupting", 0, false, false},
                                           Disposition{"blocking another", SA_RESTART, true, false}),
                         [](const ::testing::TestParamInfo<Disposition> &info) {
                           std::string name;
                           for (const char *c = info.param.what; *c; ++c)
                             if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z'))
                               name += *c;
                           return name;
                         });

// A disposition set while the layer stood in for the one before, by code
// that never put the layer's back, stays when the layer settles; the next
// handler stands in front of it.
TEST(ConsoleCtrl, ADispositionSetMeanwhileOutlivesSettling) {
  struct sigaction restarting, replacing, old;
  std::memset(&restarting, 0, sizeof restarting);
  restarting.sa_handler = previous_handler;
  restarting.sa_flags = SA_RESTART;
  sigemptyset(&restarting.sa_mask);
  replacing = restarting;
  replacing.sa_sigaction = previous_siginfo_handler;
  replacing.sa_flags = SA_RESTART | SA_SIGINFO;
  ASSERT_EQ(sigaction(SIGINT, &restarting, &old), 0);
  ctrl_calls = 0;
  previous_calls = 0;
  siginfo_calls = 0;
  ASSERT_TRUE(SetConsoleCtrlHandler(count_ctrl, TRUE));
  ASSERT_TRUE(SetConsoleCtrlHandler(count_ctrl, FALSE));
  ASSERT_EQ(sigaction(SIGINT, &replacing, nullptr), 0);
  platform_console_ctrl_settle();
  expect_disposition(replacing);
  raise(SIGINT);
  EXPECT_EQ(siginfo_calls.load(), 1);
  EXPECT_EQ(previous_calls.load(), 0);
  ASSERT_TRUE(SetConsoleCtrlHandler(count_ctrl, TRUE));
  raise(SIGINT);
  EXPECT_EQ(ctrl_calls.load(), 1);
  ASSERT_TRUE(SetConsoleCtrlHandler(count_ctrl, FALSE));
  raise(SIGINT);
  EXPECT_EQ(siginfo_calls.load(), 2);
  EXPECT_EQ(ctrl_calls.load(), 1);
  platform_console_ctrl_settle();
  expect_disposition(replacing);
  sigaction(SIGINT, &old, nullptr);
}
