/* Continuations and complaints.  */
#ifndef KEZ_CONTINUATIONS_H
#define KEZ_CONTINUATIONS_H

#include "defs.h"

/* Drop every thread's pending continuations without running them.  */
void discard_all_thread_continuations (void);
void discard_all_thread_intermediate_continuations (void);

#endif
