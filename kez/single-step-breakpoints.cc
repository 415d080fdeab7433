/* Single-step breakpoints and raw breakpoints: breakpoint instructions
   that run control and other subsystems place directly, outside the
   breakpoint list, sharing the placement of a user breakpoint that is
   already at the same address.  Also the hiding of the placed
   instructions, of the list and these, in memory transfers.  */

#include "defs.h"
#include "single-step-breakpoints.h"
#include "breakpoint-table.h"
#include "progspace.h"
#include "kezarch.h"
#include "target.h"
#include "utils.h"

#include <cstring>

namespace
{

/* The two slots of a software single step: the placement of each and the
   architecture it was placed with.  */
struct bp_target_info *single_step_breakpoints[2];
struct kezarch *single_step_kezarch[2];

/* The inserted code location of kind TYPE of the breakpoint list at
   ADDR of ASPACE (the one that holds the instruction, not a duplicate),
   or null.  */
struct bp_location *
inserted_location_of_type_at (struct address_space *aspace, CORE_ADDR addr,
			      enum bp_loc_type type)
{
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
      if (bl->loc_type == type && bl->inserted && !bl->duplicate
	  && bl->address == addr
	  && aspace_match (
	    bl->pspace != nullptr ? bl->pspace->aspace : nullptr, aspace))
	return bl;
  return nullptr;
}

struct bp_location *
inserted_software_location_at (struct address_space *aspace, CORE_ADDR addr)
{
  return inserted_location_of_type_at (aspace, addr,
				       bp_loc_software_breakpoint);
}

/* Whether placement P carries a condition for the target to evaluate
   (the target then stops only when it holds) or commands for its agent
   to run (the target then does not stop).  */
int
placement_has_target_side_work (const struct bp_target_info *p)
{
  return p->condition != nullptr || !p->commands.empty ();
}

void
placement_state_copy (struct bp_target_info *to,
		      const struct bp_target_info *from)
{
  to->placed_address = from->placed_address;
  to->placed_size = from->placed_size;
  to->shadow_len = from->shadow_len;
  memcpy (to->shadow_contents, from->shadow_contents,
	  sizeof to->shadow_contents);
}

} // namespace

struct bp_target_info *
raw_breakpoint_insert (struct kezarch *arch, struct address_space *aspace,
		       CORE_ADDR addr)
{
  struct bp_target_info *placement = new struct bp_target_info ();
  placement->placed_address_space = aspace;
  placement->reqstd_address = addr;
  placement->placed_address = addr;

  /* An unconditional breakpoint instruction is already there.  */
  struct bp_location *bl = inserted_software_location_at (aspace, addr);
  if (bl != nullptr && !placement_has_target_side_work (&bl->target_info))
    {
      placement_state_copy (placement, &bl->target_info);
      return placement;
    }
  if (target_insert_breakpoint (arch, placement) != 0)
    {
      delete placement;
      return nullptr;
    }
  return placement;
}

int
raw_breakpoint_remove (struct kezarch *arch, struct bp_target_info *placement)
{
  int status = 0;
  struct bp_location *bl = inserted_software_location_at (
    placement->placed_address_space, placement->placed_address);
  if (bl == nullptr)
    status = target_remove_breakpoint (arch, placement);
  else if (placement_has_target_side_work (&bl->target_info))
    {
      /* The raw insertion made the target's breakpoint unconditional:
	 place the location again to give it back its condition.  A
	 target that writes the instruction into memory would save the
	 instruction itself as the program's bytes: keep the saved
	 ones.  */
      struct bp_target_info saved = bl->target_info;
      status = target_insert_breakpoint (bl->arch, &bl->target_info);
      placement_state_copy (&bl->target_info, &saved);
    }
  delete placement;
  return status;
}

void
insert_single_step_breakpoint (struct kezarch *arch,
			       struct address_space *aspace, CORE_ADDR addr)
{
  int slot;
  if (single_step_breakpoints[0] == nullptr)
    slot = 0;
  else
    {
      kez_assert_as (single_step_breakpoints[1] == nullptr, __func__,
		     "single_step_breakpoints[1] == NULL");
      slot = 1;
    }
  single_step_kezarch[slot] = arch;
  single_step_breakpoints[slot] = raw_breakpoint_insert (arch, aspace, addr);
  if (single_step_breakpoints[slot] == nullptr)
    {
      single_step_kezarch[slot] = nullptr;
      raise_error ("Could not insert single-step breakpoint at %s",
		   hex_text (addr));
    }
}

int
single_step_breakpoints_present (void)
{
  return single_step_breakpoints[0] != nullptr
	 || single_step_breakpoints[1] != nullptr;
}

void
remove_single_step_breakpoints (void)
{
  kez_assert_as (single_step_breakpoints[0] != nullptr, __func__,
		 "single_step_breakpoints[0] != NULL");
  for (int i = 0; i < 2; i++)
    {
      if (single_step_breakpoints[i] != nullptr)
	raw_breakpoint_remove (single_step_kezarch[i],
			       single_step_breakpoints[i]);
      single_step_breakpoints[i] = nullptr;
      single_step_kezarch[i] = nullptr;
    }
}

int
single_step_breakpoints_remove_from_process (void)
{
  int result = 0;
  for (int i = 0; i < 2; i++)
    if (single_step_breakpoints[i] != nullptr)
      {
	/* A copy: the placement stays for the process that keeps it.  */
	struct bp_target_info copy = *single_step_breakpoints[i];
	result |= target_remove_breakpoint (single_step_kezarch[i], &copy);
      }
  return result;
}

void
single_step_breakpoints_cancel (void)
{
  for (int i = 0; i < 2; i++)
    {
      delete single_step_breakpoints[i];
      single_step_breakpoints[i] = nullptr;
      single_step_kezarch[i] = nullptr;
    }
}

const struct bp_target_info *
single_step_placement_at (struct address_space *aspace, CORE_ADDR addr)
{
  for (int i = 0; i < 2; i++)
    {
      const struct bp_target_info *p = single_step_breakpoints[i];
      if (p != nullptr && p->placed_address == addr
	  && aspace_match (p->placed_address_space, aspace))
	return p;
    }
  return nullptr;
}

int
single_step_breakpoint_at (struct address_space *aspace, CORE_ADDR addr)
{
  return single_step_placement_at (aspace, addr) != nullptr;
}

int
software_breakpoint_inserted_at (struct address_space *aspace, CORE_ADDR addr)
{
  return inserted_software_location_at (aspace, addr) != nullptr
	 || single_step_breakpoint_at (aspace, addr);
}

int
any_breakpoint_inserted_at (struct address_space *aspace, CORE_ADDR addr)
{
  return inserted_software_location_at (aspace, addr) != nullptr
	 || inserted_location_of_type_at (aspace, addr,
					  bp_loc_hardware_breakpoint)
	      != nullptr
	 || single_step_breakpoint_at (aspace, addr);
}

void
single_step_breakpoints_shadow (kez_byte *readbuf, kez_byte *writebuf,
				const kez_byte *writebuf_org,
				CORE_ADDR memaddr, LONGEST len)
{
  struct address_space *aspace = current_program_space != nullptr
				   ? current_program_space->aspace
				   : nullptr;
  for (int i = 0; i < 2; i++)
    {
      struct bp_target_info *p = single_step_breakpoints[i];
      if (p != nullptr && aspace_match (p->placed_address_space, aspace))
	one_breakpoint_xfer_memory (readbuf, writebuf, writebuf_org, memaddr,
				    len, p, single_step_kezarch[i]);
    }
}

/* Reads see the saved bytes instead of the breakpoint instructions; writes
   update the saved bytes and keep the instructions in place.  */
void
one_breakpoint_xfer_memory (kez_byte *readbuf, kez_byte *writebuf,
			    const kez_byte *writebuf_org, CORE_ADDR memaddr,
			    LONGEST len, struct bp_target_info *info,
			    struct kezarch *arch)
{
  if (info->shadow_len == 0)
    return;
  CORE_ADDR bp_addr = info->placed_address;
  int bp_size = info->shadow_len;
  if (bp_addr + bp_size <= memaddr || bp_addr >= memaddr + len)
    return;
  /* The overlap of [bp_addr, bp_addr + bp_size) with the transfer.  */
  int bptoffset = 0;
  if (bp_addr < memaddr)
    {
      bptoffset = memaddr - bp_addr;
      bp_size -= bptoffset;
      bp_addr = memaddr;
    }
  if (bp_addr + bp_size > memaddr + len)
    bp_size = memaddr + len - bp_addr;
  LONGEST offset = bp_addr - memaddr;
  if (readbuf != nullptr)
    memcpy (readbuf + offset, info->shadow_contents + bptoffset, bp_size);
  else
    {
      memcpy (info->shadow_contents + bptoffset, writebuf_org + offset,
	      bp_size);
      int insn_len = 0;
      CORE_ADDR placed = info->placed_address;
      const kez_byte *insn
	= kezarch_breakpoint_from_pc (arch, &placed, &insn_len);
      if (insn != nullptr && insn_len >= bptoffset + bp_size)
	memcpy (writebuf + offset, insn + bptoffset, bp_size);
    }
}

void
breakpoint_shadow_transfer (kez_byte *readbuf, kez_byte *writebuf,
			    const kez_byte *writebuf_org, CORE_ADDR memaddr,
			    LONGEST len)
{
  for_each_location ([&] (struct bp_location *bl) {
    if (bl->inserted && !bl->duplicate
	&& bl->loc_type == bp_loc_software_breakpoint)
      one_breakpoint_xfer_memory (readbuf, writebuf, writebuf_org, memaddr,
				  len, &bl->target_info, bl->arch);
  });
  single_step_breakpoints_shadow (readbuf, writebuf, writebuf_org, memaddr,
				  len);
}
