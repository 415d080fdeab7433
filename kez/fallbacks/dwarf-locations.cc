/* Stand-ins for what the location code uses of facilities not in this
   build: compiling locations to agent bytecode.  */

#include "defs.h"
#include "utils.h"
#include "fallbacks/fallback.h"

#include "dwarf2loc.h"

static const char agent_facility[] = "Compiling DWARF locations to agent "
				     "expressions";

KEZ_FALLBACK void
dwarf2_tracepoint_var_ref (struct symbol *, struct kezarch *,
			   struct agent_expr *, struct axs_value *)
{
  kez_fallback_unavailable (agent_facility);
}
