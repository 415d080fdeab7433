/* The call sites a symbol table records of its functions' calls: where
   each call returns to, how its target is known and the values of its
   parameters at the call.  */
#ifndef KEZ_CALL_SITE_H
#define KEZ_CALL_SITE_H

#include "defs.h"

struct locexpr_baton;
struct dwarf2_per_cu_data;

/* The kinds of call-site parameter locations.  */
enum call_site_parameter_kind
{
  /* A DWARF register number.  */
  CALL_SITE_PARAMETER_DWARF_REG = 0,
  /* An offset from the stack pointer at the call.  */
  CALL_SITE_PARAMETER_FB_OFFSET = 1,
  /* The unit-relative offset of the callee's formal parameter DIE.  */
  CALL_SITE_PARAMETER_PARAM_OFFSET = 2,
};

struct call_site_parameter
{
  enum call_site_parameter_kind kind;
  union
  {
    int dwarf_reg;
    CORE_ADDR fb_offset;
    ULONGEST param_offset;
  } u;
  const kez_byte *value;
  size_t value_size;
  const kez_byte *data_value;
  size_t data_value_size;
};

/* How the target of a call site is known.  */
enum call_site_target_kind
{
  CALL_SITE_TARGET_PHYSADDR,
  CALL_SITE_TARGET_PHYSNAME,
  CALL_SITE_TARGET_DWARF_BLOCK,
};

/* One DW_TAG_GNU_call_site: a call at PC (the return address) with the
   values of its parameters at the call.  The record is followed by room
   for its parameters.  */
struct call_site
{
  /* The key of the symtab's call-site table: it comes first.  */
  CORE_ADDR pc;
  struct call_site *tail_call_next;
  enum call_site_target_kind target_kind;
  union
  {
    CORE_ADDR physaddr;
    const char *physname;
    /* Null when the target is not known.  */
    struct locexpr_baton *dwarf_block;
  } target;
  int parameter_count;
  struct dwarf2_per_cu_data *per_cu;
  struct call_site_parameter parameter[1];
};

struct kezarch;
struct stack_frame;

/* The return address of a call-site record (its first member).  */
static inline CORE_ADDR
call_site_return_pc (const struct call_site *site)
{
  return *(const CORE_ADDR *) site;
}

/* The address of the function CALL_SITE calls; CALLER_FRAME (or null)
   is needed for targets given by a DWARF block.  */
CORE_ADDR call_site_target_address (struct kezarch *call_site_arch,
				    struct call_site *call_site,
				    struct stack_frame *caller_frame);

#endif
