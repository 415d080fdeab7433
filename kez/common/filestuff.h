/* Opening files and pipes that are not inherited by child processes.  */
#ifndef KEZ_COMMON_FILESTUFF_H
#define KEZ_COMMON_FILESTUFF_H

#include <cstdio>

int open_cloexec (const char *path, int flags, unsigned mode = 0);
FILE *fopen_cloexec (const char *path, const char *mode);
int pipe_cloexec (int fds[2]);

#endif
