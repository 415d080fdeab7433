/* The table of breakpoints: the list of every breakpoint and the
   questions that only read it.  */

#include "defs.h"
#include "breakpoint-table.h"
#include "progspace.h"

// Holds the head of the linked list of breakpoints and answers read-only queries by walking each
// breakpoint and its chain of locations. Nothing here changes a record, so results reflect the
// flags the breakpoint modules last set. Some queries compare address spaces, others ignore them.
struct breakpoint *breakpoint_list = nullptr;

int
breakpoint_enabled_or_permanent (const struct breakpoint *b)
{
  // Clearing bit 1 folds bp_permanent (3) into bp_enabled (1), while bp_call_disabled (2) becomes
  // 0 like bp_disabled.
  return (b->enable_state & ~2) == 1;
}

struct address_space *
location_aspace (const struct bp_location *bl)
{
  // A null result acts as a wildcard once passed to aspace_match.
  return bl->pspace != nullptr ? bl->pspace->aspace : nullptr;
}

int
aspace_match (struct address_space *a, struct address_space *b)
{
  return a == nullptr || b == nullptr || a == b;
}

int
breakpoint_here_p (struct address_space *aspace, CORE_ADDR pc)
{
  int found = 0;
  // The walk has no early exit, so it continues after a match.
  for_each_location ([&] (struct bp_location *bl) {
    if (bl->owner != nullptr && breakpoint_enabled_or_permanent (bl->owner)
	&& bl->enabled && bl->loc_type != bp_loc_other && bl->address == pc
	&& aspace_match (location_aspace (bl), aspace))
      found = 1;
  });
  return found;
}

int
breakpoint_location_enabled_at (CORE_ADDR pc)
{
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    for (struct bp_location *loc = b->loc; loc != nullptr; loc = loc->next)
      if (loc->enabled && loc->address == pc
	  && (loc->loc_type == bp_loc_software_breakpoint
	      || loc->loc_type == bp_loc_hardware_breakpoint))
	return 1;
  return 0;
}

int
hardware_watchpoint_inserted_in_range (struct address_space *, CORE_ADDR addr,
				       ULONGEST len)
{
  // Both ranges are half-open: 4 bytes watched at 0x100 overlap an access at 0x102, but not one at
  // 0x104.
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    for (struct bp_location *loc = b->loc; loc != nullptr; loc = loc->next)
      if (loc->loc_type == bp_loc_hardware_watchpoint && loc->inserted
	  && loc->address < addr + len
	  && addr < loc->address + (CORE_ADDR) loc->length)
	return 1;
  return 0;
}

void
inserted_software_breakpoints_iterate (
  function_view<void (const struct bp_target_info *placement)> fn)
{
  // FN must not free the location it is given, because loc->next is read after it returns.
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    for (struct bp_location *loc = b->loc; loc != nullptr; loc = loc->next)
      if (loc->loc_type == bp_loc_software_breakpoint && loc->inserted)
	fn (&loc->target_info);
}

int
hardware_watchpoints_exist (void)
{
  // Software watchpoints (bp_watchpoint) do not count, and insertion is not required.
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if ((b->type == bp_hardware_watchpoint || b->type == bp_read_watchpoint
	 || b->type == bp_access_watchpoint)
	&& b->enable_state == bp_enabled)
      return 1;
  return 0;
}
