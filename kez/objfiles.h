/* Object files whose symbols are read, their sections, and overlays.  */
#ifndef KEZ_OBJFILES_H
#define KEZ_OBJFILES_H

#include "defs.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "registry.h"
#include "language-code.h"

#include <obstack.h>

struct bcache;
struct psymbol_cache;
struct htab;
struct addrmap;
struct partial_symtab;
struct partial_symbol;
struct sym_fns;
struct minimal_symbol;
struct section_offsets;

/* One allocated section of an object file.  */
struct obj_section
{
  /* Null marks an unused slot.  */
  asection *the_bfd_section;
  struct objfile *objfile;
  /* 1 mapped, 0 unmapped, -1 not yet known.  */
  int overlay_mapped;
};

/* Flags of an object file.  */
enum objfile_flag
{
  /* Functions may lie out of address order.  */
  OBJF_OUT_OF_ORDER = 0x01,
  /* Added as a shared library or by add-symbol-file.  */
  OBJF_SHARED_LIBRARY = 0x02,
  /* Expand all symbol tables right after reading.  */
  OBJF_EXPAND_NOW = 0x04,
  /* Loaded by a user command.  */
  OBJF_USER_ADDED = 0x08,
  /* The reader's partial-symbol pass has run.  */
  OBJF_PARTIALS_READ = 0x10,
  /* The main symbol file of the program space.  */
  OBJF_MAIN_PROGRAM = 0x20,
  /* The name is no file name.  */
  OBJF_NOT_FILENAME = 0x40,
};

/* The fewest buckets of a minimal-symbol name table.  */
#define MINIMAL_SYMBOL_HASH_SIZE 2039

/* A block of the names of minimal symbols, which lie back to back after
   this header, each with its terminating zero.  */
struct minsym_name_block
{
  struct minsym_name_block *next;
  size_t used;
  size_t capacity;
};

/* Storage shared by every object file of one BFD that needs no
   relocation (private to one object file otherwise).  */
struct objfile_per_bfd
{
  struct obstack per_bfd_arena;
  struct bcache *filename_cache;
  struct bcache *macro_cache;
  /* The names of the minimal symbols, the newest block first.  */
  struct minsym_name_block *minsym_names;
  struct kezarch *arch;
  struct htab *demangled_name_table;
  CORE_ADDR entry_point;
  int entry_section_index;
  unsigned int entry_point_known : 1;
  unsigned int entry_info_ready : 1;
  const char *main_name;
  enum language main_language;
  struct minimal_symbol *minsyms;
  int minsym_count;
  int minsyms_recorded;
  unsigned int minsyms_read : 1;
  /* The name tables: each bucket holds one more than the index in
     MINSYMS of its chain's first entry, 0 when empty.  Their sizes grow
     with the table, so that a chain stays a few entries long.  */
  unsigned int *msymbol_hash;
  unsigned int msymbol_hash_size;
  unsigned int *msymbol_demangled_hash;
  unsigned int msymbol_demangled_hash_size;
  /* For each entry of MINSYMS in the demangled table, the next entry of
     its chain there as an offset from it, 0 for none; null when no entry
     is.  */
  int *msymbol_demangled_next;
  /* For each entry of MINSYMS, a byte of the hash of its linkage name
     (see minsym_hash_tag), which a walk of a chain compares before the
     name; null when the tables are not built.  */
  unsigned char *msymbol_hash_tags;
  /* The first bytes of the search names of MINSYMS, a bit for each.  */
  uint64_t minsym_name_starts[4];
  /* Whether some entry of MINSYMS without a demangled name has a '[' in
     its linkage name.  */
  unsigned int minsym_plain_name_bracket : 1;
};

/* A growable array of partial symbols, each named by its number in the
   object file's partial-symbol cache.  */
struct psymbol_allocation_list
{
  uint32_t *list;
  uint32_t *next;
  int size;
};

/* Counters of what was read from an object file.  */
struct objstats
{
  int n_psyms;
  int n_syms;
  int n_stabs;
  int n_types;
  int sz_strtab;
};

/* An object file whose symbols are read.  */
struct objfile
{
  struct objfile *next;
  const char *given_name;
  struct program_space *pspace;
  struct symtab *symtabs;
  struct bfd *obfd;
  /* Relocation of each section, by section index.  */
  LONGEST *section_offsets;
  int num_sections;
  struct obj_section *sections;
  struct obj_section *sections_end;

  /* The low address of a shared library, as its reader stored it.  */
  CORE_ADDR low_address;
  /* enum objfile_flag bits.  */
  unsigned short flags;
  struct partial_symtab *psymtabs;
  struct addrmap *psymtab_address_map;
  struct partial_symtab *spare_psymtabs;
  struct objfile_per_bfd *per_bfd;
  /* The file's modification time when its symbols were read.  */
  int32_t file_time;
  struct obstack objfile_obstack;
  struct psymbol_cache *psymbol_cache;
  struct psymbol_allocation_list global_psymbols;
  struct psymbol_allocation_list static_psymbols;
  /* The symbol reader of the file's format, or null.  */
  const struct sym_fns *sf;
  struct registry_fields registry_data;
  int sect_index_text;
  int sect_index_data;
  int sect_index_bss;
  int sect_index_rodata;
  struct objfile *separate_debug_objfile;
  struct objfile *separate_debug_objfile_backlink;
  struct objfile *separate_debug_objfile_link;
  struct objstats stats;
  /* Symbols in no block's dictionary, chained through their own chain.  */
  struct symbol *blockless_symbols;
  /* Set while this is the main symbol file of its program space.  */
  unsigned int is_symfile_objfile : 1;
};

/* Iterate over the used sections of OBJFILE.  */
#define ALL_OBJFILE_OSECTIONS(objfile, osect)                                 \
  for (osect = (objfile)->sections; osect < (objfile)->sections_end; osect++) \
    if (osect->the_bfd_section == NULL)                                       \
      {                                                                       \
      }                                                                       \
    else

/* The address of S after relocation, and its end.  */
CORE_ADDR obj_section_addr (const struct obj_section *s);
CORE_ADDR obj_section_end_address (const struct obj_section *s);
/* The offset of section index IDX in OBJFILE; an unset index is an
   internal error.  */
LONGEST objfile_section_offset (const struct objfile *objfile, int idx);

/* Life cycle.  */
struct objfile *allocate_objfile (struct bfd *abfd, const char *name,
				  int flags);
void unlink_objfile (struct objfile *objfile);
void put_objfile_before (struct objfile *objfile, struct objfile *before_this);
void add_separate_debug_objfile (struct objfile *objfile,
				 struct objfile *parent);
struct objfile *objfile_separate_debug_iterate (const struct objfile *parent,
						const struct objfile *current);
void free_all_objfiles (void);
void objfile_purge_shared (void);
struct objfile_per_bfd *objfile_per_bfd_get (struct objfile *objfile,
					     struct bfd *abfd);
void objfile_section_table_build (struct objfile *objfile);

/* Queries.  */
void objfile_main_name_set (struct objfile *objfile, const char *name,
			    enum language lang);
int objfile_entry_point_query (CORE_ADDR *entry_p);
CORE_ADDR entry_point_address_or_error (void);
int objfile_has_partial_table (struct objfile *objfile);
int objfile_has_full_symtabs (struct objfile *objfile);
int objfile_has_any_symbols (struct objfile *objfile);
int any_objfile_has_minimal_symbols (void);
int obj_section_contains_address (CORE_ADDR pc, struct objfile *objfile);
int shared_objfile_contains_address (struct program_space *pspace,
				     CORE_ADDR pc);
int objfile_iterate_all (struct kezarch *arch,
			 int (*callback) (struct objfile *objfile, void *data),
			 void *data);
/* The default search order of the objfiles: every objfile of the current
   program space in turn, until CB returns non-zero.  */
void default_iterate_over_objfiles_in_search_order (
  struct kezarch *arch, iterate_over_objfiles_in_search_order_cb_ftype *cb,
  void *cb_data, struct objfile *current_objfile);
/* The objfiles in ARCH's search order starting from CURRENT_OBJFILE, or in
   the default order when ARCH is null or has no order of its own.  */
void iterate_over_objfiles_in_search_order (
  struct kezarch *arch, iterate_over_objfiles_in_search_order_cb_ftype *cb,
  void *cb_data, struct objfile *current_objfile);
int pc_in_named_section (CORE_ADDR pc, const char *name);
int pc_in_section_named (CORE_ADDR pc, const char *name);

/* The section map of the current program space.  */
void section_map_mark_dirty (void);
void section_map_updates_inhibit (struct program_space *pspace);
void section_map_updates_resume (struct program_space *pspace);

/* Concatenate the null-terminated list of strings onto OBSTACKP as one
   zero-terminated object.  */
char *obstack_concat (struct obstack *obstackp, ...);

/* Relocation.  */
void objfile_relocate (struct objfile *objfile, const LONGEST *new_offsets);
void objfile_shift (struct objfile *objfile, CORE_ADDR shift);

/* Per-object-file data slots with actions.  */
typedef void objfile_registry_callback (struct objfile *objfile, void *value);
const struct objfile_registry_key *
objfile_registry_key_new (objfile_registry_callback *save,
			  objfile_registry_callback *free_fn);
void objfile_registry_clear (struct objfile *objfile);

/* Services of the symbol tables that relocation uses: move the symbols
   of a block's dictionary and a chain of symbols by the per-section
   DELTA (the address maps move by addrmap_relocate of addrmap.h).  */
void block_symbols_relocate (struct objfile *objfile, struct block *block,
			     const LONGEST *delta);
void symbol_chain_relocate (struct objfile *objfile, struct symbol *chain,
			    const LONGEST *delta);

/* The entries of OBJFILE's sections in the current program space's
   section table (the executable target reads memory through them), and
   the new ADDRESS of section INDEX of FILENAME in the table.  */
void exec_section_address_set (const char *filename, int index,
			       CORE_ADDR address);
void add_target_sections_of_objfile (struct objfile *objfile);

/* The object file's architecture and name for messages.  When no
   architecture knows the file, the current architecture serves (an error
   when there is none).  */
struct kezarch *objfile_architecture (struct objfile *objfile);
/* The architecture found for the file itself, or null.  */
struct kezarch *objfile_arch_if_any (const struct objfile *objfile);
static inline struct kezarch *
objfile_arch (struct objfile *objfile)
{
  return objfile_architecture (objfile);
}
const char *objfile_name (const struct objfile *objfile);

/* The object file whose symbol tables hold BLOCK (its owner for a separate
   debug file), or null.  */
struct objfile *objfile_of_block (const struct block *block);

/* Free OBJFILE and everything read from it.  */
void free_objfile (struct objfile *objfile);

/* Per-object-file data slots.  */
struct objfile_registry_key;
const struct objfile_registry_key *objfile_registry_key_new_simple (void);
void *objfile_registry_get (struct objfile *objfile,
			    const struct objfile_registry_key *key);
void objfile_registry_set (struct objfile *objfile,
			   const struct objfile_registry_key *key, void *data);

/* "maintenance print statistics".  */
void objfile_statistics_print (void);
void bcache_statistics_print (void);

/* Overlays.  */
extern int overlay_debugging;
int obj_section_is_overlay (struct obj_section *section);
int obj_section_is_mapped (struct obj_section *section);
int pc_in_overlay_load_range (CORE_ADDR pc, struct obj_section *section);
CORE_ADDR overlay_address_to_mapped (CORE_ADDR pc,
				     struct obj_section *section);
CORE_ADDR overlay_address_to_load (CORE_ADDR pc, struct obj_section *section);
struct obj_section *overlay_section_for_pc (CORE_ADDR pc);
CORE_ADDR overlay_symbol_address (CORE_ADDR addr, struct obj_section *section);
struct obj_section *overlay_mapped_section_for_pc (CORE_ADDR pc);
/* The reader of the program's overlay table ("_ovly_table" of "_novlys"
   entries) that architectures may install: updates SECTION, or every
   overlay section when SECTION is null.  */
void overlay_table_refresh_default (struct obj_section *section);
/* Mark the overlay table of automatic overlay debugging out of date.  */
void overlay_cache_invalidate (void);

/* The main symbol file of program space PSPACE, or null.  */
struct objfile *symfile_objfile_of (struct program_space *pspace);
/* The section holding PC, or null.  */
struct obj_section *find_pc_section (CORE_ADDR pc);

#endif
