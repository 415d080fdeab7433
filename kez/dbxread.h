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

/* Stab entries read one at a time, for readers that find them elsewhere
   (ECOFF symbolic information encapsulates them).  BLOCKS_ABSOLUTE: block
   addresses are addresses, not offsets from their function.  */
struct stabs_unit_reader;
struct stabs_unit_reader *stabs_unit_reader_new (struct objfile *objfile,
						 bool blocks_absolute);
void stabs_unit_reader_free (struct stabs_unit_reader *u);
/* Process one stab; the function symbol an N_FUN defines is returned.  */
struct symbol *stabs_process_one_symbol (struct stabs_unit_reader *u,
					 int type, int desc, CORE_ADDR value,
					 const char *name);
bool stabs_unit_is_open (const struct stabs_unit_reader *u);
/* End the open function and unit at END; the unit's symbol table, or
   null when none was open.  */
struct symtab *stabs_unit_reader_finish (struct stabs_unit_reader *u,
					 CORE_ADDR end);

#endif
