/* Host services: the host wait with its interrupt event, pipes and the
   path of the running program.  */
#ifndef KEZ_MINGW_HDEP_H
#define KEZ_MINGW_HDEP_H

#include "defs.h"

#include <sys/select.h>

struct async_signal_handler;

/* The event that wakes a waiting kez_select when an interrupt
   arrives.  */
extern void *console_interrupt_event;

/* Wait until a descriptor of READFDS or EXCEPTFDS is ready, TIMEOUT
   passes (null: for ever) or an interrupt arrives.  WRITEFDS must hold no
   descriptor.  Returns the number of ready descriptors with the sets
   reduced to them, 0 on time-out, -1 on failure and -1 with errno EINTR
   when only the interrupt fired.  */
int kez_select (int n, fd_set *readfds, fd_set *writefds, fd_set *exceptfds,
		struct timeval *timeout);

/* Deliver HANDLER for the next wake-up of kez_select (IMMEDIATE) or mark
   it ready; either way wake a waiting kez_select.  */
void deliver_async_signal_handler (struct async_signal_handler *handler,
				   int immediate);

/* Create a pipe not inherited by children; 0 on success, -1 on
   failure.  */
int os_pipe_create (int fds[2]);

#endif
