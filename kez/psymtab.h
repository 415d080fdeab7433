/* Partial symbol tables: the cheap per-unit summaries behind the lazy
   symbol index of the stabs, ECOFF and DWARF readers.  */
#ifndef KEZ_PSYMTAB_H
#define KEZ_PSYMTAB_H

#include "defs.h"
#include "language-code.h"
#include "symtab.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

struct objfile;
struct obj_section;
struct symtab;
struct cleanup;
struct bound_minimal_symbol;

/* A partial symbol as a reader offers it to the object file's
   partial-symbol cache: the value as the reader found it, relocated by
   whatever the object file was relocated by so far.  */
struct psymbol_offer
{
  const char *name;
  union
  {
    LONGEST ivalue;
    CORE_ADDR address;
  } value;
  int16_t section;
  uint8_t language;
  unsigned int domain : 6;
  unsigned int aclass : 6;
};

/* One partial symbol, stored once in the object file's partial-symbol
   cache, in 12 bytes.  The first two words hold the address of the name
   in their low 48 bits (or, when PSYMBOL_NAME_SPILLED is set, the number
   of the name in the table of names whose address does not fit them),
   and the language, domain, class and flags above; they are two 32-bit
   halves, so that the record needs no more than 4-byte alignment.  The
   value is kept as it was before the relocations of the cache (see
   psymbol_value_address): in VALUE when it fits 32 bits sign-extended
   and the symbol has no section, else, when PSYMBOL_WIDE is set, in the
   cache's table of wide values, VALUE being the number there.  */
struct partial_symbol
{
  uint32_t packed[2];
  int32_t value;
};
static_assert (sizeof (struct partial_symbol) == 12,
	       "the records of a large cache stay small");

#define PSYMBOL_NAME_BITS 48
#define PSYMBOL_LANGUAGE_SHIFT 48
#define PSYMBOL_DOMAIN_SHIFT 52
#define PSYMBOL_CLASS_SHIFT 55
#define PSYMBOL_WIDE (1ull << 59)
#define PSYMBOL_NAME_SPILLED (1ull << 60)
static_assert (nr_languages <= 16 && COMMON_BLOCK_DOMAIN < 8
		 && LOC_COMMON_BLOCK < 16,
	       "the language, domain and class fit their fields");

static inline uint64_t
psymbol_packed (const struct partial_symbol *psym)
{
  return (uint64_t) psym->packed[1] << 32 | psym->packed[0];
}

/* The name of number NUMBER of the table of spilled names.  */
const char *psymbol_spilled_name (uint64_t number);

static inline const char *
psymbol_name (const struct partial_symbol *psym)
{
  uint64_t packed = psymbol_packed (psym);
  uint64_t low = packed & ((1ull << PSYMBOL_NAME_BITS) - 1);
  if ((packed & PSYMBOL_NAME_SPILLED) != 0)
    return psymbol_spilled_name (low);
  return (const char *) (uintptr_t) low;
}

static inline enum language
psymbol_language (const struct partial_symbol *psym)
{
  return (enum language) (psymbol_packed (psym) >> PSYMBOL_LANGUAGE_SHIFT
			  & 0xf);
}

static inline enum domain_enum
psymbol_domain (const struct partial_symbol *psym)
{
  return (enum domain_enum) (psymbol_packed (psym) >> PSYMBOL_DOMAIN_SHIFT
			     & 0x7);
}

static inline enum address_class
psymbol_class (const struct partial_symbol *psym)
{
  return (enum address_class) (psymbol_packed (psym) >> PSYMBOL_CLASS_SHIFT
			       & 0xf);
}

/* The partial-symbol cache of an object file: each distinct partial
   symbol (the same name, value, section, language, domain and class)
   stored once, in a copy that never moves.  The copies are numbered from
   0 in the order they are stored, and lie in chunks of 1 << CHUNK_BITS
   records.  The table that finds them is open-addressed: a slot holds one
   more than the number of a copy in its low INDEX_BITS bits and a piece
   of the copy's hash in the others, so that a probe seldom reads a copy
   that differs; 0 is a free slot.  */
struct psymbol_cache
{
  std::vector<struct partial_symbol *> chunks;
  unsigned int chunk_bits = 7;
  uint32_t count = 0;
  unsigned int index_bits = 24;
  /* The table and its number of slots; null and 0 when there is none
     (before the first offer, or once let go).  */
  uint32_t *slots = nullptr;
  uint32_t size = 0;
  unsigned long offers = 0;
  unsigned long misses = 0;
  unsigned long expands = 0;
  unsigned long rehashed = 0;
  /* The values and sections of the copies whose value does not fit its
     32 bits or that have a section.  */
  struct wide_value
  {
    uint64_t value;
    int section;
  };
  std::vector<wide_value> wide;
  /* What the relocations so far moved each section by, and the text
     section for the code and data symbols of no section.  */
  std::vector<LONGEST> section_offsets;
  LONGEST text_offset = 0;
};

/* The copy of number NUMBER.  */
static inline struct partial_symbol *
psymbol_cache_at (const struct psymbol_cache *cache, uint32_t number)
{
  return cache->chunks[number >> cache->chunk_bits]
	 + (number & ((1u << cache->chunk_bits) - 1));
}

/* A place in a list of partial symbols (see psymbol_allocation_list),
   which reads as the symbol there.  */
struct psymbol_iter
{
  const struct psymbol_cache *cache;
  const uint32_t *at;

  struct partial_symbol *
  operator* () const
  {
    return psymbol_cache_at (cache, *at);
  }
  struct partial_symbol *
  operator[] (ptrdiff_t i) const
  {
    return psymbol_cache_at (cache, at[i]);
  }
  psymbol_iter &
  operator++ ()
  {
    ++at;
    return *this;
  }
  psymbol_iter
  operator++ (int)
  {
    psymbol_iter old = *this;
    ++at;
    return old;
  }
  psymbol_iter &
  operator-- ()
  {
    --at;
    return *this;
  }
  psymbol_iter
  operator-- (int)
  {
    psymbol_iter old = *this;
    --at;
    return old;
  }
  psymbol_iter
  operator+ (ptrdiff_t n) const
  {
    return { cache, at + n };
  }
  psymbol_iter
  operator- (ptrdiff_t n) const
  {
    return { cache, at - n };
  }
  ptrdiff_t
  operator- (const psymbol_iter &other) const
  {
    return at - other.at;
  }
  bool
  operator== (const psymbol_iter &other) const
  {
    return at == other.at;
  }
  auto
  operator<=> (const psymbol_iter &other) const
  {
    return at <=> other.at;
  }
};

struct psymbol_cache *psymbol_cache_new (void);
/* Free CACHE (null: nothing) and its copies.  */
void psymbol_cache_free (struct psymbol_cache *cache);
/* Make room at once for ENTRIES distinct symbols.  */
void psymbol_cache_reserve (struct psymbol_cache *cache,
			    unsigned long entries);
/* The cache's hash of PSYMBOL; hints that start fetching what an offer
   of that hash reads, first its slot of the table, then (some offers
   later) the copy the slot names (they change nothing); and the offer
   itself: the number of the copy of PSYMBOL, added when missing, *ADDED
   (when non-null) telling whether it was.  */
unsigned long psymbol_cache_hash (const struct psymbol_offer &psymbol);
void psymbol_cache_prefetch_slot (struct psymbol_cache *cache,
				  unsigned long hash);
void psymbol_cache_prefetch_entry (struct psymbol_cache *cache,
				   unsigned long hash);
uint32_t psymbol_cache_insert (struct psymbol_cache *cache,
			       const struct psymbol_offer &psymbol,
			       unsigned long hash, int *added);
unsigned int psymbol_cache_unique_count (const struct psymbol_cache *cache);
/* The bytes the copies take (0 when nothing was ever offered).  */
int psymbol_cache_bytes_used (const struct psymbol_cache *cache);
/* Let the table that finds the copies go, once the reading is done: a
   later offer builds it again.  */
void psymbol_cache_table_release (struct psymbol_cache *cache);
/* The byte-cache report of CACHE, naming it TYPE.  */
void print_psymbol_cache_statistics (const struct psymbol_cache *cache,
				     const char *type);

#define PSYMBOL_DOMAIN(psym) psymbol_domain (psym)
#define PSYMBOL_CLASS(psym) psymbol_class (psym)
/* The value of PSYM, a copy of CACHE, as relocated so far.  */
CORE_ADDR psymbol_value_address (const struct psymbol_cache *cache,
				 const struct partial_symbol *psym);
/* Move the copies of CACHE by DELTA, one offset for each of the
   NUM_SECTIONS sections: the value of a copy of a section moves by its
   section's, that of a code or data copy of no section by the text
   section's TEXT_SECTION (none when -1).  A later offer gives the
   relocated value.  */
void psymbol_cache_relocate (struct psymbol_cache *cache, const LONGEST *delta,
			     int num_sections, int text_section);

/* The summary of one compilation unit (or included file).  */
struct partial_symtab
{
  struct partial_symtab *next;
  const char *filename;
  char *fullname;
  const char *dirname;
  LONGEST *section_offsets;
  CORE_ADDR textlow;
  CORE_ADDR texthigh;
  struct partial_symtab *user;
  struct partial_symtab **dependencies;
  int number_of_dependencies;
  int globals_offset;
  int n_global_syms;
  int statics_offset;
  int n_static_syms;
  unsigned char readin;
  unsigned char psymtabs_addrmap_supported;
  unsigned char anonymous;
  unsigned int searched_flag : 2;
  /* Read in without all it depends on for a look-up of its functions by
     name: such a look-up reads what it needs (READ_SYMTAB again, with
     psymtab_function_lookup set).  */
  unsigned int dependencies_pending : 1;
  struct symtab *symtab;
  void (*read_symtab) (struct partial_symtab *pst, struct objfile *objfile);
  void *read_symtab_private;
};

/* While a partial symtab is read for a look-up of functions by name: the
   name ("" for functions matched by a pattern); null while it is read
   for anything else.  A reader whose partial symtabs hold parts of one
   unit reads with the part of a function the parts holding the inlined
   instances of it.  */
extern const char *psymtab_function_lookup;

/* The lazy-index operations of partial symtabs.  */
extern const struct quick_symbol_ops psym_functions;

/* Building.  */
void psymbol_arrays_init (struct objfile *objfile, int total_symbols);
struct partial_symtab *psymtab_new (const char *filename,
				    struct objfile *objfile);
struct partial_symtab *psymtab_start (struct objfile *objfile,
				      LONGEST *section_offsets,
				      const char *filename, CORE_ADDR textlow,
				      uint32_t *global_syms,
				      uint32_t *static_syms);
void psymbol_list_add (const char *name, int namelength, int copy_name,
		       enum domain_enum domain, enum address_class aclass,
		       struct psymbol_allocation_list *list, LONGEST val,
		       CORE_ADDR coreaddr, enum language language,
		       struct objfile *objfile);
/* One partial symbol for psymbol_list_add_all: psymbol_list_add's
   arguments.  */
struct psymbol_to_add
{
  const char *name;
  int namelength;
  enum domain_enum domain;
  enum address_class aclass;
  struct psymbol_allocation_list *list;
  LONGEST val;
  CORE_ADDR coreaddr;
  enum language language;
  /* Whether NAME, terminated by a zero, lies in the object file's own
     debug strings, which stay as long as its partial symbols do: the
     partial symbol then names it there instead of a copy.  */
  bool name_lasts = false;
};
/* psymbol_list_add of each of SYMBOLS in turn, with the byte caches'
   buckets fetched ahead: in a large object file each offer to them
   would otherwise wait for memory.  The names must stay valid until it
   returns.  */
void psymbol_list_add_all (const std::vector<struct psymbol_to_add> &symbols,
			   struct objfile *objfile);
/* psymbol_list_add_all in two steps.  The first, which may run on any
   thread while the name cache takes concurrent offers, makes the partial
   symbols of SYMBOLS, their names stored, into PSYMBOLS, and their hashes
   in the partial-symbol cache into HASHES; the second stores them, GLOBAL
   telling for each whether it goes to the global list of OBJFILE, else
   to the static one.  When GLOBAL_ORDER is given, the global ones are appended after the others,
   in that order: psymbol_list_order_globals's order of the symbols by
   name (on any thread), which leaves the globals of the symbols' partial
   symtab sorted.  */
void psymbol_list_prepare (const std::vector<struct psymbol_to_add> &symbols,
			   struct objfile *objfile,
			   std::vector<struct psymbol_offer> *psymbols,
			   std::vector<unsigned long> *hashes);
void
psymbol_list_store_prepared (const std::vector<bool> &global,
			     const std::vector<struct psymbol_offer> &psymbols,
			     const std::vector<unsigned long> &hashes,
			     struct objfile *objfile,
			     const std::vector<unsigned int> *global_order);
void
psymbol_list_order_globals (const std::vector<struct psymbol_to_add> &symbols,
			    const std::vector<struct psymbol_offer> &psymbols,
			    struct objfile *objfile,
			    std::vector<unsigned int> *order);
void psymtab_sort_globals (struct objfile *objfile,
			   struct partial_symtab *pst);
void psymtab_discard (struct objfile *objfile, struct partial_symtab *pst);
struct cleanup *cleanup_push_psymtabs_discard (struct objfile *objfile);

/* Make the summary of the names of the partial symtabs of OBJFILE that
   look-ups by name use, once they are all read, rather than at the first
   look-up: a reader whose names lie in pages it lets go calls this while
   it can still let them go, NAMES_READ being called after the names of
   every few partial symtabs are read (and once at the end).  */
void psymtab_name_filter_make (struct objfile *objfile,
			       function_view<void ()> names_read);

/* Use.  */
struct symtab *psymtab_expand_to_symtab (struct objfile *objfile,
					 struct partial_symtab *pst);
const char *psymtab_to_fullname (struct partial_symtab *pst);
/* Under "set verbose", say that DEP is read too, while the table that
   depends on it is being expanded.  */
void psymtab_announce_dependency (struct partial_symtab *dep);

/* Iterate over the partial symtabs of OBJFILE.  */
#define ALL_OBJFILE_PSYMTABS(objfile, p)                                      \
  for ((p) = (objfile)->psymtabs; (p) != NULL; (p) = (p)->next)

struct type;

/* One symbol table a quick lookup of NAME in DOMAIN expanded: whether
   STAB (null, or not a primary one, has nothing) holds the symbol in its
   block BLOCK_INDEX with a complete type, which ends the lookup.  One of
   an opaque type becomes *BEST, the answer when no table has better.  */
bool symtab_lookup_candidate (struct symtab *stab, int block_index,
			      const char *name, int domain,
			      struct symtab **best);

#endif
