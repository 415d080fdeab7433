/* Choosing the current architecture, and helpers that the architectures
   share.  */
#ifndef KEZ_ARCH_UTILS_H
#define KEZ_ARCH_UTILS_H

#include "defs.h"
#include "kezarch.h"
#include "kezarch-support.h"

/* Selection.  */
/* Make NEW_KEZARCH the architecture of the current inferior.  */
void set_target_kezarch (struct kezarch *new_kezarch);
/* Find the architecture for INFO (completed from the executable, the core
   file and the target description) and make it current; 1 when one was
   found.  */
int kezarch_update_p (struct kezarch_info info);
/* Make the architecture of ABFD current, or raise "Architecture of file
   not recognized.".  */
void set_arch_from_file (struct bfd *abfd);
/* Orderings of addresses for inner_than.  */
int core_addr_lessthan (CORE_ADDR lhs, CORE_ADDR rhs);

/* Displaced stepping helpers for architectures.  */
struct displaced_step_closure *
simple_displaced_step_copy_insn (struct kezarch *kezarch, CORE_ADDR from,
				 CORE_ADDR to, struct regcache *regs);
void
simple_displaced_step_free_closure (struct kezarch *arch,
				    struct displaced_step_closure *closure);

/* Whether the breakpoint instruction of BP_TGT's placement is in memory
   now.  */
int memory_breakpoint_present (struct kezarch *arch,
			       struct bp_target_info *bp_tgt);

/* Trace switch of displaced stepping ("set debug displaced").  */
extern unsigned int debug_displaced;

/* Under "set debug displaced", log the LEN bytes BUF of the copy of the
   instruction at FROM written to TO for ARCH.  */
void displaced_step_copy_log (struct kezarch *arch, CORE_ADDR from,
			      CORE_ADDR to, const kez_byte *buf, size_t len);

#endif
