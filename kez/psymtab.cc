/* Partial symbol tables and their lazy symbol index.  */

#include "defs.h"
#include "init.h"
#include "psymtab.h"

#include "addrmap.h"
#include "bcache.h"
#include "block.h"
#include "cleanups.h"
#include "quit.h"
#include "progspace.h"
#include "minsyms.h"
#include "objfiles.h"
#include "symbol.h"
#include "symfile.h"
#include "symtab.h"
#include "ui-file.h"
#include "utils.h"
#include "cli/cli-decode.h"
#include "language-code.h"
#include "kezarch.h"
#include "keztypes.h"

#include <readline/tilde.h>
#include <regex.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free

// An absolute path starts with a slash or backslash, or has a colon as its second character, so
// "c:a.c" counts as absolute although no separator follows. The test of name[0] before name[1]
// keeps an empty name from being read past its terminator; such a name is not absolute.
static int
psym_is_absolute (const char *name)
{
  return (name[0] == '/' || name[0] == '\\'
	  || (name[0] != '\0' && name[1] == ':'));
}

// The result points into NAME, so it lives no longer than NAME does. "src/a.c" gives "a.c", a name
// without separators gives itself, and one that ends in a separator gives the empty string. A
// drive prefix alone is not cut: "c:a.c" stays whole.
static const char *
psym_base_name (const char *name)
{
  const char *base = name;
  for (const char *p = name; *p != '\0'; p++)
    if (*p == '/' || *p == '\\')
      base = p + 1;
  return base;
}

/* ------------------------------------------------------------------ */
/* The partial-symbol cache.  */

static uint64_t
psymbol_cache_mix (uint64_t x)
{
  // Each step can be undone (the multipliers are odd), so two different inputs never give the same
  // result. The shifts carry the high bits down and the products carry the low bits up; the table
  // needs both, as it takes the home slot from the low half of a hash and the tag from the high
  // half.
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

// Covers the same fields that psymbol_cache_equal compares; a field added to one must be added to
// the other, or equal offers would start their probes at different slots. NAME has to be the
// lasting pointer before this is called. The cast to uint16_t keeps section -1 as 0xffff in the
// low 16 bits, where sign extension would set every bit above and drown the language, domain and
// class.
unsigned long
psymbol_cache_hash (const struct psymbol_offer &psymbol)
{
  /* The names are compared as pointers: equal names are one copy.  */
  uint64_t rest
    = (uint64_t) (uint16_t) psymbol.section | (uint64_t) psymbol.language << 16
      | (uint64_t) psymbol.domain << 24 | (uint64_t) psymbol.aclass << 30;
  return psymbol_cache_mix (
    (uint64_t) (uintptr_t) psymbol.name
    + psymbol_cache_mix ((uint64_t) psymbol.value.ivalue
			 ^ (rest * 0x9e3779b97f4a7c15ULL)));
}

/* What the relocations of CACHE so far moved the values of its copies
   of SECTION and class ACLASS by.  */
static uint64_t
psymbol_cache_offset (const struct psymbol_cache *cache, int section,
		      unsigned int aclass)
{
  // A copy with a section of its own moves with that section. A section past the end of the vector
  // has not been relocated yet, so its offset is 0.
  if (section >= 0)
    return (size_t) section < cache->section_offsets.size ()
	     ? (uint64_t) cache->section_offsets[section]
	     : 0;
  // Without a section, the classes whose value is an address in the program move with the text
  // section; psymbol_make gives section -1 to whatever it builds, so its functions take this path.
  if (aclass == LOC_STATIC || aclass == LOC_BLOCK || aclass == LOC_LABEL)
    return (uint64_t) cache->text_offset;
  // Other values, such as constants, are not addresses and must come through a relocation
  // unchanged.
  return 0;
}

/* The names whose address does not fit the 48 bits of a record (none
   where the addresses of user space do), in the order first stored.  */
static std::mutex spilled_names_lock;
// Indexed by the number a record holds in place of the address. Entries are appended and not
// removed, so a number once handed out keeps naming the same string.
static std::vector<const char *> spilled_names;
// Keyed by the pointer, not by the text: the same pointer gets its old number back, while an equal
// string at another address gets a number of its own.
static std::unordered_map<const char *, uint64_t> spilled_name_numbers;

// NUMBER must come from psymbol_spill_name, as it is not checked against the size. Even a plain
// read takes the lock, because another thread's push_back may move the vector's storage meanwhile.
const char *
psymbol_spilled_name (uint64_t number)
{
  std::lock_guard<std::mutex> hold (spilled_names_lock);
  return spilled_names[number];
}

/* The number of NAME in the table of spilled names, added when new.  */
static uint64_t
psymbol_spill_name (const char *name)
{
  std::lock_guard<std::mutex> hold (spilled_names_lock);
  // The current size is offered as the number and is kept only when NAME is new. The first name
  // gets 0, a second one 1, and the first again gets 0. The insertion and the push_back below must
  // stay under one lock, or number and index could drift apart.
  auto added = spilled_name_numbers.emplace (name, spilled_names.size ());
  if (added.second)
    spilled_names.push_back (name);
  return added.first->second;
}

/* The section of the copy PSYM of CACHE.  */
static int
psymbol_section (const struct psymbol_cache *cache,
		 const struct partial_symbol *psym)
{
  // Without PSYMBOL_WIDE the record has no room for a section, and psymbol_cache_store uses that
  // form for section -1 alone, so -1 is the exact answer and not a guess.
  if ((psymbol_packed (psym) & PSYMBOL_WIDE) == 0)
    return -1;
  return cache->wide[(uint32_t) psym->value].section;
}

CORE_ADDR
psymbol_value_address (const struct psymbol_cache *cache,
		       const struct partial_symbol *psym)
{
  // With PSYMBOL_WIDE the 32-bit value is an index into cache->wide; otherwise it is the value
  // itself. The cast through int64_t extends the sign, so a stored -1 comes back as 64 one bits
  // and not as 0xffffffff.
  uint64_t raw = (psymbol_packed (psym) & PSYMBOL_WIDE) != 0
		   ? cache->wide[(uint32_t) psym->value].value
		   : (uint64_t) (int64_t) psym->value;
  // The records keep values as they were before relocation, so the offset is added at each read.
  // The sum is unsigned and may wrap, which is how a negative offset works.
  return raw
	 + psymbol_cache_offset (cache, psymbol_section (cache, psym),
				 psymbol_class (psym));
}

/* The offer that the copy PSYMBOL of CACHE stands for now.  */
static struct psymbol_offer
psymbol_cache_offer_of (const struct psymbol_cache *cache,
			const struct partial_symbol &psymbol)
{
  struct psymbol_offer offer;
  // Clears the fields not set below, and any padding, so that the offer rebuilt from a copy starts
  // out as the one psymbol_make builds.
  memset (&offer, 0, sizeof offer);
  offer.name = psymbol_name (&psymbol);
  // This is the value after all relocations so far. Hash and comparison therefore see a copy as a
  // reader would offer it now, not as it was first stored.
  offer.value.address = psymbol_value_address (cache, &psymbol);
  offer.section = (int16_t) psymbol_section (cache, &psymbol);
  offer.language = psymbol_language (&psymbol);
  offer.domain = psymbol_domain (&psymbol);
  offer.aclass = psymbol_class (&psymbol);
  return offer;
}

/* The cache's hash of its copy PSYMBOL.  */
static unsigned long
psymbol_cache_copy_hash (const struct psymbol_cache *cache,
			 const struct partial_symbol &psymbol)
{
  // The hash is worked out afresh from the copy, as the slots keep a piece of it only. It changes
  // when the copy's section moves.
  return psymbol_cache_hash (psymbol_cache_offer_of (cache, psymbol));
}

/* Whether the copy A of CACHE is what the offer B would store.  */
static bool
psymbol_cache_equal (const struct psymbol_cache *cache,
		     const struct partial_symbol &a,
		     const struct psymbol_offer &b)
{
  // Unpacks the copy and compares field by field; the names are compared as pointers, so both must
  // have gone through the same name storage.
  struct psymbol_offer offer = psymbol_cache_offer_of (cache, a);
  return offer.name == b.name && offer.section == b.section
	 && offer.language == b.language && offer.domain == b.domain
	 && offer.aclass == b.aclass && offer.value.address == b.value.address;
}

/* Store the offer PSYMBOL into the copy COPY of CACHE.  */
static void
psymbol_cache_store (struct psymbol_cache *cache, struct partial_symbol *copy,
		     const struct psymbol_offer &psymbol)
{
  uint64_t packed = (uint64_t) psymbol.language << PSYMBOL_LANGUAGE_SHIFT
		    | (uint64_t) psymbol.domain << PSYMBOL_DOMAIN_SHIFT
		    | (uint64_t) psymbol.aclass << PSYMBOL_CLASS_SHIFT;
  uint64_t name = (uint64_t) (uintptr_t) psymbol.name;
  // The name field has PSYMBOL_NAME_BITS bits. An address that needs more would run into the
  // fields packed above it, so the record then takes the number of the name instead, and the flag
  // tells readers which of the two it holds.
  if ((name >> PSYMBOL_NAME_BITS) != 0)
    {
      name = psymbol_spill_name (psymbol.name);
      packed |= PSYMBOL_NAME_SPILLED;
    }
  packed |= name;
  // Takes off the offset that psymbol_value_address will add again, so that a copy stored after a
  // relocation reads back as offered. With a text offset of 0x1000, a LOC_BLOCK offer at 0x5000 is
  // kept as 0x4000 and read as 0x5000.
  uint64_t raw
    = (uint64_t) psymbol.value.address
      - psymbol_cache_offset (cache, psymbol.section, psymbol.aclass);
  // The short form needs section -1 and a value that survives the trip through 32 signed bits:
  // 0x7fffffff and -1 do, 0x80000000 does not and goes to the wide table.
  if (psymbol.section == -1 && (int64_t) raw == (int64_t) (int32_t) raw)
    copy->value = (int32_t) raw;
  else
    {
      // The size before the push_back is the index the new entry will have, so these steps must
      // keep their order.
      copy->value = (int32_t) (uint32_t) cache->wide.size ();
      packed |= PSYMBOL_WIDE;
      cache->wide.push_back ({ raw, psymbol.section });
    }
  copy->packed[0] = (uint32_t) packed;
  copy->packed[1] = (uint32_t) (packed >> 32);
}

// The copies are not visited at all: the offsets grow, and each later read through
// psymbol_value_address adds them. The cost depends on the number of sections, not of symbols.
void
psymbol_cache_relocate (struct psymbol_cache *cache, const LONGEST *delta,
			int num_sections, int text_section)
{
  if (cache == nullptr)
    return;
  // The vector grows and does not shrink, so offsets already gathered for higher sections are kept
  // when a call names fewer of them.
  if (cache->section_offsets.size () < (size_t) num_sections)
    cache->section_offsets.resize (num_sections, 0);
  // DELTA is the change since the last relocation, so it is added up: 0x1000 followed by -0x400
  // leaves 0xc00. The sums are done unsigned because signed overflow would be undefined.
  for (int i = 0; i < num_sections; i++)
    cache->section_offsets[i]
      = (LONGEST) ((uint64_t) cache->section_offsets[i] + (uint64_t) delta[i]);
  if (text_section >= 0)
    cache->text_offset = (LONGEST) ((uint64_t) cache->text_offset
				    + (uint64_t) delta[text_section]);
  /* The table's slots keep pieces of the hashes of the values before:
     the next offer builds it again.  */
  psymbol_cache_table_release (cache);
}

/* The piece of HASH a slot keeps.  */
static uint32_t
psymbol_cache_tag (const struct psymbol_cache *cache, uint64_t hash)
{
  // A shift of a 32-bit value by 32 is undefined, and with 32 index bits no room is left for a tag
  // anyway. Each taken slot then matches by tag, and the comparison of the copies decides alone.
  if (cache->index_bits >= 32)
    return 0;
  // The number of the copy takes the low index_bits and the tag the rest. With 20 index bits, 12
  // bits of the hash's upper half remain; they are independent of the low half that chose the
  // slot, so neighbours in a probe seldom share them.
  return (uint32_t) (hash >> 32) << cache->index_bits;
}

/* The slot of a table of SIZE slots where the probes for HASH start:
   the low half of the hash scaled to the size, which need be no power of
   two.  */
static uint32_t
psymbol_cache_home (uint64_t hash, uint32_t size)
{
  // The result is below SIZE for any nonzero SIZE. For example, a low half of 0x80000000 is half
  // of the range, and with 16 slots it gives 0x800000000 >> 32, which is slot 8.
  return (uint32_t) (((hash & 0xffffffffu) * size) >> 32);
}

/* Whether a table of SIZE slots holds ENTRIES copies with enough of it
   free: six in seven slots at most are taken, the slots keeping enough
   of the hash that a probe past a taken one seldom reads its copy.  */
static bool
psymbol_cache_fits (unsigned long entries, uint32_t size)
{
  // With 16 slots, 13 entries fit (91 against 96) and 14 do not (98). A size of 0 fits nothing but
  // 0 entries. The free slots this leaves are what ends a probe.
  return entries * 7 <= (unsigned long) size * 6;
}

/* Rebuild the table of CACHE with room for at least ENTRIES copies.  */
static void
psymbol_cache_grow (struct psymbol_cache *cache, unsigned long entries)
{
  /* The numbers of the copies fit the slots' low bits.  */
  while (entries + 1 >= (1ul << cache->index_bits) && cache->index_bits < 32)
    cache->index_bits++;
  // The added one makes up for the division rounding down, so the new size passes
  // psymbol_cache_fits for ENTRIES: 100 entries give 117 slots, and 700 is not above 702.
  uint32_t size = (uint32_t) std::max (16ul, entries * 7 / 6 + 1);
  // The parentheses zero the array, and zero is what marks a slot as free.
  uint32_t *table = new uint32_t[size]();
  for (uint32_t i = 0; i < cache->count; i++)
    {
      // Hashing reads the copy itself, so copies a little further on are fetched ahead to spread
      // the wait for memory.
      if (i + 16 < cache->count)
	__builtin_prefetch (psymbol_cache_at (cache, i + 16));
      uint64_t h
	= psymbol_cache_copy_hash (cache, *psymbol_cache_at (cache, i));
      uint32_t j = psymbol_cache_home (h, size);
      // No comparison is needed here: the copies are already distinct, so each simply takes the
      // first free slot from its home on, wrapping at the end.
      while (table[j] != 0)
	j = j + 1 == size ? 0 : j + 1;
      // The number is stored plus one, since copy 0 with a tag of 0 would otherwise look like a
      // free slot.
      table[j] = psymbol_cache_tag (cache, h) | (i + 1);
    }
  // Only the replacement of a live table counts as an expansion. The first build, and one after
  // psymbol_cache_table_release, leave these statistics alone.
  if (cache->slots != nullptr)
    {
      cache->expands++;
      cache->rehashed += cache->count;
    }
  delete[] cache->slots;
  cache->slots = table;
  cache->size = size;
}

struct psymbol_cache *
psymbol_cache_new (void)
{
  return new psymbol_cache;
}

void
psymbol_cache_free (struct psymbol_cache *cache)
{
  if (cache == nullptr)
    return;
  // The chunks came from xmalloc and the slots from new[], so each goes back to its own allocator.
  for (struct partial_symbol *chunk : cache->chunks)
    mem_free (chunk);
  delete[] cache->slots;
  delete cache;
}

unsigned int
psymbol_cache_unique_count (const struct psymbol_cache *cache)
{
  return cache->count;
}

// The chunk size may change only while there are no copies, because the place of a copy is worked
// out from its number and chunk_bits. With 10 bits a chunk holds 1024 copies. Reserving ahead
// saves the repeated rebuilds that a growing table would need.
void
psymbol_cache_reserve (struct psymbol_cache *cache, unsigned long entries)
{
  /* Larger chunks, when there will be many copies.  */
  if (cache->count == 0 && entries >= 32768)
    cache->chunk_bits = 10;
  if (!psymbol_cache_fits (entries, cache->size))
    psymbol_cache_grow (cache, entries);
}

// A hint for a later psymbol_cache_insert with the same HASH. It changes nothing in the cache, so
// a table rebuilt in between costs no more than the wasted fetch.
void
psymbol_cache_prefetch_slot (struct psymbol_cache *cache, unsigned long hash)
{
  if (cache->slots != nullptr)
    __builtin_prefetch (&cache->slots[psymbol_cache_home (hash, cache->size)]);
}

// The second stage: it reads the home slot, which psymbol_cache_prefetch_slot should have brought
// in some offers earlier, and fetches the copy behind it. It looks at the home slot alone, so a
// copy pushed further along by a collision is not fetched ahead.
void
psymbol_cache_prefetch_entry (struct psymbol_cache *cache, unsigned long hash)
{
  if (cache->slots == nullptr)
    return;
  uint32_t slot = cache->slots[psymbol_cache_home (hash, cache->size)];
  // The bits above the number. The shift is done on an unsigned long so that 32 index bits give an
  // empty mask where a 32-bit shift would be undefined.
  uint32_t tag_mask = ~(uint32_t) ((1ul << cache->index_bits) - 1);
  /* Only a copy the offer will compare with.  */
  if (slot != 0 && (slot & tag_mask) == psymbol_cache_tag (cache, hash))
    __builtin_prefetch (psymbol_cache_at (cache, (slot & ~tag_mask) - 1));
}

// One probe serves both look-up and insertion: it ends either at an equal copy, whose number is
// returned, or at the free slot where the new copy goes. HASH must be psymbol_cache_hash of
// PSYMBOL, made since the last relocation. ADDED may be null when the caller does not care which
// it was.
uint32_t
psymbol_cache_insert (struct psymbol_cache *cache,
		      const struct psymbol_offer &psymbol, unsigned long hash,
		      int *added)
{
  cache->offers++;
  // Grows before probing, for three reasons: there is no table yet, the new copy would fill it too
  // far, or its number plus one would no longer fit under the tag. With 13 copies in 16 slots, the
  // fourteenth asks for room for 21, which makes 25 slots.
  if (cache->slots == nullptr
      || !psymbol_cache_fits (cache->count + 1ul, cache->size)
      || cache->count + 2ul >= (1ul << cache->index_bits))
    psymbol_cache_grow (cache, (cache->count + 1ul) * 3 / 2);
  // Read after the growth above, which replaces the array and may change index_bits as well.
  uint32_t *slots = cache->slots;
  uint32_t size = cache->size;
  uint32_t index_mask = (uint32_t) ((1ul << cache->index_bits) - 1);
  uint32_t tag = psymbol_cache_tag (cache, hash);
  uint32_t j = psymbol_cache_home (hash, size);
  // The walk ends because psymbol_cache_fits leaves free slots. Nothing is removed singly from the
  // table, so a free slot proves that no equal copy lies further on.
  for (; slots[j] != 0; j = j + 1 == size ? 0 : j + 1)
    if ((slots[j] & ~index_mask) == tag)
      {
	uint32_t found = (slots[j] & index_mask) - 1;
	if (psymbol_cache_equal (cache, *psymbol_cache_at (cache, found),
				 psymbol))
	  {
	    if (added != nullptr)
	      *added = 0;
	    return found;
	  }
	// Counts the copies that were read in vain: the tag agreed but the offer differed.
	cache->misses++;
      }
  uint32_t number = cache->count;
  // The chunk of the new copy does not exist yet when its index equals the number of chunks. With
  // 10 chunk bits, copy 1024 falls into chunk 1 and makes the second one. Existing chunks are not
  // moved, so pointers to earlier copies stay valid.
  if ((number >> cache->chunk_bits) == cache->chunks.size ())
    cache->chunks.push_back ((struct partial_symbol *) xmalloc (
      sizeof (struct partial_symbol) << cache->chunk_bits));
  psymbol_cache_store (cache, psymbol_cache_at (cache, number), psymbol);
  // j is still the free slot where the probe stopped; any growth between the probe and this store
  // would make it meaningless.
  slots[j] = tag | (number + 1);
  cache->count++;
  if (added != nullptr)
    *added = 1;
  return number;
}

// Counts whole chunks, including their unused tail, and the slots. The wide values and the vectors
// themselves are left out. A cache that has had no offers reports 0, even if a table was reserved.
int
psymbol_cache_bytes_used (const struct psymbol_cache *cache)
{
  if (cache->offers == 0)
    return 0;
  long used = (long) cache->chunks.size ()
	      * (long) (sizeof (struct partial_symbol) << cache->chunk_bits);
  if (cache->slots != nullptr)
    used += (long) cache->size * (long) sizeof (uint32_t);
  return (int) used;
}

// The copies and their numbers stay, so lists that hold numbers are not affected. The next
// insertion finds slots null and builds the table again from the copies.
void
psymbol_cache_table_release (struct psymbol_cache *cache)
{
  delete[] cache->slots;
  cache->slots = nullptr;
  cache->size = 0;
}

void
print_psymbol_cache_statistics (const struct psymbol_cache *cache,
				const char *type)
{
  struct cache_report r;
  r.total_count = (long) cache->offers;
  r.unique_count = cache->count;
  r.expand_count = cache->expands;
  // One hash for each offer, and one more for each copy placed again when the table grew.
  r.hash_count = cache->offers + cache->rehashed;
  r.half_hash_miss_count = cache->misses;
  /* A bucket is a slot; its chain, the copies whose hash leads to it.  */
  std::vector<int> chain_length;
  if (cache->slots != nullptr)
    {
      chain_length.resize (cache->size);
      for (uint32_t i = 0; i < cache->count; i++)
	chain_length[psymbol_cache_home (
	  psymbol_cache_copy_hash (cache, *psymbol_cache_at (cache, i)),
	  cache->size)]++;
    }
  r.num_buckets = (unsigned int) chain_length.size ();
  for (int n : chain_length)
    r.occupied_buckets += n != 0;
  // Sorted so that the middle element is the median and the last the maximum. Empty slots count
  // too: lengths 0, 0, 1 and 3 give a median of 1 and a maximum of 3.
  std::sort (chain_length.begin (), chain_length.end ());
  if (!chain_length.empty ())
    {
      r.median_chain_length = chain_length[chain_length.size () / 2];
      r.max_chain_length = chain_length.back ();
    }
  // What the offers would have taken if each had been stored as a copy of its own; set against
  // unique_size it shows what the sharing saves.
  r.total_size = r.total_count * (long) sizeof (struct partial_symbol);
  r.unique_size
    = (long) r.unique_count * (long) sizeof (struct partial_symbol);
  if (r.unique_count > 0)
    r.max_entry_size = r.median_entry_size = sizeof (struct partial_symbol);
  r.structure_size = psymbol_cache_bytes_used (cache);
  print_cache_report (r, type);
}

/* ------------------------------------------------------------------ */
/* Building.  */

static void
psymbol_list_free (struct psymbol_allocation_list *list)
{
  mem_free (list->list);
  list->list = list->next = nullptr;
  list->size = 0;
}

static void
psymbol_list_alloc (struct psymbol_allocation_list *list, int size)
{
  list->size = size;
  // A list of size 0 has null for both list and next. psymbol_append sees next at the end of the
  // room and has psymbol_list_extend make the first block.
  list->list
    = size == 0 ? nullptr : (uint32_t *) xmalloc (size * sizeof (uint32_t));
  list->next = list->list;
}

// Drops whatever both lists held and gives each a tenth of the expected total as a first guess:
// 1000 symbols give room for 100 in each, and fewer than 10 give no block at all.
void
psymbol_arrays_init (struct objfile *objfile, int total_symbols)
{
  psymbol_list_free (&objfile->global_psymbols);
  psymbol_list_free (&objfile->static_psymbols);
  psymbol_list_alloc (&objfile->global_psymbols, total_symbols / 10);
  psymbol_list_alloc (&objfile->static_psymbols, total_symbols / 10);
}

// Compared and not dereferenced; it serves to print the heading once for a run of partial symtabs
// of the same object file.
static struct objfile *last_reported_objfile;

static void psymtab_name_filter_forget (struct objfile *objfile);

// Puts the new partial symtab at the head of the chain, so the chain runs from newest to oldest;
// cleanup_push_psymtabs_discard relies on that. The name filter is dropped because it covers the
// chain as it was.
struct partial_symtab *
psymtab_new (const char *filename, struct objfile *objfile)
{
  psymtab_name_filter_forget (objfile);
  struct partial_symtab *psymtab;
  // Memory on an obstack cannot be given back piece by piece, so psymtab_discard keeps discarded
  // ones on a spare list, and they are used first.
  if (objfile->spare_psymtabs != nullptr)
    {
      psymtab = objfile->spare_psymtabs;
      objfile->spare_psymtabs = psymtab->next;
    }
  else
    psymtab = (struct partial_symtab *) obstack_alloc (
      &objfile->objfile_obstack, sizeof (struct partial_symtab));
  // Needed on both paths: a spare one still holds its old contents, and obstack memory starts out
  // undefined.
  memset (psymtab, 0, sizeof (*psymtab));
  psymtab->filename = (const char *) bcache (filename, strlen (filename) + 1,
					     objfile->per_bfd->filename_cache);
  psymtab->next = objfile->psymtabs;
  objfile->psymtabs = psymtab;

  if (symtab_create_debug)
    {
      if (last_reported_objfile != objfile)
	{
	  stream_printf (stdlog_stream,
			 "Creating one or more psymtabs for objfile %s ...\n",
			 objfile_name (objfile));
	  last_reported_objfile = objfile;
	}
      stream_printf (stdlog_stream, "Created psymtab %s for module %s.\n",
		     hex_pointer_text (psymtab), filename);
    }
  return psymtab;
}

struct partial_symtab *
psymtab_start (struct objfile *objfile, LONGEST *section_offsets,
	       const char *filename, CORE_ADDR textlow, uint32_t *global_syms,
	       uint32_t *static_syms)
{
  struct partial_symtab *psymtab = psymtab_new (filename, objfile);
  psymtab->section_offsets = section_offsets;
  psymtab->textlow = textlow;
  psymtab->texthigh = textlow;
  // Kept as offsets and not as pointers, since growing or shrinking a list may move its block.
  // GLOBAL_SYMS and STATIC_SYMS must therefore point into the current lists. texthigh starts equal
  // to textlow, an empty range.
  psymtab->globals_offset = global_syms - objfile->global_psymbols.list;
  psymtab->statics_offset = static_syms - objfile->static_psymbols.list;
  return psymtab;
}

// Must be called with the list full, because next is set to the old end of the room; entries not
// yet used would become part of the contents.
static void
psymbol_list_extend (struct psymbol_allocation_list *list)
{
  int new_size;
  if (list->size == 0)
    {
      new_size = 255;
      list->list = (uint32_t *) xmalloc (new_size * sizeof (uint32_t));
    }
  else
    {
      /* A quarter more each time: the room a large list has past its
	 symbols while the reader still adds to it stays small (the
	 copies a growing makes are few, as large blocks are moved by
	 remapping their pages).  */
      new_size = list->size + std::max (list->size / 4, 255);
      list->list
	= (uint32_t *) xrealloc (list->list, new_size * sizeof (uint32_t));
    }
  // The block may have moved, so next is worked out again, and from the old size: this has to come
  // before the size is changed.
  list->next = list->list + list->size;
  list->size = new_size;
}

/* The partial symbol of psymbol_list_add's arguments, its name not yet
   stored.  */
static struct psymbol_offer
psymbol_make (enum domain_enum domain, enum address_class aclass, LONGEST val,
	      CORE_ADDR coreaddr, enum language language)
{
  struct psymbol_offer psymbol;
  memset (&psymbol, 0, sizeof psymbol);
  // A nonzero VAL wins over COREADDR, so a caller with an address passes 0 as VAL.
  if (val != 0)
    psymbol.value.ivalue = val;
  else
    psymbol.value.address = coreaddr;
  psymbol.section = -1;
  psymbol.language = language;
  psymbol.domain = domain;
  psymbol.aclass = aclass;
  return psymbol;
}

/* Appends the copy of number STORED to LIST unless it is a global
   stored before.  */
static void
psymbol_append (uint32_t stored, bool added,
		struct psymbol_allocation_list *list, struct objfile *objfile)
{
  // Each static is appended, repeated or not, because every partial symtab has its own slice of
  // the static list. A repeated global gets no second entry, so it stays in the slice of the
  // partial symtab that offered it first.
  if (!added && list == &objfile->global_psymbols)
    return;
  if (list->next >= list->list + list->size)
    psymbol_list_extend (list);
  *list->next++ = stored;
  objfile->stats.n_psyms++;
}

/* Stores PSYMBOL, its name stored, in the partial-symbol cache (HASH
   being the cache's hash of it) and appends it to LIST (a global only
   when it is new).  */
static void
psymbol_store (const struct psymbol_offer &psymbol,
	       struct psymbol_allocation_list *list, struct objfile *objfile,
	       unsigned long hash)
{
  struct psymbol_cache *cache = objfile->psymbol_cache;
  int added;
  uint32_t stored = psymbol_cache_insert (cache, psymbol, hash, &added);
  psymbol_append (stored, added, list, objfile);
}

// Adds a single symbol: first the name is stored, then the symbol. That order matters because the
// cache hashes and compares the pointer to the stored name, not its text. NAME need not be
// terminated at NAMELENGTH, hence the string made below.
void
psymbol_list_add (const char *name, int namelength, int copy_name,
		  enum domain_enum domain, enum address_class aclass,
		  struct psymbol_allocation_list *list, LONGEST val,
		  CORE_ADDR coreaddr, enum language language,
		  struct objfile *objfile)
{
  (void) copy_name;
  struct psymbol_offer psymbol
    = psymbol_make (domain, aclass, val, coreaddr, language);
  std::string copy (name, namelength);
  psymbol.name = (const char *) bcache (copy.c_str (), copy.size () + 1,
					objfile->per_bfd->filename_cache);
  psymbol_store (psymbol, list, objfile, psymbol_cache_hash (psymbol));
}

// The first half of adding many symbols at once: it stores the names and makes the offers and
// their hashes, without touching the symbol cache or the lists. psymbol_list_store_prepared does
// the rest with the two vectors filled here, which run parallel to SYMBOLS.
void
psymbol_list_prepare (const std::vector<struct psymbol_to_add> &symbols,
		      struct objfile *objfile,
		      std::vector<struct psymbol_offer> *psymbols,
		      std::vector<unsigned long> *hashes)
{
  /* How many offers ahead the buckets, and half as many the heads of
     their chains, are fetched.  */
  const size_t ahead = 32;
  struct bcache *names = objfile->per_bfd->filename_cache;
  size_t n = symbols.size ();

  /* The names first, all of them in order (as one by one: the two caches
     are apart), each name with its terminating zero.  */
  std::vector<std::string> copies (n);
  std::vector<const char *> keys (n);
  for (size_t i = 0; i < n; i++)
    {
      const struct psymbol_to_add &s = symbols[i];
      // This reads one byte past the name, so that byte must exist. A name already terminated
      // there is used in place; only the others are copied.
      if (s.name[s.namelength] == '\0')
	keys[i] = s.name;
      else
	{
	  // COPIES has its full size from the start. If it grew here, short strings kept inside the
	  // string objects would move, and the pointers in KEYS would dangle.
	  copies[i].assign (s.name, s.namelength);
	  keys[i] = copies[i].c_str ();
	}
    }
  // HASHES first holds the hashes of the names, for the loop below, and is then overwritten with
  // those of the offers.
  hashes->resize (n);
  for (size_t i = 0; i < n; i++)
    (*hashes)[i] = bcache_hash_of (names, keys[i], symbols[i].namelength + 1);
  psymbols->resize (n);
  for (size_t i = 0; i < n; i++)
    {
      if (i + ahead < n)
	bcache_prefetch_bucket (names, (*hashes)[i + ahead]);
      if (i + ahead / 2 < n)
	bcache_prefetch_chain (names, (*hashes)[i + ahead / 2]);
      // A name marked name_lasts is used where it is, without going through the name cache, so it
      // must outlive the object file's partial symbols.
      const struct psymbol_to_add &s = symbols[i];
      (*psymbols)[i]
	= psymbol_make (s.domain, s.aclass, s.val, s.coreaddr, s.language);
      (*psymbols)[i].name
	= s.name_lasts
	    ? s.name
	    : (const char *) bcache_insert_hashed (
	      keys[i], s.namelength + 1, (*hashes)[i], names, nullptr);
    }
  // Must wait until the names are settled, since the hash of an offer is taken from the pointer to
  // its name.
  for (size_t i = 0; i < n; i++)
    (*hashes)[i] = psymbol_cache_hash ((*psymbols)[i]);
}

// The second half: it puts the prepared offers into the cache and their numbers on the lists.
// Without GLOBAL_ORDER the globals are appended as they come. With it they are entered in the
// cache in the given order, but appended afterwards in GLOBAL_ORDER, so that no sort is needed
// later.
void
psymbol_list_store_prepared (const std::vector<bool> &global,
			     const std::vector<struct psymbol_offer> &psymbols,
			     const std::vector<unsigned long> &hashes,
			     struct objfile *objfile,
			     const std::vector<unsigned int> *global_order)
{
  const size_t ahead = 32;
  struct psymbol_cache *cache = objfile->psymbol_cache;
  size_t n = psymbols.size ();
  /* The globals kept (one more than their numbers), when they are
     appended in GLOBAL_ORDER.  */
  std::vector<uint32_t> kept (global_order != nullptr ? n : 0);
  for (size_t i = 0; i < n; i++)
    {
      if (i + ahead < n)
	psymbol_cache_prefetch_slot (cache, hashes[i + ahead]);
      if (i + ahead / 2 < n)
	psymbol_cache_prefetch_entry (cache, hashes[i + ahead / 2]);
      if (global_order != nullptr && global[i])
	{
	  int added;
	  uint32_t stored
	    = psymbol_cache_insert (cache, psymbols[i], hashes[i], &added);
	  // Stored plus one, so that 0 can mean "not kept": a static, or a global that was in the
	  // cache already and must not be listed again.
	  if (added)
	    kept[i] = stored + 1;
	}
      else
	psymbol_store (psymbols[i],
		       global[i] ? &objfile->global_psymbols
				 : &objfile->static_psymbols,
		       objfile, hashes[i]);
    }
  /* The kept globals in the order of their names is the order sorting
     them would give: sorting keeps the order of equal names.  */
  if (global_order != nullptr)
    for (unsigned int i : *global_order)
      if (kept[i] != 0)
	psymbol_append (kept[i] - 1, true, &objfile->global_psymbols, objfile);
}

// Fills ORDER with the indices of the globals, sorted by name, for psymbol_list_store_prepared.
// Ties keep the order in which they were offered: globals named b, a, b at indices 0, 1, 2 give 1,
// 0, 2. It must compare as psymtab_sort_globals does, because the look-ups search by halving.
void
psymbol_list_order_globals (const std::vector<struct psymbol_to_add> &symbols,
			    const std::vector<struct psymbol_offer> &psymbols,
			    struct objfile *objfile,
			    std::vector<unsigned int> *order)
{
  order->clear ();
  for (size_t i = 0; i < symbols.size (); i++)
    if (symbols[i].list == &objfile->global_psymbols)
      order->push_back ((unsigned int) i);
  std::stable_sort (order->begin (), order->end (),
		    [&psymbols] (unsigned int a, unsigned int b) {
		      return names_compare_ignoring_space (psymbols[a].name,
							   psymbols[b].name)
			     < 0;
		    });
}

// Does in one call what psymbol_list_prepare and psymbol_list_store_prepared do in two, each
// symbol going to the list it names and in the order given. The work is split into passes so that
// slots and copies can be fetched some way ahead of their use.
void
psymbol_list_add_all (const std::vector<struct psymbol_to_add> &symbols,
		      struct objfile *objfile)
{
  /* How many offers ahead the buckets, and half as many the heads of
     their chains, are fetched.  */
  const size_t ahead = 32;
  struct bcache *names = objfile->per_bfd->filename_cache;
  struct psymbol_cache *cache = objfile->psymbol_cache;
  size_t n = symbols.size ();

  /* The names first, all of them in order (as one by one: the two caches
     are apart), each name with its terminating zero.  */
  std::vector<std::string> copies (n);
  std::vector<const char *> keys (n);
  for (size_t i = 0; i < n; i++)
    {
      const struct psymbol_to_add &s = symbols[i];
      if (s.name[s.namelength] == '\0')
	keys[i] = s.name;
      else
	{
	  copies[i].assign (s.name, s.namelength);
	  keys[i] = copies[i].c_str ();
	}
    }
  std::vector<unsigned long> hashes (n);
  for (size_t i = 0; i < n; i++)
    hashes[i] = bcache_hash_of (names, keys[i], symbols[i].namelength + 1);
  std::vector<struct psymbol_offer> psymbols (n);
  for (size_t i = 0; i < n; i++)
    {
      if (i + ahead < n)
	bcache_prefetch_bucket (names, hashes[i + ahead]);
      if (i + ahead / 2 < n)
	bcache_prefetch_chain (names, hashes[i + ahead / 2]);
      const struct psymbol_to_add &s = symbols[i];
      psymbols[i]
	= psymbol_make (s.domain, s.aclass, s.val, s.coreaddr, s.language);
      psymbols[i].name
	= s.name_lasts ? s.name
		       : (const char *) bcache_insert_hashed (
			 keys[i], s.namelength + 1, hashes[i], names, nullptr);
    }
  // From here on HASHES holds the hashes of the offers; those of the names are no longer needed.
  for (size_t i = 0; i < n; i++)
    hashes[i] = psymbol_cache_hash (psymbols[i]);
  for (size_t i = 0; i < n; i++)
    {
      if (i + ahead < n)
	psymbol_cache_prefetch_slot (cache, hashes[i + ahead]);
      if (i + ahead / 2 < n)
	psymbol_cache_prefetch_entry (cache, hashes[i + ahead / 2]);
      psymbol_store (psymbols[i], symbols[i].list, objfile, hashes[i]);
    }
}

// Sorts the numbers in the slice of PST, not the copies, which other lists may refer to.
// psymtab_lookup_symbol searches global slices by halving and would miss names in an unsorted one,
// so this must run after n_global_syms is set and before the first look-up.
void
psymtab_sort_globals (struct objfile *objfile, struct partial_symtab *pst)
{
  uint32_t *begin = objfile->global_psymbols.list + pst->globals_offset;
  const struct psymbol_cache *cache = objfile->psymbol_cache;
  std::stable_sort (begin, begin + pst->n_global_syms,
		    [cache] (uint32_t a, uint32_t b) {
		      return names_compare_ignoring_space (
			       psymbol_name (psymbol_cache_at (cache, a)),
			       psymbol_name (psymbol_cache_at (cache, b)))
			     < 0;
		    });
}

// Takes PST off the chain and puts it on the spare list for psymtab_new. Its symbols stay in the
// cache and on the lists. The filter must go first, because its spans point at the partial symtabs
// it covers.
void
psymtab_discard (struct objfile *objfile, struct partial_symtab *pst)
{
  psymtab_name_filter_forget (objfile);
  // Walks the links and not the nodes, so the head of the chain needs no case of its own.
  struct partial_symtab **prev = &objfile->psymtabs;
  while (*prev != pst && *prev != nullptr)
    prev = &(*prev)->next;
  if (*prev == pst)
    *prev = pst->next;
  pst->next = objfile->spare_psymtabs;
  objfile->spare_psymtabs = pst;
}

// The head of the chain when the cleanup was pushed. As new partial symtabs go in front, those
// ahead of it are the ones made since.
struct psymtab_discard_state
{
  struct objfile *objfile;
  struct partial_symtab *head;
};

static void
psymtabs_discard_cleanup (void *arg)
{
  struct psymtab_discard_state *state = (struct psymtab_discard_state *) arg;
  // Discards from the front until the remembered head is first again. If the chain was empty at
  // the push, head is null and the whole chain goes.
  while (state->objfile->psymtabs != state->head
	 && state->objfile->psymtabs != nullptr)
    psymtab_discard (state->objfile, state->objfile->psymtabs);
}

/* The state goes whether the cleanup is run or discarded.  */
static void
psymtabs_discard_state_free (void *arg)
{
  delete (struct psymtab_discard_state *) arg;
}

struct cleanup *
cleanup_push_psymtabs_discard (struct objfile *objfile)
{
  struct psymtab_discard_state *state = new psymtab_discard_state;
  state->objfile = objfile;
  state->head = objfile->psymtabs;
  // The destructor frees the state apart from the cleanup's action, since a successful reader
  // discards the cleanup without running it.
  return cleanup_push_with_dtor (psymtabs_discard_cleanup, state,
				 psymtabs_discard_state_free);
}

/* Give back the room LIST has past its symbols: a list grows by
   doubling while a reader adds to it, and what is left would stay for as
   long as the object file.  */
static void
psymbol_list_shrink (struct psymbol_allocation_list *list)
{
  int used = (int) (list->next - list->list);
  if (used == list->size)
    return;
  // Freed outright, because a reallocation to zero bytes has no dependable result. The list is
  // then back in the state psymbol_append can start from.
  if (used == 0)
    {
      psymbol_list_free (list);
      return;
    }
  list->list = (uint32_t *) xrealloc (list->list, used * sizeof (uint32_t));
  list->next = list->list + used;
  list->size = used;
}

/* ------------------------------------------------------------------ */
/* Use.  */

void
partial_symbols_ensure (struct objfile *objfile, int verbose)
{
  if ((objfile->flags & OBJF_PARTIALS_READ) != 0)
    return;
  // Set before the reader runs, so a call made from within the reader returns at once instead of
  // starting a second read. An object file without a reader is marked as well and not looked at
  // again.
  objfile->flags |= OBJF_PARTIALS_READ;
  if (objfile->sf == nullptr || objfile->sf->sym_read_psymbols == nullptr)
    return;
  if (verbose)
    {
      stdout_printf ("Reading symbols from %s...", objfile_name (objfile));
      stream_flush (stdout_stream);
    }
  struct cleanup *reading = increment_reading_symtab ();
  objfile->sf->sym_read_psymbols (objfile);
  cleanup_run_to (reading);
  // Done once reading is over: from here on the lists are mostly searched, and the spare room
  // would stay unused. Slices are offsets, so moving the blocks does no harm.
  psymbol_list_shrink (&objfile->global_psymbols);
  psymbol_list_shrink (&objfile->static_psymbols);
  /* Finding the copies again is for readers: a later one builds the
     table again.  */
  psymbol_cache_table_release (objfile->psymbol_cache);
  if (verbose)
    {
      if (!objfile_has_any_symbols (objfile))
	{
	  pager_wrap_point ("");
	  stdout_printf ("(no debugging symbols found)...");
	  pager_wrap_point ("");
	}
      stdout_printf ("done.\n");
    }
}

// Follows a shared partial symtab to the one at the top that includes it; one without a user is
// its own top.
static struct partial_symtab *
psymtab_user_top (struct partial_symtab *pst)
{
  while (pst->user != nullptr)
    pst = pst->user;
  return pst;
}

// Names the function a running expansion is for, null when it has another cause, and the empty
// string when functions were matched some other way. It lets the code behind read_symtab tell
// these cases apart.
const char *psymtab_function_lookup;

/* Expand PST, or read the dependencies it was read in without, for a
   look-up of the function NAME ("" for functions matched otherwise): the
   function is found with the instances of it that those hold.  */
static void
psymtab_expand_for_function (struct objfile *objfile,
			     struct partial_symtab *pst, const char *name)
{
  // The previous value is put back at the end, as one expansion may take place inside another.
  const char *outer = psymtab_function_lookup;
  psymtab_function_lookup = name;
  struct cleanup *back_to = increment_reading_symtab ();
  // One that is read in but still has dependencies pending needs its reader called directly:
  // psymtab_expand_to_symtab would see that it is read in and do nothing.
  if (!pst->readin || !pst->dependencies_pending)
    psymtab_expand_to_symtab (objfile, pst);
  else
    pst->read_symtab (pst, objfile);
  cleanup_run_to (back_to);
  psymtab_function_lookup = outer;
}

// Returns the full symtab, reading it in on the first call. The result belongs to the top
// including partial symtab and not to PST itself when PST is shared. It can be null: a partial
// symtab that was read but produced no symtab is not read again.
struct symtab *
psymtab_expand_to_symtab (struct objfile *objfile, struct partial_symtab *pst)
{
  pst = psymtab_user_top (pst);
  if (pst->symtab != nullptr)
    return pst->symtab;
  if (!pst->readin)
    {
      struct cleanup *back_to = increment_reading_symtab ();
      pst->read_symtab (pst, objfile);
      cleanup_run_to (back_to);
    }
  return pst->symtab;
}

// Builds the name on first use and keeps it in PST, which owns it. The pointer is good until
// psym_forget_cached_source_info or objfile_psymbols_free frees it, so a caller should not hold on
// to it. Anonymous partial symtabs stand for no file and must not be passed.
const char *
psymtab_to_fullname (struct partial_symtab *pst)
{
  kez_assert (!pst->anonymous);
  if (pst->fullname != nullptr)
    return pst->fullname;
  std::string name;
  // With a directory of "/src", "a.c" becomes "/src/a.c", while an absolute file name is taken as
  // it is.
  if (pst->dirname == nullptr || psym_is_absolute (pst->filename))
    name = pst->filename;
  else
    name = std::string (pst->dirname) + "/" + pst->filename;
  pst->fullname = mem_strdup (name.c_str ());
  return pst->fullname;
}

// The iterator points straight into the list's block, so it must not be kept while symbols are
// being added: growing the list may move the block.
static struct psymbol_iter
psymtab_globals (struct objfile *objfile, struct partial_symtab *pst)
{
  return { objfile->psymbol_cache,
	   objfile->global_psymbols.list + pst->globals_offset };
}

static struct psymbol_iter
psymtab_statics (struct objfile *objfile, struct partial_symtab *pst)
{
  return { objfile->psymbol_cache,
	   objfile->static_psymbols.list + pst->statics_offset };
}

/* NAME as the partial symbols name it: those of C++ and Java functions
   are named without their parameter lists.  */
static std::string
psymtab_search_name (const char *name)
{
  std::string search = name;
  // In C++ or Java "foo(int)" is searched as "foo"; in other languages the name stays whole. If
  // the parameters cannot be stripped, the name is used as given.
  if ((current_language_code () == language_cplus
       || current_language_code () == language_java)
      && strchr (name, '(') != nullptr)
    {
      char *stripped
	= language_names_of (language_cplus).strip_parameters (name);
      if (stripped != nullptr)
	{
	  search = stripped;
	  mem_free (stripped);
	}
    }
  return search;
}

/* The partial symbol of PST in the wanted slice named SEARCH (a name as
   psymtab_search_name gives it), or null.  */
static struct partial_symbol *
psymtab_lookup_symbol (struct objfile *objfile, struct partial_symtab *pst,
		       const std::string &search, int global,
		       enum domain_enum domain)
{
  int length = global ? pst->n_global_syms : pst->n_static_syms;
  if (length == 0)
    return nullptr;
  struct psymbol_iter start
    = global ? psymtab_globals (objfile, pst) : psymtab_statics (objfile, pst);
  if (global)
    {
      // Searches for the first name not below SEARCH; top is inclusive, so it starts on the last
      // element. In a, b, b, c a search for b tests index 1 and moves top there, tests index 0 and
      // moves bottom to 1, and ends on the first b.
      struct psymbol_iter bottom = start;
      struct psymbol_iter top = start + length - 1;
      while (top > bottom)
	{
	  // Rounding down keeps center below top while the range has two or more elements, so either
	  // branch makes it smaller and the loop ends.
	  struct psymbol_iter center = bottom + (top - bottom) / 2;
	  if (!(center < top))
	    raise_internal_error ("psymtab", __LINE__,
				  "failed internal consistency check");
	  if (names_compare_ignoring_space (psymbol_name (*center),
					    search.c_str ())
	      >= 0)
	    top = center;
	  else
	    bottom = center + 1;
	}
      if (!(top == bottom))
	raise_internal_error ("psymtab", __LINE__,
			      "failed internal consistency check");
      // The search orders names with one function and this step tests them with another. Stepping
      // back makes sure that the scan below starts at the first of the equal names.
      while (top > start
	     && names_equal_ignoring_space (psymbol_name (*(top - 1)),
					    search.c_str ())
		  == 0)
	top--;
      // Several entries may share the name in different domains, so the scan goes on through the
      // equal names until the domain fits.
      for (;
	   top <= start + length - 1
	   && names_equal_ignoring_space (psymbol_name (*top), search.c_str ())
		== 0;
	   top++)
	if (symbol_domain_matches (psymbol_language (*top),
				   PSYMBOL_DOMAIN (*top), domain))
	  return *top;
      return nullptr;
    }
  // The static slices are not sorted, so each entry has to be looked at.
  for (struct psymbol_iter p = start; p < start + length; p++)
    if (symbol_domain_matches (psymbol_language (*p), PSYMBOL_DOMAIN (*p),
			       domain)
	&& names_equal_ignoring_space (psymbol_name (*p), search.c_str ())
	     == 0)
      return *p;
  return nullptr;
}

/* The best function partial symbol of PST for PC.  */
static struct partial_symbol *
find_pc_sect_psymbol (struct objfile *objfile, struct partial_symtab *pst,
		      CORE_ADDR pc, struct obj_section *section)
{
  kez_assert (pst != NULL);
  (void) section;
  struct partial_symbol *best = nullptr;
  // One below textlow, so that a function starting exactly at textlow still passes the "greater
  // than" test. With textlow 0 there is nothing below, and the extra condition in the lambda
  // admits a function at address 0.
  CORE_ADDR best_pc = pst->textlow != 0 ? pst->textlow - 1 : 0;
  // Keeps the function with the highest start address that is not above PC. With functions at
  // 0x100 and 0x140 and a PC of 0x150, the one at 0x140 is chosen, whichever comes first.
  auto consider = [&] (struct partial_symbol *p) {
    if (PSYMBOL_DOMAIN (p) == VAR_DOMAIN && PSYMBOL_CLASS (p) == LOC_BLOCK
	&& pc >= psymbol_value_address (objfile->psymbol_cache, p)
	&& (psymbol_value_address (objfile->psymbol_cache, p) > best_pc
	    || (pst->textlow == 0 && best_pc == 0
		&& psymbol_value_address (objfile->psymbol_cache, p) == 0)))
      {
	best = p;
	best_pc = psymbol_value_address (objfile->psymbol_cache, p);
      }
  };
  for (int i = 0; i < pst->n_global_syms; i++)
    consider (psymtab_globals (objfile, pst)[i]);
  for (int i = 0; i < pst->n_static_syms; i++)
    consider (psymtab_statics (objfile, pst)[i]);
  return best;
}

static struct partial_symtab *
psymtab_for_pc_section (struct objfile *objfile, CORE_ADDR pc,
			struct obj_section *section,
			struct bound_minimal_symbol msymbol)
{
  // The address map is asked first. Without an answer from it, the loop below goes by the text
  // ranges of those partial symtabs that do not support the map.
  if (objfile->psymtab_address_map != nullptr)
    {
      struct partial_symtab *pst = (struct partial_symtab *) addrmap_find (
	objfile->psymtab_address_map, pc);
      if (pst != nullptr)
	return pst;
    }
  struct partial_symtab *pst;
  ALL_OBJFILE_PSYMTABS (objfile, pst)
  if (!pst->psymtabs_addrmap_supported && pc >= pst->textlow
      && pc < pst->texthigh)
    {
      // The first range that holds PC is enough when the object file is not marked as out of order
      // and no section is given, or when there is no minimal symbol to settle the choice.
      if (((objfile->flags & OBJF_OUT_OF_ORDER) == 0 && section == nullptr)
	  || msymbol.minsym == nullptr)
	return pst;
      struct partial_symtab *best = pst;
      CORE_ADDR best_addr = pst->textlow;
      CORE_ADDR msym_addr = bound_minsym_address (msymbol);
      // Ranges may overlap, so the rest of the chain is compared too; those before PST have
      // already failed the range test. With ranges 0x1000-0x3000 and 0x2000-0x2800, PC 0x2010 and
      // a minimal symbol at 0x2000, the partial symtab with a function at 0x2000 wins.
      for (struct partial_symtab *tpst = pst; tpst != nullptr;
	   tpst = tpst->next)
	{
	  if (tpst->psymtabs_addrmap_supported || pc < tpst->textlow
	      || pc >= tpst->texthigh)
	    continue;
	  struct partial_symbol *p
	    = find_pc_sect_psymbol (objfile, tpst, pc, section);
	  CORE_ADDR this_addr
	    = p != nullptr ? psymbol_value_address (objfile->psymbol_cache, p)
			   : tpst->textlow;
	  // A function that starts just where the minimal symbol does settles it; failing that, the
	  // highest start address below PC decides.
	  if (p != nullptr && this_addr == msym_addr)
	    return tpst;
	  if (this_addr > best_addr)
	    {
	      best_addr = this_addr;
	      best = tpst;
	    }
	}
      return best;
    }
  return nullptr;
}

/* ------------------------------------------------------------------ */
/* The fifteen operations.  */

static int
psym_has_symbols (struct objfile *objfile)
{
  return objfile->psymtabs != nullptr;
}

static struct symtab *
psym_find_last_source_symtab (struct objfile *objfile)
{
  partial_symbols_ensure (objfile, 1);
  struct partial_symtab *cs_pst = nullptr, *ps;
  ALL_OBJFILE_PSYMTABS (objfile, ps)
  {
    const char *name = ps->filename;
    size_t len = strlen (name);
    // Headers are passed over. Each match overwrites the one before, so the last in the chain is
    // taken, which is the one made first.
    if (!(len > 2
	  && (strcmp (&name[len - 2], ".h") == 0
	      || strcmp (name, "<<C++-namespaces>>") == 0)))
      cs_pst = ps;
  }
  if (cs_pst == nullptr)
    return nullptr;
  if (cs_pst->readin)
    raise_internal_error ("psymtab", __LINE__,
			  "select_source_symtab: readin pst found and no "
			  "symtabs.");
  return psymtab_expand_to_symtab (objfile, cs_pst);
}

static void
psym_forget_cached_source_info (struct objfile *objfile)
{
  partial_symbols_ensure (objfile, 1);
  struct partial_symtab *pst;
  ALL_OBJFILE_PSYMTABS (objfile, pst)
  {
    mem_free (pst->fullname);
    pst->fullname = nullptr;
  }
}

/* Expand PST and call CALLBACK on the symtabs the expansion made.  */
static int
partial_map_expand_apply (struct objfile *objfile, const char *name,
			  const char *real_path, struct partial_symtab *pst,
			  symtab_filename_callback_ftype *callback, void *data)
{
  kez_assert (pst->user == NULL);
  if (pst->readin)
    return 0;
  // Remembers the head of the symtabs before the expansion. Those made by it lie in front of this
  // one, so the callback runs on the new ones and not on those already there.
  struct symtab *last_made = objfile->symtabs;
  psymtab_expand_to_symtab (objfile, pst);
  return iterate_over_some_symtabs (name, real_path, callback, data,
				    objfile->symtabs, last_made);
}

static int
psym_map_symtabs_matching_filename (struct objfile *objfile, const char *name,
				    const char *real_path,
				    symtab_filename_callback_ftype *callback,
				    void *data)
{
  partial_symbols_ensure (objfile, 1);
  const char *name_basename = psym_base_name (name);
  struct partial_symtab *pst;
  ALL_OBJFILE_PSYMTABS (objfile, pst)
  {
    if (pst->user != nullptr || pst->anonymous)
      continue;
    // The tests run from cheap to dear: first the recorded name, then the base names, and only
    // then the full name, which may have to be built. A nonzero result of the callback ends the
    // whole search.
    if (filename_matches_search_tail (pst->filename, name))
      {
	if (partial_map_expand_apply (objfile, name, real_path, pst, callback,
				      data))
	  return 1;
	continue;
      }
    // Different base names rule out a match, unless the user has said that links may give one file
    // several base names.
    if (!basenames_may_differ
	&& file_name_compare (name_basename, psym_base_name (pst->filename))
	     != 0)
      continue;
    if (filename_matches_search_tail (psymtab_to_fullname (pst), name))
      {
	if (partial_map_expand_apply (objfile, name, real_path, pst, callback,
				      data))
	  return 1;
	continue;
      }
    if (real_path != nullptr)
      {
	kez_assert (psym_is_absolute (real_path));
	kez_assert (psym_is_absolute (name));
	if (file_name_compare (real_path, psymtab_to_fullname (pst)) == 0)
	  {
	    if (partial_map_expand_apply (objfile, name, real_path, pst,
					  callback, data))
	      return 1;
	    continue;
	  }
      }
  }
  return 0;
}

/* A summary of the names of each slice of an object file's partial
   symtabs, a few bits a name, which tells of nearly every slice that lacks
   a name that it lacks it: a look-up of a name would otherwise compare it
   with every static partial symbol of the object file (those slices are
   not sorted) and with some of the global ones of every partial symtab,
   each comparison a miss of the processor's cache.  It is made at the
   first look-up, and again after the chain of partial symtabs has
   changed.  */
struct psymtab_name_filter
{
  // The place of one slice in the common array: its first word, and its length in bits, a multiple
  // of 64. An empty slice has 0 bits.
  struct span
  {
    struct partial_symtab *pst;
    size_t first;
    size_t bits;
  };
  /* How many partial symtabs, and partial symbols, it covers.  */
  size_t count = 0;
  size_t symbols = 0;
  /* The bits of each partial symtab's global (0) and static (1) slice, in
     the order of the chain.  */
  std::vector<struct span> spans[2];
  std::vector<uint64_t> words;
};

// Shared, so that a look-up keeps the filter it started with even if an expansion on the way
// changes the chain and the object file's own reference is dropped.
typedef std::shared_ptr<const struct psymtab_name_filter>
  psymtab_name_filter_ptr;

static const struct objfile_registry_key *psymtab_name_filter_key;

static void
psymtab_name_filter_free (struct objfile *, void *data)
{
  // Frees the object file's reference; the filter itself goes when no look-up holds it any longer.
  delete static_cast<psymtab_name_filter_ptr *> (data);
}

/* A hash of NAME that the names names_equal_ignoring_space finds equal to
   it share: white space, ABI tags and a parameter list are left out and
   letters folded, whatever the case sensitivity.  */
static uint64_t
psymtab_name_hash (const char *name)
{
  uint64_t h = 14695981039346656037ull;
  // Stopping at the parenthesis makes "Foo (int)" and "foo" hash alike. Names that in fact differ
  // may hash alike too, which costs a needless search but loses no symbol; equal names with
  // different hashes would make look-ups fail.
  while (*name != '\0' && *name != '(')
    {
      size_t tag = *name == '[' ? abi_tag_length (name) : 0;
      if (tag != 0)
	{
	  name += tag;
	  continue;
	}
      // isspace and tolower are undefined for negative values other than EOF, and bytes of
      // non-ASCII names may be negative as plain char.
      unsigned char c = (unsigned char) *name++;
      if (!isspace (c))
	h = (h ^ (unsigned char) tolower (c)) * 1099511628211ull;
    }
  return h ^ (h >> 31);
}

/* Calls FN on each of the bits that a name of hash H sets in a span of
   BITS bits.  */
template <typename Fn>
static void
psymtab_name_bits (uint64_t h, size_t bits, Fn fn)
{
  // Four positions are made from one hash by adding a step taken from its upper half. The step is
  // made odd so that it cannot be zero, which would put all four on the same bit. BITS must not be
  // 0, as it is the divisor.
  uint64_t step = (h >> 32) | 1;
  for (uint64_t k = 0; k < 4; k++)
    fn ((size_t) ((h + k * step) % bits));
}

/* Drops the filter of OBJFILE, whose chain of partial symtabs changes.  */
static void
psymtab_name_filter_forget (struct objfile *objfile)
{
  if (psymtab_name_filter_key == nullptr)
    return;
  auto *slot = static_cast<psymtab_name_filter_ptr *> (
    objfile_registry_get (objfile, psymtab_name_filter_key));
  // The slot itself stays registered and empty, ready for the next filter.
  if (slot != nullptr)
    slot->reset ();
}

/* The filter of OBJFILE for its chain of partial symtabs as it is now,
   made when there is none yet; NAMES_READ, when not null, is called after
   the names of every few partial symtabs are read to make it.  */
static psymtab_name_filter_ptr
psymtab_name_filter_of (struct objfile *objfile,
			function_view<void ()> *names_read = nullptr)
{
  /* Before the registry knows the filter (a reader driven on its own),
     it is made each time and kept by nobody.  */
  auto *slot = psymtab_name_filter_key == nullptr
		 ? nullptr
		 : static_cast<psymtab_name_filter_ptr *> (
		   objfile_registry_get (objfile, psymtab_name_filter_key));
  /* A partial symtab being built may still gain symbols.  */
  size_t count = 0, symbols = 0;
  struct partial_symtab *ps;
  ALL_OBJFILE_PSYMTABS (objfile, ps)
  {
    // The chain may be the same and yet one of its members may have gained symbols, so both counts
    // are compared with those of the kept filter.
    count++;
    symbols += ps->n_global_syms + ps->n_static_syms;
  }
  if (slot != nullptr && *slot != nullptr && (*slot)->count == count
      && (*slot)->symbols == symbols)
    return *slot;
  size_t made = 0;
  auto f = std::make_shared<struct psymtab_name_filter> ();
  f->count = count;
  f->symbols = symbols;
  // An upper limit on the words needed: rounding up to whole words adds at most 63 bits for each
  // of the two slices of a partial symtab.
  f->words.reserve ((symbols * 12 + 63 * 2 * count) / 64);
  // Both vectors are filled from the same chain in the same order, so entry i of each belongs to
  // the same partial symtab; psym_expand_symtabs_for_function relies on it.
  for (int block = 0; block < 2; block++)
    {
      f->spans[block].reserve (count);
      ALL_OBJFILE_PSYMTABS (objfile, ps)
      {
	int n = block == 0 ? ps->n_global_syms : ps->n_static_syms;
	struct psymbol_iter p = block == 0 ? psymtab_globals (objfile, ps)
					   : psymtab_statics (objfile, ps);
	/* Twelve bits a name: about one name in 150 that a slice lacks
	   gets through.  */
	size_t words = ((size_t) n * 12 + 63) / 64;
	// The slice starts where the words end now, so the span must be made before the resize below,
	// which adds its words as zeros. Ten names need 120 bits, which makes 2 words or 128 bits.
	struct psymtab_name_filter::span sp
	  = { ps, f->words.size (), words * 64 };
	f->spans[block].push_back (sp);
	f->words.resize (f->words.size () + words);
	for (int i = 0; i < n; i++)
	  psymtab_name_bits (psymtab_name_hash (psymbol_name (p[i])), sp.bits,
			     [&] (size_t bit) {
			       f->words[sp.first + bit / 64] |= 1ull
								<< (bit % 64);
			     });
	if (names_read != nullptr && n > 0 && ++made % 16 == 0)
	  (*names_read) ();
      }
    }
  // Called once more at the end, for the names read since the last round of sixteen. When the kept
  // filter was still good, the function has returned earlier and there are no calls.
  if (names_read != nullptr)
    (*names_read) ();
  if (psymtab_name_filter_key == nullptr)
    return f;
  if (slot == nullptr)
    {
      slot = new psymtab_name_filter_ptr ();
      objfile_registry_set (objfile, psymtab_name_filter_key, slot);
    }
  *slot = f;
  return f;
}

void
psymtab_name_filter_make (struct objfile *objfile,
			  function_view<void ()> names_read)
{
  // Makes the filter ahead of the first look-up. The result is dropped here, as the object file
  // keeps its own reference once the registry key exists.
  psymtab_name_filter_of (objfile, &names_read);
}

/* Whether the slice of SP may hold a name of hash H.  */
static bool
psymtab_name_may_be_in (const struct psymtab_name_filter &f,
			const struct psymtab_name_filter::span &sp, uint64_t h)
{
  // An empty slice holds no name, and its 0 bits must not reach the division in psymtab_name_bits.
  if (sp.bits == 0)
    return false;
  bool all = true;
  psymtab_name_bits (h, sp.bits, [&] (size_t bit) {
    // A single clear bit proves that the name was not entered. All four set means no more than
    // "perhaps", as other names may have set them, so callers still have to search the slice.
    all = all && (f.words[sp.first + bit / 64] & (1ull << (bit % 64))) != 0;
  });
  return all;
}

/* Expands the partial symtab PS when it has NAME in the slice of
   BLOCK_INDEX; whether the look-up ends with it (see
   symtab_lookup_candidate).  */
static bool
psym_lookup_in (struct objfile *objfile, struct partial_symtab *ps,
		int block_index, const char *name, const std::string &search,
		int domain, struct symtab **best, struct symtab **found)
{
  // Searching the partial symbols first avoids expanding a partial symtab that only seemed to have
  // the name.
  if (ps->readin
      || psymtab_lookup_symbol (objfile, ps, search, block_index == 0,
				(enum domain_enum) domain)
	   == nullptr)
    return false;
  struct symtab *stab = psymtab_expand_to_symtab (objfile, ps);
  // A false result may still have set *BEST, so the caller goes on but has something to fall back
  // on.
  if (!symtab_lookup_candidate (stab, block_index, name, domain, best))
    return false;
  *found = stab;
  return true;
}

static struct symtab *
psym_lookup_symbol (struct objfile *objfile, int block_index, const char *name,
		    int domain)
{
  partial_symbols_ensure (objfile, 1);
  struct symtab *stab_best = nullptr;
  struct symtab *found = nullptr;
  // Made once and not for each partial symtab. The filter is asked with the hash of the stripped
  // name, but the full symtab is searched with NAME as the user gave it.
  std::string search = psymtab_search_name (name);
  uint64_t hash = psymtab_name_hash (search.c_str ());
  /* The partial symtabs of the chain as it is at the start.  */
  psymtab_name_filter_ptr filter = psymtab_name_filter_of (objfile);
  for (const struct psymtab_name_filter::span &sp :
       filter->spans[block_index != 0])
    if (psymtab_name_may_be_in (*filter, sp, hash)
	&& psym_lookup_in (objfile, sp.pst, block_index, name, search, domain,
			   &stab_best, &found))
      return found;
  // No complete definition was found: this is the symtab with an opaque type of that name, or
  // null.
  return stab_best;
}

// True ends the look-up with STAB. False means going on, either because STAB lacks the name or
// because it has only an opaque type there, which is remembered in *BEST. A later opaque one
// replaces an earlier one.
bool
symtab_lookup_candidate (struct symtab *stab, int block_index,
			 const char *name, int domain, struct symtab **best)
{
  if (stab == nullptr || !stab->primary)
    return false;
  const struct block *block
    = BLOCKVECTOR_BLOCK (stab->blockvector, block_index);
  struct symbol *sym
    = block_find_symbol (block, name, (enum domain_enum) domain);
  if (sym == nullptr
      || names_equal_ignoring_space (symbol_lookup_name (sym), name) != 0)
    return false;
  if (!type_resolves_to_opaque (symbol_type (sym)))
    return true;
  *best = stab;
  return false;
}

static void
psym_print_stats (struct objfile *objfile)
{
  partial_symbols_ensure (objfile, 1);
  int i = 0;
  struct partial_symtab *ps;
  ALL_OBJFILE_PSYMTABS (objfile, ps)
  if (!ps->readin)
    i++;
  stdout_printf ("  Number of psym tables (not yet expanded): %d\n", i);
}

static void
psym_dump (struct objfile *objfile)
{
  if (objfile->psymtabs == nullptr)
    return;
  stdout_printf ("Psymtabs:\n");
  struct partial_symtab *psymtab;
  ALL_OBJFILE_PSYMTABS (objfile, psymtab)
  {
    stdout_printf ("%s at ", psymtab->filename);
    stdout_printf ("%s", hex_pointer_text (psymtab));
    stdout_printf (", ");
    pager_wrap_point ("  ");
  }
  stdout_printf ("\n\n");
}

static void
psym_relocate (struct objfile *objfile, const LONGEST *new_offsets,
	       const LONGEST *delta)
{
  (void) new_offsets;
  struct partial_symtab *p;
  ALL_OBJFILE_PSYMTABS (objfile, p)
  {
    // Tested inside the loop, so an object file without partial symtabs may lack a text section.
    // An index of -1 would read before the start of DELTA.
    if (objfile->sect_index_text == -1)
      raise_internal_error ("psymtab", __LINE__,
			    "sect_index_text not initialized");
    p->textlow += delta[objfile->sect_index_text];
    p->texthigh += delta[objfile->sect_index_text];
  }
  // The ranges above are changed in place, but the symbols' values are moved through the offsets
  // kept in the cache.
  psymbol_cache_relocate (objfile->psymbol_cache, delta, objfile->num_sections,
			  objfile->sect_index_text);
}

static void
psym_expand_symtabs_for_function (struct objfile *objfile,
				  const char *func_name)
{
  partial_symbols_ensure (objfile, 1);
  std::string search = psymtab_search_name (func_name);
  uint64_t hash = psymtab_name_hash (search.c_str ());
  psymtab_name_filter_ptr filter = psymtab_name_filter_of (objfile);
  for (size_t i = 0; i < filter->count; i++)
    {
      struct partial_symtab *ps = filter->spans[0][i].pst;
      // One that is read in is looked at again when dependencies are pending, because those may
      // hold further instances of the function.
      if (ps->readin && !ps->dependencies_pending)
	continue;
      // Both slices are tried, global then static, each behind its filter so that most are
      // dismissed without reading a name.
      if ((psymtab_name_may_be_in (*filter, filter->spans[0][i], hash)
	   && psymtab_lookup_symbol (objfile, ps, search, 1, VAR_DOMAIN)
		!= nullptr)
	  || (psymtab_name_may_be_in (*filter, filter->spans[1][i], hash)
	      && psymtab_lookup_symbol (objfile, ps, search, 0, VAR_DOMAIN)
		   != nullptr))
	psymtab_expand_for_function (objfile, ps, search.c_str ());
    }
}

static void
psym_expand_all_symtabs (struct objfile *objfile)
{
  partial_symbols_ensure (objfile, 1);
  struct partial_symtab *psymtab;
  ALL_OBJFILE_PSYMTABS (objfile, psymtab)
  psymtab_expand_to_symtab (objfile, psymtab);
}

static void
psym_expand_symtabs_with_fullname (struct objfile *objfile,
				   const char *fullname)
{
  partial_symbols_ensure (objfile, 1);
  struct partial_symtab *p;
  ALL_OBJFILE_PSYMTABS (objfile, p)
  {
    if (p->anonymous)
      continue;
    // Comparing base names first avoids building full names that cannot match.
    if (!basenames_may_differ
	&& file_name_compare (psym_base_name (fullname),
			      psym_base_name (p->filename))
	     != 0)
      continue;
    if (file_name_compare (psymtab_to_fullname (p), fullname) == 0)
      psymtab_expand_to_symtab (objfile, p);
  }
}

/* Like psymtab_lookup_symbol with the caller's comparisons.  */
static struct partial_symbol *
match_partial_symbol (struct objfile *objfile, struct partial_symtab *pst,
		      int global, const char *name, enum domain_enum domain,
		      quick_symbol_compare_ftype *match,
		      quick_symbol_compare_ftype *ordered_compare)
{
  int length = global ? pst->n_global_syms : pst->n_static_syms;
  if (length == 0)
    return nullptr;
  struct psymbol_iter start
    = global ? psymtab_globals (objfile, pst) : psymtab_statics (objfile, pst);
  // Halving is possible only with an ordering function, and the sorted slice must be in order
  // under it. Otherwise each entry is offered to MATCH.
  if (global && ordered_compare != nullptr)
    {
      struct psymbol_iter bottom = start, top = start + length - 1;
      while (top > bottom)
	{
	  struct psymbol_iter center = bottom + (top - bottom) / 2;
	  kez_assert (center < top);
	  if (ordered_compare (psymbol_name (*center), name) >= 0)
	    top = center;
	  else
	    bottom = center + 1;
	}
      kez_assert (top == bottom);
      // From the first name not below NAME on, entries are taken while MATCH accepts them; the
      // first refusal ends the search, as later names sort further away.
      while (top <= start + length - 1
	     && match (psymbol_name (*top), name) == 0)
	{
	  if (symbol_domain_matches (psymbol_language (*top),
				     PSYMBOL_DOMAIN (*top), domain))
	    return *top;
	  top++;
	}
      return nullptr;
    }
  for (struct psymbol_iter p = start; p < start + length; p++)
    if (symbol_domain_matches (psymbol_language (*p), PSYMBOL_DOMAIN (*p),
			       domain)
	&& match (psymbol_name (*p), name) == 0)
      return *p;
  return nullptr;
}

static void
psym_map_matching_symbols (struct objfile *objfile, const char *name,
			   int domain, int global,
			   quick_map_symbol_callback_ftype *callback,
			   void *data, quick_symbol_compare_ftype *match,
			   quick_symbol_compare_ftype *ordered_compare)
{
  int block_kind = global ? BV_GLOBAL : BV_STATIC;
  partial_symbols_ensure (objfile, 1);
  struct partial_symtab *ps;
  ALL_OBJFILE_PSYMTABS (objfile, ps)
  {
    if (quit_requested ())
      raise_quit ();
    // Those already read in are not tested here: their full symbols are searched below in any
    // case.
    if (!ps->readin
	&& match_partial_symbol (objfile, ps, global, name,
				 (enum domain_enum) domain, match,
				 ordered_compare)
	     == nullptr)
      continue;
    struct symtab *s = psymtab_expand_to_symtab (objfile, ps);
    if (s == nullptr || !s->primary)
      continue;
    const struct block *block = BLOCKVECTOR_BLOCK (s->blockvector, block_kind);
    struct block_iterator iter;
    for (struct symbol *sym
	 = block_iter_compare_first (block, name, match, &iter);
	 sym != nullptr; sym = block_iter_compare_next (name, match, &iter))
      if (symbol_domain_matches (symbol_language (sym), symbol_domain (sym),
				 (enum domain_enum) domain)
	  && callback (block, sym, data))
	return;
    // A null symbol tells the callback that this block is finished. As with a symbol, a nonzero
    // answer ends the whole walk.
    if (callback (block, nullptr, data))
      return;
  }
}

enum search_domain_kind
{
  SEARCH_VARIABLES = 0,
  SEARCH_FUNCTIONS = 1,
  SEARCH_TYPES = 2,
  SEARCH_ALL = 3,
};

/* Whether PS, or a partial symtab it includes, has a partial symbol of
   KIND whose name SYM_MATCHER accepts; the symbols of a partial symtab
   not in MAY_HOLD (when not null) are passed over.  */
static int
recursively_search_psymtabs (
  struct partial_symtab *ps, struct objfile *objfile, int kind,
  quick_symbol_matcher_ftype *sym_matcher, void *data,
  const std::unordered_set<const struct partial_symtab *> *may_hold)
{
  // searched_flag is 0 before the search, 1 for a match and 2 for none. One included by several
  // others is thus scanned once; the caller has to reset the flags before each search.
  if (ps->searched_flag != 0)
    return ps->searched_flag == 1;
  int found = 0;
  for (int i = 0; i < ps->number_of_dependencies; i++)
    {
      // Only dependencies that are included by another are searched from here; those without a
      // user get their own turn in the caller's loop.
      if (ps->dependencies[i]->user == nullptr)
	continue;
      if (recursively_search_psymtabs (ps->dependencies[i], objfile, kind,
				       sym_matcher, data, may_hold))
	{
	  ps->searched_flag = 1;
	  return 1;
	}
    }
  // FOUND is shared by both calls below, so a match among the globals stops the scan of the
  // statics before it starts.
  auto scan = [&] (struct psymbol_iter p, int n) {
    for (int i = 0; i < n && !found; i++)
      {
	enum address_class aclass = PSYMBOL_CLASS (p[i]);
	bool qualifies = (kind == SEARCH_ALL
			  || (kind == SEARCH_VARIABLES && aclass != LOC_TYPEDEF
			      && aclass != LOC_BLOCK)
			  || (kind == SEARCH_FUNCTIONS && aclass == LOC_BLOCK)
			  || (kind == SEARCH_TYPES && aclass == LOC_TYPEDEF));
	if (!qualifies)
	  continue;
	/* Between the names matched, those of other kinds being passed
	   over at once.  */
	if (quit_requested ())
	  raise_quit ();
	if (sym_matcher (psymbol_name (p[i]), data))
	  found = 1;
      }
  };
  if (may_hold == nullptr || may_hold->count (ps) != 0)
    {
      scan (psymtab_globals (objfile, ps), ps->n_global_syms);
      scan (psymtab_statics (objfile, ps), ps->n_static_syms);
    }
  ps->searched_flag = found ? 1 : 2;
  return found;
}

static void
psym_expand_symtabs_matching (struct objfile *objfile,
			      quick_file_matcher_ftype *file_matcher,
			      quick_symbol_matcher_ftype *symbol_matcher,
			      int kind, void *data, const char *lookup_name)
{
  partial_symbols_ensure (objfile, 1);
  /* For one name, the summary of the names tells the partial symtabs
     that may hold it without reading their names.  */
  std::unordered_set<const struct partial_symtab *> may_hold;
  if (lookup_name != nullptr)
    {
      // The name can be hashed as it is, since the hash leaves out a parameter list.
      uint64_t hash = psymtab_name_hash (lookup_name);
      psymtab_name_filter_ptr filter = psymtab_name_filter_of (objfile);
      for (const auto &spans : filter->spans)
	for (const struct psymtab_name_filter::span &sp : spans)
	  if (psymtab_name_may_be_in (*filter, sp, hash))
	    may_hold.insert (sp.pst);
    }
  struct partial_symtab *ps;
  // All flags are cleared in a loop of their own, because the recursion reaches partial symtabs
  // further along the chain before the loop below does.
  ALL_OBJFILE_PSYMTABS (objfile, ps)
  ps->searched_flag = 0;
  ALL_OBJFILE_PSYMTABS (objfile, ps)
  {
    /* A function found by name is found with its instances.  */
    if ((ps->readin && !(ps->dependencies_pending && kind == SEARCH_FUNCTIONS))
	|| ps->user != nullptr)
      continue;
    if (file_matcher != nullptr)
      {
	if (ps->anonymous)
	  continue;
	// Three tries at the file: the recorded name, then the base name as a quick test, then the
	// full name. The full name is built only if the base name matched or base names may differ.
	bool match = file_matcher (ps->filename, data, 0);
	if (!match)
	  match = ((basenames_may_differ
		    || file_matcher (psym_base_name (ps->filename), data, 1))
		   && file_matcher (psymtab_to_fullname (ps), data, 0));
	if (!match)
	  continue;
      }
    if (recursively_search_psymtabs (ps, objfile, kind, symbol_matcher, data,
				     lookup_name != nullptr ? &may_hold
							    : nullptr))
      {
	if (kind == SEARCH_FUNCTIONS)
	  psymtab_expand_for_function (objfile, ps, "");
	else
	  psymtab_expand_to_symtab (objfile, ps);
      }
  }
}

static struct symtab *
psym_find_pc_sect_symtab (struct objfile *objfile,
			  struct bound_minimal_symbol msymbol, CORE_ADDR pc,
			  struct obj_section *section, int warn_if_readin)
{
  partial_symbols_ensure (objfile, 1);
  struct partial_symtab *ps
    = psymtab_for_pc_section (objfile, pc, section, msymbol);
  if (ps == nullptr)
    return nullptr;
  // The caller asks for this warning when the full symtabs should already have answered. A partial
  // symtab that covers PC and is read in then shows that the two disagree. The look-up still goes
  // on.
  if (warn_if_readin && ps->readin)
    emit_warning ("(Internal error: pc %s in read in psymtab, but not in "
		  "symtab.)\n",
		  format_target_address (objfile_architecture (objfile), pc));
  return psymtab_expand_to_symtab (objfile, ps);
}

static void
psym_map_symbol_filenames (struct objfile *objfile,
			   quick_filename_callback_ftype *fun, void *data,
			   int need_fullname)
{
  partial_symbols_ensure (objfile, 1);
  struct partial_symtab *ps;
  ALL_OBJFILE_PSYMTABS (objfile, ps)
  {
    if (ps->readin || ps->user != nullptr || ps->anonymous)
      continue;
    if (quit_requested ())
      raise_quit ();
    fun (ps->filename, need_fullname ? psymtab_to_fullname (ps) : nullptr,
	 data);
  }
}

// The entries are matched to the members of quick_symbol_ops by position. Some have the same
// signature, such as forget_cached_source_info and expand_all_symtabs, so swapping those two would
// compile and then call the wrong one.
const struct quick_symbol_ops psym_functions = {
  psym_has_symbols,
  psym_find_last_source_symtab,
  psym_forget_cached_source_info,
  psym_map_symtabs_matching_filename,
  psym_lookup_symbol,
  psym_print_stats,
  psym_dump,
  psym_relocate,
  psym_expand_symtabs_for_function,
  psym_expand_all_symtabs,
  psym_expand_symtabs_with_fullname,
  psym_map_matching_symbols,
  psym_expand_symtabs_matching,
  psym_find_pc_sect_symtab,
  psym_map_symbol_filenames,
};

/* ------------------------------------------------------------------ */
/* The object-file services of the lazy index.  */

void
objfile_expand_all_symtabs (struct objfile *objfile)
{
  if (objfile->sf != nullptr && objfile->sf->qf != nullptr)
    objfile->sf->qf->expand_all_symtabs (objfile);
}

int
objfile_index_has_symbols (struct objfile *objfile)
{
  // Without symbol functions, or without an index among them, the answer is 0; the services around
  // this one do nothing in that case.
  return (objfile->sf != nullptr && objfile->sf->qf != nullptr
	  && objfile->sf->qf->has_symbols (objfile));
}

void
objfile_forget_cached_source_info (struct objfile *objfile)
{
  if (objfile->sf != nullptr && objfile->sf->qf != nullptr)
    objfile->sf->qf->forget_cached_source_info (objfile);
}

void
objfile_index_relocate (struct objfile *objfile, const LONGEST *new_offsets,
			const LONGEST *delta)
{
  if (objfile->sf != nullptr && objfile->sf->qf != nullptr)
    objfile->sf->qf->relocate (objfile, new_offsets, delta);
}

// The full names are allocated on their own and not on the object file's obstack, so they must be
// freed while the chain can still be walked.
void
objfile_psymbols_free (struct objfile *objfile)
{
  struct partial_symtab *ps;
  ALL_OBJFILE_PSYMTABS (objfile, ps)
  {
    mem_free (ps->fullname);
    ps->fullname = nullptr;
  }
}

/* ------------------------------------------------------------------ */
/* Maintenance commands.  */

static std::string
psym_address_text (struct objfile *objfile, CORE_ADDR addr)
{
  struct kezarch *arch = objfile_arch_if_any (objfile);
  return arch != nullptr ? format_target_address (arch, addr)
			 : hex_text (addr);
}

static void
print_partial_symbols (struct objfile *objfile, struct psymbol_iter p,
		       int count, const char *what, struct ui_file *outfile)
{
  // Indexed by the symbol's address class, so the order must follow enum address_class; a class
  // past the end is printed as invalid and not looked up.
  static const char *const class_names[] = {
    "undefined",
    "constant int",
    "static",
    "register",
    "pass by value",
    "pass by reference",
    "register address parameter",
    "stack parameter",
    "type",
    "label",
    "function",
    "constant bytes",
    "unresolved",
    "optimized out",
    "computed at runtime",
  };
  stream_printf_paged (outfile, "  %s partial symbols:\n", what);
  for (int i = 0; i < count; i++, p++)
    {
      if (quit_requested ())
	raise_quit ();
      stream_printf_paged (outfile, "    `%s'", psymbol_name (*p));
      stream_puts_paged (", ", outfile);
      switch (PSYMBOL_DOMAIN (*p))
	{
	case UNDEF_DOMAIN:
	  stream_puts_paged ("undefined domain, ", outfile);
	  break;
	case VAR_DOMAIN:
	  break;
	case STRUCT_DOMAIN:
	  stream_puts_paged ("struct domain, ", outfile);
	  break;
	case LABEL_DOMAIN:
	  stream_puts_paged ("label domain, ", outfile);
	  break;
	default:
	  stream_puts_paged ("<invalid domain>, ", outfile);
	  break;
	}
      unsigned aclass = PSYMBOL_CLASS (*p);
      stream_puts_paged (aclass < sizeof class_names / sizeof class_names[0]
			   ? class_names[aclass]
			   : "<invalid location>",
			 outfile);
      stream_puts_paged (", ", outfile);
      stream_puts_paged (
	psym_address_text (objfile,
			   psymbol_value_address (objfile->psymbol_cache, *p))
	  .c_str (),
	outfile);
      stream_printf_paged (outfile, "\n");
    }
}

static void
dump_psymtab (struct objfile *objfile, struct partial_symtab *psymtab,
	      struct ui_file *outfile)
{
  if (psymtab->anonymous)
    stream_printf_paged (outfile, "\nAnonymous partial symtab (%s) ",
			 psymtab->filename);
  else
    stream_printf_paged (outfile, "\nPartial symtab for source file %s ",
			 psymtab->filename);
  stream_printf_paged (outfile, "(object %s)\n\n", hex_pointer_text (psymtab));
  stream_printf_paged (outfile, "  Read from object file %s (%s)\n",
		       objfile_name (objfile), hex_pointer_text (objfile));
  if (psymtab->readin)
    stream_printf_paged (outfile,
			 "  Full symtab was read (at %s by function at %s)\n",
			 hex_pointer_text (psymtab->symtab),
			 hex_pointer_text ((void *) psymtab->read_symtab));
  stream_printf_paged (outfile, "  Relocate symbols by ");
  for (int i = 0; i < objfile->num_sections; i++)
    {
      if (i != 0)
	stream_printf_paged (outfile, ", ");
      pager_wrap_point ("    ");
      // A partial symtab made by psymtab_new alone has no section offsets; zeros are printed for
      // it.
      LONGEST off = psymtab->section_offsets != nullptr
		      ? psymtab->section_offsets[i]
		      : 0;
      stream_puts_paged (psym_address_text (objfile, off).c_str (), outfile);
    }
  stream_printf_paged (outfile, "\n");
  stream_printf_paged (
    outfile, "  Symbols cover text addresses %s-%s\n",
    psym_address_text (objfile, psymtab->textlow).c_str (),
    psym_address_text (objfile, psymtab->texthigh).c_str ());
  stream_printf_paged (outfile, "  Address map supported - %s.\n",
		       psymtab->psymtabs_addrmap_supported ? "yes" : "no");
  stream_printf_paged (outfile, "  Depends on %d other partial symtabs.\n",
		       psymtab->number_of_dependencies);
  for (int i = 0; i < psymtab->number_of_dependencies; i++)
    stream_printf_paged (outfile, "    %d %s %s\n", i,
			 hex_pointer_text (psymtab->dependencies[i]),
			 psymtab->dependencies[i]->filename);
  if (psymtab->user != nullptr)
    stream_printf_paged (outfile, "  Shared partial symtab with user %s\n",
			 hex_pointer_text (psymtab->user));
  if (psymtab->n_global_syms > 0)
    print_partial_symbols (objfile, psymtab_globals (objfile, psymtab),
			   psymtab->n_global_syms, "Global", outfile);
  if (psymtab->n_static_syms > 0)
    print_partial_symbols (objfile, psymtab_statics (objfile, psymtab),
			   psymtab->n_static_syms, "Static", outfile);
  stream_printf_paged (outfile, "\n");
}

static void
maintenance_print_psymbols (char *args, int)
{
  command_no_repeat ();
  if (args == nullptr)
    raise_error ("print-psymbols takes an output file name and optional "
		 "symbol file name");
  char **argv = split_args_checked (args);
  struct cleanup *cleanups = cleanup_push_argv_free (argv);
  const char *filename = argv[0] != nullptr ? argv[0] : "/dev/tty";
  // argv[1] may be read only when argv[0] is there: blank arguments give a list whose first entry
  // is already the terminating null.
  const char *source = argv[0] != nullptr ? argv[1] : nullptr;

  // readline returns memory from malloc. It is copied into a string and freed at once, so an error
  // raised below cannot leak it.
  char *expanded = tilde_expand (filename);
  std::string outname (expanded);
  free (expanded);
  struct ui_file *outfile = stream_open_file (outname.c_str (), "w");
  if (outfile == nullptr)
    raise_system_error (outname.c_str ());
  cleanup_push_stream_delete (outfile);

  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      partial_symbols_ensure (objfile, 1);
      struct partial_symtab *ps;
      ALL_OBJFILE_PSYMTABS (objfile, ps)
      {
	if (quit_requested ())
	  raise_quit ();
	if (source == nullptr || file_name_compare (source, ps->filename) == 0)
	  dump_psymtab (objfile, ps, outfile);
      }
    }
  // Runs both cleanups pushed since CLEANUPS was taken: the stream is deleted and the arguments
  // are freed. An error on the way leaves them to the cleanup chain.
  cleanup_run_to (cleanups);
}

static void
maintenance_info_psymtabs (char *regexp, int)
{
  regex_t re;
  // True once the expression has compiled; it decides both whether names are filtered and whether
  // there is something to free.
  bool have_re = false;
  if (regexp != nullptr && *regexp != '\0')
    {
      int code = regex_compile (&re, regexp, REG_NOSUB);
      if (code != 0)
	{
	  std::string text = regex_error_string (code, &re);
	  raise_error ("Invalid regexp: %s", text.c_str ());
	}
      have_re = true;
    }
  try
    {
      for (struct program_space *pspace = program_spaces; pspace != nullptr;
	   pspace = pspace->next)
	for (struct objfile *objfile = pspace->objfiles; objfile != nullptr;
	     objfile = objfile->next)
	  {
	    partial_symbols_ensure (objfile, 1);
	    bool printed_header = false;
	    struct partial_symtab *psymtab;
	    ALL_OBJFILE_PSYMTABS (objfile, psymtab)
	    {
	      if (quit_requested ())
		raise_quit ();
	      if (have_re
		  && regexec (&re, psymtab->filename, 0, nullptr, 0) != 0)
		continue;
	      // The heading is held back until a partial symtab passes the filter, so object files
	      // without a match print nothing; the closing brace below depends on the same flag.
	      if (!printed_header)
		{
		  stdout_printf_paged ("{ objfile %s ",
				       objfile_name (objfile));
		  pager_wrap_point ("  ");
		  stdout_printf_paged ("((struct objfile *) %s)\n",
				       hex_pointer_text (objfile));
		  printed_header = true;
		}
	      stdout_printf_paged ("  { psymtab %s ", psymtab->filename);
	      pager_wrap_point ("    ");
	      stdout_printf_paged ("((struct partial_symtab *) %s)\n",
				   hex_pointer_text (psymtab));
	      stdout_printf_paged ("    readin %s\n",
				   psymtab->readin ? "yes" : "no");
	      stdout_printf_paged (
		"    fullname %s\n",
		psymtab->fullname != nullptr ? psymtab->fullname : "(null)");
	      stdout_printf_paged (
		"    text addresses %s -- %s\n",
		psym_address_text (objfile, psymtab->textlow).c_str (),
		psym_address_text (objfile, psymtab->texthigh).c_str ());
	      stdout_printf_paged ("    psymtabs_addrmap_supported %s\n",
				   psymtab->psymtabs_addrmap_supported ? "yes"
								       : "no");
	      stdout_printf_paged ("    globals ");
	      if (psymtab->n_global_syms != 0)
		stdout_printf_paged (
		  "(* (struct partial_symbol **) %s @ %d)\n",
		  hex_pointer_text (psymtab_globals (objfile, psymtab).at),
		  psymtab->n_global_syms);
	      else
		stdout_printf_paged ("(none)\n");
	      stdout_printf_paged ("    statics ");
	      if (psymtab->n_static_syms != 0)
		stdout_printf_paged (
		  "(* (struct partial_symbol **) %s @ %d)\n",
		  hex_pointer_text (psymtab_statics (objfile, psymtab).at),
		  psymtab->n_static_syms);
	      else
		stdout_printf_paged ("(none)\n");
	      stdout_printf_paged ("    dependencies ");
	      if (psymtab->number_of_dependencies != 0)
		{
		  stdout_printf_paged ("{\n");
		  for (int i = 0; i < psymtab->number_of_dependencies; i++)
		    {
		      struct partial_symtab *dep = psymtab->dependencies[i];
		      stdout_printf_paged (
			"      psymtab %s ((struct partial_symtab *) %s)\n",
			dep->filename, hex_pointer_text (dep));
		    }
		  stdout_printf_paged ("    }\n");
		}
	      else
		stdout_printf_paged ("(none)\n");
	      stdout_printf_paged ("  }\n");
	    }
	    if (printed_header)
	      stdout_printf_paged ("}\n");
	  }
    }
  catch (...)
    {
      if (have_re)
	regfree (&re);
      throw;
    }
  if (have_re)
    regfree (&re);
}

static void
maintenance_check_psymtabs (char *, int)
{
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      partial_symbols_ensure (objfile, 1);
      struct partial_symtab *ps;
      ALL_OBJFILE_PSYMTABS (objfile, ps)
      {
	if (quit_requested ())
	  raise_quit ();
	struct kezarch *arch = objfile_arch_if_any (objfile);
	(void) arch;
	if (ps->texthigh < ps->textlow)
	  {
	    stdout_printf_paged (
	      "Psymtab %s covers bad range %s - %s\n", ps->filename,
	      psym_address_text (objfile, ps->textlow).c_str (),
	      psym_address_text (objfile, ps->texthigh).c_str ());
	    continue;
	  }
	// Not expanded, or expanded without a symtab: there is nothing to compare with.
	if (ps->symtab == nullptr)
	  continue;
	const struct blockvector *bv = ps->symtab->blockvector;
	const struct block *b = BLOCKVECTOR_BLOCK (bv, BV_STATIC);
	struct psymbol_iter psym = psymtab_statics (objfile, ps);
	for (int i = 0; i < ps->n_static_syms; i++, psym++)
	  if (block_find_symbol (b, psymbol_name (*psym),
				 PSYMBOL_DOMAIN (*psym))
	      == nullptr)
	    stdout_printf_paged (
	      "Static symbol `%s' only found in %s psymtab\n",
	      psymbol_name (*psym), ps->filename);
	// The range test at the end uses this block too, so b must be the global block by then and not
	// the static one.
	b = BLOCKVECTOR_BLOCK (bv, BV_GLOBAL);
	psym = psymtab_globals (objfile, ps);
	for (int i = 0; i < ps->n_global_syms; i++, psym++)
	  if (block_find_symbol (b, psymbol_name (*psym),
				 PSYMBOL_DOMAIN (*psym))
	      == nullptr)
	    stdout_printf_paged (
	      "Global symbol `%s' only found in %s psymtab\n",
	      psymbol_name (*psym), ps->filename);
	// A texthigh of 0 means that no text range was recorded, so there is nothing to hold against
	// the block.
	if (ps->texthigh != 0
	    && (ps->textlow < BLOCK_START (b) || ps->texthigh > BLOCK_END (b)))
	  stdout_printf_paged (
	    "Psymtab %s covers %s - %s but symtab covers only %s - %s\n",
	    ps->filename, psym_address_text (objfile, ps->textlow).c_str (),
	    psym_address_text (objfile, ps->texthigh).c_str (),
	    psym_address_text (objfile, BLOCK_START (b)).c_str (),
	    psym_address_text (objfile, BLOCK_END (b)).c_str ());
      }
    }
}

void
_initialize_psymtab (void)
{
  // Until the key exists, psymtab_name_filter_of makes a filter for each call and keeps none.
  // Registering the free function lets the registry release an object file's filter.
  psymtab_name_filter_key
    = objfile_registry_key_new (nullptr, psymtab_name_filter_free);
  install_cmd ("psymbols", COMMAND_MAINTENANCE, maintenance_print_psymbols,
	       "Print dump of current partial symbol definitions.\n"
	       "Entries in the partial symbol table are dumped to file "
	       "OUTFILE.\n"
	       "If a SOURCE file is specified, dump only that file's partial "
	       "symbols.",
	       &maintenance_print_commands);
  install_cmd ("psymtabs", COMMAND_MAINTENANCE, maintenance_info_psymtabs,
	       "List the partial symbol tables for all object files.\n"
	       "This does not include information about individual partial "
	       "symbols,\n"
	       "just the symbol table structures themselves.",
	       &maintenance_info_commands);
  install_cmd ("check-psymtabs", COMMAND_MAINTENANCE,
	       maintenance_check_psymtabs,
	       "Check consistency of currently expanded psymtabs versus "
	       "symtabs.",
	       &maintenance_commands);
}

// Continues a progress line that is still open, which is why it starts with a space, ends without
// a newline and flushes. The wrap points let the pager break the line between the words.
void
psymtab_announce_dependency (struct partial_symtab *dep)
{
  if (!verbose_messages)
    return;
  stdout_printf (" ");
  pager_wrap_point ("");
  stdout_printf ("and ");
  pager_wrap_point ("");
  stdout_printf ("%s...", dep->filename);
  pager_wrap_point ("");
  stream_flush (stdout_stream);
}
