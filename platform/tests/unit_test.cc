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
