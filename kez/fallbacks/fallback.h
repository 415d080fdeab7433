/* The header of the stand-in definitions in this folder.

   Every function declared for a facility that is not part of this build
   has one stand-in here, marked KEZ_FALLBACK (a weak definition).  A real
   definition anywhere in the program replaces it at link time.  Stand-ins
   either give the neutral answer that lets the rest of the debugger run
   (empty tables, no-op hooks, "nothing there") or raise an error through
   kez_fallback_unavailable (utils.h).  */
#ifndef KEZ_FALLBACKS_FALLBACK_H
#define KEZ_FALLBACKS_FALLBACK_H

#include "defs.h"
#include "utils.h"

#endif
