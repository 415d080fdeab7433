/* Stand-ins for what the location code uses of facilities not in this
   build: describing locations in words and compiling them to agent
   bytecode, and the tail-call chains that call-site information gives.  */

#include "defs.h"
#include "utils.h"
#include "fallbacks/fallback.h"

#include "dwarf2loc.h"

static const char describe_facility[] = "Describing DWARF locations";

KEZ_FALLBACK void
dwarf2_describe_location (struct symbol *, CORE_ADDR, struct ui_file *)
{
  kez_fallback_unavailable (describe_facility);
}

KEZ_FALLBACK void
dwarf2_tracepoint_var_ref (struct symbol *, struct kezarch *,
			   struct agent_expr *, struct axs_value *)
{
  kez_fallback_unavailable (describe_facility);
}

/* Without call-site information no chain of tail calls is known.  */
KEZ_FALLBACK struct tail_call_chain *
find_tail_call_chain (struct kezarch *, CORE_ADDR, CORE_ADDR)
{
  return nullptr;
}
