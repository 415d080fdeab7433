/* Breakpoints: what the command language asks of them.  */
#ifndef KEZ_BREAKPOINT_H
#define KEZ_BREAKPOINT_H

#include "defs.h"

struct bp_target_info;

/* The "stop" command, registered by the breakpoint module so that a user
   command "hook-stop" can be attached to it.  */
extern struct cmd_list_element *stop_command_hook_target;

/* Make the body of the "commands" control record CMD the command list of
   every breakpoint ARGS names (an empty ARGS: the breakpoints made by the
   last breakpoint-creating command).  Returns the control kind of a simple
   command (control_simple).  Raises "No breakpoints specified." when none
   is named.  */
int breakpoint_commands_from_control (const char *args,
				      struct command_line *cmd);

/* Whether a breakpoint stops the program.  */
enum enable_state
{
  bp_disabled = 0,
  bp_enabled = 1,
};

/* What happens to a breakpoint once it is hit.  */
enum bpdisp
{
  disp_del = 0,
  disp_del_at_next_stop = 1,
  disp_disable = 2,
  disp_donttouch = 3,
};

/* One user-visible breakpoint: the fields the commands that act on
   breakpoints by number read.  */
struct breakpoint
{
  struct breakpoint *next;
  /* The number the user sees; 0 and below for internal breakpoints.  */
  int number;
  enum enable_state enable_state;
  enum bpdisp disposition;
  /* Hits left before a breakpoint enabled with a count disables itself.  */
  int enable_count;
  /* The ring of breakpoints that act as one (a watchpoint and its scope
     breakpoint); a breakpoint alone points to itself or is null.  */
  struct breakpoint *related_breakpoint;
};

/* Every breakpoint, oldest first.  */
extern struct breakpoint *breakpoint_list;

/* The sub-command lists of "enable", "disable" and "delete", for the
   modules that add to them (the auto-display commands).  */
extern struct cmd_list_element *enable_subcommands;
extern struct cmd_list_element *disable_subcommands;
extern struct cmd_list_element *delete_subcommands;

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

/* Hide inserted breakpoint instructions in memory just read (READBUF), or
   put them into the copy of memory about to be written (WRITEBUF, a copy
   of WRITEBUF_ORG), for LEN bytes at MEMADDR.  */
void breakpoint_shadow_transfer (kez_byte *readbuf, kez_byte *writebuf,
				 const kez_byte *writebuf_org,
				 CORE_ADDR memaddr, LONGEST len);

/* The address at which a breakpoint instruction was placed.  */
CORE_ADDR bp_placed_address (const struct bp_target_info *placement);

/* Remove the inserted breakpoint locations of process PID, or every
   inserted location.  */
int remove_breakpoints_pid (int pid);
int remove_inserted_breakpoints (void);

#endif
