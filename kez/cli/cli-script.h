/* User-defined commands, control blocks and command files.  The command
   lines, reading them and the command files, which the layers below the
   front ends use too, are in command-lines.h, running them in
   command-execute.h.  */
#ifndef KEZ_CLI_CLI_SCRIPT_H
#define KEZ_CLI_CLI_SCRIPT_H

#include "defs.h"
#include "command-lines.h"

char *read_next_script_line (void);

void print_user_command_definitions (struct cmd_list_element *c,
				     const char *prefix, const char *name,
				     struct ui_file *stream);

extern int script_line_number;
extern const char *script_file_name;

#endif
