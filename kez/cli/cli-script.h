/* User-defined commands, control blocks and command files.  The command
   lines, reading and running them and the command files, which the layers
   below the front ends use too, are in command-lines.h.  */
#ifndef KEZ_CLI_CLI_SCRIPT_H
#define KEZ_CLI_CLI_SCRIPT_H

#include "defs.h"
#include "command-lines.h"

char *read_next_script_line (void);

/* TEXT with $argN and $argc replaced by the arguments of the user command
   being run; a new string.  */
char *insert_args (const char *text);

void print_user_command_definitions (struct cmd_list_element *c,
				     const char *prefix, const char *name,
				     struct ui_file *stream);

extern int trace_commands;
extern unsigned int max_user_call_depth;
extern int source_echo;
extern int script_line_number;
extern const char *script_file_name;

#endif
