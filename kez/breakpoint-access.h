/* What the layers below the breakpoints ask of them: the breakpoint types
   and enable states, how a location was placed in the target, hiding
   placed instructions in memory transfers, removing the inserted ones,
   resetting the breakpoints when symbols change, the sub-command lists of
   "enable", "disable" and "delete", and finding tracepoints by number.
   The breakpoint modules define them; breakpoint.h declares the rest.  */
#ifndef KEZ_BREAKPOINT_ACCESS_H
#define KEZ_BREAKPOINT_ACCESS_H

#include "defs.h"
#include "common/function-view.h"

#include <vector>

struct address_space;
struct agent_expr;
struct breakpoint;
struct cmd_list_element;
struct tracepoint;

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

/* Every breakpoint, oldest first.  */
extern struct breakpoint *breakpoint_list;
/* Resolve every user breakpoint's location text again, after symbols
   were added, relocated or dropped.  */
void reset_all_breakpoints (void);

/* Whether an enabled hardware, read or access watchpoint exists
   (watchpoint.cc).  */
int hardware_watchpoints_exist (void);

/* Take every code breakpoint location that lies in a shared library of
   the current program space out of insertion, until the libraries are
   read again.  */
void shlib_breakpoints_mark_disabled (void);

/* Hide inserted breakpoint instructions in memory just read (READBUF), or
   put them into the copy of memory about to be written (WRITEBUF, a copy
   of WRITEBUF_ORG), for LEN bytes at MEMADDR.  */
void breakpoint_shadow_transfer (kez_byte *readbuf, kez_byte *writebuf,
				 const kez_byte *writebuf_org,
				 CORE_ADDR memaddr, LONGEST len);

/* The number the user sees of B; 0 and below for internal breakpoints.  */
int breakpoint_number_of (const struct breakpoint *b);

/* Remove the inserted breakpoint locations of process PID, or every
   inserted location.  */
int remove_breakpoints_pid (int pid);

int remove_inserted_breakpoints (void);

/* Whether some enabled breakpoint location is at PC in ASPACE, and
   whether a software breakpoint instruction is inserted there.  */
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

#endif
