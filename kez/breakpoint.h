/* Breakpoints: what the command language asks of them.  */
#ifndef KEZ_BREAKPOINT_H
#define KEZ_BREAKPOINT_H

#include "defs.h"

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

#endif
