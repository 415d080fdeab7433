/* Full process record and replay: the program runs one instruction at a
   time while the architecture's process-record function logs the old
   value of everything the next instruction changes; replay swaps the
   logged values with the current ones to move backwards and forwards
   over the log.  "record-full" works on a live process, "record-core" on
   a core file whose log was saved by "record save".  */

#include "defs.h"
#include "pager.h"
#include "init.h"
#include "record.h"
#include "record-full.h"
#include "breakpoint-table.h"
#include "corefile.h"
#include "exec.h"
#include "frame.h"
#include "gcore.h"
#include "inferior-list.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "observers.h"
#include "regcache.h"
#include "target.h"
#include "top-access.h"
#include "ui-file.h"
#include "user-regs.h"
#include "utils.h"
#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"
#include "common/signals.h"
#include "common/thread-identity.h"
#include "common/wait-status-text.h"

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// Save writes this as the first four bytes of the log, high byte first, so they read 20 09 10 16.
// Restore raises an error when the value it reads there differs.
#define RECORD_FULL_FILE_MAGIC 0x20091016

// These values double as the type byte of the saved log, so renumbering them makes existing files
// unreadable.
enum record_full_type
{
  record_full_end = 0,
  record_full_reg = 1,
  record_full_mem = 2,
};

// One link of the doubly linked log. An instruction is a run of register and memory entries closed
// by one end entry. A register or memory entry holds the value the program does not have at the
// moment: the older one while the position is at or after it, the newer one once replay has moved
// back over it.
struct record_full_entry
{
  struct record_full_entry *prev;
  struct record_full_entry *next;
  enum record_full_type type;
  union
  {
    struct
    {
      unsigned short num;
      // Size in bytes, and also the selector of val: up to 16 bytes sit in buf, a longer value in
      // a heap block at ptr. Changing it after allocation would make entry_value and free_entry
      // pick the wrong member.
      unsigned short len;
      union
      {
	kez_byte *ptr;
	kez_byte buf[16];
      } val;
    } reg;
    struct
    {
      CORE_ADDR addr;
      unsigned int len;
      // Set once replay fails to read or write this range. It is not cleared again, so later
      // passes in either direction leave that memory alone.
      int mem_entry_not_accessible;
      union
      {
	kez_byte *ptr;
	kez_byte buf[8];
      } val;
    } mem;
    struct
    {
      // The signal the program was resumed with after this instruction. It starts at 0 and is
      // filled in when the next instruction is recorded, because the signal is not known earlier.
      // Replay stops at an end entry where it is not KEZ_SIGNAL_0.
      int sigval;
      // Recorded instructions count from 1. The list head record_full_first keeps 0, which is how
      // "goto 0" and the bookmark "0" name the start of the log.
      ULONGEST insn_num;
    } end;
  } u;
};

/* The contents of a register or memory entry.  */
static kez_byte *
entry_value (struct record_full_entry *rec)
{
  // The size test must match the one in the allocators and in free_entry: a 16-byte register is
  // inline, a 17-byte one is on the heap. End entries have no value and must not be passed here,
  // since they would be read as memory entries.
  if (rec->type == record_full_reg)
    return rec->u.reg.len > sizeof rec->u.reg.val.buf ? rec->u.reg.val.ptr
						      : rec->u.reg.val.buf;
  return rec->u.mem.len > sizeof rec->u.mem.val.buf ? rec->u.mem.val.ptr
						    : rec->u.mem.val.buf;
}

// The block is zeroed, so both links start null. The value is left for the caller to fill through
// entry_value.
static struct record_full_entry *
alloc_reg_entry (int regnum, int len)
{
  struct record_full_entry *rec
    = (struct record_full_entry *) mem_zalloc_checked (sizeof *rec);
  rec->type = record_full_reg;
  rec->u.reg.num = (unsigned short) regnum;
  rec->u.reg.len = (unsigned short) len;
  if ((size_t) len > sizeof rec->u.reg.val.buf)
    rec->u.reg.val.ptr = (kez_byte *) mem_zalloc_checked (len);
  return rec;
}

// Memory entries have a smaller inline buffer than registers: 8 bytes fit in the entry, 9 need a
// heap block.
static struct record_full_entry *
alloc_mem_entry (CORE_ADDR addr, unsigned int len)
{
  struct record_full_entry *rec
    = (struct record_full_entry *) mem_zalloc_checked (sizeof *rec);
  rec->type = record_full_mem;
  rec->u.mem.addr = addr;
  rec->u.mem.len = len;
  if (len > sizeof rec->u.mem.val.buf)
    rec->u.mem.val.ptr = (kez_byte *) mem_zalloc_checked (len);
  return rec;
}

static struct record_full_entry *
alloc_end_entry (void)
{
  struct record_full_entry *rec
    = (struct record_full_entry *) mem_zalloc_checked (sizeof *rec);
  rec->type = record_full_end;
  return rec;
}

/* Free REC; the type it had.  */
static enum record_full_type
free_entry (struct record_full_entry *rec)
{
  // Read the type before the entry is freed; list_release_first and list_release_following use the
  // result to notice the end of an instruction.
  enum record_full_type type = rec->type;
  if (type == record_full_reg && rec->u.reg.len > sizeof rec->u.reg.val.buf)
    mem_free (rec->u.reg.val.ptr);
  else if (type == record_full_mem
	   && rec->u.mem.len > sizeof rec->u.mem.val.buf)
    mem_free (rec->u.mem.val.ptr);
  mem_free (rec);
  return type;
}

/* The log.  */
static struct record_full_entry record_full_first;
// The current position in the log. Between operations it normally rests on an end entry, or on the
// list head, and the program's state is the one just after that instruction. With no entry after
// it the log is at its live end; with entries after it the program is replaying.
static struct record_full_entry *record_full_list = &record_full_first;
// Entries of an instruction are gathered on this separate list and joined to the log by
// link_arch_list once complete, so a failure halfway leaves no partial instruction in the log.
static struct record_full_entry *record_full_arch_list_head;
static struct record_full_entry *record_full_arch_list_tail;
// How many instructions the log holds now. It differs from record_full_insn_count once old ones
// have been dropped: with a limit of 200000, after 200001 instructions this is 200000, the count
// is 200001 and the lowest number left is 2.
static unsigned int record_full_insn_num;
// The number given to the latest instruction. Dropping the oldest instruction leaves it alone;
// cutting off the newest ones lowers it, so numbering continues without a gap.
static ULONGEST record_full_insn_count;

// The step argument of the last resume, kept for record_full_wait_1, which does the actual
// replaying and has to know whether to stop after one instruction.
static int record_full_resume_step;
static int record_full_resumed;
// The direction captured at the last resume, nonzero for reverse. Wait and its cleanup use this
// copy, so they stay consistent with the resume they belong to.
static int record_full_execution_dir;
static int record_full_get_sig;
// Set when a replay swap changes memory under an inserted hardware watchpoint, cleared when a
// replay wait starts. It serves as the stop reason while replaying.
static int record_full_hw_watchpoint;
// While nonzero, register and memory writes go through without being logged or confirmed, and
// record-core accepts writes it would otherwise refuse. Replay itself depends on this, as its
// swaps are ordinary target writes.
static int record_full_operation_disable;

/* Settings.  */
static int record_full_stop_at_limit = 1;
// Zero means no limit, so code that compares the log size with this tests for zero first.
static unsigned int record_full_insn_max_num = 200000;
int record_full_memory_query = 0;

/* The breakpoints the core asked for, and whether each is inserted in
   the target beneath.  */
struct record_full_breakpoint
{
  struct address_space *address_space;
  CORE_ADDR addr;
  // Zero for a breakpoint inserted during replay, which exists in this table alone. Removal must
  // then not ask the target beneath to take it out.
  int in_target_beneath;
};
static std::vector<record_full_breakpoint> record_full_breakpoints;

/* The record-core state.  */
static std::vector<kez_byte> record_full_core_regbuf;
// Section table of the core file, from build_section_table. record_full_close frees it through the
// start pointer; the end pointer is one past the last section.
static struct target_section *record_full_core_start;
static struct target_section *record_full_core_end;
// A private, modifiable copy of one core file section. Replay over a core file writes here, and
// later reads of that section come from here instead of the file.
struct record_full_core_buf
{
  struct target_section *section;
  std::vector<kez_byte> contents;
};
static std::vector<record_full_core_buf> record_full_core_bufs;

static struct target_vector record_full_ops;
static struct target_vector record_full_core_ops;

#define DEBUG(...)                                                            \
  do                                                                          \
    {                                                                         \
      if (record_debug)                                                       \
	stream_printf (stdlog_stream, __VA_ARGS__);                           \
    }                                                                         \
  while (0)
#define DEBUG2(...)                                                           \
  do                                                                          \
    {                                                                         \
      if (record_debug > 1)                                                   \
	stream_printf (stdlog_stream, __VA_ARGS__);                           \
    }                                                                         \
  while (0)

// True when entries lie ahead of the position or the last resume went in reverse. The second test
// matters at the live end of the log, where a reverse resume must walk the log and not run the
// program.
static int
replaying (void)
{
  return record_full_list->next != nullptr || record_full_execution_dir;
}

// Like replaying, but with the direction in force now instead of the one saved at the last resume.
// The user may have changed direction since then, and writes made at the prompt must follow the
// present setting.
static int
record_full_is_replaying_now (void)
{
  return record_full_list->next != nullptr || execution_direction_get ();
}

int
record_full_is_used (void)
{
  struct target_vector *t = record_find_target ();
  return t == &record_full_ops || t == &record_full_core_ops;
}

// The argument is the old flag value itself carried in a pointer, so there is nothing to free.
static void
restore_operation_disable (void *arg)
{
  record_full_operation_disable = (int) (intptr_t) arg;
}

// Saves the old value rather than restoring zero, so nested uses work: an inner cleanup leaves the
// flag at 1 while the outer one is pending. The caller must run the returned cleanup.
struct cleanup *
record_full_operation_disable_set (void)
{
  struct cleanup *old
    = cleanup_push (restore_operation_disable,
		    (void *) (intptr_t) record_full_operation_disable);
  record_full_operation_disable = 1;
  return old;
}

/* The arch list: the entries of the instruction being logged.  */

static void
arch_list_add (struct record_full_entry *rec)
{
  // The first entry keeps a null prev here; link_arch_list points it at the log position later.
  if (record_full_arch_list_tail != nullptr)
    {
      record_full_arch_list_tail->next = rec;
      rec->prev = record_full_arch_list_tail;
      record_full_arch_list_tail = rec;
    }
  else
    {
      record_full_arch_list_head = rec;
      record_full_arch_list_tail = rec;
    }
}

// Safe to call on an empty list. It must not run after the entries have been joined to the log
// unless head and tail were reset, as link_arch_list does, or it would free live log entries.
static void
arch_list_free (void)
{
  struct record_full_entry *rec = record_full_arch_list_head;
  while (rec != nullptr)
    {
      struct record_full_entry *next = rec->next;
      free_entry (rec);
      rec = next;
    }
  record_full_arch_list_head = nullptr;
  record_full_arch_list_tail = nullptr;
}

static void
arch_list_free_cleanup (void *)
{
  arch_list_free ();
}

// Must be called before the register changes, since it stores the value the register has now. The
// raw value is read straight into the entry's own buffer.
int
record_full_log_register (struct regcache *regcache, int regnum)
{
  DEBUG2 ("Process record: add register num = %d to record list.\n", regnum);
  struct record_full_entry *rec = alloc_reg_entry (
    regnum, register_size (regcache_arch_of (regcache), regnum));
  regcache_raw_read (regcache, regnum, entry_value (rec));
  arch_list_add (rec);
  return 0;
}

int
record_full_log_memory (CORE_ADDR addr, int len)
{
  DEBUG2 ("Process record: add mem addr = %s len = %d to record list.\n",
	  format_target_address (target_kezarch (), addr), len);
  // Address 0 counts as logged without getting an entry, so replay leaves that memory as it is.
  if (addr == 0)
    return 0;
  struct record_full_entry *rec = alloc_mem_entry (addr, len);
  if (record_read_memory (target_kezarch (), addr, entry_value (rec), len))
    {
      // The entry is not on the arch list yet, so it has to be freed here. Entries added earlier
      // for the same instruction stay there for the caller to free.
      free_entry (rec);
      return -1;
    }
  arch_list_add (rec);
  return 0;
}

// Closes the instruction on the arch list, so it must come after its register and memory entries.
// The counter is raised first, which gives the first instruction number 1.
int
record_full_log_end (void)
{
  DEBUG2 ("Process record: add end to arch list.\n");
  struct record_full_entry *rec = alloc_end_entry ();
  rec->u.end.sigval = 0;
  rec->u.end.insn_num = ++record_full_insn_count;
  arch_list_add (rec);
  return 0;
}

/* Drop the oldest instruction of the log.  */
static void
list_release_first (void)
{
  for (;;)
    {
      // Entries are cut from the front until an end entry has been freed, which removes exactly
      // one instruction. record_full_insn_num is left alone: link_arch_list replaces one
      // instruction with another, while set_record_full_insn_max_num lowers the count itself.
      struct record_full_entry *tmp = record_full_first.next;
      if (tmp == nullptr)
	{
	  // Running out of entries before an end entry is acceptable only if the log was counted as
	  // one instruction; otherwise count and list disagree.
	  if (record_full_insn_num != 1)
	    raise_internal_error (__FILE__, __LINE__, "%s",
				  "record_full_first.next != NULL");
	  return;
	}
      record_full_first.next = tmp->next;
      if (tmp->next != nullptr)
	tmp->next->prev = &record_full_first;
      // The position must not point at freed memory, so it falls back to the list head.
      if (record_full_list == tmp)
	record_full_list = &record_full_first;
      if (free_entry (tmp) == record_full_end)
	return;
    }
}

/* Free everything after REC.  */
static void
list_release_following (struct record_full_entry *rec)
{
  // The position is not adjusted, so callers pass the position itself or reset it afterwards, as
  // list_release_all does.
  struct record_full_entry *tmp = rec->next;
  rec->next = nullptr;
  while (tmp != nullptr)
    {
      struct record_full_entry *next = tmp->next;
      if (free_entry (tmp) == record_full_end)
	{
	  // Both counters drop for each instruction removed. With 8 logged and the position at number
	  // 5, three end entries go, both become 5 and the next instruction recorded is number 6.
	  record_full_insn_num--;
	  record_full_insn_count--;
	}
      tmp = next;
    }
}

// The head is a static object and stays; whatever follows it is freed. The counters are then set
// outright, since they need not reach zero by counting down once old instructions have been
// dropped.
static void
list_release_all (void)
{
  list_release_following (&record_full_first);
  record_full_insn_num = 0;
  record_full_insn_count = 0;
  record_full_list = &record_full_first;
}

// SET_TERMINAL asks for the terminal to be taken from the program for the question and given back
// afterwards. Recording a running program passes 1; writes by the user pass 0.
static void
check_insn_num (int set_terminal)
{
  // This runs before the new instruction is linked, so the question comes when the log is exactly
  // full and nothing has been dropped yet.
  if (record_full_insn_max_num != 0
      && record_full_insn_num == record_full_insn_max_num
      && record_full_stop_at_limit)
    {
      if (set_terminal)
	target_terminal_ours ();
      int yes = ask_user_default_yes (
	"Do you want to auto delete previous execution log entries when "
	"record/replay buffer becomes full (record full stop-at-limit)?");
      if (set_terminal)
	target_terminal_inferior ();
      // The error leaves the log untouched and the setting on, so the question returns at the next
      // attempt.
      if (!yes)
	raise_error ("Process record: stopped by user.");
      // A yes is remembered by turning the setting off. From then on link_arch_list drops the
      // oldest instruction without asking.
      record_full_stop_at_limit = 0;
    }
}

/* Link the arch list after the current position.  */
static void
link_arch_list (void)
{
  // The arch list must not be empty, and nothing may follow the position, or those entries would
  // be lost. Callers ensure the latter by recording at the live end or by calling
  // list_release_following first.
  record_full_list->next = record_full_arch_list_head;
  record_full_arch_list_head->prev = record_full_list;
  record_full_list = record_full_arch_list_tail;
  record_full_arch_list_head = nullptr;
  record_full_arch_list_tail = nullptr;
  // When the log is full one instruction came in and one goes out, so the count stays the same.
  // The new one is linked first, which keeps this correct even for a limit of 1.
  if (record_full_insn_max_num != 0
      && record_full_insn_num == record_full_insn_max_num)
    list_release_first ();
  else
    record_full_insn_num++;
}

/* Record the instruction at the pc of REGCACHE, resumed with SIGNAL.  */
static void
record_full_message (struct regcache *regcache, int signal)
{
  struct kezarch *arch = regcache_arch_of (regcache);
  // Clear leftovers of an earlier failed attempt, then arrange for this attempt's entries to be
  // freed on error.
  arch_list_free ();
  struct cleanup *old = cleanup_push (arch_list_free_cleanup, nullptr);
  check_insn_num (1);

  // The signal belongs to the end entry of the previous instruction, since it is delivered on the
  // way from that one to the next. The list head has no instruction in front of it and is left
  // alone.
  if (record_full_list != &record_full_first)
    {
      if (record_full_list->type != record_full_end)
	raise_internal_error (__FILE__, __LINE__, "%s",
			      "record_full_list->type == record_full_end");
      record_full_list->u.end.sigval = signal;
    }

  int ret;
  // With a signal the program may enter its handler instead of executing the instruction at the
  // pc, so the architecture gets to log the effects of signal delivery. Without such a function
  // the instruction is logged as usual.
  if (signal != KEZ_SIGNAL_0 && kezarch_process_record_signal_p (arch))
    ret = kezarch_process_record_signal (arch, regcache, signal);
  else
    ret = kezarch_process_record (arch, regcache, regcache_read_pc (regcache));
  // A positive result asks for the program to stop, a negative one means that logging failed. Both
  // become errors, and the cleanup then discards the partial instruction.
  if (ret > 0)
    raise_error ("Process record: inferior program stopped.");
  if (ret < 0)
    raise_error ("Process record: failed to record execution log.");

  // Discard the cleanup before linking, because from here on the entries belong to the log.
  cleanup_discard_to (old);
  link_arch_list ();
}

/* Record the next instruction, catching every error: 1 when it was
   recorded.  */
static int
record_full_message_caught (struct regcache *regcache, int signal)
{
  // record_full_wait_1 calls this in the middle of its stepping loop and needs a plain result, so
  // that it can report a stop instead of being unwound by the error.
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL,
			[&] () { record_full_message (regcache, signal); });
  if (rec.reason != 0)
    {
      exception_report (stderr_stream, rec);
      return 0;
    }
  return 1;
}

/* Swap the value of entry REC with the program's.  */
static void
record_full_exec_insn (struct regcache *regcache, struct kezarch *arch,
		       struct record_full_entry *rec)
{
  // The exchange serves both directions. If an instruction changed a register from 5 to 7, the
  // entry holds 5 after recording; going back writes 5 and keeps 7, going forward writes 7 and
  // keeps 5.
  switch (rec->type)
    {
    case record_full_reg:
      {
	std::vector<kez_byte> reg (rec->u.reg.len);
	DEBUG2 ("Process record: record_full_reg %s to inferior num = %d.\n",
		hex_pointer_text (rec), rec->u.reg.num);
	// The program's value has to be saved before the write overwrites it, and reaches the entry
	// last, once the entry's own value is no longer needed.
	regcache_cooked_read (regcache, rec->u.reg.num, reg.data ());
	regcache_cooked_write (regcache, rec->u.reg.num, entry_value (rec));
	memcpy (entry_value (rec), reg.data (), rec->u.reg.len);
      }
      break;

    case record_full_mem:
      if (!rec->u.mem.mem_entry_not_accessible)
	{
	  std::vector<kez_byte> mem (rec->u.mem.len);
	  DEBUG2 ("Process record: record_full_mem %s to inferior addr = %s "
		  "len = %d.\n",
		  hex_pointer_text (rec),
		  format_target_address (arch, rec->u.mem.addr),
		  rec->u.mem.len);
	  // If the present value cannot be read, nothing is written either: without it the entry could
	  // not be swapped back later.
	  if (record_read_memory (arch, rec->u.mem.addr, mem.data (),
				  rec->u.mem.len))
	    rec->u.mem.mem_entry_not_accessible = 1;
	  else if (target_memory_write (rec->u.mem.addr, entry_value (rec),
					rec->u.mem.len)
		   != 0)
	    {
	      // The entry keeps its old contents, as the swap did not take place.
	      rec->u.mem.mem_entry_not_accessible = 1;
	      if (record_debug)
		emit_warning ("Process record: error writing memory at addr "
			      "= %s len = %d.",
			      format_target_address (arch, rec->u.mem.addr),
			      rec->u.mem.len);
	    }
	  else
	    {
	      memcpy (entry_value (rec), mem.data (), rec->u.mem.len);
	      // Memory was changed by this write and not by a running instruction, so the hardware
	      // cannot report the watchpoint. The flag makes the replay loop stop at the end of the
	      // instruction.
	      if (hardware_watchpoint_inserted_in_range (
		    regcache_address_space (regcache), rec->u.mem.addr,
		    rec->u.mem.len))
		record_full_hw_watchpoint = 1;
	    }
	}
      break;

    case record_full_end:
      break;
    }
}

/* Whether a breakpoint the core asked for sits at PC.  */
static int
record_full_breakpoint_at (struct address_space *aspace, CORE_ADDR pc)
{
  // A null address space on either side matches whatever the other one is, so the address alone
  // decides then.
  for (const record_full_breakpoint &bp : record_full_breakpoints)
    if (bp.addr == pc
	&& (bp.address_space == nullptr || aspace == nullptr
	    || bp.address_space == aspace))
      return 1;
  return 0;
}

/* Opening and closing.  */

static void
record_full_core_open_1 (void)
{
  struct regcache *regcache = current_thread_regcache ();
  struct kezarch *arch = regcache_arch_of (regcache);
  int regnum = kezarch_num_regs (arch);
  // Copy the registers while the core file target still supplies them. After the push below,
  // record-core answers register reads from this buffer.
  target_fetch_registers (regcache, -1);
  // Registers have equal slots of MAX_REGISTER_SIZE bytes whatever their real size, so register 3
  // starts at 3 * MAX_REGISTER_SIZE. The fetch and store functions rely on the same layout.
  record_full_core_regbuf.assign ((size_t) regnum * MAX_REGISTER_SIZE, 0);
  for (int i = 0; i < regnum; i++)
    regcache_raw_collect (regcache, i,
			  record_full_core_regbuf.data ()
			    + (size_t) i * MAX_REGISTER_SIZE);

  if (build_section_table (core_bfd, &record_full_core_start,
			   &record_full_core_end))
    {
      record_full_core_regbuf.clear ();
      raise_error ("\"%s\": Can't find sections: %s",
		   bfd_get_filename (core_bfd), bfd_errmsg (bfd_get_error ()));
    }
  // Pushed last, so an error above does not leave a half-prepared target on the stack.
  target_push (&record_full_core_ops);
}

static void
record_full_open_1 (void)
{
  DEBUG ("Process record: record_full_open\n");
  if (!target_has_execution_current ())
    raise_error ("Process record: the program is not being run.");
  if (non_stop)
    raise_error ("Process record target can't debug inferior in non-stop "
		 "mode (non-stop).");
  struct kezarch *arch = target_kezarch ();
  // Recording depends on the architecture knowing what an instruction is about to change, so
  // without that function the target cannot be opened.
  if (arch == nullptr || !kezarch_process_record_p (arch))
    raise_error ("Process record: the current architecture doesn't "
		 "support record function.");
  target_push (&record_full_ops);
}

static void record_full_restore (void);

static void
record_full_open (struct target_vector *, const char *, int)
{
  DEBUG ("Process record: record_full_open\n");
  record_preopen ();

  // Start from an empty log; record_full_restore treats a log with entries as an internal error.
  list_release_all ();

  // An open core file selects replay from the file, otherwise a live process is recorded. The
  // target vector passed in plays no part in the choice.
  if (core_bfd != nullptr)
    {
      record_full_core_open_1 ();
      record_full_restore ();
    }
  else
    record_full_open_1 ();

  /* The breakpoints inserted now are in the target beneath.  */
  record_full_breakpoints.clear ();
  inserted_software_breakpoints_iterate (
    [&] (const struct bp_target_info *placement) {
      // The final 1 marks the breakpoint as inserted beneath, so that its later removal is passed
      // down to that target.
      record_full_breakpoints.push_back (
	{ placement->placed_address_space, placement->placed_address, 1 });
    });

  observer_notify_record_changed (inferior_current (), 1);
}

// Frees the state of both targets, as they share this function. For a live process the core
// buffers and the section table are simply empty or null.
static void
record_full_close (struct target_vector *)
{
  DEBUG ("Process record: record_full_close\n");
  list_release_all ();
  arch_list_free ();
  record_full_core_regbuf.clear ();
  mem_free (record_full_core_start);
  record_full_core_start = nullptr;
  record_full_core_end = nullptr;
  record_full_core_bufs.clear ();
  record_full_breakpoints.clear ();
}

/* Resuming and waiting.  */

static void
record_full_resume (struct target_vector *ops, struct ptid ptid, int step,
		    int signal)
{
  record_full_resume_step = step;
  record_full_resumed = 1;
  // Must be set before the call to replaying, which reads it.
  record_full_execution_dir = execution_direction_get ();

  if (!replaying ())
    {
      // The old values have to be logged before the program moves. An error here leaves this
      // function before the target beneath is resumed.
      record_full_message (current_thread_regcache (), signal);
      /* Without software single-step the target beneath steps in
	 hardware.  */
      if (!step)
	step = 1;
      struct target_vector *beneath = ops->beneath;
      // The target beneath is asked for a single step even when the user said continue;
      // record_full_wait_1 goes on stepping and recording from there.
      beneath->to_resume (beneath, ptid, step, signal);
    }
}

// Nothing runs in a core file. The request is noted, and record_full_wait_1 does the movement over
// the log.
static void
record_full_core_resume (struct target_vector *, struct ptid, int step, int)
{
  record_full_resume_step = step;
  record_full_resumed = 1;
  record_full_execution_dir = execution_direction_get ();
}

/* Move the position back by one entry after an error in the replay
   loop.  */
static void
record_full_wait_cleanup (void *)
{
  // An error in the loop means the entry at the position was not applied, so the position returns
  // to the neighbour already dealt with: the next entry in reverse, the previous one going
  // forward.
  if (record_full_execution_dir)
    {
      if (record_full_list->next != nullptr)
	record_full_list = record_full_list->next;
    }
  else
    record_full_list = record_full_list->prev;
}

static struct ptid
record_full_wait_1 (struct target_vector *ops, struct ptid ptid,
		    struct target_waitstatus *status, int options)
{
  // Covers the replay swaps and the pc adjustments below, which would otherwise be logged as
  // changes by the user or lead to a question. Each return path has to run this cleanup.
  struct cleanup *set_cleanups = record_full_operation_disable_set ();

  DEBUG ("Process record: record_full_wait record_full_resume_step = %d, "
	 "record_full_resumed = %d, direction=%s\n",
	 record_full_resume_step, record_full_resumed,
	 record_full_execution_dir ? "reverse" : "forward");

  // Without a pending resume there is no event to report. That is legitimate only for a caller
  // that polls with TARGET_WNOHANG.
  if (!record_full_resumed)
    {
      if ((options & TARGET_WNOHANG) == 0)
	raise_internal_error (__FILE__, __LINE__, "%s",
			      "(options & TARGET_WNOHANG) != 0");
      status->kind = TARGET_WAITKIND_IGNORE;
      cleanup_run_to (set_cleanups);
      return minus_one_ptid;
    }

  record_full_get_sig = 0;

  // Record mode runs the live program. record-core has no program to run, so it takes the replay
  // path even with nothing ahead in the log.
  if (!replaying () && ops != &record_full_core_ops)
    {
      // record_full_resume has already logged this one instruction, so a single wait on the target
      // beneath completes the step.
      if (record_full_resume_step)
	{
	  struct ptid ret
	    = ops->beneath->to_wait (ops->beneath, ptid, status, options);
	  cleanup_run_to (set_cleanups);
	  return ret;
	}
      for (;;)
	{
	  struct ptid ret
	    = ops->beneath->to_wait (ops->beneath, ptid, status, options);
	  if (status->kind == TARGET_WAITKIND_IGNORE)
	    {
	      DEBUG ("Process record: record_full_wait target beneath not "
		     "done yet\n");
	      cleanup_run_to (set_cleanups);
	      return ret;
	    }
	  // A signal other than the trap, an exit or another event is the core's business. Only a trap
	  // can be the end of one of the steps issued here.
	  if (status->kind != TARGET_WAITKIND_STOPPED
	      || status->value.sig != KEZ_SIGNAL_TRAP)
	    {
	      cleanup_run_to (set_cleanups);
	      return ret;
	    }
	  // The program has moved since the registers were cached; the pc and the values logged next
	  // must be fresh.
	  invalidate_all_regcaches ();
	  struct regcache *regcache = regcache_for_ptid (ret);
	  struct kezarch *arch = regcache_arch_of (regcache);
	  struct address_space *aspace = regcache_address_space (regcache);
	  CORE_ADDR tmp_pc = regcache_read_pc (regcache);
	  if (current_target.to_stopped_by_watchpoint (&current_target))
	    {
	      cleanup_run_to (set_cleanups);
	      return ret;
	    }
	  // The step ended on an address with a breakpoint, whose instruction has not been executed.
	  // The core expects the pc a real breakpoint trap would leave, so it is moved on by the
	  // architecture's adjustment: with an adjustment of 1, a stop at 0x400 is reported as 0x401.
	  if (record_full_breakpoint_at (aspace, tmp_pc))
	    {
	      CORE_ADDR decr = kezarch_decr_pc_after_break (arch);
	      if (decr != 0)
		regcache_write_pc (regcache, tmp_pc + decr);
	      cleanup_run_to (set_cleanups);
	      return ret;
	    }
	  /* The trap of the single step: record the next instruction and
	     step on.  */
	  if (!record_full_message_caught (regcache, KEZ_SIGNAL_0))
	    {
	      // The instruction could not be logged, and executing it anyway would leave a gap in the
	      // log. Report a stop with no signal; the error text has already been printed.
	      status->kind = TARGET_WAITKIND_STOPPED;
	      status->value.sig = KEZ_SIGNAL_0;
	      cleanup_run_to (set_cleanups);
	      return ret;
	    }
	  DEBUG ("Process record: record_full_wait issuing one more step in "
		 "the target beneath\n");
	  // The signal is KEZ_SIGNAL_0 because the trap came from the stepping and is not meant for
	  // the program.
	  ops->beneath->to_resume (ops->beneath, ptid, 1, KEZ_SIGNAL_0);
	}
    }

  /* Replay.  */
  struct regcache *regcache = current_thread_regcache ();
  struct kezarch *arch = regcache_arch_of (regcache);
  struct address_space *aspace = regcache_address_space (regcache);
  int continue_flag = 1;
  // In reverse, the end entry at the starting position belongs to the instruction about to be
  // undone, so it must not count as a place to stop. This marks that it has not been passed yet.
  int first_record_full_end = 1;
  // An error while swapping could leave the position on an entry that was not applied; this steps
  // it back. It is discarded on normal exit.
  struct cleanup *old_cleanups
    = cleanup_push (record_full_wait_cleanup, nullptr);

  record_full_hw_watchpoint = 0;
  status->kind = TARGET_WAITKIND_STOPPED;

  CORE_ADDR tmp_pc = regcache_read_pc (regcache);
  // Going forward, a breakpoint at the starting pc is reported before anything is replayed, and
  // the log position stays where it is. The pc gets the same adjustment as for a real trap, except
  // during a step.
  if (!record_full_execution_dir && record_full_breakpoint_at (aspace, tmp_pc))
    {
      DEBUG ("Process record: break at %s.\n",
	     format_target_address (arch, tmp_pc));
      CORE_ADDR decr = kezarch_decr_pc_after_break (arch);
      if (decr != 0 && !record_full_resume_step)
	regcache_write_pc (regcache, tmp_pc + decr);
      goto replay_out;
    }

  target_terminal_ours ();
  // Going forward the position rests on the end of the last instruction done, so the work begins
  // with the entry after it. In reverse the entry at the position is itself the first to handle.
  if (!record_full_execution_dir && record_full_list->next != nullptr)
    record_full_list = record_full_list->next;

  // With a log of head, R1, E1, R2, E2 and the position at E2, a reverse step passes E2, swaps R2
  // and stops at E1. A forward step from the head swaps R1 and also stops at E1.
  do
    {
      if (record_full_execution_dir && record_full_list == &record_full_first)
	{
	  status->kind = TARGET_WAITKIND_NO_HISTORY;
	  break;
	}
      // This test comes before the last entry is handled. That entry is an end entry with nothing
      // to swap, so the program state is already complete; replaying the final instruction forward
      // is thus reported as NO_HISTORY, even for a step.
      if (!record_full_execution_dir && record_full_list->next == nullptr)
	{
	  status->kind = TARGET_WAITKIND_NO_HISTORY;
	  break;
	}

      record_full_exec_insn (regcache, arch, record_full_list);

      // Stop conditions are checked at end entries alone, where the program state is that of an
      // instruction boundary. Between them registers and memory are partly swapped.
      if (record_full_list->type == record_full_end)
	{
	  DEBUG2 ("Process record: record_full_end %s to inferior.\n",
		  hex_pointer_text (record_full_list));
	  if (first_record_full_end && record_full_execution_dir)
	    first_record_full_end = 0;
	  else
	    {
	      if (record_full_resume_step)
		{
		  DEBUG2 ("Process record: step.\n");
		  continue_flag = 0;
		}
	      tmp_pc = regcache_read_pc (regcache);
	      if (continue_flag == 1
		  && record_full_breakpoint_at (aspace, tmp_pc))
		{
		  DEBUG ("Process record: break at %s.\n",
			 format_target_address (arch, tmp_pc));
		  // The adjustment is for forward continues. In reverse, or when stepping, the pc stays on
		  // the breakpoint address.
		  CORE_ADDR decr = kezarch_decr_pc_after_break (arch);
		  if (decr != 0 && !record_full_execution_dir
		      && !record_full_resume_step)
		    regcache_write_pc (regcache, tmp_pc + decr);
		  continue_flag = 0;
		}
	      if (continue_flag == 1 && record_full_hw_watchpoint)
		{
		  DEBUG ("Process record: hit hw watchpoint.\n");
		  continue_flag = 0;
		}
	      // A signal was delivered at this point while recording, so replay stops here to report
	      // it again.
	      if (record_full_list->u.end.sigval != KEZ_SIGNAL_0)
		continue_flag = 0;
	    }
	}

      // When stopping, the position must stay on this end entry, because it matches the program
      // state and supplies the signal below.
      if (continue_flag)
	{
	  if (record_full_execution_dir)
	    {
	      if (record_full_list->prev != nullptr)
		record_full_list = record_full_list->prev;
	    }
	  else if (record_full_list->next != nullptr)
	    record_full_list = record_full_list->next;
	}
    }
  while (continue_flag);

replay_out:
  if (record_full_get_sig)
    status->value.sig = KEZ_SIGNAL_INT;
  else if (record_full_list->type == record_full_end
	   && record_full_list->u.end.sigval != KEZ_SIGNAL_0)
    status->value.sig = record_full_list->u.end.sigval;
  else
    status->value.sig = KEZ_SIGNAL_TRAP;

  // Normal exit: the position is right as it stands, so the correcting cleanup is dropped and not
  // run, while the logging flag is restored.
  cleanup_discard_to (old_cleanups);
  cleanup_run_to (set_cleanups);
  return inferior_ptid;
}

static struct ptid
record_full_wait (struct target_vector *ops, struct ptid ptid,
		  struct target_waitstatus *status, int options)
{
  struct ptid ret = record_full_wait_1 (ops, ptid, status, options);
  // After IGNORE the resume is still pending and the core will wait again, so the mark is cleared
  // only for a real event.
  if (status->kind != TARGET_WAITKIND_IGNORE)
    record_full_resumed = 0;
  return ret;
}

static int
record_full_stopped_by_watchpoint (struct target_vector *ops)
{
  // No hardware took part in a replay, so the answer comes from the flag set during the swaps.
  if (replaying ())
    return record_full_hw_watchpoint;
  return ops->beneath->to_stopped_by_watchpoint (ops->beneath);
}

static int
record_full_stopped_data_address (struct target_vector *ops, CORE_ADDR *addr_p)
{
  // The replay flag does not say which address was hit, so no address is reported.
  if (replaying ())
    return 0;
  return ops->beneath->to_stopped_data_address (ops->beneath, addr_p);
}

/* Writes by the user.  */

/* Record the old values of register REGNO (-1: all) as one
   instruction.  */
static void
record_full_registers_change (struct regcache *regcache, int regnum)
{
  // A change by the user is logged like an instruction, with its own end entry and number, so that
  // replay can go back over it. The values are read before the caller stores the new ones.
  arch_list_free ();
  struct cleanup *old = cleanup_push (arch_list_free_cleanup, nullptr);
  check_insn_num (0);
  struct kezarch *arch = regcache_arch_of (regcache);
  if (regnum < 0)
    {
      for (int i = 0; i < kezarch_num_regs (arch); i++)
	record_full_log_register (regcache, i);
    }
  else
    record_full_log_register (regcache, regnum);
  record_full_log_end ();
  cleanup_discard_to (old);
  link_arch_list ();
}

static void
record_full_store_registers (struct target_vector *ops,
			     struct regcache *regcache, int regno)
{
  // Writes made by replay and by the wait loop arrive with the flag set and go straight to the
  // target beneath.
  if (!record_full_operation_disable)
    {
      if (record_full_is_replaying_now ())
	{
	  int ok;
	  if (regno < 0)
	    ok = ask_user ("Because KEZ is in replay mode, changing the value "
			   "of a register will make the execution log "
			   "unusable from this point onward.  Change all "
			   "registers?");
	  else
	    ok = ask_user (
	      "Because KEZ is in replay mode, changing the value "
	      "of a register will make the execution log "
	      "unusable from this point onward.  Change register "
	      "%s?",
	      register_name_by_number (regcache_arch_of (regcache), regno));
	  // The register cache may already hold the new value the user asked for. Invalidating it
	  // makes the next read fetch the real one, as the write is not going to happen.
	  if (!ok)
	    {
	      if (regno < 0)
		for (int i = 0;
		     i < kezarch_num_regs (regcache_arch_of (regcache)); i++)
		  regcache_invalidate (regcache, i);
	      else
		regcache_invalidate (regcache, regno);
	      raise_error ("Process record canceled the operation.");
	    }
	  // The entries ahead describe a future that followed from the old value. They are dropped
	  // before the change is logged, which also gives link_arch_list the live end it needs.
	  list_release_following (record_full_list);
	}
      // Logging comes before the store, since it records the values about to be overwritten.
      record_full_registers_change (regcache, regno);
    }
  ops->beneath->to_store_registers (ops->beneath, regcache, regno);
}

static enum target_xfer_status
record_full_xfer_partial (struct target_vector *ops, enum target_object object,
			  const char *annex, kez_byte *readbuf,
			  const kez_byte *writebuf, ULONGEST offset,
			  ULONGEST len, ULONGEST *xfered_len)
{
  // Reads and other kinds of object pass straight through; only memory writes need an entry.
  if (!record_full_operation_disable
      && (object == TARGET_OBJECT_MEMORY || object == TARGET_OBJECT_RAW_MEMORY)
      && writebuf != nullptr)
    {
      if (record_full_is_replaying_now ())
	{
	  if (!ask_user ("Because KEZ is in replay mode, writing to memory "
			 "will make the execution log unusable from this "
			 "point onward.  Write memory at address %s?",
			 format_target_address (target_kezarch (), offset)))
	    raise_error ("Process record canceled the operation.");
	  list_release_following (record_full_list);
	}
      arch_list_free ();
      check_insn_num (0);
      // The old contents of the whole range are logged before the write below. If they cannot be
      // read the write is refused, because replay could not undo it.
      if (record_full_log_memory (offset, (int) len) != 0
	  || record_full_log_end () != 0)
	{
	  arch_list_free ();
	  DEBUG ("Process record: failed to record execution log.");
	  return TARGET_XFER_E_IO;
	}
      link_arch_list ();
    }
  return ops->beneath->to_xfer_partial (ops->beneath, object, annex, readbuf,
					writebuf, offset, len, xfered_len);
}

/* Breakpoints.  */

static int
record_full_insert_breakpoint (struct target_vector *ops, struct kezarch *arch,
			       struct bp_target_info *bp_tgt)
{
  int in_target_beneath = 0;
  if (!replaying ())
    {
      // Planting a breakpoint may write to program memory. The flag keeps that write out of the
      // log, so replay does not insert or remove breakpoints by itself.
      struct cleanup *old = record_full_operation_disable_set ();
      int ret
	= ops->beneath->to_insert_breakpoint (ops->beneath, arch, bp_tgt);
      cleanup_run_to (old);
      if (ret != 0)
	return ret;
      in_target_beneath = 1;
    }
  // In replay the entry in this table is all there is: the loop in record_full_wait_1 compares the
  // pc with it, so the program's memory need not be touched.
  record_full_breakpoints.push_back ({ bp_tgt->placed_address_space,
				       bp_tgt->placed_address,
				       in_target_beneath });
  return 0;
}

static int
record_full_remove_breakpoint (struct target_vector *ops, struct kezarch *arch,
			       struct bp_target_info *bp_tgt)
{
  for (auto it = record_full_breakpoints.begin ();
       it != record_full_breakpoints.end (); ++it)
    if (it->address_space == bp_tgt->placed_address_space
	&& it->addr == bp_tgt->placed_address)
      {
	// How the breakpoint was inserted decides this, not the present mode: one planted while
	// recording is taken out of the target beneath even if the program is replaying now.
	if (it->in_target_beneath)
	  {
	    struct cleanup *old = record_full_operation_disable_set ();
	    int ret = ops->beneath->to_remove_breakpoint (ops->beneath, arch,
							  bp_tgt);
	    cleanup_run_to (old);
	    // On failure the entry stays in the table, since the breakpoint is still planted.
	    if (ret != 0)
	      return ret;
	  }
	record_full_breakpoints.erase (it);
	return 0;
      }
  raise_internal_error (__FILE__, __LINE__, "%s",
			"removing unknown breakpoint");
}

// Reports success without doing anything. A core file has no program to trap, so there is nothing
// to plant or remove.
static int
record_full_core_breakpoint (struct target_vector *, struct kezarch *,
			     struct bp_target_info *)
{
  return 0;
}

static int
record_full_can_execute_reverse (struct target_vector *)
{
  return 1;
}

static int
record_full_execution_direction (struct target_vector *)
{
  return record_full_execution_dir;
}

/* Navigation.  */

static void
record_full_goto_entry (struct record_full_entry *p)
{
  if (p == nullptr)
    raise_error ("Target insn not found.");
  if (p == record_full_list)
    raise_error ("Already at target insn.");

  struct regcache *regcache = current_thread_regcache ();
  struct kezarch *arch = regcache_arch_of (regcache);
  // The swaps below are target writes and must not be logged or questioned.
  struct cleanup *old = record_full_operation_disable_set ();

  /* Whether P lies after the position.  */
  int forward = 0;
  // The search covers only the part from the position onwards; if P is not found there it lies
  // before the position.
  for (struct record_full_entry *q = record_full_list; q != nullptr;
       q = q->next)
    if (q == p)
      {
	forward = 1;
	break;
      }
  if (forward)
    {
      stdout_printf ("Go forward to insn number %s\n",
		     pulongest (p->u.end.insn_num));
      while (record_full_list != p)
	{
	  // Forward, the position moves first and the entry reached is applied, so the loop ends with
	  // P's own entry included.
	  record_full_list = record_full_list->next;
	  record_full_exec_insn (regcache, arch, record_full_list);
	}
    }
  else
    {
      stdout_printf ("Go backward to insn number %s\n",
		     pulongest (p->u.end.insn_num));
      while (record_full_list != p)
	{
	  // Backward, the entry is undone first and the position moves after. P itself is not undone,
	  // so the program ends up in the state just after P's instruction.
	  record_full_exec_insn (regcache, arch, record_full_list);
	  record_full_list = record_full_list->prev;
	}
    }
  cleanup_run_to (old);

  // Cached registers and frames describe the state before the move; they are dropped so that the
  // frame printed here is the new one.
  invalidate_all_regcaches ();
  reinit_frame_cache ();
  frame_and_source_print (get_selected_frame (nullptr), 1, SRC_AND_LOC, 1, 1);
}

static void
record_full_goto (struct target_vector *, ULONGEST target_insn)
{
  // Number 0 means the list head, the state before the first logged instruction. A number not in
  // the log leaves P null, and record_full_goto_entry turns that into an error.
  struct record_full_entry *p = &record_full_first;
  if (target_insn != 0)
    for (p = record_full_first.next; p != nullptr; p = p->next)
      if (p->type == record_full_end && p->u.end.insn_num == target_insn)
	break;
  record_full_goto_entry (p);
}

static void
record_full_goto_begin (struct target_vector *)
{
  record_full_goto_entry (&record_full_first);
}

static void
record_full_goto_end (struct target_vector *)
{
  // The last end entry wins. The head counts as one too, so an empty log yields the head and not
  // null.
  struct record_full_entry *p = nullptr;
  for (struct record_full_entry *q = &record_full_first; q != nullptr;
       q = q->next)
    if (q->type == record_full_end)
      p = q;
  record_full_goto_entry (p);
}

static kez_byte *
record_full_get_bookmark (struct target_vector *, const char *, int)
{
  char *ret = nullptr;
  // The bookmark is the instruction number as text in a heap copy. At the start of the log it is
  // "0", which record_full_goto accepts. A position that is not on an end entry gives null.
  if (record_full_list != nullptr && record_full_list->type == record_full_end)
    ret = mem_strdup (pulongest (record_full_list->u.end.insn_num));
  if (ret != nullptr)
    DEBUG ("record_full_get_bookmark returns %s\n", ret);
  else
    DEBUG ("record_full_get_bookmark returns NULL\n");
  return (kez_byte *) ret;
}

static void
record_full_goto_bookmark (struct target_vector *, kez_byte *raw_bookmark, int)
{
  const char *bookmark = (const char *) raw_bookmark;
  DEBUG ("record_full_goto_bookmark receives %s\n", bookmark);
  std::string text = bookmark;
  if (!text.empty () && (text[0] == '\'' || text[0] == '"'))
    {
      // A lone quote is rejected by the size test, as its first and last character are the same
      // one. With matching quotes '12' becomes 12.
      if (text.size () < 2 || text.back () != text[0])
	raise_error ("Unbalanced quotes: %s", bookmark);
      text = text.substr (1, text.size () - 2);
    }
  record_goto (text.c_str ());
}

static void
record_full_info (struct target_vector *)
{
  if (replaying ())
    stdout_printf ("Replay mode:\n");
  else
    stdout_printf ("Record mode:\n");

  // The first end entry carries the lowest number, which is above 1 once old instructions have
  // been dropped. Finding none means that nothing has been logged.
  struct record_full_entry *p = record_full_first.next;
  while (p != nullptr && p->type != record_full_end)
    p = p->next;
  if (p != nullptr)
    {
      stdout_printf ("Lowest recorded instruction number is %s.\n",
		     pulongest (p->u.end.insn_num));
      if (replaying ())
	stdout_printf ("Current instruction number is %s.\n",
		       pulongest (record_full_list->type == record_full_end
				    ? record_full_list->u.end.insn_num
				    : 0));
      stdout_printf ("Highest recorded instruction number is %s.\n",
		     pulongest (record_full_insn_count));
      stdout_printf ("Log contains %u instructions.\n", record_full_insn_num);
    }
  else
    stdout_printf ("No instructions have been logged.\n");
  stdout_printf ("Max logged instructions is %u.\n", record_full_insn_max_num);
}

static void
record_full_delete (struct target_vector *)
{
  // Cuts off what lies after the position and keeps the past. At the live end there is nothing to
  // remove.
  list_release_following (record_full_list);
}

static int
record_full_is_replaying (struct target_vector *)
{
  return replaying ();
}

/* The execution-log file.  */

static void
put_be (std::vector<kez_byte> &out, ULONGEST value, int len)
{
  // High byte first, whatever the host's byte order: 0x1234 with a length of 4 becomes 00 00 12
  // 34.
  for (int i = len - 1; i >= 0; i--)
    out.push_back ((kez_byte) (value >> (8 * i)));
}

// What the cleanup needs to remove an output file that was not finished. record_full_save keeps it
// on its stack, so the cleanup has to run or be discarded before that function returns.
struct unfinished_save
{
  struct bfd *obfd;
  std::string name;
};

static void
unfinished_save_discard (void *arg)
{
  struct unfinished_save *save = (struct unfinished_save *) arg;
  // The file is closed before its name is removed.
  kez_bfd_unref (save->obfd);
  unlink (save->name.c_str ());
}

static void
record_full_save (struct target_vector *, const char *recfilename)
{
  DEBUG ("Saving execution log to core file '%s'\n", recfilename);

  struct unfinished_save save;
  save.obfd = create_gcore_bfd (recfilename);
  save.name = recfilename;
  struct cleanup *chain = cleanup_push (unfinished_save_discard, &save);

  // Remembered so that the position, and with it the program state, can be brought back once the
  // file is written.
  struct record_full_entry *cur = record_full_list;
  struct regcache *regcache = current_thread_regcache ();
  struct kezarch *arch = regcache_arch_of (regcache);
  struct cleanup *disable = record_full_operation_disable_set ();

  /* Back to the start of the log: the core file holds that state.  */
  while (record_full_list != &record_full_first)
    {
      // Undoing an entry also leaves the newer value in it. At the head the program is in its
      // oldest state and the log holds what is needed to go forward from there.
      record_full_exec_insn (regcache, arch, record_full_list);
      record_full_list = record_full_list->prev;
    }

  std::vector<kez_byte> data;
  put_be (data, RECORD_FULL_FILE_MAGIC, 4);
  DEBUG ("  Writing 4-byte magic cookie RECORD_FULL_FILE_MAGIC (0x%s)\n",
	 phex_nz (RECORD_FULL_FILE_MAGIC, 4));
  for (struct record_full_entry *p = record_full_first.next; p != nullptr;
       p = p->next)
    {
      // An entry starts with its type byte. A register is followed by a 4-byte number and its
      // value, memory by a 4-byte length, an 8-byte address and its value, an end entry by a
      // 4-byte signal and a 4-byte instruction number. A 4-byte register thus takes 9 bytes.
      data.push_back ((kez_byte) p->type);
      switch (p->type)
	{
	case record_full_reg:
	  DEBUG ("  Writing register %d (1 plus %lu plus %d bytes)\n",
		 p->u.reg.num, (unsigned long) 4, p->u.reg.len);
	  // The register's length is not stored; the reader takes it from the architecture.
	  put_be (data, p->u.reg.num, 4);
	  data.insert (data.end (), entry_value (p),
		       entry_value (p) + p->u.reg.len);
	  break;
	case record_full_mem:
	  DEBUG ("  Writing memory %s (1 plus %lu plus %lu plus %d "
		 "bytes)\n",
		 format_target_address (arch, p->u.mem.addr),
		 (unsigned long) 4, (unsigned long) 8, p->u.mem.len);
	  put_be (data, p->u.mem.len, 4);
	  put_be (data, p->u.mem.addr, 8);
	  data.insert (data.end (), entry_value (p),
		       entry_value (p) + p->u.mem.len);
	  break;
	case record_full_end:
	  DEBUG ("  Writing record_full_end (1 + %lu + %lu bytes)\n",
		 (unsigned long) 4, (unsigned long) 4);
	  put_be (data, (ULONGEST) (unsigned int) p->u.end.sigval, 4);
	  // The field has four bytes, so just the low 32 bits of the number are kept.
	  put_be (data, p->u.end.insn_num & 0xffffffff, 4);
	  break;
	}
    }

  asection *osec = bfd_make_section_anyway_with_flags (
    save.obfd, "precord", SEC_HAS_CONTENTS | SEC_READONLY);
  if (osec == nullptr)
    raise_error ("Failed to create 'precord' section for corefile %s: %s",
		 recfilename, bfd_errmsg (bfd_get_error ()));
  // The size has to be known before contents are written, which is why the whole log was first
  // built in memory.
  bfd_set_section_size (osec, data.size ());
  bfd_set_section_vma (osec, 0);
  bfd_set_section_lma (osec, 0);
  bfd_set_section_alignment (osec, 0);

  // Must happen while the program is rewound, because this writes its memory and registers as they
  // are now.
  write_gcore_file (save.obfd);

  if (!bfd_set_section_contents (save.obfd, osec, data.data (), 0,
				 data.size ()))
    raise_error ("Failed to write %d bytes to core file %s ('%s').",
		 (int) data.size (), recfilename,
		 bfd_errmsg (bfd_get_error ()));

  /* Forward again to where the user was.  */
  while (record_full_list != cur)
    {
      // The same order as a forward goto: move, then apply. This puts the newer values back into
      // the program and the older ones into the log.
      record_full_list = record_full_list->next;
      record_full_exec_insn (regcache, arch, record_full_list);
    }
  cleanup_run_to (disable);

  // The file is complete, so it must no longer be deleted by the cleanup; the reference is then
  // released by hand.
  cleanup_discard_to (chain);
  kez_bfd_unref (save.obfd);
  stdout_printf ("Saved core file %s with execution log.\n", recfilename);
}

/* Read LEN bytes of the log section at *OFFSET.  */
static void
restore_read (asection *osec, void *buf, size_t len, file_ptr *offset)
{
  // The range is checked against the section size first, so a truncated log raises an error. The
  // offset advances on success, which lets callers read field after field.
  if (*offset < 0 || (bfd_size_type) *offset + len > bfd_section_size (osec)
      || !bfd_get_section_contents (core_bfd, osec, buf, *offset, len))
    raise_error ("Failed to read %d bytes from core file %s ('%s').",
		 (int) len, bfd_get_filename (core_bfd),
		 bfd_errmsg (bfd_get_error ()));
  *offset += len;
}

static ULONGEST
restore_be (asection *osec, int len, file_ptr *offset)
{
  // LEN may be at most 8, the size of this buffer and of the result.
  kez_byte buf[8];
  restore_read (osec, buf, len, offset);
  ULONGEST value = 0;
  // Undoes put_be: the bytes 00 00 12 34 give 0x1234.
  for (int i = 0; i < len; i++)
    value = (value << 8) | buf[i];
  return value;
}

static void
record_full_restore (void)
{
  if (record_full_first.next != nullptr)
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "record_full_first.next == NULL");
  DEBUG ("Restoring recording from core file.\n");

  asection *osec = bfd_get_section_by_name (core_bfd, "null0");
  DEBUG ("Find precord section %s.\n",
	 osec != nullptr ? "succeeded" : "failed");
  if (osec == nullptr)
    return;

  file_ptr offset = 0;
  ULONGEST magic = restore_be (osec, 4, &offset);
  if (magic != RECORD_FULL_FILE_MAGIC)
    raise_error ("Version mis-match or file format error in core file %s.",
		 bfd_get_filename (core_bfd));
  DEBUG ("  Reading 4-byte magic cookie RECORD_FULL_FILE_MAGIC (0x%s)\n",
	 phex_nz (magic, 4));

  struct kezarch *arch = target_kezarch ();
  arch_list_free ();
  // Entries collect on the arch list while reading, so a malformed log halfway through frees them
  // and leaves the log itself empty.
  struct cleanup *old = cleanup_push (arch_list_free_cleanup, nullptr);
  bfd_size_type size = bfd_section_size (osec);
  while ((bfd_size_type) offset < size)
    {
      kez_byte type;
      restore_read (osec, &type, 1, &offset);
      struct record_full_entry *rec;
      switch (type)
	{
	case record_full_reg:
	  {
	    int regnum = (int) restore_be (osec, 4, &offset);
	    // The number comes from the file and is used to look up a register size, so it must name a
	    // register of this architecture.
	    if (regnum < 0 || regnum >= kezarch_num_regs (arch))
	      raise_error ("Bad entry type in core file %s.",
			   bfd_get_filename (core_bfd));
	    // The value's length comes from the present architecture. It must agree with the one used
	    // for saving, or the entries that follow are read from the wrong offset.
	    rec = alloc_reg_entry (regnum, register_size (arch, regnum));
	    // Added before the value is read, so the cleanup frees it if that read fails.
	    arch_list_add (rec);
	    restore_read (osec, entry_value (rec), rec->u.reg.len, &offset);
	    DEBUG ("  Reading register %d (1 plus %lu plus %d bytes)\n",
		   regnum, (unsigned long) 4, rec->u.reg.len);
	  }
	  break;
	case record_full_mem:
	  {
	    unsigned int len = (unsigned int) restore_be (osec, 4, &offset);
	    CORE_ADDR addr = restore_be (osec, 8, &offset);
	    /* A length the section cannot hold is a broken file.  */
	    if (len > size - offset)
	      raise_error ("Failed to read %d bytes from core file %s ('%s').",
			   (int) len, bfd_get_filename (core_bfd),
			   "section too short");
	    rec = alloc_mem_entry (addr, len);
	    arch_list_add (rec);
	    restore_read (osec, entry_value (rec), len, &offset);
	    DEBUG ("  Reading memory %s (1 plus %lu plus %lu plus %d "
		   "bytes)\n",
		   format_target_address (arch, addr), (unsigned long) 4,
		   (unsigned long) 8, len);
	  }
	  break;
	case record_full_end:
	  rec = alloc_end_entry ();
	  arch_list_add (rec);
	  rec->u.end.sigval = (int) restore_be (osec, 4, &offset);
	  rec->u.end.insn_num = restore_be (osec, 4, &offset);
	  // The last end entry sets the counter, so numbering carries on from the saved log. The
	  // instruction total is counted separately, as the first saved number may be above 1.
	  record_full_insn_count = rec->u.end.insn_num;
	  record_full_insn_num++;
	  DEBUG ("  Reading record_full_end (1 + %lu + %lu bytes), offset == "
		 "%s\n",
		 (unsigned long) 4, (unsigned long) 4,
		 plongest ((LONGEST) offset));
	  break;
	default:
	  raise_error ("Bad entry type in core file %s.",
		       bfd_get_filename (core_bfd));
	}
    }
  // Reading is done; the entries are about to be joined to the log and must not be freed.
  cleanup_discard_to (old);

  if (record_full_arch_list_head != nullptr)
    {
      record_full_first.next = record_full_arch_list_head;
      record_full_arch_list_head->prev = &record_full_first;
    }
  record_full_arch_list_head = nullptr;
  record_full_arch_list_tail = nullptr;
  // The position is the start of the log, because the entries are stored with the values needed to
  // go forward.
  record_full_list = &record_full_first;

  // Raise the limit rather than drop instructions just read: 250000 entries under a limit of
  // 200000 make the limit 250000. Zero already means no limit and stays.
  if (record_full_insn_max_num != 0
      && record_full_insn_num > record_full_insn_max_num)
    {
      record_full_insn_max_num = record_full_insn_num;
      emit_warning ("Auto increase record/replay buffer limit to %u.",
		    record_full_insn_max_num);
    }

  stdout_printf ("Restored records from core file %s.\n",
		 bfd_get_filename (core_bfd));
  frame_and_source_print (get_selected_frame (nullptr), 1, SRC_AND_LOC, 1, 1);
}

/* record-core.  */

static void
record_full_core_fetch_registers (struct target_vector *,
				  struct regcache *regcache, int regno)
{
  struct kezarch *arch = regcache_arch_of (regcache);
  // A negative number asks for the full set. The values come from the buffer, which replay keeps
  // up to date through the store function.
  if (regno < 0)
    {
      for (int i = 0; i < kezarch_num_regs (arch); i++)
	regcache_raw_supply (regcache, i,
			     record_full_core_regbuf.data ()
			       + (size_t) i * MAX_REGISTER_SIZE);
    }
  else
    regcache_raw_supply (regcache, regno,
			 record_full_core_regbuf.data ()
			   + (size_t) regno * MAX_REGISTER_SIZE);
}

static void
record_full_core_prepare_to_store (struct target_vector *, struct regcache *)
{
}

static void
record_full_core_store_registers (struct target_vector *,
				  struct regcache *regcache, int regno)
{
  // Only replay, which sets the flag, may change registers here. A user's write is refused because
  // no process exists to receive it.
  if (!record_full_operation_disable)
    raise_error ("You can't do that without a process to debug.");
  regcache_raw_collect (regcache, regno,
			record_full_core_regbuf.data ()
			  + (size_t) regno * MAX_REGISTER_SIZE);
}

static enum target_xfer_status
record_full_core_xfer_partial (struct target_vector *ops,
			       enum target_object object, const char *annex,
			       kez_byte *readbuf, const kez_byte *writebuf,
			       ULONGEST offset, ULONGEST len,
			       ULONGEST *xfered_len)
{
  if (object == TARGET_OBJECT_MEMORY)
    {
      // As for registers, writes are accepted from replay alone. They change a copy in memory and
      // leave the core file as it is.
      if (writebuf != nullptr && !record_full_operation_disable)
	raise_error ("You can't do that without a process to debug.");
      for (struct target_section *p = record_full_core_start;
	   p < record_full_core_end; p++)
	{
	  if (offset < p->addr || offset >= p->endaddr)
	    continue;
	  // A transfer that runs past the section is shortened, and the caller learns how much was
	  // done. For a section from 0x1000 to 0x2000, 0x20 bytes at 0x1ff0 become 0x10.
	  if (offset + len > p->endaddr)
	    len = p->endaddr - offset;
	  ULONGEST sec_offset = offset - p->addr;
	  // A section without contents in the file reads as zeros. A write to it reports success and
	  // stores nothing.
	  if ((bfd_section_flags (p->the_bfd_section) & SEC_HAS_CONTENTS) == 0)
	    {
	      if (readbuf != nullptr)
		memset (readbuf, 0, len);
	      *xfered_len = len;
	      return TARGET_XFER_OK;
	    }
	  record_full_core_buf *entry = nullptr;
	  for (record_full_core_buf &b : record_full_core_bufs)
	    if (b.section == p)
	      entry = &b;
	  if (writebuf != nullptr)
	    {
	      if (entry == nullptr)
		{
		  // The first write to a section copies it in full from the file, since the write may
		  // cover just a part and the remainder must still read correctly.
		  bfd_size_type size = bfd_section_size (p->the_bfd_section);
		  record_full_core_bufs.push_back ({ p, {} });
		  entry = &record_full_core_bufs.back ();
		  entry->contents.resize (size);
		  if (!bfd_get_section_contents (
			p->the_bfd_section->owner, p->the_bfd_section,
			entry->contents.data (), 0, size))
		    {
		      // Remove the entry whose contents could not be loaded, or later reads would take its
		      // zero bytes for the section's data.
		      record_full_core_bufs.pop_back ();
		      return TARGET_XFER_EOF;
		    }
		}
	      memcpy (entry->contents.data () + sec_offset, writebuf, len);
	      *xfered_len = len;
	      return TARGET_XFER_OK;
	    }
	  // A section replay has written to must be read from the copy; the file still has the old
	  // bytes. One without a copy is read through the target beneath.
	  if (entry != nullptr)
	    {
	      memcpy (readbuf, entry->contents.data () + sec_offset, len);
	      *xfered_len = len;
	      return TARGET_XFER_OK;
	    }
	  return ops->beneath->to_xfer_partial (ops->beneath, object, annex,
						readbuf, writebuf, offset, len,
						xfered_len);
	}
      // The address lies in no section of the core file.
      return TARGET_XFER_E_IO;
    }
  return ops->beneath->to_xfer_partial (ops->beneath, object, annex, readbuf,
					writebuf, offset, len, xfered_len);
}

static void
record_full_core_kill (struct target_vector *ops)
{
  DEBUG ("Process record: record_full_core_kill\n");
  target_unpush (ops);
}

// Claims execution although there is no process, so that stepping and continuing are allowed and
// reach the replay code.
static int
record_full_core_has_execution (struct target_vector *, struct ptid)
{
  return 1;
}

/* Commands.  */

static void
cmd_record_full_start (char *, int from_tty)
{
  // Takes the same route as typing the command, so record_full_open is reached through the target
  // command.
  char line[] = "target record-full";
  top_level->run_command_line (line, from_tty);
}

static void
cmd_record_full_restore (char *args, int from_tty)
{
  // The core file has to be loaded first: record_full_open chooses replay from a file by finding
  // core_bfd set.
  core_file_command (args, from_tty);
  record_full_open (&record_full_ops, args, from_tty);
}

static void
set_record_full_insn_max_num (char *, int, struct cmd_list_element *)
{
  // Zero means unlimited. Without this test the loop below would empty the log, since a positive
  // count exceeds zero.
  if (record_full_insn_max_num == 0)
    return;
  // A lowered limit applies at once and drops the oldest instructions. Going from 10 to 7 with 10
  // logged removes the three oldest.
  while (record_full_insn_num > record_full_insn_max_num)
    {
      list_release_first ();
      // list_release_first does not count, so it is done here; without it the loop would not end
      // properly.
      record_full_insn_num--;
    }
}

static struct cmd_list_element *record_full_cmdlist;
static struct cmd_list_element *set_record_full_cmdlist;
static struct cmd_list_element *show_record_full_cmdlist;

static void
set_record_full_command (char *, int)
{
  stdout_printf ("\"set record full\" must be followed by an apporpriate "
		 "subcommand.\n");
  print_cmd_help_list (set_record_full_cmdlist, "set record full ", -1,
		       stdout_stream);
}

static void
show_record_full_command (char *, int from_tty)
{
  print_show_list (show_record_full_cmdlist, from_tty, "");
}

// Slots shared with record-core, such as wait, close and the goto functions, work on the same
// static log, so the two targets cannot be used independently of each other.
static void
init_record_full_ops (void)
{
  struct target_vector *t = &record_full_ops;
  t->to_shortname = "record-full";
  t->to_longname = "Process record and replay target";
  t->to_doc = "Log program while executing and replay execution from log.";
  t->to_open = record_full_open;
  t->to_close = record_full_close;
  t->to_resume = record_full_resume;
  t->to_wait = record_full_wait;
  t->to_disconnect = record_disconnect;
  t->to_detach = record_detach;
  t->to_mourn_inferior = record_mourn_inferior;
  t->to_kill = record_kill;
  t->to_store_registers = record_full_store_registers;
  t->to_xfer_partial = record_full_xfer_partial;
  t->to_insert_breakpoint = record_full_insert_breakpoint;
  t->to_remove_breakpoint = record_full_remove_breakpoint;
  t->to_stopped_by_watchpoint = record_full_stopped_by_watchpoint;
  t->to_stopped_data_address = record_full_stopped_data_address;
  t->to_can_execute_reverse = record_full_can_execute_reverse;
  t->to_execution_direction = record_full_execution_direction;
  t->to_get_bookmark = record_full_get_bookmark;
  t->to_goto_bookmark = record_full_goto_bookmark;
  t->to_info_record = record_full_info;
  t->to_save_record = record_full_save;
  t->to_delete_record = record_full_delete;
  t->to_record_is_replaying = record_full_is_replaying;
  t->to_goto_record_begin = record_full_goto_begin;
  t->to_goto_record_end = record_full_goto_end;
  t->to_goto_record = record_full_goto;
  t->to_stratum = record_stratum;
  t->to_magic = OPS_MAGIC;
}

// Resume, registers, memory and breakpoints have their own versions because no live process lies
// beneath. Wait is shared and tells the targets apart by comparing the vector's address with this
// one.
static void
init_record_full_core_ops (void)
{
  struct target_vector *t = &record_full_core_ops;
  t->to_shortname = "record-core";
  t->to_longname = "Process record and replay target";
  t->to_doc = "Log program while executing and replay execution from log.";
  t->to_open = record_full_open;
  t->to_close = record_full_close;
  t->to_resume = record_full_core_resume;
  t->to_wait = record_full_wait;
  t->to_kill = record_full_core_kill;
  t->to_fetch_registers = record_full_core_fetch_registers;
  t->to_prepare_to_store = record_full_core_prepare_to_store;
  t->to_store_registers = record_full_core_store_registers;
  t->to_xfer_partial = record_full_core_xfer_partial;
  t->to_insert_breakpoint = record_full_core_breakpoint;
  t->to_remove_breakpoint = record_full_core_breakpoint;
  t->to_stopped_by_watchpoint = record_full_stopped_by_watchpoint;
  t->to_stopped_data_address = record_full_stopped_data_address;
  t->to_has_execution = record_full_core_has_execution;
  t->to_can_execute_reverse = record_full_can_execute_reverse;
  t->to_execution_direction = record_full_execution_direction;
  t->to_get_bookmark = record_full_get_bookmark;
  t->to_goto_bookmark = record_full_goto_bookmark;
  t->to_info_record = record_full_info;
  t->to_delete_record = record_full_delete;
  t->to_record_is_replaying = record_full_is_replaying;
  t->to_goto_record_begin = record_full_goto_begin;
  t->to_goto_record_end = record_full_goto_end;
  t->to_goto_record = record_full_goto;
  t->to_stratum = record_stratum;
  t->to_magic = OPS_MAGIC;
}

void
_initialize_record_full (void)
{
  // The head counts as an end entry. Code that starts from it, such as the goto functions and the
  // bookmark, depends on this type.
  record_full_first.type = record_full_end;

  init_record_full_ops ();
  target_register (&record_full_ops);
  target_register_alias (&record_full_ops, "record");
  init_record_full_core_ops ();
  target_register (&record_full_core_ops);

  struct cmd_list_element *c = install_prefix_cmd (
    "full", COMMAND_OBSCURE, cmd_record_full_start,
    "Start full execution recording.", &record_full_cmdlist, "record full ", 0,
    &record_cmdlist);
  c = install_cmd ("restore", COMMAND_OBSCURE, cmd_record_full_restore,
		   "Restore the execution log from a file.\n"
		   "Argument is filename.  File must be created with 'record "
		   "save'.",
		   &record_full_cmdlist);
  cmd_set_completer (c, file_name_completer);
  // The same command directly under "record" still works, but is marked deprecated in favour of
  // the longer form.
  c = install_cmd ("restore", COMMAND_OBSCURE, cmd_record_full_restore,
		   "Restore the execution log from a file.\n"
		   "Argument is filename.  File must be created with 'record "
		   "save'.",
		   &record_cmdlist);
  cmd_set_completer (c, file_name_completer);
  deprecate_cmd (c, "record full restore");

  install_prefix_cmd ("full", COMMAND_NONE, set_record_full_command,
		      "Set record options", &set_record_full_cmdlist,
		      "set record full ", 0, &set_record_cmdlist);
  install_prefix_cmd ("full", COMMAND_NONE, show_record_full_command,
		      "Show record options", &show_record_full_cmdlist,
		      "show record full ", 0, &show_record_cmdlist);

  static const char stop_at_limit_help[]
    = "Default is ON.\nWhen ON, if the record/replay buffer becomes full, "
      "ask user what to do.\nWhen OFF, if the record/replay buffer becomes "
      "full,\ndelete the oldest recorded instruction to make room for each "
      "new one.";
  static const char insn_max_help[]
    = "Set the maximum number of instructions to be stored in the\n"
      "record/replay buffer.  A value of either \"unlimited\" or zero means "
      "no\nlimit.  Default is 200000.";
  static const char memory_query_help[]
    = "Default is OFF.\nWhen ON, query if PREC cannot record memory change "
      "of next instruction.";
  // Each setting is installed twice over the same variable, once under "record full" and once
  // directly under "record", so a change through either form shows in both.
  struct
  {
    struct cmd_list_element **set_list, **show_list;
  } lists[] = {
    { &set_record_full_cmdlist, &show_record_full_cmdlist },
    { &set_record_cmdlist, &show_record_cmdlist },
  };
  for (auto &l : lists)
    {
      install_setshow_boolean_cmd (
	"stop-at-limit", COMMAND_NONE, &record_full_stop_at_limit,
	"Set whether record/replay stops when record/replay buffer becomes "
	"full.",
	"Show whether record/replay stops when record/replay buffer becomes "
	"full.",
	stop_at_limit_help, nullptr, nullptr, l.set_list, l.show_list);
      install_setshow_uinteger_cmd (
	"insn-number-max", COMMAND_NONE, &record_full_insn_max_num,
	"Set record/replay buffer limit.", "Show record/replay buffer limit.",
	insn_max_help, set_record_full_insn_max_num, nullptr, l.set_list,
	l.show_list);
      install_setshow_boolean_cmd (
	"memory-query", COMMAND_NONE, &record_full_memory_query,
	"Set whether query if PREC cannot record memory change of next "
	"instruction.",
	"Show whether query if PREC cannot record memory change of next "
	"instruction.",
	memory_query_help, nullptr, nullptr, l.set_list, l.show_list);
    }
  /* The short forms directly under "set record" give way to the "record
     full" ones.  */
  for (const char *name :
       { "stop-at-limit", "insn-number-max", "memory-query" })
    {
      // The replacement text is put together for the set and the show command in turn. It is
      // copied to the heap because the temporary string is gone at the end of the statement.
      std::string full = std::string ("record full ") + name;
      for (struct cmd_list_element **list :
	   { &set_record_cmdlist, &show_record_cmdlist })
	for (struct cmd_list_element *e = *list; e != nullptr; e = e->next)
	  if (strcmp (e->name, name) == 0)
	    deprecate_cmd (
	      e, mem_strdup (
		   ((list == &set_record_cmdlist ? "set " : "show ") + full)
		     .c_str ()));
    }
}
