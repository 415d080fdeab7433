/* Ada: what the value layer asks of it.  */
#ifndef KEZ_ADA_LANG_H
#define KEZ_ADA_LANG_H

#include "defs.h"

/* VALUE in the fixed-size form of its type.  */
struct value *ada_value_fixed_form (struct value *value);

#endif
