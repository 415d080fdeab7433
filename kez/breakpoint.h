/* Breakpoints: their kinds and stop-status chain, and what run control
   and the command language ask of them.  Their records and locations,
   with what the layers below read of them, are in breakpoint-table.h;
   what those layers ask them to do, in breakpoint-access.h.  */
#ifndef KEZ_BREAKPOINT_H
#define KEZ_BREAKPOINT_H

#include "defs.h"
#include "frame.h"
#include "breakpoint-access.h"
#include "breakpoint-table.h"

#include <string>
#include <vector>

struct number_range_state;

struct bp_target_info;
struct target_waitstatus;
struct command_line;
struct obj_section;
struct objfile;
struct probe;
struct symtab;

/* The "stop" command, registered by the breakpoint module so that a user
   command "hook-stop" can be attached to it.  */
extern struct cmd_list_element *stop_command_hook_target;

/* Selects the program space PSPACE and, when its inferior has a process,
   one of its threads, pushing a cleanup that restores the current
   program space and thread; a breakpoint that belongs to one program
   space is re-set there.  Installed by run control, which owns the
   threads; while it is not, breakpoints are re-set where they are.  */
extern struct cleanup *(*breakpoint_space_select_hook) (
  struct program_space *pspace);

/* Raise an error when B may not run LINES: tracepoints run only
   tracepoint actions (one while-stepping block at most, none on fast and
   static tracepoints), other breakpoints no tracepoint action.  */
void breakpoint_commands_validate (struct breakpoint *b,
				   struct command_line *lines);

/* Where the kind's print_it leaves the stop printer.  */
enum print_stop_action
{
  print_unknown = -1,
  print_src_and_loc = 0,
  print_src_only = 1,
  print_nothing = 2,
};

enum bp_print_how
{
  print_it_normal = 0,
  print_it_noop = 1,
  print_it_done = 2,
};

/* One entry of the stop-status chain.  */
struct bpstat
{
  struct bpstat *next;
  struct bp_location *bp_location_at;
  /* Null once the breakpoint was deleted.  */
  struct breakpoint *breakpoint_at;
  int stop;
  int print;
  enum bp_print_how print_it;
  /* The command list (a counted reference) still to run.  */
  struct counted_command_list *commands;
};

/* Main actions of a stop decision.  */
enum bpstat_what_main_action
{
  BPSTAT_WHAT_KEEP_CHECKING = 0,
  BPSTAT_WHAT_SINGLE = 1,
  BPSTAT_WHAT_SET_LONGJMP_RESUME = 2,
  BPSTAT_WHAT_CLEAR_LONGJMP_RESUME = 3,
  BPSTAT_WHAT_STEP_RESUME = 4,
  BPSTAT_WHAT_STOP_SILENT = 5,
  BPSTAT_WHAT_STOP_NOISY = 6,
  BPSTAT_WHAT_HP_STEP_RESUME = 7,
};

enum stop_stack_kind
{
  STACK_DUMMY_NONE = 0,
  STACK_DUMMY_REACHED = 1,
  STACK_DUMMY_STD_TERMINATE = 2,
};

struct bpstat_what_result
{
  int main_action;
  int call_dummy;
  int is_longjmp;
};

/* A command list shared by a breakpoint and the stop entries made from
   it.  */
struct counted_command_list
{
  int refc;
  struct command_line *commands;
};

/* The operations of a breakpoint kind.  */
struct breakpoint_kind_ops
{
  int (*insert_location) (struct bp_location *bl);
  int (*remove_location) (struct bp_location *bl);
  int (*breakpoint_hit) (const struct bp_location *bl,
			 struct address_space *aspace, CORE_ADDR pc,
			 const struct target_waitstatus *ws);
  void (*check_status) (struct bpstat *bs);
  enum print_stop_action (*print_it) (struct bpstat *bs);
  void (*print_mention) (struct breakpoint *b);
  void (*after_condition_true) (struct bpstat *bs);
  /* The slots below may be null: the code-breakpoint behaviour applies.  */
  /* Free B, an extended record of the kind.  */
  void (*destroy) (struct breakpoint *b);
  /* Fill the "addr" column (when WITH_ADDR) and the "what" column of B's
     listing row.  */
  void (*print_one) (struct breakpoint *b, int with_addr);
  /* Lines of the listing after the condition (tab-indented).  */
  void (*print_one_detail) (const struct breakpoint *b);
  /* Whether the stop entry BS accounts for signal SIG (null: only the
     trap signal).  */
  int (*explains_stop_signal) (struct bpstat *bs, int sig);
  /* Find B's locations again after symbols changed (null: decode its
     location text).  */
  void (*re_set) (struct breakpoint *b);
  /* Write to FP the command that makes B again, without the thread
     suffix and the newline (null: the command of B's type).  */
  void (*print_recreate) (struct breakpoint *b, struct ui_file *fp);
};

/* Call FUNCTION with DATA for the breakpoint of each number and range in
   TEXT; see breakpoint.cc for the messages.  */
void for_each_breakpoint_number (const char *text,
				 void (*function) (struct breakpoint *,
						   void *),
				 void *data);
/* Call FUNCTION with DATA for B and each breakpoint related to it.  */
void iterate_over_related_breakpoints (struct breakpoint *b,
				       void (*function) (struct breakpoint *,
							 void *),
				       void *data);
void breakpoint_enable (struct breakpoint *b);
void breakpoint_disable (struct breakpoint *b);
void breakpoint_enable_with (struct breakpoint *b, enum bpdisp disposition,
			     int count);
/* Remove B from the list and free it.  */
void breakpoint_delete (struct breakpoint *b);

/* The stops of the breakpoints on an indirect function's selector and
   on its return (breakpoint-ifunc.cc), made once the stop action is
   decided.  */
void elf_zorv_ifunc_resolver_stop (struct breakpoint *b);
void elf_zorv_ifunc_resolver_return_stop (struct breakpoint *b);

/* Take the inserted breakpoints out of the memory of PTID's process, a
   fork child, while they stay inserted in the current process (0 on
   success).  */
int detach_breakpoints (struct ptid ptid);
/* After an exec: drop the breakpoints that belonged to the old image
   (run control's momentary ones, the masters, the library and JIT event
   breakpoints) and make the masters again.  */
void update_breakpoints_after_exec (void);
/* After following a fork: a thread-specific breakpoint B moves to the
   current thread and program space.  */
void breakpoint_thread_after_fork (struct breakpoint *b);

/* ------------------------------------------------------------------ */
/* The location list, the stop-status chain and momentary breakpoints.  */

/* The listing text of TYPE.  */
const char *bptype_string (enum bptype type);
/* Insert every location that should be in the target.  */
void insert_breakpoints (void);
/* Remove every inserted location (0 on success).  */
int remove_breakpoints (void);
/* Rebuild the location list; with SHOULD_INSERT and a live process, insert
   what is out.  */
void update_global_location_list (int should_insert);
/* Whether breakpoints stay inserted while the program is stopped.  */
int breakpoints_always_inserted_mode (void);

struct bpstat *bpstat_build (struct address_space *aspace, CORE_ADDR pc,
			     struct ptid ptid,
			     const struct target_waitstatus *ws);
struct bpstat_what_result bpstat_what (struct bpstat *chain);
enum print_stop_action bpstat_print_chain (struct bpstat *chain, int kind);
void free_bpstat_chain (struct bpstat **chain);
int bpstat_causes_stop (struct bpstat *chain);
int bpstat_explains_signal (struct bpstat *chain, int sig);
struct bpstat *bpstat_find_breakpoint (struct bpstat *chain,
				       struct breakpoint *b);
/* Step through CHAIN: 0 at the end, -1 for a deleted breakpoint, else 1
   with the number in *NUM.  */
int bpstat_num (struct bpstat **chain, int *num);
/* Delete the breakpoints of the chain that delete themselves at a stop.  */
void breakpoint_auto_delete (struct bpstat *chain);

/* Momentary breakpoints (number 0), bound to a frame identity (null: any
   frame) and to the current thread.  */
/* Whether LOC's address already holds the architecture's breakpoint
   instruction in the program itself.  */
int bp_loc_is_permanent (struct bp_location *loc);
/* B's instruction is part of the program: never inserted nor removed.  */
void breakpoint_make_permanent (struct breakpoint *b);
/* 0 no breakpoint at PC of ASPACE, 1 an ordinary one, 2 a permanent
   one.  */
int breakpoint_presence_at (struct address_space *aspace, CORE_ADDR pc);

/* The master breakpoints of the current program space: disabled
   internal breakpoints at the non-local jump routines, the C++ runtime's
   terminate routine, the unwinder's debugging hook and the runtime's
   entry into a handler.  */
void longjmp_master_breakpoints_create (void);
void std_terminate_master_breakpoints_create (void);
void exception_master_breakpoints_create (void);
/* Whether PC is the runtime's entry into a handler, where an exception
   master is placed.  */
int exception_handler_entry_at (CORE_ADDR pc);
/* Clone the non-local jump and exception masters for THREAD (its user
   number) and remember FRAME as where its step started.  */
void arm_longjmp_breakpoints (int thread, struct frame_id frame);
void delete_longjmp_breakpoints_of_thread (int thread);
/* Clone the non-local jump masters for an inferior function call of
   the current thread, all in one ring of related breakpoints; one
   member of the ring, or null.  */
struct breakpoint *set_longjmp_breakpoint_for_call_dummy (void);
/* After a non-local jump of THREAD: a call whose dummy frame the jump
   left is given up, its breakpoints deleted.  */
void call_dummy_longjmp_check (int thread);
/* Clone the terminate masters; delete the clones.  */
void arm_std_terminate_breakpoint (void);
void std_terminate_breakpoints_delete (void);

struct breakpoint *momentary_breakpoint_set (struct kezarch *arch,
					     CORE_ADDR pc,
					     struct frame_id frame,
					     enum bptype type);
void delete_breakpoint (struct breakpoint *b);
/* A new breakpoint of TYPE with the kind operations OPS, alone in its
   ring, enabled and kept; and its installation in the list, numbered
   (INTERNAL: with the next internal number, else announced).  */
struct breakpoint *breakpoint_new (enum bptype type,
				   const struct breakpoint_kind_ops *ops,
				   struct kezarch *arch);
void breakpoint_install (struct breakpoint *b, int internal);
/* Set up B (a zero-filled record, possibly extended) as a breakpoint of
   TYPE with OPS: alone in its ring, enabled, kept or (TEMPORARY) deleted
   at its first stop, with the condition COND_STRING (or none).  A
   catchpoint (bp_catchpoint) gets its one placeholder location.  */
void catchpoint_init (struct breakpoint *b, struct kezarch *arch,
		      int temporary, const char *cond_string,
		      const struct breakpoint_kind_ops *ops);
/* Replace the locations of B by one at SAL (none when SAL has no
   program space), taking the old ones out of the program.  */
void breakpoint_locations_replace (struct breakpoint *b,
				   const struct symtab_and_line *sal);
/* The same with one location for each of PLACES that has a program
   space.  */
void breakpoint_locations_replace (
  struct breakpoint *b, const std::vector<struct symtab_and_line> &places);
/* Whether B's locations are exactly PLACES (address and program
   space).  */
int breakpoint_has_places (const struct breakpoint *b,
			   const std::vector<struct symtab_and_line> &places);
/* Make every location whose symbol table or probe belongs to OBJFILE
   forget it, before OBJFILE is freed.  */
void objfile_locations_forget (struct objfile *objfile);
/* The code of OBJFILE (registered at run time, not a library of the
   library list) is going away: the code breakpoint locations inside it
   wait, like those of an unloaded library, until a place is found for
   them again.  */
void objfile_breakpoints_mark_disabled (struct objfile *objfile);
/* The base operations of code breakpoints, for kinds derived from
   them.  */
extern const struct breakpoint_kind_ops bkpt_breakpoint_ops;
/* "keep", "del", ... for the listing.  */
const char *bpdisp_text (enum bpdisp disp);
/* The operations of an ordinary breakpoint, for kinds that replace a
   few of them, and a new location of B at PC.  */
const struct breakpoint_kind_ops *breakpoint_ordinary_ops (void);
struct bp_location *breakpoint_location_add (struct breakpoint *b,
					     CORE_ADDR pc);
/* The breakpoint numbered NUMBER, or null.  */
struct breakpoint *breakpoint_find_by_number (int number);
/* Drop a reference to LIST, freeing it with the last.  */
void command_list_unref (struct counted_command_list *list);
/* The breakpoint count before the last breakpoint-making command, and
   after it.  */
void breakpoint_counts (int *prev, int *count);
/* With no user breakpoint left, number the next one 1 again, as at
   start-up: the counts, the last tracepoint number and "$bpnum" and
   "$tpnum" start over.  */
void breakpoint_numbering_restart (void);
/* Drop a reference to BL, freeing it with the last.  */
void location_unref (struct bp_location *bl);
/* Non-stop mode keeps the removed locations of a deleted breakpoint for
   a while: a thread that ran into one before it was taken out reports
   the trap later.  Whether such a location is at ADDR of ASPACE; one
   event passes for all of them (the last ones are freed).  */
int retiring_breakpoint_here_p (struct address_space *aspace, CORE_ADDR addr);
void breakpoint_retire_locations (void);

/* Watchpoints: mark those the target reports as triggered at the last
   stop (returns whether it stopped for one), and whether a software
   watchpoint makes every resumption a single step.  */
int watchpoints_mark_triggered (void);
int software_watchpoints_need_step (void);
/* The expression text of watchpoint B.  */
const char *watchpoint_exp_text (const struct breakpoint *b);
/* Before watchpoint B is enabled: parse its expression again and watch
   it; on failure report "Cannot enable watchpoint N: " with the reason,
   leave B as it was and answer 0.  */
int watchpoint_enable_check (struct breakpoint *b);
/* The address mask of a masked watchpoint B, or 0 for any other.  */
CORE_ADDR watchpoint_mask (const struct breakpoint *b);
/* Create a watchpoint of TYPE (bp_hardware_watchpoint, bp_read_watchpoint
   or bp_access_watchpoint) for the expression ARG, as "watch", "rwatch"
   and "awatch" do; an INTERNAL one takes the next internal number and is
   not announced.  */
void watchpoint_create (const char *arg, enum bptype type, int internal);

/* List the breakpoints ARGS selects (numbers and ranges; with ALL, one
   expression, and internal breakpoints too) that FILTER (when not null)
   accepts; returns how many were listed.  */
int breakpoint_table_print (const char *args, int all,
			    int (*filter) (const struct breakpoint *));
void breakpoint_set_hit_counts_clear (void);
/* Write the "bkpt" description of breakpoint NUMBER into UIOUT; returns 0
   with a new message in *ERROR_MESSAGE (when not null) on failure.  */
int breakpoint_describe_guarded (struct ui_out *uiout, int number,
				 char **error_message);

/* Creation from location text (break and tbreak).  An INTERNAL
   breakpoint takes the next internal number and is not announced.  */
int create_breakpoint_from_text (const char *text, int temporary, int from_tty,
				 int internal = 0);
/* The same for a hardware-assisted breakpoint.  */
int create_hardware_breakpoint_from_text (const char *text, int temporary,
					  int from_tty);
/* A dynamic printf at the location TEXT (with its condition and thread
   clauses) that runs "printf" with DPRINTF_TEXT: the quoted format and
   its arguments, each after a comma.  */
int create_dprintf_from_text (const char *text, const char *dprintf_text,
			      int temporary, int from_tty);
/* Decode a location text into addresses (at least one) for "until",
   "advance" and "jump": the address and, when known, the source
   position.  A text that names the place only while the program stands
   where it does (a label of the selected frame's function) gives the one
   that names it anywhere in *LASTING when LASTING is given, and so does
   a place picked from the menu of an ambiguous one.  Without CHOOSE the
   first place is taken without asking.  */
struct symtab_and_line decode_location_one (const char **textp,
					    int funfirstline,
					    std::string *lasting = nullptr,
					    int choose = 1);
/* The same, giving every place the text names (each address once): a
   breakpoint gets a location at each.  */
std::vector<struct symtab_and_line>
decode_location_all (const char **textp, int funfirstline,
		     std::string *lasting = nullptr, int choose = 1);
/* Set the ignore count of breakpoint NUMBER; prints its message.  */
void breakpoint_ignore_count_set (int number, int count, int from_tty);

/* A tracepoint: a breakpoint that makes the target record data during a
   trace run instead of stopping.  */
struct tracepoint : breakpoint
{
  /* Steps of its while-stepping action, 0 without one.  */
  int step_count;
  /* Hits after which the trace run stops, 0 for no limit.  */
  int pass_count;
  /* The number the target knows it by.  */
  int number_on_target;
  /* Bytes of trace buffer its frames used.  */
  ULONGEST traceframe_usage;
  /* The static marker it probes (owned), or null.  */
  char *static_marker_id;
  /* Index of the marker among the locations of a "-m" command.  */
  int static_marker_index;
};

/* Fill the common fields of a new record B of kind OPS.  */
void breakpoint_init (struct breakpoint *b, enum bptype type,
		      const struct breakpoint_kind_ops *ops,
		      struct kezarch *arch);
/* The place of BL in the "what" column of the listing.  */
void print_location_what (const struct bp_location *bl);
/* The " at ADDR: file F, line L." part of B's mention.  */
void print_breakpoint_place (struct breakpoint *b);
/* Whether B is a tracepoint of any of the three types.  */
int is_tracepoint (const struct breakpoint *b);
/* Whether breakpoint conditions are evaluated on the target now ("set
   breakpoint condition-evaluation", its "auto" resolved).  */
int condition_evaluation_on_target (void);
/* Who evaluates the condition of B: "host", "target", or "host or
   target" when some of its locations are evaluated on each side; null
   for a breakpoint that is not on code.  */
const char *condition_evaluator_text (const struct breakpoint *b);
/* Make a breakpoint of the record B (type and operations set, no number
   yet) from the location text TEXT, as "break" does; returns 1 when
   made, 0 when the user declined a pending one.  B is freed on error
   and when declined.  */
int create_breakpoint_with_record (struct breakpoint *b, const char *text,
				   int from_tty);
/* Tie the new static tracepoint TP, whose first location is at PC, to
   the marker it probes: the one its "-m" command named, else the
   target's marker at PC, telling the user which.  */
void static_tracepoint_marker_attach (struct tracepoint *tp, CORE_ADDR pc);
/* The static tracepoints with a location at ADDRESS, once per such
   location, in list order.  */
std::vector<struct breakpoint *> static_tracepoints_at (CORE_ADDR address);
/* The last tracepoint number made, 0 when none.  */
int tracepoint_count_get (void);
/* Make NUMBER the last tracepoint number, also in "$tpnum".  */
void tracepoint_count_set (int number);
/* The tracepoint named by *ARG (moved past it; null or empty: the last
   made) or by the next number of STATE; null after printing why.  */
struct tracepoint *get_tracepoint_by_number (const char **arg,
					     struct number_range_state *state);
/* Every tracepoint in list order.  */
std::vector<struct tracepoint *> collect_tracepoints (void);
/* Set TP's pass count to COUNT, telling the user.  */
void tracepoint_pass_count_set (struct tracepoint *tp, int count);
/* The "passcount" command's work on ARGS.  */
void trace_pass_command (const char *args, int from_tty);

/* Run the command lists of the breakpoints that stopped the current
   thread, until no stop with pending commands remains.  */
void run_breakpoint_commands (void);
/* Release the pending command lists of the selected thread's stop
   status.  */
void stop_actions_clear (void);
/* Drop the breakpoints of PSPACE.  */
void program_space_breakpoints_drop (struct program_space *pspace);

/* Whether a software breakpoint instruction is inserted at PC in ASPACE.  */
int breakpoint_inserted_here_p (struct address_space *aspace, CORE_ADDR pc);
/* The first tracepoint numbered NUMBER, or null.  */
struct tracepoint *find_tracepoint_by_number (int number);
/* The first tracepoint known to the target as NUMBER, or null.  */
struct tracepoint *tracepoint_by_target_number (int number);

/* Mark every breakpoint location not inserted.  */
void mark_breakpoints_out (void);

/* Reset breakpoints for an inferior that exited.  */
void reset_breakpoints_for_inferior_start (void);

#endif
