// Shared between the files of the debugging layer.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kez_platform/windows.h"

namespace kez_platform {

// The Windows error code that stands for a C library errno value.
DWORD error_from_errno(int e);

struct ModuleRecord {
  uint64_t base = 0;
  uint64_t size = 0;
  uint64_t entry = 0;
  std::string name;
};

// The console's interrupt, passed on to the debugged programs that share the
// console but lead process groups of their own, and to those kept in the
// debugger's group unless the terminal sent it (it reached them too).
// Async-signal-safe.
void debug_console_interrupt(bool from_terminal);

// The executable first, then the libraries in load order; false when the
// process is not being debugged.
bool debug_list_modules(pid_t pid, std::vector<ModuleRecord> *out);
// The module with that base (0 stands for the executable).
bool debug_lookup_module(pid_t pid, uint64_t base, ModuleRecord *out, size_t *index);

} // namespace kez_platform
