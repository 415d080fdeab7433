/* What the layers below the targets ask of corefile.cc: memory access
   with the debugger's memory errors, the executable's name, and the BFD
   target setting.  corefile.h declares the rest of the executable and
   core file helpers.  */
#ifndef KEZ_COREFILE_ACCESS_H
#define KEZ_COREFILE_ACCESS_H

#include "defs.h"
#include "kez_bfd.h"

/* Block transfers: the whole block or a memory error.  */
void memory_read_checked (CORE_ADDR addr, kez_byte *buffer, ssize_t length);
void stack_read_checked (CORE_ADDR addr, kez_byte *buffer, ssize_t length);
void code_read_checked (CORE_ADDR addr, kez_byte *buffer, ssize_t length);
void memory_write_checked (CORE_ADDR addr, const kez_byte *buffer,
			   ssize_t length);
/* memory_write_checked, then the memory_changed notification.  */
void memory_write_notify (CORE_ADDR addr, const kez_byte *buffer,
			  ssize_t length);
/* A NUL-terminated string of at most MAX_LENGTH - 1 characters.  */
void memory_read_cstring (CORE_ADDR addr, char *buffer, size_t max_length);

/* Integers of LENGTH (1 to 8) bytes in BYTE_ORDER.  */
LONGEST memory_read_signed (CORE_ADDR addr, int length,
			    enum bfd_endian byte_order);
ULONGEST memory_read_unsigned (CORE_ADDR addr, int length,
			       enum bfd_endian byte_order);
LONGEST code_read_signed (CORE_ADDR addr, int length,
			  enum bfd_endian byte_order);
ULONGEST code_read_unsigned (CORE_ADDR addr, int length,
			     enum bfd_endian byte_order);
/* 1 and the value in *RETURN_VALUE, or 0 after printing the error.  */
int memory_read_integer_safe (CORE_ADDR addr, int length,
			      enum bfd_endian byte_order,
			      LONGEST *return_value);
CORE_ADDR memory_read_typed_address (CORE_ADDR addr, struct type *type);
void memory_write_unsigned (CORE_ADDR addr, int length,
			    enum bfd_endian byte_order, ULONGEST value);
void memory_write_signed (CORE_ADDR addr, int length,
			  enum bfd_endian byte_order, LONGEST value);

/* The message of a failed transfer with STATUS at ADDR (a new string), and
   the error itself.  */
char *memory_error_text (int status, struct kezarch *arch, CORE_ADDR addr);
[[noreturn]] void raise_memory_error (int status, CORE_ADDR addr);

/* The current program space's executable name; without one, null when
   ERR is zero, otherwise an error.  */
const char *exec_file_name_required (int err);
/* Attach the executable again when its file changed on disk.  */
void exec_file_refresh (void);

/* The BFD target every object file is opened with: null for automatic
   detection.  */
extern const char *zorvtarget;
void zorvtarget_set (const char *text);

#endif
