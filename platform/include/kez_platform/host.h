/* Host primitives of the debugger: the host wait with its interrupt, pipes
   and the program's own path. */
#ifndef KEZ_PLATFORM_HOST_H
#define KEZ_PLATFORM_HOST_H

#include <poll.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Waits until one of the descriptors is ready, the time-out (milliseconds,
   negative: none) passes, or host_interrupt is called.  Returns the number
   of ready descriptors with their revents set, 0 on time-out, -1 on failure.
   When the interrupt ended the wait and nothing else is ready the result is
   -1 with errno EINTR.  *interrupted (when given) tells whether an interrupt
   was taken, also when descriptors are ready too. */
int host_wait(struct pollfd *fds, nfds_t count, int timeout_ms, int *interrupted);

/* Wakes a host_wait in progress or the next one.  Async-signal-safe. */
void host_interrupt(void);

/* A pipe whose ends are not inherited by child programs; 0 or -1. */
int os_pipe_create(int fds[2]);

/* The full path of the running program (malloc'd), or a copy of argv0 when
   it cannot be found. */
char *host_program_path(const char *argv0);

#ifdef __cplusplus
}
#endif

#endif
