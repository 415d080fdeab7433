/* Writing core files of the debugged process.  */
#ifndef KEZ_GCORE_H
#define KEZ_GCORE_H

#include "defs.h"
#include "kez_bfd.h"
#include "target.h"

/* A new output BFD for FILENAME in the core format of the current
   architecture or executable.  */
struct bfd *create_gcore_bfd (const char *filename);
/* The note section and one "load" section per memory region.  */
void write_gcore_file (struct bfd *obfd);
/* The memory-region callback that adds a "load" section to OBFD
   (DATA).  */
int gcore_create_callback (CORE_ADDR vaddr, unsigned long size, int read,
			   int write, int exec, int modified, void *data);
/* The executable target's memory regions: the object files' sections,
   the stack and the heap.  */
int objfile_find_memory_regions (struct target_vector *self,
				 find_memory_region_ftype *func, void *data);

#endif
