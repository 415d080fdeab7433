/* Byte caches: each distinct byte string is stored once, and callers keep
   and compare pointers to the stored copy.  */
#include "bcache.h"
#include "utils.h"
#include "ui-file.h"

#include <obstack.h>
#include <libiberty.h>

#ifndef obstack_chunk_alloc
#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free
#endif

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

/* One stored entry: the header, then the data.  */
struct bstring
{
  struct bstring *next;
  unsigned short length;
  unsigned short half_hash;
  /* One bit (of the half hash modulo 31) for this entry and each one
     after it in its chain, kept in what would be padding before the data.
     An offer whose bit is clear in the head of its chain matches no half
     hash there, and is added without walking the chain: in a large cache
     every entry walked is a cache miss.  The top bit is the entry's own
     claim, in a cache that keeps claims.  */
  uint32_t chain_halves;
  /* The data is aligned for the pointers, integers and doubles the
     callers store: a wider alignment would pad each of a cache's many
     small entries.  */
  union
  {
    char data[1];
    double dummy_align;
    void *dummy_align3;
    uint64_t dummy_align4;
  } d;
};

#define BSTRING_CLAIMED ((uint32_t) 1 << 31)

struct bcache_shared;
struct bcache_thread_area;

struct bcache
{
  struct obstack cache;
  /* While offers come from several threads: what they share.  */
  struct bcache_shared *shared;
  /* The storage of the threads that offered at once, kept for as long as
     their entries.  */
  std::vector<std::unique_ptr<struct bcache_thread_area>> *more_storage;
  unsigned int num_buckets;
  struct bstring **bucket;
  unsigned int unique_count;
  int total_count;
  long unique_size;
  long total_size;
  long structure_size;
  unsigned long expand_count;
  unsigned long expand_hash_count;
  unsigned long half_hash_miss_count;
  bcache_hash_ftype *hash_function;
  bcache_compare_ftype *compare_function;
};

/* The storage and the counters of one thread offering to a cache while
   others do.  */
struct bcache_thread_area
{
  struct obstack storage;
  unsigned int unique_count = 0;
  int total_count = 0;
  long unique_size = 0;
  long total_size = 0;
  long structure_size = 0;
  unsigned long half_hash_miss_count = 0;
};

/* What the threads offering to a cache at once share: the threads'
   areas.  */
struct bcache_shared
{
  std::mutex areas_lock;
  std::vector<std::unique_ptr<struct bcache_thread_area>> areas;
  /* Tells this time of concurrent offers from the others, even of a
     cache since freed whose memory is reused.  */
  unsigned long session;
  /* Whether each entry is followed by its claim.  */
  bool claimed = false;
};

/* The entry whose data is DATA.  */
static struct bstring *
bstring_of (const void *data)
{
  return (struct bstring *) ((char *) data - offsetof (struct bstring, d));
}

/* The chain bits of entry S, which a claim may be setting meanwhile.  */
static uint32_t
chain_halves_of (const struct bstring *s)
{
  return __atomic_load_n (&s->chain_halves, __ATOMIC_RELAXED);
}

/* The chain bits of a new entry of BIT put before HEAD.  */
static uint32_t
chain_halves_before (const struct bstring *head, uint32_t bit)
{
  return (head != nullptr ? chain_halves_of (head) & ~BSTRING_CLAIMED : 0)
	 | bit;
}

/* An obstack of a cache's entries.  */
static void
bstring_obstack_begin (struct obstack *storage, size_t chunk_size)
{
  obstack_specify_allocation (storage, chunk_size, alignof (struct bstring),
			      xmalloc, free);
}

static std::atomic<unsigned long> bcache_sessions;

/* The areas the calling thread used last, by session.  */
struct bcache_area_slot
{
  unsigned long session;
  struct bcache_thread_area *area;
};
static thread_local struct bcache_area_slot bcache_area_slots[4];
static thread_local unsigned int bcache_area_next_slot;

/* The calling thread's area of the concurrent offers to SHARED.  */
static struct bcache_thread_area *
bcache_thread_area_of (struct bcache_shared *shared)
{
  for (const struct bcache_area_slot &slot : bcache_area_slots)
    if (slot.session == shared->session)
      return slot.area;
  struct bcache_thread_area *area = new bcache_thread_area ();
  /* Chunks of 64 kB: each thread's last one is partly used, and the
     helpers of one reader after another share their heaps, where larger
     chunks fit none of the room an earlier reader's helpers left between
     the chunks they keep.  */
  bstring_obstack_begin (&area->storage, 64 * 1024);
  {
    std::lock_guard<std::mutex> hold (shared->areas_lock);
    shared->areas.emplace_back (area);
  }
  struct bcache_area_slot &slot
    = bcache_area_slots[bcache_area_next_slot++ % 4];
  slot.session = shared->session;
  slot.area = area;
  return area;
}

static uint32_t
half_hash_bit (unsigned short half_hash)
{
  return (uint32_t) 1 << (half_hash % 31);
}

/* The entry of the chain from HEAD that holds the LENGTH bytes at ADDR, or
   null; MISSES counts the entries of the same half hash that differ.  An
   entry's bits cover the rest of the chain: once its bit is clear, no later
   entry has the half hash.  */
static const void *
chain_find (struct bcache *bcache, struct bstring *head,
	    unsigned short half_hash, uint32_t bit, const void *addr,
	    int length, unsigned long *misses)
{
  for (struct bstring *s = head;
       s != nullptr && (chain_halves_of (s) & bit) != 0; s = s->next)
    if (s->half_hash == half_hash)
      {
	if (s->length == length
	    && bcache->compare_function (&s->d.data, addr, length))
	  return &s->d.data;
	++*misses;
      }
  return nullptr;
}

#define BSTRING_HEADER_SIZE (offsetof (struct bstring, d.data))
static_assert (sizeof (void *) != 8 || BSTRING_HEADER_SIZE == 16,
	       "the chain bits fit in the header's padding");

unsigned long
bcache_hash (const void *addr, int length)
{
  const unsigned char *p = (const unsigned char *) addr;
  uint32_t h = 0;
  for (int i = 0; i < length; i++)
    {
      h *= 16777619u;
      h ^= p[i];
    }
  return h;
}

static int
bcache_compare_bytes (const void *stored, const void *addr, int length)
{
  return memcmp (stored, addr, length) == 0;
}

struct bcache *
bcache_create (bcache_hash_ftype *hash, bcache_compare_ftype *compare)
{
  struct bcache *b
    = (struct bcache *) mem_zalloc_checked (sizeof (struct bcache));
  b->hash_function = hash != nullptr ? hash : bcache_hash;
  b->compare_function = compare != nullptr ? compare : bcache_compare_bytes;
  return b;
}

struct bcache *
bcache_new (bcache_hash_ftype *hash, bcache_compare_ftype *compare)
{
  return bcache_create (hash, compare);
}

/* Grow the bucket array of BCACHE to the next size of the list.  */
static void
expand_hash_table (struct bcache *bcache)
{
  static const unsigned long sizes[]
    = { 1021,	   2053,      4099,	  8191,	       16381,	 32771,
	65537,	   131071,    262144,	  524287,      1048573,	 2097143,
	4194301,   8388617,   16777213,	  33554467,    67108859, 134217757,
	268435459, 536870923, 1073741827, 2147483659UL };

  bcache->expand_count++;
  bcache->expand_hash_count += bcache->unique_count;

  unsigned int new_num_buckets = bcache->num_buckets * 2;
  for (unsigned long size : sizes)
    if (size > bcache->num_buckets)
      {
	new_num_buckets = (unsigned int) size;
	break;
      }

  struct bstring **new_buckets = (struct bstring **) mem_calloc_checked (
    new_num_buckets, sizeof (struct bstring *));
  std::vector<uint32_t> new_halves (new_num_buckets);
  for (unsigned int i = 0; i < bcache->num_buckets; i++)
    {
      /* The chains are independent: fetch the heads of later ones, and
	 the second entries of nearer ones, while this one is walked.  */
      if (i + 16 < bcache->num_buckets && bcache->bucket[i + 16] != nullptr)
	__builtin_prefetch (bcache->bucket[i + 16]);
      if (i + 8 < bcache->num_buckets && bcache->bucket[i + 8] != nullptr
	  && bcache->bucket[i + 8]->next != nullptr)
	__builtin_prefetch (bcache->bucket[i + 8]->next);
      struct bstring *s, *next;
      for (s = bcache->bucket[i]; s != nullptr; s = next)
	{
	  next = s->next;
	  unsigned long h = bcache->hash_function (&s->d.data, s->length);
	  struct bstring **new_bucket = &new_buckets[h % new_num_buckets];
	  s->next = *new_bucket;
	  *new_bucket = s;
	  uint32_t &halves = new_halves[h % new_num_buckets];
	  halves |= half_hash_bit (s->half_hash);
	  s->chain_halves = halves | (s->chain_halves & BSTRING_CLAIMED);
	}
    }

  bcache->structure_size -= bcache->num_buckets * sizeof (bcache->bucket[0]);
  bcache->structure_size += new_num_buckets * sizeof (bcache->bucket[0]);
  mem_free (bcache->bucket);
  bcache->bucket = new_buckets;
  bcache->num_buckets = new_num_buckets;
}

const void *
bcache_insert (const void *addr, int length, struct bcache *bcache, int *added)
{
  return bcache_insert_hashed (
    addr, length, bcache->hash_function (addr, length), bcache, added);
}

/* bcache_insert_hashed while other threads may offer too.  A chain only
   ever grows at its head, and an entry does not change once it is there:
   a new entry is put at the head by one atomic exchange with the head it
   was made behind, and when another thread moved the head first, only the
   entries it put there meanwhile are compared before trying again.  */
static const void *
bcache_insert_shared (const void *addr, int length, unsigned long full_hash,
		      struct bcache *bcache, int *added)
{
  struct bcache_shared *shared = bcache->shared;
  struct bcache_thread_area *area = bcache_thread_area_of (shared);
  area->total_count++;
  area->total_size += length;

  unsigned short half_hash = (unsigned short) ((full_hash >> 16) & 0xffff);
  unsigned long hash_index = full_hash % bcache->num_buckets;
  uint32_t bit = half_hash_bit (half_hash);
  struct bstring **slot = &bcache->bucket[hash_index];
  struct bstring *head = __atomic_load_n (slot, __ATOMIC_ACQUIRE);
  if (const void *found = chain_find (bcache, head, half_hash, bit, addr,
				      length, &area->half_hash_miss_count))
    return found;

  struct bstring *newobj = (struct bstring *) obstack_alloc (
    &area->storage, BSTRING_HEADER_SIZE + length);
  memcpy (&newobj->d.data, addr, length);
  newobj->length = (unsigned short) length;
  newobj->half_hash = half_hash;
  /* The entries from SEEN on were compared already.  */
  struct bstring *seen = head;
  while (true)
    {
      newobj->next = head;
      newobj->chain_halves = chain_halves_before (head, bit);
      if (__atomic_compare_exchange_n (slot, &head, newobj, false,
				       __ATOMIC_RELEASE, __ATOMIC_ACQUIRE))
	break;
      for (struct bstring *s = head; s != seen; s = s->next)
	if (s->half_hash == half_hash)
	  {
	    if (s->length == length
		&& bcache->compare_function (&s->d.data, addr, length))
	      {
		/* The last object of this thread's own storage.  */
		obstack_free (&area->storage, newobj);
		return &s->d.data;
	      }
	    area->half_hash_miss_count++;
	  }
      seen = head;
    }

  area->unique_count++;
  area->unique_size += length;
  area->structure_size += BSTRING_HEADER_SIZE + length;
  if (added != nullptr)
    *added = 1;
  return &newobj->d.data;
}

void
bcache_begin_claimed (struct bcache *cache)
{
  kez_assert (cache->unique_count == 0);
  bcache_begin_concurrent (cache);
  cache->shared->claimed = true;
}

bool
bcache_is_concurrent (struct bcache *cache)
{
  return cache->shared != nullptr;
}

bool
bcache_is_claimed (struct bcache *cache)
{
  return cache->shared != nullptr && cache->shared->claimed;
}

bool
bcache_claim (const void *stored, int length)
{
  (void) length;
  struct bstring *s = bstring_of (stored);
  if ((chain_halves_of (s) & BSTRING_CLAIMED) != 0)
    return false;
  __atomic_fetch_or (&s->chain_halves, BSTRING_CLAIMED, __ATOMIC_RELAXED);
  return true;
}

void
bcache_begin_concurrent (struct bcache *cache)
{
  kez_assert (cache->shared == nullptr);
  /* What the first offer would do, done before the threads come (the
     offers go to the threads' own storage, so the cache's own waits
     until one is counted: see bcache_end_concurrent).  */
  if (cache->unique_count >= cache->num_buckets * 5)
    expand_hash_table (cache);
  cache->shared = new bcache_shared ();
  cache->shared->session = ++bcache_sessions;
}

void
bcache_end_concurrent (struct bcache *cache)
{
  struct bcache_shared *shared = cache->shared;
  kez_assert (shared != nullptr);
  cache->shared = nullptr;
  /* The cache's own storage is made with its first offer counted, and
     freed only when one was.  */
  if (cache->total_count == 0)
    for (const std::unique_ptr<struct bcache_thread_area> &area :
	 shared->areas)
      if (area->total_count != 0)
	{
	  bstring_obstack_begin (&cache->cache, 0);
	  break;
	}
  for (std::unique_ptr<struct bcache_thread_area> &area : shared->areas)
    {
      cache->unique_count += area->unique_count;
      cache->total_count += area->total_count;
      cache->unique_size += area->unique_size;
      cache->total_size += area->total_size;
      cache->structure_size += area->structure_size;
      cache->half_hash_miss_count += area->half_hash_miss_count;
      if (area->unique_count == 0)
	{
	  obstack_free (&area->storage, nullptr);
	  continue;
	}
      if (cache->more_storage == nullptr)
	cache->more_storage
	  = new std::vector<std::unique_ptr<struct bcache_thread_area>> ();
      cache->more_storage->push_back (std::move (area));
    }
  delete shared;
}

const void *
bcache_insert_hashed (const void *addr, int length, unsigned long full_hash,
		      struct bcache *bcache, int *added)
{
  if (added != nullptr)
    *added = 0;

  if (bcache->shared != nullptr)
    return bcache_insert_shared (addr, length, full_hash, bcache, added);

  if (bcache->total_count == 0)
    bstring_obstack_begin (&bcache->cache, 0);

  if (bcache->unique_count >= bcache->num_buckets * 5)
    expand_hash_table (bcache);

  bcache->total_count++;
  bcache->total_size += length;

  unsigned short half_hash = (unsigned short) ((full_hash >> 16) & 0xffff);
  unsigned long hash_index = full_hash % bcache->num_buckets;

  struct bstring *head = bcache->bucket[hash_index];
  uint32_t bit = half_hash_bit (half_hash);
  if (const void *found = chain_find (bcache, head, half_hash, bit, addr,
				      length, &bcache->half_hash_miss_count))
    return found;

  struct bstring *newobj = (struct bstring *) obstack_alloc (
    &bcache->cache, BSTRING_HEADER_SIZE + length);
  memcpy (&newobj->d.data, addr, length);
  newobj->length = (unsigned short) length;
  newobj->next = bcache->bucket[hash_index];
  newobj->half_hash = half_hash;
  newobj->chain_halves = chain_halves_before (head, bit);
  bcache->bucket[hash_index] = newobj;

  bcache->unique_count++;
  bcache->unique_size += length;
  bcache->structure_size += BSTRING_HEADER_SIZE + length;

  if (added != nullptr)
    *added = 1;
  return &newobj->d.data;
}

const void *
bcache_full (const void *addr, int length, struct bcache *cache, int *added)
{
  return bcache_insert (addr, length, cache, added);
}

const void *
bcache (const void *addr, int length, struct bcache *cache)
{
  return bcache_insert (addr, length, cache, nullptr);
}

unsigned long
bcache_hash_of (struct bcache *cache, const void *addr, int length)
{
  return cache->hash_function (addr, length);
}

void
bcache_reserve (struct bcache *cache, unsigned long entries)
{
  while ((unsigned long) cache->num_buckets * 5 <= entries)
    expand_hash_table (cache);
}

void
bcache_prefetch_bucket (struct bcache *cache, unsigned long hash)
{
  if (cache->num_buckets != 0)
    __builtin_prefetch (&cache->bucket[hash % cache->num_buckets]);
}

void
bcache_prefetch_chain (struct bcache *cache, unsigned long hash)
{
  if (cache->num_buckets == 0)
    return;
  /* Other threads may be moving the head meanwhile.  */
  struct bstring *head = __atomic_load_n (
    &cache->bucket[hash % cache->num_buckets], __ATOMIC_RELAXED);
  if (head != nullptr)
    __builtin_prefetch (head);
}

void
bcache_free (struct bcache *bcache)
{
  if (bcache == nullptr)
    return;
  if (bcache->total_count > 0)
    obstack_free (&bcache->cache, 0);
  if (bcache->more_storage != nullptr)
    {
      for (std::unique_ptr<struct bcache_thread_area> &area :
	   *bcache->more_storage)
	obstack_free (&area->storage, nullptr);
      delete bcache->more_storage;
    }
  mem_free (bcache->bucket);
  mem_free (bcache);
}

int
bcache_bytes_used (struct bcache *bcache)
{
  if (bcache->total_count == 0)
    return 0;
  long used = obstack_memory_used (&bcache->cache);
  if (bcache->more_storage != nullptr)
    for (std::unique_ptr<struct bcache_thread_area> &area :
	 *bcache->more_storage)
      used += obstack_memory_used (&area->storage);
  return (int) used;
}

unsigned int
bcache_num_buckets (struct bcache *cache)
{
  return cache->num_buckets;
}

unsigned int
bcache_unique_count (struct bcache *cache)
{
  return cache->unique_count;
}

/* Print PART as a percentage of WHOLE.  */
static void
print_percentage (long part, long whole)
{
  if (whole == 0)
    stdout_printf_paged ("(not applicable)\n");
  else
    stdout_printf_paged ("%3d%%\n", (int) (part * 100.0 / whole));
}

void
print_bcache_statistics (struct bcache *c, const char *type)
{
  std::vector<int> chain_length (c->num_buckets);
  std::vector<int> entry_size (c->unique_count);
  unsigned int stringi = 0;
  struct cache_report r;

  for (unsigned int b = 0; b < c->num_buckets; b++)
    {
      struct bstring *s = c->bucket[b];
      chain_length[b] = 0;
      if (s != nullptr)
	r.occupied_buckets++;
      for (; s != nullptr; s = s->next)
	{
	  kez_assert (b < c->num_buckets);
	  chain_length[b]++;
	  kez_assert (stringi < c->unique_count);
	  entry_size[stringi++] = s->length;
	}
    }

  std::sort (chain_length.begin (), chain_length.end ());
  r.median_chain_length
    = c->num_buckets > 0 ? chain_length[c->num_buckets / 2] : 0;
  r.max_chain_length
    = c->num_buckets > 0 ? chain_length[c->num_buckets - 1] : 0;

  std::sort (entry_size.begin (), entry_size.end ());
  r.median_entry_size
    = c->unique_count > 0 ? entry_size[c->unique_count / 2] : 0;
  r.max_entry_size = c->unique_count > 0 ? entry_size[c->unique_count - 1] : 0;

  r.total_count = c->total_count;
  r.unique_count = c->unique_count;
  r.total_size = c->total_size;
  r.unique_size = c->unique_size;
  r.structure_size = c->structure_size;
  r.num_buckets = c->num_buckets;
  r.expand_count = c->expand_count;
  r.hash_count = c->total_count + c->expand_hash_count;
  r.half_hash_miss_count = c->half_hash_miss_count;
  print_cache_report (r, type);
}

void
print_cache_report (const struct cache_report &report, const char *type)
{
  stdout_printf_paged ("  Cached '%s' statistics:\n", type);
  stdout_printf_paged ("    Total object count:  %ld\n", report.total_count);
  stdout_printf_paged ("    Unique object count: %lu\n", report.unique_count);
  stdout_printf_paged ("    Percentage of duplicates, by count: ");
  print_percentage (report.total_count - (long) report.unique_count,
		    report.total_count);
  stdout_printf_paged ("\n");

  stdout_printf_paged ("    Total object size:   %ld\n", report.total_size);
  stdout_printf_paged ("    Unique object size:  %ld\n", report.unique_size);
  stdout_printf_paged ("    Percentage of duplicates, by size:  ");
  print_percentage (report.total_size - report.unique_size, report.total_size);
  stdout_printf_paged ("\n");

  stdout_printf_paged ("    Max entry size:     %d\n", report.max_entry_size);
  stdout_printf_paged ("    Average entry size: ");
  if (report.unique_count > 0)
    stdout_printf_paged ("%ld\n",
			 report.unique_size / (long) report.unique_count);
  else
    stdout_printf_paged ("(not applicable)\n");
  stdout_printf_paged ("    Median entry size:  %d\n",
		       report.median_entry_size);
  stdout_printf_paged ("\n");

  stdout_printf_paged ("    Total memory used by bcache, including "
		       "overhead: %ld\n",
		       report.structure_size);
  stdout_printf_paged ("    Percentage memory overhead: ");
  print_percentage (report.structure_size - report.unique_size,
		    report.unique_size);
  stdout_printf_paged ("    Net memory savings:         ");
  print_percentage (report.total_size - report.structure_size,
		    report.total_size);
  stdout_printf_paged ("\n");

  stdout_printf_paged ("    Hash table size:           %3d\n",
		       report.num_buckets);
  stdout_printf_paged ("    Hash table expands:        %lu\n",
		       report.expand_count);
  stdout_printf_paged ("    Hash table hashes:         %lu\n",
		       report.hash_count);
  stdout_printf_paged ("    Half hash misses:          %lu\n",
		       report.half_hash_miss_count);
  stdout_printf_paged ("    Hash table population:     ");
  print_percentage (report.occupied_buckets, report.num_buckets);
  stdout_printf_paged ("    Median hash chain length:  %3d\n",
		       report.median_chain_length);
  stdout_printf_paged ("    Average hash chain length: ");
  if (report.num_buckets > 0)
    stdout_printf_paged ("%3lu\n", report.unique_count / report.num_buckets);
  else
    stdout_printf_paged ("(not applicable)\n");
  stdout_printf_paged ("    Maximum hash chain length: %3d\n",
		       report.max_chain_length);
  stdout_printf_paged ("\n");
}
