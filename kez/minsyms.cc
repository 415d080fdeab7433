/* Minimal symbols: the linker-level symbols of object files, recorded by
   the readers, installed sorted per object-file storage with two name hash
   tables, and looked up by name and by address.  */
#include "minsyms.h"
#include "objfiles.h"
#include "symfile.h"
#include "symtab.h"
#include "progspace.h"
#include "kezarch.h"
#include "cleanups.h"
#include "current-target.h"
#include "utils.h"
#include "ui-file.h"
#include "language-code.h"
#include "worker-pool.h"

#ifdef __GLIBC__
#include <demangle.h>
#include <libiberty.h>
#include <malloc.h>
#endif
#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

/* One minimal symbol, packed: names live in blocks of the storage, the
   file name of a file-local symbol is a number in a table of its own,
   and the hash chains are offsets between entries of the installed table
   (the demangled-name chains in an array beside it, as few programs have
   demangled names).  */
struct minimal_symbol
{
  /* The linkage name; when HAS_DEMANGLED, the demangled name follows its
     terminating zero.  */
  const char *linkage_name;
  /* The address as the reader found it, before relocation.  */
  CORE_ADDR value_address;
  /* The size when known, a 32-bit count (a larger one is not known).  */
  uint32_t size;
  /* The section index, -1 for none; a full int, as files may have more
     sections than a short can number.  */
  int section;
  /* The next entry of the same name hash, as an offset from this one in
     the installed table; 0 for none.  */
  int hash_next;
  /* One more than the number of the file name (see file_name_number), 0
     for none.  */
  unsigned int file : 20;
  unsigned int language : 4;
  unsigned int type : 4;
  unsigned int created_by_debugger : 1;
  unsigned int has_size : 1;
  unsigned int has_demangled : 1;
  /* Whether the entry is in the demangled-name table, while the tables
     are built.  */
  unsigned int in_demangled_table : 1;
};
static_assert (sizeof (void *) != 8 || sizeof (struct minimal_symbol) == 32,
	       "the records of a large table stay small");
static_assert (nr_languages <= 16 && MINSYM_FILE_BSS < 16,
	       "the language and the type fit their fields");

/* The file names of file-local symbols, each distinct name once for the
   session, numbered in the order first seen: a record holds one more
   than the number in its 20 bits, which leaves room for a million
   names.  The names are added on the main thread and may be read on any:
   a chunk of the table, once published, never moves.  */
#define FILE_NAMES_MAX ((1u << 20) - 1)
#define FILE_NAME_CHUNK_BITS 8
static std::atomic<const char **>
  file_name_chunks[(FILE_NAMES_MAX >> FILE_NAME_CHUNK_BITS) + 1];
static std::mutex file_names_lock;
static std::unordered_map<std::string, unsigned int> *file_name_numbers;
static unsigned int file_name_count;

/* The name of file number NUMBER (1 up).  */
static const char *
file_name_at (unsigned int number)
{
  unsigned int index = number - 1;
  const char **chunk = file_name_chunks[index >> FILE_NAME_CHUNK_BITS].load (
    std::memory_order_acquire);
  return chunk[index & ((1u << FILE_NAME_CHUNK_BITS) - 1)];
}

/* The number (1 up) of the file name NAME, added when new; 0 for a null
   NAME, and for a new one past the table's room (the symbol then has no
   file name, as before the reader found one).  */
static unsigned int
file_name_number (const char *name)
{
  if (name == nullptr)
    return 0;
  /* Consecutive symbols mostly share their file.  */
  static thread_local unsigned int last;
  if (last != 0 && strcmp (file_name_at (last), name) == 0)
    return last;
  std::lock_guard<std::mutex> hold (file_names_lock);
  if (file_name_numbers == nullptr)
    file_name_numbers = new std::unordered_map<std::string, unsigned int> ();
  auto found = file_name_numbers->find (name);
  if (found != file_name_numbers->end ())
    return last = found->second;
  if (file_name_count >= FILE_NAMES_MAX)
    return 0;
  unsigned int index = file_name_count;
  std::atomic<const char **> &slot
    = file_name_chunks[index >> FILE_NAME_CHUNK_BITS];
  const char **chunk = slot.load (std::memory_order_relaxed);
  if (chunk == nullptr)
    {
      chunk = new const char *[1u << FILE_NAME_CHUNK_BITS];
      slot.store (chunk, std::memory_order_release);
    }
  auto added = file_name_numbers->emplace (name, index + 1);
  /* The map's keys do not move.  */
  chunk[index & ((1u << FILE_NAME_CHUNK_BITS) - 1)]
    = added.first->first.c_str ();
  std::atomic_thread_fence (std::memory_order_release);
  file_name_count = index + 1;
  return last = index + 1;
}

/* The next entries of MSYM's hash chains, or null.  */
static inline struct minimal_symbol *
hash_next_of (struct minimal_symbol *msym)
{
  return msym->hash_next != 0 ? msym + msym->hash_next : nullptr;
}

/* The same for the demangled-name chain of MSYM, an entry of PB's
   table.  */
static inline struct minimal_symbol *
demangled_hash_next_of (struct objfile_per_bfd *pb,
			struct minimal_symbol *msym)
{
  int next = pb->msymbol_demangled_next[msym - pb->minsyms];
  return next != 0 ? msym + next : nullptr;
}

/* The first entry of the chain of full hash HASH in the name table
   BUCKETS of SIZE buckets of PB, or null.  */
static inline struct minimal_symbol *
chain_head (struct objfile_per_bfd *pb, const unsigned int *buckets,
	    unsigned int size, unsigned int hash)
{
  if (buckets == nullptr)
    return nullptr;
  unsigned int first = buckets[hash % size];
  return first != 0 ? &pb->minsyms[first - 1] : nullptr;
}

/* The byte of the name hash HASH that the tables keep for each entry:
   the bytes of the hash folded, so that names of a chain mostly differ
   in it.  */
static inline unsigned char
minsym_hash_tag (unsigned int hash)
{
  return (unsigned char) (hash ^ (hash >> 8) ^ (hash >> 16) ^ (hash >> 24));
}

/* Whether the linkage name of MSYM, an entry of PB's table, may have the
   name hash HASH: a name of another hash is not read, as a walk of a
   chain would read names all over the table (or the string table of the
   file the names lie in) for those of the other names of its chain.  */
static inline bool
linkage_hash_may_be (const struct objfile_per_bfd *pb,
		     const struct minimal_symbol *msym, unsigned int hash)
{
  return pb->msymbol_hash_tags == nullptr
	 || pb->msymbol_hash_tags[msym - pb->minsyms]
	      == minsym_hash_tag (hash);
}

static inline struct minimal_symbol *
linkage_chain (struct objfile_per_bfd *pb, unsigned int hash)
{
  return chain_head (pb, pb->msymbol_hash, pb->msymbol_hash_size, hash);
}

static inline struct minimal_symbol *
demangled_chain (struct objfile_per_bfd *pb, unsigned int hash)
{
  return chain_head (pb, pb->msymbol_demangled_hash,
		     pb->msymbol_demangled_hash_size, hash);
}

/* Symbols are recorded in bunches: the first of BUNCH_FIRST, each later
   one twice the one before, up to BUNCH_MAX.  A small table takes little,
   and a large one lies in few blocks, whose pages go back whole when
   they are released at installation: the heap is left without holes
   that only later blocks of the same small sizes could fill.  (A batch
   recorded away from the main thread comes as a bunch of its own
   size.)  */
#define BUNCH_FIRST 127
#define BUNCH_MAX 4095

struct msym_bunch
{
  struct msym_bunch *next;
  int capacity;
  /* The records in use, of a bunch older than the newest (a bunch taken
     from a batch may have room left).  */
  int used;
  struct minimal_symbol contents[1];
};

/* A new bunch of CAPACITY records.  */
static struct msym_bunch *
bunch_new (int capacity)
{
  /* Each record is cleared when it is made.  */
  struct msym_bunch *bunch = (struct msym_bunch *) mem_alloc_checked (
    offsetof (struct msym_bunch, contents)
    + capacity * sizeof (struct minimal_symbol));
  bunch->next = nullptr;
  bunch->capacity = capacity;
  bunch->used = 0;
  return bunch;
}

static struct msym_bunch *msym_bunch;
static int msym_bunch_index;
static int msym_count;

/* ------------------------------------------------------------------ */
/* Accessors.  */

const char *
minsym_linkage_name (const struct minimal_symbol *msym)
{
  return msym->linkage_name;
}

const char *
minsym_demangled_name (const struct minimal_symbol *msym)
{
  if (!msym->has_demangled)
    return nullptr;
  return msym->linkage_name + strlen (msym->linkage_name) + 1;
}

const char *
minsym_search_name (const struct minimal_symbol *msym)
{
  return msym->has_demangled ? minsym_demangled_name (msym)
			     : msym->linkage_name;
}

const char *
minsym_print_name (const struct minimal_symbol *msym)
{
  return demangle && msym->has_demangled ? minsym_demangled_name (msym)
					 : msym->linkage_name;
}

enum language
minsym_language (const struct minimal_symbol *msym)
{
  return (enum language) msym->language;
}

CORE_ADDR
minsym_raw_address (const struct minimal_symbol *msym)
{
  return msym->value_address;
}

int
minsym_section_index (const struct minimal_symbol *msym)
{
  return msym->section;
}

enum minsym_type
minsym_kind (const struct minimal_symbol *msym)
{
  return (enum minsym_type) msym->type;
}

unsigned long
minsym_size (const struct minimal_symbol *msym)
{
  return msym->size;
}

int
minsym_has_size (const struct minimal_symbol *msym)
{
  return msym->has_size;
}

const char *
minsym_filename (const struct minimal_symbol *msym)
{
  return msym->file != 0 ? file_name_at (msym->file) : nullptr;
}

int
minsym_created_by_debugger (const struct minimal_symbol *msym)
{
  return msym->created_by_debugger;
}

void
minsym_size_set (struct minimal_symbol *msym, unsigned long size)
{
  if (size > UINT32_MAX)
    {
      msym->size = 0;
      msym->has_size = 0;
      return;
    }
  msym->size = (uint32_t) size;
  msym->has_size = 1;
}

void
minsym_filename_set (struct minimal_symbol *msym, const char *name)
{
  msym->file = file_name_number (name);
}

void
minsym_created_by_debugger_set (struct minimal_symbol *msym)
{
  msym->created_by_debugger = 1;
}

struct minimal_symbol *
objfile_minsym_at (struct objfile *objfile, int index)
{
  return &objfile->per_bfd->minsyms[index];
}

CORE_ADDR
minsym_address_in (const struct objfile *objfile,
		   const struct minimal_symbol *msym)
{
  return msym->value_address + objfile_section_offset (objfile, msym->section);
}

CORE_ADDR
bound_minsym_address (struct bound_minimal_symbol msym)
{
  return minsym_address_in (msym.objfile, msym.minsym);
}

/* ------------------------------------------------------------------ */
/* Hashes and name comparisons.  */

unsigned int
minsym_hash (const char *name)
{
  unsigned int hash = 0;
  for (; *name != '\0'; ++name)
    hash = hash * 67 + tolower ((unsigned char) *name) - 113;
  return hash;
}

unsigned int
minsym_hash_ignoring_space (const char *name)
{
  unsigned int hash = 0;
  for (; *name != '\0' && *name != '('; ++name)
    {
      if (isspace ((unsigned char) *name))
	continue;
      size_t tag = abi_tag_length (name);
      if (tag != 0)
	{
	  name += tag - 1;
	  continue;
	}
      hash = hash * 67 + tolower ((unsigned char) *name) - 113;
    }
  return hash;
}

/* The base name of FILE: without a drive letter and directories.  */
static const char *
file_base_name (const char *file)
{
  if (isalpha ((unsigned char) file[0]) && file[1] == ':')
    file += 2;
  const char *base = file;
  for (const char *p = file; *p != '\0'; p++)
    if (*p == '/' || *p == '\\')
      base = p + 1;
  return base;
}

/* Whether the linkage name NAME matches the wanted NAME under the case
   rule of the language settings.  */
static int
linkage_name_matches (const char *name, const char *wanted)
{
  if (case_sensitivity == case_sensitive_off)
    return strcasecmp (name, wanted) == 0;
  return strcmp (name, wanted) == 0;
}

/* ------------------------------------------------------------------ */
/* Look-up by name.  */

/* Whether OBJFILE is within the limit LIMIT (null: every file).  */
static int
within_limit (struct objfile *objfile, struct objfile *limit)
{
  return limit == nullptr || objfile == limit
	 || objfile->separate_debug_objfile_backlink == limit;
}

struct bound_minimal_symbol
minsym_lookup_by_name (const char *name, const char *sfile,
		       struct objfile *objf)
{
  struct bound_minimal_symbol found_symbol = {};
  struct bound_minimal_symbol found_file_symbol = {};
  struct bound_minimal_symbol trampoline_symbol = {};

  if (current_program_space == nullptr)
    return {};

  unsigned int hash = minsym_hash (name);
  unsigned int dem_hash = minsym_hash_ignoring_space (name);

  if (sfile != nullptr)
    sfile = file_base_name (sfile);

  char *canonical = nullptr;
  if (current_language_code () == language_cplus)
    {
      canonical = language_names_of (language_cplus).canonical_name (name);
      if (canonical != nullptr)
	name = canonical;
    }
  /* The hash of the name compared, which a linkage name equal to it
     has.  */
  unsigned int compared_hash = minsym_hash (name);

  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr && found_symbol.minsym == nullptr;
       objfile = objfile->next)
    {
      if (!within_limit (objfile, objf))
	continue;
      struct objfile_per_bfd *pb = objfile->per_bfd;
      if (pb->minsym_count == 0)
	continue;

      for (int pass = 1; pass <= 2 && found_symbol.minsym == nullptr; pass++)
	{
	  struct minimal_symbol *msymbol = pass == 1
					     ? linkage_chain (pb, hash)
					     : demangled_chain (pb, dem_hash);
	  for (; msymbol != nullptr && found_symbol.minsym == nullptr;
	       msymbol = pass == 1 ? hash_next_of (msymbol)
				   : demangled_hash_next_of (pb, msymbol))
	    {
	      int match
		= pass == 1
		    ? linkage_hash_may_be (pb, msymbol, compared_hash)
			&& linkage_name_matches (msymbol->linkage_name, name)
		    : names_equal_ignoring_space (minsym_search_name (msymbol),
						  name)
			== 0;
	      if (!match)
		continue;

	      switch (msymbol->type)
		{
		case MINSYM_FILE_TEXT:
		case MINSYM_FILE_DATA:
		case MINSYM_FILE_BSS:
		  if (sfile == nullptr
		      || (msymbol->file != 0
			  && filenames_equal (file_name_at (msymbol->file),
					      sfile)))
		    {
		      found_file_symbol.minsym = msymbol;
		      found_file_symbol.objfile = objfile;
		    }
		  break;

		case MINSYM_SOLIB_TRAMPOLINE:
		  if (trampoline_symbol.minsym == nullptr)
		    {
		      trampoline_symbol.minsym = msymbol;
		      trampoline_symbol.objfile = objfile;
		    }
		  break;

		default:
		  found_symbol.minsym = msymbol;
		  found_symbol.objfile = objfile;
		  break;
		}
	    }
	}
    }

  mem_free (canonical);

  if (found_symbol.minsym != nullptr)
    return found_symbol;
  if (found_file_symbol.minsym != nullptr)
    return found_file_symbol;
  return trampoline_symbol;
}

struct bound_minimal_symbol
minsym_lookup_name (const char *name)
{
  return minsym_lookup_by_name (name, nullptr, nullptr);
}

/* Walk the linkage-name bucket of NAME in every file within the limit,
   calling FN on each symbol of exactly that linkage name until it returns
   true.  */
template <typename Fn>
static void
for_each_exact (const char *name, struct objfile *objf, Fn fn)
{
  if (current_program_space == nullptr)
    return;
  unsigned int hash = minsym_hash (name);
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      if (!within_limit (objfile, objf))
	continue;
      for (struct minimal_symbol *msymbol
	   = linkage_chain (objfile->per_bfd, hash);
	   msymbol != nullptr; msymbol = hash_next_of (msymbol))
	if (linkage_hash_may_be (objfile->per_bfd, msymbol, hash)
	    && strcmp (msymbol->linkage_name, name) == 0
	    && fn (objfile, msymbol))
	  return;
    }
}

struct bound_minimal_symbol
minsym_lookup_text (const char *name, struct objfile *objf)
{
  struct bound_minimal_symbol found_symbol = {};
  struct bound_minimal_symbol found_file_symbol = {};

  for_each_exact (name, objf,
		  [&] (struct objfile *objfile, struct minimal_symbol *msym) {
		    switch (msym->type)
		      {
		      case MINSYM_TEXT:
		      case MINSYM_TEXT_INDIRECT:
			found_symbol = { msym, objfile };
			return true;
		      case MINSYM_FILE_TEXT:
			found_file_symbol = { msym, objfile };
			return false;
		      default:
			return false;
		      }
		  });

  if (found_symbol.minsym != nullptr)
    return found_symbol;
  return found_file_symbol;
}

struct minimal_symbol *
minsym_lookup_by_pc_and_name (CORE_ADDR pc, const char *name,
			      struct objfile *objf)
{
  struct minimal_symbol *result = nullptr;
  for_each_exact (name, objf,
		  [&] (struct objfile *objfile, struct minimal_symbol *msym) {
		    if (minsym_address_in (objfile, msym) != pc)
		      return false;
		    result = msym;
		    return true;
		  });
  return result;
}

struct bound_minimal_symbol
minsym_lookup_trampoline (const char *name, struct objfile *objf)
{
  struct bound_minimal_symbol result = {};
  for_each_exact (name, objf,
		  [&] (struct objfile *objfile, struct minimal_symbol *msym) {
		    if (msym->type != MINSYM_SOLIB_TRAMPOLINE)
		      return false;
		    result = { msym, objfile };
		    return true;
		  });
  return result;
}

struct bound_minimal_symbol
minsym_lookup_any_objfile (const char *name)
{
  struct bound_minimal_symbol result = {};
  for_each_exact (name, nullptr,
		  [&] (struct objfile *objfile, struct minimal_symbol *msym) {
		    result = { msym, objfile };
		    return true;
		  });
  return result;
}

void
minsym_iterate_by_name (struct objfile *objf, const char *name,
			void (*callback) (struct minimal_symbol *, void *),
			void *user_data)
{
  struct objfile_per_bfd *pb = objf->per_bfd;

  unsigned int hash = minsym_hash (name);
  for (struct minimal_symbol *iter = linkage_chain (pb, hash); iter != nullptr;
       iter = hash_next_of (iter))
    if (linkage_hash_may_be (pb, iter, hash)
	&& linkage_name_matches (iter->linkage_name, name))
      callback (iter, user_data);

  for (struct minimal_symbol *iter
       = demangled_chain (pb, minsym_hash_ignoring_space (name));
       iter != nullptr; iter = demangled_hash_next_of (pb, iter))
    if (names_equal_ignoring_space (minsym_search_name (iter), name) == 0)
      callback (iter, user_data);
}

void
minsym_iterate_objfile (struct objfile *objfile,
			minsym_iterate_ftype *callback, void *data)
{
  struct objfile_per_bfd *pb = objfile->per_bfd;
  if (pb == nullptr)
    return;
  for (int i = 0; i < pb->minsym_count; i++)
    if (callback (&pb->minsyms[i], data) != 0)
      return;
}

template <typename Work>
static void minsyms_in_parallel (int count, Work work);

void
minsym_iterate_objfile_named (struct objfile *objfile, const char *name,
			      minsym_iterate_ftype *callback, void *data)
{
  struct objfile_per_bfd *pb = objfile->per_bfd;
  if (pb == nullptr)
    return;
  if (pb->minsym_plain_name_bracket)
    {
      minsym_iterate_objfile (objfile, callback, data);
      return;
    }
  /* A linkage name that is NAME lies in NAME's chain, which holds a few
     entries whatever the size of the table.  */
  std::vector<int> chain;
  for (struct minimal_symbol *iter = linkage_chain (pb, minsym_hash (name));
       iter != nullptr; iter = hash_next_of (iter))
    chain.push_back ((int) (iter - pb->minsyms));
  std::sort (chain.begin (), chain.end ());
  size_t next = 0;
  for (int i = 0; i < pb->minsym_count; i++)
    {
      bool in_chain = next < chain.size () && chain[next] == i;
      next += in_chain;
      if ((in_chain || pb->minsyms[i].has_demangled)
	  && callback (&pb->minsyms[i], data) != 0)
	return;
    }
}

/* Whether some search name of the installed table of PB starts with one
   of the bytes of STARTS.  */
static bool
some_name_starts_with (const struct objfile_per_bfd *pb, const char *starts)
{
  for (const char *c = starts; *c != '\0'; c++)
    {
      unsigned char start = (unsigned char) *c;
      if ((pb->minsym_name_starts[start >> 6] >> (start & 63)) & 1)
	return true;
    }
  return false;
}

void
minsym_iterate_objfile_wanted (struct objfile *objfile,
			       bool (*wanted) (const char *name),
			       const char *starts,
			       minsym_iterate_ftype *callback, void *data)
{
  struct objfile_per_bfd *pb = objfile->per_bfd;
  if (pb == nullptr)
    return;
  if (starts != nullptr && !some_name_starts_with (pb, starts))
    return;
  /* Which are wanted is told on several threads for a large table (each
     name asked about is a miss of the processor's cache), each slice of
     the table keeping the indexes of its wanted ones, commonly few.  */
  std::mutex lock;
  std::vector<std::pair<int, std::vector<int>>> slices;
  minsyms_in_parallel (pb->minsym_count, [&] (int first, int end) {
    std::vector<int> found;
    for (int i = first; i < end; i++)
      if (wanted (minsym_search_name (&pb->minsyms[i])))
	found.push_back (i);
    std::lock_guard<std::mutex> hold (lock);
    slices.emplace_back (first, std::move (found));
  });
  std::sort (slices.begin (), slices.end ());
  for (const auto &slice : slices)
    for (int i : slice.second)
      if (callback (&pb->minsyms[i], data) != 0)
	return;
}

/* ------------------------------------------------------------------ */
/* Look-up by address.  */

/* Whether the obj_section of index IDX in OBJFILE is SECTION.  */
static int
section_matches (struct objfile *objfile, int idx, struct obj_section *section)
{
  if (idx < 0)
    return 1;
  if (section == nullptr)
    return 0;
  if (idx >= (int) (objfile->sections_end - objfile->sections))
    return 0;
  struct obj_section *s = &objfile->sections[idx];
  if (s == section)
    return 1;
  /* A separate debug file's section matches its parent's of the same
     name and address.  */
  if (s->the_bfd_section == nullptr || section->the_bfd_section == nullptr)
    return 0;
  if (s->objfile != section->objfile
      && (s->objfile->separate_debug_objfile_backlink == section->objfile
	  || section->objfile->separate_debug_objfile_backlink == s->objfile)
      && strcmp (bfd_section_name (s->the_bfd_section),
		 bfd_section_name (section->the_bfd_section))
	   == 0
      && obj_section_addr (s) == obj_section_addr (section))
    return 1;
  return 0;
}

/* The obj_section of OBJFILE containing PC, or null.  */
static struct obj_section *
objfile_section_at (struct objfile *objfile, CORE_ADDR pc)
{
  struct obj_section *s;
  ALL_OBJFILE_OSECTIONS (objfile, s)
  if (obj_section_addr (s) <= pc && pc < obj_section_end_address (s))
    return s;
  return nullptr;
}

struct bound_minimal_symbol
lookup_minimal_symbol_by_pc_section_1 (CORE_ADDR pc_in,
				       struct obj_section *section,
				       int want_trampoline)
{
  kez_assert (section != NULL);

  enum minsym_type want_type
    = want_trampoline ? MINSYM_SOLIB_TRAMPOLINE : MINSYM_TEXT;
  enum minsym_type other_type
    = want_trampoline ? MINSYM_TEXT : MINSYM_SOLIB_TRAMPOLINE;

  struct minimal_symbol *best_symbol = nullptr;
  struct objfile *best_objfile = nullptr;

  for (struct objfile *objfile = section->objfile; objfile != nullptr;
       objfile = objfile_separate_debug_iterate (section->objfile, objfile))
    {
      struct objfile_per_bfd *pb = objfile->per_bfd;
      struct minimal_symbol *msymbol = pb->minsyms;
      if (pb->minsym_count <= 0)
	continue;

      struct obj_section *osect = objfile_section_at (objfile, pc_in);
      if (osect == nullptr)
	continue;
      CORE_ADDR pc = pc_in
		     - objfile_section_offset (
		       objfile, (int) (osect - objfile->sections));

      if (pc < msymbol[0].value_address)
	continue;

      int lo = 0;
      int hi = pb->minsym_count - 1;

      if (msymbol[hi].value_address > pc)
	{
	  while (msymbol[hi].value_address > pc)
	    {
	      int newobj = (lo + hi) / 2;
	      if (msymbol[newobj].value_address >= pc || lo == newobj)
		hi = newobj;
	      else
		lo = newobj;
	    }
	}

      /* The last of the symbols at that address.  */
      while (hi < pb->minsym_count - 1
	     && msymbol[hi].value_address == msymbol[hi + 1].value_address)
	hi++;

      int best_zero_sized = -1;
      while (hi >= 0)
	{
	  if (msymbol[hi].type == MINSYM_ABS)
	    {
	      hi--;
	      continue;
	    }

	  if (msymbol[hi].section >= 0
	      && !section_matches (objfile, msymbol[hi].section, section))
	    {
	      hi--;
	      continue;
	    }

	  if (hi > 0 && msymbol[hi].type == other_type
	      && msymbol[hi - 1].type == want_type
	      && msymbol[hi].size == msymbol[hi - 1].size
	      && msymbol[hi].value_address == msymbol[hi - 1].value_address
	      && msymbol[hi].section == msymbol[hi - 1].section)
	    {
	      hi--;
	      continue;
	    }

	  if (msymbol[hi].size == 0)
	    {
	      if (best_zero_sized == -1)
		{
		  best_zero_sized = hi;
		  hi--;
		  continue;
		}
	      /* A second zero-sized symbol ends the walk.  */
	      break;
	    }

	  if (hi > 0 && pc >= msymbol[hi].value_address + msymbol[hi].size
	      && pc < msymbol[hi - 1].value_address + msymbol[hi - 1].size)
	    {
	      hi--;
	      continue;
	    }

	  break;
	}

      if (best_zero_sized != -1 && (hi < 0 || msymbol[hi].size == 0))
	hi = best_zero_sized;

      if (hi >= 0 && msymbol[hi].size != 0
	  && pc >= msymbol[hi].value_address + msymbol[hi].size)
	{
	  if (best_zero_sized != -1)
	    hi = best_zero_sized;
	  else
	    continue;
	}

      if (hi >= 0
	  && (best_symbol == nullptr
	      || best_symbol->value_address < msymbol[hi].value_address))
	{
	  best_symbol = &msymbol[hi];
	  best_objfile = objfile;
	}
    }

  return { best_symbol, best_objfile };
}

struct bound_minimal_symbol
minsym_lookup_by_pc_section (CORE_ADDR pc, struct obj_section *section)
{
  if (section == nullptr)
    {
      section = find_pc_section (pc);
      if (section == nullptr)
	return {};
    }
  return lookup_minimal_symbol_by_pc_section_1 (pc, section, 0);
}

struct bound_minimal_symbol
minsym_lookup_by_pc (CORE_ADDR pc)
{
  return minsym_lookup_by_pc_section (pc, nullptr);
}

int
minsym_pc_in_indirect_function (CORE_ADDR pc)
{
  struct bound_minimal_symbol msymbol = minsym_lookup_by_pc (pc);
  return msymbol.minsym != nullptr
	 && msymbol.minsym->type == MINSYM_TEXT_INDIRECT;
}

CORE_ADDR
solib_trampoline_target (struct stack_frame *, CORE_ADDR pc)
{
  struct obj_section *section = find_pc_section (pc);
  if (section == nullptr)
    return 0;
  struct bound_minimal_symbol tsymbol
    = lookup_minimal_symbol_by_pc_section_1 (pc, section, 1);
  if (tsymbol.minsym == nullptr
      || tsymbol.minsym->type != MINSYM_SOLIB_TRAMPOLINE)
    return 0;

  const char *name = tsymbol.minsym->linkage_name;
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      struct objfile_per_bfd *pb = objfile->per_bfd;
      for (int i = 0; i < pb->minsym_count; i++)
	{
	  struct minimal_symbol *msymbol = &pb->minsyms[i];
	  if ((msymbol->type == MINSYM_TEXT
	       || msymbol->type == MINSYM_TEXT_INDIRECT)
	      && strcmp (msymbol->linkage_name, name) == 0)
	    return minsym_address_in (objfile, msymbol);

	  if (msymbol->type == MINSYM_DATA
	      && strcmp (msymbol->linkage_name, name) == 0)
	    {
	      struct kezarch *arch = objfile_arch_if_any (objfile);
	      CORE_ADDR addr = minsym_address_in (objfile, msymbol);
	      if (arch == nullptr)
		continue;
	      CORE_ADDR func = kezarch_convert_from_func_ptr_addr (
		arch, addr, target_current_object);
	      if (func != addr)
		return func;
	    }
	}
    }
  return 0;
}

CORE_ADDR
minimal_symbol_upper_bound (struct bound_minimal_symbol minsym)
{
  kez_assert (minsym.minsym != NULL);

  struct minimal_symbol *msym = minsym.minsym;
  if (msym->size != 0)
    return bound_minsym_address (minsym) + msym->size;

  /* A symbol without a section ends where it starts: there is no
     section to bound it.  So does one whose index is past its file's
     table, as a symbol copied into a separate debug file may carry its
     parent's index.  */
  struct objfile *objfile = minsym.objfile;
  if (msym->section < 0 || objfile->sections == nullptr
      || msym->section >= (int) (objfile->sections_end - objfile->sections))
    return bound_minsym_address (minsym);

  struct objfile_per_bfd *pb = objfile->per_bfd;
  struct minimal_symbol *past_the_end = &pb->minsyms[pb->minsym_count];
  struct minimal_symbol *iter;
  for (iter = msym + 1; iter < past_the_end; ++iter)
    if (iter->value_address != msym->value_address
	&& iter->section == msym->section)
      break;

  struct obj_section *obj_section = &objfile->sections[msym->section];
  CORE_ADDR section_end = obj_section->the_bfd_section != nullptr
			    ? obj_section_end_address (obj_section)
			    : bound_minsym_address (minsym);
  if (iter < past_the_end)
    {
      CORE_ADDR next = minsym_address_in (objfile, iter);
      if (next < section_end)
	return next;
    }
  return section_end;
}

/* ------------------------------------------------------------------ */
/* Recording and installing.  */

/* The names of the recording that are used where they lie: the string
   tables that live as long as the symbols of the object file being
   read.  */
static std::vector<std::pair<const char *, size_t>> lasting_names;

void
minsym_names_lie_in (const char *start, size_t size)
{
  lasting_names.emplace_back (start, size);
}

bool
minsym_name_lasts (const char *name)
{
  for (const auto &range : lasting_names)
    if (name >= range.first && name < range.first + range.second)
      return true;
  return false;
}

void
minsym_collection_open (void)
{
  lasting_names.clear ();
  msym_bunch = nullptr;
  msym_bunch_index = 0;
  msym_count = 0;
}

static void
discard_minimal_symbols (void *)
{
  while (msym_bunch != nullptr)
    {
      struct msym_bunch *next = msym_bunch->next;
      mem_free (msym_bunch);
      msym_bunch = next;
    }
}

struct cleanup *
minsym_collection_discard_cleanup (void)
{
  return cleanup_push (discard_minimal_symbols, nullptr);
}

/* The symbol leading character of OBJFILE's format.  */
static char
leading_char_of (struct objfile *objfile)
{
  if (objfile->obfd != nullptr)
    return bfd_get_symbol_leading_char (objfile->obfd);
  struct objfile *symfile = symfile_objfile_of (current_program_space);
  if (symfile != nullptr && symfile->obfd != nullptr)
    return bfd_get_symbol_leading_char (symfile->obfd);
  return 0;
}

/* Names are copied back to back into blocks, with no header of their
   own (nor a hash table to find them by): in a large table, headers,
   alignment and buckets would take more than the names.  A block after
   the first has twice the room of the one before, up to
   NAME_BLOCK_MAX.  */
#define NAME_BLOCK_FIRST 4096
#define NAME_BLOCK_MAX (256 * 1024)

/* A new block of CAPACITY bytes at the head of *BLOCKS.  */
static void
name_block_push (struct minsym_name_block **blocks, size_t capacity)
{
  auto *block = (struct minsym_name_block *) mem_alloc_checked (
    sizeof (struct minsym_name_block) + capacity);
  block->next = *blocks;
  block->used = 0;
  block->capacity = capacity;
  *blocks = block;
}

/* Room for BYTES bytes in the head block of *BLOCKS.  */
static char *
name_block_room (struct minsym_name_block **blocks, size_t bytes)
{
  struct minsym_name_block *head = *blocks;
  if (head == nullptr || head->capacity - head->used < bytes)
    {
      size_t capacity = head == nullptr ? NAME_BLOCK_FIRST
					: std::min<size_t> (2 * head->capacity,
							    NAME_BLOCK_MAX);
      name_block_push (blocks, std::max (capacity, bytes));
      head = *blocks;
    }
  char *room = (char *) (head + 1) + head->used;
  head->used += bytes;
  return room;
}

/* Free the blocks of *BLOCKS.  */
static void
name_blocks_free (struct minsym_name_block **blocks)
{
  while (*blocks != nullptr)
    {
      struct minsym_name_block *next = (*blocks)->next;
      mem_free (*blocks);
      *blocks = next;
    }
}

/* The demangled name of the linkage name NAME, a mangled C++ name,
   Objective-C method, D or Go name, to be freed by the caller, with its
   language in *LANGUAGE; null when it is none of those.  */
static char *
demangled_of (const char *name, enum language *language)
{
  if (name[0] == '_' && name[1] == 'Z')
    {
      char *demangled = language_names_of (language_cplus)
			  .demangle (name, DMGL_PARAMS | DMGL_ANSI);
      *language = language_cplus;
      return demangled;
    }
  /* An Objective-C method: "_i_Class__sel_" is "-[Class sel:]".  */
  if (char *method = language_names_of (language_objc).demangle (name, 0))
    {
      *language = language_objc;
      return method;
    }
  /* A D name ("_D..." or "_Dmain", which is "D main"), then a Go one.  */
  if (name[0] == '_' && name[1] == 'D')
    if (char *demangled = language_names_of (language_d).demangle (name, 0))
      {
	*language = language_d;
	return demangled;
      }
  *language = language_go;
  return language_names_of (language_go).demangle (name, 0);
}

/* Store the names of MSYM in BLOCKS: the linkage name, and right after
   it the demangled name of a mangled C++ name, Objective-C method, D or
   Go name.  Nothing keeps pointing into the reader's symbol tables,
   which may go once the symbols are recorded, but for a whole name
   without a demangled form that lies in a table minsym_names_lie_in
   named.  */
static void
minsym_store_names (struct minimal_symbol *msym, const char *name, int len,
		    struct minsym_name_block **blocks)
{
  std::string copy;
  if (name[len] != '\0')
    {
      copy.assign (name, len);
      name = copy.c_str ();
    }
  enum language language = language_auto;
  char *demangled = demangled_of (name, &language);
  if (demangled == nullptr && copy.empty () && minsym_name_lasts (name))
    {
      msym->linkage_name = name;
      msym->has_demangled = 0;
      msym->language = language_auto;
      return;
    }
  size_t demangled_len = demangled != nullptr ? strlen (demangled) : 0;
  char *stored = name_block_room (
    blocks, (size_t) len + 1 + (demangled != nullptr ? demangled_len + 1 : 0));
  memcpy (stored, name, len);
  stored[len] = '\0';
  msym->linkage_name = stored;
  msym->has_demangled = demangled != nullptr;
  msym->language = demangled != nullptr ? language : language_auto;
  if (demangled != nullptr)
    {
      memcpy (stored + len + 1, demangled, demangled_len + 1);
      mem_free (demangled);
    }
}

/* Whether the symbol *NAME of *NAME_LEN bytes and type MS_TYPE is kept
   (the compilers' marker symbols are not); *NAME loses the leading
   character of OBJFILE's format.  */
static bool
minsym_kept (const char **name, int *name_len, enum minsym_type ms_type,
	     struct objfile *objfile)
{
  if (ms_type == MINSYM_FILE_TEXT)
    {
      if (strncmp (*name, "fabrel_compiled.", *name_len) == 0
	  && *name_len == (int) strlen ("fabrel_compiled."))
	return false;
      if (strncmp (*name, "fabrel2_compiled.", *name_len) == 0
	  && *name_len == (int) strlen ("fabrel2_compiled."))
	return false;
    }

  char leading_char = leading_char_of (objfile);
  if (leading_char != 0 && *name_len > 0 && (*name)[0] == leading_char)
    {
      ++*name;
      --*name_len;
    }

  if (ms_type == MINSYM_FILE_TEXT && *name_len >= 15
      && strncmp (*name, "__zorv_compiled", 15) == 0)
    return false;
  return true;
}

/* Make MSYMBOL the record of the symbol NAME of NAME_LEN bytes, its names
   stored in BLOCKS.  */
static void
minsym_fill (struct minimal_symbol *msymbol, const char *name, int name_len,
	     CORE_ADDR address, enum minsym_type ms_type, int section,
	     struct minsym_name_block **blocks)
{
  memset ((void *) msymbol, 0, sizeof (*msymbol));
  minsym_store_names (msymbol, name, name_len, blocks);
  msymbol->value_address = address;
  msymbol->section = section;
  msymbol->type = ms_type;
  msymbol->size = 0;
  msymbol->has_size = 0;
  msymbol->file = 0;
  msymbol->hash_next = 0;
}

/* Make sure the newest bunch has room for one more record.  */
static void
bunch_make_room (void)
{
  if (msym_bunch == nullptr || msym_bunch_index == msym_bunch->capacity)
    {
      int capacity = msym_bunch == nullptr
		       ? BUNCH_FIRST
		       : std::min (2 * msym_bunch->capacity + 1, BUNCH_MAX);
      struct msym_bunch *newobj = bunch_new (capacity);
      if (msym_bunch != nullptr)
	msym_bunch->used = msym_bunch_index;
      msym_bunch_index = 0;
      newobj->next = msym_bunch;
      msym_bunch = newobj;
    }
}

struct minimal_symbol *
minsym_record_full (const char *name, int name_len, int, CORE_ADDR address,
		    enum minsym_type ms_type, int section,
		    struct objfile *objfile)
{
  if (!minsym_kept (&name, &name_len, ms_type, objfile))
    return nullptr;

  bunch_make_room ();

  struct objfile_per_bfd *pb = objfile->per_bfd;
  struct minimal_symbol *msymbol = &msym_bunch->contents[msym_bunch_index];
  minsym_fill (msymbol, name, name_len, address, ms_type, section,
	       &pb->minsym_names);

  /* Once the storage has its symbols, later records are dropped: the
     entry is reused by the next one.  */
  if (!pb->minsyms_read)
    {
      msym_bunch_index++;
      pb->minsyms_recorded++;
    }
  msym_count++;
  return msymbol;
}

/* A batch's records lie in a bunch of its own, which its append hands
   to the recording as the newest bunch: the records are written once,
   on the thread that makes them.  */
struct minsym_batch
{
  struct msym_bunch *bunch = nullptr;
  int count = 0;
  /* The file of each record, as minsym_batch_append takes it.  */
  std::vector<int> files;
  /* The names of the records, handed to the storage with them.  */
  struct minsym_name_block *names = nullptr;
};

struct minsym_batch *
minsym_batch_new (void)
{
  return new minsym_batch ();
}

void
minsym_batch_free (struct minsym_batch *batch)
{
  if (batch != nullptr)
    {
      mem_free (batch->bunch);
      name_blocks_free (&batch->names);
    }
  delete batch;
}

void
minsym_batch_clear (struct minsym_batch *batch)
{
  batch->count = 0;
  batch->files.clear ();
  name_blocks_free (&batch->names);
}

void
minsym_batch_reserve (struct minsym_batch *batch, int count)
{
  if (batch->bunch != nullptr && batch->bunch->capacity >= count)
    return;
  struct msym_bunch *bunch = bunch_new (std::max (count, 1));
  if (batch->count > 0)
    memcpy ((void *) bunch->contents, (const void *) batch->bunch->contents,
	    batch->count * sizeof (struct minimal_symbol));
  mem_free (batch->bunch);
  batch->bunch = bunch;
  batch->files.reserve (count);
}

void
minsym_batch_reserve_names (struct minsym_batch *batch, size_t bytes)
{
  if (bytes > 0
      && (batch->names == nullptr
	  || batch->names->capacity - batch->names->used < bytes))
    name_block_push (&batch->names, bytes);
}

bool
minsym_batch_record (struct minsym_batch *batch, const char *name,
		     int name_len, CORE_ADDR address, enum minsym_type ms_type,
		     int section, bool has_size, unsigned long size, int file,
		     struct objfile *objfile)
{
  if (!minsym_kept (&name, &name_len, ms_type, objfile))
    return false;
  if (batch->bunch == nullptr || batch->count == batch->bunch->capacity)
    minsym_batch_reserve (batch, std::max (2 * batch->count, 64));
  struct minimal_symbol *msymbol = &batch->bunch->contents[batch->count++];
  minsym_fill (msymbol, name, name_len, address, ms_type, section,
	       &batch->names);
  if (has_size)
    minsym_size_set (msymbol, size);
  batch->files.push_back (file);
  return true;
}

void
minsym_batch_append (struct minsym_batch *batch, const char *const *files,
		     struct kezarch *arch, struct objfile *objfile)
{
  struct objfile_per_bfd *pb = objfile->per_bfd;
  kez_assert (!pb->minsyms_read);
  int count = batch->count;
  if (count == 0)
    return;
  struct msym_bunch *bunch = batch->bunch;
  for (int i = 0; i < count; i++)
    {
      struct minimal_symbol *msym = &bunch->contents[i];
      if (arch != nullptr
	  && (msym->type == MINSYM_TEXT || msym->type == MINSYM_TEXT_INDIRECT
	      || msym->type == MINSYM_FILE_TEXT))
	msym->value_address
	  = kezarch_addr_bits_remove (arch, msym->value_address);
      msym->file = file_name_number (
	batch->files[i] >= 0 ? files[batch->files[i]] : nullptr);
    }
  /* The batch's bunch becomes the newest: later records go to the room it
     has left, then to new bunches.  */
  if (msym_bunch != nullptr)
    msym_bunch->used = msym_bunch_index;
  bunch->next = msym_bunch;
  msym_bunch = bunch;
  msym_bunch_index = count;
  batch->bunch = nullptr;
  /* So do its names, the storage's head block staying the one that later
     records fill.  */
  if (batch->names != nullptr)
    {
      struct minsym_name_block *last = batch->names;
      while (last->next != nullptr)
	last = last->next;
      last->next = pb->minsym_names;
      pb->minsym_names = batch->names;
      batch->names = nullptr;
    }
  pb->minsyms_recorded += count;
  msym_count += count;
  minsym_batch_clear (batch);
}

struct minimal_symbol *
minsym_record (const char *name, CORE_ADDR address, enum minsym_type ms_type,
	       int section, struct objfile *objfile)
{
  return minsym_record_full (name, (int) strlen (name), 1, address, ms_type,
			     section, objfile);
}

struct minimal_symbol *
minsym_record_by_type (const char *name, CORE_ADDR address,
		       enum minsym_type ms_type, struct objfile *objfile)
{
  int section;

  switch (ms_type)
    {
    case MINSYM_TEXT:
    case MINSYM_TEXT_INDIRECT:
    case MINSYM_FILE_TEXT:
    case MINSYM_SOLIB_TRAMPOLINE:
      if (objfile->sect_index_text == -1)
	raise_internal_error (__FILE__, __LINE__,
			      "sect_index_text not initialized");
      section = objfile->sect_index_text;
      break;
    case MINSYM_DATA:
    case MINSYM_FILE_DATA:
      if (objfile->sect_index_data == -1)
	raise_internal_error (__FILE__, __LINE__,
			      "sect_index_data not initialized");
      section = objfile->sect_index_data;
      break;
    case MINSYM_BSS:
    case MINSYM_FILE_BSS:
      section = objfile->sect_index_bss;
      break;
    default:
      section = -1;
    }

  return minsym_record (name, address, ms_type, section, objfile);
}

/* The install order: by unsigned address, then by name, an unnamed entry
   after a named one.  */
static bool
minsym_less (const struct minimal_symbol &a, const struct minimal_symbol &b)
{
  if (a.value_address != b.value_address)
    return a.value_address < b.value_address;
  const char *name1 = a.linkage_name;
  const char *name2 = b.linkage_name;
  if (name1 != nullptr && name2 != nullptr)
    return strcmp (name1, name2) < 0;
  if (name2 != nullptr)
    return false;
  if (name1 != nullptr)
    return true;
  return false;
}

/* Remove adjacent duplicates of the sorted MSYMBOL array of MCOUNT
   entries; returns the new count.  */
static int
compact_minimal_symbols (struct minimal_symbol *msymbol, int mcount)
{
  if (mcount <= 0)
    return mcount;

  struct minimal_symbol *copyfrom = msymbol;
  struct minimal_symbol *copyto = msymbol;
  while (copyfrom < msymbol + mcount - 1)
    {
      if (copyfrom->value_address == (copyfrom + 1)->value_address
	  && copyfrom->section == (copyfrom + 1)->section
	  && strcmp (copyfrom->linkage_name, (copyfrom + 1)->linkage_name)
	       == 0)
	{
	  if ((copyfrom + 1)->type == MINSYM_UNKNOWN)
	    (copyfrom + 1)->type = copyfrom->type;
	  copyfrom++;
	}
      else
	*copyto++ = *copyfrom++;
    }
  *copyto++ = *copyfrom++;
  return (int) (copyto - msymbol);
}

/* The number of threads that work on a table of COUNT minimal symbols:
   one below many thousands, else up to eight.  */
static int
minsym_threads_for (int count)
{
  if (count < 32768)
    return 1;
  unsigned int cores = std::thread::hardware_concurrency ();
  return (int) std::min (std::max (cores, 1u), 8u);
}

/* Run WORK (FIRST, END) over [0, COUNT) in as many pieces as threads
   for COUNT, the calling thread doing the last; WORK throws nothing.  */
template <typename Work>
static void
minsyms_in_parallel (int count, Work work)
{
  int threads = minsym_threads_for (count);
  std::vector<std::thread> others;
  int first = 0;
  for (int t = 0; t < threads - 1; t++)
    {
      int end = (int) ((long) count * (t + 1) / threads);
      try
	{
	  helper_thread_signals blocked;
	  others.emplace_back (work, first, end);
	}
      catch (const std::system_error &)
	{
	  /* No thread to be had: this one does the piece.  */
	  work (first, end);
	}
      first = end;
    }
  work (first, count);
  for (std::thread &t : others)
    t.join ();
}

/* Sort [FIRST, LAST) by LESS, a strict order of the entries, as std::sort
   does; the two parts of a split, DEPTH times, on two threads.  */
template <typename Less>
static void
minsyms_sort (struct minimal_symbol *first, struct minimal_symbol *last,
	      Less less, int depth)
{
  if (depth <= 0 || last - first < 32768)
    {
      std::sort (first, last, less);
      return;
    }
  /* The median of three as the pivot; the entries before it go first.  */
  struct minimal_symbol *mid = first + (last - first) / 2;
  struct minimal_symbol *a = first, *b = mid, *c = last - 1;
  if (less (*b, *a))
    std::swap (a, b);
  if (less (*c, *b))
    b = less (*c, *a) ? a : c;
  struct minimal_symbol pivot = *b;
  struct minimal_symbol *split
    = std::partition (first, last, [&] (const struct minimal_symbol &m) {
	return less (m, pivot);
      });
  std::thread other;
  try
    {
      helper_thread_signals blocked;
      other = std::thread (
	[=] () { minsyms_sort (first, split, less, depth - 1); });
    }
  catch (const std::system_error &)
    {
      minsyms_sort (first, split, less, depth - 1);
    }
  minsyms_sort (split, last, less, depth - 1);
  if (other.joinable ())
    other.join ();
}

/* The number of buckets of a name table of COUNT entries: a prime of
   about a quarter of COUNT, and no fewer than MINIMAL_SYMBOL_HASH_SIZE,
   so that a chain stays a few entries long however large the table.  */
static unsigned int
name_table_size (int count)
{
  static const unsigned int primes[] = { MINIMAL_SYMBOL_HASH_SIZE,
					 4093,
					 8191,
					 16381,
					 32749,
					 65521,
					 131071,
					 262139,
					 524287,
					 1048573,
					 2097143,
					 4194301,
					 8388593,
					 16777213,
					 33554393,
					 67108859,
					 134217689,
					 268435399 };
  unsigned int wanted = (unsigned int) count / 4;
  for (unsigned int p : primes)
    if (p >= wanted)
      return p;
  return primes[sizeof (primes) / sizeof (primes[0]) - 1];
}

/* Rebuild both name hash tables of PB.  */
static void
build_minimal_symbol_hash_tables (struct objfile_per_bfd *pb)
{
  /* The full hashes of the names first, on several threads for a large
     table, each kept in the entry's link until the chains are made, and
     whether the entry is in the demangled table at all.  */
  std::atomic<int> demangled_count (0);
  /* While every name is at hand: the first bytes of the search names,
     and whether a linkage name without a demangled one has a '[', for
     the walks that would otherwise read every name again.  */
  std::mutex lock;
  memset (pb->minsym_name_starts, 0, sizeof pb->minsym_name_starts);
  pb->minsym_plain_name_bracket = 0;
  minsyms_in_parallel (
    pb->minsym_count, [pb, &demangled_count, &lock] (int first, int end) {
      int demangled = 0;
      uint64_t starts[4] = {};
      bool bracket = false;
      for (int i = first; i < end; i++)
	{
	  struct minimal_symbol *msym = &pb->minsyms[i];
	  msym->hash_next = (int) minsym_hash (msym->linkage_name);
	  const char *search = minsym_search_name (msym);
	  msym->in_demangled_table = strcmp (search, msym->linkage_name) != 0;
	  demangled += msym->in_demangled_table;
	  unsigned char start = (unsigned char) search[0];
	  starts[start >> 6] |= (uint64_t) 1 << (start & 63);
	  if (!msym->has_demangled
	      && strchr (msym->linkage_name, '[') != nullptr)
	    bracket = true;
	}
      demangled_count += demangled;
      std::lock_guard<std::mutex> hold (lock);
      for (int w = 0; w < 4; w++)
	pb->minsym_name_starts[w] |= starts[w];
      if (bracket)
	pb->minsym_plain_name_bracket = 1;
    });

  /* The demangled chains, only where some entry has one: first the
     hashes of the demangled names, in the same way.  */
  mem_free (pb->msymbol_demangled_next);
  pb->msymbol_demangled_next = nullptr;
  if (demangled_count > 0)
    {
      int *next = (int *) mem_calloc_checked (pb->minsym_count, sizeof (int));
      pb->msymbol_demangled_next = next;
      minsyms_in_parallel (pb->minsym_count, [pb, next] (int first, int end) {
	for (int i = first; i < end; i++)
	  if (pb->minsyms[i].in_demangled_table)
	    next[i] = (int) minsym_hash_ignoring_space (
	      minsym_search_name (&pb->minsyms[i]));
      });
    }

  mem_free (pb->msymbol_hash);
  mem_free (pb->msymbol_demangled_hash);
  mem_free (pb->msymbol_hash_tags);
  pb->msymbol_hash_tags
    = (unsigned char *) mem_alloc_checked (std::max (pb->minsym_count, 1));
  pb->msymbol_hash_size = name_table_size (pb->minsym_count);
  pb->msymbol_hash = (unsigned int *) mem_calloc_checked (
    pb->msymbol_hash_size, sizeof (unsigned int));
  pb->msymbol_demangled_hash_size = name_table_size (demangled_count);
  pb->msymbol_demangled_hash = (unsigned int *) mem_calloc_checked (
    pb->msymbol_demangled_hash_size, sizeof (unsigned int));

  for (int i = 0; i < pb->minsym_count; i++)
    {
      struct minimal_symbol *msym = &pb->minsyms[i];
      pb->msymbol_hash_tags[i]
	= minsym_hash_tag ((unsigned int) msym->hash_next);
      unsigned int hash
	= (unsigned int) msym->hash_next % pb->msymbol_hash_size;
      msym->hash_next = 0;
      unsigned int &head = pb->msymbol_hash[hash];
      if (head != 0)
	msym->hash_next = (int) (head - 1) - i;
      head = (unsigned int) i + 1;

      if (msym->in_demangled_table)
	{
	  int &next = pb->msymbol_demangled_next[i];
	  unsigned int dem_hash
	    = (unsigned int) next % pb->msymbol_demangled_hash_size;
	  next = 0;
	  unsigned int &dem_head = pb->msymbol_demangled_hash[dem_hash];
	  if (dem_head != 0)
	    next = (int) (dem_head - 1) - i;
	  dem_head = (unsigned int) i + 1;
	}
    }
}

void
minsym_install (struct objfile *objfile)
{
  struct objfile_per_bfd *pb = objfile->per_bfd;
  if (pb->minsyms_read)
    return;
  if (msym_count <= 0)
    return;

  if (symtab_create_debug)
    stream_printf (stdlog_stream,
		   "Installing %d minimal symbols of objfile %s.\n",
		   msym_count, objfile_name (objfile));

  int existing = pb->minsym_count;
  int alloc_count = msym_count + existing + 1;
  struct minimal_symbol *msymbols
    = XOBNEWVEC (&pb->per_bfd_arena, struct minimal_symbol, alloc_count);
  /* Each record is written below as its bunch is released; the pages of
     the table are touched no sooner.  */
  memset ((void *) &msymbols[alloc_count - 1], 0,
	  sizeof (struct minimal_symbol));

  int mcount = existing;
  if (existing > 0)
    memcpy ((void *) msymbols, pb->minsyms,
	    existing * sizeof (struct minimal_symbol));
  /* Until the hash tables are built again below, each record's hash link
     holds its place in the order of recording, which the sort keeps for
     equal records (merging them keeps the later one).  */
  for (int i = 0; i < existing; i++)
    msymbols[i].hash_next = i;

  /* The newest bunch is only partly filled; the older ones hold their
     USED records.  Each bunch is released once copied, so that the
     records are not held twice.  */
  int bindex = msym_bunch_index;
  size_t released = 0;
  /* The list starts with the newest bunch: the records are numbered in the
     order they were recorded, the newest bunch's last.  */
  int recorded = 0;
  for (struct msym_bunch *b = msym_bunch; b != nullptr; b = b->next)
    recorded += b == msym_bunch ? bindex : b->used;
  int end = existing + recorded;
  while (msym_bunch != nullptr)
    {
      struct msym_bunch *bunch = msym_bunch;
      int first = end - bindex;
      for (int i = 0; i < bindex; i++)
	{
	  msymbols[mcount] = bunch->contents[i];
	  msymbols[mcount].hash_next = first + i;
	  mcount++;
	}
      end = first;
      msym_bunch = bunch->next;
      released += bunch->capacity * sizeof (struct minimal_symbol);
      bindex = msym_bunch != nullptr ? msym_bunch->used : 0;
      mem_free (bunch);
#ifdef __GLIBC__
      /* The bunches lie among other blocks of the heap: hand the pages
	 they leave back each megabyte or so, or the table is held
	 twice.  */
      if (released >= 1024 * 1024)
	{
	  malloc_trim (0);
	  released = 0;
	}
#endif
    }
  msym_bunch_index = 0;
  msym_count = 0;

  /* Each split of the sort doubles the threads it runs on.  */
  int sort_threads = minsym_threads_for (mcount);
  int sort_splits = sort_threads > 4 ? 3 : sort_threads > 1 ? 2 : 0;
  /* Sort the records in place, equal ones in the order they were
     recorded: a stable sort would borrow a buffer, and sorting an order of
     them would hold one more array of the table's length at the peak.  */
  minsyms_sort (
    msymbols, msymbols + mcount,
    [] (const struct minimal_symbol &a, const struct minimal_symbol &b) {
      if (minsym_less (a, b))
	return true;
      if (minsym_less (b, a))
	return false;
      return a.hash_next < b.hash_next;
    },
    sort_splits);
  mcount = compact_minimal_symbols (msymbols, mcount);

  memset ((void *) &msymbols[mcount], 0, sizeof (struct minimal_symbol));
  msymbols[mcount].language = language_unknown;

  pb->minsyms = msymbols;
  pb->minsym_count = mcount;

  build_minimal_symbol_hash_tables (pb);
}

void
minsym_table_terminate (struct objfile *objfile)
{
  struct objfile_per_bfd *pb = objfile->per_bfd;
  if (pb->minsyms == nullptr)
    {
      pb->minsyms = XOBNEW (&pb->per_bfd_arena, struct minimal_symbol);
      memset ((void *) pb->minsyms, 0, sizeof (struct minimal_symbol));
    }
  struct minimal_symbol *m = &pb->minsyms[pb->minsym_count];
  memset ((void *) m, 0, sizeof (*m));
  m->language = language_unknown;
}

/* ------------------------------------------------------------------ */
/* Indirect functions without ELF support.  */

static int
stub_ifunc_resolve_name (const char *function_name, CORE_ADDR *)
{
  raise_error ("KEZ cannot resolve STT_GNU_IFUNC symbol \"%s\" without "
	       "the ELF support compiled in.",
	       function_name);
}

static CORE_ADDR
stub_ifunc_resolve_addr (struct kezarch *, CORE_ADDR pc)
{
  raise_error ("KEZ cannot resolve STT_GNU_IFUNC symbol at address %s "
	       "without the ELF support compiled in.",
	       hex_text (pc));
}

static const struct kez_ifunc_fns stub_ifunc_fns = {
  stub_ifunc_resolve_name,
  stub_ifunc_resolve_addr,
};

const struct kez_ifunc_fns *ifunc_fns_p = &stub_ifunc_fns;
