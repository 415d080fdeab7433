/* The identity of a stack frame: what the architecture vector and the
   frames agree on to name one frame.  */
#ifndef KEZ_FRAME_ID_H
#define KEZ_FRAME_ID_H

#include "defs.h"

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

#endif
