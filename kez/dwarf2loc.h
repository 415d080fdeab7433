/* DWARF location expressions and location lists as values, entry values
   of parameters and the chains of tail calls between functions.  */
#ifndef KEZ_DWARF2LOC_H
#define KEZ_DWARF2LOC_H

#include "defs.h"

struct dynamic_prop;
struct call_site;
struct kezarch;

/* Non-zero and the value of range bound PROP in *VALUE: a constant gives
   its value, a location expression or list is evaluated in the selected
   frame; an undefined bound gives 0.  */
int dwarf_bound_evaluate (const struct dynamic_prop *prop, CORE_ADDR *value);

/* The return address of a call-site record (its first member).  */
static inline CORE_ADDR
call_site_return_pc (const struct call_site *site)
{
  return *(const CORE_ADDR *) site;
}

/* The tail calls that must have happened between a caller and a callee:
   the first CALLERS entries are known to follow the caller, the last
   CALLEES entries to precede the callee; both are LENGTH when the chain
   is fully determined.  */
struct tail_call_chain
{
  unsigned int callers;
  unsigned int callees;
  unsigned int length;
  struct call_site *call_site[1];
};

/* The chain of tail calls from the call at CALLER_PC to the function
   containing CALLEE_PC (heap, the caller frees it), or null when it
   cannot be determined.  */
struct tail_call_chain *find_tail_call_chain (struct kezarch *arch,
					      CORE_ADDR caller_pc,
					      CORE_ADDR callee_pc);

/* "set debug entry-values".  */
extern unsigned int entry_value_debug_level;

#endif
