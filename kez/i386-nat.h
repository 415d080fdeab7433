/* The x86 debug-register layer: hardware breakpoints and watchpoints
   through DR0-DR3 and DR7, kept per process and handed to the native
   target through a record of hooks.  */
#ifndef KEZ_I386_NAT_H
#define KEZ_I386_NAT_H

#include "defs.h"

struct target_vector;

/* What the native target supplies.  */
struct i386_dr_low_type
{
  void (*set_control) (unsigned long value);
  void (*set_addr) (int index, CORE_ADDR addr);
  CORE_ADDR (*get_addr) (int index);
  unsigned long (*get_status) (void);
  unsigned long (*get_control) (void);
  /* 4 or 8: the longest length one register watches; 0 until set.  */
  int debug_register_length;
};
extern struct i386_dr_low_type i386_dr_low;

enum
{
  DR_NADDR = 4
};

/* What the registers of one process should hold.  */
struct i386_debug_reg_state
{
  CORE_ADDR dr_mirror[DR_NADDR];
  unsigned dr_status_word;
  unsigned dr_control_mirror;
  int dr_use_count[DR_NADDR];
};

/* Watchpoint kinds (of the breakpoint layer).  */
enum target_hw_bp_type
{
  hw_write = 0,
  hw_read = 1,
  hw_access = 2,
  hw_execute = 3,
};

void i386_set_debug_register_length (int len);
void i386_dr_fill_target_slots (struct target_vector *t);
struct i386_debug_reg_state *i386_dr_state_of_process (int pid);
void i386_dr_drop_process (int pid);
void i386_dr_forget_current (void);

/* The operations the layer puts into a target vector, for the native
   target and for tests.  */
int i386_region_ok_for_watchpoint (struct target_vector *, CORE_ADDR addr,
				   int len);
int i386_insert_watchpoint (struct target_vector *, CORE_ADDR addr, int len,
			    int type, struct expression *cond);
int i386_remove_watchpoint (struct target_vector *, CORE_ADDR addr, int len,
			    int type, struct expression *cond);
int i386_stopped_data_address (struct target_vector *, CORE_ADDR *addr_p);
int i386_stopped_by_watchpoint (struct target_vector *);
/* Hardware breakpoints at an address (the slot versions take the
   breakpoint layer's placement record).  */
int i386_insert_hw_breakpoint_at (CORE_ADDR addr);
int i386_remove_hw_breakpoint_at (CORE_ADDR addr);

#endif
