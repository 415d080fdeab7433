/* Stand-ins for what the location code uses of facilities not in this
   build: describing locations in words and compiling them to agent
   bytecode.  */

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
