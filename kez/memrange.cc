/* Ranges of addresses.  */

#include "defs.h"
#include "memrange.h"

#include <algorithm>

int
mem_ranges_intersect (CORE_ADDR start1, ULONGEST len1, CORE_ADDR start2,
		      ULONGEST len2)
{
  ULONGEST h = std::max (start1, start2);
  ULONGEST l = std::min (start1 + len1, start2 + len2);
  return h < l;
}

void
mem_ranges_normalize (std::vector<struct mem_range> *ranges)
{
  if (ranges->empty ())
    return;
  std::sort (ranges->begin (), ranges->end (),
	     [] (const struct mem_range &a, const struct mem_range &b) {
	       return a.start < b.start;
	     });
  size_t a = 0;
  for (size_t b = 1; b < ranges->size (); b++)
    {
      struct mem_range &ra = (*ranges)[a];
      const struct mem_range &rb = (*ranges)[b];
      if (rb.start <= ra.start + ra.length)
	{
	  CORE_ADDR end
	    = std::max (ra.start + ra.length, rb.start + rb.length);
	  ra.length = (int) (end - ra.start);
	}
      else
	(*ranges)[++a] = rb;
    }
  ranges->resize (a + 1);
}
