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

/* Non-zero when L and R denote the same frame; invalid identities never
   do.  */
int frame_id_eq (struct frame_id l, struct frame_id r);

/* Type of register REGNUM of ARCH.  */
struct type *register_type (struct kezarch *arch, int regnum);

#endif
