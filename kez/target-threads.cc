/* Threads as the targets report them, announced with the target's name
   for them, and the inferiors whose processes a target executes.  */

#include "target-threads.h"
#include "annotate.h"
#include "inferior-list.h"
#include "target.h"
#include "utils.h"
#include "common/thread-identity.h"
#include "kezarch.h"
#include "ui-file.h"
#include "regcache.h"
#include "exceptions.h"

#include <chrono>

struct thread_record *
thread_add_with_private (struct ptid ptid, void *private_data)
{
  struct thread_record *result = thread_add_silent (ptid);
  result->private_data = private_data;
  if (print_thread_events)
    stdout_printf_paged ("[New %s]\n", target_ptid_to_string (ptid));
  annotate_new_thread ();
  return result;
}

struct thread_record *
thread_add (struct ptid ptid)
{
  return thread_add_with_private (ptid, nullptr);
}

int
inferiors_any_executing (void)
{
  for (struct inferior *inf = inferior_list; inf != nullptr; inf = inf->next)
    if (inf->pid != 0)
      {
	struct thread_record *tp = thread_first_of_pid (inf->pid);
	if (tp != nullptr && target_any_has_execution_for (tp->ptid))
	  return 1;
      }
  return 0;
}

/* ------------------------------------------------------------------ */
/* A step over a breakpoint with the other threads held.  */

/* A step over a breakpoint in place, with the other threads held, that
   is under way: one over a system call that waits for another thread
   never ends, and the user hears of it once when it has waited for
   HELD_STEP_OVER_NOTICE_DELAY.  */
static struct
{
  int active;
  int told;
  struct ptid ptid;
  struct kezarch *arch;
  CORE_ADDR pc;
  std::chrono::steady_clock::time_point since;
} held_step_over;

static constexpr std::chrono::milliseconds held_step_over_notice_delay (2000);

void
held_step_over_begin (struct regcache *regcache, CORE_ADDR pc)
{
  struct kezarch *arch = regcache_arch_of (regcache);
  int syscall = 0;
  if (kezarch_insn_is_syscall_p (arch))
    {
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	syscall = kezarch_insn_is_syscall (arch, pc);
      });
    }
  if (!syscall)
    return;
  int same = held_step_over.told && held_step_over.arch == arch
	     && held_step_over.pc == pc
	     && thread_id_equal (held_step_over.ptid, inferior_ptid);
  held_step_over.active = 1;
  if (same)
    return;
  held_step_over.told = 0;
  held_step_over.ptid = inferior_ptid;
  held_step_over.arch = arch;
  held_step_over.pc = pc;
  held_step_over.since = std::chrono::steady_clock::now ();
}

void
held_step_over_notice (void)
{
  if (!held_step_over.active || held_step_over.told
      || (std::chrono::steady_clock::now () - held_step_over.since
	  < held_step_over_notice_delay))
    return;
  held_step_over.told = 1;
  stdout_printf (
    "stepping over the breakpoint at %s waits for a system "
    "call; Ctrl-C to interrupt; `set displaced-stepping on` "
    "steps it while other threads run\n",
    format_target_address (held_step_over.arch, held_step_over.pc));
  stream_flush (stdout_stream);
}

void
held_step_over_end (void)
{
  held_step_over.active = 0;
}

void
held_step_over_told_forget (void)
{
  held_step_over.told = 0;
}
