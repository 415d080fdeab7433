/* Commands about the program's arguments, environment and registers.  */
#ifndef KEZ_INFCMD_H
#define KEZ_INFCMD_H

#include "defs.h"
#include "inferior-list.h"

/* The environment of the current inferior, taken from the debugger's own
   the first time it is asked for.  */
struct environment_vector *inferior_environment (void);

/* What follows the creation of a program by TARGET (a run, an attach, an
   opened core file): the stop address, breakpoint locations and the
   inferior-created notification.  */
void created_program_setup (struct target_vector *target, int from_tty);

#endif
