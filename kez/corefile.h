/* Executable and core file helpers.  Memory access with the debugger's
   memory errors, the executable's name and the BFD target setting, which
   the layers below the targets use too, are in corefile-access.h.  */
#ifndef KEZ_COREFILE_H
#define KEZ_COREFILE_H

#include "defs.h"
#include "kez_bfd.h"
#include "corefile-access.h"

/* Executable and core file.  */
void core_exec_files_check (void);
typedef void exec_file_hook_ftype (const char *filename);
void exec_file_hook_add (exec_file_hook_ftype *hook);
/* The installed display hook (called with the new executable's name), or
   null.  */
extern exec_file_hook_ftype *exec_file_display_hook;

#endif
