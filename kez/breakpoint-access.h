/* What the layers below the breakpoints ask them to do: re-set every
   breakpoint when symbols change and take the inserted locations out of
   the program.  The breakpoint modules define them; what those layers
   only read of the breakpoints is in breakpoint-table.h, the rest in
   breakpoint.h.  */
#ifndef KEZ_BREAKPOINT_ACCESS_H
#define KEZ_BREAKPOINT_ACCESS_H

#include "defs.h"

/* Resolve every user breakpoint's location text again, after symbols
   were added, relocated or dropped.  */
void reset_all_breakpoints (void);

/* Remove the inserted breakpoint locations of process PID, or every
   inserted location.  */
int remove_breakpoints_pid (int pid);

int remove_inserted_breakpoints (void);

#endif
