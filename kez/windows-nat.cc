/* The native target: starts or attaches to a process, turns its debug
   events into wait statuses, keeps its threads with their saved processor
   contexts, moves registers and memory, and keeps the list of its loaded
   DLLs for the shared-library layer.  */

#include "windows-nat.h"

#include "amd64-tdep.h"
#include "breakpoint-access.h"
#include "breakpoint-table.h"
#include "cli/cli-decode.h"
#include "common/byte-buffer.h"
#include "common/print-utils.h"
#include "common/signals.h"
#include "common/thread-identity.h"
#include "common/wait-status-text.h"
#include "common/windows-exceptions.h"
#include "complaints.h"
#include "corefile.h"
#include "expression.h"
#include "exceptions.h"
#include "i386-nat.h"
#include "inferior-list.h"
#include "target-threads.h"
#include "thread-list.h"
#include "progspace.h"
#include "init.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "native-child.h"
#include "objfiles.h"
#include "observers.h"
#include "regcache.h"
#include "solib.h"
#include "symfile.h"
#include "target.h"
#include "terminal.h"
#include "quit.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"
#include "windows-tdep.h"

#include <kez_platform/windows.h>

#include <bfd.h>
#include <algorithm>
#include <csignal>
#include <strings.h>
#include <unistd.h>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

struct target_vector *windows_ops;
late_ui_hook_ftype *late_ui_hook;

int new_console = 0;
int new_group = 1;
int debug_exec = 0;
int debug_events = 0;
int debug_memory = 0;
int debug_exceptions = 0;

/* ------------------------------------------------------------------ */
/* Module state.  */

struct windows_thread_entry
{
  struct windows_thread_entry *next;
  DWORD id;
  HANDLE h;
  CORE_ADDR thread_local_base;
  /* 0 running; 1 suspended by us; -1 held without a suspend.  */
  int suspended;
  int reload_context;
  /* The parts of CONTEXT (CONTEXT_CONTROL and the like) read since the
     context was last marked for reloading.  */
  DWORD loaded_parts;
  /* Resumed with the trap flag and not heard from since.  */
  int step_pending;
  /* Its step was taken, but another thread's event was reported first:
     the trap of that step, still to come, is the debugger's own.  */
  int step_overtaken;
  /* The debug registers changed since they were last written into the
     thread: it gets those of the mirror as it next runs.  */
  int dr_stale;
  CONTEXT context;
};

static struct windows_thread_entry thread_head;
static struct windows_thread_entry *current_thread;

static DEBUG_EVENT current_event;
static HANDLE current_process_handle;
/* Mourning closes the process handle (it was opened by us).  */
static int open_process_used;
static DWORD main_thread_id;
static int process_create_count;
static int startup_done;
static int last_exception_signal;
/* The signals the program may have, as the signal table last said
   (`to_program_signals'); until it says, all but the debugger's own traps
   and interrupts.  */
static unsigned char program_signals[KEZ_SIGNAL_COUNT];
/* Set once the user's interrupt broke into the program: the breakpoint
   exception that the break-in raises is that interrupt, and is reported
   as one.  Written by the console control handler.  */
static volatile sig_atomic_t break_in_pending;
/* The thread whose stop is that break-in, until the program runs again;
   0 when the last stop was no break-in.  */
static DWORD break_in_thread;
/* The load address of the main program as the process reported it.  */
static CORE_ADDR image_base;

/* The thread the last resumption let run alone (the others held for a
   step over a breakpoint), or 0 when all of them run.  */
static DWORD resumed_alone;

/* DR0-DR7 as the threads should get them at the next continue.  */
static uint64_t windows_dr_mirror[8];
static int dr_in_use;
/* Some thread has not got the mirror yet (see dr_stale).  */
static int dr_dirty;

static const DWORD context_fetch_flags
  = CONTEXT_AMD64 | CONTEXT_CONTROL | CONTEXT_INTEGER | CONTEXT_FLOATING_POINT
    | CONTEXT_DEBUG_REGISTERS;

/* The parts of a context read together: the general registers, the
   floating-point state and the debug registers.  */
static const DWORD context_general_part = CONTEXT_CONTROL | CONTEXT_INTEGER;
static const DWORD context_parts
  = context_fetch_flags & ~(DWORD) CONTEXT_AMD64;

/* ------------------------------------------------------------------ */
/* Optional system entry points, bound by name with fallbacks.  */

typedef BOOL debug_active_process_stop_ftype (DWORD);
typedef BOOL debug_break_process_ftype (HANDLE);
typedef BOOL debug_set_process_kill_on_exit_ftype (BOOL);
typedef BOOL enum_process_modules_ftype (HANDLE, HMODULE *, DWORD, LPDWORD);
typedef BOOL get_module_information_ftype (HANDLE, HMODULE, LPMODULEINFO,
					   DWORD);
typedef DWORD get_module_file_name_ex_ftype (HANDLE, HMODULE, LPSTR, DWORD);
typedef BOOL open_process_token_ftype (HANDLE, DWORD, PHANDLE);
typedef BOOL lookup_privilege_value_ftype (LPCSTR, LPCSTR, PLUID);
typedef BOOL adjust_token_privileges_ftype (HANDLE, BOOL, PTOKEN_PRIVILEGES,
					    DWORD, PTOKEN_PRIVILEGES, LPDWORD);

static debug_active_process_stop_ftype *p_DebugActiveProcessStop;
static debug_break_process_ftype *p_DebugBreakProcess;
static debug_set_process_kill_on_exit_ftype *p_DebugSetProcessKillOnExit;
static enum_process_modules_ftype *p_EnumProcessModules;
static get_module_information_ftype *p_GetModuleInformation;
static get_module_file_name_ex_ftype *p_GetModuleFileNameExA;
static open_process_token_ftype *p_OpenProcessToken;
static lookup_privilege_value_ftype *p_LookupPrivilegeValueA;
static adjust_token_privileges_ftype *p_AdjustTokenPrivileges;

static BOOL
bad_debug_active_process_stop (DWORD)
{
  return FALSE;
}

static BOOL
bad_debug_break_process (HANDLE)
{
  return FALSE;
}

static BOOL
bad_debug_set_process_kill_on_exit (BOOL)
{
  return FALSE;
}

static BOOL
bad_enum_process_modules (HANDLE, HMODULE *, DWORD, LPDWORD)
{
  return FALSE;
}

static BOOL
bad_get_module_information (HANDLE, HMODULE, LPMODULEINFO, DWORD)
{
  return FALSE;
}

static DWORD
bad_get_module_file_name_ex (HANDLE, HMODULE, LPSTR, DWORD)
{
  return 0;
}

static BOOL
bad_open_process_token (HANDLE, DWORD, PHANDLE)
{
  return FALSE;
}

template <typename F>
static F *
bind_entry_point (HMODULE library, const char *name)
{
  if (library == nullptr)
    return nullptr;
  /* Through the generic function type, which converts to any other.  */
  typedef void generic_ftype (void);
  return reinterpret_cast<F *> (
    reinterpret_cast<generic_ftype *> (GetProcAddress (library, name)));
}

void
windows_bind_optional_entry_points (void)
{
  HMODULE k32 = LoadLibraryA ("kernel32.dll");
  p_DebugActiveProcessStop
    = bind_entry_point<debug_active_process_stop_ftype> (
      k32, "DebugActiveProcessStop");
  p_DebugBreakProcess
    = bind_entry_point<debug_break_process_ftype> (k32, "DebugBreakProcess");
  p_DebugSetProcessKillOnExit
    = bind_entry_point<debug_set_process_kill_on_exit_ftype> (
      k32, "DebugSetProcessKillOnExit");
  if (p_DebugActiveProcessStop == nullptr
      || p_DebugSetProcessKillOnExit == nullptr)
    {
      p_DebugActiveProcessStop = bad_debug_active_process_stop;
      p_DebugSetProcessKillOnExit = bad_debug_set_process_kill_on_exit;
    }
  if (p_DebugBreakProcess == nullptr)
    p_DebugBreakProcess = bad_debug_break_process;

  HMODULE psapi = LoadLibraryA ("psapi.dll");
  p_EnumProcessModules = bind_entry_point<enum_process_modules_ftype> (
    psapi, "EnumProcessModules");
  p_GetModuleInformation = bind_entry_point<get_module_information_ftype> (
    psapi, "GetModuleInformation");
  p_GetModuleFileNameExA = bind_entry_point<get_module_file_name_ex_ftype> (
    psapi, "GetModuleFileNameExA");
  if (p_EnumProcessModules == nullptr || p_GetModuleInformation == nullptr
      || p_GetModuleFileNameExA == nullptr)
    {
      p_EnumProcessModules = bad_enum_process_modules;
      p_GetModuleInformation = bad_get_module_information;
      p_GetModuleFileNameExA = bad_get_module_file_name_ex;
      emit_warning ("cannot automatically find executable file or library "
		    "to read symbols.\nUse \"file\" or \"dll\" command to "
		    "load executable/libraries directly.");
    }

  HMODULE advapi = LoadLibraryA ("advapi32.dll");
  p_OpenProcessToken
    = bind_entry_point<open_process_token_ftype> (advapi, "OpenProcessToken");
  p_LookupPrivilegeValueA = bind_entry_point<lookup_privilege_value_ftype> (
    advapi, "LookupPrivilegeValueA");
  p_AdjustTokenPrivileges = bind_entry_point<adjust_token_privileges_ftype> (
    advapi, "AdjustTokenPrivileges");
  if (p_OpenProcessToken == nullptr || p_LookupPrivilegeValueA == nullptr
      || p_AdjustTokenPrivileges == nullptr)
    p_OpenProcessToken = bad_open_process_token;
}

/* ------------------------------------------------------------------ */
/* Helpers.  */

/* Report a failed system call of our bookkeeping; never raises.  */
static void
windows_check_call (BOOL ok, int site)
{
  if (!ok)
    stream_printf (stdout_stream, "error return %s:%d was %u\n", "windows-nat",
		   site, (unsigned) GetLastError ());
}
#define CHECK(x) windows_check_call ((x), __LINE__)

static struct ptid
windows_event_ptid (DWORD tid)
{
  return thread_id_make ((int) current_event.dwProcessId, 0, (int) tid);
}

/* The entry of thread ID.  MODE positive: suspend it (unless it is the
   event's thread) and mark its context for reloading; negative: hold it
   without a suspend; 0: plain look-up.  */
static struct windows_thread_entry *
windows_find_thread (DWORD id, int mode)
{
  for (windows_thread_entry *th = thread_head.next; th != nullptr;
       th = th->next)
    if (th->id == id)
      {
	if (!th->suspended && mode != 0)
	  {
	    if (mode < 0)
	      th->suspended = -1;
	    else if (id == current_event.dwThreadId)
	      th->suspended = -1;
	    else if (SuspendThread (th->h) == (DWORD) -1)
	      {
		DWORD err = GetLastError ();
		if (err != ERROR_ACCESS_DENIED)
		  emit_warning ("SuspendThread (tid=0x%x) failed. (winerr %u)",
				(unsigned) id, (unsigned) err);
		th->suspended = -1;
	      }
	    else
	      th->suspended = 1;
	    th->reload_context = 1;
	  }
	return th;
      }
  return nullptr;
}

static void
copy_dr_mirror_to_context (CONTEXT *context)
{
  context->Dr0 = windows_dr_mirror[0];
  context->Dr1 = windows_dr_mirror[1];
  context->Dr2 = windows_dr_mirror[2];
  context->Dr3 = windows_dr_mirror[3];
  context->Dr6 = 0xffff0ff0;
  context->Dr7 = windows_dr_mirror[7];
}

/* The mirror put into CONTEXT, which TH is about to run with (its own
   context, or one of the debug registers alone).  The status register of
   the thread of the event is cleared, its hit being taken; another thread
   keeps what its own stop says, which may be an event still waiting to be
   reported (a hit of a register the mirror no longer uses is told void by
   it).  */
static void
copy_dr_mirror_to_thread (windows_thread_entry *th, CONTEXT *context)
{
  CONTEXT held = {};
  held.ContextFlags = CONTEXT_DEBUG_REGISTERS;
  bool keep
    = th->id != current_event.dwThreadId && GetThreadContext (th->h, &held);
  copy_dr_mirror_to_context (context);
  if (keep)
    context->Dr6 = held.Dr6;
}

static struct windows_thread_entry *
windows_add_thread (struct ptid ptid, HANDLE h, CORE_ADDR tlb)
{
  kez_assert (ptid.tid != 0);
  DWORD id = (DWORD) ptid.tid;
  if (windows_thread_entry *th = windows_find_thread (id, 0))
    return th;
  windows_thread_entry *th = new windows_thread_entry ();
  th->id = id;
  th->h = h;
  th->thread_local_base = tlb;
  th->next = thread_head.next;
  thread_head.next = th;
  thread_add (ptid);
  if (dr_in_use)
    {
      th->context.ContextFlags = CONTEXT_DEBUG_REGISTERS;
      CHECK (GetThreadContext (th->h, &th->context));
      copy_dr_mirror_to_context (&th->context);
      CHECK (SetThreadContext (th->h, &th->context));
      th->context.ContextFlags = 0;
    }
  return th;
}

static void
windows_init_thread_list (void)
{
  if (debug_events)
    stream_printf (stdout_stream, "kez: windows_init_thread_list\n");
  thread_list_clear ();
  windows_thread_entry *th = thread_head.next;
  while (th != nullptr)
    {
      windows_thread_entry *next = th->next;
      delete th;
      th = next;
    }
  thread_head.next = nullptr;
  current_thread = nullptr;
}

/* Forget the thread PTID, which exited with EXIT_CODE or, when SIGNAL is
   not 0, was ended by that host signal along with its process: a signal
   gives it no exit code to tell.  */
static void
windows_delete_thread (struct ptid ptid, DWORD exit_code, DWORD signal)
{
  kez_assert (ptid.tid != 0);
  DWORD id = (DWORD) ptid.tid;
  if (verbose_messages)
    stream_printf (stdout_stream, "[Deleting %s]\n",
		   target_ptid_to_string (ptid));
  else if (print_thread_events && id != main_thread_id)
    {
      if (signal != 0)
	stream_printf (stdout_stream, "[%s exited]\n",
		       target_ptid_to_string (ptid));
      else
	stream_printf (stdout_stream, "[%s exited with code %u]\n",
		       target_ptid_to_string (ptid), (unsigned) exit_code);
    }
  thread_delete (ptid);
  windows_thread_entry *th = &thread_head;
  while (th->next != nullptr && th->next->id != id)
    th = th->next;
  if (th->next != nullptr)
    {
      windows_thread_entry *here = th->next;
      th->next = here->next;
      if (current_thread == here)
	current_thread = nullptr;
      delete here;
    }
}

/* ------------------------------------------------------------------ */
/* Registers.  */

/* Where each raw register of x86-64 lives in the CONTEXT.  */
static const int register_offsets[] = {
  offsetof (CONTEXT, Rax),
  offsetof (CONTEXT, Rbx),
  offsetof (CONTEXT, Rcx),
  offsetof (CONTEXT, Rdx),
  offsetof (CONTEXT, Rsi),
  offsetof (CONTEXT, Rdi),
  offsetof (CONTEXT, Rbp),
  offsetof (CONTEXT, Rsp),
  offsetof (CONTEXT, R8),
  offsetof (CONTEXT, R9),
  offsetof (CONTEXT, R10),
  offsetof (CONTEXT, R11),
  offsetof (CONTEXT, R12),
  offsetof (CONTEXT, R13),
  offsetof (CONTEXT, R14),
  offsetof (CONTEXT, R15),
  offsetof (CONTEXT, Rip),
  offsetof (CONTEXT, EFlags),
  offsetof (CONTEXT, SegCs),
  offsetof (CONTEXT, SegSs),
  offsetof (CONTEXT, SegDs),
  offsetof (CONTEXT, SegEs),
  offsetof (CONTEXT, SegFs),
  offsetof (CONTEXT, SegGs),
  offsetof (CONTEXT, u.FltSave.FloatRegisters[0]),
  offsetof (CONTEXT, u.FltSave.FloatRegisters[1]),
  offsetof (CONTEXT, u.FltSave.FloatRegisters[2]),
  offsetof (CONTEXT, u.FltSave.FloatRegisters[3]),
  offsetof (CONTEXT, u.FltSave.FloatRegisters[4]),
  offsetof (CONTEXT, u.FltSave.FloatRegisters[5]),
  offsetof (CONTEXT, u.FltSave.FloatRegisters[6]),
  offsetof (CONTEXT, u.FltSave.FloatRegisters[7]),
  offsetof (CONTEXT, u.FltSave.ControlWord),
  offsetof (CONTEXT, u.FltSave.StatusWord),
  offsetof (CONTEXT, u.FltSave.TagWord),
  offsetof (CONTEXT, u.FltSave.ErrorSelector),
  offsetof (CONTEXT, u.FltSave.ErrorOffset),
  offsetof (CONTEXT, u.FltSave.DataSelector),
  offsetof (CONTEXT, u.FltSave.DataOffset),
  offsetof (CONTEXT, u.FltSave.ErrorOpcode),
  offsetof (CONTEXT, u.s.Xmm0),
  offsetof (CONTEXT, u.s.Xmm1),
  offsetof (CONTEXT, u.s.Xmm2),
  offsetof (CONTEXT, u.s.Xmm3),
  offsetof (CONTEXT, u.s.Xmm4),
  offsetof (CONTEXT, u.s.Xmm5),
  offsetof (CONTEXT, u.s.Xmm6),
  offsetof (CONTEXT, u.s.Xmm7),
  offsetof (CONTEXT, u.s.Xmm8),
  offsetof (CONTEXT, u.s.Xmm9),
  offsetof (CONTEXT, u.s.Xmm10),
  offsetof (CONTEXT, u.s.Xmm11),
  offsetof (CONTEXT, u.s.Xmm12),
  offsetof (CONTEXT, u.s.Xmm13),
  offsetof (CONTEXT, u.s.Xmm14),
  offsetof (CONTEXT, u.s.Xmm15),
  offsetof (CONTEXT, u.FltSave.MxCsr),
};
enum
{
  NUM_CONTEXT_REGS = sizeof register_offsets / sizeof register_offsets[0],
  FTAG_REGNUM = AMD64_ST0_REGNUM + 10,
  FISEG_REGNUM = AMD64_ST0_REGNUM + 11,
  FOP_REGNUM = AMD64_ST0_REGNUM + 15,
};

static int
windows_segment_register_p (int regnum)
{
  return regnum >= AMD64_CS_REGNUM && regnum <= AMD64_GS_REGNUM;
}

/* The full x87 tag word from the abridged one of the FXSAVE image: each
   physical register marked empty (3) or classified by its contents.  */
static unsigned
x87_full_tag (const XMM_SAVE_AREA32 *fx)
{
  unsigned top = (fx->StatusWord >> 11) & 7;
  unsigned tag = 0;
  for (int phys = 0; phys < 8; phys++)
    {
      unsigned t;
      if (!(fx->TagWord & (1u << phys)))
	t = 3;
      else
	{
	  const kez_byte *raw
	    = (const kez_byte *) &fx->FloatRegisters[(phys - top) & 7];
	  unsigned exponent = (raw[9] & 0x7f) << 8 | raw[8];
	  int integer_bit = raw[7] & 0x80;
	  if (exponent == 0x7fff)
	    t = 2;
	  else if (exponent == 0)
	    {
	      int fraction_zero = 1;
	      for (int i = 0; i < 8; i++)
		if (raw[i] != 0)
		  fraction_zero = 0;
	      t = fraction_zero ? 1 : 2;
	    }
	  else
	    t = integer_bit ? 0 : 2;
	}
      tag |= t << (2 * phys);
    }
  return tag;
}

static void
windows_supply_register (struct regcache *regcache, windows_thread_entry *th,
			 int r)
{
  if (r < 0 || r >= NUM_CONTEXT_REGS)
    {
      if (r >= 0 && r < kezarch_num_regs (regcache_arch_of (regcache)))
	regcache_raw_supply (regcache, r, nullptr);
      return;
    }
  const char *base = (const char *) &th->context;
  const char *field = base + register_offsets[r];
  uint32_t word;
  if (r == FISEG_REGNUM || windows_segment_register_p (r))
    {
      word = *(const uint16_t *) field;
      regcache_raw_supply (regcache, r, &word);
    }
  else if (r == FOP_REGNUM)
    {
      word = *(const uint16_t *) field & 0x7ff;
      regcache_raw_supply (regcache, r, &word);
    }
  else if (r == FTAG_REGNUM)
    {
      word = x87_full_tag (&th->context.u.FltSave);
      regcache_raw_supply (regcache, r, &word);
    }
  else if (r >= AMD64_FCTRL_REGNUM && r <= AMD64_FSTAT_REGNUM)
    {
      word = *(const uint16_t *) field;
      regcache_raw_supply (regcache, r, &word);
    }
  else
    regcache_raw_supply (regcache, r, field);
}

static void
windows_collect_register (const struct regcache *regcache,
			  windows_thread_entry *th, int r)
{
  if (r < 0 || r >= NUM_CONTEXT_REGS)
    return;
  char *base = (char *) &th->context;
  char *field = base + register_offsets[r];
  uint32_t word = 0;
  if (r == FISEG_REGNUM || windows_segment_register_p (r)
      || (r >= AMD64_FCTRL_REGNUM && r <= AMD64_FSTAT_REGNUM))
    {
      regcache_raw_collect (regcache, r, &word);
      *(uint16_t *) field = (uint16_t) word;
    }
  else if (r == FOP_REGNUM)
    {
      regcache_raw_collect (regcache, r, &word);
      uint16_t *op = (uint16_t *) field;
      *op = (uint16_t) ((*op & ~0x7ffu) | (word & 0x7ff));
    }
  else if (r == FTAG_REGNUM)
    {
      /* Back to the abridged form: a register is valid unless empty.  */
      regcache_raw_collect (regcache, r, &word);
      uint8_t abridged = 0;
      for (int phys = 0; phys < 8; phys++)
	if (((word >> (2 * phys)) & 3) != 3)
	  abridged |= 1u << phys;
      th->context.u.FltSave.TagWord = abridged;
    }
  else
    regcache_raw_collect (regcache, r, field);
}

/* Read the parts WANT of the thread's context that are not read yet, all
   of them again when it was marked for that.  The debug registers come
   with any part once they are in use (a hit of one is told by them), and
   otherwise only when asked for: a stop that no hardware breakpoint or
   watchpoint can have caused has nothing to read there.  A part read is
   written back with the context, as it was read unless changed.  */
static void
windows_reload_context (windows_thread_entry *th, DWORD want)
{
  if (th->reload_context)
    {
      /* What the old context held is gone with it.  */
      th->loaded_parts = 0;
      th->context.ContextFlags = 0;
      th->reload_context = 0;
    }
  if (dr_in_use)
    want |= CONTEXT_DEBUG_REGISTERS;
  DWORD missing = want & context_parts & ~th->loaded_parts;
  if (missing == 0)
    return;
  DWORD pending = th->context.ContextFlags;
  th->context.ContextFlags = CONTEXT_AMD64 | missing;
  CHECK (GetThreadContext (th->h, &th->context));
  th->loaded_parts |= missing;
  th->context.ContextFlags = pending | CONTEXT_AMD64 | th->loaded_parts;
  if ((missing & CONTEXT_DEBUG_REGISTERS) != 0 && !dr_dirty)
    {
      windows_dr_mirror[0] = th->context.Dr0;
      windows_dr_mirror[1] = th->context.Dr1;
      windows_dr_mirror[2] = th->context.Dr2;
      windows_dr_mirror[3] = th->context.Dr3;
      windows_dr_mirror[6] = th->context.Dr6;
      windows_dr_mirror[7] = th->context.Dr7;
    }
}

/* The part of the context that holds register R; every part for -1.  */
static DWORD
context_part_of (int r)
{
  if (r < 0)
    return context_parts;
  if (r >= NUM_CONTEXT_REGS)
    return 0;
  return r < AMD64_ST0_REGNUM ? context_general_part : CONTEXT_FLOATING_POINT;
}

/* The parts of TH's context read so far, marked to be written back.  */
static void
windows_context_mark_written (windows_thread_entry *th)
{
  th->context.ContextFlags |= CONTEXT_AMD64 | th->loaded_parts;
}

static void
windows_fetch_registers (struct target_vector *, struct regcache *regcache,
			 int r)
{
  windows_thread_entry *th
    = windows_find_thread ((DWORD) inferior_ptid.tid, 1);
  if (th == nullptr)
    return;
  current_thread = th;
  windows_reload_context (th, context_part_of (r));
  if (r >= 0)
    windows_supply_register (regcache, th, r);
  else
    {
      int n = kezarch_num_regs (regcache_arch_of (regcache));
      for (r = 0; r < n; r++)
	windows_supply_register (regcache, th, r);
    }
}

static void
windows_store_registers (struct target_vector *, struct regcache *regcache,
			 int r)
{
  windows_thread_entry *th
    = windows_find_thread ((DWORD) inferior_ptid.tid, 1);
  if (th == nullptr)
    return;
  current_thread = th;
  /* A store into a context that is out of date would write the old
     values of every other register back with it.  */
  windows_reload_context (th, context_part_of (r));
  if (r >= 0)
    windows_collect_register (regcache, th, r);
  else
    for (r = 0; r < NUM_CONTEXT_REGS; r++)
      windows_collect_register (regcache, th, r);
  windows_context_mark_written (th);
}

/* ------------------------------------------------------------------ */
/* Debug-register hooks.  */

/* The mirror changed: every thread gets it as it next runs, whether or
   not the debugger held it or read its registers at this stop.  */
static void
windows_dr_mirror_changed (void)
{
  dr_in_use = 1;
  dr_dirty = 1;
  for (windows_thread_entry *th = thread_head.next; th != nullptr;
       th = th->next)
    th->dr_stale = 1;
}

static void
cygwin_set_dr (int i, CORE_ADDR addr)
{
  if (i < 0 || i > 3)
    raise_internal_error (__FILE__, __LINE__,
			  "Invalid register %d in cygwin_set_dr.\n", i);
  windows_dr_mirror[i] = addr;
  windows_dr_mirror_changed ();
}

static void
windows_set_dr7 (unsigned long value)
{
  windows_dr_mirror[7] = value;
  windows_dr_mirror_changed ();
}

/* The debug registers of the thread of the stop, read into the copy when
   it has not been read there yet.  */
static void
windows_dr_mirror_load (void)
{
  if (current_thread != nullptr && current_thread->suspended != 0)
    windows_reload_context (current_thread, CONTEXT_DEBUG_REGISTERS);
}

static CORE_ADDR
windows_get_dr (int i)
{
  windows_dr_mirror_load ();
  return windows_dr_mirror[i];
}

static unsigned long
windows_get_dr6 (void)
{
  windows_dr_mirror_load ();
  return (uint32_t) windows_dr_mirror[6];
}

static unsigned long
windows_get_dr7 (void)
{
  windows_dr_mirror_load ();
  return (uint32_t) windows_dr_mirror[7];
}

/* ------------------------------------------------------------------ */
/* Continuing and resuming.  */

static BOOL
windows_continue_event (DWORD continue_status, int id, int killed)
{
  break_in_thread = 0;
  if (debug_events)
    stream_printf (
      stdout_stream, "ContinueDebugEvent (cpid=%d, ctid=0x%x, %s);\n",
      (int) current_event.dwProcessId, (unsigned) current_event.dwThreadId,
      continue_status == DBG_CONTINUE ? "DBG_CONTINUE"
				      : "DBG_EXCEPTION_NOT_HANDLED");
  int stale_left = 0;
  for (windows_thread_entry *th = thread_head.next; th != nullptr;
       th = th->next)
    if (id != -1 && id != (int) th->id)
      stale_left |= th->dr_stale;
    else if (!th->suspended)
      {
	/* Held at the event all the same, without a context of its own
	   to carry the debug registers.  */
	if (th->dr_stale)
	  {
	    CONTEXT dr = {};
	    dr.ContextFlags = CONTEXT_DEBUG_REGISTERS;
	    copy_dr_mirror_to_thread (th, &dr);
	    DWORD ec = 0;
	    if (GetExitCodeThread (th->h, &ec) && ec == STILL_ACTIVE)
	      (void) SetThreadContext (th->h, &dr);
	    th->dr_stale = 0;
	  }
      }
    else
      {
	if (th->dr_stale)
	  {
	    th->context.ContextFlags |= CONTEXT_DEBUG_REGISTERS;
	    copy_dr_mirror_to_thread (th, &th->context);
	    th->dr_stale = 0;
	  }
	if (th->context.ContextFlags)
	  {
	    DWORD ec = 0;
	    if (GetExitCodeThread (th->h, &ec) && ec == STILL_ACTIVE)
	      {
		BOOL ok = SetThreadContext (th->h, &th->context);
		if (!killed)
		  CHECK (ok);
	      }
	    th->context.ContextFlags = 0;
	  }
	if (th->suspended > 0)
	  (void) ResumeThread (th->h);
	th->suspended = 0;
      }
  BOOL res = ContinueDebugEvent (current_event.dwProcessId,
				 current_event.dwThreadId, continue_status);
  dr_dirty = stale_left;
  return res;
}

static void
windows_resume (struct target_vector *ops, struct ptid ptid, int step, int sig)
{
  int resume_all = ptid.pid == -1;
  if (resume_all)
    ptid = inferior_ptid;

  DWORD continue_status = DBG_CONTINUE;
  if (sig != KEZ_SIGNAL_0)
    {
      if (current_event.dwDebugEventCode != EXCEPTION_DEBUG_EVENT)
	{
	  if (debug_exceptions)
	    stream_printf (stdout_stream,
			   "Cannot continue with signal %d here.\n", sig);
	}
      else if (sig == last_exception_signal)
	continue_status = DBG_EXCEPTION_NOT_HANDLED;
      else if (debug_exceptions)
	stream_printf (stdout_stream,
		       "Can only continue with recieved signal %d.\n",
		       last_exception_signal);
    }
  last_exception_signal = 0;
  if (debug_exec)
    stream_printf (stdout_stream,
		   "kez: windows_resume (pid=%d, tid=%ld, step=%d, sig=%d);\n",
		   ptid.pid, (long) ptid.tid, step, sig);

  /* Only PTID runs: every other thread is held until a resumption lets
     them all go.  */
  if (!resume_all)
    for (windows_thread_entry *other = thread_head.next; other != nullptr;
	 other = other->next)
      if (other->id != (DWORD) ptid.tid && other->suspended <= 0
	  && SuspendThread (other->h) != (DWORD) -1)
	{
	  if (other->suspended == 0)
	    other->reload_context = 1;
	  other->suspended = 1;
	}

  windows_thread_entry *th = windows_find_thread ((DWORD) ptid.tid, 0);
  if (th != nullptr)
    {
      th->step_pending = step;
      if (step)
	{
	  struct regcache *rc = current_thread_regcache ();
	  windows_fetch_registers (ops, rc,
				   kezarch_ps_regnum (regcache_arch_of (rc)));
	  th->context.EFlags |= 0x100;
	  windows_context_mark_written (th);
	}
      if (th->context.ContextFlags)
	{
	  if (th->dr_stale)
	    {
	      th->context.ContextFlags |= CONTEXT_DEBUG_REGISTERS;
	      copy_dr_mirror_to_thread (th, &th->context);
	      th->dr_stale = 0;
	    }
	  CHECK (SetThreadContext (th->h, &th->context));
	  th->context.ContextFlags = 0;
	}
    }
  resumed_alone = resume_all ? 0 : (DWORD) ptid.tid;
  windows_continue_event (continue_status, resume_all ? -1 : ptid.tid, 0);
}

/* ------------------------------------------------------------------ */
/* The DLL list.  */

struct windows_dll_entry
{
  struct windows_dll_entry *next;
  CORE_ADDR load_addr;
  std::string original_name;
  std::string name;
};

static windows_dll_entry dll_head;
static windows_dll_entry *dll_tail = &dll_head;

enum
{
  DLL_NAME_MAX = 511,
  IMAGE_NAME_MAX = 522
};

static void
windows_dll_list_reset (void)
{
  windows_dll_entry *so = dll_head.next;
  while (so != nullptr)
    {
      windows_dll_entry *next = so->next;
      delete so;
      so = next;
    }
  dll_head.next = nullptr;
  dll_tail = &dll_head;
}

static std::string
bounded (const std::string &text)
{
  return text.size () > DLL_NAME_MAX ? text.substr (0, DLL_NAME_MAX) : text;
}

static windows_dll_entry *
windows_dll_record_new (const char *name, CORE_ADDR load_addr)
{
  std::string full = name;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA (name, &found);
  if (h != INVALID_HANDLE_VALUE)
    {
      FindClose (h);
      char cwd[MAX_PATH + 1];
      if (GetCurrentDirectoryA (sizeof cwd, cwd))
	{
	  std::string dir = name;
	  size_t slash = dir.find_last_of ("\\/");
	  if (slash != std::string::npos)
	    {
	      dir.erase (slash + 1);
	      SetCurrentDirectoryA (dir.c_str ());
	    }
	  char buf[MAX_PATH + 1];
	  DWORD len
	    = GetFullPathNameA (found.cFileName, sizeof buf, buf, nullptr);
	  if (len > 0 && len < sizeof buf)
	    full = buf;
	  SetCurrentDirectoryA (cwd);
	}
    }
  if (strcasecmp (full.c_str (), "ntdll.dll") == 0)
    {
      char sysdir[MAX_PATH + 1];
      if (GetSystemDirectoryA (sysdir, sizeof sysdir))
	full = std::string (sysdir) + "\\ntdll.dll";
    }
  windows_dll_entry *so = new windows_dll_entry ();
  so->load_addr = load_addr;
  so->original_name = bounded (name);
  so->name = bounded (full);
  return so;
}

static void
windows_dll_append (windows_dll_entry *so)
{
  dll_tail->next = so;
  dll_tail = so;
}

/* The name of an image: ADDRESS holds, in the process, a pointer to the
   name.  Bounded to what one buffer of 523 bytes holds.  */
static bool
windows_read_image_name (HANDLE process, LPVOID address, int unicode,
			 std::string *name)
{
  if (address == nullptr)
    return false;
  uint64_t pointer = 0;
  SIZE_T done = 0;
  if (!ReadProcessMemory (process, address, &pointer, sizeof pointer, &done)
      || done != sizeof pointer || pointer == 0)
    return false;
  int size = unicode ? 2 : 1;
  std::vector<kez_byte> chars;
  /* Read in blocks rather than a character at a time; stop at the
     terminator, a failed read or the bound.  */
  const size_t limit = (size_t) IMAGE_NAME_MAX * size;
  while (chars.size () < limit)
    {
      kez_byte block[64];
      SIZE_T got = 0;
      size_t want = std::min (sizeof block, limit - chars.size ());
      ReadProcessMemory (process, (LPCVOID) (pointer + chars.size ()), block,
			 want, &got);
      got -= got % size;
      if (got == 0)
	break;
      bool ended = false;
      for (size_t i = 0; i < got; i += size)
	{
	  bool zero = block[i] == 0 && (size == 1 || block[i + 1] == 0);
	  if (zero)
	    {
	      ended = true;
	      break;
	    }
	  chars.insert (chars.end (), block + i, block + i + size);
	}
      if (ended)
	break;
    }
  if (unicode)
    {
      std::vector<WCHAR> wide (chars.size () / 2 + 1, 0);
      memcpy (wide.data (), chars.data (), chars.size ());
      char out[IMAGE_NAME_MAX + 1];
      int n = WideCharToMultiByte (CP_ACP, 0, wide.data (),
				   (int) (chars.size () / 2), out,
				   IMAGE_NAME_MAX, nullptr, nullptr);
      if (n < 0)
	n = 0;
      *name = std::string (out, n);
    }
  else
    *name = std::string ((const char *) chars.data (), chars.size ());
  return true;
}

static int
windows_dll_load_event (void *)
{
  LOAD_DLL_DEBUG_INFO *event = &current_event.u.LoadDll;
  std::string name;
  if (!windows_read_image_name (current_process_handle, event->lpImageName,
				event->fUnicode, &name)
      || name.empty ())
    return 1;
  windows_dll_entry *so = windows_dll_record_new (
    name.c_str (), (CORE_ADDR) (uintptr_t) event->lpBaseOfDll);
  windows_dll_append (so);
  if (debug_events)
    stream_printf (stdout_stream, "kez: Loading dll \"%s\" at %s.\n",
		   so->name.c_str (), hex_pointer_text (event->lpBaseOfDll));
  return 1;
}

static int
windows_dll_unload_event (void *)
{
  LPVOID base = current_event.u.UnloadDll.lpBaseOfDll;
  for (windows_dll_entry *so = &dll_head; so->next != nullptr; so = so->next)
    if (so->next->load_addr == (CORE_ADDR) (uintptr_t) base)
      {
	windows_dll_entry *here = so->next;
	so->next = here->next;
	if (dll_tail == here)
	  dll_tail = so;
	if (debug_events)
	  stream_printf (stdout_stream, "kez: Unloading dll \"%s\".\n",
			 here->name.c_str ());
	delete here;
	return 1;
      }
  raise_complaint (&symfile_complaints, "dll starting at %s not found.",
		   hex_pointer_text (base));
  return 0;
}

static void
windows_enum_loaded_dlls (void)
{
  DWORD needed = 0;
  HMODULE first;
  if (!p_EnumProcessModules (current_process_handle, &first, sizeof first,
			     &needed)
      || needed == 0)
    return;
  std::vector<HMODULE> modules (needed / sizeof (HMODULE));
  if (!p_EnumProcessModules (current_process_handle, modules.data (), needed,
			     &needed))
    return;
  modules.resize (std::min (modules.size (), needed / sizeof (HMODULE)));
  for (size_t i = 1; i < modules.size (); i++)
    {
      MODULEINFO mi;
      char name[MAX_PATH + 1];
      if (!p_GetModuleInformation (current_process_handle, modules[i], &mi,
				   sizeof mi))
	continue;
      if (!p_GetModuleFileNameExA (current_process_handle, modules[i], name,
				   MAX_PATH))
	continue;
      windows_dll_append (
	windows_dll_record_new (name, (CORE_ADDR) (uintptr_t) mi.lpBaseOfDll));
    }
}

/* The address the library-list element should carry for a DLL at BASE.
   A PE image is described by its base (the element adds the offset of
   its text section); an ELF object by where its first segment lies, which
   the layer finds from the base it reports (the run-time .text address
   less 0x1000).  */
static CORE_ADDR
library_element_base (const windows_dll_entry *so)
{
  struct bfd *abfd = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    abfd = kez_bfd_open_read (so->name.c_str (), nullptr);
  });
  if (rec.reason != 0 || abfd == nullptr)
    return so->load_addr;
  CORE_ADDR result = so->load_addr;
  if (bfd_check_format (abfd, bfd_object)
      && bfd_get_flavour (abfd) == bfd_target_elf_flavour)
    {
      asection *text = bfd_get_section_by_name (abfd, ".text");
      struct symfile_segment_data *segs = symfile_segment_data_get (abfd);
      if (text != nullptr && segs != nullptr && segs->num_segments > 0)
	{
	  CORE_ADDR bias = so->load_addr + 0x1000 - bfd_section_vma (text);
	  result = bias + segs->segment_bases[0] - 0x1000;
	}
      if (segs != nullptr)
	symfile_segment_data_free (segs);
    }
  kez_bfd_unref (abfd);
  return result;
}

char *
windows_library_list_document (void)
{
  struct byte_buffer buffer;
  buffer_zero (&buffer);
  buffer_grow_str (&buffer, "<library-list>\n");
  struct kezarch *arch = target_kezarch ();
  for (windows_dll_entry *so = dll_head.next; so != nullptr; so = so->next)
    windows_library_element_append (so->name.c_str (),
				    library_element_base (so), arch, &buffer);
  buffer_grow_str (&buffer, "</library-list>\n");
  buffer_append_bytes (&buffer, "", 1);
  return buffer.data;
}

CORE_ADDR
windows_image_base (void)
{
  return image_base;
}

/* ------------------------------------------------------------------ */
/* Memory and objects.  */

static enum target_xfer_status
windows_xfer_memory (kez_byte *readbuf, const kez_byte *writebuf,
		     ULONGEST memaddr, ULONGEST len, ULONGEST *xfered_len)
{
  SIZE_T done = 0;
  BOOL ok;
  DWORD err = 0;
  if (writebuf != nullptr)
    {
      if (debug_memory)
	stream_printf (stdout_stream,
		       "kez: write target memory, %s bytes at %s\n",
		       pulongest (len), address_hex_text (memaddr));
      ok = WriteProcessMemory (current_process_handle, (LPVOID) memaddr,
			       writebuf, len, &done);
      if (!ok)
	err = GetLastError ();
      FlushInstructionCache (current_process_handle, (LPCVOID) memaddr, len);
    }
  else
    {
      if (debug_memory)
	stream_printf (stdout_stream,
		       "kez: read target memory, %s bytes at %s\n",
		       pulongest (len), address_hex_text (memaddr));
      ok = ReadProcessMemory (current_process_handle, (LPCVOID) memaddr,
			      readbuf, len, &done);
      if (!ok)
	err = GetLastError ();
    }
  *xfered_len = done;
  if (ok || (err == ERROR_PARTIAL_COPY && done > 0))
    return TARGET_XFER_OK;
  return TARGET_XFER_E_IO;
}

static enum target_xfer_status
windows_xfer_libraries (kez_byte *readbuf, const kez_byte *writebuf,
			ULONGEST offset, ULONGEST len, ULONGEST *xfered_len)
{
  if (writebuf != nullptr)
    return TARGET_XFER_E_IO;
  char *doc = windows_library_list_document ();
  size_t total = strlen (doc);
  if (offset >= total)
    {
      free (doc);
      return TARGET_XFER_EOF;
    }
  size_t n = std::min<ULONGEST> (len, total - offset);
  memcpy (readbuf, doc + offset, n);
  free (doc);
  *xfered_len = n;
  return n > 0 ? TARGET_XFER_OK : TARGET_XFER_EOF;
}

/* The signal information of the current thread's last signal, as the
   host's debugging interface keeps it.  */
static enum target_xfer_status
windows_xfer_siginfo (kez_byte *readbuf, const kez_byte *writebuf,
		      ULONGEST offset, ULONGEST len, ULONGEST *xfered_len)
{
  windows_thread_entry *th
    = inferior_ptid.tid != 0
	? windows_find_thread ((DWORD) inferior_ptid.tid, 0)
	: nullptr;
  if (th == nullptr)
    return TARGET_XFER_E_IO;
  kez_byte info[512];
  DWORD size = 0;
  if (!platform_get_thread_signal_info (th->h, info, sizeof info, &size))
    {
      /* A break-in raised no signal of the host's: it stands for the
	 interrupt that the debugger sent the program.  */
      if (th->id != break_in_thread || writebuf != nullptr)
	return TARGET_XFER_E_IO;
      siginfo_t si;
      memset (&si, 0, sizeof si);
      si.si_signo = SIGINT;
      si.si_code = SI_USER;
      si.si_pid = getpid ();
      si.si_uid = getuid ();
      memcpy (info, &si, sizeof si);
      size = sizeof si;
    }
  if (offset >= size)
    return TARGET_XFER_EOF;
  ULONGEST n = std::min<ULONGEST> (len, size - offset);
  if (writebuf != nullptr)
    {
      memcpy (info + offset, writebuf, n);
      if (!platform_set_thread_signal_info (th->h, info, size))
	return TARGET_XFER_E_IO;
    }
  else
    memcpy (readbuf, info + offset, n);
  *xfered_len = n;
  return TARGET_XFER_OK;
}

static enum target_xfer_status
windows_transfer_object (struct target_vector *ops, enum target_object object,
			 const char *annex, kez_byte *readbuf,
			 const kez_byte *writebuf, ULONGEST offset,
			 ULONGEST len, ULONGEST *xfered_len)
{
  switch (object)
    {
    case TARGET_OBJECT_MEMORY:
      return windows_xfer_memory (readbuf, writebuf, offset, len, xfered_len);
    case TARGET_OBJECT_LIBRARIES:
      return windows_xfer_libraries (readbuf, writebuf, offset, len,
				     xfered_len);
    case TARGET_OBJECT_SIGINFO:
      return windows_xfer_siginfo (readbuf, writebuf, offset, len, xfered_len);
    default:
      if (ops->beneath == nullptr)
	return TARGET_XFER_E_IO;
      return ops->beneath->to_xfer_partial (ops->beneath, object, annex,
					    readbuf, writebuf, offset, len,
					    xfered_len);
    }
}

/* ------------------------------------------------------------------ */
/* Debug events.  */

static const char *
event_code_name (DWORD code)
{
  switch (code)
    {
    case EXCEPTION_DEBUG_EVENT:
      return "EXCEPTION_DEBUG_EVENT";
    case CREATE_THREAD_DEBUG_EVENT:
      return "CREATE_THREAD_DEBUG_EVENT";
    case CREATE_PROCESS_DEBUG_EVENT:
      return "CREATE_PROCESS_DEBUG_EVENT";
    case EXIT_THREAD_DEBUG_EVENT:
      return "EXIT_THREAD_DEBUG_EVENT";
    case EXIT_PROCESS_DEBUG_EVENT:
      return "EXIT_PROCESS_DEBUG_EVENT";
    case LOAD_DLL_DEBUG_EVENT:
      return "LOAD_DLL_DEBUG_EVENT";
    case UNLOAD_DLL_DEBUG_EVENT:
      return "UNLOAD_DLL_DEBUG_EVENT";
    case OUTPUT_DEBUG_STRING_EVENT:
      return "OUTPUT_DEBUG_STRING_EVENT";
    default:
      return nullptr;
    }
}

/* Whether the current event is a debug-register hit that nothing wants
   any more: the hardware breakpoint or watchpoint was deleted after
   several threads hit it at once, before the event of this one was
   handed out.  A hit of a register still in use, of a breakpoint that is
   only out for a step over it, or while hardware watchpoints exist is
   left to run control, and a single step is never void.  The thread's
   status register is cleared, so that the hit is not taken for a later
   one.  */
static int
windows_debug_register_hit_is_void (windows_thread_entry *th)
{
  if (th->step_pending)
    return 0;
  CONTEXT dr = {};
  dr.ContextFlags = CONTEXT_CONTROL | CONTEXT_DEBUG_REGISTERS;
  if (!GetThreadContext (th->h, &dr))
    return 0;
  unsigned hits = (unsigned) dr.Dr6 & 0xf;
  if (hits == 0 || (dr.Dr6 & 0x4000) != 0)
    return 0;
  for (int i = 0; i < 4; i++)
    if ((hits & (1u << i)) != 0 && (windows_dr_mirror[7] & (3u << (2 * i))))
      return 0;
  if (hardware_watchpoints_exist ()
      || breakpoint_here_p (
	target_thread_address_space (windows_event_ptid (th->id)), dr.Rip))
    return 0;
  dr.ContextFlags = CONTEXT_DEBUG_REGISTERS;
  copy_dr_mirror_to_context (&dr);
  CHECK (SetThreadContext (th->h, &dr));
  return 1;
}

/* Whether the current event is the trap of a breakpoint that is no
   longer there: several threads hit it at once, and it was deleted
   before the event of this one was handed out.  After a breakpoint
   instruction the thread goes back to its address and executes the
   program's own instruction there when it runs again; returns 1 when the
   event is void.  */
static int
windows_trap_is_void (void)
{
  const EXCEPTION_RECORD *rec = &current_event.u.Exception.ExceptionRecord;
  if (rec->ExceptionCode != EXCEPTION_BREAKPOINT
      && rec->ExceptionCode != EXCEPTION_SINGLE_STEP)
    return 0;
  windows_thread_entry *th = windows_find_thread (current_event.dwThreadId, 0);
  if (th == nullptr)
    return 0;
  if (rec->ExceptionCode == EXCEPTION_SINGLE_STEP)
    return windows_debug_register_hit_is_void (th);
  CORE_ADDR at = (CORE_ADDR) (uintptr_t) rec->ExceptionAddress;
  kez_byte insn = 0;
  SIZE_T done = 0;
  if (!ReadProcessMemory (current_process_handle, (LPCVOID) at, &insn, 1,
			  &done)
      || done != 1 || insn == 0xcc)
    return 0;
  /* Out only for a step over it: run control takes the hit as one.  */
  if (breakpoint_here_p (
	target_thread_address_space (windows_event_ptid (th->id)), at))
    return 0;
  /* A thread that ran since its context was saved has a new one.  */
  if (th->suspended == 0)
    th->reload_context = 1;
  windows_reload_context (th, context_general_part);
  if (th->context.Rip != at + 1)
    return 0;
  th->context.Rip = at;
  /* A thread asked to step that had hit the breakpoint before it ran has
     not taken its step yet: it takes it from the instruction.  */
  if (th->step_pending)
    th->context.EFlags |= 0x100;
  th->context.ContextFlags = CONTEXT_AMD64 | th->loaded_parts;
  CHECK (SetThreadContext (th->h, &th->context));
  th->context.ContextFlags = 0;
  invalidate_all_regcaches ();
  return 1;
}

/* Whether the current event is the single-step trap of a step that
   another thread's reported event overtook: the thread took its step,
   but run control gave that step up when it heard of the other thread,
   and the trap is no signal of the program.  A hit of a debug register
   is not such a trap.  */
static int
windows_step_was_overtaken (void)
{
  const EXCEPTION_RECORD *rec = &current_event.u.Exception.ExceptionRecord;
  if (rec->ExceptionCode != EXCEPTION_SINGLE_STEP)
    return 0;
  windows_thread_entry *th = windows_find_thread (current_event.dwThreadId, 0);
  if (th == nullptr || !th->step_overtaken)
    return 0;
  th->step_overtaken = 0;
  /* A thread that steps again meanwhile takes the trap as that step's:
     it ran no further, so the trap flag its new step set (when the trap
     waited to be reported) is still unused, and must not step it again
     once it runs.  */
  if (th->step_pending)
    {
      CONTEXT control = {};
      control.ContextFlags = CONTEXT_CONTROL;
      if (GetThreadContext (th->h, &control) && (control.EFlags & 0x100))
	{
	  control.EFlags &= ~0x100;
	  CHECK (SetThreadContext (th->h, &control));
	  th->reload_context = 1;
	}
      return 0;
    }
  CONTEXT dr = {};
  dr.ContextFlags = CONTEXT_DEBUG_REGISTERS;
  if (GetThreadContext (th->h, &dr) && (dr.Dr6 & 0xf) != 0)
    return 0;
  th->reload_context = 1;
  return 1;
}

/* A thread whose breakpoint trap waited while another thread's event
   was reported stood on the breakpoint instruction meanwhile, and its
   event puts it past the instruction again, as every such event has it:
   a context of it read while it waited is brought up to date.  */
static void
windows_refresh_waiting_hit (void)
{
  const EXCEPTION_RECORD *rec = &current_event.u.Exception.ExceptionRecord;
  if (current_event.dwDebugEventCode != EXCEPTION_DEBUG_EVENT
      || rec->ExceptionCode != EXCEPTION_BREAKPOINT)
    return;
  windows_thread_entry *th = windows_find_thread (current_event.dwThreadId, 0);
  CORE_ADDR at = (CORE_ADDR) (uintptr_t) rec->ExceptionAddress;
  if (th == nullptr || th->reload_context
      || (th->loaded_parts & CONTEXT_CONTROL) == 0 || th->context.Rip != at)
    return;
  CONTEXT control = {};
  control.ContextFlags = CONTEXT_CONTROL;
  if (!GetThreadContext (th->h, &control) || control.Rip != at + 1)
    return;
  th->context.Rip = at + 1;
  invalidate_all_regcaches ();
}

/* Whether the breakpoint exception REC is a break-in: no breakpoint
   instruction raised it.  */
static int
windows_break_in_p (const EXCEPTION_RECORD *rec)
{
  kez_byte insn = 0;
  SIZE_T done = 0;
  return !ReadProcessMemory (current_process_handle, rec->ExceptionAddress,
			     &insn, 1, &done)
	 || done != 1 || insn != 0xcc;
}

/* Turn the current exception event into a stop.  Returns 0 when the
   exception was passed back to the process without a report.  */
static int
handle_exception (struct target_waitstatus *ourstatus)
{
  const EXCEPTION_RECORD *rec = &current_event.u.Exception.ExceptionRecord;
  ourstatus->kind = TARGET_WAITKIND_STOPPED;
  windows_find_thread (current_event.dwThreadId, -1);
  int sig = -1;
  if (const windows_exception_signal *row
      = windows_exception_find (rec->ExceptionCode))
    {
      if (debug_exceptions)
	stream_printf (stdout_stream, "kez: Target exception %s at %s\n",
		       row->name, hex_pointer_text (rec->ExceptionAddress));
      sig = row->sig;
      if (rec->ExceptionCode == EXCEPTION_BREAKPOINT && break_in_pending
	  && windows_break_in_p (rec))
	{
	  break_in_pending = 0;
	  break_in_thread = current_event.dwThreadId;
	  sig = KEZ_SIGNAL_INT;
	}
    }
  if (sig < 0 && rec->ExceptionCode == EXCEPTION_POSIX_SIGNAL)
    {
      /* A signal of this host without an exception of its own: reported
	 as that signal, so that the signal table decides about it.  */
      sig = signal_from_host ((int) rec->ExceptionInformation[0]);
      if (debug_exceptions)
	stream_printf (stdout_stream, "kez: Target signal %s at %s\n",
		       signal_name (sig),
		       hex_pointer_text (rec->ExceptionAddress));
    }
  if (sig < 0)
    {
      if (current_event.u.Exception.dwFirstChance)
	{
	  last_exception_signal = 1;
	  windows_resume (windows_ops, minus_one_ptid, 0, 1);
	  return 0;
	}
      stream_printf (stdout_stream,
		     "kez: unknown target exception 0x%08x at %s\n",
		     (unsigned) rec->ExceptionCode,
		     hex_pointer_text (rec->ExceptionAddress));
      sig = KEZ_SIGNAL_UNKNOWN;
    }
  ourstatus->value.sig = sig;
  last_exception_signal = sig;
  return 1;
}

static struct windows_thread_entry *windows_attach_workaround (void);

/* Give up the single step of thread TH that an event overtook: the trap
   flag it left in the context of a thread that has not taken it yet is
   dropped.  The context is read again when next wanted.  Returns 1 when
   the thread had taken its step (its trap is still to come).  */
static int
windows_step_give_up (windows_thread_entry *th)
{
  int taken = 0;
  CONTEXT control = {};
  control.ContextFlags = CONTEXT_CONTROL;
  if (GetThreadContext (th->h, &control))
    {
      if (control.EFlags & 0x100)
	{
	  control.EFlags &= ~0x100;
	  (void) SetThreadContext (th->h, &control);
	}
      else
	taken = 1;
    }
  th->reload_context = 1;
  return taken;
}

/* Fetch one debug event and handle it.  Returns the thread id produced,
   0 when none; *GONE is set when nothing is being debugged any more.  */
static DWORD
get_windows_debug_event (struct target_waitstatus *ourstatus, int *gone)
{
  last_exception_signal = 0;
  *gone = 0;
  if (!WaitForDebugEvent (&current_event, 1000))
    {
      if (GetLastError () == ERROR_INVALID_HANDLE)
	*gone = 1;
      return 0;
    }
  DWORD code = current_event.dwDebugEventCode;
  ourstatus->kind = TARGET_WAITKIND_SPURIOUS;
  windows_refresh_waiting_hit ();
  /* Continued alone, before anything else looks at it: a thread held for
     a step stays held, and a step under way goes on.  */
  if (code == EXCEPTION_DEBUG_EVENT && process_create_count == 1
      && (windows_trap_is_void () || windows_step_was_overtaken ()))
    {
      CHECK (ContinueDebugEvent (current_event.dwProcessId,
				 current_event.dwThreadId, DBG_CONTINUE));
      return 0;
    }
  if (debug_events && event_code_name (code) != nullptr)
    stream_printf (
      stdout_stream, "kez: kernel event for pid=%u tid=0x%x code=%s)\n",
      (unsigned) current_event.dwProcessId,
      (unsigned) current_event.dwThreadId, event_code_name (code));
  DWORD thread_id = 0;
  windows_thread_entry *th = nullptr;
  switch (code)
    {
    case CREATE_THREAD_DEBUG_EVENT:
      if (process_create_count == 1)
	{
	  th = windows_add_thread (
	    windows_event_ptid (current_event.dwThreadId),
	    current_event.u.CreateThread.hThread,
	    (CORE_ADDR) (uintptr_t)
	      current_event.u.CreateThread.lpThreadLocalBase);
	  thread_id = current_event.dwThreadId;
	}
      else if (process_create_count == 0 && inferior_current ()->attach_flag)
	{
	  th = windows_attach_workaround ();
	  thread_id = main_thread_id;
	}
      break;

    case CREATE_PROCESS_DEBUG_EVENT:
      if (current_event.u.CreateProcessInfo.hFile != nullptr)
	CloseHandle (current_event.u.CreateProcessInfo.hFile);
      if (process_create_count++ == 0)
	{
	  current_process_handle = current_event.u.CreateProcessInfo.hProcess;
	  image_base = (CORE_ADDR) (uintptr_t)
			 current_event.u.CreateProcessInfo.lpBaseOfImage;
	  if (main_thread_id)
	    windows_delete_thread (windows_event_ptid (main_thread_id), 0, 0);
	  main_thread_id = current_event.dwThreadId;
	  th = windows_add_thread (windows_event_ptid (main_thread_id),
				   current_event.u.CreateProcessInfo.hThread,
				   (CORE_ADDR) (uintptr_t) current_event.u
				     .CreateProcessInfo.lpThreadLocalBase);
	  thread_id = main_thread_id;
	}
      break;

    case EXIT_THREAD_DEBUG_EVENT:
      if (current_event.dwThreadId != main_thread_id
	  && process_create_count == 1)
	windows_delete_thread (windows_event_ptid (current_event.dwThreadId),
			       current_event.u.ExitThread.dwExitCode,
			       current_event.u.ExitThread.dwTerminationSignal);
      break;

    case EXIT_PROCESS_DEBUG_EVENT:
      if (!startup_done)
	{
	  DWORD exit_code = current_event.u.ExitProcess.dwExitCode;
	  target_terminal_ours ();
	  target_mourn_inferior ();
	  raise_error ("During startup program exited with code 0x%x.",
		       (unsigned) exit_code);
	}
      if (process_create_count == 1)
	{
	  /* A program killed by a signal did not exit: it reports the
	     signal, not the exit code made of it.  */
	  DWORD killer = current_event.u.ExitProcess.dwTerminationSignal;
	  if (killer != 0)
	    {
	      ourstatus->kind = TARGET_WAITKIND_SIGNALLED;
	      ourstatus->value.sig = signal_from_host ((int) killer);
	    }
	  else
	    {
	      ourstatus->kind = TARGET_WAITKIND_EXITED;
	      ourstatus->value.integer
		= (int) current_event.u.ExitProcess.dwExitCode;
	    }
	  thread_id = main_thread_id;
	}
      break;

    case LOAD_DLL_DEBUG_EVENT:
      if (current_event.u.LoadDll.hFile != nullptr)
	CloseHandle (current_event.u.LoadDll.hFile);
      if (process_create_count == 1 && startup_done)
	{
	  catch_errors_call (windows_dll_load_event, nullptr, "",
			     EXC_MASK_ALL);
	  ourstatus->kind = TARGET_WAITKIND_LOADED;
	  ourstatus->value.integer = 0;
	  thread_id = main_thread_id;
	}
      break;

    case UNLOAD_DLL_DEBUG_EVENT:
      if (process_create_count == 1 && startup_done)
	{
	  catch_errors_call (windows_dll_unload_event, nullptr, "",
			     EXC_MASK_ALL);
	  ourstatus->kind = TARGET_WAITKIND_LOADED;
	  ourstatus->value.integer = 0;
	  thread_id = main_thread_id;
	}
      break;

    case EXCEPTION_DEBUG_EVENT:
      if (process_create_count == 1 && handle_exception (ourstatus))
	thread_id = current_event.dwThreadId;
      else if (process_create_count == 1)
	/* Passed back to the process and already continued.  */
	return 0;
      break;

    case OUTPUT_DEBUG_STRING_EVENT:
      if (process_create_count == 1)
	{
	  char *s = nullptr;
	  CORE_ADDR at = (CORE_ADDR) (uintptr_t)
			   current_event.u.DebugString.lpDebugStringData;
	  if (target_read_string (at, &s, 1024, nullptr) > 0 && s != nullptr
	      && *s != '\0' && strncmp (s, "cYgSiGw00f", 10) != 0)
	    emit_warning ("%s", s);
	  free (s);
	}
      break;

    default:
      if (process_create_count == 1)
	{
	  stream_printf (stdout_stream,
			 "kez: kernel event for pid=%u tid=0x%x\n",
			 (unsigned) current_event.dwProcessId,
			 (unsigned) current_event.dwThreadId);
	  stream_printf (stdout_stream,
			 "                 unknown event code %u\n",
			 (unsigned) code);
	}
      break;
    }

  if (thread_id == 0 || process_create_count != 1)
    {
      /* Threads held while one steps over a breakpoint stay held: let
	 go, they would run past the breakpoint that is out.  */
      CHECK (windows_continue_event (
	DBG_CONTINUE, resumed_alone != 0 ? (int) resumed_alone : -1, 0));
      return 0;
    }
  /* A thread whose single step another thread's reported event overtook
     keeps still: its step is taken again when it is resumed again.  An
     event that is not reported leaves the step under way alone.  An
     exception of the stepping thread itself that is not its step's trap
     (an interrupt inside a system call it steps through) gives its step
     up too: the trap flag the step left is dropped, so that it does not
     step when it runs again.  */
  bool own_exception
    = current_event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT
      && (current_event.u.Exception.ExceptionRecord.ExceptionCode
	  != EXCEPTION_SINGLE_STEP);
  for (windows_thread_entry *other = thread_head.next; other != nullptr;
       other = other->next)
    if (other->step_pending)
      {
	other->step_pending = 0;
	if (other->id == current_event.dwThreadId)
	  {
	    if (own_exception)
	      (void) windows_step_give_up (other);
	    continue;
	  }
	if (windows_step_give_up (other))
	  other->step_overtaken = 1;
      }
  if (windows_thread_entry *reported = windows_find_thread (thread_id, 0))
    reported->step_overtaken = 0;
  inferior_ptid = windows_event_ptid (thread_id);
  current_thread = th != nullptr ? th : windows_find_thread (thread_id, 1);
  return thread_id;
}

static struct windows_thread_entry *
windows_attach_workaround (void)
{
  current_process_handle
    = OpenProcess (PROCESS_ALL_ACCESS, FALSE, current_event.dwProcessId);
  if (current_process_handle == nullptr)
    raise_error ("OpenProcess call failed, GetLastError = %u",
		 (unsigned) GetLastError ());
  open_process_used = 1;
  main_thread_id = current_event.dwThreadId;
  windows_thread_entry *th = windows_add_thread (
    windows_event_ptid (main_thread_id), current_event.u.CreateThread.hThread,
    (CORE_ADDR) (uintptr_t) current_event.u.CreateThread.lpThreadLocalBase);
  current_thread = th;
  process_create_count = 1;
  return th;
}

/* Ctrl-C or Ctrl-Break while waiting for the program.  A program that
   shares the debugger's console gets the same interrupt and stops by its
   own control event; an attached one, or one with a console of its own,
   is broken into.  */
static BOOL
windows_console_ctrl_handler (DWORD event_type)
{
  if (event_type != CTRL_C_EVENT && event_type != CTRL_BREAK_EVENT)
    return FALSE;
  interrupts_since_resume++;
  struct inferior *inf = inferior_current ();
  if ((inf != nullptr && inf->attach_flag) || new_console)
    {
      /* The handler runs on the interrupt's own stack: the warning goes
	 straight to the error output.  */
      static const char warning[] = "warning: Could not interrupt program.  "
				    "Press Ctrl-c in the program console.\n";
      if (p_DebugBreakProcess (current_process_handle))
	break_in_pending = 1;
      else
	(void) !write (2, warning, sizeof warning - 1);
    }
  return TRUE;
}

/* An interrupt that came while the handler above was not installed (as
   the program was being resumed, or between two fetches of events) was
   taken by the debugger's own handler as a pending quit, and never
   reached the program: it is passed on to the program instead, which
   would otherwise run on while the debugger waits for it.  */
static void
windows_pass_on_pending_interrupt (void)
{
  if (sync_quit_force_pending || !quit_requested ())
    return;
  quit_flag_clear ();
  struct inferior *inf = inferior_current ();
  if ((inf != nullptr && inf->attach_flag) || new_console)
    windows_console_ctrl_handler (CTRL_C_EVENT);
  else if (inf != nullptr && inf->pid > 0)
    GenerateConsoleCtrlEvent (CTRL_C_EVENT, (DWORD) inf->pid);
}

/* The program is resumed for a new command: the interrupts it was sent
   before were answered by the stop reported last, and one of them still
   on its way (the second of two in quick succession, the terminal's
   while the program was held at the prompt) makes no stop; one sent from
   now on does.  A call the debugger makes goes on with the stop it was
   made at.  */
static int stop_reported_since_resume;

static void
windows_interrupts_answered (void)
{
  if (current_process_handle != nullptr && current_event.dwProcessId != 0
      && stop_reported_since_resume && !current_thread_in_infcall ())
    {
      stop_reported_since_resume = 0;
      (void) platform_debug_forget_interrupts (current_event.dwProcessId);
    }
}

/* Only a stop reported answers them: one the command failed before
   stops the program when it runs again.  */
static void
windows_stop_reported (struct bpstat *, int)
{
  stop_reported_since_resume = 1;
}

/* The console layer's SIGINT handler may stay installed between the
   waits of one command, standing for the debugger's own; at the prompt the
   debugger's own is the process's disposition again.  */
static void
windows_settle_interrupt_disposition (const char *)
{
  platform_console_ctrl_settle ();
}

static struct ptid
windows_wait_event (struct target_vector *, struct ptid,
		    struct target_waitstatus *ourstatus, int)
{
  target_terminal_ours ();
  for (;;)
    {
      int gone = 0;
      SetConsoleCtrlHandler (windows_console_ctrl_handler, TRUE);
      /* From here on an interrupt goes to the program through the
	 handler; one that came before is passed on now.  */
      windows_pass_on_pending_interrupt ();
      DWORD tid = 0;
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
	tid = get_windows_debug_event (ourstatus, &gone);
      });
      SetConsoleCtrlHandler (windows_console_ctrl_handler, FALSE);
      if (rec.reason != 0)
	exception_raise (rec);
      if (tid != 0)
	return windows_event_ptid (tid);
      if (gone)
	{
	  /* Nothing is being debugged any more: stop waiting.  */
	  ourstatus->kind = TARGET_WAITKIND_NO_RESUMED;
	  return minus_one_ptid;
	}
      /* A termination request ends the session even while the program
	 runs on without reporting anything.  */
      if (sync_quit_force_pending)
	raise_quit ();
      held_step_over_notice ();
    }
}

/* ------------------------------------------------------------------ */
/* Creating, attaching, the start-up loop.  */

/* Move the main program's symbols to where the process loaded it.  */
static void
windows_relocate_main_program (void)
{
  struct objfile *objfile = symfile_objfile_of (current_program_space);
  if (objfile == nullptr || image_base == 0)
    return;
  struct symfile_segment_data *segs = symfile_segment_data_get (objfile->obfd);
  if (segs == nullptr)
    return;
  CORE_ADDR file_base = segs->segment_bases[0] & ~(CORE_ADDR) 0xfff;
  symfile_segment_data_free (segs);
  LONGEST delta = (LONGEST) (image_base - file_base);
  if (objfile->num_sections <= 0)
    return;
  if (objfile->section_offsets[0] == delta)
    return;
  std::vector<LONGEST> offsets (objfile->num_sections, delta);
  objfile_relocate (objfile, offsets.data ());
  /* Breakpoints set before the run move with the code.  */
  reset_all_breakpoints ();
}

/* A program file read while a process runs it (the attach came first)
   moves to where the process loaded it too.  */
static void
windows_relocate_new_main_program (struct objfile *objfile)
{
  if (objfile != nullptr
      && objfile == symfile_objfile_of (current_program_space)
      && target_is_pushed (windows_ops) && inferior_current ()->pid != 0)
    windows_relocate_main_program ();
}

/* After an attach: a program file read only then (taken from the
   process itself) moves to where the process loaded it too.  */
static void
windows_post_attach (struct target_vector *, int)
{
  windows_relocate_main_program ();
}

static void
windows_startup_loop (int pid, int attaching)
{
  last_exception_signal = 0;
  break_in_pending = 0;
  open_process_used = 0;
  dr_in_use = 0;
  dr_dirty = 0;
  memset (windows_dr_mirror, 0, sizeof windows_dr_mirror);
  memset (&current_event, 0, sizeof current_event);
  main_thread_id = 0;
  image_base = 0;
  resumed_alone = 0;

  if (!target_is_pushed (windows_ops))
    target_push (windows_ops);
  shlib_breakpoints_mark_disabled ();
  windows_dll_list_reset ();

  struct inferior *inf = inferior_current ();
  inferior_mark_appeared (inf, pid);
  inf->attach_flag = attaching;
  inferior_ptid = thread_id_from_pid (pid);
  inferior_terminal_init ();
  target_terminal_inferior ();

  startup_done = 0;
  for (;;)
    {
      struct target_waitstatus ws;
      struct ptid ptid = target_wait (minus_one_ptid, &ws, 0);
      if (ws.kind == TARGET_WAITKIND_NO_RESUMED)
	raise_error ("During startup program exited.");
      if (ws.kind == TARGET_WAITKIND_STOPPED
	  && ws.value.sig == KEZ_SIGNAL_TRAP)
	break;
      int sig = ws.kind == TARGET_WAITKIND_STOPPED ? ws.value.sig : 0;
      target_resume (ptid, 0, sig);
    }
  set_executing (minus_one_ptid, 0);
  windows_enum_loaded_dlls ();
  windows_relocate_main_program ();
  startup_done = 1;
}

/* This target follows one process: the events of a second one would
   wait behind the unfinished stop of the first for ever.  */
static void
windows_require_no_process (void)
{
  if (inferiors_any_live ())
    raise_error ("The native target debugs one process at a time; kill or "
		 "detach the other inferior's process first.");
}

static void
windows_start_inferior (struct target_vector *, const char *exec_file,
			const char *allargs, char **in_env, int)
{
  if (exec_file == nullptr || *exec_file == '\0')
    raise_error ("No executable specified, use `target exec'.");
  windows_require_no_process ();

  STARTUPINFOA si;
  memset (&si, 0, sizeof si);
  si.cb = sizeof si;
  DWORD flags = DEBUG_ONLY_THIS_PROCESS;
  if (new_group)
    flags |= CREATE_NEW_PROCESS_GROUP;
  if (new_console)
    flags |= CREATE_NEW_CONSOLE;

  std::string cmdline = std::string ("\"") + exec_file + "\" "
			+ (allargs != nullptr ? allargs : "");

  HANDLE tty = INVALID_HANDLE_VALUE;
  struct inferior *inf = inferior_current ();
  if (inf->terminal != nullptr && *inf->terminal != '\0')
    {
      SECURITY_ATTRIBUTES sa;
      sa.nLength = sizeof sa;
      sa.lpSecurityDescriptor = nullptr;
      sa.bInheritHandle = TRUE;
      tty = CreateFileA (inf->terminal, GENERIC_READ | GENERIC_WRITE, 0, &sa,
			 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (tty == INVALID_HANDLE_VALUE)
	emit_warning ("Warning: Failed to open TTY %s, error %#x.",
		      inf->terminal, (unsigned) GetLastError ());
      else
	{
	  si.hStdInput = tty;
	  si.hStdOutput = tty;
	  si.hStdError = tty;
	  si.dwFlags |= STARTF_USESTDHANDLES;
	}
    }

  /* The environment block: the strings sorted without regard to case,
     each with its NUL, and one more NUL.  */
  std::vector<std::string> env;
  if (in_env != nullptr)
    for (char **e = in_env; *e != nullptr && **e != '\0'; e++)
      env.push_back (*e);
  std::sort (env.begin (), env.end (),
	     [] (const std::string &a, const std::string &b) {
	       return strcasecmp (a.c_str (), b.c_str ()) < 0;
	     });
  std::string block;
  for (const std::string &e : env)
    {
      block += e;
      block += '\0';
    }
  block += '\0';

  windows_init_thread_list ();
  PROCESS_INFORMATION pi;
  std::vector<char> line (cmdline.begin (), cmdline.end ());
  line.push_back ('\0');
  BOOL ok = CreateProcessA (
    nullptr, line.data (), nullptr, nullptr, TRUE, flags,
    in_env != nullptr ? (LPVOID) block.data () : nullptr, nullptr, &si, &pi);
  DWORD err = GetLastError ();
  if (tty != INVALID_HANDLE_VALUE)
    CloseHandle (tty);
  if (!ok)
    raise_error ("Error creating process %s, (error %u).", exec_file,
		 (unsigned) err);
  CloseHandle (pi.hThread);
  CloseHandle (pi.hProcess);
  process_create_count = 0;
  windows_startup_loop ((int) pi.dwProcessId, 0);
}

static void
windows_attach_process (struct target_vector *, const char *args, int from_tty)
{
  int pid = attach_pid_parse (args);
  windows_require_no_process ();

  HANDLE token;
  bool privileged = false;
  if (p_OpenProcessToken (GetCurrentProcess (),
			  TOKEN_QUERY | TOKEN_ADJUST_PRIVILEGES, &token))
    {
      TOKEN_PRIVILEGES tp;
      if (p_LookupPrivilegeValueA (nullptr, SE_DEBUG_NAME,
				   &tp.Privileges[0].Luid))
	{
	  tp.PrivilegeCount = 1;
	  tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
	  privileged = p_AdjustTokenPrivileges (token, FALSE, &tp, sizeof tp,
						nullptr, nullptr);
	}
      CloseHandle (token);
    }
  if (!privileged)
    {
      stream_printf (stdout_stream,
		     "Warning: Failed to get SE_DEBUG_NAME privilege\n");
      stream_printf (stdout_stream,
		     "This can cause attach to fail on Windows NT/2K/XP\n");
    }

  windows_init_thread_list ();
  BOOL ok = DebugActiveProcess ((DWORD) pid);
  process_create_count = 0;
  if (!ok)
    raise_error ("Can't attach to process.");
  p_DebugSetProcessKillOnExit (FALSE);

  if (from_tty)
    {
      const char *exec_file = exec_file_name_required (0);
      if (exec_file != nullptr)
	stream_printf (stdout_stream, "Attaching to program `%s', %s\n",
		       exec_file, target_pid_to_str (pid));
      else
	stream_printf (stdout_stream, "Attaching to %s\n",
		       target_pid_to_str (pid));
      stream_flush (stdout_stream);
    }
  windows_startup_loop (pid, 1);
  target_terminal_ours ();
}

static void
windows_program_signals (struct target_vector *, int count,
			 unsigned char *table)
{
  for (int i = 0; i < KEZ_SIGNAL_COUNT; i++)
    program_signals[i] = i < count && table[i];
}

static void
windows_detach_process (struct target_vector *ops, const char *, int from_tty)
{
  /* The signal the program stopped with reaches it as it is let go, as a
     continue would deliver it, when the program may have it.  */
  int sig = KEZ_SIGNAL_0;
  if (last_exception_signal > 0 && last_exception_signal < KEZ_SIGNAL_COUNT
      && program_signals[last_exception_signal])
    sig = last_exception_signal;
  windows_resume (ops, minus_one_ptid, 0, sig);
  DWORD pid = current_event.dwProcessId;
  if (!p_DebugActiveProcessStop (pid))
    raise_error ("Can't detach process %u (error %u)", (unsigned) pid,
		 (unsigned) GetLastError ());
  p_DebugSetProcessKillOnExit (FALSE);
  if (from_tty)
    {
      const char *exec_file = exec_file_name_required (0);
      stream_printf (stdout_stream, "Detaching from program: %s, Pid %u\n",
		     exec_file != nullptr ? exec_file : "", (unsigned) pid);
      stream_flush (stdout_stream);
    }
  i386_dr_forget_current ();
  inferior_ptid = null_ptid;
  inferior_detach ((int) pid);
  windows_init_thread_list ();
  inf_child_maybe_unpush_target (ops);
}

static void
windows_mourn_process (struct target_vector *ops)
{
  break_in_pending = 0;
  (void) windows_continue_event (DBG_CONTINUE, -1, 0);
  i386_dr_forget_current ();
  if (open_process_used)
    {
      CHECK (CloseHandle (current_process_handle));
      open_process_used = 0;
    }
  /* The threads of the process that ended are each reported gone, the
     last one too, before the list is emptied.  */
  threads_of_process_delete (inferior_ptid.pid);
  windows_init_thread_list ();
  windows_dll_list_reset ();
  inf_child_mourn_inferior (ops);
}

static void
windows_kill_process (struct target_vector *)
{
  CHECK (TerminateProcess (current_process_handle, 0));
  for (;;)
    {
      if (!windows_continue_event (DBG_CONTINUE, -1, 1))
	break;
      if (!WaitForDebugEvent (&current_event, INFINITE))
	break;
      if (current_event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT)
	break;
    }
  target_mourn_inferior ();
}

static void
windows_interrupt (struct target_vector *, struct ptid)
{
  if (debug_events)
    stream_printf (stdout_stream,
		   "kez: GenerateConsoleCtrlEvent (CTRLC_EVENT, 0)\n");
  CHECK (GenerateConsoleCtrlEvent (CTRL_C_EVENT, current_event.dwProcessId));
  invalidate_all_regcaches ();
}

/* The close of the native child beneath: it forgets that "target
   native" opened the target, so that the next process's exit unpushes
   it again.  */
static void (*inf_child_close_method) (struct target_vector *);

static void
windows_close (struct target_vector *ops)
{
  if (debug_events)
    stream_printf (stdout_stream, "kez: windows_close, inferior_ptid=%d\n",
		   inferior_ptid.pid);
  inf_child_close_method (ops);
}

static int
windows_thread_alive (struct target_vector *, struct ptid ptid)
{
  kez_assert (ptid.tid != 0);
  windows_thread_entry *th = windows_find_thread ((DWORD) ptid.tid, 0);
  if (th == nullptr)
    return 0;
  return WaitForSingleObject (th->h, 0) != WAIT_OBJECT_0;
}

static char *
windows_ptid_text (struct target_vector *ops, struct ptid ptid)
{
  static char buf[80];
  if (ptid.tid != 0)
    {
      snprintf (buf, sizeof buf, "Thread %d.0x%lx", ptid.pid,
		(unsigned long) ptid.tid);
      return buf;
    }
  return ops->beneath->to_pid_to_str (ops->beneath, ptid);
}

static int
windows_tib_address (struct target_vector *, struct ptid ptid, CORE_ADDR *addr)
{
  windows_thread_entry *th = windows_find_thread ((DWORD) ptid.tid, 0);
  if (th == nullptr)
    return 0;
  if (addr != nullptr)
    *addr = th->thread_local_base;
  return 1;
}

/* Threads are known by their system thread ids: the one an Ada task's
   record keeps as its light-weight process, when it keeps one, else its
   thread.  */
static struct ptid
windows_ada_task_ptid (struct target_vector *, long lwp, long thread)
{
  return thread_id_make (inferior_ptid.pid, 0,
			 (int) (lwp != 0 ? lwp : thread));
}

static void
windows_describe_files (struct target_vector *)
{
  stream_printf_paged (stdout_stream, "\tUsing the running image of %s %s.\n",
		       inferior_current ()->attach_flag ? "attached" : "child",
		       target_ptid_to_string (inferior_ptid));
}

static char *
windows_exec_file_of (struct target_vector *, int)
{
  static char path[MAX_PATH + 1];
  DWORD needed = 0;
  HMODULE first;
  if (!p_EnumProcessModules (current_process_handle, &first, sizeof first,
			     &needed)
      || needed == 0)
    {
      path[0] = '\0';
      return path;
    }
  if (!p_GetModuleFileNameExA (current_process_handle, first, path, MAX_PATH))
    raise_error ("Error getting executable filename: %u.",
		 (unsigned) GetLastError ());
  return path;
}

/* ------------------------------------------------------------------ */
/* Commands.  */

static void
windows_show_selector (HANDLE thread, int sel)
{
  LDT_ENTRY info;
  if (!GetThreadSelectorEntry (thread, (DWORD) sel, &info))
    {
      if (GetLastError () == ERROR_NOT_SUPPORTED)
	stream_printf_paged (stdout_stream, "Function not supported\n");
      else
	stream_printf_paged (stdout_stream, "Invalid selector 0x%x.\n", sel);
      return;
    }
  stream_printf_paged (stdout_stream, "0x%03x: ", sel);
  if (!info.HighWord.Bits.Pres)
    {
      stream_printf_paged (stdout_stream, "Segment not present\n");
      return;
    }
  unsigned base = (info.HighWord.Bits.BaseHi << 24)
		  + (info.HighWord.Bits.BaseMid << 16) + info.BaseLow;
  unsigned limit = (info.HighWord.Bits.LimitHi << 16) + info.LimitLow;
  if (info.HighWord.Bits.Granularity)
    limit = (limit << 12) | 0xfff;
  stream_printf_paged (stdout_stream, "base=0x%08x limit=0x%08x", base, limit);
  stream_printf_paged (
    stdout_stream, info.HighWord.Bits.Default_Big ? " 32-bit " : " 16-bit ");
  static const char *const types[] = {
    "Data (Read-Only, Exp-up", "Data (Read/Write, Exp-up",
    "Unused segment (",	       "Data (Read/Write, Exp-down",
    "Code (Exec-Only, N.Conf", "Code (Exec/Read, N.Conf",
    "Code (Exec-Only, Conf",   "Code (Exec/Read, Conf",
  };
  stream_printf_paged (stdout_stream, "%s",
		       types[(info.HighWord.Bits.Type >> 1) & 7]);
  if (!(info.HighWord.Bits.Type & 1))
    stream_printf_paged (stdout_stream, ", N.Acc");
  stream_printf_paged (stdout_stream, ")\n");
  if (!(info.HighWord.Bits.Type & 0x10))
    stream_printf_paged (stdout_stream, "System selector ");
  stream_printf_paged (stdout_stream, "Priviledge level = %d. ",
		       (int) info.HighWord.Bits.Dpl);
  stream_printf_paged (stdout_stream, info.HighWord.Bits.Granularity
					? "Page granular.\n"
					: "Byte granular.\n");
}

static void
windows_selector_command (char *args, int)
{
  if (current_thread == nullptr)
    {
      stream_printf (stdout_stream, "Impossible to display selectors now.\n");
      return;
    }
  if (args == nullptr)
    {
      static const struct
      {
	const char *name;
	WORD CONTEXT::*field;
      } segs[] = {
	{ "cs", &CONTEXT::SegCs }, { "ds", &CONTEXT::SegDs },
	{ "es", &CONTEXT::SegEs }, { "ss", &CONTEXT::SegSs },
	{ "fs", &CONTEXT::SegFs }, { "gs", &CONTEXT::SegGs },
      };
      for (const auto &s : segs)
	{
	  stream_printf_paged (stdout_stream, "Selector $%s\n", s.name);
	  windows_show_selector (current_thread->h,
				 current_thread->context.*s.field);
	}
    }
  else
    {
      long sel = eval_string_to_long (args);
      stream_printf_paged (stdout_stream, "Selector \"%s\"\n", args);
      windows_show_selector (current_thread->h, (int) sel);
    }
}

static void
dll_symbols_load_command (char *args, int from_tty)
{
  command_no_repeat ();
  if (args == nullptr)
    raise_error ("dll-symbols requires a file name");
  std::string name = args;
  size_t n = name.size ();
  if (n > 4 && strcasecmp (name.c_str () + n - 4, ".dll") != 0)
    name += ".dll";
  /* Load quietly: whatever the load prints, errors included, goes to
     scratch streams.  */
  stream_flush (stdout_stream);
  stream_flush (stderr_stream);
  struct ui_file *saved_out = stdout_stream;
  struct ui_file *saved_err = stderr_stream;
  stdout_stream = membuf_stream_new ();
  stderr_stream = membuf_stream_new ();
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    struct exception_record inner;
    catch_exceptions_run (&inner, EXC_MASK_ERROR, [&] () {
      symbol_file_add_by_name (name.c_str (),
			       from_tty ? SYMFILE_ADD_VERBOSE : 0, nullptr,
			       OBJF_SHARED_LIBRARY | OBJF_USER_ADDED);
    });
    if (inner.reason != 0)
      exception_report (stderr_stream, inner);
  });
  stream_delete (stdout_stream);
  stream_delete (stderr_stream);
  stdout_stream = saved_out;
  stderr_stream = saved_err;
  if (rec.reason != 0)
    exception_raise (rec);
}

static void
windows_late_ui (const char *)
{
  install_info_alias ("dll", "sharedlibrary", 0);
}

static void
windows_obsolete_init_file_check (void)
{
  const char *home = getenv ("HOME");
  if (home == nullptr)
    return;
  std::string path = home;
  if (path.empty () || (path.back () != '/' && path.back () != '\\'))
    path += "/";
  path += "kez.ini";
  if (access (path.c_str (), 0) == 0)
    emit_warning ("obsolete '%s' found. Rename to '%s'.", path.c_str (),
		  (path.substr (0, path.size () - 7) + ".kezinit").c_str ());
}

/* The 64-bit set-up: debug registers watch up to 8 bytes.  */
void
_initialize_amd64_windows_nat (void)
{
  i386_set_debug_register_length (8);
}

void
_initialize_check_for_obsolete_init_file (void)
{
  if (!skip_init_files)
    windows_obsolete_init_file_check ();
}

void
_initialize_windows_nat (void)
{
  struct target_vector *t = inf_child_target ();
  inf_child_close_method = t->to_close;
  t->to_close = windows_close;
  t->to_attach = windows_attach_process;
  t->to_attach_without_wait = 1;
  t->to_detach = windows_detach_process;
  t->to_resume = windows_resume;
  t->to_program_signals = windows_program_signals;
  t->to_wait = windows_wait_event;
  t->to_fetch_registers = windows_fetch_registers;
  t->to_store_registers = windows_store_registers;
  t->to_xfer_partial = windows_transfer_object;
  t->to_files_info = windows_describe_files;
  t->to_kill = windows_kill_process;
  t->to_create_inferior = windows_start_inferior;
  t->to_mourn_inferior = windows_mourn_process;
  t->to_thread_alive = windows_thread_alive;
  t->to_pid_to_str = windows_ptid_text;
  t->to_stop = windows_interrupt;
  t->to_pid_to_exec_file = windows_exec_file_of;
  t->to_post_attach = windows_post_attach;
  t->to_ada_task_ptid = windows_ada_task_ptid;
  t->to_get_tib_address = windows_tib_address;
  i386_dr_fill_target_slots (t);
  windows_ops = t;
  observer_attach_new_objfile (windows_relocate_new_main_program);
  observer_attach_about_to_proceed (windows_interrupts_answered);
  observer_attach_normal_stop (windows_stop_reported);
  observer_attach_before_prompt (windows_settle_interrupt_disposition);
  for (int i = 0; i < KEZ_SIGNAL_COUNT; i++)
    program_signals[i] = i != KEZ_SIGNAL_TRAP && i != KEZ_SIGNAL_INT;

  i386_dr_low.set_control = windows_set_dr7;
  i386_dr_low.set_addr = cygwin_set_dr;
  i386_dr_low.get_addr = windows_get_dr;
  i386_dr_low.get_status = windows_get_dr6;
  i386_dr_low.get_control = windows_get_dr7;

  target_register (t);

  struct cmd_list_element *c
    = install_top_cmd ("dll-symbols", COMMAND_FILES, dll_symbols_load_command,
		       "Load dll library symbols from FILE.");
  cmd_set_completer (c, file_name_completer);
  deprecate_cmd (c, "sharedlibrary");
  c = install_top_cmd ("add-shared-symbol-files", COMMAND_FILES,
		       dll_symbols_load_command,
		       "Load dll library symbols from FILE.");
  cmd_set_completer (c, file_name_completer);
  deprecate_cmd (c, "sharedlibrary");
  c = install_top_cmd ("assf", COMMAND_FILES, dll_symbols_load_command,
		       "Load dll library symbols from FILE.");
  cmd_set_completer (c, file_name_completer);
  deprecate_cmd (c, "sharedlibrary");

  static const struct
  {
    const char *name;
    int *var;
    const char *set_doc;
    const char *show_doc;
  } settings[] = {
    { "new-console", &new_console,
      "Set creation of new console when creating child process.",
      "Show creation of new console when creating child process." },
    { "new-group", &new_group,
      "Set creation of new group when creating child process.",
      "Show creation of new group when creating child process." },
    { "debugexec", &debug_exec,
      "Set whether to display execution in child process.",
      "Show whether to display execution in child process." },
    { "debugevents", &debug_events,
      "Set whether to display kernel events in child process.",
      "Show whether to display kernel events in child process." },
    { "debugmemory", &debug_memory,
      "Set whether to display memory accesses in child process.",
      "Show whether to display memory accesses in child process." },
    { "debugexceptions", &debug_exceptions,
      "Set whether to display kernel exceptions in child process.",
      "Show whether to display kernel exceptions in child process." },
  };
  for (const auto &s : settings)
    install_setshow_boolean_cmd (s.name, COMMAND_SUPPORT, s.var, s.set_doc,
				 s.show_doc, nullptr, nullptr, nullptr,
				 &set_commands, &show_commands);

  windows_init_w32_commands ();
  install_cmd ("selector", COMMAND_STATUS, windows_selector_command,
	       "Display selectors infos.", &info_w32_commands);

  late_ui_hook = windows_late_ui;
  windows_bind_optional_entry_points ();
}
