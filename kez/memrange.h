/* Ranges of addresses.  */
#ifndef KEZ_MEMRANGE_H
#define KEZ_MEMRANGE_H

#include "defs.h"

#include <vector>

struct mem_range
{
  CORE_ADDR start;
  int length;
};

/* Whether [START1, START1 + LEN1) and [START2, START2 + LEN2) share an
   address.  */
int mem_ranges_intersect (CORE_ADDR start1, ULONGEST len1, CORE_ADDR start2,
			  ULONGEST len2);

/* Sort RANGES by start and merge those that overlap or touch.  */
void mem_ranges_normalize (std::vector<struct mem_range> *ranges);

#endif
