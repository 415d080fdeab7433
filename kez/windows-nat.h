/* The native target's hooks into start-up.  */
#ifndef KEZ_WINDOWS_NAT_H
#define KEZ_WINDOWS_NAT_H

#include "defs.h"

/* Called late in start-up with the program path when set (the native
   target's initialiser sets it to add its "dll" alias of
   "sharedlibrary").  */
typedef void late_ui_hook_ftype (const char *program_path);
extern late_ui_hook_ftype *late_ui_hook;

#endif
