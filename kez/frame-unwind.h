/* Frame unwinders: the operations that describe one kind of frame, and
   the per-architecture list they are chosen from.  */
#ifndef KEZ_FRAME_UNWIND_H
#define KEZ_FRAME_UNWIND_H

#include "defs.h"
#include "frame.h"

typedef enum unwind_stop_reason
frame_unwind_stop_reason_ftype (struct stack_frame *this_frame,
				void **this_prologue_cache);
typedef void frame_this_id_ftype (struct stack_frame *this_frame,
				  void **this_prologue_cache,
				  struct frame_id *this_id);
typedef struct value *
frame_prev_register_ftype (struct stack_frame *this_frame,
			   void **this_prologue_cache, int regnum);
typedef int frame_sniffer_ftype (const struct frame_unwinder *self,
				 struct stack_frame *this_frame,
				 void **this_prologue_cache);
typedef void frame_dealloc_cache_ftype (struct stack_frame *self,
					void *this_cache);
typedef struct kezarch *frame_prev_arch_ftype (struct stack_frame *this_frame,
					       void **this_prologue_cache);

struct frame_unwinder
{
  enum frame_type type;
  frame_unwind_stop_reason_ftype *stop_reason;
  frame_this_id_ftype *this_id;
  frame_prev_register_ftype *prev_register;
  const void *unwind_data;
  frame_sniffer_ftype *sniffer;
  frame_dealloc_cache_ftype *dealloc_cache;
  frame_prev_arch_ftype *prev_arch;
};

/* Insert UNWINDER after the built-in entries of KEZARCH's list, so that the
   latest is tried first.  */
void frame_unwinder_prepend (struct kezarch *kezarch,
			     const struct frame_unwinder *unwinder);
/* Add UNWINDER at the end of KEZARCH's list.  */
void frame_unwinder_append (struct kezarch *kezarch,
			    const struct frame_unwinder *unwinder);
/* Choose and install THIS_FRAME's unwinder.  */
void frame_unwind_find_by_frame (struct stack_frame *this_frame,
				 void **this_cache);

int frame_sniffer_always (const struct frame_unwinder *self,
			  struct stack_frame *this_frame,
			  void **this_prologue_cache);
enum unwind_stop_reason
frame_default_stop_reason (struct stack_frame *this_frame,
			   void **this_prologue_cache);

/* Register values for prev_register implementations.  */
struct value *unwound_value_not_saved (struct stack_frame *frame, int regnum);
struct value *unwound_value_unavailable (struct stack_frame *frame,
					 int regnum);
struct value *unwound_value_from_register (struct stack_frame *frame,
					   int regnum, int new_regnum);
struct value *unwound_value_at_memory (struct stack_frame *frame, int regnum,
				       CORE_ADDR addr);
struct value *unwound_value_constant (struct stack_frame *frame, int regnum,
				      ULONGEST val);
struct value *unwound_value_bytes (struct stack_frame *frame, int regnum,
				   const kez_byte *buf);
struct value *unwound_value_address (struct stack_frame *frame, int regnum,
				     CORE_ADDR addr);

/* The built-in entries of every list.  */
extern const struct frame_unwinder dummy_frame_unwind;
extern const struct frame_unwinder inline_frame_unwind;

/* The sentinel frame: its unwinder and the record its cache holds.  */
extern const struct frame_unwinder sentinel_frame_unwind;
void *sentinel_cache (struct regcache *regcache);

#endif
