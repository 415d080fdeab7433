/* Disassembly.  */
#ifndef KEZ_DISASSEMBLY_H
#define KEZ_DISASSEMBLY_H

#include "defs.h"

struct disassemble_info;
struct symtab;
struct symtab_and_line;

/* Flags of disassembly_print.  */
enum
{
  DISASSEMBLY_SOURCE = 1,
  DISASSEMBLY_RAW_INSN = 2,
  DISASSEMBLY_OMIT_FNAME = 4,
  DISASSEMBLY_FILENAME = 8,
  DISASSEMBLY_OMIT_PC = 16,
};

/* The same flags under the names the listing code uses.  */
enum
{
  listing_source = DISASSEMBLY_SOURCE,
  listing_raw_bytes = DISASSEMBLY_RAW_INSN,
  listing_omit_function = DISASSEMBLY_OMIT_FNAME,
  listing_file_names = DISASSEMBLY_FILENAME,
  listing_omit_pc = DISASSEMBLY_OMIT_PC,
};

/* Write the instructions from LOW to HIGH (at most HOW_MANY, -1 for all)
   as the list "asm_insns".  */
void disassembly_print (struct kezarch *arch, struct ui_out *uiout,
			const char *file_string, int flags, int how_many,
			CORE_ADDR low, CORE_ADDR high);
/* Print the instruction at ADDR; returns its length.  */
int insn_print_one (struct kezarch *arch, CORE_ADDR addr,
		    struct ui_file *stream, int *branch_delay_insns);
/* The length of the instruction at ADDR.  */
int insn_length (struct kezarch *arch, CORE_ADDR addr);
/* The length of the instruction held in the MAX_LEN bytes INSN.  */
int insn_length_from_buffer (struct kezarch *arch, const kez_byte *insn,
			     int max_len, CORE_ADDR addr);

/* Fill INFO for disassembling ARCH's code into STREAM: text through the
   paged printer, addresses through print_code_address, code read through
   target_code_read, unreadable code raised as a memory error.  */
void disassemble_info_for (struct disassemble_info *info, struct kezarch *arch,
			   struct ui_file *stream);

/* Run ARCH's print-instruction method at ADDR with INFO (filled by
   disassemble_info_for, possibly with another read-memory callback).
   Anything the callbacks raised while the library ran is raised again
   once it has returned.  */
int disassemble_one (struct kezarch *arch, CORE_ADDR addr,
		     struct disassemble_info *info);

/* What the source-centric listing takes from the symbol tables.  */
struct disassembly_line_source
{
  struct symtab_and_line (*find_pc_line) (CORE_ADDR pc, int notcurrent);
  void (*source_lines_print) (struct symtab *symtab, int line, int stopline,
			      int flags);
};

/* The body of disassembly_print over INFO (writing into INSN_STREAM),
   with the line table of SYMTAB (null: a plain listing) and LINES.  */
void disassembly_print_with (struct kezarch *arch, struct ui_out *uiout,
			     struct disassemble_info *info,
			     struct ui_file *insn_stream,
			     struct symtab *symtab,
			     const struct disassembly_line_source *lines,
			     int flags, int how_many, CORE_ADDR low,
			     CORE_ADDR high);

#endif
