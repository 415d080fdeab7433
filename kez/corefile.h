/* Executable and core file helpers.  The memory access and the BFD
   target setting that the layers below the targets use too are in
   corefile-access.h.  */
#ifndef KEZ_COREFILE_H
#define KEZ_COREFILE_H

#include "defs.h"
#include "kez_bfd.h"
#include "corefile-access.h"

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
/* A NUL-terminated string of at most MAX_LENGTH - 1 characters.  */
void memory_read_cstring (CORE_ADDR addr, char *buffer, size_t max_length);
/* Signed integers of LENGTH (1 to 8) bytes in BYTE_ORDER.  */
LONGEST memory_read_signed (CORE_ADDR addr, int length,
			    enum bfd_endian byte_order);
LONGEST code_read_signed (CORE_ADDR addr, int length,
			  enum bfd_endian byte_order);
void memory_write_signed (CORE_ADDR addr, int length,
			  enum bfd_endian byte_order, LONGEST value);
/* 1 and the value in *RETURN_VALUE, or 0 after printing the error.  */
int memory_read_integer_safe (CORE_ADDR addr, int length,
			      enum bfd_endian byte_order,
			      LONGEST *return_value);

/* The current program space's executable name; without one, null when
   ERR is zero, otherwise an error.  */
const char *exec_file_name_required (int err);
/* Attach the executable again when its file changed on disk.  */
void exec_file_refresh (void);
/* Set the BFD target every object file is opened with.  */
void zorvtarget_set (const char *text);

#endif
