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
/* For a caller about to offer many blocks: the cache's hash of the
   LENGTH bytes at ADDR; hints that start fetching the bucket of a hash,
   and (some offers later, once the bucket has arrived) the head of its
   chain, so that the offer finds them in the processor's cache (they
   change nothing); and bcache_insert of bytes whose hash is known.  */
unsigned long bcache_hash_of (struct bcache *cache, const void *addr,
			      int length);
void bcache_prefetch_bucket (struct bcache *cache, unsigned long hash);
/* Grow the hash table of CACHE at once to the size it would have after
   ENTRIES distinct entries: a reader that knows how much it will add
   saves the growing on the way, each of which visits every entry.  */
void bcache_reserve (struct bcache *cache, unsigned long entries);
void bcache_prefetch_chain (struct bcache *cache, unsigned long hash);
const void *bcache_insert_hashed (const void *addr, int length,
				  unsigned long full_hash,
				  struct bcache *bcache, int *added);
/* Between these two, the offers to CACHE may come from any number of
   threads at once (the order of the offers, and so which of them added
   an entry, then depends on the threads); nothing else may be done with
   CACHE meanwhile.  Its hash table does not grow until the end: a caller
   expecting many entries reserves them first.  */
void bcache_begin_concurrent (struct bcache *cache);
void bcache_end_concurrent (struct bcache *cache);
bool bcache_is_concurrent (struct bcache *cache);
/* bcache_begin_concurrent of an empty CACHE whose offers have an order
   of their own, though they come in any: each entry keeps whether it was
   claimed, which bcache_claim of the entry STORED of LENGTH bytes tells
   (false) and does (true the first time), for one thread to claim the
   entries of the offers in their order and learn which of them *ADDED
   of bcache_insert would have told in that order.  */
void bcache_begin_claimed (struct bcache *cache);
bool bcache_claim (const void *stored, int length);
/* Whether CACHE keeps claims.  */
bool bcache_is_claimed (struct bcache *cache);
/* Free BCACHE (null: nothing) and all its copies.  */
void bcache_free (struct bcache *bcache);

/* The same operations under their other names.  */
struct bcache *bcache_create (bcache_hash_ftype *hash,
			      bcache_compare_ftype *compare);
const void *bcache_insert (const void *addr, int length, struct bcache *bcache,
			   int *added);
const void *bcache (const void *addr, int length, struct bcache *cache);

/* The default hash of LENGTH bytes at ADDR.  */
unsigned long bcache_hash (const void *addr, int length);
/* The bytes the cache's stored copies take (0 when nothing was ever
   offered).  */
int bcache_bytes_used (struct bcache *bcache);
/* Print the statistics report of C, naming it TYPE.  */
void print_bcache_statistics (struct bcache *c, const char *type);
/* The figures of that report, which other caches of distinct objects
   print the same way (a "bucket" and a "chain" being what the cache's
   hash table has for them).  */
struct cache_report
{
  long total_count = 0;
  unsigned long unique_count = 0;
  long total_size = 0;
  long unique_size = 0;
  int max_entry_size = 0;
  int median_entry_size = 0;
  long structure_size = 0;
  unsigned int num_buckets = 0;
  unsigned long expand_count = 0;
  unsigned long hash_count = 0;
  unsigned long half_hash_miss_count = 0;
  int occupied_buckets = 0;
  int median_chain_length = 0;
  int max_chain_length = 0;
};
void print_cache_report (const struct cache_report &report, const char *type);
/* Counters of the cache, for reports and tests.  */
unsigned int bcache_num_buckets (struct bcache *cache);
unsigned int bcache_unique_count (struct bcache *cache);

#endif
