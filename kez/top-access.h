/* What the layers below the top level ask of it: the command and
   annotation state, the time spent waiting for the user, the watchdog
   setting and the configured install directories.  top.cc,
   console-input.cc and maint.cc set them and top-access.cc defines them;
   top.h, console-input.h, maint.h and main.h declare the rest of the top
   level, which the layers below reach through the hooks of
   cli/cli-decode.h, pager.h, event-loop.h and jit.h.  */
#ifndef KEZ_TOP_ACCESS_H
#define KEZ_TOP_ACCESS_H

#include "defs.h"

extern int server_command_active;
extern int annotation_level;
extern int exec_done_display;

/* Set while an execution command runs in the foreground (console-input.cc
   defines it).  */
extern int foreground_execution;

/* Time spent waiting for the user, in microseconds.  */
extern int64_t prompt_wait_time;

/* "set watchdog" (maint.cc): the targets' time-out for a low-level step
   or continue, 0 for none.  */
extern int watchdog;

/* Configured directories (build settings).  The separate debug-file
   directory, KEZ_CONFIGURED_DEBUG_DIRECTORY, comes from the build's
   configuration (KEZ_DEBUG_DIRECTORY).  */
#define KEZ_CONFIGURED_BINDIR "/usr/local/bin"
#define KEZ_CONFIGURED_SYSROOT ""
#define KEZ_CONFIGURED_DATA_DIRECTORY "/usr/local/share/kez"
#define KEZ_CONFIGURED_JIT_READER_DIRECTORY "/usr/local/lib/kez"
#define KEZ_CONFIGURED_PYTHON_HOME "/usr"

#endif
