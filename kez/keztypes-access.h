/* What the symbol tables ask of the types: the number of fields of a
   type, the members and the aggregate behind a method's "this" that the
   symbol look-up reads, whether a type is opaque, and the parameter
   types of a function type whose block gives them.  keztypes.cc defines them; keztypes.h declares the rest.  */
#ifndef KEZ_KEZTYPES_ACCESS_H
#define KEZ_KEZTYPES_ACCESS_H

#include "defs.h"

struct field_of_this_result;
struct type;

/* The number of fields of TYPE (the parameters of a function type).  */
int type_field_count (struct type *type);

/* Whether TYPE has a data member or method list NAME, filling
   IS_A_FIELD_OF_THIS when it does.  */
int type_has_member_named (struct type *type, const char *name,
			   struct field_of_this_result *is_a_field_of_this);

/* The structure or union that TYPE, the type of a method's "this", is or
   points to, or null when it is none.  */
struct type *type_aggregate_of_this (struct type *type);

/* Whether TYPE is only a declaration of a structure (without resolving
   its typedefs: resolving an opaque type asks for its complete type
   again).  */
int type_is_opaque (struct type *type);

/* Give the function type FTYPE the NPARAMS parameter types PARAMS, none
   of them artificial, in storage owned as FTYPE is.  */
void function_type_params_set (struct type *ftype, int nparams,
			       struct type *const *params);

#endif
