// The debugging interface against real fixture programs.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "test-support.h"

namespace {

// Runs small fixture programs under the Windows-style debugging calls and compares the reported
// events, memory, registers and exit codes with what the ELF files, /proc, signals and waitpid
// say. Typically a Debuggee starts or attaches to a program, to_initial_breakpoint passes the
// start-up events, next and until put an event in d.ev, and cont releases it. An event has to be
// continued before another can be fetched, and the program is held in between, which is when tests
// look at or change its memory and context. Suites with parameters run one body over a table of
// cases.
const DWORD kAccessViolation = EXCEPTION_ACCESS_VIOLATION;

// First address of the mapping of a file in the process.
uint64_t mapping_start(DWORD pid, const std::string &path) {
  // Returns 0 when no line ends in the path, so callers that compare the result with a real
  // address fail instead of passing by chance.
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  uint64_t best = 0;
  while (std::getline(maps, line)) {
    // The path is the last field of a maps line, so a match at the end is enough. The length test
    // comes first because the subtraction is unsigned and would wrap for a line shorter than the
    // path.
    if (line.size() < path.size() || line.compare(line.size() - path.size(), path.size(), path) != 0)
      continue;
    // A file has one line per mapped segment, and the lowest start is its load address. A line
    // beginning "7f10a000-7f10b000" gives lo = 0x7f10a000, since the text before the dash is read
    // as hexadecimal.
    uint64_t lo = std::stoull(line.substr(0, line.find('-')), nullptr, 16);
    if (!best || lo < best)
      best = lo;
  }
  return best;
}

// Bytes of the process as the kernel has them, hidden breakpoints included.
uint8_t raw_byte(DWORD pid, uint64_t addr) {
  int fd = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY);
  uint8_t b = 0;
  // A failed open or read gives 0. Callers that look for 0xcc therefore see a failure as a missing
  // breakpoint and not as one that is there.
  if (fd >= 0) {
    if (pread(fd, &b, 1, static_cast<off_t>(addr)) != 1)
      b = 0;
    close(fd);
  }
  return b;
}

// The kernel lists mapped files by their resolved path, so a fixture path with links or dots in it
// has to be resolved before it is compared. A path that cannot be resolved comes back as it was
// given.
std::string real(const char *path) {
  char buf[4096];
  return realpath(path, buf) ? std::string(buf) : std::string(path);
}

} // namespace

// Checks the order of the start-up events: the process, then its libraries, then one breakpoint at
// the entry point, where the dynamic linker is done and the program's own code has not begun.
TEST(DebugCreate, ReportsProcessLibrariesAndInitialBreakpointAtEntry) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP, "exit 3"));
  ASSERT_TRUE(d.next());
  ASSERT_EQ(d.ev.dwDebugEventCode, CREATE_PROCESS_DEBUG_EVENT);
  EXPECT_EQ(d.ev.dwProcessId, d.pi.dwProcessId);
  EXPECT_EQ(d.ev.dwThreadId, d.pi.dwThreadId);
  const auto &cp = d.ev.u.CreateProcessInfo;
  // The fixture is linked to a fixed address, so the addresses in its ELF file are those in the
  // process. That is why elf_entry and elf_symbol can be used below without adding a load address.
  EXPECT_EQ(reinterpret_cast<uint64_t>(cp.lpBaseOfImage), 0x400000u);
  EXPECT_EQ(reinterpret_cast<uint64_t>(cp.lpStartAddress), elf_entry(FX_LOOP));
  EXPECT_NE(cp.lpThreadLocalBase, nullptr);

  std::vector<std::string> libs;
  // The loop ends on the first event that is no library load and leaves that event in d.ev, where
  // the breakpoint checks further down expect it. Names are read while the process is still held
  // at the event.
  while (d.cont() && d.next() && d.ev.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT)
    libs.push_back(d.read_name(d.ev.u.LoadDll));
  bool libc = false;
  for (const auto &l : libs)
    libc = libc || l.find("libc.so") != std::string::npos;
  EXPECT_TRUE(libc) << "libraries: " << ::testing::PrintToString(libs);

  ASSERT_EQ(exception_code(d.ev), EXCEPTION_BREAKPOINT);
  uint64_t entry = elf_entry(FX_LOOP);
  EXPECT_EQ(exception_address(d.ev), entry);
  EXPECT_EQ(d.context().Rip, entry);
  // The entry point holds the program's own code again.
  uint8_t b = 0;
  SIZE_T n = 0;
  ASSERT_TRUE(ReadProcessMemory(d.pi.hProcess, reinterpret_cast<LPCVOID>(entry), &b, 1, &n));
  EXPECT_NE(b, 0xcc);
  // Both views have to agree here. ReadProcessMemory alone would not do, because it leaves hidden
  // breakpoints out of what it returns.
  EXPECT_EQ(raw_byte(d.pi.dwProcessId, entry), b);

  ASSERT_TRUE(d.until(EXIT_PROCESS_DEBUG_EVENT));
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, 3u);
  ASSERT_TRUE(d.cont());
  DWORD code = 0;
  // The exit code stays available from the handle after the exit event has been continued.
  EXPECT_TRUE(GetExitCodeProcess(d.pi.hProcess, &code));
  EXPECT_EQ(code, 3u);
  DEBUG_EVENT e;
  // With its one program gone there is nothing left to report, so the wait fails instead of giving
  // a second exit event.
  EXPECT_FALSE(WaitForDebugEvent(&e, 100));
}

class DebugExitCode : public ::testing::TestWithParam<int> {};

// The exit code alone cannot tell a normal exit from a death by signal: exit 139 and SIGSEGV,
// which is 128 + 11, give the same number. The signal field is what separates them, so it has to
// be 0 here.
TEST_P(DebugExitCode, IsReportedUnchanged) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP, "exit " + std::to_string(GetParam())));
  ASSERT_TRUE(d.until(EXIT_PROCESS_DEBUG_EVENT));
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, static_cast<DWORD>(GetParam()));
  EXPECT_EQ(d.ev.u.ExitProcess.dwTerminationSignal, 0u);
}

INSTANTIATE_TEST_SUITE_P(Codes, DebugExitCode, ::testing::Values(0, 1, 255));

struct ExecFailure {
  // Serves as the name of the case and, when content is null, also as the path to start.
  const char *what;
  const char *content; // file made for the case; null: the path as it is
  int mode;
  DWORD error;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of the bytes of the structure.
static void PrintTo(const ExecFailure &c, std::ostream *os) {
  *os << c.what;
}

class DebugCreateFailure : public ::testing::TestWithParam<ExecFailure> {};

TEST_P(DebugCreateFailure, ReportsTheLastError) {
  const ExecFailure &fc = GetParam();
  std::string path = fc.what;
  if (fc.content) {
    // The process id in the name keeps test processes that run side by side from writing the same
    // file.
    path = ::testing::TempDir() + "platform_exec_" + std::to_string(getpid());
    // The stream is a temporary and is closed at the end of this statement. That matters for the
    // case with execute permission, since Linux refuses to execute a file that is still open for
    // writing.
    std::ofstream(path) << fc.content;
    chmod(path.c_str(), static_cast<mode_t>(fc.mode));
  }
  Debuggee d;
  // Cleared first, so that an error left by an earlier call cannot pass for the one expected here.
  SetLastError(0);
  EXPECT_FALSE(d.start(path, "x"));
  EXPECT_EQ(GetLastError(), fc.error);
  // A process id of 0 tells the Debuggee that there is no program to end when it goes out of
  // scope.
  d.pi.dwProcessId = 0;
  if (fc.content)
    unlink(path.c_str());
}

// The cases fail at different stages: no such path, a directory, a file without execute
// permission, and a file that may be executed but whose content the system cannot load.
INSTANTIATE_TEST_SUITE_P(Programs, DebugCreateFailure,
                         ::testing::Values(ExecFailure{"/nonexistent/program", nullptr, 0, ERROR_FILE_NOT_FOUND},
                                           ExecFailure{"/", nullptr, 0, ERROR_ACCESS_DENIED},
                                           ExecFailure{"not executable", "data", 0644, ERROR_ACCESS_DENIED},
                                           ExecFailure{"no program format", "\x01\x02garbage", 0755,
                                                       ERROR_BAD_EXE_FORMAT}));

TEST(DebugCreate, ArgumentsAndStandardHandlesReachTheProgram) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = platform_handle_from_fd(fds[1]);
  si.hStdError = platform_handle_from_fd(2);
  si.hStdInput = platform_handle_from_fd(0);
  Debuggee d;
  // Without the C++ escapes the line reads args "two words" a\"b "c""d". Quotes keep a blank
  // inside an argument, a backslash makes a quote literal, and a doubled quote inside a quoted
  // part stands for one quote, which gives c"d.
  ASSERT_TRUE(d.start(FX_LOOP, "args \"two words\" a\\\"b \"c\"\"d\"", CREATE_NEW_PROCESS_GROUP, &si));
  // The program has its own copy of the write end. If this one stayed open, the read loop below
  // would never see the end of the data and would block.
  close(fds[1]);
  // A program started in a new process group leads it, so its group id equals its process id.
  EXPECT_EQ(getpgid(static_cast<pid_t>(d.pi.dwProcessId)), static_cast<pid_t>(d.pi.dwProcessId));
  ASSERT_TRUE(d.until(EXIT_PROCESS_DEBUG_EVENT));
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, 0u);
  std::string out;
  char buf[512];
  ssize_t n;
  // Reading starts after the program has ended, so its whole output has to fit in the pipe's
  // buffer. A longer one would block the program before its exit event.
  while ((n = read(fds[0], buf, sizeof buf)) > 0)
    out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  EXPECT_EQ(out, std::string("[") + FX_LOOP + "]\n[args]\n[two words]\n[a\"b]\n[c\"d]\n");
}

TEST(DebugBreakpoint, WrittenInt3IsReportedAtItsAddressAndSteppedOver) {
  uint64_t tick = elf_symbol(FX_LOOP, "tick");
  ASSERT_NE(tick, 0u);
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP, "count 5"));
  ASSERT_TRUE(d.to_initial_breakpoint());
  // 0xcc is the one-byte int3 instruction. The original byte has to be saved before it is
  // overwritten, because the step below needs it back.
  uint8_t orig = 0, cc = 0xcc;
  SIZE_T n = 0;
  ASSERT_TRUE(ReadProcessMemory(d.pi.hProcess, reinterpret_cast<LPCVOID>(tick), &orig, 1, &n));
  ASSERT_TRUE(WriteProcessMemory(d.pi.hProcess, reinterpret_cast<LPVOID>(tick), &cc, 1, &n));
  EXPECT_EQ(n, 1u);
  ASSERT_TRUE(FlushInstructionCache(d.pi.hProcess, reinterpret_cast<LPCVOID>(tick), 1));

  // The breakpoint is put back after the first hit and left out after the second, so the program
  // makes its remaining rounds undisturbed. Exit code 5 then shows that stepping over it lost no
  // round.
  for (int hit = 0; hit < 2; ++hit) {
    ASSERT_TRUE(d.until(EXCEPTION_DEBUG_EVENT));
    ASSERT_EQ(exception_code(d.ev), EXCEPTION_BREAKPOINT);
    EXPECT_EQ(exception_address(d.ev), tick);
    EXPECT_EQ(d.ev.u.Exception.dwFirstChance, 1u);
    CONTEXT c = d.context();
    // The processor reports int3 after executing it, so Rip is one past the breakpoint, while the
    // exception address names the breakpoint itself.
    EXPECT_EQ(c.Rip, tick + 1);
    // Our own breakpoint shows in memory.
    uint8_t now = 0;
    ASSERT_TRUE(ReadProcessMemory(d.pi.hProcess, reinterpret_cast<LPCVOID>(tick), &now, 1, &n));
    EXPECT_EQ(now, 0xcc);
    // Step over it: restore, back up, one step with the trap flag, put it back.
    ASSERT_TRUE(WriteProcessMemory(d.pi.hProcess, reinterpret_cast<LPVOID>(tick), &orig, 1, &n));
    // Without backing up, the thread would go on at tick + 1 and skip the first byte of the
    // restored instruction.
    c.Rip = tick;
    c.EFlags |= 0x100;
    ASSERT_TRUE(d.set_context(c));
    ASSERT_TRUE(d.until(EXCEPTION_DEBUG_EVENT));
    ASSERT_EQ(exception_code(d.ev), EXCEPTION_SINGLE_STEP);
    CONTEXT after = d.context();
    EXPECT_GT(after.Rip, tick);
    // An x86 instruction is at most 15 bytes long, so a step that does not jump ends between tick
    // + 1 and tick + 15.
    EXPECT_LT(after.Rip, tick + 16);
    EXPECT_EQ(after.EFlags & 0x100, 0u);
    // The original byte has to be in place during the step, so the breakpoint can go back in only
    // now that the step is reported.
    if (hit == 0) {
      ASSERT_TRUE(WriteProcessMemory(d.pi.hProcess, reinterpret_cast<LPVOID>(tick), &cc, 1, &n));
    }
  }
  ASSERT_TRUE(d.until(EXIT_PROCESS_DEBUG_EVENT));
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, 5u);
}

TEST(DebugStep, TrapFlagStepsOneInstructionFromTheEntry) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP, "exit 0"));
  ASSERT_TRUE(d.to_initial_breakpoint());
  uint64_t entry = elf_entry(FX_LOOP);
  uint64_t rip = entry;
  // Each round checks that the thread still stands where the last step left it and then takes one
  // more. The trap flag has to be set anew each time, because the step before it cleared the flag.
  for (int i = 0; i < 40; ++i) {
    CONTEXT c = d.context();
    ASSERT_EQ(c.Rip, rip);
    c.EFlags |= 0x100;
    ASSERT_TRUE(d.set_context(c));
    ASSERT_TRUE(d.cont());
    ASSERT_TRUE(d.next());
    ASSERT_EQ(exception_code(d.ev), EXCEPTION_SINGLE_STEP);
    uint64_t now = d.context().Rip;
    // The first instructions of the entry code run one after the other;
    // later ones call and jump.
    if (i < 3) {
      EXPECT_GT(now, rip);
      // 15 bytes is the longest x86 instruction, so a larger distance would mean that more than
      // one was run or that a jump was taken.
      EXPECT_LE(now, rip + 15);
    }
    EXPECT_EQ(exception_address(d.ev), now);
    // The step cleared the trap flag, as the processor does on Windows,
    // also when the context written before it already had the flag.
    EXPECT_EQ(d.context().EFlags & 0x100, 0u);
    rip = now;
  }
}

// A step into a system call that blocks, cut short there by a break-in:
// the call is only interrupted, and the kernel restarts it when the thread
// runs again, so the step is still to be taken.  The thread shows it as the
// program will see it: at the system call instruction with the call's
// number, and with the trap flag of its step.  Its trap on the way out of
// the interrupted call is never reported: continued with its context
// written back unchanged, it steps on in the restarted call.  Without the
// trap flag it runs on, and stopped in the call again it shows the call as
// any thread stopped there does, with the kernel's restart code.
TEST(DebugStep, StepCutShortInsideABlockingCallGoesOnInTheRestartedCall) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP, "exit 0"));
  ASSERT_TRUE(d.to_initial_breakpoint());
  uint64_t at = elf_symbol(FX_LOOP, "wait_in_pause");
  ASSERT_NE(at, 0u);
  CONTEXT c = d.context();
  // The thread is sent straight into the function instead of calling it, so there is no proper
  // return address. The test therefore leaves it blocked there and does not wait for a normal
  // exit.
  c.Rip = at;
  c.EFlags |= 0x100;
  ASSERT_TRUE(d.set_context(c));
  ASSERT_TRUE(d.cont());
  ASSERT_TRUE(d.next());
  ASSERT_EQ(exception_code(d.ev), EXCEPTION_SINGLE_STEP);
  // The mov takes five bytes, one for the opcode and four for the number, so the first step ends
  // exactly on the system call instruction.
  uint64_t call = at + 5; // past mov $34, %eax
  ASSERT_EQ(d.context().Rip, call);
  c = d.context();
  c.EFlags |= 0x100;
  ASSERT_TRUE(d.set_context(c));
  ASSERT_TRUE(d.cont());
  // Waits until the thread blocks inside the call, with nothing reported.
  int pid = static_cast<int>(d.pi.dwProcessId);
  // /proc shows the number of the call a blocked task is in, and 34 is pause on x86-64. State S is
  // asked for as well, so that the break-in finds the thread asleep in the call. Each look also
  // polls for an event, since any event here would mean the step had been reported too early.
  auto blocked = [&] {
    for (;;) {
      std::ifstream sc("/proc/" + std::to_string(pid) + "/syscall");
      std::string number;
      sc >> number;
      if (number == "34" && task_state(pid, pid) == 'S')
        return;
      DEBUG_EVENT e;
      ASSERT_FALSE(WaitForDebugEvent(&e, 1));
    }
  };
  // Inside the kernel an interrupted pause returns -514, which means restart unless a signal
  // handler ran. A program never sees this value, but a debugger that stops the thread at that
  // moment finds it in Rax.
  const uint64_t restart_no_handler = static_cast<uint64_t>(-514);
  // Rounds 0 and 1 stop the thread with its step still pending. Round 1 then clears the trap flag,
  // so round 2 finds a plain blocked call.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    blocked();
    ASSERT_TRUE(DebugBreakProcess(d.pi.hProcess));
    ASSERT_TRUE(d.next(5000));
    ASSERT_EQ(exception_code(d.ev), EXCEPTION_BREAKPOINT);
    c = d.context();
    if (round < 2) {
      EXPECT_EQ(c.Rip, call);
      EXPECT_EQ(c.Rax, 34u);
      EXPECT_NE(c.EFlags & 0x100, 0u);
    } else {
      // The system call instruction is two bytes long. Without a pending step the thread is shown
      // behind it, with the call's result register as the kernel left it.
      EXPECT_EQ(c.Rip, call + 2);
      EXPECT_EQ(c.Rax, restart_no_handler);
      EXPECT_EQ(c.EFlags & 0x100, 0u);
    }
    // Round 0 writes the context back unchanged and has to come out the same in round 1. Dropping
    // the flag here cancels the step, which is what makes the last round differ.
    if (round == 1)
      c.EFlags &= ~0x100;
    ASSERT_TRUE(d.set_context(c));
    ASSERT_TRUE(d.cont());
  }
}

TEST(DebugWatchpoint, DebugRegisterWriteWatchFires) {
  uint64_t watched = elf_symbol(FX_LOOP, "watched");
  ASSERT_NE(watched, 0u);
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP, "count 3"));
  ASSERT_TRUE(d.to_initial_breakpoint());
  CONTEXT c = d.context(0, CONTEXT_DEBUG_REGISTERS);
  ASSERT_NE(c.ContextFlags, 0u);
  // Limits what is written to the debug registers, so the thread's other registers stay as they
  // are. The same structure is used again further down to disarm the watch.
  c.ContextFlags = CONTEXT_DEBUG_REGISTERS;
  c.Dr0 = watched;
  // Bit 0 enables slot 0. The four bits from 16 up are 1101: 01 for break on write and 11 for a
  // length of four bytes, which makes 0xd0001 in all.
  c.Dr7 = 0x1 | (0xdu << 16); // local enable, write, 4 bytes
  ASSERT_TRUE(d.set_context(c));
  CONTEXT back = d.context(0, CONTEXT_DEBUG_REGISTERS);
  EXPECT_EQ(back.Dr0, watched);
  // The mask keeps slot 0's two enable bits and its type and length. Other bits of Dr7 may read as
  // set without having been written.
  EXPECT_EQ(back.Dr7 & 0xf0003, c.Dr7);

  for (int hit = 1; hit <= 2; ++hit) {
    ASSERT_TRUE(d.until(EXCEPTION_DEBUG_EVENT));
    ASSERT_EQ(exception_code(d.ev), EXCEPTION_SINGLE_STEP);
    CONTEXT h = d.context(0, CONTEXT_DEBUG_REGISTERS);
    // Bit 0 of Dr6 says that slot 0 fired, which tells a watchpoint from a single step, since both
    // arrive with the same exception code.
    EXPECT_TRUE(h.Dr6 & 1) << std::hex << h.Dr6;
    int value = 0;
    SIZE_T n = 0;
    ASSERT_TRUE(ReadProcessMemory(d.pi.hProcess, reinterpret_cast<LPCVOID>(watched), &value, 4, &n));
    // A data watch traps after the write is done, so memory already holds the new value: 1 at the
    // first hit and 2 at the second.
    EXPECT_EQ(value, hit);
  }
  // The watch is taken out after two hits. Left in, it would stop the program again before it
  // reaches its exit.
  c.Dr7 = 0;
  c.Dr0 = 0;
  ASSERT_TRUE(d.set_context(c));
  ASSERT_TRUE(d.until(EXIT_PROCESS_DEBUG_EVENT));
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, 3u);
}

TEST(DebugThreads, CreateAndExitEventsPairUp) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_THREADS, "3"));
  std::set<DWORD> created, exited;
  ASSERT_TRUE(d.to_initial_breakpoint());
  // The bound keeps a program that goes on producing events from looping forever. Leaving the loop
  // by running out is caught by the check for the exit event below it.
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(d.cont());
    ASSERT_TRUE(d.next());
    if (d.ev.dwDebugEventCode == CREATE_THREAD_DEBUG_EVENT) {
      // The first thread is announced with the process and must not appear a second time as a
      // created thread.
      EXPECT_NE(d.ev.dwThreadId, d.pi.dwThreadId);
      EXPECT_NE(d.ev.u.CreateThread.lpThreadLocalBase, nullptr);
      EXPECT_NE(d.ev.u.CreateThread.hThread, nullptr);
      // The new thread can be inspected at once; its thread-local base is fs_base.
      CONTEXT c = d.context(d.ev.dwThreadId, CONTEXT_CONTROL);
      EXPECT_NE(c.ContextFlags, 0u);
      created.insert(d.ev.dwThreadId);
    } else if (d.ev.dwDebugEventCode == EXIT_THREAD_DEBUG_EVENT) {
      // An exit may be reported only for a thread whose creation was reported before it.
      EXPECT_TRUE(created.count(d.ev.dwThreadId));
      EXPECT_EQ(d.ev.u.ExitThread.dwTerminationSignal, 0u);
      exited.insert(d.ev.dwThreadId);
    } else if (d.ev.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT) {
      break;
    }
  }
  ASSERT_EQ(d.ev.dwDebugEventCode, EXIT_PROCESS_DEBUG_EVENT);
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, 7u);
  EXPECT_EQ(created.size(), 3u);
  // Equal sets mean that each created thread also reported its exit, and that all of this came
  // before the exit of the process.
  EXPECT_EQ(exited, created);
}

TEST(DebugLibraries, DlopenAndDlcloseReportLoadAndUnloadWithTextBases) {
  std::string plug = real(FX_PLUG);
  Debuggee d;
  ASSERT_TRUE(d.start(FX_DLOPEN, "\"" + plug + "\""));
  ASSERT_TRUE(d.to_initial_breakpoint());
  uint64_t base = 0;
  // The libraries the program starts with were passed on the way to the initial breakpoint, so
  // this one comes from its dlopen call. Other loads may come first, which is why names are
  // compared until the right one appears.
  for (int i = 0; i < 200 && !base; ++i) {
    ASSERT_TRUE(d.until(LOAD_DLL_DEBUG_EVENT));
    EXPECT_EQ(d.ev.u.LoadDll.fUnicode, 0);
    if (d.read_name(d.ev.u.LoadDll) == plug)
      base = reinterpret_cast<uint64_t>(d.ev.u.LoadDll.lpBaseOfDll);
  }
  ASSERT_NE(base, 0u);
  uint64_t text = mapping_start(d.pi.dwProcessId, plug) + elf_section(plug, ".text");
  // The reported base is placed so that the code section lies 0x1000 behind it, and so it need not
  // be the start of the mapping. With the file mapped at 0x7f0000000000 and .text at 0x1040, the
  // code is at 0x7f0000001040 and the base is 0x7f0000000040.
  EXPECT_EQ(base + 0x1000, text);

  // The module list has the executable first and the library with the same base.
  HMODULE mods[64];
  DWORD needed = 0;
  ASSERT_TRUE(EnumProcessModules(d.pi.hProcess, mods, sizeof mods, &needed));
  ASSERT_GE(needed / sizeof(HMODULE), 2u);
  char name[MAX_PATH];
  ASSERT_GT(GetModuleFileNameExA(d.pi.hProcess, mods[0], name, sizeof name), 0u);
  EXPECT_EQ(std::string(name), real(FX_DLOPEN));
  bool listed = false;
  // needed counts the bytes for the whole list and can exceed the array, so the index is held
  // below 64 too. Entry 0 is the executable and is skipped.
  for (DWORD i = 1; i < needed / sizeof(HMODULE) && i < 64; ++i) {
    if (reinterpret_cast<uint64_t>(mods[i]) != base)
      continue;
    listed = true;
    EXPECT_EQ(GetModuleFileNameExA(d.pi.hProcess, mods[i], name, sizeof name), plug.size());
    EXPECT_EQ(std::string(name), plug);
    MODULEINFO mi;
    ASSERT_TRUE(GetModuleInformation(d.pi.hProcess, mods[i], &mi, sizeof mi));
    EXPECT_EQ(reinterpret_cast<uint64_t>(mi.lpBaseOfDll), base);
    EXPECT_GT(mi.SizeOfImage, 0u);
  }
  EXPECT_TRUE(listed);
  // A short buffer takes a cut name.
  char small[5];
  // Five bytes hold four characters and the terminator, and the result counts the characters
  // without the terminator.
  EXPECT_EQ(GetModuleFileNameExA(d.pi.hProcess, mods[0], small, sizeof small), 4u);

  ASSERT_TRUE(d.until(UNLOAD_DLL_DEBUG_EVENT));
  // The unload event carries no name, so the base is what ties it to the earlier load and has to
  // be the same value.
  EXPECT_EQ(reinterpret_cast<uint64_t>(d.ev.u.UnloadDll.lpBaseOfDll), base);
  ASSERT_TRUE(d.until(EXIT_PROCESS_DEBUG_EVENT));
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, 42u);
}

TEST(DebugMemory, HiddenBreakpointsStayOutOfReadsAndSurviveWrites) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP, "count 2"));
  ASSERT_TRUE(d.to_initial_breakpoint());
  // The dynamic linker's notification address, through DT_DEBUG of the executable.
  uint64_t dynamic = elf_section(FX_LOOP, ".dynamic");
  uint64_t r_debug = 0;
  SIZE_T n = 0;
  // Each entry of the dynamic section is 16 bytes, a tag and then a value, and tag 0 ends the
  // table.
  for (int i = 0; i < 64 && !r_debug; ++i) {
    uint64_t dyn[2];
    ASSERT_TRUE(ReadProcessMemory(d.pi.hProcess, reinterpret_cast<LPCVOID>(dynamic + 16 * i), dyn, 16, &n));
    if (dyn[0] == 0)
      break;
    // The dynamic linker fills in this value when it starts, with the address of its r_debug
    // structure. It therefore has to be read from the process after start-up and not from the
    // file.
    if (dyn[0] == 21 /* DT_DEBUG */)
      r_debug = dyn[1];
  }
  ASSERT_NE(r_debug, 0u);
  uint64_t r_brk = 0;
  // r_brk lies 16 bytes into the structure: a four-byte version, four bytes of padding and an
  // eight-byte pointer come before it. The dynamic linker calls the function at this address when
  // its list of libraries changes.
  ASSERT_TRUE(ReadProcessMemory(d.pi.hProcess, reinterpret_cast<LPCVOID>(r_debug + 16), &r_brk, 8, &n));
  DWORD pid = d.pi.dwProcessId;
  // The kernel's view has the int3 in place. This makes the next check meaningful, since it
  // expects the normal read not to show it.
  ASSERT_EQ(raw_byte(pid, r_brk), 0xcc);

  uint8_t around[8];
  // The window starts four bytes early, so index 4 is the byte under the hidden breakpoint and the
  // others are ordinary neighbours. Transfers that span the breakpoint have to treat the two kinds
  // differently.
  ASSERT_TRUE(ReadProcessMemory(d.pi.hProcess, reinterpret_cast<LPCVOID>(r_brk - 4), around, 8, &n));
  EXPECT_EQ(n, 8u);
  EXPECT_NE(around[4], 0xcc);
  // Writing over it keeps the int3 and takes the new byte as the one under it.
  uint8_t changed[8];
  std::memcpy(changed, around, 8);
  // The exclusive or gives a value different from the old one whatever that was, so a write that
  // was silently dropped would show in the comparison below.
  changed[4] ^= 0x5a;
  ASSERT_TRUE(WriteProcessMemory(d.pi.hProcess, reinterpret_cast<LPVOID>(r_brk - 4), changed, 8, &n));
  EXPECT_EQ(raw_byte(pid, r_brk), 0xcc);
  // The neighbouring byte goes straight into memory, while the one at the breakpoint is kept
  // aside.
  EXPECT_EQ(raw_byte(pid, r_brk - 1), changed[3]);
  uint8_t back[8];
  ASSERT_TRUE(ReadProcessMemory(d.pi.hProcess, reinterpret_cast<LPCVOID>(r_brk - 4), back, 8, &n));
  EXPECT_EQ(0, std::memcmp(back, changed, 8));
  // The program is going to run this code at its next library notification, so the original bytes
  // have to be back before it continues.
  ASSERT_TRUE(WriteProcessMemory(d.pi.hProcess, reinterpret_cast<LPVOID>(r_brk - 4), around, 8, &n));
  EXPECT_EQ(raw_byte(pid, r_brk), 0xcc);

  // Program text is read-only to the program but writable here.
  uint64_t tick = elf_symbol(FX_LOOP, "tick");
  uint8_t code[4];
  ASSERT_TRUE(ReadProcessMemory(d.pi.hProcess, reinterpret_cast<LPCVOID>(tick), code, 4, &n));
  // Writes back what was just read. The point is that the transfer succeeds on a page the program
  // itself may not write, without changing what it runs.
  ASSERT_TRUE(WriteProcessMemory(d.pi.hProcess, reinterpret_cast<LPVOID>(tick), code, 4, &n));
  EXPECT_EQ(n, 4u);

  // The library notifications still arrive and the program ends normally.
  ASSERT_TRUE(d.until(EXIT_PROCESS_DEBUG_EVENT));
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, 2u);
}

TEST(DebugMemory, PartialTransfersReportTheDonePrefix) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP, "exit 0"));
  ASSERT_TRUE(d.to_initial_breakpoint());
  // The end of the executable's last mapping, when nothing follows it.
  std::ifstream maps("/proc/" + std::to_string(d.pi.dwProcessId) + "/maps");
  std::string line;
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  while (std::getline(maps, line)) {
    uint64_t lo = std::stoull(line.substr(0, line.find('-')), nullptr, 16);
    uint64_t hi = std::stoull(line.substr(line.find('-') + 1), nullptr, 16);
    ranges.emplace_back(lo, hi);
  }
  uint64_t end = 0;
  // Looks for the first mapping that is not directly followed by another, so the byte at its end
  // is certain to be unmapped. Adding one to the index instead of subtracting from the size keeps
  // an empty list from wrapping.
  for (size_t i = 0; i + 1 < ranges.size(); ++i)
    if (ranges[i].second != ranges[i + 1].first) {
      end = ranges[i].second;
      break;
    }
  ASSERT_NE(end, 0u);
  char buf[32];
  // Set to a value no transfer here can give, so a call that leaves the count untouched is
  // noticed.
  SIZE_T n = 99;
  SetLastError(0);
  // The range starts eight bytes before the gap, so 8 of the 32 bytes can be read. The call fails
  // as a whole but still reports the eight it copied.
  EXPECT_FALSE(ReadProcessMemory(d.pi.hProcess, reinterpret_cast<LPCVOID>(end - 8), buf, 32, &n));
  EXPECT_EQ(GetLastError(), ERROR_PARTIAL_COPY);
  EXPECT_EQ(n, 8u);
  EXPECT_FALSE(ReadProcessMemory(d.pi.hProcess, reinterpret_cast<LPCVOID>(end), buf, 8, &n));
  EXPECT_EQ(GetLastError(), ERROR_PARTIAL_COPY);
  EXPECT_EQ(n, 0u);
  // A transfer that starts in the gap moves nothing. It gives the same error as a cut one, so the
  // count is what tells the two apart.
  EXPECT_FALSE(WriteProcessMemory(d.pi.hProcess, reinterpret_cast<LPVOID>(end), buf, 8, &n));
  EXPECT_EQ(GetLastError(), ERROR_PARTIAL_COPY);
  EXPECT_EQ(n, 0u);
}

struct FaultCase {
  const char *mode;
  DWORD code;
  int signal;
  // For an access violation the first parameter is 0 for a read and 1 for a write. For a signal
  // passed on as such it is the signal's number.
  int info0; // -1: not checked
};

static void PrintTo(const FaultCase &c, std::ostream *os) {
  *os << c.mode;
}

class DebugFault : public ::testing::TestWithParam<FaultCase> {};

// Each case stops once with its exception. Refusing that exception hands the signal back to the
// program, which dies of it, so the very next event is the exit and there is no second report of
// the fault.
TEST_P(DebugFault, MapsToItsExceptionAndNotHandledDeliversTheSignal) {
  const FaultCase &fc = GetParam();
  Debuggee d;
  ASSERT_TRUE(d.start(FX_FAULT, fc.mode));
  ASSERT_TRUE(d.to_initial_breakpoint());
  ASSERT_TRUE(d.until(EXCEPTION_DEBUG_EVENT));
  EXPECT_EQ(exception_code(d.ev), fc.code) << std::hex << exception_code(d.ev);
  EXPECT_EQ(d.ev.u.Exception.dwFirstChance, 1u);
  const auto &rec = d.ev.u.Exception.ExceptionRecord;
  if (fc.info0 >= 0) {
    ASSERT_GE(rec.NumberParameters, 1u);
    EXPECT_EQ(rec.ExceptionInformation[0], static_cast<ULONG_PTR>(fc.info0));
  }
  // For a fault the thread still stands on the instruction that caused it. The two codes left out
  // do not fit this: int3 is reported one byte behind its address, and a signal the program raises
  // itself has no faulting instruction.
  if (fc.code != EXCEPTION_BREAKPOINT && fc.code != EXCEPTION_POSIX_SIGNAL) {
    EXPECT_EQ(exception_address(d.ev), d.context().Rip);
  }
  ASSERT_TRUE(d.cont(DBG_EXCEPTION_NOT_HANDLED));
  ASSERT_TRUE(d.next());
  ASSERT_EQ(d.ev.dwDebugEventCode, EXIT_PROCESS_DEBUG_EVENT);
  // A death by signal is reported as 128 plus the signal's number, so SIGSEGV, number 11, gives
  // 139. The plain number stands in the field beside it.
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, 128u + static_cast<DWORD>(fc.signal));
  EXPECT_EQ(d.ev.u.ExitProcess.dwTerminationSignal, static_cast<DWORD>(fc.signal));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DebugFault,
                         ::testing::Values(FaultCase{"null", kAccessViolation, SIGSEGV, 0},
                                           FaultCase{"rodata", kAccessViolation, SIGSEGV, 1},
                                           FaultCase{"divzero", STATUS_INTEGER_DIVIDE_BY_ZERO, SIGFPE, -1},
                                           FaultCase{"ill", EXCEPTION_ILLEGAL_INSTRUCTION, SIGILL, -1},
                                           FaultCase{"int3", EXCEPTION_BREAKPOINT, SIGTRAP, -1},
                                           FaultCase{"abort", EXCEPTION_POSIX_SIGNAL, SIGABRT, SIGABRT}));

TEST(DebugSignalInfo, FaultCarriesTheSignalsInformation) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_FAULT, "null"));
  ASSERT_TRUE(d.to_initial_breakpoint());
  ASSERT_TRUE(d.until(EXCEPTION_DEBUG_EVENT));
  ASSERT_EQ(exception_code(d.ev), kAccessViolation);
  siginfo_t si;
  // Filling the structure with ones first means that the null fault address checked below has to
  // come from the call and cannot be left over.
  std::memset(&si, 0xff, sizeof si);
  DWORD done = 0;
  ASSERT_TRUE(platform_get_thread_signal_info(d.pi.hThread, &si, sizeof si, &done));
  EXPECT_EQ(done, sizeof si);
  EXPECT_EQ(si.si_signo, SIGSEGV);
  EXPECT_EQ(si.si_addr, nullptr);
  // A short buffer gets the start of it.
  int first = 0;
  // The signal number is the first field of the structure, so a buffer the size of one int
  // receives exactly that field.
  ASSERT_TRUE(platform_get_thread_signal_info(d.pi.hThread, &first, sizeof first, &done));
  EXPECT_EQ(done, sizeof first);
  EXPECT_EQ(first, SIGSEGV);
  // A change is what the thread reports from then on.
  int changed_signo = 7;
  ASSERT_TRUE(platform_set_thread_signal_info(d.pi.hThread, &changed_signo, sizeof changed_signo));
  ASSERT_TRUE(platform_get_thread_signal_info(d.pi.hThread, &si, sizeof si, &done));
  EXPECT_EQ(si.si_signo, 7);
  // An empty buffer, which may be null, reads and changes nothing.
  done = 1;
  ASSERT_TRUE(platform_get_thread_signal_info(d.pi.hThread, nullptr, 0, &done));
  EXPECT_EQ(done, 0u);
  ASSERT_TRUE(platform_set_thread_signal_info(d.pi.hThread, nullptr, 0));
  ASSERT_TRUE(platform_get_thread_signal_info(d.pi.hThread, &si, sizeof si, &done));
  EXPECT_EQ(si.si_signo, 7);
  // Unknown threads and running ones have none.
  EXPECT_FALSE(platform_get_thread_signal_info(nullptr, &si, sizeof si, &done));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(DebugSignalInfo, BreakInHasNone) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP, ""));
  ASSERT_TRUE(d.to_initial_breakpoint());
  ASSERT_TRUE(d.cont());
  // A break-in is the debugger's own stop and not a signal sent to the program. It looks like any
  // other breakpoint event, but the thread has no signal information to give, and the call says so
  // with its own error code.
  ASSERT_TRUE(DebugBreakProcess(d.pi.hProcess));
  ASSERT_TRUE(d.next(5000));
  ASSERT_EQ(exception_code(d.ev), EXCEPTION_BREAKPOINT);
  siginfo_t si;
  DWORD done = 0;
  EXPECT_FALSE(platform_get_thread_signal_info(d.pi.hThread, &si, sizeof si, &done));
  EXPECT_EQ(GetLastError(), ERROR_NOT_FOUND);
  EXPECT_EQ(done, 0u);
}

TEST(DebugFaultContinue, ContinueDropsTheSignal) {
  // A division by zero continued without the signal runs into it again.
  {
    // The inner block ends this program before the next one is started, so the second half sees
    // events of its own program alone.
    Debuggee d;
    ASSERT_TRUE(d.start(FX_FAULT, "divzero"));
    ASSERT_TRUE(d.to_initial_breakpoint());
    ASSERT_TRUE(d.until(EXCEPTION_DEBUG_EVENT));
    ASSERT_EQ(exception_code(d.ev), STATUS_INTEGER_DIVIDE_BY_ZERO);
    uint64_t at = exception_address(d.ev);
    // Dropping the signal does not move the thread or change its registers. It runs the same
    // division again and faults at the same address.
    ASSERT_TRUE(d.cont(DBG_CONTINUE));
    ASSERT_TRUE(d.next());
    EXPECT_EQ(exception_code(d.ev), STATUS_INTEGER_DIVIDE_BY_ZERO);
    EXPECT_EQ(exception_address(d.ev), at);
  }

  // Control-C dropped: the program goes on to its normal end.
  Debuggee c;
  ASSERT_TRUE(c.start(FX_FAULT, "sigint"));
  ASSERT_TRUE(c.to_initial_breakpoint());
  ASSERT_TRUE(c.until(EXCEPTION_DEBUG_EVENT));
  ASSERT_EQ(exception_code(c.ev), DBG_CONTROL_C);
  // Going on to the exit leaves the interrupt undelivered. Had it been passed on, its default
  // action would have ended the program with 130, which is 128 + 2, and not with 4.
  ASSERT_TRUE(c.until(EXIT_PROCESS_DEBUG_EVENT));
  EXPECT_EQ(c.ev.u.ExitProcess.dwExitCode, 4u);
}

TEST(DebugContinue, FailsWithoutAnOutstandingEvent) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP, "exit 0"));
  SetLastError(0);
  // The program has been started but no event has been fetched, so there is nothing to continue,
  // even though the first event may already be on its way.
  EXPECT_FALSE(ContinueDebugEvent(d.pi.dwProcessId, d.pi.dwThreadId, DBG_CONTINUE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  ASSERT_TRUE(d.next());
  // Naming the wrong thread is refused and leaves the event outstanding, which is why the proper
  // continue on the next line still works.
  EXPECT_FALSE(ContinueDebugEvent(d.pi.dwProcessId, d.pi.dwThreadId + 100000, DBG_CONTINUE));
  EXPECT_TRUE(d.cont());
  // The event was used up by the continue before it, and a second one finds none.
  EXPECT_FALSE(ContinueDebugEvent(d.pi.dwProcessId, d.pi.dwThreadId, DBG_CONTINUE));
}

TEST(DebugWait, TimesOutWhileTheProgramRuns) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP, ""));
  ASSERT_TRUE(d.to_initial_breakpoint());
  ASSERT_TRUE(d.cont());
  auto t0 = std::chrono::steady_clock::now();
  DEBUG_EVENT e;
  SetLastError(0);
  EXPECT_FALSE(WaitForDebugEvent(&e, 150));
  EXPECT_EQ(GetLastError(), ERROR_SEM_TIMEOUT);
  // The limit is a little below the 150 ms asked for, so a wait that ends slightly early by this
  // clock still passes.
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(140));
}

TEST(DebugBreakIn, InterruptsARunningProgramFromAnotherThread) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP, ""));
  ASSERT_TRUE(d.to_initial_breakpoint());
  ASSERT_TRUE(d.cont());
  // The pause gives the main thread time to enter its wait, so the break-in has to wake a wait
  // that is already under way.
  std::thread breaker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    DebugBreakProcess(d.pi.hProcess);
  });
  bool got = d.next(5000);
  // The thread is joined before anything is asserted. A failed assertion returns from the test,
  // and destroying a thread that was not joined ends the whole test process.
  breaker.join();
  ASSERT_TRUE(got);
  EXPECT_EQ(exception_code(d.ev), EXCEPTION_BREAKPOINT);
  EXPECT_EQ(exception_address(d.ev), d.context().Rip);
  // Continuing with not-handled does not kill it: no signal goes with a break-in.
  ASSERT_TRUE(d.cont(DBG_EXCEPTION_NOT_HANDLED));
  DEBUG_EVENT e;
  EXPECT_FALSE(WaitForDebugEvent(&e, 100));
  // Signal 0 delivers nothing and just tests that the process exists.
  EXPECT_EQ(kill(static_cast<pid_t>(d.pi.dwProcessId), 0), 0);
}

struct KillCase {
  bool while_stopped;
  unsigned code;
};

class DebugKill : public ::testing::TestWithParam<KillCase> {};

TEST_P(DebugKill, TerminateEndsWithTheGivenCode) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP, ""));
  ASSERT_TRUE(d.to_initial_breakpoint());
  // In the running case the event is continued first, and the short wait without a result confirms
  // that the program really runs when it is terminated.
  if (!GetParam().while_stopped) {
    ASSERT_TRUE(d.cont());
    DEBUG_EVENT e;
    EXPECT_FALSE(WaitForDebugEvent(&e, 50));
  }
  ASSERT_TRUE(TerminateProcess(d.pi.hProcess, GetParam().code));
  // Ending a held program does not use up the outstanding event. It has to be continued before the
  // rest can arrive, and other events may come ahead of the exit, hence a loop and not a single
  // wait.
  for (int i = 0; i < 100 && !d.exited; ++i) {
    if (d.outstanding) {
      ASSERT_TRUE(d.cont());
    }
    ASSERT_TRUE(d.next(5000));
  }
  ASSERT_TRUE(d.exited);
  // A Linux exit status keeps eight bits, so 0x1234 could not come back through it; 0x34 would be
  // left. The full value has to be the one handed to TerminateProcess.
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, GetParam().code);
  // Ended by the debugger, not by a signal of its own.
  EXPECT_EQ(d.ev.u.ExitProcess.dwTerminationSignal, 0u);
  ASSERT_TRUE(d.cont());
  EXPECT_EQ(WaitForSingleObject(d.pi.hProcess, 1000), WAIT_OBJECT_0);
}

INSTANTIATE_TEST_SUITE_P(States, DebugKill, ::testing::Values(KillCase{true, 0}, KillCase{false, 0x1234}));

TEST(DebugSuspend, SuspendedThreadStaysStoppedAcrossContinue) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_THREADS, "spin 1"));
  ASSERT_TRUE(d.to_initial_breakpoint());
  ASSERT_TRUE(d.until(CREATE_THREAD_DEBUG_EVENT));
  DWORD tid = d.ev.dwThreadId;
  HANDLE h = d.ev.u.CreateThread.hThread;
  // Suspend and resume return the count before the call. The three calls give 0, 1 and 2 and leave
  // the count at 1, so the thread stays stopped when the event is continued.
  EXPECT_EQ(SuspendThread(h), 0u);
  EXPECT_EQ(SuspendThread(h), 1u);
  EXPECT_EQ(ResumeThread(h), 2u);
  ASSERT_TRUE(d.cont());
  DEBUG_EVENT e;
  EXPECT_FALSE(WaitForDebugEvent(&e, 100));
  int pid = static_cast<int>(d.pi.dwProcessId);
  // State t is a tracing stop. Only the suspended worker may be in it, while the first thread has
  // to be running again.
  EXPECT_EQ(task_state(pid, static_cast<int>(tid)), 't');
  EXPECT_NE(task_state(pid, pid), 't');
  // Its context can be read while the rest runs.
  CONTEXT c{};
  c.ContextFlags = CONTEXT_CONTROL;
  EXPECT_TRUE(GetThreadContext(h, &c));
  // Takes the count from 1 to 0, and the thread runs again at once, without an event having to be
  // continued.
  EXPECT_EQ(ResumeThread(h), 1u);
  EXPECT_FALSE(WaitForDebugEvent(&e, 50));
  EXPECT_NE(task_state(pid, static_cast<int>(tid)), 't');
  // Suspending a running thread stops it.
  EXPECT_EQ(SuspendThread(h), 0u);
  // Checked straight after the call, so SuspendThread has to return with the thread already
  // stopped and not merely asked to stop.
  EXPECT_EQ(task_state(pid, static_cast<int>(tid)), 't');
  EXPECT_EQ(ResumeThread(h), 1u);
  // Resuming a thread that is not suspended returns 0 and leaves it running; the count does not go
  // below zero.
  EXPECT_EQ(ResumeThread(h), 0u);
}

TEST(DebugContext, RegistersRoundTripWithFopAtItsOffset) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP, "exit 0"));
  ASSERT_TRUE(d.to_initial_breakpoint());
  CONTEXT c = d.context();
  ASSERT_NE(c.ContextFlags, 0u);
  // These are the values a fresh 64-bit Linux program starts with: its code segment, the default
  // x87 control word and the default MXCSR. The mask drops the six lowest MXCSR bits, which record
  // floating-point exceptions and may have been set during start-up.
  EXPECT_EQ(c.SegCs, 0x33);
  EXPECT_EQ(c.u.FltSave.ControlWord, 0x37f);
  EXPECT_EQ(c.u.FltSave.MxCsr & 0xffc0, 0x1f80u);
  // The registers are overwritten at the entry point, before the program has run any of its own
  // code. The copy has to be restored, or the program would start with the test values.
  CONTEXT saved = c;
  c.ContextFlags = CONTEXT_FULL;
  c.Rax = 0x1122334455667788ull;
  c.R15 = 0x8877665544332211ull;
  c.u.s.Xmm3.Low = 0xdeadbeefcafef00dull;
  c.u.s.Xmm3.High = 0x0123456789abcdefll;
  // The last-opcode field holds 11 bits and 0x5a5 fits in them, so it can come back unchanged.
  c.u.FltSave.ErrorOpcode = 0x5a5;
  c.u.FltSave.FloatRegisters[0].Low = 0x8000000000000000ull;
  ASSERT_TRUE(d.set_context(c));
  CONTEXT back = d.context();
  EXPECT_EQ(back.Rax, c.Rax);
  EXPECT_EQ(back.R15, c.R15);
  EXPECT_EQ(back.u.s.Xmm3.Low, c.u.s.Xmm3.Low);
  EXPECT_EQ(back.u.s.Xmm3.High, c.u.s.Xmm3.High);
  EXPECT_EQ(back.u.FltSave.ErrorOpcode, 0x5a5);
  // The register area can be reached under two names in one union. Reading the value through the
  // other name checks that both layouts put register 3 at the same offset.
  EXPECT_EQ(back.u.FltSave.XmmRegisters[3].Low, c.u.s.Xmm3.Low);
  EXPECT_EQ(back.u.FltSave.FloatRegisters[0].Low, 0x8000000000000000ull);
  EXPECT_EQ(back.Rip, saved.Rip);
  saved.ContextFlags = CONTEXT_FULL;
  ASSERT_TRUE(d.set_context(saved));
  ASSERT_TRUE(d.until(EXIT_PROCESS_DEBUG_EVENT));
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, 0u);
}

TEST(DebugContext, UnknownThreadHandleFails) {
  CONTEXT c{};
  c.ContextFlags = CONTEXT_FULL;
  SetLastError(0);
  EXPECT_FALSE(GetThreadContext(nullptr, &c));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  LDT_ENTRY entry;
  // This call is refused as unsupported and not because of the null handle, so the error differs
  // from the one above.
  EXPECT_FALSE(GetThreadSelectorEntry(nullptr, 0x2b, &entry));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST(DebugAttach, AttachReportsThreadsAndDetachLeavesItRunning) {
  pid_t pid;
  char *argv[] = {const_cast<char *>(FX_THREADS), const_cast<char *>("spin"), const_cast<char *>("2"), nullptr};
  // Started without the debugging calls, so the test is the plain parent. That lets it check and
  // collect the program with waitpid after the debugger has let go.
  ASSERT_EQ(posix_spawn(&pid, FX_THREADS, nullptr, nullptr, argv, environ), 0);
  // Wait until its threads run.
  for (int i = 0; i < 500; ++i) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    int threads = 0;
    while (std::getline(status, line))
      if (line.rfind("Threads:", 0) == 0)
        threads = std::stoi(line.substr(8));
    if (threads == 3)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  {
    Debuggee d;
    ASSERT_TRUE(d.attach(static_cast<DWORD>(pid)));
    SetLastError(0);
    // The program is already being debugged, so attaching a second time is refused.
    EXPECT_FALSE(DebugActiveProcess(static_cast<DWORD>(pid)));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    ASSERT_TRUE(d.next());
    ASSERT_EQ(d.ev.dwDebugEventCode, CREATE_PROCESS_DEBUG_EVENT);
    // On Linux the first thread's id equals the process id, and the attach has to report that
    // thread with the process.
    EXPECT_EQ(d.ev.dwThreadId, static_cast<DWORD>(pid));
    EXPECT_EQ(reinterpret_cast<uint64_t>(d.ev.u.CreateProcessInfo.lpBaseOfImage), 0x400000u);
    int threads = 0, dlls = 0;
    // Counts thread and library events in whatever order they come and stops at the first of
    // another kind, which has to be the breakpoint that ends the attach.
    while (d.cont() && d.next()) {
      if (d.ev.dwDebugEventCode == CREATE_THREAD_DEBUG_EVENT)
        ++threads;
      else if (d.ev.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT)
        ++dlls;
      else
        break;
    }
    // Two and not three, because the first thread came with the process event.
    EXPECT_EQ(threads, 2);
    EXPECT_GE(dlls, 1);
    ASSERT_EQ(exception_code(d.ev), EXCEPTION_BREAKPOINT);
    EXPECT_EQ(d.ev.dwThreadId, static_cast<DWORD>(pid));
    ASSERT_TRUE(DebugSetProcessKillOnExit(FALSE));
    ASSERT_TRUE(d.cont());
    DEBUG_EVENT e;
    EXPECT_FALSE(WaitForDebugEvent(&e, 50));
    ASSERT_TRUE(DebugActiveProcessStop(static_cast<DWORD>(pid)));
    d.pi.dwProcessId = 0; // nothing left to end
    // The setting outlives this program, so it is put back for the tests that run later in the
    // same process.
    ASSERT_TRUE(DebugSetProcessKillOnExit(TRUE));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  int st;
  // With WNOHANG a result of 0 means that the child exists and has not ended.
  EXPECT_EQ(waitpid(pid, &st, WNOHANG), 0);
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // TracerPid is the process tracing this one, and 0 means that the detach is complete.
    if (line.rfind("TracerPid:", 0) == 0) {
      EXPECT_EQ(std::stoi(line.substr(10)), 0);
    }
  }
  EXPECT_NE(task_state(pid, pid), 't');
  kill(pid, SIGKILL);
  waitpid(pid, &st, 0);
}

TEST(DebugAttach, SignalArrivingAroundDetachReachesTheProgram) {
  pid_t pid;
  char *argv[] = {const_cast<char *>(FX_LOOP), nullptr};
  ASSERT_EQ(posix_spawn(&pid, FX_LOOP, nullptr, nullptr, argv, environ), 0);
  {
    Debuggee d;
    ASSERT_TRUE(d.attach(static_cast<DWORD>(pid)));
    ASSERT_TRUE(d.to_initial_breakpoint());
    ASSERT_TRUE(DebugSetProcessKillOnExit(FALSE));
    // Sent while the program is held: it stops the program again as soon as
    // it runs, and nobody has asked for that stop when the debugger lets go.
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    // The program may run for an instant and then stops for the pending signal. The pause leaves
    // that stop unfetched, so the detach has to find it and pass the signal on.
    ASSERT_TRUE(d.cont());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(DebugActiveProcessStop(static_cast<DWORD>(pid)));
    d.pi.dwProcessId = 0; // nothing left to end
    ASSERT_TRUE(DebugSetProcessKillOnExit(TRUE));
  }
  int st = 0;
  pid_t r = 0;
  // Polls for up to five seconds instead of blocking, so a signal that got lost fails the test and
  // does not hang it.
  for (int i = 0; i < 500 && r == 0; ++i) {
    r = waitpid(pid, &st, WNOHANG);
    if (r == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (r == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &st, 0);
    FAIL() << "the signal was lost on detach";
  }
  ASSERT_EQ(r, pid);
  EXPECT_TRUE(WIFSIGNALED(st));
  // The program has to die of the very signal that was sent, as if no debugger had been there.
  EXPECT_EQ(WTERMSIG(st), SIGTERM);
}

TEST(DebugAttach, ThreadEndingAroundDetachDoesNotHoldBackTheProcessExit) {
  pid_t pid;
  char *argv[] = {const_cast<char *>(FX_THREADS), const_cast<char *>("late"), nullptr};
  ASSERT_EQ(posix_spawn(&pid, FX_THREADS, nullptr, nullptr, argv, environ), 0);
  {
    Debuggee d;
    ASSERT_TRUE(d.attach(static_cast<DWORD>(pid)));
    ASSERT_TRUE(d.to_initial_breakpoint());
    ASSERT_TRUE(DebugSetProcessKillOnExit(FALSE));
    ASSERT_TRUE(d.cont());
    // The second thread ends meanwhile; its end is not waited for.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(DebugActiveProcessStop(static_cast<DWORD>(pid)));
    d.pi.dwProcessId = 0; // nothing left to end
    ASSERT_TRUE(DebugSetProcessKillOnExit(TRUE));
  }
  kill(pid, SIGKILL);
  int st = 0;
  pid_t r = 0;
  // If an ended thread were still waiting to be collected, the exit would not become visible and
  // waitpid would go on returning 0. The limit turns that into a failure instead of a hang.
  for (int i = 0; i < 500 && r == 0; ++i) {
    r = waitpid(pid, &st, WNOHANG);
    if (r == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (r == 0) {
    // A thread left behind for us to collect holds the exit back.
    if (DIR *dir = opendir(("/proc/" + std::to_string(pid) + "/task").c_str())) {
      while (dirent *e = readdir(dir))
        if (e->d_name[0] != '.')
          waitpid(std::atoi(e->d_name), &st, __WALL | WNOHANG);
      closedir(dir);
    }
    waitpid(pid, &st, 0);
    FAIL() << "the process exit was held back after detaching";
  }
  EXPECT_EQ(r, pid);
}

TEST(DebugAttach, RefusedForMissingProcessAndSelf) {
  SetLastError(0);
  // This number is above the highest process id Linux gives out, so it cannot belong to a process
  // by chance.
  EXPECT_FALSE(DebugActiveProcess(0x7ffffff0u));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(DebugActiveProcess(static_cast<DWORD>(getpid())));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(DebugActiveProcessStop(0x7ffffff0u));
}

TEST(DebugConsole, ControlEventReachesTheProcessGroupAsControlC) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP, "", CREATE_NEW_PROCESS_GROUP));
  ASSERT_TRUE(d.to_initial_breakpoint());
  ASSERT_TRUE(d.cont());
  // The group id is the program's process id because it was started in a group of its own. The
  // break event is reported with the control-C code as well.
  ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, d.pi.dwProcessId));
  ASSERT_TRUE(d.next(5000));
  EXPECT_EQ(exception_code(d.ev), DBG_CONTROL_C);
  EXPECT_FALSE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
}

TEST(DebugThreads, EveryEventStopsTheOtherThreads) {
  uint64_t spin_tick = elf_symbol(FX_THREADS, "spin_tick");
  ASSERT_NE(spin_tick, 0u);
  Debuggee d;
  ASSERT_TRUE(d.start(FX_THREADS, "spin 3"));
  ASSERT_TRUE(d.to_initial_breakpoint());
  std::set<DWORD> threads{d.pi.dwThreadId};
  // Four are the first thread and three workers. All of them have to be known before the
  // breakpoint goes in, since the loop below expects nothing but breakpoint hits.
  while (threads.size() < 4) {
    ASSERT_TRUE(d.until(CREATE_THREAD_DEBUG_EVENT));
    threads.insert(d.ev.dwThreadId);
  }
  uint8_t orig = 0, cc = 0xcc;
  SIZE_T n = 0;
  ASSERT_TRUE(ReadProcessMemory(d.pi.hProcess, reinterpret_cast<LPCVOID>(spin_tick), &orig, 1, &n));
  int pid = static_cast<int>(d.pi.dwProcessId);
  std::set<DWORD> hit_by;
  // Goes on until two different threads have hit the breakpoint, for at most 40 rounds. Which
  // thread gets there first is up to the scheduler.
  for (int round = 0; round < 40 && hit_by.size() < 2; ++round) {
    ASSERT_TRUE(WriteProcessMemory(d.pi.hProcess, reinterpret_cast<LPVOID>(spin_tick), &cc, 1, &n));
    ASSERT_TRUE(d.until(EXCEPTION_DEBUG_EVENT));
    ASSERT_EQ(exception_code(d.ev), EXCEPTION_BREAKPOINT);
    ASSERT_EQ(exception_address(d.ev), spin_tick);
    // The hit belongs to one thread, but all four have to be in a tracing stop. The breakpoint can
    // then be taken out without another thread running past the address meanwhile.
    for (DWORD t : threads)
      EXPECT_EQ(task_state(pid, static_cast<int>(t)), 't') << "thread " << t;
    // Take the breakpoint out; every thread stopped on it (this one and any
    // whose report is queued behind it) backs up to run the instruction.
    ASSERT_TRUE(WriteProcessMemory(d.pi.hProcess, reinterpret_cast<LPVOID>(spin_tick), &orig, 1, &n));
    hit_by.insert(d.ev.dwThreadId);
    for (;;) {
      CONTEXT c = d.context();
      c.ContextFlags = CONTEXT_CONTROL;
      c.Rip = spin_tick;
      ASSERT_TRUE(d.set_context(c));
      ASSERT_TRUE(d.cont());
      DEBUG_EVENT e;
      // Nothing within 20 ms means that no further hit was queued, and the program is running
      // again when the next round writes the breakpoint.
      if (!WaitForDebugEvent(&e, 20))
        break;
      // This event was fetched without the Debuggee's help, so its record is updated by hand.
      // Otherwise the context and continue calls of the next pass would go to the wrong event.
      d.ev = e;
      d.outstanding = true;
      ASSERT_EQ(exception_code(e), EXCEPTION_BREAKPOINT);
      hit_by.insert(e.dwThreadId);
    }
  }
  EXPECT_EQ(hit_by.count(d.pi.dwThreadId), 0u);
  EXPECT_GE(hit_by.size(), 2u);
}

TEST(DebugThreads, HitsWaitingToBeReportedStandOnTheBreakpoint) {
  // While one hit is reported, a thread whose hit waits behind it shows
  // the breakpoint's address, and its own event puts it after the
  // instruction, as every breakpoint event has it.
  HotThreads h;
  // A fatal assertion inside a helper leaves just the helper. The wrapper ends the test as well,
  // so it does not go on with a half-started program.
  ASSERT_NO_FATAL_FAILURE(h.start());
  std::set<DWORD> on;
  int waited = 0;
  for (int event = 0; event < 400 && waited < 3; ++event) {
    ASSERT_TRUE(h.d.until(EXCEPTION_DEBUG_EVENT));
    ASSERT_EQ(exception_code(h.d.ev), EXCEPTION_BREAKPOINT);
    ASSERT_EQ(exception_address(h.d.ev), h.at);
    EXPECT_EQ(h.d.context(0, CONTEXT_CONTROL).Rip, h.at + 1);
    // on still holds the threads found waiting at the event before this one. A thread from that
    // set that now reports its own hit is one whose report really had to wait, so the set must be
    // renewed after this count and not before it.
    waited += on.count(h.d.ev.dwThreadId) ? 1 : 0;
    on = h.on_it();
    ASSERT_NO_FATAL_FAILURE(h.back_onto_it());
  }
  EXPECT_GE(waited, 3);
}

TEST(DebugThreads, HitsWaitingWhenTheBreakpointIsTakenOutAreVoid) {
  // The breakpoint taken out at a hit while others wait: their threads run
  // the instruction when the program runs again, and no event of theirs
  // comes; the break-in asked for meanwhile is the next event.
  HotThreads h;
  ASSERT_NO_FATAL_FAILURE(h.start());
  int waiting = 0;
  for (int round = 0; round < 100 && waiting < 3; ++round) {
    uint8_t cc = 0xcc;
    SIZE_T n = 0;
    ASSERT_TRUE(WriteProcessMemory(h.d.pi.hProcess, reinterpret_cast<LPVOID>(h.at), &cc, 1, &n));
    ASSERT_TRUE(h.d.until(EXCEPTION_DEBUG_EVENT));
    ASSERT_EQ(exception_code(h.d.ev), EXCEPTION_BREAKPOINT);
    ASSERT_EQ(exception_address(h.d.ev), h.at);
    // Adds up how many hits were waiting when the breakpoint was removed. Without some of them the
    // rounds would prove nothing, which is why the end asks for three.
    waiting += static_cast<int>(h.on_it().size());
    ASSERT_TRUE(WriteProcessMemory(h.d.pi.hProcess, reinterpret_cast<LPVOID>(h.at), &h.orig, 1, &n));
    ASSERT_NO_FATAL_FAILURE(h.back_onto_it());
    // The break-in marks the end of the round. A hit that should have become void would come
    // before it and show the breakpoint's address.
    ASSERT_TRUE(DebugBreakProcess(h.d.pi.hProcess));
    ASSERT_TRUE(h.d.until(EXCEPTION_DEBUG_EVENT));
    ASSERT_EQ(exception_code(h.d.ev), EXCEPTION_BREAKPOINT);
    EXPECT_NE(exception_address(h.d.ev), h.at) << "round " << round;
    h.on_it();
  }
  EXPECT_GE(waiting, 3);
}

TEST(DebugThreads, ThreadStartedBeforeTheEntryPointRuns) {
  // A library constructor starts a thread and waits for it before the
  // program's entry point is reached: that thread must not be held.
  Debuggee d;
  ASSERT_TRUE(d.start(FX_CTOR_THREAD, ""));
  // The initial breakpoint comes after the library constructors. If the new thread were held, the
  // constructor would wait for it forever and this point would not be reached.
  ASSERT_TRUE(d.to_initial_breakpoint());
  EXPECT_EQ(exception_address(d.ev), elf_entry(FX_CTOR_THREAD));
  ASSERT_TRUE(d.until(EXIT_PROCESS_DEBUG_EVENT));
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, 5u);
}

// A signal that kills the process ends its threads too: their exit events
// name it, as the process's does.
TEST(DebugThreads, ThreadsEndedByTheProcessSignalSayWhich) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_THREADS, "spin 2"));
  ASSERT_TRUE(d.to_initial_breakpoint());
  std::set<DWORD> created, ended;
  // Both workers have to be reported before the kill, so that the set of created threads is
  // complete when it is compared with the ended ones.
  while (created.size() < 2) {
    ASSERT_TRUE(d.until(CREATE_THREAD_DEBUG_EVENT));
    created.insert(d.ev.dwThreadId);
  }
  ASSERT_EQ(kill(static_cast<pid_t>(d.pi.dwProcessId), SIGKILL), 0);
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(d.cont());
    ASSERT_TRUE(d.next());
    if (d.ev.dwDebugEventCode == EXIT_THREAD_DEBUG_EVENT) {
      EXPECT_EQ(d.ev.u.ExitThread.dwTerminationSignal, static_cast<DWORD>(SIGKILL));
      ended.insert(d.ev.dwThreadId);
    } else if (d.ev.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT) {
      break;
    }
  }
  ASSERT_EQ(d.ev.dwDebugEventCode, EXIT_PROCESS_DEBUG_EVENT);
  EXPECT_EQ(d.ev.u.ExitProcess.dwTerminationSignal, static_cast<DWORD>(SIGKILL));
  EXPECT_EQ(ended, created);
}

// A process killed from outside while the debugger holds it (an event
// outstanding, the creator of a thread held in the stop of its clone, a
// thread suspended or not) ends with nobody continuing it: its handle is
// signalled, no thread of it stays in a tracing stop, and its exit, by the
// signal, follows the events still queued.
TEST(DebugThreads, ProcessKilledWhileHeldEnds) {
  for (bool suspend : {false, true}) {
    SCOPED_TRACE(suspend ? "a thread suspended" : "no thread suspended");
    Debuggee d;
    ASSERT_TRUE(d.start(FX_THREADS, "churn /nonexistent"));
    ASSERT_TRUE(d.to_initial_breakpoint());
    ASSERT_TRUE(d.until(CREATE_THREAD_DEBUG_EVENT));
    ASSERT_TRUE(d.until(CREATE_THREAD_DEBUG_EVENT));
    if (suspend) {
      ASSERT_NE(SuspendThread(d.thread_handle()), static_cast<DWORD>(-1));
    }
    pid_t pid = static_cast<pid_t>(d.pi.dwProcessId);
    // Shows that the handle is not signalled yet, so the same wait after the kill proves
    // something.
    EXPECT_EQ(WaitForSingleObject(d.pi.hProcess, 0), WAIT_TIMEOUT);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    // Nothing has been continued since the kill, so this returns in time only if the held process
    // can end by itself.
    EXPECT_EQ(WaitForSingleObject(d.pi.hProcess, 60000), WAIT_OBJECT_0);
    DIR *tasks = opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
    // The directory may already be gone with the process; the loop then ends at once.
    while (dirent *e = tasks ? readdir(tasks) : nullptr) {
      if (e->d_name[0] != '.') {
        EXPECT_NE(task_state(pid, std::atoi(e->d_name)), 't') << e->d_name;
      }
    }
    if (tasks)
      closedir(tasks);
    // The kill does not throw away what was queued. d.ev is still the thread's creation at first,
    // and each event is continued in turn until the exit arrives.
    for (int i = 0; i < 100 && d.ev.dwDebugEventCode != EXIT_PROCESS_DEBUG_EVENT; ++i) {
      ASSERT_TRUE(d.cont());
      ASSERT_TRUE(d.next());
    }
    ASSERT_EQ(d.ev.dwDebugEventCode, EXIT_PROCESS_DEBUG_EVENT);
    EXPECT_EQ(d.ev.u.ExitProcess.dwTerminationSignal, static_cast<DWORD>(SIGKILL));
  }
}

TEST(DebugThreads, HandlesTellWhetherThreadsLive) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_THREADS, "1"));
  ASSERT_TRUE(d.to_initial_breakpoint());
  ASSERT_TRUE(d.until(CREATE_THREAD_DEBUG_EVENT));
  HANDLE h = d.ev.u.CreateThread.hThread;
  DWORD tid = d.ev.dwThreadId;
  EXPECT_EQ(GetThreadId(h), tid);
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  ASSERT_TRUE(d.until(EXIT_THREAD_DEBUG_EVENT));
  EXPECT_EQ(d.ev.dwThreadId, tid);
  // The exit event has been reported but not yet continued, and the handle is already signalled
  // and gives the final code.
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, d.ev.u.ExitThread.dwExitCode);
  CONTEXT c{};
  c.ContextFlags = CONTEXT_CONTROL;
  // An ended thread has no registers left to read, though its handle still serves for waiting, for
  // the exit code and for closing.
  EXPECT_FALSE(GetThreadContext(h, &c));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_TRUE(CloseHandle(h));
}

// Short threads started and joined without pause: at every event, each
// thread told of and whose exit is not reported yet can be suspended,
// resumed and have its context read, and its handle is not signalled,
// also when it is ending as the event comes; its exit event follows.
TEST(DebugThreads, EndingThreadsStayUsableUntilTheirExitIsReported) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_THREADS, "churn /nonexistent"));
  ASSERT_TRUE(d.to_initial_breakpoint());
  // Holds the threads that have been reported and have not ended, starting with the first thread,
  // which gets no creation event of its own.
  std::map<DWORD, HANDLE> live{{d.pi.dwThreadId, d.pi.hThread}};
  int ended = 0, failures = 0;
  for (int event = 0; event < 3000 && failures < 5; ++event) {
    ASSERT_TRUE(d.cont());
    ASSERT_TRUE(d.next());
    if (d.ev.dwDebugEventCode == CREATE_THREAD_DEBUG_EVENT)
      live[d.ev.dwThreadId] = d.ev.u.CreateThread.hThread;
    if (d.ev.dwDebugEventCode == EXIT_THREAD_DEBUG_EVENT) {
      // Erasing exactly one entry means that the thread was known and that its exit was not
      // reported before.
      EXPECT_EQ(live.erase(d.ev.dwThreadId), 1u) << "thread " << d.ev.dwThreadId;
      ++ended;
    }
    for (const auto &[tid, h] : live) {
      CONTEXT c{};
      c.ContextFlags = CONTEXT_CONTROL;
      DWORD code = 0;
      // Each call stands to the left of the && so that it is made even after an earlier one
      // failed. With the operands swapped, a failed context read would skip ResumeThread and leave
      // the thread suspended for good.
      bool usable = SuspendThread(h) != static_cast<DWORD>(-1);
      usable = GetThreadContext(h, &c) && usable;
      usable = ResumeThread(h) != static_cast<DWORD>(-1) && usable;
      usable = GetExitCodeThread(h, &code) && code == STILL_ACTIVE && usable;
      usable = WaitForSingleObject(h, 0) == WAIT_TIMEOUT && usable;
      if (!usable) {
        ADD_FAILURE() << "thread " << tid << " at event " << event << " (code " << d.ev.dwDebugEventCode << "), error "
                      << GetLastError();
        ++failures;
      }
    }
  }
  // Makes sure that the run really had many threads ending, since the checks above would also pass
  // on a program that barely starts any.
  EXPECT_GT(ended, 100);
}

TEST(DebugLibraries, OwnBreakpointAtTheLibraryNotificationAddress) {
  // The caller's int3 at the same address as the hidden one is reported as
  // its own breakpoint, and the library events still come.
  std::string plug = real(FX_PLUG);
  Debuggee d;
  ASSERT_TRUE(d.start(FX_DLOPEN, "\"" + plug + "\""));
  ASSERT_TRUE(d.to_initial_breakpoint());
  uint64_t dynamic = elf_section(FX_DLOPEN, ".dynamic");
  uint64_t r_debug = 0, r_brk = 0;
  SIZE_T n = 0;
  for (int i = 0; i < 64 && !r_debug; ++i) {
    uint64_t dyn[2];
    ASSERT_TRUE(ReadProcessMemory(d.pi.hProcess, reinterpret_cast<LPCVOID>(dynamic + 16 * i), dyn, 16, &n));
    if (dyn[0] == 0)
      break;
    if (dyn[0] == 21)
      r_debug = dyn[1];
  }
  ASSERT_TRUE(ReadProcessMemory(d.pi.hProcess, reinterpret_cast<LPCVOID>(r_debug + 16), &r_brk, 8, &n));
  uint8_t orig = 0, cc = 0xcc;
  // The read leaves the hidden int3 out, so orig is the program's real byte and can later be
  // written back to remove just the caller's own breakpoint.
  ASSERT_TRUE(ReadProcessMemory(d.pi.hProcess, reinterpret_cast<LPCVOID>(r_brk), &orig, 1, &n));
  ASSERT_TRUE(WriteProcessMemory(d.pi.hProcess, reinterpret_cast<LPVOID>(r_brk), &cc, 1, &n));
  bool loaded = false;
  int hits = 0;
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(d.cont());
    ASSERT_TRUE(d.next());
    if (d.ev.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT) {
      loaded = loaded || d.read_name(d.ev.u.LoadDll) == plug;
    } else if (exception_code(d.ev) == EXCEPTION_BREAKPOINT) {
      ASSERT_EQ(exception_address(d.ev), r_brk);
      ++hits;
      // Step off it the usual way; the hidden one stays underneath.
      ASSERT_TRUE(WriteProcessMemory(d.pi.hProcess, reinterpret_cast<LPVOID>(r_brk), &orig, 1, &n));
      CONTEXT c = d.context();
      EXPECT_EQ(c.Rip, r_brk + 1);
      c.Rip = r_brk;
      c.EFlags |= 0x100;
      ASSERT_TRUE(d.set_context(c));
      ASSERT_TRUE(d.until(EXCEPTION_DEBUG_EVENT));
      ASSERT_EQ(exception_code(d.ev), EXCEPTION_SINGLE_STEP);
      EXPECT_NE(d.context().Rip, r_brk);
      // Put back after each step, so the next library notification hits it as well.
      ASSERT_TRUE(WriteProcessMemory(d.pi.hProcess, reinterpret_cast<LPVOID>(r_brk), &cc, 1, &n));
    } else if (d.ev.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT) {
      break;
    }
  }
  EXPECT_TRUE(loaded);
  EXPECT_GE(hits, 2); // before and after the load, and again for the unload
  ASSERT_EQ(d.ev.dwDebugEventCode, EXIT_PROCESS_DEBUG_EVENT);
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, 42u);
}

TEST(DebugCreate, PositionIndependentProgramReportsItsLoadAddress) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP_PIE, "exit 6"));
  ASSERT_TRUE(d.next());
  ASSERT_EQ(d.ev.dwDebugEventCode, CREATE_PROCESS_DEBUG_EVENT);
  uint64_t base = reinterpret_cast<uint64_t>(d.ev.u.CreateProcessInfo.lpBaseOfImage);
  // This program has no fixed address, so the base is compared with where the kernel mapped it.
  // Its ELF entry is an offset: base 0x555555554000 and entry 0x1060 make a start address of
  // 0x555555555060.
  EXPECT_EQ(base, mapping_start(d.pi.dwProcessId, real(FX_LOOP_PIE)));
  EXPECT_EQ(reinterpret_cast<uint64_t>(d.ev.u.CreateProcessInfo.lpStartAddress), base + elf_entry(FX_LOOP_PIE));
  ASSERT_TRUE(d.to_initial_breakpoint());
  EXPECT_EQ(d.context().Rip, base + elf_entry(FX_LOOP_PIE));
  ASSERT_TRUE(d.until(EXIT_PROCESS_DEBUG_EVENT));
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, 6u);
}

TEST(DebugCreate, ExecReplacesTheLibrariesOfTheProgram) {
  Debuggee d;
  // The program replaces itself with a fresh copy of itself that exits with 5. The process stays
  // the same, so the change shows in the library events.
  ASSERT_TRUE(d.start(FX_LOOP, std::string("exec ") + FX_LOOP + " exit 5"));
  ASSERT_TRUE(d.to_initial_breakpoint());
  int unloads = 0, loads_after = 0;
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(d.cont());
    ASSERT_TRUE(d.next());
    if (d.ev.dwDebugEventCode == UNLOAD_DLL_DEBUG_EVENT)
      ++unloads;
    // Loads count only after the first unload, which leaves out those of the program before the
    // exec.
    if (d.ev.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT && unloads)
      ++loads_after;
    if (d.ev.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT)
      break;
  }
  ASSERT_EQ(d.ev.dwDebugEventCode, EXIT_PROCESS_DEBUG_EVENT);
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, 5u);
  EXPECT_GE(unloads, 1);
  // The old and the new program are the same file and need the same libraries, so as many have to
  // come as went.
  EXPECT_EQ(loads_after, unloads);
}

TEST(DebugCreate, ExitBeforeTheEntryPointFollowsTheCreateEvent) {
  // Without the library path the dynamic linker gives up before the program
  // starts.
  std::string env = "PATH=/usr/bin:/bin";
  // An environment block is a row of strings that each end in a null, closed by one more null. The
  // first of these two ends the string and the second ends the block.
  env.push_back('\0');
  env.push_back('\0');
  Debuggee d;
  // CreateProcessA takes a command line it may write to, so a string's own buffer is passed and
  // not a literal.
  std::string cmd = std::string("\"") + FX_NEEDS_PLUG + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  int devnull = open("/dev/null", O_WRONLY);
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = platform_handle_from_fd(0);
  si.hStdOutput = si.hStdError = platform_handle_from_fd(devnull);
  ASSERT_TRUE(CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, env.data(), nullptr,
                             &si, &d.pi));
  close(devnull);
  ASSERT_TRUE(d.next());
  EXPECT_EQ(d.ev.dwDebugEventCode, CREATE_PROCESS_DEBUG_EVENT);
  ASSERT_TRUE(d.cont());
  ASSERT_TRUE(d.next());
  ASSERT_EQ(d.ev.dwDebugEventCode, EXIT_PROCESS_DEBUG_EVENT);
  // The dynamic linker exits with 127 when it cannot find a library. The program's entry point is
  // never reached, so no breakpoint comes between the two events.
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, 127u);
}

TEST(DebugCreate, EnvironmentBlockAndDirectoryReachTheProgram) {
  std::string dir = real(FX_PLUG);
  dir = dir.substr(0, dir.rfind('/'));
  // The dot is looked up from the directory the program starts in. The library is therefore found
  // only if both the environment and the directory arrive; either one alone is not enough.
  std::string env = "LD_LIBRARY_PATH=.";
  env.push_back('\0');
  env += "OTHER=1";
  env.push_back('\0');
  env.push_back('\0');
  Debuggee d;
  std::string cmd = std::string("\"") + FX_NEEDS_PLUG + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  ASSERT_TRUE(CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, env.data(),
                             dir.c_str(), &si, &d.pi));
  ASSERT_TRUE(d.to_initial_breakpoint());
  bool plug = false;
  // The libraries were loaded on the way to the initial breakpoint, so the load is looked for
  // among the events already passed.
  for (const auto &e : d.seen)
    if (e.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT) {
      plug = plug || d.read_name(e.u.LoadDll).find("libplatform_fxplug.so") != std::string::npos;
    }
  EXPECT_TRUE(plug);
  // The module list names it by its full path.
  HMODULE mods[64];
  DWORD needed = 0;
  ASSERT_TRUE(EnumProcessModules(d.pi.hProcess, mods, sizeof mods, &needed));
  bool full = false;
  char name[MAX_PATH];
  for (DWORD i = 1; i < needed / sizeof(HMODULE) && i < 64; ++i)
    if (GetModuleFileNameExA(d.pi.hProcess, mods[i], name, sizeof name) > 0) {
      full = full || std::string(name) == real(FX_PLUG);
    }
  EXPECT_TRUE(full);
  ASSERT_TRUE(d.until(EXIT_PROCESS_DEBUG_EVENT));
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, 43u);
}

TEST(DebugCreate, WithoutDebuggingTheProgramJustRuns) {
  std::string cmd = std::string("\"") + FX_LOOP + "\" exit 9";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 5000), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, 9u);
  DEBUG_EVENT e;
  // Started without a debugging flag, the program has to leave no event behind, not even its exit.
  EXPECT_FALSE(WaitForDebugEvent(&e, 10));
  // Collects the child if that has not been done yet. The result is ignored, so it does not matter
  // which of the two it was.
  waitpid(static_cast<pid_t>(pi.dwProcessId), nullptr, 0);
}

TEST(DebugWait, RefusedWhileAnEventIsNotContinuedOrNothingIsDebugged) {
  DEBUG_EVENT e;
  SetLastError(0);
  // An infinite wait with nothing to wait for has to be refused at once, or the test would never
  // return from it.
  EXPECT_FALSE(WaitForDebugEvent(&e, INFINITE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP, "exit 0"));
  ASSERT_TRUE(d.next());
  // The fetched event has not been continued, so no other could ever come, and this wait has to be
  // refused too, with a different error.
  EXPECT_FALSE(WaitForDebugEvent(&e, INFINITE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(DebugCreate, ChildrenOfTheProgramRunFreeWithoutHiddenBreakpoints) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_FORK, "\"" + real(FX_PLUG) + "\" \"" + std::string(FX_LOOP) + "\""));
  ASSERT_TRUE(d.to_initial_breakpoint());
  ASSERT_TRUE(d.until(EXIT_PROCESS_DEBUG_EVENT));
  // An event with another process id would mean that a child was being debugged as well.
  for (const auto &e : d.seen)
    EXPECT_EQ(e.dwProcessId, d.pi.dwProcessId);
  // The children have no debugger to catch an int3 left in their copy of the memory. One that ran
  // into it would die of SIGTRAP, and the program's result would not be 47.
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, 47u);
}

// The byte under a breakpoint the debugger writes is the one in memory
// then, also when the debugger read another there before the program ran
// and changed it: a copy of the program made later gets that one back.
TEST(DebugCreate, ChildrenGetTheByteUnderABreakpointAsTheProgramLeftIt) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_MARK, ""));
  ASSERT_TRUE(d.to_initial_breakpoint());
  ASSERT_TRUE(d.until(EXCEPTION_DEBUG_EVENT));
  // At its first stop the program has the address of the byte in Rax. It has to be taken now,
  // since later stops need not keep the register.
  auto at = reinterpret_cast<LPVOID>(d.context().Rax);
  uint8_t byte = 0;
  SIZE_T done = 0;
  ASSERT_TRUE(ReadProcessMemory(d.pi.hProcess, at, &byte, 1, &done));
  EXPECT_EQ(byte, 0x11);
  ASSERT_TRUE(d.until(EXCEPTION_DEBUG_EVENT));
  ASSERT_EQ(exception_code(d.ev), EXCEPTION_POSIX_SIGNAL);
  const uint8_t trap = 0xcc;
  // Written without reading the byte again. The earlier read saw 0x11, so the byte to keep under
  // the breakpoint has to be fetched at this write and not remembered from that read.
  ASSERT_TRUE(WriteProcessMemory(d.pi.hProcess, at, &trap, 1, &done));
  ASSERT_TRUE(d.until(EXIT_PROCESS_DEBUG_EVENT));
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, 0x22u);
}

struct LaunchCase {
  const char *application; // null: none
  std::string command_line;
  std::string output;
};

static void PrintTo(const LaunchCase &c, std::ostream *os) {
  *os << c.command_line;
}

class DebugLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(DebugLaunch, ProgramAndArgumentsComeFromNameAndCommandLine) {
  const LaunchCase &lc = GetParam();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = platform_handle_from_fd(0);
  si.hStdOutput = platform_handle_from_fd(fds[1]);
  si.hStdError = platform_handle_from_fd(2);
  Debuggee d;
  // The parameter is constant and CreateProcessA needs a writable command line, so it gets a copy.
  std::string cmd = lc.command_line;
  ASSERT_TRUE(CreateProcessA(lc.application, cmd.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr,
                             nullptr, &si, &d.pi));
  // The test's own copy of the write end has to go, or the read loop below would wait forever for
  // the end of the data.
  close(fds[1]);
  ASSERT_TRUE(d.until(EXIT_PROCESS_DEBUG_EVENT));
  EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, 0u);
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0)
    out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  EXPECT_EQ(out, lc.output);
}

// With an application name given, the first word of the command line is just argument zero and
// does not choose the program, so "first args" still starts the fixture.
INSTANTIATE_TEST_SUITE_P(Forms, DebugLaunch,
                         ::testing::Values(
                             // Arguments after a blank: the program's name stands in as argument zero.
                             LaunchCase{FX_LOOP, " args x y", std::string("[") + FX_LOOP + "]\n[args]\n[x]\n[y]\n"},
                             LaunchCase{FX_LOOP, "first args", "[first]\n[args]\n"},
                             // A bare name is looked up along PATH.
                             LaunchCase{nullptr, "echo from path", "from path\n"}));

namespace {
// Atomic because the handler may be run on another thread than the one that reads the count.
std::atomic<int> console_handler_calls{0};
BOOL console_handler(DWORD) {
  ++console_handler_calls;
  // Says that the event has been dealt with, so the default action, which would end the test
  // process, does not follow.
  return TRUE;
}
} // namespace

TEST(DebugConsole, InterruptOfTheDebuggerReachesProgramsInTheirOwnGroup) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP, "", CREATE_NEW_PROCESS_GROUP));
  ASSERT_TRUE(d.to_initial_breakpoint());
  ASSERT_TRUE(d.cont());
  ASSERT_TRUE(SetConsoleCtrlHandler(console_handler, TRUE));
  // The signal goes to the test process alone. The program is in a group of its own and would not
  // get it, so the event below shows that the interrupt was passed on.
  raise(SIGINT);
  bool got = d.next(5000);
  // The handler is removed before the result is checked, so a failed assertion cannot leave it in
  // place for later tests.
  ASSERT_TRUE(SetConsoleCtrlHandler(console_handler, FALSE));
  ASSERT_TRUE(got);
  EXPECT_EQ(exception_code(d.ev), DBG_CONTROL_C);
  EXPECT_EQ(console_handler_calls.load(), 1);
}

// Interrupts sent while the program is held, and said to be answered
// before it runs again, make no event; one sent after that does, also
// when an answered one is still pending then.
TEST(DebugConsole, AnsweredInterruptsMakeNoEventButLaterOnesDo) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP, "", CREATE_NEW_PROCESS_GROUP));
  ASSERT_TRUE(d.to_initial_breakpoint());
  ASSERT_TRUE(d.cont());
  ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, d.pi.dwProcessId));
  ASSERT_TRUE(d.next(5000));
  ASSERT_EQ(exception_code(d.ev), DBG_CONTROL_C);

  // A second interrupt and a break-in while the first one's stop is held.
  ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, d.pi.dwProcessId));
  ASSERT_TRUE(DebugBreakProcess(d.pi.hProcess));
  // Answers both requests made since the stop, the interrupt and the break-in. Only requests made
  // before this call are covered.
  ASSERT_TRUE(platform_debug_forget_interrupts(d.pi.dwProcessId));
  ASSERT_TRUE(d.cont());
  // A break-in asked for now is the next event, neither of the two.
  ASSERT_TRUE(DebugBreakProcess(d.pi.hProcess));
  ASSERT_TRUE(d.next(5000));
  EXPECT_EQ(exception_code(d.ev), static_cast<DWORD>(EXCEPTION_BREAKPOINT));

  // An interrupt sent once the earlier ones were answered, the second of
  // them still pending: one event.
  ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, d.pi.dwProcessId));
  ASSERT_TRUE(platform_debug_forget_interrupts(d.pi.dwProcessId));
  // The order of these calls matters: sent after the earlier one was answered, this interrupt has
  // to be reported, and moved above that call it would be dropped with the rest.
  ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, d.pi.dwProcessId));
  ASSERT_TRUE(d.cont());
  ASSERT_TRUE(d.next(5000));
  EXPECT_EQ(exception_code(d.ev), DBG_CONTROL_C);

  SetLastError(0);
  EXPECT_FALSE(platform_debug_forget_interrupts(0x7ffffff0u));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(DebugBreakIn, RequestBeforeStartUpWaitsForTheInitialEvents) {
  Debuggee d;
  ASSERT_TRUE(d.start(FX_LOOP, ""));
  // Asked for before any event has been fetched. The request must neither get lost nor push in
  // front of the start-up events, so it is kept until the program runs.
  ASSERT_TRUE(DebugBreakProcess(d.pi.hProcess));
  ASSERT_TRUE(d.next());
  EXPECT_EQ(d.ev.dwDebugEventCode, CREATE_PROCESS_DEBUG_EVENT);
  ASSERT_TRUE(d.to_initial_breakpoint());
  EXPECT_EQ(exception_address(d.ev), elf_entry(FX_LOOP));
  // Then the break-in, once the program runs.
  ASSERT_TRUE(d.cont());
  ASSERT_TRUE(d.next(5000));
  EXPECT_EQ(exception_code(d.ev), EXCEPTION_BREAKPOINT);
}

class DebugKillOnExit : public ::testing::TestWithParam<bool> {};

TEST_P(DebugKillOnExit, DecidesWhetherTheProgramOutlivesTheDebugger) {
  // A child acts as the debugger: it starts the program, lets it run and
  // exits; the program's id comes back through a pipe.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The setting takes effect when the debugger itself exits, so the debugger has to be a process
  // of its own that can end while the test watches.
  pid_t debugger = fork();
  ASSERT_GE(debugger, 0);
  if (debugger == 0) {
    close(fds[0]);
    Debuggee d;
    bool ok = d.start(FX_LOOP, "") && d.to_initial_breakpoint() &&
              DebugSetProcessKillOnExit(GetParam() ? TRUE : FALSE) && d.cont();
    // An id of 0 tells the parent that the set-up failed, and the write is made either way so the
    // parent is not left waiting.
    DWORD pid = ok ? d.pi.dwProcessId : 0;
    ssize_t w = write(fds[1], &pid, sizeof pid);
    (void)w;
    // _exit skips destructors. A normal return would let the Debuggee clean up its program, and
    // the result would no longer depend on the setting alone.
    _exit(ok ? 0 : 1);
  }
  close(fds[1]);
  DWORD pid = 0;
  ASSERT_EQ(read(fds[0], &pid, sizeof pid), static_cast<ssize_t>(sizeof pid));
  close(fds[0]);
  int st;
  ASSERT_EQ(waitpid(debugger, &st, 0), debugger);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  ASSERT_NE(pid, 0u);
  // A process that has ended but has not been collected still shows up in /proc, so the zombie and
  // dead states count as gone.
  auto alive = [&] {
    char s = task_state(static_cast<int>(pid), static_cast<int>(pid));
    return s != '?' && s != 'Z' && s != 'X';
  };
  bool still = alive();
  // When the program is to be ended, it gets up to a second to disappear, and the loop stops as
  // soon as it has.
  for (int i = 0; i < 100 && still && GetParam(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    still = alive();
  }
  // When it is to survive, one look is not enough. The pause gives a late kill time to show before
  // the second look.
  if (!GetParam()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    still = alive();
  }
  EXPECT_EQ(still, !GetParam());
  // Cleans up after the case in which the program lives on. It is not a child of the test, so
  // there is nothing to collect here.
  kill(static_cast<pid_t>(pid), SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Settings, DebugKillOnExit, ::testing::Bool());
