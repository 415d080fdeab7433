/* What a wait on the target reported, and its text.  */
#ifndef KEZ_COMMON_WAIT_STATUS_TEXT_H
#define KEZ_COMMON_WAIT_STATUS_TEXT_H

#include "common-types.h"

#include <cstdint>

enum target_waitkind
{
  TARGET_WAITKIND_EXITED = 0,
  TARGET_WAITKIND_STOPPED = 1,
  TARGET_WAITKIND_SIGNALLED = 2,
  TARGET_WAITKIND_LOADED = 3,
  TARGET_WAITKIND_FORKED = 4,
  TARGET_WAITKIND_VFORKED = 5,
  TARGET_WAITKIND_EXECD = 6,
  TARGET_WAITKIND_VFORK_DONE = 7,
  TARGET_WAITKIND_SYSCALL_ENTRY = 8,
  TARGET_WAITKIND_SYSCALL_RETURN = 9,
  TARGET_WAITKIND_SPURIOUS = 10,
  TARGET_WAITKIND_IGNORE = 11,
  TARGET_WAITKIND_NO_HISTORY = 12,
  TARGET_WAITKIND_NO_RESUMED = 13,
};

struct target_waitstatus
{
  enum target_waitkind kind;
  union
  {
    /* Exit code (exited) or debugger signal number (stopped,
       signalled).  */
    int integer;
    int sig;
    char *execd_pathname;
    /* The new process of a fork or vfork.  */
    struct ptid related_pid;
    int syscall_number;
  } value;
};

/* A new string "status->kind = " and the kind's text.  */
char *waitstatus_text (const struct target_waitstatus *ws);

#endif
