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
#include "inferior-list.h"
#include "thread-list.h"

struct bpstat;
struct breakpoint;
struct continuation;
struct symtab;

/* Open the executable again, or detach it for a null FILENAME.  */
void exec_file_attach (const char *filename, int from_tty);

/* Call FUNCTION in the program with NARGS arguments ARGS; returns its
   result.  */
struct value *call_function_by_hand (struct value *function, int nargs,
				     struct value **args);
/* The code address of FUNCTION and, in *RETVAL_TYPE, its return type (null
   when unknown).  */
CORE_ADDR infcall_function_address (struct value *function,
				    struct type **retval_type);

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

/* The special signal number "keep the thread's own signal".  */
enum
{
  KEZ_SIGNAL_DEFAULT_SIGNAL = 144,
  KEZ_SIGNAL_COUNT = 151
};

#endif
