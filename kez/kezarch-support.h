/* What the architecture vector calls of the modules that support it: the
   methods a new architecture starts with that reach above the vector, the
   completion of a request, the flush of the register caches when the
   current architecture changes.  The vector sits below those modules, so
   they define these functions (arch-utils.cc, memory-breakpoints.cc,
   infcmd.cc, reggroups.cc, findvar.cc, frame-values.cc, regcache.cc) and
   this header declares them, for the vector and for every other caller.  */
#ifndef KEZ_KEZARCH_SUPPORT_H
#define KEZ_KEZARCH_SUPPORT_H

#include "defs.h"
#include "kezarch.h"

/* Complete INFO from the user's choices, the executable and the target
   description (arch-utils.cc).  */
void kezarch_info_fill (struct kezarch_info *info);

/* The default search order of the objfiles, which reaches the program
   space and the objfiles (objfiles.cc).  */
void default_iterate_over_objfiles_in_search_order (
  struct kezarch *arch, iterate_over_objfiles_in_search_order_cb_ftype *cb,
  void *cb_data, struct objfile *current_objfile);

/* Defaults that belong to execution control (breakpoints and the
   register printer; memory-breakpoints.cc, infcmd.cc).  */
int memory_breakpoint_insert_default (struct kezarch *arch,
				      struct bp_target_info *bp_tgt);
int memory_breakpoint_remove_default (struct kezarch *arch,
				      struct bp_target_info *bp_tgt);
void registers_info_print_default (struct kezarch *arch, struct ui_file *file,
				   struct stack_frame *frame, int regnum,
				   int all);

/* Whether REGNUM is in GROUP by default (reggroups.cc).  */
int register_in_group_default (struct kezarch *arch, int regnum,
			       struct reggroup *group);

/* Pointer conversions that architectures install (findvar.cc), and the
   value of a register taken as a type (frame-values.cc).  */
CORE_ADDR pointer_to_address_unsigned (struct kezarch *arch, struct type *type,
				       const kez_byte *buf);
CORE_ADDR pointer_to_address_signed (struct kezarch *arch, struct type *type,
				     const kez_byte *buf);
void address_to_pointer_unsigned (struct kezarch *arch, struct type *type,
				  kez_byte *buf, CORE_ADDR addr);
void address_to_pointer_signed (struct kezarch *arch, struct type *type,
				kez_byte *buf, CORE_ADDR addr);
struct value *value_from_register_default (struct kezarch *kezarch,
					   struct type *type, int regnum,
					   struct frame_id frame_id);

/* Forget every register cache (regcache.cc).  */
void invalidate_all_regcaches (void);

#endif
