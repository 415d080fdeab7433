/* Stack frames, frame identities and the selected frame.  */
#ifndef KEZ_FRAME_H
#define KEZ_FRAME_H

#include "defs.h"
#include "language.h"

enum frame_id_stack_status
{
  FID_STACK_INVALID = 0,
  FID_STACK_SET = 1,
  FID_STACK_MISSING = 3,
};

/* The identity of a frame, stable across resets of the frame cache.  */
struct frame_id
{
  CORE_ADDR stack_addr;
  CORE_ADDR code_addr;
  CORE_ADDR special_addr;
  unsigned int stack_status : 2;
  unsigned int code_addr_p : 1;
  unsigned int special_addr_p : 1;
  int artificial_depth;
};

/* The all-zero (invalid) identity.  */
extern const struct frame_id null_frame_id;

/* The "frame" debug setting.  */
extern unsigned int frame_debug;

/* A user-interface hook that frame printing calls instead of listing
   source lines; null when none.  */
typedef void frame_list_hook_ftype (struct symtab *symtab, int line,
				    int stopline, int noerror);
extern frame_list_hook_ftype *frame_list_hook;

/* Called after value assignment changes register REGNUM; null when
   none.  */
typedef void register_changed_hook_ftype (int regnum);
extern register_changed_hook_ftype *register_changed_hook;

/* 1 when the current target has registers, stack and memory and the
   current thread is not running, else 0.  */
int frames_available (void);

/* The selected frame, selecting the innermost one when none is; raises
   MESSAGE (or the frame layer's own error) when there is no stack.  */
struct stack_frame *get_selected_frame (const char *message);
/* The selected frame, or null.  */
struct stack_frame *frame_selected_if_any (void);
void frame_select (struct stack_frame *frame);

struct frame_id get_frame_id (struct stack_frame *frame);
/* The frame with identity ID, innermost first, or null.  */
struct stack_frame *frame_find_by_ident (struct frame_id id);
/* Non-zero when L and R denote the same frame; invalid identities never
   do.  */
int frame_id_eq (struct frame_id l, struct frame_id r);

struct kezarch *frame_get_arch (struct stack_frame *frame);
/* 0 for the innermost frame, -1 for none.  */
int frame_level_of (struct stack_frame *frame);
/* An address inside the frame's function.  */
CORE_ADDR frame_pc_in_block (struct stack_frame *frame);
/* Non-zero and the pc in *PC when the frame's pc is known.  */
int get_frame_pc_if_available (struct stack_frame *frame, CORE_ADDR *pc);
/* The innermost lexical block of FRAME (its pc in *PC when non-null).  */
const struct block *get_frame_block (struct stack_frame *frame,
				     CORE_ADDR *pc);
/* The innermost block of the selected frame, or null without a stack.  */
const struct block *selected_frame_block (CORE_ADDR *pc);
/* The innermost frame whose code lies in BLOCK, or null.  */
struct stack_frame *innermost_frame_of_block (const struct block *block);
/* The language of the selected frame's code; language_unknown when there
   is no frame or it cannot be found.  */
enum language selected_frame_language (void);

/* Registers of a frame.  */
struct value *frame_register_value (struct stack_frame *frame, int regnum);
/* Non-zero on success; otherwise *OPTIMIZEDP or *UNAVAILABLEP says
   why.  */
int frame_register_read_bytes (struct stack_frame *frame, int regnum,
			       CORE_ADDR offset, int len, kez_byte *buf,
			       int *optimizedp, int *unavailablep);
void frame_register_write_bytes (struct stack_frame *frame, int regnum,
				 CORE_ADDR offset, int len,
				 const kez_byte *buf);

/* 1 and the name, start and end (exclusive) of the function containing
   PC, else 0.  Any of the out arguments may be null.  */
int pc_function_bounds (CORE_ADDR pc, const char **name, CORE_ADDR *start,
			CORE_ADDR *end);

#endif
