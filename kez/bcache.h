/* Byte caches: one stored copy of each distinct byte string.  */
#ifndef KEZ_BCACHE_H
#define KEZ_BCACHE_H

#include "defs.h"

struct bcache;

typedef unsigned long bcache_hash_ftype (const void *addr, int length);
typedef int bcache_compare_ftype (const void *stored, const void *addr,
				  int length);

/* A new empty cache; null functions select the byte hash and the byte
   comparison.  */
struct bcache *bcache_new (bcache_hash_ftype *hash,
			   bcache_compare_ftype *compare);
/* The cache's copy of the LENGTH bytes at ADDR, added when missing; *ADDED
   (when non-null) tells whether they were added.  */
const void *bcache_full (const void *addr, int length, struct bcache *cache,
			 int *added);
/* Free CACHE (null: nothing) and all its copies.  */
void bcache_free (struct bcache *cache);

#endif
