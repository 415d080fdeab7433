/* Breakpoint instructions placed outside the breakpoint list (the
   single-step breakpoints of run control and raw breakpoints), and the
   hiding of every placed breakpoint instruction, of the list or not, in
   the memory transfers of the target stack.  */
#ifndef KEZ_SINGLE_STEP_BREAKPOINTS_H
#define KEZ_SINGLE_STEP_BREAKPOINTS_H

#include "defs.h"

struct address_space;
struct bp_target_info;
struct kezarch;

/* Hide inserted breakpoint instructions in memory just read (READBUF), or
   put them into the copy of memory about to be written (WRITEBUF, a copy
   of WRITEBUF_ORG), for LEN bytes at MEMADDR.  */
void breakpoint_shadow_transfer (kez_byte *readbuf, kez_byte *writebuf,
				 const kez_byte *writebuf_org,
				 CORE_ADDR memaddr, LONGEST len);

/* Apply one placement INFO, placed with ARCH, to a transfer as
   breakpoint_shadow_transfer does.  */
void one_breakpoint_xfer_memory (kez_byte *readbuf, kez_byte *writebuf,
				 const kez_byte *writebuf_org,
				 CORE_ADDR memaddr, LONGEST len,
				 struct bp_target_info *info,
				 struct kezarch *arch);

/* Single-step breakpoints: up to two breakpoint instructions that run
   control places to step by software, outside the breakpoint list.
   Inserting takes the first free slot (raising "Could not insert
   single-step breakpoint at ADDR" when the target refuses); removing
   takes both out of the program; cancelling forgets them without
   touching it.  */
void insert_single_step_breakpoint (struct kezarch *arch,
				    struct address_space *aspace,
				    CORE_ADDR addr);
int single_step_breakpoints_present (void);
void remove_single_step_breakpoints (void);
void single_step_breakpoints_cancel (void);
/* Take the single-step breakpoints' instructions out of the process of
   inferior_ptid, keeping the placements (0 on success).  */
int single_step_breakpoints_remove_from_process (void);
int single_step_breakpoint_at (struct address_space *aspace, CORE_ADDR addr);
/* The placement of the single-step breakpoint at ADDR, or null.  */
const struct bp_target_info *
single_step_placement_at (struct address_space *aspace, CORE_ADDR addr);
/* Hide (or keep over writes) the single-step breakpoints of the current
   program space in a memory transfer.  */
void single_step_breakpoints_shadow (kez_byte *readbuf, kez_byte *writebuf,
				     const kez_byte *writebuf_org,
				     CORE_ADDR memaddr, LONGEST len);
/* A breakpoint instruction at ADDR outside the breakpoint list; an
   unconditional user breakpoint inserted there lends its placement.
   Null when the target refuses.  Removing it leaves a user breakpoint's
   instruction in place (giving back its target-side condition) and
   frees PLACEMENT.  */
struct bp_target_info *raw_breakpoint_insert (struct kezarch *arch,
					      struct address_space *aspace,
					      CORE_ADDR addr);
int raw_breakpoint_remove (struct kezarch *arch,
			   struct bp_target_info *placement);
/* Whether a software breakpoint of the list or a single-step breakpoint
   is inserted at ADDR; and the same for any inserted breakpoint.  */
int software_breakpoint_inserted_at (struct address_space *aspace,
				     CORE_ADDR addr);
int any_breakpoint_inserted_at (struct address_space *aspace, CORE_ADDR addr);

#endif
