/* Traditional saved-register tables: where each register of the frame
   outside lives, for unwinders that analyse prologues.  */
#ifndef KEZ_FRAME_TRAD_H
#define KEZ_FRAME_TRAD_H

#include "defs.h"
#include "frame.h"

/* One register of the outer frame: in a register of this frame
   (ADDR -1, REALREG >= 0), in memory at ADDR (REALREG >= 0), the value
   ADDR itself (REALREG -1), or unknown (ADDR -1, REALREG -2).  */
struct saved_reg
{
  LONGEST addr;
  int realreg;
};

struct saved_reg *saved_regs_new (struct stack_frame *this_frame);
void saved_reg_set_value (struct saved_reg *regs, int regnum, LONGEST value);
void saved_reg_set_unknown (struct saved_reg *regs, int regnum);
int saved_reg_is_value_p (const struct saved_reg *regs, int regnum);
int saved_reg_in_memory_p (const struct saved_reg *regs, int regnum);
int saved_reg_in_register_p (const struct saved_reg *regs, int regnum);
struct value *saved_reg_unwind (struct stack_frame *this_frame,
				const struct saved_reg *regs, int regnum);

/* A frame's table with its base and identity.  */
struct trad_cache;
struct trad_cache *trad_cache_new (struct stack_frame *this_frame);
void trad_cache_set_value (struct trad_cache *cache, int regnum,
			   LONGEST value);
void trad_cache_set_realreg (struct trad_cache *cache, int regnum,
			     int realreg);
void trad_cache_set_addr (struct trad_cache *cache, int regnum,
			  CORE_ADDR addr);
void trad_cache_set_id (struct trad_cache *cache, struct frame_id id);
void trad_cache_id (struct trad_cache *cache, struct frame_id *id);
void trad_cache_set_base (struct trad_cache *cache, CORE_ADDR base);
CORE_ADDR trad_cache_base (struct trad_cache *cache);
struct value *trad_cache_register (struct trad_cache *cache,
				   struct stack_frame *this_frame, int regnum);

#endif
