/* What the values ask of the frames and the registers: the selected and
   the current frame, walking outwards, a frame's identity, kind, pc,
   function, architecture, addresses and registers, the size, type and
   name of an architecture's register, the CFA and the inlined calls of a
   frame.  frame.cc, regcache.cc, dwarf2-frame.cc and inline-frame.cc
   define them; frame.h, regcache.h, dwarf2-frame.h and inline-frame.h
   declare the rest.  */
#ifndef KEZ_FRAME_ACCESS_H
#define KEZ_FRAME_ACCESS_H

#include "defs.h"
#include "frame-id.h"

struct kezarch;
struct stack_frame;
struct type;
struct value;

/* The all-zero (invalid) identity, and the identity an unwinder reports
   for the outermost frame.  */
extern const struct frame_id null_frame_id;
extern const struct frame_id outer_frame_id;

/* Frame types.  */
enum frame_type
{
  NORMAL_FRAME = 0,
  DUMMY_FRAME = 1,
  INLINE_FRAME = 2,
  TAILCALL_FRAME = 3,
  SIGTRAMP_FRAME = 4,
  ARCH_FRAME = 5,
  SENTINEL_FRAME = 6,
};

/* The "frame" debug setting.  */
extern unsigned int frame_debug;

/* Identities.  */
int frame_id_p (struct frame_id l);

/* Non-zero when L and R denote the same frame; invalid identities never
   do.  */
int frame_id_eq (struct frame_id l, struct frame_id r);

/* 1 when the current target has registers, stack and memory and the
   current thread is not running, else 0.  */
int frames_available (void);

/* The innermost frame, made on demand.  */
struct stack_frame *frame_current (void);

/* When the current frame could not be made (its registers could not be
   read) and the sentinel frame stands in for it, the message of what
   failed; otherwise null.  */
const char *frame_current_failure (void);

/* The selected frame, selecting the innermost one when none is; raises
   MESSAGE (or the frame layer's own error) when there is no stack.  */
struct stack_frame *get_selected_frame (const char *message);

/* The selected frame, or null.  */
struct stack_frame *frame_selected_if_any (void);
struct stack_frame *selected_frame_if_set (void);

/* The frame outside FRAME, within the user's limits, or null.  */
struct stack_frame *get_prev_frame (struct stack_frame *frame);

struct frame_id get_frame_id (struct stack_frame *frame);

/* An address inside the frame's function.  */
int frame_pc_in_block_if_available (struct stack_frame *frame, CORE_ADDR *pc);

struct kezarch *frame_get_arch (struct stack_frame *frame);

CORE_ADDR frame_locals_address (struct stack_frame *frame);
CORE_ADDR frame_args_address (struct stack_frame *frame);

/* Registers of a frame.  */
struct value *frame_register_value (struct stack_frame *frame, int regnum);

/* Size in bytes and type of register REGNUM of ARCH.  */
int register_size (struct kezarch *arch, int regnum);
struct type *register_type (struct kezarch *arch, int regnum);

/* The inline frames shown directly inside FRAME, plus the hidden calls
   when the walk reaches the innermost frame.  */
int inlined_callee_count (struct stack_frame *frame);

#endif
