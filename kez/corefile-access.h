/* What the layers below the targets ask of corefile.cc: memory access
   with the debugger's memory errors and the BFD target setting.
   corefile.h declares the rest of the executable and core file
   helpers.  */
#ifndef KEZ_COREFILE_ACCESS_H
#define KEZ_COREFILE_ACCESS_H

#include "defs.h"
#include "kez_bfd.h"

/* Block transfers: the whole block or a memory error.  */
void memory_read_checked (CORE_ADDR addr, kez_byte *buffer, ssize_t length);
void code_read_checked (CORE_ADDR addr, kez_byte *buffer, ssize_t length);
void memory_write_checked (CORE_ADDR addr, const kez_byte *buffer,
			   ssize_t length);
/* memory_write_checked, then the memory_changed notification.  */
void memory_write_notify (CORE_ADDR addr, const kez_byte *buffer,
			  ssize_t length);

/* Integers of LENGTH (1 to 8) bytes in BYTE_ORDER.  */
ULONGEST memory_read_unsigned (CORE_ADDR addr, int length,
			       enum bfd_endian byte_order);
ULONGEST code_read_unsigned (CORE_ADDR addr, int length,
			     enum bfd_endian byte_order);
CORE_ADDR memory_read_typed_address (CORE_ADDR addr, struct type *type);
void memory_write_unsigned (CORE_ADDR addr, int length,
			    enum bfd_endian byte_order, ULONGEST value);

/* The message of a failed transfer with STATUS at ADDR (a new string), and
   the error itself.  */
char *memory_error_text (int status, struct kezarch *arch, CORE_ADDR addr);
[[noreturn]] void raise_memory_error (int status, CORE_ADDR addr);

/* The BFD target every object file is opened with: null for automatic
   detection.  */
extern const char *zorvtarget;

#endif
