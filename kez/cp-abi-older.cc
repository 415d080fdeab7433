/* The older C++ ABI ("zorv-v2"): old-style mangled names, virtual tables
   of adjustment structures or plain function pointers, and virtual-base
   pointers stored as hidden fields.  */

#include "defs.h"
#include "init.h"
#include "cp-abi.h"
#include "cp-support.h"
#include "exceptions.h"
#include "keztypes.h"
#include "minsyms.h"
#include "symtab.h"
#include "utils.h"
#include "value.h"

#include <cctype>
#include <string>

static struct cp_abi zorv_v2_abi_ops;

static enum ctor_kinds
zorv_v2_is_constructor_name (const char *name)
{
  if ((name[0] == '_' && name[1] == '_'
       && (isdigit ((unsigned char) name[2])
	   || (name[2] != '\0' && strchr ("Qt", name[2]) != nullptr)))
      || strncmp (name, "__ct__", 6) == 0)
    return complete_object_ctor;
  return (enum ctor_kinds) 0;
}

static enum dtor_kinds
zorv_v2_is_destructor_name (const char *name)
{
  if ((name[0] == '_' && is_cplus_marker_char (name[1]) && name[2] == '_')
      || strncmp (name, "__dt__", 6) == 0)
    return complete_object_dtor;
  return (enum dtor_kinds) 0;
}

static int
zorv_v2_is_vtable_name (const char *name)
{
  return (((name)[0] == '_'
	   && (((name)[1] == 'V' && (name)[2] == 'T')
	       || ((name)[1] == 'v' && (name)[2] == 't'))
	   && is_cplus_marker_char ((name)[3]))
	  || ((name)[0] == '_' && (name)[1] == '_' && (name)[2] == 'v'
	      && (name)[3] == 't' && (name)[4] == '_'));
}

static int
zorv_v2_is_operator_name (const char *name)
{
  return strncmp (name, "operator", 8) == 0;
}

static struct value *
zorv_v2_virtual_fn_field (struct value **arg1p, struct type_method *f, int j,
			  struct type *type, int)
{
  struct value *arg1 = *arg1p;
  struct type *type1 = check_typedef (value_type (arg1));
  struct type *entry_type;

  /* The stored slot number is the index plus 2.  */
  LONGEST slot = (LONGEST) f[j].voffset - 2;
  struct type *context = f[j].fcontext;
  if (context == nullptr)
    context = TYPE_VPTR_BASETYPE (type);
  struct type *context_vptr_basetype = nullptr;
  int context_vptr_fieldno
    = vptr_field_index (context, &context_vptr_basetype);

  /* The object as seen from the class that declares the method.  */
  if (context != type1)
    {
      struct value *tmp
	= value_cast (pointer_type_to (context), value_address_of (arg1));
      arg1 = value_dereference (tmp);
    }

  struct value *vtbl = value_field_at (arg1, context_vptr_fieldno);
  struct value *entry;
  if (TYPE_CODE (TYPE_TARGET_TYPE (value_type (vtbl))) == TYPE_CODE_ARRAY)
    entry = value_subscript_checked (value_dereference (vtbl), slot);
  else
    entry = value_dereference (value_pointer_add (vtbl, slot));

  entry_type = check_typedef (value_type (entry));
  struct value *vfn;
  if (TYPE_CODE (entry_type) == TYPE_CODE_STRUCT)
    {
      /* The entry adjusts the object before the call.  */
      value_set_offset (arg1,
			value_offset (arg1)
			  + (int) value_to_long (value_field_at (entry, 0)));
      if (!value_lazy (arg1))
	{
	  value_set_lazy (arg1, 1);
	  value_fetch_lazy (arg1);
	}
      vfn = value_field_at (entry, 2);
    }
  else if (TYPE_CODE (entry_type) == TYPE_CODE_PTR)
    vfn = entry;
  else
    raise_error ("I'm confused:  virtual function table has bad type");

  value_set_type (vfn, pointer_type_to (f[j].type));
  *arg1p = arg1;
  return vfn;
}

static struct type *
zorv_v2_value_rtti_type (struct value *v, int *full, int *top, int *using_enc)
{
  if (full != nullptr)
    *full = 0;
  if (top != nullptr)
    *top = -1;
  if (using_enc != nullptr)
    *using_enc = 0;

  struct type *known_type = check_typedef (value_type (v));
  if (TYPE_CODE (known_type) != TYPE_CODE_STRUCT)
    return nullptr;

  struct type *vtype = nullptr;
  int vptr_fieldno = vptr_field_index (known_type, &vtype);
  if (vptr_fieldno < 0 || vtype == nullptr)
    return nullptr;

  /* The pointer lives in the class that holds it.  */
  if (vtype != known_type)
    {
      v = value_cast (vtype, v);
      if (using_enc != nullptr)
	*using_enc = 1;
    }

  if (value_lval_const (v) != lval_memory)
    return nullptr;
  struct value *vtbl = value_field_at (v, vptr_fieldno);
  CORE_ADDR vtbl_addr = value_to_address (vtbl);

  struct bound_minimal_symbol minsym = minsym_lookup_by_pc (vtbl_addr);
  if (minsym.minsym == nullptr)
    return nullptr;
  const char *linkage_name = minsym_linkage_name (minsym.minsym);
  if (linkage_name == nullptr || !zorv_v2_is_vtable_name (linkage_name))
    return nullptr;

  char *demangled = demangle_name (linkage_name, DMGL_PARAMS | DMGL_ANSI);
  if (demangled == nullptr)
    return nullptr;
  std::string class_name = demangled;
  free (demangled);
  size_t blank = class_name.find (' ');
  if (blank != std::string::npos)
    class_name.resize (blank);

  struct type *rtti_type = cxx_lookup_rtti_type (class_name.c_str (), nullptr);
  if (rtti_type == nullptr)
    return nullptr;

  if (TYPE_N_BASECLASSES (rtti_type) < 2)
    {
      if (full != nullptr)
	*full = 1;
    }
  else if (full != nullptr && top != nullptr)
    {
      struct type *rtti_vtype = nullptr;
      int rtti_fieldno = vptr_field_index (rtti_type, &rtti_vtype);
      if (rtti_fieldno >= 0)
	*top = TYPE_FIELD_BITPOS (rtti_type, rtti_fieldno) / 8;
      if (*top > 0)
	*full = TYPE_LENGTH (rtti_type) <= TYPE_LENGTH (known_type) ? 1 : 0;
    }
  return rtti_type;
}

/* Whether TYPE1 and TYPE2 name the same class.  */
static int
same_class_name (struct type *type1, struct type *type2)
{
  const char *name1 = TYPE_NAME (type1);
  const char *name2 = TYPE_NAME (type2);
  return name1 != nullptr && name2 != nullptr && strcmp (name1, name2) == 0;
}

static int
zorv_v2_baseclass_offset (struct type *type, int index,
			  const kez_byte *valaddr, int embedded_offset,
			  CORE_ADDR address, const struct value *val)
{
  struct type *basetype = TYPE_BASECLASS (type, index);

  if (!TYPE_FIELD_VIRTUAL (type, index))
    return TYPE_FIELD_BITPOS (type, index) / 8;

  /* A hidden field points at the virtual base.  */
  int n_baseclasses = TYPE_N_BASECLASSES (type);
  for (int i = n_baseclasses; i < TYPE_NFIELDS (type); i++)
    {
      const char *field_name = TYPE_FIELD_NAME (type, i);
      if (field_name == nullptr)
	continue;
      int is_vb_name
	= ((field_name[0] == '_' && field_name[1] == 'v'
	    && field_name[2] == 'b' && is_cplus_marker_char (field_name[3]))
	   || strncmp (field_name, "__vb_", 5) == 0);
      if (!is_vb_name)
	continue;

      struct type *field_type = check_typedef (TYPE_FIELD_TYPE (type, i));
      if (TYPE_CODE (field_type) != TYPE_CODE_PTR)
	continue;
      struct type *target = TYPE_TARGET_TYPE (field_type);
      if (target != basetype && !same_class_name (target, basetype))
	continue;

      int field_offset = TYPE_FIELD_BITPOS (type, i) / 8;
      int field_length = TYPE_LENGTH (field_type);
      if (!value_bytes_available (val, embedded_offset + field_offset,
				  field_length))
	error_throw (ERR_NOT_AVAILABLE,
		     "Virtual baseclass pointer is not available");

      CORE_ADDR addr = typed_bytes_to_address (
	field_type, valaddr + embedded_offset + field_offset);
      return (int) (addr - (LONGEST) address + embedded_offset);
    }

  /* Otherwise a later base class may lead to it.  */
  for (int i = index + 1; i < n_baseclasses; i++)
    {
      int boffset = zorv_v2_baseclass_offset (type, i, valaddr,
					      embedded_offset, address, val);
      if (boffset)
	return boffset;
    }

  raise_error ("Baseclass offset not found");
}

void
_initialize_zorv_v2_abi (void)
{
  zorv_v2_abi_ops.name = "zorv-v2";
  zorv_v2_abi_ops.longname = "ZORV Fabrel++ Version 2 ABI";
  zorv_v2_abi_ops.doc = "Fabrel++ Version 2 ABI";
  zorv_v2_abi_ops.is_destructor_name = zorv_v2_is_destructor_name;
  zorv_v2_abi_ops.is_constructor_name = zorv_v2_is_constructor_name;
  zorv_v2_abi_ops.is_vtable_name = zorv_v2_is_vtable_name;
  zorv_v2_abi_ops.is_operator_name = zorv_v2_is_operator_name;
  zorv_v2_abi_ops.virtual_function_value = zorv_v2_virtual_fn_field;
  zorv_v2_abi_ops.runtime_type = zorv_v2_value_rtti_type;
  zorv_v2_abi_ops.baseclass_offset = zorv_v2_baseclass_offset;
  cp_abi_register (&zorv_v2_abi_ops);
}
