/* The command language's own commands.  */
#ifndef KEZ_CLI_CLI_CMDS_H
#define KEZ_CLI_CLI_CMDS_H

#include "defs.h"

/* Sub-command lists of prefixes registered here.  */
extern struct cmd_list_element *set_debug_commands;
extern struct cmd_list_element *show_debug_commands;

[[noreturn]] void error_argument_required (const char *why);
int cmd_is_complete (struct cmd_list_element *c);
int is_complete_command_path (const char *text);

void quit_cmd (char *args, int from_tty);
void directory_change_cmd (char *args, int from_tty);
/* Registers the commands that need every module in place.  */
void cli_commands_init (void);

extern unsigned int remote_timeout;
extern int remote_debug;

#endif
