// Helpers of the debugging tests: symbols and sections of fixture files, and
// a small driver around the debug-event loop.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "kez_platform/windows.h"

uint64_t elf_symbol(const std::string &path, const std::string &name);
uint64_t elf_section(const std::string &path, const std::string &name);
uint64_t elf_entry(const std::string &path);

// The exception code of an exception event (0 for any other event), and
// its address.
DWORD exception_code(const DEBUG_EVENT &e);
uint64_t exception_address(const DEBUG_EVENT &e);

// One debugged process, ended (killed and drained) when the driver goes.
class Debuggee {
public:
  ~Debuggee();
  bool start(const std::string &program, const std::string &args, DWORD extra_flags = 0,
             STARTUPINFOA *startup = nullptr);
  bool attach(DWORD pid);
  // Waits for the next event (at most ms); false on time-out.
  bool next(DWORD ms = 10000);
  bool cont(DWORD status = DBG_CONTINUE);
  // Continues and waits until an event of the code arrives (others are
  // continued); false when it does not come.
  bool until(DWORD code, DWORD ms = 10000);
  // Skips to the initial breakpoint.
  bool to_initial_breakpoint();
  // The handle of a thread from its create event (0: the event's thread).
  HANDLE thread_handle(DWORD tid = 0);
  CONTEXT context(DWORD tid = 0, DWORD flags = CONTEXT_ALL);
  bool set_context(const CONTEXT &c, DWORD tid = 0);
  std::string read_name(const LOAD_DLL_DEBUG_INFO &info);
  void finish();

  DEBUG_EVENT ev{};
  bool outstanding = false;
  PROCESS_INFORMATION pi{};
  std::vector<DEBUG_EVENT> seen;
  bool exited = false;
};

// Four threads that run into a breakpoint on the second instruction of
// spin_tick, three bytes long (no thread stands one byte after it on its
// own), once each is at the initial breakpoint: the driver, its threads
// and the breakpoint's address.
struct HotThreads {
  Debuggee d;
  std::set<DWORD> threads;
  uint64_t at = 0;
  uint8_t orig = 0;

  void start();
  // The threads other than the event's that stand on the breakpoint; none
  // stands one byte after it.
  std::set<DWORD> on_it();
  // Puts the event's thread back onto the breakpoint, to meet it again.
  void back_onto_it();
};

// The state letter of /proc/PID/task/TID/stat.
char task_state(int pid, int tid);
