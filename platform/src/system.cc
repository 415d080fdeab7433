// Run-time binding of the system entry points, console control handlers and
// the privilege calls.

#include <dlfcn.h>
#include <signal.h>
#include <strings.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "debug_internal.h"
#include "kez_platform/windows.h"

namespace {

struct EntryPoint {
  const char *name;
  FARPROC address;
};

template <typename F> FARPROC entry(F *f) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void *>(f));
}

const EntryPoint kernel32_entries[] = {
    {"CloseHandle", entry(CloseHandle)},
    {"ContinueDebugEvent", entry(ContinueDebugEvent)},
    {"CreateProcessA", entry(CreateProcessA)},
    {"DebugActiveProcess", entry(DebugActiveProcess)},
    {"DebugActiveProcessStop", entry(DebugActiveProcessStop)},
    {"DebugBreakProcess", entry(DebugBreakProcess)},
    {"DebugSetProcessKillOnExit", entry(DebugSetProcessKillOnExit)},
    {"FlushInstructionCache", entry(FlushInstructionCache)},
    {"GenerateConsoleCtrlEvent", entry(GenerateConsoleCtrlEvent)},
    {"GetThreadContext", entry(GetThreadContext)},
    {"GetThreadSelectorEntry", entry(GetThreadSelectorEntry)},
    {"OpenProcess", entry(OpenProcess)},
    {"ReadProcessMemory", entry(ReadProcessMemory)},
    {"ResumeThread", entry(ResumeThread)},
    {"SetConsoleCtrlHandler", entry(SetConsoleCtrlHandler)},
    {"SetThreadContext", entry(SetThreadContext)},
    {"SuspendThread", entry(SuspendThread)},
    {"TerminateProcess", entry(TerminateProcess)},
    {"WaitForDebugEvent", entry(WaitForDebugEvent)},
    {"WriteProcessMemory", entry(WriteProcessMemory)},
    {nullptr, nullptr},
};

const EntryPoint psapi_entries[] = {
    {"EnumProcessModules", entry(EnumProcessModules)},
    {"GetModuleInformation", entry(GetModuleInformation)},
    {"GetModuleFileNameExA", entry(GetModuleFileNameExA)},
    {nullptr, nullptr},
};

const EntryPoint advapi32_entries[] = {
    {"OpenProcessToken", entry(OpenProcessToken)},
    {"LookupPrivilegeValueA", entry(LookupPrivilegeValueA)},
    {"AdjustTokenPrivileges", entry(AdjustTokenPrivileges)},
    {nullptr, nullptr},
};

struct SystemLibrary {
  const char *name;
  const char *short_name;
  const EntryPoint *entries;
};

const SystemLibrary system_libraries[] = {
    {"kernel32.dll", "kernel32", kernel32_entries},
    {"psapi.dll", "psapi", psapi_entries},
    {"advapi32.dll", "advapi32", advapi32_entries},
};

std::mutex missing_lock;
std::set<std::string> missing; // "library" or "library!entry", lower case

std::string lower(const char *s) {
  std::string r(s ? s : "");
  for (char &c : r)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return r;
}

const SystemLibrary *system_library(const char *name) {
  for (const auto &lib : system_libraries)
    if (name && (strcasecmp(name, lib.name) == 0 || strcasecmp(name, lib.short_name) == 0))
      return &lib;
  return nullptr;
}

const SystemLibrary *as_system(HMODULE module) {
  for (const auto &lib : system_libraries)
    if (module == static_cast<const void *>(&lib))
      return &lib;
  return nullptr;
}

bool is_missing(const std::string &key) {
  std::lock_guard<std::mutex> g(missing_lock);
  return missing.count(key) != 0;
}

HMODULE open_library(LPCSTR name, bool load) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (const SystemLibrary *lib = system_library(name)) {
    if (is_missing(lib->name)) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
    return const_cast<SystemLibrary *>(lib);
  }
  void *h = dlopen(name, RTLD_NOW | (load ? 0 : RTLD_NOLOAD));
  if (!h)
    SetLastError(ERROR_MOD_NOT_FOUND);
  return h;
}

// Console control handlers run from SIGINT.  While one is installed (or
// Ctrl-C is ignored), on_sigint is the process's disposition of SIGINT.
// When the last one goes, on_sigint stays the disposition where it can
// stand for the one it replaced exactly (a handler with SA_RESTART alone,
// blocking no other signal while it runs): it then passes every SIGINT
// straight on to that handler, and a debugger that installs its handler
// around each wait for an event makes no system call for it.  The
// disposition it stands for is put back by platform_console_ctrl_settle,
// or when it cannot be stood for.
constexpr int kMaxHandlers = 8;
std::atomic<PHANDLER_ROUTINE> ctrl_handlers[kMaxHandlers];
std::atomic<bool> ctrl_c_ignored{false};
struct sigaction previous_sigint;
bool sigint_installed = false;

bool ctrl_handling_active() {
  if (ctrl_c_ignored.load())
    return true;
  for (auto &h : ctrl_handlers)
    if (h.load() != nullptr)
      return true;
  return false;
}

void pass_on_sigint(int sig, siginfo_t *info, void *ctx) {
  if (previous_sigint.sa_flags & SA_SIGINFO) {
    if (previous_sigint.sa_sigaction)
      previous_sigint.sa_sigaction(sig, info, ctx);
  } else if (previous_sigint.sa_handler != SIG_DFL && previous_sigint.sa_handler != SIG_IGN) {
    previous_sigint.sa_handler(sig);
  }
}

void on_sigint(int sig, siginfo_t *info, void *ctx) {
  if (!ctrl_handling_active()) {
    // Standing for the disposition before: nothing else sees it.
    pass_on_sigint(sig, info, ctx);
    return;
  }
  // Every program on the console sees the interrupt, as the debugger does;
  // the terminal's own (sent by the kernel) already reached those in the
  // debugger's process group.
  kez_platform::debug_console_interrupt(info != nullptr && info->si_code == SI_KERNEL);
  if (ctrl_c_ignored.load())
    return;
  for (int i = kMaxHandlers - 1; i >= 0; --i) {
    PHANDLER_ROUTINE h = ctrl_handlers[i].load();
    if (h && h(CTRL_C_EVENT))
      return;
  }
  pass_on_sigint(sig, info, ctx);
}

// Whether on_sigint, installed as it is, behaves as the disposition it
// replaced: the same handler run with the same signals blocked, system
// calls restarted as that one has them.
bool sigint_stood_for_exactly() {
  // The flag the C library sets for its own return path (SA_RESTORER,
  // which its headers do not name) says nothing about the handler.
  constexpr int restorer = 0x04000000;
  const struct sigaction &p = previous_sigint;
  if (!(p.sa_flags & SA_SIGINFO) && (p.sa_handler == SIG_DFL || p.sa_handler == SIG_IGN))
    return false;
  if ((p.sa_flags & ~(SA_SIGINFO | restorer)) != SA_RESTART)
    return false;
  sigset_t others = p.sa_mask;
  sigdelset(&others, SIGINT);
  return sigisemptyset(&others) != 0;
}

void restore_sigint() {
  sigaction(SIGINT, &previous_sigint, nullptr);
  sigint_installed = false;
}

void update_sigint() {
  bool any = ctrl_handling_active();
  if (any && !sigint_installed) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = on_sigint;
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &previous_sigint);
    sigint_installed = true;
  } else if (!any && sigint_installed && !sigint_stood_for_exactly()) {
    restore_sigint();
  }
}

constexpr DWORD kDebugPrivilege = 20;

} // namespace

extern "C" {

HMODULE LoadLibraryA(LPCSTR name) {
  return open_library(name, true);
}

HMODULE GetModuleHandleA(LPCSTR name) {
  return open_library(name, false);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  if (!module || !name) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (const SystemLibrary *lib = as_system(module)) {
    for (const EntryPoint *e = lib->entries; e->name; ++e)
      if (std::strcmp(e->name, name) == 0) {
        if (is_missing(lib->name) || is_missing(std::string(lib->name) + "!" + lower(name)))
          break;
        return e->address;
      }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void *sym = dlsym(module, name);
  if (!sym) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(sym);
}

BOOL FreeLibrary(HMODULE module) {
  if (as_system(module))
    return TRUE;
  if (!module || dlclose(module) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

void platform_set_entry_point_missing(LPCSTR library, LPCSTR name, BOOL is_missing) {
  const SystemLibrary *lib = system_library(library);
  if (!lib)
    return;
  std::string key = lib->name;
  if (name)
    key += "!" + lower(name);
  std::lock_guard<std::mutex> g(missing_lock);
  if (is_missing)
    missing.insert(key);
  else
    missing.erase(key);
}

BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, BOOL add) {
  if (!handler) {
    ctrl_c_ignored.store(add != 0);
    update_sigint();
    return TRUE;
  }
  if (add) {
    for (auto &slot : ctrl_handlers) {
      PHANDLER_ROUTINE expected = nullptr;
      if (slot.compare_exchange_strong(expected, handler)) {
        update_sigint();
        return TRUE;
      }
    }
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  for (int i = kMaxHandlers - 1; i >= 0; --i) {
    PHANDLER_ROUTINE expected = handler;
    if (ctrl_handlers[i].compare_exchange_strong(expected, nullptr)) {
      update_sigint();
      return TRUE;
    }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

void platform_console_ctrl_settle(void) {
  if (!sigint_installed || ctrl_handling_active())
    return;
  struct sigaction current;
  sigaction(SIGINT, &previous_sigint, &current);
  sigint_installed = false;
  // Replaced meanwhile by code that never put ours back: theirs stays.
  if (!(current.sa_flags & SA_SIGINFO) || current.sa_sigaction != on_sigint)
    sigaction(SIGINT, &current, nullptr);
}

BOOL OpenProcessToken(HANDLE process, DWORD access, PHANDLE token) {
  (void)access;
  if (process != GetCurrentProcess() || !token) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *token = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(uint64_t(4) << 40 | 1));
  return TRUE;
}

BOOL LookupPrivilegeValueA(LPCSTR system, LPCSTR name, PLUID luid) {
  if (system && *system) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  if (!name || !luid || strcasecmp(name, SE_DEBUG_NAME) != 0) {
    SetLastError(ERROR_NO_SUCH_PRIVILEGE);
    return FALSE;
  }
  luid->LowPart = kDebugPrivilege;
  luid->HighPart = 0;
  return TRUE;
}

BOOL AdjustTokenPrivileges(HANDLE token, BOOL disable_all, PTOKEN_PRIVILEGES state, DWORD length,
                           PTOKEN_PRIVILEGES previous, LPDWORD returned) {
  (void)disable_all;
  (void)length;
  (void)previous;
  if (!token) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (state)
    for (DWORD i = 0; i < state->PrivilegeCount && i < 1; ++i)
      if (state->Privileges[i].Luid.LowPart != kDebugPrivilege) {
        SetLastError(ERROR_NO_SUCH_PRIVILEGE);
        return FALSE;
      }
  if (returned)
    *returned = 0;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

} // extern "C"
