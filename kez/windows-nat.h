/* The native target: processes of this host driven through the Windows
   debugging interface of the platform layer.  */
#ifndef KEZ_WINDOWS_NAT_H
#define KEZ_WINDOWS_NAT_H

#include "defs.h"

/* Called late in start-up with the program path when set (the native
   target's initialiser sets it to add its "dll" alias of
   "sharedlibrary").  */
typedef void late_ui_hook_ftype (const char *program_path);
extern late_ui_hook_ftype *late_ui_hook;

struct target_vector;

/* The native target's vector.  */
extern struct target_vector *windows_ops;

/* The settings of the native target.  */
extern int new_console;
extern int new_group;
extern int debug_exec;
extern int debug_events;
extern int debug_memory;
extern int debug_exceptions;

/* The library-list document of the loaded DLLs (a new string).  */
char *windows_library_list_document (void);

/* Bind the optional system entry points by name, each group replaced by
   its fallbacks when one of its entry points is missing.  */
void windows_bind_optional_entry_points (void);

/* The run-time load address of the main program as the process reported
   it (0 before the first process).  */
CORE_ADDR windows_image_base (void);

#endif
