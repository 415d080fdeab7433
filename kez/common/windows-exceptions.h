/* The exception codes of debug events and the signals they stop with.  */
#ifndef COMMON_WINDOWS_EXCEPTIONS_H
#define COMMON_WINDOWS_EXCEPTIONS_H

#include <kez_platform/windows.h>

struct windows_exception_signal
{
  DWORD code;
  const char *name;
  int sig;
};

/* The row of exception CODE, or null for a code without a signal of its
   own.  */
const struct windows_exception_signal *windows_exception_find (DWORD code);

#endif
