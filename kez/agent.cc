/* The in-process agent's symbols.  */
#include "agent.h"
#include "utils.h"
#include "minsyms.h"
#include "objfiles.h"

// Resolves the agent's three symbols in one object file to target addresses and keeps a flag
// telling whether the last lookup found them all.
CORE_ADDR agent_helper_thread_id_address;
CORE_ADDR agent_cmd_buf_address;
CORE_ADDR agent_capability_address;
static int agent_symbols_found;
static int agent_capabilities_known;

int
agent_symbols_lookup (struct objfile *objfile)
{
  static const char *const names[] = {
    "kez_agent_helper_thread_id",
    "kez_agent_cmd_buf",
    "kez_agent_capability",
  };
  // Parallel to names: entry i receives the address of names[i], so both arrays need the same
  // order.
  CORE_ADDR *const addresses[] = {
    &agent_helper_thread_id_address,
    &agent_cmd_buf_address,
    &agent_capability_address,
  };

  // Cleared first, so a lookup that stops early reports no agent even after an earlier success,
  // though addresses already stored stay changed.
  agent_symbols_found = 0;
  for (int i = 0; i < 3; i++)
    {
      struct bound_minimal_symbol sym
	= minsym_lookup_by_name (names[i], nullptr, objfile);
      if (sym.minsym == nullptr)
	return -1;
      if (minsym_section_index (sym.minsym) == -1)
	raise_internal_error (__FILE__, __LINE__,
			      "Section index is uninitialized");
      *addresses[i] = bound_minsym_address (sym);
    }
  agent_symbols_found = 1;
  return 0;
}

int
agent_is_loaded (void)
{
  return agent_symbols_found;
}

void
agent_capabilities_forget (void)
{
  agent_capabilities_known = 0;
}
