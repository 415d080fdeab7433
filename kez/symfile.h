/* Loading symbol files.  */
#ifndef KEZ_SYMFILE_H
#define KEZ_SYMFILE_H

#include "defs.h"
#include "kez_bfd.h"

struct section_addr_info;
struct objfile;
struct obj_section;
struct partial_symtab;
struct target_section;
struct sym_probe_fns;
struct bound_minimal_symbol;

/* The lazy symbol index of an object file: a cheap summary that expands
   only the compilation units a question needs.  */
typedef int symtab_filename_callback_ftype (struct symtab *symtab, void *data);
typedef int quick_map_symbol_callback_ftype (const struct block *block,
					     struct symbol *symbol,
					     void *data);
typedef int quick_file_matcher_ftype (const char *filename, void *data,
				      int basenames);
typedef int quick_symbol_matcher_ftype (const char *name, void *data);
typedef void quick_filename_callback_ftype (const char *filename,
					    const char *fullname, void *data);
typedef int quick_symbol_compare_ftype (const char *string1,
					const char *string2);

struct quick_symbol_ops
{
  int (*has_symbols) (struct objfile *objfile);
  struct symtab *(*find_last_source_symtab) (struct objfile *objfile);
  void (*forget_cached_source_info) (struct objfile *objfile);
  int (*map_symtabs_matching_filename) (
    struct objfile *objfile, const char *name, const char *real_path,
    symtab_filename_callback_ftype *callback, void *data);
  /* The symtab of a unit defining NAME in block BLOCK_INDEX (0 global, 1
     static), expanded; null when none.  */
  struct symtab *(*lookup_symbol) (struct objfile *objfile, int block_index,
				   const char *name, int domain);
  void (*print_stats) (struct objfile *objfile);
  void (*dump) (struct objfile *objfile);
  void (*relocate) (struct objfile *objfile, const LONGEST *new_offsets,
		    const LONGEST *delta);
  void (*expand_symtabs_for_function) (struct objfile *objfile,
				       const char *func_name);
  void (*expand_all_symtabs) (struct objfile *objfile);
  void (*expand_symtabs_with_fullname) (struct objfile *objfile,
					const char *fullname);
  void (*map_matching_symbols) (struct objfile *objfile, const char *name,
				int domain, int global,
				quick_map_symbol_callback_ftype *callback,
				void *data, quick_symbol_compare_ftype *match,
				quick_symbol_compare_ftype *ordered_compare);
  /* Expand the units holding a symbol of KIND whose name SYMBOL_MATCHER
     accepts, of the files FILE_MATCHER accepts (every file when null).
     LOOKUP_NAME, when not null, is the one name SYMBOL_MATCHER accepts,
     but for white space, letter case, ABI tags and a parameter list:
     what holds no such name may be passed over without asking it.  */
  void (*expand_symtabs_matching) (struct objfile *objfile,
				   quick_file_matcher_ftype *file_matcher,
				   quick_symbol_matcher_ftype *symbol_matcher,
				   int kind, void *data,
				   const char *lookup_name);
  struct symtab *(*find_pc_sect_symtab) (struct objfile *objfile,
					 struct bound_minimal_symbol msymbol,
					 CORE_ADDR pc,
					 struct obj_section *section,
					 int warn_if_readin);
  void (*map_symbol_filenames) (struct objfile *objfile,
				quick_filename_callback_ftype *fun, void *data,
				int need_fullname);
};

/* Load FILENAME as the main symbol file, as "symbol-file" does.  */
void main_symbol_file_load (const char *filename, int from_tty);
void main_symbol_file_add (const char *filename, int from_tty);

/* Free a section-address list and its names.  */
void section_addr_info_free (struct section_addr_info *addrs);
/* The same, on the cleanup chain.  */
struct cleanup *
cleanup_push_free_section_addrs (struct section_addr_info *addrs);

/* One (address, section name, section index) entry.  */
struct other_sections
{
  CORE_ADDR addr;
  char *name;
  /* The section index in the BFD's numbering, -1 when unmatched.  */
  int sectindex;
};

/* Addresses of sections, passed to the readers.  */
struct section_addr_info
{
  size_t num_sections;
  struct other_sections other[1];
};

/* The segments of an object file and which segment each section is in
   (0: none, k: segment k).  */
struct symfile_segment_data
{
  int num_segments;
  CORE_ADDR *segment_bases;
  CORE_ADDR *segment_sizes;
  int *segment_info;
};

/* Flags passed through symbol loading.  */
enum symfile_add_flag
{
  SYMFILE_ADD_VERBOSE = 0x02,
  SYMFILE_ADD_MAIN = 0x04,
  SYMFILE_ADD_DEFER_BP_RESET = 0x08,
  SYMFILE_ADD_NO_READ = 0x10,
};

/* The operations of one symbol reader.  */
struct sym_fns
{
  void (*sym_new_init) (struct objfile *objfile);
  void (*sym_init) (struct objfile *objfile);
  void (*sym_read) (struct objfile *objfile, int add_flags);
  void (*sym_read_psymbols) (struct objfile *objfile);
  void (*sym_finish) (struct objfile *objfile);
  void (*sym_offsets) (struct objfile *objfile,
		       const struct section_addr_info *addrs);
  struct symfile_segment_data *(*sym_segments) (struct bfd *abfd);
  void (*sym_read_linetable) (struct objfile *objfile);
  kez_byte *(*sym_relocate) (struct objfile *objfile, asection *sectp,
			     kez_byte *buf);
  const struct sym_probe_fns *sym_probe_fns;
  const struct quick_symbol_ops *qf;
};

/* Reader registry: the reader registered last for a flavour is the one
   used.  */
void sym_fns_register (enum bfd_flavour flavour, const struct sym_fns *sf);
const struct sym_fns *sym_fns_find (struct bfd *abfd);
/* Make SF the reader of OBJFILE.  */
void objfile_set_sym_fns (struct objfile *objfile, const struct sym_fns *sf);

/* Whether NAME1 and NAME2 name the same file: case-insensitive, with "/"
   and "\\" equal.  */
int filenames_equal (const char *name1, const char *name2);

/* Loading.  */
int symbol_loading_messages_on (int from_tty, int exec, int full);
struct bfd *symfile_bfd_open_plain (const char *name);
struct bfd *symbol_bfd_open (const char *cname);
struct objfile *symbol_file_add_bfd (struct bfd *abfd, const char *name,
				     int add_flags,
				     struct section_addr_info *addrs,
				     int flags, struct objfile *parent);
struct objfile *symbol_file_add_by_name (const char *name, int add_flags,
					 struct section_addr_info *addrs,
					 int flags);
void symbol_file_add_debug_companion (struct bfd *bfd, const char *name,
				      int add_flags, struct objfile *objfile);
void symbol_file_add_program (const char *name, int from_tty, int flags);
void symfile_read_symbols (struct objfile *objfile, int add_flags);
void symtab_users_reset (int add_flags);
void symbol_file_clear (int from_tty);
void entry_info_init (struct objfile *objfile);
/* Count a symbol reader as running (currently_reading_symbols) until the
   returned cleanup runs.  */
struct cleanup *increment_reading_symtab (void);
kez_byte *symfile_relocate_debug_section (struct objfile *objfile,
					  asection *sectp, kez_byte *buf);
kez_byte *symfile_relocate_default (struct objfile *objfile, asection *sectp,
				    kez_byte *buf);
void reread_changed_symbol_files (void);
/* The "symbol-file" command.  */
void symbol_file_command (const char *args, int from_tty);

/* The "symbol-loading" setting: "off", "brief" or "full".  */
extern const char *print_symbol_loading;

/* Section address lists and section offsets.  */
struct section_addr_info *section_addr_info_alloc (size_t num_sections);
struct section_addr_info *section_addr_info_from_bfd (struct bfd *abfd);
struct section_addr_info *
section_addr_info_from_objfile (const struct objfile *objfile);
void addr_info_make_relative (struct section_addr_info *addrs,
			      struct bfd *abfd);
void
section_offsets_from_relative_addrs (LONGEST *offsets, int num_sections,
				     const struct section_addr_info *addrs);
void symfile_offsets_default (struct objfile *objfile,
			      const struct section_addr_info *addrs);
void objfile_sect_indices_init (struct objfile *objfile);
int objfile_section_index_by_name (struct objfile *objfile, const char *name);
struct symfile_segment_data *symfile_segment_data_get (struct bfd *abfd);
void symfile_segment_data_free (struct symfile_segment_data *data);
struct symfile_segment_data *symfile_segments_default (struct bfd *abfd);
int symfile_map_offsets_to_segments (struct bfd *abfd,
				     const struct symfile_segment_data *data,
				     LONGEST *offsets, int num_segment_bases,
				     const CORE_ADDR *segment_bases);

/* Services of other modules that symbol loading calls.  */
/* The lazy symbol index of OBJFILE: expand everything, and whether it has
   symbols.  */
void objfile_expand_all_symtabs (struct objfile *objfile);
int objfile_index_has_symbols (struct objfile *objfile);
void objfile_forget_cached_source_info (struct objfile *objfile);
void objfile_index_relocate (struct objfile *objfile,
			     const LONGEST *new_offsets, const LONGEST *delta);
void partial_symbols_ensure (struct objfile *objfile, int verbose);
/* The psymbol arrays of OBJFILE are released.  */
void objfile_psymbols_free (struct objfile *objfile);
/* Mini debug information: the BFD embedded in OBJFILE, or null.  */
struct bfd *debug_file_from_mini_section (struct objfile *objfile);
/* The separate debug file of OBJFILE by build ID or debug link, as a new
   string, or null.  */
char *debug_file_find_by_buildid (struct objfile *objfile);
char *debug_file_find_by_debuglink (struct objfile *objfile);
/* Forget the current source position when it lies in OBJFILE (null:
   always).  */
void source_position_forget (struct objfile *objfile);
/* Invalidate variable objects after symbol tables were cleared.  */
void varobjs_invalidate (void);
/* The DWARF reader: whether OBJFILE has DWARF, whether its index section
   can serve (and was read), building its partial symtabs, and releasing
   its caches.  */
int dwarf2_objfile_has_info (struct objfile *objfile);
int dwarf2_index_read (struct objfile *objfile);
void dwarf2_psymtabs_build (struct objfile *objfile);
void dwarf2_caches_release (struct objfile *objfile);
/* Start reading the DWARF sections that building the partial symtabs of
   OBJFILE reads first, beside what the caller does meanwhile, when they
   will be built on more than one thread.  */
void dwarf2_sections_prefetch (struct objfile *objfile);

/* Open the executable again, or detach it for a null FILENAME (exec.cc,
   the executable target, which the loading of symbols calls when the
   executable's own symbol file is read again).  */
void exec_file_attach (const char *filename, int from_tty);

#endif
