/* What the symbol tables ask of the types: the number of fields of a
   type, and the parameter types of a function type whose block gives
   them.  keztypes.cc defines them; keztypes.h declares the rest.  */
#ifndef KEZ_KEZTYPES_ACCESS_H
#define KEZ_KEZTYPES_ACCESS_H

#include "defs.h"

struct type;

/* The number of fields of TYPE (the parameters of a function type).  */
int type_field_count (struct type *type);

/* Give the function type FTYPE the NPARAMS parameter types PARAMS, none
   of them artificial, in storage owned as FTYPE is.  */
void function_type_params_set (struct type *ftype, int nparams,
			       struct type *const *params);

#endif
