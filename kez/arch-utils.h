/* Choosing the current architecture, and the default methods that new
   architectures start with.  */
#ifndef KEZ_ARCH_UTILS_H
#define KEZ_ARCH_UTILS_H

#include "defs.h"
#include "kezarch.h"

/* Selection.  */
void kezarch_info_fill (struct kezarch_info *info);
/* Find the architecture for INFO (completed from the executable, the core
   file and the target description) and make it current; 1 when one was
   found.  */
int kezarch_update_p (struct kezarch_info info);
/* Make the architecture of ABFD current, or raise "Architecture of file
   not recognized.".  */
void set_arch_from_file (struct bfd *abfd);
/* The user's explicit byte order (BFD_ENDIAN_UNKNOWN when automatic) and
   architecture name (null when automatic).  */
enum bfd_endian selected_byte_order (void);
const char *selected_architecture_name (void);

/* Orderings of addresses for inner_than.  */
int core_addr_lessthan (CORE_ADDR lhs, CORE_ADDR rhs);
int core_addr_greaterthan (CORE_ADDR lhs, CORE_ADDR rhs);

/* Displaced stepping helpers for architectures.  */
struct displaced_step_closure *
simple_displaced_step_copy_insn (struct kezarch *arch, CORE_ADDR from,
				 CORE_ADDR to, struct regcache *regs);
void simple_displaced_step_free_closure (struct kezarch *arch,
					 struct displaced_step_closure *c);
CORE_ADDR displaced_step_at_entry_point (struct kezarch *arch);

/* The defaults that kezarch_new installs.  */
void legacy_virtual_frame_pointer (struct kezarch *arch, CORE_ADDR pc,
				   int *frame_regnum, LONGEST *frame_offset);
int no_op_reg_to_regnum (struct kezarch *arch, int reg);
int legacy_register_sim_regno (struct kezarch *arch, int regnum);
int cannot_register_not (struct kezarch *arch, int regnum);
int generic_convert_register_p (struct kezarch *arch, int regnum,
				struct type *type);
int default_return_in_first_hidden_param_p (struct kezarch *arch,
					    struct type *type);
void default_remote_breakpoint_from_pc (struct kezarch *arch,
					CORE_ADDR *pcptr, int *kindptr);
int default_remote_register_number (struct kezarch *arch, int regno);
int default_stabs_argument_has_addr (struct kezarch *arch,
				     struct type *type);
CORE_ADDR convert_from_func_ptr_addr_identity (struct kezarch *arch,
					       CORE_ADDR addr,
					       struct target_vector *targ);
CORE_ADDR core_addr_identity (struct kezarch *arch, CORE_ADDR addr);
CORE_ADDR generic_skip_trampoline_code (struct stack_frame *frame,
					CORE_ADDR pc);
CORE_ADDR generic_skip_solib_resolver (struct kezarch *arch, CORE_ADDR pc);
int generic_in_solib_return_trampoline (struct kezarch *arch, CORE_ADDR pc,
					const char *name);
int generic_in_function_epilogue_p (struct kezarch *arch, CORE_ADDR pc);
void default_elf_make_msymbol_special (struct bfd_symbol *sym,
				       struct minimal_symbol *msym);
void default_coff_make_msymbol_special (int val,
					struct minimal_symbol *msym);
int default_displaced_step_hw_singlestep (struct kezarch *arch,
					  struct displaced_step_closure *c);
int default_has_shared_address_space (struct kezarch *arch);
int default_fast_tracepoint_valid_at (struct kezarch *arch, CORE_ADDR addr,
				      int *isize, char **msg);
const char *default_auto_charset (struct kezarch *arch);
const char *default_auto_wide_charset (struct kezarch *arch);
void default_gen_return_address (struct kezarch *arch,
				 struct agent_expr *ax,
				 struct axs_value *value, CORE_ADDR scope);
void default_iterate_over_objfiles_in_search_order
  (struct kezarch *arch, iterate_over_objfiles_in_search_order_cb_ftype *cb,
   void *cb_data, struct objfile *current_objfile);
int default_insn_is_call (struct kezarch *arch, CORE_ADDR addr);
int default_insn_is_ret (struct kezarch *arch, CORE_ADDR addr);
int default_insn_is_jump (struct kezarch *arch, CORE_ADDR addr);

/* Defaults that belong to execution control (breakpoints and the
   register printer).  */
int memory_breakpoint_insert_default (struct kezarch *arch,
				      struct bp_target_info *bp_tgt);
int memory_breakpoint_remove_default (struct kezarch *arch,
				      struct bp_target_info *bp_tgt);
/* Whether the breakpoint instruction of BP_TGT's placement is in memory
   now.  */
int memory_breakpoint_present (struct kezarch *arch,
			       struct bp_target_info *bp_tgt);
void registers_info_print_default (struct kezarch *arch,
				   struct ui_file *file,
				   struct stack_frame *frame, int regnum,
				   int all);

/* What the selection needs of target descriptions.  */
const struct target_desc *inferior_tdesc (void);
const struct bfd_arch_info *tdesc_arch_of (const struct target_desc *tdesc);
enum kez_osabi tdesc_osabi_of (const struct target_desc *tdesc);
int tdesc_accepts_arch (const struct target_desc *tdesc,
			const struct bfd_arch_info *arch);

/* The program's entry point, when known.  */
int objfile_entry_point_query (CORE_ADDR *entry_p);

/* Trace switch of displaced stepping ("set debug displaced").  */
extern unsigned int debug_displaced;

#endif
