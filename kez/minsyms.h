/* Minimal symbols: the linker-level symbols of object files.

   The record is private to the minimal-symbol module; other modules use
   the accessors declared here.  */
#ifndef KEZ_MINSYMS_H
#define KEZ_MINSYMS_H

#include "defs.h"

enum minsym_type
{
  MINSYM_UNKNOWN = 0,
  MINSYM_TEXT = 1,
  MINSYM_TEXT_INDIRECT = 2,
  MINSYM_SLOT_GOT_PLT = 3,
  MINSYM_DATA = 4,
  MINSYM_BSS = 5,
  MINSYM_ABS = 6,
  MINSYM_SOLIB_TRAMPOLINE = 7,
  MINSYM_FILE_TEXT = 8,
  MINSYM_FILE_DATA = 9,
  MINSYM_FILE_BSS = 10,
};

/* A minimal symbol with its object file; both null when nothing was
   found.  */
struct bound_minimal_symbol
{
  struct minimal_symbol *minsym;
  struct objfile *objfile;
};

/* Accessors.  */
const char *minsym_linkage_name (const struct minimal_symbol *msym);
/* The demangled name, or null.  */
const char *minsym_demangled_name (const struct minimal_symbol *msym);
/* The address as the reader found it, before relocation.  */
CORE_ADDR minsym_raw_address (const struct minimal_symbol *msym);
/* -1 when unset.  */
int minsym_section_index (const struct minimal_symbol *msym);
enum minsym_type minsym_kind (const struct minimal_symbol *msym);
unsigned long minsym_size (const struct minimal_symbol *msym);
int minsym_has_size (const struct minimal_symbol *msym);

/* The raw address plus the offset of the symbol's section in its object
   file.  */
CORE_ADDR bound_minsym_address (struct bound_minimal_symbol msym);

/* Look-ups.  */
struct bound_minimal_symbol minsym_lookup_name (const char *name);
struct bound_minimal_symbol minsym_lookup_any_objfile (const char *name);
struct bound_minimal_symbol minsym_lookup_by_name (const char *name,
						   const char *sfile,
						   struct objfile *objfile);
struct bound_minimal_symbol minsym_lookup_by_pc (CORE_ADDR pc);
struct bound_minimal_symbol
minsym_lookup_by_pc_section (CORE_ADDR pc, struct obj_section *section);

/* Call CALLBACK (MSYM, DATA) for each minimal symbol of OBJFILE in the
   order of its table, until CALLBACK returns non-zero.  */
typedef int minsym_iterate_ftype (struct minimal_symbol *msym, void *data);
void minsym_iterate_objfile (struct objfile *objfile,
			     minsym_iterate_ftype *callback, void *data);

/* The address just past the end of the minimal symbol MSYM.  */
CORE_ADDR minimal_symbol_upper_bound (struct bound_minimal_symbol msym);

#endif
