/* The target stack: the target vector and its operations (in
   target-vector.def), registering, pushing and popping targets, and the
   transfers and settings of the stack.  What the layers below ask of the
   current target (the kinds of transfer, memory with its errors, and the
   hooks through which the stack answers them) is in current-target.h.
   The dummy target sits at the bottom of the stack.  */
#ifndef KEZ_TARGET_H
#define KEZ_TARGET_H

#include "defs.h"
#include "current-target.h"

/* The completer type of the command tree.  */
typedef char **(*completer_ftype_ptr) (struct cmd_list_element *c,
				       const char *text, const char *word);

/* ------------------------------------------------------------------ */
/* The target vector and the target stack.  */

/* Strata of the target stack, lowest first.  */
enum strata
{
  dummy_stratum = 0,
  file_stratum = 1,
  process_stratum = 2,
  thread_stratum = 3,
  record_stratum = 4,
  arch_stratum = 5,
};

/* The magic word of every valid target vector.  */
enum
{
  OPS_MAGIC = 3840
};

/* The inferior event handler that the stack calls back.  */
typedef void inferior_event_handler_ftype (int event_type, void *context);

/* The bottom target and the top of the stack.  */
extern struct target_vector dummy_target;
extern struct target_vector *target_stack;
/* The start-up phase that installs the target stack's operations for
   the layers below it (target_stack_ops of current-target.h) and puts the
   dummy target at the bottom of a stack still empty; the first of every
   start-up, before any module initialiser.  */
void target_stack_ops_install (void);

/* Settings of the stack.  */
extern int trust_readonly_sections;
extern int target_async_permitted;
extern int may_write_memory;
extern int may_insert_breakpoints;
extern int may_insert_tracepoints;
extern int may_insert_fast_tracepoints;
extern int may_stop;
/* The "may-" settings take the values the permissions have now, and the
   target is told of them.  */
void target_permissions_update (void);
/* Observer mode ("set observer", which run control registers): the
   debugger looks at the program without changing it; the second is the
   value the command sets.  */
extern int observer_mode;
extern int observer_mode_1;
/* Recompute the observer mode from the permission settings.  */
void observer_mode_update (void);
extern int auto_connect_native_target;

/* Registration.  */
void complete_target_initialization (struct target_vector *t);
void install_delegators_all (struct target_vector *t);
void target_register (struct target_vector *t);
void target_register_with_completer (struct target_vector *t,
				     completer_ftype_ptr completer);
void target_register_alias (struct target_vector *t, const char *alias);

/* Stack operations.  */
void target_push (struct target_vector *t);
void target_close (struct target_vector *targ);
int target_is_pushed (struct target_vector *t);
void pop_targets_above (int above_stratum);
void pop_all_targets (void);
struct target_vector *target_at_stratum (int stratum);
/* Rebuild the merged view from the stack.  */
void target_view_rebuild (void);

/* Look-ups.  */
struct target_vector *target_for_run (void);
struct target_vector *target_for_attach (void);
struct target_vector *default_run_target (const char *action);
void target_check_can_run (void);

/* Whole-stack queries.  */
int process_has_all_memory (struct target_vector *ops);
int process_has_memory (struct target_vector *ops);
int process_has_stack (struct target_vector *ops);
int process_has_registers (struct target_vector *ops);
int process_has_execution (struct target_vector *ops, struct ptid ptid);

/* Call wrappers (see also the declarations above).  */
void target_resume (struct ptid ptid, int step, int signal);
/* The option of target_wait that asks not to block: with nothing to
   report the status is TARGET_WAITKIND_IGNORE.  */
enum
{
  TARGET_WNOHANG = 1
};
struct ptid target_wait (struct ptid ptid, struct target_waitstatus *status,
			 int options);
int target_insert_breakpoint (struct kezarch *arch,
			      struct bp_target_info *placement);
int target_remove_breakpoint (struct kezarch *arch,
			      struct bp_target_info *placement);
void target_stop (struct ptid ptid);
/* The address at which a breakpoint instruction was placed.  */
CORE_ADDR bp_placed_address (const struct bp_target_info *placement);
/* The default software breakpoint: the architecture's instruction is
   written over the code, whose bytes are kept in the placement; and its
   removal, which writes them back.  */
int memory_breakpoint_insert_default (struct kezarch *arch,
				      struct bp_target_info *bp_tgt);
int memory_breakpoint_remove_default (struct kezarch *arch,
				      struct bp_target_info *bp_tgt);
/* The insertion and removal slots of a process target that writes
   software breakpoints into the program's memory: the architecture's own
   insertion and removal, or the defaults when it has none.  */
int target_memory_insert_breakpoint (struct target_vector *self,
				     struct kezarch *arch,
				     struct bp_target_info *placement);
int target_memory_remove_breakpoint (struct target_vector *self,
				     struct kezarch *arch,
				     struct bp_target_info *placement);
void target_disconnect (const char *args, int from_tty);
void target_mourn_inferior (void);
void target_pass_signals (int count, unsigned char *flags);
void target_program_signals (int count, unsigned char *flags);
int target_follow_fork (int follow_child, int detach_fork);
int target_core_of_thread (struct ptid ptid);
void target_rcmd (const char *command, struct ui_file *stream);
int target_insert_mask_watchpoint (CORE_ADDR addr, CORE_ADDR mask, int rw);
int target_remove_mask_watchpoint (CORE_ADDR addr, CORE_ADDR mask, int rw);
struct target_section_table *
target_get_section_table (struct target_vector *t);
int target_search_memory (CORE_ADDR start, ULONGEST length,
			  const kez_byte *pattern, ULONGEST pattern_length,
			  CORE_ADDR *found);
int target_verify_memory (const kez_byte *data, CORE_ADDR addr, ULONGEST size);
int target_supports_delete_record (void);
int target_supports_disable_randomization (void);
int target_info_proc (const char *args, int what);
char *target_get_osdata (const char *type);
const char *target_shortname_current (void);

/* The shared steps of opening a target and of mourning a process.  */
void target_open_prepare (int from_tty);
void target_reset_for_new_inferior (int from_tty);
void inferior_mourn_common (void);

/* ------------------------------------------------------------------ */
/* Memory and object transfer.  */

/* While non-zero, memory reads show inserted breakpoint instructions.  */
extern int show_memory_breakpoints;
struct cleanup *show_memory_breakpoints_set (int show);

LONGEST target_read_alloc_1 (struct target_vector *ops,
			     enum target_object object, const char *annex,
			     kez_byte **buf_p, int padding);
LONGEST target_read_alloc (struct target_vector *ops,
			   enum target_object object, const char *annex,
			   kez_byte **buf_p);

/* The raw transfer beneath the regions and the cache.  */
enum target_xfer_status raw_memory_xfer_partial (struct target_vector *ops,
						 kez_byte *readbuf,
						 const kez_byte *writebuf,
						 ULONGEST memaddr, LONGEST len,
						 ULONGEST *xfered_len);

/* One readable block found by read_memory_robust.  */
struct memory_read_result
{
  ULONGEST begin;
  ULONGEST end;
  kez_byte *data;
};
struct memory_read_result_vector
{
  struct memory_read_result *items;
  size_t count;
  size_t allocated;
};
struct memory_read_result_vector *
read_memory_robust (struct target_vector *ops, ULONGEST offset, LONGEST len);
void memory_read_results_free (struct memory_read_result_vector *v);

int simple_search_memory (struct target_vector *ops, CORE_ADDR start_addr,
			  ULONGEST search_space_len, const kez_byte *pattern,
			  ULONGEST pattern_len, CORE_ADDR *found_addrp);
int default_verify_memory (struct target_vector *self, const kez_byte *data,
			   CORE_ADDR memaddr, ULONGEST size);
struct mem_region_vector *target_memory_map (void);
void target_flash_erase (ULONGEST address, LONGEST length);
void target_flash_done (void);

/* The operations of the target stack that only the targets and the layers
   above them call.  */

/* Start-up: create the dummy target at the bottom of the stack and
   register the target commands.  */
void targets_init (void);
/* Pop every target above the dummy target, closing each.  */
void targets_pop_all (void);
/* Remove T from the stack and close it.  */
int target_unpush (struct target_vector *t);
/* The same, on the cleanup chain.  */
struct cleanup *cleanup_push_target_unpush (struct target_vector *target);
/* Give each executed command line to the current target's command-logging
   operation.  */
void target_command_log (const char *line);
/* Whether the current target is asynchronous now.  */
int target_is_async_p (void);
/* Switch the current target's asynchrony on (HANDLER non-null, called
   with CONTEXT) or off (HANDLER null).  */
void target_async (inferior_event_handler_ftype *handler, void *context);
/* Non-zero when the current target has a terminal-ownership operation.  */
int target_terminal_ours_available (void);
/* "info terminal".  */
void target_terminal_info (const char *args, int from_tty);
/* Detach from the current process.  */
void target_detach (const char *args, int from_tty);
/* Kill the current process.  */
void target_kill (void);
/* The target's text for process PID (in a static buffer).  */
const char *target_pid_to_str (int pid);
/* Raise "You can't do that without a process to debug.".  */
[[noreturn]] void raise_no_process (void);
/* Load the program into the target ("load").  */
void target_load (const char *args, int from_tty);

/* ------------------------------------------------------------------ */
/* The current target as the stack answers for it, for the layers below
   through target_stack_ops of current-target.h.  */

/* The handler of inferior events (infrun.cc, run control), given to a
   target when asynchrony is switched on.  */
void inferior_event_callback (int event_type, void *context);
/* Give the terminal back to the debugger.  */
void target_terminal_ours (void);

/* One partial transfer through the target stack, starting at TARGET.
   Returns a target_xfer_status; on TARGET_XFER_OK *XFERED_LEN holds the
   number of bytes moved.  */
enum target_xfer_status
target_xfer_partial (struct target_vector *target, enum target_object object,
		     const char *annex, kez_byte *readbuf,
		     const kez_byte *writebuf, ULONGEST offset, ULONGEST len,
		     ULONGEST *xfered_len);
/* The whole of OBJECT (with ANNEX) as a new NUL-terminated string, or null
   when it cannot be read.  */
char *target_read_object_text (struct target_vector *ops,
			       enum target_object object, const char *annex);

#endif
