/* Opening files, sockets and pipes that child processes do not inherit,
   and the descriptors that must stay inheritable.  */
#ifndef KEZ_COMMON_FILESTUFF_H
#define KEZ_COMMON_FILESTUFF_H

#include <cstdio>

int open_cloexec (const char *path, int flags, unsigned mode = 0);
FILE *fopen_cloexec (const char *path, const char *mode);
int socket_cloexec (int domain, int type, int protocol);
/* 0 on success, -1 with errno on failure.  */
int kez_pipe_cloexec (int fds[2]);
int kez_socketpair_cloexec (int domain, int type, int protocol, int fds[2]);
/* Older name of kez_pipe_cloexec.  */
int pipe_cloexec (int fds[2]);

/* Record the descriptors open at start-up: they are the ones a child
   started later may keep.  */
void open_fds_notice (void);
/* Keep FD inheritable, and undo that.  Unmarking a descriptor that was
   never marked is an internal error.  */
void fd_no_cloexec_add (int fd);
void unmark_fd_no_cloexec (int fd);
/* The number of descriptors kept inheritable.  */
unsigned fd_no_cloexec_count (void);

#endif
