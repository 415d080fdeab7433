/* Maintenance commands and statistics.  */
#ifndef KEZ_MAINT_H
#define KEZ_MAINT_H

#include "defs.h"

/* Open a statistics record that reports per-command time and space when
   its cleanup runs; returns the cleanup mark.  */
struct cleanup *command_stats_push (int msg_type);
void per_command_time_set (int on);
void per_command_space_set (int on);

extern struct cmd_list_element *maintenance_set_commands;
extern struct cmd_list_element *maintenance_show_commands;

#endif
