/* Code addresses as the listings and the print commands show them: the
   symbolic form "<symbol+offset>" found in the symbol tables, under "set
   print max-symbolic-offset" and "set print symbol-filename", and the
   marker of the selected frame's pc.  */
#ifndef KEZ_SYMBOLIC_ADDRESS_H
#define KEZ_SYMBOLIC_ADDRESS_H

#include "defs.h"

struct kezarch;
struct ui_file;

/* "set print max-symbolic-offset" and "set print symbol-filename".  */
extern unsigned int max_symbolic_offset;
extern int print_symbol_filename;

/* Print ADDR in hex followed by "<symbol+offset>" when there is one.  */
void print_code_address (struct kezarch *arch, CORE_ADDR addr,
			 struct ui_file *stream);
/* The marker of the line at ADDR in a listing of code: "=> " at the
   selected frame's pc, blanks elsewhere.  */
const char *pc_prefix (CORE_ADDR addr);
/* The parts of "<symbol+offset>" for ADDR: 0 with the symbol's NAME (new)
   and OFFSET, its source FILENAME (new) and LINE under "set print
   symbol-filename", and UNMAPPED for an address of an unmapped overlay; 1
   when no symbol names ADDR (none, or one farther than the largest
   offset shown).  */
int address_symbolic_parts (struct kezarch *arch, CORE_ADDR addr,
			    int do_demangle, char **name, int *offset,
			    char **filename, int *line, int *unmapped);
/* Print "<symbol+offset>" after LEADIN; 1 when something was printed.  */
int print_address_symbolic_form (struct kezarch *arch, CORE_ADDR addr,
				 struct ui_file *stream, int do_demangle,
				 const char *leadin);

#endif
