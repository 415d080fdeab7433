/* Threads as the targets report them, announced with the target's name
   for them, and the inferiors whose processes a target executes.  */

#include "target-threads.h"
#include "annotate.h"
#include "inferior-list.h"
#include "target.h"
#include "utils.h"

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

void (*wait_state_reset_hook) (void);

void (*wait_for_inferior_hook) (void);

void (*normal_stop_hook) (void);

void (*created_program_setup_hook) (struct target_vector *target,
				    int from_tty);

void (*mark_breakpoints_out_hook) (void);

void (*reset_breakpoints_for_inferior_start_hook) (void);

void (*observer_mode_update_hook) (void);

void (*detach_prepare_hook) (void);

void (*wait_idle_hook) (void);
