/* What the symbol tables ask of the location parser: decoding one
   location into its places, for the source commands.  linespec.cc
   defines it; linespec.h declares the rest.  */
#ifndef KEZ_LINESPEC_ACCESS_H
#define KEZ_LINESPEC_ACCESS_H

#include "defs.h"

struct linespec_canonical;
struct symtab;
struct symtab_and_line;

/* Flags of the decoders.  */
enum
{
  DECODE_LINE_FUNFIRSTLINE = 1,
  DECODE_LINE_LIST_MODE = 2,
};

/* A list of decoded positions (heap array owned by the caller).  */
struct symtabs_and_lines
{
  struct symtab_and_line *sals;
  int nelts;
};

/* Parse one location at *ARGPTR, advancing it; errors are raised.  The
   canonical text goes to CANONICAL when given.  */
void decode_line_with_default (struct symtabs_and_lines *result,
			       const char **argptr, int flags,
			       struct symtab *default_symtab, int default_line,
			       struct linespec_canonical *canonical = nullptr);

#endif
