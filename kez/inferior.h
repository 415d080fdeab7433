/* Inferiors, program spaces and threads, and the execution-control
   services the core calls (attach, core files, executable files, stop
   handling).  */
#ifndef KEZ_INFERIOR_H
#define KEZ_INFERIOR_H

#include "defs.h"

struct continuation;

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
  /* enum thread_state (thread.h).  */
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
};

/* A program space: the fields the rest of the debugger reads.  */
struct program_space
{
  struct program_space *next;
  int num;
  /* The executable's image and its modification time when it was opened
     (0 when unknown), and its file name; null when none is loaded.  */
  struct bfd *ebfd;
  int32_t ebfd_mtime;
  char *exec_filename;
  struct address_space *aspace;
  /* The object files loaded in this program space.  */
  struct objfile *objfiles;
};

extern struct program_space *current_program_space;

/* The non-stop mode flag.  */
extern int non_stop;
/* Exit code of a program that exited, -1 until one has.  */
extern int child_exit_code;
/* The identity of the selected thread.  */
extern struct ptid inferior_ptid;

/* Start-up: create inferior 1 on the first program space and register the
   inferior commands.  */
void inferiors_init (void);
/* Start-up, after every module initialiser: register "info
   program-spaces" and create the first program space.  */
void program_space_init (void);

struct inferior *inferior_current (void);
/* 1 when some inferior has a live process, else 0.  */
int inferiors_count_live (void);
/* Call FUNCTION on each inferior in list order until it returns non-zero;
   returns that inferior, or null.  */
struct inferior *inferiors_iterate (int (*function) (struct inferior *,
						     void *),
				    void *datum);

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

/* Store a copy of TERMINAL (or clear it with null) as the terminal of the
   current inferior's next run.  */
void current_inferior_tty_set (const char *terminal);
/* Store the words as the current inferior's argument vector.  */
void inferior_args_set_vector (int count, char **words);

/* The attach command.  */
void process_attach_cmd (const char *args, int from_tty);
/* Open a core file, or detach it when FILENAME is null.  */
void core_file_command (const char *filename, int from_tty);
/* Open the executable again, or detach it for a null FILENAME.  */
void exec_file_attach (const char *filename, int from_tty);

/* Run the command lists of the breakpoints that stopped the current
   thread, until no stop with pending commands remains.  */
void run_breakpoint_commands (void);
/* Release the pending command lists of the selected thread's stop
   status.  */
void stop_actions_clear (void);

/* Threads.  */
void switch_to_thread (struct ptid ptid);
struct thread_record *thread_first_of_pid (int pid);
struct thread_record *
thread_list_find_if (int (*callback) (struct thread_record *, void *),
		     void *data);

/* Free a shared-library record and its symbol data.  */
void so_record_free (struct so_list *so);

/* Call FUNCTION in the program with NARGS arguments ARGS; returns its
   result.  */
struct value *call_function_by_hand (struct value *function, int nargs,
				     struct value **args);
/* The code address of FUNCTION and, in *RETVAL_TYPE, its return type (null
   when unknown).  */
CORE_ADDR infcall_function_address (struct value *function,
				    struct type **retval_type);

/* Stop reports on a structured output object.  */
void report_end_stepping_range (struct ui_out *uiout);
void report_signal_received (struct ui_out *uiout, int siggnal);
void report_signal_exited (struct ui_out *uiout, int siggnal);
void report_exited (struct ui_out *uiout, int exitstatus);
void report_no_history (struct ui_out *uiout);

#endif
