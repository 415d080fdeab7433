/* Types: records, constructors, qualified variants, derived types, ranges
   and arrays, architecture types, copying, dynamic types, resolution,
   look-up, the built-in sets, the settings and the type dump.  */

#include "defs.h"
#include "init.h"
#include "keztypes.h"

#include "bcache.h"
#include "cli/cli-decode.h"
#include "complaints.h"
#include "current-target.h"
#include "findvar.h"
#include "kezarch.h"
#include "objfiles.h"
#include "pager.h"
#include "symtab.h"
#include "buildsym.h"
#include "language.h"
#include "ui-file.h"
#include "symfile.h"
#include "psymtab.h"
#include "utils.h"
#include <unordered_set>
#include <demangle.h>
#include <floatformat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct type_cplus_part cplus_struct_default;

int strict_type_checking = 1;
int opaque_type_resolution = 1;
unsigned int overload_debug = 0;

/* Assertions of this module name its source file as keztypes.c.  */
#define types_assert(expr) kez_assert_in ("keztypes.c", expr, __func__, #expr)

/* ------------------------------------------------------------------ */
/* Storage of objfile-owned types.  */

namespace
{

typedef std::unordered_map<const struct type *, struct type *> copied_map;

struct objfile_type_store
{
  std::vector<std::unique_ptr<char[]>> blocks;
  std::vector<std::unique_ptr<copied_map>> copied_tables;
  int types_defined = 0;
};

std::unordered_map<struct objfile *, objfile_type_store> &
objfile_stores ()
{
  static std::unordered_map<struct objfile *, objfile_type_store> stores;
  return stores;
}

} // namespace

void *
objfile_type_zalloc (struct objfile *objfile, size_t size)
{
  auto &store = objfile_stores ()[objfile];
  std::unique_ptr<char[]> block (new char[size == 0 ? 1 : size]());
  void *result = block.get ();
  store.blocks.push_back (std::move (block));
  return result;
}

void
objfile_types_release (struct objfile *objfile)
{
  objfile_stores ().erase (objfile);
}

int
objfile_types_defined (struct objfile *objfile)
{
  auto &stores = objfile_stores ();
  auto it = stores.find (objfile);
  return it == stores.end () ? 0 : it->second.types_defined;
}

/* Zeroed storage with the owner of TYPE.  */
void *
type_zalloc (const struct type *type, size_t size)
{
  if (TYPE_OBJFILE_OWNED (type))
    return objfile_type_zalloc (type->main->owner.objfile, size);
  return mem_zalloc_checked (size);
}

int
type_field_count (struct type *type)
{
  return TYPE_NFIELDS (type);
}

void
function_type_params_set (struct type *ftype, int nparams,
			  struct type *const *params)
{
  struct type_field *fields = (struct type_field *) type_zalloc (
    ftype, nparams * sizeof (struct type_field));
  TYPE_NFIELDS (ftype) = nparams;
  TYPE_FIELDS (ftype) = fields;
  for (int i = 0; i < nparams; i++)
    {
      TYPE_FIELD_TYPE (ftype, i) = params[i];
      TYPE_FIELD_ARTIFICIAL (ftype, i) = 0;
    }
}

/* The mangled name of signature SIGNATURE_ID of method METHOD_ID of TYPE,
   in a new string the caller frees: the physical name itself for names
   already mangled in the new scheme ("_Z"), operators, destructors and
   full constructors; otherwise the method's name (left out for a
   constructor), "__", "C" and "V" for a const and a volatile method, the
   length and name of TYPE (not for a "Q" or "t" physical name), then the
   physical name.  */
char *
cplus_method_mangle_name (struct type *type, int method_id, int signature_id)
{
  struct type_method *f = TYPE_FN_FIELDLISTS (type)[method_id].fn_fields;
  const char *field_name = TYPE_FN_FIELDLISTS (type)[method_id].name;
  const char *physname = f[signature_id].physname;
  const char *newname = TYPE_NAME (type);
  int is_full_physname_constructor;
  int is_constructor;
  int is_destructor
    = language_names_of (language_cplus).destructor_kind (physname);
  char buf[20];
  const char *const_prefix = f[signature_id].is_const ? "C" : "";
  const char *volatile_prefix = f[signature_id].is_volatile ? "V" : "";

  is_full_physname_constructor
    = language_names_of (language_cplus).constructor_kind (physname);
  is_constructor
    = is_full_physname_constructor
      || (newname != nullptr && strcmp (field_name, newname) == 0);

  if (!is_destructor)
    is_destructor = strncmp (physname, "__dt", 4) == 0;

  if (strncmp (physname, "_Z", 2) == 0
      || language_names_of (language_cplus).is_operator_name (field_name))
    return xstrdup (physname);
  if (is_destructor || is_full_physname_constructor)
    return xstrdup (physname);

  int len = newname == nullptr ? 0 : (int) strlen (newname);
  if (physname[0] == 'Q' || physname[0] == 't')
    {
      len = 0;
      xsnprintf (buf, sizeof buf, "__%s%s", const_prefix, volatile_prefix);
    }
  else
    xsnprintf (buf, sizeof buf, "__%s%s%d", const_prefix, volatile_prefix,
	       len);

  std::string mangled;
  if (!is_constructor)
    mangled += field_name;
  mangled += buf;
  if (newname != nullptr && len > 0)
    mangled += newname;
  mangled += physname;
  return xstrdup (mangled.c_str ());
}

/* Whether TYPE (typedefs resolved) or one of its base classes, searched
   depth first, has a data member or a method named NAME, spaces in names
   ignored.  Returns 1 with IS_A_FIELD_OF_THIS filled (the type that holds
   the member, and the field or the method list), else 0 and
   IS_A_FIELD_OF_THIS untouched.  */
int
type_has_member_named (struct type *type, const char *name,
		       struct field_of_this_result *is_a_field_of_this)
{
  type = check_typedef (type);

  for (int i = TYPE_NFIELDS (type) - 1; i >= TYPE_N_BASECLASSES (type); i--)
    {
      const char *t_field_name = TYPE_FIELD_NAME (type, i);
      if (t_field_name != nullptr
	  && names_equal_ignoring_space (t_field_name, name) == 0)
	{
	  is_a_field_of_this->type = type;
	  is_a_field_of_this->field = &TYPE_FIELD (type, i);
	  return 1;
	}
    }

  for (int i = TYPE_NFN_FIELDS (type) - 1; i >= 0; --i)
    if (names_equal_ignoring_space (TYPE_FN_FIELDLISTS (type)[i].name, name)
	== 0)
      {
	is_a_field_of_this->type = type;
	is_a_field_of_this->fn_field
	  = (struct fn_fieldlist *) &TYPE_FN_FIELDLISTS (type)[i];
	return 1;
      }

  for (int i = TYPE_N_BASECLASSES (type) - 1; i >= 0; i--)
    if (type_has_member_named (TYPE_BASECLASS (type, i), name,
			       is_a_field_of_this))
      return 1;
  return 0;
}

struct type *
type_aggregate_of_this (struct type *type)
{
  struct type *t = check_typedef (type);
  if (TYPE_CODE (t) == TYPE_CODE_PTR || TYPE_CODE (t) == TYPE_CODE_REF)
    t = check_typedef (TYPE_TARGET_TYPE (t));
  if (TYPE_CODE (t) != TYPE_CODE_STRUCT && TYPE_CODE (t) != TYPE_CODE_UNION)
    return nullptr;
  return t;
}

int
type_is_opaque (struct type *type)
{
  /* No typedef resolution here: resolving an opaque type asks for its
     complete type again.  */
  if ((TYPE_CODE (type) == TYPE_CODE_STRUCT
       || TYPE_CODE (type) == TYPE_CODE_UNION)
      && TYPE_NFIELDS (type) == 0
      && (!TYPE_HAS_OWN_CPLUS (type) || TYPE_NFN_FIELDS (type) == 0)
      && (TYPE_STUB (type) || !TYPE_STUB_SUPPORTED (type)))
    return 1;
  return 0;
}

const char *
type_strdup (const struct type *type, const char *text)
{
  if (text == nullptr)
    return nullptr;
  size_t len = strlen (text) + 1;
  char *copy = (char *) type_zalloc (type, len);
  memcpy (copy, text, len);
  return copy;
}

/* ------------------------------------------------------------------ */
/* Allocation and owners.  */

struct type *
alloc_type (struct objfile *objfile)
{
  types_assert (objfile != NULL);
  struct type *t
    = (struct type *) objfile_type_zalloc (objfile, sizeof (struct type));
  t->main
    = (struct type_main *) objfile_type_zalloc (objfile, sizeof (type_main));
  t->main->flag_objfile_owned = 1;
  t->main->owner.objfile = objfile;
  t->main->code = TYPE_CODE_UNDEF;
  t->main->vptr_fieldno = -1;
  t->type_chain = t;
  objfile_stores ()[objfile].types_defined++;
  return t;
}

struct type *
alloc_type_arch (struct kezarch *kezarch)
{
  types_assert (kezarch != NULL);
  struct type *t = (struct type *) mem_zalloc_checked (sizeof (struct type));
  t->main = (struct type_main *) mem_zalloc_checked (sizeof (type_main));
  t->main->owner.kezarch = kezarch;
  t->main->code = TYPE_CODE_UNDEF;
  t->main->vptr_fieldno = -1;
  t->type_chain = t;
  return t;
}

struct type *
type_alloc_same_owner (const struct type *type)
{
  if (TYPE_OBJFILE_OWNED (type))
    return alloc_type (type->main->owner.objfile);
  return alloc_type_arch (type->main->owner.kezarch);
}

struct kezarch *
type_owner_arch (const struct type *type)
{
  if (TYPE_OBJFILE_OWNED (type))
    return objfile_arch (type->main->owner.objfile);
  return type->main->owner.kezarch;
}

void
type_smash (struct type *type)
{
  int objfile_owned = type->main->flag_objfile_owned;
  auto owner = type->main->owner;
  memset (type->main, 0, sizeof (struct type_main));
  type->main->flag_objfile_owned = objfile_owned;
  type->main->owner = owner;
  type->type_chain = type;
}

/* Give TYPE a zeroed function part.  */
static void
type_func_part_alloc (struct type *type)
{
  type->main->type_specific_kind = TYPE_SPECIFIC_FUNC;
  type->main->type_specific.func_stuff
    = (struct type_func_part *) type_zalloc (type,
					     sizeof (struct type_func_part));
}

/* A new type of CODE and LENGTH bytes named NAME (not copied), owned by
   OBJFILE (which must not be null), with FLAGS (the TYPE_FLAG_* bits, no
   instance flags) set.  "char" is made of no sign; structures, unions and
   namespaces get the shared default C++ part, functions a part of their
   own and floating-point types a format slot.  */
struct type *
init_type (enum type_code code, int length, int flags, const char *name,
	   struct objfile *objfile)
{
  struct type *type = alloc_type (objfile);
  type->main->code = code;
  type->length = length;

  types_assert (!(flags & (TYPE_FLAG_MIN - 1)));
  struct type_main *m = type->main;
  m->flag_unsigned = (flags & TYPE_FLAG_UNSIGNED) != 0;
  m->flag_nosign = (flags & TYPE_FLAG_NOSIGN) != 0;
  m->flag_stub = (flags & TYPE_FLAG_STUB) != 0;
  m->flag_target_stub = (flags & TYPE_FLAG_TARGET_STUB) != 0;
  m->flag_static = (flags & TYPE_FLAG_STATIC) != 0;
  m->flag_prototyped = (flags & TYPE_FLAG_PROTOTYPED) != 0;
  m->flag_incomplete = (flags & TYPE_FLAG_INCOMPLETE) != 0;
  m->flag_varargs = (flags & TYPE_FLAG_VARARGS) != 0;
  m->flag_vector = (flags & TYPE_FLAG_VECTOR) != 0;
  m->flag_fixed_instance = (flags & TYPE_FIXED_INSTANCE) != 0;
  m->flag_stub_supported = (flags & TYPE_STUB_SUPPORTED) != 0;
  m->flag_ifunc = (flags & TYPE_FLAG_IFUNC) != 0;

  m->name = name;
  if (name != nullptr && strcmp (name, "char") == 0)
    m->flag_nosign = 1;

  switch (code)
    {
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
    case TYPE_CODE_NAMESPACE:
      m->type_specific_kind = TYPE_SPECIFIC_CPLUS_STUFF;
      m->type_specific.cplus_stuff = &cplus_struct_default;
      break;
    case TYPE_CODE_FUNC:
      type_func_part_alloc (type);
      break;
    case TYPE_CODE_FLT:
      m->type_specific_kind = TYPE_SPECIFIC_FLOATFORMAT;
      break;
    default:
      break;
    }
  return type;
}

void
type_cplus_part_alloc (struct type *type)
{
  if (TYPE_HAS_OWN_CPLUS (type))
    return;
  type->main->type_specific_kind = TYPE_SPECIFIC_CPLUS_STUFF;
  type->main->type_specific.cplus_stuff
    = (struct type_cplus_part *) type_zalloc (type,
					      sizeof (struct type_cplus_part));
}

void
type_faldor_part_alloc (struct type *type)
{
  type->main->type_specific_kind = TYPE_SPECIFIC_FALDOR_STUFF;
  type->main->type_specific.faldor_stuff
    = (struct type_faldor_part *) type_zalloc (
      type, sizeof (struct type_faldor_part));
}

int
field_is_static_member (const struct type_field *field)
{
  return field->loc_kind == FIELD_LOC_PHYSADDR
	 || field->loc_kind == FIELD_LOC_PHYSNAME;
}

/* ------------------------------------------------------------------ */
/* Qualified variants.  */

/* The variant of TYPE whose instance flags are NEW_FLAGS: the one on
   TYPE's ring of variants when there is one, else a new one sharing TYPE's
   main record, added to the ring.  A new variant is built in STORAGE when
   it is not null (it must have TYPE's owner), else allocated with TYPE's
   owner.  */
struct type *
make_qualified_type (struct type *type, int new_flags, struct type *storage)
{
  struct type *ntype = type;
  do
    {
      if (ntype->instance_flags == new_flags)
	return ntype;
      ntype = ntype->type_chain;
    }
  while (ntype != type);

  if (storage != nullptr)
    {
      ntype = storage;
      types_assert (TYPE_OBJFILE (type) == TYPE_OBJFILE (storage));
    }
  else
    ntype = (struct type *) type_zalloc (type, sizeof (struct type));

  ntype->main = type->main;
  ntype->pointer_type = nullptr;
  ntype->reference_type = nullptr;
  ntype->type_chain = type->type_chain;
  type->type_chain = ntype;
  ntype->instance_flags = new_flags;
  ntype->length = type->length;
  return ntype;
}

/* The variant of TYPE that is const when IS_CONST and volatile when
   IS_VOLATILE, its other instance flags kept.  When TYPEPTR is not null,
   the variant is stored there, and a type already in *TYPEPTR (of TYPE's
   owner) is the storage of a new variant.  */
struct type *
make_cv_type (int is_const, int is_volatile, struct type *type,
	      struct type **typeptr)
{
  int new_flags
    = (type->instance_flags & ~(TYPE_FLAG_CONST | TYPE_FLAG_VOLATILE));
  if (is_const)
    new_flags |= TYPE_FLAG_CONST;
  if (is_volatile)
    new_flags |= TYPE_FLAG_VOLATILE;

  struct type *storage = nullptr;
  if (typeptr != nullptr && *typeptr != nullptr)
    {
      types_assert (TYPE_OBJFILE (*typeptr) == TYPE_OBJFILE (type));
      storage = *typeptr;
    }
  struct type *ntype = make_qualified_type (type, new_flags, storage);
  if (typeptr != nullptr)
    *typeptr = ntype;
  return ntype;
}

struct type *
type_with_restrict (struct type *type)
{
  return make_qualified_type (type, type->instance_flags | TYPE_FLAG_RESTRICT,
			      nullptr);
}

struct type *
type_with_address_space (struct type *type, int space_flag)
{
  int new_flags = ((type->instance_flags
		    & ~(TYPE_FLAG_CODE_SPACE | TYPE_FLAG_DATA_SPACE
			| TYPE_INSTANCE_FLAG_ADDRESS_CLASS_ALL))
		   | space_flag);
  return make_qualified_type (type, new_flags, nullptr);
}

int
address_space_from_name (struct kezarch *arch, const char *name)
{
  int type_flags;
  if (strcmp (name, "code") == 0)
    return TYPE_FLAG_CODE_SPACE;
  if (strcmp (name, "data") == 0)
    return TYPE_FLAG_DATA_SPACE;
  if (arch != nullptr && kezarch_address_class_name_to_type_flags_p (arch)
      && kezarch_address_class_name_to_type_flags (arch, name, &type_flags))
    return type_flags;
  raise_error ("Unknown address space specifier: \"%s\"", name);
}

const char *
address_space_name_of (struct kezarch *arch, int space_flag)
{
  if (space_flag & TYPE_FLAG_CODE_SPACE)
    return "code";
  if (space_flag & TYPE_FLAG_DATA_SPACE)
    return "data";
  if ((space_flag & TYPE_INSTANCE_FLAG_ADDRESS_CLASS_ALL) && arch != nullptr
      && kezarch_address_class_type_flags_to_name_p (arch))
    return kezarch_address_class_type_flags_to_name (arch, space_flag);
  return nullptr;
}

/* ------------------------------------------------------------------ */
/* Derived types.  */

/* Reuse *TYPEPTR as storage (smashed, ring kept) or allocate a type with
   TYPE's owner.  */
static struct type *
derived_type_storage (struct type *type, struct type **typeptr)
{
  struct type *ntype;
  if (typeptr != nullptr && *typeptr != nullptr)
    {
      ntype = *typeptr;
      struct type *chain = ntype->type_chain;
      type_smash (ntype);
      ntype->type_chain = chain;
    }
  else
    {
      ntype = type_alloc_same_owner (type);
      if (typeptr != nullptr)
	*typeptr = ntype;
    }
  return ntype;
}

static void
set_length_on_ring (struct type *type, unsigned int length)
{
  struct type *chain = type;
  do
    {
      chain->length = length;
      chain = chain->type_chain;
    }
  while (chain != type);
}

/* The pointer to TYPE, or with IS_REFERENCE the reference to it, as a type
   of the pointer width of TYPE's architecture, cached on TYPE.  With
   TYPEPTR null, or *TYPEPTR null, the cached type is returned (and stored
   in *TYPEPTR); otherwise the type is built in *TYPEPTR (smashed, its ring
   of variants kept) or in a new type of TYPE's owner stored in *TYPEPTR,
   and becomes the cached one.  */
static struct type *
make_pointer_or_reference (struct type *type, struct type **typeptr,
			   int is_reference)
{
  struct type *&cache
    = is_reference ? type->reference_type : type->pointer_type;
  struct type *ntype = cache;
  if (ntype != nullptr)
    {
      if (typeptr == nullptr)
	return ntype;
      if (*typeptr == nullptr)
	{
	  *typeptr = ntype;
	  return ntype;
	}
    }
  ntype = derived_type_storage (type, typeptr);
  ntype->main->target_type = type;
  cache = ntype;
  ntype->length = kezarch_ptr_bit (type_owner_arch (type)) / 8;
  if (is_reference)
    ntype->main->code = TYPE_CODE_REF;
  else
    {
      ntype->main->code = TYPE_CODE_PTR;
      ntype->main->flag_unsigned = 1;
    }
  set_length_on_ring (ntype, ntype->length);
  return ntype;
}

struct type *
pointer_type_make (struct type *type, struct type **typeptr)
{
  return make_pointer_or_reference (type, typeptr, 0);
}

struct type *
pointer_type_to (struct type *type)
{
  return pointer_type_make (type, nullptr);
}

struct type *
reference_type_make (struct type *type, struct type **typeptr)
{
  return make_pointer_or_reference (type, typeptr, 1);
}

struct type *
reference_type_to (struct type *type)
{
  return reference_type_make (type, nullptr);
}

/* The main records of the reference types that bind an rvalue.  */
static std::unordered_set<const struct type_main *> &
rvalue_reference_mains (void)
{
  static std::unordered_set<const struct type_main *> set;
  return set;
}

struct type *
rvalue_reference_type_to (struct type *type)
{
  /* Kept apart from the shared lvalue reference of TYPE.  */
  struct type *ntype = type_alloc_same_owner (type);
  ntype->main->target_type = type;
  ntype->main->code = TYPE_CODE_REF;
  ntype->length = kezarch_ptr_bit (type_owner_arch (type)) / 8;
  type_mark_rvalue_reference (ntype);
  return ntype;
}

void
type_mark_rvalue_reference (struct type *type)
{
  rvalue_reference_mains ().insert (type->main);
}

int
type_is_rvalue_reference (const struct type *type)
{
  return TYPE_CODE (type) == TYPE_CODE_REF
	 && rvalue_reference_mains ().count (type->main) != 0;
}

struct type *
function_type_make (struct type *type, struct type **typeptr)
{
  struct type *ntype = derived_type_storage (type, typeptr);
  ntype->main->target_type = type;
  ntype->length = 1;
  ntype->main->code = TYPE_CODE_FUNC;
  type_func_part_alloc (ntype);
  return ntype;
}

struct type *
function_type_returning (struct type *type)
{
  return function_type_make (type, nullptr);
}

/* A function type returning TYPE with the NPARAMS parameter types
   PARAM_TYPES: a null last entry makes the function variadic and is
   dropped, a void last entry (then the only one) makes it prototyped
   without parameters.  The fields are allocated with the function type's
   owner.  */
struct type *
lookup_function_type_with_arguments (struct type *type, int nparams,
				     struct type **param_types)
{
  struct type *fn = function_type_returning (type);
  if (nparams > 0)
    {
      if (param_types[nparams - 1] == nullptr)
	{
	  --nparams;
	  fn->main->flag_varargs = 1;
	}
      else if (TYPE_CODE (check_typedef (param_types[nparams - 1]))
	       == TYPE_CODE_VOID)
	{
	  --nparams;
	  types_assert (nparams == 0);
	  fn->main->flag_prototyped = 1;
	}
    }
  fn->main->nfields = nparams;
  fn->main->flds.fields = (struct type_field *) type_zalloc (
    fn, size_mul_checked (nparams, sizeof (struct type_field)));
  for (int i = 0; i < nparams; i++)
    fn->main->flds.fields[i].type = param_types[i];
  return fn;
}

struct type *
method_type_stub_new (struct type *type)
{
  struct type *mtype = type_alloc_same_owner (type);
  mtype->main->code = TYPE_CODE_METHOD;
  mtype->length = 1;
  mtype->main->flag_stub = 1;
  mtype->main->target_type = type;
  return mtype;
}

void
type_set_method (struct type *type, struct type *self_type,
		 struct type *to_type, struct type_field *args, int nargs,
		 int varargs)
{
  type_smash (type);
  type->main->vptr_basetype = self_type;
  type->main->target_type = to_type;
  type->main->flds.fields = args;
  type->main->nfields = nargs;
  if (varargs)
    type->main->flag_varargs = 1;
  type->length = 1;
  type->main->code = TYPE_CODE_METHOD;
}

void
type_set_member_pointer (struct type *type, struct type *self_type,
			 struct type *to_type)
{
  type_smash (type);
  type->main->target_type = to_type;
  type->main->vptr_basetype = self_type;
  type->length = kezarch_ptr_bit (type_owner_arch (to_type)) / 8;
  type->main->code = TYPE_CODE_MEMBERPTR;
}

struct type *
member_pointer_type_to (struct type *to_type, struct type *self_type)
{
  struct type *mtype = type_alloc_same_owner (to_type);
  type_set_member_pointer (mtype, self_type, to_type);
  return mtype;
}

void
replace_type (struct type *ntype, struct type *type)
{
  *ntype->main = *type->main;
  struct type *chain = ntype;
  do
    {
      types_assert (TYPE_ADDRESS_CLASS_ALL (chain) == 0);
      chain->length = type->length;
      chain = chain->type_chain;
    }
  while (chain != ntype);
  types_assert (TYPE_INSTANCE_FLAGS (ntype) == TYPE_INSTANCE_FLAGS (type));
}

/* ------------------------------------------------------------------ */
/* Ranges, arrays, strings, sets and vectors.  */

/* Make RESULT (null: a new type of INDEX_TYPE's owner) the range of
   INDEX_TYPE from LOW to HIGH, the bounds copied; its length is that of
   INDEX_TYPE, or left for later when INDEX_TYPE is a stub.  A constant
   non-negative low bound makes the range unsigned.  Returns RESULT.  */
struct type *
range_type_create_with_bounds (struct type *result, struct type *index_type,
			       const struct dynamic_prop *low,
			       const struct dynamic_prop *high)
{
  if (result == nullptr)
    result = type_alloc_same_owner (index_type);
  result->main->code = TYPE_CODE_RANGE;
  result->main->target_type = index_type;
  if (TYPE_STUB (index_type))
    result->main->flag_target_stub = 1;
  else
    result->length = check_typedef (index_type)->length;
  struct type_range_bounds *bounds = (struct type_range_bounds *) type_zalloc (
    result, sizeof (struct type_range_bounds));
  bounds->low = *low;
  bounds->high = *high;
  result->main->flds.bounds = bounds;
  if (low->kind == BOUND_CONST && low->data.const_val >= 0)
    result->main->flag_unsigned = 1;
  return result;
}

struct type *
range_type_new (struct type *result, struct type *index_type, LONGEST low,
		LONGEST high)
{
  struct dynamic_prop lo = {}, hi = {};
  lo.kind = BOUND_CONST;
  lo.data.const_val = low;
  hi.kind = BOUND_CONST;
  hi.data.const_val = high;
  return range_type_create_with_bounds (result, index_type, &lo, &hi);
}

/* The byte length of N elements of ELEMENT_LENGTH bytes (or BIT_STRIDE
   bits each); counts from debug information that do not fit in a type's
   length are refused before anything is allocated for them.  */
static unsigned int
array_length_checked (LONGEST n, unsigned int element_length,
		      unsigned int bit_stride)
{
  if (n <= 0)
    return 0;
  ULONGEST bytes;
  if (bit_stride != 0)
    {
      if ((ULONGEST) n > (UINT64_MAX - 7) / bit_stride)
	raise_error ("Array of %s elements is too large.", plongest (n));
      bytes = ((ULONGEST) n * bit_stride + 7) / 8;
    }
  else
    {
      if (element_length != 0 && (ULONGEST) n > UINT64_MAX / element_length)
	raise_error ("Array of %s elements is too large.", plongest (n));
      bytes = (ULONGEST) n * element_length;
    }
  if (bytes > UINT32_MAX)
    raise_error ("Array of %s elements is too large.", plongest (n));
  return (unsigned int) bytes;
}

/* Make RESULT (null: a new type of RANGE_TYPE's owner) the array of
   ELEMENT_TYPE indexed by RANGE_TYPE, each element BIT_STRIDE bits apart
   (0: the element's length).  With constant bounds the length is the
   element count times the stride, and a count that cannot be a length
   raises "Array of N elements is too large."; otherwise the length is 0.
   An array of length 0 is marked as having a stub target.  Returns RESULT.  */
struct type *
array_type_create_with_stride (struct type *result, struct type *element_type,
			       struct type *range_type,
			       unsigned int bit_stride)
{
  if (result == nullptr)
    result = type_alloc_same_owner (range_type);
  result->main->code = TYPE_CODE_ARRAY;
  result->main->target_type = element_type;

  if (TYPE_RANGE_DATA (range_type) != nullptr
      && TYPE_LOW_BOUND_KIND (range_type) == BOUND_CONST
      && TYPE_HIGH_BOUND_KIND (range_type) == BOUND_CONST)
    {
      LONGEST low = 0, high = 0;
      if (discrete_type_bounds (range_type, &low, &high) < 0)
	low = high = 0;
      unsigned int element_length = check_typedef (element_type)->length;
      LONGEST n;
      if (high < low || __builtin_sub_overflow (high, low, &n)
	  || __builtin_add_overflow (n, (LONGEST) 1, &n))
	n = high < low ? 0 : INT64_MAX;
      result->length = array_length_checked (n, element_length, bit_stride);
    }
  else
    result->length = 0;

  result->main->nfields = 1;
  result->main->flds.fields
    = (struct type_field *) type_zalloc (result, sizeof (struct type_field));
  result->main->flds.fields[0].type = range_type;
  result->main->vptr_fieldno = -1;
  if (bit_stride != 0)
    result->main->flds.fields[0].bitsize = bit_stride;
  if (result->length == 0)
    result->main->flag_target_stub = 1;
  return result;
}

struct type *
array_type_create (struct type *result, struct type *element_type,
		   struct type *range_type)
{
  return array_type_create_with_stride (result, element_type, range_type, 0);
}

int
array_bound_is_open (struct type *array)
{
  array = check_typedef (array);
  if (TYPE_CODE (array) != TYPE_CODE_ARRAY || TYPE_NFIELDS (array) != 1)
    return 0;
  struct type *range = TYPE_INDEX_TYPE (array);
  return (TYPE_RANGE_DATA (range) != nullptr
	  && TYPE_HIGH_BOUND_KIND (range) == BOUND_UNDEFINED);
}

struct type *
array_type_with_count (struct type *array, LONGEST count)
{
  array = check_typedef (array);
  struct type *range = TYPE_INDEX_TYPE (array);
  LONGEST low
    = (TYPE_LOW_BOUND_KIND (range) == BOUND_CONST ? TYPE_LOW_BOUND (range)
						  : 0);
  LONGEST high;
  if (__builtin_add_overflow (low, count - 1, &high))
    raise_error ("Array of %s elements is too large.", plongest (count));
  struct type *sized
    = range_type_new (nullptr, TYPE_TARGET_TYPE (range), low, high);
  return array_type_create (nullptr, TYPE_TARGET_TYPE (array), sized);
}

struct type *
array_type_for_range (struct type *element_type, LONGEST low, LONGEST high)
{
  struct type *index_type
    = builtin_type (type_owner_arch (element_type))->int_type;
  struct type *range = range_type_new (nullptr, index_type, low, high);
  return array_type_create (nullptr, element_type, range);
}

struct type *
string_type_create (struct type *result, struct type *char_type,
		    struct type *range_type)
{
  result = array_type_create (result, char_type, range_type);
  result->main->code = TYPE_CODE_STRING;
  return result;
}

struct type *
string_type_for_range (struct type *char_type, LONGEST low, LONGEST high)
{
  struct type *result = array_type_for_range (char_type, low, high);
  result->main->code = TYPE_CODE_STRING;
  return result;
}

/* Make RESULT (null: a new type of DOMAIN_TYPE's owner) the set over
   DOMAIN_TYPE: one bit per value of its bounds, rounded up to bytes, and
   unsigned when the low bound is not negative; a stub domain leaves the
   length for later.  Returns RESULT.  */
struct type *
set_type_create (struct type *result, struct type *domain_type)
{
  if (result == nullptr)
    result = type_alloc_same_owner (domain_type);
  result->main->code = TYPE_CODE_SET;
  result->main->nfields = 1;
  result->main->flds.fields
    = (struct type_field *) type_zalloc (result, sizeof (struct type_field));
  if (!TYPE_STUB (domain_type))
    {
      LONGEST low, high;
      if (discrete_type_bounds (domain_type, &low, &high) < 0)
	low = high = 0;
      LONGEST bits = high - low + 8;
      result->length = bits > 0 ? (unsigned int) (bits / 8) : 0;
      if (low >= 0)
	result->main->flag_unsigned = 1;
    }
  result->main->flds.fields[0].type = domain_type;
  return result;
}

void
type_mark_vector (struct type *array_type)
{
  struct type *inner = array_type;
  while (TYPE_CODE (TYPE_TARGET_TYPE (inner)) == TYPE_CODE_ARRAY)
    inner = TYPE_TARGET_TYPE (inner);
  struct type *elt = TYPE_TARGET_TYPE (inner);
  if (TYPE_CODE (elt) == TYPE_CODE_INT)
    inner->main->target_type
      = make_qualified_type (elt, elt->instance_flags | TYPE_NOTTEXT, nullptr);
  array_type->main->flag_vector = 1;
}

struct type *
vector_type_new (struct type *element_type, int n)
{
  struct type *array = array_type_for_range (element_type, 0, n - 1);
  type_mark_vector (array);
  return array;
}

/* ------------------------------------------------------------------ */
/* Architecture-owned types.  */

struct type *
arch_type_new (struct kezarch *arch, enum type_code code, int length,
	       const char *name)
{
  struct type *t = alloc_type_arch (arch);
  t->main->code = code;
  t->length = length;
  if (name != nullptr)
    t->main->name = mem_strdup (name);
  return t;
}

/* A type of CODE and BITS bits for ARCH, unsigned when IS_UNSIGNED.  */
static struct type *
arch_sized_type_new (struct kezarch *arch, enum type_code code, int bits,
		     int is_unsigned, const char *name)
{
  struct type *t = arch_type_new (arch, code, bits / 8, name);
  if (is_unsigned)
    t->main->flag_unsigned = 1;
  return t;
}

struct type *
arch_integer_type_new (struct kezarch *arch, int bits, int is_unsigned,
		       const char *name)
{
  struct type *t
    = arch_sized_type_new (arch, TYPE_CODE_INT, bits, is_unsigned, name);
  if (name != nullptr && strcmp (name, "char") == 0)
    t->main->flag_nosign = 1;
  return t;
}

struct type *
arch_char_type_new (struct kezarch *arch, int bits, int is_unsigned,
		    const char *name)
{
  return arch_sized_type_new (arch, TYPE_CODE_CHAR, bits, is_unsigned, name);
}

struct type *
arch_bool_type_new (struct kezarch *arch, int bits, int is_unsigned,
		    const char *name)
{
  return arch_sized_type_new (arch, TYPE_CODE_BOOL, bits, is_unsigned, name);
}

struct type *
arch_float_type (struct kezarch *arch, int bit, const char *name,
		 const struct floatformat **floatformats)
{
  if (bit == -1)
    {
      types_assert (floatformats != NULL);
      types_assert (floatformats[0] != NULL && floatformats[1] != NULL);
      bit = floatformats[0]->totalsize;
    }
  types_assert (bit >= 0);
  struct type *t = arch_type_new (arch, TYPE_CODE_FLT, bit / 8, name);
  t->main->type_specific.floatformat = floatformats;
  return t;
}

struct type *
arch_complex_type_new (struct kezarch *arch, const char *name,
		       struct type *target_type)
{
  struct type *t
    = arch_type_new (arch, TYPE_CODE_COMPLEX, 2 * target_type->length, name);
  t->main->target_type = target_type;
  return t;
}

struct type *
arch_flags_type_new (struct kezarch *arch, const char *name, int length)
{
  struct type *t = arch_type_new (arch, TYPE_CODE_FLAGS, length, name);
  t->main->flag_unsigned = 1;
  int nfields = (int) size_mul_checked (length, 8);
  t->main->nfields = nfields;
  t->main->flds.fields = (struct type_field *) mem_zalloc_checked (
    size_mul_checked (nfields, sizeof (struct type_field)));
  return t;
}

void
append_flags_type_flag (struct type *type, int bitpos, const char *name)
{
  types_assert (TYPE_CODE (type) == TYPE_CODE_FLAGS);
  types_assert (bitpos < TYPE_NFIELDS (type));
  types_assert (bitpos >= 0);
  struct type_field *f = &TYPE_FIELD (type, bitpos);
  f->loc_kind = FIELD_LOC_BITPOS;
  if (name != nullptr)
    {
      f->name = mem_strdup (name);
      f->loc.bitpos = bitpos;
    }
  else
    f->loc.bitpos = -1;
}

struct type *
arch_composite_type (struct kezarch *arch, const char *name,
		     enum type_code code)
{
  types_assert (code == TYPE_CODE_STRUCT || code == TYPE_CODE_UNION);
  struct type *t = arch_type_new (arch, code, 0, nullptr);
  t->main->tagname = name;
  t->main->type_specific_kind = TYPE_SPECIFIC_CPLUS_STUFF;
  t->main->type_specific.cplus_stuff = &cplus_struct_default;
  return t;
}

struct type_field *
composite_type_append_raw_field (struct type *t, const char *name,
				 struct type *field)
{
  int n = t->main->nfields + 1;
  t->main->flds.fields = (struct type_field *) mem_realloc_checked (
    t->main->flds.fields, size_mul_checked (n, sizeof (struct type_field)));
  struct type_field *f = &t->main->flds.fields[n - 1];
  memset (f, 0, sizeof *f);
  f->type = field;
  f->name = name;
  t->main->nfields = n;
  return f;
}

/* Append a field NAME of type FIELD to the structure or union T.  A union
   grows to its largest field; in a structure the field follows the
   previous one, its bit position rounded up to ALIGNMENT bytes (0: no
   alignment), and T's length grows by the field and the padding.  */
void
composite_type_append_field_aligned (struct type *t, const char *name,
				     struct type *field, int alignment)
{
  struct type_field *f = composite_type_append_raw_field (t, name, field);
  if (TYPE_CODE (t) == TYPE_CODE_UNION)
    {
      if (t->length < field->length)
	t->length = field->length;
    }
  else if (TYPE_CODE (t) == TYPE_CODE_STRUCT)
    {
      t->length += field->length;
      int n = TYPE_NFIELDS (t);
      if (n > 1)
	{
	  struct type_field *prev = &t->main->flds.fields[n - 2];
	  f->loc.bitpos = prev->loc.bitpos + 8 * (int) prev->type->length;
	  if (alignment != 0)
	    {
	      int left = f->loc.bitpos % (alignment * 8);
	      if (left != 0)
		{
		  f->loc.bitpos += alignment * 8 - left;
		  t->length += (alignment * 8 - left) / 8;
		}
	    }
	}
    }
}

void
composite_type_append_field (struct type *t, const char *name,
			     struct type *field)
{
  composite_type_append_field_aligned (t, name, field, 0);
}

/* ------------------------------------------------------------------ */
/* Copying.  */

struct type *
copy_type (const struct type *type)
{
  types_assert (TYPE_OBJFILE_OWNED (type));
  struct type *ntype = type_alloc_same_owner (type);
  ntype->instance_flags = type->instance_flags;
  ntype->length = type->length;
  *ntype->main = *type->main;
  return ntype;
}

struct htab *
copied_types_table_new (struct objfile *objfile)
{
  /* The table lives as long as the object file's type storage.  */
  auto &store = objfile_stores ()[objfile];
  store.copied_tables.emplace_back (new copied_map (1));
  return (struct htab *) store.copied_tables.back ().get ();
}

/* A copy of TYPE, owned by its architecture instead of OBJFILE (which must
   own it), for values that outlive the object file; a type OBJFILE does
   not own is returned as it is.  Names, fields, target and vptr base types
   are copied deeply; COPIED_TYPES maps each type copied so far to its
   copy, so that shared and cyclic parts are copied once.  Bounds computed
   at run time are left undefined in the copy; a field location of no known
   kind is an internal error.  */
struct type *
copy_type_recursive (struct objfile *objfile, struct type *type,
		     struct htab *copied_types)
{
  if (!TYPE_OBJFILE_OWNED (type))
    return type;
  types_assert (TYPE_OBJFILE (type) == objfile);

  copied_map &table = *(copied_map *) copied_types;
  auto found = table.find (type);
  if (found != table.end ())
    return found->second;

  struct kezarch *arch = type_owner_arch (type);
  struct type *new_type = alloc_type_arch (arch);
  table[type] = new_type;

  *new_type->main = *type->main;
  new_type->main->flag_objfile_owned = 0;
  new_type->main->owner.kezarch = arch;
  new_type->main->name
    = type->main->name ? mem_strdup (type->main->name) : nullptr;
  new_type->main->tagname
    = type->main->tagname ? mem_strdup (type->main->tagname) : nullptr;
  new_type->instance_flags = type->instance_flags;
  new_type->length = type->length;

  if (TYPE_CODE (type) == TYPE_CODE_RANGE)
    {
      if (TYPE_RANGE_DATA (type) != nullptr)
	{
	  auto *bounds = (struct type_range_bounds *) mem_zalloc_checked (
	    sizeof (struct type_range_bounds));
	  *bounds = *TYPE_RANGE_DATA (type);
	  /* Run-time bounds point into the object file's debug
	     information, which goes away with it: the copy keeps them as
	     undefined.  */
	  if (bounds->low.kind == BOUND_LOCEXPR
	      || bounds->low.kind == BOUND_LOCLIST)
	    bounds->low = {};
	  if (bounds->high.kind == BOUND_LOCEXPR
	      || bounds->high.kind == BOUND_LOCLIST)
	    bounds->high = {};
	  new_type->main->flds.bounds = bounds;
	}
    }
  else if (TYPE_NFIELDS (type) > 0)
    {
      int n = TYPE_NFIELDS (type);
      new_type->main->flds.fields = (struct type_field *) mem_zalloc_checked (
	size_mul_checked (n, sizeof (struct type_field)));
      for (int i = 0; i < n; i++)
	{
	  const struct type_field *of = &TYPE_FIELD (type, i);
	  struct type_field *nf = &new_type->main->flds.fields[i];
	  nf->artificial = of->artificial;
	  nf->bitsize = of->bitsize;
	  if (of->type != nullptr)
	    nf->type = copy_type_recursive (objfile, of->type, copied_types);
	  if (of->name != nullptr)
	    nf->name = mem_strdup (of->name);
	  nf->loc_kind = of->loc_kind;
	  switch (of->loc_kind)
	    {
	    case FIELD_LOC_BITPOS:
	      nf->loc.bitpos = of->loc.bitpos;
	      break;
	    case FIELD_LOC_ENUMVAL:
	      nf->loc.enumval = of->loc.enumval;
	      break;
	    case FIELD_LOC_PHYSADDR:
	      nf->loc.physaddr = of->loc.physaddr;
	      break;
	    case FIELD_LOC_PHYSNAME:
	      nf->loc.physname = mem_strdup (of->loc.physname);
	      break;
	    default:
	      raise_internal_error ("keztypes.c", __LINE__,
				    "Unexpected type field location kind: %d",
				    (int) of->loc_kind);
	    }
	}
    }

  if (TYPE_TARGET_TYPE (type) != nullptr)
    new_type->main->target_type
      = copy_type_recursive (objfile, TYPE_TARGET_TYPE (type), copied_types);
  if (TYPE_VPTR_BASETYPE (type) != nullptr)
    new_type->main->vptr_basetype
      = copy_type_recursive (objfile, TYPE_VPTR_BASETYPE (type), copied_types);

  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
    case TYPE_CODE_NAMESPACE:
      new_type->main->type_specific_kind = TYPE_SPECIFIC_CPLUS_STUFF;
      new_type->main->type_specific.cplus_stuff = &cplus_struct_default;
      break;
    case TYPE_CODE_FLT:
      /* The format pair is shared: formats are static data.  */
      break;
    case TYPE_CODE_FUNC:
      type_func_part_alloc (new_type);
      break;
    default:
      new_type->main->type_specific_kind = TYPE_SPECIFIC_NONE;
      new_type->main->type_specific.cplus_stuff = nullptr;
      break;
    }
  return new_type;
}

/* ------------------------------------------------------------------ */
/* Dynamic types.  */

/* One step of a walk down a type's parts: the type whose parts are being
   walked and the step above it.  Damaged debug information can make a
   structure that holds itself, through its members, a typedef or an
   array's elements; a walk meets such a type again among its own
   ancestors and goes no further down.  */
struct type_walk_step
{
  const void *main;
  const type_walk_step *up;
};

static bool
type_walk_reached (const type_walk_step *steps, const struct type *type)
{
  for (const type_walk_step *s = steps; s != nullptr; s = s->up)
    if (s->main == type->main)
      return true;
  return false;
}

static int type_is_dynamic_internal (struct type *type, int top_level,
				     const type_walk_step *up);

/* A bound is dynamic when it is computed at run time.  An undefined bound
   (an array of unknown size, like "int[]" or a flexible array member) stays
   undefined whatever the address, so it leaves the range static.  */
static int
bound_is_dynamic (int kind)
{
  return kind == BOUND_LOCEXPR || kind == BOUND_LOCLIST;
}

static int
range_is_dynamic (struct type *range)
{
  return (bound_is_dynamic (TYPE_LOW_BOUND_KIND (range))
	  || bound_is_dynamic (TYPE_HIGH_BOUND_KIND (range)));
}

/* Whether TYPE has a part whose size or place is known only at run time.
   UP is the chain of the types whose parts are being walked: a type met
   again there holds itself, and the walk of its parts already under way
   answers for it.  */
static int
type_is_dynamic_internal (struct type *type, int top_level,
			  const type_walk_step *up)
{
  type = check_typedef (type);
  if (top_level && TYPE_CODE (type) == TYPE_CODE_REF)
    type = check_typedef (TYPE_TARGET_TYPE (type));
  if (type_walk_reached (up, type))
    return 0;
  const type_walk_step here = { type->main, up };

  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_RANGE:
      return range_is_dynamic (type);
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_STRING:
      /* A string is an array of characters: one whose length is known
	 only at run time (such as a Fortran argument of assumed length)
	 is resolved the same way.  */
      types_assert (TYPE_NFIELDS (type) == 1);
      if (type_is_dynamic_internal (TYPE_INDEX_TYPE (type), 0, &here))
	return 1;
      return type_is_dynamic_internal (TYPE_TARGET_TYPE (type), 0, &here);
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
      for (int i = 0; i < TYPE_NFIELDS (type); i++)
	if (!field_is_static_member (&TYPE_FIELD (type, i))
	    && type_is_dynamic_internal (TYPE_FIELD_TYPE (type, i), 0, &here))
	  return 1;
      return 0;
    default:
      return 0;
    }
}

int
type_is_dynamic (struct type *type)
{
  return type_is_dynamic_internal (type, 1, nullptr);
}

static struct type *resolve_dynamic_internal (struct type *type,
					      CORE_ADDR addr, int top_level,
					      const type_walk_step *up);

/* A copy of the range DYN_RANGE_TYPE whose bounds are the constants its
   dynamic bounds evaluate to now (an upper bound that is a count is turned
   into the last index); a bound that cannot be evaluated is left
   undefined.  The copy is marked as evaluated.  */
static struct type *
resolve_dynamic_range (struct type *dyn_range_type)
{
  types_assert (TYPE_CODE (dyn_range_type) == TYPE_CODE_RANGE);
  struct type_range_bounds *b = TYPE_RANGE_DATA (dyn_range_type);
  struct dynamic_prop low = {}, high = {};
  CORE_ADDR value;
  if (dwarf_bound_evaluate (&b->low, &value))
    {
      low.kind = BOUND_CONST;
      low.data.const_val = (LONGEST) value;
    }
  if (dwarf_bound_evaluate (&b->high, &value))
    {
      high.kind = BOUND_CONST;
      high.data.const_val = (LONGEST) value;
      if (b->upper_bound_is_count)
	high.data.const_val = low.data.const_val + high.data.const_val - 1;
    }
  struct type *range = range_type_create_with_bounds (
    copy_type (dyn_range_type), TYPE_TARGET_TYPE (dyn_range_type), &low,
    &high);
  TYPE_RANGE_DATA (range)->bound_evaluated = 1;
  return range;
}

/* A string of the length its index range gives now.  */
static struct type *
resolve_dynamic_string (struct type *type)
{
  struct type *range = check_typedef (TYPE_INDEX_TYPE (type));
  range = resolve_dynamic_range (range);
  return string_type_create (copy_type (type), TYPE_TARGET_TYPE (type), range);
}

static struct type *
resolve_dynamic_array (struct type *type, CORE_ADDR addr,
		       const type_walk_step *up)
{
  types_assert (TYPE_CODE (type) == TYPE_CODE_ARRAY);
  struct type *range = check_typedef (TYPE_INDEX_TYPE (type));
  range = resolve_dynamic_range (range);
  struct type *elt = TYPE_TARGET_TYPE (type);
  if (TYPE_CODE (check_typedef (elt)) == TYPE_CODE_ARRAY)
    elt = resolve_dynamic_internal (elt, addr, 0, up);
  return array_type_create (copy_type (type), elt, range);
}

/* A copy of TYPE's main record and fields, for resolution.  */
static struct type *
copy_type_and_fields (struct type *type)
{
  struct type *rt = copy_type (type);
  size_t n = TYPE_NFIELDS (type);
  rt->main->flds.fields = (struct type_field *) type_zalloc (
    rt, size_mul_checked (n, sizeof (struct type_field)));
  if (n > 0)
    memcpy (rt->main->flds.fields, TYPE_FIELDS (type),
	    n * sizeof (struct type_field));
  return rt;
}

static struct type *
resolve_dynamic_union (struct type *type, CORE_ADDR addr,
		       const type_walk_step *up)
{
  struct type *rt = copy_type_and_fields (type);
  unsigned int max_len = 0;
  for (int i = 0; i < TYPE_NFIELDS (rt); i++)
    {
      if (field_is_static_member (&TYPE_FIELD (rt, i)))
	continue;
      struct type *t
	= resolve_dynamic_internal (TYPE_FIELD_TYPE (rt, i), addr, 0, up);
      TYPE_FIELD (rt, i).type = t;
      max_len = std::max (max_len, check_typedef (t)->length);
    }
  rt->length = max_len;
  return rt;
}

/* A copy of the structure TYPE (with fields) at ADDR in which every data
   member's type is resolved; only the last member may change, any other
   raises "Attempt to resolve a variably-sized type which appears in the
   interior of a structure type".  The copy's length ends at its last
   member.  */
static struct type *
resolve_dynamic_struct (struct type *type, CORE_ADDR addr,
			const type_walk_step *up)
{
  types_assert (TYPE_NFIELDS (type) > 0);
  struct type *rt = copy_type_and_fields (type);
  int n = TYPE_NFIELDS (rt);
  for (int i = 0; i < n; i++)
    {
      if (field_is_static_member (&TYPE_FIELD (rt, i)))
	continue;
      struct type *old = TYPE_FIELD_TYPE (rt, i);
      struct type *t = resolve_dynamic_internal (old, addr, 0, up);
      if (t != old && i != n - 1)
	raise_error ("Attempt to resolve a variably-sized type which appears "
		     "in the interior of a structure type");
      TYPE_FIELD (rt, i).type = t;
    }
  rt->length = TYPE_FIELD_BITPOS (rt, n - 1) / 8
	       + check_typedef (TYPE_FIELD_TYPE (rt, n - 1))->length;
  return rt;
}

/* TYPE at ADDR with its dynamic parts resolved (TOP_LEVEL: TYPE itself is
   the object's type, so a reference at the top is followed), or TYPE
   itself when nothing in it is dynamic.  UP is the walk of the types that
   hold TYPE; a type that holds itself raises "Cannot resolve a type that
   contains itself (NAME)".  Typedefs and references are copied with a
   resolved target; arrays, strings, ranges, unions and structures are
   resolved by their own functions.  */
static struct type *
resolve_dynamic_internal (struct type *type, CORE_ADDR addr, int top_level,
			  const type_walk_step *up)
{
  if (!type_is_dynamic_internal (check_typedef (type), top_level, nullptr))
    return type;
  /* A type that holds itself would be resolved without end.  */
  if (type_walk_reached (up, type))
    raise_error ("Cannot resolve a type that contains itself (%s)",
		 type_display_name (type) != nullptr ? type_display_name (type)
						     : "<cyclic type>");
  const type_walk_step here = { type->main, up };

  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_TYPEDEF:
      {
	struct type *copy = copy_type (type);
	copy->main->target_type = resolve_dynamic_internal (
	  TYPE_TARGET_TYPE (type), addr, top_level, &here);
	return copy;
      }
    case TYPE_CODE_REF:
      {
	CORE_ADDR target = memory_read_typed_address (addr, type);
	struct type *copy = copy_type (type);
	copy->main->target_type = resolve_dynamic_internal (
	  TYPE_TARGET_TYPE (type), target, top_level, &here);
	return copy;
      }
    case TYPE_CODE_ARRAY:
      return resolve_dynamic_array (type, addr, &here);
    case TYPE_CODE_STRING:
      return resolve_dynamic_string (type);
    case TYPE_CODE_RANGE:
      return resolve_dynamic_range (type);
    case TYPE_CODE_UNION:
      return resolve_dynamic_union (type, addr, &here);
    case TYPE_CODE_STRUCT:
      return resolve_dynamic_struct (type, addr, &here);
    default:
      return type;
    }
}

struct type *
type_resolve_dynamic (struct type *type, CORE_ADDR addr)
{
  return resolve_dynamic_internal (type, addr, 1, nullptr);
}

/* ------------------------------------------------------------------ */
/* Resolution.  */

/* Merge the instance flags of TARGET into ACCUMULATED: the outermost
   space and address-class qualifiers win.  */
static int
merge_instance_flags (int accumulated, int target)
{
  int space = TYPE_FLAG_CODE_SPACE | TYPE_FLAG_DATA_SPACE;
  if (accumulated & space)
    target &= ~space;
  if (accumulated & TYPE_INSTANCE_FLAG_ADDRESS_CLASS_ALL)
    target &= ~TYPE_INSTANCE_FLAG_ADDRESS_CLASS_ALL;
  return accumulated | target;
}

/* Whether A and B have the same owner object file (architecture-owned
   types all count as one).  */
static int
same_objfile (const struct type *a, const struct type *b)
{
  return TYPE_OBJFILE (a) == TYPE_OBJFILE (b);
}

/* The types the declaration of T is printed with.  */
static void
type_declaration_parts (struct type *t, std::vector<struct type *> *out)
{
  switch (TYPE_CODE (t))
    {
    case TYPE_CODE_FUNC:
    case TYPE_CODE_METHOD:
      for (int i = 0; i < TYPE_NFIELDS (t); i++)
	out->push_back (TYPE_FIELD_TYPE (t, i));
      out->push_back (TYPE_TARGET_TYPE (t));
      break;
    case TYPE_CODE_PTR:
    case TYPE_CODE_REF:
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_TYPEDEF:
    case TYPE_CODE_MEMBERPTR:
    case TYPE_CODE_METHODPTR:
      out->push_back (TYPE_TARGET_TYPE (t));
      break;
    default:
      break;
    }
}

int
type_declaration_reaches (struct type *from, struct type *to)
{
  std::vector<struct type *> pending (1, from);
  std::unordered_set<const void *> seen;
  while (!pending.empty ())
    {
      struct type *t = pending.back ();
      pending.pop_back ();
      if (t == nullptr || !seen.insert (t->main).second)
	continue;
      if (t->main == to->main)
	return 1;
      type_declaration_parts (t, &pending);
    }
  return 0;
}

/* Whether the declaration of TYPE reaches itself again through its parts
   (fields, targets, base classes, as type_declaration_parts lists them),
   found by a depth-first walk over the types' main records.  Returns 1 for
   a cycle, else 0.  */
int
type_declaration_has_cycle (struct type *type)
{
  /* A depth-first walk: a part met again while its own walk is under way
     closes a cycle.  */
  enum
  {
    walking = 1,
    done = 2
  };
  std::unordered_map<const void *, int> state;
  std::vector<std::pair<struct type *, bool>> stack;
  stack.emplace_back (type, false);
  while (!stack.empty ())
    {
      auto [t, leaving] = stack.back ();
      stack.pop_back ();
      if (t == nullptr)
	continue;
      if (leaving)
	{
	  state[t->main] = done;
	  continue;
	}
      int &s = state[t->main];
      if (s == walking)
	return 1;
      if (s == done)
	continue;
      s = walking;
      stack.emplace_back (t, true);
      std::vector<struct type *> parts;
      type_declaration_parts (t, &parts);
      for (struct type *part : parts)
	stack.emplace_back (part, false);
    }
  return 0;
}

/* Take base class I out of class TYPE: its field and the bits of the
   fields after it move down by one.  */
static void
base_class_remove (struct type *type, int i)
{
  struct type_cplus_part *cp = TYPE_CPLUS_SPECIFIC (type);
  int n = TYPE_NFIELDS (type);
  struct type_field *fields = TYPE_FIELDS (type);
  std::copy (fields + i + 1, fields + n, fields + i);
  for (unsigned char *bits :
       { cp->virtual_field_bits, cp->private_field_bits,
	 cp->protected_field_bits, cp->ignore_field_bits })
    if (bits != nullptr)
      {
	for (int j = i; j < n - 1; j++)
	  if (B_TST (bits, j + 1))
	    bits[j >> 3] |= 1 << (j & 7);
	  else
	    bits[j >> 3] &= ~(1 << (j & 7));
	bits[(n - 1) >> 3] &= ~(1 << ((n - 1) & 7));
      }
  type->main->nfields = n - 1;
  cp->n_baseclasses--;
  if (TYPE_VPTR_FIELDNO (type) > i)
    type->main->vptr_fieldno--;
  cp->dynamic_class = 0;
}

/* Leave out of class TYPE, once, the base classes that lead back to it
   or to a class whose bases are being walked here: as complete types,
   which a declaration of a base becomes only now, the reader could not
   see every such circle.  Damaged debug information alone makes one;
   every walk of the bases would go round it for ever.  */
static void
base_classes_check (struct type *type)
{
  struct type_main *m = type->main;
  if (m->flag_bases_checked || m->flag_bases_checking)
    return;
  struct checking_mark
  {
    struct type_main *m;
    ~checking_mark ()
    {
      m->flag_bases_checking = 0;
    }
  } mark{ m };
  m->flag_bases_checking = 1;
  for (int i = 0; i < TYPE_N_BASECLASSES (type);)
    {
      struct type *base = check_typedef (TYPE_BASECLASS (type, i));
      if (base->main == m || base->main->flag_bases_checking)
	{
	  raise_complaint (
	    &symfile_complaints, "class %s is among its own base classes",
	    type_display_name (type) != nullptr ? type_display_name (type)
						: "<anonymous>");
	  base_class_remove (type, i);
	  continue;
	}
      i++;
    }
  m->flag_bases_checked = 1;
}

/* The real type of TYPE: typedefs followed (a typedef without a target is
   looked up by name in the structure domain, and the result kept on it
   unless it lives in another object file), an opaque structure or union
   replaced by its complete definition when opaque-type resolution is on, a
   stub replaced by the type its name finds, and the length of a range on a
   stub target filled in.  The instance flags met on the way are merged
   into the result, and TYPE's length becomes the result's.  While symbols
   are being read, nothing is looked up.  A class whose base classes lead
   back to it loses those bases once, with the complaint "class %s is among
   its own base classes".  A stub without a name complains "stub type has
   NULL name" and returns it qualified.  */
struct type *
check_typedef (struct type *type)
{
  struct type *orig_type = type;
  int instance_flags = type->instance_flags;

  while (TYPE_CODE (type) == TYPE_CODE_TYPEDEF)
    {
      if (TYPE_TARGET_TYPE (type) == nullptr)
	{
	  if (currently_reading_symbols)
	    return make_qualified_type (type, instance_flags, nullptr);
	  const char *name = type_display_name (type);
	  if (name == nullptr)
	    {
	      raise_complaint (&symfile_complaints, "stub type has NULL name");
	      return make_qualified_type (type, instance_flags, nullptr);
	    }
	  struct symbol *sym
	    = lookup_symbol (name, nullptr, STRUCT_DOMAIN, nullptr);
	  struct type *target;
	  if (sym != nullptr)
	    target = symbol_type (sym);
	  else
	    target = alloc_type_arch (type_owner_arch (type));
	  /* Keep the target unless it lives in another object file: a
	     new placeholder or an architecture type is kept too, so the
	     look-up happens once and later calls see the same type.  */
	  if (!TYPE_OBJFILE_OWNED (target) || same_objfile (target, type))
	    type->main->target_type = target;
	  type = target;
	}
      else
	type = TYPE_TARGET_TYPE (type);
      instance_flags
	= merge_instance_flags (instance_flags, type->instance_flags);
    }

  if ((TYPE_CODE (type) == TYPE_CODE_STRUCT
       || TYPE_CODE (type) == TYPE_CODE_UNION)
      && TYPE_NFIELDS (type) == 0
      && (!TYPE_HAS_OWN_CPLUS (type) || TYPE_NFN_FIELDS (type) == 0)
      && (TYPE_STUB (type) || !TYPE_STUB_SUPPORTED (type))
      && opaque_type_resolution && !currently_reading_symbols)
    {
      const char *name = type_display_name (type);
      if (name == nullptr)
	{
	  raise_complaint (&symfile_complaints, "stub type has NULL name");
	  return make_qualified_type (type, instance_flags, nullptr);
	}
      struct type *newtype = complete_type_lookup (name);
      if (newtype != nullptr && newtype != type)
	{
	  if (same_objfile (newtype, type))
	    type = make_qualified_type (newtype, type->instance_flags, type);
	  else
	    type = newtype;
	}
    }
  else if (TYPE_STUB (type) && !currently_reading_symbols)
    {
      const char *name = type_display_name (type);
      if (name == nullptr)
	{
	  raise_complaint (&symfile_complaints, "stub type has NULL name");
	  return make_qualified_type (type, instance_flags, nullptr);
	}
      struct symbol *sym
	= lookup_symbol (name, nullptr, STRUCT_DOMAIN, nullptr);
      if (sym != nullptr && symbol_type (sym) != type)
	{
	  struct type *found = symbol_type (sym);
	  if (same_objfile (found, type))
	    type = make_qualified_type (found, type->instance_flags, type);
	  else
	    type = found;
	}
    }

  if (TYPE_TARGET_STUB (type) && TYPE_TARGET_TYPE (type) != nullptr)
    {
      struct type *target = check_typedef (TYPE_TARGET_TYPE (type));
      if (!TYPE_STUB (target) && !TYPE_TARGET_STUB (target)
	  && TYPE_CODE (type) == TYPE_CODE_RANGE)
	{
	  type->length = target->length;
	  type->main->flag_target_stub = 0;
	}
    }

  if (TYPE_CODE (type) == TYPE_CODE_STRUCT && TYPE_N_BASECLASSES (type) > 0
      && !currently_reading_symbols)
    base_classes_check (type);

  type = make_qualified_type (type, instance_flags, nullptr);
  orig_type->length = type->length;
  return type;
}

struct type *
type_target_resolved (struct type *type)
{
  if (type == nullptr || TYPE_TARGET_TYPE (type) == nullptr)
    return nullptr;
  return check_typedef (TYPE_TARGET_TYPE (type));
}

const char *
type_display_name (const struct type *type)
{
  if (TYPE_TAG_NAME (type) != nullptr)
    return TYPE_TAG_NAME (type);
  return TYPE_NAME (type);
}

const char *
type_name_or_error (struct type *type)
{
  struct type *saved = type;
  type = check_typedef (type);
  const char *name = type_display_name (type);
  if (name != nullptr)
    return name;
  name = type_display_name (saved);
  if (name != nullptr)
    return name;
  struct objfile *objfile = TYPE_OBJFILE (saved);
  raise_error ("Invalid anonymous type %s [in module %s], FABREL PR "
	       "debug/47510 bug?",
	       "<anonymous>",
	       objfile != nullptr ? objfile_name (objfile) : "<arch>");
}

/* ------------------------------------------------------------------ */
/* Look-up.  */

struct type *
language_bool_type_of (const struct language_descriptor *la,
		       struct kezarch *arch)
{
  struct language_arch_info *info = language_arch_info_of (la, arch);
  if (info->bool_type_symbol != nullptr)
    {
      struct symbol *sym
	= lookup_symbol (info->bool_type_symbol, nullptr, VAR_DOMAIN, nullptr);
      if (sym != nullptr)
	{
	  struct type *type = symbol_type (sym);
	  if (type != nullptr && TYPE_CODE (type) == TYPE_CODE_BOOL)
	    return type;
	}
    }
  return info->bool_type_default;
}

struct type *
language_primitive_type_by_name (const struct language_descriptor *la,
				 struct kezarch *arch, const char *name)
{
  struct language_arch_info *info = language_arch_info_of (la, arch);
  if (info->primitive_types == nullptr)
    return nullptr;
  for (struct type **p = info->primitive_types; *p != nullptr; p++)
    if (TYPE_NAME (*p) != nullptr && strcmp (TYPE_NAME (*p), name) == 0)
      return *p;
  return nullptr;
}

struct type *
type_lookup_by_name (const struct language_descriptor *lang,
		     struct kezarch *arch, const char *name,
		     const struct block *block, int noerr)
{
  struct symbol *sym = lookup_symbol (name, block, VAR_DOMAIN, nullptr);
  if (sym != nullptr && symbol_class (sym) == LOC_TYPEDEF)
    return symbol_type (sym);
  struct type *t = language_primitive_type_by_name (lang, arch, name);
  if (t != nullptr)
    return t;
  if (noerr)
    return nullptr;
  raise_error ("No type named %s.", name);
}

struct type *
unsigned_type_lookup_by_name (const struct language_descriptor *lang,
			      struct kezarch *arch, const char *name)
{
  std::string full = std::string ("unsigned ") + name;
  return type_lookup_by_name (lang, arch, full.c_str (), nullptr, 0);
}

struct type *
signed_type_lookup_by_name (const struct language_descriptor *lang,
			    struct kezarch *arch, const char *name)
{
  std::string full = std::string ("signed ") + name;
  struct type *t = type_lookup_by_name (lang, arch, full.c_str (), nullptr, 1);
  if (t != nullptr)
    return t;
  return type_lookup_by_name (lang, arch, name, nullptr, 0);
}

static struct type *
tag_lookup (const char *name, const struct block *block, enum type_code code,
	    const char *missing, const char *wrong)
{
  struct symbol *sym = lookup_symbol (name, block, STRUCT_DOMAIN, nullptr);
  if (sym == nullptr)
    raise_error (missing, name);
  struct type *t = symbol_type (sym);
  if (TYPE_CODE (t) != code)
    raise_error (wrong, name);
  return t;
}

struct type *
struct_type_lookup (const char *name, const struct block *block)
{
  return tag_lookup (name, block, TYPE_CODE_STRUCT, "No struct type named %s.",
		     "This context has class, union or enum %s, "
		     "not a struct.");
}

struct type *
union_type_lookup (const char *name, const struct block *block)
{
  return tag_lookup (name, block, TYPE_CODE_UNION, "No union type named %s.",
		     "This context has class, struct or enum %s, "
		     "not a union.");
}

struct type *
enum_type_lookup (const char *name, const struct block *block)
{
  return tag_lookup (name, block, TYPE_CODE_ENUM, "No enum type named %s.",
		     "This context has class, struct or union %s, "
		     "not an enum.");
}

struct type *
template_type_lookup (const char *name, struct type *type,
		      const struct block *block)
{
  std::string full = std::string (name) + "<"
		     + (TYPE_NAME (type) != nullptr ? TYPE_NAME (type) : "")
		     + " >";
  struct symbol *sym
    = lookup_symbol (full.c_str (), block, VAR_DOMAIN, nullptr);
  if (sym == nullptr)
    raise_error ("No template type named %s.", name);
  if (TYPE_CODE (symbol_type (sym)) != TYPE_CODE_STRUCT)
    raise_error ("This context has class, union or enum %s, not a struct.",
		 name);
  return symbol_type (sym);
}

/* The field number of the virtual-table pointer of TYPE, or of the first
   base class that has one, with the type that holds it in *BASETYPEP (when
   not null); -1 when there is none.  A pointer found in a base class of
   the same object file is kept on TYPE for the next call.  */
int
vptr_field_index (struct type *type, struct type **basetypep)
{
  type = check_typedef (type);
  if (TYPE_VPTR_FIELDNO (type) >= 0)
    {
      if (basetypep != nullptr)
	*basetypep = TYPE_VPTR_BASETYPE (type);
      return TYPE_VPTR_FIELDNO (type);
    }
  for (int i = 0; i < TYPE_N_BASECLASSES (type); i++)
    {
      struct type *base = check_typedef (TYPE_BASECLASS (type, i));
      struct type *holder = nullptr;
      int fieldno = vptr_field_index (base, &holder);
      if (fieldno >= 0)
	{
	  if (same_objfile (base, type))
	    {
	      type->main->vptr_fieldno = fieldno;
	      type->main->vptr_basetype = holder;
	    }
	  if (basetypep != nullptr)
	    *basetypep = holder;
	  return fieldno;
	}
    }
  return -1;
}

/* The bounds of the discrete TYPE (typedefs resolved) in *LOWP and *HIGHP:
   a range's bounds, the smallest and largest enumerator (an enumeration
   without negative values is marked unsigned; none at all gives 0 and -1),
   0 and 1 for a boolean, and the full range of an integer or character of
   TYPE's length.  Returns 1 for a range, 0 for the other discrete types,
   -1 (bounds untouched) for an integer wider than LONGEST or a type that
   is not discrete.  */
int
discrete_type_bounds (struct type *type, LONGEST *lowp, LONGEST *highp)
{
  type = check_typedef (type);
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_RANGE:
      *lowp = TYPE_LOW_BOUND (type);
      *highp = TYPE_HIGH_BOUND (type);
      return 1;
    case TYPE_CODE_ENUM:
      if (TYPE_NFIELDS (type) > 0)
	{
	  LONGEST lo = TYPE_FIELD_ENUMVAL (type, 0);
	  LONGEST hi = lo;
	  for (int i = 1; i < TYPE_NFIELDS (type); i++)
	    {
	      lo = std::min (lo, TYPE_FIELD_ENUMVAL (type, i));
	      hi = std::max (hi, TYPE_FIELD_ENUMVAL (type, i));
	    }
	  if (lo >= 0)
	    type->main->flag_unsigned = 1;
	  *lowp = lo;
	  *highp = hi;
	}
      else
	{
	  *lowp = 0;
	  *highp = -1;
	}
      return 0;
    case TYPE_CODE_BOOL:
      *lowp = 0;
      *highp = 1;
      return 0;
    case TYPE_CODE_INT:
      if (type->length > sizeof (LONGEST))
	return -1;
      if (!TYPE_UNSIGNED (type))
	{
	  unsigned int bits = type->length * 8;
	  if (bits == 0)
	    {
	      *lowp = 0;
	      *highp = -1;
	      return 0;
	    }
	  ULONGEST top = (ULONGEST) 1 << (bits - 1);
	  *lowp = (LONGEST) (0 - top);
	  *highp = (LONGEST) (top - 1);
	  return 0;
	}
      /* Fall through.  */
    case TYPE_CODE_CHAR:
      {
	*lowp = 0;
	unsigned int bits = type->length * 8;
	if (bits == 0)
	  {
	    *highp = -1;
	    return 0;
	  }
	if (bits > 64)
	  bits = 64;
	ULONGEST top = (ULONGEST) 1 << (bits - 1);
	*highp = (LONGEST) (top | (top - 1));
	return 0;
      }
    default:
      return -1;
    }
}

/* The bounds of the array TYPE's index in *LOW_BOUND and *HIGH_BOUND
   (either may be null).  Returns 1 when they are known, 0 (nothing stored)
   when TYPE has no index type, the index is not discrete, or a bound asked
   for is undefined.  */
int
array_type_bounds (struct type *type, LONGEST *low_bound, LONGEST *high_bound)
{
  if (TYPE_NFIELDS (type) < 1)
    return 0;
  struct type *index = TYPE_INDEX_TYPE (type);
  if (index == nullptr)
    return 0;
  LONGEST low = 0, high = 0;
  if (discrete_type_bounds (index, &low, &high) < 0)
    return 0;
  struct type *rindex = check_typedef (index);
  if (TYPE_CODE (rindex) == TYPE_CODE_RANGE)
    {
      if (low_bound != nullptr
	  && TYPE_LOW_BOUND_KIND (rindex) == BOUND_UNDEFINED)
	return 0;
      if (high_bound != nullptr
	  && TYPE_HIGH_BOUND_KIND (rindex) == BOUND_UNDEFINED)
	return 0;
    }
  if (low_bound != nullptr)
    *low_bound = low;
  if (high_bound != nullptr)
    *high_bound = high;
  return 1;
}

int
array_dimension_count (struct type *type)
{
  int n = 0;
  type = check_typedef (type);
  /* A character string is one element, not one more dimension: an
     array of strings has as many subscripts as the array itself.  */
  while (TYPE_CODE (type) == TYPE_CODE_ARRAY)
    {
      n++;
      type = check_typedef (TYPE_TARGET_TYPE (type));
    }
  return n;
}

void
get_unsigned_type_max (struct type *type, ULONGEST *max)
{
  type = check_typedef (type);
  types_assert (TYPE_CODE (type) == TYPE_CODE_INT && TYPE_UNSIGNED (type));
  types_assert (TYPE_LENGTH (type) <= sizeof (ULONGEST));
  unsigned int n = TYPE_LENGTH (type) * 8;
  *max = n >= 64 ? UINT64_MAX : (((ULONGEST) 1 << n) - 1);
}

void
get_signed_type_minmax (struct type *type, LONGEST *min, LONGEST *max)
{
  type = check_typedef (type);
  types_assert (TYPE_CODE (type) == TYPE_CODE_INT && !TYPE_UNSIGNED (type));
  types_assert (TYPE_LENGTH (type) <= sizeof (LONGEST));
  unsigned int n = TYPE_LENGTH (type) * 8;
  ULONGEST top = n == 0 ? 0 : (ULONGEST) 1 << (n - 1);
  *min = (LONGEST) (0 - top);
  *max = (LONGEST) (top - 1);
}

int
is_integral_type (struct type *type)
{
  if (type == nullptr)
    return 0;
  type = check_typedef (type);
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_INT:
    case TYPE_CODE_RANGE:
    case TYPE_CODE_ENUM:
    case TYPE_CODE_FLAGS:
    case TYPE_CODE_CHAR:
    case TYPE_CODE_BOOL:
      return 1;
    default:
      return 0;
    }
}

int
type_is_non_void_pointer (struct type *type)
{
  if (type == nullptr)
    return 0;
  type = check_typedef (type);
  return TYPE_CODE (type) == TYPE_CODE_PTR
	 && TYPE_CODE (TYPE_TARGET_TYPE (type)) != TYPE_CODE_VOID;
}

/* Whether T holds a single scalar: 1 for a scalar, an array or string of
   one element, a structure of one member, or a union of members all of
   which are, each looked at in the same way; 0 for sets and everything
   else.  */
int
type_is_scalar_recursive (struct type *t)
{
  t = check_typedef (t);
  switch (TYPE_CODE (t))
    {
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_STRING:
      if (TYPE_NFIELDS (t) == 1
	  && TYPE_CODE (check_typedef (TYPE_INDEX_TYPE (t)))
	       == TYPE_CODE_RANGE)
	{
	  LONGEST low, high;
	  if (array_type_bounds (t, &low, &high) && low == high)
	    return type_is_scalar_recursive (TYPE_TARGET_TYPE (t));
	}
      return 0;
    case TYPE_CODE_STRUCT:
      if (TYPE_NFIELDS (t) == 1)
	return type_is_scalar_recursive (TYPE_FIELD_TYPE (t, 0));
      return 0;
    case TYPE_CODE_UNION:
      for (int i = 0; i < TYPE_NFIELDS (t); i++)
	if (!type_is_scalar_recursive (TYPE_FIELD_TYPE (t, i)))
	  return 0;
      return 1;
    case TYPE_CODE_SET:
      return 0;
    default:
      return 1;
    }
}

int
type_is_pointer_or_ref (const struct type *type)
{
  return TYPE_CODE (type) == TYPE_CODE_PTR
	 || TYPE_CODE (type) == TYPE_CODE_REF;
}

/* ------------------------------------------------------------------ */
/* Built-in type sets.  */

static const struct kezarch_data_key *builtin_type_data;
static const struct objfile_registry_key *objfile_type_data;

/* The built-in types of ARCH, allocated on its obstack: void, the C
   integer and floating-point types of ARCH's widths and formats (char
   signed as ARCH says), complex, string and bool, the decimal
   floating-point types, the fixed-width integers (int8_t and uint8_t
   marked as not text), char16_t and char32_t, data and function pointers,
   and the internal-function and xmethod types.  */
static void *
arch_builtin_types_build (struct kezarch *arch)
{
  auto *bt = (struct builtin_type *) kezarch_obstack_zalloc (
    arch, sizeof (struct builtin_type));

  bt->void_type = arch_type_new (arch, TYPE_CODE_VOID, 1, "void");
  bt->char_type
    = arch_integer_type_new (arch, 8, !kezarch_char_signed (arch), "char");
  bt->short_type
    = arch_integer_type_new (arch, kezarch_short_bit (arch), 0, "short");
  bt->int_type
    = arch_integer_type_new (arch, kezarch_int_bit (arch), 0, "int");
  bt->long_type
    = arch_integer_type_new (arch, kezarch_long_bit (arch), 0, "long");
  bt->signed_char_type = arch_integer_type_new (arch, 8, 0, "signed char");
  bt->unsigned_char_type = arch_integer_type_new (arch, 8, 1, "unsigned char");
  bt->unsigned_short_type = arch_integer_type_new (
    arch, kezarch_short_bit (arch), 1, "unsigned short");
  bt->unsigned_int_type
    = arch_integer_type_new (arch, kezarch_int_bit (arch), 1, "unsigned int");
  bt->unsigned_long_type = arch_integer_type_new (
    arch, kezarch_long_bit (arch), 1, "unsigned long");
  bt->float_type = arch_float_type (arch, kezarch_float_bit (arch), "float",
				    kezarch_float_format (arch));
  bt->double_type = arch_float_type (arch, kezarch_double_bit (arch), "double",
				     kezarch_double_format (arch));
  bt->long_double_type
    = arch_float_type (arch, kezarch_long_double_bit (arch), "long double",
		       kezarch_long_double_format (arch));
  bt->complex_type = arch_complex_type_new (arch, "complex", bt->float_type);
  bt->double_complex_type
    = arch_complex_type_new (arch, "double complex", bt->double_type);
  bt->string_type = arch_type_new (arch, TYPE_CODE_STRING, 1, "string");
  bt->bool_type = arch_type_new (arch, TYPE_CODE_BOOL, 1, "bool");
  bt->long_long_type = arch_integer_type_new (
    arch, kezarch_long_long_bit (arch), 0, "long long");
  bt->unsigned_long_long_type = arch_integer_type_new (
    arch, kezarch_long_long_bit (arch), 1, "unsigned long long");
  bt->decimal32_type
    = arch_type_new (arch, TYPE_CODE_DECFLOAT, 4, "_Decimal32");
  bt->decimal64_type
    = arch_type_new (arch, TYPE_CODE_DECFLOAT, 8, "_Decimal64");
  bt->decimal128_type
    = arch_type_new (arch, TYPE_CODE_DECFLOAT, 16, "_Decimal128");
  bt->true_char_type = arch_char_type_new (arch, 8, 0, "true character");
  bt->true_unsigned_char_type
    = arch_char_type_new (arch, 8, 1, "true character");
  bt->int0_type = arch_integer_type_new (arch, 0, 0, "int0_t");
  bt->int8_type = arch_integer_type_new (arch, 8, 0, "int8_t");
  bt->int8_type->instance_flags |= TYPE_NOTTEXT;
  bt->uint8_type = arch_integer_type_new (arch, 8, 1, "uint8_t");
  bt->uint8_type->instance_flags |= TYPE_NOTTEXT;
  bt->int16_type = arch_integer_type_new (arch, 16, 0, "int16_t");
  bt->uint16_type = arch_integer_type_new (arch, 16, 1, "uint16_t");
  bt->int32_type = arch_integer_type_new (arch, 32, 0, "int32_t");
  bt->uint32_type = arch_integer_type_new (arch, 32, 1, "uint32_t");
  bt->int64_type = arch_integer_type_new (arch, 64, 0, "int64_t");
  bt->uint64_type = arch_integer_type_new (arch, 64, 1, "uint64_t");
  bt->int128_type = arch_integer_type_new (arch, 128, 0, "int128_t");
  bt->uint128_type = arch_integer_type_new (arch, 128, 1, "uint128_t");
  bt->char16_type = arch_integer_type_new (arch, 16, 0, "char16_t");
  bt->char32_type = arch_integer_type_new (arch, 32, 0, "char32_t");
  bt->data_pointer_type = pointer_type_to (bt->void_type);
  bt->function_pointer_type
    = pointer_type_to (function_type_returning (bt->void_type));
  bt->function_returning_function_pointer_type
    = function_type_returning (bt->function_pointer_type);
  bt->internal_function_type = arch_type_new (
    arch, TYPE_CODE_INTERNAL_FUNCTION, 0, "<internal function>");
  bt->xmethod_type = arch_type_new (arch, TYPE_CODE_XMETHOD, 0, "<xmethod>");
  return bt;
}

const struct builtin_type *
builtin_type (struct kezarch *arch)
{
  return (const struct builtin_type *) kezarch_data (arch, builtin_type_data);
}

/* The built-in types of OBJFILE, made the first time they are asked for
   and kept with it: the C types of the widths and formats of OBJFILE's
   architecture, the address type "__CORE_ADDR", the error type, and the
   types of minimal symbols without debug information (text, indirect
   functions, jump slots, data, thread-local and other variables).  */
const struct objfile_builtin_type_set *
objfile_builtin_types (struct objfile *objfile)
{
  auto *set = (struct objfile_builtin_type_set *) objfile_registry_get (
    objfile, objfile_type_data);
  if (set != nullptr)
    return set;

  struct kezarch *arch = objfile_arch (objfile);
  set = (struct objfile_builtin_type_set *) objfile_type_zalloc (
    objfile, sizeof (struct objfile_builtin_type_set));

  set->void_type = init_type (TYPE_CODE_VOID, 1, 0, "void", objfile);
  set->char_type = init_type (TYPE_CODE_INT, 1,
			      kezarch_char_signed (arch)
				? TYPE_FLAG_NOSIGN
				: TYPE_FLAG_UNSIGNED | TYPE_FLAG_NOSIGN,
			      "char", objfile);
  set->short_type = init_type (TYPE_CODE_INT, kezarch_short_bit (arch) / 8, 0,
			       "short", objfile);
  set->int_type
    = init_type (TYPE_CODE_INT, kezarch_int_bit (arch) / 8, 0, "int", objfile);
  set->long_type = init_type (TYPE_CODE_INT, kezarch_long_bit (arch) / 8, 0,
			      "long", objfile);
  set->long_long_type = init_type (
    TYPE_CODE_INT, kezarch_long_long_bit (arch) / 8, 0, "long long", objfile);
  set->signed_char_type
    = init_type (TYPE_CODE_INT, 1, 0, "signed char", objfile);
  set->unsigned_char_type = init_type (TYPE_CODE_INT, 1, TYPE_FLAG_UNSIGNED,
				       "unsigned char", objfile);
  set->unsigned_short_type
    = init_type (TYPE_CODE_INT, kezarch_short_bit (arch) / 8,
		 TYPE_FLAG_UNSIGNED, "unsigned short", objfile);
  set->unsigned_int_type
    = init_type (TYPE_CODE_INT, kezarch_int_bit (arch) / 8, TYPE_FLAG_UNSIGNED,
		 "unsigned int", objfile);
  set->unsigned_long_type
    = init_type (TYPE_CODE_INT, kezarch_long_bit (arch) / 8,
		 TYPE_FLAG_UNSIGNED, "unsigned long", objfile);
  set->unsigned_long_long_type
    = init_type (TYPE_CODE_INT, kezarch_long_long_bit (arch) / 8,
		 TYPE_FLAG_UNSIGNED, "unsigned long long", objfile);
  set->float_type = init_type (TYPE_CODE_FLT, kezarch_float_bit (arch) / 8, 0,
			       "float", objfile);
  set->float_type->main->type_specific.floatformat
    = kezarch_float_format (arch);
  set->double_type = init_type (TYPE_CODE_FLT, kezarch_double_bit (arch) / 8,
				0, "double", objfile);
  set->double_type->main->type_specific.floatformat
    = kezarch_double_format (arch);
  set->long_double_type
    = init_type (TYPE_CODE_FLT, kezarch_long_double_bit (arch) / 8, 0,
		 "long double", objfile);
  set->long_double_type->main->type_specific.floatformat
    = kezarch_long_double_format (arch);
  set->core_addr_type = init_type (TYPE_CODE_INT, kezarch_addr_bit (arch) / 8,
				   TYPE_FLAG_UNSIGNED, "__CORE_ADDR", objfile);
  set->error_type
    = init_type (TYPE_CODE_ERROR, 0, 0, "<unknown type>", objfile);
  set->nodebug_text_type = init_type (
    TYPE_CODE_FUNC, 1, 0, "<text variable, no debug info>", objfile);
  set->nodebug_text_type->main->target_type = set->int_type;
  set->nodebug_ifunc_type = init_type (
    TYPE_CODE_FUNC, 1, TYPE_FLAG_IFUNC,
    "<text gnu-indirect-function variable, no debug info>", objfile);
  set->nodebug_ifunc_type->main->target_type = set->nodebug_text_type;
  set->nodebug_got_plt_type
    = init_type (TYPE_CODE_PTR, kezarch_addr_bit (arch) / 8, 0,
		 "<text from jump slot in .got.plt, no debug info>", objfile);
  set->nodebug_got_plt_type->main->target_type = set->nodebug_text_type;
  set->nodebug_data_type
    = init_type (TYPE_CODE_INT, kezarch_int_bit (arch) / 8, 0,
		 "<data variable, no debug info>", objfile);
  set->nodebug_unknown_type
    = init_type (TYPE_CODE_INT, 1, 0,
		 "<variable (not text or data), no debug info>", objfile);
  set->nodebug_tls_type
    = init_type (TYPE_CODE_INT, kezarch_int_bit (arch) / 8, 0,
		 "<thread local variable, no debug info>", objfile);

  objfile_registry_set (objfile, objfile_type_data, set);
  return set;
}

/* ------------------------------------------------------------------ */
/* The type dump.  */

static const char *const type_code_names[] = {
  "TYPE_CODE_UNDEF",   "TYPE_CODE_PTR",	      "TYPE_CODE_ARRAY",
  "TYPE_CODE_STRUCT",  "TYPE_CODE_UNION",     "TYPE_CODE_ENUM",
  "TYPE_CODE_FLAGS",   "TYPE_CODE_FUNC",      "TYPE_CODE_INT",
  "TYPE_CODE_FLT",     "TYPE_CODE_VOID",      "TYPE_CODE_SET",
  "TYPE_CODE_RANGE",   "TYPE_CODE_STRING",    "TYPE_CODE_ERROR",
  "TYPE_CODE_METHOD",  "TYPE_CODE_METHODPTR", "TYPE_CODE_MEMBERPTR",
  "TYPE_CODE_REF",     "TYPE_CODE_CHAR",      "TYPE_CODE_BOOL",
  "TYPE_CODE_COMPLEX", "TYPE_CODE_TYPEDEF",   "TYPE_CODE_NAMESPACE",
};

static std::vector<struct type *> *dump_seen;

static void
dump_address_line (int spaces, const char *label, const void *address)
{
  stdout_printf_indented (spaces, "%s", label);
  stream_print_pointer (address, stdout_stream);
  stdout_puts_paged ("\n");
}

static void
dump_bits (const unsigned char *bits, int nbits)
{
  for (int i = 0; i < nbits; i++)
    {
      if ((i % 8) == 0)
	stdout_puts_paged (" ");
      stdout_puts_paged (B_TST (bits, i) ? "1" : "0");
    }
}

/* Print the method lists of TYPE, indented by SPACES, for "maint print
   type": each list's name and length and, for each method, its physical
   name, its type and argument types (dumped recursively), its context and
   its flags.  */
static void
dump_fn_fieldlists (struct type *type, int spaces)
{
  struct type_cplus_part *cp = TYPE_CPLUS_SPECIFIC (type);
  dump_address_line (spaces, "fn_fieldlists ", cp->fn_fieldlists);
  for (int i = 0; i < cp->nfn_fields; i++)
    {
      struct type_method_list *l = &cp->fn_fieldlists[i];
      stdout_printf_indented (spaces + 2, "[%d] name '%s' (", i,
			      l->name != nullptr ? l->name : "<NULL>");
      stream_print_pointer (l->name, stdout_stream);
      stdout_printf_paged (") length %d\n", l->length);
      for (int j = 0; j < l->length; j++)
	{
	  struct type_method *m = &l->fn_fields[j];
	  stdout_printf_indented (spaces + 4, "[%d] physname '%s' (", j,
				  m->physname != nullptr ? m->physname
							 : "<NULL>");
	  stream_print_pointer (m->physname, stdout_stream);
	  stdout_puts_paged (")\n");
	  dump_address_line (spaces + 8, "type ", m->type);
	  type_dump_recursive (m->type, spaces + 10);
	  struct type_field *args
	    = m->type != nullptr ? TYPE_FIELDS (m->type) : nullptr;
	  dump_address_line (spaces + 8, "args ", args);
	  if (m->type != nullptr)
	    for (int k = 0; k < TYPE_NFIELDS (m->type); k++)
	      type_dump_recursive (args[k].type, spaces + 2);
	  dump_address_line (spaces + 8, "fcontext ", m->fcontext);
	  stdout_printf_indented (spaces + 8, "is_const %d\n", m->is_const);
	  stdout_printf_indented (spaces + 8, "is_volatile %d\n",
				  m->is_volatile);
	  stdout_printf_indented (spaces + 8, "is_private %d\n",
				  m->is_private);
	  stdout_printf_indented (spaces + 8, "is_protected %d\n",
				  m->is_protected);
	  stdout_printf_indented (spaces + 8, "is_stub %d\n", m->is_stub);
	  stdout_printf_indented (spaces + 8, "voffset %u\n",
				  (unsigned) m->voffset - 2);
	}
    }
}

/* Print every part of TYPE (nothing when null) indented by SPACES, for
   "maint print type": its addresses, names, code, length, owner, target
   and the types derived from it, instance and type flags, fields and the
   parts of its kind; targets and field types are dumped below it.  A type
   with fields already printed in the same dump (from SPACES 0) is shown as
   "<same as already seen type>".  */
void
type_dump_recursive (struct type *type, int spaces)
{
  if (type == nullptr)
    return;
  bool top = spaces == 0;
  if (top)
    dump_seen = new std::vector<struct type *> ();

  struct cleanup_seen
  {
    bool top;
    ~cleanup_seen ()
    {
      if (top)
	{
	  delete dump_seen;
	  dump_seen = nullptr;
	}
    }
  } guard{ top };

  if (TYPE_NFIELDS (type) > 0
      || (TYPE_HAS_OWN_CPLUS (type) && TYPE_NFN_FIELDS (type) > 0))
    {
      if (dump_seen != nullptr
	  && std::find (dump_seen->begin (), dump_seen->end (), type)
	       != dump_seen->end ())
	{
	  stdout_printf_indented (spaces, "type node ");
	  stream_print_pointer (type, stdout_stream);
	  stdout_puts_paged (" <same as already seen type>\n");
	  return;
	}
      if (dump_seen != nullptr)
	dump_seen->push_back (type);
    }

  dump_address_line (spaces, "type node ", type);
  stdout_printf_indented (spaces, "name '%s' (",
			  TYPE_NAME (type) ? TYPE_NAME (type) : "<NULL>");
  stream_print_pointer (TYPE_NAME (type), stdout_stream);
  stdout_puts_paged (")\n");
  stdout_printf_indented (spaces, "tagname '%s' (",
			  TYPE_TAG_NAME (type) ? TYPE_TAG_NAME (type)
					       : "<NULL>");
  stream_print_pointer (TYPE_TAG_NAME (type), stdout_stream);
  stdout_puts_paged (")\n");
  int code = TYPE_CODE (type);
  stdout_printf_indented (spaces, "code 0x%x ", (unsigned) code);
  if (code >= 0 && code <= TYPE_CODE_NAMESPACE)
    stdout_printf_paged ("(%s)", type_code_names[code]);
  else
    stdout_puts_paged ("(UNKNOWN TYPE CODE)");
  stdout_puts_paged ("\n");
  stdout_printf_indented (spaces, "length %d\n", (int) TYPE_LENGTH (type));
  if (TYPE_OBJFILE_OWNED (type))
    dump_address_line (spaces, "objfile ", type->main->owner.objfile);
  else
    dump_address_line (spaces, "kezarch ", type->main->owner.kezarch);
  dump_address_line (spaces, "target_type ", TYPE_TARGET_TYPE (type));
  if (TYPE_TARGET_TYPE (type) != nullptr)
    type_dump_recursive (TYPE_TARGET_TYPE (type), spaces + 2);
  dump_address_line (spaces, "pointer_type ", type->pointer_type);
  dump_address_line (spaces, "reference_type ", type->reference_type);
  dump_address_line (spaces, "type_chain ", type->type_chain);

  stdout_printf_indented (spaces, "instance_flags 0x%x",
			  (unsigned) TYPE_INSTANCE_FLAGS (type));
  static const struct
  {
    int bit;
    const char *name;
  } iflags[] = {
    { TYPE_FLAG_CONST, " TYPE_FLAG_CONST" },
    { TYPE_FLAG_VOLATILE, " TYPE_FLAG_VOLATILE" },
    { TYPE_FLAG_CODE_SPACE, " TYPE_FLAG_CODE_SPACE" },
    { TYPE_FLAG_DATA_SPACE, " TYPE_FLAG_DATA_SPACE" },
    { TYPE_FLAG_ADDRESS_CLASS_1, " TYPE_FLAG_ADDRESS_CLASS_1" },
    { TYPE_FLAG_ADDRESS_CLASS_2, " TYPE_FLAG_ADDRESS_CLASS_2" },
    { TYPE_FLAG_RESTRICT, " TYPE_FLAG_RESTRICT" },
  };
  for (const auto &f : iflags)
    if (TYPE_INSTANCE_FLAGS (type) & f.bit)
      stdout_puts_paged (f.name);
  stdout_puts_paged ("\n");

  stdout_printf_indented (spaces, "flags");
  const struct type_main *m = type->main;
  const struct
  {
    bool set;
    const char *name;
  } mflags[] = {
    { m->flag_unsigned != 0, " TYPE_FLAG_UNSIGNED" },
    { m->flag_nosign != 0, " TYPE_FLAG_NOSIGN" },
    { m->flag_stub != 0, " TYPE_FLAG_STUB" },
    { m->flag_target_stub != 0, " TYPE_FLAG_TARGET_STUB" },
    { m->flag_static != 0, " TYPE_FLAG_STATIC" },
    { m->flag_prototyped != 0, " TYPE_FLAG_PROTOTYPED" },
    { m->flag_incomplete != 0, " TYPE_FLAG_INCOMPLETE" },
    { m->flag_varargs != 0, " TYPE_FLAG_VARARGS" },
    { m->flag_vector != 0, " TYPE_FLAG_VECTOR" },
    { m->flag_fixed_instance != 0, " TYPE_FIXED_INSTANCE" },
    { m->flag_stub_supported != 0, " TYPE_STUB_SUPPORTED" },
    { (TYPE_INSTANCE_FLAGS (type) & TYPE_NOTTEXT) != 0, " TYPE_NOTTEXT" },
  };
  for (const auto &f : mflags)
    if (f.set)
      stdout_puts_paged (f.name);
  stdout_puts_paged ("\n");

  stdout_printf_indented (spaces, "nfields %d ", TYPE_NFIELDS (type));
  stream_print_pointer (TYPE_CODE (type) == TYPE_CODE_RANGE
			  ? (const void *) TYPE_RANGE_DATA (type)
			  : (const void *) TYPE_FIELDS (type),
			stdout_stream);
  stdout_puts_paged ("\n");
  if (TYPE_CODE (type) != TYPE_CODE_RANGE)
    for (int i = 0; i < TYPE_NFIELDS (type); i++)
      {
	if (TYPE_CODE (type) == TYPE_CODE_ENUM)
	  stdout_printf_indented (spaces + 2, "[%d] enumval %s type ", i,
				  plongest (TYPE_FIELD_ENUMVAL (type, i)));
	else
	  stdout_printf_indented (
	    spaces + 2, "[%d] bitpos %d bitsize %d type ", i,
	    TYPE_FIELD_BITPOS (type, i), TYPE_FIELD_BITSIZE (type, i));
	stream_print_pointer (TYPE_FIELD_TYPE (type, i), stdout_stream);
	const char *fname = TYPE_FIELD_NAME (type, i);
	stdout_printf_paged (" name '%s' (", fname ? fname : "<NULL>");
	stream_print_pointer (fname, stdout_stream);
	stdout_puts_paged (")\n");
	if (TYPE_FIELD_TYPE (type, i) != nullptr)
	  type_dump_recursive (TYPE_FIELD_TYPE (type, i), spaces + 4);
      }
  if (TYPE_CODE (type) == TYPE_CODE_RANGE && TYPE_RANGE_DATA (type) != nullptr)
    stdout_printf_indented (
      spaces, "low %s%s  high %s%s\n", plongest (TYPE_LOW_BOUND (type)),
      TYPE_LOW_BOUND_KIND (type) == BOUND_UNDEFINED ? " (undefined)" : "",
      plongest (TYPE_HIGH_BOUND (type)),
      TYPE_HIGH_BOUND_KIND (type) == BOUND_UNDEFINED ? " (undefined)" : "");

  dump_address_line (spaces, "vptr_basetype ", TYPE_VPTR_BASETYPE (type));
  if (TYPE_VPTR_BASETYPE (type) != nullptr)
    type_dump_recursive (TYPE_VPTR_BASETYPE (type), spaces + 2);
  stdout_printf_indented (spaces, "vptr_fieldno %d\n",
			  TYPE_VPTR_FIELDNO (type));

  switch (TYPE_SPECIFIC_KIND (type))
    {
    case TYPE_SPECIFIC_CPLUS_STUFF:
      {
	struct type_cplus_part *cp = TYPE_CPLUS_SPECIFIC (type);
	dump_address_line (spaces, "cplus_stuff ", cp);
	stdout_printf_indented (spaces, "n_baseclasses %d\n",
				cp->n_baseclasses);
	stdout_printf_indented (spaces, "nfn_fields %d\n", cp->nfn_fields);
	if (cp->n_baseclasses > 0 && cp->virtual_field_bits != nullptr)
	  {
	    stdout_printf_indented (spaces, "virtual_field_bits (%d bits at *",
				    cp->n_baseclasses);
	    stream_print_pointer (cp->virtual_field_bits, stdout_stream);
	    stdout_puts_paged (")");
	    dump_bits (cp->virtual_field_bits, cp->n_baseclasses);
	    stdout_puts_paged ("\n");
	  }
	if (TYPE_NFIELDS (type) > 0)
	  {
	    if (cp->private_field_bits != nullptr)
	      {
		stdout_printf_indented (spaces,
					"private_field_bits (%d bits at *",
					TYPE_NFIELDS (type));
		stream_print_pointer (cp->private_field_bits, stdout_stream);
		stdout_puts_paged (")");
		dump_bits (cp->private_field_bits, TYPE_NFIELDS (type));
		stdout_puts_paged ("\n");
	      }
	    if (cp->protected_field_bits != nullptr)
	      {
		stdout_printf_indented (spaces,
					"protected_field_bits (%d bits at *",
					TYPE_NFIELDS (type));
		stream_print_pointer (cp->protected_field_bits, stdout_stream);
		stdout_puts_paged (")");
		dump_bits (cp->protected_field_bits, TYPE_NFIELDS (type));
		stdout_puts_paged ("\n");
	      }
	  }
	if (cp->nfn_fields > 0)
	  dump_fn_fieldlists (type, spaces);
	break;
      }
    case TYPE_SPECIFIC_FALDOR_STUFF:
      {
	struct type_faldor_part *fp = type->main->type_specific.faldor_stuff;
	dump_address_line (spaces, "faldor_stuff ", fp);
	if (fp != nullptr && fp->descriptive_type != nullptr)
	  type_dump_recursive (fp->descriptive_type, spaces + 2);
	break;
      }
    case TYPE_SPECIFIC_FUNC:
      stdout_printf_indented (spaces, "calling_convention %d\n",
			      TYPE_FUNC_SPECIFIC (type) != nullptr
				? TYPE_FUNC_SPECIFIC (type)->calling_convention
				: 0);
      break;
    default:
      break;
    }
  if (TYPE_SPECIFIC_KIND (type) == TYPE_SPECIFIC_FLOATFORMAT)
    {
      stdout_printf_indented (spaces, "floatformat ");
      const struct floatformat **ff = TYPE_FLOATFORMAT (type);
      if (ff == nullptr)
	stdout_puts_paged ("(null)");
      else
	{
	  auto fname = [] (const struct floatformat *f) {
	    return f != nullptr && f->name != nullptr ? f->name : "(null)";
	  };
	  stdout_printf_paged ("{ %s, %s }", fname (ff[0]), fname (ff[1]));
	}
      stdout_puts_paged ("\n");
    }
}

/* ------------------------------------------------------------------ */
/* Completion of struct members.  */

/* The data member and method names of the structure or union TYPE
   (pointers and references followed), its base classes included and
   constructors left out, that begin with PREFIX: in *LIST, a null-ended
   array of new strings the caller frees.  Returns 1, or 0 with *LIST
   untouched when TYPE is no structure or union.  */
int
struct_field_completion (struct type *type, const char *prefix, char ***list)
{
  type = check_typedef (type);
  while (TYPE_CODE (type) == TYPE_CODE_PTR
	 || TYPE_CODE (type) == TYPE_CODE_REF)
    type = check_typedef (TYPE_TARGET_TYPE (type));
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT
      && TYPE_CODE (type) != TYPE_CODE_UNION)
    return 0;

  std::vector<char *> names;
  size_t plen = strlen (prefix);
  std::vector<struct type *> work{ type };
  while (!work.empty ())
    {
      struct type *t = check_typedef (work.back ());
      work.pop_back ();
      int nbases = TYPE_N_BASECLASSES (t);
      for (int i = 0; i < TYPE_NFIELDS (t); i++)
	{
	  if (i < nbases)
	    {
	      work.push_back (TYPE_FIELD_TYPE (t, i));
	      continue;
	    }
	  const char *name = TYPE_FIELD_NAME (t, i);
	  if (name != nullptr && strncmp (name, prefix, plen) == 0)
	    names.push_back (mem_strdup (name));
	}
      if (TYPE_HAS_OWN_CPLUS (t))
	{
	  const char *tname = type_display_name (t);
	  for (int i = 0; i < TYPE_NFN_FIELDS (t); i++)
	    {
	      const char *name = TYPE_FN_FIELDLISTS (t)[i].name;
	      if (name == nullptr || strncmp (name, prefix, plen) != 0)
		continue;
	      /* Constructors are not completed.  */
	      if (tname != nullptr && strcmp (name, tname) == 0)
		continue;
	      names.push_back (mem_strdup (name));
	    }
	}
    }
  char **result
    = (char **) mem_alloc_checked ((names.size () + 1) * sizeof (char *));
  for (size_t i = 0; i < names.size (); i++)
    result[i] = names[i];
  result[names.size ()] = nullptr;
  *list = result;
  return 1;
}

/* ------------------------------------------------------------------ */
/* Settings.  */

static void
show_strict_type_checking (struct ui_file *file, int,
			   struct cmd_list_element *, const char *value)
{
  stream_printf (file, "Strict type checking is %s.\n", value);
}

static void
show_opaque_type_resolution (struct ui_file *file, int,
			     struct cmd_list_element *, const char *value)
{
  stream_printf (file,
		 "Resolution of opaque struct/class/union types "
		 "(if set before loading symbols) is %s.\n",
		 value);
}

static void
show_overload_debug (struct ui_file *file, int, struct cmd_list_element *,
		     const char *value)
{
  stream_printf (file, "Debugging of C++ overloading is %s.\n", value);
}

/* Register the built-in type sets of architectures and object files, and
   the settings "set check type", "set opaque-type-resolution" and "set
   debug overload" with their show commands.  */
void
keztypes_settings_init (void)
{
  builtin_type_data = kezarch_data_register_post (arch_builtin_types_build);
  objfile_type_data = objfile_registry_key_new_simple ();

  install_setshow_boolean_cmd ("type", COMMAND_SUPPORT, &strict_type_checking,
			       "Set strict type checking.",
			       "Show strict type checking.", nullptr, nullptr,
			       show_strict_type_checking, &set_check_commands,
			       &show_check_commands);
  install_setshow_boolean_cmd ("opaque-type-resolution", COMMAND_SUPPORT,
			       &opaque_type_resolution,
			       "Set resolution of opaque struct/class/union "
			       "types (if set before loading symbols).",
			       "Show resolution of opaque struct/class/union "
			       "types (if set before loading symbols).",
			       nullptr, nullptr, show_opaque_type_resolution,
			       &set_commands, &show_commands);
  install_setshow_zuinteger_cmd (
    "overload", COMMAND_NONE, &overload_debug,
    "Set debugging of C++ overloading.", "Show debugging of C++ overloading.",
    "When enabled, ranking of the functions is "
    "displayed.",
    nullptr, show_overload_debug, &set_debug_commands, &show_debug_commands);
}

void
_initialize_keztypes (void)
{
  keztypes_settings_init ();
}

/* ------------------------------------------------------------------ */
/* Type comparison.  */

/* Compare the two resolved types of one pair; push the pairs of their
   fields and targets on WORK.  */
static bool
check_types_equal (struct type *a, struct type *b,
		   std::vector<std::pair<struct type *, struct type *>> &work)
{
  a = check_typedef (a);
  b = check_typedef (b);
  if (a == b)
    return true;
  auto same_name = [] (const char *x, const char *y) {
    if (x == nullptr || y == nullptr)
      return x == y;
    return strcmp (x, y) == 0;
  };
  if (TYPE_CODE (a) != TYPE_CODE (b) || a->length != b->length
      || TYPE_UNSIGNED (a) != TYPE_UNSIGNED (b)
      || TYPE_NOSIGN (a) != TYPE_NOSIGN (b)
      || TYPE_VARARGS (a) != TYPE_VARARGS (b)
      || TYPE_VECTOR (a) != TYPE_VECTOR (b)
      || a->instance_flags != b->instance_flags
      || TYPE_NFIELDS (a) != TYPE_NFIELDS (b)
      || !same_name (TYPE_TAG_NAME (a), TYPE_TAG_NAME (b))
      || !same_name (TYPE_NAME (a), TYPE_NAME (b)))
    return false;

  if (TYPE_CODE (a) == TYPE_CODE_RANGE)
    {
      const struct type_range_bounds *ra = TYPE_RANGE_DATA (a);
      const struct type_range_bounds *rb = TYPE_RANGE_DATA (b);
      if ((ra == nullptr) != (rb == nullptr))
	return false;
      if (ra != nullptr
	  && (ra->low.kind != rb->low.kind
	      || ra->low.data.const_val != rb->low.data.const_val
	      || ra->high.kind != rb->high.kind
	      || ra->high.data.const_val != rb->high.data.const_val
	      || ra->upper_bound_is_count != rb->upper_bound_is_count
	      || ra->bound_evaluated != rb->bound_evaluated))
	return false;
    }
  else
    for (int i = 0; i < TYPE_NFIELDS (a); i++)
      {
	const struct type_field *fa = &TYPE_FIELD (a, i);
	const struct type_field *fb = &TYPE_FIELD (b, i);
	if (fa->artificial != fb->artificial || fa->bitsize != fb->bitsize
	    || fa->loc_kind != fb->loc_kind || !same_name (fa->name, fb->name))
	  return false;
	switch (fa->loc_kind)
	  {
	  case FIELD_LOC_BITPOS:
	    if (fa->loc.bitpos != fb->loc.bitpos)
	      return false;
	    break;
	  case FIELD_LOC_ENUMVAL:
	    if (fa->loc.enumval != fb->loc.enumval)
	      return false;
	    break;
	  case FIELD_LOC_PHYSADDR:
	    if (fa->loc.physaddr != fb->loc.physaddr)
	      return false;
	    break;
	  case FIELD_LOC_PHYSNAME:
	    if (!same_name (fa->loc.physname, fb->loc.physname))
	      return false;
	    break;
	  default:
	    raise_internal_error ("keztypes.c", __LINE__,
				  "Unsupported field kind %d by "
				  "check_types_equal",
				  (int) fa->loc_kind);
	  }
	if ((fa->type == nullptr) != (fb->type == nullptr))
	  return false;
	if (fa->type != nullptr)
	  work.emplace_back (fa->type, fb->type);
      }

  if (TYPE_TARGET_TYPE (a) != nullptr && TYPE_TARGET_TYPE (b) != nullptr)
    work.emplace_back (TYPE_TARGET_TYPE (a), TYPE_TARGET_TYPE (b));
  else if (TYPE_TARGET_TYPE (a) != nullptr || TYPE_TARGET_TYPE (b) != nullptr)
    return false;
  return true;
}

/* Whether A and B (neither null) are equal in every part: code, length,
   names, instance flags, fields and targets, compared pair by pair from a
   work list, each pair once.  Returns 1 or 0.  */
int
types_deeply_equal (struct type *a, struct type *b)
{
  types_assert (a != NULL && b != NULL);
  if (a == b)
    return 1;
  /* The work list and the byte cache of the pairs already compared are
     freed on every exit, also when an exception passes through.  */
  std::vector<std::pair<struct type *, struct type *>> work;
  std::unique_ptr<struct bcache, void (*) (struct bcache *)> seen (
    bcache_new (nullptr, nullptr), bcache_free);
  work.emplace_back (a, b);
  while (!work.empty ())
    {
      struct type *const pair[2] = { work.back ().first, work.back ().second };
      work.pop_back ();
      int added = 0;
      bcache_full (pair, sizeof pair, seen.get (), &added);
      if (!added)
	continue;
      if (!check_types_equal (pair[0], pair[1], work))
	return 0;
    }
  return 1;
}

int
type_resolves_to_opaque (struct type *type)
{
  if (type == nullptr)
    return 0;
  type = check_typedef (type);
  enum type_code code = TYPE_CODE (type);
  if (code != TYPE_CODE_STRUCT && code != TYPE_CODE_UNION)
    return 0;
  if (TYPE_NFIELDS (type) != 0 || TYPE_NFN_FIELDS (type) != 0)
    return 0;
  return TYPE_STUB (type) || !TYPE_STUB_SUPPORTED (type);
}
