/* Target integers and addresses held in bytes, whether a variable needs a
   frame to be read, and the functions at an address.  */
#ifndef KEZ_FINDVAR_H
#define KEZ_FINDVAR_H

#include "defs.h"
#include "kezarch.h"
#include "kez_bfd.h"
#include "byte-order.h"
#include "language-code.h"

struct symbol;
struct objfile;

/* Pointer conversions that architectures install.  */
CORE_ADDR pointer_to_address_unsigned (struct kezarch *arch, struct type *type,
				       const kez_byte *buf);
CORE_ADDR pointer_to_address_signed (struct kezarch *arch, struct type *type,
				     const kez_byte *buf);
void address_to_pointer_unsigned (struct kezarch *arch, struct type *type,
				  kez_byte *buf, CORE_ADDR addr);
void address_to_pointer_signed (struct kezarch *arch, struct type *type,
				kez_byte *buf, CORE_ADDR addr);

/* The address that the pointer BUF of TYPE holds, and the pointer of TYPE
   to ADDR written to BUF, by ARCH's conversion, or as an unsigned integer
   of the type's length when ARCH has none.  */
CORE_ADDR arch_pointer_to_address (struct kezarch *arch, struct type *type,
				   const kez_byte *buf);
void arch_address_to_pointer (struct kezarch *arch, struct type *type,
			      kez_byte *buf, CORE_ADDR addr);

/* Addresses held by a pointer or reference of TYPE.  */
CORE_ADDR extract_typed_address (const kez_byte *bytes, struct type *type);
/* The address of TYPE read from memory at ADDR, or a memory error.  */
CORE_ADDR memory_read_typed_address (CORE_ADDR addr, struct type *type);
void store_typed_address (kez_byte *bytes, struct type *type, CORE_ADDR addr);

/* Whether reading SYM's value needs a frame.  */
int symbol_read_needs_frame (struct symbol *sym);

CORE_ADDR function_start_at_pc (CORE_ADDR pc);

/* 1 and the name, start and end (exclusive) of the function containing
   PC, else 0.  Any of the out arguments may be null.  */
int pc_function_bounds (CORE_ADDR pc, const char **name, CORE_ADDR *start,
			CORE_ADDR *endaddr);
int pc_function_bounds_ifunc (CORE_ADDR pc, const char **name,
			      CORE_ADDR *start, CORE_ADDR *endaddr,
			      int *is_gnu_ifunc_p);
void pc_function_cache_clear (void);

/* The address of the current thread's copy of a thread-local variable at
   OFFSET in OBJFILE.  */
CORE_ADDR target_tls_variable_address (struct objfile *objfile,
				       CORE_ADDR offset);

#endif
