/* Types: constructors, derived and qualified types, type resolution and
   look-up, and the built-in type sets.

   The type records are private to the type module; everything else uses
   the functions declared here.  */
#ifndef KEZ_KEZTYPES_H
#define KEZ_KEZTYPES_H

#include "defs.h"

struct floatformat;
struct dynamic_prop;
struct builtin_type;
struct objfile_builtin_type_set;
struct htab;

/* Type codes.  */
enum type_code
{
  TYPE_CODE_BITSTRING = -1,
  TYPE_CODE_UNDEF = 0,
  TYPE_CODE_PTR = 1,
  TYPE_CODE_ARRAY = 2,
  TYPE_CODE_STRUCT = 3,
  TYPE_CODE_UNION = 4,
  TYPE_CODE_ENUM = 5,
  TYPE_CODE_FLAGS = 6,
  TYPE_CODE_FUNC = 7,
  TYPE_CODE_INT = 8,
  TYPE_CODE_FLT = 9,
  TYPE_CODE_VOID = 10,
  TYPE_CODE_SET = 11,
  TYPE_CODE_RANGE = 12,
  TYPE_CODE_STRING = 13,
  TYPE_CODE_ERROR = 14,
  TYPE_CODE_METHOD = 15,
  TYPE_CODE_METHODPTR = 16,
  TYPE_CODE_MEMBERPTR = 17,
  TYPE_CODE_REF = 18,
  TYPE_CODE_CHAR = 19,
  TYPE_CODE_BOOL = 20,
  TYPE_CODE_COMPLEX = 21,
  TYPE_CODE_TYPEDEF = 22,
  TYPE_CODE_NAMESPACE = 23,
  TYPE_CODE_DECFLOAT = 24,
  TYPE_CODE_MODULE = 25,
  TYPE_CODE_INTERNAL_FUNCTION = 26,
  TYPE_CODE_XMETHOD = 27,
};
#define TYPE_CODE_CLASS TYPE_CODE_STRUCT

/* Instance flags of a variant.  */
enum type_instance_flag_value
{
  TYPE_FLAG_CONST = 0x01,
  TYPE_FLAG_VOLATILE = 0x02,
  TYPE_FLAG_CODE_SPACE = 0x04,
  TYPE_FLAG_DATA_SPACE = 0x08,
  TYPE_FLAG_ADDRESS_CLASS_1 = 0x10,
  TYPE_FLAG_ADDRESS_CLASS_2 = 0x20,
  TYPE_NOTTEXT = 0x40,
  TYPE_FLAG_RESTRICT = 0x80,
};

/* Creation flags of init_type.  */
enum type_flag_value
{
  TYPE_FLAG_UNSIGNED = 0x100,
  TYPE_FLAG_NOSIGN = 0x200,
  TYPE_FLAG_STUB = 0x400,
  TYPE_FLAG_TARGET_STUB = 0x800,
  TYPE_FLAG_STATIC = 0x1000,
  TYPE_FLAG_PROTOTYPED = 0x2000,
  TYPE_FLAG_INCOMPLETE = 0x4000,
  TYPE_FLAG_VARARGS = 0x8000,
  TYPE_FLAG_VECTOR = 0x10000,
  TYPE_FIXED_INSTANCE = 0x20000,
  TYPE_STUB_SUPPORTED = 0x40000,
  TYPE_FLAG_IFUNC = 0x80000,
  TYPE_FLAG_MIN = TYPE_FLAG_UNSIGNED,
};

/* Allocation and owners.  */
struct type *alloc_type (struct objfile *objfile);
struct type *alloc_type_arch (struct kezarch *arch);
struct type *type_alloc_same_owner (const struct type *type);
struct kezarch *type_owner_arch (const struct type *type);
struct type *init_type (enum type_code code, int length, int flags,
			const char *name, struct objfile *objfile);
struct type *copy_type (const struct type *type);
void replace_type (struct type *ntype, struct type *type);
void type_cplus_part_alloc (struct type *type);
void type_faldor_part_alloc (struct type *type);

/* Qualified variants.  */
struct type *make_cv_type (int is_const, int is_volatile, struct type *type,
			   struct type **typeptr);
struct type *type_with_restrict (struct type *type);
struct type *type_with_address_space (struct type *type, int space_flag);
int address_space_from_name (struct kezarch *arch, const char *name);
const char *address_space_name_of (struct kezarch *arch, int space_flag);

/* Derived types.  */
struct type *pointer_type_make (struct type *type, struct type **typeptr);
struct type *pointer_type_to (struct type *type);
struct type *reference_type_make (struct type *type, struct type **typeptr);
struct type *reference_type_to (struct type *type);
struct type *function_type_make (struct type *type, struct type **typeptr);
struct type *function_type_returning (struct type *type);
struct type *method_type_stub_new (struct type *type);
void type_set_method (struct type *type, struct type *self_type,
		      struct type *to_type, struct type_field *args,
		      int nargs, int varargs);
void type_set_method_pointer (struct type *type, struct type *to_type);
struct type *method_pointer_type_to (struct type *to_type);
void type_set_member_pointer (struct type *type, struct type *self_type,
			      struct type *to_type);
struct type *member_pointer_type_to (struct type *to_type,
				     struct type *self_type);
int field_is_static_member (const struct type_field *field);

/* Ranges, arrays, strings, sets and vectors.  */
struct type *range_type_create_with_bounds (struct type *result,
					    struct type *index_type,
					    const struct dynamic_prop *low,
					    const struct dynamic_prop *high);
struct type *range_type_new (struct type *result, struct type *index_type,
			     LONGEST low, LONGEST high);
struct type *array_type_create (struct type *result,
				struct type *element_type,
				struct type *range_type);
struct type *array_type_create_with_stride (struct type *result,
					    struct type *element_type,
					    struct type *range_type,
					    unsigned int bit_stride);
struct type *array_type_for_range (struct type *element_type, LONGEST low,
				   LONGEST high);
struct type *string_type_create (struct type *result,
				 struct type *char_type,
				 struct type *range_type);
struct type *set_type_create (struct type *result, struct type *domain_type);
struct type *vector_type_new (struct type *element_type, int n);
void type_mark_vector (struct type *array_type);

/* Architecture-owned types.  */
struct type *arch_type_new (struct kezarch *arch, enum type_code code,
			    int length, const char *name);
struct type *arch_integer_type_new (struct kezarch *arch, int bits,
				    int is_unsigned, const char *name);
struct type *arch_char_type_new (struct kezarch *arch, int bits,
				 int is_unsigned, const char *name);
struct type *arch_bool_type_new (struct kezarch *arch, int bits,
				 int is_unsigned, const char *name);
struct type *arch_float_type (struct kezarch *arch, int bits,
			      const char *name,
			      const struct floatformat **floatformats);
struct type *arch_complex_type_new (struct kezarch *arch, const char *name,
				    struct type *target_type);
struct type *arch_flags_type_new (struct kezarch *arch, const char *name,
				  int length);
void append_flags_type_flag (struct type *type, int bitpos,
			     const char *name);
struct type *arch_composite_type (struct kezarch *arch, const char *name,
				  enum type_code code);
struct type_field *composite_type_append_raw_field (struct type *t,
						    const char *name,
						    struct type *field);
void composite_type_append_field (struct type *t, const char *name,
				  struct type *field);

/* Copying and dynamic types.  */
struct htab *copied_types_table_new (struct objfile *objfile);
struct type *copy_type_recursive (struct objfile *objfile, struct type *type,
				  struct htab *copied_types);
int type_is_dynamic (struct type *type);
struct type *type_resolve_dynamic (struct type *type, CORE_ADDR addr);

/* Resolution and look-up.  */
struct type *check_typedef (struct type *type);
struct type *type_target_resolved (struct type *type);
const char *type_display_name (const struct type *type);
const char *type_name_or_error (struct type *type);
struct type *type_lookup_by_name (const struct language_descriptor *lang,
				  struct kezarch *arch, const char *name,
				  const struct block *block, int noerr);
struct type *
unsigned_type_lookup_by_name (const struct language_descriptor *lang,
			      struct kezarch *arch, const char *name);
struct type *
signed_type_lookup_by_name (const struct language_descriptor *lang,
			    struct kezarch *arch, const char *name);
struct type *struct_type_lookup (const char *name, const struct block *block);
struct type *union_type_lookup (const char *name, const struct block *block);
struct type *enum_type_lookup (const char *name, const struct block *block);
struct type *template_type_lookup (const char *name, struct type *type,
				   const struct block *block);
struct type *member_type_lookup (struct type *type, const char *name,
				 int noerr);
int vptr_field_index (struct type *type, struct type **basetypep);
int discrete_type_bounds (struct type *type, LONGEST *lowp, LONGEST *highp);
int array_type_bounds (struct type *type, LONGEST *low_bound,
		       LONGEST *high_bound);
int array_dimension_count (struct type *type);
int is_integral_type (struct type *type);
int type_is_non_void_pointer (struct type *type);
int type_is_scalar_recursive (struct type *type);
int type_is_pointer_or_ref (const struct type *type);
void method_stub_check (struct type *type, int method_id);
/* Whether two types are the same for overloading.  */
int types_match (struct type *a, struct type *b);
int types_deeply_equal (struct type *a, struct type *b);

/* Built-in types.  */
const struct builtin_type *builtin_type (struct kezarch *arch);
const struct objfile_builtin_type_set *
objfile_builtin_types (struct objfile *objfile);
/* Print every field of TYPE, for maintenance.  */
void type_dump_recursive (struct type *type, int spaces);

#endif
