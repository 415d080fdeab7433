/* The frame record, shared by the frame modules (frame, frame-unwind,
   frame-base, sentinel-frame) and nobody else.  */
#ifndef KEZ_FRAME_RECORD_H
#define KEZ_FRAME_RECORD_H

#include "defs.h"
#include "frame.h"

enum cached_copy_status
{
  CC_UNKNOWN = 0,
  CC_VALUE = 1,
  CC_NOT_SAVED = 2,
  CC_UNAVAILABLE = 3,
};

struct stack_frame
{
  int level;
  struct program_space *pspace;
  struct address_space *aspace;
  void *prologue_cache;
  const struct frame_unwinder *unwind;

  struct
  {
    int p;
    struct kezarch *arch;
  } prev_arch;

  struct
  {
    enum cached_copy_status status;
    CORE_ADDR value;
  } prev_pc;

  struct
  {
    CORE_ADDR addr;
    int status;
  } prev_func;

  struct
  {
    int p;
    struct frame_id value;
  } this_id;

  const struct frame_base *base;
  void *base_cache;

  struct stack_frame *next;
  int prev_p;
  struct stack_frame *prev;
  enum unwind_stop_reason stop_reason;
  const char *stop_string;
};

/* Zeroed memory on the frame-cache obstack.  */
void *frame_obstack_zalloc (unsigned long size);

/* The unwinder protocol of frame-unwind.  */
void frame_prepare_for_sniffer (struct stack_frame *frame,
				const struct frame_unwinder *unwind);
void frame_cleanup_after_sniffer (void *arg);

/* Print a frame for the frame trace.  */
void fprint_frame (struct ui_file *file, struct stack_frame *fi);

#endif
