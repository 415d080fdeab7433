/* The start-up phases: the tables of operations, then each module
   initialiser once, in the fixed order.  */
#include "defs.h"
#include "initialise-all.h"
#include "init.h"
#include "frame.h"
#include "infrun.h"
#include "keztypes.h"
#include "target.h"
#include "value.h"
#include "top.h"

void
operation_tables_install (void)
{
  ground_floor_ops_install ();
  target_stack_ops_install ();
  run_control_ops_install ();
  top_level_ops_install ();
  symbol_types_ops_install ();
  symbol_language_ops_install ();
  value_program_ops_install ();
}

void
modules_initialise (void)
{
  operation_tables_install ();
#define KEZ_INIT(name) _initialize_##name ();
#include "init-modules.def"
#undef KEZ_INIT
}
