/* Disassembly.  */
#ifndef KEZ_DISASSEMBLY_H
#define KEZ_DISASSEMBLY_H

#include "defs.h"

/* Flags of disassembly_print.  */
enum
{
  DISASSEMBLY_SOURCE = 1,
  DISASSEMBLY_RAW_INSN = 2,
  DISASSEMBLY_OMIT_FNAME = 4,
  DISASSEMBLY_FILENAME = 8,
  DISASSEMBLY_OMIT_PC = 16,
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

#endif
