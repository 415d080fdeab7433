/* The C++ ABI: base-class offsets, virtual functions, method pointers and
   run-time types.  */
#ifndef KEZ_CP_ABI_H
#define KEZ_CP_ABI_H

#include "defs.h"

struct fn_field;

/* Byte offset of base class INDEX of TYPE inside the object.  */
int baseclass_offset (struct type *type, int index, const kez_byte *valaddr,
		      int embedded_offset, CORE_ADDR address,
		      const struct value *val);

/* The value of virtual method J of list FN through the object's virtual
   table (*ARG1P may be adjusted).  */
struct value *cxx_virtual_fn_field (struct value **arg1p,
				    struct fn_field *fn, int j,
				    struct type *type, int offset);

/* The run-time type of a C++ object, or null when unknown.  */
struct type *cxx_value_rtti_type (struct value *value, int *full,
				  int *top, int *using_enc);

/* Method pointers.  The size and value operations raise "KEZ does not
   support pointers to methods on this target" when the ABI has none.  */
int cxx_method_pointer_size (struct type *type);
void cxx_make_method_pointer (struct type *type, kez_byte *contents,
			      CORE_ADDR value, int is_virtual);
struct value *cxx_method_pointer_value (struct value **this_p,
					struct value *method_ptr);

/* typeid.  */
struct value *cxx_typeid_value (struct value *value);
struct type *cxx_typeid_type (struct kezarch *arch);

#endif
