/* DWARF location expressions and bounds.  */
#ifndef KEZ_DWARF2LOC_H
#define KEZ_DWARF2LOC_H

#include "defs.h"

struct dynamic_prop;

/* Non-zero and the value of range bound PROP in *VALUE: a constant gives
   its value, a location expression or list is evaluated in the selected
   frame; an undefined bound gives 0.  */
int dwarf_bound_evaluate (const struct dynamic_prop *prop, CORE_ADDR *value);

#endif
