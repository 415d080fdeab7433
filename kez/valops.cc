/* Value operations: repeated values from memory, address-of, aggregates
   made by the debugger, casts and assignment.  */

#include "defs.h"
#include "init.h"
#include "value.h"

#include "block.h"
#include "current-target.h"
#include "cp-abi.h"
#include "cp-support.h"
#include "exceptions.h"
#include "expression.h"
#include "cli/cli-decode.h"
#include "dfp.h"
#include "extension.h"
#include "findvar.h"
#include "frame.h"
#include "inferior-list.h"
#include "kezarch.h"
#include "keztypes.h"
#include "overload-ranking.h"
#include "language.h"
#include "minsyms.h"
#include "objfiles.h"
#include "print-options.h"
#include "observers.h"
#include "regcache.h"
#include "symtab.h"
#include "current-target.h"
#include "ui-file.h"
#include "user-regs.h"
#include "utils.h"
#include "byte-order.h"

#include <string>
#include <vector>

/* ------------------------------------------------------------------ */
/* Repeated values and the value one.  */

struct value *
value_repeat_from_memory (struct value *arg1, int count)
{
  if (value_lval_const (arg1) != lval_memory)
    raise_error ("Only values in memory can be extended with '@'.");
  if (count < 1)
    raise_error ("Invalid number %d of repetitions.", count);
  struct value *val
    = value_new_repeated (value_enclosing_type_of (arg1), count);
  *value_lval_ref (val) = lval_memory;
  set_value_address (val, value_location_address (arg1));
  value_read_memory (val, 0, value_stack_flag (val),
		     value_location_address (val),
		     value_contents_all_raw_ptr (val),
		     check_typedef (value_enclosing_type_of (val))->length);
  return val;
}

/* The value 1 of the numeric TYPE, not an lvalue: a decimal, floating or
   integral 1, or a vector of ones.  A vector of unknown bounds raises
   "Could not determine the vector bounds", any other type "Not a numeric
   type.".  */
struct value *
value_one (struct type *type)
{
  struct type *type1 = check_typedef (type);
  struct value *val;

  if (TYPE_CODE (type1) == TYPE_CODE_DECFLOAT)
    {
      enum bfd_endian order = type_byte_order (type);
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

/* The value of VAR as read in the innermost frame that runs block B (null:
   the selected frame) when it needs a frame, else without one.  Raises "No
   frame selected." without a stack, and "No frame is currently executing
   in block NAME." (or "in specified block") when no frame runs B.  */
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

/* A pointer to VAR, read in the frame that runs block B: its address when
   it lies in memory or is a function.  A variable in a register raises
   "Address requested for identifier "NAME" which is in register $REG", any
   other one "Can't take address of "NAME" which isn't an lvalue."; a
   register value whose frame or name is missing is an internal error.  */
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
	const char *regname = register_name_by_number (
	  frame_get_arch (frame), *value_regnum_ref (val));
	if (regname == nullptr || *regname == '\0')
	  raise_internal_error (__FILE__, __LINE__,
				"address_of_variable: register has no name");
	raise_error ("Address requested for identifier \"%s\" which is in "
		     "register $%s",
		     symbol_print_name (var), regname);
      }
    default:
      raise_error ("Can't take address of \"%s\" which isn't an lvalue.",
		   symbol_print_name (var));
    }
}

/* The function NAME of the program, as a value to call, with its object
   file in *OBJF_P when OBJF_P is not null: the function's symbol, else its
   minimal symbol taken as a function returning char *.  A symbol that is
   no function raises ""NAME" exists in this program but is not a
   function.", a missing one "evaluation of this expression requires the
   target program to be active" without a running program, else "evaluation
   of this expression requires the program to have a function "NAME".".  */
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
      struct type *type = pointer_type_to (builtin_type (arch)->char_type);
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
	       "a function \"%s\".",
	       name);
}

struct value *
inferior_allocate_space (int len)
{
  struct objfile *objf;
  struct value *val = inferior_function_value ("malloc", &objf);
  struct kezarch *arch
    = objf != nullptr ? objfile_arch (objf) : target_kezarch ();
  struct value *blocklen
    = value_from_integer (builtin_type (arch)->int_type, len);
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

int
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
value_copy_to_inferior (struct value *arg)
{
  if (!value_needs_target_copy (arg))
    return arg;
  int length = check_typedef (value_type (arg))->length;
  CORE_ADDR addr = value_to_address (inferior_allocate_space (length));
  memory_write_checked (addr, value_contents_available (arg), length);
  return value_at_address_lazy (value_type (arg), addr);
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

/* A pointer to the object ARG1: a reference becomes a pointer to its
   target, a function a pointer to it; any other value is first copied into
   the program when it lives only in the debugger, and must then lie in
   memory, else "Attempt to take address of value not located in memory.".
   The pointer keeps the enclosing type and offset of the full object
   around ARG1.  */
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

  struct value *arg2 = value_from_pointer (
    pointer_type_to (value_type (arg1)),
    value_location_address (arg1) + value_embedded_offset_of (arg1));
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

/* ------------------------------------------------------------------ */
/* Aggregates made by the debugger.  */

/* A new array value, indexed from LOWBOUND to HIGHBOUND, of the elements
   ELEMVEC (copied, all of the same size as the first, else "array elements
   must all be the same size").  An empty or reversed range raises "bad
   array bounds (LOW, HIGH)".  */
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

  struct type *arraytype = array_type_for_range (
    value_enclosing_type_of (elemvec[0]), lowbound, highbound);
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
    = is_string
	? string_type_for_range (char_type, lowbound, highbound + lowbound - 1)
	: array_type_for_range (char_type, lowbound, highbound + lowbound - 1);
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

/* The LENGTH elements of ARRAY (an array or string) from index LOWBOUND
   on, as an array of the same kind whose index range starts at LOWBOUND, a
   component of ARRAY (lazy when ARRAY is a lazy object in memory).  A
   value that is no array raises "cannot take slice of non-array", bounds
   that are not discrete "slice from bad array or bitstring", a slice
   outside the bounds "slice out of range".  */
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
  struct type *slice_type
    = array_type_create (nullptr, element_type, slice_range);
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
value_complex_from_parts (struct value *real, struct value *imaginary,
			  struct type *type)
{
  struct type *real_type = TYPE_TARGET_TYPE (type);
  struct value *val = value_new (type);
  real = value_cast (real_type, real);
  imaginary = value_cast (real_type, imaginary);
  unsigned int len = check_typedef (real_type)->length;
  memcpy (value_contents_raw_ptr (val), value_contents_available (real), len);
  memcpy (value_contents_raw_ptr (val) + len,
	  value_contents_available (imaginary), len);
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

/* ARG2, a structure or union, seen as the structure or union TYPE when one
   is a class of the other: the base-class part of ARG2 named like TYPE (an
   upcast), or, for a downcast, the object of ARG2's run-time type when
   that is TYPE or holds ARG2's class as a base, else the TYPE object in
   memory that holds ARG2 as its base-class part.  Returns null when the
   names are the same or no such relation is found; a TYPE or value that is
   no structure or union is an internal error.  */
struct value *
value_cast_structs (struct type *type, struct value *arg2)
{
  struct type *t1 = check_typedef (type);
  struct type *t2 = check_typedef (value_type (arg2));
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
      struct value *v = base_part_by_name (arg2, t1_name);
      if (v != nullptr)
	return v;
    }

  if (t2_name != nullptr)
    {
      int full, top, using_enc;
      struct type *real_type
	= cxx_value_rtti_type (arg2, &full, &top, &using_enc);
      if (real_type != nullptr)
	{
	  struct value *v
	    = value_full_object_of (arg2, real_type, full, top, using_enc);
	  v = value_at_address_lazy (real_type, value_location_address (v));
	  const char *rname = type_display_name (check_typedef (real_type));
	  if (rname != nullptr && t1_name != nullptr
	      && strcmp (rname, t1_name) == 0)
	    return v;
	  v = base_part_by_name (v, t2_name);
	  if (v != nullptr)
	    return v;
	}

      struct value *v
	= base_part_by_name (value_zero_of_type (t1, not_lval), t2_name);
      if (v != nullptr)
	{
	  CORE_ADDR addr2 = value_location_address (arg2);
	  addr2 -= value_location_address (v) + value_embedded_offset_of (v);
	  return value_at_address (type, addr2);
	}
    }
  return nullptr;
}

static int value_is_zero_pointer (struct value *val);

/* The pointer (or reference) ARG2 cast to the pointer type TYPE: between
   pointers to classes, the address of the base-class or derived part
   value_cast_structs finds (not done for a null pointer unless
   SUBCLASS_CHECK); otherwise ARG2's bits with TYPE as its type.  A
   referent that is no structure is an internal error.  */
struct value *
value_cast_pointers (struct type *type, struct value *arg2, int subclass_check)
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
  /* A reference is tested on the address it holds: taking it as an
     address would follow it to the object.  */
  struct type *type = check_typedef (value_type (val));
  if (TYPE_CODE (type) == TYPE_CODE_REF)
    return typed_bytes_to_address (type, value_contents_available (val)) == 0;
  return value_to_address (val) == 0;
}

/* ARG2 converted to TYPE as a C cast converts it: to a typedef as to the
   type it names, the value keeping the name; to a reference by a reference
   to the converted object; an array of open bounds to the length of the
   value (warning "array element type size does not divide object size in
   cast" when it does not divide); arrays and functions first to pointers
   where the language has C-style arrays; numbers to complex (else "cannot
   cast non-number to complex"); between classes through
   value_cast_structs; scalars to floating, decimal, integral, enumeration
   and boolean values; integers to pointers ("value truncated" warned when
   the address width does not hold them); a zero to a method or member
   pointer; to void a void value; otherwise a value of the same length
   keeps its bits, one in memory is read there as TYPE.  Vectors of other
   sizes raise "Cannot convert between vector values of different sizes" or
   "can only cast scalar to vector of same size", everything else "Invalid
   cast.".  */
struct value *
value_cast (struct type *type, struct value *arg2)
{
  if (value_type (arg2) == type)
    return arg2;

  struct type *rtype = check_typedef (type);
  if (rtype != type && TYPE_CODE (rtype) != TYPE_CODE_REF)
    {
      /* A cast to a typedef converts as to the type it names, and the
	 value keeps the name as written, as "whatis" shows it.  */
      return value_named_by_typedef (value_cast (rtype, arg2), arg2, type,
				     rtype);
    }
  if (TYPE_CODE (rtype) == TYPE_CODE_REF)
    {
      struct type *t1 = check_typedef (TYPE_TARGET_TYPE (rtype));
      struct value *val = value_make_reference (value_cast (t1, arg2));
      /* The reference as asked for: an rvalue reference stays one.  */
      value_set_type (val, type);
      return val;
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
      if (element_length > 0 && array_bound_is_open (type))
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
				       low_bound, new_length + low_bound - 1);
	  value_set_type (
	    arg2, array_type_create (nullptr, element_type, range_type));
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
	return value_complex_from_parts (
	  arg2, value_zero_of_type (value_type (arg2), not_lval), type);
      raise_error ("cannot cast non-number to complex");
    }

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

  struct value *number = value_cast_number (type, arg2);
  if (number != nullptr)
    return number;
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

/* ARG converted to TYPE as reinterpret_cast converts it: between pointers
   (including method and member pointers) of the same kind and integers,
   through value_cast; a reference type takes ARG's address, converts it to
   a pointer to the target and gives a reference to what that points to.
   Any other pair raises "Invalid reinterpret_cast".  */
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
      if (public_only
	  && (TYPE_FIELD_PRIVATE (search_type, i)
	      || TYPE_FIELD_PROTECTED (search_type, i)))
	continue;
      struct value *part = value_field_at (obj, i);
      CORE_ADDR part_addr
	= value_location_address (part) + value_embedded_offset_of (part);
      struct type *base = check_typedef (TYPE_BASECLASS (search_type, i));
      if (class_types_same (desired_type, base))
	{
	  if (!limit
	      || (part_addr >= arg_address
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

/* ARG converted to TYPE, a pointer or reference to a class or void *, as
   dynamic_cast converts it at run time: to the same class or a unique
   ancestor directly (several raise "Ambiguous dynamic_cast"); to void *
   the address of the most derived object; otherwise the one part of the
   most derived object of TYPE's class that is ARG's public base-class
   part, or the one public base-class part of that class in the most
   derived object.  A null pointer, and a failed pointer cast, give a null
   pointer; a failed reference cast raises "dynamic_cast failed".  Wrong
   kinds of TYPE or ARG raise "Argument to dynamic_cast must be a pointer
   or reference type" and the like, an object of no known run-time type
   "Couldn't determine value's most derived type for dynamic_cast".  */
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
  struct type *rtti_type = cxx_value_rtti_type (arg, &full, &top, &using_enc);
  if (rtti_type == nullptr)
    raise_error ("Couldn't determine value's most derived type for "
		 "dynamic_cast");

  /* TOP is how far the object lies from the start of the most derived
     one, as value_full_object_of takes it.  */
  CORE_ADDR addr = value_location_address (arg);
  if (!full)
    {
      addr -= top;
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
      CORE_ADDR arg_addr
	= value_location_address (arg) + value_embedded_offset_of (arg);
      if (dynamic_cast_search (class_type, rtti_type, addr, true, arg_addr,
			       check_typedef (arg_type)->length, false, &found)
	  == 1)
	return result_at (found);
    }
  if (is_public_ancestor_class (arg_type, rtti_type))
    {
      CORE_ADDR found = 0;
      if (dynamic_cast_search (class_type, rtti_type, addr, false, 0, 0, true,
			       &found)
	  == 1)
	return result_at (found);
    }
  if (TYPE_CODE (resolved_type) == TYPE_CODE_PTR)
    return value_zero_of_type (type, not_lval);
  raise_error ("dynamic_cast failed");
}

/* The complete object that ARGP is a part of, of the run-time type RTYPE
   (null: found from ARGP's run-time type information, else XFULL, XTOP and
   XUSING_ENC say whether ARGP is the whole object, how far it lies from
   the start of the full one and whether that offset counts from ARGP's
   enclosing object): a copy of ARGP with the real type as its enclosing
   type when ARGP is the whole object; else the object read from memory at
   the full object's address, ARGP's type kept and its offset inside
   recorded.  ARGP itself when the type is unknown, is ARGP's enclosing
   type, is smaller, or when ARGP is not in memory ("Couldn't retrieve
   complete object of RTTI type T; object may be in register(s)." is
   warned).  */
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

  if (full
      && check_typedef (real_type)->length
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
  value_set_embedded_offset (
    new_val, using_enc ? top + value_embedded_offset_of (argp) : top);
  return new_val;
}

/* The run-time type of what the pointer or reference V points to, as a
   pointer or reference of the same kind (an rvalue reference stays one) to
   it, with the qualifiers of the target and of V; *FULL, *TOP and
   *USING_ENC are filled as cxx_value_rtti_type fills them.  Null for a V
   that is no pointer or reference, or whose target has no run-time type
   information.  */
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

  struct type *real_type = cxx_value_rtti_type (target, full, top, using_enc);
  if (real_type == nullptr)
    return nullptr;
  struct type *target_type = value_type (target);
  real_type = make_cv_type (TYPE_CONST (target_type),
			    TYPE_VOLATILE (target_type), real_type, nullptr);
  if (TYPE_CODE (type) == TYPE_CODE_REF)
    real_type = type_is_rvalue_reference (type)
		  ? rvalue_reference_type_to (real_type)
		  : reference_type_to (real_type);
  else if (TYPE_CODE (type) == TYPE_CODE_PTR)
    real_type = pointer_type_to (real_type);
  else
    raise_internal_error (__FILE__, __LINE__, "Unexpected value type.");
  return make_cv_type (TYPE_CONST (value_type (v)),
		       TYPE_VOLATILE (value_type (v)), real_type, nullptr);
}

struct type *
value_runtime_type (struct value *value, int resolve_simple,
		    int *real_type_found)
{
  if (real_type_found != nullptr)
    *real_type_found = 0;
  struct type *result = value_type (value);
  struct value_print_options opts;
  print_options_user (&opts);
  if (!opts.object_print)
    return result;
  struct type *type = value_type (value);
  if ((TYPE_CODE (type) == TYPE_CODE_PTR || TYPE_CODE (type) == TYPE_CODE_REF)
      && TYPE_CODE (check_typedef (TYPE_TARGET_TYPE (type)))
	   == TYPE_CODE_STRUCT)
    {
      struct type *real
	= value_rtti_target_type (value, nullptr, nullptr, nullptr);
      if (real != nullptr)
	{
	  if (real_type_found != nullptr)
	    *real_type_found = 1;
	  result = real;
	}
    }
  else if (resolve_simple)
    {
      if (real_type_found != nullptr)
	*real_type_found = 1;
      result = value_enclosing_type_of (value);
    }
  return result;
}

/* ------------------------------------------------------------------ */
/* Assignment.  */

void
memory_write_notify (CORE_ADDR addr, const kez_byte *buffer, ssize_t length)
{
  memory_write_checked (addr, buffer, length);
  observer_notify_memory_changed (inferior_current (), addr, length, buffer);
}

/* Store FROMVAL (converted to TOVAL's type, except for a convenience
   variable, which takes it as it is) into TOVAL (a reference followed): a
   convenience variable or a part of one, the program's memory (observers
   told of the change), a register of TOVAL's frame, or a computed location
   through its write operation; bit-fields are read, merged and written
   back.  After a write to the program, the target-changed observers run
   and the frame that was selected is selected again.  Returns a copy of
   TOVAL holding the stored value (a bit-field's value truncated and
   sign-extended as the field holds it).  Raises "Left operand of
   assignment is not a modifiable lvalue." or "...is not an lvalue.",
   "Value being assigned to is no longer active." for a register of a frame
   that is gone, and "Can't handle bitfields which don't fit in a N bit
   word.".  */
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
	set_internalvar_component (*value_internalvar_ref (toval), offset,
				   value_bitpos_of (toval), bitsize, fromval);
      }
      break;

    case lval_memory:
      {
	if (bitsize != 0)
	  {
	    CORE_ADDR changed_addr
	      = value_location_address (parent) + value_offset (toval);
	    int changed_len = (value_bitpos_of (toval) + bitsize + 7) / 8;
	    if (changed_len < (int) rtype->length
		&& rtype->length <= (int) sizeof (LONGEST)
		&& changed_addr % rtype->length == 0)
	      changed_len = rtype->length;
	    if (changed_len > (int) sizeof (LONGEST))
	      raise_error ("Can't handle bitfields which don't fit in a %d "
			   "bit word.",
			   (int) sizeof (LONGEST) * 8);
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
			   "bit word.",
			   (int) sizeof (LONGEST) * 8);
	    kez_byte buffer[sizeof (LONGEST)];
	    int optim, unavail;
	    if (!frame_register_read_bytes (frame, regnum, offset, changed_len,
					    buffer, &optim, &unavail))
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
      if (!TYPE_UNSIGNED (rtype) && (fieldval & (valmask ^ (valmask >> 1))))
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

/* ------------------------------------------------------------------ */
/* Member look-up.  */

int overload_resolution = 1;

/* The method group name NAME with an old-style operator encoding turned
   into the source form; the debug readers hand us source names, so the
   name is taken as it stands.  */
static const char *
method_group_name (const char *name)
{
  return name;
}

/* The recursive part of struct_field_search.  */
static void
do_search_struct_field (const char *name, struct value *arg1, int offset,
			struct type *type, int looking_for_baseclass,
			struct value **result_ptr, int *last_boffset,
			struct type *outermost_type)
{
  type = check_typedef (type);
  int nbases = TYPE_N_BASECLASSES (type);

  if (!looking_for_baseclass)
    for (int i = TYPE_NFIELDS (type) - 1; i >= nbases; i--)
      {
	const char *t_field_name = TYPE_FIELD_NAME (type, i);
	if (t_field_name != nullptr
	    && names_equal_ignoring_space (t_field_name, name) == 0)
	  {
	    struct value *v;
	    if (field_is_static_member (&TYPE_FIELD (type, i)))
	      v = value_static_field (type, i);
	    else
	      v = value_field_extract (arg1, offset, i, type);
	    *result_ptr = v;
	    return;
	  }

	if (t_field_name != nullptr
	    && (t_field_name[0] == '\0'
		|| (TYPE_CODE (type) == TYPE_CODE_UNION
		    && strcmp (t_field_name, "else") == 0)))
	  {
	    struct type *field_type = TYPE_FIELD_TYPE (type, i);
	    if (TYPE_CODE (field_type) == TYPE_CODE_UNION
		|| TYPE_CODE (field_type) == TYPE_CODE_STRUCT)
	      {
		/* An anonymous member: look inside it.  */
		struct value *v = nullptr;
		int new_offset = offset;
		if (TYPE_CODE (field_type) == TYPE_CODE_STRUCT
		    || (TYPE_NFIELDS (field_type) > 0
			&& TYPE_FIELD_BITPOS (field_type, 0) == 0))
		  new_offset += TYPE_FIELD_BITPOS (type, i) / 8;
		do_search_struct_field (name, arg1, new_offset, field_type,
					looking_for_baseclass, &v,
					last_boffset, outermost_type);
		if (v != nullptr)
		  {
		    *result_ptr = v;
		    return;
		  }
	      }
	  }
      }

  for (int i = 0; i < nbases; i++)
    {
      struct value *v = nullptr;
      struct type *basetype = check_typedef (TYPE_FIELD_TYPE (type, i));
      const char *bname = type_display_name (basetype);
      int found_baseclass = looking_for_baseclass && bname != nullptr
			    && names_equal_ignoring_space (name, bname) == 0;
      int boffset = value_embedded_offset_of (arg1) + offset;

      if (TYPE_FIELD_VIRTUAL (type, i))
	{
	  struct value *v2;
	  boffset
	    = baseclass_offset (type, i, value_contents_for_display (arg1),
				value_embedded_offset_of (arg1) + offset,
				value_location_address (arg1), arg1);
	  boffset += value_embedded_offset_of (arg1) + offset;
	  if (boffset < 0
	      || boffset
		   >= (int) check_typedef (value_enclosing_type_of (arg1))
			->length)
	    {
	      CORE_ADDR base_addr = value_location_address (arg1) + boffset;
	      v2 = nullptr;
	      struct exception_record rec;
	      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
		v2 = value_at_address_lazy (basetype, base_addr);
		value_fetch_lazy (v2);
	      });
	      if (rec.reason < 0)
		raise_error ("virtual baseclass botch");
	    }
	  else
	    {
	      v2 = value_duplicate (arg1);
	      value_set_type (v2, basetype);
	      value_set_embedded_offset (v2, boffset);
	    }

	  if (found_baseclass)
	    v = v2;
	  else
	    do_search_struct_field (name, v2, 0, TYPE_BASECLASS (type, i),
				    looking_for_baseclass, result_ptr,
				    last_boffset, outermost_type);
	}
      else if (found_baseclass)
	v = value_field_extract (arg1, offset, i, type);
      else
	do_search_struct_field (
	  name, arg1, offset + TYPE_FIELD_BITPOS (type, i) / 8, basetype,
	  looking_for_baseclass, result_ptr, last_boffset, outermost_type);

      if (v != nullptr)
	{
	  /* A candidate: it must be the only one.  */
	  if (*result_ptr != nullptr && boffset != *last_boffset)
	    {
	      const char *oname = type_display_name (outermost_type);
	      raise_error ("base class '%s' is ambiguous in type '%s'", name,
			   oname != nullptr ? oname : "<unnamed type>");
	    }
	  *result_ptr = v;
	  *last_boffset = boffset;
	}
    }
}

/* NAME as a data member (or, with LOOKING_FOR_BASECLASS, a base class)
   of ARG1 of TYPE, or null.  */
static struct value *
struct_field_search (const char *name, struct value *arg1, struct type *type,
		     int looking_for_baseclass)
{
  struct value *result = nullptr;
  int boffset = 0;
  do_search_struct_field (name, arg1, 0, type, looking_for_baseclass, &result,
			  &boffset, type);
  return result;
}

/* Whether the arguments ARGS (null-ended) fit METHOD's parameters.  */
static int
typecmp (int staticp, int varargs, int nargs, struct type_field *t1,
	 struct value **t2)
{
  if (t2 == nullptr)
    raise_internal_error (__FILE__, __LINE__, "typecmp: no argument list");

  /* The object of a static method is not passed.  */
  if (staticp)
    t2++;

  int i;
  for (i = 0; i < nargs && TYPE_CODE (t1[i].type) != TYPE_CODE_VOID; i++)
    {
      if (t2[i] == nullptr)
	return 0;
      struct type *tt1 = check_typedef (t1[i].type);
      struct type *tt2 = check_typedef (value_type (t2[i]));

      if (TYPE_CODE (tt1) == TYPE_CODE_REF
	  && TYPE_CODE (tt2)
	       == TYPE_CODE (check_typedef (TYPE_TARGET_TYPE (tt1))))
	{
	  if (TYPE_CODE (tt2) == TYPE_CODE_ARRAY)
	    t2[i] = value_array_to_pointer (t2[i]);
	  else
	    t2[i] = value_make_reference (t2[i]);
	  continue;
	}

      while (TYPE_CODE (tt1) == TYPE_CODE_PTR
	     || TYPE_CODE (tt1) == TYPE_CODE_REF)
	tt1 = check_typedef (TYPE_TARGET_TYPE (tt1));
      while (TYPE_CODE (tt2) == TYPE_CODE_ARRAY
	     || TYPE_CODE (tt2) == TYPE_CODE_PTR
	     || TYPE_CODE (tt2) == TYPE_CODE_REF)
	tt2 = check_typedef (TYPE_TARGET_TYPE (tt2));
      if (TYPE_CODE (tt1) == TYPE_CODE (tt2))
	continue;
      if (TYPE_CODE (t1[i].type) != TYPE_CODE (value_type (t2[i])))
	return 0;
    }
  if (varargs)
    return 1;
  return t2[i] == nullptr;
}

/* A marker: the name matched but no overload fits the arguments.  */
static struct value *const no_fitting_overload = (struct value *) -1;

/* The method NAME of the object *ARG1P of class TYPE (at OFFSET bytes into
   it), searched from the last method group back and then in the base
   classes: the one whose parameter types ARGS match (ARGS null: the only
   one of the name, else "cannot resolve overloaded method `NAME': no
   arguments supplied"), a virtual one through the object's virtual table;
   *STATIC_MEMFUNCP is set for a static method when STATIC_MEMFUNCP is not
   null.  Stub signatures are completed on the way.  Returns null when no
   method has the name, the marker no_fitting_overload when one has it but
   none fits; a virtual base that cannot be read raises "virtual baseclass
   botch".  */
static struct value *
struct_method_search (const char *name, struct value **arg1p,
		      struct value **args, int offset, int *static_memfuncp,
		      struct type *type)
{
  int name_matched = 0;
  type = check_typedef (type);

  for (int i = TYPE_NFN_FIELDS (type) - 1; i >= 0; i--)
    {
      struct type_method_list *list = &TYPE_FN_FIELDLISTS (type)[i];
      const char *t_field_name = method_group_name (list->name);
      if (t_field_name == nullptr
	  || names_equal_ignoring_space (t_field_name, name) != 0)
	continue;

      int j = list->length - 1;
      struct type_method *f = list->fn_fields;
      name_matched = 1;
      method_stub_check (type, i);
      if (j > 0 && args == nullptr)
	raise_error ("cannot resolve overloaded method `%s': no arguments "
		     "supplied",
		     name);
      else if (j == 0 && args == nullptr)
	{
	  struct value *v = value_of_method_field (arg1p, list, j, type);
	  if (v != nullptr)
	    return v;
	}
      else
	while (j >= 0)
	  {
	    struct type *mtype = f[j].type;
	    if (typecmp (f[j].voffset == 1, TYPE_VARARGS (mtype),
			 TYPE_NFIELDS (mtype), TYPE_FIELDS (mtype), args))
	      {
		if (f[j].voffset > 1)
		  return cxx_virtual_fn_field (arg1p, f, j, type, offset);
		if (f[j].voffset == 1 && static_memfuncp != nullptr)
		  *static_memfuncp = 1;
		struct value *v = value_of_method_field (arg1p, list, j, type);
		if (v != nullptr)
		  return v;
	      }
	    j--;
	  }
    }

  for (int i = TYPE_N_BASECLASSES (type) - 1; i >= 0; i--)
    {
      int base_offset;
      if (TYPE_FIELD_VIRTUAL (type, i))
	{
	  struct type *baseclass = check_typedef (TYPE_BASECLASS (type, i));
	  struct value *base_val;
	  const kez_byte *base_valaddr;
	  if (offset < 0 || offset >= (int) type->length)
	    {
	      std::vector<kez_byte> tmp (baseclass->length);
	      CORE_ADDR address = value_location_address (*arg1p);
	      if (target_memory_read (address + offset, tmp.data (),
				      baseclass->length)
		  != 0)
		raise_error ("virtual baseclass botch");
	      base_val = value_from_bytes (baseclass, tmp.data ());
	      base_valaddr = value_contents_for_printing_const (base_val);
	      base_offset = baseclass_offset (type, i, base_valaddr, 0,
					      address + offset, base_val);
	    }
	  else
	    {
	      base_val = *arg1p;
	      base_valaddr = value_contents_for_display (*arg1p);
	      base_offset
		= baseclass_offset (type, i, base_valaddr, offset,
				    value_location_address (*arg1p), *arg1p);
	    }
	}
      else
	base_offset = TYPE_FIELD_BITPOS (type, i) / 8;

      struct value *v
	= struct_method_search (name, arg1p, args, base_offset + offset,
				static_memfuncp, TYPE_BASECLASS (type, i));
      if (v == no_fitting_overload)
	name_matched = 1;
      else if (v != nullptr)
	return v;
    }
  return name_matched ? no_fitting_overload : nullptr;
}

/* Coerce *ARGP through arrays, functions, pointers and references to a
   struct or union object, or raise with the kind word ERR.  */
static struct type *
struct_object_of (struct value **argp, const char *err)
{
  *argp = value_coerce_array_or_function (*argp);
  struct type *t = check_typedef (value_type (*argp));
  while (TYPE_CODE (t) == TYPE_CODE_PTR || TYPE_CODE (t) == TYPE_CODE_REF)
    {
      *argp = value_dereference (*argp);
      if (TYPE_CODE (check_typedef (value_type (*argp))) != TYPE_CODE_FUNC)
	*argp = value_coerce_array_or_function (*argp);
      t = check_typedef (value_type (*argp));
    }
  if (TYPE_CODE (t) != TYPE_CODE_STRUCT && TYPE_CODE (t) != TYPE_CODE_UNION)
    raise_error ("Attempt to extract a component of a value that is not a "
		 "%s.",
		 err);
  return t;
}

/* The member NAME of the structure or union *ARGP (pointers, references,
   arrays and functions followed to it; ERR names the kind in "Attempt to
   extract a component of a value that is not a ERR."): with ARGS null a
   data member, else the address of the only method of the name; with ARGS
   a method whose parameters fit them, else a callable data member, called
   as a static function.  *STATIC_MEMFUNCP (when STATIC_MEMFUNCP is not
   null) says whether the method is static.  Raises "Cannot take address of
   method NAME.", "There is no member (or method) named NAME.", "One of the
   arguments you tried to pass to NAME could not be converted to what the
   function wants." and, as ERR_NOT_FOUND, "Structure has no component
   named NAME.".  */
struct value *
value_struct_member (struct value **argp, struct value **args,
		     const char *name, int *static_memfuncp, const char *err)
{
  struct type *t = struct_object_of (argp, err);
  if (static_memfuncp != nullptr)
    *static_memfuncp = 0;

  struct value *v;
  if (args == nullptr)
    {
      v = struct_field_search (name, *argp, t, 0);
      if (v != nullptr)
	return v;
      v = struct_method_search (name, argp, args, 0, static_memfuncp, t);
      if (v == no_fitting_overload)
	raise_error ("Cannot take address of method %s.", name);
      if (v == nullptr)
	{
	  if (TYPE_NFN_FIELDS (t) != 0)
	    raise_error ("There is no member or method named %s.", name);
	  raise_error ("There is no member named %s.", name);
	}
      return v;
    }

  v = struct_method_search (name, argp, args, 0, static_memfuncp, t);
  if (v == no_fitting_overload)
    raise_error ("One of the arguments you tried to pass to %s could not "
		 "be converted to what the function wants.",
		 name);
  if (v == nullptr)
    {
      /* A callable data member is called as a static function.  */
      v = struct_field_search (name, *argp, t, 0);
      if (v != nullptr && static_memfuncp != nullptr)
	*static_memfuncp = 1;
    }
  if (v == nullptr)
    error_throw (ERR_NOT_FOUND, "Structure has no component named %s.", name);
  return v;
}

struct value *
value_struct_member_at_bitpos (struct value **argp, int bitpos,
			       struct type *ftype, const char *err)
{
  struct type *t = struct_object_of (argp, err);
  for (int i = TYPE_N_BASECLASSES (t); i < TYPE_NFIELDS (t); i++)
    {
      if (field_is_static_member (&TYPE_FIELD (t, i)))
	continue;
      if (TYPE_FIELD_BITPOS (t, i) == bitpos
	  && types_match (TYPE_FIELD_TYPE (t, i), ftype))
	return value_field_extract (*argp, 0, i, t);
    }
  raise_error ("No field with matching bitpos and type.");
}

int
is_destructor_name_of (const char *name, struct type *type)
{
  if (name[0] != '~')
    return 0;
  const char *dname = type_name_or_error (type);
  const char *cp = strchr (dname, '<');
  size_t len = cp != nullptr ? (size_t) (cp - dname) : strlen (dname);
  if (strlen (name + 1) != len || strncmp (dname, name + 1, len) != 0)
    raise_error ("name of destructor must equal name of class");
  return 1;
}

struct value *
value_static_field (struct type *type, int fieldno)
{
  struct type *ftype = TYPE_FIELD_TYPE (type, fieldno);
  switch (TYPE_FIELD_LOC_KIND (type, fieldno))
    {
    case FIELD_LOC_PHYSADDR:
      return value_at_address_lazy (ftype,
				    TYPE_FIELD (type, fieldno).loc.physaddr);
    case FIELD_LOC_PHYSNAME:
      {
	const char *phys = TYPE_FIELD (type, fieldno).loc.physname;
	struct symbol *sym
	  = lookup_symbol (phys, nullptr, VAR_DOMAIN, nullptr);
	if (sym != nullptr)
	  return variable_value_in_block (sym, nullptr);
	struct bound_minimal_symbol msym
	  = minsym_lookup_by_name (phys, nullptr, nullptr);
	if (msym.minsym == nullptr)
	  return value_new_optimized_out (ftype);
	if (minsym_section_index (msym.minsym) == -1)
	  raise_internal_error (__FILE__, __LINE__,
				"Section index is uninitialized");
	return value_at_address_lazy (ftype, bound_minsym_address (msym));
      }
    default:
      raise_internal_error (__FILE__, __LINE__,
			    "unexpected field location kind");
    }
}

struct value *
value_of_method_field (struct value **arg1p, struct type_method_list *list,
		       int j, struct type *type)
{
  struct type_method *method = &list->fn_fields[j];
  struct type *ftype = method->type;
  struct symbol *sym
    = lookup_symbol (method->physname, nullptr, VAR_DOMAIN, nullptr);
  struct bound_minimal_symbol msym = {};
  if (sym == nullptr)
    {
      msym = minsym_lookup_name (method->physname);
      if (msym.minsym == nullptr)
	return nullptr;
    }

  struct value *v = value_new (ftype);
  if (sym != nullptr)
    set_value_address (v, BLOCK_ENTRY_PC (symbol_block_value (sym)));
  else
    {
      if (minsym_section_index (msym.minsym) == -1)
	raise_internal_error (__FILE__, __LINE__,
			      "Section index is uninitialized");
      struct kezarch *arch = objfile_arch (msym.objfile);
      set_value_address (
	v, kezarch_convert_from_func_ptr_addr (
	     arch, bound_minsym_address (msym), target_current_object));
    }

  if (arg1p != nullptr && type != value_type (*arg1p))
    *arg1p = value_dereference (
      value_cast (pointer_type_to (type), value_address_of (*arg1p)));
  return v;
}

/* ------------------------------------------------------------------ */
/* Overload resolution.  */

/* Gather the method group NAME of TYPE (and its bases) and the xmethod
   workers for it.  */
static void
find_method_list_1 (struct value **argp, const char *method, int offset,
		    struct type *type, struct type_method_list **method_list,
		    int *num_fns, VEC (xmethod_worker_ptr) * *xm_worker_vec,
		    struct type **basetype, int *boffset)
{
  type = check_typedef (type);
  if (*method_list == nullptr)
    for (int i = TYPE_NFN_FIELDS (type) - 1; i >= 0; i--)
      {
	struct type_method_list *list = &TYPE_FN_FIELDLISTS (type)[i];
	const char *fn_field_name = list->name;
	if (fn_field_name != nullptr
	    && names_equal_ignoring_space (fn_field_name, method) == 0)
	  {
	    int len = list->length;
	    *method_list = list;
	    *num_fns = len;
	    *basetype = type;
	    *boffset = offset;
	    method_stub_check (type, i);
	    break;
	  }
      }

  VEC (xmethod_worker_ptr) *workers
    = ext_lang_matching_xmethod_workers (type, method);
  xmethod_worker_ptr worker;
  for (unsigned ix = 0; VEC_iterate (xmethod_worker_ptr, workers, ix, worker);
       ix++)
    VEC_safe_push (xmethod_worker_ptr, *xm_worker_vec, worker);
  VEC_free (xmethod_worker_ptr, workers);

  for (int i = TYPE_N_BASECLASSES (type) - 1; i >= 0; i--)
    {
      int base_offset;
      if (TYPE_FIELD_VIRTUAL (type, i))
	base_offset
	  = baseclass_offset (type, i, value_contents_for_display (*argp),
			      value_offset (*argp) + offset,
			      value_location_address (*argp), *argp);
      else
	base_offset = TYPE_FIELD_BITPOS (type, i) / 8;
      find_method_list_1 (argp, method, base_offset + offset,
			  TYPE_BASECLASS (type, i), method_list, num_fns,
			  xm_worker_vec, basetype, boffset);
    }
}

static void
find_method_list (struct value **argp, const char *method, int offset,
		  struct type *type, struct type_method_list **method_list,
		  int *num_fns, VEC (xmethod_worker_ptr) * *xm_worker_vec,
		  struct type **basetype, int *boffset)
{
  if (method_list == nullptr || xm_worker_vec == nullptr)
    raise_internal_error (__FILE__, __LINE__,
			  "find_method_list: missing output list");
  *method_list = nullptr;
  *num_fns = 0;
  find_method_list_1 (argp, method, offset, type, method_list, num_fns,
		      xm_worker_vec, basetype, boffset);
}

/* Whether the object a method is called on is const: OBJ is the object
   argument of the call, a pointer to the object (or the object or a
   reference to it).  */
static int
object_argument_is_const (struct value *obj)
{
  struct type *type = value_type (obj);
  struct type *resolved = check_typedef (type);
  if (TYPE_CODE (resolved) == TYPE_CODE_PTR
      || TYPE_CODE (resolved) == TYPE_CODE_REF)
    type = TYPE_TARGET_TYPE (resolved);
  return TYPE_CONST (type) || TYPE_CONST (check_typedef (type));
}

/* Calling a const method on a non-const object: as good as an exact
   match except against a method that is not const.  */
static const struct rank RANK_QUALIFICATION_ADJUSTMENT = { 0, 1 };

/* Rank the object argument of a call of METHOD (not static) against the
   constness of the method: a const object cannot call a method that is
   not const, and a method that is not const fits a non-const object
   better than a const one does.  The ranking of the implicit "this"
   parameter by its pointer type alone cannot tell the two apart.  */
static void
rank_object_constness (struct badness_vector *bv,
		       const struct type_method *method, struct value *obj)
{
  if (bv->length < 2)
    return;
  int const_object = object_argument_is_const (obj);
  if (const_object && !method->is_const)
    bv->rank[1] = RANK_INCOMPATIBLE;
  else if (!const_object && method->is_const)
    bv->rank[1] = rank_sum (bv->rank[1], RANK_QUALIFICATION_ADJUSTMENT);
}

/* The parameter types of a method's type, for ranking.  */
static std::vector<struct type *>
method_parameter_types (struct type *mtype)
{
  std::vector<struct type *> parms;
  for (int k = 0; k < TYPE_NFIELDS (mtype); k++)
    parms.push_back (TYPE_FIELD_TYPE (mtype, k));
  return parms;
}

/* The index of the best of NUM_FNS candidates for the NARGS arguments
   ARGS, given as exactly one of the methods FNS_PTR, the xmethod workers
   XM_WORKER_VEC (their count taken from it) or the functions OLOAD_SYMS
   (else an internal error): each candidate's parameter types are ranked
   against the arguments (a method's object constness too, a static
   method's object argument left out), and the best badness vector is kept
   in *OLOAD_CHAMP_BV, the caller's to free.  Returns -1 when there are no
   candidates.  With "set debug overload" each candidate's ranks are
   printed.  */
int
find_oload_champ (struct value **args, int nargs, int num_fns,
		  struct type_method *fns_ptr,
		  VEC (xmethod_worker_ptr) * xm_worker_vec,
		  struct symbol **oload_syms,
		  struct badness_vector **oload_champ_bv)
{
  int given = (fns_ptr != nullptr) + (xm_worker_vec != nullptr)
	      + (oload_syms != nullptr);
  if (given != 1)
    raise_internal_error (__FILE__, __LINE__,
			  "find_oload_champ: exactly one candidate list "
			  "must be given");
  if (xm_worker_vec != nullptr)
    num_fns = VEC_length (xmethod_worker_ptr, xm_worker_vec);

  int oload_champ = -1;
  int oload_ambiguous = 0;
  *oload_champ_bv = nullptr;

  for (int ix = 0; ix < num_fns; ix++)
    {
      int static_offset = 0;
      std::vector<struct type *> parms;
      if (fns_ptr != nullptr)
	{
	  parms = method_parameter_types (fns_ptr[ix].type);
	  static_offset = fns_ptr[ix].voffset == 1;
	}
      else if (xm_worker_vec != nullptr)
	{
	  struct xmethod_worker *worker
	    = VEC_index (xmethod_worker_ptr, xm_worker_vec, ix);
	  int nparms = 0;
	  struct type **types = get_xmethod_arg_types (worker, &nparms);
	  for (int k = 0; k < nparms; k++)
	    parms.push_back (types[k]);
	  mem_free (types);
	}
      else
	{
	  struct type *ftype = symbol_type (oload_syms[ix]);
	  if (ftype != nullptr)
	    parms = method_parameter_types (check_typedef (ftype));
	}

      struct badness_vector *bv = candidate_badness_vector (
	parms.data (), (int) parms.size (), args + static_offset,
	nargs - static_offset);
      if (fns_ptr != nullptr && static_offset == 0 && nargs > 0)
	rank_object_constness (bv, &fns_ptr[ix], args[0]);
      /* The vector that loses is freed after the trace below.  */
      struct badness_vector *loser = nullptr;
      if (oload_champ == -1)
	{
	  *oload_champ_bv = bv;
	  oload_champ = 0;
	}
      else
	switch (badness_compare (bv, *oload_champ_bv))
	  {
	  case 0:
	    oload_ambiguous = 1;
	    loser = bv;
	    break;
	  case 1:
	    oload_ambiguous = 2;
	    loser = bv;
	    break;
	  case 2:
	    loser = *oload_champ_bv;
	    *oload_champ_bv = bv;
	    oload_ambiguous = 0;
	    oload_champ = ix;
	    break;
	  default:
	    loser = bv;
	    break;
	  }

      if (overload_debug)
	{
	  if (fns_ptr != nullptr)
	    stream_printf (stderr_stream,
			   "Overloaded method instance %s, # of parms %d\n",
			   fns_ptr[ix].physname, (int) parms.size ());
	  else if (xm_worker_vec != nullptr)
	    stream_printf (stderr_stream, "Xmethod worker, # of parms %d\n",
			   (int) parms.size ());
	  else
	    stream_printf (
	      stderr_stream, "Overloaded function instance %s # of parms %d\n",
	      symbol_display_name (oload_syms[ix]), (int) parms.size ());
	  for (int jj = 0; jj < nargs - static_offset; jj++)
	    stream_printf (stderr_stream, "...Badness @ %d : %d\n", jj,
			   bv->length > jj + 1 ? bv->rank[jj + 1].rank : 0);
	  stream_printf (stderr_stream,
			 "Overload resolution champion is %d, ambiguous? %d\n",
			 oload_champ, oload_ambiguous);
	}
      badness_vector_free (loser);
    }
  return oload_champ;
}

/* Match classification of a champion.  */
enum oload_classification
{
  STANDARD = 0,
  NON_STANDARD = 1,
  INCOMPATIBLE = 2,
};

static const struct rank NS_POINTER_CONVERSION_RANK = { 10, 0 };

static enum oload_classification
classify_oload_match (struct badness_vector *oload_champ_bv, int nargs,
		      int static_offset)
{
  enum oload_classification worst = STANDARD;
  for (int ix = 1; ix <= nargs - static_offset; ix++)
    {
      if (ix >= oload_champ_bv->length)
	break;
      if (rank_compare (oload_champ_bv->rank[ix], RANK_INCOMPATIBLE) <= 0)
	return INCOMPATIBLE;
      if (rank_compare (oload_champ_bv->rank[ix], NS_POINTER_CONVERSION_RANK)
	  <= 0)
	worst = NON_STANDARD;
    }
  return worst;
}

/* The argument types of ARGS.  */
static std::vector<struct type *>
argument_types (struct value **args, int nargs)
{
  std::vector<struct type *> types;
  for (int i = 0; i < nargs; i++)
    types.push_back (value_type (args[i]));
  return types;
}

/* Find the best overload of FUNC_NAME for the NARGS arguments ARGS in the
   namespace QUALIFIED_NAME's first NAMESPACE_LEN characters name, and in
   the namespaces inside it that QUALIFIED_NAME goes through, innermost
   first: the candidates of a namespace are its functions of that name (for
   the outermost search, without NO_ADL, also those argument-dependent
   look-up finds).  A match of only standard conversions stops the search;
   an inner champion is kept over an outer one that is no better.  The
   candidate list, the champion's index and its badness vector go to
   *OLOAD_SYMS, *OLOAD_CHAMP and *OLOAD_CHAMP_BV (the old ones freed).
   Returns 1 when the champion needs only standard conversions, else 0.  A
   qualified name without "::" after a namespace is an internal error.  */
static int
find_oload_champ_namespace_loop (struct value **args, int nargs,
				 const char *func_name,
				 const char *qualified_name, int namespace_len,
				 struct symbol ***oload_syms,
				 struct badness_vector **oload_champ_bv,
				 int *oload_champ, const int no_adl)
{
  int next_namespace_len = namespace_len;
  int searched_deeper = 0;
  if (next_namespace_len != 0)
    {
      if (strncmp (qualified_name + next_namespace_len, "::", 2) != 0)
	raise_internal_error (__FILE__, __LINE__,
			      "find_oload_champ_namespace_loop: qualified "
			      "name lacks \"::\"");
      next_namespace_len += 2;
    }
  next_namespace_len
    += cxx_find_first_component (qualified_name + next_namespace_len);

  /* Only "::" after a component leads into a namespace: a name the user
     quoted may hold a lone colon, or begin with "::".  */
  if (next_namespace_len > namespace_len
      && strncmp (qualified_name + next_namespace_len, "::", 2) == 0)
    {
      searched_deeper = 1;
      if (find_oload_champ_namespace_loop (
	    args, nargs, func_name, qualified_name, next_namespace_len,
	    oload_syms, oload_champ_bv, oload_champ, no_adl))
	return 1;
    }

  std::string namespace_name (qualified_name, namespace_len);
  struct symbol **new_oload_syms
    = symbol_overload_list_in_namespace (func_name, namespace_name.c_str ());
  if (!searched_deeper && !no_adl)
    {
      std::vector<struct type *> arg_types = argument_types (args, nargs);
      struct symbol **more
	= make_symbol_overload_list_adl (arg_types.data (), nargs, func_name);
      if (more != nullptr)
	new_oload_syms = more;
    }

  int num_fns = 0;
  while (new_oload_syms != nullptr && new_oload_syms[num_fns] != nullptr)
    num_fns++;

  struct badness_vector *new_oload_champ_bv = nullptr;
  int new_oload_champ = -1;
  if (num_fns > 0)
    new_oload_champ = find_oload_champ (args, nargs, num_fns, nullptr, nullptr,
					new_oload_syms, &new_oload_champ_bv);

  int standard
    = (new_oload_champ != -1
       && classify_oload_match (new_oload_champ_bv, nargs, 0) == STANDARD);
  if (!standard && searched_deeper && *oload_champ != -1)
    {
      if (new_oload_syms != nullptr)
	mem_free (new_oload_syms);
      if (new_oload_champ_bv != nullptr)
	badness_vector_free (new_oload_champ_bv);
      return 0;
    }
  if (*oload_syms != nullptr)
    mem_free (*oload_syms);
  if (*oload_champ_bv != nullptr)
    badness_vector_free (*oload_champ_bv);
  *oload_syms = new_oload_syms;
  *oload_champ = new_oload_champ;
  *oload_champ_bv = new_oload_champ_bv;
  return standard;
}

/* Resolve the call of NAME (METHOD: a method of the object *OBJP,
   NON_METHOD: the function FSYM or the functions named NAME, BOTH: either)
   on the NARGS arguments ARGS: the methods of the object's class and its
   xmethods, and the functions found in the namespaces of the name (and by
   argument-dependent look-up unless NO_ADL), are ranked, and the better of
   the best method and the best function chosen.  A method goes to *VALP (a
   virtual one through the virtual table), a function to *SYMP; *STATICP
   says whether the method is static, and *OBJP becomes the object the
   method works on (its address when the caller passed a pointer).  Returns
   10 when the match needs a non-standard conversion (warned of), else 0.
   Raises ERR_NOT_FOUND "No symbol "NAME" in current context." when nothing
   has the name, "Couldn't find method T::NAME", "Cannot resolve method
   T::NAME to any overloaded instance" or "Cannot resolve function NAME to
   any overloaded instance" when nothing fits, and "Ambiguous overload
   resolution" between a method and a function of the same rank.  */
int
find_overload_match (struct value **args, int nargs, const char *name,
		     int method, struct value **objp, struct symbol *fsym,
		     struct value **valp, struct symbol **symp, int *staticp,
		     const int no_adl)
{
  struct value *obj = objp != nullptr ? *objp : nullptr;
  /* The object's type as passed, and the type of the object found.  */
  struct type *passed_obj_type = obj != nullptr ? value_type (obj) : nullptr;
  struct type *obj_type = passed_obj_type;
  int method_oload_champ = -1, src_method_oload_champ = -1;
  int ext_method_oload_champ = -1, func_oload_champ = -1;
  struct badness_vector *method_badness = nullptr;
  /* What the resolution allocates, released however it ends.  */
  struct oload_resources
  {
    struct badness_vector *src_method_badness = nullptr;
    struct badness_vector *ext_method_badness = nullptr;
    struct badness_vector *func_badness = nullptr;
    struct symbol **oload_syms = nullptr;
    VEC (xmethod_worker_ptr) *xm_worker_vec = nullptr;
    char *func_name_owned = nullptr;
    ~oload_resources ()
    {
      if (src_method_badness != nullptr)
	badness_vector_free (src_method_badness);
      if (ext_method_badness != nullptr)
	badness_vector_free (ext_method_badness);
      if (func_badness != nullptr)
	badness_vector_free (func_badness);
      if (oload_syms != nullptr)
	mem_free (oload_syms);
      if (xm_worker_vec != nullptr)
	xmethod_worker_list_free (xm_worker_vec);
      if (func_name_owned != nullptr)
	mem_free (func_name_owned);
    }
  } res;
  struct badness_vector *&src_method_badness = res.src_method_badness;
  struct badness_vector *&ext_method_badness = res.ext_method_badness;
  struct badness_vector *&func_badness = res.func_badness;
  struct symbol **&oload_syms = res.oload_syms;
  VEC (xmethod_worker_ptr) *&xm_worker_vec = res.xm_worker_vec;
  char *&func_name_owned = res.func_name_owned;
  struct value *temp = obj;
  struct type_method_list *fns_list = nullptr;
  struct type_method *fns_ptr = nullptr;
  int num_fns = 0;
  struct type *basetype = nullptr;
  int boffset = 0;
  enum oload_classification match_quality = STANDARD;
  enum oload_classification method_match_quality = INCOMPATIBLE;
  enum oload_classification src_method_match_quality = INCOMPATIBLE;
  enum oload_classification ext_method_match_quality = INCOMPATIBLE;
  enum oload_classification func_match_quality = INCOMPATIBLE;
  const char *obj_type_name = "";
  const char *func_name = nullptr;

  if (method == METHOD || method == BOTH)
    {
      if (obj == nullptr)
	raise_internal_error (__FILE__, __LINE__,
			      "find_overload_match: no object for a method "
			      "search");
      while (TYPE_CODE (check_typedef (value_type (temp))) == TYPE_CODE_PTR
	     || TYPE_CODE (check_typedef (value_type (temp))) == TYPE_CODE_REF)
	temp = value_dereference (temp);
      obj_type = check_typedef (value_type (temp));
      const char *tn = TYPE_NAME (obj_type);
      if (tn == nullptr)
	tn = TYPE_TAG_NAME (obj_type);
      obj_type_name = tn != nullptr ? tn : "";

      if (TYPE_CODE (obj_type) == TYPE_CODE_STRUCT
	  || TYPE_CODE (obj_type) == TYPE_CODE_UNION)
	{
	  struct value *field = struct_field_search (name, temp, obj_type, 0);
	  if (field != nullptr)
	    {
	      *valp = field;
	      if (staticp != nullptr)
		*staticp = 1;
	      return 0;
	    }
	}
      else
	raise_error ("Attempt to extract a component of a value that is not "
		     "a struct or union");

      find_method_list (&temp, name, 0, obj_type, &fns_list, &num_fns,
			&xm_worker_vec, &basetype, &boffset);
      if (fns_list != nullptr)
	fns_ptr = fns_list->fn_fields;
      if (method == METHOD && fns_ptr == nullptr && xm_worker_vec == nullptr)
	raise_error ("Couldn't find method %s%s%s", obj_type_name,
		     *obj_type_name != '\0' ? "::" : "", name);

      if (fns_ptr != nullptr && num_fns > 0)
	{
	  struct type *first = fns_ptr[0].type;
	  if (first == nullptr || TYPE_DOMAIN_TYPE (first) == nullptr)
	    raise_internal_error (__FILE__, __LINE__,
				  "find_overload_match: method without a "
				  "class");
	  src_method_oload_champ
	    = find_oload_champ (args, nargs, num_fns, fns_ptr, nullptr,
				nullptr, &src_method_badness);
	  src_method_match_quality = classify_oload_match (
	    src_method_badness, nargs,
	    fns_ptr[src_method_oload_champ].voffset == 1);
	}
      if (xm_worker_vec != nullptr)
	{
	  ext_method_oload_champ
	    = find_oload_champ (args, nargs, 0, nullptr, xm_worker_vec,
				nullptr, &ext_method_badness);
	  ext_method_match_quality
	    = classify_oload_match (ext_method_badness, nargs, 0);
	}
      /* An empty group of methods of the name offers no candidate.  */
      if (method == METHOD && src_method_oload_champ < 0
	  && ext_method_oload_champ < 0)
	raise_error ("Cannot resolve method %s%s%s to any overloaded instance",
		     obj_type_name, *obj_type_name != '\0' ? "::" : "", name);

      if (src_method_oload_champ >= 0 && ext_method_oload_champ >= 0)
	{
	  switch (badness_compare (ext_method_badness, src_method_badness))
	    {
	    case 0:
	    case 1:
	      if (ext_method_match_quality == STANDARD)
		src_method_oload_champ = -1;
	      else
		ext_method_oload_champ = -1;
	      break;
	    case 2:
	      src_method_oload_champ = -1;
	      break;
	    case 3:
	      ext_method_oload_champ = -1;
	      break;
	    default:
	      raise_internal_error (__FILE__, __LINE__,
				    "Unexpected overload comparison result");
	    }
	}
      if (src_method_oload_champ >= 0)
	{
	  method_oload_champ = src_method_oload_champ;
	  method_badness = src_method_badness;
	  method_match_quality = src_method_match_quality;
	}
      else if (ext_method_oload_champ >= 0)
	{
	  method_oload_champ = ext_method_oload_champ;
	  method_badness = ext_method_badness;
	  method_match_quality = ext_method_match_quality;
	}
    }

  if (method == NON_METHOD || method == BOTH)
    {
      if (method == BOTH)
	args[0] = value_dereference (args[0]);

      if (fsym != nullptr)
	{
	  const char *qualified_name = symbol_display_name (fsym);
	  if (qualified_name == nullptr
	      || TYPE_CODE (check_typedef (symbol_type (fsym)))
		   != TYPE_CODE_FUNC)
	    {
	      *symp = fsym;
	      return 0;
	    }
	  func_name_owned = cxx_function_name_of (qualified_name);
	  if (func_name_owned == nullptr
	      || strcmp (func_name_owned, qualified_name) == 0)
	    {
	      *symp = fsym;
	      return 0;
	    }
	  func_name = func_name_owned;
	  func_oload_champ = -1;
	  find_oload_champ_namespace_loop (
	    args, nargs, func_name, qualified_name, 0, &oload_syms,
	    &func_badness, &func_oload_champ, no_adl);
	}
      else
	{
	  func_name = name;
	  find_oload_champ_namespace_loop (args, nargs, func_name, name, 0,
					   &oload_syms, &func_badness,
					   &func_oload_champ, no_adl);
	}
      if (func_oload_champ >= 0)
	func_match_quality = classify_oload_match (func_badness, nargs, 0);
    }

  if (method_oload_champ == -1 && func_oload_champ == -1)
    error_throw (ERR_NOT_FOUND, "No symbol \"%s\" in current context.",
		 name != nullptr ? name : func_name);

  if (method_oload_champ >= 0 && func_oload_champ >= 0)
    {
      switch (badness_compare (func_badness, method_badness))
	{
	case 0:
	  raise_error ("Ambiguous overload resolution");
	case 1:
	  raise_error ("Internal error: incompatible overload candidates "
		       "proposed");
	case 2:
	  method_oload_champ = -1;
	  match_quality = func_match_quality;
	  break;
	case 3:
	  func_oload_champ = -1;
	  match_quality = method_match_quality;
	  break;
	default:
	  raise_error ("Internal error: unexpected overload comparison "
		       "result");
	}
    }
  else if (func_oload_champ >= 0)
    match_quality = func_match_quality;
  else
    match_quality = method_match_quality;

  if (match_quality == INCOMPATIBLE)
    {
      if (method == METHOD)
	raise_error ("Cannot resolve method %s%s%s to any overloaded instance",
		     obj_type_name, *obj_type_name != '\0' ? "::" : "", name);
      raise_error ("Cannot resolve function %s to any overloaded instance",
		   func_name);
    }
  else if (match_quality == NON_STANDARD)
    {
      if (method == METHOD)
	emit_warning ("Using non-standard conversion to match method "
		      "%s%s%s to supplied arguments",
		      obj_type_name, *obj_type_name != '\0' ? "::" : "", name);
      else
	emit_warning ("Using non-standard conversion to match function %s to "
		      "supplied arguments",
		      func_name);
    }

  if (staticp != nullptr)
    *staticp = method_oload_champ >= 0 && src_method_oload_champ >= 0
	       && fns_ptr[method_oload_champ].voffset == 1;

  if (method_oload_champ >= 0)
    {
      if (src_method_oload_champ >= 0)
	{
	  if (fns_ptr[method_oload_champ].voffset > 1)
	    *valp = cxx_virtual_fn_field (&temp, fns_ptr, method_oload_champ,
					  basetype, boffset);
	  else
	    *valp = value_of_method_field (&temp, fns_list, method_oload_champ,
					   basetype);
	}
      else
	*valp = value_of_xmethod_worker (clone_xmethod_worker (VEC_index (
	  xmethod_worker_ptr, xm_worker_vec, ext_method_oload_champ)));
    }
  else
    *symp = oload_syms[func_oload_champ];

  if (objp != nullptr)
    {
      struct type *temp_type = check_typedef (value_type (temp));
      struct type *objtype = check_typedef (passed_obj_type);
      if (TYPE_CODE (temp_type) != TYPE_CODE_PTR
	  && (TYPE_CODE (objtype) == TYPE_CODE_PTR
	      || TYPE_CODE (objtype) == TYPE_CODE_REF))
	temp = value_address_of (temp);
      *objp = temp;
    }

  return match_quality == NON_STANDARD ? 10 : 0;
}

/* ------------------------------------------------------------------ */
/* Members named through a scope.  */

/* The constant NAME of the scoped enumeration TYPE.  */
static struct value *
enum_constant_from_type (struct type *type, const char *name)
{
  if (TYPE_CODE (type) != TYPE_CODE_ENUM || !TYPE_DECLARED_CLASS (type))
    raise_internal_error (__FILE__, __LINE__,
			  "enum_constant_from_type: not a scoped "
			  "enumeration");
  size_t name_len = strlen (name);
  for (int i = TYPE_N_BASECLASSES (type); i < TYPE_NFIELDS (type); i++)
    {
      const char *fname = TYPE_FIELD_NAME (type, i);
      if (fname == nullptr)
	continue;
      size_t len = strlen (fname);
      if (len < name_len + 2)
	continue;
      if (fname[len - name_len - 2] == ':' && fname[len - name_len - 1] == ':'
	  && strcmp (&fname[len - name_len], name) == 0)
	return value_from_integer (type, TYPE_FIELD_ENUMVAL (type, i));
    }
  const char *tag = TYPE_TAG_NAME (type);
  raise_error ("no constant named \"%s\" in enum \"%s\"", name,
	       tag != nullptr ? tag : "");
}

/* The variable NAME of the namespace CURTYPE (looked up in it from the
   selected block, else as the static symbol "NAMESPACE::NAME"), its
   address with WANT_ADDRESS; a zero of the type for a type name with
   eval_no_side_effects.  Null when there is no such symbol.  */
struct value *
value_namespace_member (struct type *curtype, const char *name,
			int want_address, enum noside noside)
{
  const char *namespace_name = TYPE_TAG_NAME (curtype);
  if (namespace_name == nullptr)
    namespace_name = "";
  struct symbol *sym = cxx_lookup_in_namespace (
    namespace_name, name, selected_frame_block (nullptr), VAR_DOMAIN);
  if (sym == nullptr)
    {
      std::string concatenated = std::string (namespace_name) + "::" + name;
      sym = lookup_static_symbol (concatenated.c_str (), VAR_DOMAIN);
    }
  if (sym == nullptr)
    return nullptr;
  if (noside == eval_no_side_effects && symbol_class (sym) == LOC_TYPEDEF)
    return value_zero_of_type (symbol_type (sym), not_lval);
  struct value *result
    = variable_value_in_block (sym, selected_frame_block (nullptr));
  if (want_address)
    result = value_address_of (result);
  return result;
}

/* Whether the parameters of method type T1 equal those of the expected
   method type T2, skipping SKIP_ARTIFICIAL leading artificial ones.  */
static int
method_params_match (struct type *t1, struct type *t2, int skip_artificial)
{
  int start = 0;
  if (skip_artificial)
    while (start < TYPE_NFIELDS (t1) && TYPE_FIELD_ARTIFICIAL (t1, start))
      start++;
  int n1 = TYPE_NFIELDS (t1) - start;
  int n2 = TYPE_NFIELDS (t2);
  if (n1 == 0 && n2 == 1
      && TYPE_CODE (check_typedef (TYPE_FIELD_TYPE (t2, 0))) == TYPE_CODE_VOID)
    return 1;
  if (n1 != n2)
    return 0;
  for (int i = 0; i < n1; i++)
    if (rank_compare (type_conversion_rank (TYPE_FIELD_TYPE (t1, start + i),
					    TYPE_FIELD_TYPE (t2, i), nullptr),
		      RANK_EXACT)
	!= 0)
      return 0;
  return 1;
}

/* The function symbol of the method whose linkage name is PHYSNAME:
   found by that name, else at the address of its minimal symbol (the
   symbol of a member function is known by its qualified name).  */
static struct symbol *
method_function_symbol (const char *physname)
{
  struct symbol *s = lookup_symbol (physname, nullptr, VAR_DOMAIN, nullptr);
  if (s != nullptr)
    return s;
  struct bound_minimal_symbol msym = minsym_lookup_name (physname);
  if (msym.minsym == nullptr)
    return nullptr;
  return function_symbol_at_pc (bound_minsym_address (msym));
}

/* The member NAME of the class CURTYPE, OFFSET bytes into DOMAIN's
   objects, as "CLASS::NAME" names it: a static member (its address with
   WANT_ADDRESS); with WANT_ADDRESS, a member pointer to a data member or a
   method (a virtual one by its virtual-table slot); without, the data
   member of "this" or the method's function.  INTYPE, when not null,
   chooses the overload by its parameter types; otherwise the name must
   name one method that is not compiler-generated (or only such methods).
   The base classes are searched next, then the namespace of CURTYPE; null
   when nothing has the name.  Raises "pointers to bitfield members not
   allowed", "Cannot reference non-static field "NAME"" without "this", "no
   member function matches that type instantiation", "non-unique member
   `NAME' requires type instantiation", "no matching member function" and
   "Cannot reference virtual member function "NAME"" (outside
   eval_no_side_effects).  */
struct value *
value_struct_elt_for_reference (struct type *domain, int offset,
				struct type *curtype, const char *name,
				struct type *intype, int want_address,
				enum noside noside)
{
  struct type *t = check_typedef (curtype);
  if (TYPE_CODE (t) != TYPE_CODE_STRUCT && TYPE_CODE (t) != TYPE_CODE_UNION)
    raise_error ("Internal error: non-aggregate type to "
		 "value_struct_elt_for_reference");

  for (int i = TYPE_NFIELDS (t) - 1; i >= TYPE_N_BASECLASSES (t); i--)
    {
      const char *t_field_name = TYPE_FIELD_NAME (t, i);
      if (t_field_name == nullptr || strcmp (t_field_name, name) != 0)
	continue;
      if (field_is_static_member (&TYPE_FIELD (t, i)))
	{
	  struct value *v = value_static_field (t, i);
	  if (want_address)
	    v = value_address_of (v);
	  return v;
	}
      if (TYPE_FIELD_PACKED (t, i))
	raise_error ("pointers to bitfield members not allowed");
      if (want_address)
	return value_from_integer (
	  member_pointer_type_to (TYPE_FIELD_TYPE (t, i), domain),
	  offset + (LONGEST) (TYPE_FIELD_BITPOS (t, i) >> 3));
      if (noside != eval_normal)
	return value_zero_of_type (TYPE_FIELD_TYPE (t, i), not_lval);

      struct value *this_v = this_value_quiet (current_language);
      if (this_v == nullptr)
	raise_error ("Cannot reference non-static field \"%s\"", name);
      struct value *mem_offset = value_struct_elt_for_reference (
	domain, offset, curtype, name, nullptr, 1, eval_normal);
      struct type *type = check_typedef (value_type (mem_offset));
      if (TYPE_CODE (type) != TYPE_CODE_MEMBERPTR)
	raise_internal_error (__FILE__, __LINE__,
			      "value_struct_elt_for_reference: not a member "
			      "pointer");
      struct value *ptr = value_cast_pointers (
	pointer_type_to (TYPE_DOMAIN_TYPE (type)), this_v, 1);
      CORE_ADDR addr = value_to_address (ptr) + value_to_long (mem_offset);
      return value_at_address_lazy (TYPE_TARGET_TYPE (type), addr);
    }

  /* Methods.  */
  if (intype != nullptr)
    while (TYPE_CODE (intype) == TYPE_CODE_PTR)
      intype = TYPE_TARGET_TYPE (intype);

  for (int i = TYPE_NFN_FIELDS (t) - 1; i >= 0; --i)
    {
      struct type_method_list *list = &TYPE_FN_FIELDLISTS (t)[i];
      const char *t_field_name = method_group_name (list->name);
      if (t_field_name == nullptr || strcmp (t_field_name, name) != 0)
	continue;

      int len = list->length;
      struct type_method *f = list->fn_fields;
      method_stub_check (t, i);

      int j;
      if (intype != nullptr)
	{
	  for (j = 0; j < len; ++j)
	    if (method_params_match (f[j].type, intype, 0)
		|| method_params_match (f[j].type, intype, 1))
	      break;
	  if (j == len)
	    raise_error ("no member function matches that type "
			 "instantiation");
	}
      else
	{
	  int ii;
	  j = -1;
	  for (ii = 0; ii < len; ++ii)
	    {
	      if (f[ii].is_artificial)
		continue;
	      if (j >= 0)
		raise_error ("non-unique member `%s' requires type "
			     "instantiation",
			     name);
	      j = ii;
	    }
	  if (j == -1)
	    {
	      /* Only compiler-generated methods: take one of them.  */
	      for (ii = 0; ii < len; ++ii)
		if (f[ii].is_artificial)
		  {
		    j = ii;
		    break;
		  }
	    }
	  if (j == -1)
	    raise_error ("no matching member function");
	}

      if (f[j].voffset == 1)
	{
	  struct symbol *s = method_function_symbol (f[j].physname);
	  if (s == nullptr)
	    return nullptr;
	  struct value *v = read_var_value (s, nullptr);
	  if (want_address)
	    v = value_address_of (v);
	  return v;
	}
      if (f[j].voffset > 1)
	{
	  if (want_address)
	    {
	      struct value *result
		= value_new (method_pointer_type_to (f[j].type));
	      /* The pointer holds the byte offset of the slot in the
		 virtual table, not the slot's index.  */
	      struct kezarch *arch = type_owner_arch (value_type (result));
	      LONGEST slot_offset
		= (LONGEST) (f[j].voffset - 2)
		  * TYPE_LENGTH (builtin_type (arch)->data_pointer_type);
	      cxx_make_method_pointer (value_type (result),
				       value_contents_raw_ptr (result),
				       slot_offset, 1);
	      return result;
	    }
	  if (noside == eval_no_side_effects)
	    return value_zero_of_type (f[j].type, not_lval);
	  raise_error ("Cannot reference virtual member function \"%s\"",
		       name);
	}

      struct symbol *s = method_function_symbol (f[j].physname);
      if (s == nullptr)
	return nullptr;
      struct value *v = read_var_value (s, nullptr);
      if (!want_address)
	return v;
      struct value *result = value_new (method_pointer_type_to (f[j].type));
      cxx_make_method_pointer (value_type (result),
			       value_contents_raw_ptr (result),
			       value_location_address (v), 0);
      return result;
    }

  for (int i = TYPE_N_BASECLASSES (t) - 1; i >= 0; i--)
    {
      int base_offset
	= TYPE_FIELD_VIRTUAL (t, i) ? 0 : TYPE_FIELD_BITPOS (t, i) / 8;
      struct value *v = value_struct_elt_for_reference (
	domain, offset + base_offset, TYPE_BASECLASS (t, i), name, intype,
	want_address, noside);
      if (v != nullptr)
	return v;
    }

  return value_namespace_member (curtype, name, want_address, noside);
}

/* The member NAME of CURTYPE, as "SCOPE::NAME" names it: of a class
   through value_struct_elt_for_reference (EXPECT_TYPE choosing among
   overloads), of a namespace (else "No symbol "NAME" in namespace
   "SCOPE"."), or the constant NAME of a scoped enumeration; WANT_ADDRESS
   asks for its address.  Any other type is an internal error.  */
struct value *
value_aggregate_elt (struct type *curtype, const char *name,
		     struct type *expect_type, int want_address,
		     enum noside noside)
{
  switch (TYPE_CODE (curtype))
    {
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
      return value_struct_elt_for_reference (
	curtype, 0, curtype, name, expect_type, want_address, noside);
    case TYPE_CODE_NAMESPACE:
      {
	struct value *v
	  = value_namespace_member (curtype, name, want_address, noside);
	if (v == nullptr)
	  raise_error (
	    "No symbol \"%s\" in namespace \"%s\".", name,
	    TYPE_TAG_NAME (curtype) != nullptr ? TYPE_TAG_NAME (curtype) : "");
	return v;
      }
    case TYPE_CODE_ENUM:
      return enum_constant_from_type (curtype, name);
    default:
      raise_internal_error (__FILE__, __LINE__,
			    "non-aggregate type in value_aggregate_elt");
    }
}

/* ------------------------------------------------------------------ */
/* `this'.  */

struct value *
value_of_this_object (const struct language_descriptor *lang)
{
  if (lang->name_of_this == nullptr)
    raise_error ("no `this' in current language");
  struct stack_frame *frame = get_selected_frame ("no frame selected");
  const struct block *b = get_frame_block (frame, nullptr);
  struct symbol *sym = lookup_this_symbol (lang, b);
  if (sym == nullptr)
    raise_error ("current stack frame does not contain a variable named "
		 "`%s'",
		 lang->name_of_this);
  return read_var_value (sym, frame);
}

struct value *
this_value_quiet (const struct language_descriptor *lang)
{
  struct value *ret = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR,
			[&] () { ret = value_of_this_object (lang); });
  if (rec.reason < 0)
    return nullptr;
  return ret;
}

/* ------------------------------------------------------------------ */
/* Settings.  */

static void
show_overload_resolution (struct ui_file *file, int, struct cmd_list_element *,
			  const char *value)
{
  stream_printf (file,
		 "Overload resolution in evaluating C++ functions is "
		 "%s.\n",
		 value);
}

void
valops_settings_init (void)
{
  install_setshow_boolean_cmd (
    "overload-resolution", COMMAND_SUPPORT, &overload_resolution,
    "Set overload resolution in evaluating C++ "
    "functions.",
    "Show overload resolution in evaluating C++ "
    "functions.",
    nullptr, nullptr, show_overload_resolution, &set_commands, &show_commands);
}

void
_initialize_valops (void)
{
  valops_settings_init ();
}
