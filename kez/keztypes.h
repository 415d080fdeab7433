/* Types: the type records, constructors, derived and qualified types,
   type resolution, look-up and comparison, and the built-in type sets.

   A type is a small variant record (`type') over a shared record
   (`type_main'); all qualified variants of one type share the main record
   and are linked in a ring.  Readers use the TYPE_* accessors below.  */
#ifndef KEZ_KEZTYPES_H
#define KEZ_KEZTYPES_H

#include "defs.h"

struct floatformat;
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

/* Which type-specific part a main record holds.  */
enum type_specific_kind
{
  TYPE_SPECIFIC_NONE = 0,
  TYPE_SPECIFIC_CPLUS_STUFF = 1,
  TYPE_SPECIFIC_FALDOR_STUFF = 2,
  TYPE_SPECIFIC_FLOATFORMAT = 3,
  TYPE_SPECIFIC_FUNC = 4,
};

/* How a field's location is held.  */
enum field_loc_kind
{
  FIELD_LOC_BITPOS = 0,
  FIELD_LOC_ENUMVAL = 1,
  FIELD_LOC_PHYSADDR = 2,
  FIELD_LOC_PHYSNAME = 3,
  FIELD_LOC_DWARF_BLOCK = 4,
};

/* Kinds of range bounds.  */
enum dynamic_prop_kind
{
  BOUND_UNDEFINED = 0,
  BOUND_CONST = 1,
  BOUND_LOCEXPR = 2,
  BOUND_LOCLIST = 3,
};

/* One bound of a range: a constant, or a location expression or list of
   the DWARF reader evaluated at run time.  */
struct dynamic_prop
{
  int32_t kind;
  union
  {
    LONGEST const_val;
    void *baton;
  } data;
};
typedef struct dynamic_prop type_bound;

/* Non-zero and the value of range bound PROP in *VALUE: a constant gives
   its value, a location expression or list is evaluated in the selected
   frame (dwarf2loc.cc, the DWARF locations); an undefined bound gives 0.  */
int dwarf_bound_evaluate (const struct dynamic_prop *prop, CORE_ADDR *value);

/* The bounds record of a range type (in place of its fields).  */
struct type_range_bounds
{
  struct dynamic_prop low;
  struct dynamic_prop high;
  unsigned int upper_bound_is_count : 1;
  unsigned int bound_evaluated : 1;
};

/* One field of a struct, union, enum, function, array or flags type.  */
struct type_field
{
  union
  {
    int32_t bitpos;
    LONGEST enumval;
    CORE_ADDR physaddr;
    const char *physname;
    void *dwarf_block;
  } loc;
  unsigned int artificial : 1;
  unsigned int loc_kind : 3;
  unsigned int bitsize : 28;
  struct type *type;
  const char *name;
};

/* One method of a class.  */
struct type_method
{
  const char *physname;
  struct type *type;
  struct type *fcontext;
  unsigned int is_const : 1;
  unsigned int is_volatile : 1;
  unsigned int is_private : 1;
  unsigned int is_protected : 1;
  unsigned int attributes : 6;
  unsigned int is_artificial : 1;
  unsigned int is_stub : 1;
  unsigned int is_constructor : 1;
  /* Whether the method is "= default", as the DWARF DW_DEFAULTED_ codes
     say: 0 no, 1 in its class (trivial when the class's bases and
     members are and nothing in it is virtual), 2 out of it (provided by
     the user).  */
  unsigned int defaulted : 2;
  unsigned int unassigned : 1;
  unsigned int voffset : 16;
};

/* The overloads of one method name.  */
struct type_method_list
{
  const char *name;
  int32_t length;
  struct type_method *fn_fields;
};

struct type_typedef_member
{
  const char *name;
  struct type *type;
};

/* The C++ data of a struct, union or namespace.  */
struct type_cplus_part
{
  int16_t n_baseclasses;
  int16_t nfn_fields;
  uint16_t n_template_arguments;
  unsigned int dynamic_class : 2;
  unsigned int is_java_class : 1;
  unsigned char *virtual_field_bits;
  unsigned char *private_field_bits;
  unsigned char *protected_field_bits;
  unsigned char *ignore_field_bits;
  struct type_method_list *fn_fieldlists;
  struct type_typedef_member *typedef_members;
  uint32_t typedef_member_count;
  struct symbol **template_arguments;
};

struct type_func_part
{
  int32_t calling_convention;
  void *tail_call_list;
};

struct type_faldor_part
{
  struct type *descriptive_type;
  /* A fixed-point type: its stored integers count units of
     small_numerator / small_denominator (a denominator of 0 when the
     type is not fixed point).  */
  LONGEST small_numerator;
  LONGEST small_denominator;
};

/* The part shared by every qualified variant of a type.  */
struct type_main
{
  int code : 8;
  unsigned int flag_unsigned : 1;
  unsigned int flag_nosign : 1;
  unsigned int flag_stub : 1;
  unsigned int flag_target_stub : 1;
  unsigned int flag_static : 1;
  unsigned int flag_prototyped : 1;
  unsigned int flag_incomplete : 1;
  unsigned int flag_varargs : 1;
  unsigned int flag_vector : 1;
  unsigned int flag_stub_supported : 1;
  unsigned int flag_ifunc : 1;
  unsigned int flag_fixed_instance : 1;
  unsigned int flag_objfile_owned : 1;
  unsigned int flag_declared_class : 1;
  unsigned int flag_flag_enum : 1;
  /* The walk of a class's base classes that leaves out those leading
     back to it (check_typedef) is under way, or was done.  */
  unsigned int flag_bases_checking : 1;
  unsigned int flag_bases_checked : 1;
  unsigned int type_specific_kind : 3;
  int nfields;
  int16_t vptr_fieldno;
  const char *name;
  const char *tagname;
  union
  {
    struct objfile *objfile;
    struct kezarch *kezarch;
  } owner;
  struct type *target_type;
  union
  {
    struct type_field *fields;
    struct type_range_bounds *bounds;
  } flds;
  struct type *vptr_basetype;
  union
  {
    struct type_cplus_part *cplus_stuff;
    struct type_faldor_part *faldor_stuff;
    const struct floatformat **floatformat;
    struct type_func_part *func_stuff;
  } type_specific;
};

/* One qualified variant.  */
struct type
{
  struct type *pointer_type;
  struct type *reference_type;
  struct type *type_chain;
  int32_t instance_flags;
  uint32_t length;
  struct type_main *main;
};

/* The shared all-zero C++ part of classes without C++ data.  */
extern struct type_cplus_part cplus_struct_default;

#define TYPE_INSTANCE_FLAG_ADDRESS_CLASS_ALL                                  \
  (TYPE_FLAG_ADDRESS_CLASS_1 | TYPE_FLAG_ADDRESS_CLASS_2)
#define TYPE_ADDRESS_CLASS_ALL(t)                                             \
  (TYPE_INSTANCE_FLAGS (t) & TYPE_INSTANCE_FLAG_ADDRESS_CLASS_ALL)

#define TYPE_MAIN_TYPE(t) ((t)->main)
#define TYPE_CODE(t) ((enum type_code) (t)->main->code)
#define TYPE_LENGTH(t) ((t)->length)
#define TYPE_NAME(t) ((t)->main->name)
#define TYPE_TAG_NAME(t) ((t)->main->tagname)
#define TYPE_TARGET_TYPE(t) ((t)->main->target_type)
#define TYPE_POINTER_TYPE(t) ((t)->pointer_type)
#define TYPE_REFERENCE_TYPE(t) ((t)->reference_type)
#define TYPE_CHAIN(t) ((t)->type_chain)
#define TYPE_INSTANCE_FLAGS(t) ((t)->instance_flags)
#define TYPE_NFIELDS(t) ((t)->main->nfields)
#define TYPE_FIELDS(t) ((t)->main->flds.fields)
#define TYPE_OBJFILE_OWNED(t) ((t)->main->flag_objfile_owned)
#define TYPE_OBJFILE(t)                                                       \
  (TYPE_OBJFILE_OWNED (t) ? (t)->main->owner.objfile : (struct objfile *) 0)
#define TYPE_UNSIGNED(t) ((t)->main->flag_unsigned)
#define TYPE_NOSIGN(t) ((t)->main->flag_nosign)
#define TYPE_STUB(t) ((t)->main->flag_stub)
#define TYPE_TARGET_STUB(t) ((t)->main->flag_target_stub)
#define TYPE_STATIC(t) ((t)->main->flag_static)
#define TYPE_PROTOTYPED(t) ((t)->main->flag_prototyped)
#define TYPE_INCOMPLETE(t) ((t)->main->flag_incomplete)
#define TYPE_VARARGS(t) ((t)->main->flag_varargs)
#define TYPE_VECTOR(t) ((t)->main->flag_vector)
#define TYPE_STUB_SUPPORTED(t) ((t)->main->flag_stub_supported)
#define TYPE_GNU_IFUNC(t) ((t)->main->flag_ifunc)
#define TYPE_FIXED_INSTANCE(t) ((t)->main->flag_fixed_instance)
#define TYPE_DECLARED_CLASS(t) ((t)->main->flag_declared_class)
#define TYPE_FLAG_ENUM(t) ((t)->main->flag_flag_enum)
#define TYPE_CONST(t) (((t)->instance_flags & TYPE_FLAG_CONST) != 0)
#define TYPE_VOLATILE(t) (((t)->instance_flags & TYPE_FLAG_VOLATILE) != 0)
#define TYPE_RESTRICT(t) (((t)->instance_flags & TYPE_FLAG_RESTRICT) != 0)
#define TYPE_NOTTEXT_FLAG(t) (((t)->instance_flags & TYPE_NOTTEXT) != 0)
#define TYPE_VPTR_FIELDNO(t) ((t)->main->vptr_fieldno)
#define TYPE_VPTR_BASETYPE(t) ((t)->main->vptr_basetype)
#define TYPE_DOMAIN_TYPE(t) ((t)->main->vptr_basetype)
#define TYPE_SPECIFIC_KIND(t) ((t)->main->type_specific_kind)
#define TYPE_SPECIFIC_FIELD(t) ((t)->main->type_specific)
#define TYPE_CPLUS_SPECIFIC(t) ((t)->main->type_specific.cplus_stuff)
#define TYPE_FUNC_SPECIFIC(t) ((t)->main->type_specific.func_stuff)
#define TYPE_FLOATFORMAT(t) ((t)->main->type_specific.floatformat)
#define TYPE_RANGE_DATA(t) ((t)->main->flds.bounds)
#define TYPE_LOW_BOUND(t) (TYPE_RANGE_DATA (t)->low.data.const_val)
#define TYPE_HIGH_BOUND(t) (TYPE_RANGE_DATA (t)->high.data.const_val)
#define TYPE_LOW_BOUND_KIND(t) (TYPE_RANGE_DATA (t)->low.kind)
#define TYPE_HIGH_BOUND_KIND(t) (TYPE_RANGE_DATA (t)->high.kind)
#define TYPE_FIELD(t, i) (TYPE_FIELDS (t)[i])
#define TYPE_FIELD_TYPE(t, i) (TYPE_FIELD (t, i).type)
#define TYPE_FIELD_NAME(t, i) (TYPE_FIELD (t, i).name)
#define TYPE_FIELD_BITPOS(t, i) (TYPE_FIELD (t, i).loc.bitpos)
#define TYPE_FIELD_ENUMVAL(t, i) (TYPE_FIELD (t, i).loc.enumval)
#define TYPE_FIELD_BITSIZE(t, i) ((int) TYPE_FIELD (t, i).bitsize)
#define TYPE_FIELD_LOC_KIND(t, i) (TYPE_FIELD (t, i).loc_kind)
#define TYPE_FIELD_ARTIFICIAL(t, i) (TYPE_FIELD (t, i).artificial)
#define TYPE_FIELD_PACKED(t, i) (TYPE_FIELD_BITSIZE (t, i) != 0)
#define TYPE_INDEX_TYPE(t) TYPE_FIELD_TYPE (t, 0)
#define TYPE_HAS_OWN_CPLUS(t)                                                 \
  (TYPE_SPECIFIC_KIND (t) == TYPE_SPECIFIC_CPLUS_STUFF                        \
   && TYPE_CPLUS_SPECIFIC (t) != &cplus_struct_default)
#define TYPE_N_BASECLASSES(t)                                                 \
  (TYPE_SPECIFIC_KIND (t) == TYPE_SPECIFIC_CPLUS_STUFF                        \
     ? TYPE_CPLUS_SPECIFIC (t)->n_baseclasses                                 \
     : 0)
#define TYPE_NFN_FIELDS(t)                                                    \
  (TYPE_SPECIFIC_KIND (t) == TYPE_SPECIFIC_CPLUS_STUFF                        \
     ? TYPE_CPLUS_SPECIFIC (t)->nfn_fields                                    \
     : 0)
#define TYPE_FN_FIELDLISTS(t) (TYPE_CPLUS_SPECIFIC (t)->fn_fieldlists)
#define TYPE_BASECLASS(t, i) TYPE_FIELD_TYPE (t, i)
#define B_TST(bits, i) ((bits)[(i) >> 3] & (1 << ((i) &7)))
#define TYPE_FIELD_VIRTUAL(t, i)                                              \
  (TYPE_CPLUS_SPECIFIC (t)->virtual_field_bits != 0                           \
   && B_TST (TYPE_CPLUS_SPECIFIC (t)->virtual_field_bits, i))
#define TYPE_FIELD_PRIVATE(t, i)                                              \
  (TYPE_SPECIFIC_KIND (t) == TYPE_SPECIFIC_CPLUS_STUFF                        \
   && TYPE_CPLUS_SPECIFIC (t)->private_field_bits != 0                        \
   && B_TST (TYPE_CPLUS_SPECIFIC (t)->private_field_bits, i))
#define TYPE_FIELD_PROTECTED(t, i)                                            \
  (TYPE_SPECIFIC_KIND (t) == TYPE_SPECIFIC_CPLUS_STUFF                        \
   && TYPE_CPLUS_SPECIFIC (t)->protected_field_bits != 0                      \
   && B_TST (TYPE_CPLUS_SPECIFIC (t)->protected_field_bits, i))

/* Storage of objfile-owned types: zeroed memory that lives until
   objfile_types_release (called by the object-file module when it frees
   OBJFILE), and the count of types defined for the statistics.  */
void *objfile_type_zalloc (struct objfile *objfile, size_t size);
void objfile_types_release (struct objfile *objfile);
int objfile_types_defined (struct objfile *objfile);

/* The settings of the type module.  */
extern int strict_type_checking;
extern int opaque_type_resolution;
/* Whether TYPE (after typedefs) is a structure or union known only by
   name: no fields or methods, and a stub.  A symbol of such a type is
   passed over while a complete definition may exist elsewhere.  */
int type_resolves_to_opaque (struct type *type);
/* When TYPE (after typedefs, pointers and references) is a struct or
   union, store in *LIST the names of its fields, base-class fields and
   methods (not constructors) that start with PREFIX, and return 1;
   otherwise return 0 (the completion of field names).  */
int struct_field_completion (struct type *type, const char *prefix,
			     char ***list);
extern unsigned int overload_debug;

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
void type_smash (struct type *type);
struct type *make_qualified_type (struct type *type, int new_flags,
				  struct type *storage);
struct type *alloc_type_arch (struct kezarch *kezarch);
struct type *type_alloc_same_owner (const struct type *type);
/* Zeroed storage of SIZE bytes with the owner of TYPE.  */
void *type_zalloc (const struct type *type, size_t size);
/* A copy of TEXT (or null) in storage with the owner of TYPE.  */
const char *type_strdup (const struct type *type, const char *text);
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
/* A new reference to TYPE that binds an rvalue ("T &&"), owned like
   TYPE.  */
struct type *rvalue_reference_type_to (struct type *type);
/* Mark the reference type TYPE as binding an rvalue.  */
void type_mark_rvalue_reference (struct type *type);
/* Whether TYPE is a reference that binds an rvalue.  */
int type_is_rvalue_reference (const struct type *type);
struct type *function_type_make (struct type *type, struct type **typeptr);
struct type *function_type_returning (struct type *type);
struct type *lookup_function_type_with_arguments (struct type *type,
						  int nparams,
						  struct type **param_types);
struct type *method_type_stub_new (struct type *type);
void type_set_method (struct type *type, struct type *self_type,
		      struct type *to_type, struct type_field *args, int nargs,
		      int varargs);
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
struct type *array_type_create (struct type *result, struct type *element_type,
				struct type *range_type);
struct type *array_type_create_with_stride (struct type *result,
					    struct type *element_type,
					    struct type *range_type,
					    unsigned int bit_stride);
struct type *array_type_for_range (struct type *element_type, LONGEST low,
				   LONGEST high);
/* Whether ARRAY is an array type whose upper bound is left open, as in
   "int[]".  */
int array_bound_is_open (struct type *array);
/* A copy of ARRAY, whose upper bound is open, that holds COUNT elements
   from its lower bound.  */
struct type *array_type_with_count (struct type *array, LONGEST count);
struct type *string_type_create (struct type *result, struct type *char_type,
				 struct type *range_type);
struct type *string_type_for_range (struct type *char_type, LONGEST low,
				    LONGEST high);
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
struct type *arch_float_type (struct kezarch *arch, int bit, const char *name,
			      const struct floatformat **floatformats);
struct type *arch_complex_type_new (struct kezarch *arch, const char *name,
				    struct type *target_type);
struct type *arch_flags_type_new (struct kezarch *arch, const char *name,
				  int length);
void append_flags_type_flag (struct type *type, int bitpos, const char *name);
struct type *arch_composite_type (struct kezarch *arch, const char *name,
				  enum type_code code);
struct type_field *composite_type_append_raw_field (struct type *t,
						    const char *name,
						    struct type *field);
void composite_type_append_field (struct type *t, const char *name,
				  struct type *field);
void composite_type_append_field_aligned (struct type *t, const char *name,
					  struct type *field, int alignment);

/* Copying and dynamic types.  */
struct htab *copied_types_table_new (struct objfile *objfile);
struct type *copy_type_recursive (struct objfile *objfile, struct type *type,
				  struct htab *copied_types);
int type_is_dynamic (struct type *type);
struct type *type_resolve_dynamic (struct type *type, CORE_ADDR addr);

/* Resolution and look-up.  */
struct type *check_typedef (struct type *type);
/* Whether the types a declaration of FROM is printed with (the targets
   of pointers, references, arrays, typedefs and functions, and function
   parameters; a structure, union or enumeration is printed by its name
   and ends the walk) include TO, FROM itself counted.  */
int type_declaration_reaches (struct type *from, struct type *to);
/* Whether those types of TYPE lead back to one of themselves, which only
   damaged information makes.  */
int type_declaration_has_cycle (struct type *type);
struct type *type_target_resolved (struct type *type);
const char *type_display_name (const struct type *type);
const char *type_name_or_error (struct type *type);
/* The primitive type named NAME of the language LA on ARCH, or null.  */
struct type *
language_primitive_type_by_name (const struct language_descriptor *la,
				 struct kezarch *arch, const char *name);
/* The boolean type of the language LA on ARCH: the type its boolean type
   symbol names when that is a boolean type, else its default.  */
struct type *language_bool_type_of (const struct language_descriptor *la,
				    struct kezarch *arch);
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
int vptr_field_index (struct type *type, struct type **basetypep);
int discrete_type_bounds (struct type *type, LONGEST *lowp, LONGEST *highp);
int array_type_bounds (struct type *type, LONGEST *low_bound,
		       LONGEST *high_bound);
int array_dimension_count (struct type *type);
void get_unsigned_type_max (struct type *type, ULONGEST *max);
void get_signed_type_minmax (struct type *type, LONGEST *min, LONGEST *max);
int is_integral_type (struct type *type);
int type_is_non_void_pointer (struct type *type);
int type_is_scalar_recursive (struct type *t);
int type_is_pointer_or_ref (const struct type *type);

/* Type comparison.  */
int types_deeply_equal (struct type *a, struct type *b);

/* Built-in types.  */
const struct builtin_type *builtin_type (struct kezarch *arch);
const struct objfile_builtin_type_set *
objfile_builtin_types (struct objfile *objfile);
/* Print every field of TYPE, for maintenance.  */
void type_dump_recursive (struct type *type, int spaces);

/* The built-in types of an architecture.  */
struct builtin_type
{
  struct type *void_type;
  struct type *char_type;
  struct type *short_type;
  struct type *int_type;
  struct type *long_type;
  struct type *signed_char_type;
  struct type *unsigned_char_type;
  struct type *unsigned_short_type;
  struct type *unsigned_int_type;
  struct type *unsigned_long_type;
  struct type *float_type;
  struct type *double_type;
  struct type *long_double_type;
  struct type *complex_type;
  struct type *double_complex_type;
  struct type *string_type;
  struct type *bool_type;
  struct type *long_long_type;
  struct type *unsigned_long_long_type;
  struct type *decimal32_type;
  struct type *decimal64_type;
  struct type *decimal128_type;
  struct type *true_char_type;
  struct type *true_unsigned_char_type;
  struct type *int0_type;
  struct type *int8_type;
  struct type *uint8_type;
  struct type *int16_type;
  struct type *uint16_type;
  struct type *int32_type;
  struct type *uint32_type;
  struct type *int64_type;
  struct type *uint64_type;
  struct type *int128_type;
  struct type *uint128_type;
  struct type *char16_type;
  struct type *char32_type;
  struct type *data_pointer_type;
  struct type *function_pointer_type;
  struct type *function_returning_function_pointer_type;
  struct type *internal_function_type;
  struct type *xmethod_type;
};

/* The built-in types of an object file (for symbols without debug
   information).  */
struct objfile_builtin_type_set
{
  struct type *void_type;
  struct type *char_type;
  struct type *short_type;
  struct type *int_type;
  struct type *long_type;
  struct type *long_long_type;
  struct type *signed_char_type;
  struct type *unsigned_char_type;
  struct type *unsigned_short_type;
  struct type *unsigned_int_type;
  struct type *unsigned_long_type;
  struct type *unsigned_long_long_type;
  struct type *float_type;
  struct type *double_type;
  struct type *long_double_type;
  struct type *core_addr_type;
  struct type *error_type;
  struct type *nodebug_text_type;
  struct type *nodebug_ifunc_type;
  struct type *nodebug_got_plt_type;
  struct type *nodebug_data_type;
  struct type *nodebug_unknown_type;
  struct type *nodebug_tls_type;
};

void keztypes_settings_init (void);

/* The mangled name of method METHOD_ID, overload SIGNATURE_ID, of
   TYPE.  */
char *cplus_method_mangle_name (struct type *type, int method_id,
				int signature_id);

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
