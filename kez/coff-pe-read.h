/* Minimal symbols from the export directory of PE files.  */
#ifndef KEZ_COFF_PE_READ_H
#define KEZ_COFF_PE_READ_H

#include "defs.h"

struct pe_section_range;

/* Record the exports of OBJFILE's PE file as minimal symbols.  */
void read_pe_exports (struct objfile *objfile);
/* The RVA of ABFD's ".text" section (0x1000 when unknown).  */
CORE_ADDR pe_text_rva (struct bfd *abfd);
/* One export, and one export forwarded to another DLL; whether a symbol
   was added.  */
int add_pe_export (const char *name, unsigned long func_rva, int ordinal,
		   const struct pe_section_range *section,
		   const char *dll_name, struct objfile *objfile);
int add_pe_forward (const char *name, const char *forward_dll_name,
		    const char *forward_func_name, int ordinal,
		    const char *dll_name, struct objfile *objfile);

#endif
