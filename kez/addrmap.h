/* Address maps: piecewise-constant maps from target addresses to objects.  */
#ifndef KEZ_ADDRMAP_H
#define KEZ_ADDRMAP_H

#include "defs.h"

struct addrmap;

/* An empty mutable map whose memory lives on OBSTACK.  */
struct addrmap *addrmap_new_mutable (struct obstack *obstack);

/* Give OBJ to every address of [START, END_INCLUSIVE] that maps to
   nothing yet.  */
void addrmap_map_range (struct addrmap *map, CORE_ADDR start,
			CORE_ADDR end_inclusive, void *obj);
/* The object at ADDR (fixed maps only).  */
void *addrmap_find (struct addrmap *map, CORE_ADDR addr);
/* A fixed copy of a mutable map on OBSTACK.  */
struct addrmap *addrmap_create_fixed (struct addrmap *original,
				      struct obstack *obstack);
/* A range of addresses, END_INCLUSIVE its last, given to OBJ.  */
struct addrmap_range
{
  CORE_ADDR start;
  CORE_ADDR end_inclusive;
  void *obj;
};

/* A fixed map on OBSTACK the same as a mutable map given the COUNT
   RANGES one after another by addrmap_map_range would make: each address
   maps to the object of the first range that holds it.  */
struct addrmap *
addrmap_create_fixed_from_ranges (const struct addrmap_range *ranges,
				  size_t count, struct obstack *obstack);

/* Move every transition of a fixed map by OFFSET.  */
void addrmap_relocate (struct addrmap *map, CORE_ADDR offset);

/* Call FN for each transition in address order until it returns
   non-zero; returns that value, else 0.  */
typedef int addrmap_foreach_fn (void *data, CORE_ADDR start_addr, void *obj);
int addrmap_for_each_transition (struct addrmap *map, addrmap_foreach_fn *fn,
				 void *data);

#endif
