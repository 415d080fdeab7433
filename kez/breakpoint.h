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
