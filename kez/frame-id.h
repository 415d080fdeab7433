/* The identity of a stack frame: what the architecture vector and the
   frames agree on to name one frame.  */
#ifndef KEZ_FRAME_ID_H
#define KEZ_FRAME_ID_H

#include "defs.h"

struct ui_file;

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

/* The all-zero (invalid) identity, and the identity an unwinder reports
   for the outermost frame.  */
extern const struct frame_id null_frame_id;
extern const struct frame_id outer_frame_id;

/* The "frame" debug setting (the frames register it): identities log
   their tests and comparisons when it is on.  */
extern unsigned int frame_debug;

/* Valid identities.  */
int frame_id_p (struct frame_id l);

/* Non-zero when L and R denote the same frame; invalid identities never
   do.  */
int frame_id_eq (struct frame_id l, struct frame_id r);

void frame_ident_print (struct ui_file *file, struct frame_id id);

#endif
