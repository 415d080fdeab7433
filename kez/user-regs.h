/* User registers: names such as $pc that every architecture offers,
   each computed from a frame.  Their numbers follow the raw and pseudo
   registers of an architecture.  */
#ifndef KEZ_USER_REGS_H
#define KEZ_USER_REGS_H

#include "defs.h"

struct kezarch;
struct stack_frame;
struct value;

typedef struct value *(user_reg_read_ftype) (struct stack_frame *frame,
					     const void *baton);

/* Append a register every architecture made from now on offers.  */
void builtin_user_reg_add (const char *name, user_reg_read_ftype *read,
			   const void *baton);

/* Append a register to ARCH's own list.  */
void arch_user_reg_add (struct kezarch *arch, const char *name,
			user_reg_read_ftype *read, const void *baton);

/* The value of user register REGNUM in FRAME.  */
struct value *value_of_user_reg (int regnum, struct stack_frame *frame);

/* Name of a raw, pseudo or user register, or null.  */
const char *register_name_by_number (struct kezarch *arch, int regnum);

#endif
