/* Running the module initialisers once each, in the fixed order.  */
#include "defs.h"
#include "init.h"
#include "main.h"

/* The initialisers declared in init.h, made weak references here: a
   module that is not linked in leaves its initialiser null and is
   skipped.  */
#define KEZ_INIT(name) \
  extern void _initialize_##name (void) __attribute__ ((weak));
#include "init-modules.def"
#undef KEZ_INIT

void
modules_initialise (void)
{
#define KEZ_INIT(name)				\
  if (_initialize_##name != nullptr)		\
    _initialize_##name ();
#include "init-modules.def"
#undef KEZ_INIT
}
