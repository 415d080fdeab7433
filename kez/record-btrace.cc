/* The branch-trace record target: the execution history held in the
   threads' branch traces as instruction and function-call histories, and
   replay of a thread backwards and forwards over its trace (only the pc
   is known in replay; memory is the live process's).  */

#include "defs.h"
#include "init.h"
#include "btrace.h"
#include "breakpoint-table.h"
#include "byte-order.h"
#include "disassembly.h"
#include "frame.h"
#include "frame-unwind.h"
#include "inferior-list.h"
#include "kezarch.h"
#include "minsyms.h"
#include "observers.h"
#include "record.h"
#include "regcache.h"
#include "source.h"
#include "symtab.h"
#include "target.h"
#include "top-access.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"
#include "cli/cli-args.h"
#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"
#include "common/signals.h"
#include "common/thread-identity.h"
#include "common/wait-status-text.h"

#include <climits>
#include <map>
#include <cstring>

// Implements a target that sits above the live one and answers from the branch trace during
// replay. In replay or reverse execution, a resume just marks a thread with a move flag; the
// following wait makes the move by shifting the thread's replay iterator and reports the stop. A
// null iterator means that the thread is at its live position. The history commands remember their
// last range per thread, and a move or a jump to another position drops it. The unwinders build
// frames from function segments, an outer frame finding its segment through the cache entry of the
// next inner one.
static struct target_vector record_btrace_ops;

// The setting is compared by address in record_btrace_xfer_partial, so replay_memory_access must
// point at one of these arrays and not at a copy of the text.
static const char replay_memory_access_read_only[] = "read-only";
static const char replay_memory_access_read_write[] = "read-write";
static const char *const replay_memory_access_types[]
  = { replay_memory_access_read_only, replay_memory_access_read_write,
      nullptr };
static const char *replay_memory_access = replay_memory_access_read_only;

/* The direction of the last resume.  */
static int record_btrace_execution_dir;

// One bit for each kind of move, set by resume and consumed by wait. The mask 15 used below is all
// four together (1 + 2 + 4 + 8), and a thread with one of them set counts as moving.
enum btrace_thread_flag
{
  BTHR_STEP = 1,
  BTHR_RSTEP = 2,
  BTHR_CONT = 4,
  BTHR_RCONT = 8,
};

// Wrapped in do and while so that it acts as one statement after an if. The arguments are
// evaluated only when record_debug is set, so they must not have side effects that the code relies
// on.
#define DEBUG(...)                                                            \
  do                                                                          \
    {                                                                         \
      if (record_debug)                                                       \
	{                                                                     \
	  stream_printf (stdlog_stream, "[record-btrace] ");                  \
	  stream_printf (stdlog_stream, __VA_ARGS__);                         \
	}                                                                     \
    }                                                                         \
  while (0)

static struct thread_record *
current_thread_or_error (void)
{
  struct thread_record *tp = thread_by_ptid (inferior_ptid);
  if (tp == nullptr)
    raise_error ("No thread.");
  return tp;
}

// Fetches the current thread's trace before testing it for emptiness. Callers may take the result
// to describe a non-empty trace, and need no check of their own for a missing thread.
static struct btrace_thread_info *
require_btrace (void)
{
  DEBUG ("require\n");
  struct thread_record *tp = current_thread_or_error ();
  btrace_fetch (tp);
  if (btrace_is_empty (tp))
    raise_error ("No trace.");
  return btrace_info (tp);
}

// Replay is judged for the whole target: one replaying thread is enough to change how memory
// access, register writes and thread queries are answered, even when the current thread is not the
// one in replay.
static int
any_replaying (void)
{
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if (!is_exited (tp->ptid) && btrace_is_replaying (tp))
      return 1;
  return 0;
}

/* Opening and closing.  */

static void
record_btrace_new_thread (struct thread_record *tp)
{
  struct exception_record rec;
  // An error in enabling the trace becomes a warning, so that it does not spread into the code
  // that announces the new thread.
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [tp] () { btrace_enable (tp); });
  if (rec.reason != 0)
    emit_warning ("%s", rec.message);
}

static struct observer *record_btrace_thread_observer;

// Both stopping the recording and closing the target come here, so the pointer is cleared after
// the detach and a second call does nothing.
static void
record_btrace_observer_detach (void)
{
  if (record_btrace_thread_observer != nullptr)
    {
      observer_detach_new_thread (record_btrace_thread_observer);
      record_btrace_thread_observer = nullptr;
    }
}

// The checks come first, then tracing is enabled thread by thread, and the observer and the target
// are put in place last, so a failure while enabling has just the threads to undo. ARGS is a list
// of thread numbers; null or empty selects all threads that have not exited.
static void
record_btrace_open (struct target_vector *, const char *args, int)
{
  DEBUG ("open\n");
  record_preopen ();
  if (!target_has_execution_current ())
    raise_error ("The program is not being run.");
  if (!current_target.to_supports_btrace (&current_target))
    raise_error ("Target does not support branch tracing.");
  if (non_stop)
    raise_error ("Record btrace can't debug inferior in non-stop mode.");

  // Records which threads this call enabled, so that a failure at the third of four threads
  // disables the first two again before the exception is passed on.
  std::vector<struct thread_record *> enabled;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
      if (!is_exited (tp->ptid)
	  && (args == nullptr || *args == '\0'
	      || list_contains_number (args, tp->num)))
	{
	  btrace_enable (tp);
	  enabled.push_back (tp);
	}
  });
  if (rec.reason != 0)
    {
      for (struct thread_record *tp : enabled)
	btrace_disable (tp);
      exception_raise (rec);
    }

  DEBUG ("attach thread observer\n");
  record_btrace_thread_observer
    = observer_attach_new_thread (record_btrace_new_thread);
  target_push (&record_btrace_ops);
  observer_notify_record_changed (inferior_current (), 1);
}

// The observer goes first, so that a thread created from here on is not enabled. A thread without
// a trace target, such as one left out by the thread list at opening, is skipped.
static void
record_btrace_stop_recording (struct target_vector *)
{
  DEBUG ("stop recording\n");
  record_btrace_observer_detach ();
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if (!is_exited (tp->ptid) && btrace_info (tp)->target != nullptr)
      btrace_disable (tp);
}

// Unlike the stop above, this tears down the trace of each thread that has not exited, without
// asking whether it has a trace target.
static void
record_btrace_close (struct target_vector *)
{
  record_btrace_observer_detach ();
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if (!is_exited (tp->ptid))
      btrace_teardown (tp);
}

/* Replay.  */

static void
record_btrace_start_replaying (struct thread_record *tp)
{
  struct btrace_thread_info *btinfo = btrace_info (tp);
  // Without a first function segment there is nothing to replay, and the iterator stays null; the
  // backward moves test for that after the call.
  if (btinfo->begin == nullptr)
    return;
  int executing = is_executing (tp->ptid);
  // The thread is marked as not executing while the register and frame caches are reset, and the
  // old mark is put back whether or not that succeeded.
  set_executing (tp->ptid, 0);
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    if (btinfo->replay != nullptr)
      raise_internal_error (__FILE__, __LINE__, "%s",
			    "btinfo->replay == NULL");
    btinfo->replay = new btrace_insn_iterator ();
    // Replay starts at the end of the trace, so a first step back lands one instruction before it.
    btrace_insn_end (btinfo->replay, btinfo);
    invalidate_regcaches_for_ptid (tp->ptid);
    reinit_frame_cache ();
  });
  set_executing (tp->ptid, executing);
  if (rec.reason != 0)
    {
      // A failed start must not leave an iterator behind, since a non-null one marks the thread as
      // replaying.
      delete btinfo->replay;
      btinfo->replay = nullptr;
      invalidate_regcaches_for_ptid (tp->ptid);
      exception_raise (rec);
    }
}

// Freeing the iterator returns the thread to its live position, and the registers and frames
// cached for the replay position have to go with it. A caller that holds a copy of the pointer
// must not use it afterwards.
static void
record_btrace_stop_replaying (struct thread_record *tp)
{
  struct btrace_thread_info *btinfo = btrace_info (tp);
  delete btinfo->replay;
  btinfo->replay = nullptr;
  invalidate_regcaches_for_ptid (tp->ptid);
  reinit_frame_cache ();
}

// Carries out the move that resume left in the flags. A completed step or a breakpoint is reported
// as a stop with the trap signal, and a move that runs out of trace as no history. A thread that
// is not replaying cannot move forward here, but a move backward starts replay for it.
static struct target_waitstatus
record_btrace_step_thread (struct thread_record *tp)
{
  struct btrace_thread_info *btinfo = btrace_info (tp);
  struct target_waitstatus status;
  status.kind = TARGET_WAITKIND_STOPPED;
  status.value.sig = KEZ_SIGNAL_TRAP;

  if (btrace_is_empty (tp))
    {
      status.kind = TARGET_WAITKIND_NO_HISTORY;
      return status;
    }
  unsigned int flags = btinfo->flags;
  // Cleared before the move, so that the thread no longer counts as moving even if the move raises
  // an error.
  btinfo->flags &= ~15u;
  DEBUG ("stepping %d (%s): %u\n", tp->num, target_ptid_to_string (tp->ptid),
	 flags);

  struct btrace_insn_iterator *replay = btinfo->replay;
  switch (flags)
    {
    case BTHR_STEP:
      {
	if (replay == nullptr)
	  {
	    status.kind = TARGET_WAITKIND_NO_HISTORY;
	    return status;
	  }
	// Reaching the end of the trace stops the replay, as below, so a thread that still replays is
	// expected to have an instruction to step to.
	unsigned int steps = btrace_insn_next (replay, 1);
	if (steps != 1)
	  raise_internal_error (__FILE__, __LINE__, "%s", "steps == 1");
	struct btrace_insn_iterator end;
	btrace_insn_end (&end, btinfo);
	// Arriving at the end by a step is still a normal stop, with the thread live again; the
	// continue case below reports the same arrival as no history.
	if (btrace_insn_cmp (replay, &end) == 0)
	  record_btrace_stop_replaying (tp);
	return status;
      }
    case BTHR_RSTEP:
      if (replay == nullptr)
	{
	  record_btrace_start_replaying (tp);
	  replay = btinfo->replay;
	}
      // The null test covers a trace that had nothing to start replaying from. If the iterator
      // cannot go back any further, the thread stays in replay where it is.
      if (replay == nullptr || btrace_insn_prev (replay, 1) == 0)
	status.kind = TARGET_WAITKIND_NO_HISTORY;
      return status;
    case BTHR_CONT:
      {
	if (replay == nullptr)
	  {
	    status.kind = TARGET_WAITKIND_NO_HISTORY;
	    return status;
	  }
	struct btrace_insn_iterator end;
	btrace_insn_end (&end, btinfo);
	// The iterator moves before breakpoints are looked at, so one at the starting position does
	// not stop the thread again at once: starting on 7 with breakpoints on 7 and 9, it passes 8
	// and stops on 9. The end is tested before the pc is read, because stopping the replay frees
	// the iterator.
	for (;;)
	  {
	    btrace_insn_next (replay, 1);
	    if (btrace_insn_cmp (replay, &end) == 0)
	      {
		record_btrace_stop_replaying (tp);
		status.kind = TARGET_WAITKIND_NO_HISTORY;
		return status;
	      }
	    CORE_ADDR pc = btrace_insn_get (replay);
	    DEBUG ("stepping %d (%s) ... %s\n", tp->num,
		   target_ptid_to_string (tp->ptid),
		   format_target_address (target_kezarch (), pc));
	    if (breakpoint_location_enabled_at (pc))
	      return status;
	  }
      }
    case BTHR_RCONT:
      if (replay == nullptr)
	{
	  record_btrace_start_replaying (tp);
	  replay = btinfo->replay;
	}
      // Moves first and tests afterwards, as in the forward case. With no breakpoint on the way,
      // the thread ends on the first instruction of the trace, still in replay.
      for (;;)
	{
	  if (replay == nullptr || btrace_insn_prev (replay, 1) == 0)
	    {
	      status.kind = TARGET_WAITKIND_NO_HISTORY;
	      return status;
	    }
	  CORE_ADDR pc = btrace_insn_get (replay);
	  DEBUG ("reverse-stepping %d (%s) ... %s\n", tp->num,
		 target_ptid_to_string (tp->ptid),
		 format_target_address (target_kezarch (), pc));
	  if (breakpoint_location_enabled_at (pc))
	    return status;
	}
    default:
      raise_internal_error (__FILE__, __LINE__, "%s",
			    "invalid stepping type.");
    }
}

// Outside replay and going forward, the request is passed to the target beneath. Otherwise it is
// just noted in the thread's flags for wait to perform. The direction is stored first, since wait
// consults it to make the same choice.
static void
record_btrace_resume (struct target_vector *ops, struct ptid ptid, int step,
		      int signal)
{
  DEBUG ("resume %s: %s\n", target_ptid_to_string (ptid),
	 step ? "step" : "cont");
  record_btrace_execution_dir = execution_direction_get ();

  // A request for all threads or for a whole process moves just the current thread through its
  // trace; a request for one thread moves that one.
  struct thread_record *tp
    = (thread_id_equal (ptid, minus_one_ptid) || thread_id_is_pid_only (ptid))
	? thread_by_ptid (inferior_ptid)
	: thread_by_ptid (ptid);
  if (tp == nullptr)
    raise_error ("Cannot find thread to resume.");

  // Going forward from a live thread means running the process, so replay is ended in the other
  // threads first. Otherwise the test below would find one of them, and the request would not
  // reach the target beneath.
  if (!btrace_is_replaying (tp) && !record_btrace_execution_dir)
    for (struct thread_record *other = thread_list; other != nullptr;
	 other = other->next)
      if (other != tp && btrace_is_replaying (other))
	record_btrace_stop_replaying (other);

  if (!any_replaying () && !record_btrace_execution_dir)
    {
      struct target_vector *beneath = ops->beneath;
      if (beneath == nullptr)
	raise_error ("Cannot find target for stepping.");
      beneath->to_resume (beneath, ptid, step, signal);
      return;
    }

  unsigned int flag
    = step ? (record_btrace_execution_dir ? BTHR_RSTEP : BTHR_STEP)
	   : (record_btrace_execution_dir ? BTHR_RCONT : BTHR_CONT);
  DEBUG ("resuming %d (%s): %u\n", tp->num, target_ptid_to_string (tp->ptid),
	 flag);
  struct btrace_thread_info *btinfo = btrace_info (tp);
  // A flag still set means that an earlier move has not been waited for. The new flag is set after
  // the fetch, so a fetch that raises an error leaves the thread unmarked.
  if ((btinfo->flags & 15u) != 0)
    raise_error ("Thread already moving.");
  btrace_fetch (tp);
  btinfo->flags |= flag;
}

// The opening test matches the one in resume, so a request that was passed down is also waited for
// below. In the other case the move is made here, before the call returns.
static struct ptid
record_btrace_wait (struct target_vector *ops, struct ptid ptid,
		    struct target_waitstatus *status, int options)
{
  DEBUG ("wait %s (0x%x)\n", target_ptid_to_string (ptid), options);
  if (!any_replaying () && !record_btrace_execution_dir)
    {
      struct target_vector *beneath = ops->beneath;
      if (beneath == nullptr)
	raise_error ("Cannot find target for waiting.");
      return beneath->to_wait (beneath, ptid, status, options);
    }

  // The thread asked for is taken if it has a move pending; otherwise, as with a wildcard id, the
  // first thread in the list that has one.
  struct thread_record *tp = thread_by_ptid (ptid);
  if (tp == nullptr || (btrace_info (tp)->flags & 15u) == 0)
    {
      tp = nullptr;
      for (struct thread_record *t = thread_list; t != nullptr; t = t->next)
	if (!is_exited (t->ptid) && (btrace_info (t)->flags & 15u) != 0)
	  {
	    tp = t;
	    break;
	  }
    }
  if (tp == nullptr)
    {
      DEBUG ("wait %s: no thread\n", target_ptid_to_string (ptid));
      status->kind = TARGET_WAITKIND_IGNORE;
      return minus_one_ptid;
    }

  *status = record_btrace_step_thread (tp);
  // In all-stop one stopped thread stops them all, so the pending moves of the others are dropped;
  // a later resume would otherwise complain that they are already moving.
  if (!non_stop)
    for (struct thread_record *t = thread_list; t != nullptr; t = t->next)
      if (!is_exited (t->ptid))
	btrace_info (t)->flags &= ~15u;
  struct btrace_thread_info *btinfo = btrace_info (tp);
  // The remembered history ranges belong to the old position. Without them the next history
  // command starts from where the thread is now.
  delete btinfo->insn_history_begin;
  delete btinfo->insn_history_end;
  delete btinfo->call_history_begin;
  delete btinfo->call_history_end;
  btinfo->insn_history_begin = btinfo->insn_history_end = nullptr;
  btinfo->call_history_begin = btinfo->call_history_end = nullptr;
  invalidate_regcaches_for_ptid (tp->ptid);
  return tp->ptid;
}

/* Registers and memory.  */

static void
record_btrace_fetch_registers (struct target_vector *ops,
			       struct regcache *regcache, int regno)
{
  struct thread_record *tp = thread_by_ptid (inferior_ptid);
  struct btrace_insn_iterator *replay
    = tp != nullptr ? btrace_info (tp)->replay : nullptr;
  if (replay != nullptr)
    {
      struct kezarch *arch = regcache_arch_of (regcache);
      int pcreg = kezarch_pc_regnum (arch);
      // A negative REGNO asks for all registers. In replay the trace supplies the pc and nothing
      // else, so a request for another register returns without supplying a value.
      if (pcreg < 0 || (regno >= 0 && regno != pcreg))
	return;
      kez_byte buf[8];
      // The trace gives the pc as a number, while the register cache takes bytes in the target's
      // order and of the register's own size.
      unsigned_to_bytes (buf, register_size (arch, pcreg),
			 kezarch_byte_order (arch), btrace_insn_get (replay));
      regcache_raw_supply (regcache, pcreg, buf);
      return;
    }
  ops->beneath->to_fetch_registers (ops->beneath, regcache, regno);
}

static void
record_btrace_store_registers (struct target_vector *ops,
			       struct regcache *regcache, int regno)
{
  if (any_replaying ())
    raise_error ("This record target does not allow writing registers.");
  ops->beneath->to_store_registers (ops->beneath, regcache, regno);
}

// There is nothing to prepare in replay, since the store itself raises an error then.
static void
record_btrace_prepare_to_store (struct target_vector *ops,
				struct regcache *regcache)
{
  if (any_replaying ())
    return;
  ops->beneath->to_prepare_to_store (ops->beneath, regcache);
}

// During replay the live memory may differ from what it was at the replay position. With the
// read-only setting, memory reads are therefore limited to sections flagged as read-only, and
// memory writes are refused. Other objects, and all requests under the read-write setting, go to
// the target beneath.
static enum target_xfer_status
record_btrace_xfer_partial (struct target_vector *ops,
			    enum target_object object, const char *annex,
			    kez_byte *readbuf, const kez_byte *writebuf,
			    ULONGEST offset, ULONGEST len,
			    ULONGEST *xfered_len)
{
  if (replay_memory_access == replay_memory_access_read_only
      && any_replaying () && object == TARGET_OBJECT_MEMORY)
    {
      if (writebuf != nullptr)
	{
	  *xfered_len = len;
	  return TARGET_XFER_UNAVAILABLE;
	}
      struct target_section_table *table = target_get_section_table (ops);
      bool allowed = false;
      if (table != nullptr)
	for (struct target_section *s = table->sections;
	     s < table->sections_end; s++)
	  if (s->addr <= offset && offset < s->endaddr
	      && (bfd_section_flags (s->the_bfd_section) & SEC_READONLY))
	    {
	      // A read may begin in the section and run past it, so it is cut at the section's end.
	      // With the end at 0x2000, an offset of 0x1ff0 and a length of 0x40, the length becomes
	      // 0x10.
	      if (len > s->endaddr - offset)
		len = s->endaddr - offset;
	      allowed = true;
	      break;
	    }
      if (!allowed)
	{
	  *xfered_len = len;
	  return TARGET_XFER_UNAVAILABLE;
	}
    }
  if (ops->beneath == nullptr)
    return TARGET_XFER_UNAVAILABLE;
  return ops->beneath->to_xfer_partial (ops->beneath, object, annex, readbuf,
					writebuf, offset, len, xfered_len);
}

/* Breakpoints go in with read-write access, whatever the setting.  */
static int
record_btrace_insert_breakpoint (struct target_vector *ops,
				 struct kezarch *arch,
				 struct bp_target_info *bp_tgt)
{
  const char *old = replay_memory_access;
  replay_memory_access = replay_memory_access_read_write;
  int ret = 0;
  struct exception_record rec;
  // Exceptions are held back until the user's setting is restored, and then continue to the
  // caller; otherwise a failed insertion would leave replay memory open for writing.
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    ret = ops->beneath->to_insert_breakpoint (ops->beneath, arch, bp_tgt);
  });
  replay_memory_access = old;
  if (rec.reason != 0)
    exception_raise (rec);
  return ret;
}

// Taking a breakpoint out also writes memory, so the setting is lifted and restored in the same
// way as for inserting one.
static int
record_btrace_remove_breakpoint (struct target_vector *ops,
				 struct kezarch *arch,
				 struct bp_target_info *bp_tgt)
{
  const char *old = replay_memory_access;
  replay_memory_access = replay_memory_access_read_write;
  int ret = 0;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    ret = ops->beneath->to_remove_breakpoint (ops->beneath, arch, bp_tgt);
  });
  replay_memory_access = old;
  if (rec.reason != 0)
    exception_raise (rec);
  return ret;
}

// In replay a thread in the debugger's own list counts as alive, and the process is not asked.
static int
record_btrace_thread_alive (struct target_vector *ops, struct ptid ptid)
{
  if (any_replaying ())
    return thread_by_ptid (ptid) != nullptr;
  if (ops->beneath == nullptr)
    return 0;
  return ops->beneath->to_thread_alive (ops->beneath, ptid);
}

static void
record_btrace_find_new_threads (struct target_vector *ops)
{
  if (any_replaying ())
    return;
  ops->beneath->to_find_new_threads (ops->beneath);
}

static int
record_btrace_can_execute_reverse (struct target_vector *)
{
  return 1;
}

// This is the direction stored by the last resume, so it need not match a direction chosen since
// then.
static int
record_btrace_execution_direction (struct target_vector *)
{
  return record_btrace_execution_dir;
}

static int
record_btrace_is_replaying (struct target_vector *)
{
  return any_replaying ();
}

// After a live breakpoint the pc may stand past the trap instruction, and this amount corrects it.
// In replay the pc comes from the trace and no trap was run, so a correction would move it off the
// instruction.
static CORE_ADDR
record_btrace_decr_pc_after_break (struct target_vector *ops,
				   struct kezarch *arch)
{
  if (any_replaying ())
    return 0;
  return ops->beneath->to_decr_pc_after_break (ops->beneath, arch);
}

/* Navigation.  */

static void
record_btrace_set_replay (struct thread_record *tp,
			  const struct btrace_insn_iterator *it)
{
  struct btrace_thread_info *btinfo = btrace_info (tp);
  // A null iterator, or one without a function, stands for the live position and ends the replay.
  if (it == nullptr || it->function == nullptr)
    record_btrace_stop_replaying (tp);
  else
    {
      // Jumping to the present position changes nothing, and the remembered history ranges are
      // kept too.
      if (btinfo->replay != nullptr
	  && btrace_insn_cmp (btinfo->replay, it) == 0)
	return;
      // Starting replay allocates the iterator at the end of the trace, and the assignment then
      // moves it to the wanted place. The caches are reset again afterwards, because the position
      // has changed since the start reset them.
      if (btinfo->replay == nullptr)
	record_btrace_start_replaying (tp);
      *btinfo->replay = *it;
      invalidate_regcaches_for_ptid (tp->ptid);
      reinit_frame_cache ();
    }
  delete btinfo->insn_history_begin;
  delete btinfo->insn_history_end;
  delete btinfo->call_history_begin;
  delete btinfo->call_history_end;
  btinfo->insn_history_begin = btinfo->insn_history_end = nullptr;
  btinfo->call_history_begin = btinfo->call_history_end = nullptr;
}

// The frame cache is dropped first, so that the frame printed is worked out from the new position.
static void
print_selected_frame (void)
{
  reinit_frame_cache ();
  frame_and_source_print (get_selected_frame (nullptr), 1, SRC_AND_LOC, 1, 1);
}

static void
record_btrace_goto_begin (struct target_vector *)
{
  struct thread_record *tp = thread_by_ptid (inferior_ptid);
  struct btrace_thread_info *btinfo = require_btrace ();
  struct btrace_insn_iterator begin;
  btrace_insn_begin (&begin, btinfo);
  record_btrace_set_replay (tp, &begin);
  print_selected_frame ();
}

// Going to the end just leaves replay and asks for no trace, so an empty trace is no error here,
// unlike in the other two jumps.
static void
record_btrace_goto_end (struct target_vector *)
{
  struct thread_record *tp = current_thread_or_error ();
  record_btrace_set_replay (tp, nullptr);
  print_selected_frame ();
}

static void
record_btrace_goto (struct target_vector *, ULONGEST insn)
{
  // Checked before the cast to unsigned int, which would otherwise wrap: 4294967297 would become 1
  // and select a different instruction.
  if (insn > UINT_MAX)
    raise_error ("Instruction number out of range.");
  struct thread_record *tp = thread_by_ptid (inferior_ptid);
  struct btrace_thread_info *btinfo = require_btrace ();
  struct btrace_insn_iterator it;
  if (!btrace_find_insn_by_number (&it, btinfo, (unsigned int) insn))
    raise_error ("No such instruction.");
  record_btrace_set_replay (tp, &it);
  print_selected_frame ();
}

static void
record_btrace_info (struct target_vector *)
{
  DEBUG ("info\n");
  struct thread_record *tp = thread_by_ptid (inferior_ptid);
  if (tp == nullptr)
    {
      stdout_printf ("No thread.\n");
      return;
    }
  btrace_fetch (tp);
  struct btrace_thread_info *btinfo = btrace_info (tp);
  unsigned int insns = 0, calls = 0;
  if (!btrace_is_empty (tp))
    {
      struct btrace_call_iterator call;
      // The end iterator stands one past the last entry counted, so it is moved back by one. The
      // number of that entry then serves as the count, with no walk over the trace; the
      // instructions below are handled alike.
      btrace_call_end (&call, btinfo);
      btrace_call_prev (&call, 1);
      calls = btrace_call_number (&call);
      struct btrace_insn_iterator insn;
      btrace_insn_end (&insn, btinfo);
      btrace_insn_prev (&insn, 1);
      insns = btrace_insn_number (&insn);
    }
  stdout_printf ("Recorded %u instructions in %u functions for thread %d "
		 "(%s).\n",
		 insns, calls, tp->num, target_ptid_to_string (tp->ptid));
  if (btinfo->replay != nullptr)
    stdout_printf ("Replay in progress.  At instruction %u.\n",
		   btrace_insn_number (btinfo->replay));
}

/* Histories.  */

static void
btrace_insn_history_print (struct ui_out *uiout,
			   const struct btrace_insn_iterator *begin,
			   const struct btrace_insn_iterator *end, int flags)
{
  DEBUG ("itrace (0x%x): [%u; %u)\n", flags, btrace_insn_number (begin),
	 btrace_insn_number (end));
  struct kezarch *arch = target_kezarch ();
  struct btrace_insn_iterator it = *begin;
  // END is exclusive. The loop also stops when the iterator cannot advance, so it ends even if END
  // is not met.
  while (btrace_insn_cmp (&it, end) != 0)
    {
      CORE_ADDR pc = btrace_insn_get (&it);
      out_field_printf (uiout, "index", "%u", btrace_insn_number (&it));
      out_text (uiout, "\t");
      // The range from pc to pc + 1 is one byte long, so it takes in the start of a single
      // instruction and each index gets its own line.
      disassembly_print (arch, uiout, nullptr, flags, 1, pc, pc + 1);
      if (btrace_insn_next (&it, 1) == 0)
	break;
    }
}

// The size of SIZE is the number of instructions and its sign the direction. The first call after
// a move starts from the thread's position, and later calls page on from the remembered range:
// after [91; 101), a SIZE of 10 shows 101 to 110 and a SIZE of -10 shows 81 to 90.
static void
record_btrace_insn_history (struct target_vector *, int size, int flags)
{
  struct ui_out *uiout = current_uiout;
  struct cleanup *chain = out_tuple_begin_scoped (uiout, "insn history");
  if (size == 0)
    raise_error ("Bad record instruction-history-size.");
  struct btrace_thread_info *btinfo = require_btrace ();
  struct btrace_insn_iterator begin, end;
  unsigned int covered = 0;
  unsigned int context = size < 0 ? -size : size;
  if (btinfo->insn_history_begin == nullptr)
    {
      DEBUG ("insn-history (0x%x): %d\n", flags, size);
      if (btinfo->replay != nullptr)
	begin = *btinfo->replay;
      else
	btrace_insn_end (&begin, btinfo);
      end = begin;
      if (size < 0)
	{
	  // Counting back includes the current instruction, so END first moves past it. At 100 with a
	  // SIZE of -10, BEGIN goes back nine and 91 to 100 are shown. At 3 in a trace that begins at
	  // 1, just two lie behind, and the last step adds seven ahead, giving 1 to 10.
	  covered = btrace_insn_next (&end, 1);
	  covered += btrace_insn_prev (&begin, context - covered);
	  covered += btrace_insn_next (&end, context - covered);
	}
      else
	{
	  // What is missing ahead is made up from behind. Outside replay both iterators are at the end
	  // and nothing lies ahead, so a SIZE of 10 yields the last ten instructions.
	  covered = btrace_insn_next (&end, context);
	  covered += btrace_insn_prev (&begin, context - covered);
	}
    }
  else
    {
      begin = *btinfo->insn_history_begin;
      end = *btinfo->insn_history_end;
      DEBUG ("insn-history (0x%x): %d, prev: [%u; %u)\n", flags, size,
	     btrace_insn_number (&begin), btrace_insn_number (&end));
      if (size < 0)
	{
	  end = begin;
	  covered = btrace_insn_prev (&begin, context);
	}
      else
	{
	  begin = end;
	  covered = btrace_insn_next (&end, context);
	}
    }
  if (covered > 0)
    btrace_insn_history_print (uiout, &begin, &end, flags);
  else if (size < 0)
    stdout_printf ("At the start of the branch trace record.\n");
  else
    stdout_printf ("At the end of the branch trace record.\n");
  // Stored even when nothing was covered. Paging back from a range that begins at 1, the start of
  // the trace, leaves [1; 1), so the next forward request shows the first instructions again.
  btrace_set_insn_history (btinfo, &begin, &end);
  cleanup_run_to (chain);
}

static void
record_btrace_insn_history_range (struct target_vector *, ULONGEST from,
				  ULONGEST to, int flags)
{
  struct ui_out *uiout = current_uiout;
  struct cleanup *chain = out_tuple_begin_scoped (uiout, "insn history");
  DEBUG ("insn-history (0x%x): [%u; %u)\n", flags, (unsigned int) from,
	 (unsigned int) to);
  if (from > UINT_MAX || to > UINT_MAX || to < from)
    raise_error ("Bad range.");
  struct btrace_thread_info *btinfo = require_btrace ();
  struct btrace_insn_iterator begin, end;
  if (!btrace_find_insn_by_number (&begin, btinfo, (unsigned int) from))
    raise_error ("Range out of bounds.");
  // TO is inclusive, while the printer takes an exclusive end: 5 to 9 becomes [5; 10). A TO beyond
  // the trace is cut to its end, whereas a FROM that cannot be found is an error.
  if (btrace_find_insn_by_number (&end, btinfo, (unsigned int) to))
    btrace_insn_next (&end, 1);
  else
    btrace_insn_end (&end, btinfo);
  btrace_insn_history_print (uiout, &begin, &end, flags);
  btrace_set_insn_history (btinfo, &begin, &end);
  cleanup_run_to (chain);
}

/* The range [FROM - |SIZE| + 1, FROM] or [FROM, FROM + SIZE - 1].  */
static void
history_from_range (ULONGEST from, int size, ULONGEST *begin, ULONGEST *end)
{
  if (size < 0)
    {
      *end = from;
      // With FROM 20 and SIZE -5, BACK is 4 and the range is 16 to 20. With FROM 3 and SIZE -10,
      // BACK is 9 and the beginning is held at 0 instead of wrapping to a huge number.
      ULONGEST back = (ULONGEST) -size - 1;
      *begin = from > back ? from - back : 0;
    }
  else
    {
      *begin = from;
      *end = from + size - 1;
      // An unsigned sum that wraps comes out smaller than FROM. The end is then set to the largest
      // value, which the range functions reject as above UINT_MAX.
      if (*end < from)
	*end = (ULONGEST) -1;
    }
}

static void
record_btrace_insn_history_from (struct target_vector *self, ULONGEST from,
				 int size, int flags)
{
  if (size == 0)
    raise_error ("Bad record instruction-history-size.");
  ULONGEST begin, end;
  history_from_range (from, size, &begin, &end);
  record_btrace_insn_history_range (self, begin, end, flags);
}

// FLAGS adds parts to each line: 4 indents by call depth, 2 gives the instruction range, and 1 the
// source file and lines.
static void
btrace_call_history_print (struct ui_out *uiout,
			   const struct btrace_thread_info *btinfo,
			   const struct btrace_call_iterator *begin,
			   const struct btrace_call_iterator *end, int flags)
{
  DEBUG ("ftrace (0x%x): [%u; %u)\n", flags, btrace_call_number (begin),
	 btrace_call_number (end));
  struct btrace_call_iterator it = *begin;
  while (btrace_call_cmp (&it, end) < 0)
    {
      const struct btrace_function *bfun = btrace_call_get (&it);
      if (bfun == nullptr)
	break;
      out_field_printf (uiout, "index", "%u", bfun->number);
      out_text (uiout, "\t");
      // The depth is the sum of the segment's own level and an offset kept for the whole trace.
      // With a level of -2 and an offset of 3, the name is indented by one step of two spaces.
      if (flags & 4)
	for (int level = bfun->level + btinfo->level; level > 0; level--)
	  out_text (uiout, "  ");
      const char *name = bfun->sym != nullptr ? symbol_print_name (bfun->sym)
			 : bfun->msym != nullptr
			   ? minsym_print_name (bfun->msym)
			   : nullptr;
      if (name != nullptr)
	out_field_string (uiout, "function", name);
      else if (!ui_out_is_mi_like_p (uiout))
	out_field_string (uiout, "function", "??");
      if (flags & 2)
	{
	  if (bfun->insn.empty ())
	    raise_internal_error (__FILE__, __LINE__, "%s", "size > 0");
	  out_text (uiout, "\tinst ");
	  out_field_printf (uiout, "insn begin", "%u", bfun->insn_offset);
	  out_text (uiout, ",");
	  // The end shown is inclusive: a segment at offset 21 with 4 instructions is printed as
	  // 21,24.
	  out_field_printf (uiout, "insn end", "%u",
			    bfun->insn_offset
			      + (unsigned int) bfun->insn.size () - 1);
	}
      if ((flags & 1) && bfun->sym != nullptr
	  && symbol_symtab (bfun->sym) != nullptr)
	{
	  out_text (uiout, "\tat ");
	  out_field_string (uiout, "file",
			    symbol_symtab (bfun->sym)->filename);
	  if (bfun->lend >= bfun->lbegin)
	    {
	      out_text (uiout, ":");
	      out_field_int (uiout, "min line", bfun->lbegin);
	      if (bfun->lend != bfun->lbegin)
		{
		  out_text (uiout, ",");
		  out_field_int (uiout, "max line", bfun->lend);
		}
	    }
	}
      out_text (uiout, "\n");
      if (btrace_call_next (&it, 1) == 0)
	break;
    }
}

// Pages through function segments by the same scheme as the instruction history, but with a
// remembered range of its own, so paging in one listing does not shift the other.
static void
record_btrace_call_history (struct target_vector *, int size, int flags)
{
  struct ui_out *uiout = current_uiout;
  struct cleanup *chain = out_tuple_begin_scoped (uiout, "insn history");
  if (size == 0)
    raise_error ("Bad record function-call-history-size.");
  struct btrace_thread_info *btinfo = require_btrace ();
  struct btrace_call_iterator begin, end;
  unsigned int covered = 0;
  unsigned int context = size < 0 ? -size : size;
  if (btinfo->call_history_begin == nullptr)
    {
      DEBUG ("call-history (0x%x): %d\n", flags, size);
      if (btinfo->replay != nullptr)
	{
	  // Built by hand from the replay position, so that the listing starts from the segment that
	  // holds the current instruction.
	  begin.btinfo = btinfo;
	  begin.function = btinfo->replay->function;
	}
      else
	btrace_call_end (&begin, btinfo);
      end = begin;
      if (size < 0)
	{
	  covered = btrace_call_next (&end, 1);
	  covered += btrace_call_prev (&begin, context - covered);
	  covered += btrace_call_next (&end, context - covered);
	}
      else
	{
	  covered = btrace_call_next (&end, context);
	  covered += btrace_call_prev (&begin, context - covered);
	}
    }
  else
    {
      begin = *btinfo->call_history_begin;
      end = *btinfo->call_history_end;
      DEBUG ("call-history (0x%x): %d, prev: [%u; %u)\n", flags, size,
	     btrace_call_number (&begin), btrace_call_number (&end));
      if (size < 0)
	{
	  end = begin;
	  covered = btrace_call_prev (&begin, context);
	}
      else
	{
	  begin = end;
	  covered = btrace_call_next (&end, context);
	}
    }
  if (covered > 0)
    btrace_call_history_print (uiout, btinfo, &begin, &end, flags);
  else if (size < 0)
    stdout_printf ("At the start of the branch trace record.\n");
  else
    stdout_printf ("At the end of the branch trace record.\n");
  btrace_set_call_history (btinfo, &begin, &end);
  cleanup_run_to (chain);
}

static void
record_btrace_call_history_range (struct target_vector *, ULONGEST from,
				  ULONGEST to, int flags)
{
  struct ui_out *uiout = current_uiout;
  struct cleanup *chain = out_tuple_begin_scoped (uiout, "func history");
  DEBUG ("call-history (0x%x): [%u; %u)\n", flags, (unsigned int) from,
	 (unsigned int) to);
  if (from > UINT_MAX || to > UINT_MAX || to < from)
    raise_error ("Bad range.");
  struct btrace_thread_info *btinfo = require_btrace ();
  struct btrace_call_iterator begin, end;
  if (!btrace_find_call_by_number (&begin, btinfo, (unsigned int) from))
    raise_error ("Range out of bounds.");
  // As for instructions, an inclusive TO becomes an exclusive end, so 2 to 4 is [2; 5), and a TO
  // beyond the last segment is cut to the end.
  if (btrace_find_call_by_number (&end, btinfo, (unsigned int) to))
    btrace_call_next (&end, 1);
  else
    btrace_call_end (&end, btinfo);
  btrace_call_history_print (uiout, btinfo, &begin, &end, flags);
  btrace_set_call_history (btinfo, &begin, &end);
  cleanup_run_to (chain);
}

static void
record_btrace_call_history_from (struct target_vector *self, ULONGEST from,
				 int size, int flags)
{
  if (size == 0)
    raise_error ("Bad record function-call-history-size.");
  ULONGEST begin, end;
  history_from_range (from, size, &begin, &end);
  record_btrace_call_history_range (self, begin, end, flags);
}

/* Frame unwinders that rebuild the call stack from the trace.  */

struct btrace_frame_cache
{
  struct thread_record *tp;
  struct stack_frame *frame;
  // The segment this frame stands for; the next outer frame follows its up link to find its own.
  const struct btrace_function *bfun;
};

// Keyed by frame, because a sniffer is handed the inner frame and must find the segment chosen for
// it. The map owns its entries from the time a frame is accepted until the dealloc hook deletes
// them.
static std::map<struct stack_frame *, btrace_frame_cache *> &
btrace_frame_caches (void)
{
  static std::map<struct stack_frame *, btrace_frame_cache *> map;
  return map;
}

// Null means that neither of these unwinders claimed the frame, and the sniffers then decline the
// next outer frame as well.
static const struct btrace_function *
btrace_get_frame_function (struct stack_frame *frame)
{
  auto it = btrace_frame_caches ().find (frame);
  return it == btrace_frame_caches ().end () ? nullptr : it->second->bfun;
}

// A missing caller is reported as unavailable and not as the outermost frame, since the trace may
// begin after the caller was entered.
static enum unwind_stop_reason
record_btrace_frame_unwind_stop_reason (struct stack_frame *,
					void **this_cache)
{
  const struct btrace_frame_cache *cache
    = (const struct btrace_frame_cache *) *this_cache;
  if (cache->bfun->up == nullptr)
    return UNWIND_UNAVAILABLE;
  return UNWIND_NONE;
}

static void
record_btrace_frame_this_id (struct stack_frame *this_frame, void **this_cache,
			     struct frame_id *this_id)
{
  const struct btrace_frame_cache *cache
    = (const struct btrace_frame_cache *) *this_cache;
  const struct btrace_function *bfun = cache->bfun;
  // A function that makes calls can be split into several segments. Going back to the first one
  // gives the same number for each of them, so the frame keeps its id when replay passes over a
  // call.
  while (bfun->segment_prev != nullptr)
    bfun = bfun->segment_prev;
  CORE_ADDR code = get_frame_func (this_frame);
  // Two activations of a recursive function share the code address, and the number of the first
  // segment tells them apart. The stack address is marked as unavailable, because the trace does
  // not hold it.
  CORE_ADDR special = bfun->number;
  *this_id = frame_ident_make_unavailable_stack_special (code, special);
  DEBUG ("[frame] %s id: (!stack, pc=%s, special=%s)\n",
	 bfun->sym != nullptr	 ? symbol_print_name (bfun->sym)
	 : bfun->msym != nullptr ? minsym_print_name (bfun->msym)
				 : "??",
	 hex_text (code), hex_text (special));
}

static struct value *
record_btrace_frame_prev_register (struct stack_frame *this_frame,
				   void **this_cache, int regnum)
{
  const struct btrace_frame_cache *cache
    = (const struct btrace_frame_cache *) *this_cache;
  struct kezarch *arch = frame_get_arch (this_frame);
  if (regnum != kezarch_pc_regnum (arch))
    error_throw (ERR_NOT_AVAILABLE,
		 "Registers are not available in btrace record history");
  const struct btrace_function *bfun = cache->bfun;
  const struct btrace_function *caller = bfun->up;
  if (caller == nullptr)
    error_throw (ERR_NOT_AVAILABLE, "No caller in btrace record history");
  CORE_ADDR pc;
  // With this flag the up link leads to the segment returned into, whose first instruction is the
  // return address. Otherwise the caller's segment ends with the call, and the return address
  // follows it: a call of 5 bytes at 0x400 gives 0x405.
  if ((bfun->flags & BFUN_UP_LINKS_TO_RET) != 0)
    pc = caller->insn.front ();
  else
    {
      pc = caller->insn.back ();
      pc += insn_length (arch, pc);
    }
  DEBUG ("[frame] unwound PC in %s on level %d: %s\n",
	 bfun->sym != nullptr	 ? symbol_print_name (bfun->sym)
	 : bfun->msym != nullptr ? minsym_print_name (bfun->msym)
				 : "??",
	 bfun->level, format_target_address (arch, pc));
  return unwound_value_address (this_frame, regnum, pc);
}

static int
record_btrace_frame_accept (struct stack_frame *this_frame, void **this_cache,
			    const struct btrace_function *bfun,
			    const char *what)
{
  if (bfun == nullptr)
    return 0;
  DEBUG ("[frame] sniffed %sframe for %s on level %d\n", what,
	 bfun->sym != nullptr	 ? symbol_print_name (bfun->sym)
	 : bfun->msym != nullptr ? minsym_print_name (bfun->msym)
				 : "??",
	 frame_level_of (this_frame));
  // A frame may be claimed once. A second entry would replace the first in the map and lose its
  // memory.
  if (btrace_frame_caches ().count (this_frame) != 0)
    raise_internal_error (__FILE__, __LINE__, "%s", "*slot == NULL");
  btrace_frame_cache *cache = new btrace_frame_cache ();
  cache->tp = thread_by_ptid (inferior_ptid);
  cache->frame = this_frame;
  cache->bfun = bfun;
  btrace_frame_caches ()[this_frame] = cache;
  *this_cache = cache;
  return 1;
}

static int
record_btrace_frame_sniffer (const struct frame_unwinder *,
			     struct stack_frame *this_frame, void **this_cache)
{
  const struct btrace_function *bfun = nullptr;
  struct stack_frame *next = frame_next_of (this_frame);
  // The innermost frame takes the segment at the replay position. Outside replay BFUN stays null
  // and the frame is declined, which leaves it to other unwinders.
  if (next == nullptr || frame_level_of (this_frame) == 0)
    {
      struct thread_record *tp = thread_by_ptid (inferior_ptid);
      if (tp != nullptr && btrace_info (tp)->replay != nullptr)
	bfun = btrace_info (tp)->replay->function;
    }
  else
    {
      const struct btrace_function *callee = btrace_get_frame_function (next);
      // A caller reached through a tail-call link is left to the tail-call sniffer, which tests
      // the same flag the other way round, so one frame is not accepted by both.
      if (callee != nullptr
	  && (callee->flags & BFUN_UP_LINKS_TO_TAILCALL) == 0)
	bfun = callee->up;
    }
  return record_btrace_frame_accept (this_frame, this_cache, bfun, "");
}

static int
record_btrace_tailcall_frame_sniffer (const struct frame_unwinder *,
				      struct stack_frame *this_frame,
				      void **this_cache)
{
  struct stack_frame *next = frame_next_of (this_frame);
  if (next == nullptr)
    return 0;
  const struct btrace_function *callee = btrace_get_frame_function (next);
  if (callee == nullptr || (callee->flags & BFUN_UP_LINKS_TO_TAILCALL) == 0)
    return 0;
  return record_btrace_frame_accept (this_frame, this_cache, callee->up,
				     "tailcall ");
}

// Has to run for each accepted frame: an entry left behind would trip the check in
// record_btrace_frame_accept if a later frame had the same address.
static void
record_btrace_frame_dealloc_cache (struct stack_frame *self, void *)
{
  auto it = btrace_frame_caches ().find (self);
  if (it == btrace_frame_caches ().end ())
    raise_internal_error (__FILE__, __LINE__, "%s", "slot != NULL");
  delete it->second;
  btrace_frame_caches ().erase (it);
}

static const struct frame_unwinder record_btrace_frame_unwind = {
  NORMAL_FRAME,
  record_btrace_frame_unwind_stop_reason,
  record_btrace_frame_this_id,
  record_btrace_frame_prev_register,
  nullptr,
  record_btrace_frame_sniffer,
  record_btrace_frame_dealloc_cache,
  nullptr,
};

// Differs from the table above in the frame type and the sniffer; the id, the register and the
// cleanup code are shared.
static const struct frame_unwinder record_btrace_tailcall_frame_unwind = {
  TAILCALL_FRAME,
  record_btrace_frame_unwind_stop_reason,
  record_btrace_frame_this_id,
  record_btrace_frame_prev_register,
  nullptr,
  record_btrace_tailcall_frame_sniffer,
  record_btrace_frame_dealloc_cache,
  nullptr,
};

static const struct frame_unwinder *
record_btrace_get_unwinder (struct target_vector *)
{
  return &record_btrace_frame_unwind;
}

static const struct frame_unwinder *
record_btrace_get_tailcall_unwinder (struct target_vector *)
{
  return &record_btrace_tailcall_frame_unwind;
}

/* Commands.  */

static struct cmd_list_element *set_record_btrace_cmdlist;
static struct cmd_list_element *show_record_btrace_cmdlist;

static void
cmd_record_btrace_start (char *args, int from_tty)
{
  if (args != nullptr && *args != '\0')
    raise_error ("Invalid argument.");
  // Goes through the target command, so that recording started this way takes the same path as a
  // target chosen by name.
  char line[] = "target record-btrace";
  top_level->run_command_line (line, from_tty);
}

// Serves both the set and the show prefix: without a subcommand, either one prints the current
// values.
static void
cmd_set_record_btrace (char *, int from_tty)
{
  print_show_list (show_record_btrace_cmdlist, from_tty, "");
}

static void
show_replay_memory_access (struct ui_file *file, int,
			   struct cmd_list_element *, const char *)
{
  stream_printf (file, "Replay memory access is %s.\n", replay_memory_access);
}

static void
init_record_btrace_ops (void)
{
  struct target_vector *t = &record_btrace_ops;
  t->to_shortname = "record-btrace";
  t->to_longname = "Branch tracing target";
  t->to_doc = "Collect control-flow trace and provide the execution "
	      "history.";
  t->to_open = record_btrace_open;
  t->to_close = record_btrace_close;
  t->to_stop_recording = record_btrace_stop_recording;
  // These four come from the record code shared with other record targets, and are not defined
  // here.
  t->to_detach = record_detach;
  t->to_disconnect = record_disconnect;
  t->to_mourn_inferior = record_mourn_inferior;
  t->to_kill = record_kill;
  t->to_resume = record_btrace_resume;
  t->to_wait = record_btrace_wait;
  t->to_fetch_registers = record_btrace_fetch_registers;
  t->to_store_registers = record_btrace_store_registers;
  t->to_prepare_to_store = record_btrace_prepare_to_store;
  t->to_insert_breakpoint = record_btrace_insert_breakpoint;
  t->to_remove_breakpoint = record_btrace_remove_breakpoint;
  t->to_xfer_partial = record_btrace_xfer_partial;
  t->to_thread_alive = record_btrace_thread_alive;
  t->to_find_new_threads = record_btrace_find_new_threads;
  t->to_can_execute_reverse = record_btrace_can_execute_reverse;
  t->to_execution_direction = record_btrace_execution_direction;
  t->to_info_record = record_btrace_info;
  t->to_record_is_replaying = record_btrace_is_replaying;
  t->to_goto_record_begin = record_btrace_goto_begin;
  t->to_goto_record_end = record_btrace_goto_end;
  t->to_goto_record = record_btrace_goto;
  t->to_insn_history = record_btrace_insn_history;
  t->to_insn_history_from = record_btrace_insn_history_from;
  t->to_insn_history_range = record_btrace_insn_history_range;
  t->to_call_history = record_btrace_call_history;
  t->to_call_history_from = record_btrace_call_history_from;
  t->to_call_history_range = record_btrace_call_history_range;
  t->to_decr_pc_after_break = record_btrace_decr_pc_after_break;
  t->to_get_unwinder = record_btrace_get_unwinder;
  t->to_get_tailcall_unwinder = record_btrace_get_tailcall_unwinder;
  t->to_stratum = record_stratum;
  t->to_magic = OPS_MAGIC;
}

void
_initialize_record_btrace (void)
{
  install_cmd ("btrace", COMMAND_OBSCURE, cmd_record_btrace_start,
	       "Start branch trace recording.", &record_cmdlist);
  add_alias_cmd ("b", "btrace", COMMAND_OBSCURE, 1, &record_cmdlist);

  install_prefix_cmd ("btrace", COMMAND_SUPPORT, cmd_set_record_btrace,
		      "Set record options", &set_record_btrace_cmdlist,
		      "set record btrace ", 0, &set_record_cmdlist);
  install_prefix_cmd ("btrace", COMMAND_SUPPORT, cmd_set_record_btrace,
		      "Show record options", &show_record_btrace_cmdlist,
		      "show record btrace ", 0, &show_record_cmdlist);
  install_setshow_enum_cmd (
    "replay-memory-access", COMMAND_NONE, replay_memory_access_types,
    &replay_memory_access,
    "Set what memory accesses are allowed during replay.",
    "Show what memory accesses are allowed during replay.",
    "Default is READ-ONLY.\n\nThe btrace record target does not trace "
    "data.\nThe memory therefore corresponds to the live target and not to "
    "the current replay position.\n\nWhen READ-ONLY, allow accesses to "
    "read-only memory during replay.\nWhen READ-WRITE, allow accesses to "
    "read-only and read-write memory during replay.",
    nullptr, show_replay_memory_access, &set_record_btrace_cmdlist,
    &show_record_btrace_cmdlist);

  // The table is filled before it is registered, so that target_register sees the target's name
  // and methods.
  init_record_btrace_ops ();
  target_register (&record_btrace_ops);

  /* Traces refer to object files' symbols and to threads.  */
  observer_attach_free_objfile (btrace_free_objfile);
  observer_attach_thread_exit (
    [] (struct thread_record *tp, int) { btrace_thread_forget (tp); });
}
