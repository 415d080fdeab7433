/* Fortran: what the evaluator asks of it.  */
#ifndef KEZ_F_LANG_H
#define KEZ_F_LANG_H

#include "defs.h"

/* The lower bound of the index range of ARRAY_TYPE.  */
LONGEST fortran_array_lower_bound (struct type *array_type);

#endif
