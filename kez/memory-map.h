/* Memory maps as targets describe them in XML.  */
#ifndef KEZ_MEMORY_MAP_H
#define KEZ_MEMORY_MAP_H

#include "defs.h"
#include "memattr.h"

/* The regions of the memory-map document MEMORY_MAP, newly allocated
   (free with mem_region_vector_free), or null after a warning when the
   document is refused.  Targets that receive a memory map as text (the
   remote target) parse it here.  */
struct mem_region_vector *memory_map_parse (const char *memory_map);

#endif
