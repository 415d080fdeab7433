/* The symbol reader of ECOFF object files (MIPS and Alpha COFF), with the
   dynamic symbols that Alpha shared objects keep in ordinary sections.  */
#ifndef KEZ_ECOFFREAD_H
#define KEZ_ECOFFREAD_H

#include "defs.h"
#include "minsyms.h"

#include <functional>

/* The contents of the four sections of Alpha dynamic symbols.  */
struct ecoff_dynamic_sections
{
  const kez_byte *dynsym;
  size_t dynsym_size;
  const kez_byte *dynstr;
  size_t dynstr_size;
  const kez_byte *dynamic;
  size_t dynamic_size;
  const kez_byte *got;
  size_t got_size;
};

/* Call RECORD for each minimal symbol the dynamic symbol table of SECS
   gives, in the byte order BIG_ENDIAN; STRIPPED when the file has no
   ordinary symbols.  Problems with the sections end the scan without a
   message.  */
void ecoff_alpha_dynamic_symbols (
  const struct ecoff_dynamic_sections *secs, int big_endian, int stripped,
  const std::function<void (const char *name, CORE_ADDR value,
			    enum minsym_type kind)> &record);

#endif
