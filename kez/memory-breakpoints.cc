/* Software breakpoints written into the program's memory.  */

#include "defs.h"
#include "breakpoint-table.h"
#include "cleanups.h"
#include "arch-utils.h"
#include "kezarch.h"
#include "target.h"
#include "utils.h"

#include <cstring>

int
memory_breakpoint_insert_default (struct kezarch *arch,
				  struct bp_target_info *bp_tgt)
{
  CORE_ADDR addr = bp_tgt->placed_address;
  int len = 0;
  const kez_byte *insn = kezarch_breakpoint_from_pc (arch, &addr, &len);
  if (insn == nullptr || len <= 0
      || len > (int) sizeof bp_tgt->shadow_contents)
    raise_error ("Software breakpoints not implemented for this target.");
  bp_tgt->placed_address = addr;
  bp_tgt->placed_size = len;
  bp_tgt->shadow_len = len;
  int status = target_raw_memory_read (addr, bp_tgt->shadow_contents, len);
  if (status == 0)
    status = target_raw_memory_write (addr, insn, len);
  return status;
}

int
memory_breakpoint_remove_default (struct kezarch *,
				  struct bp_target_info *bp_tgt)
{
  return target_raw_memory_write (bp_tgt->placed_address,
				  bp_tgt->shadow_contents, bp_tgt->shadow_len);
}

CORE_ADDR
bp_placed_address (const struct bp_target_info *placement)
{
  return placement->placed_address;
}

int
memory_breakpoint_present (struct kezarch *arch, struct bp_target_info *bp_tgt)
{
  CORE_ADDR addr = bp_tgt->placed_address;
  int len = 0;
  const kez_byte *insn = kezarch_breakpoint_from_pc (arch, &addr, &len);
  if (insn == nullptr || len != bp_tgt->placed_size
      || len > (int) sizeof bp_tgt->shadow_contents)
    return 0;
  kez_byte current[sizeof bp_tgt->shadow_contents];
  struct cleanup *old = show_memory_breakpoints_set (1);
  int status = target_memory_read (bp_tgt->placed_address, current, len);
  cleanup_run_to (old);
  return status == 0 && memcmp (current, insn, len) == 0;
}

int
target_memory_insert_breakpoint (struct target_vector *, struct kezarch *arch,
				 struct bp_target_info *placement)
{
  if (kezarch_memory_insert_breakpoint_p (arch))
    return kezarch_memory_insert_breakpoint (arch, placement);
  return memory_breakpoint_insert_default (arch, placement);
}

int
target_memory_remove_breakpoint (struct target_vector *, struct kezarch *arch,
				 struct bp_target_info *placement)
{
  if (kezarch_memory_remove_breakpoint_p (arch))
    return kezarch_memory_remove_breakpoint (arch, placement);
  return memory_breakpoint_remove_default (arch, placement);
}
