/* The start-up phases: the tables of operations, then each module
   initialiser once, in the fixed order.  */
#include "defs.h"
#include "initialise-all.h"
#include "init.h"
#include "ada-lang.h"
#include "c-lang.h"
#include "cp-support.h"
#include "d-lang.h"
#include "filesystem-kind.h"
#include "go-lang.h"
#include "language-code.h"
#include "objc-lang.h"
#include "p-lang.h"
#include "frame.h"
#include "infrun.h"
#include "keztypes.h"
#include "target.h"
#include "value.h"
#include "top.h"

void
language_names_install (void)
{
  // The list is written out by hand, so a further language with a table of name functions needs
  // its own call here and its header included above.
  language_names_register (language_c, c_language_names);
  language_names_register (language_cplus, cplus_language_names);
  language_names_register (language_objc, objc_language_names);
  language_names_register (language_go, go_language_names);
  language_names_register (language_d, d_language_names);
  language_names_register (language_pascal, pascal_language_names);
  language_names_register (language_ada, ada_language_names);
}

void
operation_tables_install (void)
{
  // Comes first so that whatever the later steps report through the shared helpers already goes
  // through the debugger.
  common_hooks_install ();
  language_names_install ();
  ground_floor_ops_install ();
  target_stack_ops_install ();
  run_control_ops_install ();
  top_level_ops_install ();
  symbol_language_ops_install ();
  value_program_ops_install ();
}

void
modules_initialise (void)
{
  // Must precede the initialisers, which may call into other layers through these tables.
  operation_tables_install ();
// An entry KEZ_INIT (foo) becomes the plain call _initialize_foo (); with no null test, so each
// listed module has to be linked in.
#define KEZ_INIT(name) _initialize_##name ();
#include "init-modules.def"
#undef KEZ_INIT
}
