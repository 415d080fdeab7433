/* Maintenance commands and statistics.  */
#ifndef KEZ_MAINT_H
#define KEZ_MAINT_H

#include "defs.h"
#include "top-access.h"

/* Open a statistics record (MSG_TYPE 0 at start-up, 1 for a command) that
   reports the time and symbol-table growth when its cleanup runs; returns
   the cleanup mark.  */
struct cleanup *command_stats_push (int msg_type);
void per_command_time_set (int on);
void per_command_space_set (int on);
void symtab_counts_get (int *nr_symtabs_ptr, int *nr_primary_symtabs_ptr,
			int *nr_blocks_ptr);

#endif
