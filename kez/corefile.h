/* Executable and core file helpers.  The memory transfers with their
   errors, which the layers below the targets use too, are in
   current-target.h, and the BFD target setting's value in kez_bfd.h.  */
#ifndef KEZ_COREFILE_H
#define KEZ_COREFILE_H

#include "defs.h"
#include "kez_bfd.h"
#include "current-target.h"

/* Executable and core file.  */
void core_exec_files_check (void);
/* Open a core file, or detach it when FILENAME is null.  */
void core_file_command (const char *filename, int from_tty);
typedef void exec_file_hook_ftype (const char *filename);
void exec_file_hook_add (exec_file_hook_ftype *hook);
/* The installed display hook (called with the new executable's name), or
   null.  */
extern exec_file_hook_ftype *exec_file_display_hook;

/* Block transfers of the stack: the whole block or a memory error.  */
void stack_read_checked (CORE_ADDR addr, kez_byte *buffer, ssize_t length);

/* The current program space's executable name; without one, null when
   ERR is zero, otherwise an error.  */
const char *exec_file_name_required (int err);
/* Attach the executable again when its file changed on disk.  */
void exec_file_refresh (void);
/* Set the BFD target every object file is opened with.  */
void zorvtarget_set (const char *text);

#endif
