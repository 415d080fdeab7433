/* User-defined commands, control blocks and command files.  */
#ifndef KEZ_CLI_CLI_SCRIPT_H
#define KEZ_CLI_CLI_SCRIPT_H

#include "defs.h"

/* Start-up: the maximum depth of nested user-defined command calls.  */
void user_call_depth_init (void);

/* Run the hooks around command C.  */
void command_pre_hook_run (struct cmd_list_element *c);
void command_post_hook_run (struct cmd_list_element *c);
/* Run the body of the user-defined command C.  */
void user_command_execute (struct cmd_list_element *c, const char *args);
/* Print LINE when command tracing is on.  */
void command_trace_print (const char *line);

/* Read and execute the commands of FILE.  */
void script_file_source (const char *file, int from_tty);
void source_script_from_stream (FILE *stream, const char *file);

/* Reset the nesting depth of traced commands (at each prompt).  */
void command_nest_depth_reset (void);

/* Advance the line number of the command file being read.  */
void command_file_line_advance (void);

extern int trace_commands;
extern unsigned int max_user_call_depth;
extern int source_echo;

#endif
