/* The methods that a new architecture starts with before its support
   installs its own, and the pairs of floating-point formats that
   architectures install.  */
#ifndef KEZ_KEZARCH_DEFAULTS_H
#define KEZ_KEZARCH_DEFAULTS_H

#include "defs.h"
#include "kezarch.h"

/* The defaults that kezarch_new installs.  */
void legacy_virtual_frame_pointer (struct kezarch *kezarch, CORE_ADDR pc,
				   int *frame_regnum, LONGEST *frame_offset);
int no_op_reg_to_regnum (struct kezarch *arch, int reg);
/* Maps REGNUM to itself when the register has a name, and to -2 when it has none. REGNUM must be a
   raw register, from 0 to num_regs - 1, or an assertion fails. */
int legacy_register_sim_regno (struct kezarch *kezarch, int regnum);
int cannot_register_not (struct kezarch *arch, int regnum);
int generic_convert_register_p (struct kezarch *arch, int regnum,
				struct type *type);
/* Relies on the architecture's breakpoint_from_pc method, so that must be installed before this is
   called. */
void default_remote_breakpoint_from_pc (struct kezarch *kezarch,
					CORE_ADDR *pcptr, int *kindptr);
int default_remote_register_number (struct kezarch *arch, int regno);
int default_stabs_argument_has_addr (struct kezarch *arch, struct type *type);
CORE_ADDR convert_from_func_ptr_addr_identity (struct kezarch *arch,
					       CORE_ADDR addr,
					       struct target_vector *targ);
CORE_ADDR core_addr_identity (struct kezarch *arch, CORE_ADDR addr);
/* Returns 0 whatever the frame and PC, as does the solib resolver default below: no address to
   continue at. */
CORE_ADDR generic_skip_trampoline_code (struct stack_frame *frame,
					CORE_ADDR pc);
CORE_ADDR generic_skip_solib_resolver (struct kezarch *arch, CORE_ADDR pc);
int generic_in_solib_return_trampoline (struct kezarch *arch, CORE_ADDR pc,
					const char *name);
int generic_in_function_epilogue_p (struct kezarch *arch, CORE_ADDR pc);
void default_elf_make_msymbol_special (struct bfd_symbol *sym,
				       struct minimal_symbol *msym);
void default_coff_make_msymbol_special (int val, struct minimal_symbol *msym);
/* The answer follows the software_single_step method at the time of the call, so installing that
   method later changes it. */
int default_displaced_step_hw_singlestep (struct kezarch *kezarch,
					  struct displaced_step_closure *c);
int default_has_shared_address_space (struct kezarch *arch);
/* Accepts every address with 1. ISIZE is left unwritten, so a caller must not read it after this
   default has answered. */
int default_fast_tracepoint_valid_at (struct kezarch *arch, CORE_ADDR addr,
				      int *isize, char **msg);
/* The result follows the host's locale, while the wide default below is a fixed name. */
const char *default_auto_charset (struct kezarch *arch);
const char *default_auto_wide_charset (struct kezarch *arch);
/* Does not return normally: it raises an error, leaving AX and VALUE untouched. */
void default_gen_return_address (struct kezarch *arch, struct agent_expr *ax,
				 struct axs_value *value, CORE_ADDR scope);
int default_insn_is_call (struct kezarch *arch, CORE_ADDR addr);
int default_insn_is_ret (struct kezarch *arch, CORE_ADDR addr);
int default_insn_is_jump (struct kezarch *arch, CORE_ADDR addr);

/* Format pairs, indexed by byte order (big-endian first).  */
extern const struct floatformat *floatformats_ieee_half[2];
/* An element is picked by byte order: index 0 for big-endian, 1 for little-endian, the same values
   BFD gives its two known orders. */
extern const struct floatformat *floatformats_ieee_single[2];
extern const struct floatformat *floatformats_ieee_double[2];
extern const struct floatformat
  *floatformats_ieee_double_littlebyte_bigword[2];
extern const struct floatformat *floatformats_i387_ext[2];
extern const struct floatformat *floatformats_ieee_quad[2];
extern const struct floatformat *floatformats_ibm_long_double[2];

#endif
