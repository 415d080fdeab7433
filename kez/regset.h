/* Register sets: how a block of register contents (a core-file section, a
   thread context) maps onto the register cache.  */
#ifndef KEZ_REGSET_H
#define KEZ_REGSET_H

#include "defs.h"

struct regset;

/* Move register REGNUM (-1: all) from the LEN bytes of REGS into
   REGCACHE, or from REGCACHE into them.  */
typedef void supply_regset_ftype (const struct regset *regset,
				  struct regcache *regcache, int regnum,
				  const void *regs, size_t len);
typedef void collect_regset_ftype (const struct regset *regset,
				   const struct regcache *regcache, int regnum,
				   void *regs, size_t len);

struct regset
{
  /* The layout the two functions follow, when they need one.  */
  const void *descr;
  supply_regset_ftype *supply_regset;
  collect_regset_ftype *collect_regset;
};

/* One register section of a core file an architecture reads, in a list
   ended by a null section name.  */
struct core_regset_section
{
  const char *sect_name;
  int size;
  const char *human_name;
};

#endif
