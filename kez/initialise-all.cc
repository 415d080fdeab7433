/* Running the module initialisers once each, in the fixed order.  */
#include "defs.h"
#include "initialise-all.h"
#include "init.h"
#include "infrun.h"
#include "target.h"
#include "top.h"

void
modules_initialise (void)
{
  target_stack_ops_install ();
  run_control_ops_install ();
  top_level_ops_install ();
#define KEZ_INIT(name) _initialize_##name ();
#include "init-modules.def"
#undef KEZ_INIT
}
