// The Windows debugging interface over ptrace.
//
// Every process under the debugger is held in all-stop fashion: when one of
// its threads reports something, the others are interrupted too and what
// they report meanwhile is queued.  WaitForDebugEvent hands out one queued
// event at a time; ContinueDebugEvent resumes the threads once the queue is
// empty.  Breakpoints the layer keeps for itself (the entry point, the
// dynamic linker's notification address) are int3 bytes that memory reads
// hide and memory writes keep.
//
// All calls must come from one thread, the one that created or attached the
// debugged processes (ptrace requires it); DebugBreakProcess alone may be
// called from anywhere, signal handlers included.

#include "kez_platform/windows.h"

#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "command_line.h"
#include "debug_internal.h"
#include "elf_file.h"

static_assert(offsetof(CONTEXT, ContextFlags) == 0x30);
static_assert(offsetof(CONTEXT, MxCsr) == 0x34);
static_assert(offsetof(CONTEXT, SegCs) == 0x38);
static_assert(offsetof(CONTEXT, SegSs) == 0x42);
static_assert(offsetof(CONTEXT, EFlags) == 0x44);
static_assert(offsetof(CONTEXT, Dr0) == 0x48);
static_assert(offsetof(CONTEXT, Dr7) == 0x70);
static_assert(offsetof(CONTEXT, Rax) == 0x78);
static_assert(offsetof(CONTEXT, Rbx) == 0x90);
static_assert(offsetof(CONTEXT, R8) == 0xb8);
static_assert(offsetof(CONTEXT, Rip) == 0xf8);
static_assert(offsetof(CONTEXT, u.FltSave) == 0x100);
static_assert(offsetof(CONTEXT, u.FltSave.ErrorSelector) == 0x10c);
static_assert(offsetof(CONTEXT, u.FltSave.MxCsr) == 0x118);
static_assert(offsetof(CONTEXT, u.FltSave.FloatRegisters) == 0x120);
static_assert(offsetof(CONTEXT, u.s.Xmm0) == 0x1a0);
static_assert(offsetof(CONTEXT, u.s.Xmm15) == 0x290);
static_assert(offsetof(CONTEXT, VectorRegister) == 0x300);
static_assert(sizeof(CONTEXT) == 0x4d0);
static_assert(sizeof(XMM_SAVE_AREA32) == 512);
static_assert(sizeof(user_fpregs_struct) == 512);
static_assert(offsetof(EXCEPTION_RECORD, ExceptionInformation) == 0x20);
static_assert(sizeof(DEBUG_EVENT) == 0xb0);

using namespace kez_platform;

namespace {

thread_local DWORD last_error = 0;

bool fail(DWORD code) {
  last_error = code;
  return false;
}

// ---------------------------------------------------------------------------
// Handles: the kind in bits 40-47, the id in the low 32 bits.

enum HandleKind : uint64_t {
  H_PROCESS = 1,
  H_THREAD = 2,
  H_FILE = 3,
  H_TOKEN = 4
};

HANDLE make_handle(HandleKind kind, uint32_t id) {
  return reinterpret_cast<HANDLE>(static_cast<uintptr_t>((uint64_t(kind) << 40) | id));
}

bool handle_is(HANDLE h, HandleKind kind, uint32_t *id) {
  auto v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(h));
  if ((v >> 40) != kind)
    return false;
  if (id)
    *id = static_cast<uint32_t>(v & 0xffffffffu);
  return true;
}

bool process_pid(HANDLE h, pid_t *pid) {
  if (h == INVALID_HANDLE_VALUE) {
    *pid = getpid();
    return true;
  }
  uint32_t id;
  if (!handle_is(h, H_PROCESS, &id))
    return false;
  *pid = static_cast<pid_t>(id);
  return true;
}

// ---------------------------------------------------------------------------
// Wake-up: SIGCHLD and break-in requests write to a self-pipe.

int wake_pipe[2] = {-1, -1};
struct sigaction previous_sigchld;
constexpr int kBreakSlots = 16;
std::atomic<int> break_requests[kBreakSlots];

// How many interrupts (console control events) each process was sent, by
// process id, counted before each is sent; signal handlers count too.  A
// process that finds no slot is not counted, and no interrupt of it is
// then taken for one already answered.
constexpr int kInterruptSlots = 32;
struct InterruptCount {
  std::atomic<int> pid{0};
  std::atomic<unsigned> sent{0};
};
InterruptCount interrupt_counts[kInterruptSlots];

InterruptCount *interrupt_count_of(pid_t pid, bool make) {
  for (auto &slot : interrupt_counts)
    if (slot.pid.load() == pid)
      return &slot;
  if (!make)
    return nullptr;
  for (auto &slot : interrupt_counts) {
    int expected = 0;
    if (slot.pid.compare_exchange_strong(expected, pid)) {
      slot.sent.store(0);
      return &slot;
    }
  }
  return nullptr;
}

void interrupt_counted(pid_t pid) {
  if (InterruptCount *c = interrupt_count_of(pid, true))
    c->sent.fetch_add(1);
}

void interrupt_count_forget(pid_t pid) {
  if (InterruptCount *c = interrupt_count_of(pid, false)) {
    c->sent.store(0);
    c->pid.store(0);
  }
}

void wake_write() {
  if (wake_pipe[1] >= 0) {
    char c = 'w';
    ssize_t r = write(wake_pipe[1], &c, 1);
    (void)r;
  }
}

void on_sigchld(int sig, siginfo_t *info, void *ctx) {
  int saved = errno;
  wake_write();
  if (previous_sigchld.sa_flags & SA_SIGINFO) {
    if (previous_sigchld.sa_sigaction)
      previous_sigchld.sa_sigaction(sig, info, ctx);
  } else if (previous_sigchld.sa_handler != SIG_DFL && previous_sigchld.sa_handler != SIG_IGN) {
    previous_sigchld.sa_handler(sig);
  }
  errno = saved;
}

void ensure_wake_pipe() {
  if (wake_pipe[0] >= 0)
    return;
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
    return;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = on_sigchld;
  sa.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGCHLD, &sa, &previous_sigchld);
}

// How many times the pipe was emptied.  Once the statuses of every
// debugged process were all taken after it was last emptied, each status
// to come has its byte in the pipe (see WaitForDebugEvent).
unsigned wake_drains = 0;
bool wake_heard = false;
unsigned wake_heard_at = 0;

// A read that leaves bytes short of its buffer emptied the pipe.
void drain_wake_pipe() {
  ++wake_drains;
  char buf[64];
  while (wake_pipe[0] >= 0 && read(wake_pipe[0], buf, sizeof buf) == static_cast<ssize_t>(sizeof buf)) {
  }
}

// ---------------------------------------------------------------------------
// Processes and threads.

struct Thread {
  pid_t tid = 0;
  bool stopped = false; // in a ptrace stop we have taken
  bool exiting = false; // past its exit stop, no longer held
  bool gone = false;
  int suspend = 0;
  int pending_signal = 0;  // delivered when resumed
  bool stepping = false;   // how it was last resumed
  bool event_stop = false; // the last stop executed nothing (interruption)
  bool options_current = false;
  bool has_siginfo = false; // the last stop was a signal's, with this
  siginfo_t siginfo;
  // Where and how the thread was last seen stopped inside a system call
  // the kernel restarts when it runs again (its result -ERESTART*): a
  // context written back at that place with that result keeps the call
  // number, so that the call is restarted as if it had not been stopped.
  bool in_syscall = false;
  uint64_t syscall_rip = 0;
  uint64_t syscall_rax = 0;
  uint64_t syscall_orig_rax = 0;
  // Stopped there in the middle of a single step: its step goes on when
  // the call is restarted, and its context shows it as the program will
  // see it, at the system call instruction with the number of the call
  // the kernel restarts, not the kernel's restart code.
  bool shows_restart = false;
};

struct Library {
  uint64_t link_map = 0;
  std::string name;
  uint64_t base = 0; // reported base: .text - 0x1000
  uint64_t l_addr = 0;
  uint64_t size = 0;
  uint64_t entry = 0;
};

struct Queued {
  DEBUG_EVENT event;
  int signal; // delivered on DBG_EXCEPTION_NOT_HANDLED
  // The wait (WaitForDebugEvent) it was queued in.
  unsigned wait = 0;
  // A breakpoint instruction's trap whose thread was put back onto the
  // instruction while the event waits: the thread shows where it is to
  // everyone who looks meanwhile, and stands past the instruction again
  // once its event is handed out, as the event has it; a hit whose
  // breakpoint is gone by then is dropped.
  bool rewound = false;
};

struct Process {
  pid_t pid = 0;
  bool attached = false;
  bool started = false; // the entry point was reached (or attached)
  bool create_reported = false;
  bool reexec = false; // an exec after start-up
  bool all_stopped = false;
  // Started as a new process group on the debugger's own terminal: it stays
  // in the debugger's group, so that it can read the terminal.
  bool shares_terminal = false;
  // The interrupts the debugger said were answered (see
  // platform_debug_forget_interrupts): whether one of them was still on
  // its way, and how many the process had been sent then.
  bool stale_interrupt = false;
  unsigned interrupts_at_forget = 0;
  bool exited = false;
  // It was terminated, or a thread of it killed (SIGKILL): the process may
  // be being killed.
  bool kill_seen = false;
  bool terminated = false;
  DWORD terminate_code = 0;
  DWORD exit_code = 0;
  int mem_fd = -1;
  uint64_t entry = 0;
  uint64_t exe_base = 0;
  uint64_t exe_size = 0;
  uint64_t dynamic = 0;
  uint64_t r_debug = 0;
  uint64_t r_brk = 0;
  std::map<pid_t, Thread> threads;
  std::vector<pid_t> order; // creation order
  std::deque<Queued> queue;
  std::map<uint64_t, uint8_t> hidden; // address -> byte under the int3
  // The int3s the debugger wrote itself: address -> the byte it replaced.
  // A new process never starts with them (a forked copy loses them).
  std::map<uint64_t, uint8_t> planted;
  std::vector<Library> libs;
  // The bytes last read or written at one place of its memory while every
  // thread was held, for the layer's own looks at a byte it just moved
  // (see known_byte); void once a thread leaves its stop or memory is
  // written elsewhere.
  bool memo_valid = false;
  unsigned memo_stops = 0;
  uint64_t memo_addr = 0;
  size_t memo_len = 0;
  uint8_t memo[16];
};

std::map<pid_t, std::unique_ptr<Process>> processes;
std::map<pid_t, DWORD> finished_processes;
std::map<pid_t, DWORD> finished_threads;
bool kill_on_exit = true;

struct Outstanding {
  bool active = false;
  pid_t pid = 0;
  pid_t tid = 0;
  bool exception = false;
  int signal = 0;
  bool exit_process = false;
} outstanding;

// Library headers, by file identity (a rebuilt file is read again).
std::map<std::tuple<dev_t, ino_t, int64_t, int64_t>, std::optional<ElfImage>> elf_cache;

std::optional<ElfImage> elf_of(pid_t pid, const std::string &name) {
  // A relative name is relative to the program's directory, not ours.
  std::string path = name;
  if (!name.empty() && name[0] != '/')
    path = "/proc/" + std::to_string(pid) + "/cwd/" + name;
  struct stat st;
  if (stat(path.c_str(), &st) != 0)
    return std::nullopt;
  auto key = std::make_tuple(st.st_dev, st.st_ino, int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec));
  auto it = elf_cache.find(key);
  if (it == elf_cache.end())
    it = elf_cache.emplace(key, elf_image_read(path)).first;
  return it->second;
}

Process *find_process(pid_t pid) {
  auto it = processes.find(pid);
  return it == processes.end() ? nullptr : it->second.get();
}

Thread *find_thread(pid_t tid, Process **owner) {
  for (auto &[pid, p] : processes) {
    auto it = p->threads.find(tid);
    if (it != p->threads.end() && !it->second.gone) {
      if (owner)
        *owner = p.get();
      return &it->second;
    }
  }
  return nullptr;
}

long ptrace_options() {
  long o = PTRACE_O_TRACECLONE | PTRACE_O_TRACEEXEC | PTRACE_O_TRACEEXIT | PTRACE_O_TRACEFORK | PTRACE_O_TRACEVFORK;
  if (kill_on_exit)
    o |= PTRACE_O_EXITKILL;
  return o;
}

// What was read of each thread's registers in its current stop, and the
// debug registers it was given (those only change when written), so that
// a stop looked at several times costs one read of each, and a context
// written back unchanged costs nothing.  The general registers written
// while the thread is held reach it when it runs (only what differs from
// what it holds); a write of what the kernel checks or adjusts goes
// through at once.  What belongs to a stop is forgotten when the thread
// leaves it (is resumed, or a new status of it is taken).
struct RegisterCache {
  bool regs_valid = false;
  user_regs_struct regs;   // as the thread is to run
  user_regs_struct kernel; // as the thread holds them
  bool fp_valid = false;
  user_fpregs_struct fp;
  bool dr6_valid = false; // DR6 tells of the stop
  bool dr_valid[8] = {};  // 0-3 and 7: kept across stops
  uint64_t dr[8] = {};
};
std::unordered_map<pid_t, RegisterCache> register_cache;

RegisterCache *cached_registers(pid_t tid) {
  auto it = register_cache.find(tid);
  return it == register_cache.end() ? nullptr : &it->second;
}

long held_ptrace(enum __ptrace_request request, pid_t tid, void *addr, void *data);

// Thread TID is about to run: the registers written while it was held
// reach it.
void flush_registers(pid_t tid) {
  RegisterCache *c = cached_registers(tid);
  if (!c || !c->regs_valid || std::memcmp(&c->regs, &c->kernel, sizeof c->regs) == 0)
    return;
  if (held_ptrace(PTRACE_SETREGS, tid, nullptr, &c->regs) == 0)
    c->kernel = c->regs;
  else
    c->regs_valid = false;
}

// How many times a thread left its stop (or was seen in a new one).
unsigned stops_left = 0;

// Thread TID left its stop, or is in a new one.
void registers_left_stop(pid_t tid) {
  ++stops_left;
  if (RegisterCache *c = cached_registers(tid)) {
    c->regs_valid = false;
    c->fp_valid = false;
    c->dr6_valid = false;
  }
}

// Nothing of thread TID is known any more (a new thread of that id, a new
// program).
void registers_forget(pid_t tid) {
  register_cache.erase(tid);
}

bool resumes(enum __ptrace_request request) {
  return request == PTRACE_CONT || request == PTRACE_SINGLESTEP || request == PTRACE_DETACH ||
         request == PTRACE_SYSCALL || request == PTRACE_LISTEN || request == PTRACE_KILL;
}

// A request that lets thread TID run: what was read of its stop is void.
long resume_ptrace(enum __ptrace_request request, pid_t tid, void *addr, void *data) {
  flush_registers(tid);
  registers_left_stop(tid);
  return ptrace(request, tid, addr, data);
}

// Records a new thread TID of P.  A thread id is given out again once its
// thread was collected: the record of the one that ended makes way.
Thread &add_thread(Process *p, pid_t tid) {
  registers_forget(tid);
  Thread &t = p->threads[tid];
  t = Thread();
  t.tid = tid;
  p->order.erase(std::remove(p->order.begin(), p->order.end(), tid), p->order.end());
  p->order.push_back(tid);
  return t;
}

// Whether TID is a thread of P that has not ended.
bool known_thread(const Process *p, pid_t tid) {
  auto it = p->threads.find(tid);
  return it != p->threads.end() && !it->second.gone;
}

// ---------------------------------------------------------------------------
// Raw memory and registers.

// Whether every thread of P is held in a stop (or gone): its memory
// changes only by what the layer writes.
bool all_held(const Process *p) {
  return std::all_of(p->threads.begin(), p->threads.end(),
                     [](const auto &e) { return e.second.gone || (e.second.stopped && !e.second.exiting); });
}

// Notes the LEN bytes at ADDR of P that were just read or written.
void memo_note(Process *p, uint64_t addr, const void *bytes, size_t len) {
  p->memo_valid = len != 0 && len <= sizeof p->memo && all_held(p);
  if (!p->memo_valid)
    return;
  p->memo_stops = stops_left;
  p->memo_addr = addr;
  p->memo_len = len;
  std::memcpy(p->memo, bytes, len);
}

size_t mem_read_raw(Process *p, uint64_t addr, void *buf, size_t len) {
  size_t done = 0;
  auto *out = static_cast<char *>(buf);
  while (done < len) {
    ssize_t n = pread(p->mem_fd, out + done, len - done, static_cast<off_t>(addr + done));
    if (n <= 0) {
      if (n < 0 && errno == EINTR)
        continue;
      break;
    }
    done += static_cast<size_t>(n);
  }
  memo_note(p, addr, buf, done);
  return done;
}

size_t mem_write_raw(Process *p, uint64_t addr, const void *buf, size_t len) {
  size_t done = 0;
  const auto *in = static_cast<const char *>(buf);
  while (done < len) {
    ssize_t n = pwrite(p->mem_fd, in + done, len - done, static_cast<off_t>(addr + done));
    if (n <= 0) {
      if (n < 0 && errno == EINTR)
        continue;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (done == len)
    memo_note(p, addr, buf, done);
  else
    p->memo_valid = false;
  return done;
}

// The byte at ADDR of P: the one just read or written there while every
// thread stayed held since, else read.
bool known_byte(Process *p, uint64_t addr, uint8_t *byte) {
  if (p->memo_valid && p->memo_stops == stops_left && addr >= p->memo_addr && addr < p->memo_addr + p->memo_len) {
    *byte = p->memo[addr - p->memo_addr];
    return true;
  }
  return mem_read_raw(p, addr, byte, 1) == 1;
}

bool read_u64(Process *p, uint64_t addr, uint64_t *v) {
  return mem_read_raw(p, addr, v, 8) == 8;
}

std::string read_cstring(Process *p, uint64_t addr, size_t max = 4096) {
  std::string s;
  char buf[256];
  while (s.size() < max) {
    size_t n = mem_read_raw(p, addr + s.size(), buf, sizeof buf);
    if (n == 0)
      break;
    for (size_t i = 0; i < n; ++i) {
      if (buf[i] == '\0')
        return s;
      s += buf[i];
    }
  }
  return s;
}

// The state letter of thread TID in /proc ('R', 'S', 't', 'Z', ...), or 0
// when it is gone.
char thread_state(pid_t tid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", tid);
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return 0;
  char buf[512];
  ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0)
    return 0;
  buf[n] = '\0';
  const char *end = std::strrchr(buf, ')');
  return end && end[1] == ' ' ? end[2] : 0;
}

// A request about a thread in a ptrace stop.  The kernel tells of a stop
// while the thread is still on its way into it, and a request made then
// fails as if the thread ran (ESRCH) for as long as it takes to get there:
// on a busy machine, a scheduling round or more.  Such a request is made
// again, the thread given the processor meanwhile, until it goes through,
// the thread has ended or sleeps (it does run), or a second has passed.
long held_ptrace(enum __ptrace_request request, pid_t tid, void *addr, void *data) {
  if (resumes(request)) {
    flush_registers(tid);
    registers_left_stop(tid);
  }
  errno = 0;
  long r = ptrace(request, tid, addr, data);
  if (errno != ESRCH)
    return r;
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (int tries = 0;; ++tries) {
    char state = thread_state(tid);
    if (state != 'R' && state != 't')
      break;
    if (tries < 64) {
      sched_yield();
    } else {
      timespec now, pause{0, 100000};
      clock_gettime(CLOCK_MONOTONIC, &now);
      if (now.tv_sec - start.tv_sec > 1)
        break;
      nanosleep(&pause, nullptr);
    }
    errno = 0;
    r = ptrace(request, tid, addr, data);
    if (errno != ESRCH)
      return r;
  }
  errno = ESRCH;
  return -1;
}

bool get_regs(pid_t tid, user_regs_struct *r) {
  RegisterCache &c = register_cache[tid];
  if (c.regs_valid) {
    *r = c.regs;
    return true;
  }
  if (held_ptrace(PTRACE_GETREGS, tid, nullptr, r) != 0)
    return false;
  c.regs = *r;
  c.kernel = *r;
  c.regs_valid = true;
  return true;
}

// The flags bits a write of the registers changes; the kernel keeps the
// others.
constexpr unsigned long long kWrittenFlags = 0x1 | 0x4 | 0x10 | 0x40 | 0x80 | 0x100 | 0x400 | 0x800 | 0x10000 | 0x40000;

bool set_regs(pid_t tid, const user_regs_struct *r) {
  RegisterCache &c = register_cache[tid];
  const user_regs_struct &o = c.kernel;
  if (c.regs_valid && r->cs == o.cs && r->ss == o.ss && r->ds == o.ds && r->es == o.es && r->fs == o.fs &&
      r->gs == o.gs && r->fs_base == o.fs_base && r->gs_base == o.gs_base &&
      ((r->eflags ^ o.eflags) & ~kWrittenFlags) == 0) {
    c.regs = *r;
    return true;
  }
  // Segments, bases or flags the kernel keeps: written now, and read
  // again when wanted.
  c.regs_valid = false;
  return held_ptrace(PTRACE_SETREGS, tid, nullptr, const_cast<user_regs_struct *>(r)) == 0;
}

bool get_fpregs(pid_t tid, user_fpregs_struct *f) {
  RegisterCache &c = register_cache[tid];
  if (c.fp_valid) {
    *f = c.fp;
    return true;
  }
  if (held_ptrace(PTRACE_GETFPREGS, tid, nullptr, f) != 0)
    return false;
  c.fp = *f;
  c.fp_valid = true;
  return true;
}

// The kernel fills parts of the area it reads back itself: after a write
// the registers are read again when wanted.
bool set_fpregs(pid_t tid, const user_fpregs_struct *f) {
  RegisterCache &c = register_cache[tid];
  if (c.fp_valid && std::memcmp(&c.fp, f, sizeof *f) == 0)
    return true;
  c.fp_valid = false;
  return held_ptrace(PTRACE_SETFPREGS, tid, nullptr, const_cast<user_fpregs_struct *>(f)) == 0;
}

size_t debugreg_offset(int i) {
  return offsetof(struct user, u_debugreg) + i * sizeof(long);
}

bool peek_debugreg(pid_t tid, int i, uint64_t *v) {
  RegisterCache &c = register_cache[tid];
  bool &valid = i == 6 ? c.dr6_valid : c.dr_valid[i];
  if (valid) {
    *v = c.dr[i];
    return true;
  }
  errno = 0;
  long r = held_ptrace(PTRACE_PEEKUSER, tid, reinterpret_cast<void *>(debugreg_offset(i)), nullptr);
  if (errno != 0)
    return false;
  *v = static_cast<uint64_t>(r);
  c.dr[i] = *v;
  valid = true;
  return true;
}

bool poke_debugreg(pid_t tid, int i, uint64_t v) {
  RegisterCache &c = register_cache[tid];
  bool &valid = i == 6 ? c.dr6_valid : c.dr_valid[i];
  if (held_ptrace(PTRACE_POKEUSER, tid, reinterpret_cast<void *>(debugreg_offset(i)), reinterpret_cast<void *>(v)) !=
      0) {
    valid = false;
    return false;
  }
  c.dr[i] = v;
  valid = true;
  return true;
}

bool insert_hidden(Process *p, uint64_t addr) {
  if (p->hidden.count(addr))
    return true;
  uint8_t orig;
  if (mem_read_raw(p, addr, &orig, 1) != 1)
    return false;
  uint8_t cc = 0xcc;
  if (mem_write_raw(p, addr, &cc, 1) != 1)
    return false;
  p->hidden[addr] = orig;
  return true;
}

void remove_hidden(Process *p, uint64_t addr) {
  auto it = p->hidden.find(addr);
  if (it == p->hidden.end())
    return;
  mem_write_raw(p, addr, &it->second, 1);
  p->hidden.erase(it);
}

// ---------------------------------------------------------------------------
// The program image: auxiliary vector, program headers, dynamic section.

bool read_auxv(pid_t pid, std::map<uint64_t, uint64_t> *out) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/auxv", pid);
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  uint64_t pair[2];
  while (read(fd, pair, sizeof pair) == sizeof pair) {
    if (pair[0] == AT_NULL)
      break;
    (*out)[pair[0]] = pair[1];
  }
  close(fd);
  return true;
}

bool open_memory(Process *p) {
  p->memo_valid = false;
  if (p->mem_fd >= 0)
    close(p->mem_fd);
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/mem", p->pid);
  p->mem_fd = open(path, O_RDWR | O_CLOEXEC);
  return p->mem_fd >= 0;
}

// Finds the executable's load address, entry point and dynamic section.
void read_image(Process *p) {
  std::map<uint64_t, uint64_t> aux;
  read_auxv(p->pid, &aux);
  p->entry = aux.count(AT_ENTRY) ? aux[AT_ENTRY] : 0;
  uint64_t phdr = aux.count(AT_PHDR) ? aux[AT_PHDR] : 0;
  uint64_t phnum = aux.count(AT_PHNUM) ? aux[AT_PHNUM] : 0;
  p->exe_base = 0;
  p->exe_size = 0;
  p->dynamic = 0;
  if (!phdr || !phnum || phnum > 512)
    return;
  std::vector<Elf64_Phdr> ph(phnum);
  if (mem_read_raw(p, phdr, ph.data(), phnum * sizeof(Elf64_Phdr)) != phnum * sizeof(Elf64_Phdr))
    return;
  uint64_t bias = 0;
  bool have_bias = false;
  for (const auto &h : ph)
    if (h.p_type == PT_PHDR) {
      bias = phdr - h.p_vaddr;
      have_bias = true;
    }
  if (!have_bias) {
    // Without PT_PHDR the headers follow the ELF header of the first segment.
    for (const auto &h : ph)
      if (h.p_type == PT_LOAD && h.p_offset == 0) {
        bias = phdr - sizeof(Elf64_Ehdr) - h.p_vaddr;
        break;
      }
  }
  bool first = true;
  uint64_t lo = 0, hi = 0;
  for (const auto &h : ph) {
    if (h.p_type == PT_LOAD) {
      uint64_t a = (h.p_vaddr & ~uint64_t(0xfff)) + bias;
      uint64_t e = h.p_vaddr + h.p_memsz + bias;
      if (first || a < lo)
        lo = a;
      if (first || e > hi)
        hi = e;
      first = false;
    } else if (h.p_type == PT_DYNAMIC) {
      p->dynamic = h.p_vaddr + bias;
    }
  }
  p->exe_base = lo;
  p->exe_size = hi - lo;
}

uint64_t find_r_debug(Process *p) {
  if (!p->dynamic)
    return 0;
  for (int i = 0; i < 512; ++i) {
    Elf64_Dyn d;
    if (mem_read_raw(p, p->dynamic + i * sizeof d, &d, sizeof d) != sizeof d)
      return 0;
    if (d.d_tag == DT_NULL)
      return 0;
    if (d.d_tag == DT_DEBUG)
      return d.d_un.d_ptr;
  }
  return 0;
}

// r_debug: r_version at 0, r_map at 8, r_brk at 16, r_state at 24.
void arm_library_breakpoint(Process *p) {
  if (p->r_brk)
    return;
  if (!p->r_debug)
    p->r_debug = find_r_debug(p);
  if (!p->r_debug)
    return;
  uint64_t brk = 0;
  if (read_u64(p, p->r_debug + 16, &brk) && brk && insert_hidden(p, brk))
    p->r_brk = brk;
}

// ---------------------------------------------------------------------------
// Events.

DEBUG_EVENT blank_event(Process *p, pid_t tid, DWORD code) {
  DEBUG_EVENT e;
  std::memset(&e, 0, sizeof e);
  e.dwDebugEventCode = code;
  e.dwProcessId = static_cast<DWORD>(p->pid);
  e.dwThreadId = static_cast<DWORD>(tid);
  return e;
}

// WaitForDebugEvent calls so far.
unsigned waits_begun = 0;

void queue(Process *p, const DEBUG_EVENT &e, int signal = 0) {
  p->queue.push_back({e, signal, waits_begun});
}

void queue_exception(Process *p, pid_t tid, DWORD code, uint64_t address, int signal,
                     std::initializer_list<uint64_t> info = {}) {
  DEBUG_EVENT e = blank_event(p, tid, EXCEPTION_DEBUG_EVENT);
  EXCEPTION_RECORD &r = e.u.Exception.ExceptionRecord;
  r.ExceptionCode = code;
  r.ExceptionAddress = reinterpret_cast<LPVOID>(address);
  for (uint64_t v : info)
    r.ExceptionInformation[r.NumberParameters++] = v;
  e.u.Exception.dwFirstChance = 1;
  queue(p, e, signal);
}

// Queues the trap of the breakpoint instruction at AT that thread TID
// (with registers *R) executed.  Until the event is handed out the thread
// stands on the instruction, where a look at it (while another event is
// reported first) finds it; a detach or a breakpoint taken out meanwhile
// then leaves it to run the program's own instruction there.
void queue_breakpoint_trap(Process *p, pid_t tid, uint64_t at, user_regs_struct *r) {
  queue_exception(p, tid, EXCEPTION_BREAKPOINT, at, SIGTRAP);
  if (r->rip != at + 1)
    return;
  r->rip = at;
  r->orig_rax = static_cast<unsigned long long>(-1);
  if (set_regs(tid, r))
    p->queue.back().rewound = true;
}

void queue_create_thread(Process *p, pid_t tid) {
  DEBUG_EVENT e = blank_event(p, tid, CREATE_THREAD_DEBUG_EVENT);
  e.u.CreateThread.hThread = make_handle(H_THREAD, static_cast<uint32_t>(tid));
  user_regs_struct r;
  if (get_regs(tid, &r)) {
    e.u.CreateThread.lpThreadLocalBase = reinterpret_cast<LPVOID>(r.fs_base);
    e.u.CreateThread.lpStartAddress = reinterpret_cast<LPTHREAD_START_ROUTINE>(r.rip);
  }
  queue(p, e);
}

// Queues the CREATE_PROCESS event of P, once: its handles, image base,
// entry point and the leader's thread-local base, with no file handle.
void ensure_create_reported(Process *p) {
  if (p->create_reported)
    return;
  p->create_reported = true;
  DEBUG_EVENT e = blank_event(p, p->pid, CREATE_PROCESS_DEBUG_EVENT);
  auto &c = e.u.CreateProcessInfo;
  c.hFile = nullptr;
  c.hProcess = make_handle(H_PROCESS, static_cast<uint32_t>(p->pid));
  c.hThread = make_handle(H_THREAD, static_cast<uint32_t>(p->pid));
  c.lpBaseOfImage = reinterpret_cast<LPVOID>(p->exe_base);
  c.lpStartAddress = reinterpret_cast<LPTHREAD_START_ROUTINE>(p->entry);
  user_regs_struct r;
  if (get_regs(p->pid, &r))
    c.lpThreadLocalBase = reinterpret_cast<LPVOID>(r.fs_base);
  queue(p, e);
}

// Reads the dynamic linker's list and queues LOAD_DLL / UNLOAD_DLL events for
// what changed.  link_map: l_addr at 0, l_name at 8, l_next at 24.
void sync_libraries(Process *p, pid_t tid) {
  if (!p->r_debug)
    return;
  std::vector<Library> now;
  uint64_t lm = 0;
  if (!read_u64(p, p->r_debug + 8, &lm))
    return;
  std::set<uint64_t> seen;
  while (lm && now.size() < 4096 && seen.insert(lm).second) {
    uint64_t l_addr = 0, l_name = 0, l_next = 0;
    if (!read_u64(p, lm, &l_addr) || !read_u64(p, lm + 8, &l_name) || !read_u64(p, lm + 24, &l_next))
      break;
    std::string name = l_name ? read_cstring(p, l_name) : std::string();
    if (!name.empty()) {
      const auto img = elf_of(p->pid, name);
      if (img) {
        Library lib;
        lib.link_map = lm;
        lib.name = name;
        lib.l_addr = l_addr;
        uint64_t text = img->has_text ? img->text_address : img->low_address + 0x1000;
        lib.base = l_addr + text - 0x1000;
        lib.size = img->high_address - img->low_address;
        lib.entry = l_addr + img->entry;
        now.push_back(lib);
      }
    }
    lm = l_next;
  }

  auto same = [](const Library &a, const Library &b) {
    return a.link_map == b.link_map && a.name == b.name && a.l_addr == b.l_addr;
  };
  for (const auto &old : p->libs) {
    bool kept = false;
    for (const auto &n : now)
      kept = kept || same(old, n);
    if (!kept) {
      DEBUG_EVENT e = blank_event(p, tid, UNLOAD_DLL_DEBUG_EVENT);
      e.u.UnloadDll.lpBaseOfDll = reinterpret_cast<LPVOID>(old.base);
      queue(p, e);
    }
  }
  for (const auto &n : now) {
    bool known = false;
    for (const auto &old : p->libs)
      known = known || same(old, n);
    if (!known) {
      DEBUG_EVENT e = blank_event(p, tid, LOAD_DLL_DEBUG_EVENT);
      e.u.LoadDll.hFile = nullptr;
      e.u.LoadDll.lpBaseOfDll = reinterpret_cast<LPVOID>(n.base);
      e.u.LoadDll.lpImageName = reinterpret_cast<LPVOID>(n.link_map + 8);
      e.u.LoadDll.fUnicode = 0;
      queue(p, e);
    }
  }
  p->libs = std::move(now);
}

// r_state at r_debug + 24: RT_CONSISTENT is 0.
void library_state_changed(Process *p, pid_t tid) {
  if (!p->r_debug)
    return;
  uint32_t state = 1;
  if (mem_read_raw(p, p->r_debug + 24, &state, sizeof state) != sizeof state)
    return;
  if (state == 0)
    sync_libraries(p, tid);
}

// Access kind of a fault: a write when the page is mapped readable but not
// writable, an execute when the fault is at the instruction pointer on a page
// that is not executable, a read otherwise.
uint64_t access_kind(pid_t pid, uint64_t addr, uint64_t rip) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/maps", pid);
  std::ifstream maps(path);
  std::string line;
  while (std::getline(maps, line)) {
    unsigned long lo, hi;
    char perms[8] = {0};
    if (std::sscanf(line.c_str(), "%lx-%lx %7s", &lo, &hi, perms) != 3)
      continue;
    if (addr < lo || addr >= hi)
      continue;
    if (addr == rip && perms[2] != 'x')
      return 8;
    if (perms[0] == 'r' && perms[1] != 'w')
      return 1;
    return 0;
  }
  return addr == rip ? 8 : 0;
}

// A trap flag left set by the step that just ended would trap again at the
// next instruction; the reported context never carries it.
void clear_trap_flag(pid_t tid, user_regs_struct *r) {
  if (r->eflags & 0x100) {
    r->eflags &= ~0x100ull;
    set_regs(tid, r);
  }
}

// Whether signal SIG waits to be delivered to thread TID of process PID
// alone.
bool thread_signal_pending(pid_t pid, pid_t tid, int sig) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/task/%d/status", pid, tid);
  std::ifstream status(path);
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 7, "SigPnd:") == 0)
      return (std::strtoull(line.c_str() + 7, nullptr, 16) >> (sig - 1)) & 1;
  return false;
}

// Whether signal SIG waits to be delivered to process PID as a whole.
bool process_signal_pending(pid_t pid, int sig) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/status", pid);
  std::ifstream status(path);
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 7, "ShdPnd:") == 0)
      return (std::strtoull(line.c_str() + 7, nullptr, 16) >> (sig - 1)) & 1;
  return false;
}

// Whether a seize of thread TID of process PID that the kernel refused
// needs none: the thread ended (a zombie, or gone), or it is ours already,
// started by a thread seized before.
bool seize_needless(pid_t pid, pid_t tid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/task/%d/status", pid, tid);
  std::ifstream status(path);
  if (!status)
    return true;
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "State:") == 0 && line.find_first_of("ZX", 6) != std::string::npos)
      return true;
    if (line.compare(0, 10, "TracerPid:") == 0) {
      long tracer = std::strtol(line.c_str() + 10, nullptr, 10);
      return tracer == getpid() || tracer == static_cast<long>(syscall(SYS_gettid));
    }
  }
  return true;
}

// Whether a thread stopped with these registers is inside a system call
// that the kernel restarts (or completes) when the thread runs again.
bool restartable_call(const user_regs_struct &r) {
  constexpr long long kRestartSys = -512, kRestartNoIntr = -513, kRestartNoHand = -514, kRestartBlock = -516;
  long long rax = static_cast<long long>(r.rax);
  return static_cast<long long>(r.orig_rax) >= 0 &&
         (rax == kRestartSys || rax == kRestartNoIntr || rax == kRestartNoHand || rax == kRestartBlock);
}

// The call number the kernel restarts a call interrupted with these
// registers with: the call itself, or for the restart code of a call that
// keeps its own restart state (a timed sleep or wait), restart_syscall.
uint64_t restart_number(uint64_t rax, uint64_t orig_rax) {
  constexpr long long kRestartBlock = -516;
  return static_cast<long long>(rax) == kRestartBlock ? SYS_restart_syscall : orig_rax;
}

// Whether R, the registers of thread T, are those of its interrupted
// system call that its context shows restarted.
bool shows_restarted_call(const Thread &t, const user_regs_struct &r) {
  return t.shows_restart && t.in_syscall && r.rip == t.syscall_rip && r.rax == t.syscall_rax &&
         r.orig_rax == t.syscall_orig_rax;
}

void note_syscall_state(Thread &t) {
  if (!t.stopped || t.gone || t.exiting)
    return;
  user_regs_struct r;
  if (!get_regs(t.tid, &r) || !restartable_call(r))
    return;
  t.in_syscall = true;
  t.syscall_rip = r.rip;
  t.syscall_rax = r.rax;
  t.syscall_orig_rax = r.orig_rax;
}

// A thread about to run from the place of its interrupted system call has
// it restarted by the kernel: the state noted for it is used up.
void forget_syscall_state(Thread &t, const user_regs_struct &r) {
  if (t.in_syscall && r.rip == t.syscall_rip && r.orig_rax == t.syscall_orig_rax) {
    t.in_syscall = false;
    t.shows_restart = false;
  }
}

void stop_all(Process *p);
void handle_status(Process *p, pid_t tid, int status);
void resume_plain(Process *p, Thread &t, bool step = false);
bool step_over_hidden(Process *p, Thread &t);

// The process is gone with STATUS (a wait status): every thread is marked
// gone and EXIT_PROCESS queued, after CREATE_PROCESS if not yet reported.
// The code is what TerminateProcess asked for, the exit status, or 128
// plus the signal that killed it (that signal also in its own field).
void mark_process_exit(Process *p, int status) {
  DWORD code;
  if (p->terminated)
    code = p->terminate_code;
  else if (WIFEXITED(status))
    code = static_cast<DWORD>(WEXITSTATUS(status));
  else
    code = 128u + static_cast<DWORD>(WTERMSIG(status));
  ensure_create_reported(p);
  for (auto &[tid, t] : p->threads)
    t.gone = true;
  p->exited = true;
  p->exit_code = code;
  DEBUG_EVENT e = blank_event(p, p->pid, EXIT_PROCESS_DEBUG_EVENT);
  e.u.ExitProcess.dwExitCode = code;
  if (!p->terminated && WIFSIGNALED(status))
    e.u.ExitProcess.dwTerminationSignal = static_cast<DWORD>(WTERMSIG(status));
  queue(p, e);
}

// The entry point was reached: the process is ready to be reported.
void reach_entry(Process *p, pid_t tid, user_regs_struct &r) {
  remove_hidden(p, p->entry);
  r.rip = p->entry;
  set_regs(tid, &r);
  p->started = true;
  arm_library_breakpoint(p);
  if (p->reexec) {
    p->reexec = false;
    sync_libraries(p, tid);
    return;
  }
  ensure_create_reported(p);
  for (pid_t other : p->order)
    if (other != p->pid && !p->threads[other].gone)
      queue_create_thread(p, other);
  sync_libraries(p, tid);
  queue_exception(p, tid, EXCEPTION_BREAKPOINT, p->entry, SIGTRAP);
}

// The thread TID executed a new program: the leader takes the process id,
// the other threads are gone, the breakpoints noted in its memory and the
// library list are dropped (UNLOAD_DLL queued once started) and the new
// image is read, with a hidden breakpoint at its entry point.
void handle_exec(Process *p, pid_t tid) {
  // The process image was replaced: the old libraries and breakpoints are
  // gone with it.  Other threads vanished; the execing one now has the
  // process id.
  for (auto &[id, t] : p->threads)
    if (id != p->pid)
      t.gone = true;
  Thread &leader = p->threads[p->pid];
  registers_forget(p->pid);
  leader.tid = p->pid;
  leader.gone = false;
  leader.exiting = false;
  leader.stopped = true;
  (void)tid;
  p->hidden.clear();
  p->planted.clear();
  p->r_debug = 0;
  p->r_brk = 0;
  open_memory(p);
  if (p->started) {
    for (const auto &lib : p->libs) {
      DEBUG_EVENT e = blank_event(p, p->pid, UNLOAD_DLL_DEBUG_EVENT);
      e.u.UnloadDll.lpBaseOfDll = reinterpret_cast<LPVOID>(lib.base);
      queue(p, e);
    }
    p->reexec = true;
  }
  p->libs.clear();
  read_image(p);
  if (p->entry)
    insert_hidden(p, p->entry);
  p->started = false;
}

// Reads into *MSG the message of the event stop EVENT that thread T
// reported (the id of the thread or process it created).  The end of the
// process can kill the thread out of that stop before the message is
// read, which is then another stop's or none: false, with T no longer
// counted as stopped, so that its end is waited for as any thread's; the
// thread it created is found as one that no event told of (see
// take_unheard_threads).
bool event_message(Thread &t, int event, unsigned long *msg) {
  siginfo_t si;
  // The message first: a thread still in that stop once it was read had
  // not left it.
  if (held_ptrace(PTRACE_GETEVENTMSG, t.tid, nullptr, msg) == 0 &&
      held_ptrace(PTRACE_GETSIGINFO, t.tid, nullptr, &si) == 0 && si.si_code == (SIGTRAP | (event << 8)))
    return true;
  t.stopped = false;
  return false;
}

// Turns a stop of a thread into events (queued) or nothing.
void translate_stop(Process *p, Thread &t, int status) {
  int sig = WSTOPSIG(status);
  int event = status >> 16;
  pid_t tid = t.tid;

  switch (event) {
  case PTRACE_EVENT_CLONE: {
    unsigned long msg = 0;
    if (!event_message(t, event, &msg))
      return;
    pid_t child = static_cast<pid_t>(msg);
    // Found already by its own statuses (see take_unheard_threads).
    if (child <= 0 || known_thread(p, child))
      return;
    Thread &n = add_thread(p, child);
    n.options_current = true;
    int st;
    // A new thread first reports an event stop; take it now.
    while (!n.stopped && !n.gone) {
      pid_t r = waitpid(child, &st, __WALL);
      if (r == child) {
        if (WIFSTOPPED(st) && (st >> 16) == PTRACE_EVENT_STOP) {
          n.stopped = true;
        } else {
          handle_status(p, child, st);
        }
      } else if (r < 0 && errno != EINTR) {
        n.gone = true;
      }
    }
    if (p->started && !n.gone) {
      queue_create_thread(p, child);
    } else if (!n.gone && !p->all_stopped) {
      // Before the entry point nothing is reported about it; a thread
      // started by a library's initialiser runs on like its creator
      // (which may be waiting for it).
      resume_plain(p, n);
    }
    return;
  }
  case PTRACE_EVENT_FORK:
  case PTRACE_EVENT_VFORK: {
    // Only this process is debugged: its children go free.  A forked copy
    // first loses the hidden breakpoints and the debugger's own ones it
    // inherited (a vforked child shares the memory, which must keep
    // them).
    unsigned long msg = 0;
    if (!event_message(t, event, &msg))
      return;
    pid_t child = static_cast<pid_t>(msg);
    if (child <= 0)
      return;
    int st;
    pid_t r;
    do {
      r = waitpid(child, &st, __WALL);
    } while (r < 0 && errno == EINTR);
    if (r == child && WIFSTOPPED(st)) {
      if (event == PTRACE_EVENT_FORK && (!p->hidden.empty() || !p->planted.empty())) {
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%d/mem", child);
        int fd = open(path, O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
          for (const auto *patches : {&p->hidden, &p->planted})
            for (const auto &[addr, orig] : *patches) {
              ssize_t w = pwrite(fd, &orig, 1, static_cast<off_t>(addr));
              (void)w;
            }
          close(fd);
        }
      }
      held_ptrace(PTRACE_DETACH, child, nullptr, nullptr);
    }
    return;
  }
  case PTRACE_EVENT_VFORK_DONE:
    return;
  case PTRACE_EVENT_EXEC:
    handle_exec(p, tid);
    return;
  case PTRACE_EVENT_EXIT:
    // Let it go: the exit itself is reported when the thread is reaped.
    t.exiting = true;
    t.stopped = false;
    held_ptrace(PTRACE_CONT, tid, nullptr, nullptr);
    return;
  case PTRACE_EVENT_STOP:
    return; // interruption, group stop or first stop: nothing to report
  default:
    break;
  }

  siginfo_t si;
  std::memset(&si, 0, sizeof si);
  t.has_siginfo = held_ptrace(PTRACE_GETSIGINFO, tid, nullptr, &si) == 0;
  t.siginfo = si;
  user_regs_struct r;
  std::memset(&r, 0, sizeof r);
  if (!get_regs(tid, &r)) {
    // Out of its stop again before it could be looked at: only the end of
    // the process does that, and the thread's end follows.  Nothing of a
    // stop whose place is unknown is reported, nor written back.
    t.stopped = false;
    return;
  }

  if (!p->started && !(sig == SIGTRAP && p->hidden.count(r.rip - 1))) {
    ensure_create_reported(p);
  }

  if (sig == SIGTRAP) {
    // A single step over a system call instruction traps on the way out of
    // the call, as TRAP_BRKPT; a breakpoint instruction traps as SI_KERNEL.
    // A call interrupted on its way (by a stop of the whole process, or a
    // signal) traps so too, with the kernel's restart code as its result:
    // the kernel restarts the call when the thread runs again, so the
    // instruction is still to be completed, and a thread that steps goes
    // on stepping.
    if (si.si_code == TRAP_BRKPT && restartable_call(r)) {
      if (t.stepping) {
        r.eflags |= 0x100;
        set_regs(tid, &r);
        t.shows_restart = true;
      }
      return;
    }
    if (si.si_code == TRAP_BRKPT) {
      clear_trap_flag(tid, &r);
      queue_exception(p, tid, EXCEPTION_SINGLE_STEP, r.rip, SIGTRAP);
      return;
    }
    if (si.si_code == SI_KERNEL || si.si_code == TRAP_BRKPT) {
      uint64_t at = r.rip - 1;
      auto h = p->hidden.find(at);
      if (h != p->hidden.end()) {
        bool also_theirs = h->second == 0xcc;
        if (at == p->entry && !p->started) {
          reach_entry(p, tid, r);
          return;
        }
        if (at == p->r_brk)
          library_state_changed(p, tid);
        if (also_theirs) {
          queue_breakpoint_trap(p, tid, at, &r);
        } else {
          r.rip = at;
          set_regs(tid, &r);
        }
        return;
      }
      queue_breakpoint_trap(p, tid, at, &r);
      return;
    }
    if (si.si_code == TRAP_TRACE || si.si_code == TRAP_HWBKPT) {
      // As on Windows, the single-step exception clears the trap flag of
      // the context it reports.
      clear_trap_flag(tid, &r);
      queue_exception(p, tid, EXCEPTION_SINGLE_STEP, r.rip, SIGTRAP);
      return;
    }
  }

  switch (sig) {
  case SIGSEGV:
  case SIGBUS: {
    uint64_t addr = reinterpret_cast<uint64_t>(si.si_addr);
    queue_exception(p, tid, EXCEPTION_ACCESS_VIOLATION, r.rip, sig, {access_kind(p->pid, addr, r.rip), addr});
    return;
  }
  case SIGILL:
    queue_exception(p, tid, si.si_code == ILL_PRVOPC ? EXCEPTION_PRIV_INSTRUCTION : EXCEPTION_ILLEGAL_INSTRUCTION,
                    r.rip, sig);
    return;
  case SIGFPE: {
    DWORD code;
    switch (si.si_code) {
    case FPE_INTDIV:
      code = STATUS_INTEGER_DIVIDE_BY_ZERO;
      break;
    case FPE_INTOVF:
      code = STATUS_INTEGER_OVERFLOW;
      break;
    case FPE_FLTDIV:
      code = STATUS_FLOAT_DIVIDE_BY_ZERO;
      break;
    case FPE_FLTOVF:
      code = STATUS_FLOAT_OVERFLOW;
      break;
    case FPE_FLTUND:
      code = STATUS_FLOAT_UNDERFLOW;
      break;
    case FPE_FLTRES:
      code = STATUS_FLOAT_INEXACT_RESULT;
      break;
    case FPE_FLTSUB:
      code = EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
      break;
    default:
      code = STATUS_FLOAT_INVALID_OPERATION;
      break;
    }
    queue_exception(p, tid, code, r.rip, sig);
    return;
  }
  case SIGINT:
    if (p->stale_interrupt) {
      // Pending when the debugger said that the interrupts so far were
      // answered: unless another was sent since, it is one of those, and
      // the thread goes on without it.
      p->stale_interrupt = false;
      InterruptCount *c = interrupt_count_of(p->pid, false);
      if (c && c->sent.load() == p->interrupts_at_forget)
        return;
    }
    queue_exception(p, tid, DBG_CONTROL_C, r.rip, sig);
    return;
  default:
    queue_exception(p, tid, EXCEPTION_POSIX_SIGNAL, r.rip, sig, {static_cast<uint64_t>(sig)});
    return;
  }
}

// Takes wait STATUS of thread TID of P (unknown threads are ignored): an
// end queues EXIT_THREAD (once started) or the process's exit; a stop is
// turned into events.  When that queued something, the other threads are
// stopped; otherwise a thread not held runs on, first past a hidden
// breakpoint it stands on.
void handle_status(Process *p, pid_t tid, int status) {
  auto it = p->threads.find(tid);
  if (it == p->threads.end())
    return;
  registers_left_stop(tid);
  Thread &t = it->second;
  size_t before = p->queue.size();

  if (WIFEXITED(status) || WIFSIGNALED(status)) {
    registers_forget(tid);
    t.gone = true;
    t.stopped = true;
    DWORD code =
        WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 128u + static_cast<DWORD>(WTERMSIG(status));
    bool was_exiting = t.exiting;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      p->kill_seen = true;
    if (tid == p->pid) {
      mark_process_exit(p, status);
    } else {
      finished_threads[tid] = code;
      if (p->started) {
        DEBUG_EVENT e = blank_event(p, tid, EXIT_THREAD_DEBUG_EVENT);
        e.u.ExitThread.dwExitCode = code;
        if (WIFSIGNALED(status))
          e.u.ExitThread.dwTerminationSignal = static_cast<DWORD>(WTERMSIG(status));
        // A thread already past its exit stop when the events before
        // were queued was gone before they came: its exit goes ahead of
        // them (after the exits already there), so that no event is
        // handed out while a thread told of is gone with its exit untold.
        if (was_exiting) {
          auto at = std::find_if(p->queue.begin(), p->queue.end(),
                                 [](const Queued &q) { return q.event.dwDebugEventCode != EXIT_THREAD_DEBUG_EVENT; });
          p->queue.insert(at, Queued{e, 0, waits_begun});
        } else {
          queue(p, e);
        }
      }
    }
  } else if (WIFSTOPPED(status)) {
    t.stopped = true;
    t.has_siginfo = false;
    t.event_stop = (status >> 16) == PTRACE_EVENT_STOP;
    // Only a stop in the middle of a step shows a call restarted.
    t.shows_restart = false;
    // Interrupted before it took its single step: as on Windows, the trap
    // flag stays in its context until the step is taken.  A step taken
    // just before the interruption has its trap still to come, and its
    // context has no flag: the kernel shows the flag of a step it set up
    // once a context with the flag was written while it was stepping the
    // thread already, and that flag must not read as a step not taken.
    // Inside a system call the interruption cut short, the trap to come is
    // the call's (see translate_stop): the step is still to be taken.
    if (t.event_stop && t.stepping) {
      user_regs_struct r;
      if (get_regs(tid, &r)) {
        unsigned long long flags = r.eflags;
        if (restartable_call(r)) {
          r.eflags |= 0x100;
          t.shows_restart = true;
        } else if (thread_signal_pending(p->pid, tid, SIGTRAP)) {
          r.eflags &= ~0x100ull;
        } else {
          r.eflags |= 0x100;
        }
        if (r.eflags != flags)
          set_regs(tid, &r);
      }
    } else if (t.stepping && (status >> 16) == 0 && WSTOPSIG(status) != SIGTRAP) {
      // A signal that cut short the system call the thread steps through
      // leaves the step to be taken as an interruption does: the call is
      // restarted when the thread runs again, and its context shows it at
      // the system call instruction, its trap flag set.
      user_regs_struct r;
      if (get_regs(tid, &r) && restartable_call(r)) {
        t.shows_restart = true;
        if (!(r.eflags & 0x100)) {
          r.eflags |= 0x100;
          set_regs(tid, &r);
        }
      }
    }
    if (t.event_stop)
      t.stepping = false;
    translate_stop(p, t, status);
    note_syscall_state(t);
  } else {
    return;
  }

  if (p->exited)
    return;
  if (p->queue.size() != before) {
    if (!p->all_stopped)
      stop_all(p);
    return;
  }
  // Nothing to report: a running thread goes on.
  if (!p->all_stopped && t.stopped && !t.gone && !t.exiting && t.suspend == 0 &&
      !(outstanding.active && outstanding.pid == p->pid)) {
    // An interruption left over from an earlier stop: go on as before.
    if (t.event_stop) {
      resume_plain(p, t, t.stepping);
      return;
    }
    if (step_over_hidden(p, t)) {
      if (!p->all_stopped)
        stop_all(p);
      return;
    }
    // A signal that is not reported (an interrupt dropped) came before the
    // step the thread was to take: the step is still to be taken.
    resume_plain(p, t, t.stepping);
  }
}

// Takes the statuses of the threads of P that no clone event told of.  A
// thread whose creator was killed by the end of the process while it
// created it is traced from its start, but its creator never reports the
// clone: until its end is collected the process cannot end.  Each is
// recorded (reported created once the process started, as a clone
// event would have it) and its status taken.
void take_unheard_threads(Process *p) {
  char dir[64];
  std::snprintf(dir, sizeof dir, "/proc/%d/task", p->pid);
  DIR *d = opendir(dir);
  if (!d)
    return;
  std::vector<pid_t> unheard;
  while (dirent *e = readdir(d)) {
    pid_t tid = static_cast<pid_t>(std::atoi(e->d_name));
    if (tid > 0 && !known_thread(p, tid))
      unheard.push_back(tid);
  }
  closedir(d);
  for (pid_t tid : unheard) {
    int st;
    if (p->exited || known_thread(p, tid) || waitpid(tid, &st, WNOHANG | __WALL) != tid)
      continue;
    Thread &n = add_thread(p, tid);
    n.options_current = true;
    n.stopped = true;
    if (p->started)
      queue_create_thread(p, tid);
    handle_status(p, tid, st);
  }
}

// Whether process P is being killed (SIGKILL waits for it as a whole).  Its
// threads held in a tracing stop (an event still to be handed out, a
// suspension, an interruption) are then let go to their ends, so that the
// process can end: a thread the kill does not take out of its stop (one
// held in the stop of the clone it made) would hold the process back for
// as long as nothing resumes it.
//
// The kernel tells of a pending kill only through /proc, which is read
// when LOOK is set: when a wait for the process's statuses went by with
// none (a kill that takes no thread out of its stop reports nothing), or
// after a thread was seen killed.
bool release_killed(Process *p, bool look) {
  if (p->exited || !(look || p->kill_seen) || !process_signal_pending(p->pid, SIGKILL))
    return false;
  for (auto &[tid, t] : p->threads)
    if (t.stopped && !t.gone && !t.exiting && held_ptrace(PTRACE_CONT, tid, nullptr, nullptr) == 0)
      t.stopped = false;
  return true;
}

// Whether the process is ending: its leader is past its exit stop, and the
// other threads' ends are all that hold back the end of the process.
bool leader_exiting(Process *p) {
  auto it = p->threads.find(p->pid);
  return it != p->threads.end() && it->second.exiting;
}

// Waits for a status of thread TID of P.  The leader of a thread group
// reports its end only once every other thread was collected, and only we
// collect them: while waiting on the leader the other threads' statuses are
// taken as they come.  Returns TID with *ST, 0 when only other threads
// reported (the caller checks again), -1 with errno on failure.
pid_t wait_thread(Process *p, pid_t tid, int *st) {
  if (tid != p->pid || p->threads.size() <= 1)
    return waitpid(tid, st, __WALL);
  ensure_wake_pipe();
  bool idle = false;
  for (;;) {
    bool killed = release_killed(p, idle);
    pid_t r = waitpid(tid, st, WNOHANG | __WALL);
    if (r != 0)
      return r;
    bool others = false;
    std::vector<pid_t> tids;
    for (auto &[other, t] : p->threads)
      if (other != tid && !t.gone)
        tids.push_back(other);
    for (pid_t other : tids) {
      int ost;
      pid_t q = waitpid(other, &ost, WNOHANG | __WALL);
      if (q == other) {
        handle_status(p, other, ost);
        others = true;
      } else if (q < 0 && errno == ECHILD) {
        p->threads[other].gone = true;
      }
    }
    if (others)
      return 0;
    if (leader_exiting(p) || killed) {
      size_t known = p->threads.size();
      take_unheard_threads(p);
      if (p->threads.size() != known)
        return 0;
    }
    pollfd pfd{wake_pipe[0], POLLIN, 0};
    idle = poll(&pfd, 1, 50) == 0;
    drain_wake_pipe();
  }
}

void take_pending_trap(Process *p, Thread &t);

// Interrupts every running thread and waits until each has stopped.  A
// thread interrupted just after it executed a breakpoint instruction has
// its trap taken then, so that its hit waits to be reported (on the
// instruction) as every other thread's does.
void stop_all(Process *p) {
  p->all_stopped = true;
  for (auto &[tid, t] : p->threads)
    if (!t.stopped && !t.gone && !t.exiting)
      ptrace(PTRACE_INTERRUPT, tid, nullptr, nullptr);
  bool again = true;
  while (again && !p->exited) {
    again = false;
    std::vector<pid_t> tids;
    for (auto &[tid, t] : p->threads)
      tids.push_back(tid);
    for (pid_t tid : tids) {
      for (;;) {
        Thread &t = p->threads[tid];
        if (t.stopped || t.gone || t.exiting || p->exited)
          break;
        int st;
        pid_t r = wait_thread(p, tid, &st);
        if (r == tid) {
          handle_status(p, tid, st);
        } else if (r < 0 && errno != EINTR) {
          p->threads[tid].gone = true;
        }
      }
    }
    for (auto &[tid, t] : p->threads)
      if (!t.stopped && !t.gone && !t.exiting)
        again = true;
  }
  // A thread other than the leader past its exit stop ends at once, and
  // only we collect it: its end is taken now, so that the process is not
  // held with a thread half gone, whose handle no longer works although
  // its exit is not told yet.
  std::vector<pid_t> ending;
  for (auto &[tid, t] : p->threads)
    if (tid != p->pid && t.exiting && !t.gone)
      ending.push_back(tid);
  for (pid_t tid : ending) {
    for (;;) {
      auto it = p->threads.find(tid);
      if (p->exited || it == p->threads.end() || it->second.gone)
        break;
      int st;
      pid_t r = waitpid(tid, &st, __WALL);
      if (r == tid)
        handle_status(p, tid, st);
      else if (r < 0 && errno != EINTR)
        it->second.gone = true;
    }
  }
  for (pid_t tid : p->order) {
    auto it = p->threads.find(tid);
    if (p->exited || it == p->threads.end())
      continue;
    Thread &t = it->second;
    user_regs_struct r;
    uint8_t byte = 0;
    if (t.event_stop && t.stopped && !t.gone && !t.exiting && get_regs(tid, &r) &&
        mem_read_raw(p, r.rip - 1, &byte, 1) == 1 && byte == 0xcc)
      take_pending_trap(p, t);
  }
}

void apply_options(Thread &t) {
  if (t.options_current)
    return;
  if (held_ptrace(PTRACE_SETOPTIONS, t.tid, nullptr, reinterpret_cast<void *>(ptrace_options())) == 0)
    t.options_current = true;
}

// Resumes one stopped thread: single-stepping when asked or when its
// context has the trap flag, delivering its pending signal.
void resume_plain(Process *p, Thread &t, bool step) {
  (void)p;
  if (!t.stopped || t.gone || t.exiting)
    return;
  apply_options(t);
  user_regs_struct r;
  if (get_regs(t.tid, &r)) {
    if (r.eflags & 0x100) {
      step = true;
      r.eflags &= ~0x100ull;
      set_regs(t.tid, &r);
    }
    forget_syscall_state(t, r);
  }
  int sig = t.pending_signal;
  t.pending_signal = 0;
  if (resume_ptrace(step ? PTRACE_SINGLESTEP : PTRACE_CONT, t.tid, nullptr,
                    reinterpret_cast<void *>(static_cast<long>(sig))) == 0) {
    t.stopped = false;
    t.stepping = step;
  }
}

// Executes the instruction under a hidden breakpoint of a stopped thread.
// Returns true when that produced events (the thread stays stopped).
bool step_over_hidden(Process *p, Thread &t) {
  user_regs_struct r;
  if (!get_regs(t.tid, &r))
    return false;
  uint64_t at = r.rip;
  auto h = p->hidden.find(at);
  if (h == p->hidden.end() || h->second == 0xcc)
    return false;
  bool wanted_step = r.eflags & 0x100;
  if (wanted_step) {
    r.eflags &= ~0x100ull;
    set_regs(t.tid, &r);
  }
  mem_write_raw(p, at, &h->second, 1);
  int sig = t.pending_signal;
  t.pending_signal = 0;
  apply_options(t);
  int st = 0;
  bool ok = held_ptrace(PTRACE_SINGLESTEP, t.tid, nullptr, reinterpret_cast<void *>(static_cast<long>(sig))) == 0;
  t.stopped = !ok;
  while (ok) {
    pid_t w = waitpid(t.tid, &st, __WALL);
    if (w < 0) {
      if (errno == EINTR)
        continue;
      ok = false;
      t.gone = true;
      break;
    }
    if (WIFSTOPPED(st) && (st >> 16) == PTRACE_EVENT_STOP) {
      held_ptrace(PTRACE_SINGLESTEP, t.tid, nullptr, nullptr);
      continue;
    }
    break;
  }
  if (!t.gone) {
    uint8_t cc = 0xcc;
    auto again = p->hidden.find(at);
    if (again != p->hidden.end())
      mem_write_raw(p, at, &cc, 1);
  }
  if (!ok)
    return !p->queue.empty();
  size_t before = p->queue.size();
  siginfo_t si;
  std::memset(&si, 0, sizeof si);
  if (WIFSTOPPED(st) && WSTOPSIG(st) == SIGTRAP && (st >> 16) == 0 &&
      held_ptrace(PTRACE_GETSIGINFO, t.tid, nullptr, &si) == 0 &&
      (si.si_code == TRAP_TRACE || si.si_code == TRAP_BRKPT)) {
    t.stopped = true;
    if (at == p->r_brk)
      library_state_changed(p, t.tid);
    if (wanted_step) {
      get_regs(t.tid, &r);
      clear_trap_flag(t.tid, &r);
      queue_exception(p, t.tid, EXCEPTION_SINGLE_STEP, r.rip, SIGTRAP);
    }
  } else {
    handle_status(p, t.tid, st);
  }
  return p->queue.size() != before;
}

bool eligible(const Thread &t) {
  return t.stopped && !t.gone && !t.exiting && t.suspend == 0;
}

// Lets the process run again after its events were all handed out.
void resume_all(Process *p) {
  p->all_stopped = true;
  for (auto &[tid, t] : p->threads)
    if (eligible(t) && step_over_hidden(p, t))
      return;
  p->all_stopped = false;
  for (auto &[tid, t] : p->threads)
    if (eligible(t))
      resume_plain(p, t);
}

// Programs started on the debugger's console and asked to lead a process
// group of their own: one that does (its process id in its slot) is not
// reached by the terminal's interrupt by itself; one kept in the debugger's
// group so that it can read the terminal (the id negated) is reached by the
// terminal's interrupt, but not by one sent to the debugger alone.
constexpr int kConsoleSlots = 16;
std::atomic<int> console_sharers[kConsoleSlots];

void share_console(pid_t pid, bool in_debuggers_group) {
  for (auto &slot : console_sharers) {
    int expected = 0;
    if (slot.compare_exchange_strong(expected, in_debuggers_group ? -pid : pid))
      return;
  }
}

void unshare_console(pid_t pid) {
  for (auto &slot : console_sharers) {
    int expected = pid;
    slot.compare_exchange_strong(expected, 0);
    expected = -pid;
    slot.compare_exchange_strong(expected, 0);
  }
}

void forget_process(Process *p, DWORD exit_code) {
  for (const auto &[tid, t] : p->threads)
    registers_forget(tid);
  unshare_console(p->pid);
  interrupt_count_forget(p->pid);
  finished_processes[p->pid] = exit_code;
  if (p->mem_fd >= 0)
    close(p->mem_fd);
  processes.erase(p->pid);
}

// Takes every status the kernel has for the threads of the process, a
// process being killed let go to its end (looked for when IDLE: the
// caller's last wait went by with no status; see release_killed).
void poll_process(Process *p, bool idle) {
  bool killed = release_killed(p, idle);
  std::vector<pid_t> tids;
  for (auto &[tid, t] : p->threads)
    if (!t.gone)
      tids.push_back(tid);
  for (pid_t tid : tids) {
    if (p->exited)
      return;
    auto it = p->threads.find(tid);
    if (it == p->threads.end() || it->second.gone)
      continue;
    int st;
    pid_t r = waitpid(tid, &st, WNOHANG | __WALL);
    if (r == tid)
      handle_status(p, tid, st);
    else if (r < 0 && errno == ECHILD)
      it->second.gone = true;
  }
  if (!p->exited && (leader_exiting(p) || killed)) {
    size_t queued = p->queue.size();
    take_unheard_threads(p);
    if (!p->exited && p->queue.size() != queued && !p->all_stopped)
      stop_all(p);
  }
}

// Serves the DebugBreakProcess requests: a running process with nothing
// queued or outstanding is stopped whole and gets a breakpoint exception
// on its first live thread, at its pc.  Requests for a process held or
// not yet started wait; those for a process gone are dropped.
void take_break_requests() {
  for (auto &slot : break_requests) {
    int pid = slot.load();
    if (pid == 0)
      continue;
    Process *p = find_process(pid);
    if (!p || p->exited) {
      slot.store(0);
      continue;
    }
    if (!p->started || p->all_stopped || !p->queue.empty() || (outstanding.active && outstanding.pid == pid))
      continue; // taken when the process runs again
    slot.store(0);
    stop_all(p);
    if (p->exited)
      continue;
    pid_t tid = 0;
    for (pid_t id : p->order)
      if (!p->threads[id].gone && !p->threads[id].exiting) {
        tid = id;
        break;
      }
    if (!tid)
      continue;
    user_regs_struct r;
    std::memset(&r, 0, sizeof r);
    get_regs(tid, &r);
    queue_exception(p, tid, EXCEPTION_BREAKPOINT, r.rip, 0);
  }
}

// A breakpoint trap whose thread stood on the instruction while the event
// waited: past the instruction again, as the event has it, unless the
// debugger moved the thread meanwhile.  False when the breakpoint is gone
// (taken out, or out while another thread steps over it): the hit is
// void, and the thread, still on the instruction, executes what is there
// when it runs again, as one that never reached it.
bool reenter_hit(Process *p, const Queued &q) {
  auto it = p->threads.find(static_cast<pid_t>(q.event.dwThreadId));
  uint64_t at = reinterpret_cast<uint64_t>(q.event.u.Exception.ExceptionRecord.ExceptionAddress);
  user_regs_struct r;
  if (it == p->threads.end() || !it->second.stopped || it->second.gone || !get_regs(it->first, &r) || r.rip != at)
    return true;
  uint8_t byte = 0;
  if (mem_read_raw(p, at, &byte, 1) == 1 && byte != 0xcc)
    return false;
  r.rip = at + 1;
  set_regs(it->first, &r);
  return true;
}

// Whether thread TID of P is still in the stop its queued exception Q
// was made in.  Only the end of the process takes a held thread out of
// its stop (a kill, or another thread's exit of the whole process), on to
// its exit stop or its end: what it reported is void then, and its end
// follows.  An exception of the process's only thread, made in this very
// wait of a process not seen killed, is handed out as it was made: no
// other thread could have ended the process meanwhile, and a kill from
// elsewhere then is one that came just after the event.
bool still_held(Process *p, pid_t tid, const Queued &q) {
  auto it = p->threads.find(tid);
  if (it == p->threads.end() || !it->second.stopped || it->second.gone || it->second.exiting)
    return false;
  if (q.wait == waits_begun && !p->kill_seen &&
      std::none_of(p->threads.begin(), p->threads.end(),
                   [tid](const auto &other) { return other.first != tid && !other.second.gone; }))
    return true;
  siginfo_t si;
  std::memset(&si, 0, sizeof si);
  if (held_ptrace(PTRACE_GETSIGINFO, tid, nullptr, &si) != 0)
    return errno != ESRCH; // a group stop has no signal to tell of
  return si.si_code != (SIGTRAP | (PTRACE_EVENT_EXIT << 8));
}

// Moves the first queued event of the processes, by process id, to *EVENT
// and makes it the outstanding one until ContinueDebugEvent.  False when
// an event is already outstanding or none is queued.  A process whose
// queue held only void hits runs again.
bool hand_out(LPDEBUG_EVENT event) {
  if (outstanding.active)
    return false;
  for (auto &[pid, p] : processes) {
    while (!p->queue.empty()) {
      Queued q = p->queue.front();
      p->queue.pop_front();
      if ((q.event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
           !still_held(p.get(), static_cast<pid_t>(q.event.dwThreadId), q)) ||
          (q.rewound && !reenter_hit(p.get(), q))) {
        if (p->queue.empty() && !p->exited)
          resume_all(p.get());
        continue;
      }
      *event = q.event;
      outstanding.active = true;
      outstanding.pid = pid;
      outstanding.tid = static_cast<pid_t>(q.event.dwThreadId);
      outstanding.exception = q.event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT;
      outstanding.signal = q.signal;
      outstanding.exit_process = q.event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT;
      return true;
    }
  }
  return false;
}

int64_t now_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// ---------------------------------------------------------------------------
// Process creation helpers.

// The path to run for NAME: NAME itself when it has a slash, "./NAME" for
// an executable of that name in the current directory, else the first one
// on PATH (a default list when PATH is unset); NAME unchanged when none
// is.
std::string find_program(const std::string &name) {
  if (name.find('/') != std::string::npos)
    return name;
  if (access(name.c_str(), X_OK) == 0)
    return "./" + name;
  const char *path = getenv("PATH");
  std::stringstream ss(path ? path : "/usr/local/bin:/usr/bin:/bin");
  std::string dir;
  while (std::getline(ss, dir, ':')) {
    if (dir.empty())
      dir = ".";
    std::string full = dir + "/" + name;
    if (access(full.c_str(), X_OK) == 0)
      return full;
  }
  return name;
}

void reap_failed_child(pid_t pid) {
  for (;;) {
    int st;
    pid_t r = waitpid(pid, &st, __WALL);
    if (r < 0 && errno == EINTR)
      continue;
    if (r != pid)
      return;
    if (WIFEXITED(st) || WIFSIGNALED(st))
      return;
    held_ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  }
}

// A thread stopped just after it executed a breakpoint instruction may
// have the trap still waiting in the kernel: taken now, as the event it
// makes, so that it is not delivered to a program let go.
void take_pending_trap(Process *p, Thread &t) {
  // Each stop takes one signal (or an interruption left over).
  for (int tries = 0; tries < 4; ++tries) {
    if (p->exited || t.gone || t.exiting || !t.stopped || !thread_signal_pending(p->pid, t.tid, SIGTRAP))
      return;
    if (held_ptrace(PTRACE_CONT, t.tid, nullptr, nullptr) != 0)
      return;
    t.stopped = false;
    int st;
    pid_t r;
    do {
      r = waitpid(t.tid, &st, __WALL);
    } while (r < 0 && errno == EINTR);
    if (r != t.tid) {
      t.gone = true;
      return;
    }
    handle_status(p, t.tid, st);
  }
}

// A thread whose hit of a breakpoint was never reported stands just after
// the breakpoint instruction: with the breakpoint gone it goes back to its
// address, to run the program's own instruction there.
void move_back_unreported_hit(Process *p, pid_t tid, uint64_t at) {
  auto it = p->threads.find(tid);
  if (it == p->threads.end() || it->second.gone || it->second.exiting || !it->second.stopped)
    return;
  uint8_t byte = 0;
  user_regs_struct r;
  if (mem_read_raw(p, at, &byte, 1) != 1 || byte == 0xcc || !get_regs(tid, &r) || r.rip != at + 1)
    return;
  r.rip = at;
  r.orig_rax = static_cast<unsigned long long>(-1);
  set_regs(tid, &r);
}

} // namespace

// ---------------------------------------------------------------------------
// Internal entry points shared with the other files of the layer.

namespace kez_platform {

void debug_console_interrupt(bool from_terminal) {
  for (auto &slot : console_sharers) {
    int pid = slot.load();
    // The terminal's own reached a program in the debugger's group: it is
    // counted as sent all the same.
    if (pid != 0)
      interrupt_counted(pid > 0 ? pid : -pid);
    if (pid > 0)
      kill(pid, SIGINT);
    else if (pid < 0 && !from_terminal)
      kill(-pid, SIGINT);
  }
}

bool debug_lookup_module(pid_t pid, uint64_t base, ModuleRecord *out, size_t *index) {
  Process *p = find_process(pid);
  if (!p)
    return false;
  std::vector<ModuleRecord> all;
  debug_list_modules(pid, &all);
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].base == base || (i == 0 && base == 0)) {
      *out = all[i];
      if (index)
        *index = i;
      return true;
    }
  return false;
}

// Fills *OUT (cleared first) with the executable, named as it was loaded
// even when its file was removed since, then the libraries with their
// names made absolute against the program's directory.
bool debug_list_modules(pid_t pid, std::vector<ModuleRecord> *out) {
  Process *p = find_process(pid);
  if (!p)
    return false;
  out->clear();
  char path[64], buf[4096];
  std::snprintf(path, sizeof path, "/proc/%d/exe", pid);
  ssize_t n = readlink(path, buf, sizeof buf - 1);
  ModuleRecord exe;
  exe.base = p->exe_base;
  exe.size = p->exe_size;
  exe.entry = p->entry;
  exe.name = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  // The image keeps the name it was loaded from, also when its file was
  // removed or replaced since (a rebuilt program).
  static const std::string deleted = " (deleted)";
  if (exe.name.size() > deleted.size() &&
      exe.name.compare(exe.name.size() - deleted.size(), deleted.size(), deleted) == 0)
    exe.name.resize(exe.name.size() - deleted.size());
  out->push_back(exe);
  for (const auto &lib : p->libs) {
    std::string name = lib.name;
    if (name[0] != '/') {
      // Relative to the program's directory.
      std::string rel = "/proc/" + std::to_string(pid) + "/cwd/" + name;
      char full[4096];
      if (realpath(rel.c_str(), full))
        name = full;
    }
    out->push_back({lib.base, lib.size, lib.entry, name});
  }
  return true;
}

} // namespace kez_platform

// ---------------------------------------------------------------------------
// The interface.

extern "C" {

DWORD GetLastError(void) {
  return last_error;
}
void SetLastError(DWORD code) {
  last_error = code;
}

HANDLE GetCurrentProcess(void) {
  return INVALID_HANDLE_VALUE;
}
DWORD GetCurrentProcessId(void) {
  return static_cast<DWORD>(getpid());
}

HANDLE platform_handle_from_fd(int fd) {
  if (fd < 0)
    return nullptr;
  return make_handle(H_FILE, static_cast<uint32_t>(fd));
}

int platform_fd_from_handle(HANDLE handle) {
  uint32_t id;
  if (!handle_is(handle, H_FILE, &id))
    return -1;
  return static_cast<int>(id);
}

BOOL CloseHandle(HANDLE handle) {
  uint32_t id;
  if (handle_is(handle, H_FILE, &id)) {
    if (close(static_cast<int>(id)) != 0)
      return fail(ERROR_INVALID_HANDLE);
    return TRUE;
  }
  if (handle == INVALID_HANDLE_VALUE || handle_is(handle, H_PROCESS, nullptr) || handle_is(handle, H_THREAD, nullptr) ||
      handle_is(handle, H_TOKEN, nullptr))
    return TRUE;
  return fail(ERROR_INVALID_HANDLE);
}

HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD pid) {
  (void)access;
  (void)inherit;
  if (pid == 0 || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) {
    last_error = ERROR_INVALID_PARAMETER;
    return nullptr;
  }
  return make_handle(H_PROCESS, pid);
}

DWORD GetProcessId(HANDLE process) {
  pid_t pid;
  if (!process_pid(process, &pid)) {
    last_error = ERROR_INVALID_HANDLE;
    return 0;
  }
  return static_cast<DWORD>(pid);
}

DWORD GetThreadId(HANDLE thread) {
  uint32_t id;
  if (!handle_is(thread, H_THREAD, &id)) {
    last_error = ERROR_INVALID_HANDLE;
    return 0;
  }
  return id;
}

BOOL TerminateProcess(HANDLE process, unsigned exit_code) {
  pid_t pid;
  if (!process_pid(process, &pid))
    return fail(ERROR_INVALID_HANDLE);
  if (Process *p = find_process(pid)) {
    if (p->exited)
      return fail(ERROR_ACCESS_DENIED);
    p->terminated = true;
    p->terminate_code = exit_code;
    p->kill_seen = true;
  }
  if (kill(pid, SIGKILL) != 0)
    return fail(error_from_errno(errno));
  return TRUE;
}

// *CODE is STILL_ACTIVE for a live process, debugged or not, the code
// recorded at the end of a debugged one, or, for an ended child of ours
// that was not debugged, its exit status (128 plus the signal when
// killed), read without reaping it.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD code) {
  pid_t pid;
  if (!process_pid(process, &pid) || !code)
    return fail(ERROR_INVALID_HANDLE);
  auto f = finished_processes.find(pid);
  if (f != finished_processes.end()) {
    *code = f->second;
    return TRUE;
  }
  if (find_process(pid)) {
    *code = STILL_ACTIVE;
    return TRUE;
  }
  // A child started without the debugger: look at its status without
  // taking it.
  siginfo_t si;
  std::memset(&si, 0, sizeof si);
  if (waitid(P_PID, static_cast<id_t>(pid), &si, WEXITED | WNOHANG | WNOWAIT) == 0 && si.si_pid == pid) {
    *code = si.si_code == CLD_EXITED ? static_cast<DWORD>(si.si_status) : 128u + static_cast<DWORD>(si.si_status);
    return TRUE;
  }
  if (kill(pid, 0) == 0) {
    *code = STILL_ACTIVE;
    return TRUE;
  }
  return fail(ERROR_INVALID_HANDLE);
}

// *CODE is STILL_ACTIVE for a thread not past its exit stop, else the
// code recorded when it (or the process it led) ended.  A thread never
// seen by the debugger is an invalid handle.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD code) {
  uint32_t id;
  if (!handle_is(thread, H_THREAD, &id) || !code)
    return fail(ERROR_INVALID_HANDLE);
  pid_t tid = static_cast<pid_t>(id);
  Process *p = nullptr;
  if (Thread *t = find_thread(tid, &p); t && !t->exiting) {
    *code = STILL_ACTIVE;
    return TRUE;
  }
  auto f = finished_threads.find(tid);
  if (f != finished_threads.end()) {
    *code = f->second;
    return TRUE;
  }
  auto fp = finished_processes.find(tid);
  if (fp != finished_processes.end()) {
    *code = fp->second;
    return TRUE;
  }
  return fail(ERROR_INVALID_HANDLE);
}

// A thread handle is signalled once the thread is past its exit stop or
// gone, its process's statuses being taken meanwhile (every 5 ms); a
// process handle once the process ended or its end was recorded, and at
// once for a process that does not exist.  A debugged process has its
// statuses taken meanwhile, as the debugger's wait takes them, also while
// an event of it is outstanding: a process killed then ends, its end
// recorded and its exit event queued.  MILLISECONDS may be INFINITE.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  int64_t deadline = milliseconds == INFINITE ? -1 : now_ms() + milliseconds;
  uint32_t id;
  if (handle_is(handle, H_THREAD, &id)) {
    for (;;) {
      Process *p = nullptr;
      Thread *t = find_thread(static_cast<pid_t>(id), &p);
      if (!t || t->exiting)
        return WAIT_OBJECT_0;
      if (deadline >= 0 && now_ms() >= deadline)
        return WAIT_TIMEOUT;
      if (p)
        poll_process(p, true);
      usleep(5000);
    }
  }
  pid_t pid;
  if (process_pid(handle, &pid) && handle != INVALID_HANDLE_VALUE && find_process(pid)) {
    ensure_wake_pipe();
    bool idle = true;
    for (;;) {
      Process *p = find_process(pid);
      if (!p || p->exited)
        return WAIT_OBJECT_0;
      drain_wake_pipe();
      poll_process(p, idle);
      if (p->exited)
        return WAIT_OBJECT_0;
      int slice = 50;
      if (deadline >= 0) {
        int64_t left = deadline - now_ms();
        if (left <= 0)
          return WAIT_TIMEOUT;
        if (left < slice)
          slice = static_cast<int>(left);
      }
      pollfd pfd{wake_pipe[0], POLLIN, 0};
      idle = poll(&pfd, 1, slice) == 0;
    }
  }
  if (process_pid(handle, &pid) && handle != INVALID_HANDLE_VALUE) {
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
      return errno == ESRCH ? WAIT_OBJECT_0 : (last_error = ERROR_INVALID_HANDLE, WAIT_FAILED);
    for (;;) {
      if (finished_processes.count(pid))
        break;
      int slice = 50;
      if (deadline >= 0) {
        int64_t left = deadline - now_ms();
        if (left <= 0) {
          close(fd);
          return WAIT_TIMEOUT;
        }
        if (left < slice)
          slice = static_cast<int>(left);
      }
      pollfd pfd{fd, POLLIN, 0};
      if (poll(&pfd, 1, slice) > 0)
        break;
    }
    close(fd);
    return WAIT_OBJECT_0;
  }
  last_error = ERROR_INVALID_HANDLE;
  return WAIT_FAILED;
}

// Runs COMMAND_LINE, split by the interface's quoting rules, with
// APPLICATION as the program, else its first word looked up on PATH;
// ENVIRONMENT is a block of NUL-ended strings (ours when null).  A failed
// exec fails the call with its error.  Debugged, the child is seized
// before its exec and runs to its entry point, where its creation is
// reported.
BOOL CreateProcessA(LPCSTR application, LPSTR command_line, void *process_attributes, void *thread_attributes,
                    BOOL inherit_handles, DWORD flags, LPVOID environment, LPCSTR current_directory,
                    LPSTARTUPINFOA startup, LPPROCESS_INFORMATION info) {
  (void)process_attributes;
  (void)thread_attributes;
  (void)inherit_handles;
  std::vector<std::string> args = split_command_line(command_line ? command_line : "");
  std::string program;
  if (application && *application) {
    program = application;
    if (args.empty() || args[0].empty()) {
      if (args.empty())
        args.emplace_back();
      args[0] = application;
    }
  } else {
    if (args.empty() || args[0].empty())
      return fail(ERROR_INVALID_PARAMETER);
    program = find_program(args[0]);
  }

  std::vector<std::string> env;
  if (environment) {
    const char *e = static_cast<const char *>(environment);
    while (*e) {
      env.emplace_back(e);
      e += std::strlen(e) + 1;
    }
  }
  std::vector<char *> argv, envp;
  for (auto &a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto &e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  char *const *child_env = environment ? envp.data() : environ;

  int std_fds[3] = {-1, -1, -1};
  if (startup && (startup->dwFlags & STARTF_USESTDHANDLES)) {
    std_fds[0] = platform_fd_from_handle(startup->hStdInput);
    std_fds[1] = platform_fd_from_handle(startup->hStdOutput);
    std_fds[2] = platform_fd_from_handle(startup->hStdError);
  }
  bool debug = flags & (DEBUG_PROCESS | DEBUG_ONLY_THIS_PROCESS);
  bool new_group = flags & CREATE_NEW_PROCESS_GROUP;
  // A console is shared with its input: a program on the terminal that the
  // debugger reads in the foreground stays in the debugger's process group,
  // where it can read the terminal too (a group of its own would be stopped
  // by the terminal when it reads).
  int input = std_fds[0] >= 0 ? std_fds[0] : 0;
  bool shares_terminal = new_group && !(flags & CREATE_NEW_CONSOLE) && isatty(input) && tcgetpgrp(input) == getpgrp();
  std::string cwd = current_directory ? current_directory : "";

  if (debug)
    ensure_wake_pipe();
  int err_pipe[2], go_pipe[2];
  if (pipe2(err_pipe, O_CLOEXEC) != 0)
    return fail(error_from_errno(errno));
  if (pipe2(go_pipe, O_CLOEXEC) != 0) {
    int e = errno;
    close(err_pipe[0]);
    close(err_pipe[1]);
    return fail(error_from_errno(e));
  }

  pid_t pid = fork();
  if (pid < 0) {
    int e = errno;
    close(err_pipe[0]);
    close(err_pipe[1]);
    close(go_pipe[0]);
    close(go_pipe[1]);
    return fail(error_from_errno(e));
  }
  if (pid == 0) {
    close(err_pipe[0]);
    close(go_pipe[1]);
    if (new_group && !shares_terminal)
      setpgid(0, 0);
    int fail_errno = 0;
    // Move the descriptors out of the way first, so that one standard
    // descriptor can be the source of another.
    int moved[3];
    for (int i = 0; i < 3; ++i)
      moved[i] = std_fds[i] >= 0 ? fcntl(std_fds[i], F_DUPFD_CLOEXEC, 10) : -1;
    for (int i = 0; i < 3; ++i)
      if (moved[i] >= 0 && dup2(moved[i], i) < 0)
        fail_errno = errno;
    if (!fail_errno && !cwd.empty() && chdir(cwd.c_str()) != 0)
      fail_errno = errno;
    char c;
    while (read(go_pipe[0], &c, 1) < 0 && errno == EINTR) {
    }
    if (!fail_errno) {
      execve(program.c_str(), argv.data(), child_env);
      fail_errno = errno;
    }
    ssize_t w = write(err_pipe[1], &fail_errno, sizeof fail_errno);
    (void)w;
    _exit(127);
  }

  close(err_pipe[1]);
  close(go_pipe[0]);
  bool seized = false;
  if (debug)
    seized = ptrace(PTRACE_SEIZE, pid, nullptr, reinterpret_cast<void *>(ptrace_options())) == 0;
  int seize_errno = errno;
  if (debug && !seized) {
    kill(pid, SIGKILL);
    close(go_pipe[1]);
    close(err_pipe[0]);
    waitpid(pid, nullptr, 0);
    return fail(error_from_errno(seize_errno));
  }
  close(go_pipe[1]);
  int child_errno = 0;
  ssize_t n;
  do {
    n = read(err_pipe[0], &child_errno, sizeof child_errno);
  } while (n < 0 && errno == EINTR);
  close(err_pipe[0]);
  if (n == static_cast<ssize_t>(sizeof child_errno)) {
    reap_failed_child(pid);
    return fail(error_from_errno(child_errno));
  }

  if (debug) {
    // The exec stop.
    for (;;) {
      int st;
      pid_t r = waitpid(pid, &st, __WALL);
      if (r < 0 && errno == EINTR)
        continue;
      if (r != pid || !WIFSTOPPED(st))
        return fail(ERROR_GEN_FAILURE);
      if ((st >> 16) == PTRACE_EVENT_EXEC)
        break;
      held_ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    }
    auto p = std::make_unique<Process>();
    p->pid = pid;
    Thread &t = add_thread(p.get(), pid);
    t.options_current = true;
    t.stopped = true;
    if (!open_memory(p.get())) {
      kill(pid, SIGKILL);
      reap_failed_child(pid);
      return fail(ERROR_ACCESS_DENIED);
    }
    read_image(p.get());
    if (p->entry)
      insert_hidden(p.get(), p->entry);
    Process *raw = p.get();
    processes[pid] = std::move(p);
    raw->shares_terminal = debug && shares_terminal;
    // One that stays in the debugger's group gets the terminal's interrupt
    // itself, and the debugger's only when the terminal did not send it: a
    // second one would reach a thread still running as the first stops the
    // program, and stop it again.
    if (new_group && !(flags & CREATE_NEW_CONSOLE))
      share_console(pid, shares_terminal);
    resume_plain(raw, raw->threads[pid]);
  }

  if (info) {
    info->hProcess = make_handle(H_PROCESS, static_cast<uint32_t>(pid));
    info->hThread = make_handle(H_THREAD, static_cast<uint32_t>(pid));
    info->dwProcessId = static_cast<DWORD>(pid);
    info->dwThreadId = static_cast<DWORD>(pid);
  }
  return TRUE;
}

// Seizes and stops every thread of PID, then queues CREATE_PROCESS, the
// other threads' CREATE_THREAD, the libraries' LOAD_DLL, what the threads
// reported meanwhile and a breakpoint exception of the leader.  Refused
// for ourselves and a process already debugged; a seize that fails lets
// go of the threads seized.
BOOL DebugActiveProcess(DWORD pid_value) {
  pid_t pid = static_cast<pid_t>(pid_value);
  if (pid <= 0 || pid == getpid())
    return fail(ERROR_ACCESS_DENIED);
  if (find_process(pid))
    return fail(ERROR_ACCESS_DENIED);
  char dir[64];
  std::snprintf(dir, sizeof dir, "/proc/%d/task", pid);
  if (access(dir, F_OK) != 0)
    return fail(ERROR_INVALID_PARAMETER);
  ensure_wake_pipe();

  auto p = std::make_unique<Process>();
  p->pid = pid;
  p->attached = true;
  // Seize every task; threads may start meanwhile, so repeat until the list
  // is stable.
  bool added = true;
  while (added) {
    added = false;
    DIR *d = opendir(dir);
    if (!d)
      break;
    while (dirent *e = readdir(d)) {
      if (e->d_name[0] == '.')
        continue;
      pid_t tid = static_cast<pid_t>(std::atoi(e->d_name));
      if (tid <= 0 || p->threads.count(tid))
        continue;
      if (ptrace(PTRACE_SEIZE, tid, nullptr, reinterpret_cast<void *>(ptrace_options())) != 0) {
        // A thread that ended meanwhile is left out; one started by a
        // thread seized already is ours from its start: its creator's
        // clone event, taken below, records it.
        int err = errno;
        if (err == ESRCH || (err == EPERM && seize_needless(pid, tid)))
          continue;
        closedir(d);
        for (auto &[id, t] : p->threads)
          resume_ptrace(PTRACE_DETACH, id, nullptr, nullptr);
        return fail(error_from_errno(err));
      }
      Thread &t = add_thread(p.get(), tid);
      t.options_current = true;
      added = true;
    }
    closedir(d);
  }
  if (!p->threads.count(pid))
    return fail(ERROR_ACCESS_DENIED);
  // The leader first in the report order.
  std::vector<pid_t> order{pid};
  for (pid_t t : p->order)
    if (t != pid)
      order.push_back(t);
  p->order = order;

  Process *raw = p.get();
  processes[pid] = std::move(p);
  // Stop them; anything they report besides the interruption waits behind
  // the attach events.
  std::vector<std::pair<pid_t, int>> held;
  for (auto &[tid, t] : raw->threads)
    ptrace(PTRACE_INTERRUPT, tid, nullptr, nullptr);
  for (auto &[tid, t] : raw->threads) {
    while (!t.stopped && !t.gone) {
      int st;
      pid_t r = waitpid(tid, &st, __WALL);
      if (r < 0) {
        if (errno == EINTR)
          continue;
        t.gone = true;
        break;
      }
      if (WIFSTOPPED(st)) {
        t.stopped = true;
        if ((st >> 16) != PTRACE_EVENT_STOP)
          held.emplace_back(tid, st);
      } else {
        held.emplace_back(tid, st);
        t.gone = true;
      }
    }
  }
  raw->all_stopped = true;
  for (auto &[tid, t] : raw->threads)
    note_syscall_state(t);
  open_memory(raw);
  read_image(raw);
  raw->started = true;
  arm_library_breakpoint(raw);
  ensure_create_reported(raw);
  for (pid_t tid : raw->order)
    if (tid != pid && !raw->threads[tid].gone)
      queue_create_thread(raw, tid);
  sync_libraries(raw, pid);
  for (auto &[tid, st] : held) {
    Thread &t = raw->threads[tid];
    t.gone = false;
    handle_status(raw, tid, st);
  }
  if (!raw->exited) {
    user_regs_struct r;
    std::memset(&r, 0, sizeof r);
    get_regs(pid, &r);
    queue_exception(raw, pid, EXCEPTION_BREAKPOINT, r.rip, 0);
  }
  return TRUE;
}

// Lets PID go, its threads stopped first.  Queued events are dropped (the
// signals that came while stopping them, never reported, are delivered),
// the layer's breakpoints, trap flags and debug registers are cleared and
// a thread left after an unreported hit is moved back.  Fails, forgetting
// the process, when it ended meanwhile.
BOOL DebugActiveProcessStop(DWORD pid_value) {
  Process *p = find_process(static_cast<pid_t>(pid_value));
  if (!p || p->exited)
    return fail(ERROR_INVALID_PARAMETER);
  if (outstanding.active && outstanding.pid == p->pid)
    outstanding.active = false;
  if (!p->all_stopped)
    stop_all(p);
  if (p->exited) {
    forget_process(p, 0);
    return fail(ERROR_INVALID_PARAMETER);
  }
  for (pid_t tid : p->order) {
    auto it = p->threads.find(tid);
    if (it != p->threads.end())
      take_pending_trap(p, it->second);
  }
  if (p->exited) {
    forget_process(p, 0);
    return fail(ERROR_INVALID_PARAMETER);
  }
  // Signals of reported but not yet continued faults are dropped.  Signals
  // that arrived while the threads were being stopped were never reported:
  // they go to the program as if it had not been debugged (the debugger's
  // own traps and interrupts excepted).
  for (const Queued &q : p->queue) {
    if (q.event.dwDebugEventCode != EXCEPTION_DEBUG_EVENT || q.signal == 0 || q.signal == SIGTRAP || q.signal == SIGINT)
      continue;
    auto it = p->threads.find(static_cast<pid_t>(q.event.dwThreadId));
    if (it != p->threads.end() && it->second.pending_signal == 0)
      it->second.pending_signal = q.signal;
  }
  while (!p->hidden.empty())
    remove_hidden(p, p->hidden.begin()->first);
  for (const Queued &q : p->queue)
    if (q.event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
        q.event.u.Exception.ExceptionRecord.ExceptionCode == EXCEPTION_BREAKPOINT && q.signal == SIGTRAP)
      move_back_unreported_hit(p, static_cast<pid_t>(q.event.dwThreadId),
                               reinterpret_cast<uint64_t>(q.event.u.Exception.ExceptionRecord.ExceptionAddress));
  p->queue.clear();
  for (auto &[tid, t] : p->threads) {
    if (t.gone)
      continue;
    if (t.exiting) {
      // Past its exit stop and let go: it ends at once, but only we can
      // collect it, and until then the process's own exit is held back.
      if (tid != p->pid) {
        int st;
        while (waitpid(tid, &st, __WALL) < 0 && errno == EINTR) {
        }
        t.gone = true;
      }
      continue;
    }
    user_regs_struct r;
    if (get_regs(tid, &r) && (r.eflags & 0x100)) {
      r.eflags &= ~0x100ull;
      set_regs(tid, &r);
    }
    poke_debugreg(tid, 7, 0);
    for (int i = 0; i < 4; ++i)
      poke_debugreg(tid, i, 0);
    held_ptrace(PTRACE_DETACH, tid, nullptr, reinterpret_cast<void *>(static_cast<long>(t.pending_signal)));
  }
  for (const auto &[tid, t] : p->threads)
    registers_forget(tid);
  unshare_console(p->pid);
  if (p->mem_fd >= 0)
    close(p->mem_fd);
  processes.erase(p->pid);
  return TRUE;
}

BOOL DebugSetProcessKillOnExit(BOOL enable) {
  kill_on_exit = enable != 0;
  for (auto &[pid, p] : processes)
    for (auto &[tid, t] : p->threads) {
      t.options_current = false;
      if (t.stopped && !t.gone)
        apply_options(t);
    }
  return TRUE;
}

// Asks for PROCESS to be stopped with a breakpoint exception, which
// WaitForDebugEvent serves.  Safe in a signal handler: it only takes one
// of the few request slots (one per process, however often asked) and
// writes to the wake-up pipe; ERROR_NOT_ENOUGH_MEMORY when none is free.
BOOL DebugBreakProcess(HANDLE process) {
  pid_t pid;
  if (!process_pid(process, &pid) || process == INVALID_HANDLE_VALUE) {
    last_error = ERROR_INVALID_HANDLE;
    return FALSE;
  }
  for (auto &slot : break_requests) {
    if (slot.load() == pid) {
      wake_write();
      return TRUE;
    }
  }
  for (auto &slot : break_requests) {
    int expected = 0;
    if (slot.compare_exchange_strong(expected, pid)) {
      wake_write();
      return TRUE;
    }
  }
  last_error = ERROR_NOT_ENOUGH_MEMORY;
  return FALSE;
}

// Hands out the next event into *EVENT, taking the processes' statuses
// and break-in requests until one comes or MILLISECONDS (INFINITE too)
// have passed (ERROR_SEM_TIMEOUT).  Fails while an event is outstanding
// and when no process is debugged.
BOOL WaitForDebugEvent(LPDEBUG_EVENT event, DWORD milliseconds) {
  if (!event)
    return fail(ERROR_INVALID_PARAMETER);
  // The event handed out last must be continued first.
  if (outstanding.active)
    return fail(ERROR_INVALID_PARAMETER);
  ++waits_begun;
  if (hand_out(event))
    return TRUE;
  if (processes.empty())
    return fail(ERROR_INVALID_HANDLE);
  ensure_wake_pipe();
  int64_t deadline = milliseconds == INFINITE ? -1 : now_ms() + milliseconds;
  bool idle = false;
  // When the last look took every status there was since the pipe was
  // last emptied, a status to come writes its byte: the wait for it comes
  // first, and a look that can only find nothing is spared.
  bool sleep_first = wake_heard && wake_heard_at == wake_drains;
  for (;;) {
    if (sleep_first) {
      int slice = 50;
      if (deadline >= 0)
        slice = static_cast<int>(std::clamp<int64_t>(deadline - now_ms(), 0, slice));
      pollfd pfd{wake_pipe[0], POLLIN, 0};
      idle = poll(&pfd, 1, slice) == 0;
    }
    sleep_first = true;
    drain_wake_pipe();
    unsigned drained = wake_drains;
    std::vector<pid_t> pids;
    for (auto &[pid, p] : processes)
      pids.push_back(pid);
    for (pid_t pid : pids)
      if (Process *p = find_process(pid))
        poll_process(p, idle);
    take_break_requests();
    // Emptied again while the statuses were taken: some may be left.
    wake_heard = wake_drains == drained;
    wake_heard_at = drained;
    if (hand_out(event))
      return TRUE;
    if (deadline >= 0 && now_ms() >= deadline)
      return fail(ERROR_SEM_TIMEOUT);
  }
}

// Ends the outstanding event, which PID and TID must name.  STATUS
// DBG_EXCEPTION_NOT_HANDLED delivers an exception's signal when the
// thread runs; the process's threads resume once nothing is queued for
// it.  Continuing EXIT_PROCESS forgets the process.
BOOL ContinueDebugEvent(DWORD pid, DWORD tid, DWORD status) {
  if (!outstanding.active || outstanding.pid != static_cast<pid_t>(pid) || outstanding.tid != static_cast<pid_t>(tid))
    return fail(ERROR_INVALID_PARAMETER);
  if (status != DBG_CONTINUE && status != DBG_EXCEPTION_NOT_HANDLED)
    return fail(ERROR_INVALID_PARAMETER);
  Process *p = find_process(static_cast<pid_t>(pid));
  outstanding.active = false;
  if (!p)
    return TRUE;
  if (outstanding.exit_process) {
    forget_process(p, p->exit_code);
    return TRUE;
  }
  if (outstanding.exception && status == DBG_EXCEPTION_NOT_HANDLED && outstanding.signal) {
    auto it = p->threads.find(static_cast<pid_t>(tid));
    if (it != p->threads.end())
      it->second.pending_signal = outstanding.signal;
  }
  if (!p->queue.empty() || p->exited)
    return TRUE;
  resume_all(p);
  return TRUE;
}

// Whether an interrupt (SIGINT) waits to be delivered to process P, to
// the whole or to one of its threads.
static bool interrupt_on_its_way(const Process *p) {
  if (process_signal_pending(p->pid, SIGINT))
    return true;
  for (const auto &[tid, t] : p->threads)
    if (!t.gone && !t.exiting && thread_signal_pending(p->pid, tid, SIGINT))
      return true;
  return false;
}

BOOL platform_debug_forget_interrupts(DWORD pid_value) {
  pid_t pid = static_cast<pid_t>(pid_value);
  Process *p = find_process(pid);
  if (!p || p->exited)
    return fail(ERROR_INVALID_PARAMETER);
  InterruptCount *c = interrupt_count_of(pid, false);
  unsigned sent = c ? c->sent.load() : 0;
  bool break_asked = std::any_of(std::begin(break_requests), std::end(break_requests),
                                 [pid](const std::atomic<int> &slot) { return slot.load() == pid; });
  // Nothing sent since the last call: what that one forgot stays
  // forgotten, and a signal nobody counted is none of the debugger's.  A
  // stub calls this at every resumption, so that the look at the
  // threads' pending signals is spared.
  if (sent == p->interrupts_at_forget && !break_asked)
    return TRUE;
  p->interrupts_at_forget = sent;
  p->stale_interrupt = interrupt_on_its_way(p);
  // An interrupt's stop already taken but not handed out.
  std::erase_if(p->queue, [](const Queued &q) {
    return q.event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
           q.event.u.Exception.ExceptionRecord.ExceptionCode == DBG_CONTROL_C;
  });
  // A break-in asked for while the process was held.
  for (auto &slot : break_requests) {
    int expected = pid;
    slot.compare_exchange_strong(expected, 0);
  }
  return TRUE;
}

// Copies to BUFFER up to SIZE bytes of the signal information of
// THREAD's last stop, *DONE (when given) their count.  The thread must be
// stopped (else ERROR_ACCESS_DENIED), last by a signal (else
// ERROR_NOT_FOUND).
BOOL platform_get_thread_signal_info(HANDLE thread, LPVOID buffer, DWORD size, LPDWORD done) {
  if (done)
    *done = 0;
  uint32_t id;
  if (!handle_is(thread, H_THREAD, &id) || (!buffer && size != 0))
    return fail(ERROR_INVALID_HANDLE);
  Thread *t = find_thread(static_cast<pid_t>(id), nullptr);
  if (!t)
    return fail(ERROR_INVALID_HANDLE);
  if (!t->stopped || t->exiting)
    return fail(ERROR_ACCESS_DENIED);
  if (!t->has_siginfo)
    return fail(ERROR_NOT_FOUND);
  DWORD n = std::min<DWORD>(size, sizeof t->siginfo);
  if (n != 0)
    std::memcpy(buffer, &t->siginfo, n);
  if (done)
    *done = n;
  return TRUE;
}

// Replaces the first SIZE bytes of the signal information of THREAD's
// last stop, in the kernel too, so that a signal delivered when it runs
// carries it.  Same conditions as platform_get_thread_signal_info; SIZE
// may not exceed the record.
BOOL platform_set_thread_signal_info(HANDLE thread, LPCVOID buffer, DWORD size) {
  uint32_t id;
  if (!handle_is(thread, H_THREAD, &id) || (!buffer && size != 0))
    return fail(ERROR_INVALID_HANDLE);
  Thread *t = find_thread(static_cast<pid_t>(id), nullptr);
  if (!t)
    return fail(ERROR_INVALID_HANDLE);
  if (!t->stopped || t->exiting)
    return fail(ERROR_ACCESS_DENIED);
  if (!t->has_siginfo)
    return fail(ERROR_NOT_FOUND);
  if (size > sizeof t->siginfo)
    return fail(ERROR_INVALID_PARAMETER);
  siginfo_t changed = t->siginfo;
  if (size != 0)
    std::memcpy(&changed, buffer, size);
  if (held_ptrace(PTRACE_SETSIGINFO, t->tid, nullptr, &changed) != 0)
    return fail(ERROR_ACCESS_DENIED);
  t->siginfo = changed;
  return TRUE;
}

// Fills the parts of *CONTEXT its ContextFlags ask for (control 0x1,
// integer 0x2, segments 0x4, floating point 0x8, debug registers 0x10),
// leaving the rest as it was.  THREAD must be stopped and not past its
// exit stop (ERROR_ACCESS_DENIED).
BOOL GetThreadContext(HANDLE thread, LPCONTEXT context) {
  uint32_t id;
  if (!handle_is(thread, H_THREAD, &id) || !context)
    return fail(ERROR_INVALID_HANDLE);
  Process *p = nullptr;
  Thread *t = find_thread(static_cast<pid_t>(id), &p);
  if (!t)
    return fail(ERROR_INVALID_HANDLE);
  if (!t->stopped || t->exiting)
    return fail(ERROR_ACCESS_DENIED);
  DWORD flags = context->ContextFlags & ~CONTEXT_AMD64;
  user_regs_struct r;
  if (!get_regs(t->tid, &r))
    return fail(ERROR_ACCESS_DENIED);
  if (shows_restarted_call(*t, r)) {
    r.rax = restart_number(r.rax, r.orig_rax);
    r.rip -= 2;
  }
  if (flags & 0x1) {
    context->Rip = r.rip;
    context->Rsp = r.rsp;
    context->EFlags = static_cast<DWORD>(r.eflags);
    context->SegCs = static_cast<WORD>(r.cs);
    context->SegSs = static_cast<WORD>(r.ss);
  }
  if (flags & 0x2) {
    context->Rax = r.rax;
    context->Rbx = r.rbx;
    context->Rcx = r.rcx;
    context->Rdx = r.rdx;
    context->Rsi = r.rsi;
    context->Rdi = r.rdi;
    context->Rbp = r.rbp;
    context->R8 = r.r8;
    context->R9 = r.r9;
    context->R10 = r.r10;
    context->R11 = r.r11;
    context->R12 = r.r12;
    context->R13 = r.r13;
    context->R14 = r.r14;
    context->R15 = r.r15;
  }
  if (flags & 0x4) {
    context->SegDs = static_cast<WORD>(r.ds);
    context->SegEs = static_cast<WORD>(r.es);
    context->SegFs = static_cast<WORD>(r.fs);
    context->SegGs = static_cast<WORD>(r.gs);
  }
  if (flags & 0x8) {
    user_fpregs_struct f;
    if (!get_fpregs(t->tid, &f))
      return fail(ERROR_ACCESS_DENIED);
    std::memcpy(&context->u.FltSave, &f, sizeof f);
    context->MxCsr = f.mxcsr;
  }
  if (flags & 0x10) {
    uint64_t v[8] = {0};
    for (int i : {0, 1, 2, 3, 6, 7})
      if (!peek_debugreg(t->tid, i, &v[i]))
        return fail(ERROR_ACCESS_DENIED);
    context->Dr0 = v[0];
    context->Dr1 = v[1];
    context->Dr2 = v[2];
    context->Dr3 = v[3];
    context->Dr6 = v[6];
    context->Dr7 = v[7];
  }
  return TRUE;
}

// Writes the parts of *CONTEXT its ContextFlags name into a stopped
// THREAD.  A moved instruction pointer cancels the restart of an
// interrupted system call; a context put back where such a call stopped
// keeps it restarted.  DR7 is cleared before watch addresses change and
// written last.
BOOL SetThreadContext(HANDLE thread, const CONTEXT *context) {
  uint32_t id;
  if (!handle_is(thread, H_THREAD, &id) || !context)
    return fail(ERROR_INVALID_HANDLE);
  Process *p = nullptr;
  Thread *t = find_thread(static_cast<pid_t>(id), &p);
  if (!t)
    return fail(ERROR_INVALID_HANDLE);
  if (!t->stopped || t->exiting)
    return fail(ERROR_ACCESS_DENIED);
  DWORD flags = context->ContextFlags & ~CONTEXT_AMD64;
  if (flags & 0x7) {
    user_regs_struct r;
    if (!get_regs(t->tid, &r))
      return fail(ERROR_ACCESS_DENIED);
    // What the context of a thread shown at the restart of its call
    // changes, it changes from what was shown.
    bool shown = shows_restarted_call(*t, r);
    if (shown) {
      r.rax = restart_number(r.rax, r.orig_rax);
      r.rip -= 2;
    }
    uint64_t old_rip = r.rip;
    if (flags & 0x1) {
      r.rip = context->Rip;
      r.rsp = context->Rsp;
      r.eflags = context->EFlags;
      r.cs = context->SegCs;
      r.ss = context->SegSs;
    }
    if (flags & 0x2) {
      r.rax = context->Rax;
      r.rbx = context->Rbx;
      r.rcx = context->Rcx;
      r.rdx = context->Rdx;
      r.rsi = context->Rsi;
      r.rdi = context->Rdi;
      r.rbp = context->Rbp;
      r.r8 = context->R8;
      r.r9 = context->R9;
      r.r10 = context->R10;
      r.r11 = context->R11;
      r.r12 = context->R12;
      r.r13 = context->R13;
      r.r14 = context->R14;
      r.r15 = context->R15;
    }
    if (flags & 0x4) {
      r.ds = context->SegDs;
      r.es = context->SegEs;
      r.fs = context->SegFs;
      r.gs = context->SegGs;
    }
    // A changed instruction pointer must not be moved back by a system call
    // restart; the context of a thread stopped inside a system call put back
    // as it was (after a call of a function in the program, say) has the
    // call restarted again, and so has one shown at the restart of its call
    // that is put back as it was shown.  One shown so and changed runs from
    // the state shown, with the change.
    if (t->in_syscall && t->shows_restart && r.rip == t->syscall_rip - 2 &&
        r.rax == restart_number(t->syscall_rax, t->syscall_orig_rax)) {
      r.rip = t->syscall_rip;
      r.rax = t->syscall_rax;
      r.orig_rax = t->syscall_orig_rax;
    } else if (t->in_syscall && r.rip == t->syscall_rip && r.rax == t->syscall_rax) {
      r.orig_rax = t->syscall_orig_rax;
    } else if (shown || r.rip != old_rip) {
      r.orig_rax = static_cast<unsigned long long>(-1);
    }
    if (!set_regs(t->tid, &r))
      return fail(ERROR_INVALID_PARAMETER);
  }
  if (flags & 0x8) {
    user_fpregs_struct f;
    std::memcpy(&f, &context->u.FltSave, sizeof f);
    if (!set_fpregs(t->tid, &f))
      return fail(ERROR_INVALID_PARAMETER);
  }
  if (flags & 0x10) {
    uint64_t want[8] = {context->Dr0, context->Dr1, context->Dr2, context->Dr3, 0, 0, context->Dr6, context->Dr7};
    uint64_t have[8] = {0};
    for (int i : {0, 1, 2, 3, 6, 7})
      peek_debugreg(t->tid, i, &have[i]);
    bool addresses_change = false;
    for (int i = 0; i < 4; ++i)
      addresses_change = addresses_change || want[i] != have[i];
    // Disable first so that no address is checked against the old
    // lengths; the control register goes last.
    if (addresses_change && have[7] != 0)
      poke_debugreg(t->tid, 7, 0), have[7] = 0;
    for (int i = 0; i < 4; ++i)
      if (want[i] != have[i] && !poke_debugreg(t->tid, i, want[i]))
        return fail(ERROR_INVALID_PARAMETER);
    if (want[6] != have[6])
      poke_debugreg(t->tid, 6, want[6]);
    if (want[7] != have[7] && !poke_debugreg(t->tid, 7, want[7]))
      return fail(ERROR_INVALID_PARAMETER);
  }
  return TRUE;
}

// Adds one to THREAD's suspend count; a running thread is interrupted and
// waited for (its statuses taken meanwhile).  Returns the count before,
// 0xFFFFFFFF with ERROR_INVALID_HANDLE for a thread gone or exiting.
DWORD SuspendThread(HANDLE thread) {
  uint32_t id;
  Process *p = nullptr;
  Thread *t = handle_is(thread, H_THREAD, &id) ? find_thread(static_cast<pid_t>(id), &p) : nullptr;
  if (!t || t->exiting) {
    last_error = ERROR_INVALID_HANDLE;
    return 0xFFFFFFFFu;
  }
  DWORD previous = static_cast<DWORD>(t->suspend++);
  if (!t->stopped) {
    pid_t tid = t->tid;
    ptrace(PTRACE_INTERRUPT, tid, nullptr, nullptr);
    for (;;) {
      auto it = p->threads.find(tid);
      if (it == p->threads.end() || it->second.stopped || it->second.gone || it->second.exiting || p->exited)
        break;
      int st;
      pid_t r = wait_thread(p, tid, &st);
      if (r == tid)
        handle_status(p, tid, st);
      else if (r < 0 && errno != EINTR)
        break;
    }
  }
  return previous;
}

// Takes one from THREAD's suspend count.  At zero, a stopped thread of a
// process let run with nothing queued or outstanding runs again, first
// past a hidden breakpoint.  Returns the count before, 0xFFFFFFFF for an
// unknown thread.
DWORD ResumeThread(HANDLE thread) {
  uint32_t id;
  Process *p = nullptr;
  Thread *t = handle_is(thread, H_THREAD, &id) ? find_thread(static_cast<pid_t>(id), &p) : nullptr;
  if (!t) {
    last_error = ERROR_INVALID_HANDLE;
    return 0xFFFFFFFFu;
  }
  DWORD previous = static_cast<DWORD>(t->suspend);
  if (t->suspend > 0 && --t->suspend == 0 && !p->all_stopped && !(outstanding.active && outstanding.pid == p->pid) &&
      p->queue.empty() && t->stopped) {
    if (!step_over_hidden(p, *t))
      resume_plain(p, *t);
    else if (!p->all_stopped)
      stop_all(p);
  }
  return previous;
}

BOOL GetThreadSelectorEntry(HANDLE thread, DWORD selector, LPLDT_ENTRY entry) {
  (void)thread;
  (void)selector;
  (void)entry;
  return fail(ERROR_NOT_SUPPORTED);
}

// Reads SIZE bytes at ADDRESS of a debugged PROCESS, the bytes under the
// layer's own breakpoints shown in place of them.  A short read sets
// *DONE to what was read and fails with ERROR_PARTIAL_COPY.
BOOL ReadProcessMemory(HANDLE process, LPCVOID address, LPVOID buffer, SIZE_T size, SIZE_T *done) {
  if (done)
    *done = 0;
  pid_t pid;
  if (!process_pid(process, &pid))
    return fail(ERROR_INVALID_HANDLE);
  Process *p = find_process(pid);
  if (!p || p->mem_fd < 0)
    return fail(ERROR_INVALID_HANDLE);
  uint64_t addr = reinterpret_cast<uint64_t>(address);
  size_t n = mem_read_raw(p, addr, buffer, size);
  auto *out = static_cast<uint8_t *>(buffer);
  for (auto it = p->hidden.lower_bound(addr); it != p->hidden.end() && it->first < addr + n; ++it)
    out[it->first - addr] = it->second;
  if (done)
    *done = n;
  if (n < size)
    return fail(ERROR_PARTIAL_COPY);
  return TRUE;
}

// Writes SIZE bytes at ADDRESS of a debugged PROCESS; the layer's own
// breakpoints stay, the bytes written under them kept as their
// originals.  A one-byte int3 is noted as the caller's breakpoint, and
// forgotten once overwritten.  A short write fails with
// ERROR_PARTIAL_COPY.
BOOL WriteProcessMemory(HANDLE process, LPVOID address, LPCVOID buffer, SIZE_T size, SIZE_T *done) {
  if (done)
    *done = 0;
  pid_t pid;
  if (!process_pid(process, &pid))
    return fail(ERROR_INVALID_HANDLE);
  Process *p = find_process(pid);
  if (!p || p->mem_fd < 0)
    return fail(ERROR_INVALID_HANDLE);
  uint64_t addr = reinterpret_cast<uint64_t>(address);
  const auto *in = static_cast<const uint8_t *>(buffer);
  auto first = p->hidden.lower_bound(addr);
  size_t n;
  if (first == p->hidden.end() || first->first >= addr + size) {
    uint8_t before = 0;
    if (size == 1 && in[0] == 0xcc && !p->planted.count(addr) && known_byte(p, addr, &before) && before != 0xcc)
      p->planted[addr] = before;
    else if (size >= 1)
      for (auto it = p->planted.lower_bound(addr); it != p->planted.end() && it->first < addr + size;)
        it = in[it->first - addr] == 0xcc ? std::next(it) : p->planted.erase(it);
    n = mem_write_raw(p, addr, buffer, size);
  } else {
    // Keep the hidden int3s in place: write the caller's bytes around them
    // and remember the caller's byte as the one under the int3.
    std::vector<uint8_t> copy(in, in + size);
    for (auto it = first; it != p->hidden.end() && it->first < addr + size; ++it)
      copy[it->first - addr] = 0xcc;
    n = mem_write_raw(p, addr, copy.data(), size);
    for (auto it = first; it != p->hidden.end() && it->first < addr + n; ++it)
      it->second = in[it->first - addr];
  }
  if (done)
    *done = n;
  if (n < size)
    return fail(ERROR_PARTIAL_COPY);
  return TRUE;
}

BOOL FlushInstructionCache(HANDLE process, LPCVOID address, SIZE_T size) {
  (void)process;
  (void)address;
  (void)size;
  return TRUE;
}

BOOL EnumProcessModules(HANDLE process, HMODULE *modules, DWORD bytes, LPDWORD needed) {
  pid_t pid;
  if (!process_pid(process, &pid))
    return fail(ERROR_INVALID_HANDLE);
  std::vector<ModuleRecord> all;
  if (!debug_list_modules(pid, &all))
    return fail(ERROR_INVALID_HANDLE);
  if (needed)
    *needed = static_cast<DWORD>(all.size() * sizeof(HMODULE));
  size_t room = bytes / sizeof(HMODULE);
  for (size_t i = 0; i < all.size() && i < room; ++i)
    modules[i] = reinterpret_cast<HMODULE>(all[i].base);
  return TRUE;
}

// Fills *INFO with the base, size and entry point of MODULE (a base; 0
// for the executable) of a debugged PROCESS.  BYTES must hold a
// MODULEINFO.
BOOL GetModuleInformation(HANDLE process, HMODULE module, LPMODULEINFO info, DWORD bytes) {
  pid_t pid;
  if (!process_pid(process, &pid))
    return fail(ERROR_INVALID_HANDLE);
  if (!info || bytes < sizeof(MODULEINFO))
    return fail(ERROR_INSUFFICIENT_BUFFER);
  ModuleRecord m;
  if (!find_process(pid))
    return fail(ERROR_INVALID_HANDLE);
  if (!debug_lookup_module(pid, reinterpret_cast<uint64_t>(module), &m, nullptr))
    return fail(ERROR_INVALID_HANDLE);
  info->lpBaseOfDll = reinterpret_cast<LPVOID>(m.base);
  info->SizeOfImage = static_cast<DWORD>(m.size);
  info->EntryPoint = reinterpret_cast<LPVOID>(m.entry);
  return TRUE;
}

// Copies the file name of MODULE (a base; 0 for the executable) of a
// debugged PROCESS to NAME, cut to SIZE - 1 bytes and NUL-ended, and
// returns its length; 0 with the error set on failure.
DWORD GetModuleFileNameExA(HANDLE process, HMODULE module, LPSTR name, DWORD size) {
  pid_t pid;
  if (!process_pid(process, &pid)) {
    last_error = ERROR_INVALID_HANDLE;
    return 0;
  }
  ModuleRecord m;
  if (!debug_lookup_module(pid, reinterpret_cast<uint64_t>(module), &m, nullptr)) {
    last_error = ERROR_INVALID_HANDLE;
    return 0;
  }
  if (!name || size == 0) {
    last_error = ERROR_INSUFFICIENT_BUFFER;
    return 0;
  }
  size_t n = std::min<size_t>(m.name.size(), size - 1);
  std::memcpy(name, m.name.data(), n);
  name[n] = '\0';
  return static_cast<DWORD>(n);
}

BOOL GenerateConsoleCtrlEvent(DWORD event, DWORD process_group) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
    return fail(ERROR_INVALID_PARAMETER);
  if (process_group == 0)
    return fail(ERROR_INVALID_PARAMETER);
  pid_t target = static_cast<pid_t>(process_group);
  interrupt_counted(target);
  // A process that leads its own group gets the event with its group; any
  // other process alone.
  int r = getpgid(target) == target ? kill(-target, SIGINT) : kill(target, SIGINT);
  if (r != 0)
    return fail(error_from_errno(errno));
  return TRUE;
}

} // extern "C"
