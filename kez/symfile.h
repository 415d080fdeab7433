/* Loading symbol files.  */
#ifndef KEZ_SYMFILE_H
#define KEZ_SYMFILE_H

#include "defs.h"

struct section_addr_info;
struct bound_minimal_symbol;
struct obj_section;
struct probe_ops;
struct symbol_search_segments;

/* The lazy symbol index of an object file: a cheap summary that expands
   only the compilation units a question needs.  */
typedef int symtab_filename_callback_ftype (struct symtab *symtab,
					    void *data);
typedef int quick_map_symbol_callback_ftype (const struct block *block,
					     struct symbol *symbol,
					     void *data);
typedef int quick_file_matcher_ftype (const char *filename, void *data,
				      int basenames);
typedef int quick_symbol_matcher_ftype (const char *name, void *data);
typedef void quick_filename_callback_ftype (const char *filename,
					    const char *fullname,
					    void *data);
typedef int quick_symbol_compare_ftype (const char *string1,
					const char *string2);

struct quick_symbol_ops
{
  int (*has_symbols) (struct objfile *objfile);
  struct symtab *(*find_last_source_symtab) (struct objfile *objfile);
  void (*forget_cached_source_info) (struct objfile *objfile);
  int (*map_symtabs_matching_filename)
    (struct objfile *objfile, const char *name, const char *real_path,
     symtab_filename_callback_ftype *callback, void *data);
  /* The symtab of a unit defining NAME in block BLOCK_INDEX (0 global, 1
     static), expanded; null when none.  */
  struct symtab *(*lookup_symbol) (struct objfile *objfile, int block_index,
				   const char *name, int domain);
  void (*print_stats) (struct objfile *objfile);
  void (*dump) (struct objfile *objfile);
  void (*relocate) (struct objfile *objfile,
		    const LONGEST *new_offsets, const LONGEST *delta);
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
  void (*expand_symtabs_matching) (struct objfile *objfile,
				   quick_file_matcher_ftype *file_matcher,
				   quick_symbol_matcher_ftype *symbol_matcher,
				   int kind, void *data);
  struct symtab *(*find_pc_sect_symtab) (struct objfile *objfile,
					 struct bound_minimal_symbol msymbol,
					 CORE_ADDR pc,
					 struct obj_section *section,
					 int warn_if_readin);
  void (*map_symbol_filenames) (struct objfile *objfile,
				quick_filename_callback_ftype *fun,
				void *data, int need_fullname);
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
  struct symbol_search_segments *(*sym_segments) (struct bfd *abfd);
  void (*sym_read_linetable) (struct objfile *objfile);
  kez_byte *(*sym_relocate) (struct objfile *objfile, void *sectp,
			     kez_byte *buf);
  const struct probe_ops *sym_probe_ops;
  const struct quick_symbol_ops *qf;
};

/* Load FILENAME as the main symbol file, as "symbol-file" does.  */
void main_symbol_file_load (const char *filename, int from_tty);

/* Free a section-address list and its names.  */
void section_addr_info_free (struct section_addr_info *addrs);

#endif
