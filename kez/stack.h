/* Stack commands: what a backtrace asks of the frame filters.  The
   printing of frames is in stack-print.h.  */
#ifndef KEZ_STACK_H
#define KEZ_STACK_H

#include "defs.h"
#include "inferior-list.h"
#include "frame.h"
#include "stack-print.h"

/* What a backtrace asks of frame filters.  */
enum frame_filter_flags
{
  PRINT_LEVEL = 1,
  PRINT_FRAME_INFO = 2,
  PRINT_ARGS = 4,
  PRINT_LOCALS = 8,
};

enum ext_lang_frame_args
{
  NO_VALUES = 0,
  MI_PRINT_ALL_VALUES = 1,
  MI_PRINT_SIMPLE_VALUES = 2,
  CLI_SCALAR_VALUES = 3,
  CLI_ALL_VALUES = 4,
};

#endif
