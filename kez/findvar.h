/* Target integers and addresses held in bytes, and reading variables and
   registers.  */
#ifndef KEZ_FINDVAR_H
#define KEZ_FINDVAR_H

#include "defs.h"
#include "kezarch-support.h"
#include "kez_bfd.h"
#include "byte-order.h"
#include "language-code.h"

struct block;
struct obj_section;
struct stack_frame;
struct symbol;

/* Addresses held by a pointer or reference of TYPE.  */
CORE_ADDR extract_typed_address (const kez_byte *bytes, struct type *type);
void store_typed_address (kez_byte *bytes, struct type *type, CORE_ADDR addr);

/* The value of SYMBOL in FRAME (null: no frame) through its language.  */
struct value *read_var_value (struct symbol *symbol,
			      struct stack_frame *frame);
struct value *default_read_var_value (struct symbol *symbol,
				      struct stack_frame *frame);
/* Whether reading SYMBOL's value needs a frame.  */
int symbol_read_needs_frame (struct symbol *symbol);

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
/* The address held in register REGNUM of FRAME.  */
CORE_ADDR address_from_register (int regnum, struct stack_frame *frame);

/* The value of user register REGNUM in FRAME (the user-register
   module).  */
struct value *value_of_user_reg (int regnum, struct stack_frame *frame);

/* Blocks and functions of frames.  */
/* The innermost lexical block of FRAME (its pc in *PC when non-null).  */
const struct block *get_frame_block (struct stack_frame *frame, CORE_ADDR *pc);
/* The innermost block of the selected frame, or null without a stack.  */
const struct block *selected_frame_block (CORE_ADDR *pc);
/* The innermost frame whose code lies in BLOCK, or null.  */
struct stack_frame *innermost_frame_of_block (const struct block *block);
/* The language of the selected frame's code; language_unknown when there
   is no frame or it cannot be found.  */
enum language selected_frame_language (void);
struct symbol *frame_function_symbol (struct stack_frame *frame);
CORE_ADDR function_start_at_pc (CORE_ADDR pc);
struct symbol *function_symbol_at_pc (CORE_ADDR pc);
struct symbol *function_symbol_at_pc_section (CORE_ADDR pc,
					      struct obj_section *section);

/* 1 and the name, start and end (exclusive) of the function containing
   PC, else 0.  Any of the out arguments may be null.  */
int pc_function_bounds (CORE_ADDR pc, const char **name, CORE_ADDR *start,
			CORE_ADDR *end);
int pc_function_bounds_ifunc (CORE_ADDR pc, const char **name,
			      CORE_ADDR *start, CORE_ADDR *end,
			      int *is_gnu_ifunc_p);
void pc_function_cache_clear (void);

#endif
