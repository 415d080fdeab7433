/* What the layers below run control ask of the inferiors, their threads
   and run control: the inferior and thread records, the inferior list and
   the selected thread, per-inferior data, calls into the program, core
   and executable files, the services of breakpoints and shared libraries
   that the inferior and target modules call, the thread list, run
   control's state machine and a thread's run-control record, the signal
   table's size, and printing frames with their source lines.
   inferior.cc, thread.cc, infcall.cc, infcmd.cc, infrun.cc, stack.cc and
   the other run-control modules define them; inferior.h, thread.h,
   infcmd.h, infrun.h and stack.h declare the rest.  */
#ifndef KEZ_INFERIOR_ACCESS_H
#define KEZ_INFERIOR_ACCESS_H

#include "defs.h"
#include "frame-id.h"
#include "registry.h"
#include "common/wait-status-text.h"

struct bpstat;
struct breakpoint;
struct continuation;
struct symtab;

/* One program being debugged: the fields the rest of the debugger
   reads.  */
struct inferior
{
  struct inferior *next;
  /* The number shown to the user, 1 for the first.  */
  int num;
  /* Process id, 0 when no process runs.  */
  int pid;
  struct address_space *aspace;
  struct program_space *pspace;
  /* The terminal of the next run, or null for the debugger's own.  */
  char *terminal;
  /* Non-zero when the process was attached to rather than started.  */
  int attach_flag;
  /* Continuations, newest first.  */
  struct continuation *continuations;
  /* The target could not report a real process id.  */
  int fake_pid_p;
  /* Run control's stop-quietly state.  */
  int stop_soon;
  /* The argument string (owned), and the argument vector (not owned).  */
  char *args;
  int argc;
  char **argv;
  /* Created automatically; may be pruned once it has no process.  */
  int removable;
  /* The environment of the next run (owned).  */
  struct environment_vector *environment;
  struct inferior *vfork_parent;
  struct inferior *vfork_child;
  int pending_detach;
  int waiting_for_vfork_done;
  int detaching;
  /* The target's private data (owned).  */
  void *private_data;
  int has_exit_code;
  LONGEST exit_code;
  /* Flags added to every symbol-file read for this inferior.  */
  int symfile_flags;
  /* The target-description information (owned).  */
  struct target_desc_info *tdesc_info;
  struct kezarch *kezarch;
  /* The per-inferior data slots.  */
  struct registry_fields slots;
};

/* One thread of an inferior.  */
struct thread_record
{
  struct thread_record *next;
  struct ptid ptid;
  /* The number the user sees.  */
  int num;
  /* The user's name for it, or null.  */
  char *name;
  /* The target is running it.  */
  int executing;
  /* enum thread_state (below).  */
  int state;
  /* Holders that need the record to survive.  */
  int refcount;
  CORE_ADDR step_range_start;
  CORE_ADDR step_range_end;
  int stop_requested;
  /* The target's own data and its destructor.  */
  void *private_data;
  void (*private_dtor) (void *private_data);
  /* Continuations and intermediate continuations, newest first.  */
  struct continuation *continuations;
  struct continuation *intermediate_continuations;
  /* Run control's stepping and stop state, or null.  */
  struct thread_run_control *control;
};

/* The list of inferiors, newest first.  */
extern struct inferior *inferior_list;
/* "set print inferior-events".  */
extern int print_inferior_events;
/* Non-zero while a command runs in the foreground.  */
extern int sync_execution;

/* The non-stop mode flag.  */
extern int non_stop;
/* Exit code of a program that exited, -1 until one has.  */
extern int child_exit_code;
/* The identity of the selected thread.  */
extern struct ptid inferior_ptid;

struct inferior *inferior_current (void);
/* Call FUNCTION on each inferior in list order until it returns non-zero;
   returns that inferior, or null.  */
struct inferior *
inferiors_iterate (int (*function) (struct inferior *, void *), void *datum);

/* Per-inferior data slots.  */
typedef void inferior_slot_save_ftype (struct inferior *inf, void *data);
typedef void inferior_slot_free_ftype (struct inferior *inf, void *data);
struct inferior_slot_key;
const struct inferior_slot_key *
inferior_slot_register (inferior_slot_save_ftype *save,
			inferior_slot_free_ftype *free_fn);
void *inferior_slot_get (struct inferior *inf,
			 const struct inferior_slot_key *key);
void inferior_slot_set (struct inferior *inf,
			const struct inferior_slot_key *key, void *data);

/* Open the executable again, or detach it for a null FILENAME.  */
void exec_file_attach (const char *filename, int from_tty);

/* Threads.  */
void switch_to_thread (struct ptid ptid);
struct thread_record *thread_first_of_pid (int pid);

/* Call FUNCTION in the program with NARGS arguments ARGS; returns its
   result.  */
struct value *call_function_by_hand (struct value *function, int nargs,
				     struct value **args);
/* The code address of FUNCTION and, in *RETVAL_TYPE, its return type (null
   when unknown).  */
CORE_ADDR infcall_function_address (struct value *function,
				    struct type **retval_type);

/* The inferior list.  */
struct inferior *inferior_add_silent (int pid);
void inferior_mark_appeared (struct inferior *inf, int pid);
void inferior_exit (int pid);
void inferior_exit_silent (int pid);
void inferior_detach (int pid);
void inferiors_discard_all (void);
struct inferior *find_inferior_pid (int pid);
int inferior_pid_known (int pid);
int inferiors_any_live (void);
int inferiors_any_executing (void);

/* Services of run control, breakpoints and shared libraries that the
   inferior and target modules call.  */

/* Mark every breakpoint location not inserted.  */
void mark_breakpoints_out (void);
/* Reset breakpoints for an inferior that exited.  */
void reset_breakpoints_for_inferior_start (void);
/* Recompute the observer mode from the permission settings.  */
void observer_mode_update (void);
/* Run control's preparation of a detach from the current process.  */
void detach_prepare (void);
/* The front end's hook called when a process is mourned, or null.  */
typedef void detach_hook_ftype (void);
extern detach_hook_ftype *detach_hook;

/* The thread list (thread.cc): every known thread of every inferior, with
   its number and its state.  */
enum thread_state
{
  THREAD_STATE_STOPPED = 0,
  THREAD_STATE_RUNNING = 1,
  THREAD_EXITED = 2,
};

/* The list, newest first.  */
extern struct thread_record *thread_list;
/* "set print thread-events".  */
extern int print_thread_events;

void thread_list_clear (void);
struct thread_record *thread_add_silent (struct ptid ptid);
struct thread_record *thread_add (struct ptid ptid);
void thread_delete (struct ptid ptid);
void thread_list_update (void);
void thread_ptid_change (struct ptid old_ptid, struct ptid new_ptid);

struct thread_record *thread_by_number (int num);
struct thread_record *thread_by_ptid (struct ptid ptid);
/* The record of inferior_ptid; it must exist.  */
struct thread_record *inferior_thread (void);
int threads_total (void);
int thread_number_valid (int num);
int thread_number_for_ptid (struct ptid ptid);
int ptid_in_thread_list (struct ptid ptid);
struct thread_record *thread_lowest_of_pid (int pid);
int thread_alive (struct thread_record *tp);

int is_exited (struct ptid ptid);
int is_executing (struct ptid ptid);
void set_running (struct ptid ptid, int running);
void set_executing (struct ptid ptid, int executing);

/* The execution commands (infcmd.cc).  */
/* The subcommands of "unset".  */
extern struct cmd_list_element *unset_commands;

/* What follows the creation of a program by TARGET (a run, an attach, an
   opened core file): the stop address, breakpoint locations and the
   inferior-created notification.  */
void created_program_setup (struct target_vector *target, int from_tty);

/* Printing frames (stack.cc).  */
/* What a frame printer shows.  */
enum print_what
{
  /* The source line only (stepping within a line).  */
  SRC_LINE = -1,
  /* Level, address when needed, function, arguments, file and line.  */
  LOCATION = 0,
  /* The source line and the location.  */
  SRC_AND_LOC = 1,
  /* The location with the address always shown.  */
  LOC_AND_ADDRESS = 2,
};

/* Print FRAME; with SET_POSITION its source position becomes the last
   displayed one.  */
void frame_and_source_print (struct stack_frame *frame, int print_level,
			     enum print_what print_what, int print_args,
			     int set_position);

/* The last source position a frame print displayed.  */
int last_displayed_sal_valid (void);
struct symtab *last_displayed_symtab (void);
int last_displayed_line (void);
CORE_ADDR last_displayed_addr (void);

/* Run control's state machine (infrun.cc).  */
/* Values of an inferior's stop_soon.  */
enum stop_kind
{
  STOP_SOON_NONE = 0,
  STOP_SOON_QUIETLY = 1,
  STOP_SOON_QUIETLY_REMOTE = 2,
  STOP_SOON_QUIETLY_NO_SIGSTOP = 3,
};

void proceed (CORE_ADDR addr, int siggnal, int step);
/* The direction of execution: 1 reverse, 0 forward.  */
int execution_direction_get (void);
void execution_direction_set (int reverse);
void wait_state_reset (void);
void wait_for_inferior (void);
void normal_stop (void);
void last_wait_status_get (struct ptid *ptid, struct target_waitstatus *ws);
int step_over_address_is (struct address_space *aspace, CORE_ADDR addr);
/* Mark caught every signal whose count in COUNTS (KEZ_SIGNAL_COUNT
   entries) is above 0: such a signal always reaches the debugger.  */
void signal_catch_update (const unsigned int *counts);
/* The signal a command names by number: the numbers 1 to 15 are the
   debugger's own signal numbers, whatever the host calls them; any
   other number is an error.  */
int signal_from_command (LONGEST num);

/* How calls are treated while stepping.  */
enum step_over_calls_kind
{
  CALLS_STEP_INTO = 0,
  CALLS_STEP_OVER = 1,
  CALLS_STEP_OVER_UNDEBUGGABLE = 2,
};

/* The run-control fields of a thread.  */
struct thread_run_control
{
  struct breakpoint *step_resume_breakpoint;
  struct breakpoint *exception_resume_breakpoint;
  int range_step_ok;
  struct frame_id step_origin_frame;
  struct frame_id step_origin_stack_frame;
  int trap_expected;
  int finish_pending;
  int infcall_running;
  enum step_over_calls_kind call_stepping;
  int stopped_by_step;
  struct bpstat *stop_chain;
  /* Outside the copied group.  */
  int thread_signal;
  int step_line;
  struct symtab *step_symtab;
  CORE_ADDR resume_pc;
  int needs_step_over;
  int step_over_after_step_resume;
  int multi_step;
  /* "until": the step range keeps starting at the function's start, so
     that the backward jump of a loop is stepped over.  */
  int step_over_backward_jumps;
  /* The frame a step began in while the thread's non-local jump
     breakpoints are armed; the null id otherwise.  */
  struct frame_id longjmp_origin_frame;
  /* The step over the breakpoint at DEFERRED_STEP_OVER_PC was cut short
     by another thread's event: the thread still stands on it.  */
  int deferred_step_over;
  CORE_ADDR deferred_step_over_pc;
  /* A fork or vfork event caught and still to be followed at the next
     resumption; kind TARGET_WAITKIND_SPURIOUS when none.  */
  struct target_waitstatus pending_follow;
};

/* The control record of TP, made on first use.  */
struct thread_run_control *thread_control (struct thread_record *tp);

/* The special signal number "keep the thread's own signal".  */
enum
{
  KEZ_SIGNAL_DEFAULT_SIGNAL = 144,
  KEZ_SIGNAL_COUNT = 151
};

#endif
