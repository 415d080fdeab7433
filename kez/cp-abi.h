/* The C++ ABI: base-class offsets, virtual functions, method pointers and
   run-time types, through the operations of the current ABI.  */
#ifndef KEZ_CP_ABI_H
#define KEZ_CP_ABI_H

#include "defs.h"

struct type_method;

/* Kinds of constructors and destructors in linkage names.  */
enum ctor_kinds
{
  complete_object_ctor = 1,
  base_object_ctor,
  complete_object_allocating_ctor
};

enum dtor_kinds
{
  deleting_dtor = 1,
  complete_object_dtor,
  base_object_dtor
};

/* The operations of one C++ ABI.  Empty slots take the fixed fallbacks
   of the public wrappers below.  */
struct cp_abi
{
  const char *name;
  const char *longname;
  const char *doc;
  enum ctor_kinds (*is_constructor_name) (const char *name);
  enum dtor_kinds (*is_destructor_name) (const char *name);
  int (*is_vtable_name) (const char *name);
  int (*is_operator_name) (const char *name);
  struct value *(*virtual_function_value) (struct value **arg1p,
					   struct type_method *f, int j,
					   struct type *type, int offset);
  struct type *(*runtime_type) (struct value *v, int *full, int *top,
				int *using_enc);
  int (*baseclass_offset) (struct type *type, int index,
			   const kez_byte *valaddr, int embedded_offset,
			   CORE_ADDR address, const struct value *val);
  void (*print_member_function_pointer) (const kez_byte *contents,
					 struct type *type,
					 struct ui_file *stream);
  int (*member_function_pointer_size) (struct type *type);
  void (*make_member_function_pointer) (struct type *type, kez_byte *contents,
					CORE_ADDR value, int is_virtual);
  struct value *(*member_function_pointer_target) (struct value **this_p,
						   struct value *method_ptr);
  void (*show_vtable) (struct value *value);
  struct value *(*typeid_value) (struct value *value);
  struct type *(*typeid_type) (struct kezarch *arch);
  struct type *(*type_from_type_info) (struct value *value);
  char *(*type_name_from_type_info) (struct value *value);
  CORE_ADDR (*skip_thunk) (struct stack_frame *frame, CORE_ADDR pc);
  int (*passes_by_reference) (struct type *type);
};

/* Registry.  */
enum
{
  CP_ABI_MAX = 8
};
int cp_abi_register (struct cp_abi *abi);
struct cp_abi *cp_abi_lookup (const char *short_name);
int cp_abi_switch_to (const char *short_name);
void cp_abi_set_auto_default (const char *short_name);
/* The current ABI (a copy of a registered record).  */
extern struct cp_abi current_cp_abi;

/* Wrappers.  */
enum ctor_kinds is_constructor_name (const char *name);
enum dtor_kinds is_destructor_name (const char *name);
int is_vtable_name (const char *name);
int is_operator_name (const char *name);

/* Byte offset of base class INDEX of TYPE inside the object.  */
int baseclass_offset (struct type *type, int index, const kez_byte *valaddr,
		      int embedded_offset, CORE_ADDR address,
		      const struct value *val);

/* The value of virtual method J of list FN through the object's virtual
   table (*ARG1P may be adjusted).  */
struct value *cxx_virtual_fn_field (struct value **arg1p,
				    struct type_method *fn, int j,
				    struct type *type, int offset);

/* The run-time type of a C++ object, or null when unknown.  */
struct type *cxx_value_rtti_type (struct value *value, int *full, int *top,
				  int *using_enc);

/* Method pointers.  These raise "KEZ does not support pointers to
   methods on this target" when the ABI has none.  */
void cxx_print_method_pointer (const kez_byte *contents, struct type *type,
			       struct ui_file *stream);
int cxx_method_pointer_size (struct type *type);
void cxx_make_method_pointer (struct type *type, kez_byte *contents,
			      CORE_ADDR value, int is_virtual);
struct value *cxx_method_pointer_value (struct value **this_p,
					struct value *method_ptr);
struct value *cxx_method_pointer_to_value (struct value **this_p,
					   struct value *method_ptr);

void cxx_show_vtables (struct value *value);

/* typeid.  */
struct value *cxx_typeid_value (struct value *value);
struct value *cxx_typeid_of (struct value *value);
struct type *cxx_typeid_type (struct kezarch *arch);
struct type *cxx_type_of_typeid (struct kezarch *arch);
struct type *cxx_type_of_type_info (struct value *value);
char *cxx_type_name_of_type_info (struct value *value);

CORE_ADDR cxx_skip_trampoline (struct stack_frame *frame, CORE_ADDR pc);

#endif
