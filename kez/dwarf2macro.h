/* Reading the preprocessor macros of a DWARF unit (.debug_macinfo and
   .debug_macro) into a macro table.  */
#ifndef KEZ_DWARF2MACRO_H
#define KEZ_DWARF2MACRO_H

#include "defs.h"

#include <functional>
#include <string>
#include <vector>

struct macro_table;

/* What the decoder reads: the unit's macro section, the string sections
   and the alternate file's, and the unit's line-program file names.  */
struct dwarf2_macro_input
{
  const kez_byte *section = nullptr;
  ULONGEST section_size = 0;
  const char *section_name = "";
  /* Whether SECTION lies in the alternate file.  */
  bool section_in_altlink = false;
  const kez_byte *str = nullptr;
  ULONGEST str_size = 0;
  /* The string-offsets table of a split unit: its indirect macros name
     their strings by an index into it (4-byte entries).  Null
     otherwise.  */
  const kez_byte *str_offsets = nullptr;
  ULONGEST str_offsets_size = 0;
  const kez_byte *alt_macro = nullptr;
  ULONGEST alt_macro_size = 0;
  const kez_byte *alt_str = nullptr;
  ULONGEST alt_str_size = 0;
  bool big_endian = false;
  /* The unit header's offset size (used by .debug_macinfo).  */
  int unit_offset_size = 4;
  const char *module_name = "";
  /* Each file of the line program: its name, under its include directory
     when relative.  Entry 0 is file number 1.  */
  std::vector<std::string> file_names;
  /* Where the imports of a split unit's macros lead, when SECTION joins
     several sections whose imports are not relocated: the start of each
     imported part in SECTION, in the order the imports are read.  Empty
     when imports hold real offsets.  */
  std::vector<ULONGEST> import_targets;
  /* The macro table of the symtab being built (made on first use).  */
  std::function<struct macro_table *()> table;
};

/* Read the macros of the unit at OFFSET of the selected section.  */
void decode_unit_macros (const struct dwarf2_macro_input &in, ULONGEST offset,
			 const char *comp_dir, bool use_debug_macro);

#endif
