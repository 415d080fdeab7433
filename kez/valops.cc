/* Value operations: values at addresses, address-of and dereference,
   aggregates made by the debugger, casts and assignment.  */

#include "defs.h"
#include "value.h"

#include "block.h"
#include "corefile.h"
#include "cp-abi.h"
#include "dfp.h"
#include "extension.h"
#include "findvar.h"
#include "frame.h"
#include "inferior.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "minsyms.h"
#include "objfiles.h"
#include "observers.h"
#include "regcache.h"
#include "symtab.h"
#include "target.h"
#include "utils.h"

#include <string>
#include <vector>

/* Storing into part of a convenience variable belongs to the history
   module, which may not be part of this build.  */
extern void set_internalvar_component (struct internalvar *var, int offset,
				       int bitpos, int bitsize,
				       struct value *newval)
  __attribute__ ((weak));


/* ------------------------------------------------------------------ */
/* Values at addresses.  */

struct value *
value_at_address_lazy (struct type *type, CORE_ADDR addr)
{
  if (TYPE_CODE (check_typedef (type)) == TYPE_CODE_VOID)
    raise_error ("Attempt to dereference a generic pointer.");
  return value_at_with_contents (type, nullptr, addr);
}

struct value *
value_at_address (struct type *type, CORE_ADDR addr)
{
  struct value *val = value_at_address_lazy (type, addr);
  value_fetch_lazy (val);
  return val;
}

void
value_read_memory (struct value *val, int embedded_offset, int stack,
		   CORE_ADDR memaddr, kez_byte *buffer, size_t length)
{
  size_t done = 0;
  enum target_object object = stack ? TARGET_OBJECT_STACK_MEMORY
				    : TARGET_OBJECT_MEMORY;
  while (done < length)
    {
      ULONGEST xfered = 0;
      enum target_xfer_status status
	= target_xfer_partial (target_current_object, object, nullptr,
			       buffer + done, nullptr, memaddr + done,
			       length - done, &xfered);
      if (status == TARGET_XFER_OK)
	;
      else if (status == TARGET_XFER_UNAVAILABLE)
	value_mark_bytes_unavailable (val, embedded_offset + (int) done,
				      (int) xfered);
      else if (status == TARGET_XFER_EOF)
	raise_memory_error (TARGET_XFER_E_IO, memaddr + done);
      else
	raise_memory_error (status, memaddr + done);
      if (xfered == 0)
	raise_memory_error (TARGET_XFER_E_IO, memaddr + done);
      done += xfered;
      if (quit_requested ())
	raise_quit ();
    }
}

struct value *
value_repeat_from_memory (struct value *arg1, int count)
{
  if (value_lval_const (arg1) != lval_memory)
    raise_error ("Only values in memory can be extended with '@'.");
  if (count < 1)
    raise_error ("Invalid number %d of repetitions.", count);
  struct value *val = value_new_repeated (value_enclosing_type_of (arg1),
					  count);
  *value_lval_ref (val) = lval_memory;
  set_value_address (val, value_location_address (arg1));
  value_read_memory (val, 0, value_stack_flag (val),
		     value_location_address (val),
		     value_contents_all_raw_ptr (val),
		     check_typedef (value_enclosing_type_of (val))->length);
  return val;
}

struct value *
value_zero_of_type (struct type *type, enum lval_type lv)
{
  struct value *val = value_new (type);
  *value_lval_ref (val) = lv == lval_computed ? not_lval : lv;
  return val;
}

struct value *
value_one (struct type *type)
{
  struct type *type1 = check_typedef (type);
  struct value *val;

  if (TYPE_CODE (type1) == TYPE_CODE_DECFLOAT)
    {
      enum bfd_endian order = kezarch_byte_order (type_owner_arch (type));
      kez_byte v[16];
      decimal_from_text (v, type1->length, order, "1");
      val = value_from_decimal_bytes (type, v);
    }
  else if (TYPE_CODE (type1) == TYPE_CODE_FLT)
    val = value_from_float (type, 1.0);
  else if (is_integral_type (type1))
    val = value_from_integer (type, 1);
  else if (TYPE_CODE (type1) == TYPE_CODE_ARRAY && TYPE_VECTOR (type1))
    {
      struct type *eltype = check_typedef (TYPE_TARGET_TYPE (type1));
      LONGEST low, high;
      if (!array_type_bounds (type1, &low, &high))
	raise_error ("Could not determine the vector bounds");
      val = value_new (type);
      for (LONGEST i = 0; i < high - low + 1; i++)
	{
	  struct value *tmp = value_one (eltype);
	  memcpy (value_contents_raw_ptr (val) + i * eltype->length,
		  value_contents_all (tmp), eltype->length);
	}
    }
  else
    raise_error ("Not a numeric type.");

  *value_lval_ref (val) = not_lval;
  return val;
}

/* ------------------------------------------------------------------ */
/* Variables and program memory.  */

struct value *
variable_value_in_block (struct symbol *var, const struct block *b)
{
  struct stack_frame *frame = nullptr;
  if (symbol_read_needs_frame (var))
    {
      if (b == nullptr)
	frame = get_selected_frame ("No frame selected.");
      else
	{
	  frame = innermost_frame_of_block (b);
	  if (frame == nullptr)
	    {
	      if (b->function != nullptr && !block_is_inlined (b)
		  && symbol_print_name (b->function) != nullptr)
		raise_error ("No frame is currently executing in block %s.",
			     symbol_print_name (b->function));
	      raise_error ("No frame is currently executing in specified "
			   "block");
	    }
	}
    }
  return read_var_value (var, frame);
}

struct value *
address_of_variable (struct symbol *var, const struct block *b)
{
  struct type *type = symbol_type (var);
  struct value *val = variable_value_in_block (var, b);
  if ((value_lval_const (val) == lval_memory && value_lazy (val))
      || TYPE_CODE (type) == TYPE_CODE_FUNC)
    return value_from_pointer (pointer_type_to (type),
			       value_location_address (val)
			       + value_embedded_offset_of (val));

  switch (value_lval_const (val))
    {
    case lval_register:
      {
	struct stack_frame *frame
	  = frame_find_by_ident (*value_frame_id_ref (val));
	if (frame == nullptr)
	  raise_internal_error (__FILE__, __LINE__,
				"address_of_variable: frame not found");
	const char *regname
	  = register_name_by_number (frame_get_arch (frame),
				     *value_regnum_ref (val));
	if (regname == nullptr || *regname == '\0')
	  raise_internal_error (__FILE__, __LINE__,
				"address_of_variable: register has no name");
	raise_error ("Address requested for identifier \"%s\" which is in "
		     "register $%s", symbol_print_name (var), regname);
      }
    default:
      raise_error ("Can't take address of \"%s\" which isn't an lvalue.",
		   symbol_print_name (var));
    }
}

struct value *
inferior_function_value (const char *name, struct objfile **objf_p)
{
  struct symbol *sym = lookup_symbol (name, nullptr, VAR_DOMAIN, nullptr);
  if (sym != nullptr)
    {
      if (symbol_class (sym) != LOC_BLOCK)
	raise_error ("\"%s\" exists in this program but is not a function.",
		     name);
      if (objf_p != nullptr)
	*objf_p = objfile_of_block (symbol_block_value (sym));
      return variable_value_in_block (sym, nullptr);
    }
  struct bound_minimal_symbol msym = minsym_lookup_name (name);
  if (msym.minsym != nullptr)
    {
      struct objfile *objfile = msym.objfile;
      struct kezarch *arch = objfile_arch (objfile);
      struct type *type
	= pointer_type_to (builtin_type (arch)->char_type);
      type = function_type_returning (type);
      type = pointer_type_to (type);
      if (minsym_section_index (msym.minsym) == -1)
	raise_internal_error (__FILE__, __LINE__,
			      "Section index is uninitialized");
      if (objf_p != nullptr)
	*objf_p = objfile;
      return value_from_pointer (type, bound_minsym_address (msym));
    }
  if (!target_has_execution_current ())
    raise_error ("evaluation of this expression requires the target program "
		 "to be active");
  raise_error ("evaluation of this expression requires the program to have "
	       "a function \"%s\".", name);
}

struct value *
inferior_allocate_space (int len)
{
  struct objfile *objf;
  struct value *val = inferior_function_value ("malloc", &objf);
  struct kezarch *arch = objf != nullptr ? objfile_arch (objf)
					 : target_kezarch ();
  struct value *blocklen = value_from_integer (builtin_type (arch)->int_type,
					       len);
  val = call_function_by_hand (val, 1, &blocklen);
  if (value_is_false (val))
    {
      if (!target_has_execution_current ())
	raise_error ("No memory available to program now: you need to start "
		     "the target first");
      raise_error ("No memory available to program: call to malloc failed");
    }
  return val;
}

static int
value_needs_target_copy (struct value *val)
{
  enum lval_type lv = value_lval_const (val);
  if (lv != not_lval && lv != lval_internalvar && lv != lval_xcallable)
    return 0;
  struct type *type = check_typedef (value_type (val));
  return (TYPE_CODE (type) == TYPE_CODE_ARRAY && !TYPE_VECTOR (type))
	 || TYPE_CODE (type) == TYPE_CODE_STRING;
}

struct value *
value_copy_to_inferior (struct value *val)
{
  if (!value_needs_target_copy (val))
    return val;
  int length = check_typedef (value_type (val))->length;
  CORE_ADDR addr = value_to_address (inferior_allocate_space (length));
  memory_write_checked (addr, value_contents_available (val), length);
  return value_at_address_lazy (value_type (val), addr);
}

/* ------------------------------------------------------------------ */
/* Pointers and references.  */

struct value *
value_array_to_pointer (struct value *arg1)
{
  struct type *type = check_typedef (value_type (arg1));
  arg1 = value_copy_to_inferior (arg1);
  if (value_lval_const (arg1) != lval_memory)
    raise_error ("Attempt to take address of value not located in memory.");
  return value_from_pointer (pointer_type_to (TYPE_TARGET_TYPE (type)),
			     value_location_address (arg1)
			     + value_embedded_offset_of (arg1));
}

struct value *
value_function_to_pointer (struct value *arg1)
{
  if (value_lval_const (arg1) != lval_memory)
    raise_error ("Attempt to take address of value not located in memory.");
  return value_from_pointer (pointer_type_to (value_type (arg1)),
			     value_location_address (arg1));
}

struct value *
value_address_of (struct value *arg1)
{
  struct type *type = check_typedef (value_type (arg1));
  if (TYPE_CODE (type) == TYPE_CODE_REF)
    {
      struct value *copy = value_duplicate (arg1);
      value_set_type (copy, pointer_type_to (TYPE_TARGET_TYPE (type)));
      return copy;
    }
  if (TYPE_CODE (type) == TYPE_CODE_FUNC)
    return value_function_to_pointer (arg1);

  arg1 = value_copy_to_inferior (arg1);
  if (value_lval_const (arg1) != lval_memory)
    raise_error ("Attempt to take address of value not located in memory.");

  struct value *arg2
    = value_from_pointer (pointer_type_to (value_type (arg1)),
			  value_location_address (arg1)
			  + value_embedded_offset_of (arg1));
  value_set_enclosing_type (arg2,
			    pointer_type_to (value_enclosing_type_of (arg1)));
  value_set_pointed_to_offset (arg2, value_embedded_offset_of (arg1));
  return arg2;
}

struct value *
value_make_reference (struct value *arg1)
{
  struct type *type = check_typedef (value_type (arg1));
  if (TYPE_CODE (type) == TYPE_CODE_REF)
    return arg1;
  struct value *arg2 = value_address_of (arg1);
  value_set_type (arg2, reference_type_to (type));
  return arg2;
}

struct value *
value_dereference (struct value *arg1)
{
  arg1 = value_coerce_array_or_function (arg1);
  if (value_lval_const (arg1) == lval_computed)
    {
      const struct computed_location_ops *funcs = value_computed_funcs (arg1);
      if (funcs != nullptr && funcs->indirect != nullptr)
	{
	  struct value *result = funcs->indirect (arg1);
	  if (result != nullptr)
	    return result;
	}
    }
  struct type *base_type = check_typedef (value_type (arg1));
  if (TYPE_CODE (base_type) != TYPE_CODE_PTR)
    raise_error ("Attempt to take contents of a non-pointer value.");

  struct type *enc_type = check_typedef (value_enclosing_type_of (arg1));
  enc_type = TYPE_TARGET_TYPE (enc_type);
  CORE_ADDR base_addr;
  struct type *rt = check_typedef (enc_type);
  if (TYPE_CODE (rt) == TYPE_CODE_FUNC || TYPE_CODE (rt) == TYPE_CODE_METHOD)
    base_addr = infcall_function_address (arg1, nullptr);
  else
    base_addr = value_to_address (arg1) - value_pointed_to_offset_of (arg1);
  struct value *arg2 = value_at_address_lazy (enc_type, base_addr);
  return value_readjust_referenced_type (arg2, enc_type, base_type, arg1);
}

/* ------------------------------------------------------------------ */
/* Aggregates made by the debugger.  */

struct value *
value_array_of (int lowbound, int highbound, struct value **elemvec)
{
  int nelem = highbound - lowbound + 1;
  if (nelem <= 0)
    raise_error ("bad array bounds (%d, %d)", lowbound, highbound);
  unsigned int typelength
    = check_typedef (value_enclosing_type_of (elemvec[0]))->length;
  for (int idx = 1; idx < nelem; idx++)
    if (check_typedef (value_enclosing_type_of (elemvec[idx]))->length
	!= typelength)
      raise_error ("array elements must all be the same size");

  struct type *arraytype
    = array_type_for_range (value_enclosing_type_of (elemvec[0]), lowbound,
			    highbound);
  struct value *val = value_new (arraytype);
  for (int idx = 0; idx < nelem; idx++)
    value_contents_copy_fetched (val, idx * typelength, elemvec[idx], 0,
				 typelength);
  return val;
}

static struct value *
value_from_chars (const char *ptr, int len, struct type *char_type,
		  int is_string)
{
  int lowbound = current_language->string_lower_bound;
  int char_len = check_typedef (char_type)->length;
  int highbound = len / char_len;
  struct type *type
    = is_string ? string_type_for_range (char_type, lowbound,
					 highbound + lowbound - 1)
		: array_type_for_range (char_type, lowbound,
					highbound + lowbound - 1);
  struct value *val = value_new (type);
  memcpy (value_contents_raw_ptr (val), ptr, len);
  return val;
}

struct value *
value_from_char_array (const char *ptr, int len, struct type *char_type)
{
  return value_from_chars (ptr, len, char_type, 0);
}

struct value *
value_from_char_string (const char *ptr, int len, struct type *char_type)
{
  return value_from_chars (ptr, len, char_type, 1);
}

struct value *
value_slice_of (struct value *array, int lowbound, int length)
{
  struct type *array_type = check_typedef (value_type (array));
  if (TYPE_CODE (array_type) != TYPE_CODE_ARRAY
      && TYPE_CODE (array_type) != TYPE_CODE_STRING)
    raise_error ("cannot take slice of non-array");

  struct type *range_type = TYPE_INDEX_TYPE (array_type);
  LONGEST lowerbound, upperbound;
  if (discrete_type_bounds (range_type, &lowerbound, &upperbound) < 0)
    raise_error ("slice from bad array or bitstring");
  if (lowbound < lowerbound || length < 0
      || (LONGEST) lowbound + length - 1 > upperbound)
    raise_error ("slice out of range");

  struct type *element_type = TYPE_TARGET_TYPE (array_type);
  LONGEST offset
    = (lowbound - lowerbound) * (LONGEST) check_typedef (element_type)->length;
  struct type *slice_range
    = range_type_new (nullptr, TYPE_TARGET_TYPE (range_type), lowbound,
		      (LONGEST) lowbound + length - 1);
  struct type *slice_type = array_type_create (nullptr, element_type,
					       slice_range);
  slice_type->main->code = TYPE_CODE (array_type);

  struct value *slice;
  if (value_lval_const (array) == lval_memory && value_lazy (array))
    slice = value_new_lazy (slice_type);
  else
    {
      slice = value_new (slice_type);
      value_contents_copy_fetched (slice, 0, array, (int) offset,
				   check_typedef (slice_type)->length);
    }
  set_value_component_location (slice, array);
  *value_frame_id_ref (slice) = *value_frame_id_ref (array);
  value_set_offset (slice, value_offset (array) + (int) offset);
  return slice;
}

struct value *
value_complex_from_parts (struct value *arg1, struct value *arg2,
			  struct type *type)
{
  struct type *real_type = TYPE_TARGET_TYPE (type);
  struct value *val = value_new (type);
  arg1 = value_cast (real_type, arg1);
  arg2 = value_cast (real_type, arg2);
  unsigned int len = check_typedef (real_type)->length;
  memcpy (value_contents_raw_ptr (val), value_contents_available (arg1), len);
  memcpy (value_contents_raw_ptr (val) + len,
	  value_contents_available (arg2), len);
  return val;
}

/* ------------------------------------------------------------------ */
/* Casts.  */

/* Search VAL (of struct type) for a base-class part whose type is named
   NAME, depth first in base order.  */
static struct value *
base_part_by_name (struct value *val, const char *name)
{
  struct type *type = check_typedef (value_type (val));
  for (int i = 0; i < TYPE_N_BASECLASSES (type); i++)
    {
      struct type *base = check_typedef (TYPE_BASECLASS (type, i));
      const char *bname = type_display_name (base);
      struct value *part = value_field_at (val, i);
      if (bname != nullptr && strcmp (bname, name) == 0)
	return part;
      struct value *found = base_part_by_name (part, name);
      if (found != nullptr)
	return found;
    }
  return nullptr;
}

struct value *
value_cast_structs (struct type *type, struct value *v2)
{
  struct type *t1 = check_typedef (type);
  struct type *t2 = check_typedef (value_type (v2));
  if (TYPE_CODE (t1) != TYPE_CODE_STRUCT && TYPE_CODE (t1) != TYPE_CODE_UNION)
    raise_internal_error (__FILE__, __LINE__,
			  "value_cast_structs: target is not a structure");
  if (TYPE_CODE (t2) != TYPE_CODE_STRUCT && TYPE_CODE (t2) != TYPE_CODE_UNION)
    raise_internal_error (__FILE__, __LINE__,
			  "value_cast_structs: value is not a structure");

  const char *t1_name = type_display_name (t1);
  const char *t2_name = type_display_name (t2);
  if (t1_name != nullptr && t2_name != nullptr
      && strcmp (t1_name, t2_name) == 0)
    return nullptr;

  if (t1_name != nullptr)
    {
      struct value *v = base_part_by_name (v2, t1_name);
      if (v != nullptr)
	return v;
    }

  if (t2_name != nullptr)
    {
      int full, top, using_enc;
      struct type *real_type = cxx_value_rtti_type (v2, &full, &top,
						    &using_enc);
      if (real_type != nullptr)
	{
	  struct value *v = value_full_object_of (v2, real_type, full, top,
						  using_enc);
	  v = value_at_address_lazy (real_type, value_location_address (v));
	  const char *rname = type_display_name (check_typedef (real_type));
	  if (rname != nullptr && t1_name != nullptr
	      && strcmp (rname, t1_name) == 0)
	    return v;
	  v = base_part_by_name (v, t2_name);
	  if (v != nullptr)
	    return v;
	}

      struct value *v = base_part_by_name (value_zero_of_type (t1, not_lval),
					   t2_name);
      if (v != nullptr)
	{
	  CORE_ADDR addr2 = value_location_address (v2);
	  addr2 -= value_location_address (v) + value_embedded_offset_of (v);
	  return value_at_address (type, addr2);
	}
    }
  return nullptr;
}

static int value_is_zero_pointer (struct value *val);

struct value *
value_cast_pointers (struct type *type, struct value *arg2,
		     int subclass_check)
{
  struct type *type1 = check_typedef (type);
  struct type *type2 = check_typedef (value_type (arg2));
  struct type *t1 = check_typedef (TYPE_TARGET_TYPE (type1));
  struct type *t2 = check_typedef (TYPE_TARGET_TYPE (type2));

  if (TYPE_CODE (t1) == TYPE_CODE_STRUCT && TYPE_CODE (t2) == TYPE_CODE_STRUCT
      && (subclass_check || !value_is_zero_pointer (arg2)))
    {
      struct value *v2;
      if (TYPE_CODE (type2) == TYPE_CODE_REF)
	v2 = value_deref_reference (arg2);
      else
	v2 = value_dereference (arg2);
      if (TYPE_CODE (check_typedef (value_type (v2))) != TYPE_CODE_STRUCT)
	raise_internal_error (__FILE__, __LINE__,
			      "value_cast_pointers: referent is not a "
			      "structure");
      v2 = value_cast_structs (t1, v2);
      if (v2 != nullptr)
	{
	  struct value *v = value_address_of (v2);
	  value_set_type (v, type);
	  return v;
	}
    }

  struct value *arg = value_duplicate (arg2);
  value_set_type (arg, type);
  value_set_enclosing_type (arg, type);
  value_set_pointed_to_offset (arg, 0);
  return arg;
}

static int
value_is_zero_pointer (struct value *val)
{
  return value_to_address (val) == 0;
}

struct value *
value_cast (struct type *type, struct value *arg2)
{
  if (value_type (arg2) == type)
    return arg2;

  struct type *rtype = check_typedef (type);
  if (TYPE_CODE (rtype) == TYPE_CODE_REF)
    {
      struct type *t1 = check_typedef (TYPE_TARGET_TYPE (rtype));
      struct value *val = value_cast (t1, arg2);
      return value_make_reference (val);
    }
  if (TYPE_CODE (check_typedef (value_type (arg2))) == TYPE_CODE_REF)
    return value_cast (type, value_deref_reference (arg2));

  type = check_typedef (type);
  enum type_code code1 = TYPE_CODE (type);
  arg2 = value_deref_reference (arg2);
  struct type *type2 = check_typedef (value_type (arg2));

  if (code1 == TYPE_CODE_ARRAY)
    {
      struct type *element_type = TYPE_TARGET_TYPE (type);
      unsigned int element_length = check_typedef (element_type)->length;
      if (element_length > 0 && TYPE_NFIELDS (type) == 1
	  && TYPE_RANGE_DATA (TYPE_INDEX_TYPE (type)) != nullptr
	  && TYPE_HIGH_BOUND_KIND (TYPE_INDEX_TYPE (type)) == BOUND_UNDEFINED)
	{
	  struct type *range_type = TYPE_INDEX_TYPE (type);
	  unsigned int val_length = type2->length;
	  LONGEST low_bound, high_bound, new_length;
	  if (discrete_type_bounds (range_type, &low_bound, &high_bound) < 0)
	    low_bound = high_bound = 0;
	  new_length = val_length / element_length;
	  if (val_length % element_length != 0)
	    emit_warning ("array element type size does not divide object "
			  "size in cast");
	  range_type = range_type_new (nullptr, TYPE_TARGET_TYPE (range_type),
				       low_bound,
				       new_length + low_bound - 1);
	  value_set_type (arg2, array_type_create (nullptr, element_type,
						   range_type));
	  return arg2;
	}
    }

  if (current_language->c_style_arrays && TYPE_CODE (type2) == TYPE_CODE_ARRAY
      && !TYPE_VECTOR (type2))
    arg2 = value_array_to_pointer (arg2);
  if (TYPE_CODE (type2) == TYPE_CODE_FUNC)
    arg2 = value_function_to_pointer (arg2);

  type2 = check_typedef (value_type (arg2));
  enum type_code code2 = TYPE_CODE (type2);

  if (code1 == TYPE_CODE_COMPLEX)
    {
      /* Judged by the value's own type code.  */
      enum type_code own = TYPE_CODE (value_type (arg2));
      if (own == TYPE_CODE_COMPLEX)
	{
	  struct type *real_type = TYPE_TARGET_TYPE (type2);
	  unsigned int len = check_typedef (real_type)->length;
	  const kez_byte *c = value_contents_available (arg2);
	  struct value *re = value_from_bytes (real_type, c);
	  struct value *im = value_from_bytes (real_type, c + len);
	  return value_complex_from_parts (re, im, type);
	}
      if (own == TYPE_CODE_FLT || own == TYPE_CODE_INT)
	return value_complex_from_parts (arg2,
					 value_zero_of_type (value_type (arg2),
							     not_lval),
					 type);
      raise_error ("cannot cast non-number to complex");
    }

  bool convert_to_boolean = false;
  if (code1 == TYPE_CODE_BOOL)
    {
      code1 = TYPE_CODE_INT;
      convert_to_boolean = true;
    }
  if (code1 == TYPE_CODE_CHAR)
    code1 = TYPE_CODE_INT;
  if (code2 == TYPE_CODE_BOOL || code2 == TYPE_CODE_CHAR)
    code2 = TYPE_CODE_INT;

  bool scalar = code2 == TYPE_CODE_INT || code2 == TYPE_CODE_FLT
		|| code2 == TYPE_CODE_DECFLOAT || code2 == TYPE_CODE_ENUM
		|| code2 == TYPE_CODE_RANGE;

  if ((code1 == TYPE_CODE_STRUCT || code1 == TYPE_CODE_UNION)
      && (code2 == TYPE_CODE_STRUCT || code2 == TYPE_CODE_UNION)
      && TYPE_NAME (type) != nullptr)
    {
      struct value *v = value_cast_structs (type, arg2);
      if (v != nullptr)
	return v;
    }

  if (code1 == TYPE_CODE_FLT && scalar)
    return value_from_float (type, value_to_double (arg2));
  if (code1 == TYPE_CODE_DECFLOAT && scalar)
    {
      enum bfd_endian order = kezarch_byte_order (type_owner_arch (type));
      kez_byte dec_buf[16];
      if (code2 == TYPE_CODE_FLT)
	decimal_from_double_value (arg2, dec_buf, type->length, order);
      else if (code2 == TYPE_CODE_DECFLOAT)
	decimal_convert (value_contents_available (arg2), type2->length,
			 kezarch_byte_order (type_owner_arch (type2)),
			 dec_buf, type->length, order);
      else
	decimal_from_integer_value (arg2, dec_buf, type->length, order);
      return value_from_decimal_bytes (type, dec_buf);
    }
  if ((code1 == TYPE_CODE_INT || code1 == TYPE_CODE_ENUM
       || code1 == TYPE_CODE_RANGE)
      && (scalar || code2 == TYPE_CODE_PTR || code2 == TYPE_CODE_MEMBERPTR))
    {
      LONGEST longest;
      if (code2 == TYPE_CODE_PTR)
	longest = (LONGEST) bytes_to_unsigned
	  (value_contents_available (arg2), type2->length,
	   kezarch_byte_order (type_owner_arch (type2)));
      else
	longest = value_to_long (arg2);
      return value_from_integer (type, convert_to_boolean
				       ? (LONGEST) (longest ? 1 : 0)
				       : longest);
    }
  if (code1 == TYPE_CODE_PTR
      && (code2 == TYPE_CODE_INT || code2 == TYPE_CODE_ENUM
	  || code2 == TYPE_CODE_RANGE))
    {
      int addr_bit = kezarch_addr_bit (type_owner_arch (type2));
      LONGEST longest = value_to_long (arg2);
      if (addr_bit < 64
	  && (longest >= ((LONGEST) 1 << addr_bit)
	      || longest <= -((LONGEST) 1 << addr_bit)))
	emit_warning ("value truncated");
      return value_from_integer (type, longest);
    }
  if (code1 == TYPE_CODE_METHODPTR && code2 == TYPE_CODE_INT
      && value_to_long (arg2) == 0)
    {
      struct value *result = value_new (type);
      cxx_make_method_pointer (type, value_contents_raw_ptr (result), 0, 0);
      return result;
    }
  if (code1 == TYPE_CODE_MEMBERPTR && code2 == TYPE_CODE_INT
      && value_to_long (arg2) == 0)
    return value_from_integer (type, -1);
  if (code1 == TYPE_CODE_ARRAY && TYPE_VECTOR (type)
      && code2 == TYPE_CODE_ARRAY && TYPE_VECTOR (type2)
      && type->length != type2->length)
    raise_error ("Cannot convert between vector values of different sizes");
  if (code1 == TYPE_CODE_ARRAY && TYPE_VECTOR (type) && scalar
      && type->length != type2->length)
    raise_error ("can only cast scalar to vector of same size");
  if (code1 == TYPE_CODE_VOID)
    return value_zero_of_type (type, not_lval);

  if (type->length == type2->length)
    {
      if (code1 == TYPE_CODE_PTR && code2 == TYPE_CODE_PTR)
	return value_cast_pointers (type, arg2, 0);
      struct value *copy = value_duplicate (arg2);
      value_set_type (copy, type);
      value_set_enclosing_type (copy, type);
      value_set_pointed_to_offset (copy, 0);
      return copy;
    }
  if (value_lval_const (arg2) == lval_memory)
    return value_at_address_lazy (type, value_location_address (arg2));
  raise_error ("Invalid cast.");
}

struct value *
value_reinterpret_as (struct type *type, struct value *arg)
{
  struct type *real_type = type;
  bool is_ref = false;
  struct type *dest_type = check_typedef (type);
  if (TYPE_CODE (dest_type) == TYPE_CODE_REF)
    {
      is_ref = true;
      arg = value_address_of (arg);
      dest_type = pointer_type_to (TYPE_TARGET_TYPE (dest_type));
    }
  arg = value_coerce_array_or_function (arg);
  struct type *arg_type = check_typedef (value_type (arg));
  enum type_code dest_code = TYPE_CODE (check_typedef (dest_type));
  enum type_code arg_code = TYPE_CODE (arg_type);

  struct value *result;
  auto pointer_like = [] (enum type_code c) {
    return c == TYPE_CODE_PTR || c == TYPE_CODE_METHODPTR
	   || c == TYPE_CODE_MEMBERPTR;
  };
  if ((pointer_like (dest_code) && arg_code == TYPE_CODE_INT)
      || (dest_code == TYPE_CODE_INT && pointer_like (arg_code))
      || (pointer_like (dest_code) && dest_code == arg_code))
    result = value_cast (dest_type, arg);
  else
    raise_error ("Invalid reinterpret_cast");

  if (is_ref)
    result = value_cast (real_type,
			 value_make_reference (value_dereference (result)));
  return result;
}

/* Search the object of type SEARCH_TYPE at ADDRESS for the parts of
   DESIRED_TYPE, counting at most two hits.  With ARG_ADDRESS and
   ARG_LENGTH set, only parts inside that span count; with PUBLIC_ONLY,
   private and protected bases are skipped.  */
static int
dynamic_cast_search (struct type *desired_type, struct type *search_type,
		     CORE_ADDR address, bool limit, CORE_ADDR arg_address,
		     unsigned int arg_length, bool public_only,
		     CORE_ADDR *result)
{
  int hits = 0;
  search_type = check_typedef (search_type);
  struct value *obj = value_at_address_lazy (search_type, address);
  for (int i = 0; i < TYPE_N_BASECLASSES (search_type) && hits < 2; i++)
    {
      if (public_only && (TYPE_FIELD_PRIVATE (search_type, i)
			  || TYPE_FIELD_PROTECTED (search_type, i)))
	continue;
      struct value *part = value_field_at (obj, i);
      CORE_ADDR part_addr = value_location_address (part)
			    + value_embedded_offset_of (part);
      struct type *base = check_typedef (TYPE_BASECLASS (search_type, i));
      if (class_types_same (desired_type, base))
	{
	  if (!limit || (part_addr >= arg_address
			 && part_addr < arg_address + arg_length))
	    {
	      if (hits == 0 || *result != part_addr)
		{
		  hits++;
		  *result = part_addr;
		}
	    }
	}
      else
	hits += dynamic_cast_search (desired_type, base, part_addr, limit,
				     arg_address, arg_length, public_only,
				     result);
    }
  return hits;
}

struct value *
value_dynamic_cast_to (struct type *type, struct value *arg)
{
  struct type *resolved_type = check_typedef (type);
  if (TYPE_CODE (resolved_type) != TYPE_CODE_PTR
      && TYPE_CODE (resolved_type) != TYPE_CODE_REF)
    raise_error ("Argument to dynamic_cast must be a pointer or reference "
		 "type");
  struct type *class_type = check_typedef (TYPE_TARGET_TYPE (resolved_type));
  if (TYPE_CODE (class_type) != TYPE_CODE_VOID
      && TYPE_CODE (class_type) != TYPE_CODE_STRUCT)
    raise_error ("Argument to dynamic_cast must be pointer to class or "
		 "`void *'");

  struct value *original_arg = arg;
  struct type *arg_type = check_typedef (value_type (arg));
  if (TYPE_CODE (resolved_type) == TYPE_CODE_PTR)
    {
      if (TYPE_CODE (arg_type) != TYPE_CODE_PTR
	  && !(TYPE_CODE (arg_type) == TYPE_CODE_INT
	       && value_to_long (arg) == 0))
	raise_error ("Argument to dynamic_cast does not have pointer type");
      if (TYPE_CODE (arg_type) == TYPE_CODE_PTR)
	{
	  arg_type = check_typedef (TYPE_TARGET_TYPE (arg_type));
	  if (TYPE_CODE (arg_type) != TYPE_CODE_STRUCT)
	    raise_error ("Argument to dynamic_cast does not have pointer to "
			 "class type");
	}
      if (value_to_long (arg) == 0)
	return value_zero_of_type (type, not_lval);
      arg = value_dereference (arg);
    }
  else if (TYPE_CODE (arg_type) != TYPE_CODE_STRUCT)
    raise_error ("Argument to dynamic_cast does not have class type");

  if (class_types_same (class_type, arg_type))
    return value_cast (type, original_arg);
  if (TYPE_CODE (class_type) == TYPE_CODE_STRUCT
      && is_ancestor_class (class_type, arg_type))
    {
      if (is_unique_ancestor_class (class_type, arg))
	return value_cast (type, original_arg);
      raise_error ("Ambiguous dynamic_cast");
    }

  int full, top, using_enc;
  struct type *rtti_type = cxx_value_rtti_type (arg, &full, &top,
						&using_enc);
  if (rtti_type == nullptr)
    raise_error ("Couldn't determine value's most derived type for "
		 "dynamic_cast");

  CORE_ADDR addr = value_location_address (arg);
  if (!full)
    {
      addr += top;
      if (!using_enc)
	addr += value_embedded_offset_of (arg);
    }

  if (TYPE_CODE (class_type) == TYPE_CODE_VOID)
    return value_from_pointer (type, addr);

  auto result_at = [&] (CORE_ADDR where) {
    if (TYPE_CODE (resolved_type) == TYPE_CODE_PTR)
      return value_from_pointer (type, where);
    return value_make_reference (value_at_address_lazy (class_type, where));
  };

  if (is_public_ancestor_class (arg_type, class_type))
    {
      if (class_types_same (rtti_type, class_type))
	return result_at (addr);
      CORE_ADDR found = 0;
      CORE_ADDR arg_addr = value_location_address (arg)
			   + value_embedded_offset_of (arg);
      if (dynamic_cast_search (class_type, rtti_type, addr, true, arg_addr,
			       check_typedef (arg_type)->length, false,
			       &found) == 1)
	return result_at (found);
    }
  if (is_public_ancestor_class (arg_type, rtti_type))
    {
      CORE_ADDR found = 0;
      if (dynamic_cast_search (class_type, rtti_type, addr, false, 0, 0, true,
			       &found) == 1)
	return result_at (found);
    }
  if (TYPE_CODE (resolved_type) == TYPE_CODE_PTR)
    return value_zero_of_type (type, not_lval);
  raise_error ("dynamic_cast failed");
}

struct value *
value_full_object_of (struct value *argp, struct type *rtype, int xfull,
		      int xtop, int xusing_enc)
{
  struct type *real_type;
  int full = 0, top = -1, using_enc = 0;
  if (rtype != nullptr)
    {
      real_type = rtype;
      full = xfull;
      top = xtop;
      using_enc = xusing_enc;
    }
  else
    real_type = cxx_value_rtti_type (argp, &full, &top, &using_enc);

  if (real_type == nullptr || real_type == value_enclosing_type_of (argp))
    return argp;

  if (full && check_typedef (real_type)->length
	      < check_typedef (value_enclosing_type_of (argp))->length)
    return argp;
  if (full)
    {
      struct value *copy = value_duplicate (argp);
      value_set_enclosing_type (copy, real_type);
      return copy;
    }
  if (value_lval_const (argp) != lval_memory)
    {
      emit_warning ("Couldn't retrieve complete object of RTTI type %s; "
		    "object may be in register(s).",
		    TYPE_NAME (real_type) ? TYPE_NAME (real_type) : "");
      return argp;
    }
  CORE_ADDR addr = value_location_address (argp) - top;
  if (!using_enc)
    addr += value_embedded_offset_of (argp);
  struct value *new_val = value_at_address_lazy (real_type, addr);
  value_set_type (new_val, value_type (argp));
  value_set_embedded_offset (new_val,
			     using_enc ? top + value_embedded_offset_of (argp)
				       : top);
  return new_val;
}

struct type *
value_rtti_target_type (struct value *v, int *full, int *top, int *using_enc)
{
  struct type *type = check_typedef (value_type (v));
  struct value *target;
  if (TYPE_CODE (type) == TYPE_CODE_REF)
    target = value_deref_reference (v);
  else if (TYPE_CODE (type) == TYPE_CODE_PTR)
    target = value_dereference (v);
  else
    return nullptr;

  struct type *real_type = cxx_value_rtti_type (target, full, top,
						using_enc);
  if (real_type == nullptr)
    return nullptr;
  struct type *target_type = value_type (target);
  real_type = make_cv_type (TYPE_CONST (target_type),
			    TYPE_VOLATILE (target_type), real_type, nullptr);
  if (TYPE_CODE (type) == TYPE_CODE_REF)
    real_type = reference_type_to (real_type);
  else if (TYPE_CODE (type) == TYPE_CODE_PTR)
    real_type = pointer_type_to (real_type);
  else
    raise_internal_error (__FILE__, __LINE__, "Unexpected value type.");
  return make_cv_type (TYPE_CONST (value_type (v)),
		       TYPE_VOLATILE (value_type (v)), real_type, nullptr);
}

/* ------------------------------------------------------------------ */
/* Assignment.  */

struct value *
value_assign (struct value *toval, struct value *fromval)
{
  if (!value_is_modifiable (toval))
    raise_error ("Left operand of assignment is not a modifiable lvalue.");

  toval = value_deref_reference (toval);
  struct type *type = value_type (toval);
  if (value_lval_const (toval) != lval_internalvar)
    fromval = value_cast (type, fromval);
  else if (!value_needs_target_copy (fromval))
    fromval = value_coerce_array_or_function (fromval);

  struct frame_id old_frame = null_frame_id;
  bool have_frame = false;
  if (struct stack_frame *sel = frame_selected_if_any ())
    {
      old_frame = get_frame_id (sel);
      have_frame = true;
    }

  struct type *rtype = check_typedef (type);
  int bitsize = value_bitsize_of (toval);
  struct value *parent = value_parent_of (toval);
  switch (value_lval_const (toval))
    {
    case lval_internalvar:
      set_internalvar (*value_internalvar_ref (toval), fromval);
      return internalvar_value (type_owner_arch (type),
				*value_internalvar_ref (toval));

    case lval_internalvar_component:
      {
	int offset = value_offset (toval);
	if (bitsize != 0)
	  {
	    kez_assert (value_parent_of (parent) == NULL);
	    offset += value_offset (parent);
	  }
	if (set_internalvar_component == nullptr)
	  raise_error ("Convenience variables are not available in this "
		       "build.");
	set_internalvar_component (*value_internalvar_ref (toval), offset,
				   value_bitpos_of (toval), bitsize, fromval);
      }
      break;

    case lval_memory:
      {
	if (bitsize != 0)
	  {
	    CORE_ADDR changed_addr = value_location_address (parent)
				     + value_offset (toval);
	    int changed_len = (value_bitpos_of (toval) + bitsize + 7) / 8;
	    if (changed_len < (int) rtype->length
		&& rtype->length <= (int) sizeof (LONGEST)
		&& changed_addr % rtype->length == 0)
	      changed_len = rtype->length;
	    if (changed_len > (int) sizeof (LONGEST))
	      raise_error ("Can't handle bitfields which don't fit in a %d "
			   "bit word.", (int) sizeof (LONGEST) * 8);
	    kez_byte buffer[sizeof (LONGEST)];
	    memory_read_checked (changed_addr, buffer, changed_len);
	    bitfield_store (type, buffer, value_to_long (fromval),
			    value_bitpos_of (toval), bitsize);
	    memory_write_notify (changed_addr, buffer, changed_len);
	  }
	else
	  memory_write_notify (value_location_address (toval),
			       value_contents_available (fromval),
			       rtype->length);
      }
      break;

    case lval_register:
      {
	struct stack_frame *frame
	  = frame_find_by_ident (*value_frame_id_ref (toval));
	int regnum = *value_regnum_ref (toval);
	if (frame == nullptr)
	  raise_error ("Value being assigned to is no longer active.");
	struct kezarch *arch = frame_get_arch (frame);
	if (kezarch_convert_register_p (arch, regnum, type))
	  kezarch_value_to_register (arch, frame, regnum, type,
				     value_contents_available (fromval));
	else if (bitsize != 0)
	  {
	    int offset = value_offset (parent) + value_offset (toval);
	    int changed_len = (value_bitpos_of (toval) + bitsize + 7) / 8;
	    if (changed_len > (int) sizeof (LONGEST))
	      raise_error ("Can't handle bitfields which don't fit in a %d "
			   "bit word.", (int) sizeof (LONGEST) * 8);
	    kez_byte buffer[sizeof (LONGEST)];
	    int optim, unavail;
	    if (!frame_register_read_bytes (frame, regnum, offset,
					    changed_len, buffer, &optim,
					    &unavail))
	      {
		if (optim)
		  error_throw (ERR_OPTIMIZED_OUT,
			       "value has been optimized out");
		if (unavail)
		  error_throw (ERR_NOT_AVAILABLE, "value is not available");
	      }
	    bitfield_store (type, buffer, value_to_long (fromval),
			    value_bitpos_of (toval), bitsize);
	    frame_register_write_bytes (frame, regnum, offset, changed_len,
					buffer);
	  }
	else
	  frame_register_write_bytes (frame, regnum, value_offset (toval),
				      rtype->length,
				      value_contents_available (fromval));
	if (register_changed_hook != nullptr)
	  register_changed_hook (-1);
      }
      break;

    case lval_computed:
      {
	const struct computed_location_ops *funcs
	  = value_computed_funcs (toval);
	if (funcs != nullptr && funcs->write != nullptr)
	  {
	    funcs->write (toval, fromval);
	    break;
	  }
      }
      /* Fall through.  */
    default:
      raise_error ("Left operand of assignment is not an lvalue.");
    }

  switch (value_lval_const (toval))
    {
    case lval_memory:
    case lval_register:
    case lval_computed:
      observer_notify_target_changed (target_current_object);
      if (have_frame)
	{
	  struct stack_frame *fi = frame_find_by_ident (old_frame);
	  if (fi != nullptr)
	    frame_select (fi);
	}
      break;
    default:
      break;
    }

  if (bitsize > 0 && bitsize < 8 * (int) sizeof (LONGEST))
    {
      LONGEST fieldval = value_to_long (fromval);
      LONGEST valmask = (LONGEST) (((ULONGEST) 1 << bitsize) - 1);
      fieldval &= valmask;
      if (!TYPE_UNSIGNED (rtype)
	  && (fieldval & (valmask ^ (valmask >> 1))))
	fieldval |= ~valmask;
      fromval = value_from_integer (type, fieldval);
    }

  struct value *val = value_duplicate (toval);
  value_set_lazy (val, 0);
  memcpy (value_contents_raw_ptr (val), value_contents_available (fromval),
	  rtype->length);
  if (TYPE_CODE (rtype) == TYPE_CODE_PTR)
    {
      value_set_enclosing_type (val, value_enclosing_type_of (fromval));
      value_set_pointed_to_offset (val, value_pointed_to_offset_of (fromval));
    }
  return val;
}
