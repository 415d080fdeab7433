/* Memory regions and their access attributes, as the memory transfers
   and the data cache consult them.  */
#ifndef KEZ_MEMATTR_H
#define KEZ_MEMATTR_H

#include "defs.h"

enum mem_access_mode
{
  MEM_NONE = 0,
  MEM_RW = 1,
  MEM_RO = 2,
  MEM_WO = 3,
  MEM_FLASH = 4,
};

struct mem_attrib
{
  enum mem_access_mode mode;
  /* Width of accesses in bytes, 0 for any.  */
  int width;
  int hwbreak;
  /* Reads of the region go through the data cache.  */
  int cache;
  int verify;
  /* Block size of a flash region.  */
  int blocksize;
};

/* One region: [LO, HI), where HI 0 means "to the end of the address
   space".  */
struct mem_region
{
  CORE_ADDR lo;
  CORE_ADDR hi;
  int number;
  int enabled_p;
  struct mem_attrib attrib;
};

/* The region that holds ADDR: a defined region, or the default region
   that fills the gap around ADDR (read-write, not cached).  Never
   null.  */
struct mem_region *memory_region_at (CORE_ADDR addr);

/* A vector of regions as a target's memory map delivers it.  */
struct mem_region_vector
{
  struct mem_region *regions;
  int count;
};

/* Sort by start address and number the regions from 0; 0 when two
   regions overlap.  */
int mem_region_vector_sort_and_number (struct mem_region_vector *v);
void mem_region_vector_free (struct mem_region_vector *v);

/* Forget the regions read from the target's memory map.  */
void memory_regions_target_forget (void);

#endif
