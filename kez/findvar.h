/* Target integers and addresses held in bytes, and reading variables and
   registers.  */
#ifndef KEZ_FINDVAR_H
#define KEZ_FINDVAR_H

#include "defs.h"
#include "kez_bfd.h"
#include "byte-order.h"

/* Addresses held by a pointer or reference of TYPE.  */
CORE_ADDR extract_typed_address (const kez_byte *bytes, struct type *type);
void store_typed_address (kez_byte *bytes, struct type *type,
			  CORE_ADDR addr);

/* Pointer conversions that architectures install.  */
CORE_ADDR pointer_to_address_unsigned (struct kezarch *arch,
				       struct type *type,
				       const kez_byte *buf);
CORE_ADDR pointer_to_address_signed (struct kezarch *arch, struct type *type,
				     const kez_byte *buf);
void address_to_pointer_unsigned (struct kezarch *arch, struct type *type,
				  kez_byte *buf, CORE_ADDR addr);
void address_to_pointer_signed (struct kezarch *arch, struct type *type,
				kez_byte *buf, CORE_ADDR addr);

/* The value of SYMBOL in FRAME (null: no frame) through its language.  */
struct value *read_var_value (struct symbol *symbol,
			      struct stack_frame *frame);
struct value *default_read_var_value (struct symbol *symbol,
				      struct stack_frame *frame);
/* Whether reading SYMBOL's value needs a frame.  */
int symbol_read_needs_frame (struct symbol *symbol);

/* The value of register REGNUM (or a user register) in FRAME, or null
   when it cannot be produced.  */
struct value *value_of_frame_register (int regnum,
				       struct stack_frame *frame);

/* A lazy value of register REGNUM of FRAME.  */
struct value *value_of_register_lazy (struct stack_frame *frame,
				      int regnum);
/* The value of register REGNUM of FRAME taken as TYPE.  */
struct value *value_from_frame_register (struct type *type, int regnum,
					 struct stack_frame *frame);
struct value *value_from_register_default (struct kezarch *arch,
					   struct type *type, int regnum,
					   struct frame_id frame_id);
/* Fill the register value VALUE from FRAME.  */
void read_frame_register_value (struct value *value,
				struct stack_frame *frame);
/* The address held in register REGNUM of FRAME.  */
CORE_ADDR address_from_register (int regnum, struct stack_frame *frame);

/* The value of user register REGNUM in FRAME (the user-register
   module).  */
struct value *value_of_user_reg (int regnum, struct stack_frame *frame);

#endif
