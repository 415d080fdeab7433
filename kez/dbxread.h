/* The stabs reader.  */
#ifndef KEZ_DBXREAD_H
#define KEZ_DBXREAD_H

#include "defs.h"
#include "kez_bfd.h"

/* Read the stabs of OBJFILE's section STABSECT (with ".stabstr").  */
void elfstab_read (struct objfile *objfile, asection *stabsect);
/* The string at STRX of the unit whose strings start at BASE in the
   STRTAB_SIZE bytes of STRTAB; null when it is not inside the table.  */
const char *stabs_next_symbol_text (const char *strtab, size_t strtab_size,
				    size_t base, unsigned long strx);

#endif
