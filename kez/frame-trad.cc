/* Traditional saved-register tables.  */

#include "defs.h"
#include "frame-trad.h"
#include "frame-record.h"
#include "frame-unwind.h"
#include "kezarch.h"

// Keeps a table with one saved_reg for each raw and pseudo register and turns an entry into a
// value of the outer frame's register. An unwinder makes a bare table, or a trad_cache that adds a
// base and an identity, and then records where registers were saved. saved_reg_unwind later reads
// an entry and calls the matching unwound_value helper. The kind of an entry is coded in realreg
// and addr together, so setters and predicates must agree on -1 and -2.
struct trad_cache
{
  struct stack_frame *this_frame;
  CORE_ADDR this_base;
  struct saved_reg *prev_regs;
  struct frame_id this_id;
};

// A fresh entry says that the register still holds the outer frame's value: entry 5 starts with
// realreg 5 and addr -1. The table lives on the frame-cache obstack, so callers do not free it.
struct saved_reg *
saved_regs_new (struct stack_frame *this_frame)
{
  struct kezarch *kezarch = frame_get_arch (this_frame);
  int numregs = kezarch_num_regs (kezarch) + kezarch_num_pseudo_regs (kezarch);
  struct saved_reg *regs
    = (struct saved_reg *) frame_obstack_zalloc (numregs * sizeof (*regs));
  for (int regnum = 0; regnum < numregs; regnum++)
    {
      regs[regnum].realreg = regnum;
      regs[regnum].addr = -1;
    }
  return regs;
}

void
saved_reg_set_value (struct saved_reg *regs, int regnum, LONGEST value)
{
  regs[regnum].realreg = -1;
  regs[regnum].addr = value;
}

void
saved_reg_set_unknown (struct saved_reg *regs, int regnum)
{
  regs[regnum].realreg = -2;
  regs[regnum].addr = -1;
}

int
saved_reg_is_value_p (const struct saved_reg *regs, int regnum)
{
  return regs[regnum].realreg == -1;
}

// Since addr -1 means that there is no address, a save slot cannot be recorded at the all-ones
// address.
int
saved_reg_in_memory_p (const struct saved_reg *regs, int regnum)
{
  return regs[regnum].realreg >= 0 && regs[regnum].addr != -1;
}

int
saved_reg_in_register_p (const struct saved_reg *regs, int regnum)
{
  return regs[regnum].realreg >= 0 && regs[regnum].addr == -1;
}

struct value *
saved_reg_unwind (struct stack_frame *this_frame, const struct saved_reg *regs,
		  int regnum)
{
  if (saved_reg_in_memory_p (regs, regnum))
    return unwound_value_at_memory (this_frame, regnum, regs[regnum].addr);
  if (saved_reg_in_register_p (regs, regnum))
    return unwound_value_from_register (this_frame, regnum,
					regs[regnum].realreg);
  if (saved_reg_is_value_p (regs, regnum))
    return unwound_value_constant (this_frame, regnum, regs[regnum].addr);
  // Reached when realreg is below -1, as saved_reg_set_unknown leaves it.
  return unwound_value_not_saved (this_frame, regnum);
}

struct trad_cache *
trad_cache_new (struct stack_frame *this_frame)
{
  struct trad_cache *cache
    = (struct trad_cache *) frame_obstack_zalloc (sizeof (*cache));
  cache->this_frame = this_frame;
  cache->prev_regs = saved_regs_new (this_frame);
  return cache;
}

void
trad_cache_set_value (struct trad_cache *cache, int regnum, LONGEST value)
{
  saved_reg_set_value (cache->prev_regs, regnum, value);
}

void
trad_cache_set_realreg (struct trad_cache *cache, int regnum, int realreg)
{
  cache->prev_regs[regnum].realreg = realreg;
  // A leftover address would make the entry count as saved in memory.
  cache->prev_regs[regnum].addr = -1;
}

// Relies on realreg being >= 0, as in a fresh entry; on an entry marked as a value, ADDR would be
// read as the value itself.
void
trad_cache_set_addr (struct trad_cache *cache, int regnum, CORE_ADDR addr)
{
  cache->prev_regs[regnum].addr = addr;
}

void
trad_cache_set_id (struct trad_cache *cache, struct frame_id id)
{
  cache->this_id = id;
}

void
trad_cache_id (struct trad_cache *cache, struct frame_id *id)
{
  *id = cache->this_id;
}

void
trad_cache_set_base (struct trad_cache *cache, CORE_ADDR base)
{
  cache->this_base = base;
}

CORE_ADDR
trad_cache_base (struct trad_cache *cache)
{
  return cache->this_base;
}

struct value *
trad_cache_register (struct trad_cache *cache, struct stack_frame *this_frame,
		     int regnum)
{
  return saved_reg_unwind (this_frame, cache->prev_regs, regnum);
}
