/* Register caches and register names, numbers, sizes and types.  */
#ifndef KEZ_REGCACHE_H
#define KEZ_REGCACHE_H

#include "defs.h"

/* Size in bytes and type of register REGNUM of ARCH.  */
int register_size (struct kezarch *arch, int regnum);
struct type *register_type (struct kezarch *arch, int regnum);

/* Name of a raw, pseudo or user register, or null.  */
const char *register_name_by_number (struct kezarch *arch, int regnum);
/* The number of the register named by the LEN characters of NAME (LEN -1:
   the whole string), or -1.  */
int register_number_by_name (struct kezarch *arch, const char *name,
			     int len);

#endif
