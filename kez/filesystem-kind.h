/* Target file-system kind, signal numbering and close-on-exec files.  */
#ifndef KEZ_FILESYSTEM_KIND_H
#define KEZ_FILESYSTEM_KIND_H

#include "defs.h"

/* Record the descriptors open at start, so that later checks can tell
   which ones the debugger opened itself.  */
void open_fds_notice (void);

/* The name of the debugger's signal number SIG ("SIGINT"), "?" for an
   unknown one.  */
const char *signal_name (int sig);

#endif
