// The debugging interface when the kernel's timing overtakes the layer: the
// end of a process, a thread told of as stopped before it is in its stop.
// The layer's ptrace calls go through the wrapper below, which can end the
// program or fail a request at a chosen point of the layer's work, so that
// a race that otherwise takes a loaded machine and many runs happens every
// time.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "test-support.h"

namespace {

using ptrace_fn = long (*)(enum __ptrace_request, ...);

ptrace_fn real_ptrace() {
  static ptrace_fn real = reinterpret_cast<ptrace_fn>(dlsym(RTLD_NEXT, "ptrace"));
  return real;
}

// Whether thread TID is in the stop of its clone event.
bool in_clone_stop(pid_t tid) {
  siginfo_t si{};
  return real_ptrace()(PTRACE_GETSIGINFO, tid, nullptr, &si) == 0 &&
         si.si_code == (SIGTRAP | (PTRACE_EVENT_CLONE << 8));
}

// Once armed, the next read of a clone event's message while the program's
// main thread runs first ends the program (main returns once END_FILE
// exists) and waits until the end has killed the creating thread out of
// its stop (ENDED_IN_CLONE_STOP tells whether it did).
std::string end_file;
bool end_armed = false;
bool ended_in_clone_stop = false;
// The main thread, and whether the layer let it run last (rather than
// asked it to stop).
pid_t main_thread = 0;
bool main_runs = false;

void end_the_program(pid_t tid) {
  end_armed = false;
  std::ofstream(end_file).put('\n');
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (in_clone_stop(tid) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  ended_in_clone_stop = !in_clone_stop(tid);
}

// The count of threads of process PID.
int thread_count(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Threads:", 0) == 0)
      return std::stoi(line.substr(8));
  return 0;
}

// Once armed, the first request that needs the thread stopped, after the
// layer let a thread run, fails as the kernel's does while the thread it
// reported stopped is still on its way into the stop (LATE_STOPS counts
// them).
bool stops_late = false;
std::set<pid_t> let_run;
int late_stops = 0;

bool needs_a_stop(enum __ptrace_request request) {
  switch (request) {
  case PTRACE_GETREGS:
  case PTRACE_SETREGS:
  case PTRACE_GETFPREGS:
  case PTRACE_GETSIGINFO:
  case PTRACE_GETEVENTMSG:
  case PTRACE_PEEKUSER:
  case PTRACE_POKEUSER:
    return true;
  default:
    return false;
  }
}

} // namespace

extern "C" long ptrace(enum __ptrace_request request, ...) noexcept {
  va_list ap;
  va_start(ap, request);
  pid_t tid = va_arg(ap, pid_t);
  void *addr = va_arg(ap, void *);
  void *data = va_arg(ap, void *);
  va_end(ap);
  if (request == PTRACE_GETEVENTMSG && end_armed && main_runs && in_clone_stop(tid))
    end_the_program(tid);
  if (stops_late && needs_a_stop(request) && let_run.erase(tid)) {
    ++late_stops;
    errno = ESRCH;
    return -1;
  }
  long r = real_ptrace()(request, tid, addr, data);
  if (stops_late && r == 0 && (request == PTRACE_CONT || request == PTRACE_SINGLESTEP))
    let_run.insert(tid);
  if (tid == main_thread && r == 0 && (request == PTRACE_CONT || request == PTRACE_SINGLESTEP))
    main_runs = true;
  else if (tid == main_thread && (request == PTRACE_INTERRUPT || request == PTRACE_SEIZE))
    main_runs = false;
  return r;
}

// A thread that reported a new thread is killed by the end of its process
// before the layer reads which thread it created: its end and the new
// thread's are taken as they come, and the end of the process is reported.
// A status lost instead leaves the layer waiting for good: the alarm ends
// the test then.
TEST(DebugExitRace, CreatorKilledOutOfItsCloneEventLetsTheEndBeReported) {
  char dir[] = "/tmp/platform-exit-race-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  end_file = std::string(dir) + "/end";
  pid_t pid;
  char *argv[] = {const_cast<char *>(FX_THREADS), const_cast<char *>("churn"), end_file.data(), nullptr};
  ASSERT_EQ(posix_spawn(&pid, FX_THREADS, nullptr, nullptr, argv, environ), 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (thread_count(pid) < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  main_thread = pid;
  alarm(120);
  {
    Debuggee d;
    ASSERT_TRUE(d.attach(static_cast<DWORD>(pid)));
    ASSERT_TRUE(d.to_initial_breakpoint());
    end_armed = true;
    ASSERT_TRUE(d.until(EXIT_PROCESS_DEBUG_EVENT, 60000));
    EXPECT_EQ(d.ev.u.ExitProcess.dwExitCode, 0u);
    EXPECT_TRUE(ended_in_clone_stop);
  }
  alarm(0);
  unlink(end_file.c_str());
  rmdir(dir);
}

// Threads that hit a breakpoint over and over, each hit's first look at its
// thread finding the thread not yet in its stop: every hit is still
// reported as the breakpoint's, its thread after the instruction, and no
// thread is sent anywhere else (a stop looked at with registers the kernel
// would not give is of a thread at address 0, and moving it back by the
// instruction's byte sends it to the last address there is).
TEST(DebugStopRace, ALookBeforeTheThreadIsInItsStopWaitsForTheStop) {
  HotThreads h;
  ASSERT_NO_FATAL_FAILURE(h.start());
  stops_late = true;
  for (int event = 0; event < 100; ++event) {
    ASSERT_TRUE(h.d.until(EXCEPTION_DEBUG_EVENT));
    ASSERT_EQ(exception_code(h.d.ev), EXCEPTION_BREAKPOINT);
    ASSERT_EQ(exception_address(h.d.ev), h.at);
    for (DWORD t : h.threads)
      EXPECT_NE(h.d.context(t, CONTEXT_CONTROL).Rip, ~0ull) << "thread " << t;
    EXPECT_EQ(h.d.context(0, CONTEXT_CONTROL).Rip, h.at + 1);
    ASSERT_NO_FATAL_FAILURE(h.back_onto_it());
  }
  stops_late = false;
  EXPECT_GT(late_stops, 0);
}

// Threads whose hits wait to be reported behind the one handed out when
// the process is killed: what they reported is void, and the end of the
// process is all that follows (a hit handed out then is of a thread that
// is gone, whose context cannot be read).
TEST(DebugStopRace, HitsWaitingWhenTheProcessIsKilledAreNotReported) {
  HotThreads h;
  ASSERT_NO_FATAL_FAILURE(h.start());
  bool others_waited = false;
  for (int event = 0; event < 400 && !others_waited; ++event) {
    ASSERT_TRUE(h.d.until(EXCEPTION_DEBUG_EVENT));
    ASSERT_EQ(exception_code(h.d.ev), EXCEPTION_BREAKPOINT);
    others_waited = !h.on_it().empty();
    if (!others_waited) {
      ASSERT_NO_FATAL_FAILURE(h.back_onto_it());
    }
  }
  ASSERT_TRUE(others_waited);
  ASSERT_EQ(kill(static_cast<pid_t>(h.d.pi.dwProcessId), SIGKILL), 0);
  ASSERT_TRUE(h.d.cont());
  for (;;) {
    ASSERT_TRUE(h.d.next(30000));
    EXPECT_NE(h.d.ev.dwDebugEventCode, static_cast<DWORD>(EXCEPTION_DEBUG_EVENT))
        << "exception 0x" << std::hex << exception_code(h.d.ev) << " of thread " << std::dec << h.d.ev.dwThreadId;
    if (h.d.ev.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT)
      break;
    ASSERT_TRUE(h.d.cont());
  }
}
