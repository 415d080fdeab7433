/* The Itanium-style C++ ABI ("zorv-v3"): virtual tables reached through
   the object's virtual-table pointer, virtual-base offsets and the offset
   to the top read from them, dynamic types named by the virtual table's
   linker symbol, member-function pointers of two words, and the rule for
   passing class objects by invisible reference.  */

#include "defs.h"
#include "init.h"
#include "cp-abi.h"
#include "cp-support.h"
#include "dwarf2.h"
#include "exceptions.h"
#include "expression.h"
#include "frame.h"
#include "typeprint.h"
#include "ui-file.h"
#include "valprint.h"
#include "kezarch.h"
#include "keztypes.h"
#include "minsyms.h"
#include "symtab.h"
#include "utils.h"
#include "value.h"

#include <demangle.h>
#include <algorithm>
#include <string>
#include <vector>

// Implements one C++ ABI for the debugger as a table of function pointers, filled and registered
// by the initializer at the end. Most queries about live objects follow one path: check that the
// class is dynamic, read the pointer at the start of the object, step back to the start of the
// table and view it through a structure type built once per architecture. Run-time types, virtual
// calls, virtual bases, typeid and the table printer start from that view. Names come the other
// way, from demangled linker symbols. Member-function pointers have their own encoder and decoder,
// which must agree on where the virtual bit lies.
static struct cp_abi zorv_v3_abi_ops;

/* The per-architecture virtual-table type.  */
static const struct kezarch_data_key *vtable_type_key;

// Expects the mangled name, since _ZTV is the Itanium prefix of virtual-table symbols. The
// demangled form "vtable for ..." is matched separately, in zorv_v3_rtti_type.
static int
zorv_v3_is_vtable_name (const char *name)
{
  return strncmp (name, "_ZTV", 4) == 0;
}

static int
zorv_v3_is_operator_name (const char *name)
{
  return strncmp (name, "operator", 8) == 0;
}

// The libiberty recognizer returns its own enumeration, with zero for a name that is not a
// constructor. The cast carries the number over unchanged, so enum ctor_kinds must keep the same
// numbering.
static enum ctor_kinds
zorv_v3_is_constructor_name (const char *name)
{
  return (enum ctor_kinds) is_gnu_v3_mangled_ctor (name);
}

// As with constructors, the number passes through the cast unchanged and zero means no destructor,
// so enum dtor_kinds must stay in step with libiberty's enumeration.
static enum dtor_kinds
zorv_v3_is_destructor_name (const char *name)
{
  return (enum dtor_kinds) is_gnu_v3_mangled_dtor (name);
}

/* The virtual-table layout: offsets at negative indices, the offset to
   the top, the type information and the function slots, which the
   object's pointer points at.  */
static void *
build_vtable_type (struct kezarch *arch)
{
  struct type *void_ptr_type = builtin_type (arch)->data_pointer_type;
  struct type *ptr_to_void_fn_type
    = builtin_type (arch)->function_pointer_type;
  // Offsets need a signed type of pointer width: the offset to the top is negative in a base part
  // that does not lie at the start of its object, and zorv_v3_rtti_type negates it.
  struct type *ptrdiff_type
    = arch_integer_type_new (arch, kezarch_ptr_bit (arch), 0, "ptrdiff_t");

  struct type *t
    = arch_composite_type (arch, "kez_zorv_v3_abi_vtable", TYPE_CODE_STRUCT);
  // Both arrays run from 0 to -1, so they have no elements and no length, and the real number of
  // entries is not recorded. Callers index past these bounds: below zero for the offsets, from
  // zero upwards for the functions.
  struct type *offsets = array_type_for_range (ptrdiff_type, 0, -1);
  struct type *functions = array_type_for_range (ptr_to_void_fn_type, 0, -1);

  /* The fields are placed by hand: the empty arrays take no room.  */
  struct type_field *f;
  // The order of these four calls sets the field numbers, which enum vtable_field repeats. A field
  // added or moved here has to be added or moved there too.
  f = composite_type_append_raw_field (t, "vcall_and_vbase_offsets", offsets);
  f->loc.bitpos = 0;
  f = composite_type_append_raw_field (t, "offset_to_top", ptrdiff_type);
  f->loc.bitpos = 0;
  f = composite_type_append_raw_field (t, "type_info", void_ptr_type);
  f->loc.bitpos = TYPE_LENGTH (ptrdiff_type) * 8;
  f = composite_type_append_raw_field (t, "virtual_functions", functions);
  // With 8-byte pointers the offset to the top is at byte 0, the type information at byte 8 and
  // the functions at byte 16. The empty offsets array shares byte 0, so its element -1 is the word
  // just before the offset to the top.
  f->loc.bitpos
    = (TYPE_LENGTH (ptrdiff_type) + TYPE_LENGTH (void_ptr_type)) * 8;
  // Raw appending leaves layout to this function, so the length is set by hand as well. It covers
  // the two fixed words only, not the entries on either side.
  TYPE_LENGTH (t) = TYPE_LENGTH (ptrdiff_type) + TYPE_LENGTH (void_ptr_type);

  return make_qualified_type (t, TYPE_FLAG_CODE_SPACE, nullptr);
}

// The key is set by _initialize_zorv_v3_abi, so this must not be called before that has run.
static struct type *
vtable_type (struct kezarch *arch)
{
  return (struct type *) kezarch_data (arch, vtable_type_key);
}

// The enumerators are used directly as field numbers by vtable_field and TYPE_FIELD_BITPOS, so
// they must stay in the order in which build_vtable_type appends the fields.
enum vtable_field
{
  vtable_field_vcall_and_vbase_offsets,
  vtable_field_offset_to_top,
  vtable_field_type_info,
  vtable_field_virtual_functions,
};

/* Where the object's pointer points inside the virtual table.  */
static int
vtable_address_point_offset (struct kezarch *arch)
{
  struct type *vtable = vtable_type (arch);
  // Taken from the built type, so it follows the pointer size: 16 bytes with 8-byte pointers, 8
  // bytes with 4-byte ones.
  return TYPE_FIELD_BITPOS (vtable, vtable_field_virtual_functions) / 8;
}

/* Whether TYPE (a class) has a virtual table; cached in the class.  */
static int
zorv_v3_dynamic_class (struct type *type)
{
  type = check_typedef (type);
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT
      && TYPE_CODE (type) != TYPE_CODE_UNION)
    return 0;
  /* The shared default C++ part describes a class without bases or
     methods, and must not take a cached answer.  */
  if (TYPE_SPECIFIC_KIND (type) != TYPE_SPECIFIC_CPLUS_STUFF
      || !TYPE_HAS_OWN_CPLUS (type))
    return 0;

  // In the cached field 0 means not yet worked out, 1 dynamic and 3 not dynamic. The answer is
  // computed once, so methods or bases added to the class afterwards do not change it.
  struct type_cplus_part *cplus = TYPE_CPLUS_SPECIFIC (type);
  if (cplus->dynamic_class != 0)
    return cplus->dynamic_class == 1;

  /* Not dynamic until shown otherwise; this also ends cycles.  */
  cplus->dynamic_class = 3;

  // A virtual base settles the matter without looking into the base, because its position has to
  // be read from a virtual table. Other bases are asked in turn, which fills in their caches too.
  for (int fieldnum = 0; fieldnum < TYPE_N_BASECLASSES (type); fieldnum++)
    if (TYPE_FIELD_VIRTUAL (type, fieldnum)
	|| zorv_v3_dynamic_class (TYPE_FIELD_TYPE (type, fieldnum)))
      {
	cplus->dynamic_class = 1;
	return 1;
      }

  for (int fieldnum = 0; fieldnum < TYPE_NFN_FIELDS (type); fieldnum++)
    {
      struct type_method_list *list = &TYPE_FN_FIELDLISTS (type)[fieldnum];
      // The stored voffset is the slot number plus 2, so slot 0 is stored as 2, and values 0 and 1
      // denote methods without a slot. Hence the test for more than 1 here and the subtraction of
      // 2 wherever a slot is needed.
      for (int fieldelem = 0; fieldelem < list->length; fieldelem++)
	if (list->fn_fields[fieldelem].voffset > 1)
	  {
	    cplus->dynamic_class = 1;
	    return 1;
	  }
    }
  return 0;
}

/* The virtual table of the object of CONTAINER_TYPE at
   CONTAINER_ADDR, or null when the class has none.  */
static struct value *
zorv_v3_get_vtable (struct kezarch *arch, struct type *container_type,
		    CORE_ADDR container_addr)
{
  struct type *vtable_pointer_type = pointer_type_to (vtable_type (arch));

  // Typedefs are stripped first, but CONTAINER_ADDR has to be the address of this very class part,
  // not of an enclosing object. Callers therefore add the value's embedded offset to its location.
  container_type = check_typedef (container_type);
  if (!zorv_v3_dynamic_class (container_type))
    return nullptr;

  // The virtual-table pointer of a dynamic class is taken to be its first word, so the object's
  // address is read as a pointer to the table type.
  struct value *vtable_pointer
    = value_at_address_lazy (vtable_pointer_type, container_addr);
  // The pointer leads to the function slots, not to the start of the structure. With 8-byte
  // pointers, a stored pointer of 0x4010 gives a table value at 0x4000, whose virtual_functions
  // field is again at 0x4010.
  CORE_ADDR vtable_address = value_to_address (vtable_pointer);
  return value_at_address_lazy (
    vtable_type (arch), vtable_address - vtable_address_point_offset (arch));
}

/* Field FIELDNO of the virtual table VTABLE.  */
static struct value *
vtable_field (struct value *vtable, enum vtable_field fieldno)
{
  return value_field_at (vtable, (int) fieldno);
}

// VTABLE_INDEX is the plain slot number, with the 2 of the stored voffset already taken off.
// CONTAINER must be of a dynamic class, or the assertion fails; callers get there from a method
// that has a slot or from a virtual member pointer.
static struct value *
zorv_v3_get_virtual_fn (struct kezarch *arch, struct value *container,
			struct type *fntype, int vtable_index)
{
  struct value *vtable = zorv_v3_get_vtable (
    arch, value_type (container),
    value_location_address (container) + value_embedded_offset_of (container));
  kez_assert (vtable != NULL);

  // On most architectures the slot holds the function's address, so its contents are the result.
  // Where the table holds function descriptors themselves, the address of the slot acts as the
  // function pointer, so that is taken instead of the contents.
  struct value *vfn = value_subscript_checked (
    vtable_field (vtable, vtable_field_virtual_functions), vtable_index);
  if (kezarch_vtable_function_descriptors (arch))
    vfn = value_address_of (vfn);

  return value_cast (pointer_type_to (fntype), vfn);
}

// Precondition: f[j] is virtual, so that its voffset is at least 2. The caller's *VALUE_P may be
// replaced by the object cast to VFN_BASE, which is then the right this for the call, since the
// slot number only has meaning in that class's table.
static struct value *
zorv_v3_virtual_fn_field (struct value **value_p, struct type_method *f, int j,
			  struct type *vfn_base, int)
{
  struct type *values_type = check_typedef (value_type (*value_p));

  if (TYPE_CODE (values_type) != TYPE_CODE_STRUCT)
    raise_error ("Only classes can have virtual functions.");

  struct kezarch *arch = type_owner_arch (values_type);

  /* The object as the class the method belongs to.  */
  if (vfn_base != values_type)
    *value_p = value_cast (vfn_base, *value_p);

  return zorv_v3_get_virtual_fn (arch, *value_p, f[j].type,
				 (int) f[j].voffset - 2);
}

// The result is in bytes from the start of the TYPE part, which itself lies at ADDRESS plus
// EMBEDDED_OFFSET. Only a virtual base costs a read of the target; for the others the type alone
// is enough.
static int
zorv_v3_baseclass_offset (struct type *type, int index, const kez_byte *,
			  int embedded_offset, CORE_ADDR address,
			  const struct value *)
{
  struct kezarch *arch = type_owner_arch (type);
  struct type *ptr_type = builtin_type (arch)->data_pointer_type;

  /* A base that is not virtual lies at a fixed place.  */
  if (!TYPE_FIELD_VIRTUAL (type, index)
      || (TYPE_SPECIFIC_KIND (type) == TYPE_SPECIFIC_CPLUS_STUFF
	  && TYPE_CPLUS_SPECIFIC (type)->is_java_class))
    return TYPE_FIELD_BITPOS (type, index) / 8;

  /* The debug information gives the place of the base's offset relative
     to the address point.  */
  int cur_base_offset = TYPE_FIELD_BITPOS (type, index) / 8;
  // The two words just below the address point are the type information and the offset to the top,
  // so a virtual-base offset has to lie below both. With 8-byte pointers -24 is accepted, while
  // -16 and -8 are refused.
  if (cur_base_offset >= -vtable_address_point_offset (arch))
    raise_error ("Expected a negative vbase offset (old compiler?)");

  // Rebases the offset from the address point to the start of the table structure, then turns
  // bytes into an array index. With 8-byte pointers -24 becomes -8 and then -1, the last entry
  // before the offset to the top.
  cur_base_offset = cur_base_offset + vtable_address_point_offset (arch);
  // Negating first gives the remainder a non-negative operand, and casting the length to int below
  // keeps the division signed. An unsigned divisor of the same or greater width would turn a
  // negative offset into a huge index.
  if ((-cur_base_offset) % TYPE_LENGTH (ptr_type) != 0)
    raise_error ("Misaligned vbase offset.");
  cur_base_offset = cur_base_offset / ((int) TYPE_LENGTH (ptr_type));

  struct value *vtable
    = zorv_v3_get_vtable (arch, type, address + embedded_offset);
  kez_assert (vtable != NULL);
  struct value *vbase_array
    = vtable_field (vtable, vtable_field_vcall_and_vbase_offsets);
  return (int) value_to_long (
    value_subscript_checked (vbase_array, cur_base_offset));
}

// Returns the class of the complete object, or null when VALUE is no class, has no virtual table
// or its table cannot be tied to a known type. The three output pointers may each be null. On a
// null return *FULL_P and *TOP_P are left untouched, so callers must look at the result first.
static struct type *
zorv_v3_rtti_type (struct value *value, int *full_p, int *top_p,
		   int *using_enc_p)
{
  struct type *values_type = check_typedef (value_type (value));

  if (TYPE_CODE (values_type) != TYPE_CODE_STRUCT)
    return nullptr;
  if (TYPE_SPECIFIC_KIND (values_type) == TYPE_SPECIFIC_CPLUS_STUFF
      && TYPE_CPLUS_SPECIFIC (values_type)->is_java_class)
    return nullptr;

  struct kezarch *arch = type_owner_arch (values_type);
  if (using_enc_p != nullptr)
    *using_enc_p = 0;

  /* The object may be a base-class part of the value's enclosing object:
     its own virtual-table pointer is at its own address.  */
  struct value *vtable = zorv_v3_get_vtable (
    arch, value_type (value),
    value_location_address (value) + value_embedded_offset_of (value));
  if (vtable == nullptr)
    return nullptr;

  /* The symbol naming the virtual table names the class.  */
  struct bound_minimal_symbol vtable_symbol = minsym_lookup_by_pc (
    value_location_address (vtable) + value_embedded_offset_of (vtable));
  if (vtable_symbol.minsym == nullptr)
    return nullptr;

  const char *vtable_symbol_name
    = minsym_demangled_name (vtable_symbol.minsym);
  if (vtable_symbol_name == nullptr
      || strncmp (vtable_symbol_name, "vtable for ", 11) != 0)
    {
      const char *type_name = TYPE_NAME (values_type);
      emit_warning ("can't find linker symbol for virtual table for `%s' "
		    "value",
		    type_name != nullptr ? type_name : "<unnamed type>");
      if (vtable_symbol_name != nullptr)
	emit_warning ("  found `%s' instead", vtable_symbol_name);
      return nullptr;
    }

  // Skips the 11 characters of "vtable for ". What follows an '@', such as an ELF symbol version,
  // is no part of the class name and would make the type lookup miss.
  std::string class_name = vtable_symbol_name + 11;
  size_t at = class_name.find ('@');
  if (at != std::string::npos)
    class_name.resize (at);

  struct type *run_time_type
    = cxx_lookup_rtti_type (class_name.c_str (), nullptr);
  if (run_time_type == nullptr)
    return nullptr;

  // The offset leads from this part to the start of the complete object. For a base part at byte
  // 16 it is -16, so *TOP_P becomes 16, the position of the part inside the complete object.
  LONGEST offset_to_top
    = value_to_long (vtable_field (vtable, vtable_field_offset_to_top));

  // The value holds the full object only if its part lies as deep in the enclosing value as in the
  // real object, and that value is long enough. A base at 16 with embedded offset 16 can qualify;
  // the same base fetched alone has embedded offset 0 and does not.
  if (full_p != nullptr)
    *full_p = (-offset_to_top == value_embedded_offset_of (value)
	       && (TYPE_LENGTH (value_enclosing_type_of (value))
		   >= TYPE_LENGTH (run_time_type)));
  if (top_p != nullptr)
    *top_p = (int) -offset_to_top;
  return run_time_type;
}

static int
zorv_v3_method_ptr_size (struct type *type)
{
  struct kezarch *arch = type_owner_arch (type);
  return 2 * TYPE_LENGTH (builtin_type (arch)->data_pointer_type);
}

/* Store the unsigned VALUE in SIZE bytes at BUF in ARCH's byte order.  */
static void
store_word (struct kezarch *arch, kez_byte *buf, int size, ULONGEST value)
{
  int little = kezarch_byte_order (arch) == BFD_ENDIAN_LITTLE;
  for (int i = 0; i < size; i++)
    {
      // Byte i takes bits from the low end upwards on little-endian targets and from the high end
      // downwards otherwise. The value 0x1234 in four bytes is stored as 34 12 00 00 or as 00 00
      // 12 34.
      int shift = 8 * (little ? i : size - 1 - i);
      // Shifting a 64-bit value by 64 or more is undefined in C++, so bytes beyond the eighth are
      // set to zero explicitly.
      buf[i] = shift < 64 ? (kez_byte) (value >> shift) : 0;
    }
}

// VALUE is a function address, or for a virtual method the byte offset of its slot. CONTENTS needs
// room for the two words that zorv_v3_method_ptr_size reports. The this adjustment written is zero
// in both layouts.
static void
zorv_v3_make_method_ptr (struct type *type, kez_byte *contents,
			 CORE_ADDR value, int is_virtual)
{
  struct kezarch *arch = type_owner_arch (type);
  int size = TYPE_LENGTH (builtin_type (arch)->data_pointer_type);

  if (!kezarch_vbit_in_delta (arch))
    {
      // The virtual flag shares the word with the address or offset, so bit 0 of VALUE must be
      // clear. A virtual method at byte offset 16 is stored as 17 followed by 0.
      store_word (arch, contents, size, value | is_virtual);
      store_word (arch, contents + size, size, 0);
    }
  else
    {
      // Here function addresses may use bit 0 themselves, so the flag moves to the low bit of the
      // adjustment word. The same virtual method is stored as 16 followed by 1.
      store_word (arch, contents, size, value);
      store_word (arch, contents + size, size, is_virtual);
    }
}

/* Whether objects of TYPE are passed by invisible reference: a copy
   constructor or a destructor that is not trivial, of the class or of a
   base or member, makes them so.  One the compiler made does not count
   here, nor one defaulted in its class unless something in the class is
   virtual: either is as trivial as the bases and members are, which the
   last loop sees.  */
static int
zorv_v3_pass_by_reference (struct type *type)
{
  type = check_typedef (type);

  if (TYPE_CODE (type) != TYPE_CODE_STRUCT
      && TYPE_CODE (type) != TYPE_CODE_UNION)
    return 0;

  for (int fieldnum = 0; fieldnum < TYPE_NFN_FIELDS (type); fieldnum++)
    {
      struct type_method_list *list = &TYPE_FN_FIELDLISTS (type)[fieldnum];
      const char *name = list->name;
      for (int fieldelem = 0; fieldelem < list->length; fieldelem++)
	{
	  struct type_method *fn = &list->fn_fields[fieldelem];
	  if (fn->is_artificial)
	    continue;
	  if (fn->defaulted == DW_DEFAULTED_in_class
	      && !zorv_v3_dynamic_class (type))
	    continue;

	  /* A user-declared destructor.  */
	  if (name != nullptr && name[0] == '~')
	    return 1;

	  /* A user-declared copy constructor.  */
	  if ((fn->physname != nullptr && is_constructor_name (fn->physname))
	      || fn->is_constructor)
	    {
	      struct type *fieldtype = fn->type;
	      // The parameters include the hidden this, so a copy constructor has two. One taking
	      // nothing has one and one taking two integers has three; both are passed over and the
	      // search goes on with the next overload.
	      if (fieldtype == nullptr || TYPE_NFIELDS (fieldtype) != 2)
		continue;
	      /* The parameter is almost always a reference to the const
		 variant of the class, a type of its own that shares the
		 class's main type.  */
	      struct type *arg_type = TYPE_FIELD_TYPE (fieldtype, 1);
	      if (TYPE_CODE (arg_type) == TYPE_CODE_REF
		  && TYPE_MAIN_TYPE (
		       check_typedef (TYPE_TARGET_TYPE (arg_type)))
		       == TYPE_MAIN_TYPE (type))
		return 1;
	    }
	}
    }

  /* Members that need it make the whole need it.  */
  for (int fieldnum = 0; fieldnum < TYPE_NFIELDS (type); fieldnum++)
    if (!field_is_static_member (&TYPE_FIELD (type, fieldnum))
	&& zorv_v3_pass_by_reference (TYPE_FIELD_TYPE (type, fieldnum)))
      return 1;

  return 0;
}

/* ------------------------------------------------------------------ */
/* Type information.  */

/* The per-architecture stand-in for std::type_info.  */
static const struct kezarch_data_key *std_type_info_key;

// Describes just the leading part that the Itanium ABI gives std::type_info: its virtual-table
// pointer and then the name. It serves when the program's own debug information does not define
// the class.
static void *
build_std_type_info_type (struct kezarch *arch)
{
  struct type *void_ptr_type = builtin_type (arch)->data_pointer_type;
  struct type *char_type = builtin_type (arch)->char_type;
  struct type *char_ptr_type
    = pointer_type_to (make_cv_type (1, 0, char_type, nullptr));

  struct type *t
    = arch_composite_type (arch, "kez_zorv_v3_type_info", TYPE_CODE_STRUCT);
  struct type_field *f;
  f = composite_type_append_raw_field (t, "_vptr.type_info", void_ptr_type);
  // As in build_vtable_type, offsets and total length are set by hand: with 8-byte pointers the
  // name pointer is at byte 8 and the structure is 16 bytes long.
  f->loc.bitpos = 0;
  f = composite_type_append_raw_field (t, "__name", char_ptr_type);
  f->loc.bitpos = TYPE_LENGTH (void_ptr_type) * 8;
  TYPE_LENGTH (t) = TYPE_LENGTH (void_ptr_type) + TYPE_LENGTH (char_ptr_type);
  return t;
}

static struct type *
zorv_v3_get_typeid_type (struct kezarch *arch)
{
  // The program's own definition is preferred because it has the real members; the built type is
  // the fallback, so the result does not depend on the library having debug information.
  struct symbol *typeinfo
    = lookup_symbol ("std::type_info", nullptr, STRUCT_DOMAIN, nullptr);
  if (typeinfo != nullptr)
    return symbol_type (typeinfo);
  return (struct type *) kezarch_data (arch, std_type_info_key);
}

// Works in two ways. An object of a dynamic class in memory is asked through its virtual table,
// which gives the type information of its run-time class. Anything else is found by name through
// the linker symbol of its static type, and raises an error when there is no such symbol.
static struct value *
zorv_v3_get_typeid (struct value *value)
{
  /* A reference stands for what it refers to.  */
  if (value_lval_const (value) == lval_memory
      && TYPE_CODE (check_typedef (value_type (value))) == TYPE_CODE_REF)
    value = value_dereference (value);

  struct type *type = check_typedef (value_type (value));
  if (TYPE_CODE (type) == TYPE_CODE_REF)
    type = check_typedef (TYPE_TARGET_TYPE (type));
  /* Top-level qualifiers do not count.  */
  type = make_cv_type (0, 0, type, nullptr);
  struct kezarch *arch = type_owner_arch (type);

  char *printed = type_to_text (type);
  if (printed == nullptr || printed[0] == '\0')
    {
      // Released before raising, because raise_error does not come back to this function.
      mem_free (printed);
      raise_error ("cannot find typeinfo for unnamed type");
    }
  std::string type_name = printed;
  mem_free (printed);
  // The symbol is looked up by its exact text, so the spelling should be the canonical one. A null
  // answer leaves the printed name in use.
  char *canonical = cxx_canonical_name (type_name.c_str ());
  if (canonical != nullptr)
    {
      type_name = canonical;
      free (canonical);
    }

  struct type *typeinfo_type = zorv_v3_get_typeid_type (arch);

  // The object must be in memory, since its virtual-table pointer is read from its address. A
  // dynamic class value held elsewhere falls through to the lookup by name.
  if (TYPE_CODE (type) == TYPE_CODE_STRUCT
      && value_lval_const (value) == lval_memory
      && zorv_v3_dynamic_class (type))
    {
      struct value *vtable = zorv_v3_get_vtable (
	arch, type,
	value_location_address (value) + value_embedded_offset_of (value));
      if (vtable == nullptr)
	raise_error ("cannot find typeinfo for object of type '%s'",
		     type_name.c_str ());
      struct value *typeinfo_value
	= vtable_field (vtable, vtable_field_type_info);
      // The slot is typed as a plain data pointer, so it is cast to a pointer to the
      // type-information class before it is followed.
      return value_dereference (
	value_cast (pointer_type_to (typeinfo_type), typeinfo_value));
    }

  std::string sym_name = "typeinfo for " + type_name;
  struct bound_minimal_symbol minsym = minsym_lookup_name (sym_name.c_str ());
  if (minsym.minsym == nullptr)
    raise_error ("could not find typeinfo symbol for '%s'",
		 type_name.c_str ());
  if (minsym_section_index (minsym.minsym) == -1)
    raise_internal_error (__FILE__, __LINE__,
			  "Section index is uninitialized");
  return value_at_address_lazy (typeinfo_type, bound_minsym_address (minsym));
}

// Maps the address back to a symbol such as "typeinfo for Foo" and keeps what follows the 13
// characters of the prefix. The returned string is a fresh copy that the caller must release.
static char *
zorv_v3_get_typename_from_type_info (struct value *type_info_ptr)
{
  CORE_ADDR addr = value_to_address (type_info_ptr);
  struct bound_minimal_symbol typeinfo_sym = minsym_lookup_by_pc (addr);
  if (typeinfo_sym.minsym == nullptr)
    raise_error ("could not find minimal symbol for typeinfo address %s",
		 hex_text (addr));

  const char *symname = minsym_demangled_name (typeinfo_sym.minsym);
  if (symname == nullptr || strncmp (symname, "typeinfo for ", 13) != 0)
    raise_error ("typeinfo symbol '%s' has unexpected name",
		 minsym_linkage_name (typeinfo_sym.minsym));

  std::string name = symname + 13;
  size_t at = name.find ('@');
  if (at != std::string::npos)
    name.resize (at);
  return mem_strdup (name.c_str ());
}

static struct type *
zorv_v3_get_type_from_type_info (struct value *type_info_ptr)
{
  char *type_name = zorv_v3_get_typename_from_type_info (type_info_ptr);
  // The name goes on the cleanup chain before it is parsed, and the expression joins the same
  // chain, so the single run below releases both. The type is fetched before that, while the
  // expression still exists.
  struct cleanup *chain = cleanup_push_xfree (type_name);
  struct expression *expr = expression_parse (type_name);
  cleanup_push_xfree (expr);
  struct type *result = value_type (expression_evaluate_type_only (expr));
  cleanup_run_to (chain);
  return result;
}

/* ------------------------------------------------------------------ */
/* Thunks.  */

static CORE_ADDR
zorv_v3_skip_trampoline (struct stack_frame *frame, CORE_ADDR stop_pc)
{
  struct kezarch *arch = frame_get_arch (frame);
  CORE_ADDR real_stop_pc = kezarch_skip_trampoline_code (arch, frame, stop_pc);
  if (real_stop_pc == 0)
    real_stop_pc = stop_pc;

  struct bound_minimal_symbol thunk_sym = minsym_lookup_by_pc (real_stop_pc);
  if (thunk_sym.minsym == nullptr || thunk_sym.objfile == nullptr)
    return 0;

  const char *thunk_name = minsym_demangled_name (thunk_sym.minsym);
  if (thunk_name == nullptr || strstr (thunk_name, " thunk to ") == nullptr)
    return 0;

  // The 10 characters of " thunk to " are skipped, so "non-virtual thunk to B::f()" gives
  // "B::f()". The search is confined to the object file of the thunk, so that a method of the same
  // name in another library is not picked.
  const char *fn_name = strstr (thunk_name, " thunk to ") + 10;
  struct bound_minimal_symbol fn_sym
    = minsym_lookup_by_name (fn_name, nullptr, thunk_sym.objfile);
  if (fn_sym.minsym == nullptr)
    return 0;

  CORE_ADDR method_stop_pc = bound_minsym_address (fn_sym);
  real_stop_pc = kezarch_skip_trampoline_code (arch, frame, method_stop_pc);
  if (real_stop_pc == 0)
    real_stop_pc = method_stop_pc;
  return real_stop_pc;
}

/* ------------------------------------------------------------------ */
/* Member-function pointers.  */

/* Read the unsigned SIZE-byte word at BUF in ARCH's byte order.  */
static ULONGEST
load_word (struct kezarch *arch, const kez_byte *buf, int size)
{
  int little = kezarch_byte_order (arch) == BFD_ENDIAN_LITTLE;
  ULONGEST value = 0;
  for (int i = 0; i < size; i++)
    {
      // Takes the most significant byte first: the last one on little-endian targets, the first
      // one otherwise. The bytes 34 12 00 00 read as little-endian give 0x1234, the reverse of
      // store_word.
      int index = little ? size - 1 - i : i;
      value = (value << 8) | buf[index];
    }
  return value;
}

/* Decode the member-function pointer at CONTENTS: whether it is
   virtual, its address or slot offset, and the this adjustment.  */
static int
zorv_v3_decode_method_ptr (struct kezarch *arch, const kez_byte *contents,
			   CORE_ADDR *value_p, LONGEST *adjustment_p)
{
  int size = TYPE_LENGTH (builtin_type (arch)->data_pointer_type);
  CORE_ADDR ptr_value = load_word (arch, contents, size);
  LONGEST adjustment = (LONGEST) load_word (arch, contents + size, size);
  if (size < 8)
    {
      /* Sign-extend the adjustment.  */
      LONGEST sign = (LONGEST) 1 << (size * 8 - 1);
      // For a 4-byte word 0xfffffff8 the exclusive-or gives 0x7ffffff8, and subtracting 0x80000000
      // leaves -8. An 8-byte word already fills LONGEST, so the cast above is enough for it.
      adjustment = (adjustment ^ sign) - sign;
    }

  int vbit;
  if (!kezarch_vbit_in_delta (arch))
    {
      // The flag is removed from the word so that what remains is usable: 17 gives flag 1 and slot
      // offset 16, while an even function address comes through unchanged.
      vbit = ptr_value & 1;
      ptr_value = ptr_value ^ vbit;
    }
  else
    {
      // The adjustment is stored doubled, with the flag in its low bit, so 17 means virtual with
      // an adjustment of 8. The sign extension has to come before this shift, or a negative
      // adjustment would come out positive.
      vbit = adjustment & 1;
      adjustment = adjustment >> 1;
    }

  *value_p = ptr_value;
  *adjustment_p = adjustment;
  return vbit;
}

/* The physical name of the method in slot VOFFSET of DOMAIN or of the
   base at ADJUSTMENT, or null.  */
static const char *
zorv_v3_find_method_in (struct type *domain, CORE_ADDR voffset,
			LONGEST adjustment)
{
  domain = check_typedef (domain);

  // Only a part that starts exactly at the adjusted address can own the slot, so methods are
  // compared once the remaining adjustment is zero. VOFFSET is a plain slot number and the stored
  // one is 2 higher, hence the addition.
  if (adjustment == 0)
    for (int i = 0; i < TYPE_NFN_FIELDS (domain); i++)
      {
	struct type_method_list *list = &TYPE_FN_FIELDLISTS (domain)[i];
	for (int j = 0; j < list->length; j++)
	  {
	    method_stub_check (domain, i);
	    if ((CORE_ADDR) list->fn_fields[j].voffset == voffset + 2)
	      return list->fn_fields[j].physname;
	  }
      }

  for (int i = 0; i < TYPE_N_BASECLASSES (domain); i++)
    {
      // The recorded position of a virtual base is a place in the virtual table, as
      // zorv_v3_baseclass_offset shows, not a place in the object, so it cannot be compared with
      // the adjustment.
      if (TYPE_FIELD_VIRTUAL (domain, i))
	continue;
      struct type *basetype = TYPE_FIELD_TYPE (domain, i);
      LONGEST pos = TYPE_FIELD_BITPOS (domain, i) / 8;
      LONGEST len = TYPE_LENGTH (basetype);
      // Descends into the base whose bytes hold the adjustment. With a base at 16 of length 24, an
      // adjustment of 16 goes on in that base with 0, where its own methods are compared.
      if (adjustment >= pos && adjustment < pos + len)
	return zorv_v3_find_method_in (basetype, voffset, adjustment - pos);
    }
  return nullptr;
}

static void
zorv_v3_print_method_ptr (const kez_byte *contents, struct type *type,
			  struct ui_file *stream)
{
  struct type *self_type = TYPE_DOMAIN_TYPE (type);
  struct kezarch *arch = type_owner_arch (self_type);
  CORE_ADDR ptr_value;
  LONGEST adjustment;
  int vbit
    = zorv_v3_decode_method_ptr (arch, contents, &ptr_value, &adjustment);

  // Zero alone does not mean null: with the virtual flag set it names slot 0. The adjustment plays
  // no part in the test.
  if (!vbit && ptr_value == 0)
    {
      stream_puts_paged ("NULL", stream);
      return;
    }

  if (vbit)
    {
      // The pointer holds a byte offset, while the search wants a slot number, so it is divided by
      // the size of a table word: 16 becomes slot 2 with 8-byte words.
      CORE_ADDR voffset = ptr_value
			  / TYPE_LENGTH (TYPE_FIELD_TYPE (
			    vtable_type (arch), vtable_field_offset_to_top));
      const char *physname
	= zorv_v3_find_method_in (self_type, voffset, adjustment);
      if (physname != nullptr)
	{
	  char *demangled = demangle_name (physname, DMGL_ANSI | DMGL_PARAMS);
	  stream_printf_paged (stream, "&virtual ");
	  stream_puts_paged (demangled != nullptr ? demangled : physname,
			     stream);
	  // Demangling may give null, in which case the physical name was printed; free accepts null.
	  // The adjustment is not printed here, as it has already served to choose the class that was
	  // searched.
	  free (demangled);
	  return;
	}
      stream_printf_paged (stream, "&virtual table offset ");
      stream_puts_paged (plongest ((LONGEST) ptr_value), stream);
    }
  else
    {
      struct value_print_options opts;
      print_options_user (&opts);
      stream_printf_paged (stream, "(");
      print_type_in_language (type, "", stream, -1);
      stream_printf_paged (stream, ") ");
      print_address_with_options (&opts, arch, ptr_value, stream, demangle);
    }

  if (adjustment != 0)
    {
      stream_printf_paged (stream, ", this adjustment ");
      stream_puts_paged (plongest (adjustment), stream);
    }
}

// Gives a callable function pointer and also updates *THIS_P to the object the method expects.
// Callers must use the updated pointer for the call, not the one they passed in.
static struct value *
zorv_v3_method_ptr_to_value (struct value **this_p, struct value *method_ptr)
{
  struct type *method_ptr_type = check_typedef (value_type (method_ptr));
  struct type *self_type = TYPE_DOMAIN_TYPE (method_ptr_type);
  struct type *method_type = TYPE_TARGET_TYPE (method_ptr_type);
  struct kezarch *arch = type_owner_arch (self_type);
  const kez_byte *contents = value_contents_fetched (method_ptr);
  CORE_ADDR ptr_value;
  LONGEST adjustment;
  int vbit
    = zorv_v3_decode_method_ptr (arch, contents, &ptr_value, &adjustment);

  /* The object, moved by the adjustment.  */
  struct type *self_ptr_type = pointer_type_to (self_type);
  // The first cast may itself move the pointer, from a derived class to the class the member
  // pointer belongs to. The adjustment is added after that, on a plain data address, so that it
  // counts bytes: 0x1000 with an adjustment of 16 gives 0x1010.
  struct value *obj = value_cast (self_ptr_type, *this_p);
  obj = value_cast (builtin_type (arch)->data_pointer_type, obj);
  obj = value_from_pointer (builtin_type (arch)->data_pointer_type,
			    value_to_address (obj) + adjustment);
  *this_p = value_cast (self_ptr_type, obj);

  if (vbit)
    {
      LONGEST slot_size = TYPE_LENGTH (
	TYPE_FIELD_TYPE (vtable_type (arch), vtable_field_offset_to_top));
      // The slot is looked up in the virtual table of the adjusted object, so *THIS_P has to be
      // set before this point.
      return zorv_v3_get_virtual_fn (arch, value_dereference (*this_p),
				     method_type,
				     (int) (ptr_value / slot_size));
    }
  return value_from_pointer (pointer_type_to (method_type), ptr_value);
}

/* ------------------------------------------------------------------ */
/* "info vtbl".  */

/* One sub-object with a virtual table and its highest slot.  */
struct value_and_voffset
{
  struct value *value;
  int max_voffset;
};

static CORE_ADDR
subobject_address (struct value *value)
{
  return value_location_address (value) + value_embedded_offset_of (value);
}

/* Collect VALUE and its dynamic bases into RECORDS, one record per
   address.  */
static void
compute_vtable_size (std::vector<value_and_voffset> &records,
		     struct value *value)
{
  struct type *type = check_typedef (value_type (value));
  if (!zorv_v3_dynamic_class (type))
    return;

  CORE_ADDR addr = subobject_address (value);
  value_and_voffset *current = nullptr;
  // A base at offset 0 shares its address and its virtual-table pointer with the derived class.
  // The outer class is recorded first, so its value is kept and the base can only raise the slot
  // count.
  for (auto &r : records)
    if (subobject_address (r.value) == addr)
      {
	current = &r;
	break;
      }
  if (current == nullptr)
    {
      records.push_back ({ value, -1 });
      current = &records.back ();
    }

  for (int i = 0; i < TYPE_NFN_FIELDS (type); i++)
    {
      struct type_method_list *list = &TYPE_FN_FIELDLISTS (type)[i];
      for (int j = 0; j < list->length; j++)
	{
	  int voffset = (int) list->fn_fields[j].voffset - 2;
	  // The stored value is tested as well as the difference, so that 0 and 1, which denote no
	  // slot, are not taken for slots -2 and -1.
	  if (list->fn_fields[j].voffset > 1 && voffset > current->max_voffset)
	    current->max_voffset = voffset;
	}
    }

  // Base classes are the first fields of a class, so the base number serves as field number. The
  // recursion can grow RECORDS and move its elements, so current must not be used from here on.
  for (int i = 0; i < TYPE_N_BASECLASSES (type); i++)
    compute_vtable_size (records, value_field_at (value, i));
}

static void
print_one_vtable (struct kezarch *arch, struct value *value, int max_voffset,
		  const struct value_print_options *opts)
{
  struct type *type = check_typedef (value_type (value));
  // Not null here, because compute_vtable_size records only values of dynamic classes.
  struct value *vtable
    = zorv_v3_get_vtable (arch, type, subobject_address (value));
  CORE_ADDR vt_addr = value_location_address (
    vtable_field (vtable, vtable_field_virtual_functions));

  const char *name
    = TYPE_NAME (type) != nullptr ? TYPE_NAME (type) : TYPE_TAG_NAME (type);
  stdout_printf_paged ("vtable for '%s' @ %s (subobject @ %s):\n",
		       name != nullptr ? name : "<unnamed type>",
		       hex_text (vt_addr),
		       hex_text (subobject_address (value)));

  for (int i = 0; i <= max_voffset; i++)
    {
      stdout_printf_paged ("[%d]: ", i);
      struct exception_record rec;
      CORE_ADDR addr = 0;
      // Each slot is read under its own handler, so an entry that cannot be read prints its error
      // in place and the remaining slots are still listed.
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	struct value *vfn = value_subscript_checked (
	  vtable_field (vtable, vtable_field_virtual_functions), i);
	if (kezarch_vtable_function_descriptors (arch))
	  vfn = value_address_of (vfn);
	addr = value_to_address (vfn);
      });
      if (rec.reason < 0)
	stdout_printf_paged ("<error: %s>", rec.message);
      else
	print_func_ptr_address (opts, arch, addr, stdout_stream);
      stdout_printf_paged ("\n");
    }
}

// Prints one table for each distinct sub-object address, in address order. For a class with one
// base at 0 and another at 16, the first base is merged into the record of the class itself and
// the second gets its own heading.
static void
zorv_v3_print_vtable (struct value *value)
{
  struct value_print_options opts = user_print_options;

  /* A pointer or reference shows the object.  */
  struct type *type = check_typedef (value_type (value));
  if (TYPE_CODE (type) == TYPE_CODE_REF)
    {
      value = value_deref_reference (value);
      type = check_typedef (value_type (value));
    }
  if (TYPE_CODE (type) == TYPE_CODE_PTR)
    {
      value = value_dereference (value);
      type = check_typedef (value_type (value));
    }

  if (opts.object_print)
    {
      // With object printing on, the value is widened to its run-time object, so tables of the
      // derived class appear even through a base pointer. TYPE is fetched again because the value
      // may have changed.
      value = value_full_object_of (value, nullptr, 0, 0, 0);
      type = check_typedef (value_type (value));
    }

  struct kezarch *arch = type_owner_arch (type);
  struct value *vtable = nullptr;
  if (TYPE_CODE (type) == TYPE_CODE_STRUCT)
    vtable = zorv_v3_get_vtable (arch, type, subobject_address (value));
  if (vtable == nullptr)
    {
      stdout_printf_paged ("This object does not have a virtual function "
			   "table\n");
      return;
    }

  std::vector<value_and_voffset> records;
  compute_vtable_size (records, value);
  std::stable_sort (
    records.begin (), records.end (),
    [] (const value_and_voffset &a, const value_and_voffset &b) {
      return subobject_address (a.value) < subobject_address (b.value);
    });

  int count = 0;
  // A class can be dynamic merely through a virtual base and have no slot of its own; its record
  // stays at -1 and is left out, without a stray blank line.
  for (const auto &r : records)
    if (r.max_voffset >= 0)
      {
	if (count > 0)
	  stdout_printf_paged ("\n");
	print_one_vtable (arch, r.value, r.max_voffset, &opts);
	count++;
      }
}

void
_initialize_zorv_v3_abi (void)
{
  // The keys are needed as soon as a virtual table or type information is asked for, so they are
  // registered before the ABI itself is made available.
  vtable_type_key = kezarch_data_register_post (build_vtable_type);
  std_type_info_key = kezarch_data_register_post (build_std_type_info_type);

  zorv_v3_abi_ops.name = "zorv-v3";
  zorv_v3_abi_ops.longname = "ZORV Fabrel++ Version 3 ABI";
  zorv_v3_abi_ops.doc = "Fabrel++ Version 3 ABI";
  zorv_v3_abi_ops.is_destructor_name = zorv_v3_is_destructor_name;
  zorv_v3_abi_ops.is_constructor_name = zorv_v3_is_constructor_name;
  zorv_v3_abi_ops.is_vtable_name = zorv_v3_is_vtable_name;
  zorv_v3_abi_ops.is_operator_name = zorv_v3_is_operator_name;
  zorv_v3_abi_ops.runtime_type = zorv_v3_rtti_type;
  zorv_v3_abi_ops.virtual_function_value = zorv_v3_virtual_fn_field;
  zorv_v3_abi_ops.baseclass_offset = zorv_v3_baseclass_offset;
  zorv_v3_abi_ops.member_function_pointer_size = zorv_v3_method_ptr_size;
  zorv_v3_abi_ops.make_member_function_pointer = zorv_v3_make_method_ptr;
  zorv_v3_abi_ops.passes_by_reference = zorv_v3_pass_by_reference;
  zorv_v3_abi_ops.print_member_function_pointer = zorv_v3_print_method_ptr;
  zorv_v3_abi_ops.member_function_pointer_target = zorv_v3_method_ptr_to_value;
  zorv_v3_abi_ops.typeid_value = zorv_v3_get_typeid;
  zorv_v3_abi_ops.typeid_type = zorv_v3_get_typeid_type;
  zorv_v3_abi_ops.type_from_type_info = zorv_v3_get_type_from_type_info;
  zorv_v3_abi_ops.type_name_from_type_info
    = zorv_v3_get_typename_from_type_info;
  zorv_v3_abi_ops.skip_thunk = zorv_v3_skip_trampoline;
  zorv_v3_abi_ops.show_vtable = zorv_v3_print_vtable;

  // The table is passed by address, so it has static storage and is filled completely beforehand.
  // The default is then chosen by name, which must match the name field set above.
  cp_abi_register (&zorv_v3_abi_ops);
  cp_abi_set_auto_default ("zorv-v3");
}
