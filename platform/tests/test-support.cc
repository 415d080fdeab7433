#include "test-support.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

std::vector<char> slurp(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

} // namespace

uint64_t elf_entry(const std::string &path) {
  auto data = slurp(path);
  if (data.size() < sizeof(Elf64_Ehdr))
    return 0;
  return reinterpret_cast<const Elf64_Ehdr *>(data.data())->e_entry;
}

uint64_t elf_section(const std::string &path, const std::string &name) {
  auto data = slurp(path);
  if (data.size() < sizeof(Elf64_Ehdr))
    return 0;
  auto *eh = reinterpret_cast<const Elf64_Ehdr *>(data.data());
  auto *sh = reinterpret_cast<const Elf64_Shdr *>(data.data() + eh->e_shoff);
  const char *names = data.data() + sh[eh->e_shstrndx].sh_offset;
  for (int i = 0; i < eh->e_shnum; ++i)
    if (name == names + sh[i].sh_name)
      return sh[i].sh_addr;
  return 0;
}

uint64_t elf_symbol(const std::string &path, const std::string &name) {
  auto data = slurp(path);
  if (data.size() < sizeof(Elf64_Ehdr))
    return 0;
  auto *eh = reinterpret_cast<const Elf64_Ehdr *>(data.data());
  auto *sh = reinterpret_cast<const Elf64_Shdr *>(data.data() + eh->e_shoff);
  for (int i = 0; i < eh->e_shnum; ++i) {
    if (sh[i].sh_type != SHT_SYMTAB)
      continue;
    auto *syms = reinterpret_cast<const Elf64_Sym *>(data.data() + sh[i].sh_offset);
    const char *strs = data.data() + sh[sh[i].sh_link].sh_offset;
    for (size_t k = 0; k < sh[i].sh_size / sizeof(Elf64_Sym); ++k)
      if (name == strs + syms[k].st_name)
        return syms[k].st_value;
  }
  return 0;
}

char task_state(int pid, int tid) {
  char path[96];
  std::snprintf(path, sizeof path, "/proc/%d/task/%d/stat", pid, tid);
  std::ifstream f(path);
  std::string line;
  std::getline(f, line);
  auto close = line.rfind(')');
  if (close == std::string::npos || close + 2 >= line.size())
    return '?';
  return line[close + 2];
}

Debuggee::~Debuggee() {
  finish();
}

bool Debuggee::start(const std::string &program, const std::string &args, DWORD extra_flags, STARTUPINFOA *startup) {
  std::string cmd = "\"" + program + "\" " + args;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  return CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS | extra_flags, nullptr,
                        nullptr, startup ? startup : &si, &pi) != 0;
}

bool Debuggee::attach(DWORD pid) {
  if (!DebugActiveProcess(pid))
    return false;
  pi.dwProcessId = pid;
  pi.hProcess = OpenProcess(PROCESS_ALL_ACCESS, FALSE, pid);
  return true;
}

bool Debuggee::next(DWORD ms) {
  if (!WaitForDebugEvent(&ev, ms))
    return false;
  outstanding = true;
  seen.push_back(ev);
  if (ev.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT && !pi.dwThreadId) {
    pi.dwThreadId = ev.dwThreadId;
    pi.hThread = ev.u.CreateProcessInfo.hThread;
  }
  if (ev.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT)
    exited = true;
  return true;
}

bool Debuggee::cont(DWORD status) {
  if (!outstanding)
    return false;
  outstanding = false;
  return ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, status) != 0;
}

bool Debuggee::until(DWORD code, DWORD ms) {
  for (int i = 0; i < 1000; ++i) {
    if (outstanding && !cont())
      return false;
    if (!next(ms))
      return false;
    if (ev.dwDebugEventCode == code)
      return true;
    if (ev.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT)
      return false;
  }
  return false;
}

bool Debuggee::to_initial_breakpoint() {
  for (int i = 0; i < 1000; ++i) {
    if (outstanding && !cont())
      return false;
    if (!next())
      return false;
    if (ev.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
        ev.u.Exception.ExceptionRecord.ExceptionCode == EXCEPTION_BREAKPOINT)
      return true;
    if (ev.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT)
      return false;
  }
  return false;
}

HANDLE Debuggee::thread_handle(DWORD tid) {
  if (!tid)
    tid = ev.dwThreadId;
  for (const auto &e : seen) {
    if (e.dwThreadId != tid)
      continue;
    if (e.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT)
      return e.u.CreateProcessInfo.hThread;
    if (e.dwDebugEventCode == CREATE_THREAD_DEBUG_EVENT)
      return e.u.CreateThread.hThread;
  }
  return nullptr;
}

CONTEXT Debuggee::context(DWORD tid, DWORD flags) {
  CONTEXT c;
  std::memset(&c, 0, sizeof c);
  c.ContextFlags = flags;
  if (!GetThreadContext(thread_handle(tid), &c))
    c.ContextFlags = 0;
  return c;
}

bool Debuggee::set_context(const CONTEXT &c, DWORD tid) {
  return SetThreadContext(thread_handle(tid), &c) != 0;
}

std::string Debuggee::read_name(const LOAD_DLL_DEBUG_INFO &info) {
  uint64_t ptr = 0;
  SIZE_T n = 0;
  if (!ReadProcessMemory(pi.hProcess, info.lpImageName, &ptr, 8, &n) || !ptr)
    return "";
  std::string s;
  for (int i = 0; i < 4096; ++i) {
    char c;
    if (!ReadProcessMemory(pi.hProcess, reinterpret_cast<LPCVOID>(ptr + i), &c, 1, &n) || !c)
      break;
    s += c;
  }
  return s;
}

void Debuggee::finish() {
  if (outstanding)
    cont();
  if (!pi.dwProcessId || exited)
    return;
  TerminateProcess(pi.hProcess, 1);
  for (int i = 0; i < 10000 && !exited; ++i) {
    if (outstanding)
      cont();
    if (!next(5000))
      break;
  }
  if (outstanding)
    cont();
}

void HotThreads::start() {
  uint64_t spin_tick = elf_symbol(FX_THREADS, "spin_tick");
  ASSERT_NE(spin_tick, 0u);
  ASSERT_TRUE(d.start(FX_THREADS, "hot 4"));
  ASSERT_TRUE(d.to_initial_breakpoint());
  threads.insert(d.pi.dwThreadId);
  while (threads.size() < 5) {
    ASSERT_TRUE(d.until(CREATE_THREAD_DEBUG_EVENT));
    threads.insert(d.ev.dwThreadId);
  }
  const uint8_t prologue[4] = {0x55, 0x48, 0x89, 0xe5}; // push %rbp; mov %rsp,%rbp
  uint8_t code[4] = {};
  SIZE_T n = 0;
  ASSERT_TRUE(ReadProcessMemory(d.pi.hProcess, reinterpret_cast<LPCVOID>(spin_tick), code, 4, &n));
  ASSERT_EQ(std::memcmp(code, prologue, 4), 0);
  at = spin_tick + 1;
  orig = code[1];
  uint8_t cc = 0xcc;
  ASSERT_TRUE(WriteProcessMemory(d.pi.hProcess, reinterpret_cast<LPVOID>(at), &cc, 1, &n));
}

std::set<DWORD> HotThreads::on_it() {
  std::set<DWORD> on;
  for (DWORD t : threads) {
    if (t == d.ev.dwThreadId)
      continue;
    uint64_t rip = d.context(t, CONTEXT_CONTROL).Rip;
    EXPECT_NE(rip, at + 1) << "thread " << t;
    if (rip == at)
      on.insert(t);
  }
  return on;
}

void HotThreads::back_onto_it() {
  CONTEXT c = d.context(0, CONTEXT_CONTROL);
  c.Rip = at;
  ASSERT_TRUE(d.set_context(c));
}

DWORD exception_code(const DEBUG_EVENT &e) {
  return e.dwDebugEventCode == EXCEPTION_DEBUG_EVENT ? e.u.Exception.ExceptionRecord.ExceptionCode : 0;
}

uint64_t exception_address(const DEBUG_EVENT &e) {
  return reinterpret_cast<uint64_t>(e.u.Exception.ExceptionRecord.ExceptionAddress);
}
