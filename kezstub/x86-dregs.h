/* The x86 debug registers: a mirror of DR0-DR3, DR6 and DR7 that the
   hardware watchpoints are placed in, copied into every thread before the
   threads run.  */
#ifndef KEZSTUB_X86_DREGS_H
#define KEZSTUB_X86_DREGS_H

#include "common-types.h"

/* The kinds of hardware points.  */
enum target_hw_bp_type
{
  hw_write = 0,
  hw_read = 1,
  hw_access = 2,
  hw_execute = 3
};

struct debug_reg_state
{
  CORE_ADDR dr_mirror[4];
  unsigned dr_status_mirror;
  unsigned dr_control_mirror;
  unsigned dr_ref_count[4];
};

/* The mirror of the one process; changed: it differs from the threads'
   registers; in use: a watchpoint was ever set, so new threads get the
   registers too.  */
extern debug_reg_state debug_regs;
extern bool debug_regs_changed;
extern bool debug_regs_in_use;

/* 0 on success, -1 when no register is left or none matches, 1 for an
   unsupported kind.  */
int insert_hw_watchpoint (target_hw_bp_type type, CORE_ADDR addr, int len);
int remove_hw_watchpoint (target_hw_bp_type type, CORE_ADDR addr, int len);
/* Whether the region needs at most four registers.  */
bool region_ok_for_hw_watchpoint (CORE_ADDR addr, int len);
/* The watched address the last stop hit, per the status mirror.  */
bool hw_stopped_data_address (CORE_ADDR *addr);

/* The target operations for the "Z" types the debug registers serve.  */
int dregs_accepts_z_type (char z_type);
int dregs_insert_point (int raw_type, CORE_ADDR addr, int len);
int dregs_remove_point (int raw_type, CORE_ADDR addr, int len);
int dregs_stopped_by_watchpoint ();
CORE_ADDR dregs_stopped_data_address ();

/* Glue for the target that copies the mirror into the threads.  */
void mark_address_changed (int i);
void mark_control_changed ();
CORE_ADDR mirror_address (int i);
unsigned mirror_status ();
unsigned mirror_control ();
void clear_mirror ();

#endif
