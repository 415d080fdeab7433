/* The methods that a new architecture starts with, and the pairs of
   floating-point formats that architectures install.  */

#include "defs.h"
#include "kezarch-defaults.h"
#include "kezarch.h"
#include "utils.h"

#include <floatformat.h>

// These are plain fallbacks, handed out as function pointers, for architecture methods: they
// return a fixed answer, hand an argument back unchanged, forward to another method or raise an
// error. They keep no state, and the few that need facts about the architecture ask for them
// through the kezarch_ accessors, so they see whatever its support has installed by then. The
// format pairs at the end are constant tables of pointers that an architecture can point its
// floating-point settings at.
void
legacy_virtual_frame_pointer (struct kezarch *kezarch, CORE_ADDR,
			      int *frame_regnum, LONGEST *frame_offset)
{
  // A register number counts when it lies from 0 to num_regs - 1. With 16 registers, a frame
  // pointer number of -1 or 16 is passed over and the stack pointer gets the same test; if that
  // fails too, the outputs stay unset and the error is raised.
  if (kezarch_deprecated_fp_regnum (kezarch) >= 0
      && kezarch_deprecated_fp_regnum (kezarch) < kezarch_num_regs (kezarch))
    *frame_regnum = kezarch_deprecated_fp_regnum (kezarch);
  else if (kezarch_sp_regnum (kezarch) >= 0
	   && kezarch_sp_regnum (kezarch) < kezarch_num_regs (kezarch))
    *frame_regnum = kezarch_sp_regnum (kezarch);
  else
    raise_internal_error (__FILE__, __LINE__,
			  "No virtual frame pointer available");
  *frame_offset = 0;
}

int
no_op_reg_to_regnum (struct kezarch *, int reg)
{
  return reg;
}

int
legacy_register_sim_regno (struct kezarch *kezarch, int regnum)
{
  // The name is asked for only after this range check, so the register_name method never sees a
  // number outside the raw registers from here.
  kez_assert (regnum >= 0 && regnum < kezarch_num_regs (kezarch));
  const char *name = kezarch_register_name (kezarch, regnum);
  if (name != nullptr && name[0] != '\0')
    return regnum;
  // A register whose name is null or empty gets -2, which no valid register number can equal.
  return -2;
}

int
cannot_register_not (struct kezarch *, int)
{
  return 0;
}

int
generic_convert_register_p (struct kezarch *, int, struct type *)
{
  return 0;
}

void
default_remote_breakpoint_from_pc (struct kezarch *kezarch, CORE_ADDR *pcptr,
				   int *kindptr)
{
  // The forwarded method may move *PCPTR; what it stores through its last argument becomes the
  // kind, and its result is dropped.
  kezarch_breakpoint_from_pc (kezarch, pcptr, kindptr);
}

int
default_remote_register_number (struct kezarch *, int regno)
{
  return regno;
}

int
default_stabs_argument_has_addr (struct kezarch *, struct type *)
{
  return 0;
}

CORE_ADDR
convert_from_func_ptr_addr_identity (struct kezarch *, CORE_ADDR addr,
				     struct target_vector *)
{
  return addr;
}

CORE_ADDR
core_addr_identity (struct kezarch *, CORE_ADDR addr)
{
  return addr;
}

CORE_ADDR
generic_skip_trampoline_code (struct stack_frame *, CORE_ADDR)
{
  return 0;
}

CORE_ADDR
generic_skip_solib_resolver (struct kezarch *, CORE_ADDR)
{
  return 0;
}

int
generic_in_solib_return_trampoline (struct kezarch *, CORE_ADDR, const char *)
{
  return 0;
}

int
generic_in_function_epilogue_p (struct kezarch *, CORE_ADDR)
{
  return 0;
}

void
default_elf_make_msymbol_special (struct bfd_symbol *, struct minimal_symbol *)
{
}

void
default_coff_make_msymbol_special (int, struct minimal_symbol *)
{
}

int
default_displaced_step_hw_singlestep (struct kezarch *kezarch,
				      struct displaced_step_closure *)
{
  // Gives 1 while no software_single_step method is installed, and 0 once there is one.
  return !kezarch_software_single_step_p (kezarch);
}

int
default_has_shared_address_space (struct kezarch *)
{
  return 0;
}

int
default_fast_tracepoint_valid_at (struct kezarch *, CORE_ADDR, int *,
				  char **msg)
{
  // MSG may be null; otherwise it is cleared, so a caller never reads a stale message after
  // success.
  if (msg != nullptr)
    *msg = nullptr;
  return 1;
}

const char *
default_auto_charset (struct kezarch *)
{
  /* The program's strings are taken to be in the set the host shows.  */
  return host_locale_charset ();
}

const char *
default_auto_wide_charset (struct kezarch *)
{
  return "ISO-8859-1";
}

void
default_gen_return_address (struct kezarch *, struct agent_expr *,
			    struct axs_value *, CORE_ADDR)
{
  raise_error ("This architecture has no method to collect a return "
	       "address.");
}

int
default_insn_is_call (struct kezarch *, CORE_ADDR)
{
  return 0;
}

int
default_insn_is_ret (struct kezarch *, CORE_ADDR)
{
  return 0;
}

int
default_insn_is_jump (struct kezarch *, CORE_ADDR)
{
  return 0;
}

/* Format pairs, indexed by byte order (big-endian first).  */
const struct floatformat *floatformats_ieee_half[2] = {
  &floatformat_ieee_half_big,
  &floatformat_ieee_half_little,
};
const struct floatformat *floatformats_ieee_single[2] = {
  &floatformat_ieee_single_big,
  &floatformat_ieee_single_little,
};
const struct floatformat *floatformats_ieee_double[2] = {
  &floatformat_ieee_double_big,
  &floatformat_ieee_double_little,
};
const struct floatformat *floatformats_ieee_double_littlebyte_bigword[2] = {
  &floatformat_ieee_double_big,
  &floatformat_ieee_double_littlebyte_bigword,
};
// Both byte orders share one format here, so indexing by either order gives the same layout.
const struct floatformat *floatformats_i387_ext[2] = {
  &floatformat_i387_ext,
  &floatformat_i387_ext,
};
const struct floatformat *floatformats_ieee_quad[2] = {
  &floatformat_ieee_quad_big,
  &floatformat_ieee_quad_little,
};
const struct floatformat *floatformats_ibm_long_double[2] = {
  &floatformat_ibm_long_double_big,
  &floatformat_ibm_long_double_little,
};
