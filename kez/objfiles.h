/* Object files whose symbols are read, their sections, and overlays.  */
#ifndef KEZ_OBJFILES_H
#define KEZ_OBJFILES_H

#include "defs.h"
#include "kez_bfd.h"
#include "language.h"

#include <obstack.h>

struct htab;

/* Flags of objfile::flags.  */
enum objfile_flag
{
  OBJF_OUT_OF_ORDER = 0x01,
  OBJF_SHARED_LIBRARY = 0x02,
  OBJF_EXPAND_NOW = 0x04,
  OBJF_USER_ADDED = 0x08,
  OBJF_PARTIALS_READ = 0x10,
  OBJF_MAIN_PROGRAM = 0x20,
  OBJF_NOT_FILENAME = 0x40,
};

/* Storage shared by the object files of one BFD: the fields the symbol
   modules use.  */
struct objfile_per_bfd
{
  /* Names and other data that live as long as the storage.  */
  struct obstack per_bfd_arena;
  /* Linkage names to their demangled names (symtab.cc), or null.  */
  struct htab *demangled_name_table;
  /* The program's main function as a reader found it, or null.  */
  const char *main_name;
  enum language main_language;
};

/* One allocated section of an object file.  */
struct obj_section
{
  /* Null marks an unused slot.  */
  asection *the_bfd_section;
  struct objfile *objfile;
  /* 1 mapped, 0 unmapped, -1 not yet known.  */
  int overlay_mapped;
};

/* An object file: the fields the rest of the debugger reads.  */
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

  /* The fields the symbol-table modules use.  */
  unsigned short flags;
  struct objfile_per_bfd *per_bfd;
  /* Symbols, symtabs, blocks and names read from this file.  */
  struct obstack objfile_arena;
  /* The reader of the file's format, or null.  */
  const struct sym_fns *sf;
  /* Separate debug files: the first one of this file, the file a debug
     file serves, and the next debug file of the same parent.  */
  struct objfile *separate_debug_objfile;
  struct objfile *separate_debug_objfile_backlink;
  struct objfile *separate_debug_objfile_link;
};

/* The object file's architecture and name for messages.  */
struct kezarch *objfile_architecture (struct objfile *objfile);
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
			   const struct objfile_registry_key *key,
			   void *data);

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
CORE_ADDR overlay_address_to_load (CORE_ADDR pc,
				   struct obj_section *section);
struct obj_section *overlay_section_for_pc (CORE_ADDR pc);
CORE_ADDR overlay_symbol_address (CORE_ADDR addr,
				  struct obj_section *section);

/* The main symbol file of program space PSPACE, or null.  */
struct objfile *symfile_objfile_of (struct program_space *pspace);
/* The section holding PC, or null.  */
struct obj_section *find_pc_section (CORE_ADDR pc);

#endif
