/* Commands about the program's arguments, environment and registers.  */
#ifndef KEZ_INFCMD_H
#define KEZ_INFCMD_H

#include "defs.h"

/* The subcommands of "unset".  */
extern struct cmd_list_element *unset_commands;

#endif
