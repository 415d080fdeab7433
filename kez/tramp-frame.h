/* Trampoline frames: signal-return trampolines and similar fixed code
   sequences, recognised from instruction templates that the architecture
   support supplies.  */
#ifndef KEZ_TRAMP_FRAME_H
#define KEZ_TRAMP_FRAME_H

#include "defs.h"
#include "frame.h"

struct trad_cache;
struct kezarch;

/* The BYTES of the entry that ends a template's instructions.  */
#define TRAMP_SENTINEL_INSN ((ULONGEST) -1)

struct tramp_frame_insn
{
  ULONGEST bytes;
  ULONGEST mask;
};

struct tramp_frame
{
  /* The unwinder's frame type, usually SIGTRAMP_FRAME.  */
  enum frame_type frame_type;
  /* Bytes per instruction, at most sizeof (ULONGEST).  */
  int insn_size;
  /* The instructions, ended by an entry whose BYTES are
     TRAMP_SENTINEL_INSN.  */
  struct tramp_frame_insn insn[48];
  /* Fill THIS_CACHE (saved registers, identity) for the trampoline
     that starts at FUNC.  */
  void (*init) (const struct tramp_frame *self, struct stack_frame *this_frame,
		struct trad_cache *this_cache, CORE_ADDR func);
};

/* Put an unwinder for TRAMP_FRAME at the front of KEZARCH's list.  */
void tramp_frame_prepend_unwinder (struct kezarch *kezarch,
				   const struct tramp_frame *tramp_frame);

#endif
