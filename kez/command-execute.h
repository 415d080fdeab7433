/* Running command lines (command-execute.cc): the bodies of user-defined
   commands, the hooks around a command, control blocks and the tracing
   of the lines run, for the breakpoints' command lists, run control's
   stop hook, the extension languages and the top level.  It stands with
   the expression parser and evaluator its conditions need; a simple line
   runs through the top level's table (top-access.h) and a "commands"
   block through the hook the breakpoints install.  */
#ifndef KEZ_COMMAND_EXECUTE_H
#define KEZ_COMMAND_EXECUTE_H

#include "defs.h"
#include "command-lines.h"

struct cmd_list_element;

/* "set trace-commands": each line run is echoed, after one "+" a level of
   nesting.  */
extern int trace_commands;
/* "set max-user-call-depth".  */
extern unsigned int max_user_call_depth;
/* Set while "source -v" runs a file: its lines are echoed as traced.  */
extern int source_echo;

enum command_control_type control_command_execute (struct command_line *cmd);
enum command_control_type
control_command_run_untraced (struct command_line *cmd);

/* Make the body of the "commands" control record CMD the command list of
   every breakpoint ARGS names (an empty ARGS: the breakpoints made by the
   last breakpoint-creating command).  Returns the control kind of a simple
   command (control_simple).  Raises "No breakpoints specified." when none
   is named.  The breakpoints' module initialiser installs it; a
   "commands" block run before that is an internal error.  */
extern int (*breakpoint_commands_hook) (const char *args,
					struct command_line *cmd);

/* Start-up: the maximum depth of nested user-defined command calls.  */
void user_call_depth_init (void);

/* Run the hooks around command C.  */
void command_pre_hook_run (struct cmd_list_element *c);
void command_post_hook_run (struct cmd_list_element *c);
/* Run the body of the user-defined command C.  */
void user_command_execute (struct cmd_list_element *c, const char *args);

/* TEXT with $argN and $argc replaced by the arguments of the user command
   being run; a new string.  */
char *insert_args (const char *text);

/* Print LINE when command tracing is on.  */
void command_trace_print (const char *line);
/* Reset the nesting depth of traced commands (at each prompt).  */
void command_nest_depth_reset (void);

#endif
