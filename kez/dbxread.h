/* The stabs reader.  */
#ifndef KEZ_DBXREAD_H
#define KEZ_DBXREAD_H

#include "defs.h"
#include "kez_bfd.h"

#include <vector>

/* Read the stabs of OBJFILE's section STABSECT (with ".stabstr").  */
void elfstab_read (struct objfile *objfile, asection *stabsect);
/* Read the stabs of a COFF object file OBJFILE whose text lies at
   TEXTADDR for TEXTSIZE bytes: the entries of the stab sections of
   STABSECTS, in order, with the STABSTRSIZE bytes of strings at file
   position STABSTROFFSET (its ".stabstr" section).  */
void stabs_build_from_coff (struct objfile *objfile, CORE_ADDR textaddr,
			    unsigned int textsize,
			    const std::vector<asection *> &stabsects,
			    file_ptr stabstroffset, unsigned int stabstrsize);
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
struct symbol *stabs_process_one_symbol (struct stabs_unit_reader *u, int type,
					 int desc, CORE_ADDR value,
					 const char *name);
bool stabs_unit_is_open (const struct stabs_unit_reader *u);
/* End the open function and unit at END; the unit's symbol table, or
   null when none was open.  */
struct symtab *stabs_unit_reader_finish (struct stabs_unit_reader *u,
					 CORE_ADDR end);

/* A number of a stabs type string at *PP: decimal, or octal with a
   leading 0, read in 32 bits; END, when not 0, must follow it (or the end
   of the string) and is skipped.  *BITS is 0 when the value fits, -1 on
   malformed input, else the bit count of an octal value too large;
   TWOS_WIDTH, when positive, is the width of an octal two's-complement
   value.  */
long stabs_read_number (const char **pp, int end, int *bits, int twos_width);

#endif
