/* Stand-ins for the DWARF location operations until the location module
   is part of the build: a computed-location symbol cannot be read, and a
   function has no DWARF frame base.  */

#include "defs.h"
#include "utils.h"
#include "fallbacks/fallback.h"

#include "dwarf2read.h"
#include "symbol.h"
#include "symtab.h"

static const char locations_facility[] = "DWARF location expressions";

static struct value *
fallback_read_variable (struct symbol *, struct stack_frame *)
{
  kez_fallback_unavailable (locations_facility);
}

static int
fallback_read_needs_frame (struct symbol *)
{
  return 1;
}

static void
fallback_describe_location (struct symbol *, CORE_ADDR, struct ui_file *)
{
  kez_fallback_unavailable (locations_facility);
}

static void
fallback_tracepoint_var_ref (struct symbol *, struct kezarch *,
			     struct agent_expr *, struct axs_value *)
{
  kez_fallback_unavailable (locations_facility);
}

static void
fallback_find_frame_base_location (struct symbol *, CORE_ADDR,
				   const kez_byte **start, size_t *length)
{
  *start = nullptr;
  *length = 0;
}

KEZ_FALLBACK_DATA extern const struct symbol_location_ops locexpr_symbol_ops
  = { fallback_read_variable, nullptr, fallback_read_needs_frame,
      fallback_describe_location, 0, fallback_tracepoint_var_ref };
KEZ_FALLBACK_DATA extern const struct symbol_location_ops loclist_symbol_ops
  = { fallback_read_variable, nullptr, fallback_read_needs_frame,
      fallback_describe_location, 1, fallback_tracepoint_var_ref };
KEZ_FALLBACK_DATA extern const struct symbol_frame_base_ops locexpr_block_ops
  = { fallback_find_frame_base_location };
KEZ_FALLBACK_DATA extern const struct symbol_frame_base_ops loclist_block_ops
  = { fallback_find_frame_base_location };
