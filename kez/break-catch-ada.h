/* Ada exception catchpoints.  */
#ifndef KEZ_BREAK_CATCH_ADA_H
#define KEZ_BREAK_CATCH_ADA_H

#include "defs.h"

#include <string>

struct kezarch;

/* Make an Ada catchpoint in ARCH of KIND_NUMBER (0 exceptions, 1 unhandled
   exceptions, 2 failed assertions) for the exception NAME (every one
   when empty), with CONDITION (or none), TEMPORARY and ENABLED; errors
   when the program has no Ada run time to stop in.  */
void ada_catchpoint_create (struct kezarch *arch, int kind_number,
			    const std::string &name, const char *condition,
			    int temporary, int enabled, int from_tty);

#endif
