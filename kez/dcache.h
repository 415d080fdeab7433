/* The data cache of target memory: aligned lines of one address space's
   memory, read whole through the target stack.  */
#ifndef KEZ_DCACHE_H
#define KEZ_DCACHE_H

#include "defs.h"
#include "target.h"

struct dcache;

/* An empty cache with the current line size.  */
struct dcache *dcache_new (void);
void dcache_free (struct dcache *dcache);
/* Drop every line (they move to the free list) and forget the thread.  */
void dcache_invalidate (struct dcache *dcache);
/* Drop the line holding ADDR when it is cached.  */
void dcache_invalidate_line (struct dcache *dcache, CORE_ADDR addr);
/* A cached read of LEN bytes at MEMADDR; OPS answers uncached when the
   first line cannot be filled.  */
enum target_xfer_status dcache_xfer_memory (struct target_vector *ops,
					    struct dcache *dcache,
					    CORE_ADDR memaddr,
					    kez_byte *myaddr, ULONGEST len,
					    ULONGEST *xfered_len);
/* After a raw write of LEN bytes at MEMADDR that ended with STATUS.  */
void dcache_update (struct dcache *dcache, enum target_xfer_status status,
		    CORE_ADDR memaddr, const kez_byte *myaddr, ULONGEST len);

/* Inspection, for "info dcache" and the tests: the number of lines in
   use, the line size, and the thread whose memory is held.  */
int dcache_lines_in_use (struct dcache *dcache);
int dcache_line_size_of (struct dcache *dcache);
struct ptid dcache_ptid (struct dcache *dcache);
/* Whether the line holding ADDR is cached.  */
int dcache_line_cached (struct dcache *dcache, CORE_ADDR addr);

/* The "dcache line-size" and "dcache size" settings.  */
extern unsigned int dcache_line_size_setting;
extern unsigned int dcache_size_setting;

/* The cache of the current program space's address space.  */
int target_dcache_init_p (void);
struct dcache *target_dcache_get (void);
struct dcache *target_dcache_get_or_init (void);
/* Drop the data cache of the current program space's address space.  */
void target_dcache_invalidate_current (void);
int stack_cache_enabled (void);
int code_cache_enabled (void);

#endif
