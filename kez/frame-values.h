/* Register values of frames, the values of variables in a frame and the
   block and function of a frame.  */
#ifndef KEZ_FRAME_VALUES_H
#define KEZ_FRAME_VALUES_H

#include "defs.h"
#include "language-code.h"

struct block;
struct frame_id;
struct kezarch;
struct stack_frame;
struct symbol;
struct type;
struct value;

/* The value of SYMBOL in FRAME (null: no frame) through its language.  */
struct value *read_var_value (struct symbol *symbol,
			      struct stack_frame *frame);
struct value *default_read_var_value (struct symbol *symbol,
				      struct stack_frame *frame);

/* The value of register REGNUM (or a user register) in FRAME, or null
   when it cannot be produced.  */
struct value *value_of_frame_register (int regnum, struct stack_frame *frame);

/* A lazy value of register REGNUM of FRAME.  */
struct value *value_of_register_lazy (struct stack_frame *frame, int regnum);
/* The value of register REGNUM of FRAME taken as TYPE.  */
struct value *value_from_frame_register (struct type *type, int regnum,
					 struct stack_frame *frame);
/* Fill the register value VALUE from FRAME.  */
void read_frame_register_value (struct value *value,
				struct stack_frame *frame);
/* A new value of TYPE for register REGNUM of the frame FRAME_ID, not yet
   read, at the end of the register when the register is big-endian and
   longer than the type: what a register taken as a type is when KEZARCH
   has no conversion of its own.  */
struct value *value_from_register_default (struct kezarch *kezarch,
					   struct type *type, int regnum,
					   struct frame_id frame_id);
/* The address held in register REGNUM of FRAME.  */
CORE_ADDR address_from_register (int regnum, struct stack_frame *frame);

/* Frames and blocks.  */
/* The innermost lexical block of FRAME (its pc in *ADDR_IN_BLOCK when non-null).  */
const struct block *get_frame_block (struct stack_frame *frame,
				     CORE_ADDR *addr_in_block);
/* The innermost block of the selected frame, or null without a stack.  */
const struct block *selected_frame_block (CORE_ADDR *pc);
/* The innermost frame whose code lies in BLOCK, or null.  */
struct stack_frame *innermost_frame_of_block (const struct block *block);
/* The language of the selected frame's code; language_unknown when there
   is no frame or it cannot be found.  */
enum language selected_frame_language (void);
struct symbol *frame_function_symbol (struct stack_frame *frame);

#endif
