/* Frame bases: where a frame's locals and arguments are addressed
   from.  */
#ifndef KEZ_FRAME_BASE_H
#define KEZ_FRAME_BASE_H

#include "defs.h"

/* Declares the callbacks that compute a frame's base, locals and arguments addresses, the record
   that groups them, and the calls that register such records with an architecture and look one up
   for a frame. */
typedef CORE_ADDR frame_this_base_ftype (struct stack_frame *this_frame,
					 void **this_base_cache);
typedef CORE_ADDR frame_this_locals_ftype (struct stack_frame *this_frame,
					   void **this_base_cache);
typedef CORE_ADDR frame_this_args_ftype (struct stack_frame *this_frame,
					 void **this_base_cache);

struct frame_base
{
  const struct frame_unwinder *unwind;
  frame_this_base_ftype *this_base;
  frame_this_locals_ftype *this_locals;
  frame_this_args_ftype *this_args;
};

/* Returns a descriptor when it recognises the frame, or null to let the next sniffer try. */
typedef const struct frame_base *
frame_base_sniffer_ftype (struct stack_frame *this_frame);

void frame_base_sniffer_add (struct kezarch *kezarch,
			     frame_base_sniffer_ftype *sniffer);
void frame_base_default_set (struct kezarch *kezarch,
			     const struct frame_base *default_base);
const struct frame_base *frame_base_for_frame (struct stack_frame *this_frame);

#endif
