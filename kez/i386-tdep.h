/* x86 and x86-64 architecture support: what the rest of the debugger
   reads.  */
#ifndef KEZ_I386_TDEP_H
#define KEZ_I386_TDEP_H

#include "defs.h"

/* "set disassembly-flavor": "att" (the default) or "intel".  */
extern const char *disassembly_flavor;

#endif
