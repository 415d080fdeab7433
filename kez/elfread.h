/* The symbol reader of ELF object files and the resolution of indirect
   functions.  */
#ifndef KEZ_ELFREAD_H
#define KEZ_ELFREAD_H

#include "defs.h"
#include "kez_bfd.h"
#include "minsyms.h"

struct objfile;
struct symfile_segment_data;
struct breakpoint;
struct kezarch;

void elf_reader_read (struct objfile *objfile, int add_flags);
void elf_minsyms_read (struct objfile *objfile, int add_flags,
		       asection *stabsect, asection *mdebugsect);
/* Record the minimal symbols of a symbol table: TYPE 0 regular, 1
   dynamic, 2 synthetic.  */
void elf_symbols_classify (struct objfile *objfile, int type,
			   long number_of_symbols, asymbol **symbol_table,
			   int copy_names);
struct minimal_symbol *elf_record_minimal_symbol (const char *name,
						  int name_len, int copy_name,
						  CORE_ADDR address,
						  enum minsym_type ms_type,
						  asection *bfd_section,
						  struct objfile *objfile);
struct symfile_segment_data *elf_reader_segments (struct bfd *abfd);

/* Indirect functions.  */
int elf_zorv_ifunc_record_cache (const char *name, CORE_ADDR addr);
int elf_zorv_ifunc_resolve_name (const char *name, CORE_ADDR *addr_p);
CORE_ADDR elf_zorv_ifunc_resolve_addr (struct kezarch *arch, CORE_ADDR pc);
void elf_zorv_ifunc_resolver_stop (struct breakpoint *b);
void elf_zorv_ifunc_resolver_return_stop (struct breakpoint *b);

#endif
