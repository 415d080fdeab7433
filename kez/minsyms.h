/* Minimal symbols: the linker-level symbols of object files.

   The record is private to the minimal-symbol module; other modules use
   the accessors declared here.  */
#ifndef KEZ_MINSYMS_H
#define KEZ_MINSYMS_H

#include "defs.h"
#include "language-code.h"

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
						   struct objfile *objf);
struct bound_minimal_symbol minsym_lookup_by_pc (CORE_ADDR pc);
struct bound_minimal_symbol
minsym_lookup_by_pc_section (CORE_ADDR pc, struct obj_section *section);

/* Call CALLBACK (MSYM, DATA) for each minimal symbol of OBJFILE in the
   order of its table, until CALLBACK returns non-zero.  */
typedef int minsym_iterate_ftype (struct minimal_symbol *msym, void *data);
void minsym_iterate_objfile (struct objfile *objfile,
			     minsym_iterate_ftype *callback, void *data);
/* minsym_iterate_objfile of the minimal symbols of OBJFILE whose search
   name may be NAME, or NAME with bracketed tags (such as "[abi:cxx11]")
   left out, in the same order: those with a demangled name, and those
   whose linkage name lies in NAME's chain of the linkage-name table
   (every one when some linkage name without a demangled one has a '[').
   The others are passed over without reading their names; CALLBACK
   tells which of those it is given match.  */
void minsym_iterate_objfile_named (struct objfile *objfile, const char *name,
				   minsym_iterate_ftype *callback, void *data);
/* minsym_iterate_objfile of the minimal symbols of OBJFILE whose search
   name WANTED accepts, in the same order; WANTED may be asked about
   several names at once, from other threads (it only looks at the
   name).  When STARTS is not null, WANTED accepts only names that start
   with one of its bytes, and a table none of whose names does is passed
   over without reading a name.  */
void minsym_iterate_objfile_wanted (struct objfile *objfile,
				    bool (*wanted) (const char *name),
				    const char *starts,
				    minsym_iterate_ftype *callback,
				    void *data);

/* The address just past the end of the minimal symbol MINSYM.  */
CORE_ADDR minimal_symbol_upper_bound (struct bound_minimal_symbol minsym);

struct objfile;
struct obj_section;
struct stack_frame;
struct kezarch;

/* More accessors.  */
/* The name look-ups by demangled name compare with.  */
const char *minsym_search_name (const struct minimal_symbol *msym);
/* The name to print: demangled when demangling is on and there is one.  */
const char *minsym_print_name (const struct minimal_symbol *msym);
enum language minsym_language (const struct minimal_symbol *msym);
/* The source file of a file-local symbol, or null.  */
const char *minsym_filename (const struct minimal_symbol *msym);
int minsym_created_by_debugger (const struct minimal_symbol *msym);
void minsym_size_set (struct minimal_symbol *msym, unsigned long size);
void minsym_filename_set (struct minimal_symbol *msym, const char *name);
void minsym_created_by_debugger_set (struct minimal_symbol *msym);
/* The installed symbol of OBJFILE at INDEX (0 to the count, the entry at
   the count being the terminator).  */
struct minimal_symbol *objfile_minsym_at (struct objfile *objfile, int index);
/* The relocated address of MSYM in OBJFILE.  */
CORE_ADDR minsym_address_in (const struct objfile *objfile,
			     const struct minimal_symbol *msym);

/* Recording (one reader at a time).  */
void minsym_collection_open (void);
struct cleanup *minsym_collection_discard_cleanup (void);
struct minimal_symbol *minsym_record_full (const char *name, int name_len,
					   int copy_name, CORE_ADDR address,
					   enum minsym_type ms_type,
					   int section,
					   struct objfile *objfile);
struct minimal_symbol *minsym_record (const char *name, CORE_ADDR address,
				      enum minsym_type ms_type, int section,
				      struct objfile *objfile);
struct minimal_symbol *minsym_record_by_type (const char *name,
					      CORE_ADDR address,
					      enum minsym_type ms_type,
					      struct objfile *objfile);
void minsym_install (struct objfile *objfile);
/* The names of this recording that lie in the SIZE bytes at START, which
   stay unchanged as long as the object file being read, are not copied
   (but for one that has a demangled form).  */
void minsym_names_lie_in (const char *start, size_t size);
/* Whether NAME lies in a table minsym_names_lie_in named.  */
bool minsym_name_lasts (const char *name);
/* Symbols recorded away from the main thread, for a reader that
   classifies parts of a table on helpers: each part is recorded into a
   batch of its own, with the names, and the main thread then
   appends the batches in the order of the parts, each as if its symbols
   had been recorded there one by one.  */
struct minsym_batch;
struct minsym_batch *minsym_batch_new (void);
void minsym_batch_free (struct minsym_batch *batch);
/* Empty BATCH.  */
void minsym_batch_clear (struct minsym_batch *batch);
/* Make room in BATCH for COUNT records in all.  */
void minsym_batch_reserve (struct minsym_batch *batch, int count);
/* Make room in BATCH for BYTES more bytes of names, each name taking its
   length and a terminating zero.  */
void minsym_batch_reserve_names (struct minsym_batch *batch, size_t bytes);
/* minsym_record_full into BATCH, with the symbol's size when HAS_SIZE,
   and FILE for the file name its append gives it (see there); false
   when the symbol is not recorded (as minsym_record_full returning
   null).  May be called on any thread.  */
bool minsym_batch_record (struct minsym_batch *batch, const char *name,
			  int name_len, CORE_ADDR address,
			  enum minsym_type ms_type, int section, bool has_size,
			  unsigned long size, int file,
			  struct objfile *objfile);
/* Append the symbols of BATCH to those recorded for OBJFILE, in the
   order they were recorded into it (the batch's storage, its names'
   too, becomes the recording's), and empty it.  A symbol recorded
   with FILE of -1 has no file name, one of FILE N at least 0 has
   FILES[N].  The text addresses go through the address-bits removal of
   ARCH (null: none), as the reader of the table gives them.  */
void minsym_batch_append (struct minsym_batch *batch, const char *const *files,
			  struct kezarch *arch, struct objfile *objfile);
void minsym_table_terminate (struct objfile *objfile);

/* More look-ups.  */
struct bound_minimal_symbol minsym_lookup_text (const char *name,
						struct objfile *objf);
struct minimal_symbol *minsym_lookup_by_pc_and_name (CORE_ADDR pc,
						     const char *name,
						     struct objfile *objf);
struct bound_minimal_symbol minsym_lookup_trampoline (const char *name,
						      struct objfile *objf);
void minsym_iterate_by_name (struct objfile *objf, const char *name,
			     void (*callback) (struct minimal_symbol *msym,
					       void *data),
			     void *user_data);
/* The search by pc, optionally preferring trampolines.  */
struct bound_minimal_symbol lookup_minimal_symbol_by_pc_section_1 (
  CORE_ADDR pc_in, struct obj_section *section, int want_trampoline);
int minsym_pc_in_indirect_function (CORE_ADDR pc);
CORE_ADDR solib_trampoline_target (struct stack_frame *frame, CORE_ADDR pc);
/* The name hashes of the look-up tables.  */
unsigned int minsym_hash (const char *name);
unsigned int minsym_hash_ignoring_space (const char *name);

/* Resolution of indirect (STT_GNU_IFUNC) functions.  */
struct kez_ifunc_fns
{
  int (*ifunc_resolve_name) (const char *function_name,
			     CORE_ADDR *function_address);
  CORE_ADDR (*ifunc_resolve_addr) (struct kezarch *arch, CORE_ADDR pc);
};
extern const struct kez_ifunc_fns *ifunc_fns_p;

#endif
