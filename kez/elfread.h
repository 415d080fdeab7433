/* The symbol reader of ELF object files and the resolution of indirect
   functions.  */
#ifndef KEZ_ELFREAD_H
#define KEZ_ELFREAD_H

#include "defs.h"
#include "kez_bfd.h"
#include "minsyms.h"

#include <functional>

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
struct minimal_symbol *
elf_record_minimal_symbol (const char *name, int name_len, int copy_name,
			   CORE_ADDR address, enum minsym_type ms_type,
			   asection *bfd_section, struct objfile *objfile);
struct symfile_segment_data *elf_reader_segments (struct bfd *abfd);

/* An ELF symbol as BFD lays it out: the generic symbol followed by the
   ELF symbol as read (the section index resolved through the extended
   index table), the target's word and the version index.  */
struct elf_symbol_view
{
  asymbol symbol;
  struct
  {
    bfd_vma st_value;
    bfd_vma st_size;
    unsigned long st_name;
    unsigned char st_info;
    unsigned char st_other;
    unsigned char st_target_internal;
    unsigned int st_shndx;
  } internal_elf_sym;
  void *tc_data;
  unsigned short version;
};

/* Called with each chunk of a symbol table: COUNT records, valid for the
   call only.  */
typedef std::function<void (asymbol **symbols, long count)>
  elf_symbol_chunk_fn;

/* Whether a symbol, all of it but its name, is wanted.  */
typedef std::function<bool (const asymbol *symbol)> elf_symbol_want_fn;

/* Read the regular symbol table of ABFD (the dynamic one when DYNAMIC)
   from the file at most CHUNK entries at a time, and give each chunk to
   FN as the records BFD would make of it: names from the string table,
   sections by ELF index, values relative to their section in an
   executable or shared object, BFD's flags.  When WANT is given, the
   chunks hold only the symbols it wants, and only their names are read.
   The number of symbols without the null entry (0 when there is no such
   table), or -1 when the file cannot be read this way (not a plain ELF
   file, damaged headers): FN is then never called.  */
long elf_symtab_read_chunks (struct bfd *abfd, bool dynamic,
			     const elf_symbol_chunk_fn &fn,
			     size_t chunk = 4096,
			     const elf_symbol_want_fn &want = nullptr);

/* "maintenance set elf-symbol-threads": the threads that classify the
   regular symbol table of a large file, the main thread included (0: one
   per core, eight at most); "maintenance set elf-symbol-chunk": the
   entries of a symbol table read and classified at a time.  */
extern int elf_symbol_threads;
extern unsigned int elf_symbol_chunk;

/* Indirect functions.  */
int elf_zorv_ifunc_record_cache (const char *name, CORE_ADDR addr);
int elf_zorv_ifunc_resolve_name (const char *name, CORE_ADDR *addr_p);
CORE_ADDR elf_zorv_ifunc_resolve_addr (struct kezarch *arch, CORE_ADDR pc);

#endif
