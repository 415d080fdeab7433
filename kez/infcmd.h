/* Commands about the program's arguments, environment and registers.  */
#ifndef KEZ_INFCMD_H
#define KEZ_INFCMD_H

#include "defs.h"
#include "inferior-access.h"

/* The environment of the current inferior, taken from the debugger's own
   the first time it is asked for.  */
struct environment_vector *inferior_environment (void);

#endif
