/* Loading symbol files.  */
#ifndef KEZ_SYMFILE_H
#define KEZ_SYMFILE_H

#include "defs.h"

struct section_addr_info;

/* Load FILENAME as the main symbol file, as "symbol-file" does.  */
void main_symbol_file_load (const char *filename, int from_tty);

/* Free a section-address list and its names.  */
void section_addr_info_free (struct section_addr_info *addrs);

#endif
