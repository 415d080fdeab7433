/* The debugging target: one x86-64 process under the Windows debugging
   interface.  Debug events become wait statuses, thread contexts fill the
   register caches, and the debug-register mirror is copied into the
   threads before they run.  */
#include "native-target.h"

#include "hostio.h"
#include "i387-fp.h"
#include "inferiors.h"
#include "mem-break.h"
#include "regcache.h"
#include "remote-utils.h"
#include "server.h"
#include "signals.h"
#include "target.h"
#include "tdesc.h"
#include "tracepoint.h"
#include "utils.h"
#include "windows-exceptions.h"
#include "x86-dregs.h"

#include <kez_platform/windows.h>

#include <elf.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace
{

struct win_thread
{
  DWORD tid;
  HANDLE h;
  CORE_ADDR thread_local_base;
  bool suspended;
  /* Its step was taken, but another thread's event was reported first:
     the trap of that step, still to come, is the debugger's own.  */
  bool step_overtaken;
  /* ContextFlags doubles as the fetched mark.  */
  CONTEXT context;
};

HANDLE current_process_handle;
DWORD current_process_id;
DWORD main_thread_id;
/* Where the program's image was placed, as the creation event said
   (or, after the process replaced its image, the module list), and the
   file it came from.  */
CORE_ADDR image_base;
std::string image_file;
DEBUG_EVENT current_event;
int last_sig;
bool faked_breakpoint;
bool soft_interrupt_requested;
bool child_initialization_done;
target_waitstatus cached_status;

/* The thread resumed alone, the others held where they are (a step
   over a breakpoint, the debugger's or the stub's own), or 0 while every
   thread runs.  */
DWORD only_running_tid;

/* The thread the resume in force steps, or 0, and where its step
   begins.  */
DWORD stepping_tid;
CORE_ADDR stepping_from;

/* Longest DLL name read from the process.  */
constexpr size_t max_dll_name = 4096;

/* Where each register of the amd64 description lives in the CONTEXT, and
   how many bytes of it are the register.  Segment selectors and the 16-bit
   x87 fields are zero-extended; "ftag" and "fop" are special (below).  */
struct context_field
{
  const char *name;
  int offset;
  int width;
};

const context_field context_fields[] = {
  { "rax", 0x78, 8 },	  { "rbx", 0x90, 8 },	  { "rcx", 0x80, 8 },
  { "rdx", 0x88, 8 },	  { "rsi", 0xa8, 8 },	  { "rdi", 0xb0, 8 },
  { "rbp", 0xa0, 8 },	  { "rsp", 0x98, 8 },	  { "r8", 0xb8, 8 },
  { "r9", 0xc0, 8 },	  { "r10", 0xc8, 8 },	  { "r11", 0xd0, 8 },
  { "r12", 0xd8, 8 },	  { "r13", 0xe0, 8 },	  { "r14", 0xe8, 8 },
  { "r15", 0xf0, 8 },	  { "rip", 0xf8, 8 },	  { "eflags", 0x44, 4 },
  { "cs", 0x38, 2 },	  { "ss", 0x42, 2 },	  { "ds", 0x3a, 2 },
  { "es", 0x3c, 2 },	  { "fs", 0x3e, 2 },	  { "gs", 0x40, 2 },
  { "st0", 0x120, 10 },	  { "st1", 0x130, 10 },	  { "st2", 0x140, 10 },
  { "st3", 0x150, 10 },	  { "st4", 0x160, 10 },	  { "st5", 0x170, 10 },
  { "st6", 0x180, 10 },	  { "st7", 0x190, 10 },	  { "fctrl", 0x100, 2 },
  { "fstat", 0x102, 2 },  { "ftag", 0x104, 1 },	  { "fiseg", 0x10c, 2 },
  { "fioff", 0x108, 4 },  { "foseg", 0x114, 2 },  { "fooff", 0x110, 4 },
  { "fop", 0x106, 2 },	  { "xmm0", 0x1a0, 16 },  { "xmm1", 0x1b0, 16 },
  { "xmm2", 0x1c0, 16 },  { "xmm3", 0x1d0, 16 },  { "xmm4", 0x1e0, 16 },
  { "xmm5", 0x1f0, 16 },  { "xmm6", 0x200, 16 },  { "xmm7", 0x210, 16 },
  { "xmm8", 0x220, 16 },  { "xmm9", 0x230, 16 },  { "xmm10", 0x240, 16 },
  { "xmm11", 0x250, 16 }, { "xmm12", 0x260, 16 }, { "xmm13", 0x270, 16 },
  { "xmm14", 0x280, 16 }, { "xmm15", 0x290, 16 }, { "mxcsr", 0x118, 4 },
};

static_assert (offsetof (CONTEXT, Rip) == 0xf8);
static_assert (offsetof (CONTEXT, u.FltSave.ErrorOpcode) == 0x106);
static_assert (offsetof (CONTEXT, u.FltSave.XmmRegisters) == 0x1a0);

/* The system's message for an error number.  */
std::string
error_text (DWORD error)
{
  DWORD saved = GetLastError ();
  char buf[1024];
  DWORD n = FormatMessageA (
    FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
    MAKELANGID (LANG_NEUTRAL, SUBLANG_DEFAULT), buf, sizeof buf, nullptr);
  std::string text;
  if (n == 0)
    text = "unknown win32 error (" + std::to_string (error) + ")";
  else
    {
      text.assign (buf, n < sizeof buf - 1 ? n : sizeof buf - 1);
      while (!text.empty () && (text.back () == '\n' || text.back () == '\r'))
	text.pop_back ();
    }
  SetLastError (saved);
  return text;
}

/* An entry point bound by name, as the function type the caller knows it
   by.  */
template <typename F>
F
entry_as (FARPROC proc)
{
  return reinterpret_cast<F> (reinterpret_cast<void (*) ()> (proc));
}

FARPROC
kernel32_entry (const char *name)
{
  HMODULE k32 = GetModuleHandleA ("KERNEL32.DLL");
  if (k32 == nullptr)
    k32 = LoadLibraryA ("KERNEL32.DLL");
  return k32 != nullptr ? GetProcAddress (k32, name) : nullptr;
}

template <typename F>
F
bind_kernel32 (const char *name)
{
  return entry_as<F> (kernel32_entry (name));
}

typedef BOOL (*debug_stop_ftype) (DWORD);
typedef BOOL (*kill_on_exit_ftype) (BOOL);
typedef BOOL (*console_event_ftype) (DWORD, DWORD);
typedef BOOL (*break_process_ftype) (HANDLE);
typedef BOOL (*enum_modules_ftype) (HANDLE, HMODULE *, DWORD, LPDWORD);
typedef BOOL (*module_info_ftype) (HANDLE, HMODULE, LPMODULEINFO, DWORD);
typedef DWORD (*module_name_ftype) (HANDLE, HMODULE, LPSTR, DWORD);

struct psapi_entries
{
  bool loaded;
  enum_modules_ftype enum_modules;
  module_info_ftype module_info;
  module_name_ftype module_name;
};

const psapi_entries &
psapi ()
{
  static psapi_entries e;
  if (!e.loaded)
    {
      e.loaded = true;
      HMODULE lib = LoadLibraryA ("psapi.dll");
      if (lib != nullptr)
	{
	  e.enum_modules = entry_as<enum_modules_ftype> (
	    GetProcAddress (lib, "EnumProcessModules"));
	  e.module_info = entry_as<module_info_ftype> (
	    GetProcAddress (lib, "GetModuleInformation"));
	  e.module_name = entry_as<module_name_ftype> (
	    GetProcAddress (lib, "GetModuleFileNameExA"));
	}
    }
  return e;
}

ptid
make_ptid (DWORD pid, DWORD tid)
{
  return thread_id_make ((int) pid, (int) tid, 0);
}

win_thread *
win_thread_of (thread_info *t)
{
  return t != nullptr ? static_cast<win_thread *> (t->target_data) : nullptr;
}

/* Copies the debug-register mirror into a CONTEXT.  */
void
mirror_to_context (CONTEXT *c)
{
  c->Dr0 = mirror_address (0);
  c->Dr1 = mirror_address (1);
  c->Dr2 = mirror_address (2);
  c->Dr3 = mirror_address (3);
  c->Dr7 = mirror_control ();
}

/* What a look at a thread that has ended throws: the process is ending
   (its threads end only with it while it is held), so a request about the
   thread fails as any error does, and an event of it is void, the end of
   the process to follow.  */
struct thread_ended_error : stub_error_exception
{
};

/* Whether the thread has ended, its process's statuses taken for a
   moment first (a thread the end of the process took out of its stop
   reaches its exit then).  */
bool
thread_ended (win_thread *th)
{
  return WaitForSingleObject (th->h, 1000) == WAIT_OBJECT_0;
}

/* The thread's record; with FETCH its CONTEXT is read when not fetched
   yet, the thread being suspended first.  A thread that has ended throws
   thread_ended_error.  */
win_thread *
thread_with_context (ptid id, bool fetch)
{
  win_thread *th = win_thread_of (thread_find (id));
  if (th == nullptr || !fetch || th->context.ContextFlags != 0)
    return th;
  if (!th->suspended)
    {
      if (SuspendThread (th->h) != (DWORD) -1)
	th->suspended = true;
      else if (thread_ended (th))
	throw thread_ended_error{};
      else
	{
	  DWORD err = GetLastError ();
	  printf ("warning: SuspendThread failed in thread_rec, (error %d): "
		  "%s\n",
		  (int) err, error_text (err).c_str ());
	}
    }
  memset (&th->context, 0, sizeof th->context);
  th->context.ContextFlags = CONTEXT_CONTROL | CONTEXT_INTEGER
			     | CONTEXT_FLOATING_POINT
			     | CONTEXT_DEBUG_REGISTERS;
  if (!GetThreadContext (th->h, &th->context))
    {
      DWORD err = GetLastError ();
      th->context.ContextFlags = 0;
      if (thread_ended (th))
	throw thread_ended_error{};
      stub_error ("GetThreadContext failure %ld\n", (long) err);
    }
  if (th->tid == current_event.dwThreadId)
    {
      /* The status tells which register hit.  Addresses and control come
	 from the thread only while the mirror holds nothing newer that is
	 still to be written to the threads.  */
      debug_regs.dr_status_mirror = (unsigned) th->context.Dr6;
      if (!debug_regs_changed)
	{
	  debug_regs.dr_mirror[0] = th->context.Dr0;
	  debug_regs.dr_mirror[1] = th->context.Dr1;
	  debug_regs.dr_mirror[2] = th->context.Dr2;
	  debug_regs.dr_mirror[3] = th->context.Dr3;
	  debug_regs.dr_control_mirror = (unsigned) th->context.Dr7;
	}
    }
  return th;
}

/* Writes a fetched CONTEXT back and marks it not fetched.  */
void
write_back_context (win_thread *th)
{
  if (th->context.ContextFlags == 0)
    return;
  if (debug_regs_changed)
    mirror_to_context (&th->context);
  if (!SetThreadContext (th->h, &th->context) && debug_threads)
    debug_print ("SetThreadContext failed for thread %lx\n",
		 (unsigned long) th->tid);
  th->context.ContextFlags = 0;
}

/* Sets the debug registers of a thread whose CONTEXT is not fetched.  */
void
set_thread_debug_registers (win_thread *th)
{
  CONTEXT c;
  memset (&c, 0, sizeof c);
  c.ContextFlags = CONTEXT_DEBUG_REGISTERS;
  if (GetThreadContext (th->h, &c))
    {
      mirror_to_context (&c);
      SetThreadContext (th->h, &c);
    }
}

/* When the mirror changed, every thread of the process gets it: fetched
   CONTEXTs when they are written back, the others now.  */
void
spread_debug_registers ()
{
  if (!debug_regs_changed)
    return;
  thread_for_each ([] (thread_info *t) {
    win_thread *th = win_thread_of (t);
    if (th->context.ContextFlags == 0)
      set_thread_debug_registers (th);
    else
      mirror_to_context (&th->context);
  });
  debug_regs_changed = false;
}

win_thread *
child_add_thread (DWORD pid, DWORD tid, HANDLE h, CORE_ADDR tlb)
{
  ptid id = make_ptid (pid, tid);
  if (win_thread *known = win_thread_of (thread_find (id)))
    return known;
  win_thread *th = new win_thread{};
  th->tid = tid;
  th->h = h;
  th->thread_local_base = tlb;
  thread_add (id, th);
  if (debug_regs_in_use)
    set_thread_debug_registers (th);
  return th;
}

void
delete_thread_info (thread_info *t)
{
  win_thread *th = win_thread_of (t);
  thread_remove (t);
  if (th != nullptr)
    {
      CloseHandle (th->h);
      delete th;
    }
}

void
child_delete_thread (DWORD pid, DWORD tid)
{
  /* The only thread stays until the process goes.  */
  if (all_threads.head != nullptr && all_threads.head->next == nullptr)
    return;
  thread_info *t = thread_find (make_ptid (pid, tid));
  if (t != nullptr)
    delete_thread_info (t);
}

void
clear_inferiors ()
{
  thread_for_each ([] (thread_info *t) { delete_thread_info (t); });
  dll_clear ();
  process_info *p = process_find ((int) current_process_id);
  if (p != nullptr)
    {
      discard_process_breakpoints ((int) current_process_id);
      process_remove (p);
    }
}

bool
continue_one_thread (thread_info *t, DWORD only_tid)
{
  win_thread *th = win_thread_of (t);
  if (only_tid != 0 && th->tid != only_tid)
    return false;
  if (th->suspended)
    {
      /* The registers read at this stop, changed or not, go back with
	 the CONTEXT: once the thread runs they are no longer its own, and
	 a later write of them would send it back to where it stopped.  */
      flush_thread_registers (t);
      write_back_context (th);
      if (ResumeThread (th->h) == (DWORD) -1)
	{
	  DWORD err = GetLastError ();
	  printf ("warning: ResumeThread failed in continue_one_thread, "
		  "(error %d): %s\n",
		  (int) err, error_text (err).c_str ());
	}
      th->suspended = false;
    }
  return false;
}

bool
child_continue (DWORD status, DWORD only_tid)
{
  spread_debug_registers ();
  thread_for_each (
    [&] (thread_info *t) { continue_one_thread (t, only_tid); });
  faked_breakpoint = false;
  return ContinueDebugEvent (current_event.dwProcessId,
			     current_event.dwThreadId, status)
	 != 0;
}

/* Adds a DLL to the list under its full name, at BASE + 0x1000.  */
void
add_dll (const char *name, CORE_ADDR base)
{
  std::string full = name;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA (name, &found);
  if (h != INVALID_HANDLE_VALUE)
    {
      FindClose (h);
      const char *slash = strrchr (name, '/');
      const char *bslash = strrchr (name, '\\');
      if (bslash != nullptr && (slash == nullptr || bslash > slash))
	slash = bslash;
      full = slash != nullptr ? std::string (name, slash + 1 - name) : "";
      full += found.cFileName;
    }
  if (strcasecmp (name, "ntdll.dll") == 0)
    {
      char sysdir[MAX_PATH];
      GetSystemDirectoryA (sysdir, sizeof sysdir);
      full = std::string (sysdir) + "\\ntdll.dll";
    }
  dll_add (full.c_str (), base + 0x1000);
}

bool
read_process (CORE_ADDR addr, void *buf, size_t len)
{
  SIZE_T done = 0;
  return ReadProcessMemory (current_process_handle,
			    reinterpret_cast<LPCVOID> (addr), buf, len, &done)
	 && done == len;
}

/* The name an image-name field points to, or empty.  */
std::string
read_image_name (CORE_ADDR name_field, bool unicode)
{
  uint64_t ptr = 0;
  if (name_field == 0 || !read_process (name_field, &ptr, sizeof ptr)
      || ptr == 0)
    return "";
  size_t csize = unicode ? 2 : 1;
  size_t len = 0;
  unsigned char c[2];
  while (len < max_dll_name)
    {
      if (!read_process (ptr + len * csize, c, csize))
	return "";
      if (c[0] == 0 && (csize == 1 || c[1] == 0))
	break;
      len++;
    }
  std::vector<unsigned char> raw (len * csize);
  if (len != 0 && !read_process (ptr, raw.data (), raw.size ()))
    return "";
  if (!unicode)
    return std::string (raw.begin (), raw.end ());
  std::vector<WCHAR> wide (len);
  memcpy (wide.data (), raw.data (), raw.size ());
  int need = WideCharToMultiByte (CP_ACP, 0, wide.data (), (int) len, nullptr,
				  0, nullptr, nullptr);
  std::string out (need > 0 ? need : 0, '\0');
  if (need > 0)
    WideCharToMultiByte (CP_ACP, 0, wide.data (), (int) len, out.data (), need,
			 nullptr, nullptr);
  return out;
}

/* The file of MODULE of the process, from its module list, or empty.  */
static std::string
module_file (HMODULE module)
{
  const psapi_entries &e = psapi ();
  char name[MAX_PATH * 4];
  DWORD len
    = e.module_name != nullptr
	? e.module_name (current_process_handle, module, name, sizeof name)
	: 0;
  return std::string (name, len);
}

/* The base and file of the process's executable, the first entry of
   its module list.  */
static bool
executable_module (CORE_ADDR *base, std::string *file)
{
  const psapi_entries &e = psapi ();
  HMODULE first;
  DWORD needed = 0;
  MODULEINFO info;
  if (e.enum_modules == nullptr || e.module_info == nullptr
      || e.module_name == nullptr
      || !e.enum_modules (current_process_handle, &first, sizeof first,
			  &needed)
      || needed == 0
      || !e.module_info (current_process_handle, first, &info, sizeof info))
    return false;
  *base = reinterpret_cast<CORE_ADDR> (info.lpBaseOfDll);
  *file = module_file (first);
  return true;
}

/* At a library event: when the process runs another program now (an
   exec), every library of the old image went with it, and the new image
   lies where the module list says.  Started through a wrapper, this is
   where the program itself starts, which OURSTATUS then reports.  */
static bool
check_image_replaced (target_waitstatus *ourstatus)
{
  CORE_ADDR base;
  std::string file;
  if (image_file.empty () || !executable_module (&base, &file)
      || (base == image_base && file == image_file))
    return false;
  image_base = base;
  image_file = file;
  dll_clear ();
  dlls_changed = true;
  if (wrapper_starting)
    {
      ourstatus->kind = TARGET_WAITKIND_STOPPED;
      last_sig = 0;
    }
  return true;
}

/* Whether NAME names a file wherever it is read from.  */
static bool
absolute_file_name (const std::string &name)
{
  return name[0] == '/' || name[0] == '\\'
	 || (name.size () > 2 && isalpha ((unsigned char) name[0])
	     && name[1] == ':' && (name[2] == '\\' || name[2] == '/'));
}

void
handle_load_dll ()
{
  const LOAD_DLL_DEBUG_INFO &e = current_event.u.LoadDll;
  CORE_ADDR base = reinterpret_cast<CORE_ADDR> (e.lpBaseOfDll);
  std::string name = read_image_name (
    reinterpret_cast<CORE_ADDR> (e.lpImageName), e.fUnicode != 0);
  if (name.empty ())
    return;
  /* A name the process gave relative to its own directory means nothing
     to a debugger elsewhere: the module list has the whole one.  */
  if (!absolute_file_name (name))
    {
      std::string full = module_file (reinterpret_cast<HMODULE> (base));
      if (!full.empty () && absolute_file_name (full))
	name = full;
    }
  add_dll (name.c_str (), base);
}

/* Whether the library unloaded was one of the list.  */
bool
handle_unload_dll ()
{
  CORE_ADDR base
    = reinterpret_cast<CORE_ADDR> (current_event.u.UnloadDll.lpBaseOfDll)
      + 0x1000;
  return dll_remove (nullptr, base);
}

void
handle_output_debug_string ()
{
  const OUTPUT_DEBUG_STRING_INFO &e = current_event.u.DebugString;
  size_t nbytes = e.nDebugStringLength;
  if (nbytes > 1024)
    nbytes = 1024;
  std::vector<unsigned char> raw (nbytes + 2, 0);
  if (nbytes == 0
      || !read_process (reinterpret_cast<CORE_ADDR> (e.lpDebugStringData),
			raw.data (), nbytes))
    return;
  std::string text;
  if (e.fUnicode)
    {
      for (size_t i = 0; i + 1 < nbytes; i += 2)
	{
	  wchar_t wc = raw[i] | (raw[i + 1] << 8);
	  if (wc == 0)
	    break;
	  char mb[MB_LEN_MAX];
	  int n = wctomb (mb, wc);
	  if (n > 0)
	    text.append (mb, n);
	}
    }
  else
    text.assign (reinterpret_cast<char *> (raw.data ()),
		 strnlen (reinterpret_cast<char *> (raw.data ()), nbytes));
  if (text.compare (0, 3, "cYg") == 0)
    return;
  if (connected_wait)
    send_console_output (text.c_str ());
  else if (debug_threads)
    printf ("%s", text.c_str ());
}

/* The continue status for the next resume of a spurious event.  */
DWORD continue_status;

/* Sets OURSTATUS from the exception of the current event.  */
void
handle_exception (target_waitstatus *ourstatus)
{
  const EXCEPTION_RECORD &rec = current_event.u.Exception.ExceptionRecord;
  ourstatus->kind = TARGET_WAITKIND_STOPPED;
  if (const windows_exception_signal *e
      = windows_exception_find (rec.ExceptionCode))
    {
      if (debug_threads)
	debug_print ("%s\n", e->name);
      ourstatus->value.integer = e->sig;
      last_sig = e->sig;
      return;
    }
  if (rec.ExceptionCode == EXCEPTION_POSIX_SIGNAL)
    {
      /* A signal of this host without an exception of its own stops as
	 that signal; the debugger's signal table decides about it, and
	 continuing with it delivers it.  */
      int sig = signal_from_host ((int) rec.ExceptionInformation[0]);
      if (debug_threads)
	debug_print ("signal %d\n", (int) rec.ExceptionInformation[0]);
      ourstatus->value.integer = sig;
      last_sig = sig;
      return;
    }
  if (current_event.u.Exception.dwFirstChance)
    {
      ourstatus->kind = TARGET_WAITKIND_SPURIOUS;
      continue_status = DBG_EXCEPTION_NOT_HANDLED;
      return;
    }
  if (debug_threads)
    debug_print (
      "kezstub: unknown target exception 0x%08x at 0x%s",
      (unsigned) rec.ExceptionCode,
      address_to_hex (reinterpret_cast<CORE_ADDR> (rec.ExceptionAddress)));
  ourstatus->value.integer = KEZ_SIGNAL_UNKNOWN;
  last_sig = KEZ_SIGNAL_UNKNOWN;
}

void
fake_breakpoint_event ()
{
  if (debug_threads)
    debug_print ("fake_breakpoint_event\n");
  faked_breakpoint = true;
  memset (&current_event, 0, sizeof current_event);
  current_event.dwThreadId = main_thread_id;
  current_event.dwDebugEventCode = EXCEPTION_DEBUG_EVENT;
  current_event.u.Exception.ExceptionRecord.ExceptionCode
    = EXCEPTION_BREAKPOINT;
  current_event.u.Exception.dwFirstChance = 1;
  current_event.dwProcessId = current_process_id;
  thread_for_each ([] (thread_info *t) {
    win_thread *th = win_thread_of (t);
    if (th->suspended)
      return;
    if (SuspendThread (th->h) == (DWORD) -1)
      {
	DWORD err = GetLastError ();
	printf ("warning: SuspendThread failed in suspend_one_thread, "
		"(error %d): %s\n",
		(int) err, error_text (err).c_str ());
      }
    else
      th->suspended = true;
  });
}

const char *
event_name (DWORD code)
{
  switch (code)
    {
    case CREATE_THREAD_DEBUG_EVENT:
      return "CREATE_THREAD_DEBUG_EVENT";
    case EXIT_THREAD_DEBUG_EVENT:
      return "EXIT_THREAD_DEBUG_EVENT";
    case CREATE_PROCESS_DEBUG_EVENT:
      return "CREATE_PROCESS_DEBUG_EVENT";
    case EXIT_PROCESS_DEBUG_EVENT:
      return "EXIT_PROCESS_DEBUG_EVENT";
    case LOAD_DLL_DEBUG_EVENT:
      return "LOAD_DLL_DEBUG_EVENT";
    case UNLOAD_DLL_DEBUG_EVENT:
      return "UNLOAD_DLL_DEBUG_EVENT";
    case EXCEPTION_DEBUG_EVENT:
      return "EXCEPTION_DEBUG_EVENT";
    case OUTPUT_DEBUG_STRING_EVENT:
      return "OUTPUT_DEBUG_STRING_EVENT";
    }
  return nullptr;
}

/* A thread whose breakpoint trap waited while another thread's event
   was reported stood on the breakpoint instruction meanwhile, and its
   event puts it past the instruction again, as every such event has it:
   a context of it read while it waited is brought up to date.  */
void
refresh_waiting_hit ()
{
  const EXCEPTION_RECORD &rec = current_event.u.Exception.ExceptionRecord;
  if (current_event.dwDebugEventCode != EXCEPTION_DEBUG_EVENT
      || rec.ExceptionCode != EXCEPTION_BREAKPOINT)
    return;
  thread_info *t = thread_find (
    make_ptid (current_event.dwProcessId, current_event.dwThreadId));
  win_thread *th = win_thread_of (t);
  CORE_ADDR at = reinterpret_cast<CORE_ADDR> (rec.ExceptionAddress);
  if (th == nullptr || th->context.ContextFlags == 0 || th->context.Rip != at)
    return;
  CONTEXT control;
  memset (&control, 0, sizeof control);
  control.ContextFlags = CONTEXT_CONTROL;
  if (!GetThreadContext (th->h, &control) || control.Rip != at + 1)
    return;
  th->context.Rip = at + 1;
  if (t->regs != nullptr && t->regs->registers_valid)
    {
      uint64_t pc = 0;
      fetch_register_value_by_name (t->regs, "rip", &pc);
      if (pc == at)
	{
	  pc = at + 1;
	  store_register_value_by_name (t->regs, "rip", &pc);
	}
    }
}

/* The status the current event, the end of the process, tells: a
   process killed by a signal reports that signal ("X").  */
void
exit_status_of_event (target_waitstatus *ourstatus)
{
  if (current_event.u.ExitProcess.dwTerminationSignal != 0)
    {
      ourstatus->kind = TARGET_WAITKIND_SIGNALLED;
      ourstatus->value.sig = signal_from_host (
	(int) current_event.u.ExitProcess.dwTerminationSignal);
    }
  else
    {
      ourstatus->kind = TARGET_WAITKIND_EXITED;
      ourstatus->value.integer = (int) current_event.u.ExitProcess.dwExitCode;
    }
}

/* One debug event: false when the time slice ran out with none.  */
bool
get_child_debug_event (target_waitstatus *ourstatus)
{
  ourstatus->kind = TARGET_WAITKIND_SPURIOUS;
  last_sig = 0;
  continue_status = DBG_CONTINUE;
  check_interrupt ();

  if (soft_interrupt_requested)
    {
      soft_interrupt_requested = false;
      fake_breakpoint_event ();
    }
  else if (!WaitForDebugEvent (&current_event, 250))
    {
      DWORD err = GetLastError ();
      if (err != ERROR_PIPE_NOT_CONNECTED)
	return false;
      ourstatus->kind = TARGET_WAITKIND_EXITED;
      ourstatus->value.integer = 1;
      return true;
    }

  DWORD pid = current_event.dwProcessId;
  DWORD tid = current_event.dwThreadId;
  if (!faked_breakpoint)
    refresh_waiting_hit ();
  if (debug_threads && !faked_breakpoint)
    {
      const char *name = event_name (current_event.dwDebugEventCode);
      if (name == nullptr)
	printf ("kezstub: kernel event unknown for pid=%u tid=%x code=%x\n",
		(unsigned) pid, (unsigned) tid,
		(unsigned) current_event.dwDebugEventCode);
      else
	printf ("kezstub: kernel event %s for pid=%u tid=%x%s\n", name,
		(unsigned) pid, (unsigned) tid,
		current_event.dwDebugEventCode == CREATE_THREAD_DEBUG_EVENT
		  ? ")"
		  : "");
      fflush (stdout);
    }

  switch (current_event.dwDebugEventCode)
    {
    case CREATE_THREAD_DEBUG_EVENT:
      {
	win_thread *th = child_add_thread (
	  pid, tid, current_event.u.CreateThread.hThread,
	  reinterpret_cast<CORE_ADDR> (
	    current_event.u.CreateThread.lpThreadLocalBase));
	/* A thread that appears while another runs alone is held with the
	   others until the next resume of all: the debugger may have taken
	   its breakpoints out for that step.  */
	if (only_running_tid != 0 && tid != only_running_tid && !th->suspended
	    && SuspendThread (th->h) != (DWORD) -1)
	  th->suspended = true;
      }
      break;
    case EXIT_THREAD_DEBUG_EVENT:
      child_delete_thread (pid, tid);
      current_thread = all_threads.head;
      return true;
    case CREATE_PROCESS_DEBUG_EVENT:
      {
	const CREATE_PROCESS_DEBUG_INFO &e = current_event.u.CreateProcessInfo;
	if (e.hFile != nullptr)
	  CloseHandle (e.hFile);
	current_process_handle = e.hProcess;
	main_thread_id = tid;
	image_base = reinterpret_cast<CORE_ADDR> (e.lpBaseOfImage);
	child_add_thread (pid, tid, e.hThread,
			  reinterpret_cast<CORE_ADDR> (e.lpThreadLocalBase));
	ourstatus->kind = TARGET_WAITKIND_EXECD;
      }
      break;
    case EXIT_PROCESS_DEBUG_EVENT:
      exit_status_of_event (ourstatus);
      child_continue (DBG_CONTINUE, 0);
      CloseHandle (current_process_handle);
      current_process_handle = nullptr;
      break;
    case LOAD_DLL_DEBUG_EVENT:
      if (current_event.u.LoadDll.hFile != nullptr)
	CloseHandle (current_event.u.LoadDll.hFile);
      ourstatus->kind = TARGET_WAITKIND_LOADED;
      ourstatus->value.integer = KEZ_SIGNAL_TRAP;
      if (child_initialization_done)
	{
	  check_image_replaced (ourstatus);
	  handle_load_dll ();
	}
      break;
    case UNLOAD_DLL_DEBUG_EVENT:
      ourstatus->kind = TARGET_WAITKIND_LOADED;
      ourstatus->value.integer = KEZ_SIGNAL_TRAP;
      /* A library the list no longer holds (one of an image replaced)
	 changes nothing the debugger knows.  */
      if (child_initialization_done && !check_image_replaced (ourstatus)
	  && !handle_unload_dll ())
	ourstatus->kind = TARGET_WAITKIND_SPURIOUS;
      break;
    case EXCEPTION_DEBUG_EVENT:
      handle_exception (ourstatus);
      break;
    case OUTPUT_DEBUG_STRING_EVENT:
      handle_output_debug_string ();
      break;
    default:
      break;
    }

  current_thread = thread_find (make_ptid (pid, tid));
  if (current_thread == nullptr)
    current_thread = all_threads.head;
  return true;
}

void win_resume (thread_resume *requests, size_t n);

/* Set while the target resumes the process for itself (stepping over a
   breakpoint it passes silently) rather than for the debugger.  */
bool internal_resume;

/* The address of the breakpoint instruction the current event's thread
   has just executed (its pc is past it), or 0 for any other event.  */
CORE_ADDR
breakpoint_instruction_stop ()
{
  if (faked_breakpoint || current_thread == nullptr
      || current_event.dwDebugEventCode != EXCEPTION_DEBUG_EVENT)
    return 0;
  const EXCEPTION_RECORD &rec = current_event.u.Exception.ExceptionRecord;
  if (rec.ExceptionCode != EXCEPTION_BREAKPOINT)
    return 0;
  CORE_ADDR at = reinterpret_cast<CORE_ADDR> (rec.ExceptionAddress);
  uint64_t pc = 0;
  fetch_register_value_by_name (thread_registers (current_thread, true), "rip",
				&pc);
  return pc == at + 1 ? at : 0;
}

/* The address of the debugger's software breakpoint the current event
   stopped at, or 0.  */
CORE_ADDR
debugger_breakpoint_stop ()
{
  CORE_ADDR at = breakpoint_instruction_stop ();
  if (at == 0
      || (!debugger_code_breakpoint_at (at) && !tracepoint_installed_at (at)))
    return 0;
  return at;
}

/* Sets or clears the trap flag, which makes a thread step one
   instruction when it runs, in the registers REGS.  */
static void
set_trap_flag (regcache *regs, bool on)
{
  uint64_t flags = 0;
  fetch_register_value_by_name (regs, "eflags", &flags);
  if (on)
    flags |= 0x100;
  else
    flags &= ~(uint64_t) 0x100;
  store_register_value_by_name (regs, "eflags", &flags);
}

/* Whether the current event is a hit the thread must take again later
   rather than report now: a thread held while another steps (when
   several threads reach breakpoints at once, all but the first report
   their hits while the first steps past its breakpoint), or a
   breakpoint that was taken out after the thread hit it.  Such a thread
   is put back onto the breakpoint instruction, so that it executes it
   again once it runs: a breakpoint still there is hit then, and the
   instruction of one taken out runs as the program has it.  */
bool
breakpoint_hit_deferred ()
{
  CORE_ADDR at = breakpoint_instruction_stop ();
  if (at == 0)
    return false;
  bool held
    = only_running_tid != 0 && current_event.dwThreadId != only_running_tid;
  unsigned char byte = 0;
  bool removed = read_process (at, &byte, 1) && byte != 0xcc;
  if (!held && !removed)
    return false;
  regcache *regs = thread_registers (current_thread, true);
  uint64_t pc = at;
  store_register_value_by_name (regs, "rip", &pc);
  /* A thread asked to step that had hit the breakpoint before it ran has
     not taken its step yet: it takes it from the instruction.  */
  if (current_event.dwThreadId == stepping_tid)
    {
      set_trap_flag (regs, true);
      stepping_from = at;
    }
  flush_thread_registers (current_thread);
  if (debug_threads)
    debug_print ("kezstub: hit of 0x%s in thread %lx taken again later\n",
		 address_to_hex (at),
		 (unsigned long) current_event.dwThreadId);
  return true;
}

/* Whether the current event is a trap of a single step.  */
static bool
single_step_event ()
{
  return current_event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT
	 && (current_event.u.Exception.ExceptionRecord.ExceptionCode
	     == EXCEPTION_SINGLE_STEP);
}

/* At the report of an event of another thread than the one the
   debugger asked to step: that step is given up.  A thread that has not
   taken it yet (its trap flag is still set, and it stands where the step
   began) keeps still; one that has took it before the event was
   reported, and the trap of its step is still to come.  An exception of
   the stepping thread itself that is not its step's trap (an interrupt
   inside a system call it steps through) gives its step up too: the
   trap flag the step left is dropped, so that it does not step when it
   runs again.  */
void
give_up_overtaken_step ()
{
  DWORD stepper = stepping_tid;
  stepping_tid = 0;
  if (stepper != 0 && stepper == current_event.dwThreadId
      && current_event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT
      && !single_step_event () && current_thread != nullptr)
    {
      regcache *regs = thread_registers (current_thread, true);
      uint64_t flags = 0;
      fetch_register_value_by_name (regs, "eflags", &flags);
      if (flags & 0x100)
	{
	  set_trap_flag (regs, false);
	  flush_thread_registers (current_thread);
	}
    }
  if (stepper == 0 || stepper == current_event.dwThreadId)
    return;
  thread_info *t
    = thread_find (make_ptid (current_event.dwProcessId, stepper));
  win_thread *th = win_thread_of (t);
  if (th == nullptr)
    return;
  regcache *regs = thread_registers (t, true);
  uint64_t flags = 0;
  uint64_t pc = 0;
  fetch_register_value_by_name (regs, "eflags", &flags);
  fetch_register_value_by_name (regs, "rip", &pc);
  bool taken = !(flags & 0x100) || pc != stepping_from;
  if (debug_threads)
    debug_print ("kezstub: step of thread %lx given up, %s\n",
		 (unsigned long) stepper, taken ? "taken" : "not taken");
  if (flags & 0x100)
    {
      set_trap_flag (regs, false);
      flush_thread_registers (t);
    }
  if (taken)
    th->step_overtaken = true;
}

/* Whether the current event is the trap of a step given up so; any
   other event of its thread means none is coming.  A hit of a debug
   register is not such a trap.  */
bool
trap_of_overtaken_step ()
{
  win_thread *th = win_thread_of (current_thread);
  if (th == nullptr || !th->step_overtaken)
    return false;
  th->step_overtaken = false;
  /* A thread that steps again meanwhile takes the trap as that step's.  */
  if (current_event.dwThreadId == stepping_tid || !single_step_event ())
    return false;
  thread_with_context (
    make_ptid (current_event.dwProcessId, current_event.dwThreadId), true);
  if ((th->context.Dr6 & 0xf) != 0)
    return false;
  if (debug_threads)
    debug_print ("kezstub: trap of a step given up in thread %lx\n",
		 (unsigned long) current_event.dwThreadId);
  return true;
}

/* Lets the current event go, the threads running as they did before
   it.  */
void
continue_as_before (DWORD status)
{
  child_continue (status, only_running_tid);
}

/* How a step over a breakpoint ended.  */
enum step_over_end
{
  /* The thread is past the breakpoint, which is back.  */
  step_over_done,
  /* The process ended meanwhile, as *OURSTATUS tells.  */
  step_over_exited,
  /* An event that must be reported came first (one another thread had
     before the step began): *OURSTATUS and the current event hold it.
     The thread that was to step stands on the breakpoint again, which is
     back, and meets it again when it runs.  */
  step_over_overtaken,
};

/* After an event that overtook the step of STEPPER over the breakpoint at
   AT: whether STEPPER could be put back onto the breakpoint (it has not
   run yet), its step given up.  Only a debugger's breakpoint met again
   without a trace is given up so: a tracepoint would collect again,
   commands would run again, and a step of a tracepoint's steps has no
   breakpoint to meet.  */
static bool
give_up_step_over (thread_info *stepper, CORE_ADDR at)
{
  if (stepper == nullptr || !debugger_code_breakpoint_at (at)
      || tracepoint_installed_at (at) || has_commands_at (at))
    return false;
  regcache *regs = thread_registers (stepper, true);
  uint64_t pc = 0;
  fetch_register_value_by_name (regs, "rip", &pc);
  if (pc != at)
    return false;
  set_trap_flag (regs, false);
  flush_thread_registers (stepper);
  return true;
}

/* Move the current thread past the breakpoint instruction at AT: back to
   AT, one step with the breakpoint lifted, the breakpoint back.  Events
   of other threads that come first are hits taken again later, events
   passed on, or one to report, which ends the step as overtaken.  */
static step_over_end
step_over_breakpoint (CORE_ADDR at, target_waitstatus *ourstatus)
{
  thread_info *stepper = current_thread;
  DWORD running_before = only_running_tid;
  uint64_t pc = at;
  store_register_value_by_name (thread_registers (current_thread, true), "rip",
				&pc);
  lift_breakpoints_at (at);
  thread_resume step
    = { make_ptid (current_event.dwProcessId, current_event.dwThreadId),
	resume_step, 0, 0, 0 };
  internal_resume = true;
  win_resume (&step, 1);
  internal_resume = false;
  for (;;)
    {
      if (!get_child_debug_event (ourstatus))
	continue;
      if (ourstatus->kind == TARGET_WAITKIND_EXITED
	  || ourstatus->kind == TARGET_WAITKIND_SIGNALLED)
	return step_over_exited;
      if (ourstatus->kind == TARGET_WAITKIND_STOPPED
	  && current_event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT
	  && current_event.dwThreadId == only_running_tid
	  && (current_event.u.Exception.ExceptionRecord.ExceptionCode
	      == EXCEPTION_SINGLE_STEP))
	break;
      if (ourstatus->kind == TARGET_WAITKIND_STOPPED
	  && breakpoint_hit_deferred ())
	{
	  continue_as_before (DBG_CONTINUE);
	  continue;
	}
      if ((ourstatus->kind == TARGET_WAITKIND_STOPPED
	   || ourstatus->kind == TARGET_WAITKIND_LOADED)
	  && give_up_step_over (stepper, at))
	{
	  restore_breakpoints_at (at);
	  only_running_tid = running_before;
	  if (current_thread != nullptr)
	    thread_registers (current_thread, true);
	  return step_over_overtaken;
	}
      continue_as_before (continue_status);
    }
  restore_breakpoints_at (at);
  return step_over_done;
}

/* At a stop on the debugger's breakpoint or a tracepoint at AT: whether
   the debugger wants to hear of it.  Tracepoints there collect first.  A
   breakpoint whose conditions all fail is passed silently; one with
   commands (a dynamic printf) runs them and goes on.  */
bool
report_breakpoint_stop (CORE_ADDR at)
{
  if (tracepoint_installed_at (at))
    tracepoint_hit_at (current_thread, at);
  if (!condition_true_at (at))
    return false;
  if (!has_commands_at (at))
    return true;
  run_commands_at (at);
  return false;
}

/* Waits for the next event the debugger hears of, handling those it does
   not hear of on the way.  */
ptid
wait_for_reported_event (target_waitstatus *ourstatus)
{
  if (cached_status.kind != TARGET_WAITKIND_IGNORE)
    {
      *ourstatus = cached_status;
      cached_status.kind = TARGET_WAITKIND_IGNORE;
      return make_ptid (current_event.dwProcessId, current_event.dwThreadId);
    }
  /* Set when the current event is still to be handled.  */
  bool overtaken = false;
  for (;;)
    {
      if (!overtaken && !get_child_debug_event (ourstatus))
	continue;
      overtaken = false;
      switch (ourstatus->kind)
	{
	case TARGET_WAITKIND_EXITED:
	case TARGET_WAITKIND_SIGNALLED:
	  if (debug_threads)
	    debug_print ("Child exited with retcode = %x\n",
			 (unsigned) ourstatus->value.integer);
	  {
	    ptid id = thread_id_from_pid ((int) current_event.dwProcessId);
	    clear_inferiors ();
	    current_thread = nullptr;
	    return id;
	  }
	case TARGET_WAITKIND_STOPPED:
	case TARGET_WAITKIND_LOADED:
	  if (debug_threads)
	    debug_print ("Child Stopped with signal = %d \n",
			 ourstatus->value.integer);
	  if (current_thread != nullptr)
	    thread_registers (current_thread, true);
	  if (ourstatus->kind == TARGET_WAITKIND_STOPPED
	      && trap_of_overtaken_step ())
	    {
	      continue_as_before (DBG_CONTINUE);
	      continue;
	    }
	  if (ourstatus->kind == TARGET_WAITKIND_STOPPED
	      && breakpoint_hit_deferred ())
	    {
	      continue_as_before (DBG_CONTINUE);
	      continue;
	    }
	  if (ourstatus->kind == TARGET_WAITKIND_STOPPED)
	    {
	      CORE_ADDR at = debugger_breakpoint_stop ();
	      if (at != 0 && !report_breakpoint_stop (at))
		{
		  step_over_end end = step_over_breakpoint (at, ourstatus);
		  /* Tracepoints with a step count collect after each of
		     their steps.  */
		  while (end == step_over_done && current_thread != nullptr
			 && tracepoint_stepping_pending (current_thread))
		    {
		      tracepoint_step_done (current_thread);
		      if (!tracepoint_stepping_pending (current_thread))
			break;
		      uint64_t pc = 0;
		      fetch_register_value_by_name (
			thread_registers (current_thread, true), "rip", &pc);
		      end = step_over_breakpoint (pc, ourstatus);
		    }
		  if (end == step_over_overtaken)
		    {
		      overtaken = true;
		      continue;
		    }
		  if (end == step_over_exited)
		    {
		      ptid id
			= thread_id_from_pid ((int) current_event.dwProcessId);
		      clear_inferiors ();
		      current_thread = nullptr;
		      return id;
		    }
		  thread_resume all
		    = { minus_one_ptid, resume_continue, 0, 0, 0 };
		  internal_resume = true;
		  win_resume (&all, 1);
		  internal_resume = false;
		  continue;
		}
	    }
	  give_up_overtaken_step ();
	  return make_ptid (current_event.dwProcessId,
			    current_event.dwThreadId);
	case TARGET_WAITKIND_SPURIOUS:
	case TARGET_WAITKIND_EXECD:
	  continue_as_before (continue_status);
	  break;
	default:
	  printf ("Ignoring unknown internal event, %d\n",
		  (int) ourstatus->kind);
	  continue_as_before (continue_status);
	  break;
	}
    }
}

ptid
win_wait (ptid, target_waitstatus *ourstatus, int)
{
  for (;;)
    try
      {
	return wait_for_reported_event (ourstatus);
      }
    catch (const thread_ended_error &)
      {
	/* The event's thread ended before it could be looked at: the event
	   is void, and the end of the process follows.  */
	if (debug_threads)
	  debug_print ("kezstub: event of thread %lx, which has ended, "
		       "dropped\n",
		       (unsigned long) current_event.dwThreadId);
	internal_resume = false;
	only_running_tid = 0;
	stepping_tid = 0;
	continue_as_before (DBG_CONTINUE);
      }
}

void
win_resume (thread_resume *requests, size_t n)
{
  /* The thread of the first request (the one that steps): the thread it
     names, when it is one of ours, else the one that reported the last
     event.  */
  DWORD first_tid = current_event.dwThreadId;
  int named = thread_id_lwp (requests[0].thread);
  if (named > 0
      && thread_find (make_ptid (current_event.dwProcessId, (DWORD) named))
	   != nullptr)
    first_tid = (DWORD) named;
  DWORD only_tid = 0;
  if (!(n > 1 || thread_id_equal (requests[0].thread, minus_one_ptid)))
    only_tid = first_tid;

  int sig = 0;
  bool step = false;
  if (!thread_id_equal (requests[0].thread, minus_one_ptid))
    {
      sig = requests[0].sig;
      step = requests[0].kind == resume_step;
    }
  if (!internal_resume)
    stepping_tid = step ? first_tid : 0;

  /* A thread resumed at a tracepoint's breakpoint that the debugger does
     not know of (it lifted its own there to step over it) first steps
     over the stub's; a step request ends with that step.  */
  if (sig == 0 && !internal_resume && current_thread != nullptr
      && current_event.dwDebugEventCode != 0)
    {
      uint64_t pc = 0;
      fetch_register_value_by_name (thread_registers (current_thread, true),
				    "rip", &pc);
      if (tracepoint_installed_at (pc) && !debugger_code_breakpoint_at (pc))
	{
	  target_waitstatus st;
	  if (step_over_breakpoint (pc, &st) != step_over_done || step)
	    {
	      cached_status = st;
	      return;
	    }
	}
    }

  DWORD status = DBG_CONTINUE;
  if (sig != 0)
    {
      int kez_sig = signal_from_host (sig);
      if (current_event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT)
	{
	  if (kez_sig == last_sig)
	    status = DBG_EXCEPTION_NOT_HANDLED;
	  else
	    printf ("Can only continue with recieved signal %d.\n", last_sig);
	}
      else
	printf ("Cannot continue with signal %d here.\n", kez_sig);
    }
  last_sig = 0;

  /* A step needs the context of the thread that steps.  One that has
     ended takes no step: the wait tells of the end.  */
  win_thread *th = nullptr;
  try
    {
      th = thread_with_context (
	make_ptid (current_event.dwProcessId, first_tid), step);
    }
  catch (const thread_ended_error &)
    {
      if (!internal_resume)
	stepping_tid = 0;
    }
  flush_current_process_registers ();
  if (th != nullptr && th->context.ContextFlags != 0)
    {
      if (step)
	th->context.EFlags |= 0x100;
      if (step && !internal_resume)
	stepping_from = th->context.Rip;
      spread_debug_registers ();
      write_back_context (th);
    }
  /* A thread resumed alone runs alone: the others stay where they are
     until the next resume of all, whatever they reported meanwhile.  */
  only_running_tid = only_tid;
  if (only_tid != 0)
    thread_for_each ([&] (thread_info *t) {
      win_thread *other = win_thread_of (t);
      if (other->tid == only_tid || other->suspended)
	return;
      if (SuspendThread (other->h) != (DWORD) -1)
	other->suspended = true;
    });
  fflush (stdout);
  child_continue (status, only_tid);
}

/* Start-up after creation or attachment.  */
void
do_initial_child_stuff (HANDLE proch, DWORD pid, bool attached)
{
  current_process_handle = proch;
  current_process_id = pid;
  main_thread_id = 0;
  soft_interrupt_requested = false;
  faked_breakpoint = false;
  memset (&current_event, 0, sizeof current_event);
  last_sig = 0;

  process_info *p = process_add ((int) pid, attached);
  p->tdesc = builtin_description (tdesc_amd64);
  thread_for_each ([] (thread_info *t) { delete_thread_info (t); });
  child_initialization_done = false;
  clear_mirror ();
  cached_status.kind = TARGET_WAITKIND_IGNORE;

  target_waitstatus status;
  for (;;)
    {
      win_wait (minus_one_ptid, &status, 0);
      if (status.kind != TARGET_WAITKIND_LOADED)
	break;
      thread_resume r = { minus_one_ptid, resume_continue, 0, 0, 0 };
      win_resume (&r, 1);
    }
  cached_status = status;

  const psapi_entries &e = psapi ();
  if (e.enum_modules != nullptr && e.module_info != nullptr
      && e.module_name != nullptr)
    {
      DWORD needed = 0;
      if (e.enum_modules (proch, nullptr, 0, &needed) && needed != 0)
	{
	  std::vector<HMODULE> mods (needed / sizeof (HMODULE));
	  if (e.enum_modules (proch, mods.data (), needed, &needed))
	    for (size_t i = 1;
		 i < mods.size () && i < needed / sizeof (HMODULE); i++)
	      {
		MODULEINFO info;
		std::string name;
		if (e.module_info (proch, mods[i], &info, sizeof info)
		    && !(name = module_file (mods[i])).empty ())
		  add_dll (name.c_str (),
			   reinterpret_cast<CORE_ADDR> (info.lpBaseOfDll));
	      }
	}
    }
  CORE_ADDR base;
  if (!executable_module (&base, &image_file))
    image_file.clear ();
  child_initialization_done = true;
}

/* ARG as one word of a command line that the C runtime's rules split
   back into ARG: as it is when it has no blank or double quote, else
   between double quotes, with the backslashes before a quote (or the
   closing one) doubled and each quote of its own escaped.  */
static std::string
command_line_word (const char *arg)
{
  if (*arg != '\0' && strpbrk (arg, " \t\n\v\"") == nullptr)
    return arg;
  std::string word = "\"";
  for (const char *p = arg;; p++)
    {
      size_t backslashes = 0;
      while (*p == '\\')
	{
	  backslashes++;
	  p++;
	}
      if (*p == '\0')
	{
	  word.append (2 * backslashes, '\\');
	  break;
	}
      if (*p == '"')
	word.append (2 * backslashes + 1, '\\');
      else
	word.append (backslashes, '\\');
      word += *p;
    }
  word += '"';
  return word;
}

int
win_create_process (char **argv)
{
  const char *program = argv[0];
  if (program == nullptr)
    stub_error ("No executable specified, specify executable to debug.\n");
  /* Each argument stays one word of the program's argument vector.  */
  std::string args;
  for (char **a = argv + 1; *a != nullptr; a++)
    {
      args += ' ';
      args += command_line_word (*a);
    }
  if (debug_threads)
    debug_print ("Command line is \"%s\"\n", args.c_str ());

  DWORD flags
    = DEBUG_PROCESS | DEBUG_ONLY_THIS_PROCESS | CREATE_NEW_PROCESS_GROUP;
  STARTUPINFOA si;
  memset (&si, 0, sizeof si);
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  std::vector<char> cmd (args.begin (), args.end ());
  cmd.push_back ('\0');
  BOOL ok = CreateProcessA (program, cmd.data (), nullptr, nullptr, TRUE,
			    flags, nullptr, nullptr, &si, &pi);
  DWORD err = GetLastError ();
  if (!ok && err == ERROR_FILE_NOT_FOUND)
    {
      std::string exe = std::string (program) + ".exe";
      std::vector<char> cmd2 (args.begin (), args.end ());
      cmd2.push_back ('\0');
      ok = CreateProcessA (exe.c_str (), cmd2.data (), nullptr, nullptr, TRUE,
			   flags, nullptr, nullptr, &si, &pi);
      err = GetLastError ();
    }
  if (!ok)
    stub_error ("Error creating process \"%s%s\", (error %d): %s\n", program,
		args.c_str (), (int) err, error_text (err).c_str ());
  if (debug_threads)
    debug_print ("Process created: %s\n", program);
  CloseHandle (pi.hThread);
  do_initial_child_stuff (pi.hProcess, pi.dwProcessId, false);
  return (int) pi.dwProcessId;
}

int
win_attach (unsigned long pid)
{
  HANDLE h = OpenProcess (PROCESS_ALL_ACCESS, FALSE, (DWORD) pid);
  if (h != nullptr)
    {
      if (DebugActiveProcess ((DWORD) pid))
	{
	  auto kill_on_exit
	    = bind_kernel32<kill_on_exit_ftype> ("DebugSetProcessKillOnExit");
	  if (kill_on_exit != nullptr)
	    kill_on_exit (FALSE);
	  do_initial_child_stuff (h, (DWORD) pid, true);
	  return 0;
	}
      CloseHandle (h);
    }
  DWORD err = GetLastError ();
  stub_error ("Attach to process failed (error %d): %s\n", (int) err,
	      error_text (err).c_str ());
}

/* Lets the events of an ending process go, up to its end, which is then
   the current event (or, when none comes, the last one), and forgets the
   process.  */
void
take_events_to_the_end ()
{
  for (;;)
    {
      if (!child_continue (DBG_CONTINUE, 0))
	{
	  /* Nothing to continue yet: the first wait below takes the next
	     event.  */
	}
      if (!WaitForDebugEvent (&current_event, INFINITE))
	break;
      if (current_event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT)
	break;
      if (current_event.dwDebugEventCode == OUTPUT_DEBUG_STRING_EVENT)
	handle_output_debug_string ();
    }
  ContinueDebugEvent (current_event.dwProcessId, current_event.dwThreadId,
		      DBG_CONTINUE);
  CloseHandle (current_process_handle);
  current_process_handle = nullptr;
  clear_inferiors ();
  current_thread = nullptr;
}

int
win_kill (int)
{
  if (current_process_handle == nullptr)
    return -1;
  TerminateProcess (current_process_handle, 0);
  take_events_to_the_end ();
  return 0;
}

int
win_take_process_end (target_waitstatus *status)
{
  if (current_process_handle == nullptr
      || WaitForSingleObject (current_process_handle, 0) != WAIT_OBJECT_0)
    return 0;
  int pid = (int) current_process_id;
  /* Its threads are gone: none is resumed, nothing written back.  */
  thread_for_each ([] (thread_info *t) {
    win_thread *th = win_thread_of (t);
    th->suspended = false;
    th->context.ContextFlags = 0;
  });
  take_events_to_the_end ();
  if (current_event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT)
    exit_status_of_event (status);
  else
    {
      status->kind = TARGET_WAITKIND_SIGNALLED;
      status->value.sig = KEZ_SIGNAL_KILL;
    }
  return pid;
}

int
win_detach (int pid)
{
  auto stop = bind_kernel32<debug_stop_ftype> ("DebugActiveProcessStop");
  auto kill_on_exit
    = bind_kernel32<kill_on_exit_ftype> ("DebugSetProcessKillOnExit");
  if (stop == nullptr || kill_on_exit == nullptr)
    return -1;

  /* The watchpoints must not outlive the debugger's control.  */
  if (debug_regs_in_use)
    {
      clear_mirror ();
      mark_control_changed ();
    }
  /* The signal the program stopped with reaches it as it is let go, as a
     continue would deliver it, when the program may have it.  */
  thread_resume r[2] = { { minus_one_ptid, resume_continue, 0, 0, 0 },
			 { minus_one_ptid, resume_continue, 0, 0, 0 } };
  size_t n = 1;
  if (current_event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT
      && signal_goes_to_program (last_sig))
    {
      r[0].thread
	= make_ptid (current_event.dwProcessId, current_event.dwThreadId);
      r[0].sig = signal_to_host_checked (last_sig);
      n = 2;
    }
  win_resume (r, n);
  if (!stop ((DWORD) pid))
    return -1;
  kill_on_exit (FALSE);
  if (current_process_handle != nullptr)
    CloseHandle (current_process_handle);
  current_process_handle = nullptr;
  clear_inferiors ();
  current_thread = nullptr;
  clear_mirror ();
  return 0;
}

void
win_forget_process (int pid)
{
  process_info *p = process_find (pid);
  if (p != nullptr)
    process_remove (p);
}

void
win_wait_process_end (int pid)
{
  HANDLE h = OpenProcess (PROCESS_ALL_ACCESS, FALSE, (DWORD) pid);
  if (h != nullptr)
    {
      WaitForSingleObject (h, INFINITE);
      CloseHandle (h);
    }
}

/* A thread whose exit is still to be reported is gone already: its
   registers can no longer be read.  */
int
win_thread_alive (ptid id)
{
  win_thread *th = win_thread_of (thread_find (id));
  return th != nullptr && WaitForSingleObject (th->h, 0) != WAIT_OBJECT_0;
}

const context_field *
field_of (const target_desc *desc, int r)
{
  const std::string &name = desc->reg_defs[r].name;
  for (const context_field &f : context_fields)
    if (name == f.name)
      return &f;
  return nullptr;
}

void
win_fetch_registers (regcache *cache, int)
{
  win_thread *th = thread_with_context (current_thread->id, true);
  const unsigned char *ctx
    = reinterpret_cast<const unsigned char *> (&th->context);
  const XMM_SAVE_AREA32 &fx = th->context.u.FltSave;
  const target_desc *desc = cache->tdesc;
  for (int r = 0; r < desc->num_registers (); r++)
    {
      const context_field *f = field_of (desc, r);
      unsigned char value[64] = {};
      if (f == nullptr)
	{
	  store_register_value (cache, r, value);
	  continue;
	}
      if (strcmp (f->name, "ftag") == 0)
	{
	  unsigned tag = i387_full_tag (
	    fx.TagWord, fx.StatusWord,
	    reinterpret_cast<const unsigned char *> (fx.FloatRegisters));
	  memcpy (value, &tag, sizeof tag);
	}
      else if (strcmp (f->name, "fop") == 0)
	{
	  unsigned op = fx.ErrorOpcode & 0x7ff;
	  memcpy (value, &op, sizeof op);
	}
      else
	memcpy (value, ctx + f->offset, f->width);
      store_register_value (cache, r, value);
    }
}

void
win_store_registers (regcache *cache, int)
{
  win_thread *th = thread_with_context (current_thread->id, true);
  unsigned char *ctx = reinterpret_cast<unsigned char *> (&th->context);
  XMM_SAVE_AREA32 &fx = th->context.u.FltSave;
  const target_desc *desc = cache->tdesc;
  for (int r = 0; r < desc->num_registers (); r++)
    {
      const context_field *f = field_of (desc, r);
      if (f == nullptr)
	continue;
      unsigned char value[64] = {};
      fetch_register_value (cache, r, value);
      if (strcmp (f->name, "ftag") == 0)
	{
	  unsigned tag;
	  memcpy (&tag, value, sizeof tag);
	  fx.TagWord = (BYTE) i387_abridged_tag (tag & 0xffff);
	}
      else if (strcmp (f->name, "fop") == 0)
	{
	  unsigned op;
	  memcpy (&op, value, sizeof op);
	  fx.ErrorOpcode = (WORD) ((fx.ErrorOpcode & ~0x7ffu) | (op & 0x7ff));
	}
      else
	memcpy (ctx + f->offset, value, f->width);
    }
}

int
win_read_memory (CORE_ADDR addr, unsigned char *buf, int len)
{
  if (current_process_handle == nullptr)
    return -1;
  SIZE_T done = 0;
  BOOL ok = ReadProcessMemory (
    current_process_handle, reinterpret_cast<LPCVOID> (addr), buf, len, &done);
  return ok && done == (SIZE_T) len ? 0 : -1;
}

int
win_write_memory (CORE_ADDR addr, const unsigned char *buf, int len)
{
  if (current_process_handle == nullptr)
    return -1;
  SIZE_T done = 0;
  BOOL ok = WriteProcessMemory (
    current_process_handle, reinterpret_cast<LPVOID> (addr), buf, len, &done);
  FlushInstructionCache (current_process_handle,
			 reinterpret_cast<LPCVOID> (addr), len);
  return ok && done == (SIZE_T) len ? 0 : -1;
}

void
win_request_interrupt ()
{
  auto ctrl = bind_kernel32<console_event_ftype> ("GenerateConsoleCtrlEvent");
  if (ctrl != nullptr && ctrl (CTRL_BREAK_EVENT, current_process_id))
    return;
  auto brk = bind_kernel32<break_process_ftype> ("DebugBreakProcess");
  if (brk != nullptr && brk (current_process_handle))
    return;
  soft_interrupt_requested = true;
}

/* The interrupts asked for so far were answered by the stop reported:
   one still on its way to the program (its signal pending, its event
   not handed out, a break-in not served) makes no event.  */
void
win_forget_interrupts ()
{
  soft_interrupt_requested = false;
  if (current_process_handle != nullptr && current_process_id != 0)
    (void) platform_debug_forget_interrupts (current_process_id);
}

/* Software breakpoints are planted in memory; watchpoints go to the
   debug registers.  */
int
win_insert_point (int type, CORE_ADDR addr, int len, raw_breakpoint *raw)
{
  if (type == 0)
    return write_breakpoint_instruction (raw);
  return dregs_insert_point (type, addr, len);
}

int
win_remove_point (int type, CORE_ADDR addr, int len, raw_breakpoint *raw)
{
  if (type == 0)
    return restore_breakpoint_bytes (raw);
  return dregs_remove_point (type, addr, len);
}

/* How far the program's image lies from the addresses it was linked
   for: the image's own headers, read at its base, give the lowest
   address it was linked for.  A program linked position-independent is
   placed anywhere, and the debugger cannot know where but from here.  */
int
win_read_offsets (CORE_ADDR *text, CORE_ADDR *data)
{
  Elf64_Ehdr eh;
  if (image_base == 0 || !read_process (image_base, &eh, sizeof eh)
      || memcmp (eh.e_ident, ELFMAG, SELFMAG) != 0
      || eh.e_ident[EI_CLASS] != ELFCLASS64
      || eh.e_phentsize != sizeof (Elf64_Phdr) || eh.e_phnum == 0
      || eh.e_phnum > 256)
    return 0;
  std::vector<Elf64_Phdr> ph (eh.e_phnum);
  if (!read_process (image_base + eh.e_phoff, ph.data (),
		     ph.size () * sizeof (Elf64_Phdr)))
    return 0;
  bool found = false;
  CORE_ADDR low = 0;
  for (const Elf64_Phdr &h : ph)
    if (h.p_type == PT_LOAD && (!found || h.p_vaddr < low))
      {
	low = h.p_vaddr;
	found = true;
      }
  if (!found)
    return 0;
  *text = *data = image_base - (low & ~(CORE_ADDR) 0xfff);
  return 1;
}

int
win_tib_address (ptid id, CORE_ADDR *address)
{
  win_thread *th = win_thread_of (thread_find (id));
  if (th == nullptr)
    return 0;
  if (address != nullptr)
    *address = th->thread_local_base;
  return 1;
}

/* The signal information of the current thread's last signal, as the
   debugging interface keeps it: read, or changed in place for the
   signal's delivery when the thread resumes.  */
int
win_transfer_siginfo (const char *annex, unsigned char *readbuf,
		      const unsigned char *writebuf, CORE_ADDR offset, int len)
{
  (void) annex;
  win_thread *th = win_thread_of (current_thread);
  if (th == nullptr || len < 0)
    return -1;
  unsigned char info[512];
  DWORD size = 0;
  if (!platform_get_thread_signal_info (th->h, info, sizeof info, &size))
    return -1;
  if (offset >= size)
    return 0;
  int n = (int) std::min<CORE_ADDR> ((CORE_ADDR) len, size - offset);
  if (writebuf != nullptr)
    {
      memcpy (info + offset, writebuf, n);
      if (!platform_set_thread_signal_info (th->h, info, size))
	return -1;
    }
  else
    memcpy (readbuf, info + offset, n);
  return n;
}

target_ops
make_table ()
{
  target_ops t{};
  t.create_process = win_create_process;
  t.attach = win_attach;
  t.kill = win_kill;
  t.detach = win_detach;
  t.forget_process = win_forget_process;
  t.wait_process_end = win_wait_process_end;
  t.take_process_end = win_take_process_end;
  t.thread_alive = win_thread_alive;
  t.resume = win_resume;
  t.wait = win_wait;
  t.fetch_registers = win_fetch_registers;
  t.store_registers = win_store_registers;
  t.read_memory = win_read_memory;
  t.write_memory = win_write_memory;
  t.request_interrupt = win_request_interrupt;
  t.forget_interrupts = win_forget_interrupts;
  t.accepts_z_type
    = [] (char z) -> int { return z == '0' || dregs_accepts_z_type (z); };
  t.insert_point = win_insert_point;
  t.remove_point = win_remove_point;
  t.stopped_by_watchpoint = dregs_stopped_by_watchpoint;
  t.stopped_data_address = dregs_stopped_data_address;
  t.last_error_reply = hostio_last_error_reply;
  t.tib_address = win_tib_address;
  t.read_offsets = win_read_offsets;
  t.transfer_siginfo = win_transfer_siginfo;
  /* Trap tracepoints only: they collect at an internal breakpoint.  */
  t.supports_tracepoints = [] () -> int { return 1; };
  return t;
}

} // namespace

const target_ops *
native_target ()
{
  static const unsigned char int3 = 0xcc;
  set_breakpoint_instruction (&int3, 1);
  static const target_ops table = make_table ();
  return &table;
}
