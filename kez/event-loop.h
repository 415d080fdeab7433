/* The event loop.  */
#ifndef KEZ_EVENT_LOOP_H
#define KEZ_EVENT_LOOP_H

#include "defs.h"

/* Run one step of the loop: handle one ready event, waiting for one when
   none is ready.  Returns -1 when there is nothing left to wait for.  */
int event_loop_step (void);
/* Run the loop for ever.  */
void event_loop_run (void);
void event_queue_init (void);

#endif
