/* The table of breakpoints: the breakpoint records with their code and
   data locations, the list that holds them, and the questions that only
   read it, which the targets and the record targets ask of it.  The
   breakpoint modules (breakpoint.h) fill the table, place its locations
   in the program and take them out.  */
#ifndef KEZ_BREAKPOINT_TABLE_H
#define KEZ_BREAKPOINT_TABLE_H

#include "defs.h"
#include "frame-id.h"
#include "common/function-view.h"

#include <vector>

struct address_space;
struct agent_expr;
struct breakpoint_kind_ops;
struct counted_command_list;
struct expression;
struct kezarch;
struct obj_section;
struct objfile;
struct probe;
struct program_space;
struct symtab;

/* The 33 breakpoint types.  */
enum bptype
{
  bp_none = 0,
  bp_breakpoint = 1,
  bp_hardware_breakpoint = 2,
  bp_until = 3,
  bp_finish = 4,
  bp_watchpoint = 5,
  bp_hardware_watchpoint = 6,
  bp_read_watchpoint = 7,
  bp_access_watchpoint = 8,
  bp_longjmp = 9,
  bp_longjmp_resume = 10,
  bp_longjmp_call_dummy = 11,
  bp_exception = 12,
  bp_exception_resume = 13,
  bp_step_resume = 14,
  bp_hp_step_resume = 15,
  bp_watchpoint_scope = 16,
  bp_call_dummy = 17,
  bp_std_terminate = 18,
  bp_shlib_event = 19,
  bp_thread_event = 20,
  bp_overlay_event = 21,
  bp_longjmp_master = 22,
  bp_std_terminate_master = 23,
  bp_exception_master = 24,
  bp_catchpoint = 25,
  bp_tracepoint = 26,
  bp_fast_tracepoint = 27,
  bp_static_tracepoint = 28,
  bp_dprintf = 29,
  bp_jit_event = 30,
  bp_zorv_ifunc_resolver = 31,
  bp_zorv_ifunc_resolver_return = 32,
};

/* Whether a breakpoint stops the program.  */
enum enable_state
{
  bp_disabled = 0,
  bp_enabled = 1,
  bp_call_disabled = 2,
  bp_permanent = 3,
};

/* How a location was placed in the target: the address the instruction
   went to and the bytes it covered.  */
struct bp_target_info
{
  struct address_space *placed_address_space;
  /* The requested address and the address after the architecture moved
     it to an instruction boundary.  */
  CORE_ADDR reqstd_address;
  CORE_ADDR placed_address;
  /* The bytes the breakpoint instruction replaced.  */
  kez_byte shadow_contents[16];
  int shadow_len;
  /* The length of the placed instruction (a ranged breakpoint: its
     range).  */
  int placed_size;
  /* The condition as bytecode for a target that evaluates it itself, or
     null (owned by the location).  */
  struct agent_expr *condition;
  /* The bytes a ranged hardware breakpoint covers (0 for one
     instruction).  */
  int length;
  /* The printf commands the target's agent runs at each hit, in place
     of reporting it (owned by the locations), and whether they go on
     after the debugger disconnects.  */
  std::vector<struct agent_expr *> commands;
  int persist;
};

/* What happens to a breakpoint once it is hit.  */
enum bpdisp
{
  disp_del = 0,
  disp_del_at_next_stop = 1,
  disp_disable = 2,
  disp_keep = 3,
};

enum bp_loc_type
{
  bp_loc_software_breakpoint = 0,
  bp_loc_hardware_breakpoint = 1,
  bp_loc_hardware_watchpoint = 2,
  bp_loc_other = 3,
};

/* One code or data address of a breakpoint.  */
struct bp_location
{
  struct bp_location *next;
  int refc;
  enum bp_loc_type loc_type;
  /* Null once the location is detached from its breakpoint.  */
  struct breakpoint *owner;
  /* The owner's condition parsed at this address, or null.  */
  struct expression *cond;
  /* COND compiled for a target that evaluates conditions, or null.  */
  struct agent_expr *cond_bytecode;
  /* A dynamic printf's format and arguments compiled for a target that
     runs breakpoint commands, or null.  */
  struct agent_expr *cmd_bytecode;
  unsigned char shlib_disabled;
  unsigned char enabled;
  unsigned char inserted;
  unsigned char duplicate;
  struct kezarch *arch;
  struct program_space *pspace;
  CORE_ADDR address;
  CORE_ADDR requested_address;
  int length;
  /* How a watched region is placed (write, read or access).  */
  int watchpoint_type;
  struct obj_section *section;
  struct symtab *symtab;
  int line_number;
  char *function_name;
  /* On the selector of an indirect function (bp_zorv_ifunc_resolver):
     the selector's start.  */
  CORE_ADDR related_address;
  struct bp_target_info target_info;
  /* The static probe the location is on, with its object file, or
     null.  */
  struct probe *probe;
  struct objfile *probe_objfile;
  /* For a retiring location of a deleted breakpoint (non-stop mode): the
     events it still waits for.  */
  int events_till_retirement;
};

/* One breakpoint.  */
struct breakpoint
{
  const struct breakpoint_kind_ops *ops;
  struct breakpoint *next;
  enum bptype type;
  enum enable_state enable_state;
  enum bpdisp disposition;
  /* The number the user sees; 0 and below for internal breakpoints.  */
  int number;
  struct bp_location *loc;
  unsigned char silent;
  int ignore_count;
  /* Hits left before a breakpoint enabled with a count disables itself.  */
  int enable_count;
  struct counted_command_list *commands;
  /* When valid, the breakpoint stops only in this frame.  */
  struct frame_id frame_id;
  struct program_space *pspace;
  char *location_text;
  struct kezarch *arch;
  char *condition_text;
  char *extra_text;
  /* The text of a ranged breakpoint's last location, or null.  */
  char *range_end_text;
  /* The ring of breakpoints that act as one (a watchpoint and its scope
     breakpoint); a breakpoint alone points to itself or is null.  */
  struct breakpoint *related_breakpoint;
  int thread;
  int task;
  int hit_count;
  int condition_pending;
  /* A user's breakpoint whose number was taken away when its thread
     went; its deletion is still announced to those that track it.  */
  int number_hidden = 0;
};

/* Every breakpoint, oldest first.  */
extern struct breakpoint *breakpoint_list;

/* Every location of every breakpoint, in list order.  */
template <typename F>
void
for_each_location (F f)
{
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
      f (bl);
}

/* Whether B stops the program: enabled, or a permanent breakpoint.  */
int breakpoint_enabled_or_permanent (const struct breakpoint *b);

/* The address space of BL's program space, or null.  */
struct address_space *location_aspace (const struct bp_location *bl);

/* Whether address spaces A and B are one, a null one matching any.  */
int aspace_match (struct address_space *a, struct address_space *b);

/* Whether some enabled breakpoint location is at PC in ASPACE.  */
int breakpoint_here_p (struct address_space *aspace, CORE_ADDR pc);

/* For the record targets, whatever the address space: whether an enabled
   software or hardware breakpoint location is at PC, whether an inserted
   hardware watchpoint location covers part of [ADDR, ADDR + LEN), and
   each inserted software breakpoint location's placement.  */
int breakpoint_location_enabled_at (CORE_ADDR pc);
int hardware_watchpoint_inserted_in_range (struct address_space *aspace,
					   CORE_ADDR addr, ULONGEST len);
void inserted_software_breakpoints_iterate (
  function_view<void (const struct bp_target_info *placement)> fn);

/* Whether an enabled hardware, read or access watchpoint exists.  */
int hardware_watchpoints_exist (void);

#endif
