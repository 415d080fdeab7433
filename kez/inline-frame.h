/* Inline frames: functions the compiler inlined, shown as frames of
   their own, and the calls hidden at a stop until the user steps into
   them.  */
#ifndef KEZ_INLINE_FRAME_H
#define KEZ_INLINE_FRAME_H

#include "defs.h"
#include "common/thread-identity.h"
#include "frame-id.h"

struct stack_frame;
struct symbol;

/* The inline frames shown directly inside THIS_FRAME, plus the hidden calls
   when the walk reaches the innermost frame.  */
int inlined_callee_count (struct stack_frame *this_frame);

/* Hide the inlined calls that begin at THREAD's stop pc.  */
void skip_inline_frames (struct ptid ptid);
/* Show one more of THREAD's hidden inlined calls.  */
void step_into_inline_frame (struct ptid ptid);
/* How many inlined calls are hidden at THREAD's stop (0 without a
   state).  */
int inline_skipped_frames (struct ptid ptid);
/* The function symbol of the outermost hidden inlined call of THREAD.  */
struct symbol *inline_skipped_symbol (struct ptid ptid);
/* Forget the hidden calls of the threads that PTID names: every thread
   for the all-threads ptid, a whole process for a process-only ptid.  */
void inline_frame_state_clear (struct ptid ptid);

#endif
